// The interaction operations of the construction methods: what a press on
// an object drags (phase 0, which fills the moving list) and what each step
// of the drag moves: the free points behind the object translated, rotated
// or dilated about the centre, a direction turned or a radius changed, an
// angle mark resized, axes turned or rescaled, a locus resampled.
//
// Invariant: every change of a point goes through move_point, which leaves
// a fixed object and a non-finite position alone.
#include "figure/figure_internal.h"
#include "figure/interactions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "figure/method_operations.h"
#include "shell/toolbox/toolbox.h"

double length_scale = 30.0;
int16_t snap_steps = 48;
int16_t hit_part;
int16_t hit_tick;
MovingList moving_list{};
DragTransform drag_transform{0, 0, 0, 0, 0, 1, 0, 0};
AnimationStep animation_step{0, 0, 0, 0, 1, 0, 0, START_ANIMATION_DELAY};
const Cursor* drag_cursor = nullptr;
DragState drag_state{{}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 0, TABLE_UNTOUCHED};

namespace {

constexpr double TURN = 2 * std::numbers::pi;
// Snapped components this close to 0, or to each other, are made exact.
constexpr double SNAP_TOLERANCE = 1e-10;
// A dilation whose previous pointer lay this close to the centre (squared
// pixels) may pass through it to the other side.
constexpr double THROUGH_CENTRE_SQUARED = 64.0;
// An angle mark flips to the other side of its first arm when the pointer
// comes behind the arm within this reach of the vertex (|dx| + |dy|).
constexpr double MARK_FLIP_REACH = 16.0;
// The corner of a square mark, its handle, lies this many radii from the vertex.
constexpr double SQUARE_CORNER_DISTANCE = std::numbers::sqrt2;
// Right-angle forms of the angle-mark style (high four bits): 0 an arc,
// 2 a square with its handle at the middle point; the others a square
// grabbed by its corner.
constexpr uint8_t ARC_FORM = 0, DOTTED_SQUARE_FORM = 2;
// The sample counts the '+' and '-' keys keep a locus within.
constexpr int32_t MOST_LOCUS_SAMPLES = 1000, FEWEST_LOCUS_SAMPLES = 5;
// How long a locus step waits for a mouse event, in ticks.
constexpr int32_t LOCUS_EVENT_WAIT = 10;
// A line locus in envelope form keeps one record per sample.
constexpr uint32_t LOCUS_ENVELOPE = 0x4000;

// What the interaction start chose to move.
enum class Grab : uint8_t {
    NONE,
    POINT,      // the point itself follows the pointer
    WHOLE,      // the points that define the object
    DIRECTION,  // a line's or ray's direction, or a circle's radius, about its base point
    MARK,       // an angle mark's size
    AXES,       // an axes unit or direction
    LOCUS,      // a locus's number of samples
};

struct GrabState {
    Grab grab;
    int16_t part;            // the part hit: polygon side, axes part 1-4
    uint8_t centre_set;      // the start chose the centre itself
    uint8_t behind;          // a line grabbed behind its base point
    uint8_t positive_half;   // axes: the grabbed half of the axis lies ahead of the origin
    uint8_t by_key;          // axes: a key started the drag
    uint8_t corner_handle;   // angle mark: grabbed by a square's corner
    uint8_t in_flip_zone;    // angle mark: the pointer is behind the first arm near the vertex
    double handle;           // axes: the grabbed tick's distance from the origin, in axis vectors
};

GrabState grab{};

// The objects a step moves: a span of object pointers.
struct PointSet {
    GeomObject* const* points;
    int16_t count;
};

// A rotation (cos, sin) followed by a scale, about the centre.
struct Similarity {
    double cos, sin, scale;
};

bool is_fixed(const GeomObject* o) { return o->flags & OBJ_FIXED; }
bool has_records(const GeomObject* o, int16_t n) { return o && o->values && o->value_count >= n; }
bool in_animation() { return tool_state.mode == ToolMode::animation || tool_state.mode == ToolMode::multiple_animation; }
bool is_null_event(const Event* e) { return e == nullptr || e->type == NULL_EVENT; }
bool is_button_down(const Event* e) { return e != nullptr && e->type == MOUSE_DOWN; }
bool shift_held(const Event* e) { return e != nullptr && (e->modifiers & (RIGHT_SHIFT_KEY | LEFT_SHIFT_KEY)); }
char key_character(int32_t key) { return static_cast<char>(key & 0xFF); }
bool is_plus_or_minus(int32_t key) { return key_character(key) == '+' || key_character(key) == '-'; }
bool is_plus_minus_key(const Event* e) { return e != nullptr && e->type == KEY_DOWN && is_plus_or_minus(e->message); }
bool pointer_still() { return drag_state.dx == 0 && drag_state.dy == 0; }

// A finite position, not a direction.
bool has_position(const GeomObject* o) {
    return has_records(o, 1) && !o->values[0].undefined && std::isfinite(o->values[0].x) &&
           std::isfinite(o->values[0].y);
}

void set_xy(ValueRecord& record, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    record.x = x;
    record.y = y;
}

// The only way a step changes a point's position.
void move_point(GeomObject* point, double x, double y) {
    if (is_fixed(point) || !has_records(point, 1) || !std::isfinite(x) || !std::isfinite(y)) return;
    point->values[0].x = x;
    point->values[0].y = y;
    point->values[0].undefined = 0;
}

// A free point a step may move: no parents, not fixed, at a position.
bool is_free_point(const GeomObject* o) {
    return type_code(o) == TYPE_POINT && o->parent_count == 0 && !is_fixed(o) && has_position(o);
}

PointSet parents_of(const GeomObject* o) {
    if (o == nullptr || o->parents == nullptr || o->parent_count <= 0) return {nullptr, 0};
    return {o->parents, o->parent_count};
}

PointSet first_two(PointSet set) { return {set.points, std::min<int16_t>(set.count, 2)}; }

bool contains(PointSet set, const GeomObject* o) {
    for (int16_t i = 0; i < set.count; i++)
        if (set.points[i] == o) return true;
    return false;
}

// The points that define the object: for a regular polygon its centre and
// first vertex (the parents of its second parent), for a vertex of one
// those of the polygon's hidden vertex object; otherwise its parents.
PointSet defining_points(const GeomObject* o) {
    if (is_kind(o, KIND_POLREG)) return o->parent_count >= 2 ? first_two(parents_of(o->parents[1])) : PointSet{};
    if (is_kind(o, KIND_PREG)) {
        if (o->method != 0) return first_two(parents_of(o));
        return o->parent_count >= 1 ? first_two(parents_of(o->parents[0])) : PointSet{};
    }
    return parents_of(o);
}

// What the steps of this drag move about the centre.
PointSet points_of_grab(GeomObject* const& object) {
    switch (grab.grab) {
        case Grab::POINT: return {&object, 1};
        case Grab::WHOLE: return defining_points(object);
        default: return {nullptr, 0};
    }
}

// The part of the object under the press (0 when it is not hit there).
int16_t part_under_click(GeomObject* object, const Event* event) {
    if (event == nullptr || object->type == nullptr || object->type->hit_test == nullptr || current_port == nullptr)
        return 0;
    hit_part = 0;
    if (!object->type->hit_test(object, global_to_local(event->where))) return 0;
    return hit_part;
}

Point local_click(const Event* event) { return global_to_local(event->where); }

}  // namespace

