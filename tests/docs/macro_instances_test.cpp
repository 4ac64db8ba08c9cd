// Macro instances in figure files: a user's macro, "Compás", "Suma de
// vectores" and a macro on a triangle's side, written as their instance
// lines and final records and read back by replaying them, to the same
// bytes and values; finals the user deleted stay deleted; broken instance
// records refused whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "docs/docs.h"
#include "docs/figure_files.h"
#include "docs/figure_text.h"
#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "figure/macro_definition.h"
#include "shell/shell.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"
#include "tests/docs/figure_fixture.h"
#include "tests/support/macro_recording.h"
#include "view/locus_redefine.h"
#include "view/view.h"

namespace {


class MacroInstances : public ::testing::Test {
  protected:
    void SetUp() override {
        start_empty_figure();
        length_scale = 30;
        input.last_modifiers = 0;
        driver_state.new_box = Rect{};  // where new number boxes go
        add_to_tool_bar = model_hooks.add_macro_to_tool_bar;
        model_hooks.add_macro_to_tool_bar = nullptr;  // no tool bar here
    }
    void TearDown() override {
        model_hooks.add_macro_to_tool_bar = add_to_tool_bar;
        for (ToolKind* m : made) {
            tool_registry_remove(m);
            free_macro(m);
        }
        current_kind = nullptr;
    }

    GeomObject* build(int16_t kind_row, std::initializer_list<Pick> picks, int16_t values = -1,
                      std::initializer_list<ValueRecord> block = {}) {
        return build_object(kind_row, picks, values, block);
    }
    GeomObject* point(double x, double y) { return build(KIND_PT, {}, -1, {{x, y, 0, 0}}); }

    // The marked objects recorded as a macro of that name.
    ToolKind* record(const char* name, std::initializer_list<GeomObject*> initial, std::initializer_list<GeomObject*> final) {
        object_list_clear(current_figure->macro_initial);
        object_list_clear(current_figure->macro_final);
        for (GeomObject* o : initial) object_list_append(current_figure->macro_initial, o, 0);
        for (GeomObject* o : final) object_list_append(current_figure->macro_final, o, 0);
        ToolKind* macro = record_marked_macro(name);
        object_list_clear(current_figure->macro_initial);
        object_list_clear(current_figure->macro_final);
        EXPECT_NE(macro, nullptr) << name;
        if (macro) made.push_back(macro);
        return macro;
    }
    // The macro (or composite tool) replayed on the picks as a user would.
    void replay(ToolKind* macro, std::initializer_list<Pick> picks) {
        std::vector<GeomObject*> parents;
        object_list_clear(current_figure->picked);
        for (const Pick& p : picks) {
            parents.push_back(p.first);
            object_list_append(current_figure->picked, p.first, p.second);
        }
        const int16_t method = match_method_for_parents(macro, parents.data(), static_cast<int16_t>(parents.size()));
        ASSERT_GE(method, 0) << macro->name;
        current_kind = macro;
        ASSERT_EQ(apply_macro(method, 1), 255) << macro->name;
        clear_object_flag_all(0x0F);
    }
    GeomObject* last() { return object_by_number(current_figure->count); }

    // The macro "Círculo medio" of A, B, C: the midpoint M of AB
    // (intermediate), then the finals: the midpoint N of MC, segment NC,
    // the circle about N through C, a point on that circle and the length
    // of NC. With `fixed_circle` the circle was fixed when it was recorded.
    void define_circle_macro(bool fixed_circle = false) {
        GeomObject* a = point(31, -45), *b = point(92, 90), *c = point(-60, 30);
        GeomObject* m = build(KIND_MID, {{a, 0}, {b, 0}});
        GeomObject* n = build(KIND_MID, {{m, 0}, {c, 0}});
        GeomObject* s = build(KIND_SEG, {{n, 0}, {c, 0}});
        GeomObject* k = build(KIND_CIR, {{n, 0}, {c, 0}});
        GeomObject* p = build(KIND_PT_ON, {{k, 0}}, -1, {{0, 0, 0, 0}});
        GeomObject* l = build(KIND_LGTH, {{s, 0}});
        if (fixed_circle) k->flags |= OBJ_FIXED;
        circle_macro = record("C\xA1rculo medio", {a, b, c}, {n, s, k, p, l});
        k->flags &= static_cast<uint8_t>(~OBJ_FIXED);
    }

