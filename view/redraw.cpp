// Redraw of the figure and the drags.
#include "view.h"

void redraw_figure(uint8_t) {}

void end_drag_free_moving_list() {}
