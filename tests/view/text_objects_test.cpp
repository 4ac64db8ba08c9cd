// Text-like objects in process: the boxes each type gets, numbers embedded
// at a text's caret and taken out, the placeholders a key deletes, the
// failures that leave a text as it was, the drawing of boxes by style, and
// the drivers' edge cases (a distance to a circle from its centre,
// coordinates asked for twice).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/extender.h"
#include "platform/vga.h"
#include "shell/toolbox/text_boxes.h"
#include "tests/support/program_screen.h"
#include "tests/view/figure_builder.h"
#include "view/operations.h"
#include "view/text_objects.h"

namespace {

using namespace figure_builder;

class TextObjects : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(load_program_fonts());
        ASSERT_TRUE(start_figure());
    }
    void TearDown() override {
        extender_fail_allocation(0);
        current_figure->focus = nullptr;
        current_kind = nullptr;
    }
    // A comment of the given text in a 200 x 40 box at (100, 100).
    static GeomObject* comment(const char* text) {
        driver_state.new_box = Rect{100, 100, 300, 140};
        GeomObject* t = make_object(KIND_TEXT, 0, {}, {at(100, 100)});
        TextBox* box = t->text_box;
        EXPECT_NE(box, nullptr);
        box->sel_start = box->sel_end = 0;
        insert_into_textbox(text, static_cast<int32_t>(std::strlen(text)), box);
        return t;
    }
    // A free number whose box lies at (x, y).
    static GeomObject* number(int16_t x, int16_t y) {
        driver_state.new_box = Rect{x, y, static_cast<int16_t>(x + 30), static_cast<int16_t>(y + 15)};
        return make_object(KIND_NUM, 0, {}, {at(x, y)});
    }
    static void caret(GeomObject* text, int16_t from, int16_t to) {
        text->text_box->sel_start = from;
        text->text_box->sel_end = to;
    }
    static std::string text_of(const GeomObject* t) { return std::string(t->text_box->text, t->text_box->length); }
};

TEST_F(TextObjects, EachTypeGetsItsBox) {
    GeomObject* t = comment("");
    EXPECT_EQ(t->text_box->width, 200);
    EXPECT_EQ(t->text_box->objects, nullptr);  // no numbers: no array
    GeomObject* n = number(50, 60);
    EXPECT_EQ(n->text_box->left, 50);
    EXPECT_EQ(n->text_box->width, 30);
    EXPECT_TRUE(n->text_box->flags & TEXTBOX_ONE_LINE);
    EXPECT_EQ(n->text_box->capacity, 100);
    GeomObject* p = point(10, 10);
    text_object_make_box(p);  // a label: "MM" + 4 wide, at 0, 0
    ASSERT_NE(p->text_box, nullptr);
    EXPECT_GT(p->text_box->width, 4);
    EXPECT_EQ(p->text_box->left, 0);
}

// A property check keeps its two answers, filled for its kind, in its
// value block; the first is its box.
TEST_F(TextObjects, APropertyCheckGetsItsTwoAnswers) {
    driver_state.new_box = Rect{40, 50, 90, 70};
    GeomObject* check = make_object(KIND_COL_CHECK, 0, {point(0, 0), point(10, 0), point(20, 0)}, nullptr, 0);
    ASSERT_NE(check, nullptr);
    TextBox* const* answers = reinterpret_cast<TextBox* const*>(check->values);
    ASSERT_NE(answers, nullptr);
    EXPECT_EQ(check->text_box, answers[0]);
    EXPECT_EQ(answers[1]->left, 40);
    EXPECT_EQ(std::string(answers[0]->text, 12), "Estos puntos");
}

TEST_F(TextObjects, ANumberGoesInAtTheCaretAmongTheNumbers) {
    GeomObject* first = number(110, 105);
    GeomObject* last = number(120, 105);
    GeomObject* outside = number(400, 400);
    GeomObject* t = comment("ab");  // after its numbers: embedding keeps the storage order
    caret(t, 2, 2);
    ASSERT_EQ(text_embed_number(last, t, 0), 255);
    caret(t, 0, 0);
    ASSERT_EQ(text_embed_number(first, t, 0), 255);
    EXPECT_EQ(text_embed_number(outside, t, 0), 0);  // dropped outside the box
    ASSERT_EQ(t->parent_count, 2);
    EXPECT_EQ(t->parents[0], first);
    EXPECT_EQ(t->parents[1], last);
    EXPECT_EQ(text_of(t), std::string(" \a ab \a "));
    ASSERT_NE(t->text_box->objects, nullptr);
    EXPECT_EQ(t->text_box->objects[0], first->text_box);
    EXPECT_TRUE(first->flags2 & VALUE_OWN_PLACE);
}

TEST_F(TextObjects, BackspaceAndSelectionsDropTheNumbersTheyDelete) {
    GeomObject* a = number(110, 105);
    GeomObject* b = number(120, 105);
    GeomObject* t = comment("x");
    caret(t, 1, 1);
    text_embed_number(a, t, 0);
    caret(t, t->text_box->length, t->text_box->length);
    text_embed_number(b, t, 0);
    ASSERT_EQ(text_of(t), std::string("x \a  \a "));

    caret(t, 3, 3);  // just after a's placeholder
    text_remove_embedded(t, 8);
    ASSERT_EQ(t->parent_count, 1);
    EXPECT_EQ(t->parents[0], b);
    EXPECT_EQ(a->text_box->width, 0);
    text_remove_embedded(t, 'q');  // no selection: a key that deletes nothing
    EXPECT_EQ(t->parent_count, 1);

    GeomObject* c = number(110, 105);
    GeomObject* d = number(115, 105);
    GeomObject* u = comment("");
    text_embed_number(c, u, 0);
    caret(u, u->text_box->length, u->text_box->length);
    text_embed_number(d, u, 0);
    caret(u, 0, u->text_box->length);  // a selection over both placeholders
    text_remove_embedded(u, 'z');
    EXPECT_EQ(u->parent_count, 0);
    EXPECT_EQ(u->text_box->objects, nullptr);
}