// Takes the key out of the event queue when it is the key waiting first.
void take_key_event(const Event* key) {
    Event head;
    if (event_available(KEY_EVENTS, &head) && head.type == KEY_DOWN && head.message == key->message &&
        head.when == key->when)
        get_next_event(KEY_EVENTS, &head);
}

namespace {

}  // namespace

void install_drag_cursor() {
    drag_cursor = tool_state.cursor_on_candidate_pressed;
    if (drag_cursor != nullptr) set_mouse_cursor(drag_cursor);
}

namespace {

// Takes back what the start listed: nothing stays marked or listed.
int16_t refuse_grab() {
    for (int16_t i = 0; i < moving_list.count; i++) moving_list.objects[i]->flags &= static_cast<uint8_t>(~OBJ_MARK);
    moving_list.count = 0;
    grab.grab = Grab::NONE;
    return 0;
}

// Lists the grabbed object, then the points it moves; the reference
// becomes the lowest-numbered of them, so that recomputation starts early
// enough. 0 when the list cannot grow.
int16_t accept_grab(Grab kind, GeomObject** reference, PointSet points) {
    if (!list_moving_object(*reference)) return refuse_grab();
    for (int16_t i = 0; i < points.count; i++)
        if (points.points[i] != nullptr && !list_moving_object(points.points[i])) return refuse_grab();
    GeomObject* lowest = *reference;
    for (int16_t i = 1; i < moving_list.count; i++)
        if (moving_list.objects[i]->number < lowest->number) lowest = moving_list.objects[i];
    *reference = lowest;
    grab.grab = kind;
    return 255;
}

void set_centre(double x, double y) {
    drag_transform.centre_x = x;
    drag_transform.centre_y = y;
}

void set_centre(const GeomObject* point) { set_centre(point->values[0].x, point->values[0].y); }

// The centroid of the object's parents; an object without parents that
// have a position is its own centre.
void set_centre_to_centroid(const GeomObject* object) {
    double sx = 0, sy = 0;
    int16_t n = 0;
    const PointSet parents = parents_of(object);
    for (int16_t i = 0; i < parents.count; i++) {
        if (!has_position(parents.points[i])) continue;
        sx += parents.points[i]->values[0].x;
        sy += parents.points[i]->values[0].y;
        n++;
    }
    if (n > 0) set_centre(sx / n, sy / n);
    else if (has_position(object)) set_centre(object);
}

// Kinds that may be dragged whole although a parent is constructed.
bool may_rest_on_constructed_parents(const GeomObject* o) {
    if (is_kind(o, KIND_PT_ON) || is_kind(o, KIND_POLREG) || is_kind(o, KIND_PREG)) return true;
    if (is_kind(o, KIND_TRANSF) && o->method == 2) return true;
    return o->method == 0 &&
           (is_kind(o, KIND_CIR) || is_kind(o, KIND_AXES) || is_kind(o, KIND_LINE) || is_kind(o, KIND_RAY));
}

// Moving the free points would tear the object from a parent that moves
// only through its own parents.
bool rests_on_constructed_parent(const GeomObject* object) {
    if (may_rest_on_constructed_parents(object)) return false;
    const PointSet parents = parents_of(object);
    for (int16_t i = 0; i < parents.count; i++) {
        const GeomObject* p = parents.points[i];
        if (p != nullptr && p->parent_count > 0 && !is_fixed(p)) return true;
    }
    return false;
}

// --------------------------------------------------------- step helpers

// An event during a step: '+' and '-' set the animation's pace; any other
// ends the drag.
int16_t step_event(const Event* event) {
    if (is_plus_minus_key(event)) {
        const int16_t change = key_character(event->message) == '+' ? -1 : 1;
        animation_step.delay = std::clamp<int16_t>(static_cast<int16_t>(animation_step.delay + change), 0,
                                                   MAX_ANIMATION_DELAY);
        take_key_event(event);
        return 2;
    }
    if (in_animation()) flush_events(UPDATE_EVENTS);
    return 0;
}

// A key started the drag: it goes to the object once, and the next step
// ends the drag.
int16_t apply_pending_key(GeomObject* object) {
    if (!drag_state.key_pending) return 0;
    handle_object_key(object, drag_state.event.message);
    drag_state.key_pending = 0;
    return 1;
}

int16_t translate(GeomObject* object, PointSet points, uint8_t whole) {
    const bool animated = in_animation();
    if (!whole && !animated) {
        move_point(object, drag_state.x, drag_state.y);
        return 1;
    }
    if (animated && animation_step.step == animation_step.steps - 1) return 0;
    const double dx = animated ? animation_step.dx : drag_state.dx;
    const double dy = animated ? animation_step.dy : drag_state.dy;
    for (int16_t i = 0; i < points.count; i++) {
        GeomObject* p = points.points[i];
        if (is_free_point(p)) move_point(p, p->values[0].x + dx, p->values[0].y + dy);
    }
    return 1;
}

// The turn from the previous pointer p to the current one c about the
// centre; Shift adds the snap rotation once, and releasing it takes it back.
void rotation_of_step(double px, double py, double cx, double cy, const Event* event, Similarity* s) {
    const double norm = std::sqrt((px * px + py * py) * (cx * cx + cy * cy));
    const double cos_phi = (px * cx + py * cy) / norm, sin_phi = (px * cy - py * cx) / norm;
    double sigma_cos = 1, sigma_sin = 0;
    const bool shift = shift_held(event);
    if (shift != static_cast<bool>(drag_transform.snap_applied)) {
        sigma_cos = drag_transform.snap_cos;
        sigma_sin = shift ? drag_transform.snap_sin : -drag_transform.snap_sin;
        drag_transform.snap_applied = shift ? 255 : 0;
    }
    s->cos = cos_phi * sigma_cos - sin_phi * sigma_sin;
    s->sin = cos_phi * sigma_sin + sin_phi * sigma_cos;
}

// |c| / |p|; in the dilate variant a pointer that passes by the centre to
// its other side turns the factor negative, so the object passes through
// the centre too.
double dilation_of_step(double px, double py, double cx, double cy, int16_t variant) {
    const double pp = px * px + py * py;
    double e = std::sqrt((cx * cx + cy * cy) / pp);
    DragTransform& d = drag_transform;
    if (d.side_x == 0 && d.side_y == 0) d.side_x = px, d.side_y = py;
    if (variant != 3) return e;
    if (pp >= THROUGH_CENTRE_SQUARED) {
        d.side_x = px, d.side_y = py;  // the side keeps up with the pointer away from the centre
    } else if (d.side_x * cx + d.side_y * cy < 0) {
        e = -e;
        d.side_x = -d.side_x, d.side_y = -d.side_y;
    }
    return e;
}

// With Shift a circle's new radius is a whole number of units; the scale
// follows.
void snap_radius_scale(const GeomObject* circle, const Event* event, double* scale) {
    if (!shift_held(event) || !has_records(circle, 2) || !(length_scale > 0)) return;
    const double r = std::fabs(*scale) * std::fabs(circle->values[1].z);
    if (!(r > GEOM_EPSILON)) return;
    const double k = std::max(1.0, std::floor(r / length_scale + 0.5));
    *scale *= k * length_scale / r;
}

void rotate_and_scale(double* x, double* y, const Similarity& s) {
    const double rx = *x * s.cos - *y * s.sin, ry = *y * s.cos + *x * s.sin;
    *x = rx * s.scale;
    *y = ry * s.scale;
}

void apply_about_centre(GeomObject* object, PointSet points, const Similarity& s) {
    const double zx = drag_transform.centre_x, zy = drag_transform.centre_y;
    for (int16_t i = 0; i < points.count; i++) {
        GeomObject* p = points.points[i];
        if (!is_free_point(p)) continue;
        double x = p->values[0].x - zx, y = p->values[0].y - zy;
        rotate_and_scale(&x, &y, s);
        move_point(p, zx + x, zy + y);
    }
    const int16_t type = type_code(object);
    if ((type == TYPE_LINE || type == TYPE_RAY) && has_records(object, 2)) {
        double x = object->values[1].x, y = object->values[1].y;
        rotate_and_scale(&x, &y, s);
        set_xy(object->values[1], x, y);
    } else if (type == TYPE_CIRCLE && has_records(object, 2)) {
        ValueRecord& second = object->values[1];
        double x = second.x - zx, y = second.y - zy;
        rotate_and_scale(&x, &y, s);
        set_xy(second, zx + x, zy + y);
        const double radius = std::fabs(s.scale) * second.z;
        if (std::isfinite(radius)) second.z = radius;
    }
}

// Variants 2 rotate, 3 dilate and 4 both, about the centre.
int16_t transform_about_centre(GeomObject* object, PointSet points, int16_t variant, const Event* event) {
    Similarity s{1, 0, 1};
    if (in_animation()) {
        if (variant != 3) s.cos = animation_step.cos, s.sin = animation_step.sin;
        if (variant != 2) s.scale = 1 + animation_step.dilation;
    } else {
        const double cx = drag_state.x - drag_transform.centre_x, cy = drag_state.y - drag_transform.centre_y;
        const double px = cx - drag_state.dx, py = cy - drag_state.dy;
        if (px * px + py * py < GEOM_EPSILON || cx * cx + cy * cy < GEOM_EPSILON) return 2;
        if (variant != 3) rotation_of_step(px, py, cx, cy, event, &s);
        if (variant != 2) {
            s.scale = dilation_of_step(px, py, cx, cy, variant);
            if (type_code(object) == TYPE_CIRCLE) snap_radius_scale(object, event, &s.scale);
        }
    }
    apply_about_centre(object, points, s);
    return 1;
}

// ------------------------------------------------------------ the starts

// A point follows the pointer with the pointer variant, or turns about a
// selected point, or slides along its object.
int16_t start_point(GeomObject** reference, const Event* event) {
    reset_drag_transform();
    GeomObject* point = *reference;
    if (!is_button_down(event) || type_code(point) != TYPE_POINT || is_fixed(point)) return 0;
    const GeomObject* centre = selected_point_as_centre();
    const bool has_centre = centre != nullptr && centre != point;
    const PlaceOperation place = place_operation_of(point);
    if (tool_state.pointer_variant != 1 && !has_centre && place == nullptr) return 0;
    const int16_t answer = accept_grab(Grab::POINT, reference, {});
    if (answer) install_drag_cursor();
    return answer;
}

int16_t start_whole(GeomObject** reference, const Event* event) {
    reset_drag_transform();
    GeomObject* object = *reference;
    if (!is_button_down(event) || is_fixed(object)) return 0;
    const int16_t type = type_code(object);
    if (type == TYPE_TRIANGLE || type == TYPE_POLYGON) grab.part = part_under_click(object, event);
    const int16_t answer = accept_grab(Grab::WHOLE, reference, parents_of(object));
    if (answer) install_drag_cursor();
    return answer;
}

// The transferred point's direction follows it: from the first parent
// towards the point, the other way for a negative number.
void aim_transfer(GeomObject* point) {
    if (!has_records(point, 2) || point->parent_count < 2 || !has_position(point->parents[0]) ||
        !has_records(point->parents[1], 1))
        return;
    double dx = point->values[0].x - point->parents[0]->values[0].x;
    double dy = point->values[0].y - point->parents[0]->values[0].y;
    if (std::fabs(dx) < GEOM_EPSILON && std::fabs(dy) < GEOM_EPSILON) return;
    if (point->parents[1]->values[0].z < 0) dx = -dx, dy = -dy;
    set_xy(point->values[1], dx, dy);
}

// A line's or ray's direction, or a circle's radius, from the base point to
// the pointer.
int16_t aim_direction(GeomObject* object, const Event* event) {
    const ValueRecord& base = object->values[0];
    double vx = drag_state.x - base.x, vy = drag_state.y - base.y;
    if (grab.behind) vx = -vx, vy = -vy;
    double length = std::hypot(vx, vy);
    if (shift_held(event)) snap_direction(&vx, &vy, &length, 255);
    if (!(length > GEOM_EPSILON) || !std::isfinite(length)) return 2;
    if (type_code(object) == TYPE_CIRCLE) {
        object->values[1].z = length;
        set_xy(object->values[1], base.x + vx, base.y + vy);
    } else {
        set_xy(object->values[1], vx, vy);
    }
    return 1;
}

// ------------------------------------------------------------ angle marks

bool behind_first_arm(const GeomObject* mark, double x, double y) {
    const ValueRecord &arm = mark->values[0], &vertex = mark->values[3];
    const double dx = x - vertex.x, dy = y - vertex.y;
    return dx * (arm.x - vertex.x) + dy * (arm.y - vertex.y) < 0 && std::fabs(dx) + std::fabs(dy) < MARK_FLIP_REACH;
}

bool grabbed_by_corner(const GeomObject* mark) {
    const uint8_t form = mark->style >> 4;
    return mark->values[2].z != 0 && form != ARC_FORM && form != DOTTED_SQUARE_FORM;
}

int16_t resize_mark(GeomObject* mark, const Event* event) {
    if (!is_null_event(event)) return step_event(event);
    if (pointer_still()) return 2;
    ValueRecord* v = mark->values;
    double d = std::hypot(drag_state.x - v[3].x, drag_state.y - v[3].y);
    if (grab.corner_handle) d /= SQUARE_CORNER_DISTANCE;
    if (!(d > GEOM_EPSILON) || !(v[3].z > GEOM_EPSILON)) return 2;
    const double size = d / v[3].z * v[1].z;
    if (!std::isfinite(size) || size == 0) return 2;
    v[1].z = size;
    // The mark flips once as the pointer enters the zone, not at every step in it.
    const bool zone = behind_first_arm(mark, drag_state.x, drag_state.y);
    if (zone && !grab.in_flip_zone) v[1].z = -v[1].z;
    grab.in_flip_zone = zone;
    return 1;
}

// ------------------------------------------------------------------ axes

int16_t start_axes(GeomObject** reference, const Event* event) {
    reset_drag_transform();
    GeomObject* axes = *reference;
    if (event == nullptr || is_fixed(axes) || !has_records(axes, 3)) return 0;
    const ValueRecord* r = axes->values;
    if (event->type == KEY_DOWN) {
        if (!accepts_key(axes, event->message)) return 0;
        grab.by_key = 255;
    } else {
        if (!is_button_down(event) || in_animation()) return 0;
        grab.part = part_under_click(axes, event);
        if (grab.part < 1 || grab.part > 4) return 0;
        const ValueRecord& a = r[grab.part == 1 || grab.part == 3 ? 1 : 2];
        if (grab.part >= 3) {
            const double handle = axis_graduation_factor(a.z) * (hit_tick != 0 ? hit_tick : 1);
            grab.handle = std::isfinite(handle) && std::fabs(handle - 1) > GEOM_EPSILON && handle != 0 ? handle : 1;
        } else {
            const Point click = local_click(event);
            grab.positive_half = (click.x - r[0].x) * a.x + (click.y - r[0].y) * a.y > 0 ? 255 : 0;
        }
    }
    set_centre(r[0].x, r[0].y);
    grab.centre_set = 255;
    const int16_t answer = accept_grab(Grab::AXES, reference, {});
    if (answer && !grab.by_key) install_drag_cursor();
    return answer;
}

// The axis vector a times s so that the grabbed unit mark stays under the
// pointer v (with Shift: a whole number of units); part 3 rescales both axes.
int16_t rescale_axes(ValueRecord& a, ValueRecord& b, double vx, double vy, const Event* event) {
    vx /= grab.handle, vy /= grab.handle;
    const double aa = a.x * a.x + a.y * a.y, av = a.x * vx + a.y * vy;
    if (!(av > GEOM_EPSILON) || !(aa > GEOM_EPSILON)) return 2;
    if (grab.part == 3 && !(b.x * b.x + b.y * b.y > GEOM_EPSILON)) return 2;
    double s = av / aa;
    if (shift_held(event) && length_scale > 0) {
        const double length = std::sqrt(aa), q = av / (length * length_scale);
        const double k = std::max(1.0, std::trunc(q + (q > 0 ? 0.5 : -0.5)));
        s = k * length_scale / length;
    }
    set_xy(a, a.x * s, a.y * s);
    if (grab.part == 3) set_xy(b, b.x * s, b.y * s);
    return 1;
}

// The axis turns so that its grabbed half points at the pointer; part 1
// turns the other axis with it.
int16_t turn_axes(ValueRecord& a, ValueRecord& b, double vx, double vy) {
    const double norm = std::hypot(a.x, a.y) * std::hypot(vx, vy);
    if (!(norm > GEOM_EPSILON)) return 2;
    const double sign = grab.positive_half ? 1 : -1;
    const Similarity s{(a.x * vx + a.y * vy) / norm, (a.x * vy - a.y * vx) / norm, sign};
    double x = a.x, y = a.y;
    rotate_and_scale(&x, &y, s);
    set_xy(a, x, y);
    if (grab.part == 1) {
        x = b.x, y = b.y;
        rotate_and_scale(&x, &y, s);
        set_xy(b, x, y);
    }
    return 1;
}

int16_t step_axes(GeomObject* axes, const Event* event) {
    if (grab.by_key) return apply_pending_key(axes);
    if (!is_null_event(event) || !has_records(axes, 3)) return 0;
    if (pointer_still()) return 2;
    ValueRecord* r = axes->values;
    double vx = drag_state.x - r[0].x, vy = drag_state.y - r[0].y;
    if (shift_held(event) && tool_state.pointer_variant != 2) {
        double length = 0;
        snap_direction(&vx, &vy, &length, 255);
    }
    const bool first = grab.part == 1 || grab.part == 3;
    ValueRecord& a = r[first ? 1 : 2];
    ValueRecord& b = r[first ? 2 : 1];
    return grab.part >= 3 ? rescale_axes(a, b, vx, vy, event) : turn_axes(a, b, vx, vy);
}

// ------------------------------------------------------------------ loci

int16_t records_per_sample(const GeomObject* locus) {
    if (locus->method == 0 || (locus->method == 1 && (locus->sides & LOCUS_ENVELOPE))) return 1;
    return 2;
}

// '+' takes half as many samples again, '-' two thirds; '+' never lowers
// the count and '-' never raises it.
int16_t change_sample_count(GeomObject* locus, int32_t key) {
    const int32_t c = locus->value_count / records_per_sample(locus);
    int32_t n = c;
    if (key_character(key) == '+') n = std::max(c, std::min(c * 3 / 2, MOST_LOCUS_SAMPLES));
    else n = std::min(c, std::max(c * 2 / 3, FEWEST_LOCUS_SAMPLES));
    if (n == c) return 2;
    return set_locus_sample_count(locus, static_cast<int16_t>(n)) ? 1 : 2;
}

}  // namespace

