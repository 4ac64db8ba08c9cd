// The construction review, until it is built.
#include <cstdio>

#include "shell.h"

void review_construction() { std::fprintf(stderr, "plexo2: the construction review is not built yet\n"); }
