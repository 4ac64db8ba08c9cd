// The table part of the drawing of text-like objects: the highlight of the
// row or column marked for deletion, the grid, the row numbers, the column
// headings and the values, each value right-aligned and clipped to its
// column, rows stopping at the bottom of the box. The box's background and
// frame and the editing frame are the text drawing's.
#include <algorithm>
#include <cstdio>

#include "figure/figure.h"
#include "shell/toolbox/fonts.h"
#include "shell/toolbox/raster.h"
#include "shell/toolbox/text_boxes.h"
#include "view/operations.h"
#include "view/primitives.h"
#include "view/text_objects.h"
#include "view/view.h"

int16_t table_options = TABLE_GRID | TABLE_ALL_ROWS | TABLE_LAST_ROW | TABLE_HEADINGS;

namespace {

constexpr int32_t CELL_MARGIN = 2;     // pixels between a cell's text and its column's edges
constexpr int32_t HEADING_BYTES = 255;  // more never shows in a column

// Where the table is drawn and in what colours.
struct TablePen {
    const GeomObject* table;
    const TextBox* box;
    TableLayout layout;
    int32_t right, bottom;    // of the box, exclusive
    int32_t font;
    uint8_t colour;           // the text and the grid: 0 when erasing
    uint8_t marked_colour;    // the text of the marked row or column
    int16_t columns;
};

int32_t column_right(const TablePen& pen, int32_t left, int16_t column) {
    return left + table_column_width(pen.box, column, pen.layout);
}

// Draws `text` from x, only the pixels between clip_left and clip_right.
void draw_clipped_text(const TablePen& pen, const char* text, int32_t x, int32_t baseline, int32_t clip_left,
                       int32_t clip_right, uint8_t colour) {
    if (clip_right <= clip_left) return;
    select_font(pen.font, colour);
    text_state.range_on = 255;
    text_state.range_start = clip_left - x;
    text_state.range_end = clip_right - x;
    draw_text(COORD_LOCAL, x, baseline, text);
    text_state.range_on = 0;
}

// The filled band of the marked row, else of the marked column.
void draw_mark_band(const TablePen& pen, uint8_t erase) {
    const TextBox* box = pen.box;
    const uint8_t colour = erase ? 0 : text_state.text_size;
    const int32_t lh = pen.layout.line_height;
    if (box->sel_start > 0) {
        const int32_t top = box->top + box->sel_start * lh;
        if (top < pen.bottom)
            draw_raster_rect(RECT_FILL, COORD_LOCAL, box->left, top, pen.right, std::min(top + lh, pen.bottom), colour);
        return;
    }
    if (box->sel_end <= 0 || box->sel_end > pen.columns) return;
    int32_t left = box->left + pen.layout.row_number_width;
    for (int16_t j = 1; j < box->sel_end; ++j) left = column_right(pen, left, j);
    const int32_t right = std::min(column_right(pen, left, box->sel_end), pen.right);
    if (left < right) draw_raster_rect(RECT_FILL, COORD_LOCAL, left, box->top, right, pen.bottom, colour);
}

// Column borders (solid after the row numbers), row lines (solid under the
// headings) and the row numbers.
void draw_grid(const TablePen& pen) {
    const TextBox* box = pen.box;
    int32_t x = box->left + pen.layout.row_number_width;
    for (int16_t j = 1; j <= pen.columns && x < pen.right; ++j) {
        draw_vertical_span(COORD_LOCAL, x, box->top, pen.bottom, pen.colour, j > 1);
        x = column_right(pen, x, j);
    }
    const int32_t lh = pen.layout.line_height;
    for (int32_t k = 1; box->top + k * lh < pen.bottom; ++k) {
        const int32_t y = box->top + k * lh;
        draw_horizontal_span(COORD_LOCAL, box->left, pen.right, y, pen.colour, k > 1);
        if (k > pen.table->row_count || box->top + (k + 1) * lh > pen.bottom) continue;
        char number[8];
        std::snprintf(number, sizeof number, "%d", static_cast<int>(std::min<int32_t>(k, TABLE_MAX_ROWS)));
        select_font(pen.font, pen.colour);
        const int32_t number_right = box->left + pen.layout.row_number_width - CELL_MARGIN;
        draw_text(COORD_LOCAL, number_right - text_width(number), y + font_metrics.ascent, number);
    }
}

// The text of a holder that is a text, up to its first embedded value.
void draw_headings(const TablePen& pen) {
    const TextBox* box = pen.box;
    int32_t left = box->left + pen.layout.row_number_width;
    for (int16_t j = 1; j <= pen.columns && left < pen.right; ++j) {
        const int32_t right = std::min(column_right(pen, left, j), pen.right);
        const GeomObject* holder = pen.table->parents[2 * (j - 1)];
        const TextBox* text = type_code(holder) == TYPE_TEXT ? holder->text_box : nullptr;
        if (text && text->text) {
            char heading[HEADING_BYTES + 1];
            int32_t n = 0;
            while (n < HEADING_BYTES && n < text->length && text->text[n] && text->text[n] != EMBEDDED_OBJECT_CHAR) {
                heading[n] = text->text[n];
                ++n;
            }
            heading[n] = 0;
            draw_clipped_text(pen, heading, left + CELL_MARGIN, box->top + font_metrics.ascent, left, right,
                              pen.colour);
        }
        left = column_right(pen, left, j);
    }
}

// One row's cells from `offset`, on the line whose top is `top`; the offset
// behind them.
int32_t draw_row(const TablePen& pen, int32_t offset, int32_t top, bool marked_row) {
    const TextBox* box = pen.box;
    int32_t left = box->left + pen.layout.row_number_width;
    for (int16_t j = 1; j <= pen.columns && offset < box->length; ++j) {
        const int32_t right = column_right(pen, left, j);
        const char* cell = box->text + offset;
        const bool marked = marked_row || box->sel_end == j;
        const int32_t clip_right = std::min(right - 1, pen.right);
        draw_clipped_text(pen, cell, right - CELL_MARGIN - text_width(cell), top + font_metrics.ascent, left + 1,
                          clip_right, marked ? pen.marked_colour : pen.colour);
        offset = next_table_cell(box, offset);
        left = right;
    }
    return offset;
}

void draw_values(const TablePen& pen) {
    const TextBox* box = pen.box;
    const int32_t lh = pen.layout.line_height;
    const int16_t rows = pen.table->row_count;
    const bool all = table_options & TABLE_ALL_ROWS;
    int16_t first = 1;
    if (!all) first = rows;  // only the last row, on the first line
    int32_t offset = 0;
    for (int16_t r = 1; r < first && offset < box->length; ++r)
        for (int16_t j = 0; j < pen.columns; ++j) offset = next_table_cell(box, offset);
    for (int16_t r = first, line = 1; r <= rows && offset < box->length; ++r, ++line) {
        const int32_t top = box->top + line * lh;
        if (top + lh > pen.bottom) break;
        offset = draw_row(pen, offset, top, box->sel_start == r);
    }
}

}  // namespace

