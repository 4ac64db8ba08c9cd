// Menu records and the three menu lists: creation, the parallel item
// arrays, growth, insertion and removal, and the look metrics.
#include <algorithm>

#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/toolbox_internal.h"

// Keeps menu records and the tool list as null-terminated arrays, with the terminator doubling as
// the length: counts are found by walking to it, so each insertion or removal must leave it in
// place. Inside a menu the texts, data, gaps and values run in parallel and share one capacity, so
// they grow, open up and close together. Allocation comes before any entry is moved, which lets a
// failed insertion leave the items untouched. The tool list owns its menus and can be taken out
// whole, then put back or freed; whichever route is used, the current tool menu is cleared so that
// it cannot point into a list that is gone.
std::array<Menu*, 5> menu_bar_list;
Menu** tool_menu_list;
int16_t tool_menu_list_capacity;
std::array<Menu*, 9> side_bar_list;

namespace {
// The last value follows from two others: button face 22 + 2 bar margins of 3 = 28.
constexpr MenuMetrics LOOK_METRICS = {24, 3, 23, 3, 18, 22, 2, 28};
}

uint8_t menu_look_3d = 255;
MenuMetrics menu_metrics = LOOK_METRICS;

MenuState menu_state;
MenuHooks menu_hooks;

namespace {

constexpr int16_t INITIAL_CAPACITY = 2;
constexpr int16_t CAPACITY_STEP = 5;
constexpr int16_t TOOL_LIST_STEP = 5;
constexpr int16_t DEFAULT_ITEM_VALUE = 15;

// The memory comes zeroed, so a new pointer array is already terminated after whatever is put at
// its front.
template <typename T>
T* new_array(int32_t entries) {
    return static_cast<T*>(mem_alloc(entries * static_cast<int32_t>(sizeof(T))));
}

// A copy of `old` (`old_entries` entries) in a zeroed array of `entries`;
// null (and `old` kept) when memory runs out.
template <typename T>
T* regrow(T* old, int32_t old_entries, int32_t entries) {
    // The whole old capacity is copied, not just the entries up to a null, because gaps and values
    // have no terminator of their own.
    T* grown = new_array<T>(entries);
    if (grown && old) std::copy(old, old + old_entries, grown);
    return grown;
}

int16_t* new_value_array(int32_t entries) {
    int16_t* values = new_array<int16_t>(entries);
    if (values) std::fill(values, values + entries, DEFAULT_ITEM_VALUE);
    return values;
}

template <typename T>
int16_t count_entries(T* const* array) {
    int16_t n = 0;
    while (array[n]) n++;
    return n;
}

// Entries up to the terminator: of the texts, else of the data; 0 without either.
int16_t entry_count(const Menu* menu) {
    // Texts and data end at the same index, so either gives the count, title or current choice
    // included.
    if (menu->item_texts) return count_entries(menu->item_texts);
    if (const void** data = menu_data_array(menu)) return count_entries(data);
    return 0;
}

// Every present array to `capacity` entries; false (nothing changed) when
// memory runs out.
bool grow_item_arrays(Menu* menu, int16_t capacity) {
    const int16_t old = menu->capacity;
    const char** texts = nullptr;
    const void** data = nullptr;
    uint8_t* gaps = nullptr;
    int16_t* values = nullptr;
    bool ok = true;
    // After one failure the && skips the remaining allocations, and their pointers stay null.
    if (menu->item_texts) ok = ok && (texts = regrow(menu->item_texts, old, capacity));
    if (menu->item_data) ok = ok && (data = regrow(menu->item_data, old, capacity));
    if (menu->item_gaps) ok = ok && (gaps = regrow(menu->item_gaps, old, capacity));
    if (menu->item_values) {
        ok = ok && (values = regrow(menu->item_values, old, capacity));
        // The new tail is zeroed, but an unset value is 15, so it has to be filled.
        if (values) std::fill(values + old, values + capacity, DEFAULT_ITEM_VALUE);
    }
    if (!ok) {
        mem_free(&texts);
        mem_free(&data);
        mem_free(&gaps);
        mem_free(&values);
        return false;
    }
    // After the swaps the locals hold the old arrays, and the frees below release those.
    if (texts) std::swap(texts, menu->item_texts);
    if (data) std::swap(data, menu->item_data);
    if (gaps) std::swap(gaps, menu->item_gaps);
    if (values) std::swap(values, menu->item_values);
    mem_free(&texts);
    mem_free(&data);
    mem_free(&gaps);
    mem_free(&values);
    menu->capacity = capacity;
    return true;
}

// Moves entries at..last one place up (towards the end).
template <typename T>
void open_entry(T* array, int16_t at, int16_t last) {
    // The ranges overlap, so copying runs from the back. With at 2 and last 4, entries 2..4 land
    // in 3..5; index last + 1 must lie within the capacity.
    if (array) std::copy_backward(array + at, array + last + 1, array + last + 2);
}

// Moves entries at + 1..last one place down over entry at; entry last
// becomes `fill`.
template <typename T>
void close_entry(T* array, int16_t at, int16_t last, T fill) {
    if (!array) return;
    std::copy(array + at + 1, array + last + 1, array + at);
    array[last] = fill;
}

}  // namespace

