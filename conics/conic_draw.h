// Drawing a conic: the state one drawing shares (the conic being drawn, the
// view, colour and pen, the direction of travel, the octant points), the
// incremental rasteriser that walks one arc octant by octant through the
// raster engine's plot cursor A, the tracer that clips the curve to the
// view and cuts it into arcs, and the drawing of each conic type. The view
// routines a drawing needs (whole lines, circles, arcs through three points
// and the default attributes) come through conic_draw_hooks, which the view
// installs at start-up.
#pragma once

#include <cstdint>

#include "conics/conic_geometry.h"

// The drawing view: usable columns left .. right - 1, rows top .. bottom - 1.
struct ConicView {
    int16_t left, top, right, bottom;
};

// The display bytes a drawing takes from a default attribute record.
struct ConicPen {
    uint8_t colour;     // line colour in the low four bits
    uint8_t thickness;  // 0 thin
    int16_t dash;       // low byte drawn length, high byte period
};

// The view's routines, installed by the view at start-up; null draws nothing.
struct ConicDrawHooks {
    // A line (kind 0), ray (1) or segment (2) through two points, clipped to
    // the view; a dash pattern in force wins over `dash`; leaves the dash off.
    uint8_t (*draw_line)(double x1, double y1, double x2, double y2, uint8_t colour, uint8_t pen, const int16_t* dash,
                         int16_t kind);
    // A whole circle about (cx, cy) of radius r.
    void (*draw_circle)(double cx, double cy, double r, uint8_t colour, uint8_t pen, const int16_t* dash);
    // The arc from a through b to c (mode 1) or the whole circle through them
    // (mode 2), in the default record of circles and conics.
    void (*draw_arc_through)(const ValueRecord& a, const ValueRecord& b, const ValueRecord& c, int16_t mode);
    // The default display bytes of new circles and conics, and of points.
    ConicPen (*curve_pen)();
    ConicPen (*point_pen)();
    // The drawing view of the current port (port-local pixels).
    ConicView (*view)();
};
extern ConicDrawHooks conic_draw_hooks;

inline constexpr double NO_OCTANT_POINT = 1.7976931348623157e308;

// What one drawing shares; overwritten by every drawing.
struct ConicTraceState {
    ConicWork work;             // the conic drawn; A, B, C, F stay scaled after a trace
    ConicView view;             // conic_view
    uint32_t colour;            // conic_colour: logical colour in the low bits
    int16_t thickness;          // conic_thickness: 0 thin, else the 3 x 3 pen
    uint8_t trace_side;         // set: walk along the gradient turned +90°, octants counting up
    uint8_t trace_prepared;     // 255 once the first arc of the trace has scaled the conic
    uint8_t last_octant;        // 255 while the last piece of an arc is walked
    double arc_start_x, arc_start_y;  // start of the current arc
    double arc_end_dx, arc_end_dy;    // its end minus its start
    int32_t origin_x, origin_y; // the arc's start pixel, where the walk translates the conic
    double origin_value;        // the conic's value at that pixel (scaled)
    int32_t pen_dash_counter;   // the thick pen's place in the dash period, across a trace's arcs
    double octant_x[8], octant_y[8];  // octant points; NO_OCTANT_POINT in both: none
};
extern ConicTraceState conic_trace;

// --------------------------------------------------------- the rasteriser

// The octant 0..7 of the direction of travel at a point with this gradient
// (for the current trace_side); -1 when the gradient is zero.
int conic_octant_of_gradient(double gx, double gy);
// The traced conic relative to the arc's start pixel (its value there
// included, so that the walk follows the true curve and not one through
// the pixel).
double conic_value_at(double x, double y);
// That value at the midpoint the octant tests from pixel (px, py).
double conic_midpoint_value(int64_t px, int64_t py, int octant);
// The conic's points where the direction of travel crosses a multiple of
// 45°, into conic_trace.octant_x/y (window coordinates); the conic must be
// translated to the arc's start pixel. k is not used.
void find_conic_octant_points(int k);
// The two points where the line p·t + q·w + r = 0 (t the parameter) meets
// the quadratic qa·t² + 2·qb·t + qc = 0: false when the line has none.
struct BoundaryRoots {
    double t1, t2;
    bool first, second;  // which roots exist
};
BoundaryRoots solve_boundary_line_quadratic(double qa, double qb, double qc);
// The steps of the octant piece from pixel (px, py) (relative to the start
// pixel); never negative.
int64_t octant_step_count(int64_t px, int64_t py, int octant);
// The most steps a piece may take before the arc is given up.
int64_t conic_step_limit();
// Draws the arc of the traced conic from (x1, y1) to (x2, y2).
void rasterize_conic_arc(double x1, double y1, double x2, double y2);
// The 3 x 3 pen about plot cursor A at window pixel (x, y); the cursor stays.
void plot_pen_block(int32_t x, int32_t y);
// Plots at cursor A when (x, y) lies strictly inside the view.
void plot_pixel_inside_clip(int32_t x, int32_t y);

// ------------------------------------------------------------- the tracer

// The points where the traced conic crosses the view's border, clockwise
// from the top-left corner; returns the count (at most 8).
int conic_border_points(double* x, double* y);
// Draws the visible part of the traced conic in trace mode 'e', 'h', 'p'
// or the flat 'E', 'H', 'P'; returns the count of border points.
int trace_conic_clipped(char mode);
void emit_clipped_conic_piece(double ax, double ay, double bx, double by, uint8_t from_vertex);

// ------------------------------------------------------------ the drawing

// The default display bytes of new circles and conics, and of points
// (without the view's hooks: thin, solid, colour 15).
ConicPen default_curve_pen();
ConicPen default_point_pen();

// conic_trace.view from the view's clip of the current port.
void set_conic_view();

// Draws conic_trace.work in conic_trace.colour with the dash in force; with
// an object, sets its draw_state and takes its thickness.
void draw_conic_object(GeomObject* object);
// The trace mode draw_conic_object chooses for a parabola, ellipse or
// hyperbola: 'e', 'E', 'h', 'H', 'p', 'P', or 'a' for the major axis or
// the asymptotes drawn as lines.
char conic_trace_mode(const ConicWork& w);
