// Defining a macro from the figure's initial and final objects: the objects
// that lead from the first to the second are found by a walk back from the
// finals (what they need) and one forward from the initials (what depends
// on them); the steps are the objects both needed and dependent, in
// storage order, recorded with references to the initial slots and to the
// earlier steps. A name taken in the "Nueva construcción" dialog makes a
// new macro in the macro group of the tool bar, or a new method of the
// macro of that name.
//
// The analysis keeps its marks in arrays of its own, indexed by `number`:
// the objects' flags are never touched, and a refusal leaves the figure,
// the lists and the registry as they were.
#include <algorithm>
#include <cstring>

#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "figure/macro_definition.h"
#include "figure/macros.h"
#include "shell/toolbox/toolbox.h"

// Turns the macro_initial and macro_final lists of current_figure into a ConstructionMethod.
// define_macro drives it: analyse_macro_definition fills a MacroDefinition with marks, slots and
// steps or returns a refusal, the dialog fills MacroAnswers, and record_macro writes the method
// from both and attaches it to a macro. Recording reads the slots and steps, so it may run only
// after an analysis that returned NONE. Both structs are released on each path. new_macro empties
// the answers once it has taken their pointers, so that release does not free what the macro now
// holds.
const MessageTable<MacroText, static_cast<size_t>(MacroText::COUNT)> macro_texts = {{
    "No puede definir una construcción macro sin objetos iniciales",
    "No puede definir una construcción macro sin objetos finales",
    "No puede definir una construcción macro con un mismo objeto seleccionado como objeto inicial y como objeto final",
    "Esta definición macro no es consistente. Plexo no puede determinar los objetos finales con objetos iniciales "
    "determinados",
    "Esto texto no puede ser objeto inicial o final de un macro.",
    "¡No existe ayuda disponible para este macro!",
    "Nueva construcción",
    "Ya existe una construcción con el mismo nombre.\r¡Elija otro nombre!",
    // Files split names at commas and lines: such a name, or none, is refused.
    "Este nombre no es válido.\r¡Elija otro nombre!",
}};

