// Start-up in its fixed order, and the end of the program.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "calc/calc.h"
#include "conics/conics.h"
#include "docs/docs.h"
#include "docs/figure_files.h"
#include "docs/macro_text.h"
#include "figure/figure.h"
#include "figure/random.h"
#include "platform/bgi.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "shell/application.h"
#include "shell/commands.h"
#include "shell/menu_bar.h"
#include "shell/menu_editor.h"
#include "shell/menus_file.h"
#include "shell/shell.h"
#include "shell/shell_texts.h"
#include "shell/toolbox/windows.h"
#include "view/operations.h"
#include "view/view.h"

char* program_directory;

namespace {

char* heap_copy(const std::string& s) {
    auto* copy = static_cast<char*>(mem_alloc(static_cast<int32_t>(s.size() + 1)));
    if (copy) std::memcpy(copy, s.c_str(), s.size() + 1);
    return copy;
}

// save_command's answer when the user cancelled (nothing was written).
constexpr int16_t SAVE_CANCELLED = 2;

int answer_fail(int) {
    critical_error_seen = 255;
    return 3;
}

// The program's drive and directory become current; the directory is kept.
void enter_program_directory(const char* program_path) {
    std::string path = program_path;
    if (path.size() >= 2 && path[1] == ':')
        dos_set_drive(std::tolower(static_cast<unsigned char>(path[0])) - 'a');
    size_t cut = path.find_last_of("\\/");
    std::string dir = cut == std::string::npos ? dos_full_path(".") : path.substr(0, cut);
    dos_chdir((dir.size() == 2 && dir[1] == ':') ? (dir + "\\").c_str() : dir.c_str());
    program_directory = heap_copy(dir);
}

// A start-up that cannot go on: the graphics system is closed, the reason
// is on standard error, and the exit code says it failed.
[[noreturn]] void end_after_failure(const char* message) {
    if (message) std::fputs(message, stderr);
    reset_mouse_driver();
    closegraph();
    bios_write_char(7);
    std::exit(1);
}

// The same after the reason has been shown in a message box. A headless
// box keeps its text on standard error itself; a window's does not.
[[noreturn]] void end_after_shown_failure(const char* text) {
    show_message_box(text);
    if (host.name != headless_host.name) std::fprintf(stderr, "plexo2: %s\n", text);
    end_after_failure(nullptr);
}

// The window of the figure, below the menu bar and the tool bar, with the
// coordinate origin at its centre.
void create_drawing_window() {
    Rect frame{2, static_cast<int16_t>(menu_metrics.tool_bar_height + 42), 638, 478};  // the menu-bar height is the tool bar's
    drawing_window = new_window(frame, 5);
    if (!drawing_window) end_after_failure("plexo2: not enough memory for the drawing window\n");
    drawing_window->visible = 1;
    drawing_window->title = "Figura";
    drawing_window->role = ROLE_DRAWING;
    show_window(drawing_window);
    set_port(&drawing_window->port);
    set_origin(static_cast<int16_t>((frame.left - frame.right) / 2), static_cast<int16_t>((frame.top - frame.bottom) / 2));
}

// The answer closing the figure goes by: asked unless no_question. A
// question that could not be asked keeps the figure, unless the program is
// ending: then nothing could keep it, and waiting for an answer that cannot
// come would leave no way out.
CloseAnswer closing_answer(uint8_t no_question, bool quitting) {
    if (no_question) return DISCARD;
    const CloseAnswer r = ask_save_before_close();
    if (r == NOT_ASKED) return quitting ? DISCARD : CANCEL;
    return r;
}

// Saves when the answer asks for it; false when the save was cancelled.
bool save_if_asked(CloseAnswer r) {
    if (r != SAVE && r != SAVE_UNDER_NEW_NAME) return true;
    return save_command("*.fig", nullptr, r == SAVE_UNDER_NEW_NAME ? 255 : 0) != SAVE_CANCELLED;
}

// The figure is about to be freed: the pointer tool (or the calculator)
// back and the text focus taken off, as release_figure does.
void release_figure_tools() {
    if (current_kind == &tool_kinds[KIND_FORMULA]) {
        if (calculator_object) calculator_show();
    } else {
        dispatch_menu_command(0);
    }
    set_text_focus(nullptr);
}

// The figure and its undo copy freed, the pointer tool (or the calculator)
// brought back and the text focus taken off; the current figure is none.
void release_figure() {
    release_figure_tools();
    if (current_figure) {
        free_figure(current_figure->undo_partner);
        free_figure(current_figure);
    }
}

// The file commands' question before a figure is replaced: while
// reverting, "OK" to discard the changes; otherwise the save question and
// the save it asks for.
bool settle_figure_before_replace() {
    const CloseAnswer r = closing_answer(0, false);
    if (r == CANCEL) return false;
    if (reverting) return r == SAVE || r == SAVE_UNDER_NEW_NAME || r == DISCARD;
    return save_if_asked(r);
}

void show_new_figure() {
    if (drawing_window) {
        set_port(&drawing_window->port);
        fill_rect(COORD_LOCAL, drawing_window->port.port_rect, 0);
        draw_window_frame(drawing_window);
    }
    invalidate_main_windows();
    update_axes_menu_text();
}

// The menus files of the file commands: the bar written with its used
// macros, and read in place of the bar, after which the pointer is the
// current tool and its button shows it (as after the editor, or a figure
// opened).
std::string build_menus_text() { return save_menus_file(1); }

const char* read_menus_text_in(const char* text, int32_t length, uint8_t mac_edition, int32_t* line) {
    const MenusReadResult result = read_menus_file(text, length, mac_edition);
    *line = result.line;
    if (!result.read) return result.reason;
    dispatch_menu_command(0);
    return nullptr;
}

// The editor's "Guardar \rarchivo": always under a name the user chooses.
void save_menus_from_editor() { save_command("*.men", nullptr, 255); }

Menu* the_trash_menu() { return trash_menu; }

// A tool no menu holds goes to the end of the Trash.
void add_to_trash(ToolKind* kind) {
    if (!trash_menu || !kind) return;
    if (insert_menu_item(trash_menu, kind->icon ? kind->icon : icon_at(nullptr, 0, 0), kind->name, -1, 0))
        show_trash_icon(trash_menu);
}

}  // namespace

