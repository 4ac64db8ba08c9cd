// Hover feedback: the search for candidates under the pointer, the implicit
// point a click there would make, the cursor, the kind's rubber band, the
// hint beside the pointer and the help balloon of the tool bar.
//
// Every pass that draws is one frame of temporary drawing, ended by a
// flush; a pass over a pointer at rest (no blink, no modifier change) draws
// nothing and leaves the last frame on the screen.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "conics/conics.h"
#include "figure/figure.h"
#include "figure/method_operations.h"
#include "platform/host.h"
#include "shell/toolbox/toolbox.h"
#include "view/attributes.h"
#include "view/configure_tool.h"
#include "view/hit_tests.h"
#include "view/hover.h"
#include "view/view.h"

HoverState hover_state;

namespace {

// ------------------------------------------------------------------ texts

enum HoverText : uint8_t {
    WHICH_OBJECT, INTERSECTION_OF, POINT_ON, POINT_AT_CROSSING, POINT_ON_OBJECT, THIS_LABEL, EDIT_NUMBER,
    SIDE_OF_SEGMENT, SIDE_OF_VECTOR, SIDE_OF_TRIANGLE, SIDE_OF_POLYGON, HOVER_TEXT_COUNT,
};

constexpr MessageTable<HoverText, HOVER_TEXT_COUNT> hover_texts = {{
    "¿Qué objeto?", "Intersección de ...", "Punto en ...", "Punto en esta intersección", "Punto en este objeto",
    "Esta etiqueta", "Editar este número",
    // The sides that a group code picks, for types 2 to 5.
    "Este segmento", "Este vector", "Este lado del triángulo", "Este lado del polígono",
}};

const char* hover_text(HoverText which) { return hover_texts[which]; }

// The word of a polygon hint that names its side.
constexpr const char* SIDE_WORD = "lado";

// ----------------------------------------------------------- small tests

bool is_sided(int16_t code) { return code >= TYPE_SEGMENT && code <= TYPE_POLYGON; }

bool in_group(int16_t group, int16_t code) {
    if (group == SIG_SIDED) return is_sided(code);
    if (group == SIG_STRAIGHT) return is_sided(code) || code == TYPE_LINE || code == TYPE_RAY || code == TYPE_AXES;
    return false;
}

bool list_holds_type(const ObjectList* list, int16_t code) {
    for (int16_t i = 0; i < object_list_count(list); i++)
        if (type_code(list->objects[i]) == code) return true;
    return false;
}

bool list_holds_point_or_grid(const ObjectList* list) {
    return list_holds_type(list, TYPE_POINT) || list_holds_type(list, TYPE_GRID);
}

bool expects_type(const ExpectedTypeList& list, int16_t code) {
    for (const ExpectedType* e = list.entries; e != nullptr && e->code != 0; e++)
        if (e->code == code) return true;
    return false;
}

bool is_current(int16_t kind_row) { return current_kind == &tool_kinds[kind_row]; }

bool shift_held() { return (input.last_modifiers & (RIGHT_SHIFT_KEY | LEFT_SHIFT_KEY)) != 0; }

// The name a hint shows for the object: the hint its hit test left, else
// its own name; null when it has neither.
const char* object_name(const GeomObject* object) {
    return object->hit_hint != nullptr ? object->hit_hint : object->own_name;
}

// The text a group-matched side stands for, or null outside types 2-5.
const char* side_name(int16_t code) {
    return is_sided(code) ? hover_text(static_cast<HoverText>(SIDE_OF_SEGMENT + code - TYPE_SEGMENT)) : nullptr;
}

// The colour of new points: the point record's line colour.
uint8_t new_point_colour() { return default_attributes[ATTRIBUTES_POINT].colour & 0x0F; }

// ------------------------------------------------------------ hint texts

using HintBuffer = std::array<char, HINT_BUFFER_SIZE>;

// Hints built with a side name, and hints built with an object's name.
HintBuffer side_hint_buffer;
HintBuffer name_hint_buffer;

// The offset of the first word that starts "es" or "Es" at the start of
// the text or after a blank, from `from` on; -1 when there is none.
int find_name_word(const char* text, int from) {
    for (int i = from; text[i] != 0; i++) {
        const bool word_start = i == 0 || text[i - 1] == ' ';
        if (word_start && (text[i] == 'e' || text[i] == 'E') && text[i + 1] == 's') return i;
    }
    return -1;
}

// The offset of the word after the word at `at`; the end when none.
int next_word(const char* text, int at) {
    while (text[at] != 0 && text[at] != ' ') at++;
    while (text[at] == ' ') at++;
    return at;
}

bool word_is(const char* text, int at, const char* word) {
    const size_t n = std::strlen(word);
    return std::strncmp(text + at, word, n) == 0 && (text[at + n] == 0 || text[at + n] == ' ');
}

// hint[0, cut) followed by name, its first letter lower case when
// `lower_first`, cut to the buffer; built aside first, so hint or name may
// already lie in `out`.
const char* join_hint(const char* hint, int cut, const char* name, bool lower_first, HintBuffer* out) {
    HintBuffer built{};
    const size_t room = built.size() - 1;
    const size_t head = std::min(static_cast<size_t>(cut), room);
    std::memcpy(built.data(), hint, head);
    const size_t tail = std::min(std::strlen(name), room - head);
    std::memcpy(built.data() + head, name, tail);
    if (lower_first && tail > 0) built[head] = static_cast<char>(std::tolower(static_cast<unsigned char>(built[head])));
    *out = built;
    return out->data();
}

// The hint with its name word and all after it replaced by the name.
const char* replace_name_word(const char* hint, const char* name, HintBuffer* out) {
    const int at = find_name_word(hint, 0);
    return at < 0 ? hint : join_hint(hint, at, name, true, out);
}

// --------------------------------------------------------- pointer shapes

using CursorRows = const char* const[16];

// '#' black, '.' white, ' ' the screen shows through; 16 columns a row.
constexpr Cursor make_cursor(CursorRows rows, int16_t hot_row, int16_t hot_column) {
    Cursor cursor{};
    for (int y = 0; y < 16; y++) {
        if (rows[y][16] != 0) throw "a cursor row is not 16 columns wide";
        for (int x = 0; x < 16; x++) {
            const auto bit = static_cast<uint16_t>(0x8000u >> x);
            if (rows[y][x] == '#') cursor.data[y] |= bit;
            if (rows[y][x] == '#' || rows[y][x] == '.') cursor.mask[y] |= bit;
        }
    }
    cursor.hot_row = hot_row;
    cursor.hot_column = hot_column;
    return cursor;
}

constexpr CursorRows question_rows = {
    "   ........     ",
    "  .########.    ",
    " .###....###.   ",
    " .##.    .##.   ",
    "  ..     .##.   ",
    "        .###.   ",
    "       .###.    ",
    "      .###.     ",
    "      .##.      ",
    "      .##.      ",
    "       ..       ",
    "      .##.      ",
    "      .##.      ",
    "       ..       ",
    "                ",
    "                ",
};

constexpr CursorRows pencil_point_rows = {
    "           ..   ",
    "          .##.  ",
    "         .#..#. ",
    "        .#..#.  ",
    "       .#..#.   ",
    "      .#..#.    ",
    "     .#..#.     ",
    "    .#..#.      ",
    "   .#..#.       ",
    "  .#..#.        ",
    " .##.#.         ",
    " .###.    ...   ",
    " .##.    .###.  ",
    " ...     .###.  ",
    "          ...   ",
    "                ",
};

constexpr CursorRows open_hand_rows = {
    "      ## ##     ",
    "     #..#..#    ",
    "     #..#..# #  ",
    "  ## #..#..##.# ",
    " #..##..#..#..# ",
    " #..#.........# ",
    "  #...........# ",
    " ##...........# ",
    "#..#..........# ",
    "#.............# ",
    " #...........#  ",
    "  #..........#  ",
    "   #........#   ",
    "    #.......#   ",
    "    #.......#   ",
    "    #########   ",
};

constexpr CursorRows closed_hand_rows = {
    "                ",
    "                ",
    "                ",
    "     ## ## ##   ",
    "    #..#..#..## ",
    "    #........#.#",
    "   ##..........#",
    "  #.#..........#",
    "  #............#",
    "   #...........#",
    "    #.........# ",
    "     #........# ",
    "     #........# ",
    "     ########## ",
    "                ",
    "                ",
};

constexpr CursorRows resize_rows = {
    "........        ",
    ".######.        ",
    ".#####.         ",
    ".####.          ",
    ".#####.         ",
    ".##.###.        ",
    ".#. .###.       ",
    "..   .###.      ",
    "      .###.   ..",
    "       .###. .#.",
    "        .###.##.",
    "         .#####.",
    "          .####.",
    "         .#####.",
    "        .######.",
    "        ........",
};

constexpr CursorRows table_cell_rows = {
    "     ######     ",
    "     #....#     ",
    "     #....#     ",
    "     #....#     ",
    "     #....#     ",
    "######....######",
    "#..............#",
    "#..............#",
    "#..............#",
    "#..............#",
    "######....######",
    "     #....#     ",
    "     #....#     ",
    "     #....#     ",
    "     #....#     ",
    "     ######     ",
};

// --------------------------------------------------------- intersections

// The side byte of a curve in the implicit lists: a polygon's side, or the
// axis of an axes object (its unit ticks, parts 3 and 4, are on axes 1, 2).
uint8_t implicit_side(const GeomObject* object, int16_t part) {
    part = static_cast<int16_t>(part & 0x7F);
    if (type_code(object) == TYPE_AXES && part > 2) part = static_cast<int16_t>(part - 2);
    return static_cast<uint8_t>(part);
}

// How the intersection computes see a curve: straight objects (segments,
// sides, lines, rays, axes), circles, arcs and conics.
enum Shape : uint8_t { STRAIGHT, CIRCLE, ARC, CONIC, NOT_A_CURVE };

Shape shape_of(const GeomObject* object) {
    const int16_t code = type_code(object);
    if (in_group(SIG_STRAIGHT, code)) return STRAIGHT;
    if (code == TYPE_CIRCLE) return CIRCLE;
    if (code == TYPE_ARC) return ARC;
    if (code == TYPE_CONIC) return CONIC;
    return NOT_A_CURVE;
}

// Where a pair's compute reads the branch: nowhere, the second parent's
// selector byte, the first one's, or the root index in the low 16 bits.
enum BranchSlot : uint8_t { NO_BRANCH, SECOND_BYTE, FIRST_BYTE, ROOT_INDEX };

struct PairCompute {
    ComputeOperation compute;  // null: no compute takes the pair in this order
    uint8_t branches;
    BranchSlot slot;
};

constexpr PairCompute NONE = {nullptr, 0, NO_BRANCH};
constexpr PairCompute LINE_LINE = {intersection_update_line_line, 1, NO_BRANCH};
constexpr PairCompute LINE_CIRCLE = {intersection_update_line_circle, 2, SECOND_BYTE};
constexpr PairCompute CIRCLE_CIRCLE = {intersection_update_circle_circle, 2, FIRST_BYTE};
constexpr PairCompute LINE_CONIC = {intersect_straight_conic, 2, SECOND_BYTE};
constexpr PairCompute CIRCLE_CONIC = {intersect_circle_conic, 4, ROOT_INDEX};
constexpr PairCompute ARC_CONIC = {intersect_arc_conic, 4, ROOT_INDEX};
constexpr PairCompute CONIC_CONIC = {intersect_conic_conic, 4, ROOT_INDEX};

// By the shapes of the first and the second parent.
constexpr PairCompute pair_computes[4][4] = {
    {LINE_LINE, LINE_CIRCLE, LINE_CIRCLE, LINE_CONIC},
    {NONE, CIRCLE_CIRCLE, CIRCLE_CIRCLE, CIRCLE_CONIC},
    {NONE, CIRCLE_CIRCLE, CIRCLE_CIRCLE, ARC_CONIC},
    {NONE, NONE, NONE, CONIC_CONIC},
};

const PairCompute& pair_compute(const GeomObject* first, const GeomObject* second) {
    const Shape a = shape_of(first), b = shape_of(second);
    return a == NOT_A_CURVE || b == NOT_A_CURVE ? NONE : pair_computes[a][b];
}

uint32_t with_branch(uint32_t sides, BranchSlot slot, uint8_t branch) {
    const uint32_t fixed = 0x80u | branch;  // the branch itself, no fall-back to the other
    switch (slot) {
    case SECOND_BYTE: return (sides & ~0xFF00u) | fixed << 8;
    case FIRST_BYTE: return (sides & ~0xFFu) | fixed;
    case ROOT_INDEX: return branch;
    default: return sides;
    }
}

// Whether some branch of the pair's intersection exists within the
// tolerance of the pointer, computed on a temporary point that no list
// holds and nothing frees.
bool branch_near_pointer(GeomObject* first, uint8_t first_side, GeomObject* second, uint8_t second_side,
                         const PairCompute& pair, Point where) {
    GeomObject* parents[2] = {first, second};
    std::array<ValueRecord, CONSTRUCTION_BLOCK_SIZE> values{};
    GeomObject point{};
    point.type = &object_types[TYPE_POINT - 1];
    point.kind = &tool_kinds[KIND_INT];
    point.parents = parents;
    point.parent_count = 2;
    point.values = values.data();
    point.value_count = 1;
    const uint32_t sides = implicit_side(first, first_side) | uint32_t{implicit_side(second, second_side)} << 8;
    for (uint8_t branch = 0; branch < pair.branches; branch++) {
        point.sides = with_branch(sides, pair.slot, branch);
        point.flags = 0;
        values[0] = ValueRecord{};
        pair.compute(&point);
        if (point.flags & (OBJ_MISSING | OBJ_INFINITE)) continue;
        const double distance = std::fabs(values[0].x - where.x) + std::fabs(values[0].y - where.y);
        if (distance <= CROSSING_TOLERANCE) return true;
    }
    return false;
}

// ----------------------------------------------------------- the search

// What the search found beside the three lists.
struct SearchResult {
    bool picked_point;     // a parent of the construction under way is under the pointer
    bool several_points;
    bool crossing;         // two curves meet near the pointer
    bool crossing_choice;  // three or more: the crossing must be chosen
    const char* hint;      // of the last candidate, with its name
};

// The part hit lies in a text box (a label or a text-like object's body).
bool part_on_box(const GeomObject* object, uint8_t part) {
    const int16_t code = type_code(object);
    return part >= HIT_BOX && part <= HIT_RESIZE_CORNER && code != TYPE_TRIANGLE && code != TYPE_POLYGON;
}

// Empties the three lists and forgets what they offered.
void forget_candidates() {
    for (ObjectList* list : {candidates, point_on_object_candidates, crossing_candidates})
        if (list != nullptr) object_list_clear(list);
    tool_state.implicit_selector = 0;
    tool_state.candidates_ambiguous = 0;
    tool_state.implicit_pending = 0;
    tool_state.on_picked_point = 0;
}

// The pick hint of a candidate, with its name.
const char* candidate_hint(const GeomObject* object) {
    return insert_object_name_in_hint(hint_for_expected_type(expected_types, object), object);
}

// A point at the place of a point candidate that the pop-up would name
// alike: the two cannot be told apart, and the first stands for both.
bool same_as_a_candidate(const GeomObject* point) {
    const ValueRecord& p = point->values[0];
    for (int16_t i = 0; i < object_list_count(candidates); i++) {
        const GeomObject* other = candidates->objects[i];
        if (type_code(other) != TYPE_POINT || other->values == nullptr || other->values[0].undefined != p.undefined ||
            std::fabs(other->values[0].x - p.x) + std::fabs(other->values[0].y - p.y) > GEOM_EPSILON)
            continue;
        char* a = object_menu_label(point);
        char* b = object_menu_label(other);
        const bool alike = a != nullptr && b != nullptr && std::strcmp(a, b) == 0 && other->colour == point->colour;
        mem_free(&a);
        mem_free(&b);
        if (alike) return true;
    }
    return false;
}

void offer_object(GeomObject* object, Point where, bool implicit, SearchResult* found) {
    const bool picked = (object->flags & OBJ_PICKED) != 0;
    const bool picked_point = picked && type_code(object) == TYPE_POINT && current_kind != nullptr;
    const bool wanted = !picked && type_matches_expected(expected_types, object);
    const uint8_t group = hover_state.matched_by_group ? 0x80 : 0;
    const bool on_object = implicit && type_matches_expected(point_on_object_types, object);
    const bool crossing = implicit && type_matches_expected(intersection_types, object);
    if (!(wanted || on_object || crossing || picked_point) || !pick_state.filter(object, where)) return;
    if (picked_point) {
        found->picked_point = true;
        return;
    }
    const int16_t part = hit_part;
    if (wanted && type_code(object) == TYPE_POINT && object->values != nullptr && same_as_a_candidate(object)) return;
    if (wanted && candidate_list_accepts(object, candidates)) {
        if (type_code(object) == TYPE_POINT && object_list_count(candidates) > 0) found->several_points = true;
        object_list_append(candidates, object, static_cast<uint8_t>((part & 0x7F) | group));
        found->hint = candidate_hint(object);
    }
    if (on_object && candidate_list_accepts(object, point_on_object_candidates))
        object_list_append(point_on_object_candidates, object, implicit_side(object, part));
    if (crossing) object_list_append(crossing_candidates, object, implicit_side(object, part));
}

SearchResult search_candidates(Point where) {
    forget_candidates();
    hover_state.dirty = 0;
    SearchResult found{};
    if (pick_state.filter == nullptr || current_figure == nullptr) return found;
    const bool implicit = expects_type(expected_types, TYPE_POINT) || is_current(KIND_PT);
    for (GeomObject* o : figure_objects())
        offer_object(o, where, implicit, &found);
    const int16_t crossings = object_list_count(crossing_candidates);
    for (int16_t i = 0; crossings >= 2 && i < crossings && !found.crossing; i++)
        found.crossing = intersection_candidate(crossing_candidates->objects[i], crossing_candidates->flags[i],
                                                crossing_candidates, where) != 0;
    found.crossing_choice = found.crossing && crossings >= 3;
    return found;
}

// --------------------------------------------------------------- outcome

struct HoverLook {
    const char* hint;
    uint8_t colour;
    const Cursor* cursor;
};

HoverLook ambiguous_look() {
    tool_state.candidates_ambiguous = 255;
    return {hover_text(WHICH_OBJECT), 15, &question_cursor};
}

HoverLook implicit_look(const char* hint) { return {hint, new_point_colour(), &pencil_point_cursor}; }

// The two candidates of the intersection kind meet near the pointer: a
// click there makes their intersection point. Once a parent is picked the
// click picks the second one, so two candidates are a choice to ask.
bool candidates_cross(Point where) {
    if (!is_current(KIND_INT) || object_list_count(candidates) != 2) return false;
    if (object_list_count(current_figure->picked) > 0) return false;
    if (!intersection_candidate(candidates->objects[0], candidates->flags[0], candidates, where)) return false;
    object_list_clear(crossing_candidates);
    for (int i = 0; i < 2; i++)
        object_list_append(crossing_candidates, candidates->objects[i],
                           implicit_side(candidates->objects[i], candidates->flags[i]));
    return true;
}

// No candidate, or several: an implicit point, the choice, or empty space.
HoverLook look_without_single_candidate(const SearchResult& found, Point where) {
    const int16_t count = object_list_count(candidates);
    const int16_t on_objects = object_list_count(point_on_object_candidates);
    const bool plain_choice = (on_objects >= 2 && found.crossing_choice) || (on_objects == 0 && !found.crossing);
    if (count >= 2 && plain_choice) {
        if (!candidates_cross(where)) return ambiguous_look();
        tool_state.implicit_selector = 1;
        return implicit_look(hover_text(POINT_AT_CROSSING));
    }
    if (found.crossing) {
        if (found.crossing_choice) {
            tool_state.implicit_pending = 255;
            tool_state.implicit_pending_kind = 1;
            return implicit_look(hover_text(INTERSECTION_OF));
        }
        tool_state.implicit_selector = 1;
        return implicit_look(hover_text(POINT_AT_CROSSING));
    }
    if (on_objects >= 2) {
        if (count >= 2) return ambiguous_look();
        tool_state.implicit_pending = 255;
        tool_state.implicit_pending_kind = 2;
        return implicit_look(hover_text(POINT_ON));
    }
    if (on_objects == 1) {
        tool_state.implicit_selector = 2;
        return implicit_look(hint_point_on_object(point_on_object_candidates->objects[0]));
    }
    return {nullptr, 0, pick_state.cursor_on_empty};
}

// Inside a table being edited: the resize arrow on a column border, the
// cell cursor on a row number or heading (they mark), else the arrow (the
// box moves).
const Cursor* table_cursor(const GeomObject* table, Point where) {
    int16_t row = 0, column = 0;
    table_cell_at_point(where, table, &row, &column);
    if (column < 0) return &resize_cursor;
    return (row > 0 && row <= table->row_count) || column > 0 ? &table_cell_cursor : &arrow_cursor;
}

// The single candidate: its hint, its colour, and the cursor of its box
// when it is the text being edited.
HoverLook look_of_single_candidate(const char* hint, Point where) {
    GeomObject* object = candidates->objects[0];
    const auto part = static_cast<uint8_t>(candidates->flags[0] & 0x7F);
    const bool on_box = part_on_box(object, part);
    const GeomObject* focus = current_figure->focus;
    if ((object == focus || object == single_number_in_focus()) && (on_box || is_text_like_object(object))) {
        const Cursor* inside = type_code(object) == TYPE_TABLE ? table_cursor(object, where) : &ibeam_cursor;
        return {nullptr, 0, part == HIT_BOX ? inside : part == HIT_RESIZE_CORNER ? &resize_cursor : &arrow_cursor};
    }
    if (hint == nullptr) hint = object_name(object) != nullptr ? object_name(object) : object->type->hint_name;
    if (on_box && !is_text_like_object(object) && (current_kind == nullptr || is_current(KIND_LABEL)))
        hint = hover_text(THIS_LABEL);
    const Cursor* pressed = tool_state.cursor_on_candidate_pressed;
    const Cursor* cursor = is_mouse_button_down() ? pressed : pick_state.cursor_on_candidate;
    return {hint, static_cast<uint8_t>(object->colour & 0x0F), cursor};
}

// Several candidates and one of them selected (Shift not held, the
// selection not a macro's list): that one is meant.
bool resolve_by_selection() {
    const Figure* figure = current_figure;
    const ObjectList* selection = figure->selection;
    if (shift_held() || selection == figure->macro_initial || selection == figure->macro_final) return false;
    for (int16_t i = 0; i < object_list_count(candidates); i++) {
        GeomObject* object = candidates->objects[i];
        if (object_list_find(selection, object) < 0) continue;
        const uint8_t part = candidates->flags[i];
        object_list_clear(candidates);
        object_list_append(candidates, object, part);
        tool_state.candidates_ambiguous = 0;
        return true;
    }
    return false;
}

HoverLook look_of_search(Point where) {
    const SearchResult found = search_candidates(where);
    HoverLook look;
    if (found.picked_point) {
        forget_candidates();
        tool_state.on_picked_point = 255;
        return {nullptr, 0, pick_state.cursor_on_empty};
    }
    if (found.several_points) look = ambiguous_look();
    else if (object_list_count(candidates) == 1) look = look_of_single_candidate(found.hint, where);
    else look = look_without_single_candidate(found, where);
    if (tool_state.candidates_ambiguous && resolve_by_selection())
        look = look_of_single_candidate(candidate_hint(candidates->objects[0]), where);
    return look;
}

// ---------------------------------------------------------------- balloon

void clear_balloon() {
    hover_state.balloon.menu = nullptr;
    hover_state.balloon.text = nullptr;
}

// The tool-bar button under the screen point, or null.
Menu* tool_button_at(Point screen) {
    if (tool_menu_list == nullptr) return nullptr;
    // The menus' operation draws for good; the frame under way goes on after.
    const uint8_t temporary = raster.temporary;
    const int16_t target = raster.target;
    Menu* found = nullptr;
    for (Menu** m = tool_menu_list; *m != nullptr && found == nullptr; m++) {
        if (!menu_has_data(*m) || (*m)->proc == nullptr) continue;
        int16_t result = -1;
        Point p = screen;
        (*m)->proc(*m, MenuHit, 0, &result, &p);
        if (result == 0) found = *m;
    }
    raster.temporary = temporary;
    raster.target = target;
    return found;
}

// The name of the button's current tool: the current tool's item in the
// current group (tools may share an icon), else the item its face shows.
const char* button_tool_name(Menu* menu) {
    if (menu->item_texts == nullptr) return nullptr;
    const int16_t current_item = menu_state.current_tool_item;
    const bool current = menu == menu_state.current_tool_menu && current_item > 0 && current_item <= menu_item_count(menu);
    const int16_t item = current ? current_item : menu_find_item(menu);
    return item > 0 ? menu->item_texts[item] : menu->item_texts[0];
}

// The pointer (a screen point) on the tool bar: the balloon of the button
// it rests on, shown once it has rested there long enough.
void follow_balloon(Point screen) {
    Menu* button = tool_button_at(screen);
    const int32_t now = get_tick_count();
    if (button != hover_state.balloon.menu) {
        clear_balloon();
        hover_state.balloon.menu = button;
        hover_state.balloon.rest_since = now;
        return;
    }
    if (button == nullptr) return;
    if (hover_state.balloon.text != nullptr) {
        // The keys may change the button's tool under the resting pointer.
        hover_state.balloon.text = button_tool_name(button);
        return;
    }
    if (now - hover_state.balloon.rest_since <= BALLOON_DELAY) return;
    hover_state.balloon.text = button_tool_name(button);
    const int16_t bar_bottom = tool_bar_window ? get_window_content_rect(tool_bar_window).bottom : screen.y;
    hover_state.balloon.where = {screen.x, static_cast<int16_t>(bar_bottom + 2)};
}

// The balloon below the tool bar, kept inside the drawing window's width.
void draw_balloon() {
    constexpr int32_t MARGIN = 2;
    select_font(1, 15);
    const int32_t width = text_width(hover_state.balloon.text) + 2 * MARGIN + 2;
    const int32_t height = font_metrics.ascent + font_metrics.descent + 2 * MARGIN + 2;
    int32_t left = hover_state.balloon.where.x;
    const Rect limits = drawing_window ? get_window_content_rect(drawing_window) : Rect{0, 0, 640, 480};
    if (left + width > limits.right) left = limits.right - width;
    if (left < limits.left) left = limits.left;
    hover_state.balloon.where.x = static_cast<int16_t>(left);
    const int32_t top = hover_state.balloon.where.y;
    draw_raster_rect(RECT_CLEAR, COORD_SCREEN, left, top, left + width, top + height, 0);
    draw_raster_rect(RECT_FRAME, COORD_SCREEN, left, top, left + width, top + height, 15);
    draw_text(COORD_SCREEN, left + 1 + MARGIN, top + 1 + MARGIN + font_metrics.ascent, hover_state.balloon.text);
}

// -------------------------------------------------------------- the pass

// The port the hover works in: the drawing window's, or the current port
// when there is no drawing window.
Port* hover_port(Port* current) { return drawing_window ? &drawing_window->port : current; }

Point point_between_ports(Point p, const Port* from, const Port* to) {
    if (from == to || from == nullptr || to == nullptr) return p;
    return {static_cast<int16_t>(p.x - from->bounds.left + to->bounds.left),
            static_cast<int16_t>(p.y - from->bounds.top + to->bounds.top)};
}

bool in_tool_bar(Point screen) { return tool_bar_window != nullptr && window_part_at(screen, nullptr) == IN_TOOL_BAR; }

bool figure_is_empty() { return current_figure == nullptr || current_figure->count == 0; }

void run_preview() {
    if (current_kind == nullptr || current_kind->preview == nullptr) return;
    hide_mouse_cursor();
    current_kind->preview(hover_state.last_point);
    show_mouse_cursor();
}

// At most one drawing pass every IDLE_PASS_TICKS ticks; an event that
// comes meanwhile ends the wait, so that it is answered at once.
void pace_idle_pass(int32_t began) {
    Event waiting;
    while (get_tick_count() - began < IDLE_PASS_TICKS && host.has_input() && !event_available(EVERY_EVENT, &waiting))
        wait_until_tick(began + IDLE_PASS_TICKS);
}

// The hint of the pass, the end of its frame, and the wait.
void finish_pass(Point where) {
    const int32_t began = get_tick_count();
    show_cursor_hint(hover_state.hint_text, where, hover_state.hint_colour);
    flush_temporary_drawing();
    pace_idle_pass(began);
}

// The look of a pass without a search: no candidates, no hint.
HoverLook look_without_search(const Cursor* cursor) {
    forget_candidates();
    return {nullptr, 0, cursor};
}

HoverLook look_at(Point where, bool outside) {
    if (outside || point_in_floating_window(where) || figure_is_empty()) return look_without_search(&arrow_cursor);
    if (input.last_modifiers & CTRL_KEY)
        return look_without_search(is_mouse_button_down() ? &closed_hand_cursor : &open_hand_cursor);
    return look_of_search(where);
}

void hover_at(Point where) {
    Point clamped = where;
    const bool outside = clamp_point_to_rect(&clamped, current_port->port_rect) != 0;
    hover_state.last_point = clamped;
    const Point screen = local_to_global(where);
    HoverLook look;
    if (outside && object_list_count(current_figure ? current_figure->picked : nullptr) == 0 && in_tool_bar(screen)) {
        look = look_without_search(&arrow_cursor);
        follow_balloon(screen);
    } else {
        clear_balloon();
        run_preview();
        look = look_at(hover_state.last_point, outside);
    }
    if (look.cursor != nullptr) set_mouse_cursor(look.cursor);
    hover_state.hint_text = look.hint;
    hover_state.hint_colour = look.colour;
    finish_pass(hover_state.last_point);
}

}  // namespace

