// The tool-bar configuration editor: the password dialog, the configuration
// dialog and its callback, the moves of tools between lists, buttons and
// the Trash, and the spaces widened and narrowed from the keyboard.
#include "shell/menu_editor.h"

#include <algorithm>
#include <cstring>

#include "figure/figure.h"
#include "figure/macros.h"
#include "platform/host.h"
#include "shell/menu_bar.h"
#include "shell/menu_password.h"
#include "shell/menus_file.h"
#include "shell/shell_texts.h"
#include "shell/toolbox/dialogs.h"
#include "shell/toolbox/fonts.h"
#include "shell/toolbox/toolbox.h"

// Lets the user rearrange the tools of the bar while a dialog is open. After the password question
// a run goes through begin_editing, run_editor and end_editing; in between, run_dialog_step hands
// events to menuedit_event_callback, which turns presses outside the dialog into pick-ups and
// drops, and keys into password text. The tool in hand, the Trash's place and the snapshot live in
// one shared state, set up by begin_editing before anything else reads it. Cancel reads the
// snapshot back. While editing, the Trash has to be the last entry of the tool list, because
// menuedit_remove_trash looks for it only there.
MenuEditorHooks menu_editor_hooks;
// A tool is in hand exactly while carried_text is non-null; carried_icon may be null even then.
// `changed` makes Cancel read the snapshot back, and `restorable` lets the original settings be
// asked for.
MenuEditorState menu_editor_state;

