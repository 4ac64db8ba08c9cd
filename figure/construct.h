// Creating objects, recomputing them, the duplicate tests, label placement
// and the rows, columns and cells of tables.
//
// A new object is made only by create_object, from the parents in
// Figure.picked and the positions in the construction block. Recomputation
// (update_object_flags) runs on every mouse move while dragging: it and the
// shared geometric routines allocate nothing and never fail.
#pragma once

#include <cstdint>

// --------------------------------------------- the construction in progress

// A click on empty space may create a free point (the current driver's
// implicit-points flag; never inside an auxiliary construction).
extern uint8_t implicit_point_allowed;
// Intermediate objects of macro applications are drawn (dimmed).
extern uint8_t show_intermediate_objects;
// A figure file is being read: a duplicate that is hidden stays hidden.
extern uint8_t reading_figure_file;

// The formula globals: the text of the formula being built and its compiled
// form (mem_alloc'd blocks), prepared by the calculator for create_object,
// which takes them (and clears the globals), or left; null when none.
extern char* formula_text;
extern void* formula_compiled;

// The auxiliary construction (one level deep): open, the kind it interrupted,
// and whether the drivers may restart it (not under the redefinition kind).
extern uint8_t in_sub_construction;
extern uint8_t sub_construction_restart;
extern ToolKind* sub_construction_outer_kind;

// The new object of `method` of the current kind from Figure.picked and the
// construction block; with method -1 the first picked object. *created is 1
// for a new object, 0 when an equal existing object is answered. Null when
// memory fails or a picked parent fits no slot of the signature: the figure
// is then as it was.
GeomObject* create_object(int16_t method, uint8_t* created, uint8_t compute, int16_t final_step,
                          uint8_t skip_same);
// The first other object that the new object's duplicate test calls the same.
GeomObject* find_equal_object(GeomObject* object);

void enter_sub_construction(ToolKind* kind);
// False when no auxiliary construction is open.
uint8_t leave_sub_construction();
// False when the click gives no parent; *implicit is an object made for it.
uint8_t next_parent_from_click(GeomObject** implicit);
void undo_last_parent();

// Keeps a point's, line's or circle's label box at its placement; with
// reanchor set the placement is first taken from where the box now is.
void place_object_label(GeomObject* object, uint8_t reanchor);

// ------------------------------------------------------------ recomputation

inline constexpr double GEOM_EPSILON = 1e-10;
inline constexpr double GEOM_HUGE = 1.7976931348623157e308;

// An object left at infinity by its compute exists only while this is set
// (start-up sets it).
extern uint8_t points_at_infinity_allowed;

// The method that built the object; null when its index lies outside its
// kind's null-ended list (a figure file may carry any index).
ConstructionMethod* method_of(const GeomObject* object);
// Existence from the parents, the method's compute operation, the label.
void update_object_flags(GeomObject* object);
// The two locus options in a locus's `sides`: a locus of points joins its
// samples, a locus of lines draws their envelope.
inline constexpr uint32_t LOCUS_OPTION_JOIN = 0x8000;
inline constexpr uint32_t LOCUS_OPTION_ENVELOPE = 0x4000;
// The vertices of a triangle or polygon (regular and star ones included):
// its records less the one that closes it; 0 for any other object.
int16_t polygon_vertex_count(const GeomObject* polygon);
// n samples for a locus (per side, both ends, on a triangle or polygon
// carrier). False when the count is unchanged or memory failed; the locus
// then keeps its previous count, or five records when even that failed.
bool set_locus_sample_count(GeomObject* locus, int16_t n);
// The samples a locus holds (on a triangle or polygon carrier those of
// every side with both ends).
int16_t locus_sample_count(const GeomObject* locus);
// From record 0 (centre, radius in z) and record 1 (first vertex, step in
// z): records 2 .. count + 1 of block, each the last turned by the step
// about the centre; all at the centre when the radius is below 1e-10.
void regular_polygon_vertex(int16_t count, ValueRecord* block);
// |p x q| (_1) or |p . q| (_0), normalised by (|p.x|+|p.y|)(|q.x|+|q.y|)
// when that exceeds 1e-10.
double point_pair_measure_1(const ValueRecord* p, const ValueRecord* q);  // parallelism
double point_pair_measure_0(const ValueRecord* p, const ValueRecord* q);  // alignment
double cosine_between_vectors(double a, double b, double c, double d);
// The shape of a three-point arc, 0-4: 0 circular, 1 first point at infinity,
// 2 last point at infinity, 3 the segment, 4 the line without the segment.
int16_t linear_side_code(const GeomObject* arc);

// ---------------------------------------------------------------- labels

inline constexpr double LABEL_LIMIT = 30.0;  // pixels from the object

// ---------------------------------------------------------------- tables

// A table (type 20) records numbers, one column per number and one row per
// recording. Parents come in pairs: slot 2j the column's holder (the text
// that shows the number, or the number itself), slot 2j + 1 the number; the
// columns are parent_count / 2. Its box holds the cells as 0-ended strings,
// row after row and within a row column after column, row_count x columns
// of them; `length` counts every byte of them and text[length] is 0. While
// the table is edited, sel_start marks a row (from 1, 0 none) and sel_end a
// column (from 1, 0 none) for deletion. line_starts[j] is the width of
// column j (from 1) in character widths, 0 the default; line_count is the
// number of columns (at least 1), so that a copy of the box keeps them.
inline constexpr int16_t TABLE_MAX_ROWS = 999;
// The next compute of the table appends a row of the current values; set by
// the table tool and by Tab during a drag, cleared when a row is added.
extern uint8_t table_record_row;
// The last row was recorded when the last column was added: the next column
// drops it first. Cleared when a row is recorded.
extern uint8_t table_last_row_provisional;

// The pixel sizes a table is laid out with, in its box's font (selected by
// table_layout_of).
struct TableLayout {
    int32_t char_width;        // the unit of the column widths
    int32_t line_height;       // of the heading line and of every row
    int32_t row_number_width;  // the row-number column: "999" and 5 pixels
};
TableLayout table_layout_of(const TextBox* box);
// The width in pixels of column j (from 1): its width in character widths,
// or 70 pixels (times output_scale) when it has none.
int32_t table_column_width(const TextBox* box, int16_t column, const TableLayout& layout);
int16_t table_column_count(const GeomObject* table);
// The offset of the cell behind the one at `offset` (0-ended), never past
// the box's length.
int32_t next_table_cell(const TextBox* box, int32_t offset);

// What lies under `where` (drawing-window pixels) in the table's box: *row
// the row under the row-number column (-1 its heading line), *column the
// column under the heading line, -n when the pointer is within 5 pixels of
// the border that ends column n; both 0 elsewhere.
void table_cell_at_point(Point where, const GeomObject* table, int16_t* row, int16_t* column);
// Removes the row or else the column that the box marks, then clears both
// marks; answers 0.
int16_t table_delete_marked_row_or_column(GeomObject* table);
// Row r (from 1) leaves the cells; false when there is no such row.
bool table_remove_row(GeomObject* table, int16_t row);
// Column c (from 1) leaves the cells, the parent pairs and the widths (the
// columns behind move left with theirs); the last column empties the table.
// False when there is no such column.
bool table_remove_column(GeomObject* table, int16_t column);
// Appends a column of (holder, number), with a cell "-" in every recorded
// row; false, with the table unchanged, when memory fails.
bool table_add_column(GeomObject* table, GeomObject* holder, GeomObject* number);
