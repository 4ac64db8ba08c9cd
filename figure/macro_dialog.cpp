// "Nueva construcción": the macro's name (preset, or one of the macros that
// exist, from the pop-up), the first final object's name, the help, "Guardar
// archivo", and the icon editor: a grid of 16 x 16 cells of 7 pixels painted
// stroke by stroke in the colour of the swatch, cleared by "Borrar icono" or
// loaded from the library of the program's icons.
#include <algorithm>
#include <cstring>

#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "figure/macro_definition.h"
#include "figure/macros.h"
#include "shell/toolbox/dialogs.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"

namespace {

// Dialog items count from 1, so item n is row n - 1 of the template. These numbers must follow the
// order of the rows in TEMPLATE_MACRO_DEFINITION.
enum : int16_t {
    ITEM_OK = 1, ITEM_CANCEL = 2, ITEM_SAVE = 3, ITEM_NAME = 6, ITEM_NAMES = 7, ITEM_FIRST_FINAL = 8,
    ITEM_HELP = 10, ITEM_ICON = 12, ITEM_SWATCH = 13, ITEM_CLEAR_ICON = 14, ITEM_LIBRARY = 15,
};
// The highest item number above. open_macro_dialog refuses a template with another number of rows,
// because it copies exactly this many.
constexpr int16_t ITEM_COUNT = 15;
constexpr int16_t COLOUR_POPUP_ID = 2100;  // a menu of no list: its id only tells its commands apart
constexpr uint8_t GRID_COLOUR = COLOUR_FACE, START_COLOUR = 15;
constexpr char OWN_NAME_MARK = 1;
// Names split files at commas and lines.
constexpr const char* NAME_BREAKS = ",\r";

// The state of the dialog while it runs.
struct MacroDialog {
    Window* window;
    // Two cells to a byte, laid out as icon_cell_offset describes. A cell of 0 is empty.
    uint8_t icon[ICON_BYTES];
    uint8_t colour;      // the swatch's
    Menu* colours;       // the swatch's pop-up, created on first use
    char* names;         // the pop-up's text: "-", the macros' names, "Nueva construcción"
    // Each one points into names, so both live and are released together.
    const char** entries;  // the pop-up's entries, in order
};

// The one instance, shared by the helpers below. It is filled by open_macro_dialog and reset by
// close_macro_dialog, so two of these dialogs cannot run at once.
MacroDialog dialog_state{};

// Looks in dialog_state.window, which must be set first. The result stays null when the lookup
// supplies no item, and several callers test for that.
DialogItem* item_at(int16_t n) {
    DialogItem* item = nullptr;
    get_dialog_item(dialog_state.window, n, nullptr, &item, nullptr);
    return item;
}

// ------------------------------------------------------------ the names pop-up

// "-\0name\0...\0Nueva construcción\0\0": a label and its entries.
bool build_names_popup() {
    const char* fresh = macro_texts[MacroText::NEW_CONSTRUCTION];
    // The 3 covers "-" with its terminator and the extra zero that closes the list. The last entry
    // adds its own length and terminator, and a macro named "Abc" adds 4 more.
    int32_t size = 3 + static_cast<int32_t>(std::strlen(fresh)) + 1;
    int16_t count = 1;
    for (int16_t i = 0; i < tool_registry_count(); i++)
        if (is_user_macro(tool_registry[i]) && tool_registry[i]->name) {
            size += static_cast<int32_t>(std::strlen(tool_registry[i]->name)) + 1;
            ++count;
        }
    dialog_state.names = static_cast<char*>(mem_alloc(size));
    dialog_state.entries = static_cast<const char**>(mem_alloc((count + 1) * static_cast<int32_t>(sizeof(char*))));
    if (!dialog_state.names || !dialog_state.entries) return false;
    char* at = dialog_state.names;
    auto put = [&at](const char* text) {
        const size_t n = std::strlen(text) + 1;
        std::memcpy(at, text, n);
        at += n;
    };
    put("-");
    int16_t k = 0;
    // The same filter as in the counting loop above. The two must agree, or the text would overrun
    // the size computed there.
    for (int16_t i = 0; i < tool_registry_count(); i++)
        if (is_user_macro(tool_registry[i]) && tool_registry[i]->name) {
            dialog_state.entries[k++] = at;
            put(tool_registry[i]->name);
        }
    dialog_state.entries[k] = at;
    put(fresh);
    *at = 0;
    return true;
}

void choose_listed_name() {
    // The pop-up counts its choices from 1 and entries from 0. No choice (0) becomes -1 and leaves
    // the name field as it was.
    const int16_t k = static_cast<int16_t>(last_popup_choice - 1);
    if (k < 0 || !dialog_state.entries) return;
    for (int16_t i = 0; i <= k; i++)
        if (!dialog_state.entries[i]) return;
    DialogItem* field = item_at(ITEM_NAME);
    set_edit_field_text(field, dialog_state.entries[k]);
    draw_dialog_item(field);
}

// ------------------------------------------------------------ the icon editor

Rect grid_rect() {
    DialogItem* item = item_at(ITEM_ICON);
    return item ? item->rect : Rect{};
}

void fill_cell(int16_t c, int16_t r, uint8_t colour) {
    const Rect g = grid_rect();
    // The + 1 skips the cell's left grid line, and the fill is 6 pixels wide. Cell 2 covers
    // offsets 15 to 20, between the lines at 14 and 21, so painting never erases the grid.
    const int16_t left = static_cast<int16_t>(g.left + c * ICON_CELL_PIXELS + 1);
    const int16_t top = static_cast<int16_t>(g.top + r * ICON_CELL_PIXELS + 1);
    fill_rect_coords(COORD_LOCAL, left, top, static_cast<int16_t>(left + ICON_CELL_PIXELS - 1),
                     static_cast<int16_t>(top + ICON_CELL_PIXELS - 1), colour);
}

void icon_draw_grid() {
    const Rect g = grid_rect();
    fill_rect_coords(COORD_LOCAL, g.left, g.top, static_cast<int16_t>(g.left + ICON_GRID_PIXELS),
                     static_cast<int16_t>(g.top + ICON_GRID_PIXELS), COLOUR_WHITE);
    // One line more than there are cells: 17 lines, the last at offset 16 * 7 = 112, the final
    // pixel of the 113.
    for (int16_t i = 0; i <= ICON_CELLS; i++) {
        const auto x = static_cast<int16_t>(g.left + i * ICON_CELL_PIXELS);
        const auto y = static_cast<int16_t>(g.top + i * ICON_CELL_PIXELS);
        fill_rect_coords(COORD_LOCAL, x, g.top, static_cast<int16_t>(x + 1), static_cast<int16_t>(g.top + ICON_GRID_PIXELS), GRID_COLOUR);
        fill_rect_coords(COORD_LOCAL, g.left, y, static_cast<int16_t>(g.left + ICON_GRID_PIXELS), static_cast<int16_t>(y + 1), GRID_COLOUR);
    }
}

// Cells of 0 are skipped and show whatever lies beneath, so icon_draw_grid has to run first to
// whiten the old picture.
void icon_draw_cells() {
    for (int16_t r = 0; r < ICON_CELLS; r++)
        for (int16_t c = 0; c < ICON_CELLS; c++)
            if (uint8_t colour = icon_get_cell(dialog_state.icon, c, r)) fill_cell(c, r, colour);
}

void draw_swatch() {
    DialogItem* item = item_at(ITEM_SWATCH);
    if (!item) return;
    const Rect& s = item->rect;
    fill_rect_coords(COORD_LOCAL, static_cast<int16_t>(s.left + 1), static_cast<int16_t>(s.top + 1),
                     static_cast<int16_t>(s.right - 1), static_cast<int16_t>(s.bottom - 1), dialog_state.colour);
}

void draw_icon_editor() {
    hide_mouse_cursor();
    icon_draw_grid();
    icon_draw_cells();
    draw_swatch();
    show_mouse_cursor();
}

// A null icon gives an empty one. "Borrar icono" relies on this, and it also covers a library
// entry without an icon.
void icon_load(const uint8_t* icon) {
    if (icon) std::memcpy(dialog_state.icon, icon, ICON_BYTES);
    else std::memset(dialog_state.icon, 0, ICON_BYTES);
}

// False when the pointer is off the grid. One or both of the outputs are then -1, so callers must
// not use them as a cell.
bool cell_under_pointer(int16_t* c, int16_t* r) {
    Point p;
    get_mouse_position(&p);
    const Rect g = grid_rect();
    *c = icon_cell_at(static_cast<int16_t>(p.x - g.left));
    *r = icon_cell_at(static_cast<int16_t>(p.y - g.top));
    return *c >= 0 && *r >= 0;
}

// A stroke: the first cell decides its colour for every cell it crosses.
void paint_stroke() {
    int16_t c = 0, r = 0;
    if (!cell_under_pointer(&c, &r)) return;
    // Starting on a cell that already has the swatch's colour makes the stroke an eraser. With
    // swatch 4, a press on a 4 writes 0 along the stroke, and a press on any other cell writes 4.
    const uint8_t colour = icon_get_cell(dialog_state.icon, c, r) == dialog_state.colour ? 0 : dialog_state.colour;
    while (true) {
        // Tested before the button is, so a quick click still paints its one cell. Leaving the
        // grid only pauses the stroke, and cells already in the colour are not redrawn.
        if (cell_under_pointer(&c, &r) && icon_get_cell(dialog_state.icon, c, r) != colour) {
            icon_set_cell(dialog_state.icon, c, r, colour);
            hide_mouse_cursor();
            fill_cell(c, r, colour);
            show_mouse_cursor();
        }
        if (!is_mouse_button_down()) break;
        wait_for_input();
    }
    Event up;
    // Takes the button's release out of the event queue, so that the dialog does not meet it after
    // the stroke.
    get_next_event(BUTTON_EVENTS, &up);
}

void choose_colour() {
    if (!dialog_state.colours) dialog_state.colours = create_menu(COLOUR_POPUP_ID, nullptr, nullptr, 0, 0, MENU_COLOUR_CELLS);
    DialogItem* swatch = item_at(ITEM_SWATCH);
    if (!dialog_state.colours || !swatch) return;
    const int32_t code = popup_menu_select(dialog_state.colours, swatch->rect.top, swatch->rect.left, dialog_state.colour, 0);
    // The menu's id is in the high word of the answer and the item in the low word. Only items 1
    // to 15 of this menu change the swatch, so it never holds 0, the value paint_stroke uses to
    // erase.
    const int16_t n = static_cast<int16_t>(code & 0xFFFF);
    if ((code >> 16) == COLOUR_POPUP_ID && n >= 1 && n <= 15) dialog_state.colour = static_cast<uint8_t>(n);
    hide_mouse_cursor();
    draw_swatch();
    show_mouse_cursor();
}

// Handles a mouse press on the grid or the swatch and answers 255. Other events and items get 0.
// Here *result is read as the number of the item pressed, and it is left unchanged.
uint8_t icon_editor_callback(Window*, const Event* event, int16_t* result) {
    if (!event || event->type != MOUSE_DOWN || !result) return 0;
    if (*result == ITEM_ICON) paint_stroke();
    else if (*result == ITEM_SWATCH) choose_colour();
    else return 0;
    return 255;
}

// ------------------------------------------------------------ the answers

bool is_built_in_name(const char* name) {
    // The name of an existing user macro is not refused, since recording under it adds a method to
    // that macro.
    const ToolKind* kind = find_tool_by_name(name, 0);
    return (kind && !is_user_macro(kind)) || find_attribute_tool_by_name(name, 0) != 0;
}

// Null stands for an empty field as well as for failed memory. With a mark, the text moves up one
// byte: "AB" with mark 1 becomes 1, 'A', 'B', 0, which takes 4 bytes.
char* copy_field(int16_t n, char mark) {
    const char* text = edit_field_text(item_at(n));
    if (!text || !*text) return nullptr;
    const auto length = static_cast<int32_t>(std::strlen(text));
    const int32_t offset = mark ? 1 : 0;
    char* copy = static_cast<char*>(mem_alloc(length + offset + 1));
    if (!copy) return nullptr;
    if (mark) copy[0] = mark;
    std::memcpy(copy + offset, text, static_cast<size_t>(length) + 1);
    return copy;
}

bool take_answers(MacroAnswers* answers) {
    answers->name = copy_field(ITEM_NAME, 0);
    answers->first_final_name = copy_field(ITEM_FIRST_FINAL, OWN_NAME_MARK);
    answers->help = copy_field(ITEM_HELP, 0);
    answers->options = get_dialog_item_value(dialog_state.window, ITEM_SAVE) ? MACRO_SAVE_TO_FILE : 0;
    answers->icon = static_cast<uint8_t*>(mem_alloc(ICON_BYTES));
    if (answers->icon) std::memcpy(answers->icon, dialog_state.icon, ICON_BYTES);
    // Only the name and the icon are required; the first final object's name and the help may be
    // null. On false, whatever was copied remains in answers for the caller to release.
    return answers->name && answers->icon;
}

// OK: a name of a built-in tool, an empty one, or one with a comma or a line
// break, keeps the dialog open.
bool accepts_name() {
    const char* name = edit_field_text(item_at(ITEM_NAME));
    // The shape of the name is checked first, so the search among the built-in tools only sees a
    // usable, non-null name.
    if (!macro_name_usable(name)) {
        show_message_box(macro_texts[MacroText::BAD_NAME]);
        return false;
    }
    if (!is_built_in_name(name)) return true;
    show_message_box(macro_texts[MacroText::NAME_TAKEN]);
    return false;
}

void load_library_icon() {
    DialogItem* library = item_at(ITEM_LIBRARY);
    if (!library) return;
    // The list's value is used directly as the library index, where 0 is the default icon. The
    // icon being edited is replaced whole.
    icon_load(icon_library_entry(library->value));
    hide_mouse_cursor();
    icon_draw_grid();
    icon_draw_cells();
    show_mouse_cursor();
}

// The answer: true on an accepted OK.
bool run_macro_dialog() {
    while (input_can_arrive()) {
        // Reset on each pass, so that a step which reports no item falls to the default case and
        // does not repeat the previous command.
        int16_t result = -1;
        run_dialog_step(icon_editor_callback, &result);
        // The dialog is no longer the current one, which counts as cancelling. close_macro_dialog
        // makes the same comparison before destroying the window.
        if (current_dialog != dialog_state.window) return false;
        switch (result) {
            case ITEM_OK:
                if (accepts_name()) return true;
                // Repaints after the message box. The grid, cells and swatch are drawn by this
                // file and not by draw_dialog, so they follow it.
                draw_dialog(dialog_state.window);
                draw_icon_editor();
                break;
            case ITEM_CANCEL: return false;
            case ITEM_NAMES: choose_listed_name(); break;
            case ITEM_CLEAR_ICON:
                icon_load(nullptr);
                draw_icon_editor();
                break;
            case ITEM_LIBRARY: load_library_icon(); break;
            default: break;
        }
    }
    return false;
}

Window* open_macro_dialog() {
    const DialogTemplate& t = dialog_template(TEMPLATE_MACRO_DEFINITION);
    if (t.count != ITEM_COUNT || !build_names_popup()) return nullptr;
    // A local copy of the rows, because the template is const and the pop-up's text is built anew
    // for each run.
    DialogTemplateItem rows[ITEM_COUNT];
    std::copy_n(t.items, ITEM_COUNT, rows);
    rows[ITEM_NAMES - 1].text = dialog_state.names;
    Window* window = create_dialog(rows, ITEM_COUNT);
    if (!window) return nullptr;
    // Must come before the item_at calls below, which look in this window.
    dialog_state.window = window;
    set_edit_field_text(item_at(ITEM_NAME), macro_texts[MacroText::NEW_CONSTRUCTION]);
    if (DialogItem* library = item_at(ITEM_LIBRARY)) library->row_count = static_cast<int16_t>(std::min<int16_t>(icon_library_count(), 255));
    icon_load(icon_library_entry(0));
    dialog_state.colour = START_COLOUR;
    return window;
}

// Also runs when opening failed halfway, so the window and the menu are tested first. The window
// goes before names, the text its pop-up row was given. The final reset drops the stale pointers
// and makes the next run create its colour menu again.
void close_macro_dialog() {
    if (dialog_state.window && current_dialog == dialog_state.window) destroy_dialog(dialog_state.window);
    if (dialog_state.colours) free_menu(dialog_state.colours, 0);
    mem_free(&dialog_state.names);
    mem_free(&dialog_state.entries);
    dialog_state = MacroDialog{};
}

}  // namespace

