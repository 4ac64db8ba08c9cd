// Printing as a user works it: the printer dialog's choices kept in
// plexo2.cfg, "Imprimir..." writing the page to LPT1's file with the screen
// as it was, a printer that takes nothing, and "Mostrar página..." moving
// the view only on OK.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/program/headless.h"
#include "tests/program/script_steps.h"

namespace {

// Item n of "Archivo" by the keyboard.
std::string file_menu_item(int n) {
    std::string keys = press_key("Alt+A");
    for (int i = 0; i < n; i++) keys += press_key("Down");
    return keys + press_key("Enter", 40);
}
const std::string page_layout = file_menu_item(6), printer_setup = file_menu_item(7);

// The printer dialog's lists and buttons on the screen; a pop-up opens with
// its current entry on the list, entries 15 pixels apart, at least as wide
// as "US Letter" from x 306.
constexpr int LIST_X = 376, MODEL_Y = 176, PAGE_Y = 200, ORIENTATION_Y = 224;
constexpr Spot PRINTER_OK{412, 302};
std::string choose(int list_y, int current, int entry) {
    const Spot list{LIST_X, list_y}, to{LIST_X - 50, list_y - 9 + (entry - current) * 15};
    return move_to(list) + press_at(list, 10) + move_to(to) + release_at(to, 10) + move_to({LIST_X + 100, list_y}, 10);
}

// The page layout dialog: OK, Cancel, and the frame of the drawing window.
constexpr Spot LAYOUT_OK{530, 370}, LAYOUT_CANCEL{407, 370}, FRAME{200, 230};

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int word_at(const std::string& bytes, size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

// A circle in the middle of the drawing, the pointer resting away from it.
const std::string circle = click_at({96, 34}) + "wait 12\n" + click_at({300, 250}) + click_at({340, 250}) +
                           press_key("Esc") + move_to({620, 460}, 10);

bool same_drawing(const ScreenDump& a, const ScreenDump& b) {
    for (int y = 70; y < 480; y++)
        for (int x = 0; x < 640; x++)
            if (a.at(x, y) != b.at(x, y)) return false;
    return true;
}

}  // namespace

TEST(PrinterDialog, AModelChangedInTheDialogResetsWhatItLacksAndOkWritesTheFile) {
    // The 24-pin (at 180 dpi, the LaserJet's 150 dpi being its second) and
    // A4, then the 9-pin: 60 dpi, A4 kept.
    const std::string first = dismiss_about_box() + printer_setup + choose(MODEL_Y, 7, 2) +
                              choose(PAGE_Y, 1, 4) + choose(MODEL_Y, 2, 1) +
                              click_at(PRINTER_OK) + "wait 5\n";
    ProgramRun run = run_headless(first);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    std::string bytes = file_bytes(run.dir + "/plexo2.cfg");
    ASSERT_EQ(bytes.size(), 13u);
    EXPECT_EQ(word_at(bytes, 0), 0) << "the 9-pin";
    EXPECT_EQ(word_at(bytes, 2), 3) << "A4";
    EXPECT_EQ(word_at(bytes, 4), 0) << "60 dpi";

    // The 9-pin with A4 to the DeskJet 500: its first page size; landscape.
    // Then the LaserJet upright on "US Letter": height 781, top -390.
    const std::string second = dismiss_about_box() + printer_setup + choose(MODEL_Y, 7, 1) + choose(PAGE_Y, 1, 4) +
                               choose(MODEL_Y, 1, 4) + choose(ORIENTATION_Y, 1, 2) + click_at(PRINTER_OK) + "wait 5\n";
    run = run_headless(second);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    bytes = file_bytes(run.dir + "/plexo2.cfg");
    ASSERT_EQ(bytes.size(), 13u);
    EXPECT_EQ(word_at(bytes, 0), 3) << "the DeskJet 500";
    EXPECT_EQ(word_at(bytes, 2), 0) << "US Letter: A4 is past its list";
    EXPECT_EQ(static_cast<uint8_t>(bytes[6]), 0) << "landscape";
    EXPECT_EQ(word_at(bytes, 9), -398) << "the page's height across";
    EXPECT_EQ(word_at(bytes, 11), -304);

    const std::string third = dismiss_about_box() + printer_setup + click_at(PRINTER_OK) + "wait 5\n";
    run = run_headless(third);
    bytes = file_bytes(run.dir + "/plexo2.cfg");
    ASSERT_EQ(bytes.size(), 13u);
    EXPECT_EQ(word_at(bytes, 9), -304);
    EXPECT_EQ(word_at(bytes, 11), -390);
}

TEST(PrintCommand, ThePageGoesToLpt1WithTheResetFirstAndTheFormFeedLastAndTheScreenStaysAsItWas) {
    const std::string script = dismiss_about_box() + circle + "dump before\n" + press_key("Ctrl+P", 40) +
                               click_at(LAYOUT_OK) + "wait 3000\n" + move_to({620, 460}, 10) + "dump after\n";
    ProgramRun run = run_headless(script);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::string bytes = file_bytes(run.dir + "/lpt1.prn");
    ASSERT_GT(bytes.size(), 1000u);
    EXPECT_EQ(bytes.substr(0, 12), "\x1b" "E\x1b&l2a2e62F") << "the LaserJet's reset and US Letter";
    EXPECT_EQ(bytes.substr(bytes.size() - 7), "\x1b*rB\f\x1b" "E");
    EXPECT_NE(bytes.find(" Plexo II "), std::string::npos);
    EXPECT_NE(bytes.find("1 Enero 2000 - 0:00"), std::string::npos);
    ScreenDump before, after;
    ASSERT_TRUE(read_screen_dump(run, "before", &before));
    ASSERT_TRUE(read_screen_dump(run, "after", &after));
    EXPECT_TRUE(same_drawing(before, after));
}

TEST(PrintCommand, CancelInTheProgressDialogStopsBetweenPassesAndEjectsThePage) {
    // Esc comes with the release of OK and reaches the progress dialog
    // within its first steps (the page is 227 KB whole).
    const std::string script = dismiss_about_box() + circle + press_key("Ctrl+P", 40) + move_to(LAYOUT_OK) +
                               "down 530 370\nwait 3\nup 530 370\nkey Esc\nwait 3000\n";
    ProgramRun run = run_headless(script);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::string bytes = file_bytes(run.dir + "/lpt1.prn");
    ASSERT_GT(bytes.size(), 12u);
    EXPECT_EQ(bytes.substr(0, 12), "\x1b" "E\x1b&l2a2e62F");
    EXPECT_LT(bytes.size(), 10000u) << "a few rows at most";
    EXPECT_EQ(bytes.substr(bytes.size() - 7), "\x1b*rB\f\x1b" "E");
}

TEST(PrintCommand, APrinterThatTakesNothingGivesTheMessageAfterTenVirtualSeconds) {
    const std::string refusing = "PLEXO2_LPT1=/nonexistent/plexo2/lpt1.prn ";
    const std::string print = dismiss_about_box() + circle + press_key("Ctrl+P", 40) + click_at(LAYOUT_OK);
    ProgramRun run = run_headless(print + "wait 560\n", {}, refusing);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.errors.find("Problemas de impresión"), std::string::npos) << "not yet: " << run.errors;
    run = run_headless(print + "wait 620\n", {}, refusing);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.errors.find("Problemas de impresión"), std::string::npos) << run.errors;
}

