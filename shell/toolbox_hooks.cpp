// What the application lends the toolbox, installed at start-up: the names
// of its windows, which the toolbox clears when it disposes of them, the
// operations of the side-bar menus, the palette's and the editor's answers
// to the menu tracking, and the F3 screen copy.
#include "calc/calc.h"
#include "docs/docs.h"
#include "figure/figure.h"
#include "shell/menu_bar.h"
#include "shell/menu_editor.h"
#include "shell/shell.h"
#include "shell/toolbox/windows.h"
#include "view/view.h"

void install_toolbox_hooks() {
    for (Window** name : {&drawing_window, &palette_window, &calculator_window}) register_window_name(name);
    menu_hooks = {
        .colour_cell_proc = colour_cell_menu_proc,
        .icon_choice_proc = icon_choice_menu_proc,
        .hide_palette_outline = palette_outline_hide,
        .rebuild_palette = palette_rebuild,
        .select_attribute_item = select_attribute_item,
        .adjust_gap = menuedit_adjust_gap,
    };
    copy_screen_hook = [] { copy_selection(255); };
}
