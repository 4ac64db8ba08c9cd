// The incremental conic rasteriser: one arc of the traced conic walked
// pixel by pixel with an integer midpoint method, square and diagonal moves
// and changes of octant, through plot cursor A; and the octant points and
// step counts that tell each octant piece how far it runs.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "conics/conic_draw.h"
#include "shell/toolbox/raster.h"

ConicTraceState conic_trace{};

namespace {

// Octants by the direction of travel (y grows downwards): the square step,
// the diagonal step and the midpoint tested from the current pixel.
struct OctantSteps {
    int sx, sy, dx, dy;
    double mx, my;
};
constexpr OctantSteps octant_steps[8] = {
    {1, 0, 1, 1, 1, 0.5},     {0, 1, 1, 1, 0.5, 1},    {0, 1, -1, 1, -0.5, 1},  {-1, 0, -1, 1, -1, 0.5},
    {-1, 0, -1, -1, -1, -0.5}, {0, -1, -1, -1, -0.5, -1}, {0, -1, 1, -1, 0.5, -1}, {1, 0, 1, -1, 1, -0.5},
};

constexpr double SCALE_TARGET = 1e6;
constexpr int RESYNC_STEPS = 200;

// A double as a 64-bit integer, rounding to nearest; huge or undefined
// values become a bound no walk reaches.
int64_t rnd(double z) {
    double r = std::floor(z + 0.5);
    if (!(std::fabs(r) < 4e18)) return r < 0 ? -4000000000000000000LL : 4000000000000000000LL;
    return static_cast<int64_t>(r);
}
int64_t truncated(double z) {
    if (!(std::fabs(z) < 4e18)) return z < 0 ? -4000000000000000000LL : 4000000000000000000LL;
    return static_cast<int64_t>(z);
}

// The quadratic part of the conic on two vectors.
double quadratic_form(const ConicWork& w, double ax, double ay, double bx, double by) {
    return w.a * ax * bx + w.b * (ax * by + ay * bx) + w.c * ay * by;
}

// ------------------------------------------------------- gathered plots

// While an arc is walked onto the screen through the raster engine's own
// plot, the pixels of one cell and colour gather into one write, and the
// writes go out a list at a time when the list is full and at the arc's
// end: a thin curve's pixels share cells along a row, and a 3 x 3 pen lays
// its three rows side by side, so that a cell takes up to eight steps'
// pixels at once. A pixel plotted again in a cell's other colour leaves
// the first colour's pixels, and a third colour opens a later entry,
// written after it: the screen ends as the pixels plotted one by one would
// leave it. Into
// the off-screen copy or the save-under, or with another plot hook (a
// printer's band plotter, a test's recorder), every pixel is plotted as
// the walk visits it.
constexpr int PENDING_CELLS = 16;
// One cell's pending pixels in up to two colours (the pen's and the dash
// gaps'), their pixels kept apart.
struct PendingCell {
    int32_t cell;
    uint8_t colours;  // 1 or 2
    uint8_t colour[2], visible[2];
};
struct PlotGather {
    bool on;
    int count;
    PendingCell cells[PENDING_CELLS];
};
PlotGather gather{};

void flush_gathered() {
    PixelCell list[2 * PENDING_CELLS];
    int n = 0;
    for (int i = 0; i < gather.count; i++) {
        const PendingCell& p = gather.cells[i];
        for (int k = 0; k < p.colours; k++) list[n++] = {p.cell, p.visible[k], p.colour[k]};
    }
    write_screen_pixel_list(list, n);
    gather.count = 0;
}

// The later plot of a pixel wins.
void add_to_cell(PendingCell& p, uint8_t visible, uint8_t colour) {
    int k = p.colour[0] == colour ? 0 : 1;
    if (k == 1 && p.colours == 1) p.colours = 2, p.colour[1] = colour, p.visible[1] = 0;
    p.visible[k] |= visible;
    p.visible[1 - k] = static_cast<uint8_t>(p.visible[1 - k] & ~visible);
}

void gather_pixels(int32_t cell, uint8_t visible, uint8_t colour) {
    PlotGather& g = gather;
    for (int i = g.count - 1; i >= 0; i--) {
        PendingCell& p = g.cells[i];
        if (p.cell != cell) continue;
        if (p.colours == 1 || p.colour[0] == colour || p.colour[1] == colour) return add_to_cell(p, visible, colour);
        break;  // a third colour: a later entry, which goes out later
    }
    if (g.count == PENDING_CELLS) flush_gathered();
    g.cells[g.count++] = {cell, 1, {colour, 0}, {visible, 0}};
}

// Plots at cursor A as the plot hook would.
void plot_a() {
    if (!gather.on) {
        plot_hook_a();
        return;
    }
    int32_t cell;
    uint8_t visible, colour;
    if (inline_walk::take_cursor_a_pixel(&cell, &visible, &colour)) gather_pixels(cell, visible, colour);
}

// ------------------------------------------------------------ cursor moves

void move_cursor_x(int steps) {
    for (; steps > 0; steps--) move_plot_cursor_a_right();
    for (; steps < 0; steps++) move_plot_cursor_a_left();
}
void move_cursor_y(int steps) {
    for (; steps > 0; steps--) move_plot_cursor_a_down();
    for (; steps < 0; steps++) move_plot_cursor_a_up();
}

bool inside_x(int32_t x) { return conic_trace.view.left <= x && x < conic_trace.view.right; }
bool inside_y(int32_t y) { return conic_trace.view.top <= y && y < conic_trace.view.bottom; }

// The 3 x 3 pen's pixels that a move leaves uncovered: the leading column
// at x + ex (a move along x) and the leading row at y + ey (along y) about
// the new centre (x, y), each tested only away from the centre.
void plot_leading_column(int32_t x, int32_t y, int ex) {
    int32_t column = x + ex;
    if (!inside_x(column)) return;
    move_cursor_x(ex);
    plot_a();
    move_cursor_y(-1);
    if (inside_y(y - 1)) plot_a();
    move_cursor_y(2);
    if (inside_y(y + 1)) plot_a();
    move_cursor_y(-1);
    move_cursor_x(-ex);
}
// The row's pixels at columns x and x - ex (ex ≠ 0: a diagonal move, whose
// column took the third) or x - 1 .. x + 1 (ex = 0).
void plot_leading_row(int32_t x, int32_t y, int ey, int ex) {
    int32_t row = y + ey;
    if (!inside_y(row)) return;
    move_cursor_y(ey);
    if (ex != 0) {
        plot_a();
        move_cursor_x(-ex);
        if (inside_x(x - ex)) plot_a();
        move_cursor_x(ex);
    } else {
        plot_a();
        move_cursor_x(-1);
        if (inside_x(x - 1)) plot_a();
        move_cursor_x(2);
        if (inside_x(x + 1)) plot_a();
        move_cursor_x(-1);
    }
    move_cursor_y(-ey);
}

// The walk of one arc.
struct ArcWalk {
    int64_t px, py;          // current pixel relative to the start pixel
    int32_t wx, wy;          // the same in window pixels
    int64_t d, u, v, k1, k2, k3;
    int sx, sy, dx, dy;
    int octant;
    bool thick, dashed;      // the 3 x 3 pen; a dash pattern was in force on entry
};

void set_initial_values(ArcWalk& a, const ConicWork& w, int octant) {
    const OctantSteps& o = octant_steps[octant];
    a.octant = octant;
    a.sx = o.sx, a.sy = o.sy, a.dx = o.dx, a.dy = o.dy;
    // d is the value at the first midpoint; u and v the first differences a
    // square and a diagonal move add, less the second differences k1, k3;
    // k2 the mixed second difference.
    double m = conic_value_at(o.mx, o.my);
    double k1 = 2 * quadratic_form(w, o.sx, o.sy, o.sx, o.sy);
    double k2 = 2 * quadratic_form(w, o.sx, o.sy, o.dx, o.dy);
    double k3 = 2 * quadratic_form(w, o.dx, o.dy, o.dx, o.dy);
    a.d = rnd(m);
    a.u = rnd(conic_value_at(o.mx + o.sx, o.my + o.sy) - m - k1);
    a.v = rnd(conic_value_at(o.mx + o.dx, o.my + o.dy) - m - k3);
    a.k1 = rnd(k1), a.k2 = rnd(k2), a.k3 = rnd(k3);
}

int64_t asr(int64_t z, int k) { return z >> k; }

// T1 and T2 change the decision state to the next octant.
void change_t1(ArcWalk& a) {
    int64_t d = a.d, u = a.u, v = a.v, k1 = a.k1, k2 = a.k2, k3 = a.k3;
    a.d = d + asr(3 * k3 - 8 * u + 4 * v - 4 * k2, 3);
    a.u = asr(2 * (v - u) - k2 + k3, 1);
    a.v = v + asr(k3 - 2 * k2, 1);
    a.k1 = k1 + k3 - 2 * k2;
    a.k2 = k3 - k2;
}
void change_t2(ArcWalk& a) {
    int64_t d = a.d, u = a.u, v = a.v, k1 = a.k1, k2 = a.k2, k3 = a.k3;
    a.d = d + u - v + k1 - k2;
    a.v = 2 * u - v + k1 - k2;
    a.u = u + k1 - k2;
    a.k3 = k3 + 4 * (k1 - k2);
    a.k2 = 2 * k1 - k2;
}

void change_octant(ArcWalk& a) {
    bool even = a.octant % 2 == 0, side = conic_trace.trace_side != 0;
    int sx = a.sx, sy = a.sy, dx = a.dx, dy = a.dy;
    if (even == side) change_t1(a);
    else change_t2(a);
    if (even && side) a.sx = -sy, a.sy = sx;
    else if (even) a.dx = dy, a.dy = -dx;
    else if (side) a.dx = -dy, a.dy = dx;
    else a.sx = sy, a.sy = -sx;
    a.octant = (a.octant + (side ? 1 : 7)) % 8;
}

void plot_pen_step(ArcWalk& a, int mx, int my, bool diagonal) {
    if (!a.thick) {
        plot_a();
        return;
    }
    uint8_t period = raster.dash_period;
    if (period > 0) conic_trace.pen_dash_counter = (conic_trace.pen_dash_counter + 1) % period;
    bool gap = a.dashed && conic_trace.pen_dash_counter >= raster.dash_len;
    if (gap) set_vga_colour(colour_map[0]);
    if (diagonal) {
        plot_leading_column(a.wx, a.wy, mx);
        plot_leading_row(a.wx, a.wy, my, mx);
    } else if (mx != 0) {
        plot_leading_column(a.wx, a.wy, mx);
    } else {
        plot_leading_row(a.wx, a.wy, my, 0);
    }
    if (gap) set_vga_colour(colour_map[conic_trace.colour & 0x0F]);
}

void take_step(ArcWalk& a) {
    int64_t e = conic_trace.trace_side ? a.d : -a.d;
    bool square = a.octant % 2 == 0 ? e < 0 : e >= 0;
    int mx, my;
    if (square) {
        a.u += a.k1, a.v += a.k2, a.d += a.u;
        mx = a.sx, my = a.sy;
    } else {
        a.u += a.k2, a.v += a.k3, a.d += a.v;
        mx = a.dx, my = a.dy;
    }
    move_cursor_x(mx);
    move_cursor_y(my);
    a.px += mx, a.py += my, a.wx += mx, a.wy += my;
    plot_pen_step(a, mx, my, !square);
}

// Walks the pieces; false when a piece is too long and the arc given up.
bool walk_pieces(ArcWalk& a, int pieces) {
    const int64_t limit = conic_step_limit();
    for (int piece = 0; piece < pieces; piece++) {
        conic_trace.last_octant = piece == pieces - 1 ? 255 : 0;
        int64_t n = octant_step_count(a.px, a.py, a.octant);
        if (n > limit) return false;
        // A piece steps once past its octant point into the next octant; the
        // last one ends on the arc's end, which may lie on the view's border.
        const int64_t steps = conic_trace.last_octant ? n : n + 1;
        for (int64_t step = 1; step <= steps; step++) {
            if (step % RESYNC_STEPS == 0) a.d = truncated(conic_midpoint_value(a.px, a.py, a.octant));
            take_step(a);
        }
        change_octant(a);
    }
    return true;
}

// Divides the conic (and the value at the start pixel) so that its largest
// coefficient is 1,000,000; false
// when all are zero.
bool scale_conic(ConicWork& w, double& saved_d, double& saved_e) {
    double s = std::max({std::fabs(w.a), std::fabs(w.b), std::fabs(w.c), std::fabs(w.d), std::fabs(w.e)}) / SCALE_TARGET;
    if (!(s > 0) || !std::isfinite(s)) return false;
    w.a /= s, w.b /= s, w.c /= s, w.d /= s, w.e /= s, w.f /= s;
    saved_d /= s, saved_e /= s;
    conic_trace.origin_value /= s;
    return true;
}

// ------------------------------------------------------- octant points

struct OctantLine {
    double p, q, r;
};

// Slots of the points of L1 .. L4, for an ellipse: the point first in the
// line's order, then the other (by x when the line's parameter is x).
struct LineSlots {
    int first_x, second_x, first_y, second_y, parabola;
};
constexpr LineSlots line_slots[4] = {
    {6, 2, 6, 2, 2},  // L1, ordered by y
    {4, 0, 4, 0, 0},  // L2, ordered by x
    {3, 7, 7, 3, 3},  // L3, ordered by its parameter
    {5, 1, 5, 1, 1},  // L4
};

void set_slot(int slot, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    conic_trace.octant_x[slot] = x, conic_trace.octant_y[slot] = y;
}

// The line's points on the conic into their slots. `by_param` orders them
// by the parameter (L3, L4) instead of the coordinate named by `order_y`.
void place_line_points(const ConicWork& w, int line, const OctantLine& l, bool by_param, bool order_y) {
    if (l.p == 0 && l.q == 0) return;
    bool param_x = std::fabs(l.p) < std::fabs(l.q);
    // The other coordinate as alpha·t + beta.
    double alpha = param_x ? -l.p / l.q : -l.q / l.p, beta = param_x ? -l.r / l.q : -l.r / l.p;
    double A = param_x ? w.a : w.c, C = param_x ? w.c : w.a, D = param_x ? w.d : w.e, E = param_x ? w.e : w.d;
    double qa = A + 2 * w.b * alpha + C * alpha * alpha;
    double qb = w.b * beta + C * alpha * beta + D + E * alpha;
    double qc = C * beta * beta + 2 * E * beta + conic_trace.origin_value;
    BoundaryRoots roots{};
    if (w.conic_type == CONIC_PARABOLA) {
        if (qb != 0) roots = {-qc / (2 * qb), 0, true, false};
    } else {
        roots = solve_boundary_line_quadratic(qa, qb, qc);
    }
    auto point = [&](double t, double& x, double& y) {
        double o = alpha * t + beta;
        x = (param_x ? t : o) + conic_trace.origin_x;
        y = (param_x ? o : t) + conic_trace.origin_y;
    };
    double x1, y1, x2, y2;
    const LineSlots& s = line_slots[line];
    if (w.conic_type == CONIC_PARABOLA) {
        if (roots.first) point(roots.t1, x1, y1), set_slot(s.parabola, x1, y1);
        return;
    }
    if (!roots.first || !roots.second) return;
    point(roots.t1, x1, y1), point(roots.t2, x2, y2);
    bool key_y = by_param ? !param_x : order_y;
    bool p1_first = key_y ? y1 < y2 : x1 < x2;
    int first = key_y ? s.first_y : s.first_x, second = key_y ? s.second_y : s.second_x;
    if (w.conic_type != CONIC_ELLIPSE) std::swap(first, second);  // a hyperbola's pair is exchanged
    set_slot(p1_first ? first : second, x1, y1);
    set_slot(p1_first ? second : first, x2, y2);
}

}  // namespace

