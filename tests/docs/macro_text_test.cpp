// Macro texts: a macro recorded from a figure written as the golden file
// and read back to the same bytes; a macro of every step kind written and
// read back identical; malformed definitions refused whole with nothing
// registered or renamed; a macro read twice kept once, a different one of
// a known name renaming the known one "name #k" in its menu; the older
// edition's icon and "Int" methods; the used-macro section of figure and
// menus files staged until the file was read whole; a side byte of a macro
// read checked when it is replayed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "docs/docs.h"
#include "docs/figure_files.h"
#include "docs/figure_text.h"
#include "docs/macro_text.h"
#include "docs/staged_macros.h"
#include "figure/figure_internal.h"
#include "figure/macro_definition.h"
#include "platform/extender.h"
#include "shell/menu_bar.h"
#include "shell/menus_file.h"
#include "shell/shell.h"
#include "shell/toolbox/menus.h"
#include "shell/toolbox/toolbox.h"
#include "tests/view/figure_builder.h"

namespace {

using namespace figure_builder;

const std::string golden_path = std::string(PLEXO2_TEST_FIXTURES) + "/macro_golden.mac";

// Opened in binary because the texts end their lines with a bare carriage return and are compared
// byte for byte. A file that cannot be opened gives an empty string.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// With PLEXO2_WRITE_GOLDEN set, the texts the tests make become the macro
// reader's fuzz seeds.
void write_seed(const char* name, const std::string& text) {
    if (std::getenv("PLEXO2_WRITE_GOLDEN"))
        std::ofstream(std::string(PLEXO2_SOURCE_DIR) + "/fuzz/corpus/macro/" + name, std::ios::binary) << text;
}

// The copy comes from mem_alloc because it is stored in macros and answers, which free_macro and
// release_macro_answers release. The extra byte holds the terminating zero that c_str supplies.
char* heap_copy(const std::string& text) {
    auto* copy = static_cast<char*>(mem_alloc(static_cast<int32_t>(text.size() + 1)));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Asks for at least one element, so a count of 0 still gives a block. The zero fill is relied on:
// it ends the signature of hand_macro, whose array is one longer than its codes, and leaves
// pointers null until they are set.
template <typename T>
T* heap_array(std::size_t n) {
    auto* block = static_cast<T*>(mem_alloc(static_cast<int32_t>(std::max<std::size_t>(n, 1) * sizeof(T))));
    std::memset(static_cast<void*>(block), 0, std::max<std::size_t>(n, 1) * sizeof(T));
    return block;
}

// Six style bytes: colour, thickness, the two dash bytes, type style, state.
using Style = std::array<uint8_t, 6>;
// The tests look for these styles as text: the bytes 3 and 5 are written as "DS:3 5", type style 2
// as "GT:2" and a state without OBJ_FIXED as "nSt". A change here needs the expected strings
// changed with it.
constexpr Style LINE_STYLE = {0x14, 1, 3, 5, 2, OBJ_SHOWN};
constexpr Style NUMBER_STYLE = {0x0F, 2, 1, 0x21, 0, OBJ_SHOWN | OBJ_FIXED};  // 2 decimals, shown, cm
constexpr Style TEXT_STYLE = {0x2B, 1, 0, 0, 3, OBJ_SHOWN};

// One step as hand_macro takes it. The style is copied just for a final step, the angle just for
// KIND_PREG, and the formula when it is not null.
struct StepSpec {
    // final is 1 for a final and 0 for an intermediate step. hand_macro adds these numbers up to
    // size the attribute block, so another value would upset that sum.
    int16_t kind, method, final;
    uint32_t sides;
    // Slots counted from 1: each initial object comes after its own hidden parents, and the steps
    // follow in order. With one triangle and its 3 hidden corners, the triangle is slot 4 and the
    // first step slot 5.
    std::vector<int16_t> refs;
    int16_t values;
    Style style;
    double angle = 0;
    const char* formula = nullptr;
};

// Each test starts from a new figure, tool bar and Trash, and may leave its registered macros
// behind, since TearDown takes them out. A macro that is built but not registered, or was removed
// from the registry, must be freed by the test itself.
class MacroTexts : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(start_figure());
        document_hooks = DocumentHooks{};
        // The menu is read when the hook is called, not now, because build_trash runs further down
        // in this method.
        document_hooks.trash_menu = [] { return trash_menu; };
        document_hooks.add_to_trash = [](ToolKind* kind) { insert_menu_item(trash_menu, kind->icon, kind->name, -1, 0); };
        // The hook is global state, so the earlier one is kept here for TearDown to put back.
        kept_hook = model_hooks.add_macro_to_tool_bar;
        model_hooks.add_macro_to_tool_bar = [](ToolKind* m) { return add_tool_to_toolbar(MACRO_GROUP, m, 0); };
        ASSERT_TRUE(build_tool_bar());
        ASSERT_TRUE(build_trash());
        // Counted after the bars are built, so that registry entries from this index on are the
        // ones the test added.
        registered = tool_registry_count();
        length_scale = 30;
    }
    void TearDown() override {
        // The index stays the same because removing an entry brings the next one down to it. Each
        // macro leaves the registry before it is freed, so the registry does not hold a pointer to
        // freed memory.
        while (tool_registry_count() > registered) {
            ToolKind* m = tool_registry[registered];
            tool_registry_remove(m);
            free_macro(m);
        }
        free_menu_list(0);
        free_menu(trash_menu, 0);
        trash_menu = nullptr;
        model_hooks.add_macro_to_tool_bar = kept_hook;
        current_kind = nullptr;
    }

    static constexpr int16_t MACRO_GROUP = 134;

