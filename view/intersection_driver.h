// The intersection driver's search for points that already lie on both
// objects of an intersection (tool_intersection itself is in view/operations.h).
//
// The driver builds its points itself: every branch (two for a curve and a
// straight object or two circles, four when a conic meets a circle, an arc
// or a conic) and every side of a triangle or polygon parent, reusing the
// points that lie on both objects by construction. Called for an implicit
// point, or inside an auxiliary construction, it builds one point: the
// branch within CLICK_TOLERANCE of the click, else the existing branch
// nearest to it. Only two straight objects without polygon sides complete
// through the caller (255).
#pragma once

#include <cstdint>

struct GeomObject;

// A branch lies under the click when |dx| + |dy| from the click is below this.
inline constexpr double CLICK_TOLERANCE = 10.0;

// The existing points (of a non-zero macro level) that lie by construction
// on both objects in Figure.picked, in storage order: at most two, stored
// in found; their count.
int16_t intersection_candidates(GeomObject* found[2]);