// ------------------------------------------------------------ entries

namespace {

// The offset of the byte holding cell (c, r), and its nibble: each row's
// two words are 32-bit little-endian, so the most significant nibble, the
// leftmost cell, lies in the high half of the word's last byte.
int icon_cell_offset(int16_t c, int16_t r, int* shift) {
    *shift = (c % 2) ? 0 : 4;
    // Cell (9, 2) gives 16 + 4 + 3 - 0 = 23 with shift 0, the low half of the row's last byte.
    // Cell (0, 0) is the high half of byte 3, and cell (7, 0) the low half of byte 0.
    return 8 * r + 4 * (c / 8) + 3 - (c % 8) / 2;
}

bool is_cell(int16_t c, int16_t r) { return c >= 0 && c < ICON_CELLS && r >= 0 && r < ICON_CELLS; }

}  // namespace

// A null icon or a cell outside the grid reads as 0, the same as an empty cell.
uint8_t icon_get_cell(const uint8_t* icon, int16_t c, int16_t r) {
    if (!icon || !is_cell(c, r)) return 0;
    int shift = 0;
    const int offset = icon_cell_offset(c, r, &shift);
    return static_cast<uint8_t>((icon[offset] >> shift) & 0x0F);
}

void icon_set_cell(uint8_t* icon, int16_t c, int16_t r, uint8_t colour) {
    if (!icon || !is_cell(c, r)) return;
    int shift = 0;
    uint8_t& byte = icon[icon_cell_offset(c, r, &shift)];
    // Clears one half of the byte and keeps the neighbouring cell in the other. Colour 5 at shift
    // 4 turns 0x3A into 0x5A.
    byte = static_cast<uint8_t>((byte & ~(0x0F << shift)) | (colour & 0x0F) << shift);
}

