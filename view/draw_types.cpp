// The draw operations of the straight and circular types: points, segments
// with their equality marks, vectors, polygons, lines, rays, circles, arcs,
// angle marks and loci, and the pin mark of fixed objects.
//
// Each operation reads its object's value records (port pixels) and display
// bytes once into a DrawContext and draws through the world-coordinate
// primitives, so the raster target decides where the pixels go. A caller's
// dash pattern in force on entry is taken into the context and put back
// before every piece; every operation leaves the dash pattern off.
#include <cmath>

#include "figure/figure.h"
#include "view/draw_context.h"
#include "view/operations.h"
#include "view/primitives.h"

namespace {

// Circles and arcs of a larger radius are drawn as straight lines: within
// the view they cannot be told from their tangents.
constexpr double STRAIGHT_RADIUS = 1e6;
// A joined locus links two samples only up to this |dx| + |dy|.
constexpr double LOCUS_LINK = 250.0;
// An angle mark whose end points are this close (|dx| + |dy|) is degenerate.
constexpr double ANGLE_DEGENERATE = 2e-10;
// Segment marks: |slope| above tan 60 degrees takes the horizontal bar,
// above tan 30 degrees a slash.
constexpr double STEEP_MARK = 1.732, SLANTED_MARK = 0.577;
constexpr int16_t SOLID_DASH = 0x0101;

constexpr Glyph horizontal_mark = {0x00, 0x00, 0x00, 0x00, 0x7F, 0x00, 0x00, 0x00};
constexpr Glyph slash_mark = {0x00, 0x00, 0x02, 0x04, 0x08, 0x10, 0x20, 0x00};
constexpr Glyph backslash_mark = {0x00, 0x00, 0x20, 0x10, 0x08, 0x04, 0x02, 0x00};
constexpr Glyph vertical_mark = {0x00, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08};
constexpr Glyph pin_mark = {0x3C, 0x46, 0x4F, 0x21, 0x1E, 0x10, 0x10, 0x20};

enum : uint8_t { MARKER_DOT = 0, MARKER_SQUARE = 1 };

bool has_values(const GeomObject* object, int16_t count) {
    return object != nullptr && object->values != nullptr && object->value_count >= count;
}

// The nearest whole pixel, kept within int32 for coordinates far outside
// any view.
int32_t nearest_pixel(double v) {
    double r = std::floor(v + 0.5);
    if (!(r > -1e9)) return -1000000000;  // NaN too
    if (r > 1e9) return 1000000000;
    return static_cast<int32_t>(r);
}

bool in_view(const ValueRecord& p) {
    return p.x >= view_clip.left && p.x <= view_clip.right && p.y >= view_clip.top && p.y <= view_clip.bottom;
}

int32_t print_scale() { return printing && output_scale > 1 ? output_scale : 1; }

// Marks across objects are black, or white while the object is erased.
uint8_t mark_colour(const DrawContext& context) { return context.colour == 0 ? 0 : 15; }

// The line through `through` perpendicular to `normal`.
void draw_line_with_normal(const DrawContext& context, const ValueRecord& normal, const ValueRecord& through) {
    draw_context_line(context, through.x, through.y, through.x + normal.y, through.y - normal.x, LINE_KIND_LINE);
}

// A whole circle (centre, and radius in `radius.z`); one of a huge radius
// is its tangent at the point nearest to the view's centre, or nothing when
// its centre lies in the view.
void draw_whole_circle(const DrawContext& context, const ValueRecord& centre, const ValueRecord& radius, bool fill) {
    double r = radius.z;
    if (!(r >= 0) || !std::isfinite(r)) return;
    if (r <= STRAIGHT_RADIUS) {
        restore_dash_pattern(context.held);
        draw_circle_or_arc(&centre, &radius, nullptr, nullptr, context.colour, context.fill_colour, context.pen,
                           context.dash, static_cast<uint8_t>(CIRCLE_WHOLE | (fill ? 1 : 0)));
        return;
    }
    update_view_clip();
    if (in_view(centre)) return;
    double vx = (view_clip.left + view_clip.right) / 2, vy = (view_clip.top + view_clip.bottom) / 2;
    double ux = vx - centre.x, uy = vy - centre.y;
    double d = std::hypot(ux, uy);
    if (!(d > 0) || !std::isfinite(d)) return;
    ux /= d, uy /= d;
    double px = centre.x + r * ux, py = centre.y + r * uy;
    draw_context_line(context, px, py, px - uy, py + ux, LINE_KIND_LINE);
}

// ------------------------------------------------------------- segments

void draw_equality_marks(const DrawContext& context, const ValueRecord& a, const ValueRecord& b, int16_t count) {
    double dx = a.x - b.x, dy = a.y - b.y;
    double length = std::hypot(dx, dy);
    // A segment without length has no direction to cross.
    if (count <= 0 || !(length > 1e-10) || !std::isfinite(length)) return;
    const uint8_t* glyph = vertical_mark;
    if (std::fabs(dy) > STEEP_MARK * std::fabs(dx)) glyph = horizontal_mark;
    else if (std::fabs(dy) > SLANTED_MARK * std::fabs(dx)) glyph = dx * dy > 0 ? slash_mark : backslash_mark;
    double third = length / 3;
    double sx = std::floor(dx / third + 0.5), sy = std::floor(dy / third + 0.5);
    double x = (a.x + b.x) / 2 - sx * (count - 1) / 2.0, y = (a.y + b.y) / 2 - sy * (count - 1) / 2.0;
    for (int16_t i = 0; i < count; i++, x += sx, y += sy) draw_point_marker(x, y, mark_colour(context), glyph);
}

// ----------------------------------------------------------------- arcs

// An arc of a huge radius, in the view, as straight pieces along its
// tangents: from an end point in the view a ray in the direction the arc
// leaves the view, through the middle point a line when neither end is in
// the view.
void draw_flat_arc(const DrawContext& context, const ValueRecord& a, const ValueRecord& b, const ValueRecord& c,
                   const ValueRecord& centre) {
    update_view_clip();
    if (in_view(centre)) return;
    bool a_in = in_view(a), b_in = in_view(b), c_in = in_view(c);
    double between = (a.x - b.x) * (c.x - b.x) + (a.y - b.y) * (c.y - b.y);
    double turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if ((a_in && c_in && between < 0) || turn == 0) {
        draw_context_line(context, a.x, a.y, c.x, c.y, LINE_KIND_SEGMENT);
        return;
    }
    // The direction of travel from a through b to c at a point of the circle.
    double sense = turn > 0 ? 1 : -1;
    auto travel = [&](const ValueRecord& p, double* tx, double* ty) {
        double rx = p.x - centre.x, ry = p.y - centre.y, r = std::hypot(rx, ry);
        *tx = -sense * ry / r, *ty = sense * rx / r;
    };
    double tx, ty;
    if (a_in) {
        travel(a, &tx, &ty);
        draw_context_line(context, a.x, a.y, a.x + tx, a.y + ty, LINE_KIND_RAY);
    }
    if (c_in) {
        travel(c, &tx, &ty);
        draw_context_line(context, c.x, c.y, c.x - tx, c.y - ty, LINE_KIND_RAY);
    }
    if (!a_in && !c_in && b_in) {
        travel(b, &tx, &ty);
        draw_context_line(context, b.x, b.y, b.x + tx, b.y + ty, LINE_KIND_LINE);
    }
}

void draw_true_arc(const DrawContext& context, const ValueRecord& a, const ValueRecord& b, const ValueRecord& c,
                   const ValueRecord& centre) {
    if (!(centre.z >= 0) || !std::isfinite(centre.z)) return;
    if (centre.z > STRAIGHT_RADIUS) {
        draw_flat_arc(context, a, b, c, centre);
        return;
    }
    restore_dash_pattern(context.held);
    draw_circle_or_arc(&a, &b, &c, &centre, context.colour, 0, context.pen, context.dash, 0);
}

// ---------------------------------------------------------------- loci

bool is_valid(const ValueRecord& p) { return p.undefined == 0; }

bool within_link(const ValueRecord& p, const ValueRecord& q, bool closing) {
    double d = std::fabs(p.x - q.x) + std::fabs(p.y - q.y);
    return closing ? d < LOCUS_LINK : d <= LOCUS_LINK;
}

// The arrow head at sample `end`, pointing away from the first valid sample
// apart from it among the five next to it in direction `step`.
void draw_locus_arrow(const DrawContext& context, const ValueRecord* v, int16_t count, int16_t end, int16_t step) {
    for (int16_t k = 1; k <= 5; k++) {
        int16_t j = static_cast<int16_t>(end + k * step);
        if (j < 0 || j >= count) return;
        double dx = v[end].x - v[j].x, dy = v[end].y - v[j].y;
        if (!is_valid(v[j]) || (dx == 0 && dy == 0)) continue;
        draw_arrow_head(nearest_pixel(v[end].x), nearest_pixel(v[end].y), context.colour, 0,
                        direction_sector16(dx, dy), 0);
        return;
    }
}

enum LocusEnd : uint8_t { END_NOTHING, END_ARROW, END_SQUARE };

// How the ends of a joined point locus show the object its driving point
// runs on: open at infinity, bounded, or closed (the closing link).
LocusEnd locus_end(int16_t carrier, bool first) {
    switch (carrier) {
    case TYPE_LINE:
    case TYPE_AXES: return END_ARROW;
    case TYPE_RAY: return first ? END_SQUARE : END_ARROW;
    case TYPE_SEGMENT:
    case TYPE_ARC: return END_SQUARE;
    default: return END_NOTHING;
    }
}

void draw_point_locus(const DrawContext& context, const GeomObject* locus) {
    const ValueRecord* v = locus->values;
    const int16_t n = locus->value_count;
    if (!(locus->sides & 0x8000)) {
        for (int16_t i = 0; i < n; i++)
            if (is_valid(v[i])) draw_point_marker(v[i].x, v[i].y, context.colour, point_marker_glyphs[MARKER_SQUARE]);
        return;
    }
    for (int16_t i = 0; i + 1 < n; i++)
        if (is_valid(v[i]) && is_valid(v[i + 1]) && within_link(v[i], v[i + 1], false))
            draw_context_line(context, v[i].x, v[i].y, v[i + 1].x, v[i + 1].y, LINE_KIND_SEGMENT);
    if (n == 0) return;
    const auto carrier = static_cast<int16_t>(locus->sides & 0x3FFF);
    const int16_t last = static_cast<int16_t>(n - 1);
    LocusEnd first_end = locus_end(carrier, true), last_end = locus_end(carrier, false);
    if (first_end == END_NOTHING) {
        if (n > 1 && is_valid(v[0]) && is_valid(v[last]) && within_link(v[last], v[0], true))
            draw_context_line(context, v[last].x, v[last].y, v[0].x, v[0].y, LINE_KIND_SEGMENT);
        return;
    }
    if (is_valid(v[0])) {
        if (first_end == END_ARROW) draw_locus_arrow(context, v, n, 0, 1);
        else draw_point_marker(v[0].x, v[0].y, context.colour, point_marker_glyphs[MARKER_SQUARE]);
    }
    if (is_valid(v[last])) {
        if (last_end == END_ARROW) draw_locus_arrow(context, v, n, last, -1);
        else draw_point_marker(v[last].x, v[last].y, context.colour, point_marker_glyphs[MARKER_SQUARE]);
    }
}

// Loci of lines, segments, rays and circles: a pair of records per sample.
void draw_object_locus(const DrawContext& context, const GeomObject* locus, int16_t traced) {
    const ValueRecord* v = locus->values;
    for (int16_t i = 0; i + 1 < locus->value_count; i += 2) {
        const ValueRecord& p = v[i];
        const ValueRecord& q = v[i + 1];
        switch (traced) {
        case TYPE_LINE:
            if (is_valid(p) && is_valid(q)) draw_context_line(context, p.x, p.y, p.x + q.x, p.y + q.y, LINE_KIND_LINE);
            break;
        case TYPE_SEGMENT:
        case TYPE_VECTOR:
            if (is_valid(p) && is_valid(q)) draw_context_line(context, p.x, p.y, q.x, q.y, LINE_KIND_SEGMENT);
            break;
        case TYPE_RAY:
            if (is_valid(p) && is_valid(q)) draw_context_line(context, p.x, p.y, p.x + q.x, p.y + q.y, LINE_KIND_RAY);
            break;
        default:  // circles; a centre at infinity makes the sample a line
            if (!is_valid(q)) break;
            if (!is_valid(p)) draw_line_with_normal(context, p, q);
            else draw_whole_circle(context, p, q, false);
            break;
        }
    }
}

}  // namespace

