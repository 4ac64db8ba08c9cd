// Equation texts of circles and conics: the six coefficients brought into
// the axes' frame, then a circle's forms ("(x - 1)² + (y + 2)² = 3²",
// "x²+y²-2x+4y-4 = 0", "r=4cos(t-30°)"), a conic's focus form in polar
// axes ("r=2/(1+0.5cos(t-30°))"), its reduced form ("x²/3² + y²/2² = 1"),
// its general form ("x² - 2 xy + 3 y² + 4 x - 5 = 0"), and the two lines of
// a degenerate conic ("(x - y) (x + y) = 0", "(x - y)² = 0").
#include <cmath>
#include <numbers>

#include "calc/equations.h"
#include "conics/conic_geometry.h"
#include "figure/figure.h"
#include "figure/interactions.h"

namespace {

constexpr double PI = std::numbers::pi;
constexpr double NEAR_ZERO = 1e-10;

double epsilon() { return equation_epsilon; }
std::string word(EquationWord w) { return equation_words[w]; }
std::string square(std::string text) { return text + SQUARE_CHAR; }
std::string polar_infinity_text() { return word(EquationWord::RADIUS) + "=" + POLAR_INFINITY_CHAR; }

// The axes' frame in units, y up: x = o + u·U' + v·V'; false without an
// inverse.
struct UnitFrame {
    double ox, oy, ux, uy, vx, vy;
};
bool unit_frame(const GeomObject* axes, UnitFrame* u) {
    const AxesFrame f = axes_frame(axes);
    const double s = length_scale;
    *u = UnitFrame{f.ox / s, -f.oy / s, f.ux / s, -f.uy / s, f.vx / s, -f.vy / s};
    return u->ux * u->vy - u->vx * u->uy != 0;
}

// The conic of the work area as a u² + b uv + c v² + d u + e v + f = 0.
bool conic_in_frame(const GeomObject* axes, const ConicWork& w, double* k) {
    UnitFrame u;
    if (!unit_frame(axes, &u)) return false;
    const double s = length_scale;
    // A x² + 2B xy + C y² + 2D x + 2E y + F in units with y up, as a matrix.
    const double m[3][3] = {{w.a, -w.b, w.d / s}, {-w.b, w.c, -w.e / s}, {w.d / s, -w.e / s, w.f / (s * s)}};
    const double t[3][3] = {{u.ux, u.vx, u.ox}, {u.uy, u.vy, u.oy}, {0, 0, 1}};
    double r[3][3] = {};  // tᵀ m t
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int p = 0; p < 3; ++p)
                for (int q = 0; q < 3; ++q) r[i][j] += t[p][i] * m[p][q] * t[q][j];
    const double out[6] = {r[0][0], 2 * r[0][1], r[1][1], 2 * r[0][2], 2 * r[1][2], r[2][2]};
    for (int i = 0; i < 6; ++i) k[i] = out[i];
    return true;
}

// A line a·X + b·Y + c = 0 of the work area (window pixels) in the frame.
void line_in_frame(const UnitFrame& u, double a, double b, double c, double* l) {
    const double pa = a, pb = -b, pc = c / length_scale;  // in units, y up
    l[0] = pa * u.ux + pb * u.uy;
    l[1] = pa * u.vx + pb * u.vy;
    l[2] = pa * u.ox + pb * u.oy + pc;
}

// ------------------------------------------------------------- circles

std::string centre_term(char letter, double centre) {
    if (std::fabs(centre) <= epsilon()) return std::string(1, letter);
    if (centre > 0) return std::string("(") + letter + " - " + format_equation_number(centre) + ")";
    return std::string("(") + letter + " + " + format_equation_number(-centre) + ")";
}

// A signed coefficient of the expanded form: '+' before a positive value,
// 1 left out before a letter.
std::string expanded_term(double v, const char* letter) {
    std::string number = format_equation_number(v);
    if (*letter && (number == "1" || number == "-1")) number.pop_back();
    return (v > 0 ? "+" : "") + number + letter;
}

