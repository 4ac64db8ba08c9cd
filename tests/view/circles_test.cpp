// Circles and arcs, drawn into a window port at screen (100, 60) whose view
// is 320 x 240 local pixels.
#include <gtest/gtest.h>

#include "tests/support/program_screen.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <utility>

#include "figure/figure.h"
#include "platform/bgi.h"
#include "platform/vga.h"
#include "shell/toolbox/toolbox.h"
#include "view/primitives.h"

namespace {

constexpr uint8_t BLACK = 15;  // logical colours
constexpr uint8_t RED = 3;
constexpr int PORT_X = 100, PORT_Y = 60, VIEW_W = 320, VIEW_H = 240;

using Pixel = std::pair<int, int>;
using Pixels = std::set<Pixel>;

Port circle_port;

// Plots per screen pixel, for pixels plotted one at a time.
std::map<Pixel, int> plot_counts;
void count_plot(int32_t cell, uint8_t bits, int32_t mask) {
    if (bits == 0 || (bits & (bits - 1)) != 0 || cell < 0 || cell >= 38400) return;
    if (scanline_mask.bytes[mask] == 0) return;  // clipped
    int bit = __builtin_clz(static_cast<unsigned>(bits)) - 24;
    plot_counts[{cell % 80 * 8 + bit - PORT_X, cell / 80 - PORT_Y}]++;
}
void counting_plot_a() {
    count_plot(raster.cell_a, raster.bit_a, raster.mask_a);
    plot_cursor_a();
}
void counting_plot_b() {
    count_plot(raster.cell_b, raster.bit_b, raster.mask_b);
    plot_cursor_b();
}

class CircleDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        set_up_view_port(&circle_port, PORT_X, PORT_Y, VIEW_W, VIEW_H);
    }
    void TearDown() override {
        plot_hook_a = plot_cursor_a;
        plot_hook_b = plot_cursor_b;
        raster.dash_on = 0;
        set_port(&screen_port);
    }
    static void circle(double cx, double cy, double r, uint8_t fill = 0, uint8_t pen = 0,
                       const int16_t* dash = nullptr) {
        ValueRecord centre{cx, cy, 0, 0}, radius{0, 0, r, 0};
        draw_circle_or_arc(&centre, &radius, nullptr, nullptr, BLACK, RED, pen, dash,
                           static_cast<uint8_t>(CIRCLE_WHOLE | (fill ? 1 : 0)));
    }
    // An arc of the circle (cx, cy, r) from angle a through b to c, degrees
    // counter-clockwise as seen on the screen.
    static void arc(double cx, double cy, double r, double a, double b, double c) {
        auto at = [&](double degrees) {
            double t = degrees * std::numbers::pi / 180;
            return ValueRecord{cx + r * std::cos(t), cy - r * std::sin(t), 0, 0};
        };
        ValueRecord first = at(a), through = at(b), last = at(c), centre{cx, cy, r, 0};
        draw_circle_or_arc(&first, &through, &last, &centre, BLACK, RED, 0, nullptr, 0);
    }
    static Pixels pixels_of(uint8_t logical) {
        Pixels found;
        uint8_t device = colour_map[logical];
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++)
                if (vga_pixel(x, y) == device) found.insert({x - PORT_X, y - PORT_Y});
        return found;
    }
    static uint8_t device_at(int x, int y) { return vga_pixel(x + PORT_X, y + PORT_Y); }
};

// The first octant (from the top, x <= y) of the midpoint circle of radius
// r, worked by hand: d starts at 1 - r; d < 0 keeps the row (d += 2x + 3),
// otherwise the row drops (d += 2(x - y) + 5).
const std::vector<Pixel> octants[] = {
    {},
    {{0, 1}},
    {{0, 2}, {1, 2}},
    {{0, 3}, {1, 3}, {2, 2}},
    {{0, 4}, {1, 4}, {2, 3}, {3, 3}},
    {{0, 5}, {1, 5}, {2, 5}, {3, 4}},
};

TEST_F(CircleDrawing, SmallRadiiFollowTheMidpointMethod) {
    for (int r = 1; r <= 5; r++) {
        SetUp();
        circle(160.2, 120.4, r);  // drawn about the pixel (160, 120)
        Pixels expected;
        for (auto [x, y] : octants[r])
            for (int sx : {-1, 1})
                for (int sy : {-1, 1}) {
                    expected.insert({160 + sx * x, 120 - sy * y});
                    expected.insert({160 + sx * y, 120 - sy * x});
                }
        EXPECT_EQ(pixels_of(BLACK), expected) << "radius " << r;
    }
}

