// Equation texts of lines: the coefficients of a line in the axes' frame,
// their reduction to small whole numbers, and the general ("2x - 3y + 5 =
// 0"), explicit ("y = 0.5x + 1.25", "y = (2x + 3)/5") and polar ("t =
// 45°", "r = 2/cos(t-30°)") forms.
#include <cmath>
#include <numbers>

#include "calc/equations.h"
#include "figure/figure.h"
#include "figure/interactions.h"

namespace {

// Turns a line given by a point and a direction in window pixels into the text of its equation,
// left in the shared equation_text. format_line_records fills one coefficient array, with a, b, c
// for cartesian axes or the distance p and normal angle phi for polar ones, and
// format_line_equation then picks the form. The digits are set before any number is written.
// Reduction to whole numbers changes the array in place, so the cartesian forms see the reduced
// values.
constexpr double PI = std::numbers::pi;

double epsilon() { return equation_epsilon; }
const char* word(EquationWord w) { return equation_words[w]; }

std::string polar_infinity_text() { return std::string(word(EquationWord::RADIUS)) + "=" + POLAR_INFINITY_CHAR; }

// a·x + b·y + c = 0 in units, y up, of the line through (x1, y1) and (x2,
// y2) (window pixels); false when the frame has no inverse.
bool cartesian_line_coefficients(const GeomObject* axes, double x1, double y1, double x2, double y2, double* abc) {
    const AxesFrame f = axes_frame(axes);
    const double ox = f.ox, oy = -f.oy;
    const double ux = f.ux / length_scale, uy = -f.uy / length_scale;
    const double vx = f.vx / length_scale, vy = -f.vy / length_scale;
    const double det = ux * vy - vx * uy;
    if (det == 0) return false;
    // Solves the two-by-two system for the axes' vectors, hence the test of det above. Window y
    // grows downward, so y is negated here just as oy, uy and vy were.
    auto to_frame = [&](double* x, double* y) {
        const double dx = *x - ox, dy = -*y - oy;
        *x = (vy * dx - vx * dy) / det;
        *y = (ux * dy - uy * dx) / det;
    };
    to_frame(&x1, &y1);
    to_frame(&x2, &y2);
    abc[0] = y2 - y1;
    abc[1] = -(x2 - x1);
    // The transformed points are still multiplied by length_scale, so c is divided by it once.
    // With a scale of 50, axis vectors of 50 pixels and points (0, 50) and (50, 100), the result
    // is 50, -50, 50, that is x - y + 1 = 0.
    abc[2] = (-x1 * abc[0] - y1 * abc[1]) / length_scale;
    return true;
}

std::string whole(int32_t n) { return std::to_string(n); }
std::string sign_between(int32_t n) { return n < 0 ? " - " : " + "; }
// k·x with k 1 written as x and -1 as -x.
std::string x_term(int32_t k) { return (k == 1 ? "" : k == -1 ? "-" : whole(k)) + "x"; }
// n / b, as a whole number when b divides it.
std::string fraction(int32_t n, int32_t b) { return n % b == 0 ? whole(n / b) : whole(n) + "/" + whole(b); }

// A coefficient: a whole value in full (1 left out unless keep_one), any
// other with d decimals.
std::string coefficient_text(double v, bool keep_one) {
    const double n = std::floor(v + 0.5);
    if (std::fabs(v - n) > epsilon()) return format_equation_number(v);
    // Only +1 is left out; callers strip the sign first and write it themselves.
    if (n == 1 && !keep_one) return "";
    return term_number_text(n);
}

// The direction of a line through the origin, in (-π/2, π/2].
double direction_of_normal(double phi) {
    double d = phi - PI / 2;
    if (d > PI) d -= PI;
    else if (d <= -PI) d += PI;
    if (d > PI / 2) d -= PI;
    // The margin lets a vertical line that rounding puts just above -π/2 read as π/2: phi 0 gives
    // -π/2, then π/2.
    if (d <= -PI / 2 + 5e-11) d += PI;
    return d;
}

void format_polar_line(double p, double phi, std::string& text) {
    // A line through the origin has no usable r = p/cos form, so its constant angle is written
    // instead.
    if (std::fabs(p) < epsilon()) {
        double d = direction_of_normal(phi);
        const char* unit = angle_in_axes_unit(nullptr, &d, 0);
        text += std::string(word(EquationWord::ANGLE)) + " = " + format_equation_number(d) + unit;
        return;
    }
    text += std::string(word(EquationWord::RADIUS)) + " = ";
    // The returned text holds an optional "-" and then the function's letter, "c" for cos; phi is
    // changed by the call, so the shift is tested only afterwards.
    const char* phase = reduce_phase_angle(&phi);
    const bool negative = phase[0] == '-';
    if (negative) text += '-';
    text += format_equation_number(p);
    const bool no_shift = std::fabs(phi) <= epsilon();
    text += phase[negative ? 1 : 0] == 'c' ? "/cos" : "/sin";
    text += no_shift ? ' ' : '(';
    text += word(EquationWord::ANGLE);
    if (!no_shift) text += phase_shift_text(phi, nullptr, 0) + ")";
}

}  // namespace