bool wait_for_mouse_event(int32_t ticks) {
    const int32_t start = get_tick_count();
    Event waiting;
    do {
        if (event_available(BUTTON_EVENTS, &waiting)) return true;
        wait_until_tick(start + ticks);
    } while (get_tick_count() - start < ticks);
    return false;
}

namespace {

}  // namespace

// ---------------------------------------------------- direction snapping

void snap_direction(double* dx, double* dy, double* length, uint8_t to_units) {
    if (!std::isfinite(*dx) || !std::isfinite(*dy)) {
        *dx = *dy = *length = 0;
        return;
    }
    const double step = TURN / std::max<int16_t>(snap_steps, 2);
    double alpha = std::atan2(*dy, *dx);
    if (alpha < 0) alpha += TURN;
    for (int16_t i = 0; i <= snap_steps; i = static_cast<int16_t>(i + 2)) {
        const double a = i * step;
        if (std::fabs(alpha - a) > step) continue;
        const double m = std::max(std::fabs(*dx), std::fabs(*dy));
        *length = m;
        *dx = std::cos(a) * m;
        *dy = std::sin(a) * m;
        if (std::fabs(*dx) < SNAP_TOLERANCE) *dx = 0, *length = std::fabs(*dy);
        if (std::fabs(*dy) < SNAP_TOLERANCE) *dy = 0, *length = std::fabs(*dx);
        if (std::fabs(std::fabs(*dx) - std::fabs(*dy)) < SNAP_TOLERANCE) {
            const double side = std::fabs(*dx);
            *dx = std::copysign(side, *dx);
            *dy = std::copysign(side, *dy);
            *length = side * std::numbers::sqrt2;
        }
        break;
    }
    if (!to_units || !(*length > SNAP_TOLERANCE) || !(length_scale > SNAP_TOLERANCE)) return;
    const double units = std::max(1.0, std::round(*length / length_scale));
    const double m = std::max(1.0, std::trunc(units * length_scale));
    *dx *= m / *length;
    *dy *= m / *length;
    *length = m;
}

