/*
 * Drives the program through dispatch_menu_command() and checks what a command leaves in the
 * global state: tool mode, undo item, attribute record, windows and pixels. The Commands fixture
 * builds the program as at start-up, and the fixtures derived from it add a number object, a
 * hidden segment or a full heap. A call that waits for the mouse needs its script started
 * beforehand, since it does not return until the click has been played. Much of the state is
 * global and outlives a test, so SetUp() restores what an earlier one may have used up. The tests
 * of the memory report do without the fixture.
 */
#include <gtest/gtest.h>

#include "shell/toolbox/toolbox_internal.h"
#include "tests/support/program_screen.h"

#include <cstring>
#include <string>

#include "calc/calc.h"
#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "platform/bios.h"
#include "platform/extender.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "platform/vga.h"
#include "shell/application.h"
#include "shell/commands.h"
#include "shell/menu_bar.h"
#include "shell/menu_editor.h"
#include "shell/shell.h"
#include "shell/toolbox/toolbox.h"
#include "view/attributes.h"
#include "view/view.h"

namespace {

// Packs a command with the menu number in the high 16 bits and the item in the low ones: code(2,
// 1) is 0x20001.
constexpr int32_t code(int32_t menu, int32_t item) { return menu << 16 | item; }

// The program as start-up leaves it: tables, the first figure with its
// undo partner, the menus, the drawing window, the pointer.
class Commands : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(load_program_fonts());
        init_mouse();
        bios_clear_keyboard();
        flush_events(EVERY_EVENT);
        // Only empty slots are filled: the reserve is global, and a test that gives up a block
        // leaves a gap for the next SetUp() to close.
        for (void*& slot : memory_reserve.reserve)
            if (!slot) slot = mem_alloc(RESERVE_BLOCK_SIZE);
        install_operations();
        ASSERT_TRUE(init_tool_table());
        ASSERT_TRUE(init_global_lists());
        ASSERT_EQ(create_origin_and_axes(), 0);
        reset_undo(0);
        build_menus_and_toolbar();
        // The menu bar's texts outlive a test: the undo item's as start-up
        // leaves it.
        set_undo_item_text(initial_undo_item.c_str());
        drawing_window = new_window({2, 70, 638, 478}, 5);
        ASSERT_NE(drawing_window, nullptr);
        drawing_window->role = ROLE_DRAWING;
        drawing_window->visible = 1;
        show_window(drawing_window);
        set_port(&drawing_window->port);
        // The window's rectangle is 636 by 408 pixels, so half of each puts the point (0, 0) in
        // its middle, at (320, 274) on the screen. set_port() comes first because set_origin()
        // names no port and works on the current one.
        set_origin(-318, -204);
        dispatch_menu_command(0);
    }

    void TearDown() override { stop_headless_script(); }

    // Pressed and released at p (held 10 ticks), with a last action far
    // enough ahead that whatever waits for the click has returned before it.
    static void click_at(Point p) {
        const std::string xy = std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
        std::vector<ScriptAction> actions;
        std::string error;
        ASSERT_TRUE(parse_script("move " + xy + "down " + xy + "wait 10\nup " + xy + "wait 400\nmove 600 470\n",
                                 &actions, &error));
        // When the script runs out the process ends with a failure, so a call that missed its
        // click stops the run instead of waiting for good.
        start_headless_script(std::move(actions), "/tmp", [] { std::_Exit(1); });
    }

    static Rect drawing_content() { return get_window_content_rect(drawing_window); }
    static const char* undo_item_text() { return menu_bar_list[1]->item_texts[1]; }
    static inline const std::string initial_undo_item = "Deshacer/Rehacer:Ctrl+Z";
    static std::string item_text(int32_t command) {
        Menu* menu = menu_by_id(static_cast<int16_t>(command >> 16));
        return menu ? menu->item_texts[command & 0xFFFF] : "";
    }
};

// What a tool command leaves: the mode, its sub-mode or selector, the kind.
struct ToolCase {
    int32_t command;
    const char* item;  // the item's text, to tie the case to the tool bar
    int32_t remembered;  // last_tool_command afterwards
    uint8_t mode;
    int16_t variant;   // tool_state.pointer_variant in mode 2, tool_state.attribute_flags in mode 6
    int16_t kind_row;  // -1: no tool kind
};

