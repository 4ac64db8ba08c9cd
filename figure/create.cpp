// Creating objects: a new GeomObject from the parents in Figure.picked and the
// positions in the construction block, placed in the order of its method's
// signature, checked against the figure for the same construction, counted
// and (on request) computed at once.
//
// A new object is counted only when it is complete: until then its slot is
// the uncounted slot count + 1, and every failure gives the slot and what was
// allocated for it back, so the figure is as it was.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"

uint8_t show_intermediate_objects;
uint8_t reading_figure_file;
char* formula_text;
void* formula_compiled;

namespace {

char coordinates_name[] = "Estas coordenadas";

// Signature words accept: a type code, 100 a side (codes 2-5), 101 anything
// straight (7, 8, 12, 2-5).
bool word_accepts(uint16_t word, int16_t code) {
    switch (word) {
    case SIG_SIDED: return code >= TYPE_SEGMENT && code <= TYPE_POLYGON;
    case SIG_STRAIGHT:
        return code == TYPE_LINE || code == TYPE_RAY || code == TYPE_AXES ||
               (code >= TYPE_SEGMENT && code <= TYPE_POLYGON);
    default: return word == code;
    }
}

// The run-time marks of the drivers are not part of a word's meaning.
uint16_t signature_word(const uint16_t* signature, int i) {
    return signature[i] & static_cast<uint16_t>(~(SIG_MARK_A | SIG_MARK_B));
}

ConstructionMethod* method_at(const ToolKind* kind, int16_t method) {
    if (kind == nullptr || kind->methods == nullptr || method < 0) return nullptr;
    for (int i = 0; i < method; i++)
        if (kind->methods[i] == nullptr) return nullptr;
    return kind->methods[method];
}

template <typename T>
T* allocate_twice(int32_t count) {
    if (count <= 0) return nullptr;
    auto size = static_cast<int32_t>(count * static_cast<int32_t>(sizeof(T)));
    void* block = mem_alloc(size);
    if (block == nullptr) block = mem_alloc(size);
    return static_cast<T*>(block);
}

// The side byte a pick leaves in `sides` for slot j: polygon sides and curve
// branches as picked, an axis as 1 or 2. `sides` has bytes for slots 0-3 only.
uint32_t side_bits(const GeomObject* parent, uint8_t pick_flag, int j) {
    if (j > 3) return 0;
    int16_t code = type_code(parent);
    uint32_t byte = 0;
    if (code == TYPE_TRIANGLE || code == TYPE_POLYGON || code == TYPE_CIRCLE || code == TYPE_ARC ||
        code == TYPE_CONIC)
        byte = pick_flag & 0x7F;
    else if (code == TYPE_AXES)
        byte = (pick_flag == 1 || pick_flag == 3) ? 1 : 2;
    return byte << (8 * j);
}

// Places the picks in signature slots: each in the first empty slot that
// accepts it. False when a pick fits no slot, or a slot the pick needs lies
// beyond the parent array: the object cannot be made from these picks.
bool place_in_signature(GeomObject* object, const ObjectList* picked, const uint16_t* signature,
                        int16_t picks) {
    int starts[64];
    int slot_count = 0;
    for (int i = 0; signature[i] != 0 && slot_count < 64;) {
        starts[slot_count++] = i;
        uint16_t word = signature_word(signature, i++);
        if ((word & 0xF000) != SIG_ANY_OF) continue;
        for (int k = word & 0x0FFF; k > 0 && signature[i] != 0; k--) i++;
    }
    for (int p = 0; p < picks; p++) {
        GeomObject* pick = picked->objects[p];
        int16_t code = type_code(pick);
        bool placed = false;
        for (int s = 0; s < slot_count && s < object->parent_count && !placed; s++) {
            if (object->parents[s] != nullptr) continue;
            uint16_t word = signature_word(signature, starts[s]);
            bool accepts = false;
            if ((word & 0xF000) == SIG_ANY_OF) {
                int n = word & 0x0FFF;
                for (int k = 1; k <= n && !accepts; k++) {
                    uint16_t alternative = signature_word(signature, starts[s] + k);
                    if (alternative == 0) break;
                    accepts = word_accepts(alternative, code);
                }
            } else {
                accepts = word_accepts(word, code);
            }
            if (!accepts) continue;
            object->parents[s] = pick;
            object->sides |= side_bits(pick, picked->flags[p], s);
            placed = true;
        }
        if (!placed) return false;
    }
    return true;
}

// The text kind: a point comes first; an axes second parent gives the axis.
void order_text_parents(GeomObject* object, const ObjectList* picked) {
    if (object->parent_count < 2) return;
    uint8_t second_flag = picked->flags[1];
    if (type_code(object->parents[0]) != TYPE_POINT && type_code(object->parents[1]) == TYPE_POINT) {
        GeomObject* first = object->parents[0];
        object->parents[0] = object->parents[1];
        object->parents[1] = first;
        second_flag = picked->flags[0];
    }
    if (type_code(object->parents[1]) == TYPE_AXES)
        object->sides = (second_flag == 1 || second_flag == 3) ? 1 : 2;
}

bool is_curve(const GeomObject* object) {
    int16_t code = type_code(object);
    return code == TYPE_CIRCLE || code == TYPE_ARC || code == TYPE_CONIC;
}

// The branch chosen on the second of two curves counts as the first one's.
void normalise_intersection_sides(GeomObject* object) {
    if (object->sides == 0 || object->parent_count < 2) return;
    if (!is_curve(object->parents[0]) || !is_curve(object->parents[1])) return;
    if ((object->sides & 0x7F) != 0 || ((object->sides >> 8) & 0x7F) == 0) return;
    object->sides = (object->sides & 0xFFFF0000u) | ((object->sides >> 8) & 0xFF);
}

// An equation's box is made by its first computation, its anchor staying
// the pointer of the click on its curve.
bool gets_text_box(const GeomObject* object) {
    return is_kind(object, KIND_TEXT) || type_code(object) == TYPE_NUMBER;
}

bool is_property_check(const GeomObject* object) {
    return object->kind >= &tool_kinds[KIND_COL_CHECK] && object->kind <= &tool_kinds[KIND_ISON_CHECK];
}

// The point style new free points get, read through the free-point kind's
// default attributes.
uint8_t free_point_style() {
    GeomObject probe{};
    probe.type = &object_types[TYPE_POINT - 1];
    probe.kind = &tool_kinds[KIND_PT];
    call_hook(model_hooks.apply_default_attributes, &probe);
    return probe.style;
}

// Gives back everything of an uncounted new object, its slot included. A
// formula's text and compiled form go back to the formula tool, which still
// owns them when the object cannot be made.
void drop_new_object(GeomObject* object) {
    if (object->kind == &tool_kinds[KIND_FORMULA] && object->parents != nullptr) {
        GeomObject** extra = object->parents + object->parent_count;
        if (extra[0] != nullptr) formula_text = reinterpret_cast<char*>(extra[0]);
        if (extra[1] != nullptr) formula_compiled = extra[1];
        extra[0] = extra[1] = nullptr;
    }
    free_object_data(object);
    release_object_slot(object);
}

void show_hidden_duplicate(GeomObject* existing) {
    if ((existing->flags & OBJ_SHOWN) || reading_figure_file) return;
    GeomObject* list[2] = {existing, nullptr};
    call_hook(model_hooks.apply_attributes_to_objects, list, static_cast<int16_t>(0x8000), ToolMode::none);
}

// A point on a polygon (a point on an object or a transferred measure) whose
// own first parent is that polygon.
GeomObject* polygon_holding(const GeomObject* point) {
    if (type_code(point) != TYPE_POINT) return nullptr;
    if (!is_kind(point, KIND_PT_ON) && !is_kind(point, KIND_TRANSF)) return nullptr;
    if (point->parent_count < 1 || point->parents == nullptr) return nullptr;
    GeomObject* holder = point->parents[0];
    int16_t code = type_code(holder);
    return code == TYPE_TRIANGLE || code == TYPE_POLYGON ? holder : nullptr;
}

}  // namespace

