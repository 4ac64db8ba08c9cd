// The extender's heap and the DPMI host's DOS memory and real-mode calls.
#include "platform/extender.h"
#include "platform/mouse_driver.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <malloc.h>
#include <vector>

namespace {

// Restores the heap's ceiling and hooks whatever a test did to them.
class HeapTest : public ::testing::Test {
protected:
    void SetUp() override { saved_limit = extender_limit(); }
    // Runs even when an ASSERT ends a test early, so an armed failure cannot hit the next test's
    // allocations.
    void TearDown() override {
        extender_set_limit(saved_limit);
        extender_fail_allocation(0);
        extender_fail_all_allocations(false);
    }
    size_t saved_limit = 0;
};

TEST_F(HeapTest, BlocksAreZeroedAndAligned) {
    // Size 0 is included: it must give a real block, not null.
    for (uint32_t size : {0u, 1u, 15u, 100u, 4096u, 100000u}) {
        SCOPED_TRACE(size);
        auto* block = static_cast<unsigned char*>(extender_alloc(size));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u);
        for (uint32_t i = 0; i < size; ++i) ASSERT_EQ(block[i], 0) << i;
        for (uint32_t i = 0; i < size; ++i) block[i] = 0xA5;  // dirty what the next block may reuse
        extender_free(block);
    }
    // Freeing null is allowed and does nothing.
    extender_free(nullptr);
}

TEST_F(HeapTest, CeilingCountsTheBytesHeld) {
    // Other code may already hold blocks, so every figure is taken relative to this one.
    size_t base = extender_bytes_in_use();
    extender_set_limit(base + 1000);
    void* a = extender_alloc(600);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(extender_bytes_in_use(), base + 600);
    // 600 + 401 is one byte over the 1000 allowed. The refused request must not change the count.
    EXPECT_EQ(extender_alloc(401), nullptr);
    EXPECT_EQ(extender_bytes_in_use(), base + 600);
    void* b = extender_alloc(400);  // exactly up to the ceiling
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(extender_alloc(1), nullptr);
    extender_free(a);
    EXPECT_EQ(extender_bytes_in_use(), base + 400);
    // With a freed, 400 bytes are held and 600 more reach the ceiling exactly.
    void* c = extender_alloc(600);
    EXPECT_NE(c, nullptr);
    extender_free(b);
    extender_free(c);
    EXPECT_EQ(extender_bytes_in_use(), base);

    // 0 switches the ceiling off instead of allowing nothing.
    extender_set_limit(0);  // none
    void* big = extender_alloc(64u << 20);
    EXPECT_NE(big, nullptr);
    extender_free(big);
    EXPECT_EQ(extender_bytes_in_use(), base);
}

TEST_F(HeapTest, HugeRequestNeverReachesTheHostHeap) {
    extender_set_limit(32u << 20);
    size_t base = extender_bytes_in_use();
    // Nothing between the two snapshots may keep heap memory, or the comparison fails for a reason
    // unrelated to the extender.
    struct mallinfo2 before = mallinfo2();
    // The largest 32-bit size: a sum with the bytes in use would wrap if it were done in 32 bits.
    EXPECT_EQ(extender_alloc(0xFFFFFFFFu), nullptr);
    // One byte more than the ceiling leaves.
    EXPECT_EQ(extender_alloc((32u << 20) - static_cast<uint32_t>(base) + 1), nullptr);
    struct mallinfo2 after = mallinfo2();
    EXPECT_EQ(after.uordblks, before.uordblks);
    // malloc can serve large blocks by mapping them separately, and those are counted here and not
    // in uordblks.
    EXPECT_EQ(after.hblkhd, before.hblkhd);
    EXPECT_EQ(extender_bytes_in_use(), base);
}