    // The circle macro replayed on three new points, its finals then
    // changed as a user changes them: the segment's colour, the point
    // moved along its circle, the length's box moved.
    void replay_circle_macro() {
        GeomObject* d = point(150, 60), *e = point(210, -30), *f = point(90, -120);
        replay(circle_macro, {{d, 0}, {e, 0}, {f, 0}});
        first_of_instance = object_by_number(static_cast<int16_t>(f->number + 1));
        GeomObject* n = final_of_instance(1);
        ASSERT_TRUE(n);
        n->text_box = create_textbox(0, 0, 12, 14, 2);
        ASSERT_TRUE(n->text_box);
        std::strcpy(n->text_box->text, "N");
        n->text_box->length = 1;
        n->text_box->font = 1;  // Helvetica in colour 15, as labels are read
        n->text_box->style = 15;
        place_object_label(n, 255);
        GeomObject* s = final_of_instance(2);
        GeomObject* k = final_of_instance(3);
        GeomObject* p = final_of_instance(4);
        GeomObject* l = final_of_instance(5);
        ASSERT_TRUE(s && k && p && l);
        s->colour = 0x02;
        s->thickness = 2;
        const ValueRecord& centre = k->values[0];
        const double r = std::hypot(f->values[0].x - centre.x, f->values[0].y - centre.y);
        p->values[0] = ValueRecord{centre.x + r * std::cos(0.3), centre.y + r * std::sin(0.3), 0, 0};
        p->values[1] = p->values[0];
        ASSERT_TRUE(l->text_box);
        l->text_box->left = 240;
        l->text_box->top = 150;
        l->values[0].x = 240;
        l->values[0].y = 150;
        for (GeomObject* o : figure_objects()) update_object_flags(o);
    }
    // The final of the circle macro's instance with that index.
    GeomObject* final_of_instance(int16_t index) {
        for (GeomObject* o : objects_from(first_of_instance))
            if (o->macro_use == first_of_instance->macro_use && o->final_step == index) return o;
        return nullptr;
    }

    // "Compás" on three points, "Suma de vectores" of two vectors at a
    // point, and "Midpoint", a user's macro of a segment's midpoint and
    // length with its text, named like the built-in tool in English,
    // replayed on a triangle's side.
    void replay_composite_tools() {
        GeomObject* g = point(-150, 120), *h = point(-90, 120), *i = point(-30, 60);
        replay(&tool_kinds[KIND_COMPAS], {{g, 0}, {h, 0}, {i, 0}});
        GeomObject* u = build(KIND_VEC, {{g, 0}, {h, 0}});
        GeomObject* v = build(KIND_VEC, {{i, 0}, {point(-30, 15), 0}});
        GeomObject* o = point(60, 150);
        replay(&tool_kinds[KIND_S2VECT], {{u, 0}, {v, 0}, {o, 0}});
        // Start points of vectors drawn without their marker, as the
        // vector tool leaves them: the sum's vector does not restyle O.
        g->style = o->style = 0;
        GeomObject* s = build(KIND_SEG, {{g, 0}, {i, 0}});
        GeomObject* mid = build(KIND_MID, {{s, 0}});
        GeomObject* length = build(KIND_LGTH, {{s, 0}});
        // The length made with the text that shows it, which comes with it
        // and stands on the segment too, as the length tool makes it.
        GeomObject* words = build(KIND_TEXT, {{s, 0}, {length, 0}}, 1);
        ASSERT_TRUE(words && words->text_box);
        std::strcpy(words->text_box->text, "L = \x07");
        words->text_box->length = 5;
        words->text_box->flags |= TEXTBOX_ONE_LINE;  // fitted to the number it shows
        length->flags2 |= 0x06;
        ToolKind* side_macro = record("Midpoint", {s}, {mid, length});
        GeomObject* triangle = build(KIND_TR, {{g, 0}, {h, 0}, {point(-120, 0), 0}});
        replay(side_macro, {{triangle, 1}});
        // Texts laid out about their numbers, as a redraw leaves them.
        for (GeomObject* o : figure_objects())
            if (is_kind(o, KIND_TEXT)) {
                layout_textbox(o->text_box, 255);
                update_object_flags(o);
            }
    }