// The first object that can be the same construction as this one: every
// duplicate test compares parents, or the parents of parents, and objects
// are stored after their parents.
GeomObject* first_possible_equal(const GeomObject* object) {
    int16_t first = INT16_MAX;
    for (int16_t i = 0; object->parents && i < object->parent_count; i++) {
        const GeomObject* parent = object->parents[i];
        if (!parent) return first_object();
        first = std::min(first, parent->number);
        for (int16_t j = 0; parent->parents && j < parent->parent_count; j++)
            if (parent->parents[j]) first = std::min(first, parent->parents[j]->number);
    }
    return first == INT16_MAX || first < 1 ? first_object() : object_by_number(first);
}

GeomObject* find_equal_object(GeomObject* object) {
    if (object == nullptr) return nullptr;
    ConstructionMethod* method = method_at(object->kind, object->method);
    if (method == nullptr || method->same == nullptr) return nullptr;
    for (GeomObject* other : objects_from(first_possible_equal(object))) {
        if (other == object) continue;
        if (method->same(object, other) & 0xFF) return other;
    }
    return nullptr;
}

void reuse_common_parent(GeomObject* object) {
    if (object == nullptr || (input.last_modifiers & ALT_KEY) == 0 || object->parent_count != 2) return;
    GeomObject* a = object->parents[0];
    GeomObject* b = object->parents[1];
    for (int j = 0; j < 2; j++) {
        GeomObject* point = object->parents[j];
        GeomObject* other = object->parents[1 - j];
        GeomObject* holder = polygon_holding(point);
        if (holder != nullptr && holder == other &&
            (point->sides & 0x7F) == ((object->sides >> (8 * (1 - j))) & 0x7F)) {
            object->sides |= 0x80;
            return;
        }
    }
    if (!is_kind(object, KIND_LGTH) || type_code(a) != TYPE_POINT || type_code(b) != TYPE_POINT) return;
    GeomObject* common = polygon_holding(a);
    if (common == nullptr || common != polygon_holding(b)) return;
    auto** parents = allocate_twice<GeomObject*>(3);
    if (parents == nullptr) return;
    parents[0] = a;
    parents[1] = b;
    parents[2] = common;
    mem_free(&object->parents);
    object->parents = parents;
    object->parent_count = 3;
}

