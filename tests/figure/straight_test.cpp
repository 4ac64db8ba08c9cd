// The compute operations of segments, polygons, regular polygons, lines,
// rays, circles, parallels, perpendiculars, midpoints and bisectors, on
// objects built by hand: exact positions, degenerate positions, and the
// projective rules for points at infinity.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <numbers>
#include <vector>

#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "figure/method_operations.h"

namespace {

// This is the room for rounding in the checks. It is not the limit by which the computes take two
// points as one, which the cases below probe with differences of 4e-11.
constexpr double TOLERANCE = 1e-9;
// These three are results of run, which masks the flags: FINITE means that neither the missing nor
// the infinite bit is set.
constexpr uint8_t FINITE = 0;
constexpr uint8_t MISSING = OBJ_MISSING;
constexpr uint8_t INFINITE = OBJ_INFINITE;
// The mark in a record's undefined field that turns its x and y into a direction. It is separate
// from INFINITE, which is a flag of the whole object: a finite line can still have a record marked
// like this.
constexpr uint8_t DIRECTION = 255;

// A parent point: at a position, or at infinity in a direction.
struct Pt {
    // With infinite set, x and y give a direction, and their length carries no position.
    double x, y;
    bool infinite;
};
constexpr Pt at(double x, double y) { return {x, y, false}; }
constexpr Pt towards(double x, double y) { return {x, y, true}; }

// An expected record: x, y and undefined.
struct Rec {
    // Cases that end as MISSING leave their expected records as {}, since the loops skip the
    // comparison for them.
    double x, y;
    uint8_t undefined;
};

class StraightComputes : public ::testing::Test {
  protected:
    // The objects below take their type and kind rows from the global tables, so these are set up
    // before anything is built.
    void SetUp() override { init_tool_table(); }

    // An object of type `code` whose records start as -99 (written by nobody).
    GeomObject* object(int16_t code, std::vector<GeomObject*> parents, int16_t records) {
        // Type codes start at 1 and table rows at 0, hence the row below the code. No figure is
        // involved: the object lives in the pool, and a compute sees nothing but the pointers set
        // here.
        GeomObject* o = &pool.emplace_back();
        o->type = &object_types[code - 1];
        // The vector is moved into its final place before its data pointer is taken. An object
        // without parents gets null.
        auto& array = parent_arrays.emplace_back(std::move(parents));
        o->parents = array.empty() ? nullptr : array.data();
        o->parent_count = static_cast<int16_t>(array.size());
        // The -99 marks untouched records, so a test can tell a compute that refused early from
        // one that wrote something before giving up.
        auto& values = value_arrays.emplace_back(records, ValueRecord{-99, -99, -99, 0});
        o->values = values.empty() ? nullptr : values.data();
        o->value_count = records;
        return o;
    }
    GeomObject* point(Pt p) {
        GeomObject* o = object(TYPE_POINT, {}, 1);
        // Infinity is noted twice, in the record and in the object's flags, which is also how the
        // computes below leave a point at infinity.
        o->values[0] = {p.x, p.y, 0, static_cast<uint8_t>(p.infinite ? DIRECTION : 0)};
        if (p.infinite) o->flags = OBJ_INFINITE;
        return o;
    }
    // An object whose records are the given positions (its parents unused).
    GeomObject* with_records(int16_t code, std::vector<ValueRecord> records, uint8_t flags = 0) {
        GeomObject* o = object(code, {}, static_cast<int16_t>(records.size()));
        for (size_t i = 0; i < records.size(); i++) o->values[i] = records[i];
        o->flags = flags;
        return o;
    }
    GeomObject* segment(Pt a, Pt b) { return with_records(TYPE_SEGMENT, {{a.x, a.y, 0, 0}, {b.x, b.y, 0, 0}}); }
    // A line is two records: a point on it, then its direction as a difference and not as a second
    // point. A direction marked 255 stands for a point at infinity that the line passes through.
    GeomObject* line(Pt through, Rec direction, uint8_t flags = 0) {
        return with_records(TYPE_LINE, {{through.x, through.y, 0, 0}, {direction.x, direction.y, 0, direction.undefined}},
                            flags);
    }
    // Vertices and the closing copy of the first.
    GeomObject* triangle(Pt a, Pt b, Pt c) {
        // The closing copy lets side i run from record i to record i + 1 for the last side too:
        // side 2 of a triangle goes from record 2 to record 3, which is vertex 0 again.
        return with_records(TYPE_TRIANGLE, {{a.x, a.y, 0, 0}, {b.x, b.y, 0, 0}, {c.x, c.y, 0, 0}, {a.x, a.y, 0, 0}});
    }

