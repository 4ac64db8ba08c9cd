// Entries of the menu and tool-bar configuration editor that the menu
// tracking calls. Until the editor is built nothing is ever edited.
#include <cstdio>

#include "shell/toolbox/toolbox.h"

uint8_t menuedit_adjust_gap(Menu*, int16_t, uint8_t) { return 0; }

void menu_editor() { std::fprintf(stderr, "plexo2: the tool-bar editor is not built yet\n"); }
