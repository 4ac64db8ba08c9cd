// The conic record, the work area, and the classification of six
// coefficients into a type with its characteristic elements. Every type
// leaves the work area complete: types without axes carry (1, 0), (0, 1).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "conics/conic_geometry.h"
#include "conics/conics.h"

namespace {

// These limits are absolute. Multiplying all six coefficients by t multiplies det2 by t² and det3
// by t³, so the scale of the input can change the type it is given.
constexpr double DET2_ZERO = 1e-8;
constexpr double DET3_ZERO = 9.999999999999999e-10;  // the double just below 1e-9
constexpr double LINE_ZERO = 1e-10;
constexpr double SHAPE_ZERO = 1e-6;  // circle, rectangular hyperbola, axis-parallel axes

// Bytes 2 and 3 of the centre record's z.
constexpr int DRAW_STATE_BYTE = 2;
constexpr int TYPE_BYTE = 3;

// i counts bytes in memory order. The type and the draw state travel inside a double, so that
// double must be copied as it is and never computed with.
uint8_t byte_of(double z, int i) {
    uint8_t bytes[sizeof(double)];
    std::memcpy(bytes, &z, sizeof z);
    return bytes[i];
}

double with_bytes(double z, uint8_t draw_state, uint8_t type) {
    uint8_t bytes[sizeof(double)];
    std::memcpy(bytes, &z, sizeof z);
    bytes[DRAW_STATE_BYTE] = draw_state;
    bytes[TYPE_BYTE] = type;
    std::memcpy(&z, bytes, sizeof z);
    return z;
}

// det2 is of degree two in the coefficients and keeps its value here; det3 is of degree three, so
// its sign turns with them.
void negate_all(ConicWork& w) {
    w.a = -w.a, w.b = -w.b, w.c = -w.c, w.d = -w.d, w.e = -w.e, w.f = -w.f;
    w.det3 = -w.det3;
}

// The determinant of the symmetric matrix (a b d, b c e, d e f). It is zero when the conic
// degenerates into lines or a point.
double det3_of(const ConicWork& w) {
    return w.a * w.c * w.f + 2 * w.b * w.d * w.e - w.c * w.d * w.d - w.a * w.e * w.e - w.f * w.b * w.b;
}

// ------------------------------------------------------- point-index codes

double line_value(double a, double b, double c, double x, double y) { return a * x + b * y + c; }

// The points, numbered 0 to 4, assigned to one line of a pair: up to three for the first line and
// two for the second.
struct LineSlots {
    int slot[3];
    int filled;
    int size;
};

// There is no bound check here: the caller tests filled < size first.
void record_point(LineSlots& line, int index) { line.slot[line.filled++] = index; }

bool recorded(const LineSlots& one, const LineSlots& two, int index) {
    for (int i = 0; i < one.filled; i++) if (one.slot[i] == index) return true;
    for (int i = 0; i < two.filled; i++) if (two.slot[i] == index) return true;
    return false;
}

// One pass: each unrecorded point onto the first line it lies on.
void record_pass(const ConicWork& w, const double* x, const double* y, double tol, LineSlots& one, LineSlots& two) {
    for (int i = 0; i < 5; i++) {
        if (recorded(one, two, i)) continue;
        // The first line is tried first, so a point on both lines goes there while it has room.
        // The value is the distance times the length of the line's normal, since the coefficients
        // are not normalised.
        if (one.filled < one.size && std::fabs(line_value(w.a, w.b, w.c, x[i], y[i])) < tol) record_point(one, i);
        else if (two.filled < two.size && std::fabs(line_value(w.d, w.e, w.f, x[i], y[i])) < tol) record_point(two, i);
    }
}

// Empty slots take the count of filled ones, which grows with each.
void fill_empty_slots(LineSlots& line) {
    // The loop is bounded by size, not by filled, because filled moves inside it. With one point
    // recorded on a three-slot line, slots 1 and 2 receive 1 and 2.
    for (int k = line.filled; k < line.size; k++) line.slot[k] = line.filled++;
}

// Codes the points on each line as decimal digits, lowest slot in the units. Points 0, 1, 2 and 3,
// 4 give 210 and 43. With widen, further passes at ten times the tolerance look for points still
// unplaced, while those already recorded stay where they are.
void find_point_codes(ConicWork& w, const double* x, const double* y, bool widen) {
    LineSlots one{{0, 0, 0}, 0, 3}, two{{0, 0, 0}, 0, 2};
    for (double tol = LINE_ZERO; tol < 1e-8; tol *= 10) {
        record_pass(w, x, y, tol, one, two);
        if (!widen || one.filled + two.filled == 5) break;
    }
    fill_empty_slots(one);
    fill_empty_slots(two);
    w.reduced1 = 100 * one.slot[2] + 10 * one.slot[1] + one.slot[0];
    w.reduced2 = 10 * two.slot[1] + two.slot[0];
}

// ------------------------------------------------------------ line pairs

int16_t classify_parallel_lines(ConicWork& w, const double* x, const double* y) {
    // When both determinants vanish, a times the conic is (ax + by + d)² - p, and c times it is
    // (bx + cy + e)² - q. A negative p or q therefore leaves no real point.
    double p = w.d * w.d - w.a * w.f, q = w.e * w.e - w.c * w.f;
    if (p < -LINE_ZERO || q < -LINE_ZERO) return CONIC_NO_CURVE;
    // Takes the row with the larger coefficients, so the division hidden in the scaling stays well
    // conditioned. That row is also the one whose p or q is larger, which is why the root below
    // may use the maximum.
    bool first_row = std::fabs(w.b) >= std::fabs(w.c) + LINE_ZERO || std::fabs(w.a) >= std::fabs(w.b) + LINE_ZERO;
    double u = first_row ? w.a : w.b, v = first_row ? w.b : w.c, k = first_row ? w.d : w.e;
    if (p < LINE_ZERO && q < LINE_ZERO) {
        w.a = u, w.b = v, w.c = k;
        w.reduced1 = 210, w.reduced2 = 43;
        return CONIC_DOUBLE_LINE;
    }
    // For x² - 4 = 0, p is 4 and q is 0, the row is (1, 0, 0), and the lines are x - 2 = 0 and x +
    // 2 = 0.
    double s = std::sqrt(std::max(p, q));
    w.a = u, w.b = v, w.c = k - s;
    w.d = u, w.e = v, w.f = k + s;
    find_point_codes(w, x, y, false);
    return CONIC_PARALLEL_LINES;
}

int16_t classify_crossing_lines(ConicWork& w, const double* x, const double* y) {
    // The quadratic coefficients are copied first because w.a to w.f are overwritten with the two
    // lines.
    double cx = w.centre_x, cy = w.centre_y, A = w.a, B = w.b, C = w.c;
    bool big_a = std::fabs(A) >= DET2_ZERO, big_c = std::fabs(C) >= DET2_ZERO;
    if (big_a && big_c) {
        // The slopes are the roots of C·m² + 2B·m + A = 0. For x² - y² = 0 they are -1 and 1,
        // giving x + y = 0 and -x + y = 0.
        double r = std::sqrt(-w.det2), m1 = (r - B) / C, m2 = (-r - B) / C;
        w.a = -m1, w.b = 1, w.c = cx * m1 - cy;
        w.d = -m2, w.e = 1, w.f = cx * m2 - cy;
    } else if (big_a) {
        // Without a y² term the form about the centre factors as X·(AX + 2BY), so one line is
        // vertical. The next case is the same with x and y exchanged.
        w.a = 1, w.b = 0, w.c = -cx;
        w.d = A, w.e = 2 * B, w.f = -(A * cx + 2 * B * cy);
    } else if (big_c) {
        w.a = 0, w.b = 1, w.c = -cy;
        w.d = 2 * B, w.e = C, w.f = -(2 * B * cx + C * cy);
    } else {
        w.a = 0, w.b = 1, w.c = -cy;
        w.d = 1, w.e = 0, w.f = -cx;
    }
    find_point_codes(w, x, y, true);
    return CONIC_CROSSING_LINES;
}

// ------------------------------------------------------------ central conics

void set_axes(ConicWork& w, double x, double y) {
    // The second axis is the first one turned a quarter, (x, y) to (-y, x), so the pair keeps one
    // orientation.
    w.axis1_x = x, w.axis1_y = y;
    w.axis2_x = -y, w.axis2_y = x;
}

void axis_parallel_axes(ConicWork& w) {
    // About the centre the conic becomes reduced1·X² + reduced2·Y² = 1, and k is the factor that
    // brings the constant to 1. The ellipse x² + 4y² - 4 = 0 has k = 0.25, reduced values 0.25 and
    // 1, and semi-axes 2 and 1.
    double k = std::fabs(w.det2 / w.det3), A = std::fabs(w.a), C = std::fabs(w.c);
    if (w.det2 > 0) {
        if (A < C) set_axes(w, -1, 0), w.reduced1 = A * k, w.reduced2 = C * k;
        else set_axes(w, 0, -1), w.reduced1 = C * k, w.reduced2 = A * k;
        return;
    }
    // Finds which axis meets the hyperbola, so that reduced1 is positive and reduced2 negative. x²
    // - 4y² - 4 = 0 arrives negated as (-1, 4, 4), g is true, and the x axis gets 0.25 against -1.
    bool g = w.a * w.c * w.f - w.c * w.d * w.d - w.a * w.e * w.e < 0;
    if (w.c < 0) g = !g;
    if (g) set_axes(w, 1, 0), w.reduced1 = A * k, w.reduced2 = -C * k;
    else set_axes(w, 0, -1), w.reduced1 = C * k, w.reduced2 = -A * k;
}

}  // namespace

