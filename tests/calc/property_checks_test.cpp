// The property checks on objects built in code: each side of every
// tolerance, the side or axis a check reads, the ends of bounded objects,
// and which of the two answer boxes is shown.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "calc/calc_internal.h"
#include "conics/conic_geometry.h"
#include "figure/figure.h"
#include "shell/toolbox/text_boxes.h"
#include "tests/calc/object_board.h"

namespace {

struct Board : ObjectBoard {
    TextBox answers[2] = {};
    TextBox* answer_block[2] = {&answers[0], &answers[1]};

    GeomObject* point(double x, double y) { return make(TYPE_POINT, {{x, y, 0, 0}}); }
    GeomObject* segment(double x0, double y0, double x1, double y1) {
        return make(TYPE_SEGMENT, {{x0, y0, 0, 0}, {x1, y1, 0, 0}});
    }
    // A property check of the kind with both answer boxes, the second shown.
    GeomObject* check(int kind, std::vector<GeomObject*> parents, uint32_t sides = 0) {
        GeomObject* c = make(TYPE_PROPERTY, {}, std::move(parents));
        c->kind = &tool_kinds[kind];
        c->values = reinterpret_cast<ValueRecord*>(answer_block);
        c->sides = sides;
        c->text_box = &answers[1];
        return c;
    }
};

using Compute = void (*)(GeomObject*);

// Whether the check shows its first answer ("holds") after computing.
bool holds(Board& b, Compute compute, GeomObject* check) {
    check->text_box = nullptr;
    compute(check);
    EXPECT_NE(check->text_box, nullptr);
    return check->text_box == &b.answers[0];
}

TEST(PropertyChecks, CollinearAndEquidistantPoints) {
    Board b;
    const struct {
        double cx, cy;
        bool collinear;
    } three[] = {{1, 0, true}, {0, 0, true}, {1000, 0.5e-7, true}, {1000, 2e-7, false}, {2, 2.001, false}};
    for (const auto& c : three) {
        GeomObject* check = b.check(KIND_COL_CHECK, {b.point(0, 0), b.point(1, 0), b.point(c.cx, c.cy)});
        EXPECT_EQ(holds(b, compute_collinear_check, check), c.collinear) << c.cx << ' ' << c.cy;
    }
    const struct {
        double cx;
        bool equidistant;
    } far[] = {{5, true}, {5 + 5e-10, true}, {5 + 1e-8, false}};
    for (const auto& c : far) {
        GeomObject* check = b.check(KIND_EQUI_CHECK, {b.point(0, 0), b.point(3, 4), b.point(c.cx, 0)});
        EXPECT_EQ(holds(b, compute_equidistant_check, check), c.equidistant) << c.cx;
    }
}

TEST(PropertyChecks, ParallelAndPerpendicularDirections) {
    Board b;
    GeomObject* level = b.segment(0, 0, 1, 0);
    EXPECT_TRUE(holds(b, compute_parallel_check, b.check(KIND_PAR_CHECK, {level, b.segment(0, 0, 1000, 1e-7)})));
    EXPECT_FALSE(holds(b, compute_parallel_check, b.check(KIND_PAR_CHECK, {level, b.segment(0, 0, 1, 0.001)})));
    EXPECT_TRUE(holds(b, compute_perpendicular_check, b.check(KIND_PERP_CHECK, {level, b.segment(0, 0, 5e-7, 1000)})));
    EXPECT_FALSE(holds(b, compute_perpendicular_check, b.check(KIND_PERP_CHECK, {level, b.segment(0, 0, 5e-6, 1000)})));
    // A triangle's side by its selector byte; an axes object's chosen axis.
    GeomObject* corners[3] = {b.point(0, 0), b.point(3, 0), b.point(0, 4)};
    GeomObject* triangle = b.make(TYPE_TRIANGLE, {{0, 0, 0, 0}, {3, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 0, 0}},
                                  {corners[0], corners[1], corners[2]});
    GeomObject* upright = b.make(TYPE_LINE, {{7, 7, 0, 0}, {0, -2, 0, 0}});
    EXPECT_TRUE(holds(b, compute_parallel_check, b.check(KIND_PAR_CHECK, {triangle, upright}, 2)));
    EXPECT_FALSE(holds(b, compute_parallel_check, b.check(KIND_PAR_CHECK, {triangle, upright}, 1)));
    GeomObject* axes = b.make(TYPE_AXES, {{0, 0, 0, 0}, {30, 0, 0, 0}, {0, -30, 0, 0}});
    EXPECT_TRUE(holds(b, compute_perpendicular_check, b.check(KIND_PERP_CHECK, {axes, level}, 2)));
    EXPECT_FALSE(holds(b, compute_perpendicular_check, b.check(KIND_PERP_CHECK, {axes, level}, 1)));
    EXPECT_EQ(straight_directions_test(b.check(KIND_PAR_CHECK, {axes, level}, 1), 0), 1);
}

TEST(PropertyChecks, PointOnEachKindOfObject) {
    Board b;
    GeomObject* circle = b.make(TYPE_CIRCLE, {{0, 0, 0, 0}, {5, 0, 5, 0}});
    // An arc from (5, 0) over (0, 5) to (-5, 0) about the origin.
    GeomObject* arc = b.make(TYPE_ARC, {{5, 0, 0, 0}, {0, 5, 0, 0}, {-5, 0, 0, 0}, {0, 0, 5, 0}});
    GeomObject* segment = b.segment(0, 0, 10, 0);
    GeomObject* ray = b.make(TYPE_RAY, {{0, 0, 0, 0}, {1, 0, 0, 0}});
    GeomObject* line = b.make(TYPE_LINE, {{0, 0, 0, 0}, {1, 0, 0, 0}});
    GeomObject* triangle = b.make(TYPE_TRIANGLE, {{0, 0, 0, 0}, {3, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 0, 0}},
                                  {b.point(0, 0), b.point(3, 0), b.point(0, 4)});
    GeomObject* axes = b.make(TYPE_AXES, {{0, 0, 0, 0}, {30, 0, 0, 0}, {0, -30, 0, 0}});
    ConicWork w{};
    w.a = 1, w.c = 1, w.f = -900;  // x² + y² = 30²
    const double none[5] = {};
    classify_conic(w, none, none);
    // The projection measures from the conic's first finite defining point.
    GeomObject* conic = b.make(TYPE_CONIC, std::vector<ValueRecord>(CONIC_VALUE_COUNT), {b.point(0, 30)});
    write_conic_data(conic, conic_data_from(w, 0));
    const struct {
        GeomObject* object;
        double x, y;
        uint32_t sides;
        bool on;
        const char* what;
    } cases[] = {
        {circle, 3, 4, 0, true, "on the circle"},
        {circle, 3, 4.001, 0, false, "off the circle"},
        {arc, 3, 4, 0, true, "on the arc"},
        {arc, 5, 0, 0, true, "at the arc's end"},
        {arc, 0, -5, 0, false, "on the arc's circle beyond its chord"},
        {segment, 10, 0, 0, true, "at the segment's end"},
        {segment, 11, 0, 0, false, "on the segment's line beyond its end"},
        {segment, 5, 1e-6, 0, false, "beside the segment"},
        {ray, 0, 0, 0, true, "at the ray's origin"},
        {ray, -1, 0, 0, false, "behind the ray's origin"},
        {line, -1, 0, 0, true, "on the line"},
        {triangle, 0, 2, 0, true, "on the triangle's last side"},
        {triangle, 1, 1, 0, false, "inside the triangle"},
        {axes, 0, -60, 0x200, true, "on the second axis"},
        {axes, 0, -60, 0x100, false, "off the first axis"},
        {conic, 30, 0, 0, true, "on the conic"},
        {conic, 31, 0, 0, false, "off the conic"},
    };
    for (const auto& c : cases) {
        GeomObject* check = b.check(KIND_ISON_CHECK, {b.point(c.x, c.y), c.object}, c.sides);
        EXPECT_EQ(holds(b, compute_member_check, check), c.on) << c.what;
    }
}

TEST(PropertyChecks, ACheckWithoutAnswerBoxesShowsNone) {
    Board b;
    GeomObject* check = b.check(KIND_COL_CHECK, {b.point(0, 0), b.point(1, 0), b.point(2, 0)});
    check->values = nullptr;
    check->text_box = nullptr;
    compute_collinear_check(check);
    EXPECT_EQ(check->text_box, nullptr);
}

}  // namespace
