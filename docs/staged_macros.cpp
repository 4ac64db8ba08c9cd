// Staging the macros of a file: names resolved as the macros come, and the
// registry, the menus and the tool bar changed only by the commit.
#include "docs/staged_macros.h"

#include <algorithm>
#include <cstring>

#include "docs/docs.h"
#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "figure/macro_definition.h"
#include "shell/toolbox/menus.h"
#include "shell/toolbox/toolbox.h"

namespace {

constexpr int16_t MAX_RENAME_NUMBER = 999;

bool same_name(const ToolKind* kind, const char* name) { return kind && kind->name && std::strcmp(kind->name, name) == 0; }

ToolKind* staged_named(const StagedMacros* staged, const char* name) {
    for (ToolKind* m : staged->macros)
        if (same_name(m, name)) return m;
    return nullptr;
}

std::pair<ToolKind*, std::string>* rename_of(StagedMacros* staged, const ToolKind* known) {
    for (auto& r : staged->renames)
        if (r.first == known) return &r;
    return nullptr;
}

// A built-in tool's own name, which a macro may not take (its English name
// it may, as the definition dialog allows).
bool is_built_in_name(const char* name) {
    const ToolKind* kind = find_tool_by_name(name, 0);
    return (kind && kind_row(kind) >= 0) || find_attribute_tool_by_name(name, 0) > 0;
}

bool is_pending_rename(const StagedMacros* staged, const ToolKind* kind) {
    for (const auto& r : staged->renames)
        if (r.first == kind) return true;
    return false;
}

// The first "name #k" that no tool has, staged or known; empty when all
// up to 999 are taken.
std::string free_name(const StagedMacros* staged, const char* name) {
    for (int16_t k = 1; k <= MAX_RENAME_NUMBER; ++k) {
        std::string candidate = std::string(name) + " #" + std::to_string(k);
        if (!find_staged_macro(staged, candidate.c_str()) && !find_tool_by_name(candidate.c_str(), 0))
            return candidate;
    }
    return {};
}

char* heap_copy(const std::string& text) {
    auto* copy = static_cast<char*>(mem_alloc(static_cast<int32_t>(text.size() + 1)));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// A macro's one text for both its names (and its file code when it had one).
void give_name(ToolKind* macro, char* name) {
    if (macro->file_code) macro->file_code = name;
    if (macro->english_name != macro->name) mem_free(const_cast<char**>(&macro->english_name));
    mem_free(const_cast<char**>(&macro->name));
    macro->name = macro->english_name = name;
}

// The item showing `old_text`: in a tool-group menu, else in the Trash.
bool rename_item(const char* old_text, const char* new_text) {
    Menu* trash = document_hooks.trash_menu ? document_hooks.trash_menu() : nullptr;
    std::vector<Menu*> menus;
    for (int16_t i = 0; tool_menu_list && tool_menu_list[i]; ++i)
        if (tool_menu_list[i] != trash) menus.push_back(tool_menu_list[i]);
    if (trash) menus.push_back(trash);
    for (Menu* menu : menus)
        for (int16_t n = 1; menu->item_texts && n <= menu_item_count(menu); ++n)
            if (menu->item_texts[n] == old_text) {
                menu->item_texts[n] = new_text;
                return true;
            }
    return false;
}

}  // namespace

StagedMacros::~StagedMacros() { free_staged_macros(this); }

ToolKind* new_file_macro() {
    auto* macro = static_cast<ToolKind*>(mem_alloc(sizeof(ToolKind)));
    if (!macro) return nullptr;
    macro->implicit_points = 255;
    macro->type = &object_types[TYPE_POINT - 1];
    macro->count = -1;
    macro->driver = model_hooks.macro_driver;
    macro->preview = model_hooks.macro_preview;
    macro->help = macro_default_help();
    return macro;
}

ToolKind* find_staged_macro(const StagedMacros* staged, const char* name) {
    if (!name) return nullptr;
    if (ToolKind* m = staged_named(staged, name)) return m;
    for (const auto& [known, new_name] : staged->renames)
        if (new_name == name) return known;
    // A registered macro of the name before a built-in tool of that English
    // name; not one the name is leaving.
    ToolKind* tool = nullptr;
    for (int16_t i = 0; tool_registry && tool_registry[i]; ++i) {
        ToolKind* kind = tool_registry[i];
        if (!kind->english_name || std::strcmp(kind->english_name, name) != 0 || is_pending_rename(staged, kind))
            continue;
        if (kind_row(kind) < 0) return kind;
        if (!tool) tool = kind;
    }
    return tool;
}

namespace {

// The tool that holds `name` gives it up for "name #k": a staged macro at
// once, a registered one at the commit. NONE when done.
StageRefusal move_aside(StagedMacros* staged, ToolKind* holder, const char* name) {
    const std::string new_name = free_name(staged, name);
    if (new_name.empty()) return StageRefusal::NO_FREE_NAME;
    if (staged_named(staged, name) == holder) {
        char* copy = heap_copy(new_name);
        if (!copy) return StageRefusal::NO_MEMORY;
        give_name(holder, copy);
    } else if (auto* pending = rename_of(staged, holder)) {
        pending->second = new_name;
    } else {
        staged->renames.emplace_back(holder, new_name);
    }
    return StageRefusal::NONE;
}

}  // namespace

ToolKind* stage_macro(StagedMacros* staged, ToolKind* macro, StageRefusal* refusal) {
    const char* name = macro ? macro->name : nullptr;
    *refusal = !macro ? StageRefusal::NO_MEMORY : !name || is_built_in_name(name) ? StageRefusal::TOOL_NAME
                                                                                  : StageRefusal::NONE;
    // Only a macro holds a macro's name: a built-in tool of that English
    // name keeps its own.
    ToolKind* holder = *refusal == StageRefusal::NONE ? find_staged_macro(staged, name) : nullptr;
    if (kind_row(holder) >= 0) holder = nullptr;
    if (holder && find_identical_macro(macro, holder)) {
        free_macro(macro);
        return holder;
    }
    if (holder) *refusal = move_aside(staged, holder, name);
    if (*refusal != StageRefusal::NONE) {
        free_macro(macro);
        return nullptr;
    }
    staged->macros.push_back(macro);
    return macro;
}

bool commit_staged_macros(StagedMacros* staged, bool to_tool_bar) {
    std::vector<char*> names;
    for (const auto& r : staged->renames) names.push_back(heap_copy(r.second));
    const int16_t registered = tool_registry_count();
    bool ok = std::none_of(names.begin(), names.end(), [](char* n) { return n == nullptr; });
    for (ToolKind* m : staged->macros) ok = ok && tool_registry_add(m);
    if (!ok) {
        while (tool_registry_count() > registered) tool_registry_remove(tool_registry[registered]);
        for (char*& n : names) mem_free(&n);
        return false;
    }
    for (std::size_t i = 0; i < staged->renames.size(); ++i) {
        ToolKind* known = staged->renames[i].first;
        const bool in_a_menu = rename_item(known->name, names[i]);
        give_name(known, names[i]);
        if (!in_a_menu && document_hooks.add_to_trash) document_hooks.add_to_trash(known);
    }
    if (to_tool_bar && model_hooks.add_macro_to_tool_bar)
        for (ToolKind* m : staged->macros) model_hooks.add_macro_to_tool_bar(m);
    staged->macros.clear();
    staged->renames.clear();
    return true;
}

void free_staged_macros(StagedMacros* staged) {
    for (ToolKind* m : staged->macros) free_macro(m);
    staged->macros.clear();
    staged->renames.clear();
}
