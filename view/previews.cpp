// Rubber-band previews of the construction tools and the direction
// snapping of Shift. Every preview draws through the world-coordinate
// primitives in the default record of the object it shows, into the frame
// of save-under drawing that the idle tracker opened.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "calc/calc.h"
#include "figure/interactions.h"
#include "figure/method_operations.h"
#include "shell/toolbox/toolbox.h"
#include "view/attributes.h"
#include "view/axes.h"
#include "view/drivers.h"
#include "view/hit_tests.h"
#include "view/operations.h"
#include "view/previews.h"
#include "view/primitives.h"
#include "view/view.h"

// Each preview takes the pointer position, writes provisional values into construction_block,
// reads the points picked so far and draws the object as it would stand if the pointer were the
// next pick. Slot 0 holds the pointer, replaced by the snapped position in several tools while
// Shift is held; slots 1 and 2 hold what the tool derives from it, such as a direction, a radius
// or a choice of sides. The arc, axes and regular polygon previews also keep state between calls,
// which a call with no picks resets, so that call must come before the first pick.
double line_direction_length = 30.0;
const int16_t preview_dash = 0x0401;
// Non-zero while the next call is to set the bend point anew from the pointer. It is raised when
// nothing is picked and whenever the pointer is within BEND_RESTART of the start.
uint8_t arc_restart;
// Non-zero until the pointer first leaves the second point of the arc; the glide plays at that
// moment and clears it.
uint8_t arc_fresh_bend;
// Set while only the start is picked and read again after the second pick, so it must outlive the
// single call.
Point arc_bend_point;

