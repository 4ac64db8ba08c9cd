// Whole program: a macro recorded with "Guardar archivo" checked is saved
// through the file selector onto a drive that stands for a folder of the
// test (onto an existing file only after the question); a fresh run given
// that file on its command line finds the macro in the macro group and
// replays it, its figure untouched by the open; "Recuperar" after the
// selector was left at the macro files asks for one; a broken macro file
// says which line it could not read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/program/drive_folder.h"
#include "tests/program/headless.h"
#include "tests/program/script_steps.h"

namespace {

constexpr uint8_t POINT = 12;
constexpr int MACRO_BUTTON = 178;
constexpr GroupItem POINT_TOOL{POINTS_BUTTON, 59}, LINE_TOOL{LINES_BUTTON, 59};
constexpr GroupItem INITIAL_OBJECT_TOOL{MACRO_BUTTON, 59}, FINAL_OBJECT_TOOL{MACRO_BUTTON, 76},
    DEFINE_MACRO_TOOL{MACRO_BUTTON, 93}, FIRST_MACRO{MACRO_BUTTON, 110};
// "Nueva construcción": its OK button and its "Guardar archivo" box.
constexpr Spot OK_BUTTON{510, 323}, SAVE_BOX{207, 323};
// The file selector's pop-up entries, one menu line apart.
constexpr int MENU_ROW = 16;

// The triangle ABC, the midpoints M of BC and N of CA, the medians AM and
// BN and their crossing G: the centroid.
constexpr Spot A{200, 350}, B{400, 350}, C{300, 150}, M{350, 250}, N{250, 250}, G{300, 283};
// Other points, off the medians, where the centroid falls on (130, 130).
constexpr Spot P{100, 120}, Q{160, 80}, R{130, 190}, CENTROID{130, 130};

std::string typed(const std::string& text) {
    std::string script;
    for (char c : text) script += std::string("type ") + c + "\nwait 8\n";
    return script;
}

std::string points_at(const std::vector<Spot>& spots) {
    std::string script = choose_from_group(POINT_TOOL);
    for (Spot s : spots) script += click_at(s);
    return script;
}

std::string define_centroid_macro() {
    return points_at({A, B, C}) + choose_from_group(MIDPOINT_TOOL) + click_at(B) + click_at(C) + click_at(C) +
           click_at(A) + choose_from_group(LINE_TOOL) + click_at(A) + click_at(M) + click_at(B) + click_at(N) +
           choose_from_group(INTERSECTION_TOOL) + click_at(G) + choose_from_group(INITIAL_OBJECT_TOOL) + click_at(A) +
           click_at(B) + click_at(C) + choose_from_group(FINAL_OBJECT_TOOL) + click_at(G) +
           choose_from_group(DEFINE_MACRO_TOOL) + "wait 10\n";
}

using MacroFileRuns = DriveFolderRuns;

// A point's marker: its 3 x 3 pixels.
bool marker_at(const ScreenDump& d, Spot p) {
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            if (d.at(p.x + dx, p.y + dy) != POINT) return false;
    return true;
}

TEST_F(MacroFileRuns, ASavedMacroOpensFromTheCommandLineIntoTheMacroGroup) {
    const std::string saving = dismiss_about_box() + define_centroid_macro() + click_at(SAVE_BOX) + click_at(OK_BUTTON) +
                               "wait 30\n" + typed("d:c.mac") + "key Enter\nwait 30\n";
    ProgramRun saved = run_headless(saving, {}, drives);
    ASSERT_EQ(saved.exit_code, 0) << saved.output;
    const std::string text = read("c.mac");
    ASSERT_EQ(text.rfind("Macro PlexoII vers. DOS 1.0\rNueva construcci\xA2n, no name\rIcon:\r", 0), 0u) << saved.output;
    EXPECT_NE(text.find("\rMth: 0\rCN:3, ON:5, FN:1, PO:4\rCT:\rpoint, CS 0, "), std::string::npos) << text;
    EXPECT_NE(text.find("\rInt, Mth:0, 1, 0, CN:2, VN:1, Const: 6 7, "), std::string::npos) << text;

    // Saved again onto it: the question first, and "OK" replaces it.
    std::ofstream(folder + "/c.mac") << "old";
    ProgramRun again = run_headless(saving + "key Enter\nwait 30\n", {}, drives);
    EXPECT_NE(again.errors.find("El archivo ya existe."), std::string::npos) << again.output;
    EXPECT_EQ(read("c.mac"), text);

    const std::string opened_then_replayed = dismiss_about_box() + move_to({600, 450}) + "dump opened\n" +
                                             points_at({P, Q, R}) + choose_from_group(FIRST_MACRO) + click_at(P) +
                                             click_at(Q) + click_at(R) + escape_to_pointer() + move_to({600, 450}) +
                                             "dump replayed\n";
    ProgramRun opening = run_headless(opened_then_replayed, {folder + "/c.mac"}, drives);
    ASSERT_EQ(opening.exit_code, 0) << opening.output;
    EXPECT_EQ(opening.errors.find("No se puede leer"), std::string::npos) << opening.output;
    ProgramRun plain = run_headless(dismiss_about_box() + move_to({600, 450}) + "dump opened\n", {}, drives);
    const ScreenDump opened = read_dump(opening, "opened"), start = read_dump(plain, "opened");
    EXPECT_EQ(opened.pixels, start.pixels) << "the figure, its title and the tool bar look as at the start";
    const ScreenDump replayed = read_dump(opening, "replayed");
    EXPECT_TRUE(marker_at(replayed, CENTROID)) << "the macro of the file builds the centroid";
    EXPECT_FALSE(marker_at(opened, CENTROID));
}

TEST_F(MacroFileRuns, ABrokenMacroFileSaysWhereAndAddsNothing) {
    std::string icon_rows;
    for (int r = 0; r < 16; r++) icon_rows += "0000000000000000\r";
    std::ofstream(folder + "/bad.mac") << "Macro PlexoII vers. DOS 1.0\rM, no name\rIcon:\r" << icon_rows
                                       << "Mth: 0\rCN:2, ON:1, FN:1, PO:0\rCT:\r"
                                          "point, CS 0, B, W, t, DS:1 1, GT:0, V, nSt\r"
                                          "point, CS 0, B, W, t, DS:1 1, GT:0, V, nSt\rConst:\r"
                                          "Spline, Mth:0, 1, 0, CN:2, VN:1, Const: 1 2, B, W, t, DS:1 1, GT:0, V, nSt\r";
    const std::string script = dismiss_about_box() + "wait 10\nkey Enter\nwait 10\n" + points_at({P, Q, R}) +
                               choose_from_group(FIRST_MACRO) + click_at(P) + click_at(Q) + click_at(R) +
                               escape_to_pointer() + move_to({600, 450}) + "dump after\n";
    ProgramRun run = run_headless(script, {folder + "/bad.mac"}, drives);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.errors.find("bad.mac. No se puede leer. Línea 26: construcción desconocida 'Spline'"),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(marker_at(read_dump(run, "after"), CENTROID)) << "no macro in the group";
}

// Item n of "Archivo" by the keyboard.
std::string file_menu_item(int n) {
    std::string keys = press_key("Alt+A");
    for (int i = 0; i < n; i++) keys += press_key("Down");
    return keys + press_key("Enter", 40);
}

// The selector's format pop-up: pressed on its box, entry n let go on.
std::string choose_format(int n) {
    constexpr Spot press{244, 144}, anchor{236, 136};
    const Spot entry{anchor.x + 10, anchor.y + (n - 1) * MENU_ROW};
    return press_at(press, 10) + move_to(entry, 10) + release_at(entry, 10);
}

// "Recuperar" after the selector was left at the macro files asks for the
// file again, and opening a macro leaves the changed figure as it is.
TEST_F(MacroFileRuns, RevertAfterTheMacroPatternAsksForTheFile) {
    const std::string saving = dismiss_about_box() + define_centroid_macro() + click_at(SAVE_BOX) + click_at(OK_BUTTON) +
                               "wait 30\n" + typed("d:c.mac") + "key Enter\nwait 30\n" + "key Ctrl+S\nwait 30\n" +
                               typed("d:f.fig") + "key Enter\nwait 30\n";
    ASSERT_EQ(run_headless(saving, {}, drives).exit_code, 0);
    ASSERT_FALSE(read("f.fig").empty());
    const std::string script = dismiss_about_box() + points_at({{500, 400}}) + "key Ctrl+O\nwait 30\n" +
                               choose_format(2) + "dump format\nkey Esc\nwait 30\n" + file_menu_item(5) +
                               "wait 30\n" + typed("d:c.mac") + "key Enter\nwait 30\n" + points_at({P, Q, R}) +
                               choose_from_group(FIRST_MACRO) + click_at(P) + click_at(Q) + click_at(R) +
                               escape_to_pointer() + move_to({600, 450}) + "dump replayed\n";
    ProgramRun run = run_headless(script, {folder + "/f.fig"}, drives);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const ScreenDump replayed = read_dump(run, "replayed");
    EXPECT_TRUE(marker_at(replayed, {500, 400})) << "the figure keeps its change";
    EXPECT_TRUE(marker_at(replayed, CENTROID)) << "the macro was read";
}

}  // namespace
