// The conic as a value: the record a conic object keeps in its five value
// records (ConicData), the work area every conic operation computes in
// (ConicWork, loaded from a ConicData and stored back only by the conic's
// own compute), the type codes, the classification of six coefficients and
// the conic through five points.
//
// Equation: A x² + 2B xy + C y² + 2D x + 2E y + F = 0 in drawing-window
// pixels, y growing downwards; det2 = AC − B², det3 the determinant of
// [A B D; B C E; D E F]. The coefficients keep the scale the five-point
// solver gives them (A = 1, else C = 1, else B = 1): the classification's
// tolerances are absolute and assume it.
#pragma once

#include <cstdint>

#include "figure/figure.h"

// Conic type codes (5, 7 and 15 are never produced).
enum : int16_t {
    CONIC_PARALLEL_LINES = 1,   // line 1 in a, b, c; line 2 in d, e, f
    CONIC_DOUBLE_LINE = 2,      // the line in a, b, c; d, e, f the conic's own
    CONIC_NO_CURVE = 3,         // no real point, or a single one
    CONIC_PARABOLA = 4,
    CONIC_ELLIPSE = 6,
    CONIC_CROSSING_LINES = 8,   // as 1, the crossing in the centre
    CONIC_HYPERBOLA = 9,
    CONIC_COINCIDENT = 10,      // two of the points coincide: no conic
    CONIC_NOT_UNIQUE = 11,      // four points on a line, or four at infinity
    CONIC_RECTANGULAR = 12,     // a hyperbola with A + C = 0
    CONIC_CIRCLE = 13,          // axes not meaningful
    CONIC_LINE_AND_INFINITY = 14,  // the finite line in a, b, c; d, e, f = 0, 0, 1
    CONIC_UNDETERMINED = 16,    // all coefficients zero
};

// The five value records of a conic object, in order.
struct ConicData {
    ValueRecord abc;     // x a (A), y b (B), z c (C)
    ValueRecord def;     // x d (D), y e (E), z f (F)
    ValueRecord axis1;   // unit first axis; z reduced1
    ValueRecord axis2;   // axis1 turned +90°; z reduced2
    ValueRecord centre;  // centre, vertex or crossing; z's bytes 2 and 3: draw_state, conic_type
};
inline constexpr int16_t CONIC_VALUE_COUNT = 5;

// The conic work area, loaded from a ConicData.
struct ConicWork {
    double a, b, c, d, e, f;  // coefficients, or the lines of a degenerate conic
    // Ellipse, circle, hyperbola: reduced1 X² + reduced2 Y² = 1 in the frame
    // of the centre and the axes; parabola: reduced1 = p of Y² = 2pX from the
    // vertex; types 1, 2, 8, 14: the point-index codes of line 1 and line 2.
    double reduced1, reduced2;
    double det3, det2;
    double centre_x, centre_y;  // centre, vertex or crossing point
    double axis1_x, axis1_y;    // major, transverse, or from the vertex into the parabola
    double axis2_x, axis2_y;    // axis1 turned +90°
    double point1_x, point1_y;  // scratch points (the vertex while classifying)
    double point2_x, point2_y;
    int16_t conic_type;
};

// The record of a conic object (its five value records), or of a work area.
ConicData read_conic_data(const GeomObject* conic);
void write_conic_data(GeomObject* conic, const ConicData& data);
ConicWork load_conic_work(const ConicData& data);
ConicData conic_data_from(const ConicWork& work, uint8_t draw_state);
// The type byte of a conic object's record, and its draw-state byte (255
// after a drawing that traced nothing, else the count of border points of
// its last trace).
int16_t conic_type_of(const GeomObject* conic);
uint8_t conic_draw_state_of(const GeomObject* conic);

// The six coefficients (known not all zero) into a type, the elements and,
// for degenerate conics, the lines and the point-index codes of the five
// points x[i], y[i] that define the conic. Returns the type.
int16_t classify_conic(ConicWork& work, const double* x, const double* y);
// Axes and reduced coefficients of an ellipse or hyperbola (det3 < 0).
void compute_central_conic_axes(ConicWork& work);
// Vertex, axes and parameter of a parabola; may negate all six and det3.
void compute_parabola_elements(ConicWork& work);

// The conic through five points, the points at infinity (directions) last:
// `infinite_count` of them (0, 1 or 2). Returns the type; the work area
// holds the conic (A..F zero for 10, 11 and 16).
int16_t solve_conic_through_points(ConicWork& work, const double* x, const double* y, int16_t infinite_count);
// −1 when no three points lie on one line; else 1, 8, 10, 11 or 14 with the
// lines and codes in the work area.
int16_t check_five_points_degenerate(ConicWork& work, const double* x, const double* y, int16_t infinite_count);
// 0 with A..F in the work area; 1 or 2 when the points fix no conic.
int16_t solve_conic_linear_system(ConicWork& work, const double* x, const double* y, int16_t infinite_count);

// The conic's left side at (x, y).
double conic_value_at(const ConicWork& work, double x, double y);

// The point of the conic (work area w, object conic for its parents)
// nearest to (x, y) into *u, *v: 1, or 2 when it lies on line 2 of a pair
// of lines; 0 (outputs untouched) when the conic offers no point.
int project_on_conic_work(const ConicWork& w, const GeomObject* conic, double x, double y, double* u, double* v);

// The line line[0] + t·line[1] (line[0] at infinity: the line at infinity)
// meets the conic: 0 with the point of this branch (0 or any other) in
// *result (undefined 255 at infinity), 255 when there is none.
uint8_t intersect_line_with_conic(const ConicWork& w, const ValueRecord* line, ValueRecord* result, uint8_t branch);
// The lines through r[0], r[1] and r[2], r[3], any of them a direction
// (undefined set): 0 with their common point, 255 when both are the line at
// infinity or they coincide.
uint8_t intersect_lines_at_infinity(const ValueRecord* r, ValueRecord* result);
// The crossing of the line through points p1, p2 with that through p3, p4
// (any of them at infinity) into the object: 0, or 255 with the object
// missing (at infinity too, along −(p2 − p1), for distinct parallels).
uint8_t intersect_point_pair_lines(const GeomObject* p1, const GeomObject* p2, const GeomObject* p3, const GeomObject* p4,
                                   GeomObject* object);
