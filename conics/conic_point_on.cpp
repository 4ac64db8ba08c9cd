// A point bound to a conic: compute_point_on_conic. The point keeps a
// parameter that fixes its place on the conic: a signed distance along one
// of its lines, a direction from a focus, or an offset from the centre.
// When the point was moved (record 0 differs from record 1, or it was never
// placed) the position is projected on the conic and the parameter derived
// from it (Derive); otherwise only the conic changed and the position is
// rebuilt from the parameter (Rebuild).
//
// The point's three value records:
//   0  position; z the conic's axis1_x taken at a drag's first step
//   1  the last position computed; z axis1_y, taken with it
//   2  x, y the parameters p, q; z's first four bytes `side`: −1 or −2 a
//      line of a pair of lines, 1 or 2 the root of a focal line (1 on the
//      other types), 0 never derived
// A point on two crossing lines keeps its distance in its aux_values block
// (a double, and at byte 16 the line number 1 or 2).
//
// Runs on every mouse move while dragging: only the first Derive on two
// crossing lines allocates, and every division is guarded.
#include <cmath>
#include <cstring>

#include "conics/conic_geometry.h"
#include "conics/conics.h"
#include "conics/conics_internal.h"
#include "figure/interactions.h"
#include "shell/toolbox/toolbox.h"

