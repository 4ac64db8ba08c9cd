// The Edit menu's undo item.
#include "shell.h"

void set_undo_item_text(const char*) {}
