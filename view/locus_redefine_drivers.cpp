// The locus and redefinition drivers, and the dependency chain both rest on.
//
// A locus keeps as its parents its driving point, the objects through which
// its traced object depends on that point (in storage order) and the traced
// object last, so that sampling can replay the chain. A redefinition
// replaces a point by a free point, a point on an object, an intersection
// point or another existing point: everything built on the old point is
// re-attached to the new one, the storage is sorted back into dependency
// order and the old point deleted.
//
// Records move when the storage is sorted or compacted, and the references
// in the figure's lists and in the global object lists follow them: a new
// point kept across a sort is held in `candidates`. The point whose
// references were replaced does not move: a sort moves only objects that
// come after it.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "figure/figure.h"
#include "figure/method_operations.h"
#include "shell/toolbox/toolbox.h"
#include "view/locus_redefine.h"
#include "view/operations.h"
#include "view/view.h"

RedefineState redefinition;

namespace {

constexpr uint8_t TEMPORARY_MARKS = OBJ_MARK | OBJ_PICKED | OBJ_DELETE | OBJ_NEW;
constexpr uint8_t BOTH_MARKS = OBJ_MARK | OBJ_PICKED;
// Bit 14 of a locus's `sides`: a locus of lines in envelope form, one
// record per sample.
constexpr uint32_t LOCUS_ENVELOPE = 0x4000;
// A number shown inside a text (its flags byte after the selectors).
constexpr uint8_t SHOWN_IN_TEXT = 0x04;

constexpr int16_t REDEFINE_MENU_ID = 902;  // the pop-up is in no list: any id will do
constexpr int16_t POPUP_OFFSET = 10;       // the pop-up opens this far left of and above the pointer
constexpr uint8_t TRANSFER_ITEM_GAP = 2;   // the space above the last item

// ------------------------------------------------------------------ texts

enum Text : uint8_t { MACRO_RESULT, IMPOSSIBLE, TRANSFER_ITEM, TEXT_COUNT };

constexpr MessageTable<Text, TEXT_COUNT> texts = {{
    "Un punto que es el resultado de una macro no puede ser redefinido.",
    "Esta redefinición es imposible.",
    "Transferir a otro punto",
}};

const char* text(Text which) { return texts[which]; }

// ------------------------------------------------------------ small tests

GeomObject* after(GeomObject* object) {
    GeomObject* next = nullptr;
    return next_object(object, &next) ? next : nullptr;
}

GeomObject* before(GeomObject* object) {
    GeomObject* previous = nullptr;
    return previous_object(object, &previous) ? previous : nullptr;
}

bool has_parent_with(const GeomObject* object, uint8_t bits) {
    for (int16_t i = 0; object->parents && i < object->parent_count; ++i)
        if (object->parents[i] && (object->parents[i]->flags & bits)) return true;
    return false;
}

// A macro result whose application started from an object carrying bits.
bool has_initial_with(const GeomObject* object, uint8_t bits) {
    const MacroUse* use = object->macro_use;
    for (int16_t i = 0; use && use->initial && i < use->initial_count; ++i)
        if (use->initial[i] && (use->initial[i]->flags & bits)) return true;
    return false;
}

void give_parents(GeomObject* object, uint8_t bits) {
    for (int16_t i = 0; object->parents && i < object->parent_count; ++i)
        if (object->parents[i]) object->parents[i]->flags |= bits;
}

bool is_in_figure(const GeomObject* object) {
    for (GeomObject* o = object ? first_object() : nullptr; o; o = after(o))
        if (o == object) return true;
    return false;
}

void make_only_candidate(GeomObject* object) {
    object_list_clear(candidates);
    object_list_append(candidates, object, 0);
}

// --------------------------------------------------------------- the chain

// `picked` := start, the objects between start and end carrying both marks,
// end; their number, or 0 (and `picked` empty) when the list cannot grow.
int16_t list_chain(GeomObject* start, GeomObject* end) {
    ObjectList* picked = current_figure->picked;
    object_list_clear(picked);
    bool listed = object_list_append(picked, start, 0);
    for (GeomObject* o = after(start); listed && o && o != end; o = after(o))
        if ((o->flags & BOTH_MARKS) == BOTH_MARKS) listed = object_list_append(picked, o, 0);
    if (listed && object_list_append(picked, end, 0)) return object_list_count(picked);
    object_list_clear(picked);
    return 0;
}

// ------------------------------------------------------------------- loci

// The records of a locus of `method` driven by `driver`: one position per
// sample, on a triangle or polygon the same number on each side with both
// ends; two records a position but for loci of points and of lines in
// envelope form.
int16_t locus_record_count(const GeomObject* driver, int16_t method) {
    int32_t count = preferences.locus_samples;
    const GeomObject* carrier = driver->parents && driver->parent_count > 0 ? driver->parents[0] : nullptr;
    const int16_t code = type_code(carrier);
    if ((code == TYPE_TRIANGLE || code == TYPE_POLYGON) && carrier->parent_count > 0) {
        const int32_t sides = carrier->parent_count;
        count = sides * std::max<int32_t>(2, count / sides) + 1;
    }
    const bool one_record = method == 0 || (method == 1 && (locus_option_bits() & LOCUS_ENVELOPE));
    return static_cast<int16_t>(one_record ? count : 2 * count);
}

// Every pick taken back, nothing built.
uint8_t give_up_locus(int16_t* method, GeomObject** object) {
    ObjectList* picked = current_figure->picked;
    clear_variant_type_marks(current_kind);
    // Each call takes one pick back; one that cannot leaves the rest to the
    // list's emptying below.
    for (int16_t n = object_list_count(picked); n > 0 && object_list_count(picked) == n; --n) undo_last_parent();
    object_list_clear(picked);
    clear_variant_type_marks(current_kind);
    clear_selection();
    clear_object_flag_all(TEMPORARY_MARKS);
    *method = 0;
    *object = nullptr;
    return 0;
}

// The chain of a locus as it now is, in `picked`; 0 when there is none.
int16_t chain_of_locus(GeomObject* locus) {
    if (!locus->parents || locus->parent_count < 2) return 0;
    return mark_dependents_until(locus->parents[0], locus->parents[locus->parent_count - 1]);
}

// The chain in `picked` becomes the locus's parents; the old ones stay when
// the memory for the new ones cannot be had.
void take_chain_as_parents(GeomObject* locus, int16_t count) {
    const ObjectList* picked = current_figure->picked;
    auto** parents = static_cast<GeomObject**>(mem_alloc(count * static_cast<int32_t>(sizeof(GeomObject*))));
    if (!parents) return;
    std::copy_n(picked->objects, count, parents);
    mem_free(&locus->parents);
    locus->parents = parents;
    locus->parent_count = count;
}

// True when the locus went (a fixed dependent keeps it).
bool delete_locus(GeomObject* locus) {
    const int16_t count = current_figure->count;
    return delete_object(locus) < count;
}

// ----------------------------------------------------------- redefinition

void copy_look(GeomObject* to, const GeomObject* from) {
    to->colour = from->colour;
    to->thickness = from->thickness;
    to->dash = from->dash;
    to->style = from->style;
}

// The label box and its placement move from one point to the other, with
// the look.
void take_label_and_look(GeomObject* to, GeomObject* from) {
    to->text_box = std::exchange(from->text_box, nullptr);
    to->label_a = from->label_a;
    to->label_b = from->label_b;
    to->label_c = from->label_c;
    to->label_d = from->label_d;
    copy_look(to, from);
}

// Nothing refers to the replaced point any more; a pin it carried holds a
// position, not its place in the figure, and does not keep it.
void delete_replaced_point(GeomObject* point) {
    point->flags &= static_cast<uint8_t>(~OBJ_FIXED);
    delete_object(point);
}

// OBJ_MARK on the point and on everything built on it, macro results whose
// application started from a marked object included.
void mark_built_on(GeomObject* point) {
    clear_object_flag_all(OBJ_MARK);
    point->flags |= OBJ_MARK;
    for (GeomObject* o = after(point); o; o = after(o))
        if (has_parent_with(o, OBJ_MARK) || has_initial_with(o, OBJ_MARK)) o->flags |= OBJ_MARK;
}

bool depends_on(GeomObject* object, GeomObject* ancestor) {
    if (object->number <= ancestor->number) return false;
    mark_built_on(ancestor);
    const bool depends = (object->flags & OBJ_MARK) != 0;
    clear_object_flag_all(OBJ_MARK);
    return depends;
}

// One frame of temporary drawing: the marked objects but `left_out`.
void draw_marked_frame(const GeomObject* left_out) {
    raster.target = 1;
    raster.temporary = 255;
    hide_mouse_cursor();
    for (GeomObject* o = first_object(); o; o = after(o))
        if ((o->flags & OBJ_MARK) && o != left_out) draw_object(o);
    flush_temporary_drawing();
    show_mouse_cursor();
    raster.temporary = 0;
}

// The pop-up of the new definitions at the pointer: the chosen item's text,
// or null.
const char* choose_new_definition() {
    Point where{};
    get_mouse_position(&where);
    Menu* menu = create_menu(REDEFINE_MENU_ID, nullptr, "redef", 0, 0, MENU_LIST);
    if (!menu) return nullptr;
    for (int16_t row : {KIND_PT, KIND_PT_ON, KIND_INT})
        insert_menu_item(menu, nullptr, tool_kinds[row].name ? tool_kinds[row].name : "", -1, 0);
    insert_menu_item(menu, nullptr, text(TRANSFER_ITEM), -1, TRANSFER_ITEM_GAP);
    const int32_t code = popup_menu_select(menu, static_cast<int16_t>(where.y - POPUP_OFFSET),
                                           static_cast<int16_t>(where.x - POPUP_OFFSET), 1, 0);
    const auto item = static_cast<int16_t>(code & 0xFFFF);
    // The texts are the kinds' names and text(): they outlive the menu.
    const char* chosen = item >= 1 && item <= menu_item_count(menu) ? menu->item_texts[item] : nullptr;
    free_menu(menu, 0);
    return chosen;
}

// In the auxiliary construction of the free point kind: a free point where
// the point is takes its place, label and look.
void redefine_as_free_point(GeomObject* point) {
    clear_selection();
    if (point->values) construction_block[0] = point->values[0];
    uint8_t created = 0;
    GeomObject* free_point = create_object(0, &created, 255, 1, 0);
    if (free_point) {
        make_only_candidate(free_point);
        free_point->flags &= static_cast<uint8_t>(~OBJ_NEW);
        take_label_and_look(free_point, point);
        retarget_object_references(free_point, point, point);
        sort_objects_by_dependency();
        delete_replaced_point(point);
    }
    leave_sub_construction();
    if (!free_point) return;
    locus_refresh_parents();
    redraw_figure(0);
}

// First click: the point to redefine, and the pop-up of its new
// definitions.
uint8_t pick_point_to_redefine(GeomObject** object) {
    if (tool_state.candidates_ambiguous) {
        choose_ambiguous_object();
        if (!tool_state.candidates_ambiguous && object_list_count(candidates) > 0)
            select_object(candidates->objects[0], candidates->flags[0], 0);
        return 0;
    }
    implicit_point_allowed = 0;
    if (!next_parent_from_click(object) || object_list_count(candidates) == 0) return 0;
    GeomObject* point = candidates->objects[0];
    if (point->macro_use) {
        *object = nullptr;
        show_message_box(text(MACRO_RESULT));
        return 0;
    }
    if (type_code(point) != TYPE_POINT) return 0;
    redefinition.point = point;
    const char* chosen = choose_new_definition();
    if (!chosen) return 0;
    reset_undo(0);
    redefinition.transfer = std::strcmp(chosen, text(TRANSFER_ITEM)) == 0 ? 255 : 0;
    ToolKind* kind = redefinition.transfer ? nullptr : find_tool_by_name(chosen, 0);
    if (kind) enter_sub_construction(kind);
    if (kind == &tool_kinds[KIND_PT] && in_sub_construction) redefine_as_free_point(point);
    redefinition.waiting_for_point = redefinition.transfer || in_sub_construction ? 0 : 255;
    return 0;
}

// Refused: a new point built for the redefinition goes again.
void refuse_redefinition(GeomObject* new_point) {
    clear_object_flag_all(OBJ_MARK);
    show_message_box(text(IMPOSSIBLE));
    if (!new_point) return;
    delete_object(new_point);
    redraw_figure(0);
}

// X and its equal Y become one when both are final objects, Y is not a
// number (or both are shown inside texts), Y can go, and X is not built on Y.
bool may_merge(GeomObject* x, GeomObject* y) {
    if (y->number <= 2 || (y->flags & OBJ_FIXED) || x->final_step == 0 || y->final_step == 0) return false;
    if (type_code(y) == TYPE_NUMBER && !(x->flags2 & y->flags2 & SHOWN_IN_TEXT)) return false;
    return !depends_on(x, y);
}

// Everything built on Y is re-attached to X, then Y goes. Y does not move
// in the sort: the objects it moves come after the earlier of X and Y, and
// after Y when Y is the earlier.
bool merge_into(GeomObject* x, GeomObject* y) {
    const int16_t count = current_figure->count;
    retarget_object_references(x, x->number < y->number ? x : y, y);
    sort_objects_by_dependency();
    delete_object(y);
    return current_figure->count < count;
}

// After a transfer: equal constructions become one, until none is left.
void merge_duplicates() {
    for (GeomObject* x = first_object(); x;) {
        GeomObject* y = find_equal_object(x);
        x = y && may_merge(x, y) && merge_into(x, y) ? first_object() : after(x);
    }
}

// Q takes P's place: the old picture of what is built on P as one frame,
// the new one as the next, which takes the old one back.
void replace_point(GeomObject* p, GeomObject* q, uint8_t transfer) {
    if (!transfer && !q->text_box) take_label_and_look(q, p);
    redraw_figure(0);
    draw_marked_frame(nullptr);
    retarget_object_references(q, p, p);
    sort_objects_by_dependency();
    for (GeomObject* o = first_object(); o; o = after(o)) update_object_flags(o);
    draw_marked_frame(p);
    clear_object_flag_all(OBJ_MARK);
    delete_replaced_point(p);
    if (transfer) merge_duplicates();
    locus_refresh_parents();
    redraw_figure(0);
}

// Second click: the new point (built by the kind chosen, which hands it
// here), or for a transfer the existing point clicked.
uint8_t redefine_with_new_point(GeomObject** object) {
    implicit_point_allowed = 0;
    if (!next_parent_from_click(object) || object_list_count(candidates) == 0) return 0;
    GeomObject* q = candidates->objects[0];
    GeomObject* p = redefinition.point;
    const uint8_t transfer = redefinition.transfer;
    reset_redefine_state();
    if (!is_in_figure(p) || type_code(q) != TYPE_POINT) return 0;
    const bool was_new = (q->flags & OBJ_NEW) != 0;
    q->flags &= static_cast<uint8_t>(~OBJ_NEW);
    clear_selection();
    mark_built_on(p);
    // Q built on P (or a macro result started from it) would make P's
    // dependents depend on themselves.
    const bool impossible = q == p || (q->flags & OBJ_MARK) || has_parent_with(q, OBJ_MARK);
    if (impossible) refuse_redefinition(was_new && !transfer ? q : nullptr);
    else replace_point(p, q, transfer);
    return 0;
}

}  // namespace