GeomObject* create_object(int16_t method, uint8_t* created, uint8_t compute, int16_t final_step,
                          uint8_t skip_same) {
    uint8_t ignored = 0;
    if (created == nullptr) created = &ignored;
    *created = 0;
    Figure* figure = current_figure;
    ObjectList* picked = figure->picked;
    if (method == -1) return picked->objects[0];
    ToolKind* kind = current_kind;
    ConstructionMethod* construction = method_at(kind, method);
    if (construction == nullptr) return nullptr;

    GeomObject* object = allocate_object_slot();
    if (object == nullptr) return nullptr;
    *object = GeomObject{};
    object->value_count = kind->count == -1 ? variable_value_count : kind->count;
    if (object->value_count < 0) object->value_count = 0;
    object->type = kind->type;
    object->kind = kind;
    object->method = method;
    object->final_step = final_step;
    int16_t picks = object_list_count(picked);
    object->parent_count = picks;

    bool formula = kind == &tool_kinds[KIND_FORMULA];
    if (picks > 0 || formula) {
        object->parents = allocate_twice<GeomObject*>(picks + (formula ? 2 : 0));
        if (object->parents == nullptr) {
            drop_new_object(object);
            return nullptr;
        }
    }
    if (kind == &tool_kinds[KIND_LOCUS]) object->sides |= locus_option_bits();

    const uint16_t* signature = construction->signature;
    bool pick_order = kind == &tool_kinds[KIND_LOCUS] || kind == &tool_kinds[KIND_TEXT] ||
                      kind == &tool_kinds[KIND_TABLE] || signature == nullptr ||
                      signature_word(signature, 0) == SIG_MANY;
    if (pick_order) {
        for (int p = 0; p < picks; p++) object->parents[p] = picked->objects[p];
        if (formula) {
            // The formula's own text and compiled form ride behind the parents.
            object->parents[picks] = reinterpret_cast<GeomObject*>(formula_text);
            object->parents[picks + 1] = static_cast<GeomObject*>(formula_compiled);
            formula_text = nullptr;
            formula_compiled = nullptr;
        }
        if (kind == &tool_kinds[KIND_TEXT]) order_text_parents(object, picked);
    } else {
        // The intersection kind may carry a third pick, which keeps slot 2.
        bool third = kind == &tool_kinds[KIND_INT] && picks == 3;
        if (!place_in_signature(object, picked, signature, third ? 2 : picks)) {
            drop_new_object(object);
            return nullptr;
        }
        if (third) object->parents[2] = picked->objects[2];
        reuse_common_parent(object);
    }
    if (kind == &tool_kinds[KIND_INT]) normalise_intersection_sides(object);

    if (object->value_count > 0) {
        object->values = allocate_twice<ValueRecord>(object->value_count);
        if (object->values == nullptr) {
            drop_new_object(object);
            return nullptr;
        }
        int copied = object->value_count < CONSTRUCTION_BLOCK_SIZE ? object->value_count : CONSTRUCTION_BLOCK_SIZE;
        for (int i = 0; i < copied; i++) {
            object->values[i] = construction_block[i];
            object->values[i].undefined = 0;
        }
        // Record 1 apart from record 0: the first computation finds its anchor.
        const bool anchored = kind == &tool_kinds[KIND_PT_ON] || kind == &tool_kinds[KIND_EQCO] || kind == &tool_kinds[KIND_TEXT];
        if (anchored && object->value_count >= 2)
            object->values[1].x = object->values[0].x + 1;
    }

    if (gets_text_box(object)) {
        make_text_box(object);
        if (object->text_box != nullptr && object->value_count >= 1) {
            object->values[0].x = object->text_box->left;
            object->values[0].y = object->text_box->top;
        }
    } else if (is_property_check(object) || kind == &tool_kinds[KIND_TABLE]) {
        make_text_box(object);
    }
    if (kind == &tool_kinds[KIND_EQCO] && method == 0) object->sides = 0;

    if (!skip_same) {
        GeomObject* existing = find_equal_object(object);
        if (existing != nullptr && existing->final_step != 0 && final_step == 1) {
            drop_new_object(object);
            show_hidden_duplicate(existing);
            return existing;
        }
    }

    figure->count++;
    object->number = figure->count;
    object->flags = 0;
    call_hook(model_hooks.apply_default_attributes, object);
    if (type_code(object) == TYPE_AXES && count_objects_of_type(TYPE_AXES) == 1) figure->axes = object;
    if (kind == &tool_kinds[KIND_EQCO] && object->parent_count >= 1 &&
        type_code(object->parents[0]) == TYPE_POINT) {
        object->type = &object_types[TYPE_NUMBER - 1];
        object->own_name = coordinates_name;
    }
    switch (type_code(object)) {
    case TYPE_ANGLE:
        if (object->value_count >= 2) object->values[0].z = object->values[1].z = 1;
        break;
    case TYPE_VECTOR:
        // A file keeps the start point's style it was saved with.
        if (object->parent_count >= 1 && type_code(object->parents[0]) == TYPE_POINT && !reading_figure_file)
            object->parents[0]->style = free_point_style();
        break;
    case TYPE_CONIC:
        object->sides = 1;
        break;
    default:
        break;
    }
    figure->state |= FIGURE_MODIFIED;
    object->flags |= OBJ_SHOWN | OBJ_NEW;
    *created = 1;
    if (compute) update_object_flags(object);
    return object;
}
