// The transformation driver: a point goes to the caller; any other object
// is rebuilt from the images of its defining points, with the source's
// kind and display bytes, and follows its source when a point moves; a
// transformation that fails or is refused ends the construction cleanly.
#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/extender.h"
#include "shell/shell.h"
#include "tests/support/program_screen.h"
#include "tests/view/figure_builder.h"
#include "view/configure_tool.h"
#include "view/operations.h"

namespace {

using namespace figure_builder;

constexpr double NEAR = 1e-9;
constexpr uint8_t DEGREES = 4 << 5 | 1;  // the unit code of an angle in degrees
constexpr uint8_t TEMPORARY_MARKS = OBJ_MARK | OBJ_PICKED | OBJ_DELETE | OBJ_NEW;

struct Answer {
    uint8_t complete;
    int16_t method;
    GeomObject* object;
};

using PointMap = std::function<ValueRecord(const ValueRecord&)>;

class TransformDriver : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(start_figure());
        reset_construction_state();
        for (ToolKind& kind : tool_kinds) clear_variant_type_marks(&kind);
        limit = extender_limit();
    }
    void TearDown() override {
        extender_set_limit(limit);
        memory_reserve.reserve_spent = 0;
        memory_reserve.probing = 0;
        while (in_sub_construction) leave_sub_construction();
        object_list_clear(current_figure->picked);
        for (ToolKind& kind : tool_kinds) clear_variant_type_marks(&kind);
        current_kind = nullptr;
        tool_state.mode = ToolMode::pointer;
        init_screen_port();
    }

    // One click on candidate (picked with this side or axis byte), the
    // tool configured for it as after every event.
    static Answer click(GeomObject* candidate, uint8_t selector = 0) {
        object_list_clear(candidates);
        object_list_append(candidates, candidate, selector);
        expected_type_list_clear(&expected_types);
        build_expected_type_list(&expected_types, current_kind);
        pick_state.tool_fresh = 255;
        Answer answer{0, -2, reinterpret_cast<GeomObject*>(1)};
        answer.complete = tool_transformation(&answer.method, &answer.object);
        return answer;
    }
    // The picks in order with `row` current; the last click's answer.
    static Answer transform(int16_t row, std::initializer_list<GeomObject*> picks) {
        current_kind = &tool_kinds[row];
        Answer answer{};
        for (GeomObject* p : picks) answer = click(p);
        return answer;
    }
    static GeomObject* number(double value, uint8_t unit) {
        GeomObject* n = make_object(KIND_NUM, 0, {}, {at(0, 0, value)});
        n->dash = static_cast<int16_t>(unit << 8);
        return n;
    }
    static std::vector<GeomObject*> picks() {
        const ObjectList* picked = current_figure->picked;
        return {picked->objects, picked->objects + object_list_count(picked)};
    }
    static bool unmarked(int16_t row) {
        for (const uint16_t* w = tool_kinds[row].methods[0]->signature; *w; ++w)
            if (*w & (SIG_MARK_A | SIG_MARK_B)) return false;
        return true;
    }
    static bool no_temporary_marks() {
        for (GeomObject* o : figure_objects())
            if (o->flags & TEMPORARY_MARKS) return false;
        return true;
    }
    // The construction under `row` is over, whatever it gave.
    static void expect_construction_ended(int16_t row, const char* what) {
        EXPECT_FALSE(in_sub_construction) << what;
        EXPECT_EQ(current_kind, &tool_kinds[row]) << what;
        EXPECT_TRUE(picks().empty()) << what;
        EXPECT_TRUE(unmarked(row)) << what;
        EXPECT_TRUE(no_temporary_marks()) << what;
    }
    static void recompute_figure() {
        for (GeomObject* o : figure_objects()) update_object_flags(o);
    }
    static void expect_at(const ValueRecord& got, const ValueRecord& want, const std::string& what) {
        EXPECT_NEAR(got.x, want.x, NEAR) << what;
        EXPECT_NEAR(got.y, want.y, NEAR) << what;
    }
    static bool is_kind(const GeomObject* o, int16_t row) { return o->kind == &tool_kinds[row]; }

    size_t limit = 0;
};

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// ------------------------------------------------------------- points

