// Deleting objects with everything built on them, compaction of the
// storage, the retargeting of references to moved records, and the sort
// that restores dependency order.
//
// References to an object are addresses of its record: the parent arrays of
// later objects, the `initial` arrays of MacroUse records, the figure's
// `axes`, `focus` and `table`, its five lists, the selection kept aside, and
// the global object lists. Moving a record rewrites every one of them.
#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"

namespace {

bool marked(const GeomObject* object) { return object && (object->flags & OBJ_DELETE); }

bool is_curved(const GeomObject* object) {
    int16_t code = type_code(object);
    return code == TYPE_CIRCLE || code == TYPE_ARC || code == TYPE_CONIC;
}

// Positions 1..count of the current figure, whatever their `number`.
template <typename F>
void for_each_slot(Figure* figure, int16_t from, F f) {
    for (int16_t n = from < 1 ? 1 : from; n <= figure->count; ++n) f(figure_slot(figure, n));
}

void replace_in_record(GeomObject* object, GeomObject* old, GeomObject* replacement, MacroUse** last_use) {
    MacroUse* use = object->macro_use;
    if (use && use != *last_use && use->initial) {
        for (int16_t i = 0; i < use->initial_count; ++i)
            if (use->initial[i] == old) use->initial[i] = replacement;
        *last_use = use;
    }
    for (int16_t i = 0; object->parents && i < object->parent_count; ++i)
        if (object->parents[i] == old) object->parents[i] = replacement;
}

void retarget_lists(Figure* figure, GeomObject* old, GeomObject* replacement) {
    if (figure->axes == old) figure->axes = replacement;
    if (figure->focus == old) figure->focus = replacement;
    if (figure->table == old) figure->table = replacement;
    ObjectList* lists[] = {figure->redraw_list, figure->selection, saved_selection, figure->macro_initial,
                           figure->macro_final, figure->picked, candidates, point_on_object_candidates,
                           crossing_candidates, spare_picked_list, common_parent_list};
    for (ObjectList* list : lists) replace_in_object_list(list, old, replacement);
}

// Every reference in the whole figure (the sort may meet records out of
// order, so no part of the storage can be skipped).
void retarget_everywhere(GeomObject* replacement, GeomObject* old) {
    Figure* figure = current_figure;
    MacroUse* last_use = nullptr;
    for_each_slot(figure, 1, [&](GeomObject* o) { replace_in_record(o, old, replacement, &last_use); });
    retarget_lists(figure, old, replacement);
    call_hook(model_hooks.object_replaced, old, replacement);
}

// A deleted object leaves no entry behind in any list.
void forget_in_lists(Figure* figure, GeomObject* object) {
    ObjectList* lists[] = {figure->redraw_list, figure->macro_initial, figure->macro_final, figure->picked,
                           figure->selection, saved_selection, candidates, point_on_object_candidates,
                           crossing_candidates, spare_picked_list, common_parent_list};
    for (ObjectList* list : lists)
        while (object_list_find(list, object) >= 0) remove_from_object_list(list, object);
}

// A table loses only the column (from 1) of a deleted holder or number and
// keeps the others; its last column leaves it empty, not deleted.
bool drop_table_column(GeomObject* table, int16_t column) { return table_remove_column(table, column); }

// Step 3 of a deletion: a marked parent marks the object, except that a
// text loses only a number that was not created with it and a table only
// that column.
void propagate_marks() {
    for (GeomObject* o : figure_objects()) {
        for (int16_t i = 0; !marked(o) && o->parents && i < o->parent_count;) {
            GeomObject* parent = o->parents[i];
            if (!marked(parent)) {
                ++i;
                continue;
            }
            const int16_t parents_before = o->parent_count;
            bool kept = false;
            if (type_code(o) == TYPE_TEXT && type_code(parent) == TYPE_NUMBER && !(parent->flags2 & 0x04))
                kept = embed_number(parent, o, 255) != 0;
            else if (type_code(o) == TYPE_TABLE)
                kept = drop_table_column(o, static_cast<int16_t>(i / 2 + 1));
            // The same index is looked at again only when the slot really went.
            if (kept && (o->parent_count < parents_before || o->parents[i] != parent)) continue;
            o->flags |= OBJ_DELETE;
        }
        MacroUse* use = o->macro_use;
        for (int16_t i = 0; !marked(o) && use && use->initial && i < use->initial_count; ++i)
            if (marked(use->initial[i])) o->flags |= OBJ_DELETE;
    }
}

// A deleted object leaves the screen and the off-screen copy: it is drawn
// in colour 0, as objects are erased. The update of the drawing window that
// follows draws again whatever of the survivors the erasing took away.
void erase_marked_objects() {
    for (GeomObject* o : figure_objects()) {
        if (!marked(o)) continue;
        const uint8_t colour = o->colour;
        o->colour = 0;
        call_hook(model_hooks.redraw_object, o);
        o->colour = colour;
    }
}

int16_t finish_deletion(TextBox* focus_box) {
    Figure* figure = current_figure;
    // The hidden origin and axes stay, whatever marked them.
    for (int16_t n = 1; n <= 2 && n <= figure->count; ++n) figure_slot(figure, n)->flags &= ~OBJ_DELETE;
    propagate_marks();
    for (GeomObject* o : figure_objects())
        if (marked(o)) mark_dependents(o);
    erase_marked_objects();
    for (GeomObject* o : figure_objects())
        if (marked(o)) {
            detach_object(o);
            call_hook(model_hooks.object_replaced, o, nullptr);
        }
    compact_objects();
    // The focus follows its record through compaction (and is gone with a
    // deleted object); one that had a box keeps the focus only with it.
    if (focus_box) {
        figure->focus = nullptr;
        for (GeomObject* o : figure_objects())
            if (o->text_box == focus_box) figure->focus = o;
    }
    call_hook(model_hooks.post_drawing_update);
    call_hook(model_hooks.post_calculator_update);
    return figure->count;
}

TextBox* focus_box_of(Figure* figure) { return figure->focus ? figure->focus->text_box : nullptr; }

}  // namespace