// --------------------------------------------------------------- context

DrawTarget current_draw_target() {
    int32_t rows = raster.bytes_per_line > 0 ? raster.cell_count / raster.bytes_per_line : 0;
    return {raster.parity_map, raster.bytes_per_line, rows};
}

DrawContext object_draw_context(GeomObject* object) {
    DrawContext context{};
    context.colour = static_cast<uint8_t>(object->colour & 0x0F);
    context.fill_colour = static_cast<uint8_t>(object->colour >> 4);
    context.pen = object->thickness;
    context.dash = &object->dash;
    context.fill = object->style != 0 && tool_state.fills_enabled && (object->flags & OBJ_SHOWN) ? 255 : 0;
    context.held = remember_dash_pattern();
    raster.dash_on = 0;
    context.target = current_draw_target();
    return context;
}

uint8_t draw_context_line(const DrawContext& context, double x1, double y1, double x2, double y2, int16_t kind) {
    restore_dash_pattern(context.held);
    return draw_world_line(x1, y1, x2, y2, context.colour, context.pen, context.dash, kind);
}

// ------------------------------------------------------- draw operations

// The marker takes the object's dash like the lines of other types, so a
// hidden point under the hide/show tool shows dimmed.
void draw_point(GeomObject* object) {
    if (!has_values(object, 1)) return;
    DrawContext context = object_draw_context(object);
    uint8_t shape = object->style < 5 ? object->style : uint8_t{MARKER_DOT};  // styles from files stay in the table
    restore_dash_pattern(context.held);
    set_dash_pattern(static_cast<uint16_t>(object->dash));
    draw_point_marker(object->values[0].x, object->values[0].y, context.colour, point_marker_glyphs[shape]);
    raster.dash_on = 0;
}

