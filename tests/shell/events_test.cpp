/*
 * Feeds the toolbox's event code with simulated mouse, BIOS keyboard and clock input and checks
 * what comes out. Button changes, BIOS key words and post_update_event calls go in; get_next_event
 * takes events out, while event_available only looks. The queues, the mouse driver and the BIOS
 * state are shared by the whole process, so the fixture clears the queues before each of its
 * tests. Tests that change shift flags, the driver's presence or the free DOS memory put them back
 * themselves.
 */
#include <gtest/gtest.h>

#include "platform/bios.h"
#include "platform/extender.h"
#include "platform/host.h"
#include "platform/mouse_driver.h"
#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/toolbox_internal.h"
#include "shell/toolbox/windows.h"

namespace {

class Events : public ::testing::Test {
  protected:
    void SetUp() override {
        bios_clear_keyboard();
        init_mouse();
        flush_events(EVERY_EVENT);
        headless_set_ticks(1000);
    }
    void click() {
        mouse_driver_set_button(0, true);
        mouse_driver_set_button(0, false);
    }
    // Takes one event; 255 is the answer when there is one and 0 when there is none. The check is
    // non-fatal because an ASSERT cannot be used in a function that returns a value, so a failing
    // test goes on with the event as it was filled in.
    Event next(int16_t mask = EVERY_EVENT) {
        Event e;
        EXPECT_EQ(get_next_event(mask, &e), 255);
        return e;
    }
};

// Window records that updates can name (by id); they are not in the list.
Window* window(int n) {
    // One record more than the update queue holds, so that a test can overflow it; n runs from 0
    // to UPDATE_QUEUE_SIZE. Static storage keeps a posted pointer valid after the call.
    static Window windows[UPDATE_QUEUE_SIZE + 1];
    windows[n].id = 100 + n;
    return &windows[n];
}

TEST_F(Events, ButtonQueueKeepsTheFirstTenReportsAndLosesWholeClicksBeyond) {
    for (int i = 0; i < 11; i++) click();
    EXPECT_EQ(mouse_queue_count(), MOUSE_QUEUE_SIZE);
    // Eleven clicks made 22 reports. Even i is a press and odd i its release, so the oldest
    // reports were kept, in order.
    for (int i = 0; i < MOUSE_QUEUE_SIZE; i++) EXPECT_EQ(next().type, i % 2 ? MOUSE_UP : MOUSE_DOWN);
    click();  // the button state followed the lost click, so this one is whole
    EXPECT_EQ(next().type, MOUSE_DOWN);
    EXPECT_EQ(next().type, MOUSE_UP);
}

TEST_F(Events, ButtonEventsCarryPositionFlagsAndTheTimeTheyAreTaken) {
    mouse_driver_move(30, 40);
    bios_set_shift_flags(KB_CTRL);
    mouse_driver_set_button(0, true);
    // Clearing the flags and advancing the clock before the event is taken separates the two
    // moments: KB_CTRL must come from the press, the time from the taking.
    bios_set_shift_flags(0);
    headless_advance_ticks(25);
    int32_t now = get_tick_count();
    Event e = next();
    EXPECT_EQ(e.type, MOUSE_DOWN);
    EXPECT_EQ(e.where.x, 30);
    EXPECT_EQ(e.where.y, 40);
    EXPECT_EQ(e.modifiers, KB_CTRL);
    EXPECT_EQ(e.when, now);
    mouse_driver_set_button(0, false);
}

TEST_F(Events, UpdatesComeFirstThenButtonsThenKeys) {
    // Posted in another order than they are expected, so the result shows priority and not
    // arrival.
    bios_key_push(0x1E61);
    post_update_event(window(1));
    click();
    EXPECT_EQ(next().type, UPDATE_EVENT);
    EXPECT_EQ(next().type, MOUSE_DOWN);
    EXPECT_EQ(next().type, MOUSE_UP);
    Event key = next();
    EXPECT_EQ(key.type, KEY_DOWN);
    EXPECT_EQ(key.message, 0x1E61);
}

TEST_F(Events, PeekingPrefersButtonsThenKeysThenUpdatesAndTakesNothing) {
    post_update_event(window(1));
    bios_key_push(0x1E61);
    Event e;
    ASSERT_EQ(event_available(EVERY_EVENT, &e), 255);
    EXPECT_EQ(e.type, KEY_DOWN);
    click();
    ASSERT_EQ(event_available(EVERY_EVENT, &e), 255);
    EXPECT_EQ(e.type, MOUSE_DOWN);
    // The mask reaches the update behind the buttons and keys that would otherwise hide it.
    ASSERT_EQ(event_available(UPDATE_EVENTS, &e), 255);
    EXPECT_EQ(e.type, UPDATE_EVENT);
    EXPECT_EQ(mouse_queue_count(), 2);
    EXPECT_EQ(key_queue_count(), 1);
    EXPECT_EQ(update_queue_count(), 1);
}

TEST_F(Events, UpdatesAreOnePerWindowUpToSixteen) {
    post_update_event(window(0));
    post_update_event(window(0));
    post_update_event(nullptr);
    EXPECT_EQ(update_queue_count(), 1);
    // Window 0 already holds one place, so the last window posted finds the queue full and is
    // dropped.
    for (int i = 1; i <= UPDATE_QUEUE_SIZE; i++) post_update_event(window(i));
    EXPECT_EQ(update_queue_count(), UPDATE_QUEUE_SIZE);
    for (int i = 0; i < UPDATE_QUEUE_SIZE; i++) EXPECT_EQ(next().message, window(i)->id);
}

TEST_F(Events, KeysBeyondTheQueueAreLost) {
    for (int i = 0; i < 12; i++) {
        bios_key_push(static_cast<uint16_t>(0x1E61 + i));
        // Polling after each push makes the toolbox's own queue overflow, not the BIOS buffer.
        poll_keyboard();
    }
    EXPECT_EQ(key_queue_count(), KEY_QUEUE_SIZE);
    uint16_t code;
    EXPECT_FALSE(bios_key_peek(&code));  // taken from the BIOS all the same
    for (int i = 0; i < KEY_QUEUE_SIZE; i++) EXPECT_EQ(next().message, 0x1E61 + i);
}

TEST_F(Events, F3IsTakenWhereverTheButtonIsPolledAndMakesNoEvent) {
    bios_key_push(0x3D00);
    bios_key_push(0x1E61);
    // Called only for its side effect: it removes 0x3D00 from the head of the BIOS buffer and
    // leaves the key behind it there.
    is_mouse_button_down();
    uint16_t code = 0;
    ASSERT_TRUE(bios_key_peek(&code));
    EXPECT_EQ(code, 0x1E61);
    EXPECT_EQ(next().message, 0x1E61);
    EXPECT_EQ(key_queue_count(), 0);
}

TEST_F(Events, NullEventCarriesNoStaleMessageOrTime) {
    bios_key_push(0x1E61);
    Event e = next();
    ASSERT_NE(e.message, 0);
    mouse_driver_move(5, 6);
    bios_set_shift_flags(KB_ALT);
    // The same record is passed again, still holding the last key, so the zeros must be written by
    // this call. Position and modifiers are still reported.
    EXPECT_EQ(get_next_event(EVERY_EVENT, &e), 0);
    EXPECT_EQ(e.type, NULL_EVENT);
    EXPECT_EQ(e.message, 0);
    EXPECT_EQ(e.when, 0);
    EXPECT_EQ(e.where.x, 5);
    EXPECT_EQ(e.modifiers, KB_ALT);
    bios_set_shift_flags(0);
}

TEST_F(Events, FlushEmptiesTheQueuesOfTheMask) {
    click();
    bios_key_push(0x1E61);
    poll_keyboard();
    post_update_event(window(2));
    flush_events(BUTTON_EVENTS | UPDATE_EVENTS);
    EXPECT_EQ(mouse_queue_count(), 0);
    EXPECT_EQ(update_queue_count(), 0);
    EXPECT_EQ(key_queue_count(), 1);
}

TEST(ControlKeys, OnlyCtrlLettersGiveALetter) {
    struct Case {
        int32_t message;
        int16_t modifiers;
        char letter;
    } cases[] = {
        {0x1E01, CTRL_KEY, 'a'}, {0x2C1A, CTRL_KEY, 'z'}, {0x1E61, 0, 0},      {0x1E01, 0, 0},
        {0x4B00, CTRL_KEY, 0},   {0x011B, CTRL_KEY, 0},   {0x1C0A, CTRL_KEY, 'j'},
    };
    // With Ctrl, low bytes 1 to 26 stand for a to z: 0x1E01 gives 1, 'a', and 0x1C0A gives 10,
    // 'j'. 0x4B00 (0) and 0x011B (27) fall outside that range.
    for (const Case& c : cases) {
        Event e{};
        e.type = KEY_DOWN;
        e.message = c.message;
        e.modifiers = c.modifiers;
        EXPECT_EQ(control_key_command(e), c.letter) << std::hex << c.message;
    }
}

TEST(Cursor, ShapeMasksAreBuiltFromDataAndMask) {
    init_mouse();
    Cursor cross{};
    cross.data[0] = 0x8000;
    cross.mask[0] = 0xC000;
    cross.hot_row = 3;
    cross.hot_column = 5;
    set_mouse_cursor(&cross);
    // The screen mask is the inverted mask, 0xC000 to 0x3FFF; the cursor mask keeps the mask bits
    // that data lacks, 0xC000 without 0x8000. An empty row gives 0xFFFF and leaves the screen as
    // it is.
    EXPECT_EQ(mouse_driver.screen_mask[0], 0x3FFF);
    EXPECT_EQ(mouse_driver.cursor_mask[0], 0x4000);
    EXPECT_EQ(mouse_driver.screen_mask[1], 0xFFFF);
    EXPECT_EQ(mouse_driver.hot_x, 5);
    EXPECT_EQ(mouse_driver.hot_y, 3);
    EXPECT_EQ(dpmi_dos_blocks_in_use(), 0);
    // A marker that a second installation would overwrite with 5.
    mouse_driver.hot_x = 99;
    set_mouse_cursor(&cross);  // already current: not installed again
    EXPECT_EQ(mouse_driver.hot_x, 99);
}

TEST(Cursor, WithoutConventionalMemoryTheShapeStays) {
    init_mouse();
    uint16_t before = mouse_driver.cursor_mask[1];
    dpmi_set_dos_memory_free(0);
    Cursor other{};
    other.mask.fill(0xFFFF);
    set_mouse_cursor(&other);
    // Restored at once, since later tests need DOS memory to install a shape.
    dpmi_set_dos_memory_free(0xFFFF);
    EXPECT_EQ(mouse_driver.cursor_mask[1], before);
}

TEST(Cursor, ShowAndHideDoNotNest) {
    init_mouse();
    hide_mouse_cursor();
    show_mouse_cursor();
    show_mouse_cursor();
    EXPECT_EQ(mouse_driver.visible, 0);
    // If each hide counted, the single show after these two would not bring visible back to 0.
    hide_mouse_cursor();
    hide_mouse_cursor();
    show_mouse_cursor();
    EXPECT_EQ(mouse_driver.visible, 0);
}

TEST(MouseServices, ResetWithoutADriverAnswersZero) {
    EXPECT_EQ(reset_mouse_driver(), 2);
    mouse_driver_set_present(false);
    EXPECT_EQ(reset_mouse_driver(), 0);
    mouse_driver_set_present(true);
}

}  // namespace