    // The macros' items of the macro group, or all of the Trash.
    static std::vector<std::string> group_items(int16_t id = MACRO_GROUP) {
        std::vector<std::string> items;
        // The Trash is reached through its own pointer, the other menus by their number. Items
        // count from 1, and a menu that is not found gives an empty list.
        const Menu* menu = id == TRASH_MENU ? trash_menu : menu_by_id(id);
        for (int16_t n = 1; menu && n <= menu_item_count(menu); ++n)
            if (id == TRASH_MENU || is_user_macro(find_tool_by_name(menu->item_texts[n], 0)))
                items.push_back(menu->item_texts[n]);
        return items;
    }
    // Taking a macro out of the registry leaves its menu item standing, so tests that act out a
    // fresh start call this as well. It returns after the first match, because the removal
    // renumbers the items the loop is walking; a text that is not there changes nothing.
    static void remove_item(const char* text) {
        Menu* menu = menu_by_id(MACRO_GROUP);
        for (int16_t n = 1; n <= menu_item_count(menu); ++n)
            if (std::strcmp(menu->item_texts[n], text) == 0) return remove_menu_item(menu, n);
    }

    // Two points, their midpoint and perpendicular bisector, and the circle
    // about the midpoint through the first point, recorded as the user
    // would record it: named, with a first final name, a help and an icon.
    ToolKind* record_figure_macro(const char* name) {
        // The value records are worked out by hand and must agree with the points: the middle of
        // (90, 120) and (210, 60) is (150, 90), and the bisector's direction (60, 120) is
        // perpendicular to (120, -60), as 60 * 120 - 120 * 60 = 0.
        GeomObject* a = point(90, 120);
        GeomObject* b = point(210, 60);
        GeomObject* mid = make_object(KIND_MID, 0, {a, b}, {at(150, 90)});
        GeomObject* bisector = make_object(KIND_PBISS, 0, {a, b}, {at(150, 90), at(60, 120)});
        // 67.08 is the radius, the distance from (150, 90) to (90, 120): the square root of 60 *
        // 60 + 30 * 30.
        GeomObject* circle = make_object(KIND_CIR, 1, {mid, a}, {at(150, 90), at(90, 120, 67.08)});
        mid->colour = 0x04;
        bisector->thickness = 2;
        bisector->dash = 0x0503;
        circle->style = 1;
        circle->flags |= OBJ_FIXED;
        // analyse_macro_definition takes its marks from the current figure, so marks left by an
        // earlier recording would become part of this macro if the lists were not emptied.
        object_list_clear(current_figure->macro_initial);
        object_list_clear(current_figure->macro_final);
        for (GeomObject* o : {a, b}) object_list_append(current_figure->macro_initial, o, 0);
        for (GeomObject* o : {mid, bisector, circle}) object_list_append(current_figure->macro_final, o, 0);
        MacroDefinition d{};
        EXPECT_EQ(analyse_macro_definition(&d), MacroRefusal::NONE);
        MacroAnswers answers{};
        answers.name = heap_copy(name);
        answers.first_final_name = heap_copy("\x01O");
        // The quotes inside the help and its byte above 127 test that the text form brings both
        // back. A hexadecimal escape runs on over any hexadecimal digit after it, so the letter
        // that follows one must not be a to f; the r here ends it.
        answers.help = heap_copy("Construye el punto medio, la \"mediatriz\" y un c\xA1rculo.");
        answers.icon = heap_array<uint8_t>(ICON_BYTES);
        // Draws one diagonal in colour 15 and the other in colours 0 to 15. They share no cell,
        // since 15 - i is never equal to i. The golden test reads back cell (3, 3) as 15 and cell
        // (12, 3) as 3.
        for (int16_t i = 0; i < 16; ++i) {
            icon_set_cell(answers.icon, i, i, 15);
            icon_set_cell(answers.icon, 15 - i, i, static_cast<uint8_t>(i));
        }
        ToolKind* macro = record_macro(&d, &answers);
        // The answers and the definition are released whether or not a macro came back; the caller
        // checks the result for null.
        release_macro_answers(&answers);
        release_macro_definition(&d);
        return macro;
    }

