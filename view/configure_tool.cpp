// Configuring the current tool: the types a click may pick, the implicit
// points it may create, the pick filter and the pointer shapes of each tool
// kind and mode tool; the pick filters; and the pop-up that asks which of
// several objects under the pointer is meant.
#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "calc/calc.h"
#include "figure/figure.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"
#include "view/attributes.h"
#include "view/configure_tool.h"
#include "view/view.h"

// Sets up what a click may pick for the current tool and settles which of several candidates was
// meant. configure_tool clears three type lists, then fills them through configure_kind for a
// construction tool or configure_mode for a mode tool, choosing a pick filter and cursors on the
// way. The filters share one shape: their own conditions first, then the hit test of the object's
// type. Results go to globals: pick_state, tool_state, expected_types and current_attributes.
// After picking, choose_ambiguous_object reduces the shared candidates list to one object or
// empties it.
PickState pick_state;

// ---------------------------------------------------------- pointer shapes

namespace {

// A shape drawn as 16 rows of 16 characters: '#' black, '.' white, ' '
// transparent except next to a black pixel, where it is white, so every
// shape keeps a white rim on dark ground. A row of any other length does
// not compile.
constexpr Cursor make_cursor(const std::array<const char*, 16>& rows, int16_t hot_row, int16_t hot_column) {
    // Reads outside the 16 by 16 grid count as transparent, so the rim search below can look one
    // pixel past any edge without a special case.
    auto at = [&rows](int r, int c) { return r >= 0 && r < 16 && c >= 0 && c < 16 ? rows[r][c] : ' '; };
    Cursor cursor{};
    for (int r = 0; r < 16; ++r) {
        // The shapes below are constinit, so this function runs at compile time and reaching a
        // throw is a compile error, never a run-time exception.
        if (std::string_view(rows[r]).size() != 16) throw "cursor rows are 16 characters";
        for (int c = 0; c < 16; ++c) {
            // Column 0 is the highest bit of the row word: column 7 gives 0x8000 >> 7 = 0x0100.
            const auto bit = static_cast<uint16_t>(0x8000u >> c);
            bool rim = false;
            // The rim test covers the pixel and its eight neighbours. In the pencil's row 0 only
            // column 1 is black, but columns 0, 2 and 3 touch black pixels of rows 0 and 1, so
            // data is 0x4000 and mask 0xF000.
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) rim = rim || at(r + dr, c + dc) == '#';
            if (rows[r][c] == '#') cursor.data[r] |= bit;
            if (rows[r][c] != ' ' || rim) cursor.mask[r] |= bit;
        }
    }
    // When a shape is redrawn its hot spot must be moved along with it, as a hot spot on a white
    // or transparent pixel stops the build.
    if (at(hot_row, hot_column) != '#') throw "the hot spot is a black pixel";
    cursor.hot_row = hot_row;
    cursor.hot_column = hot_column;
    return cursor;
}

}  // namespace

constinit const Cursor pointing_hand_cursor = make_cursor({
    "      ###       ",
    "      #.#       ",
    "      #.#       ",
    "      #.####    ",
    "      #.#.#.##  ",
    "   ## #.#.#.#.# ",
    "   #.##.......# ",
    "   #..#.......# ",
    "    #.........# ",
    "    #.........# ",
    "     #........# ",
    "     #.......#  ",
    "      #......#  ",
    "      #......#  ",
    "      ########  ",
    "                ",
}, 0, 7);

constinit const Cursor grabbing_hand_cursor = make_cursor({
    "                ",
    "                ",
    "     ## ## ##   ",
    "    #..#..#..#  ",
    "    #........## ",
    "  ###.........# ",
    "  #...........# ",
    "  #...........# ",
    "   #..........# ",
    "   #.........#  ",
    "    #........#  ",
    "    #........#  ",
    "    ##########  ",
    "                ",
    "                ",
    "                ",
}, 2, 5);

constinit const Cursor pencil_cursor = make_cursor({
    " #              ",
    "#.#             ",
    "#..#            ",
    " #...#          ",
    "  #...#         ",
    "   #...#        ",
    "    #...#       ",
    "     #...#      ",
    "      #...#     ",
    "       #...#    ",
    "        #.#.#   ",
    "         #.#.#  ",
    "          #..#  ",
    "           ##   ",
    "                ",
    "                ",
}, 0, 1);

