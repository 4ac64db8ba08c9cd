// What the calculator's sources share among themselves and show no other
// folder (tests may include it): the computes of the value methods and the
// model's hook they serve, which reach the model only through the method
// table and the hook table (install_value_operations).
#pragma once

#include "calc/calc.h"

// The compiled form of a copied formula's text, compiled again for the
// copy with the formula globals put back afterwards; null when it does not
// compile. The model's recompile_formula hook.
void* recompile_formula(const char* text, GeomObject* copy);

struct ValueRecord;
// The distance of p from the line through line[0] with direction line[1]
// (the largest double for a null direction), and from a circle's value
// block (a straight circle: the line through record 1 with normal record 0).
void distance_point_to_line(const ValueRecord& p, const ValueRecord* line, double* d);
void distance_point_to_circle(const ValueRecord& p, const ValueRecord* circle, double* d);

// Compute operations of the value methods (each takes the object).
void compute_transfer_on_direction(GeomObject* object);
void compute_transfer_on_circle(GeomObject* object);
void compute_transfer_from_point(GeomObject* object);
void compute_transfer_on_polygon(GeomObject* object);
void compute_embedded_numbers(GeomObject* object);   // texts
void compute_number_object(GeomObject* object);      // edited numbers
void compute_measure_slot(GeomObject* object);       // lengths, distances, areas, slopes, angles
void compute_coordinate_object(GeomObject* object);
void compute_equation_object(GeomObject* object);
void compute_collinear_check(GeomObject* object);
void compute_parallel_check(GeomObject* object);
void compute_perpendicular_check(GeomObject* object);
void compute_equidistant_check(GeomObject* object);
void compute_member_check(GeomObject* object);
// 1 when the directions of the two straight parents are parallel (mode 0)
// or perpendicular (mode 1): normalised cross or dot product below 1e-9.
uint8_t straight_directions_test(GeomObject* object, uint8_t mode);
void compute_calculation_object(GeomObject* object);  // formulas

// Keeps a value object's box beside its first parent, or lets it go where
// the user dropped it (box_was_missing: 255 when the box was made by this
// computation): record 0 is the anchor on the parent, record 1 the anchor
// last time; a box dropped more than 60 pixels from its anchor (unless it
// was just made) or whose parent lies at infinity is released where it was
// dropped, one dropped back within 20 pixels attaches again, and an
// attached box keeps its offset from the anchor, at most 20 pixels.
void update_anchored_box(GeomObject* object, uint8_t box_was_missing);

// The formula compiler's and evaluator's work blocks (400, 6800 and 2800
// bytes), taken by init_calculator.
extern std::array<void*, 3> calculator_work_blocks;
