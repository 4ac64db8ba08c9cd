// Coordinate grids: the nodes that an axes object spans, on a parallelogram
// lattice (cartesian) or on rings about the origin (polar); their drawing,
// the nearest node under the pointer, and the points bound to a node
// (grid_draw, grid_hit_test and point_on_grid_compute are in
// view/operations.h).
//
// A grid's three value records, in port pixels, follow its axes at every
// compute: record 0 the origin O with the polar angular step in z, records 1
// and 2 the grid vectors U' and V' (the axes' unit vectors times their tick
// steps) with the axes' graduation codes in z. `style` 0 is cartesian, any
// other value polar. The nodes of a polar grid lie on the rings k·|U'|; on
// ring k they sit at the angles m·h counter-clockwise on the screen from
// U', for every m with m·h below a full turn, h being the angular step
// halved while k·h > 1 (neighbouring nodes at most one ring apart).
//
// A point on a grid holds its position in record 0, the position of its
// last compute in record 1 (a difference means it was dragged), and in
// record 2 its coordinates (a, b) along the axes' unit vectors U and V:
// position = O + a·U + b·V. A dragged point jumps to the nearest node; an
// unmoved one keeps (a, b) and follows the axes.
#pragma once

#include <cstdint>

#include "shell/toolbox/ports.h"

struct GeomObject;

// The node the last hit test of a grid found: along U' and V' on a
// cartesian grid; the ring and the node on the ring on a polar one.
extern int32_t grid_node_i, grid_node_j;
// 0xFF, except while a figure file is read: its grid points then keep the
// positions read, and only their (a, b) are derived from them.
extern uint8_t snap_to_grid_active;

void grid_draw_cartesian(GeomObject* grid);
void grid_draw_polar(GeomObject* grid);

// The nearest node of a cartesian grid to `where`, into grid_node_i and
// grid_node_j; true when it lies within 8 pixels (|dx| + |dy|). False, with
// the node left unchanged, when the grid has no node there to find (no
// lattice, or an index beyond 32 bits).
bool grid_nearest_node(const GeomObject* grid, Point where);
// The same for a polar grid: within 5 pixels of the origin, or within 5
// pixels of its ring and 5 pixels along it from the node.
bool polar_grid_hit_test(const GeomObject* grid, Point where);
// The node of a polar grid nearest to (x, y): its position (px, py) and its
// coordinates (a, b) along the axes' unit vectors. False, with nothing
// written, when the grid holds no polar lattice.
bool polar_grid_snap(const GeomObject* grid, int16_t x, int16_t y, double* px, double* py, double* a, double* b);

// The nodes of a polar grid that lie in the view, drawn with `glyph` in the
// grid's colour: 1 when no ring reaches the view, 2 when rings reach it but
// no node lies in it, 0 when nodes were drawn.
int16_t draw_polar_grid(GeomObject* grid, const uint8_t* glyph);

// The angle of the screen vector from (x1, y1) to (x2, y2), counter-
// clockwise on the screen, in [0, 2π).
double vector_angle_0_2pi(double x1, double y1, double x2, double y2);

// The nodes of one ring inside a range of angles [first, last] measured from
// U' (0 <= first < 2π, first <= last < first + 2π): `before` nodes from
// node `first_node` on, and `after` nodes from node 0 on for the part of the
// range past the full turn. A node on an end of the range counts.
struct PolarArc {
    int64_t first_node;
    int64_t before, after;
};
PolarArc polar_arc_steps(double first, double last, double step, int64_t nodes);
