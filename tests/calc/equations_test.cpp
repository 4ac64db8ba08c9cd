// Equation texts of lines, circles and conics on objects built in code:
// the forms, the reduction to whole numbers, the frames (standard, oblique,
// polar), the degenerate conics and the numbers' edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <numbers>
#include <string>
#include <vector>

#include "calc/calc_internal.h"
#include "calc/equations.h"
#include "conics/conic_geometry.h"
#include "figure/figure.h"
#include "figure/interactions.h"
#include "shell/toolbox/text_boxes.h"
#include "tests/calc/object_board.h"

namespace {

constexpr double PI = std::numbers::pi;
constexpr double S = 30;  // pixels per unit

// Objects with their records; they live as long as the fixture.
struct Board : ObjectBoard {
    Board() { length_scale = S; }

    // The standard axes, cartesian (style 0) or polar in degrees (1).
    GeomObject* standard_axes(uint8_t style = 0) {
        GeomObject* a = make(TYPE_AXES, {{0, 0, 0, 0}, {S, 0, 0, 0}, {0, -S, 0, 0}});
        a->sides = 1;
        a->style = style;
        return a;
    }
    GeomObject* axes(ValueRecord o, ValueRecord u, ValueRecord v, uint8_t style = 0) {
        GeomObject* a = make(TYPE_AXES, {o, u, v});
        a->style = style;
        return a;
    }
    // The line through (x, y) with direction (dx, dy), all in units, y up.
    GeomObject* line(double x, double y, double dx, double dy) {
        return make(TYPE_LINE, {{x * S, -y * S, 0, 0}, {dx * S, -dy * S, 0, 0}});
    }
    GeomObject* circle(double cx, double cy, double r) {
        return make(TYPE_CIRCLE, {{cx * S, -cy * S, 0, 0}, {(cx + r) * S, -cy * S, r * S, 0}});
    }
    // A conic from its coefficients in pixels (A x² + 2B xy + C y² + 2D x + 2E y + F).
    GeomObject* conic(double a, double b, double c, double d, double e, double f) {
        ConicWork w{};
        w.a = a, w.b = b, w.c = c, w.d = d, w.e = e, w.f = f;
        const double none[5] = {};
        classify_conic(w, none, none);
        return conic_of(w);
    }
    GeomObject* conic_of(const ConicWork& w) {
        GeomObject* o = make(TYPE_CONIC, std::vector<ValueRecord>(CONIC_VALUE_COUNT));
        write_conic_data(o, conic_data_from(w, 0));
        return o;
    }
    // A degenerate conic of two lines a·X + b·Y + c = 0 in pixels.
    GeomObject* pair(int16_t type, std::array<double, 3> l1, std::array<double, 3> l2) {
        ConicWork w{};
        w.a = l1[0], w.b = l1[1], w.c = l1[2], w.d = l2[0], w.e = l2[1], w.f = l2[2];
        w.conic_type = type;
        return conic_of(w);
    }
    GeomObject* equation(GeomObject* curve, GeomObject* axes, int8_t decimals, uint8_t form = 0) {
        GeomObject* e = make(TYPE_EQUATION, {{0, 0, 0, 0}, {0, 0, 0, 0}}, {curve, axes});
        e->kind = &tool_kinds[KIND_EQCO];
        e->method = 1;
        e->thickness = static_cast<uint8_t>(decimals);
        e->style = form;
        return e;
    }
};

// The text of the object's equation.
std::string text_of(GeomObject* equation) {
    equation_text.clear();
    format_equation_text(equation);
    return equation_text;
}

// UTF-8 in the test, code page 437 in the text.
std::string cp(const char* utf8) { return cp437_text(utf8); }

struct Case {
    const char* name;
    double x, y, dx, dy;  // the line, in units
    int8_t decimals;
    const char* general;
    const char* explicit_form;
};

TEST(LineEquations, GeneralAndExplicitFormsInTheStandardAxes) {
    const double r2 = std::sqrt(2.0);
    const Case cases[] = {
        {"0.5x - 0.25y + 1 = 0", 0, 4, 1, 2, 2, "2x - y + 4 = 0", "y = 2x + 4"},
        {"three units up", 5, 3, 1, 0, 4, "y - 3 = 0", "y = 3"},
        {"through x = 2", 2, 7, 0, -1, 4, "x - 2 = 0", "x = 2"},
        {"1, sqrt 2, 0 at d 2", 0, 0, r2, -1, 2, "29x + 41y = 0", "y = -29x/41"},
        {"1, sqrt 2, 0 at d 4", 0, 0, r2, -1, 4, "7.0711x + 10y = 0", "y = -0.7071x"},
        {"y = x", 1, 1, 2, 2, 4, "x - y = 0", "y = x"},
        {"y = (2x + 3)/5", 1, 1, 5, 2, 4, "2x - 5y + 3 = 0", "y = (2x + 3)/5"},
        {"y = -x + 3/4", 0, 0.75, 1, -1, 4, "4x + 4y - 3 = 0", "y = -x + 3/4"},
        {"x = 3/2", 1.5, 0, 0, 1, 4, "2x - 3 = 0", "x = 3/2"},
    };
    for (const Case& c : cases) {
        Board b;
        GeomObject* axes = b.standard_axes();
        GeomObject* line = b.line(c.x, c.y, c.dx, c.dy);
        EXPECT_EQ(text_of(b.equation(line, axes, c.decimals)), c.general) << c.name;
        EXPECT_EQ(text_of(b.equation(line, axes, c.decimals, 0x10)), c.explicit_form) << c.name;
    }
}

TEST(LineEquations, ExplicitFormsWithWholeCoefficients) {
    struct Whole {
        int32_t a, b, c;
        const char* text;
    };
    const Whole cases[] = {
        {0, -4, 3, "y = 3/4"},  {0, 1, 2, "y = -2"},           {2, -1, 0, "y = 2x"},
        {2, -1, 3, "y = 2x + 3"}, {4, 4, -3, "y = -x + 3/4"},  {2, -3, 3, "y = 2x/3 + 1"},
        {2, -5, 3, "y = (2x + 3)/5"}, {2, 5, 3, "y = -(2x + 3)/5"}, {1, -5, 3, "y = (x + 3)/5"},
        {1, 0, 2, "x = -2"},    {2, 0, -3, "x = 3/2"},         {1, 0, 0, "x = 0"},
        {0, 3, 0, "y = 0"},
    };
    for (const Whole& c : cases) {
        std::string text;
        format_explicit_line_integer(c.a, c.b, c.c, text);
        EXPECT_EQ(text, c.text) << c.a << ' ' << c.b << ' ' << c.c;
    }
    equation_digits = 2;
    equation_epsilon = 0.01f;
    const struct {
        double a, b, c;
        const char* text;
    } real[] = {{0.5, -1, 1.25, "y = 0.5x + 1.25"}, {1, 1, 2, "y = -x - 2"}, {2, 0, -3, "x = 1.5"}, {0, 2, -0.001, "y = 0"}};
    for (const auto& c : real) {
        std::string text;
        const double k[3] = {c.a, c.b, c.c};
        format_explicit_line_real(k, text);
        EXPECT_EQ(text, c.text);
    }
}

TEST(LineEquations, ObliqueFramesAndLinesAtInfinity) {
    Board b;
    // First axis (30, 0), second (30, -30): the point O + 1·U + 1·V is (60, -30).
    GeomObject* oblique = b.axes({0, 0, 0, 0}, {S, 0, 0, 0}, {S, -S, 0, 0});
    // The window's line x = 2 units is u + v = 2 in this frame.
    EXPECT_EQ(text_of(b.equation(b.line(2, 0, 0, 1), oblique, 4)), "x + y - 2 = 0");
    GeomObject* far = b.line(0, 0, 1, 0);
    far->flags |= OBJ_INFINITE;
    EXPECT_EQ(text_of(b.equation(far, b.standard_axes(), 4)), cp("recta infinita"));
    EXPECT_EQ(text_of(b.equation(far, b.standard_axes(1), 4)), std::string("r=\xB0"));
    // Axes with no inverse leave the text as it was.
    GeomObject* flat = b.axes({0, 0, 0, 0}, {S, 0, 0, 0}, {2 * S, 0, 0, 0});
    equation_text = "before";
    EXPECT_FALSE(format_coordinate_equation(b.equation(b.line(2, 0, 0, 1), flat, 4)));
    EXPECT_EQ(equation_text, "before");
}

TEST(LineEquations, PolarForms) {
    const double c30 = std::cos(PI / 6), s30 = std::sin(PI / 6);
    const double n102 = 102 * PI / 180, n78 = -102 * PI / 180;
    const struct {
        double x, y, dx, dy;
        const char* text;
    } cases[] = {
        {0, 0, 1, 1, "t = 45\xF8"},
        {0, 0, -1, 1, "t = -45\xF8"},
        {0, 0, 0, 1, "t = 90\xF8"},
        {0, 0, 1, 0, "t = 0\xF8"},
        {5, 2, 1, 0, "r = 2/sin t"},
        {2, -1, 0, 1, "r = 2/cos t"},
        {-2, 0, 0, 1, "r = -2/cos t"},
        {2 * c30, 2 * s30, -s30, c30, "r = 2/cos(t-30\xF8)"},
        {2 * std::cos(n102), 2 * std::sin(n102), -std::sin(n102), std::cos(n102), "r = 2/sin(t-12\xF8)"},
        {1.5 * std::cos(n78), 1.5 * std::sin(n78), -std::sin(n78), std::cos(n78), "r = -1.5/sin(t+12\xF8)"},
    };
    for (const auto& c : cases) {
        Board b;
        EXPECT_EQ(text_of(b.equation(b.line(c.x, c.y, c.dx, c.dy), b.standard_axes(1), 4)), c.text);
    }
}

TEST(EquationNumbers, DecimalsWholeNumbersAndLongValues) {
    Board b;
    GeomObject* e = b.equation(nullptr, nullptr, 2);
    set_equation_digits(e);
    EXPECT_EQ(format_equation_number(2.50), "2.5");
    EXPECT_EQ(format_equation_number(3.0001), "3");
    EXPECT_EQ(format_equation_number(-0.001), "0");
    std::string t;
    append_signed_number(0.004, t);
    EXPECT_EQ(t, "");
    append_signed_number(-2.996, t);
    EXPECT_EQ(t, " - 3");
    // Beyond 32 bits whole numbers are still written in full.
    EXPECT_EQ(term_number_text(6e9), "6000000000");
    EXPECT_EQ(term_number_text(1.23789), "1.23");
    // d from a file beyond 16 is clamped, and "%.16f" of a large value
    // needs no fixed buffer.
    e->thickness = 100;
    set_equation_digits(e);
    EXPECT_EQ(equation_digits, 16);
    EXPECT_GT(equation_epsilon, 0.0f);
    EXPECT_EQ(term_number_text(1e300).size(), 318u);
    EXPECT_EQ(format_equation_number(-1e300).size(), 302u);
    e->thickness = static_cast<uint8_t>(-5);
    set_equation_digits(e);
    EXPECT_EQ(equation_digits, 0);
}

TEST(EquationNumbers, PhaseReductionAndAngleUnits) {
    equation_epsilon = 1e-4f;
    const struct {
        double in;
        const char* text;
        double out;
    } cases[] = {
        {0, "c", 0},           {PI / 2, "s", 0},          {PI, "-c", 0},         {-PI / 2, "-s", 0},
        {-PI, "-c", 0},        {PI / 3, "s", -PI / 6},     {PI / 6, "c", PI / 6}, {5 * PI / 6, "-c", -PI / 6},
        {-PI / 3, "-s", PI / 6}, {-5 * PI / 6, "-c", PI / 6}, {-PI / 6, "c", -PI / 6},
    };
    for (const auto& c : cases) {
        double phi = c.in;
        EXPECT_STREQ(reduce_phase_angle(&phi), c.text) << c.in;
        EXPECT_NEAR(phi, c.out, 1e-12) << c.in;
    }
    double a = PI;
    EXPECT_STREQ(angle_in_axes_unit(nullptr, &a, 1), "gr");
    EXPECT_NEAR(a, 200, 1e-9);
    a = PI;
    EXPECT_STREQ(angle_in_axes_unit(nullptr, &a, 3), "");
    EXPECT_NEAR(a, 1, 1e-12);
    Board b;
    a = 1;
    EXPECT_STREQ(angle_in_axes_unit(b.standard_axes(3), &a, 0), "rd");
    EXPECT_EQ(a, 1);
}

TEST(CircleEquations, FormsAndFrames) {
    Board b;
    GeomObject* c = b.circle(1, -2, 3);
    EXPECT_EQ(text_of(b.equation(c, b.standard_axes(), 4, 0x20)), cp("(x - 1)² + (y + 2)² = 3²"));
    EXPECT_EQ(text_of(b.equation(c, b.standard_axes(), 4, 0)), cp("x²+y²-2x+4y-4 = 0"));
    GeomObject* unit = b.circle(0, 0, 1);
    EXPECT_EQ(text_of(b.equation(unit, b.standard_axes(), 4, 0x20)), cp("x² + y² = 1"));
    EXPECT_EQ(text_of(b.equation(unit, b.standard_axes(1), 4)), "r=1");
    const double c30 = std::cos(PI / 6), s30 = std::sin(PI / 6);
    EXPECT_EQ(text_of(b.equation(b.circle(2 * c30, 2 * s30, 2), b.standard_axes(1), 4)), cp("r=4cos(t-30°)"));
    EXPECT_EQ(text_of(b.equation(b.circle(2 * c30, 2 * s30, 2), b.standard_axes(2), 4)), "r=4cos(t-33.3333gr)");
    EXPECT_EQ(text_of(b.equation(b.circle(3, 0, 2), b.standard_axes(1), 4)), cp("r² - 6r*cos(t)+5 = 0"));
    EXPECT_EQ(text_of(b.equation(b.circle(-3, 0, 2), b.standard_axes(1), 4)), cp("r² + 6r*cos(t)+5 = 0"));
    // The expanded form leaves out a coefficient 1.
    EXPECT_EQ(text_of(b.equation(b.circle(-0.5, 0, 1), b.standard_axes(), 4)), cp("x²+y²+x-0.75 = 0"));
}

TEST(CircleEquations, StraightAndInfiniteCircles) {
    Board b;
    // Centre at infinity: the line through record 1 with normal record 0.
    GeomObject* straight = b.make(TYPE_CIRCLE, {{0, S, 0, 255}, {0, -3 * S, 0, 0}});
    preferences.equation_forms = 0;
    EXPECT_EQ(text_of(b.equation(straight, b.standard_axes(), 4)), cp("y - 3 = 0 y recta infinita"));
    preferences.equation_forms = 0x10;
    EXPECT_EQ(text_of(b.equation(straight, b.standard_axes(), 4)), cp("y = 3 y recta infinita"));
    preferences.equation_forms = preference_start_values.equation_forms;
    GeomObject* far = b.make(TYPE_CIRCLE, {{0, 0, 0, 0}, {1, 0, 0, 255}});
    EXPECT_EQ(text_of(b.equation(far, b.standard_axes(), 4)), cp("Doble recta infinita"));
    EXPECT_EQ(text_of(b.equation(far, b.standard_axes(1), 4)), cp("r²=∞"));
    GeomObject* neither = b.make(TYPE_CIRCLE, {{0, 0, 0, 255}, {1, 0, 0, 255}});
    GeomObject* e = b.equation(neither, b.standard_axes(), 4);
    format_equation_text(e);
    EXPECT_TRUE(e->flags & OBJ_MISSING);
}

TEST(ConicEquations, ReducedAndGeneralForms) {
    Board b;
    // x²/9 + y²/4 = 1 in units.
    GeomObject* ellipse = b.conic(1, 0, 2.25, 0, 0, -8100);
    EXPECT_EQ(text_of(b.equation(ellipse, b.standard_axes(), 4, 0x40)), cp("x²/3² + y²/2² = 1"));
    EXPECT_EQ(text_of(b.equation(ellipse, b.standard_axes(), 4, 0)), cp("4 x² + 9 y² - 36 = 0"));
    // (x - 2)²/16 - (y + 1)² = 1.
    GeomObject* hyperbola = b.conic(1, 0, -16, -60, 480, -25200);
    EXPECT_EQ(text_of(b.equation(hyperbola, b.standard_axes(), 4, 0x40)), cp("(x - 2)²/4² - (y + 1)² = 1"));
    // (y - 1)²/4 - x²/9 = 1: the transverse axis is the second axis.
    GeomObject* upright = b.conic(-4, 0, 9, 0, 270, -24300);
    EXPECT_EQ(text_of(b.equation(upright, b.standard_axes(), 4, 0x40)), cp("(y - 1)²/2² - x²/3² = 1"));
    // (x - 40000)²/4 + y² = 1: a centre far out is written in full.
    GeomObject* far = b.conic(1, 0, 4, -1.2e6, 0, 1.44e12 - 3600);
    EXPECT_EQ(text_of(b.equation(far, b.standard_axes(), 4, 0x40)), cp("(x - 40000)²/2² + y² = 1"));
    // x² - 2xy + 3y² + 4x - 5 = 0 in units: y is -Y/30, x is X/30.
    GeomObject* general = b.conic(1, 1, 3, 60, 0, -4500);
    EXPECT_EQ(text_of(b.equation(general, b.standard_axes(), 4, 0)), cp("x² - 2 xy + 3 y² + 4 x - 5 = 0"));
    // A tilted conic keeps its general form when the reduced one is asked for.
    EXPECT_EQ(text_of(b.equation(general, b.standard_axes(), 4, 0x40)), cp("x² - 2 xy + 3 y² + 4 x - 5 = 0"));
}

TEST(ConicEquations, FocusFormInPolarAxes) {
    Board b;
    // (x - 2)²/9 + y²/5 = 1: a focus at the origin, the near vertex at (-1, 0).
    GeomObject* ellipse = b.conic(1, 0, 1.8, -60, 0, -4500);
    EXPECT_EQ(text_of(b.equation(ellipse, b.standard_axes(1), 4)), "r=1.6667/(1-0.6667cos t)");
    GeomObject* moved = b.conic(1, 0, 1.8, -63, 0, -4500);
    EXPECT_EQ(text_of(b.equation(moved, b.standard_axes(1), 4)), cp("no es una ecuación polar \"simple\""));
    // (x + 3)²/4 - y²/5 = 1: the focus (0, 0) of the branch whose vertex is
    // (-1, 0); the numerator stays positive.
    GeomObject* hyperbola = b.conic(1, 0, -0.8, 90, 0, 4500);
    EXPECT_EQ(text_of(b.equation(hyperbola, b.standard_axes(1), 4)), "r=2.5/(1-1.5cos t)");
    // y² = 4x: the focus (1, 0) moved to the pole by the axes' origin.
    GeomObject* axes = b.axes({S, 0, 0, 0}, {S, 0, 0, 0}, {0, -S, 0, 0}, 1);
    GeomObject* parabola = b.conic(0, 0, 1, -60, 0, 0);
    EXPECT_EQ(text_of(b.equation(parabola, axes, 4)), "r=2/(1-cos t)");
}

TEST(ConicEquations, DegenerateConics) {
    Board b;
    // x - y = 0 and x + y = 0 in units are X + Y = 0 and X - Y = 0 in pixels.
    GeomObject* crossing = b.pair(CONIC_CROSSING_LINES, {1, 1, 0}, {1, -1, 0});
    EXPECT_EQ(text_of(b.equation(crossing, b.standard_axes(), 4)), "(x - y) (x + y) = 0");
    EXPECT_EQ(text_of(b.equation(crossing, b.standard_axes(1), 4)), cp("t = 45° y t = -45°"));
    GeomObject* twice = b.pair(CONIC_DOUBLE_LINE, {1, 1, 0}, {5, 6, 7});
    EXPECT_EQ(text_of(b.equation(twice, b.standard_axes(), 4)), cp("(x - y)² = 0"));
    EXPECT_EQ(text_of(b.equation(twice, b.standard_axes(1), 4)), cp("t = 45°"));
    GeomObject* axis = b.pair(CONIC_DOUBLE_LINE, {1, 0, 0}, {0, 0, 1});
    EXPECT_EQ(text_of(b.equation(axis, b.standard_axes(), 4)), cp("x² = 0"));
    GeomObject* both_axes = b.pair(CONIC_CROSSING_LINES, {0, 1, 0}, {1, 0, 0});
    EXPECT_EQ(text_of(b.equation(both_axes, b.standard_axes(), 4)), "xy = 0");
    GeomObject* parallel = b.pair(CONIC_PARALLEL_LINES, {1, 0, -60}, {1, 0, 0});
    EXPECT_EQ(text_of(b.equation(parallel, b.standard_axes(), 4)), "(x - 2)x = 0");
    GeomObject* with_infinity = b.pair(CONIC_LINE_AND_INFINITY, {1, 1, 0}, {0, 0, 1});
    EXPECT_EQ(text_of(b.equation(with_infinity, b.standard_axes(), 4)), cp("x - y = 0 y recta infinita"));
    EXPECT_EQ(text_of(b.equation(with_infinity, b.standard_axes(1), 4)), cp("t = 45° y r=░"));
    GeomObject* second_far = b.pair(CONIC_PARALLEL_LINES, {1, 1, 0}, {0, 0, 1});
    EXPECT_EQ(text_of(b.equation(second_far, b.standard_axes(), 4)), cp("x - y = 0 and recta infinita"));
    GeomObject* first_far = b.pair(CONIC_PARALLEL_LINES, {0, 0, 1}, {1, 1, 0});
    EXPECT_EQ(text_of(b.equation(first_far, b.standard_axes(), 4)), cp("recta infinita y x - y = 0"));
    for (int16_t type : {CONIC_NO_CURVE, CONIC_UNDETERMINED}) {
        ConicWork w{};
        w.a = 1, w.c = 1, w.f = 1, w.conic_type = type;
        equation_text = "old";
        format_object_equation(b.equation(nullptr, b.standard_axes(), 4), w);
        EXPECT_EQ(equation_text, "") << type;
    }
}

TEST(ConicEquations, PolarLinesOfAFrameMeasureFromItsOrigin) {
    // In the frame the line u = 2 lies 2 units from the frame's origin,
    // wherever that origin sits in the window.
    double p = 0, phi = 0;
    line_polar_form_in_frame(1, 0, -2, &p, &phi);
    EXPECT_DOUBLE_EQ(p, 2);
    EXPECT_DOUBLE_EQ(phi, 0);
    line_polar_form_in_frame(0, 1, 3, &p, &phi);
    EXPECT_DOUBLE_EQ(p, 3);
    EXPECT_DOUBLE_EQ(phi, -PI / 2);
    Board b;
    GeomObject* shifted = b.axes({3 * S, -S, 0, 0}, {S, 0, 0, 0}, {0, -S, 0, 0}, 1);
    // x = 5 and y = 1 in the window's units are u = 2 and v = 0 in the frame.
    GeomObject* pair = b.pair(CONIC_CROSSING_LINES, {1, 0, -150}, {0, 1, 30});
    EXPECT_EQ(text_of(b.equation(pair, shifted, 4)), cp("r = 2/cos t y t = 0°"));
}

TEST(EquationObjects, TheTextIsRebuiltWhileTheBoxSitsAtItsAnchor) {
    Board b;
    GeomObject* line = b.line(0, 3, 1, 0);
    GeomObject* e = b.equation(line, b.standard_axes(), 4);
    e->values[0].undefined = 255;
    e->text_box = create_textbox(0, 0, 50, 20, 5);
    ASSERT_NE(e->text_box, nullptr);
    compute_equation_object(e);
    EXPECT_STREQ(e->text_box->text, "y - 3 = 0");  // the box grew to hold it
    EXPECT_EQ(e->values[0].undefined, 0);
    line->values[0].y = -4 * S;
    e->values[0].x = 7;  // being dragged: the anchor is not the last one
    compute_equation_object(e);
    EXPECT_STREQ(e->text_box->text, "y - 3 = 0");
    compute_equation_object(e);  // dropped: the anchor is the last one again
    EXPECT_STREQ(e->text_box->text, "y - 4 = 0");
    free_textbox(e->text_box);
    // A circle both straight and at infinity has no equation.
    GeomObject* nowhere = b.equation(b.make(TYPE_CIRCLE, {{0, 1, 0, 255}, {1, 0, 0, 255}}), b.standard_axes(), 4);
    compute_equation_object(nowhere);
    EXPECT_TRUE(nowhere->flags & OBJ_MISSING);
}

}  // namespace