int conic_octant_of_gradient(double gx, double gy) {
    int o;
    if (gx > 0) o = gy < -gx ? 0 : gy < 0 ? 1 : gy < gx ? 2 : 3;
    else if (gx < 0) o = gy > -gx ? 4 : gy > 0 ? 5 : gy > gx ? 6 : 7;
    else if (gy < 0) o = 0;
    else if (gy > 0) o = 4;
    else return -1;
    return conic_trace.trace_side ? o : (o + 4) % 8;
}

double conic_value_at(double x, double y) {
    const ConicWork& w = conic_trace.work;
    return w.a * x * x + 2 * w.b * x * y + w.c * y * y + 2 * w.d * x + 2 * w.e * y + conic_trace.origin_value;
}

double conic_midpoint_value(int64_t px, int64_t py, int octant) {
    const OctantSteps& o = octant_steps[octant & 7];
    return conic_value_at(static_cast<double>(px) + o.mx, static_cast<double>(py) + o.my);
}

BoundaryRoots solve_boundary_line_quadratic(double qa, double qb, double qc) {
    double disc = qb * qb - qa * qc;
    if (!(disc >= 0) || qa == 0) return {};
    double s = std::sqrt(disc);
    return {(-qb - s) / qa, (-qb + s) / qa, true, true};
}

