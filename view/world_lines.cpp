// Lines, rays and segments in world coordinates: clipping against the view
// in real arithmetic, and a midpoint rasteriser that steps cursor A along
// the exact real line, so that the pixels chosen are those nearest to it
// rather than to the line between the rounded end points.
//
// Screen points are port-local pixels. The decision variable works in units
// of 1/100,000 pixel and is held in 64 bits: at printer scale a band is
// several thousand dots wide, and 2 x 10^5 x extent^2 passes 2^31 long before.
#include <cmath>
#include <cstdlib>
#include <utility>

#include "view/primitives.h"

ClipBounds view_clip;
ClipBounds screen_clip;
uint8_t view_clip_held;
PlotHook line_plot_hook = plot_cursor_a;
PlotHook minor_step_hook = move_plot_cursor_a_down;
uint8_t steep_line;
uint8_t edge_marking;

namespace {

// Whole pixels are kept well inside int32 so that later sums cannot wrap;
// every caller rounds values that clipping has already bounded.
constexpr double WHOLE_LIMIT = 1e9;

int32_t nearest(double v) {
    double r = std::floor(v + 0.5);
    if (!(r > -WHOLE_LIMIT)) return static_cast<int32_t>(-WHOLE_LIMIT);  // also NaN
    if (r > WHOLE_LIMIT) return static_cast<int32_t>(WHOLE_LIMIT);
    return static_cast<int32_t>(r);
}

constexpr double DECISION_LIMIT = 4e18;

int64_t nearest64(double v) {
    double r = std::floor(v + 0.5);
    if (!(r > -DECISION_LIMIT)) return static_cast<int64_t>(-DECISION_LIMIT);
    if (r > DECISION_LIMIT) return static_cast<int64_t>(DECISION_LIMIT);
    return static_cast<int64_t>(r);
}

constexpr double DECISION_UNITS = 100000.0;  // per pixel

// Toggles the parity bit of cursor A's pixel, for pixels inside the target's
// rows; the map has the target's layout (bytes_per_line bytes a row).
void toggle_parity_at(int32_t cell, int32_t mask, uint8_t bit) {
    uint8_t* map = raster.parity_map;
    if (map == nullptr) return;
    int32_t column = mask - scanline_mask.line_start;
    if (column < 0 || column >= raster.bytes_per_line) return;
    if (cell < 0 || cell >= raster.cell_count) return;
    map[cell] ^= bit;
}

// Rows of an edge whose crossings the polygon fill takes from the outline:
// those strictly between its two end rows (the vertex pass does the ends).
struct EdgeRows {
    int32_t low, high;
    bool marking;  // edge_marking when the line started
    bool inside(int32_t row) const { return marking && row > low && row < high; }
};

EdgeRows edge_rows(int32_t y1, int32_t y2) { return {std::min(y1, y2), std::max(y1, y2), edge_marking != 0}; }

// Real points of the line in the order of increasing `major` coordinate;
// two equal points (a view without extent) fall back on the screen points.
void order_real_line(const int32_t screen[4], const double line[4], bool by_y, double out[4]) {
    for (int i = 0; i < 4; i++) out[i] = line[i];
    if (out[0] == out[2] && out[1] == out[3])
        for (int i = 0; i < 4; i++) out[i] = screen[i];
    int major = by_y ? 1 : 0;
    if (out[major] > out[major + 2]) {
        std::swap(out[0], out[2]);
        std::swap(out[1], out[3]);
    }
}

// How a line's loop plots and steps cursor A: through the hooks, or, when
// the line plots with plot_cursor_a itself, with the cursor held in locals
// (inline_walk::CursorA) and put back at the end.
struct HookedWalk {
    void plot() { line_plot_hook(); }
    void right() { move_plot_cursor_a_right(); }
    void down() { move_plot_cursor_a_down(); }
    void vertical(int32_t step) { step > 0 ? move_plot_cursor_a_down() : move_plot_cursor_a_up(); }
    void horizontal(int32_t step) { step > 0 ? move_plot_cursor_a_right() : move_plot_cursor_a_left(); }
    void toggle_parity() { toggle_parity_at(raster.cell_a, raster.mask_a, raster.bit_a); }
    void finish() {}
    bool solid() const { return false; }
    void walk_down(int32_t, int64_t, int64_t, int64_t, int32_t) {}
    void walk_right(int32_t, int64_t, int64_t, int64_t, int32_t) {}
};

struct LocalWalk {
    inline_walk::CursorA cursor;
    void plot() { cursor.plot(); }
    void right() { cursor.right(); }
    void down() { cursor.down(); }
    void vertical(int32_t step) { step > 0 ? cursor.down() : cursor.up(); }
    void horizontal(int32_t step) { step > 0 ? cursor.right() : cursor.left(); }
    void toggle_parity() { toggle_parity_at(cursor.cell(), cursor.mask(), cursor.bit()); }
    void finish() { cursor.finish(); }
    bool solid() const { return cursor.solid(); }
    void walk_down(int32_t count, int64_t e, int64_t straight, int64_t diagonal, int32_t step) {
        cursor.walk_down(count, e, straight, diagonal, step);
    }
    void walk_right(int32_t count, int64_t e, int64_t straight, int64_t diagonal, int32_t step) {
        cursor.walk_right(count, e, straight, diagonal, step);
    }
};

template <typename Walk>
void draw_x_major(Walk& walk, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const double real[4]) {
    EdgeRows rows = edge_rows(Y1, Y2);
    const bool runs = walk.solid() && !rows.marking;
    if (Y1 == Y2 && runs) {
        walk.walk_right(X2 - X1, -(X2 - X1), 1, -1, 0);  // one run of straight steps
        return;
    }
    if (Y1 == Y2) {
        for (int32_t x = X1 + 1; x <= X2; x++) {
            walk.right();
            walk.plot();
        }
        return;
    }
    if (Y2 - Y1 == X2 - X1 || Y1 - Y2 == X2 - X1) {  // a diagonal
        minor_step_hook = Y2 > Y1 ? move_plot_cursor_a_down : move_plot_cursor_a_up;
        int32_t step = Y2 > Y1 ? 1 : -1;
        if (runs) {
            walk.walk_right(X2 - X1, 1, 1, 0, step);
            return;
        }
        for (int32_t x = X1 + 1, row = Y1; x <= X2; x++) {
            walk.right();
            walk.vertical(step);
            row += step;
            walk.plot();
            if (rows.inside(row)) walk.toggle_parity();
        }
        return;
    }
    double x1 = real[0], y1 = real[1], x2 = real[2], y2 = real[3];
    double fx = DECISION_UNITS * (x2 - x1), fy = DECISION_UNITS * (y2 - y1);
    int64_t e, straight, diagonal;
    int32_t step;
    if (y2 > y1) {
        e = nearest64(2 * fy * (X1 + 1 - x1) - 2 * fx * (Y1 - y1) - fx);
        straight = nearest64(2 * fy);
        diagonal = nearest64(2 * fy - 2 * fx);
        minor_step_hook = move_plot_cursor_a_down;
        step = 1;
    } else {
        e = nearest64(-2 * fy * (X1 + 1 - x1) + 2 * fx * (Y1 - y1) - fx);
        straight = nearest64(-2 * fy);
        diagonal = nearest64(-2 * fy - 2 * fx);
        minor_step_hook = move_plot_cursor_a_up;
        step = -1;
    }
    int32_t row = Y1;
    if (runs && straight > 0 && diagonal < 0) {  // the last step's decision is the loop's
        walk.walk_right(X2 - X1, e, straight, diagonal, step);
        return;
    }
    for (int32_t x = X1 + 1; x < X2; x++) {
        if (e > 0) {
            e += diagonal;
            if (rows.inside(row)) walk.toggle_parity();  // the row's last pixel
            walk.vertical(step);
            row += step;
        } else {
            e += straight;
        }
        walk.right();
        walk.plot();
    }
    walk.right();
    if (rows.inside(row)) walk.toggle_parity();
    if (e > 0) {
        walk.vertical(step);
        row += step;
        if (rows.inside(row)) walk.toggle_parity();
    }
    walk.plot();
}

template <typename Walk>
void draw_y_major(Walk& walk, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const double real[4]) {
    EdgeRows rows = edge_rows(Y1, Y2);
    const bool runs = walk.solid() && !rows.marking;
    if (X1 == X2 && runs) {
        walk.walk_down(Y2 - Y1, 0, 0, 0, 0);
        return;
    }
    if (X1 == X2) {
        for (int32_t y = Y1 + 1; y <= Y2; y++) {
            walk.down();
            walk.plot();
            if (rows.inside(y)) walk.toggle_parity();
        }
        return;
    }
    double x1 = real[0], y1 = real[1];
    auto fy = static_cast<double>(nearest64(DECISION_UNITS * (real[3] - y1)));
    auto fx = static_cast<double>(nearest64(DECISION_UNITS * (real[2] - x1)));
    int64_t e, straight, diagonal;
    int32_t step;
    if (X2 > X1) {
        e = nearest64(2 * fx * (Y1 + 1 - y1) - 2 * fy * (X1 - x1) - fy);
        straight = nearest64(2 * fx);
        diagonal = nearest64(2 * fx - 2 * fy);
        minor_step_hook = move_plot_cursor_a_right;
        step = 1;
    } else {
        e = nearest64(-2 * fx * (Y1 + 1 - y1) + 2 * fy * (X1 - x1) - fy);
        straight = nearest64(-2 * fx);
        diagonal = nearest64(-2 * fx - 2 * fy);
        minor_step_hook = move_plot_cursor_a_left;
        step = -1;
    }
    if (runs) {
        walk.walk_down(Y2 - Y1, e, straight, diagonal, step);
        return;
    }
    for (int32_t y = Y1 + 1; y <= Y2; y++) {
        walk.down();
        if (e > 0) {
            e += diagonal;
            walk.horizontal(step);
        } else {
            e += straight;
        }
        walk.plot();
        if (rows.inside(y)) walk.toggle_parity();
    }
}

// Plots the first pixel, then walks the rest of the line.
template <typename Walk>
void draw_walk(bool y_major, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const double real[4]) {
    Walk walk;
    walk.plot();
    if (y_major) draw_y_major(walk, X1, Y1, X2, Y2, real);
    else draw_x_major(walk, X1, Y1, X2, Y2, real);
    walk.finish();
}

}  // namespace