    // A macro built step by step: its initial objects' signature codes and
    // hidden parents, then the steps.
    static ToolKind* hand_macro(const char* name, std::vector<uint16_t> codes, std::vector<int16_t> hidden,
                                const std::vector<StepSpec>& steps, int16_t first_final) {
        // Builds the same structure that the reader fills, without recording or registering it.
        // The caller owns the result until it registers it or hands it to staging.
        ToolKind* macro = new_file_macro();
        // Both names share one block, as they do after a rename, where a test checks that the two
        // pointers are still equal.
        macro->name = macro->english_name = heap_copy(name);
        macro->icon = heap_array<uint8_t>(ICON_BYTES);
        auto* method = heap_array<ConstructionMethod>(1);
        method->same = same_parents_and_index;
        method->signature = heap_array<uint16_t>(codes.size() + 1);
        std::copy(codes.begin(), codes.end(), method->signature);
        auto* body = method->steps = heap_array<MacroBody>(1);
        // The layout is the number of steps, then one hidden parent count for each initial object,
        // then the first final. every_step_macro gives 12, then 0 0 2 0, then 0: six entries for
        // four codes.
        body->counts = heap_array<int16_t>(codes.size() + 2);
        body->counts[0] = static_cast<int16_t>(steps.size());
        std::copy(hidden.begin(), hidden.end(), body->counts + 1);
        body->counts[codes.size() + 1] = first_final;
        int finals = 0;
        for (const StepSpec& s : steps) finals += s.final;
        // The records of the initial objects come first, then one for each final step in step
        // order; intermediate steps have none. every_step_macro has 4 initial objects and 7
        // finals, so 11 records.
        body->attributes = heap_array<uint8_t>((codes.size() + finals) * MACRO_ATTRIBUTE_SIZE);
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const Style& style = codes[i] == TYPE_NUMBER ? NUMBER_STYLE : LINE_STYLE;
            std::copy(style.begin(), style.end(), body->attributes + MACRO_ATTRIBUTE_SIZE * i);
        }
        body->steps = heap_array<MacroStep>(steps.size());
        // Starts just past the initial objects' records and moves on at final steps alone, so it
        // falls behind k as soon as an intermediate step is met.
        std::size_t record = codes.size();
        for (std::size_t k = 0; k < steps.size(); ++k) {
            const StepSpec& s = steps[k];
            MacroStep& step = body->steps[k];
            // The whole step is assigned, which leaves parent_refs null for a step without
            // references.
            step = MacroStep{s.final, s.sides, static_cast<int16_t>(s.refs.size()), s.values, nullptr,
                             &tool_kinds[s.kind], s.method, {}};
            if (!s.refs.empty()) {
                step.parent_refs = heap_array<int16_t>(s.refs.size());
                std::copy(s.refs.begin(), s.refs.end(), step.parent_refs);
            }
            // The extra field holds a number or a formula depending on the step's kind, so a
            // StepSpec should give at most one of the two.
            if (s.kind == KIND_PREG) step.extra.real = s.angle;
            if (s.formula) step.extra.formula = heap_copy(s.formula);
            if (s.final) std::copy(s.style.begin(), s.style.end(), body->attributes + MACRO_ATTRIBUTE_SIZE * record++);
        }
        // The method belongs to the macro from here on. EXPECT is used because an ASSERT cannot
        // stand in a function that returns a value.
        EXPECT_TRUE(tool_add_variant(macro, method));
        return macro;
    }

    // A macro of every step kind: on two points, a segment (its two ends
    // hidden before it) and a number last.
    static ToolKind* every_step_macro(const char* name) {
        // A fifth of a full turn, 1.2566370614359172: it needs all 17 digits to come back as the
        // same double.
        const double angle = 2 * 3.141592653589793 / 5;
        // The points are slots 1 and 2, the segment's hidden ends 3 and 4, the segment 5 and the
        // number 6, so the first step is slot 7, as the numbers at the row ends show. A step may
        // refer just to slots before its own, so a row put in or moved changes the references
        // after it. The sides 5u << 16 | 1 make 327681 in the text.
        return hand_macro(name, {TYPE_POINT, TYPE_POINT, SIG_SIDED, TYPE_NUMBER}, {0, 0, 2, 0},
                          {
                              {KIND_MID, 0, 1, 0, {1, 2}, 1, LINE_STYLE},                   // 7
                              {KIND_LINE, 1, 0, 0, {1, 7}, 2, {}},                           // 8
                              {KIND_CIR, 1, 1, 0, {7, 2}, 2, LINE_STYLE},                    // 9
                              {KIND_PT_ON, 0, 0, 0, {9}, 3, {}},                             // 10
                              {KIND_LGTH, 1, 1, 0x0100, {1, 8}, 1, NUMBER_STYLE},            // 11
                              {KIND_FORMULA, 0, 1, 0, {11, 6}, 1, NUMBER_STYLE, 0, "a*2,5+b"},  // 12
                              {KIND_TEXT, 0, 1, 0, {11}, 1, TEXT_STYLE},                     // 13
                              {KIND_LOCUS, 0, 0, 0, {10, 7}, 100, {}},                       // 14
                              {KIND_PREG, 1, 0, 5u << 16 | 1, {7, 1}, 5, {}, angle},         // 15
                              {KIND_POLREG, 0, 1, 0, {1, 15, 7}, 4, LINE_STYLE},             // 16
                              {KIND_TRANSF, 2, 1, 0, {5, 7, 6}, 2, LINE_STYLE},              // 17
                              {KIND_INT, 3, 0, 0x0101, {8, 9}, 1, {}},                       // 18
                          },
                          0);
    }

    // A macro on two points with the steps given.
    static ToolKind* hand_macro_of(const char* name, const std::vector<StepSpec>& steps) {
        // The two points are slots 1 and 2, which makes the first step slot 3.
        return hand_macro(name, {TYPE_POINT, TYPE_POINT}, {0, 0}, steps, 0);
    }
    // Two of these with the same name and different methods are different macros, and with the
    // same method identical ones. The tests of renaming and staging rest on that.
    ToolKind* small_macro(const char* name, int16_t method) {
        return hand_macro_of(name, {{KIND_MID, method, 1, 0, {1, 2}, 1, LINE_STYLE}});
    }

    int16_t registered = 0;
    bool (*kept_hook)(ToolKind*) = nullptr;
};

// The registered user macros' names, in registry order.
std::vector<std::string> macro_names() {
    // The loop runs to the null entry that ends the registry. Names come in the order of
    // registration, which may differ from the menu order group_items gives.
    std::vector<std::string> names;
    for (int16_t i = 0; tool_registry[i]; ++i)
        if (is_user_macro(tool_registry[i])) names.push_back(tool_registry[i]->name);
    return names;
}

// A test that cares just for success may leave out the failure; the reader is still given one to
// fill.
bool read_text(const std::string& text, ReadFailure* failure = nullptr, uint8_t other = 0, uint8_t older = 0) {
    ReadFailure ignored{};
    return read_macro_file(text.data(), static_cast<int32_t>(text.size()), other, older, failure ? failure : &ignored);
}

