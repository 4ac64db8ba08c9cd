// The draw and hit-test operations of the object types, until the drawing
// of each type is built: nothing is drawn and nothing is hit.
#include "view.h"

void draw_point(GeomObject*) {}
void draw_segment(GeomObject*) {}
void draw_vector(GeomObject*) {}
void draw_polygon(GeomObject*) {}
void draw_regular_polygon(GeomObject*) {}
void draw_line(GeomObject*) {}
void draw_ray(GeomObject*) {}
void draw_circle(GeomObject*) {}
void draw_arc(GeomObject*) {}
void draw_locus(GeomObject*) {}
void draw_angle(GeomObject*) {}
void draw_text_object(GeomObject*) {}
void axes_draw(GeomObject*) {}
void grid_draw(GeomObject*) {}

uint8_t hit_point(GeomObject*, Point) { return 0; }
uint8_t hit_segment(GeomObject*, Point) { return 0; }
uint8_t hit_polygon(GeomObject*, Point) { return 0; }
uint8_t hit_line(GeomObject*, Point) { return 0; }
uint8_t hit_ray(GeomObject*, Point) { return 0; }
uint8_t hit_circle(GeomObject*, Point) { return 0; }
uint8_t hit_arc(GeomObject*, Point) { return 0; }
uint8_t hit_axes(GeomObject*, Point) { return 0; }
uint8_t grid_hit_test(GeomObject*, Point) { return 0; }
uint8_t hit_locus(GeomObject*, Point) { return 0; }
uint8_t hit_angle_mark(GeomObject*, Point) { return 0; }
uint8_t hit_text_box(GeomObject*, Point) { return 0; }