// ----------------------------------------------------------- the record

ConicData read_conic_data(const GeomObject* conic) {
    ConicData data{};
    if (conic && conic->values && conic->value_count >= CONIC_VALUE_COUNT)
        data = ConicData{conic->values[0], conic->values[1], conic->values[2], conic->values[3], conic->values[4]};
    return data;
}

void write_conic_data(GeomObject* conic, const ConicData& data) {
    if (!conic || !conic->values || conic->value_count < CONIC_VALUE_COUNT) return;
    conic->values[0] = data.abc, conic->values[1] = data.def;
    conic->values[2] = data.axis1, conic->values[3] = data.axis2;
    conic->values[4] = data.centre;
}

// The determinants are recomputed, not stored, and without the snapping to zero of classify_conic.
// For line pairs a to f hold two lines, so the determinants say nothing about the type; use
// conic_type.
ConicWork load_conic_work(const ConicData& data) {
    ConicWork w{};
    w.a = data.abc.x, w.b = data.abc.y, w.c = data.abc.z;
    w.d = data.def.x, w.e = data.def.y, w.f = data.def.z;
    w.axis1_x = data.axis1.x, w.axis1_y = data.axis1.y, w.reduced1 = data.axis1.z;
    w.axis2_x = data.axis2.x, w.axis2_y = data.axis2.y, w.reduced2 = data.axis2.z;
    w.centre_x = data.centre.x, w.centre_y = data.centre.y;
    // The signed cast restores a negative type from its byte.
    w.conic_type = static_cast<int8_t>(byte_of(data.centre.z, TYPE_BYTE));
    w.det2 = w.a * w.c - w.b * w.b;
    w.det3 = det3_of(w);
    return w;
}