// ----------------------------------------------------------- moving list

bool ptr_list_append(GeomObject* object) {
    if (moving_list.count >= moving_list.capacity) {
        const int32_t capacity = moving_list.capacity + MOVING_LIST_STEP;
        if (capacity > INT16_MAX) return false;
        auto* grown = static_cast<GeomObject**>(mem_alloc(capacity * static_cast<int32_t>(sizeof(GeomObject*))));
        if (grown == nullptr) return false;
        if (moving_list.count > 0) std::memcpy(grown, moving_list.objects, moving_list.count * sizeof(GeomObject*));
        mem_free(&moving_list.objects);
        moving_list.objects = grown;
        moving_list.capacity = static_cast<int16_t>(capacity);
    }
    moving_list.objects[moving_list.count++] = object;
    return true;
}

bool list_moving_object(GeomObject* object) {
    for (int16_t i = 0; i < moving_list.count; i++)
        if (moving_list.objects[i] == object) return true;
    if (!ptr_list_append(object)) return false;
    object->flags |= OBJ_MARK;
    return true;
}

void free_moving_list() {
    mem_free(&moving_list.objects);
    moving_list.count = 0;
    moving_list.capacity = 0;
}

void end_drag_free_moving_list() {
    free_moving_list();
    clear_object_flag_all(OBJ_MARK);
}

