// Whole-cell raster operations: the screen copy, saved screen areas, the
// rectangle primitive, the 16 x 16 icons and the planar pictures.
//
// Rectangles and icons plot through plot_hook_a, so dashes, the clip mask,
// the target and the save-under apply to them; the invert, the screen copy
// and the pictures work on video memory directly.
#include <algorithm>
#include <new>

#include "platform/bgi.h"
#include "platform/vga.h"
#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/toolbox_internal.h"

namespace {

// Palette index of a 4-bit picture to logical colour.
constexpr std::array<uint8_t, 16> picture_colours = {15, 10, 9, 0, 5, 0, 0, 13, 12, 3, 8, 1, 6, 4, 7, 0};

constexpr uint8_t DEVICE_WHITE = 15;

CellValue cell_value_of_planes(const uint8_t* planes) {
    return CellValue{planes[0]} << 24 | CellValue{planes[1]} << 16 | CellValue{planes[2]} << 8 | CellValue{planes[3]};
}

// ------------------------------------------------------------ screen areas

bool block_too_big(unsigned size) { return size == 0 || size == 0xFFFF; }

// The block size of bands of `band_height` rows below the first, corners
// included as the graphics library counts them.
unsigned band_block_size(const Rect& rect, int32_t band_height) {
    return imagesize(rect.left, rect.top, rect.right, rect.top + band_height);
}

ScreenSaveBlock* new_save_block() {
    void* memory = mem_alloc(static_cast<int32_t>(sizeof(ScreenSaveBlock)));
    return memory ? new (memory) ScreenSaveBlock{} : nullptr;
}

// Fills one node with band `top`; a node whose block cannot be allocated
// keeps null bits and is skipped when restoring.
void save_band(ScreenSaveBlock* node, const Rect& rect, int32_t top, int32_t band_height, unsigned size) {
    if (node->capacity < size) {
        mem_free(&node->bits);
        node->bits = static_cast<uint8_t*>(mem_alloc(static_cast<int32_t>(size)));
        node->capacity = node->bits ? size : 0;
    }
    node->left = rect.left;
    node->top = static_cast<int16_t>(top);
    node->in_use = 255;
    if (node->bits) getimage(rect.left, top, rect.right, top + band_height, node->bits);
}

// ------------------------------------------------------------- rectangles

int32_t floor_div8(int32_t v) { return v >> 3; }  // arithmetic shift: floor for negatives too

// A horizontal run of cells starting at cursor A: the first with `first_mask`,
// the last with `last_mask` (both ANDed when they are one cell), 0xFF between.
// Cursor A ends on the first cell again.
struct CellSpan {
    int32_t cells;  // last cell - first cell, >= 0
    uint8_t first_mask, last_mask;
};

CellSpan span_of(int32_t left, int32_t last_column) {
    return {floor_div8(last_column) - floor_div8(left), left_edge_mask(left), right_edge_mask(last_column)};
}

void plot_cell(uint8_t bits) {
    if (bits == 0) return;
    raster.bit_a = bits;
    plot_hook_a();
}

void step_cursor_a_cells(int32_t n) {
    raster.cell_a += n;
    raster.mask_a += n;
}

void plot_span(const CellSpan& span) {
    if (span.cells == 0) {
        plot_cell(span.first_mask & span.last_mask);
        return;
    }
    plot_cell(span.first_mask);
    for (int32_t i = 1; i < span.cells; ++i) {
        step_cursor_a_cells(1);
        plot_cell(0xFF);
    }
    step_cursor_a_cells(1);
    plot_cell(span.last_mask);
    step_cursor_a_cells(-span.cells);
}

// The two side pixels of a frame row.
void plot_frame_sides(int32_t left, int32_t last_column, int32_t cells) {
    const auto left_bit = static_cast<uint8_t>(0x80 >> (left & 7));
    const auto right_bit = static_cast<uint8_t>(0x80 >> (last_column & 7));
    if (cells == 0) {
        plot_cell(left_bit | right_bit);
        return;
    }
    plot_cell(left_bit);
    step_cursor_a_cells(cells);
    plot_cell(right_bit);
    step_cursor_a_cells(-cells);
}

void select_vga_reg(uint16_t index_port, uint8_t index, uint8_t value) {
    outportb(index_port, index);
    outportb(static_cast<uint16_t>(index_port + 1), value);
}

// Flips the bits `edge` of every plane of the cell under cursor A where the
// mask line lets them through.
void invert_cell(uint8_t edge) {
    const int32_t cell = raster.cell_a;
    const int32_t mask_index = raster.mask_a;
    if (cell < 0 || cell >= raster.cell_count) return;
    if (mask_index < 0 || mask_index >= scanline_mask.size) return;
    const auto m = static_cast<uint8_t>(scanline_mask.bytes[mask_index] & edge);
    if (m == 0) return;
    for (uint8_t plane = 0; plane < 4; ++plane) {
        select_vga_reg(VGA_GC_INDEX, GC_READ_MAP_SELECT, plane);
        const uint8_t byte = vga_read_byte(static_cast<uint32_t>(cell));
        select_vga_reg(VGA_SEQ_INDEX, SEQ_MAP_MASK, static_cast<uint8_t>(1 << plane));
        vga_write_byte(static_cast<uint32_t>(cell), static_cast<uint8_t>(byte ^ m));
    }
}

void invert_span(const CellSpan& span) {
    // Plain writes: write mode 0, no set/reset, no rotation or function, all bits.
    select_vga_reg(VGA_GC_INDEX, GC_MODE, 0);
    select_vga_reg(VGA_GC_INDEX, GC_ENABLE_SET_RESET, 0);
    select_vga_reg(VGA_GC_INDEX, GC_DATA_ROTATE, GC_FUNCTION_REPLACE);
    select_vga_reg(VGA_GC_INDEX, GC_BIT_MASK, 0xFF);
    if (span.cells == 0) {
        invert_cell(span.first_mask & span.last_mask);
        return;
    }
    invert_cell(span.first_mask);
    for (int32_t i = 1; i < span.cells; ++i) {
        step_cursor_a_cells(1);
        invert_cell(0xFF);
    }
    step_cursor_a_cells(1);
    invert_cell(span.last_mask);
    step_cursor_a_cells(-span.cells);
}

// Draws `rows` rows, moving cursor A (and the clip mask) down after each.
template <typename DrawRow>
void draw_rows(int32_t rows, DrawRow draw_row) {
    for (int32_t r = 0; r < rows; ++r) {
        draw_row();
        move_plot_cursor_a_down();
    }
}

}  // namespace