TEST_F(Commands, EachToolItemSetsItsModeAndOnlyTheConstructionsATool) {
    const ToolCase cases[] = {
        {code(128, 1), "Puntero", code(128, 1), 2, 1, -1},
        {code(128, 2), "Giro", code(128, 2), 2, 2, -1},
        {code(128, 3), "Semejanza", code(128, 3), 2, 3, -1},
        {code(128, 4), "Giro y semejanza", code(128, 4), 2, 4, -1},
        {code(129, 1), "Punto", code(129, 1), 1, 0, KIND_PT},
        {code(130, 2), "Segmento", code(130, 2), 1, 0, KIND_SEG},
        {code(137, 5), "Fijar / Liberar", code(137, 5), 5, 0, -1},
        {code(137, 6), "Traza activada/desactivada", code(137, 6), 3, 0, -1},
        {code(137, 7), "Animación", code(137, 7), 4, 0, -1},
        {code(137, 8), "Animación múltiple", code(137, 8), 9, 0, -1},
        {code(138, 1), "Ocultar/Mostrar", code(138, 1), 6, HIDE_SHOW, -1},
        {code(138, 2), "Color", code(138, 2), 6, 0x04, -1},
        {code(138, 3), "Rellenar", code(138, 3), 6, 0x200, -1},
        {code(138, 4), "Grosor", code(138, 4), 6, 0x01, -1},
        {code(138, 6), "Modificar apariencia", code(138, 6), 6, 0xF8, -1},
        {code(134, 1), "Objeto inicial", code(134, 1), 7, 0, -1},
        {code(134, 3), "Definir macro", POINTER_COMMAND, 2, 1, -1},  // no macro is made: back to the pointer
    };
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(c.item);
        dispatch_menu_command(0);
        // The menus hold code page 437, one byte a letter, so the accented names in the table have
        // to be converted before they can match.
        ASSERT_EQ(item_text(c.command), cp437_from_utf8(c.item));
        dispatch_menu_command(c.command);
        EXPECT_EQ(static_cast<int>(tool_state.mode), c.mode);
        if (c.mode == 2) {
            EXPECT_EQ(tool_state.pointer_variant, c.variant);
        }
        if (c.mode == 6) {
            EXPECT_EQ(tool_state.attribute_flags, c.variant);
        }
        EXPECT_EQ(current_kind, c.kind_row < 0 ? nullptr : &tool_kinds[c.kind_row]);
        EXPECT_EQ(last_tool_command, c.remembered);
        if (c.kind_row >= 0) {
            EXPECT_EQ(message_text, tool_kinds[c.kind_row].help);
        }
    }
}

