// Evaluating the calculator's expression: the letters of the picked
// objects made references, the missing ")" offered, the result shown or
// the edited formula replaced, and the errors reported with the caret at
// their place.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "calc/calc.h"
#include "calc/calc_internal.h"
#include "calc/calculator_state.h"
#include "calc/formula.h"
#include "calc/formula_texts.h"
#include "figure/figure.h"
#include "figure/interactions.h"
#include "shell/toolbox/dialogs.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"

// Turns the expression typed in calculator_fields[0] into a shown result, a changed formula or an
// error report. evaluate_calculator_expression drives it: the text is rewritten with references to
// the picked objects, compiled, and then handed to report_error, replace_edited_formula or
// show_result. The picked list's flags tie a letter to its object, so the rewriting, the renaming
// and the mapping of error places must agree on which letters count. calculator_state owns the
// last text and compiled list between evaluations, and the formula_ globals carry the compiler's
// outcome from one step to the next.
void (*calculator_message)(const char* text) = show_message_box;

namespace {

// The excerpt of the unexpected-character alert: this many characters from
// one before the caret.
constexpr int16_t EXCERPT_LENGTH = 5;
// The incompatible character flashes twice, each phase this long.
constexpr int HIGHLIGHT_FLASHES = 2;
// Two flashes of two phases make four waits, so a highlight holds the calculator for about 24
// ticks at most.
constexpr int32_t HIGHLIGHT_TICKS = 6;

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Digits and signs do not join a letter to its neighbour, but letters of either case do: the a of
// "2a" or "a1" stands alone, the c of "cos" does not. The character at i is read before any bound
// is tested, so i must lie within the text.
bool stands_alone(const char* text, int16_t length, int16_t i) {
    return text[i] >= 'a' && text[i] <= 'z' && (i == 0 || !is_letter(text[i - 1])) &&
           (i + 1 >= length || !is_letter(text[i + 1]));
}

ObjectList* picked_list() { return current_figure ? current_figure->picked : nullptr; }

// The place (from 1) in picked of the object with letter number n; 0 none.
int16_t picked_place(int16_t n) {
    // The flags hold letter numbers, 1 for a, and these may have gaps: with flags 1 and 3 the
    // letter c has number 3 but place 2.
    const ObjectList* list = picked_list();
    const int16_t count = object_list_count(list);
    for (int16_t i = 0; i < count; ++i)
        if (list->flags[i] == n) return static_cast<int16_t>(i + 1);
    return 0;
}

// "#n " (written digit by digit: GCC 12 warns falsely on "#" + a string).
std::string reference_text(int16_t place) {
    std::string text(1, '#');
    text += std::to_string(place);
    // The blank ends the place number. Without it "a2", with a at place 1, would become "#12" and
    // name another object.
    text += ' ';
    return text;
}

// The caller owns the copy and releases it with mem_free; null when the allocation fails.
char* heap_text(const std::string& text) {
    char* copy = static_cast<char*>(mem_alloc(static_cast<int32_t>(text.size() + 1)));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Counts without regard to order: "2*(a+(b" gives 2, while ")(" and an excess of ")" both give 0
// and are left for the compiler to judge.
int16_t missing_parentheses(const TextBox* box) {
    int16_t open = 0, close = 0;
    for (int16_t i = 0; i < box->length; ++i) {
        open = static_cast<int16_t>(open + (box->text[i] == '('));
        close = static_cast<int16_t>(close + (box->text[i] == ')'));
    }
    return static_cast<int16_t>(std::max(0, open - close));
}

void redraw_box_in_calculator(TextBox* box) {
    Port* saved = nullptr;
    get_port(&saved);
    set_port(&calculator_window->port);
    redraw_textbox(box);
    set_port(saved);
}

// The ")" go at the end of the expression, its selection kept; false when
// the user refused them.
bool close_parentheses(int16_t missing) {
    // The user is asked until the first yes; from then on the flag closes them without a question.
    if (!calculator_state.closes_silently) {
        if (formula_alert(ALERT_QUESTION, formula_texts[FormulaText::PARENTHESES_MISSING]) != 1) return false;
        calculator_state.closes_silently = 255;
    }
    TextBox* box = calculator_fields[0];
    const int16_t start = box->sel_start, end = box->sel_end;
    // The insertion goes where the selection is, so that is first collapsed to the end. The saved
    // offsets stay valid because the new characters come after them.
    box->sel_start = box->sel_end = box->length;
    insert_into_textbox(std::string(missing, ')').c_str(), missing, box);
    box->sel_start = start;
    box->sel_end = end;
    redraw_box_in_calculator(box);
    return true;
}

// A number's decimals by its unit's dimension, from the preferences.
uint8_t default_decimals(uint8_t unit_code) {
    // The top three bits of the code pick the case: 0x45 >> 5 is 2 and takes the length decimals,
    // 0x85 >> 5 is 4 and takes the angle decimals.
    switch (unit_code >> 5) {
    case 1:
    case 2: return static_cast<uint8_t>(preferences.length_decimals);
    case 4: return static_cast<uint8_t>(preferences.angle_decimals);
    default: return static_cast<uint8_t>(preferences.other_decimals);
    }
}

// The parents array of a formula on the picked objects, with its two slots.
std::vector<GeomObject*> picked_parents(void* text, void* compiled) {
    // The text and the compiled list follow the objects as the last two entries, and parent_count
    // leaves them out. Three picked objects give five entries, with the text at index 3 and the
    // list at index 4. Nothing changes owner here.
    std::vector<GeomObject*> parents;
    const ObjectList* list = picked_list();
    for (int16_t i = 0; i < object_list_count(list); ++i) parents.push_back(list->objects[i]);
    parents.push_back(static_cast<GeomObject*>(text));
    parents.push_back(static_cast<GeomObject*>(compiled));
    return parents;
}

// A result not yet placed: a formula object of the moment computed into a
// box of its own.
void show_result(const char* text, void* compiled) {
    // The formula, its value and its parents array live on the stack, so they serve just for the
    // computation below. The text and the list are borrowed and stay with calculator_state.
    std::vector<GeomObject*> parents = picked_parents(const_cast<char*>(text), compiled);
    ValueRecord value{};
    GeomObject formula{};
    formula.type = &object_types[TYPE_NUMBER - 1];
    formula.kind = &tool_kinds[KIND_FORMULA];
    formula.values = &value;
    formula.value_count = 1;
    formula.parent_count = static_cast<int16_t>(parents.size() - 2);
    formula.parents = parents.data();
    // The unit code travels in the high byte of dash.
    formula.dash = static_cast<int16_t>(formula_unit_code << 8);
    formula.thickness = default_decimals(formula_unit_code);
    formula.measure_word = -1;
    formula.text_box = create_textbox(0, 0, 80, 12, 0);
    if (!formula.text_box) return;
    compute_calculation_object(&formula);
    calculator_set_result_text(formula.text_box->text);
    free_textbox(formula.text_box);
    calculator_state.result_unit_code = formula_unit_code;
    calculator_state.result_kind = formula_result_kind;
    calculator_state.result_shown = 255;
}

// The edited formula takes the picked objects, the text and the list.
void replace_edited_formula(GeomObject* edited) {
    // Null when the copy of the text could not be allocated; the edited formula then stays as it
    // was.
    if (!calculator_state.last_text) return;
    std::vector<GeomObject*> parents = picked_parents(heap_text(calculator_state.last_text), calculator_state.last_compiled);
    auto* block = static_cast<GeomObject**>(mem_alloc(static_cast<int32_t>(parents.size() * sizeof(GeomObject*))));
    // Both allocations are checked before the formula is touched. On failure the new text copy is
    // released, while the compiled list still belongs to calculator_state.
    if (!block || !parents[parents.size() - 2]) {
        mem_free(&block);
        void* text = parents[parents.size() - 2];
        mem_free(&text);
        return;
    }
    std::copy(parents.begin(), parents.end(), block);
    // The formula owns the list from here on. Left in calculator_state, it would be freed by the
    // next evaluation while the formula still used it.
    calculator_state.last_compiled = nullptr;
    // The old text and list are freed through the old array and the old parent_count, so this must
    // come before either is replaced. The parent objects themselves are not freed.
    if (edited->parents) {
        mem_free(&edited->parents[edited->parent_count]);
        mem_free(&edited->parents[edited->parent_count + 1]);
    }
    mem_free(&edited->parents);
    edited->parents = block;
    edited->parent_count = static_cast<int16_t>(parents.size() - 2);
    // The low byte of dash is kept: 0x0003 with unit code 0x21 becomes 0x2103.
    edited->dash = static_cast<int16_t>((edited->dash & 0x00FF) | (formula_unit_code << 8));
    edited->sides = formula_result_kind;
    if (calculator_hooks.update_figure) calculator_hooks.update_figure();
    else update_object_flags(edited);
    edited = calculator_object;  // where the figure's sort left its record
    calculator_reset();
    calculator_set_result_text(edited && edited->text_box ? edited->text_box->text : "");
}

// Null means that no message is shown. Code 2 stays silent once the user has been asked about the
// units. The evaluation's own -1, from a number text that was turned down or units that could not
// be worked out, gets the general parse error.
const char* error_message(int16_t code) {
    switch (code) {
    case 0:
    case 11:
    case 12:
    case 13: return nullptr;
    case 1: return formula_texts[FormulaText::UNEXPECTED_CHARACTER];
    case 2: return formula_question_asked ? nullptr : formula_texts[FormulaText::UNITS_MAYBE_INCOMPATIBLE];
    case 3: return formula_texts[FormulaText::DIVISION_BY_ZERO];
    case 4: return formula_texts[FormulaText::NEGATIVE_POWER];
    case 5: return formula_texts[FormulaText::UNDEFINED_POWER];
    case 6:
    case 7: return formula_texts[FormulaText::ROOT_DOMAIN];
    case 8: return formula_texts[FormulaText::MODULUS_BELOW_ONE];
    case 9:
    case 10: return formula_texts[FormulaText::MODULUS_ABOVE_ONE];
    default: return formula_texts[FormulaText::PARSE_ERROR];
    }
}

// The caret at the error, and its report.
void report_error(int16_t code, int16_t position) {
    calculator_state.error_shown = 255;
    TextBox* box = calculator_fields[0];
    // The position counts characters of the compiled text, where a letter may have become "#1 ",
    // so it is mapped back to the typed text before the caret is set.
    const int16_t caret = std::min(map_error_position(position, box->text, box->length), box->length);
    box->sel_start = box->sel_end = caret;
    redraw_box_in_calculator(box);
    if (formula_unexpected_character) {
        const int16_t from = static_cast<int16_t>(std::max(0, caret - 1));  // never before the text
        // With the caret at 3 in "12+$34567", from is 2 and n is min(5, 7), so the excerpt is
        // "+$345" followed by "...". With the caret at the end, the excerpt is the last character.
        const int16_t n = static_cast<int16_t>(std::min<int>(EXCERPT_LENGTH, box->length - from));
        std::string text = std::string(formula_texts[FormulaText::UNEXPECTED_CHARACTER]) + '"' + std::string(box->text + from, n);
        if (from + n < box->length) text += "...";
        text += "\". ";
        formula_alert(ALERT_ERROR, text.c_str());
        return;
    }
    if (const char* message = error_message(code)) calculator_message(message);
}

// Compiles the text for a formula of the moment on the picked objects.
int16_t compile_for_picked(std::string* text, int16_t* position) {
    std::vector<GeomObject*> parents = picked_parents(nullptr, nullptr);
    GeomObject formula{};
    formula.type = &object_types[TYPE_NUMBER - 1];
    formula.kind = &tool_kinds[KIND_FORMULA];
    formula.parent_count = static_cast<int16_t>(parents.size() - 2);
    // The array belongs to the local vector and its two last slots are null, since the text and
    // the list do not exist yet.
    formula.parents = parents.data();
    formula.sides = calculator_object ? calculator_object->sides : 0;  // its earlier unit choice
    calculator_insert_text(text->c_str(), &formula);
    const int16_t code = compile_calc_expression(text->data(), position);
    // The units are worked out just for text that compiled. A failure there becomes -1, so the
    // caller sees 0 when both steps succeeded.
    const bool units = code == 0 && compute_result_units();
    // Cleared before returning, so that the global cannot be left pointing at the local formula.
    formula_object = nullptr;
    return code == 0 && !units ? -1 : code;
}

}  // namespace

// With a at place 1 and c at place 2, "2*(a + c" and one missing ")" give "2*(#1 +#2 )". A
// standalone letter that no picked object carries is copied unchanged and left to the compiler.
std::string calculator_compile_text(const char* expression, int16_t length, int16_t missing) {
    std::string out;
    for (int16_t i = 0; i < length; ++i) {
        const char c = expression[i];
        const int16_t place = stands_alone(expression, length, i) ? picked_place(static_cast<int16_t>(c - 'a' + 1)) : 0;
        if (place) out += reference_text(place);
        else if (c != ' ') out += c;
    }
    out.append(missing, ')');
    return out;
}

// With a and c picked in that order, "a + c" is kept as "a + b". Blanks stay and a letter is
// replaced by one character, so offsets match the typed expression up to the added ")".
std::string calculator_kept_text(const char* expression, int16_t length, int16_t missing) {
    std::string out(expression, static_cast<std::size_t>(length));
    for (int16_t i = 0; i < length; ++i) {
        if (!stands_alone(expression, length, i)) continue;
        const int16_t place = picked_place(static_cast<int16_t>(expression[i] - 'a' + 1));
        if (place) out[static_cast<std::size_t>(i)] = static_cast<char>('a' + place - 1);
    }
    out.append(missing, ')');
    return out;
}

// A number outside 1 to 26, such as the 0 of a cleared flag, gives no lowercase letter and so
// counts as unused.
bool letter_is_used(const char* text, int16_t length, int16_t n) {
    const char letter = static_cast<char>('a' + n - 1);
    for (int16_t i = 0; i < length; ++i)
        if (text[i] == letter && stands_alone(text, length, i)) return true;
    return false;
}

// Walks the typed text, adding up the widths calculator_compile_text gives its characters; the two
// must change together. In "a + b" with a at place 1, the letter covers positions 0 to 2 and the
// blank has no width, so position 3 maps to index 2, the "+". A position among the added ")" gives
// length.
int16_t map_error_position(int16_t position, const char* text, int16_t length) {
    int32_t compiled = 0;
    for (int16_t i = 0; i < length; ++i) {
        const int16_t place = stands_alone(text, length, i) ? picked_place(static_cast<int16_t>(text[i] - 'a' + 1)) : 0;
        const int32_t width = place ? static_cast<int32_t>(reference_text(place).size()) : text[i] == ' ' ? 0 : 1;
        if (compiled + width > position) return i;
        compiled += width;
    }
    return length;
}

// Packs the used objects to the front in their old order; kept does not pass i, so no entry is
// overwritten before it is read. Letters move along with their objects, but places change: if b is
// unused, c goes from place 3 to 2, and text compiled earlier with "#3 " no longer fits the list.
void drop_unused_picks() {
    ObjectList* list = picked_list();
    const TextBox* box = calculator_fields[0];
    if (!list || !box) return;
    int16_t kept = 0;
    const int16_t count = object_list_count(list);
    for (int16_t i = 0; i < count; ++i) {
        if (!letter_is_used(box->text, box->length, list->flags[i])) continue;
        list->objects[kept] = list->objects[i];
        list->flags[kept++] = list->flags[i];
    }
    for (int16_t i = kept; i < count; ++i) {
        list->objects[i] = nullptr;
        list->flags[i] = 0;
    }
}

void calculator_highlight_position(int32_t compiled_position) {
    TextBox* box = calculator_fields[0];
    if (!calculator_window || !calculator_state.open || !box || box->length == 0) return;
    // The position is capped before it is narrowed to 16 bits. The index is held to the last
    // character, so that an error among the added ")" still has something to highlight.
    const int16_t at = std::min<int16_t>(
        map_error_position(static_cast<int16_t>(std::min<int32_t>(compiled_position, INT16_MAX)), box->text, box->length),
        static_cast<int16_t>(box->length - 1));
    const int16_t start = box->sel_start, end = box->sel_end;
    // Even phases select the one character and odd phases the user's selection. The last phase is
    // odd, so the selection ends up restored.
    for (int flash = 0; flash < 2 * HIGHLIGHT_FLASHES; ++flash) {
        box->sel_start = flash % 2 ? start : at;
        box->sel_end = flash % 2 ? end : static_cast<int16_t>(at + 1);
        redraw_box_in_calculator(box);
        wait_until_tick(get_tick_count() + HIGHLIGHT_TICKS);  // input cuts it short
    }
}

void evaluate_calculator_expression() {
    TextBox* box = calculator_fields[0];
    if (!calculator_window || !calculator_state.open || !box || box->length == 0) return;
    mem_free(&calculator_state.last_text);
    mem_free(&calculator_state.last_compiled);
    calculator_state.error_shown = 0;
    const int16_t missing = missing_parentheses(box);
    std::string text = calculator_compile_text(box->text, box->length, missing);
    int16_t position = 0;
    int16_t code = -1;
    // A nonzero return is the place where the number text was turned down; code then stays -1 and
    // nothing is compiled.
    if (const int16_t at = localise_number_text(text.data())) {
        position = at;
        // Cleared so that an earlier evaluation's flag does not make report_error show the excerpt
        // alert.
        formula_unexpected_character = 0;
    } else {
        // The text was edited in place through its buffer, so the string's size is brought back to
        // where its terminator now stands.
        text.resize(std::strlen(text.c_str()));
        code = compile_for_picked(&text, &position);
    }
    // Stored before the outcome is known, so an erroneous expression also leaves its text behind.
    calculator_state.last_text = heap_text(calculator_kept_text(box->text, box->length, missing));
    if (code != 0) return report_error(code, position);
    // The list is taken out of the global, which leaves this function to free it or pass it on.
    void* compiled = formula_compiled;
    formula_compiled = nullptr;
    if (missing && !close_parentheses(missing)) {
        mem_free(&compiled);
        return;
    }
    // Set before the branch because replace_edited_formula takes the list from calculator_state;
    // show_result borrows it and leaves it there.
    calculator_state.last_compiled = compiled;
    if (GeomObject* edited = calculator_object) replace_edited_formula(edited);
    else show_result(calculator_state.last_text, compiled);
}