namespace {

constexpr uint8_t NUMBER_WITH_TEXT = 0x04;  // flags2: a number made together with its text
constexpr uint16_t SEGMENT_WORD = SIG_SIDED;

// Applied to the initial objects only. For the finals walk_back has a narrower test, so a property
// or an equation can be a final object.
bool is_text_kind(const GeomObject* o) {
    const int16_t code = type_code(o);
    return code == TYPE_TEXT || code == TYPE_PROPERTY || code == TYPE_EQUATION;
}

bool in_list(const ObjectList* list, const GeomObject* o) { return object_list_find(list, o) >= 0; }

// The text a number was made together with, or null.
GeomObject* text_of_number(GeomObject* number) {
    if (type_code(number) != TYPE_NUMBER || !(number->flags2 & NUMBER_WITH_TEXT) || !model_hooks.text_holding_number)
        return nullptr;
    GeomObject* text = model_hooks.text_holding_number(number);
    return text != number ? text : nullptr;
}

// ------------------------------------------------------------ initial slots

bool add_slot(MacroDefinition& d, GeomObject* o) {
    if (d.slot_count >= d.slot_capacity || !o) return false;
    d.slots[d.slot_count++] = o;
    // slot_of holds slot numbers from 1, with 0 for none, and the first slot of an object wins.
    // Segments AB and BC as initial objects fill the slots A, B, AB, B, C, BC: B takes slots 2 and
    // 4, but slot_of[B] stays 2, and references to B use 2.
    if (d.slot_of[o->number] == 0) d.slot_of[o->number] = d.slot_count;
    return true;
}

bool build_initial_slots(MacroDefinition& d, const ObjectList* initial) {
    for (int16_t i = 0; i < object_list_count(initial); i++) {
        GeomObject* o = initial->objects[i];
        // The smaller of the two counts guards the parents array when an object was built from
        // fewer parents than its type normally has. allocate_marks uses the same formula to size
        // the slots, so the two must change together.
        const int16_t hidden = std::min(kind_parent_count(o), o->parent_count);
        for (int16_t h = 0; h < hidden; h++)
            if (!add_slot(d, o->parents[h])) return false;
        if (!add_slot(d, o)) return false;
    }
    return true;
}

// The initial object or one of its hidden parents is also final.
bool shares_final(const GeomObject* o, const ObjectList* final) {
    if (in_list(final, o)) return true;
    const int16_t hidden = std::min(kind_parent_count(o), o->parent_count);
    for (int16_t h = 0; h < hidden; h++)
        if (in_list(final, o->parents[h])) return true;
    return false;
}

// ------------------------------------------------------------ the walks

void mark_needed(MacroDefinition& d, GeomObject* o) {
    // Initial slots are not marked, which stops the walk there: what an initial object was itself
    // built from does not become part of the macro.
    if (o && d.slot_of[o->number] == 0) d.marks[o->number] |= MACRO_NEEDED;
}

// From the finals back through the storage: every parent of a needed
// object is an initial slot or needed.
void walk_back(MacroDefinition& d, const ObjectList* final, bool* text_refused) {
    for (int16_t i = 0; i < object_list_count(final); i++) {
        GeomObject* o = final->objects[i];
        if (d.slot_of[o->number] != 0) continue;
        // A final text with fewer than two parents is only noted here. The walk goes on, and the
        // refusal is reported after the consistency check.
        if (type_code(o) == TYPE_TEXT && o->parent_count < 2) *text_refused = true;
        mark_needed(d, o);
        mark_needed(d, text_of_number(o));
    }
    // One downward pass is enough because parents are stored before their children. When object 9
    // marks its parent 5, the loop has yet to reach 5 and will then mark the parents of 5.
    for (int16_t n = current_figure->count; n >= 1; n--) {
        GeomObject* o = object_by_number(n);
        if (!o || !(d.marks[n] & MACRO_NEEDED)) continue;
        for (int16_t p = 0; p < o->parent_count; p++) mark_needed(d, o->parents[p]);
    }
}

// From the initial slots forwards: everything that depends on them.
void walk_forward(MacroDefinition& d) {
    for (int16_t n = 1; n <= current_figure->count; n++) {
        GeomObject* o = object_by_number(n);
        if (!o) continue;
        // A slot counts as dependent by itself, without a look at its parents. The upward order
        // lets the mark travel through any depth in one pass, and one dependent parent is enough.
        if (d.slot_of[n] != 0) {
            d.marks[n] |= MACRO_DEPENDENT;
            continue;
        }
        for (int16_t p = 0; p < o->parent_count; p++)
            if (o->parents[p] && (d.marks[o->parents[p]->number] & MACRO_DEPENDENT)) d.marks[n] |= MACRO_DEPENDENT;
    }
}

// The steps, in storage order; false when a needed object does not depend
// on the initial objects.
bool collect_steps(MacroDefinition& d) {
    for (int16_t n = 1; n <= current_figure->count; n++) {
        if (!(d.marks[n] & MACRO_NEEDED)) continue;
        // Take the midpoint of A and a free point B as final, with only A initial. B is needed but
        // depends on nothing initial, so the macro could not rebuild it and the definition is
        // refused.
        if (!(d.marks[n] & MACRO_DEPENDENT)) return false;
        if (d.step_count >= d.step_capacity) return false;
        d.steps[d.step_count++] = object_by_number(n);
    }
    return true;
}

bool allocate_marks(MacroDefinition& d, const ObjectList* initial) {
    // One entry more than there are objects, because the marks are indexed by `number`, which
    // starts at 1. The marks and slot numbers must start at zero, which is left to mem_alloc.
    const int32_t n = current_figure->count + 1;
    int32_t slots = 0;
    for (int16_t i = 0; i < object_list_count(initial); i++)
        slots += std::min(kind_parent_count(initial->objects[i]), initial->objects[i]->parent_count) + 1;
    // The sum is made in 32 bits and checked before it is narrowed, since slot numbers are 16-bit.
    // Two segments with two parents each need 3 + 3 = 6 slots.
    if (slots > INT16_MAX) return false;
    d.slot_capacity = static_cast<int16_t>(slots);
    d.step_capacity = current_figure->count;
    d.marks = static_cast<uint8_t*>(mem_alloc(n));
    d.slot_of = static_cast<int16_t*>(mem_alloc(n * static_cast<int32_t>(sizeof(int16_t))));
    d.slots = static_cast<GeomObject**>(mem_alloc(std::max(1, slots) * static_cast<int32_t>(sizeof(GeomObject*))));
    d.steps = static_cast<GeomObject**>(mem_alloc(n * static_cast<int32_t>(sizeof(GeomObject*))));
    // After a partial failure the arrays that were obtained stay in d, and define_macro releases
    // them.
    return d.marks && d.slot_of && d.slots && d.steps;
}

// ------------------------------------------------------------ recording

// Each final object brings its hidden parents, a line, ray or circle through
// a point its second parent, a number made with its text that text.
void extend_finals(MacroDefinition& d, const ObjectList* final) {
    // The mark may also land on objects that are initial slots. That has no effect, because
    // MACRO_FINAL is read only for steps. This has to run before the recording, which counts and
    // sizes by these marks.
    auto add = [&](GeomObject* o) {
        if (o) d.marks[o->number] |= MACRO_FINAL;
    };
    for (int16_t i = 0; i < object_list_count(final); i++) {
        GeomObject* o = final->objects[i];
        add(o);
        const int16_t hidden = std::min(kind_parent_count(o), o->parent_count);
        for (int16_t h = 0; h < hidden; h++) add(o->parents[h]);
        const int16_t code = type_code(o);
        if (o->method == 1 && o->parent_count >= 2 && (code == TYPE_LINE || code == TYPE_RAY || code == TYPE_CIRCLE))
            add(o->parents[1]);
        add(text_of_number(o));
    }
}

// The recording number of an object: its first initial slot, or its step.
int16_t reference_of(const MacroDefinition& d, const GeomObject* o) {
    if (!o) return 0;
    // Slots come before steps in the numbering. With 6 slots, the first step has reference 7 and
    // the second 8. The result 0 means that the object is neither.
    if (d.slot_of[o->number] != 0) return d.slot_of[o->number];
    for (int16_t k = 0; k < d.step_count; k++)
        if (d.steps[k] == o) return static_cast<int16_t>(d.slot_count + k + 1);
    return 0;
}

void write_attributes(uint8_t* record, const GeomObject* o) {
    record[0] = o->colour;
    record[1] = o->thickness;
    // The dash word is stored low byte first, independent of the machine: 0x1234 becomes 0x34,
    // 0x12. The six bytes written here must fit in MACRO_ATTRIBUTE_SIZE.
    record[2] = static_cast<uint8_t>(o->dash & 0xFF);
    record[3] = static_cast<uint8_t>((o->dash >> 8) & 0xFF);
    record[4] = o->style;
    record[5] = o->flags & (OBJ_SHOWN | OBJ_FIXED);
}

char* copy_text(const char* text) {
    if (!text) return nullptr;
    const auto n = static_cast<int32_t>(std::strlen(text));
    char* copy = static_cast<char*>(mem_alloc(n + 1));
    if (copy) std::memcpy(copy, text, static_cast<size_t>(n) + 1);
    return copy;
}

bool record_step(const MacroDefinition& d, const GeomObject* o, MacroStep* step) {
    const bool locus = type_code(o) == TYPE_LOCUS;
    step->final = (d.marks[o->number] & MACRO_FINAL) ? 1 : 0;
    step->sides = o->sides;
    // A locus keeps just its first and its last parent. One with the parents P, X, Y and Q is
    // recorded with references to P and Q, and those between are dropped.
    step->parent_count = locus ? 2 : o->parent_count;
    step->value_count = o->value_count;
    step->kind = o->kind;
    step->method = o->method;
    if (step->parent_count > 0) {
        step->parent_refs = static_cast<int16_t*>(mem_alloc(step->parent_count * static_cast<int32_t>(sizeof(int16_t))));
        if (!step->parent_refs) return false;
        for (int16_t p = 0; p < step->parent_count; p++) {
            const GeomObject* parent = locus && p == 1 ? o->parents[o->parent_count - 1] : o->parents[p];
            step->parent_refs[p] = reference_of(d, parent);
            // A null parent, or one that is neither slot nor step, has no reference, and the whole
            // recording fails rather than storing 0.
            if (step->parent_refs[p] == 0) return false;
        }
    }
    // The number lies outside the normal values: (values - 2)[1] is the record directly before
    // values[0]. This holds only for objects whose storage has records in front of that pointer.
    if (o->kind == &tool_kinds[KIND_PREG] && o->method == 1 && o->values) step->extra.real = (o->values - 2)[1].z;
    // The entry after the last parent of a formula is its text, not an object, so loops over
    // parents must stop at parent_count. The step gets its own copy and does not depend on the
    // object later.
    if (o->kind == &tool_kinds[KIND_FORMULA] && o->parents) {
        step->extra.formula = copy_text(reinterpret_cast<const char*>(o->parents[o->parent_count]));
        // copy_text returns null both for no text and for no memory; only the second is a failure.
        if (o->parents[o->parent_count] && !step->extra.formula) return false;
    }
    return true;
}

int16_t final_step_count(const MacroDefinition& d) {
    int16_t n = 0;
    for (int16_t k = 0; k < d.step_count; k++) n += (d.marks[d.steps[k]->number] & MACRO_FINAL) ? 1 : 0;
    return n;
}

// The layout is the step count, one hidden-parent count per initial object, then the step index of
// the first final object or -1. Two initial segments and three steps, the last of them the first
// final, give 3, 2, 2, 2.
bool record_counts(const MacroDefinition& d, const ObjectList* initial, const ObjectList* final, MacroBody* body) {
    const int16_t words = object_list_count(initial);
    body->counts = static_cast<int16_t*>(mem_alloc((words + 2) * static_cast<int32_t>(sizeof(int16_t))));
    if (!body->counts) return false;
    body->counts[0] = d.step_count;
    for (int16_t i = 0; i < words; i++)
        body->counts[1 + i] = std::min(kind_parent_count(initial->objects[i]), initial->objects[i]->parent_count);
    body->counts[words + 1] = -1;
    const GeomObject* first_final = object_list_count(final) > 0 ? final->objects[0] : nullptr;
    for (int16_t k = 0; k < d.step_count; k++)
        if (d.steps[k] == first_final) body->counts[words + 1] = k;
    return true;
}

bool record_attributes(const MacroDefinition& d, const ObjectList* initial, MacroBody* body) {
    const int16_t words = object_list_count(initial);
    const int32_t records = words + final_step_count(d);
    body->attributes = static_cast<uint8_t*>(mem_alloc(std::max<int32_t>(1, records) * MACRO_ATTRIBUTE_SIZE));
    if (!body->attributes) return false;
    for (int16_t i = 0; i < words; i++) write_attributes(body->attributes + MACRO_ATTRIBUTE_SIZE * i, initial->objects[i]);
    // The final records follow those of the initial objects, in step order. The filter must match
    // final_step_count, which set the size of the array.
    int32_t r = words;
    for (int16_t k = 0; k < d.step_count; k++)
        if (d.marks[d.steps[k]->number] & MACRO_FINAL) write_attributes(body->attributes + MACRO_ATTRIBUTE_SIZE * r++, d.steps[k]);
    return true;
}

MacroBody* record_body(const MacroDefinition& d, const ObjectList* initial, const ObjectList* final, uint8_t options) {
    auto* body = static_cast<MacroBody*>(mem_alloc(sizeof(MacroBody)));
    if (!body) return nullptr;
    body->options = options;
    bool ok = record_counts(d, initial, final, body) && record_attributes(d, initial, body);
    if (ok && d.step_count > 0) {
        body->steps = static_cast<MacroStep*>(mem_alloc(d.step_count * static_cast<int32_t>(sizeof(MacroStep))));
        ok = body->steps != nullptr;
        for (int16_t k = 0; ok && k < d.step_count; k++) ok = record_step(d, d.steps[k], &body->steps[k]);
    }
    if (ok) return body;
    auto* method = static_cast<ConstructionMethod*>(mem_alloc(sizeof(ConstructionMethod)));
    if (method) {
        // The half-filled body is wrapped in a temporary method so that free_macro_method can
        // release it with the steps and formulas already made. Members not reached yet must be
        // null, which again rests on zeroed memory.
        method->steps = body;
        free_macro_method(method);  // releases what was recorded
    }
    return nullptr;
}

uint16_t* record_signature(const ObjectList* initial) {
    const int16_t words = object_list_count(initial);
    auto* signature = static_cast<uint16_t*>(mem_alloc((words + 1) * static_cast<int32_t>(sizeof(uint16_t))));
    if (!signature) return nullptr;
    for (int16_t i = 0; i < words; i++) {
        const int16_t code = type_code(initial->objects[i]);
        // A segment goes in as SIG_SIDED and not as its own type code. The extra last word is
        // allocated but not written, so it keeps the value mem_alloc gave it.
        signature[i] = code == TYPE_SEGMENT ? SEGMENT_WORD : static_cast<uint16_t>(code);
    }
    return signature;
}

ConstructionMethod* record_method(const MacroDefinition& d, const ObjectList* initial, const ObjectList* final,
                                  uint8_t options) {
    auto* method = static_cast<ConstructionMethod*>(mem_alloc(sizeof(ConstructionMethod)));
    if (!method) return nullptr;
    method->same = same_parents_and_index;
    method->signature = record_signature(initial);
    method->steps = method->signature ? record_body(d, initial, final, options) : nullptr;
    if (method->steps) return method;
    free_macro_method(method);
    return nullptr;
}

ToolKind* new_macro(MacroAnswers& answers) {
    auto* macro = static_cast<ToolKind*>(mem_alloc(sizeof(ToolKind)));
    if (!macro) return nullptr;
    macro->implicit_points = 255;
    macro->type = &object_types[TYPE_POINT - 1];
    macro->short_name = answers.first_final_name;
    // Both names share one string, so it may be freed only once.
    macro->name = macro->english_name = answers.name;
    macro->icon = answers.icon;
    macro->count = -1;
    macro->driver = model_hooks.macro_driver;
    macro->preview = model_hooks.macro_preview;
    // The default help belongs to macro_texts and not to the macro, so code that frees a macro has
    // to tell it from a text that came with the answers.
    macro->help = answers.help ? answers.help : macro_default_help();
    answers = MacroAnswers{};  // the macro owns them now
    return macro;
}

}  // namespace

