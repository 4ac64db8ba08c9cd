// The clipboard files: not written yet.
#include "figure/figure.h"
#include "figure/figure_internal.h"

// Cutting does nothing without a figure or a selected object; otherwise reset_undo runs before
// delete_object.
void* clipboard_paste_buffer;

void copy_selection(uint8_t) {}

void cut_selection() {
    if (!current_figure || object_list_count(current_figure->selection) == 0) return;
    reset_undo(0);
    copy_selection(0);
    delete_object(nullptr);
}

void paste_clipboard() {}
