/*
 * Runs dialogs built from item templates on a headless VGA screen and checks what they leave
 * behind: pixels, item records, focus, queued events and memory in use. The base fixture prepares
 * the screen, opens a dialog and owns it until teardown. Input takes two routes: a single key or
 * click is queued first and handled by one dialog step, while longer gestures are scripts the host
 * plays as the code polls for input. Two derived fixtures fill a list box with rows and answer
 * alerts, which run a dialog of their own. Item numbers start at 1, and a step result of -1 means
 * that nothing was reported.
 */
#include <gtest/gtest.h>

#include "shell/toolbox/toolbox_internal.h"
#include "tests/support/program_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/extender.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "platform/mouse_driver.h"
#include "platform/vga.h"
#include "shell/toolbox/toolbox.h"

namespace {

// Raw pixel values as vga_pixel returns them, so they can be compared with the screen directly.
constexpr uint8_t BLACK_DEVICE = 0;
constexpr uint8_t FACE_DEVICE = 7;  // logical 12

// BIOS key words: the scan code in the high byte, the character in the low one. TAB and SHIFT_TAB
// share scan code 0x0F and differ only in the character; the arrows and page keys have character
// 0.
constexpr uint16_t ESC = 0x011B, ENTER = 0x1C0D, TAB = 0x0F09, SHIFT_TAB = 0x0F00, DOWN = 0x5000, UP = 0x4800,
                   PAGE_DOWN = 0x5100, PAGE_UP = 0x4900, SPACE = 0x3920, BACKSPACE = 0x0E08;

// A small dialog of every kind that takes the focus, with the Tab order
// running against list order.
const DialogTemplateItem mixed[] = {
    {ITEM_BUTTON, 200, 120, 260, 140, "OK", 0, 1},         // 1
    {ITEM_BUTTON, 120, 120, 190, 140, "Cancelar", 0, 4},   // 2
    {ITEM_EDIT, 10, 10, 150, 30, "abc", 0, 3},             // 3
    {ITEM_CHECK_BOX, 10, 40, 150, 56, "Caja", 0, 0},       // 4
    {ITEM_RADIO, 10, 60, 100, 76, "Uno", 1, 0},            // 5
    {ITEM_RADIO, 10, 80, 100, 96, "Dos", 1, 0},            // 6
    {ITEM_STATIC, 160, 10, 260, 30, "Texto", 0, 0},        // 7
    {ITEM_EDIT, 160, 40, 260, 60, nullptr, 0, 2},          // 8
    {ITEM_USER, 160, 70, 200, 100, nullptr, 0, 0},         // 9
};

// The program's white screen with its fonts, the mouse and the keyboard;
// a script, when one is played, must not run out before the code returns.
class DialogRun : public ::testing::Test {
  protected:
    // The screen and fonts must exist before a dialog can be drawn. The flush comes after the
    // devices are reset, so a test starts with no event left from the setup or from an earlier
    // test.
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(load_program_fonts());
        init_mouse();
        bios_clear_keyboard();
        bios_set_shift_flags(0);
        headless_set_ticks(1000);
        flush_events(EVERY_EVENT);
        // The bottom left corner lies outside the centred dialogs, so the resting pointer covers
        // none of the pixels the tests read.
        mouse_driver_move(5, 470);
    }
    // A script still running would end the process when it runs out, so it is stopped first. A
    // test that destroys its dialog must open another or set the pointer to null, or the window
    // would be destroyed twice here.
    void TearDown() override {
        stop_headless_script();
        if (dialog) destroy_dialog(dialog);
    }

    // Keeps the new window in the fixture for teardown to destroy. A dialog opened earlier is not
    // destroyed here, so a test that opens two must destroy the first itself.
    Window* open(const DialogTemplateItem* items, int16_t count) {
        dialog = create_dialog(items, count);
        EXPECT_NE(dialog, nullptr);
        if (dialog) draw_dialog(dialog);
        return dialog;
    }
    // Takes the item count from the array's type, so a template can gain or lose an item without a
    // number to keep in step.
    template <size_t N>
    Window* open(const DialogTemplateItem (&items)[N]) {
        return open(items, static_cast<int16_t>(N));
    }
    // Item n is stored at index n - 1; there is no range check, so n must lie between 1 and the
    // item count.
    DialogItem* item(int16_t n) const { return &dialog->dialog->items[n - 1]; }
    DialogItem* focus() const { return dialog->dialog->focus; }

    // A screen point of item n, `dx`, `dy` from its top-left corner (the
    // middle when negative).
    Point at(int16_t n, int dx = -1, int dy = -1) const {
        const Rect& r = item(n)->rect;
        // Each axis is chosen separately and 0 is a real offset: at(2, 30) is 30 pixels from the
        // left edge at middle height, at(2, 0, 0) the corner itself.
        const int x = dx < 0 ? (r.left + r.right) / 2 : r.left + dx;
        const int y = dy < 0 ? (r.top + r.bottom) / 2 : r.top + dy;
        // Subtracting the port's bounds turns dialog coordinates into screen ones. The mixed
        // dialog stands at (185, 165), so the middle of item 1, (230, 130), becomes (415, 295).
        return {static_cast<int16_t>(x - dialog->port.bounds.left), static_cast<int16_t>(y - dialog->port.bounds.top)};
    }

    // One step with a key waiting.
    int16_t key(uint16_t code, uint16_t flags = 0, DialogCallback callback = nullptr) {
        // The modifier flags are set before the key is queued and cleared after the step, so a
        // held Ctrl does not leak into the next key.
        bios_set_shift_flags(flags);
        bios_key_push(code);
        // 99 is neither -1 nor the number of an item here, so a step that left the result
        // unwritten would fail the caller's comparison.
        int16_t result = 99;
        run_dialog_step(callback, &result);
        bios_set_shift_flags(0);
        return result;
    }
    // One step with a press and release already made at a screen point.
    int16_t click(Point p, DialogCallback callback = nullptr) {
        // The button is already up again when the step looks at the press, so a control that
        // tracks the mouse sees the release at the same point and returns.
        mouse_driver_move(p.x, p.y);
        mouse_driver_set_button(0, true);
        mouse_driver_set_button(0, false);
        int16_t result = 99;
        run_dialog_step(callback, &result);
        // Drops button events the step left in the queue, so that the next step does not start
        // with them.
        flush_events(BUTTON_EVENTS);
        return result;
    }

