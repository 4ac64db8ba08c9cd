// The raster engine: every pixel the program draws reaches video memory (or
// the off-screen copy, or the save-under record) through two plot cursors
// that callers place once and step a pixel at a time. Each plot applies the
// screen bounds, the dash pattern, the clip mask of the current row and the
// pen; the rectangles, icons, pictures and the save-under work on whole
// cells (8 pixels in all four planes).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "shell/toolbox/ports.h"

// Four plane bytes of one cell: plane 0 in bits 24-31 ... plane 3 in bits 0-7.
using CellValue = uint32_t;

inline constexpr int SCREEN_CELLS = 38400;
inline constexpr int32_t NO_CELL = -1;  // a previous-frame slot taken over by the current frame

struct RasterState {
    int32_t frame_sign;      // +1 or -1: parity of the current save-under frame
    uint8_t pen_width;       // half-width of the thick pens, in pixels
    int16_t bytes_per_line;  // 80 on the screen; a print band's width while printing
    int16_t target;          // 1: plots go to the screen; otherwise to the off-screen copy
    uint8_t bit_a;           // cursor A's pixel bits within its byte
    uint8_t colour;          // device colour (0-15) of the next plot
    uint8_t temporary;       // 255: temporary drawing with save-under
    int32_t cell_a;          // cursor A's cell; rows above 0 are negative
    int32_t mask_a;          // index into the scan-line mask buffer of cursor A's column
    int32_t prev_count, cur_count;  // save-under slots used by the previous and current frames
    uint8_t dash_on;
    int32_t dash_count_a;    // dash position of cursor A, counting up
    uint8_t dash_len;        // drawn part of the period, pixels
    uint8_t dash_period;     // 1..255
    uint8_t dash_phase;      // start position in the period of the next pattern
    int32_t dash_count_b;    // dash position of cursor B, counting down
    uint8_t bit_b;
    int32_t mask_b;
    int32_t cell_b;
    uint8_t* parity_map;     // one bit per pixel, 80 bytes a row; zero between fills
    int32_t cell_count;      // 38,400
    uint8_t last_bit;        // 0x01
    uint8_t first_bit;       // 0x80
    const CellValue* cell_ptr;  // what vga_write_cell writes
    uint8_t fill_active;     // a span, rectangle or polygon fill is running
    uint8_t span_colour;     // logical colour of set_plot_cursors_span
};

extern RasterState raster;

extern int16_t output_scale;     // device pixels per screen pixel
extern uint8_t printing;         // a print job is running
extern uint8_t fill_mode;        // pens do nothing; moving both cursors down fills the span
extern uint8_t clipping_enabled; // 255: plots honour the current port's clip region
extern uint8_t clip_active;      // for the current walk: clipping_enabled and not screen coordinates
// Set by callers around frames that must restore everything they took; the
// flush restores every cell the frame did not draw again anyway, so it has
// no effect of its own.
extern uint8_t full_restore;

using PlotHook = void (*)();
extern PlotHook plot_hook_a;
extern PlotHook plot_hook_b;

// Pen entries: cursor group (0 A, 1 B, 2 both) x 3 + form (0 thin,
// 1 horizontal brush, 2 vertical brush).
extern const std::array<PlotHook, 9> pen_table;

// The scan-line mask: 3 lines of bytes_per_line bytes; the middle one holds a
// bit per pixel of the current row (1 visible); the pads stay zero.
struct ScanlineMask {
    uint8_t* bytes;
    int32_t size;        // 3 x bytes_per_line
    int32_t line_start;  // index of the mask line
};
extern ScanlineMask scanline_mask;

// Buffers of the save-under and the off-screen copy (allocated by raster_init).
struct RasterBuffers {
    int32_t* owner;            // per cell: 0, or -sign x slot of the frame that recorded it
    int32_t* lists[2];         // cell of each slot, 1-based; NO_CELL when taken over
    int32_t current_list;      // which of the two is the current frame's
    CellValue* saved;          // per cell of the current frame: the cell as drawn
    CellValue* screen_copy;    // per cell: the picture without temporary drawing
};
extern RasterBuffers raster_buffers;

// ---------------------------------------------------------------- plotting

void set_vga_colour(uint8_t device_colour);
void vga_reset_registers();
CellValue read_vga_cell(int32_t cell);

