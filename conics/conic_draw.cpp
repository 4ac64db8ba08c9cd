// The conic object's draw operation and the drawing of each conic type:
// degenerate conics as whole lines, a circle through the view's circle
// drawing, and parabolas, ellipses and hyperbolas traced, the flat ones in
// their own modes or as their major axis or asymptotes.
#include <cmath>
#include <cstring>

#include "conics/conic_draw.h"
#include "conics/conics.h"
#include "conics/conics_internal.h"
#include "shell/toolbox/raster.h"

ConicDrawHooks conic_draw_hooks{};

namespace {

constexpr double FLAT_AXIS = 0.1;  // an ellipse's minor semi-axis below this draws its major axis

// Colour and thickness come from conic_trace, so they must be set before a line is drawn; kind is
// 0 for a line and 2 for a segment.
void draw_line(double x1, double y1, double x2, double y2, int16_t kind) {
    if (!conic_draw_hooks.draw_line) return;
    const int16_t dash = default_curve_pen().dash;
    conic_draw_hooks.draw_line(x1, y1, x2, y2, static_cast<uint8_t>(conic_trace.colour & 0x0F),
                               static_cast<uint8_t>(conic_trace.thickness), &dash, kind);
}

// The line p·x + q·y + r = 0, solved for its larger coefficient; nothing
// when both are zero.
void draw_whole_line(double p, double q, double r) {
    // Dividing by the larger coefficient keeps both points finite for steep and flat lines alike:
    // x - 2 = 0 gives (2, 0) and (2, 100).
    if (p == 0 && q == 0) return;
    if (std::fabs(p) >= std::fabs(q)) draw_line(-r / p, 0, -(100 * q + r) / p, 100, 0);
    else draw_line(0, -r / q, 100, -(100 * p + r) / q, 0);
}

// The pattern in force, for lines that each start it afresh.
struct DashPair {
    uint8_t on, drawn, period;
};
DashPair dash_in_force() { return {raster.dash_on, raster.dash_len, raster.dash_period}; }
void restart_dash(DashPair d) {
    if (!d.on) return;
    raster.dash_on = 0;
    // Packs the pattern as set_dash_pattern receives it, drawn length in the low byte and period
    // in the high one: 4 of 8 becomes 2052.
    set_dash_pattern(static_cast<uint16_t>(d.drawn | d.period << 8));
}

// The pattern is saved before the first line because drawing a line leaves the dash off; without
// the second restart the other line would lose it.
void draw_two_lines(const ConicWork& w) {
    DashPair dash = dash_in_force();
    restart_dash(dash);
    draw_whole_line(w.a, w.b, w.c);
    restart_dash(dash);
    draw_whole_line(w.d, w.e, w.f);
}

void draw_asymptotes(const ConicWork& w) {
    double x0 = w.centre_x, y0 = w.centre_y;
    auto through_centre = [&](double m) { draw_line(x0, y0, x0 + 100, y0 + 100 * m, 0); };
    // Without a y² term one asymptote is vertical and has no slope.
    if (std::fabs(w.c) <= 1e-10) {
        draw_line(x0, y0, x0, y0 + 100, 0);
        if (w.b != 0) through_centre(-w.a / (2 * w.b));
        return;
    }
    // The slopes solve c·m² + 2b·m + a = 0; a = -1, b = 0, c = 4 gives 0.5 and -0.5. The maximum
    // keeps rounding from putting a negative number under the root.
    double root = std::sqrt(std::fmax(w.b * w.b - w.a * w.c, 0));
    through_centre((-w.b + root) / w.c);
    through_centre((-w.b - root) / w.c);
}

// Works from the object's own record, not from conic_trace.work, whose coefficients stay scaled
// after a trace. Only centre.z is replaced, and the type inside it is kept.
void set_draw_state(GeomObject* conic, uint8_t state) {
    if (!conic || !conic->values || conic->value_count < CONIC_VALUE_COUNT) return;
    ConicData data = read_conic_data(conic);
    data.centre.z = conic_data_from(load_conic_work(data), state).centre.z;
    write_conic_data(conic, data);
}

// Ellipse, hyperbola: the ends of the axes; false when the reduced
// coefficients give none.
bool set_axis_ends(ConicWork& w) {
    // A hyperbola's reduced2 is negative, so the sign is turned before the root. A zero or wrongly
    // signed value ends as infinity or NaN and is refused below.
    double sigma = w.conic_type == CONIC_ELLIPSE ? 1 : -1;
    double s1 = std::sqrt(1 / w.reduced1), s2 = std::sqrt(sigma / w.reduced2);
    if (!std::isfinite(s1) || !std::isfinite(s2)) return false;
    w.point1_x = w.centre_x + s1 * w.axis1_x, w.point1_y = w.centre_y + s1 * w.axis1_y;
    w.point2_x = w.centre_x + s2 * w.axis2_x, w.point2_y = w.centre_y + s2 * w.axis2_y;
    return true;
}

void draw_central(GeomObject* object, char mode) {
    ConicWork& w = conic_trace.work;
    if (mode == 'a') {
        if (w.conic_type == CONIC_ELLIPSE) {
            // The major axis runs from its end to that point's mirror image in the centre.
            draw_line(w.point1_x, w.point1_y, 2 * w.centre_x - w.point1_x, 2 * w.centre_y - w.point1_y, 2);
            return;
        }
        double x[8], y[8];
        if (conic_border_points(x, y) > 0) draw_asymptotes(w);
        return;
    }
    if (mode == 'H') {
        double x[8], y[8];
        // A flat hyperbola that does not cross the border is skipped, and the object keeps the
        // draw state 255 set earlier.
        if (conic_border_points(x, y) == 0) return;
    }
    int r = trace_conic_clipped(mode);
    if (object) set_draw_state(object, static_cast<uint8_t>(r));
}

}  // namespace

