#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_screen.h"

#include "platform/host.h"
#include "platform/mouse_driver.h"
#include "shell/shell.h"

namespace {

class MainLoop : public ::testing::Test {
  protected:
    void SetUp() override {
        init_mouse();
        flush_events(EVERY_EVENT);
        headless_set_ticks(600);
        input.last_up_time = 0;
        input.last_up_where = {0, 0};
    }
    // A press and release taken by the loop at the current tick.
    void click_at(int x, int y) {
        mouse_driver_move(x, y);
        mouse_driver_set_button(0, true);
        main_loop_pass();
        mouse_driver_set_button(0, false);
        main_loop_pass();
    }
};

TEST_F(MainLoop, DoubleClickIsWithinTenTicksAndFivePixels) {
    struct Case {
        int ticks, dx, dy;
        uint8_t double_click;
    } cases[] = {
        {9, 3, 1, 255}, {10, 3, 1, 0}, {9, 5, 0, 0}, {9, -2, -2, 255}, {0, 0, 0, 255}, {9, 0, -5, 0},
    };
    for (const Case& c : cases) {
        click_at(200, 200);
        headless_advance_ticks(c.ticks);
        click_at(200 + c.dx, 200 + c.dy);
        EXPECT_EQ(input.is_double_click, c.double_click) << c.ticks << " ticks, " << c.dx << "," << c.dy;
        headless_advance_ticks(100);
    }
}

TEST_F(MainLoop, FirstPressComparesWithTimeZeroAtTheOrigin) {
    Event press{};
    press.type = MOUSE_DOWN;
    press.where = {2, 1};
    press.when = 9;
    dispatch_event(press);
    EXPECT_EQ(input.is_double_click, 255);
    press.when = 10;
    dispatch_event(press);
    EXPECT_EQ(input.is_double_click, 0);
}

TEST_F(MainLoop, LowMemoryWarningsFollowTheBlocksMissing) {
    ASSERT_TRUE(set_up_white_screen());
    ASSERT_TRUE(load_program_fonts());
    for (void*& slot : memory_reserve.reserve)
        if (!slot) slot = mem_alloc(RESERVE_BLOCK_SIZE);
    // One or two blocks missing: a question, "OK" quits and "No" goes on;
    // all three: a message and the quit; none (the blocks came back before
    // the loop looked): nothing.
    struct Case {
        int missing;
        const char* answer;
        uint8_t quits;
    } cases[] = {{0, "", 0}, {1, "wait 5\nclick 389 272\n", 255}, {2, "wait 5\nclick 389 272\n", 255},
                 {2, "wait 5\nclick 273 272\n", 0}, {3, "wait 5\nclick 320 200\n", 255}};
    for (const Case& c : cases) {
        for (int i = 0; i < c.missing; i++) mem_free(&memory_reserve.reserve[i]);
        memory_reserve.low_memory = 255;
        quit_requested = 0;
        std::vector<ScriptAction> actions;
        std::string error;
        ASSERT_TRUE(parse_script(c.answer, &actions, &error)) << error;
        // When the script is played out no more input comes: what the
        // program still waits for then gets no answer.
        if (!actions.empty()) start_headless_script(actions, "/tmp", stop_headless_script);
        check_low_memory();
        stop_headless_script();
        EXPECT_EQ(quit_requested, c.quits) << c.missing;
        EXPECT_EQ(memory_reserve.low_memory, 0);
        void* nothing = nullptr;
        mem_free(&nothing);  // takes the blocks back
    }
    quit_requested = 0;
}

}  // namespace
