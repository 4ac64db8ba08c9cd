// The figure model and construction engine.
//
// Entries that answer plainly until the part that owns them is built:
//   copy_selection   writes no clipboard files yet; the key is only taken
#pragma once

#include <cstdint>

// The figure text kept for Paste, or null.
extern void* clipboard_paste_buffer;

// Copy: the selection (screen 0) or a picture of the whole screen (255) to
// the clipboard files.
void copy_selection(uint8_t screen);
