// Units of values: reading unit texts, the arithmetic of units, and the
// units of object references and function results.
#include "calc/units.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <string_view>

#include "calc/checked_math.h"
#include "figure/figure.h"
#include "figure/interactions.h"

// Units are kept as one exponent per dimension, a fraction whose sign sits in the denominator,
// plus a scale that turns a number in that unit into the internal value. They come from unit texts
// or from the unit codes of referenced objects, are combined by the arithmetic functions, and
// steer how a function is applied to a constant. Reading a unit also records its name in the two
// shared name buffers, which keep gathering until reset_unit_names is called.
UnitRecord unit_none = {{0, 0, 0, 0}, {1, 1, 1, 1}, 1.0};
// Copies unit_none at start-up, so it must stay below it: variables in one file are initialised
// from top to bottom.
UnitValue unit_value_one = {1.0, unit_none, 0};
// Holds up to three letters and a terminator. Empty means no length unit met yet, and "mix" means
// that different ones were met.
std::array<char, 4> length_unit_name;
std::array<char, 4> angle_unit_name;

namespace {

constexpr double INTEGRAL_TOLERANCE = 1e-10;
constexpr double LARGEST_INTEGRAL = 2147483647.0;
constexpr double RADIANS_PER_DEGREE = 0.017453292519943295;
constexpr double RADIANS_PER_GRAD = 0.015707963267948967;
constexpr char DEGREE_SIGN = '\xF8';  // code page 437

// One spelling of a unit: its factor is `factor`, times length_scale for
// lengths.
struct UnitSpelling {
    const char* text;
    int slot;
    // Lengths count in centimetres (mm is 0.1, m is 100) and angles in radians.
    double factor;
    // At most three letters, or record_name would cut it and the next comparison with the full
    // name would give "mix".
    const char* name;  // recorded in length_unit_name or angle_unit_name
};

constexpr char DEGREE_TEXT[] = {DEGREE_SIGN, 0};

// The numerator's spellings, in the order they are tried (a prefix match).
constexpr UnitSpelling numerator_spellings[] = {
    {"cm", SLOT_LENGTH, 1.0, "cm"},          {"mm", SLOT_LENGTH, 0.1, "mm"},
    {"mile", SLOT_LENGTH, 160934.0, "mil"},  {"m", SLOT_LENGTH, 100.0, "m"},
    {"km", SLOT_LENGTH, 100000.0, "km"},     {"inch", SLOT_LENGTH, 2.54, "inc"},
    {"\"", SLOT_LENGTH, 2.54, "inc"},        {"feet", SLOT_LENGTH, 30.48, "ft"},
    {"foot", SLOT_LENGTH, 30.48, "ft"},      {DEGREE_TEXT, SLOT_ANGLE, RADIANS_PER_DEGREE, DEGREE_TEXT},
    {"deg", SLOT_ANGLE, RADIANS_PER_DEGREE, DEGREE_TEXT}, {"gr", SLOT_ANGLE, RADIANS_PER_GRAD, "gr"},
    {"Gr", SLOT_ANGLE, RADIANS_PER_GRAD, "gr"}, {"grad", SLOT_ANGLE, RADIANS_PER_GRAD, "gr"},
    {"Grad", SLOT_ANGLE, RADIANS_PER_GRAD, "gr"}, {"rad", SLOT_ANGLE, 1.0, "rd"},
    {"rd", SLOT_ANGLE, 1.0, "rd"},           {"Rad", SLOT_ANGLE, 1.0, "rd"},
    {"Rd", SLOT_ANGLE, 1.0, "rd"},
};
// The denominator's, in their order.
constexpr UnitSpelling denominator_spellings[] = {
    {"cm", SLOT_LENGTH, 1.0, "cm"},   {"mm", SLOT_LENGTH, 0.1, "mm"},
    {"m", SLOT_LENGTH, 100.0, "m"},   {"km", SLOT_LENGTH, 100000.0, "km"},
    {"inch", SLOT_LENGTH, 2.54, "inc"}, {DEGREE_TEXT, SLOT_ANGLE, RADIANS_PER_DEGREE, DEGREE_TEXT},
    {"gr", SLOT_ANGLE, RADIANS_PER_GRAD, "gr"}, {"grad", SLOT_ANGLE, RADIANS_PER_GRAD, "gr"},
    {"rad", SLOT_ANGLE, 1.0, "rd"},
};

// Letters that continue a spelling before its exponent ("miles", "inches",
// "degree", "grad").
bool is_spelling_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The first name is stored, an equal one changes nothing, and a different one turns the buffer
// into "mix": "cm" then "mm" ends as "mix", and it stays so until the reset.
void record_name(std::array<char, 4>* names, const char* name) {
    if (names->front() == 0) {
        // strncpy writes no terminator when the name fills all three places, so it is set
        // separately.
        std::strncpy(names->data(), name, 3);
        (*names)[3] = 0;
    } else if (std::strcmp(names->data(), name) != 0) {
        std::strcpy(names->data(), "mix");
    }
}

void record_spelling(const UnitSpelling& s) {
    record_name(s.slot == SLOT_LENGTH ? &length_unit_name : &angle_unit_name, s.name);
}

double spelling_factor(const UnitSpelling& s) { return s.slot == SLOT_LENGTH ? s.factor * length_scale : s.factor; }

// The first spelling that prefixes the text; *end is after its letters.
const UnitSpelling* match_spelling(std::string_view text, const UnitSpelling* first, const UnitSpelling* last,
                                   size_t* end) {
    // The first match wins, so a longer spelling must stand before its own prefix if their factors
    // differ: "mm" and "mile" come before "m". "gr" may precede "grad" because both mean the same.
    for (const UnitSpelling* s = first; s != last; ++s) {
        if (!text.starts_with(s->text)) continue;
        size_t i = std::strlen(s->text);
        // Letters after a word belong to it, as in "miles"; after the inch mark or the degree sign
        // the exponent is expected at once.
        if (s->text[0] != '"' && s->text[0] != DEGREE_SIGN)
            while (i < text.size() && is_spelling_letter(text[i])) ++i;
        *end = i;
        return s;
    }
    return nullptr;
}

// The exponent after a spelling: an optional "^", an optional minus sign
// (honoured), one digit; 1 without a digit.
int16_t read_exponent(std::string_view text, size_t i) {
    // "cm2" and "cm^2" both give 2, "cm-1" gives -1, and a lone minus sign also gives -1. Each
    // step checks the bounds, since the text may end right after the spelling.
    if (i < text.size() && text[i] == '^') ++i;
    int16_t sign = 1;
    if (i < text.size() && text[i] == '-') {
        sign = -1;
        ++i;
    }
    if (i < text.size() && text[i] >= '0' && text[i] <= '9') return static_cast<int16_t>(sign * (text[i] - '0'));
    return sign;
}

// Puts exponent e into the slot (a negative one as e over -1).
void set_slot_exponent(UnitRecord* unit, int slot, int16_t e) {
    // -2 is stored as 2 over -1, and 0 as 0 over 1.
    unit->exponent_num[slot] = static_cast<int16_t>(e < 0 ? -e : e);
    unit->exponent_den[slot] = static_cast<int16_t>(e < 0 ? -1 : 1);
}

int16_t read_numerator(std::string_view text, UnitRecord* unit, int* slot) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    size_t end = 0;
    const UnitSpelling* s = match_spelling(text, std::begin(numerator_spellings), std::end(numerator_spellings), &end);
    // An unknown or empty numerator leaves the unit and the slot untouched, so "1/cm" still
    // reaches the denominator with slot -1 and exponent 0.
    if (!s) return 0;
    const int16_t e = read_exponent(text, end);
    set_slot_exponent(unit, s->slot, e);
    // The factor is raised along with the exponent: "m2" scales by (100 * length_scale) squared.
    unit->scale *= std::pow(spelling_factor(*s), e);
    record_spelling(*s);
    *slot = s->slot;
    return e;
}

