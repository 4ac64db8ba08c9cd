// Entries of the attribute palette that the menus call: the operations of
// the colour-cell and icon-choice buttons of the side bar, the tear-off
// outline and the attribute marks. They answer plainly until the palette is
// built: nothing is drawn, no cell is ever under the pointer, and no
// outline is ever shown.
#include "toolbox.h"

uint8_t outline_shown;

namespace {

// Draws nothing; a hit test finds no cell, a layout an empty rectangle at
// the button.
int16_t answer_no_cell(Menu* menu, int16_t op, int16_t, int16_t* result, Point*) {
    if (op == MenuHit && result) *result = -1;
    if (op == MenuLayout) menu->rect = {menu->origin_x, menu->origin_y, menu->origin_x, menu->origin_y};
    return op == MenuHit ? -1 : 0;
}

}  // namespace

int16_t colour_cell_menu_proc(Menu* menu, int16_t op, int16_t item, int16_t* result, Point* point) {
    return answer_no_cell(menu, op, item, result, point);
}

int16_t icon_choice_menu_proc(Menu* menu, int16_t op, int16_t item, int16_t* result, Point* point) {
    return answer_no_cell(menu, op, item, result, point);
}

void palette_outline_show(uint8_t, Point, Menu*) {}
void palette_outline_hide() {}
void palette_rebuild(uint8_t) {}
void select_attribute_item(int16_t, int16_t) {}