void install_operations() {
    install_conic_operations();
    install_value_operations();
    install_view_operations();
    model_hooks.set_undo_item_text = set_undo_item_text;
    install_calculator_hooks();
    model_hooks.add_macro_to_tool_bar = add_macro_to_tool_bar;
    document_hooks = DocumentHooks{};
    document_hooks.settle_figure = settle_figure_before_replace;
    document_hooks.release_tools = release_figure_tools;
    document_hooks.show_new_figure = show_new_figure;
    document_hooks.build_menus_text = build_menus_text;
    document_hooks.read_menus_text = read_menus_text_in;
    document_hooks.trash_menu = the_trash_menu;
    document_hooks.add_to_trash = add_to_trash;
    menu_editor_hooks.save_menus_command = save_menus_from_editor;
    figure_clipboard_header = build_figure_header;
    menus_file_hooks = MenusFileHooks{write_menus_macros, read_menus_macros, find_menus_macro, end_menus_macros};
}

void start_program(int argc, char** argv) {
    install_toolbox_hooks();
    install_operations();
    txtwin_init();

    memory_reserve.reserve[0] = mem_alloc(1000000);
    if (!memory_reserve.reserve[0]) {
        std::fprintf(stderr, "%s\n", shell_texts[ShellText::NO_MEMORY_TO_LOAD]);
        bios_key_read();
        std::exit(1);
    }
    mem_free(&memory_reserve.reserve[0]);

    // The files to open are named relative to where the program was started.
    std::vector<std::string> files;
    for (int i = 1; i < argc; i++) files.push_back(dos_full_path(argv[i]));

    enter_program_directory(argv[0]);
    if (!program_directory) {
        std::fputs("plexo2: not enough memory for the program's folder\n", stderr);
        std::exit(1);
    }
    read_write_printer_config(PRINTER_CONFIG_READ);

    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    if (int code = graphresult(); code != grOk) {
        std::fprintf(stderr, " Graphics System Error: %s\n", grapherrormsg(code));
        std::exit(1);
    }
    init_palette();
    dos_set_critical_error_handler(answer_fail);
    setcolor(7);
    bar(0, 0, 640, 480);
    setcolor(0);
    init_mouse();
    show_mouse_cursor();
    // Headless runs repeat: their random choices start from one seed.
    seed_random_numbers(host.name == headless_host.name ? 1 : static_cast<uint32_t>(std::time(nullptr)));
    init_calculator();
    init_screen_port();
    if (!init_fonts_and_icons()) end_after_failure(nullptr);
    init_default_font();
    if (!raster_init()) end_after_failure("plexo2: not enough memory for the screen buffers\n");

    if (!init_tool_table() || !init_global_lists() || !alloc_draw_buffers())
        end_after_failure("plexo2: not enough memory for the figure\n");
    if (!build_menus_and_toolbar() || !load_dialog_templates())
        end_after_failure("plexo2: not enough memory for the menus\n");
    init_menu_bar_main();
    init_menu_bar_tools();
    if (!tool_bar_window) end_after_failure("plexo2: not enough memory for the menus\n");
    if (create_origin_and_axes() != 0) end_after_failure("plexo2: not enough memory for the figure\n");
    reset_undo(0);
    create_drawing_window();
    dispatch_menu_command(0);
    configure_tool(current_kind);
    save_restore_screen(2);
    show_about_box();

    for (const std::string& file : files) open_file(0, file.c_str());

    // The reserve: earlier frees may already have taken some blocks.
    for (void*& slot : memory_reserve.reserve)
        if (!slot) slot = mem_alloc(RESERVE_BLOCK_SIZE);
    take_alert_reserve();
    for (void* slot : memory_reserve.reserve)
        if (!slot) end_after_shown_failure(shell_texts[ShellText::NO_MEMORY_TO_RUN]);
    if (!memory_reserve.alert_block) end_after_shown_failure(shell_texts[ShellText::NO_MEMORY_TO_RUN]);

    for (;;) {
        if (quit_requested) quit_command(0);
        else main_loop_pass();
    }
}