TEST_F(MacroTexts, TheGoldenFileReadsBackToItsOwnBytesAndAgainAddsNothing) {
    ToolKind* recorded = record_figure_macro("Punto y mediatriz");
    ASSERT_NE(recorded, nullptr);
    const std::string written = build_macro_file(recorded);
    // With the variable set, the file is rewritten before it is read, so the comparison below can
    // then no longer fail on changed output. A run without it makes the real check.
    if (std::getenv("PLEXO2_WRITE_GOLDEN")) std::ofstream(golden_path, std::ios::binary) << written;
    const std::string golden = read_file(golden_path);
    ASSERT_EQ(written, golden) << "the recorded macro writes the golden file";
    write_seed("recorded", golden);
    // Read into a registry without it: registered, in the macro group, the
    // figure untouched.
    tool_registry_remove(recorded);
    // The item is looked up by the macro's name, so this has to come before free_macro.
    remove_item(recorded->name);
    free_macro(recorded);
    const std::string figure = save_figure_file();
    ReadFailure failure{};
    ASSERT_TRUE(read_text(golden, &failure)) << failure.line << ": " << failure.reason;
    ASSERT_EQ(macro_names(), std::vector<std::string>{"Punto y mediatriz"});
    EXPECT_EQ(group_items(), std::vector<std::string>{"Punto y mediatriz"});
    EXPECT_EQ(save_figure_file(), figure);
    ToolKind* read = find_tool_by_name("Punto y mediatriz", 0);
    EXPECT_EQ(build_macro_file(read), golden);
    EXPECT_STREQ(read->short_name, "\x01O");
    EXPECT_EQ(icon_get_cell(read->icon, 3, 3), 15);
    // A cell of the second diagonal, where column 15 - 3 = 12 of row 3 has colour 3. Column and
    // row exchanged by the reader would show here.
    EXPECT_EQ(icon_get_cell(read->icon, 12, 3), 3);
    // The same file again finds it identical.
    ASSERT_TRUE(read_text(golden));
    // The second reading finds the registered macro identical and drops its own copy: no "#1"
    // appears and no second menu item.
    EXPECT_EQ(macro_names(), std::vector<std::string>{"Punto y mediatriz"});
    EXPECT_EQ(group_items(), std::vector<std::string>{"Punto y mediatriz"});
}

TEST_F(MacroTexts, EveryStepKindComesBackIdentical) {
    ToolKind* made = every_step_macro("Todo");
    const std::string written = build_macro_file(made);
    write_seed("every-step-kind", written);
    // Spot checks of the format: a segment initial object, an angle that
    // needs all its digits, a formula with the file's decimal point, a
    // number's style, a final without parents and a text's style.
    EXPECT_NE(written.find("\rsegment, CS 2, P, Y, tT, DS:3 5, GT:2, V, nSt\r"), std::string::npos) << written;
    // The number is the last initial object, so its style is followed directly by the Const: line
    // that opens the steps. It is the one initial object written with "St", for its OBJ_FIXED.
    EXPECT_NE(written.find("\rnumber, CS 0, B, W, NbD:2, FD, cm, GT:0, V, St\rConst:\r"), std::string::npos);
    // 327681 is 5 * 65536 + 1, the five sides in the upper half of the word. The 0 before it marks
    // an intermediate step, and so no style follows the references.
    EXPECT_NE(written.find("\rPReg, Mth:1, 0, 327681, CN:2, VN:5, VAng: 1.2566370614359172, Const: 7 1\r"),
              std::string::npos);
    // The formula was given with a decimal comma, "a*2,5+b"; the file has a point whatever the
    // program uses.
    EXPECT_NE(written.find(", formula: a*2.5+b\r"), std::string::npos);
    EXPECT_NE(written.find("\rText, Mth:0, 1, 0, CN:1, VN:1, Const: 11, dBr, O, BTh:1, DS:0 0, GT:3, V, nSt\r"),
              std::string::npos);
    // The macro was made without a help, so no line is written for it, and the reader then
    // supplies the default help checked below.
    EXPECT_EQ(written.find("Help:"), std::string::npos);
    ReadFailure failure{};
    ASSERT_TRUE(read_text(written, &failure)) << failure.line << ": " << failure.reason;
    ToolKind* read = find_tool_by_name("Todo", 0);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(find_identical_macro(made, read));
    EXPECT_EQ(read->help, macro_default_help());
    EXPECT_EQ(read->short_name, nullptr);
    EXPECT_EQ(build_macro_file(read), written);
    // A second method.
    ToolKind* two = every_step_macro("Dos");
    ToolKind* other = hand_macro("x", {TYPE_NUMBER}, {0}, {{KIND_FORMULA, 0, 1, 0, {1}, 1, NUMBER_STYLE, 0, "a/4"}}, 0);
    ASSERT_TRUE(tool_add_variant(two, other->methods[0]));
    // The method now belongs to two. Clearing the slot keeps free_macro(other) from freeing it,
    // which would leave two with a dangling method and free it a second time at the end.
    other->methods[0] = nullptr;
    free_macro(other);
    const std::string second = build_macro_file(two);
    EXPECT_NE(second.find("\rMth: 1\rCN:1, ON:1, FN:1, PO:0\rCT:\r"), std::string::npos);
    ASSERT_TRUE(read_text(second, &failure)) << failure.line << ": " << failure.reason;
    EXPECT_TRUE(find_identical_macro(two, find_tool_by_name("Dos", 0)));
    free_macro(made);
    free_macro(two);
}

