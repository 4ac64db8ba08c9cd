// Macros in process: the refusals of a definition and the one shown when
// several apply, the hidden parents by kind, a segment as initial object
// (three slots, signature 100) replayed on a triangle's side, a second
// replay that finds its finals again, replays refused cleanly, the icon
// cells, and the library (equality, pruning with the undo copy and the
// current kind).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "figure/figure_internal.h"
#include "figure/macro_definition.h"
#include "shell/toolbox/menus.h"
#include "tests/support/macro_recording.h"
#include "tests/support/program_screen.h"
#include "tests/view/figure_builder.h"
#include "view/operations.h"

namespace {

using namespace figure_builder;

// Starts each test on a fresh figure and undoes what the test put into global state. The helpers
// follow the order a user would: mark() fills the initial and final lists, analyse() or record()
// works on them, and replay() sets the current kind and the picks before applying the macro.
// Macros are registered globally, so record() notes each one in `made` for TearDown to remove.
class Macros : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(start_figure());
        object_list_clear(current_figure->macro_initial);
        object_list_clear(current_figure->macro_final);
        // No tool bar here: a new macro goes into no group.
        add_to_tool_bar = model_hooks.add_macro_to_tool_bar;
        model_hooks.add_macro_to_tool_bar = nullptr;
    }
    void TearDown() override {
        model_hooks.add_macro_to_tool_bar = add_to_tool_bar;
        // Unregister first, then free, so the registry never holds a pointer to a freed macro.
        for (ToolKind* m : made) {
            tool_registry_remove(m);
            free_macro(m);
        }
        // current_kind may still point at one of the macros just freed, since replay() leaves it
        // set.
        current_kind = nullptr;
    }

    // Replaces both lists rather than adding to them, so a test can mark again for its next macro.
    // The order given matters, because the steps of a macro refer to their parents by slot number.
    void mark(std::initializer_list<GeomObject*> initial, std::initializer_list<GeomObject*> final) {
        object_list_clear(current_figure->macro_initial);
        object_list_clear(current_figure->macro_final);
        for (GeomObject* o : initial) object_list_append(current_figure->macro_initial, o, 0);
        for (GeomObject* o : final) object_list_append(current_figure->macro_final, o, 0);
    }

    // The definition is zeroed first and released whatever the answer, so a refused analysis must
    // also leave it in a state that can be released.
    MacroRefusal analyse() {
        MacroDefinition d{};
        const MacroRefusal r = analyse_macro_definition(&d);
        release_macro_definition(&d);
        return r;
    }

    // The marked lists recorded under `name` as the dialog would give it.
    ToolKind* record(const char* name) {
        ToolKind* macro = record_marked_macro(name);
        // Recording again under a used name hands back the same ToolKind with one more method.
        // Listing it twice would make TearDown free it twice.
        if (macro && std::find(made.begin(), made.end(), macro) == made.end()) made.push_back(macro);
        return macro;
    }

    // Replays method `method` of the macro on the picks, flags as given.
    uint8_t replay(ToolKind* macro, std::initializer_list<std::pair<GeomObject*, uint8_t>> picks, int16_t method = 0) {
        // apply_macro takes neither the macro nor the objects as arguments: it finds them in
        // current_kind and in the figure's picked list. The flag of a pick tells which side was
        // meant, as 1 does for a triangle's second side, and is 0 for plain points. The result is
        // 255 when the replay succeeds and 0 when it is refused.
        current_kind = macro;
        object_list_clear(current_figure->picked);
        for (auto [o, flag] : picks) object_list_append(current_figure->picked, o, flag);
        return apply_macro(method, 0);
    }

    // Objects are numbered from 1 in order of creation, so the one whose number equals the count
    // is the newest.
    GeomObject* last() { return object_by_number(current_figure->count); }

    // Macros still to be unregistered and freed. A test in which one is pruned must take it out of
    // here.
    std::vector<ToolKind*> made;
    // The hook as it was before SetUp cleared it, put back by TearDown.
    bool (*add_to_tool_bar)(ToolKind*) = nullptr;
};

