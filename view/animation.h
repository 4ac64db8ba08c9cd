// The animation tools: "Animación" (tool mode 4) sets one object moving by a
// spring pulled away from it, "Animación múltiple" (mode 9) keeps a spring
// per object and starts them all with Enter. The opposite of the pull gives
// the sense and the speed; the drag loop does the motion, through the
// interaction operations of the objects' methods, with the animation state
// kept here.
//
// Invariant: the springs of the list that are shown are drawn in the
// off-screen copy (redraw_figure draws them again), so that temporary
// frames never take them away; a spring leaves the screen only through a
// rebuilt copy.
#pragma once

#include <cstdint>

#include "figure/interactions.h"
#include "shell/toolbox/ports.h"

struct Event;
struct GeomObject;

// ------------------------------------------------------------ the state

// Pulls of this length or less (|dx| + |dy|, pixels) are no spring.
inline constexpr double SPRING_THRESHOLD = 3.0;
// The steps of one cycle: STEP_BUDGET / (|dx| + |dy|) of the spring, never
// fewer than FEWEST_STEPS.
inline constexpr int32_t STEP_BUDGET = 10000;
inline constexpr int16_t FEWEST_STEPS = 50;

// What a spring sets moving, besides the figure model's stepping
// (animation_step: t, n, translation, rotation, dilation, ticks per step)
// and the drag's centre (drag_transform).
struct AnimationState {
    Point spring_start, spring_end;  // the pull, local coordinates
    int16_t dir;                     // +1 or -1: the sense of t
    int32_t last_tick;               // the tick of the last step
    uint8_t bounce;                  // the point turns at the ends of its segment or arc
};

extern AnimationState animation;
// Start of the pull minus its end; (0, 0) for a pull of SPRING_THRESHOLD or less.
extern Point spring_vector;

// Everything one spring of mode 9 keeps while the others step.
struct AnimationBlock {
    AnimationState state;
    AnimationStep step;
    DragTransform transform;
};

// One spring of mode 9. Owned by the list (mem_alloc'd), in the order of the
// pulls until a start sorts it by the objects' `number`.
struct SpringNode {
    GeomObject* object;  // what the spring moves: its interaction runs at every step
    AnimationBlock block;
    uint8_t shown;       // the spring is drawn in the off-screen copy
    SpringNode* next;
};

struct SpringList {
    SpringNode* head;
    SpringNode* tail;
};

extern SpringList springs;

// ------------------------------------------------------------ the springs

// The spring picture: 100 one-pixel dots in coils from (x1, y1) to (x2, y2)
// (local coordinates), in the current raster target; colour 15 draws.
void draw_spring(double x1, double y1, double x2, double y2, uint8_t colour);
// Tracks the pull from the event's button-down until a button event.
void pull_spring(const Event* event);
// The snap-back: the free end runs to the start and past it by half the
// length, accelerating, as temporary frames.
void release_spring(Point start, Point end);
// Frees every node; with erase, the springs shown leave the off-screen copy
// and the screen first.
void free_spring_list(uint8_t erase);
// The springs (all, or only `only`), already marked not shown, leave the
// screen: the copy is rebuilt without them (and without the marked
// objects), and a frame of them taken back at once puts it back on the
// screen where they were.
void take_springs_off_screen(const SpringNode* only);
// By the `number` of their objects, ascending.
void sort_spring_list();
// Every spring shown, in colour 15, in the current raster target.
void draw_all_springs();
uint8_t springs_shown();

// ------------------------------------------------------------ the steps

// n for a spring: STEP_BUDGET / (|dx| + |dy|) when that is at least
// FEWEST_STEPS, otherwise (and for a spring of SPRING_THRESHOLD or less)
// FEWEST_STEPS.
int16_t animation_step_count(Point spring);
// t one step on: with bounce it turns at 0 and n (both ends reached),
// otherwise it wraps; at either end the dilation changes sign.
void advance_animation_step();
// The animation branches of drag_start_state and drag_step_state.
void start_animation(const Event* event, GeomObject* object);
void step_animation();
// Mode 9: every spring steps, its object's interaction with its own state;
// 0 when the animation is over, 1 when something moved, 2 otherwise.
int16_t step_springs(const Event* event);
// Mode 9 at a button-down or a key: a spring pulled (the drag loop answers
// at once and the springs stay), or every spring released with its object's
// dependents collected (the drag loop runs the animation), or nothing.
enum : int16_t { ANIMATION_NONE = 0, SPRING_PULLED = 1, SPRINGS_RELEASED = 2 };
int16_t start_multiple_animation(const Event* event, GeomObject* object);
