// Macro definition, until it is built: no macro is ever defined.
#include "figure.h"

ToolKind* define_macro() { return nullptr; }
