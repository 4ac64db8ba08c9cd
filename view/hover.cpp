// Hover feedback, until it is built: no candidates, no hint.
#include "view.h"

void track_mouse_idle(Point) {}
void hide_cursor_hint() {}
