// Reading a macro definition of the other edition's binary files into a
// macro kind of this system (not registered: the readers stage it), every
// count, kind, method and reference of its steps checked.
#include <cstdio>
#include <cstring>
#include <string>

#include "docs/binary_files.h"
#include "docs/staged_macros.h"
#include "docs/docs_texts.h"
#include "docs/record_building.h"
#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "figure/macro_definition.h"
#include "shell/toolbox/fonts.h"
#include "view/attributes.h"

namespace {

constexpr int16_t MAX_METHODS = 16;
constexpr int16_t MAX_STEPS = 1000;
constexpr int16_t MAX_HIDDEN_PARENTS = 127;
constexpr std::size_t DESCRIPTION_MAX_LENGTH = 255;
// The letter M, black on white, for macros that bring no icon.
constexpr const char* DEFAULT_ICON[ICON_CELLS] = {
    "0000000000000000", "0000000000000000", "00FF00000000FF00", "00FFF000000FFF00",
    "00FFFF0000FFFF00", "00FF0FF00FF0FF00", "00FF00FFFF00FF00", "00FF000FF000FF00",
    "00FF00000000FF00", "00FF00000000FF00", "00FF00000000FF00", "00FF00000000FF00",
    "00FF00000000FF00", "0000000000000000", "0000000000000000", "0000000000000000",
};

struct MacroRead {
    BinCursor* c;
    BinUnits units;
    ReadFailure* failure;
};

bool fail(const MacroRead& m, DocsText id) {
    *m.failure = ReadFailure{m.c->at, docs_texts[id]};
    return false;
}

char* copy_text(const std::string& text) {
    auto* copy = static_cast<char*>(mem_alloc(static_cast<int32_t>(text.size() + 1)));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// A count that must lie in [low, high] and fit `size` bytes each in what is left.
bool take_count(const MacroRead& m, int16_t low, int16_t high, int32_t size, int16_t* count) {
    if (read_be16(m.c, count) < 0) return fail(m, DocsText::BAD_RECORD);
    if (*count < low || *count > high || (size > 0 && *count > (m.c->end - m.c->at) / size))
        return fail(m, DocsText::BAD_COUNT);
    return true;
}

// The display bytes new objects of the type and kind take.
void default_record(int16_t type, ToolKind* kind, uint8_t record[6]) {
    GeomObject probe{};
    probe.type = type >= TYPE_POINT && type <= TYPE_TABLE ? &object_types[type - 1] : nullptr;
    probe.kind = kind;
    if (probe.type) apply_default_attributes(&probe);
    if (type < TYPE_POINT || type > TYPE_ANGLE) probe.colour = 15;
    record[0] = probe.colour;
    record[1] = probe.thickness;
    record[2] = static_cast<uint8_t>(probe.dash & 0xFF);
    record[3] = static_cast<uint8_t>((probe.dash >> 8) & 0xFF);
    record[4] = probe.style;
    record[5] = OBJ_SHOWN;
}

// The type code of an initial object; 0 when it names no type.
uint16_t initial_type(int16_t code) {
    if (code == SIG_SIDED || code == SIG_STRAIGHT) return static_cast<uint16_t>(code);
    if (code > 10) ++code;  // this system's conic sits at 11
    return code >= TYPE_POINT && code <= TYPE_TABLE ? static_cast<uint16_t>(code) : 0;
}

bool read_initial(const MacroRead& m, int16_t i, ConstructionMethod* method) {
    int16_t code = 0;
    uint8_t style[3];
    MacroBody* body = method->steps;
    if (read_be16(m.c, &code) < 0 || read_be16(m.c, &body->counts[1 + i]) < 0 || copy_three_bytes(m.c, style) < 0)
        return fail(m, DocsText::BAD_RECORD);
    method->signature[i] = initial_type(code);
    if (method->signature[i] == 0) return fail(m, DocsText::UNKNOWN_KIND);
    if (body->counts[1 + i] < 0 || body->counts[1 + i] > MAX_HIDDEN_PARENTS) return fail(m, DocsText::BAD_COUNT);
    const uint16_t sig = method->signature[i];
    const int16_t type = sig == SIG_SIDED ? int16_t{TYPE_SEGMENT} : sig == SIG_STRAIGHT ? int16_t{TYPE_LINE} : static_cast<int16_t>(sig);
    uint8_t* record = body->attributes + MACRO_ATTRIBUTE_SIZE * i;
    default_record(type, nullptr, record);
    return style_bytes_to_record(type, style, m.units, record) || fail(m, DocsText::BAD_STYLE);
}

// One step: its kind's file code, method, final flag, selectors, counts,
// parent references (to the initial slots and the steps before it), and a
// regular polygon's angle or a formula's text.
bool read_step(const MacroRead& m, int16_t k, int16_t slots, MacroStep* step) {
    std::string code;
    int16_t method = 0, final = 0;
    int32_t selectors = 0;
    if (read_pstring(m.c, &code, 2) < 0) return fail(m, DocsText::BAD_RECORD);
    step->kind = code.empty() ? nullptr : find_tool_by_file_code(code.c_str());
    if (!step->kind || kind_row(step->kind) < 0 || !step->kind->type) return fail(m, DocsText::UNKNOWN_KIND);
    if (read_be16(m.c, &method) < 0 || read_be16(m.c, &final) < 0 || read_be32(m.c, &selectors) < 0)
        return fail(m, DocsText::BAD_RECORD);
    if (step->kind == &tool_kinds[KIND_PT_ON] && method > 4) ++method;
    if (!method_of_kind(step->kind, method) || (final != 0 && final != 1)) return fail(m, DocsText::BAD_RECORD);
    step->method = method;
    step->final = final;
    step->sides = static_cast<uint32_t>(selectors);
    if (!take_count(m, 0, MAX_PARENTS, 2, &step->parent_count) || read_be16(m.c, &step->value_count) < 0)
        return fail(m, DocsText::BAD_COUNT);
    const int16_t type = step->kind->type->code;
    if (type == TYPE_SEGMENT || type == TYPE_VECTOR) step->value_count = 2;
    if (type == TYPE_TRIANGLE || type == TYPE_POLYGON) step->value_count = static_cast<int16_t>(step->parent_count + 1);
    if (step->value_count < 0 || step->value_count > 2 * MAX_LOCUS_SAMPLES) return fail(m, DocsText::BAD_COUNT);
    if (step->parent_count > 0) {
        step->parent_refs = static_cast<int16_t*>(mem_alloc(step->parent_count * static_cast<int32_t>(sizeof(int16_t))));
        if (!step->parent_refs) return fail(m, DocsText::NO_MEMORY);
    }
    for (int16_t p = 0; p < step->parent_count; ++p) {
        if (read_be16(m.c, &step->parent_refs[p]) < 0) return fail(m, DocsText::BAD_RECORD);
        if (step->parent_refs[p] < 1 || step->parent_refs[p] > slots + k) return fail(m, DocsText::BAD_REFERENCE);
    }
    if (step->kind == &tool_kinds[KIND_PREG] && method == 1 && read_decimal_real(m.c, &step->extra.real) < 0)
        return fail(m, DocsText::BAD_VALUES);
    if (step->kind == &tool_kinds[KIND_FORMULA]) {
        std::string text;
        if (read_pstring(m.c, &text, MAX_BOX_TEXT) < 0) return fail(m, DocsText::BAD_TEXT);
        convert_charset(&text);
        step->extra.formula = copy_text(text);
        if (!step->extra.formula) return fail(m, DocsText::NO_MEMORY);
    }
    return true;
}

ConstructionMethod* new_method(int16_t initials, int16_t steps, int16_t finals) {
    auto* method = static_cast<ConstructionMethod*>(mem_alloc(sizeof(ConstructionMethod)));
    auto* body = static_cast<MacroBody*>(mem_alloc(sizeof(MacroBody)));
    if (!method || !body) {
        mem_free(&method);
        mem_free(&body);
        return nullptr;
    }
    method->same = same_parents_and_index;
    method->steps = body;
    method->signature = static_cast<uint16_t*>(mem_alloc((initials + 1) * static_cast<int32_t>(sizeof(uint16_t))));
    body->counts = static_cast<int16_t*>(mem_alloc((initials + 2) * static_cast<int32_t>(sizeof(int16_t))));
    body->steps = static_cast<MacroStep*>(mem_alloc(steps * static_cast<int32_t>(sizeof(MacroStep))));
    body->attributes = static_cast<uint8_t*>(mem_alloc((initials + finals) * MACRO_ATTRIBUTE_SIZE));
    if (!method->signature || !body->counts || !body->steps || !body->attributes) {
        free_macro_method(method);
        return nullptr;
    }
    body->counts[0] = steps;
    return method;
}

// The four counts, the initial objects and the steps of one method.
ConstructionMethod* read_method(const MacroRead& m) {
    int16_t initials = 0, steps = 0, finals = 0, first_final = 0;
    if (!take_count(m, 1, MAX_PARENTS, 5, &initials) || !take_count(m, 1, MAX_STEPS, 1, &steps) ||
        !take_count(m, 1, steps, 0, &finals) || read_be16(m.c, &first_final) < 0)
        return nullptr;
    if (first_final < -1 || first_final >= steps) {
        fail(m, DocsText::BAD_COUNT);
        return nullptr;
    }
    ConstructionMethod* method = new_method(initials, steps, finals);
    if (!method) {
        fail(m, DocsText::NO_MEMORY);
        return nullptr;
    }
    MacroBody* body = method->steps;
    body->counts[initials + 1] = first_final;
    int16_t slots = initials;
    bool ok = true;
    for (int16_t i = 0; ok && i < initials; ++i) {
        ok = read_initial(m, i, method);
        if (ok) slots = static_cast<int16_t>(slots + body->counts[1 + i]);
    }
    int16_t finals_read = 0;
    for (int16_t k = 0; ok && k < steps; ++k) {
        ok = read_step(m, k, slots, &body->steps[k]);
        if (ok && body->steps[k].final) {
            if (finals_read == finals) ok = fail(m, DocsText::BAD_COUNT);
            else default_record(body->steps[k].kind->type->code, body->steps[k].kind,
                                body->attributes + MACRO_ATTRIBUTE_SIZE * (initials + finals_read++));
        }
    }
    if (ok && finals_read != finals) ok = fail(m, DocsText::BAD_COUNT);
    if (!ok) {
        free_macro_method(method);
        return nullptr;
    }
    return method;
}

// A macro kind as a file's definition starts one, named, with the default
// icon.
ToolKind* new_read_macro(const std::string& name, const std::string& description) {
    ToolKind* macro = new_file_macro();
    auto* icon = static_cast<uint8_t*>(mem_alloc(ICON_BYTES));
    char* own_name = copy_text(name);
    char* first_final = description.empty() ? nullptr : copy_text("\x01" + description);
    if (!macro || !icon || !own_name || (!description.empty() && !first_final)) {
        mem_free(&macro);
        mem_free(&icon);
        mem_free(&own_name);
        mem_free(&first_final);
        return nullptr;
    }
    for (int16_t r = 0; r < ICON_CELLS; ++r)
        for (int16_t col = 0; col < ICON_CELLS; ++col) {
            const char ch = DEFAULT_ICON[r][col];
            icon_set_cell(icon, col, r, static_cast<uint8_t>(ch <= '9' ? ch - '0' : ch - 'A' + 10));
        }
    macro->name = macro->english_name = own_name;
    macro->short_name = first_final;
    macro->icon = icon;
    return macro;
}

}  // namespace

ToolKind* read_bin_macro(BinCursor* c, const BinUnits& units, ReadFailure* failure) {
    const MacroRead m{c, units, failure};
    std::string name, description;
    if (read_pstring(c, &name, NAME_MAX_LENGTH) < 0 || read_pstring(c, &description, DESCRIPTION_MAX_LENGTH) < 0) {
        fail(m, DocsText::BAD_RECORD);
        return nullptr;
    }
    convert_charset(&name);
    convert_charset(&description);
    if (!macro_name_usable(name.c_str())) {
        fail(m, DocsText::BAD_RECORD);
        return nullptr;
    }
    int16_t methods = 0;
    if (!take_count(m, 1, MAX_METHODS, 8, &methods)) return nullptr;
    ToolKind* macro = new_read_macro(name, description);
    if (!macro) {
        fail(m, DocsText::NO_MEMORY);
        return nullptr;
    }
    for (int16_t i = 0; i < methods; ++i) {
        ConstructionMethod* method = read_method(m);
        if (!method || !tool_add_variant(macro, method)) {
            if (method) fail(m, DocsText::NO_MEMORY);
            free_macro_method(method);
            free_macro(macro);
            return nullptr;
        }
    }
    return macro;
}
