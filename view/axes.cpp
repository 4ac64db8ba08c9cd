// Axes objects on the screen: each axis is an infinite line through the
// origin with its ticks, one number (the step at tick 1) and an arrow head
// with its letter where the line leaves the view in the axis's direction.
//
// Ticks, number, arrow and letter are in logical colour 3 whatever the
// axes' own colour, and in colour 0 while the axes are erased. Positions far
// outside the view are judged in doubles before any whole-pixel conversion,
// and the tick loop is bounded by the view's extent.
#include <cmath>
#include <cstdio>

#include "figure/method_operations.h"
#include "shell/toolbox/fonts.h"
#include "view/axes.h"
#include "view/operations.h"
#include "view/primitives.h"

int32_t axes_base_step = 1;

namespace {

// Tick strokes across an axis, by the direction of its step.
constexpr Glyph vertical_tick = {0x00, 0x00, 0x00, 0x08, 0x08, 0x08, 0x00, 0x00};
constexpr Glyph horizontal_tick = {0x00, 0x00, 0x00, 0x00, 0x1C, 0x00, 0x00, 0x00};
constexpr Glyph rising_tick = {0x00, 0x00, 0x00, 0x04, 0x08, 0x10, 0x00, 0x00};
constexpr Glyph falling_tick = {0x00, 0x00, 0x00, 0x10, 0x08, 0x04, 0x00, 0x00};
// tan 60 degrees: steeper than this, a step counts as vertical.
constexpr double STEEP_STEP = 1.732;

constexpr double NULL_DIRECTION = 1e-10;
// The arrow's margin inside the view's right and bottom edges, in screen
// pixels.
constexpr int32_t ARROW_MARGIN = 10;
constexpr uint8_t TICK_COLOUR = 3;
constexpr int16_t TICK_FONT = 0;
// Whole-pixel values beyond this are never drawn; it keeps conversions in
// range.
constexpr double PIXEL_LIMIT = 1e9;

const uint8_t* tick_glyph(double ux, double uy) {
    if (uy == 0 || std::fabs(ux / uy) > STEEP_STEP) return vertical_tick;
    if (ux == 0 || std::fabs(uy / ux) > STEEP_STEP) return horizontal_tick;
    return ux * uy > 0 ? rising_tick : falling_tick;
}

// The number of tick 1: "1" for the unit step, else the step in "%g".
void draw_step_number(double x, double y, uint8_t colour, int32_t code, double step) {
    if (!(std::fabs(x) < PIXEL_LIMIT && std::fabs(y) < PIXEL_LIMIT)) return;
    char text[32] = "1";
    if (code != 1) std::snprintf(text, sizeof text, "%g", step);
    select_font(TICK_FONT, colour);
    draw_text(COORD_LOCAL, static_cast<int32_t>(std::trunc(x + 2)), static_cast<int32_t>(std::trunc(y + 2)), text);
}

// The raster engine's dash pattern with its position, so that every axis
// starts a caller's pattern in the same phase.
struct DashState {
    uint8_t on, drawn, period;
    int32_t count_a, count_b;
};

DashState save_dash_state() {
    return {raster.dash_on, raster.dash_len, raster.dash_period, raster.dash_count_a, raster.dash_count_b};
}

void restore_dash_state(const DashState& dash) {
    raster.dash_on = dash.on;
    raster.dash_len = dash.drawn;
    raster.dash_period = dash.period;
    raster.dash_count_a = dash.count_a;
    raster.dash_count_b = dash.count_b;
}

Rect view_rect() {
    update_view_clip();
    return Rect{view_clip.left, view_clip.top, view_clip.right, view_clip.bottom};
}

// A crossing at whole pixel `along` of an edge, kept when it lies within
// [low, high]; the value is judged before it is converted.
bool crossing_on_edge(double along, int32_t low, int32_t high, int32_t* out) {
    double v = std::floor(along + 0.5);
    if (!(v >= low && v <= high)) return false;  // NaN too
    *out = static_cast<int32_t>(v);
    return true;
}

// Axis i (0 or 1) of the axes: line, ticks, and the arrow with its letter.
void draw_axis(GeomObject* axes, int16_t i, const Rect& rect, uint8_t letter, const DashState* held) {
    double dx = 0, dy = 0;
    int32_t points[8];
    if (!clip_line_to_view(axes, i, &dx, &dy, points, rect)) return;
    if (held != nullptr) restore_dash_state(*held);
    const ValueRecord& origin = axes->values[0];
    const ValueRecord& unit = axes->values[i + 1];
    uint8_t colour = axes->colour & 0x0F;
    uint8_t marks = colour != 0 ? TICK_COLOUR : 0;
    draw_world_line(origin.x, origin.y, origin.x + unit.x, origin.y + unit.y, colour, axes->thickness, &axes->dash,
                    LINE_KIND_LINE);
    axis_draw_ticks(origin.x, origin.y, unit.x, unit.y, marks, axis_graduation_code(unit.z));
    if (points[0] == points[2] && points[1] == points[3]) return;  // through a corner: no arrow
    double forward = static_cast<double>(points[2] - points[0]) * unit.x +
                     static_cast<double>(points[3] - points[1]) * unit.y;
    const int32_t* tip = forward > 0 ? points + 2 : points;
    draw_arrow_head(tip[0], tip[1], marks, letter, direction_sector16(unit.x, unit.y), axes->thickness != 0);
}

void draw_axes_form(GeomObject* axes, int16_t axis_count) {
    if (axes == nullptr || axes->values == nullptr || axes->value_count < 3) return;
    Rect rect = view_rect();
    DashState dash = save_dash_state();
    const DashState* held = dash.on ? &dash : nullptr;
    static constexpr uint8_t letters[2][2] = {{'r', 0}, {'x', 'y'}};
    for (int16_t i = 0; i < axis_count; i++) draw_axis(axes, i, rect, letters[axis_count - 1][i], held);
}

}  // namespace

