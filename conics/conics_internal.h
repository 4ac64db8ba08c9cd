// What the conic sources share among themselves and show no other folder
// (tests may include it): the computes and places that reach the model only
// through the method table (install_conic_operations).
#pragma once

#include <cstdint>

#include "conics/conic_geometry.h"
#include "conics/conics.h"

// Five points in the order of a conic's parents; one at infinity holds its
// direction.
struct FivePoints {
    double x[5], y[5];
    bool infinite[5];
};
// The conic through them as a conic object is built: the points at
// infinity taken last and counted (three give a line and the line at
// infinity unless two are parallel, four or five no conic), type 14's line
// through the first two finite points. Returns the type, the conic in
// `work`; slot_parent (null: not wanted) receives each solver slot's point.
int16_t solve_five_points(const FivePoints& points, ConicWork& work, int* slot_parent);

// Compute operations of the conic methods: each fills the object's value
// records from its parents, or sets flag 0x40 when it cannot be built.
void compute_conic_five_points(GeomObject* object);
void compute_point_on_conic(GeomObject* point);
void intersect_straight_conic_variant(GeomObject* point);
// The point at step v of n along its conic (its first parent).
void place_point_on_conic(GeomObject* point, int16_t n, double v);
// The radius of a circle conic: its centre's distance from the conic's
// first finite parent (0 when there is none).
double circle_radius(const ConicWork& w, const GeomObject* conic);