void find_conic_octant_points(int) {
    std::fill(std::begin(conic_trace.octant_x), std::end(conic_trace.octant_x), NO_OCTANT_POINT);
    std::fill(std::begin(conic_trace.octant_y), std::end(conic_trace.octant_y), NO_OCTANT_POINT);
    const ConicWork& w = conic_trace.work;
    int16_t t = w.conic_type;
    if (t != CONIC_PARABOLA && t != CONIC_ELLIPSE && t != CONIC_HYPERBOLA && t != CONIC_RECTANGULAR) return;
    place_line_points(w, 0, {w.a, w.b, w.d}, false, true);
    place_line_points(w, 1, {w.b, w.c, w.e}, false, false);
    place_line_points(w, 2, {w.a + w.b, w.b + w.c, w.d + w.e}, true, false);
    place_line_points(w, 3, {w.a - w.b, w.b - w.c, w.d - w.e}, true, false);
}

int64_t octant_step_count(int64_t px, int64_t py, int octant) {
    const ConicTraceState& s = conic_trace;
    bool along_x = octant % 4 == 0 || octant % 4 == 3;
    double c = static_cast<double>(along_x ? px : py);
    double delta;
    if (s.last_octant) {
        double end = along_x ? s.arc_start_x + s.arc_end_dx - s.origin_x : s.arc_start_y + s.arc_end_dy - s.origin_y;
        delta = end - c;
    } else {
        int slot = s.work.conic_type == CONIC_PARABOLA ? (octant + (s.trace_side ? 3 : 2)) % 4
                                                       : (octant + (s.trace_side ? 7 : 2)) % 8;
        double target;
        if (s.octant_x[slot] != NO_OCTANT_POINT) {
            target = along_x ? s.octant_x[slot] : s.octant_y[slot];
        } else {
            static constexpr int border_of[8] = {0, 1, 1, 2, 2, 3, 3, 0};  // right, bottom, left, top
            int b = border_of[octant];
            target = b == 0 ? s.view.right - 1 : b == 1 ? s.view.bottom - 1 : b == 2 ? s.view.left : s.view.top;
        }
        delta = target - (along_x ? s.origin_x : s.origin_y) - c;
    }
    return std::llabs(rnd(delta));
}