// A denominator of the numerator's own dimension divides by its factor and
// cancels the exponents it shares; another dimension takes a negative
// exponent.
int16_t read_denominator(std::string_view text, UnitRecord* unit, int numerator_slot, int16_t numerator_e) {
    size_t end = 0;
    const UnitSpelling* s =
        match_spelling(text, std::begin(denominator_spellings), std::end(denominator_spellings), &end);
    // An unknown denominator is ignored, and the numerator's exponent is passed on as the result.
    if (!s) return numerator_e;
    const int16_t e = read_exponent(text, end);
    // "cm3/cm" leaves exponent 2. "m/cm" leaves exponent 0 but a scale of 100, so a unit without
    // dimension can still have a scale other than 1.
    if (s->slot == numerator_slot) set_slot_exponent(unit, s->slot, static_cast<int16_t>(numerator_e - e));
    else set_slot_exponent(unit, s->slot, static_cast<int16_t>(-e));
    unit->scale /= std::pow(spelling_factor(*s), e);
    record_spelling(*s);
    return e;
}

// Multiplying a numerator by this gives the sign of the whole exponent without a division.
int16_t slot_sign(const UnitRecord& u, int k) { return u.exponent_den[k] < 0 ? -1 : 1; }

}  // namespace

// Without this, names from units read earlier would still count and could turn the next one into
// "mix".
void reset_unit_names() {
    length_unit_name.fill(0);
    angle_unit_name.fill(0);
}

