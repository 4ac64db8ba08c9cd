// The calculator's state that the shell reads and resets, and its refresh
// entries until the calculator window is built.
#include <cstdio>

#include "calc/calc.h"

uint8_t calculator_entry_focus;
std::array<TextBox*, 2> calculator_fields;
GeomObject* calculator_object;

void init_calculator() {}
void calculator_open(GeomObject*) { std::fputs("plexo2: the calculator is not built yet\n", stderr); }
void calculator_draw() {}
void handle_calculator_event(const Event&) {}
void evaluate_calculator_expression() {}
void calculator_show() {}
void calculator_redraw() {}
