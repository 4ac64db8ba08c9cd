// What the construction engine needs of the view before the view is built:
// the tool and hover state it reads, and the services listed at the top of
// view.h, each answering plainly.
#include "view/create_entries.h"

uint8_t tool_mode;
int16_t attribute_flags;
uint8_t candidates_ambiguous;
int16_t implicit_selector;
uint8_t implicit_pending;
int16_t implicit_pending_kind;
uint8_t fills_enabled = 255;
uint8_t hover_dirty;
uint8_t tool_reconfigure_requested;
const Cursor* cursor_on_candidate_pressed;




void set_text_focus(GeomObject*) {}