TEST_F(Commands, ModeToolsInstallTheirListAsTheSelectionAndTheAttributeToolsTheirPaletteGroups) {
    Figure* f = current_figure;
    dispatch_menu_command(code(137, 6));  // trace: the traced objects show as the selection
    EXPECT_EQ(f->selection, f->redraw_list);
    dispatch_menu_command(code(134, 2));  // final objects
    EXPECT_EQ(f->selection, f->macro_final);
    dispatch_menu_command(code(129, 1));  // a construction: its picks
    EXPECT_EQ(f->selection, f->picked);
    dispatch_menu_command(0);
    EXPECT_NE(f->selection, f->picked);  // the figure's own selection is back

    dispatch_menu_command(code(138, 6));
    // Bits 3 to 7 of 0xF8 show up as entries 3 to 7. "Rellenar" has 0x200, a bit above these
    // eight, and opens entry 0 instead.
    EXPECT_EQ(menu_state.shown, (std::array<uint8_t, 8>{0, 0, 0, 255, 255, 255, 255, 255}));
    dispatch_menu_command(code(138, 3));
    EXPECT_EQ(menu_state.shown, (std::array<uint8_t, 8>{255, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(undo_step_due, 255);
}

TEST_F(Commands, UnknownItemsBringThePointerAndAToolButtonWithoutAnItemDoesNothing) {
    dispatch_menu_command(code(129, 1));
    ASSERT_EQ(current_kind, &tool_kinds[KIND_PT]);

    dispatch_menu_command(code(129, 0));  // no item: not a command
    EXPECT_EQ(current_kind, &tool_kinds[KIND_PT]);
    EXPECT_EQ(tool_state.mode, ToolMode::construction);
    EXPECT_EQ(last_tool_command, code(129, 1));

    // Item 0 is passed over on a tool button but not everywhere: code(1, 0) brings the pointer,
    // where code(129, 0) above changed nothing. The point tool is chosen again in each pass, so
    // that the pointer is a result and not a leftover.
    for (int32_t command : {code(131, 9), code(1000, 1), code(1, 0), code(4, 7)}) {
        SCOPED_TRACE(command);
        dispatch_menu_command(code(129, 1));
        dispatch_menu_command(command);
        EXPECT_EQ(tool_state.mode, ToolMode::pointer);
        EXPECT_EQ(current_kind, nullptr);
        EXPECT_EQ(last_tool_command, POINTER_COMMAND);
        EXPECT_EQ(menu_state.current_tool_menu, menu_by_id(128));
        EXPECT_EQ(menu_state.current_tool_item, 1);
    }
}

// Which commands reset the interaction first: a construction tool in
// progress survives the edit commands that work on it.
TEST_F(Commands, TheEditCommandsOnTheToolInProgressKeepIt) {
    struct Case {
        int32_t command;
        bool keeps;
    } cases[] = {
        {code(2, 1), true},  {code(2, 3), true},  {code(2, 8), true},  {code(3, 1), true},
        {code(4, 1), true},  {code(2, 5), false}, {code(2, 6), false}, {code(2, 7), false},
        {code(1, 6), false}, {code(3, 2), false},
        // With no text being edited, Cut and Paste work on objects: the pointer.
        {code(2, 2), false}, {code(2, 4), false},
    };
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        dispatch_menu_command(code(129, 1));
        // Set by hand as a tracer: a command that resets the interaction clears it together with
        // the tool.
        marquee_valid = 255;
        dispatch_menu_command(c.command);
        EXPECT_EQ(current_kind, c.keeps ? &tool_kinds[KIND_PT] : nullptr);
        EXPECT_EQ(tool_state.mode, c.keeps ? ToolMode::construction : ToolMode::pointer);
        if (!c.keeps) {
            EXPECT_EQ(marquee_valid, 0);
        }
    }
    // The review keeps the hide/show tool, which shows what it steps through.
    dispatch_menu_command(code(138, 1));
    dispatch_menu_command(code(2, 7));
    EXPECT_EQ(tool_state.mode, ToolMode::attribute);
    EXPECT_EQ(tool_state.attribute_flags, HIDE_SHOW);
    testing::internal::GetCapturedStderr();
}

TEST_F(Commands, UndoThenUndoAgainNamesRedoThenUndo) {
    Figure* first = current_figure;
    EXPECT_STREQ(undo_item_text(), "Deshacer/Rehacer:Ctrl+Z");
    // Undo exchanges the figure with its partner, so the same command goes both ways: the second
    // one brings back the very first figure, and the text names what the next one will do.
    dispatch_menu_command(code(2, 1));
    EXPECT_NE(current_figure, first);
    EXPECT_STREQ(undo_item_text(), "Rehacer:Ctrl+Z");
    dispatch_menu_command(code(2, 1));
    EXPECT_EQ(current_figure, first);
    EXPECT_STREQ(undo_item_text(), "Deshacer:Ctrl+Z");
    dispatch_menu_command(code(2, 1));
    EXPECT_STREQ(undo_item_text(), "Rehacer:Ctrl+Z");
    reset_undo(0);  // a new step: undo again
    EXPECT_STREQ(undo_item_text(), "Deshacer:Ctrl+Z");
}

TEST_F(Commands, AnUndoRefusedForLowMemoryLeavesTheItemAsItWas) {
    // One missing reserve block is enough for the undo to refuse. The script has to be started
    // before the command, which stays in its message until the click.
    mem_free(&memory_reserve.reserve[2]);
    memory_reserve.probing = 255;  // keeps the block given up
    Figure* first = current_figure;
    click_at({300, 200});  // closes the message that says why
    dispatch_menu_command(code(2, 1));
    memory_reserve.probing = 0;
    EXPECT_EQ(current_figure, first);
    EXPECT_STREQ(undo_item_text(), "Deshacer/Rehacer:Ctrl+Z");
    EXPECT_EQ(undo_item_flag, 255);
}

TEST_F(Commands, RevertRereadsOnlyAModifiedFigureThatHasAFile) {
    // Both bits are needed: an unmodified figure has nothing to revert, and one without a file has
    // nothing to read. The message about the missing file is the sign that a read was tried.
    struct Case {
        uint8_t state;
        bool reads;
    } cases[] = {{0, false}, {FIGURE_MODIFIED, false}, {FIGURE_HAS_FILE, false},
                 {FIGURE_MODIFIED | FIGURE_HAS_FILE, true}};
    // The figure's own file, which is missing: a revert says it cannot be read.
    char* name = static_cast<char*>(mem_alloc(16));
    std::strcpy(name, "C:\\NONE.FIG");
    figure_file_name = name;
    for (const Case& c : cases) {
        current_figure->state = c.state;
        testing::internal::CaptureStderr();
        dispatch_menu_command(code(1, 5));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("No se puede leer") != std::string::npos, c.reads) << int{c.state} << said;
        EXPECT_EQ(reverting, 0);
    }
}

TEST_F(Commands, TheQuitCommandAsksTheProgramToEnd) {
    EXPECT_EQ(quit_requested, 0);
    dispatch_menu_command(code(1, 9));
    EXPECT_NE(quit_requested, 0);
}

TEST_F(Commands, ToolsDroppedOnNewButtons139And140AreChosenFromThemAndBecomeCurrent) {
    // An editing session by hand: mode on, trash added, tools moved, trash removed, mode off. The
    // commands below are dispatched only after it has ended.
    menu_editor_state = {};
    menu_editor_state.trash_x = trash_menu->origin_x;
    menu_state.editor_mode = 255;
    menuedit_append_trash();
    for (const auto& [from, item] : {std::pair{131, 1}, std::pair{130, 2}}) {
        menuedit_pick_up(menu_by_id(static_cast<int16_t>(from)), static_cast<int16_t>(item));
        // A drop on no menu makes a new button. The numbers follow the order of the drops, so the
        // circle from 131 gets 139 and the segment from 130 gets 140, each as item 1.
        ASSERT_TRUE(menuedit_drop(nullptr, 0, {450, 30}));
    }
    menuedit_remove_trash();
    menu_state.editor_mode = 0;
    menu_editor_state = {};
    const struct {
        int16_t button;
        int16_t kind_row;
    } cases[] = {{139, KIND_CIR}, {140, KIND_SEG}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_NE(menu_by_id(c.button), nullptr);
        dispatch_menu_command(code(c.button, 1));
        EXPECT_EQ(current_kind, &tool_kinds[c.kind_row]);
        EXPECT_EQ(last_tool_command, code(c.button, 1));
    }
}

TEST_F(Commands, SelectAllAndDeleteWorkOnTheFigure) {
    marquee_valid = 255;
    dispatch_menu_command(code(2, 6));
    EXPECT_EQ(object_list_count(current_figure->selection), 0);  // only the origin and the axes
    dispatch_menu_command(code(2, 5));
    EXPECT_EQ(current_figure->count, 2);  // the origin and the axes are never deleted
    EXPECT_EQ(marquee_valid, 0);
}

// ------------------------------------------------------- attribute cells

struct CellCase {
    // A click on one palette cell. The selector is the value of tool_state.attribute_flags that
    // the click meets, and expected is the whole record, so that a change to a field the cell
    // should leave alone shows up too.
    int32_t command;
    int16_t selector;
    AttributeRecord expected;
};

TEST_F(Commands, AttributeCellsChangeOneFieldOfTheCurrentRecord) {
    // A colour cell writes its own number into the low half of the byte, so cell 5 turns 0x37 into
    // 0x35, or into the high half with selector 0x200, which gives 0x57. Thickness and style cells
    // write the item less 1: cell 3 of 1002 gives 2. Menu 1005 keeps the high half of its byte, so
    // its cell 1 turns 0x12 into 0x10. A dash cell puts in a whole pattern.
    const AttributeRecord start = {0x37, 1, 0x0101, {1, 0x12, 2, 3, 0}};
    const CellCase cases[] = {
        {code(1001, 5), 0, {0x35, 1, 0x0101, {1, 0x12, 2, 3, 0}}},
        {code(1001, 5), 0x200, {0x57, 1, 0x0101, {1, 0x12, 2, 3, 0}}},  // "Rellenar": the fill only
        {code(1001, 15), 0, {0x3F, 1, 0x0101, {1, 0x12, 2, 3, 0}}},
        {code(1002, 3), 0, {0x37, 2, 0x0101, {1, 0x12, 2, 3, 0}}},
        {code(1003, 2), 0, {0x37, 1, 0x0805, {1, 0x12, 2, 3, 0}}},
        {code(1003, 3), 0, {0x37, 1, 0x0E08, {1, 0x12, 2, 3, 0}}},
        {code(1004, 5), 0, {0x37, 1, 0x0101, {4, 0x12, 2, 3, 0}}},
        {code(1005, 3), 0, {0x37, 1, 0x0101, {1, 0x12, 2, 3, 0}}},  // low four bits only
        {code(1005, 1), 0, {0x37, 1, 0x0101, {1, 0x10, 2, 3, 0}}},
        {code(1006, 4), 0, {0x37, 1, 0x0101, {1, 0x12, 3, 3, 0}}},
        {code(1007, 1), 0, {0x37, 1, 0x0101, {1, 0x12, 2, 0, 0}}},
        {code(1008, 4), 0, {0x37, 1, 0x0101, {1, 0x12, 2, 3, 3}}},
        // Cells the groups do not have change nothing.
        {code(1001, 0), 0, start},
        {code(1001, 16), 0, start},
        {code(1002, 4), 0, start},
        {code(1003, 4), 0, start},
        {code(1004, 6), 0, start},
        {code(1008, 5), 0, start},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.command << " selector " << c.selector);
        *current_attributes = start;
        tool_state.attribute_flags = c.selector;
        dispatch_menu_command(c.command);
        const AttributeRecord& a = *current_attributes;
        EXPECT_EQ(a.colour, c.expected.colour);
        EXPECT_EQ(a.thickness, c.expected.thickness);
        EXPECT_EQ(a.dash, c.expected.dash);
        EXPECT_EQ(a.style, c.expected.style);
    }
}