TEST_F(MacroTexts, ABrokenDefinitionIsRefusedWithItsLineAndNothingRegisteredOrRenamed) {
    ToolKind* made = every_step_macro("Todo");
    const std::string good = build_macro_file(made);
    free_macro(made);
    // A different macro known by the name: a refused file renames it not.
    ToolKind* known = small_macro("Todo", 0);
    ASSERT_TRUE(tool_registry_add(known));
    ASSERT_TRUE(add_tool_to_toolbar(MACRO_GROUP, known, 0));
    const std::vector<std::string> names = macro_names();
    // Replaces the first occurrence alone. A pattern that is no longer in the text fails here by
    // name, where otherwise the unchanged good text would be read and the case blamed for it.
    const auto with = [&good](const std::string& from, const std::string& to) {
        std::string t = good;
        const std::size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) t.replace(at, from.size(), to);
        return t;
    };
    struct Case {
        // In "Const: 1 8" the line step names slot 8, which is itself: 7 is the midpoint and 8 the
        // line. The polygon cases break counts that hang together: 5 sides need 5 records in the
        // vertex step, and the polygon has 4.
        std::string text;
        // Lines count from 1: the header is 1, the name 2, the icon 3 to 19, "Mth: 0" 20 and the
        // counts 21. After the CT: line the four initial objects take 23 to 26, Const: is 27, and
        // the twelve steps are 28 to 39, which puts text after the macro on 40. 0 leaves the line
        // unchecked.
        int32_t line;
        const char* what;
    } cases[] = {
        {with("Mid, Mth:0", "Mitad, Mth:0"), 28, "an unknown step kind"},
        {with("number, CS 0", "numero, CS 0"), 26, "an unknown type word"},
        {with("CN:4, ON:12, FN:7", "CN:4, ON:12, FN:6"), 0, "more final steps than FN"},
        {with("CN:4, ON:12, FN:7", "CN:4, ON:12, FN:8"), 0, "fewer final steps than FN"},
        {with("CN:4, ON:12", "CN:0, ON:12"), 21, "no initial object"},
        {with("CN:4, ON:12", "CN:4, ON:-1"), 21, "a negative step count"},
        {with("PO:0", "PO:12"), 21, "a first final past the steps"},
        {with("VN:1, Const: 1 2", "VN:1, Const: 0 2"), 28, "a reference to no slot"},
        {with("Const: 1 7\r", "Const: 1 8\r"), 29, "a reference to its own step"},
        {with("Const: 1 7\r", "Const: 1\r"), 29, "a reference missing"},
        {with("Cir, Mth:1", "Cir, Mth:2"), 30, "a method the kind has not"},
        {with("CN:2, VN:5", "CN:2, VN:6"), 36, "a vertex count other than its sides"},
        {with("PolReg, Mth:0, 1, 0, CN:3, VN:4", "PolReg, Mth:0, 1, 0, CN:3, VN:3"), 37, "a polygon's records"},
        {with("VAng: 1.2566370614359172, ", ""), 36, "a vertex step without its angle"},
        {with("\rConst:\rMid", "\rMid"), 0, "no Const: line"},
        {with(", formula: a*2.5+b", ""), 33, "a formula without its text"},
        {with("dBr, O, BTh:1", "dBr, O, BTh:x"), 34, "a broken style"},
        {with("Mth: 0\r", "Mth: 0\rextra\r"), 0, "a stray line"},
        {with("Todo, no name", "Punto, no name"), 2, "the name of a tool"},
        {with("Todo, no name", ", no name"), 2, "no name"},
        {good + "Mth: 1\r", 0, "a method cut short"},
        {good + "garbage\r", 40, "text after the macro"},
    };
    int seed = 0;
    for (const Case& k : cases) {
        // The first six cases also become seeds, named broken-1 to broken-6, so their order
        // decides what those files hold.
        if (seed < 6) write_seed(("broken-" + std::to_string(++seed)).c_str(), k.text);
        ReadFailure failure{};
        EXPECT_FALSE(read_text(k.text, &failure)) << k.what;
        if (k.line > 0) {
            EXPECT_EQ(failure.line, k.line) << k.what << ": " << failure.reason;
        }
        EXPECT_FALSE(failure.reason.empty()) << k.what;
        EXPECT_EQ(macro_names(), names) << k.what;
    }
    // Cut after any line short of its last step: refused, nothing changed.
    for (std::size_t at = good.find('\r'); at + 1 < good.size(); at = good.find('\r', at + 1)) {
        // The loop stops before the last carriage return, because a cut there would give the
        // whole, valid text. Each shorter cut loses at least one step that ON announces.
        EXPECT_FALSE(read_text(good.substr(0, at + 1))) << at;
        EXPECT_EQ(macro_names(), names) << at;
    }
}

TEST_F(MacroTexts, AKnownNameMovesToTheFirstFreeNumberInItsMenuAndAnIdenticalMacroIsDropped) {
    ToolKind* first = small_macro("M", 0);
    ASSERT_TRUE(tool_registry_add(first) && add_tool_to_toolbar(MACRO_GROUP, first, 0));
    ToolKind* second = small_macro("M", 1);
    ToolKind* third = hand_macro_of("M", {{KIND_PBISS, 0, 1, 0, {1, 2}, 1, LINE_STYLE}});
    // The texts are taken before the two macros are freed; neither was registered, so the registry
    // meets them first through the reader.
    const std::string second_text = build_macro_file(second), third_text = build_macro_file(third);
    free_macro(second);
    free_macro(third);
    ASSERT_TRUE(read_text(second_text));
    // The known macro keeps its place in the menu under its new name, and the one just read comes
    // after it under the plain name.
    EXPECT_EQ(group_items(), (std::vector<std::string>{"M #1", "M"}));
    EXPECT_STREQ(first->name, "M #1");
    // The rename must set both names to the one new block, or the English name would still point
    // at the old text.
    EXPECT_EQ(first->english_name, first->name);
    ASSERT_TRUE(read_text(third_text));
    // The macro that held the name "M" until now is the second one, and #1 is taken, so it becomes
    // "M #2". The first macro is not renamed again.
    EXPECT_EQ(group_items(), (std::vector<std::string>{"M #1", "M #2", "M"}));
    ASSERT_TRUE(read_text(third_text));
    // The second macro is now known as "M #2", so its text is given that name before it is read.
    // Under the plain name it would differ from the third macro and cause one more rename.
    ASSERT_TRUE(read_text(second_text.substr(0, second_text.find("M, no name")) + "M #2" + second_text.substr(second_text.find(", no name"))));
    EXPECT_EQ(macro_names(), (std::vector<std::string>{"M #1", "M #2", "M"})) << "each read found its identical one";
    // In the Trash the item follows; a macro in no menu gets a Trash item.
    ToolKind* trashed = small_macro("T", 0);
    ToolKind* loose = small_macro("U", 0);
    ASSERT_TRUE(tool_registry_add(trashed) && tool_registry_add(loose));
    // T gets its item in the Trash by hand and U gets none, so the two readings below cover a
    // known macro found in the Trash and one found in no menu.
    ASSERT_TRUE(insert_menu_item(trash_menu, trashed->icon, trashed->name, -1, 0));
    for (const char* name : {"T", "U"}) {
        ToolKind* other = small_macro(name, 1);
        const std::string text = build_macro_file(other);
        free_macro(other);
        ASSERT_TRUE(read_text(text)) << name;
    }
    EXPECT_EQ(group_items(TRASH_MENU), (std::vector<std::string>{"T #1", "U #1"}));
    // The macros that were read go to the macro group under their plain names, while the renamed
    // ones stay in the Trash.
    EXPECT_EQ(group_items(), (std::vector<std::string>{"M #1", "M #2", "M", "T", "U"}));
}

