// The one tool state of the program.
#include "figure/figure_internal.h"
#include "figure/tool_state.h"

// Defines the shared tool state as it stands before a tool is chosen: no pick pending, pointer
// variant 1, fills on.
ToolState tool_state = {
    .mode = ToolMode::none,
    .attribute_flags = 0,
    .pointer_variant = 1,
    .candidates_ambiguous = 0,
    .implicit_selector = 0,
    .implicit_pending = 0,
    .implicit_pending_kind = 0,
    .on_picked_point = 0,
    .fills_enabled = 255,
    .cursor_on_candidate_pressed = nullptr,
};