void draw_table_object(GeomObject* table, uint8_t colour, uint8_t editing) {
    const bool erase = colour == 0;
    TextBox* box = table ? table->text_box : nullptr;
    if (!box || !box->text || !raster_ready()) return;
    TablePen pen{table, box, table_layout_of(box), 0, 0, box->font & 0xFFFF, 0, 0, table_column_count(table)};
    box->width = static_cast<int16_t>(std::max<int32_t>(box->width, pen.layout.row_number_width));
    pen.right = box->left + box->width;
    pen.bottom = box->top + box->height;
    pen.colour = colour;
    pen.marked_colour = editing && !erase ? 0 : pen.colour;  // white on the band
    const bool focus = current_figure && current_figure->focus == table;
    if (focus && (table_options & TABLE_GRID)) draw_mark_band(pen, erase);
    if ((table->style & 0x0F) < 2 && (table_options & TABLE_GRID))
        draw_frame_box(box->left, box->top, pen.right, pen.bottom, pen.colour, 1);
    if (table_options & TABLE_GRID) draw_grid(pen);
    if ((table_options & TABLE_HEADINGS) && pen.columns > 0) draw_headings(pen);
    if (table_options & (TABLE_ALL_ROWS | TABLE_LAST_ROW)) draw_values(pen);
    select_font(pen.font, pen.colour);
}