namespace {

constexpr double ASYMPTOTIC = 1e-12;  // relative size of a focal line's vanishing t² term
constexpr int32_t AUX_LINE_AT = 16;   // byte of the line number in aux_values

struct Vec {
    double x, y;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, double s) { return {a.x * s, a.y * s}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }

// ------------------------------------------------------------ records

int32_t side_of(const GeomObject* point) {
    int32_t side;
    std::memcpy(&side, &point->values[2].z, sizeof side);
    return side;
}

void set_side(GeomObject* point, int32_t side) {
    point->values[2].z = 0;
    std::memcpy(&point->values[2].z, &side, sizeof side);
}

// The distance and line kept for a point on two crossing lines.
struct CrossingPlace {
    double distance;
    int32_t line;
};

CrossingPlace read_crossing_place(const GeomObject* point) {
    CrossingPlace c;
    std::memcpy(&c.distance, point->aux_values, sizeof c.distance);
    std::memcpy(&c.line, point->aux_values + AUX_LINE_AT, sizeof c.line);
    return c;
}

bool write_crossing_place(GeomObject* point, CrossingPlace c) {
    if (!point->aux_values) point->aux_values = static_cast<uint8_t*>(mem_alloc(AUX_VALUES_SIZE));
    if (!point->aux_values) return false;
    std::memcpy(point->aux_values, &c.distance, sizeof c.distance);
    std::memcpy(point->aux_values + AUX_LINE_AT, &c.line, sizeof c.line);
    return true;
}

bool has_records(const GeomObject* point) {
    if (!point || !point->values || point->value_count < 3 || !point->parents || point->parent_count < 1) return false;
    const GeomObject* conic = point->parents[0];
    return conic && conic->values && conic->value_count >= CONIC_VALUE_COUNT;
}

// ------------------------------------------------------------ frames

// The conic's orientation sign σ, kept in its `sides`.
double sigma_of(const GeomObject* conic) { return static_cast<int32_t>(conic->sides) < 0 ? -1 : 1; }

bool has_points(int16_t type) {
    switch (type) {
    case CONIC_PARALLEL_LINES:
    case CONIC_DOUBLE_LINE:
    case CONIC_PARABOLA:
    case CONIC_ELLIPSE:
    case CONIC_CROSSING_LINES:
    case CONIC_HYPERBOLA:
    case CONIC_RECTANGULAR:
    case CONIC_CIRCLE:
    case CONIC_LINE_AND_INFINITY: return true;
    default: return false;
    }
}

// A line of a degenerate conic as a reference point and a unit direction.
struct LineFrame {
    Vec ref, dir;
};

Vec foot_on(double p, double q, double r, Vec at) {
    double k = (p * at.x + q * at.y + r) / (p * p + q * q);
    return {at.x - k * p, at.y - k * q};
}

// The mean of the finite parents whose indices are digits of `code` (all
// five parents when digits is 0); false when none is finite.
bool mean_of_parents(const GeomObject* conic, double code, int digits, Vec* mean) {
    bool named[5] = {digits == 0, digits == 0, digits == 0, digits == 0, digits == 0};
    for (int i = 0, v = static_cast<int>(code); i < digits; i++, v /= 10) named[std::abs(v % 10) % 5] = true;
    Vec sum{0, 0};
    int n = 0;
    for (int i = 0; i < 5 && i < conic->parent_count; i++) {
        const GeomObject* p = conic->parents[i];
        if (!named[i] || !p || !p->values || (p->flags & OBJ_INFINITE)) continue;
        sum = sum + Vec{p->values[0].x, p->values[0].y}, n++;
    }
    if (n == 0) return false;
    *mean = sum * (1.0 / n);
    return true;
}

// Line 1 (a, b, c) or line 2 (d, e, f) of a conic of lines. The reference
// is the crossing for two crossing lines; else the mean of the finite
// parents the line's code names (of all finite parents when it names none),
// put on the line. A double line and a line with the line at infinity have
// line 1 only.
bool line_frame(const ConicWork& w, const GeomObject* conic, int line, LineFrame* frame) {
    bool only_one = w.conic_type == CONIC_DOUBLE_LINE || w.conic_type == CONIC_LINE_AND_INFINITY;
    bool second = line == 2 && !only_one;
    double p = second ? w.d : w.a, q = second ? w.e : w.b, r = second ? w.f : w.c, n = std::hypot(p, q);
    if (n == 0) return false;
    frame->dir = {q / n, -p / n};
    if (w.conic_type == CONIC_CROSSING_LINES) {
        frame->ref = {w.centre_x, w.centre_y};
        return true;
    }
    Vec mean;
    bool named = w.conic_type != CONIC_LINE_AND_INFINITY &&
                 mean_of_parents(conic, second ? w.reduced2 : w.reduced1, second ? 2 : 3, &mean);
    if (!named && !mean_of_parents(conic, 0, 0, &mean)) return false;
    frame->ref = foot_on(p, q, r, mean);
    return true;
}

// The line a `side` names: −1 line 1, any other line 2.
int line_of_side(int32_t side) { return side == -1 ? 1 : 2; }

// Centre, axes and focal distance of an ellipse or hyperbola.
struct CentralFrame {
    Vec centre, axis1, axis2;
    double c;  // the foci lie at centre ± c·axis1
};

CentralFrame central_frame(const ConicWork& w) {
    return {{w.centre_x, w.centre_y}, {w.axis1_x, w.axis1_y}, {w.axis2_x, w.axis2_y},
            std::sqrt(std::fabs(1 / w.reduced1 - 1 / w.reduced2))};
}

Vec from_frame(const CentralFrame& f, double X, double Y) { return f.centre + f.axis1 * X + f.axis2 * Y; }

// ------------------------------------------------------------ Derive

bool derive_on_line(GeomObject* point, const ConicWork& w, const GeomObject* conic, Vec at, int line) {
    LineFrame frame;
    if (!line_frame(w, conic, line, &frame)) return false;
    double p = dot(at - frame.ref, frame.dir);
    if (w.conic_type == CONIC_CROSSING_LINES && !write_crossing_place(point, {p, line})) return false;
    point->values[2].x = p, point->values[2].y = 0;
    set_side(point, w.conic_type == CONIC_LINE_AND_INFINITY ? 1 : -line);
    return true;
}

void derive_on_central(GeomObject* point, const ConicWork& w, double sigma, Vec at) {
    CentralFrame f = central_frame(w);
    Vec d = at - f.centre;
    double a = dot(f.axis1, d), b = dot(f.axis2, d);
    double p = sigma > 0 ? a + f.c : f.c - a, q = sigma > 0 ? b : -b;
    int32_t side;
    if (w.conic_type == CONIC_ELLIPSE) side = p < 0 ? 1 : 2;
    else if (w.reduced1 * p * p < -w.reduced2 * q * q) side = p > 0 ? 1 : 2;
    else side = std::fabs(f.c) > p ? 1 : 2;
    point->values[2].x = p, point->values[2].y = q;
    set_side(point, side);
}

// The parameters of the point `at` of the conic (line: the line of a pair
// it lies on). False when the conic's type has no points.
bool derive(GeomObject* point, const ConicWork& w, const GeomObject* conic, Vec at, int line) {
    switch (w.conic_type) {
    case CONIC_PARALLEL_LINES:
    case CONIC_DOUBLE_LINE:
    case CONIC_CROSSING_LINES:
    case CONIC_LINE_AND_INFINITY: return derive_on_line(point, w, conic, at, line);
    case CONIC_CIRCLE:
        point->values[2].x = at.x - w.centre_x, point->values[2].y = at.y - w.centre_y;
        set_side(point, 1);
        return true;
    case CONIC_PARABOLA: {
        Vec d = at - Vec{w.centre_x, w.centre_y};
        point->values[2].x = dot(Vec{w.axis1_x, w.axis1_y}, d) - w.reduced1;
        point->values[2].y = dot(Vec{w.axis2_x, w.axis2_y}, d);
        set_side(point, 1);
        return true;
    }
    case CONIC_ELLIPSE:
    case CONIC_HYPERBOLA:
    case CONIC_RECTANGULAR: derive_on_central(point, w, sigma_of(conic), at); return true;
    default: return false;
    }
}

// ------------------------------------------------------------ Rebuild

bool rebuild_on_line(const GeomObject* point, const ConicWork& w, const GeomObject* conic, Vec* at) {
    int32_t side = side_of(point);
    if (w.conic_type == CONIC_CROSSING_LINES) {
        if (!point->aux_values) {
            *at = {w.centre_x, w.centre_y};
            return true;
        }
        CrossingPlace place = read_crossing_place(point);
        LineFrame frame;
        if (!line_frame(w, conic, place.line == 2 ? 2 : 1, &frame)) return false;
        *at = frame.ref + frame.dir * place.distance;
        return true;
    }
    LineFrame frame;
    if (!line_frame(w, conic, line_of_side(side), &frame)) return false;
    *at = frame.ref + frame.dir * point->values[2].x;
    return true;
}

// The line through the axis point (P, 0) of the vertex frame along (p, q)
// meets Y² = 2PX ahead of it at λ > 0, of the stable form on each side of
// the axis point; none straight along the axis into the curve.
bool rebuild_on_parabola(const GeomObject* point, const ConicWork& w, Vec* at) {
    double P = w.reduced1, p = point->values[2].x, q = point->values[2].y, R = std::sqrt(p * p + 2 * q * q);
    double lambda;
    if (p <= 0) {
        if (R - p <= 0) return false;
        lambda = 2 * P / (R - p);
    } else {
        if (q == 0) return false;
        lambda = P * (p + R) / (q * q);
    }
    double X = P + lambda * p, Y = lambda * q;
    *at = Vec{w.centre_x, w.centre_y} + Vec{w.axis1_x, w.axis1_y} * X + Vec{w.axis2_x, w.axis2_y} * Y;
    return true;
}

// The focal line from the focus (−σc, 0) of the centre frame along
// (p′, q′) = σ(p, q) meets reduced1 X² + reduced2 Y² = 1 at the parameters
// t of k2 t² + 2 m1 t + m0 = 0. Of the two crossings, side 2 with σ = +1
// (or side 1 with σ = −1) takes the one of larger X when k2 > 0 (the line
// meets both branches of a hyperbola) and of smaller X when k2 < 0 (it
// meets one branch twice); with p′ = 0 they share X and the one ahead
// (t > 0) is taken. A line along an asymptote has its finite crossing only.
bool rebuild_on_central(const GeomObject* point, const ConicWork& w, double sigma, Vec* at) {
    CentralFrame f = central_frame(w);
    double pp = sigma * point->values[2].x, qq = sigma * point->values[2].y;
    double r1 = w.reduced1, r2 = w.reduced2;
    double k2 = r1 * pp * pp + r2 * qq * qq, m1 = -r1 * sigma * f.c * pp, m0 = r1 * f.c * f.c - 1;
    double scale = r1 * pp * pp + std::fabs(r2) * qq * qq;
    if (scale == 0) return false;
    double t;
    double root = std::sqrt(std::fmax(m1 * m1 - k2 * m0, 0.0)), h = -(m1 + std::copysign(root, m1));
    if (std::fabs(k2) <= ASYMPTOTIC * scale) {
        if (h == 0) return false;
        t = m0 / h;
    } else {
        double t1 = h / k2, t2 = h != 0 ? m0 / h : -t1;
        bool larger_x = ((side_of(point) == 2) == (sigma > 0)) == (k2 > 0);
        double lo = std::fmin(t1, t2), hi = std::fmax(t1, t2);
        if (pp > 0) t = larger_x ? hi : lo;
        else if (pp < 0) t = larger_x ? lo : hi;
        else t = hi;
    }
    *at = from_frame(f, -sigma * f.c + t * pp, t * qq);
    return true;
}

// The position from the parameters; false when the point does not exist.
bool rebuild(GeomObject* point, const ConicWork& w, const GeomObject* conic, Vec* at) {
    if (drag_state.first_step) point->values[0].z = w.axis1_x, point->values[1].z = w.axis1_y;
    int32_t side = side_of(point);
    bool made_on_lines = side == -1 || side == -2;
    switch (w.conic_type) {
    case CONIC_PARALLEL_LINES:
    case CONIC_DOUBLE_LINE:
    case CONIC_CROSSING_LINES:
    case CONIC_LINE_AND_INFINITY: return rebuild_on_line(point, w, conic, at);
    case CONIC_CIRCLE: {
        if (made_on_lines) return false;
        double p = point->values[2].x, q = point->values[2].y, n = std::hypot(p, q), r = circle_radius(w, conic);
        *at = Vec{w.centre_x, w.centre_y} + (n > 0 ? Vec{p, q} * (r / n) : Vec{r, 0});
        return true;
    }
    case CONIC_PARABOLA: return !made_on_lines && rebuild_on_parabola(point, w, at);
    case CONIC_ELLIPSE:
    case CONIC_HYPERBOLA:
    case CONIC_RECTANGULAR: return !made_on_lines && rebuild_on_central(point, w, sigma_of(conic), at);
    default: return false;
    }
}

// ------------------------------------------------------------ special conics

// A conic at infinity puts the point at infinity; one whose first record is
// a direction stands for the line through (D, E) along (B, −A).
bool follow_conic_at_infinity(GeomObject* point, const GeomObject* conic, const ConicData& data) {
    ValueRecord* v = point->values;
    if (conic->flags & OBJ_INFINITE) {
        point->flags |= OBJ_INFINITE;
        v[0].undefined = 255;
        if (data.abc.undefined && data.abc.x * data.def.y - data.abc.y * data.def.x == 0) v[0] = data.abc;
        return true;
    }
    point->flags &= static_cast<uint8_t>(~OBJ_INFINITE);
    v[0].undefined = 0;
    if (!data.abc.undefined) return false;
    double n = std::hypot(data.abc.x, data.abc.y);
    if (n > 0) {
        Vec dir{data.abc.y / n, -data.abc.x / n}, ref{data.def.x, data.def.y};
        Vec at = ref + dir * dot(Vec{v[0].x, v[0].y} - ref, dir);
        v[0].x = at.x, v[0].y = at.y;
    }
    v[1].x = v[0].x, v[1].y = v[0].y;
    return true;
}

}  // namespace

