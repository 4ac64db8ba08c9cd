// The calculator as a user meets it: "Calcular" from the measurement tools
// opens it at the bottom of the screen; typed expressions are evaluated
// with Enter, and their errors reported.
#include <gtest/gtest.h>

#include <string>

#include "tests/program/headless.h"
#include "tests/program/script_steps.h"

namespace {

constexpr uint8_t BLACK = 0, FACE = 7;  // device colours of the dumps
constexpr int MEASUREMENT_BUTTON = 236;
constexpr GroupItem CALCULATE_TOOL{MEASUREMENT_BUTTON, 148};
// The calculator's result box and its "Cancelar" key, as it opens.
constexpr int RESULT_LEFT = 488, RESULT_TOP = 425, RESULT_RIGHT = 566, RESULT_BOTTOM = 442;
constexpr Spot CANCEL_KEY{125, 432}, OFF_KEY{79, 432};

int black_in(const ScreenDump& d, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++) n += d.at(x, y) == BLACK;
    return n;
}

int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(CalculatorWindow, EvaluatesTypedExpressionsAndReportsTheirErrors) {
    ProgramRun run = run_headless(dismiss_about_box() + choose_from_group(CALCULATE_TOOL) + "wait 5\ndump open\n" +
                                  "type 2+3*4\n" + press_key("Enter", 5) + "dump result\n" + click_at(CANCEL_KEY) +
                                  "type 3 + x\n" + press_key("Enter", 5) + press_key("Enter", 5) +
                                  click_at(CANCEL_KEY) + "type 2/0\n" + press_key("Enter", 5) + "click 320 200\nwait 5\n" +
                                  click_at(OFF_KEY) + "wait 10\ndump off\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    ScreenDump open, result, off;
    ASSERT_TRUE(read_screen_dump(run, "open", &open));
    ASSERT_TRUE(read_screen_dump(run, "result", &result));
    ASSERT_TRUE(read_screen_dump(run, "off", &off));
    EXPECT_EQ(open.at(320, 479), BLACK) << "the calculator's frame at the bottom of the screen";
    EXPECT_EQ(black_in(open, RESULT_LEFT, RESULT_TOP, RESULT_RIGHT, RESULT_BOTTOM), 0);
    EXPECT_GT(black_in(result, RESULT_LEFT, RESULT_TOP, RESULT_RIGHT, RESULT_BOTTOM), 20) << "14,00 shown";
    EXPECT_NE(run.errors.find("Se ha encontrado un carácter inesperado en esta cadena :\" x\". "), std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("Existe una división por cero."), std::string::npos) << run.errors;
    EXPECT_NE(off.at(320, 440), FACE) << "Off closes it";
    EXPECT_EQ(off.at(320, 478), BLACK) << "with the drawing window's frame drawn again under it";
}

TEST(CalculatorWindow, MissingParenthesesAreAskedForOnceThenClosedSilently) {
    ProgramRun run = run_headless(dismiss_about_box() + choose_from_group(CALCULATE_TOOL) + "wait 5\n" +
                                  "type (2+3\n" + press_key("Enter", 5) + press_key("Enter", 5) + "dump closed\n" +
                                  click_at(CANCEL_KEY) + "type ((1\n" + press_key("Enter", 5) + "dump again\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(occurrences(run.errors, "¿Desea que Plexo intente cerrarlos?"), 1) << run.errors;
    ScreenDump closed, again;
    ASSERT_TRUE(read_screen_dump(run, "closed", &closed));
    ASSERT_TRUE(read_screen_dump(run, "again", &again));
    EXPECT_GT(black_in(closed, RESULT_LEFT, RESULT_TOP, RESULT_RIGHT, RESULT_BOTTOM), 10) << "5,00 shown";
    EXPECT_GT(black_in(again, RESULT_LEFT, RESULT_TOP, RESULT_RIGHT, RESULT_BOTTOM), 10) << "1,00 shown";
}

TEST(CalculatorWindow, RandomDrawsRepeatInHeadlessRuns) {
    const std::string script = dismiss_about_box() + choose_from_group(CALCULATE_TOOL) + "wait 5\n" +
                               "type rand()*1000\n" + press_key("Enter", 5) + "dump drawn\n";
    ProgramRun first = run_headless(script), second = run_headless(script);
    ASSERT_EQ(first.exit_code, 0) << first.output;
    ASSERT_EQ(second.exit_code, 0) << second.output;
    ScreenDump a, b;
    ASSERT_TRUE(read_screen_dump(first, "drawn", &a));
    ASSERT_TRUE(read_screen_dump(second, "drawn", &b));
    EXPECT_GT(black_in(a, RESULT_LEFT, RESULT_TOP, RESULT_RIGHT, RESULT_BOTTOM), 10);
    EXPECT_EQ(a.pixels, b.pixels) << "the generator starts from one seed when headless";
}

}  // namespace
