// The tool commands: a tool kind of the tool bar, or one of the attribute
// tools (pointer, trace, animation, fix/free, attribute changes, the axes
// item, macro definition); and the axes item's text.
#include <cstring>

#include "docs/docs.h"
#include "figure/figure.h"
#include "shell/commands.h"
#include "shell/menu_bar.h"
#include "shell/shell.h"
#include "view/view.h"

namespace {

constexpr uint8_t MACRO_SAVED = 0x04;  // MacroBody.options: save the macro to a file

// The help line of the tool chosen, shown at once when the message window is open.
void show_help(const char* help) {
    message_text = help;
    if (message_window) message_window_show();
}

// The texts of the axes item; code page 437 is plain ASCII for both.
constexpr const char* HIDE_AXES = "Ocultar ejes";
constexpr const char* SHOW_AXES = "Mostrar ejes";

bool axes_shown() {
    const GeomObject* axes = current_figure && current_figure->count >= 2 ? object_by_number(2) : nullptr;
    return axes && axes->type && axes->type->code == TYPE_AXES && (axes->flags & OBJ_SHOWN);
}

struct AxesItem {
    Menu* menu;
    int16_t item;
};

AxesItem find_axes_item() {
    for (int16_t i = 0; tool_menu_list && tool_menu_list[i]; ++i) {
        Menu* menu = tool_menu_list[i];
        for (int16_t n = 1; menu->item_texts && n <= menu_item_count(menu); ++n) {
            const char* text = menu->item_texts[n];
            if (text && (std::strcmp(text, HIDE_AXES) == 0 || std::strcmp(text, SHOW_AXES) == 0)) return {menu, n};
        }
    }
    return {nullptr, 0};
}

// The item (and the attribute tool's name, which the look-up compares with
// it) says what the item does next; its icon shows the axes as they are.
// True when the icon changed.
bool set_axes_item(AxesItem where, bool shown) {
    AttributeTool& row = attribute_tools[SHOW_AXES_ROW];
    row.name = shown ? HIDE_AXES : SHOW_AXES;
    if (!where.menu) return false;
    where.menu->item_texts[where.item] = row.name;
    const void** data = menu_data_array(where.menu);
    if (!data) return false;
    const void* icon = shown ? show_axes_second_icon : row.icon;
    const void* old = data[where.item];
    if (data[0] == old) data[0] = icon;
    data[where.item] = icon;
    return old != icon;
}

void redraw_tool_button(Menu* menu) {
    if (!tool_bar_window || !menu) return;
    Port* kept;
    get_port(&kept);
    set_port(&tool_bar_window->port);
    int16_t result = 0;
    Point point = {0, 0};
    menu->proc(menu, MenuTitleDraw, 0, &result, &point);
    set_port(kept);
}

// The axes item shows or hides the origin and the axes, and the grid on
// them when it is shown or hidden with them; then the tool that was current
// comes back.
void toggle_axes(int32_t command, int32_t tool_on_entry) {
    Figure* f = current_figure;
    if (f && f->count >= 2) {
        GeomObject* list[4] = {object_by_number(1), object_by_number(2), nullptr, nullptr};
        GeomObject* third = f->count > 2 ? object_by_number(3) : nullptr;
        if (third && third->type && third->type->code == TYPE_GRID &&
            (third->flags & OBJ_SHOWN) == (list[1]->flags & OBJ_SHOWN))
            list[2] = third;
        apply_attributes_to_objects(list, HIDE_SHOW, ToolMode::none);
    }
    const AxesItem where = find_axes_item();
    set_axes_item(where, axes_shown());
    if (where.menu) menu_highlight_item(where.menu->id, where.item);
    // The item itself never stays the tool: going back to it would come here again.
    const int32_t back = tool_on_entry == command ? POINTER_COMMAND : tool_on_entry;
    menu_highlight_item(command_menu(back), command_item(back));
    dispatch_menu_command(back);
}

// The hidden objects are drawn dimmed on the screen, which then becomes the
// off-screen copy.
void show_hidden_objects() {
    hide_mouse_cursor();
    raster.temporary = 0;
    raster.target = 1;
    for (GeomObject* o : figure_objects())
        if (!(o->flags & OBJ_SHOWN)) draw_object(o);
    show_mouse_cursor();
    save_restore_screen(2);
}

void define_macro_command() {
    ToolKind* macro = define_macro();
    int16_t last = 0;
    while (macro && macro->methods && macro->methods[last]) ++last;
    const ConstructionMethod* method = last > 0 ? macro->methods[last - 1] : nullptr;
    if (method && method->steps && (method->steps->options & MACRO_SAVED)) save_command("*.mac", macro, 255);
    dispatch_menu_command(0);
}

void run_attribute_tool(const AttributeTool& row, int32_t command, int32_t tool_on_entry) {
    if (row.mode == ToolMode::axes_item) {
        toggle_axes(command, tool_on_entry);
        return;
    }
    Figure* f = current_figure;
    tool_state.mode = row.mode;
    switch (row.mode) {
        case ToolMode::pointer:
            if (row.attribute) tool_state.pointer_variant = row.attribute;
            break;
        case ToolMode::trace:
            if (f) set_temporary_selection(f->redraw_list);
            break;
        case ToolMode::fix_free:
            redraw_figure(0);
            undo_step_due = 255;
            break;
        case ToolMode::attribute:
            if (row.attribute) tool_state.attribute_flags = row.attribute;
            if (tool_state.attribute_flags == HIDE_SHOW) show_hidden_objects();
            else palette_groups(tool_state.attribute_flags);
            undo_step_due = 255;
            break;
        case ToolMode::macro_definition:
            if (row.attribute == 1 && f) set_temporary_selection(f->macro_initial);
            if (row.attribute == 2 && f) set_temporary_selection(f->macro_final);
            if (row.attribute == 3) define_macro_command();
            break;
        default:
            break;
    }
    show_help(row.help);
}

}  // namespace

void run_tool_command(int32_t command, int32_t tool_on_entry) {
    if (ToolKind* kind = find_tool_by_name(nullptr, command)) {
        current_kind = kind;
        if (current_figure) set_temporary_selection(current_figure->picked);
        tool_state.mode = ToolMode::construction;
        show_help(kind->help);
        return;
    }
    const int16_t row = find_attribute_tool_by_name(nullptr, command);
    if (row == 0) {
        menu_highlight_item(FIRST_TOOL_MENU, 1);
        last_tool_command = POINTER_COMMAND;
        return;
    }
    run_attribute_tool(attribute_tools[row - 1], command, tool_on_entry);
}

void update_axes_menu_text() {
    const AxesItem where = find_axes_item();
    if (!set_axes_item(where, axes_shown())) return;
    redraw_tool_button(where.menu);
    menu_highlight_item(FIRST_TOOL_MENU, 1);
}
