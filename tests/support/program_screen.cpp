#include "tests/support/program_screen.h"

#include <filesystem>
#include <string>

#include "platform/bgi.h"
#include "platform/dos.h"
#include "platform/vga.h"
#include "calc/calc.h"
#include "shell/menu_bar.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/toolbox_internal.h"
#include "view/view.h"

bool set_up_white_screen() {
    vga_reset();
    setfillstyle(SOLID_FILL, 15);
    bar(0, 0, 639, 479);
    if (!raster_init()) return false;
    init_screen_port();
    return true;
}

void close_every_window() {
    while (window_list) dispose_window(window_list);
    for (Window** name : {&drawing_window, &message_window, &palette_window, &calculator_window, &side_bar_window,
                          &tool_bar_window, &current_dialog})
        *name = nullptr;
    flush_events(UPDATE_EVENTS);
}

bool load_program_fonts() {
    std::string dir = std::filesystem::path(PLEXO2_EXECUTABLE).parent_path().string();
    if (dos_chdir(dos_path_from_host(dir).c_str()) != 0) return false;
    // The program reads its icons once and the tool table keeps pointers
    // into them: icons already in place (read by an earlier test, or a
    // test's own given to the tool table) stay, and only the fonts are read.
    if (tool_icons || setting_icons) return load_bitmap_fonts();
    return init_fonts_and_icons();
}

void set_up_view_port(Port* port, int left, int top, int width, int height) {
    auto s = [](int v) { return static_cast<int16_t>(v); };
    port->bounds = {s(-left), s(-top), s(640 - left), s(480 - top)};
    port->port_rect = {0, 0, s(width), s(height)};
    set_port(port);
    clipping_enabled = 255;
    raster.pen_width = 0;
    raster.dash_on = 0;
    raster.dash_phase = 0;
}
