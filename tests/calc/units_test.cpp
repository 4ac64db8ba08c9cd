// Units: unit texts, the arithmetic of units, references and functions.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "calc/calc_internal.h"
#include "calc/checked_math.h"
#include "calc/units.h"
#include "figure/figure.h"
#include "figure/interactions.h"

namespace {

struct UnitTextCase {
    const char* text;
    double value_of_3;  // 3 in that unit, in base units, at 30 px per cm
    int16_t angle;      // signed exponents
    int16_t length;
};

int16_t exponent(const UnitRecord& u, int slot) {
    return static_cast<int16_t>(u.exponent_den[slot] < 0 ? -u.exponent_num[slot] : u.exponent_num[slot]);
}

TEST(Units, UnitTextsGiveTheirScaleAndExponents) {
    length_scale = 30.0;
    const double deg = std::numbers::pi / 180, grad = std::numbers::pi / 200;
    const UnitTextCase cases[] = {
        {"cm", 90.0, 0, 1},
        {"  mm", 9.0, 0, 1},
        {"m", 9000.0, 0, 1},
        {"km", 9e6, 0, 1},
        {"inch", 3 * 76.2, 0, 1},
        {"inches", 3 * 76.2, 0, 1},
        {"\"", 3 * 76.2, 0, 1},
        {"feet", 3 * 914.4, 0, 1},
        {"foot", 3 * 914.4, 0, 1},
        {"mile", 3 * 4828020.0, 0, 1},
        {"cm^2", 2700.0, 0, 2},
        {"cm2", 2700.0, 0, 2},
        {"miles2", 3 * 4828020.0 * 4828020.0, 0, 2},
        {"inches2", 3 * 76.2 * 76.2, 0, 2},
        {"cm^-1", 0.1, 0, -1},           // the minus sign is honoured
        {"cm/mm", 30.0, 0, 0},           // the denominator divides by its own factor
        {"\xF8/cm2", 3 * deg / 900, 1, -2},
        {"\xF8", 3 * deg, 1, 0},
        {"deg", 3 * deg, 1, 0},
        {"degree", 3 * deg, 1, 0},
        {"gr", 3 * grad, 1, 0},
        {"Gr", 3 * grad, 1, 0},
        {"grad", 3 * grad, 1, 0},
        {"Grad", 3 * grad, 1, 0},
        {"rad", 3.0, 1, 0},
        {"rd", 3.0, 1, 0},
        {"Rad", 3.0, 1, 0},
        {"Rd", 3.0, 1, 0},
        {"kg", 3.0, 0, 0},
        {"", 3.0, 0, 0},
    };
    for (const UnitTextCase& c : cases) {
        UnitRecord u;
        parse_unit_string(c.text, &u);
        EXPECT_NEAR(3 * u.scale, c.value_of_3, 1e-9 * std::fabs(c.value_of_3)) << c.text;
        EXPECT_EQ(exponent(u, SLOT_ANGLE), c.angle) << c.text;
        EXPECT_EQ(exponent(u, SLOT_LENGTH), c.length) << c.text;
    }
    UnitRecord u;
    parse_unit_string(nullptr, &u);
    EXPECT_TRUE(is_dimensionless(u));
}

TEST(Units, SpellingsRecordTheirNamesAndMixedOnesMix) {
    reset_unit_names();
    UnitRecord u;
    parse_unit_string("cm", &u);
    EXPECT_STREQ(length_unit_name.data(), "cm");
    parse_unit_string("cm", &u);
    EXPECT_STREQ(length_unit_name.data(), "cm");
    parse_unit_string("inch", &u);
    EXPECT_STREQ(length_unit_name.data(), "mix");
    parse_unit_string("mm", &u);
    EXPECT_STREQ(length_unit_name.data(), "mix");
    parse_unit_string("grad", &u);
    EXPECT_STREQ(angle_unit_name.data(), "gr");
}

TEST(Units, IntegralValues) {
    int32_t n = 0;
    EXPECT_TRUE(value_as_integer(3.00000000001, &n));
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(value_as_integer(-2.99999999999, &n));
    EXPECT_EQ(n, -3);
    EXPECT_FALSE(value_as_integer(2.5, &n));
    EXPECT_FALSE(value_as_integer(3e9, &n));
    EXPECT_FALSE(value_as_integer(NAN, &n));
}

TEST(Units, ArithmeticOfUnits) {
    EXPECT_EQ(unit_gcd(0, 6), 6);
    EXPECT_EQ(unit_gcd(12, 18), 6);
    EXPECT_EQ(unit_gcd(-4, 6), 2);
    length_scale = 30.0;
    UnitRecord cm, deg, r;
    parse_unit_string("cm", &cm);
    parse_unit_string("deg", &deg);
    multiply_units(&r, cm, cm, 1);
    EXPECT_EQ(exponent(r, SLOT_LENGTH), 2);
    EXPECT_DOUBLE_EQ(r.scale, 900.0);
    multiply_units(&r, deg, cm, -1);
    EXPECT_EQ(exponent(r, SLOT_LENGTH), -1);
    EXPECT_EQ(exponent(r, SLOT_ANGLE), 1);
    unit_to_rational_power(&r, cm, 1, 2);
    EXPECT_EQ(r.exponent_num[SLOT_LENGTH], 1);
    EXPECT_EQ(r.exponent_den[SLOT_LENGTH], 2);
    EXPECT_NEAR(r.scale, std::sqrt(30.0), 1e-12);
    UnitRecord half = r;
    multiply_units(&r, half, half, 1);  // 1/2 + 1/2 = 1/1
    EXPECT_EQ(r.exponent_num[SLOT_LENGTH], 1);
    EXPECT_EQ(r.exponent_den[SLOT_LENGTH], 1);

    UnitRecord per_deg;
    parse_unit_string("cm/\xF8", &per_deg);
    EXPECT_EQ(compare_units(cm, cm), 0);
    EXPECT_EQ(compare_units(cm, unit_none), 1);
    EXPECT_EQ(compare_units(unit_none, cm), -1);
    EXPECT_EQ(compare_units(cm, deg), -10);
    EXPECT_EQ(compare_units(per_deg, per_deg), -10);  // a negative angle exponent
}

TEST(Units, ObjectReferencesTakeTheUnitOfTheirCode) {
    length_scale = 30.0;
    struct Case {
        uint8_t code;
        double scale;
        int16_t angle, length;
    } cases[] = {
        {0x21, 30.0, 0, 1},  {0x20, 3.0, 0, 1},      {0x23, 3e6, 0, 1},
        {0x41, 900.0, 0, 2}, {0x43, 900.0 * 1e10, 0, 2},
        {0x81, std::numbers::pi / 180, 1, 0}, {0x80, 1.0, 1, 0}, {0x00, 1.0, 0, 0}, {0x27, 1.0, 0, 0},
    };
    for (const Case& c : cases) {
        GeomObject number{}, formula{};
        number.dash = static_cast<int16_t>(c.code << 8);
        GeomObject* parents[] = {&number};
        formula.parents = parents;
        formula.parent_count = 1;
        UnitRecord u;
        object_reference_unit(&u, &formula, 1);
        EXPECT_NEAR(u.scale, c.scale, 1e-9 * c.scale) << int(c.code);
        EXPECT_EQ(exponent(u, SLOT_ANGLE), c.angle) << int(c.code);
        EXPECT_EQ(exponent(u, SLOT_LENGTH), c.length) << int(c.code);
        object_reference_unit(&u, &formula, 2);  // no such parent
        EXPECT_TRUE(is_dimensionless(u));
    }
}

TEST(Units, FunctionsOfConstants) {
    length_scale = 30.0;
    UnitRecord area, deg;
    parse_unit_string("cm2", &area);
    parse_unit_string("deg", &deg);
    UnitValue r{};
    EXPECT_EQ(compute_function_on_constant(&r, MathFunction::sqrt, UnitValue{3600.0, area, 0}), 0);
    EXPECT_DOUBLE_EQ(r.value, 60.0);
    EXPECT_EQ(exponent(r.unit, SLOT_LENGTH), 1);
    EXPECT_EQ(compute_function_on_constant(&r, MathFunction::sin, UnitValue{30 * deg.scale, deg, 0}), 0);
    EXPECT_NEAR(r.value, 0.5, 1e-12);  // a plain angle is taken in radians
    preferences.angle_unit = 1;
    EXPECT_EQ(compute_function_on_constant(&r, MathFunction::sin, UnitValue{30.0, unit_none, 0}), 0);
    EXPECT_NEAR(r.value, 0.5, 1e-12);  // a plain number in the current angle unit
    preferences.angle_unit = preference_start_values.angle_unit;
    UnitRecord cm;
    parse_unit_string("cm", &cm);
    EXPECT_EQ(compute_function_on_constant(&r, MathFunction::round, UnitValue{2.6 * 30, cm, 0}), 0);
    EXPECT_DOUBLE_EQ(r.value, 90.0);  // rounded in centimetres
    struct ErrorCase {
        MathFunction f;
        double x;
        int16_t code;
    } errors[] = {
        {MathFunction::sqrt, -1, 6}, {MathFunction::log, -1, 7},   {MathFunction::log10, -0.5, 7},
        {MathFunction::argch, 1, 8}, {MathFunction::argth, 1.5, 10}, {MathFunction::asin, 1.01, 10},
        {MathFunction::acos, -2, 10}, {MathFunction::argth, 0.5, 0},
    };
    for (const ErrorCase& e : errors) {
        EXPECT_EQ(compute_function_on_constant(&r, e.f, UnitValue{e.x, unit_none, 0}), e.code) << e.x;
        if (e.code) {
            EXPECT_EQ(r.value, 0.0);
        }
    }
    EXPECT_EQ(compute_function_on_constant(&r, MathFunction::asin, UnitValue{1.0, unit_none, 0}), 0);
    EXPECT_EQ(exponent(r.unit, SLOT_ANGLE), 1);
    EXPECT_EQ(compute_function_on_constant(&r, MathFunction::exp, UnitValue{1000.0, unit_none, 0}), 0);
    EXPECT_EQ(r.value, NO_ROOT_VALUE);
}

}  // namespace