void draw_segment(GeomObject* object) {
    if (!has_values(object, 2)) return;
    DrawContext context = object_draw_context(object);
    const ValueRecord* v = object->values;
    draw_context_line(context, v[0].x, v[0].y, v[1].x, v[1].y, LINE_KIND_SEGMENT);
    draw_equality_marks(context, v[0], v[1], object->style);
}

void draw_vector(GeomObject* object) {
    if (!has_values(object, 2)) return;
    DrawContext context = object_draw_context(object);
    const ValueRecord* v = object->values;
    draw_context_line(context, v[0].x, v[0].y, v[1].x, v[1].y, LINE_KIND_SEGMENT);
    double dx = v[1].x - v[0].x, dy = v[1].y - v[0].y;
    if (dx == 0 && dy == 0) return;
    draw_arrow_head(nearest_pixel(v[1].x), nearest_pixel(v[1].y), context.colour, 0, direction_sector16(dx, dy),
                    context.pen != 0);
}

void draw_polygon(GeomObject* object) {
    if (!has_values(object, 2)) return;
    DrawContext context = object_draw_context(object);
    draw_polygon_records(context, object->values, object->value_count);
}

void draw_regular_polygon(GeomObject* object) { draw_polygon(object); }

void draw_line(GeomObject* object) {
    if (!has_values(object, 2)) return;
    DrawContext context = object_draw_context(object);
    const ValueRecord* v = object->values;
    draw_context_line(context, v[0].x, v[0].y, v[0].x + v[1].x, v[0].y + v[1].y, LINE_KIND_LINE);
}