// Taking a number out before the caret moves the caret and the
// selection's end back with the text.
TEST_F(TextObjects, TakingANumberOutKeepsTheCaretOnItsCharacter) {
    GeomObject* n = number(110, 105);
    GeomObject* t = comment("");
    text_embed_number(n, t, 0);
    insert_into_textbox("yz", 2, t->text_box);  // " \a yz", the caret after z
    caret(t, 4, 5);
    ASSERT_EQ(text_embed_number(n, t, 255), 255);
    EXPECT_EQ(text_of(t), std::string("  yz"));
    EXPECT_EQ(t->text_box->sel_start, 3);
    EXPECT_EQ(t->text_box->sel_end, 4);
    EXPECT_EQ(t->parent_count, 0);
    EXPECT_FALSE(n->flags2 & VALUE_OWN_PLACE);
    EXPECT_EQ(text_embed_number(n, t, 255), 0);  // not the text's any more
}

// No memory for the new parent array: the text keeps its numbers.
TEST_F(TextObjects, AParentArrayThatCannotBeHadChangesNothing) {
    GeomObject* kept = number(110, 105);
    GeomObject* refused = number(120, 105);
    GeomObject* t = comment("ab");
    text_embed_number(kept, t, 0);
    const std::string before = text_of(t);
    extender_fail_all_allocations(true);
    const uint8_t answer = text_embed_number(refused, t, 0);
    extender_fail_all_allocations(false);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(text_of(t), before);
    ASSERT_EQ(t->parent_count, 1);
    EXPECT_EQ(t->parents[0], kept);
}

// The focus moves: a box narrower than 30 is widened, the box left behind
// is released when empty; a point without a box takes the focus without
// one, and null only releases.
TEST_F(TextObjects, TheFocusWidensItsBoxAndReleasesAnEmptyOne) {
    current_kind = &tool_kinds[KIND_TEXT];
    GeomObject* empty = comment("");
    GeomObject* written = comment("abc");
    written->text_box->width = 12;
    set_text_focus(empty);
    EXPECT_EQ(current_figure->focus, empty);
    set_text_focus(written);
    EXPECT_EQ(current_figure->focus, written);
    EXPECT_EQ(written->text_box->width, 30);
    EXPECT_EQ(empty->text_box, nullptr);  // released
    GeomObject* p = point(10, 10);
    set_text_focus(p);
    EXPECT_EQ(current_figure->focus, p);
    EXPECT_EQ(p->text_box, nullptr);
    set_text_focus(nullptr);
    EXPECT_EQ(current_figure->focus, nullptr);
    EXPECT_NE(written->text_box, nullptr);  // a written box stays, fitted
}

// ------------------------------------------------------------- drawing

uint8_t device(uint8_t logical) { return colour_map[logical]; }

TEST_F(TextObjects, BoxesAreDrawnByTheirStyle) {
    GeomObject* t = comment("A");
    t->style = 3;
    t->colour = 0x5F;  // text black on colour 5
    t->thickness = 0;
    t->dash = 0x0101;
    draw_text_object(t);
    EXPECT_EQ(vga_pixel(250, 108), device(5));  // background
    EXPECT_EQ(vga_pixel(200, 100), device(15));  // frame
    t->colour = 0x50;  // erasing
    draw_text_object(t);
    EXPECT_EQ(vga_pixel(250, 108), 15);
    EXPECT_EQ(vga_pixel(200, 100), 15);
}

TEST_F(TextObjects, ANumberInATextIsDrawnByTheTextAndTheEditingFrameIsThirtyWide) {
    GeomObject* n = number(50, 60);
    std::strcpy(n->text_box->text, "7");
    set_textbox_text(n->text_box);
    n->flags2 = VALUE_IN_TEXT;
    draw_text_object(n);
    int ink = 0;
    for (int y = 50; y < 90; y++)
        for (int x = 40; x < 120; x++) ink += vga_pixel(x, y) != 15;
    EXPECT_EQ(ink, 0);

    n->flags2 = 0;
    n->text_box->width = 10;
    current_figure->focus = n;
    current_kind = &tool_kinds[KIND_NUM];
    draw_text_object(n);
    EXPECT_NE(vga_pixel(50 + 30, 60 + 4), 15);  // the dotted right side, 30 out
    EXPECT_EQ(vga_pixel(50 + 10, 60 + 4), 15);
}

// --------------------------------------------------------------- drivers

// From the centre of a circle, the distance's box goes half way along the
// circle's own direction (its second record).
TEST_F(TextObjects, ADistanceFromACircleCentreIsPlacedAlongItsDirection) {
    GeomObject* c = circle(200, 200, 40);  // second record (240, 200)
    GeomObject* centre = c->parents[0];
    object_list_clear(current_figure->picked);
    object_list_append(current_figure->picked, centre, 0);
    object_list_append(current_figure->picked, c, 0);
    place_new_measure_box(KIND_LGTH, 1);
    EXPECT_EQ(driver_state.new_box.left, 220);
    EXPECT_EQ(driver_state.new_box.top, 200);
    c->values[0].undefined = 255;  // a circle become a line: the point itself
    place_new_measure_box(KIND_LGTH, 1);
    EXPECT_EQ(driver_state.new_box.left, 200);
    object_list_clear(current_figure->picked);
}

}  // namespace