    std::vector<ToolKind*> made;
    ToolKind* circle_macro = nullptr;
    GeomObject* first_of_instance = nullptr;
    bool (*add_to_tool_bar)(ToolKind*) = nullptr;
};

// Every value record of the figure, in storage order; a text-like
// object's first record only by its value (its place is its box's, which
// the text compares).
std::vector<ValueRecord> figure_values() {
    std::vector<ValueRecord> values;
    for (GeomObject* o : figure_objects())
        for (int16_t i = 0; o->values && i < o->value_count; ++i) {
            ValueRecord v = o->values[i];
            if (i == 0 && is_text_kind(o->kind)) v.x = v.y = 0;
            values.push_back(v);
        }
    return values;
}

bool read_text(const std::string& text, ReadFailure* failure) {
    return replace_figure_from_text(text.data(), static_cast<int32_t>(text.size()), 0, failure);
}

// The figure of the text read into a new figure, written again.
std::string read_and_write(const std::string& text) {
    ReadFailure failure{};
    if (!read_text(text, &failure)) {
        ADD_FAILURE() << "line " << failure.line << ": " << failure.reason;
        return {};
    }
    return save_figure_file();
}

TEST_F(MacroInstances, InstancesComeBackToTheSameBytesAndValues) {
    define_circle_macro();
    replay_circle_macro();
    replay_composite_tools();
    const int16_t count = current_figure->count;
    const GeomObject* moved = final_of_instance(4);
    const double moved_x = moved->values[0].x, moved_y = moved->values[0].y;
    const std::vector<ValueRecord> before = figure_values();
    const std::string text = save_figure_file();
    // The intermediate midpoint (15) is its instance's line alone; the
    // finals are dressed by their index.
    EXPECT_NE(text.find("\r\rMa: C\xA1rculo medio, Const: 12 i: 0 13 i: 0 14 i: 0\r\"N\", NP: "), std::string::npos)
        << "the instance's line, then its first final's label";
    EXPECT_NE(text.find(", NS: 12, 14\r16: Ma R, F No1, VN:1\r"), std::string::npos);
    EXPECT_NE(text.find("\r\r17: Ma R, F No2, VN:2\rO, W, T, DS:1 1, GT:0, V, nSt\r\r"), std::string::npos);
    EXPECT_NE(text.find("\r20: Ma R, F No5, VN:1\r"), std::string::npos);
    EXPECT_NE(text.find("\rVal: 240 150 "), std::string::npos) << "the length's box where it was moved";
    EXPECT_NE(text.find("\r\rMa: Compass, Const: 21 i: 0 22 i: 0 23 i: 0\r26: Ma R, F No1"), std::string::npos);
    EXPECT_NE(text.find("\r\rMa: Vector Sum, Const: 27 i: 0 29 i: 0 30 i: 0\r"), std::string::npos);
    EXPECT_NE(text.find("\rMa: Midpoint, Const: 41 i: 1\r"), std::string::npos) << "the triangle's side";
    EXPECT_EQ(text.find("Const: 12 13"), std::string::npos) << "no parents inside an instance";

    const std::string again = read_and_write(text);
    EXPECT_EQ(again, text);
    ASSERT_EQ(current_figure->count, count);
    const std::vector<ValueRecord> after = figure_values();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t k = 0; k < before.size(); ++k) {
        EXPECT_NEAR(after[k].x, before[k].x, 1e-6 * (1 + std::fabs(before[k].x))) << k;
        EXPECT_NEAR(after[k].y, before[k].y, 1e-6 * (1 + std::fabs(before[k].y))) << k;
    }
    first_of_instance = object_by_number(15);
    ASSERT_TRUE(final_of_instance(2) && final_of_instance(4) && final_of_instance(5));
    // Fifteen digits of where it was moved, not a place of the replay's.
    EXPECT_NEAR(final_of_instance(4)->values[0].x, moved_x, 1e-9);
    EXPECT_NEAR(final_of_instance(4)->values[0].y, moved_y, 1e-9);
    EXPECT_EQ(final_of_instance(2)->colour, 0x02);
    ASSERT_NE(final_of_instance(5)->text_box, nullptr);
    EXPECT_EQ(final_of_instance(5)->text_box->left, 240);
    EXPECT_EQ(object_by_number(15)->final_step, 0) << "the midpoint is intermediate again";
    EXPECT_EQ(object_by_number(15)->macro_use, final_of_instance(1)->macro_use);
    EXPECT_EQ(object_by_number(15)->macro_use->macro, circle_macro);
}

