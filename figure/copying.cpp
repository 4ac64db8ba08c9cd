// Duplicating one object into the current figure and copying a whole
// figure into another (the undo partner), with numbers, macro applications
// and list memberships kept true.
//
// A copy owns its blocks exactly as objects.cpp describes: its own values
// (none for a table, the source's polygon records for a PReg object of
// method 0, which copy_figure points into the copied polygon), its own
// parent array, formula slots, auxiliary record and text boxes. Nothing is
// shared with the source but the MacroUse record inside one figure.
#include <cstddef>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"

namespace {

bool kind_is(const GeomObject* object, int16_t row) { return object && object->kind == &tool_kinds[row]; }

bool is_property_check(const GeomObject* object) {
    return kind_is(object, KIND_COL_CHECK) || kind_is(object, KIND_PAR_CHECK) ||
           kind_is(object, KIND_PERP_CHECK) || kind_is(object, KIND_EQUI_CHECK) ||
           kind_is(object, KIND_ISON_CHECK);
}

template <typename T>
T* copy_block(const T* source, int32_t count) {
    if (!source || count <= 0) return nullptr;
    T* block = static_cast<T*>(mem_alloc(count * static_cast<int32_t>(sizeof(T))));
    if (block) std::memcpy(block, source, count * sizeof(T));
    return block;
}

char* copy_text(const char* text) {
    return text ? copy_block(text, static_cast<int32_t>(std::strlen(text)) + 1) : nullptr;
}

bool copy_values(const GeomObject* source, GeomObject* copy) {
    copy->values = nullptr;
    if (is_property_check(source)) {
        TextBox* const* answers = reinterpret_cast<TextBox* const*>(source->values);
        if (!answers) return true;
        TextBox** block = static_cast<TextBox**>(mem_alloc(2 * sizeof(TextBox*)));
        if (!block) return false;
        copy->values = reinterpret_cast<ValueRecord*>(block);
        for (int i = 0; i < 2; ++i) {
            if (answers[i] && !(block[i] = copy_textbox(answers[i]))) return false;
            if (source->text_box == answers[i]) copy->text_box = block[i];
        }
        return true;
    }
    if (type_code(source) == TYPE_TABLE) {
        copy->value_count = 0;
        return true;
    }
    if (kind_is(source, KIND_PREG)) {
        if (source->method != 1) {
            copy->values = source->values;  // the polygon's records, not owned
            return true;
        }
        if (!source->values) return true;
        ValueRecord* block = copy_block(source->values - 2, source->value_count + 2);
        if (!block) return false;
        copy->values = block + 2;
        return true;
    }
    if (!source->values || source->value_count <= 0) return true;
    return (copy->values = copy_block(source->values, source->value_count)) != nullptr;
}

bool copy_parents(const GeomObject* source, GeomObject* copy) {
    copy->parents = nullptr;
    const bool formula = kind_is(source, KIND_FORMULA);
    const int32_t slots = source->parent_count + (formula ? 2 : 0);
    if (slots <= 0) return true;
    copy->parents = static_cast<GeomObject**>(mem_alloc(slots * static_cast<int32_t>(sizeof(GeomObject*))));
    if (!copy->parents) return false;
    if (source->parents)
        std::memcpy(copy->parents, source->parents, source->parent_count * sizeof(GeomObject*));
    if (!formula || !source->parents) return true;
    const char* text = reinterpret_cast<const char*>(source->parents[source->parent_count]);
    char* text_copy = copy_text(text);
    if (text && !text_copy) return false;
    copy->parents[copy->parent_count] = reinterpret_cast<GeomObject*>(text_copy);
    if (text_copy && source->parents[source->parent_count + 1])
        copy->parents[copy->parent_count + 1] = static_cast<GeomObject*>(
            model_hooks.recompile_formula ? model_hooks.recompile_formula(text_copy, copy) : nullptr);
    return true;
}

// The counted objects of a figure by number (entry n - 1), read in one
// pass over its chunks.
std::vector<GeomObject*> counted_objects(const Figure* figure) {
    std::vector<GeomObject*> objects;
    objects.reserve(static_cast<std::size_t>(figure->count > 0 ? figure->count : 0));
    ObjectChunk* chunk = figure->chunks;
    for (int16_t n = 1; n <= figure->count && chunk; ++n) {
        objects.push_back(&chunk->slots[(n - 1) % CHUNK_SLOTS]);
        if (n % CHUNK_SLOTS == 0) chunk = chunk->next;
    }
    return objects;
}

// Entry n of a table of objects by number; null outside it.
GeomObject* numbered(const std::vector<GeomObject*>& objects, int16_t n) {
    return n >= 1 && static_cast<std::size_t>(n) <= objects.size() ? objects[static_cast<std::size_t>(n - 1)]
                                                                   : nullptr;
}

// A figure copy in progress: both figures' counted objects by number, and
// for each macro application of the source the record its copies share.
struct FigureCopy {
    std::vector<GeomObject*> source;       // the source's objects 1..count
    std::vector<GeomObject*> destination;  // the destination's, as copied so far
    std::unordered_map<const MacroUse*, MacroUse*> uses;  // the first copy's record for each
};

// The copy (in the destination) of a source object, by number.
GeomObject* copy_of(const FigureCopy& copy, const GeomObject* object) {
    if (!object || numbered(copy.source, object->number) != object) return nullptr;
    return numbered(copy.destination, object->number);
}

// Records that object n of the destination carries the macro application
// of its source, unless an earlier object already does.
void note_macro_use(FigureCopy* copy, int16_t n) {
    GeomObject* s = numbered(copy->source, n);
    GeomObject* c = numbered(copy->destination, n);
    if (s && c && s->macro_use && c->macro_use) copy->uses.emplace(s->macro_use, c->macro_use);
}

bool give_macro_use(FigureCopy* figure_copy, int16_t n) {
    GeomObject* copy = numbered(figure_copy->destination, n);
    const MacroUse* use = numbered(figure_copy->source, n)->macro_use;
    if (!use || copy->macro_use) return true;
    if (auto shared = figure_copy->uses.find(use); shared != figure_copy->uses.end()) {
        copy->macro_use = shared->second;
        return true;
    }
    MacroUse* record = static_cast<MacroUse*>(mem_alloc(sizeof(MacroUse)));
    if (!record) return false;
    *record = *use;
    record->initial = nullptr;
    record->initial_sides = nullptr;
    copy->macro_use = record;  // released with the copy from here on
    if (use->initial_count > 0) {
        record->initial = static_cast<GeomObject**>(
            mem_alloc(use->initial_count * static_cast<int32_t>(sizeof(GeomObject*))));
        if (!record->initial) return false;
        for (int16_t i = 0; use->initial && i < use->initial_count; ++i)
            if (!(record->initial[i] = copy_of(*figure_copy, use->initial[i]))) return false;
        if (use->initial_sides && !(record->initial_sides = copy_block(use->initial_sides, use->initial_count)))
            return false;
    }
    return true;
}

void copy_list(const FigureCopy& copy, const ObjectList* from, ObjectList* to) {
    for (int16_t i = 0; from && from->objects && from->objects[i]; ++i)
        if (GeomObject* object = copy_of(copy, from->objects[i])) object_list_append(to, object, from->flags[i]);
}

// A new, empty destination: the source's record with its own first chunk
// and lists; null when memory fails.
Figure* new_copy_record(Figure* source) {
    Figure* figure = static_cast<Figure*>(mem_alloc(sizeof(Figure)));
    if (!figure) return nullptr;
    *figure = *source;
    figure->count = 0;
    figure->focus = figure->axes = figure->table = nullptr;
    figure->undo_partner = source;
    figure->last_chunk = nullptr;
    figure->chunks = static_cast<ObjectChunk*>(mem_alloc(sizeof(ObjectChunk)));
    ObjectList** lists[] = {&figure->picked, &figure->selection, &figure->redraw_list, &figure->macro_initial,
                            &figure->macro_final};
    for (ObjectList** list : lists) *list = object_list_create();
    bool ok = figure->chunks;
    for (ObjectList** list : lists) ok = ok && *list;
    if (ok) return figure;
    for (ObjectList** list : lists) object_list_free(list);
    mem_free(&figure->chunks);
    mem_free(&figure);
    return nullptr;
}

}  // namespace

