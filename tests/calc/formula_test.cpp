// The formula language: texts to compiled lists or errors, the unit rules
// and their questions, the unit of the result, evaluation, and the compute
// of formula objects.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <numbers>
#include <string>
#include <vector>

#include "calc/calc.h"
#include "calc/calc_internal.h"
#include "calc/checked_math.h"
#include "calc/formula.h"
#include "figure/figure.h"
#include "figure/interactions.h"
#include "platform/keys.h"
#include "figure/random.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"

namespace {

// The high hex digit of a unit code is the dimension and the low one the unit: 0x20, 0x21 and 0x22
// are millimetres, centimetres and metres, 0x41 is square centimetres, and 0 is a plain number.
constexpr uint8_t NONE = 0, CM = 0x21, CM2 = 0x41, RADIANS = 0x80, DEGREES = 0x81;

// Number objects and formulas on them; they live as long as the board.
struct Board {
    // Deques, because formulas keep raw pointers into these containers. Adding at the end of a
    // deque leaves the existing elements where they are, while a growing vector would move the
    // objects and leave the pointers dangling.
    std::deque<GeomObject> objects;
    std::deque<std::vector<ValueRecord>> records;
    std::deque<std::vector<GeomObject*>> parent_lists;

    // The value goes into z of a single record and the unit code into the high byte of dash.
    // Lengths are stored in pixels, so at 30 pixels per centimetre number(60, CM) is 2 cm; angles
    // are stored in radians even when their code says degrees.
    GeomObject* number(double value, uint8_t code = NONE) {
        GeomObject& o = objects.emplace_back();
        o.type = &object_types[TYPE_NUMBER - 1];
        o.dash = static_cast<int16_t>(code << 8);
        records.push_back({{0, 0, value, 0}});
        o.values = records.back().data();
        o.value_count = 1;
        return &o;
    }
    // A formula on the parents, with its two slots for text and list.
    GeomObject* formula(std::vector<GeomObject*> parents) {
        // Starting from a plain number gives the formula a value record of its own, so one formula
        // can be the parent of another.
        GeomObject* f = number(0);
        f->kind = &tool_kinds[KIND_FORMULA];
        // The count is taken before the two null slots are added, so it covers the real parents
        // alone. The text sits at parents[parent_count] and the compiled list one place further.
        f->parent_count = static_cast<int16_t>(parents.size());
        parents.push_back(nullptr);
        parents.push_back(nullptr);
        parent_lists.push_back(std::move(parents));
        f->parents = parent_lists.back().data();
        return f;
    }
    ~Board() {
        // The board frees the compiled list but leaves the text slot alone, because a test may
        // point that slot at a local array, which must not reach mem_free.
        for (GeomObject& o : objects)
            if (o.kind == &tool_kinds[KIND_FORMULA]) mem_free(&o.parents[o.parent_count + 1]);
    }
};

// Without a precision std::to_chars writes the shortest digits that read back as the same double,
// so folded constants can be compared as text without loss: 6000000 becomes 6e+06.
std::string shortest(double v) {
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, v);
    return error == std::errc() ? std::string(text, end) : "?";
}

// A list as "#1 30 / floor 30 *": references, constants, operators, names.
std::string describe(const FormulaToken* t) {
    std::string out;
    // A list carries no length; FORMULA_END closes it. A blank text compiles to a list that ends
    // at once and is described as an empty string.
    for (; t->kind != FORMULA_END; ++t) {
        if (!out.empty()) out += ' ';
        switch (t->kind) {
        case FORMULA_REFERENCE: out += '#' + std::to_string(t->reference); break;
        case FORMULA_OPERATOR: out += t->op; break;
        case FORMULA_FUNCTION: out += function_name(t->function); break;
        case FORMULA_REAL: out += shortest(t->value); break;
        case FORMULA_INFINITY: out += "inf"; break;
        default: out += '?';
        }
    }
    return out;
}

