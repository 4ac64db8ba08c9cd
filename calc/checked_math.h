// The checked-math layer: every math function the measurements and the
// formulas use, with its domain tested first. Nothing raises, traps or
// prints: an error leaves an indication for the evaluator and a substitute
// result, and an overflow gives the largest double, never an infinity.
#pragma once

#include <cstdint>

// The value that stands for an infinite value or a missing root.
inline constexpr double NO_ROOT_VALUE = 1.7976931348623157e308;

// The math error indication: 0 none, and the kinds below.
enum : int16_t { MATH_NO_ERROR = 0, MATH_DOMAIN = 33, MATH_RANGE = 34, MATH_OTHER = 19 };
extern int16_t math_error_indication;

// What a math function reports to math_error_handler.
enum class MathErrorKind : uint8_t { domain, singularity, overflow, underflow, precision_loss, other };

struct MathErrorRecord {
    MathErrorKind kind;
    const char* function;  // "sqrt", "atan2", ...
    double first;          // the arguments (atan2: y, then x)
    double second;
    double result;         // proposed result; the handler may replace it
};

// Records the indication of the error and puts the substitute result in
// record->result. Always 1: handled, no message.
int16_t math_error_handler(MathErrorRecord* record);

// NaN, which no checked function returns, counts as an undefined value.
bool is_undefined_value(double value);
// ±NO_ROOT_VALUE for an infinity (indication 34), the value otherwise.
double bounded_result(double value);

double checked_sqrt(double x);
double checked_atan2(double y, double x);
double checked_acos(double x);
double checked_asin(double x);
double checked_log(double x);
double checked_log10(double x);
double checked_exp(double x);
double checked_pow(double base, double exponent);