void reset_drag_transform() {
    drag_transform = DragTransform{0, 0, 0, 0, 0, 1, 0, 0};
    animation_step.delay = START_ANIMATION_DELAY;
    grab = GrabState{};
    grab.handle = 1;
    drag_cursor = nullptr;
}

// ------------------------------------------------------------- the steps

int16_t drag_transform_step(GeomObject* object, const Event* event, uint8_t whole) {
    if (object == nullptr) return 0;
    if (type_code(object) == TYPE_AXES && grab.by_key) return apply_pending_key(object);
    if (!is_null_event(event)) return step_event(event);
    if (in_animation()) {
        if (PlaceOperation place = place_operation_of(object)) {
            place(object, animation_step.steps, animation_step.step);
            return 1;
        }
    } else if (pointer_still()) {
        return 2;
    }
    GeomObject* const self = object;
    const PointSet points = whole ? defining_points(object) : PointSet{&self, 1};
    const int16_t variant = drag_transform.centre_found ? 4 : tool_state.pointer_variant;
    if (variant == 1) return translate(object, points, whole);
    return transform_about_centre(object, points, variant, event);
}

int16_t animation_steps_on_carrier(const GeomObject* point, int16_t n) {
    if (!point || place_operation_of(point) != place_point_on_polygon || point->parent_count < 1) return n;
    const int16_t m = polygon_vertex_count(point->parents[0]);
    if (m < 1) return n;
    const int32_t steps = std::max<int32_t>(2, n / m) * m + 1;
    return steps <= INT16_MAX ? static_cast<int16_t>(steps) : n;
}

