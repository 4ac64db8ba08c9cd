// The command dispatcher: the File, Edit, Options and Help commands, the
// attribute cells of the side bar and the palette, the reset that precedes
// most commands, and the side-bar and message-window toggles. The tool
// commands are in tool_commands.cpp.
#include <array>

#include "calc/calc.h"
#include "docs/docs.h"
#include "figure/figure.h"
#include "figure/interactions.h"
#include "platform/dos.h"
#include "shell/application.h"
#include "shell/commands.h"
#include "shell/menu_bar.h"
#include "shell/menu_editor.h"
#include "shell/shell.h"
#include "view/view.h"

int32_t last_tool_command = POINTER_COMMAND;
uint8_t unit_choice;
uint8_t last_colour = 15;
uint8_t reverting;
uint8_t undo_step_due;

namespace {

constexpr int16_t FILL_BIT = 0x200;
constexpr int16_t MESSAGE_LINES = 51;  // the message window's height on the screen
constexpr int16_t DRAWING_BOTTOM = 478;  // screen bottom of the drawing window's content

// -------------------------------------------------------------- helpers

bool hide_show_current() { return tool_state.mode == ToolMode::attribute && tool_state.attribute_flags == HIDE_SHOW; }

template <typename F>
void for_each_object(F f) {
    for (GeomObject* o : figure_objects())
        f(o);
}

// Every object, into the off-screen copy and then onto the screen.
void draw_every_object_twice() {
    const int16_t target = raster.target;
    const uint8_t temporary = raster.temporary;
    raster.temporary = 0;
    for (int16_t pass : {2, 1}) {
        raster.target = pass;
        for_each_object([](GeomObject* o) { draw_object(o); });
    }
    raster.target = target;
    raster.temporary = temporary;
}

void draw_every_object() {
    hide_mouse_cursor();
    for_each_object([](GeomObject* o) { draw_object(o); });
    show_mouse_cursor();
}

// The window whose port is the current port, or null.
Window* current_window() {
    for (Window* w = window_list; w; w = w->next)
        if (current_port == &w->port) return w;
    return nullptr;
}

bool in_calculator_entry() {
    const Window* w = current_window();
    return calculator_fields[0] && ((calculator_window && calculator_entry_focus) || (w && w->role == ROLE_CALCULATOR));
}

bool focus_takes_edits() {
    const GeomObject* focus = current_figure ? current_figure->focus : nullptr;
    return focus && focus->text_box && !(focus->type && focus->type->code == TYPE_TABLE);
}

// Moves the drawing window's bottom (content and frame) so that its
// content ends `lines` above the bottom of the screen area.
void set_drawing_bottom(int16_t lines) {
    if (!drawing_window) return;
    const int16_t delta = static_cast<int16_t>(DRAWING_BOTTOM - lines - get_window_content_rect(drawing_window).bottom);
    drawing_window->port.port_rect.bottom = static_cast<int16_t>(drawing_window->port.port_rect.bottom + delta);
    drawing_window->frame_rect.bottom = static_cast<int16_t>(drawing_window->frame_rect.bottom + delta);
}

void move_calculator_down(int16_t dy) {
    if (calculator_window)
        move_window(calculator_window, static_cast<int16_t>(-calculator_window->port.bounds.left),
                    static_cast<int16_t>(-calculator_window->port.bounds.top + dy));
}

// The reader may change drive and directory (the file selector does): the
// file commands put back the ones they found.
struct KeptDirectory {
    int drive;
    std::array<char, 260> path{};  // "\" and the directory of that drive
    KeptDirectory() : drive(dos_get_drive()) {
        path[0] = '\\';
        dos_get_cwd(0, path.data() + 1, static_cast<int>(path.size() - 1));
    }
    ~KeptDirectory() {
        dos_set_drive(drive);
        dos_chdir(path.data());
    }
};

// ------------------------------------------------------------ File menu

void file_new() { close_figure(0); }
void file_open() {
    KeptDirectory kept;
    open_file(255, nullptr);
}
void file_save() { save_command("*.fig", nullptr, 0); }
void file_save_as() { save_command("*.fig", nullptr, 255); }
void file_revert() {
    const Figure* f = current_figure;
    if (!f || !(f->state & FIGURE_MODIFIED) || !(f->state & FIGURE_HAS_FILE)) return;
    KeptDirectory kept;
    reverting = 255;
    open_file(0, nullptr);
    reverting = 0;
}
void file_page_layout() { run_page_setup_dialog(0); }
void file_printer_setup() { run_printer_setup_dialog(); }
void file_print() { print_command(); }
void file_quit() { quit_requested = 255; }

// ------------------------------------------------------------ Edit menu

// The item names the command the next Undo runs: after an undo it redoes.
void edit_undo() {
    Figure* f = current_figure;
    if (!f) return;
    if (current_kind) {
        clear_variant_type_marks(current_kind);
        object_list_clear(f->picked);
    }
    if (!f->undo_partner) return;
    perform_undo();
    // A refused undo (low memory) leaves the figure, and so the item, as it was.
    if (current_figure == f || !current_figure->undo_partner) return;
    set_undo_item_text(undo_item_flag ? "Rehacer:Ctrl+Z" : "Deshacer:Ctrl+Z");
    undo_item_flag = static_cast<uint8_t>(~undo_item_flag);
}

void edit_cut() {
    if (in_calculator_entry()) {
        cut_textbox_selection(calculator_fields[0]);
        calculator_redraw();
        return;
    }
    if (!current_figure) return;
    if (focus_takes_edits()) {
        reset_undo(0);
        send_text_edit(current_figure->focus, EDIT_CUT);
        return;
    }
    // The cut takes its undo step once the copy is written.
    dispatch_menu_command(0);
    cut_selection();
}

void edit_copy() {
    if (in_calculator_entry()) {
        copy_textbox_selection(calculator_fields[0]);
        return;
    }
    if (!current_figure) return;
    if (focus_takes_edits()) send_text_edit(current_figure->focus, EDIT_COPY);
    else copy_selection(0);
}

void edit_paste() {
    if (!current_figure) return;
    if (in_calculator_entry()) {
        reset_undo(0);
        if (get_text_clipboard_length() > 0) {
            paste_into_textbox(calculator_fields[0], 0);
            redraw_textbox(calculator_fields[0]);
        }
        return;
    }
    if (focus_takes_edits()) {
        reset_undo(0);
        send_text_edit(current_figure->focus, EDIT_PASTE);
        return;
    }
    // The paste takes its undo step once it knows it has figure text.
    dispatch_menu_command(0);
    paste_clipboard();
}

void edit_delete() {
    if (!current_figure) return;
    reset_undo(0);
    delete_object(nullptr);
    marquee_valid = 0;
}

void edit_select_all() {
    dispatch_menu_command(0);
    if (current_figure) select_all_objects();
}

void edit_review() {
    if (current_figure) review_construction();
}

// Clearing the drawing window clears the attribute palette that stands
// over it too, so the palette is drawn again after the figure.
void edit_regenerate() {
    if (!drawing_window) return;
    show_window(drawing_window);
    invalidate_main_windows();
    post_update_event(palette_window);
}

// --------------------------------------------------------- Options menu

// The side bar takes the drawing window's left strip; the message window
// (which stands right of the side bar) is closed around the change.
void options_toggle_side_bar() {
    if (!drawing_window) return;
    const bool message_open = message_window != nullptr;
    if (message_open) close_message_window();
    const auto shift = static_cast<int16_t>(menu_metrics.tool_bar_height - 1);
    const bool removed = side_bar_window != nullptr;
    int16_t dx = shift;
    if (removed) {
        dispose_window(side_bar_window);
        side_bar_window = nullptr;
        dx = static_cast<int16_t>(-shift);
    } else {
        draw_side_bar();
    }
    drawing_window->port.port_rect.left = static_cast<int16_t>(drawing_window->port.port_rect.left + dx);
    drawing_window->frame_rect.left = static_cast<int16_t>(drawing_window->frame_rect.left + dx);
    if (message_open) {
        message_window_show();
        if (message_window) set_drawing_bottom(MESSAGE_LINES);
    }
    set_port(&drawing_window->port);
    draw_window_frame(drawing_window);
    if (removed) draw_every_object();
    save_restore_screen(2);
}

// The drawing window is cleared and every window drawn again: the choices
// may have changed how any object looks.
void options_preferences() {
    dispatch_menu_command(0);
    run_preferences_dialog();
    if (drawing_window) {
        set_port(&drawing_window->port);
        fill_rect(COORD_LOCAL, drawing_window->port.port_rect, 0);
    }
    invalidate_main_windows();
}

void options_tool_editor() {
    dispatch_menu_command(0);
    menu_editor();
    dispatch_menu_command(0);
}

// ------------------------------------------------------------ Help menu

// The message window shows the current tool's help line along the bottom.
void help_toggle_message_window() {
    if (!drawing_window) return;
    if (message_window) {
        close_message_window();
        set_port(&drawing_window->port);
        draw_window_frame(drawing_window);
        draw_every_object();
        move_calculator_down(MESSAGE_LINES);
        return;
    }
    move_calculator_down(-MESSAGE_LINES);
    message_window_show();
    if (message_window) set_drawing_bottom(MESSAGE_LINES);
    set_port(&drawing_window->port);
}

// ------------------------------------------------------- command table

enum Reset : uint8_t {
    RESET_FIRST,           // the interaction is reset before the command
    KEEP_INTERACTION,      // the command works on what is going on
    KEEP_WHILE_HIDE_SHOW,  // reset unless "Ocultar/Mostrar" is the tool
};

struct CommandRow {
    int16_t menu, item;
    Reset reset;
    void (*run)();
};

// Items count from 1 without the separators.
constexpr CommandRow command_table[] = {
    {1, 1, RESET_FIRST, file_new},                         // "Nuevo"
    {1, 2, RESET_FIRST, file_open},                        // "Abrir..."
    {1, 3, RESET_FIRST, file_save},                        // "Guardar"
    {1, 4, RESET_FIRST, file_save_as},                     // "Guardar como..."
    {1, 5, RESET_FIRST, file_revert},                      // "Recuperar"
    {1, 6, RESET_FIRST, file_page_layout},                 // "Mostrar página..."
    {1, 7, RESET_FIRST, file_printer_setup},               // "Preparar página..."
    {1, 8, RESET_FIRST, file_print},                       // "Imprimir..."
    {1, 9, RESET_FIRST, file_quit},                        // "Salir"
    {2, 1, KEEP_INTERACTION, edit_undo},                   // "Deshacer/Rehacer"
    {2, 2, KEEP_INTERACTION, edit_cut},                    // "Cortar"
    {2, 3, KEEP_INTERACTION, edit_copy},                   // "Copiar"
    {2, 4, KEEP_INTERACTION, edit_paste},                  // "Pegar"
    {2, 5, RESET_FIRST, edit_delete},                      // "Borrar"
    {2, 6, RESET_FIRST, edit_select_all},                  // "Seleccionar todo"
    {2, 7, KEEP_WHILE_HIDE_SHOW, edit_review},             // "Revisar construcción"
    {2, 8, KEEP_INTERACTION, edit_regenerate},             // "Regenerar dibujo"
    {3, 1, KEEP_INTERACTION, options_toggle_side_bar},     // "Ocultar/Mostrar atributos"
    {3, 2, RESET_FIRST, options_preferences},              // "Preferencias..."
    {3, 3, RESET_FIRST, options_tool_editor},              // "Configuración de herramientas"
    {4, 1, KEEP_INTERACTION, help_toggle_message_window},  // "Ayuda"
    {4, 2, RESET_FIRST, show_about_box},                   // "Acerca de Plexo II..."
};

const CommandRow* find_command_row(int16_t menu, int16_t item) {
    for (const CommandRow& row : command_table)
        if (row.menu == menu && row.item == item) return &row;
    return nullptr;
}

bool resets_first(const CommandRow* row) {
    if (!row || row->reset == RESET_FIRST) return true;
    return row->reset == KEEP_WHILE_HIDE_SHOW && !hide_show_current();
}

// ------------------------------------------------------ attribute cells

struct AttributeCell {
    int16_t menu;
    int16_t cells;  // items of the group
    int16_t mask;   // the attribute bit it changes
};

constexpr AttributeCell attribute_cells[] = {
    {COLOUR_MENU, 15, 0x04},          // the fill colour (high four bits) with the fill selector, else the line colour
    {THICKNESS_MENU, 3, 0x01},        // thickness n - 1
    {DASH_MENU, 3, 0x02},             // dash word: dash pattern n
    {POINT_STYLE_MENU, 5, 0x08},      // style byte 1 (point) n - 1
    {ANGLE_STYLE_MENU, 3, 0x10},      // style byte 2 (angle mark), low four bits, n - 1
    {SEGMENT_STYLE_MENU, 4, 0x20},    // style byte 3 (segment) n - 1
    {AXES_STYLE_MENU, 4, 0x40},       // style byte 4 (axes) n - 1
    {TEXT_STYLE_MENU, 4, 0x80},       // style byte 5 (text) n - 1
};

void run_attribute_cell(int16_t menu, int16_t n) {
    const AttributeCell& cell = attribute_cells[menu - COLOUR_MENU];
    if (n < 1 || n > cell.cells) return;
    AttributeRecord& a = *current_attributes;
    const auto value = static_cast<uint8_t>(n - 1);
    int16_t mask = cell.mask;
    switch (menu) {
        case COLOUR_MENU:
            if (tool_state.attribute_flags & FILL_BIT) {
                a.colour = static_cast<uint8_t>((a.colour & 0x0F) | n << 4);
                mask = FILL_BIT;  // the selected objects change their fill, not their lines
            } else {
                a.colour = static_cast<uint8_t>((a.colour & 0xF0) | n);
            }
            break;
        case THICKNESS_MENU: a.thickness = value; break;
        case DASH_MENU: a.dash = static_cast<int16_t>(dash_patterns[n - 1]); break;
        case ANGLE_STYLE_MENU: a.style[1] = static_cast<uint8_t>((a.style[1] & 0xF0) | value); break;
        default: a.style[menu - POINT_STYLE_MENU] = value; break;
    }
    if (menu == COLOUR_MENU) {
        last_colour = static_cast<uint8_t>(n);
        apply_colour_to_text(COLOUR_MENU);
    }
    ObjectList* selection = current_figure ? current_figure->selection : nullptr;
    if (tool_state.mode == ToolMode::pointer && object_list_count(selection) > 0) {
        reset_undo(0);
        apply_attributes_to_objects(selection->objects, mask, ToolMode::none);
    }
}

}  // namespace

