#include <gtest/gtest.h>

#include "tests/program/headless.h"

namespace {

// A menu opened from the keyboard covers the screen below its title, and
// Esc gives back the screen exactly as it was.
TEST(MenuBar, AltAndATitleLetterOpenItsMenuAndEscClosesIt) {
    ProgramRun run = run_headless(
        "wait 5\nclick 320 240\nwait 10\ndump before\n"
        "key Alt+E\nwait 20\ndump open\nkey Esc\nwait 20\ndump after\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    ScreenDump before, open, after;
    ASSERT_TRUE(read_screen_dump(run, "before", &before));
    ASSERT_TRUE(read_screen_dump(run, "open", &open));
    ASSERT_TRUE(read_screen_dump(run, "after", &after));
    EXPECT_EQ(before.pixels, after.pixels);
    int changed = 0;  // under "Edición", the second title
    for (int y = 20; y < 120; y++)
        for (int x = 60; x < 200; x++) changed += before.at(x, y) != open.at(x, y);
    EXPECT_GT(changed, 1000);
}

}  // namespace
