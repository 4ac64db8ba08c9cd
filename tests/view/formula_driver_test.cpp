// The driver of "Calcular" with the calculator open: clicked numbers
// become letters of the expression, a clicked formula is opened for
// editing, and the shown result is placed as a formula inside a text; the
// placement preview frames the box at the pointer inside the drawing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "calc/calc.h"
#include "shell/toolbox/dialogs.h"
#include "shell/toolbox/text_boxes.h"
#include "tests/support/program_screen.h"
#include "tests/view/figure_builder.h"
#include "view/operations.h"
#include "view/text_objects.h"

namespace {

using namespace figure_builder;

constexpr uint8_t CM = 0x21;

void no_message(const char*) {}

class FormulaDriver : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(load_program_fonts());
        ASSERT_TRUE(load_dialog_templates());
        ASSERT_TRUE(start_figure());
        reset_construction_state();
        init_calculator();
        calculator_hooks = {};
        calculator_message = no_message;
        current_kind = &tool_kinds[KIND_FORMULA];
        calculator_open(nullptr);
        ASSERT_NE(calculator_window, nullptr);
    }
    void TearDown() override {
        calculator_close();
        calculator_message = show_message_box;
        driver_state.placement_pending = 0;
        object_list_clear(current_figure->picked);
        current_kind = nullptr;
        tool_state.mode = ToolMode::pointer;
        init_screen_port();
    }

    GeomObject* number(double value, uint8_t code = 0) {
        GeomObject* n = make_object(KIND_NUM, 0, {}, {at(0, 0, value)});
        if (n) n->dash = static_cast<int16_t>(code << 8 | (n->dash & 0xFF));
        return n;
    }
    // A click with the candidate under the pointer (none: empty space).
    static void click(GeomObject* candidate = nullptr) {
        current_kind = &tool_kinds[KIND_FORMULA];  // making a number took it
        object_list_clear(candidates);
        if (candidate) object_list_append(candidates, candidate, 0);
        int16_t method = -1;
        GeomObject* out = reinterpret_cast<GeomObject*>(1);
        EXPECT_EQ(tool_formula(&method, &out), 0);
        EXPECT_EQ(method, 0);
        EXPECT_EQ(out, nullptr) << "the keys stay with the calculator";
    }
    static void type(const char* text) {
        insert_into_textbox(text, static_cast<int32_t>(std::strlen(text)), calculator_fields[0]);
    }
    static std::string expression() { return std::string(calculator_fields[0]->text, calculator_fields[0]->length); }
    static int16_t picks() { return object_list_count(current_figure->picked); }
    // The result evaluated and its placement asked for, as a click on the
    // result box asks, with the preview's box at (100, 80).
    static void evaluate_for_placement() {
        evaluate_calculator_expression();
        driver_state.placement_pending = 255;
        driver_state.new_box = Rect{100, 80, 130, 92};
    }
    static GeomObject* last_object() {
        GeomObject* last = nullptr;
        for (GeomObject* o : figure_objects()) last = o;
        return last;
    }
};

TEST_F(FormulaDriver, AClickedNumberKeepsItsLetterAndATwentySeventhIsIgnored) {
    std::vector<GeomObject*> n;
    for (int i = 0; i < 27; ++i) n.push_back(number(i));
    click(n[0]);
    type(" + ");
    click(n[1]);
    type(" * ");
    click(n[0]);
    EXPECT_EQ(expression(), "a + b * a");
    EXPECT_EQ(picks(), 2);
    // A selection is given up first: the letter goes at the caret after it.
    calculator_fields[0]->sel_start = 0;
    click(n[1]);
    EXPECT_EQ(expression(), "a + b * ab");

    calculator_reset();
    for (int i = 0; i < 26; ++i) {
        click(n[i]);
        type(",");
    }
    click(n[26]);
    EXPECT_EQ(picks(), 26);
    EXPECT_EQ(expression().size(), 52u);
    EXPECT_EQ(expression().substr(48), "y,z,") << "no 27th letter";
}

