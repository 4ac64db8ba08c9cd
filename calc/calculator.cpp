// The calculator window.
#include "calc.h"

Window* calculator_window;
