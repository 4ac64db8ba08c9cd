/*
 * Checks how mem_alloc and mem_free handle the blocks set aside in the global memory_reserve. The
 * fixture fills the reserve and clears its flags, a test then makes the extender refuse
 * allocations or empties a slot by hand, and the expectations read back which slots are gone and
 * which flags went to 255. Blocks given to hold are freed after the test.
 */
#include <gtest/gtest.h>

#include "platform/extender.h"
#include "shell/toolbox/toolbox.h"

namespace {

class Reserve : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reserve is global, so slots emptied by the test before are filled again here.
        for (void*& slot : memory_reserve.reserve) {
            if (!slot) slot = mem_alloc(RESERVE_BLOCK_SIZE);
            ASSERT_NE(slot, nullptr);
        }
        memory_reserve.low_memory = memory_reserve.reserve_spent = memory_reserve.probing = 0;
    }
    void TearDown() override {
        // Failures are switched off before the frees, because mem_free also allocates to refill an
        // emptied reserve.
        extender_fail_allocation(0);
        extender_fail_all_allocations(false);
        for (void* block : held) mem_free(&block);
    }
    void* hold(void* block) {
        held.push_back(block);
        return block;
    }
    bool held_slot(int i) const { return memory_reserve.reserve[i] != nullptr; }
    std::vector<void*> held;
};

TEST_F(Reserve, EachFailureGivesUpOneBlockAndRetriesOnce) {
    extender_fail_allocation(1);
    auto* block = static_cast<uint8_t*>(hold(mem_alloc(1000)));
    ASSERT_NE(block, nullptr);
    // The block from the retry must be zeroed up to its last byte as well.
    EXPECT_EQ(block[999], 0);
    EXPECT_FALSE(held_slot(0));
    EXPECT_TRUE(held_slot(1));
    EXPECT_EQ(memory_reserve.low_memory, 255);
    EXPECT_EQ(memory_reserve.reserve_spent, 255);

    extender_fail_allocation(1);
    EXPECT_NE(hold(mem_alloc(1000)), nullptr);
    EXPECT_FALSE(held_slot(1));
    EXPECT_TRUE(held_slot(2));
}

TEST_F(Reserve, RequestsOfTheBlockSizeOrMoreAreNotRetried) {
    extender_fail_allocation(1);
    EXPECT_EQ(mem_alloc(RESERVE_BLOCK_SIZE), nullptr);
    EXPECT_FALSE(held_slot(0));  // still given up
}

TEST_F(Reserve, WhileSpentLargeRequestsAreRefusedWithoutTouchingTheHeap) {
    mem_free(&memory_reserve.reserve[0]);
    memory_reserve.reserve_spent = 255;
    size_t before = extender_bytes_in_use();
    // One byte over the block size is refused while reserve_spent is set; exactly the block size
    // still goes to the heap.
    EXPECT_EQ(mem_alloc(RESERVE_BLOCK_SIZE + 1), nullptr);
    EXPECT_EQ(extender_bytes_in_use(), before);
    EXPECT_NE(hold(mem_alloc(RESERVE_BLOCK_SIZE)), nullptr);
}

TEST_F(Reserve, AnyFreeTakesTheMissingBlocksBack) {
    mem_free(&memory_reserve.reserve[1]);  // a reserve slot: not topped up
    EXPECT_FALSE(held_slot(1));
    memory_reserve.low_memory = memory_reserve.reserve_spent = 255;
    void* nothing = nullptr;
    mem_free(&nothing);
    EXPECT_TRUE(held_slot(1));
    EXPECT_EQ(memory_reserve.reserve_spent, 0);
    EXPECT_EQ(memory_reserve.low_memory, 255);  // lowered only by the main loop
}

TEST_F(Reserve, ProbingFailuresHaveNoSideEffects) {
    memory_reserve.probing = 255;
    extender_fail_all_allocations(true);
    EXPECT_EQ(mem_alloc(10), nullptr);
    EXPECT_TRUE(held_slot(0));
    EXPECT_EQ(memory_reserve.low_memory, 0);
    memory_reserve.probing = 0;
}

TEST_F(Reserve, FreeClearsThePointer) {
    auto* p = static_cast<int32_t*>(mem_alloc(16));
    ASSERT_NE(p, nullptr);
    mem_free(&p);
    EXPECT_EQ(p, nullptr);
}

}  // namespace
