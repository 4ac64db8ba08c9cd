// Dragging through the construction methods: what moves when an object is
// grabbed (the moving list), the centre of a rotation or dilation, and one
// step of a drag: free points translated, rotated or dilated about the
// centre, directions turned, radii and axes units changed, a point stepped
// along its object in the animations. The interact_* operations themselves
// are declared with the other method operations (method_operations.h).
//
// Invariant: no step ever moves a fixed object (OBJ_FIXED).
#pragma once

#include <cstdint>

#include "figure/figure.h"
#include "shell/toolbox/toolbox.h"

struct Cursor;

// ------------------------------------------------------------ moving list

// The objects a drag moves, in storage order once the dependents are
// collected; entry 0 is the grabbed object, whose interaction operation
// runs at every step. Each listed object carries OBJ_MARK. Owned here:
// mem_alloc'd on first use, grown by MOVING_LIST_STEP entries, freed by
// free_moving_list at the end of every drag.
struct MovingList {
    GeomObject** objects;
    int16_t count;
    int16_t capacity;
};

inline constexpr int16_t MOVING_LIST_STEP = 10;

extern MovingList moving_list;

// Marks the object moving (OBJ_MARK) and appends it; false, with the object
// left unmarked, when the list could not grow: the caller refuses the drag.
bool list_moving_object(GeomObject* object);
// Empties the moving list and clears every object's mark.
void end_drag_free_moving_list();

// --------------------------------------------------- direction snapping

// Drawing-window pixels per unit of length (centimetre); zooming scales it.
extern double length_scale;
// Internal units per display unit of a number's unit code: the length of
// its unit in pixels (squared for areas), an angle unit's radians, the
// square root of length_scale for dimension 5; 1 for the others.
double unit_scale_factor(const GeomObject* number);
// Directions snap to every second one of this many steps of the full turn
// (15 degrees for 48).
extern int16_t snap_steps;

// Snaps (dx, dy) to the nearest multiple of 2 x 360 / snap_steps degrees
// (the lower one on a boundary), its length becoming the larger of |dx| and
// |dy|; *length receives it. With to_units, the length becomes a whole
// number of units (at least one) and the vector follows.
void snap_direction(double* dx, double* dy, double* length, uint8_t to_units);

// ------------------------------------------------------------ drag state

// One drag at a time: the view's drag loop writes this record from the
// start of drag_loop to its end, and the interaction operations read it
// (and set the fields said to be theirs).
struct DragState {
    Event event;                     // the event that started the drag
    uint8_t event_taken;             // event holds a copy of it
    uint8_t key_pending;             // a key started the drag: the interaction has a key to apply
    double x, y;                     // M: the pointer at the last step (drawing-window pixels)
    double dx, dy;                   // the pointer's movement since the step before
    double offset_x, offset_y;       // the pointer's offset from the centre of rotation and dilation at the start
    uint8_t snap_to_steps;           // Shift snaps the pointer's direction from the centre to the angle steps (set by an interaction)
    uint8_t box_drag;                // the drag moves or resizes the object's text box, not the object
    uint8_t recompute_first_moving;  // moving entry 0 is recomputed at every step; 255 at the start, an interaction may clear it
    uint8_t redraw_first_moving;     // moving entry 0 is drawn at every step; as above
    uint8_t first_step;              // from the first frame of a drag until its first step has been computed
    int16_t table_refresh;           // how a step treats the figure's table (below)
};

// DragState.table_refresh: TABLE_UNTOUCHED normally, TABLE_DEPENDS when the
// table depends on the dragged object, TABLE_LISTS_TEXT when besides the
// dragged object is a text the table lists directly.
enum : int16_t { TABLE_UNTOUCHED = -1, TABLE_DEPENDS = 4, TABLE_LISTS_TEXT = 8 };

extern DragState drag_state;

// What the interaction operations keep for one drag. Reset at the start of
// every drag (reset_drag_transform); the centre is then chosen by the
// interaction start and choose_drag_centre.
struct DragTransform {
    double centre_x, centre_y;  // Z, drawing-window pixels
    uint8_t centre_found;       // a fixed or selected point: steps rotate and dilate about Z
    double side_x, side_y;      // the pointer's side of Z for a dilation through the centre
    double snap_cos, snap_sin;  // the rotation that puts the reference direction on a snap step
    uint8_t snap_applied;       // Shift put the snap rotation in force
};

extern DragTransform drag_transform;

// The animation's stepping, prepared by the animation tools when a spring
// is released; read by the steps in tool modes 4 and 9.
struct AnimationStep {
    int16_t step, steps;       // t of n
    double dx, dy;             // translation per step
    double cos, sin;           // rotation per step
    double dilation;           // dilation increment per step
    int16_t delay;             // ticks between steps, 0..MAX_ANIMATION_DELAY
};

inline constexpr int16_t START_ANIMATION_DELAY = 2;
inline constexpr int16_t MAX_ANIMATION_DELAY = 60;

extern AnimationStep animation_step;

// The cursor the last interaction start installed (null: none); the drag
// loop puts it back after each step.
extern const Cursor* drag_cursor;

// Start of every drag: no centre, no side, the snap rotation the identity
// and not applied, the animation delay back to its start value.
void reset_drag_transform();

// ------------------------------------------------------------- the steps

// After the dependents are collected: chooses the centre Z (a selected
// point outside pointer variant 1, a fixed defining point, or the
// centroid of the object's parents) and prepares the Shift snap. 0
// refuses the drag (two fixed defining points, a fixed object that would
// move, a centre that contradicts the selected one, a grabbed object built
// on a constructed parent); 255 accepts.
uint8_t choose_drag_centre(const Event* event);

// The steps of one cycle of an animation of `point` for n asked: on a
// triangle or polygon (regular and star ones too) max(2, n / m) * m + 1,
// m its vertex count, so that the steps fall evenly on every side; n
// otherwise.
int16_t animation_steps_on_carrier(const GeomObject* point, int16_t n);

// ----------------------------------------- keys of text-like objects
