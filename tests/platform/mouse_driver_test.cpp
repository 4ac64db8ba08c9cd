#include <gtest/gtest.h>

#include <vector>

#include "platform/mouse_driver.h"

namespace {

struct Report {
    uint16_t buttons;
    int16_t x, y;
};
std::vector<Report> reports;

void record(uint16_t buttons, int16_t x, int16_t y) { reports.push_back({buttons, x, y}); }

class MouseDriver : public ::testing::Test {
  protected:
    void SetUp() override {
        uint16_t buttons;
        mouse_driver_set_present(true);
        mouse_driver_reset(&buttons);
        mouse_driver_set_button(0, false);
        reports.clear();
    }
};

TEST_F(MouseDriver, HandlerSeesTheConditionsOfItsMask) {
    mouse_driver_set_handler(MOUSE_LEFT_DOWN | MOUSE_LEFT_UP, record);
    mouse_driver_move(100, 50);          // movement is not in the mask
    mouse_driver_set_button(0, true);
    mouse_driver_set_button(0, true);    // no change, no report
    mouse_driver_set_button(1, true);    // right button not in the mask
    mouse_driver_set_button(0, false);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].buttons, 1);
    EXPECT_EQ(reports[0].x, 100);
    EXPECT_EQ(reports[1].buttons, 2);  // left up, right still down
    mouse_driver_set_handler(0x7F, record);
    mouse_driver_move(-20, 900);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[2].x, 0);
    EXPECT_EQ(reports[2].y, 479);
    mouse_driver_set_button(1, false);
}

TEST_F(MouseDriver, CountsAreClearedByTheirQuery) {
    mouse_driver_set_button(0, true);
    mouse_driver_set_button(0, false);
    mouse_driver_set_button(0, true);
    mouse_driver_set_button(0, false);
    EXPECT_EQ(mouse_driver_press_count(0), 2);
    EXPECT_EQ(mouse_driver_press_count(0), 0);
    EXPECT_EQ(mouse_driver_release_count(0), 2);
}

TEST_F(MouseDriver, ResetHidesAndRemovesTheHandler) {
    mouse_driver_set_handler(0x7F, record);
    mouse_driver_show();
    uint16_t buttons = 0;
    EXPECT_EQ(mouse_driver_software_reset(&buttons), 0xFFFF);
    EXPECT_EQ(buttons, 2);
    EXPECT_LT(mouse_driver.visible, 0);
    mouse_driver_move(3, 3);
    EXPECT_TRUE(reports.empty());
    mouse_driver_set_present(false);
    EXPECT_EQ(mouse_driver_software_reset(&buttons), 0);
    mouse_driver_set_present(true);
}

TEST_F(MouseDriver, PointerIsCompositedFromTheMasksAroundTheHotSpot) {
    uint16_t masks[32] = {};
    for (int i = 0; i < 16; i++) masks[i] = 0xFFFF;  // screen shows through
    masks[0] = 0x3FFF;                                // row 0: two pixels cleared
    masks[16] = 0x4000;                               // ... the second one inverted
    masks[17] = 0x8000;                               // row 1: first pixel inverted
    mouse_driver_set_graphics_cursor(1, 0, masks);
    mouse_driver_move(10, 20);
    EXPECT_EQ(mouse_driver_composite(9, 20, 6), 6);  // hidden: the screen
    mouse_driver_show();
    EXPECT_EQ(mouse_driver_composite(9, 20, 6), 0);    // cleared: black
    EXPECT_EQ(mouse_driver_composite(10, 20, 6), 15);  // cleared and inverted: white
    EXPECT_EQ(mouse_driver_composite(9, 21, 6), 9);    // inverted over the screen
    EXPECT_EQ(mouse_driver_composite(11, 20, 6), 6);
    EXPECT_EQ(mouse_driver_composite(8, 20, 6), 6);    // left of the shape
    mouse_driver_hide();
    mouse_driver_hide();
    mouse_driver_show();
    EXPECT_EQ(mouse_driver_composite(9, 20, 6), 6);  // hides nest in the driver
}

}  // namespace
