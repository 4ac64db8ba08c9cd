// The hit tests of the object types: whether a pointer position (local to
// the drawing window, the same pixels as the value records) lies on an
// object, and which part of it.
//
// Every test rewrites hit_part and, for ticks, hit_tick (figure.h). The tests of axes
// and angle marks leave a hint in the object's hit_hint, which the hover
// hint and the ambiguity pop-up show before own_name; an own name that
// starts with the byte 1 (a macro's name for its first final object) stays
// shown instead, so the hint is then left null.
#pragma once

#include <cstdint>

#include "shell/toolbox/ports.h"

struct GeomObject;
struct ValueRecord;

// A point is near another when |dx| + |dy| is below this.
inline constexpr double POINT_TOLERANCE = 5.0;
// A point is near a straight line when its squared distance is below this.
inline constexpr double LINE_TOLERANCE_SQUARED = 25.0;
// |distance from the centre - radius| below this is near a circle or arc.
inline constexpr double CURVE_TOLERANCE = POINT_TOLERANCE;
// Text boxes: the resize corner reaches this far inside, and a box is hit
// over at least this width.
inline constexpr int16_t RESIZE_CORNER = 4;
inline constexpr int16_t MINIMUM_BOX_WIDTH = 30;

enum : int16_t { NEAR_DIRECTION = 1, NEAR_TWO_POINTS = 2 };

uint8_t point_near_point(const ValueRecord& record, Point where);
// Mode 1: the line through record[0]'s point with the direction in
// record[1]'s x and y; mode 2: the line through both records' points (a
// pair of equal points is the point itself).
uint8_t point_near_line(const ValueRecord* record, Point where, int16_t mode);
// The label box of an object that is not text-like.
uint8_t hit_label(GeomObject* object, Point where);
// The object is the figure's focus and a text-editing kind is current.
uint8_t is_text_box_tool(const GeomObject* object);
