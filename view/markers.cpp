// Point markers, arrow heads with their axis letters, horizontal and
// vertical spans, and rectangle frames.
//
// Markers and arrow heads are 8 x 8 glyphs walked with cursor A in a
// serpentine, one pixel step at a time; spans are clipped against
// screen_clip and horizontal ones are written a byte cell at a time.
#include <algorithm>
#include <cmath>

#include "view/primitives.h"
#include "view/view.h"

const Glyph point_marker_glyphs[5] = {
    {0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00},  // dot
    {0x00, 0x00, 0x00, 0x1C, 0x1C, 0x1C, 0x00, 0x00},  // square
    {0x00, 0x00, 0x1C, 0x3E, 0x3E, 0x3E, 0x1C, 0x00},  // disc
    {0x00, 0x00, 0x1C, 0x22, 0x22, 0x22, 0x1C, 0x00},  // ring
    {0x00, 0x00, 0x22, 0x14, 0x08, 0x14, 0x22, 0x00},  // cross
};

namespace {

// An arrow-head glyph and the offset from the tip to its drawing point.
struct ArrowGlyph {
    Glyph rows;
    int8_t dx, dy;
};

// Indexed by direction code: [0] the thin set, [1] the bold set.
const ArrowGlyph arrow_glyphs[2][16] = {
    {
        {{0x00, 0x00, 0x10, 0x0C, 0x0F, 0x0C, 0x10, 0x00}, -3, 0},
        {{0x00, 0x00, 0x00, 0x1F, 0x0E, 0x0C, 0x08, 0x00}, -3, 1},
        {{0x00, 0x02, 0x0C, 0x3C, 0x18, 0x08, 0x00, 0x00}, -2, 3},
        {{0x08, 0x18, 0x38, 0x78, 0x08, 0x00, 0x00, 0x00}, 0, 4},
        {{0x08, 0x08, 0x1C, 0x1C, 0x22, 0x00, 0x00, 0x00}, 0, 4},
        {{0x10, 0x18, 0x1C, 0x1E, 0x10, 0x00, 0x00, 0x00}, 1, 4},
        {{0x00, 0x40, 0x30, 0x3C, 0x18, 0x10, 0x00, 0x00}, 3, 3},
        {{0x00, 0x00, 0x00, 0xF8, 0x70, 0x30, 0x10, 0x00}, 4, 1},
        {{0x00, 0x00, 0x08, 0x30, 0xF0, 0x30, 0x08, 0x00}, 4, 0},
        {{0x00, 0x10, 0x30, 0x70, 0xF8, 0x00, 0x00, 0x00}, 4, 0},
        {{0x00, 0x00, 0x10, 0x18, 0x3C, 0x30, 0x40, 0x00}, 3, -2},
        {{0x00, 0x00, 0x00, 0x10, 0x1E, 0x1C, 0x18, 0x10}, 1, -3},
        {{0x00, 0x00, 0x00, 0x22, 0x1C, 0x1C, 0x08, 0x08}, 0, -3},
        {{0x00, 0x00, 0x00, 0x08, 0x78, 0x38, 0x18, 0x08}, 0, -3},
        {{0x00, 0x00, 0x08, 0x18, 0x3C, 0x0C, 0x02, 0x00}, -2, -2},
        {{0x00, 0x08, 0x0C, 0x0E, 0x1F, 0x00, 0x00, 0x00}, -3, 0},
    },
    {
        {{0x00, 0xC0, 0x30, 0x3C, 0x3F, 0x3C, 0x30, 0xC0}, -3, 0},
        {{0x00, 0xFF, 0x7E, 0x7C, 0x38, 0x30, 0x20, 0x00}, -3, 3},
        {{0x00, 0x01, 0x0E, 0x7E, 0x0E, 0x04, 0x04, 0x04}, -3, 3},
        {{0x02, 0x06, 0x0E, 0x1E, 0x3E, 0x7E, 0x0E, 0x02}, -2, 4},
        {{0x08, 0x08, 0x1C, 0x1C, 0x3E, 0x3E, 0x41, 0x41}, 0, 4},
        {{0x40, 0x60, 0x70, 0x78, 0x7C, 0x7E, 0x70, 0x40}, 3, 4},
        {{0x40, 0x38, 0x3F, 0x38, 0x10, 0x10, 0x10, 0x00}, 3, 4},
        {{0x00, 0xFF, 0x7E, 0x3E, 0x1C, 0x0C, 0x04, 0x00}, 4, 3},
        {{0x03, 0x0C, 0x3C, 0xFC, 0x3C, 0x0C, 0x03, 0x00}, 4, 1},
        {{0x00, 0x04, 0x0C, 0x1C, 0x3E, 0x7E, 0xFF, 0x00}, 4, -2},
        {{0x20, 0x20, 0x20, 0x70, 0x7E, 0x70, 0x80, 0x00}, 4, -2},
        {{0x40, 0x70, 0x7E, 0x7C, 0x78, 0x70, 0x60, 0x40}, 3, -3},
        {{0x82, 0x82, 0x7C, 0x7C, 0x38, 0x38, 0x10, 0x10}, 1, -3},
        {{0x02, 0x0E, 0x7E, 0x3E, 0x1E, 0x0E, 0x06, 0x02}, -2, -3},
        {{0x00, 0x08, 0x08, 0x08, 0x1C, 0xFC, 0x1C, 0x02}, -2, -3},
        {{0x00, 0x20, 0x30, 0x38, 0x7C, 0x7E, 0xFF, 0x00}, -3, -2},
    },
};

const Glyph letter_x = {0x00, 0x00, 0x1A, 0x0C, 0x08, 0x0C, 0x14, 0x26};
const Glyph letter_y = {0x32, 0x12, 0x0A, 0x0C, 0x0C, 0x08, 0x10, 0x20};

// Offsets of an axis letter from the arrow's tip, for the codes that a tip
// on one border can have; `first` is the code of the first entry.
struct LetterOffsets {
    int16_t first, count;
    int8_t offsets[7][2];
};
const LetterOffsets right_border_letters = {13, 7, {{-6, 0}, {-4, 4}, {-4, 6}, {-4, 8}, {-4, 10}, {-4, 14}, {-4, 16}}};
const LetterOffsets top_border_letters = {1, 7, {{-3, 4}, {1, 6}, {4, 8}, {10, 8}, {10, 8}, {10, 8}, {12, 8}}};
const LetterOffsets left_border_letters = {5, 7, {{6, -2}, {4, -4}, {4, -12}, {4, -12}, {4, -12}, {3, -12}, {1, -12}}};
const LetterOffsets inner_letters = {9, 7, {{-2, -6}, {-4, -6}, {-6, -6}, {-6, -6}, {-8, -6}, {-8, -6}, {-10, -6}}};

// The entry of `code` (0-15), counting round from `first`; false when the
// table has none.
bool letter_offset(const LetterOffsets& table, int16_t code, int32_t* ox, int32_t* oy) {
    int16_t index = static_cast<int16_t>((code - table.first + 16) % 16);
    if (index >= table.count) return false;
    *ox = table.offsets[index][0];
    *oy = table.offsets[index][1];
    return true;
}

int32_t nearest_bounded(double v) { return static_cast<int32_t>(std::floor(v + 0.5)); }

// Walks one device row of the glyph row `bits` over its columns from
// `first_column`, each column `scale` device pixels wide, plotting set bits.
// The cursor starts on the row's first pixel in the walking direction and
// ends on its last.
void walk_glyph_row(uint8_t bits, int32_t first_column, int32_t scale, bool rightwards) {
    int32_t pixels = (8 - first_column) * scale;
    for (int32_t i = 0; i < pixels; i++) {
        int32_t p = rightwards ? i : pixels - 1 - i;
        int32_t column = first_column + p / scale;
        if (bits & (0x80 >> column)) plot_hook_a();
        if (i + 1 < pixels) (rightwards ? move_plot_cursor_a_right : move_plot_cursor_a_left)();
    }
}

// Cursor A's plot of the pixels `bits` of one cell.
void plot_cell_bits(int32_t cell, int32_t mask, uint8_t bits) {
    if (bits == 0 || cell < 0 || cell >= raster.cell_count || mask < 0 || mask >= scanline_mask.size) return;
    const auto visible = static_cast<uint8_t>(scanline_mask.bytes[mask] & bits);
    if (visible) inline_walk::plot_pixels(cell, visible, raster.colour);
}

// For a solid glyph of scale 1 plotted with plot_cursor_a itself: each row's
// pixels as the at most two cells they fall in, at the row's clip mask, and
// cursor A left where walking the rows pixel by pixel leaves it.
void plot_glyph_by_cells(const uint8_t* glyph, int32_t row, int32_t column) {
    const int32_t start = __builtin_clz(uint32_t{raster.bit_a}) - 24;  // cursor A's pixel in its cell
    const int32_t mask = raster.mask_a;
    int32_t cell = raster.cell_a;  // of the glyph's first column on the current row
    bool rightwards = true;
    for (; row < 8; row++) {
        if (glyph[row] != 0) {
            const auto shown = static_cast<uint8_t>(glyph[row] & (0xFF >> column));
            const uint32_t pixels = (uint32_t{shown} << column << 8) >> start;  // the first cell's in bits 8-15
            plot_cell_bits(cell, mask, static_cast<uint8_t>(pixels >> 8));
            plot_cell_bits(cell + 1, mask + 1, static_cast<uint8_t>(pixels));
            rightwards = !rightwards;
        }
        raster.cell_a = cell;
        inline_walk::move_plot_cursor_a_down();
        cell = raster.cell_a;
    }
    const int32_t end = start + (rightwards ? 0 : 7 - column);  // a leftward row ends on the first column
    raster.cell_a = cell + (end >> 3);
    raster.mask_a = mask + (end >> 3);
    raster.bit_a = static_cast<uint8_t>(0x80 >> (end & 7));
}

}  // namespace