void update_view_clip() {
    if (current_port == nullptr) return;
    Rect s = clip_rect_screen();
    screen_clip = {s.left, s.right, s.top, s.bottom};
    if (view_clip_held) return;
    const Rect& r = current_port->port_rect;
    view_clip = {r.left, r.right, r.top, r.bottom};
}

uint8_t clip_world_line(double x1, double y1, double x2, double y2, int32_t screen[4], double line[4],
                        int16_t kind) {
    update_view_clip();
    steep_line = 0;
    double L = view_clip.left, R = view_clip.right, T = view_clip.top, B = view_clip.bottom;
    double dx = x2 - x1, dy = y2 - y1;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return 0;  // also NaN and infinite points

    if (kind == LINE_KIND_SEGMENT) {
        if ((y1 >= B && y2 >= B) || (y1 < T && y2 < T) || (x1 < L && x2 < L) || (x1 >= R && x2 >= R)) return 0;
    } else if (kind == LINE_KIND_RAY) {
        if ((y1 >= B && y2 >= y1) || (y1 < T && y2 < y1) || (x1 < L && x2 < x1) || (x1 >= R && x2 >= x1)) return 0;
    }
    if (dx == 0 && dy == 0) return 0;

    line[0] = L, line[1] = T, line[2] = R, line[3] = B;
    bool bounded = kind != LINE_KIND_LINE, segment = kind == LINE_KIND_SEGMENT;
    if (dx == 0 || std::fabs(dy) > std::fabs(dx)) {
        double slope = dx / dy;  // below 1 in magnitude
        line[0] = x1 + slope * (T - y1);
        line[2] = x1 + slope * (B - y1);
        if (bounded && y1 < y2) {
            T = std::max(T, y1);
            if (segment) B = std::min(B, y2);
        } else if (bounded) {
            if (segment) T = std::max(T, y2);
            B = std::min(B, y1);
        }
        steep_line = 255;
    } else {
        double slope = dy / dx;
        line[1] = y1 + slope * (L - x1);
        line[3] = y1 + slope * (R - x1);
        if (bounded && x1 < x2) {
            L = std::max(L, x1);
            if (segment) R = std::min(R, x2);
        } else if (bounded) {
            if (segment) L = std::max(L, x2);
            R = std::min(R, x1);
        }
    }
    if (L > R || T > B) return 0;

    if (dy == 0) {
        if (y1 > B || y1 < T) return 0;
        screen[0] = nearest(L), screen[1] = nearest(y1), screen[2] = nearest(R), screen[3] = nearest(y1);
    } else if (dx == 0) {
        if (x1 > R || x1 < L) return 0;
        screen[0] = nearest(x1), screen[1] = nearest(T), screen[2] = nearest(x1), screen[3] = nearest(B);
    } else {
        // An edge that passes through an end point takes its exact coordinate.
        auto x_at = [&](double y) { return y == y1 ? x1 : y == y2 ? x2 : x1 + dx / dy * (y - y1); };
        auto y_at = [&](double x) { return x == x1 ? y1 : x == x2 ? y2 : y1 + dy / dx * (x - x1); };
        bool whole_line = kind == LINE_KIND_LINE;
        double xT = whole_line && steep_line ? line[0] : x_at(T);
        double xB = whole_line && steep_line ? line[2] : x_at(B);
        double yL = whole_line && !steep_line ? line[1] : y_at(L);
        double yR = whole_line && !steep_line ? line[3] : y_at(R);
        int32_t count = 0;
        auto add = [&](double x, double y) {
            if (count == 2) return;
            int32_t sx = nearest(x), sy = nearest(y);
            if (count == 1 && sx == screen[0] && sy == screen[1]) return;
            screen[2 * count] = sx, screen[2 * count + 1] = sy;
            count++;
        };
        if (L <= xT && xT <= R) add(xT, T);
        if (L <= xB && xB <= R) add(xB, B);
        if (T <= yL && yL <= B) add(L, yL);
        if (T <= yR && yR <= B) add(R, yR);
        if (count < 2) return 0;
    }

    if (static_cast<double>(screen[2] - screen[0]) * dx + static_cast<double>(screen[3] - screen[1]) * dy < 0) {
        std::swap(screen[0], screen[2]);
        std::swap(screen[1], screen[3]);
    }
    return 255;
}

