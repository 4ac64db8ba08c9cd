// The calculator window in process: its keys and clicks, the letters of the
// picked numbers, evaluating with the result shown, an edited formula
// replaced, the parenthesis question and the error reports.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "calc/calc.h"
#include "calc/calc_internal.h"
#include "calc/calculator_state.h"
#include "calc/formula.h"
#include "figure/figure.h"
#include "figure/interactions.h"
#include "platform/keys.h"
#include "shell/toolbox/dialogs.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/windows.h"
#include "tests/support/program_screen.h"

namespace {

// In the row * 32 + column coding of unit codes this is row 1, the lengths, and column 1: 1 * 32 +
// 1 = 33.
constexpr uint8_t CM = 0x21;

std::vector<std::string> alerts, messages;
// Answers are used up from the front, one per alert; once the queue is empty an alert is answered
// 1, which the parenthesis question takes as consent, while 2 refuses.
std::vector<int16_t> alert_answers;
int16_t record_alert(int16_t, const char* text) {
    alerts.push_back(utf8_from_cp437(text));
    if (alert_answers.empty()) return 1;
    const int16_t a = alert_answers.front();
    alert_answers.erase(alert_answers.begin());
    return a;
}
void record_message(const char* text) { messages.push_back(utf8_from_cp437(text)); }
int placements, figure_updates;
uint8_t placement_pending;
// The last value is kept even when it is 0, so a test can see a pending placement being cancelled;
// the counter takes only the nonzero calls.
void record_placement(uint8_t pending) {
    placement_pending = pending;
    placements += pending != 0;
}
void record_update() { ++figure_updates; }

class Calculator : public testing::Test {
  protected:
    // Deques, because appending at their end leaves existing elements where they are: number()
    // hands out pointers to objects, and each object points to its record. A vector could move
    // them as it grows.
    std::deque<GeomObject> numbers;
    std::deque<ValueRecord> records;

    // The calculator's state, alert, message and hooks are globals that outlive a test, so they
    // are all set again here, before the window opens. The recorders stand in for the dialogs,
    // which lets a test run without anyone answering. With 30 pixels to the unit, a value of 60 in
    // cm reads as 2.
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(load_program_fonts());
        init_calculator();
        ASSERT_TRUE(init_tool_table());
        ASSERT_TRUE(init_global_lists());
        ASSERT_TRUE(load_dialog_templates());
        length_scale = 30.0;
        preferences = preference_start_values;
        calculator_state = {};
        formula_alert = record_alert;
        calculator_message = record_message;
        calculator_hooks = {nullptr, nullptr, record_placement, record_update, nullptr};
        alerts.clear();
        messages.clear();
        alert_answers.clear();
        placements = figure_updates = 0;
        calculator_open(nullptr);
        ASSERT_NE(calculator_window, nullptr);
    }
    // The window closes while the hooks are still installed; only then are they emptied and the
    // compiled formula released.
    void TearDown() override {
        calculator_close();
        calculator_hooks = {};
        mem_free(&formula_compiled);
    }
    GeomObject* number(double value, uint8_t code = 0) {
        GeomObject& o = numbers.emplace_back();
        o.type = &object_types[TYPE_NUMBER - 1];
        // The unit code sits in the high byte of dash: 0x21 is stored as 0x2100. A code from 0x80
        // up makes the field negative but keeps its bits.
        o.dash = static_cast<int16_t>(code << 8);
        records.push_back({0, 0, value, 0});
        o.values = &records.back();
        o.value_count = 1;
        return &o;
    }
    // Picks an object with the next letter, as a click on it does.
    void pick(GeomObject* o) {
        // The mark is the place in the list counted from 1, and it decides the letter: the first
        // pick is a, or #1 in the compiled text, and the twelfth is l, or #12.
        const int16_t n = object_list_count(current_figure->picked);
        object_list_append(current_figure->picked, o, static_cast<uint8_t>(n + 1));
    }
    void type(const std::string& cp437) {
        for (char c : cp437) {
            Event e{};
            e.type = KEY_DOWN;
            // The key code goes above the low byte, which holds the character. The cast to uint8_t
            // stops a code page 437 character from 128 up from being sign-extended over the key
            // code.
            e.message = bios_code_for_char(static_cast<uint8_t>(c)) << 8 | static_cast<uint8_t>(c);
            handle_calculator_event(e);
        }
    }
    // Takes the whole message, for keys such as Enter or Esc that have their own constant; a
    // backspace is put together by the caller as type() does it.
    void key(int32_t code) {
        Event e{};
        e.type = KEY_DOWN;
        e.message = code;
        handle_calculator_event(e);
    }
    void click(int16_t item) {
        DialogItem* control = nullptr;
        int16_t kind = 0;
        Rect rect{};
        get_dialog_item(calculator_window, item, &kind, &control, &rect);
        // Item rectangles are relative to the window's content while the event wants screen
        // coordinates, so the content's corner is added to the middle of the item.
        const Rect content = get_window_content_rect(calculator_window);
        Event e{};
        e.type = MOUSE_DOWN;
        e.where = {static_cast<int16_t>(content.left + (rect.left + rect.right) / 2),
                   static_cast<int16_t>(content.top + (rect.top + rect.bottom) / 2)};
        handle_calculator_event(e);
    }
    // The entry is read by its length and stays in code page 437; the result is read up to its
    // terminator and converted to UTF-8.
    static std::string expression() { return std::string(calculator_fields[0]->text, calculator_fields[0]->length); }
    static std::string result() { return utf8_from_cp437(calculator_fields[1]->text); }
    static int16_t caret() { return calculator_fields[0]->sel_start; }
};