// A text-like object for the analysis: a point that says it is a text.
GeomObject* text_like(GeomObject* o) {
    // Only the type changes. The type table starts at type 1, hence the minus one.
    o->type = &object_types[TYPE_TEXT - 1];
    return o;
}

TEST_F(Macros, DefinitionRefusalsAndTheOneShownWhenSeveralApply) {
    // z is never marked as an initial object, which makes anything built on it underivable.
    GeomObject* a = point(100, 100), *b = point(200, 100), *z = point(300, 300);
    GeomObject* s = make_object(KIND_SEG, 0, {a, b}, {at(100, 100), at(200, 100)});
    // The radius 283 is the rounded distance from a to z, 200 times the square root of 2.
    GeomObject* loose = make_object(KIND_CIR, 1, {a, z}, {at(100, 100), at(300, 300, 283)});
    GeomObject* text = text_like(point(50, 50));
    GeomObject* mid = make_object(KIND_MID, 0, {a, b}, {at(150, 100)});
    // The combined cases fix the precedence. With {text, s} and {a, loose} three refusals apply: a
    // is a hidden parent of s, loose needs z, and one initial is a text. SAME_OBJECT wins, and
    // without it INCONSISTENT comes before TEXT.
    struct Case {
        const char* what;
        std::vector<GeomObject*> initial, final;
        MacroRefusal refusal;
    } cases[] = {
        {"nothing marked", {}, {}, MacroRefusal::NOTHING},
        {"no initial object", {}, {mid}, MacroRefusal::NO_INITIAL},
        {"no final object", {a}, {}, MacroRefusal::NO_FINAL},
        {"initial also final", {a, b}, {a}, MacroRefusal::SAME_OBJECT},
        {"a hidden parent final", {s}, {b}, MacroRefusal::SAME_OBJECT},
        {"a final not from the initials", {a}, {loose}, MacroRefusal::INCONSISTENT},
        {"a text initial", {text, a, b}, {mid}, MacroRefusal::TEXT},
        {"same object before inconsistency and text", {text, s}, {a, loose}, MacroRefusal::SAME_OBJECT},
        {"inconsistency before text", {text, a}, {loose}, MacroRefusal::INCONSISTENT},
        {"a sound one", {a, b}, {mid}, MacroRefusal::NONE},
    };
    for (const Case& c : cases) {
        object_list_clear(current_figure->macro_initial);
        object_list_clear(current_figure->macro_final);
        for (GeomObject* o : c.initial) object_list_append(current_figure->macro_initial, o, 0);
        for (GeomObject* o : c.final) object_list_append(current_figure->macro_final, o, 0);
        EXPECT_EQ(analyse(), c.refusal) << c.what;
    }
    EXPECT_NE(macro_refusal_text(MacroRefusal::TEXT), nullptr);
    EXPECT_EQ(std::strncmp(macro_refusal_text(MacroRefusal::TEXT), "Esto texto", 10), 0);
}

