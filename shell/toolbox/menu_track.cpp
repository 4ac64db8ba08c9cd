// Tracking the mouse and the keyboard over a menu list and over a pop-up,
// the current tool of the tool bar, and the screen part under a point.
//
// Menus are asked everything through their operation. The waits poll the
// pointer, the keyboard and the clock, each of which pumps the host's input,
// and give up once the host can deliver no more input.
#include <algorithm>
#include <cctype>

#include "platform/host.h"
#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/windows.h"

namespace {

constexpr int16_t UP_FROM_NOTHING = 100;  // clamped to the last item
constexpr int32_t QUICK_CLICK_TICKS = 10;
constexpr int32_t SCROLL_PAUSE_TICKS = 4;  // between rows scrolled in a row

// Alt and a letter: the BIOS scan codes of 'a'..'z'.
constexpr std::array<uint16_t, 26> alt_codes = {
    0x1E00, 0x3000, 0x2E00, 0x2000, 0x1200, 0x2100, 0x2200, 0x2300, 0x1700, 0x2400, 0x2500, 0x2600, 0x3200,
    0x3100, 0x1800, 0x1900, 0x1000, 0x1300, 0x1F00, 0x1400, 0x1600, 0x2F00, 0x1100, 0x2D00, 0x1500, 0x2C00,
};

uint16_t alt_code(uint8_t c) {
    c = static_cast<uint8_t>(std::tolower(c));
    return c >= 'a' && c <= 'z' ? alt_codes[c - 'a'] : 0;
}

int16_t call(Menu* menu, int16_t op, int16_t item = 0) {
    int16_t result = 0;
    Point point = {0, 0};
    menu->proc(menu, op, item, &result, &point);
    return result;
}

Point pointer_on_screen() {
    Point p;
    get_mouse_position(&p);
    return local_to_global(p);
}

void wait_ticks(int32_t ticks) {
    const int32_t start = get_tick_count();
    while (get_tick_count() - start < ticks && host.has_input()) wait_until_tick(start + ticks);
}

// Until the button is pressed (a button-down at the pointer) or a key comes
// (taken from the queue); false when no input can come any more. A click
// quicker than one poll is still seen through its queued button-down.
bool wait_for_press_or_key(Event* event, bool keys) {
    for (;;) {
        Event queued;
        const bool down = is_mouse_button_down();
        // A press seen held is also in the queue: taken there too, it is not
        // seen a second time.
        if (down) flush_events(BUTTON_EVENTS);
        if (down || (get_next_event(BUTTON_EVENTS, &queued) && queued.type == MOUSE_DOWN)) {
            *event = {};
            event->type = MOUSE_DOWN;
            event->where = pointer_on_screen();
            event->when = get_tick_count();
            return true;
        }
        if (keys && get_next_event(KEY_EVENTS, event)) return true;
        if (!host.has_input()) return false;
        wait_for_input();
    }
}

void hide_palette_outline() {
    if (menu_hooks.hide_palette_outline) menu_hooks.hide_palette_outline();
}

int16_t side_bar_index(const Menu* menu) {
    for (int16_t i = 0; i < static_cast<int16_t>(menu_state.shown.size()); i++)
        if (side_bar_list[i] == menu) return i;
    return -1;
}

// Highlights item n of the open pull-down; the item drawn highlighted.
// Rows scrolled one after another are paced so that they can be followed.
int16_t highlight_row(Menu* menu, int16_t n) {
    static int32_t last_scroll = -SCROLL_PAUSE_TICKS;
    const int16_t first = menu_state.first_visible;
    int16_t result = n;
    Point point = {0, 0};
    menu->proc(menu, MenuHighlight, n, &result, &point);
    if (menu_state.first_visible != first) {
        wait_ticks(SCROLL_PAUSE_TICKS - (get_tick_count() - last_scroll));
        last_scroll = get_tick_count();
    }
    return result;
}

// ------------------------------------------------------------ menu lists

struct Tracking {
    MenuList list;
    int16_t count;        // menus in the list
    bool tool_list;
    Event event;          // what the pass answers: a key, or the pointer
    int16_t open;         // index of the open menu, -1 none
    int16_t item;         // the highlighted item, -1 none
    bool pulled;          // the open menu's pull-down is on the screen
    bool stop;
    bool in_title;        // the last pass was on a title (or came from a key)
    bool choice;          // a key chose an item
};

Menu* open_menu(const Tracking& t) { return t.open >= 0 ? t.list[t.open] : nullptr; }

void pull_down(Tracking& t, Menu* menu) {
    call(menu, MenuLayout);
    save_screen_area(COORD_SCREEN, menu->rect, &menu_state.save_under);
    call(menu, MenuDraw);
    t.pulled = true;
}

void close_pull_down(Tracking& t) {
    if (t.pulled) restore_screen_area(&menu_state.save_under);
    t.pulled = false;
}

// Which menu answers a key, and with what (0 title, n > 0 item n).
void answer_key(Tracking& t, int16_t* who, int16_t* answer) {
    const auto code = static_cast<uint16_t>(t.event.message & 0xFFFF);
    const int16_t start = t.open >= 0 ? t.open : 0;
    if (t.event.modifiers & ALT_KEY)
        for (int16_t k = 0; k < t.count; k++) {
            const auto i = static_cast<int16_t>((start + k) % t.count);
            const Menu* m = t.list[i];
            if (m->item_texts && m->title_key && alt_code(m->title_key) == code) {
                *who = i;
                *answer = 0;
                return;
            }
        }
    Menu* open = open_menu(t);
    if (code == ESC_KEY_CODE || !open) return;
    const int16_t items = menu_item_count(open);
    switch (code) {
    case DOWN_KEY_CODE:
        if (items > 0) *who = t.open, *answer = t.item > 0 ? std::min<int16_t>(t.item + 1, items) : 1;
        return;
    case UP_KEY_CODE:
        if (items > 0) *who = t.open, *answer = t.item > 0 ? std::max<int16_t>(t.item - 1, 1) : UP_FROM_NOTHING;
        return;
    case RIGHT_KEY_CODE: *who = static_cast<int16_t>((t.open + 1) % t.count), *answer = 0; return;
    case LEFT_KEY_CODE: *who = static_cast<int16_t>((t.open + t.count - 1) % t.count), *answer = 0; return;
    case ENTER_KEY_CODE:
        t.choice = true;
        if (t.item > 0) *who = t.open, *answer = t.item;
        return;
    default: break;
    }
    const auto c = static_cast<char>(std::tolower(code & 0xFF));
    if (c == 0 || !open->item_keys) return;
    for (int16_t i = 0; open->item_keys[i] && i < items; i++)
        if (open->item_keys[i] == c) {
            *who = t.open;
            *answer = static_cast<int16_t>(i + 1);
            t.choice = true;
            return;
        }
}

// The menus from the open one on, wrapping, until one answers.
void answer_pointer(const Tracking& t, Point where, int16_t* who, int16_t* answer) {
    const int16_t start = t.open >= 0 ? t.open : 0;
    for (int16_t k = 0; k < t.count; k++) {
        const auto i = static_cast<int16_t>((start + k) % t.count);
        Menu* m = t.list[i];
        int16_t result = i == t.open ? 0 : -1;
        Point p = where;
        m->proc(m, MenuHit, 0, &result, &p);
        if (result != -1) {
            *who = i;
            *answer = result;
            return;
        }
    }
}

// A title answered: it becomes the open menu.
void open_title(Tracking& t, int16_t who) {
    hide_palette_outline();
    Menu* old = open_menu(t);
    Menu* menu = t.list[who];
    if (old) {
        close_pull_down(t);
        call(old, MenuTitleNormal);
    }
    call(menu, MenuTitleHighlighted);
    t.open = who;
    t.item = -1;
    if (old) {
        pull_down(t, menu);
        return;
    }
    if (t.tool_list) wait_ticks(QUICK_CLICK_TICKS);
    // A quick click on a tool button picks its current tool without the list.
    if (is_mouse_button_down() || !t.tool_list) pull_down(t, menu);
    else t.stop = true;
}

// Space and Backspace change the space above an item while the menus are edited.
void adjust_gap_in_editor(Tracking& t) {
    Menu* open = open_menu(t);
    Event key;
    if (!menu_state.editor_mode || !open || t.item == 1 || !event_available(KEY_EVENTS, &key)) return;
    const auto c = static_cast<char>(key.message & 0xFF);
    if (c != ' ' && c != '\b') return;
    get_next_event(KEY_EVENTS, &key);
    Menu* tool = menu_state.current_tool_menu;
    menu_state.current_tool_menu = nullptr;
    const uint8_t changed =
        menu_hooks.adjust_gap ? menu_hooks.adjust_gap(open, t.item > 0 ? t.item : 0, c == ' ' ? 255 : 0) : 0;
    menu_state.current_tool_menu = tool;
    if (!changed || !t.pulled) return;
    close_pull_down(t);
    call(open, MenuTitleHighlighted);
    pull_down(t, open);
    if (t.item > 0) t.item = highlight_row(open, t.item);
}

void track_pass(Tracking& t) {
    const bool key = t.event.type == KEY_DOWN;
    const Point where = key ? Point{0, 0} : pointer_on_screen();
    int16_t who = -1, answer = -1;
    if (key) answer_key(t, &who, &answer);
    else answer_pointer(t, where, &who, &answer);
    t.in_title = false;

    Menu* open = open_menu(t);
    if (t.item > 0 && !(who == t.open && answer == t.item)) {
        call(open, MenuUnhighlight, t.item);
        t.item = -1;
    }
    if (who >= 0 && answer == 0) {
        if (who != t.open) open_title(t, who);
        t.in_title = true;
    } else if (who >= 0 && who == t.open && answer > 0) {
        if (t.pulled && answer != t.item) t.item = highlight_row(open, answer);
        if (key || where.y < open->rect.top) t.in_title = true;
    }
    adjust_gap_in_editor(t);
}

int32_t finish_tracking(Tracking& t) {
    flush_events(KEY_EVENTS | BUTTON_EVENTS);
    Menu* open = open_menu(t);
    const bool outline = menu_state.outline_shown != 0;
    int32_t code = 0;
    if (open) {
        call(open, MenuTitleNormal);
        code = int32_t{open->id} << 16;
        if (!outline) code |= t.item > 0 ? t.item : menu_find_item(open);
        if (t.pulled) {
            hide_palette_outline();
            close_pull_down(t);
        }
    }
    if (t.tool_list) {
        menu_state.current_tool_menu = open;
        menu_state.current_tool_item = t.item;
    }
    if (const int16_t side = open ? side_bar_index(open) : -1; side >= 0) {
        bool marked = false;
        for (uint8_t s : menu_state.shown) marked = marked || s;
        if (outline || marked) {
            menu_state.shown[side] = 255;
            if (menu_hooks.rebuild_palette) menu_hooks.rebuild_palette(0);
        }
    }
    if (const Menu* tool = menu_state.current_tool_menu; t.tool_list && tool)
        menu_highlight_item(tool->id, menu_state.current_tool_item);
    return code;
}

}  // namespace