void set_plot_cursor_a(int16_t system, int32_t x, int32_t y, uint8_t logical_colour);
void set_plot_cursors_span(int16_t system, double x, double y, int32_t dx, int32_t dy, int16_t end_mode);
// The screen's plot hooks: whoever installs others puts these back.
void plot_cursor_a();
void plot_cursor_b();

// The brushes of cursor A; every pen is an entry of pen_table.
void pen_plot_hbrush_a();
void pen_plot_vbrush_a();

void move_plot_cursor_a_right();
void move_plot_cursor_a_left();
void move_plot_cursor_a_down();
void move_plot_cursor_a_up();
void move_plot_cursor_b_right();
void move_plot_cursor_b_left();
void move_plot_cursors_apart();
void move_plot_cursors_together();
void move_plot_cursors_down();
void span_fill_ab();

// pattern: low byte the drawn length, high byte the period.
void set_dash_pattern(uint16_t pattern);

// Each device colour as a cell of eight pixels in it: plane k's byte is
// 0xFF where bit k of the colour is set.
inline constexpr std::array<CellValue, 16> colour_cells = [] {
    std::array<CellValue, 16> cells{};
    for (int colour = 0; colour < 16; colour++)
        for (int plane = 0; plane < 4; plane++)
            if (colour >> plane & 1) cells[colour] |= CellValue{0xFF} << (24 - 8 * plane);
    return cells;
}();

// A cell with the pixels of `visible` set to the device colour (bits 0-3).
inline CellValue merge_into_cell(CellValue value, uint8_t visible, uint8_t colour) {
    const CellValue bits = CellValue{visible} * 0x01010101u;
    return (value & ~bits) | (colour_cells[colour & 0x0F] & bits);
}

// Gives a cell its slot in the current frame, at the frame's first pixel in
// it; the cell's saved value starts as its background.
void take_temporary_slot(int32_t cell);

// Merges a plotted byte, spread over the four planes as `bits`, in the
// colour cell `colour_cell`, into the current frame's record of a screen
// cell; `owner`, `saved` and `sign` are the save-under's buffers and
// frame_sign. The saved value is found by the cell, so its load does not
// wait for the owner's.
inline void merge_temporary_cell(const int32_t* owner, CellValue* saved, int32_t sign, int32_t cell, CellValue bits,
                                 CellValue colour_cell) {
    if (owner[cell] * sign >= 0) take_temporary_slot(cell);  // not yet the current frame's
    saved[cell] = (saved[cell] & ~bits) | (colour_cell & bits);
}

// Merges a plotted byte into the current frame's save-under record.
inline void record_temporary_pixel(int32_t cell, uint8_t visible, uint8_t colour) {
    if (cell < 0 || cell >= SCREEN_CELLS) return;
    merge_temporary_cell(raster_buffers.owner, raster_buffers.saved, raster.frame_sign, cell,
                         CellValue{visible} * 0x01010101u, colour_cells[colour & 0x0F]);
}

// ------------------------------------------------------- inline walking

// Writes the pixels of `visible` in `colour` to the screen (target 1) or the
// off-screen copy.
void write_pixels(int32_t cell, uint8_t visible, uint8_t colour);
// Pixels of one cell in one device colour.
struct PixelCell {
    int32_t cell;
    uint8_t visible, colour;
};
// Writes the cells' pixels to the screen in their order, setting the
// registers that all of them share once for the list.
void write_screen_pixel_list(const PixelCell* cells, int32_t count);

