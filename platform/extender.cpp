// The extender's heap: zeroed blocks from the host heap, each behind a
// hidden header holding its size, under a ceiling on the bytes held. A
// refused request never reaches the host heap, so the program can probe it
// with sizes far beyond what the host has.
#include "platform/extender.h"

#include <cctype>
#include <cstdlib>

namespace {

constexpr size_t DEFAULT_LIMIT = 32u << 20;
constexpr uint64_t BLOCK_MAGIC = 0x4b4c42584f4c5050ull;

struct BlockHeader {
    uint64_t size;   // bytes asked for, as counted in bytes_in_use
    uint64_t magic;  // BLOCK_MAGIC while the block is held
};

// The header is padded so the block after it keeps the host's alignment.
constexpr size_t ALIGNMENT = alignof(std::max_align_t);
constexpr size_t HEADER_SIZE = (sizeof(BlockHeader) + ALIGNMENT - 1) / ALIGNMENT * ALIGNMENT;

struct Heap {
    bool configured = false;
    size_t limit = DEFAULT_LIMIT;  // 0: none
    size_t in_use = 0;
    int fail_countdown = 0;  // the countdown-th allocation fails; 0 disarmed
    bool fail_onwards = false;  // the countdown's allocation and every later one fail
    bool fail_all = false;
    long calls = 0;  // allocations asked for since the start
};

Heap heap;

// PLEXO2_HEAP_LIMIT: bytes, or a count with a K or M suffix; anything else
// leaves the default.
size_t limit_from_setting() {
    const char* setting = std::getenv("PLEXO2_HEAP_LIMIT");
    if (!setting || !std::isdigit(static_cast<unsigned char>(*setting))) return DEFAULT_LIMIT;
    char* end = nullptr;
    unsigned long long value = std::strtoull(setting, &end, 10);
    unsigned long long scale = 1;
    if (*end == 'k' || *end == 'K') scale = 1ull << 10;
    if (*end == 'm' || *end == 'M') scale = 1ull << 20;
    if (scale != 1) ++end;
    if (*end != '\0' || value > SIZE_MAX / scale) return DEFAULT_LIMIT;
    return static_cast<size_t>(value * scale);
}

void ensure_configured() {
    if (heap.configured) return;
    heap.limit = limit_from_setting();
    heap.configured = true;
    if (int n = fault_setting("PLEXO2_FAIL_ALLOC")) extender_fail_allocations_from(n);
}

// Counts the call against the fault hooks; false when it is to fail.
bool allocation_allowed() {
    heap.calls++;
    if (heap.fail_countdown > 0 && --heap.fail_countdown == 0) {
        heap.fail_all = heap.fail_all || heap.fail_onwards;
        return false;
    }
    return !heap.fail_all;
}

}  // namespace

void* extender_alloc(uint32_t size) {
    ensure_configured();
    if (!allocation_allowed()) return nullptr;
    if (heap.limit != 0 && (heap.in_use > heap.limit || size > heap.limit - heap.in_use)) return nullptr;
    void* base = std::calloc(1, HEADER_SIZE + static_cast<size_t>(size));
    if (!base) return nullptr;
    auto* header = static_cast<BlockHeader*>(base);
    header->size = size;
    header->magic = BLOCK_MAGIC;
    heap.in_use += size;
    return static_cast<char*>(base) + HEADER_SIZE;
}

void extender_free(void* block) {
    if (!block) return;
    auto* header = reinterpret_cast<BlockHeader*>(static_cast<char*>(block) - HEADER_SIZE);
    if (header->magic != BLOCK_MAGIC) return;  // not a block from extender_alloc
    header->magic = 0;
    heap.in_use -= header->size;
    std::free(header);
}

void extender_set_limit(size_t bytes) {
    heap.configured = true;
    heap.limit = bytes;
}

size_t extender_limit() {
    ensure_configured();
    return heap.limit;
}

size_t extender_bytes_in_use() { return heap.in_use; }

void extender_fail_allocation(int n) {
    heap.fail_countdown = n > 0 ? n : 0;
    heap.fail_onwards = false;
}

void extender_fail_allocations_from(int n) {
    heap.fail_countdown = n > 0 ? n : 0;
    heap.fail_onwards = n > 0;
}

long extender_allocation_count() { return heap.calls; }

int fault_setting(const char* name) {
    const char* setting = std::getenv(name);
    if (!setting || !std::isdigit(static_cast<unsigned char>(*setting))) return 0;
    char* end = nullptr;
    long value = std::strtol(setting, &end, 10);
    return *end == '\0' && value > 0 && value <= INT32_MAX ? static_cast<int>(value) : 0;
}

void extender_fail_all_allocations(bool fail) { heap.fail_all = fail; }
