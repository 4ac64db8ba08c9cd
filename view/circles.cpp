// Circles and circular arcs of the figure view: which pieces of the curve
// lie in the view (widened by the pen, so that cut ends stay out of sight),
// a midpoint tracer that walks each piece with the two plot cursors (A on
// the right half of the circle, B on the left half), and the fill of a whole
// circle as spans between the cursors.
//
// Offsets are whole pixels from the centre rounded to a pixel: x measured
// away from the vertical through the centre (the left half is mirrored), y
// upwards. Decision values are 64-bit integers started from the real
// radius; near the 10^6-pixel threshold r^2 alone is about 10^12.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "figure/figure.h"
#include "view/primitives.h"

CirclePieces circle_pieces;
CirclePieces circle_pieces_backup;
CircleTrace circle_trace;

namespace {

constexpr double SMALL = 1e-10;       // relative coordinates below this count as 0
constexpr double MIN_ANGLE = 1e-12;   // arc pieces shorter than this are dropped
constexpr double PI = std::numbers::pi;

enum : int16_t { CURSOR_A = 0, CURSOR_B = 1, CURSOR_BOTH = 2 };
enum : int { HALF_RIGHT = 0, HALF_LEFT = 1 };

struct Offset {
    int32_t x, y;
};

struct Piece {
    Offset start, end;
};

// Rows of one half, top first, as offsets: low <= high.
struct RowRange {
    int32_t low, high;
};

// A stretch of an arc within one half: its upper and lower end on the real
// circle, mirrored frame.
struct ArcSpan {
    double top_x, top_y, bottom_x, bottom_y;
};

// Offsets are bounded by the trace limit once the circle is known to meet
// the view.
int32_t nearest_offset(double v) { return static_cast<int32_t>(std::floor(v + 0.5)); }

int32_t clamp_row(double v, int32_t top) {
    return static_cast<int32_t>(std::clamp(v, -static_cast<double>(top) - 1, static_cast<double>(top) + 1));
}

// The circle's half-width at height v; 0 beyond its top and bottom.
double half_chord(double v) {
    double q = circle_trace.r2 - v * v;
    return q > 0 ? std::sqrt(q) : 0;
}

// ----------------------------------------------------------- piece lists

int32_t list_length(const int32_t* list) {
    int32_t n = 0;
    while (n < POINT_LIST_VALUES && list[n] != POINT_LIST_END) n++;
    return n;
}

int32_t piece_count(int half) { return list_length(circle_pieces.y[half]) / 2; }

Piece piece_at(int half, int32_t i) {
    const CirclePieces& p = circle_pieces;
    return {{p.x[half][2 * i], p.y[half][2 * i]}, {p.x[half][2 * i + 1], p.y[half][2 * i + 1]}};
}

void clear_pieces() {
    for (int half = 0; half < 2; half++) circle_pieces.x[half][0] = circle_pieces.y[half][0] = POINT_LIST_END;
}

// A list holds three pieces; a fourth is dropped (the geometry of a half
// circle against a rectangle and one arc cannot make more).
void append_piece(int half, Piece piece) {
    int32_t n = list_length(circle_pieces.y[half]);
    if (n + 2 > POINT_LIST_VALUES) return;
    int32_t* xs = circle_pieces.x[half];
    int32_t* ys = circle_pieces.y[half];
    xs[n] = piece.start.x, ys[n] = piece.start.y;
    xs[n + 1] = piece.end.x, ys[n + 1] = piece.end.y;
    xs[n + 2] = ys[n + 2] = POINT_LIST_END;
}

// ------------------------------------------------ pixels of the circle

// The first pixel of row y in walking order (top to bottom): the innermost
// of a run above the centre's row, the outermost below it.
int32_t first_pixel_on_row(int32_t y) {
    if (y > 0) {
        auto x = static_cast<int32_t>(std::ceil(half_chord(y + 0.5)));
        return x < y ? x : nearest_offset(half_chord(y));
    }
    int32_t k = -y;
    int32_t x = nearest_offset(half_chord(k));
    if (x > k) return x;
    return std::max(0, static_cast<int32_t>(std::ceil(half_chord(k - 0.5))) - 1);
}

// An end that closes a whole row: on the row, nothing lies past it.
Offset row_end(int32_t y) { return {y > 0 ? circle_trace.top_row + 1 : 0, y}; }

// The pixel of the circle nearest to a point on it (mirrored frame).
Offset path_pixel(double px, double py) {
    int32_t top = circle_trace.top_row;
    if (std::fabs(py) > px) {
        int32_t x = std::clamp(nearest_offset(px), 0, top);
        int32_t y = nearest_offset(half_chord(x));
        return {x, py < 0 ? -y : y};
    }
    int32_t y = std::clamp(nearest_offset(py), -top, top);
    return {nearest_offset(half_chord(y)), y};
}

// The rows (as |y|) where the runs of a half reach into the band
// [inner, outer] of offsets: from the first row whose run comes back inside
// `outer` to the last whose run still reaches `inner`. Runs span the
// circle's width between half a row above and half a row below.
int32_t first_row_within(double outer, int32_t top) {
    int32_t low = 0, high = top + 1;
    while (low < high) {
        int32_t mid = low + (high - low) / 2;
        if (half_chord(mid + 0.5) <= outer) high = mid;
        else low = mid + 1;
    }
    return low;
}

int32_t last_row_reaching(double inner, int32_t top) {
    int32_t low = -1, high = top;
    while (low < high) {
        int32_t mid = low + (high - low + 1) / 2;
        if (half_chord(std::max(0.0, mid - 0.5)) >= inner) low = mid;
        else high = mid - 1;
    }
    return low;
}

// The visible rows of a half, |y| in [first, last], cut to the rectangle's
// rows [bottom, top_row]; at most two ranges, the upper one first.
int32_t half_rows(int32_t first, int32_t last, int32_t bottom, int32_t top_row, RowRange out[2]) {
    if (first > last) return 0;
    RowRange candidates[2];
    int32_t count = 0;
    if (first == 0) {
        candidates[count++] = {-last, last};
    } else {
        candidates[count++] = {first, last};
        candidates[count++] = {-last, -first};
    }
    int32_t kept = 0;
    for (int32_t i = 0; i < count; i++) {
        RowRange r = {std::max(candidates[i].low, bottom), std::min(candidates[i].high, top_row)};
        if (r.low <= r.high) out[kept++] = r;
    }
    return kept;
}

// The stretches of the arc (counter-clockwise from `start`, `length` <= 2 pi)
// in one half, in the mirrored frame.
int32_t arc_spans(double start, double length, int half, ArcSpan out[2]) {
    double r = std::sqrt(circle_trace.r2);
    double window = half == HALF_RIGHT ? -PI / 2 : PI / 2;
    int32_t count = 0;
    for (double shift : {0.0, 2 * PI}) {
        double a = std::max(start, window + shift), b = std::min(start + length, window + PI + shift);
        if (b - a <= MIN_ANGLE) continue;
        a -= shift, b -= shift;
        // Walking downwards: the right half goes clockwise, the left half
        // counter-clockwise.
        double top = half == HALF_RIGHT ? b : a, bottom = half == HALF_RIGHT ? a : b;
        double sign = half == HALF_RIGHT ? 1 : -1;
        out[count++] = {std::max(0.0, sign * r * std::cos(top)), r * std::sin(top),
                        std::max(0.0, sign * r * std::cos(bottom)), r * std::sin(bottom)};
    }
    return count;
}

bool walks_before(Offset a, Offset b) {
    if (a.y != b.y) return a.y > b.y;
    return a.y > 0 ? a.x < b.x : a.x > b.x;
}

// ------------------------------------------------------------ the tracer

// Regions of a half walked downwards: 1 above the centre's row where the
// curve is flatter than 45 degrees, 2 above where it is steeper, 3 below and
// steeper, 4 below and flatter.
bool in_region(int region, int32_t x, int32_t y) {
    switch (region) {
    case 1: return x < y;
    case 2: return y > 0;
    case 3: return x > -y;
    case 4: return x > 0;
    default: return false;
    }
}

// The decision value at a pixel: the circle's equation at the region's next
// midpoint, rounded to a whole number.
int64_t start_decision(int region, int32_t x, int32_t y) {
    double fx = x, fy = y, value = 0;
    switch (region) {
    case 1: value = (fx + 1) * (fx + 1) + (fy - 0.5) * (fy - 0.5); break;
    case 2: value = (fx + 0.5) * (fx + 0.5) + (fy - 1) * (fy - 1); break;
    case 3: value = (fx - 0.5) * (fx - 0.5) + (fy - 1) * (fy - 1); break;
    default: value = (fx - 1) * (fx - 1) + (fy - 0.5) * (fy - 0.5); break;
    }
    return static_cast<int64_t>(std::floor(value - circle_trace.r2 + 0.5));
}

PlotHook region_pen(int16_t cursors, int region) {
    int form = raster.pen_width == 0 ? 0 : (region == 1 || region == 4) ? 2 : 1;
    return pen_table[static_cast<size_t>(cursors * 3 + form)];
}

// Past `end` in walking order: below its row, or on its row beyond it.
bool past(Offset end, int32_t x, int32_t y) {
    if (y != end.y) return y < end.y;
    return int64_t{y} * (int64_t{end.x} - x) < 0;
}

// How a walk plots and steps its cursors: through the pen table and the
// steppers, or, for a thin pen plotting with the screen's own hooks, with
// the bodies of those inline: the same state changes in the same order.
struct HookedCursors {
    int16_t cursors;
    PlotHook pen = nullptr, outward = nullptr, inward = nullptr;
    int region = 1;

