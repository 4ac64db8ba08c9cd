// VGA mode 12h: the planes, the sequencer's map mask, the graphics controller
// and the DAC. The write path reads a few bytes derived from the registers,
// rebuilt whenever a register they derive from changes through outportb or
// vga_reset; the registers are meant to be changed only that way.
#include "platform/vga.h"

VgaState vga;
VgaFastPath vga_fast_path;

namespace {

// Everything vga_write_byte and vga_read_byte need, derived from the registers.
struct MemoryPath {
    uint8_t write_mode;
    uint8_t function;  // GC_FUNCTION_*
    uint8_t rotate;    // 0-7, right rotation of the CPU byte
    bool read_compare;  // read mode 1
    std::array<uint8_t, 4> set_reset;    // set/reset bit of each plane as 0x00 or 0xFF
    std::array<uint8_t, 4> sr_enabled;   // write mode 0: 0xFF where set/reset replaces the data
    std::array<uint8_t, 4> compare;      // colour compare bit of each plane as 0x00 or 0xFF
    std::array<uint8_t, 4> dont_care;    // 0xFF for planes taking part in the compare
};

MemoryPath path;

constexpr std::array<DacColour, 16> standard_colours = {{
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
    {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
}};

uint8_t expand_bit(uint8_t bits, int plane) {
    return (bits >> plane) & 1 ? 0xFF : 0x00;
}

// The four low bits of a register, each plane's bit as 0x00 or 0xFF.
using PlaneBytes = std::array<uint8_t, 4>;
constexpr std::array<PlaneBytes, 16> plane_bytes = [] {
    std::array<PlaneBytes, 16> table{};
    for (int bits = 0; bits < 16; ++bits)
        for (int p = 0; p < 4; ++p) table[bits][p] = (bits >> p) & 1 ? 0xFF : 0x00;
    return table;
}();

// The part of the path that the register at `index` feeds.
void update_path(uint8_t index) {
    const VgaState::GraphicsController& gc = vga.gc;
    switch (index) {
    case GC_MODE:
        path.write_mode = gc.mode & 0x03;
        path.read_compare = (gc.mode & 0x08) != 0;
        break;
    case GC_DATA_ROTATE:
        path.function = gc.data_rotate & 0x18;
        path.rotate = gc.data_rotate & 0x07;
        break;
    case GC_SET_RESET: path.set_reset = plane_bytes[gc.set_reset & 0x0F]; break;
    case GC_ENABLE_SET_RESET: path.sr_enabled = plane_bytes[gc.enable_set_reset & 0x0F]; break;
    case GC_COLOUR_COMPARE: path.compare = plane_bytes[gc.colour_compare & 0x0F]; break;
    case GC_COLOUR_DONT_CARE: path.dont_care = plane_bytes[gc.colour_dont_care & 0x0F]; break;
    default: break;  // read at every access
    }
    vga_fast_path.plain_writes = path.write_mode == 0 && path.rotate == 0 && path.function == GC_FUNCTION_REPLACE &&
                                 (gc.enable_set_reset & 0x0F) == 0;
    vga_fast_path.compare_reads = path.read_compare;
}

void rebuild_path() {
    for (uint8_t index : {GC_MODE, GC_DATA_ROTATE, GC_SET_RESET, GC_ENABLE_SET_RESET, GC_COLOUR_COMPARE,
                          GC_COLOUR_DONT_CARE})
        update_path(index);
}

uint8_t rotate_right(uint8_t value, int count) {
    if (count == 0) return value;
    return static_cast<uint8_t>((value >> count) | (value << (8 - count)));
}

uint8_t apply_function(uint8_t data, uint8_t latch) {
    switch (path.function) {
    case GC_FUNCTION_AND: return data & latch;
    case GC_FUNCTION_OR: return data | latch;
    case GC_FUNCTION_XOR: return data ^ latch;
    default: return data;
    }
}

// The register an index names, with the bits it keeps; null for the
// indexes the controller does not have.
uint8_t* gc_register(uint8_t index, uint8_t* kept) {
    VgaState::GraphicsController& gc = vga.gc;
    switch (index) {
    case GC_SET_RESET: *kept = 0x0F; return &gc.set_reset;
    case GC_ENABLE_SET_RESET: *kept = 0x0F; return &gc.enable_set_reset;
    case GC_COLOUR_COMPARE: *kept = 0x0F; return &gc.colour_compare;
    case GC_DATA_ROTATE: *kept = 0x1F; return &gc.data_rotate;
    case GC_READ_MAP_SELECT: *kept = 0x03; return &gc.read_map_select;
    case GC_MODE: *kept = 0xFF; return &gc.mode;
    case GC_COLOUR_DONT_CARE: *kept = 0x0F; return &gc.colour_dont_care;
    case GC_BIT_MASK: *kept = 0xFF; return &gc.bit_mask;
    default: return nullptr;
    }
}

// The read map select and the bit mask are read at every access; the
// others feed the derived path, whose part from the register is updated
// when it changes.
void write_gc_register(uint8_t index, uint8_t value) {
    uint8_t kept = 0;
    uint8_t* reg = gc_register(index, &kept);
    if (reg == nullptr || *reg == (value & kept)) return;
    *reg = value & kept;
    update_path(index);
}

uint8_t read_gc_register(uint8_t index) {
    const VgaState::GraphicsController& gc = vga.gc;
    switch (index) {
    case GC_SET_RESET: return gc.set_reset;
    case GC_ENABLE_SET_RESET: return gc.enable_set_reset;
    case GC_COLOUR_COMPARE: return gc.colour_compare;
    case GC_DATA_ROTATE: return gc.data_rotate;
    case GC_READ_MAP_SELECT: return gc.read_map_select;
    case GC_MODE: return gc.mode;
    case GC_COLOUR_DONT_CARE: return gc.colour_dont_care;
    case GC_BIT_MASK: return gc.bit_mask;
    default: return 0xFF;
    }
}

void write_dac_data(uint8_t value) {
    VgaState::Dac& dac = vga.dac;
    const uint8_t v = value & 0x3F;
    switch (dac.write_step) {
    case 0: dac.pending.red = v; dac.write_step = 1; break;
    case 1: dac.pending.green = v; dac.write_step = 2; break;
    default:
        dac.pending.blue = v;
        dac.colours[dac.write_index] = dac.pending;
        ++vga.changes;
        ++dac.write_index;  // wraps at 256
        dac.write_step = 0;
        break;
    }
}

uint8_t read_dac_data() {
    VgaState::Dac& dac = vga.dac;
    const DacColour& c = dac.colours[dac.read_index];
    switch (dac.read_step) {
    case 0: dac.read_step = 1; return c.red;
    case 1: dac.read_step = 2; return c.green;
    default:
        dac.read_step = 0;
        ++dac.read_index;
        return c.blue;
    }
}

}  // namespace

void vga_reset() {
    vga.seq = {};
    vga.gc = {};
    vga.dac = {};
    vga.attribute_palette = {};
    vga.latches = {};
    for (auto& plane : vga.planes) plane.fill(0);
    ++vga.changes;
    vga.seq.map_mask = 0x0F;
    vga.gc.bit_mask = 0xFF;
    for (int i = 0; i < 16; ++i) {
        vga.dac.colours[i] = standard_colours[i];
        vga.attribute_palette[i] = static_cast<uint8_t>(i);
    }
    rebuild_path();
}

void vga_detail::write_other_port(uint16_t port, uint8_t value) {
    switch (port) {
    case VGA_GC_DATA: write_gc_register(vga.gc.index, value); break;
    case VGA_DAC_WRITE_INDEX:
        vga.dac.write_index = value;
        vga.dac.write_step = 0;
        break;
    case VGA_DAC_READ_INDEX:
        vga.dac.read_index = value;
        vga.dac.read_step = 0;
        break;
    case VGA_DAC_DATA: write_dac_data(value); break;
    default: break;
    }
}

uint8_t inportb(uint16_t port) {
    switch (port) {
    case VGA_SEQ_INDEX: return vga.seq.index;
    case VGA_SEQ_DATA: return vga.seq.index == SEQ_MAP_MASK ? vga.seq.map_mask : 0xFF;
    case VGA_GC_INDEX: return vga.gc.index;
    case VGA_GC_DATA: return read_gc_register(vga.gc.index);
    case VGA_DAC_WRITE_INDEX: return vga.dac.write_index;
    case VGA_DAC_DATA: return read_dac_data();
    default: return 0xFF;
    }
}

uint8_t vga_detail::compare_latches() {
    uint8_t match = 0xFF;
    for (int p = 0; p < 4; ++p)
        match &= static_cast<uint8_t>(~((vga.latches[p] ^ path.compare[p]) & path.dont_care[p]));
    return match;
}

void vga_detail::write_through_path(uint32_t offset, uint8_t value) {
    const uint8_t map_mask = vga.seq.map_mask;
    if (path.write_mode == 1) {
        for (int p = 0; p < 4; ++p)
            if (map_mask & (1 << p)) vga.planes[p][offset] = vga.latches[p];
        return;
    }
    uint8_t mask = vga.gc.bit_mask;
    const uint8_t rotated = rotate_right(value, path.rotate);
    if (path.write_mode == 3) mask &= rotated;
    for (int p = 0; p < 4; ++p) {
        if (!(map_mask & (1 << p))) continue;
        uint8_t data;
        switch (path.write_mode) {
        case 0: data = (rotated & ~path.sr_enabled[p]) | (path.set_reset[p] & path.sr_enabled[p]); break;
        case 2: data = expand_bit(value, p); break;
        default: data = path.set_reset[p]; break;
        }
        const uint8_t latch = vga.latches[p];
        vga.planes[p][offset] = static_cast<uint8_t>((apply_function(data, latch) & mask) | (latch & ~mask));
    }
}

uint8_t vga_pixel(int x, int y) {
    if (x < 0 || x >= VGA_WIDTH || y < 0 || y >= VGA_HEIGHT) return 0;
    const int offset = y * VGA_BYTES_PER_LINE + x / 8;
    const int bit = 7 - (x & 7);
    uint8_t value = 0;
    for (int p = 0; p < 4; ++p) value |= static_cast<uint8_t>(((vga.planes[p][offset] >> bit) & 1) << p);
    return value;
}

DacColour vga_display_colour(uint8_t value) {
    return vga.dac.colours[vga.attribute_palette[value & 0x0F]];
}