// The bodies of the plot hooks and of cursor A's steppers, for loops that
// step and plot pixel after pixel (the line drawer calls them when its plot
// is plot_cursor_a itself): the same state changes, without a call each.
namespace inline_walk {

// The common tail of the plots, once the dash has been applied.
inline void plot_pixels(int32_t cell, uint8_t visible, uint8_t colour) {
    if (raster.temporary) {
        record_temporary_pixel(cell, visible, colour);
    } else if (raster.target == 1) {
        write_pixels(cell, visible, colour);
    } else {
        CellValue& copy = raster_buffers.screen_copy[cell];
        copy = merge_into_cell(copy, visible, colour);
    }
}

// For an undashed plot: `count` whole cells from `cell` on, whose row mask
// bytes start at index `mask`, each in the row's visible pixels. Into the
// off-screen copy this is one merge a cell without a branch.
inline void plot_whole_cells(int32_t cell, int32_t mask, int32_t count, uint8_t colour) {
    int32_t first = 0, end = count;
    if (cell < 0) first = -cell;
    if (mask < 0 && -mask > first) first = -mask;
    if (raster.cell_count - cell < end) end = raster.cell_count - cell;
    if (scanline_mask.size - mask < end) end = scanline_mask.size - mask;
    const uint8_t* visible = scanline_mask.bytes + mask;
    if (!raster.temporary && raster.target != 1) {
        CellValue* copy = raster_buffers.screen_copy + cell;
        const CellValue colour_cell = colour_cells[colour & 0x0F];
        for (int32_t i = first; i < end; i++) {
            const CellValue bits = CellValue{visible[i]} * 0x01010101u;
            copy[i] = (copy[i] & ~bits) | (colour_cell & bits);
        }
        return;
    }
    for (int32_t i = first; i < end; i++)
        if (visible[i]) plot_pixels(cell + i, visible[i], colour);
}

// What plot_cursor_a plots, for a caller that gathers pixels before it
// plots them: the dash step taken, cursor A's cell into *cell with its
// visible pixel and colour; false when nothing of it is to be plotted.
inline bool take_cursor_a_pixel(int32_t* cell, uint8_t* visible, uint8_t* colour) {
    RasterState& r = raster;
    if (r.cell_a < 0 || r.cell_a >= r.cell_count || r.mask_a < 0 || r.mask_a >= scanline_mask.size) return false;
    *visible = static_cast<uint8_t>(scanline_mask.bytes[r.mask_a] & r.bit_a);
    *colour = r.colour;
    if (r.dash_on) {
        if (r.dash_count_a >= r.dash_len) *colour = 15;
        r.dash_count_a = (r.dash_count_a + 1) % r.dash_period;
    }
    *cell = r.cell_a;
    return *visible != 0;
}

inline void plot_cursor_a() {
    int32_t cell;
    uint8_t visible, colour;
    if (take_cursor_a_pixel(&cell, &visible, &colour)) plot_pixels(cell, visible, colour);
}

inline void plot_cursor_b() {
    RasterState& r = raster;
    if (r.cell_b < 0 || r.cell_b >= r.cell_count || r.mask_b < 0 || r.mask_b >= scanline_mask.size) return;
    const auto visible = static_cast<uint8_t>(scanline_mask.bytes[r.mask_b] & r.bit_b);
    uint8_t colour = r.colour;
    if (r.dash_on) {
        if (r.dash_count_b >= r.dash_len) colour = 15;
        if (--r.dash_count_b == -1) r.dash_count_b += r.dash_period;
    }
    if (visible) plot_pixels(r.cell_b, visible, colour);
}

inline void move_plot_cursor_a_right() {
    if (raster.bit_a == raster.last_bit) {
        raster.cell_a++;
        raster.mask_a++;
        raster.bit_a = raster.first_bit;
    } else {
        raster.bit_a >>= 1;
    }
}

inline void move_plot_cursor_a_left() {
    if (raster.bit_a == raster.first_bit) {
        raster.cell_a--;
        raster.mask_a--;
        raster.bit_a = raster.last_bit;
    } else {
        raster.bit_a = static_cast<uint8_t>(raster.bit_a << 1);
    }
}

inline void move_plot_cursor_b_right() {
    if (raster.bit_b == raster.last_bit) {
        raster.cell_b++;
        raster.mask_b++;
        raster.bit_b = raster.first_bit;
    } else {
        raster.bit_b >>= 1;
    }
}

inline void move_plot_cursor_b_left() {
    if (raster.bit_b == raster.first_bit) {
        raster.cell_b--;
        raster.mask_b--;
        raster.bit_b = raster.last_bit;
    } else {
        raster.bit_b = static_cast<uint8_t>(raster.bit_b << 1);
    }
}

// The row counter the cursors share with the clip scanner moves with them.
inline void move_rows_down() {
    clip_scanner.scan_row++;
    if (clip_active && clip_scanner.scan_row >= clip_scanner.next_y) clip_row_down();
}

inline void move_rows_up() {
    clip_scanner.scan_row--;
    if (clip_active && clip_scanner.scan_row < clip_scanner.applied_y) clip_row_up();
}

inline void move_plot_cursor_a_down() {
    raster.cell_a += raster.bytes_per_line;
    move_rows_down();
}

inline void move_plot_cursor_a_up() {
    raster.cell_a -= raster.bytes_per_line;
    move_rows_up();
}

// In fill mode the row left is filled between the cursors first.
inline void move_plot_cursors_down() {
    if (fill_mode) span_fill_ab();
    raster.cell_a += raster.bytes_per_line;
    raster.cell_b += raster.bytes_per_line;
    move_rows_down();
}

// Cursor A held in locals for a loop that plots with plot_cursor_a itself,
// with the row counter it shares with the clip scanner. The pixels plotted
// in one cell gather into one plot per colour (the pen's and the dash
// gaps'), made when the cursor leaves the cell, so before the row's clip
// mask changes; finish() makes the last and puts the cursor and the row
// back. What reaches the cells is what plotting pixel after pixel gives:
// the pixels gathered in a cell are distinct, so the order of the merges
// does not matter. Nothing the loop calls moves the buffers or the frame.
class CursorA {
public:
    CursorA()
        : cell_(raster.cell_a), mask_(raster.mask_a), dash_(raster.dash_count_a), row_(clip_scanner.scan_row),
          bit_(raster.bit_a), colour_(raster.colour), dash_on_(raster.dash_on), dash_len_(raster.dash_len),
          dash_period_(raster.dash_period), first_bit_(raster.first_bit), last_bit_(raster.last_bit),
          clip_(clip_active != 0), temporary_(raster.temporary != 0), bytes_per_line_(raster.bytes_per_line),
          cell_count_(raster.cell_count), mask_size_(scanline_mask.size), frame_sign_(raster.frame_sign),
          mask_bytes_(scanline_mask.bytes), owner_(raster_buffers.owner), saved_(raster_buffers.saved) {
        load_clip_rows();
        update_inside();
    }