void format_polar_circle(double cx, double cy, double radius, double constant, const GeomObject* axes) {
    std::string& text = equation_text;
    text += word(EquationWord::RADIUS);
    if (std::fabs(cx) < NEAR_ZERO && std::fabs(cy) < NEAR_ZERO) {
        text += "=" + format_equation_number(radius);
        return;
    }
    const bool through_origin = std::fabs(constant) < NEAR_ZERO;
    const double rho = std::hypot(cx, cy);
    double phi = std::atan2(cy, cx);
    const char* phase = reduce_phase_angle(&phi);
    const bool negative = phase[0] == '-';
    if (through_origin) text += std::string("=") + (negative ? "-" : "") + format_equation_number(2 * radius);
    else text += square("") + (negative ? " + " : " - ") + format_equation_number(2 * rho) + word(EquationWord::RADIUS) + "*";
    text += phase[negative ? 1 : 0] == 'c' ? "cos(" : "sin(";
    text += word(EquationWord::ANGLE);
    if (std::fabs(phi) >= epsilon()) text += phase_shift_text(phi, axes, 0);
    text += ')';
    if (through_origin) return;
    const double c = rho * rho - radius * radius;
    text += (c > 0 ? "+" : "") + format_equation_number(c) + " = 0";
}

// --------------------------------------------------------------- conics

// A central conic's or a parabola's polar form about a focus at the pole:
// r = p / (1 + e cos(t - φ)), φ the direction from the focus to its
// nearest vertex, counted from the first axis.
struct FocusForm {
    double p, e, phi;
};

// False when neither focus lies at the pole.
bool find_focus_form(const GeomObject* axes, const ConicWork& w, FocusForm* form) {
    const AxesFrame f = axes_frame(axes);
    const bool parabola = w.conic_type == CONIC_PARABOLA;
    const bool ellipse = w.conic_type == CONIC_ELLIPSE || w.conic_type == CONIC_CIRCLE;
    double k = w.reduced1 / 2;  // from the centre (or vertex) to a focus
    *form = FocusForm{w.reduced1, 1, 0};
    if (!parabola) {
        k = std::sqrt(std::fabs(1 / w.reduced1 - 1 / w.reduced2));
        form->e = k * std::sqrt(std::fabs(w.reduced1));
        form->p = std::fabs(std::sqrt(std::fabs(w.reduced1)) / w.reduced2);
    }
    form->p /= std::hypot(f.ux, f.uy);
    const double tolerance = parabola ? 1e-7 : epsilon() > 1e-8 ? epsilon() / 100 : epsilon();
    auto focus_at_pole = [&](double side) {
        const double fx = w.centre_x + side * k * w.axis1_x, fy = w.centre_y + side * k * w.axis1_y;
        return std::fabs(fx - f.ox) + std::fabs(fy - f.oy) < tolerance;
    };
    double towards_vertex = 0;  // along axis1
    if (focus_at_pole(1)) towards_vertex = ellipse ? 1 : -1;
    else if (!parabola && focus_at_pole(-1)) towards_vertex = ellipse ? -1 : 1;
    else return false;
    form->phi = std::atan2(-towards_vertex * w.axis1_y, towards_vertex * w.axis1_x) - std::atan2(-f.uy, f.ux);
    return true;
}

// "r=2/(1+0.5cos(t-30°))", "r=3/(1-cos t)"; false without a focus at the
// pole.
bool format_focus_form(const GeomObject* axes, const ConicWork& w) {
    FocusForm form;
    if (!find_focus_form(axes, w, &form)) return false;
    std::string& text = equation_text;
    text += word(EquationWord::RADIUS) + "=" + format_equation_number(form.p) + "/(1";
    const char* phase = reduce_phase_angle(&form.phi);
    const bool negative = phase[0] == '-';
    text += negative ? '-' : '+';
    if (std::fabs(1 - form.e) > epsilon()) text += format_equation_number(form.e);
    text += phase[negative ? 1 : 0] == 'c' ? "cos" : "sin";
    if (std::fabs(form.phi) <= epsilon()) text += " " + word(EquationWord::ANGLE) + ")";
    else text += "(" + word(EquationWord::ANGLE) + phase_shift_text(form.phi, axes, 0) + "))";
    return true;
}

