// Points placed by a number, on figures built in code.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

#include "calc/calc_internal.h"
#include "calc/checked_math.h"
#include "figure/figure.h"
#include "figure/interactions.h"

namespace {

struct Objects {
    std::deque<GeomObject> objects;
    std::deque<std::vector<ValueRecord>> records;
    std::deque<std::vector<GeomObject*>> parents;

    GeomObject* make(int16_t type, std::vector<ValueRecord> values, std::vector<GeomObject*> ps = {}) {
        GeomObject& o = objects.emplace_back();
        o.type = &object_types[type - 1];
        records.push_back(std::move(values));
        o.values = records.back().data();
        o.value_count = static_cast<int16_t>(records.back().size());
        parents.push_back(std::move(ps));
        o.parents = parents.back().data();
        o.parent_count = static_cast<int16_t>(parents.back().size());
        return &o;
    }
    GeomObject* number(double value, uint8_t unit, uint8_t undefined = 0) {
        GeomObject* n = make(TYPE_NUMBER, {{0, 0, value, undefined}});
        n->dash = static_cast<int16_t>(unit << 8);
        return n;
    }
    GeomObject* square() {
        std::vector<GeomObject*> corners;
        std::vector<ValueRecord> v = {{0, 0, 0, 0}, {30, 0, 0, 0}, {30, 30, 0, 0}, {0, 30, 0, 0}, {0, 0, 0, 0}};
        for (int k = 0; k < 4; ++k) corners.push_back(make(TYPE_POINT, {v[k]}));
        return make(TYPE_POLYGON, v, corners);
    }
    GeomObject* transfer(void (*compute)(GeomObject*), std::vector<GeomObject*> ps, ValueRecord direction = {}) {
        GeomObject* p = make(TYPE_POINT, {{0, 0, 0, 0}, direction}, std::move(ps));
        compute(p);
        return p;
    }
};

constexpr uint8_t PX = 0xA0;  // a dimension taken as it is

TEST(Transfers, AlongADirectionACircleAndFromAPoint) {
    length_scale = 30.0;
    Objects o;
    GeomObject* vector = o.make(TYPE_VECTOR, {{0, 0, 0, 0}, {3, 4, 0, 0}});
    GeomObject* p = o.transfer(compute_transfer_on_direction, {vector, o.number(2, 0)});
    EXPECT_NEAR(p->values[0].x, 36, 1e-9);
    EXPECT_NEAR(p->values[0].y, 48, 1e-9);
    GeomObject* far = o.transfer(compute_transfer_on_direction, {vector, o.number(2, 0, 255)});
    EXPECT_TRUE(far->flags & OBJ_INFINITE);
    EXPECT_TRUE(far->values[0].undefined);
    GeomObject* huge = o.transfer(compute_transfer_on_direction, {vector, o.number(NO_ROOT_VALUE, PX)});
    EXPECT_TRUE(std::isfinite(huge->values[0].x) || (huge->flags & OBJ_INFINITE));

    GeomObject* circle = o.make(TYPE_CIRCLE, {{0, 0, 0, 0}, {60, 0, 60, 0}});
    GeomObject* rightmost = o.make(TYPE_POINT, {{60, 0, 0, 0}});
    GeomObject* q = o.transfer(compute_transfer_on_circle, {circle, rightmost, o.number(30, 0x21)});
    EXPECT_NEAR(q->values[0].x, 60 * std::cos(0.5), 1e-9);
    EXPECT_NEAR(q->values[0].y, -60 * std::sin(0.5), 1e-9);  // upwards on the screen

    GeomObject* origin = o.make(TYPE_POINT, {{10, 10, 0, 0}});
    GeomObject* r = o.transfer(compute_transfer_from_point, {origin, o.number(10, PX)}, {0, 0, 0, 0});
    EXPECT_NEAR(r->values[0].x, 10 + 10 / std::sqrt(2.0), 1e-9);  // no direction shown: (1, -1)
    EXPECT_NEAR(r->values[0].y, 10 - 10 / std::sqrt(2.0), 1e-9);
    GeomObject* s = o.transfer(compute_transfer_from_point, {origin, o.number(1, 0, 255)}, {0, 2, 0, 0});
    EXPECT_TRUE(s->flags & OBJ_INFINITE);
    EXPECT_EQ(s->values[0].y, 2);
}

TEST(Transfers, AlongAPolygonsSides) {
    Objects o;
    GeomObject* sq = o.square();
    struct Case {
        double length;
        uint32_t side;
        double x, y;
    } cases[] = {
        {100, 3, 0, 20}, {130, 0, 10, 0}, {-10, 3, 0, 10}, {0, 0, 0, 0}, {120, 0, 0, 0}
    };
    for (const Case& c : cases) {
        GeomObject* p = o.transfer(compute_transfer_on_polygon, {sq, o.number(c.length, PX)});
        EXPECT_EQ(p->sides & 0xFF, c.side) << c.length;
        EXPECT_NEAR(p->values[0].x, c.x, 1e-9) << c.length;
        EXPECT_NEAR(p->values[0].y, c.y, 1e-9) << c.length;
    }
    GeomObject* huge = o.transfer(compute_transfer_on_polygon, {sq, o.number(1e300, PX)});  // ends at once
    EXPECT_LT(huge->sides & 0xFF, 4u);
    GeomObject* spot = o.make(TYPE_TRIANGLE, {{5, 5, 0, 0}, {5, 5, 0, 0}, {5, 5, 0, 0}, {5, 5, 0, 0}},
                              {sq->parents[0], sq->parents[0], sq->parents[0]});
    GeomObject* p = o.transfer(compute_transfer_on_polygon, {spot, o.number(50, PX)});
    EXPECT_EQ(p->values[0].x, 5);  // a perimeter below 1e-10 gives vertex 0
    GeomObject* missing = o.transfer(compute_transfer_on_polygon, {sq, o.number(5, PX, 255)});
    EXPECT_TRUE(missing->flags & OBJ_MISSING);
}

}  // namespace
