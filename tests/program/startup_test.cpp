/*
 * Runs the program with a script, options, an environment or a chosen set of files, and judges it
 * by its exit code, its text and, where the picture matters, a dump read back by the name the
 * script gave it. A script played to its end gives 0, a start that cannot go on gives 1, and a
 * script that cannot be read or understood gives 2. The tests share no state, so they can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "tests/program/headless.h"

namespace {

TEST(Startup, ShowsTheBarsAndTheDrawingWindowAndEndsWithTheScript) {
    ProgramRun run = run_headless("wait 5\nclick 320 240\nwait 5\ndump first\n");  // the about box goes on a click
    ASSERT_EQ(run.exit_code, 0) << run.output;
    ScreenDump dump;
    ASSERT_TRUE(read_screen_dump(run, "first", &dump));
    // The checks below compare palette indices, not colours, so 15 is first pinned to white and 0
    // to black.
    EXPECT_EQ(dump.palette[15], (std::array<uint8_t, 3>{255, 255, 255}));
    EXPECT_EQ(dump.palette[0], (std::array<uint8_t, 3>{0, 0, 0}));
    auto row_is = [&](int y, int from, int to, uint8_t value) {
        for (int x = from; x < to; x++)
            if (dump.at(x, y) != value) return false;
        return true;
    };
    int titles = 0, tool_bar = 0;  // ink of the menu titles, grey of the tool bar
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 640; x++) titles += dump.at(x, y) == 0;
    // Rows 21 to 47 hold 27 * 640 = 17280 pixels, so the 10000 asked for below means that more
    // than half are grey, with room left for the buttons.
    for (int y = 21; y < 48; y++)
        for (int x = 0; x < 640; x++) tool_bar += dump.at(x, y) == 7;
    EXPECT_GT(titles, 100);
    EXPECT_GT(tool_bar, 10000);
    // The window's content is (2, 70)-(638, 478); its frame one pixel around.
    EXPECT_TRUE(row_is(51, 1, 639, 0)) << "top of the title bar";
    EXPECT_TRUE(row_is(69, 1, 639, 0)) << "top of the content frame";
    EXPECT_TRUE(row_is(478, 1, 639, 0)) << "bottom of the content frame";
    for (int y = 70; y < 478; y++) ASSERT_TRUE(row_is(y, 2, 638, 15)) << "content, row " << y;
}

TEST(Startup, EventsOfEveryKindPlayToTheEnd) {
    ProgramRun run = run_headless(
        "move 10 10\nclick 100 100\ndrag 100 100 300 200 5\nkey Ctrl+N\nkey Enter\ntype Hola, ñandú\n"
        "hold Shift\nclick 5 5\nrelease Shift\nwait 30\ndump last\n");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    ScreenDump dump;
    // The dump is the script's last command, so finding it shows that the script was played
    // through; its picture is not compared.
    EXPECT_TRUE(read_screen_dump(run, "last", &dump));
}

TEST(Startup, AnUnknownCommandEndsTheRunNamingItsLine) {
    ProgramRun run = run_headless("wait 1\nfly 3 4\n");
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.output.find("line 2"), std::string::npos) << run.output;
}

TEST(Startup, WithoutTheFirstMegabyteItSaysSoOnStandardErrorAndFails) {
    // This limit stops the program while it loads; the 1000000 of the reserve test lets it come as
    // far as a message box.
    ProgramRun run = run_headless("key Enter\n", {}, "PLEXO2_HEAP_LIMIT=900000 ");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.errors.find("Not enough memory to load PlexoII! Press any key to continue."), std::string::npos)
        << run.output;
}

TEST(Startup, WithNoDisplayTheWindowIsNotOpenedUnseenAndTheMessageSaysSo) {
    ProgramRun run = run_windowed("DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER= ");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
}

TEST(Startup, InterruptAndTerminateEndTheProgramAtOnce) {
    // The script would keep the program waiting for a long time: 4000 waits
    // of an hour, some 864 million ticks, a minute or more of headless time
    // (about 13 million ticks pass in a second).
    std::string script;
    for (int i = 0; i < 4000; i++) script += "wait 216000\n";
    // The code is 128 plus the signal's number: 15 for SIGTERM gives 143, 2 for SIGINT gives 130.
    EXPECT_EQ(run_headless_signalled(script, SIGTERM, 300), 143);
    EXPECT_EQ(run_headless_signalled(script, SIGINT, 300), 130);
}

TEST(Startup, AScriptThatCannotBeReadEndsTheRunWithCodeTwo) {
    // 2000000000 still fits a signed 32-bit int, so it has to be refused for its size. 65584 is
    // 65536 + 48: cut to 16 bits it would pass as a click at 48 34, on a tool bar button.
    for (const char* script : {"drag 0 0 2000000000 0 3\n", "wait 2000000000\n", "drag 0 0 9 9 1000000000\n",
                               "click 65584 34\n"}) {
        ProgramRun run = run_headless(script);
        EXPECT_EQ(run.exit_code, 2) << script;
        EXPECT_NE(run.errors.find("script line 1: cannot understand"), std::string::npos) << run.output;
    }
    ProgramRun folder = run_with_options("--headless --script 'DIR' --dump-dir 'DIR'");
    EXPECT_EQ(folder.exit_code, 2);
    EXPECT_NE(folder.errors.find("cannot read the script"), std::string::npos) << folder.output;
}

TEST(Startup, WithoutAGraphicsScreenItSaysSoWithExitCodeOne) {
    ProgramRun run = run_windowed("SDL_VIDEODRIVER=no-such-driver ");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.errors.find(" Graphics System Error: "), std::string::npos) << run.output;
}

}  // namespace

namespace {

TEST(Startup, FileNamesAreTakenFromWhereTheProgramWasStarted) {
    // The program makes its own folder current before it opens the files.
    ProgramRun run = run_headless("wait 5\nclick 320 240\nwait 10\nmove 1 1\n", {"figs/casa.fig"});
    EXPECT_EQ(run.exit_code, 0);
    std::string cwd = std::filesystem::current_path().string();
    std::string expected = "C:" + cwd + "/figs/casa.fig";
    // Replaced after joining, so the slashes of both parts turn: from /work/t the name is
    // C:\work\t\figs\casa.fig.
    std::replace(expected.begin(), expected.end(), '/', '\\');
    EXPECT_NE(run.output.find(expected), std::string::npos) << run.output;
}

}  // namespace

namespace {

TEST(Startup, AMissingFontFileEndsTheProgramNamingIt) {
    // The list names the files that are present; textfont.fbf is the one left out, so the message
    // must name it and not another font.
    ProgramRun run = run_headless_moved("wait 1\n", {"cursfont.fbf", "sys_font.fbf", "tools.ico", "sett.ico"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.output.find("textfont.fbf"), std::string::npos) << run.output;
}

TEST(Startup, MissingIconFilesOnlyLeaveTheIconsOutAndSaySo) {
    ProgramRun run = run_headless_moved("wait 1\n", {"cursfont.fbf", "textfont.fbf", "sys_font.fbf"});
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.errors.find("cannot read the icon file tools.ico"), std::string::npos) << run.output;
    EXPECT_NE(run.errors.find("cannot read the icon file sett.ico"), std::string::npos) << run.output;
}

TEST(Startup, DrivesThatLeaveTheProgramsFolderOutSaySo) {
    ProgramRun run = run_headless("wait 1\n", {}, "PLEXO2_DRIVES='C=/nonexistent-plexo2-drive' ");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.errors.find("the program's folder lies on no drive"), std::string::npos) << run.output;
    // The drives must be settled before the fonts are looked for, or a font message would hide the
    // real cause.
    EXPECT_EQ(run.errors.find("font file"), std::string::npos) << run.output;
}

}  // namespace

namespace {

TEST(Startup, WithoutRoomForTheReserveItSaysSoAndFailsWithoutAQuestion) {
    ProgramRun run = run_headless("wait 5\nclick 320 240\nwait 5\ndump box\nclick 320 300\nwait 5\n", {}, "PLEXO2_HEAP_LIMIT=1000000 ");
    EXPECT_EQ(run.exit_code, 1) << run.output;
    EXPECT_NE(run.errors.find("Not enough memory to run!"), std::string::npos) << run.output;
    // "Guardar" begins the save question of Quit, which must not come up when the start fails.
    EXPECT_EQ(run.errors.find("Guardar"), std::string::npos) << run.output;
    ScreenDump dump;
    ASSERT_TRUE(read_screen_dump(run, "box", &dump));
    // The counted area starts 5 pixels inside the box's left and top edges, so the outline does
    // not pass for text.
    int ink = 0;  // the message box spans x 135..505 from y 135 down
    for (int y = 140; y < 160; y++)
        for (int x = 140; x < 500; x++) ink += dump.at(x, y) == 0;
    EXPECT_GT(ink, 50) << "the message is shown";
}

}  // namespace
