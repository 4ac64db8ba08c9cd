// Whole program: objects taken by the marquee copied and pasted 5 pixels
// right of and below themselves, or where a click puts them; cut and pasted
// back, or cut and undone; the marquee's picture and the F3 picture of the
// screen, read by an ordinary BMP reader, show what the screen showed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/program/headless.h"
#include "tests/program/script_steps.h"
#include "tests/support/bmp_reader.h"

namespace {

constexpr uint8_t PAPER = 15;  // the drawing window's background in the dumps
constexpr Spot A = {200, 200}, B = {400, 300}, M = {300, 250};
constexpr Spot EMPTY = {560, 440};
// The marquee takes the three points and the segment; its left edge lies
// inside a byte of the planes.
constexpr Spot MARQUEE_FROM = {179, 183}, MARQUEE_TO = {421, 318};

const std::string build_figure = choose_from_group(SEGMENT_TOOL, 40) + click_at(A) + click_at(B) +
                                 choose_from_group(MIDPOINT_TOOL, 40) + click_at(M) + escape_to_pointer() +
                                 move_to(EMPTY);
const std::string marquee = drag_along(MARQUEE_FROM, {{300, 250}, MARQUEE_TO}) + move_to(EMPTY);
// A click on empty paper ends the selection, whose blink would show in
// the dumps.
const std::string deselect = click_at(EMPTY) + "wait 5\n";

ProgramRun run_script(const std::string& script) {
    ProgramRun run = run_headless(dismiss_about_box() + script);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    return run;
}

bool inked(const ScreenDump& d, int x, int y) { return d.at(x, y) != PAPER; }

// Inside the drawing window, the ink of `after` is the ink of `before`
// and that of `before` moved by (dx, dy): no pixel more, none less.
int pixels_off_the_union(const ScreenDump& before, const ScreenDump& after, int dx, int dy) {
    int wrong = 0;
    for (int y = 72; y < 476; ++y)
        for (int x = 4; x < 636; ++x) {
            const int sx = x - dx, sy = y - dy;
            const bool moved = sx >= 4 && sx < 636 && sy >= 72 && sy < 476 && inked(before, sx, sy);
            wrong += inked(after, x, y) != (inked(before, x, y) || moved);
        }
    return wrong;
}

int ink_in_drawing(const ScreenDump& d) {
    int n = 0;
    for (int y = 72; y < 476; ++y)
        for (int x = 4; x < 636; ++x) n += inked(d, x, y);
    return n;
}

TEST(Clipboard, CopyAndPasteDrawTheCopiesFivePixelsRightAndDown) {
    ProgramRun run = run_script(build_figure + "dump before\n" + marquee + press_key("Ctrl+C") + deselect +
                                press_key("Ctrl+V", 30) + "dump once\n" + press_key("Ctrl+V", 30) + "dump twice\n");
    const ScreenDump before = read_dump(run, "before");
    ASSERT_GT(ink_in_drawing(before), 200);
    EXPECT_EQ(pixels_off_the_union(before, read_dump(run, "once"), 5, 5), 0);
    const ScreenDump twice = read_dump(run, "twice");
    for (Spot s : {A, B, M}) {
        EXPECT_TRUE(inked(twice, s.x + 5, s.y + 5));
        EXPECT_TRUE(inked(twice, s.x + 10, s.y + 10));
    }
    std::ifstream fig(run.dir + "/$clipplx.fig", std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(fig), {});
    EXPECT_EQ(text.rfind("Figure PlexoII vers. DOS 1.0\r\rWindow center x:", 0), 0u) << text;
    EXPECT_NE(text.find("Mid"), std::string::npos) << "the midpoint came with its parents";
}

// Ctrl+V and, within 20 ticks, a click: the first point copied (A) lands
// at the click.
TEST(Clipboard, AClickAfterPastePlacesTheCopy) {
    const Spot at = {250, 120};
    ProgramRun run = run_script(build_figure + "dump before\n" + marquee + press_key("Ctrl+C") + deselect +
                                press_key("Ctrl+V", 2) + click_at(at) + move_to(EMPTY, 30) + "dump placed\n");
    EXPECT_EQ(pixels_off_the_union(read_dump(run, "before"), read_dump(run, "placed"), at.x - A.x, at.y - A.y), 0);
}

TEST(Clipboard, CutObjectsComeBackWithPasteAndWithUndo) {
    ProgramRun run = run_script(build_figure + "dump before\n" + marquee + press_key("Ctrl+X", 10) + move_to(EMPTY) +
                                "dump cut\n" + press_key("Ctrl+V", 30) + "dump pasted\n" + marquee +
                                press_key("Ctrl+X", 10) + undo() + deselect + regenerate_drawing() + "dump undone\n");
    const ScreenDump before = read_dump(run, "before");
    EXPECT_EQ(ink_in_drawing(read_dump(run, "cut")), 0);
    // The figure alone, moved by (5, 5).
    const ScreenDump pasted = read_dump(run, "pasted");
    int wrong = 0;
    for (int y = 72; y < 476; ++y)
        for (int x = 4; x < 636; ++x) wrong += pasted.at(x, y) != (x >= 9 && y >= 77 ? before.at(x - 5, y - 5) : PAPER);
    EXPECT_EQ(wrong, 0);
    const ScreenDump undone = read_dump(run, "undone");
    int changed = 0;
    for (int y = 72; y < 476; ++y)
        for (int x = 4; x < 636; ++x) changed += undone.at(x, y) != pasted.at(x, y);
    EXPECT_EQ(changed, 0) << "the cut undone: the pasted copy is back where it was";
}

// The marquee's picture holds the screen's pixels from its exact left edge.
TEST(Clipboard, TheMarqueesPictureIsTheScreenUnderIt) {
    ProgramRun run = run_script(build_figure + marquee + press_key("Ctrl+C") + deselect + "dump after\n");
    bmp_reader::Picture picture;
    ASSERT_TRUE(bmp_reader::read(run.dir + "/$clipplx.bmp", &picture));
    ASSERT_EQ(picture.width, MARQUEE_TO.x - MARQUEE_FROM.x);
    ASSERT_EQ(picture.height, MARQUEE_TO.y - MARQUEE_FROM.y);
    const ScreenDump after = read_dump(run, "after");
    int wrong = 0, ink = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            wrong += picture.value(x, y) != after.at(MARQUEE_FROM.x + x, MARQUEE_FROM.y + y);
            ink += after.at(MARQUEE_FROM.x + x, MARQUEE_FROM.y + y) != PAPER;
        }
    EXPECT_GT(ink, 200);
    EXPECT_EQ(wrong, 0);
}