int32_t menu_bar_track(MenuList list, const Event& event) {
    if (!list || !list[0]) return 0;
    const uint8_t look = menu_look_3d;
    Tracking t{};
    t.list = list;
    while (list[t.count]) t.count++;
    t.tool_list = list == tool_menu_list;
    t.event = event;
    t.open = -1;
    t.item = -1;

    select_menu_font(COLOUR_BLACK);
    set_menu_look(list == menu_bar_list.data() ? 0 : 255);
    set_mouse_cursor(&arrow_cursor);
    if (t.tool_list && menu_state.current_tool_menu) call(menu_state.current_tool_menu, MenuTitleNormal);

    const Menu* remembered = nullptr;  // the open menu at the last release
    for (;;) {
        for (track_pass(t); !t.stop && is_mouse_button_down(); track_pass(t)) wait_for_input();
        if (!t.in_title || t.stop) break;
        const bool key_without_choice = t.event.type == KEY_DOWN && !t.choice;
        if (!key_without_choice && open_menu(t) == remembered) break;
        // Released on a title: the pull-down stays open until a choice, Esc
        // or a second click.
        remembered = open_menu(t);
        t.choice = false;
        if (!wait_for_press_or_key(&t.event, true)) break;
    }
    const int32_t code = finish_tracking(t);
    set_menu_look(look);
    return code;
}

