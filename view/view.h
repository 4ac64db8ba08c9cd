// The figure view and the construction tools, as the application sees them:
// the drawing window and its redraw, the hover feedback between events, the
// tools configured and driven click by click, dragging, scrolling, the text
// focus and the attribute records the palette edits. The draw, hit, driver
// and preview operations that the model's tables call are in
// view/operations.h; the rest of the folder's headers are its own.
#pragma once

#include <cstdint>

#include "figure/tool_state.h"    // ToolMode
#include "shell/toolbox/ports.h"  // Point
#include "view/attributes.h"      // the attribute records

struct Event;
struct GeomObject;
struct Menu;
struct ToolKind;
struct Window;

// ------------------------------------------------------------------ state

// The window the figure is drawn in; null until the application makes it
// at start-up.
extern Window* drawing_window;

// The help balloon of the tool-bar button under the pointer.
struct HelpBalloon {
    Menu* menu;          // the button the pointer is on, or null
    const char* text;    // the text shown, null while none is shown
    int32_t rest_since;  // tick at which the pointer came onto the button
    Point where;         // screen position of the balloon's top left
};

// What the idle passes keep between events (view/hover.h).
struct HoverState {
    // The last pointer position handled, local to the drawing window and
    // clamped into it; none at start.
    Point last_point = {INT16_MIN, INT16_MIN};
    uint8_t matched_by_group;  // the last type test matched through a group code (100 or 101)
    const char* hint_text;     // the hint beside the pointer (code page 437, leading byte 1 not drawn), or null
    uint8_t hint_colour;       // the hint's logical colour
    HelpBalloon balloon;       // the help balloon over the tool bar
    uint8_t dirty;             // the modifier keys alone changed: the next idle pass searches afresh
};
extern HoverState hover_state;

// What the drivers keep between the clicks of a construction
// (view/drivers.h).
struct DriverState {
    // A construction complete but for one more click that places its text
    // (property checks, macros that build texts, a transfer's direction):
    // that click completes with pending_method whatever lies under the pointer.
    uint8_t placement_pending;
    int16_t pending_method;         // the method the placement click completes
    int16_t placement_box_width;    // the box the placement preview centres on the pointer (pixels)
    int16_t placement_box_height;
    Rect new_box;                   // where the next text-like object is placed (drawing-window pixels)
    Point click;                    // the press the driver is called for (drawing-window pixels)
    // The first axis of an axes construction has been fixed by a click on
    // empty space; the next such click gives the second.
    uint8_t axes_first_direction_set;
    // The most sides the regular polygon's preview offers: 12 until fewer
    // than 12 were shown or the pointer touched the marked vertex, then
    // MAX_REGULAR_SIDES.
    int16_t max_regular_sides = 12;
    uint8_t reconfigure_requested;  // the tool must be configured again before it goes on
};
extern DriverState driver_state;

// ---------------------------------------------------------- edit codes

// Edit commands reach a focused text object as a key event (type 4) whose
// message is one of these codes; a typed key always carries its scan code
// in the high byte, and none of these letters with a zero or small high
// byte comes from the keyboard.
inline constexpr int32_t EDIT_CUT = 'x';
inline constexpr int32_t EDIT_COPY = 'c';
inline constexpr int32_t EDIT_PASTE = 'v';
inline constexpr int32_t edit_colour_code(int32_t colour) { return colour << 8 | 'p'; }
inline constexpr int32_t edit_unit_code(int32_t unit) { return unit << 8 | 'u'; }

// ------------------------------------------------------------- drawing

// Start-up: the buffers of the polygon fill; false when memory fails.
bool alloc_draw_buffers();
// Rebuilds the off-screen copy: with all set only clears it; otherwise
// clears it and draws every object that does not move. Leaves temporary
// drawing off and the target on the screen (view/redraw.h).
void redraw_figure(uint8_t all);
// Drawing through the type's draw operation, with the dimmed forms of hidden
// and intermediate objects. redraw_object draws for good: into the
// off-screen copy (raster target 2), then onto the screen with the pointer
// hidden; with colour 0 that erases the object from both.
void draw_object(GeomObject* object);
void redraw_object(GeomObject* object);
// Idle work while objects are selected: one step of the selection blink,
// which frames the rectangle of the rubber band that selected them. True
// when something was drawn.
uint8_t blink_selection();
// The rectangle of the last rubber-band selection (drawing-window
// coordinates) and 255 while it is kept, for the blink and the clipboard
// picture; the blink forgets it once nothing is selected.
extern Rect marquee_rect;
extern uint8_t marquee_valid;
// The four sides of an axis-parallel rectangle as segments, in world
// coordinates; a pattern in force on entry applies to all four.
void draw_world_rect(double x1, double y1, double x2, double y2, uint8_t colour, uint8_t pen,
                     const int16_t* dash);

// --------------------------------------------------------------- tools

// The pick lists, filter and cursors of the tool kind (null: the mode tool).
void configure_tool(ToolKind* kind);
// The hover feedback at the pointer, local to the current port: the
// candidates, the cursor, the preview and the hint.
void track_mouse_idle(Point where);
void hide_cursor_hint();
// Asks which of the candidates was meant; see tool_state.candidates_ambiguous.
void choose_ambiguous_object();
// Forget what the hover, the drivers and the redefinition tool keep: for a
// change of tool, a construction taken back or a new figure.
void reset_hover_state();
void reset_driver_state();
void reset_redefine_state();
// Applies the attribute change of mask (0x8000 hide/show, with mode 0 a
// toggle of the shown bit) to a null-ended array of objects.
void apply_attributes_to_objects(GeomObject** objects, int16_t mask, ToolMode mode);

// ------------------------------------------------------- drag, scroll

// Drags the object from a button-down, or applies a key to it; with no
// object (mode 9) runs the multiple animation. The answer of the start:
// 0 when nothing took place.
uint8_t drag_loop(const Event* event, GeomObject* object);
// A change of tool: the springs of the multiple animation leave the screen
// and their list is freed.
void flush_animation_rects();
// Scrolls the view while the button stays down (screen position; jump
// moves at once).
void drag_scroll_view(Point where, uint8_t jump);

// ----------------------------------------------------------- text focus

// Moves the keyboard focus (Figure.focus) to a text-like object, or none.
void set_text_focus(GeomObject* object);
// True when the object is a number, the figure's focus is a text and the
// number is one of the focus's parents.
uint8_t number_in_focused_text(const GeomObject* object);
// The only selected object that number_in_focused_text accepts; null when
// none; several_numbers when more than one.
GeomObject* single_number_in_focus();
inline GeomObject* const several_numbers = reinterpret_cast<GeomObject*>(~uintptr_t{0});