TEST_F(Calculator, OpensAtTheBottomOfTheScreen) {
    EXPECT_EQ(calculator_window->frame_rect.bottom, 480);
    EXPECT_EQ(calculator_window->role, ROLE_CALCULATOR);
    EXPECT_TRUE(calculator_window->floating);
    EXPECT_EQ(calculator_entry_focus, 255);
    EXPECT_TRUE(calculator_fields[0]->flags & TEXTBOX_ONE_LINE);
}

// 60 and 30 pixels are 2 and 1 cm, hence 3,00 cm. Compiling drops the typed spaces and writes each
// letter as its number followed by a space.
TEST_F(Calculator, LettersOfPickedNumbersEvaluateWithTheirUnit) {
    pick(number(60, CM));
    pick(number(30, CM));
    type("a");
    click(4);  // " + "
    type("b");
    EXPECT_EQ(expression(), "a + b");
    EXPECT_EQ(calculator_compile_text(calculator_fields[0]->text, calculator_fields[0]->length, 0), "#1 +#2 ");
    key(ENTER_KEY_CODE);
    EXPECT_EQ(result(), "3,00 cm");
    EXPECT_TRUE(calculator_state.result_shown);
    EXPECT_EQ(calculator_state.result_unit_code, CM);
    click(3);
    EXPECT_EQ(placement_pending, 255) << "a click on the result starts its placement";
    type("*2");
    EXPECT_EQ(result(), "") << "an edit clears the result";
    EXPECT_FALSE(calculator_state.result_shown);
    EXPECT_EQ(placement_pending, 0);
}