namespace {

MenuEditorState& s = menu_editor_state;

// Items of the configuration dialog.
enum : int16_t { ITEM_OK = 1, ITEM_CANCEL = 2, ITEM_ORIGINAL = 3, ITEM_SAVE_FILE = 4, ITEM_PASSWORD = 5 };
constexpr int16_t PASSWORD_DIALOG_FIELD = 3;

// Shared by both kinds of gap: five steps are 15 pixels between items (3 each) and 25 between
// buttons (5 each).
constexpr uint8_t MAX_GAP_STEPS = 5;
constexpr int16_t BUTTON_GAP_STEP = 5;  // pixels a button gap step moves the buttons
// A drop that hits no menu is judged by its y: 20 to 48 makes a new button, 49 and below goes to
// the Trash, and above 20 the tool stays in hand.
constexpr int16_t TOOL_BAR_TOP = 20;
constexpr int16_t TOOL_BAR_BOTTOM = 48;
constexpr Rect OUTLINE_BOUNDS = {5, 5, 635, 475};
constexpr int16_t OUTLINE_COLOUR = 12;
// What field 5 holds while it stands for the stored password: eight
// characters that are not the password and can never be typed.
constexpr const char* PLACEHOLDERS = "\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f";

// ------------------------------------------------------------ the tool list

int16_t list_length() {
    int16_t n = 0;
    while (tool_menu_list && tool_menu_list[n]) n++;
    return n;
}

// -1 when the menu is not in the list, which also serves as the membership test after an append.
int16_t index_in_list(const Menu* menu) {
    for (int16_t i = 0; tool_menu_list && tool_menu_list[i]; i++)
        if (tool_menu_list[i] == menu) return i;
    return -1;
}

// The last button before the Trash, or null.
Menu* last_button() {
    for (int16_t i = static_cast<int16_t>(list_length() - 1); i >= 0; i--)
        if (tool_menu_list[i] != trash_menu) return tool_menu_list[i];
    return nullptr;
}

// The last button ends at least two button pitches left of the Trash.
bool room_before_trash() {
    const Menu* last = last_button();
    const int16_t pitch = menu_metrics.button_pitch;
    // Measured from the recorded trash_x, so it holds while the Trash is off the list too. With a
    // pitch of 30 and the Trash at 600, the last button may start at 510 at most.
    return !last || s.trash_x - (last->origin_x + pitch) >= 2 * pitch;
}

// The tool bar drawn again in its own port; the caller's port stays current.
void redraw_bar() {
    Port* kept;
    get_port(&kept);
    init_menu_bar_tools();
    save_restore_screen(2);
    set_port(kept);
}

// Buttons from list index `from` on, the Trash apart, move by dx.
void shift_buttons(int16_t from, int16_t dx) {
    for (int16_t i = from; tool_menu_list && tool_menu_list[i]; i++)
        if (tool_menu_list[i] != trash_menu) tool_menu_list[i]->origin_x = static_cast<int16_t>(tool_menu_list[i]->origin_x + dx);
}

// The closing null moves down with the rest, so the list stays terminated. The menu itself is not
// freed; that is left to the caller.
void drop_from_list(int16_t index) {
    for (int16_t i = index; tool_menu_list[i]; i++) tool_menu_list[i] = tool_menu_list[i + 1];
}

const void* icon_or_blank(const void* icon) { return icon ? icon : icon_at(nullptr, 0, 0); }

// -------------------------------------------------------- emptied buttons

// The button at `index` has left the list: the next one takes its place,
// inheriting its gap when it has none of its own, and those after it follow.
void close_gap(const Menu* removed, int16_t index) {
    Menu* next = tool_menu_list[index];
    if (!next || next == trash_menu) return;
    const int16_t unit = index == 0 ? 1 : BUTTON_GAP_STEP;  // the first button's gap counts pixels
    if (next->group_gap == 0) next->group_gap = removed->group_gap;
    else if (index == 0) next->group_gap = static_cast<uint8_t>(next->group_gap * BUTTON_GAP_STEP);
    // Where the removed button's gap began. Removed at x 200 with gap 2, that is 190; a next
    // button at 230 without a gap inherits 2 and moves by -30 to 200, while one with gap 1 would
    // land at 195. At index 0 a gap of 2 steps first becomes 10 pixels, as the first button's gap
    // is kept in pixels.
    const int before = removed->origin_x - removed->group_gap * unit;
    shift_buttons(index, static_cast<int16_t>(before + next->group_gap * unit - next->origin_x));
}

// The menu is freed last: close_gap still reads its place and gap, and current_tool_menu must not
// go on pointing at it.
void remove_empty_button(Menu* menu) {
    const int16_t index = index_in_list(menu);
    if (index < 0) return;
    drop_from_list(index);
    close_gap(menu, index);
    if (menu_state.current_tool_menu == menu) menu_state.current_tool_menu = nullptr;
    free_menu(menu, 0);
    redraw_bar();
}

// ------------------------------------------------------------ the outline

void hide_outline() {
    // The saved area is put back once per drawing; a second restore would paint old pixels over
    // whatever has been drawn since.
    if (!s.outline_shown) return;
    restore_screen_area(&s.outline_save);
    s.outline_shown = 0;
}

Point pointer_on_screen() {
    Point p;
    get_mouse_position(&p);
    return local_to_global(p);
}

void follow_pointer() {
    if (!s.carried_text) return;
    const Point p = pointer_on_screen();
    if (s.outline_shown && p.x == s.outline_at.x && p.y == s.outline_at.y) return;
    // The old outline goes before the new one is drawn, since drawing saves the screen beneath it
    // and would otherwise save the outline itself.
    hide_outline();
    menuedit_draw_carried_item(p, s.carried_text);
}

// ------------------------------------------------------------ the password

DialogItem* dialog_item(Window* dialog, int16_t n) {
    int16_t kind = 0;
    DialogItem* item = nullptr;
    Rect rect{};
    get_dialog_item(dialog, n, &kind, &item, &rect);
    return item;
}

void wipe_field(DialogItem* field) {
    const char* text = edit_field_text(field);
    wipe_secret(const_cast<char*>(text), std::strlen(text));
}

// The answer of the password dialog: OK with the right word (true), or
// Cancel, Esc or the end of input (false).
bool password_accepted() {
    Window* dialog = create_dialog(dialog_template(TEMPLATE_MENU_PASSWORD));
    if (!dialog) return false;
    DialogItem* field = dialog_item(dialog, PASSWORD_DIALOG_FIELD);
    if (!set_edit_field_masked(field)) {
        destroy_dialog(dialog);
        return false;
    }
    for (;;) {
        draw_dialog(dialog);
        int16_t result = -1;
        while (result != ITEM_OK && result != ITEM_CANCEL && host.has_input() && current_dialog == dialog)
            run_dialog_step(nullptr, &result);
        const bool right = result == ITEM_OK && check_menu_password(edit_field_text(field));
        // Wiped before it is emptied: wipe_field measures the text with strlen and would find
        // nothing to overwrite in an empty field.
        wipe_field(field);
        set_edit_field_text(field, "");
        // Cancel and the end of input both leave here with `right` false; a wrong word shows the
        // message and goes round again with an empty field.
        if (result != ITEM_OK || right) {
            destroy_dialog(dialog);
            return right;
        }
        show_message_box(shell_texts[ShellText::WRONG_PASSWORD]);
    }
}

// A key for field 5: the placeholders go at the first key that edits; a
// text of more than eight characters or with a leading blank is refused.
void type_password_key(Window* dialog, int32_t key) {
    DialogItem* field = dialog_item(dialog, ITEM_PASSWORD);
    TextBox* box = dialog_item_textbox(field);
    if (!box) return;
    const auto c = static_cast<uint8_t>(key & 0xFF);
    const bool edits = c >= ' ' || c == '\b' || key == DELETE_KEY_CODE;
    if (s.placeholders_shown && edits) {
        set_edit_field_text(field, "");
        s.placeholders_shown = 0;
        // Backspace has done its work by clearing the placeholders, so no key is left to type; a
        // printable character goes on into the emptied field.
        if (c < ' ') key = 0;
    }
    if (edits) s.password_typed = 255;
    char kept[PASSWORD_MAX_TYPED + 1] = {};
    std::strncpy(kept, edit_field_text(field), PASSWORD_MAX_TYPED);
    const int16_t start = box->sel_start, end = box->sel_end;
    // The key is typed first and judged by its result: a ninth character or a leading blank brings
    // back the kept text together with the selection as it was.
    if (key) type_into_edit_field(field, key);
    const char* now = edit_field_text(field);
    if (std::strlen(now) > PASSWORD_MAX_TYPED || now[0] == ' ') {
        set_edit_field_text(field, kept);
        box->sel_start = start;
        box->sel_end = end;
    }
    wipe_secret(kept, sizeof kept);
    draw_dialog_item(field);
}

// ------------------------------------------------------------ the events

uint8_t handle_press(Window* dialog, const Event& event) {
    // While a tool is carried, presses inside the dialog are kept from it, so its buttons do not
    // work until the tool is put down.
    if (is_point_in_rect(event.where, dialog->frame_rect)) return s.carried_text ? 255 : 0;
    hide_outline();
    const int32_t code = menu_bar_track(tool_menu_list, event);
    // The code is menu id << 16 | item: 8388610 is item 2 of menu 128. Code 0 means that no menu
    // was hit, and a drop then goes by the pointer's place.
    Menu* menu = code ? menu_by_id(static_cast<int16_t>(code >> 16)) : nullptr;
    const auto item = static_cast<int16_t>(code & 0xFFFF);
    if (code) s.changed = s.restorable = 255;
    if (s.carried_text) {
        if (menuedit_drop(menu, item, pointer_on_screen())) s.changed = s.restorable = 255;
    } else if (menu && item > 0) {
        menuedit_pick_up(menu, item);
        draw_dialog_item(dialog_item(dialog, ITEM_PASSWORD));
    }
    return 255;
}

uint8_t handle_key(Window* dialog, const Event& event) {
    const int32_t key = event.message & 0xFFFF;
    // Keys are swallowed while a tool is carried, Esc included.
    if (s.carried_text) return 255;
    if (key == ESC_KEY_CODE) return 0;
    // Control keys (the clipboard's among them) never reach the password.
    if (!(event.modifiers & CTRL_KEY)) type_password_key(dialog, key);
    return 255;
}

// ------------------------------------------------------------ the run

void begin_editing(Window* dialog, DialogItem* field) {
    s.carried_text = nullptr;
    s.carried_icon = nullptr;
    s.changed = s.restorable = 255;
    // Must precede menuedit_append_trash, which writes this value back as the Trash's origin.
    s.trash_x = trash_menu->origin_x;
    s.placeholders_shown = s.password_typed = 0;
    if (menu_password_set()) {
        set_edit_field_text(field, PLACEHOLDERS);
        s.placeholders_shown = 255;
    }
    draw_dialog(dialog);
    menu_state.editor_mode = 255;
    show_trash_icon(trash_menu);
    menuedit_append_trash();
    redraw_bar();
    s.snapshot = save_menus_file(0);
}

// The dialog's answer: ITEM_OK or ITEM_CANCEL.
int16_t run_editor(Window* dialog) {
    while (host.has_input() && current_dialog == dialog) {
        int16_t result = -1;
        run_dialog_step(menuedit_event_callback, &result);
        // OK is ignored while a tool is in hand, which would otherwise be in neither a button nor
        // the Trash. Cancel needs no such test, as the snapshot brings the old arrangement back.
        if (result == ITEM_OK && !s.carried_text) return ITEM_OK;
        if (result == ITEM_CANCEL) break;
        if (result == ITEM_ORIGINAL) menuedit_original_settings();
    }
    hide_outline();
    if (s.changed) menuedit_read_snapshot();
    s.changed = 0;
    s.restorable = 255;
    return ITEM_CANCEL;
}

void apply_password(DialogItem* field) {
    // An untouched field may still hold the placeholders, so its text counts only after an editing
    // key. A field the user has emptied is passed on as an empty text.
    if (s.password_typed) set_menu_password(edit_field_text(field));
}

// The password and the save box are read before the field is wiped and the dialog destroyed. The
// save command comes last, when the Trash has left the list and the macros have been pruned.
void end_editing(Window* dialog, DialogItem* field, bool ok, Port* kept) {
    hide_outline();
    s.snapshot.clear();
    s.carried_text = nullptr;
    if (ok) apply_password(field);
    const bool save = ok && get_dialog_item_value(dialog, ITEM_SAVE_FILE);
    wipe_field(field);
    destroy_dialog(dialog);
    set_port(kept);
    save_restore_screen(2);
    menuedit_remove_trash();
    menu_state.current_tool_menu = nullptr;
    redraw_bar();
    menu_state.editor_mode = 0;
    if (ok) prune_macros();
    if (save && menu_editor_hooks.save_menus_command) menu_editor_hooks.save_menus_command();
}

}  // namespace

