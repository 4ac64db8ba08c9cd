// Conic geometry: the conic through five points, its elements, intersections
// with conics, and tracing conic arcs.
//
// Entries that answer plainly until the part that owns them is built:
//   draw_conic             draws nothing
//   hit_test_conic         answers 0: not hit
//   intersect_straight_conic, intersect_circle_conic, intersect_arc_conic,
//   intersect_conic_conic
//                          set flag 0x40 on the point: no conic can be
//                          built yet, so no point lies on one
//   conic_marquee_box      answers 0: no conic is taken by the rubber band
//   conic_tool_driver      answers 0 (incomplete) with method 0 and no object
//   preview_conic_tool     draws nothing and stores nothing
#pragma once

#include <cstdint>

#include "figure/figure.h"

void draw_conic(GeomObject* object);
uint8_t hit_test_conic(GeomObject* object, Point where);

// The intersection computes of the conic methods, which the hover feedback
// also runs on trial points: each fills the point's value records from its
// parents, or sets flag 0x40 when it cannot be built. The branch is read
// from the conic parent's byte of `sides`.
void intersect_straight_conic(GeomObject* point);
void intersect_circle_conic(GeomObject* point);
void intersect_arc_conic(GeomObject* point);
void intersect_conic_conic(GeomObject* point);

// The extreme x and y of a conic, for the rubber-band selection.
struct ConicExtent {
    double left, right, top, bottom;
};
// The extent of a conic whose class has one (an ellipse), for the
// rubber-band selection; 0 when it has none.
uint8_t conic_marquee_box(GeomObject* conic, ConicExtent* box);

// Start-up: the computes and places of the methods that build conics and
// points on them or on their crossings (install_method_operations).
void install_conic_operations();

uint8_t conic_tool_driver(int16_t* method, GeomObject** object);
void preview_conic_tool(Point where);
