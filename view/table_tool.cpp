// The driver of "Tabular": a rectangle dragged on empty space makes the
// figure's one table; a click on a value then gives the table a column of
// (the text that shows the value, the value), and the row that the column
// brought is provisional: the next column replaces it.
#include <algorithm>

#include "figure/figure.h"
#include "shell/toolbox/raster.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"
#include "view/operations.h"
#include "view/primitives.h"
#include "view/text_objects.h"
#include "view/view.h"

namespace {

constexpr int16_t SMALLEST_TABLE = 10;  // pixels a new table must exceed either way

void make_table() {
    drag_text_rectangle();
    const Rect& r = driver_state.new_box;
    if (r.right - r.left <= SMALLEST_TABLE || r.bottom - r.top <= SMALLEST_TABLE) return;
    variable_value_count = 0;
    uint8_t created = 0;
    GeomObject* table = create_object(0, &created, 0, 1, 0);
    if (!table) return;
    current_figure->table = table;
    redraw_object(table);
    redraw_figure(0);
}

// A column for the value; a provisional last row is taken again with it.
void add_column(GeomObject* value) {
    TextBox* value_box = value->text_box;
    const Point kept = value_box ? Point{value_box->left, value_box->top} : Point{};
    GeomObject* table = current_figure->table;
    const bool added = table_add_column(table, find_text_holding(value), value);
    if (added && table_last_row_provisional) table_remove_row(table, table->row_count);
    if (added) table_record_row = 255;
    if (value_box) {
        value_box->left = kept.x;
        value_box->top = kept.y;
    }
    sort_objects_by_dependency();
    if (!added) return;
    table = current_figure->table;
    update_object_flags(table);
    redraw_object(table);
    table_last_row_provisional = 255;
}

}  // namespace

uint8_t tool_table(int16_t* method, GeomObject** object) {
    *object = nullptr;
    *method = 0;
    if (driver_state.placement_pending) return 0;
    GeomObject* candidate = object_list_count(candidates) > 0 ? candidates->objects[0] : nullptr;
    GeomObject* table = current_figure->table;
    if (candidate) {
        if (is_value_kind(candidate) && table)
            add_column(candidate);
        else if (candidate == table)
            *object = table;
        return 0;
    }
    if (!table) {
        make_table();
        *object = current_figure->table;
    }
    return 0;
}