    int32_t cell() const { return cell_; }
    int32_t mask() const { return mask_; }
    uint8_t bit() const { return bit_; }

    void plot() {
        if (!inside_) return;
        if (!dash_on_) {
            drawn_ |= bit_;
            return;
        }
        if (dash_ >= dash_len_) gaps_ |= bit_;
        else drawn_ |= bit_;
        const int32_t next = dash_ + 1;  // (dash + 1) mod period, the division only for counts out of range
        dash_ = next == dash_period_ ? 0 : next > 0 && next < dash_period_ ? next : next % dash_period_;
    }

    void right() {
        if (bit_ != last_bit_) {
            bit_ >>= 1;
            return;
        }
        plot_gathered();
        cell_++;
        mask_++;
        bit_ = first_bit_;
        update_inside();
    }

    void left() {
        if (bit_ != first_bit_) {
            bit_ = static_cast<uint8_t>(bit_ << 1);
            return;
        }
        plot_gathered();
        cell_--;
        mask_--;
        bit_ = last_bit_;
        update_inside();
    }

    void down() {
        plot_gathered();
        cell_ += bytes_per_line_;
        update_inside();
        if (++row_ >= next_y_ && clip_) cross_clip_row(clip_row_down);
    }

    void up() {
        plot_gathered();
        cell_ -= bytes_per_line_;
        update_inside();
        if (--row_ < applied_y_ && clip_) cross_clip_row(clip_row_up);
    }

    // Whether the undashed walks below apply: a solid pen, bits from 0x80
    // down to 0x01.
    bool solid() const { return !dash_on_ && first_bit_ == 0x80 && last_bit_ == 0x01; }

    // For a solid pen: `count` rows down, each down() then, where the
    // decision `e` is positive, a step of the column by `step` (adding
    // `diagonal` to e, otherwise `straight`), then plot(). Every pixel has
    // its own row, so it is plotted at once, after its row's clip mask.
    void walk_down(int32_t count, int64_t e, int64_t straight, int64_t diagonal, int32_t step) {
        plot_gathered();
        const int32_t column = bit_index(), far = column + step * count;  // the columns the walk may reach
        const int32_t low = std::min(column, far) >> 3, high = std::max(column, far) >> 3;
        const bool checked = !in_target(int64_t{cell_} + bytes_per_line_ + low,
                                        int64_t{cell_} + int64_t{count} * bytes_per_line_ + high, mask_ + low,
                                        int64_t{mask_} + high);
        with_sink(checked, [&]<Sink S, bool CHECKED>() { walk_down_into<S, CHECKED>(count, e, straight, diagonal, step); });
    }