namespace {

// Serves for plain lengths as well as for a squared length and a determinant, so it means
// "practically zero" and is no pixel distance.
constexpr double TOLERANCE = 1e-10;
// Dotted lines of the regular polygon: 1 pixel drawn in 3.
constexpr int16_t DOTTED = 0x0301;
constexpr int16_t SOLID = 0x0101;
// Circles of a larger radius are drawn straight, as the view draws them.
constexpr double STRAIGHT_RADIUS = 1e6;
// The mark of the angle tool: a sixth of the shorter arm, within these.
constexpr double ANGLE_RADIUS_DIVISOR = 6, ANGLE_RADIUS_MIN = 10, ANGLE_RADIUS_MAX = 50;
// Below this |cos| the angle counts as right.
constexpr double RIGHT_ANGLE_COSINE = 0.001;
// The arc's start: the bend point is this far from it, fixed once the
// pointer is farther than the first distance and kept once it is farther
// than the second (both |dx| + |dy|).
constexpr double BEND_DISTANCE = 6, BEND_START = 6, BEND_RESTART = 13;
// After the second click, the pointer leaves the bend within this distance.
constexpr double FRESH_BEND_RADIUS = 7;
// The weights run from 1/20 to 18/20, so the glide stops at nine tenths of the way and the
// ordinary arc drawn after it covers the rest.
constexpr int16_t GLIDE_FRAMES = 18, GLIDE_STEPS = 20;

enum : int16_t { PREVIEW_SEGMENT = 1, PREVIEW_VECTOR = 2, PREVIEW_TRANSFER = 3 };
enum : int16_t { AXES_MODE_NONE = 0, AXES_MODE_FIRST = 1, AXES_MODE_SECOND = 2 };

// --------------------------------------------------------------- helpers

ValueRecord make_record(double x, double y, double z = 0) { return ValueRecord{x, y, z, 0}; }

ValueRecord at(Point p) { return make_record(p.x, p.y); }

// Without a construction block the value is dropped, so previews can still draw when there is
// nothing to store into.
void store(int16_t index, const ValueRecord& record) {
    if (construction_block) construction_block[index] = record;
}

void store_pointer(Point where) { store(0, at(where)); }

int16_t picked_count() { return current_figure ? object_list_count(current_figure->picked) : 0; }

// The position of pick i when it is a point with a finite position.
const ValueRecord* picked_point(int16_t i) {
    // An index out of range gives null too, which lets callers pass picks - 1 with no picks, or
    // ask for a second pick before there is one.
    if (i < 0 || i >= picked_count()) return nullptr;
    const GeomObject* o = current_figure->picked->objects[i];
    if (!o || !o->values || o->value_count < 1 || (o->flags & (OBJ_MISSING | OBJ_INFINITE))) return nullptr;
    return &o->values[0];
}

bool shift_held() { return (input.last_modifiers & (RIGHT_SHIFT_KEY | LEFT_SHIFT_KEY)) != 0; }

const AttributeRecord& record_of(int16_t group) { return default_attributes[group]; }

// Only the low four bits of the record's colour go to the drawing calls.
uint8_t line_colour(const AttributeRecord& record) { return static_cast<uint8_t>(record.colour & 0x0F); }

void draw_piece(double x1, double y1, double x2, double y2, const AttributeRecord& record, int16_t kind) {
    draw_world_line(x1, y1, x2, y2, line_colour(record), record.thickness, &record.dash, kind);
}

void draw_thin(double x1, double y1, double x2, double y2, uint8_t colour, int16_t dash) {
    draw_world_line(x1, y1, x2, y2, colour, 0, &dash, LINE_KIND_SEGMENT);
}

void draw_circle_about(const ValueRecord& centre, double r, uint8_t colour, uint8_t pen, const int16_t* dash) {
    // The radius travels in the record's z, and the one record is passed for both leading
    // arguments.
    const ValueRecord sized = make_record(centre.x, centre.y, r);
    draw_circle_or_arc(&sized, &sized, nullptr, nullptr, colour, 0, pen, dash, CIRCLE_WHOLE);
}

// The marker of the point shape the current tool shows.
const uint8_t* current_point_glyph() {
    const uint8_t shape = current_attributes->style[0];
    // A shape number of 5 or more would index past the glyphs used here, so it falls back to the
    // first.
    return point_marker_glyphs[shape < 5 ? shape : 0];
}

// The marker of a new point there, in the colour of new points.
void mark_new_point(double x, double y) {
    draw_point_marker(x, y, line_colour(record_of(ATTRIBUTES_POINT)), current_point_glyph());
}

// With Shift, the pointer snapped about `from`: the exact position into
// *exact, the truncated one back into *x, *y.
void snap_pointer(const ValueRecord& from, double* x, double* y, ValueRecord* exact) {
    double dx = *x - from.x, dy = *y - from.y, length = 0;
    // The offset is snapped in place; the length it also takes is not needed here.
    snap_direction(&dx, &dy, &length, 0);
    *exact = make_record(from.x + dx, from.y + dy);
    *x = std::trunc(exact->x);
    *y = std::trunc(exact->y);
}

// A whole pixel coordinate kept within the range of its type (NaN gives
// the low end).
template <typename T>
T whole_pixel(double v) {
    // The limits are applied before the cast because converting a double outside the target's
    // range is undefined. For int16_t, 40000.7 gives 32767 and -12.7 gives -12, since the fraction
    // is cut towards zero.
    const double low = std::numeric_limits<T>::min(), high = std::numeric_limits<T>::max();
    return static_cast<T>(v >= low ? std::min(std::trunc(v), high) : low);
}

// The sum of the two offsets stands in for the distance and must exceed the limit: with a limit of
// 6, (3, 3) is not far but (4, 3) is.
bool far_from(double dx, double dy, double distance) { return std::fabs(dx) + std::fabs(dy) > distance; }

// --------------------------------------------------- segment and vector

void draw_from_point(const ValueRecord& p0, double x, double y, int16_t type);

// Shared by segment and vector. The raw pointer is stored first, so slot 0 is current even when no
// usable first point is picked.
void preview_from_point(Point where, int16_t type) {
    store_pointer(where);
    const ValueRecord* p0 = picked_point(0);
    if (!p0) return;
    double x = where.x, y = where.y;
    if (shift_held()) {
        ValueRecord exact;
        snap_pointer(*p0, &x, &y, &exact);
        // The stored end keeps its fraction so the direction stays exact, while the drawing uses
        // the truncated pixel.
        store(0, exact);
        if (type == PREVIEW_SEGMENT) mark_new_point(x, y);
    }
    draw_from_point(*p0, x, y, type);
}

// The segment, the vector with its head, or the transfer's target marked
// and dotted from p0.
void draw_from_point(const ValueRecord& p0, double x, double y, int16_t type) {
    const AttributeRecord& record = record_of(type == PREVIEW_VECTOR ? ATTRIBUTES_VECTOR : ATTRIBUTES_SEGMENT);
    if (type == PREVIEW_TRANSFER) {
        mark_new_point(x, y);
        draw_world_line(p0.x, p0.y, x, y, line_colour(record), record.thickness, &preview_dash, LINE_KIND_SEGMENT);
        return;
    }
    draw_piece(p0.x, p0.y, x, y, record, LINE_KIND_SEGMENT);
    const double dx = x - p0.x, dy = y - p0.y;
    // A vector of no length has no direction to turn the head to, so it gets none.
    if (type != PREVIEW_VECTOR || (dx == 0 && dy == 0)) return;
    draw_arrow_head(whole_pixel<int32_t>(x), whole_pixel<int32_t>(y), line_colour(record), 0,
                    direction_sector16(dx, dy), record.thickness != 0);
}

// ------------------------------------------------- line, ray and axes

// The graduation code an axis with this unit vector gets.
int32_t graduation_of(double ux, double uy) {
    // A temporary axes object on the stack, with its origin at zero and the same vector for both
    // axes, lets choose_axis_graduation work for an axis that does not exist yet. The code is read
    // back from the z of the first axis.
    ValueRecord values[3] = {make_record(0, 0), make_record(ux, uy, 1), make_record(ux, uy, 1)};
    GeomObject axes{};
    axes.values = values;
    axes.value_count = 3;
    choose_axis_graduation(&axes);
    return static_cast<int32_t>(values[1].z);
}

void draw_axis(double ox, double oy, double ux, double uy, const AttributeRecord& record) {
    // Ticks follow only when the line call returns non-zero.
    if (!draw_world_line(ox, oy, ox + ux, oy + uy, line_colour(record), record.thickness, &record.dash,
                         LINE_KIND_LINE))
        return;
    axis_draw_ticks(ox, oy, ux, uy, 3, graduation_of(ux, uy));
}

// Leaves the pointer in slot 0 and the direction in slot 1. Lines and axes run both ways from the
// first point, a ray only towards the pointer.
void preview_straight(Point where, bool ray, int16_t axes_mode) {
    const AttributeRecord& record = record_of(axes_mode != AXES_MODE_NONE ? ATTRIBUTES_AXES : ATTRIBUTES_SEGMENT);
    ValueRecord pointer = at(where);
    if (const ValueRecord* p0 = picked_point(0)) {
        double dx = pointer.x - p0->x, dy = pointer.y - p0->y;
        double length = std::hypot(dx, dy);
        if (shift_held()) {
            snap_direction(&dx, &dy, &length, axes_mode != AXES_MODE_NONE ? 255 : 0);
            pointer = make_record(std::trunc(p0->x + dx), std::trunc(p0->y + dy));
        }
        // A direction longer than half the standard length is brought to that length; a shorter
        // one stays as it is. At 30, an offset of (100, 0) becomes (30, 0) and an offset of (10,
        // 0) is kept. The division is reached only with a length above that half, so not with
        // zero.
        if (length > line_direction_length / 2) {
            dx *= line_direction_length / length;
            dy *= line_direction_length / length;
        }
        // Stored even when the pointer is on the point, so slot 1 may hold a zero direction.
        store(1, make_record(dx, dy));
        // The end lies beyond the pointer by the direction: with the first point at 0 and the
        // pointer at 100, it is drawn to 130.
        const double ex = pointer.x + dx, ey = pointer.y + dy;
        if (length <= TOLERANCE) {
            // The pointer on the point shows no direction: nothing to draw.
        } else if (ray) {
            draw_piece(p0->x, p0->y, ex, ey, record, LINE_KIND_SEGMENT);
        } else {
            // The far end mirrored in the first point, so the piece is centred on it: an end at
            // 130 about 0 gives a start at -130.
            const double sx = 2 * p0->x - pointer.x - dx, sy = 2 * p0->y - pointer.y - dy;
            if (axes_mode == AXES_MODE_NONE) {
                draw_piece(sx, sy, ex, ey, record, LINE_KIND_SEGMENT);
            } else if (draw_world_line(sx, sy, ex, ey, line_colour(record), record.thickness, &record.dash,
                                       LINE_KIND_LINE)) {
                axis_draw_ticks(p0->x, p0->y, dx, dy, 3, graduation_of(dx, dy));
            }
        }
    }
    // Stored last because Shift may have replaced the pointer with the snapped position.
    store(0, pointer);
}

// ---------------------------------------------------------------- arcs

ValueRecord reflect_in_bisector(const ValueRecord& a, const ValueRecord& p, const ValueRecord& q) {
    // Mirrors a in the perpendicular bisector of p and q, which passes through the centre of any
    // circle through both, so the image stays on the circle through all three. For p (0, 0), q
    // (10, 0) and a (2, 3), k is -0.6 and the result is (8, 3). When p and q coincide there is no
    // bisector and a comes back unchanged.
    const double nx = q.x - p.x, ny = q.y - p.y, n2 = nx * nx + ny * ny;
    if (!(n2 > TOLERANCE)) return a;
    const double k = 2 * ((a.x - (p.x + q.x) / 2) * nx + (a.y - (p.y + q.y) / 2) * ny) / n2;
    return make_record(a.x - k * nx, a.y - k * ny);
}

void draw_arc_preview(const ValueRecord& a, const ValueRecord& b, const ValueRecord& c) {
    draw_arc_through_points(a, b, c, 1, record_of(ATTRIBUTES_ARC));
}

// The start picked: a line to the pointer until it has left the start,
// then the arc through the bend point.
void preview_arc_from_start(const ValueRecord& a, Point where) {
    const ValueRecord pointer = at(where);
    const double dx = pointer.x - a.x, dy = pointer.y - a.y;
    // The bend is placed six pixels from the start towards the pointer: from (100, 100) with the
    // pointer at (107, 100) it is (106, 100). The division by d is sound because the pointer has
    // just been found to be away from the start.
    if (arc_restart) {
        if (!far_from(dx, dy, BEND_START)) {
            draw_piece(a.x, a.y, pointer.x, pointer.y, record_of(ATTRIBUTES_ARC), LINE_KIND_SEGMENT);
            return;
        }
        const double d = std::hypot(dx, dy);
        arc_bend_point = {whole_pixel<int16_t>(a.x + BEND_DISTANCE * dx / d),
                          whole_pixel<int16_t>(a.y + BEND_DISTANCE * dy / d)};
        arc_restart = 0;
    }
    // Raising the flag again lets the bend follow the pointer's direction until it is farther out;
    // from there the bend stays and the pointer only shapes the arc. Coming back near the start
    // frees it again.
    if (!far_from(dx, dy, BEND_RESTART)) arc_restart = 255;
    draw_arc_preview(a, at(arc_bend_point), pointer);
}

// Start and second point picked: the arc so far while the pointer stays at
// the second point, then an end gliding from the mirror of the start to the
// pointer, then the arc to the pointer.
void preview_arc_to_end(const ValueRecord& a, const ValueRecord& b, Point where) {
    arc_restart = 0;
    // Compared as rounded pixels: when start and second point fall on the same pixel they
    // determine no arc, and nothing is drawn.
    if (std::floor(a.x + 0.5) == std::floor(b.x + 0.5) && std::floor(a.y + 0.5) == std::floor(b.y + 0.5)) return;
    const ValueRecord pointer = at(where), bend = at(arc_bend_point);
    if (arc_fresh_bend) {
        if (!far_from(pointer.x - b.x, pointer.y - b.y, FRESH_BEND_RADIUS)) {
            draw_arc_preview(a, bend, b);
            draw_piece(b.x, b.y, pointer.x, pointer.y, record_of(ATTRIBUTES_ARC), LINE_KIND_SEGMENT);
            return;
        }
        // Cleared before the glide so that it plays once per arc; preview_arc raises it again when
        // nothing is picked.
        arc_fresh_bend = 0;
        // The mirror of the start lies on the circle through start, bend and second point, so the
        // glide begins from the curve shown until now and does not jump.
        const ValueRecord mirror = reflect_in_bisector(a, bend, b);
        for (int16_t k = 1; k <= GLIDE_FRAMES; ++k) {
            const double w = static_cast<double>(k) / GLIDE_STEPS;
            draw_arc_preview(a, b, make_record((1 - w) * mirror.x + w * pointer.x, (1 - w) * mirror.y + w * pointer.y));
            // Each frame is flushed by itself so the steps show one after another; the call
            // returns only after the whole glide.
            flush_temporary_drawing();
        }
    }
    draw_arc_preview(a, b, pointer);
}

// ------------------------------------------------------ regular polygon

void draw_regular_polygon_symbol(const ValueRecord& centre, RegularPolygonChoice choice) {
    char symbol[24];
    // A star shows both numbers, as {5/2}; a plain polygon shows its sides alone, as {5}.
    if (choice.density > 1) std::snprintf(symbol, sizeof symbol, " {%d/%d}", choice.sides, choice.density);
    else std::snprintf(symbol, sizeof symbol, " {%d}", choice.sides);
    // The font comes first because the text width and line height used next depend on it.
    select_font(0, 15);
    draw_text(COORD_LOCAL, whole_pixel<int16_t>(centre.x - text_width(symbol) / 2.0),
              whole_pixel<int16_t>(centre.y + font_metrics.line_height), symbol);
}

void preview_regular_shape(const ValueRecord& centre, const ValueRecord& first, Point where) {
    const AttributeRecord& record = record_of(ATTRIBUTES_POLYGON);
    // A shared array that compute_regular_polygon fills and that is read from index 1. The last
    // edge reads entry n + 1, so that entry must repeat the first vertex.
    ValueRecord* v = regular_polygon_vertices;
    const RegularPolygonChoice choice =
        compute_regular_polygon(centre.x, centre.y, first.x, first.y, where.x, where.y, star_count, v);
    // Stored before the range check, so slot 2 follows the choice even when it cannot be drawn.
    store(2, make_record(choice.sides, choice.density));
    const int16_t n = choice.sides;
    if (n < 3 || n > MAX_REGULAR_SIDES || choice.density < 1) return;
    for (int16_t k = 1; k <= n; ++k)
        draw_world_line(v[k].x, v[k].y, v[k + 1].x, v[k + 1].y, line_colour(record), record.thickness, &DOTTED,
                        LINE_KIND_SEGMENT);
    // The vertex joined to the centre and marked is the last one for a star and the second for a
    // plain polygon: v[5] for {5/2}, v[2] for {6}.
    const ValueRecord& marked = v[choice.density > 1 ? n : 2];
    draw_thin(centre.x, centre.y, marked.x, marked.y, line_colour(record), SOLID);
    draw_point_marker(marked.x, marked.y, line_colour(record), current_point_glyph());
    // The limit starts at 12 with no picks. It is lifted once the choice drops below 12 sides or
    // the pointer comes near the marked vertex; the choice for this call is already made by then.
    if ((driver_state.max_regular_sides != MAX_REGULAR_SIDES && n < 12) || point_near_point(marked, where))
        driver_state.max_regular_sides = MAX_REGULAR_SIDES;
    draw_regular_polygon_symbol(centre, choice);
}

}  // namespace

