// The table's own editing, until it is built: no column border or mark is
// dragged.
#include "figure/figure_internal.h"

int16_t interact_table_object(int16_t, GeomObject**, const Event*) { return 0; }