// ---------------------------------------------------------------- entries

void menu_editor() {
    if (!trash_menu || !tool_menu_list) return;
    if (menu_password_set() && !password_accepted()) return;
    // Taken before the dialog exists, so that end_editing can return to the caller's port.
    Port* kept;
    get_port(&kept);
    Window* dialog = create_dialog(dialog_template(TEMPLATE_TOOL_BAR_CONFIGURATION));
    if (!dialog) return;
    DialogItem* field = dialog_item(dialog, ITEM_PASSWORD);
    if (!set_edit_field_masked(field)) {
        destroy_dialog(dialog);
        return;
    }
    begin_editing(dialog, field);
    const bool ok = run_editor(dialog) == ITEM_OK;
    end_editing(dialog, field, ok, kept);
}

// A null event is the idle call, used to move the outline after the pointer. Events other than
// presses and keys are held back from the dialog while a tool is carried.
uint8_t menuedit_event_callback(Window* dialog, const Event* event, int16_t*) {
    if (!event) {
        follow_pointer();
        return 0;
    }
    if (event->type == MOUSE_DOWN) return handle_press(dialog, *event);
    if (event->type == KEY_DOWN) return handle_key(dialog, *event);
    return s.carried_text ? 255 : 0;
}

// Finds the tool by its text pointer, not by comparing characters. 255 means that the button lost
// its last tool and has been freed, so the caller must not touch `menu` again; the bar is then
// already redrawn.
uint8_t menuedit_take_item(Menu* menu, const char* text) {
    if (!menu || !menu->item_texts) return 0;
    const int16_t items = menu_item_count(menu);
    int16_t n = 1;
    while (n <= items && menu->item_texts[n] != text) n++;
    if (n > items) return 0;
    remove_menu_item(menu, n);
    s.carried_width = static_cast<int16_t>(menu->rect.right - menu->rect.left);
    if (menu == trash_menu) {
        show_trash_icon(menu);
        return 0;
    }
    if (menu_item_count(menu) > 0) {
        if (const void** data = menu_data_array(menu)) data[0] = data[1];
        // Entry 0 is the button's face and follows the first item: taking A from A, B, C leaves B
        // as both item 1 and the face.
        menu->item_texts[0] = menu->item_texts[1];
        return 0;
    }
    remove_empty_button(menu);
    return 255;
}

