// The construction review: its steps and skip rules, and the cut-back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_screen.h"
#include "tests/view/figure_builder.h"

#include "figure/figure.h"
#include "platform/host.h"
#include "platform/mouse_driver.h"
#include "shell/shell.h"
#include "shell/toolbox/windows.h"
#include "view/view.h"

namespace {

class Review : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(load_program_fonts());
        ASSERT_TRUE(figure_builder::start_figure());
        for (void*& slot : memory_reserve.reserve)
            if (!slot) slot = mem_alloc(RESERVE_BLOCK_SIZE);
        reset_undo(0);
        drawing_window = new_window(Rect{2, 70, 638, 478}, 5);
        ASSERT_NE(drawing_window, nullptr);
        drawing_window->visible = 1;
        drawing_window->role = ROLE_DRAWING;
        show_window(drawing_window);
        init_mouse();
        flush_events(EVERY_EVENT);
        tool_state.attribute_flags = 0;
        input.last_modifiers = 0;
    }
    void TearDown() override {
        stop_headless_script();
        flush_events(EVERY_EVENT);
        dispose_window(drawing_window);
        drawing_window = nullptr;
        free_figure(current_figure->undo_partner);
        free_figure(current_figure);
    }
    GeomObject* point(double x, double y) { return figure_builder::point(x, y); }
    // The review under the script's keys and clicks; the script's end stops
    // the input, so a review still running would wait for nothing.
    void review(const std::string& script) {
        std::vector<ScriptAction> actions;
        std::string error;
        ASSERT_TRUE(parse_script(script, &actions, &error)) << error;
        start_headless_script(std::move(actions), "", stop_headless_script);
        review_construction();
        stop_headless_script();
    }
    std::vector<int16_t> numbers() {
        std::vector<int16_t> n;
        for (GeomObject* o : figure_objects()) n.push_back(o->number);
        return n;
    }
};

TEST_F(Review, OnlyTheOriginAndAxesGiveNoStepAndEscEnds) {
    review("wait 10\nkey Right\nwait 10\nkey Left\nwait 10\nkey Esc\nwait 10\n");
    EXPECT_EQ(current_figure->count, 2);
    EXPECT_EQ(object_list_count(current_figure->selection), 0);
    EXPECT_EQ(reviewing, 0);
}

// Forward twice, back once: the cut keeps the first two points, after an
// undo step that brings the third back.
TEST_F(Review, EnterCutsTheFigureBackToTheStepAfterAnUndoStep) {
    point(100, 100);
    point(200, 100);
    point(300, 100);
    review("wait 10\nkey Right\nwait 10\nkey Right\nwait 10\nkey Left\nwait 10\nkey Enter\nwait 20\n"
           "click 389 272\nwait 10\n");
    EXPECT_EQ(numbers(), (std::vector<int16_t>{1, 2, 3, 4}));
    perform_undo();
    EXPECT_EQ(current_figure->count, 5);
}

TEST_F(Review, EnterAtTheLastStepAsksNothingAndDeletesNothing) {
    point(100, 100);
    point(200, 100);
    review("wait 10\nkey Right\nwait 10\nkey Enter\nwait 20\n");
    EXPECT_EQ(current_figure->count, 4);
    EXPECT_EQ(reviewing, 0);
}

// Hidden objects are passed over unless the hide/show tool is current.
TEST_F(Review, HiddenObjectsAreStepsOnlyUnderHideShow) {
    point(100, 100);
    point(200, 100)->flags &= static_cast<uint8_t>(~OBJ_SHOWN);
    point(300, 100);
    const std::string cut_after_one_step = "wait 10\nkey Right\nwait 10\nkey Enter\nwait 20\nclick 389 272\nwait 10\n";
    tool_state.attribute_flags = static_cast<int16_t>(0x8000);
    review(cut_after_one_step);  // the hidden point is the second step
    EXPECT_EQ(numbers(), (std::vector<int16_t>{1, 2, 3, 4}));
    perform_undo();
    tool_state.attribute_flags = 0;
    review(cut_after_one_step);  // the hidden point is passed over
    EXPECT_EQ(numbers(), (std::vector<int16_t>{1, 2, 3, 4, 5}));
}

TEST_F(Review, AClickEndsTheReviewAndWaitsForTheMainLoop) {
    point(100, 100);
    review("wait 10\nclick 320 200\nwait 10\n");
    EXPECT_EQ(reviewing, 0);
    Event waiting;
    ASSERT_TRUE(event_available(EVERY_EVENT, &waiting));
    EXPECT_EQ(waiting.type, MOUSE_DOWN);
    EXPECT_EQ(current_figure->count, 3);
}

}  // namespace
