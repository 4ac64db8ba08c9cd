/*
 * Tests the menus from their records up to the pixels they draw. The record tests compare the
 * parallel arrays with a simple model, the list and shortcut tests check placement and command
 * codes, and the MenuScreen tests send operations to a menu's proc and read the results from its
 * rectangle, from menu_state and from the VGA screen. Layout has to run before hits, highlights or
 * drawing, because it sets the rectangle and the visible range. That range, the look, the hooks
 * and the tool list are shared between menus, so tests put back what they change.
 */
#include <gtest/gtest.h>

#include "shell/toolbox/toolbox_internal.h"
#include "tests/support/program_screen.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/bgi.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "platform/vga.h"
#include "shell/menu_bar.h"
#include "shell/shell.h"
#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/windows.h"

namespace {

// These are values read back from the screen, not the logical colours given to menus. The two run
// differently: logical 15 is black, while device 15 is white.
constexpr uint8_t BLACK_DEVICE = 0;
constexpr uint8_t WHITE_DEVICE = 15;
constexpr uint8_t SHADE_DEVICE = 8;  // logical 14
constexpr uint8_t RED_DEVICE = 12;   // logical 3

// ------------------------------------------------------------- records

// What a menu's parallel arrays should hold, item 0 the title.
struct ItemModel {
    // The data and text are compared by address, so a copy with equal contents would not match.
    const void* data;
    const char* text;
    uint8_t gap;
    int16_t value;
};

::testing::AssertionResult arrays_match(const Menu* m, const std::vector<ItemModel>& model) {
    // The model includes the title, so its size is one more than the item count.
    const int16_t count = static_cast<int16_t>(model.size() - 1);
    if (menu_item_count(m) != count) return ::testing::AssertionFailure() << "count " << menu_item_count(m);
    // Both arrays must end in a null right after the last item, since readers find the end that
    // way.
    if (m->item_texts[count + 1] || m->item_data[count + 1]) return ::testing::AssertionFailure() << "no terminator";
    for (int16_t n = 1; n <= count; n++) {
        const ItemModel& e = model[n];
        // The gap and value arrays may be absent; a missing one stands for gap 0 and value 15,
        // black.
        const uint8_t gap = m->item_gaps ? m->item_gaps[n] : 0;
        const int16_t value = m->item_values ? m->item_values[n] : 15;
        if (m->item_data[n] != e.data || m->item_texts[n] != e.text || gap != e.gap || value != e.value)
            return ::testing::AssertionFailure() << "item " << n << " is " << m->item_texts[n] << " gap " << int{gap}
                                                 << " value " << value << ", expected " << e.text << " gap "
                                                 << int{e.gap} << " value " << e.value;
    }
    return ::testing::AssertionSuccess();
}

TEST(MenuRecords, GrowingInsertingAndRemovingKeepEveryArrayInStep) {
    static const char* names[] = {"T", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
    static uint8_t icons[13][ICON_BYTES];
    Menu* m = create_menu(130, icons[0], names[0], 3, 23, MENU_LIST);
    ASSERT_NE(m, nullptr);
    // Capacity counts the title and the terminator too: 2 for an empty menu, then 5 more whenever
    // it is full. Five items need 1 + 5 + 1 = 7 entries, the sixth needs 8 and so takes the menu
    // to 12, which ten items fill exactly.
    EXPECT_EQ(m->capacity, 2);
    std::vector<ItemModel> model = {{icons[0], names[0], 0, 15}};
    auto insert = [&](int i, int16_t after, uint8_t gap) {
        insert_menu_item(m, icons[i], names[i], after, gap);
        const size_t count = model.size() - 1;
        // The same rule as the code under test: a negative position, or one at or past the last
        // item, appends; otherwise the item goes right after it. With seven items, after = 4 gives
        // position 5 and after = 100 gives position 8.
        const size_t at = after < 0 || static_cast<size_t>(after) >= count ? count + 1 : after + 1;
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), {icons[i], names[i], gap, 15});
    };
    for (int i = 1; i <= 5; i++) insert(i, -1, i == 3 ? 2 : 0);
    EXPECT_EQ(m->capacity, 7);
    // Colours on items 2 and 5 make a shift that forgets the value array show up in the later
    // comparisons.
    set_menu_item_value(m, 2, 3);
    model[2].value = 3;
    set_menu_item_value(m, 5, 9);
    model[5].value = 9;
    EXPECT_TRUE(arrays_match(m, model));

