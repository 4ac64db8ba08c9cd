// The DPMI host's DOS memory and real-mode calls. Conventional memory is a
// 64 KB stretch from real-mode segment 9000h, handed out in paragraphs first
// fit, each block with a selector of its own. Of the real-mode interrupts
// only the mouse driver's graphics cursor (33h function 9) is served.
#include "platform/extender.h"
#include "platform/mouse_driver.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t POOL_SEGMENT = 0x9000;
constexpr uint32_t POOL_PARAGRAPHS = 0x1000;
constexpr uint16_t FIRST_SELECTOR = 0x0087;  // LDT selectors at privilege 3, one per block
constexpr uint16_t SELECTOR_STEP = 8;
constexpr uint16_t MOUSE_SET_GRAPHICS_CURSOR = 9;
constexpr uint32_t CURSOR_MASK_BYTES = 64;

struct DosBlock {
    uint32_t segment;
    uint32_t paragraphs;
    uint16_t selector;
};

struct DosMemory {
    std::array<uint8_t, POOL_PARAGRAPHS * 16> bytes{};
    std::vector<DosBlock> blocks;                 // by segment
    uint32_t free_paragraphs = POOL_PARAGRAPHS;  // what new blocks may still take
};

DosMemory dos_memory;

uint16_t unused_selector() {
    uint16_t selector = FIRST_SELECTOR;
    for (;;) {
        bool taken = std::any_of(dos_memory.blocks.begin(), dos_memory.blocks.end(),
                                 [&](const DosBlock& b) { return b.selector == selector; });
        if (!taken) return selector;
        selector += SELECTOR_STEP;  // at most one block per paragraph: no wrap-around
    }
}

uint8_t* block_bytes(const DosBlock& block) {
    return dos_memory.bytes.data() + (block.segment - POOL_SEGMENT) * 16;
}

// `length` bytes at a linear address below 1 MB, all inside one block.
uint8_t* conventional(uint32_t linear, uint32_t length) {
    for (const DosBlock& block : dos_memory.blocks) {
        uint32_t start = block.segment * 16;
        uint32_t end = start + block.paragraphs * 16;
        if (linear >= start && linear + length <= end) return block_bytes(block) + (linear - start);
    }
    return nullptr;
}

}  // namespace

bool dpmi_alloc_dos_memory(uint16_t paragraphs, uint16_t* segment, uint16_t* selector) {
    if (paragraphs == 0 || paragraphs > dos_memory.free_paragraphs || !segment || !selector) return false;
    std::vector<DosBlock>& blocks = dos_memory.blocks;
    uint32_t start = POOL_SEGMENT;
    size_t index = 0;
    for (; index < blocks.size() && blocks[index].segment - start < paragraphs; ++index)
        start = blocks[index].segment + blocks[index].paragraphs;
    if (index == blocks.size() && POOL_SEGMENT + POOL_PARAGRAPHS - start < paragraphs) return false;
    DosBlock block{start, paragraphs, unused_selector()};
    blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(index), block);
    std::memset(block_bytes(block), 0, block.paragraphs * 16);
    dos_memory.free_paragraphs -= paragraphs;
    *segment = static_cast<uint16_t>(block.segment);
    *selector = block.selector;
    return true;
}

bool dpmi_free_dos_memory(uint16_t selector) {
    std::vector<DosBlock>& blocks = dos_memory.blocks;
    auto it = std::find_if(blocks.begin(), blocks.end(), [&](const DosBlock& b) { return b.selector == selector; });
    if (it == blocks.end()) return false;
    dos_memory.free_paragraphs = std::min(dos_memory.free_paragraphs + it->paragraphs, POOL_PARAGRAPHS);
    blocks.erase(it);
    return true;
}

uint8_t* dpmi_selector_memory(uint16_t selector) {
    for (const DosBlock& block : dos_memory.blocks)
        if (block.selector == selector) return block_bytes(block);
    return nullptr;
}

uint8_t* dpmi_real_mode_memory(uint16_t segment, uint16_t offset) {
    return conventional(uint32_t{segment} * 16 + offset, 1);
}

bool dpmi_simulate_real_mode_interrupt(uint8_t interrupt, uint16_t /*stack_words*/, RealModeCall* call) {
    if (interrupt != 0x33 || !call || (call->eax & 0xFFFF) != MOUSE_SET_GRAPHICS_CURSOR) return false;
    const uint8_t* bytes = conventional(uint32_t{call->es} * 16 + (call->edx & 0xFFFF), CURSOR_MASK_BYTES);
    if (!bytes) return false;
    uint16_t masks[32];
    for (int i = 0; i < 32; ++i) masks[i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    mouse_driver_set_graphics_cursor(static_cast<int16_t>(call->ebx & 0xFFFF), static_cast<int16_t>(call->ecx & 0xFFFF),
                                     masks);
    return true;
}

void dpmi_set_dos_memory_free(uint32_t paragraphs) {
    dos_memory.free_paragraphs = std::min(paragraphs, POOL_PARAGRAPHS);
}

int dpmi_dos_blocks_in_use() { return static_cast<int>(dos_memory.blocks.size()); }