// ------------------------------------------------------------ screen copy

// The program only ever asks for 2: screen to off-screen copy. Other values
// do nothing.
void save_restore_screen(int16_t how) {
    if (how != 2) return;
    hide_mouse_cursor();
    set_vga_colour(0);
    for (int32_t cell = 0; cell < SCREEN_CELLS; ++cell) raster_buffers.screen_copy[cell] = read_vga_cell(cell);
    vga_reset_registers();
    show_mouse_cursor();
}

// The rectangle is in screen coordinates whatever the system says. Only the
// bands of this save are marked in use: nodes that an earlier, taller save
// left at the end of the chain are kept for reuse but not restored.
void save_screen_area(int16_t /*system*/, Rect rect, ScreenSaveBlock* chain) {
    if (!chain) return;
    const int32_t height = std::max<int32_t>(rect.bottom - rect.top, 0);

    // Split into n bands of equal height until one band fits in a block. If
    // even bands of two rows are too big (a width beyond 30,000 pixels),
    // n = 0 and nothing is saved.
    int32_t bands = 1;
    int32_t band_height = height;
    unsigned size = band_block_size(rect, band_height);
    while (block_too_big(size)) {
        if (band_height <= 1) {
            bands = 0;
            break;
        }
        ++bands;
        band_height = (height + bands - 1) / bands;
        size = band_block_size(rect, band_height);
    }

    hide_mouse_cursor();
    int32_t band = 0;
    for (ScreenSaveBlock* node = chain; node; node = node->next, ++band) {
        if (band >= bands) {
            node->in_use = 0;
            continue;
        }
        save_band(node, rect, rect.top + band * band_height, band_height, size);
        if (!node->next && band < bands - 1) node->next = new_save_block();
    }
    show_mouse_cursor();
}

void restore_screen_area(ScreenSaveBlock* chain) {
    hide_mouse_cursor();
    for (ScreenSaveBlock* node = chain; node; node = node->next)
        if (node->in_use == 255 && node->bits) putimage(node->left, node->top, node->bits, COPY_PUT);
    show_mouse_cursor();
}

// ------------------------------------------------------------- rectangles

