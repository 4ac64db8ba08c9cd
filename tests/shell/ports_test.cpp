/*
 * Checks the rectangle predicates on plain values, then fills, coordinate offsets and clipping
 * through ports. The Ports fixture whitens the screen, starts the rasteriser and the screen port,
 * and prepares a second port that a test makes current with set_port when it needs shifted
 * coordinates.
 */
#include <gtest/gtest.h>

#include "platform/bgi.h"
#include "platform/vga.h"
#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/toolbox_internal.h"

namespace {

// A white screen, as the program starts with.
void clear_screen() {
    vga_reset();
    setfillstyle(SOLID_FILL, 15);
    bar(0, 0, 639, 479);
}

TEST(Rects, PointTestsIncludeEveryEdge) {
    // The predicates answer 255 for true, so a comparison with 1 would fail.
    Rect r{10, 20, 30, 40};
    EXPECT_EQ(is_point_in_rect({30, 40}, r), 255);
    EXPECT_EQ(is_point_in_rect({10, 20}, r), 255);
    EXPECT_EQ(is_point_in_rect({31, 40}, r), 0);
}

TEST(Rects, OverlapIsAnyCommonPointEvenWithoutACornerInside) {
    // In the plus sign neither rectangle has a corner inside the other, so testing corners alone
    // would miss it.
    struct Case {
        Rect a, b;
        uint8_t overlap;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, 255},
        {{0, 4, 30, 6}, {14, 0, 16, 20}, 255},  // a plus sign
        {{0, 0, 10, 10}, {10, 10, 20, 20}, 255},  // a shared corner
        {{0, 0, 10, 10}, {11, 0, 20, 10}, 0},
        {{0, 0, 10, 10}, {2, 2, 3, 3}, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rects_overlap(c.a, c.b), c.overlap);
        EXPECT_EQ(rects_overlap(c.b, c.a), c.overlap);
    }
}

class Ports : public ::testing::Test {
  protected:
    void SetUp() override {
        clear_screen();
        ASSERT_TRUE(raster_init());
        init_screen_port();
        // A window-like port whose content starts at screen (2, 70).
        port = {{-2, -70, 638, 410}, {0, 0, 636, 408}};
    }
    Port port;
};

TEST_F(Ports, FillsExcludeRightAndBottom) {
    // Left equals right, so this fill is empty although it is ten rows high. The next one covers
    // columns 20 and 21 of rows 10 and 11.
    fill_rect_coords(COORD_LOCAL, 10, 10, 10, 20, 15);
    fill_rect_coords(COORD_LOCAL, 20, 10, 22, 12, 15);
    for (int x = 9; x < 24; x++)
        for (int y = 9; y < 21; y++)
            EXPECT_EQ(vga_pixel(x, y), (x == 20 || x == 21) && (y == 10 || y == 11) ? 0 : 15) << x << "," << y;
}

TEST_F(Ports, CoordinateOffsetsAndOriginFollowThePort) {
    set_port(&port);
    Point offset{};
    get_coord_offset(COORD_PORT, &offset);
    EXPECT_EQ(offset.x, 2);
    EXPECT_EQ(offset.y, 70);
    // Half of 636 x 408, negated, puts local (0, 0) at screen (320, 274). The origin shifts
    // COORD_LOCAL only, and COORD_PORT stays at the port's corner.
    set_origin(-318, -204);
    get_coord_offset(COORD_LOCAL, &offset);
    EXPECT_EQ(offset.x, 2 + 318);  // local x 0 at the centre of the 636 columns
    EXPECT_EQ(offset.y, 70 + 204);
    get_coord_offset(COORD_PORT, &offset);
    EXPECT_EQ(offset.x, 2);
    Point p = global_to_local({320, 274});
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    Point back = local_to_global(p);
    EXPECT_EQ(back.x, 320);
}

TEST_F(Ports, DrawingIsClippedToThePortRectangle) {
    set_port(&port);
    set_plot_cursor_a(COORD_LOCAL, -5, -1, 15);
    for (int i = 0; i < 10; i++) {
        pen_plot_thin_a();
        move_plot_cursor_a_right();
    }
    EXPECT_EQ(vga_pixel(1, 69), 15);  // above the port
    // The cursor advances over clipped dots too. The first five steps, screen columns -3 to 1,
    // draw nothing, and the last five land on 2 to 6.
    set_plot_cursor_a(COORD_LOCAL, -5, 0, 15);
    for (int i = 0; i < 10; i++) {
        pen_plot_thin_a();
        move_plot_cursor_a_right();
    }
    // Local -5 .. 4 is screen -3 .. 6; the port starts at screen column 2.
    for (int x = 0; x < 9; x++) EXPECT_EQ(vga_pixel(x, 70), x >= 2 && x <= 6 ? 0 : 15) << x;
}

}  // namespace
