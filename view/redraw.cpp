// Redraw of the figure, dragging and scrolling, until they are built:
// nothing is redrawn, dragged or scrolled.
#include "view.h"

void redraw_figure(uint8_t) {}

void end_drag_free_moving_list() {}

uint8_t drag_loop(const Event*, GeomObject*) { return 0; }

void drag_scroll_view(Point, uint8_t) {}