GeomObject* selected_point_as_centre() {
    const ObjectList* selection = current_figure != nullptr ? current_figure->selection : nullptr;
    const int16_t n = object_list_count(selection);
    for (int16_t i = 0; i < n; i++) {
        GeomObject* o = selection->objects[i];
        if (type_code(o) == TYPE_POINT) return has_position(o) && !(o->flags & OBJ_MISSING) ? o : nullptr;
    }
    return nullptr;
}

uint8_t choose_drag_centre(const Event* event) {
    if (moving_list.count == 0) return 0;
    GeomObject* const object = moving_list.objects[0];
    GeomObject* selected = tool_state.pointer_variant != 1 ? selected_point_as_centre() : nullptr;
    if (grab.grab == Grab::POINT && selected == object) selected = nullptr;
    if (selected != nullptr) set_centre(selected);
    if (is_button_down(event) && grab.grab == Grab::WHOLE && rests_on_constructed_parent(object)) return 0;

    // One fixed defining point is the centre; a second one, or a fixed
    // object that the drag would move, refuses the drag.
    const PointSet points = points_of_grab(object);
    const GeomObject* fixed = nullptr;
    for (int16_t i = 0; i < points.count; i++) {
        const GeomObject* p = points.points[i];
        if (p == nullptr || !is_fixed(p)) continue;
        if (fixed != nullptr || !has_position(p)) return 0;
        fixed = p;
    }
    for (int16_t i = 0; i < moving_list.count; i++)
        if (is_fixed(moving_list.objects[i]) && !contains(points, moving_list.objects[i])) return 0;

    if (fixed != nullptr) {
        if (selected != nullptr && std::fabs(selected->values[0].x - fixed->values[0].x) +
                                           std::fabs(selected->values[0].y - fixed->values[0].y) >
                                       GEOM_EPSILON)
            return 0;
        set_centre(fixed);
        drag_transform.centre_found = 255;
        drag_state.snap_to_steps = 255;  // the steps turn about it: Shift snaps the pointer's direction too
    } else if (selected == nullptr && !grab.centre_set) {
        set_centre_to_centroid(object);
    }
    prepare_rotation_snap(object);
    return 255;
}

