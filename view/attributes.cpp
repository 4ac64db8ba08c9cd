// Display attributes, until they are built: new objects keep zero display
// bytes and no change is applied.
#include "view.h"

void apply_default_attributes(GeomObject*) {}
void apply_attributes_to_objects(GeomObject**, int16_t, uint8_t) {}
void init_default_attributes() {}
