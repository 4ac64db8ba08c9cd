// Transformations of a point: stubs until built.
#include "method_operations.h"

void compute_translation(GeomObject*) {}
void compute_axial_symmetry(GeomObject*) {}
void compute_point_symmetry(GeomObject*) {}
void compute_rotation(GeomObject*) {}
void compute_dilation(GeomObject*) {}
void compute_inversion(GeomObject*) {}
