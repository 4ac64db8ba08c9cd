// Named entries of the drag loop until their parts are built: the
// animation with springs (reached only in tool modes 4 and 9), the multiple
// animation's restored rectangles.
#include "view/redraw.h"
#include "view/view.h"

void pull_spring(const Event*) {}

void free_spring_list(uint8_t) {}

void draw_all_springs() {}

uint8_t springs_shown() { return 0; }

void start_animation(const Event*, GeomObject*) {}

void step_animation() {}

int16_t step_springs() { return 0; }

int16_t start_multiple_animation(const Event*, GeomObject*) { return ANIMATION_NONE; }

void flush_animation_rects() {}