void axes_draw(GeomObject* axes) {
    if (axes != nullptr && axes->style != 0) axes_draw_polar(axes);
    else axes_draw_cartesian(axes);
}

void axes_draw_cartesian(GeomObject* axes) { draw_axes_form(axes, 2); }

void axes_draw_polar(GeomObject* axes) { draw_axes_form(axes, 1); }

int16_t axis_draw_ticks(double ox, double oy, double ux, double uy, uint8_t colour, int32_t code) {
    double step = axis_graduation_factor(code);
    if (code != 1) ux *= step, uy *= step;
    if (!std::isfinite(ox) || !std::isfinite(oy) || !std::isfinite(ux) || !std::isfinite(uy)) return 0;
    const uint8_t* glyph = tick_glyph(ux, uy);

    Rect rect = view_rect();
    bool along_x = std::fabs(ux) > std::fabs(uy);
    double u = along_x ? ux : uy, o = along_x ? ox : oy;
    if (u == 0) return 0;
    double low = along_x ? rect.left : rect.top, high = along_x ? rect.right : rect.bottom;
    double a = std::floor((low - o) / u), b = std::floor((high - o) / u);
    // Ticks lie at least a pixel apart within the view: more than its extent
    // would only be drawn on top of each other (a step shrunk by a zoom, or
    // read from a file).
    double limit = high - low + 1;
    if (!(std::fabs(b - a) <= limit) || !(std::fabs(a) < PIXEL_LIMIT)) return 0;

    double first = b > a ? a + 1 : a;
    double direction = b < a ? -1 : 1;
    double count = b == a ? 1 : std::fabs(b - a);
    int16_t drawn = 0;
    for (double k = 0; k < count; k++, drawn++) {
        double j = first + direction * k;
        double x = ox + j * ux, y = oy + j * uy;
        draw_point_marker(x, y, colour, glyph);
        if (j == 1) draw_step_number(x, y, colour, code, step);
    }
    return drawn;
}

bool clip_line_to_view(const GeomObject* object, int16_t index, double* dx, double* dy, int32_t points[8],
                       const Rect& rect) {
    if (object == nullptr || object->values == nullptr || index < 0 || object->value_count < index + 2) return false;
    const ValueRecord& p = object->values[0];
    const ValueRecord& d = object->values[index + 1];
    *dx = d.x, *dy = d.y;
    if (std::fabs(d.x) < NULL_DIRECTION && std::fabs(d.y) < NULL_DIRECTION) return false;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(d.x) || !std::isfinite(d.y)) return false;

    int32_t margin = ARROW_MARGIN * (output_scale > 0 ? output_scale : 1);
    int32_t left = rect.left + 1, top = rect.top + 1;
    int32_t right = rect.right - 1 - margin, bottom = rect.bottom - 1 - margin;
    if (printing) left += margin, top += margin;

    if (std::fabs(d.y) <= NULL_DIRECTION) {
        if (!(p.y >= top && p.y <= bottom)) return false;
        auto y = static_cast<int32_t>(p.y);
        points[0] = left, points[1] = y, points[2] = right, points[3] = y;
        return true;
    }
    if (std::fabs(d.x) <= NULL_DIRECTION) {
        if (!(p.x >= left && p.x <= right)) return false;
        auto x = static_cast<int32_t>(p.x);
        points[0] = x, points[1] = top, points[2] = x, points[3] = bottom;
        return true;
    }
    int16_t found = 0;
    auto add = [&](int32_t x, int32_t y) {
        points[2 * found] = x, points[2 * found + 1] = y;
        found++;
    };
    int32_t v = 0;
    for (int32_t edge : {top, bottom})
        if (crossing_on_edge(p.x + d.x * (edge - p.y) / d.y, left, right, &v)) add(v, edge);
    for (int32_t edge : {left, right})
        if (crossing_on_edge(p.y + d.y * (edge - p.x) / d.x, top, bottom, &v)) add(edge, v);
    return found > 1;
}
