// Dialog records: built from a template, drawn, their values and focus read
// and written, and freed with their window.
//
// Ownership: the dialog record, its item array, the text copies of radio
// buttons, check boxes and push buttons, the text boxes and the pop-up menus
// belong to the dialog. The menus point at the template's texts, and a list
// box at its caller's strings: both must outlive the dialog.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/toolbox_internal.h"

// The dialog that run_dialog_step serves. draw_dialog sets it and destroy_dialog clears it, so a
// dialog that was created but not yet drawn gets no events.
Window* current_dialog;
int16_t last_popup_choice;

namespace {

constexpr int16_t SCREEN_WIDTH = 640;
constexpr int16_t SCREEN_HEIGHT = 480;
constexpr int16_t DIALOG_MARGIN = 10;  // beyond the largest item right and bottom
constexpr int16_t POPUP_MENU_ID = 10;
constexpr uint8_t SEPARATOR_GAP = 3;
// Screen memory is addressed in cells of 8 pixels side by side; this is the distance from a cell
// to the one just below it.
constexpr int32_t CELLS_PER_ROW = SCREEN_CELLS / SCREEN_HEIGHT;
constexpr char MASK_CHAR = '*';

// A masked edit field shows one MASK_CHAR per byte; the typed text lives in a
// box of its own that is never drawn. Both take every key, so they always
// hold the same length and selection.
struct MaskedField {
    // The item's address is the key. It stays valid because the item array is allocated once, in
    // create_dialog, and is not moved until the dialog is freed.
    const DialogItem* item;
    TextBox* hidden;
};
// One table serves all dialogs, so at most eight fields can be masked at the same time. A slot
// whose item is null is free.
std::array<MaskedField, 8> masked_fields;

TextBox* hidden_box_of(const DialogItem* item) {
    // The test for a null m.item keeps a null argument from matching a free slot.
    for (const MaskedField& m : masked_fields)
        if (m.item && m.item == item) return m.hidden;
    return nullptr;
}

// Finds the dialog's fields by address range, so it must run while the item array still exists.
// Clearing the slot frees it for reuse and keeps a later item at the same address from passing for
// a masked one.
void forget_masked_fields(const Dialog& d) {
    for (MaskedField& m : masked_fields)
        if (m.item >= d.items && m.item < d.items + d.item_count) {
            free_textbox(m.hidden);
            m = {};
        }
}

// A null text becomes an empty string, so a null result means that memory ran out.
char* copy_text(const char* text) {
    if (!text) text = "";
    const size_t n = std::strlen(text);
    auto* copy = static_cast<char*>(mem_alloc(static_cast<int32_t>(n + 1)));
    if (copy) std::memcpy(copy, text, n + 1);
    return copy;
}

// The box of an edit field (inset 2) or a static text (inset 0).
TextBox* make_item_textbox(const DialogTemplateItem& t, int16_t inset) {
    TextBox* box = create_textbox(static_cast<int16_t>(t.left + inset), static_cast<int16_t>(t.top + inset),
                                  static_cast<int16_t>(t.right - t.left - 2 * inset),
                                  static_cast<int16_t>(t.bottom - t.top - 2 * inset), 5);
    if (!box) return nullptr;
    box->flags |= TEXTBOX_IN_DIALOG;
    if (t.text && t.text[0]) insert_into_textbox(t.text, static_cast<int32_t>(std::strlen(t.text)), box);
    set_textbox_style(box, 1, 2);
    set_textbox_style(box, 3, 15);
    layout_textbox(box, 255);
    return box;
}

// The list of a pop-up: the label as title, then the entries.
Menu* make_popup_menu(const char* text) {
    // The label is passed over before the entries are looked at, so a label "-" is a title and not
    // a separator. A text with a label alone gives a menu without entries, which its owner can
    // fill.
    Menu* menu = create_menu(POPUP_MENU_ID, nullptr, text, 1, 0, MENU_LIST);
    if (!menu) return nullptr;
    uint8_t gap = 0;
    for (const char* entry = text + std::strlen(text) + 1; *entry; entry += std::strlen(entry) + 1) {
        // An entry "-" adds no menu item; it puts a gap above the next entry instead. Two in a row
        // give a single gap, and one at the end has no effect.
        if (std::strcmp(entry, "-") == 0) {
            gap = SEPARATOR_GAP;
            continue;
        }
        insert_menu_item(menu, nullptr, entry, -1, gap);
        gap = 0;
    }
    return menu;
}

// What content points at depends on the kind, so each kind needs its own way of freeing it. A new
// kind that owns memory needs a case here as well as in create_dialog.
void free_item_content(DialogItem& item) {
    switch (item.kind) {
        case ITEM_RADIO:
        case ITEM_CHECK_BOX:
        case ITEM_BUTTON: mem_free(&item.content); break;
        case ITEM_EDIT:
        case ITEM_STATIC: free_textbox(static_cast<TextBox*>(item.content)); break;
        case ITEM_POPUP_BUTTON:
        case ITEM_POPUP_LIST: free_menu(static_cast<Menu*>(item.content), 0); break;
        default: break;  // list-box strings are the caller's
    }
    item.content = nullptr;
}

void free_dialog_record(Dialog* d) {
    if (!d) return;
    // The masked fields and the tracking refer to items by address, so both are ended before the
    // contents and the array go.
    forget_masked_fields(*d);
    for (int16_t i = 0; i < d->item_count && d->items; i++) {
        end_item_tracking(&d->items[i]);
        free_item_content(d->items[i]);
    }
    mem_free(&d->items);
    mem_free(&d);
}

// Tests by address, so a copy of an item, such as the probe in move_list_selection, belongs to no
// window.
bool holds(const Window* w, const DialogItem* item) {
    return w && w->dialog && w->dialog->items && item >= w->dialog->items &&
           item < w->dialog->items + w->dialog->item_count;
}

Window* window_holding(const DialogItem* item) {
    if (holds(current_dialog, item)) return current_dialog;
    for (Window* w = window_list; w; w = w->next)
        if (holds(w, item)) return w;
    return nullptr;
}

// Item numbers start at 1: number 1 is items[0]. Anything outside 1 to item_count gives null,
// which the callers take as "no such item".
DialogItem* item_number(Window* w, int16_t n) {
    if (!w || !w->dialog || !w->dialog->items || n < 1 || n > w->dialog->item_count) return nullptr;
    return &w->dialog->items[n - 1];
}

// The default button shows its frame unless another push button has the focus.
bool default_frame_shown(const Dialog& d) {
    return !(d.focus && d.focus->kind == ITEM_BUTTON && d.focus != d.default_button);
}

// The first enabled edit field wins, then the first enabled item that is neither a push button nor
// a static text, then the default button. The result is null if the dialog has none of these.
DialogItem* initial_focus(Dialog& d) {
    for (int16_t i = 0; i < d.item_count; i++)
        if (d.items[i].enabled && d.items[i].kind == ITEM_EDIT) return &d.items[i];
    for (int16_t i = 0; i < d.item_count; i++)
        if (d.items[i].enabled && d.items[i].kind != ITEM_BUTTON && d.items[i].kind != ITEM_STATIC) return &d.items[i];
    return d.default_button;
}

void select_whole_text(TextBox* box) {
    if (!box) return;
    box->sel_start = 0;
    box->sel_end = box->length;
    layout_textbox(box, 255);
}

// Runs `draw` with the item's window as the current port.
template <typename Draw>
void in_port_of(const DialogItem* item, Draw draw) {
    Window* w = window_holding(item);
    if (!w) return;
    Port* saved;
    get_port(&saved);
    set_port(&w->port);
    draw(*w);
    set_port(saved);
}

}  // namespace

