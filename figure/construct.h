// Creating objects, recomputing them, the duplicate tests and label placement.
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
extern uint8_t implicit_points_allowed;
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
