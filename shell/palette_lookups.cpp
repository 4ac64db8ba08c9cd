// Look-ups over the tool groups for the arrow keys, and the closing of the
// attribute palette.
#include "shell/shell.h"
#include "view/view.h"

uint8_t palette_closed = 255;

namespace {

// n wrapped into 0..count - 1.
int16_t wrap(int32_t n, int16_t count) { return static_cast<int16_t>(((n % count) + count) % count); }

}  // namespace

int32_t tool_neighbour_command(int32_t command, int16_t dy, int16_t dx) {
    if (!tool_menu_list) return 0;
    const auto id = static_cast<int16_t>(command >> 16);
    int16_t groups = 0, from = -1;
    for (; tool_menu_list[groups]; groups++)
        if (tool_menu_list[groups]->id == id && from < 0) from = groups;
    if (from < 0) return 0;

    const int16_t to = wrap(int32_t{from} + dx, groups);
    Menu* group = tool_menu_list[to];
    const int16_t items = menu_item_count(group);
    if (items == 0) return 0;
    // The command's own item is its group's current tool even when another
    // item of the group shows the same icon.
    const auto own = static_cast<int16_t>(command & 0xFFFF);
    const int16_t current = to == from && own >= 1 && own <= items ? own : menu_find_item(group);
    const int16_t item = current < 1 ? 1 : static_cast<int16_t>(wrap(int32_t{current} - 1 + dy, items) + 1);
    return int32_t{group->id} << 16 | item;
}

Window* palette_window;
Rect palette_rect = {300, 100, 300, 100};

void palette_close() {
    if (palette_window) dispose_window(palette_window);
    palette_window = nullptr;
    menu_state.shown.fill(0);
    palette_closed = 255;
    if (drawing_window) set_port(&drawing_window->port);
}
