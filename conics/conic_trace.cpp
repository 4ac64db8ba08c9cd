// The conic tracer: where the traced conic crosses the border of the view,
// how those points pair into the arcs that lie inside, the direction each
// arc is walked, and the cuts of a flat curve at its vertices, so that no
// arc the rasteriser walks turns through a sharp end.
#include <cmath>

#include "conics/conic_draw.h"

namespace {

struct Pt {
    double x, y;
};

Pt gradient_at(Pt p) {
    const ConicWork& w = conic_trace.work;
    return {w.a * p.x + w.b * p.y + w.d, w.b * p.x + w.c * p.y + w.e};
}
double norm2(Pt g) { return g.x * g.x + g.y * g.y; }
Pt opposite(Pt p) { return {2 * conic_trace.work.centre_x - p.x, 2 * conic_trace.work.centre_y - p.y}; }
Pt point1() { return {conic_trace.work.point1_x, conic_trace.work.point1_y}; }
Pt point2() { return {conic_trace.work.point2_x, conic_trace.work.point2_y}; }

void toggle_side() { conic_trace.trace_side = conic_trace.trace_side ? 0 : 255; }
void arc(Pt a, Pt b) { rasterize_conic_arc(a.x, a.y, b.x, b.y); }
// The arc from b to a walked the other way round, which is the arc a to b.
void arc_reversed(Pt a, Pt b) {
    toggle_side();
    arc(b, a);
    toggle_side();
}

// V lies on the arc from a to b in the direction of travel.
bool between(Pt v, Pt a, Pt b) {
    double cross = (v.x - a.x) * (b.y - v.y) - (v.y - a.y) * (b.x - v.x);
    return conic_trace.trace_side ? cross > 0 : cross <= 0;
}

// The arc from a to b started at the end where the curve is flatter.
void arc_from_flatter_end(Pt a, Pt b) {
    if (norm2(gradient_at(a)) < norm2(gradient_at(b))) arc(a, b);
    else arc_reversed(a, b);
}

// An arc cut at vertex v: from v back to a, and from v on to b.
void arcs_from_vertex(Pt v, Pt a, Pt b) {
    arc_reversed(a, v);
    arc(v, b);
}

void emit_piece(Pt a, Pt b, bool from_vertex) { emit_clipped_conic_piece(a.x, a.y, b.x, b.y, from_vertex ? 255 : 0); }

void trace_flat_ellipse(Pt a, Pt b) {
    Pt p1 = point1(), q1 = opposite(p1);
    bool first = between(p1, a, b), second = between(q1, a, b);
    if (first && second) {
        double cross = (p1.x - a.x) * (q1.y - p1.y) - (p1.y - a.y) * (q1.x - p1.x);
        if (conic_trace.trace_side ? !(cross > 0) : cross > 0) std::swap(p1, q1);
        toggle_side();
        emit_piece(p1, a, true);
        toggle_side();
        emit_piece(p1, q1, true);
        emit_piece(q1, b, true);
    } else if (first || second) {
        Pt v = first ? p1 : q1;
        toggle_side();
        emit_piece(v, a, true);
        toggle_side();
        emit_piece(v, b, true);
    } else {
        emit_piece(a, b, false);
    }
}

void trace_flat_open(char mode, Pt a, Pt b) {
    Pt v = point1();
    if (mode == 'H') {
        Pt g = gradient_at(a);
        double along = g.x * (v.x - a.x) + g.y * (v.y - a.y);
        if (!(conic_trace.trace_side ? along <= 0 : along < 0)) v = opposite(v);
    }
    if (between(v, a, b)) arcs_from_vertex(v, a, b);
    else arc_from_flatter_end(a, b);
}

void trace_inside_ellipse(char mode) {
    const ConicView& view = conic_trace.view;
    Pt p1 = point1();
    if (conic_trace.work.conic_type != CONIC_ELLIPSE) return;
    if (!(view.left <= p1.x && p1.x < view.right && view.top <= p1.y && p1.y < view.bottom)) return;
    conic_trace.trace_side = 255;
    if (mode != 'E') {
        arc(p1, p1);
        return;
    }
    Pt p2 = point2(), q1 = opposite(p1), q2 = opposite(p2);
    arc(p1, p2);
    arc(q1, q2);
    conic_trace.trace_side = 0;
    arc(q1, p2);
    arc(p1, q2);
}

// One edge of the border: the fixed coordinate and the quadratic
// a·t² + 2b·t + c in the coordinate t along it, walked from `from` towards
// `to` (clockwise); a point counts on [from, to).
struct Edge {
    bool horizontal;  // t is x
    double fixed, from, to;
};

void append(double* x, double* y, int& n, const Edge& e, double t) {
    if (n >= 8) return;
    x[n] = e.horizontal ? t : e.fixed;
    y[n] = e.horizontal ? e.fixed : t;
    n++;
}

bool on_edge(const Edge& e, double t) {
    return e.from < e.to ? e.from <= t && t < e.to : e.to < t && t <= e.from;
}

void edge_points(const Edge& e, double* x, double* y, int& n) {
    const ConicWork& w = conic_trace.work;
    double k = e.fixed;
    double a = e.horizontal ? w.a : w.c, b = e.horizontal ? w.b * k + w.d : w.b * k + w.e;
    double c = e.horizontal ? w.c * k * k + 2 * w.e * k + w.f : w.a * k * k + 2 * w.d * k + w.f;
    if (a == 0) {
        if (b == 0) return;
        double t = -c / (2 * b);
        if (on_edge(e, t)) append(x, y, n, e, t);
        return;
    }
    double disc = b * b - a * c;
    if (std::fabs(disc) < 1e-6) {
        double t = -b / a;
        // A tangent counts twice so that the pairs stay aligned.
        if (on_edge(e, t) && t != e.from) append(x, y, n, e, t), append(x, y, n, e, t);
        return;
    }
    if (disc < 0) return;
    double s = std::sqrt(disc), t1 = (-b - s) / a, t2 = (-b + s) / a;
    if ((t1 > t2) == (e.from < e.to)) std::swap(t1, t2);  // in the edge's direction
    if (on_edge(e, t1)) append(x, y, n, e, t1);
    if (on_edge(e, t2)) append(x, y, n, e, t2);
}

}  // namespace

