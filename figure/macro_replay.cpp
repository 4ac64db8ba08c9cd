// Replaying a macro or a composite tool: from the picked initial objects,
// every recorded step built in order into a slot table (the initial slots,
// each object after its hidden parents, then one slot per step), the
// intermediates hidden, the finals shown with their recorded attributes,
// all sharing one MacroUse record.
//
// Invariant: whatever a replay meets (a reference, count, kind, method or
// side out of range, a pick of no parents where hidden parents are counted, a
// missing service), it stops cleanly: the replay flag is cleared, the slot
// table freed and the macro made the current kind again; what it built
// stays, linked by its MacroUse.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "figure/macros.h"
#include "figure/random.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"

uint8_t macro_replaying;

namespace {

constexpr uint8_t NUMBER_IN_TEXT = 0x02, NUMBER_WITH_TEXT = 0x04;  // flags2
constexpr char EMBEDDED_OBJECT = 7;
constexpr int16_t POINT_ON_POLYGON = 2;
// Random places of points on objects: step t of this many.
constexpr int16_t RANDOM_PLACE_STEPS = 1000;
constexpr int RANDOM_DIRECTION_TRIES = 4;

struct Replay {
    ToolKind* macro;
    int16_t method;
    MacroBody* body;
    const uint16_t* signature;
    int16_t words;          // initial objects
    int16_t initial_slots;  // hidden parents and initial objects
    int16_t step_count;
    GeomObject** slots;     // initial_slots + step_count
    uint8_t* slot_sides;
    MacroUse* use;
    int16_t finals_built;
    uint8_t attributes_changed;
    GeomObject* first_built;
    uint8_t band_moved;     // a final text moved the band for new boxes
};

// ------------------------------------------------------------ signatures

// Word i of the signature and where the next one starts: a 0x2000 + n word
// is followed by its n codes.
uint16_t word_at(const uint16_t* signature, int* i) {
    const uint16_t word = signature[(*i)++] & static_cast<uint16_t>(~(SIG_MARK_A | SIG_MARK_B));
    if ((word & 0xF000) == SIG_ANY_OF)
        for (int n = word & 0x0FFF; n > 0 && signature[*i] != 0; n--) ++*i;
    return word;
}

bool word_accepts(const uint16_t* signature, int at, int16_t code) {
    int i = at;
    const uint16_t word = word_at(signature, &i);
    if ((word & 0xF000) == SIG_ANY_OF) {
        for (int k = at + 1; k < i; k++)
            if (signature[k] == code) return true;
        return false;
    }
    if (word == SIG_SIDED) return code >= TYPE_SEGMENT && code <= TYPE_POLYGON;
    if (word == SIG_STRAIGHT)
        return code == TYPE_LINE || code == TYPE_RAY || code == TYPE_AXES || (code >= TYPE_SEGMENT && code <= TYPE_POLYGON);
    return word == code;
}

bool takes_side(uint16_t word) { return word == SIG_SIDED || word == SIG_STRAIGHT; }

// The picked object takes the initial object's recorded attributes only
// when it is of the recorded type itself.
bool is_recorded_type(uint16_t word, int16_t code) {
    if (word == TYPE_NUMBER) return false;
    if (word == SIG_SIDED) return code == TYPE_SEGMENT;
    if (word == SIG_STRAIGHT) return code == TYPE_LINE;
    return word == code;
}

// ------------------------------------------------------------ attributes

// Record r: colour, thickness, dash (low, high), style, flags & 0x30.
void set_recorded_attributes(GeomObject* o, const uint8_t* record) {
    o->colour = record[0];
    o->thickness = record[1];
    o->dash = static_cast<int16_t>(record[2] | record[3] << 8);
    o->style = record[4];
    o->flags = static_cast<uint8_t>((o->flags & ~(OBJ_SHOWN | OBJ_FIXED)) | (record[5] & (OBJ_SHOWN | OBJ_FIXED)));
}

const uint8_t* attribute_record(const Replay& r, int16_t index) {
    return r.body->attributes ? r.body->attributes + MACRO_ATTRIBUTE_SIZE * index : nullptr;
}

void take_initial_attributes(Replay& r, GeomObject* o, int16_t word_index) {
    const uint8_t* record = attribute_record(r, word_index);
    if (!record) return;
    o->colour = 0;
    if (model_hooks.redraw_object) model_hooks.redraw_object(o);  // what was drawn goes
    set_recorded_attributes(o, record);
    update_object_flags(o);
    r.attributes_changed = 255;
}

// ------------------------------------------------------------ the start

int16_t signature_words(const uint16_t* signature) {
    int16_t n = 0;
    for (int i = 0; signature && signature[i] != 0; n++) word_at(signature, &i);
    return n;
}


// The shape of the body: counts and steps present and within range.
bool read_body(Replay& r) {
    const int16_t* counts = r.body->counts;
    if (!counts || counts[0] < 0 || (counts[0] > 0 && !r.body->steps)) return false;
    r.words = signature_words(r.signature);
    r.step_count = counts[0];
    int32_t slots = 0;
    for (int16_t w = 0; w < r.words; w++) {
        if (counts[1 + w] < 0) return false;
        slots += counts[1 + w] + 1;
    }
    if (slots + r.step_count > INT16_MAX) return false;
    r.initial_slots = static_cast<int16_t>(slots);
    return true;
}

MacroUse* new_macro_use(const Replay& r, const ObjectList* picked) {
    auto* use = static_cast<MacroUse*>(mem_alloc(sizeof(MacroUse)));
    if (!use) return nullptr;
    const int16_t n = object_list_count(picked);
    use->method = r.method;
    use->macro = r.macro;
    use->initial_count = n;
    if (n > 0) {
        use->initial = static_cast<GeomObject**>(mem_alloc(n * static_cast<int32_t>(sizeof(GeomObject*))));
        use->initial_sides = static_cast<uint8_t*>(mem_alloc(n));
        if (!use->initial || !use->initial_sides) {
            release_macro_use_record(use);
            return nullptr;
        }
        std::copy_n(picked->objects, n, use->initial);
        std::copy_n(picked->flags, n, use->initial_sides);
    }
    return use;
}

// The first pick not yet taken that the word at `at` accepts, now taken;
// -1 when none.
int16_t take_pick(const Replay& r, int at, const ObjectList* picked, int16_t n, uint8_t* taken) {
    for (int16_t j = 0; j < n; j++) {
        if (taken[j] || !word_accepts(r.signature, at, type_code(picked->objects[j]))) continue;
        taken[j] = 255;
        return j;
    }
    return -1;
}

// The pick's hidden parents, from its side s on (a side's two ends), then
// the pick itself.
bool fill_slots_of(Replay& r, GeomObject* o, uint8_t s, int16_t hidden, int16_t* slot) {
    if (hidden > 0 && (o->parent_count < 1 || !o->parents)) return false;
    for (int16_t h = 0; h < hidden; h++) {
        GeomObject* parent = o->parents[(s + h) % o->parent_count];
        if (!parent) return false;
        r.slots[*slot] = parent;
        r.slot_sides[(*slot)++] = 0;
    }
    r.slots[*slot] = o;
    r.slot_sides[(*slot)++] = s;
    return true;
}

bool fill_slots_from_picks(Replay& r, const ObjectList* picked, int16_t n, uint8_t* taken, uint8_t interactive) {
    int16_t slot = 0;
    int at = 0;
    for (int16_t w = 0; w < r.words; w++) {
        const int word_start = at;
        const uint16_t word = word_at(r.signature, &at);
        const int16_t j = take_pick(r, word_start, picked, n, taken);
        if (j < 0) return false;
        GeomObject* o = picked->objects[j];
        const uint8_t s = takes_side(word) ? static_cast<uint8_t>(picked->flags[j] & 0x7F) : 0;
        if (!fill_slots_of(r, o, s, r.body->counts[1 + w], &slot)) return false;
        if (interactive && is_recorded_type(word, type_code(o))) take_initial_attributes(r, o, w);
    }
    return true;
}

// The initial slots from the picks, signature word by signature word.
bool fill_initial_slots(Replay& r, uint8_t interactive) {
    const ObjectList* picked = current_figure->picked;
    const int16_t n = object_list_count(picked);
    auto* taken = static_cast<uint8_t*>(mem_alloc(std::max<int32_t>(1, n)));
    const bool filled = taken && fill_slots_from_picks(r, picked, n, taken, interactive);
    mem_free(&taken);
    return filled;
}

// ------------------------------------------------------------ the steps

bool is_intermediate_slot(const Replay& r, int16_t slot) {
    return slot >= r.initial_slots && r.body->steps[slot - r.initial_slots].final == 0;
}

// A recorded side byte names a part its parent has: a side of a triangle or
// a polygon, an axis, a branch or root of a curve (a macro read from a file
// may hold any byte).
bool side_fits(const GeomObject* parent, uint8_t side) {
    const int16_t part = side & 0x7F;
    switch (type_code(parent)) {
        case TYPE_TRIANGLE:
        case TYPE_POLYGON: return part < parent->parent_count;
        case TYPE_AXES: return part <= 2;
        case TYPE_CIRCLE:
        case TYPE_ARC:
        case TYPE_CONIC: return part <= 3;
        default: return true;
    }
}

// The step's parents into Figure.picked; false for a reference outside the
// slots built so far, or a side its parent has not.
bool pick_step_parents(const Replay& r, int16_t k, bool* on_intermediate) {
    const MacroStep& step = r.body->steps[k];
    ObjectList* picked = current_figure->picked;
    object_list_clear(picked);
    const int16_t built = static_cast<int16_t>(r.initial_slots + k);
    if (step.parent_count < 0 || (step.parent_count > 0 && !step.parent_refs)) return false;
    for (int16_t p = 0; p < step.parent_count; p++) {
        const int16_t ref = step.parent_refs[p];
        if (ref < 1 || ref > built || !r.slots[ref - 1]) return false;
        *on_intermediate |= is_intermediate_slot(r, static_cast<int16_t>(ref - 1));
    }
    if (step.kind == &tool_kinds[KIND_LOCUS]) {
        if (step.parent_count != 2 || !model_hooks.mark_dependents_until) return false;
        return model_hooks.mark_dependents_until(r.slots[step.parent_refs[0] - 1], r.slots[step.parent_refs[1] - 1]) > 0;
    }
    for (int16_t p = 0; p < step.parent_count; p++) {
        const int16_t slot = static_cast<int16_t>(step.parent_refs[p] - 1);
        const uint8_t side = r.slot_sides[slot] ? r.slot_sides[slot]
                                                : (p < 4 ? static_cast<uint8_t>(step.sides >> (8 * p)) : 0);
        if (!side_fits(r.slots[slot], side) || !object_list_append(picked, r.slots[slot], side)) return false;
    }
    return true;
}

bool is_measure_kind(const ToolKind* kind, int16_t method) {
    return (kind == &tool_kinds[KIND_LGTH] && method == 0) || kind == &tool_kinds[KIND_ANGVAL] ||
           kind == &tool_kinds[KIND_AREA] || kind == &tool_kinds[KIND_SLO];
}

bool has_free_direction(const ToolKind* kind, int16_t method) {
    return method == 0 && (kind == &tool_kinds[KIND_LINE] || kind == &tool_kinds[KIND_RAY] || kind == &tool_kinds[KIND_CIR]);
}

// Record 1 of the construction block: a direction of two random integers,
// its length in z. False when the generator gave no direction.
bool choose_random_direction() {
    for (int i = 0; i < RANDOM_DIRECTION_TRIES; i++) {
        const double x = random_number(), y = random_number();
        if (x == 0 && y == 0) continue;
        construction_block[1] = ValueRecord{x, y, std::hypot(x, y), 0};
        return true;
    }
    return false;
}

GeomObject* first_parent(const GeomObject* o) { return o->parents && o->parent_count > 0 ? o->parents[0] : nullptr; }

// The value count of the step, and what the construction block needs
// before its object is made. The first measurement's box goes where the
// extra click was, as the measurement tool puts it at its click; later
// ones go into the band below the texts made before them.
bool prepare_step(const MacroStep& step, uint8_t band_moved, int16_t* method) {
    current_kind = step.kind;
    *method = step.method;
    variable_value_count = step.value_count;
    const GeomObject* first = object_list_count(current_figure->picked) > 0 ? current_figure->picked->objects[0] : nullptr;
    if (step.kind == &tool_kinds[KIND_LOCUS] && first) {
        const int16_t m = polygon_vertex_count(first_parent(first));
        if (m > 0) variable_value_count = static_cast<int16_t>(std::max(step.value_count / m, 2) * m + 1);
    }
    if (step.kind == &tool_kinds[KIND_PREG] && step.method == 1) variable_value_count = static_cast<int16_t>(step.value_count + 2);
    if (step.final && !band_moved && is_measure_kind(step.kind, step.method)) {
        if (!model_hooks.place_new_measure_box) return false;
        model_hooks.place_new_measure_box(kind_row(step.kind), step.method);
    }
    if (!step.final && has_free_direction(step.kind, step.method) && !choose_random_direction()) return false;
    const int16_t code = type_code(first);
    if (step.kind == &tool_kinds[KIND_PT_ON] && (code == TYPE_TRIANGLE || code == TYPE_POLYGON)) *method = POINT_ON_POLYGON;
    return method_of_kind(step.kind, *method) != nullptr && variable_value_count >= 0;
}

// The formula's text compiled by the calculator for the new object, as a
// copied formula is (its letters name the object's parents), which keeps a
// copy of the text and the compiled form behind its parents; null when it
// does not compile: the formula then shows that it cannot be run.
bool compile_formula_step(const MacroStep& step, GeomObject* o) {
    const ModelHooks& h = model_hooks;
    if (!step.extra.formula || !h.recompile_formula) return false;
    const int32_t length = static_cast<int32_t>(std::strlen(step.extra.formula));
    char* text = static_cast<char*>(mem_alloc(length + 1));
    if (!text) return false;
    std::memcpy(text, step.extra.formula, static_cast<size_t>(length) + 1);
    o->parents[o->parent_count] = reinterpret_cast<GeomObject*>(text);
    o->parents[o->parent_count + 1] = static_cast<GeomObject*>(h.recompile_formula(text, o));
    if (h.calculator_result_unit)
        o->dash = static_cast<int16_t>((o->dash & 0x00FF) | h.calculator_result_unit() << 8);
    return true;
}

// A new text: one embedded-object byte for each of its numbers, which show
// inside it.
void embed_text_numbers(GeomObject* text) {
    TextBox* box = text->text_box;
    for (int16_t p = 0; p < text->parent_count; p++) {
        GeomObject* number = text->parents[p];
        if (type_code(number) != TYPE_NUMBER) continue;
        number->flags2 |= NUMBER_IN_TEXT | NUMBER_WITH_TEXT;
        if (box && box->text && box->length + 1 < box->capacity) {
            box->text[box->length++] = EMBEDDED_OBJECT;
            box->text[box->length] = 0;
        }
    }
    call_hook(model_hooks.text_rebuild_items, text);
    if (box) fit_textbox_width(box);
}

// A point on an object at a random step of its object.
void place_at_random(GeomObject* point) {
    const PlaceOperation place = place_operation_of(point);
    if (place) place(point, RANDOM_PLACE_STEPS, random_number() % RANDOM_PLACE_STEPS);
}

// What a new object of the step takes from the replay.
void give_new_object(Replay& r, const MacroStep& step, int16_t k, GeomObject* o) {
    o->macro_use = r.use;
    if (o->sides == 0) o->sides = step.sides;
    if (step.kind == &tool_kinds[KIND_PREG] && step.method == 1 && o->values && o->value_count >= 2) {
        o->values[1].z = step.extra.real;
        o->values += 2;
        o->value_count = step.value_count;
    }
    if (step.kind == &tool_kinds[KIND_PT_ON]) place_at_random(o);
    if (step.kind == &tool_kinds[KIND_TEXT]) embed_text_numbers(o);
    if (step.final && k == r.body->counts[r.words + 1] && r.macro->short_name)
        o->own_name = const_cast<char*>(r.macro->short_name);
}

void finish_final_step(Replay& r, GeomObject* o, uint8_t created) {
    const int16_t index = r.finals_built++;
    if (const uint8_t* record = attribute_record(r, static_cast<int16_t>(r.words + index))) set_recorded_attributes(o, record);
    if (created) o->final_step = static_cast<int16_t>(index + 1);
}

bool build_step(Replay& r, int16_t k) {
    const MacroStep& step = r.body->steps[k];
    bool on_intermediate = false;
    int16_t method = 0;
    if (!step.kind || !pick_step_parents(r, k, &on_intermediate) || !prepare_step(step, r.band_moved, &method)) return false;
    // A final built on this replay's hidden objects is never an existing one.
    const uint8_t skip_same = step.kind->type && (step.kind->type->code == TYPE_NUMBER || on_intermediate) ? 255 : 0;
    if (step.kind == &tool_kinds[KIND_FORMULA]) {  // the formula object takes its text after it is made
        mem_free(&formula_text);
        mem_free(&formula_compiled);
    }
    uint8_t created = 0;
    GeomObject* o = create_object(method, &created, 0, step.final ? 1 : 0, skip_same);
    if (!o) return false;
    r.slots[r.initial_slots + k] = o;
    if (created && !r.first_built) r.first_built = o;
    if (created && step.kind == &tool_kinds[KIND_FORMULA] && !compile_formula_step(step, o)) return false;
    if (created) give_new_object(r, step, k, o);
    if (step.final) finish_final_step(r, o, created);
    if (type_code(o) != TYPE_TEXT) update_object_flags(o);
    if (step.final && is_text_like_object(o) && type_code(o) != TYPE_NUMBER && model_hooks.move_text_placement) {
        model_hooks.move_text_placement(o);
        r.band_moved = 255;
    }
    return true;
}

// A new text's numbers are placed by it from now on, as a measurement's
// is once its text is made. The text's own bit stays: a text dropped far
// from its object keeps its place.
void settle_text_numbers(GeomObject* text) {
    for (int16_t p = 0; p < text->parent_count; p++)
        if (type_code(text->parents[p]) == TYPE_NUMBER)
            text->parents[p]->flags2 &= static_cast<uint8_t>(~NUMBER_IN_TEXT);
}

// From the first object built to the end: computed, and drawn when the
// user replayed and no initial object changed its look.
void recompute_built(const Replay& r, uint8_t interactive) {
    if (!r.first_built) return;
    for (GeomObject* o : objects_from(r.first_built)) {
        update_object_flags(o);
        if (type_code(o) == TYPE_TEXT) {
            settle_text_numbers(o);
            update_object_flags(o);
        }
        if (interactive && !r.attributes_changed && model_hooks.draw_object) model_hooks.draw_object(o);
    }
}

bool run_replay(Replay& r, uint8_t interactive) {
    if (!fill_initial_slots(r, interactive)) return false;
    for (int16_t k = 0; k < r.step_count; k++)
        if (!build_step(r, k)) return false;
    recompute_built(r, interactive);
    return true;
}

// A record that no built object took is freed.
void release_unused_use(MacroUse* use) {
    if (!use) return;
    for (GeomObject* o : figure_objects())
        if (o->macro_use == use) return;
    release_macro_use_record(use);
}

}  // namespace

