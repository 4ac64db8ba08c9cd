#include <gtest/gtest.h>

#include "tests/support/program_screen.h"

#include <string>

#include "platform/bgi.h"
#include "platform/vga.h"
#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/windows.h"
#include "tests/shell/fixture_font.h"

namespace {

constexpr uint8_t BLACK = 0;  // device colours
constexpr uint8_t WHITE = 15;

class MessageWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        fixture_font::install_all();
        text_state.text_size = 12;
        window_list = nullptr;
        message_window = nullptr;
    }
};

// The window's content is (2, 428)-(638, 478); the text box stands at (5, 0)
// of it, so the glyphs start at screen x 8 and row 429.
TEST_F(MessageWindow, OpensAtTheBottomAndShowsTheHelpLine) {
    message_text = "Hola mundo";
    message_window_show();
    ASSERT_NE(message_window, nullptr);
    EXPECT_EQ(current_port, &screen_port);  // the port is kept
    EXPECT_EQ(message_window->visible, 255);
    EXPECT_EQ(-message_window->port.bounds.left, 2);
    EXPECT_EQ(-message_window->port.bounds.top, 428);
    EXPECT_EQ(vga_pixel(1, 440), BLACK);  // the frame
    EXPECT_EQ(vga_pixel(638, 440), BLACK);
    EXPECT_EQ(vga_pixel(8, 429), BLACK);  // 'H'
    EXPECT_EQ(vga_pixel(12, 429), WHITE);
    EXPECT_EQ(vga_pixel(13, 429), BLACK);  // 'o'
    EXPECT_EQ(vga_pixel(8, 428), WHITE);

    Window* first = message_window;
    message_text = "i";
    message_window_show();
    EXPECT_EQ(message_window, first);  // shown again in the same window
    EXPECT_EQ(vga_pixel(8, 429), BLACK);
    EXPECT_EQ(vga_pixel(13, 429), WHITE);  // the old text is gone
}

TEST_F(MessageWindow, StandsRightOfTheSideBar) {
    Window* side_bar = new_window({1, 50, 28, 479}, 1);
    side_bar->role = ROLE_SIDE_BAR;
    message_text = nullptr;
    message_window_show();
    ASSERT_NE(message_window, nullptr);
    EXPECT_EQ(-message_window->port.bounds.left, 30);
    EXPECT_EQ(message_window->port.port_rect.right, 638 - 30);
}

// Five lines of 9 rows fit in the 50 rows of the text; the sixth is not drawn.
TEST_F(MessageWindow, LongHelpLinesWrapWithinTheWindow) {
    std::string text;
    for (int i = 0; i < 400; i++) text += "aaaa ";
    message_text = text.c_str();
    message_window_show();
    EXPECT_EQ(vga_pixel(8, 429 + 4 * fixture_font::LINE_HEIGHT), BLACK);
    EXPECT_EQ(vga_pixel(8, 429 + 5 * fixture_font::LINE_HEIGHT), WHITE);
    message_text = nullptr;
}

}  // namespace