// The hot spot is where the bars meet: the horizontal one fills row 7, the vertical one is column
// 8.
constinit const Cursor cross_cursor = make_cursor({
    "        #       ",
    "        #       ",
    "        #       ",
    "        #       ",
    "        #       ",
    "        #       ",
    "        #       ",
    "################",
    "        #       ",
    "        #       ",
    "        #       ",
    "        #       ",
    "        #       ",
    "        #       ",
    "        #       ",
    "        #       ",
}, 7, 8);

constinit const Cursor ibeam_cursor = make_cursor({
    "    ### ###     ",
    "       #        ",
    "       #        ",
    "       #        ",
    "       #        ",
    "       #        ",
    "       #        ",
    "      ###       ",
    "       #        ",
    "       #        ",
    "       #        ",
    "       #        ",
    "       #        ",
    "       #        ",
    "    ### ###     ",
    "                ",
}, 4, 7);

constinit const Cursor move_arrows_cursor = make_cursor({
    "       #        ",
    "      ###       ",
    "     #####      ",
    "       #        ",
    "       #        ",
    "  #    #    #   ",
    " ##    #    ##  ",
    "############### ",
    " ##    #    ##  ",
    "  #    #    #   ",
    "       #        ",
    "       #        ",
    "     #####      ",
    "      ###       ",
    "       #        ",
    "                ",
}, 7, 7);

constinit const Cursor brush_cursor = make_cursor({
    "              ##",
    "             #.#",
    "            #..#",
    "           #..# ",
    "          #..#  ",
    "         #..#   ",
    "        #..#    ",
    "       #..#     ",
    "      #####     ",
    "     #...#      ",
    "    #...#       ",
    "   #...#        ",
    "  #...#         ",
    " #..#           ",
    "#..#            ",
    "##              ",
}, 15, 0);

// The hot spot is the lone black pixel of row 15, the lowest tip of the paint, so a fill lands
// where the drip points and not under the pot.
constinit const Cursor paint_pot_cursor = make_cursor({
    "                ",
    "   ######       ",
    "  #      #      ",
    " #        #     ",
    "############### ",
    "#..........#### ",
    "#..........# ## ",
    " #........#  ## ",
    " #........#  ## ",
    " #........#  ## ",
    "  #......#   ## ",
    "  #......#   ## ",
    "  #......#   ## ",
    "  ########   ## ",
    "             ## ",
    "             #  ",
}, 15, 13);

// ------------------------------------------------------------ pick filters

