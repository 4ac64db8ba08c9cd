// Entries of the attribute palette that the menus call: the tear-off
// outline and the attribute marks. They answer plainly until the palette is
// built: no outline is ever shown, there is no palette to rebuild, and the
// attribute choice stays as it is.
#include "toolbox.h"

uint8_t outline_shown;

void palette_outline_show(uint8_t, Point, Menu*) {}
void palette_outline_hide() {}
void palette_rebuild(uint8_t) {}
void palette_draw() {}
int32_t palette_click(Point) { return 0; }
void select_attribute_item(int16_t, int16_t) {}

// The attribute bits of each palette group, in side-bar order.
void palette_groups(int16_t selector) {
    static constexpr std::array<int16_t, 8> group_bits = {0x0004 | 0x0200, 0x01, 0x02, 0x08, 0x10, 0x20, 0x40, 0x80};
    for (std::size_t i = 0; i < group_bits.size(); ++i) shown[i] = (selector & group_bits[i]) ? 255 : 0;
    palette_rebuild(255);
    palette_closed = 0;
}
