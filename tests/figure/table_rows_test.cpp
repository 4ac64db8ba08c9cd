// Tables: rows recorded from the numbers' texts, the hit test of row
// numbers, headings and column borders, columns added and removed, and a
// deleted number that leaves its table standing.
#include <cstring>
#include <string>
#include <vector>

#include "figure/interactions.h"
#include "shell/toolbox/fonts.h"
#include "tests/figure/store_fixture.h"
#include "tests/support/program_screen.h"

namespace {

// Builds a figure by hand around one table and its number objects, then drives recording, deletion
// and hit testing directly. Recording is requested through the global table_record_row, so that
// global is cleared on both sides of each test: a refused recording leaves its request standing,
// and the next test would otherwise start with it.
class TableRows : public HandBuiltFigure {
  protected:
    void SetUp() override {
        HandBuiltFigure::SetUp();
        init_tool_table();
        ASSERT_TRUE(load_program_fonts());
        fresh_figure();
        add_origin_and_axes();
        table_record_row = table_last_row_provisional = 0;
    }
    void TearDown() override {
        table_record_row = table_last_row_provisional = 0;
        HandBuiltFigure::TearDown();
    }

    // A number whose box shows `text`.
    GeomObject* number(const char* text) {
        GeomObject* n = add(TYPE_NUMBER, KIND_NUM);
        n->text_box = create_textbox(0, 0, 30, 10, 100);
        // strcpy does not touch the box's length, so it is set by hand on the next line. A later
        // change of the text must keep the same length or update that field too.
        std::strcpy(n->text_box->text, text);
        n->text_box->length = static_cast<int16_t>(std::strlen(text));
        return n;
    }

    // A table at (100, 50), 300 x 200, with a column for each number (the
    // number its own holder).
    GeomObject* table(std::initializer_list<GeomObject*> numbers) {
        GeomObject* t = add(TYPE_TABLE, KIND_TABLE, {}, 0, 0, 0);
        t->text_box = create_textbox(100, 50, 300, 200, 10);
        // Each column takes two parent entries, the holder and then the number, so column n sits
        // at parents[2n-2] and parents[2n-1]. EXPECT is used because gtest's ASSERT macros cannot
        // stand in a function that returns a value.
        for (GeomObject* n : numbers) EXPECT_TRUE(table_add_column(t, n, n));
        current_figure->table = t;
        return t;
    }

    // Sets the request and runs the table's computation, which appends a row with one cell per
    // column. On success the request falls back to 0; when the row is refused it stays 255, and
    // the tests use that to tell the two apart.
    void record(GeomObject* t) {
        table_record_row = 255;
        compute_table_object(t);
    }

