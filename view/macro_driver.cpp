// The driver of every user macro: the generic driver's picks, and for a
// macro that builds texts, numbers, properties or equations one more click,
// anywhere, that places their boxes.
#include "figure/figure.h"
#include "view/operations.h"
#include "view/view.h"

namespace {

// The box the placement preview keeps under the pointer, pixels.
constexpr int16_t MACRO_BOX_WIDTH = 30, MACRO_BOX_HEIGHT = 12;

const ConstructionMethod* current_method(int16_t method) {
    if (!current_kind || !current_kind->methods || method < 0) return nullptr;
    for (int16_t i = 0; i < method; i++)
        if (!current_kind->methods[i]) return nullptr;
    return current_kind->methods[method];
}

}  // namespace

uint8_t construction_uses_text_kinds(const ConstructionMethod* method) {
    const MacroBody* body = method ? method->steps : nullptr;
    if (!body || !body->counts || !body->steps) return 0;
    for (int16_t k = 0; k < body->counts[0]; k++) {
        const ToolKind* kind = body->steps[k].kind;
        const int16_t code = kind && kind->type ? kind->type->code : 0;
        if (code >= TYPE_TEXT && code <= TYPE_EQUATION) return 255;
    }
    return 0;
}

uint8_t drive_user_macro(int16_t* method, GeomObject** object) {
    if (driver_state.placement_pending) {
        driver_state.placement_pending = 0;
        *method = driver_state.pending_method;
        *object = nullptr;
        return 255;
    }
    if (!tool_generic(method, object)) return 0;
    if (!construction_uses_text_kinds(current_method(*method))) return 255;
    driver_state.placement_pending = 255;
    driver_state.pending_method = *method;
    driver_state.placement_box_width = MACRO_BOX_WIDTH;
    driver_state.placement_box_height = MACRO_BOX_HEIGHT;
    return 0;
}
