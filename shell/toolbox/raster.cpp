// The plot cursors: placing, plotting through the mask, the dash and the pen,
// stepping, spans, and the VGA cell access under them.
#include <cmath>
#include <cstring>

#include "platform/vga.h"
#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/toolbox_internal.h"

RasterState raster = [] {
    RasterState r{};
    r.frame_sign = 1;
    r.bytes_per_line = 80;
    r.target = 1;
    r.cell_count = SCREEN_CELLS;
    r.first_bit = 0x80;
    r.last_bit = 0x01;
    r.dash_len = r.dash_period = 1;
    return r;
}();

int16_t output_scale = 1;
uint8_t printing;
uint8_t fill_mode;
uint8_t clipping_enabled = 255;
uint8_t clip_active;
uint8_t full_restore;
PlotHook plot_hook_a = plot_cursor_a;
PlotHook plot_hook_b = plot_cursor_b;
ScanlineMask scanline_mask;

const std::array<PlotHook, 9> pen_table = {
    pen_plot_thin_a,    pen_plot_hbrush_a,    pen_plot_vbrush_a,     //
    pen_plot_thin_b,    pen_plot_hbrush_b,    pen_plot_vbrush_b,     //
    pen_plot_thin_both, pen_plot_hbrush_both, pen_plot_vbrush_both,  //
};

namespace {

int32_t floor_div8(int32_t x) { return x >> 3; }  // arithmetic shift: floor for negatives too
int32_t floor_mod8(int32_t x) { return x & 7; }
int32_t nearest(double v) { return static_cast<int32_t>(std::floor(v + 0.5)); }

void set_gc(uint8_t index, uint8_t value) {
    outportb(VGA_GC_INDEX, index);
    outportb(VGA_GC_DATA, value);
}

void set_map_mask(uint8_t planes) {
    outportb(VGA_SEQ_INDEX, SEQ_MAP_MASK);
    outportb(VGA_SEQ_DATA, planes);
}

// Puts a cursor on column `column` of its row.
void place_column(int32_t row_cell, int32_t column, int32_t* cell, int32_t* mask, uint8_t* bit) {
    *cell = row_cell + floor_div8(column);
    *mask = scanline_mask.line_start + floor_div8(column);
    *bit = static_cast<uint8_t>(0x80 >> floor_mod8(column));
}

// The clip mask of the row the cursors are on; `row` in the caller's system.
void prepare_row_mask(int16_t system, int32_t row) {
    clip_active = clipping_enabled && system != COORD_SCREEN ? 255 : 0;
    int32_t local = local_row(system, row);
    if (clip_active) {
        clip_seek_row(local);
    } else {
        fill_scanline_mask(0xFF);
        clip_scanner.scan_row = local;
    }
}

// The pixels of `visible` in `colour` on the screen, all four planes in one
// write: the set/reset register gives each plane its colour bit and the bit
// mask keeps the other pixels from the latches.
void write_screen_pixels(int32_t cell, uint8_t visible, uint8_t colour) {
    const PixelCell one{cell, visible, colour};
    write_screen_pixel_list(&one, 1);
}

int32_t brush_width() {
    return raster.pen_width * (printing && raster.fill_active ? output_scale : 1);
}

// A brush of 2w + 1 pixels around the cursor, taking one dash step.
template <PlotHook& hook, int32_t RasterState::*dash, void (*forward)(), void (*back)()>
void plot_brush() {
    if (fill_mode) return;
    int32_t w = brush_width();
    int32_t d = raster.*dash;
    hook();
    for (int32_t i = 0; i < w; i++) {
        forward();
        raster.*dash = d;
        hook();
    }
    for (int32_t i = 0; i < 2 * w; i++) back();
    for (int32_t i = 0; i < w; i++) {
        raster.*dash = d;
        hook();
        forward();
    }
}

}  // namespace

// Set/reset is off again and the bit mask whole afterwards, as the cell
// writes expect them.
void write_screen_pixel_list(const PixelCell* cells, int32_t count) {
    if (count <= 0) return;
    set_gc(GC_ENABLE_SET_RESET, 0x0F);
    set_map_mask(0x0F);
    for (int32_t i = 0; i < count; i++) {
        const PixelCell& p = cells[i];
        if (!p.visible) continue;
        set_gc(GC_SET_RESET, p.colour);
        set_gc(GC_BIT_MASK, p.visible);
        if (p.visible != 0xFF) vga_read_byte(static_cast<uint32_t>(p.cell));  // loads the latches
        vga_write_byte(static_cast<uint32_t>(p.cell), 0);
    }
    set_gc(GC_ENABLE_SET_RESET, 0);
    set_gc(GC_BIT_MASK, 0xFF);
}