    // The cells, in text order.
    static std::vector<std::string> cells(const GeomObject* t) {
        std::vector<std::string> out;
        const TextBox* box = t->text_box;
        // Cells lie one after another, row by row, each ended by a zero byte, so constructing a
        // string at an offset reads exactly one cell. The box's length counts those zero bytes and
        // bounds the walk.
        for (int32_t at = 0; at < box->length; at = next_table_cell(box, at)) out.emplace_back(box->text + at);
        return out;
    }
};

using Cells = std::vector<std::string>;

// The unit is cut at its first letter, so the space before it stays: "2,5 cm" gives "2,5 ". The E
// of an exponent does not count as that letter. Two dashes come both from the missing flag and
// from the text "no existente" on an unflagged number.
TEST_F(TableRows, ARowTakesEachTextUpToItsUnitAndDashesForAMissingValue) {
    GeomObject* length = number("2,5 cm");
    GeomObject* tiny = number("1,5E-7 m");
    GeomObject* angle = number("-1.234,5 \xF8");  // the degree sign is no ASCII letter
    GeomObject* gone = number("3 cm");
    GeomObject* undefined = number("no existente");
    gone->flags |= OBJ_MISSING;
    GeomObject* t = table({length, tiny, angle, gone, undefined});

    compute_table_object(t);  // no row requested
    EXPECT_EQ(t->row_count, 0);
    record(t);
    EXPECT_EQ(cells(t), (Cells{"2,5 ", "1,5E-7 ", "-1.234,5 \xF8", "--", "--"}));
    EXPECT_EQ(t->row_count, 1);
    EXPECT_EQ(t->value_count, 0);  // the row count is the table's own
    EXPECT_EQ(table_record_row, 0);
    // One more zero byte follows the last cell, beyond the counted length, so the buffer needs at
    // least length + 1 bytes.
    EXPECT_EQ(t->text_box->text[t->text_box->length], 0);
}

TEST_F(TableRows, The1000thRecordingIsRefusedAndTheBufferStaysFitted) {
    GeomObject* t = table({number("7")});
    // Each row adds "7" and its zero byte, 2 bytes in all, hence the final length of 2 *
    // TABLE_MAX_ROWS. After the first row the length is 2, so the capacity must lie between 3 and
    // 53; the upper limit keeps spare room from piling up over many rows.
    for (int i = 0; i < TABLE_MAX_ROWS; ++i) {
        record(t);
        const TextBox* box = t->text_box;
        ASSERT_GE(box->capacity, box->length + 1);
        ASSERT_LE(box->capacity - (box->length + 1), 50);
    }
    EXPECT_EQ(t->row_count, TABLE_MAX_ROWS);
    record(t);
    EXPECT_EQ(t->row_count, TABLE_MAX_ROWS);
    EXPECT_EQ(t->text_box->length, 2 * TABLE_MAX_ROWS);
    EXPECT_EQ(table_record_row, 255);  // the request stays
}

TEST_F(TableRows, ARowWithoutMemoryIsNotAddedAndTheRequestStays) {
    GeomObject* t = table({number("123456789012")});
    // Armed after the number and the column exist, so that the failure strikes the recording and
    // not the setup.
    fail_allocation(1);
    record(t);
    EXPECT_EQ(t->row_count, 0);
    EXPECT_EQ(t->text_box->length, 0);
    EXPECT_EQ(table_record_row, 255);
}

TEST_F(TableRows, ANewColumnGivesEveryRecordedRowADashAndFailsWhole) {
    GeomObject* a = number("1");
    GeomObject* b = number("2");
    GeomObject* t = table({a, b});
    record(t);
    record(t);
    GeomObject* c = number("3");
    for (int failing = 1; failing <= 2; ++failing) {  // the parent array, then the cells
        // With 2 the parent array is already obtained when the cells fail, so the count of 4 and
        // the unchanged cells show that nothing half added remains.
        fail_allocation(failing);
        EXPECT_FALSE(table_add_column(t, c, c));
        // Disarms the failure, so the successful add further down is not hit by it.
        fail_allocation(0);
        EXPECT_EQ(t->parent_count, 4);
        EXPECT_EQ(cells(t), (Cells{"1", "2", "1", "2"}));
    }
    ASSERT_TRUE(table_add_column(t, c, c));
    // Rows recorded before the column existed get a single dash at their end, unlike the double
    // dash of a value missing at recording time.
    EXPECT_EQ(cells(t), (Cells{"1", "2", "-", "1", "2", "-"}));
    EXPECT_EQ(t->parents[4], c);
    EXPECT_EQ(t->parents[5], c);
    record(t);
    EXPECT_EQ(cells(t), (Cells{"1", "2", "-", "1", "2", "-", "1", "2", "3"}));
}

// In a table's box sel_start holds the marked row and sel_end the marked column, both counted from
// 1 with 0 for no mark; line_starts[n] holds the width of column n.
TEST_F(TableRows, TheMarkedRowOrColumnGoesAndAColumnTakesItsWidthAlong) {
    GeomObject* a = number("1");
    GeomObject* b = number("2");
    GeomObject* c = number("3");
    GeomObject* t = table({a, b, c});
    TextBox* box = t->text_box;
    box->line_starts[2] = 4;
    box->line_starts[3] = 9;
    record(t);
    // Makes the two rows differ, 1 2 3 and 4 2 3, so the check after the deletion shows which one
    // went. The new text is one character like the old, so the length still fits.
    std::strcpy(a->text_box->text, "4");
    record(t);

    box->sel_start = 1;
    box->sel_end = 2;  // a marked row wins
    EXPECT_EQ(table_delete_marked_row_or_column(t), 0);
    EXPECT_EQ(cells(t), (Cells{"4", "2", "3"}));
    EXPECT_EQ(t->row_count, 1);
    EXPECT_EQ(box->sel_start + box->sel_end, 0);

    box->sel_start = 5;  // no such row: nothing
    table_delete_marked_row_or_column(t);
    EXPECT_EQ(t->row_count, 1);

    // The test does not set sel_start back, so this also requires that the mark on the nonexistent
    // row 5 not block the column's removal.
    box->sel_end = 2;
    table_delete_marked_row_or_column(t);
    EXPECT_EQ(cells(t), (Cells{"4", "3"}));
    ASSERT_EQ(t->parent_count, 4);
    EXPECT_EQ(t->parents[2], c);
    // Column 3 becomes column 2: its parents move from index 4 to 2 and its width 9 replaces the 4
    // of the removed column.
    EXPECT_EQ(box->line_starts[2], 9);  // the third column's width moved with it
    EXPECT_EQ(box->line_count, 2);
}

// Rows cannot outlive the last column: the row count, the text and the parent array all go with
// it, leaving a null pointer and not an empty array.
TEST_F(TableRows, RemovingTheOnlyColumnEmptiesTheTable) {
    GeomObject* t = table({number("5")});
    record(t);
    t->text_box->sel_end = 1;
    table_delete_marked_row_or_column(t);
    EXPECT_EQ(t->parent_count, 0);
    EXPECT_EQ(t->parents, nullptr);
    EXPECT_EQ(t->row_count, 0);
    EXPECT_EQ(t->text_box->length, 0);
    record(t);  // a table without columns records nothing
    EXPECT_EQ(t->row_count, 0);
}

TEST_F(TableRows, TheHitTestFindsRowNumbersHeadingsAndBorders) {
    GeomObject* t = table({number("1"), number("2")});
    TextBox* box = t->text_box;
    box->line_starts[2] = 10;
    const TableLayout layout = table_layout_of(box);
    const int32_t lh = layout.line_height;
    // Column 1 has no width set and is expected to be 70 pixels wide; column 2 is 10 character
    // widths, as set above.
    const int32_t first_border = box->left + layout.row_number_width + 70;
    const int32_t second_border = first_border + 10 * layout.char_width;
    // A border answers with the negated number of the column on its left, a heading with the
    // positive number, and the corner with row -1. No row has been recorded here, yet row number 3
    // is still reported, so the hit test does not limit rows to the recorded ones.
    struct Case {
        const char* where;
        int32_t x, y;
        int16_t row, column;
    } cases[] = {
        {"row-number heading", box->left + 2, box->top + lh / 2, -1, 0},
        {"row number 1", box->left + 2, box->top + lh + lh / 2, 1, 0},
        {"row number 3", box->left + 2, box->top + 3 * lh + lh / 2, 3, 0},
        {"first heading", first_border - 30, box->top + 2, 0, 1},
        {"3 px left of the first border", first_border - 3, box->top + 2, 0, -1},
        {"3 px right of the first border", first_border + 3, box->top + 2, 0, -1},
        {"second heading", second_border - 10 * layout.char_width / 2, box->top + 2, 0, 2},
        {"2 px past the last border", second_border + 2, box->top + 2, 0, -2},
        {"well past the last column", second_border + 20, box->top + 2, 0, 0},
        {"a value cell", first_border - 30, box->top + 2 * lh, 0, 0},
    };
    for (const Case& c : cases) {
        // No case expects 9, so an output left unwritten shows up as a failure.
        int16_t row = 9, column = 9;
        table_cell_at_point(Point{static_cast<int16_t>(c.x), static_cast<int16_t>(c.y)}, t, &row, &column);
        EXPECT_EQ(row, c.row) << c.where;
        EXPECT_EQ(column, c.column) << c.where;
    }
}

TEST_F(TableRows, DeletingANumberKeepsItsTableWithTheOtherColumns) {
    GeomObject* a = number("1");
    GeomObject* b = number("2");
    GeomObject* holder = point(5, 5);
    GeomObject* t = table({a, b});
    t->parents[2] = holder;  // b's column is held by the point
    record(t);

    delete_object(a);
    // Read back from the figure, which proves that the figure still refers to a table after the
    // deletion.
    t = current_figure->table;
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->parent_count, 2);
    EXPECT_EQ(cells(t), (Cells{"2"}));