// The questions asked, answered from a list (then "OK").
std::vector<std::string> questions;
std::vector<int16_t> answers;
// Takes the place of the alert through formula_alert. The texts come in code page 437 and are kept
// as UTF-8, so tests can compare them with ordinary literals. With no answer queued it returns 1,
// which is OK; tests queue 2 for a refusal.
int16_t answer_question(int16_t, const char* text) {
    questions.push_back(utf8_from_cp437(text));
    if (answers.empty()) return 1;
    const int16_t a = answers.front();
    answers.erase(answers.begin());
    return a;
}

struct Compiled {
    int16_t code;
    int16_t position;
    std::string list;  // on success
};

class Formula : public testing::Test {
  protected:
    Board board;
    void SetUp() override {
        // The expected lists rest on 30 pixels per centimetre: "3 cm" folds to 90 and "1 cm2" to
        // 900. Setting the scale before each test keeps a value changed elsewhere from leaking in.
        length_scale = 30.0;
        preferences = preference_start_values;
        formula_alert = answer_question;
        formula_questions_silent = 0;
        questions.clear();
        answers.clear();
    }
    void TearDown() override {
        // A list that was not handed to a formula still belongs to formula_compiled and is freed
        // here. formula_object is cleared because the board and its objects are destroyed after
        // TearDown.
        mem_free(&formula_compiled);
        formula_object = nullptr;
        preferences = preference_start_values;
    }
    // Compiles for formula; the list stays in formula_compiled.
    Compiled compile(const std::string& text, GeomObject* formula = nullptr) {
        // This has to come before the compile call, since it passes on the object whose parents
        // the references name. With a null formula even "#1" is an error.
        calculator_insert_text(text.c_str(), formula);
        std::string buffer = text;
        // No case expects -99, so a compilation that leaves the position unset shows up as a
        // mismatch. A successful one is expected to write 0.
        int16_t position = -99;
        const int16_t code = compile_calc_expression(buffer.data(), &position);
        Compiled c{code, position, ""};
        if (code == 0) c.list = describe(compiled_tokens(formula_compiled));
        return c;
    }
    // The compiled list becomes the formula's.
    void take_list(GeomObject* formula) {
        // The old list is freed before its slot is overwritten, and formula_compiled is cleared
        // after the move, so the list has one owner and TearDown does not free it a second time.
        mem_free(&formula->parents[formula->parent_count + 1]);
        formula->parents[formula->parent_count + 1] = static_cast<GeomObject*>(formula_compiled);
        formula_compiled = nullptr;
    }
};

struct ListCase {
    const char* text;
    const char* list;
};

TEST_F(Formula, TextsCompileToTheirLists) {
    // #1 a plain number, #2 a length in cm, #3 an angle in degrees.
    GeomObject* f = board.formula({board.number(2), board.number(60, CM), board.number(0.5, DEGREES)});
    // Lists are in postfix order with constant parts already folded. A constant added to a length
    // is taken in that length's unit: in "2+#2" the 2 means 2 cm and becomes 60. floor works on
    // the number of centimetres, hence the division by 30 before it and the multiplication after.
    // A line break after the formula ends it, while leading ones are skipped.
    const ListCase cases[] = {
        {"2+3*4", "14"},
        {"#1*2+3", "#1 2 * 3 +"},
        {"--3", "3"},
        {"+-+3", "-3"},
        {"2:4", "0.5"},
        {"2\xF6" "4", "0.5"},
        {"2^3^2", "512"},
        {"-2^2", "-4"},
        {"2*-3", "-6"},
        {"2^-1", "0.5"},
        {"#1-#1-#1", "#1 #1 - #1 -"},
        {"#1^#1^#1", "#1 #1 #1 ^ ^"},
        {"-#1*#1", "#1 n #1 *"},
        {"-#1^2", "#1 2 ^ n"},
        {"+#1", "#1"},
        {"3 cm", "90"},
        {"3cm", "90"},
        {"3\tcm", "90"},
        {"2 km", "6e+06"},
        {"1 cm^2", "900"},
        {"1 cm2", "900"},
        {"pi", "3.141592653589793"},
        {"\xE3", "3.141592653589793"},
        {"PI*2", "6.283185307179586"},
        {"\xEC", "1.7976931348623157e+308"},
        {"infinite", "1.7976931348623157e+308"},
        {"12345678901", "12345678901"},
        {"007", "7"},
        {"E5", "0"},
        {"1.E5", "1e+05"},
        {".5", "0.5"},
        {"2e-3", "0.002"},
        {"rand()", "R"},
        {"min(3.7)", "3"},
        {"max(3.25)", "25"},
        {"min(3,7)", "3"},
        {"Max(3;7)", "7"},
        {"max(#1,2)", "#1 2 M"},
        {"random(#1,2)", "#1 2 r"},
        {"abs(#1)+sqrt(4)", "#1 fabs 2 +"},
        {"sin(#1)", "#1 sin"},
        {"floor(#2)", "#2 30 / floor 30 *"},
        {"sqrt(#2*#2)", "#2 #2 * sqrt"},
        {"#2+2", "#2 60 +"},
        {"2+#2", "60 #2 +"},
        {"#2*2", "#2 2 *"},
        {"#2^2", "#2 2 ^"},
        {"1+2\n#9", "3"},
        {"\n\n5", "5"},
        {"   ", ""},
    };
    for (const ListCase& c : cases) {
        const Compiled r = compile(c.text, f);
        EXPECT_EQ(r.code, 0) << c.text;
        EXPECT_EQ(r.list, c.list) << c.text;
    }
    EXPECT_TRUE(questions.empty());
}

