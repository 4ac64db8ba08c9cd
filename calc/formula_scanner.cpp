// The formula scanner: numbers with their units, π and infinity, object
// references, operators, and the names of functions, min, max and rand. At
// each place the longest match wins; letter case matters.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <numbers>
#include <vector>

#include "calc/checked_math.h"
#include "calc/formula.h"

namespace {

constexpr char DIVISION_SIGN = '\xF6';  // code page 437; the table below spells π \xE3, ∞ \xEC, √ \xFB, ° \xF8
// A decimal number may follow at most this many blanks (or one tab).
constexpr int DECIMAL_BLANKS_MAX = 4;
// A unit may follow its number after at most this many blanks (or one tab).
constexpr int UNIT_BLANKS_MAX = 6;
// The longest unit text kept for parse_unit_string.
constexpr size_t UNIT_TEXT_MAX = 31;

// One name of the language and the token it gives.
struct NameEntry {
    const char* spelling;
    int16_t code;
    MathFunction function;  // OPUN
    char op;                // OPEXT 'm' or 'M'; NBRE 'p' π, NBREINFINI 'i'
};

using F = MathFunction;
constexpr NameEntry names[] = {
    {"ABS", OPUN, F::fabs, 0}, {"Abs", OPUN, F::fabs, 0}, {"abs", OPUN, F::fabs, 0}, {"fabs", OPUN, F::fabs, 0},
    {"Sq", OPUN, F::sqr, 0}, {"SQR", OPUN, F::sqr, 0}, {"Sqr", OPUN, F::sqr, 0}, {"sqr", OPUN, F::sqr, 0},
    {"\xFB", OPUN, F::sqrt, 0}, {"Rac", OPUN, F::sqrt, 0}, {"SQRT", OPUN, F::sqrt, 0}, {"SqRt", OPUN, F::sqrt, 0},
    {"Sqrt", OPUN, F::sqrt, 0}, {"sqrt", OPUN, F::sqrt, 0},
    {"LN", OPUN, F::log, 0}, {"Ln", OPUN, F::log, 0}, {"ln", OPUN, F::log, 0}, {"Log", OPUN, F::log, 0},
    {"lg", OPUN, F::log10, 0}, {"log", OPUN, F::log10, 0}, {"lg10", OPUN, F::log10, 0}, {"log10", OPUN, F::log10, 0},
    {"EXP", OPUN, F::exp, 0}, {"Exp", OPUN, F::exp, 0}, {"exp", OPUN, F::exp, 0},
    {"FLOOR", OPUN, F::floor, 0}, {"Floor", OPUN, F::floor, 0}, {"floor", OPUN, F::floor, 0},
    {"CEIL", OPUN, F::ceil, 0}, {"Ceil", OPUN, F::ceil, 0}, {"ceil", OPUN, F::ceil, 0},
    {"Ceiling", OPUN, F::ceil, 0}, {"ceiling", OPUN, F::ceil, 0},
    {"ROUND", OPUN, F::round, 0}, {"Round", OPUN, F::round, 0}, {"round", OPUN, F::round, 0},
    {"SIGN", OPUN, F::sign, 0}, {"Sign", OPUN, F::sign, 0}, {"sign", OPUN, F::sign, 0},
    {"SIGNE", OPUN, F::sign, 0}, {"Signe", OPUN, F::sign, 0}, {"signe", OPUN, F::sign, 0},
    {"SIN", OPUN, F::sin, 0}, {"Sin", OPUN, F::sin, 0}, {"sin", OPUN, F::sin, 0},
    {"asin", OPUN, F::asin, 0}, {"ARCSIN", OPUN, F::asin, 0}, {"ArcSin", OPUN, F::asin, 0}, {"arcsin", OPUN, F::asin, 0},
    {"COS", OPUN, F::cos, 0}, {"Cos", OPUN, F::cos, 0}, {"cos", OPUN, F::cos, 0},
    {"acos", OPUN, F::acos, 0}, {"ARCCOS", OPUN, F::acos, 0}, {"ArcCos", OPUN, F::acos, 0}, {"arccos", OPUN, F::acos, 0},
    {"TAN", OPUN, F::tan, 0}, {"Tan", OPUN, F::tan, 0}, {"tan", OPUN, F::tan, 0},
    {"atan", OPUN, F::atan, 0}, {"ARCTAN", OPUN, F::atan, 0}, {"ArcTan", OPUN, F::atan, 0}, {"arctan", OPUN, F::atan, 0},
    {"Sh", OPUN, F::sinh, 0}, {"sh", OPUN, F::sinh, 0}, {"SINH", OPUN, F::sinh, 0}, {"SinH", OPUN, F::sinh, 0},
    {"sinh", OPUN, F::sinh, 0},
    {"ARCSH", OPUN, F::argsh, 0}, {"ARGSH", OPUN, F::argsh, 0}, {"ASINH", OPUN, F::argsh, 0},
    {"ArcSh", OPUN, F::argsh, 0}, {"ArgSh", OPUN, F::argsh, 0}, {"arcsh", OPUN, F::argsh, 0},
    {"argsh", OPUN, F::argsh, 0}, {"asinh", OPUN, F::argsh, 0}, {"ArSinh", OPUN, F::argsh, 0},
    {"Arsinh", OPUN, F::argsh, 0}, {"arsinh", OPUN, F::argsh, 0}, {"ArcSinh", OPUN, F::argsh, 0},
    {"arcsinh", OPUN, F::argsh, 0},
    {"Ch", OPUN, F::cosh, 0}, {"ch", OPUN, F::cosh, 0}, {"COSH", OPUN, F::cosh, 0}, {"CosH", OPUN, F::cosh, 0},
    {"cosh", OPUN, F::cosh, 0},
    {"ACOSH", OPUN, F::argch, 0}, {"ARCCH", OPUN, F::argch, 0}, {"ARGCH", OPUN, F::argch, 0},
    {"ArcCh", OPUN, F::argch, 0}, {"ArgCh", OPUN, F::argch, 0}, {"acosh", OPUN, F::argch, 0},
    {"arcch", OPUN, F::argch, 0}, {"argch", OPUN, F::argch, 0}, {"ArCosh", OPUN, F::argch, 0},
    {"Arcosh", OPUN, F::argch, 0}, {"arcosh", OPUN, F::argch, 0}, {"ArcCosh", OPUN, F::argch, 0},
    {"arccosh", OPUN, F::argch, 0},
    {"TANH", OPUN, F::tanh, 0}, {"TanH", OPUN, F::tanh, 0}, {"tanh", OPUN, F::tanh, 0},
    {"ArTh", OPUN, F::argth, 0}, {"Arth", OPUN, F::argth, 0}, {"arth", OPUN, F::argth, 0},
    {"ARCTH", OPUN, F::argth, 0}, {"ARGTH", OPUN, F::argth, 0}, {"ATANH", OPUN, F::argth, 0},
    {"ArcTh", OPUN, F::argth, 0}, {"ArgTh", OPUN, F::argth, 0}, {"arcth", OPUN, F::argth, 0},
    {"argth", OPUN, F::argth, 0}, {"atanh", OPUN, F::argth, 0}, {"ArcTanh", OPUN, F::argth, 0},
    {"arctanh", OPUN, F::argth, 0},
    {"RAND", OPRAND, F::identite, 0}, {"Rand", OPRAND, F::identite, 0}, {"rand", OPRAND, F::identite, 0},
    {"RANDOM", OPRAND, F::identite, 0}, {"Random", OPRAND, F::identite, 0}, {"random", OPRAND, F::identite, 0},
    {"MIN", OPEXT, F::identite, 'm'}, {"Min", OPEXT, F::identite, 'm'}, {"min", OPEXT, F::identite, 'm'},
    {"MAX", OPEXT, F::identite, 'M'}, {"Max", OPEXT, F::identite, 'M'}, {"max", OPEXT, F::identite, 'M'},
    {"\xE3", NBRE, F::identite, 'p'}, {"pi", NBRE, F::identite, 'p'}, {"Pi", NBRE, F::identite, 'p'},
    {"PI", NBRE, F::identite, 'p'},
    {"\xEC", NBREINFINI, F::identite, 'i'}, {"infini", NBREINFINI, F::identite, 'i'},
    {"infinite", NBREINFINI, F::identite, 'i'},
};

// The canonical names, in the order of MathFunction.
constexpr const char* canonical_names[] = {
    "fabs", "sqr", "sqrt", "log", "log10", "exp", "floor", "ceil", "round", "sin", "asin", "cos",
    "acos", "tan", "atan", "sinh", "argsh", "cosh", "argch", "tanh", "argth", "identite", "sign",
};

// The unit spellings a number may carry.
constexpr const char* unit_spellings[] = {
    "cm", "mm", "m", "km", "inch", "inches", "\"", "feet", "foot", "mile", "miles",
    "rad", "rd", "Rd", "\xF8", "deg", "degree", "gr", "Gr", "grad",
};

struct Scanner {
    const char* text = nullptr;
    int32_t length = 0;
    int32_t at = 0;        // the next byte; `length` is the line end read after the text
    bool line_end_read = false;
};
Scanner scanner;

// The byte at i of the text followed by its line end ("\n", then 0).
char byte_at(int32_t i) {
    if (i < scanner.length) return scanner.text[i];
    return i == scanner.length ? '\n' : 0;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The length of spelling when the text holds it at i, else 0.
int32_t match_length(int32_t i, const char* spelling) {
    int32_t k = 0;
    for (; spelling[k]; ++k)
        if (byte_at(i + k) != spelling[k]) return 0;
    return k;
}

// The names by their first byte.
struct NameIndex {
    std::array<std::vector<const NameEntry*>, 256> by_first;
    NameIndex() {
        for (const NameEntry& n : names) by_first[static_cast<uint8_t>(n.spelling[0])].push_back(&n);
    }
};

// The length of the longest name at i (0 none), its entry in *found.
int32_t match_name(int32_t i, const NameEntry** found) {
    static const NameIndex index;
    int32_t best = 0;
    for (const NameEntry* n : index.by_first[static_cast<uint8_t>(byte_at(i))]) {
        const int32_t len = match_length(i, n->spelling);
        if (len > best) {
            best = len;
            *found = n;
        }
    }
    return best;
}

int32_t match_unit_spelling(int32_t i) {
    int32_t best = 0;
    for (const char* s : unit_spellings) best = std::max(best, match_length(i, s));
    return best;
}

// An exponent at i: an optional "^", an optional "-", one digit 1-9; its
// length, 0 when there is none.
int32_t match_exponent(int32_t i) {
    int32_t k = i;
    if (byte_at(k) == '^') ++k;
    if (byte_at(k) == '-') ++k;
    return byte_at(k) >= '1' && byte_at(k) <= '9' ? k + 1 - i : 0;
}

// A unit at i (its blanks before it included): its length, 0 when none
// follows. "/" and a second spelling belong to it only with an exponent.
int32_t match_unit(int32_t i) {
    int32_t k = i;
    if (byte_at(k) == '\t') ++k;
    else
        while (byte_at(k) == ' ' && k - i < UNIT_BLANKS_MAX) ++k;
    const int32_t spelling = match_unit_spelling(k);
    if (spelling == 0) return 0;
    k += spelling;
    k += match_exponent(k);
    if (byte_at(k) == '/') {
        const int32_t second = match_unit_spelling(k + 1);
        const int32_t exponent = second ? match_exponent(k + 1 + second) : 0;
        if (exponent) k += 1 + second + exponent;
    }
    return k - i;
}

// A decimal number at i (digits with a point, or an exponent): its length,
// 0 when there is none.
int32_t match_decimal(int32_t i) {
    int32_t k = i;
    while (is_digit(byte_at(k))) ++k;
    const int32_t digits = k - i;
    bool point = false;
    if (byte_at(k) == '.') {
        int32_t after = k + 1;
        while (is_digit(byte_at(after))) ++after;
        if (digits > 0 || after > k + 1) {
            point = true;
            k = after;
        }
    }
    if (byte_at(k) == 'E' || byte_at(k) == 'e') {
        int32_t e = k + 1;
        if (byte_at(e) == '+' || byte_at(e) == '-') ++e;
        if (is_digit(byte_at(e))) {
            while (is_digit(byte_at(e))) ++e;
            return e - i;
        }
    }
    return point ? k - i : 0;
}

int32_t match_integer(int32_t i) {
    int32_t k = i;
    while (is_digit(byte_at(k))) ++k;
    return k - i;
}

// A decimal text read as a real ("E5" alone reads as 0); an overflow gives
// the largest double.
double decimal_value(int32_t from, int32_t to) {
    double value = 0;
    const auto [end, error] = std::from_chars(scanner.text + from, scanner.text + to, value);
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value: tell an overflow from an underflow.
        const char* e = std::find_if(scanner.text + from, scanner.text + to, [](char c) { return c == 'e' || c == 'E'; });
        return (e + 1 < scanner.text + to && e[1] == '-') ? 0.0 : NO_ROOT_VALUE;
    }
    (void)end;
    return value;
}

// The value of an integer text: a real when it does not fit 32 bits.
double integer_value(int32_t from, int32_t to) {
    while (from < to && byte_at(from) == '0') ++from;
    int64_t value = 0;
    for (int32_t k = from; k < to && value <= INT32_MAX; ++k) value = value * 10 + (byte_at(k) - '0');
    if (value <= INT32_MAX) return static_cast<double>(value);
    return decimal_value(from, to);
}

// The unit of the text [from, to) read into token's number, which is then
// in base units (infinity stays the largest double).
void read_unit(int32_t from, int32_t to, ScanToken* token, bool infinite) {
    token->number.unit = unit_none;
    if (to > from) {
        char unit_text[UNIT_TEXT_MAX + 1];
        const size_t n = std::min<size_t>(static_cast<size_t>(to - from), UNIT_TEXT_MAX);
        std::memcpy(unit_text, scanner.text + from, n);
        unit_text[n] = 0;
        parse_unit_string(unit_text, &token->number.unit);
    }
    if (!infinite) token->number.value = bounded_result(token->number.value * token->number.unit.scale);
}

// Whether [from, to) holds at most `most` bytes, all spaces.
bool only_spaces(int32_t from, int32_t to, int32_t most) {
    if (to - from > most) return false;
    for (int32_t k = from; k < to; ++k)
        if (byte_at(k) != ' ') return false;
    return true;
}

// A number at i, its blanks in front included: true with the token filled.
bool scan_number(int32_t i, ScanToken* token) {
    int32_t k = i;
    while (is_blank(byte_at(k))) ++k;
    const bool decimal_allowed = (k - i == 1 && byte_at(i) == '\t') || only_spaces(i, k, DECIMAL_BLANKS_MAX);
    const int32_t decimal = decimal_allowed ? match_decimal(k) : 0;
    const int32_t integer = match_integer(k);
    if (decimal == 0 && integer == 0) return false;
    const int32_t end = k + std::max(decimal, integer);
    token->code = NBRE;
    token->number.value = decimal > integer ? decimal_value(k, end) : integer_value(k, end);
    const int32_t unit = match_unit(end);
    read_unit(end, end + unit, token, false);
    scanner.at = end + unit;
    return true;
}

// π or infinity, and the unit after it.
void scan_constant_name(const NameEntry& name, int32_t end, ScanToken* token) {
    const bool infinite = name.code == NBREINFINI;
    token->code = name.code;
    token->number.value = infinite ? NO_ROOT_VALUE : std::numbers::pi;
    const int32_t unit = match_unit(end);
    read_unit(end, end + unit, token, infinite);
    scanner.at = end + unit;
}

// "#" and its digits.
void scan_reference(int32_t i, ScanToken* token) {
    int32_t k = i + 1;
    while (is_digit(byte_at(k))) ++k;
    token->code = VAR;
    token->reference_digits = static_cast<int16_t>(k - i - 1);
    token->reference = 0;
    if (token->reference_digits <= FORMULA_REFERENCE_DIGITS)
        for (int32_t d = i + 1; d < k; ++d) token->reference = token->reference * 10 + (byte_at(d) - '0');
    scanner.at = k;
}

// Operators and punctuation at i; false for any other byte.
bool scan_operator(int32_t i, ScanToken* token) {
    const char c = byte_at(i);
    scanner.at = i + 1;
    switch (c) {
    case '+':
    case '-': {
        int minus = 0;
        int32_t k = i;
        for (; byte_at(k) == '+' || byte_at(k) == '-'; ++k) minus += byte_at(k) == '-';
        token->code = OPPM;
        token->op = minus % 2 ? '-' : '+';
        scanner.at = k;
        return true;
    }
    case '*': token->code = OPBIN; token->op = '*'; return true;
    case '/':
    case ':':
    case DIVISION_SIGN: token->code = OPBIN; token->op = '/'; return true;
    case '^': token->code = OPEXP; return true;
    case ',':
    case ';': token->code = ','; return true;
    case '(':
    case ')': token->code = c; return true;
    case '\n':
    case '\r': token->code = '\n'; return true;
    default: return false;
    }
}

}  // namespace

