// The stepping of the animation tools: the step count a spring gives, the
// turn at both ends of a segment and an arc, a circle gone round in n
// steps, the start step found for a point placed anywhere, and the steps of
// a point on a polygon that has more vertices than parents.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "figure/interactions.h"
#include "figure/method_operations.h"
#include "tests/view/figure_builder.h"
#include "view/animation.h"

namespace {

using namespace figure_builder;

constexpr int16_t PT_ON_SEGMENT = 1, PT_ON_POLYGON = 2, PT_ON_CIRCLE = 3, PT_ON_ARC = 4;

// A point on an object: its position and the two records its compute keeps.
GeomObject* point_on(GeomObject* carrier, int16_t method, ValueRecord where) {
    return make_object(KIND_PT_ON, method, {carrier}, {where, at(0, 0), at(0, 0)});
}

class Animation : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(start_figure());
        tool_state.mode = ToolMode::animation;
        tool_state.pointer_variant = 1;
        reset_drag_transform();
        drag_state.offset_x = drag_state.offset_y = 0;
    }
    void TearDown() override { tool_state.mode = ToolMode::pointer; }

    // The animation of `point` started by a spring (S - E).
    void start(GeomObject* point, Point spring) {
        spring_vector = spring;
        start_animation(nullptr, point);
    }

    // One step as the drag loop takes it, without waiting: t moved on and
    // the point placed there; answers its position.
    ValueRecord step(GeomObject* point) {
        advance_animation_step();
        place_operation_of(point)(point, animation_step.steps, animation_step.step);
        return point->values[0];
    }
};

TEST_F(Animation, StepCountFollowsThePullAndNeverFallsBelowFifty) {
    struct Case {
        Point spring;
        int16_t steps;
    } cases[] = {
        {{200, 0}, 50}, {{100, 0}, 100}, {{-60, 40}, 100}, {{0, -30}, 333}, {{5000, 5000}, 50},
        {{0, 0}, 50},    {{2, 1}, 50},    {{3, 0}, 50},    {{4, 0}, 2500},
    };
    for (const Case& c : cases)
        EXPECT_EQ(animation_step_count(c.spring), c.steps) << c.spring.x << ", " << c.spring.y;
}

// Both ends of the carrier are reached, the point turns there without
// standing still, and the dilation changes sign at each turn.
void expect_turns_at_both_ends(const std::vector<int16_t>& ts, int16_t n) {
    ASSERT_FALSE(ts.empty());
    bool seen_start = false, seen_end = false;
    for (size_t i = 1; i < ts.size(); i++) {
        EXPECT_EQ(std::abs(ts[i] - ts[i - 1]), 1) << "step " << i;
        EXPECT_GE(ts[i], 0);
        EXPECT_LE(ts[i], n);
        seen_start |= ts[i] == 0;
        seen_end |= ts[i] == n;
    }
    EXPECT_TRUE(seen_start);
    EXPECT_TRUE(seen_end);
}

TEST_F(Animation, PointOnSegmentTurnsAtBothEnds) {
    GeomObject* s = segment(100, 100, 300, 100);
    GeomObject* p = point_on(s, PT_ON_SEGMENT, at(290, 100));
    start(p, {200, 0});  // n = 50: the spring points towards B
    ASSERT_TRUE(animation.bounce);
    EXPECT_EQ(animation_step.steps, 50);
    EXPECT_EQ(animation_step.step, 47);
    EXPECT_EQ(animation.dir, 1);
    const double dilation = animation_step.dilation;
    std::vector<int16_t> ts{animation_step.step};
    ValueRecord at_end{}, at_start{};
    int turns = 0;
    for (int i = 0; i < 120; i++) {
        const int16_t dir = animation.dir;
        const ValueRecord v = step(p);
        ts.push_back(animation_step.step);
        if (animation_step.step == 50) at_end = v;
        if (animation_step.step == 0) at_start = v;
        if (animation.dir != dir) ++turns;
    }
    expect_turns_at_both_ends(ts, 50);
    EXPECT_DOUBLE_EQ(at_end.x, 300);
    EXPECT_DOUBLE_EQ(at_start.x, 100);
    EXPECT_EQ(turns, 3);
    EXPECT_DOUBLE_EQ(animation_step.dilation, -dilation);  // flipped at each turn
}

