#include <gtest/gtest.h>

#include <string>

#include "tests/program/headless.h"

namespace {

// The configuration editor opened from the keyboard: Opciones, item 3.
const std::string OPEN_EDITOR = "key Alt+O\nwait 10\nkey c\nwait 20\n";
const std::string START = "wait 1\nclick 320 240\nwait 5\n";
const std::string OK = "click 417 288\nwait 20\n";
const std::string CANCEL = "click 285 285\nwait 20\n";
const std::string ORIGINAL_SETTINGS = "click 167 285\nwait 20\n";

// Item n (from 1) of the list of the button at x, held open and let go
// there: the tool is picked up; a click elsewhere drops it.
std::string pick_up(int x, int n) {
    const std::string button = std::to_string(x) + " 34\n";
    const std::string item = std::to_string(x + 14) + " " + std::to_string(42 + 17 * n) + "\n";
    return "move " + button + "down " + button + "wait 15\nmove " + item + "wait 5\nup " + item + "wait 5\n";
}
std::string drop_at(int x, int y) {
    const std::string at = std::to_string(x) + " " + std::to_string(y) + "\n";
    return "move " + at + "wait 5\nclick " + at + "wait 10\n";
}

constexpr int CIRCLES = 96;  // button 131
constexpr int POINTS = 48;   // button 129

int differing(const ScreenDump& a, const ScreenDump& b, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++) n += a.at(x, y) != b.at(x, y);
    return n;
}

struct Dumps {
    ProgramRun run;
    ScreenDump read(const std::string& name) const {
        ScreenDump dump{};
        EXPECT_TRUE(read_screen_dump(run, name, &dump)) << name;
        return dump;
    }
};

TEST(MenuEditorRun, AToolCarriedToTheTrashLeavesItsListAndTheTrashShowsFull) {
    const std::string list_open = "move 96 34\ndown 96 34\nwait 20\n";
    const std::string list_closed = "up 300 400\nwait 10\nkey Esc\nwait 5\n";
    const Dumps d{run_headless(START + list_open + "dump list_before\n" + list_closed + OPEN_EDITOR + "dump opened\n" +
                               pick_up(CIRCLES, 1) + "dump carried\n" + drop_at(300, 350) + "dump trash_full\n" + OK +
                               list_open + "dump list_after\n" + list_closed + OPEN_EDITOR + "dump reopened\n")};
    ASSERT_EQ(d.run.exit_code, 0) << d.run.output;
    const ScreenDump list_before = d.read("list_before"), opened = d.read("opened"), carried = d.read("carried"),
                     full = d.read("trash_full"), list_after = d.read("list_after"), reopened = d.read("reopened");
    // The Trash at the end of the row: empty, then full, and still full the next time.
    EXPECT_GT(differing(opened, full, 600, 22, 624, 46), 10);
    EXPECT_EQ(differing(full, reopened, 600, 22, 624, 46), 0);
    // The outline under the pointer while the tool is carried.
    EXPECT_GT(differing(opened, carried, 60, 50, 170, 62), 300);
    EXPECT_EQ(differing(opened, full, 200, 330, 400, 360), 0);
    // The list had three rows; without the circle it has two.
    EXPECT_GT(differing(list_before, list_after, 86, 88, 170, 104), 100);
    EXPECT_GT(differing(list_before, list_after, 86, 52, 170, 84), 0);
}

TEST(MenuEditorRun, CancelAfterChangesAndTheOriginalSettingsGiveBackTheBar) {
    const std::string changes = pick_up(CIRCLES, 1) + drop_at(300, 350) + pick_up(POINTS, 1) + drop_at(450, 30) +
                                pick_up(POINTS, 1) + drop_at(500, 32);
    const Dumps d{run_headless(START + "dump start\n" + OPEN_EDITOR + changes + "dump changed\n" + CANCEL +
                               "dump cancelled\n" + OPEN_EDITOR + changes + ORIGINAL_SETTINGS + OK + "dump original\n")};
    ASSERT_EQ(d.run.exit_code, 0) << d.run.output;
    const ScreenDump start = d.read("start"), changed = d.read("changed"), cancelled = d.read("cancelled"),
                     original = d.read("original");
    EXPECT_GT(differing(start, changed, 0, 20, 640, 49), 100);
    EXPECT_EQ(differing(start, cancelled, 0, 0, 640, 480), 0);
    EXPECT_EQ(differing(start, original, 0, 0, 640, 480), 0);
}

TEST(MenuEditorRun, ThePasswordSetInTheEditorIsAskedForAndAWrongWordRefused) {
    const Dumps d{run_headless(START + OPEN_EDITOR + "dump no_lock\ntype clave\nwait 5\n" + OK + OPEN_EDITOR +
                               "dump asked\ntype clavo\nkey Enter\nwait 20\nclick 320 240\nwait 20\ndump asked_again\n"
                               "type clave\nkey Enter\nwait 20\ndump opened\n" + CANCEL + "dump after\n")};
    ASSERT_EQ(d.run.exit_code, 0) << d.run.output;
    const ScreenDump no_lock = d.read("no_lock"), asked = d.read("asked"), asked_again = d.read("asked_again"),
                     opened = d.read("opened"), after = d.read("after");
    const std::string wrong = "¡Esta clave de paso es inválida, vuelva a intentarlo!";
    const size_t said = d.run.errors.find(wrong);
    ASSERT_NE(said, std::string::npos) << d.run.errors;
    EXPECT_EQ(d.run.errors.find(wrong, said + 1), std::string::npos);  // once: the right word opened it
    EXPECT_EQ(d.run.errors.find("clave"), d.run.errors.find("clave de paso"));  // the words typed never shown
    // The question, then the question again, then the editor as it opened without a lock.
    EXPECT_GT(differing(no_lock, asked, 96, 168, 544, 314), 1000);
    EXPECT_EQ(differing(asked, asked_again, 96, 168, 544, 230), 0);
    EXPECT_EQ(differing(no_lock, opened, 96, 168, 544, 230), 0);
    // The field shows eight placeholders, not the five characters typed.
    EXPECT_GT(differing(no_lock, opened, 308, 236, 392, 258), 10);
    EXPECT_EQ(differing(no_lock, after, 0, 0, 590, 160), 0);  // the bar as it was, the Trash gone
}