struct ErrorCase {
    const char* text;
    // In these cases -1 is a text that cannot be parsed. Positive codes are calculations without a
    // result: 3 is a division by zero, 4 a negative base whose exponent is not known to be whole,
    // 5 zero raised to zero or to a negative power.
    int16_t code;
    // A zero-based offset into the text. "sinx" stops at 3, on the x; an arithmetic error is
    // noticed once the operand has been read, so "2/0" reports 3, the end of the text.
    int16_t position;
    bool unexpected;
};

TEST_F(Formula, ErrorsStopAtTheirPlace) {
    GeomObject* f = board.formula({board.number(1), board.number(2)});
    // The compiler gives up on nested parentheses at offset 256, before it gets to the end of
    // these 300. The string is a named variable so that the pointer from c_str() stays valid as
    // long as the table uses it.
    const std::string deep(300, '(');
    const ErrorCase cases[] = {
        {"", -1, 0, false},
        {"(1", -1, 2, false},
        {"2 3", -1, 1, false},  // a number takes its blanks,
        {"sinx", -1, 3, true},
        {"3 + x", -1, 4, true},
        {"1+y*2", -1, 2, true},
        {"2/0", 3, 3, false},
        {"#1/0", 3, 4, false},
        {"sqrt(-4)", 6, 8, false},
        {"log(-1)", 7, 7, false},
        {"argch(0.5)", 8, 10, false},
        {"asin(2)", 10, 7, false},
        {"(-8)^0.5", 4, 8, false},
        {"0^0", 5, 3, false},
        {"0^-1", 5, 4, false},
        {"(-2)^#1", 4, 7, false},
        {"-2^#1", 0, 0, false},  // -(2^#1),
        {"#0+1", -1, 0, false},
        {"1+#3", -1, 2, false},
        {"#000001", -1, 0, false},
        {"#123456", -1, 0, false},
        {"2 cm/m", -1, 5, true},
        {"     1.5", -1, 6, false},
        {"min(#1)", -1, 6, false},
        {"rand(1)", -1, 6, false},
        {"sin 3", -1, 3, false},
        {"#", -1, 0, true},
        {deep.c_str(), -1, 256, false},
    };
    for (const ErrorCase& c : cases) {
        const Compiled r = compile(c.text, f);
        EXPECT_EQ(r.code, c.code) << c.text;
        EXPECT_EQ(r.position, c.position) << c.text;
        // The flag separates a character that fits nowhere, such as the x in "sinx", from a text
        // that is incomplete or wrongly built, such as "(1".
        EXPECT_EQ(formula_unexpected_character != 0, c.unexpected) << c.text;
    }
    EXPECT_EQ(compile("#1+1").code, -1) << "without an object no reference exists";
    EXPECT_EQ(compile(std::string(FORMULA_TEXT_MAX + 1, '1')).code, -1) << "too long a text is an error, not cut";
    EXPECT_EQ(compile("#00001", f).code, 0) << "five digits are a reference";
}