    // For a solid pen, the x-major walk of a line: `count` times, a step of
    // the row by `step` where the decision `e` is positive (adding
    // `diagonal`, otherwise `straight` > 0), right() and plot(). Each row's
    // pixels are plotted as edge-masked cells when the walk leaves the row,
    // so after the row's clip mask; a row's straight steps are counted with
    // one division.
    void walk_right(int32_t count, int64_t e, int64_t straight, int64_t diagonal, int32_t step) {
        plot_gathered();
        const int32_t column = bit_index(), low = column >> 3, high = (column + count) >> 3;
        const int64_t rows = int64_t{step} * bytes_per_line_ * count;  // the row cells the walk may reach
        const bool checked = !in_target(cell_ + std::min<int64_t>(rows, 0) + low, cell_ + std::max<int64_t>(rows, 0) + high,
                                        mask_ + low, int64_t{mask_} + high);
        with_sink(checked,
                  [&]<Sink S, bool CHECKED>() { walk_right_into<S, CHECKED>(count, e, straight, diagonal, step); });
    }

    void finish() {
        plot_gathered();
        raster.cell_a = cell_;
        raster.mask_a = mask_;
        raster.bit_a = bit_;
        raster.dash_count_a = dash_;
        clip_scanner.scan_row = row_;
    }

private:
    // Where the walks put a plotted byte, chosen once a walk: the
    // save-under record, the off-screen copy, or the plot of the screen.
    enum class Sink { record, copy, screen };

    // Whether the cells low..high and the mask bytes mask_low..mask_high
    // all lie in range, so that a walk among them need not check each (in
    // the save-under, cells within the screen).
    bool in_target(int64_t low, int64_t high, int64_t mask_low, int64_t mask_high) const {
        return low >= 0 && high < cell_count_ && (!temporary_ || high < SCREEN_CELLS) && mask_low >= 0 &&
               mask_high < mask_size_;
    }

    // Runs walk.operator()<S, CHECKED>() for this walk's sink.
    template <typename Walk>
    void with_sink(bool checked, Walk walk) const {
        const Sink sink = temporary_ ? Sink::record : raster.target != 1 ? Sink::copy : Sink::screen;
        switch (sink) {
        case Sink::record:
            checked ? walk.template operator()<Sink::record, true>() : walk.template operator()<Sink::record, false>();
            break;
        case Sink::copy:
            checked ? walk.template operator()<Sink::copy, true>() : walk.template operator()<Sink::copy, false>();
            break;
        case Sink::screen:
            checked ? walk.template operator()<Sink::screen, true>() : walk.template operator()<Sink::screen, false>();
            break;
        }
    }

    // The buffers a walk writes, in locals, so that its stores do not make
    // them reload.
    struct Buffers {
        const uint8_t* mask_bytes;
        const int32_t* owner;
        CellValue* saved;
        CellValue* copy;
        int32_t sign, cells, masks;
        uint8_t colour;
        CellValue colour_cell;
    };
    Buffers buffers() const {
        return {mask_bytes_, owner_,     saved_,  raster_buffers.screen_copy, frame_sign_, cell_count_, mask_size_,
                colour_,     colour_cells[colour_ & 0x0F]};
    }

    // The pixels `bits` at row cell `row_cell` and mask index `row_mask`
    // plus `byte`, where the row's clip mask shows them.
    template <Sink S, bool CHECKED>
    static void put_byte(const Buffers& b, int32_t row_cell, int32_t row_mask, int32_t byte, uint8_t bits) {
        const int32_t cell = row_cell + byte, mask = row_mask + byte;
        if (CHECKED && (static_cast<uint32_t>(cell) >= static_cast<uint32_t>(b.cells) ||
                        static_cast<uint32_t>(mask) >= static_cast<uint32_t>(b.masks)))
            return;
        const auto visible = static_cast<uint8_t>(b.mask_bytes[mask] & bits);
        if (visible == 0) return;
        const CellValue spread = CellValue{visible} * 0x01010101u;
        if constexpr (S == Sink::record) {
            if (CHECKED && cell >= SCREEN_CELLS) return;
            merge_temporary_cell(b.owner, b.saved, b.sign, cell, spread, b.colour_cell);
        } else if constexpr (S == Sink::copy) {
            b.copy[cell] = (b.copy[cell] & ~spread) | (b.colour_cell & spread);
        } else {
            plot_pixels(cell, visible, b.colour);
        }
    }