int32_t popup_menu_select(Menu* menu, int16_t top, int16_t left, int16_t item, uint8_t look_3d) {
    if (!menu) return 0;
    const uint8_t look = menu_look_3d;
    set_menu_look(look_3d);
    set_mouse_cursor(&arrow_cursor);
    menu_state.popup_active = 255;
    select_font(menu->font, COLOUR_BLACK);

    const Point at = local_to_global({left, top});
    Point offset = {0, 0};
    int16_t ignored = 0;
    menu->proc(menu, MenuPopupOffset, item, &ignored, &offset);
    menu->origin_x = static_cast<int16_t>(at.x - offset.x);
    menu->origin_y = static_cast<int16_t>(at.y - offset.y);
    call(menu, MenuLayout);
    save_screen_area(COORD_SCREEN, menu->rect, &menu_state.save_under);
    call(menu, MenuDraw);

    int16_t chosen = -1;
    auto follow_pointer = [&] {
        Point p = pointer_on_screen();
        int16_t answer = 0;
        menu->proc(menu, MenuHit, 0, &answer, &p);
        if (chosen > 0 && answer != 0 && answer != chosen) {
            call(menu, MenuUnhighlight, chosen);
            chosen = -1;
        }
        if (answer > 0 && answer != chosen) chosen = highlight_row(menu, answer);
    };
    while (is_mouse_button_down()) {
        follow_pointer();
        wait_for_input();
    }
    // A click opens the pop-up; the next press chooses, however short.
    if (Event press; chosen <= 0 && wait_for_press_or_key(&press, false)) {
        for (follow_pointer(); is_mouse_button_down(); follow_pointer()) wait_for_input();
    }

    flush_events(KEY_EVENTS | BUTTON_EVENTS);
    const int32_t code = int32_t{menu->id} << 16 | (chosen > 0 ? chosen : 0);
    restore_screen_area(&menu_state.save_under);
    menu_state.popup_active = 0;
    set_menu_look(look);
    return code;
}

