// Conic geometry as the figure model and the view call it: the conic
// object's draw, hit test and compute, the computes of the points on a
// conic and of the intersections with conics, placing a point on a conic,
// the conic's box for the rubber band, the semi-axes a measure reads, and
// the conic tool. The conic as a value (record, classification, five
// points) is conics/conic_geometry.h, the root solvers conics/solvers.h,
// the computes reached only through the method table
// conics/conics_internal.h, and the drawing conics/conic_draw.h.
#pragma once

#include <cstdint>

#include "figure/figure.h"

// Draws the conic in its colour, thickness and dash, clipped to the
// current port's view; nothing for a conic that does not exist or is at
// infinity.
void draw_conic(GeomObject* object);
// Non-zero when the pointer lies within about 5 pixels of the curve; never
// for a conic that does not exist, is at infinity, or has no points (types
// 3, 10, 11, 16). Sets hit_part to 0.
uint8_t hit_test_conic(GeomObject* object, Point where);

// The intersection computes of the conic methods, which the hover feedback
// also runs on trial points: each fills the point's value records from its
// parents, or sets flag 0x40 when it cannot be built. With a straight
// object the branch is the conic parent's byte of `sides`; with a circle,
// an arc or a conic, byte 0 (the index 0..3 of a quartic's root).
void intersect_straight_conic(GeomObject* point);
void intersect_circle_conic(GeomObject* point);
void intersect_arc_conic(GeomObject* point);
void intersect_conic_conic(GeomObject* point);
// The point of the conic nearest to (x, y) into *out_x, *out_y; left as
// they are when the conic does not exist or offers no point.
void project_point_on_conic(GeomObject* conic, double x, double y, double* out_x, double* out_y);

// The extreme x and y of a conic, for the rubber-band selection.
struct ConicExtent {
    double left, right, top, bottom;
};
// The box of an ellipse into *box, non-zero; 0 for the other types (the
// rubber band takes no other conic) and for a conic that does not exist.
uint8_t intersect_conic_viewport(GeomObject* conic, ConicExtent* box);

// The semi-axes of an ellipse or a circle from its reduced equation,
// a = 1/sqrt(reduced1) >= b = 1/sqrt(reduced2) (a = b for a circle), for
// the measures of length and area: non-zero for those two types, 0 (a and
// b untouched) for the other types, whose measures are undefined.
uint8_t read_conic_semi_axes(const GeomObject* conic, double* a, double* b);

// Start-up: the computes and places of the methods that build conics and
// points on them or on their crossings (install_method_operations).
void install_conic_operations();

// The conic tool: the generic driver's answer as a clean byte (255 when a
// conic was built), and its rubber-band preview, drawn for the pointer
// (drawing-window pixels) and the points picked: with one the segment to
// the pointer, with two the arc through them to the pointer, with three the
// circle through them and the segment to the pointer, with four the conic
// through them and the pointer. A pointer that leaves the zone about the
// last point picked (one or three picked) leaves the anchor, which then
// stands in for a further point: an arc, or a conic.
uint8_t conic_tool_driver(int16_t* method, GeomObject** object);
void preview_conic_tool(Point where);
// 255 while the pointer has not left the zone about the last point picked
// since the number of picks changed.
extern uint8_t preview_near_first;
// Where the pointer was when it left that zone.
extern Point preview_anchor;
// The generic construction driver, installed by the view at start-up.
extern DriverOperation conic_generic_driver;
