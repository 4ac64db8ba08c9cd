// Saving, the page layout and printing, until they are built: each says on standard error that it did nothing.
#include <cstdio>

#include "docs/docs.h"

namespace {

void say_not_built(const char* what) { std::fprintf(stderr, "plexo2: %s is not built yet\n", what); }

}  // namespace

int16_t save_command(const char* pattern, ToolKind*, uint8_t) {
    std::fprintf(stderr, "plexo2: %s files cannot be saved yet\n", pattern ? pattern : "*.fig");
    return 2;
}

void run_page_setup_dialog(int16_t) { say_not_built("the page layout"); }
void print_command() { say_not_built("printing"); }