// ------------------------------------------------------------ the chain

int16_t mark_dependents_until(GeomObject* start, GeomObject* end) {
    clear_object_flag_all(TEMPORARY_MARKS);
    // A chain runs forward in storage order: an end placed before its start
    // cannot depend on it.
    if (!start || !end || end->number <= start->number) return 0;
    start->flags |= OBJ_MARK;
    for (GeomObject* o = after(start); o && o != end; o = after(o))
        if (has_parent_with(o, OBJ_MARK)) o->flags |= OBJ_MARK;
    int16_t count = 0;
    if (has_parent_with(end, OBJ_MARK)) {
        end->flags |= OBJ_PICKED;
        for (GeomObject* o = end; o && o != start; o = before(o))
            if (o->flags & OBJ_PICKED) give_parents(o, OBJ_PICKED);
        count = list_chain(start, end);
    }
    clear_object_flag_all(TEMPORARY_MARKS);
    return count;
}

void locus_refresh_parents() {
    ObjectList* picked = current_figure->picked;
    for (GeomObject* o = first_object(); o;) {
        if (type_code(o) != TYPE_LOCUS) {
            o = after(o);
            continue;
        }
        const int16_t count = chain_of_locus(o);
        if (count > 0) take_chain_as_parents(o, count);
        object_list_clear(picked);
        clear_object_flag_all(TEMPORARY_MARKS);
        o = count == 0 && delete_locus(o) ? first_object() : after(o);
    }
    for (GeomObject* o = first_object(); o; o = after(o))
        if (type_code(o) == TYPE_LOCUS) update_object_flags(o);
}

// ------------------------------------------------------------ the drivers

uint8_t tool_locus(int16_t* method, GeomObject** object) {
    if (!tool_generic(method, object)) return 0;
    const ObjectList* picked = current_figure->picked;
    if (object_list_count(picked) < 2) return give_up_locus(method, object);
    GeomObject* traced = picked->objects[0];
    GeomObject* driver = picked->objects[1];
    // The types tell the roles apart, but for a locus of points, where the
    // order of the clicks does.
    if (*method != 0 && type_code(traced) == TYPE_POINT) std::swap(traced, driver);
    if (!place_operation_of(driver)) return give_up_locus(method, object);
    variable_value_count = locus_record_count(driver, *method);
    if (mark_dependents_until(driver, traced) == 0) return give_up_locus(method, object);
    return 255;
}

void reset_redefine_state() {
    redefinition.waiting_for_point = 255;
    redefinition.transfer = 0;
    redefinition.point = nullptr;
}

uint8_t tool_redefine(int16_t* method, GeomObject** object) {
    *method = 0;
    *object = nullptr;
    return redefinition.waiting_for_point ? pick_point_to_redefine(object) : redefine_with_new_point(object);
}