namespace {

constexpr int16_t FILL_BIT = 0x200;
// value flags of a number shown inside a text
constexpr uint8_t IN_TEXT = 0x02 | 0x04;

// A kind is known by its address in tool_kinds, so object->kind must point into that table; a copy
// of an entry would never match.
bool made_by(const GeomObject* object, int16_t row) { return object && object->kind == &tool_kinds[row]; }

bool has_parent(const GeomObject* object, const GeomObject* parent, int16_t among) {
    if (!object || !object->parents) return false;
    // Looks at no more than the first among parents, since a parent's position tells its role.
    // With among 1 a match in second place does not count.
    const int16_t n = std::min(object->parent_count, among);
    for (int16_t i = 0; i < n; ++i)
        if (object->parents[i] == parent) return true;
    return false;
}

bool has_any_parent(const GeomObject* object, const GeomObject* parent) {
    return object && has_parent(object, parent, object->parent_count);
}

// An object without a type, or whose type has no hit test, can never be picked.
uint8_t hit(GeomObject* object, Point where) {
    return object->type && object->type->hit_test ? object->type->hit_test(object, where) : 0;
}

bool is_number_in_text(const GeomObject* object) {
    return type_code(object) == TYPE_NUMBER && (object->flags2 & IN_TEXT) != 0;
}

// The narrowing by the modifier keys of the last event: without Alt every
// object; with Alt only those that carry the state, with Alt and Shift only
// those that do not.
bool modifiers_admit(bool carries_state) {
    if (!(input.last_modifiers & ALT_KEY)) return true;
    // Either Shift key will do. In hide/show, where the state is "shown", Alt gives the shown
    // objects and Alt with Shift the hidden ones.
    const bool shift = (input.last_modifiers & (RIGHT_SHIFT_KEY | LEFT_SHIFT_KEY)) != 0;
    return shift ? !carries_state : carries_state;
}

// The first circle among the picked parents, or null.
const GeomObject* first_picked_circle() {
    const ObjectList* picked = current_figure ? current_figure->picked : nullptr;
    for (int16_t i = 0; i < object_list_count(picked); ++i)
        if (type_code(picked->objects[i]) == TYPE_CIRCLE) return picked->objects[i];
    return nullptr;
}

// The point lies on the circle by the way it was built.
bool lies_on_by_construction(const GeomObject* point, const GeomObject* circle) {
    // A point placed on an object has that object as its first parent; an intersection has the two
    // crossing objects as its first two, so the circle may be either.
    if (made_by(point, KIND_PT_ON) && has_parent(point, circle, 1)) return true;
    if (made_by(point, KIND_INT) && has_parent(point, circle, 2)) return true;
    // Other methods of this kind do not count, even when the circle is their first parent.
    if (made_by(point, KIND_TRANSF) && point->method == 1 && has_parent(point, circle, 1)) return true;
    // The reverse case: here the circle depends on the point. A circle with exactly two parents
    // has this point as its second one; circles with another number of parents are not accepted
    // this way.
    return circle->parent_count == 2 && circle->parents && circle->parents[1] == point;
}

// The style bytes the attribute tools compare, each only on its own type.
struct StyleAttribute {
    int16_t bit;
    int16_t type;
    int16_t byte;  // index into AttributeRecord::style
};
// Row order is free, as each row is tested by its own bit. An object of another type passes a row
// untouched: flags 0x28 on a point compare style[0] through bit 0x08, while the 0x20 row, meant
// for segments, leaves the answer alone.
constexpr std::array<StyleAttribute, 4> style_attributes = {{
    {0x08, TYPE_POINT, 0},
    {0x20, TYPE_SEGMENT, 2},
    {0x40, TYPE_AXES, 3},
    {0x10, TYPE_ANGLE, 1},
}};

// Every attribute the flags name already has the record's value: a click
// would change nothing. No flag at all counts as nothing to change.
bool has_attributes_of(const GeomObject* object, int16_t flags, const AttributeRecord& record) {
    const int16_t code = type_code(object);
    // Points, numbers and equations take no part in the thickness and dash tests, so a tool that
    // sets just those finds nothing to change on them and the filter refuses them.
    const bool without_pen = code == TYPE_POINT || code == TYPE_NUMBER || code == TYPE_EQUATION;
    bool same = true;
    // Only the low four bits are the colour: 0x13 against a record's 0x03 is the same colour, and
    // the object is refused when no other flag differs.
    if (flags & 0x04) same = same && (object->colour & 0x0F) == (record.colour & 0x0F);
    // This assigns instead of combining, so it must stay after the colour test, whose result it
    // replaces. A fill click is thus accepted whatever the object's present colour, except on a
    // number inside a text, which counts as having nothing to change.
    if (flags & FILL_BIT) same = is_number_in_text(object);
    if (flags & 0x01) same = same && (without_pen || object->thickness == record.thickness);
    if (flags & 0x02) same = same && (without_pen || object->dash == record.dash);
    for (const StyleAttribute& s : style_attributes)
        if (flags & s.bit) same = same && (code != s.type || object->style == record.style[s.byte]);
    // Only the low four bits of a text's style are compared. Objects that are not text-like, and
    // numbers inside a text, count as unchanged.
    if (flags & 0x80)
        same = same && (!is_text_like_object(object) || (object->style & 0x0F) == record.style[4] ||
                        is_number_in_text(object));
    return same;
}

}  // namespace

// Accepts null, so filters that start here need no null test of their own. The shown bit is not
// enough: a missing or infinite object may still carry it.
bool is_visible_object(const GeomObject* object) {
    return object && (object->flags & OBJ_SHOWN) && !(object->flags & (OBJ_MISSING | OBJ_INFINITE)) &&
           object->final_step != 0;
}