// ------------------------------------------------------------- deletion

int16_t delete_object(GeomObject* object) {
    Figure* figure = current_figure;
    if (!figure) return 0;
    if (!object && object_list_count(figure->selection) == 0) return figure->count;
    TextBox* focus_box = focus_box_of(figure);
    if (object) {
        if (object->number > 2 && is_deletable(object)) mark_for_deletion(object);
    } else {
        ObjectList* selection = figure->selection;
        for (int16_t i = 0; selection->objects[i]; ++i) {
            GeomObject* o = selection->objects[i];
            if (o->number <= 2 || !is_deletable(o)) continue;
            // A flag byte of 101 or more: the user selected the label.
            if (!type_in_kind_type_list(o) || selection->flags[i] < 101 || !o->text_box) {
                mark_for_deletion(o);
            } else {
                free_textbox(o->text_box);
                o->text_box = nullptr;
            }
        }
        object_list_clear(selection);
    }
    return finish_deletion(focus_box);
}

int16_t delete_marked_objects() {
    Figure* figure = current_figure;
    if (!figure) return 0;
    for (GeomObject* o : figure_objects())
        if (marked(o) && !is_deletable(o)) o->flags &= ~OBJ_DELETE;
    return finish_deletion(focus_box_of(figure));
}

void mark_for_deletion(GeomObject* object) {
    if (!object) return;
    object->flags |= OBJ_DELETE;
    // A regular polygon's further vertices are built on its generator (its
    // second parent): they go with it, unless something fixed stands on it.
    if (is_kind(object, KIND_POLREG) && object->parent_count > 1 && object->parents &&
        is_kind(object->parents[1], KIND_PREG) && is_deletable(object->parents[1]))
        object->parents[1]->flags |= OBJ_DELETE;
    if (type_code(object) != TYPE_TEXT) return;
    for (int16_t i = 0; object->parents && i < object->parent_count; ++i)
        if (type_code(object->parents[i]) == TYPE_NUMBER) object->parents[i]->flags |= OBJ_DELETE;
}

bool is_deletable(GeomObject* object) {
    if (!object || (object->flags & OBJ_FIXED)) return false;
    clear_object_flag_all(OBJ_MARK);
    object->flags |= OBJ_MARK;
    bool deletable = true;
    GeomObject* next = nullptr;
    for (GeomObject* o = object; deletable && next_object(o, &next); ) {
        o = next;
        for (int16_t i = 0; o->parents && i < o->parent_count; ++i) {
            if (o->parents[i] && (o->parents[i]->flags & OBJ_MARK)) {
                o->flags |= OBJ_MARK;
                if (o->flags & OBJ_FIXED) deletable = false;
                break;
            }
        }
    }
    clear_object_flag_all(OBJ_MARK);
    return deletable;
}

