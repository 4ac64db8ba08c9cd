// Whole program: a figure built with the tools, saved through the file
// selector onto a drive that stands for a folder of the test, opened by a
// fresh run from the command line and shown the same; saving onto an
// existing file asks first; a broken file says which line it could not read
// and leaves the figure new; a formula placed from the calculator comes back
// and follows its measurements; the other edition's binary figure opens,
// shows as the text it saves to, and a broken one says at which byte it
// stops.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/program/drive_folder.h"
#include "tests/program/headless.h"
#include "tests/program/script_steps.h"
#include "tests/support/binary_samples.h"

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

using FigureFileRuns = DriveFolderRuns;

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

// ------------------------------------------------- a formula saved

// Two segments measured, AB (6,67 cm) and CD (2,00 cm), max(a, b * 2,5) +
// 0,5 of their lengths typed in the calculator and placed as "Resultado :
// 7,17 cm", and the calculator closed.
constexpr int MEASUREMENT_BUTTON = 236;
constexpr GroupItem CALCULATE_TOOL{MEASUREMENT_BUTTON, 148};
constexpr Spot A{200, 200}, B{400, 200}, C{200, 380}, D{260, 380}, B_MOVED{440, 300};
constexpr Spot AB_LENGTH{320, 209}, CD_LENGTH{245, 389}, PLACE{310, 300};
constexpr Spot EQUALS_KEY{464, 434}, RESULT_BOX{520, 433}, OFF_KEY{79, 432};
constexpr int RESULT_LEFT = 290, RESULT_TOP = 294, RESULT_RIGHT = 420, RESULT_BOTTOM = 312;
const std::string put_pointer_away = move_to({620, 460});

std::string placed_sum() {
    const std::string measured = dismiss_about_box() + choose_from_group(SEGMENT_TOOL) + click_at(A) + click_at(B) +
                                 click_at(C) + click_at(D) + choose_quick(MEASUREMENT_BUTTON) + click_at({300, 200}) +
                                 click_at({230, 380}) + put_pointer_away;
    const std::string typed_formula = choose_from_group(CALCULATE_TOOL) + "wait 5\ntype max(\nwait 5\n" +
                                      click_at(AB_LENGTH) + "type , \nwait 5\n" + click_at(CD_LENGTH) +
                                      "type  * 2,5) + 0,5\nwait 5\n" + click_at(EQUALS_KEY) + "wait 5\n";
    return measured + typed_formula + click_at(RESULT_BOX) + move_to({PLACE.x - 10, PLACE.y}) + move_to(PLACE, 20) +
           click_at(PLACE) + "wait 5\n" + click_at(OFF_KEY) + "wait 10\n" + escape_to_pointer() + put_pointer_away;
}

// "Guardar como..." (item 3 of "Archivo") onto d:f.fig.
std::string save_as_f() {
    return press_key("Alt+A") + press_key("Down") + press_key("Down") + press_key("Down") + press_key("Enter", 40) +
           typed("d:f.fig") + press_key("Enter", 30) + put_pointer_away;
}

std::string drag_b() {
    return move_to(B) + press_at(B, 25) + move_to(halfway(B, B_MOVED)) + move_to(B_MOVED) + release_at(B_MOVED) +
           put_pointer_away;
}

int inked(const ScreenDump& d, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++) n += d.at(x, y) != 15;
    return n;
}

// Opened from the command line, the figure shows as it was saved; B
// dragged, the formula follows to "Resultado : 9,17 cm" as it did before
// the save.
TEST_F(FigureFileRuns, AFormulaFromTheCalculatorOpensAndFollowsADrag) {
    ProgramRun saving = run_headless(placed_sum() + save_as_f() + "dump saved\n" + drag_b() + "dump dragged\n", {}, drives);
    ASSERT_EQ(saving.exit_code, 0) << saving.output;
    const std::string text = read("f.fig");
    EXPECT_NE(text.find(": Formula, 1, CN:2, VN:1\r"), std::string::npos) << text;
    EXPECT_NE(text.find("\rmax(a, b * 2.5) + 0.5\r"), std::string::npos) << "the file's decimal points";
    EXPECT_NE(text.find("\r\"Resultado : \"#\"\r"), std::string::npos);

    ProgramRun opening = run_headless(dismiss_about_box() + put_pointer_away + "dump opened\n" + drag_b() + "dump dragged\n",
                                      {folder + "/f.fig"}, drives);
    ASSERT_EQ(opening.exit_code, 0) << opening.output;
    EXPECT_EQ(opening.errors.find("No se puede leer"), std::string::npos) << opening.errors;
    const ScreenDump saved = read_dump(saving, "saved"), opened = read_dump(opening, "opened");
    EXPECT_TRUE(same_drawing(saved, opened));
    EXPECT_GT(inked(opened, RESULT_LEFT, RESULT_TOP, RESULT_RIGHT, RESULT_BOTTOM), 100) << "Resultado : 7,17 cm";
    const ScreenDump dragged = read_dump(opening, "dragged");
    EXPECT_NE(inked(dragged, RESULT_LEFT, RESULT_TOP, RESULT_RIGHT, RESULT_BOTTOM),
              inked(opened, RESULT_LEFT, RESULT_TOP, RESULT_RIGHT, RESULT_BOTTOM));
    EXPECT_TRUE(same_drawing(read_dump(saving, "dragged"), dragged)) << "as the figure before its save follows";
}

