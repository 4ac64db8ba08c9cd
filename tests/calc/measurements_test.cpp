// Measurements on figures built in code: distances, paths along a polygon,
// perimeters and areas, slopes, angles, conics, and what parents at
// infinity give.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <numbers>
#include <string>
#include <vector>

#include "calc/calc_internal.h"
#include "calc/checked_math.h"
#include "conics/conic_geometry.h"
#include "figure/figure.h"
#include "figure/interactions.h"
#include "tests/calc/object_board.h"

namespace {

// Objects with their records; they live as long as the fixture.
struct Figure : ObjectBoard {
    // For a point at infinity x and y are a direction, not a place. The state is marked in both
    // the record and the object's flags.
    GeomObject* point(double x, double y, uint8_t infinite = 0) {
        GeomObject* p = make(TYPE_POINT, {{x, y, 0, infinite}});
        if (infinite) p->flags |= OBJ_INFINITE;
        return p;
    }
    // A measurement of the kind with unit code and decimals.
    GeomObject* measure(int kind, uint8_t unit, int8_t decimals, std::vector<GeomObject*> parents) {
        GeomObject* m = make(TYPE_NUMBER, {{0, 0, 0, 0}}, std::move(parents));
        m->kind = &tool_kinds[kind];
        m->dash = static_cast<int16_t>(unit << 8);
        // Negative decimals are valid input and pass through the unsigned field: -2 is stored as
        // 254 and is -2 again when read as a signed byte.
        m->thickness = static_cast<uint8_t>(decimals);
        // The value is computed at once, so the parents, including the side a point lies on, must
        // be complete before this call.
        compute_measure_slot(m);
        return m;
    }
    GeomObject* square(double side) {
        std::vector<GeomObject*> corners = {point(0, 0), point(side, 0), point(side, side), point(0, side)};
        std::vector<ValueRecord> v;
        for (GeomObject* c : corners) v.push_back(c->values[0]);
        // The first corner is repeated at the end, so side i runs from record i to record i + 1
        // and the last side needs no special case.
        v.push_back(v[0]);
        return make(TYPE_POLYGON, v, corners);
    }
};

constexpr uint8_t CM = 0x21, CM2 = 0x41, DEGREES = 0x81, NONE = 0;

double value_of(const GeomObject* m) { return m->values[0].z; }
// Both signs are required: the mark in the record and the value NO_ROOT_VALUE.
bool undefined(const GeomObject* m) { return m->values[0].undefined != 0 && m->values[0].z == NO_ROOT_VALUE; }

TEST(Measurements, LengthsPerimetersAndAreas) {
    length_scale = 30.0;
    Figure f;
    GeomObject* sq = f.square(30);
    // Measured values stay in pixels; the scale matters when they are written out: 120 / 30 gives
    // "4,00 cm", and 900 square pixels are 1 cm².
    EXPECT_DOUBLE_EQ(value_of(f.measure(KIND_LGTH, CM, 2, {sq})), 120.0);  // shows 4 cm
    EXPECT_EQ(format_real_number(120.0, f.measure(KIND_LGTH, CM, 2, {sq}), 0), "4,00 cm");
    EXPECT_DOUBLE_EQ(value_of(f.measure(KIND_AREA, CM2, -2, {sq})), 900.0);  // shows 1 cm²
    GeomObject* seg = f.make(TYPE_SEGMENT, {{0, 0, 0, 0}, {30, 40, 0, 0}});
    EXPECT_DOUBLE_EQ(value_of(f.measure(KIND_LGTH, CM, 2, {seg})), 50.0);
    // The first record is the centre, the second a point on the circle with the radius in z.
    GeomObject* circle = f.make(TYPE_CIRCLE, {{0, 0, 0, 0}, {10, 0, 10, 0}});
    EXPECT_DOUBLE_EQ(value_of(f.measure(KIND_LGTH, CM, 2, {circle})), 20 * std::numbers::pi);
    EXPECT_DOUBLE_EQ(value_of(f.measure(KIND_AREA, CM2, 2, {circle})), 100 * std::numbers::pi);
    GeomObject* spot = f.make(TYPE_TRIANGLE, {{5, 5, 0, 0}, {5, 5, 0, 0}, {5, 5, 0, 0}, {5, 5, 0, 0}},
                              {f.point(5, 5), f.point(5, 5), f.point(5, 5)});
    const GeomObject* spot_area = f.measure(KIND_AREA, CM2, 2, {spot});
    EXPECT_EQ(value_of(spot_area), 0.0);  // never -1
    EXPECT_FALSE(undefined(spot_area));
}

TEST(Measurements, DistancesAndPathsAlongAPolygon) {
    Figure f;
    GeomObject *a = f.point(0, 0), *b = f.point(3, 4);
    EXPECT_DOUBLE_EQ(value_of(f.measure(KIND_LGTH, CM, 2, {a, b})), 5.0);
    // A line is a point and a direction, here the horizontal through y = 10, so the point (3, 4)
    // is 6 away.
    GeomObject* line = f.make(TYPE_LINE, {{0, 10, 0, 0}, {1, 0, 0, 0}});
    EXPECT_DOUBLE_EQ(value_of(f.measure(KIND_LGTH, CM, 2, {b, line})), 6.0);
    GeomObject* circle = f.make(TYPE_CIRCLE, {{0, 0, 0, 0}, {10, 0, 10, 0}});
    // The distance goes to the curve and not to the centre: the point is 5 from the centre, and 10
    // - 5 = 5.
    EXPECT_DOUBLE_EQ(value_of(f.measure(KIND_LGTH, CM, 2, {b, circle})), 5.0);
    GeomObject* far = f.point(1, 0, 255);
    EXPECT_TRUE(undefined(f.measure(KIND_LGTH, CM, 2, {a, far})));
    EXPECT_EQ(value_of(f.measure(KIND_LGTH, CM, 2, {far, f.point(2, 0, 255)})), 0.0);  // one direction
    EXPECT_TRUE(undefined(f.measure(KIND_LGTH, CM, 2, {far, f.point(0, 1, 255)})));

    GeomObject* sq = f.square(30);
    GeomObject *v0 = sq->parents[0], *v1 = sq->parents[1];
    EXPECT_DOUBLE_EQ(value_of(f.measure(KIND_LGTH, CM, 2, {v0, v1, sq})), 30.0);
    // A path follows the order of the corners, so going from the second corner back to the first
    // takes the other three sides, 3 * 30.
    EXPECT_DOUBLE_EQ(value_of(f.measure(KIND_LGTH, CM, 2, {v1, v0, sq})), 90.0);
    GeomObject* on_side_2 = f.point(15, 30);
    // For a point on a polygon, sides holds the index of the side it lies on, counted from 0.
    on_side_2->sides = 2;
    GeomObject* on_side_0 = f.point(10, 0);
    on_side_0->sides = 0;
    // From (15, 30) it is 15 to the last corner, 30 along side 3 and 10 along side 0.
    EXPECT_DOUBLE_EQ(value_of(f.measure(KIND_LGTH, CM, 2, {on_side_2, on_side_0, sq})), 15 + 30 + 10);
    GeomObject* behind = f.point(5, 0);
    // The target lies 5 behind the start on the same side, so the path runs almost all the way
    // round: 120 - 5 = 115.
    EXPECT_DOUBLE_EQ(value_of(f.measure(KIND_LGTH, CM, 2, {on_side_0, behind, sq})), 120 - 5);
    GeomObject* bad_side = f.point(5, 0);
    bad_side->sides = 99;  // from a file: read as side 0
    EXPECT_DOUBLE_EQ(value_of(f.measure(KIND_LGTH, CM, 2, {bad_side, v1, sq})), 25.0);
}

TEST(Measurements, SlopesAndAngles) {
    Figure f;
    // y grows downwards on the screen, so a segment with dx = 10 and dy = -5 rises and has the
    // slope 0.5.
    GeomObject* rising = f.make(TYPE_SEGMENT, {{0, 0, 0, 0}, {10, -5, 0, 0}});
    EXPECT_DOUBLE_EQ(value_of(f.measure(KIND_SLO, 0xFF, 2, {rising})), 0.5);
    GeomObject* vertical = f.make(TYPE_SEGMENT, {{0, 0, 0, 0}, {0, 5, 0, 0}});
    GeomObject* steep = f.measure(KIND_SLO, 0xFF, 2, {vertical});
    EXPECT_TRUE(undefined(steep));
    // In code page 437 the byte EC is the infinity sign.
    EXPECT_EQ(format_real_number(value_of(steep), steep, 255), "\xEC ");
    EXPECT_DOUBLE_EQ(value_of(f.measure(KIND_LGTH, NONE, 2, {rising})), 0.5);  // a length without unit is a slope
    GeomObject* line = f.make(TYPE_LINE, {{0, 0, 0, 0}, {2, -2, 0, 0}});
    EXPECT_DOUBLE_EQ(value_of(f.measure(KIND_SLO, 0xFF, 2, {line})), 1.0);

    GeomObject *a = f.point(1, 0), *v = f.point(0, 0), *c = f.point(0, -1);
    EXPECT_DOUBLE_EQ(value_of(f.measure(KIND_ANGVAL, DEGREES, -1, {a, v, c})), std::numbers::pi / 2);
    // With decimals 1 the angle keeps its sign and the straight angle comes out as -pi; the
    // neighbouring cases pass -1 and expect a positive value.
    EXPECT_DOUBLE_EQ(value_of(f.measure(KIND_ANGVAL, DEGREES, 1, {a, v, f.point(-1, 0)})), -std::numbers::pi);
    GeomObject* clockwise = f.measure(KIND_ANGVAL, DEGREES, -1, {c, v, a});  // -90, shown as 90
    EXPECT_DOUBLE_EQ(value_of(clockwise), std::numbers::pi / 2);
    // An arm that starts on the vertex has no direction, so the measurement is marked missing.
    GeomObject* on_vertex = f.measure(KIND_ANGVAL, DEGREES, 1, {v, v, c});
    EXPECT_TRUE(on_vertex->flags & OBJ_MISSING);
    // The y of the fifth record holds half the angle with the opposite sign: -pi/4 is measured as
    // pi/2.
    GeomObject* mark = f.make(TYPE_ANGLE, {{0, 0, 0, 0}, {}, {}, {}, {0.0, -std::numbers::pi / 4, 0, 0}});
    EXPECT_DOUBLE_EQ(value_of(f.measure(KIND_ANGVAL, DEGREES, 1, {mark})), std::numbers::pi / 2);
}

// A conic object of the type with the reduced equation r1 X² + r2 Y² = 1.
GeomObject* make_conic(Figure& f, int16_t type, double r1, double r2) {
    ConicWork w{};
    // The first axis lies along x and the second along y. Each reduced coefficient is one over the
    // square of a semi-axis, so a semi-axis of 5 is passed as 0.04.
    w.conic_type = type, w.reduced1 = r1, w.reduced2 = r2, w.axis1_x = 1, w.axis2_y = 1;
    GeomObject* c = f.make(TYPE_CONIC, std::vector<ValueRecord>(CONIC_VALUE_COUNT));
    write_conic_data(c, conic_data_from(w, 0));
    return c;
}

TEST(Measurements, ConicPerimetersAndAreas) {
    struct Case {
        int16_t type;
        double a, b;      // semi-axes
        double length;    // the perimeter, by numerical integration
        // The tolerance is set per case because the perimeter is a series whose error grows as the
        // ellipse gets flatter: 1e-7 is enough for 5 by 3, but 100 by 1 needs 0.6.
        double tolerance;
    };
    const double pi = std::numbers::pi;
    const Case cases[] = {
        {CONIC_ELLIPSE, 5, 3, 25.526998863, 1e-7},
        {CONIC_ELLIPSE, 60, 30, 290.653446616, 1e-5},
        {CONIC_ELLIPSE, 10, 10, 20 * pi, 1e-12},      // h = 0: the circumference
        {CONIC_ELLIPSE, 100, 1, 400.109832972, 0.6},  // the series falls short when flat
        {CONIC_CIRCLE, 7, 7, 14 * pi, 1e-12},
    };
    Figure f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        GeomObject* conic = make_conic(f, c.type, 1 / (c.a * c.a), 1 / (c.b * c.b));
        EXPECT_NEAR(value_of(f.measure(KIND_LGTH, CM, 2, {conic})), c.length, c.tolerance);
        EXPECT_NEAR(value_of(f.measure(KIND_AREA, CM2, 2, {conic})), pi * c.a * c.b, 1e-9 * c.a * c.b);
    }
    // None of these types is a closed curve, so both the perimeter and the area must be undefined
    // instead of some number.
    for (int16_t type : {CONIC_PARABOLA, CONIC_HYPERBOLA, CONIC_PARALLEL_LINES, CONIC_NO_CURVE}) {
        GeomObject* conic = make_conic(f, type, 0.01, -0.04);
        EXPECT_TRUE(undefined(f.measure(KIND_LGTH, CM, 2, {conic}))) << type;
        EXPECT_TRUE(undefined(f.measure(KIND_AREA, CM2, 2, {conic}))) << type;
    }
    // The type says ellipse, but a coefficient of -1 would need the root of a negative number for
    // its semi-axis, so the type alone must not decide.
    EXPECT_TRUE(undefined(f.measure(KIND_AREA, CM2, 2, {make_conic(f, CONIC_ELLIPSE, -1, 1)})));  // no real axes
}

}  // namespace
