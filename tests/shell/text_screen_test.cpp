/*
 * Checks that text drawn in the program's loaded font stays within the box its metrics give, by
 * counting black pixels on a screen whitened before each test. If an environment variable names a
 * directory, the test also draws sample text and icons and writes a screen picture there,
 * asserting nothing about it.
 */
#include <gtest/gtest.h>

#include "tests/support/program_screen.h"

#include <filesystem>

#include "platform/bgi.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "platform/vga.h"
#include "shell/toolbox/toolbox.h"

namespace {

// The program's own fonts and icons, read from its directory as at start-up.
class ProgramFonts : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(load_program_fonts());
        init_default_font();
    }
    // The ink of a screen rectangle: how many black pixels.
    int ink(int left, int top, int right, int bottom) {
        int n = 0;
        // The right and bottom edges are exclusive, so 0, 0, 640, 480 covers the whole screen.
        for (int y = top; y < bottom; y++)
            for (int x = left; x < right; x++) n += vga_pixel(x, y) == 0;
        return n;
    }
};

TEST_F(ProgramFonts, SystemFontDrawsALineOfTextOnItsBaseline) {
    select_font(2, 15);
    // Each accented letter is two bytes in UTF-8 but one in code page 437; unconverted, it would
    // be measured and drawn as two characters.
    std::string text = cp437_from_utf8("¡La memoria está muy baja!");
    int16_t advance = draw_text(COORD_SCREEN, 20, 40, text.c_str());
    EXPECT_EQ(advance, text_width(text.c_str()));
    EXPECT_GT(advance, 100);
    EXPECT_LT(advance, 200);
    int body = ink(20, 40 - font_metrics.ascent, 20 + advance, 40 + font_metrics.descent);
    EXPECT_GT(body, 150);
    // The box lies within the screen, so equal counts mean no ink fell outside it.
    EXPECT_EQ(ink(0, 0, 640, 480), body) << "nothing outside the line's box";
    EXPECT_EQ(ink(20, 40 - font_metrics.ascent, 20 + advance, 40 - 9), ink(20, 40 - font_metrics.ascent, 20 + 12, 40 - 9))
        << "only the ¡ and L reach the top rows";
    const char* dumps = std::getenv("PLEXO2_TEST_DUMPS");
    if (dumps) {
        select_font(0, 15);
        draw_text(COORD_SCREEN, 20, 70, cp437_from_utf8("Geneva: Construye la imagen trasladada ñ ∞ √ π").c_str());
        // Rows of 22, 20 pixels apart: icon 23 lands at x 40, y 120.
        for (int i = 0; i < tool_icon_count; i++)
            draw_icon16(COORD_SCREEN, 20 + (i % 22) * 20, 100 + (i / 22) * 20, icon_at(tool_icons, tool_icon_count, i), 15);
        for (int i = 0; i < setting_icon_count; i++)
            draw_icon16(COORD_SCREEN, 20 + (i % 22) * 20, 180 + (i / 22) * 20,
                        icon_at(setting_icons, setting_icon_count, i), 15);
        write_screen_dump(std::string(dumps) + "/text.bmp");
    }
}

}  // namespace
