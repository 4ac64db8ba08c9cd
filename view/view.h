// The figure view and construction tools: drawing and hit tests of each
// type, picking, dragging, previews, the tool drivers, text objects,
// display attributes, axes and grids.
//
// Entries that answer plainly until the part that owns them is built:
//   draw_text_object       draws nothing
//   drive_measure_transfer, tool_transformation, tool_label,
//   tool_text, tool_number, tool_measure, tool_equation_coords,
//   drive_property_check, tool_formula, tool_table
//                          answer 0 (incomplete) with method 0 and no object
//   preview_transfer       draws nothing and stores nothing
//   set_text_focus         nothing (a focus object that the figure model
//                          frees is cleared by it)
//   text_object_make_box, text_rebuild_items
//                          nothing: text-like objects get no box yet
//   text_embed_number      answers 0: no number is embedded or taken out
//   flush_animation_rects  nothing: there is no multiple animation yet
// and those listed in redraw.h (springs, text boxes dragged on their own).
#pragma once

#include <cstdint>

#include "figure/figure.h"
#include "view/create_entries.h"  // tool and hover state, attributes, focus
#include "view/primitives.h"      // world-coordinate lines, markers, spans, circles and arcs
#include "view/draw_context.h"    // draw contexts, polygon fill, angle-mark pieces
#include "view/hit_tests.h"       // hit parts, tolerances, shared hit tests
#include "view/command_entries.h" // attribute records, drag loop, text focus, hover reset
#include "view/redraw.h"          // redrawing the off-screen copy, dragging, scrolling
#include "view/axes.h"            // axes drawing, ticks, clipping an axis to the view
#include "view/grids.h"           // grid nodes, polar grids, points on a grid node
#include "view/drivers.h"         // construction state, signature matching, regular polygons
#include "view/previews.h"        // rubber-band previews, direction snapping
#include "view/configure_tool.h"  // pick filters, tool cursors, pop-up labels
#include "view/hover.h"           // hover state, hints, balloon, hover cursors
#include "view/locus_redefine.h"  // dependency chains of loci, the redefinition state
#include "view/transform_driver.h" // images of whole objects under a transformation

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

// --------------------------------------------------------- text objects

// The TextBox of a text-like object or of a label that has none.
void text_object_make_box(GeomObject* object);
// flag 0 embeds the number in the text, 255 takes it out; non-zero when done.
uint8_t text_embed_number(GeomObject* number, GeomObject* text, uint8_t flag);
void text_rebuild_items(GeomObject* text);