bool format_coordinate_equation(const GeomObject* equation) {
    const GeomObject* line = equation->parents[0];
    return format_line_records(equation, line->values, (line->flags & OBJ_INFINITE) != 0, equation->style & 0x10);
}

bool format_line_records(const GeomObject* equation, const ValueRecord* line, bool at_infinity, int16_t explicit_form) {
    const GeomObject* axes = equation->parents[1];
    set_equation_digits(equation);
    const bool cartesian = axes_are_cartesian(axes);
    if (at_infinity) {
        equation_text = cartesian ? std::string(word(EquationWord::LINE_AT_INFINITY)) : polar_infinity_text();
        return true;
    }
    const double x1 = line[0].x, y1 = line[0].y, x2 = x1 + line[1].x, y2 = y1 + line[1].y;
    double coefficients[3] = {};
    if (cartesian) {
        // On failure equation_text is not yet cleared or rewritten here.
        if (!cartesian_line_coefficients(axes, x1, y1, x2, y2, coefficients)) return false;
    } else {
        const double a = -(y2 - y1), b = x2 - x1, c = -b * y1 - a * x1;
        if (a == 0 && b == 0) {
            equation_text = polar_infinity_text();
            return true;
        }
        line_polar_form(a, b, c, axes, &coefficients[0], &coefficients[1]);
    }
    equation_text.clear();
    format_line_equation(coefficients, equation_text, explicit_form, cartesian);
    return true;
}

// Finds the foot of the perpendicular from the axes' origin: p is its distance, never negative,
// and phi its direction with y up. For the window line x = 100, origin (0, 0) and a scale of 50, a
// = -50, b = 0, c = 5000 give s = 100, p = 2 and phi = 0. When sides is not 1, p and phi are also
// made relative to the first axis vector.
void line_polar_form(double a, double b, double c, const GeomObject* axes, double* p, double* phi) {
    const AxesFrame f = axes_frame(axes);
    *phi = std::atan2(b, -a);
    const double s = (a * f.ox + b * f.oy + c) / std::hypot(a, b);
    *p = std::fabs(s);
    if (axes->sides != 1) {
        *p /= std::hypot(f.ux, f.uy) / length_scale;
        *phi -= std::atan2(-f.uy, f.ux);
    }
    *p /= length_scale;
    // A negative s means the foot lies on the other side, half a turn away. One wrap is enough, as
    // phi is at most 3π here.
    if (s < 0) *phi += PI;
    if (*phi > PI) *phi -= 2 * PI;
    else if (*phi <= -PI) *phi += 2 * PI;
}

void format_line_equation(double* coefficients, std::string& text, int16_t explicit_form, bool cartesian) {
    if (!cartesian) return format_polar_line(coefficients[0], coefficients[1], text);
    double &a = coefficients[0], &b = coefficients[1], &c = coefficients[2];
    if (a == 0 && b == 0) {
        text += word(EquationWord::LINE_AT_INFINITY);
        return;
    }
    const bool whole_set = reduce_to_whole_numbers(coefficients, 3);
    if (explicit_form == 0) return format_general_line(coefficients, text);
    if (whole_set) {
        const auto rounded = [](double v) { return static_cast<int32_t>(std::floor(v + 0.5)); };
        // When a and b both round to 0, the real form below takes over.
        if (rounded(a) != 0 || rounded(b) != 0) return format_explicit_line_integer(rounded(a), rounded(b), rounded(c), text);
    }
    // The real form tests b == 0 exactly, so a tiny b is cleared here to give "x = ..." and not a
    // huge slope.
    if (std::fabs(b) < epsilon()) b = 0;
    format_explicit_line_real(coefficients, text);
}

