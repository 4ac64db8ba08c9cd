// The calculator window.
#include "calc/calc.h"

Window* calculator_window;