// Returns the exponent read last, so the denominator's when there is a known one, and 0 for a null
// or unrecognised text. The full result is in *unit, which is overwritten in every case.
int16_t parse_unit_string(const char* text, UnitRecord* unit) {
    *unit = unit_none;
    if (!text) return 0;
    const std::string_view all(text);
    // Only the first slash splits the text; without one, substr takes it whole as the numerator.
    const size_t slash = all.find('/');
    // -1 matches no slot, so a denominator without a numerator always gets a negative exponent.
    int numerator_slot = -1;
    int16_t e = read_numerator(all.substr(0, slash), unit, &numerator_slot);
    if (slash != std::string_view::npos) e = read_denominator(all.substr(slash + 1), unit, numerator_slot, e);
    return e;
}

// Accepts values within about 1e-10 of an integer on either side; n may be null when only the test
// is wanted. The range check comes first, so that the cast to int32_t cannot overflow.
bool value_as_integer(double x, int32_t* n) {
    if (!std::isfinite(x) || !(std::fabs(x) < LARGEST_INTEGRAL)) return false;
    const bool integral = (x - std::floor(x) < INTEGRAL_TOLERANCE) ||
                          (std::floor(x + INTEGRAL_TOLERANCE) - INTEGRAL_TOLERANCE < x &&
                           std::floor(x + INTEGRAL_TOLERANCE) > x - INTEGRAL_TOLERANCE);
    if (!integral) return false;
    // Widening by the tolerance before cutting reaches the near integer: 2.99999999999 gives 3 and
    // -2.99999999999 gives -3, where a bare cast would give 2 and -2.
    if (n) *n = static_cast<int32_t>(x > 0 ? std::floor(x + INTEGRAL_TOLERANCE) : std::ceil(x - INTEGRAL_TOLERANCE));
    return true;
}

void set_dimensionless(UnitRecord* unit) { *unit = {{0, 0, 0, 0}, {1, 1, 1, 1}, 1.0}; }
void copy_unit(UnitRecord* dst, const UnitRecord& src) { *dst = src; }

// Looks at the exponents only; the scale may still differ from 1.
bool is_dimensionless(const UnitRecord& unit) {
    for (int16_t n : unit.exponent_num)
        if (n != 0) return false;
    return true;
}

// True also for a unit without any dimension, so callers that care must test is_dimensionless
// first. The loop starts at 1 and so counts on SLOT_ANGLE being slot 0.
bool is_plain_angle(const UnitRecord& unit) {
    for (int k = 1; k < UNIT_SLOTS; ++k)
        if (unit.exponent_num[k] != 0) return false;
    return unit.exponent_num[SLOT_ANGLE] * slot_sign(unit, SLOT_ANGLE) >= 0;
}

