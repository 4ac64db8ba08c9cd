// Figures and their object storage: chunks of ten slots linked in a chain,
// the iterators over them, and the creation and release of figures.
//
// Invariants of a figure: `chunks` is never null; objects 1..count sit in
// storage order, object n in chunk (n - 1) / 10, slot (n - 1) % 10, with
// `number` n; chunks linked past the count hold no counted object and are
// reused by the next allocation or released with the figure;
// `last_chunk`, when set, is chunk `last_chunk_index` of the chain.
#include <cstddef>
#include <cstring>

#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"

// Keeps the current figure, its tool lists and value blocks, and the chunked storage of its
// objects. Start-up makes the shared lists and blocks once, then a figure record that becomes
// current; the origin and axes are added separately through create_object. Allocation picks the
// slot after the last counted object without counting it, and the iterators find their way by each
// object's `number`, so numbers must match storage order. Releasing a figure runs the same
// iterators with that figure made current, then frees chunks, lists and record in that order.
Figure* current_figure;
char* figure_file_name;

ValueRecord* construction_block;
ValueRecord* saved_construction_block;
int16_t variable_value_count;

ObjectList* candidates;
ObjectList* point_on_object_candidates;
ObjectList* crossing_candidates;
ObjectList* spare_picked_list;
ObjectList* common_parent_list;

namespace {

ObjectChunk* new_chunk() { return static_cast<ObjectChunk*>(mem_alloc(sizeof(ObjectChunk))); }

// The chunk whose last slot is `last`: the link after the tenth slot.
ObjectChunk* chunk_of_last_slot(GeomObject* last) {
    // The first slot shares its chunk's address, so stepping back nine slots from the tenth gives
    // the chunk itself. A field placed before `slots` would break this cast.
    static_assert(offsetof(ObjectChunk, slots) == 0);
    return reinterpret_cast<ObjectChunk*>(last - (CHUNK_SLOTS - 1));
}

bool make_list(ObjectList** list) {
    if (!*list) *list = object_list_create();
    return *list != nullptr;
}

void free_figure_lists(Figure* figure) {
    object_list_free(&figure->picked);
    object_list_free(&figure->selection);
    object_list_free(&figure->redraw_list);
    object_list_free(&figure->macro_initial);
    object_list_free(&figure->macro_final);
}

}  // namespace

void clear_global_lists() {
    object_list_clear(candidates);
    object_list_clear(point_on_object_candidates);
    object_list_clear(crossing_candidates);
    object_list_clear(spare_picked_list);
    object_list_clear(common_parent_list);
}

// ------------------------------------------------------------ start-up

bool init_global_lists() {
    ExpectedTypeList* type_lists[] = {&expected_types, &point_on_object_types, &intersection_types};
    for (ExpectedTypeList* list : type_lists)
        if (!list->entries) expected_type_list_init(list);
    bool ok = make_list(&candidates) && make_list(&point_on_object_candidates) &&
              make_list(&crossing_candidates) && make_list(&spare_picked_list) &&
              make_list(&common_parent_list);
    // Blocks and lists that exist already are kept, so a repeated call only fills in what is
    // absent.
    for (ValueRecord** block : {&construction_block, &saved_construction_block})
        if (!*block)
            *block = static_cast<ValueRecord*>(mem_alloc(CONSTRUCTION_BLOCK_SIZE * sizeof(ValueRecord)));
    ok = ok && construction_block && saved_construction_block;
    for (ExpectedTypeList* list : type_lists) ok = ok && list->entries;
    // The figure is made last, and only when all the shared storage exists.
    return ok && new_figure_record();
}

Figure* new_figure_record() {
    Figure* figure = static_cast<Figure*>(mem_alloc(sizeof(Figure)));
    if (!figure) return nullptr;
    figure->chunks = new_chunk();
    figure->picked = object_list_create();
    figure->selection = object_list_create();
    figure->redraw_list = object_list_create();
    figure->macro_initial = object_list_create();
    figure->macro_final = object_list_create();
    // All six allocations are tried before this one test, so the release below also meets null
    // pointers.
    if (!figure->chunks || !figure->picked || !figure->selection || !figure->redraw_list ||
        !figure->macro_initial || !figure->macro_final) {
        mem_free(&figure->chunks);
        free_figure_lists(figure);
        mem_free(&figure);
        return nullptr;
    }
    // From here nothing is allocated directly, and the globals change only now, so a failure above
    // leaves the current figure and its file name untouched. The outgoing figure is not freed
    // here.
    mem_free(&figure_file_name);
    // The lists still point at objects of the outgoing figure; at start-up there is none.
    if (current_figure) clear_global_lists();
    current_figure = figure;
    reset_undo(0);  // links the partner back to the figure
    return figure;
}

