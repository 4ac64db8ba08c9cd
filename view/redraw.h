// Redrawing the figure, dragging objects with their dependents, and
// scrolling the drawing window.
//
// The drawing window shows two layers: the off-screen copy (raster target
// 2), which holds the picture of every object that does not move, and
// temporary drawing with save-under, which puts the moving objects on the
// screen one frame at a time and takes back, at each flush, what the
// previous frame drew and this one did not. Invariant: between drags the
// off-screen copy shows the figure as it is; code that changes the figure
// outside a drag calls redraw_figure(0).
#pragma once

#include <cstdint>

#include "shell/toolbox/ports.h"

struct Event;
struct GeomObject;
struct Window;

// -------------------------------------------------------- background

// Clearing the off-screen copy: the ticks a full fill took (0 until
// measured), erasing object by object proved slower, and a one-shot request
// for a full fill.
extern int32_t clear_duration;
extern uint8_t prefer_full_clear;
extern uint8_t force_full_clear;

// The scroll range: the window origin stays within -SCROLL_LIMIT ..
// SCROLL_LIMIT - the window's width (height).
inline constexpr int16_t SCROLL_LIMIT = 1500;

// ---------------------------------------------------------- operations

// Clears the drawing in the current raster target: a full fill, or the
// objects erased one by one when that measured faster.
void clear_drawing_area();
// Clears, then draws every object that carries no mark and is not the first
// entry of the moving list; nothing when the figure is empty.
void draw_static_objects();
// A value changed outside a drag (the calculator): the object and its
// dependents are recomputed and the figure drawn again.
void recompute_and_redraw_all(GeomObject* object);

// Marks and lists on the moving list, in storage order, every object that
// depends on a marked one. Unless started, first asks the object's
// interaction operation (phase 0) what moves. False when the drag is
// refused: nothing is then left marked or listed.
uint8_t collect_dependents(const Event* event, GeomObject* object, uint8_t started);
// M, delta and the start of the animation from the drag's events.
void drag_start_state(const Event* event, GeomObject* object);
void drag_step_state(const Event* event);
// One step: the moving list recomputed in storage order and drawn as one
// temporary frame.
void update_moving_objects();
// The traced objects drawn into the off-screen copy, without their labels.
void record_traces();
// redraw_figure, drag_loop, drag_scroll_view: see view.h.

// The animation with springs: view/animation.h.

// ------------------------------------------------------- text boxes

// The text-box interaction of the drag loop (same protocol as the methods'
// interaction operations): a label's box or a text-like object's box moved,
// resized or selected in, or a key for it; a moved label is anchored again
// where it was dropped.
int16_t text_object_interaction_dispatch(int16_t phase, GeomObject** object, const Event* event);