// ---------------------------------------------------------------- entries

void draw_arc_through_points(const ValueRecord& a, const ValueRecord& b, const ValueRecord& c, int16_t mode,
                             const AttributeRecord& record) {
    // Finds the centre of the circle through the three points from offsets to a. For a (0, 0), b
    // (1, 1), c (2, 0), det is -4 and the centre (1, 0) with radius 1. Mode 1 draws the arc from a
    // through b to c, any other non-zero mode the whole circle. Points nearly in line, or a radius
    // above STRAIGHT_RADIUS, give a straight segment or line through a and c.
    if (mode == 0) return;
    const double ux = b.x - a.x, uy = b.y - a.y, wx = c.x - a.x, wy = c.y - a.y;
    const double det = 2 * (ux * wy - uy * wx);
    if (std::fabs(det) > TOLERANCE) {
        const double u2 = ux * ux + uy * uy, w2 = wx * wx + wy * wy;
        const ValueRecord centre = make_record(a.x + (wy * u2 - uy * w2) / det, a.y + (ux * w2 - wx * u2) / det);
        const double r = std::hypot(centre.x - c.x, centre.y - c.y);
        if (r <= STRAIGHT_RADIUS) {
            const ValueRecord sized = make_record(centre.x, centre.y, r);
            if (mode == 1)
                draw_circle_or_arc(&a, &b, &c, &sized, line_colour(record), 0, record.thickness, &record.dash, 0);
            else
                draw_circle_about(centre, r, line_colour(record), record.thickness, &record.dash);
            return;
        }
    }
    draw_piece(a.x, a.y, c.x, c.y, record, mode == 1 ? LINE_KIND_SEGMENT : LINE_KIND_LINE);
}

