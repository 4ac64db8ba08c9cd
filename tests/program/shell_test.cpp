// The shell as a user meets it: the side bar, the text menus from the mouse
// and the keyboard, the tools with their help line, and the save question
// of Quit.
#include <gtest/gtest.h>

#include <string>

#include "tests/program/headless.h"
#include "tests/program/script_steps.h"

namespace {

int pixels_changed(const ScreenDump& a, const ScreenDump& b, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++) n += a.at(x, y) != b.at(x, y);
    return n;
}

// Separate runs of colours other than `background` down one column.
int runs_down_column(const ScreenDump& d, int x, int top, int bottom, uint8_t background) {
    int runs = 0;
    bool in_run = false;
    for (int y = top; y < bottom; y++) {
        const bool ink = d.at(x, y) != background;
        runs += ink && !in_run;
        in_run = ink;
    }
    return runs;
}

TEST(SideBar, ShowsItsEightButtonsAndNarrowsTheDrawingWindow) {
    ProgramRun run = run_headless(dismiss_about_box() + "dump first\n" + show_side_bar() + "dump side\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    ScreenDump first, side;
    ASSERT_TRUE(read_screen_dump(run, "first", &first));
    ASSERT_TRUE(read_screen_dump(run, "side", &side));
    for (int y : {100, 300, 470}) {
        EXPECT_EQ(first.at(1, y), 0) << "frame before, row " << y;
        EXPECT_EQ(first.at(2, y), 15) << "content before, row " << y;
        EXPECT_EQ(side.at(28, y), 0) << "frame after, row " << y;
        EXPECT_EQ(side.at(29, y), 15) << "content after, row " << y;
        EXPECT_EQ(side.at(637, y), 15) << "right edge kept, row " << y;
        EXPECT_EQ(side.at(3, y), 7) << "side bar, row " << y;
    }
    EXPECT_EQ(runs_down_column(side, 5, 50, 300, 7), 8);
}

// Every text menu, opened by a click on its title and by Alt and its
// letter, walked with the arrows and closed with Esc, gives back the screen
// exactly as it was.
TEST(MenuBar, EachMenuOpensByClickAndByKeyAndEscRestoresTheScreen) {
    struct Title {
        int x;
        const char* key;
    };
    const Title titles[] = {{36, "Alt+A"}, {86, "Alt+E"}, {141, "Alt+O"}, {194, "Alt+Y"}};
    std::string script = dismiss_about_box() + "dump before\n";
    int n = 0;
    for (const Title& t : titles) {
        for (const std::string& open : {"click " + std::to_string(t.x) + " 9\n", "key " + std::string(t.key) + "\n"}) {
            const std::string name = std::to_string(n++);
            script += open + "wait 30\ndump open" + name + "\n" + press_key("Down", 20) + press_key("Down", 20) +
                      press_key("Up", 20) + "dump moved" + name + "\n" + press_key("Esc") + "dump after" + name + "\n";
        }
    }
    ProgramRun run = run_headless(script);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    ScreenDump before;
    ASSERT_TRUE(read_screen_dump(run, "before", &before));
    for (int i = 0; i < n; i++) {
        const int x = titles[i / 2].x;
        ScreenDump open, moved, after;
        ASSERT_TRUE(read_screen_dump(run, "open" + std::to_string(i), &open));
        ASSERT_TRUE(read_screen_dump(run, "moved" + std::to_string(i), &moved));
        ASSERT_TRUE(read_screen_dump(run, "after" + std::to_string(i), &after));
        EXPECT_GT(pixels_changed(before, open, x - 25, 20, x + 100, 40), 100) << "menu " << i << " opened";
        EXPECT_GT(pixels_changed(open, moved, x - 25, 20, x + 140, 80), 50) << "menu " << i << " highlight moved";
        EXPECT_EQ(pixels_changed(before, after, 0, 0, 640, 480), 0) << "menu " << i << " closed";
    }
}

// With the message window open, a tool chosen by its button or by the
// arrow keys becomes current: its button is highlighted and its help shows.
TEST(ToolBar, ChoosingAToolByButtonOrArrowChangesTheToolAndTheHelpLine) {
    ProgramRun run =
        run_headless(dismiss_about_box() + show_message_window() + "dump pointer\n" + choose_quick(POINTS_BUTTON) +
                     move_to({320, 300}) + "dump point\n" + press_key("Down") + "dump down\n" + press_key("Right") +
                     "dump right\n" + press_key("Left") + press_key("Up") + "dump back\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const char* steps[] = {"pointer", "point", "down", "right"};
    ScreenDump dumps[4], back;
    for (int i = 0; i < 4; i++) ASSERT_TRUE(read_screen_dump(run, steps[i], &dumps[i])) << steps[i];
    ASSERT_TRUE(read_screen_dump(run, "back", &back));
    for (int i = 1; i < 4; i++) {
        EXPECT_GT(pixels_changed(dumps[i - 1], dumps[i], 2, 430, 638, 477), 50) << "help line at " << steps[i];
        EXPECT_GT(pixels_changed(dumps[i - 1], dumps[i], 0, 20, 640, 48), 20) << "tool bar at " << steps[i];
    }
    EXPECT_EQ(pixels_changed(dumps[1], back, 0, 0, 640, 480), 0) << "Left and Up lead back to the point tool";
}

// A changed figure asks before Quit; "Cancelar" keeps the program running
// with the screen as it was.
TEST(Quit, AChangedFigureAsksToSaveAndCancelKeepsTheProgramRunning) {
    ProgramRun run = run_headless(dismiss_about_box() + undo() + "dump before\n" + press_key("Ctrl+Q") +
                                  "dump question\nclick 347 272\nwait 30\ndump after\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("¿Guardar la figura Figura antes de cerrar?"), std::string::npos) << run.output;
    ScreenDump before, question, after;
    ASSERT_TRUE(read_screen_dump(run, "before", &before));
    ASSERT_TRUE(read_screen_dump(run, "question", &question));
    ASSERT_TRUE(read_screen_dump(run, "after", &after));
    EXPECT_GT(pixels_changed(before, question, 130, 185, 510, 295), 10000);
    EXPECT_EQ(pixels_changed(before, after, 0, 0, 640, 480), 0);
}

// An unchanged figure ends at once.
TEST(Quit, AnUnchangedFigureEndsWithoutAQuestion) {
    ProgramRun run = run_headless(dismiss_about_box() + press_key("Ctrl+Q") + "dump after\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output.find("Guardar"), std::string::npos) << run.output;
    ScreenDump after;
    EXPECT_FALSE(read_screen_dump(run, "after", &after));
}

}  // namespace
