// Scripts at a hand's pace with the shortest waits: the program answers
// input in the tick it comes, and its own tick timings (the quick click of
// 10 ticks, the drag after 6 pixels, the double click within 10 ticks of the
// last release) hold in the script's ticks.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/program/headless.h"
#include "tests/program/script_steps.h"

namespace {

constexpr uint8_t POINT_COLOUR = 12;
constexpr uint8_t POLYGON_COLOUR = 13;

// How many pixels of the box (right and bottom excluded) differ between two dumps.
int changed_in(const ScreenDump& a, const ScreenDump& b, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++) n += a.at(x, y) != b.at(x, y);
    return n;
}

// How many pixels of the box around (x, y) show the colour.
int colour_near(const ScreenDump& d, int x, int y, uint8_t colour, int reach = 3) {
    int n = 0;
    for (int dy = -reach; dy <= reach; dy++)
        for (int dx = -reach; dx <= reach; dx++) n += d.at(x + dx, y + dy) == colour;
    return n;
}

std::string at(const char* command, Spot s) {
    return std::string(command) + " " + std::to_string(s.x) + " " + std::to_string(s.y) + "\n";
}
// A press and a release one tick apart, with no rest before (each command
// of the script takes a tick).
std::string tap(Spot s) { return at("down", s) + at("up", s); }
// The script's click: the pointer there, a rest of 10 ticks, a tap.
std::string click(Spot s) { return at("click", s); }

const std::string start = "wait 1\nclick 320 240\nwait 1\ndump before\n";  // the about box goes
const Spot A{300, 200}, B{400, 200}, C{400, 300};

// The polygon tool (its group held open past the quick click), its first
// three vertices, and a second press on the third `gap` ticks after the
// first one's release.
std::string polygon_with_second_press_after(int gap) {
    const std::string choose = "down 72 34\nwait 12\nmove 92 154\nup 92 154\n";
    return choose + click(A) + click(B) + click(C) + "wait " + std::to_string(gap - 1) + "\n" + tap(C) +
           "move 600 460\nwait 1\ndump after\n";
}

struct TimingCase {
    const char* name;
    std::string script;  // after `start`; dumps "after"
    std::function<void(const ScreenDump& before, const ScreenDump& after)> check;
};

std::vector<TimingCase> timing_cases() {
    return {
        {"AltAndALetterOpenTheMenuAtOnce", "key Alt+E\nwait 1\ndump after\n",
         [](const ScreenDump& before, const ScreenDump& after) {
             EXPECT_GT(changed_in(before, after, 60, 20, 200, 120), 1000) << "the pull-down under \"Edición\"";
         }},
        {"AQuickClickOnAButtonTakesItsToolAndAClickMakesAPoint",
         tap({POINTS_BUTTON, TOOL_BAR_Y}) + click(A) + "dump after\n",
         [](const ScreenDump& before, const ScreenDump& after) {
             EXPECT_GT(changed_in(before, after, POINTS_BUTTON - 10, 22, POINTS_BUTTON + 10, 46), 20)
                 << "the button of the point tool is shown pressed";
             EXPECT_GT(colour_near(after, A.x, A.y, POINT_COLOUR), 4) << "the point";
         }},
        {"ADragWithMovesOneTickApartDragsThePoint",
         tap({POINTS_BUTTON, TOOL_BAR_Y}) + click(A) + "key Esc\n" + "drag 300 200 340 200 10\nmove 600 460\ndump after\n",
         [](const ScreenDump&, const ScreenDump& after) {
             EXPECT_GT(colour_near(after, 340, 200, POINT_COLOUR), 4) << "the point where it was let go";
             EXPECT_EQ(colour_near(after, A.x, A.y, POINT_COLOUR), 0) << "nothing where it was";
         }},
        {"ASecondPressNineTicksAfterTheReleaseClosesThePolygon", polygon_with_second_press_after(9),
         [](const ScreenDump&, const ScreenDump& after) {
             EXPECT_GT(colour_near(after, 350, 250, POLYGON_COLOUR, 1), 0) << "the closing side from C to A";
         }},
        {"ASecondPressElevenTicksAfterTheReleaseDoesNotCloseIt", polygon_with_second_press_after(11),
         [](const ScreenDump&, const ScreenDump& after) {
             EXPECT_EQ(colour_near(after, 350, 250, POLYGON_COLOUR, 1), 0) << "no side from C to A";
         }},
    };
}

TEST(Timing, InputIsAnsweredInTheTickItComesAndTickTimingsHold) {
    for (const TimingCase& c : timing_cases()) {
        SCOPED_TRACE(c.name);
        ProgramRun run = run_headless(start + c.script);
        ASSERT_EQ(run.exit_code, 0) << run.output;
        ScreenDump before, after;
        ASSERT_TRUE(read_screen_dump(run, "before", &before));
        ASSERT_TRUE(read_screen_dump(run, "after", &after));
        c.check(before, after);
    }
}

}  // namespace