void track_cursor(Point where) { store_pointer(where); }

void track_cursor_check(Point where) {
    store_pointer(where);
    // The box is drawn only while a placement is pending; otherwise just the pointer is recorded.
    if (!driver_state.placement_pending || !current_port) return;
    const int16_t width = driver_state.placement_box_width, height = driver_state.placement_box_height;
    const Rect& clip = current_port->port_rect;
    // The box is centred on the pointer, then pushed inside the port. In a port from 0 to 100, a
    // box 40 wide with the pointer at 90 moves from left 70 to 59, so its right side is at 99. The
    // right and bottom limits are applied last and win for a box too large to fit.
    int16_t left = static_cast<int16_t>(where.x - width / 2), top = static_cast<int16_t>(where.y - height / 2);
    left = std::max(left, clip.left);
    left = std::min<int16_t>(left, static_cast<int16_t>(clip.right - 1 - width));
    top = std::max(top, clip.top);
    top = std::min<int16_t>(top, static_cast<int16_t>(clip.bottom - 1 - height));
    Rect& box = driver_state.new_box;
    // Kept in driver_state, so the box last drawn is still known after the call.
    box = Rect{left, top, static_cast<int16_t>(left + width), static_cast<int16_t>(top + height)};
    draw_frame_box(box.left, box.top, box.right, box.bottom, 15, 0);
}