    // The compute's flags, and no record left a NaN or an infinity.
    uint8_t run(ComputeOperation compute, GeomObject* o) {
        compute(o);
        // The check covers the object's own records, from values up to value_count. Records in
        // front of values, as the regular polygons have, are not looked at here.
        for (int16_t i = 0; i < o->value_count; i++) {
            const ValueRecord& r = o->values[i];
            EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z)) << "record " << i;
        }
        // Other flags are masked out, so a case compares with exactly one of FINITE, MISSING and
        // INFINITE.
        return o->flags & (OBJ_MISSING | OBJ_INFINITE);
    }

    // The objects point at each other and into the arrays, so their addresses must hold while more
    // are added. Appending to a deque leaves its existing elements in place, where a plain vector
    // could move them and leave dangling pointers.
    std::deque<GeomObject> pool;
    std::deque<std::vector<GeomObject*>> parent_arrays;
    std::deque<std::vector<ValueRecord>> value_arrays;
};

// The z field is left out because its meaning depends on the object, such as a radius or a turning
// step. Tests that care about it check it on their own.
void expect_record(const ValueRecord& actual, Rec expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, TOLERANCE) << what;
    EXPECT_NEAR(actual.y, expected.y, TOLERANCE) << what;
    EXPECT_EQ(actual.undefined, expected.undefined) << what;
}

// ------------------------------------------------------------ vertex lists

TEST_F(StraightComputes, VertexListCopiesTheVerticesAndClosesPolygons) {
    struct Case {
        const char* what;
        int16_t type;
        std::vector<Pt> vertices;
        uint8_t state;
    } cases[] = {
        {"segment", TYPE_SEGMENT, {at(1, 2), at(3, 4)}, FINITE},
        {"vector with coincident ends", TYPE_VECTOR, {at(5, 5), at(5, 5)}, FINITE},
        {"triangle", TYPE_TRIANGLE, {at(0, 0), at(4, 0), at(0, 3)}, FINITE},
        {"polygon with a repeated vertex", TYPE_POLYGON, {at(0, 0), at(4, 0), at(4, 0), at(0, 3)}, FINITE},
        {"segment to a point at infinity", TYPE_SEGMENT, {at(1, 2), towards(0, 1)}, MISSING},
        {"polygon with a vertex at infinity", TYPE_POLYGON, {at(0, 0), towards(1, 0), at(0, 3)}, MISSING},
    };
    for (const Case& c : cases) {
        std::vector<GeomObject*> parents;
        for (Pt v : c.vertices) parents.push_back(point(v));
        size_t n = parents.size();
        // Segments and vectors are open and have as many records as vertices. The other types need
        // one more for the closing copy, so a triangle gets four.
        bool closed = c.type != TYPE_SEGMENT && c.type != TYPE_VECTOR;
        GeomObject* o = object(c.type, parents, static_cast<int16_t>(closed ? n + 1 : n));
        ASSERT_EQ(run(compute_vertex_list, o), c.state) << c.what;
        // The records of an object that does not exist carry no promise, so they are not compared.
        if (c.state == MISSING) continue;
        for (size_t i = 0; i < n; i++) expect_record(o->values[i], {c.vertices[i].x, c.vertices[i].y, 0}, c.what);
        if (closed) expect_record(o->values[n], {c.vertices[0].x, c.vertices[0].y, 0}, c.what);
    }
}

TEST_F(StraightComputes, VertexListWithoutRoomForTheClosingVertexDoesNotExist) {
    // A figure file may give a polygon as many records as vertices.
    GeomObject* o = object(TYPE_TRIANGLE, {point(at(0, 0)), point(at(4, 0)), point(at(0, 3))}, 3);
    // Three records for three vertices leave no place for the fourth, closing one. The compute has
    // to notice this from value_count, or it would write past the end of the block.
    EXPECT_EQ(run(compute_vertex_list, o), MISSING);
    // The first record is untouched, so the room is checked before the copying starts.
    EXPECT_EQ(o->values[0].x, -99);
}

// --------------------------------------------------------- regular polygons