TEST_F(Calculator, ALengthPlusAnAngleGivesTheNoticeOnce) {
    pick(number(60, CM));
    // 0x81 is 4 * 32 + 1, a unit of the angle row. The formula adds this angle twice, yet a single
    // alert is expected.
    pick(number(0.5, 0x81));
    type("a+b+b");
    key(ENTER_KEY_CODE);
    ASSERT_EQ(alerts.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix and
    // leaves the rest of the alert open.
    EXPECT_EQ(alerts[0].rfind("¡Las unidades en este cálculo son incompatibles!", 0), 0u);
    EXPECT_EQ(caret(), 5) << "the highlighted character gives the selection back";
    EXPECT_EQ(calculator_fields[0]->sel_end, 5);
    EXPECT_TRUE(calculator_state.result_shown);
}

TEST_F(Calculator, BackspaceForgetsALetterNoLongerWritten) {
    GeomObject* a = number(2);
    pick(a);
    pick(number(3));
    type("a+b");
    key(bios_code_for_char(8) << 8 | 8);
    EXPECT_EQ(object_list_count(current_figure->picked), 1);
    EXPECT_EQ(current_figure->picked->objects[0], a);
    type("1");
    key(ENTER_KEY_CODE);
    EXPECT_EQ(result(), "3,00 ") << "a still refers to #1";
    // Selects just the a of "a+1", so that the next key overwrites the only use of that letter.
    calculator_fields[0]->sel_start = 0;
    calculator_fields[0]->sel_end = 1;
    click(9);
    EXPECT_EQ(expression(), "(+1") << "a key replaces the selection";
    EXPECT_EQ(object_list_count(current_figure->picked), 0) << "and the letter it took is forgotten";
}

// With b given up, c names the second parent: the formula keeps it as b.
TEST_F(Calculator, TheKeptTextNamesTheParentsByPlace) {
    pick(number(2));
    pick(number(3));
    pick(number(5));
    type("a+c+b");
    // Leaves "a+c+", completed to a+c+1 = 2 + 5 + 1 = 8. Had c slipped to the second number, the
    // sum would be 2 + 3 + 1 = 6.
    key(bios_code_for_char(8) << 8 | 8);
    type("1");
    key(ENTER_KEY_CODE);
    EXPECT_EQ(result(), "8,00 ");
    EXPECT_STREQ(calculator_state.last_text, "a+b+1");
}

// Item 18 is Inv. Item 13 gives sin or arcsin, item 15 sqrt or sqr, and item 11 log10 or 10^, the
// second text of each pair after Inv.
TEST_F(Calculator, KeysInsertTheirTextsAndInvTheInverse) {
    click(13);
    click(18);
    click(13);
    click(15);
    click(18);
    click(15);
    EXPECT_EQ(expression(), "sin(arcsin(sqrt(sqr(");
    key(ESC_KEY_CODE);
    EXPECT_EQ(expression(), "");
    click(18);
    click(11);
    click(11);
    EXPECT_EQ(expression(), "10^(log10(") << "every key but Inv ends the inverse state";
}

TEST_F(Calculator, MissingParenthesesAreOfferedOnceThenClosedSilently) {
    pick(number(1));
    type("(a+1");
    // Only the first question is refused; the second finds the queue empty and gets 1. That
    // consent outlasts Esc, so the two parentheses missing from "((2" are added with no third
    // alert.
    alert_answers = {2};
    key(ENTER_KEY_CODE);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Paréntesis de derecha son insuficientes\r\r¿Desea que Plexo intente cerrarlos?");
    EXPECT_EQ(expression(), "(a+1") << "No abandons the evaluation";
    EXPECT_EQ(result(), "");
    key(ENTER_KEY_CODE);
    EXPECT_EQ(alerts.size(), 2u) << "after a refusal it asks again";
    EXPECT_EQ(expression(), "(a+1)");
    EXPECT_EQ(result(), "2,00 ");
    key(ESC_KEY_CODE);
    type("((2");
    key(ENTER_KEY_CODE);
    EXPECT_EQ(alerts.size(), 2u);
    EXPECT_EQ(expression(), "((2))");
}

TEST_F(Calculator, ErrorsAreReportedWithTheCaretAtTheirPlace) {
    struct Case {
        const char* text;
        const char* message;
        int16_t caret;
    } cases[] = {
        {"2/0", "Existe una división por cero.", 3},
        {"sqrt(-4)", "Error de dominio para √", 8},
        {"log(-1)", "Error de dominio para √", 7},
        {"2^", "Se ha encontrado un error al analizar el cálculo.", 2},
    };
    // Esc empties the entry and the messages are cleared, so each case must produce exactly one
    // message of its own. In all four the caret ends up behind the last character.
    for (const Case& c : cases) {
        key(ESC_KEY_CODE);
        messages.clear();
        type(cp437_from_utf8(c.text));
        key(ENTER_KEY_CODE);
        ASSERT_EQ(messages.size(), 1u) << c.text;
        EXPECT_EQ(messages[0], c.message) << c.text;
        EXPECT_EQ(caret(), c.caret) << c.text;
        EXPECT_EQ(expression(), cp437_from_utf8(c.text)) << "the expression is kept";
    }
    key(ESC_KEY_CODE);
    // No number is picked, so x names nothing. The caret goes to its index, 4, and the excerpt
    // begins one character earlier, with the space.
    type("3 + x");
    key(ENTER_KEY_CODE);
    EXPECT_EQ(caret(), 4);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Se ha encontrado un carácter inesperado en esta cadena :\" x\". ");
    key(ESC_KEY_CODE);
    type("x+1234567");
    key(ENTER_KEY_CODE);
    EXPECT_EQ(caret(), 0);
    EXPECT_EQ(alerts.back(), "Se ha encontrado un carácter inesperado en esta cadena :\"x+123...\". ")
        << "the excerpt never starts before the text";
}