uint8_t pick_filter_default(GeomObject* object, Point where) {
    return is_visible_object(object) ? hit(object, where) : 0;
}

uint8_t pick_filter_text_tool(GeomObject* object, Point where) {
    const GeomObject* focus = current_figure ? current_figure->focus : nullptr;
    // The marked text refuses its own parents that are numbers; without the mark, or for a number
    // the text does not use, the default filter decides.
    if (focus && (focus->flags & OBJ_MARK) && type_code(object) == TYPE_NUMBER && has_any_parent(focus, object))
        return 0;
    return pick_filter_default(object, where);
}

uint8_t pick_filter_measure_transfer(GeomObject* object, Point where) {
    const uint8_t answer = pick_filter_default(object, where);
    // Only points are narrowed. Other types keep the default answer, so the circle itself and the
    // number to transfer can still be picked.
    if (!answer || type_code(object) != TYPE_POINT) return answer;
    const GeomObject* circle = first_picked_circle();
    // Until a circle is among the picks any visible point will do.
    return !circle || lies_on_by_construction(object, circle) ? answer : 0;
}

namespace {

// Whether the object is built on the ancestor, through any chain of
// parents; the figure's dependency order bounds the walk, as a parent never
// comes after its child, and each object is visited once.
bool built_on(const GeomObject* object, const GeomObject* ancestor) {
    // An explicit stack replaces recursion, so a long chain of constructions cannot exhaust the
    // call stack. The seen set keeps a parent shared by several children from being walked again.
    std::vector<const GeomObject*> pending{object};
    std::unordered_set<const GeomObject*> seen{object};
    while (!pending.empty()) {
        const GeomObject* o = pending.back();
        pending.pop_back();
        // The start object is tested too, so an object counts as built on itself;
        // pick_filter_formula relies on this to refuse the edited formula.
        if (o == ancestor) return true;
        // Prunes by number: with ancestor 12, an object numbered 9 has parents that come no later
        // than 9, so 12 cannot be above it. This holds only while numbers follow the dependency
        // order.
        if (!o->parents || o->number < ancestor->number) continue;
        for (int16_t i = 0; i < o->parent_count; ++i)
            if (o->parents[i] && seen.insert(o->parents[i]).second) pending.push_back(o->parents[i]);
    }
    return false;
}

}  // namespace

uint8_t pick_filter_formula(GeomObject* object, Point where) {
    const GeomObject* edited = calculator_object;
    // Refusing everything built on the edited object keeps the formula from depending on its own
    // result, which would close a cycle in the figure. The object must not be null while a formula
    // is edited, as built_on reads it before the default filter tests it.
    if (edited && built_on(object, edited)) return 0;
    return pick_filter_default(object, where);
}

uint8_t pick_filter_redefine(GeomObject* object, Point where) {
    if (!object || object->number == 1 || object->number == 2 || made_by(object, KIND_PREG)) return 0;
    return pick_filter_default(object, where);
}

uint8_t pick_filter_attribute(GeomObject* object, Point where) {
    if (!is_visible_object(object) || !current_attributes) return 0;
    // tool_state.attribute_flags and current_attributes are read at each call, so a new colour or
    // style in the record changes what can be picked without configuring the tool again.
    if (has_attributes_of(object, tool_state.attribute_flags, *current_attributes)) return 0;
    return hit(object, where);
}

uint8_t pick_filter_hide_show(GeomObject* object, Point where) {
    // Repeats the tests of is_visible_object except the shown bit, because a hidden object must
    // stay pickable to be shown again.
    if (!object || (object->flags & (OBJ_MISSING | OBJ_INFINITE)) || object->final_step == 0 || object->number <= 2)
        return 0;
    return modifiers_admit((object->flags & OBJ_SHOWN) != 0) ? hit(object, where) : 0;
}

uint8_t pick_filter_fix_free(GeomObject* object, Point where) {
    if (!is_visible_object(object)) return 0;
    return modifiers_admit((object->flags & OBJ_FIXED) != 0) ? hit(object, where) : 0;
}

// ------------------------------------------------------------- configuring