// The user freed the instance's circle, which the macro fixes, and deleted
// it, and with it the point on it: the file lists finals 1, 2 and 5, and
// reading deletes 3 and 4 again.
TEST_F(MacroInstances, FinalsTheFileDoesNotListAreDeletedOnReading) {
    define_circle_macro(true);
    replay_circle_macro();
    replay_composite_tools();
    ASSERT_TRUE(final_of_instance(3)->flags & OBJ_FIXED);
    final_of_instance(3)->flags &= static_cast<uint8_t>(~OBJ_FIXED);
    delete_object(final_of_instance(3));
    ASSERT_EQ(final_of_instance(4), nullptr);
    const int16_t count = current_figure->count;
    const std::string text = save_figure_file();
    EXPECT_NE(text.find("\r\r18: Ma R, F No5, VN:1\r"), std::string::npos);
    EXPECT_EQ(text.substr(0, text.find("Ma: Compass")).find("F No3"), std::string::npos);
    EXPECT_EQ(read_and_write(text), text);
    EXPECT_EQ(current_figure->count, count);
    first_of_instance = object_by_number(15);
    EXPECT_EQ(final_of_instance(3), nullptr);
    EXPECT_EQ(final_of_instance(4), nullptr);
    ASSERT_NE(final_of_instance(5), nullptr);
    EXPECT_EQ(final_of_instance(5)->text_box->left, 240);

    // A file that ends before the instance's last final: it goes too.
    std::string cut = text.substr(0, text.find("Ma: Compass"));
    const std::size_t last_final = cut.find("18: Ma R, F No5");
    ASSERT_NE(last_final, std::string::npos);
    cut.erase(last_final);
    // Written again, its used macros are those its objects still use.
    std::string kept_macros = cut;
    const std::size_t unused = kept_macros.find("\rMidpoint, no name\r");
    ASSERT_NE(unused, std::string::npos);
    kept_macros.erase(unused, kept_macros.find("\rFigure description:") - unused);
    ASSERT_EQ(read_and_write(cut), kept_macros);
    first_of_instance = object_by_number(15);
    EXPECT_EQ(final_of_instance(5), nullptr);
    EXPECT_NE(final_of_instance(2), nullptr);
}