// ---------------------------------------------------------------- markers

void draw_point_marker(double x, double y, uint8_t colour, const uint8_t* glyph) {
    if (glyph == nullptr || !raster_ready()) return;
    update_view_clip();
    int32_t scale = printing && output_scale > 1 ? output_scale : 1;
    double L = view_clip.left, R = view_clip.right, T = view_clip.top, B = view_clip.bottom;
    double margin = 8.0 * scale;
    if (!(x >= L - margin && x <= R + margin && y >= T - margin && y <= B + margin)) return;  // NaN too

    int32_t left = nearest_bounded(x) - 4 * scale, top = nearest_bounded(y) - 4 * scale;
    int32_t row = 0;
    while (row < 8 && top + (row + 1) * scale - 1 < view_clip.top) row++;
    while (row < 8 && glyph[row] == 0) row++;
    if (row == 8) return;
    int32_t column = 0;
    while (column < 8 && left + (column + 1) * scale - 1 < view_clip.left) column++;
    if (column == 8) return;

    set_plot_cursor_a(COORD_LOCAL, left + column * scale, top + row * scale, colour);
    if (scale == 1 && plot_hook_a == plot_cursor_a && !raster.dash_on && raster.first_bit == 0x80 &&
        raster.last_bit == 0x01) {
        plot_glyph_by_cells(glyph, row, column);
        return;
    }
    bool rightwards = true;
    for (; row < 8; row++) {
        uint8_t bits = glyph[row];
        for (int32_t repeat = 0; repeat < scale; repeat++) {
            if (bits != 0) {
                walk_glyph_row(bits, column, scale, rightwards);
                rightwards = !rightwards;
            }
            move_plot_cursor_a_down();
        }
    }
}

