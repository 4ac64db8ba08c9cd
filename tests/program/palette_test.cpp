// The attribute palette as a user meets it: opened by an attribute tool,
// moved by its title bar, closed by its close box, torn off a side-bar
// button, and a click on its cells choosing for the button.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/program/headless.h"
#include "tests/program/script_steps.h"

namespace {

constexpr uint8_t BLACK = 0;  // device colours of the dumps
constexpr uint8_t FACE = 7;

// "Ocultar/Mostrar", then "Color": the last tool group, then its second tool.
const std::string choose_colour = press_key("Left") + press_key("Down");

int pixels_changed(const ScreenDump& a, const ScreenDump& b, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++) n += a.at(x, y) != b.at(x, y);
    return n;
}

// A palette frame whose content starts at (left, top): black sides, the
// title bar's stripes above, and the grey face inside.
void expect_palette_at(const ScreenDump& d, int left, int top, const char* step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(d.at(left - 1, top + 10), BLACK);
    EXPECT_EQ(d.at(left + 40, top - 11), BLACK);
    EXPECT_EQ(d.at(left + 40, top - 15), BLACK);
    EXPECT_EQ(d.at(left, top), FACE);
}

// The palette's first cell row: five cells of different colours, 20 apart.
int distinct_colours_in_row(const ScreenDump& d, int left, int top) {
    std::set<uint8_t> colours;
    for (int k = 0; k < 5; k++) colours.insert(d.at(left + 11 + 20 * k, top + 11));
    return static_cast<int>(colours.size());
}

TEST(Palette, ColorOpensItMovedByTheTitleBarAndClosedByTheCloseBoxWithTheScreenBack) {
    // The palette first stands at (300, 100); dragged by (100, 150); its
    // close box then lies at (404..412, 238..246).
    ProgramRun run = run_headless(dismiss_about_box() + "dump before\n" + choose_colour + "dump open\n" +
                                  press_at({350, 92}) + move_to({400, 160}) + move_to({450, 242}) +
                                  release_at({450, 242}) + "dump moved\n" + "click 409 242\nwait 30\ndump closed\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    ScreenDump before, open, moved, closed;
    ASSERT_TRUE(read_screen_dump(run, "before", &before));
    ASSERT_TRUE(read_screen_dump(run, "open", &open));
    ASSERT_TRUE(read_screen_dump(run, "moved", &moved));
    ASSERT_TRUE(read_screen_dump(run, "closed", &closed));

    expect_palette_at(open, 300, 100, "open");
    EXPECT_EQ(distinct_colours_in_row(open, 300, 100), 5);
    EXPECT_EQ(open.at(300 + 102, 120), FACE) << "the colour grid alone: 103 wide";
    EXPECT_EQ(open.at(300 + 103, 120), BLACK);

    expect_palette_at(moved, 400, 250, "moved");
    EXPECT_EQ(distinct_colours_in_row(moved, 400, 250), 5);
    EXPECT_EQ(pixels_changed(before, moved, 290, 80, 400, 170), 0) << "its old place is given back";

    EXPECT_EQ(pixels_changed(before, closed, 0, 50, 640, 480), 0) << "closed: the screen as before";
}

TEST(Palette, AGroupDraggedOffItsSideBarButtonMakesAPaletteWhoseCellsChooseForTheButton) {
    // Thickness is the second button, at (6, 74): pressed, pulled off its
    // cells and released at (300, 300). Its palette row holds three cells of
    // 22 at a pitch of 24.
    ProgramRun run =
        run_headless(dismiss_about_box() + show_side_bar() + "dump side\n" + tear_off_group(82, {300, 300}) +
                     "dump torn\n" + "click 361 313\nwait 30\ndump chosen\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    ScreenDump side, torn, chosen;
    ASSERT_TRUE(read_screen_dump(run, "side", &side));
    ASSERT_TRUE(read_screen_dump(run, "torn", &torn));
    ASSERT_TRUE(read_screen_dump(run, "chosen", &chosen));

    expect_palette_at(torn, 300, 300, "torn");
    EXPECT_EQ(torn.at(300 + 74, 310), FACE) << "three icon cells: 75 wide";
    EXPECT_EQ(torn.at(300 + 75, 310), BLACK);
    EXPECT_EQ(pixels_changed(side, torn, 0, 50, 30, 480), 0) << "the side bar as before the drag";
    EXPECT_EQ(pixels_changed(side, torn, 30, 70, 290, 290), 0) << "the pull-down and the outline are gone";

    EXPECT_GT(pixels_changed(torn, chosen, 6, 74, 22, 90), 10) << "the button shows the third thickness";
    EXPECT_EQ(pixels_changed(torn, chosen, 0, 50, 30, 70), 0) << "the colour button keeps its face";
    EXPECT_GT(pixels_changed(torn, chosen, 300, 300, 376, 327), 20) << "the pressed cell moves";
}

}  // namespace
