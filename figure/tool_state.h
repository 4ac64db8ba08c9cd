// The tool the user has chosen and the state of its picks: written by the
// tool commands and the view's hover and drivers, read by the model's pick
// road, the interactions and the drawing of the figure.
#pragma once

#include <cstdint>

struct Cursor;

// What a click in the drawing window does.
enum class ToolMode : uint8_t {
    none = 0,                 // before the first tool is chosen
    construction = 1,         // a tool kind of the tool bar
    pointer = 2,              // select and drag; see ToolState::pointer_variant
    trace = 3,
    animation = 4,
    fix_free = 5,
    attribute = 6,            // attribute changes and hide/show
    macro_definition = 7,
    axes_item = 8,            // the axes item: it never stays current
    multiple_animation = 9,
};

// ToolState::attribute_flags of the hide/show tool.
inline constexpr int16_t HIDE_SHOW = static_cast<int16_t>(0x8000);

struct ToolState {
    ToolMode mode;
    // Mode attribute: the attributes the tool changes; HIDE_SHOW alone for hide/show.
    int16_t attribute_flags;
    // Mode pointer: 1 pointer, 2 rotation, 3 dilation, 4 rotation and dilation.
    int16_t pointer_variant;
    // More than one candidate waits for a choice; after the pop-up: 0 when
    // one was chosen, 255 when it was dismissed.
    uint8_t candidates_ambiguous;
    // 0 nothing; 1 a click creates the intersection of the two curves in
    // crossing_candidates; 2 a point on the object in point_on_object_candidates.
    int16_t implicit_selector;
    // The implicit point needs further picks: an auxiliary construction of
    // the intersection kind (1) or the point-on-object kind (2) follows the click.
    uint8_t implicit_pending;
    int16_t implicit_pending_kind;
    // 255: a point already picked for the construction under way lies under
    // the pointer, and a click there is ignored.
    uint8_t on_picked_point;
    // Polygons and circles are filled only while set (cleared by the selection blink).
    uint8_t fills_enabled;
    // The cursor over a candidate while the button is down; null until a
    // tool has been configured.
    const Cursor* cursor_on_candidate_pressed;
};

extern ToolState tool_state;