// ------------------------------------------------------------------ look

void set_menu_look(uint8_t flag) {
    menu_look_3d = flag ? 255 : 0;
    // A zero flag changes the look alone; the metrics keep their values.
    if (flag) menu_metrics = LOOK_METRICS;
}

// --------------------------------------------------------------- records

const void** menu_data_array(const Menu* menu) { return menu->data_marker ? nullptr : menu->item_data; }

bool menu_has_data(const Menu* menu) { return menu->data_marker || menu->item_data; }

// The title is not an item. A menu with neither texts nor a data array counts 0 entries, and the
// clamp keeps that from becoming -1.
int16_t menu_item_count(const Menu* menu) { return std::max<int16_t>(entry_count(menu) - 1, 0); }

Menu* create_menu(int16_t id, const void* data0, const char* text0, int16_t x, int16_t y, int16_t kind) {
    auto* menu = static_cast<Menu*>(mem_alloc(sizeof(Menu)));
    if (!menu) return nullptr;
    menu->id = id;
    menu->kind = kind;
    menu->origin_x = x;
    menu->origin_y = y;
    menu->capacity = INITIAL_CAPACITY;
    menu->current = 0;
    menu->font = MENU_FONT;
    // Colour-cell menus get no arrays: data0 and text0 are ignored, and the marker stands in for
    // the data.
    if (kind == MENU_COLOUR_CELLS) {
        menu->data_marker = COLOUR_CELL_MARKER;
        // The hook is read once, at creation, so hooks must be installed before the menus that
        // need them are created.
        menu->proc = menu_hooks.colour_cell_proc ? menu_hooks.colour_cell_proc : list_menu_proc;
        return menu;
    }
    // Two entries suffice for entry 0 and its terminator.
    if (data0 && (menu->item_data = new_array<const void*>(INITIAL_CAPACITY))) menu->item_data[0] = data0;
    if (text0 && (menu->item_texts = new_array<const char*>(INITIAL_CAPACITY))) menu->item_texts[0] = text0;
    if ((data0 && !menu->item_data) || (text0 && !menu->item_texts)) {  // a menu without its entry 0 is none
        free_menu(menu, 0);
        return nullptr;
    }
    menu->proc = kind == MENU_ICON_CHOICE && menu_hooks.icon_choice_proc ? menu_hooks.icon_choice_proc : list_menu_proc;
    return menu;
}

bool insert_menu_item(Menu* menu, const void* data, const char* text, int16_t after, uint8_t gap) {
    if (!menu || (!menu->item_texts && !menu_data_array(menu))) return false;
    const int16_t entries = entry_count(menu);  // title and items
    // Room is needed for the new entry and the terminator, entries + 2 in all. A new menu with
    // only a title has 1 entry and capacity 2, so its first insertion grows it to 7; the next
    // growth comes with the sixth item.
    if (entries + 1 >= menu->capacity && !grow_item_arrays(menu, static_cast<int16_t>(menu->capacity + CAPACITY_STEP)))
        return false;
    // Gaps are allocated at the first non-zero gap, and after the growth, so that they get the new
    // capacity.
    if (gap && !menu->item_gaps && !(menu->item_gaps = new_array<uint8_t>(menu->capacity))) return false;
    const int16_t items = static_cast<int16_t>(entries - 1);
    // With 3 items (entries 4), after 1 gives index 2, after 0 the place just below the title, and
    // after 3 or -1 index 4, where the terminator stood.
    const auto at = static_cast<int16_t>(after < 0 || after >= items ? entries : after + 1);
    // The terminator at index `entries` moves up with the rest.
    open_entry(menu->item_texts, at, entries);
    open_entry(menu->item_data, at, entries);
    open_entry(menu->item_gaps, at, entries);
    open_entry(menu->item_values, at, entries);
    // Where an array exists its new entry must not be null, since a null would end the list there.
    if (menu->item_texts) menu->item_texts[at] = text;
    if (menu->item_data) menu->item_data[at] = data;
    if (menu->item_gaps) menu->item_gaps[at] = gap;
    if (menu->item_values) menu->item_values[at] = DEFAULT_ITEM_VALUE;
    return true;
}