TEST_F(MacroTexts, TheOlderEditionGivesTheDefaultIconAndItsIntersectionMethods) {
    ToolKind* made = hand_macro_of("Viejo", {{KIND_INT, 0, 1, 0x0100, {1, 2}, 1, LINE_STYLE}});
    std::string text = build_macro_file(made);
    free_macro(made);
    // No icon lines, a "lettrine list" line, an intersection of an old
    // method number and a Mac OS Roman name.
    const std::size_t icon = text.find("Icon:"), rows_end = text.find("Mth: 0");
    // Cuts from the icon's heading up to the method line, so that one line stands in place of the
    // heading and its 16 rows.
    text.replace(icon, rows_end - icon, "lettrine list 2\r");
    text.replace(text.find("Int, Mth:0"), 10, "Int, Mth:8");
    // The byte 0x87 is an accented a in Mac OS Roman. The reader turns it into 0xA0, the same
    // letter in the program's own character set, and so the lookup below uses that byte.
    text.replace(text.find("Viejo"), 5, "Viej\x87");
    // The header is changed last. detect_file_kind reads the edition from it, and its answers
    // choose how the names and the intersection methods are converted.
    text.replace(0, std::strlen(MACRO_HEADER), "Macro PlexoII vers. 1.0");
    write_seed("older-edition", text);
    uint8_t edition = 1, older = 0;
    ASSERT_EQ(detect_file_kind(text.data(), static_cast<int32_t>(text.size()), &edition, &older), FileKind::macro);
    ReadFailure failure{};
    ASSERT_TRUE(read_text(text, &failure, edition == 0 ? 255 : 0, older)) << failure.line << ": " << failure.reason;
    ToolKind* read = find_tool_by_name("Viej\xA0", 0);
    ASSERT_NE(read, nullptr);
    // Method 8 of the older numbering has become method 1.
    EXPECT_EQ(read->methods[0]->steps->steps[0].method, 1);
    // Three rows of the default icon are sampled, 0, 6 and 12, so r / 6 picks the string. F stands
    // for colour 15 and 0 for colour 0.
    const std::string rows[3] = {"0000000000000000", "00FF00FFFF00FF00", "00FF00000000FF00"};
    for (int r : {0, 6, 12})
        for (int c = 0; c < 16; ++c)
            EXPECT_EQ(icon_get_cell(read->icon, static_cast<int16_t>(c), static_cast<int16_t>(r)),
                      rows[r / 6][static_cast<std::size_t>(c)] == 'F' ? 15 : 0)
                << r << ", " << c;
}

// A figure holding a replay of the recorded macro; the macro then taken
// out of the registry and its menu as if the program had just started
// (kept alive: the figure's objects name it).
TEST_F(MacroTexts, AFigureFileCarriesItsMacrosAndReadsThemOnlyWhenReadWhole) {
    ToolKind* macro = record_figure_macro("Punto y mediatriz");
    ASSERT_NE(macro, nullptr);
    GeomObject* a = point(300, 300);
    GeomObject* b = point(360, 330);
    current_kind = macro;
    object_list_clear(current_figure->picked);
    object_list_append(current_figure->picked, a, 0);
    object_list_append(current_figure->picked, b, 0);
    // The replay is what makes the figure use the macro. The macro's section is then expected at
    // the head of the saved file.
    ASSERT_EQ(apply_macro(0, 0), 255);
    current_kind = nullptr;
    const std::string text = save_figure_file();
    // The macro's text is the one a macro file has, without the header line: the length of the
    // header plus one skips its carriage return as well.
    const std::string section = std::string("Figure PlexoII vers. DOS 1.0\r\rUsed macro\r\r") +
                                build_macro_file(macro).substr(std::strlen(MACRO_HEADER) + 1) +
                                "\rFigure description:\r\rWindow center x:";
    EXPECT_EQ(text.rfind(section, 0), 0u) << text.substr(0, 200);
    if (std::getenv("PLEXO2_WRITE_GOLDEN"))
        std::ofstream(std::string(PLEXO2_SOURCE_DIR) + "/fuzz/corpus/figure/used-macro", std::ios::binary) << text;
    tool_registry_remove(macro);
    remove_item(macro->name);
    Figure* before = current_figure;
    ReadFailure failure{};
    // Losing its last 30 bytes breaks the figure's description and leaves the macro section before
    // it whole. The macro has therefore been read by the time the file is refused, and must still
    // not be registered.
    const std::string broken = text.substr(0, text.size() - 30);
    EXPECT_FALSE(replace_figure_from_text(broken.data(), static_cast<int32_t>(broken.size()), 0, &failure));
    EXPECT_EQ(current_figure, before);
    EXPECT_TRUE(macro_names().empty());
    EXPECT_TRUE(group_items().empty());
    ASSERT_TRUE(replace_figure_from_text(text.data(), static_cast<int32_t>(text.size()), 0, &failure))
        << failure.line << ": " << failure.reason;
    EXPECT_EQ(macro_names(), std::vector<std::string>{"Punto y mediatriz"});
    EXPECT_EQ(group_items(), std::vector<std::string>{"Punto y mediatriz"});
    // The macro that was read is a second object, compared with the recorded one that is still in
    // memory.
    EXPECT_TRUE(find_identical_macro(macro, find_tool_by_name("Punto y mediatriz", 0)));
    // Possible just now: until the figure was replaced, its objects pointed to this macro.
    free_macro(macro);
}

