// Object lists and the selection.
//
// An ObjectList holds its objects in a null-ended array of `capacity`
// pointers beside a parallel array of `capacity` flag bytes, so it holds at
// most capacity - 1 objects before it grows by 20. A list whose arrays could
// not be allocated (objects null) reads as empty and takes its arrays on the
// next append.
#include <cstring>

#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "shell/toolbox/toolbox.h"

// Implements a growable list of object pointers with a flag byte for each, and on top of it the
// selection of current_figure. No length is stored: counting and searching walk to the closing
// null, so the arrays must keep that null after each change. Where a selection function asks for a
// redraw, it does so before the list changes. saved_selection is the only state kept here; it is
// non-null from set_temporary_selection until restore_saved_selection and then holds the list that
// the figure had before.
ObjectList* saved_selection;

namespace {

// Gives both arrays or neither, so a list never has objects without flags. Callers rely on
// mem_alloc returning zeroed memory: nothing here writes the closing null of a new list.
bool allocate_arrays(int16_t capacity, GeomObject*** objects, uint8_t** flags) {
    *objects = static_cast<GeomObject**>(mem_alloc(capacity * static_cast<int32_t>(sizeof(GeomObject*))));
    *flags = static_cast<uint8_t*>(mem_alloc(capacity));
    if (*objects && *flags) return true;
    mem_free(objects);
    mem_free(flags);
    return false;
}

void remove_at(ObjectList* list, int16_t index) {
    int16_t count = object_list_count(list);
    // The last pass copies the closing null down as well. Removing index 1 of three objects moves
    // entry 2 to 1 and the null from 3 to 2.
    for (int16_t i = index; i < count; ++i) {
        list->objects[i] = list->objects[i + 1];
        list->flags[i] = list->flags[i + 1];
    }
}

}  // namespace

// ---------------------------------------------------------------- lists

bool object_list_init(ObjectList* list) {
    if (!list) return false;
    list->capacity = 0;
    if (!allocate_arrays(OBJECT_LIST_STEP, &list->objects, &list->flags)) return false;
    list->capacity = OBJECT_LIST_STEP;
    return true;
}

ObjectList* object_list_create() {
    ObjectList* list = static_cast<ObjectList*>(mem_alloc(sizeof(ObjectList)));
    // The return below hands back null after a failed init because mem_free is given the address
    // of the pointer and resets it.
    if (list && !object_list_init(list)) mem_free(&list);
    return list;
}

void object_list_free(ObjectList** list) {
    if (!list || !*list) return;
    mem_free(&(*list)->objects);
    mem_free(&(*list)->flags);
    mem_free(list);
}

void object_list_clear(ObjectList* list) {
    if (list && list->objects) list->objects[0] = nullptr;
}

void object_list_shrink(ObjectList* list) {
    if (!list) return;
    object_list_clear(list);
    // Arrays of the base size are kept, while a list without arrays goes on and gets new ones.
    if (list->capacity <= OBJECT_LIST_STEP && list->objects) return;
    GeomObject** objects = nullptr;
    uint8_t* flags = nullptr;
    if (!allocate_arrays(OBJECT_LIST_STEP, &objects, &flags)) return;  // keeps the larger arrays
    mem_free(&list->objects);
    mem_free(&list->flags);
    list->objects = objects;
    list->flags = flags;
    list->capacity = OBJECT_LIST_STEP;
}

int16_t object_list_count(const ObjectList* list) {
    if (!list || !list->objects) return 0;
    int16_t n = 0;
    while (list->objects[n]) ++n;
    return n;
}

bool object_list_append(ObjectList* list, GeomObject* object, uint8_t flag) {
    if (!list || !object) return false;
    if (!list->objects && !object_list_init(list)) return false;
    const int16_t n = object_list_count(list);
    // One place is held back for the null. With a capacity of 20 and 19 objects, 19 + 1 reaches
    // 20, so the arrays grow to 40 before the twentieth object goes in.
    if (n + 1 >= list->capacity) {
        if (list->capacity > INT16_MAX - OBJECT_LIST_STEP) return false;
        const int16_t capacity = static_cast<int16_t>(list->capacity + OBJECT_LIST_STEP);
        GeomObject** objects = nullptr;
        uint8_t* flags = nullptr;
        if (!allocate_arrays(capacity, &objects, &flags)) return false;
        // Copies n + 1 entries, so the null moves too. The old arrays are freed only after both
        // new ones exist, and a failed growth leaves the list as it was.
        std::memcpy(objects, list->objects, (n + 1) * sizeof(GeomObject*));
        std::memcpy(flags, list->flags, n + 1);
        mem_free(&list->objects);
        mem_free(&list->flags);
        list->objects = objects;
        list->flags = flags;
        list->capacity = capacity;
    }
    list->objects[n] = object;
    list->flags[n] = flag;
    list->objects[n + 1] = nullptr;
    return true;
}

int16_t object_list_find(const ObjectList* list, const GeomObject* object) {
    if (!list || !list->objects || !object) return -1;
    for (int16_t i = 0; list->objects[i]; ++i)
        if (list->objects[i] == object) return i;
    return -1;
}

void replace_in_object_list(ObjectList* list, GeomObject* old, GeomObject* replacement) {
    if (!list || !list->objects || !old) return;
    for (int16_t i = 0; list->objects[i]; ++i)
        if (list->objects[i] == old) list->objects[i] = replacement;
}

void remove_from_object_list(ObjectList* list, GeomObject* object) {
    int16_t index = object_list_find(list, object);
    if (index >= 0) remove_at(list, index);
}

// ------------------------------------------------------------ selection

void select_object(GeomObject* object, uint8_t flag, uint8_t toggle) {
    Figure* figure = current_figure;
    if (!object || !figure) return;
    if (!toggle) {
        clear_selection();
        object_list_append(figure->selection, object, flag);
        return;
    }
    int16_t index = object_list_find(figure->selection, object);
    if (index >= 0) {
        call_hook(model_hooks.redraw_object, object);  // loses its highlight
        remove_at(figure->selection, index);
    } else {
        object_list_append(figure->selection, object, flag);
    }
}

void redraw_selected_objects() {
    Figure* figure = current_figure;
    if (!figure || !figure->selection || !figure->selection->objects) return;
    for (int16_t i = 0; figure->selection->objects[i]; ++i) call_hook(model_hooks.redraw_object, figure->selection->objects[i]);
}

void clear_selection() {
    Figure* figure = current_figure;
    if (!figure) return;
    // Must come before the shrink, which empties the list that the redraw walks.
    redraw_selected_objects();
    object_list_shrink(figure->selection);
}

void select_all_objects() {
    clear_selection();
    Figure* figure = current_figure;
    if (!figure || figure->count <= 2) return;
    // The hidden origin and default axes (objects 1 and 2) are never selected.
    GeomObject* next = nullptr;
    // Passes a nonzero toggle, since with 0 each call would clear the objects selected before it.
    for (GeomObject* o = figure_slot(figure, 3); o; o = next_object(o, &next) ? next : nullptr)
        select_object(o, 0, 255);
}

void set_temporary_selection(ObjectList* list) {
    Figure* figure = current_figure;
    if (!figure || !list) return;
    // Only the first of several calls saves the list. A second one would otherwise store the
    // temporary list and lose the figure's own.
    if (!saved_selection) {
        redraw_selected_objects();
        saved_selection = figure->selection;
    }
    figure->selection = list;
}

void restore_saved_selection() {
    Figure* figure = current_figure;
    if (!figure || !saved_selection) return;
    redraw_selected_objects();
    figure->selection = saved_selection;
    saved_selection = nullptr;
}