TEST_F(Formula, IncompatibleUnitsGiveOneNoticeAndPlainNumbers) {
    GeomObject* f = board.formula({board.number(60, CM), board.number(0.5, DEGREES), board.number(30, CM)});
    Compiled r = compile("(#1+#2)*(#1+#2)", f);
    EXPECT_EQ(r.code, 0);
    // Each operand is turned into the number it shows: dividing by 30 gives centimetres, dividing
    // by pi/180 gives degrees. So 60 pixels count as 2 and 0.5 radians as about 28.65.
    EXPECT_EQ(r.list, "#1 30 / #2 0.017453292519943295 / + #1 30 / #2 0.017453292519943295 / + *");
    ASSERT_EQ(questions.size(), 1u) << "one notice per compilation";
    EXPECT_EQ(questions[0], "¡Las unidades en este cálculo son incompatibles!\r¿Desea sustituir?"
                            "\r(Los valores de ángulos variables se convertirán en radianes)");
    answers = {2};
    EXPECT_EQ(compile("#1+#2", f).code, 2) << "a notice that ends without OK stops";
    questions.clear();
    // With 255 here the compilation goes on as if OK had been answered, and the callback is not
    // reached.
    formula_questions_silent = 255;
    EXPECT_EQ(compile("#1+#2", f).code, 0);
    EXPECT_TRUE(questions.empty()) << "no alert while a file is read";
    formula_questions_silent = 0;
    EXPECT_EQ(compile("#1+#3", f).list, "#1 #3 +") << "equal dimensions add as they are";
    // The 1 is read as 1 cm², 900 square pixels, so the sum is 1800 + 900.
    EXPECT_EQ(compile("2 cm2 + 1", f).list, "2700") << "the plain constant is read in the area's unit";
    EXPECT_EQ(compile("#2+1", f).list, "#2 0.017453292519943295 +") << "a degree object's constant, no question";
    EXPECT_EQ(questions.size(), 0u);
}

TEST_F(Formula, ReductionsAskAndNoStops) {
    GeomObject* f = board.formula({board.number(60, CM), board.number(2)});
    // Angle unit 1 is degree mode. The length is first reduced to its count of centimetres, 60 /
    // 30 = 2, and that count is then read as 2 degrees, hence the factor pi/180 before sin.
    preferences.angle_unit = 1;
    Compiled r = compile("sin(#1)", f);
    EXPECT_EQ(r.list, "#1 30 / 0.017453292519943295 * sin");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "¡Las unidades no son aceptables en la función sin (...)!\r¿Desea sustituir?");
    // With a variable exponent the dimension of the power cannot be known when compiling, so the
    // base is reduced to a plain number. A constant exponent keeps the unit: "2 cm ^ 2" below is
    // 60 squared, 3600 square pixels.
    EXPECT_EQ(compile("#1^#2", f).list, "#1 30 / #2 ^");
    EXPECT_EQ(questions.back(), "¡En este caso las unidades no son aceptables!\r¿Desea sustituir?");
    answers = {2};
    // Refusing a reduction inside a function ends with code 12, while refusing to add incompatible
    // units ends with 2.
    EXPECT_EQ(compile("log(#1)", f).code, 12);
    EXPECT_NEAR(std::stod(compile("sin(30)", f).list), 0.5, 1e-12) << "a constant is taken in degree mode";
    EXPECT_NEAR(std::stod(compile("sin(30 \xF8)", f).list), 0.5, 1e-12);
    EXPECT_EQ(compile("2 cm ^ 2", f).list, "3600");
}

struct UnitCase {
    const char* text;
    uint8_t code;
    const char* list;
};