// ------------------------------------------------------------ duplicate

TextBox* copy_textbox(const TextBox* box) {
    if (!box) return nullptr;
    TextBox* copy = static_cast<TextBox*>(mem_alloc(sizeof(TextBox)));
    if (!copy) return nullptr;
    *copy = *box;
    copy->text = nullptr;
    copy->line_starts = nullptr;
    // The embedded numbers' boxes belong to the source's numbers: the copy's
    // table is rebuilt from its own parents (text_rebuild_items).
    copy->objects = nullptr;
    copy->sel_start = copy->sel_end = 0;
    if (box->text && box->capacity > 0) {
        if (!(copy->text = copy_block(box->text, box->capacity))) {
            free_textbox(copy);
            return nullptr;
        }
        copy->text[box->capacity - 1] = 0;
    }
    // Entry 0 counts the entries; lines 1..line_count follow, then a 0.
    const int16_t lines = box->line_count < 0 ? 0 : box->line_count;
    const int32_t entries = lines + 2;
    copy->line_starts = static_cast<int16_t*>(mem_alloc(entries * static_cast<int32_t>(sizeof(int16_t))));
    if (!copy->line_starts) {
        free_textbox(copy);
        return nullptr;
    }
    copy->line_starts[0] = static_cast<int16_t>(entries);
    const int16_t available = box->line_starts ? static_cast<int16_t>(box->line_starts[0] - 1) : 0;
    for (int16_t i = 1; i <= lines && i <= available; ++i) copy->line_starts[i] = box->line_starts[i];
    return copy;
}

