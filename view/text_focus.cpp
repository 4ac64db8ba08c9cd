// The numbers of the focused text: whether a number is one of the text's
// parents, and the one selected number that the edit commands act on.
#include "figure/figure.h"
#include "view/view.h"

uint8_t number_in_focused_text(const GeomObject* object) {
    const GeomObject* focus = current_figure ? current_figure->focus : nullptr;
    if (!object || !object->type || object->type->code != TYPE_NUMBER) return 0;
    if (!focus || !focus->type || focus->type->code != TYPE_TEXT || !focus->parents) return 0;
    for (int16_t i = 0; i < focus->parent_count; ++i)
        if (focus->parents[i] == object) return 255;
    return 0;
}

GeomObject* single_number_in_focus() {
    const ObjectList* selection = current_figure ? current_figure->selection : nullptr;
    GeomObject* found = nullptr;
    for (int16_t i = 0; i < object_list_count(selection); ++i) {
        GeomObject* object = selection->objects[i];
        if (!number_in_focused_text(object)) continue;
        if (found) return several_numbers;
        found = object;
    }
    return found;
}
