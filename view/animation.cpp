// The stepping of the animation tools: a released spring prepares t of n,
// the rotation, dilation and translation of one step and the step a point
// on an object starts from; each step then waits its ticks and moves t on.
// Mode 9 keeps this state per spring and swaps it in while its object
// steps.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "figure/figure.h"
#include "figure/interactions.h"
#include "figure/method_operations.h"
#include "shell/toolbox/toolbox.h"
#include "view/animation.h"
#include "view/redraw.h"

namespace {

constexpr double TURN = 2 * std::numbers::pi;
constexpr double START_SEARCH_DISTANCE = 100000.0;
constexpr int32_t START_PAUSE = 10;  // ticks between the snap-backs and the motion
constexpr int32_t ENTER = 13, CTRL_C = 3;
constexpr uint8_t SPRING_COLOUR = 15;

// ------------------------------------------------------------ the start

// The carrier of a point whose place operation turns at the ends.
bool bounces_on(const GeomObject* object) {
    if (!object->parents || object->parent_count < 1) return false;
    const int16_t code = type_code(object->parents[0]);
    return code == TYPE_ARC || code == TYPE_SEGMENT;
}

double distance_moved(const ValueRecord& a, const ValueRecord& b) { return std::fabs(a.x - b.x) + std::fabs(a.y - b.y); }

// The step nearest the point's position, and the sense in which the next
// step lies along the spring. The point is left where it was.
void find_start_step(GeomObject* object, PlaceOperation place) {
    const ValueRecord kept = object->values[0];
    const uint32_t kept_sides = object->sides;
    const int16_t n = animation_step.steps;
    double best = START_SEARCH_DISTANCE;
    int16_t nearest = 0;
    for (int16_t i = 0; i < n; i++) {
        place(object, n, i);
        const double d = distance_moved(object->values[0], kept);
        if (d < best) best = d, nearest = i;
    }
    // A closed carrier has no step n: the step after the last is step 0.
    const int16_t next = animation.bounce || nearest + 1 < n ? static_cast<int16_t>(nearest + 1) : 0;
    place(object, n, next);
    const double along = (object->values[0].x - kept.x) * spring_vector.x + (object->values[0].y - kept.y) * spring_vector.y;
    if (along < 0) animation.dir = -1;
    object->values[0] = kept;
    object->sides = kept_sides;
    animation_step.step = nearest;
}

void prepare_motion(double offset_x, double offset_y) {
    AnimationStep& a = animation_step;
    const double sx = spring_vector.x, sy = spring_vector.y;
    const double angle = (sy * offset_x - sx * offset_y < 0 ? -TURN : TURN) / a.steps;
    a.cos = std::cos(angle);
    a.sin = std::sin(angle);
    a.dilation = (sx * offset_x + sy * offset_y < 0 ? -1.0 : 1.0) / a.steps;
    a.dx = a.dy = 0;
    if (tool_state.pointer_variant == 1) a.dx = sx / a.steps, a.dy = sy / a.steps;
}

// ------------------------------------------------------------ mode 9

SpringNode* node_of(const GeomObject* object) {
    for (SpringNode* node = springs.head; node; node = node->next)
        if (node->object == object) return node;
    return nullptr;
}

void unlink_node(SpringNode* gone) {
    SpringNode* before = nullptr;
    for (SpringNode* node = springs.head; node && node != gone; node = node->next) before = node;
    (before ? before->next : springs.head) = gone->next;
    if (springs.tail == gone) springs.tail = before;
    mem_free(&gone);
}

SpringNode* append_node() {
    auto* node = static_cast<SpringNode*>(mem_alloc(sizeof(SpringNode)));
    if (!node) return nullptr;
    (springs.tail ? springs.tail->next : springs.head) = node;
    springs.tail = node;
    return node;
}

// The global state of one spring in and out; the pace ('+' and '-') stays
// the same for all.
void load_node(const SpringNode* node) {
    const int16_t delay = animation_step.delay;
    animation = node->block.state;
    animation_step = node->block.step;
    drag_transform = node->block.transform;
    animation_step.delay = delay;
}

void save_node(SpringNode* node) { node->block = {animation, animation_step, drag_transform}; }

bool is_start_key(const Event& event) {
    const int32_t c = event.message & 0xFF;
    return event.type == KEY_DOWN && (c == ENTER || c == CTRL_C);
}

// The spring leaves the off-screen copy and stays on the screen as a
// temporary frame, which the pull's first frame takes back.
void lift_spring(SpringNode* node) {
    node->shown = 0;
    take_springs_off_screen(node);
    raster.temporary = 255;
    const Point a = node->block.state.spring_start, b = node->block.state.spring_end;
    draw_spring(a.x, a.y, b.x, b.y, SPRING_COLOUR);
}

// A pull on an object: its spring replaced, or removed by a short pull.
int16_t pull_object_spring(const Event& event, GeomObject* object) {
    if (!object || !collect_dependents(&event, object, 0)) return ANIMATION_NONE;
    GeomObject* grabbed = moving_list.count > 0 ? moving_list.objects[0] : object;
    end_drag_free_moving_list();
    SpringNode* node = node_of(grabbed);
    if (node && node->shown) lift_spring(node);
    pull_spring(&event);
    const Point a = animation.spring_start, b = animation.spring_end;
    if (std::abs(b.x - a.x) + std::abs(b.y - a.y) <= SPRING_THRESHOLD) {
        if (node) unlink_node(node);
        return SPRING_PULLED;
    }
    if (!node) node = append_node();
    if (!node) {
        take_springs_off_screen(nullptr);  // the spring just drawn goes: no node keeps it
        return SPRING_PULLED;
    }
    node->object = grabbed;
    save_node(node);
    node->shown = 255;
    return SPRING_PULLED;
}

// The objects of the springs, then their dependents, on the moving list in
// storage order.
bool list_animated_objects() {
    for (SpringNode* node = springs.head; node; node = node->next) node->object->flags |= OBJ_MARK;
    if (!collect_dependents(nullptr, nullptr, 255)) return false;
    moving_list.count = 0;
    for (GeomObject* o : figure_objects())
        if ((o->flags & OBJ_MARK) && !list_moving_object(o)) return false;
    return true;
}

// Each spring's state prepared as a press at its start would, and the
// spring let go on the screen.
void release_all_springs() {
    for (SpringNode* node = springs.head; node; node = node->next) node->shown = 0;
    take_springs_off_screen(nullptr);
    for (SpringNode* node = springs.head; node; node = node->next) {
        load_node(node);
        const Point a = animation.spring_start, b = animation.spring_end;
        spring_vector = Point{static_cast<int16_t>(a.x - b.x), static_cast<int16_t>(a.y - b.y)};
        Event press{MOUSE_DOWN, 0, 0, local_to_global(a), get_tick_count()};
        drag_start_state(&press, node->object);
        save_node(node);
        raster.temporary = 255;
        draw_spring(a.x, a.y, b.x, b.y, SPRING_COLOUR);
        release_spring(a, b);
    }
    const int32_t until = get_tick_count() + START_PAUSE;
    while (get_tick_count() < until) wait_until_tick(until);
    flush_events(KEY_EVENTS);
}

int16_t start_all_springs() {
    if (!springs.head) return ANIMATION_NONE;
    sort_spring_list();
    if (!list_animated_objects()) {
        end_drag_free_moving_list();
        return ANIMATION_NONE;
    }
    release_all_springs();
    return SPRINGS_RELEASED;
}

}  // namespace