void release_macro_definition(MacroDefinition* d) {
    mem_free(&d->marks);
    mem_free(&d->slot_of);
    mem_free(&d->slots);
    mem_free(&d->steps);
}

// ------------------------------------------------------------ entries

const char* macro_default_help() { return macro_texts[MacroText::NO_HELP]; }

// Gives the number of leading parents that come along with an object as hidden slots or finals, by
// its type. A circle brings its first parent, a polygon all of them, and types not listed, such as
// lines, none. Callers limit the result to parent_count.
int16_t kind_parent_count(const GeomObject* object) {
    switch (type_code(object)) {
        case TYPE_CIRCLE:
        case TYPE_RAY:
        case TYPE_AXES: return 1;
        case TYPE_SEGMENT:
        case TYPE_VECTOR: return 2;
        case TYPE_TRIANGLE:
        case TYPE_ARC:
        case TYPE_ANGLE: return 3;
        case TYPE_CONIC: return 5;
        case TYPE_POLYGON: return object->parent_count;
        default: return 0;
    }
}

// The cheap checks on empty lists come before any allocation. The text refusal is held back to the
// end, so an inconsistent definition that also contains a text reports INCONSISTENT. A refusal can
// leave arrays in d, and the caller must release them in each case.
MacroRefusal analyse_macro_definition(MacroDefinition* d) {
    const ObjectList* initial = current_figure->macro_initial;
    const ObjectList* final = current_figure->macro_final;
    const int16_t initials = object_list_count(initial), finals = object_list_count(final);
    if (initials == 0 && finals == 0) return MacroRefusal::NOTHING;
    if (initials == 0) return MacroRefusal::NO_INITIAL;
    if (finals == 0) return MacroRefusal::NO_FINAL;
    if (!allocate_marks(*d, initial)) return MacroRefusal::NO_MEMORY;
    bool text_refused = false;
    for (int16_t i = 0; i < initials; i++) {
        text_refused |= is_text_kind(initial->objects[i]);
        if (shares_final(initial->objects[i], final)) return MacroRefusal::SAME_OBJECT;
    }
    if (!build_initial_slots(*d, initial)) return MacroRefusal::NO_MEMORY;
    walk_back(*d, final, &text_refused);
    walk_forward(*d);
    if (!collect_steps(*d)) return MacroRefusal::INCONSISTENT;
    if (text_refused) return MacroRefusal::TEXT;
    return MacroRefusal::NONE;
}