class RegularPolygon : public StraightComputes {
  protected:
    // The hidden vertex object about `centre` from `first`: a block of two
    // records and `further` own ones, turning by `step`.
    GeomObject* vertex_object(Pt centre, Pt first, double step, int16_t further) {
        // For a square this makes five records: the centre, the first vertex and three further
        // vertices.
        GeomObject* o = object(TYPE_POINT, {point(centre), point(first)}, static_cast<int16_t>(further + 2));
        // The turning step is an input that the compute reads from z of the first vertex's record,
        // so it must be set before the run.
        o->values[1].z = step;
        // From here on values points past the two leading records, as in a real vertex object, and
        // value_count covers the further vertices only. The leading two are reached as values - 2
        // and values - 1.
        o->values += 2;
        o->value_count = further;
        // The upper 16 bits of sides hold the number of further vertices. It is kept apart from
        // value_count, so the two can disagree, which the compute has to check.
        o->sides = static_cast<uint32_t>(further) << 16;
        return o;
    }
};

TEST_F(RegularPolygon, VerticesTurnAboutTheCentreByTheStep) {
    using std::numbers::pi;
    // In the triangle case the first vertex lies (0, 2) from the centre (1, 1). A turn by -120
    // degrees makes this (root3, -1), so the next vertex is (1 + root3, 0).
    const double root3 = std::sqrt(3.0);
    struct Case {
        const char* what;
        Pt centre, first;
        double step;
        std::vector<Rec> further;
        double radius;
    } cases[] = {
        {"square", at(0, 0), at(10, 0), pi / 2, {{0, 10, 0}, {-10, 0, 0}, {0, -10, 0}}, 10},
        {"triangle turning the other way", at(1, 1), at(1, 3), -2 * pi / 3, {{1 + root3, 0, 0}, {1 - root3, 0, 0}}, 2},
        {"no radius: every vertex on the centre", at(4, 4), at(4, 4), pi / 2, {{4, 4, 0}, {4, 4, 0}, {4, 4, 0}}, 0},
    };
    for (const Case& c : cases) {
        GeomObject* o = vertex_object(c.centre, c.first, c.step, static_cast<int16_t>(c.further.size()));
        ASSERT_EQ(run(compute_regular_polygon_vertices, o), FINITE) << c.what;
        // Steps back to the start of the block, where the compute also writes: record 0 takes the
        // centre with the radius in z, record 1 the first vertex.
        const ValueRecord* block = o->values - 2;
        expect_record(block[0], {c.centre.x, c.centre.y, 0}, c.what);
        EXPECT_NEAR(block[0].z, c.radius, TOLERANCE) << c.what;
        expect_record(block[1], {c.first.x, c.first.y, 0}, c.what);
        // Compared exactly, because the next recompute reads the step again and a rounded rewrite
        // would let the polygon drift.
        EXPECT_EQ(block[1].z, c.step) << c.what;  // the step stays
        for (size_t i = 0; i < c.further.size(); i++) expect_record(o->values[i], c.further[i], c.what);
    }
}

TEST_F(RegularPolygon, CentreAtInfinityOrTooManyVerticesDoNotExist) {
    GeomObject* about_a_direction = vertex_object(towards(1, 0), at(10, 0), 1.0, 2);
    EXPECT_EQ(run(compute_regular_polygon_vertices, about_a_direction), MISSING);
    // More further vertices than records (a damaged figure file).
    GeomObject* short_block = vertex_object(at(0, 0), at(10, 0), 1.0, 2);
    // Three further vertices are claimed where the object has two records. The compute must
    // refuse, since the third would land behind the block.
    short_block->sides = 3u << 16;
    EXPECT_EQ(run(compute_regular_polygon_vertices, short_block), MISSING);
}

TEST_F(RegularPolygon, PolygonReadsItsVerticesThroughTheSharedBlock) {
    // C, V; the vertex object; the points of vertices 3 and 4, which share
    // its block; the polygon through V and them. Recomputed in storage order.
    GeomObject* centre = point(at(0, 0));
    GeomObject* first = point(at(10, 0));
    // The vertex object doubles as the point of vertex 2: its own first record is (0, 10). The
    // three further vertices need 3 + 2 records.
    GeomObject* vertices = object(TYPE_POINT, {centre, first}, 5);
    vertices->kind = &tool_kinds[KIND_PREG];
    vertices->method = 1;
    vertices->values[1].z = std::numbers::pi / 2;
    vertices->values += 2;
    vertices->value_count = 3;
    vertices->sides = 3u << 16;
    // The order is that of the polygon's vertices: V, then the vertex object for vertex 2, then
    // the points of vertices 3 and 4 added in the loop.
    std::vector<GeomObject*> corners{first, vertices};
    for (int i = 1; i <= 2; i++) {
        GeomObject* corner = object(TYPE_POINT, {vertices}, 0);
        corner->kind = &tool_kinds[KIND_PREG];
        // A corner has no records of its own and looks into the block instead. When the vertex
        // object is recomputed, the corner's position is therefore already up to date.
        corner->values = &vertices->values[i];
        corners.push_back(corner);
    }
    GeomObject* polygon = object(TYPE_POLYGON, corners, 5);
    polygon->kind = &tool_kinds[KIND_POLREG];
    // Parents come before children: the vertex object has to fill the block before the corners and
    // then the polygon read from it. Another order would give the polygon the -99 records.
    for (GeomObject* o : corners) update_object_flags(o);
    update_object_flags(polygon);
    EXPECT_EQ(polygon->flags & (OBJ_MISSING | OBJ_INFINITE), 0);
    // From (10, 0), quarter turns give the other three corners, and the fifth record repeats the
    // first to close the polygon.
    const Rec expected[] = {{10, 0, 0}, {0, 10, 0}, {-10, 0, 0}, {0, -10, 0}, {10, 0, 0}};
    for (int i = 0; i < 5; i++) expect_record(polygon->values[i], expected[i], "square");
}

