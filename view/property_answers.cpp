// The answer texts of the property checks: each check's two boxes (the
// answer when the property holds, the answer when it does not) filled from
// the table of its kind and fitted to their texts.
#include <algorithm>
#include <cstring>

#include "figure/figure.h"
#include "shell/toolbox/messages.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"
#include "view/drivers.h"

namespace {

// Two per kind, in kind order from "Alineado": the answer when the property
// holds, then when it does not.
enum class Answer : uint8_t {
    COLLINEAR, NOT_COLLINEAR,
    PARALLEL, NOT_PARALLEL,
    PERPENDICULAR, NOT_PERPENDICULAR,
    EQUIDISTANT, NOT_EQUIDISTANT,
    ON_OBJECT, NOT_ON_OBJECT,
    COUNT,
};

constexpr MessageTable<Answer, static_cast<size_t>(Answer::COUNT)> answer_texts = {{
    "Estos puntos están alineados",    "Estos puntos no están alineados",
    "Los objetos son paralelos",       "Los objetos no son paralelos",
    "Los objetos son perpendiculares", "Los objetos no son perpendiculares",
    "Los puntos son equidistantes",    "Los puntos no son equidistantes",
    "Este punto está sobre el objeto", "Este punto no está sobre el objeto",
}};
static_assert(static_cast<int>(Answer::COUNT) == 2 * (KIND_ISON_CHECK - KIND_COL_CHECK + 1));

// Wide enough that an answer is laid out on one line before its box is
// fitted to that line.
constexpr int16_t UNWRAPPED_WIDTH = 10000;

void fill_box(TextBox* box, const char* text) {
    const int32_t length = std::min<int32_t>(static_cast<int32_t>(std::strlen(text)), box->capacity - 1);
    if (length < 0) return;
    std::memcpy(box->text, text, static_cast<size_t>(length));
    box->text[length] = 0;
    box->sel_start = box->sel_end = 0;
    box->width = UNWRAPPED_WIDTH;
    fit_textbox_width(box);
}

}  // namespace

void set_property_answer_texts(GeomObject* check) {
    TextBox* const* answers = reinterpret_cast<TextBox* const*>(check->values);
    const ptrdiff_t row = check->kind - &tool_kinds[KIND_COL_CHECK];
    if (!answers || row < 0 || row > KIND_ISON_CHECK - KIND_COL_CHECK) return;
    for (int i = 0; i < 2; ++i)
        if (answers[i]) fill_box(answers[i], answer_texts[static_cast<Answer>(2 * row + i)]);
    check->text_box = answers[0];
}
