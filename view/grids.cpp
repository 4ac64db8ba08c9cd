// Coordinate grids on the screen: the nodes of a cartesian grid (a lattice
// along its two grid vectors) and of a polar grid (rings about the origin),
// the node nearest to the pointer, and the compute of a point bound to a
// node.
//
// Drawing and snapping share one set of nodes: a point snapped to a node
// sits on a drawn node, whether the grid is cartesian or polar. Lattices too
// dense to tell apart are thinned to nodes about 10 pixels apart; indices
// are judged in doubles before any conversion, so a nearly flat lattice or
// an origin far outside the view draws and finds nothing instead of
// overflowing.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "figure/method_operations.h"
#include "view/grids.h"
#include "view/hit_tests.h"
#include "view/operations.h"
#include "view/primitives.h"

int32_t grid_node_i = 0, grid_node_j = 0;
uint8_t snap_to_grid_active = 0xFF;

namespace {

constexpr double TWO_PI = 2 * std::numbers::pi;
constexpr double NULL_VECTOR = 1e-10;
// Hit tolerances: |dx| + |dy| from a cartesian node; from a polar node, the
// distance across its ring and along it.
constexpr double CARTESIAN_NODE_TOLERANCE = 8.0;
constexpr double POLAR_NODE_TOLERANCE = 5.0;
// Drawn columns, rows or rings closer than DENSE_SPACING pixels are thinned
// out to about DRAWN_SPACING apart.
constexpr double DENSE_SPACING = 5.0;
constexpr double DRAWN_SPACING = 10.0;
// While printing, the view grows by this much on every side, so that a node
// just outside a band still draws its part inside it.
constexpr double PRINT_MARGIN = 10.0;
// A node on an end of a range of angles counts.
constexpr double RANGE_END = 1e-8;
// A node this close below a full turn is node 0 again.
constexpr double FULL_TURN_GAP = 1e-9;
// The node globals are 32-bit; indices drawn stay well inside a double's
// exact integers.
constexpr double NODE_INDEX_LIMIT = 2147483647.0;
constexpr double DRAWN_INDEX_LIMIT = 1e15;

constexpr Glyph node_diamond = {0x00, 0x00, 0x00, 0x08, 0x14, 0x08, 0x00, 0x00};
// A hidden grid's nodes are the point markers' dot.
const uint8_t* const node_dot = point_marker_glyphs[0];

bool finite(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

// ---------------------------------------------------------------- frames

// A grid as its compute left it: the origin, the grid vectors U' and V', and
// the tick steps of its axes in units (U' = U·su, V' = V·sv).
struct GridFrame {
    double ox, oy, ux, uy, vx, vy, su, sv;
};

bool read_grid(const GeomObject* grid, GridFrame* f) {
    if (grid == nullptr || grid->values == nullptr || grid->value_count < 3 || (grid->flags & OBJ_MISSING))
        return false;
    const ValueRecord* v = grid->values;
    *f = {v[0].x, v[0].y, v[1].x, v[1].y, v[2].x, v[2].y, axis_graduation_factor(v[1].z),
          axis_graduation_factor(v[2].z)};
    return finite(f->ox, f->oy) && finite(f->ux, f->uy) && finite(f->vx, f->vy);
}

// The axes a grid stands on: origin O and unit vectors U and V.
struct AxesFrame {
    const ValueRecord *origin, *u, *v;
};

bool read_axes_of(const GeomObject* grid, AxesFrame* f) {
    const GeomObject* axes = grid->parent_count > 0 && grid->parents != nullptr ? grid->parents[0] : nullptr;
    if (axes == nullptr || axes->values == nullptr || axes->value_count < 3) return false;
    *f = {&axes->values[0], &axes->values[1], &axes->values[2]};
    return finite(f->origin->x, f->origin->y) && finite(f->u->x, f->u->y) && finite(f->v->x, f->v->y);
}

// (a, b) with (dx, dy) = a·U + b·V; false for parallel U and V.
bool solve_in_units(const AxesFrame& axes, double dx, double dy, double* a, double* b) {
    const ValueRecord &u = *axes.u, &v = *axes.v;
    double det = u.x * v.y - u.y * v.x;
    if (det == 0) return false;
    *a = (v.y * dx - v.x * dy) / det;
    *b = (u.x * dy - u.y * dx) / det;
    return finite(*a, *b);
}

// ------------------------------------------------------ cartesian nodes

// The parameter t of the point O + t·along where the line through P
// parallel to `across` (a·x + b·y + c = 0) meets it, each term first divided
// by the larger coefficient; false when the lines are parallel.
bool lattice_parameter(double ox, double oy, double px, double py, double along_x, double along_y, double across_x,
                       double across_y, double* t) {
    const double a = across_y, b = -across_x, c = across_x * py - across_y * px;
    const double divisor = std::fabs(across_y) > std::fabs(across_x) ? a : b;
    if (divisor == 0) return false;
    const double numerator = -(a * ox + b * oy + c) / divisor, denominator = (a * along_x + b * along_y) / divisor;
    if (denominator == 0) return false;
    *t = numerator / denominator;
    return std::isfinite(*t);
}

// The indices (i, j) of the lattice node nearest to (px, py); false when
// there is none or they do not fit the node globals.
bool nearest_lattice_node(const GridFrame& f, double px, double py, double* i, double* j) {
    double t = 0, s = 0;
    if (!lattice_parameter(f.ox, f.oy, px, py, f.ux, f.uy, f.vx, f.vy, &t) ||
        !lattice_parameter(f.ox, f.oy, px, py, f.vx, f.vy, f.ux, f.uy, &s))
        return false;
    *i = std::floor(t + 0.5);
    *j = std::floor(s + 0.5);
    return std::fabs(*i) <= NODE_INDEX_LIMIT && std::fabs(*j) <= NODE_INDEX_LIMIT;
}

// ---------------------------------------------------------- polar nodes

// A polar grid: the origin, the ring spacing |U'|, the angle of U' (from
// which node angles count) and the angular step before halving.
struct PolarFrame {
    double ox, oy, radius, base, step;
};

bool read_polar(const GeomObject* grid, PolarFrame* p) {
    GridFrame f;
    if (!read_grid(grid, &f)) return false;
    double step = grid->values[0].z;
    *p = {f.ox, f.oy, std::hypot(f.ux, f.uy), vector_angle_0_2pi(0, 0, f.ux, f.uy), step};
    return p->radius > NULL_VECTOR && std::isfinite(p->radius) && step > 0 && step <= TWO_PI;
}

// The angular step of ring k: halved while k·h > stride, so that
// neighbouring nodes lie at most `stride` rings apart along the ring.
double ring_step(double step, double k, double stride) {
    while (k * step > stride) step /= 2;
    return step;
}

// The nodes of a ring with step h: every m with m·h below a full turn.
int64_t ring_nodes(double h) { return static_cast<int64_t>(std::floor((TWO_PI - FULL_TURN_GAP) / h)) + 1; }

// The node nearest to angle theta (from U', in [0, 2π]) on a ring with step
// h, and its angular distance. Past the last node before the full turn,
// and half-way to the turn, node 0 is the nearer.
int64_t nearest_on_ring(double theta, double h, double* distance) {
    const int64_t n = ring_nodes(h);
    const auto m = static_cast<int64_t>(std::trunc(theta / h + 0.5));
    const double phi = static_cast<double>(m) * h;
    if (m >= n || (m == n - 1 && TWO_PI - phi < 2 * (theta - phi))) {
        *distance = TWO_PI - theta;
        return 0;
    }
    *distance = std::fabs(theta - phi);
    return m;
}

// Where a pointer falls on a polar grid: its distance r from the origin,
// the nearest ring, and on rings other than 0 the nearest node with its
// angular distance and the ring's step.
struct PolarPick {
    double r;
    int64_t ring, node;
    double step, off;
};

bool pick_polar_node(const PolarFrame& p, double x, double y, PolarPick* pick) {
    pick->r = std::hypot(x - p.ox, y - p.oy);
    const double ring = std::trunc(pick->r / p.radius + 0.5);
    if (!(ring <= NODE_INDEX_LIMIT)) return false;
    pick->ring = static_cast<int64_t>(ring);
    pick->node = 0, pick->step = p.step, pick->off = 0;
    if (pick->ring == 0) return true;
    double theta = vector_angle_0_2pi(p.ox, p.oy, x, y) - p.base;
    if (theta < 0) theta += TWO_PI;
    pick->step = ring_step(p.step, ring, 1);
    pick->node = nearest_on_ring(theta, pick->step, &pick->off);
    return true;
}

// Node m of ring k, whose step is h, on the screen (y downwards).
void polar_node_position(const PolarFrame& p, double k, double m, double h, double* x, double* y) {
    const double angle = p.base + m * h, r = k * p.radius;
    *x = p.ox + r * std::cos(angle);
    *y = p.oy - r * std::sin(angle);
}

// ------------------------------------------------------------- drawing

// The view's bounds, port-local and inclusive.
struct ViewBounds {
    double left, top, right, bottom;
    bool holds(double x, double y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

ViewBounds grid_view() {
    update_view_clip();
    const double m = printing ? PRINT_MARGIN : 0;
    return {view_clip.left - m, view_clip.top - m, view_clip.right + m, view_clip.bottom + m};
}

const uint8_t* node_glyph(const GeomObject* grid) { return (grid->flags & OBJ_SHOWN) ? node_diamond : node_dot; }

// Every `stride`-th of `intervals` + 1 lattice lines across `extent` pixels:
// 1 unless they would lie closer than DENSE_SPACING.
double thinning_stride(double intervals, double extent) {
    if (!(intervals > 0) || !(extent > 0) || extent / intervals >= DENSE_SPACING) return 1;
    return std::max(1.0, std::trunc(intervals * DRAWN_SPACING / extent));
}

// The indices k of the lattice lines o + k·h within [low, high], with the
// stride of those drawn; false when there are none (or too far out to count).
struct IndexRun {
    double first, last, stride;
};

bool index_run(double low, double high, double o, double h, IndexRun* run) {
    const double first = std::ceil((low - o) / h), last = std::floor((high - o) / h);
    if (!(first <= last) || !(std::fabs(first) < DRAWN_INDEX_LIMIT) || !(std::fabs(last) < DRAWN_INDEX_LIMIT))
        return false;
    *run = {first, last, thinning_stride(last - first, high - low)};
    return true;
}

bool axis_parallel(const GridFrame& f) {
    return (std::fabs(f.uy) < NULL_VECTOR && std::fabs(f.vx) < NULL_VECTOR) ||
           (std::fabs(f.ux) < NULL_VECTOR && std::fabs(f.vy) < NULL_VECTOR);
}

bool axes_shown(const GeomObject* grid) {
    const GeomObject* axes = grid->parent_count > 0 && grid->parents != nullptr ? grid->parents[0] : nullptr;
    return axes != nullptr && (axes->flags & OBJ_SHOWN);
}

// Columns and rows of a lattice along the screen's axes; the nodes on the
// axes are left to the axes' lines while those are shown.
void draw_parallel_nodes(const GeomObject* grid, const GridFrame& f, const ViewBounds& view, uint8_t colour) {
    const double hx = std::fabs(f.ux) + std::fabs(f.vx), hy = std::fabs(f.uy) + std::fabs(f.vy);
    IndexRun columns, rows;
    if (!index_run(view.left, view.right, f.ox, hx, &columns) || !index_run(view.top, view.bottom, f.oy, hy, &rows))
        return;
    const bool skip_axes = axes_shown(grid);
    const uint8_t* glyph = node_glyph(grid);
    for (double i = columns.first; i <= columns.last; i += columns.stride)
        for (double j = rows.first; j <= rows.last; j += rows.stride)
            if (!(skip_axes && (i == 0 || j == 0))) draw_point_marker(f.ox + i * hx, f.oy + j * hy, colour, glyph);
}

// An oblique lattice: every node whose indices lie between those of the
// nodes nearest to the view's corners.
void draw_oblique_nodes(const GeomObject* grid, const GridFrame& f, const ViewBounds& view, uint8_t colour) {
    const double corners[4][2] = {
        {view.left, view.top}, {view.right, view.bottom}, {view.right, view.top}, {view.left, view.bottom}};
    double i_low = INFINITY, i_high = -INFINITY, j_low = INFINITY, j_high = -INFINITY;
    for (const auto& corner : corners) {
        double i = 0, j = 0;
        if (!nearest_lattice_node(f, corner[0], corner[1], &i, &j)) return;
        i_low = std::min(i_low, i), i_high = std::max(i_high, i);
        j_low = std::min(j_low, j), j_high = std::max(j_high, j);
    }
    const double width = view.right - view.left;
    const double i_stride = thinning_stride(i_high - i_low, width), j_stride = thinning_stride(j_high - j_low, width);
    const uint8_t* glyph = node_glyph(grid);
    for (double i = i_low; i <= i_high; i += i_stride)
        for (double j = j_low; j <= j_high; j += j_stride)
            draw_point_marker(f.ox + i * f.ux + j * f.vx, f.oy + i * f.uy + j * f.vy, colour, glyph);
}

// What of the view a polar grid's origin sees: the distances to the view's
// nearest point and to its farthest corner, and the angles (from U') the
// view covers, [first, last] with 0 <= first < 2π; the whole turn when the
// origin lies in the view.
struct PolarView {
    double near, far, first, last;
    bool whole;
};

PolarView polar_view(const PolarFrame& p, const ViewBounds& view) {
    const double corners[4][2] = {
        {view.left, view.top}, {view.right, view.top}, {view.right, view.bottom}, {view.left, view.bottom}};
    PolarView seen{0, 0, 0, TWO_PI, true};
    for (const auto& c : corners) seen.far = std::max(seen.far, std::hypot(c[0] - p.ox, c[1] - p.oy));
    const double dx = std::max({view.left - p.ox, 0.0, p.ox - view.right});
    const double dy = std::max({view.top - p.oy, 0.0, p.oy - view.bottom});
    if (dx == 0 && dy == 0) return seen;
    // Outside the view, the view's corners lie within half a turn of the
    // direction to its centre.
    seen.whole = false;
    seen.near = std::hypot(dx, dy);
    const double towards = vector_angle_0_2pi(p.ox, p.oy, (view.left + view.right) / 2, (view.top + view.bottom) / 2);
    double low = INFINITY, high = -INFINITY;
    for (const auto& c : corners) {
        double off = vector_angle_0_2pi(p.ox, p.oy, c[0], c[1]) - towards;
        if (off > TWO_PI / 2) off -= TWO_PI;
        if (off <= -TWO_PI / 2) off += TWO_PI;
        low = std::min(low, off), high = std::max(high, off);
    }
    seen.first = std::fmod(towards + low - p.base + 2 * TWO_PI, TWO_PI);
    if (!(seen.first >= 0 && seen.first < TWO_PI)) seen.first = 0;
    seen.last = seen.first + (high - low);
    return seen;
}

// The rings of a polar grid closer than DENSE_SPACING are thinned out.
double ring_stride(double radius) {
    return radius < DENSE_SPACING ? std::trunc(DRAWN_SPACING / radius) : 1;
}

// The nodes of ring k that lie in the view; true when one was drawn.
bool draw_ring(const PolarFrame& p, double k, double stride, const PolarView& seen, const ViewBounds& view,
               uint8_t colour, const uint8_t* glyph) {
    if (k == 0) {
        if (!view.holds(p.ox, p.oy)) return false;
        draw_point_marker(p.ox, p.oy, colour, glyph);
        return true;
    }
    const double h = ring_step(p.step, k, stride);
    const int64_t nodes = ring_nodes(h);
    const PolarArc arc = seen.whole ? PolarArc{0, nodes, 0} : polar_arc_steps(seen.first, seen.last, h, nodes);
    bool drawn = false;
    auto draw_run = [&](int64_t first, int64_t count) {
        for (int64_t m = first; m < first + count; m++) {
            double x = 0, y = 0;
            polar_node_position(p, k, static_cast<double>(m), h, &x, &y);
            if (!view.holds(x, y)) continue;
            draw_point_marker(x, y, colour, glyph);
            drawn = true;
        }
    };
    draw_run(arc.first_node, arc.before);
    draw_run(0, arc.after);
    return drawn;
}

// The nearest node of a cartesian grid into grid_node_i and grid_node_j,
// and whether it lies within the hit tolerance; false when there is none.
bool find_lattice_node(const GeomObject* grid, Point where, bool* near) {
    GridFrame f;
    double i = 0, j = 0;
    if (!read_grid(grid, &f) || !nearest_lattice_node(f, where.x, where.y, &i, &j)) return false;
    grid_node_i = static_cast<int32_t>(i);
    grid_node_j = static_cast<int32_t>(j);
    const double nx = std::trunc(f.ox + i * f.ux + j * f.vx), ny = std::trunc(f.oy + i * f.uy + j * f.vy);
    *near = std::fabs(nx - where.x) + std::fabs(ny - where.y) < CARTESIAN_NODE_TOLERANCE;
    return true;
}

// A position truncated to whole pixels, within the range of a Point.
Point truncated_point(double x, double y) {
    auto truncate = [](double v) { return static_cast<int16_t>(std::clamp(std::trunc(v), -32768.0, 32767.0)); };
    return {truncate(x), truncate(y)};
}

}  // namespace

// ------------------------------------------------------------ drawing

void grid_draw(GeomObject* grid) {
    if (grid != nullptr && grid->style != 0) grid_draw_polar(grid);
    else grid_draw_cartesian(grid);
}

void grid_draw_cartesian(GeomObject* grid) {
    GridFrame f;
    if (!read_grid(grid, &f)) return;
    const ViewBounds view = grid_view();
    const auto colour = static_cast<uint8_t>(grid->colour & 0x0F);
    if (axis_parallel(f)) draw_parallel_nodes(grid, f, view, colour);
    else draw_oblique_nodes(grid, f, view, colour);
}

void grid_draw_polar(GeomObject* grid) {
    if (grid == nullptr || (grid->flags & OBJ_MISSING)) return;
    draw_polar_grid(grid, node_glyph(grid));
}

int16_t draw_polar_grid(GeomObject* grid, const uint8_t* glyph) {
    PolarFrame p;
    if (!read_polar(grid, &p)) return 1;
    const ViewBounds view = grid_view();
    const PolarView seen = polar_view(p, view);
    const double stride = ring_stride(p.radius);
    // The first ring drawn is the first multiple of the stride that reaches
    // the view.
    double k = std::ceil(std::ceil(seen.near / p.radius) / stride) * stride;
    if (!(k * p.radius <= seen.far) || !(seen.far / p.radius < DRAWN_INDEX_LIMIT)) return 1;
    const auto colour = static_cast<uint8_t>(grid->colour & 0x0F);
    bool drawn = false;
    for (; k * p.radius <= seen.far; k += stride) drawn |= draw_ring(p, k, stride, seen, view, colour, glyph);
    return drawn ? 0 : 2;
}

double vector_angle_0_2pi(double x1, double y1, double x2, double y2) {
    double angle = std::atan2(y1 - y2, x2 - x1);
    if (angle < 0) angle += TWO_PI;
    return angle < TWO_PI ? angle : 0;  // a tiny negative angle, or not a number
}

PolarArc polar_arc_steps(double first, double last, double step, int64_t nodes) {
    PolarArc arc{0, 0, 0};
    if (!(step > 0) || nodes <= 0) return arc;
    const double low = std::ceil(first / step - RANGE_END);
    const double high = std::min(std::floor(last / step + RANGE_END), static_cast<double>(nodes - 1));
    if (low <= high) {
        arc.first_node = static_cast<int64_t>(low);
        arc.before = static_cast<int64_t>(high - low) + 1;
    }
    // Past the full turn the range goes on from node 0, up to the nodes
    // already counted.
    const double before_first = arc.before > 0 ? low - 1 : static_cast<double>(nodes - 1);
    const double wrapped = std::min(std::floor((last - TWO_PI) / step + RANGE_END), before_first);
    if (wrapped >= 0) arc.after = static_cast<int64_t>(wrapped) + 1;
    return arc;
}

// ------------------------------------------------------------ hit tests

uint8_t grid_hit_test(GeomObject* grid, Point where) {
    hit_part = 0;
    if (grid == nullptr || grid->values == nullptr || (grid->flags & OBJ_MISSING)) return 0;
    const bool hit = grid->style != 0 ? polar_grid_hit_test(grid, where) : grid_nearest_node(grid, where);
    return hit ? 255 : 0;
}

bool grid_nearest_node(const GeomObject* grid, Point where) {
    bool near = false;
    return find_lattice_node(grid, where, &near) && near;
}

bool polar_grid_hit_test(const GeomObject* grid, Point where) {
    PolarFrame p;
    PolarPick pick;
    if (!read_polar(grid, &p) || !pick_polar_node(p, where.x, where.y, &pick)) return false;
    grid_node_i = static_cast<int32_t>(pick.ring);
    if (pick.ring == 0) return pick.r < POLAR_NODE_TOLERANCE;
    const double ring_radius = static_cast<double>(pick.ring) * p.radius;
    if (std::fabs(pick.r - ring_radius) > POLAR_NODE_TOLERANCE) return false;
    if (static_cast<double>(pick.node) > NODE_INDEX_LIMIT) return false;
    grid_node_j = static_cast<int32_t>(pick.node);
    return pick.off * ring_radius < POLAR_NODE_TOLERANCE;
}

bool polar_grid_snap(const GeomObject* grid, int16_t x, int16_t y, double* px, double* py, double* a, double* b) {
    PolarFrame p;
    PolarPick pick;
    AxesFrame axes;
    if (!read_polar(grid, &p) || !read_axes_of(grid, &axes) || !pick_polar_node(p, x, y, &pick)) return false;
    if (pick.ring == 0) {
        *px = p.ox, *py = p.oy, *a = 0, *b = 0;
        return true;
    }
    double nx = 0, ny = 0, na = 0, nb = 0;
    polar_node_position(p, static_cast<double>(pick.ring), static_cast<double>(pick.node), pick.step, &nx, &ny);
    // The node's coordinates along the axes' unit vectors, whatever the
    // angle between them, so that an unmoved point keeps to its node.
    if (!finite(nx, ny) || !solve_in_units(axes, nx - axes.origin->x, ny - axes.origin->y, &na, &nb)) return false;
    *px = nx, *py = ny, *a = na, *b = nb;
    return true;
}

// -------------------------------------------------------------- compute

void point_on_grid_compute(GeomObject* point) {
    GeomObject* grid = point->parent_count > 0 && point->parents != nullptr ? point->parents[0] : nullptr;
    GridFrame f;
    AxesFrame axes;
    if (point->values == nullptr || point->value_count < 3 || !read_grid(grid, &f) || !read_axes_of(grid, &axes)) {
        point->flags |= OBJ_MISSING;
        return;
    }
    ValueRecord* r = point->values;
    const ValueRecord& o = *axes.origin;
    double a = r[2].x, b = r[2].y;

    // A figure being read: the stored position stands, (a, b) follow it.
    if (!snap_to_grid_active) {
        r[1] = r[0];
        if (!solve_in_units(axes, r[0].x - o.x, r[0].y - o.y, &a, &b)) {
            point->flags |= OBJ_MISSING;
            return;
        }
        r[2].x = a, r[2].y = b;
        return;
    }

    const bool moved = finite(r[0].x, r[0].y) && (r[0].x != r[1].x || r[0].y != r[1].y);
    const Point at = truncated_point(r[0].x, r[0].y);
    double x = 0, y = 0;
    bool placed = false;
    if (moved && grid->style != 0) {
        placed = polar_grid_snap(grid, at.x, at.y, &x, &y, &a, &b);
    } else if (bool near = false; moved && find_lattice_node(grid, at, &near)) {
        // However far the node: a dragged point always lands on one.
        a = grid_node_i * f.su;
        b = grid_node_j * f.sv;
    }
    if (!placed) {
        x = o.x + a * axes.u->x + b * axes.v->x;
        y = o.y + a * axes.u->y + b * axes.v->y;
    }
    if (!finite(a, b) || !finite(x, y)) {
        point->flags |= OBJ_MISSING;
        return;
    }
    r[0].x = x, r[0].y = y, r[0].undefined = 0;
    r[2].x = a, r[2].y = b;
    r[1].x = x, r[1].y = y;
}
