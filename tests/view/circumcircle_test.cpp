// The circumcircle chain: three vertices, the perpendicular bisectors of
// two sides, their intersection (the circumcentre) and the circle about it
// through the first vertex, recomputed in storage order as a drag does. A
// vertex moved onto the line through the other two and back leaves every
// value as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/view/figure_builder.h"

namespace {

using namespace figure_builder;

constexpr double TOLERANCE = 1e-9;
constexpr uint8_t EXISTENCE = OBJ_MISSING | OBJ_INFINITE;

struct Chain {
    GeomObject *a, *b, *c, *ab, *bc, *centre, *circle;
    std::vector<GeomObject*> all() const { return {a, b, c, ab, bc, centre, circle}; }
};

// The circumcentre of a triangle that is not flat.
ValueRecord circumcentre(ValueRecord a, ValueRecord b, ValueRecord c) {
    const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
    return at((a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
              (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d);
}

// What the chain shows of itself: the centre's record and flags, the
// circle's records and flags.
struct State {
    ValueRecord centre;
    uint8_t centre_flags;
    ValueRecord circle[2];
    uint8_t circle_flags;
};

class Circumcircle : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(start_figure());
        points_at_infinity_allowed = 255;
    }

    static Chain build(ValueRecord a, ValueRecord b, ValueRecord c) {
        Chain k{};
        k.a = point(a.x, a.y);
        k.b = point(b.x, b.y);
        k.c = point(c.x, c.y);
        k.ab = make_object(KIND_PBISS, 0, {k.a, k.b}, {at(0, 0), at(0, 1)});
        k.bc = make_object(KIND_PBISS, 0, {k.b, k.c}, {at(0, 0), at(0, 1)});
        k.centre = make_object(KIND_INT, 0, {k.ab, k.bc}, {at(0, 0)});
        k.circle = make_object(KIND_CIR, 1, {k.centre, k.a}, {at(0, 0), at(0, 0)});
        recompute(k);
        return k;
    }
    // As the drag loop does: every object of the chain in storage order.
    static void recompute(const Chain& k) {
        for (GeomObject* o : k.all()) update_object_flags(o);
    }
    static void move(const Chain& k, ValueRecord to) {
        k.c->values[0] = to;
        recompute(k);
    }
    static State state_of(const Chain& k) {
        return {k.centre->values[0], static_cast<uint8_t>(k.centre->flags & EXISTENCE),
                {k.circle->values[0], k.circle->values[1]}, static_cast<uint8_t>(k.circle->flags & EXISTENCE)};
    }
    // To 1e-9, relative to the size of the value beyond 1 (a nearly flat
    // triangle's centre lies millions of pixels away).
    static void expect_record(const ValueRecord& got, const ValueRecord& want, const char* what) {
        EXPECT_EQ(got.undefined, want.undefined) << what;
        if (got.undefined != want.undefined) return;
        auto near = [](double g, double w) { return std::fabs(g - w) <= TOLERANCE * std::max(1.0, std::fabs(w)); };
        EXPECT_TRUE(near(got.x, want.x)) << what << ": x " << got.x << " for " << want.x;
        EXPECT_TRUE(near(got.y, want.y)) << what << ": y " << got.y << " for " << want.y;
        EXPECT_TRUE(near(got.z, want.z)) << what << ": z " << got.z << " for " << want.z;
    }
    // Moved back, the same computation on the same positions: to 1e-9. A
    // radius counts only about a centre that is a position: about one at
    // infinity the circle is a line, and its record 1 keeps the last radius.
    static void expect_same(const State& got, const State& want) {
        EXPECT_EQ(got.centre_flags, want.centre_flags);
        EXPECT_EQ(got.circle_flags, want.circle_flags);
        const ValueRecord* g[] = {&got.centre, &got.circle[0], &got.circle[1]};
        const ValueRecord* w[] = {&want.centre, &want.circle[0], &want.circle[1]};
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(g[i]->undefined, w[i]->undefined) << i;
            EXPECT_NEAR(g[i]->x, w[i]->x, TOLERANCE) << i;
            EXPECT_NEAR(g[i]->y, w[i]->y, TOLERANCE) << i;
            const bool radius_unused = i == 2 && got.circle[0].undefined;
            if (!g[i]->undefined && !radius_unused) {
                EXPECT_NEAR(g[i]->z, w[i]->z, TOLERANCE) << i;
            }
        }
    }
    // A circumcentre that exists at p, and the circle about it through A.
    static void expect_round(const Chain& k, ValueRecord p) {
        const ValueRecord& a = k.a->values[0];
        EXPECT_EQ(k.centre->flags & EXISTENCE, 0);
        EXPECT_EQ(k.circle->flags & EXISTENCE, 0);
        expect_record(k.centre->values[0], p, "centre");
        expect_record(k.circle->values[0], p, "circle's centre");
        expect_record(k.circle->values[1], at(a.x, a.y, std::hypot(a.x - p.x, a.y - p.y)), "circle's point");
    }
    // Flat: the bisectors are parallel, the centre lies at infinity along
    // them, and the circle about it through A is the line through the
    // three vertices (drawn as a line).
    static void expect_flat(const Chain& k) {
        EXPECT_EQ(k.centre->flags & EXISTENCE, OBJ_INFINITE);
        EXPECT_NE(k.centre->values[0].undefined, 0);
        const ValueRecord& d = k.centre->values[0];
        const ValueRecord& a = k.a->values[0];
        const ValueRecord& b = k.b->values[0];
        EXPECT_NEAR(d.x * (b.x - a.x) + d.y * (b.y - a.y), 0, TOLERANCE) << "along the bisectors";
        EXPECT_EQ(k.circle->flags & EXISTENCE, 0);
        EXPECT_NE(k.circle->values[0].undefined, 0) << "a centre at infinity";
        EXPECT_NEAR(k.circle->values[0].x * d.y - k.circle->values[0].y * d.x, 0, TOLERANCE) << "the centre's";
        EXPECT_EQ(k.circle->values[1].undefined, 0);
        EXPECT_EQ(k.circle->values[1].x, a.x);
        EXPECT_EQ(k.circle->values[1].y, a.y);
    }
};

TEST_F(Circumcircle, AVertexMovedOntoTheLineAndBackLeavesTheChainAsItWas) {
    const ValueRecord a = at(100, 100), b = at(300, 140);
    const ValueRecord on_line = at(200, 120);  // half-way from A to B
    struct Case {
        const char* what;
        ValueRecord c;
    } cases[] = {
        {"scalene", at(170, 260)},
        {"nearly flat", at(200, 120.001)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Chain k = build(a, b, c.c);
        expect_round(k, circumcentre(a, b, c.c));
        const State first = state_of(k);
        move(k, on_line);
        expect_flat(k);
        move(k, c.c);
        expect_same(state_of(k), first);
        expect_round(k, circumcentre(a, b, c.c));
    }
}

TEST_F(Circumcircle, AFlatTriangleMadeRoundAndFlatAgainIsAsItWas) {
    const ValueRecord a = at(100, 100), b = at(300, 140), c = at(200, 120), off = at(170, 260);
    Chain k = build(a, b, c);
    expect_flat(k);
    const State first = state_of(k);
    move(k, off);
    expect_round(k, circumcentre(a, b, off));
    move(k, c);
    expect_flat(k);
    expect_same(state_of(k), first);
}

}  // namespace