int64_t conic_step_limit() {
    int64_t span = 2 * (int64_t{conic_trace.view.right} - conic_trace.view.left + conic_trace.view.bottom - conic_trace.view.top);
    return std::max<int64_t>(2000, span);
}

void plot_pixel_inside_clip(int32_t x, int32_t y) {
    const ConicView& v = conic_trace.view;
    if (v.left < x && x < v.right - 1 && v.top < y && y < v.bottom - 1) plot_a();
}

void plot_pen_block(int32_t x, int32_t y) {
    const ConicView& v = conic_trace.view;
    bool whole = v.top < y && y < v.bottom - 1 && v.left < x && x < v.right - 1;
    auto plot = [&](int32_t px, int32_t py) {
        if (whole) plot_a();
        else plot_pixel_inside_clip(px, py);
    };
    // Row y - 1 left to right, row y right to left, row y + 1 left to right.
    move_cursor_y(-1), move_cursor_x(-1);
    plot(x - 1, y - 1), move_cursor_x(1), plot(x, y - 1), move_cursor_x(1), plot(x + 1, y - 1);
    move_cursor_y(1);
    plot(x + 1, y), move_cursor_x(-1), plot(x, y), move_cursor_x(-1), plot(x - 1, y);
    move_cursor_y(1);
    plot(x - 1, y + 1), move_cursor_x(1), plot(x, y + 1), move_cursor_x(1), plot(x + 1, y + 1);
    move_cursor_y(-1), move_cursor_x(-1);
}

