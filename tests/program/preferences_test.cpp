// The preferences dialog as a user works it: opened from "Opciones", its
// choices saved in plexo2.prf and shown again by the next run, applied to
// new axes and to a selected locus; "Cancelar" leaves everything as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>

#include "tests/program/headless.h"
#include "tests/program/script_steps.h"

namespace {

constexpr uint8_t WHITE = 15, LOCUS_COLOUR = 12;

// "Preferencias..." is the second item of "Opciones".
const std::string open_preferences = press_key("Alt+O") + press_key("Down") + press_key("Down") + press_key("Enter", 40);

// The dialog stands at (70, 108); its items, on the screen.
constexpr Spot APPLY{233, 344}, CANCEL{529, 344}, SAVE_BOX{88, 345};
constexpr Spot COORDINATES_LIST{240, 217}, POLAR_RADIANS{190, 253};
constexpr Spot ANGLE_UNIT_LIST{500, 261}, RADIANS{460, 283};

// A pop-up list pressed, its entry chosen by the release.
std::string choose_entry(Spot list, Spot entry) {
    return move_to(list) + press_at(list, 10) + move_to(entry) + release_at(entry);
}

const std::string rest = move_to({600, 460}, 10);

constexpr GroupItem NEW_AXES_TOOL{APPEARANCE_BUTTON, 190};
constexpr GroupItem LOCUS_TOOL{CONSTRUCTIONS_BUTTON, 214};

// New axes on three points: the origin (400, 300), the x axis towards
// (500, 400), the y axis towards (300, 400).
const std::string new_axes =
    choose_from_group(NEW_AXES_TOOL) + click_at({400, 300}) + click_at({500, 400}) + click_at({300, 400});

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int word_at(const std::string& bytes, size_t at) {
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
}

bool same_pixels(const ScreenDump& a, const ScreenDump& b, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++)
            if (a.at(x, y) != b.at(x, y)) return false;
    return true;
}

TEST(PreferencesDialog, RadiansAndPolarAxesSavedGiveNewPolarAxesAndAreShownByTheNextRun) {
    const std::string first = dismiss_about_box() + open_preferences + choose_entry(ANGLE_UNIT_LIST, RADIANS) +
                              choose_entry(COORDINATES_LIST, POLAR_RADIANS) + click_at(SAVE_BOX) + "dump chosen\n" +
                              click_at(APPLY) + new_axes + rest + "dump axes\n";
    ProgramRun run = run_headless(first);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::string bytes = file_bytes(run.dir + "/plexo2.prf");
    ASSERT_EQ(bytes.size(), 18u);
    EXPECT_EQ(word_at(bytes, 12), 0) << "the angle unit: radians";
    EXPECT_EQ(word_at(bytes, 16), 3) << "the coordinate system: polar in radians";
    EXPECT_EQ(word_at(bytes, 0), 50);
    EXPECT_EQ(word_at(bytes, 10), 1);
    EXPECT_FALSE(std::filesystem::exists(run.dir + "/plexo2.pr$")) << "no temporary file left";

    // Polar axes: the x axis alone, no y axis through the origin.
    ScreenDump axes;
    ASSERT_TRUE(read_screen_dump(run, "axes", &axes));
    for (int t : {37, 53, 67}) {
        EXPECT_NE(axes.at(400 + t, 300 + t), WHITE) << "on the x axis at " << t;
        EXPECT_EQ(axes.at(400 - t, 300 + t), WHITE) << "no y axis at " << t;
        EXPECT_EQ(axes.at(400 + t, 300 - t), WHITE) << "no y axis at " << -t;
    }

    // The next run opens the dialog with those choices.
    ProgramRun second = run_headless(dismiss_about_box() + open_preferences + "dump shown\n" + click_at(CANCEL),
                                     {}, "PLEXO2_HOME='" + run.dir + "' ");
    ASSERT_EQ(second.exit_code, 0) << second.output;
    ScreenDump chosen, shown;
    ASSERT_TRUE(read_screen_dump(run, "chosen", &chosen));
    ASSERT_TRUE(read_screen_dump(second, "shown", &shown));
    EXPECT_TRUE(same_pixels(chosen, shown, 160, 208, 272, 228)) << "\"Polar (rd)\"";
    EXPECT_TRUE(same_pixels(chosen, shown, 420, 252, 562, 272)) << "\"Radian (rd)\"";
    EXPECT_FALSE(same_pixels(chosen, shown, 80, 336, 96, 354)) << "the save box starts unchecked";
    EXPECT_EQ(file_bytes(run.dir + "/plexo2.prf"), bytes) << "Cancelar wrote nothing";
}

