// What the figure model's sources share among themselves and show no other
// folder (tests may include it): the null-safe call of a hook, and the
// operations no other folder uses, under the face header they complete.
#pragma once

#include <cstdint>

#include "figure/figure.h"
#include "figure/interactions.h"
#include "figure/method_operations.h"

// Calls the hook when it is installed; nothing when it is null.
template <typename Hook, typename... Args>
void call_hook(Hook hook, Args... args) {
    if (hook) hook(args...);
}

// ------------------------------------------------------- the model (figure.h)

// The text services of the view (model_hooks): nothing, or 0, while none
// is installed.
inline void make_text_box(GeomObject* object) { call_hook(model_hooks.text_object_make_box, object); }
inline uint8_t embed_number(GeomObject* number, GeomObject* text, uint8_t remove) {
    return model_hooks.text_embed_number ? model_hooks.text_embed_number(number, text, remove) : 0;
}

// -------------------------- figures, objects, lists, deleting, undo (store.h)

// The slot of object `count` + 1 of the current figure, value-initialised,
// linking a chunk when one is needed (a chunk already linked past the count
// is reused); null when memory fails. The object is counted only when
// create_object completes.
GeomObject* allocate_object_slot();

// Slot n (from 1) of figure's storage, counted or not; null past the
// chunks it holds.
GeomObject* figure_slot(Figure* figure, int16_t n);

// Releases the chunks of figure beyond those its first `objects` objects
// need (the first chunk always stays).
void release_spare_chunks(Figure* figure, int16_t objects);

// Makes an empty list of capacity 20 in `list` (a zeroed record); false when
// memory fails (the list is then left with no arrays).
bool object_list_init(ObjectList* list);

// Empties the list; when its capacity is above 20 the arrays start again
// with 20 entries.
void object_list_shrink(ObjectList* list);

// Replaces every occurrence of old by replacement.
void replace_in_object_list(ObjectList* list, GeomObject* old, GeomObject* replacement);

// Removes the first occurrence; the entries behind move down with their
// flag bytes.
void remove_from_object_list(ObjectList* list, GeomObject* object);

// Clears object->macro_use, releasing the record when no other object of
// the current figure shares it.
void release_macro_use(GeomObject* object);
// Frees the record with its arrays; no object may still point at it.
void release_macro_use_record(MacroUse* use);

// Frees the data of every object of figure (count stays).
void free_all_objects(Figure* figure);

// Numbers the objects of the current figure 1, 2, ... in storage order.
void renumber_objects();

// Redraws every object of the selection (through the view's hook).
void redraw_selected_objects();

// Deletes every object marked for deletion (OBJ_DELETE) with everything
// built on it, as delete_object does; the new count.
int16_t delete_marked_objects();

// Sets OBJ_DELETE; a text also marks its number parents.
void mark_for_deletion(GeomObject* object);

// False when the object or any of its dependents is fixed.
bool is_deletable(GeomObject* object);

// Marks for deletion the macro intermediates that served only objects
// marked for deletion.
void mark_dependents(GeomObject* object);

// For an intersection point: clears the branch flag of the curved parents
// of the other intersection points of the same two objects.
void detach_object(GeomObject* object);

// Releases the objects marked for deletion and closes the gaps.
void compact_objects();


// A copy with its own text and line table, selection cleared; null when
// memory fails.
TextBox* copy_textbox(const TextBox* box);

// When object is in source, appends copy to destination with the same flag
// byte.
void copy_list_membership(GeomObject* object, ObjectList* source, GeomObject* copy,
                          ObjectList* destination);

// Copies the current figure's objects (beyond those destination holds, up
// to limit objects when limit is not 0) into destination, or into a new
// figure when destination is null; null on failure (a new destination is
// released). The current figure is always restored.
Figure* copy_figure(Figure* destination, int16_t limit);

// Frees the partner's objects and chunks beyond the first; keeps its record.
void free_undo_blocks();

// ----------------------- the tables, the registry, the preferences (tables.h)

