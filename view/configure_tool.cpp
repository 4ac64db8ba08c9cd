// Tool configuration and the ambiguity pop-up, until they are built:
// no pick lists, and a pop-up dismissed without a choice.
#include "view.h"

void configure_tool(ToolKind*) {}
void choose_ambiguous_object() { candidates_ambiguous = 255; }
