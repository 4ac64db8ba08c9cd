// The formula evaluator: the compiled postfix list run on a value stack
// against the current values of the formula's parents, and the random
// draws of rand() and random between.
#include <algorithm>
#include <array>
#include <cmath>

#include "calc/checked_math.h"
#include "calc/formula.h"
#include "figure/figure.h"
#include "figure/random.h"

namespace {

enum : int16_t { ERROR_DIVISION_BY_ZERO = 3, ERROR_NEGATIVE_POWER = 4, ERROR_UNDEFINED_POWER = 5,
                 ERROR_SQUARE_ROOT = 6, ERROR_ARGCH = 8, ERROR_MODULUS = 10 };

std::array<double, FORMULA_STACK_MAX> stack;

// An operator's result: an infinity becomes the largest double with a
// range indication; NaN is a domain error.
double bounded(double v, bool* failed) {
    if (std::isnan(v)) {
        math_error_indication = MATH_DOMAIN;
        *failed = true;
        return v;
    }
    if (std::isinf(v)) {
        math_error_indication = MATH_RANGE;
        return v > 0 ? NO_ROOT_VALUE : -NO_ROOT_VALUE;
    }
    return v;
}

// a op b; false when the evaluation stops.
bool apply_operator(char op, double a, double b, double* r) {
    bool failed = false;
    switch (op) {
    case '+': *r = bounded(a + b, &failed); break;
    case '-': *r = bounded(a - b, &failed); break;
    case '*': *r = bounded(a * b, &failed); break;
    case '/':
        if (b == 0) {
            formula_error_code = ERROR_DIVISION_BY_ZERO;
            return false;
        }
        *r = bounded(a / b, &failed);
        break;
    case 'M': *r = a >= b ? a : b; break;
    case 'm': *r = a <= b ? a : b; break;
    case 'r': *r = random_between(a, b); break;
    case '^':
        if (a < 0 && !value_as_integer(b, nullptr)) {
            formula_error_code = ERROR_NEGATIVE_POWER;
            return false;
        }
        if (b < 0 && a == 0) {
            formula_error_code = ERROR_UNDEFINED_POWER;
            return false;
        }
        *r = bounded(std::pow(a, b), &failed);
        break;
    default: return false;
    }
    return !failed;
}

// The error code of a domain error of the function, 0 when it goes on.
int16_t domain_error_code(MathFunction f, double x) {
    switch (f) {
    case MathFunction::sqrt:
    case MathFunction::log:
    case MathFunction::log10: return x < 0 ? ERROR_SQUARE_ROOT : 0;
    case MathFunction::asin:
    case MathFunction::acos:
    case MathFunction::argth: return ERROR_MODULUS;
    case MathFunction::argch: return ERROR_ARGCH;
    default: return 0;
    }
}

// f(x) in *r; false when the evaluation stops. A range error (an overflow)
// stays indicated for the result.
bool apply_function(MathFunction f, double x, double* r) {
    const int16_t before = math_error_indication;
    math_error_indication = MATH_NO_ERROR;
    if (f == MathFunction::argth && std::fabs(x) == 1) {
        *r = x > 0 ? NO_ROOT_VALUE : -NO_ROOT_VALUE;
        math_error_indication = MATH_RANGE;
        formula_error_code = ERROR_MODULUS;
        return false;
    }
    *r = apply_math_function(f, x);
    bool failed = false;
    *r = bounded(*r, &failed);
    const int16_t indication = math_error_indication;
    if (indication == MATH_DOMAIN) {
        formula_error_code = domain_error_code(f, x);
        if (formula_error_code || failed) return false;
    } else if (indication == MATH_OTHER) {
        return false;
    }
    const bool overflow = indication == MATH_RANGE && std::fabs(*r) == NO_ROOT_VALUE;
    math_error_indication = overflow || before == MATH_RANGE ? MATH_RANGE : MATH_NO_ERROR;
    return true;
}

// The value of parent n (from 1) of the formula; false when it has none.
bool parent_value(const GeomObject* formula, int32_t n, double* v) {
    if (!formula || !formula->parents || n < 1 || n > formula->parent_count) return false;
    const GeomObject* parent = formula->parents[n - 1];
    if (!parent || !parent->values || parent->value_count < 1) return false;
    *v = parent->values[0].z;
    return true;
}

}  // namespace

double random_fraction() { return random_number() / static_cast<double>(RANDOM_NUMBER_MAX); }

double random_between(double low, double high) {
    const int32_t r = random_number();
    const double lo = std::min(low, high), hi = std::max(low, high);
    const bool lo_finite = lo > -NO_ROOT_VALUE, hi_finite = hi < NO_ROOT_VALUE;
    if (lo_finite && hi_finite) return lo + r * (hi - lo) / RANDOM_NUMBER_MAX;
    if (hi_finite) return -NO_ROOT_VALUE;
    if (lo_finite) return NO_ROOT_VALUE;
    return r > RANDOM_NUMBER_MAX / 2 ? NO_ROOT_VALUE : -NO_ROOT_VALUE;
}

int16_t evaluate_compiled_formula(const GeomObject* formula, const FormulaToken* tokens, double* result) {
    int top = 0;  // values on the stack
    *result = 0;
    for (const FormulaToken* t = tokens;; ++t) {
        double v = 0;
        switch (t->kind) {
        case FORMULA_END:
            if (top != 1) return 1;
            *result = stack[0];
            return 0;
        case FORMULA_REFERENCE:
            if (!parent_value(formula, t->reference, &v)) return 1;
            break;
        case FORMULA_REAL:
        case FORMULA_INFINITY: v = t->value; break;
        case FORMULA_FUNCTION:
            if (top < 1) return 1;
            if (!apply_function(t->function, stack[top - 1], result)) return 1;
            stack[top - 1] = *result;
            continue;
        case FORMULA_OPERATOR:
            if (t->op == 'R') {
                v = random_fraction();
                break;
            }
            if (t->op == 'n') {
                if (top < 1) return 1;
                stack[top - 1] = -stack[top - 1];
                continue;
            }
            if (top < 2) return 1;
            if (!apply_operator(t->op, stack[top - 2], stack[top - 1], result)) return 1;
            stack[--top - 1] = *result;
            continue;
        default: return 1;
        }
        if (top == FORMULA_STACK_MAX) return 1;
        stack[top++] = v;
    }
}