// Right and bottom are exclusive. Coordinates may lie off the screen: cells
// and bits are split with floor division, and what falls outside the screen
// or the mask line is dropped by the plot.
void draw_raster_rect(int16_t kind, int16_t system, int32_t left, int32_t top, int32_t right, int32_t bottom,
                      uint8_t logical_colour) {
    if (kind < RECT_CLEAR || kind > RECT_VLINE || kind == RECT_NONE) return;
    Point offset{0, 0};
    get_coord_offset(system, &offset);
    left += offset.x;
    right += offset.x;
    top += offset.y;
    bottom += offset.y;
    clip_active = clipping_enabled && system != COORD_SCREEN ? 255 : 0;

    // A frame keeps its size: the clip mask alone hides what lies outside.
    if (clip_active && kind != RECT_FRAME) {
        const Rect clip = clip_rect_screen();
        if (kind != RECT_HLINE) {
            top = std::max<int32_t>(top, clip.top);
            bottom = std::min<int32_t>(bottom, clip.bottom);
        }
        if (kind != RECT_VLINE) {
            left = std::max<int32_t>(left, clip.left);
            right = std::min<int32_t>(right, clip.right);
        }
    }
    // Empty widths and heights draw nothing; a horizontal line ignores the height.
    if (right <= left) return;
    if (kind != RECT_HLINE && bottom <= top) return;

    hide_mouse_cursor();
    const int32_t last_column = right - 1;
    const int32_t rows = bottom - top;
    const CellSpan span = span_of(left, last_column);
    const uint8_t colour = kind == RECT_CLEAR ? 0 : logical_colour;  // logical 0 is device white
    set_plot_cursor_a(system, left - offset.x, top - offset.y, colour);

    switch (kind) {
    case RECT_CLEAR: draw_rows(rows, [&] { plot_span(span); }); break;
    case RECT_FILL: {
        const uint8_t was_filling = raster.fill_active;
        raster.fill_active = 255;
        draw_rows(rows, [&] { plot_span(span); });
        raster.fill_active = was_filling;
        break;
    }
    case RECT_INVERT: draw_rows(rows, [&] { invert_span(span); }); break;
    case RECT_FRAME:
        plot_span(span);
        if (rows > 1) {
            move_plot_cursor_a_down();
            draw_rows(rows - 2, [&] { plot_frame_sides(left, last_column, span.cells); });
            plot_span(span);
        }
        break;
    case RECT_HLINE: plot_span(span); break;
    case RECT_VLINE: {
        // Within left's cell only (callers give right = left + 1).
        const auto bits = static_cast<uint8_t>(span.first_mask & (span.cells == 0 ? span.last_mask : 0xFF));
        draw_rows(rows, [&] { plot_cell(bits); });
        break;
    }
    default: break;
    }

    if (raster.target == 1 || kind == RECT_INVERT) vga_reset_registers();
    show_mouse_cursor();
}

// ------------------------------------------------------------------ icons

// Each row is two little-endian 32-bit words of eight nibbles, the first
// pixel in the most significant nibble: pixel 0 is the high nibble of byte 3.
void draw_icon16(int16_t system, int32_t x, int32_t y, const uint8_t* icon, uint8_t background_device_colour) {
    hide_mouse_cursor();
    for (int32_t row = 0; row < 16; ++row) {
        set_plot_cursor_a(system, x, y + row, 0);
        for (int word = 0; word < 2; ++word) {
            const uint8_t* w = icon + row * 8 + word * 4;
            const uint32_t pixels = uint32_t{w[0]} | uint32_t{w[1]} << 8 | uint32_t{w[2]} << 16 | uint32_t{w[3]} << 24;
            for (int shift = 28; shift >= 0; shift -= 4) {
                const uint8_t device = colour_map[(pixels >> shift) & 0x0F];
                raster.colour = device == DEVICE_WHITE ? static_cast<uint8_t>(background_device_colour & 0x0F) : device;
                plot_hook_a();
                move_plot_cursor_a_right();
            }
        }
    }
    if (raster.target == 1) vga_reset_registers();
    show_mouse_cursor();
}

// --------------------------------------------------------------- pictures

// Each 4-byte group of 8 packed pixels (high nibble first) becomes the
// group's plane 0..3 bytes, leftmost pixel in bit 0x80. A partial group at
// the end is left as it is.
void planes_to_pixels(uint8_t* buffer, int32_t length) {
    for (int32_t at = 0; at + 4 <= length; at += 4) {
        uint8_t* group = buffer + at;
        std::array<uint8_t, 4> planes{};
        for (int pixel = 0; pixel < 8; ++pixel) {
            const uint8_t packed = group[pixel / 2];
            const uint8_t index = pixel % 2 == 0 ? packed >> 4 : packed & 0x0F;
            const uint8_t device = colour_map[picture_colours[index]];
            for (int plane = 0; plane < 4; ++plane)
                if (device & (1 << plane)) planes[plane] |= static_cast<uint8_t>(0x80 >> pixel);
        }
        std::copy(planes.begin(), planes.end(), group);
    }
}

// Rows come bottom-up, ceil(width / 8) groups each; x is used to the cell.
// Rows and cells off the screen are skipped, the data still stepping past
// them.
void blit_planar_bitmap(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* data) {
    if (width <= 0 || height <= 0) return;
    const int32_t groups = (width + 7) / 8;
    const int32_t first_column = floor_div8(x);
    hide_mouse_cursor();
    set_vga_colour(0);
    for (int32_t r = 0; r < height; ++r) {
        const int32_t screen_row = y + height - 1 - r;
        const uint8_t* group = data + static_cast<size_t>(r) * groups * 4;
        if (screen_row < 0 || screen_row >= VGA_HEIGHT) continue;
        for (int32_t g = 0; g < groups; ++g, group += 4) {
            const int32_t column = first_column + g;
            if (column < 0 || column >= VGA_BYTES_PER_LINE) continue;
            const CellValue value = cell_value_of_planes(group);
            raster.cell_ptr = &value;
            vga_write_cell(screen_row * VGA_BYTES_PER_LINE + column);
        }
    }
    vga_reset_registers();
    show_mouse_cursor();
}
