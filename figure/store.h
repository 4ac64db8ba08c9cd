// The object store: figures and their objects in chunks of ten, kept in
// dependency order (every object after all of its parents); the object
// lists, the selection and the kind tests; deleting with dependents, the
// dependency sort, duplicating and copying; one level of undo.
//
// Included by figure.h after the records; not included on its own.
#pragma once

#include <cstdint>

// ------------------------------------------------------------ global state

// The figure every operation of the model works on; never null after
// start-up.
extern Figure* current_figure;
// The file name of the current figure (mem_alloc'd), or null; released with
// the current figure and cleared by new_figure_record.
extern char* figure_file_name;

inline constexpr int16_t CONSTRUCTION_BLOCK_SIZE = 5;
// The value block of the construction in progress (five records filled by
// the drivers and copied by create_object), and the block that keeps it
// during an auxiliary construction; the two trade places.
extern ValueRecord* construction_block;
extern ValueRecord* saved_construction_block;
// The value count of kinds whose count is -1.
extern int16_t variable_value_count;

// The global object lists (created once by init_global_lists): the
// candidates under the pointer with the part byte of each (first entry:
// what a click takes), the point-on-object and crossing candidates of the
// hover, the saved picked list of an auxiliary construction (it trades
// places with the figure's `picked`), and a work list of
// reuse_common_parent and the tool code.
extern ObjectList* candidates;
extern ObjectList* point_on_object_candidates;
extern ObjectList* crossing_candidates;
extern ObjectList* spare_picked_list;
extern ObjectList* common_parent_list;

// The figure's own selection while set_temporary_selection has installed
// another list; null when none is kept aside.
extern ObjectList* saved_selection;

// ------------------------------------------------------- figures and slots

inline constexpr int16_t CHUNK_SLOTS = 10;
// The size of GeomObject.aux_values when there is one.
inline constexpr int32_t AUX_VALUES_SIZE = 25;
inline constexpr int16_t OBJECT_LIST_STEP = 20;

// Figure state bits.
enum : uint8_t { FIGURE_MODIFIED = 0x01, FIGURE_HAS_FILE = 0x02 };

// Start-up: the three ExpectedType lists (figure/tables.h), the five global
// lists, the two value blocks, then new_figure_record. False when memory
// fails.
// Empties the global lists, which point into the current figure only.
void clear_global_lists();
bool init_global_lists();
// A new empty figure (no objects: see create_origin_and_axes) that becomes
// current, with a fresh undo partner; null when memory fails (the current
// figure is then unchanged).
Figure* new_figure_record();
// The hidden origin (object 1) and default axes (object 2, unit 30 pixels,
// second axis up); 0 on success, 1 on failure (the figure is left empty).
int16_t create_origin_and_axes();

// Gives back the uncounted slot taken by allocate_object_slot: releases the
// chunk when the slot was its first one.
void release_object_slot(GeomObject* slot);

// Walks in storage order over the current figure; figure_objects() below
// does the same as a range.
GeomObject* first_object();  // null when the figure is empty
// True while object->number < count; *next is the following object (null
// at the end).
bool next_object(GeomObject* object, GeomObject** next);

// The current figure's objects in storage order:
//   for (GeomObject* o : figure_objects())
// The object that follows is looked up after the body has run, so the body
// may change the object it is given (not the storage order).
struct ObjectRange {
    GeomObject* first;
    struct Iterator {
        GeomObject* object;
        GeomObject* operator*() const { return object; }
        Iterator& operator++() {
            GeomObject* next = nullptr;
            object = next_object(object, &next) ? next : nullptr;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return object != other.object; }
    };
    Iterator begin() const { return {first}; }
    Iterator end() const { return {nullptr}; }
};
inline ObjectRange figure_objects() { return {first_object()}; }
// The objects from `first` (null: none) to the end, in storage order.
inline ObjectRange objects_from(GeomObject* first) { return {first}; }
// True unless object is the first; *previous is the object before it.
bool previous_object(GeomObject* object, GeomObject** previous);
int16_t count_objects_of_type(int16_t code);
void clear_object_flag_all(uint8_t bits);