TEST_F(CircleDrawing, EveryVisiblePixelIsPlottedOnce) {
    struct Case {
        double cx, cy, r;
    };
    const Case cases[] = {{160, 120, 50}, {10, 120, 80}, {-30, 120, 80}, {300, -5, 60},
                          {5, 5, 90},     {160, 300, 250}, {160.5, 119.5, 37.3}};
    for (const Case& c : cases) {
        SetUp();
        plot_counts.clear();
        plot_hook_a = counting_plot_a;
        plot_hook_b = counting_plot_b;
        circle(c.cx, c.cy, c.r);
        plot_hook_a = plot_cursor_a;
        plot_hook_b = plot_cursor_b;
        ASSERT_FALSE(plot_counts.empty()) << c.cx << "," << c.cy;
        for (const auto& [pixel, count] : plot_counts)
            EXPECT_EQ(count, 1) << c.cx << "," << c.cy << " r " << c.r << " at " << pixel.first << ","
                                << pixel.second;
    }
}

// Inside (more than a pixel within the circle) is the fill colour, outside
// (more than a pixel beyond) stays white, and nothing leaks out of the port.
TEST_F(CircleDrawing, FillsCoverTheInsideUpToTheView) {
    struct Case {
        const char* what;
        double cx, cy, r;
        uint8_t pen;
    };
    const Case cases[] = {
        {"inside the view", 160, 120, 50, 0},
        {"cut by the left side", -30, 120, 80, 0},
        {"cut by the right side", 350, 100, 70, 1},
        {"cut by the top", 160, -20, 60, 0},
        {"over a corner", -10, -10, 90, 2},
        {"wider than the view below it", 160, 400, 330, 0},
        {"around the whole view", 160, 120, 1000, 0},
        {"radius of a million", 160, 100 + 1e6, 1e6, 0},
        {"centre off a pixel", 100.4, 80.6, 33.3, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        circle(c.cx, c.cy, c.r, 1, c.pen);
        EXPECT_EQ(fill_mode, 0) << c.what;
        double icx = std::floor(c.cx + 0.5), icy = std::floor(c.cy + 0.5);
        int wrong_inside = 0, wrong_outside = 0, leaks = 0;
        for (int y = -PORT_Y; y < 480 - PORT_Y; y++)
            for (int x = -PORT_X; x < 640 - PORT_X; x++) {
                uint8_t device = device_at(x, y);
                if (x < 0 || y < 0 || x >= VIEW_W || y >= VIEW_H) {
                    leaks += device != 15;
                    continue;
                }
                double d = std::hypot(x - icx, y - icy);
                if (d < c.r - 1 - c.pen) wrong_inside += device != colour_map[RED];
                if (d > c.r + 1 + c.pen) wrong_outside += device != 15;
            }
        EXPECT_EQ(wrong_inside, 0) << c.what;
        EXPECT_EQ(wrong_outside, 0) << c.what;
        EXPECT_EQ(leaks, 0) << c.what;
    }
}

TEST_F(CircleDrawing, ACurveOutsideTheViewDrawsNothing) {
    struct Case {
        double cx, cy, r;
        uint8_t fill;
    };
    const Case cases[] = {
        {500, 120, 50, 1},       {160, -100, 60, 1},  {-100, -100, 140, 1},
        {160, 120, 1000, 0},     // the view lies inside the curve
        {160, 120, 2e7, 1},      // beyond the radii that are traced
        {std::numeric_limits<double>::quiet_NaN(), 120, 20, 1},
        {160, 120, -5, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        circle(c.cx, c.cy, c.r, c.fill);
        EXPECT_TRUE(pixels_of(BLACK).empty()) << c.cx << "," << c.cy << " r " << c.r;
        EXPECT_TRUE(pixels_of(RED).empty()) << c.cx << "," << c.cy << " r " << c.r;
    }
    SetUp();
    ValueRecord direction{0.6, 0.8, 0, 255}, radius{0, 0, 50, 0};
    draw_circle_or_arc(&direction, &radius, nullptr, nullptr, BLACK, RED, 0, nullptr, CIRCLE_WHOLE | 1);
    EXPECT_TRUE(pixels_of(BLACK).empty());
}

// An arc is the part of its circle's pixels on the side of the through point.
TEST_F(CircleDrawing, ArcsRunOnTheSideOfTheirThroughPoint) {
    struct Case {
        double a, b, c;      // degrees
        double from, sweep;  // the arc, counter-clockwise
    };
    const Case cases[] = {
        {30, 90, 150, 30, 120},    {150, 90, 30, 30, 120},    // over the top, both ways round
        {30, 270, 150, 150, 240},  {150, 270, 30, 150, 240},  // the long way, through the bottom
        {-30, 0, 30, -30, 60},     {30, 0, -30, -30, 60},     // across angle 0
        {200, 270, 340, 200, 140}, {100, 180, 260, 100, 160}, // the bottom, the left half
        {80, 85, 95, 80, 15},                                 // a short arc across the top
    };
    const double cx = 160, cy = 120, r = 60;
    circle(cx, cy, r);
    const Pixels whole = pixels_of(BLACK);
    for (const Case& c : cases) {
        SetUp();
        arc(cx, cy, r, c.a, c.b, c.c);
        Pixels drawn = pixels_of(BLACK);
        auto offset = [&](const Pixel& p) {  // degrees past `from`, counter-clockwise
            double t = std::atan2(cy - p.second, p.first - cx) * 180 / std::numbers::pi - c.from;
            return std::fmod(std::fmod(t, 360) + 360 + 180, 360) - 180;
        };
        const double margin = 2.0;  // about two pixels at this radius
        for (const Pixel& p : drawn) {
            EXPECT_TRUE(whole.count(p)) << c.a << "," << c.b << "," << c.c << " off the circle " << p.first << ","
                                        << p.second;
            double t = offset(p);
            if (t < -margin) t += 360;
            EXPECT_LE(t, c.sweep + margin) << c.a << "," << c.b << "," << c.c << " at " << p.first << "," << p.second;
        }
        for (const Pixel& p : whole) {
            double t = offset(p);
            if (t < 0) t += 360;
            if (t > margin && t < c.sweep - margin) {
                EXPECT_TRUE(drawn.count(p)) << c.a << "," << c.b << "," << c.c << " missing " << p.first << ","
                                            << p.second;
            }
        }
        EXPECT_EQ(fill_mode, 0);
    }
}

TEST_F(CircleDrawing, ArcsAreCutByTheView) {
    arc(-20, 120, 100, -80, 0, 80);  // the right part of a circle left of the view
    Pixels drawn = pixels_of(BLACK);
    ASSERT_FALSE(drawn.empty());
    for (const Pixel& p : drawn) {
        EXPECT_GE(p.first, 0);
        EXPECT_LT(p.first, VIEW_W);
        double d = std::hypot(p.first + 20.0, p.second - 120.0);
        EXPECT_NEAR(d, 100, 1);
    }
    EXPECT_TRUE(drawn.count({80, 120}));
}

TEST_F(CircleDrawing, ADashedFilledCircleHasASolidFillAndDashesFromTheTop) {
    int16_t dash = 0x0402;  // 2 drawn of every 4
    circle(160, 120, 30, 1, 0, &dash);
    EXPECT_EQ(raster.dash_on, 0);
    EXPECT_EQ(fill_mode, 0);
    int holes = 0;
    for (int y = 92; y <= 148; y++)
        for (int x = 132; x <= 188; x++)
            if (std::hypot(x - 160.0, y - 120.0) < 29) holes += device_at(x, y) != colour_map[RED];
    EXPECT_EQ(holes, 0);
    // The top row: A counts up from the top pixel, B down from the one before.
    std::string top;
    for (int x = 155; x <= 165; x++) top += device_at(x, 90) == 0 ? '#' : '.';
    EXPECT_EQ(top, ".##..##..##");
}

TEST_F(CircleDrawing, ThickPensCrossTheCurve) {
    circle(160, 120, 40, 0, 1);
    for (int d = 39; d <= 41; d++) {
        EXPECT_EQ(device_at(160 + d, 120), 0) << d;  // horizontal brush at the side
        EXPECT_EQ(device_at(160 - d, 120), 0) << d;
        EXPECT_EQ(device_at(160, 120 - d), 0) << d;  // vertical brush at the top
        EXPECT_EQ(device_at(160, 120 + d), 0) << d;
    }
    EXPECT_EQ(device_at(160 + 43, 120), 15);
    EXPECT_EQ(device_at(160 + 37, 120), 15);
}

TEST_F(CircleDrawing, PieceListsAreBounded) {
    int32_t source[POINT_LIST_VALUES + 1] = {1, 2, 3, 4, 5, 6, 7};  // no end mark
    PointList destination;
    copy_point_list(source, destination);
    for (int i = 0; i < POINT_LIST_VALUES; i++) EXPECT_EQ(destination[i], source[i]);
    EXPECT_EQ(destination[POINT_LIST_VALUES], POINT_LIST_END);

    int32_t short_list[POINT_LIST_VALUES + 1] = {9, 8, POINT_LIST_END, 5, 5, 5, 5};
    PointList copy = {0, 0, 0, 77, 77, 77, 77};
    copy_point_list(short_list, copy);
    EXPECT_EQ(copy[2], POINT_LIST_END);
    EXPECT_EQ(copy[3], 77);

    // An arc over a circle that crosses every side of the view.
    arc(160, 120, 200, 95, 180, 85);
    for (int half = 0; half < 2; half++) {
        int n = 0;
        while (n <= POINT_LIST_VALUES && circle_pieces.y[half][n] != POINT_LIST_END) n++;
        EXPECT_LE(n, POINT_LIST_VALUES) << half;
        EXPECT_EQ(n % 2, 0) << half;
    }
}

}  // namespace