// ----------------------------------------------------------- lines and rays

TEST_F(StraightComputes, LineOrRayThroughAPointWithItsDirection) {
    struct Case {
        const char* what;
        Pt through;
        Rec direction;  // as creation left it
        uint8_t state;
    } cases[] = {
        {"finite point", at(2, 3), {1, -1, 255}, FINITE},
        {"no direction", at(2, 3), {4e-11, -4e-11, 0}, MISSING},
        {"point at infinity across the direction", towards(1, 0), {0, 1, 0}, INFINITE},
        {"point at infinity along the direction", towards(1, 1), {-2, -2, 0}, MISSING},
    };
    for (const Case& c : cases) {
        GeomObject* o = object(TYPE_LINE, {point(c.through)}, 2);
        // The direction is an input in the object's own second record, not taken from a parent.
        // One case enters it with 255, and the result must have 0 there, so the compute resets the
        // mark.
        o->values[1] = {c.direction.x, c.direction.y, 0, c.direction.undefined};
        // A point at infinity across the direction gives the line at infinity, as two different
        // directions span it. Along the direction the two coincide and fix no line; (-2, -2)
        // against (1, 1) shows that sign and length do not matter.
        ASSERT_EQ(run(compute_line_through_point_with_direction, o), c.state) << c.what;
        if (c.state == MISSING) continue;
        expect_record(o->values[0], {c.through.x, c.through.y, static_cast<uint8_t>(c.through.infinite ? 255 : 0)},
                      c.what);
        expect_record(o->values[1], {c.direction.x, c.direction.y, 0}, c.what);
    }
}

TEST_F(StraightComputes, LineAndRayThroughTwoPoints) {
    // Both operations share one table because they agree on finite points, with the first point
    // and the difference: (1, 1) to (4, 5) gives the direction (3, 4). They part at infinity.
    ComputeOperation line_op = compute_through_two_points_unordered, ray_op = compute_ray_through_two_points;
    struct Case {
        const char* what;
        ComputeOperation compute;
        Pt p, q;
        uint8_t state;
        // For a line with one parent at infinity, the finite point goes into record 0 whichever
        // parent it is, and the direction into record 1. A ray accepts this only when its first
        // parent is the one at infinity.
        Rec r0, r1;
    } cases[] = {
        {"line", line_op, at(1, 1), at(4, 5), FINITE, {1, 1, 0}, {3, 4, 0}},
        {"line, coincident points", line_op, at(2, 2), at(2, 2), MISSING, {}, {}},
        {"line, points within the tolerance", line_op, at(2, 2), at(2 + 4e-11, 2 - 4e-11), MISSING, {}, {}},
        {"line from a point at infinity", line_op, towards(0, 1), at(3, 3), FINITE, {3, 3, 0}, {0, 1, 255}},
        {"line to a point at infinity", line_op, at(3, 3), towards(1, 2), FINITE, {3, 3, 0}, {1, 2, 255}},
        {"line through two directions", line_op, towards(1, 0), towards(0, 1), INFINITE, {0, 1, 255}, {1, 0, 255}},
        {"line through one direction twice", line_op, towards(1, 1), towards(-3, -3), MISSING, {}, {}},
        {"ray", ray_op, at(1, 1), at(4, 5), FINITE, {1, 1, 0}, {3, 4, 0}},
        {"ray, coincident points", ray_op, at(2, 2), at(2, 2), MISSING, {}, {}},
        {"ray towards a point at infinity", ray_op, at(3, 3), towards(1, 2), MISSING, {}, {}},
        {"ray from a point at infinity", ray_op, towards(1, 0), at(2, 2), FINITE, {2, 2, 0}, {1, 0, 255}},
    };
    for (const Case& c : cases) {
        // The ray cases use the line type as well, so the difference in the results comes from the
        // compute operation alone.
        GeomObject* o = object(TYPE_LINE, {point(c.p), point(c.q)}, 2);
        ASSERT_EQ(run(c.compute, o), c.state) << c.what;
        if (c.state == MISSING) continue;
        expect_record(o->values[0], c.r0, c.what);
        expect_record(o->values[1], c.r1, c.what);
    }
}