// Two instances one after the other, the first without its length: the
// second instance's line ends the first, whose unlisted final goes then.
TEST_F(MacroInstances, AnInstanceLineEndsTheInstanceBeforeIt) {
    define_circle_macro();
    replay_circle_macro();
    GeomObject* d = object_by_number(12), *e = object_by_number(13), *f = object_by_number(14);
    GeomObject* length = final_of_instance(5);
    replay(circle_macro, {{f, 0}, {d, 0}, {e, 0}});
    const int16_t count = static_cast<int16_t>(current_figure->count - 1);
    ASSERT_EQ(delete_object(length), count);
    const std::string text = save_figure_file();
    const std::size_t second = text.find("\r\rMa: C\xA1rculo medio, Const: 14 i: 0 12 i: 0 13 i: 0\r");
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(text.rfind("F No4", second), std::string::npos);
    EXPECT_EQ(text.rfind("F No5", second), std::string::npos);
    EXPECT_EQ(read_and_write(text), text);
    EXPECT_EQ(current_figure->count, count);
}

// The golden file, reviewed by hand: the circle macro's instance without
// its circle (and the point on it), and "Compás" after it. Built, it
// writes those bytes; read, it writes them again.
TEST_F(MacroInstances, TheGoldenFileOfAnInstanceWithADeletedFinal) {
    define_circle_macro();
    replay_circle_macro();
    delete_object(final_of_instance(3));
    GeomObject* g = point(-150, 120), *h = point(-90, 120), *i = point(-30, 60);
    replay(&tool_kinds[KIND_COMPAS], {{g, 0}, {h, 0}, {i, 0}});
    std::ifstream in(std::string(PLEXO2_TEST_FIXTURES) + "/figures/macro_instance.fig", std::ios::binary);
    const std::string golden{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(golden.empty());
    // The records; the window centre is the port's, which other tests move.
    const auto records = [](const std::string& text) { return text.substr(std::min(text.find("\r1: Pt"), text.size())); };
    EXPECT_EQ(records(save_figure_file()), records(golden));
    EXPECT_EQ(records(read_and_write(golden)), records(golden));
}

// A macro whose final is a locus: the midpoint of C and a point running on
// the circle about A through B. Its instance's samples, changed after the
// replay, and its option bits are the final record's.
TEST_F(MacroInstances, ALocusFinalKeepsItsSamplesAndOptions) {
    GeomObject* a = point(31, -45), *b = point(92, 90), *c = point(-60, 30);
    GeomObject* k = build(KIND_CIR, {{a, 0}, {b, 0}});
    GeomObject* m = build(KIND_PT_ON, {{k, 0}}, -1, {{0, 0, 0, 0}});
    GeomObject* t = build(KIND_MID, {{m, 0}, {c, 0}});
    current_kind = &tool_kinds[KIND_LOCUS];
    variable_value_count = 20;
    ASSERT_GT(mark_dependents_until(m, t), 0);
    GeomObject* locus = create_object(0, nullptr, 255, 1, 255);
    object_list_clear(current_figure->picked);
    ASSERT_NE(locus, nullptr);
    ToolKind* macro = record("Lugar medio", {a, b, c}, {locus});
    ASSERT_NE(macro, nullptr);
    GeomObject* d = point(150, 60), *e = point(210, -30), *f = point(90, -120);
    replay(macro, {{d, 0}, {e, 0}, {f, 0}});
    GeomObject* replayed = last();
    ASSERT_TRUE(is_kind(replayed, KIND_LOCUS) && replayed->macro_use);
    ASSERT_TRUE(set_locus_sample_count(replayed, 30));
    replayed->sides |= 0x10;
    for (GeomObject* o : figure_objects()) update_object_flags(o);
    const uint32_t options = replayed->sides;
    const std::string text = save_figure_file();
    EXPECT_NE(text.find(": Ma R, F No1, " + std::to_string(options) + ", VN:30\r"), std::string::npos);
    EXPECT_EQ(read_and_write(text), text);
    EXPECT_EQ(last()->value_count, 30);
    EXPECT_EQ(last()->sides, options);
}

// Each edit is refused whole with a reason: the figure stays as it was.
TEST_F(MacroInstances, BrokenInstanceRecordsAreRefusedWhole) {
    define_circle_macro();
    replay_circle_macro();
    replay_composite_tools();
    const std::string good = save_figure_file();
    const Figure* before = current_figure;
    const struct {
        const char* from;
        const char* to;
        const char* what;
    } edits[] = {
        {"Ma: C\xA1rculo medio,", "Ma: Nada,", "a name that names no macro"},
        {"Ma: C\xA1rculo medio,", "Ma: Circle,", "a built-in tool's name"},
        {"Ma: Compass, Const:", "Ma: Compass Const:", "no initial objects"},
        {"Const: 12 i: 0 13", "Const: 99 i: 0 13", "an initial object beyond the figure"},
        {"Const: 12 i: 0 13", "Const: 0 i: 0 13", "initial object 0"},
        {"Const: 12 i: 0 13", "Const: 16 i: 0 13", "an initial object not before the line"},
        {"Const: 12 i: 0 13", "Const: 12 i: 1 13", "a side of a point"},
        {"Const: 41 i: 1\r", "Const: 41 i: 3\r", "a side beyond the triangle's"},
        {"Const: 41 i: 1\r", "Const: 41 1\r", "a side without its word"},
        {" 13 i: 0 14 i: 0\r", " 13 i: 0\r", "too few initial objects"},
        {" 13 i: 0 14 i: 0\r", " 13 i: 0 14 i: 0 13 i: 0\r", "too many initial objects"},
        {"Const: 12 i: 0 13", "Const: 2 i: 0 13", "axes for a point"},
        {"16: Ma R, F No1", "16: Ma R, F No9", "an index no final has"},
        {"16: Ma R, F No1", "16: Ma R, F No0", "index 0"},
        {"16: Ma R, F No1", "16: Ma R, F No2", "a final claimed out of its place"},
        {"16: Ma R, F No1", "17: Ma R, F No1", "a final's number out of sequence"},
        {"16: Ma R, F No1, VN:1", "16: Ma R, F No1, VN:2", "a final's value count"},
        {"16: Ma R, F No1", "16: Ma R, No1", "no index"},
    };
    for (const auto& k : edits) {
        std::string broken = good;
        const std::size_t at = broken.find(k.from);
        ASSERT_NE(at, std::string::npos) << k.what;
        broken.replace(at, std::strlen(k.from), k.to);
        ReadFailure failure{};
        EXPECT_FALSE(read_text(broken, &failure)) << k.what;
        EXPECT_FALSE(failure.reason.empty()) << k.what;
        EXPECT_EQ(current_figure, before) << k.what;
        EXPECT_EQ(save_figure_file(), good) << k.what;
    }
    // A second record claiming a final already dressed.
    std::string twice = good;
    const std::size_t second = twice.find("17: Ma R, F No2");
    ASSERT_NE(second, std::string::npos);
    twice.replace(second, 15, "17: Ma R, F No1");
    ReadFailure failure{};
    EXPECT_FALSE(read_text(twice, &failure));
    EXPECT_EQ(current_figure, before);
    // A replay that cannot be built: the known macro's step names a slot
    // it does not have (a file without its used macros replays the known).
    MacroStep& step = circle_macro->methods[0]->steps->steps[0];
    const int16_t kept = step.parent_refs[0];
    step.parent_refs[0] = 99;
    const std::string without_macros = std::string(FIGURE_HEADER) + "\r\r" + good.substr(good.find("Window center x:"));
    EXPECT_FALSE(read_text(without_macros, &failure));
    EXPECT_NE(failure.reason.find("'C\xA1rculo medio'"), std::string::npos) << failure.reason;
    EXPECT_EQ(current_figure, before);
    step.parent_refs[0] = kept;
    EXPECT_EQ(read_and_write(good), good);
}

}  // namespace