ToolKind* record_macro(MacroDefinition* d, MacroAnswers* answers) {
    const ObjectList* initial = current_figure->macro_initial;
    const ObjectList* final = current_figure->macro_final;
    extend_finals(*d, final);
    // The method is complete before the name is looked up, so running out of memory here changes
    // neither the registry nor an existing macro.
    ConstructionMethod* method = record_method(*d, initial, final, answers->options);
    if (!method) return nullptr;
    ToolKind* macro = find_tool_by_name(answers->name, 0);
    if (macro && kind_row(macro) >= 0) {  // a built-in tool keeps its methods
        free_macro_method(method);
        return nullptr;
    }
    const bool is_new = macro == nullptr;
    if (is_new) macro = new_macro(*answers);
    // On failure the macro is freed only if it was created in this call. One found by name belongs
    // to the registry and goes on without the new method.
    if (!macro || !tool_add_variant(macro, method)) {
        free_macro_method(method);
        if (is_new) free_macro(macro);
        return nullptr;
    }
    if (is_new) {
        // Registered only once it has a method, so a failed attempt is not visible in the registry
        // or the tool bar.
        tool_registry_add(macro);
        if (model_hooks.add_macro_to_tool_bar) model_hooks.add_macro_to_tool_bar(macro);
    }
    return macro;
}