// A ray from a point at infinity is the whole line.
void draw_ray(GeomObject* object) {
    if (!has_values(object, 2)) return;
    DrawContext context = object_draw_context(object);
    const ValueRecord* v = object->values;
    bool from_infinity = object->parent_count >= 1 && object->parents != nullptr && object->parents[0] != nullptr &&
                         (object->parents[0]->flags & OBJ_INFINITE);
    draw_context_line(context, v[0].x, v[0].y, v[0].x + v[1].x, v[0].y + v[1].y,
                      from_infinity ? LINE_KIND_LINE : LINE_KIND_RAY);
}

// Record 0 the centre, record 1's z the radius; a centre at infinity holds
// the direction of the normal, and the circle is the line through record 1.
void draw_circle(GeomObject* object) {
    if (!has_values(object, 2)) return;
    DrawContext context = object_draw_context(object);
    const ValueRecord* v = object->values;
    if (v[0].undefined) draw_line_with_normal(context, v[0], v[1]);
    else draw_whole_circle(context, v[0], v[1], context.fill != 0);
}

// Records 0-2 the first, middle and last point, record 3 the centre with
// the radius, or the normal of a straight arc.
void draw_arc(GeomObject* object) {
    if (!has_values(object, 4)) return;
    DrawContext context = object_draw_context(object);
    const ValueRecord* v = object->values;
    const ValueRecord &a = v[0], &b = v[1], &c = v[2];
    switch (linear_side_code(object)) {
    case 1: draw_context_line(context, c.x, c.y, b.x, b.y, LINE_KIND_RAY); break;
    case 2: draw_context_line(context, a.x, a.y, b.x, b.y, LINE_KIND_RAY); break;
    case 3: draw_context_line(context, a.x, a.y, c.x, c.y, LINE_KIND_SEGMENT); break;
    case 4: {
        double dx = v[3].y, dy = -v[3].x;
        if (dx * (c.x - a.x) + dy * (c.y - a.y) > 0) dx = -dx, dy = -dy;
        draw_context_line(context, a.x, a.y, a.x + dx, a.y + dy, LINE_KIND_RAY);
        draw_context_line(context, c.x, c.y, c.x - dx, c.y - dy, LINE_KIND_RAY);
        break;
    }
    default: draw_true_arc(context, a, b, c, v[3]); break;
    }
}