// ---------------------------------------------------------------- entries

void send_text_edit(GeomObject* target, int32_t code) {
    Event edit{};
    edit.type = KEY_DOWN;
    edit.message = code;
    drag_loop(&edit, target);
}

void dispatch_menu_command(int32_t command) {
    const int16_t menu = command_menu(command);
    const int16_t item = command_item(command);
    const bool is_tool_menu = menu >= FIRST_TOOL_MENU && menu <= LAST_TOOL_MENU;
    // A tool button without an item names no tool.
    if (is_tool_menu && item == 0) return;

    const bool hide_show_on_entry = hide_show_current();
    const bool fix_free_on_entry = tool_state.mode == ToolMode::fix_free;
    const int32_t tool_on_entry = last_tool_command;
    if (is_tool_menu) last_tool_command = command;

    const CommandRow* row = menu <= LAST_TOOL_MENU ? find_command_row(menu, item) : nullptr;
    if (menu <= LAST_TOOL_MENU && resets_first(row)) reset_interaction_after_command();

    if (command == 0) {
        menu_highlight_item(FIRST_TOOL_MENU, 1);
        last_tool_command = POINTER_COMMAND;
        run_tool_command(POINTER_COMMAND, tool_on_entry);
    } else if (row) {
        row->run();
    } else if (menu >= FIRST_ATTRIBUTE_MENU && menu <= LAST_ATTRIBUTE_MENU) {
        run_attribute_cell(menu, item);
    } else {
        run_tool_command(command, tool_on_entry);
    }

    if (hide_show_on_entry && !hide_show_current()) refresh_hidden_or_fixed(255);
    if (fix_free_on_entry && tool_state.mode != ToolMode::fix_free) refresh_hidden_or_fixed(0);
}

