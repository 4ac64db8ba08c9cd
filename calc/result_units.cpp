// The unit of a compiled formula's result: the unit code it shows in, and
// the conversion appended to the compiled list when the result cannot be
// shown in a unit of its own.
#include <cmath>
#include <cstring>
#include <string>

#include "calc/calc.h"
#include "calc/formula.h"
#include "calc/formula_texts.h"
#include "figure/figure.h"
#include "figure/interactions.h"
#include "shell/toolbox/dialogs.h"
#include "shell/toolbox/toolbox.h"

// Decides how a compiled formula's result is shown, working from the exponents in
// formula_result_unit. A first or second power of length, or a plain angle, gets a unit code and
// the list stays as it is; other powers of length can get a division appended, so that evaluating
// the list yields display units. Mixed or unusual angles may first put a question to the user. The
// outcome goes to the two variables here, and the kind also to the sides of formula_object, from
// which a later silent pass repeats the choice.
uint8_t formula_unit_code;
uint8_t formula_result_kind;

namespace {

constexpr double RADIANS_PER_DEGREE = 0.017453292519943295;
constexpr double RADIANS_PER_GRAD = 0.015707963267948967;
enum : uint8_t { KIND_UNIT = 1, KIND_DISPLAY_UNITS = 2 };
// The top three bits of a code hold the kind (1 length, 2 area, 4 angle) and the low five the
// unit's index, so CODE_AREA + 1 is 0x41, square centimetres.
enum : uint8_t { CODE_LENGTH = 0x20, CODE_AREA = 0x40, CODE_ANGLE = 0x80 };
constexpr char DEGREE_TEXT[] = {'\xF8', 0};

// The name wins only when it is one of these four; an empty name, "mix" or a unit without an
// index, such as "inc", falls back to the preference.
int preferred_length_index() {
    const char* name = length_unit_name.data();
    if (!std::strcmp(name, "cm")) return 1;
    if (!std::strcmp(name, "mm")) return 0;
    if (!std::strcmp(name, "m")) return 2;
    if (!std::strcmp(name, "km")) return 3;
    return preferences.length_unit;
}

int preferred_angle_index() {
    const char* name = angle_unit_name.data();
    if (!std::strcmp(name, "rd")) return 0;
    if (!std::strcmp(name, DEGREE_TEXT)) return 1;
    if (!std::strcmp(name, "gr")) return 2;
    return current_angle_unit();
}

// A negative exponent carries its sign in the denominator: 2 over -1 gives -2.0. The denominator
// must not be 0.
double signed_exponent(const UnitRecord& u, int slot) {
    return static_cast<double>(u.exponent_num[slot]) / u.exponent_den[slot];
}

bool whole_and_present(const UnitRecord& u, int slot) {
    return u.exponent_num[slot] != 0 && std::abs(u.exponent_den[slot]) == 1;
}

// The radians in one unit of the first parent measured in degrees or
// grads that the list refers to; 0 when there is none.
double first_degree_reference(const FormulaToken* list) {
    if (!formula_object || !formula_object->parents) return 0;
    for (const FormulaToken* t = list; t->kind != FORMULA_END; ++t) {
        // References count from 1; one outside 1..parent_count is skipped before it can index the
        // parents.
        if (t->kind != FORMULA_REFERENCE || t->reference < 1 || t->reference > formula_object->parent_count) continue;
        const uint8_t code = number_unit_code(formula_object->parents[t->reference - 1]);
        if ((code >> 5) != 4) continue;
        if ((code & 31) == 1) return RADIANS_PER_DEGREE;
        if ((code & 31) == 2) return RADIANS_PER_GRAD;
    }
    return 0;
}

bool silent() { return formula_questions_silent || formula_question_asked; }

// A question about the result's unit; true for "OK".
bool ask_about_result(const std::string& text) {
    // Set whatever the answer will be, so that silent() holds back further questions while the
    // flag stays set.
    formula_question_asked = 255;
    return formula_alert(ALERT_QUESTION, text.c_str()) == 1;
}

// The end token becomes "factor", "/" and a new end; false when memory runs out.
bool append_division(double factor) {
    const FormulaToken* old = compiled_tokens(formula_compiled);
    int32_t count = 0;
    while (old[count].kind != FORMULA_END) ++count;
    // The end token is dropped and three tokens are added, hence count + 3. The old list is freed
    // only after the copy, so a failed allocation leaves formula_compiled in place.
    auto* grown = static_cast<FormulaToken*>(mem_alloc(static_cast<int32_t>((count + 3) * sizeof(FormulaToken))));
    if (!grown) return false;
    std::memcpy(grown, old, count * sizeof(FormulaToken));
    grown[count] = FormulaToken{};
    grown[count].kind = FORMULA_REAL;
    grown[count].value = factor;
    grown[count + 1] = FormulaToken{};
    grown[count + 1].kind = FORMULA_OPERATOR;
    grown[count + 1].op = '/';
    grown[count + 2] = FormulaToken{};
    grown[count + 2].kind = FORMULA_END;
    mem_free(&formula_compiled);
    formula_compiled = grown;
    return true;
}

void set_result(uint8_t code, uint8_t kind) {
    formula_unit_code = code;
    formula_result_kind = kind;
    if (formula_object) formula_object->sides = kind;
}

// Mixed angles and lengths: false when the result is taken in display
// units (and the rules end).
bool mixed_in_radians(double degree_factor) {
    // When no question may be put, the earlier choice is read back from sides; anything but
    // KIND_DISPLAY_UNITS means radians.
    if (silent()) return !(formula_object && formula_object->sides == KIND_DISPLAY_UNITS);
    if (degree_factor == 0) return true;
    return ask_about_result(std::string(formula_texts[FormulaText::MIXED_RESULT]) +
                            formula_texts[FormulaText::CONVERT_TO_RADIANS]);
}

}  // namespace

