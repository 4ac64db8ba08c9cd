// The interaction of text-like objects (moving, resizing and selecting in
// their boxes, typing into them), until it is built: no text-like object is
// dragged or edited through its method, and no object takes keys.
#include "figure/figure_internal.h"
#include "figure/interactions.h"
#include "figure/method_operations.h"

int16_t interact_text_object(int16_t, GeomObject**, const Event*) { return 0; }

uint8_t accepts_key(GeomObject*, int32_t) { return 0; }

void handle_object_key(GeomObject*, int32_t) {}
