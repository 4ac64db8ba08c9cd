// Opening files.
#include <cstdio>

#include "docs/docs.h"

int16_t open_file(int16_t, const char* name) {
    std::fprintf(stderr, "plexo2: %s: files cannot be opened yet\n", name ? name : "(no name)");
    return 0;
}
