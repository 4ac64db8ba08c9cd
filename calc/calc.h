// Measurements, the calculator, the formula language, units and equations.
#pragma once

struct Window;

// The calculator window, or null while it is closed.
extern Window* calculator_window;