TEST_F(Formula, ResultUnitsAndTheirConversions) {
    GeomObject* f = board.formula({board.number(60, CM), board.number(0.5, DEGREES), board.number(1, 0x22),
                                   board.number(2)});
    // Where a unit code fits the result, the list stays as it is. Otherwise a division is appended
    // that takes the unit out: a cubed length is divided by 30 * 30 * 30 = 27000, the root of a
    // length by the root of 30, about 5.477.
    const UnitCase cases[] = {
        {"#1", CM, "#1"},
        {"#1*#1", CM2, "#1 #1 *"},
        {"#1/#1", NONE, "#1 #1 /"},
        {"#1*#1*#1", NONE, "#1 #1 * #1 * 27000 /"},
        {"sqrt(#1)", NONE, "#1 sqrt 5.477225575051661 /"},
        {"#2", DEGREES, "#2"},
        {"3 rd", RADIANS, "3"},
        {"#4", NONE, "#4"},
        {"3 mm", 0x20, "9"},
    };
    for (const UnitCase& c : cases) {
        const Compiled r = compile(c.text, f);
        ASSERT_EQ(r.code, 0) << c.text;
        // This call works on the list in formula_compiled and may extend it, so it must follow a
        // successful compile, and the list is described only afterwards.
        ASSERT_TRUE(compute_result_units()) << c.text;
        EXPECT_EQ(formula_unit_code, c.code) << c.text;
        EXPECT_EQ(formula_result_kind, 1) << c.text;
        EXPECT_EQ(describe(compiled_tokens(formula_compiled)), c.list) << c.text;
    }
    EXPECT_EQ(compile("#3", f).code, 0);
    compute_result_units();
    EXPECT_EQ(formula_unit_code, 0x22) << "a metre object shows metres";
}

TEST_F(Formula, MixedResultUnitsAskOnceForDegreeObjects) {
    GeomObject* f = board.formula({board.number(60, CM), board.number(0.5, DEGREES)});
    ASSERT_EQ(compile("#1*#2", f).code, 0);
    answers = {2};
    ASSERT_TRUE(compute_result_units());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "El resultado tiene unidades variadas.\r¿Desea convertir ángulos a radianes?");
    EXPECT_EQ(formula_result_kind, 2) << "No: display units";
    EXPECT_EQ(formula_unit_code, 0);
    // After the refusal the angle counts in degrees and the length in centimetres, so a single
    // divisor removes both units: 30 * pi/180 = 0.5236.
    EXPECT_EQ(describe(compiled_tokens(formula_compiled)), "#1 #2 * 0.5235987755982988 /");
    EXPECT_EQ(compile("#1*#2", f).code, 0);
    ASSERT_TRUE(compute_result_units());
    EXPECT_EQ(formula_unit_code, CM) << "OK: the angle in radians, the length in cm";
    formula_questions_silent = 255;
    // The earlier choice is kept in sides. When questions are silent it takes the place of the
    // answer, so 2 gives the same result kind as the refusal above.
    f->sides = 2;
    questions.clear();
    EXPECT_EQ(compile("#1*#2", f).code, 0);
    ASSERT_TRUE(compute_result_units());
    EXPECT_EQ(formula_result_kind, 2) << "silent: the object's earlier choice";
    EXPECT_TRUE(questions.empty());
}

// Evaluates the text on parents of these values.
struct Evaluation {
    int16_t status;
    double value;
    int16_t code;
    int16_t indication;
};

class FormulaEvaluation : public Formula {
  protected:
    Evaluation evaluate(const std::string& text, std::vector<double> values) {
        std::vector<GeomObject*> parents;
        for (double v : values) parents.push_back(board.number(v));
        GeomObject* f = board.formula(parents);
        const Compiled c = compile(text, f);
        EXPECT_EQ(c.code, 0) << text;
        take_list(f);
        // Both globals are cleared first, so that the returned code and indication come from this
        // evaluation and not from an earlier one.
        formula_error_code = 0;
        math_error_indication = 0;
        double value = 0;
        const int16_t status = evaluate_compiled_formula(f, compiled_tokens(f->parents[f->parent_count + 1]), &value);
        return {status, value, formula_error_code, math_error_indication};
    }
};