    insert(6, -1, 0);  // fills the seventh entry with the terminator: grows
    EXPECT_EQ(m->capacity, 12);
    insert(7, 0, 1);   // becomes item 1
    insert(8, 4, 0);   // becomes item 5
    insert(9, 100, 0);  // past the end: appended
    insert(10, 9, 0);   // after the last: appended
    EXPECT_TRUE(arrays_match(m, model));
    EXPECT_EQ(menu_item_count(m), 10);

    // Removal shifts all four arrays; the gap and colour stay with their item.
    for (int16_t n : {3, 0, 11, -1, 1, 9}) {
        remove_menu_item(m, n);
        // Of the ten items, removing 3 and then 1 leaves eight. The title (0), -1 and 11 must be
        // ignored, and so must 9, which by then is one past the end.
        if (n >= 1 && n <= static_cast<int16_t>(model.size() - 1)) model.erase(model.begin() + n);
        EXPECT_TRUE(arrays_match(m, model)) << "after removing " << n;
    }
    free_menu(m, 0);
}

TEST(MenuRecords, ValuesAreBlackUntilSetAndOnlyStoredWithinTheArrays) {
    Menu* m = create_menu(10, nullptr, "pop", 0, 0, MENU_LIST);
    for (const char* t : {"a", "b", "c"}) insert_menu_item(m, nullptr, t, -1, 0);
    set_menu_item_value(m, 2, 3);
    ASSERT_NE(m->item_values, nullptr);
    EXPECT_EQ(m->item_values[1], 15);
    EXPECT_EQ(m->item_values[3], 15);
    // Capacity is the first index outside the arrays, so this is the nearest write that must be
    // refused.
    set_menu_item_value(m, m->capacity, 3);  // beyond the array: ignored
    set_menu_item_value(m, -1, 3);
    // Inserting after 0 makes this item 1 and pushes the red one from 2 to 3, where its colour
    // must follow.
    insert_menu_item(m, nullptr, "d", 0, 0);  // a new item is black too
    EXPECT_EQ(m->item_values[1], 15);
    EXPECT_EQ(m->item_values[3], 3);
    EXPECT_EQ(m->item_gaps, nullptr);  // no gap was ever nonzero
    free_menu(m, 0);
}

TEST(MenuRecords, KindsInstallTheirOperationAndAColourMenuHasATagNotAnArray) {
    static uint8_t icon[ICON_BYTES];
    Menu* colours = create_menu(1001, icon, "x", 6, 54, MENU_COLOUR_CELLS);
    EXPECT_EQ(colours->proc, colour_cell_menu_proc);
    EXPECT_EQ(colours->data_marker, COLOUR_CELL_MARKER);
    EXPECT_EQ(colours->item_data, nullptr);
    EXPECT_EQ(colours->item_texts, nullptr);
    // The marker alone makes the menu count as having data, although there is no array behind it.
    // Code that needs the items must therefore go through menu_data_array, which gives null here.
    EXPECT_TRUE(menu_has_data(colours));  // a button, for hit tests and drawing
    EXPECT_EQ(menu_data_array(colours), nullptr);
    insert_menu_item(colours, icon, "y", -1, 2);  // nothing to insert into
    EXPECT_EQ(colours->item_gaps, nullptr);
    EXPECT_EQ(menu_item_count(colours), 0);
    EXPECT_EQ(menu_find_item(colours), 0);
    free_menu(colours, 255);

    Menu* choice = create_menu(1002, icon, nullptr, 6, 74, MENU_ICON_CHOICE);
    EXPECT_EQ(choice->proc, icon_choice_menu_proc);
    EXPECT_EQ(choice->item_texts, nullptr);
    // With no text array, the icons are what determines the item count.
    insert_menu_item(choice, icon, nullptr, -1, 0);  // counted by the data
    EXPECT_EQ(menu_item_count(choice), 1);
    free_menu(choice, 0);

    Menu* bare = create_menu(5, nullptr, nullptr, 0, 0, MENU_LIST);
    EXPECT_EQ(bare->proc, list_menu_proc);
    // Created with neither icon nor text, the menu has no array to insert into, so the call leaves
    // it empty.
    insert_menu_item(bare, nullptr, "z", -1, 0);
    EXPECT_EQ(menu_item_count(bare), 0);
    free_menu(bare, 0);
}

TEST(MenuRecords, WithoutTheApplicationsOperationsEveryKindIsAListMenu) {
    const MenuHooks installed = menu_hooks;
    // The hooks are global: they are saved first and put back at the end, or later menus would be
    // created without their own operations.
    menu_hooks = {};
    static uint8_t icon[ICON_BYTES];
    for (int16_t kind : {MENU_COLOUR_CELLS, MENU_ICON_CHOICE}) {
        Menu* m = create_menu(1001, icon, nullptr, 6, 54, kind);
        EXPECT_EQ(m->proc, list_menu_proc) << kind;
        free_menu(m, 0);
    }
    menu_hooks = installed;
}