// Works on absolute values by halving and subtracting. With one argument 0 the result is the
// other's absolute value, and with both 0 it is 0, so callers must guard their division.
int16_t unit_gcd(int16_t a, int16_t b) {
    uint32_t u = static_cast<uint32_t>(std::abs(a)), v = static_cast<uint32_t>(std::abs(b));
    if (u == 0) return static_cast<int16_t>(v);
    if (v == 0) return static_cast<int16_t>(u);
    int shift = 0;
    // Twos shared by both are taken out here and put back by the final shift: 12 and 18 become 6
    // and 9 with shift 1, the loop reaches 3, and the result is 6.
    while (((u | v) & 1) == 0) {
        u >>= 1;
        v >>= 1;
        ++shift;
    }
    while ((u & 1) == 0) u >>= 1;
    // Both numbers are odd when subtracted, so the difference is even and v keeps shrinking until
    // it reaches 0.
    do {
        while ((v & 1) == 0) v >>= 1;
        if (u > v) std::swap(u, v);
        v -= u;
    } while (v != 0);
    return static_cast<int16_t>(u << shift);
}

// A sign of 1 adds the exponents for a product, and -1 subtracts them for a quotient. The result
// is built in a local record, so dst may be a or b.
void multiply_units(UnitRecord* dst, const UnitRecord& a, const UnitRecord& b, int sign) {
    UnitRecord r = a;
    for (int k = 0; k < UNIT_SLOTS; ++k) {
        int32_t an = a.exponent_num[k], ad = a.exponent_den[k], bn = b.exponent_num[k], bd = b.exponent_den[k];
        int32_t num, den;
        if (ad == bd) {
            num = an + sign * bn;
            den = ad;
        } else {
            // Puts both exponents over a common denominator: 1/2 plus 1/1 gives 3/2. The gcd
            // divides both terms of the sum, so no remainder is lost.
            const int32_t g = std::max<int32_t>(1, unit_gcd(static_cast<int16_t>(ad), static_cast<int16_t>(bd)));
            num = (an * bd + sign * bn * ad) / g;
            den = ad * bd / g;
        }
        // Only fractions that come out whole are reduced: 2/2 becomes 1/1, while 2/4 stays as it
        // is, which compare_units allows for.
        if (den != 1 && den != 0 && num % den == 0) {
            num /= den;
            den = 1;
        }
        // Brings the sign back to the denominator: dividing a plain number by cm2 gives -2 over 1,
        // stored as 2 over -1.
        if (num < 0 && den > 0) {
            num = -num;
            den = -den;
        }
        r.exponent_num[k] = static_cast<int16_t>(num);
        r.exponent_den[k] = static_cast<int16_t>(num == 0 ? 1 : den);
    }
    r.scale = sign > 0 ? a.scale * b.scale : a.scale / b.scale;
    *dst = r;
}

// Multiplies each exponent by p/q and reduces it: the square root of cm2 goes from 2/1 to 2/2 and
// then 1/1. q must not be 0.
void unit_to_rational_power(UnitRecord* dst, const UnitRecord& src, int16_t p, int16_t q) {
    UnitRecord r = src;
    for (int k = 0; k < UNIT_SLOTS; ++k) {
        int32_t num = src.exponent_num[k] * p, den = src.exponent_den[k] * q;
        const int16_t g = unit_gcd(static_cast<int16_t>(num), static_cast<int16_t>(den));
        if (g != 0 && g != 1) {
            num /= g;
            den /= g;
        }
        if (num < 0) {
            num = -num;
            den = -den;
        }
        r.exponent_num[k] = static_cast<int16_t>(num);
        r.exponent_den[k] = static_cast<int16_t>(num == 0 ? 1 : den);
    }
    r.scale = checked_pow(src.scale, static_cast<double>(p) / q);
    *dst = r;
}