// Allocates room for 20 entries and empties the list; false when memory
// fails (the list then starts on its first append).
bool expected_type_list_init(ExpectedTypeList* list);
void expected_type_list_free(ExpectedTypeList* list);

// The kind row that owns construction_methods[i].
int16_t method_kind_row(int i);

// Whether init_tool_table has run.
bool tool_table_ready();

// Appends `method` to the null-ended method list of `kind`; false (and the
// list unchanged) when memory fails.
bool tool_add_variant(ToolKind* kind, ConstructionMethod* method);
// The kind's method of that index; null when it has none.
ConstructionMethod* method_of_kind(const ToolKind* kind, int16_t method);

// Registers a kind or macro at the end of the registry (once: a kind
// already registered is not added again); false when memory fails.
bool tool_registry_add(ToolKind* kind);

// Unregisters it, closing the gap; nothing when it is not registered.
void tool_registry_remove(ToolKind* kind);
int16_t tool_registry_count();

// The registered kinds, in registry order, take the next icons of the tool
// icon file after those of the attribute tools.
void assign_tool_icons();

// The row of a built-in kind, or -1 for a macro or null.
int16_t kind_row(const ToolKind* kind);

// The preferences from the file's bytes: a field outside its range takes
// its start value; fewer than 18 bytes give the start values.
Preferences preferences_from_bytes(const uint8_t* bytes, int32_t count);

// Reads plexo2.prf from the per-user data directory into `preferences`; a
// missing or short file leaves the start values.
void read_preferences_file();

// --------------- creating, recomputing, duplicate tests, labels (construct.h)

// With Alt held: a point on the picked side of its own polygon marks that
// side (bit 7 of the first `sides` byte); a distance between two points on
// one polygon takes it as a third parent.
void reuse_common_parent(GeomObject* object);

// The free point, point on object or intersection point a click asks for.
GeomObject* create_implicit_object();

// The method a new object of the current kind starts with: the first.
void choose_first_method(int16_t* method);

// |p x q| (cross) or |p . q|, normalised by (|p.x|+|p.y|)(|q.x|+|q.y|) when
// that exceeds 1e-10.
double point_pair_measure(const ValueRecord* p, const ValueRecord* q, uint8_t cross);

// The duplicate tests (new object, existing object): a non-zero low byte is
// the same construction.
int16_t same_kind_and_parents(GeomObject* created, GeomObject* other);
int16_t same_parents_and_index(GeomObject* created, GeomObject* other);
int16_t same_translation(GeomObject* created, GeomObject* other);
int16_t same_axial_symmetry(GeomObject* created, GeomObject* other);
int16_t same_point_symmetry(GeomObject* created, GeomObject* other);
int16_t same_rotation(GeomObject* created, GeomObject* other);
int16_t same_dilation(GeomObject* created, GeomObject* other);
int16_t same_two_parents_unordered(GeomObject* created, GeomObject* other);
int16_t same_two_parents_with_index(GeomObject* created, GeomObject* other);
int16_t same_two_parents_with_index_b(GeomObject* created, GeomObject* other);
int16_t same_parents_cyclic(GeomObject* created, GeomObject* other);
int16_t same_parents_flagged(GeomObject* created, GeomObject* other);
int16_t same_segment_end_points(GeomObject* created, GeomObject* other);
int16_t same_distance(GeomObject* created, GeomObject* other);
int16_t never_same_a(GeomObject* created, GeomObject* other);
int16_t never_same_point_on_object(GeomObject* created, GeomObject* other);
int16_t never_same_c(GeomObject* created, GeomObject* other);


// -------------------------------------------------- dragging (interactions.h)

// Appends the object; false when the list could not grow (it is then
// unchanged).
bool ptr_list_append(GeomObject* object);

// Releases the array; count and capacity become 0. Marks are left alone.
void free_moving_list();

// One step of a drag of object (event null or of type NULL_EVENT: the
// pointer moved or time passed): whole moves the points that define the
// object, otherwise the object itself is the point. 1 moved, 2 nothing to
// do, 0 the event ends the drag. A '+' or '-' key is taken out of the
// event queue (it changes the animation delay); the caller only looks at
// the queue.
int16_t drag_transform_step(GeomObject* object, const Event* event, uint8_t whole);

