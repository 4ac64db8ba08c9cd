// The checked-math layer at each domain edge: results and indications.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <numbers>

#include "calc/calc.h"
#include "calc/calc_internal.h"
#include "calc/checked_math.h"

namespace {

// The call is stored rather than its value, so that it runs inside the loop, after the indication
// has been reset.
struct MathCase {
    const char* name;
    std::function<double()> call;
    double result;
    int16_t indication;
};

TEST(CheckedMath, DomainEdgesGiveTheSubstitutesAndIndications) {
    const double pi = std::numbers::pi;
    const MathCase cases[] = {
        {"sqrt(-4) is the root of the magnitude", [] { return checked_sqrt(-4); }, 2.0, MATH_DOMAIN},
        {"sqrt(0) is no error", [] { return checked_sqrt(0); }, 0.0, MATH_NO_ERROR},
        {"atan2(0, 0) is -pi/2", [] { return checked_atan2(0, 0); }, -pi / 2, MATH_DOMAIN},
        {"atan2(1, 0) is no error", [] { return checked_atan2(1, 0); }, pi / 2, MATH_NO_ERROR},
        {"atan2(-1, 0) is no error", [] { return checked_atan2(-1, 0); }, -pi / 2, MATH_NO_ERROR},
        {"acos(1) is no error", [] { return checked_acos(1); }, 0.0, MATH_NO_ERROR},
        {"acos just above 1 is 0", [] { return checked_acos(1.0000001); }, 0.0, MATH_DOMAIN},
        {"asin(-2) is 0", [] { return checked_asin(-2); }, 0.0, MATH_DOMAIN},
        {"log(-1) is 0", [] { return checked_log(-1); }, 0.0, MATH_DOMAIN},
        {"log(0) is the lowest double", [] { return checked_log(0); }, -NO_ROOT_VALUE, MATH_OTHER},
        {"exp(1000) is the largest double", [] { return checked_exp(1000); }, NO_ROOT_VALUE, MATH_RANGE},
        {"pow(-8, 0.5) is 0", [] { return checked_pow(-8, 0.5); }, 0.0, MATH_DOMAIN},
        {"pow(1e200, 2) is the largest double", [] { return checked_pow(1e200, 2); }, NO_ROOT_VALUE, MATH_RANGE},
        {"sqrt(NaN) is 0", [] { return checked_sqrt(NAN); }, 0.0, MATH_DOMAIN},
    };
    for (const MathCase& c : cases) {
        // Without this, the error left by sqrt(-4) could still be standing when sqrt(0) is checked
        // for none.
        math_error_indication = MATH_NO_ERROR;
        const double r = c.call();
        EXPECT_DOUBLE_EQ(r, c.result) << c.name;
        // Needed beside the comparison above: EXPECT_DOUBLE_EQ accepts a few units in the last
        // place, and infinity is only one step beyond the largest double, so an overflow that was
        // let through would pass it.
        EXPECT_TRUE(std::isfinite(r)) << c.name;
        EXPECT_EQ(math_error_indication, c.indication) << c.name;
    }
}

// The handler is called directly with hand-made records: kind, function name, two arguments and
// the proposed result. Underflow is indicated as a range error and precision loss as other, with
// its 0.25 left alone. A domain error of atan2 replaces the proposed 9.
TEST(CheckedMath, TheHandlerKeepsTheProposedResultOfOtherKinds) {
    MathErrorRecord r{MathErrorKind::underflow, "exp", -1000, 0, 0.0};
    EXPECT_EQ(math_error_handler(&r), 1);
    EXPECT_EQ(math_error_indication, MATH_RANGE);
    r = {MathErrorKind::precision_loss, "sin", 1e300, 0, 0.25};
    EXPECT_EQ(math_error_handler(&r), 1);
    EXPECT_EQ(math_error_indication, MATH_OTHER);
    EXPECT_EQ(r.result, 0.25);
    r = {MathErrorKind::domain, "atan2", 3, 0.5, 9};
    math_error_handler(&r);
    EXPECT_EQ(r.result, 0.0);  // |x| not below 1e-10
    EXPECT_TRUE(is_undefined_value(NAN));
    EXPECT_EQ(bounded_result(-INFINITY), -NO_ROOT_VALUE);
}

TEST(CheckedMath, InitCalculatorIgnoresFloatingPointFaultsAndTakesItsBlocks) {
    init_calculator();
    // std::signal returns the handler it replaces, so setting the default one is how the test
    // reads what init_calculator installed.
    void (*previous)(int) = std::signal(SIGFPE, SIG_DFL);
    EXPECT_EQ(previous, SIG_IGN);
    for (void* block : calculator_work_blocks) EXPECT_NE(block, nullptr);
}

}  // namespace
