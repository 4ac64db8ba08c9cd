// The calculator as a user meets it: "Calcular" from the measurement tools
// opens it at the bottom of the screen; typed expressions are evaluated
// with Enter, and their errors reported; measurements clicked into it are
// added (a length and an angle after one notice), the result placed in the
// drawing follows its measurements, goes and comes back with undo, and is
// edited again with Ctrl+R.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/program/headless.h"
#include "tests/program/script_steps.h"

namespace {

constexpr uint8_t BLACK = 0, FACE = 7, WHITE = 15;  // device colours of the dumps
constexpr int MEASUREMENT_BUTTON = 236;
constexpr GroupItem CALCULATE_TOOL{MEASUREMENT_BUTTON, 148};
// The calculator's result box and its "Cancelar" key, as it opens.
constexpr int RESULT_LEFT = 488, RESULT_TOP = 425, RESULT_RIGHT = 566, RESULT_BOTTOM = 442;
constexpr int EXPRESSION_LEFT = 162, EXPRESSION_RIGHT = 438;
constexpr Spot CANCEL_KEY{125, 432}, OFF_KEY{79, 432};
constexpr Spot PLUS_KEY{450, 459}, EQUALS_KEY{464, 434}, RESULT_BOX{520, 433};
// The drawing window's inside, above the calculator.
constexpr int DRAWING_LEFT = 2, DRAWING_TOP = 70, DRAWING_RIGHT = 638, DRAWING_BOTTOM = 414;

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

int inked(const ScreenDump& d, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++) n += d.at(x, y) != WHITE;
    return n;
}

