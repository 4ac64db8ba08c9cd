// The mouse on a table being edited: a column border dragged sets the
// column's width (in character widths, at least one), a row number or a
// heading pressed marks that row or column for deletion and the mark
// follows the pointer along the numbers or the headings.
#include <algorithm>
#include <cmath>

#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"

namespace {

constexpr int16_t MAX_COLUMN_WIDTH = 255;  // character widths

enum class TableGrab : uint8_t { none, width, row_mark, column_mark };

// What the press took, for the steps of the same drag.
struct TableEdit {
    TableGrab grab;
    int16_t column;       // the column whose width is dragged, from 1
    int32_t column_left;  // its left edge, drawing-window pixels
};

TableEdit table_edit;

int32_t left_of_column(const GeomObject* table, int16_t column, const TableLayout& layout) {
    const TextBox* box = table->text_box;
    int32_t left = box->left + layout.row_number_width;
    for (int16_t j = 1; j < column; ++j) left += table_column_width(box, j, layout);
    return left;
}

int16_t start_table_grab(GeomObject* table, Point where) {
    TextBox* box = table->text_box;
    int16_t row = 0, column = 0;
    table_cell_at_point(where, table, &row, &column);
    if (column < 0) {
        const int16_t n = static_cast<int16_t>(-column);
        if (!grow_textbox_line_table(box, n)) return 0;
        table_edit = {TableGrab::width, n, left_of_column(table, n, table_layout_of(box))};
    } else if (row > 0 && row <= table->row_count) {
        table_edit = {TableGrab::row_mark, 0, 0};
        box->sel_start = row;
        box->sel_end = 0;
    } else if (column > 0) {
        table_edit = {TableGrab::column_mark, 0, 0};
        box->sel_start = 0;
        box->sel_end = column;
    } else if (row < 0) {
        table_edit = {TableGrab::none, 0, 0};
        box->sel_start = box->sel_end = 0;
    } else {
        return 0;
    }
    return 255;
}

int16_t drag_column_width(GeomObject* table, int32_t x) {
    TextBox* box = table->text_box;
    const TableLayout layout = table_layout_of(box);
    const int32_t chars = std::lround(static_cast<double>(x - table_edit.column_left) / layout.char_width);
    const auto width = static_cast<int16_t>(std::clamp<int32_t>(chars, 1, MAX_COLUMN_WIDTH));
    if (box->line_starts[table_edit.column] == width) return 2;
    box->line_starts[table_edit.column] = width;
    return 1;
}

// The mark moves to the row number or heading level with the pointer.
int16_t drag_mark(GeomObject* table, Point where) {
    TextBox* box = table->text_box;
    int16_t row = 0, column = 0;
    if (table_edit.grab == TableGrab::row_mark) {
        table_cell_at_point(Point{static_cast<int16_t>(box->left + 1), where.y}, table, &row, &column);
        if (row < 1 || row > table->row_count || row == box->sel_start) return 2;
        box->sel_start = row;
        return 1;
    }
    table_cell_at_point(Point{where.x, static_cast<int16_t>(box->top + 1)}, table, &row, &column);
    if (column < 1 || column == box->sel_end) return 2;
    box->sel_end = column;
    return 1;
}

}  // namespace

int16_t interact_table_object(int16_t phase, GeomObject** object, const Event* event) {
    GeomObject* table = object ? *object : nullptr;
    if (!table || !table->text_box || !event) return 0;
    if (phase == 0) {
        table_edit = {};
        if (event->type != MOUSE_DOWN || type_code(table) != TYPE_TABLE || table != current_figure->focus) return 0;
        return start_table_grab(table, global_to_local(event->where));
    }
    if (event->type != NULL_EVENT) return 0;
    if (drag_state.dx == 0 && drag_state.dy == 0) return 2;
    const Point where{static_cast<int16_t>(std::lround(drag_state.x)), static_cast<int16_t>(std::lround(drag_state.y))};
    switch (table_edit.grab) {
        case TableGrab::width: return drag_column_width(table, where.x);
        case TableGrab::row_mark:
        case TableGrab::column_mark: return drag_mark(table, where);
        case TableGrab::none: return 2;
    }
    return 0;
}