void write_pixels(int32_t cell, uint8_t visible, uint8_t colour) {
    if (raster.target == 1) write_screen_pixels(cell, visible, colour);
    else raster_buffers.screen_copy[cell] = merge_into_cell(raster_buffers.screen_copy[cell], visible, colour);
}

// ------------------------------------------------------------ VGA access

bool alloc_scanline_mask() {
    scanline_mask.size = 3 * raster.bytes_per_line;
    scanline_mask.line_start = raster.bytes_per_line;
    mem_free(&scanline_mask.bytes);
    forget_clip_mask();
    scanline_mask.bytes = static_cast<uint8_t*>(mem_alloc(scanline_mask.size));
    clipping_enabled = clip_active = 255;
    raster.first_bit = 0x80;
    raster.last_bit = 0x01;
    return scanline_mask.bytes != nullptr;
}

void fill_scanline_mask(uint8_t value) {
    forget_clip_mask();
    std::memset(scanline_mask.bytes + scanline_mask.line_start, value, raster.bytes_per_line);
}

void set_vga_colour(uint8_t device_colour) {
    raster.colour = device_colour;
    set_gc(GC_MODE, 0);
    set_gc(GC_DATA_ROTATE, GC_FUNCTION_REPLACE);
    set_gc(GC_BIT_MASK, 0xFF);
}

void vga_reset_registers() {
    set_gc(GC_ENABLE_SET_RESET, 0);
    set_map_mask(0x0F);
    set_gc(GC_BIT_MASK, 0xFF);
}

CellValue read_vga_cell(int32_t cell) {
    CellValue value = 0;
    for (int plane = 0; plane < 4; plane++) {
        set_gc(GC_READ_MAP_SELECT, static_cast<uint8_t>(plane));
        value |= CellValue{vga_read_byte(static_cast<uint32_t>(cell))} << (24 - 8 * plane);
    }
    return value;
}

// The sequencer keeps its index, so the map mask's is written once.
void vga_write_cell(int32_t cell) {
    vga_read_byte(static_cast<uint32_t>(cell));  // loads the latches
    outportb(VGA_SEQ_INDEX, SEQ_MAP_MASK);
    for (int plane = 0; plane < 4; plane++) {
        outportb(VGA_SEQ_DATA, static_cast<uint8_t>(1 << plane));
        vga_write_byte(static_cast<uint32_t>(cell), static_cast<uint8_t>(*raster.cell_ptr >> (24 - 8 * plane)));
    }
}

// --------------------------------------------------------------- cursors

void set_plot_cursor_a(int16_t system, int32_t x, int32_t y, uint8_t logical_colour) {
    Point offset{0, 0};
    get_coord_offset(system, &offset);
    int32_t sx = x + offset.x, sy = y + offset.y;
    place_column(sy * raster.bytes_per_line, sx, &raster.cell_a, &raster.mask_a, &raster.bit_a);
    set_vga_colour(colour_map[logical_colour & 0x0F]);
    prepare_row_mask(system, y);
}

void set_plot_cursors_span(int16_t system, double x, double y, int32_t dx, int32_t dy, int16_t end_mode) {
    prepare_row_mask(system, nearest(y - dy));
    Point offset{0, 0};
    get_coord_offset(system, &offset);
    double sx = x + offset.x;
    int32_t row_cell = nearest(y + offset.y - dy) * raster.bytes_per_line;
    Rect clip = clip_rect_screen();
    int32_t left = end_mode == 1 || end_mode == 2 ? nearest(sx - dx) : clip.left - 1;
    int32_t right = end_mode == 0 || end_mode == 2 ? nearest(sx + dx) : clip.right + 1;
    place_column(row_cell, left, &raster.cell_b, &raster.mask_b, &raster.bit_b);
    place_column(row_cell, right, &raster.cell_a, &raster.mask_a, &raster.bit_a);
    set_vga_colour(colour_map[raster.span_colour & 0x0F]);
}

void plot_cursor_a() { inline_walk::plot_cursor_a(); }

void plot_cursor_b() { inline_walk::plot_cursor_b(); }

// ------------------------------------------------------------------ pens

