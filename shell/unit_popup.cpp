// The unit pop-up of number objects: the units a number may show, a group
// per dimension, with the number's own unit under the pointer.
#include <array>
#include <cstddef>

#include "calc/calc.h"
#include "figure/figure.h"
#include "shell/commands.h"
#include "shell/shell.h"

namespace {

constexpr int16_t UNIT_MENU_ID = 900;  // the pop-up is in no list: any id will do
constexpr uint8_t NO_UNIT = 255;
constexpr uint8_t GROUP_GAP = 3;  // a separator above the first unit of a dimension
// Dimension rows offered (unit code = row * 32 + column): none, length,
// area, angle.
constexpr std::array<int16_t, 4> unit_rows = {0, 1, 2, 4};
constexpr int16_t UNIT_COLUMNS = 4;
constexpr std::size_t MAX_ITEMS = unit_rows.size() * UNIT_COLUMNS;

bool has_type(const GeomObject* o, int16_t code) { return o && o->type && o->type->code == code; }

bool is_parent_of(const GeomObject* number, const GeomObject* text) {
    for (int16_t i = 0; text->parents && i < text->parent_count; ++i)
        if (text->parents[i] == number) return true;
    return false;
}

}  // namespace

uint8_t unit_menu_command(GeomObject* object, const Event& event) {
    set_mouse_cursor(&arrow_cursor);
    GeomObject* subject = object;
    if (has_type(object, TYPE_TEXT)) {
        // The numbers selected in the text: the one with a unit, else the first.
        const ObjectList* selection = current_figure ? current_figure->selection : nullptr;
        GeomObject *first = nullptr, *with_unit = nullptr;
        int units = 0;
        for (int16_t i = 0; i < object_list_count(selection); ++i) {
            GeomObject* o = selection->objects[i];
            if (!has_type(o, TYPE_NUMBER) || !is_parent_of(o, object)) continue;
            if (!first) first = o;
            if (unit_code_has_unit(number_unit_code(o))) {
                ++units;
                with_unit = o;
            }
        }
        if (units > 1) return 0;
        subject = with_unit ? with_unit : first ? first : object;
    }
    const uint8_t code = unit_popup(event.where, subject);
    if (code == NO_UNIT) return 0;
    unit_choice = code;
    return 255;
}

uint8_t unit_popup(Point point, GeomObject* object) {
    if (!has_type(object, TYPE_NUMBER)) return NO_UNIT;
    const uint8_t own = number_unit_code(object);
    const bool has_unit = unit_code_has_unit(own);
    Menu* menu = create_menu(UNIT_MENU_ID, nullptr, "", 0, 0, MENU_LIST);
    if (!menu) return NO_UNIT;

    std::array<uint8_t, MAX_ITEMS + 1> codes{};  // item n's unit code
    int16_t count = 0, initial = 1;
    for (int16_t row : unit_rows) {
        if (has_unit && row != own >> 5) continue;
        bool first_of_row = true;
        for (int16_t column = 0; column < UNIT_COLUMNS; ++column) {
            const auto code = static_cast<uint8_t>(row * 32 + column);
            const char* name = unit_display_name(code);
            if (!name) continue;
            insert_menu_item(menu, nullptr, name, -1, first_of_row && count > 0 ? GROUP_GAP : 0);
            if (menu_item_count(menu) != count + 1) break;  // no memory for the item
            codes[++count] = code;
            if (code == own) initial = count;
            first_of_row = false;
        }
    }

    int32_t chosen = 0;
    if (count > 0) {
        object->flags |= OBJ_MARK;
        const Point at = global_to_local(point);
        chosen = popup_menu_select(menu, at.y, at.x, initial, 0);
        object->flags &= static_cast<uint8_t>(~OBJ_MARK);
    }
    free_menu(menu, 0);
    const int16_t n = static_cast<int16_t>(chosen & 0xFFFF);
    return n >= 1 && n <= count ? codes[n] : NO_UNIT;
}