// ------------------------------------------------------------ tool bar

void menu_highlight_item(int16_t id, int16_t n) {
    if (menu_state.current_tool_menu) call(menu_state.current_tool_menu, MenuTitleNormal);
    Menu* menu = menu_by_id(id);
    if (!menu) {
        menu_state.current_tool_menu = nullptr;
        menu_state.current_tool_item = -1;
        return;
    }
    if (n != -1) {
        const void** data = menu_data_array(menu);
        if (const int16_t side = side_bar_index(menu); side >= 0) {
            if (menu_hooks.select_attribute_item) menu_hooks.select_attribute_item(side, n);
        }
        else if (data && n >= 0 && n <= menu_item_count(menu)) data[0] = data[n];
    }
    menu_state.current_tool_menu = menu;
    menu_state.current_tool_item = n;
    call(menu, MenuTitleHighlighted);
}

void select_tool_by_record(const char* text) {
    if (!tool_menu_list || !text) return;
    for (int16_t i = 0; tool_menu_list[i]; i++) {
        Menu* menu = tool_menu_list[i];
        const int16_t items = menu_item_count(menu);
        for (int16_t n = 1; menu->item_texts && n <= items; n++)
            if (menu->item_texts[n] == text) {
                menu_highlight_item(menu->id, n);
                return;
            }
    }
}

// --------------------------------------------------------- screen parts

int16_t window_part_at(Point point, Window** window) {
    Window* found = nullptr;
    int16_t part = find_window(point, &found);
    if (window) *window = found;
    if (found && found->role == ROLE_TOOL_BAR) return IN_TOOL_BAR;
    if (found && found->role == ROLE_SIDE_BAR) return IN_SIDE_BAR;
    return part;
}

uint8_t point_in_floating_window(Point point) {
    const Point p = local_to_global(point);
    for (const Window* w = window_list; w; w = w->next)
        if (w->floating && is_point_in_rect(p, w->frame_rect)) return 255;
    return 0;
}