// A point, or a point picked twice, is transformed by the caller from the
// picks; nothing is built here.
TEST_F(TransformDriver, APointIsLeftToTheCaller) {
    GeomObject* a = point(10, 20);
    GeomObject* o = point(100, 100);
    GeomObject* v = make_object(KIND_VEC, 0, {point(0, 0), point(30, 0)}, {at(0, 0), at(30, 0)});
    GeomObject* c = circle(50, 50, 30);
    GeomObject* angle = number(std::numbers::pi / 2, DEGREES);
    struct Case {
        const char* what;
        int16_t row;
        std::vector<GeomObject*> picks;
    } cases[] = {
        {"rotation: the point first of two", KIND_ROT, {a, o, angle}},
        {"translation", KIND_TRAN, {a, v}},
        {"inversion, the circle picked first", KIND_INV, {c, a}},
        {"a point about itself", KIND_SYM, {a, a}},
    };
    const int16_t count = current_figure->count;
    for (const Case& t : cases) {
        current_kind = &tool_kinds[t.row];
        Answer answer{};
        for (GeomObject* p : t.picks) answer = click(p);
        EXPECT_EQ(answer.complete, 255) << t.what;
        EXPECT_EQ(answer.method, 0) << t.what;
        EXPECT_EQ(picks(), t.picks) << t.what;
        EXPECT_EQ(current_figure->count, count) << t.what;
        EXPECT_FALSE(in_sub_construction) << t.what;
        uint8_t created = 0;
        GeomObject* image = create_object(answer.method, &created, 255, 1, 0);
        ASSERT_NE(image, nullptr) << t.what;
        EXPECT_EQ(image->parents[0], a) << t.what;
        object_list_clear(current_figure->picked);
        clear_variant_type_marks(current_kind);
        delete_object(image);
    }
}

// ------------------------------------------------------------ triangles

// Each transformation maps a triangle vertex by vertex; the mirror of a
// reflection is read through the side it was picked by.
TEST_F(TransformDriver, EachTransformationMapsATriangleThroughItsVertices) {
    GeomObject* triangle = polygon({at(120, 80), at(160, 90), at(130, 140)});
    GeomObject* o = point(100, 100);
    GeomObject* v = make_object(KIND_VEC, 0, {point(0, 0), point(30, -20)}, {at(0, 0), at(30, -20)});
    GeomObject* mirror = polygon({at(0, 0), at(200, 0), at(200, 200)});  // side 1: x = 200
    GeomObject* quarter = number(std::numbers::pi / 2, DEGREES);
    GeomObject* two = number(2, 0);
    struct Case {
        const char* what;
        int16_t row;
        std::vector<GeomObject*> by;
        uint8_t selector;
        PointMap f;
    } cases[] = {
        {"translation", KIND_TRAN, {v}, 0, [](const ValueRecord& p) { return at(p.x + 30, p.y - 20); }},
        {"reflection in a side", KIND_REFL, {mirror}, 1, [](const ValueRecord& p) { return at(400 - p.x, p.y); }},
        {"point symmetry", KIND_SYM, {o}, 0, [](const ValueRecord& p) { return at(200 - p.x, 200 - p.y); }},
        // A quarter turn counter-clockwise on the screen, whose y points down.
        {"rotation", KIND_ROT, {o, quarter}, 0, [](const ValueRecord& p) { return at(p.y, 200 - p.x); }},
        {"dilation", KIND_DIL, {two, o}, 0, [](const ValueRecord& p) { return at(2 * p.x - 100, 2 * p.y - 100); }},
    };
    for (const Case& t : cases) {
        current_kind = &tool_kinds[t.row];
        click(triangle);
        Answer answer{};
        for (GeomObject* p : t.by) answer = click(p, t.selector);
        expect_construction_ended(t.row, t.what);
        EXPECT_EQ(answer.complete, 0) << t.what;
        GeomObject* image = answer.object;
        ASSERT_NE(image, nullptr) << t.what;
        EXPECT_TRUE(is_kind(image, KIND_TR)) << t.what;
        EXPECT_FALSE(image->flags & OBJ_MISSING) << t.what;
        for (int i = 0; i < 4; i++) expect_at(image->values[i], t.f(triangle->values[i]), t.what);
        for (int j = 0; j < 3; j++) {
            EXPECT_TRUE(is_kind(image->parents[j], t.row)) << t.what;
            EXPECT_EQ(image->parents[j]->parents[0], triangle->parents[j]) << t.what;
        }
    }
}

