// The checked-math layer and its error handler.
#include "calc/checked_math.h"

#include <cmath>
#include <numbers>
#include <string_view>

// Arguments are tested before the library function is called, and an error goes through report to
// math_error_handler, which sets the indication and settles the substitute returned to the caller.
// Good results bypass the handler. Nothing here sets the indication back to MATH_NO_ERROR, so an
// error stays recorded through later successful calls until other code clears it.
int16_t math_error_indication;

namespace {

constexpr double ATAN2_X_TOLERANCE = 1e-10;

double report(MathErrorKind kind, const char* function, double first, double second, double proposed) {
    MathErrorRecord record{kind, function, first, second, proposed};
    math_error_handler(&record);
    return record.result;
}

// A result that overflowed or is not a number, reported as the library
// would; any other result passes unchanged.
double checked_result(const char* function, double first, double second, double result) {
    if (std::isnan(result)) return report(MathErrorKind::domain, function, first, second, 0.0);
    if (std::isinf(result)) return report(MathErrorKind::overflow, function, first, second, result);
    return result;
}

}  // namespace

int16_t math_error_handler(MathErrorRecord* record) {
    switch (record->kind) {
    case MathErrorKind::domain: {
        math_error_indication = MATH_DOMAIN;
        const std::string_view name = record->function ? record->function : "";
        // The root of the negated argument stands in: -4 gives 2. For atan2 with x near 0 the sign
        // of y picks the substitute, and y = 0 takes the negative one, -pi/2.
        if (name == "sqrt") record->result = std::sqrt(-record->first);
        else if (name == "atan2" && std::fabs(record->second) < ATAN2_X_TOLERANCE)
            record->result = record->first > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
        else record->result = 0.0;
        break;
    }
    case MathErrorKind::overflow:
    case MathErrorKind::underflow: math_error_indication = MATH_RANGE; break;
    // A singularity lands here and keeps the proposed value, so the log of 0 returns
    // -NO_ROOT_VALUE.
    default: math_error_indication = MATH_OTHER; break;
    }
    // Applied to every kind of error, these two steps make the substitute finite whatever was
    // proposed.
    record->result = bounded_result(record->result);
    if (std::isnan(record->result)) record->result = 0.0;
    return 1;
}

bool is_undefined_value(double value) { return std::isnan(value); }

double bounded_result(double value) {
    if (std::isinf(value)) return value > 0 ? NO_ROOT_VALUE : -NO_ROOT_VALUE;
    return value;
}

double checked_sqrt(double x) {
    if (std::isnan(x)) return report(MathErrorKind::domain, "sqrt", 0.0, 0.0, 0.0);
    if (x < 0) return report(MathErrorKind::domain, "sqrt", x, 0.0, 0.0);
    return checked_result("sqrt", x, 0.0, std::sqrt(x));
}

double checked_atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return report(MathErrorKind::domain, "atan2", y, x, 0.0);
    if (y == 0 && x == 0) return report(MathErrorKind::domain, "atan2", y, x, 0.0);
    return std::atan2(y, x);
}

double checked_acos(double x) {
    // Written as a negated range test so that NaN, which fails both comparisons, is reported too.
    if (!(x >= -1 && x <= 1)) return report(MathErrorKind::domain, "acos", x, 0.0, 0.0);
    return std::acos(x);
}

double checked_asin(double x) {
    if (!(x >= -1 && x <= 1)) return report(MathErrorKind::domain, "asin", x, 0.0, 0.0);
    return std::asin(x);
}

double checked_log(double x) {
    if (!(x >= 0)) return report(MathErrorKind::domain, "log", x, 0.0, 0.0);
    if (x == 0) return report(MathErrorKind::singularity, "log", x, 0.0, -NO_ROOT_VALUE);
    return checked_result("log", x, 0.0, std::log(x));
}

double checked_log10(double x) {
    if (!(x >= 0)) return report(MathErrorKind::domain, "log10", x, 0.0, 0.0);
    if (x == 0) return report(MathErrorKind::singularity, "log10", x, 0.0, -NO_ROOT_VALUE);
    return checked_result("log10", x, 0.0, std::log10(x));
}

double checked_exp(double x) {
    if (std::isnan(x)) return report(MathErrorKind::domain, "exp", x, 0.0, 0.0);
    const double result = std::exp(x);
    if (std::isinf(result)) return report(MathErrorKind::overflow, "exp", x, 0.0, result);
    // The exponential of -1000 rounds to 0 and is reported as an underflow, while that of minus
    // infinity is exactly 0 and passes.
    if (result == 0 && x > -INFINITY) return report(MathErrorKind::underflow, "exp", x, 0.0, 0.0);
    return result;
}

double checked_pow(double base, double exponent) {
    // A negative base needs a whole exponent: (-2)^3 passes and gives -8, while (-8)^0.5 is
    // reported and gives 0.
    if (base < 0 && exponent != std::floor(exponent))
        return report(MathErrorKind::domain, "pow", base, exponent, 0.0);
    if (base == 0 && exponent < 0) return report(MathErrorKind::singularity, "pow", base, exponent, NO_ROOT_VALUE);
    return checked_result("pow", base, exponent, std::pow(base, exponent));
}
