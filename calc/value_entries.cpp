// The compute operations of the value objects, until the measurements, the
// property checks and the formulas are built: each leaves the object's
// values and text as they are.
#include "calc/calc.h"
#include "calc/calc_internal.h"

void compute_embedded_numbers(GeomObject*) {}
void compute_number_object(GeomObject*) {}
void compute_coordinate_object(GeomObject*) {}
void compute_collinear_check(GeomObject*) {}
void compute_parallel_check(GeomObject*) {}
void compute_perpendicular_check(GeomObject*) {}
void compute_equidistant_check(GeomObject*) {}
void compute_member_check(GeomObject*) {}
void compute_calculation_object(GeomObject*) {}