// x² or (x - 2)², then /3² unless the semi-axis reads 1.
std::string reduced_part(char letter, double centre, double semi_axis) {
    std::string part(1, letter);
    if (std::fabs(centre) >= epsilon()) {
        std::string shift;
        append_signed_number(-centre, shift);
        part = "(" + part + shift + ")";
    }
    part = square(part);
    const std::string semi = term_number_text(semi_axis);
    return semi == "1" ? part : part + "/" + square(semi);
}

// (x - x0)²/A² ± (y - y0)²/B² = 1; a hyperbola whose transverse axis is the
// second axis is written (y - y0)²/B² - (x - x0)²/A² = 1.
void format_reduced_conic(const double* k) {
    const double x0 = -k[3] / (2 * k[0]), y0 = -k[4] / (2 * k[2]);
    const double K = k[0] * x0 * x0 + k[2] * y0 * y0 - k[5];
    double alpha = K / k[0], beta = K / k[2];
    if (alpha < 0 && beta > 0) {
        equation_text += reduced_part('y', y0, std::sqrt(beta)) + " - " + reduced_part('x', x0, std::sqrt(-alpha)) + " = 1";
        return;
    }
    if (alpha < 0) alpha = -alpha, beta = -beta;
    const char sign = beta < 0 ? '-' : '+';
    equation_text += reduced_part('x', x0, std::sqrt(alpha)) + " " + sign + " " +
                     reduced_part('y', y0, std::sqrt(std::fabs(beta))) + " = 1";
}

void format_general_conic(double* k) {
    static const char* const suffixes[6] = {" x\xFD", " xy", " y\xFD", " x", " y", ""};
    reduce_to_whole_numbers(k, 6);
    const int first = std::fabs(k[0]) > epsilon() ? 0 : std::fabs(k[1]) > epsilon() ? 1 : 2;
    if (k[first] < 0)
        for (int i = first; i < 6; ++i) k[i] = -k[i];
    std::string text;
    for (int i = first; i < 6; ++i) {
        const std::string number = term_number_text(k[i]);
        if (number.empty()) continue;
        text += k[i] >= 0 ? " +" : " -";
        if (number != "1" || i == 5) text += " " + number;
        text += suffixes[i];
    }
    if (text.rfind(" + ", 0) == 0) text.erase(0, 3);
    else if (text.rfind(" - ", 0) == 0) text.replace(0, 3, "-");
    equation_text += text + " = 0";
}

// ------------------------------------------------------ degenerate conics

bool line_at_infinity(const double* l) { return l[0] == 0 && l[1] == 0; }

// The general form of a line, "recta infinita" for the line at infinity.
std::string general_line_text(const double* l) {
    double copy[3] = {l[0], l[1], l[2]};
    std::string text;
    format_line_equation(copy, text, 0, true);
    return text;
}

// A factor of the product: the line's general form without " = 0", in
// parentheses unless it is a single letter.
std::string factor_text(const double* l) {
    std::string text = general_line_text(l);
    if (text.size() >= 4 && text.compare(text.size() - 4, 4, " = 0") == 0) text.resize(text.size() - 4);
    return text.size() == 1 ? text : "(" + text + ")";
}

std::string polar_line_text(const double* l) {
    if (line_at_infinity(l)) return polar_infinity_text();
    double pf[3] = {};
    line_polar_form_in_frame(l[0], l[1], l[2], &pf[0], &pf[1]);
    std::string text;
    format_line_equation(pf, text, 0, false);
    return text;
}

std::string cartesian_pair_text(int16_t type, const double* l1, const double* l2) {
    const std::string at_infinity = word(EquationWord::LINE_AT_INFINITY);
    if (type == CONIC_LINE_AND_INFINITY) return general_line_text(l1) + word(EquationWord::AND) + at_infinity;
    if (type == CONIC_DOUBLE_LINE)
        return line_at_infinity(l1) ? at_infinity + " (double)" : square(factor_text(l1)) + " = 0";
    if (line_at_infinity(l1)) return at_infinity + word(EquationWord::AND) + general_line_text(l2);
    if (line_at_infinity(l2)) return general_line_text(l1) + " and " + at_infinity;
    const std::string f1 = factor_text(l1), f2 = factor_text(l2);
    if (f2.size() > 1) return f1 + " " + f2 + " = 0";
    if (f1 == "y" && f2 == "x") return "xy = 0";
    return f1 + f2 + " = 0";
}

