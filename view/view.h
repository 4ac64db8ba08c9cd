// The figure view and construction tools: drawing and hit tests of each
// type, picking, dragging, previews, the tool drivers, text objects,
// display attributes, axes and grids.
//
// Entries that answer plainly until the part that owns them is built:
//   draw_text_object, axes_draw, grid_draw
//                          draw nothing
//   grid_hit_test          answers 0: not hit
//   tool_point, tool_generic, tool_intersection, tool_axes, tool_polygon,
//   tool_regular_polygon, tool_line_ray_circle, drive_parallel_perpendicular,
//   drive_measure_transfer, tool_locus, tool_transformation, tool_label,
//   tool_text, tool_number, tool_measure, tool_equation_coords,
//   drive_property_check, tool_formula, tool_table, tool_redefine
//                          answer 0 (incomplete) with method 0 and no object
//   track_cursor, track_cursor_check, preview_segment, preview_vector,
//   preview_transfer, preview_angle, preview_line, preview_ray, preview_axes,
//   preview_circle, preview_polygon, preview_regular_polygon, preview_arc
//                          draw nothing and store nothing
//   point_on_grid_compute  leaves the point's values as they are
//   init_default_attributes
//                          nothing: there are no default attribute records yet
//   apply_default_attributes    nothing: new objects keep zero display bytes
//   apply_attributes_to_objects nothing: no attribute changes (a hidden
//                               duplicate stays hidden)
//   set_text_focus              nothing (a focus object that the figure
//                               model frees is cleared by it)
//   configure_tool, track_mouse_idle, hide_cursor_hint, drag_scroll_view
//                               nothing: no pick lists, no hover feedback,
//                               no scrolling (the candidates stay empty)
//   choose_ambiguous_object     no pop-up: leaves candidates_ambiguous set,
//                               as a pop-up dismissed without a choice
//   text_object_make_box, text_rebuild_items
//                               nothing: text-like objects get no box yet
//   text_embed_number           answers 0: no number is embedded or taken out
//   redraw_figure, end_drag_free_moving_list
//                               nothing
//   drag_loop (command_entries.h)  answers 0: nothing is dragged or edited
//   flush_animation_rects          nothing: there is no multiple animation yet
#pragma once

#include <cstdint>

#include "figure.h"
#include "create_entries.h"  // tool and hover state, attributes, focus
#include "primitives.h"      // world-coordinate lines, markers, spans, circles and arcs
#include "draw_context.h"    // draw contexts, polygon fill, angle-mark pieces
#include "hit_tests.h"       // hit parts, tolerances, shared hit tests
#include "command_entries.h" // attribute records, drag loop, text focus, hover reset

// ------------------------------------------------ draw and hit operations

void draw_point(GeomObject* object);
void draw_segment(GeomObject* object);
void draw_vector(GeomObject* object);
void draw_polygon(GeomObject* object);
void draw_regular_polygon(GeomObject* object);
void draw_line(GeomObject* object);
void draw_ray(GeomObject* object);
void draw_circle(GeomObject* object);
void draw_arc(GeomObject* object);
void draw_locus(GeomObject* object);
void draw_angle(GeomObject* object);
// Types 16-20, and the label boxes of the other types.
void draw_text_object(GeomObject* object);
void axes_draw(GeomObject* object);
void grid_draw(GeomObject* object);

uint8_t hit_point(GeomObject* object, Point where);
uint8_t hit_segment(GeomObject* object, Point where);
uint8_t hit_polygon(GeomObject* object, Point where);
uint8_t hit_line(GeomObject* object, Point where);
uint8_t hit_ray(GeomObject* object, Point where);
uint8_t hit_circle(GeomObject* object, Point where);
uint8_t hit_arc(GeomObject* object, Point where);
uint8_t hit_axes(GeomObject* object, Point where);
uint8_t grid_hit_test(GeomObject* object, Point where);
uint8_t hit_locus(GeomObject* object, Point where);
uint8_t hit_angle_mark(GeomObject* object, Point where);
uint8_t hit_text_box(GeomObject* object, Point where);

// ------------------------------------------- construction drivers, previews

// (address of the method index, address of an object pointer) -> non-zero
// when a method of the current kind is complete.
uint8_t tool_point(int16_t* method, GeomObject** object);
uint8_t tool_generic(int16_t* method, GeomObject** object);
uint8_t tool_intersection(int16_t* method, GeomObject** object);
uint8_t tool_axes(int16_t* method, GeomObject** object);
uint8_t tool_polygon(int16_t* method, GeomObject** object);
uint8_t tool_regular_polygon(int16_t* method, GeomObject** object);
uint8_t tool_line_ray_circle(int16_t* method, GeomObject** object);
uint8_t drive_parallel_perpendicular(int16_t* method, GeomObject** object);
uint8_t drive_measure_transfer(int16_t* method, GeomObject** object);
uint8_t tool_locus(int16_t* method, GeomObject** object);
uint8_t tool_transformation(int16_t* method, GeomObject** object);
uint8_t tool_label(int16_t* method, GeomObject** object);
uint8_t tool_text(int16_t* method, GeomObject** object);
uint8_t tool_number(int16_t* method, GeomObject** object);
uint8_t tool_measure(int16_t* method, GeomObject** object);
uint8_t tool_equation_coords(int16_t* method, GeomObject** object);
uint8_t drive_property_check(int16_t* method, GeomObject** object);
uint8_t tool_formula(int16_t* method, GeomObject** object);
uint8_t tool_table(int16_t* method, GeomObject** object);
uint8_t tool_redefine(int16_t* method, GeomObject** object);

// The pointer position, local to the drawing window.
void track_cursor(Point where);
void track_cursor_check(Point where);
void preview_segment(Point where);
void preview_vector(Point where);
void preview_transfer(Point where);
void preview_angle(Point where);
void preview_line(Point where);
void preview_ray(Point where);
void preview_axes(Point where);
void preview_circle(Point where);
void preview_polygon(Point where);
void preview_regular_polygon(Point where);
void preview_arc(Point where);

// ------------------------------------------------------- grids, attributes

// The compute operation of a point on a grid node.
void point_on_grid_compute(GeomObject* point);
// Start-up: the default attribute records of the kinds and the attribute
// palette's settings from the built-in defaults and the preferences.
void init_default_attributes();

// ------------------------------------------------- text objects, redrawing

// The TextBox of a text-like object or of a label that has none.
void text_object_make_box(GeomObject* object);
// flag 0 embeds the number in the text, 255 takes it out; non-zero when done.
uint8_t text_embed_number(GeomObject* number, GeomObject* text, uint8_t flag);
void text_rebuild_items(GeomObject* text);
// Mode 0: the objects not being moved; 255: all.
void redraw_figure(uint8_t mode);
void end_drag_free_moving_list();