ConicPen default_curve_pen() { return conic_draw_hooks.curve_pen ? conic_draw_hooks.curve_pen() : ConicPen{15, 0, 0}; }
ConicPen default_point_pen() { return conic_draw_hooks.point_pen ? conic_draw_hooks.point_pen() : ConicPen{15, 0, 0}; }

char conic_trace_mode(const ConicWork& w) {
    if (w.conic_type == CONIC_PARABOLA) return w.reduced1 <= 1 ? 'P' : 'p';
    bool ellipse = w.conic_type == CONIC_ELLIPSE;
    double s1 = std::sqrt(1 / w.reduced1), s2 = std::sqrt((ellipse ? 1 : -1) / w.reduced2);
    // t is the smallest radius of curvature at the vertices, in pixels. Semi-axes 2 and 1 give
    // min(0.5, 4) = 0.5, hence 'E'. A hyperbola has vertices on its first axis only.
    double t = w.reduced2 > 0 ? std::fmin(s2 * s2 / s1, s1 * s1 / s2) : s2 * s2 / s1;
    if (ellipse) return t > 1 ? 'e' : s2 >= FLAT_AXIS ? 'E' : 'a';
    // A hyperbola that is neither sharp at its vertex nor more than 2 from its centre falls
    // through to 'a', its asymptotes.
    if (t > 1 && s1 > 2) return 'h';
    return t <= 1 ? 'H' : 'a';
}

void draw_conic_object(GeomObject* object) {
    ConicWork& w = conic_trace.work;
    // 255 stays as the state of every type that is not traced; a trace replaces it with its count
    // of border points.
    if (object) set_draw_state(object, 255);
    conic_trace.thickness = object ? object->thickness : default_curve_pen().thickness;
    switch (w.conic_type) {
    case CONIC_PARALLEL_LINES:
    case CONIC_CROSSING_LINES: draw_two_lines(w); return;
    case CONIC_DOUBLE_LINE:
    case CONIC_LINE_AND_INFINITY: draw_whole_line(w.a, w.b, w.c); return;
    case CONIC_CIRCLE:
        if (conic_draw_hooks.draw_circle) {
            const int16_t dash = default_curve_pen().dash;
            // The radius is measured to point1, so whoever fills conic_trace.work must set that
            // point for a circle.
            conic_draw_hooks.draw_circle(w.centre_x, w.centre_y, std::hypot(w.point1_x - w.centre_x, w.point1_y - w.centre_y),
                                         static_cast<uint8_t>(conic_trace.colour & 0x0F),
                                         static_cast<uint8_t>(conic_trace.thickness), &dash);
        }
        return;
    case CONIC_PARABOLA: {
        w.point1_x = w.centre_x, w.point1_y = w.centre_y;
        int r = trace_conic_clipped(conic_trace_mode(w));
        if (object) set_draw_state(object, static_cast<uint8_t>(r));
        return;
    }
    case CONIC_ELLIPSE:
    case CONIC_HYPERBOLA:
    case CONIC_RECTANGULAR:
        if (set_axis_ends(w)) draw_central(object, conic_trace_mode(w));
        return;
    default: return;  // no curve, no conic, or every coefficient zero
    }
}

void set_conic_view() {
    // With neither a hook nor a current port, the view of the previous drawing stays in force.
    if (conic_draw_hooks.view) conic_trace.view = conic_draw_hooks.view();
    else if (current_port) {
        const Rect& r = current_port->port_rect;
        conic_trace.view = {r.left, r.top, r.right, r.bottom};
    }
}

void draw_conic(GeomObject* object) {
    if (!object || (object->flags & (OBJ_MISSING | OBJ_INFINITE)) || !object->values ||
        object->value_count < CONIC_VALUE_COUNT)
        return;
    ConicWork& w = conic_trace.work;
    w = load_conic_work(read_conic_data(object));
    if (w.conic_type == CONIC_CIRCLE) {
        // The record does not store point1, so a point on the circle is rebuilt here for
        // draw_conic_object.
        w.point1_x = w.centre_x + circle_radius(w, object), w.point1_y = w.centre_y;
    }
    conic_trace.colour = object->colour & 0x0F;
    set_dash_pattern(static_cast<uint16_t>(object->dash));
    set_conic_view();
    draw_conic_object(object);
    // Turned off so that the next drawing does not inherit this object's pattern.
    raster.dash_on = 0;
}