TEST_F(HeapTest, FaultHooks) {
    // Counted from the next request: the first succeeds, the second fails, and the third succeeds
    // because the hook fires once.
    extender_fail_allocation(2);
    void* first = extender_alloc(8);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(extender_alloc(8), nullptr);
    void* third = extender_alloc(8);
    EXPECT_NE(third, nullptr);

    extender_fail_allocation(1);
    extender_fail_allocation(0);  // disarmed
    void* fourth = extender_alloc(8);
    EXPECT_NE(fourth, nullptr);

    extender_fail_all_allocations(true);
    EXPECT_EQ(extender_alloc(8), nullptr);
    // Even an empty request fails now, though it otherwise gets a block.
    EXPECT_EQ(extender_alloc(0), nullptr);
    extender_fail_all_allocations(false);
    void* fifth = extender_alloc(8);
    EXPECT_NE(fifth, nullptr);
    for (void* block : {first, third, fourth, fifth}) extender_free(block);
}

// Frees every DOS block a test took and gives the whole pool back.
class DosMemoryTest : public ::testing::Test {
protected:
    void SetUp() override { base_blocks = dpmi_dos_blocks_in_use(); }
    // The blocks go first, then the pool is restored; the count at the end catches any block a
    // test took without take() and did not free.
    void TearDown() override {
        for (uint16_t selector : selectors) dpmi_free_dos_memory(selector);
        dpmi_set_dos_memory_free(POOL_PARAGRAPHS);
        EXPECT_EQ(dpmi_dos_blocks_in_use(), base_blocks);
    }
    // Notes the selector so that TearDown frees the block even after a failed ASSERT. A refused
    // request leaves nothing to free.
    bool take(uint16_t paragraphs, uint16_t* segment, uint16_t* selector) {
        if (!dpmi_alloc_dos_memory(paragraphs, segment, selector)) return false;
        selectors.push_back(*selector);
        return true;
    }
    // A paragraph is 16 bytes, so this is 64 KB.
    static constexpr uint32_t POOL_PARAGRAPHS = 0x1000;
    int base_blocks = 0;
    std::vector<uint16_t> selectors;
};

TEST_F(DosMemoryTest, BlocksAreSeparateAndFreeCompletely) {
    uint16_t seg_a, sel_a, seg_b, sel_b;
    ASSERT_TRUE(dpmi_alloc_dos_memory(16, &seg_a, &sel_a));
    ASSERT_TRUE(dpmi_alloc_dos_memory(4, &seg_b, &sel_b));
    EXPECT_NE(sel_a, 0);
    EXPECT_NE(sel_b, 0);
    EXPECT_NE(sel_a, sel_b);
    // Either block may come first; what matters is that the paragraph ranges don't overlap.
    EXPECT_TRUE(seg_b >= seg_a + 16 || seg_a >= seg_b + 4);
    EXPECT_EQ(dpmi_dos_blocks_in_use(), base_blocks + 2);

    uint8_t* a = dpmi_selector_memory(sel_a);
    ASSERT_NE(a, nullptr);
    // 16 paragraphs are 256 bytes.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(a[i], 0) << i;
    EXPECT_EQ(dpmi_real_mode_memory(seg_a, 0), a);
    EXPECT_EQ(dpmi_real_mode_memory(seg_a, 255), a + 255);
    // One segment further is 16 bytes further, so offset 15 there is byte 31 of the block.
    EXPECT_EQ(dpmi_real_mode_memory(static_cast<uint16_t>(seg_a + 1), 15), a + 31);
    EXPECT_EQ(dpmi_real_mode_memory(seg_b, 64), nullptr);  // past the 4-paragraph block
    EXPECT_EQ(dpmi_real_mode_memory(0x0040, 0), nullptr);

    // Dirties the block so that the zero read through sel_c shows that reused memory is cleared.
    a[0] = 0x5A;
    ASSERT_TRUE(dpmi_free_dos_memory(sel_a));
    // A second free of the same selector is refused, and neither address form reaches the block
    // any longer.
    EXPECT_FALSE(dpmi_free_dos_memory(sel_a));
    EXPECT_EQ(dpmi_selector_memory(sel_a), nullptr);
    EXPECT_EQ(dpmi_real_mode_memory(seg_a, 0), nullptr);

    uint16_t seg_c, sel_c;  // first fit: back into the hole a left
    ASSERT_TRUE(dpmi_alloc_dos_memory(8, &seg_c, &sel_c));
    EXPECT_EQ(seg_c, seg_a);
    EXPECT_EQ(dpmi_selector_memory(sel_c)[0], 0);
    EXPECT_TRUE(dpmi_free_dos_memory(sel_b));
    EXPECT_TRUE(dpmi_free_dos_memory(sel_c));
    EXPECT_EQ(dpmi_dos_blocks_in_use(), base_blocks);
}