void release_macro_answers(MacroAnswers* answers) {
    mem_free(&answers->name);
    mem_free(&answers->first_final_name);
    mem_free(&answers->help);
    mem_free(&answers->icon);
}

ToolKind* define_macro() {
    if (!current_figure) return nullptr;
    // Puts the figure's own selection back first, in case a temporary list is standing in for it
    // during the choice of objects.
    restore_saved_selection();
    MacroDefinition d{};
    const MacroRefusal refusal = analyse_macro_definition(&d);
    ToolKind* macro = nullptr;
    if (refusal != MacroRefusal::NONE) {
        // NOTHING and NO_MEMORY have no text, so they end without a message box.
        if (const char* text = macro_refusal_text(refusal)) show_message_box(text);
    } else {
        MacroAnswers answers{};
        if (macro_definition_dialog(&answers)) macro = record_macro(&d, &answers);
        release_macro_answers(&answers);
    }
    release_macro_definition(&d);
    // The two lists are emptied only after success. After a refusal or a cancelled dialog they
    // keep their objects, and the user can correct the choice and try again.
    if (macro) {
        object_list_shrink(current_figure->macro_initial);
        object_list_shrink(current_figure->macro_final);
    }
    return macro;
}

const char* macro_refusal_text(MacroRefusal refusal) {
    switch (refusal) {
        case MacroRefusal::NO_INITIAL: return macro_texts[MacroText::NO_INITIAL];
        case MacroRefusal::NO_FINAL: return macro_texts[MacroText::NO_FINAL];
        case MacroRefusal::SAME_OBJECT: return macro_texts[MacroText::SAME_OBJECT];
        case MacroRefusal::INCONSISTENT: return macro_texts[MacroText::INCONSISTENT];
        case MacroRefusal::TEXT: return macro_texts[MacroText::TEXT];
        default: return nullptr;
    }
}