TEST_F(FormulaEvaluation, OperatorsFunctionsAndTheirErrors) {
    // The operands are references because constants would be folded, and would fail, during
    // compilation. The two stages can differ: the constant 0^0 is error 5, yet #1^0 with the value
    // 0 gives 1, and log of -1 is code 7 when folded but 6 here.
    struct Case {
        const char* text;
        std::vector<double> values;
        double value;
        int16_t code;  // -1: fails without a code
    } cases[] = {
        {"#1*2+#2", {3, 4}, 10, 0},
        {"#1/#2", {1, 0}, 0, 3},
        {"#1^0.5", {-4}, 0, 4},
        {"#1^-1", {0}, 0, 5},
        {"#1^0", {0}, 1, 0},
        {"#1^#2", {-2, 3}, -8, 0},
        {"sqrt(#1)", {-4}, 0, 6},
        {"log(#1)", {-1}, 0, 6},
        {"asin(#1)", {2}, 0, 10},
        {"argch(#1)", {0.5}, 0, 8},
        {"argth(#1)", {2}, 0, 10},
        {"min(#1,#2)", {3, 2}, 2, 0},
        {"-#1", {3}, -3, 0},
        {"round(#1)", {2.5}, 3, 0},
        {"sign(#1)", {-7}, -1, 0},
        {"log(#1)", {0}, 0, -1},
    };
    for (const Case& c : cases) {
        const Evaluation e = evaluate(c.text, c.values);
        if (c.code == 0) {
            EXPECT_EQ(e.status, 0) << c.text;
            EXPECT_DOUBLE_EQ(e.value, c.value) << c.text;
        } else {
            EXPECT_NE(e.status, 0) << c.text;
            EXPECT_EQ(e.code, c.code == -1 ? 0 : c.code) << c.text;
        }
    }
    // -0.0 and 0.0 compare equal, so the sign bit is what reveals which operand came back. In both
    // calls the left one is expected: -0.0 from max, 0.0 from min.
    const Evaluation tie = evaluate("max(#1,#2)", {-0.0, 0.0});
    EXPECT_TRUE(std::signbit(tie.value)) << "max keeps the left on a tie";
    EXPECT_FALSE(std::signbit(evaluate("min(#2,#1)", {-0.0, 0.0}).value)) << "min too";
}

TEST_F(FormulaEvaluation, OverflowsGiveTheLargestDoubleWithARangeIndication) {
    Evaluation e = evaluate("#1*#1", {1e200});
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.value, NO_ROOT_VALUE);
    EXPECT_EQ(e.indication, MATH_RANGE);
    // The minus belongs to the first factor, so this is (-1e200) * 1e200, and the overflow keeps
    // the negative sign.
    e = evaluate("-#1*#1", {1e200});
    EXPECT_EQ(e.value, -NO_ROOT_VALUE);
    e = evaluate("exp(#1)", {1000});
    EXPECT_EQ(e.value, NO_ROOT_VALUE);
    EXPECT_EQ(e.indication, MATH_RANGE);
    // The function has a pole at -1. Unlike an overflow this fails, but the value and the range
    // indication are still set.
    e = evaluate("argth(#1)", {-1});
    EXPECT_NE(e.status, 0);
    EXPECT_EQ(e.value, -NO_ROOT_VALUE);
    EXPECT_EQ(e.indication, MATH_RANGE);
    e = evaluate("#1+1", {std::nan("")});
    EXPECT_NE(e.status, 0) << "NaN is no value";
}