// ------------------------------------------------------------------ records

Window* create_dialog(const DialogTemplateItem* t, int16_t count) {
    // A template that could not be converted arrives as null with count 0. It yields an empty
    // dialog rather than a failure, so a window alone does not prove that the items are there.
    if (!t || count < 0) count = 0;
    // default_button, focus and the item values are read without being set first, so this relies
    // on mem_alloc returning zeroed memory.
    auto* d = static_cast<Dialog*>(mem_alloc(sizeof(Dialog)));
    if (!d) return nullptr;
    if (count > 0) {
        d->items = static_cast<DialogItem*>(mem_alloc(count * static_cast<int32_t>(sizeof(DialogItem))));
        if (!d->items) {
            mem_free(&d);
            return nullptr;
        }
    }
    d->item_count = count;

    int16_t right = 0, bottom = 0, edit_fields = 0;
    bool after_radio = false;
    int16_t radio_group = 0;
    for (int16_t i = 0; i < count; i++) {
        const DialogTemplateItem& s = t[i];
        DialogItem& item = d->items[i];
        item.number = static_cast<int16_t>(i + 1);
        item.kind = s.kind;
        item.rect = {s.left, s.top, s.right, s.bottom};
        item.group = s.group;
        item.order = s.order;
        item.enabled = 255;
        switch (s.kind) {
            case ITEM_RADIO:
                // The first radio button of a run with the same group starts switched on: groups
                // 1, 1, 2, 2 give values 1, 0, 1, 0. The comparison is with the previous radio
                // button, so the buttons of a group must follow one another in the template,
                // though other kinds may stand between them.
                item.value = !after_radio || s.group != radio_group ? 1 : 0;
                after_radio = true;
                radio_group = s.group;
                item.content = copy_text(s.text);
                break;
            case ITEM_CHECK_BOX: item.content = copy_text(s.text); break;
            case ITEM_BUTTON:
                item.content = copy_text(s.text);
                // The first push button of the template becomes the default, the one Enter answers
                // when no push button has the focus.
                if (!d->default_button) d->default_button = &item;
                break;
            case ITEM_EDIT:
                // edit_field is set if the dialog has exactly one edit field: the first sets it,
                // the second and later ones clear it. key_target then sends typed keys there even
                // when the focus is elsewhere.
                d->edit_field = ++edit_fields == 1 ? &item : nullptr;
                // A box, text copy or menu that memory was short for leaves content null, and the
                // dialog is still created.
                item.content = make_item_textbox(s, 2);
                break;
            case ITEM_STATIC: item.content = make_item_textbox(s, 0); break;
            case ITEM_POPUP_BUTTON:
            case ITEM_POPUP_LIST:
                if (s.text) item.content = make_popup_menu(s.text);
                // Entries count from 1, so a list starts on its first entry.
                if (s.kind == ITEM_POPUP_LIST) item.value = 1;
                break;
            default: break;
        }
        right = std::max(right, s.right);
        bottom = std::max(bottom, s.bottom);
    }

    // For alert_save the largest right and bottom are 364 and 96, so the window is 374 by 106 and
    // its corner lies at 133, 187.
    const auto width = static_cast<int16_t>(right + DIALOG_MARGIN), height = static_cast<int16_t>(bottom + DIALOG_MARGIN);
    const auto left = static_cast<int16_t>((SCREEN_WIDTH - width) / 2), top = static_cast<int16_t>((SCREEN_HEIGHT - height) / 2);
    Window* w = new_window({left, top, static_cast<int16_t>(left + width), static_cast<int16_t>(top + height)}, 4);
    if (!w) {
        // The record is not yet tied to a window, so it has to be freed here with everything the
        // loop built.
        free_dialog_record(d);
        return nullptr;
    }
    w->dialog = d;
    return w;
}

