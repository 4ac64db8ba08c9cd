// The interaction operations of the construction methods, until dragging
// and keyboard editing of objects are built: every one refuses, so no
// object is dragged or edited through its method.
#include "method_operations.h"

int16_t interact_point(int16_t, GeomObject**, const Event*) { return 0; }
int16_t interact_measure_transfer(int16_t, GeomObject**, const Event*) { return 0; }
int16_t interact_free_direction(int16_t, GeomObject**, const Event*) { return 0; }
int16_t interact_whole_object(int16_t, GeomObject**, const Event*) { return 0; }
int16_t interact_angle_mark(int16_t, GeomObject**, const Event*) { return 0; }
int16_t interact_regular_polygon(int16_t, GeomObject**, const Event*) { return 0; }
int16_t interact_axes(int16_t, GeomObject**, const Event*) { return 0; }
int16_t interact_text_object(int16_t, GeomObject**, const Event*) { return 0; }
int16_t interact_locus(int16_t, GeomObject**, const Event*) { return 0; }