TEST(PreferencesDialog, CancelLeavesTheFileByteForByte) {
    const std::string choose_and_save = dismiss_about_box() + open_preferences +
                                        choose_entry(ANGLE_UNIT_LIST, RADIANS) + click_at(SAVE_BOX);
    ProgramRun run = run_headless(choose_and_save + click_at(APPLY));
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::string before = file_bytes(run.dir + "/plexo2.prf");
    ASSERT_EQ(before.size(), 18u);
    ProgramRun again = run_headless(choose_and_save + choose_entry(COORDINATES_LIST, POLAR_RADIANS) +
                                        click_at(CANCEL) + rest + "dump after\n",
                                    {}, "PLEXO2_HOME='" + run.dir + "' ");
    ASSERT_EQ(again.exit_code, 0) << again.output;
    EXPECT_EQ(file_bytes(run.dir + "/plexo2.prf"), before);
    ScreenDump after;
    ASSERT_TRUE(read_screen_dump(again, "after", &after));
    for (int y = 110; y < 372; y += 7)
        for (int x = 72; x < 570; x += 7) ASSERT_EQ(after.at(x, y), WHITE) << "the dialog is gone at " << x << ", " << y;
}

// The count field keeps 1 to 1000: 0 becomes 5, 20000 stops at 1000; an
// emptied field applied gives 5.
TEST(PreferencesDialog, TheObjectCountIsKeptWithinItsBounds) {
    const struct {
        const char* typed;
        int saved;
    } cases[] = {{"type 0\n", 5}, {"type 20000\n", 1000}, {"key Backspace\n", 5}, {"type 7\n", 7}};
    for (const auto& c : cases) {
        ProgramRun run = run_headless(dismiss_about_box() + open_preferences + c.typed + "wait 3\n" +
                                      click_at(SAVE_BOX) + click_at(APPLY));
        ASSERT_EQ(run.exit_code, 0) << run.output;
        const std::string bytes = file_bytes(run.dir + "/plexo2.prf");
        ASSERT_EQ(bytes.size(), 18u) << c.typed;
        EXPECT_EQ(word_at(bytes, 0), c.saved) << c.typed;
    }
}

// The locus of the midpoint of (400, 250) and a point driven round the
// circle of centre (200, 250) and radius 60: the circle of radius 30 about
// (300, 250). Selected and given 5 objects, it is drawn as a pentagon: its
// sides cut well inside the circle.
TEST(PreferencesDialog, ASelectedLocusGivenFewerObjectsIsRedrawnWithThem) {
    const std::string figure =
        dismiss_about_box() + choose_quick(CIRCLES_BUTTON) + click_at({200, 250}) + click_at({260, 250}) +
        choose_quick(POINTS_BUTTON) + click_at({260, 250}) + click_at({400, 250}) +
        choose_from_group(MIDPOINT_TOOL) + click_at({260, 250}) + click_at({400, 250}) +
        choose_from_group(LOCUS_TOOL) + click_at({330, 250}) + click_at({260, 250}) + choose_quick(POINTER_BUTTON) +
        click_at({300, 220}) + rest + "dump before\n";
    ProgramRun run = run_headless(figure + open_preferences + "type 5\nwait 3\n" + click_at(APPLY) + rest + "dump after\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    ScreenDump before, after;
    ASSERT_TRUE(read_screen_dump(run, "before", &before));
    ASSERT_TRUE(read_screen_dump(run, "after", &after));
    // Locus pixels between 4 and 8 pixels inside the circle.
    auto inside = [](const ScreenDump& d) {
        int n = 0;
        for (int y = 210; y <= 290; y++)
            for (int x = 260; x <= 340; x++) {
                const double r = std::hypot(x - 300, y - 250);
                n += r > 22 && r < 26 && d.at(x, y) == LOCUS_COLOUR;
            }
        return n;
    };
    EXPECT_EQ(inside(before), 0) << "fifty objects follow the circle";
    EXPECT_GT(inside(after), 10) << "five objects make a pentagon";
    const std::string bytes = file_bytes(run.dir + "/plexo2.prf");
    EXPECT_TRUE(bytes.empty()) << "nothing saved without the save box";
}

}  // namespace
