// The drag loop's text-box interaction: before any other drag, a press on
// a box or a key for it goes to the interaction of the text-like methods,
// which is the text kind's method's (interact_text_object).
#include "figure/figure.h"
#include "shell/toolbox/toolbox.h"
#include "view/redraw.h"

namespace {

constexpr int16_t TEXT_BOX_HIT = 100;  // hit parts above: the box or its corner

InteractOperation text_interaction() {
    ConstructionMethod** methods = tool_kinds[KIND_TEXT].methods;
    return methods && methods[0] ? methods[0]->interact : nullptr;
}

// Labels and text-like objects: the types the text methods take.
bool has_text_box_interaction(const GeomObject* object) {
    return is_text_like_object(object) || type_in_kind_type_list(object);
}

}  // namespace

int16_t text_object_interaction_dispatch(int16_t phase, GeomObject** object, const Event* event) {
    const InteractOperation interact = text_interaction();
    GeomObject* o = object ? *object : nullptr;
    if (!interact || !o || !has_text_box_interaction(o)) return 0;
    if (phase == 0) {
        if (event && event->type == MOUSE_DOWN && o->type && o->type->hit_test) {
            o->type->hit_test(o, global_to_local(event->where));
            if (hit_part <= TEXT_BOX_HIT) return 0;
        } else if (!event || event->type != KEY_DOWN) {
            return 0;
        }
        const int16_t answer = interact(0, object, event);
        o->flags &= static_cast<uint8_t>(~OBJ_MARK);
        return answer;
    }
    const int16_t answer = interact(phase, object, event);
    if (answer == 1 && !is_text_like_object(o) && o->text_box) place_object_label(o, 255);
    return answer;
}