void compute_point_on_conic(GeomObject* point) {
    if (!has_records(point)) {
        if (point) point->flags |= OBJ_MISSING;
        return;
    }
    const GeomObject* conic = point->parents[0];
    point->flags &= static_cast<uint8_t>(~OBJ_MISSING);
    if (conic->flags & OBJ_MISSING) {
        point->flags |= OBJ_MISSING;
        return;
    }
    ConicData data = read_conic_data(conic);
    if (follow_conic_at_infinity(point, conic, data)) return;
    ConicWork w = load_conic_work(data);
    ValueRecord* v = point->values;
    Vec at{v[0].x, v[0].y};
    bool moved = v[0].x != v[1].x || v[0].y != v[1].y || side_of(point) == 0;
    bool exists = has_points(w.conic_type);
    if (exists && moved) {
        double u = at.x, uv = at.y;
        int line = project_on_conic_work(w, conic, at.x, at.y, &u, &uv);
        if (line != 0) at = {u, uv}, exists = derive(point, w, conic, at, line);
    } else if (exists) {
        exists = rebuild(point, w, conic, &at);
    }
    if (!exists) {
        point->flags |= OBJ_MISSING;
        return;
    }
    v[0].x = v[1].x = at.x;
    v[0].y = v[1].y = at.y;
}
