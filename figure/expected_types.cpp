// The lists of parent types the current tool accepts, built from the
// signatures of a kind's methods, and the run-time marks of the signatures.
#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "shell/toolbox/toolbox.h"

ExpectedTypeList expected_types;
ExpectedTypeList point_on_object_types;
ExpectedTypeList intersection_types;
uint8_t point_on_object_list_built;

namespace {

constexpr int16_t LIST_STEP = 20;
constexpr uint16_t MARKS = SIG_MARK_A | SIG_MARK_B;

int16_t entry_count(const ExpectedTypeList* list) {
    int16_t n = 0;
    while (list->entries && list->entries[n].code != 0) ++n;
    return n;
}

// Room for `capacity` entries holding the first `keep` of the list and an end.
bool regrow(ExpectedTypeList* list, int16_t capacity, int16_t keep) {
    auto* entries = static_cast<ExpectedType*>(mem_alloc(capacity * static_cast<int32_t>(sizeof(ExpectedType))));
    if (!entries) return false;
    for (int16_t i = 0; i < keep; ++i) entries[i] = list->entries[i];
    entries[keep] = ExpectedType{0, nullptr, 0};
    mem_free(&list->entries);
    list->entries = entries;
    list->capacity = capacity;
    return true;
}

}  // namespace

bool expected_type_list_init(ExpectedTypeList* list) { return regrow(list, LIST_STEP, 0); }

void expected_type_list_clear(ExpectedTypeList* list) {
    if (list->entries) list->entries[0].code = 0;
}

void expected_type_list_free(ExpectedTypeList* list) {
    mem_free(&list->entries);
    list->capacity = 0;
}

bool type_slot_list_append(ExpectedTypeList* list, int16_t code, const char* hint, int16_t method) {
    int16_t n = entry_count(list);
    if (n + 1 >= list->capacity && !regrow(list, static_cast<int16_t>(list->capacity + LIST_STEP), n)) return false;
    list->entries[n] = ExpectedType{code, hint, method};
    list->entries[n + 1] = ExpectedType{0, nullptr, 0};
    return true;
}

// Adds to the list: each code once, with the hint of the first method that
// accepts it and the index of the last. Group words and marked words add
// nothing; the alternatives behind a group word count one by one.
void build_expected_type_list(ExpectedTypeList* list, ToolKind* kind) {
    if (!kind || !kind->methods) return;
    if (kind == &tool_kinds[KIND_PT_ON]) point_on_object_list_built = 255;
    for (int16_t i = 0; kind->methods[i]; ++i) {
        const ConstructionMethod* method = kind->methods[i];
        for (int w = 0; method->signature && method->signature[w] != 0; ++w) {
            uint16_t word = method->signature[w];
            if ((word & MARKS) || word == SIG_MANY || (word & SIG_ANY_OF)) continue;
            auto code = static_cast<int16_t>(word);
            int16_t n = entry_count(list), found = 0;
            while (found < n && list->entries[found].code != code) ++found;
            if (found < n)
                list->entries[found].method = i;
            else
                type_slot_list_append(list, code, method->hints ? method->hints[w] : nullptr, i);
        }
    }
}

void clear_variant_type_marks(ToolKind* kind) {
    if (!kind || !kind->methods) return;
    for (int16_t i = 0; kind->methods[i]; ++i) {
        uint16_t* words = kind->methods[i]->signature;
        for (int w = 0; words && words[w] != 0; ++w) words[w] &= static_cast<uint16_t>(~MARKS);
    }
}
