// The calculator's state that the shell reads and resets, and its refresh
// entries until the calculator window is built.
#include "calc.h"

uint8_t calculator_entry_focus;
std::array<TextBox*, 2> calculator_fields;
GeomObject* calculator_object;

void calculator_show() {}
void calculator_redraw() {}
