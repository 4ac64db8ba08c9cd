// The view's columns of the type and kind tables, row for row, the methods
// whose compute is the view's, and the model's hooks the view serves.
#include <iterator>

#include "conics/conic_draw.h"
#include "conics/conics.h"
#include "figure/figure.h"
#include "shell/toolbox/toolbox.h"
#include "view/attributes.h"
#include "view/locus_redefine.h"
#include "view/operations.h"
#include "view/previews.h"
#include "view/primitives.h"
#include "view/text_objects.h"
#include "view/view.h"

namespace {

// The two view functions of one object type. Rows carry no type code, so position alone ties a row
// to its entry in object_types.
struct TypeOperations {
    DrawOperation draw;
    HitTestOperation hit_test;
};

// By row of object_types. Rows 16-20 share the drawing and hit test of
// text-like objects.
constexpr TypeOperations type_operations[] = {
    {draw_point,           hit_point},
    {draw_segment,         hit_segment},
    {draw_vector,          hit_segment},
    {draw_polygon,         hit_polygon},
    {draw_polygon,         hit_polygon},
    {draw_regular_polygon, hit_polygon},
    {draw_line,            hit_line},
    {draw_ray,             hit_ray},
    {draw_circle,          hit_circle},
    {draw_arc,             hit_arc},
    {draw_conic,           hit_test_conic},
    {axes_draw,            hit_axes},
    {grid_draw,            grid_hit_test},
    {draw_locus,           hit_locus},
    {draw_angle,           hit_angle_mark},
    {draw_text_object,     hit_text_box},
    {draw_text_object,     hit_text_box},
    {draw_text_object,     hit_text_box},
    {draw_text_object,     hit_text_box},
    {draw_text_object,     hit_text_box},
};
// The array takes its size from its initialisers, so a missing or extra row stops the build and
// the copy loop in install_view_operations stays in bounds. Only the count is checked: two swapped
// rows still compile, and each type would then be drawn and hit-tested as the other.
static_assert(std::size(type_operations) == TYPE_COUNT, "one row per object type");

// A tool kind's driver and its preview. Both may be null, as in row 1, and install_view_operations
// copies the nulls as they stand, so a caller has to test before calling through tool_kinds.
struct KindOperations {
    DriverOperation driver;
    PreviewOperation preview;
};

// By row of tool_kinds. The preview track_cursor stores the pointer
// position in value record 0 of the construction block; track_cursor_check
// also moves the answer box.
constexpr KindOperations kind_operations[] = {
    /*  0 Pt      */ {tool_point,                   track_cursor},
    /*  1 PReg    */ {nullptr,                      nullptr},
    /*  2 Pt/     */ {tool_generic,                 track_cursor},
    /*  3 Int     */ {tool_intersection,            track_cursor},
    /*  4 Axes    */ {tool_axes,                    preview_axes},
    /*  5 Grid    */ {tool_generic,                 track_cursor},
    /*  6 Seg     */ {tool_generic,                 preview_segment},
    /*  7 Vec     */ {tool_generic,                 preview_vector},
    /*  8 Tr      */ {tool_generic,                 preview_polygon},
    /*  9 Pol     */ {tool_polygon,                 preview_polygon},
    /* 10 PolReg  */ {tool_regular_polygon,         preview_regular_polygon},
    /* 11 Line    */ {tool_line_ray_circle,         preview_line},
    /* 12 Ray     */ {tool_line_ray_circle,         preview_ray},
    /* 13 Cir     */ {tool_line_ray_circle,         preview_circle},
    /* 14 Arc     */ {tool_generic,                 preview_arc},
    /* 15 Con     */ {conic_tool_driver,            preview_conic_tool},
    /* 16 Angle   */ {tool_generic,                 preview_angle},
    /* 17 Mid     */ {tool_generic,                 track_cursor},
    /* 18 PBiss   */ {tool_generic,                 track_cursor},
    /* 19 Par     */ {drive_parallel_perpendicular, track_cursor},
    /* 20 Perp    */ {drive_parallel_perpendicular, track_cursor},
    /* 21 Biss    */ {tool_generic,                 track_cursor},
    /* 22 Compas  */ {tool_generic,                 track_cursor},
    /* 23 Transf  */ {drive_measure_transfer,       preview_transfer},
    /* 24 Locus   */ {tool_locus,                   track_cursor},
    /* 25 S2Vect  */ {tool_generic,                 track_cursor},
    /* 26 Tran    */ {tool_transformation,          track_cursor},
    /* 27 Refl    */ {tool_transformation,          track_cursor},
    /* 28 Sym     */ {tool_transformation,          track_cursor},
    /* 29 Rot     */ {tool_transformation,          track_cursor},
    /* 30 Dil     */ {tool_transformation,          track_cursor},
    /* 31 Inv     */ {tool_transformation,          track_cursor},
    /* 32 label   */ {tool_label,                   track_cursor},
    /* 33 Text    */ {tool_text,                    track_cursor},
    /* 34 Num     */ {tool_number,                  track_cursor},
    /* 35 Lgth    */ {tool_measure,                 track_cursor},
    /* 36 Area    */ {tool_measure,                 track_cursor},
    /* 37 Slo     */ {tool_measure,                 track_cursor},
    /* 38 AngVal  */ {tool_measure,                 track_cursor},
    /* 39 Eq/Co   */ {tool_equation_coords,         track_cursor},
    /* 40 Col?    */ {drive_property_check,         track_cursor_check},
    /* 41 Par?    */ {drive_property_check,         track_cursor_check},
    /* 42 Perp?   */ {drive_property_check,         track_cursor_check},
    /* 43 Equi?   */ {drive_property_check,         track_cursor_check},
    /* 44 IsOn?   */ {drive_property_check,         track_cursor_check},
    /* 45 Formula */ {tool_formula,                 track_cursor_check},
    /* 46 Table   */ {tool_table,                   track_cursor},
    /* 47 redef.  */ {tool_redefine,                track_cursor},
};
// Checks the number of rows but not their order; the numbered names beside the rows are the only
// guide when one is inserted, since every later row then moves down by one.
static_assert(std::size(kind_operations) == KIND_COUNT, "one row per tool kind");

// A point on a grid node (method 6 of the point on an object).
constexpr MethodOperations method_operations[] = {
    {KIND_PT_ON, 6, point_on_grid_compute, nullptr},
};

// Binds the window argument so that the function fits a hook called without arguments.
// drawing_window is read at each call, not when the hook is installed.
void post_drawing_update() { post_update_event(drawing_window); }

// ------------------------------------------------- what conics draw with

void draw_conic_circle(double cx, double cy, double r, uint8_t colour, uint8_t pen, const int16_t* dash) {
    // The centre goes in the first two fields and the radius in the third, each in a record of its
    // own: centre (3, 4) with radius 2 gives {3, 4, 0, 0} and {0, 0, 2, 0}.
    ValueRecord centre{cx, cy, 0, 0}, radius{0, 0, r, 0};
    // A whole circle has no end points, hence the two null records together with CIRCLE_WHOLE.
    draw_circle_or_arc(&centre, &radius, nullptr, nullptr, colour, 0, pen, dash, CIRCLE_WHOLE);
}
// Takes no pen from the caller: the arc gets the circle defaults in force at the time of the call,
// the same record conic_curve_pen reads.
void draw_conic_arc_through(const ValueRecord& a, const ValueRecord& b, const ValueRecord& c, int16_t mode) {
    draw_arc_through_points(a, b, c, mode, default_attributes[ATTRIBUTES_CIRCLE]);
}
// Copies the three fields into a new pen, so a later change to the record does not reach a pen
// already handed out.
ConicPen pen_of(const AttributeRecord& r) { return {r.colour, r.thickness, r.dash}; }
// Looks the defaults up on every call, so new default attributes show in the next curve without
// installing the hooks again.
ConicPen conic_curve_pen() { return pen_of(default_attributes[ATTRIBUTES_CIRCLE]); }
ConicPen conic_point_pen() { return pen_of(default_attributes[ATTRIBUTES_POINT]); }
ConicView conic_view_of_port() {
    // view_clip is shared state, so it is brought up to date before its edges are read; without
    // this the conics could be clipped to an earlier view.
    update_view_clip();
    // The edges are matched by position: left, top, right, bottom.
    return {view_clip.left, view_clip.top, view_clip.right, view_clip.bottom};
}

}  // namespace