// ---------------------------------------------------------- pointer shapes

constinit const Cursor question_cursor = make_cursor(question_rows, 1, 6);
constinit const Cursor pencil_point_cursor = make_cursor(pencil_point_rows, 12, 2);
constinit const Cursor open_hand_cursor = make_cursor(open_hand_rows, 7, 7);
constinit const Cursor closed_hand_cursor = make_cursor(closed_hand_rows, 7, 7);
constinit const Cursor resize_cursor = make_cursor(resize_rows, 7, 7);
constinit const Cursor table_cell_cursor = make_cursor(table_cell_rows, 7, 7);

// -------------------------------------------------------------- type tests

uint8_t type_matches_expected(const ExpectedTypeList& list, const GeomObject* object) {
    hover_state.matched_by_group = 0;
    const int16_t code = type_code(object);
    for (const ExpectedType* e = list.entries; e != nullptr && e->code != 0 && code != 0; e++) {
        if (e->code == code) return 255;
        if (in_group(e->code, code)) {
            hover_state.matched_by_group = 255;
            return 255;
        }
    }
    return 0;
}

const char* hint_for_expected_type(const ExpectedTypeList& list, const GeomObject* object) {
    const int16_t code = type_code(object);
    for (const ExpectedType* e = list.entries; e != nullptr && e->code != 0 && code != 0; e++) {
        if (e->code == code) {
            if (is_current(KIND_TEXT) && code == TYPE_NUMBER && number_in_focused_text(object))
                return hover_text(EDIT_NUMBER);
            if (e->hint != nullptr) return e->hint;
            continue;
        }
        if (!in_group(e->code, code)) continue;
        if (e->hint == nullptr) {
            if (is_sided(code)) return side_name(code);
            continue;
        }
        if (is_current(KIND_INT)) return e->hint;
        const char* name = is_sided(code) ? side_name(code) : object->type->hint_name;
        return name != nullptr ? replace_name_word(e->hint, name, &side_hint_buffer) : e->hint;
    }
    return nullptr;
}