void reset_interaction_after_command() {
    flush_animation_rects();
    end_drag_free_moving_list();
    marquee_valid = 0;
    full_restore = 255;
    flush_temporary_drawing();
    full_restore = 0;
    set_text_focus(nullptr);
    if (current_figure) remove_empty_text_objects();
    calculator_entry_focus = 0;
    calculator_object = nullptr;
    if (palette_window) palette_close();
    reset_temporary_drawing();
    if (current_kind) clear_variant_type_marks(current_kind);
    if (leave_sub_construction() && current_kind) clear_variant_type_marks(current_kind);
    tool_state.mode = ToolMode::pointer;
    tool_state.attribute_flags = 0;
    current_kind = nullptr;
    reset_driver_state();
    reset_redefine_state();
    reset_hover_state();
    if (current_figure) restore_saved_selection();
    calculator_show();
}

void refresh_hidden_or_fixed(uint8_t show) {
    if (!current_figure || current_figure->count == 0) return;
    hide_mouse_cursor();
    const ToolMode mode = tool_state.mode;
    const int16_t selector = tool_state.attribute_flags;
    tool_state.mode = show ? ToolMode::attribute : ToolMode::fix_free;
    if (show) tool_state.attribute_flags = HIDE_SHOW;
    walk_figure_objects(show);
    tool_state.mode = mode;
    tool_state.attribute_flags = selector;
    draw_every_object_twice();
    show_mouse_cursor();
}

