// What the conic sources share among themselves and show no other folder
// (tests may include it): the computes and places that reach the model only
// through the method table (install_conic_operations), and the extent of
// the conic in the work area.
//
// Entries that answer plainly until the part that owns them is built:
//   compute_conic_five_points, compute_conic_elements, compute_conic_derived,
//   compute_point_on_conic, intersect_straight_conic_variant
//                          set flag 0x40 on the object: no conic can be
//                          built yet, so it and its dependents do not exist
//   place_point_on_conic   sets flag 0x40 on the point: no place on a conic
//   intersect_conic_viewport
//                          leaves conic_extent empty (left > right, top > bottom)
#pragma once

#include <cstdint>

#include "conics/conics.h"

// Compute operations of the conic methods: each fills the object's value
// records from its parents, or sets flag 0x40 when it cannot be built. An
// intersection reads the branch from the conic parent's byte of `sides`.
void compute_conic_five_points(GeomObject* object);
void compute_conic_elements(GeomObject* object);
void compute_conic_derived(GeomObject* object);
void compute_point_on_conic(GeomObject* point);
void intersect_straight_conic_variant(GeomObject* point);
// The point at step t of n on its conic.
void place_point_on_conic(GeomObject* point, int16_t n, double t);

// The extreme x and y of the conic whose elements the caller has put in the
// conic work area.
extern ConicExtent conic_extent;
void intersect_conic_viewport(int16_t which);
