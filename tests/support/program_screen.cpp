#include "program_screen.h"

#include <filesystem>
#include <string>

#include "bgi.h"
#include "dos.h"
#include "toolbox.h"
#include "vga.h"

bool set_up_white_screen() {
    vga_reset();
    setfillstyle(SOLID_FILL, 15);
    bar(0, 0, 639, 479);
    if (!raster_init()) return false;
    init_screen_port();
    return true;
}

bool load_program_fonts() {
    std::string dir = std::filesystem::path(PLEXO2_EXECUTABLE).parent_path().string();
    return dos_chdir(dos_path_from_host(dir).c_str()) == 0 && init_fonts_and_icons();
}
