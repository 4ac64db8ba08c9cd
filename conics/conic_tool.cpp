// The conic tool's driver and preview. Between clicks the preview shows
// what the next click would give: the segment from the first point, the
// arc through the first points and the pointer, the circle through three,
// and from then on the conic through the points picked and the pointer.
// Once the pointer has left the zone about the last point picked, where it
// left it stands in for the point still to come, so that a conic shows
// before the fifth pick. It draws into the idle tracker's frame and leaves
// the pointer in construction record 0.
#include <cmath>
#include <limits>

#include "conics/conic_draw.h"
#include "conics/conics.h"
#include "conics/conics_internal.h"
#include "shell/toolbox/raster.h"

DriverOperation conic_generic_driver = nullptr;
uint8_t preview_near_first = 255;
Point preview_anchor{};

namespace {

constexpr double NEAR_ZONE = 6;  // |dx| + |dy| about the last point picked
constexpr int16_t ARC_MODE = 1, CIRCLE_MODE = 2, SEGMENT_KIND = 2;

// The picks the last preview saw: a change starts the zone afresh.
int16_t preview_picked_count = -1;

struct Pick {
    double x, y;
    bool infinite;  // (x, y) is a direction
};

int16_t picked_count() { return current_figure ? object_list_count(current_figure->picked) : 0; }

Pick pick_at(int16_t i) {
    const GeomObject* o = current_figure->picked->objects[i];
    if (!o || !o->values || o->value_count < 1) return {0, 0, true};
    return {o->values[0].x, o->values[0].y, (o->flags & OBJ_INFINITE) != 0};
}

Pick pick_of(Point p) { return {static_cast<double>(p.x), static_cast<double>(p.y), false}; }

ValueRecord record_of(const Pick& p) { return ValueRecord{p.x, p.y, 0, 0}; }

// |dx| + |dy| from the pointer; a point at infinity is never near.
double near(const Pick& p, const Pick& m) {
    return p.infinite ? std::numeric_limits<double>::infinity() : std::fabs(p.x - m.x) + std::fabs(p.y - m.y);
}

void draw_segment(const Pick& a, const Pick& b, const ConicPen& colour_from) {
    if (a.infinite || b.infinite || !conic_draw_hooks.draw_line) return;
    const ConicPen curve = default_curve_pen();
    conic_draw_hooks.draw_line(a.x, a.y, b.x, b.y, static_cast<uint8_t>(colour_from.colour & 0x0F), curve.thickness,
                               &curve.dash, SEGMENT_KIND);
}

void draw_through(const Pick& a, const Pick& b, const Pick& c, int16_t mode) {
    if (a.infinite || b.infinite || c.infinite || !conic_draw_hooks.draw_arc_through) return;
    conic_draw_hooks.draw_arc_through(record_of(a), record_of(b), record_of(c), mode);
}

// The conic through five points in the curve record's colour, thickness
// and dash; a degenerate set (coincident points, four on a line) draws
// nothing.
void draw_conic_through(const Pick (&five)[5]) {
    FivePoints points{};
    for (int i = 0; i < 5; i++) points.x[i] = five[i].x, points.y[i] = five[i].y, points.infinite[i] = five[i].infinite;
    ConicWork& w = conic_trace.work;
    if (solve_five_points(points, w, nullptr) == CONIC_CIRCLE) {
        // The radius runs to the first finite point, as the conic's own draw takes it.
        for (const Pick& p : five)
            if (!p.infinite) {
                w.point1_x = p.x, w.point1_y = p.y;
                break;
            }
    }
    const ConicPen pen = default_curve_pen();
    conic_trace.colour = pen.colour & 0x0F;
    set_dash_pattern(static_cast<uint16_t>(pen.dash));
    draw_conic_object(nullptr);
    raster.dash_on = 0;
}

void preview_one(const Pick& m) {
    const Pick p0 = pick_at(0);
    if (preview_near_first) {
        if (near(p0, m) > NEAR_ZONE) preview_near_first = 0, preview_anchor = {static_cast<int16_t>(m.x), static_cast<int16_t>(m.y)};
        draw_segment(p0, m, default_curve_pen());
        return;
    }
    if (near(p0, m) < NEAR_ZONE) preview_near_first = 255;
    draw_through(p0, pick_of(preview_anchor), m, ARC_MODE);
}

void preview_three(const Pick& m) {
    const Pick p0 = pick_at(0), p1 = pick_at(1), p2 = pick_at(2);
    if (!preview_near_first) {
        draw_conic_through({p0, p1, p2, pick_of(preview_anchor), m});
    } else if (near(p2, m) > NEAR_ZONE) {
        preview_near_first = 0, preview_anchor = {static_cast<int16_t>(m.x), static_cast<int16_t>(m.y)};
    } else {
        draw_through(p0, p1, p2, CIRCLE_MODE);
        draw_segment(p2, m, default_point_pen());
    }
}

}  // namespace

uint8_t conic_tool_driver(int16_t* method, GeomObject** object) {
    if (conic_generic_driver == nullptr) return 0;
    return conic_generic_driver(method, object) != 0 ? 255 : 0;
}

void preview_conic_tool(Point where) {
    set_conic_view();
    const Pick m = pick_of(where);
    if (construction_block) construction_block[0] = record_of(m);
    const int16_t count = picked_count();
    if (count != preview_picked_count) preview_picked_count = count, preview_near_first = 255;
    switch (count) {
    case 0: preview_near_first = 255; return;
    case 1: preview_one(m); return;
    case 2: draw_through(pick_at(0), pick_at(1), m, ARC_MODE); return;
    case 3: preview_three(m); return;
    case 4: draw_conic_through({pick_at(0), pick_at(1), pick_at(2), pick_at(3), m}); return;
    default: return;
    }
}
