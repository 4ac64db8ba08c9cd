// The allocator and its emergency reserve of three 64,000-byte blocks.
#include <cstring>

#include "platform/extender.h"
#include "shell/toolbox/toolbox.h"

// Passes requests to the extender and, when one fails, gives up a reserve block and may try once
// more. Freeing ordinary memory refills empty slots, so the reserve recovers as callers release
// blocks. The alert block is kept apart, given up and retaken on request.
MemoryReserve memory_reserve;

namespace {

bool is_reserve_slot(void** p) {
    for (void*& slot : memory_reserve.reserve)
        if (p == &slot) return true;
    return false;
}

}  // namespace

void* mem_alloc(int32_t size) {
    MemoryReserve& m = memory_reserve;
    m.bytes_requested += size;
    if (size < 0) return nullptr;
    // Until the reserve is whole again, larger requests fail here without reaching the extender,
    // unless probing.
    if (!m.probing && m.reserve_spent && size > RESERVE_BLOCK_SIZE) return nullptr;
    void* block = extender_alloc(static_cast<uint32_t>(size));
    if (block || m.probing) return block;
    m.low_memory = 255;
    m.reserve_spent = 255;
    for (void*& slot : m.reserve) {
        if (slot) {
            mem_free(&slot);
            break;
        }
    }
    // A request of 63,999 bytes is retried in the space just freed; one of 64,000 fails.
    return size < RESERVE_BLOCK_SIZE ? extender_alloc(static_cast<uint32_t>(size)) : nullptr;
}

void mem_free(void** p) {
    MemoryReserve& m = memory_reserve;
    extender_free(*p);
    *p = nullptr;
    // Without the slot test, the block mem_alloc gives up would be taken back before its retry.
    if (m.probing || is_reserve_slot(p)) return;
    bool all_held = true;
    for (void*& slot : m.reserve) {
        if (!slot) slot = extender_alloc(RESERVE_BLOCK_SIZE);
        all_held = all_held && slot;
    }
    if (all_held) m.reserve_spent = 0;
}

bool give_up_alert_reserve() {
    if (!memory_reserve.alert_block) return false;
    extender_free(memory_reserve.alert_block);
    memory_reserve.alert_block = nullptr;
    return true;
}

void take_alert_reserve() {
    if (!memory_reserve.alert_block) memory_reserve.alert_block = extender_alloc(ALERT_RESERVE_SIZE);
}

void fill_huge_block(void* p, uint8_t value, int32_t n) {
    if (n > 0) std::memset(p, value, static_cast<size_t>(n));
}

void copy_huge_block(void* destination, const void* source, int32_t n) {
    // The ranges may overlap; a zero or negative n copies nothing.
    if (n > 0) std::memmove(destination, source, static_cast<size_t>(n));
}