TEST_F(MacroTexts, AMenusFileRegistersItsMacrosOnlyWhenItIsTaken) {
    ToolKind* macro = small_macro("Menu macro", 0);
    ASSERT_TRUE(tool_registry_add(macro) && add_tool_to_toolbar(MACRO_GROUP, macro, 0));
    const std::string saved = save_menus_file(1);
    EXPECT_NE(saved.find("\rUsed macro\r\rMenu macro, no name\rIcon:\r"), std::string::npos);
    EXPECT_NE(saved.find("\rMenu bar description:\r\r"), std::string::npos);
    tool_registry_remove(macro);
    remove_item(macro->name);
    free_macro(macro);
    std::string refused = saved;
    // 23 is the length of "Menu bar description:" and its two carriage returns. The bad password
    // line therefore comes after the macro section, when the macros are already staged.
    refused.insert(refused.find("Menu bar description:\r\r") + 23, "Password: not a hash\r\r");
    EXPECT_FALSE(read_menus_text(refused).read);
    EXPECT_TRUE(macro_names().empty());
    const MenusReadResult result = read_menus_text(saved);
    ASSERT_TRUE(result.read) << result.line << ": " << result.reason;
    EXPECT_EQ(macro_names(), std::vector<std::string>{"Menu macro"});
    EXPECT_EQ(group_items(), std::vector<std::string>{"Menu macro"}) << "placed by the file";
    // The other edition's file: its own section word, its macros' texts in
    // its character set.
    std::string mac = saved.substr(saved.find("Used macro"));
    mac.replace(mac.find("Menu bar description:"), 21, "Toolbar description:");
    mac.replace(mac.find("Menu macro, "), 10, "Men\x87 macro");
    ASSERT_TRUE(read_menus_file(mac.data(), static_cast<int32_t>(mac.size()), 255).read);
    EXPECT_NE(find_tool_by_name("Men\xA0 macro", 0), nullptr);
}

// The reader cannot know the parts of the objects a macro will be replayed
// on: the replay checks each side byte against its parent.
TEST_F(MacroTexts, ASideByteOfAMacroReadIsCheckedWhenItIsReplayed) {
    GeomObject* triangle = polygon({at(0, 0), at(90, 0), at(0, 60)});
    // Side 9 does not exist on a triangle and side 1 does. Both texts must be read, because the
    // definition alone cannot tell them apart; the replay then has to refuse the first.
    for (uint32_t side : {9u, 1u}) {
        const std::string name = "Lado " + std::to_string(side);
        // The triangle brings 3 hidden parents as slots 1 to 3, so it is slot 4 itself, the one
        // the midpoint refers to.
        ToolKind* made = hand_macro(name.c_str(), {TYPE_TRIANGLE}, {3}, {{KIND_MID, 1, 1, side, {4}, 1, LINE_STYLE}}, 0);
        const std::string text = build_macro_file(made);
        free_macro(made);
        ASSERT_TRUE(read_text(text)) << side;
        const int16_t count = current_figure->count;
        current_kind = find_tool_by_name(name.c_str(), 0);
        object_list_clear(current_figure->picked);
        object_list_append(current_figure->picked, triangle, 0);
        EXPECT_EQ(apply_macro(0, 0), side == 1 ? 255 : 0) << side;
        // A refused replay must leave no object behind, while the good one adds exactly the
        // midpoint.
        EXPECT_EQ(current_figure->count, count + (side == 1 ? 1 : 0)) << side;
    }
}

// What the readers of every file kind rely on: while staged, a name means
// the staged macro and a known one is found under the name it will take;
// freeing the staging leaves the known one as it was.
TEST_F(MacroTexts, StagedMacrosAreFoundFirstAndChangeNothingUntilCommitted) {
    ToolKind* known = small_macro("K", 0);
    ASSERT_TRUE(tool_registry_add(known) && add_tool_to_toolbar(MACRO_GROUP, known, 0));
    StagedMacros staged;
    StageRefusal refusal{};
    ToolKind* same = small_macro("K", 0);
    // An identical macro is answered with the known one, so that objects read later in the file
    // use the macro already registered.
    EXPECT_EQ(stage_macro(&staged, same, &refusal), known) << "identical: the known one stands for it";
    ToolKind* other = small_macro("K", 1);
    EXPECT_EQ(stage_macro(&staged, other, &refusal), other);
    EXPECT_EQ(find_staged_macro(&staged, "K"), other);
    // The answer comes from the name planned for the known macro: its own name is still "K", as
    // the checks further down show.
    EXPECT_EQ(find_staged_macro(&staged, "K #1"), known);
    EXPECT_EQ(find_staged_macro(&staged, "Segmento"), nullptr) << "a local name of a tool is no English name";
    EXPECT_EQ(find_staged_macro(&staged, "Segment"), &tool_kinds[KIND_SEG]);
    // "Segmento" is the local name of a built-in tool. The lookup above does not find it, yet a
    // macro must not take it, or a search by local name could mean either.
    EXPECT_EQ(stage_macro(&staged, small_macro("Segmento", 0), &refusal), nullptr);
    EXPECT_EQ(refusal, StageRefusal::TOOL_NAME);
    EXPECT_STREQ(known->name, "K");
    EXPECT_EQ(macro_names(), std::vector<std::string>{"K"});
    free_staged_macros(&staged);
    EXPECT_EQ(find_staged_macro(&staged, "K"), known);
    EXPECT_EQ(group_items(), std::vector<std::string>{"K"});
    // Committed: registered in file order, the known one renamed, the tool
    // bar as asked.
    ASSERT_NE(stage_macro(&staged, small_macro("K", 1), &refusal), nullptr);
    ASSERT_NE(stage_macro(&staged, small_macro("L", 0), &refusal), nullptr);
    ASSERT_TRUE(commit_staged_macros(&staged, false));
    EXPECT_EQ(macro_names(), (std::vector<std::string>{"K #1", "K", "L"}));
    // With false, the commit does not place the new macros in the tool bar: K and L are registered
    // without an item. The known macro's item is still renamed, so that it goes on naming its
    // macro.
    EXPECT_EQ(group_items(), std::vector<std::string>{"K #1"});
    EXPECT_TRUE(staged.macros.empty());
}

