#include <gtest/gtest.h>

#include "platform/bgi.h"
#include "platform/vga.h"
#include "shell/toolbox/toolbox.h"

namespace {

// A white screen, as the program starts with.
void clear_screen() {
    vga_reset();
    setfillstyle(SOLID_FILL, 15);
    bar(0, 0, 639, 479);
}

class Raster : public ::testing::Test {
  protected:
    void SetUp() override {
        clear_screen();
        ASSERT_TRUE(raster_init());
        init_screen_port();
        clipping_enabled = 255;
        raster.pen_width = 0;
    }
    void TearDown() override { raster.dash_on = 0; }
    // Plots a run of n pixels rightwards with cursor A from (x, y).
    void run_a(int16_t system, int x, int y, int n, uint8_t colour) {
        set_plot_cursor_a(system, x, y, colour);
        for (int i = 0; i < n; i++) {
            plot_hook_a();
            move_plot_cursor_a_right();
        }
    }
    std::string row_of(int y, int from, int to) {
        std::string s;
        for (int x = from; x < to; x++) s += vga_pixel(x, y) == 0 ? '#' : '.';
        return s;
    }
};

// Black is logical 15, device 0; white device 15.
constexpr uint8_t BLACK = 15;

TEST_F(Raster, PixelsOffTheScreenAreDroppedAndDoNotMoveTheDash) {
    clipping_enabled = 0;
    raster.dash_phase = 0;
    set_dash_pattern(0x0201);  // 1 drawn, period 2
    for (int y : {480, 481, -1, -340, -819}) {
        set_plot_cursor_a(COORD_SCREEN, 128, y, BLACK);
        int before = raster.dash_count_a;
        plot_hook_a();
        EXPECT_EQ(raster.dash_count_a, before) << y;
    }
    for (int y = 0; y < 480; y++) ASSERT_EQ(row_of(y, 0, 640).find('#'), std::string::npos) << y;
}

TEST_F(Raster, ACursorLeftOfTheRowDrawsNothingUntilItSteps) {
    set_plot_cursor_a(COORD_LOCAL, -3, 10, BLACK);
    plot_hook_a();
    EXPECT_EQ(row_of(9, 632, 640) + row_of(10, 0, 8), "................");
    for (int i = 0; i < 3; i++) move_plot_cursor_a_right();
    EXPECT_EQ(raster.bit_a, 0x80);
    plot_hook_a();
    EXPECT_EQ(row_of(10, 0, 3), "#..");
}

TEST_F(Raster, PartialBytesKeepTheirOtherPixels) {
    run_a(COORD_LOCAL, 0, 5, 8, 3);    // a whole byte of red (device 12)
    run_a(COORD_LOCAL, 2, 5, 3, BLACK);
    for (int x = 0; x < 8; x++) EXPECT_EQ(vga_pixel(x, 5), x >= 2 && x < 5 ? 0 : 12) << x;
}

TEST_F(Raster, TheOffScreenCopyIsATargetOfItsOwn) {
    raster.target = 2;
    run_a(COORD_LOCAL, 8, 0, 8, 3);  // red: device 12, planes 2 and 3
    raster.target = 1;
    EXPECT_EQ(raster_buffers.screen_copy[1], 0x0000FFFFu);
    EXPECT_EQ(row_of(0, 8, 16), "........");  // the screen is not touched
}

struct DashCase {
    uint16_t pattern;
    uint8_t phase;
    const char* drawn;
};

TEST_F(Raster, DashPatternsAreBroughtIntoRange) {
    const DashCase cases[] = {
        {0x0402, 0, "##..##..##.."},
        {0x0402, 3, ".##..##..##."},
        {0x0402, 7, ".##..##..##."},   // phase past the period wraps
        {0x0303, 0, "############"},   // drawn = period: solid
        {0x0005, 0, "############"},   // period 0
        {0x0309, 0, "############"},   // drawn over the period
    };
    for (const DashCase& c : cases) {
        clear_screen();
        raster.dash_on = 0;
        raster.dash_phase = c.phase;
        set_dash_pattern(c.pattern);
        run_a(COORD_LOCAL, 0, 0, 12, BLACK);
        EXPECT_EQ(row_of(0, 0, 12), c.drawn) << std::hex << c.pattern << " phase " << int(c.phase);
    }
    raster.dash_on = 0;
    raster.dash_phase = 0;
    set_dash_pattern(0x0402);
    set_dash_pattern(0x0201);  // ignored while dashing
    EXPECT_EQ(raster.dash_period, 4);
}

TEST_F(Raster, ClippedPixelsKeepTheDashRhythm) {
    screen_port.port_rect.right = 20;
    set_port(&screen_port);
    raster.dash_phase = 0;
    set_dash_pattern(0x0603);
    run_a(COORD_LOCAL, 10, 0, 30, BLACK);
    raster.dash_on = 0;
    screen_port.port_rect.right = 640;
    set_port(&screen_port);
    set_dash_pattern(0x0603);
    run_a(COORD_LOCAL, 10, 1, 30, BLACK);
    EXPECT_EQ(row_of(0, 10, 20), row_of(1, 10, 20));
    EXPECT_EQ(row_of(0, 20, 40), "....................");
}

TEST_F(Raster, BrushesCoverTwiceTheWidthPlusOneAndReturn) {
    for (uint8_t w : {0, 2}) {
        clear_screen();
        raster.pen_width = w;
        set_plot_cursor_a(COORD_LOCAL, 20, 20, BLACK);
        pen_plot_hbrush_a();
        EXPECT_EQ(row_of(20, 15, 26), w == 0 ? ".....#....." : "...#####...");
        int32_t cell = raster.cell_a;
        uint8_t bit = raster.bit_a;
        EXPECT_EQ(cell, 20 * 80 + 2);
        EXPECT_EQ(bit, 0x80 >> 4);
        pen_plot_vbrush_a();
        int column = 0;
        for (int y = 15; y < 26; y++) column += vga_pixel(20, y) == 0;
        EXPECT_EQ(column, 2 * w + 1);
    }
}

TEST_F(Raster, InFillModePensDrawNothingAndStepsDownFillTheSpan) {
    fill_mode = 255;
    raster.span_colour = BLACK;
    set_plot_cursors_span(COORD_LOCAL, 20.0, 30.0, 5, 0, 2);
    for (PlotHook pen : pen_table) pen();
    EXPECT_EQ(row_of(30, 10, 30), "....................");
    move_plot_cursors_down();
    fill_mode = 0;
    // Between the ends, which the outline draws: B at 15 and A at 25 are left out.
    EXPECT_EQ(row_of(30, 10, 30), "......#########.....");
}

TEST_F(Raster, SpansIncludeBsPixelAndExcludeAs) {
    raster.span_colour = BLACK;
    set_plot_cursors_span(COORD_LOCAL, 19.0, 40.0, 2, 0, 2);  // one cell: 17 .. 21
    span_fill_ab();
    EXPECT_EQ(row_of(40, 16, 23), ".####..");
    // Only the left end traced: the span runs to the clip edge. Across cells,
    // B's own pixel is left to the outline.
    set_plot_cursors_span(COORD_LOCAL, 3.0, 41.0, 0, 0, 1);
    span_fill_ab();
    EXPECT_EQ(row_of(41, 0, 5), "....#");
    EXPECT_EQ(row_of(41, 4, 640).find('.'), std::string::npos);
}

TEST_F(Raster, StepsAcrossThePortEdgesFollowItsRows) {
    screen_port.port_rect = {0, 10, 640, 20};
    set_port(&screen_port);
    set_plot_cursor_a(COORD_LOCAL, 5, 12, BLACK);
    for (int i = 0; i < 15; i++) {  // rows 12 .. down to -2
        plot_hook_a();
        move_plot_cursor_a_up();
    }
    set_plot_cursor_a(COORD_LOCAL, 6, 12, BLACK);
    for (int i = 0; i < 15; i++) {  // rows 12 .. 26
        plot_hook_a();
        move_plot_cursor_a_down();
    }
    std::string up, down;
    for (int y = 0; y < 27; y++) {
        up += vga_pixel(5, y) == 0 ? '#' : '.';
        down += vga_pixel(6, y) == 0 ? '#' : '.';
    }
    EXPECT_EQ(up, "..........###..............");
    EXPECT_EQ(down, "............########.......");
}

// The scan-line mask carried from one placement of a cursor to the next:
// placed above, inside and below the port in turn, after the port's region
// changes under a mask that shows part of a row, and after a placement in
// screen coordinates, which is not clipped. Each phase plots in a column of
// its own.
TEST_F(Raster, EachPlacementClipsToTheRegionInForce) {
    screen_port.port_rect = {100, 10, 200, 20};
    set_port(&screen_port);
    auto column = [&](int x) {
        std::string s;
        for (int y = 0; y < 45; y++) s += vga_pixel(x, y) == 0 ? '#' : '.';
        return s;
    };
    for (int y : {15, 5, 18, 25, 12, 9, 10, 20, 19, 13}) run_a(COORD_LOCAL, 150, y, 1, BLACK);
    EXPECT_EQ(column(150), "..........#.##.#..##.........................");

    screen_port.port_rect = {100, 30, 200, 40};
    set_port(&screen_port);
    for (int y : {15, 35, 12, 39}) run_a(COORD_LOCAL, 151, y, 1, BLACK);
    EXPECT_EQ(column(151), "...................................#...#.....");

    run_a(COORD_SCREEN, 250, 5, 1, BLACK);
    run_a(COORD_LOCAL, 250, 6, 1, BLACK);  // beside the port
    run_a(COORD_LOCAL, 250, 33, 1, BLACK);
    EXPECT_EQ(column(250), ".....#.......................................");
}

TEST_F(Raster, PortRelativeRowsUseThePortsOwnRows) {
    screen_port.port_rect = {0, 10, 640, 20};
    set_port(&screen_port);
    set_origin(0, -50);  // local rows -50 .. -40
    run_a(COORD_PORT, 0, 0, 4, BLACK);  // the port's first row: screen row 10
    EXPECT_EQ(row_of(10, 0, 4), "####");
}

}  // namespace
