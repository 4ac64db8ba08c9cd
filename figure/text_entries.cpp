// Named entries of the text-like objects until they are built: their boxes
// and the numbers embedded in texts.
#include "figure/figure.h"
#include "figure/figure_internal.h"

void text_object_make_box(GeomObject*) {}

uint8_t text_embed_number(GeomObject*, GeomObject*, uint8_t) { return 0; }

void text_rebuild_items(GeomObject*) {}