TEST_F(Macros, HiddenParentsByKind) {
    GeomObject* p[5] = {point(0, 0), point(10, 0), point(10, 10), point(0, 10), point(5, 15)};
    // `hidden` is not simply the number of parents: a line through two points has 0, a circle on
    // two points 1 and a segment 2. For the closed figures it is one less than the value records,
    // so a pentagon with 6 records has 5.
    struct Case {
        int16_t kind, method;
        std::vector<GeomObject*> parents;
        int16_t records, hidden;
    } cases[] = {
        {KIND_PT, 0, {}, 1, 0},           {KIND_CIR, 1, {p[0], p[1]}, 2, 1},
        {KIND_RAY, 1, {p[0], p[1]}, 2, 1}, {KIND_SEG, 0, {p[0], p[1]}, 2, 2},
        {KIND_VEC, 0, {p[0], p[1]}, 2, 2}, {KIND_TR, 0, {p[0], p[1], p[2]}, 4, 3},
        {KIND_ARC, 0, {p[0], p[1], p[2]}, 4, 3}, {KIND_ANGLE, 0, {p[0], p[1], p[2]}, 4, 3},
        {KIND_POL, 0, {p[0], p[1], p[2], p[3], p[4]}, 6, 5}, {KIND_LINE, 1, {p[0], p[1]}, 2, 0},
    };
    for (const Case& c : cases) {
        std::vector<ValueRecord> values(static_cast<size_t>(c.records), at(0, 0));
        // create_object reads the kind, the parents and the number of values from globals, so all
        // three must be set before each call.
        current_kind = &tool_kinds[c.kind];
        object_list_clear(current_figure->picked);
        for (GeomObject* parent : c.parents) object_list_append(current_figure->picked, parent, 0);
        variable_value_count = c.records;
        uint8_t created = 0;
        GeomObject* o = create_object(c.method, &created, 0, 1, 255);
        ASSERT_NE(o, nullptr) << c.kind;
        EXPECT_EQ(kind_parent_count(o), c.hidden) << "kind " << c.kind;
    }
    // Only the type is filled in here, so the counts for axes and conics must come from it and not
    // from a kind.
    GeomObject axes_like{};
    axes_like.type = &object_types[TYPE_AXES - 1];
    EXPECT_EQ(kind_parent_count(&axes_like), 1);
    axes_like.type = &object_types[TYPE_CONIC - 1];
    EXPECT_EQ(kind_parent_count(&axes_like), 5);
}

// A segment as initial object brings its ends: three slots, signature 100;
// replayed on a triangle's side, the side's vertices stand for the ends.
TEST_F(Macros, SegmentInitialObjectReplaysOnATrianglesSide) {
    GeomObject* a = point(100, 100), *b = point(200, 100);
    GeomObject* s = make_object(KIND_SEG, 0, {a, b}, {at(100, 100), at(200, 100)});
    GeomObject* mid = make_object(KIND_MID, 1, {s}, {at(150, 100)});
    mark({s}, {mid});
    MacroDefinition d{};
    ASSERT_EQ(analyse_macro_definition(&d), MacroRefusal::NONE);
    EXPECT_EQ(d.slot_count, 3);
    EXPECT_EQ(d.step_count, 1);
    release_macro_definition(&d);
    ToolKind* macro = record("Punto medio del lado");
    ASSERT_NE(macro, nullptr);
    const ConstructionMethod* m = macro->methods[0];
    // The signature has one entry, for the segment alone, and ends with 0. The user picks one
    // object although the macro works with three slots.
    EXPECT_EQ(m->signature[0], SIG_SIDED);
    EXPECT_EQ(m->signature[1], 0);
    // counts[0] is the number of steps and counts[1] the number of hidden parents, here the two
    // ends of the segment.
    EXPECT_EQ(m->steps->counts[0], 1);
    EXPECT_EQ(m->steps->counts[1], 2);
    EXPECT_EQ(m->steps->counts[2], 0);  // the first final is step 0
    // References count from 1. The two ends take slots 1 and 2 and the segment itself slot 3,
    // which is the parent of the midpoint.
    EXPECT_EQ(m->steps->steps[0].parent_refs[0], 3);

    GeomObject* triangle = polygon({at(0, 300), at(100, 300), at(100, 400)});
    ASSERT_EQ(replay(macro, {{triangle, 1}}), 255);  // side 1: from vertex 1 to vertex 2
    GeomObject* made = last();
    EXPECT_EQ(made->kind, &tool_kinds[KIND_MID]);
    EXPECT_NE(made->macro_use, nullptr);
    // Side 1 runs from (100, 300) to (100, 400), so its midpoint is (100, 350).
    EXPECT_DOUBLE_EQ(made->values[0].x, 100);
    EXPECT_DOUBLE_EQ(made->values[0].y, 350);
    // Building a step needs its own kind, so this checks that the macro is the current kind again
    // afterwards and that the replaying mark is cleared.
    EXPECT_EQ(current_kind, macro);
    EXPECT_EQ(macro_replaying, 0);
}