TEST_F(Animation, PointOnArcTurnsAtBothEnds) {
    GeomObject* a = point(100, 200), *b = point(200, 100), *c = point(300, 200);
    GeomObject* arc = make_object(KIND_ARC, 0, {a, b, c}, {at(100, 200), at(200, 100), at(300, 200), at(0, 0)});
    update_object_flags(arc);
    GeomObject* p = point_on(arc, PT_ON_ARC, at(200, 100));
    update_object_flags(p);
    start(p, {-100, 0});  // n = 100
    ASSERT_TRUE(animation.bounce);
    std::vector<int16_t> ts{animation_step.step};
    ValueRecord ends[2]{};
    for (int i = 0; i < 250; i++) {
        const ValueRecord v = step(p);
        ts.push_back(animation_step.step);
        if (animation_step.step == 0) ends[0] = v;
        if (animation_step.step == 100) ends[1] = v;
    }
    expect_turns_at_both_ends(ts, 100);
    // The ends of the arc are its first and last points.
    EXPECT_NEAR(std::fabs(ends[0].x - ends[1].x), 200, 1e-9);
    EXPECT_NEAR(ends[0].y, 200, 1e-9);
    EXPECT_NEAR(ends[1].y, 200, 1e-9);
}

TEST_F(Animation, PointOnCircleIsBackAtItsStartAfterNSteps) {
    GeomObject* circle_object = circle(200, 200, 50);
    GeomObject* p = point_on(circle_object, PT_ON_CIRCLE, at(200, 150));
    start(p, {0, 80});  // n = 125
    EXPECT_FALSE(animation.bounce);
    EXPECT_EQ(animation_step.steps, 125);
    const ValueRecord first = step(p);
    for (int i = 1; i < 125; i++) {
        const ValueRecord v = step(p);
        EXPECT_NEAR(std::hypot(v.x - 200, v.y - 200), 50, 1e-9);
    }
    const ValueRecord again = step(p);
    EXPECT_NEAR(again.x, first.x, 1e-9);
    EXPECT_NEAR(again.y, first.y, 1e-9);
}

TEST_F(Animation, StartStepIsTheNearestAndTheSenseFollowsTheSpring) {
    GeomObject* circle_object = circle(200, 200, 50);
    // Step i of 50 on the circle lies at angle 2 pi i / 50 (y down).
    GeomObject* p = point_on(circle_object, PT_ON_CIRCLE, at(250, 200.5));
    start(p, {0, 200});  // down the screen: t grows
    EXPECT_EQ(animation_step.step, 0);
    EXPECT_EQ(animation.dir, 1);
    EXPECT_DOUBLE_EQ(p->values[0].y, 200.5);  // the scan left the point where it was
    start(p, {0, -200});
    EXPECT_EQ(animation.dir, -1);
    // Near the last step of a closed carrier the sense comes from step 0,
    // never from a step n.
    p->values[0] = at(200 + 50 * std::cos(-0.1), 200 + 50 * std::sin(-0.1));
    start(p, {0, 200});
    EXPECT_EQ(animation_step.step, 49);
    EXPECT_EQ(animation.dir, 1);
    EXPECT_EQ(step(p).x, 250);
}

TEST_F(Animation, PointOnPolygonWalksEverySideWhateverItsParentCount) {
    // Five vertices on three parents, as a regular polygon's generator
    // holds the further vertices of its polygon: a pentagon, and the star
    // through every second of its vertices.
    const std::vector<ValueRecord> pentagon{at(100, 100), at(200, 100), at(230, 180), at(150, 230), at(70, 180)};
    const std::vector<ValueRecord> star{pentagon[0], pentagon[2], pentagon[4], pentagon[1], pentagon[3]};
    for (const auto& vertices : {pentagon, star}) {
        GeomObject* carrier = polygon(vertices);
        ASSERT_EQ(carrier->parent_count, 3);
        EXPECT_EQ(polygon_vertex_count(carrier), 5);
        GeomObject* p = point_on(carrier, PT_ON_POLYGON, at(100, 100));
        start(p, {200, 0});
        EXPECT_EQ(animation_step.steps, 10 * 5 + 1);
        uint32_t sides_seen = 0;
        for (int i = 0; i < animation_step.steps; i++) {
            step(p);
            sides_seen |= 1u << p->sides;
        }
        EXPECT_EQ(sides_seen, 0x1Fu);
    }
}

// Enter starts the springs by the `number` of their objects, not in the
// order of their pulls.
TEST_F(Animation, SpringsSortByTheirObjectsNumbers) {
    GeomObject* points[] = {point(1, 1), point(2, 2), point(3, 3), point(4, 4)};
    for (int i : {2, 0, 3, 1}) {
        auto* node = static_cast<SpringNode*>(mem_alloc(sizeof(SpringNode)));
        ASSERT_NE(node, nullptr);
        node->object = points[i];
        node->block.state.spring_start = {static_cast<int16_t>(i), 0};
        (springs.tail ? springs.tail->next : springs.head) = node;
        springs.tail = node;
    }
    sort_spring_list();
    int i = 0;
    for (SpringNode* node = springs.head; node; node = node->next, i++) {
        EXPECT_EQ(node->object, points[i]);
        EXPECT_EQ(node->block.state.spring_start.x, i) << "the state goes with its object";
    }
    EXPECT_EQ(i, 4);
    free_spring_list(0);
    EXPECT_EQ(springs.head, nullptr);
    EXPECT_EQ(springs.tail, nullptr);
}

}  // namespace