uint8_t compute_result_units() {
    if (!formula_compiled) return 0;
    UnitRecord r = formula_result_unit;
    const double degree_factor = first_degree_reference(compiled_tokens(formula_compiled));
    const int length_index = preferred_length_index(), angle_index = preferred_angle_index();
    if (whole_and_present(r, SLOT_ANGLE) && whole_and_present(r, SLOT_LENGTH)) {
        if (!mixed_in_radians(degree_factor)) {
            // A silent pass can arrive with no degree reference; 1.0 then stands in for the 0,
            // which would ruin the divisor. For degrees times a length the divisor is 0.01745...
            // times length_scale.
            const double factor = std::pow(degree_factor ? degree_factor : 1.0, signed_exponent(r, SLOT_ANGLE)) *
                                  std::pow(length_scale, signed_exponent(r, SLOT_LENGTH));
            set_result(0, KIND_DISPLAY_UNITS);
            return append_division(factor);
        }
        // Taken in radians, the angle counts as a plain number, and the length alone settles the
        // unit below.
        r.exponent_num[SLOT_ANGLE] = 0;
        r.exponent_den[SLOT_ANGLE] = 1;
    }
    const double angle = signed_exponent(r, SLOT_ANGLE), length = signed_exponent(r, SLOT_LENGTH);
    // Stored first, so that each early return below leaves code 0 unless a unit is found.
    set_result(0, KIND_UNIT);
    if (angle < 0 || (angle == 0 && length == 0)) return 1;
    if (length == 0) {
        if (angle == 1) {
            set_result(static_cast<uint8_t>(CODE_ANGLE + angle_index), KIND_UNIT);
            return 1;
        }
        if (degree_factor == 0 || silent()) return 1;
        if (ask_about_result(std::string(formula_texts[FormulaText::NO_ANGLE_RESULT]) + formula_texts[FormulaText::ANGLE_NOTE]))
            return 1;
        return append_division(std::pow(RADIANS_PER_DEGREE, angle));
    }
    // A length cubed has no code: it is divided by length_scale to the third power and keeps code
    // 0.
    if (length == 1) set_result(static_cast<uint8_t>(CODE_LENGTH + length_index), KIND_UNIT);
    else if (length == 2) set_result(static_cast<uint8_t>(CODE_AREA + length_index), KIND_UNIT);
    else return append_division(std::pow(length_scale, length));
    return 1;
}