    explicit HookedCursors(int16_t which) : cursors(which) {
        outward = cursors == CURSOR_A   ? move_plot_cursor_a_right
                  : cursors == CURSOR_B ? move_plot_cursor_b_left
                                        : move_plot_cursors_apart;
        inward = cursors == CURSOR_A   ? move_plot_cursor_a_left
                 : cursors == CURSOR_B ? move_plot_cursor_b_right
                                       : move_plot_cursors_together;
    }
    void set_region(int r) {
        region = r;
        pen = region_pen(cursors, r);
    }
    void plot() const { pen(); }
    void plot_a() const { region_pen(CURSOR_A, region)(); }
    void step_out() const { outward(); }
    void step_in() const { inward(); }
    static void down() { move_plot_cursors_down(); }
    static void finish() {}
};

struct DirectCursors {
    int16_t cursors;

    explicit DirectCursors(int16_t which) : cursors(which) {}
    static bool apply() { return raster.pen_width == 0 && plot_hook_a == plot_cursor_a && plot_hook_b == plot_cursor_b; }
    void set_region(int) {}
    void plot() const {  // the thin pens: nothing in fill mode
        if (fill_mode) return;
        if (cursors != CURSOR_B) inline_walk::plot_cursor_a();
        if (cursors != CURSOR_A) inline_walk::plot_cursor_b();
    }
    static void plot_a() {
        if (!fill_mode) inline_walk::plot_cursor_a();
    }
    void step_out() const {
        if (cursors != CURSOR_B) inline_walk::move_plot_cursor_a_right();
        if (cursors != CURSOR_A) inline_walk::move_plot_cursor_b_left();
    }
    void step_in() const {
        if (cursors != CURSOR_B) inline_walk::move_plot_cursor_a_left();
        if (cursors != CURSOR_A) inline_walk::move_plot_cursor_b_right();
    }
    static void down() { inline_walk::move_plot_cursors_down(); }
    static void finish() {}
};

// For a solid thin outline plotting with the screen's own hooks: the two
// cursors and the row held in locals, put back by finish(), and each pixel
// merged where the walk's plots go, without the plot's checks of the state.
struct LocalCursors {
    int16_t cursors;
    int32_t cell_a = raster.cell_a, mask_a = raster.mask_a, cell_b = raster.cell_b, mask_b = raster.mask_b;
    uint8_t bit_a = raster.bit_a, bit_b = raster.bit_b;
    const uint8_t first_bit = raster.first_bit, last_bit = raster.last_bit;
    int32_t row = clip_scanner.scan_row, next_y = clip_scanner.next_y;
    const bool clip = clip_active != 0;
    const int32_t bytes_per_line = raster.bytes_per_line;
    const uint32_t cells = static_cast<uint32_t>(raster.cell_count), masks = static_cast<uint32_t>(scanline_mask.size);
    const uint8_t* const mask_bytes = scanline_mask.bytes;
    const bool record = raster.temporary != 0, copy = !record && raster.target != 1;
    const uint8_t colour = raster.colour;
    const CellValue colour_cell = colour_cells[raster.colour & 0x0F];
    const int32_t* const owner = raster_buffers.owner;
    CellValue* const saved = raster_buffers.saved;
    CellValue* const screen_copy = raster_buffers.screen_copy;
    const int32_t sign = raster.frame_sign;

