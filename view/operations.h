// The operations of the view that the figure model's tables call: the draw
// and hit-test operations of the types, the construction drivers and
// rubber-band previews of the tool kinds and the compute of a point on a
// grid node, which install_view_operations puts in the tables at start-up
// with the model's hooks the view serves.
#pragma once

#include <cstdint>

#include "shell/toolbox/ports.h"

struct ConstructionMethod;
struct GeomObject;

// Fills the draw and hit-test slots of every object type, the driver and
// preview slots of every tool kind, the compute of the methods whose
// objects the view owns, and the view's hooks of the model. Runs after the
// conics' and the values' installers; a second call changes nothing.
void install_view_operations();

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
// The pin mark of a fixed object (fix/free tool current).
void draw_fixed_mark(GeomObject* object);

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
// Every user macro's.
uint8_t drive_user_macro(int16_t* method, GeomObject** object);
// The step list of the method builds a text, number, property or equation.
uint8_t construction_uses_text_kinds(const ConstructionMethod* method);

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

// ------------------------------------------------------------------ grids

// The compute operation of a point on a grid node.
void point_on_grid_compute(GeomObject* point);