// ------------------------------------------------------------ entries

uint8_t apply_macro(int16_t method, uint8_t interactive) {
    ToolKind* macro = current_kind;
    ConstructionMethod* m = method_of_kind(macro, method);
    if (!current_figure || !m || !m->steps) return 0;
    Replay r{};
    r.macro = macro;
    r.method = method;
    r.body = m->steps;
    r.signature = m->signature;
    if (!read_body(r)) {
        object_list_clear(current_figure->picked);
        return 0;
    }
    const int16_t saved_count = variable_value_count;
    macro_replaying = 255;
    const int32_t slots = r.initial_slots + r.step_count;
    r.slots = static_cast<GeomObject**>(mem_alloc(std::max(1, slots) * static_cast<int32_t>(sizeof(GeomObject*))));
    r.slot_sides = static_cast<uint8_t*>(mem_alloc(std::max(1, slots)));
    r.use = r.slots && r.slot_sides ? new_macro_use(r, current_figure->picked) : nullptr;
    const bool built = r.use && run_replay(r, interactive);
    release_unused_use(r.use);
    object_list_clear(current_figure->picked);
    mem_free(&r.slots);
    mem_free(&r.slot_sides);
    macro_replaying = 0;
    current_kind = macro;
    variable_value_count = saved_count;
    if (r.attributes_changed && model_hooks.post_drawing_update) model_hooks.post_drawing_update();
    return built ? 255 : 0;
}
