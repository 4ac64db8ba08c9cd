// The machine the program runs on, emulated: VGA mode 12h and the graphics
// library on it, the mouse driver, the BIOS keyboard and clock, DOS files and
// drives, the extender's memory, and the host (an SDL2 window or a headless
// script) that presents them. Nothing above this folder sees SDL.
#pragma once

#include "bgi.h"
#include "bios.h"
#include "dos.h"
#include "extender.h"
#include "host.h"
#include "keys.h"
#include "mouse_driver.h"
#include "vga.h"