// ------------------------------------------------------------------ circles

TEST_F(StraightComputes, CircleWithItsRadius) {
    struct Case {
        const char* what;
        Pt centre;
        double radius;
        uint8_t state;
        Rec r1;
    } cases[] = {
        {"finite centre", at(3, 4), 5, FINITE, {8, 4, 0}},
        {"no radius", at(3, 4), 0, FINITE, {3, 4, 0}},
        {"centre at infinity", towards(0, 1), 5, INFINITE, {0, 1, 255}},
    };
    for (const Case& c : cases) {
        GeomObject* o = object(TYPE_CIRCLE, {point(c.centre)}, 2);
        // The radius is an input in z of record 1, which the compute must keep. The mark 255 is
        // put there to show that it is cleared for a finite centre.
        o->values[1] = {0, 0, c.radius, 255};
        ASSERT_EQ(run(compute_circle_with_fixed_radius, o), c.state) << c.what;
        expect_record(o->values[0], {c.centre.x, c.centre.y, static_cast<uint8_t>(c.centre.infinite ? 255 : 0)}, c.what);
        // Record 1 becomes the point of the circle to the right of the centre: centre (3, 4) and
        // radius 5 give (8, 4). With the centre at infinity it repeats the direction.
        expect_record(o->values[1], c.r1, c.what);
        EXPECT_EQ(o->values[1].z, c.radius) << c.what;
    }
}

TEST_F(StraightComputes, CircleThroughAPoint) {
    struct Case {
        const char* what;
        Pt centre, through;
        uint8_t state;
        // The radius is computed when both points are finite, as 5 for (0, 0) and (3, 4). With
        // either at infinity there is no distance, and the old 7 must stay.
        double radius;  // 7: the radius it had
    } cases[] = {
        {"finite", at(0, 0), at(3, 4), FINITE, 5},
        {"point on the centre", at(2, 2), at(2, 2), FINITE, 0},
        {"point at infinity", at(0, 0), towards(1, 0), INFINITE, 7},
        {"centre at infinity: the line through the point", towards(1, 0), at(5, 5), FINITE, 7},
        {"both at infinity", towards(1, 0), towards(0, 1), INFINITE, 7},
    };
    for (const Case& c : cases) {
        GeomObject* o = object(TYPE_CIRCLE, {point(c.centre), point(c.through)}, 2);
        o->values[1].z = 7;
        // A centre at infinity with a finite point still counts as finite, since the circle has
        // then become a straight line. What tells it apart is the mark 255 in record 0.
        ASSERT_EQ(run(compute_circle_centre_and_point, o), c.state) << c.what;
        expect_record(o->values[0], {c.centre.x, c.centre.y, static_cast<uint8_t>(c.centre.infinite ? 255 : 0)}, c.what);
        expect_record(o->values[1], {c.through.x, c.through.y, static_cast<uint8_t>(c.through.infinite ? 255 : 0)},
                      c.what);
        EXPECT_NEAR(o->values[1].z, c.radius, TOLERANCE) << c.what;
    }
}

// ------------------------------------------- parallels and perpendiculars