void remove_menu_item(Menu* menu, int16_t n) {
    if (!menu) return;
    const int16_t entries = entry_count(menu);
    // Entry 0, the title or current choice, cannot be removed.
    if (n < 1 || n >= entries) return;
    // Passing `entries` as last brings the terminator down too: removing 1 of 2 items moves index
    // 2 to 1 and the null from 3 to 2. The capacity does not shrink.
    close_entry<const char*>(menu->item_texts, n, entries, nullptr);
    close_entry<const void*>(menu_data_array(menu), n, entries, nullptr);
    close_entry<uint8_t>(menu->item_gaps, n, entries, 0);
    close_entry<int16_t>(menu->item_values, n, entries, DEFAULT_ITEM_VALUE);
}

void set_menu_item_value(Menu* menu, int16_t n, int16_t value) {
    if (!menu || n < 0 || n >= menu->capacity) return;
    // The array appears with the first value set, all other entries at 15.
    if (!menu->item_values && !(menu->item_values = new_value_array(menu->capacity))) return;
    menu->item_values[n] = value;
}

// The strings behind item_texts and the item_keys are not freed here.
void free_menu(Menu* menu, uint8_t free_data) {
    if (!menu) return;
    if (const void** data = menu_data_array(menu)) {
        if (free_data)
            for (int16_t i = 0; data[i]; i++) {
                void* entry = const_cast<void*>(data[i]);
                mem_free(&entry);
            }
        mem_free(&menu->item_data);
    }
    mem_free(&menu->item_texts);
    mem_free(&menu->item_gaps);
    mem_free(&menu->item_values);
    // Keeps the state from pointing at a freed record.
    if (menu_state.current_tool_menu == menu) menu_state.current_tool_menu = nullptr;
    mem_free(&menu);
}

int16_t menu_find_item(Menu* menu) {
    const void** data = menu ? menu_data_array(menu) : nullptr;
    if (!data || menu_state.editor_mode || !data[0]) return 0;
    for (int16_t n = 1; data[n]; n++)
        if (data[n] == data[0]) return n;
    return 0;
}

// ----------------------------------------------------------------- lists

void menu_list_append(Menu* menu) {
    if (!menu) return;
    int16_t count = tool_menu_list ? count_entries(tool_menu_list) : 0;
    // Room for the new menu and the null: the first append allocates 5 entries, which hold four
    // menus, and the fifth append grows them to 10.
    if (count + 2 > tool_menu_list_capacity) {
        const auto capacity = static_cast<int16_t>(tool_menu_list_capacity + TOOL_LIST_STEP);
        Menu** grown = regrow(tool_menu_list, tool_menu_list_capacity, capacity);
        // The menu is then not in the list and still belongs to the caller.
        if (!grown) return;
        mem_free(&tool_menu_list);
        tool_menu_list = grown;
        tool_menu_list_capacity = capacity;
    }
    if (count == 0) {
        menu->origin_x = static_cast<int16_t>(menu->origin_x + menu->group_gap);
    } else {
        const Menu* previous = tool_menu_list[count - 1];
        // The menu's own x is replaced here. After a button at x 3, a gap of 2 gives 3 + 2 * 5 +
        // 24 = 37, so menus must be appended from left to right.
        menu->origin_x = static_cast<int16_t>(previous->origin_x + menu->group_gap * 5 + menu_metrics.button_pitch);
    }
    tool_menu_list[count] = menu;
    tool_menu_list[count + 1] = nullptr;
}

void free_menu_list(uint8_t free_data) {
    if (tool_menu_list)
        for (int16_t i = 0; tool_menu_list[i]; i++) free_menu(tool_menu_list[i], free_data);
    mem_free(&tool_menu_list);
    tool_menu_list_capacity = 0;
    menu_state.current_tool_menu = nullptr;
}

// Ownership passes to the returned record, which must be put back or freed exactly once.
HeldMenuList take_tool_menu_list() {
    const HeldMenuList held = {tool_menu_list, tool_menu_list_capacity};
    tool_menu_list = nullptr;
    tool_menu_list_capacity = 0;
    menu_state.current_tool_menu = nullptr;
    return held;
}

void put_back_tool_menu_list(HeldMenuList held) {
    // Frees the menus of the list built meanwhile, but not their data entries. The current tool
    // menu stays null until it is set again.
    free_menu_list(0);
    tool_menu_list = held.menus;
    tool_menu_list_capacity = held.capacity;
}

void free_held_menu_list(HeldMenuList held, const Menu* spare) {
    if (held.menus)
        for (int16_t i = 0; held.menus[i]; i++)
            if (held.menus[i] != spare) free_menu(held.menus[i], 0);
    mem_free(&held.menus);
}

// The tool groups first, then the attribute buttons.
Menu* menu_by_id(int16_t id) {
    if (tool_menu_list)
        for (int16_t i = 0; tool_menu_list[i]; i++)
            if (tool_menu_list[i]->id == id) return tool_menu_list[i];
    for (Menu* menu : side_bar_list) {
        // The side-bar list is read up to its first null, so its entries must be filled without
        // holes.
        if (!menu) break;
        if (menu->id == id) return menu;
    }
    return nullptr;
}
