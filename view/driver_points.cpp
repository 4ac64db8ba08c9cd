// The drivers of the kinds whose parents are points and whose shape may
// come from the pointer: the free point; the line, ray and circle (a second
// point, or the direction or radius the preview left in record 1 of the
// construction block); the axes (an origin and two points, or two shown
// directions in records 1 and 2); and the polygon, closed on its first
// vertex or by a double click.
#include <cmath>

#include "figure/figure.h"
#include "shell/toolbox/toolbox.h"
#include "view/drivers.h"
#include "view/operations.h"
#include "view/view.h"

namespace {

// The most vertices of a polygon; its value count is one more.
constexpr int16_t MAX_POLYGON_VERTICES = 127;
constexpr int16_t MIN_POLYGON_VERTICES = 3;

// Below the tolerance in the sum of the absolute coordinates, or not a number.
bool is_zero_vector(double x, double y) { return !(std::fabs(x) + std::fabs(y) >= GEOM_EPSILON); }

int16_t picked_count() { return object_list_count(current_figure->picked); }

GeomObject* picked_at(int16_t i) { return current_figure->picked->objects[i]; }

// Fills word `word` of method `method` of the current kind.
void fill_word(int16_t method, int word) { current_kind->methods[method]->signature[word] |= SIG_MARK_B; }

// A click on empty space after the first point makes a free point only
// with Alt held.
void allow_implicit_points_after(int16_t picks) {
    allow_implicit_points();
    if (picked_count() == picks && !(input.last_modifiers & ALT_KEY)) implicit_point_allowed = 0;
}

uint8_t complete(int16_t* method, int16_t index) {
    clear_variant_type_marks(current_kind);
    *method = index;
    return 255;
}

// The click's point as the next parent of method 1, made of points only;
// the first is also method 0's point. 255 once method 1 is complete.
uint8_t pick_next_point(int16_t* method) {
    mark_picked_objects();
    if (!pick_once(candidates->objects[0])) return 0;
    fill_word(0, 0);
    const int16_t picks = picked_count();
    for (int i = 0; i < picks; ++i) fill_word(1, i);
    return current_kind->methods[1]->signature[picks] == 0 ? complete(method, 1) : 0;
}

// Closing takes three vertices; the value records are one more.
uint8_t close_polygon(int16_t* method, int16_t vertices) {
    if (vertices < MIN_POLYGON_VERTICES) return 0;
    variable_value_count = static_cast<int16_t>(vertices + 1);
    return complete(method, 0);
}

}  // namespace

uint8_t tool_point(int16_t* method, GeomObject** object) {
    *method = 0;
    *object = nullptr;
    allow_implicit_points();
    GeomObject* implicit = nullptr;
    const ClickParent parent = take_click_parent(&implicit);
    clear_object_flag_all(OBJ_MARK | OBJ_PICKED | OBJ_DELETE | OBJ_NEW);
    if (parent == ClickParent::candidate) *object = candidates->objects[0];
    return 0;
}

// Method 0 a point and the pointer's direction or radius, method 1 two points.
uint8_t tool_line_ray_circle(int16_t* method, GeomObject** object) {
    *method = 0;
    *object = nullptr;
    allow_implicit_points_after(1);
    const ClickParent parent = take_click_parent(object);
    if (parent == ClickParent::none) return 0;
    if (parent == ClickParent::candidate) return pick_next_point(method);
    if (picked_count() != 1) return 0;
    // Nothing is made from a zero direction or radius: the pointer on the point.
    const ValueRecord& shown = construction_block[1];
    const bool zero = current_kind == &tool_kinds[KIND_CIR] ? !(shown.z >= GEOM_EPSILON) : is_zero_vector(shown.x, shown.y);
    return zero ? 0 : complete(method, 0);
}

// Method 0 an origin and two directions, method 1 three points.
uint8_t tool_axes(int16_t* method, GeomObject** object) {
    *method = 0;
    *object = nullptr;
    // A first axis outlives no origin (taken back, or a construction left).
    if (picked_count() == 0) driver_state.axes_first_direction_set = 0;
    allow_implicit_points_after(1);
    const ClickParent parent = take_click_parent(object);
    if (parent == ClickParent::none) return 0;
    if (parent == ClickParent::candidate) return pick_next_point(method);
    if (picked_count() != 1) return 0;
    const ValueRecord* u = &construction_block[1];
    if (driver_state.axes_first_direction_set) {
        // Two axes along one line, either way, make no axes.
        const ValueRecord* v = &construction_block[2];
        if (is_zero_vector(v->x, v->y) || point_pair_measure_1(u, v) < GEOM_EPSILON) return 0;
        driver_state.axes_first_direction_set = 0;
        return complete(method, 0);
    }
    if (is_zero_vector(u->x, u->y)) return 0;
    // The origin now takes directions only.
    fill_word(1, 1);
    fill_word(1, 2);
    driver_state.axes_first_direction_set = 255;
    return 0;
}

uint8_t tool_polygon(int16_t* method, GeomObject** object) {
    *method = 0;
    *object = nullptr;
    const int16_t vertices = picked_count();
    if (input.is_double_click && vertices > 0) return close_polygon(method, vertices);
    allow_implicit_points();
    if (take_click_parent(object) != ClickParent::candidate) return 0;
    // The first vertex is left unmarked, so that a click on it can close.
    mark_picked_objects();
    if (vertices >= 2) picked_at(0)->flags &= static_cast<uint8_t>(~OBJ_PICKED);
    GeomObject* vertex = candidates->objects[0];
    if (vertices > 0 && vertex == picked_at(0)) return close_polygon(method, vertices);
    if (!pick_once(vertex)) return 0;
    variable_value_count = static_cast<int16_t>(vertices + 2);
    return vertices + 1 == MAX_POLYGON_VERTICES ? complete(method, 0) : 0;
}