void rasterize_conic_arc(double x1, double y1, double x2, double y2) {
    ConicTraceState& s = conic_trace;
    ConicWork& w = s.work;
    const uint8_t dash_was_on = raster.dash_on;
    ArcWalk a{};
    a.thick = s.thickness != 0;
    a.dashed = dash_was_on != 0;
    if (a.thick) raster.dash_on = 0;
    s.arc_start_x = x1, s.arc_start_y = y1;
    s.arc_end_dx = x2 - x1, s.arc_end_dy = y2 - y1;
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
    if (!(std::fabs(x1) < 1e9 && std::fabs(y1) < 1e9)) return;
    a.wx = static_cast<int32_t>(std::floor(x1 + 0.5)), a.wy = static_cast<int32_t>(std::floor(y1 + 0.5));
    s.origin_x = a.wx, s.origin_y = a.wy;
    double saved_d = w.d, saved_e = w.e;
    s.origin_value = conic_value_at(w, a.wx, a.wy);
    w.d = w.a * a.wx + w.b * a.wy + w.d;
    w.e = w.b * a.wx + w.c * a.wy + w.e;
    gather.on = plot_hook_a == plot_cursor_a && raster.target == 1 && !raster.temporary;
    auto finish = [&] {
        flush_gathered();
        gather.on = false;
        raster.dash_on = dash_was_on;
        w.d = saved_d, w.e = saved_e;
    };
    if (!s.trace_prepared && !scale_conic(w, saved_d, saved_e)) return finish();
    // The direction of travel at the arc's own points.
    double sx0 = x1 - a.wx, sy0 = y1 - a.wy;
    int o = conic_octant_of_gradient(w.a * sx0 + w.b * sy0 + w.d, w.b * sx0 + w.c * sy0 + w.e);
    if (o < 0) return finish();
    set_initial_values(a, w, o);
    double ex = x2 - a.wx, ey = y2 - a.wy;
    int e = conic_octant_of_gradient(w.a * ex + w.b * ey + w.d, w.b * ex + w.c * ey + w.e);
    int c = ((e - o) % 8 + 8) % 8;
    if (!s.trace_side && c != 0) c = 8 - c;
    if (c == 0 && s.arc_end_dx == 0 && s.arc_end_dy == 0) c = 8;
    if (!s.trace_prepared) {
        s.trace_prepared = 255;
        s.pen_dash_counter = raster.dash_count_a;
        find_conic_octant_points(0);
    }
    set_plot_cursor_a(COORD_LOCAL, a.wx, a.wy, static_cast<uint8_t>(s.colour & 0x0F));
    if (!a.thick) plot_a();
    else if (!a.dashed || s.pen_dash_counter < raster.dash_len) plot_pen_block(a.wx, a.wy);
    walk_pieces(a, c + 1);
    finish();
}
