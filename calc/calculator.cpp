// The calculator window.
#include "calc/calc.h"
#include "calc/calc_internal.h"
#include "figure/figure.h"
#include "shell/toolbox/toolbox.h"

Window* calculator_window;
uint8_t calculator_entry_focus;
std::array<TextBox*, 2> calculator_fields;
GeomObject* calculator_object;
