// Measurements, the calculator, the formula language, units and equations.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct Event;
struct Window;
struct GeomObject;
struct TextBox;

// The calculator window, or null while it is closed. It is made a floating
// window (Window::floating) when it is created.
extern Window* calculator_window;
// 255 while the calculator's entry line has the keyboard focus.
extern uint8_t calculator_entry_focus;
// The calculator's entry line ([0]) and result field ([1]); null while closed.
extern std::array<TextBox*, 2> calculator_fields;
// The formula object being edited in the calculator, or null.
extern GeomObject* calculator_object;

// The application's services the calculator window calls, installed at
// start-up; a null entry does nothing.
struct CalculatorHooks {
    // Ends the interaction, makes the formula kind current with the
    // figure's `picked` as the temporary selection, selects its tool.
    void (*take_formula_tool)();
    void (*run_close_command)();  // menu command 0
    // A shown result's placement: pending (255, with the 30 x 12 box) or not.
    void (*set_result_placement)(uint8_t pending);
    // An edited formula changed: the figure recomputed in dependency order
    // and redrawn.
    void (*update_figure)();
    void (*clear_temporary_marks)();  // the letters shown over picked numbers
};
extern CalculatorHooks calculator_hooks;

// The message boxes of the calculator's error reports (the error table's
// texts, code page 437); tests replace it.
extern void (*calculator_message)(const char* text);

// Start-up set-up of the calculator and the formula evaluator.
void init_calculator();
// Ends the interaction, makes the formula tool current and opens the
// calculator (creating it at the bottom of the screen) on the formula
// object, or on an empty expression.
void calculator_open(GeomObject* formula);
// Destroys the calculator window and forgets its formula.
void calculator_close();
// Draws the whole calculator window (its update event).
void calculator_draw();
// A click or a key in the calculator while its entry line has the focus.
void handle_calculator_event(const Event& event);
// "=" or Enter: compiles and evaluates the expression; shows the result, or
// replaces the edited formula's, or reports the error with the caret there.
void evaluate_calculator_expression();
// Refreshes the calculator window's contents when it exists.
void calculator_show();
// Redraws the calculator's expression box after an edit.
void calculator_redraw();
// Empties the expression, the picked objects, the edited formula and the result.
void calculator_reset();
void calculator_clear_result();
void calculator_set_result_text(const char* text);
// Loads the formula's text with its parents as the letters a, b, ...
void calculator_load_formula(GeomObject* formula);
// Removes from picked every object whose letter no longer stands alone in
// the expression.
void drop_unused_picks();
// Whether letter number n (1 for "a") stands alone in the text.
bool letter_is_used(const char* text, int16_t length, int16_t n);
// The place in the expression of a place in its compiled text (picked
// letters count as their "#n ", blanks as nothing).
int16_t map_error_position(int16_t position, const char* text, int16_t length);
// With a result shown: its placement as a new formula object is pending.
void start_result_placement();
// 255 while the calculator shows the report of an error (until the next
// evaluation or edit).
uint8_t calculator_error_shown();
// The unit code and the result kind of the result shown.
uint8_t calculator_result_unit();
uint8_t calculator_result_kind();
// The shown result's text and compiled list handed to formula_text and
// formula_compiled, which the next formula object create_object makes
// takes; false when there is no result shown.
bool calculator_take_result_formula();
// Letter number n (1 for "a") inserted at the caret of the expression, a
// selection first given up; the expression redrawn and the result cleared.
void calculator_insert_letter(int16_t n);

// ------------------------------------------------------------------ units

// Whether a unit code (number_unit_code, figure.h) names a unit.
inline bool unit_code_has_unit(uint8_t code) {
    const int kind = code >> 5;
    return kind == 1 || kind == 2 || kind == 4;
}
// The display name of a unit code (code page 437), or null when the code
// has none.
const char* unit_display_name(uint8_t code);

// ---------------------------------------------------------- number texts

// Decimals a number shows: its signed thickness byte's magnitude, at most
// 10; -128 (the absolute value with no decimals) shows none.
int16_t number_decimals(const GeomObject* number);
// Stores value as the number's value and builds its text in its display
// unit (format_measure_value_s2); infinite (the caller's undefined flag),
// and the largest double of either sign, show the infinity sign. Answers
// the text.
std::string format_real_number(double value, GeomObject* number, uint8_t infinite);
// Gives the number a new unit code: within one dimension the shown number
// converts (3 cm shows 30 mm); across dimensions the shown number stays
// and the stored value follows.
void format_measure_value_text(GeomObject* number, uint8_t new_code);
// A formula typed with the user's separators made internal, in place: 0,
// or in the comma notation 1 when a min, max, rand or random call has no
// parentheses, 2 when it has no argument separator or more than three
// commas.
int16_t localise_number_text(char* text);

// The formula globals formula_text and formula_compiled are the model's
// (construct.h): the calculator prepares them, create_object takes them.

// Makes the formula object the compiler's current object: the references
// of the texts compiled next name its parents. The text is the one the
// caller compiles next; compile_calc_expression is handed it again, so it
// is not kept, and the entry box keeps what the user is writing (formula
// copies and macro replays compile while the calculator may be open).
void calculator_insert_text(const char* text, GeomObject* formula);
// Compiles the first line of text (references "#n", as
// letters_to_references writes them) into formula_compiled for the current
// object, freeing the list it held: 0 on success, -1 for an empty text or
// a syntax error, else the error code (2 units refused in a notice, 3
// division by zero, 4 non-integral power of a negative value, 5 zero to a
// power not above 0, 6 square root or 7 logarithm of a negative value, 8
// argch below 1, 10 asin, acos or argth of modulus above 1, 12 a unit
// reduction refused). On failure *error_position is the offset in text
// where the compiler stopped. The text is only read.
int16_t compile_calc_expression(char* text, int16_t* error_position);
// Non-zero while a figure or macro file is read or a macro replayed: no
// question of the unit rules is shown, each counts as answered "OK".
extern uint8_t formula_questions_silent;
// A stored formula text in the form the compiler reads: every letter a..z
// standing alone names the parent at its place (a = 1), written "#n "
// when the object has that parent; blanks are dropped.
std::string letters_to_references(std::string_view text, const GeomObject* object);
// After a successful compilation: decides the result's unit code and kind
// (asking about mixed units where the rules say) and may append a
// conversion to formula_compiled; false when memory runs out.
uint8_t compute_result_units();
// The unit code and the result kind compute_result_units decided last (kind
// 1 the unit code's unit, 2 mixed units in display units): a new formula
// object takes them.
extern uint8_t formula_unit_code;
extern uint8_t formula_result_kind;

// Compiles a formula object's kept text again, silently, at the present
// length_scale (its constants with units are folded in pixels), in place of
// the list it holds; a text that no longer compiles keeps the old list.
void rebuild_formula(GeomObject* formula);

// ---------------------------------------------- points placed by a number

// A number's value as the pixels a transfer carries it: an area over
// length_scale, a plain number or an angle times it, any other dimension
// (a length) as it is.
double transfer_length(const GeomObject* number);

// Start-up: the computes of the value methods into the methods they serve
// (install_method_operations), and the model's hooks the calculator serves
// (post_calculator_update, recompile_formula).
void install_value_operations();
