// Formula texts typed with the user's separators, made internal: decimal
// commas become points, and the argument separators of min, max, rand and
// random, told apart from decimal commas, become the internal ",".
#include <cstring>
#include <string>

#include "calc/calc.h"
#include "figure/figure.h"

namespace {

constexpr char INTERNAL_DECIMAL = '.';
constexpr char USER_LIST_SEPARATOR = ';';
constexpr char INTERNAL_ARGUMENT_SEPARATOR = ',';
constexpr const char* MARK = "Max";

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool at(const std::string& s, size_t i, const char* word) { return s.compare(i, std::strlen(word), word) == 0; }

// Every min, MIN, max, MAX, rand, RAND, random and RANDOM of the copy reads
// "Max"; other words holding the same letters (sin, inch) are stepped over.
void rename_calls(std::string* copy) {
    std::string& s = *copy;
    for (size_t i = 1; i < s.size();) {
        const char before = s[i - 1];
        if ((at(s, i, "and") || at(s, i, "AND")) && (before == 'R' || before == 'r')) {
            const bool random = at(s, i + 3, "om") || at(s, i + 3, "OM");
            const size_t from = random ? i + 2 : i;
            s.replace(from, 3, MARK);
            i = from + 3;
        } else if ((at(s, i, "in") || at(s, i, "IN") || at(s, i, "ax") || at(s, i, "AX")) &&
                   (before == 'M' || before == 'm')) {
            s.replace(i - 1, 3, MARK);
            i += 2;
        } else {
            ++i;
        }
    }
}

// The argument text of the call whose "(" is at open, with its nested
// parenthesised parts blanked; *close is its ")". False when it has none.
bool call_arguments(const std::string& s, size_t open, size_t* close, std::string* arguments) {
    int depth = 0;
    for (size_t i = open; i < s.size(); ++i) {
        if (s[i] == '(') ++depth;
        else if (s[i] == ')' && --depth == 0) {
            *close = i;
            *arguments = s.substr(open + 1, i - open - 1);
            int nested = 0;
            for (char& c : *arguments) {
                const bool closing = c == ')';
                if (c == '(') ++nested;
                if (nested > 0) c = ' ';
                if (closing && nested > 0) --nested;
            }
            return true;
        }
    }
    return false;
}

// The separator among the call's commas (offsets in `arguments`), or npos
// when their count is none or above three.
size_t argument_separator(const std::string& arguments) {
    size_t commas[4];
    int n = 0;
    for (size_t i = 0; i < arguments.size(); ++i)
        if (arguments[i] == decimal_separator) {
            if (n == 3) return std::string::npos;
            commas[n++] = i;
        }
    const auto digit_at = [&](size_t i) { return i < arguments.size() && is_digit(arguments[i]); };
    switch (n) {
    case 1: return commas[0];
    case 2: return (commas[0] > 0 && digit_at(commas[0] - 1) && digit_at(commas[0] + 1)) ? commas[1] : commas[0];
    case 3: return commas[1];
    default: return std::string::npos;
    }
}

// Writes ";" over the argument separator of each call, innermost first.
int16_t mark_argument_separators(char* text) {
    std::string copy(text);
    rename_calls(&copy);
    for (;;) {
        size_t call = copy.find(MARK);
        if (call == std::string::npos) return 0;
        size_t open, close = 0;
        std::string arguments;
        for (;;) {
            open = copy.find('(', call + 3);
            if (open == std::string::npos) return 1;
            if (!call_arguments(copy, open, &close, &arguments)) return 1;
            const size_t inner = copy.find(MARK, call + 3);
            if (inner == std::string::npos || inner > close) break;
            call = inner;
        }
        // rand() has no arguments to separate.
        const bool empty = arguments.find_first_not_of(" \t") == std::string::npos;
        const size_t separator = argument_separator(arguments);
        if (separator == std::string::npos && !empty) return 2;
        if (!empty) text[open + 1 + separator] = USER_LIST_SEPARATOR;
        copy.replace(call, close - call + 1, close - call + 1, ' ');
        copy.replace(call, 2, "#1");
    }
}

// Digit runs: a decimal separator before a run, or else after it, becomes
// the internal point.
void convert_decimal_separators(char* text) {
    const size_t length = std::strlen(text);
    size_t i = 0;
    while (i < length) {
        while (i < length && !is_digit(text[i])) ++i;
        if (i >= length) break;
        const size_t start = i;
        while (i < length && is_digit(text[i])) ++i;
        if (start > 0 && text[start - 1] == decimal_separator) {
            text[start - 1] = INTERNAL_DECIMAL;
        } else if (i < length && text[i] == decimal_separator) {
            text[i++] = INTERNAL_DECIMAL;
            while (i < length && is_digit(text[i])) ++i;
        } else {
            ++i;
        }
    }
}

}  // namespace

int16_t localise_number_text(char* text) {
    if (decimal_separator == INTERNAL_DECIMAL) return 0;
    if (decimal_separator == ',') {
        const int16_t result = mark_argument_separators(text);
        if (result != 0) return result;
    }
    convert_decimal_separators(text);
    for (char* c = text; *c; ++c)
        if (*c == USER_LIST_SEPARATOR) *c = INTERNAL_ARGUMENT_SEPARATOR;
    return 0;
}
