// The compute operation of tables, until tables are built: the table keeps
// its values and flags as they are.
#include "figure/figure_internal.h"
#include "figure/method_operations.h"

void compute_table_object(GeomObject*) {}