// A golden file the program wrote, reviewed by hand: the figure above with
// its formula's decimals and argument comma. Opened and saved again, it is
// the same bytes.
TEST_F(FigureFileRuns, TheFormulaGoldenFileSavesToTheSameBytes) {
    std::ifstream in(std::string(PLEXO2_TEST_FIXTURES) + "/figures/formula_figure.fig", std::ios::binary);
    const std::string golden{std::istreambuf_iterator<char>(in), {}};
    ASSERT_NE(golden.find("\rmax(a, b * 2.5) + 0.5\r"), std::string::npos);
    std::ofstream(folder + "/g.fig", std::ios::binary) << golden;
    ProgramRun run = run_headless(dismiss_about_box() + put_pointer_away + "dump opened\n" + press_key("Ctrl+S", 30),
                                  {folder + "/g.fig"}, drives);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(read("g.fig"), golden);
    EXPECT_GT(inked(read_dump(run, "opened"), RESULT_LEFT, RESULT_TOP, RESULT_RIGHT, RESULT_BOTTOM), 100)
        << "Resultado : 7,17 cm";
}

// Points (one labelled), a dashed segment, a length, a text and a midpoint,
// all at whole pixels: what a text file carries exactly.
std::string plain_binary_figure() {
    BinBytes b = bin_figure_header(BIN_UNITS_CM_DEGREES, 10, -20, BIN_FLAG_AXES_PLAIN);
    b.construction("PL", 0, {}, 1).real(60).real(90);
    b.text("Nob").text("A").quad(125, 20, 9, 12);
    b.construction("PL", 0, {}, 1, BIN_FLAG_SHOWN | BIN_FLAG_THICK).real(-120).small_real(30);
    b.construction("SE", 0, {4, 5}, 2, BIN_FLAG_SHOWN | BIN_FLAG_DASHED);
    b.construction("LO", 0, {6}, 1, BIN_FLAG_SHOWN, 2, 1).be16(200).be16(40).real(0).byte(0);
    b.construction("TE", 0, {}, 1, BIN_FLAG_SHOWN).be16(200).be16(80).real(0).byte(0);
    b.quad(200, 80, 120, 20).text("Caf\xE9");
    b.construction("MI", 0, {4, 5}, 1);
    return bin_file(b.bytes, BIN_FIGURE);
}

TEST_F(FigureFileRuns, ABinaryFigureOpensAndShowsAsTheTextItSavesTo) {
    std::ofstream(folder + "/fig.92p", std::ios::binary) << plain_binary_figure();
    const std::string body = bin_sample_body().bytes;
    std::ofstream(folder + "/cut.92p", std::ios::binary) << bin_file(body.substr(0, body.size() - 5), BIN_FIGURE);
    // "Guardar" of the opened figure writes it, as text, under its own name.
    ProgramRun opening = run_headless("wait 5\nclick 320 240\nwait 5\nmove 600 450\nwait 5\ndump opened\n"
                                      "key Ctrl+S\nwait 30\n",
                                      {folder + "/fig.92p"}, drives);
    ASSERT_EQ(opening.exit_code, 0) << opening.output;
    EXPECT_EQ(opening.errors.find("No se puede leer"), std::string::npos) << opening.output;
    const std::string text = read("fig.92p");
    ASSERT_EQ(text.rfind("Figure PlexoII vers. DOS 1.0\r\r", 0), 0u);
    EXPECT_NE(text.find("\r\"Caf\x82\"\r"), std::string::npos) << "the text in this edition's characters";
    std::filesystem::rename(folder + "/fig.92p", folder + "/fig.fig");
    ProgramRun again = run_headless("wait 5\nclick 320 240\nwait 5\nmove 600 450\nwait 5\ndump again\n",
                                    {folder + "/fig.fig"}, drives);
    ASSERT_EQ(again.exit_code, 0) << again.output;
    ScreenDump opened, shown;
    ASSERT_TRUE(read_screen_dump(opening, "opened", &opened));
    ASSERT_TRUE(read_screen_dump(again, "again", &shown));
    EXPECT_TRUE(same_drawing(opened, shown));

    ProgramRun broken = run_headless("wait 5\nclick 320 240\nwait 10\nkey Enter\nwait 10\n", {folder + "/cut.92p"}, drives);
    EXPECT_NE(broken.errors.find("cut.92p. No se puede leer. Posición "), std::string::npos) << broken.output;
}

}  // namespace
