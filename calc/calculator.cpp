// The calculator window, and the compiling of a copied formula's text.
#include <cstring>

#include "calc/calc.h"
#include "calc/calc_internal.h"
#include "figure/figure.h"
#include "shell/toolbox/toolbox.h"

Window* calculator_window;
uint8_t calculator_entry_focus;
std::array<TextBox*, 2> calculator_fields;
GeomObject* calculator_object;

void* recompile_formula(const char* text, GeomObject* copy) {
    char* saved_text = formula_text;
    void* saved_compiled = formula_compiled;
    formula_text = nullptr;
    formula_compiled = nullptr;
    void* compiled = nullptr;
    int32_t length = static_cast<int32_t>(std::strlen(text));
    char* buffer = static_cast<char*>(mem_alloc(length + 3));  // room for a line end and the end mark
    if (buffer) {
        std::memcpy(buffer, text, length);
        calculator_insert_text(buffer, copy);
        int16_t error_position = 0;
        if (compile_calc_expression(buffer, &error_position) == 0) {
            compute_result_units();
            compiled = formula_compiled;
            formula_compiled = nullptr;
        }
        mem_free(&buffer);
    }
    mem_free(&formula_text);
    mem_free(&formula_compiled);
    formula_text = saved_text;
    formula_compiled = saved_compiled;
    return compiled;
}
