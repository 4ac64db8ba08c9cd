// Conic geometry: the conic through five points, its elements, intersections
// with conics, and tracing conic arcs.
//
// Entries that answer plainly until the part that owns them is built:
//   draw_conic             draws nothing
//   hit_test_conic         answers 0: not hit
//   compute_conic_five_points, compute_conic_elements, compute_conic_derived,
//   compute_point_on_conic, intersect_straight_conic,
//   intersect_straight_conic_variant, intersect_circle_conic,
//   intersect_arc_conic, intersect_conic_conic
//                          set flag 0x40 on the object: no conic can be
//                          built yet, so it and its dependents do not exist
//   place_point_on_conic   sets flag 0x40 on the point: no place on a conic
//   intersect_conic_viewport
//                          leaves conic_extent empty (left > right, top > bottom)
//   conic_marquee_box      answers 0: no conic is taken by the rubber band
//   conic_tool_driver      answers 0 (incomplete) with method 0 and no object
//   preview_conic_tool     draws nothing and stores nothing
#pragma once

#include <cstdint>

#include "figure/figure.h"

void draw_conic(GeomObject* object);
uint8_t hit_test_conic(GeomObject* object, Point where);

// Compute operations of the conic methods: each fills the object's value
// records from its parents, or sets flag 0x40 when it cannot be built. An
// intersection reads the branch from the conic parent's byte of `sides`.
void compute_conic_five_points(GeomObject* object);
void compute_conic_elements(GeomObject* object);
void compute_conic_derived(GeomObject* object);
void compute_point_on_conic(GeomObject* point);
void intersect_straight_conic(GeomObject* point);
void intersect_straight_conic_variant(GeomObject* point);
void intersect_circle_conic(GeomObject* point);
void intersect_arc_conic(GeomObject* point);
void intersect_conic_conic(GeomObject* point);
// The point at step t of n on its conic.
void place_point_on_conic(GeomObject* point, int16_t n, double t);

// The extreme x and y of the conic whose elements the caller has put in the
// conic work area, for the rubber-band selection.
struct ConicExtent {
    double left, right, top, bottom;
};
extern ConicExtent conic_extent;
void intersect_conic_viewport(int16_t which);
// The extent of a conic whose class has one (an ellipse), for the
// rubber-band selection; 0 when it has none.
uint8_t conic_marquee_box(GeomObject* conic, ConicExtent* box);

// Start-up: the computes and places of the methods that build conics and
// points on them or on their crossings (install_method_operations).
void install_conic_operations();

uint8_t conic_tool_driver(int16_t* method, GeomObject** object);
void preview_conic_tool(Point where);