namespace {

// One pointer shape for each state of the tool: over a candidate with the button up, the same with
// it down, and over empty space.
struct ToolCursors {
    const Cursor* candidate;
    const Cursor* pressed;
    const Cursor* empty;
};

constexpr ToolCursors drawing_cursors = {&pointing_hand_cursor, &grabbing_hand_cursor, &pencil_cursor};
constexpr ToolCursors picking_cursors = {&pointing_hand_cursor, &grabbing_hand_cursor, &cross_cursor};
constexpr ToolCursors comment_cursors = {&ibeam_cursor, &ibeam_cursor, &move_arrows_cursor};
constexpr ToolCursors label_cursors = {&ibeam_cursor, &ibeam_cursor, &cross_cursor};
constexpr ToolCursors number_cursors = {&ibeam_cursor, &ibeam_cursor, &ibeam_cursor};
constexpr ToolCursors brush_cursors = {&brush_cursor, &brush_cursor, &cross_cursor};
constexpr ToolCursors paint_pot_cursors = {&paint_pot_cursor, &paint_pot_cursor, &cross_cursor};

// What sets a tool kind apart from the drawing kinds (hand and pencil, the
// default filter, implicit points offered, no extra types).
struct KindRule {
    // Index into tool_kinds. A null cursors or filter in a rule means the drawing cursors or the
    // default filter, so a row states only what differs.
    int16_t row;
    const ToolCursors* cursors;
    PickFilter filter;
    bool no_implicit_points;
    std::array<int16_t, 3> extra_types;  // appended to the expected types; 0 ends
};

// The size must follow the rows: too small does not compile, and too large leaves zeroed rows that
// rule_of would take as a rule for tool_kinds[0].
constexpr std::array<KindRule, 12> kind_rules = {{
    {KIND_TEXT, &comment_cursors, pick_filter_text_tool, false, {}},
    {KIND_LABEL, &label_cursors, nullptr, true, {}},
    {KIND_NUM, &number_cursors, nullptr, false, {TYPE_NUMBER, TYPE_EQUATION, TYPE_TEXT}},
    {KIND_LGTH, &picking_cursors, nullptr, true, {}},
    {KIND_AREA, &picking_cursors, nullptr, false, {}},
    {KIND_SLO, &picking_cursors, nullptr, false, {}},
    {KIND_ANGVAL, &picking_cursors, nullptr, false, {}},
    {KIND_EQCO, &picking_cursors, nullptr, true, {}},
    {KIND_REDEFINE, &picking_cursors, pick_filter_redefine, true, {}},
    {KIND_TRANSF, nullptr, pick_filter_measure_transfer, true, {}},
    {KIND_FORMULA, nullptr, pick_filter_formula, false, {}},
    {KIND_TABLE, nullptr, nullptr, false, {TYPE_TABLE}},
}};

// The types of the mode tools: fix/free, the fill tool, and the others,
// each followed by the text-like tail (see append_mode_tail).
constexpr int16_t fix_free_types[] = {TYPE_POINT};
constexpr int16_t fill_types[] = {TYPE_CIRCLE, TYPE_TRIANGLE, TYPE_POLYGON, TYPE_TEXT, TYPE_PROPERTY, TYPE_TABLE};
constexpr int16_t mode_types[] = {TYPE_POINT, TYPE_SEGMENT, TYPE_VECTOR, TYPE_LINE,  TYPE_RAY,
                                  TYPE_TRIANGLE, TYPE_POLYGON, TYPE_CIRCLE, TYPE_ARC, TYPE_ANGLE,
                                  TYPE_LOCUS, TYPE_CONIC, TYPE_AXES, TYPE_GRID};

// Null means that the kind has no rule and behaves as a plain drawing tool; callers test for it.
const KindRule* rule_of(const ToolKind* kind) {
    for (const KindRule& rule : kind_rules)
        if (kind == &tool_kinds[rule.row]) return &rule;
    return nullptr;
}

bool kind_is(const ToolKind* kind, int16_t row) { return kind == &tool_kinds[row]; }

void set_cursors(const ToolCursors& cursors) {
    // The three shapes are split between two globals, so they are set together here to keep shapes
    // of different tools from mixing.
    pick_state.cursor_on_candidate = cursors.candidate;
    tool_state.cursor_on_candidate_pressed = cursors.pressed;
    pick_state.cursor_on_empty = cursors.empty;
}

void append_types(ExpectedTypeList* list, std::initializer_list<int16_t> codes) {
    // Code 0 ends a type list, as list_holds shows, so the unused zeros of a rule's extra_types
    // must not be appended.
    for (int16_t code : codes)
        if (code != 0) type_slot_list_append(list, code, nullptr, 0);
}

template <size_t N>
void append_types(ExpectedTypeList* list, const int16_t (&codes)[N]) {
    // Unlike the overload above this one skips nothing, so the arrays passed to it must not
    // contain 0.
    for (int16_t code : codes) type_slot_list_append(list, code, nullptr, 0);
}

bool list_holds(const ExpectedTypeList& list, int16_t code) {
    for (const ExpectedType* e = list.entries; e && e->code != 0; ++e)
        if (e->code == code) return true;
    return false;
}

// Ends the list before its first entry of the code.
void cut_list_at(ExpectedTypeList* list, int16_t code) {
    // Whatever follows the code is lost with it: a list of point, number, text cut at number
    // leaves point alone.
    for (ExpectedType* e = list->entries; e && e->code != 0; ++e)
        if (e->code == code) {
            e->code = 0;
            return;
        }
}

// With a single axes object in the figure, the equation tool never asks
// for axes: their signature words count as filled until the construction
// state is reset.
void mark_single_axes(ToolKind* kind) {
    // With no axes there is nothing to fill in, and with two or more the user has to say which.
    if (count_objects_of_type(TYPE_AXES) != 1 || !kind->methods) return;
    for (int16_t i = 0; kind->methods[i]; ++i)
        for (uint16_t* w = kind->methods[i]->signature; w && *w != 0; ++w)
            if (*w == TYPE_AXES) *w |= SIG_MARK_B;
}

bool focus_is_text() {
    return current_figure && type_code(current_figure->focus) == TYPE_TEXT;
}

// Needs expected_types finished, cuts and extra types included, because it searches that list for
// the point type.
bool offers_implicit_points(const ToolKind* kind, const KindRule* rule) {
    if (in_sub_construction || (rule && rule->no_implicit_points)) return false;
    // From the second pick on, this kind no longer offers implicit points.
    if (kind_is(kind, KIND_POLREG) && current_figure && object_list_count(current_figure->picked) >= 2) return false;
    if (!preferences.automatic_points) return false;
    // The point kind is named apart so that it gets the two lists even when its expected types
    // hold no point.
    return list_holds(expected_types, TYPE_POINT) || kind_is(kind, KIND_PT);
}

void configure_kind(ToolKind* kind) {
    default_attributes_for_kind(kind->type ? kind->type->code : 0, kind, &current_attributes,
                                &current_text_attributes);
    // The marks must be in place before the list is built from this kind, or the tool would still
    // ask for the axes.
    if (kind_is(kind, KIND_EQCO)) mark_single_axes(kind);
    build_expected_type_list(&expected_types, kind);

    const KindRule* rule = rule_of(kind);
    // Numbers can be picked by the comment tool only while a text has the focus to receive them.
    // The cut comes before the extra types are appended, so it cannot remove those.
    if (kind_is(kind, KIND_TEXT) && !focus_is_text()) cut_list_at(&expected_types, TYPE_NUMBER);
    set_cursors(rule && rule->cursors ? *rule->cursors : drawing_cursors);
    if (rule) append_types(&expected_types, {rule->extra_types[0], rule->extra_types[1], rule->extra_types[2]});

    // Opens the calculator only when it has no window yet, so configuring the tool again keeps the
    // one in use.
    if (kind_is(kind, KIND_FORMULA) && !calculator_window) calculator_open(nullptr);
    if (offers_implicit_points(kind, rule)) {
        // Both lists were cleared by configure_tool. When implicit points are not offered they
        // stay empty, and that is how the offer is withheld.
        build_expected_type_list(&point_on_object_types, &tool_kinds[KIND_PT_ON]);
        build_expected_type_list(&intersection_types, &tool_kinds[KIND_INT]);
    }
    // Falls back to the default filter and not to null, as pick_state.filter is promised never to
    // be null.
    pick_state.filter = rule && rule->filter ? rule->filter : pick_filter_default;
    show_object_attributes(current_attributes);
}

PickFilter mode_filter() {
    switch (tool_state.mode) {
        // These modes take any visible object and return before attribute_flags is looked at, so
        // flags left by an attribute tool have no effect on them.
        case ToolMode::pointer:
        case ToolMode::trace:
        case ToolMode::animation:
        case ToolMode::macro_definition:
        case ToolMode::multiple_animation: return pick_filter_default;
        default: break;
    }
    // The flags are compared as a whole and before the mode, so hide/show wins over fix/free; what
    // remains is an attribute tool.
    if (tool_state.attribute_flags == HIDE_SHOW) return pick_filter_hide_show;
    return tool_state.mode == ToolMode::fix_free ? pick_filter_fix_free : pick_filter_attribute;
}

void configure_mode() {
    // Mode tools share the palette's record, where construction kinds get the defaults of their
    // type and kind.
    current_attributes = &palette_attributes;
    // The fill bit counts only in attribute mode; the same bit left in the flags during another
    // mode does not bring the fill types or the paint pot.
    const bool fill = tool_state.mode == ToolMode::attribute && (tool_state.attribute_flags & FILL_BIT);
    if (tool_state.mode == ToolMode::fix_free) append_types(&expected_types, fix_free_types);
    else if (fill) append_types(&expected_types, fill_types);
    else append_types(&expected_types, mode_types);
    // Trace takes only the geometric types, macro definition no tables.
    if (tool_state.mode != ToolMode::trace) append_types(&expected_types, {TYPE_TEXT});
    if (tool_state.mode != ToolMode::macro_definition) append_types(&expected_types, {TYPE_TABLE});
    append_types(&expected_types, {TYPE_EQUATION, TYPE_PROPERTY, TYPE_NUMBER});

    pick_state.filter = mode_filter();
    // Hide/show can also run in attribute mode, but it picks and does not paint, so it keeps the
    // hand and cross.
    if (tool_state.mode == ToolMode::attribute && tool_state.attribute_flags != HIDE_SHOW) set_cursors(fill ? paint_pot_cursors : brush_cursors);
    else set_cursors(picking_cursors);
    show_object_attributes(current_attributes);
}

}  // namespace

