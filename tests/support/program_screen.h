// The screen as the program starts with it, for tests that draw.
#pragma once

// A white screen on the emulated VGA with the raster engine's buffers and the
// screen port current; false when the buffers cannot be had.
bool set_up_white_screen();
// The program's own fonts and icons, read from its directory (which becomes
// the current DOS directory); false when they cannot be read.
bool load_program_fonts();
