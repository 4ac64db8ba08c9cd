// The area of a polygon whose sides may cross, touch or overlap: the area
// inside the outer contour of the drawn figure, found by walking that
// contour through the graph of the sides (turning into a crossing side at
// the crossing). A bow tie's two lobes add; regions enclosed inside the
// contour are not subtracted. Private to the calculator's sources (tests
// and benchmarks may include it).
#pragma once

#include <cstdint>

struct ValueRecord;

// The most points a polygon's list may hold (127 vertices and the closing
// copy of the first, with room for one more).
inline constexpr int16_t POLYGON_AREA_MOST_POINTS = 130;

// n points (x and y read; the vertices in order, then a copy of the first):
// the area in square pixels; 0 when all vertices lie on one spot; -1.0 for
// fewer than two points, an unclosed list or more than
// POLYGON_AREA_MOST_POINTS points.
double polygon_area(int16_t n, const ValueRecord* points);

// The parts of the walk, for the tests.
// (0, 360]: grows with the direction angle counted from +x towards +y.
double pseudo_angle(double ax, double ay, double bx, double by);
// How side CD overlaps side AB: 0 not at all, 1..6 as the walk reads them.
int16_t classify_collinear_overlap(const ValueRecord& a, const ValueRecord& b, const ValueRecord& c,
                                   const ValueRecord& d);
// The crossing X of the step PQ with the side RS: 0 none, 1 inside both, 2
// at Q, 3 at R, 4 at S, 10 parallel or at P; the turns at X from P to R and
// to S (361 none).
int16_t intersect_segments(const ValueRecord& p, const ValueRecord& q, const ValueRecord& r, const ValueRecord& s,
                           ValueRecord* x, double* turn_r, double* turn_s);
