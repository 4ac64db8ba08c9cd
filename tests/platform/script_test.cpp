/*
 * Checks how a text script becomes a list of timed actions. Each command starts at the tick where
 * the one before it ended, so the expected lists pin down both the actions and the time each
 * command takes. The remaining tests cover the closing end action, the number ranges and the line
 * number given in errors.
 */
#include <gtest/gtest.h>

#include "platform/bios.h"
#include "platform/host.h"

namespace {

using Kind = ScriptAction::Kind;

// Parses a script that must be valid; a failure is reported with the parser's message, and the
// caller still gets the list as it stands.
std::vector<ScriptAction> parse(const std::string& text) {
    std::vector<ScriptAction> actions;
    std::string error;
    EXPECT_TRUE(parse_script(text, &actions, &error)) << error;
    return actions;
}

// One expected action: value is the key code for a key, the held flags for modifiers, and 0 for
// pointer actions.
struct Expected {
    int32_t when;
    Kind kind;
    int x, y;
    uint16_t value;
};

// The actions before the script's end, which comes last.
void expect_actions(const std::vector<ScriptAction>& all, const std::vector<Expected>& expected) {
    // back() needs a non-empty list. A failed ASSERT leaves only this helper, not the calling
    // test.
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back().kind, Kind::end);
    std::vector<ScriptAction> actions(all.begin(), all.end() - 1);
    // Equal sizes are required before the loop indexes both lists.
    ASSERT_EQ(actions.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++) {
        EXPECT_EQ(actions[i].when, expected[i].when) << "action " << i;
        EXPECT_EQ(actions[i].kind, expected[i].kind) << "action " << i;
        EXPECT_EQ(actions[i].x, expected[i].x) << "action " << i;
        EXPECT_EQ(actions[i].y, expected[i].y) << "action " << i;
        EXPECT_EQ(actions[i].value, expected[i].value) << "action " << i;
    }
}

// A move takes one tick. The click starts at 1, presses at 11 after its rest, releases at 12 and
// ends at 13; wait 5 leads to 18. The drag presses at 28, takes its three even steps at 29 to 31
// and releases at 32, so the next command starts at 33.
TEST(Script, PointerCommandsTakeTheirTicks) {
    expect_actions(parse("move 1 2\n"
                         "click 10 20   # rests 10 ticks first\n"
                         "wait 5\n"
                         "drag 0 0 30 60 3\n"
                         "down 7 8\nup 7 9\n"),
                   {
                       {0, Kind::move, 1, 2, 0},
                       {1, Kind::move, 10, 20, 0},
                       {11, Kind::down, 10, 20, 0},
                       {12, Kind::up, 10, 20, 0},
                       {18, Kind::move, 0, 0, 0},
                       {28, Kind::down, 0, 0, 0},
                       {29, Kind::move, 10, 20, 0},
                       {30, Kind::move, 20, 40, 0},
                       {31, Kind::move, 30, 60, 0},
                       {32, Kind::up, 30, 60, 0},
                       {33, Kind::down, 7, 8, 0},
                       {34, Kind::up, 7, 9, 0},
                   });
}

// A key sets its modifiers and is pressed in the same tick, then the earlier flags come back one
// tick later: Alt+A under a held Shift shows both flags, then Shift alone. Typed characters take a
// tick each and keep their own code, so "a" stays 0x1E61 despite the held Shift.
TEST(Script, KeysHoldTheirModifiersForOneTick) {
    expect_actions(parse("key Ctrl+N\n"
                         "hold Shift\n"
                         "key Alt+A\n"
                         "type añ\n"
                         "release Shift\n"),
                   {
                       {0, Kind::modifiers, 0, 0, KB_CTRL},
                       {0, Kind::key, 0, 0, 0x310E},
                       {1, Kind::modifiers, 0, 0, 0},
                       {1, Kind::modifiers, 0, 0, KB_LEFT_SHIFT},
                       {2, Kind::modifiers, 0, 0, KB_LEFT_SHIFT | KB_ALT},
                       {2, Kind::key, 0, 0, 0x1E00},
                       {3, Kind::modifiers, 0, 0, KB_LEFT_SHIFT},
                       {3, Kind::key, 0, 0, 0x1E61},
                       {4, Kind::key, 0, 0, 0x00A4},
                       {5, Kind::modifiers, 0, 0, 0},
                   });
}

TEST(Script, TheScriptEndsAfterItsLastWait) {
    std::vector<ScriptAction> actions = parse("move 1 1\nwait 30\n");
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions.back().kind, Kind::end);
    // One tick for the move and 30 for the wait.
    EXPECT_EQ(actions.back().when, 31);
}

TEST(Script, BadLinesAreNamed) {
    // Coordinates must fit in a signed 16-bit number, so 65584 may not wrap round to 48. A drag
    // takes 1 to 10000 steps and a wait 0 to 216000 ticks.
    const char* bad[] = {"jump 1 2", "move 1", "move 1 2 3", "wait -1", "key Nope", "hold Meta", "drag 0 0 1 1 0",
                         "dump a/b",
                         // numbers beyond their range
                         "click 65584 34", "move -32769 0", "down 0 32768", "drag 0 0 2000000000 0 3",
                         "drag 0 0 10 10 1000000000", "drag 0 0 10 10 10001", "wait 2000000000", "wait 216001",
                         "move 99999999999999999999 0"};
    for (const char* line : bad) {
        std::vector<ScriptAction> actions;
        std::string error;
        EXPECT_FALSE(parse_script(std::string("wait 1\n") + line + "\n", &actions, &error)) << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

TEST(Script, NumbersAtTheirBoundsAreTaken) {
    expect_actions(parse("move -32768 32767\ndrag 32767 0 -32768 0 1\nwait 216000\n"),
                   {{0, Kind::move, -32768, 32767, 0},
                    {1, Kind::move, 32767, 0, 0},
                    {11, Kind::down, 32767, 0, 0},
                    {12, Kind::move, -32768, 0, 0},
                    {13, Kind::up, -32768, 0, 0}});
    EXPECT_EQ(parse("drag 0 0 10 10 10000\n").size(), 10000u + 4u);  // move, press, steps, release, end
}

TEST(Script, AScriptLongerThanTheClockCanHoldIsRefused) {
    std::string text;
    for (int i = 0; i < 5000; i++) text += "wait 216000\n";  // past 2^30 ticks
    std::vector<ScriptAction> actions;
    std::string error;
    EXPECT_FALSE(parse_script(text, &actions, &error));
    // 4971 waits make 1073736000 ticks, just under 2^30 = 1073741824; the next one passes it.
    EXPECT_NE(error.find("line 4972"), std::string::npos) << error;
}

}  // namespace