    // This deletes the point and not the number b: losing the holder alone is enough to drop the
    // column, and the rows go with it.
    delete_object(t->parents[0]);  // the holder of the last column
    t = current_figure->table;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->parent_count, 0);
    EXPECT_EQ(t->row_count, 0);
    expect_consistent();
}

TEST_F(TableRows, AnUndoCopyKeepsTheRowsAndTheWidths) {
    GeomObject* t = table({number("1"), number("2")});
    t->text_box->line_starts[2] = 6;
    record(t);
    GeomObject* copy = duplicate_object(t);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->row_count, 1);
    EXPECT_EQ(cells(copy), (Cells{"1", "2"}));
    EXPECT_EQ(copy->text_box->line_starts[2], 6);
}

// ------------------------------------------------ the mouse on the table

class TableMouse : public TableRows {
  protected:
    void SetUp() override {
        TableRows::SetUp();
        init_screen_port();
        GeomObject* a = number("1");
        GeomObject* b = number("2");
        t = table({a, b});
        record(t);
        record(t);
        layout = table_layout_of(t->text_box);
        drag_state = DragState{};
        // The table handles the mouse just while it has the focus; without this line each press
        // would return 0.
        current_figure->focus = t;
    }
    // Starts an interaction with 0 as the first argument. The result is 255 when the table takes
    // the drag and 0 when it leaves the press alone. The position is stored in drag_state so that
    // the first step can work out its movement from it.
    int16_t press(int x, int y) {
        const Event down{MOUSE_DOWN, 0, 0, Point{static_cast<int16_t>(x), static_cast<int16_t>(y)}, 0};
        drag_state.x = x;
        drag_state.y = y;
        return interact_table_object(0, &t, &down);
    }
    // A step with the pointer at (x, y); a null event, as while the button is held.
    int16_t step(int x, int y) {
        // Continues a drag with 255 as the first argument, returning 1 when something changed and
        // 2 when nothing did. The differences must be taken before the stored position is
        // overwritten.
        const Event null_event{NULL_EVENT, 0, 0, Point{static_cast<int16_t>(x), static_cast<int16_t>(y)}, 0};
        drag_state.dx = x - drag_state.x;
        drag_state.dy = y - drag_state.y;
        drag_state.x = x;
        drag_state.y = y;
        return interact_table_object(255, &t, &null_event);
    }
    // Middle of a row's line, with row 0 being the headings.
    int row_y(int row) const { return t->text_box->top + row * layout.line_height + layout.line_height / 2; }
    // Valid while column 1 keeps its unset width of 70 pixels, so not after its border has been
    // dragged.
    int first_border() const { return t->text_box->left + layout.row_number_width + 70; }