TEST(PageLayout, ADragThenCancelLeavesTheViewAndADragThenOkMovesIt) {
    const std::string drag = drag_along(FRAME, {{180, 210}, {150, 190}});
    const std::string script = dismiss_about_box() + circle + "dump before\n" + page_layout + drag +
                               click_at(LAYOUT_CANCEL) + "wait 10\n" + move_to({620, 460}, 10) + "dump cancelled\n" +
                               page_layout + drag + click_at(LAYOUT_OK) + "wait 10\n" + move_to({620, 460}, 10) +
                               "dump moved\n";
    ProgramRun run = run_headless(script);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    ScreenDump before, cancelled, moved;
    ASSERT_TRUE(read_screen_dump(run, "before", &before));
    ASSERT_TRUE(read_screen_dump(run, "cancelled", &cancelled));
    ASSERT_TRUE(read_screen_dump(run, "moved", &moved));
    EXPECT_NE(before.at(300, 210), 15) << "the circle's top";
    EXPECT_TRUE(same_drawing(before, cancelled));
    EXPECT_FALSE(same_drawing(before, moved));
    // 50 box pixels right and 40 down of 10.7 units each: the circle at (300, 250) is out of sight.
    EXPECT_EQ(moved.at(300, 210), 15) << "white where the circle was";
}