ConicData conic_data_from(const ConicWork& w, uint8_t draw_state) {
    ConicData data{};
    data.abc = ValueRecord{w.a, w.b, w.c, 0};
    data.def = ValueRecord{w.d, w.e, w.f, 0};
    data.axis1 = ValueRecord{w.axis1_x, w.axis1_y, w.reduced1, 0};
    data.axis2 = ValueRecord{w.axis2_x, w.axis2_y, w.reduced2, 0};
    data.centre = ValueRecord{w.centre_x, w.centre_y, with_bytes(0.0, draw_state, static_cast<uint8_t>(w.conic_type)), 0};
    return data;
}

int16_t conic_type_of(const GeomObject* conic) {
    if (!conic || !conic->values || conic->value_count < CONIC_VALUE_COUNT) return 0;
    return static_cast<int8_t>(byte_of(conic->values[4].z, TYPE_BYTE));
}

uint8_t conic_draw_state_of(const GeomObject* conic) {
    if (!conic || !conic->values || conic->value_count < CONIC_VALUE_COUNT) return 0;
    return byte_of(conic->values[4].z, DRAW_STATE_BYTE);
}

// On a 0 result *a and *b are left untouched. A circle uses reduced1 for both axes.
uint8_t read_conic_semi_axes(const GeomObject* conic, double* a, double* b) {
    const int16_t type = conic_type_of(conic);
    if (type != CONIC_ELLIPSE && type != CONIC_CIRCLE) return 0;
    const ConicData data = read_conic_data(conic);
    const double r1 = data.axis1.z, r2 = type == CONIC_CIRCLE ? data.axis1.z : data.axis2.z;
    // Written as a negation so that a NaN is refused as well.
    if (!(r1 > 0) || !(r2 > 0)) return 0;
    *a = 1 / std::sqrt(r1), *b = 1 / std::sqrt(r2);
    return 1;
}

