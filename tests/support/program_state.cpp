// Every test of a test program starts from the state the program's start-up
// gives, whatever an earlier test of the same process left: the drive
// setting and the DOS layer's drives, directories, open files and critical
// error handler; the heap's ceiling and its fault hooks; the memory reserve
// held and no failure noted; no figure (each test makes its own); the
// windows; the menus and the menu state; the mouse button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/dos.h"
#include "platform/extender.h"
#include "platform/mouse_driver.h"
#include "figure/figure.h"
#include "shell/menu_bar.h"
#include "shell/menu_editor.h"
#include "shell/menu_password.h"
#include "shell/toolbox/menus.h"
#include "shell/toolbox/toolbox.h"
#include "tests/support/program_screen.h"

namespace {

// What the process began with, taken before the first test.
struct StartState {
    std::optional<std::string> drives;  // PLEXO2_DRIVES, or none when unset
    size_t heap_limit = 0;              // the heap's ceiling from its setting
};

StartState start_state;

class ProgramState : public testing::EmptyTestEventListener {
  public:
    void OnTestProgramStart(const testing::UnitTest&) override {
        if (const char* drives = std::getenv("PLEXO2_DRIVES")) start_state.drives = drives;
        start_state.heap_limit = extender_limit();
    }
    void OnTestStart(const testing::TestInfo&) override { restore_start_up_state(); }
};

const bool program_state_listened = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ProgramState);
    return true;
}();

// The current tool and what the tracking left, as before the bars are built.
void clear_menu_state() {
    MenuState& s = menu_state;
    s.current_tool_item = -1;
    s.popup_active = s.outline_shown = s.editor_mode = 0;
    s.first_visible = s.last_visible = s.highlighted = 0;
    s.shown = {};
    preview_item = 0;
    no_preview = 0;
    set_menu_look(255);
}

}  // namespace

void free_every_menu() {
    for (Menu*& m : menu_bar_list) {
        free_menu(m, 0);
        m = nullptr;
    }
    free_menu_list(0);
    for (Menu*& m : side_bar_list) {
        free_menu(m, 0);
        m = nullptr;
    }
    free_menu(trash_menu, 0);
    trash_menu = nullptr;
}

void restore_start_up_state() {
    if (start_state.drives) setenv("PLEXO2_DRIVES", start_state.drives->c_str(), 1);
    else unsetenv("PLEXO2_DRIVES");
    dos_reset();  // also closes the files left open and disarms its fault hooks
    dos_set_critical_error_handler(nullptr);
    extender_set_limit(start_state.heap_limit);
    extender_fail_allocation(0);
    extender_fail_all_allocations(false);
    default_text_style = DefaultTextStyle{0, 1, 15};
    textbox_keeping_height = nullptr;
    MemoryReserve& m = memory_reserve;
    m.probing = m.low_memory = m.reserve_spent = 0;
    for (void*& slot : m.reserve)
        if (!slot) slot = mem_alloc(RESERVE_BLOCK_SIZE);
    take_alert_reserve();
    if (current_figure) {
        free_figure(current_figure->undo_partner);
        free_figure(current_figure);
    }
    close_every_window();
    menuedit_remove_trash();  // a test that left the editor running
    menu_editor_state = {};
    clear_menu_password();
    free_every_menu();
    clear_menu_state();
    mouse_driver_set_button(0, false);
}
