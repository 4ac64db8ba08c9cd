// Picking parents: the next parent of a click (with the free point, point on
// an object or intersection point a click may create on the way), the
// auxiliary construction such a point is built in, and taking back the last
// parent.
//
// The auxiliary construction nests one level deep. It exchanges the contents
// of the figure's `picked` list with spare_picked_list, not the list
// records: `picked` may be installed as the figure's selection, and whoever
// holds that record keeps seeing the picks of the construction under way.
#include <utility>

#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "shell/toolbox/toolbox.h"

uint8_t implicit_point_allowed;
uint8_t in_sub_construction;
uint8_t sub_construction_restart;
ToolKind* sub_construction_outer_kind;

namespace {

// The picked bits of the interrupted construction's parents, one bit per
// entry, most significant bit first.
uint32_t* saved_picked_bits;

void exchange_list_contents(ObjectList* a, ObjectList* b) {
    std::swap(a->capacity, b->capacity);
    std::swap(a->objects, b->objects);
    std::swap(a->flags, b->flags);
}

void make_only_candidate(GeomObject* object, uint8_t flag) {
    object_list_clear(candidates);
    object_list_append(candidates, object, flag);
}

bool expects_points() {
    if (expected_types.entries == nullptr) return false;
    for (const ExpectedType* e = expected_types.entries; e->code != 0; e++)
        if (e->code == TYPE_POINT) return true;
    return false;
}

// Runs the kind's driver once on the candidates: the method it completes,
// or -1; a driver that builds its object itself leaves it in *built.
int16_t drive_once(ToolKind* kind, GeomObject** built) {
    *built = nullptr;
    if (kind == nullptr || kind->driver == nullptr) return -1;
    int16_t method = 0;
    return kind->driver(&method, built) ? method : -1;
}

void remove_everywhere(ObjectList* list, GeomObject* object) {
    if (list == nullptr) return;
    while (object_list_find(list, object) >= 0) remove_from_object_list(list, object);
}

// Takes an object made during this construction out of every list that may
// still name it.
void forget_object(Figure* figure, GeomObject* object) {
    ObjectList* lists[] = {figure->picked,   figure->selection,         figure->redraw_list,
                           figure->macro_initial, figure->macro_final, candidates,
                           point_on_object_candidates, crossing_candidates, spare_picked_list,
                           common_parent_list};
    for (ObjectList* list : lists) remove_everywhere(list, object);
}

bool in_create_implicit_object;

}  // namespace

void choose_first_method(int16_t* method) { *method = 0; }

void enter_sub_construction(ToolKind* kind) {
    if (in_sub_construction) return;
    Figure* figure = current_figure;
    exchange_list_contents(figure->picked, spare_picked_list);
    object_list_clear(figure->picked);
    std::swap(construction_block, saved_construction_block);
    for (int i = 0; i < CONSTRUCTION_BLOCK_SIZE; i++) construction_block[i] = saved_construction_block[i];
    sub_construction_outer_kind = current_kind;
    current_kind = kind;
    in_sub_construction = 255;
    sub_construction_restart = sub_construction_outer_kind == &tool_kinds[KIND_REDEFINE] ? 0 : 255;

    int16_t n = object_list_count(spare_picked_list);
    if (n <= 0) return;
    // Without room for the bits the outer parents stay marked as picked:
    // they cannot be picked again inside, which is all that is lost.
    saved_picked_bits = static_cast<uint32_t*>(mem_alloc((n + 31) / 32 * 4));
    if (saved_picked_bits == nullptr) return;
    for (int i = 0; i < n; i++) {
        GeomObject* parent = spare_picked_list->objects[i];
        if (parent->flags & OBJ_PICKED) saved_picked_bits[i / 32] |= 0x80000000u >> (i % 32);
        parent->flags &= static_cast<uint8_t>(~OBJ_PICKED);
    }
}

uint8_t leave_sub_construction() {
    if (!in_sub_construction) return 0;
    if (saved_picked_bits != nullptr) {
        int16_t n = object_list_count(spare_picked_list);
        for (int i = 0; i < n; i++)
            if (saved_picked_bits[i / 32] & (0x80000000u >> (i % 32)))
                spare_picked_list->objects[i]->flags |= OBJ_PICKED;
        mem_free(&saved_picked_bits);
    }
    exchange_list_contents(current_figure->picked, spare_picked_list);
    std::swap(construction_block, saved_construction_block);
    current_kind = sub_construction_outer_kind;
    sub_construction_outer_kind = nullptr;
    in_sub_construction = 0;
    sub_construction_restart = 0;
    return 255;
}

