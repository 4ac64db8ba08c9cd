// Macro definition and replay, until they are built: no macro is ever
// defined, and a replay builds nothing.
#include <cstdio>

#include "figure/figure.h"
#include "figure/figure_internal.h"

ToolKind* define_macro() { return nullptr; }

uint8_t apply_macro(int16_t, uint8_t) {
    std::fputs("plexo2: macros are not built yet\n", stderr);
    return 0;
}