TEST_F(StraightComputes, ParallelAndPerpendicularFollowTheirStraightParent) {
    // Side 1 runs from (4, 0) to (4, 3) and side 2 from (4, 3) back to (0, 0). Sides count from 0.
    GeomObject* tri = triangle(at(0, 0), at(4, 0), at(4, 3));
    GeomObject* axes = with_records(TYPE_AXES, {{0, 0, 0, 0}, {30, 0, 0, 0}, {0, -30, 0, 0}});
    // (2, 1.5) is the middle of side 2, and the point's own sides field names that side. With 0x80
    // set in the line's sides, the compute takes the side from this point instead of from the
    // line.
    GeomObject* on_side_2 = point(at(2, 1.5));
    on_side_2->sides = 2;  // a point on side 2 of tri
    struct Case {
        const char* what;
        GeomObject* through;
        GeomObject* straight;
        // Bits 8 and up hold the chosen side or axis of the straight parent: 1u << 8 is side 1 of
        // a triangle, 2u << 8 is the second axis.
        uint32_t sides;
        // For a segment or side the parallel takes start minus end: (1, 1) to (4, 5) gives (-3,
        // -4). The perpendicular turns the direction (x, y) from start to end into (y, -x), here
        // (3, 4) into (4, -3). Lines and axes keep their own direction for the parallel.
        Rec parallel, perpendicular;
    } cases[] = {
        {"segment", point(at(7, 8)), segment(at(1, 1), at(4, 5)), 0, {-3, -4, 0}, {4, -3, 0}},
        {"line", point(at(7, 8)), line(at(0, 0), {2, 1, 0}), 0, {2, 1, 0}, {1, -2, 0}},
        {"line whose direction is a point at infinity", point(at(7, 8)), line(at(0, 0), {2, 1, 255}), 0, {2, 1, 255},
         {1, -2, 0}},
        {"triangle side 1", point(at(7, 8)), tri, 1u << 8, {0, -3, 0}, {3, 0, 0}},
        {"triangle side 2, back to vertex 0", point(at(7, 8)), tri, 2u << 8, {4, 3, 0}, {-3, 4, 0}},
        {"side of the point on it (Alt)", on_side_2, tri, 0x80, {4, 3, 0}, {-3, 4, 0}},
        {"second axis", point(at(7, 8)), axes, 2u << 8, {0, -30, 0}, {-30, 0, 0}},
    };
    for (const Case& c : cases) {
        GeomObject* parallel = object(TYPE_LINE, {c.through, c.straight}, 2);
        GeomObject* perpendicular = object(TYPE_LINE, {c.through, c.straight}, 2);
        // Both lines get the same parents and the same choice of side, so the pair of results
        // belongs to one direction.
        parallel->sides = perpendicular->sides = c.sides;
        ASSERT_EQ(run(compute_parallel_line, parallel), FINITE) << c.what;
        ASSERT_EQ(run(compute_perpendicular_line, perpendicular), FINITE) << c.what;
        const ValueRecord& p = c.through->values[0];
        expect_record(parallel->values[0], {p.x, p.y, 0}, c.what);
        // The parallel inherits the mark 255 when the line's direction is a point at infinity. The
        // perpendicular's direction is computed anew and comes out unmarked.
        expect_record(parallel->values[1], c.parallel, c.what);
        expect_record(perpendicular->values[0], {p.x, p.y, 0}, c.what);
        expect_record(perpendicular->values[1], c.perpendicular, c.what);
        EXPECT_EQ(perpendicular->values[1].z, 0) << c.what;
    }
}

TEST_F(StraightComputes, ParallelAndPerpendicularAtInfinityOrDegenerate) {
    struct Case {
        const char* what;
        Pt through;
        GeomObject* straight;
        uint32_t sides;
        // The two states often swap. Through the direction (1, 0), a line along (0, 1) has a
        // parallel at infinity but no perpendicular, and a line along (2, 0) the reverse: where
        // the wanted direction equals the given one, no line is fixed.
        uint8_t parallel, perpendicular;
    } cases[] = {
        {"through a direction across the line's", towards(1, 0), line(at(0, 0), {0, 1, 0}), 0, INFINITE, MISSING},
        {"through a direction along the line's", towards(1, 0), line(at(0, 0), {2, 0, 0}), 0, MISSING, INFINITE},
        {"through a direction, line at infinity", towards(1, 0), line(at(0, 0), {1, 1, 0}, OBJ_INFINITE), 0, INFINITE,
         MISSING},
        {"through a point, line at infinity", at(1, 1), line(at(0, 0), {1, 1, 0}, OBJ_INFINITE), 0, MISSING, MISSING},
        {"segment of no length", at(1, 1), segment(at(3, 3), at(3, 3)), 0, MISSING, MISSING},
        {"through a direction, segment of no length", towards(1, 0), segment(at(3, 3), at(3, 3)), 0, MISSING, INFINITE},
        {"side beyond the triangle", at(1, 1), triangle(at(0, 0), at(4, 0), at(4, 3)), 3u << 8, MISSING, MISSING},
        {"axes without an axis chosen", at(1, 1), with_records(TYPE_AXES, {{0, 0, 0, 0}, {30, 0, 0, 0}, {0, -30, 0, 0}}),
         0, MISSING, MISSING},
        {"a circle is no direction", at(1, 1), with_records(TYPE_CIRCLE, {{0, 0, 0, 0}, {1, 0, 1, 0}}), 0, MISSING,
         MISSING},
    };
    for (const Case& c : cases) {
        GeomObject* through = point(c.through);
        GeomObject* parallel = object(TYPE_LINE, {through, c.straight}, 2);
        GeomObject* perpendicular = object(TYPE_LINE, {through, c.straight}, 2);
        // A triangle has sides 0 to 2, so 3 must be refused, or the compute would read a record
        // past the closing copy. For axes, 0 means that no axis is chosen, while for a triangle it
        // is a valid side.
        parallel->sides = perpendicular->sides = c.sides;
        EXPECT_EQ(run(compute_parallel_line, parallel), c.parallel) << c.what;
        EXPECT_EQ(run(compute_perpendicular_line, perpendicular), c.perpendicular) << c.what;
    }
}