TEST_F(Calculator, ErrorPlacesMapOverTwoDigitLetters) {
    for (int i = 0; i < 12; ++i) pick(number(i));
    const std::string text = "l + b*x";
    // compiled: "#12 +#2 *x": x at 9
    EXPECT_EQ(calculator_compile_text(text.c_str(), static_cast<int16_t>(text.size()), 0), "#12 +#2 *x");
    // In the compiled text #12 and its space fill 0 to 3, + is at 4, #2 and its space fill 5 to 7,
    // * is at 8 and x at 9. Place 9 therefore maps to the x at 6 and 4 to the + at 2, while a
    // place beyond the end gives the text's length, 7.
    EXPECT_EQ(map_error_position(9, text.c_str(), static_cast<int16_t>(text.size())), 6);
    EXPECT_EQ(map_error_position(4, text.c_str(), static_cast<int16_t>(text.size())), 2);
    EXPECT_EQ(map_error_position(99, text.c_str(), static_cast<int16_t>(text.size())), 7);
    EXPECT_TRUE(letter_is_used("l+ab", 4, 12));
    EXPECT_FALSE(letter_is_used("l+ab", 4, 1)) << "a beside b is no letter of its own";
}

TEST_F(Calculator, AnEditedFormulaTakesItsNewParentsTextAndList) {
    GeomObject* a = number(2), *b = number(5, CM);
    GeomObject formula{};
    ValueRecord value{};
    formula.type = &object_types[TYPE_NUMBER - 1];
    formula.kind = &tool_kinds[KIND_FORMULA];
    formula.values = &value;
    formula.value_count = 1;
    formula.parent_count = 1;
    // The array holds more than parent_count says: the formula's text follows the last parent,
    // cast to an object pointer. With one parent it is in slot 1, and with two it moves to slot 2.
    formula.parents = static_cast<GeomObject**>(mem_alloc(3 * sizeof(GeomObject*)));
    char* text = static_cast<char*>(mem_alloc(4));
    std::strcpy(text, "a*3");
    formula.parents[0] = a;
    formula.parents[1] = reinterpret_cast<GeomObject*>(text);
    formula.parents[2] = nullptr;
    calculator_load_formula(&formula);
    EXPECT_EQ(expression(), "a*3");
    EXPECT_EQ(calculator_object, &formula);
    EXPECT_EQ(caret(), 0);
    pick(b);
    // Loading leaves the caret at 0, so it must first pass the three characters of "a*3" for "+b"
    // to land at the end.
    for (int i = 0; i < 3; ++i) key(RIGHT_KEY_CODE);
    type("+b");
    key(ENTER_KEY_CODE);
    EXPECT_EQ(figure_updates, 1);
    EXPECT_EQ(calculator_object, nullptr) << "the calculator is reset";
    EXPECT_EQ(expression(), "");
    ASSERT_EQ(formula.parent_count, 2);
    EXPECT_EQ(formula.parents[1], b);
    EXPECT_STREQ(reinterpret_cast<const char*>(formula.parents[2]), "a*3+b");
    ASSERT_NE(formula.parents[3], nullptr);
    EXPECT_EQ(number_unit_code(&formula), CM) << "the plain number is read in cm";
    EXPECT_EQ(formula.sides, 1u) << "its result kind";
    // The blocks in the slots behind the two parents go first, since they can be reached only
    // through the array freed next.
    for (int i = 2; i < 4; ++i) mem_free(&formula.parents[i]);
    mem_free(&formula.parents);
}

}  // namespace