// Expects a figure without objects, because both failure paths set the count back to 0.
int16_t create_origin_and_axes() {
    Figure* figure = current_figure;
    if (!figure) return 1;
    uint8_t created = 0;
    current_kind = &tool_kinds[KIND_PT];
    object_list_clear(figure->picked);
    construction_block[0] = ValueRecord{};
    GeomObject* origin = create_object(0, &created, 255, 1, 0);
    if (!origin) {
        figure->count = 0;
        figure->axes = nullptr;
        current_kind = nullptr;
        return 1;
    }
    origin->flags &= ~(OBJ_SHOWN | OBJ_NEW);
    // The picked origin serves as the parent from which the axes are built.
    object_list_append(figure->picked, origin, 0);
    // The default unit is 30 pixels; the second axis points up.
    construction_block[1] = ValueRecord{30, 0, 0, 0};
    construction_block[2] = ValueRecord{0, -30, 0, 0};
    current_kind = &tool_kinds[KIND_AXES];
    GeomObject* axes = create_object(0, &created, 255, 1, 0);
    current_kind = nullptr;
    // Emptied before the result is tested, so neither outcome leaves the origin picked.
    object_list_clear(figure->picked);
    if (!axes) {
        // With the count at 0 the iterators no longer reach the origin, so its data must be
        // released here.
        free_object_data(origin);
        figure->count = 0;
        figure->axes = nullptr;
        return 1;
    }
    axes->flags &= ~(OBJ_SHOWN | OBJ_NEW);
    if (!figure->axes) figure->axes = axes;
    // Cleared last, so that building the two hidden objects does not count as a change to the
    // figure.
    figure->state &= ~FIGURE_MODIFIED;
    return 0;
}

// ---------------------------------------------------------------- slots

GeomObject* figure_slot(Figure* figure, int16_t n) {
    if (!figure || n < 1) return nullptr;
    ObjectChunk* chunk = figure->chunks;
    // Object 23 follows two links and takes slot 2. The count is not consulted, so a slot past the
    // last object can be returned as well.
    for (int16_t i = 0; chunk && i < (n - 1) / CHUNK_SLOTS; ++i) chunk = chunk->next;
    return chunk ? &chunk->slots[(n - 1) % CHUNK_SLOTS] : nullptr;
}

void release_spare_chunks(Figure* figure, int16_t objects) {
    if (!figure || !figure->chunks) return;
    // The remembered chunk may be among those freed below, so the next allocation walks from the
    // start.
    figure->last_chunk = nullptr;
    // Rounds up to whole chunks but keeps at least one: 20 objects keep two chunks, 21 keep three,
    // 0 keeps one.
    int16_t keep = objects <= 0 ? 1 : static_cast<int16_t>((objects + CHUNK_SLOTS - 1) / CHUNK_SLOTS);
    ObjectChunk* last = figure->chunks;
    for (int16_t i = 1; i < keep && last->next; ++i) last = last->next;
    ObjectChunk* spare = last->next;
    last->next = nullptr;
    while (spare) {
        ObjectChunk* next = spare->next;
        mem_free(&spare);
        spare = next;
    }
}

// Leaves the count alone: the caller counts the object once it is complete, and until then a
// second call returns the same slot.
GeomObject* allocate_object_slot() {
    Figure* figure = current_figure;
    if (!figure || !figure->chunks || figure->count == INT16_MAX) return nullptr;
    const int16_t n = figure->count;
    const int16_t wanted = static_cast<int16_t>(n / CHUNK_SLOTS);
    // Links only lead forward, so the remembered chunk helps only when it is not beyond the wanted
    // one.
    const bool hinted = figure->last_chunk && figure->last_chunk_index <= wanted;
    ObjectChunk* chunk = hinted ? figure->last_chunk : figure->chunks;
    for (int16_t i = hinted ? figure->last_chunk_index : 0; i < wanted; ++i) {
        // With 20 objects the wanted index is 2, and a third chunk is added if none is linked. On
        // failure the count and the remembered chunk stay as they were.
        if (!chunk->next && !(chunk->next = new_chunk())) return nullptr;
        chunk = chunk->next;
    }
    figure->last_chunk = chunk;
    figure->last_chunk_index = wanted;
    GeomObject* slot = &chunk->slots[n % CHUNK_SLOTS];
    *slot = GeomObject{};
    return slot;
}

void release_object_slot(GeomObject* slot) {
    if (!slot) return;
    *slot = GeomObject{};
    // The slot may lie in a chunk freed here: with 20 objects counted, the slot of object 21 goes
    // with the third chunk. The caller must not use it afterwards.
    release_spare_chunks(current_figure, current_figure ? current_figure->count : 0);
}