// ------------------------------------------------------------ entries

int16_t animation_step_count(Point spring) {
    const int32_t length = std::abs(spring.x) + std::abs(spring.y);
    if (length <= SPRING_THRESHOLD) return FEWEST_STEPS;
    return static_cast<int16_t>(std::max<int32_t>(FEWEST_STEPS, STEP_BUDGET / length));
}

void advance_animation_step() {
    AnimationStep& a = animation_step;
    const int16_t last = animation.bounce ? a.steps : static_cast<int16_t>(a.steps - 1);
    const int16_t t = static_cast<int16_t>(a.step + animation.dir);
    if (t >= 0 && t <= last) {
        a.step = t;
        return;
    }
    a.dilation = -a.dilation;
    if (!animation.bounce) {
        a.step = animation.dir < 0 ? last : 0;
        return;
    }
    animation.dir = static_cast<int16_t>(-animation.dir);
    a.step = static_cast<int16_t>(std::clamp<int32_t>(a.step + animation.dir, 0, last));
}

void start_animation(const Event*, GeomObject* object) {
    animation.dir = 1;
    animation.last_tick = get_tick_count();
    animation_step.step = 0;
    animation_step.steps = animation_steps_on_carrier(object, animation_step_count(spring_vector));
    prepare_motion(drag_state.offset_x, drag_state.offset_y);
    const PlaceOperation place = object && object->values && object->value_count > 0 ? place_operation_of(object) : nullptr;
    animation.bounce = place && bounces_on(object) ? 255 : 0;
    if (place) find_start_step(object, place);
}

void step_animation() {
    const int32_t due = animation.last_tick + animation_step.delay;
    while (get_tick_count() < due) wait_until_tick(due);
    animation.last_tick = get_tick_count();
    advance_animation_step();
}

int16_t step_springs(const Event* event) {
    int16_t result = 2;
    const Event none{NULL_EVENT, 0, 0, {0, 0}, 0};
    for (SpringNode* node = springs.head; node; node = node->next) {
        load_node(node);
        step_animation();
        GeomObject* object = node->object;
        const ConstructionMethod* method = method_of(object);
        const int16_t answer = method && method->interact ? method->interact(255, &object, event) : 0;
        save_node(node);
        if (answer == 0) return 0;
        if (answer == 1) result = 1;
        event = &none;  // a key the first spring took is not seen again
    }
    return result;
}

int16_t start_multiple_animation(const Event* event, GeomObject* object) {
    if (!event) return ANIMATION_NONE;
    if (is_start_key(*event)) return start_all_springs();
    if (event->type != MOUSE_DOWN) return ANIMATION_NONE;
    return pull_object_spring(*event, object);
}