void pen_plot_thin_a() {
    if (!fill_mode) plot_hook_a();
}
void pen_plot_thin_b() {
    if (!fill_mode) plot_hook_b();
}
void pen_plot_thin_both() {
    pen_plot_thin_a();
    pen_plot_thin_b();
}
void pen_plot_hbrush_a() {
    plot_brush<plot_hook_a, &RasterState::dash_count_a, move_plot_cursor_a_right, move_plot_cursor_a_left>();
}
void pen_plot_vbrush_a() {
    plot_brush<plot_hook_a, &RasterState::dash_count_a, move_plot_cursor_a_down, move_plot_cursor_a_up>();
}
void pen_plot_hbrush_b() {
    plot_brush<plot_hook_b, &RasterState::dash_count_b, move_plot_cursor_b_right, move_plot_cursor_b_left>();
}
void pen_plot_vbrush_b() {
    plot_brush<plot_hook_b, &RasterState::dash_count_b, move_plot_cursor_b_down, move_plot_cursor_b_up>();
}
void pen_plot_hbrush_both() {
    pen_plot_hbrush_a();
    pen_plot_hbrush_b();
}
void pen_plot_vbrush_both() {
    pen_plot_vbrush_a();
    pen_plot_vbrush_b();
}

// -------------------------------------------------------------- steppers

void move_plot_cursor_a_right() { inline_walk::move_plot_cursor_a_right(); }

void move_plot_cursor_a_left() { inline_walk::move_plot_cursor_a_left(); }

void move_plot_cursor_a_down() { inline_walk::move_plot_cursor_a_down(); }

void move_plot_cursor_a_up() { inline_walk::move_plot_cursor_a_up(); }

void move_plot_cursor_b_right() { inline_walk::move_plot_cursor_b_right(); }

void move_plot_cursor_b_left() { inline_walk::move_plot_cursor_b_left(); }

void move_plot_cursor_b_down() {
    raster.cell_b += raster.bytes_per_line;
    inline_walk::move_rows_down();
}

void move_plot_cursor_b_up() {
    raster.cell_b -= raster.bytes_per_line;
    inline_walk::move_rows_up();
}

void move_plot_cursors_apart() {
    move_plot_cursor_a_right();
    move_plot_cursor_b_left();
}

void move_plot_cursors_together() {
    move_plot_cursor_a_left();
    move_plot_cursor_b_right();
}

void move_plot_cursors_down() { inline_walk::move_plot_cursors_down(); }

// The pixels from cursor B up to, not including, cursor A on this row. With
// the default plot and no dash, the pixels of a partial cell go as one plot,
// as the whole cells between do; otherwise a pixel at a time, each taking
// its dash step.
void span_fill_ab() {
    RasterState& r = raster;
    if (r.cell_b > r.cell_a) return;
    int32_t cell_b = r.cell_b, mask_b = r.mask_b;
    uint8_t bit_b = r.bit_b, fill_active = r.fill_active;
    const bool by_cells = plot_hook_b == plot_cursor_b && !r.dash_on;
    r.fill_active = 255;
    if (r.cell_b < r.cell_a) {
        if (by_cells) {
            r.bit_b = static_cast<uint8_t>(r.bit_b - 1);  // the pixels right of B's own
            if (r.bit_b) inline_walk::plot_cursor_b();
            r.cell_b++;
            r.mask_b++;
        } else {
            for (;;) {
                move_plot_cursor_b_right();
                if (r.bit_b == r.first_bit) break;
                plot_hook_b();
            }
        }
        r.bit_b = 0xFF;
        if (by_cells) {
            inline_walk::plot_whole_cells(r.cell_b, r.mask_b, r.cell_a - r.cell_b, r.colour);
            r.mask_b += r.cell_a - r.cell_b;
            r.cell_b = r.cell_a;
        }
        for (; r.cell_b < r.cell_a; r.cell_b++, r.mask_b++) plot_hook_b();
        r.bit_b = 0x80;
    }
    if (by_cells && r.bit_b > r.bit_a) {
        r.bit_b = static_cast<uint8_t>(((r.bit_b << 1) - 1) & ~((r.bit_a << 1) - 1));
        inline_walk::plot_cursor_b();
    } else {
        while (r.bit_b > r.bit_a) {
            plot_hook_b();
            move_plot_cursor_b_right();
        }
    }
    r.cell_b = cell_b;
    r.mask_b = mask_b;
    r.bit_b = bit_b;
    r.fill_active = fill_active;
}

// ---------------------------------------------------------------- dashes

// Patterns come from figure files too: a period of 0 or a drawn length over
// the period draws solid, and the phase is taken within the period.
void set_dash_pattern(uint16_t pattern) {
    RasterState& r = raster;
    if (r.dash_on) return;
    int32_t drawn = pattern & 0xFF, period = pattern >> 8;
    if (period > 0 && drawn < period) {
        r.dash_on = 255;
        r.dash_period = static_cast<uint8_t>(period);
        r.dash_len = static_cast<uint8_t>(drawn);
        int32_t phase = r.dash_phase % period;
        r.dash_count_a = phase;
        r.dash_count_b = period - phase - 1;
    } else {
        r.dash_len = r.dash_period = 1;
    }
}