// A null kind selects the mode tool in tool_state. The lists must be emptied first because both
// branches add to them; without that, types of the previous tool would remain pickable.
void configure_tool(ToolKind* kind) {
    remove_empty_text_objects();
    pick_state.tool_fresh = 255;
    // The lists are rebuilt from here on, so a point-on-object list built for the previous tool no
    // longer counts as built.
    point_on_object_list_built = 0;
    for (ExpectedTypeList* list : {&expected_types, &point_on_object_types, &intersection_types})
        expected_type_list_clear(list);
    if (kind) configure_kind(kind);
    else configure_mode();
}

// ------------------------------------------------------- ambiguity pop-up

namespace {

constexpr int16_t AMBIGUITY_MENU_ID = 901;  // the pop-up is in no list: any id will do
constexpr int16_t LABEL_TEXT_LENGTH = 5;
constexpr int16_t POPUP_OFFSET = 10;  // the pop-up opens this far left of and above the pointer
constexpr int16_t POPUP_FONT = 0;     // the small bitmap font of the hints beside the pointer

// Keeps only candidate n (from 0), first.
void keep_only_candidate(int16_t n) {
    // The flags move with the object because the two arrays are parallel. The null ends the list
    // after its first entry, so the array needs a second slot even for one candidate.
    candidates->objects[0] = candidates->objects[n];
    candidates->flags[0] = candidates->flags[n];
    candidates->objects[1] = nullptr;
}

// One item per candidate, in colour; the number of items inserted.
int16_t insert_candidate_items(Menu* menu) {
    // Stops at the first failure instead of skipping it, so item n always stands for candidate n -
    // 1, the mapping choose_ambiguous_object uses.
    int16_t items = 0;
    for (int16_t i = 0; i < object_list_count(candidates); ++i) {
        const GeomObject* candidate = candidates->objects[i];
        char* label = object_menu_label(candidate);
        if (!label) break;
        insert_menu_item(menu, nullptr, label, -1, 0);
        // The count is the only sign that the insertion worked. A label that was not taken is
        // freed here; one that was stays with the menu until free_item_texts.
        if (menu_item_count(menu) != items + 1) {  // no memory for the item
            mem_free(&label);
            break;
        }
        ++items;
        set_menu_item_value(menu, items, candidate->colour & 0x0F);
    }
    return items;
}

void free_item_texts(Menu* menu, int16_t items) {
    for (int16_t n = 1; n <= items; ++n) {
        // The menu sees its texts as const, but these were allocated by object_menu_label and have
        // to be released. Items count from 1.
        char* text = const_cast<char*>(menu->item_texts[n]);
        mem_free(&text);
    }
}

// The pop-up of the candidates near the pointer: the item chosen (from 1),
// or 0; *items the number of candidates it offered.
int16_t popup_candidates(int16_t* items) {
    Point where{};
    get_mouse_position(&where);
    Menu* menu = create_menu(AMBIGUITY_MENU_ID, nullptr, "ambig", 0, 0, MENU_LIST);
    // Here *items is left as it was, so the caller sets it to 0 beforehand.
    if (!menu) return 0;
    menu->font = POPUP_FONT;
    select_font(POPUP_FONT, 15);
    *items = insert_candidate_items(menu);
    int32_t code = 0;
    // An empty menu is not opened, and code stays 0, which reads as no choice. The vertical
    // position is passed first: a pointer at x 200, y 150 passes 140, then 190.
    if (*items > 0)
        code = popup_menu_select(menu, static_cast<int16_t>(where.y - POPUP_OFFSET),
                                 static_cast<int16_t>(where.x - POPUP_OFFSET), 1, 0);
    // The texts are reached through the menu, so they must be freed before it.
    free_item_texts(menu, *items);
    free_menu(menu, 0);
    // The item is in the low 16 bits: 0x00070002 means item 2.
    return static_cast<int16_t>(code & 0xFFFF);
}

}  // namespace