// The intermediate objects (final_step 0) that lead to the object carry
// 0x02 for the time of the walk. They are judged from the object
// backwards, so every intermediate is judged after all the objects built on
// it: one goes only when everything built directly on it goes, and one that
// still serves a surviving object stays together with its own parents.
void mark_dependents(GeomObject* object) {
    Figure* figure = current_figure;
    if (!figure || !object) return;
    object->flags |= OBJ_PICKED;
    bool any = false;
    for (int16_t n = object->number; n >= 1; --n) {
        GeomObject* o = figure_slot(figure, n);
        if (!(o->flags & OBJ_PICKED)) continue;
        for (int16_t i = 0; o->parents && i < o->parent_count; ++i) {
            GeomObject* parent = o->parents[i];
            if (parent && parent->final_step == 0 && parent->number < o->number) {
                parent->flags |= OBJ_PICKED;
                any = true;
            }
        }
    }
    for (int16_t n = static_cast<int16_t>(object->number - 1); any && n >= 1; --n) {
        GeomObject* o = figure_slot(figure, n);
        if (!(o->flags & OBJ_PICKED) || o->final_step != 0 || marked(o)) continue;
        bool serves_only_deleted = true;
        for_each_slot(figure, static_cast<int16_t>(n + 1), [&](GeomObject* later) {
            for (int16_t i = 0; later->parents && i < later->parent_count; ++i)
                if (later->parents[i] == o && !marked(later)) serves_only_deleted = false;
        });
        if (serves_only_deleted) o->flags |= OBJ_DELETE;
    }
    for_each_slot(figure, 1, [](GeomObject* o) { o->flags &= ~OBJ_PICKED; });
}

void detach_object(GeomObject* object) {
    if (!object || object->kind != &tool_kinds[KIND_INT] || !object->parents || object->parent_count < 2) return;
    GeomObject* a = object->parents[0];
    GeomObject* b = object->parents[1];
    for (GeomObject* o : figure_objects()) {
        if (o == object || o->kind != object->kind || !o->parents || o->parent_count < 2) continue;
        bool same = (o->parents[0] == a && o->parents[1] == b) || (o->parents[0] == b && o->parents[1] == a);
        if (!same) continue;
        if (!is_curved(o->parents[0]) && (o->sides & 0x7F) != (object->sides & 0x7F)) continue;
        // The branch flag is bit 7 of the side byte of each curved parent.
        for (int j = 0; j < 2; ++j)
            if (is_curved(o->parents[j])) o->sides &= ~(0x80u << (8 * j));
    }
}

// ------------------------------------------------------------ compaction

void compact_objects() {
    Figure* figure = current_figure;
    if (!figure) return;
    const int16_t old_count = figure->count;
    int16_t removed = 0;
    for (int16_t n = 1; n <= old_count; ++n) {
        GeomObject* o = figure_slot(figure, n);
        if (!marked(o)) continue;
        ++removed;
        if (o == figure->axes) figure->axes = nullptr;  // the first remaining axes take over below
        if (o == figure->table) figure->table = nullptr;
        if (o == figure->focus) figure->focus = nullptr;
        forget_in_lists(figure, o);
        if (type_code(o) == TYPE_TEXT) {
            for (int16_t i = 0; o->parents && i < o->parent_count; ++i) {
                GeomObject* number = o->parents[i];
                if (type_code(number) != TYPE_NUMBER || marked(number)) continue;
                number->flags2 &= ~0x02;
                if (number->text_box && number->values && number->value_count > 0) {
                    number->values[0].x = number->text_box->left;
                    number->values[0].y = number->text_box->top;
                }
            }
        }
        free_object_data(o);
    }
    if (removed == 0) return;
    figure->state |= FIGURE_MODIFIED;
    // Close the gaps: every surviving record moves down over the removed
    // ones, and the references to its old address follow it.
    int16_t kept = 0;
    for (int16_t n = 1; n <= old_count; ++n) {
        GeomObject* o = figure_slot(figure, n);
        if (marked(o)) continue;
        ++kept;
        if (kept == n) continue;
        GeomObject* destination = figure_slot(figure, kept);
        *destination = *o;
        destination->number = kept;
        retarget_object_references(destination, o, o);
    }
    for (int16_t n = static_cast<int16_t>(kept + 1); n <= old_count; ++n) *figure_slot(figure, n) = GeomObject{};
    figure->count = kept;
    release_spare_chunks(figure, kept);
    figure->axes = nullptr;
    GeomObject* next = nullptr;
    for (GeomObject* o = first_object(); o && !figure->axes; o = next_object(o, &next) ? next : nullptr)
        if (type_code(o) == TYPE_AXES) figure->axes = o;
}