// b, d and e are half the coefficients of xy, x and y: xy = 1 is stored with b = 0.5 and f = -1.
double conic_value_at(const ConicWork& w, double x, double y) {
    return w.a * x * x + 2 * w.b * x * y + w.c * y * y + 2 * w.d * x + 2 * w.e * y + w.f;
}

// ------------------------------------------------------- classification

void compute_central_conic_axes(ConicWork& w) {
    // With b near zero the eigenvector (B, l1 - A) used below can have length zero and could not
    // be normalised.
    if (std::fabs(w.b) < SHAPE_ZERO) return axis_parallel_axes(w);
    double A = w.a, B = w.b, C = w.c;
    double s = std::sqrt((A - C) * (A - C) + 4 * B * B);
    // l1 <= l2 are the eigenvalues of the quadratic part. For xy = 1, negated to b = -0.5 and f =
    // 1, they are -0.5 and 0.5, m is -1, and reduced1 is 0.5: a vertex at distance √2 on the
    // diagonal.
    double l1 = (A + C - s) / 2, l2 = (A + C + s) / 2;
    double n = std::hypot(B, l1 - A), m = -w.det2 / w.det3;
    w.reduced1 = m * l1, w.reduced2 = m * l2;
    // With det3 negative, as classify_conic leaves it, the ellipse's l1 already gives the major
    // axis. A positive det3 can reverse the order, so values and axes are exchanged together.
    if (std::fabs(w.reduced2) < w.reduced1 && w.det2 > 0) {
        if (w.reduced2 > 0) std::swap(w.reduced1, w.reduced2);
        w.axis2_x = B / n, w.axis2_y = (l1 - A) / n;
        w.axis1_x = w.axis2_y, w.axis1_y = -w.axis2_x;
    } else {
        set_axes(w, B / n, (l1 - A) / n);
    }
}