TEST(MenuRecords, TheCurrentChoiceIsTheItemWithTheSameDataExceptInTheEditor) {
    static uint8_t icons[3][ICON_BYTES];
    Menu* m = create_menu(131, icons[2], "Arco", 3, 23, MENU_LIST);
    insert_menu_item(m, icons[0], "Circunferencia", -1, 0);
    insert_menu_item(m, icons[1], "Arco", -1, 0);
    // Item 2 has the same text as the title but another icon, and is not found: the match is on
    // the data pointer alone.
    EXPECT_EQ(menu_find_item(m), 0);
    m->item_data[0] = icons[1];
    EXPECT_EQ(menu_find_item(m), 2);
    // The editor has no current choice, so the item that matched a moment ago must now give 0. The
    // flag is reset below because menu_state outlives the test.
    menu_state.editor_mode = 255;
    EXPECT_EQ(menu_find_item(m), 0);
    menu_state.editor_mode = 0;
    free_menu(m, 0);
}

TEST(ToolMenuList, ButtonsArePlacedByTheirGapsAndTheListGrowsAsItIsAppended) {
    set_menu_look(255);
    const uint8_t gaps[] = {0, 2, 0, 0, 2, 0, 0, 2, 0, 2, 0};
    // Buttons are 24 pixels apart and a group gap of 2 adds 10. The second is at 3 + 24 + 10 = 37,
    // the third at 37 + 24 = 61, and the fifth, again with a gap, at 85 + 34 = 119.
    const int16_t xs[] = {3, 37, 61, 85, 119, 143, 167, 201, 225, 259, 283};
    static uint8_t icon[ICON_BYTES];
    for (int i = 0; i < 11; i++) {
        // The 3 given as x is the same for each button; appending works out the real position, so
        // the gap must be set before that.
        Menu* m = create_menu(static_cast<int16_t>(128 + i), icon, "t", 3, 23, MENU_LIST);
        m->group_gap = gaps[i];
        menu_list_append(m);
    }
    for (int i = 0; i < 11; i++) {
        ASSERT_NE(tool_menu_list[i], nullptr);
        EXPECT_EQ(tool_menu_list[i]->origin_x, xs[i]) << 128 + i;
        EXPECT_EQ(menu_by_id(static_cast<int16_t>(128 + i)), tool_menu_list[i]);
    }
    EXPECT_EQ(tool_menu_list[11], nullptr);
    // Eleven buttons and the null that ends the list.
    EXPECT_GE(tool_menu_list_capacity, 12);

    Menu* side = create_menu(1003, icon, nullptr, 6, 94, MENU_ICON_CHOICE);
    side_bar_list[0] = side;
    EXPECT_EQ(menu_by_id(1003), side);
    EXPECT_EQ(menu_by_id(999), nullptr);
    // The slot is emptied before the menu is freed, so that lookups by id can't reach a released
    // record.
    side_bar_list[0] = nullptr;
    free_menu(side, 0);

    // Freeing the list must also clear the current tool's menu, or it would point at a released
    // record.
    menu_state.current_tool_menu = tool_menu_list[3];
    free_menu_list(0);
    EXPECT_EQ(tool_menu_list, nullptr);
    EXPECT_EQ(menu_state.current_tool_menu, nullptr);
    EXPECT_EQ(menu_by_id(128), nullptr);
}

// ------------------------------------------------------------ shortcuts