    explicit LocalCursors(int16_t which) : cursors(which) {}
    static bool apply() { return DirectCursors::apply() && !fill_mode && !raster.dash_on; }
    void set_region(int) {}

    // plot_cursor_a's and plot_cursor_b's work for an undashed pen.
    void put(int32_t cell, int32_t mask, uint8_t bit) const {
        if (static_cast<uint32_t>(cell) >= cells || static_cast<uint32_t>(mask) >= masks) return;
        const auto visible = static_cast<uint8_t>(mask_bytes[mask] & bit);
        if (visible == 0) return;
        const CellValue bits = CellValue{visible} * 0x01010101u;
        if (copy) {
            screen_copy[cell] = (screen_copy[cell] & ~bits) | (colour_cell & bits);
        } else if (!record) {
            inline_walk::plot_pixels(cell, visible, colour);
        } else if (cell < SCREEN_CELLS) {
            merge_temporary_cell(owner, saved, sign, cell, bits, colour_cell);
        }
    }
    void plot() const {
        if (cursors != CURSOR_B) put(cell_a, mask_a, bit_a);
        if (cursors != CURSOR_A) put(cell_b, mask_b, bit_b);
    }
    void plot_a() const { put(cell_a, mask_a, bit_a); }
    void a_right() {
        if (bit_a == last_bit) cell_a++, mask_a++, bit_a = first_bit;
        else bit_a >>= 1;
    }
    void a_left() {
        if (bit_a == first_bit) cell_a--, mask_a--, bit_a = last_bit;
        else bit_a = static_cast<uint8_t>(bit_a << 1);
    }
    void b_right() {
        if (bit_b == last_bit) cell_b++, mask_b++, bit_b = first_bit;
        else bit_b >>= 1;
    }
    void b_left() {
        if (bit_b == first_bit) cell_b--, mask_b--, bit_b = last_bit;
        else bit_b = static_cast<uint8_t>(bit_b << 1);
    }
    void step_out() {
        if (cursors != CURSOR_B) a_right();
        if (cursors != CURSOR_A) b_left();
    }
    void step_in() {
        if (cursors != CURSOR_B) a_left();
        if (cursors != CURSOR_A) b_right();
    }
    void down() {
        cell_a += bytes_per_line;
        cell_b += bytes_per_line;
        if (++row >= next_y && clip) {  // the scanner changes the row's mask there
            clip_scanner.scan_row = row;
            clip_row_down();
            next_y = clip_scanner.next_y;
        }
    }
    void finish() const {
        raster.cell_a = cell_a, raster.mask_a = mask_a, raster.bit_a = bit_a;
        raster.cell_b = cell_b, raster.mask_b = mask_b, raster.bit_b = bit_b;
        clip_scanner.scan_row = row;
    }
};

// Walks the circle from `start` down to `end` (both included) with the
// chosen cursors. In fill mode every row left fills the span between the
// cursors, and so does the last row. A pixel on the centre's vertical that
// cursor A also draws is left to A, so that it is drawn once and cursor B's
// dash, counting down from the pattern's start, runs on from A's.
template <typename Cursors>
void walk_piece_with(Cursors cursors, Offset start, Offset end, bool axis_to_a) {
    int32_t x = start.x, y = start.y;
    int region = 1;
    while (region <= 4 && !in_region(region, x, y)) region++;
    auto plot = [&] {
        if (x == 0 && axis_to_a) {
            if (cursors.cursors == CURSOR_BOTH) cursors.plot_a();
            return;
        }
        cursors.plot();
    };
    cursors.set_region(std::min(region, 4));
    plot();
    int64_t d = region <= 4 ? start_decision(region, x, y) : 0;
    for (int64_t guard = 8 * (int64_t{circle_trace.top_row} + 2); guard > 0; guard--) {
        if (!in_region(region, x, y)) {
            while (region <= 4 && !in_region(region, x, y)) region++;
            if (region > 4) break;
            d = start_decision(region, x, y);
            cursors.set_region(region);
        }
        int32_t step_x = 0;
        bool down = false;
        switch (region) {
        case 1:
            if (d < 0) d += 2 * int64_t{x} + 3;
            else d += 2 * (int64_t{x} - y) + 5, down = true;
            step_x = 1;
            break;
        case 2:
            if (d < 0) d += 2 * (int64_t{x} - y) + 5, step_x = 1;
            else d += -2 * int64_t{y} + 3;
            down = true;
            break;
        case 3:
            if (d < 0) d += -2 * int64_t{y} + 3;
            else d += -2 * (int64_t{x} + y) + 5, step_x = -1;
            down = true;
            break;
        default:
            if (d < 0) d += -2 * (int64_t{x} + y) + 5, down = true;
            else d += -2 * int64_t{x} + 3;
            step_x = -1;
            break;
        }
        if (past(end, x + step_x, down ? y - 1 : y)) break;
        if (down) cursors.down();
        if (step_x > 0) cursors.step_out();
        else if (step_x < 0) cursors.step_in();
        x += step_x;
        y -= down ? 1 : 0;
        plot();
    }
    cursors.finish();
    if (fill_mode) span_fill_ab();
}

void walk_piece(Offset start, Offset end, int16_t cursors, bool axis_to_a) {
    set_plot_cursors_span(COORD_LOCAL, circle_trace.cx, circle_trace.cy, start.x, start.y, cursors);
    if (LocalCursors::apply()) walk_piece_with(LocalCursors(cursors), start, end, axis_to_a);
    else if (DirectCursors::apply()) walk_piece_with(DirectCursors(cursors), start, end, axis_to_a);
    else walk_piece_with(HookedCursors(cursors), start, end, axis_to_a);
}

// The highest top below `y` among a half's pieces, or INT32_MIN.
int32_t next_top_below(int half, int32_t y) {
    int32_t best = INT32_MIN;
    for (int32_t i = 0; i < piece_count(half); i++) {
        int32_t top = piece_at(half, i).start.y;
        if (top < y) best = std::max(best, top);
    }
    return best;
}

int32_t piece_holding_row(int half, int32_t y) {
    for (int32_t i = 0; i < piece_count(half); i++) {
        Piece p = piece_at(half, i);
        if (p.end.y <= y && y <= p.start.y) return i;
    }
    return -1;
}

// Whole circles: pieces are whole rows; rows that both halves hold are
// traced with both cursors, so that a fill spans from the left half to the
// right half, and rows that one half holds with its cursor alone (the other
// then lies beyond its side of the view, where the idle cursor is parked).
void trace_rows() {
    int32_t y = std::max(next_top_below(HALF_RIGHT, INT32_MAX), next_top_below(HALF_LEFT, INT32_MAX));
    while (y != INT32_MIN) {
        int32_t right = piece_holding_row(HALF_RIGHT, y), left = piece_holding_row(HALF_LEFT, y);
        if (right < 0 && left < 0) {
            y = std::max(next_top_below(HALF_RIGHT, y), next_top_below(HALF_LEFT, y));
            continue;
        }
        // The last row before the set of halves holding rows changes.
        auto last_row = [y](int half, int32_t held) {
            if (held >= 0) return piece_at(half, held).end.y;
            int32_t next = next_top_below(half, y);
            return next == INT32_MIN ? INT32_MIN : next + 1;
        };
        int32_t bottom = std::max(last_row(HALF_RIGHT, right), last_row(HALF_LEFT, left));
        int16_t cursors = right >= 0 && left >= 0 ? CURSOR_BOTH : right >= 0 ? CURSOR_A : CURSOR_B;
        walk_piece({first_pixel_on_row(y), y}, row_end(bottom), cursors, cursors == CURSOR_BOTH);
        y = bottom - 1;
        if (y < -circle_trace.top_row) break;
    }
}

// Whether a piece of the right half ends on the centre's vertical where a
// piece of the left half does.
bool right_half_reaches_axis(Piece left) {
    for (int32_t i = 0; i < piece_count(HALF_RIGHT); i++) {
        Piece p = piece_at(HALF_RIGHT, i);
        for (Offset own : {p.start, p.end})
            for (Offset other : {left.start, left.end})
                if (own.x == 0 && other.x == 0 && own.y == other.y) return true;
    }
    return false;
}

// Arcs: every piece with the cursor of its half, from the top down.
void trace_arc_pieces() {
    bool done[2][POINT_LIST_VALUES / 2] = {};
    for (;;) {
        int best_half = -1;
        int32_t best = -1;
        for (int half = 0; half < 2; half++)
            for (int32_t i = 0; i < piece_count(half); i++)
                if (!done[half][i] &&
                    (best_half < 0 || walks_before(piece_at(half, i).start, piece_at(best_half, best).start)))
                    best_half = half, best = i;
        if (best_half < 0) return;
        done[best_half][best] = true;
        Piece p = piece_at(best_half, best);
        if (best_half == HALF_RIGHT) walk_piece(p.start, p.end, CURSOR_A, false);
        else walk_piece(p.start, p.end, CURSOR_B, right_half_reaches_axis(p));
    }
}

void sort_pieces(Piece* pieces, int32_t count) {
    for (int32_t i = 1; i < count; i++)
        for (int32_t j = i; j > 0 && walks_before(pieces[j].start, pieces[j - 1].start); j--)
            std::swap(pieces[j], pieces[j - 1]);
}

// The pieces of an arc in one half: its stretches within the visible rows.
void add_arc_pieces(int half, const RowRange* rows, int32_t row_count, double start, double length) {
    ArcSpan spans[2];
    int32_t span_count = arc_spans(start, length, half, spans);
    Piece pieces[4];
    int32_t count = 0;
    for (int32_t s = 0; s < span_count; s++) {
        for (int32_t i = 0; i < row_count; i++) {
            const ArcSpan& span = spans[s];
            double top = std::min(rows[i].high + 0.5, span.top_y), bottom = std::max(rows[i].low - 0.5, span.bottom_y);
            if (top <= bottom) continue;
            Offset from = span.top_y < rows[i].high + 0.5 ? path_pixel(span.top_x, span.top_y)
                                                          : Offset{first_pixel_on_row(rows[i].high), rows[i].high};
            Offset to = span.bottom_y > rows[i].low - 0.5 ? path_pixel(span.bottom_x, span.bottom_y)
                                                          : row_end(rows[i].low);
            if (count < 4) pieces[count++] = {from, to};
        }
    }
    sort_pieces(pieces, count);
    for (int32_t i = 0; i < count; i++) append_piece(half, pieces[i]);
}

void finish_drawing() {
    fill_mode = 0;
    raster.dash_on = 0;
}

// Relative position of a value record, y upwards, tiny parts dropped.
void relative_point(const ValueRecord* p, double* u, double* v) {
    *u = p->x - circle_trace.cx;
    *v = circle_trace.cy - p->y;
    if (std::fabs(*u) < SMALL) *u = 0;
    if (std::fabs(*v) < SMALL) *v = 0;
}

}  // namespace