uint8_t draw_arrow_head(int32_t x, int32_t y, uint8_t colour, uint8_t letter, int16_t code, int16_t bold) {
    update_view_clip();
    int32_t L = view_clip.left, R = view_clip.right, T = view_clip.top, B = view_clip.bottom;
    if (y <= T || y >= B - 1 || x <= L - 2 || x > R) return 0;
    if (code < 0 || code > 15) return 0;
    const ArrowGlyph& head = arrow_glyphs[bold != 0 ? 1 : 0][code];
    draw_point_marker(static_cast<double>(x) + head.dx, static_cast<double>(y) + head.dy, colour, head.rows);
    if (letter == 0) return 255;

    int32_t ox = 10, oy = 10;
    bool on_right = x == R - 2, on_top = y == T + 1, on_left = x == L + 1;
    if (!(on_right && letter_offset(right_border_letters, code, &ox, &oy)) &&
        !(on_top && letter_offset(top_border_letters, code, &ox, &oy)) &&
        !(on_left && letter_offset(left_border_letters, code, &ox, &oy)) &&
        !(!on_right && !on_top && !on_left && letter_offset(inner_letters, code, &ox, &oy))) {
        ox = oy = 10;
    }
    const uint8_t* glyph = letter == 'x' || letter == 'r' ? letter_x : letter == 'y' ? letter_y : nullptr;
    if (glyph == nullptr) return 255;
    ox -= 2;
    oy += letter == 'x' ? 3 : 1;
    draw_point_marker(static_cast<double>(x) + ox, static_cast<double>(y) + oy, colour, glyph);
    return 255;
}