bool macro_name_usable(const char* name) { return name && *name && !std::strpbrk(name, NAME_BREAKS); }

int16_t icon_cell_at(int16_t offset) {
    if (offset < 0 || offset >= ICON_GRID_PIXELS) return -1;
    // Offsets 0 to 6 give cell 0 and 7 gives cell 1. The closing line at 112 would give 16, which
    // the minimum brings back to 15.
    return static_cast<int16_t>(std::min<int16_t>(offset / ICON_CELL_PIXELS, ICON_CELLS - 1));
}

int16_t icon_library_count() { return static_cast<int16_t>(1 + tool_registry_count() + ATTRIBUTE_TOOL_COUNT); }

const uint8_t* icon_library_entry(int16_t k) {
    // Taken from the last row of attribute_tools, so the order of that table matters here.
    const uint8_t* fallback = attribute_tools[ATTRIBUTE_TOOL_COUNT - 1].icon;  // "Definir macro"'s
    const int16_t registered = tool_registry_count();
    if (k >= 1 && k <= registered) return tool_registry[k - 1]->icon;
    // With 3 registered tools, entries 1 to 3 are theirs and entry 4 is attribute_tools[0].
    if (k > registered && k <= registered + ATTRIBUTE_TOOL_COUNT) return attribute_tools[k - registered - 1].icon;
    return fallback;
}

bool macro_definition_dialog(MacroAnswers* answers) {
    Port* kept = nullptr;
    get_port(&kept);
    bool accepted = false;
    if (open_macro_dialog()) {
        draw_dialog(dialog_state.window);
        draw_icon_editor();
        // The answers are copied while the window still exists, since closing it comes next. A
        // cancelled dialog leaves answers untouched.
        accepted = run_macro_dialog() && take_answers(answers);
    }
    close_macro_dialog();
    // Restores the drawing port that was current on entry, whether or not the dialog opened.
    set_port(kept);
    return accepted;
}