int conic_border_points(double* x, double* y) {
    const ConicView& v = conic_trace.view;
    double l = v.left, t = v.top, r = v.right - 1, b = v.bottom - 1;
    const Edge edges[4] = {{true, t, l, r}, {false, r, t, b}, {true, b, r, l}, {false, l, b, t}};
    int n = 0;
    for (const Edge& e : edges) edge_points(e, x, y, n);
    return n;
}

void emit_clipped_conic_piece(double ax, double ay, double bx, double by, uint8_t from_vertex) {
    Pt a{ax, ay}, b{bx, by}, p2 = point2(), q2 = opposite(p2);
    bool at_p2 = between(p2, a, b);
    if (at_p2 || between(q2, a, b)) {
        // Both halves run into the end of the second axis.
        Pt v = at_p2 ? p2 : q2;
        arc(a, v);
        toggle_side();
        arc(b, v);
        toggle_side();
    } else if (from_vertex) arc(a, b);
    else arc_from_flatter_end(a, b);
}

int trace_conic_clipped(char mode) {
    ConicTraceState& s = conic_trace;
    s.trace_prepared = 0;
    double x[8], y[8];
    int r = conic_border_points(x, y);
    if (r == 0) {
        trace_inside_ellipse(mode);
        s.trace_prepared = 0;
        return 0;
    }
    const ConicView& v = s.view;
    Pt p0{x[0], y[0]}, g0 = gradient_at(p0);
    if (p0.y == v.top) s.trace_side = g0.x >= 0 ? 255 : 0;
    else if (p0.x == v.right - 1) s.trace_side = g0.y >= 0 ? 255 : 0;
    else if (p0.y == v.bottom - 1) s.trace_side = g0.x < 0 ? 255 : 0;
    else s.trace_side = 0;
    int j = s.trace_side ? 1 % r : r - 1;
    double dx = x[j] - p0.x, dy = y[j] - p0.y, sign = s.trace_side ? 1 : -1;
    int step = sign * (g0.x * dx + g0.y * dy) < 0 ? 1 : -1;
    // With an odd count the last point has no partner.
    int pairs_end = r % 2 == 0 ? r : r - 1;
    for (int i = 0; i < pairs_end; i += 2) {
        Pt a{x[i], y[i]};
        int k = ((i + step) % r + r) % r;
        Pt b{x[k], y[k]};
        if (mode == 'P' || mode == 'H') trace_flat_open(mode, a, b);
        else if (mode == 'E') trace_flat_ellipse(a, b);
        else arc(a, b);
    }
    s.trace_prepared = 0;
    return r;
}