// Returns 255 when a gap changed, 0 at either limit. An item gap lies inside the pull-down, so the
// bar is redrawn only for a button gap, which also moves the buttons after it by 5 pixels.
uint8_t menuedit_adjust_gap(Menu* menu, int16_t item, uint8_t widen) {
    if (!menu || menu == trash_menu) return 0;
    if (item > 0) {
        if (item > menu_item_count(menu)) return 0;
        if (!menu->item_gaps && !(menu->item_gaps = static_cast<uint8_t*>(mem_alloc(menu->capacity)))) return 0;
        uint8_t& gap = menu->item_gaps[item];
        const uint8_t now = widen ? std::min<uint8_t>(gap + 1, MAX_GAP_STEPS) : gap > 0 ? gap - 1 : 0;
        if (now == gap) return 0;
        gap = now;
        return 255;
    }
    const int16_t index = index_in_list(menu);
    if (index < 0) return 0;
    const uint8_t unit = index == 0 ? BUTTON_GAP_STEP : 1;  // the first button's gap counts pixels
    // A first button with a gap of 10 pixels has 2 steps, just as a later one whose gap is 2.
    // Narrowing stops at 0 steps, which keeps the unsigned gap from wrapping.
    const int steps = menu->group_gap / unit;
    if (widen ? steps >= MAX_GAP_STEPS || !room_before_trash() : steps == 0) return 0;
    menu->group_gap = static_cast<uint8_t>(menu->group_gap + (widen ? unit : -unit));
    shift_buttons(index, widen ? BUTTON_GAP_STEP : -BUTTON_GAP_STEP);
    redraw_bar();
    return 255;
}