TEST_F(FormulaEvaluation, RandomDrawsRepeatFromTheirSeed) {
    seed_random_numbers(1);
    std::vector<double> first;
    for (int i = 0; i < 200; ++i) {
        // rand() stays in the list as a token instead of being folded, so the number is drawn when
        // the list is evaluated. Both ends, 0 and 1, are allowed.
        const double r = evaluate("rand()", {}).value;
        EXPECT_GE(r, 0);
        EXPECT_LE(r, 1);
        EXPECT_DOUBLE_EQ(std::round(r * 32767), r * 32767) << "steps of 1/32767";
        first.push_back(r);
    }
    seed_random_numbers(1);
    for (double r : first) EXPECT_EQ(evaluate("rand()", {}).value, r);
    for (int i = 0; i < 50; ++i) {
        // The bounds may come in either order: 6 and 1 draw from the range 1 to 6.
        const double r = random_between(6, 1);
        EXPECT_GE(r, 1);
        EXPECT_LE(r, 6);
    }
    // A bound of plus or minus NO_ROOT_VALUE counts as infinite and is returned itself. With two
    // infinite bounds either may come back, so the last check looks at the size alone.
    EXPECT_EQ(random_between(-NO_ROOT_VALUE, 3), -NO_ROOT_VALUE);
    EXPECT_EQ(random_between(3, NO_ROOT_VALUE), NO_ROOT_VALUE);
    EXPECT_EQ(std::fabs(random_between(NO_ROOT_VALUE, -NO_ROOT_VALUE)), NO_ROOT_VALUE);
    seed_random_numbers(5);
    const double drawn = std::stod(compile("rand(1,6)").list);
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, 6) << "constant bounds draw once, at compile time";
}

TEST(FormulaTexts, LettersStandingAloneBecomeReferences) {
    Board board;
    std::vector<GeomObject*> eleven;
    // Eleven parents, so that k, the eleventh letter, needs a two-digit reference. The blanks of
    // the text are dropped and one is put after each reference: "a + b" becomes "#1 +#2 ".
    for (int i = 0; i < 11; ++i) eleven.push_back(board.number(i));
    const GeomObject* f = board.formula(eleven);
    EXPECT_EQ(letters_to_references("a + b", f), "#1 +#2 ");
    EXPECT_EQ(letters_to_references("k*2", f), "#11 *2");
    EXPECT_EQ(letters_to_references("sin(a)+ab+z", f), "sin(#1 )+ab+z") << "z is beyond the parents";
    EXPECT_EQ(letters_to_references("2a", f), "2#1 ");
}

// The text a formula object's box shows.
class FormulaObject : public Formula {
  protected:
    std::string shown(GeomObject* f) {
        // This computes the given object alone. A formula that depends on another one shows a new
        // value only if the other was computed before it.
        compute_calculation_object(f);
        return utf8_from_cp437(f->text_box->text);
    }
    GeomObject* boxed(std::vector<GeomObject*> parents, const std::string& text) {
        GeomObject* f = board.formula(std::move(parents));
        f->text_box = create_textbox(0, 0, 60, 12, 0);
        boxes.push_back(f->text_box);
        // For these objects thickness is the number of decimals, so 5 is shown as "5,00 ".
        f->thickness = 2;
        // An empty text leaves the list slot null, while a text of blanks is compiled and gives an
        // empty list. Both have to show "No ejecutable".
        if (!text.empty()) {
            EXPECT_EQ(compile(text, f).code, 0) << text;
            take_list(f);
        }
        return f;
    }
    ~FormulaObject() override {
        for (TextBox* b : boxes) free_textbox(b);
    }
    std::vector<TextBox*> boxes;
};