TEST_F(FormulaDriver, ThePlacementClickMakesTheFormulaInsideAResultText) {
    GeomObject* a = number(180, CM);  // 6 cm, kept in pixels
    click(a);
    type(" + 2");
    evaluate_for_placement();
    ASSERT_EQ(std::string(calculator_fields[1]->text), "8,00 cm") << expression();
    const int16_t before = current_figure->count;
    click();
    EXPECT_EQ(driver_state.placement_pending, 0);
    ASSERT_EQ(current_figure->count, before + 2);
    GeomObject* text = last_object();
    ASSERT_EQ(type_code(text), TYPE_TEXT);
    EXPECT_STREQ(text->text_box->text, "Resultado : \a");
    EXPECT_TRUE(text->text_box->flags & TEXTBOX_ONE_LINE);
    ASSERT_EQ(text->parent_count, 1);
    GeomObject* formula = text->parents[0];
    ASSERT_TRUE(is_kind(formula, KIND_FORMULA));
    EXPECT_EQ(formula->flags2 & (VALUE_OWN_PLACE | VALUE_IN_TEXT), VALUE_OWN_PLACE | VALUE_IN_TEXT);
    EXPECT_EQ(formula->dash >> 8 & 0xFF, CM) << "the result's unit code";
    ASSERT_EQ(formula->parent_count, 1);
    EXPECT_EQ(formula->parents[0], a);
    EXPECT_STREQ(formula->text_box->text, "8,00 cm");
    EXPECT_EQ(text->text_box->left, 100);
    EXPECT_EQ(expression(), "") << "the calculator starts afresh";
    EXPECT_EQ(picks(), 0);

    // Clicked once it is a letter; clicked again on that one letter it is
    // opened for editing.
    click(formula);
    EXPECT_EQ(expression(), "a");
    click(formula);
    EXPECT_EQ(calculator_object, formula);
    EXPECT_EQ(expression(), "a + 2");
}

TEST_F(FormulaDriver, NoFormulaIsMadeWhileAnErrorShows) {
    type("2 + 3");
    evaluate_for_placement();
    type(" / 0");
    evaluate_calculator_expression();  // Enter outside the calculator: the result was still shown
    ASSERT_TRUE(calculator_error_shown());
    const int16_t before = current_figure->count;
    click();
    EXPECT_EQ(current_figure->count, before);
    EXPECT_EQ(driver_state.placement_pending, 0);
}

TEST_F(FormulaDriver, ThePlacementBoxIsCentredOnThePointerInsideTheDrawing) {
    set_port(&screen_port);
    const Rect clip = screen_port.port_rect;
    driver_state.placement_box_width = 30;
    driver_state.placement_box_height = 12;
    driver_state.new_box = Rect{1, 2, 3, 4};
    track_cursor_check({200, 100});
    EXPECT_EQ(driver_state.new_box.left, 1) << "nothing pending, nothing placed";
    EXPECT_EQ(construction_block[0].x, 200);
    driver_state.placement_pending = 255;
    struct Case {
        Point pointer;
        Rect box;
    };
    const int16_t r = clip.right, b = clip.bottom;
    const Case cases[] = {
        {{200, 100}, {185, 94, 215, 106}},
        {{clip.left, clip.top}, {clip.left, clip.top, static_cast<int16_t>(clip.left + 30), static_cast<int16_t>(clip.top + 12)}},
        {{r, b}, {static_cast<int16_t>(r - 31), static_cast<int16_t>(b - 13), static_cast<int16_t>(r - 1), static_cast<int16_t>(b - 1)}},
    };
    for (const Case& c : cases) {
        track_cursor_check(c.pointer);
        const Rect& got = driver_state.new_box;
        EXPECT_EQ((std::vector<int16_t>{got.left, got.top, got.right, got.bottom}),
                  (std::vector<int16_t>{c.box.left, c.box.top, c.box.right, c.box.bottom}))
            << c.pointer.x << ", " << c.pointer.y;
    }
}

}  // namespace
