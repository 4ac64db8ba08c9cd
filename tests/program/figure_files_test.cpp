// Whole program: a figure built with the tools, saved through the file
// selector onto a drive that stands for a folder of the test, opened by a
// fresh run from the command line and shown the same; saving onto an
// existing file asks first; a broken file says which line it could not read
// and leaves the figure new.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/program/headless.h"

namespace {

std::string typed(const std::string& text) {
    std::string script;
    for (char c : text) script += std::string("type ") + c + "\nwait 8\n";
    return script;
}

// Two points made with the point tool, then "Guardar" (Ctrl+S) of the
// unnamed figure, which asks for the name.
const std::string build_and_save =
    "wait 5\nclick 320 240\nclick 48 34\nclick 300 200\nclick 48 34\nclick 400 300\nwait 5\n"
    "key Ctrl+S\nwait 30\n" + typed("d:a.fig") + "key Enter\nwait 30\nmove 600 450\nwait 5\n";

class FigureFileRuns : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = "/tmp/plexo2-figures-XXXXXX";
        folder = mkdtemp(pattern.data());
        drives = "PLEXO2_DRIVES='C=/;D=" + folder + "' ";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string read(const std::string& name) const {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string folder, drives;
};

// The drawing window's content, below its title bar.
bool same_drawing(const ScreenDump& a, const ScreenDump& b) {
    for (int y = 72; y < 478; ++y)
        for (int x = 3; x < 637; ++x)
            if (a.at(x, y) != b.at(x, y)) return false;
    return true;
}

TEST_F(FigureFileRuns, ASavedFigureOpensFromTheCommandLineAsItWasShown) {
    ProgramRun saving = run_headless(build_and_save + "dump saved\n", {}, drives);
    ASSERT_EQ(saving.exit_code, 0) << saving.output;
    const std::string text = read("a.fig");
    ASSERT_EQ(text.rfind("Figure PlexoII vers. DOS 1.0\r\r", 0), 0u) << saving.output;
    EXPECT_NE(text.find("\r3: Pt, 0, CN:0, VN:1\r"), std::string::npos);
    EXPECT_NE(text.find("\r4: Pt, 0, CN:0, VN:1\r"), std::string::npos);
    EXPECT_EQ(text.find("5: "), std::string::npos);

    ProgramRun opening = run_headless("wait 5\nclick 320 240\nwait 5\nmove 600 450\nwait 5\ndump opened\n",
                                      {folder + "/a.fig"}, drives);
    ASSERT_EQ(opening.exit_code, 0) << opening.output;
    EXPECT_EQ(opening.errors.find("No se puede leer"), std::string::npos) << opening.output;
    ScreenDump saved, opened;
    ASSERT_TRUE(read_screen_dump(saving, "saved", &saved));
    ASSERT_TRUE(read_screen_dump(opening, "opened", &opened));
    EXPECT_TRUE(same_drawing(saved, opened));
    int ink = 0;
    for (int y = 72; y < 478; ++y)
        for (int x = 3; x < 637; ++x) ink += opened.at(x, y) != 15;
    EXPECT_GT(ink, 0) << "the points are drawn";

    // Saved again from the opened figure ("Guardar" asks nothing now), the
    // file is the same.
    std::filesystem::rename(folder + "/a.fig", folder + "/b.fig");
    ProgramRun again = run_headless("wait 5\nclick 320 240\nwait 5\nkey Ctrl+S\nwait 30\n", {folder + "/b.fig"}, drives);
    ASSERT_EQ(again.exit_code, 0) << again.output;
    EXPECT_EQ(read("b.fig"), text);
}

TEST_F(FigureFileRuns, SavingOntoAnExistingFileAsksFirst) {
    std::ofstream(folder + "/a.fig") << "old";
    // "No" shows the selector again, which Esc cancels: the old file stays.
    ProgramRun declined = run_headless(build_and_save + "click 400 300\nwait 30\nkey Esc\nwait 30\n", {}, drives);
    EXPECT_NE(declined.errors.find("El archivo ya existe."), std::string::npos) << declined.output;
    EXPECT_EQ(read("a.fig"), "old");
}

TEST_F(FigureFileRuns, ABrokenFileSaysWhereAndTheFigureStaysNew) {
    std::ofstream(folder + "/bad.fig") << "Figure PlexoII vers. DOS 1.0\r\r1: Pt, 0, CN:0, VN:1\rR, W, t, DS:1 1, GT:1, I, nSt\r"
                                          "Val: 0 0\r\r2: Axes, 1, CN:1, VN:3\rGr, W, t, DS:1 1, GT:0, I, nSt\r"
                                          "Const: 1, Val: 1 0, 0 1\r\r3: Spline, 0, CN:0, VN:1\r";
    ProgramRun run = run_headless("wait 5\nclick 320 240\nwait 10\nkey Enter\nwait 10\nkey Enter\nwait 10\ndump after\n",
                                  {folder + "/bad.fig", folder + "/none.fig"}, drives);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.errors.find("No se puede leer. Línea 11: construcción desconocida 'Spline'"), std::string::npos)
        << run.output;
    EXPECT_NE(run.errors.find("none.fig. No se puede leer. no existe"), std::string::npos) << run.output;
    ScreenDump after;
    ASSERT_TRUE(read_screen_dump(run, "after", &after));
    int ink = 0;
    for (int y = 72; y < 478; ++y)
        for (int x = 3; x < 637; ++x) ink += after.at(x, y) != 15;
    EXPECT_EQ(ink, 0) << "nothing of the broken file is shown";
}

}  // namespace