const char* insert_object_name_in_hint(const char* hint, const GeomObject* object) {
    const char* name = object != nullptr ? object_name(object) : nullptr;
    if (hint == nullptr || name == nullptr) return hint;
    if (name[0] == 1) name++;
    int at = find_name_word(hint, 0);
    // A polygon's side: the name goes in place of the polygon's own word.
    const int16_t code = type_code(object);
    if (at >= 0 && (code == TYPE_TRIANGLE || code == TYPE_POLYGON) && word_is(hint, next_word(hint, at), SIDE_WORD))
        at = find_name_word(hint, next_word(hint, at));
    if (at < 0 || name[0] == 0) return hint;
    const bool lower_first = std::islower(static_cast<unsigned char>(name[1])) != 0;
    return join_hint(hint, at, name, lower_first, &name_hint_buffer);
}

const char* hint_point_on_object(const GeomObject* object) {
    const int16_t code = type_code(object);
    ConstructionMethod** methods = tool_kinds[KIND_PT_ON].methods;
    const char* hint = nullptr;
    for (int m = 0; methods != nullptr && methods[m] != nullptr && hint == nullptr; m++) {
        const ConstructionMethod* method = methods[m];
        for (int w = 0; method->signature != nullptr && method->signature[w] != 0; w++) {
            if ((method->signature[w] & ~(SIG_MARK_A | SIG_MARK_B)) != code) continue;
            hint = method->hints != nullptr ? method->hints[w] : nullptr;
            break;
        }
    }
    return insert_object_name_in_hint(hint != nullptr ? hint : hover_text(POINT_ON_OBJECT), object);
}