Window* create_dialog(const DialogTemplate& t) { return create_dialog(t.items, t.count); }

void draw_dialog(Window* w) {
    if (!w || !w->dialog) return;
    Dialog& d = *w->dialog;
    current_dialog = w;
    // The port stays on this window after the call; it is not put back as in set_focus.
    set_port(&w->port);
    show_window(w);
    select_font(2, COLOUR_BLACK);
    // The starting focus is chosen at the first drawing, so a later redraw keeps the user's focus
    // and selection.
    if (!d.focus) {
        d.focus = initial_focus(d);
        if (d.focus && d.focus->kind == ITEM_EDIT) select_whole_text(dialog_item_textbox(d.focus));
    }
    for (int16_t i = 0; i < d.item_count; i++) paint_dialog_item(&d.items[i]);
    if (d.default_button) draw_focus_frame(d.default_button, default_frame_shown(d));
    draw_focus_frame(d.focus, true);
    reset_temporary_drawing();
    save_restore_screen(2);
    set_mouse_cursor(&arrow_cursor);
}

// The order matters: the caret is hidden while its text box and port still exist, the dialog is
// unlinked so that nothing finds its items during dispose_window, and the record is freed last. No
// earlier dialog becomes current again until draw_dialog is called for it.
void destroy_dialog(Window* w) {
    if (!w) return;
    Dialog* d = w->dialog;
    if (d && d->focus && d->focus->kind == ITEM_EDIT) {
        Port* saved;
        get_port(&saved);
        set_port(&w->port);
        caret_hide(dialog_item_textbox(d->focus));
        set_port(saved);
    }
    w->dialog = nullptr;
    if (current_dialog == w) current_dialog = nullptr;
    dispose_window(w);
    free_dialog_record(d);
}

// ----------------------------------------------------------------- drawing