GeomObject* duplicate_object(GeomObject* object) {
    Figure* figure = current_figure;
    if (!object || !figure) return nullptr;
    GeomObject* copy = allocate_object_slot();
    if (!copy) return nullptr;
    *copy = *object;
    copy->number = static_cast<int16_t>(figure->count + 1);
    copy->flags &= ~(OBJ_MARK | OBJ_PICKED | OBJ_DELETE | OBJ_NEW);
    copy->text_box = nullptr;
    copy->values = nullptr;
    copy->parents = nullptr;
    copy->aux_values = nullptr;
    bool ok = true;
    if (!is_property_check(object) && object->text_box) ok = (copy->text_box = copy_textbox(object->text_box));
    ok = ok && copy_values(object, copy) && copy_parents(object, copy);
    if (ok && object->aux_values) ok = (copy->aux_values = copy_block(object->aux_values, AUX_VALUES_SIZE));
    if (!ok) {
        copy->macro_use = nullptr;  // the source's, untouched
        free_object_data(copy);
        release_object_slot(copy);
        return nullptr;
    }
    ++figure->count;
    return copy;
}

void copy_list_membership(GeomObject* object, ObjectList* source, GeomObject* copy, ObjectList* destination) {
    int16_t index = object_list_find(source, object);
    if (index >= 0) object_list_append(destination, copy, source->flags[index]);
}

GeomObject* object_by_number(int16_t n) {
    Figure* figure = current_figure;
    if (!figure || n < 1 || n > figure->count + 1) return nullptr;
    return figure_slot(figure, n);
}

// ----------------------------------------------------------------- copy

Figure* copy_figure(Figure* destination, int16_t limit) {
    Figure* source = current_figure;
    if (!source) return nullptr;
    Figure* d = destination ? destination : new_copy_record(source);
    if (!d) return nullptr;
    const int16_t first = static_cast<int16_t>(d->count + 1);
    FigureCopy copy{counted_objects(source), counted_objects(d), {}};
    bool ok = true;
    current_figure = d;
    for (int16_t n = first; ok && n <= source->count && (limit == 0 || d->count < limit); ++n) {
        GeomObject* s = numbered(copy.source, n);
        GeomObject* c = duplicate_object(s);
        if (!c) {
            ok = false;
            break;
        }
        copy.destination.push_back(c);
        c->macro_use = nullptr;
        for (int16_t i = 0; i < c->parent_count; ++i) {
            // Parents come first in storage: the copy of each exists already.
            GeomObject* p = s->parents ? s->parents[i] : nullptr;
            c->parents[i] = p && p->number < n ? copy_of(copy, p) : nullptr;
            if (p && !c->parents[i]) ok = false;
        }
        if (kind_is(c, KIND_PREG) && c->method != 1) {
            GeomObject* polygon = c->parent_count > 0 ? c->parents[0] : nullptr;
            uint32_t index = c->sides;  // the vertex's record in the polygon's values
            bool inside = polygon && polygon->values && index < static_cast<uint32_t>(polygon->value_count);
            c->values = inside ? polygon->values + index : nullptr;
            if (!inside) c->value_count = 0;
        }
        if (type_code(c) == TYPE_TEXT) call_hook(model_hooks.text_rebuild_items, c);
    }
    for (int16_t n = 1; n < first; ++n) note_macro_use(&copy, n);
    for (int16_t n = first; ok && n <= d->count; ++n) {
        ok = give_macro_use(&copy, n);
        note_macro_use(&copy, n);
    }
    if (!ok) {
        current_figure = source;
        free_figure(d);
        return nullptr;
    }
    d->focus = nullptr;
    d->axes = copy_of(copy, source->axes);
    d->table = copy_of(copy, source->table);
    object_list_clear(d->picked);
    object_list_clear(d->selection);
    object_list_clear(d->redraw_list);
    object_list_clear(d->macro_initial);
    object_list_clear(d->macro_final);
    copy_list(copy, saved_selection ? saved_selection : source->selection, d->selection);
    copy_list(copy, source->redraw_list, d->redraw_list);
    copy_list(copy, source->macro_initial, d->macro_initial);
    copy_list(copy, source->macro_final, d->macro_final);
    current_figure = source;
    return d;
}