// The vertices' images show as their vertices do, with their display
// bytes; the image triangle takes the triangle's; and the image follows
// when a vertex moves.
TEST_F(TransformDriver, AReflectedTriangleKeepsTheLookOfItsPartsAndFollowsThem) {
    GeomObject* triangle = polygon({at(120, 80), at(160, 90), at(130, 140)});
    GeomObject* a = triangle->parents[0];
    GeomObject* hidden = triangle->parents[2];
    a->colour = 4;
    a->style = 3;
    hidden->flags &= static_cast<uint8_t>(~OBJ_SHOWN);
    triangle->colour = 0x52;
    triangle->thickness = 2;
    triangle->dash = 0x0603;
    triangle->style = 1;
    GeomObject* mirror = line(0, 100, 1, 0);  // y = 100
    const int16_t count = current_figure->count;

    Answer answer = transform(KIND_REFL, {triangle, mirror});
    GeomObject* image = answer.object;
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(current_figure->count, count + 4);
    EXPECT_EQ(image->number, count + 4);
    EXPECT_EQ(image->colour, 0x52);
    EXPECT_EQ(image->thickness, 2);
    EXPECT_EQ(image->dash, 0x0603);
    EXPECT_EQ(image->style, 1);
    EXPECT_TRUE(image->flags & OBJ_SHOWN);
    EXPECT_EQ(image->parents[0]->colour, 4);
    EXPECT_EQ(image->parents[0]->style, 3);
    EXPECT_TRUE(image->parents[1]->flags & OBJ_SHOWN);
    EXPECT_FALSE(image->parents[2]->flags & OBJ_SHOWN);

    a->values[0] = at(110, 60);
    recompute_figure();
    expect_at(image->values[0], at(110, 140), "the moved vertex");
    expect_at(image->values[3], at(110, 140), "the closing record");
    expect_at(image->values[2], at(130, 60), "a vertex that stayed");

    // The same reflection again answers the same objects: nothing is made
    // and the hidden vertex's image stays hidden.
    answer = transform(KIND_REFL, {triangle, mirror});
    EXPECT_EQ(answer.object, image);
    EXPECT_EQ(current_figure->count, count + 4);
    EXPECT_FALSE(image->parents[2]->flags & OBJ_SHOWN);
}

// -------------------------------------------------------------- shapes