TEST(Shortcuts, TheTableInFull) {
    struct Case {
        const char* key;  // as a script names it
        int16_t type;
        // The menu number is in the high 16 bits and the item in the low 16, so Ctrl+P gives 1 and
        // 8, or 65544. Zero means no command.
        int32_t expected;
    } cases[] = {
        {"Ctrl+N", KEY_DOWN, 1 << 16 | 1}, {"Ctrl+O", KEY_DOWN, 1 << 16 | 2}, {"Ctrl+S", KEY_DOWN, 1 << 16 | 3},
        {"Ctrl+P", KEY_DOWN, 1 << 16 | 8}, {"Ctrl+Q", KEY_DOWN, 1 << 16 | 9}, {"Ctrl+Z", KEY_DOWN, 2 << 16 | 1},
        {"Ctrl+X", KEY_DOWN, 2 << 16 | 2}, {"Ctrl+C", KEY_DOWN, 2 << 16 | 3}, {"Ctrl+V", KEY_DOWN, 2 << 16 | 4},
        {"Ctrl+A", KEY_DOWN, 2 << 16 | 6}, {"Ctrl+F", KEY_DOWN, 2 << 16 | 8}, {"F1", KEY_DOWN, 4 << 16 | 1},
        // not in the table
        {"Ctrl+B", KEY_DOWN, 0}, {"Ctrl+Y", KEY_DOWN, 0}, {"n", KEY_DOWN, 0}, {"N", KEY_DOWN, 0},
        {"Alt+N", KEY_DOWN, 0}, {"F2", KEY_DOWN, 0}, {"Enter", KEY_DOWN, 0},
        {"Ctrl+N", MOUSE_DOWN, 0},  // only keys
    };
    for (const Case& c : cases) {
        uint16_t code = 0, flags = 0;
        ASSERT_TRUE(parse_key(c.key, &code, &flags)) << c.key;
        Event e{};
        e.type = c.type;
        e.message = static_cast<int16_t>(code);
        e.modifiers = static_cast<int16_t>(flags);
        EXPECT_EQ(shortcut_to_command(e), c.expected) << c.key;
    }
    // A control character without Ctrl held (Enter is 0x1C0D) is no shortcut.
    Event enter{};
    enter.type = KEY_DOWN;
    // The modifiers stay zero from the initialisation, so only the held-key flag differs from the
    // Ctrl+N case in the table.
    enter.message = 0x310E;  // Ctrl+N's code, Ctrl released
    EXPECT_EQ(shortcut_to_command(enter), 0);
}

// ------------------------------------------- layout, hits and drawing

// The white screen and the program's fonts; menus in the menu font.
class MenuScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(load_program_fonts());
        // The font must be selected before the next line, which reads its metrics to get the
        // height of a row in the flat look.
        select_font(2, 15);
        lh = static_cast<int16_t>(font_metrics.ascent + font_metrics.descent + font_metrics.leading + 1);
        set_menu_look(0);
        menu_state.popup_active = 0;
    }
    void TearDown() override {
        // Frees only the menus listed in made. Those appended to the tool list belong to it and go
        // with free_menu_list, so they must not be listed here as well.
        for (Menu* m : made) free_menu(m, 0);
        set_menu_look(255);
        menu_state.popup_active = 0;
    }
    const char* text(const char* utf8) { return texts.emplace_back(cp437_from_utf8(utf8)).c_str(); }
    // A nonzero gap_every puts a gap of 3 before each item whose number it divides: with 2 and
    // three items, before item 2 alone.
    Menu* text_menu(int16_t id, int16_t x, int items, uint8_t gap_every = 0) {
        Menu* m = create_menu(id, nullptr, text("Menu"), x, 2, MENU_LIST);
        for (int i = 1; i <= items; i++)
            insert_menu_item(m, nullptr, text(("Item " + std::to_string(i)).c_str()), -1,
                             gap_every && i % gap_every == 0 ? 3 : 0);
        made.push_back(m);
        return m;
    }
    static int16_t op(Menu* m, int16_t code, int16_t item = 0, int16_t result = 0, Point point = {0, 0}) {
        m->proc(m, code, item, &result, &point);
        return result;
    }
    // The result is read as well as written: it goes in as 0 for an open menu, whose rows can
    // answer, and as -1 for a closed one, where only the title can.
    static int16_t hit(Menu* m, Point p, bool open = true) { return op(m, MenuHit, 0, open ? 0 : -1, p); }
    // Every visible row lies inside the rectangle, below the one before it.
    static ::testing::AssertionResult rows_inside(const Menu* m, int16_t lh) {
        // The visible range belongs to the menu laid out last, so this holds only for that menu.
        // The 2 pixels kept free at the bottom are for the border.
        int16_t previous = m->rect.top;
        for (int16_t n = menu_state.first_visible; n <= menu_state.last_visible; n++) {
            const int16_t top = menu_row_top(m, n);
            if (top <= previous || top + lh > m->rect.bottom - 2)
                return ::testing::AssertionFailure() << "row " << n << " at " << top << " in " << m->rect.top << ".."
                                                     << m->rect.bottom;
            previous = top;
        }
        return ::testing::AssertionSuccess();
    }
    // Menus keep the character pointers they are given, so the strings must not move. A deque
    // leaves its elements in place as it grows, while a vector would move them and break pointers
    // into short strings.
    std::deque<std::string> texts;
    std::vector<Menu*> made;
    int16_t lh = 0;
};

