// Saving, until it is built: says on standard error that it did nothing.
#include <cstdio>

#include "docs/docs.h"

int16_t save_command(const char* pattern, ToolKind*, uint8_t) {
    std::fprintf(stderr, "plexo2: %s files cannot be saved yet\n", pattern ? pattern : "*.fig");
    return 2;
}