TEST_F(Commands, AColourCellIsRememberedAndAnyCellWithASelectionInPointerModeTakesAnUndoStep) {
    dispatch_menu_command(code(1001, 9));
    EXPECT_EQ(last_colour, 9);
    // The colours have no cell 0, so the 9 stays.
    dispatch_menu_command(code(1001, 0));
    EXPECT_EQ(last_colour, 9);

    // The undo item's text serves as the probe: a new step turns "Rehacer" into "Deshacer", and it
    // may do so only once an object, here the axes, is selected.
    dispatch_menu_command(code(2, 1));  // undone: the item offers a redo
    ASSERT_STREQ(undo_item_text(), "Rehacer:Ctrl+Z");
    dispatch_menu_command(code(1002, 2));  // nothing selected: no step
    EXPECT_STREQ(undo_item_text(), "Rehacer:Ctrl+Z");
    select_object(object_by_number(2), 0, 0);
    dispatch_menu_command(code(1002, 2));
    EXPECT_STREQ(undo_item_text(), "Deshacer:Ctrl+Z");
}

TEST_F(Commands, AColourForTextsGoesToTheDefaultTextStyleOnlyWithATextTool) {
    struct Case {
        int16_t kind_row;
        int16_t answer;
    } cases[] = {{KIND_LABEL, 0}, {KIND_TEXT, 0}, {KIND_NUM, 0}, {KIND_PT, 127}, {-1, 127}};
    for (const Case& c : cases) {
        // Sets the kind directly, without a command. The answer 0 means that the colour went to
        // the text style, 127 that no text tool is in use.
        current_kind = c.kind_row < 0 ? nullptr : &tool_kinds[c.kind_row];
        EXPECT_EQ(apply_colour_to_text(COLOUR_MENU), c.answer) << c.kind_row;
    }
}

