// Rubber-band previews, until they are built: nothing is drawn.
#include "view.h"

void track_cursor(Point) {}
void track_cursor_check(Point) {}
void preview_segment(Point) {}
void preview_vector(Point) {}
void preview_angle(Point) {}
void preview_line(Point) {}
void preview_ray(Point) {}
void preview_axes(Point) {}
void preview_circle(Point) {}
void preview_polygon(Point) {}
void preview_regular_polygon(Point) {}
void preview_arc(Point) {}