// Memory that fails at any allocation of a read refuses the whole file:
// the known macro of the name keeps it, nothing is registered or leaked.
TEST_F(MacroTexts, AnAllocationFailingAnywhereInAReadChangesNothing) {
    ToolKind* made = every_step_macro("Todo");
    const std::string text = build_macro_file(made);
    free_macro(made);
    ToolKind* known = small_macro("Todo", 0);
    ASSERT_TRUE(tool_registry_add(known) && add_tool_to_toolbar(MACRO_GROUP, known, 0));
    bool read = false;
    int n = 1;
    // Each round lets the allocation of number n fail, and the first read that succeeds ends the
    // loop, since n has then passed the number of allocations a read makes. The limit of 400 ends
    // the test if a read never succeeds.
    for (; !read && n < 400; ++n) {
        // With the reserve at hand, a failed allocation could be met from it and the read would go
        // through.
        memory_reserve.probing = 255;  // no reserve to fall back on
        extender_fail_allocation(n);
        read = read_text(text);
        // The failure is switched off and the reserve given back before the checks, so that just
        // the read runs short of memory.
        extender_fail_allocation(0);
        memory_reserve.probing = 0;
        if (read) break;
        EXPECT_EQ(macro_names(), std::vector<std::string>{"Todo"}) << n;
        EXPECT_EQ(group_items(), std::vector<std::string>{"Todo"}) << n;
    }
    ASSERT_TRUE(read);
    // Guards against a loop that ended at once, as it would if the injected failures did not reach
    // the reader.
    EXPECT_GT(n, 20) << "each of the read's allocations failed once";
    // The last read is an ordinary success, so now the known macro does give up its name.
    EXPECT_EQ(macro_names(), (std::vector<std::string>{"Todo #1", "Todo"}));
}

// A macro recorded from a figure of the value kinds and a locus: a
// segment's length, a formula on it with a decimal comma, a text of both,
// a point on a circle and the locus of a midpoint as it runs round.
TEST_F(MacroTexts, AMacroRecordedWithValuesATextAndALocusComesBackIdentical) {
    GeomObject* a = point(60, 60);
    GeomObject* b = point(180, 60);
    GeomObject* s = make_object(KIND_SEG, 0, {a, b}, {at(60, 60), at(180, 60)});
    GeomObject* length = make_object(KIND_LGTH, 0, {s}, {at(20, 20, 4)});
    // make_object has no parameter for a formula's text, which passes through this global instead.
    // It has to be set before the formula object is made.
    formula_text = heap_copy("a*1,5");
    GeomObject* formula = make_object(KIND_FORMULA, 0, {length}, {at(20, 40, 6)});
    GeomObject* text = make_object(KIND_TEXT, 0, {length, formula}, {at(10, 10)});
    GeomObject* circle = make_object(KIND_CIR, 1, {a, b}, {at(60, 60), at(180, 60, 120)});
    // The point starts at (180, 60), on the circle about (60, 60) through b with radius 120, so
    // its records fit its parent.
    GeomObject* on = make_object(KIND_PT_ON, 3, {circle}, {at(180, 60), at(180, 60), at(0, 0)});
    GeomObject* mid = make_object(KIND_MID, 0, {on, b}, {at(180, 60)});
    std::vector<ValueRecord> samples(5, at(100, 60));
    GeomObject* locus = make_object(KIND_LOCUS, 0, {on, mid}, samples.data(), 5);
    object_list_clear(current_figure->macro_initial);
    object_list_clear(current_figure->macro_final);
    for (GeomObject* o : {a, b}) object_list_append(current_figure->macro_initial, o, 0);
    // The segment, the circle, the point on it and the midpoint are not marked. The analysis has
    // to find them as intermediate steps, and the names looked for in the text below include
    // theirs.
    for (GeomObject* o : {length, formula, text, locus}) object_list_append(current_figure->macro_final, o, 0);
    MacroDefinition d{};
    ASSERT_EQ(analyse_macro_definition(&d), MacroRefusal::NONE);
    MacroAnswers answers{};
    // No help and no name for the first final are given: both stay null from the initialiser.
    answers.name = heap_copy("Valores");
    answers.icon = heap_array<uint8_t>(ICON_BYTES);
    ToolKind* recorded = record_macro(&d, &answers);
    release_macro_answers(&answers);
    release_macro_definition(&d);
    ASSERT_NE(recorded, nullptr);
    const std::string written = build_macro_file(recorded);
    for (const char* kind : {"\rSeg, ", "\rLgth, ", "\rFormula, ", "\rText, ", "\rCir, ", "\rPt/, ", "\rMid, ", "\rLocus, "})
        EXPECT_NE(written.find(kind), std::string::npos) << kind << written;
    EXPECT_NE(written.find(", formula: a*1.5\r"), std::string::npos) << written;
    // While the recorded macro is registered, the reader would find it identical and keep it, and
    // nothing would be tested. It is taken out here but freed at the end, since the comparison
    // below still needs it.
    tool_registry_remove(recorded);
    remove_item(recorded->name);
    ReadFailure failure{};
    ASSERT_TRUE(read_text(written, &failure)) << failure.line << ": " << failure.reason;
    ToolKind* read = find_tool_by_name("Valores", 0);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(find_identical_macro(recorded, read));
    EXPECT_EQ(build_macro_file(read), written);
    free_macro(recorded);
}

}  // namespace