// ---------------------------------------------------- side bar, messages

TEST_F(Commands, TheSideBarTakesTheDrawingWindowsLeftStripAndGivesItBack) {
    ASSERT_EQ(side_bar_window, nullptr);
    const Rect before = drawing_content();
    dispatch_menu_command(code(3, 1));
    ASSERT_NE(side_bar_window, nullptr);
    // The frame lies one pixel outside the content, hence 27 here and 26 below. The message
    // window's 51 and 50 differ for the same reason.
    EXPECT_EQ(drawing_content().left, before.left + 27);
    EXPECT_EQ(drawing_window->frame_rect.left, before.left + 26);
    // Drawing goes to the current port, so opening the bar has to leave the drawing window's port
    // in place.
    EXPECT_EQ(current_port, &drawing_window->port);
    dispatch_menu_command(code(3, 1));
    EXPECT_EQ(side_bar_window, nullptr);
    EXPECT_EQ(drawing_content().left, before.left);
    EXPECT_EQ(drawing_content().right, before.right);
}

TEST_F(Commands, HelpTwiceGivesTheDrawingWindowItsHeightBack) {
    const Rect before = drawing_content();
    dispatch_menu_command(code(4, 1));
    ASSERT_NE(message_window, nullptr);
    EXPECT_EQ(drawing_content().bottom, before.bottom - 51);
    EXPECT_EQ(drawing_window->frame_rect.bottom, before.bottom - 50);
    EXPECT_EQ(current_port, &drawing_window->port);
    dispatch_menu_command(code(4, 1));
    EXPECT_EQ(message_window, nullptr);
    EXPECT_EQ(drawing_content().bottom, before.bottom);
    EXPECT_EQ(drawing_window->frame_rect.bottom, before.bottom + 1);
    // Closing what is already closed changes nothing.
    close_message_window();
    EXPECT_EQ(drawing_content().bottom, before.bottom);
}

TEST_F(Commands, WithTheMessageWindowOpenTheSideBarMovesItAndKeepsTheDrawingWindowShort) {
    const Rect before = drawing_content();
    dispatch_menu_command(code(4, 1));
    // The bar pushes the message window 28 pixels to the right. The drawing window must stay 51
    // rows short through both switches: neither may give the height back or take it twice.
    dispatch_menu_command(code(3, 1));
    ASSERT_NE(message_window, nullptr);
    EXPECT_EQ(get_window_content_rect(message_window).left, 30);  // right of the side bar
    EXPECT_EQ(drawing_content().bottom, before.bottom - 51);
    dispatch_menu_command(code(3, 1));
    ASSERT_NE(message_window, nullptr);
    EXPECT_EQ(get_window_content_rect(message_window).left, 2);
    EXPECT_EQ(drawing_content().bottom, before.bottom - 51);
}