void draw_dialog_item(DialogItem* item) {
    if (!item || !item->enabled) return;
    in_port_of(item, [&](Window& w) {
        paint_dialog_item(item);
        const Dialog& d = *w.dialog;
        // The frame is drawn again after the item is painted, for the focus and for a default
        // button that shows its frame.
        if (item == d.focus || (item == d.default_button && default_frame_shown(d))) draw_focus_frame(item, true);
        refresh_port_screen_copy();
    });
}

void refresh_port_screen_copy() {
    const Rect r = clip_rect_screen();
    const int32_t left = std::clamp<int32_t>(r.left - 5, 0, SCREEN_WIDTH), right = std::clamp<int32_t>(r.right + 5, 0, SCREEN_WIDTH);
    const int32_t top = std::clamp<int32_t>(r.top - 5, 0, SCREEN_HEIGHT), bottom = std::clamp<int32_t>(r.bottom + 5, 0, SCREEN_HEIGHT);
    // A clip rectangle wholly off the screen is clamped to an empty one and ends here.
    if (left >= right || top >= bottom || !raster_buffers.screen_copy || !raster_buffers.owner) return;
    // The cursor is hidden first so that its image is not read back into the copy.
    hide_mouse_cursor();
    set_vga_colour(0);
    // The range is widened to whole cells: columns 128 to 147 take cells 16 to 18 of each row.
    // Cells with a nonzero owner entry keep their old copy.
    for (int32_t y = top; y < bottom; y++)
        for (int32_t cell = y * CELLS_PER_ROW + left / 8; cell <= y * CELLS_PER_ROW + (right - 1) / 8; cell++)
            if (raster_buffers.owner[cell] == 0) raster_buffers.screen_copy[cell] = read_vga_cell(cell);
    vga_reset_registers();
    show_mouse_cursor();
}

// ------------------------------------------------------------------- focus

void set_focus(Window* w, DialogItem* item) {
    if (!w || !w->dialog) return;
    Dialog& d = *w->dialog;
    // Setting the focus to the item that has it changes nothing, so the selection in an edit field
    // survives a click on it.
    if (item == d.focus) return;
    Port* saved;
    get_port(&saved);
    set_port(&w->port);
    if (DialogItem* old = d.focus) {
        if (TextBox* box = old->kind == ITEM_EDIT ? dialog_item_textbox(old) : nullptr) {
            caret_hide(box);
            // The field losing the focus drops its selection, leaving the insertion point at the
            // selection's end.
            box->sel_start = box->sel_end;
            layout_textbox(box, 255);
            redraw_textbox(box);
        }
        // The default button is left out because its frame depends on the new focus, which is not
        // set yet. It is handled below: moving from an edit field to another push button takes its
        // frame away, and moving back restores it.
        if (old != d.default_button) draw_focus_frame(old, false);
    }
    d.focus = item;
    if (item && item->kind == ITEM_EDIT) {
        TextBox* box = dialog_item_textbox(item);
        select_whole_text(box);
        if (box) redraw_textbox(box);
    }
    if (d.default_button && d.default_button != item) draw_focus_frame(d.default_button, default_frame_shown(d));
    draw_focus_frame(item, true);
    refresh_port_screen_copy();
    set_port(saved);
}

// ------------------------------------------------------------------ values

uint8_t get_dialog_item_value(Window* w, int16_t n) {
    const DialogItem* item = item_number(w, n);
    return item ? item->value : 0;
}

// Stores the value without drawing, and does not switch off the other radio buttons of a group. It
// suits values set before draw_dialog.
void set_dialog_item_value(Window* w, int16_t n, uint8_t value) {
    if (DialogItem* item = item_number(w, n)) item->value = value;
}

void get_dialog_item(Window* w, int16_t n, int16_t* kind, DialogItem** item, Rect* rect) {
    DialogItem* found = item_number(w, n);
    // A missing item gives kind -1, since 0 is ITEM_RADIO. Each output pointer may be null if the
    // caller does not want that part.
    if (kind) *kind = found ? found->kind : -1;
    if (item) *item = found;
    if (rect) *rect = found ? found->rect : Rect{0, 0, 0, 0};
}

void set_item_value_drawn(uint8_t value, DialogItem* item) {
    if (!item) return;
    item->value = value;
    if (item->kind == ITEM_CHECK_BOX || item->kind == ITEM_POPUP_BUTTON || item->kind == ITEM_POPUP_LIST)
        draw_dialog_item(item);
}

