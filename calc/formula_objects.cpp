// Formula objects: their compute operation, the stored text made ready for
// the compiler, and the compiling of a copied formula's text.
#include <cstring>
#include <string>

#include "calc/calc.h"
#include "calc/calc_internal.h"
#include "calc/checked_math.h"
#include "calc/formula.h"
#include "calc/formula_texts.h"
#include "figure/figure.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"

namespace {

constexpr uint8_t UNDEFINED_VALUE = 255;

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A message in place of the value, in the object's box (when it has one).
void show_message(GeomObject* formula, const char* text) {
    // The mark is set before the box is looked at, so a formula without a box still counts as
    // having no value for the formulas that refer to it.
    formula->flags2 |= NUMBER_NO_VALUE;
    TextBox* box = formula->text_box;
    if (!box) return;
    const int32_t length = static_cast<int32_t>(std::strlen(text));
    // The old text is released only once the larger block exists; when memory runs out the box
    // keeps its former text.
    if (box->capacity < length + 1) {
        char* grown = static_cast<char*>(mem_alloc(length + 1));
        if (!grown) return;
        mem_free(&box->text);
        box->text = grown;
        box->capacity = static_cast<int16_t>(length + 1);
    }
    std::memcpy(box->text, text, length + 1);
    // The former selection could reach past the end of a shorter message.
    box->sel_start = box->sel_end = 0;
    set_textbox_text(box);
}

// The parents array has two slots past the parents themselves: the source text at parent_count and
// the compiled code at parent_count + 1.
const FormulaToken* formula_tokens(const GeomObject* formula) {
    if (!formula->parents) return nullptr;
    return compiled_tokens(formula->parents[formula->parent_count + 1]);
}

// True for a formula without parents, so a constant one is still evaluated.
bool parents_have_values(const GeomObject* formula) {
    for (int16_t i = 0; i < formula->parent_count; ++i) {
        const GeomObject* p = formula->parents[i];
        if (!p || (p->flags & OBJ_MISSING) || (p->flags2 & NUMBER_NO_VALUE)) return false;
    }
    return true;
}

}  // namespace

// Rewrites each letter standing alone as the number of a parent: with two parents "a+b" becomes
// "#1 +#2 ", while c, or the letters of "sin", stay as they are.
std::string letters_to_references(std::string_view text, const GeomObject* object) {
    const int16_t parents = object ? object->parent_count : 0;
    std::string out;
    out.reserve(text.size() * 3 + 5);
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == ' ') continue;
        // Neighbours are looked up in the source text, spaces included, so "a b" gives two
        // references although the spaces are dropped.
        const bool alone = ch >= 'a' && ch <= 'z' && (i == 0 || !is_ascii_letter(text[i - 1])) &&
                           (i + 1 == text.size() || !is_ascii_letter(text[i + 1]));
        const int position = ch - 'a' + 1;
        if (!alone || position > parents) {
            out += ch;
            continue;
        }
        out += '#';
        if (position >= 10) out += static_cast<char>('0' + position / 10);
        out += static_cast<char>('0' + position % 10);
        // The space ends the number: "a2" gives "#1 2", not reference 12.
        out += ' ';
    }
    return out;
}

void calculator_insert_text(const char*, GeomObject* formula) { formula_object = formula; }

void compute_calculation_object(GeomObject* formula) {
    formula->flags2 &= static_cast<uint8_t>(~NUMBER_NO_VALUE);
    if (formula->values && formula->value_count > 0) formula->values[0].undefined = 0;
    const FormulaToken* tokens = formula_tokens(formula);
    // A text of empty lines compiles to the end token alone, which the evaluator would only
    // reject.
    if (!tokens || tokens[0].kind == FORMULA_END) return show_message(formula, formula_texts[FormulaText::NOT_EXECUTABLE]);
    if (!parents_have_values(formula)) return show_message(formula, formula_texts[FormulaText::NO_VALUE]);
    formula_error_code = 0;
    // The evaluator sets this indication but doesn't clear it at its start; a leftover one would
    // make a good result look failed.
    math_error_indication = MATH_NO_ERROR;
    double result = 0;
    const bool failed = evaluate_compiled_formula(formula, tokens, &result) != 0;
    const bool largest = result == NO_ROOT_VALUE || result == -NO_ROOT_VALUE;
    if (failed || formula_error_code || math_error_indication) {
        // An overflow counts as infinite only if it is the final result. 1e308*10 ends as the
        // largest double and is shown as such; 1/(1e308*10) ends tiny with the range indication
        // still set, and gets the message. argth(1) stops the evaluation but leaves the largest
        // double in result, so it too comes here.
        if (math_error_indication == MATH_RANGE && largest) {
            format_real_number(result, formula, UNDEFINED_VALUE);
            if (formula->values && formula->value_count > 0) formula->values[0].undefined = UNDEFINED_VALUE;
            formula->flags2 |= NUMBER_NO_VALUE;
            return;
        }
        return show_message(formula, formula_texts[FormulaText::NO_VALUE]);
    }
    // An infinity reached without an indication, such as one written in the formula, is marked
    // undefined but leaves NUMBER_NO_VALUE clear, so formulas referring to it still compute.
    if (largest && formula->values && formula->value_count > 0) formula->values[0].undefined = UNDEFINED_VALUE;
    format_real_number(result, formula, largest ? UNDEFINED_VALUE : 0);
}

// Returns a code block the caller must free, or null when any step fails. The compiler works
// through globals, so the calculator's own object, code and silent setting are put aside and
// restored.
void* recompile_formula(const char* text, GeomObject* copy) {
    GeomObject* saved_object = formula_object;
    void* saved_compiled = formula_compiled;
    const uint8_t saved_silent = formula_questions_silent;
    // A successful compilation frees whatever formula_compiled holds, which would otherwise be the
    // calculator's saved code.
    formula_compiled = nullptr;
    formula_questions_silent = 255;  // the original's questions were answered when it was made
    // As the calculator compiles it: references first, then the user's
    // separators made internal.
    std::string converted = letters_to_references(text, copy);
    const bool separated = localise_number_text(converted.data()) == 0;
    // Sets formula_object, from which the compiler takes the number of parents and the units of
    // references.
    calculator_insert_text(converted.c_str(), copy);
    int16_t error_position = 0;
    void* compiled = nullptr;
    if (separated && compile_calc_expression(converted.data(), &error_position) == 0 && compute_result_units()) {
        compiled = formula_compiled;
        // The block now belongs to the caller; cleared here, it escapes the release below, which
        // is for code whose result units failed.
        formula_compiled = nullptr;
    }
    mem_free(&formula_compiled);
    formula_compiled = saved_compiled;
    formula_object = saved_object;
    formula_questions_silent = saved_silent;
    return compiled;
}

// Replaces the compiled code from the stored text. The old block is freed only after the new one
// exists, so a failed compilation leaves the formula as it was.
void rebuild_formula(GeomObject* formula) {
    if (!formula || !formula->parents) return;
    GeomObject** kept = formula->parents + formula->parent_count;
    const char* text = reinterpret_cast<const char*>(kept[0]);
    if (!text || !kept[1]) return;
    void* compiled = recompile_formula(text, formula);
    if (!compiled) return;
    void* old = kept[1];
    mem_free(&old);
    kept[1] = static_cast<GeomObject*>(compiled);
}