TEST_F(MenuScreen, APullDownIsLaidOutBelowItsTitleAndKeptOnTheScreen) {
    Menu* m = create_menu(1, nullptr, text("Archivo"), 18, 2, MENU_LIST);
    made.push_back(m);
    insert_menu_item(m, nullptr, text("Nuevo:Ctrl+N"), -1, 0);
    insert_menu_item(m, nullptr, text("Salir"), -1, 3);
    op(m, MenuLayout);
    const int16_t width = static_cast<int16_t>(text_width(m->item_texts[1]) + 20 + font_metrics.max_width);
    // The panel starts 7 pixels left of the title's origin, 18 - 7 = 11, in line with the title's
    // highlight.
    EXPECT_EQ(m->rect.left, 11);
    EXPECT_EQ(m->rect.top, 19);
    EXPECT_EQ(m->rect.right, 11 + width + font_metrics.max_width + 1);
    // Two rows, 9 pixels for the gap before the second item and 3 for the borders.
    EXPECT_EQ(m->rect.bottom, 19 + 2 * lh + 9 + 3);
    EXPECT_EQ(menu_state.first_visible, 1);
    EXPECT_EQ(menu_state.last_visible, 2);

    // This look starts the panel 6 pixels lower, makes each row 3 pixels taller and adds 8 pixels
    // to the height.
    set_menu_look(255);
    op(m, MenuLayout);
    EXPECT_EQ(m->rect.top, 25);
    EXPECT_EQ(m->rect.bottom, 19 + 2 * (lh + 3) + 9 + 3 + 8);

    m->origin_x = 630;
    op(m, MenuLayout);
    // Five columns stay free on each side of the 640: the last one used is 634 here, and the first
    // is 5 below.
    EXPECT_EQ(m->rect.right - 1, 634);
    m->origin_x = 8;  // left = 1
    op(m, MenuLayout);
    EXPECT_EQ(m->rect.left, 5);
}

TEST_F(MenuScreen, ATallListIsCutToTheScreenAndScrollsARowAtATime) {
    for (uint8_t look : {uint8_t{0}, uint8_t{255}}) {
        set_menu_look(look);
        const int16_t row = static_cast<int16_t>(lh + (look ? 3 : 0));
        Menu* m = text_menu(130, 100, 40, 3);  // a separator gap before every third row
        op(m, MenuLayout);
        EXPECT_LE(m->rect.bottom, 475);
        EXPECT_LT(menu_state.last_visible, 40);
        EXPECT_TRUE(rows_inside(m, row));
        const int16_t shown_rows = menu_state.last_visible;

        // Down to the last item: it is shown, the first row holds the up
        // triangle and the rows still fit although their gaps differ.
        for (int16_t n = 1; n <= 40; n++) EXPECT_EQ(op(m, MenuHighlight, n), n);
        // Going one item at a time makes the list scroll a row at each step past the bottom, so
        // the range is recomputed for many different mixes of gaps.
        EXPECT_EQ(menu_state.last_visible, 40);
        EXPECT_GT(menu_state.first_visible, 1);
        EXPECT_TRUE(menu_item_shown(m, 40));
        EXPECT_FALSE(menu_item_shown(m, menu_state.first_visible));
        EXPECT_TRUE(rows_inside(m, row));
        // The count can't be exact, because the gaps take up room and the number of them in view
        // changes with the position.
        EXPECT_NEAR(menu_state.last_visible - menu_state.first_visible + 1, shown_rows, 2);
        // Out-of-range items are clamped.
        EXPECT_EQ(op(m, MenuHighlight, 100), 40);
        EXPECT_EQ(op(m, MenuHighlight, -5), 1);
        EXPECT_EQ(menu_state.first_visible, 1);
        EXPECT_TRUE(rows_inside(m, row));
    }
}

TEST_F(MenuScreen, APopupNearTheBottomMovesUpAndOneTallerThanTheScreenIsCut) {
    // Set before the layout, which places a pop-up by other rules than a pull-down: it may move up
    // from its origin instead of being cut at once.
    menu_state.popup_active = 255;
    Menu* small = text_menu(10, 300, 3);
    small->origin_y = 460;
    op(small, MenuLayout);
    EXPECT_EQ(small->rect.bottom, 477);
    EXPECT_EQ(menu_state.last_visible, 3);

    Menu* tall = text_menu(10, 300, 60, 2);
    tall->origin_y = 100;
    op(tall, MenuLayout);
    EXPECT_EQ(tall->rect.top, 3);
    EXPECT_LE(tall->rect.bottom, 477);
    EXPECT_LT(menu_state.last_visible, 60);
    EXPECT_TRUE(rows_inside(tall, lh));
}