// Fills the tables and hooks through which other code reaches the view, so it has to run before
// anything is drawn, hit-tested or driven through them.
void install_view_operations() {
    // Writes only these two members and leaves the rest of each object_types row as it was.
    for (int row = 0; row < TYPE_COUNT; ++row) {
        object_types[row].draw = type_operations[row].draw;
        object_types[row].hit_test = type_operations[row].hit_test;
    }
    for (int row = 0; row < KIND_COUNT; ++row) {
        tool_kinds[row].driver = kind_operations[row].driver;
        tool_kinds[row].preview = kind_operations[row].preview;
    }
    // The table holds just the methods computed by the view, so its length is passed along, unlike
    // the two tables above, which cover every row.
    install_method_operations(method_operations, static_cast<int>(std::size(method_operations)));
    conic_generic_driver = tool_generic;
    // Filled by position, so the order here must follow the member order of conic_draw_hooks.
    conic_draw_hooks = {draw_world_line, draw_conic_circle, draw_conic_arc_through,
                        conic_curve_pen, conic_point_pen, conic_view_of_port};
    model_hooks.draw_object = draw_object;
    model_hooks.redraw_object = redraw_object;
    model_hooks.redraw_figure = redraw_figure;
    model_hooks.post_drawing_update = post_drawing_update;
    model_hooks.set_text_focus = set_text_focus;
    install_text_hooks();
    model_hooks.reset_driver_state = reset_driver_state;
    model_hooks.choose_ambiguous_object = choose_ambiguous_object;
    model_hooks.init_default_attributes = init_default_attributes;
    model_hooks.apply_default_attributes = apply_default_attributes;
    model_hooks.apply_attributes_to_objects = apply_attributes_to_objects;
    // Returns 0 after the last pick of a macro that builds text-like objects and 255 only on the
    // following call, which places their boxes.
    model_hooks.macro_driver = drive_user_macro;
    // The preview that also moves the answer box is needed here, because drive_user_macro sets a
    // 30 by 12 placement box that follows the pointer until that last click.
    model_hooks.macro_preview = track_cursor_check;
    model_hooks.mark_dependents_until = mark_dependents_until;
    model_hooks.text_holding_number = text_holding_number;
    model_hooks.place_new_measure_box = place_new_measure_box;
}
