// Units of values: the unit record, the spellings a user types after a
// number, the arithmetic of units (products, quotients, rational powers,
// comparison), the units of object references and function results, and
// math functions of constants checked at compile time. Private to the
// calculator's sources (tests may include it).
//
// Base units: lengths in pixels of the drawing window, angles in radians;
// length_scale (pixels per centimetre) converts every metric and imperial
// length.
#pragma once

#include <array>
#include <cstdint>

struct GeomObject;

// Dimension slots of a unit record.
enum : int { SLOT_ANGLE = 0, SLOT_LENGTH = 1, UNIT_SLOTS = 4 };

// The unit of one value; copied by value. The exponent of slot k is
// exponent_num[k] / exponent_den[k]; a negative exponent is a positive
// numerator over the denominator -1.
struct UnitRecord {
    std::array<int16_t, UNIT_SLOTS> exponent_num;  // numerators (slots 2 and 3 reserved, kept 0)
    std::array<int16_t, UNIT_SLOTS> exponent_den;  // denominators (1 for whole exponents)
    double scale;                                  // base units in one display unit
};

// A value with its unit: the semantic value of the formula compiler.
struct UnitValue {
    double value;     // in base units
    UnitRecord unit;
    int16_t code_end; // index of the last compiled token that produces the value
};

// All numerators 0, all denominators 1, scale 1.0.
extern UnitRecord unit_none;
// The value 1.0 without unit.
extern UnitValue unit_value_one;

// The unit spellings one compilation used: "mm", "cm", "m", "km", "mil",
// "inc", "ft" or "mix"; "rd", the degree sign, "gr" or "mix". Empty at the
// start of each compilation.
extern std::array<char, 4> length_unit_name;
extern std::array<char, 4> angle_unit_name;
void reset_unit_names();

// The math functions of the formula language, in the order of its table.
enum class MathFunction : uint8_t {
    fabs, sqr, sqrt, log, log10, exp, floor, ceil, round, sin, asin, cos, acos, tan, atan,
    sinh, argsh, cosh, argch, tanh, argth, identite, sign,
};

// The function of the language at x through the checked-math layer (argth
// of 1 or -1 gives the largest double of its sign).
double apply_math_function(MathFunction function, double x);

// Reads a unit text (null: none) into unit; the result is the last
// exponent read (0 when no spelling was recognised).
int16_t parse_unit_string(const char* text, UnitRecord* unit);
// True when value is integral within 1e-10 and below 2147483647 in
// magnitude; *n receives the rounded integer.
bool value_as_integer(double value, int32_t* n);
void set_dimensionless(UnitRecord* unit);
void copy_unit(UnitRecord* dst, const UnitRecord& src);
bool is_dimensionless(const UnitRecord& unit);
// No length or reserved dimension, and an angle exponent not negative.
bool is_plain_angle(const UnitRecord& unit);
int16_t unit_gcd(int16_t a, int16_t b);
// Exponents add (sign +1) or subtract (-1); scales multiply or divide.
void multiply_units(UnitRecord* dst, const UnitRecord& a, const UnitRecord& b, int sign);
// Exponents times p/q; scale to the power p/q.
void unit_to_rational_power(UnitRecord* dst, const UnitRecord& src, int16_t p, int16_t q);
// 0 the same dimensions; 1 only a has one; -1 only b has one; -10 both
// have different ones, or either has a negative angle numerator.
int16_t compare_units(const UnitRecord& a, const UnitRecord& b);
// The unit a value object's unit code stands for (recording its name).
void unit_of_code(UnitRecord* unit, uint8_t code);
// The unit of the formula object's parent n (from 1); unit_none when there
// is no such parent.
void object_reference_unit(UnitRecord* unit, const GeomObject* formula, int16_t n);
// The unit of a function's result.
void function_result_unit(UnitRecord* result, const UnitRecord& argument, MathFunction function);
// A function of a constant, its domain checked: 0, or the error code (6
// square root, 7 logarithm, 8 argch, 10 argth, asin, acos) with the result
// 0.
int16_t compute_function_on_constant(UnitValue* result, MathFunction function, const UnitValue& argument);
// 0 radians, 1 degrees, 2 grads: the angle unit in force.
int16_t current_angle_unit();
