// The formula language: the compiled token list, the scanner, the compiler
// with its unit rules, and the evaluator. Private to the calculator's
// sources (tests and the fuzz target may include it).
//
// A formula object keeps, behind its parent pointers, its text as the user
// wrote it (letters a..z for the parents) and its compiled token list, a
// block of FormulaToken that ends with a token of kind FORMULA_END.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/calc.h"
#include "calc/units.h"

struct GeomObject;

// ------------------------------------------------------- compiled tokens

enum : uint8_t {
    FORMULA_END = 0,        // end of the formula
    FORMULA_REFERENCE = 1,  // the value of parent `reference` (from 1)
    FORMULA_OPERATOR = 2,   // `op`: + - * / ^, M max, m min, r random between, R random, n negation
    FORMULA_FUNCTION = 3,   // `function`
    FORMULA_REAL = 4,       // `value`
    FORMULA_INFINITY = 5,   // `value`, the largest double
};

struct FormulaToken {
    uint8_t kind;  // FORMULA_END ... FORMULA_INFINITY
    union {
        int32_t reference;      // kind 1: the parent's number, from 1
        char op;                // kind 2
        MathFunction function;  // kind 3
        double value;           // kinds 4 and 5
    };
};

// The list the last successful compilation made (mem_alloc'd, owned by the
// caller once taken), as formula_compiled holds it.
inline const FormulaToken* compiled_tokens(const void* compiled) { return static_cast<const FormulaToken*>(compiled); }

// ----------------------------------------------------------- the scanner

// Scanner token codes (the line end, "(", ")" and "," are their characters).
enum : int16_t {
    SCAN_END_OF_TEXT = 0,
    NBRE = 258,   // a number or π, with its unit
    NBREINFINI,   // infinity, with its unit
    VAR,          // "#" and digits
    OPPM,         // a run of + and -: '+' or '-'
    OPBIN,        // * / : ÷ as '*' or '/'
    OPUN,         // a function name
    OPEXT,        // min or max
    OPRAND,       // rand or random
    NEG,          // never produced
    OPEXP,        // ^
    ERR,          // any other character
};

// The longest name a token keeps ("#" and digits included).
inline constexpr int FORMULA_NAME_MAX = 33;
// The most digits a reference may have.
inline constexpr int FORMULA_REFERENCE_DIGITS = 5;
// The longest text the compiler reads.
inline constexpr int32_t FORMULA_TEXT_MAX = 16384;

struct ScanToken {
    int16_t code;    // a code above or a character
    int32_t start;   // offset of its first character in the text
    UnitValue number;           // NBRE, NBREINFINI: value in base units and unit
    char op;                    // OPPM, OPBIN: the sign or operator; OPEXT 'm' min, 'M' max
    MathFunction function;      // OPUN
    int32_t reference;          // VAR: the number (0 when too long)
    int16_t reference_digits;   // VAR: how many digits it had
};

// Starts scanning text (of length bytes; a line end is read after it).
void expr_restart(const char* text, int32_t length);
// The next token; SCAN_END_OF_TEXT once the text and its line end are read.
void expr_next_token(ScanToken* token);
// The canonical name of a function, as its messages show it.
const char* function_name(MathFunction function);

// ---------------------------------------------------------- the compiler

// The error code of the last compilation or evaluation (0 none; the codes
// of compile_calc_expression).
extern int16_t formula_error_code;
// 255 when the last compilation's scanner met a character it does not
// know (the calculator reports it apart, whatever the code).
extern uint8_t formula_unexpected_character;
// 255 once a unit question or notice was shown in this compilation; every
// later one counts as answered "OK".
extern uint8_t formula_question_asked;
// The object whose parents the references of the text being compiled name
// (set by calculator_insert_text); null: no parents.
extern GeomObject* formula_object;
// The unit the last compilation gave its whole expression.
extern UnitRecord formula_result_unit;

// The questions of the unit rules and the calculator: shows the alert of
// type (ALERT_ERROR a notice with "OK", ALERT_QUESTION "OK" and "No") with
// the text (code page 437) and answers the button chosen (1 "OK"). Tests
// replace it.
extern int16_t (*formula_alert)(int16_t type, const char* text);


// ---------------------------------------------------------- the evaluator

// The most values the evaluator's stack holds.
inline constexpr int FORMULA_STACK_MAX = 10000;

// Evaluates the compiled list of formula against its parents' values: 0
// with the result in *result, otherwise non-zero with formula_error_code
// or math_error_indication set (*result then holds the value reached).
int16_t evaluate_compiled_formula(const GeomObject* formula, const FormulaToken* tokens, double* result);
// A random double between the bounds (in either order; infinite bounds
// give the largest double of their sign).
double random_between(double low, double high);
// The random value of rand(): 0..1 in steps of 1/32767.
double random_fraction();
