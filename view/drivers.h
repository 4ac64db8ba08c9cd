// The star table and vertices of the regular polygons, the matching of
// picked parents against the methods' signatures, and what the drivers share
// (driver_state, the drivers' own record, is in view.h).
//
// A driver (view/operations.h) turns one click into at most one new parent in
// Figure.picked and answers 255 once a method of the current kind is
// complete, with its index; the click handler then builds the object.
// The drivers' own positions (the pointer, a direction, a radius, the
// regular polygon's side count) live in the construction block
// (figure/store.h), which the previews fill between clicks.
#pragma once

#include <cstdint>

#include "figure/figure.h"
#include "shell/toolbox/ports.h"

// ------------------------------------------------------ regular polygons

inline constexpr int16_t MAX_REGULAR_SIDES = 30;
// The star polygons {n/j} with 3 <= n <= 30, 2 <= j < n / 2 and j prime to
// n, by ascending step angle 2 pi j / n; star_count is 0 until
// build_star_table has run.
inline constexpr int16_t STAR_CAPACITY = 128;
extern double star_angles[STAR_CAPACITY];
extern int16_t star_sides[STAR_CAPACITY];
extern int16_t star_count;

// Record 0 the centre (z the circumradius), record 1 the first vertex (z
// the step angle), records 2 .. n + 1 the further vertices, the last one
// the first vertex again. Filled by compute_regular_polygon.
extern ValueRecord regular_polygon_vertices[MAX_REGULAR_SIDES + 2];

struct RegularPolygonChoice {
    int16_t density;  // 1 convex, j for the star {n/j}
    int16_t sides;
};

// Fills the star table once; its entry count.
int16_t build_star_table();
// The polygon of centre (cx, cy) and first vertex (ax, ay) whose side
// count the pointer (px, py) shows by the angle it makes at the centre:
// convex on the positive side, a star of the first star_entries entries on
// the other once max_regular_sides is 30. Fills records 0 .. n + 1 of block.
RegularPolygonChoice compute_regular_polygon(double cx, double cy, double ax, double ay, double px, double py,
                                             int16_t star_entries, ValueRecord* block);

// ------------------------------------------------------------- matching

// Takes one signature slot for object in every open method of kind and
// rejects the methods without one (signature marks, figure/figure.h); the
// complete method, the first when first_only is set, else the last; -1
// when none is.
int16_t match_construction_args(ToolKind* kind, GeomObject* object, uint8_t first_only);

// --------------------------------------------- shared by the drivers

// What a click gives the driver that asks for its parent.
enum class ClickParent : uint8_t {
    none,       // nothing: an auxiliary construction began (its own driver
                // takes the click: driver_state.reconfigure_requested is set
                // when it may), or the choice among candidates was dismissed
    empty,      // no candidate: a click on empty space that made no point
    candidate,  // candidates[0]
};
// next_parent_from_click for a driver; *implicit is the point it made, or
// null.
ClickParent take_click_parent(GeomObject** implicit);
// A click on empty space makes a free point while the current kind allows
// it and no auxiliary construction runs.
void allow_implicit_points();
// Gives every object of Figure.picked the picked bit (an implicit point's
// construction clears them all).
void mark_picked_objects();
// Appends the click's object (selector 0) to Figure.picked with the picked
// bit; false when it is picked already or the list cannot grow.
bool pick_once(GeomObject* object);

// ---------------------------------------------------------- value objects

// Fills the two answer boxes of a property check (its value block) with
// the answers of its kind, each fitted to its text, and shows the first.
void set_property_answer_texts(GeomObject* check);