void copy_point_list(const int32_t* source, int32_t* destination) {
    for (int32_t i = 0; i < POINT_LIST_VALUES; i++) {
        destination[i] = source[i];
        if (source[i] == POINT_LIST_END) return;
    }
    destination[POINT_LIST_VALUES] = POINT_LIST_END;
}

void trace_circle_pieces() {
    RasterState& r = raster;
    if (r.dash_on && r.dash_period > 0) {
        int32_t phase = r.dash_phase % r.dash_period;
        r.dash_count_a = phase;
        r.dash_count_b = r.dash_period - phase - 1;
    }
    if (circle_trace.whole) trace_rows();
    else trace_arc_pieces();
}

void draw_circle_or_arc(const ValueRecord* a, const ValueRecord* b, const ValueRecord* c, const ValueRecord* d,
                        uint8_t colour, uint8_t fill_colour, uint8_t pen, const int16_t* dash, uint8_t flags) {
    clear_pieces();
    bool whole = (flags & CIRCLE_WHOLE) != 0;
    const ValueRecord* centre = whole ? a : d;
    const ValueRecord* sized = whole ? b : d;
    if (!raster_ready() || centre == nullptr || sized == nullptr ||
        (!whole && (a == nullptr || b == nullptr || c == nullptr))) {
        finish_drawing();
        return;
    }
    // A centre at infinity holds a direction, not a position: such a circle
    // is a straight line, which its caller draws as one.
    double cx = centre->x, cy = centre->y, r = sized->z;
    if (centre->undefined || !std::isfinite(cx) || !std::isfinite(cy) || !(r >= 0) || r > CIRCLE_TRACE_LIMIT) {
        finish_drawing();
        return;
    }

    update_view_clip();
    double widen = pen + 1.0;
    double L = view_clip.left - widen, R = view_clip.right + widen;
    double T = view_clip.top - widen, B = view_clip.bottom + widen;
    double icx = std::floor(cx + 0.5), icy = std::floor(cy + 0.5);
    if (icx + r < L - 1 || icx - r > R + 1 || icy + r < T - 1 || icy - r > B + 1) {
        finish_drawing();
        return;
    }
    circle_trace = {cx, cy, r * r, nearest_offset(r), static_cast<uint8_t>(whole ? 255 : 0)};
    int32_t top = circle_trace.top_row;
    double left = L - icx, right = R - icx;
    int32_t row_top = clamp_row(icy - T, top), row_bottom = clamp_row(icy - B, top);

    // Right half: offsets in [left, right]; the left half mirrored: [-right, -left].
    int32_t first_right = first_row_within(right, top), first_left = first_row_within(-left, top);
    RowRange rows[2][2];
    int32_t row_counts[2] = {
        half_rows(first_right, std::min(last_row_reaching(left, top), top), row_bottom, row_top, rows[HALF_RIGHT]),
        half_rows(first_left, std::min(last_row_reaching(-right, top), top), row_bottom, row_top, rows[HALF_LEFT]),
    };

    if (whole) {
        for (int half = 0; half < 2; half++)
            for (int32_t i = 0; i < row_counts[half]; i++)
                append_piece(half, {{first_pixel_on_row(rows[half][i].high), rows[half][i].high},
                                    row_end(rows[half][i].low)});
    } else {
        double au, av, bu, bv, cu, cv;
        relative_point(a, &au, &av);
        relative_point(b, &bu, &bv);
        relative_point(c, &cu, &cv);
        double cross = (bu - au) * (cv - av) - (bv - av) * (cu - au);
        double ta = std::atan2(av, au), tc = std::atan2(cv, cu);
        double start = cross < 0 ? tc : ta;
        double length = std::fmod(cross < 0 ? ta - tc : tc - ta, 2 * PI);
        if (length <= 0) length += 2 * PI;  // A and C together: the whole circle
        while (start < -PI / 2) start += 2 * PI;
        while (start >= 3 * PI / 2) start -= 2 * PI;
        for (int half = 0; half < 2; half++) add_arc_pieces(half, rows[half], row_counts[half], start, length);
    }

    // An open arc has no inside: only whole circles are filled.
    if (whole && (flags & CIRCLE_FILL_BITS) != 0) {
        DashInForce held = remember_dash_pattern();
        raster.dash_on = 0;
        raster.span_colour = fill_colour;
        fill_mode = 255;
        // Rows where the right half lies beyond the right side and the left
        // half beyond the left side are inside the circle all across.
        int32_t band = std::min(first_right, first_left) - 1;
        int32_t band_top = std::min({row_top, band, top}), band_bottom = std::max({row_bottom, -band, -top});
        if (band >= 0 && band_bottom <= band_top) {
            auto y0 = static_cast<int32_t>(icy);
            draw_raster_rect(RECT_FILL, COORD_LOCAL, view_clip.left, y0 - band_top, view_clip.right,
                             y0 - band_bottom + 1, fill_colour);
        }
        for (int half = 0; half < 2; half++) {
            copy_point_list(circle_pieces.x[half], circle_pieces_backup.x[half]);
            copy_point_list(circle_pieces.y[half], circle_pieces_backup.y[half]);
        }
        trace_circle_pieces();
        for (int half = 0; half < 2; half++) {
            copy_point_list(circle_pieces_backup.x[half], circle_pieces.x[half]);
            copy_point_list(circle_pieces_backup.y[half], circle_pieces.y[half]);
        }
        fill_mode = 0;
        restore_dash_pattern(held);
    }

    raster.span_colour = colour;
    raster.pen_width = pen;
    if (dash != nullptr) set_dash_pattern(static_cast<uint16_t>(*dash));
    trace_circle_pieces();
    finish_drawing();
}
