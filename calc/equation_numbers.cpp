// What every equation text shares: the axes' frame, the decimals and
// tolerance of the equation being written, numbers with trailing zeros
// removed, signed terms of sums, angles in the polar axes' unit and the
// reduction of a phase, and the scaling of coefficients to small whole
// numbers. Numbers are written in the C locale, never into a fixed buffer
// that a long number could pass.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "calc/equations.h"
#include "figure/figure.h"
#include "figure/interactions.h"

std::string equation_text;
int16_t equation_digits = 4;
float equation_epsilon = 1e-4f;

namespace {

constexpr double PI = std::numbers::pi;
constexpr int MAX_DIGITS = 16;
// Whole numbers below this magnitude are exact in a double.
constexpr double EXACT_WHOLE_LIMIT = 9007199254740992.0;  // 2^53

double epsilon() { return equation_epsilon; }

// x with `decimals` decimals; at most 309 digits, a sign, a point and 16
// decimals.
std::string fixed_text(double x, int decimals) {
    char buffer[400];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

bool near_whole(double v, double* whole) {
    *whole = std::floor(v + 0.5);
    return std::fabs(v - *whole) <= epsilon();
}

// |v| with 4 or 16 decimals, cut d places after the point.
std::string cut_real_text(double v) {
    std::string text = fixed_text(v, equation_digits <= 4 ? 4 : MAX_DIGITS);
    const size_t point = text.find('.');
    if (point == std::string::npos) return text;
    text.resize(std::min(text.size(), point + 1 + equation_digits));
    if (text.back() == '.') text.pop_back();
    return text;
}

// A whole number in full.
std::string whole_text(double whole) {
    return std::fabs(whole) < EXACT_WHOLE_LIMIT ? fixed_text(whole, 0) : cut_real_text(whole);
}

}  // namespace

AxesFrame axes_frame(const GeomObject* axes) {
    if (axes->sides == 1) return AxesFrame{0, 0, length_scale, 0, 0, -length_scale};
    const ValueRecord* v = axes->values;
    return AxesFrame{v[0].x, v[0].y, v[1].x, v[1].y, v[2].x, v[2].y};
}

bool axes_are_cartesian(const GeomObject* axes) { return axes->style == 0; }

void set_equation_digits(const GeomObject* equation) {
    const int d = static_cast<int8_t>(equation->thickness);
    equation_digits = static_cast<int16_t>(std::clamp(d, 0, MAX_DIGITS));
    equation_epsilon = static_cast<float>(std::pow(10.0, -equation_digits));
}

std::string format_equation_number(double x) {
    std::string text = fixed_text(x, equation_digits);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

std::string term_number_text(double x) {
    const double v = std::fabs(x);
    if (v <= epsilon()) return "";
    double whole = 0;
    return near_whole(v, &whole) ? whole_text(whole) : cut_real_text(v);
}

void append_signed_number(double x, std::string& text) {
    if (std::fabs(x) <= epsilon()) return;
    text += x >= 0 ? " + " : " - ";
    text += term_number_text(x);
}

void append_char(std::string& text, char c) { text += c; }

const char* angle_in_axes_unit(const GeomObject* axes, double* angle, int16_t style) {
    const int index = axes ? axes->style - 1 : style;
    switch (index) {
    case 1: *angle /= PI / 200; return "gr";
    case 2: return "rd";
    case 3: *angle /= PI; return "";
    default: *angle /= PI / 180; return "\xF8";
    }
}

const char* reduce_phase_angle(double* phi) {
    struct Phase {
        double angle;
        const char* text;
    };
    static constexpr Phase quarter_turns[] = {
        {0, "c"}, {PI / 2, "s"}, {PI, "-c"}, {3 * PI / 2, "-s"}, {-PI / 2, "-s"}, {-PI, "-c"}, {-3 * PI / 2, "s"},
    };
    for (const Phase& q : quarter_turns)
        if (std::fabs(*phi - q.angle) <= epsilon()) {
            *phi = 0;
            return q.text;
        }
    if (*phi > 0) {
        if (std::fabs(*phi - PI / 2) < PI / 4) {
            *phi -= PI / 2;
            return "s";
        }
        if (*phi >= 3 * PI / 4) {
            *phi -= PI;
            return "-c";
        }
        return "c";
    }
    if (std::fabs(*phi + PI / 2) < PI / 4) {
        *phi += PI / 2;
        return "-s";
    }
    if (*phi + PI <= PI / 4) {
        *phi += PI;
        return "-c";
    }
    return "c";
}

std::string phase_shift_text(double phi, const GeomObject* axes, int16_t style) {
    const char* unit = angle_in_axes_unit(axes, &phi, style);
    return (phi >= 0 ? "-" + format_equation_number(phi) : "+" + format_equation_number(-phi)) + unit;
}

bool reduce_to_whole_numbers(double* coefficients, int n) {
    double m = 0;
    for (int i = 0; i < n; ++i) m = std::max(m, std::fabs(coefficients[i]));
    if (m == 0) return false;
    double smallest = 1, whole = 0;
    for (int i = 0; i < n; ++i)
        if (coefficients[i] != 0) smallest = std::min(smallest, std::fabs(coefficients[i]) / m);
    int k0 = 1;
    while (k0 < 101 && !near_whole(k0 * smallest, &whole)) ++k0;
    for (int k = k0; k <= 100; k += k0) {
        bool all_whole = true;
        for (int i = 0; i < n && all_whole; ++i) all_whole = near_whole(k * std::fabs(coefficients[i]) / m, &whole);
        if (!all_whole) continue;
        for (int i = 0; i < n; ++i) coefficients[i] *= k / m;
        return true;
    }
    for (int i = 0; i < n; ++i) coefficients[i] *= 10 / m;
    return false;
}
