// The attribute palette over the real side bar: its size and place for each
// set of groups, its drawing, clicks on cells and remove boxes, the choice
// it shows on the side-bar buttons, and the tear-off outline.
#include <gtest/gtest.h>

#include "tests/support/program_screen.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "figure/figure.h"
#include "platform/bios.h"
#include "platform/host.h"
#include "platform/vga.h"
#include "shell/menu_bar.h"
#include "shell/shell.h"
#include "shell/toolbox/toolbox.h"
#include "view/view.h"

namespace {

constexpr uint8_t BLACK_DEVICE = 0;
constexpr uint8_t WHITE_DEVICE = 15;
constexpr uint8_t FACE_DEVICE = 7;

// Packs a choice the way palette_click returns it, with the menu number in the high 16 bits and
// the item in the low 16. Menu 1001, item 7 gives 1001 * 65536 + 7 = 65601543. A negative item
// would overwrite the menu bits.
constexpr int32_t code(int32_t menu, int32_t item) { return menu << 16 | item; }

// Selectors of the attribute tools.
constexpr int16_t COLOUR = 0x04, FILL = 0x200, THICKNESS = 0x01, APPEARANCE = 0xF8;

struct Size {
    int16_t width, height;
};

std::vector<uint8_t> screen_pixels() {
    std::vector<uint8_t> pixels(640 * 480);
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) pixels[y * 640 + x] = vga_pixel(x, y);
    return pixels;
}

// The pixel of the off-screen copy, as a device colour.
uint8_t copy_pixel(int x, int y) {
    // A cell holds eight pixels of the four planes, plane 0 in the top byte. For x = 10 it is the
    // second cell of the row and the bit is 0x20; a value of 0x20002000 has that bit set in planes
    // 0 and 2, which gives colour 5.
    const CellValue v = raster_buffers.screen_copy[y * 80 + x / 8];
    const auto bit = static_cast<uint8_t>(0x80 >> (x & 7));
    uint8_t colour = 0;
    for (int plane = 0; plane < 4; plane++)
        if ((v >> (24 - 8 * plane)) & bit) colour = static_cast<uint8_t>(colour | 1 << plane);
    return colour;
}

// The real bars and side-bar menus, a drawing window, and the screen as
// the copy holds it; everything is taken down again.
class Palette : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(load_program_fonts());
        ASSERT_TRUE(init_tool_table());
        build_menus_and_toolbar();
        init_menu_bar_tools();
        draw_side_bar();
        drawing_window = new_window({30, 70, 638, 478}, 5);
        ASSERT_NE(drawing_window, nullptr);
        drawing_window->role = ROLE_DRAWING;
        drawing_window->title = "Figura";
        show_window(drawing_window);
        set_port(&screen_port);
        init_mouse();
        bios_clear_keyboard();
        headless_set_ticks(1000);
        flush_events(EVERY_EVENT);
        // Taken last, so that the copy includes the bars and the window drawn above.
        save_restore_screen(2);
    }
    void TearDown() override {
        stop_headless_script();
        // The outline, the palette and the menu state are globals that outlive the fixture, so
        // they are put back for the next test.
        palette_outline_hide();
        palette_close();
        palette_rect = {300, 100, 300, 100};
        preview_item = 0;
        free_every_menu();
        // Going through pointers to the globals lets the loop clear each one once its window is
        // disposed, so none is left pointing at a dead window.
        for (Window** w : {&tool_bar_window, &side_bar_window, &drawing_window}) {
            dispose_window(*w);
            *w = nullptr;
        }
        flush_events(EVERY_EVENT);
        set_menu_look(255);
    }

    static Rect content() { return get_window_content_rect(palette_window); }
    static Size palette_size() {
        const Rect c = content();
        return {static_cast<int16_t>(c.right - c.left), static_cast<int16_t>(c.bottom - c.top)};
    }
    // Screen top-left of cell n of the colour grid, or of an icon row.
    static Point colour_cell(int16_t n, int16_t inset = 0) {
        // Cells are numbered from 1, five to a row and 20 dots apart, starting 2 dots in. Cell 7
        // is the second of the second row, at left + 22, top + 22. The inset is 13 when remove
        // boxes stand before the rows, otherwise 0.
        const Rect c = content();
        return {static_cast<int16_t>(c.left + inset + 2 + (n - 1) % 5 * 20),
                static_cast<int16_t>(c.top + 2 + (n - 1) / 5 * 20)};
    }
    // row_top is the row's distance from the top of the content, and cells are 24 dots apart.
    // icon_cell(24, 3, 13) is at left + 13 + 2 + 48 = left + 63 and top + 26.
    static Point icon_cell(int16_t row_top, int16_t n, int16_t inset) {
        const Rect c = content();
        return {static_cast<int16_t>(c.left + inset + 2 + (n - 1) * 24), static_cast<int16_t>(c.top + row_top + 2)};
    }
    static Point middle(Point cell) { return {static_cast<int16_t>(cell.x + 9), static_cast<int16_t>(cell.y + 9)}; }
    // A cell's top-left pixel: dark when pressed, light when raised.
    static bool pressed(Point cell) { return vga_pixel(cell.x, cell.y) == BLACK_DEVICE; }
    // Not simply the opposite of pressed(): a pixel that is neither black nor white fails both.
    static bool raised(Point cell) { return vga_pixel(cell.x, cell.y) == WHITE_DEVICE; }
    static uint8_t face_pixel(int16_t k) {
        const Menu* m = side_bar_list[k];
        return vga_pixel(m->origin_x + 8, m->origin_y + 8);
    }
    // The palette is drawn directly because no event loop runs here to answer its update. A failed
    // ASSERT leaves only this helper, not the calling test.
    static void open_with(int16_t selector) {
        palette_groups(selector);
        ASSERT_NE(palette_window, nullptr);
        palette_draw();
        save_restore_screen(2);  // as after the palette's update
    }
};