void preview_segment(Point where) { preview_from_point(where, PREVIEW_SEGMENT); }

void preview_vector(Point where) { preview_from_point(where, PREVIEW_VECTOR); }

void preview_transfer(Point where) {
    store_pointer(where);
    if (!driver_state.placement_pending || picked_count() < 2) return;
    // The point and the number may be picked in either order.
    const bool swapped = type_code(current_figure->picked->objects[0]) != TYPE_POINT;
    const ValueRecord* p = picked_point(swapped ? 1 : 0);
    const GeomObject* number = current_figure->picked->objects[swapped ? 0 : 1];
    if (!p || !number->values || number->value_count < 1) return;
    double dx = where.x - p->x, dy = where.y - p->y, length = 0;
    // With the pointer on the point there is no direction, so a diagonal one is assumed; this also
    // keeps the later division away from zero.
    if (std::fabs(dx) < TOLERANCE && std::fabs(dy) < TOLERANCE) dx = 1, dy = -1;
    if (shift_held()) snap_direction(&dx, &dy, &length, 0);
    const double v = transfer_length(number);
    // For a negative length the stored direction is reversed, but the factor k is negative too, so
    // the target is still drawn on the pointer's side. With v = -50 and an offset of (10, 0), slot
    // 1 gets (-10, 0), k is -5 and the target lies 50 to the right.
    if (v < 0) dx = -dx, dy = -dy;
    store(1, make_record(dx, dy));
    // The direction is already stored, so an undefined number stops only the drawing.
    if (number->values[0].undefined || !std::isfinite(v)) return;
    const double k = v / std::hypot(dx, dy);
    draw_from_point(*p, p->x + k * dx, p->y + k * dy, PREVIEW_TRANSFER);
}