// Records 0-2 the arc's first, middle and last point, record 3 the vertex
// with the mark's radius; record 2's z is 1 for a right angle.
void draw_angle(GeomObject* object) {
    if (!has_values(object, 4) || (object->flags & (OBJ_MISSING | OBJ_INFINITE))) return;
    DrawContext context = object_draw_context(object);
    const ValueRecord* v = object->values;
    const ValueRecord &a = v[0], &b = v[1], &c = v[2], &vertex = v[3];
    int16_t form = object->style >> 4;
    if (c.z != 0 && form != 0) {
        draw_right_angle_mark(a, b, c, vertex, form, context.colour, context.held);
        return;
    }
    const auto arcs = static_cast<int16_t>(object->style & 0x07);
    draw_angle_tick(a, b, c, vertex, context.colour, arcs);
    if (std::fabs(a.x - c.x) + std::fabs(a.y - c.y) > ANGLE_DEGENERATE) {
        draw_true_arc(context, a, b, c, vertex);
        const double r = vertex.z;
        if (!(r > 0)) return;
        for (int16_t i = 1; i <= arcs; i++) {
            double k = (r + 3.0 * print_scale() * i) / r;
            auto out = [&](const ValueRecord& p) {
                return ValueRecord{vertex.x + (p.x - vertex.x) * k, vertex.y + (p.y - vertex.y) * k, p.z, 0};
            };
            ValueRecord centre{vertex.x, vertex.y, r * k, 0};
            draw_true_arc(context, out(a), out(b), out(c), centre);
        }
    } else if (std::fabs(a.x - b.x) + std::fabs(a.y - b.y) > ANGLE_DEGENERATE) {
        // A full turn: the whole circle of the mark's radius.
        draw_whole_circle(context, vertex, vertex, false);
    }
}