TEST_F(MenuScreen, TheHitTestNamesTitlesAndVisibleRows) {
    Menu* m = text_menu(2, 80, 3, 2);  // gap before item 2
    op(m, MenuLayout);
    // The title answers from 7 pixels left of its origin, 80 - 7 = 73, to 6 past the end of its
    // text. Rows start at y = 20; the 9-pixel gap puts item 2 at 20 + lh + 9 and makes 20 + 3 * lh
    // + 8 the last line of item 3. The right edge is outside the menu and the left edge inside.
    const int16_t w = static_cast<int16_t>(text_width(m->item_texts[0]));
    struct Case {
        int x, y;
        bool open;
        int16_t expected;
    } cases[] = {
        {73, 5, false, 0},    {80 + w + 6, 18, false, 0},   {72, 5, false, -1},           {80 + w + 7, 5, false, -1},
        {73, 0, false, -1},   {100, 30, false, -1},         {73, 5, true, 0},
        {100, 22, true, 1},   {100, 20 + lh - 1, true, 1},  {100, 20 + lh, true, -1},  // the gap
        {100, 20 + lh + 8, true, -1}, {100, 20 + lh + 9, true, 2}, {100, 20 + 3 * lh + 8, true, 3},
        {100, 20 + 3 * lh + 9, true, -1}, {m->rect.right, 22, true, -1}, {m->rect.left, 22, true, 1},
    };
    for (const Case& c : cases) {
        const Point p = {static_cast<int16_t>(c.x), static_cast<int16_t>(c.y)};
        EXPECT_EQ(hit(m, p, c.open), c.expected) << c.x << ", " << c.y;
    }
    // A pop-up has no title: only its rows answer.
    menu_state.popup_active = 255;
    EXPECT_EQ(hit(m, {73, 5}), -1);
}

TEST_F(MenuScreen, TitlesAreUnderlinedAtTheirKeyAndInvertedWhenHighlighted) {
    Menu* m = create_menu(4, nullptr, text("Ayuda"), 40, 2, MENU_LIST);
    made.push_back(m);
    m->title_key = 'y';
    const int16_t x = static_cast<int16_t>(40 + char_width('A'));
    const int16_t under = static_cast<int16_t>(2 + font_metrics.ascent + std::max<int16_t>(font_metrics.leading, 1));
    for (uint8_t high : {uint8_t{0}, uint8_t{255}}) {
        draw_menu_title(m, high);
        const uint8_t ink = high ? WHITE_DEVICE : BLACK_DEVICE, paper = high ? BLACK_DEVICE : WHITE_DEVICE;
        for (int i = 0; i < char_width('y'); i++) EXPECT_EQ(vga_pixel(x + i, under), ink) << i;
        // The pixels on either side must stay clear, which shows that only the letter of the key
        // is underlined.
        EXPECT_EQ(vga_pixel(x - 1, under), paper);
        EXPECT_EQ(vga_pixel(x + char_width('y'), under), paper);
        EXPECT_EQ(vga_pixel(33, 1), paper);  // the fill starts 7 pixels left
        EXPECT_EQ(vga_pixel(32, 1), WHITE_DEVICE);
        EXPECT_EQ(vga_pixel(33, 19), WHITE_DEVICE);
    }
}

TEST_F(MenuScreen, FlatRowsUnderlineTheFirstLetterOfTheirMnemonicAndUseTheirColour) {
    Menu* m = create_menu(3, nullptr, text("Opciones"), 200, 2, MENU_LIST);
    made.push_back(m);
    insert_menu_item(m, nullptr, text("Ocultar/Mostrar atributos"), -1, 0);
    insert_menu_item(m, nullptr, text("Öpera pop"), -1, 0);
    // One letter per item, in order: 'm' for the first and 'o' for the second.
    m->item_keys = "mo";
    set_menu_item_value(m, 2, 3);
    op(m, MenuLayout);
    op(m, MenuDraw);
    const int16_t left = static_cast<int16_t>(m->rect.left + font_metrics.max_width + 1);
    const int16_t under = static_cast<int16_t>(20 + font_metrics.ascent + std::max<int16_t>(font_metrics.leading, 1));
    // Row 1: 'm' is not the first letter; "Ocultar/M" comes before it.
    const char* first = m->item_texts[1];
    // The eight characters of "Ocultar/" come before the M, so their width gives the x of its
    // underline.
    const int16_t at_m = static_cast<int16_t>(left + substring_width(first, 0, 8));
    EXPECT_EQ(vga_pixel(at_m + 1, under), BLACK_DEVICE);
    EXPECT_EQ(vga_pixel(left + 1, under), WHITE_DEVICE);
    // Row 2: 'Ö' counts as 'o' and the text is red.
    EXPECT_EQ(vga_pixel(left + 1, under + lh), RED_DEVICE);
    // Selected in the flat look: inverted, and the red text drawn again in red.
    draw_menu_item_selected(m, menu_row_top(m, 2), 2);
    EXPECT_EQ(vga_pixel(m->rect.right - 3, 20 + lh + 1), BLACK_DEVICE);
    EXPECT_EQ(vga_pixel(left + 1, under + lh), RED_DEVICE);
}