// Finals built on the initial objects alone are found again; the centroid
// built on fresh intermediates is new each time.
TEST_F(Macros, SecondReplayFindsFinalsOnTheInitialObjectsOnly) {
    GeomObject* a = point(100, 100), *b = point(200, 100);
    GeomObject* s = make_object(KIND_SEG, 0, {a, b}, {at(100, 100), at(200, 100)});
    GeomObject* line = make_object(KIND_LINE, 1, {a, b}, {at(100, 100), at(100, 0)});
    GeomObject* mid = make_object(KIND_MID, 0, {a, b}, {at(150, 100)});
    // The symmetric point of a about mid: 2 * 100 - 150 = 50. It depends on mid, which is not
    // marked and so becomes an intermediate step.
    GeomObject* far = make_object(KIND_SYM, 0, {mid, a}, {at(50, 100)});
    (void)line;
    mark({a, b}, {s, far});
    ToolKind* macro = record("Segmento y simétrico");
    ASSERT_NE(macro, nullptr);
    GeomObject* p = point(300, 300), *q = point(400, 300);
    ASSERT_EQ(replay(macro, {{p, 0}, {q, 0}}), 255);
    const int16_t after_first = current_figure->count;
    GeomObject* first_segment = nullptr;
    for (GeomObject* o : figure_objects())
        if (o->number > q->number && o->kind == &tool_kinds[KIND_SEG]) first_segment = o;
    ASSERT_NE(first_segment, nullptr);
    ASSERT_EQ(replay(macro, {{p, 0}, {q, 0}}), 255);
    int segments = 0;
    for (GeomObject* o : figure_objects()) segments += o->number > q->number && o->kind == &tool_kinds[KIND_SEG];
    EXPECT_EQ(segments, 1) << "the segment on p and q is found again";
    // The midpoint is an intermediate and is built afresh. The symmetric point is a final, but it
    // rests on that new midpoint, so no existing one matches it.
    EXPECT_EQ(current_figure->count, after_first + 2) << "a new midpoint and a new symmetric point";
}

TEST_F(Macros, RefusedReplaysLeaveNothingHalfDone) {
    GeomObject* a = point(100, 100), *b = point(200, 100);
    GeomObject* mid = make_object(KIND_MID, 0, {a, b}, {at(150, 100)});
    mark({a, b}, {mid});
    ToolKind* macro = record("Mitad");
    ASSERT_NE(macro, nullptr);
    MacroBody* body = macro->methods[0]->steps;
    MacroStep& step = body->steps[0];
    // Each case damages one field of a sound recorded macro. Slots run from 1 to 2 here, so the
    // references 0 and 9 both miss, one on each side.
    struct Case {
        const char* what;
        void (*spoil)(MacroBody* body, MacroStep* step);
    } cases[] = {
        {"a reference past the slots", [](MacroBody*, MacroStep* s) { s->parent_refs[1] = 9; }},
        {"a reference of 0", [](MacroBody*, MacroStep* s) { s->parent_refs[0] = 0; }},
        {"a method the kind lacks", [](MacroBody*, MacroStep* s) { s->method = 40; }},
        {"hidden parents of a point", [](MacroBody* b, MacroStep*) { b->counts[1] = 1; }},
        {"a negative step count", [](MacroBody* b, MacroStep*) { b->counts[0] = -1; }},
    };
    for (const Case& c : cases) {
        const MacroStep kept = step;
        // The entries of parent_refs and counts are saved one by one, because a copy of a
        // structure does not keep the contents of an array it only points to.
        const int16_t refs[2] = {step.parent_refs[0], step.parent_refs[1]};
        const int16_t counts[4] = {body->counts[0], body->counts[1], body->counts[2], body->counts[3]};
        c.spoil(body, &step);
        // Taken before the picks are made: the two new points are created inside the call to
        // replay, so a count of exactly two more means the macro built nothing.
        const int16_t count = current_figure->count;
        EXPECT_EQ(replay(macro, {{point(0, 0), 0}, {point(10, 0), 0}}), 0) << c.what;
        EXPECT_EQ(current_figure->count, count + 2) << c.what << ": nothing built";
        EXPECT_EQ(macro_replaying, 0) << c.what;
        EXPECT_EQ(current_kind, macro) << c.what;
        // A refused replay also uses up the picks, so they cannot leak into the next construction.
        EXPECT_EQ(object_list_count(current_figure->picked), 0) << c.what;
        step = kept;
        step.parent_refs[0] = refs[0], step.parent_refs[1] = refs[1];
        std::copy_n(counts, 4, body->counts);
    }
    // Shows that the refusals came from the damage alone and that none of them harmed the macro.
    EXPECT_EQ(replay(macro, {{a, 0}, {b, 0}}), 255) << "mended, it replays";
}