// Fifteen thick segments, one of each colour but white, on the paper.
std::string coloured_figure() {
    const char* const words[16] = {"W", "Y", "O", "R", "P", "V", "Bl", "lBl", "G", "dG", "Br", "dBr", "lGr", "Gr", "dGr", "B"};
    std::string text = "Figure PlexoII vers. DOS 1.0\r\rWindow center x: 0 y: 0\r\r"
                       "1: Pt, 0, CN:0, VN:1\rR, W, t, DS:1 1, GT:1, I, nSt\rVal: 0 0\r\r"
                       "2: Axes, 1, CN:1, VN:3\rGr, W, t, DS:1 1, GT:0, I, nSt\rConst: 1, Val: 1 0, 0 1\r\r";
    for (int k = 0; k < 15; ++k)
        for (int end = 0; end < 2; ++end)
            text += std::to_string(3 + 2 * k + end) + ": Pt, 0, CN:0, VN:1\rR, W, t, DS:1 1, GT:1, I, nSt\rVal: " +
                    std::to_string(k - 8) + " " + (end ? "-5" : "5") + "\r\r";
    for (int k = 0; k < 15; ++k)
        text += std::to_string(33 + k) + ": Seg, 0, CN:2, VN:2\r" + words[k + 1] + ", W, T, DS:1 1, GT:0, V, nSt\rConst: " +
                std::to_string(3 + 2 * k) + " " + std::to_string(4 + 2 * k) + "\r\r";
    return text;
}

// F3 writes the whole screen; read as any viewer reads it, every pixel has
// the colour the screen shows (the file's fixed colour table comes within a
// third of full scale of the screen's palette), in all sixteen colours.
TEST(Clipboard, F3WritesTheScreenInItsColours) {
    const std::string figure = std::filesystem::temp_directory_path() / ("plexo2-colours-" + std::to_string(getpid()) + ".fig");
    std::ofstream(figure, std::ios::binary) << coloured_figure();
    ProgramRun run = run_headless(dismiss_about_box() + move_to(EMPTY, 5) + press_key("F3", 5) + "dump screen\n", {figure});
    std::filesystem::remove(figure);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    ASSERT_TRUE(std::filesystem::exists(run.dir + "/$clipplx.bmp")) << "in PLEXO2_HOME";
    bmp_reader::Picture picture, screen;
    ASSERT_TRUE(bmp_reader::read(run.dir + "/$clipplx.bmp", &picture));
    ASSERT_TRUE(bmp_reader::read(run.dir + "/screen.bmp", &screen));
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 480);
    std::set<uint8_t> values;
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            values.insert(screen.value(x, y));
            const bmp_reader::Colour a = picture.colour(x, y), b = screen.colour(x, y);
            for (int c = 0; c < 3; ++c) wrong += std::abs(a[c] - b[c]) > 0x55;
        }
    EXPECT_EQ(values.size(), 16u);
    EXPECT_EQ(wrong, 0);
}

}  // namespace