void preview_line(Point where) { preview_straight(where, false, AXES_MODE_NONE); }

void preview_ray(Point where) { preview_straight(where, true, AXES_MODE_NONE); }

void preview_axes(Point where) {
    const int16_t picks = picked_count();
    if (picks == 0) driver_state.axes_first_direction_set = 0;
    const ValueRecord* origin = picked_point(0);
    // Until a first direction is set or a second point picked, the pointer gives the first axis;
    // after that it gives the second.
    if (!origin || !(driver_state.axes_first_direction_set || picks >= 2) || !construction_block) {
        preview_straight(where, false, AXES_MODE_FIRST);
        return;
    }
    ValueRecord first = construction_block[1];
    // Through a second point the first axis runs to that point.
    if (const ValueRecord* p1 = picks >= 2 ? picked_point(1) : nullptr)
        first = make_record(p1->x - origin->x, p1->y - origin->y);
    // preview_straight writes its direction to slot 1, where the first axis is kept. The old value
    // is saved before the call, the new one moved to slot 2 and the first put back; another order
    // would lose one of the axes.
    const ValueRecord kept = construction_block[1];
    preview_straight(where, false, AXES_MODE_SECOND);
    construction_block[2] = construction_block[1];
    construction_block[1] = kept;
    // A first axis of no length has no direction and is left out.
    if (far_from(first.x, first.y, TOLERANCE)) draw_axis(origin->x, origin->y, first.x, first.y, record_of(ATTRIBUTES_AXES));
}