void menuedit_draw_carried_item(Point point, const char* text) {
    const FontMetrics& f = font_metrics;
    const int16_t width = std::max<int16_t>(s.carried_width, 1);
    // Centred on the pointer but kept within the bounds: at width 100, x 20 gives 5 rather than
    // -30, and x 630 gives 535 rather than 580.
    const auto left = static_cast<int16_t>(std::clamp<int32_t>(point.x - width / 2, OUTLINE_BOUNDS.left,
                                                               OUTLINE_BOUNDS.right - width));
    const auto top = static_cast<int16_t>(std::clamp<int32_t>(point.y - f.ascent, OUTLINE_BOUNDS.top,
                                                              OUTLINE_BOUNDS.bottom - f.ascent - f.descent));
    const Rect r = {left, top, static_cast<int16_t>(left + width), static_cast<int16_t>(top + f.ascent + f.descent)};
    save_screen_area(COORD_SCREEN, r, &s.outline_save);
    s.outline_shown = 255;
    // The pointer's own place, not the clamped one, because follow_pointer compares it with the
    // next pointer position.
    s.outline_at = point;
    raster.target = 1;
    raster.temporary = 0;
    draw_raster_rect(RECT_FILL, COORD_SCREEN, r.left, r.top, r.right, r.bottom, OUTLINE_COLOUR);
    select_menu_font(COLOUR_BLACK);
    if (text) draw_text(COORD_SCREEN, r.left + f.max_width + 1, r.top + f.ascent, text);
}

void menuedit_update_trash_icon() {
    if (show_trash_icon(trash_menu)) redraw_bar();
}

