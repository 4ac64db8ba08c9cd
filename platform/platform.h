// The machine the program runs on, emulated: VGA mode 12h and the graphics
// library on it, the mouse driver, the BIOS keyboard and clock, DOS files and
// drives, the extender's memory, and the host (an SDL2 window or a headless
// script) that presents them. Nothing above this folder sees SDL.
#pragma once

#include "platform/bgi.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/extender.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "platform/mouse_driver.h"
#include "platform/printer.h"
#include "platform/vga.h"