void preview_circle(Point where) {
    store_pointer(where);
    const ValueRecord* centre = picked_point(0);
    if (!centre) return;
    double dx = where.x - centre->x, dy = where.y - centre->y;
    double r = std::hypot(dx, dy);
    if (shift_held()) snap_direction(&dx, &dy, &r, 255);
    // Slot 1 holds the point on the rim with the radius in z: centre (10, 10) and pointer (13, 14)
    // give (13, 14, 5).
    store(1, make_record(centre->x + dx, centre->y + dy, r));
    if (!(r > TOLERANCE)) return;
    const AttributeRecord& record = record_of(ATTRIBUTES_CIRCLE);
    draw_circle_about(*centre, r, line_colour(record), record.thickness, &record.dash);
}

void preview_polygon(Point where) {
    store_pointer(where);
    const int16_t picks = picked_count();
    const ValueRecord* first = picked_point(0);
    const ValueRecord* last = picked_point(static_cast<int16_t>(picks - 1));
    // Both ends of the chain must have a position: the last carries the new edge, the first the
    // closing one.
    if (!first || !last) return;
    const AttributeRecord& record = record_of(ATTRIBUTES_POLYGON);
    for (int16_t i = 1; i < picks; ++i) {
        const ValueRecord *p = picked_point(static_cast<int16_t>(i - 1)), *q = picked_point(i);
        // An edge is skipped when either end has no position, and the others are still drawn.
        if (p && q) draw_piece(p->x, p->y, q->x, q->y, record, LINE_KIND_SEGMENT);
    }
    double x = where.x, y = where.y;
    if (shift_held()) {
        ValueRecord exact;
        snap_pointer(*last, &x, &y, &exact);
        store(0, exact);
        mark_new_point(x, y);
    }
    draw_piece(last->x, last->y, x, y, record, LINE_KIND_SEGMENT);
    // With one vertex the closing edge would lie on the edge just drawn.
    if (picks < 2) return;
    // The closing edge dotted from the start of the pattern.
    const uint8_t phase = raster.dash_phase;
    // The running phase is set aside and restored below, so this edge does not shift the pattern
    // of later dashed lines.
    raster.dash_phase = 0;
    set_dash_pattern(static_cast<uint16_t>(preview_dash));
    draw_piece(first->x, first->y, x, y, record, LINE_KIND_SEGMENT);
    raster.dash_on = 0;
    raster.dash_phase = phase;
}

void preview_regular_polygon(Point where) {
    store_pointer(where);
    // The star table is built on first use and kept; if it cannot be built there is no preview.
    if (star_count == 0 && build_star_table() == 0) return;
    const int16_t picks = picked_count();
    if (picks == 0) driver_state.max_regular_sides = 12;
    const ValueRecord* centre = picked_point(0);
    if (!centre) return;
    if (picks == 1) {
        const double r = std::hypot(centre->x - where.x, centre->y - where.y);
        // With only the centre picked, the pointer stands for the first vertex and the radius goes
        // into z.
        store(1, make_record(where.x, where.y, r));
        if (r > TOLERANCE) draw_circle_about(*centre, r, line_colour(record_of(ATTRIBUTES_POLYGON)), 0, &DOTTED);
    } else if (const ValueRecord* first = picked_point(1)) {
        preview_regular_shape(*centre, *first, where);
    }
}

