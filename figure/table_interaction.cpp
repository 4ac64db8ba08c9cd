// The table's own editing, until tables are built: no column border or
// mark is dragged, and no row or column is marked for deletion.
#include "figure/figure_internal.h"

int16_t interact_table_object(int16_t, GeomObject**, const Event*) { return 0; }

int16_t table_delete_marked_row_or_column(GeomObject*) { return 0; }
