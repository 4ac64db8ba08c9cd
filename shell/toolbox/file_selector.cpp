// The file selector: the modal dialog through which every file command gets
// a file name, with the drives, the directory tree, the files matching a
// pattern, the typed name and the format pop-up.
//
// The selector moves the current drive and directory as the user does and
// leaves them so; its caller keeps and restores its own.
#include <array>
#include <cctype>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "platform/dos.h"
#include "platform/host.h"
#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/toolbox_internal.h"

const char* last_pattern;

namespace {

// Items of the template.
enum : int16_t {
    OK_BUTTON = 1,
    CANCEL_BUTTON = 2,
    NAME_FIELD = 3,
    FILE_LIST = 4,
    NAME_LABEL = 5,
    DIRECTORY_LIST = 6,
    DIRECTORY_LABEL = 7,
    DRIVE_LIST = 8,
    FORMAT_POPUP = 9,
};

// One item a line: kind, rectangle (relative to the dialog's corner), text,
// radio group, Tab order (the buttons and the field). Texts in UTF-8; the
// format pop-up's label is followed by its entries, each ended by a 0, the
// last by an empty one.
constexpr char FORMAT_TEXTS[] = "Formato de archivo\0figuras\0macros\0menus\0Los archivos\0";

constexpr DialogTemplateItem SELECTOR_ITEMS[] = {
    {ITEM_BUTTON, 328, 16, 400, 36, "OK", 0, 1},
    {ITEM_BUTTON, 325, 48, 415, 68, "Cancelar", 0, 2},
    {ITEM_EDIT, 15, 18, 125, 38, "*.*", 0, 3},
    {ITEM_LIST_BOX, 15, 43, 152, 238, nullptr, 0, 0},
    {ITEM_STATIC, 14, 1, 154, 21, "Nombre del archivo :", 0, 0},
    {ITEM_LIST_BOX, 167, 43, 320, 190, nullptr, 0, 0},
    {ITEM_STATIC, 166, 1, 301, 21, "Directorios :\r", 0, 0},
    {ITEM_POPUP_LIST, 240, 200, 320, 216, nullptr, 0, 0},
    {ITEM_POPUP_BUTTON, 129, 20, 145, 36, FORMAT_TEXTS, 0, 0},
};
constexpr int16_t SELECTOR_ITEM_COUNT = static_cast<int16_t>(std::size(SELECTOR_ITEMS));

// The patterns of the format pop-up's entries 1..4.
constexpr const char* FORMAT_PATTERNS[] = {"*.fig", "*.mac", "*.men", "*.*"};

constexpr int16_t DRIVE_MENU_ID = 10;
constexpr int32_t DOUBLE_CLICK_TICKS = 20;
constexpr int16_t LIST_ROWS_PART = 6;  // scroll_bar_part: the rows of a list box

// The last click on a row of one of the lists: which list, which row, when.
// Kept between runs of the selector; a new reading of the lists forgets it.
int16_t last_click_list;
int16_t last_click_row;
int32_t last_click_time;

// The press that the last dialog step reported, if it was one: a list also
// answers keys that move its selection, which are not clicks.
struct StepPress {
    bool seen;
    Point where;  // dialog coordinates
    int32_t when;
};
StepPress step_press;

// Notes the press and leaves the event to the dialog.
uint8_t note_press(Window*, const Event* event, int16_t*) {
    if (event && event->type == MOUSE_DOWN) step_press = {true, global_to_local(event->where), event->when};
    return 0;
}

// A template text with everything up to its last terminator.
std::string_view template_text(const DialogTemplateItem& item) {
    if (!item.text) return {};
    size_t n = std::strlen(item.text);
    if (item.kind == ITEM_POPUP_BUTTON || item.kind == ITEM_POPUP_LIST)
        while (item.text[n + 1] != '\0') n += 1 + std::strlen(item.text + n + 1);
    return {item.text, n + 1};
}

// The selector's texts besides its template.
enum class SelectorText : uint8_t { DRIVE_LABEL, DISK_ERROR, COUNT };
constexpr MessageTable<SelectorText, size_t(SelectorText::COUNT)> selector_messages = {{
    "Lector :",
    "Error de disco",
}};

struct SelectorTexts {
    std::array<DialogTemplateItem, std::size(SELECTOR_ITEMS)> items;
    std::array<std::array<char, 3>, DRIVE_TABLE_SIZE> drive_names;  // "a:".."z:"
};

// The template and the other texts, in code page 437, made on first use
// and kept for the run.
const SelectorTexts& selector_texts() {
    static const SelectorTexts texts = [] {
        SelectorTexts t;
        for (size_t i = 0; i < std::size(SELECTOR_ITEMS); ++i) {
            t.items[i] = SELECTOR_ITEMS[i];
            if (!SELECTOR_ITEMS[i].text) continue;
            t.items[i].text = cp437_text(template_text(SELECTOR_ITEMS[i]));
        }
        for (int d = 0; d < DRIVE_TABLE_SIZE; ++d) t.drive_names[d] = {static_cast<char>('a' + d), ':', '\0'};
        return t;
    }();
    return texts;
}

DialogItem* item_of(Window* dialog, int16_t n) {
    int16_t kind;
    DialogItem* item = nullptr;
    Rect rect;
    get_dialog_item(dialog, n, &kind, &item, &rect);
    return item;
}

bool has_wildcards(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// ------------------------------------------------------------- the drives

// The drive pop-up: one entry per existing drive, in the order of the table.
struct DriveChoice {
    Menu* menu;
    std::array<int16_t, DRIVE_TABLE_SIZE> drive_of_entry;  // entry n at n - 1
    int16_t entries;
};

int16_t entry_of_drive(const DriveChoice& choice, int drive) {
    for (int16_t n = 1; n <= choice.entries; ++n)
        if (choice.drive_of_entry[n - 1] == drive) return n;
    return 1;
}

DriveChoice make_drive_menu() {
    const SelectorTexts& texts = selector_texts();
    DriveChoice choice{};
    choice.menu = create_menu(DRIVE_MENU_ID, nullptr, selector_messages[SelectorText::DRIVE_LABEL], 1, 0, MENU_LIST);
    if (!choice.menu) return choice;
    for (int16_t d = 0; d < DRIVE_TABLE_SIZE; ++d) {
        if (drive_table[d] < 0) continue;
        insert_menu_item(choice.menu, nullptr, texts.drive_names[d].data(), -1, 0);
        choice.drive_of_entry[choice.entries++] = d;
    }
    return choice;
}

// At the start a drive that is not ready gives way to the first ready one.
void make_ready_drive_current() {
    if (select_drive_checked(static_cast<int16_t>(dos_get_drive())) == 0) return;
    for (int16_t d = 0; d < DRIVE_TABLE_SIZE; ++d)
        if (drive_table[d] >= 0 && select_drive_checked(d) == 0) return;
}

// The labels show from their first line: the caret that their text was
// inserted with would keep the line break ending "Directorios :" in view
// instead.
void show_labels_from_their_start(Window* dialog) {
    for (int16_t n : {NAME_LABEL, DIRECTORY_LABEL}) {
        if (TextBox* box = dialog_item_textbox(item_of(dialog, n))) {
            box->sel_start = box->sel_end = 0;
            layout_textbox(box, 255);
        }
    }
}

// ------------------------------------------------------------ the name field

// The field shows `text` from its start, all of it selected.
void set_field_text(DialogItem* field, const std::string& text, bool draw) {
    TextBox* box = dialog_item_textbox(field);
    if (!box) return;
    caret_hide(box);
    box->line_starts[1] = 0;
    set_edit_field_text(field, text.c_str());
    box->sel_start = 0;
    box->sel_end = box->length;
    layout_textbox(box, 255);
    if (draw) redraw_textbox(box);
}

// The typed text split as DOS splits a path: "c:" + "\figs\" + "casa" + ".fig".
struct TypedName {
    std::string drive, directory, name, extension;
};

TypedName split_typed_name(const std::string& text) {
    TypedName typed;
    size_t at = 0;
    if (text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':') {
        typed.drive = text.substr(0, 2);
        at = 2;
    }
    size_t cut = text.find_last_of("\\/");
    if (cut != std::string::npos && cut >= at) {
        typed.directory = text.substr(at, cut + 1 - at);
        at = cut + 1;
    }
    std::string file = text.substr(at);
    size_t dot = file.rfind('.');
    typed.name = dot == std::string::npos ? file : file.substr(0, dot);
    typed.extension = dot == std::string::npos ? "" : file.substr(dot);
    return typed;
}

// ------------------------------------------------------------ the selector

struct Selector {
    Window* dialog;
    DriveChoice drives;
    std::string pattern;
    char* answer;  // the chosen name once the selector ends with one
    bool done;
};

// The lists read again for the current pattern, shown from their top with
// nothing selected; nothing when the current drive is not ready.
void refresh(Selector& s) {
    if (select_drive_checked(static_cast<int16_t>(dos_get_drive())) != 0) return;
    read_directory_lists(s.pattern.c_str());
    last_click_list = last_click_row = 0;
    for (auto [n, strings] : {std::pair{FILE_LIST, file_list}, std::pair{DIRECTORY_LIST, directory_list}}) {
        DialogItem* list = item_of(s.dialog, n);
        set_list_box_strings(list, const_cast<const char**>(strings));
        draw_dialog_item(list);
    }
}

void show_disk_error(Selector& s) {
    show_message_box(selector_messages[SelectorText::DISK_ERROR]);
    draw_dialog(s.dialog);
}

// The typed name: a drive and a directory become current, a directory name
// is entered, a name with wildcards becomes the pattern; any other name is
// the answer.
void take_typed_name(Selector& s) {
    const char* text = edit_field_text(item_of(s.dialog, NAME_FIELD));
    TypedName typed = split_typed_name(text ? text : "");
    if (!typed.drive.empty()) {
        auto drive = static_cast<int16_t>(std::tolower(static_cast<unsigned char>(typed.drive[0])) - 'a');
        if (select_drive_checked(drive) != 0) {
            // The name was meant for that drive: it is not taken on another.
            show_disk_error(s);
            set_item_value_drawn(static_cast<uint8_t>(entry_of_drive(s.drives, dos_get_drive())),
                                 item_of(s.dialog, DRIVE_LIST));
            return;
        }
        set_item_value_drawn(static_cast<uint8_t>(entry_of_drive(s.drives, drive)), item_of(s.dialog, DRIVE_LIST));
    }
    if (!typed.directory.empty()) {
        std::string directory = typed.directory;
        if (directory.size() > 1) directory.pop_back();
        dos_chdir((typed.drive + directory).c_str());  // one that cannot be entered is passed over
    }
    std::string file = typed.name + typed.extension;
    if (!file.empty() && !has_wildcards(file) && dos_chdir((".\\" + file).c_str()) == 0) file.clear();
    if (file.empty()) {
        refresh(s);
        return;
    }
    if (has_wildcards(file)) {
        s.pattern = file;
        refresh(s);
        return;
    }
    s.answer = static_cast<char*>(mem_alloc(static_cast<int32_t>(file.size() + 1)));
    if (s.answer) std::memcpy(s.answer, file.c_str(), file.size() + 1);
    s.done = true;
}

enum class RowClick { NONE, FIRST, SECOND };

// What the click that a list reported was: none on its rows (the scroll bar,
// or no row selected), the first click on a row, or the second click on the
// same row of the same list within the double-click time.
RowClick classify_row_click(Window* dialog, int16_t list) {
    DialogItem* item = item_of(dialog, list);
    if (!step_press.seen || item->selected_row <= 0 || scroll_bar_part(item, step_press.where) != LIST_ROWS_PART)
        return RowClick::NONE;
    const bool second = last_click_list == list && last_click_row == item->selected_row &&
                        step_press.when - last_click_time <= DOUBLE_CLICK_TICKS;
    last_click_list = second ? 0 : list;
    last_click_row = second ? 0 : item->selected_row;
    last_click_time = step_press.when;
    return second ? RowClick::SECOND : RowClick::FIRST;
}

void choose_drive(Selector& s) {
    DialogItem* item = item_of(s.dialog, DRIVE_LIST);
    const int previous = dos_get_drive();
    const int16_t entry = item->value;
    if (entry < 1 || entry > s.drives.entries) return;
    const int16_t drive = s.drives.drive_of_entry[entry - 1];
    if (drive == previous) return;
    if (select_drive_checked(drive) != 0) {
        show_disk_error(s);
        set_item_value_drawn(static_cast<uint8_t>(entry_of_drive(s.drives, previous)), item_of(s.dialog, DRIVE_LIST));
        return;
    }
    refresh(s);
}

void choose_format(Selector& s) {
    if (last_popup_choice < 1 || last_popup_choice > static_cast<int16_t>(std::size(FORMAT_PATTERNS))) return;
    const char* pattern = FORMAT_PATTERNS[last_popup_choice - 1];
    const char* shown = edit_field_text(item_of(s.dialog, NAME_FIELD));
    if (shown && s.pattern == pattern && std::strcmp(shown, pattern) == 0) return;
    set_field_text(item_of(s.dialog, NAME_FIELD), pattern, true);
    s.pattern = pattern;
    last_pattern = pattern;
    refresh(s);
}

void handle_result(Selector& s, int16_t result) {
    switch (result) {
        case OK_BUTTON:
            if (int16_t row = item_of(s.dialog, DIRECTORY_LIST)->selected_row; row > 0) {
                enter_directory_row(row);
                refresh(s);
            } else {
                take_typed_name(s);
            }
            break;
        case FILE_LIST: {
            const int16_t row = item_of(s.dialog, FILE_LIST)->selected_row;
            const RowClick click = classify_row_click(s.dialog, FILE_LIST);
            // The first click put the file's name into the field: the
            // second takes it, whatever the directory list has selected.
            if (click == RowClick::SECOND) take_typed_name(s);
            if (click == RowClick::FIRST && row <= file_count)
                set_field_text(item_of(s.dialog, NAME_FIELD), file_list[row - 1], true);
            break;
        }
        case DIRECTORY_LIST:
            if (classify_row_click(s.dialog, DIRECTORY_LIST) == RowClick::SECOND) {
                enter_directory_row(item_of(s.dialog, DIRECTORY_LIST)->selected_row);
                refresh(s);
            }
            break;
        case DRIVE_LIST:
            choose_drive(s);
            break;
        case FORMAT_POPUP:
            choose_format(s);
            break;
        default:
            break;
    }
}

}  // namespace

char* run_file_selector(const char* pattern) {
    Port* kept;
    get_port(&kept);
    const SelectorTexts& texts = selector_texts();
    Selector s{};
    s.dialog = create_dialog(texts.items.data(), SELECTOR_ITEM_COUNT);
    if (!s.dialog) return nullptr;
    show_labels_from_their_start(s.dialog);
    s.pattern = pattern && *pattern ? pattern : "*.*";

    enumerate_drives();
    make_ready_drive_current();
    s.drives = make_drive_menu();
    DialogItem* drive_item = item_of(s.dialog, DRIVE_LIST);
    drive_item->content = s.drives.menu;
    drive_item->value = static_cast<uint8_t>(entry_of_drive(s.drives, dos_get_drive()));

    read_directory_lists(s.pattern.c_str());
    last_click_list = last_click_row = 0;
    set_list_box_strings(item_of(s.dialog, FILE_LIST), const_cast<const char**>(file_list));
    set_list_box_strings(item_of(s.dialog, DIRECTORY_LIST), const_cast<const char**>(directory_list));
    DialogItem* field = item_of(s.dialog, NAME_FIELD);
    if (TextBox* box = dialog_item_textbox(field)) box->flags |= TEXTBOX_ONE_LINE;
    set_field_text(field, s.pattern, false);
    draw_dialog(s.dialog);

    // With no input to come any more the selector is cancelled.
    while (!s.done && host.has_input()) {
        int16_t result = -1;
        step_press.seen = false;
        run_dialog_step(note_press, &result);
        if (result == CANCEL_BUTTON) break;
        handle_result(s, result);
    }
    destroy_dialog(s.dialog);
    set_port(kept);
    return s.answer;
}
