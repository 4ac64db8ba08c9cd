// The compute operations of the value objects, until the texts and the
// numbers are built: each leaves the object's values and text as they are.
#include "calc/calc.h"
#include "calc/calc_internal.h"

void compute_embedded_numbers(GeomObject*) {}
void compute_number_object(GeomObject*) {}
void compute_coordinate_object(GeomObject*) {}
