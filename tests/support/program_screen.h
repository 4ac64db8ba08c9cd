// The screen as the program starts with it, for tests that draw.
#pragma once

#include "shell/toolbox/ports.h"

// A white screen on the emulated VGA with the raster engine's buffers and the
// screen port current; false when the buffers cannot be had.
bool set_up_white_screen();
// The program's own fonts and icons, read from its directory (which becomes
// the current DOS directory); false when they cannot be read. The icons are
// read once per process, as the program does.
bool load_program_fonts();
// The windows an earlier test of the same process left: all disposed, their
// names cleared and their updates dropped, as before start-up.
void close_every_window();
// Every menu built, freed (their data, icons and texts, are not theirs): the
// bar's text menus, the tool groups, the side-bar buttons and the Trash.
void free_every_menu();
// What an earlier test of the same process changed, put back as the
// program's start-up leaves it (done before every test; see
// program_state.cpp).
void restore_start_up_state();

// A port of width x height whose local origin is the screen point (left,
// top), made current, with the pens thin and no dash.
void set_up_view_port(Port* port, int left, int top, int width, int height);
