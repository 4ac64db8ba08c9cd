// The rows, columns and cells of tables (construct.h states their layout):
// a row of the current values recorded at each request, the hit test of the
// row numbers, headings and column borders, and the removal of a row or a
// column. Every walk over the cells stops at the box's length, whatever
// the counts say.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "shell/toolbox/fonts.h"
#include "shell/toolbox/raster.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"

uint8_t table_record_row;
uint8_t table_last_row_provisional;

namespace {

constexpr int32_t DEFAULT_COLUMN_WIDTH = 70;  // pixels, times output_scale
constexpr int32_t ROW_NUMBER_MARGIN = 5;      // pixels beside "999", times output_scale
constexpr int32_t BORDER_REACH = 5;           // pixels either side of a column border
constexpr int32_t SPARE_BYTES = 50;           // a buffer with more bytes free is refitted
constexpr std::string_view MISSING_CELL = "--";
constexpr std::string_view NEW_CELL = "-";

bool is_ascii_letter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Where a number's unit begins: the first ASCII letter that is not the e or
// E of an exponent.
bool starts_unit(uint8_t c) { return is_ascii_letter(c) && c != 'e' && c != 'E'; }

// The cell of column j (from 0) for a new row: the number's text without
// its unit, or "--" when the number does not exist or shows no value.
std::string_view cell_of_column(const GeomObject* table, int16_t j) {
    const int16_t slot = static_cast<int16_t>(2 * j + 1);
    const GeomObject* number = table->parents && slot < table->parent_count ? table->parents[slot] : nullptr;
    if (!number || (number->flags & OBJ_MISSING) || (number->flags2 & NUMBER_NO_VALUE)) return MISSING_CELL;
    const TextBox* box = number->text_box;
    if (!box || !box->text) return MISSING_CELL;
    int32_t n = 0;
    while (n < box->length && box->text[n] && !starts_unit(static_cast<uint8_t>(box->text[n]))) ++n;
    return n > 0 ? std::string_view(box->text, static_cast<size_t>(n)) : MISSING_CELL;
}

int32_t row_bytes(const GeomObject* table, int16_t columns) {
    int32_t bytes = 0;
    for (int16_t j = 0; j < columns; ++j) bytes += static_cast<int32_t>(cell_of_column(table, j).size()) + 1;
    return bytes;
}

char* put_cell(char* at, std::string_view cell) {
    std::memcpy(at, cell.data(), cell.size());
    at += cell.size();
    *at++ = 0;
    return at;
}

// The cells move into a buffer of exactly `size` bytes; false (nothing
// changed) when it cannot be had.
bool refit_cells(TextBox* box, int32_t size) {
    char* text = static_cast<char*>(mem_alloc(size));
    if (!text) return false;
    std::memcpy(text, box->text, static_cast<size_t>(std::min<int32_t>(box->length, size - 1)));
    mem_free(&box->text);
    box->text = text;
    box->capacity = static_cast<int16_t>(size);
    return true;
}

// The offset of cell k (from 0), or the length when there are fewer.
int32_t cell_offset(const TextBox* box, int32_t k) {
    int32_t offset = 0;
    for (int32_t i = 0; i < k && offset < box->length; ++i) offset = next_table_cell(box, offset);
    return offset;
}

int16_t stored_width(const TextBox* box, int16_t column) {
    return box->line_starts && column >= 1 && column < box->line_starts[0] ? box->line_starts[column] : 0;
}

void end_text(TextBox* box, int32_t length) {
    box->length = static_cast<int16_t>(length);
    box->text[length] = 0;
}

// Keeps the cells of every column but `column` (from 1), in place.
void drop_column_cells(TextBox* box, int16_t columns, int16_t column) {
    int32_t read = 0, write = 0;
    for (int32_t k = 0; read < box->length; ++k) {
        const int32_t next = next_table_cell(box, read);
        if (k % columns != column - 1) {
            std::memmove(box->text + write, box->text + read, static_cast<size_t>(next - read));
            write += next - read;
        }
        read = next;
    }
    end_text(box, write);
}

// The widths behind `column` move one place left with their columns.
void drop_column_width(TextBox* box, int16_t columns, int16_t column) {
    if (!box->line_starts) return;
    const int16_t entries = box->line_starts[0];
    for (int16_t j = column; j < columns && j + 1 < entries; ++j) box->line_starts[j] = box->line_starts[j + 1];
    if (columns < entries) box->line_starts[columns] = 0;
    box->line_count = static_cast<int16_t>(std::max(columns - 1, 1));
}

void empty_table(GeomObject* table) {
    mem_free(&table->parents);
    table->parent_count = 0;
    table->row_count = 0;
    if (TextBox* box = table->text_box) {
        if (box->text) end_text(box, 0);
        if (box->line_starts && box->line_starts[0] > 1) box->line_starts[1] = 0;
        box->line_count = 1;
    }
}

// A buffer with a cell "-" behind every recorded row, its text's length in
// *written; null when memory or the box's limit refuses it.
char* cells_with_new_column(const GeomObject* table, int16_t columns, int32_t* written) {
    const TextBox* box = table->text_box;
    const int32_t length = box->length + table->row_count * static_cast<int32_t>(NEW_CELL.size() + 1);
    if (length > TEXTBOX_MAX_LENGTH) return nullptr;
    char* text = static_cast<char*>(mem_alloc(length + 1));
    if (!text) return nullptr;
    char* at = text;
    int32_t read = 0;
    for (int16_t r = 0; r < table->row_count; ++r) {
        const int32_t from = read;
        for (int16_t j = 0; j < columns; ++j) read = next_table_cell(box, read);
        std::memcpy(at, box->text + from, static_cast<size_t>(read - from));
        at = put_cell(at + (read - from), NEW_CELL);
    }
    *at = 0;
    *written = static_cast<int32_t>(at - text);
    return text;
}

}  // namespace