    GeomObject* t = nullptr;
    TableLayout layout{};
};

TEST_F(TableMouse, ABorderDraggedSetsTheColumnsWidthInCharacterWidths) {
    const int left = t->text_box->left + layout.row_number_width;
    ASSERT_EQ(press(first_border() - 3, row_y(0)), 255);
    // The pointer ends 7 character widths and 1 pixel right of the column's left edge; the odd
    // pixel does not add to the width, which becomes 7.
    EXPECT_EQ(step(left + 7 * layout.char_width + 1, row_y(0)), 1);
    EXPECT_EQ(t->text_box->line_starts[1], 7);
    EXPECT_EQ(step(left + 7 * layout.char_width + 1, row_y(0)), 2);  // the pointer at rest
    EXPECT_EQ(step(left - 50, row_y(0)), 1);
    EXPECT_EQ(t->text_box->line_starts[1], 1);  // never narrower than one character
    const Event up{MOUSE_UP, 0, 0, Point{0, 0}, 0};
    EXPECT_EQ(interact_table_object(255, &t, &up), 0);
}

TEST_F(TableMouse, RowNumbersAndHeadingsMarkAndTheMarkFollowsThePointer) {
    TextBox* box = t->text_box;
    const int numbers_x = box->left + 3;
    ASSERT_EQ(press(numbers_x, row_y(2)), 255);
    EXPECT_EQ(box->sel_start, 2);
    // A drag begun on the row numbers follows the pointer's height alone, so moving 40 pixels
    // sideways still marks row 1.
    EXPECT_EQ(step(numbers_x + 40, row_y(1)), 1);  // off the numbers, level with row 1
    EXPECT_EQ(box->sel_start, 1);
    EXPECT_EQ(step(numbers_x, row_y(5)), 2);  // no row recorded there
    EXPECT_EQ(box->sel_start, 1);

    // Marking a column clears the row mark, so one kind is marked at a time. The drag that follows
    // goes by the pointer's x alone, although its y is level with row 1.
    ASSERT_EQ(press(first_border() + 20, row_y(0)), 255);
    EXPECT_EQ(box->sel_start, 0);
    EXPECT_EQ(box->sel_end, 2);
    EXPECT_EQ(step(first_border() - 30, row_y(1)), 1);
    EXPECT_EQ(box->sel_end, 1);

    ASSERT_EQ(press(numbers_x, row_y(0)), 255);  // the corner clears both
    EXPECT_EQ(box->sel_start + box->sel_end, 0);
    EXPECT_EQ(press(first_border() - 30, row_y(1)), 0);  // a value: the box moves instead
    current_figure->focus = nullptr;
    // The same point gave 255 at the start of this test; the missing focus is the difference.
    EXPECT_EQ(press(numbers_x, row_y(2)), 0);  // a table not being edited moves
}

}  // namespace