TEST_F(Commands, ChoosingAToolShowsItsHelpInAnOpenMessageWindow) {
    dispatch_menu_command(code(4, 1));
    dispatch_menu_command(code(130, 2));
    EXPECT_EQ(message_text, tool_kinds[KIND_SEG].help);
    dispatch_menu_command(code(137, 5));
    EXPECT_EQ(message_text, attribute_tools[7].help);
}

// ------------------------------------------------------------ axes item

TEST_F(Commands, TheAxesItemFollowsTheAxesAndGivesBackTheToolInUse) {
    const int32_t axes_item = code(138, 7);
    ASSERT_EQ(item_text(axes_item), "Mostrar ejes");
    GeomObject* axes = object_by_number(2);
    // The flag is changed without a command, so update_axes_menu_text() has to be called before
    // the text and the icon follow it.
    axes->flags |= OBJ_SHOWN;
    update_axes_menu_text();
    EXPECT_EQ(item_text(axes_item), "Ocultar ejes");
    EXPECT_EQ(menu_by_id(138)->item_data[7], show_axes_second_icon);
    // One command has two rows: while the axes are shown, the lookup gives the row after
    // SHOW_AXES_ROW.
    EXPECT_EQ(find_attribute_tool_by_name(nullptr, axes_item), SHOW_AXES_ROW + 1);
    axes->flags &= static_cast<uint8_t>(~OBJ_SHOWN);
    update_axes_menu_text();
    EXPECT_EQ(item_text(axes_item), "Mostrar ejes");
    EXPECT_EQ(menu_by_id(138)->item_data[7], attribute_tools[SHOW_AXES_ROW].icon);

    dispatch_menu_command(code(130, 2));
    // The item acts once and is not a tool to stay in, so the segment tool must be back
    // afterwards.
    dispatch_menu_command(axes_item);
    EXPECT_EQ(current_kind, &tool_kinds[KIND_SEG]);
    EXPECT_EQ(last_tool_command, code(130, 2));

    // Remembered as the tool itself, it gives the pointer instead of itself.
    last_tool_command = axes_item;
    dispatch_menu_command(axes_item);
    EXPECT_EQ(tool_state.mode, ToolMode::pointer);
    EXPECT_EQ(last_tool_command, POINTER_COMMAND);
}

// ------------------------------------------------------------ unit pop-up

class UnitPopup : public Commands {
  protected:
    // A number object in slot 3 with the unit code in the high byte of its dash.
    GeomObject* number_with_unit(uint8_t unit) {
        // Numbers 1 and 2 are the origin and the axes, so this one is 3, and the count is raised
        // by hand to take it in.
        GeomObject* n = allocate_object_slot();
        n->type = &object_types[TYPE_NUMBER - 1];
        n->number = 3;
        // The code holds the dimension from bit 5 up and the unit within it below. Centimetres are
        // 1 << 5 | 1, which is 0x21, and become 0x2100 here.
        n->dash = static_cast<int16_t>(unit << 8);
        current_figure->count = 3;
        return n;
    }
    static int16_t line_height() {
        select_menu_font(15);
        return menu_line_height();
    }
};

TEST_F(UnitPopup, TheNumbersOwnUnitComesUnderThePointerAndItsRowIsOffered) {
    GeomObject* n = number_with_unit(1 << 5 | 1);  // centimetres
    const Point p = {300, 200};
    // The pop-up opens with the present unit at the pointer, so a click on the spot keeps it and
    // one a line lower takes the next row. The click is queued before each call, because
    // unit_popup() returns only after it has been played.
    click_at(p);
    EXPECT_EQ(unit_popup(p, n), 1 << 5 | 1);
    click_at({p.x, static_cast<int16_t>(p.y + line_height())});
    EXPECT_EQ(unit_popup(p, n), 1 << 5 | 2);  // metres: the next of the row
    // No mark may be left on the number once the pop-up is gone.
    EXPECT_EQ(n->flags & OBJ_MARK, 0);
}