TEST_F(Macros, ASecondDefinitionUnderOneNameAddsAMethod) {
    GeomObject* a = point(100, 100), *b = point(200, 100);
    GeomObject* s = make_object(KIND_SEG, 0, {a, b}, {at(100, 100), at(200, 100)});
    GeomObject* mid = make_object(KIND_MID, 1, {s}, {at(150, 100)});
    mark({a, b}, {mid});
    ToolKind* first = record("Mitades");
    mark({s}, {mid});
    ToolKind* second = record("Mitades");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first);
    ASSERT_NE(first->methods[1], nullptr);
    // The list of methods ends at the first null entry.
    EXPECT_EQ(first->methods[2], nullptr);
    EXPECT_EQ(first->methods[0]->signature[0], TYPE_POINT);
    EXPECT_EQ(first->methods[1]->signature[0], SIG_SIDED);
    EXPECT_EQ(std::strcmp(first->help, macro_texts[MacroText::NO_HELP]), 0);
    EXPECT_EQ(first->driver, model_hooks.macro_driver);
    EXPECT_EQ(first->preview, model_hooks.macro_preview);
    EXPECT_EQ(construction_uses_text_kinds(first->methods[0]), 0) << "a midpoint needs no placement";
    // A one-step body put together by hand on the stack. It is never registered, so nothing tries
    // to free it.
    MacroStep measure{1, 0, 1, 3, nullptr, &tool_kinds[KIND_LGTH], 0, {}};
    int16_t counts[] = {1, 2, -1};
    MacroBody measuring{counts, &measure, nullptr, 0};
    ConstructionMethod with_number{};
    with_number.steps = &measuring;
    EXPECT_EQ(construction_uses_text_kinds(&with_number), 255) << "a length waits for its placement click";
    // The marked lists are sound, so the name is the only reason left for the refusal.
    mark({a, b}, {mid});
    EXPECT_EQ(record(tool_kinds[KIND_SEG].name), nullptr) << "a built-in tool gets no method";
    EXPECT_EQ(tool_kinds[KIND_SEG].methods[1], nullptr);
}

TEST_F(Macros, NamesTheFilesCanKeep) {
    const struct {
        const char* name;
        bool usable;
    } cases[] = {{"Baricentro", true}, {"", false}, {"a,b", false}, {"dos\rlíneas", false}, {nullptr, false}};
    // Null is replaced in the message, because it must not be streamed as a string.
    for (const auto& c : cases) EXPECT_EQ(macro_name_usable(c.name), c.usable) << (c.name ? c.name : "null");
}