void draw_styled_line(const int32_t screen[4], const double line[4], uint8_t colour) {
    if (!raster_ready()) return;
    int32_t X1 = screen[0], Y1 = screen[1], X2 = screen[2], Y2 = screen[3];
    bool y_major = std::llabs(int64_t{Y2} - Y1) > std::llabs(int64_t{X2} - X1);
    double real[4];
    order_real_line(screen, line, y_major, real);
    if (y_major ? Y1 > Y2 : X1 > X2) {
        std::swap(X1, X2);
        std::swap(Y1, Y2);
    }
    set_plot_cursor_a(COORD_LOCAL, X1, Y1, colour);
    if (line_plot_hook != plot_cursor_a) draw_walk<HookedWalk>(y_major, X1, Y1, X2, Y2, real);
    else draw_walk<LocalWalk>(y_major, X1, Y1, X2, Y2, real);
}

uint8_t draw_world_line(double x1, double y1, double x2, double y2, uint8_t colour, uint8_t pen,
                        const int16_t* dash, int16_t kind) {
    int32_t screen[4];
    double line[4];
    if (!clip_world_line(x1, y1, x2, y2, screen, line, kind)) {
        raster.dash_on = 0;
        return 0;
    }
    if (dash != nullptr) set_dash_pattern(static_cast<uint16_t>(*dash));
    if (pen != 0) {
        line_plot_hook = steep_line ? pen_plot_hbrush_a : pen_plot_vbrush_a;
        raster.pen_width = pen;
    } else {
        line_plot_hook = plot_hook_a;
    }
    draw_styled_line(screen, line, colour);
    raster.dash_on = 0;
    return 255;
}

DashInForce remember_dash_pattern() {
    return {raster.dash_on, raster.dash_len, raster.dash_period};
}

void restore_dash_pattern(DashInForce dash) {
    if (!dash.on || dash.period == 0) return;
    raster.dash_on = 255;
    raster.dash_len = dash.drawn;
    raster.dash_period = dash.period;
    raster.dash_count_a = ((raster.dash_count_a % dash.period) + dash.period) % dash.period;
    raster.dash_count_b = ((raster.dash_count_b % dash.period) + dash.period) % dash.period;
}