TextBox* dialog_item_textbox(DialogItem* item) {
    // The kind must be checked before the cast, because content holds a string or a menu for other
    // kinds. The result can also be null for a text item whose box could not be created.
    if (!item || (item->kind != ITEM_EDIT && item->kind != ITEM_STATIC)) return nullptr;
    return static_cast<TextBox*>(item->content);
}

void set_list_box_strings(DialogItem* item, const char** strings) {
    if (!item || item->kind != ITEM_LIST_BOX) return;
    item->content = strings;
    // The count, selection and scroll position belong to the old strings, so they are cleared
    // before prepare_list_box looks at the new ones. Rows count from 1, so 0 lies before the first
    // row.
    item->row_count = 0;
    item->selected_row = 0;
    item->value = 0;
    prepare_list_box(item);
}

// ------------------------------------------------------------- edit fields

namespace {

// The text must not lie in the box's own buffer, whose first byte is cleared before the insertion.
void replace_text(TextBox* box, const char* text, size_t n) {
    box->text[0] = 0;
    box->sel_start = box->sel_end = 0;
    set_textbox_text(box);
    if (n) insert_into_textbox(text, static_cast<int32_t>(n), box);
}

}  // namespace

// Returns false if the item has no edit box, all eight slots are taken or memory is short. Masking
// a field that is already masked keeps its text.
bool set_edit_field_masked(DialogItem* item) {
    TextBox* box = dialog_item_textbox(item);
    if (!box || item->kind != ITEM_EDIT) return false;
    if (hidden_box_of(item)) return true;
    auto slot = std::find_if(masked_fields.begin(), masked_fields.end(), [](const MaskedField& m) { return !m.item; });
    if (slot == masked_fields.end()) return false;
    TextBox* hidden = create_textbox(box->left, box->top, box->width, box->height, 5);
    if (!hidden) return false;
    hidden->font = box->font;
    hidden->style = box->style;
    hidden->flags = box->flags;
    *slot = {item, hidden};
    // Any text already in the field is dropped, so both boxes start empty; set the text after
    // masking.
    replace_text(box, "", 0);
    return true;
}

void set_edit_field_text(DialogItem* item, const char* text) {
    TextBox* box = dialog_item_textbox(item);
    if (!box || item->kind != ITEM_EDIT) return;
    if (!text) text = "";
    const size_t n = std::strlen(text);
    if (TextBox* hidden = hidden_box_of(item)) {
        replace_text(hidden, text, n);
        // One mask per byte keeps the two boxes the same length, so a selection in one fits the
        // other.
        const std::string masks(n, MASK_CHAR);
        replace_text(box, masks.c_str(), n);
    } else {
        replace_text(box, text, n);
    }
}

// For a masked field this is the typed text and not the masks. The pointer leads into the text
// box, so a caller that needs the text after destroy_dialog must copy it first.
const char* edit_field_text(DialogItem* item) {
    if (TextBox* hidden = hidden_box_of(item)) return hidden->text;
    TextBox* box = dialog_item_textbox(item);
    return box && box->text ? box->text : "";
}

void edit_field_key(DialogItem* item, int32_t key) {
    TextBox* box = dialog_item_textbox(item);
    if (!box) return;
    if (TextBox* hidden = hidden_box_of(item)) {
        // Mouse drags and focus changes alter the visible box alone, so its flags and selection
        // are carried over first. This has to precede both key calls, since the key changes the
        // selection.
        hidden->flags = box->flags;
        hidden->sel_start = box->sel_start;
        hidden->sel_end = box->sel_end;
        handle_textbox_key(key, hidden);
        const auto c = static_cast<uint8_t>(key & 0xFF);
        // A printable key keeps its scan code but its character becomes the mask: 0x1E61 turns
        // into 0x1E2A. Keys with character 0 and control characters pass unchanged, so moving and
        // deleting act alike in both boxes.
        handle_textbox_key(c && !is_control_char(c) ? (key & 0xFF00) | MASK_CHAR : key, box);
    } else {
        handle_textbox_key(key, box);
    }
    redraw_textbox(box);
}

void type_into_edit_field(DialogItem* item, int32_t key) { edit_field_key(item, key); }

// Works on the visible box; for a masked field the hidden one takes over the selection at the next
// key.
void edit_field_drag(DialogItem* item, Point where, uint8_t from_selection) {
    if (TextBox* box = dialog_item_textbox(item)) drag_select_textbox(where, from_selection, box);
}