// ------------------------------------------------------------------ layout

TableLayout table_layout_of(const TextBox* box) {
    if (box) select_font(box->font & 0xFFFF, static_cast<uint8_t>(box->style & 0x0F));
    return {std::max<int32_t>(char_width('0'), 1), std::max<int32_t>(font_metrics.line_height, 1),
            text_width("999") + ROW_NUMBER_MARGIN * output_scale};
}

int32_t table_column_width(const TextBox* box, int16_t column, const TableLayout& layout) {
    const int16_t width = box ? stored_width(box, column) : 0;
    return width > 0 ? width * layout.char_width : DEFAULT_COLUMN_WIDTH * output_scale;
}

int16_t table_column_count(const GeomObject* table) {
    return table && table->parents && table->parent_count > 0 ? static_cast<int16_t>(table->parent_count / 2) : 0;
}

int32_t next_table_cell(const TextBox* box, int32_t offset) {
    if (!box || !box->text) return 0;
    while (offset < box->length && box->text[offset]) ++offset;
    return std::min<int32_t>(offset + 1, box->length);
}

// ------------------------------------------------------------------- rows

void compute_table_object(GeomObject* table) {
    TextBox* box = table ? table->text_box : nullptr;
    if (!box || !box->text || !table_record_row || table->row_count >= TABLE_MAX_ROWS) return;
    const int16_t columns = table_column_count(table);
    if (columns == 0) return;
    const int32_t length = box->length + row_bytes(table, columns);
    if (length > TEXTBOX_MAX_LENGTH) return;
    const int32_t free_bytes = box->capacity - (length + 1);
    if ((free_bytes < 0 || free_bytes > SPARE_BYTES) && !refit_cells(box, length + 1)) return;
    char* at = box->text + box->length;
    for (int16_t j = 0; j < columns; ++j) at = put_cell(at, cell_of_column(table, j));
    end_text(box, length);
    ++table->row_count;
    table_record_row = 0;
    table_last_row_provisional = 0;
}

bool table_remove_row(GeomObject* table, int16_t row) {
    TextBox* box = table ? table->text_box : nullptr;
    if (!box || !box->text || row < 1 || row > table->row_count) return false;
    const int32_t columns = table_column_count(table);
    const int32_t from = cell_offset(box, (row - 1) * columns), to = cell_offset(box, row * columns);
    std::memmove(box->text + from, box->text + to, static_cast<size_t>(box->length - to));
    end_text(box, box->length - (to - from));
    --table->row_count;
    return true;
}

// ---------------------------------------------------------------- columns