// Returns 0 for equal dimensions, 1 if only a has one, -1 if only b has one, and -10 if they clash
// or if either angle exponent is negative. Scales are not compared, so mm and cm count as equal.
int16_t compare_units(const UnitRecord& a, const UnitRecord& b) {
    if (a.exponent_num[SLOT_ANGLE] * slot_sign(a, SLOT_ANGLE) < 0 ||
        b.exponent_num[SLOT_ANGLE] * slot_sign(b, SLOT_ANGLE) < 0)
        return -10;
    // Cross-multiplying compares the fractions without reducing them, so 2/4 equals 1/2; the signs
    // in the denominators still tell 1/1 from 1/-1.
    bool equal = true;
    for (int k = 0; k < UNIT_SLOTS; ++k)
        if (a.exponent_num[k] * b.exponent_den[k] != b.exponent_num[k] * a.exponent_den[k]) equal = false;
    if (equal) return 0;
    const bool a_has = !is_dimensionless(a), b_has = !is_dimensionless(b);
    if (a_has && !b_has) return 1;
    if (a_has && b_has) return -10;
    return -1;
}

// Splits the code into kind and index: 0x21 is cm, and 0x42 is square metres with scale (100 *
// length_scale) squared. Codes outside the tables give unit_none and record no name.
void unit_of_code(UnitRecord* unit, uint8_t code) {
    *unit = unit_none;
    static constexpr const char* length_names[] = {"mm", "cm", "m", "km"};
    static constexpr double length_factors[] = {0.1, 1.0, 100.0, 100000.0};
    static constexpr const char* angle_names[] = {"rd", DEGREE_TEXT, "gr"};
    static constexpr double angle_factors[] = {1.0, RADIANS_PER_DEGREE, RADIANS_PER_GRAD};
    const int kind = code >> 5, index = code & 31;
    if ((kind == 1 || kind == 2) && index < 4) {
        const double f = length_factors[index] * length_scale;
        set_slot_exponent(unit, SLOT_LENGTH, static_cast<int16_t>(kind));
        unit->scale = kind == 1 ? f : f * f;
        record_name(&length_unit_name, length_names[index]);
    } else if (kind == 4 && index < 3) {
        set_slot_exponent(unit, SLOT_ANGLE, 1);
        unit->scale = angle_factors[index];
        record_name(&angle_unit_name, angle_names[index]);
    }
}

// n counts from 1; a missing parent list or an n out of range gives unit_none.
void object_reference_unit(UnitRecord* unit, const GeomObject* formula, int16_t n) {
    *unit = unit_none;
    if (!formula || !formula->parents || n < 1 || n > formula->parent_count) return;
    unit_of_code(unit, number_unit_code(formula->parents[n - 1]));
}

void function_result_unit(UnitRecord* result, const UnitRecord& argument, MathFunction function) {
    switch (function) {
    case MathFunction::sqrt: unit_to_rational_power(result, argument, 1, 2); break;
    case MathFunction::sqr: unit_to_rational_power(result, argument, 2, 1); break;
    case MathFunction::fabs:
    case MathFunction::floor:
    case MathFunction::ceil:
    case MathFunction::round:
    case MathFunction::identite: *result = argument; break;
    case MathFunction::asin:
    case MathFunction::acos:
    case MathFunction::atan:
        *result = unit_none;
        // Inverse functions return radians, so the scale of 1 and the denominator of 1 from
        // unit_none already fit.
        result->exponent_num[SLOT_ANGLE] = 1;
        break;
    default: *result = unit_none; break;
    }
}

namespace {

// Returns an error number, or 0 when x may be used. An argth argument of exactly 1 or -1 passes,
// because apply_math_function has its own result for it.
int16_t domain_error(MathFunction f, double x) {
    switch (f) {
    case MathFunction::sqrt: return x < 0 ? 6 : 0;
    case MathFunction::log:
    case MathFunction::log10: return x < 0 ? 7 : 0;
    case MathFunction::argch: return x <= 1 ? 8 : 0;
    case MathFunction::argth: return std::fabs(x) > 1 ? 10 : 0;
    case MathFunction::asin:
    case MathFunction::acos: return (x > 1 || x < -1) ? 10 : 0;
    default: return 0;
    }
}

double angle_unit_radians() {
    switch (current_angle_unit()) {
    case 1: return RADIANS_PER_DEGREE;
    case 2: return RADIANS_PER_GRAD;
    default: return 1.0;
    }
}

}  // namespace