// ----------------------------------------------------------------- lists

// A new empty list record, or null.
ObjectList* object_list_create();
// Releases both arrays and the record, and clears *list.
void object_list_free(ObjectList** list);
// Empties the list, keeping its capacity.
void object_list_clear(ObjectList* list);
// Appends with its flag byte, growing by 20 when full; false (and the list
// unchanged) when growth fails.
bool object_list_append(ObjectList* list, GeomObject* object, uint8_t flag);
int16_t object_list_count(const ObjectList* list);
// The index of the first occurrence, or -1.
int16_t object_list_find(const ObjectList* list, const GeomObject* object);

// ------------------------------------------------------------- selection

// With toggle: a selected object is redrawn and removed, another appended
// with flag. Without toggle: the selection becomes the object alone.
void select_object(GeomObject* object, uint8_t flag, uint8_t toggle);
// Redraws the selected objects, empties the selection and shrinks it to 20.
void clear_selection();
// Select All: every object but the hidden origin and axes (the first two).
void select_all_objects();
// Installs list as the figure's selection, keeping the figure's own aside
// on the first call; restore_saved_selection puts it back.
void set_temporary_selection(ObjectList* list);
void restore_saved_selection();

// ------------------------------------------------------------ kind tests

// Each answers false for a null object.
bool is_text_like_object(const GeomObject* object);  // type codes 16-20
bool is_value_kind(const GeomObject* object);  // Num, Lgth, Area, Slo, AngVal, Eq/Co, Formula
bool is_boxed_object(const GeomObject* object);  // table, locus, axes or a value kind
// The type carries a label: point, line or circle (the types of the label
// kind's signature).
bool type_in_kind_type_list(const GeomObject* object);

// ---------------------------------------------------- texts and freeing

// Types key (a BIOS code) into the label of the figure's focus object; true
// when applied. Labels hold at most 5 characters; control keys give false.
bool edit_current_text_object_key(int32_t key);
// Deletes (with their dependents) numbers without a box or with an empty
// one, and texts and Num objects left without parents and box, except the
// focus.
void remove_empty_text_objects();

// Releases what the object owns (values, parents, formula slots, box,
// property-check boxes) and its share of its MacroUse; the slot stays.
void free_object_data(GeomObject* object);
// Clears its selection, frees every object and chunk, its lists and the
// record; the figure file name with the current figure. The undo partner
// is not freed with it (free it first).
void free_figure(Figure* figure);

// -------------------------------------------------------------- editing

// Deletes object (null: the selection) with everything built on it; the new
// count. The hidden origin and axes and objects with a fixed dependent are
// never deleted.
int16_t delete_object(GeomObject* object);
// Appends a copy of object (its own values, parents and box) to the current
// figure; null when memory fails (the count is then unchanged).
GeomObject* duplicate_object(GeomObject* object);
// Rewrites every reference to the record address old into replacement: in
// the objects from `from` onwards, the figure's fields and lists and the
// selection kept aside.
void retarget_object_references(GeomObject* replacement, GeomObject* from, GeomObject* old);
// Restores dependency order and renumbers. The moves are bounded: a cycle
// stops the sort, which then answers false (the order is left as it came).
bool sort_objects_by_dependency();
// Object n of the current figure; n = count + 1 answers the next free slot;
// null when n < 1 or n > count + 1.
GeomObject* object_by_number(int16_t n);

// ----------------------------------------------------------------- undo

// The object count of the current figure when the partner was last
// refreshed in full.
extern int16_t undo_count;
// Set when a partner exists after a reset; cleared when an undo is refused.
extern uint8_t undo_available;
// The Edit menu's flag: set by reset_undo; the menu command inverts it
// after each undo and shows "Rehacer:Ctrl+Z" while it is set.
extern uint8_t undo_item_flag;

// Refreshes the partner: limit 0 copies the whole figure and sets
// undo_count; limit n copies only the first n objects.
void reset_undo(int16_t limit);
// Swaps the current figure with its partner (a second undo redoes);
// refused while a reserve block is given up.
void perform_undo();
