// The rubber-band selection and the boxes it tests objects against.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/support/program_screen.h"
#include "tests/view/figure_builder.h"

#include "figure/figure.h"
#include "platform/host.h"
#include "platform/mouse_driver.h"
#include "shell/commands.h"
#include "shell/shell.h"

namespace {

TEST(RectContainsStrictly, EveryEdgeMustLieInside) {
    // Each middle case touches a single edge of this rectangle and is otherwise inside, so a
    // comparison that let equal coordinates pass would be caught edge by edge.
    const Rect outer{10, 10, 100, 100};
    struct Case {
        Rect inner;
        uint8_t inside;
    } cases[] = {
        {{11, 11, 99, 99}, 255}, {{10, 11, 99, 99}, 0}, {{11, 10, 99, 99}, 0},
        {{11, 11, 100, 99}, 0},  {{11, 11, 99, 100}, 0}, {{0, 0, 200, 200}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rect_contains_strictly(c.inner, outer), c.inside) << c.inner.left << "," << c.inner.top;
}

// Five value records as an arc or an angle mark keeps them: the ends and the
// middle point, the centre with the radius, the three angles.
struct ArcValues {
    ValueRecord v[5];
};

// Builds the records of a curved arc from its angles in radians. Its last fields are 0; the
// straight cases below have 255 in the fourth record's last field instead.
ArcValues curved_arc(double cx, double cy, double r, double from, double through, double to) {
    auto at = [&](double a) { return ValueRecord{cx + r * std::cos(a), cy + r * std::sin(a), 0, 0}; };
    return {{at(from), at(through), at(to), {cx, cy, r, 0}, {from, through, to, 0}}};
}

TEST(ArcBoundingRect, CoversTheEndsAndEveryQuarterTheArcSweeps) {
    // The middle point decides which way the arc runs. From 0 to pi/2 through 5pi/4 it passes pi
    // and 3pi/2, so the box reaches 50 on both axes. Coordinates are rounded: 100 + 50 cos(pi/4) =
    // 135.36 gives 135. A straight arc whose middle lies outside its ends has no finite box.
    constexpr double pi = std::numbers::pi;
    struct Case {
        const char* what;
        ArcValues arc;
        Rect box;
    } cases[] = {
        {"a quarter between its ends", curved_arc(100, 100, 50, 0, pi / 4, pi / 2), {100, 100, 150, 150}},
        {"three quarters the other way", curved_arc(100, 100, 50, 0, 5 * pi / 4, pi / 2), {50, 50, 150, 150}},
        {"across the angle 0", curved_arc(100, 100, 50, -pi / 4, 0.1, pi / 4), {135, 65, 150, 135}},
        {"straight, the middle between the ends",
         {{{10, 20, 0, 0}, {30, 25, 0, 0}, {50, 30, 0, 0}, {0, 1, 0, 255}, {}}},
         {10, 20, 50, 30}},
        {"straight, the middle outside", {{{10, 20, 0, 0}, {70, 35, 0, 0}, {50, 30, 0, 0}, {0, 1, 0, 255}, {}}},
         {-32000, -32000, 32000, 32000}},
    };
    for (const Case& c : cases) {
        GeomObject arc{};
        // A copy the object can point at without touching the table; it lives until the end of the
        // round.
        ArcValues values = c.arc;
        arc.values = values.v;
        arc.value_count = 5;
        Rect box;
        arc_bounding_rect(&arc, &box);
        EXPECT_EQ(box.left, c.box.left) << c.what;
        EXPECT_EQ(box.top, c.box.top) << c.what;
        EXPECT_EQ(box.right, c.box.right) << c.what;
        EXPECT_EQ(box.bottom, c.box.bottom) << c.what;
    }
}

class Marquee : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(figure_builder::start_figure());
        tool_state.mode = ToolMode::pointer;
        init_mouse();
        flush_events(EVERY_EVENT);
    }
    void TearDown() override {
        stop_headless_script();
        // The undo partner is reached through the current figure, so it must be freed first.
        free_figure(current_figure->undo_partner);
        free_figure(current_figure);
        current_kind = nullptr;
    }
    GeomObject* point(double x, double y) { return figure_builder::point(x, y); }
    // A press at (x, y), then the script, then the rubber band from the press.
    void band_from(int x, int y, const std::string& script) {
        // The button is held down before marquee_select is called, because the band is followed
        // only while the button stays down. The press event is handed over directly and not taken
        // from the queue.
        mouse_driver_move(x, y);
        mouse_driver_set_button(0, true);
        std::vector<ScriptAction> actions;
        std::string error;
        ASSERT_TRUE(parse_script(script + "wait 5\n", &actions, &error)) << error;
        // Running out of script merely stops it here, without ending the process.
        start_headless_script(std::move(actions), "", stop_headless_script);
        Event press{};
        press.type = MOUSE_DOWN;
        press.where = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
        marquee_select(press);
    }
    // The search gives a negative index for an object that is not in the selection.
    bool selected(const GeomObject* o) { return object_list_find(current_figure->selection, o) >= 0; }
};

TEST_F(Marquee, SelectsThePointsInsideAndKeepsTheRectangle) {
    GeomObject* a = point(120, 120);
    GeomObject* b = point(200, 180);  // on the corner: edges are inside
    GeomObject* outside = point(300, 300);
    // This point also lies inside the band, so the test shows that the band adds to the selection
    // and does not toggle it.
    select_object(a, 0, 255);
    // Two moves make the band grow in stages; only its final size counts for the kept rectangle.
    band_from(100, 100, "wait 3\nmove 150 150\nwait 5\nmove 200 180\nwait 5\nup 200 180\n");
    EXPECT_TRUE(selected(a)) << "an object selected before stays selected";
    EXPECT_TRUE(selected(b));
    EXPECT_FALSE(selected(outside));
    EXPECT_EQ(marquee_valid, 255);
    EXPECT_EQ(marquee_rect.left, 100);
    EXPECT_EQ(marquee_rect.top, 100);
    EXPECT_EQ(marquee_rect.right, 200);
    EXPECT_EQ(marquee_rect.bottom, 180);
}

TEST_F(Marquee, ANarrowBandSelectsButIsNotKeptForThePicture) {
    GeomObject* a = point(102, 150);
    // Set beforehand, so that the 0 at the end proves that the band cleared it.
    marquee_valid = 255;
    // The band is 5 pixels wide and 80 high: too narrow to keep, yet the point at x = 102 is
    // inside it.
    band_from(100, 100, "wait 3\nmove 105 180\nwait 5\nup 105 180\n");
    EXPECT_TRUE(selected(a));
    EXPECT_EQ(marquee_valid, 0);
}

}  // namespace
