// Tables in the view: the "Tabular" driver's columns and provisional row,
// and the drawing of the grid, row numbers, values and marks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "figure/interactions.h"
#include "platform/bgi.h"
#include "platform/extender.h"
#include "platform/vga.h"
#include "shell/toolbox/fonts.h"
#include "shell/toolbox/text_boxes.h"
#include "tests/support/program_screen.h"
#include "tests/view/figure_builder.h"
#include "view/operations.h"
#include "view/primitives.h"
#include "view/text_objects.h"

namespace {

using namespace figure_builder;

constexpr uint8_t WHITE = 15;

void clear_screen() {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 639, 479);
}

// Counts the pixels of any colour but white. Right and bottom are exclusive, so x to x + 1
// measures a line one pixel wide. An empty rectangle gives 0, which a check for no ink would pass.
int ink(int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++) n += vga_pixel(x, y) != WHITE;
    return n;
}

class TableView : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(load_program_fonts());
        ASSERT_TRUE(start_figure());
        reset_construction_state();
        table_record_row = table_last_row_provisional = 0;
        table_options = TABLE_GRID | TABLE_ALL_ROWS | TABLE_LAST_ROW | TABLE_HEADINGS;
        text_state.text_size = 12;  // the selection colour
    }
    void TearDown() override {
        table_record_row = table_last_row_provisional = 0;
        current_kind = nullptr;
        tool_state.mode = ToolMode::pointer;
        object_list_clear(candidates);
        extender_fail_allocation(0);
        memory_reserve.probing = 0;
    }

    static TextBox* box_with(const char* text, int16_t left, int16_t top, int16_t width, int16_t height) {
        // strcpy has no limit, so the text must fit in the 100 given to create_textbox. The length
        // is set by hand because the text is written straight into the buffer.
        TextBox* box = create_textbox(left, top, width, height, 100);
        std::strcpy(box->text, text);
        box->length = static_cast<int16_t>(std::strlen(text));
        box->style = 15;
        return box;
    }
    static GeomObject* number(const char* text) {
        GeomObject* n = make_object(KIND_NUM, 0, {}, {at(0, 0)});
        free_textbox(n->text_box);  // the box its creation gave it
        n->text_box = box_with(text, 10, 10, 40, 12);
        return n;
    }
    // An empty table without parents, entered in the figure as its table. The tests read
    // current_figure->table again after a click instead of relying on the pointer returned here.
    static GeomObject* table(int16_t width = 300, int16_t height = 150) {
        GeomObject* t = make_object(KIND_TABLE, 0, {}, nullptr, 0);
        free_textbox(t->text_box);
        t->text_box = box_with("", 100, 100, width, height);
        current_figure->table = t;
        return t;
    }
    // A click of the table tool on `candidate` (null: empty space).
    static GeomObject* click(GeomObject* candidate) {
        current_kind = &tool_kinds[KIND_TABLE];
        object_list_clear(candidates);
        if (candidate) object_list_append(candidates, candidate, 0);
        int16_t method = 7;
        GeomObject* out = nullptr;
        EXPECT_EQ(tool_table(&method, &out), 0);
        EXPECT_EQ(method, 0);
        return out;
    }
    static std::vector<std::string> cells(const GeomObject* t) {
        std::vector<std::string> out;
        const TextBox* box = t->text_box;
        // The cells follow each other in one buffer and each is read up to its zero byte;
        // next_table_cell moves the offset on until it reaches the length.
        for (int32_t at = 0; at < box->length; at = next_table_cell(box, at)) out.emplace_back(box->text + at);
        return out;
    }
};

using Cells = std::vector<std::string>;

TEST_F(TableView, AClickedValueAddsAColumnAndTheNextColumnRetakesTheProvisionalRow) {
    GeomObject* a = number("1 cm");
    GeomObject* text = make_object(KIND_TEXT, 0, {a}, {at(0, 0)});
    a->flags2 |= 0x04;  // shown inside the text
    GeomObject* b = number("2");
    GeomObject* t = table();

    EXPECT_EQ(click(a), nullptr);
    t = current_figure->table;
    // A column takes two parents, the holder first and then the number, so one column gives 2 and
    // three give 6.
    ASSERT_EQ(t->parent_count, 2);
    EXPECT_EQ(t->parents[0], text);  // the holder
    EXPECT_EQ(t->parents[1], a);
    // The unit is dropped from "1 cm" but the space before it stays.
    EXPECT_EQ(cells(t), (Cells{"1 "}));
    EXPECT_EQ(table_last_row_provisional, 255);

    click(b);
    t = current_figure->table;
    EXPECT_EQ(t->parents[2], b);  // b holds itself
    EXPECT_EQ(cells(t), (Cells{"1 ", "2"}));

    table_record_row = 255;  // Tab during a drag
    update_object_flags(t);
    std::strcpy(b->text_box->text, "3");
    GeomObject* c = number("4");
    click(c);
    t = current_figure->table;
    // Nine cells are three rows of three. The two rows from before c was added get "-" in its
    // column, and the last row holds the values of this moment, 3 and 4 among them.
    EXPECT_EQ(cells(t), (Cells{"1 ", "2", "-", "1 ", "2", "-", "1 ", "3", "4"}));
    EXPECT_EQ(t->row_count, 3);
    // c is made after the table, yet the table must end up with the higher number: it has to be
    // numbered after each of its parents.
    for (int16_t i = 0; i < t->parent_count; ++i) EXPECT_LT(t->parents[i]->number, t->number);

    EXPECT_EQ(click(t), t);  // the caller focuses it
    EXPECT_EQ(click(make_object(KIND_PT, 0, {}, {at(5, 5)})), nullptr);
    EXPECT_EQ(current_figure->table->parent_count, 6);
}