// ------------------------------------------------------------ candidates

uint8_t candidate_list_accepts(const GeomObject* object, ObjectList* list) {
    const int16_t code = type_code(object);
    const int16_t count = object_list_count(list);
    switch (code) {
    case TYPE_POINT:
        if (!list_holds_type(list, TYPE_POINT)) object_list_clear(list);
        return 255;
    case TYPE_NUMBER:
        // Numbers go before the texts and tables they lie in, not before
        // the points and grid nodes.
        for (int16_t i = 0; i < count; i++) {
            const int16_t other = type_code(list->objects[i]);
            if (other == TYPE_TEXT || other == TYPE_TABLE) continue;
            return other == TYPE_POINT || other == TYPE_GRID ? 0 : 255;
        }
        object_list_clear(list);
        return 255;
    case TYPE_TEXT:
    case TYPE_PROPERTY:
    case TYPE_EQUATION:
    case TYPE_TABLE:
        for (int16_t i = 0; i < count; i++) {
            const int16_t other = type_code(list->objects[i]);
            if (other != TYPE_TEXT && other != TYPE_PROPERTY && other != TYPE_EQUATION && other != TYPE_TABLE) return 0;
        }
        return 255;
    default:
        if (list_holds_point_or_grid(list)) return 0;
        if (list_holds_type(list, TYPE_TEXT)) object_list_clear(list);
        return 255;
    }
}