TEST_F(Macros, IconCellsAtTheCornersAndTheGridsLastPixel) {
    uint8_t icon[ICON_BYTES] = {};
    icon_set_cell(icon, 0, 0, 1);
    icon_set_cell(icon, 15, 0, 2);
    icon_set_cell(icon, 0, 15, 3);
    icon_set_cell(icon, 15, 15, 15);
    icon_set_cell(icon, 16, 3, 9);  // outside: nothing
    // Little-endian words, the leftmost cell in the high nibble of the last byte.
    EXPECT_EQ(icon[3], 0x10);
    EXPECT_EQ(icon[4], 0x02);
    EXPECT_EQ(icon[123], 0x30);
    EXPECT_EQ(icon[124], 0x0F);
    const int16_t corners[4][3] = {{0, 0, 1}, {15, 0, 2}, {0, 15, 3}, {15, 15, 15}};
    for (const auto& c : corners) EXPECT_EQ(icon_get_cell(icon, c[0], c[1]), c[2]);
    int set = 0;
    // Four cells in four different bytes. Column 16 of row 3, if it were written, would land in
    // byte 35, the first cell of row 4, and make a fifth.
    for (uint8_t byte : icon) set += byte != 0;
    EXPECT_EQ(set, 4);
    struct Case {
        int16_t offset, cell;
    } pixels[] = {{-1, -1}, {0, 0}, {6, 0}, {7, 1}, {111, 15}, {112, 15}, {113, -1}};
    // Cells are 7 pixels wide, so 16 of them cover offsets 0 to 111. Offset 112 is the closing
    // grid line and still counts as cell 15.
    for (const Case& c : pixels) EXPECT_EQ(icon_cell_at(c.offset), c.cell) << c.offset;
}

TEST_F(Macros, LibraryComparesAndPrunesWhatNoObjectUses) {
    GeomObject* a = point(100, 100), *b = point(200, 100);
    GeomObject* mid = make_object(KIND_MID, 0, {a, b}, {at(150, 100)});
    mark({a, b}, {mid});
    ToolKind* used = record("Usado");
    mark({a, b}, {mid});
    ToolKind* unused = record("Sin usar");
    mark({a, b}, {mid});
    ToolKind* in_undo = record("En la copia");
    ASSERT_TRUE(used && unused && in_undo);
    EXPECT_TRUE(macros_equal(used->methods[0], unused->methods[0]));
    EXPECT_TRUE(find_identical_macro(used, unused));
    // The two macros differ only in name until now; one changed method number in a step is enough
    // to make them unequal.
    unused->methods[0]->steps->steps[0].method = 1;
    EXPECT_FALSE(macros_equal(used->methods[0], unused->methods[0]));

    ASSERT_EQ(replay(used, {{a, 0}, {point(300, 300), 0}}), 255);
    ASSERT_EQ(replay(in_undo, {{a, 0}, {point(0, 0), 0}}), 255);
    reset_undo(0);  // the copy keeps the object of in_undo
    const int16_t last_use = current_figure->count;
    // The order matters: the undo copy is taken while the object exists, then the object is
    // deleted from the figure. From here on in_undo is used by the copy alone.
    delete_object(object_by_number(last_use));

    Menu* group = create_menu(134, nullptr, "macros", 0, 0, MENU_LIST);
    ASSERT_NE(group, nullptr);
    for (ToolKind* m : {used, unused, in_undo}) insert_menu_item(group, nullptr, m->name, -1, 0);
    insert_menu_item(group, nullptr, tool_kinds[KIND_COMPAS].name, -1, 0);
    menu_list_append(group);
    // Makes the macro about to be pruned the current kind, which would dangle if pruning did not
    // clear it.
    current_kind = unused;
    prune_macros();
    EXPECT_EQ(current_kind, nullptr) << "the current kind went with its macro";
    EXPECT_EQ(find_tool_by_name("Sin usar", 0), nullptr);
    EXPECT_EQ(find_tool_by_name("Usado", 0), used);
    EXPECT_EQ(find_tool_by_name("En la copia", 0), in_undo) << "its object is in the undo copy";
    // Four entries went in. The one of the pruned macro is gone, and the built-in tool stays
    // although no object uses it.
    EXPECT_EQ(menu_item_count(group), 3);
    // Pruning has already disposed of this macro, so TearDown must not remove and free it again.
    made.erase(std::find(made.begin(), made.end(), unused));
    // The menu list outlives the test, so it is emptied here.
    free_every_menu();
}

}  // namespace