TEST_F(UnitPopup, ANumberWithoutUnitIsOfferedEveryDimension) {
    GeomObject* n = number_with_unit(0);
    const Point p = {300, 100};
    // With unit code 0 the row "Sin Unidad" lies at the pointer. One line and the 9 pixels of the
    // separator lead to the first unit of dimension 1, code 32.
    click_at({p.x, static_cast<int16_t>(p.y + line_height() + 9)});  // past the group's separator
    EXPECT_EQ(unit_popup(p, n), 1 << 5 | 0);

    Event event{};
    event.where = p;
    click_at(p);
    // The return value says that a choice was made. The choice itself is in unit_choice, where 0
    // is a unit code and not a failure.
    EXPECT_EQ(unit_menu_command(n, event), 255);
    EXPECT_EQ(unit_choice, 0);  // "Sin Unidad"
}

TEST_F(UnitPopup, OnlyNumbersHaveUnitsAndATextWithTwoUnitsHasNoPopup) {
    Event event{};
    event.where = {300, 200};
    // The axes carry no unit, and 255 stands for no choice. No script has been started, so the
    // call must return without waiting for a click.
    EXPECT_EQ(unit_popup(event.where, object_by_number(2)), 255);

    GeomObject* a = number_with_unit(1 << 5);
    GeomObject* b = allocate_object_slot();
    *b = *a;
    b->number = 4;
    GeomObject* text = allocate_object_slot();
    text->type = &object_types[TYPE_TEXT - 1];
    text->number = 5;
    GeomObject* parents[] = {a, b};
    text->parents = parents;
    text->parent_count = 2;
    current_figure->count = 5;
    select_object(a, 0, 0);
    select_object(b, 0, 255);
    // A marker value: it must come through untouched, since the call is to return before anything
    // is chosen.
    unit_choice = 77;
    EXPECT_EQ(unit_menu_command(text, event), 0);  // returned at once: no script plays
    EXPECT_EQ(unit_choice, 77);
    // The parents array lives on this function's stack, so the text lets go of it before the
    // function returns and TearDown() runs.
    text->parents = nullptr;
    text->parent_count = 0;
}

}  // namespace

namespace {

// ----------------------------------------------- hidden and fixed objects

class HiddenObjects : public Commands {
  protected:
    // A hidden black segment across the middle of the drawing window.
    GeomObject* hidden_segment() {
        GeomObject* s = allocate_object_slot();
        s->type = &object_types[TYPE_SEGMENT - 1];
        s->number = 3;
        s->final_step = 1;
        s->colour = 15;
        s->dash = 0x0101;
        // Its own records, freed with the figure as any object's are.
        s->values = static_cast<ValueRecord*>(mem_alloc(2 * sizeof(ValueRecord)));
        // From -100 to 100 at height 0, with the origin in the middle of the window: columns 220
        // to 420 of row 274, inside the range that black_on_row() counts.
        s->values[0] = {-100, 0, 0, 0};
        s->values[1] = {100, 0, 0, 0};
        s->value_count = 2;
        current_figure->count = 3;
        return s;
    }
    // Black pixels along the segment's row on the screen.
    static int black_on_row() {
        int n = 0;
        for (int x = 200; x < 440; ++x) n += vga_pixel(x, 274) == 0;
        return n;
    }
};

TEST_F(HiddenObjects, HideShowShowsHiddenObjectsDimmedAndLeavingItTakesThemAway) {
    hidden_segment();
    ASSERT_EQ(black_on_row(), 0);
    dispatch_menu_command(code(138, 1));
    const int dimmed = black_on_row();
    // About 200 columns with one in four black give some 50. The wide bounds tell that from
    // nothing and from a solid line, which the next test puts above 150.
    EXPECT_GT(dimmed, 20);
    EXPECT_LT(dimmed, 120);  // one pixel in four
    dispatch_menu_command(POINTER_COMMAND);
    EXPECT_EQ(black_on_row(), 0);
    // A row has 80 cells of 8 pixels, so cell 40 holds columns 320 to 327, in the middle of the
    // segment. The kept copy of the screen has to agree with the screen again once the dimmed dots
    // are gone.
    EXPECT_EQ(raster_buffers.screen_copy[274 * 80 + 40], read_vga_cell(274 * 80 + 40));
}

TEST_F(HiddenObjects, AShownObjectStaysWhenHideShowEnds) {
    GeomObject* s = hidden_segment();
    s->flags |= OBJ_SHOWN;
    redraw_object(s);
    const int drawn = black_on_row();
    ASSERT_GT(drawn, 150);
    dispatch_menu_command(code(138, 1));
    dispatch_menu_command(POINTER_COMMAND);
    // The exact count is compared: leaving the tool may neither erase the line nor thin it out.
    EXPECT_EQ(black_on_row(), drawn);
}

}  // namespace

