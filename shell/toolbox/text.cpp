// Text drawn with the current bitmap font through plot cursor A, so that the
// clip region, dashes, the drawing target, the save-under and the print hooks
// apply to it as to every other drawing.
#include <algorithm>

#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/toolbox_internal.h"

namespace {

// Where and how the glyphs of one string are drawn (screen coordinates).
struct TextRun {
    int16_t system;
    Point offset;       // of the coordinate system
    int32_t top;        // first screen row drawn
    int32_t rows;       // screen rows drawn
    int32_t skipped;    // strip rows above the clip rectangle, not drawn
    int32_t scale;
    bool clipping;
    Rect clip;
    bool ranged;        // only columns range_from .. range_to - 1 are drawn
    int32_t range_from, range_to;
};

// Eight strip pixels from column c on (bit 7 = column c); columns outside
// the row read as clear.
uint8_t strip_bits(const uint8_t* row, int32_t row_bytes, int32_t c) {
    int32_t byte = c >> 3;
    uint32_t high = byte >= 0 && byte < row_bytes ? row[byte] : 0;
    uint32_t low = byte + 1 >= 0 && byte + 1 < row_bytes ? row[byte + 1] : 0;
    return static_cast<uint8_t>(((high << 8 | low) << (c & 7)) >> 8);
}

// The screen byte whose bit 7 is pixel `at` of a glyph `width` screen pixels
// wide (at may be negative) that covers strip columns from `from` on.
uint8_t glyph_byte(const uint8_t* row, int32_t row_bytes, int32_t from, int32_t width, int32_t scale, int32_t at) {
    uint8_t inside = 0xFF;
    if (at < 0) inside &= left_edge_mask(-at);
    if (width - 1 - at < 7) inside &= right_edge_mask(width - 1 - at);
    if (scale == 1) return strip_bits(row, row_bytes, from + at) & inside;
    uint8_t bits = 0;
    for (int32_t j = 0; j < 8; j++) {
        if (!(inside & (0x80 >> j))) continue;
        int32_t c = from + (at + j) / scale;
        if (row[c >> 3] & (0x80 >> (c & 7))) bits |= static_cast<uint8_t>(0x80 >> j);
    }
    return bits;
}

// The pixels of the screen byte starting at column `column` that lie in the range.
uint8_t range_bits(const TextRun& run, int32_t column) {
    if (!run.ranged) return 0xFF;
    if (run.range_to <= column || run.range_from >= column + 8) return 0;
    uint8_t bits = 0xFF;
    if (run.range_from > column) bits &= left_edge_mask(run.range_from - column);
    if (run.range_to < column + 8) bits &= right_edge_mask(run.range_to - 1 - column);
    return bits;
}

// Glyph `index` of the current font with its left edge at screen column `left`.
void draw_glyph(const TextRun& run, int32_t index, int32_t left) {
    const TextState& t = text_state;
    const uint16_t* w = t.record;
    int32_t from = w[t.locations + index];
    int32_t width = (w[t.locations + index + 1] - from) * run.scale;
    if (width <= 0 || run.rows <= 0) return;
    if (run.clipping && (left + width <= run.clip.left || left >= run.clip.right)) return;

    set_plot_cursor_a(run.system, left - run.offset.x, run.top - run.offset.y, t.colour);
    const auto* strip = reinterpret_cast<const uint8_t*>(w + t.strip);
    int32_t shift = left & 7;  // the left edge's pixel within its screen byte
    int32_t bytes = (shift + width + 7) >> 3;
    for (int32_t r = 0; r < run.rows; r++) {
        const uint8_t* row = strip + (run.skipped + r / run.scale) * t.row_bytes;
        int32_t cell = raster.cell_a, mask = raster.mask_a;
        for (int32_t b = 0; b < bytes; b++) {
            int32_t at = 8 * b - shift;
            uint8_t bits = glyph_byte(row, t.row_bytes, from, width, run.scale, at) & range_bits(run, left + at);
            if (bits) {
                raster.bit_a = bits;
                plot_hook_a();
            }
            raster.cell_a++;
            raster.mask_a++;
        }
        raster.cell_a = cell;
        raster.mask_a = mask;
        move_plot_cursor_a_down();
    }
}

int32_t draw_string(int16_t system, int32_t x, int32_t y, const unsigned char* text) {
    const uint16_t* w = text_state.record;
    if (!w || !text || w[FONT_TYPE] != DRAWABLE_FONT_TYPE) return 0;
    TextRun run{};
    run.system = system;
    get_coord_offset(system, &run.offset);
    run.scale = text_state.scale = font_scale(text_state.font);
    int32_t start = x + run.offset.x;
    run.top = y + run.offset.y - run.scale * static_cast<int16_t>(w[FONT_ASCENT]);
    run.rows = run.scale * w[FONT_HEIGHT];

    clip_active = clipping_enabled && system != COORD_SCREEN ? 255 : 0;
    run.clipping = clip_active != 0;
    if (run.clipping) {
        run.clip = clip_rect_screen();
        if (run.clip.top > run.top) {
            int32_t k = (run.clip.top - run.top) / run.scale * run.scale;
            run.rows -= k;
            run.top += k;
            run.skipped = k / run.scale;
        }
        if (run.top >= run.clip.bottom) return 0;
        run.rows = std::min(run.rows, run.clip.bottom - run.top);
    }
    if (text_state.range_on) {
        // The range mask spans RANGE_MASK_COLUMNS columns from 80 left of the
        // start; columns beyond it are out of range.
        auto clamp = [](int32_t v) {
            return std::clamp(v, -RANGE_MASK_LEFT_ROOM, RANGE_MASK_COLUMNS - RANGE_MASK_LEFT_ROOM);
        };
        run.ranged = true;
        run.range_from = start + clamp(text_state.range_start);
        run.range_to = start + clamp(text_state.range_end);
    }

    int32_t first = w[FONT_FIRST_CHAR];
    int32_t pen = start;
    for (const unsigned char* p = text; *p; p++) {
        uint16_t ow;
        if (*p == '\r' || *p == '\t' || !find_offset_width(*p, &ow)) continue;
        if (ow == NO_GLYPH) {
            pen += 255 * run.scale;
            continue;
        }
        draw_glyph(run, *p - first, pen + run.scale * static_cast<int8_t>(ow >> 8));
        pen += run.scale * (ow & 0xFF);
    }
    if (raster.target == 1) vga_reset_registers();
    return pen - start;
}

}  // namespace

int16_t draw_text(int16_t system, int32_t x, int32_t y, const char* text) {
    hide_mouse_cursor();
    int32_t advance = draw_string(system, x, y, reinterpret_cast<const unsigned char*>(text));
    show_mouse_cursor();
    return static_cast<int16_t>(advance);
}
