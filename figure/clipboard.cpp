// The clipboard files: not written yet.
#include "figure.h"

void* clipboard_paste_buffer;

void copy_selection(uint8_t) {}