// Every shape becomes the same shape through the images of its points,
// under a quarter turn about (100, 100): one-point lines, rays and circles
// take their two-point method, and lines of other kinds the line through
// two of their points, with hidden points on the source where needed.
TEST_F(TransformDriver, EveryShapeIsRebuiltFromTheImagesOfItsPoints) {
    const PointMap f = [](const ValueRecord& p) { return at(p.y, 200 - p.x); };
    const PointMap turn = [](const ValueRecord& d) { return at(d.y, -d.x); };  // a direction
    // Each source on points of its own, so that no image exists already.
    auto seg = [](int16_t row, int16_t method, ValueRecord second) {
        return [=] { return make_object(row, method, {point(130, 60), point(160, 100)}, {at(130, 60), second}); };
    };
    auto lines = [](int16_t row, ValueRecord direction) {
        return [=] { return make_object(row, 0, {point(90, 150), line(0, 40, 1, 0)}, {at(90, 150), direction}); };
    };
    enum class Shape { vertices, circle, line, ray };
    struct Case {
        const char* what;
        std::function<GeomObject*()> make;
        int16_t row, method;
        int16_t made;  // objects the transformation adds
        Shape shape;
        int records;   // vertex records to compare
    } cases[] = {
        {"segment", seg(KIND_SEG, 0, at(160, 100)), KIND_SEG, 0, 3, Shape::vertices, 2},
        {"vector", seg(KIND_VEC, 0, at(160, 100)), KIND_VEC, 0, 3, Shape::vertices, 2},
        {"quadrilateral",
         [] {
             return make_object(KIND_POL, 0, {point(120, 80), point(160, 90), point(150, 130), point(110, 120)},
                                {at(120, 80), at(160, 90), at(150, 130), at(110, 120), at(120, 80)});
         },
         KIND_POL, 0, 5, Shape::vertices, 5},
        {"arc",
         [] {
             return make_object(KIND_ARC, 0, {point(130, 60), point(160, 100), point(90, 150)},
                                {at(130, 60), at(160, 100), at(90, 150), at(0, 0)});
         },
         KIND_ARC, 0, 4, Shape::vertices, 3},
        {"circle by centre and radius", [] { return circle(140, 100, 25); }, KIND_CIR, 1, 4, Shape::circle, 0},
        {"circle by centre and point", seg(KIND_CIR, 1, at(160, 100, 50)), KIND_CIR, 1, 3, Shape::circle, 0},
        {"line by a point", [] { return line(120, 70, 3, 1); }, KIND_LINE, 1, 4, Shape::line, 0},
        {"line by two points", seg(KIND_LINE, 1, at(30, 40)), KIND_LINE, 1, 3, Shape::line, 0},
        {"ray by a point", [] { return ray(120, 70, -1, 2); }, KIND_RAY, 1, 4, Shape::ray, 0},
        {"parallel", lines(KIND_PAR, at(1, 0)), KIND_LINE, 1, 5, Shape::line, 0},
        {"perpendicular", lines(KIND_PERP, at(0, -1)), KIND_LINE, 1, 5, Shape::line, 0},
    };
    GeomObject* o = point(100, 100);
    GeomObject* quarter = number(std::numbers::pi / 2, DEGREES);
    for (const Case& t : cases) {
        GeomObject* s = t.make();
        const int16_t count = current_figure->count;
        GeomObject* image = transform(KIND_ROT, {s, o, quarter}).object;
        expect_construction_ended(KIND_ROT, t.what);
        ASSERT_NE(image, nullptr) << t.what;
        EXPECT_TRUE(is_kind(image, t.row)) << t.what;
        EXPECT_EQ(image->method, t.method) << t.what;
        EXPECT_EQ(image->value_count, s->value_count) << t.what;
        EXPECT_EQ(current_figure->count, count + t.made) << t.what;
        EXPECT_FALSE(image->flags & (OBJ_MISSING | OBJ_INFINITE)) << t.what;
        for (int i = 0; i < t.records; i++) expect_at(image->values[i], f(s->values[i]), t.what);
        const ValueRecord* v = image->values;
        const ValueRecord* w = s->values;
        switch (t.shape) {
        case Shape::vertices: break;
        case Shape::circle:
            expect_at(v[0], f(w[0]), t.what);
            EXPECT_NEAR(v[1].z, w[1].z, NEAR) << t.what;
            break;
        case Shape::ray:
            expect_at(v[0], f(w[0]), t.what);
            EXPECT_GT(v[1].x * turn(w[1]).x + v[1].y * turn(w[1]).y, 0) << t.what << ": the same way";
            [[fallthrough]];
        case Shape::line: {
            const ValueRecord on = f(w[0]), d = turn(w[1]);
            EXPECT_NEAR(cross(v[1].x, v[1].y, d.x, d.y), 0, NEAR) << t.what << ": parallel";
            EXPECT_NEAR(cross(on.x - v[0].x, on.y - v[0].y, v[1].x, v[1].y), 0, NEAR) << t.what << ": through";
            break;
        }
        }
        // Only the images of shown final points show.
        GeomObject* next = nullptr;
        for (GeomObject* x = object_by_number(count + 1); x != image; x = next_object(x, &next) ? next : nullptr) {
            const bool of_a_parent = is_kind(x, KIND_ROT) && x->parents[0]->kind != &tool_kinds[KIND_PT_ON];
            EXPECT_EQ((x->flags & OBJ_SHOWN) != 0, of_a_parent) << t.what << ", object " << x->number;
        }
    }
}