int pixels_changed_in_drawing(const ScreenDump& a, const ScreenDump& b) {
    int n = 0;
    for (int y = DRAWING_TOP; y < DRAWING_BOTTOM; y++)
        for (int x = DRAWING_LEFT; x < DRAWING_RIGHT; x++) n += a.at(x, y) != b.at(x, y);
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

// The left column of the caret in the expression box: the first column
// black in the caret's top and bottom rows, which glyphs never reach (the
// caret inverts what it covers); -1 when there is none.
constexpr int CARET_TOP = 428, CARET_BOTTOM = 439;
int caret_column(const ScreenDump& d) {
    for (int x = EXPRESSION_LEFT + 2; x < EXPRESSION_RIGHT; x++)
        if (d.at(x, CARET_TOP) == BLACK && d.at(x, CARET_BOTTOM) == BLACK) return x;
    return -1;
}

// Each error is reported and leaves the caret where it stands after the
// text up to the error is typed: after the zero divisor, after the root of
// the negative constant, before the unexpected "x".
TEST(CalculatorWindow, ErrorsLeaveTheCaretAtTheirPlace) {
    struct Case {
        const char *before, *after, *report;
    };
    const Case cases[] = {{"1/0", "+5", "Existe una división por cero."},
                          {"sqrt(-4)", "+1", "Error de dominio para √"},
                          {"3 + ", "x", "Se ha encontrado un carácter inesperado en esta cadena :\" x\". "}};
    std::string script = dismiss_about_box() + choose_from_group(CALCULATE_TOOL) + "wait 5\n";
    for (int i = 0; i < 3; i++) {
        const std::string n = std::to_string(i);
        // The alert goes with Enter, the message box with a click.
        const std::string dismiss = i == 2 ? press_key("Enter", 5) : click_at({320, 200});
        script += std::string("type ") + cases[i].before + "\nwait 3\ndump typed" + n + "\ntype " + cases[i].after +
                  "\n" + press_key("Enter", 5) + dismiss +
                  "wait 3\ndump reported" + n + "\nwait 14\ndump reported_later" + n + "\n" + click_at(CANCEL_KEY);
    }
    ProgramRun run = run_headless(script);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    for (int i = 0; i < 3; i++) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(occurrences(run.errors, cases[i].report), 1) << run.errors;
        // Just past the ink of the text before the error, as typed (its
        // caret, if shown, left out).
        const ScreenDump typed = read_dump(run, "typed" + n);
        int ink_right = EXPRESSION_LEFT + 2;
        for (int x = ink_right; x < EXPRESSION_RIGHT; x++)
            if (typed.at(x, CARET_TOP) != BLACK && black_in(typed, x, RESULT_TOP, x + 1, RESULT_BOTTOM) > 0)
                ink_right = x;
        // The caret blinks, hidden 12 ticks at a time: one of two dumps 14
        // ticks apart shows it.
        const int caret = std::max(caret_column(read_dump(run, "reported" + n)),
                                   caret_column(read_dump(run, "reported_later" + n)));
        EXPECT_GT(caret, ink_right) << cases[i].before << cases[i].after;
        const int room = i == 2 ? 6 : 2;  // "3 + " ends in a blank
        EXPECT_LE(caret, ink_right + room) << cases[i].before << cases[i].after;
    }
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

// Esc empties the expression and gives the tool up for the pointer.
TEST(CalculatorWindow, EscEmptiesTheExpression) {
    ProgramRun run = run_headless(dismiss_about_box() + choose_from_group(CALCULATE_TOOL) + "wait 5\n" +
                                  "type 2+3\n" + "wait 3\ndump typed\n" + press_key("Esc", 5) + "dump escaped\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_GT(black_in(read_dump(run, "typed"), EXPRESSION_LEFT, RESULT_TOP, EXPRESSION_RIGHT, RESULT_BOTTOM), 20);
    const ScreenDump escaped = read_dump(run, "escaped");
    EXPECT_LT(black_in(escaped, EXPRESSION_LEFT, RESULT_TOP, EXPRESSION_RIGHT, RESULT_BOTTOM), 15) << "a caret at most";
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

// ------------------------------------------------- a result placed

// Two segments measured: AB 200 pixels (6,67 cm) with its text below AB's
// middle, CD 60 pixels (2,00 cm).
constexpr Spot A{200, 200}, B{400, 200}, C{200, 380}, D{260, 380}, B_MOVED{440, 300};
constexpr Spot AB_LENGTH{320, 209}, CD_LENGTH{245, 389};
// Where the result is placed, and the text "Resultado : 8,67 cm" made there.
constexpr Spot PLACE{310, 300};
constexpr int PLACED_LEFT = 290, PLACED_TOP = 294, PLACED_RIGHT = 420, PLACED_BOTTOM = 312;
constexpr GroupItem SEGMENT{72, 76};
const std::string put_pointer_away = move_to({620, 460});

std::string measured_segments() {
    return dismiss_about_box() + choose_from_group(SEGMENT) + click_at(A) + click_at(B) + click_at(C) + click_at(D) +
           choose_quick(MEASUREMENT_BUTTON) + click_at({300, 200}) + click_at({230, 380}) + put_pointer_away;
}

// a + b in the calculator from the two measurements, evaluated, and the
// result clicked and brought over the drawing.
std::string sum_brought_to_place() {
    return choose_from_group(CALCULATE_TOOL) + "wait 5\n" + click_at(AB_LENGTH) + click_at(PLUS_KEY) +
           click_at(CD_LENGTH) + "dump picked\n" + click_at(EQUALS_KEY) + "wait 5\ndump result\n" +
           click_at(RESULT_BOX) + move_to({PLACE.x - 10, PLACE.y}) + move_to(PLACE, 20) + "dump placing\n";
}

std::string drag_b() {
    return move_to(B) + press_at(B, 25) + move_to(halfway(B, B_MOVED)) + move_to(B_MOVED) + release_at(B_MOVED) +
           put_pointer_away;
}

// The framed box follows the pointer; the click makes "Resultado : 8,67
// cm"; undo takes it away and brings it back, and it still computes: B
// dragged, the sum follows as "Regenerar dibujo" draws it.
TEST(CalculatorResult, APlacedSumFollowsItsMeasurementsAndUndoTakesItAwayAndBack) {
    ProgramRun run = run_headless(measured_segments() + sum_brought_to_place() + "click 310 300\nwait 5\n" +
                                  put_pointer_away + "dump placed\n" + escape_to_pointer() + undo() +
                                  put_pointer_away + "dump undone\n" + undo() + put_pointer_away + "dump redone\n" +
                                  drag_b() + "dump dragged\n" + regenerate_drawing() + "dump regenerated\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const ScreenDump result = read_dump(run, "result");
    EXPECT_GT(black_in(result, RESULT_LEFT, RESULT_TOP, RESULT_RIGHT, RESULT_BOTTOM), 20) << "8,67 cm shown";
    EXPECT_GT(black_in(result, EXPRESSION_LEFT, RESULT_TOP, EXPRESSION_RIGHT, RESULT_BOTTOM), 20)
        << "a + b stays shown through the frames that follow its edits";
    const ScreenDump placing = read_dump(run, "placing");
    // The 30 x 12 frame centred on the pointer, in the drawing's
    // coordinates: its top edge runs through the pointer's column.
    EXPECT_NE(placing.at(PLACE.x, PLACE.y - 6), WHITE);
    EXPECT_NE(placing.at(PLACE.x - 15, PLACE.y), WHITE);
    EXPECT_EQ(placing.at(PLACE.x, PLACE.y), WHITE);
    const ScreenDump placed = read_dump(run, "placed");
    EXPECT_GT(inked(placed, PLACED_LEFT, PLACED_TOP, PLACED_RIGHT, PLACED_BOTTOM), 100) << "Resultado : 8,67 cm";
    EXPECT_EQ(inked(read_dump(run, "undone"), PLACED_LEFT, PLACED_TOP, PLACED_RIGHT, PLACED_BOTTOM), 0);
    const ScreenDump redone = read_dump(run, "redone");
    EXPECT_EQ(pixels_changed_in_drawing(placed, redone), 0);
    const ScreenDump dragged = read_dump(run, "dragged");
    EXPECT_GT(pixels_changed_in_drawing(redone, dragged), 0);
    EXPECT_NE(inked(dragged, PLACED_LEFT, PLACED_TOP, PLACED_RIGHT, PLACED_BOTTOM),
              inked(redone, PLACED_LEFT, PLACED_TOP, PLACED_RIGHT, PLACED_BOTTOM))
        << "10,67 cm now";
    EXPECT_EQ(pixels_changed_in_drawing(dragged, read_dump(run, "regenerated")), 0);
}

// The placed formula's text focused, Ctrl+R loads "a + b" with the caret
// first; "2 * " typed and Enter replace the formula: the text shows 15,33
// cm, as "Regenerar dibujo" draws it.
TEST(CalculatorResult, CtrlROnTheTextEditsItsFormula) {
    ProgramRun run = run_headless(measured_segments() + sum_brought_to_place() + "click 310 300\nwait 5\n" +
                                  put_pointer_away + "dump placed\n" + escape_to_pointer() + move_to({380, 302}) +
                                  "click 380 302\nwait 30\nclick 380 302\nwait 30\n" + press_key("Ctrl+R", 5) +
                                  "type 2 * \nwait 3\n" + press_key("Enter", 5) + put_pointer_away + "dump replaced\n" +
                                  regenerate_drawing() + "dump regenerated\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const ScreenDump placed = read_dump(run, "placed"), replaced = read_dump(run, "replaced");
    EXPECT_GT(pixels_changed_in_drawing(placed, replaced), 0);
    EXPECT_GT(black_in(replaced, RESULT_LEFT, RESULT_TOP, RESULT_RIGHT, RESULT_BOTTOM), 20) << "15,33 cm shown";
    EXPECT_EQ(pixels_changed_in_drawing(replaced, read_dump(run, "regenerated")), 0);
}

// AB's length and the angle DBA measured with "Angulo" (its text right of
// and below A, its last pick), clicked into the calculator as a + b: the units notice is
// given once, and the sum of the two in their own display units (58,79)
// is shown.
constexpr GroupItem ANGLE_TOOL{MEASUREMENT_BUTTON, 112};
constexpr Spot DBA_ANGLE{A.x + 15, A.y + 9};

TEST(CalculatorResult, ALengthPlusAnAngleGivesTheUnitsNoticeOnce) {
    ProgramRun run = run_headless(measured_segments() + choose_from_group(ANGLE_TOOL) + click_at(D) + click_at(B) +
                                  click_at(A) + put_pointer_away + "dump measured\n" + choose_from_group(CALCULATE_TOOL) +
                                  "wait 5\n" + click_at(AB_LENGTH) + click_at(PLUS_KEY) + click_at(DBA_ANGLE) +
                                  "dump picked\n" + click_at(EQUALS_KEY) + "wait 5\ndump asked\n" +
                                  press_key("Enter", 5) + "wait 5\ndump result\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(occurrences(run.errors, "¡Las unidades en este cálculo son incompatibles!"), 1) << run.errors;
    EXPECT_EQ(occurrences(run.errors, "(Los valores de ángulos variables se convertirán en radianes)"), 1)
        << run.errors;
    EXPECT_GT(black_in(read_dump(run, "result"), RESULT_LEFT, RESULT_TOP, RESULT_RIGHT, RESULT_BOTTOM), 20)
        << "58,79 shown";
}

}  // namespace