// ------------------------------------------------------------ iterators

GeomObject* first_object() {
    Figure* figure = current_figure;
    return figure && figure->count > 0 ? &figure->chunks->slots[0] : nullptr;
}

bool next_object(GeomObject* object, GeomObject** next) {
    *next = nullptr;
    Figure* figure = current_figure;
    if (!object || !figure || object->number >= figure->count) return false;
    // Position is read from `number`, not from the address: object 10 goes on to the next chunk,
    // object 11 to the adjacent slot. A wrong number would lead outside the chunk.
    if (object->number % CHUNK_SLOTS != 0) {
        *next = object + 1;
    } else {
        ObjectChunk* following = chunk_of_last_slot(object)->next;
        *next = following ? &following->slots[0] : nullptr;
    }
    return *next != nullptr;
}

bool previous_object(GeomObject* object, GeomObject** previous) {
    *previous = nullptr;
    if (!object || object->number <= 1) return false;
    // Chunks have no backward link, so only the first slot of a chunk, such as object 21, needs
    // the walk from the start.
    if (object->number % CHUNK_SLOTS != 1) {
        *previous = object - 1;
    } else {
        *previous = figure_slot(current_figure, static_cast<int16_t>(object->number - 1));
    }
    return *previous != nullptr;
}

// Walks the chunks directly, because the iterators rely on the very numbers being rewritten.
void renumber_objects() {
    Figure* figure = current_figure;
    if (!figure) return;
    ObjectChunk* chunk = figure->chunks;
    for (int16_t n = 1; n <= figure->count && chunk; ++n) {
        chunk->slots[(n - 1) % CHUNK_SLOTS].number = n;
        if (n % CHUNK_SLOTS == 0) chunk = chunk->next;
    }
}

int16_t count_objects_of_type(int16_t code) {
    int16_t count = 0;
    for (GeomObject* o : figure_objects())
        if (o->type && o->type->code == code) ++count;
    return count;
}

void clear_object_flag_all(uint8_t bits) {
    for (GeomObject* o : figure_objects())
        o->flags &= static_cast<uint8_t>(~bits);
}

// -------------------------------------------------------------- release

namespace {

// Every macro application of the current figure released once, its objects
// let go of it: one object at a time, each release would look through the
// whole figure for another user.
void release_all_macro_uses() {
    // `counted` serves as a visited mark and must be 0 on every record before the next pass.
    for (GeomObject* o : figure_objects())
        if (o->macro_use) o->macro_use->counted = 0;
    for (GeomObject* o : figure_objects()) {
        MacroUse* use = o->macro_use;
        if (!use) continue;
        // If objects 4, 5 and 6 share a record, 4 keeps its pointer while 5 and 6 lose theirs, so
        // the last pass releases the record once.
        if (use->counted) o->macro_use = nullptr;  // its first holder releases it
        use->counted = 1;
    }
    for (GeomObject* o : figure_objects()) {
        MacroUse* use = o->macro_use;
        o->macro_use = nullptr;
        release_macro_use_record(use);
    }
}

}  // namespace

void free_all_objects(Figure* figure) {
    if (!figure) return;
    Figure* saved = current_figure;
    // The iterators see only the current figure, so this one takes its place until the walk is
    // over.
    current_figure = figure;
    // Runs before the object data is freed, so that free_object_data finds no macro use left on
    // any object.
    release_all_macro_uses();
    for (GeomObject* o : figure_objects())
        free_object_data(o);
    current_figure = saved;
}

void free_figure(Figure* figure) {
    if (!figure) return;
    if (figure == current_figure && saved_selection) {
        figure->selection = saved_selection;  // the installed list is not the figure's own
        saved_selection = nullptr;
    }
    object_list_clear(figure->selection);
    // Needs the count still in place, since the walk ends at it; only afterwards is it set to 0.
    free_all_objects(figure);
    figure->count = 0;
    release_spare_chunks(figure, 0);
    // release_spare_chunks keeps the first chunk even for 0 objects, so that one is freed
    // separately.
    mem_free(&figure->chunks);
    free_figure_lists(figure);
    // The partner survives, and its link is cleared only if it still leads back to this figure.
    if (figure->undo_partner && figure->undo_partner->undo_partner == figure)
        figure->undo_partner->undo_partner = nullptr;
    if (figure == current_figure) {
        mem_free(&figure_file_name);
        // The shared lists may hold objects whose slots have just been freed.
        clear_global_lists();
        current_figure = nullptr;
    }
    mem_free(&figure);
}