bool table_remove_column(GeomObject* table, int16_t column) {
    const int16_t columns = table_column_count(table);
    if (column < 1 || column > columns) return false;
    if (columns == 1) {
        empty_table(table);
        return true;
    }
    if (TextBox* box = table->text_box) {
        if (box->text) drop_column_cells(box, columns, column);
        drop_column_width(box, columns, column);
    }
    GeomObject** pair = table->parents + 2 * (column - 1);
    std::memmove(pair, pair + 2, static_cast<size_t>(table->parent_count - 2 * column) * sizeof(GeomObject*));
    table->parent_count = static_cast<int16_t>(table->parent_count - 2);
    return true;
}

bool table_add_column(GeomObject* table, GeomObject* holder, GeomObject* number) {
    if (!table) return false;
    TextBox* box = table->text_box;
    const int16_t columns = table_column_count(table);
    const int32_t slots = std::max<int16_t>(table->parent_count, 0) + 2;
    auto** parents = static_cast<GeomObject**>(mem_alloc(slots * static_cast<int32_t>(sizeof(GeomObject*))));
    if (!parents) return false;
    char* cells = nullptr;
    int32_t length = 0;
    const bool rebuild = box && box->text && table->row_count > 0;
    if ((box && !grow_textbox_line_table(box, static_cast<int16_t>(columns + 1))) ||
        (rebuild && !(cells = cells_with_new_column(table, columns, &length)))) {
        mem_free(&parents);
        return false;
    }
    if (table->parents) std::memcpy(parents, table->parents, static_cast<size_t>(slots - 2) * sizeof(GeomObject*));
    parents[slots - 2] = holder;
    parents[slots - 1] = number;
    mem_free(&table->parents);
    table->parents = parents;
    table->parent_count = static_cast<int16_t>(slots);
    if (!box) return true;
    if (cells) {
        mem_free(&box->text);
        box->text = cells;
        box->capacity = static_cast<int16_t>(box->length + table->row_count * static_cast<int32_t>(NEW_CELL.size() + 1) + 1);
        box->length = static_cast<int16_t>(length);
    }
    box->line_starts[columns + 1] = 0;
    box->line_count = static_cast<int16_t>(columns + 1);
    return true;
}

int16_t table_delete_marked_row_or_column(GeomObject* table) {
    TextBox* box = table ? table->text_box : nullptr;
    if (!box) return 0;
    if (box->sel_start > 0)
        table_remove_row(table, box->sel_start);
    else if (box->sel_end > 0)
        table_remove_column(table, box->sel_end);
    box->sel_start = box->sel_end = 0;
    return 0;
}

// --------------------------------------------------------------- hit test

namespace {

// The row under `y` in the row-number column: the lines passed below the
// heading line, -1 on the heading line itself.
int16_t row_at(int32_t y, const TextBox* box, const TableLayout& layout) {
    int32_t bottom = box->top + layout.line_height;
    int16_t n = 0;
    while (bottom < box->top + box->height && bottom < y && n < INT16_MAX) {
        bottom += layout.line_height;
        ++n;
    }
    return n ? n : -1;
}

// The column under `x` on the heading line, negative for a border.
int16_t column_at(int32_t x, const GeomObject* table, const TableLayout& layout) {
    const TextBox* box = table->text_box;
    const int16_t columns = table_column_count(table);
    const int32_t right = box->left + box->width;
    int32_t border = box->left + layout.row_number_width, width = 0;
    int16_t n = 0;
    while (border < right && border < x && n < columns) {
        width = table_column_width(box, static_cast<int16_t>(n + 1), layout);
        border += width;
        ++n;
    }
    if (n == 0) return 0;
    if (std::abs(border - x) < BORDER_REACH) return static_cast<int16_t>(-n);
    if (x > border) return 0;  // past the last column
    if (n > 1 && x - (border - width) < BORDER_REACH) return static_cast<int16_t>(1 - n);
    return n;
}

}  // namespace

void table_cell_at_point(Point where, const GeomObject* table, int16_t* row, int16_t* column) {
    *row = *column = 0;
    const TextBox* box = table ? table->text_box : nullptr;
    if (!box) return;
    const TableLayout layout = table_layout_of(box);
    if (where.x > box->left && where.x < box->left + layout.row_number_width) {
        *row = row_at(where.y, box, layout);
        return;
    }
    if (where.y > box->top && where.y < box->top + layout.line_height) *column = column_at(where.x, table, layout);
}
