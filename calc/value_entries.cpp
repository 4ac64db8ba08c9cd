// The compute operation of formula objects, until the formulas are built:
// it leaves the object's values and text as they are.
#include "calc/calc.h"
#include "calc/calc_internal.h"

void compute_calculation_object(GeomObject*) {}
