// Documents and output: figure, macro and menu files, the other edition's
// files, the clipboard files, preferences, printing.
//
// Entries that answer plainly until the part that owns them is built:
//   open_file   reads nothing yet: says so on standard error, answers 0
#pragma once

#include <cstdint>

// Opens a figure, macro or menu file by its kind (0: decided by the file).
int16_t open_file(int16_t kind, const char* name);