TEST_F(TableView, AColumnWithoutMemoryLeavesTheTableAsItWas) {
    GeomObject* a = number("1");
    table();
    click(a);
    GeomObject* b = number("2");
    // The first column is added with memory at hand; the failure is armed around the second click
    // alone and disarmed before the checks.
    memory_reserve.probing = 255;
    extender_fail_allocation(1);
    click(b);
    extender_fail_allocation(0);
    const GeomObject* t = current_figure->table;
    EXPECT_EQ(t->parent_count, 2);
    EXPECT_EQ(cells(t), (Cells{"1"}));  // the provisional row is still there
    // No row request may stay pending, or the next update would record a row that was not asked
    // for.
    EXPECT_EQ(table_record_row, 0);
}

TEST_F(TableView, AClickOnANumberWithoutATableDoesNothing) {
    GeomObject* a = number("1");
    EXPECT_EQ(click(a), nullptr);
    EXPECT_EQ(current_figure->table, nullptr);
    EXPECT_EQ(current_figure->count, 3);
}

TEST_F(TableView, DefaultColumnsAre70PixelsAfterTheRowNumbersWithValuesRightAligned) {
    GeomObject* first_number = number("12");
    GeomObject* second_number = number("345");
    GeomObject* t = table(400, 100);
    // The arguments are the table, the holder and the number; here each number is its own holder.
    // The columns are added first, then the record flag and the update supply row 1 with both
    // values.
    ASSERT_TRUE(table_add_column(t, first_number, first_number));
    ASSERT_TRUE(table_add_column(t, second_number, second_number));
    table_record_row = 255;
    update_object_flags(t);
    draw_text_object(t);

    const TextBox* box = t->text_box;
    const TableLayout layout = table_layout_of(box);
    EXPECT_EQ(layout.row_number_width, text_width("999") + 5);
    const int lh = layout.line_height;
    const int first = box->left + layout.row_number_width, second = first + 70, third = second + 70;
    const int bottom = box->top + box->height;
    EXPECT_EQ(ink(first, box->top, first + 1, bottom), bottom - box->top);              // solid
    // Counted from below row 1, where no value adds ink. Every other pixel of n is n / 2, or one
    // more when n is odd and the pattern starts with a dot: 9 rows give 4 or 5.
    const int dotted_rows = bottom - (box->top + 2 * lh + 1);
    const int dots = ink(second, box->top + 2 * lh + 1, second + 1, bottom);
    EXPECT_GE(dots, dotted_rows / 2);  // every other pixel
    EXPECT_LE(dots, (dotted_rows + 1) / 2);
    EXPECT_EQ(ink(third, box->top + lh + 1, third + 1, box->top + 2 * lh), 0);  // no border after the last column
    EXPECT_EQ(ink(box->left + 1, box->top + lh, box->left + box->width - 1, box->top + lh + 1),
              box->width - 2);  // under the headings: solid

    // Row 1: the values keep to the right of their columns, the row number
    // to the right of its column.
    const int row_top = box->top + lh + 1, row_bottom = box->top + 2 * lh;
    // text_width measures in the current font, so the table's font is selected before the columns
    // are checked. Each value must put ink in the last text_width + 4 pixels of its column and
    // leave the rest of the column white.
    select_font(box->font & 0xFFFF, 15);
    EXPECT_GT(ink(second - 4 - text_width("12"), row_top, second - 1, row_bottom), 0);
    EXPECT_EQ(ink(first + 1, row_top, second - 4 - text_width("12"), row_bottom), 0);
    EXPECT_GT(ink(third - 4 - text_width("345"), row_top, third - 1, row_bottom), 0);
    EXPECT_EQ(ink(second + 1, row_top, third - 4 - text_width("345"), row_bottom), 0);
    EXPECT_GT(ink(box->left + 1, row_top, first, row_bottom), 0);  // "1"
}