// Buttons made after 138 are tool groups: the circle tool on button 139
// and the segment on 140, taken from them, draw their objects.
TEST(MenuEditorRun, ToolsOnNewButtons139And140AreTakenFromThemAndDraw) {
    const std::string make = pick_up(CIRCLES, 1) + drop_at(450, 30) + pick_up(72, 2) + drop_at(450, 30);
    const std::string circle = "click 318 34\nwait 20\nclick 300 250\nwait 10\nclick 340 250\nwait 10\n";
    const std::string segment = "click 342 34\nwait 20\nclick 100 400\nwait 10\nclick 200 400\nwait 10\n";
    const Dumps d{run_headless(START + OPEN_EDITOR + make + OK + "dump bar\n" + circle + "dump circle\n" + segment +
                               "dump segment\n")};
    ASSERT_EQ(d.run.exit_code, 0) << d.run.output;
    const ScreenDump bar = d.read("bar"), circle_drawn = d.read("circle"), segment_drawn = d.read("segment");
    EXPECT_GT(differing(bar, circle_drawn, 250, 200, 350, 300), 100);  // the circle round (300, 250)
    EXPECT_EQ(differing(bar, circle_drawn, 90, 390, 210, 410), 0);
    EXPECT_GT(differing(circle_drawn, segment_drawn, 90, 390, 210, 410), 100);  // the segment along y 400
}

// A leading blank and a ninth character are refused, so the word kept is
// the eight typed; left as it is the lock stays, emptied it goes.
TEST(MenuEditorRun, ThePasswordFieldKeepsEightCharactersAndOkKeepsOrRemovesTheLock) {
    const std::string answer = "type clave123\nkey Enter\nwait 20\n";
    const Dumps d{run_headless(START + OPEN_EDITOR + "dump no_lock\nkey Space\nwait 3\ntype clave123x\nwait 5\n" + OK +
                               OPEN_EDITOR + "dump asked\n" + answer + "dump kept\n" + OK + OPEN_EDITOR +
                               "dump asked_again\n" + answer + "key Backspace\nwait 5\n" + OK + OPEN_EDITOR +
                               "dump free\n" + CANCEL)};
    ASSERT_EQ(d.run.exit_code, 0) << d.run.output;
    EXPECT_EQ(d.run.errors.find("inválida"), std::string::npos) << d.run.errors;
    const ScreenDump no_lock = d.read("no_lock"), asked = d.read("asked"), kept = d.read("kept"),
                     asked_again = d.read("asked_again"), free = d.read("free");
    EXPECT_GT(differing(no_lock, asked, 96, 168, 544, 314), 1000);
    EXPECT_EQ(differing(no_lock, kept, 96, 168, 544, 230), 0);
    EXPECT_EQ(differing(asked, asked_again, 96, 168, 544, 314), 0);
    EXPECT_EQ(differing(no_lock, free, 96, 168, 544, 314), 0);
}

// Space and Backspace reach the editor from an open list: above an item
// they add and take 3 pixels, on the button 5 pixels before it.
TEST(MenuEditorRun, SpaceAndBackspaceInAnOpenListStepTheGaps) {
    const std::string hold_lines = "move 72 34\ndown 72 34\nwait 15\n";
    const std::string on_item_3 = "move 86 93\nwait 5\n";
    const Dumps d{run_headless(START + OPEN_EDITOR + hold_lines + on_item_3 + "dump item_before\n" +
                               "key Space\nwait 5\nkey Space\nwait 5\ndump item_wider\n" +
                               "key Backspace\nwait 5\nkey Backspace\nwait 5\ndump item_back\n" +
                               "move 72 34\nwait 5\ndump button_before\nkey Space\nwait 5\ndump button_wider\n" +
                               "up 72 34\nwait 5\n" + CANCEL)};
    ASSERT_EQ(d.run.exit_code, 0) << d.run.output;
    const ScreenDump item_before = d.read("item_before"), item_wider = d.read("item_wider"),
                     item_back = d.read("item_back"), button_before = d.read("button_before"),
                     button_wider = d.read("button_wider");
    EXPECT_EQ(differing(item_before, item_wider, 40, 50, 200, 84), 0);  // the rows above item 3 stay
    int shifted = 0;  // the rows from item 3 down come 6 pixels lower
    for (int y = 86; y < 160; y++)
        for (int x = 62; x < 150; x++) shifted += item_before.at(x, y) != item_wider.at(x, y + 6);
    EXPECT_EQ(shifted, 0);
    EXPECT_GT(differing(item_before, item_wider, 62, 86, 150, 160), 100);
    EXPECT_EQ(differing(item_before, item_back, 0, 0, 640, 480), 0);
    // The buttons after 130 move 5 pixels right; those before stay.
    EXPECT_EQ(differing(button_before, button_wider, 0, 20, 60, 49), 0);
    int moved = 0;
    for (int y = 22; y < 47; y++)
        for (int x = 90; x < 300; x++) moved += button_before.at(x, y) != button_wider.at(x + 5, y);
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(differing(button_before, button_wider, 598, 20, 626, 49), 0);  // the Trash stays
}

}  // namespace