std::string polar_pair_text(int16_t type, const double* l1, const double* l2) {
    if (type == CONIC_DOUBLE_LINE) return polar_line_text(l1);
    if (type == CONIC_LINE_AND_INFINITY) return polar_line_text(l1) + word(EquationWord::AND) + polar_infinity_text();
    return polar_line_text(l1) + word(EquationWord::AND) + polar_line_text(l2);
}

void format_degenerate_conic(const GeomObject* axes, const ConicWork& w) {
    UnitFrame u;
    if (!unit_frame(axes, &u)) return;
    double l1[3], l2[3];
    line_in_frame(u, w.a, w.b, w.c, l1);
    line_in_frame(u, w.d, w.e, w.f, l2);
    equation_text = axes_are_cartesian(axes) ? cartesian_pair_text(w.conic_type, l1, l2)
                                             : polar_pair_text(w.conic_type, l1, l2);
}

}  // namespace

void format_object_equation(const GeomObject* equation, const ConicWork& work) {
    const GeomObject* axes = equation->parents[1];
    set_equation_digits(equation);
    equation_text.clear();
    switch (work.conic_type) {
    case CONIC_PARALLEL_LINES:
    case CONIC_DOUBLE_LINE:
    case CONIC_CROSSING_LINES:
    case CONIC_LINE_AND_INFINITY: return format_degenerate_conic(axes, work);
    case CONIC_PARABOLA:
    case CONIC_ELLIPSE:
    case CONIC_HYPERBOLA:
    case CONIC_RECTANGULAR:
    case CONIC_CIRCLE: break;
    default: return;  // no real curve, or none determined
    }
    double k[6];
    if (!conic_in_frame(axes, work, k)) return;
    const bool cartesian = axes_are_cartesian(axes);
    if (std::fabs(k[0] - k[2]) < epsilon() && std::fabs(k[1]) < epsilon() && std::fabs(k[0]) > NEAR_ZERO &&
        std::fabs(k[2] / k[0] - 1) <= NEAR_ZERO)
        return format_circle_equation(k, equation, equation->style & 0xF0, cartesian);
    if (!cartesian) {
        if (work.conic_type == CONIC_CIRCLE || !format_focus_form(axes, work))
            equation_text = word(EquationWord::NOT_SIMPLE_POLAR);
        return;
    }
    double largest = 0;
    for (double v : k) largest = std::fmax(largest, std::fabs(v));
    if (equation->style == 0x40 && std::fabs(k[1]) / largest < epsilon() / 10 && std::fabs(k[0]) > epsilon() &&
        std::fabs(k[2]) > epsilon())
        return format_reduced_conic(k);
    format_general_conic(k);
}

void format_circle_equation(const double* k, const GeomObject* equation, int16_t form, bool cartesian) {
    const double a = k[0];
    const double cx = -k[3] / (2 * a), cy = -k[4] / (2 * a);
    const double radius = std::sqrt(std::fabs(cx * cx + cy * cy - k[5] / a));
    std::string& text = equation_text;
    if (!cartesian) return format_polar_circle(cx, cy, radius, k[5], equation->parents[1]);
    if (form == 0x20) {
        text += square(centre_term('x', cx)) + " + " + square(centre_term('y', cy)) + " = " + format_equation_number(radius);
        if (std::fabs(radius - 1) > epsilon()) text += SQUARE_CHAR;
        return;
    }
    text += square("x") + "+" + square("y");
    const char* const letters[3] = {"x", "y", ""};
    for (int i = 0; i < 3; ++i) {
        const double v = k[3 + i] / a;
        if (std::fabs(v) > epsilon()) text += expanded_term(v, letters[i]);
    }
    text += " = 0";
}

void line_polar_form_in_frame(double a, double b, double c, double* p, double* phi) {
    const double s = c / std::hypot(a, b);
    *p = std::fabs(s);
    *phi = std::atan2(-b, -a);
    if (s < 0) *phi += PI;
    if (*phi > PI) *phi -= 2 * PI;
    else if (*phi <= -PI) *phi += 2 * PI;
}