TEST_F(TableView, ANarrowBoxIsWidenedAndALongValueStaysInItsColumn) {
    GeomObject* t = table(10, 60);
    GeomObject* n = number("123456789012345678901234567890");
    ASSERT_TRUE(table_add_column(t, n, n));
    table_record_row = 255;
    update_object_flags(t);
    draw_text_object(t);
    const TableLayout layout = table_layout_of(t->text_box);
    // A width of 10 cannot hold the row numbers; drawing raises it to exactly their column, which
    // leaves no room for values.
    EXPECT_EQ(t->text_box->width, layout.row_number_width);

    t->text_box->width = 300;
    draw_text_object(t);
    const TextBox* box = t->text_box;
    const int first = box->left + layout.row_number_width;
    const int row_top = box->top + layout.line_height + 1, row_bottom = box->top + 2 * layout.line_height;
    EXPECT_GT(ink(first + 1, row_top, first + 69, row_bottom), 0);
    EXPECT_EQ(ink(box->left + 1, row_top, first, row_bottom) > 0, true);  // the row number only
    const int number_ink = ink(box->left + 1, row_top, first, row_bottom);
    select_font(box->font & 0xFFFF, 15);
    // Right-aligned, a value of 30 digits would run out to the left, into the row numbers. The ink
    // there is held to the area of a single digit to catch such a spill.
    EXPECT_LE(number_ink, text_width("1") * layout.line_height);
}

TEST_F(TableView, TheFocusShowsItsMarkedRowAsABand) {
    GeomObject* t = table(300, 80);
    GeomObject* n = number("7");
    ASSERT_TRUE(table_add_column(t, n, n));
    table_record_row = 255;
    update_object_flags(t);
    // sel_start marks a row and sel_end a column, both counted from 1, and 0 marks none. The band
    // also needs the table to be the figure's focus.
    t->text_box->sel_start = 1;
    const TableLayout layout = table_layout_of(t->text_box);
    const TextBox* box = t->text_box;
    const int band_top = box->top + layout.line_height + 1, band_bottom = box->top + 2 * layout.line_height;
    // Text alone must cover less than a quarter of this area and a band more than three quarters;
    // the gap between the limits leaves room for the glyphs drawn within the band.
    const int area = (box->width - 2) * (band_bottom - band_top);

    draw_text_object(t);  // not the focus: no band
    EXPECT_LT(ink(box->left + 1, band_top, box->left + box->width - 1, band_bottom), area / 4);
    current_figure->focus = t;
    draw_text_object(t);
    EXPECT_GT(ink(box->left + 1, band_top, box->left + box->width - 1, band_bottom), area * 3 / 4);

    clear_screen();
    t->text_box->sel_start = 0;
    t->text_box->sel_end = 1;  // the column, over the table's height
    draw_text_object(t);
    const int column_left = box->left + layout.row_number_width + 1, column_right = column_left + 68;
    const int column_area = (column_right - column_left) * (box->height - 2);
    EXPECT_GT(ink(column_left, box->top + 1, column_right, box->top + box->height - 1), column_area * 3 / 4);
    // TearDown does not reset the focus, so it is given up here.
    current_figure->focus = nullptr;
}

TEST_F(TableView, HeadingsComeFromHolderTextsAndTheLastRowCanShowAlone) {
    GeomObject* a = number("1");
    GeomObject* b = number("2");
    GeomObject* holder = make_object(KIND_TEXT, 0, {a}, {at(0, 0)});
    if (holder->text_box) free_textbox(holder->text_box);
    // The heading is the text before \x07, here "Largo ". The space after the escape also ends it:
    // in \x07c the c would be read as a further hex digit.
    holder->text_box = box_with("Largo \x07 cm", 0, 0, 80, 12);
    GeomObject* t = table(300, 100);
    ASSERT_TRUE(table_add_column(t, holder, a));
    ASSERT_TRUE(table_add_column(t, b, b));
    table_record_row = 255;
    update_object_flags(t);
    std::strcpy(a->text_box->text, "33");
    a->text_box->length = 2;
    // The flag is set anew for each row: the first update recorded 1, this one records 33.
    table_record_row = 255;
    update_object_flags(t);

    const TextBox* box = t->text_box;
    const TableLayout layout = table_layout_of(box);
    const int first = box->left + layout.row_number_width, lh = layout.line_height;
    select_font(box->font & 0xFFFF, 15);
    const int heading_width = text_width("Largo ");
    clear_screen();
    draw_text_object(t);
    EXPECT_GT(ink(first + 2, box->top + 1, first + 2 + heading_width, box->top + lh), 0);
    EXPECT_EQ(ink(first + 2 + heading_width + 1, box->top + 1, first + 69, box->top + lh), 0);  // up to the 7
    EXPECT_EQ(ink(first + 71, box->top + 1, first + 139, box->top + lh), 0);  // a number holds no heading

    // Only the last row, on the first line: "33" where row 1 showed "1".
    auto first_line = [&] { return ink(first + 1, box->top + lh + 1, first + 69, box->top + 2 * lh); };
    // Row 1 shows 1 here. Without TABLE_ALL_ROWS the last row moves up to this line, where 33
    // gives more ink than 1, and the line below it must be empty.
    const int all_rows = first_line();
    table_options = TABLE_GRID | TABLE_LAST_ROW | TABLE_HEADINGS;
    clear_screen();
    draw_text_object(t);
    EXPECT_GT(first_line(), all_rows);
    EXPECT_EQ(ink(first + 1, box->top + 2 * lh + 1, first + 69, box->top + 3 * lh), 0);
}

}  // namespace