    // One script line with a point. The closing newline matters, because the callers join lines by
    // plain concatenation.
    static std::string line(const char* command, Point p) {
        return std::string(command) + " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    }
    static std::string drag(Point from, Point to, int steps) {
        return "drag " + std::to_string(from.x) + " " + std::to_string(from.y) + " " + std::to_string(to.x) + " " +
               std::to_string(to.y) + " " + std::to_string(steps) + "\n";
    }
    // Starts a script and returns at once; its actions take effect while the code under test polls
    // for input. The script must end with a newline, since more lines are appended to it.
    void play(const std::string& script) {
        std::vector<ScriptAction> actions;
        std::string error;
        // The added wait leaves the code time to return after the last real action. If it is still
        // looping when the script runs out, the callback ends the whole process with status 1
        // instead of letting the test hang.
        ASSERT_TRUE(parse_script(script + "wait 400\nmove 5 470\n", &actions, &error)) << error;
        start_headless_script(std::move(actions), "/tmp", [] {
            std::fputs("script ran out\n", stderr);
            std::_Exit(1);
        });
    }
    // Steps the current dialog until an item is reported (or no input can come).
    static int16_t run_until_result(DialogCallback callback = nullptr) {
        // Steps that report nothing leave -1 and the loop goes on, so this cannot show that a
        // gesture was ignored. It also returns -1 when the host has no more input to give.
        int16_t result = -1;
        while (result == -1 && host.has_input()) run_dialog_step(callback, &result);
        return result;
    }

    // The right and bottom edges are exclusive, so an empty rectangle counts 0.
    static int ink(Rect screen) {
        int n = 0;
        for (int y = screen.top; y < screen.bottom; y++)
            for (int x = screen.left; x < screen.right; x++) n += vga_pixel(x, y) == BLACK_DEVICE;
        return n;
    }
    // The same shift as for points, applied to a rectangle given in dialog coordinates.
    Rect on_screen(Rect local) const {
        const Rect& b = dialog->port.bounds;
        return {static_cast<int16_t>(local.left - b.left), static_cast<int16_t>(local.top - b.top),
                static_cast<int16_t>(local.right - b.left), static_cast<int16_t>(local.bottom - b.top)};
    }
    // The colour of the focus frame of item n (2 pixels outside its left edge).
    uint8_t frame_colour(int16_t n) const {
        const Rect r = on_screen(item(n)->rect);
        // One pixel at middle height is enough to tell the states apart: black when a frame is
        // drawn there, the face colour when it is not.
        return vga_pixel(r.left - 2, (r.top + r.bottom) / 2);
    }

    // Owned by the fixture; null when no dialog is open.
    Window* dialog = nullptr;
};

// ----------------------------------------------------------------- records

TEST_F(DialogRun, CreateBuildsTheItemsAndACentredWindow) {
    // Created without open(), which would also draw it, because the last check is that creation
    // alone queues no update.
    dialog = create_dialog(mixed, 9);
    ASSERT_NE(dialog, nullptr);
    const Dialog& d = *dialog->dialog;
    EXPECT_EQ(d.item_count, 9);
    EXPECT_EQ(d.default_button, item(1));
    EXPECT_EQ(d.edit_field, nullptr) << "two edit fields: none is the single one";
    EXPECT_EQ(item(5)->value, 1) << "the first radio button of its group starts on";
    EXPECT_EQ(item(6)->value, 0);
    for (int16_t n = 1; n <= 9; n++) {
        EXPECT_EQ(item(n)->number, n);
        // 255 is the value for true in these records, so tests compare with it and not with 1.
        EXPECT_EQ(item(n)->enabled, 255);
    }
    EXPECT_STREQ(dialog_item_textbox(item(3))->text, "abc");
    EXPECT_EQ(dialog_item_textbox(item(3))->left, 12) << "edit fields are inset by 2";
    EXPECT_EQ(dialog_item_textbox(item(7))->left, 160);
    EXPECT_EQ(dialog->frame_kind, 4);
    // 270 x 150: the largest right and bottom plus 10, centred.
    EXPECT_EQ(dialog->port.port_rect.right, 270);
    // The rightmost item ends at 260 and the lowest at 140; 10 more on each gives 270 and 150.
    EXPECT_EQ(dialog->port.port_rect.bottom, 150);
    const Rect content = get_window_content_rect(dialog);
    // On the 640 x 480 screen this gives 185 and 165.
    EXPECT_EQ(content.left, (640 - 270) / 2);
    EXPECT_EQ(content.top, (480 - 150) / 2);
    EXPECT_EQ(update_queue_count(), 0) << "creating does not draw";
}

TEST_F(DialogRun, DestroyFreesEverythingAndUpdatesWhatItCovered) {
    // A window lying under the whole dialog, so that destroying the dialog uncovers part of it and
    // must ask for its redrawing.
    Window* under = new_window({100, 100, 500, 400}, 2);
    show_window(under);
    // Once for the templates' lasting texts and the allocator's reserve.
    open(dialog_template(TEMPLATE_MACRO_DEFINITION).items, 15);
    destroy_dialog(dialog);
    dialog = nullptr;
    // The first round queued an update for the window below as well. It is removed here so that
    // the event found at the end can only come from the second round.
    flush_events(UPDATE_EVENTS);
    const size_t before = extender_bytes_in_use();

    open(dialog_template(TEMPLATE_MACRO_DEFINITION).items, 15);
    // Destroys a dialog that has also handled a key, not just one freshly drawn.
    key('x');
    destroy_dialog(dialog);
    dialog = nullptr;
    EXPECT_EQ(extender_bytes_in_use(), before);
    EXPECT_EQ(current_dialog, nullptr);
    // Neither global may go on pointing into the freed window: there is no current dialog and
    // drawing goes back to the screen.
    EXPECT_EQ(current_port, &screen_port);
    Event e;
    ASSERT_TRUE(get_next_event(UPDATE_EVENTS, &e));
    EXPECT_EQ(e.message, under->id);
    dispose_window(under);
}

TEST_F(DialogRun, AFailedAllocationGivesNoDialogOrAUsableOneAndLeaksNothing) {
    // One full round first, so that what is allocated once and kept is already part of the
    // baseline.
    open(dialog_template(TEMPLATE_PREFERENCES).items, 27);
    destroy_dialog(dialog);
    dialog = nullptr;
    const size_t before = extender_bytes_in_use();
    // While probing, a failed allocation answers null at once. The dialog
    // takes fewer than 250 allocations, so the last rounds fail none.
    for (int n = 1; n <= 250; n++) {
        memory_reserve.probing = 255;
        // Arms the failure of the nth allocation from here. As n grows the failing one moves
        // through the creation and then into the drawing and the key step, where those allocate.
        extender_fail_allocation(n);
        Window* w = create_dialog(dialog_template(TEMPLATE_PREFERENCES));
        // Both outcomes are accepted. A null window must have given back everything taken before
        // the failure; a window that was returned must stand being drawn, stepped and destroyed
        // even if some part of it could not be allocated.
        if (w) {
            draw_dialog(w);
            int16_t result;
            bios_key_push(TAB);
            run_dialog_step(nullptr, &result);
            destroy_dialog(w);
        }
        // Disarmed in every round, because a large n may not have been reached and would otherwise
        // strike in the next round or the next test.
        extender_fail_allocation(0);
        memory_reserve.probing = 0;
        // Stops at the first leak and names the allocation; going on would repeat the same
        // difference in the later rounds.
        ASSERT_EQ(extender_bytes_in_use(), before) << "failing allocation " << n;
    }
}

TEST_F(DialogRun, ValuesAreReadAndWrittenByNumber) {
    open(mixed);
    set_dialog_item_value(dialog, 4, 1);
    EXPECT_EQ(get_dialog_item_value(dialog, 4), 1);
    // Numbers 0 and 10 lie just outside 1 to 9. Reading them gives 0, writing does nothing, and
    // looking them up sets the found item to null.
    EXPECT_EQ(get_dialog_item_value(dialog, 0), 0);
    EXPECT_EQ(get_dialog_item_value(dialog, 10), 0);
    set_dialog_item_value(dialog, 10, 1);  // nothing to write
    int16_t kind = 0;
    DialogItem* found = nullptr;
    Rect r{};
    get_dialog_item(dialog, 9, &kind, &found, &r);
    EXPECT_EQ(kind, ITEM_USER);
    EXPECT_EQ(found, item(9));
    EXPECT_EQ(r.right, 200);
    get_dialog_item(dialog, 10, &kind, &found, &r);
    EXPECT_EQ(found, nullptr);

    // A check box drawn checked shows its cross.
    const Rect square = on_screen({12, 42, 24, 54});
    const int unchecked = ink(square);
    set_item_value_drawn(1, item(4));
    // Compares with the count before and leaves room for the exact shape of the cross, so the
    // square's own outline does not matter.
    EXPECT_GT(ink(square), unchecked + 15);
}

// ----------------------------------------------------------- focus and Tab

TEST_F(DialogRun, TheFirstEditFieldTakesTheFocusWithItsTextSelected) {
    open(mixed);
    // Item 3 wins although two buttons precede it in the list and item 8 has a lower Tab order.
    EXPECT_EQ(focus(), item(3));
    const TextBox* box = dialog_item_textbox(item(3));
    EXPECT_EQ(box->sel_start, 0);
    // The ends are character positions: 0 to 3 covers all of "abc".
    EXPECT_EQ(box->sel_end, 3);
    EXPECT_EQ(frame_colour(3), BLACK_DEVICE);
    EXPECT_EQ(frame_colour(1), BLACK_DEVICE) << "the default button's frame";
    EXPECT_EQ(frame_colour(2), FACE_DEVICE);
}

TEST_F(DialogRun, TabVisitsTheItemsInOrderAndShiftTabGoesBack) {
    open(mixed);
    // With order 4 out of reach, Tab from the first field (order 3) has to wrap to order 1, and
    // Shift+Tab from order 1 has to pass over 4 to 3.
    item(2)->enabled = 0;  // order 4: skipped
    // Orders: 1 OK, 3 the first field, 2 the second field; the rest have none.
    std::vector<int16_t> forward;
    for (int i = 0; i < 4; i++) {
        // Moving the focus is not an answer: the step reports -1 and a dialog loop goes on.
        EXPECT_EQ(key(TAB), -1);
        forward.push_back(focus()->number);
    }
    // Item numbers, not orders: orders 1, 2, 3 and 1 again belong to items 1, 8, 3 and 1.
    EXPECT_EQ(forward, (std::vector<int16_t>{1, 8, 3, 1}));
    std::vector<int16_t> backward;
    for (int i = 0; i < 3; i++) {
        key(SHIFT_TAB);
        backward.push_back(focus()->number);
    }
    EXPECT_EQ(backward, (std::vector<int16_t>{3, 8, 1}));
    key(DOWN);
    EXPECT_EQ(focus(), item(8)) << "Down walks like Tab";
    key(UP);
    EXPECT_EQ(focus(), item(1));
}

TEST_F(DialogRun, TabOnAButtonHidesTheDefaultFrameAndMovesTheFieldSelection) {
    open(mixed);
    key(SHIFT_TAB);  // 3 -> order 2: the second field
    key(SHIFT_TAB);  // -> order 1: OK, the default button
    key(TAB);        // -> order 2
    key(TAB);        // -> order 3: the first field
    key(TAB);        // -> order 4: Cancelar
    // The walk ran through orders 3, 2, 1, 2, 3, 4. Stopping here if it went astray keeps the
    // colour checks below from failing for a misleading reason.
    ASSERT_EQ(focus(), item(2));
    EXPECT_EQ(frame_colour(2), BLACK_DEVICE);
    EXPECT_EQ(frame_colour(1), FACE_DEVICE) << "another push button has the focus";
    EXPECT_EQ(frame_colour(3), FACE_DEVICE);
    const TextBox* left = dialog_item_textbox(item(3));
    // Equal ends mean an empty selection; where the caret stands is not checked.
    EXPECT_EQ(left->sel_start, left->sel_end) << "leaving a field clears its selection";
    key(TAB);
    EXPECT_EQ(focus(), item(1));
    // The focus is back on the default button, so its frame must be drawn again.
    EXPECT_EQ(frame_colour(1), BLACK_DEVICE);
}

// A field's redraws start from the off-screen copy: the focus frame drawn
// since the dialog was drawn must be in it.
TEST_F(DialogRun, TheFocusFrameSurvivesTheRedrawsOfItsField) {
    open(mixed);
    key(SHIFT_TAB);  // to the second field, its text selected and redrawn
    key(bios_code_for_char('q'));
    const Rect r = on_screen(item(8)->rect);
    // Reads the frame's two vertical sides over its full height, 2 pixels above and below the
    // item. As the right edge is exclusive, r.right + 1 is the second pixel outside, just as
    // r.left - 2 is on the left.
    for (int y = r.top - 2; y < r.bottom + 2; y++) {
        EXPECT_EQ(vga_pixel(r.left - 2, y), BLACK_DEVICE) << y;
        EXPECT_EQ(vga_pixel(r.right + 1, y), BLACK_DEVICE) << y;
    }
}

// The walk ends whatever the orders and the states: an order that no item
// can take, no item that can take the focus at all, no orders.
TEST_F(DialogRun, TheTabWalkEndsWhenNoItemCanTakeTheFocus) {
    const DialogTemplateItem holes[] = {
        {ITEM_BUTTON, 10, 10, 60, 30, "A", 0, 2},
        {ITEM_BUTTON, 70, 10, 120, 30, "B", 0, 3},
        {ITEM_RADIO, 10, 40, 60, 56, "r", 5, 1},  // order 1, taken by a radio button
        {ITEM_RADIO, 70, 40, 120, 56, "s", 5, 0},
    };
    open(holes);
    // Of a radio group only the button that is on can take the focus. Opening turns on item 3, the
    // first of group 5, so the two values are swapped to make order 1 a hole.
    item(4)->value = 1;
    item(3)->value = 0;  // the item holding order 1 cannot take the focus
    set_focus(dialog, item(2));
    key(TAB);  // target 1, then 1 again: nobody; the next order that can be had is 2
    EXPECT_EQ(focus(), item(1));
    key(SHIFT_TAB);  // target 1: nobody; at the second wrap the largest, 3
    EXPECT_EQ(focus(), item(2));
    set_focus(dialog, item(4));
    key(TAB);  // from outside the order: 1, nobody; then the next that can be had
    EXPECT_EQ(focus(), item(1));
    set_focus(dialog, item(4));
    key(SHIFT_TAB);  // from outside the order: the largest
    EXPECT_EQ(focus(), item(2));

    // With no item left to take the focus, a walk that only looked for the next candidate would
    // not end; both directions must give up.
    for (int16_t n = 1; n <= 4; n++) item(n)->enabled = 0;
    key(TAB);
    key(SHIFT_TAB);
    EXPECT_EQ(focus(), item(2)) << "nothing can take it: the focus stays";

    const DialogTemplateItem unordered[] = {
        {ITEM_STATIC, 10, 10, 60, 30, "t", 0, 0},
        {ITEM_CHECK_BOX, 10, 40, 100, 56, "c", 0, 0},
        {ITEM_USER, 110, 40, 130, 56, nullptr, 0, 0},
    };
    destroy_dialog(dialog);
    open(unordered);
    // The focus starts on the check box, because a static text cannot take it and there is no edit
    // field to prefer.
    EXPECT_EQ(focus(), item(2));
    key(TAB);
    EXPECT_EQ(focus(), item(3)) << "without orders: the next item that can take it";
    key(TAB);
    EXPECT_EQ(focus(), item(2)) << "the static text is passed over";
}

// --------------------------------------------------------------------- keys

uint8_t handled;  // what the callback answers
int calls;
// A step may also call back with a null event; those calls are not counted, so calls is the number
// of real events passed on.
uint8_t count_calls(Window*, const Event* event, int16_t*) {
    if (event) calls++;
    return handled;
}

TEST_F(DialogRun, EscAndEnterReportTheCancelAndTheDefaultButton) {
    open(mixed);
    // Esc reports item 2 although the focus is in an edit field.
    EXPECT_EQ(key(ESC), 2);
    handled = 255;
    calls = 0;
    // Handling the key in the callback suppresses the report too, which is how a dialog can keep
    // Esc from closing it.
    EXPECT_EQ(key(ESC, 0, count_calls), -1) << "the callback handled it";
    EXPECT_EQ(calls, 1);
    handled = 0;
    ASSERT_EQ(focus()->kind, ITEM_EDIT);
    EXPECT_EQ(key(ENTER), 1) << "from an edit field: the default button";
    set_focus(dialog, item(2));
    EXPECT_EQ(key(ENTER), 2) << "a focused push button is taken itself";
    set_focus(dialog, item(4));
    // A check box is not a push button, so Enter falls back to the default button as it does from
    // a field.
    EXPECT_EQ(key(ENTER), 1);
}

TEST_F(DialogRun, TypedKeysGoToTheFocusedFieldOfSeveral) {
    open(mixed);
    // A typed key reports the number of the field that received it, so the caller can react to
    // each change.
    EXPECT_EQ(key('x'), 3);
    EXPECT_STREQ(dialog_item_textbox(item(3))->text, "x") << "the selected text was replaced";
    set_focus(dialog, item(8));
    EXPECT_EQ(key('y'), 8);
    EXPECT_EQ(key(BACKSPACE), 8);
    EXPECT_EQ(key('z'), 8);
    // Item 8 began empty: y was typed, deleted again, and z took its place. Item 3 kept its own
    // text meanwhile.
    EXPECT_STREQ(dialog_item_textbox(item(8))->text, "z");
    EXPECT_STREQ(dialog_item_textbox(item(3))->text, "x");
    set_focus(dialog, item(4));
    // With two edit fields there is no single one to fall back on, so a letter typed while a check
    // box has the focus goes nowhere.
    EXPECT_EQ(key('w'), -1) << "no single field and none focused";
    EXPECT_EQ(key(SPACE), 4) << "no single field: Space toggles the focused check box";
    EXPECT_EQ(item(4)->value, 1);
}

TEST_F(DialogRun, WithOneEditFieldTypingReachesItWhereverTheFocusIs) {
    const DialogTemplateItem one[] = {
        {ITEM_BUTTON, 10, 60, 60, 80, "OK", 0, 1},
        {ITEM_EDIT, 10, 10, 150, 30, nullptr, 0, 2},
        {ITEM_CHECK_BOX, 10, 36, 150, 52, "Caja", 0, 0},
    };
    open(one);
    // The focus is deliberately not on the field, to show that its keys arrive there all the same.
    set_focus(dialog, item(3));
    EXPECT_EQ(key('a'), 2);
    EXPECT_EQ(key('b', KB_CTRL), 2) << "reported, but not typed with Ctrl held";
    EXPECT_EQ(key(0x0E7F, KB_CTRL), -1) << "Ctrl+Backspace does nothing";
    handled = 255;
    // A callback that handles a typed key stops it from entering the text, but the field is still
    // reported, unlike Esc, where the report is -1.
    EXPECT_EQ(key('c', 0, count_calls), 2);
    handled = 0;
    // Of a, Ctrl+b and the handled c only the first was typed.
    EXPECT_STREQ(dialog_item_textbox(item(2))->text, "a");
    EXPECT_EQ(key(SPACE), 2);
    EXPECT_STREQ(dialog_item_textbox(item(2))->text, "a ");
    EXPECT_EQ(item(3)->value, 0) << "Space is typed, not a toggle, with a single field";

    // Without an edit field Space toggles the focused check box.
    const DialogTemplateItem boxes[] = {
        {ITEM_BUTTON, 10, 60, 60, 80, "OK", 0, 1},
        {ITEM_CHECK_BOX, 10, 36, 150, 52, "Caja", 0, 0},
    };
    destroy_dialog(dialog);
    open(boxes);
    ASSERT_EQ(focus(), item(2));
    EXPECT_EQ(key(SPACE), 2);
    EXPECT_EQ(item(2)->value, 1);
    // The toggle asks whether the value is 1. From 7 it therefore goes to 1, where a flip between
    // zero and nonzero would give 0.
    item(2)->value = 7;
    key(SPACE);
    EXPECT_EQ(item(2)->value, 1) << "anything but 1 becomes 1";
}

TEST_F(DialogRun, AMaskedFieldShowsMasksAndKeepsWhatWasTyped) {
    open(dialog_template(TEMPLATE_MENU_PASSWORD).items, 4);
    DialogItem* field = item(3);
    // Text is put in before masking to show that masking empties the field.
    set_edit_field_text(field, "viejo");
    ASSERT_TRUE(set_edit_field_masked(field));
    EXPECT_STREQ(edit_field_text(field), "") << "never prefilled";
    // The text goes from clave to clav with Backspace, Left puts the caret before the v, and X
    // makes it claXv. Editing in the middle shows that the kept text follows the caret and is not
    // merely appended to.
    for (char c : std::string("clave")) key(bios_code_for_char(static_cast<uint8_t>(c)));
    key(BACKSPACE);
    key(0x4B00);  // Left
    key(bios_code_for_char('X'));
    EXPECT_STREQ(edit_field_text(field), "claXv");
    // The text box, which is what gets drawn, holds one asterisk for each of the five characters;
    // the typed text is kept apart from it.
    EXPECT_STREQ(dialog_item_textbox(field)->text, "*****");
    EXPECT_EQ(key(ENTER), 1);
}

// -------------------------------------------------------------------- clicks

TEST_F(DialogRun, ClicksToggleChooseAndFocusTheirItems) {
    open(mixed);
    // The focus and the values stay as they were: a click on a text is as good as none.
    EXPECT_EQ(click(at(7)), -1) << "a static text is not reported";
    EXPECT_EQ(click(at(4)), 4);
    EXPECT_EQ(item(4)->value, 1);
    EXPECT_EQ(focus(), item(4));
    EXPECT_EQ(click(at(6)), 6);
    EXPECT_EQ(item(6)->value, 1);
    // Both radio buttons carry group 1 in the template, which ties them together.
    EXPECT_EQ(item(5)->value, 0) << "the group's other button turns off";
    EXPECT_EQ(click(at(8)), 8);
    EXPECT_EQ(focus(), item(8)) << "a first click only focuses a field";
    EXPECT_EQ(click(at(1)), 1);

    calls = 0;
    handled = 255;
    // As with typed keys, a handled click still reports its item but the value does not change.
    EXPECT_EQ(click(at(4), count_calls), 4);
    EXPECT_EQ(item(4)->value, 1) << "handled by the callback";
    EXPECT_EQ(click({5, 5}, count_calls), -1) << "outside every item: to the callback alone";
    // Each click reached the callback once, the one outside the items included.
    EXPECT_EQ(calls, 2);
    handled = 0;
}

TEST_F(DialogRun, APressReleasedOutsideTheButtonIsNotReported) {
    open(mixed);
    // The press on item 2 is released over item 9, which must report neither of them. The full
    // click that follows gives the loop something to end on.
    play(line("down", at(2)) + "wait 10\n" + line("move", at(9)) + "wait 10\n" + line("up", at(9)) + "wait 10\n" +
         line("click", at(2)));
    EXPECT_EQ(run_until_result(), 2) << "the -1 of the first press is passed over by the loop";
    stop_headless_script();
    int16_t result = 0;
    // The same gesture on a check box, with no click after it, so a single step must be watched
    // for its -1.
    play(line("down", at(4)) + "wait 10\n" + line("move", {5, 5}) + "wait 10\n" + line("up", {5, 5}));
    while (mouse_queue_count() == 0 && host.has_input()) is_mouse_button_down();
    // The polling above lets the script advance until the press is in the queue; only then does
    // one step see the whole gesture. Looping until a result would run the script out, since -1 is
    // the expected answer.
    run_dialog_step(nullptr, &result);
    stop_headless_script();
    EXPECT_EQ(result, -1);
    EXPECT_EQ(item(4)->value, 0) << "the check box did not toggle";
}

TEST_F(DialogRun, APopUpListTakesTheEntryChosenAndKeepsItsOwnWhenNoneIs) {
    const DialogTemplateItem popups[] = {
        {ITEM_BUTTON, 10, 100, 60, 120, "OK", 0, 1},
        {ITEM_POPUP_LIST, 80, 20, 200, 38, "Lista\0uno\0dos\0-\0tres\0", 0, 0},
    };
    open(popups);
    set_menu_look(0);
    const int16_t row = menu_line_height();
    const Menu* menu = static_cast<const Menu*>(item(2)->content);
    // The texts lie one after another, each ended by a zero: the first is the title, and the dash
    // is a separator and not an entry, which leaves uno, dos and tres.
    ASSERT_EQ(menu_item_count(menu), 3);
    EXPECT_EQ(menu->item_gaps[3], 3) << "the separator gives the next entry its gap";
    const Point press = at(2);
    // Two row heights pass uno and dos, and 9 pixels more clear the separator's gap of 3 and reach
    // into tres.
    const Point third = {static_cast<int16_t>(at(2, 30).x), static_cast<int16_t>(at(2, 0, 0).y + 2 * row + 9)};
    // Chosen by holding the button: press on the list, drag to the entry, release there.
    play(line("down", press) + "wait 10\n" + line("move", third) + "wait 10\n" + line("up", third));
    EXPECT_EQ(run_until_result(), 2);
    stop_headless_script();
    EXPECT_EQ(item(2)->value, 3);
    EXPECT_EQ(last_popup_choice, 3);

    // Opened by a click and closed by a click outside: nothing chosen.
    play(line("click", press) + "wait 10\n" + line("click", {5, 5}));
    EXPECT_EQ(run_until_result(), 2);
    stop_headless_script();
    EXPECT_EQ(item(2)->value, 3);
    EXPECT_EQ(last_popup_choice, 3) << "the list keeps its entry there";
}

// -------------------------------------------------------------- scroll bars

TEST_F(DialogRun, TheThumbNeverDividesByANullMaximumOrAMissingTrough) {
    // Two arrows and the thumb take 51 pixels of the length, and the rest is travel. A length of
    // 151 leaves 100, so position 1 of 3 gives 33 and 2 of 3 gives 67, rounded to the nearest; a
    // length of 51 or less leaves none and gives 0.
    struct Case {
        int16_t length, position, maximum, offset;
    } cases[] = {
        {151, 0, 10, 0},  {151, 10, 10, 100}, {151, 5, 10, 50}, {151, 1, 3, 33}, {151, 2, 3, 67},
        {151, 20, 10, 100},  // past the maximum: at the end
        {151, 5, 0, 0},      // no maximum
        {51, 1, 1, 0},       // no trough
        {30, 1, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scroll_thumb_offset(c.length, c.position, c.maximum), c.offset)
            << c.length << " " << c.position << "/" << c.maximum;

    const DialogTemplateItem bars[] = {
        {ITEM_BUTTON, 10, 100, 60, 120, "OK", 0, 1},
        {ITEM_SCROLL_BAR, 10, 10, 160, 27, nullptr, 0, 0},  // horizontal, maximum 0
        {ITEM_SCROLL_BAR, 180, 10, 197, 50, nullptr, 0, 0},  // vertical, too short for a trough
    };
    open(bars);
    // The trough after the thumb, the thumb, and an arrow of the short bar.
    play(line("click", at(2, 100, 8)) + drag(at(2, 25, 8), at(2, 140, 8), 5) + line("click", at(3, 8, 35)));
    int16_t result = -1;
    // Counts the three gestures as they are reported, even though none can change a value. The
    // comma runs the step before its result is tested.
    for (int reported = 0; reported < 3 && host.has_input();)
        if (run_dialog_step(nullptr, &result), result != -1) reported++;
    stop_headless_script();
    EXPECT_EQ(item(2)->value, 0);
    EXPECT_EQ(item(3)->value, 0) << "its maximum is 0 too";
    // These points are in dialog coordinates, unlike the mouse's. On the bar from 10 to 160 the
    // first arrow ends at 27, the thumb at 44, and the last arrow begins at 143.
    EXPECT_EQ(scroll_bar_part(item(2), {15, 18}), 1);
    EXPECT_EQ(scroll_bar_part(item(2), {35, 18}), 3);
    EXPECT_EQ(scroll_bar_part(item(2), {100, 18}), 5);
    EXPECT_EQ(scroll_bar_part(item(2), {150, 18}), 4);
    // The bar runs from 10 to 50, its arrows cover 10 to 27 and 33 to 50, and y = 30 falls between
    // them.
    EXPECT_EQ(scroll_bar_part(item(3), {188, 30}), 0) << "between the arrows of a bar with no trough";
    EXPECT_EQ(scroll_bar_part(item(3), {188, 45}), 4);
}

TEST_F(DialogRun, ScrollBarArrowsStepByOneTroughsByTenAndTheThumbFollows) {
    const DialogTemplateItem bars[] = {
        {ITEM_BUTTON, 10, 100, 60, 120, "OK", 0, 1},
        {ITEM_SCROLL_BAR, 10, 10, 161, 27, nullptr, 0, 0},  // 100 pixels of travel
    };
    open(bars);
    // For a scroll bar row_count serves as the maximum of its value.
    item(2)->row_count = 50;
    // Offset 145 is in the last arrow, which begins at 134. After two steps the value is 2 and the
    // thumb covers 21 to 38, so 120 is trough and adds 10.
    play(line("click", at(2, 145, 8)) + line("click", at(2, 145, 8)) + line("click", at(2, 120, 8)));
    std::vector<int> values;
    int16_t result = -1;
    // Each value is taken as soon as its report arrives; reading the item after the script would
    // show only the last one.
    while (values.size() < 3 && host.has_input())
        if (run_dialog_step(nullptr, &result), result == 2) values.push_back(item(2)->value);
    stop_headless_script();
    EXPECT_EQ(values, (std::vector<int>{1, 2, 12}));
    // Dragging the thumb (at 17 + 24) by 50 pixels: half the travel, 25 steps.
    const Point thumb = at(2, 17 + 24 + 8, 8);
    // The drag ends 40 pixels below its start, outside a bar only 17 high: only the movement along
    // the bar counts.
    play(drag(thumb, {static_cast<int16_t>(thumb.x + 50), static_cast<int16_t>(thumb.y + 40)}, 10));
    EXPECT_EQ(run_until_result(), 2);
    stop_headless_script();
    EXPECT_EQ(item(2)->value, 12 + 25);
}

// --------------------------------------------------------------- list boxes

class DialogList : public DialogRun {
  protected:
    // Opens the list dialog with rows named from 1 to the given number and puts the focus on the
    // list. The caller destroys the dialog before opening another.
    void open_list(int rows) {
        names.clear();
        for (int i = 1; i <= rows; i++) names.push_back("fila " + std::to_string(i));
        // Filled only after names is complete: a growing vector moves its strings, and pointers to
        // short ones would then be stale.
        pointers.clear();
        for (const std::string& n : names) pointers.push_back(n.c_str());
        pointers.push_back(nullptr);
        open(list_dialog);
        set_list_box_strings(item(2), pointers.data());
        set_focus(dialog, item(2));
        // open() drew the list while it was still empty, so it is drawn again with its rows.
        draw_dialog_item(item(2));
    }
    int16_t first_row() const { return list_box_first_row(item(2)); }
    // Rows count from 1 and the row after the last visible one is excluded: with first row 3 and 5
    // visible, rows 3 to 7 pass.
    bool selection_shows() const {
        const DialogItem* l = item(2);
        return l->selected_row >= first_row() && l->selected_row < first_row() + l->visible_rows;
    }

    // The list is 72 pixels high: five rows of 14 and a pixel of border at top and bottom.
    static constexpr DialogTemplateItem list_dialog[] = {
        {ITEM_BUTTON, 10, 140, 60, 160, "OK", 0, 1},
        {ITEM_LIST_BOX, 10, 10, 200, 10 + 5 * 14 + 2, nullptr, 0, 0},
    };
    // Members and not locals, so that the texts and the pointer array stay valid after open_list
    // returns.
    std::vector<std::string> names;
    std::vector<const char*> pointers;
};

TEST_F(DialogList, AShortListHasNoBarAndALongOneShowsItsLastRowAt255) {
    open_list(3);
    const int16_t lh = font_metrics.line_height;
    EXPECT_EQ(item(2)->row_count, 3);
    EXPECT_EQ(item(2)->visible_rows, 3);
    EXPECT_EQ(scroll_bar_part(item(2), {195, 20}), 6) << "no bar: the right edge is the list";
    // One pixel of border, one full row and half of another: the middle of row 2.
    EXPECT_EQ(click(at(2, 30, 1 + lh + lh / 2)), 2);
    EXPECT_EQ(item(2)->selected_row, 2);
    // The click is reported but the selection stays, since there is no fourth row to select.
    EXPECT_EQ(click(at(2, 30, 1 + 3 * lh + 2)), 2) << "below the last row";
    EXPECT_EQ(item(2)->selected_row, 2);

    destroy_dialog(dialog);
    open_list(40);
    EXPECT_EQ(item(2)->visible_rows, (5 * 14 + 2) / lh);
    EXPECT_EQ(scroll_bar_part(item(2), {195, 14}), 1);
    // The position runs from 0 to 255 whatever the row count, and 255 must bring the last row to
    // the bottom of the list.
    item(2)->value = 255;
    EXPECT_EQ(first_row() + item(2)->visible_rows - 1, 40);
    // The last arrow scrolls a row at a time.
    item(2)->value = 0;
    // Inside the bottom arrow. A step of 1 in the position would be less than a row with 40 rows,
    // yet the list must move on by one.
    click(at(2, 185, 70));
    EXPECT_EQ(first_row(), 2);
}

// Down, PgDn, Up and PgUp keep the selected row on the screen, even where
// positions 0..255 step over more than a page at a time.
TEST_F(DialogList, KeyScrollingKeepsTheSelectedRowVisibleForAnyRowCount) {
    // From lists that fit without a bar to 30000 rows, where one of the 255 steps spans about 118
    // rows and a position alone cannot place the selected row on the screen.
    for (int rows : {1, 4, 7, 60, 1500, 30000}) {
        SCOPED_TRACE(rows);
        open_list(rows);
        int16_t previous = 0;
        for (uint16_t code : {DOWN, DOWN, PAGE_DOWN, DOWN, PAGE_DOWN, PAGE_DOWN, PAGE_DOWN}) {
            EXPECT_EQ(key(code), 2);
            EXPECT_TRUE(selection_shows()) << "row " << item(2)->selected_row << " first " << first_row();
            // Equality is allowed, because near the end of a short list the key has nowhere left
            // to go.
            EXPECT_GE(item(2)->selected_row, previous);
            previous = item(2)->selected_row;
        }
        // Written straight into the record, so the list is not scrolled to it and the next key has
        // to bring it into view. The lower limit of 1 matters for one row, where two thirds round
        // down to 0.
        item(2)->selected_row = static_cast<int16_t>(std::max(rows * 2 / 3, 1));  // somewhere out of view
        for (uint16_t code : {UP, PAGE_UP, UP, DOWN}) {
            previous = item(2)->selected_row;
            key(code);
            EXPECT_TRUE(selection_shows()) << "row " << item(2)->selected_row << " first " << first_row();
            if (code == DOWN) EXPECT_GE(item(2)->selected_row, previous);
            else EXPECT_LE(item(2)->selected_row, previous);
        }
        item(2)->selected_row = static_cast<int16_t>(rows);
        key(DOWN);
        EXPECT_EQ(item(2)->selected_row, rows) << "clamped to the list";
        EXPECT_TRUE(selection_shows());
        destroy_dialog(dialog);
        // Each round ends without a dialog, so teardown does not destroy the last one again.
        dialog = nullptr;
    }
}

// -------------------------------------------------------------------- alerts

class DialogAlert : public DialogRun {
  protected:
    // The screen point of the middle of alert button n.
    static Point button(int16_t type, int16_t n) {
        // Alert types from 129 on map to consecutive templates, so 129 is TEMPLATE_ALERT_SAVE and
        // 132 the third after it.
        const DialogTemplate& t = dialog_template(static_cast<DialogTemplateId>(TEMPLATE_ALERT_SAVE + type - 129));
        int16_t right = 0, bottom = 0;
        for (int16_t i = 0; i < t.count; i++) {
            right = std::max(right, t.items[i].right);
            bottom = std::max(bottom, t.items[i].bottom);
        }
        // Repeats the sizing of a new dialog, the largest right and bottom plus 10, centred. The
        // fixture's at() cannot serve here: run_alert opens its own window and returns only when
        // it is answered.
        const int left = (640 - right - 10) / 2, top = (480 - bottom - 10) / 2;
        const DialogTemplateItem& b = t.items[n - 1];
        return {static_cast<int16_t>(left + (b.left + b.right) / 2), static_cast<int16_t>(top + (b.top + b.bottom) / 2)};
    }
    int16_t answer(int16_t type, const std::string& script) {
        // The script has to be running first, because run_alert blocks until one of its actions
        // answers.
        play(script);
        const int16_t chosen = run_alert(type);
        stop_headless_script();
        return chosen;
    }
};

TEST_F(DialogAlert, EachButtonAndEnterAndEscAnswer) {
    set_alert_text(cp437_from_utf8("¿Guardar los cambios de ").c_str(), "figura", "?", "");
    struct Case {
        int16_t type, buttons;
    } cases[] = {{129, 3}, {130, 1}, {131, 2}, {132, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // A click on the middle of each button must return that button's number.
        for (int16_t n = 1; n <= c.buttons; n++) EXPECT_EQ(answer(c.type, "wait 5\n" + line("click", button(c.type, n))), n);
        EXPECT_EQ(answer(c.type, "wait 5\nkey Enter\n"), 1);
        EXPECT_EQ(answer(c.type, "wait 5\nkey Esc\n"), 2) << "item 2, whatever it is";
        // The alert has to outlast a letter, Tab and a click outside; the closing Esc then tells 2
        // apart from an early answer.
        EXPECT_EQ(answer(c.type, "wait 5\nkey a\nkey Tab\n" + line("click", {5, 5}) + "key Esc\n"), 2)
            << "keys and clicks that choose nothing leave it up";
        EXPECT_EQ(current_port, &screen_port);
        EXPECT_EQ(current_dialog, nullptr);
        // With nothing left to wait for, the alert must not hang and answers as Esc would.
        EXPECT_EQ(run_alert(c.type), 2) << "no script: no answer can come";
    }
}

// The screen as a script's dump saw it: black pixels in a screen rectangle.
int dumped_ink(const std::string& path, Rect r) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    int n = 0;
    for (int y = r.top; y < r.bottom; y++)
        for (int x = r.left; x < r.right; x++) {
            // Pixel data follows the 14-byte file header, the 40-byte info header and 16 colours
            // of 4 bytes, 118 in all. Rows are stored from the bottom up with two pixels to a
            // byte, the left one in the high half.
            const size_t at = 118 + static_cast<size_t>(VGA_HEIGHT - 1 - y) * (VGA_WIDTH / 2) + x / 2;
            // A missing or short file gives -1, which fails both the checks for some ink and the
            // check for none.
            if (at >= bytes.size()) return -1;
            n += (x % 2 == 0 ? bytes[at] >> 4 : bytes[at] & 0x0F) == BLACK_DEVICE;
        }
    return n;
}

TEST_F(DialogAlert, TheMessageStandsInTheLastItemUntilReplacedAndThePortIsGivenBack) {
    char pattern[] = "/tmp/plexo2_alerts_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    // The message rectangle of alert 130 on the screen: the alert is 366 x 106.
    const Rect message = {(640 - 366) / 2 + 64, (480 - 106) / 2 + 12, (640 - 366) / 2 + 356, (480 - 106) / 2 + 68};
    // Shows alert 130, dumps the screen while it is up, answers it with a click and counts the
    // black pixels of the message in the dump. It starts its own script because play() writes to
    // /tmp and the dump belongs in this test's directory.
    auto shown = [&](const char* name) {
        std::vector<ScriptAction> actions;
        std::string error;
        EXPECT_TRUE(parse_script("wait 20\ndump " + std::string(name) + "\nwait 2\n" + line("click", button(130, 1)) +
                                     "wait 400\nmove 5 470\n",
                                 &actions, &error));
        start_headless_script(std::move(actions), dir, [] {
            std::fputs("script ran out\n", stderr);
            std::_Exit(1);
        });
        EXPECT_EQ(run_alert(130), 1);
        stop_headless_script();
        return dumped_ink(dir + "/" + name + ".bmp", message);
    };

    Window* other = new_window({10, 400, 100, 470}, 2);
    // Another window's port is made current, so that the check after the first alert can tell
    // restoring it from falling back to the screen.
    set_port(&other->port);
    set_alert_text(cp437_from_utf8("¡No hay suficiente memoria ").c_str(), "para ", "imprimir!", "");
    EXPECT_GT(shown("first"), 200);
    Port* port = nullptr;
    get_port(&port);
    EXPECT_EQ(port, &other->port);
    EXPECT_GT(shown("again"), 200) << "the text stays until the next set_alert_text";
    // Empty and null parts are both accepted and leave no text from the earlier message.
    set_alert_text("", nullptr, "", nullptr);
    EXPECT_EQ(shown("empty"), 0);
    EXPECT_EQ(ink(message), 0) << "gone once answered";
    dispose_window(other);
    // Keeps a picture for inspection only when the environment variable names a directory;
    // otherwise the dumps go with the temporary directory.
    if (const char* dumps = std::getenv("PLEXO2_TEST_DUMPS"))
        std::filesystem::copy_file(dir + "/first.bmp", std::string(dumps) + "/alert_130.bmp",
                                   std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove_all(dir);
}

}  // namespace