TEST_F(MenuScreen, ButtonsAreBevelledOrFramedAndShowTheirIcon) {
    static uint8_t icon[ICON_BYTES];
    // A set bit in an icon is black and a clear one white, so a solid icon shows exactly where its
    // 16 by 16 pixels land.
    for (int i = 0; i < ICON_BYTES; i++) icon[i] = 0xFF;  // all black
    Menu* m = create_menu(128, icon, text("Puntero"), 40, 23, MENU_LIST);
    made.push_back(m);
    set_menu_look(255);
    draw_tool_button_up(m, 0);
    // The button covers 40 to 61 across and 23 to 44 down. Raised, it is white at the top left and
    // dark at the bottom right; pressed, the top left turns black.
    EXPECT_EQ(vga_pixel(40, 23), WHITE_DEVICE);
    EXPECT_EQ(vga_pixel(41, 24), WHITE_DEVICE);
    EXPECT_EQ(vga_pixel(61, 44), BLACK_DEVICE);
    EXPECT_EQ(vga_pixel(60, 43), SHADE_DEVICE);
    EXPECT_EQ(vga_pixel(42, 42), 7);           // the light inner frame
    EXPECT_EQ(vga_pixel(43, 26), BLACK_DEVICE);  // the icon at the inner corner
    EXPECT_EQ(vga_pixel(58, 41), BLACK_DEVICE);
    EXPECT_EQ(vga_pixel(58, 42), 7);
    draw_tool_button_down(m, 0);
    EXPECT_EQ(vga_pixel(40, 23), BLACK_DEVICE);
    EXPECT_EQ(vga_pixel(41, 24), BLACK_DEVICE);
    EXPECT_EQ(vga_pixel(42, 42), WHITE_DEVICE);

    // The flat button ends at column 58, so without clearing the screen the outer columns of the
    // bevelled one would still show beside it.
    fill_rect(COORD_SCREEN, {0, 0, 640, 480}, 0);
    set_menu_look(0);
    for (int i = 0; i < ICON_BYTES; i++) icon[i] = 0;  // all white
    draw_tool_button_up(m, 0);
    EXPECT_EQ(vga_pixel(40, 23), BLACK_DEVICE);
    EXPECT_EQ(vga_pixel(58, 41), BLACK_DEVICE);
    EXPECT_EQ(vga_pixel(59, 41), WHITE_DEVICE);
    EXPECT_EQ(vga_pixel(45, 30), WHITE_DEVICE);
    draw_tool_button_down(m, 0);
    EXPECT_EQ(vga_pixel(45, 30), BLACK_DEVICE);   // inverted inside
    EXPECT_EQ(vga_pixel(57, 40), BLACK_DEVICE);
    EXPECT_EQ(vga_pixel(40, 23), BLACK_DEVICE);   // the frame stays
    EXPECT_EQ(vga_pixel(59, 42), WHITE_DEVICE);
}