// ---------------------------------------------------------------- geometry

TEST_F(Palette, TakesTheSizeOfItsRowsWithRemoveBoxesOnlyForSeveralGroups) {
    // A row of n icons is n * 24 + 3 wide and the colour grid 5 * 20 + 3. The widest row sets the
    // palette's width, and remove boxes add 13. For colour with thickness the larger of 103 and
    // 75, plus 13, is 116.
    struct Case {
        const char* tool;
        int16_t selector;
        Size size;
        bool remove_boxes;
    } cases[] = {
        {"Color", COLOUR, {103, 63}, false},
        {"Rellenar", FILL, {103, 63}, false},
        {"Grosor", THICKNESS, {3 * 24 + 3, 24 + 3}, false},
        // 1004 has five cells, 1005-1008 three or four: 5 x 24 + 3 + 13 wide.
        {"Modificar apariencia", APPEARANCE, {136, 5 * 24 + 3}, true},
        {"colour and thickness", COLOUR | THICKNESS, {103 + 13, 63 + 24 + 3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        open_with(c.selector);
        EXPECT_EQ(palette_window->role, ROLE_PALETTE);
        EXPECT_EQ(palette_window->frame_kind, 6);
        EXPECT_EQ(palette_size().width, c.size.width);
        EXPECT_EQ(palette_size().height, c.size.height);
        EXPECT_EQ(palette_closed, 0);
        // The first row's cells start after the inset, where the remove box is.
        const Rect r = content();
        const int inset = c.remove_boxes ? 13 : 0;
        // The dot before the first cell is still palette face and the next one is the cell's edge,
        // which pins the inset to the exact column.
        EXPECT_EQ(vga_pixel(r.left + inset + 1, r.top + 10), FACE_DEVICE);
        EXPECT_NE(vga_pixel(r.left + inset + 2, r.top + 10), FACE_DEVICE);
        if (c.remove_boxes) {
            EXPECT_EQ(vga_pixel(r.left + 2, r.top + 10), BLACK_DEVICE);
            EXPECT_EQ(vga_pixel(r.left + 6, r.top + 10), WHITE_DEVICE);
        }
        palette_close();
    }
}

TEST_F(Palette, ColorAfterGrosorShowsOnlyTheColourGrid) {
    open_with(THICKNESS);
    // The second call has to replace the set of groups. Had it added to it, the palette would be
    // 116 x 90.
    open_with(COLOUR);
    EXPECT_EQ(palette_size().width, 103);
    EXPECT_EQ(palette_size().height, 63);
    for (int16_t n = 1; n <= 15; n++) {
        const Point p = middle(colour_cell(n));
        EXPECT_EQ(vga_pixel(p.x, p.y), colour_map[n]) << "cell " << n;
    }
}

TEST_F(Palette, IsKeptBelowTheBarsInsideTheScreenAndAboveTheMessageWindow) {
    // Clamping moves the rectangle and keeps its size. The right side is limited to 635 and the
    // bottom to 475, or to 425 when a message window starts at row 428. A palette 63 high asked
    // for at 400 would end at 463, so its top becomes 362.
    struct Case {
        Rect asked;
        bool messages;
        Rect expected;
    } cases[] = {
        {{600, 100, 703, 163}, false, {532, 100, 635, 163}},  // past x 635: moved left
        {{0, 0, 103, 63}, false, {5, 63, 108, 126}},         // under the bars: moved right and down
        {{300, 450, 403, 513}, false, {300, 412, 403, 475}},
        {{300, 400, 403, 463}, true, {300, 362, 403, 425}},  // the message window's lines stay free
        {{300, 300, 403, 363}, true, {300, 300, 403, 363}},
    };
    Window* messages = new_window({2, 428, 638, 478}, 1);
    ASSERT_NE(messages, nullptr);
    for (const Case& c : cases) {
        message_window = c.messages ? messages : nullptr;
        palette_rect = c.asked;
        palette_clamp_rect();
        EXPECT_EQ(palette_rect.left, c.expected.left) << c.asked.left << ", " << c.asked.top;
        EXPECT_EQ(palette_rect.top, c.expected.top) << c.asked.left << ", " << c.asked.top;
        EXPECT_EQ(palette_rect.right, c.expected.right) << c.asked.left << ", " << c.asked.top;
        EXPECT_EQ(palette_rect.bottom, c.expected.bottom) << c.asked.left << ", " << c.asked.top;
    }
    message_window = nullptr;
    dispose_window(messages);

    // An empty rectangle near the corner gives only a place. The palette of 136 x 123 would run
    // off the screen from there, so it ends up at left 499, top 352.
    palette_rect = {610, 460, 610, 460};
    open_with(APPEARANCE);
    EXPECT_EQ(content().right, 635);
    EXPECT_EQ(content().bottom, 475);
}

TEST_F(Palette, ARebuildKeepsThePlaceItWasMovedToAndGrowsWhereItStands) {
    open_with(COLOUR);
    move_window(palette_window, 200, 150);
    palette_groups(THICKNESS);
    EXPECT_EQ(content().left, 200);
    EXPECT_EQ(content().top, 150);
    EXPECT_EQ(palette_size().width, 75);

    // A group added from the side bar: the palette stays and takes its size.
    menu_state.shown[0] = 255;
    palette_rebuild(0);
    EXPECT_EQ(content().left, 200);
    EXPECT_EQ(palette_size().width, 116);
    EXPECT_EQ(palette_size().height, 90);
    EXPECT_EQ(palette_rect.right, content().right);  // and is kept on the screen at that size
    EXPECT_EQ(palette_rect.bottom, content().bottom);

    // No group: no palette.
    palette_groups(0);
    EXPECT_EQ(palette_window, nullptr);
}

// ------------------------------------------------------------------ clicks

TEST_F(Palette, AClickOnAColourCellChoosesItInThePaletteAndOnTheButton) {
    open_with(COLOUR);
    // No button is held here, so the choice is settled at once by the cell under the given point.
    const int32_t chosen = palette_click(middle(colour_cell(7)));
    EXPECT_EQ(chosen, code(1001, 7));
    EXPECT_EQ(side_bar_list[0]->current, 7);
    EXPECT_TRUE(pressed(colour_cell(7)));
    EXPECT_EQ(face_pixel(0), colour_map[7]);
    EXPECT_EQ(current_port, &screen_port);  // the caller's port again
    // The copy holds the highlight too, so the save-under puts it back.
    const Rect r = content();
    int differ = 0;
    for (int y = r.top; y < r.bottom; y++)
        for (int x = r.left; x < r.right; x++) differ += copy_pixel(x, y) != vga_pixel(x, y);
    EXPECT_EQ(differ, 0);

    EXPECT_EQ(palette_click(middle(colour_cell(12))), code(1001, 12));
    EXPECT_TRUE(raised(colour_cell(7)));
    EXPECT_TRUE(pressed(colour_cell(12)));
    EXPECT_EQ(face_pixel(0), colour_map[12]);

    // Between the cells: nothing.
    EXPECT_EQ(palette_click({static_cast<int16_t>(colour_cell(1).x + 19), colour_cell(1).y}), 0);
    EXPECT_EQ(side_bar_list[0]->current, 12);
}

TEST_F(Palette, AClickOnAnIconCellChoosesItsGroupsItem) {
    open_with(APPEARANCE);
    // Rows: 1004 at 0, 1005 at 24, 1006 at 48; cells after the inset.
    const Point cell = icon_cell(24, 3, 13);
    EXPECT_EQ(palette_click(middle(cell)), code(1005, 3));
    Menu* angles = side_bar_list[4];
    EXPECT_EQ(angles->current, 3);
    EXPECT_EQ(angles->item_data[0], angles->item_data[3]);  // a click on the button answers it
    EXPECT_TRUE(pressed(cell));
    EXPECT_TRUE(raised(icon_cell(24, 1, 13)));
    EXPECT_TRUE(pressed(icon_cell(48, 1, 13)));  // the other groups keep their choice
}

TEST_F(Palette, ARemoveBoxHidesItsRowAndShrinksThePalette) {
    open_with(APPEARANCE);
    const Rect r = content();
    // The point lies inside the 13-dot inset, half way down the second 24-dot row, so it hits the
    // remove box of group index 4. Hiding a group chooses no item, hence the 0.
    EXPECT_EQ(palette_click({static_cast<int16_t>(r.left + 6), static_cast<int16_t>(r.top + 24 + 12)}), 0);
    EXPECT_EQ(menu_state.shown[4], 0);
    EXPECT_EQ(menu_state.shown[3], 255);
    EXPECT_EQ(palette_size().height, 4 * 24 + 3);
    EXPECT_EQ(content().left, r.left);
    EXPECT_EQ(content().top, r.top);
}

TEST_F(Palette, TheChoiceFollowsThePointerAndTheLastCellCounts) {
    open_with(COLOUR);
    const Point from = middle(colour_cell(2)), over = middle(colour_cell(9)), to = middle(colour_cell(14));
    auto at = [](const char* command, Point p) {
        return std::string(command) + " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait 10\n";
    };
    std::vector<ScriptAction> actions;
    std::string error;
    // The pointer ends far outside the palette and is released there. Leaving the cells must not
    // undo the last one crossed, cell 14.
    ASSERT_TRUE(parse_script(at("down", from) + at("move", over) + at("move", to) + at("move", {600, 470}) +
                                 at("up", {600, 470}) + "wait 400\n",
                             &actions, &error))
        << error;
    start_headless_script(std::move(actions), "/tmp", [] {
        std::fputs("script ran out\n", stderr);
        std::_Exit(1);
    });
    Event e;
    // palette_click has to be entered while the script still holds the button, so the loop polls
    // until the press arrives and then passes its position on. Other button events are dropped on
    // the way.
    do is_mouse_button_down();
    while (!get_next_event(BUTTON_EVENTS, &e) || e.type != MOUSE_DOWN);
    EXPECT_EQ(palette_click(e.where), code(1001, 14));
    stop_headless_script();
    EXPECT_EQ(side_bar_list[0]->current, 14);
    EXPECT_TRUE(raised(colour_cell(2)));
    EXPECT_TRUE(raised(colour_cell(9)));
    EXPECT_TRUE(pressed(colour_cell(14)));
}

// ---------------------------------------------------------------- choices

TEST_F(Palette, AChoiceWithoutThePaletteShowsOnTheButtonOnly) {
    select_colour(5);
    EXPECT_EQ(side_bar_list[0]->current, 5);
    EXPECT_EQ(face_pixel(0), colour_map[5]);
    select_attribute_item(1, 3);
    EXPECT_EQ(side_bar_list[1]->current, 3);
    EXPECT_EQ(side_bar_list[1]->item_data[0], side_bar_list[1]->item_data[3]);

    // Cells the group lacks change nothing.
    for (int16_t bad : {0, 16, -1}) select_colour(bad);
    // The thickness group has three cells, so 4 is the first number past its end, as 16 is for the
    // fifteen colours.
    select_attribute_item(1, 4);
    EXPECT_EQ(side_bar_list[0]->current, 5);
    EXPECT_EQ(side_bar_list[1]->current, 3);

    // Without a tool bar nothing is chosen.
    Window* bar = tool_bar_window;
    // Only the pointer is set aside. The window lives on and is put back before the check, so
    // TearDown can dispose it.
    tool_bar_window = nullptr;
    select_colour(9);
    tool_bar_window = bar;
    EXPECT_EQ(side_bar_list[0]->current, 5);
}

TEST_F(Palette, AChoiceMadeElsewhereMovesThePalettesHighlight) {
    open_with(COLOUR | THICKNESS);
    select_colour(3);
    EXPECT_TRUE(pressed(colour_cell(3, 13)));
    select_colour(4);
    EXPECT_TRUE(raised(colour_cell(3, 13)));
    EXPECT_TRUE(pressed(colour_cell(4, 13)));
    // The colour grid takes 63 dots of height, so the thickness row starts there. Its first cell
    // is pressed before anything in that group has been chosen by the test.
    EXPECT_TRUE(pressed(icon_cell(63, 1, 13)));
    select_attribute_item(1, 2);
    EXPECT_TRUE(raised(icon_cell(63, 1, 13)));
    EXPECT_TRUE(pressed(icon_cell(63, 2, 13)));
}

// ---------------------------------------------------------------- outline

TEST_F(Palette, TheOutlineFollowsThePointerOffTheBarsAndTakesBackTheScreen) {
    const std::vector<uint8_t> before = screen_pixels();
    Menu* colours = side_bar_list[0];
    palette_outline_show(0, {300, 200}, colours);
    ASSERT_EQ(menu_state.outline_shown, 255);
    EXPECT_EQ(vga_pixel(300, 200), BLACK_DEVICE);
    // The outline is 103 x 63 with right and bottom exclusive, so its last dots are at 300 + 102
    // and 200 + 62. Only the frame is drawn, and the inside still matches the snapshot.
    EXPECT_EQ(vga_pixel(402, 262), BLACK_DEVICE);
    EXPECT_EQ(vga_pixel(350, 230), before[230 * 640 + 350]);
    EXPECT_EQ(palette_rect.right - palette_rect.left, 103);

    palette_outline_show(0, {320, 210}, colours);  // moved: the old one is gone
    EXPECT_EQ(vga_pixel(300, 200), before[200 * 640 + 300]);
    EXPECT_EQ(vga_pixel(320, 210), BLACK_DEVICE);
    palette_outline_hide();
    EXPECT_EQ(menu_state.outline_shown, 0);
    EXPECT_TRUE(screen_pixels() == before);

    struct Case {
        const char* where;
        uint8_t hide;
        Point point;
        int16_t preview;
    } hidden[] = {
        {"asked to hide", 255, {300, 200}, 0},
        {"a cell previewed", 0, {300, 200}, 4},
        {"over the tool bar", 0, {300, 83}, 0},
        {"over the side bar", 0, {29, 300}, 0},
    };
    for (const Case& c : hidden) {
        // Each case starts from a visible outline, so the second call has to take it down rather
        // than just draw none.
        palette_outline_show(0, {300, 300}, colours);
        preview_item = c.preview;
        palette_outline_show(c.hide, c.point, colours);
        // Reset before the next round, whose first call would otherwise find a previewed cell and
        // show nothing to take down.
        preview_item = 0;
        EXPECT_EQ(menu_state.outline_shown, 0) << c.where;
        EXPECT_TRUE(screen_pixels() == before) << c.where;
    }
}

TEST_F(Palette, TheOutlineHasThePalettesSizeWithTheGroupAddedAndIsWhereItIsRebuilt) {
    open_with(COLOUR);
    // With thickness added the palette is 116 x 90. From x = 600 it would end at 716, so its left
    // becomes 519 and its right edge falls on column 634.
    palette_outline_show(0, {600, 300}, side_bar_list[1]);
    ASSERT_EQ(menu_state.outline_shown, 255);
    EXPECT_EQ(palette_rect.left, 635 - 116);  // kept inside the screen
    EXPECT_EQ(palette_rect.bottom - palette_rect.top, 90);
    EXPECT_EQ(vga_pixel(634, 300), BLACK_DEVICE);

    // As the menu tracking ends a tear-off.
    menu_state.shown[1] = 255;
    // The rebuilt palette takes the place that the outline left in palette_rect, and the outline
    // itself goes.
    palette_rebuild(0);
    EXPECT_EQ(menu_state.outline_shown, 0);
    EXPECT_EQ(content().left, 635 - 116);
    EXPECT_EQ(content().top, 300);
    EXPECT_EQ(palette_size().width, 116);
}

}  // namespace