// The reference direction of the grabbed object snapped to the angle
// steps: snap_cos, snap_sin.
void prepare_rotation_snap(GeomObject* object);

// The first point of the figure's selection, or null.
GeomObject* selected_point_as_centre();

// An angle mark grabbed on the mark: phase 0 starts (255), later phases
// resize it about its vertex and flip it through the first arm.
int16_t angle_mark_resize(int16_t phase, GeomObject* mark, const Event* event);

// Non-zero when the object's type takes the key (a BIOS code) while it is
// current.
uint8_t accepts_key(GeomObject* object, int32_t key);
void handle_object_key(GeomObject* object, int32_t key);
// The key applied to a number's text (typed digits, the decimals, a digit
// stepped); the number's new decimals byte.
int16_t edit_number_key(GeomObject* number, int32_t key);
// The shown coordinate becomes value (in internal units): the point moves
// along the axis, or in polar axes is scaled or turned about the origin.
void set_coordinate_value(GeomObject* coordinate, double value, uint8_t at_infinity);

// The key event out of the queue when it is the key waiting first.
void take_key_event(const Event* key);
// The cursor the drag shows: the pressed cursor of the tool.
void install_drag_cursor();
// Waits up to `ticks` for a button event; true when one is waiting.
bool wait_for_mouse_event(int32_t ticks);

// -------------------------------- the method operations (method_operations.h)

// Straight objects, polygons, circles, midpoints and bisectors.
void compute_vertex_list(GeomObject* object);
void compute_regular_polygon_vertices(GeomObject* object);
void compute_regular_polygon_vertex_point(GeomObject* object);
void compute_line_through_point_with_direction(GeomObject* object);
void compute_through_two_points_unordered(GeomObject* object);
void compute_ray_through_two_points(GeomObject* object);
void compute_circle_with_fixed_radius(GeomObject* object);
void compute_circle_centre_and_point(GeomObject* object);
void compute_parallel_line(GeomObject* object);
void compute_perpendicular_line(GeomObject* object);
void compute_midpoint_of_two_points(GeomObject* object);
void compute_midpoint_of_segment(GeomObject* object);
void compute_bisector_of_two_points(GeomObject* object);
void compute_bisector_of_segment(GeomObject* object);
void compute_angle_bisector(GeomObject* object);

// The midpoint of parents 0 and 1 (midpoint set), or parent 0 reflected
// through parent 1 (the point symmetry); points at infinity projectively.
void midpoint_or_point_symmetry(GeomObject* object, uint8_t midpoint);

// Transformations of a point.
void compute_translation(GeomObject* object);
void compute_axial_symmetry(GeomObject* object);
void compute_point_symmetry(GeomObject* object);
void compute_rotation(GeomObject* object);
void compute_dilation(GeomObject* object);
void compute_inversion(GeomObject* object);

// Arcs, angle marks, loci, axes and grids.
// The first step of the axes computes: existence of records 1 and 2 as two
// axes (and `sides` 1 for the standard axes).
void validate_axes(GeomObject* axes);
void compute_arc_through_three_points(GeomObject* object);
void compute_angle_mark(GeomObject* object);
void compute_point_locus(GeomObject* object);
void compute_line_locus(GeomObject* object);
void compute_object_locus(GeomObject* object);
void compute_axes_from_origin(GeomObject* object);
void compute_axes_from_three_points(GeomObject* object);
void compute_grid(GeomObject* object);

// The automatic mark radius of the angle A V C: the shorter arm / 8, within
// 10..50 pixels except while printing; lengths[] the arms |A - V|, |C - V|.
// False (nothing written to radius) when an arm is shorter than GEOM_EPSILON.
bool angle_mark_radius(const ValueRecord* a, const ValueRecord* vertex, const ValueRecord* c, double* radius,
                       double lengths[2]);

