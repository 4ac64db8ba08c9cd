// The Edit menu's undo item.
#include "shell/commands.h"
#include "shell/shell.h"

// The text replaces item 1 of "Edición" (menu 2); nothing before the menu
// bar is built.
void set_undo_item_text(const char* text) {
    Menu* edit = menu_bar_list[EDIT_MENU - 1];
    if (!edit || !edit->item_texts || menu_item_count(edit) < 1) return;
    edit->item_texts[1] = text;
}