// A conic is rebuilt through the images of its five points, whatever its
// compute makes of them.
TEST_F(TransformDriver, AConicIsRebuiltThroughTheImagesOfItsFivePoints) {
    const ValueRecord at_points[] = {at(100, 50), at(150, 80), at(160, 130), at(110, 160), at(60, 110)};
    std::vector<GeomObject*> points;
    for (const ValueRecord& p : at_points) points.push_back(point(p.x, p.y));
    GeomObject* conic = make_object(KIND_CON, 0, {points[0], points[1], points[2], points[3], points[4]}, at_points, 5);
    GeomObject* o = point(100, 100);
    const int16_t count = current_figure->count;
    GeomObject* image = transform(KIND_SYM, {conic, o}).object;
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(is_kind(image, KIND_CON));
    EXPECT_EQ(image->method, 0);
    EXPECT_EQ(current_figure->count, count + 6);
    ASSERT_EQ(image->parent_count, 5);
    for (int j = 0; j < 5; j++) {
        EXPECT_TRUE(is_kind(image->parents[j], KIND_SYM)) << j;
        EXPECT_EQ(image->parents[j]->parents[0], points[j]) << j;
        expect_at(image->parents[j]->values[0], at(200 - at_points[j].x, 200 - at_points[j].y), "image point");
    }
}

// A segment reflected in itself: the mirror is the segment picked again.
TEST_F(TransformDriver, AnObjectMayBeItsOwnMirror) {
    GeomObject* s = segment(50, 50, 150, 100);
    GeomObject* image = transform(KIND_REFL, {s, s}).object;
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(is_kind(image, KIND_SEG));
    expect_at(image->values[0], s->values[0], "first end");
    expect_at(image->values[1], s->values[1], "second end");
}

// ------------------------------------------------------------ failures

// A source whose parents are not all points cannot be rebuilt from point
// images: nothing is made and the construction ends.
TEST_F(TransformDriver, ASourceBuiltOfOtherObjectsIsRefused) {
    GeomObject* side = segment(0, 0, 40, 0);
    GeomObject* odd = make_object(KIND_POL, 0, {point(10, 10), side, point(60, 90)},
                                  {at(10, 10), at(0, 0), at(60, 90), at(10, 10)});
    GeomObject* mirror = line(0, 100, 1, 0);
    const int16_t count = current_figure->count;
    Answer answer = transform(KIND_REFL, {odd, mirror});
    EXPECT_EQ(answer.complete, 0);
    EXPECT_EQ(answer.method, 0);
    EXPECT_EQ(answer.object, nullptr);
    EXPECT_EQ(current_figure->count, count);
    expect_construction_ended(KIND_REFL, "refused");
}

// Whatever allocation fails, the objects made so far stay, the
// transformation is the current kind again and nothing stays open.
TEST_F(TransformDriver, AFailureAnywhereEndsTheConstructionCleanly) {
    GeomObject* source = circle(140, 100, 25);
    GeomObject* mirror = line(0, 100, 1, 0);
    bool failed = false, built = false;
    for (size_t budget = 0; !built && budget < 40000; budget += 16) {
        current_kind = &tool_kinds[KIND_REFL];
        click(source);
        const int16_t count = current_figure->count;
        // Failures are final: no reserve block is given up to retry them.
        memory_reserve.probing = 255;
        extender_set_limit(extender_bytes_in_use() + budget);
        Answer answer = click(mirror);
        extender_set_limit(limit);
        memory_reserve.probing = 0;
        expect_construction_ended(KIND_REFL, "after a failure");
        ASSERT_EQ(answer.complete, 0) << budget;
        ASSERT_GE(current_figure->count, count) << budget;
        if (answer.object != nullptr) {
            built = true;
            EXPECT_EQ(current_figure->count, count + 4);
            EXPECT_TRUE(is_kind(answer.object, KIND_CIR));
        } else {
            failed = true;
            ASSERT_LT(current_figure->count, count + 4) << budget;
            // What the failure left goes, so that the next try starts afresh.
            while (current_figure->count > count) delete_object(object_by_number(current_figure->count));
        }
    }
    EXPECT_TRUE(failed);
    EXPECT_TRUE(built);
}

}  // namespace