GeomObject* create_implicit_object() {
    // The drivers run from here call next_parent_from_click, which must not
    // come back here for the same click.
    if (in_create_implicit_object) return nullptr;
    in_create_implicit_object = true;
    clear_object_flag_all(OBJ_PICKED);
    GeomObject* object = nullptr;
    uint8_t created = 0;
    int16_t selector = tool_state.implicit_selector;
    tool_state.implicit_selector = 0;
    if (selector == 1) {
        ToolKind* kind = &tool_kinds[KIND_INT];
        enter_sub_construction(kind);
        object_list_clear(candidates);
        int16_t n = object_list_count(crossing_candidates);
        for (int i = 0; i < n && i < 2; i++)
            object_list_append(candidates, crossing_candidates->objects[i], crossing_candidates->flags[i]);
        GeomObject* built = nullptr;
        int16_t method = drive_once(kind, &built);
        if (method >= 0) {
            clear_variant_type_marks(kind);
            object = create_object(method, &created, 255, 1, 0);
        } else {
            object = built;  // the intersection driver builds its point itself
        }
    } else if (selector == 2) {
        ToolKind* kind = &tool_kinds[KIND_PT_ON];
        enter_sub_construction(kind);
        object_list_clear(candidates);
        if (object_list_count(point_on_object_candidates) > 0)
            object_list_append(candidates, point_on_object_candidates->objects[0],
                               point_on_object_candidates->flags[0]);
        GeomObject* built = nullptr;
        int16_t method = drive_once(kind, &built);
        clear_variant_type_marks(kind);
        if (object_list_count(current_figure->picked) > 0)
            current_figure->picked->objects[0]->flags &= static_cast<uint8_t>(~OBJ_PICKED);
        if (method >= 0) object = create_object(method, &created, 255, 1, 0);
    } else {
        enter_sub_construction(&tool_kinds[KIND_PT]);
        object = create_object(0, &created, 255, 1, 0);
    }
    call_hook(model_hooks.draw_object, object);
    leave_sub_construction();
    in_create_implicit_object = false;
    return object;
}

uint8_t next_parent_from_click(GeomObject** implicit) {
    *implicit = nullptr;
    // A parent picked again gives no second point on it.
    if (tool_state.on_picked_point) {
        object_list_clear(candidates);
        return 0;
    }
    if (tool_state.implicit_pending) {
        tool_state.implicit_pending = 0;
        enter_sub_construction(&tool_kinds[tool_state.implicit_pending_kind == 2 ? KIND_PT_ON : KIND_INT]);
        object_list_clear(candidates);
        return 0;
    }
    if (object_list_count(candidates) == 0 || tool_state.implicit_selector != 0) {
        if ((expects_points() && implicit_point_allowed) || tool_state.implicit_selector != 0 ||
            current_kind == &tool_kinds[KIND_PT]) {
            GeomObject* object = create_implicit_object();
            if (object != nullptr) {
                make_only_candidate(object, 0);
                *implicit = object;
            }
        }
        // A click that yields nothing gives no parent.
        return object_list_count(candidates) > 0 ? 255 : 0;
    }
    if (tool_state.candidates_ambiguous) {
        call_hook(model_hooks.choose_ambiguous_object);
        if (tool_state.candidates_ambiguous) {
            if (in_sub_construction && sub_construction_restart) {
                int16_t n = object_list_count(current_figure->picked);
                for (int i = 0; i < n; i++)
                    current_figure->picked->objects[i]->flags &= static_cast<uint8_t>(~OBJ_PICKED);
                if (current_kind != nullptr) clear_variant_type_marks(current_kind);
                leave_sub_construction();
            }
            return 0;
        }
    }
    return 255;
}

void undo_last_parent() {
    Figure* figure = current_figure;
    int16_t n = object_list_count(figure->picked);
    if (n == 0) return;
    tool_state.implicit_selector = 0;
    tool_state.candidates_ambiguous = 0;
    tool_state.implicit_pending = 0;
    tool_state.on_picked_point = 0;
    call_hook(model_hooks.reset_driver_state);  // a placement click waiting is given up with the pick

    ObjectList* copy = object_list_create();
    if (copy == nullptr) return;
    for (int i = 0; i < n; i++) {
        if (!object_list_append(copy, figure->picked->objects[i], figure->picked->flags[i])) {
            object_list_free(&copy);
            return;
        }
    }
    GeomObject* last = copy->objects[n - 1];
    copy->objects[n - 1] = nullptr;
    // An object made during this construction is the last of the storage
    // and goes with its pick; anything else is only unpicked.
    GeomObject* removed = nullptr;
    if ((last->flags & OBJ_NEW) && last->number == figure->count) {
        detach_object(last);
        forget_object(figure, last);
        last->colour = 0;
        call_hook(model_hooks.redraw_object, last);
        for (int j = 0; j < last->parent_count && last->parents != nullptr; j++) call_hook(model_hooks.redraw_object, last->parents[j]);
        if (figure->focus == last) {
            call_hook(model_hooks.set_text_focus, nullptr);
            figure->focus = nullptr;
        }
        if (figure->axes == last) figure->axes = nullptr;
        if (figure->table == last) figure->table = nullptr;
        figure->count--;
        removed = last;
    }
    last->flags &= static_cast<uint8_t>(~OBJ_PICKED);

    if (current_kind != nullptr) clear_variant_type_marks(current_kind);
    clear_object_flag_all(OBJ_PICKED);
    clear_selection();
    object_list_clear(figure->picked);
    if (removed != nullptr) {
        free_object_data(removed);
        release_object_slot(removed);
    }

    int16_t remaining = object_list_count(copy);
    for (int i = 0; i < remaining && current_kind != nullptr && current_kind->driver != nullptr; i++) {
        make_only_candidate(copy->objects[i], copy->flags[i]);
        int16_t method = 0;
        GeomObject* object = nullptr;
        current_kind->driver(&method, &object);
    }
    object_list_free(&copy);
}
