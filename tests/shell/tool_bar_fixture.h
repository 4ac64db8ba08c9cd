// The tool bar as start-up builds it, on the program's white screen, for
// the menus-file and editor tests; and the bar written out as one line per
// button, to compare arrangements.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "figure/figure.h"
#include "shell/menu_bar.h"
#include "shell/menu_editor.h"
#include "shell/menu_password.h"
#include "shell/menus_file.h"
#include "shell/toolbox/toolbox.h"
#include "tests/support/program_screen.h"

class ToolBarFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(load_program_fonts());
        ASSERT_TRUE(init_tool_table());
        ASSERT_TRUE(build_menus_and_toolbar());
        clear_menu_password();
    }
    void TearDown() override {
        leave_editor();
        clear_menu_password();
        free_every_menu();
        for (Window** w : {&tool_bar_window, &side_bar_window}) {
            dispose_window(*w);
            *w = nullptr;
        }
        set_menu_look(255);
    }

    // The editor's state as it opens, without its dialog.
    static void enter_editor() {
        menu_editor_state = {};
        menu_editor_state.trash_x = trash_menu->origin_x;
        menu_editor_state.changed = menu_editor_state.restorable = 255;
        menu_state.editor_mode = 255;
        menuedit_append_trash();
    }
    static void leave_editor() {
        menuedit_remove_trash();
        menu_state.editor_mode = 0;
        menu_editor_state = {};
    }

    static Menu* button(int16_t id) { return menu_by_id(id); }

    // English name of a menu item (its text when it names no tool).
    static std::string name_of(const char* text) {
        if (const ToolKind* kind = find_tool_by_name(text, 0)) return kind->english_name;
        if (const int16_t row = find_attribute_tool_by_name(text, 0); row > 0) return attribute_tools[row - 1].english_name;
        return text ? text : "(null)";
    }

    // "id@x+gap: item item+gap ..." for one menu.
    static std::string describe(const Menu* m) {
        std::string out = std::to_string(m->id) + "@" + std::to_string(m->origin_x) + "+" + std::to_string(m->group_gap) + ":";
        for (int16_t n = 1; n <= menu_item_count(m); n++) {
            out += " " + name_of(m->item_texts[n]);
            if (m->item_gaps && m->item_gaps[n] && n > 1) out += "+" + std::to_string(m->item_gaps[n]);
        }
        return out;
    }

    // Every button, then the Trash, a line each.
    static std::string describe_bar() {
        std::string out;
        for (int16_t i = 0; tool_menu_list && tool_menu_list[i]; i++)
            if (tool_menu_list[i] != trash_menu) out += describe(tool_menu_list[i]) + "\n";
        if (trash_menu) out += describe(trash_menu) + "\n";
        return out;
    }

    // The button line for id alone.
    static std::string describe_button(int16_t id) {
        const Menu* m = menu_by_id(id);
        return m ? describe(m) : "(none)";
    }
};