// ------------------------------------------------------------------ spans

void draw_vertical_span(int16_t system, int32_t x, int32_t y1, int32_t y2, uint8_t colour, int16_t dotted) {
    if (y1 > y2 || !raster_ready()) return;
    update_view_clip();
    Point offset{0, 0};
    get_coord_offset(system, &offset);
    int64_t sx = int64_t{x} + offset.x;
    int64_t top = std::max<int64_t>(int64_t{y1} + offset.y, screen_clip.top);
    int64_t bottom = std::min<int64_t>(int64_t{y2} + offset.y, screen_clip.bottom);
    if (sx >= screen_clip.right || sx < screen_clip.left || top >= bottom) return;

    set_plot_cursor_a(system, static_cast<int32_t>(sx - offset.x), static_cast<int32_t>(top - offset.y), colour);
    uint8_t bit = raster.bit_a;
    for (int64_t row = top; row < bottom; row++) {
        plot_hook_a();
        if (dotted) raster.bit_a = raster.bit_a != 0 ? 0 : bit;
        move_plot_cursor_a_down();
    }
    raster.bit_a = bit;
}

void draw_horizontal_span(int16_t system, int32_t x1, int32_t x2, int32_t y, uint8_t colour, int16_t dotted) {
    if (x1 > x2 || !raster_ready()) return;
    update_view_clip();
    Point offset{0, 0};
    get_coord_offset(system, &offset);
    int64_t sy = int64_t{y} + offset.y;
    int64_t left = std::max<int64_t>(int64_t{x1} + offset.x, screen_clip.left);
    int64_t right = std::min<int64_t>(int64_t{x2} + offset.x, screen_clip.right);
    if (sy >= screen_clip.bottom || sy < screen_clip.top || left >= right) return;

    auto first = static_cast<int32_t>(left), last = static_cast<int32_t>(right - 1);
    set_plot_cursor_a(system, first - offset.x, static_cast<int32_t>(sy - offset.y), colour);
    uint8_t dots = !dotted ? 0xFF : (first & 1) == 0 ? 0x55 : 0xAA;
    int32_t first_cell = first >> 3, last_cell = last >> 3;
    for (int32_t cell = first_cell; cell <= last_cell; cell++) {
        uint8_t mask = 0xFF;
        if (cell == first_cell) mask &= left_edge_mask(first);
        if (cell == last_cell) mask &= right_edge_mask(last);
        raster.bit_a = static_cast<uint8_t>(mask & dots);
        plot_hook_a();
        raster.cell_a++;
        raster.mask_a++;
    }
    raster.bit_a = 0x80;
}

// ----------------------------------------------------------------- frames

void draw_frame_box(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t colour, int16_t dotted) {
    draw_horizontal_span(COORD_LOCAL, left, right, top, colour, dotted);
    draw_horizontal_span(COORD_LOCAL, left, right, bottom, colour, dotted);
    draw_vertical_span(COORD_LOCAL, left, top, bottom, colour, dotted);
    draw_vertical_span(COORD_LOCAL, right, top, bottom, colour, dotted);
}

void draw_world_rect(double x1, double y1, double x2, double y2, uint8_t colour, uint8_t pen,
                     const int16_t* dash) {
    DashInForce held = remember_dash_pattern();
    draw_world_line(x1, y1, x2, y1, colour, pen, dash, LINE_KIND_SEGMENT);
    restore_dash_pattern(held);
    draw_world_line(x1, y2, x2, y2, colour, pen, dash, LINE_KIND_SEGMENT);
    restore_dash_pattern(held);
    draw_world_line(x1, y1, x1, y2, colour, pen, dash, LINE_KIND_SEGMENT);
    restore_dash_pattern(held);
    draw_world_line(x2, y1, x2, y2, colour, pen, dash, LINE_KIND_SEGMENT);
}