namespace {

// ---------------------------------------------------------- debug probes

TEST(MemoryProbe, ProbingTheBoundedHeapGivesEverythingBackAndSpendsNoReserve) {
    extender_set_limit(4 << 20);
    for (void*& slot : memory_reserve.reserve)
            if (!slot) slot = mem_alloc(RESERVE_BLOCK_SIZE);
    void* kept = mem_alloc(1000000);
    // Taken once the reserve and the block of 1,000,000 bytes are in place, so a difference
    // afterwards can only come from the report.
    const size_t in_use = extender_bytes_in_use();
    show_memory_report(0);
    EXPECT_EQ(extender_bytes_in_use(), in_use);
    for (void* slot : memory_reserve.reserve) EXPECT_NE(slot, nullptr);
    EXPECT_EQ(memory_reserve.low_memory, 0);
    EXPECT_EQ(memory_reserve.probing, 0);
    mem_free(&kept);
}

TEST(MemoryProbe, AHeapWithoutACeilingIsNotProbed) {
    // A limit of 0 means no ceiling, so a probe would have no end to find. The counter of
    // requested bytes, unchanged, shows that no allocation was tried.
    extender_set_limit(0);
    const int64_t requested = memory_reserve.bytes_requested;
    testing::internal::CaptureStderr();
    show_memory_report(255);  // no report to wait on
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not probed"), std::string::npos);
    EXPECT_EQ(memory_reserve.bytes_requested, requested);
}

// ------------------------------------------------- closing with no memory

// A changed figure closed with the heap at its ceiling: `answer` plays
// while the save question would stand (the alert of type 129, centred:
// "No guardar" at (204, 272), "Cancelar" at (345, 272)).
class ClosingWithNoMemory : public Commands {
  protected:
    void SetUp() override {
        // The order matters: whatever needs memory, the alert reserve included, comes first, and
        // only then does the ceiling drop to the bytes in use.
        Commands::SetUp();
        ASSERT_TRUE(load_dialog_templates());
        take_alert_reserve();
        current_figure->state |= FIGURE_MODIFIED;
        kept_limit = extender_limit();
        extender_set_limit(extender_bytes_in_use());  // nothing more fits
    }
    void TearDown() override {
        // Both limits are lifted first, so that the base TearDown() and the tests that follow have
        // memory again.
        extender_fail_all_allocations(false);
        extender_set_limit(kept_limit);
        current_figure->state &= static_cast<uint8_t>(~FIGURE_MODIFIED);
        Commands::TearDown();
    }
    static void play(const std::string& answer) {
        std::vector<ScriptAction> actions;
        std::string error;
        ASSERT_TRUE(parse_script(answer + "wait 400\nmove 600 470\n", &actions, &error)) << error;
        // Exit code 3 is neither of the codes the tests below expect, so a script that runs out is
        // not mistaken for the right ending.
        start_headless_script(std::move(actions), "/tmp", [] { std::_Exit(3); });
    }
    size_t kept_limit = 0;
};

TEST_F(ClosingWithNoMemory, TheSaveQuestionIsAskedFromTheMemoryKeptForAlerts) {
    play("wait 5\nclick 345 272\n");  // "Cancelar"
    // Raised by hand, as the quit command from the menu would leave it. Cancelling the question
    // has to take it back to 0.
    quit_requested = 255;
    quit_command(0);
    EXPECT_EQ(quit_requested, 0) << "the question was shown, and cancelled";
    EXPECT_NE(current_figure, nullptr);
    EXPECT_NE(memory_reserve.alert_block, nullptr) << "taken back once the alert is gone";
}

TEST_F(ClosingWithNoMemory, AQuestionThatCannotBeShownNeverKeepsTheProgramFromEnding) {
    extender_fail_all_allocations(true);  // not even the block kept for alerts helps
    play("wait 5\nclick 345 272\n");
    Figure* figure = current_figure;
    // With 0 the close can be refused, and the figure stays. Quitting is not refused for lack of
    // memory: it ends with code 0 and leaves the question's text on stderr.
    EXPECT_FALSE(close_figure(0)) << "\"Nuevo\" keeps the figure it could not ask about";
    EXPECT_EQ(current_figure, figure);
    // EXPECT_EXIT runs the call in a child process and matches the text against its stderr. The
    // end of the program stays there, and TearDown() still finds its figure.
    EXPECT_EXIT(quit_command(0), testing::ExitedWithCode(0), "Guardar la figura");
}

TEST_F(ClosingWithNoMemory, WithoutAFreshFigureTheProgramSaysSoAndFails) {
    extender_fail_all_allocations(true);  // what the old figure gives back does not help either
    // Unlike the close with 0, which returns false, this one ends the program, and with code 1 to
    // tell it from an ordinary quit.
    EXPECT_EXIT(close_figure(255), testing::ExitedWithCode(1), "No queda memoria para una figura nueva.");
}

}  // namespace