void compute_parabola_elements(ConicWork& w) {
    double A = w.a, B = w.b, C = w.c, D = w.d, E = w.e, S = A + C;
    // m·x + o·y + t = 0 is the axis of the parabola. On it the conic reduces to the linear
    // equation P·x + Q·y + R = 0, and the vertex is where the two lines meet. For y² - 2x + 4 = 0
    // that gives (2, 0).
    double m = A * S, o = B * S, t = A * D + B * E;
    if (A == 0) m = B * S, o = C * S, t = C * E + B * D;
    double P = D * C - B * E + D * S, Q = A * E - B * D + E * S, R = w.f * S;
    double delta = m * Q - P * o;
    double vx = (o * R - Q * t) / delta, vy = (-m * R + P * t) / delta;
    w.point1_x = vx, w.point1_y = vy;
    if (m == 0) {
        // A positive c makes the parameter positive and lets the sign of d alone tell which way
        // the curve opens.
        if (w.c < 0) negate_all(w);
        w.reduced1 = std::fabs(w.d) / w.c;
        set_axes(w, w.d > 0 ? -1 : 1, 0);
    } else if (o == 0) {
        if (w.a < 0) negate_all(w);
        w.reduced1 = std::fabs(w.e) / w.a;
        set_axes(w, 0, w.e > 0 ? -1 : 1);
    } else {
        // The quadratic part is (Ax + By)²/A, of the sign of A + C: the
        // inside of the curve is where the left side is negative once S > 0.
        if (S < 0) negate_all(w);
        // A second point of the axis, one unit of y from the vertex, gives its direction. m, o and
        // t are of degree two, so the negation above has not changed them.
        double x2 = (-t - (vy + 1) * o) / m, n = std::hypot(x2 - vx, 1.0);
        set_axes(w, (x2 - vx) / n, 1 / n);
        if (conic_value_at(w, vx + w.axis1_x, vy + w.axis1_y) > 0) set_axes(w, -w.axis1_x, -w.axis1_y);
        w.reduced1 = std::fabs((A * E - B * D) / (std::hypot(A, B) * S));
    }
    // The vertex is kept as the centre because the conic record has no place for point1.
    w.centre_x = vx, w.centre_y = vy;
}

int16_t classify_conic(ConicWork& w, const double* x, const double* y) {
    set_axes(w, 1, 0);
    w.reduced1 = w.reduced2 = 0;
    w.det2 = w.a * w.c - w.b * w.b;
    // Snapped to exactly zero so that the later tests against 0 all agree on the same case.
    if (std::fabs(w.det2) < DET2_ZERO) w.det2 = 0;
    if (w.det2 != 0) {
        w.centre_x = (w.b * w.e - w.c * w.d) / w.det2;
        w.centre_y = (w.b * w.d - w.a * w.e) / w.det2;
    }
    w.det3 = det3_of(w);
    if (std::fabs(w.det3) < DET3_ZERO) w.det3 = 0;
    int16_t type;
    if (w.det2 == 0) {
        if (w.det3 != 0) compute_parabola_elements(w), type = CONIC_PARABOLA;
        else type = classify_parallel_lines(w, x, y);
    } else {
        // A negative det3 is what makes reduced1 come out positive in the axis computations.
        if (w.det3 > 0) negate_all(w);
        if (w.det2 > 0) {
            if (w.det3 == 0) type = CONIC_NO_CURVE;
            else if (std::fabs(w.a - w.c) < SHAPE_ZERO && std::fabs(w.b) < SHAPE_ZERO) {
                // For x² + y² - 4 = 0, det2 is 1 and det3 is -4, so both values are 0.25 and the
                // radius is 2.
                w.reduced1 = w.reduced2 = -(w.a + w.c) / 2 * w.det2 / w.det3;
                type = CONIC_CIRCLE;
            } else compute_central_conic_axes(w), type = CONIC_ELLIPSE;
        } else if (w.det3 == 0) {
            type = classify_crossing_lines(w, x, y);
        } else {
            type = std::fabs(w.a + w.c) < SHAPE_ZERO ? CONIC_RECTANGULAR : CONIC_HYPERBOLA;
            compute_central_conic_axes(w);
        }
    }
    w.conic_type = type;
    return type;
}
