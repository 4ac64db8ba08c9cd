// The formula compiler: a precedence parser over the scanner's tokens whose
// actions check units, fold constant sub-expressions into one token and
// emit postfix code. An operand either varies with the figure (it holds a
// reference or rand()) or is constant, and then stands as a single
// real-constant token at the end of the code.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "calc/calc.h"
#include "calc/calculator_state.h"
#include "calc/checked_math.h"
#include "calc/formula.h"
#include "calc/formula_texts.h"
#include "figure/figure.h"
#include "shell/toolbox/dialogs.h"
#include "shell/toolbox/toolbox.h"

int16_t formula_error_code;
uint8_t formula_unexpected_character;
uint8_t formula_questions_silent;
uint8_t formula_question_asked;
GeomObject* formula_object;
UnitRecord formula_result_unit;

namespace {

int16_t show_formula_alert(int16_t type, const char* text) {
    set_alert_text(text, "", "", "");
    return run_alert(type);
}

}  // namespace

int16_t (*formula_alert)(int16_t type, const char* text) = show_formula_alert;

namespace {

// Deeper nesting of parentheses, signs, functions and powers is an error.
constexpr int NESTING_MAX = 256;
// Whole exponents up to this magnitude raise the units of a constant.
constexpr int32_t UNIT_POWER_MAX = 8;
constexpr int16_t SYNTAX_ERROR = -1;
enum : int16_t { ERROR_UNITS = 2, ERROR_DIVISION_BY_ZERO = 3, ERROR_NEGATIVE_POWER = 4, ERROR_UNDEFINED_POWER = 5,
                 ERROR_REFUSED = 12 };
// Binding of the binary operators, loosest first; a sign binds between
// OPBIN and OPEXP.
enum : int { PRECEDENCE_PLUS_MINUS = 1, PRECEDENCE_TIMES = 2, PRECEDENCE_POWER = 4 };

struct Operand {
    UnitValue v;  // value (constants), unit, and the index of its last token
    bool varies;
};

struct Compilation {
    std::vector<FormulaToken> code;  // kept between compilations
    ScanToken token;                 // the lookahead
    int depth;
    bool failed;
    int16_t error;
    int32_t error_position;
};
Compilation c;

void advance() {
    expr_next_token(&c.token);
    if (c.token.code == ERR) formula_unexpected_character = 255;
}

// Stops the compilation at the lookahead's place; false.
bool fail(int16_t code) {
    if (!c.failed) {
        c.failed = true;
        c.error = code;
        c.error_position = c.token.start;
    }
    return false;
}

bool expect(int16_t code) {
    if (c.token.code != code) return fail(SYNTAX_ERROR);
    advance();
    return true;
}

int16_t last_index() { return static_cast<int16_t>(c.code.size() - 1); }

FormulaToken real_token(double value) {
    FormulaToken t{};
    t.kind = FORMULA_REAL;
    t.value = value;
    return t;
}

FormulaToken operator_token(char op) {
    FormulaToken t{};
    t.kind = FORMULA_OPERATOR;
    t.op = op;
    return t;
}

void emit(const FormulaToken& t) { c.code.push_back(t); }

// A constant operand takes a new value (its token too).
void set_constant(Operand* o, double value) {
    o->v.value = bounded_result(value);
    c.code[o->v.code_end] = real_token(o->v.value);
}

// The two constants at the end of the code become one, left's place.
void fold(Operand* left, double value, const UnitRecord& unit) {
    c.code.resize(left->v.code_end + 1);
    left->v.unit = unit;
    left->varies = false;
    set_constant(left, value);
}

// Appends the operator after the two operands; the result varies.
void emit_operator(Operand* left, char op, const UnitRecord& unit) {
    emit(operator_token(op));
    left->v.unit = unit;
    left->v.code_end = last_index();
    left->varies = true;
}

// "factor op" right after a varying operand's code; a later operand's code
// moves back two places.
void insert_conversion(Operand* target, Operand* later, double factor, char op) {
    const FormulaToken pair[] = {real_token(factor), operator_token(op)};
    c.code.insert(c.code.begin() + target->v.code_end + 1, std::begin(pair), std::end(pair));
    target->v.code_end = static_cast<int16_t>(target->v.code_end + 2);
    if (later) later->v.code_end = static_cast<int16_t>(later->v.code_end + 2);
}

// Multiplies (op '*') or divides an operand by factor: a constant at once.
void convert(Operand* target, Operand* later, double factor, char op) {
    if (!target->varies) set_constant(target, op == '*' ? target->v.value * factor : target->v.value / factor);
    else insert_conversion(target, later, factor, op);
}

bool has_angle(const UnitRecord& u) { return u.exponent_num[SLOT_ANGLE] != 0; }
bool angle_exponent_is_one(const UnitRecord& u) { return u.exponent_num[SLOT_ANGLE] == u.exponent_den[SLOT_ANGLE]; }
bool ends_in_reference(const Operand& o) { return c.code[o.v.code_end].kind == FORMULA_REFERENCE; }

// A question of the unit rules: answered "OK" without showing in the
// silent cases and after a first question.
bool ask(int16_t type, const std::string& text) {
    if (formula_questions_silent || formula_question_asked) return true;
    formula_question_asked = 255;
    return formula_alert(type, text.c_str()) == 1;
}

std::string question_text(const std::string& message, bool angle_note) {
    std::string text = message + formula_texts[FormulaText::SUBSTITUTE];
    if (angle_note) text += formula_texts[FormulaText::ANGLE_NOTE];
    return text;
}

// The plain operand is read in the display unit of the operand with a unit.
void read_in_display_unit(Operand* plain, const Operand& with, Operand* later) {
    convert(plain, later, with.v.unit.scale, '*');
}

// The unit rule of +, -, min, max and random between; mode 0 both vary, 1
// the left varies, 2 the right varies, 3 neither. False when compilation
// stops.
bool combine_value_units(UnitRecord* result, Operand* left, Operand* right, int mode) {
    bool notice = false, angle_note = false;
    switch (compare_units(left->v.unit, right->v.unit)) {
    case 0: *result = left->v.unit; break;
    case 1:
        *result = left->v.unit;
        read_in_display_unit(right, *left, nullptr);
        notice = mode != 3 && has_angle(left->v.unit) &&
                 !(mode == 1 && angle_exponent_is_one(left->v.unit) && ends_in_reference(*left));
        angle_note = notice;
        break;
    case -1:
        *result = right->v.unit;
        read_in_display_unit(left, *right, right);
        notice = mode != 3 && has_angle(right->v.unit) &&
                 !(mode == 2 && angle_exponent_is_one(right->v.unit) && ends_in_reference(*right));
        angle_note = notice;
        break;
    default:
        *result = unit_none;
        angle_note = (left->varies && has_angle(left->v.unit)) || (right->varies && has_angle(right->v.unit));
        convert(left, right, left->v.unit.scale, '/');
        convert(right, nullptr, right->v.unit.scale, '/');
        notice = true;
        break;
    }
    if (!notice) return true;
    if (!formula_questions_silent && !formula_question_asked) calculator_highlight_position(c.token.start);
    if (!ask(ALERT_ERROR, question_text(formula_texts[FormulaText::INCOMPATIBLE_UNITS], angle_note)))
        return fail(ERROR_UNITS);
    return true;
}

// Makes an operand a plain number in its display unit; false when the user
// refuses.
bool reduce_units(Operand* operand, Operand* later, const std::string& message) {
    if (is_dimensionless(operand->v.unit)) return true;
    if (!ask(ALERT_QUESTION, question_text(message, has_angle(operand->v.unit)))) return fail(ERROR_REFUSED);
    convert(operand, later, operand->v.unit.scale, '/');
    operand->v.unit = unit_none;
    return true;
}

bool reduce_for_power(Operand* operand, Operand* later) {
    return reduce_units(operand, later, formula_texts[FormulaText::POWER_UNITS]);
}

int mode_of(const Operand& left, const Operand& right) {
    return left.varies ? (right.varies ? 0 : 1) : (right.varies ? 2 : 3);
}

bool apply_plus_minus(char op, Operand* left, Operand* right) {
    const int mode = mode_of(*left, *right);
    UnitRecord unit;
    if (!combine_value_units(&unit, left, right, mode)) return false;
    if (mode == 3) fold(left, op == '+' ? left->v.value + right->v.value : left->v.value - right->v.value, unit);
    else emit_operator(left, op, unit);
    return true;
}

bool apply_times_divide(char op, Operand* left, Operand* right) {
    if (op == '/' && !right->varies && right->v.value == 0) return fail(ERROR_DIVISION_BY_ZERO);
    UnitRecord unit;
    multiply_units(&unit, left->v.unit, right->v.unit, op == '*' ? 1 : -1);
    if (left->varies || right->varies) emit_operator(left, op, unit);
    else fold(left, op == '*' ? left->v.value * right->v.value : left->v.value / right->v.value, unit);
    return true;
}

// A constant to a constant power; the exponent is reduced first, the base
// only when the result cannot keep its unit.
bool power_of_values(Operand* base, Operand* exponent) {
    if (!reduce_for_power(exponent, nullptr)) return false;
    int32_t n = 0;
    const bool integral = value_as_integer(exponent->v.value, &n);
    const double a = base->v.value;
    if (a < 0 && !integral) return fail(ERROR_NEGATIVE_POWER);
    if (integral && n < 1 && a == 0) return fail(ERROR_UNDEFINED_POWER);
    UnitRecord unit = unit_none;
    if (integral && std::abs(n) <= UNIT_POWER_MAX) unit_to_rational_power(&unit, base->v.unit, static_cast<int16_t>(n), 1);
    else if (!reduce_for_power(base, exponent)) return false;
    const double b = base->v.value;
    const double value = !integral ? checked_pow(b, exponent->v.value)
                         : n == 0  ? 1.0
                         : n == 1  ? b
                         : n == -1 ? 1.0 / b
                                   : checked_pow(b, n);
    fold(base, value, unit);
    return true;
}

bool apply_power(Operand* left, Operand* right) {
    if (!left->varies && !right->varies) return power_of_values(left, right);
    UnitRecord unit = unit_none;
    if (left->varies && !right->varies) {
        if (!reduce_for_power(right, nullptr)) return false;
        const double e = right->v.value;
        if (e == 2) unit_to_rational_power(&unit, left->v.unit, 2, 1);
        else if (e == 0.5) unit_to_rational_power(&unit, left->v.unit, 1, 2);
        else if (e == 1) unit = left->v.unit;
        else if (!reduce_for_power(left, right)) return false;
    } else {
        if (!reduce_for_power(left, right) || !reduce_for_power(right, nullptr)) return false;
        if (!left->varies && left->v.value < 0) return fail(ERROR_NEGATIVE_POWER);
    }
    emit_operator(left, '^', unit);
    return true;
}

bool apply_binary(const ScanToken& op, Operand* left, Operand* right) {
    switch (op.code) {
    case OPPM: return apply_plus_minus(op.op, left, right);
    case OPBIN: return apply_times_divide(op.op, left, right);
    default: return apply_power(left, right);
    }
}

int binary_precedence(int16_t code) {
    switch (code) {
    case OPPM: return PRECEDENCE_PLUS_MINUS;
    case OPBIN: return PRECEDENCE_TIMES;
    case OPEXP: return PRECEDENCE_POWER;
    default: return 0;
    }
}

bool needs_plain_argument(MathFunction f) {
    switch (f) {
    case MathFunction::log:
    case MathFunction::log10:
    case MathFunction::exp:
    case MathFunction::asin:
    case MathFunction::acos:
    case MathFunction::atan:
    case MathFunction::sinh:
    case MathFunction::argsh:
    case MathFunction::cosh:
    case MathFunction::argch:
    case MathFunction::tanh:
    case MathFunction::argth: return true;
    default: return false;
    }
}

bool is_trigonometric(MathFunction f) { return f == MathFunction::sin || f == MathFunction::cos || f == MathFunction::tan; }
bool rounds(MathFunction f) { return f == MathFunction::floor || f == MathFunction::ceil || f == MathFunction::round; }

double radians_per_angle_unit() {
    switch (current_angle_unit()) {
    case 1: return 0.017453292519943295;
    case 2: return 0.015707963267948967;
    default: return 1.0;
    }
}

std::string function_units_message(MathFunction f) {
    return std::string(formula_texts[FormulaText::FUNCTION_UNITS]) + function_name(f) +
           formula_texts[FormulaText::FUNCTION_UNITS_END];
}

FormulaToken function_token(MathFunction f) {
    FormulaToken t{};
    t.kind = FORMULA_FUNCTION;
    t.function = f;
    return t;
}

bool apply_function(MathFunction f, Operand* arg) {
    if (needs_plain_argument(f) && !reduce_units(arg, nullptr, function_units_message(f))) return false;
    if (!arg->varies) {
        UnitValue result;
        if (const int16_t error = compute_function_on_constant(&result, f, arg->v)) return fail(error);
        arg->v.unit = result.unit;
        set_constant(arg, result.value);
        return true;
    }
    UnitRecord unit;
    function_result_unit(&unit, arg->v.unit, f);
    const double scale = arg->v.unit.scale;
    if (is_trigonometric(f) && !is_plain_angle(arg->v.unit)) {
        if (!reduce_units(arg, nullptr, function_units_message(f))) return false;
        if (const double factor = radians_per_angle_unit(); factor != 1.0) convert(arg, nullptr, factor, '*');
    }
    const bool display = rounds(f) && scale != 1 && scale != 0;
    if (display) convert(arg, nullptr, scale, '/');
    emit(function_token(f));
    if (display) {
        emit(real_token(scale));
        emit(operator_token('*'));
    }
    arg->v.unit = unit;
    arg->v.code_end = last_index();
    return true;
}

// min(x) or max(x) of one constant, as a comma taken for a decimal point
// leaves min(3,7): the whole part against the digits after the point.
double one_argument_extreme(char op, double x) {
    const double whole = std::floor(x), rest = x - whole;
    int32_t digits = 0;
    if (rest != 0) {
        char text[32];
        const auto [end, error] = std::to_chars(text, text + sizeof text - 1, rest, std::chars_format::general, 6);
        if (error == std::errc()) {
            *end = 0;
            if (end - text > 2) std::from_chars(text + 2 + (text[2] == '+'), end, digits);
        }
    }
    return op == 'm' ? std::min(whole, static_cast<double>(digits)) : std::max(whole, static_cast<double>(digits));
}

bool apply_two_arguments(int16_t code, char op, Operand* left, Operand* right) {
    const int mode = mode_of(*left, *right);
    UnitRecord unit;
    if (!combine_value_units(&unit, left, right, mode)) return false;
    const char emitted = code == OPRAND ? 'r' : op;
    if (mode != 3) {
        emit_operator(left, emitted, unit);
        return true;
    }
    const double a = left->v.value, b = right->v.value;
    const double value = emitted == 'r' ? random_between(a, b) : emitted == 'm' ? (a <= b ? a : b) : (a >= b ? a : b);
    fold(left, value, unit);
    return true;
}

bool parse_expression(int min_precedence, Operand* out);

// min, max or rand and their parentheses.
bool parse_call(Operand* out) {
    const ScanToken name = c.token;
    advance();
    if (!expect('(')) return false;
    if (name.code == OPRAND && c.token.code == ')') {
        advance();
        emit(operator_token('R'));
        *out = Operand{{0, unit_none, last_index()}, true};
        return true;
    }
    if (!parse_expression(PRECEDENCE_PLUS_MINUS, out)) return false;
    if (c.token.code == ')' && name.code == OPEXT && !out->varies) {
        advance();
        set_constant(out, one_argument_extreme(name.op, out->v.value));
        return true;
    }
    if (!expect(',')) return false;
    Operand right;
    if (!parse_expression(PRECEDENCE_PLUS_MINUS, &right) || !expect(')')) return false;
    return apply_two_arguments(name.code, name.op, out, &right);
}

bool parse_reference(Operand* out) {
    const int16_t parents = formula_object ? formula_object->parent_count : 0;
    const int32_t n = c.token.reference;
    if (c.token.reference_digits > FORMULA_REFERENCE_DIGITS || n < 1 || n > parents) return fail(SYNTAX_ERROR);
    FormulaToken t{};
    t.kind = FORMULA_REFERENCE;
    t.reference = n;
    emit(t);
    *out = Operand{{0, unit_none, last_index()}, true};
    object_reference_unit(&out->v.unit, formula_object, static_cast<int16_t>(n));
    advance();
    return true;
}

bool parse_primary(Operand* out) {
    switch (c.token.code) {
    case NBRE:
    case NBREINFINI: {
        FormulaToken t = real_token(c.token.number.value);
        if (c.token.code == NBREINFINI) t.kind = FORMULA_INFINITY;
        emit(t);
        *out = Operand{c.token.number, false};
        out->v.code_end = last_index();
        advance();
        return true;
    }
    case VAR: return parse_reference(out);
    case '(':
        advance();
        return parse_expression(PRECEDENCE_PLUS_MINUS, out) && expect(')');
    case OPUN: {
        const MathFunction f = c.token.function;
        advance();
        return expect('(') && parse_expression(PRECEDENCE_PLUS_MINUS, out) && expect(')') && apply_function(f, out);
    }
    case OPEXT:
    case OPRAND: return parse_call(out);
    default: return fail(SYNTAX_ERROR);
    }
}

// A sign binds tighter than * and / and looser than ^.
bool parse_signed(Operand* out) {
    if (c.token.code != OPPM) return parse_primary(out);
    const char sign = c.token.op;
    advance();
    if (!parse_expression(PRECEDENCE_POWER, out)) return false;
    if (sign == '-') {
        if (out->varies) emit_operator(out, 'n', out->v.unit);
        else set_constant(out, -out->v.value);
    }
    return true;
}

struct Nesting {
    Nesting() { ++c.depth; }
    ~Nesting() { --c.depth; }
};

bool parse_expression(int min_precedence, Operand* out) {
    const Nesting nesting;
    if (c.depth > NESTING_MAX) return fail(SYNTAX_ERROR);
    if (!parse_signed(out)) return false;
    while (true) {
        const int precedence = binary_precedence(c.token.code);
        if (precedence == 0 || precedence < min_precedence) return true;
        const ScanToken op = c.token;
        advance();
        Operand right;
        const int next = op.code == OPEXP ? precedence : precedence + 1;
        if (!parse_expression(next, &right) || !apply_binary(op, out, &right)) return false;
    }
}

// The first line that holds an expression; true with the code for it (no
// code for a text of empty lines).
bool parse_first_line() {
    advance();
    while (c.token.code == '\n') advance();
    if (c.token.code == SCAN_END_OF_TEXT) {
        formula_result_unit = unit_none;
        return true;
    }
    Operand line;
    if (!parse_expression(PRECEDENCE_PLUS_MINUS, &line)) return false;
    if (c.token.code != '\n') return fail(SYNTAX_ERROR);  // the line is complete: nothing after it is read
    if (!line.varies) {
        c.code.clear();
        emit(real_token(line.v.value));
    }
    formula_result_unit = line.v.unit;
    return true;
}

void reset_compilation() {
    formula_error_code = 0;
    formula_unexpected_character = 0;
    formula_question_asked = 0;
    reset_unit_names();
    c.code.clear();
    c.code.reserve(20);
    c.depth = 0;
    c.failed = false;
    c.error = 0;
    c.error_position = 0;
}

// The finished code, with its end token, in a block of its own; null when
// memory runs out.
void* copy_code() {
    FormulaToken end{};
    end.kind = FORMULA_END;
    emit(end);
    const int32_t bytes = static_cast<int32_t>(c.code.size() * sizeof(FormulaToken));
    void* block = mem_alloc(bytes);
    if (block) std::memcpy(block, c.code.data(), bytes);
    return block;
}

}  // namespace

int16_t compile_calc_expression(char* text, int16_t* error_position) {
    int16_t ignored = 0;
    if (!error_position) error_position = &ignored;
    *error_position = 0;
    const size_t length = text ? std::strlen(text) : 0;
    reset_compilation();
    if (length == 0) return SYNTAX_ERROR;
    if (length > static_cast<size_t>(FORMULA_TEXT_MAX)) {
        *error_position = static_cast<int16_t>(FORMULA_TEXT_MAX);
        return SYNTAX_ERROR;
    }
    expr_restart(text, static_cast<int32_t>(length));
    const bool parsed = parse_first_line();
    if (!parsed) {
        *error_position = static_cast<int16_t>(std::min<int32_t>(c.error_position, static_cast<int32_t>(length)));
        formula_error_code = c.error;
        return c.error;
    }
    void* block = copy_code();
    if (!block) return SYNTAX_ERROR;
    mem_free(&formula_compiled);
    formula_compiled = block;
    return 0;
}