char* object_menu_label(const GeomObject* object) {
    // The hint of the last hit comes first, then the object's own name, then its type's hint, and
    // at worst an empty string, so name is never null below.
    const char* name = object->hit_hint ? object->hit_hint : object->own_name;
    if (!name) name = object->type && object->type->hint_name ? object->type->hint_name : "";
    // A leading byte 1 is not part of the visible name; the length is taken after skipping it.
    if (name[0] == 1) ++name;
    const size_t length = std::strlen(name);
    // The 10 extra bytes are the worst case exactly: a space, five characters, three dots and the
    // ending zero. Raising LABEL_TEXT_LENGTH requires raising this number as well.
    auto* label = static_cast<char*>(mem_alloc(static_cast<int32_t>(length + 10)));
    if (!label) return nullptr;
    std::memcpy(label, name, length);
    char* end = label + length;
    if (const TextBox* box = object->text_box) {
        // A box without text counts as length 0, whatever its length field says. For the name
        // "Point" and the text "ABCDEFG" the result is "Point ABCDE...", while a text of exactly
        // five characters gets no dots.
        const int16_t box_length = box->text ? box->length : 0;
        const int16_t shown = std::min(box_length, LABEL_TEXT_LENGTH);
        *end++ = ' ';
        std::memcpy(end, box->text, static_cast<size_t>(std::max<int16_t>(shown, 0)));
        end += std::max<int16_t>(shown, 0);
        if (box_length > LABEL_TEXT_LENGTH) end = std::copy_n("...", 3, end);
    }
    *end = 0;
    return label;
}

void choose_ambiguous_object() {
    int16_t items = 0;
    // The pop-up opens even for a single candidate; with none, chosen stays 0 and the list is
    // cleared below.
    const int16_t chosen = object_list_count(candidates) > 0 ? popup_candidates(&items) : 0;
    // Checked against the items really offered, which may be fewer than the candidates when memory
    // ran out.
    if (chosen >= 1 && chosen <= items) {
        keep_only_candidate(static_cast<int16_t>(chosen - 1));
        tool_state.candidates_ambiguous = 0;
    } else {
        // Leaving the pop-up without a choice drops the candidates altogether, so no object is
        // picked by default, and the mark stays set to tell this from a choice.
        object_list_clear(candidates);
        tool_state.candidates_ambiguous = 255;
    }
}
