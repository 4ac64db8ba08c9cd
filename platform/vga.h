// VGA mode 12h at register level: 640 x 480 in 16 colours, four bit planes
// behind the sequencer and the graphics controller, the attribute palette and
// the DAC. The raster engine and the graphics library write the planes only
// through the ports and the A000 window below, exactly as on the hardware.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int VGA_WIDTH = 640;
inline constexpr int VGA_HEIGHT = 480;
inline constexpr int VGA_BYTES_PER_LINE = 80;
inline constexpr int VGA_PLANE_SIZE = VGA_BYTES_PER_LINE * VGA_HEIGHT;  // 38,400

// I/O ports the program programs.
inline constexpr uint16_t VGA_SEQ_INDEX = 0x3C4;
inline constexpr uint16_t VGA_SEQ_DATA = 0x3C5;
inline constexpr uint16_t VGA_DAC_READ_INDEX = 0x3C7;
inline constexpr uint16_t VGA_DAC_WRITE_INDEX = 0x3C8;
inline constexpr uint16_t VGA_DAC_DATA = 0x3C9;
inline constexpr uint16_t VGA_GC_INDEX = 0x3CE;
inline constexpr uint16_t VGA_GC_DATA = 0x3CF;

// Sequencer register indexes.
inline constexpr uint8_t SEQ_MAP_MASK = 0x02;

// Graphics controller register indexes.
inline constexpr uint8_t GC_SET_RESET = 0x00;
inline constexpr uint8_t GC_ENABLE_SET_RESET = 0x01;
inline constexpr uint8_t GC_COLOUR_COMPARE = 0x02;
inline constexpr uint8_t GC_DATA_ROTATE = 0x03;  // bits 0-2 rotate count, bits 3-4 function
inline constexpr uint8_t GC_READ_MAP_SELECT = 0x04;
inline constexpr uint8_t GC_MODE = 0x05;  // bits 0-1 write mode, bit 3 read mode
inline constexpr uint8_t GC_COLOUR_DONT_CARE = 0x07;
inline constexpr uint8_t GC_BIT_MASK = 0x08;

// Data rotate functions (bits 3-4 of GC_DATA_ROTATE).
inline constexpr uint8_t GC_FUNCTION_REPLACE = 0x00;
inline constexpr uint8_t GC_FUNCTION_AND = 0x08;
inline constexpr uint8_t GC_FUNCTION_OR = 0x10;
inline constexpr uint8_t GC_FUNCTION_XOR = 0x18;

// A 6-bit DAC colour.
struct DacColour {
    uint8_t red, green, blue;
};

// The whole adapter: one global record, one sub-record per register group.
struct VgaState {
    struct Sequencer {
        uint8_t index;
        uint8_t map_mask;  // planes enabled for writing, bits 0-3
    } seq;
    struct GraphicsController {
        uint8_t index;
        uint8_t set_reset;         // bits 0-3
        uint8_t enable_set_reset;  // bits 0-3
        uint8_t colour_compare;    // bits 0-3
        uint8_t data_rotate;       // rotate count and function
        uint8_t read_map_select;   // 0-3
        uint8_t mode;              // write mode (0-3) and read mode (bit 3)
        uint8_t colour_dont_care;  // bits 0-3
        uint8_t bit_mask;
    } gc;
    struct Dac {
        uint8_t write_index, read_index;
        uint8_t write_step, read_step;  // which of red, green, blue comes next
        DacColour pending;
        std::array<DacColour, 256> colours;
    } dac;
    std::array<uint8_t, 16> attribute_palette;  // pixel value -> DAC index
    std::array<uint8_t, 4> latches;              // loaded by every read of video memory
    std::array<std::array<uint8_t, VGA_PLANE_SIZE>, 4> planes;
    // Moves at every write to the planes or the DAC: a host presents a new
    // frame only when it has moved since the last one.
    uint32_t changes;
};

extern VgaState vga;

// Puts the adapter in its power-on mode 12h state: planes cleared, map mask
// 0x0F, bit mask 0xFF, write mode 0, the standard 16 colours in DAC 0-15 and
// an identity attribute palette.
void vga_reset();

// What the accesses below need to know of the graphics controller, derived
// by vga.cpp whenever a register it comes from changes.
struct VgaFastPath {
    bool plain_writes;   // write mode 0, no rotation, replace, no set/reset: the CPU byte is each plane's data
    bool compare_reads;  // read mode 1
};
extern VgaFastPath vga_fast_path;

// The rarer halves of the accesses below.
namespace vga_detail {
void write_other_port(uint16_t port, uint8_t value);  // every port but the sequencer's
uint8_t compare_latches();                              // read mode 1's answer
void write_through_path(uint32_t offset, uint8_t value);  // a write that is not plain
}  // namespace vga_detail

// The sequencer's two ports, the controller's index and its bit mask are
// taken here, as they change at every plane of a cell or every plot; the
// others in vga.cpp. Nothing derives from the bit mask: every write reads it.
inline void outportb(uint16_t port, uint8_t value) {
    if (port == VGA_SEQ_DATA) {
        if (vga.seq.index == SEQ_MAP_MASK) vga.seq.map_mask = value & 0x0F;
    } else if (port == VGA_SEQ_INDEX) {
        vga.seq.index = value;
    } else if (port == VGA_GC_INDEX) {
        vga.gc.index = value;
    } else if (port == VGA_GC_DATA && vga.gc.index == GC_BIT_MASK) {
        vga.gc.bit_mask = value;
    } else {
        vga_detail::write_other_port(port, value);
    }
}
uint8_t inportb(uint16_t port);

// The A000 window: offset 0 .. VGA_PLANE_SIZE - 1. A read loads the four
// latches and answers as read mode 0 or 1 says; a write goes through the
// write mode, rotate, function, bit mask and map mask. Offsets past the
// planes read 0xFF and ignore writes.
inline uint8_t vga_read_byte(uint32_t offset) {
    if (offset >= static_cast<uint32_t>(VGA_PLANE_SIZE)) return 0xFF;
    for (int p = 0; p < 4; ++p) vga.latches[p] = vga.planes[p][offset];
    return vga_fast_path.compare_reads ? vga_detail::compare_latches() : vga.latches[vga.gc.read_map_select];
}

inline void vga_write_byte(uint32_t offset, uint8_t value) {
    if (offset >= static_cast<uint32_t>(VGA_PLANE_SIZE)) return;
    ++vga.changes;
    if (!vga_fast_path.plain_writes) {
        vga_detail::write_through_path(offset, value);
        return;
    }
    const uint8_t map_mask = vga.seq.map_mask, bit_mask = vga.gc.bit_mask;
    for (int p = 0; p < 4; ++p)
        if (map_mask & (1 << p))
            vga.planes[p][offset] = static_cast<uint8_t>((value & bit_mask) | (vga.latches[p] & ~bit_mask));
}

// What the screen shows: the 4-bit value of a pixel, and the colour a value
// is displayed in (through the attribute palette and the DAC).
uint8_t vga_pixel(int x, int y);
DacColour vga_display_colour(uint8_t value);