// Angles go in and come out in radians; converting is left to the caller. Arguments are expected
// to have passed domain_error where that matters.
double apply_math_function(MathFunction f, double x) {
    switch (f) {
    case MathFunction::fabs: return std::fabs(x);
    case MathFunction::sqr: return bounded_result(x * x);
    case MathFunction::sqrt: return checked_sqrt(x);
    case MathFunction::log: return checked_log(x);
    case MathFunction::log10: return checked_log10(x);
    case MathFunction::exp: return checked_exp(x);
    case MathFunction::floor: return std::floor(x);
    case MathFunction::ceil: return std::ceil(x);
    // Halves go upwards: 2.5 gives 3 and -2.5 gives -2.
    case MathFunction::round: return std::floor(x + 0.5);
    case MathFunction::sin: return std::sin(x);
    case MathFunction::asin: return checked_asin(x);
    case MathFunction::cos: return std::cos(x);
    case MathFunction::acos: return checked_acos(x);
    case MathFunction::tan: return bounded_result(std::tan(x));
    case MathFunction::atan: return std::atan(x);
    case MathFunction::sinh: return bounded_result(std::sinh(x));
    case MathFunction::argsh: return std::asinh(x);
    case MathFunction::cosh: return bounded_result(std::cosh(x));
    case MathFunction::argch: return checked_log(x + checked_sqrt(x * x - 1));
    case MathFunction::tanh: return std::tanh(x);
    case MathFunction::argth:
        // At 1 the quotient below would divide by 0, and at -1 it would take the logarithm of 0.
        if (std::fabs(x) == 1) return x > 0 ? NO_ROOT_VALUE : -NO_ROOT_VALUE;
        return 0.5 * checked_log((1 + x) / (1 - x));
    case MathFunction::identite: return x;
    case MathFunction::sign: return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
    }
    return x;
}

namespace {

bool rounds_in_display_unit(MathFunction f) {
    return f == MathFunction::floor || f == MathFunction::ceil || f == MathFunction::round;
}

bool is_trigonometric(MathFunction f) {
    return f == MathFunction::sin || f == MathFunction::cos || f == MathFunction::tan;
}

}  // namespace

// Checks the domain on the internal value first; an error gives value 0 without a unit and returns
// the error number. Otherwise the argument is converted as the function needs, the function
// applied, and the unit worked out separately from the argument's.
int16_t compute_function_on_constant(UnitValue* result, MathFunction function, const UnitValue& argument) {
    result->code_end = argument.code_end;
    const int16_t error = domain_error(function, argument.value);
    if (error) {
        result->value = 0;
        result->unit = unit_none;
        return error;
    }
    double x = argument.value;
    const double scale = argument.unit.scale;
    // Rounding must act on the number as written: round of 2.6 mm is held as 0.26 * length_scale,
    // is divided back to 2.6, rounded to 3, and multiplied again to give 3 mm.
    const bool display = rounds_in_display_unit(function) && scale != 1 && scale != 0;
    if (display) x /= scale;
    if (is_trigonometric(function)) {
        // A bare number is read in the current angle unit, so 90 in degrees becomes pi/2. A plain
        // angle is already in radians, and any other unit is divided out, so that sin of 2 cm
        // takes 2.
        if (is_dimensionless(argument.unit)) x *= angle_unit_radians();
        else if (!is_plain_angle(argument.unit) && scale != 0) x /= scale;
    }
    double y = apply_math_function(function, x);
    if (display) y *= scale;
    function_result_unit(&result->unit, argument.unit, function);
    result->value = bounded_result(y);
    return 0;
}

// Returns 0 for radians, 1 for degrees and 2 for grads. Axes decide only when exactly one is
// shown; with none or several, the preference applies.
int16_t current_angle_unit() {
    const GeomObject* shown_axes = nullptr;
    int count = 0;
    for (GeomObject* o : figure_objects())
        if (type_code(o) == TYPE_AXES && (o->flags & OBJ_SHOWN)) {
            shown_axes = o;
            ++count;
        }
    if (count != 1) return preferences.angle_unit;
    // Read as a signed byte, so a stored 255 is -1 and means radians, as do styles from 3 up; 0
    // and 1 both mean degrees.
    const int8_t style = static_cast<int8_t>(shown_axes->style);
    if (style == 2) return 2;
    if (style >= 3 || style < 0) return 0;
    return 1;
}
