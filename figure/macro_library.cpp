// The macros that are loaded: released with everything they own, dropped
// when no object uses them, and compared so that a macro read again is not
// kept twice.
//
// Ownership: a user macro owns, each mem_alloc'd, its name (one text for
// `name` and `english_name`), its first-final name, its help (unless it is
// the shared default text), its icon, its method list and every method with
// its signature and body: the counts, the steps with their references and
// formula texts, the attribute records. The composite tools "Compás" and
// "Suma de vectores" are built-in kinds with static bodies, never released.
#include <cstring>

#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "figure/macro_definition.h"
#include "shell/toolbox/menus.h"
#include "shell/toolbox/toolbox.h"

namespace {

constexpr int16_t MACRO_GROUP = 134;

bool is_formula_step(const MacroStep& step) { return step.kind == &tool_kinds[KIND_FORMULA]; }
bool is_polygon_vertex_step(const MacroStep& step) { return step.kind == &tool_kinds[KIND_PREG] && step.method == 1; }

int16_t signature_length(const uint16_t* signature) {
    int16_t n = 0;
    while (signature && signature[n] != 0) ++n;
    return n;
}

int16_t method_count(const ToolKind* kind) {
    int16_t n = 0;
    while (kind->methods && kind->methods[n]) ++n;
    return n;
}

bool same_signature(const uint16_t* a, const uint16_t* b) {
    const int16_t n = signature_length(a);
    if (n != signature_length(b)) return false;
    for (int16_t i = 0; i < n; i++)
        if (a[i] != b[i]) return false;
    return true;
}

bool same_step(const MacroStep& a, const MacroStep& b) {
    if (a.final != b.final || a.sides != b.sides || a.parent_count != b.parent_count ||
        a.value_count != b.value_count || a.kind != b.kind || a.method != b.method)
        return false;
    for (int16_t p = 0; p < a.parent_count; p++)
        if (a.parent_refs[p] != b.parent_refs[p]) return false;
    if (is_polygon_vertex_step(a) && a.extra.real != b.extra.real) return false;
    if (is_formula_step(a)) {
        const char* x = a.extra.formula ? a.extra.formula : "";
        const char* y = b.extra.formula ? b.extra.formula : "";
        if (std::strcmp(x, y) != 0) return false;
    }
    return true;
}

// A macro that an object of the figure (or of its undo copy) was built by.
bool is_used(const ToolKind* macro, const Figure* figure) {
    for (const ObjectChunk* chunk = figure ? figure->chunks : nullptr; chunk; chunk = chunk->next)
        for (const GeomObject& o : chunk->slots)
            if (o.type && o.macro_use && o.macro_use->macro == macro) return true;
    return false;
}

Menu* macro_menu() {
    for (Menu** m = tool_menu_list; m && *m; ++m)
        if ((*m)->id == MACRO_GROUP) return *m;
    return nullptr;
}

}  // namespace

bool is_user_macro(const ToolKind* kind) {
    return kind && kind_row(kind) < 0 && kind->methods && kind->methods[0] && kind->methods[0]->steps;
}

void free_macro_method(ConstructionMethod* method) {
    if (!method) return;
    if (MacroBody* body = method->steps) {
        const int16_t steps = body->counts ? body->counts[0] : 0;
        for (int16_t k = 0; body->steps && k < steps; k++) {
            mem_free(&body->steps[k].parent_refs);
            if (is_formula_step(body->steps[k])) mem_free(&body->steps[k].extra.formula);
        }
        mem_free(&body->steps);
        mem_free(&body->counts);
        mem_free(&body->attributes);
        mem_free(&body);
    }
    mem_free(&method->signature);
    mem_free(&method);
}

void free_macro(ToolKind* macro) {
    if (!macro) return;
    if (macro->english_name != macro->name) mem_free(const_cast<char**>(&macro->english_name));
    mem_free(const_cast<char**>(&macro->name));
    mem_free(const_cast<char**>(&macro->short_name));
    if (macro->help != macro_default_help()) mem_free(const_cast<char**>(&macro->help));
    mem_free(const_cast<uint8_t**>(&macro->icon));
    for (int16_t i = 0; macro->methods && macro->methods[i]; i++) free_macro_method(macro->methods[i]);
    mem_free(&macro->methods);
    mem_free(&macro);
}

void prune_macros() {
    Menu* menu = macro_menu();
    if (!menu || !menu->item_texts || !current_figure) return;
    for (int16_t item = 1; menu->item_texts[item];) {
        ToolKind* kind = find_tool_by_name(menu->item_texts[item], 0);
        if (!is_user_macro(kind) || is_used(kind, current_figure) || is_used(kind, current_figure->undo_partner)) {
            ++item;
            continue;
        }
        if (current_kind == kind) current_kind = nullptr;
        tool_registry_remove(kind);
        remove_menu_item(menu, item);
        free_macro(kind);
    }
}

bool macros_equal(const ConstructionMethod* a, const ConstructionMethod* b) {
    if (!a || !b || !same_signature(a->signature, b->signature)) return false;
    const MacroBody* x = a->steps;
    const MacroBody* y = b->steps;
    if (!x || !y || !x->counts || !y->counts) return x == y;
    const int16_t words = signature_length(a->signature);
    for (int16_t i = 0; i < words + 2; i++)
        if (x->counts[i] != y->counts[i]) return false;
    for (int16_t k = 0; k < x->counts[0]; k++)
        if (!same_step(x->steps[k], y->steps[k])) return false;
    return true;
}

bool find_identical_macro(const ToolKind* a, const ToolKind* b) {
    if (!a || !b || method_count(a) != method_count(b)) return false;
    for (int16_t i = 0; a->methods && a->methods[i]; i++)
        if (!macros_equal(a->methods[i], b->methods[i])) return false;
    return true;
}
