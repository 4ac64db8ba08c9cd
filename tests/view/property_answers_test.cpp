// The answer texts a property check's two boxes take from its kind.
#include <gtest/gtest.h>

#include <cstring>

#include "figure/figure.h"
#include "shell/toolbox/messages.h"
#include "shell/toolbox/text_boxes.h"
#include "tests/support/program_screen.h"
#include "view/drivers.h"

namespace {

TEST(PropertyAnswers, EachKindFillsBothBoxesFitsThemAndShowsTheFirst) {
    ASSERT_TRUE(set_up_white_screen());
    ASSERT_TRUE(load_program_fonts());
    const struct {
        int kind;
        const char* holds;
        const char* fails;
    } kinds[] = {
        {KIND_COL_CHECK, "Estos puntos están alineados", "Estos puntos no están alineados"},
        {KIND_PAR_CHECK, "Los objetos son paralelos", "Los objetos no son paralelos"},
        {KIND_PERP_CHECK, "Los objetos son perpendiculares", "Los objetos no son perpendiculares"},
        {KIND_EQUI_CHECK, "Los puntos son equidistantes", "Los puntos no son equidistantes"},
        {KIND_ISON_CHECK, "Este punto está sobre el objeto", "Este punto no está sobre el objeto"},
    };
    for (const auto& k : kinds) {
        // Narrower than the answers, as 150 is in a large font.
        TextBox* boxes[2] = {create_textbox(10, 10, 60, 20, 200), create_textbox(10, 10, 60, 20, 200)};
        ASSERT_TRUE(boxes[0] && boxes[1]);
        GeomObject check{};
        check.kind = &tool_kinds[k.kind];
        check.values = reinterpret_cast<ValueRecord*>(boxes);
        set_property_answer_texts(&check);
        EXPECT_EQ(check.text_box, boxes[0]) << k.holds;
        EXPECT_STREQ(boxes[0]->text, cp437_text(k.holds));
        EXPECT_STREQ(boxes[1]->text, cp437_text(k.fails));
        EXPECT_EQ(boxes[1]->length, static_cast<int16_t>(std::strlen(cp437_text(k.fails))));
        // Fitted: the longer answer makes the wider box, neither keeps 60.
        EXPECT_GT(boxes[1]->width, boxes[0]->width) << k.holds;
        EXPECT_GT(boxes[0]->width, 60);
        // Laid out on one line, as high as the box fitted to it: a box still
        // wrapped at its first width would show only its first line.
        for (TextBox* box : boxes) EXPECT_EQ(box->line_count, 1) << box->text;
        free_textbox(boxes[0]);
        free_textbox(boxes[1]);
    }
}

TEST(PropertyAnswers, ACheckWithoutBoxesIsLeftAsItIs) {
    GeomObject check{};
    check.kind = &tool_kinds[KIND_COL_CHECK];
    set_property_answer_texts(&check);
    EXPECT_EQ(check.text_box, nullptr);
}

}  // namespace