// Points on objects.
void compute_point_on_line(GeomObject* point);
void compute_point_on_segment(GeomObject* point);
void compute_point_on_polygon(GeomObject* point);
void compute_point_on_circle(GeomObject* point);
void compute_point_on_arc(GeomObject* point);
void compute_point_on_locus(GeomObject* point);


// Slides the point along A, B (block) by the dominant axis of B - A and
// keeps its fraction in record 2's z; with clamp it stays between A and B.
void place_on_straight(const ValueRecord* block, GeomObject* point, uint8_t clamp);

// The angles of an arc's A, B and C seen from its centre: its angle record,
// or, for an arc of four records, the same angles measured.
void read_arc_angles(const GeomObject* arc, double angles[3]);
// An arc of four records (older figures) gets its fifth, the angle record,
// and is recomputed. Allocates: never called while recomputing.
void upgrade_arc_records(GeomObject* arc);

// The text anchors of a distance (mode 1: a short offset from the first
// parent) and of an angle measurement.
void place_distance_anchor(GeomObject* object, int16_t mode);
void place_angle_anchor(GeomObject* object);

// Intersection points of straight objects, circles and arcs.
// block: C1, Q1, C2, Q2 (centres, and points with the radii in z). With
// (dx, dy) = C1 - C2, branch 0 lies on the side of (dy, -dx) of the line of
// centres, any other branch on the side of (-dy, dx).
uint8_t intersect_circle_circle(const ValueRecord* block, ValueRecord* result, uint8_t branch);
// The second common point of a line (or circle) and a circle whose first,
// parent 2, is known.
void intersection_update_line_circle_2(GeomObject* point);
void intersection_update_circle_circle_2(GeomObject* point);

// block: P, D (a line), C, Q (a circle: centre, and a point with the radius
// in z; with C at infinity the line through Q with normal C). 0 with the
// common point of the branch (0 behind the foot of the perpendicular from
// C along D, else ahead), 255 when there is none.
uint8_t intersect_line_circle(const ValueRecord* block, ValueRecord* result, uint8_t branch);

// Tables.
void compute_table_object(GeomObject* table);

// The point at step t of n on its parent 0.
void place_point_on_segment(GeomObject* point, int16_t n, double t);
void place_point_on_line(GeomObject* point, int16_t n, double t);
void place_point_on_circle(GeomObject* point, int16_t n, double t);
void place_point_on_arc(GeomObject* point, int16_t n, double t);
void place_point_on_polygon(GeomObject* point, int16_t n, double t);
void place_point_on_locus(GeomObject* point, int16_t n, double t);

// Phase 0: 255 accepts the drag (or key), 0 refuses. Later phases: 1 moved,
// 2 nothing changed, 0 not for this operation.
int16_t interact_point(int16_t phase, GeomObject** object, const Event* event);
int16_t interact_measure_transfer(int16_t phase, GeomObject** object, const Event* event);
int16_t interact_free_direction(int16_t phase, GeomObject** object, const Event* event);
int16_t interact_whole_object(int16_t phase, GeomObject** object, const Event* event);
int16_t interact_angle_mark(int16_t phase, GeomObject** object, const Event* event);
int16_t interact_regular_polygon(int16_t phase, GeomObject** object, const Event* event);
int16_t interact_axes(int16_t phase, GeomObject** object, const Event* event);
int16_t interact_text_object(int16_t phase, GeomObject** object, const Event* event);
// A press inside the box of the figure's focused table (another table
// refuses), phase 0: 255 when it lands on a column border (the column's
// width follows the pointer), on a row number or a heading (that row or
// column is marked for deletion, the mark following the pointer along the
// numbers or the headings) or on the corner above the row numbers (both
// marks cleared); 0 elsewhere, where the box is moved instead. Later
// phases, the pointer in drag_state: 1 changed, 2 nothing changed, 0 the
// event ends the drag (figure/table_interaction.cpp).
int16_t interact_table_object(int16_t phase, GeomObject** object, const Event* event);
int16_t interact_locus(int16_t phase, GeomObject** object, const Event* event);