// ---------------------------------------------------------------- midpoints

TEST_F(StraightComputes, MidpointAndPointSymmetry) {
    struct Case {
        const char* what;
        Pt p, q;
        uint8_t state;
        // From (1, 2) and (5, 8) the midpoint is the mean (3, 5), and the image of p through q is
        // 2q - p, which is (9, 14).
        Rec midpoint, symmetric;  // of p through q
    } cases[] = {
        {"two points", at(1, 2), at(5, 8), FINITE, {3, 5, 0}, {9, 14, 0}},
        {"coincident points", at(3, 3), at(3, 3), FINITE, {3, 3, 0}, {3, 3, 0}},
        {"second at infinity", at(1, 2), towards(0, 1), INFINITE, {0, 1, 255}, {0, 1, 255}},
        {"first at infinity", towards(2, 1), at(1, 1), INFINITE, {2, 1, 255}, {2, 1, 255}},
        {"one direction twice", towards(1, 1), towards(-2, -2), INFINITE, {1, 1, 255}, {1, 1, 255}},
        {"two directions", towards(1, 0), towards(0, 1), MISSING, {}, {}},
    };
    for (const Case& c : cases) {
        GeomObject* p = point(c.p);
        GeomObject* q = point(c.q);
        GeomObject* midpoint = object(TYPE_POINT, {p, q}, 1);
        GeomObject* symmetric = object(TYPE_POINT, {p, q}, 1);
        ASSERT_EQ(run(compute_midpoint_of_two_points, midpoint), c.state) << c.what;
        // The second argument 0 asks for the symmetry. The function takes two arguments and so
        // cannot go through run, which means that its flags are compared whole and its records are
        // not checked for NaN.
        midpoint_or_point_symmetry(symmetric, 0);
        EXPECT_EQ(symmetric->flags, c.state) << c.what;
        if (c.state == MISSING) continue;
        // With one point at infinity, both results are that direction, whichever parent it was.
        // Two equal directions give the first one, even if the other points the opposite way, and
        // two different ones give nothing.
        expect_record(midpoint->values[0], c.midpoint, c.what);
        expect_record(symmetric->values[0], c.symmetric, c.what);
    }
}

TEST_F(StraightComputes, MidpointAndBisectorOfASegmentOrSide) {
    // Four vertices and the closing copy. Side 2 runs from (4, 2) to (0, 6), so its middle is (2,
    // 4), and side 3 needs the fifth record to get back to (0, 0).
    GeomObject* quad = with_records(TYPE_POLYGON,
                                    {{0, 0, 0, 0}, {4, 0, 0, 0}, {4, 2, 0, 0}, {0, 6, 0, 0}, {0, 0, 0, 0}});
    struct Case {
        const char* what;
        GeomObject* parent;
        // Here the side number stands in the low bits of sides, unlike the parallels and
        // perpendiculars, which keep it from bit 8 up.
        uint32_t sides;
        uint8_t state;
        Rec midpoint, normal;
    } cases[] = {
        {"segment", segment(at(0, 0), at(4, 2)), 0, FINITE, {2, 1, 0}, {2, -4, 0}},
        {"polygon side 2", quad, 2, FINITE, {2, 4, 0}, {4, 4, 0}},
        {"polygon side 3, back to vertex 0", quad, 3, FINITE, {0, 3, 0}, {-6, 0, 0}},
        {"side beyond the polygon", quad, 4, MISSING, {}, {}},
    };
    for (const Case& c : cases) {
        GeomObject* midpoint = object(TYPE_POINT, {c.parent}, 1);
        GeomObject* bisector = object(TYPE_LINE, {c.parent}, 2);
        midpoint->sides = bisector->sides = c.sides;
        ASSERT_EQ(run(compute_midpoint_of_segment, midpoint), c.state) << c.what;
        ASSERT_EQ(run(compute_bisector_of_segment, bisector), c.state) << c.what;
        if (c.state == MISSING) continue;
        expect_record(midpoint->values[0], c.midpoint, c.what);
        expect_record(bisector->values[0], c.midpoint, c.what);
        // The normal is the side's difference (x, y) turned into (y, -x): the segment (4, 2) gives
        // (2, -4), and polygon side 3 with (0, -6) gives (-6, 0).
        expect_record(bisector->values[1], c.normal, c.what);
    }
    // The midpoint of a segment of no length is its one point; it has no bisector.
    GeomObject* dot = segment(at(3, 3), at(3, 3));
    GeomObject* midpoint = object(TYPE_POINT, {dot}, 1);
    EXPECT_EQ(run(compute_midpoint_of_segment, midpoint), FINITE);
    expect_record(midpoint->values[0], {3, 3, 0}, "segment of no length");
    // Without length there is no direction to be square to, so the bisector is missing although
    // its midpoint is known.
    EXPECT_EQ(run(compute_bisector_of_segment, object(TYPE_LINE, {dot}, 2)), MISSING);
}

