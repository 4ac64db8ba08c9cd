// The DOS extender's services: the zeroing heap (with a ceiling, and fault
// injection for tests) and the DPMI host's DOS memory blocks and real-mode
// interrupt simulation.
#pragma once

#include <cstddef>
#include <cstdint>

// Zeroed block of `size` bytes, or null when it would pass the ceiling or a
// test made this call fail. Blocks are aligned for any record.
void* extender_alloc(uint32_t size);
void extender_free(void* block);  // null is ignored

// Ceiling on the bytes held (blocks' sizes); 0 means none. The setting
// PLEXO2_HEAP_LIMIT (bytes, or with a K or M suffix) gives the initial value,
// 32 MiB when unset.
void extender_set_limit(size_t bytes);
size_t extender_limit();
size_t extender_bytes_in_use();

// Test hook: the n-th allocation from now (1 = the next) fails; 0 disarms.
void extender_fail_allocation(int n);
// Test hook: every allocation fails while set.
void extender_fail_all_allocations(bool fail);
// Test hook: the n-th allocation from now and every later one fail; 0
// disarms. The setting PLEXO2_FAIL_ALLOC=N arms it at the start.
void extender_fail_allocations_from(int n);
// Allocations asked for since the start, refused ones included.
long extender_allocation_count();

// A fault hook's setting: its positive count, or 0 when it is unset or not
// a plain positive number.
int fault_setting(const char* name);

// The DPMI register record for real-mode calls (50 bytes).
#pragma pack(push, 1)
struct RealModeCall {
    uint32_t edi, esi, ebp, reserved, ebx, edx, ecx, eax;
    uint16_t flags, es, ds, fs, gs, ip, cs, sp, ss;
};
#pragma pack(pop)
static_assert(sizeof(RealModeCall) == 50);

// Function 0100h: a DOS memory block of `paragraphs` x 16 bytes below 1 MB;
// false (carry set) when conventional memory is exhausted.
bool dpmi_alloc_dos_memory(uint16_t paragraphs, uint16_t* segment, uint16_t* selector);
// Function 0101h.
bool dpmi_free_dos_memory(uint16_t selector);
// The block behind a selector, or null.
uint8_t* dpmi_selector_memory(uint16_t selector);
// Conventional memory at segment:offset, or null outside the blocks.
uint8_t* dpmi_real_mode_memory(uint16_t segment, uint16_t offset);
// Function 0300h: simulate a real-mode interrupt with the registers of `call`
// (only interrupt 33h is served: the mouse driver).
bool dpmi_simulate_real_mode_interrupt(uint8_t interrupt, uint16_t stack_words, RealModeCall* call);

// Test hooks on conventional memory.
void dpmi_set_dos_memory_free(uint32_t paragraphs);  // shrink or grow what is free
int dpmi_dos_blocks_in_use();
