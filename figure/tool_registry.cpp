// The tool registry, start-up of the tables, the icons of the tools and the
// look-ups of kinds and attribute tools by name and file code.
#include <cstring>
#include <functional>
#include <string>

#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "figure/table_init.h"
#include "shell/toolbox/menus.h"
#include "shell/toolbox/toolbox.h"

// Holds the null-terminated registry of tool kinds and the look-ups that run over it.
// init_tool_table fills the text tables, registers rows of tool_kinds, deals out icons in registry
// order and then links construction methods to their kinds. The registry stores pointers and
// doesn't own the kinds; kinds from outside tool_kinds may be added too, and kind_row tells the
// two apart. The searches go in registry order, so the first match wins.
ToolKind* current_kind;
ToolKind** tool_registry;
int16_t tool_registry_capacity;
int32_t tool_icon_counter;
ModelHooks model_hooks{};

namespace {

constexpr int16_t REGISTRY_START = 50;
constexpr int16_t REGISTRY_STEP = 10;

bool table_ready;

// A null on either side is no match, so entries without the text being searched are passed over.
bool same_text(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

const uint8_t* tool_icon(int32_t index) { return icon_at(tool_icons, tool_icon_count, index); }

// The text of item (command & 0xFFFF) of the menu whose id is command >> 16.
const char* command_item_text(int32_t command) {
    // Command 0x00030002 asks for item 2 of menu 3. Items count from 1, and a low half above
    // 0x7FFF turns negative and is refused by the range check below.
    Menu* menu = menu_by_id(static_cast<int16_t>(command >> 16));
    int16_t item = static_cast<int16_t>(command & 0xFFFF);
    if (!menu || !menu->item_texts || item < 1 || item > menu_item_count(menu)) return nullptr;
    return menu->item_texts[item];
}

bool link_methods(int16_t row) {
    bool ok = true;
    for (int i = 0; i < METHOD_COUNT; ++i)
        if (method_kind_row(i) == row) ok = tool_add_variant(&tool_kinds[row], &construction_methods[i]) && ok;
    return ok;
}

}  // namespace

// The texts live for the run in one store; a table row whose text is
// replaced later (the axes item's name) does not own it.
const char* keep_text(const char* utf8, bool*) {
    return utf8 ? cp437_text(utf8) : nullptr;
}

// ------------------------------------------------------------- start-up

bool tool_table_ready() { return table_ready; }

// Runs its steps once; later calls return true at once. Each step stands before `&& ok`, so a
// failure is remembered but the remaining steps still run.
bool init_tool_table() {
    if (table_ready) return true;
    table_ready = true;
    bool ok = init_attribute_tool_texts();
    assign_attribute_tool_icons();
    ok = init_type_texts() && ok;
    init_method_records();
    ok = init_method_hints() && ok;
    ok = init_kind_names() && ok;
    for (int16_t row : kind_registration_order) {
        ok = init_kind_help(row) && ok;
        ok = tool_registry_add(&tool_kinds[row]) && ok;
    }
    // Icons follow registry order, so this must come after the loop above. A row first registered
    // below this point takes no icon number here.
    assign_tool_icons();
    for (int16_t row : kind_link_order) ok = link_methods(row) && ok;
    ok = tool_registry_add(&tool_kinds[KIND_PREG]) && ok;
    ok = link_methods(KIND_PREG) && ok;
    read_preferences_file();
    call_hook(model_hooks.init_default_attributes);
    return ok;
}

// ------------------------------------------------------ methods, registry

bool tool_add_variant(ToolKind* kind, ConstructionMethod* method) {
    // Unlike the registry, this list isn't checked for duplicates: a method linked twice appears
    // twice. The old list is freed only after copying, so a failed allocation leaves it intact.
    int32_t n = 0;
    while (kind->methods && kind->methods[n]) ++n;
    auto* methods = static_cast<ConstructionMethod**>(mem_alloc((n + 2) * static_cast<int32_t>(sizeof(ConstructionMethod*))));
    if (!methods) return false;
    for (int32_t i = 0; i < n; ++i) methods[i] = kind->methods[i];
    methods[n] = method;
    mem_free(&kind->methods);
    kind->methods = methods;
    return true;
}

ConstructionMethod* method_of_kind(const ToolKind* kind, int16_t method) {
    if (!kind || !kind->methods || method < 0) return nullptr;
    // Walking up to the index keeps the read inside the list: with two methods, index 2 yields the
    // terminating null and index 3 stops there.
    for (int16_t i = 0; i < method; i++)
        if (!kind->methods[i]) return nullptr;
    return kind->methods[method];
}

int16_t tool_registry_count() {
    int16_t n = 0;
    while (tool_registry && tool_registry[n]) ++n;
    return n;
}

bool tool_registry_add(ToolKind* kind) {
    int16_t n = tool_registry_count();
    for (int16_t i = 0; i < n; ++i)
        if (tool_registry[i] == kind) return true;
    // Room is needed for the new kind and the terminator. With capacity 50, the 49th kind still
    // fits; the 50th (n = 49) grows the block to 60.
    if (n + 1 >= tool_registry_capacity) {
        int16_t capacity = tool_registry ? static_cast<int16_t>(tool_registry_capacity + REGISTRY_STEP) : REGISTRY_START;
        auto* grown = static_cast<ToolKind**>(mem_alloc(capacity * static_cast<int32_t>(sizeof(ToolKind*))));
        if (!grown) return false;
        for (int16_t i = 0; i < n; ++i) grown[i] = tool_registry[i];
        mem_free(&tool_registry);
        tool_registry = grown;
        tool_registry_capacity = capacity;
    }
    tool_registry[n] = kind;
    tool_registry[n + 1] = nullptr;
    return true;
}

void tool_registry_remove(ToolKind* kind) {
    int16_t n = tool_registry_count();
    for (int16_t i = 0; i < n; ++i) {
        if (tool_registry[i] != kind) continue;
        // The last step copies the terminating null down, so the list stays closed. The capacity
        // is unchanged and the kind itself isn't freed.
        for (int16_t j = i; j < n; ++j) tool_registry[j] = tool_registry[j + 1];
        return;
    }
}

int16_t kind_row(const ToolKind* kind) {
    // std::less orders unrelated pointers reliably, which the built-in < does not promise.
    std::less<const ToolKind*> before;
    if (!kind || before(kind, &tool_kinds[0]) || !before(kind, &tool_kinds[0] + KIND_COUNT)) return -1;
    return static_cast<int16_t>(kind - &tool_kinds[0]);
}

// Macros keep the icons drawn for them.
void assign_tool_icons() {
    tool_icon_counter = ATTRIBUTE_TOOL_COUNT + 1;
    for (int16_t i = 0; i < tool_registry_count(); ++i)
        if (kind_row(tool_registry[i]) >= 0) tool_registry[i]->icon = tool_icon(tool_icon_counter++);
}

// --------------------------------------------------------------- look-ups

ToolKind* find_tool_by_name(const char* name, int32_t command) {
    // The menu item is consulted only when no name is given.
    if (!name) name = command_item_text(command);
    if (!name) return nullptr;
    for (int16_t i = 0; i < tool_registry_count(); ++i)
        if (same_text(tool_registry[i]->name, name)) return tool_registry[i];
    return nullptr;
}

ToolKind* find_tool_by_english_name(const char* name) {
    for (int16_t i = 0; name && i < tool_registry_count(); ++i)
        if (same_text(tool_registry[i]->english_name, name)) return tool_registry[i];
    return nullptr;
}

ToolKind* find_tool_by_file_code(const char* code) {
    if (!code || !*code) return nullptr;
    for (int16_t i = 0; i < tool_registry_count(); ++i)
        if (same_text(tool_registry[i]->file_code, code)) return tool_registry[i];
    return nullptr;
}

int16_t find_attribute_tool_by_name(const char* name, int32_t command) {
    if (!name) name = command_item_text(command);
    // Answers are row + 1, leaving 0 to mean not found.
    for (int16_t row = 0; name && row < ATTRIBUTE_TOOL_COUNT; ++row)
        if (same_text(attribute_tools[row].name, name)) return static_cast<int16_t>(row + 1);
    return 0;
}

int16_t find_attribute_tool_by_english_name(const char* name) {
    for (int16_t row = 0; name && row < ATTRIBUTE_TOOL_COUNT; ++row)
        if (same_text(attribute_tools[row].english_name, name)) return static_cast<int16_t>(row + 1);
    return 0;
}