TEST_F(StraightComputes, BisectorOfTwoPoints) {
    struct Case {
        const char* what;
        Pt p, q;
        uint8_t state;
    } cases[] = {
        {"two points", at(0, 0), at(4, 2), FINITE},
        {"coincident points", at(1, 1), at(1, 1), MISSING},
        {"one at infinity", towards(1, 0), at(4, 2), INFINITE},
        {"both at infinity", towards(1, 0), towards(1, 0), MISSING},
    };
    for (const Case& c : cases) {
        GeomObject* o = object(TYPE_LINE, {point(c.p), point(c.q)}, 2);
        ASSERT_EQ(run(compute_bisector_of_two_points, o), c.state) << c.what;
        if (c.state == FINITE) {
            // The expected records are written out because the table has a single finite case: (0,
            // 0) and (4, 2) have the middle (2, 1) and the normal (2, -4).
            expect_record(o->values[0], {2, 1, 0}, c.what);
            expect_record(o->values[1], {2, -4, 0}, c.what);
        } else if (c.state == INFINITE) {
            // A bisector at infinity is told by its flag alone. Its records keep what they held
            // before, so code that reads them has to look at the flag first.
            EXPECT_EQ(o->values[0].x, -99) << "the records stay";
        }
    }
}

TEST_F(StraightComputes, AngleBisector) {
    struct Case {
        const char* what;
        Pt a, vertex, c;
        uint8_t state;
        // The longer arm is cut to the length of the shorter and the two are added: arms (10, 0)
        // and (0, 5) become (5, 0) and (0, 5), with the sum (5, 5). Without the cut the sum would
        // lean towards the longer arm.
        Rec through, direction;
    } cases[] = {
        {"longer first arm", at(10, 0), at(0, 0), at(0, 5), FINITE, {0, 0, 0}, {5, 5, 0}},
        {"shorter first arm", at(3, 0), at(0, 0), at(0, 6), FINITE, {0, 0, 0}, {3, 3, 0}},
        {"equal arms", at(2, 1), at(1, 1), at(1, 2), FINITE, {1, 1, 0}, {1, 1, 0}},
        {"straight angle: square to VA", at(-2, 0), at(0, 0), at(5, 0), FINITE, {0, 0, 0}, {0, -2, 0}},
        {"vertex at infinity: halfway, along it", at(2, 0), towards(0, 1), at(4, 6), FINITE, {3, 3, 0}, {0, 1, 255}},
        {"point on the vertex", at(1, 1), at(1, 1), at(0, 5), MISSING, {}, {}},
        {"second point on the vertex", at(3, 0), at(1, 1), at(1, 1), MISSING, {}, {}},
        {"first point at infinity", towards(1, 0), at(0, 0), at(0, 5), MISSING, {}, {}},
        {"last point at infinity", at(1, 0), at(0, 0), towards(0, 5), MISSING, {}, {}},
    };
    for (const Case& c : cases) {
        GeomObject* o = object(TYPE_LINE, {point(c.a), point(c.vertex), point(c.c)}, 2);
        // In a straight angle the equal arms cancel out, so the first arm is turned instead: (-2,
        // 0) becomes (0, -2). With the vertex at infinity the arms are parallel, and the bisector
        // passes halfway between the outer points, (2, 0) and (4, 6), at (3, 3).
        ASSERT_EQ(run(compute_angle_bisector, o), c.state) << c.what;
        if (c.state == MISSING) continue;
        expect_record(o->values[0], c.through, c.what);
        expect_record(o->values[1], c.direction, c.what);
    }
}

}  // namespace