TEST_F(FormulaObject, ShowsValuesOrWhyThereIsNone) {
    GeomObject* a = board.number(2.5);
    GeomObject* zero = board.number(0);
    EXPECT_EQ(shown(boxed({a}, "#1*2")), "5,00 ");
    EXPECT_EQ(shown(boxed({a}, "")), "No ejecutable");
    EXPECT_EQ(shown(boxed({a}, "   ")), "No ejecutable");
    GeomObject* failing = boxed({a, zero}, "#1/#2");
    EXPECT_EQ(shown(failing), "no existente");
    EXPECT_TRUE(failing->flags2 & NUMBER_NO_VALUE);
    GeomObject* dependent = boxed({failing}, "#1+1");
    EXPECT_EQ(shown(dependent), "no existente") << "the error mark passes on";
    // The quotient becomes 2.5 / 5 = 0.5 and the sum 1.5. The quotient must be shown first,
    // because the sum reads its parent's stored value and error mark.
    zero->values[0].z = 5;
    EXPECT_EQ(shown(failing), "0,50 ");
    EXPECT_EQ(shown(dependent), "1,50 ");
    EXPECT_FALSE(dependent->flags2 & NUMBER_NO_VALUE);
    GeomObject* big = board.number(1e200);
    EXPECT_EQ(shown(boxed({big}, "#1*#1")), "\u221e ");  // the range error's largest double
    EXPECT_EQ(shown(boxed({big}, "-#1*#1")), "-\u221e ");
    GeomObject* missing = boxed({a}, "#1");
    // The parent goes missing after the formula was compiled, so the check has to happen at
    // compute time. It comes last because the formulas above need this parent.
    a->flags |= OBJ_MISSING;
    EXPECT_EQ(shown(missing), "no existente");
}

}  // namespace

namespace {

TEST_F(Formula, ACopiedFormulaCompilesFromItsLettersSilently) {
    GeomObject* copy = board.formula({board.number(60, CM), board.number(0.5, DEGREES)});
    // This object and the small block below play the part of a formula being edited. The
    // recompilation uses the same globals, so it has to put both back; TearDown frees the block.
    GeomObject* current = board.formula({});
    formula_object = current;
    void* kept = mem_alloc(8);
    formula_compiled = kept;
    void* list = recompile_formula("a + b*2", copy);
    ASSERT_NE(list, nullptr);
    // The sum mixes centimetres and degrees, which would normally raise a question. The product
    // b*2 is converted as a whole, after its multiplication.
    EXPECT_EQ(describe(compiled_tokens(list)), "#1 30 / #2 2 * 0.017453292519943295 / +");
    EXPECT_TRUE(questions.empty()) << "its questions were answered when the original was made";
    EXPECT_EQ(formula_object, current) << "the compiler's object is put back";
    EXPECT_EQ(formula_compiled, kept) << "and so is the list being prepared";
    EXPECT_EQ(formula_questions_silent, 0);
    mem_free(&list);
    EXPECT_EQ(recompile_formula("a + c", copy), nullptr) << "c names no parent of the copy";
    // The user's decimal commas, told apart from the argument separators.
    list = recompile_formula("max(a, 2,5) * 1,5", copy);
    // In "max(a, 2,5)" the first comma separates the arguments and the second is a decimal comma,
    // so the constant is 2.5 cm, or 2.5 * 30 = 75 pixels.
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(describe(compiled_tokens(list)), "#1 75 M 1.5 *") << "2,5 taken in a's unit, cm";
    mem_free(&list);
}

// The zoom compiles a formula again at the new length_scale (the constant
// taken in its neighbour's unit is folded in pixels); a text that no longer
// compiles keeps the list it had.
TEST_F(Formula, ARebuiltFormulaFoldsItsUnitsAtThePresentScale) {
    GeomObject* f = board.formula({board.number(60, CM)});
    char text[] = "a + 1";
    // Points at the two slots behind the parents: kept[0] is the text that rebuild_formula reads,
    // kept[1] the list that it replaces.
    GeomObject** kept = f->parents + f->parent_count;
    kept[0] = reinterpret_cast<GeomObject*>(text);
    kept[1] = static_cast<GeomObject*>(recompile_formula(text, f));
    ASSERT_NE(kept[1], nullptr);
    EXPECT_EQ(describe(compiled_tokens(kept[1])), "#1 30 +");
    const double scale = length_scale;
    length_scale = 60;
    rebuild_formula(f);
    EXPECT_EQ(describe(compiled_tokens(kept[1])), "#1 60 +");
    length_scale = scale;
    // The new text is as long as the old one and fits the array. The letter c has no parent to
    // refer to, so compiling it fails.
    std::strcpy(text, "a + c");
    const void* before = kept[1];
    rebuild_formula(f);
    // Comparing the addresses shows that the old list itself stayed in its slot and was not
    // replaced by an equal one.
    EXPECT_EQ(kept[1], before);
}

}  // namespace
