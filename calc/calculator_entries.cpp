// The calculator window's entries until it is built: it never opens, and
// its refresh draws nothing.
#include <cstdio>

#include "calc/calc.h"

void init_calculator() {}
void calculator_open(GeomObject*) { std::fputs("plexo2: the calculator is not built yet\n", stderr); }
void calculator_draw() {}
void handle_calculator_event(const Event&) {}
void evaluate_calculator_expression() {}
void calculator_show() {}
void calculator_redraw() {}