TEST_F(MenuScreen, ScrollTrianglesStandInTheRowsWithHiddenRowsBeyond) {
    Menu* m = text_menu(10, 100, 50);
    op(m, MenuLayout);
    // Item 40 of 50 is far enough down to hide rows above and still leave some below, so both
    // triangles are needed; the two assertions confirm it.
    op(m, MenuHighlight, 40);
    ASSERT_GT(menu_state.first_visible, 1);
    ASSERT_LT(menu_state.last_visible, 50);
    op(m, MenuDraw);
    const int16_t cx = static_cast<int16_t>((m->rect.left + m->rect.right) / 2);
    auto ink_in_row = [&](int16_t n) {
        const int16_t top = menu_row_top(m, n);
        int ink = 0;
        for (int y = top; y < top + lh; y++)
            for (int x = m->rect.left + 1; x < m->rect.right - 1; x++) ink += vga_pixel(x, y) == BLACK_DEVICE;
        return ink;
    };
    const int16_t up_row = menu_row_top(m, menu_state.first_visible) + (lh - 5) / 2;
    EXPECT_EQ(vga_pixel(cx, up_row), BLACK_DEVICE);       // the point
    EXPECT_EQ(vga_pixel(cx - 1, up_row), WHITE_DEVICE);
    EXPECT_EQ(vga_pixel(cx - 4, up_row + 4), BLACK_DEVICE);  // the base
    const int16_t down_row = menu_row_top(m, menu_state.last_visible) + (lh - 5) / 2;
    EXPECT_EQ(vga_pixel(cx - 4, down_row), BLACK_DEVICE);
    EXPECT_EQ(vga_pixel(cx, down_row + 4), BLACK_DEVICE);
    // Five lines of 1, 3, 5, 7 and 9 pixels make 25, so any other total means that the item's text
    // was drawn there too.
    EXPECT_EQ(ink_in_row(menu_state.first_visible), 25);  // only the triangle
    EXPECT_EQ(ink_in_row(menu_state.last_visible), 25);
}

// ----------------------------------------------------- the current tool

TEST_F(MenuScreen, HighlightingAToolShowsItsIconOnItsGroupsButton) {
    set_menu_look(255);
    static uint8_t icons[3][ICON_BYTES];
    Menu* a = create_menu(128, icons[0], text("Puntero"), 3, 23, MENU_LIST);
    menu_list_append(a);
    insert_menu_item(a, icons[0], a->item_texts[0], -1, 0);
    const char* giro = text("Giro");
    insert_menu_item(a, icons[1], giro, -1, 0);
    Menu* b = create_menu(129, icons[2], text("Punto"), 3, 23, MENU_LIST);
    menu_list_append(b);
    insert_menu_item(b, icons[2], b->item_texts[0], -1, 0);

    // The tool is found by its text pointer, so the same pointer given to the item must be passed
    // here.
    select_tool_by_record(giro);
    EXPECT_EQ(menu_state.current_tool_menu, a);
    EXPECT_EQ(menu_state.current_tool_item, 2);
    // Entry 0 is what the button shows, so choosing a tool copies its icon pointer there.
    EXPECT_EQ(a->item_data[0], icons[1]);
    EXPECT_EQ(vga_pixel(3, 23), BLACK_DEVICE);  // pressed

    menu_highlight_item(129, 1);
    EXPECT_EQ(menu_state.current_tool_menu, b);
    EXPECT_EQ(vga_pixel(3, 23), WHITE_DEVICE);  // the previous one raised again
    EXPECT_EQ(vga_pixel(b->origin_x, 23), BLACK_DEVICE);

    // An unknown group must still clear the current tool, rather than leave the previous one
    // selected.
    menu_highlight_item(140, 1);  // no such group
    EXPECT_EQ(menu_state.current_tool_menu, nullptr);
    EXPECT_EQ(menu_state.current_tool_item, -1);
    free_menu_list(0);
}

TEST_F(MenuScreen, TheBarsAreWindowsThatAnswerTheirOwnParts) {
    // The screen port is set up first, then the bars, whose windows the part checks below look up
    // by position.
    init_screen_port();
    init_menu_bar_tools();
    draw_side_bar();
    ASSERT_NE(tool_bar_window, nullptr);
    ASSERT_NE(side_bar_window, nullptr);
    Window* found = nullptr;
    EXPECT_EQ(window_part_at({300, 30}, &found), IN_TOOL_BAR);
    EXPECT_EQ(found, tool_bar_window);
    EXPECT_EQ(window_part_at({10, 200}, &found), IN_SIDE_BAR);
    EXPECT_EQ(found, side_bar_window);
    EXPECT_EQ(window_part_at({300, 10}, &found), IN_MENU_BAR);
    EXPECT_EQ(window_part_at({300, 300}, &found), IN_NO_WINDOW);
    EXPECT_EQ(vga_pixel(300, 30), 7);  // light grey bars with a black line below
    EXPECT_EQ(vga_pixel(300, 48), BLACK_DEVICE);
    EXPECT_EQ(vga_pixel(28, 200), BLACK_DEVICE);
    EXPECT_EQ(point_in_floating_window({300, 300}), 0);
    dispose_window(tool_bar_window);
    dispose_window(side_bar_window);
    // The pointers are global, so they are cleared once the windows are disposed of, and later
    // tests can't pick up a released one.
    tool_bar_window = side_bar_window = nullptr;
}

}  // namespace
