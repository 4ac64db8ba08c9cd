/*
 * Drives the menu editor's operations directly, without mouse or key events, and checks the tool
 * bar they leave. Tools are picked up from one button and dropped on another, on the bar's free
 * row or below the bar, and gaps are widened and narrowed. Most checks compare the text from
 * describe_bar, which lists buttons and Trash with their positions, gaps and tools. The tests
 * share the global tool_menu_list, trash_menu and menu_editor_state, so the fixture enters the
 * editor before each test, and a pick-up has to come before its drop.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "figure/figure_internal.h"
#include "tests/shell/tool_bar_fixture.h"

namespace {

class MenuEditor : public ToolBarFixture {
  protected:
    void SetUp() override {
        ToolBarFixture::SetUp();
        enter_editor();
    }
};

constexpr Point BELOW_BAR = {320, 300};
// Free row at the start: button 138 stands at x 283 and is one pitch of 24 wide, and the Trash
// begins at 601.
constexpr Point ON_BAR_ROW = {450, 30};

// The start-up bar and an empty Trash, the editor running.
void fresh_bar() {
    // The Trash comes off before the bar is rebuilt and goes back on last, emptied and with its
    // icon matched to that.
    menuedit_remove_trash();
    build_tool_bar();
    while (menu_item_count(trash_menu) > 0) remove_menu_item(trash_menu, 1);
    show_trash_icon(trash_menu);
    menuedit_append_trash();
}

bool carrying() { return menu_editor_state.carried_text != nullptr; }

// Carries item n of a button onto item k of another (0: its button).
void move_tool(int16_t from, int16_t n, int16_t to, int16_t k) {
    menuedit_pick_up(menu_by_id(from), n);
    menuedit_drop(menu_by_id(to), k, {0, 0});
}

TEST_F(MenuEditor, MovesGiveTheMenusAndItemsOfTheTable) {
    const struct {
        const char* what;
        std::function<void()> moves;
        // Each line reads id@x+gap: tools, with a +n after a tool that has a gap of its own. One
        // gap unit is 5 pixels, so 132@95+2 after 130@61 is 61 + 24 + 2 * 5.
        std::vector<std::string> lines;  // buttons and the Trash as they end
    } cases[] = {
        {"a tool dropped after item 1 of another button", [] { move_tool(129, 2, 131, 1); },
         {"129@37+2: Point Intersection Point", "131@85+0: Circle Point on Object Arc Conic"}},
        {"a tool dropped on a button becomes its item 1", [] { move_tool(131, 3, 129, 0); },
         {"129@37+2: Conic Point Point on Object Intersection Point", "131@85+0: Circle Arc"}},
        {"a tool dropped below the bar goes first into the Trash",
         [] {
             // Item 1 is taken twice because Arc moves up once Circle has gone. Each drop goes in
             // front, so the Trash ends as Arc, Circle.
             menuedit_pick_up(menu_by_id(131), 1);
             menuedit_drop(nullptr, 0, BELOW_BAR);
             menuedit_pick_up(menu_by_id(131), 1);
             menuedit_drop(nullptr, 0, BELOW_BAR);
         },
         {"131@85+0: Conic", "999@601+0: Arc Circle"}},
        {"a tool taken from the Trash leaves it",
         [] {
             move_tool(131, 1, 999, 0);
             move_tool(999, 1, 130, 0);
         },
         {"130@61+0: Circle Line Segment Ray Vector Triangle+2 Polygon Regular Polygon", "999@601+0:"}},
        {"a tool dropped on the bar's row opens button 139 after 138",
         [] {
             menuedit_pick_up(menu_by_id(131), 1);
             menuedit_drop(nullptr, 0, ON_BAR_ROW);
         },
         {"138@283+0: Hide/Show Color Fill Thick Dotted Modify Appearance Show Axes+2 New Axes Define Grid",
          "139@307+0: Circle", "999@601+0:"}},
        {"an emptied button leaves the bar and the next one keeps its own gap",
         [] {
             // Button 131 holds three tools, so the third move empties it. Taking item 1 and
             // dropping at 0 each time reverses their order.
             for (int i = 0; i < 3; i++) move_tool(131, 1, 130, 0);
         },
         {"130@61+0: Conic Arc Circle Line Segment Ray Vector Triangle+2 Polygon Regular Polygon",
          "132@95+2: Perpendicular Line Parallel Line Midpoint Perpendicular Bisector Angle Bisector Vector Sum "
          "Compass+2 Measurement Transfer Locus+2 Redefine Object+2",
          "133@119+0: Reflection Symmetry Translation+2 Rotation Dilation Inverse+2"}},
        {"an emptied button's gap goes to a next one without a gap",
         [] {
             // Button 130 had no gap, so it takes over the 2 units of 129 and lands at x 37, where
             // 129 stood.
             for (int i = 0; i < 3; i++) move_tool(129, 1, 131, 0);
         },
         {"130@37+2: Line Segment Ray Vector Triangle+2 Polygon Regular Polygon",
          "131@61+0: Intersection Point Point on Object Point Circle Arc Conic"}},
        {"the first button emptied gives its place to the next", [] {
             for (int i = 0; i < 4; i++) move_tool(128, 1, 131, 0);
         },
         {"129@13+10: Point Point on Object Intersection Point", "130@37+0: Line Segment Ray Vector Triangle+2 Polygon Regular Polygon"}},
    };
    const std::string start = describe_bar();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_bar();
        // Stops here if the previous case left something behind, since the expected lines assume
        // the start-up bar.
        ASSERT_EQ(describe_bar(), start);
        c.moves();
        EXPECT_FALSE(carrying());
        const std::string bar = describe_bar();
        // The added newline ties the match to the end of the line, so an extra tool at the end of
        // a button fails, and "999@601+0:" matches only an empty Trash.
        for (const std::string& line : c.lines) EXPECT_NE(bar.find(line + "\n"), std::string::npos) << line << "\n" << bar;
    }
}

TEST_F(MenuEditor, TheTrashShowsItsFullIconWhileItHoldsATool) {
    // Both pictures lie in one array, the empty one first. The checks compare addresses, not
    // pixels.
    const void* empty = trash_icons.data();
    const void* full = trash_icons.data() + ICON_BYTES;
    EXPECT_EQ(trash_menu->item_data[0], empty);
    move_tool(131, 1, 999, 0);
    EXPECT_EQ(trash_menu->item_data[0], full);
    EXPECT_EQ(std::string(trash_menu->item_texts[0]), "Trash");
    move_tool(999, 1, 131, 0);
    EXPECT_EQ(trash_menu->item_data[0], empty);
}

TEST_F(MenuEditor, NewButtonsStopTwoPitchesBeforeTheTrash) {
    int16_t made = 0;
    for (int16_t tries = 0; tries < 30; tries++) {
        // Never a button's last tool: an emptied button would make room.
        Menu* from = nullptr;
        for (int16_t id : {132, 136, 137, 138})
            if (!from && menu_item_count(menu_by_id(id)) > 1) from = menu_by_id(id);
        // Item 2 is taken, so the button keeps its first tool.
        menuedit_pick_up(from, 2);
        if (!carrying()) break;
        if (!menuedit_drop(nullptr, 0, ON_BAR_ROW)) break;
        made++;
    }
    // Tells a refused drop from the other ways out of the loop: running out of tools or using up
    // all 30 tries leaves nothing carried.
    ASSERT_TRUE(carrying());  // no room: the tool stays carried
    const Menu* last = tool_menu_list[0];
    int16_t n = 0;
    // Stops at the entry before the Trash, which relies on at least one button standing in front
    // of it.
    for (; tool_menu_list[n + 1] != trash_menu; n++) last = tool_menu_list[n + 1];
    EXPECT_EQ(last->id, 138 + made);
    // With 10 new buttons the last is at 283 + 240 = 523, leaving 601 - 547 = 54 pixels, still
    // room for two pitches of 24. With 11 it is at 547 and 30 pixels remain.
    EXPECT_LT(trash_menu->origin_x - (last->origin_x + menu_metrics.button_pitch), 2 * menu_metrics.button_pitch);
    EXPECT_EQ(trash_menu->origin_x, 601);
    EXPECT_GT(made, 5);
    // Below the bar it can always go: into the Trash.
    EXPECT_TRUE(menuedit_drop(nullptr, 0, BELOW_BAR));
    // A button widened needs the same room.
    EXPECT_EQ(menuedit_adjust_gap(menu_by_id(130), 0, 255), 0);
}

TEST_F(MenuEditor, SpaceAndBackspaceStepAnItemsGapAndAButtonsGap) {
    Menu* lines = menu_by_id(130);
    // The call answers 0 once the gap can't change further, which ends the loop. A last argument
    // of 255 widens and 0 narrows.
    int16_t steps = 0;
    while (menuedit_adjust_gap(lines, 3, 255)) steps++;
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(lines->item_gaps[3], 5);
    EXPECT_EQ(menuedit_adjust_gap(lines, 3, 0), 255);
    EXPECT_EQ(lines->item_gaps[3], 4);

    // Taken before widening: item 0 means the button's own gap, and that shifts the button and
    // those after it by 5 pixels a step, but not 129 before it or the Trash.
    const int16_t x130 = lines->origin_x, x131 = menu_by_id(131)->origin_x, x129 = menu_by_id(129)->origin_x;
    for (int i = 0; i < 5; i++) EXPECT_EQ(menuedit_adjust_gap(lines, 0, 255), 255);
    EXPECT_EQ(menuedit_adjust_gap(lines, 0, 255), 0);  // five steps at most
    EXPECT_EQ(lines->group_gap, 5);
    EXPECT_EQ(lines->origin_x, x130 + 25);
    EXPECT_EQ(menu_by_id(131)->origin_x, x131 + 25);
    EXPECT_EQ(menu_by_id(129)->origin_x, x129);
    EXPECT_EQ(trash_menu->origin_x, 601);
    while (menuedit_adjust_gap(lines, 0, 0)) {}
    EXPECT_EQ(lines->group_gap, 0);
    EXPECT_EQ(menu_by_id(131)->origin_x, x131);
    EXPECT_EQ(menuedit_adjust_gap(trash_menu, 0, 255), 0);  // the Trash has no gap

    // What the file keeps reads back as the same gaps.
    for (int i = 0; i < 2; i++) menuedit_adjust_gap(menu_by_id(133), 0, 255);
    const std::string bar = describe_bar();
    ASSERT_TRUE(read_menus_text(save_menus_file(0)).read);
    // The text read back brings no Trash onto the bar, so it is appended before comparing with a
    // description that includes it.
    menuedit_append_trash();
    EXPECT_EQ(describe_bar(), bar);
}

TEST_F(MenuEditor, CancelReadsTheSnapshotBackWithTheTrash) {
    // Has to be saved before the first move, as this is the text that menuedit_read_snapshot
    // restores.
    menu_editor_state.snapshot = save_menus_file(0);
    const std::string before = describe_bar();
    move_tool(131, 1, 999, 0);
    // Three moves empty 129, so the restore has to bring back a whole button as well as drop the
    // new one made below.
    for (int i = 0; i < 3; i++) move_tool(129, 1, 130, 0);
    menuedit_pick_up(menu_by_id(132), 1);
    menuedit_drop(nullptr, 0, ON_BAR_ROW);
    // Without a real change here, the equality after the restore would prove nothing.
    ASSERT_NE(describe_bar(), before);
    menuedit_read_snapshot();
    EXPECT_EQ(describe_bar(), before);
    // Buttons 128 to 138 fill indexes 0 to 10.
    EXPECT_EQ(tool_menu_list[11], trash_menu);
    EXPECT_EQ(trash_menu->origin_x, 601);
}

TEST_F(MenuEditor, OriginalSettingsGiveTheStartUpBarAndPutALoadedMacrosToolIntoTheTrash) {
    const std::string start = describe_bar();
    // A recorded first method makes the kind a user macro.
    MacroBody body{};
    ConstructionMethod method{};
    method.steps = &body;
    ConstructionMethod* methods[] = {&method, nullptr};
    // A copy of a built-in kind, so the changed names and methods don't touch the table.
    ToolKind macro = tool_kinds[KIND_MID];
    macro.name = "Mi macro";
    macro.english_name = "My macro";
    macro.methods = methods;
    // The registry is handed the address of a local. Use EXPECT rather than ASSERT from here on,
    // because an early return would skip the removal at the end.
    ASSERT_TRUE(tool_registry_add(&macro));
    for (int i = 0; i < 3; i++) move_tool(131, 1, 999, 0);
    menuedit_adjust_gap(menu_by_id(130), 0, 255);
    menuedit_original_settings();
    EXPECT_EQ(menu_editor_state.restorable, 0);
    std::string expected = start;
    // The three tools of 131 return to their button, so the macro's tool alone is left in the
    // Trash, shown by its English name.
    expected.replace(expected.find("999@601+0:"), std::string("999@601+0:").size(), "999@601+0: My macro");
    EXPECT_EQ(describe_bar(), expected);
    EXPECT_EQ(trash_menu->item_data[0], trash_icons.data() + ICON_BYTES);
    // A second call must neither add the macro's tool again nor lose it.
    menuedit_original_settings();  // nothing more to restore
    EXPECT_EQ(describe_bar(), expected);
    tool_registry_remove(&macro);
}

}  // namespace