void quit_command(uint8_t no_question) {
    palette_close();
    const CloseAnswer r = closing_answer(no_question, true);
    quit_requested = r != CANCEL && save_if_asked(r) ? 255 : 0;
    if (!quit_requested) return;
    release_figure();
    terminate_program();
}

CloseAnswer ask_save_before_close() {
    if (!current_figure || !(current_figure->state & FIGURE_MODIFIED)) return DISCARD;
    if (reverting) {
        set_alert_text(shell_texts[ShellText::DISCARD_CHANGES], "", "", "");
        return static_cast<CloseAnswer>(run_alert(131));
    }
    set_alert_text(shell_texts[ShellText::SAVE_BEFORE], drawing_window ? drawing_window->title : "",
                   shell_texts[ShellText::SAVE_AFTER], "");
    const auto r = static_cast<CloseAnswer>(run_alert(129));
    if (r == SAVE) return (current_figure->state & FIGURE_HAS_FILE) ? SAVE : SAVE_UNDER_NEW_NAME;
    return r;
}

bool close_figure(uint8_t no_question) {
    const CloseAnswer r = closing_answer(no_question, false);
    if (r == CANCEL) return false;
    if (reverting && (r == SAVE || r == SAVE_UNDER_NEW_NAME)) return true;  // the reader replaces the figure
    if (!save_if_asked(r)) return false;
    release_figure();
    if (drawing_window) {
        drawing_window->title = "Figura";
        set_port(&drawing_window->port);
        fill_rect(COORD_LOCAL, drawing_window->port.port_rect, 0);
        draw_window_frame(drawing_window);
    }
    // Without a figure the program cannot go on: it says so and ends.
    if (!new_figure_record() || create_origin_and_axes() != 0)
        end_after_shown_failure("No queda memoria para una figura nueva.");
    reset_undo(0);
    invalidate_main_windows();
    update_axes_menu_text();
    return true;
}

void terminate_program() {
    reset_mouse_driver();
    closegraph();
    std::exit(0);
}