namespace {

// The direction that Shift puts on an angle step when the object turns.
bool reference_direction(GeomObject* object, double* dx, double* dy) {
    const int16_t type = type_code(object);
    auto from_to = [dx, dy](const ValueRecord& a, const ValueRecord& b) {
        *dx = b.x - a.x;
        *dy = b.y - a.y;
        return true;
    };
    if (is_kind(object, KIND_POLREG) || is_kind(object, KIND_PREG)) {
        const PointSet p = defining_points(object);
        return p.count == 2 && has_position(p.points[0]) && has_position(p.points[1]) &&
               from_to(p.points[0]->values[0], p.points[1]->values[0]);
    }
    if (type == TYPE_POINT)
        return has_position(object) &&
               from_to(ValueRecord{drag_transform.centre_x, drag_transform.centre_y, 0, 0}, object->values[0]);
    if (type == TYPE_ANGLE || is_kind(object, KIND_BISS)) {
        return object->parent_count >= 2 && has_position(object->parents[0]) && has_position(object->parents[1]) &&
               from_to(object->parents[1]->values[0], object->parents[0]->values[0]);
    }
    if (!has_records(object, 2) || type == TYPE_CONIC) return false;
    if (type == TYPE_LINE || type == TYPE_RAY || type == TYPE_AXES) {
        *dx = object->values[1].x;
        *dy = object->values[1].y;
        return true;
    }
    int16_t side = 0;
    if (type == TYPE_TRIANGLE || type == TYPE_POLYGON)
        side = std::clamp<int16_t>(grab.part, 0, static_cast<int16_t>(object->value_count - 2));
    return from_to(object->values[side], object->values[side + 1]);
}

}  // namespace

void prepare_rotation_snap(GeomObject* object) {
    drag_transform.snap_cos = 1;
    drag_transform.snap_sin = 0;
    double dx = 0, dy = 0;
    if (object == nullptr || !reference_direction(object, &dx, &dy)) return;
    if (!std::isfinite(dx) || !std::isfinite(dy) || (std::fabs(dx) < GEOM_EPSILON && std::fabs(dy) < GEOM_EPSILON))
        return;
    double sx = dx, sy = dy, length = 0;
    snap_direction(&sx, &sy, &length, 0);
    const double norm = std::hypot(dx, dy) * std::hypot(sx, sy);
    if (!(norm > GEOM_EPSILON) || !std::isfinite(norm)) return;
    drag_transform.snap_cos = (dx * sx + dy * sy) / norm;
    drag_transform.snap_sin = (dx * sy - dy * sx) / norm;
}