uint8_t intersection_candidate(GeomObject* curve, uint8_t side, const ObjectList* list, Point where) {
    const int16_t count = object_list_count(list);
    for (int16_t i = 0; i < count; i++) {
        GeomObject* other = list->objects[i];
        if (other == curve) continue;
        const uint8_t other_side = list->flags[i];
        const PairCompute& forward = pair_compute(curve, other);
        const PairCompute& backward = pair_compute(other, curve);
        if (forward.compute == nullptr && backward.compute == nullptr) return 0;
        if (forward.compute && !branch_near_pointer(curve, side, other, other_side, forward, where)) return 0;
        if (backward.compute && !branch_near_pointer(other, other_side, curve, side, backward, where)) return 0;
    }
    return 255;
}

// ---------------------------------------------------------------- drawing

uint8_t clamp_point_to_rect(Point* point, const Rect& rect) {
    const Point was = *point;
    point->x = std::clamp(point->x, rect.left, std::max(rect.left, rect.right));
    point->y = std::clamp(point->y, rect.top, std::max(rect.top, rect.bottom));
    return point->x != was.x || point->y != was.y ? 255 : 0;
}

void show_cursor_hint(const char* text, Point where, uint8_t colour) {
    if (hover_state.balloon.text != nullptr) draw_balloon();
    if (text != nullptr && text[0] == 1) text++;
    hover_state.hint_colour = colour;
    hover_state.hint_text = text;
    if (text == nullptr) return;
    const Cursor* cursor = input.current_cursor;
    Point offset = {10, -5};
    if (cursor == &brush_cursor) offset = {18, -10};
    if (cursor == &pointing_hand_cursor || cursor == &grabbing_hand_cursor) offset = {10, 5};
    select_font(0, colour);
    const Rect clip = current_port->port_rect;
    int32_t x = where.x + offset.x, y = where.y + offset.y;
    const int32_t width = text_width(text);
    if (x + width > clip.right) x = clip.right - width;
    if (y + font_metrics.descent > clip.bottom) y = clip.bottom - font_metrics.descent;
    if (y - font_metrics.ascent < clip.top) y = clip.top + font_metrics.ascent;
    draw_text(COORD_LOCAL, x, y, text);
}