void menuedit_pick_up(Menu* menu, int16_t item) {
    if (!menu || !menu->item_texts || item < 1 || item > menu_item_count(menu)) return;
    const void** data = menu_data_array(menu);
    // Text and icon are noted first, as taking the item removes its entry and may free the whole
    // menu.
    s.carried_text = menu->item_texts[item];
    s.carried_icon = data ? data[item] : nullptr;
    const bool redrawn = menuedit_take_item(menu, s.carried_text);
    if (!show_trash_icon(trash_menu) && redrawn) return;
    redraw_bar();  // a new face, or the Trash's icon
}

bool menuedit_drop(Menu* menu, int16_t item, Point where) {
    if (!s.carried_text) return false;
    const void* icon = icon_or_blank(s.carried_icon);
    if (menu || where.y > TOOL_BAR_BOTTOM) {
        Menu* into = menu ? menu : trash_menu;
        // On failure carried_text stays set, so the tool remains in hand and can be dropped again.
        if (!insert_menu_item(into, icon, s.carried_text, menu ? item : 0, 0)) return false;
        s.carried_text = nullptr;
        menuedit_update_trash_icon();
        return true;
    }
    if (where.y < TOOL_BAR_TOP || !room_before_trash()) return false;
    const Menu* last = last_button();
    // The Trash is skipped by last_button, so its id 999 never serves as the base for a new one;
    // an empty bar starts again at 128.
    const auto id = static_cast<int16_t>(last ? last->id + 1 : 128);
    const MenuMetrics& m = menu_metrics;
    Menu* button = create_menu(id, icon, s.carried_text, m.bar_margin, m.tool_row_top, MENU_LIST);
    // The tool goes in twice, as the face (entry 0) and as item 1, the form menuedit_take_item
    // relies on.
    if (!button || !insert_menu_item(button, icon, s.carried_text, -1, 0)) {
        free_menu(button, 0);
        return false;
    }
    // The Trash steps aside so that the new button lands before it, and comes back whether or not
    // the append worked.
    menuedit_remove_trash();
    menu_list_append(button);
    const bool appended = index_in_list(button) >= 0;
    if (!appended) free_menu(button, 0);
    menuedit_append_trash();
    if (!appended) return false;
    s.carried_text = nullptr;
    redraw_bar();
    return true;
}

void menuedit_append_trash() {
    if (!trash_menu || index_in_list(trash_menu) >= 0) return;
    menu_list_append(trash_menu);
    // Set after the append, so the Trash keeps its place however many buttons stand before it.
    trash_menu->origin_x = s.trash_x;
}

void menuedit_remove_trash() {
    const int16_t n = list_length();
    // Only unlinks the Trash; the menu and the tools in it are kept.
    if (n > 0 && tool_menu_list[n - 1] == trash_menu) tool_menu_list[n - 1] = nullptr;
}

void menuedit_read_snapshot() {
    if (s.snapshot.empty()) return;
    read_menus_text(s.snapshot);
    // Reading rebuilds the tool list, so the Trash has to be linked again; nothing happens if it
    // is already there.
    menuedit_append_trash();
    show_trash_icon(trash_menu);
    redraw_bar();
}

void menuedit_original_settings() {
    if (!s.restorable) return;
    s.carried_text = nullptr;
    hide_outline();
    menuedit_remove_trash();
    build_tool_bar();
    // The old Trash is freed only once the new one exists; when memory runs out it stays in use.
    if (Menu* fresh = create_trash_menu()) {
        free_menu(trash_menu, 0);
        trash_menu = fresh;
    }
    // The rebuilt bar holds just the start-up tools, so the user's named macros go into the Trash,
    // from where they can be put back.
    for (int16_t i = 0; tool_registry && tool_registry[i]; i++)
        if (ToolKind* kind = tool_registry[i]; is_user_macro(kind) && kind->name)
            insert_menu_item(trash_menu, icon_or_blank(kind->icon), kind->name, 0, 0);
    menuedit_append_trash();
    show_trash_icon(trash_menu);
    s.changed = 255;
    // Asking again does nothing until a further change sets it.
    s.restorable = 0;
    redraw_bar();
}
