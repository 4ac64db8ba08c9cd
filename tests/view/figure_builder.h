// Objects for the view's tests: made by create_object from hand-picked
// parents, then given their value records and display bytes directly, as
// the computes and the attribute records would leave them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "figure/figure.h"
#include "shell/shell.h"
#include "shell/toolbox/toolbox.h"
#include "view/view.h"

namespace figure_builder {

// The tables, the global lists and a new figure with its hidden origin and
// axes; the pointer tool current.
inline bool start_figure() {
    install_operations();
    init_tool_table();
    if (current_figure) {  // the last test's figure
        free_figure(current_figure->undo_partner);
        free_figure(current_figure);
    }
    if (!init_global_lists() || create_origin_and_axes() != 0) return false;
    current_kind = nullptr;
    tool_state.mode = ToolMode::pointer;
    tool_state.attribute_flags = 0;
    tool_state.fills_enabled = 255;
    point_on_object_list_built = 0;
    show_intermediate_objects = 0;
    return true;
}

// Tool mode 1 with no construction under way: no implicit point, no
// choice pending, the drivers' state reset.
inline void reset_construction_state() {
    tool_state.mode = ToolMode::construction;
    input.last_modifiers = 0;
    input.is_double_click = 0;
    tool_state.implicit_selector = 0;
    tool_state.implicit_pending = 0;
    tool_state.candidates_ambiguous = 0;
    driver_state.reconfigure_requested = 0;
    reset_driver_state();
}

// A shown object of kind `row`, black, thin and solid, with style 0. Kinds
// whose value count varies take as many records as are given; the others
// must be given their count.
inline GeomObject* make_object(int16_t row, int16_t method, std::initializer_list<GeomObject*> parents,
                               const ValueRecord* values, int16_t count) {
    current_kind = &tool_kinds[row];
    object_list_clear(current_figure->picked);
    for (GeomObject* p : parents) object_list_append(current_figure->picked, p, 0);
    variable_value_count = count;
    for (int i = 0; i < count && i < CONSTRUCTION_BLOCK_SIZE; i++) construction_block[i] = values[i];
    uint8_t created = 0;
    GeomObject* object = create_object(method, &created, 0, 1, 255);
    object_list_clear(current_figure->picked);
    clear_object_flag_all(OBJ_MARK | OBJ_PICKED | OBJ_DELETE | OBJ_NEW);
    current_kind = nullptr;
    EXPECT_NE(object, nullptr);
    if (object == nullptr) return nullptr;
    EXPECT_EQ(object->value_count, count);
    for (int i = 0; i < count && i < object->value_count; i++) object->values[i] = values[i];
    object->colour = 15;
    object->thickness = 0;
    object->dash = 0x0101;
    object->style = 0;
    object->flags = OBJ_SHOWN;
    return object;
}

inline GeomObject* make_object(int16_t row, int16_t method, std::initializer_list<GeomObject*> parents,
                               std::initializer_list<ValueRecord> values) {
    return make_object(row, method, parents, values.begin(), static_cast<int16_t>(values.size()));
}

inline ValueRecord at(double x, double y, double z = 0) { return ValueRecord{x, y, z, 0}; }
// A direction in place of a position: a point at infinity.
inline ValueRecord towards(double dx, double dy) { return ValueRecord{dx, dy, 0, 255}; }

inline GeomObject* point(double x, double y) { return make_object(KIND_PT, 0, {}, {at(x, y)}); }

inline GeomObject* segment(double x1, double y1, double x2, double y2) {
    return make_object(KIND_SEG, 0, {point(x1, y1), point(x2, y2)}, {at(x1, y1), at(x2, y2)});
}

// Line and ray: a point and a direction.
inline GeomObject* line(double x, double y, double dx, double dy) {
    return make_object(KIND_LINE, 0, {point(x, y)}, {at(x, y), at(dx, dy)});
}
inline GeomObject* ray(double x, double y, double dx, double dy) {
    return make_object(KIND_RAY, 0, {point(x, y)}, {at(x, y), at(dx, dy)});
}

inline GeomObject* circle(double cx, double cy, double r) {
    return make_object(KIND_CIR, 0, {point(cx, cy)}, {at(cx, cy), at(cx + r, cy, r)});
}

// Vertices in order; the closing record repeats the first. Three vertices
// make a triangle.
inline GeomObject* polygon(std::vector<ValueRecord> vertices) {
    vertices.push_back(vertices.front());
    GeomObject* a = point(vertices[0].x, vertices[0].y);
    GeomObject* b = point(vertices[1].x, vertices[1].y);
    GeomObject* c = point(vertices[2].x, vertices[2].y);
    auto count = static_cast<int16_t>(vertices.size());
    if (count == 4) return make_object(KIND_TR, 0, {a, b, c}, vertices.data(), count);
    return make_object(KIND_POL, 0, {a, b, c}, vertices.data(), count);
}

}  // namespace figure_builder