void hide_cursor_hint() {
    Port* saved = nullptr;
    get_port(&saved);
    Port* port = hover_port(saved);
    if (port != saved) set_port(port);
    raster.temporary = 255;
    raster.target = 1;
    clear_balloon();
    hover_state.hint_text = nullptr;
    run_preview();
    flush_temporary_drawing();
    raster.temporary = 0;
    if (port != saved) set_port(saved);
}

// ------------------------------------------------------------------ pass

void track_mouse_idle(Point where) {
    Port* saved = nullptr;
    get_port(&saved);
    Port* port = hover_port(saved);
    where = point_between_ports(where, saved, port);
    if (port != saved) set_port(port);
    raster.temporary = 255;
    raster.target = 1;
    const bool blinked = blink_selection() != 0;
    const Point last = hover_state.last_point;
    if (blinked || hover_state.dirty || where.x != last.x || where.y != last.y) hover_at(where);
    raster.temporary = 0;
    if (port != saved) set_port(saved);
}

void reset_hover_state() {
    for (ObjectList* list : {candidates, point_on_object_candidates, crossing_candidates})
        if (list) object_list_clear(list);
    tool_state.implicit_selector = 0;
    tool_state.implicit_pending = 0;
    tool_state.implicit_pending_kind = 0;
    tool_state.candidates_ambiguous = 0;
    tool_state.on_picked_point = 0;
}