int16_t angle_mark_resize(int16_t phase, GeomObject* mark, const Event* event) {
    if (phase != 0) return resize_mark(mark, event);
    reset_drag_transform();
    if (!is_button_down(event) || is_fixed(mark) || !has_records(mark, 4)) return 0;
    const Point click = local_click(event);
    grab.in_flip_zone = behind_first_arm(mark, click.x, click.y);
    grab.corner_handle = grabbed_by_corner(mark);
    GeomObject* reference = mark;
    const int16_t answer = accept_grab(Grab::MARK, &reference, {});
    if (answer) install_drag_cursor();
    return answer;
}

// ------------------------------------------------ interaction operations

int16_t interact_point(int16_t phase, GeomObject** object, const Event* event) {
    if (phase == 0) return start_point(object, event);
    return drag_transform_step(*object, event, 0);
}

int16_t interact_measure_transfer(int16_t phase, GeomObject** object, const Event* event) {
    if (phase == 0) return start_point(object, event);
    const int16_t answer = drag_transform_step(*object, event, 0);
    if (answer == 1) aim_transfer(*object);
    return answer;
}

int16_t interact_free_direction(int16_t phase, GeomObject** object, const Event* event) {
    GeomObject* o = *object;
    if (phase != 0) {
        if (grab.grab != Grab::DIRECTION || in_animation() || !is_null_event(event))
            return drag_transform_step(o, event, 255);
        return pointer_still() ? 2 : aim_direction(o, event);
    }
    if (tool_state.pointer_variant != 1) return start_whole(object, event);
    reset_drag_transform();
    if (!is_button_down(event) || is_fixed(o) || !has_records(o, 2) || !has_position(o)) return 0;
    const ValueRecord& base = o->values[0];
    if (type_code(o) == TYPE_LINE) {
        const Point click = local_click(event);
        grab.behind = (click.x - base.x) * o->values[1].x + (click.y - base.y) * o->values[1].y < 0 ? 255 : 0;
    }
    set_centre(base.x, base.y);
    grab.centre_set = 255;
    if (in_animation()) drag_transform.centre_found = 255;
    const int16_t answer = accept_grab(Grab::DIRECTION, object, {});
    if (answer) install_drag_cursor();
    return answer;
}

int16_t interact_whole_object(int16_t phase, GeomObject** object, const Event* event) {
    if (phase == 0) return start_whole(object, event);
    return drag_transform_step(*object, event, 255);
}

int16_t interact_angle_mark(int16_t phase, GeomObject** object, const Event* event) {
    if (phase != 0) {
        if (grab.grab == Grab::MARK) return angle_mark_resize(phase, *object, event);
        return drag_transform_step(*object, event, 255);
    }
    if (is_button_down(event) && part_under_click(*object, event) != 0) return angle_mark_resize(0, *object, event);
    return start_whole(object, event);
}

namespace {

// The hidden vertex object whose block holds a regular polygon's vertices:
// a step brings it up to date at once, so that the grabbed polygon or
// vertex, recomputed and drawn first on the moving list, shows where its
// centre and first vertex went.
GeomObject* vertex_holder(const GeomObject* o) {
    if (is_kind(o, KIND_POLREG)) return o->parent_count >= 2 ? o->parents[1] : nullptr;
    if (is_kind(o, KIND_PREG) && o->method == 0) return o->parent_count >= 1 ? o->parents[0] : nullptr;
    return nullptr;
}

}  // namespace

int16_t interact_regular_polygon(int16_t phase, GeomObject** object, const Event* event) {
    if (phase != 0) {
        const int16_t answer = drag_transform_step(*object, event, 255);
        if (answer == 1)
            if (GeomObject* holder = vertex_holder(*object)) update_object_flags(holder);
        return answer;
    }
    reset_drag_transform();
    GeomObject* o = *object;
    const PointSet points = defining_points(o);
    if (!is_button_down(event) || is_fixed(o) || points.count < 2) return 0;
    const int16_t answer = accept_grab(Grab::WHOLE, object, points);
    if (answer) install_drag_cursor();
    return answer;
}

int16_t interact_axes(int16_t phase, GeomObject** object, const Event* event) {
    if (phase == 0) return start_axes(object, event);
    return step_axes(*object, event);
}

int16_t interact_locus(int16_t phase, GeomObject** object, const Event* event) {
    GeomObject* locus = *object;
    if (phase == 0) {
        reset_drag_transform();
        if (!is_plus_minus_key(event) || (locus->flags & OBJ_MISSING) || !has_records(locus, 1)) return 0;
        return accept_grab(Grab::LOCUS, object, {});
    }
    if (drag_state.key_pending) {
        drag_state.key_pending = 0;
        if (is_plus_or_minus(drag_state.event.message)) return change_sample_count(locus, drag_state.event.message);
    }
    if (is_plus_minus_key(event)) {
        take_key_event(event);
        return change_sample_count(locus, event->message);
    }
    if (is_null_event(event)) return wait_for_mouse_event(LOCUS_EVENT_WAIT) ? 2 : 0;
    return 0;
}