TEST_F(DosMemoryTest, ExhaustedConventionalMemoryFails) {
    uint16_t segment, selector;
    dpmi_set_dos_memory_free(0);
    EXPECT_FALSE(take(1, &segment, &selector));
    // The limit is what is still free: taking all 10 paragraphs leaves none for the next request.
    dpmi_set_dos_memory_free(10);
    EXPECT_TRUE(take(10, &segment, &selector));
    EXPECT_FALSE(take(1, &segment, &selector));
    dpmi_set_dos_memory_free(POOL_PARAGRAPHS);
    EXPECT_TRUE(take(100, &segment, &selector));
    EXPECT_FALSE(take(0xFFFF, &segment, &selector));  // no run that long
    // Zero paragraphs are refused, unlike a zero-byte request to the extender's heap.
    EXPECT_FALSE(take(0, &segment, &selector));
    EXPECT_EQ(dpmi_dos_blocks_in_use(), base_blocks + 2);
}

TEST_F(DosMemoryTest, MouseCursorReachesTheDriver) {
    uint16_t segment, selector;
    ASSERT_TRUE(take(5, &segment, &selector));
    uint8_t* memory = dpmi_selector_memory(selector);
    // Word n has n in its low byte and 0x80 | n in its high byte, so each position is
    // recognisable: word 15 is 0x8F0F and ends the screen mask, word 16 is 0x9010 and starts the
    // cursor mask.
    for (int word = 0; word < 32; ++word) {  // little-endian words at offset 8
        memory[8 + 2 * word] = static_cast<uint8_t>(word);
        memory[8 + 2 * word + 1] = static_cast<uint8_t>(0x80 | word);
    }
    RealModeCall call{};
    // Mouse function 9 defines the graphics cursor: BX and CX hold the hot spot, ES:DX points to
    // the masks.
    call.eax = 0x0009;
    call.ebx = 0xFFFF;  // hot spot x -1
    call.ecx = 7;
    call.es = segment;
    call.edx = 8;
    ASSERT_TRUE(dpmi_simulate_real_mode_interrupt(0x33, 0, &call));
    EXPECT_EQ(mouse_driver.hot_x, -1);
    EXPECT_EQ(mouse_driver.hot_y, 7);
    EXPECT_EQ(mouse_driver.screen_mask[0], 0x8000);
    EXPECT_EQ(mouse_driver.screen_mask[15], 0x8F0F);
    EXPECT_EQ(mouse_driver.cursor_mask[0], 0x9010);
    EXPECT_EQ(mouse_driver.cursor_mask[15], 0x9F1F);

    RealModeCall other = call;
    other.eax = 0x0003;
    // The mouse interrupt with another function is refused, and so is another interrupt with
    // function 9.
    EXPECT_FALSE(dpmi_simulate_real_mode_interrupt(0x33, 0, &other));
    EXPECT_FALSE(dpmi_simulate_real_mode_interrupt(0x21, 0, &call));
    other = call;
    // 17 + 64 bytes of masks end at 81, one past the block; offset 16 would just fit.
    other.edx = 17;  // the masks would run past the block's 80 bytes
    EXPECT_FALSE(dpmi_simulate_real_mode_interrupt(0x33, 0, &other));
}

}  // namespace
