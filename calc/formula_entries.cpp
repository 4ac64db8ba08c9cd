// The formula language's entries for the figure model.
#include "calc/calc.h"

void calculator_insert_text(const char*, GeomObject*) {}

int16_t compile_calc_expression(char*, int16_t* error_position) {
    if (error_position) *error_position = 0;
    return -1;
}

uint8_t compute_result_units() { return 0; }