const char* function_name(MathFunction function) { return canonical_names[static_cast<int>(function)]; }

void expr_restart(const char* text, int32_t length) {
    scanner.text = text;
    scanner.length = length;
    scanner.at = 0;
}

void expr_next_token(ScanToken* token) {
    *token = ScanToken{};
    while (true) {
        const int32_t i = scanner.at;
        token->start = i;
        if (i > scanner.length) {
            token->code = SCAN_END_OF_TEXT;
            return;
        }
        const char c = byte_at(i);
        if (is_blank(c)) {
            if (scan_number(i, token)) return;
            scanner.at = i + 1;
            continue;
        }
        const NameEntry* name = nullptr;
        const int32_t name_length = match_name(i, &name);
        const int32_t number_length = std::max(match_decimal(i), match_integer(i));
        if (number_length > 0 && number_length >= name_length) {
            scan_number(i, token);
            return;
        }
        if (name_length > 0) {
            if (name->code == NBRE || name->code == NBREINFINI) {
                scan_constant_name(*name, i + name_length, token);
                return;
            }
            token->code = name->code;
            token->function = name->function;
            token->op = name->op;
            scanner.at = i + name_length;
            return;
        }
        if (c == '#' && is_digit(byte_at(i + 1))) {
            scan_reference(i, token);
            return;
        }
        if (scan_operator(i, token)) return;
        token->code = ERR;
        scanner.at = i + 1;
        return;
    }
}