void draw_locus(GeomObject* object) {
    if (object == nullptr || object->values == nullptr || (object->flags & OBJ_MISSING)) return;
    DrawContext context = object_draw_context(object);
    bool envelope = object->sides & 0x4000;
    if (object->method == 0 || (object->method == 1 && envelope)) {
        draw_point_locus(context, object);
    } else if (object->method == 1) {
        draw_object_locus(context, object, TYPE_LINE);
    } else if (object->method == 2) {
        const GeomObject* traced = object->parent_count > 0 && object->parents != nullptr
                                       ? object->parents[object->parent_count - 1]
                                       : nullptr;
        draw_object_locus(context, object, type_code(traced));
    }
    raster.dash_on = 0;
}

void draw_fixed_mark(GeomObject* object) {
    if (!has_values(object, 1)) return;
    uint8_t colour = (object->colour & 0x0F) == 0 ? 0 : 15;
    draw_point_marker(object->values[0].x + 4, object->values[0].y - 4, colour, pin_mark);
}

// ---------------------------------------------------------- angle marks

void draw_angle_tick(const ValueRecord& a, const ValueRecord& b, const ValueRecord& c, const ValueRecord& centre,
                     uint8_t colour, int16_t arcs) {
    double dx = std::trunc(b.x - centre.x), dy = std::trunc(b.y - centre.y);
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    double length = std::trunc(std::hypot(dx, dy));
    if (length == 0) length = 1;
    const double scale = print_scale();
    double t = 4 * scale;
    double ac = std::fabs(a.x - c.x) + std::fabs(a.y - c.y), ba = std::fabs(b.x - a.x) + std::fabs(b.y - a.y);
    if (ac < 2 * t && ba < 2 * t) t = ba / 1.5;
    double inner = t / length, outer = (3 * scale * arcs + t) / length;
    static const int16_t solid = SOLID_DASH;
    draw_world_line(b.x - inner * dx, b.y - inner * dy, b.x + outer * dx, b.y + outer * dy, colour, 0, &solid,
                    LINE_KIND_SEGMENT);
}

void draw_right_angle_mark(const ValueRecord& a, const ValueRecord& b, const ValueRecord& c,
                           const ValueRecord& centre, int16_t form, uint8_t colour, DashInForce held) {
    static const int16_t solid = SOLID_DASH;
    double ux = a.x - centre.x, uy = a.y - centre.y, wx = c.x - centre.x, wy = c.y - centre.y;
    auto side = [&](double x1, double y1, double x2, double y2) {
        restore_dash_pattern(held);
        draw_world_line(x1, y1, x2, y2, colour, 0, &solid, LINE_KIND_SEGMENT);
    };
    if (form == 2) {
        double qx = centre.x + (ux + wx) / 4, qy = centre.y + (uy + wy) / 4;
        side(centre.x + ux + wx / 4, centre.y + uy + wy / 4, qx, qy);
        side(centre.x + wx + ux / 4, centre.y + wy + uy / 4, qx, qy);
        draw_point_marker(b.x, b.y, colour, point_marker_glyphs[MARKER_DOT]);
    } else {  // 1, and the forms a figure file may hold beyond 2
        side(a.x, a.y, a.x + wx, a.y + wy);
        side(c.x, c.y, c.x + ux, c.y + uy);
    }
    raster.dash_on = 0;
}