    template <Sink S, bool CHECKED>
    void walk_down_into(int32_t count, int64_t e, int64_t straight, int64_t diagonal, int32_t step) {
        int32_t column = bit_index(), row_cell = cell_, row = row_, next_y = next_y_;
        const int32_t row_mask = mask_, bytes_per_line = bytes_per_line_;
        const Buffers b = buffers();
        for (int32_t i = 0; i < count; i++) {
            const bool across = e > 0;
            e += across ? diagonal : straight;
            column += across ? step : 0;
            row_cell += bytes_per_line;
            if (++row >= next_y && clip_) {
                row_ = row;
                cross_clip_row(clip_row_down);
                next_y = next_y_;
            }
            // The floor, also left of the start.
            put_byte<S, CHECKED>(b, row_cell, row_mask, column >> 3, static_cast<uint8_t>(0x80 >> (column & 7)));
        }
        row_ = row;
        const int32_t byte = column >> 3;
        cell_ = row_cell + byte;
        mask_ = row_mask + byte;
        bit_ = static_cast<uint8_t>(0x80 >> (column & 7));
        update_inside();
    }

    template <Sink S, bool CHECKED>
    void walk_right_into(int32_t count, int64_t e, int64_t straight, int64_t diagonal, int32_t step) {
        int32_t column = bit_index(), row_cell = cell_, row = row_, next_y = next_y_, applied_y = applied_y_;
        const int32_t row_mask = mask_, row_step = step * bytes_per_line_;
        const Buffers b = buffers();
        auto plot_row = [&](int32_t from, int32_t to) {  // columns from..to of the row, if any
            if (from > to) return;
            const int32_t first = from >> 3, last = to >> 3;
            const auto head = static_cast<uint8_t>(0xFF >> (from & 7)), tail = static_cast<uint8_t>(0xFF << (7 - (to & 7)));
            if (first == last) {
                put_byte<S, CHECKED>(b, row_cell, row_mask, first, static_cast<uint8_t>(head & tail));
                return;
            }
            put_byte<S, CHECKED>(b, row_cell, row_mask, first, head);
            for (int32_t byte = first + 1; byte < last; byte++) put_byte<S, CHECKED>(b, row_cell, row_mask, byte, 0xFF);
            put_byte<S, CHECKED>(b, row_cell, row_mask, last, tail);
        };
        int32_t start = column + 1;  // the first column of the current row not plotted yet
        while (count > 0) {
            if (e > 0) {
                e += diagonal;
                plot_row(start, column);
                row_cell += row_step;
                row += step;
                if (clip_ && (step > 0 ? row >= next_y : row < applied_y)) {
                    row_ = row;
                    cross_clip_row(step > 0 ? clip_row_down : clip_row_up);
                    next_y = next_y_;
                    applied_y = applied_y_;
                }
                start = ++column;
                count--;
                continue;
            }
            // The straight steps before the decision turns positive; short
            // runs without a division.
            const auto distance = static_cast<uint64_t>(-e), length = static_cast<uint64_t>(straight);
            const uint64_t steps = distance < length            ? 0
                                   : distance < 2 * length      ? 1
                                   : (distance | length) >> 32 == 0 ? static_cast<uint32_t>(distance) / static_cast<uint32_t>(length)
                                                                    : distance / length;
            const int32_t run = steps < static_cast<uint64_t>(count) ? static_cast<int32_t>(steps) + 1 : count;
            e += run * straight;
            column += run;
            count -= run;
        }
        plot_row(start, column);
        row_ = row;
        cell_ = row_cell + (column >> 3);
        mask_ = row_mask + (column >> 3);
        bit_ = static_cast<uint8_t>(0x80 >> (column & 7));
        update_inside();
    }