// The object is drawn in line colour 0, the background: hidden objects lose
// their dimmed picture, fixed ones their pin.
void walk_figure_objects(uint8_t show) {
    const int16_t target = raster.target;
    const uint8_t temporary = raster.temporary;
    raster.temporary = 0;
    for (int16_t pass : {2, 1}) {
        raster.target = pass;
        for_each_object([show](GeomObject* o) {
            const bool wanted = show ? !(o->flags & OBJ_SHOWN) : (o->flags & OBJ_FIXED) != 0;
            if (!wanted) return;
            const uint8_t colour = o->colour;
            o->colour = static_cast<uint8_t>(colour & 0xF0);
            draw_object(o);
            o->colour = colour;
        });
    }
    raster.target = target;
    raster.temporary = temporary;
}

int16_t apply_colour_to_text(int16_t menu_id) {
    GeomObject* focus = current_figure ? current_figure->focus : nullptr;
    if (focus && focus->text_box) {
        GeomObject* single = single_number_in_focus();
        if (single != several_numbers) {
            if (menu_id == COLOUR_MENU) send_text_edit(single ? single : focus, edit_colour_code(last_colour));
            return 0;
        }
    }
    const ToolKind* kind = current_kind;
    const int16_t builds = kind && kind->type ? kind->type->code : 0;
    if (kind && (kind == &tool_kinds[KIND_LABEL] || (builds >= TYPE_TEXT && builds <= TYPE_TABLE))) {
        if (menu_id == COLOUR_MENU) set_textbox_style(nullptr, 3, last_colour);
        return 0;
    }
    return 127;
}

void close_message_window() {
    if (!message_window) return;
    dispose_window(message_window);
    message_window = nullptr;
    set_drawing_bottom(0);
}
