// What the calculator's sources share: the window's state and the steps of
// an evaluation. Private to calc/ (tests may include it).
#pragma once

#include <cstdint>
#include <string>

struct GeomObject;

struct CalculatorState {
    uint8_t inverse;            // 255: the keys insert their inverse texts
    uint8_t result_shown;       // 255: the result box shows a result that a click places
    uint8_t result_unit_code;   // of the shown result
    uint8_t result_kind;        // of the shown result (1 its unit, 2 display units)
    uint8_t open;               // 255 while the calculator is open
    uint8_t closes_silently;    // 255 once the user let missing ")" be closed
    uint8_t error_shown;        // 255 from an error's report to the next evaluation or edit
    char* last_text;            // the last evaluation's text with its ")", letters by place (mem_alloc)
    void* last_compiled;        // and its compiled list (mem_alloc)
};
extern CalculatorState calculator_state;

// The text to compile from the expression: standalone letters of picked
// objects as "#n " (n their place in picked), blanks dropped, `missing`
// ")" appended.
std::string calculator_compile_text(const char* expression, int16_t length, int16_t missing);
// The text a formula keeps from the expression: each standalone letter of a
// picked object renamed after its place in picked (a the first), as its
// copies, its file and its next edit name its parents; `missing` ")"
// appended.
std::string calculator_kept_text(const char* expression, int16_t length, int16_t missing);

// Before the notice about incompatible units: the character of the open
// calculator's expression at a place of its compiled text is highlighted
// twice, and the selection put back.
void calculator_highlight_position(int32_t compiled_position);