void preview_arc(Point where) {
    store_pointer(where);
    const int16_t picks = picked_count();
    if (picks == 0) {
        // A new arc starts with both flags raised, so neither a bend nor a glide carries over from
        // the one before.
        arc_restart = arc_fresh_bend = 255;
        return;
    }
    const ValueRecord* a = picked_point(0);
    if (!a) return;
    if (picks == 1) preview_arc_from_start(*a, where);
    else if (const ValueRecord* b = picked_point(1)) preview_arc_to_end(*a, *b, where);
}

void preview_angle(Point where) {
    store_pointer(where);
    const ValueRecord *a = picked_point(0), *v = picked_point(1);
    // The second pick is the vertex, and the pointer supplies the second arm.
    if (!a || !v || picked_count() != 2) return;
    const double ax = a->x - v->x, ay = a->y - v->y, cx = where.x - v->x, cy = where.y - v->y;
    const double la = std::hypot(ax, ay), lc = std::hypot(cx, cy);
    // The pointer on the vertex (or a first arm without length) shows no angle.
    if (!(la > TOLERANCE) || !(lc > TOLERANCE)) return;
    // Arms of 120 and 300 give a radius of 20; a shorter arm of 30 gives 5, raised to 10, and one
    // of 600 gives 100, cut to 50.
    const double r = std::clamp(std::min(la, lc) / ANGLE_RADIUS_DIVISOR, ANGLE_RADIUS_MIN, ANGLE_RADIUS_MAX);
    // The records are the mark's start on the first arm, its middle, its end on the second arm,
    // and the vertex with the radius in z. The middle is filled in below.
    ValueRecord values[4] = {make_record(v->x + ax * r / la, v->y + ay * r / la), {},
                             make_record(v->x + cx * r / lc, v->y + cy * r / lc), make_record(v->x, v->y, r)};
    // Both ends are equally far from the vertex, so the midpoint between them lies on the
    // bisector; it only has to be pushed out to the radius.
    const double mx = (values[0].x + values[2].x) / 2 - v->x, my = (values[0].y + values[2].y) / 2 - v->y;
    const double lm = std::hypot(mx, my);
    double cosine = 1;
    if (lm > TOLERANCE) {
        values[1] = make_record(v->x + mx * r / lm, v->y + my * r / lm);
        cosine = cosine_between_vectors(ax, ay, cx, cy);
    } else {
        // With the arms opposite, the midpoint falls on the vertex and gives no direction, so the
        // middle is taken at a right angle to the first arm. The cosine stays 1, which rules out
        // the right-angle mark.
        const double rx = values[0].x - v->x, ry = values[0].y - v->y;
        values[1] = make_record(v->x + ry, v->y - rx);
    }
    const AttributeRecord& record = record_of(ATTRIBUTES_ANGLE);
    const uint8_t styles = record.style[1];
    // The right-angle mark also needs a style in the upper four bits; when they are zero, a right
    // angle gets the ordinary mark from the lower bits.
    const bool right = std::fabs(cosine) <= RIGHT_ANGLE_COSINE && (styles >> 4) != 0;
    // A temporary object over the local values lets draw_angle show the preview just as it draws a
    // finished angle; it is valid only during this call.
    GeomObject mark{};
    mark.colour = record.colour;
    mark.thickness = record.thickness;
    mark.dash = record.dash;
    mark.style = static_cast<uint8_t>(right ? styles & 0xF0 : styles & 0x07);
    mark.flags = OBJ_SHOWN;
    mark.values = values;
    mark.value_count = 4;
    // The flag reaches draw_angle through the array that mark already points to, so it must be set
    // before the call.
    values[2].z = right ? 1 : 0;
    draw_angle(&mark);
}