void retarget_object_references(GeomObject* replacement, GeomObject* from, GeomObject* old) {
    Figure* figure = current_figure;
    if (!figure || !old) return;
    MacroUse* last_use = nullptr;
    for_each_slot(figure, from ? from->number : 1, [&](GeomObject* o) {
        if (!marked(o)) replace_in_record(o, old, replacement, &last_use);
    });
    retarget_lists(figure, old, replacement);
    call_hook(model_hooks.object_replaced, old, replacement);
}

// ------------------------------------------------------------------ sort

namespace {

// The highest number that o must follow: its parents, the initial objects
// of its macro application and the earlier final objects of it.
int16_t required_position(Figure* figure, GeomObject* o) {
    int16_t b = 0;
    auto raise = [&b](const GeomObject* p) {
        if (p && p->number > b) b = p->number;
    };
    for (int16_t i = 0; o->parents && i < o->parent_count; ++i) raise(o->parents[i]);
    MacroUse* use = o->macro_use;
    if (use) {
        for (int16_t i = 0; use->initial && i < use->initial_count; ++i) raise(use->initial[i]);
        if (o->final_step > 0)
            for_each_slot(figure, 1, [&](GeomObject* q) {
                if (q != o && q->macro_use == use && q->final_step >= 1 && q->final_step < o->final_step) raise(q);
            });
    }
    if (b <= o->number) return b;
    // A parent built by another macro application: o follows that whole
    // application.
    for (int16_t i = 0; o->parents && i < o->parent_count; ++i) {
        GeomObject* p = o->parents[i];
        if (!p || !p->macro_use || p->macro_use == use) continue;
        for_each_slot(figure, static_cast<int16_t>(p->number + 1), [&](GeomObject* q) {
            if (q->macro_use == p->macro_use) raise(q);
        });
    }
    return b > figure->count ? figure->count : b;
}

// Moves the record at position from to position to (> from); the records
// between move down one place.
void move_record(Figure* figure, int16_t from, int16_t to) {
    static GeomObject placeholder;
    GeomObject* slot = figure_slot(figure, from);
    GeomObject saved = *slot;
    retarget_everywhere(&placeholder, slot);
    MacroUse* no_use = nullptr;
    for (int16_t k = static_cast<int16_t>(from + 1); k <= to; ++k) {
        GeomObject* source = figure_slot(figure, k);
        GeomObject* destination = figure_slot(figure, k - 1);
        *destination = *source;
        destination->number = static_cast<int16_t>(k - 1);
        retarget_everywhere(destination, source);
        no_use = nullptr;
        replace_in_record(&saved, source, destination, &no_use);
    }
    GeomObject* destination = figure_slot(figure, to);
    *destination = saved;
    destination->number = to;
    retarget_everywhere(destination, &placeholder);
}

}  // namespace

bool sort_objects_by_dependency() {
    Figure* figure = current_figure;
    if (!figure) return true;
    // In dependency order every object moves at most once for each object
    // that it must follow; a cycle (a redefinition that made an object
    // depend on its own dependent) would move objects for ever, so the moves
    // are counted and the sort gives up beyond what any order can need.
    const int32_t limit = static_cast<int32_t>(figure->count) * figure->count + 1;
    int32_t moves = 0;
    bool in_order = true;
    renumber_objects();
    for (int16_t n = 1; n <= figure->count;) {
        GeomObject* o = figure_slot(figure, n);
        int16_t b = required_position(figure, o);
        if (o->number >= b) {
            ++n;
            continue;
        }
        if (++moves > limit) {
            in_order = false;
            break;
        }
        move_record(figure, n, b);
    }
    renumber_objects();
    return in_order;
}