    // Neither limit is negative, so one unsigned comparison checks each range.
    void update_inside() {
        inside_ = static_cast<uint32_t>(cell_) < static_cast<uint32_t>(cell_count_) &&
                  static_cast<uint32_t>(mask_) < static_cast<uint32_t>(mask_size_);
    }

    void load_clip_rows() {
        next_y_ = clip_scanner.next_y;
        applied_y_ = clip_scanner.applied_y;
    }

    // The scanner changes the row's mask at its rows.
    void cross_clip_row(void (*cross)()) {
        clip_scanner.scan_row = row_;
        cross();
        load_clip_rows();
    }

    int32_t bit_index() const { return __builtin_clz(uint32_t{bit_}) - 24; }

    void plot_gathered() {
        if ((drawn_ | gaps_) == 0) return;
        const uint8_t visible = mask_bytes_[mask_];
        if (drawn_ & visible) plot_cell(static_cast<uint8_t>(drawn_ & visible), colour_);
        if (gaps_ & visible) plot_cell(static_cast<uint8_t>(gaps_ & visible), 15);
        drawn_ = gaps_ = 0;
    }

    // plot_pixels, with the save-under's buffers at hand.
    void plot_cell(uint8_t visible, uint8_t colour) { plot_cell_at(cell_, visible, colour); }

    void plot_cell_at(int32_t cell, uint8_t visible, uint8_t colour) {
        if (!temporary_) {
            plot_pixels(cell, visible, colour);
            return;
        }
        if (cell < 0 || cell >= SCREEN_CELLS) return;
        merge_temporary_cell(owner_, saved_, frame_sign_, cell, CellValue{visible} * 0x01010101u,
                             colour_cells[colour & 0x0F]);
    }

    int32_t cell_, mask_, dash_, row_;
    int32_t next_y_ = 0, applied_y_ = 0;  // the clip scanner's rows around row_
    uint8_t bit_, colour_, dash_on_, dash_len_, dash_period_, first_bit_, last_bit_;
    bool clip_, temporary_;
    int16_t bytes_per_line_;
    int32_t cell_count_, mask_size_, frame_sign_;
    const uint8_t* mask_bytes_;
    const int32_t* owner_;
    CellValue* saved_;
    bool inside_ = false;
    uint8_t drawn_ = 0, gaps_ = 0;  // pixels of the cell gathered in the pen's colour and in the gaps'
};

}  // namespace inline_walk

// ------------------------------------------- save-under, rectangles, blits

// A screen rectangle saved in horizontal bands; the caller owns the chain
// and keeps at least its first node, zeroed at first.
struct ScreenSaveBlock {
    uint32_t capacity;  // bytes at bits
    uint8_t* bits;      // the band in the graphics library's block format, or null
    int16_t left, top;
    ScreenSaveBlock* next;
    uint8_t in_use;     // 255: the band belongs to the last save of the chain
};

// Rectangle kinds.
enum : int16_t {
    RECT_CLEAR = 0,
    RECT_FILL = 1,
    RECT_NONE = 2,
    RECT_INVERT = 3,
    RECT_FRAME = 4,
    RECT_HLINE = 5,
    RECT_VLINE = 6,
};

bool raster_init();
void reset_temporary_drawing();
void flush_temporary_drawing();
void save_restore_screen(int16_t how);
void save_screen_area(int16_t system, Rect rect, ScreenSaveBlock* chain);
void restore_screen_area(ScreenSaveBlock* chain);
void draw_raster_rect(int16_t kind, int16_t system, int32_t left, int32_t top, int32_t right, int32_t bottom,
                      uint8_t logical_colour);
void draw_icon16(int16_t system, int32_t x, int32_t y, const uint8_t* icon, uint8_t background_device_colour);
void planes_to_pixels(uint8_t* buffer, int32_t length);
void blit_planar_bitmap(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* data);

// The mask of the pixels from column `from` of a byte to its right end, and
// from its left end to column `to` (both columns included).
inline uint8_t left_edge_mask(int32_t from) { return static_cast<uint8_t>(0xFF >> (from & 7)); }
inline uint8_t right_edge_mask(int32_t to) { return static_cast<uint8_t>(0xFF << (7 - (to & 7))); }
