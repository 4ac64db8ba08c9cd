// Fuzz target of the formula language. Input: a parent count (byte 0, taken
// modulo 27), then for each parent its unit code and its value (a signed
// byte over 4), then the formula text (up to a NUL byte), stored form with
// letters. The text is made ready as a stored formula is, compiled
// silently, given its result unit and evaluated; it also goes through the
// decimal-separator conversion and the unit reader. Every compiled list
// must end with its end token and name only existing parents; every error
// must be one of the compiler's codes at a place inside the text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "calc/calc.h"
#include "calc/calc_internal.h"
#include "calc/checked_math.h"
#include "calc/formula.h"
#include "calc/units.h"
#include "figure/figure.h"
#include "figure/interactions.h"
#include "shell/toolbox/toolbox.h"

namespace {

constexpr int PARENTS_MAX = 26;

[[noreturn]] void fault(const char* what, const std::string& text) {
    std::fprintf(stderr, "formula fuzz: %s for \"%s\"\n", what, text.c_str());
    std::abort();
}

int16_t never_asked(int16_t, const char*) {
    std::abort();  // compilations here are silent
}

bool known_code(int16_t code) {
    switch (code) {
    case -1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 10: case 12: return true;
    default: return false;
    }
}

void check_list(const FormulaToken* list, int16_t parents, const std::string& text) {
    for (size_t i = 0;; ++i) {
        if (list[i].kind == FORMULA_END) return;
        if (list[i].kind > FORMULA_INFINITY) fault("an unknown token kind", text);
        if (list[i].kind == FORMULA_REFERENCE && (list[i].reference < 1 || list[i].reference > parents))
            fault("a reference to no parent", text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        init_calculator();
        formula_alert = never_asked;
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    const int count = data[0] % (PARENTS_MAX + 1);
    size_t at = 1;
    std::deque<GeomObject> numbers;
    std::vector<ValueRecord> values(PARENTS_MAX + 1);
    std::vector<GeomObject*> parents;
    for (int i = 0; i < count && at + 1 < size; ++i, at += 2) {
        GeomObject& n = numbers.emplace_back();
        n.type = &object_types[TYPE_NUMBER - 1];
        n.dash = static_cast<int16_t>(data[at] << 8);
        values[i] = {0, 0, static_cast<int8_t>(data[at + 1]) / 4.0, 0};
        n.values = &values[i];
        n.value_count = 1;
        parents.push_back(&n);
    }
    const size_t text_end = std::min(size, at + static_cast<size_t>(FORMULA_TEXT_MAX + 10));
    std::string text(reinterpret_cast<const char*>(data) + at, text_end - at);
    text.resize(std::strlen(text.c_str()));

    GeomObject formula{};
    formula.type = &object_types[TYPE_NUMBER - 1];
    formula.kind = &tool_kinds[KIND_FORMULA];
    formula.values = &values[PARENTS_MAX];
    formula.value_count = 1;
    formula.parent_count = static_cast<int16_t>(parents.size());
    parents.push_back(nullptr);
    parents.push_back(nullptr);
    formula.parents = parents.data();

    std::string converted = letters_to_references(text, &formula);
    formula_questions_silent = 255;
    calculator_insert_text(converted.c_str(), &formula);
    int16_t position = 0;
    const int16_t code = compile_calc_expression(converted.data(), &position);
    if (code == 0) {
        check_list(compiled_tokens(formula_compiled), formula.parent_count, converted);
        if (!compute_result_units()) fault("no memory for the result unit", converted);
        check_list(compiled_tokens(formula_compiled), formula.parent_count, converted);
        formula.parents[formula.parent_count + 1] = static_cast<GeomObject*>(formula_compiled);
        formula_compiled = nullptr;
        compute_calculation_object(&formula);
        mem_free(&formula.parents[formula.parent_count + 1]);
    } else {
        if (!known_code(code)) fault("an unknown error code", converted);
        if (position < 0 || static_cast<size_t>(position) > converted.size()) fault("an error outside the text", converted);
        if (formula_compiled) fault("a list left after an error", converted);
    }

    std::vector<char> localised(text.begin(), text.end());
    localised.push_back(0);
    localise_number_text(localised.data());
    UnitRecord unit;
    parse_unit_string(text.c_str(), &unit);
    return 0;
}