void format_general_line(const double* coefficients, std::string& text) {
    double a = coefficients[0], b = coefficients[1], c = coefficients[2];
    bool written = false;
    if (std::fabs(a) > epsilon()) {
        // The first term written is made positive by negating the whole equation: -2x + 3y - 5
        // becomes 2x - 3y + 5.
        if (a < 0) a = -a, b = -b, c = -c;
        text += coefficient_text(a, false) + "x ";
        written = true;
    }
    if (std::fabs(b) > epsilon()) {
        if (written) {
            text += b <= 0 ? "- " : "+ ";
            b = std::fabs(b);
        } else if (b < 0) {
            b = -b, c = -c;
        }
        text += coefficient_text(b, false) + "y ";
        written = true;
    }
    if (std::fabs(c) >= epsilon()) {
        if (!written) {
            text += word(EquationWord::LINE_AT_INFINITY);
            return;
        }
        text += c < 0 ? "- " : "+ ";
        text += coefficient_text(std::fabs(c), true) + " ";
    }
    text += "= 0";
}

// Solves for y: 1, -2, 2.5 gives m = 0.5 and q = 1.25, so "y = 0.5x + 1.25". When b is 0, a must
// not be.
void format_explicit_line_real(const double* coefficients, std::string& text) {
    const double a = coefficients[0], b = coefficients[1], c = coefficients[2];
    if (b == 0) {
        text += "x = " + format_equation_number(-c / a);
        return;
    }
    double m = -a / b;
    const double q = -c / b;
    text += "y = ";
    if (std::fabs(m) < epsilon()) {
        text += format_equation_number(q);
        return;
    }
    if (m < 0) {
        text += '-';
        m = -m;
    }
    if (std::fabs(m - 1) > epsilon()) text += format_equation_number(m);
    text += 'x';
    if (std::fabs(q) < epsilon()) return;
    text += q <= 0 ? " - " : " + ";
    text += format_equation_number(std::fabs(q));
}

void format_explicit_line_integer(int32_t a, int32_t b, int32_t c, std::string& text) {
    if (b == 0) {
        text += "x = ";
        // x = -c/a is negative when c and a share a sign; the product is taken in 64 bits so that
        // it can't overflow. For a = 2, c = 3 the text is "x = -3/2".
        if (static_cast<int64_t>(c) * a > 0) text += '-';
        text += whole(std::abs(c));
        if (std::abs(a) != 1) text += "/" + whole(std::abs(a));
        return;
    }
    // Rewritten as y = (A·x + C)/b with b positive, so the signs rest in A and C alone.
    int32_t A = a, C = c;
    if (b > 0) A = -a, C = -c;
    else b = -b;
    text += "y = ";
    // Zero A comes first, since 0 % b is also 0 and the next case would write "0x". The later
    // cases give, for b = 2, "2x + 3/2" from A = 4, C = 3 and "x/2 + 2" from A = 1, C = 4.
    if (A == 0) {
        text += C == 0 ? "0" : fraction(C, b);
    } else if (A % b == 0) {
        text += x_term(A / b);
        if (C != 0) text += sign_between(C) + fraction(std::abs(C), b);
    } else if (C % b == 0) {
        text += x_term(A) + "/" + whole(b);
        if (C != 0) text += sign_between(C) + whole(std::abs(C) / b);
    } else {
        // With both negative the sign moves out front: A = -2, C = -3, b = 5 gives "-(2x + 3)/5".
        if (A < 0 && C < 0) {
            text += '-';
            A = -A, C = -C;
        }
        text += "(" + x_term(A) + sign_between(C) + whole(std::abs(C)) + ")/" + whole(b);
    }
}
