// Figure files: a figure of every object type that can be read saved,
// read back into a new figure and saved again to the same bytes and the
// same values; malformed files, each refused whole with its line and the
// figure as it was; labels and the window centre.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "calc/formula_texts.h"
#include "docs/docs.h"
#include "docs/figure_files.h"
#include "docs/figure_text.h"
#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "figure/interactions.h"
#include "platform/dos.h"
#include "shell/shell.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"
#include "tests/docs/figure_fixture.h"
#include "view/locus_redefine.h"
#include "view/view.h"

namespace {


// The common ground of these tests: SetUp puts a new empty figure, which already holds the origin
// as object 1 and the axes as object 2, into the global current_figure, and the helpers append to
// it. Numbers follow the order of building, so the first object a test makes is 3. Tests look
// objects up by number after a reading, because the reading puts another figure in current_figure.
class FigureFiles : public ::testing::Test {
  protected:
    // The order matters to the tests that read back by number: the first pair becomes object 3,
    // the second object 4 and the third object 5. All are whole pixels except the 61.25, which
    // checks that a fraction survives.
    static constexpr double start_places[5][2] = {{31, -45}, {32, 90}, {-120, 61.25}, {100, 100}, {-60, -90}};
    void SetUp() override {
        start_empty_figure();
        // Thirty pixels make one unit in the file, so expected texts can be worked out by hand: x
        // = 31 is 31 / 30 = 1.0333..., and y = -45 is 1.5, since y grows downwards on the screen
        // and upwards in the file.
        length_scale = 30;
        input.last_modifiers = 0;
    }
    // The count lives in a global that outlasts the fixture, so it is set back here and one test's
    // allocations cannot colour the next.
    void TearDown() override { memory_reserve.reserve_spent = 0; }

    // An object of the kind on the picks, by the method the picks fit.
    GeomObject* build(int16_t kind_row, std::initializer_list<Pick> picks, int16_t values = -1,
                      std::initializer_list<ValueRecord> block = {}) {
        return build_object(kind_row, picks, values, block);
    }
    // A free point has no parents; its place goes in through the first record of the block, in
    // pixels.
    GeomObject* point(double x, double y) { return build(KIND_PT, {}, -1, {{x, y, 0, 0}}); }
    // The picks take the letters of the formula in order, a for the first and b for the second;
    // left and top place its box in pixels.
    GeomObject* formula(std::initializer_list<Pick> picks, const char* text, int16_t left, int16_t top) {
        return build_formula(picks, text, left, top);
    }

    // A regular pentagon as its tool builds it: the generator on the centre
    // and the first vertex holds the records of the further vertices, three
    // points share them, and the polygon runs through all five.
    void regular_pentagon(GeomObject* centre, GeomObject* vertex) {
        const int16_t sides = 5;
        ValueRecord* block = construction_block;
        // The first two records are working data: the centre, then the first vertex with the turn
        // between neighbours in z, here 6.2832 / 5 = 1.2566 radians.
        block[0] = ValueRecord{centre->values[0].x, centre->values[0].y, 0, 0};
        block[1] = ValueRecord{vertex->values[0].x, vertex->values[0].y, 6.283185307179586 / sides, 0};
        // Made without its compute, which reads the block before the records.
        current_kind = &tool_kinds[KIND_PREG];
        // The picks become the parents of the next object, so the list is emptied first and filled
        // in the order the kind expects, centre before vertex.
        object_list_clear(current_figure->picked);
        object_list_append(current_figure->picked, centre, 0);
        object_list_append(current_figure->picked, vertex, 0);
        // Seven records are needed: the two working ones and one for each of the five vertices
        // that regular_polygon_vertex fills in behind them.
        variable_value_count = sides + 2;
        GeomObject* generator = create_object(1, nullptr, 0, 1, 255);
        ASSERT_NE(generator, nullptr);
        generator->values[0] = block[0];
        generator->values[1] = block[1];
        // The radius is kept in the centre's z and must be there before the vertices are computed
        // from the records.
        generator->values[0].z = std::hypot(block[1].x - block[0].x, block[1].y - block[0].y);
        regular_polygon_vertex(sides, generator->values);
        // Steps over the two working records, so that values[0] is now the first computed vertex
        // and the count is 5, not 7. The pointer then no longer stands at the start of the seven
        // records.
        generator->values += 2;
        generator->value_count = sides;
        // The number of sides goes in the upper sixteen bits and 1 in the lower: 5 gives
        // 0x00050001.
        generator->sides = static_cast<uint32_t>(sides) << 16 | 1;
        update_object_flags(generator);
        // The polygon's corners in order: the given vertex, the generator itself, which stands for
        // the vertex in its record 0, and the three points added below, five in all.
        std::vector<Pick> corners = {{vertex, 0}, {generator, 0}};
        for (int16_t k = 1; k <= sides - 2; ++k) {
            GeomObject* corner = build(KIND_PREG, {{generator, 0}}, 0);
            ASSERT_NE(corner, nullptr);
            // The corner points into the generator's records and owns no copy, so moving the
            // generator's vertices moves it too. With k running from 1 to 3 it takes records 1 to
            // 3; its index is kept in sides.
            corner->values = generator->values + k;
            corner->value_count = 1;
            corner->sides = static_cast<uint32_t>(k);
            corners.push_back({corner, 0});
        }
        current_kind = &tool_kinds[KIND_POLREG];
        object_list_clear(current_figure->picked);
        for (const Pick& p : corners) object_list_append(current_figure->picked, p.first, 0);
        // A polygon takes one record more than it has corners: 6 for the pentagon, as the
        // four-cornered polygon in build_every_type asks for 5.
        variable_value_count = sides + 1;
        ASSERT_NE(create_object(0, nullptr, 255, 1, 255), nullptr);
        // Leaves no picks behind, since the list belongs to the figure and the next construction
        // would find them there.
        object_list_clear(current_figure->picked);
    }

    // A figure of every kind the reader builds, on five points (the
    // first ones at the places the other tests read back).
    void build_every_type(const double (&at)[5][2] = start_places, bool equation = true) {
        // Each object may only rest on earlier ones, so the order below is also the order of the
        // records in the file. The five points come first to have the fixed numbers 3 to 7.
        GeomObject* a = point(at[0][0], at[0][1]);
        GeomObject* b = point(at[1][0], at[1][1]);
        GeomObject* c = point(at[2][0], at[2][1]);
        GeomObject* d = point(at[3][0], at[3][1]);
        GeomObject* e = point(at[4][0], at[4][1]);
        // The second point is hidden and styled unlike a new point, so that a reader or writer
        // that dropped one of these attributes would show up in the comparison.
        b->flags &= ~OBJ_SHOWN;
        b->colour = 0x34;
        b->thickness = 2;
        b->dash = 0x0603;
        GeomObject* seg = build(KIND_SEG, {{a, 0}, {b, 0}});
        GeomObject* vec = build(KIND_VEC, {{c, 0}, {d, 0}});
        GeomObject* tri = build(KIND_TR, {{a, 0}, {c, 0}, {e, 0}});
        // The last argument is the number of value records: four corners and one more.
        GeomObject* pol = build(KIND_POL, {{a, 0}, {b, 0}, {d, 0}, {e, 0}}, 5);
        GeomObject* line = build(KIND_LINE, {{a, 0}, {d, 0}});
        // A line on a single point takes what the missing second point would give from the second
        // record of the block.
        GeomObject* free_line = build(KIND_LINE, {{c, 0}}, -1, {{0, 0, 0, 0}, {3, -7.5, 0, 0}});
        GeomObject* ray = build(KIND_RAY, {{e, 0}, {b, 0}});
        GeomObject* circle = build(KIND_CIR, {{a, 0}, {c, 0}});
        // A circle on its centre alone takes its radius from z of the second record, 47 pixels.
        GeomObject* fixed_circle = build(KIND_CIR, {{d, 0}}, -1, {{0, 0, 0, 0}, {0, 0, 47, 0}});
        GeomObject* arc = build(KIND_ARC, {{a, 0}, {d, 0}, {e, 0}});
        GeomObject* conic = build(KIND_CON, {{a, 0}, {b, 0}, {c, 0}, {d, 0}, {e, 0}});
        build(KIND_ANGLE, {{a, 0}, {d, 0}, {e, 0}});
        GeomObject* mid = build(KIND_MID, {{a, 0}, {b, 0}});
        // On a polygon the number in a pick chooses a side, so this midpoint rests on the
        // triangle's side and not on two points.
        build(KIND_MID, {{tri, 2}});
        build(KIND_PBISS, {{c, 0}, {d, 0}});
        build(KIND_PAR, {{mid, 0}, {line, 0}});
        build(KIND_PERP, {{e, 0}, {seg, 0}});
        build(KIND_BISS, {{a, 0}, {c, 0}, {e, 0}});
        GeomObject* on_line = build(KIND_PT_ON, {{line, 0}}, -1, {{10, 20, 0, 0}});
        build(KIND_PT_ON, {{pol, 3}}, -1, {{40, 40, 0, 0}});
        build(KIND_PT_ON, {{circle, 0}}, -1, {{0, 0, 0, 0}});
        build(KIND_PT_ON, {{arc, 0}}, -1, {{20, 0, 0, 0}});
        build(KIND_INT, {{line, 0}, {free_line, 0}});
        GeomObject* first = build(KIND_INT, {{line, 0}, {circle, 0}});
        // With the first intersection as third parent the same line and circle give their other
        // root; without it both objects would be the same point.
        build(KIND_INT, {{line, 0}, {circle, 0}, {first, 0}});
        // At the start places these circles do cross: the radii are 184.6 and 47 and the centres
        // lie 160.6 apart, between the difference 137.6 and the sum 231.6. On points from a seed
        // they may miss each other, and the file has to carry that case as well.
        build(KIND_INT, {{circle, 0}, {fixed_circle, 0}});
        build(KIND_INT, {{ray, 0}, {conic, 0}});
        build(KIND_TRAN, {{tri, 0}, {vec, 0}});
        build(KIND_REFL, {{c, 0}, {line, 0}});
        build(KIND_SYM, {{circle, 0}, {e, 0}});
        build(KIND_INV, {{d, 0}, {circle, 0}});
        GeomObject* length = build(KIND_LGTH, {{seg, 0}});
        length->thickness = 2;
        length->dash = 0x2101;
        // The place of a measurement is kept twice, in its box and in x and y of its first record,
        // so both are moved together here.
        length->text_box->left = 140;  // its box moved by hand
        length->text_box->top = 75;
        length->values[0].x = 140;
        length->values[0].y = 75;
        build(KIND_LGTH, {{c, 0}, {line, 0}});
        build(KIND_AREA, {{pol, 0}});
        build(KIND_SLO, {{ray, 0}});
        GeomObject* angle_value = build(KIND_ANGVAL, {{a, 0}, {c, 0}, {d, 0}});
        // Object 2 is the axes, which a coordinates number needs as its second parent.
        build(KIND_EQCO, {{a, 0}, {object_by_number(2), 1}});
        if (equation) build(KIND_EQCO, {{circle, 0}, {object_by_number(2), 0}});
        // The length is the number parent here and in the next two objects, so their places depend
        // on its value being read back before theirs.
        build(KIND_ROT, {{seg, 0}, {d, 0}, {length, 0}});
        build(KIND_DIL, {{a, 0}, {e, 0}, {length, 0}});
        build(KIND_TRANSF, {{on_line, 0}, {length, 0}}, 2, {{0, 0, 0, 0}, {10, 30, 0, 0}});
        build(KIND_GRID, {{object_by_number(2), 0}});
        regular_pentagon(c, d);
        build(KIND_AXES, {{e, 0}, {a, 0}, {d, 0}});
        GeomObject* traced = build(KIND_MID, {{on_line, 0}, {c, 0}});
        // The locus bypasses build because its picks are not listed by hand: they come from
        // marking what lies between the moving point and the traced one. The kind and the 20
        // records must be set before create_object, which takes them from these globals.
        current_kind = &tool_kinds[KIND_LOCUS];
        variable_value_count = 20;
        ASSERT_EQ(mark_dependents_until(on_line, traced), 2);
        GeomObject* locus = create_object(0, nullptr, 255, 1, 255);
        ASSERT_NE(locus, nullptr);
        EXPECT_EQ(locus->value_count, 20);
        object_list_clear(current_figure->picked);
        // The second formula uses the first as its parent, so reading has to bring back a chain of
        // results: length, scaled, then scaled / 3. The decimal comma is what a user types; the
        // file holds a point.
        GeomObject* scaled = formula({{length, 0}}, "a * 2,5 + 1", 200, 100);
        formula({{scaled, 0}}, "a / 3", 200, 120);
        formula({{angle_value, 0}}, "a * 2", 200, 140);
    }
};

// The first record where two figure texts differ, both forms; "" when none.
std::string first_difference(const std::string& a, const std::string& b) {
    // Ends at the first byte that differs, or at the end of the shorter text when one is the
    // beginning of the other.
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    // Both texts ended together, so they are equal. An empty text from a refused reading does not
    // pass here: against a written figure it stops at 0 and the first record of the figure is
    // shown.
    if (at == a.size() && at == b.size()) return "";
    // Records are parted by an empty line, two carriage returns in a row. The last such pair
    // before the difference marks the start of the record; with none, the difference lies in the
    // header at 0.
    const std::size_t start = a.rfind("\r\r", at) == std::string::npos ? 0 : a.rfind("\r\r", at) + 2;
    std::string shown = a.substr(start, a.find("\r\r", at) - start) + "  |  " + b.substr(start, b.find("\r\r", at) - start);
    // A carriage return in a test log would send the cursor back over the line, so line ends are
    // shown as slashes.
    for (char& ch : shown) ch = ch == '\r' ? '/' : ch;
    return shown;
}

// One edit of a good figure text that the reader must refuse.
struct RecordEdit {
    // The first occurrence in the text is the one replaced, so this piece carries as much of its
    // surroundings as it takes to hit the intended record.
    const char* from;
    const char* to;
    const char* what;
};

// Each edit of good is refused whole, with a reason: the figure stays as it
// was and writes good again.
void expect_edits_refused(const std::string& good, std::initializer_list<RecordEdit> edits) {
    // The current figure must be the one that writes good, or the checks after the first edit
    // fail. The pointer is kept to show that a refusal leaves the very same figure in place and
    // not an equal copy.
    Figure* const before = current_figure;
    for (const RecordEdit& k : edits) {
        std::string broken = good;
        const std::size_t at = broken.find(k.from);
        // An edit whose piece is no longer in the text would test nothing, so it stops the run of
        // edits instead of passing unnoticed.
        ASSERT_NE(at, std::string::npos) << k.what;
        broken.replace(at, std::strlen(k.from), k.to);
        ReadFailure failure{};
        EXPECT_FALSE(replace_figure_from_text(broken.data(), static_cast<int32_t>(broken.size()), 0, &failure)) << k.what;
        EXPECT_FALSE(failure.reason.empty()) << k.what;
        EXPECT_EQ(current_figure, before) << k.what;
        // Saving again after each refusal also proves that the next edit starts from an unharmed
        // figure.
        EXPECT_EQ(save_figure_file(), good) << k.what;
    }
}

// The figure of the text read into a new figure, saved again.
std::string read_and_write(const std::string& text, ReadFailure* failure = nullptr) {
    ReadFailure ignored{};
    // An empty string stands for a refusal, which cannot be confused with a saved figure since
    // that begins with the header. The caller's failure is filled in when one is given, otherwise
    // the reason is dropped.
    if (!replace_figure_from_text(text.data(), static_cast<int32_t>(text.size()), 0, failure ? failure : &ignored))
        return {};
    return save_figure_file();
}

// The bytes and the values are both compared: a writer and a reader that were wrong in matching
// ways could agree on the text while the objects had moved.
TEST_F(FigureFiles, EveryReadableTypeComesBackToTheSameBytesAndValues) {
    build_every_type();
    for (GeomObject* o : figure_objects()) update_object_flags(o);  // as any redraw leaves them
    const int16_t count = current_figure->count;
    // Copies the records of all objects into one flat list, in the order of the objects. They must
    // be taken before the reading, after which the figure they come from is no longer the current
    // one.
    std::vector<ValueRecord> before;
    for (GeomObject* o : figure_objects())
        for (int16_t i = 0; i < o->value_count && o->values; ++i) before.push_back(o->values[i]);
    const std::string text = save_figure_file();
    // Searching backwards from position 0 can match only at the very beginning, so this asks that
    // the text start with the header.
    ASSERT_EQ(text.rfind(FIGURE_HEADER, 0), 0u);
    // Lines end with a carriage return alone.
    ASSERT_EQ(text.find('\n'), std::string::npos);
    EXPECT_NE(text.find("\ra * 2.5 + 1\rp: 0"), std::string::npos) << "a formula's text";
    ReadFailure failure{};
    const std::string again = read_and_write(text, &failure);
    if (again.empty()) {
        int line = 1;
        std::size_t at = 0;
        while (line < failure.line - 3 && (at = text.find('\r', at) + 1) != 0) ++line;
        std::string near = text.substr(at, 300);
        for (char& ch : near) if (ch == '\r') ch = '\n';
        ADD_FAILURE() << near;
    }
    ASSERT_FALSE(again.empty()) << failure.line << ": " << failure.reason;
    EXPECT_EQ(again, text);
    ASSERT_EQ(current_figure->count, count);
    // Runs through the flat list in step with the objects. It moves in the loop header, so records
    // skipped with continue are still counted and the later ones stay matched to their partners.
    std::size_t k = 0;
    for (GeomObject* o : figure_objects())
        for (int16_t i = 0; i < o->value_count && o->values && k < before.size(); ++i, ++k) {
            // What a point on an object or a coordinates number keeps past
            // its first record is what the construction block last held.
            if (i > 0 && (is_kind(o, KIND_PT_ON) || is_kind(o, KIND_EQCO))) continue;
            // A number's first record holds its box's place, which the
            // text compares; its value is the third double.
            if (is_text_kind(o->kind)) {
                // The tolerance grows with the number: a value of 100 may differ by about 0.001
                // and one near 0 by 0.00001.
                EXPECT_NEAR(o->values[i].z, before[k].z, 1e-5 * (1 + std::fabs(before[k].z))) << o->number;
                continue;
            }
            EXPECT_NEAR(o->values[i].x, before[k].x, 1e-6 * (1 + std::fabs(before[k].x))) << o->number << "." << i;
            EXPECT_NEAR(o->values[i].y, before[k].y, 1e-6 * (1 + std::fabs(before[k].y))) << o->number << "." << i;
        }
    // If the figure came back with fewer records, k would stop short of the list and the missing
    // ones would otherwise go unseen.
    EXPECT_EQ(k, before.size());
    // Free points come back exactly; the hidden one hidden, its style kept.
    EXPECT_EQ(object_by_number(3)->values[0].x, 31);
    EXPECT_EQ(object_by_number(3)->values[0].y, -45);
    EXPECT_NEAR(object_by_number(5)->values[0].y, 61.25, 1e-12);  // fifteen digits
    GeomObject* hidden = object_by_number(4);
    EXPECT_FALSE(hidden->flags & OBJ_SHOWN);
    EXPECT_EQ(hidden->colour, 0x34);
    EXPECT_EQ(hidden->dash, 0x0603);
    // The figure's own pointer to its axes has to lead to the object that was read, not to the one
    // of the earlier figure.
    EXPECT_EQ(current_figure->axes, object_by_number(2));
}

// Points on objects are placed on them again when read: on points from a
// seed, off the pixels or on them, they stay where they were written.
TEST_F(FigureFiles, FiguresOnPointsFromASeedComeBackToTheSameBytes) {
    // A fixed seed gives the same points on each machine and run, because unsigned arithmetic
    // wraps at 32 bits by definition. A failing run can therefore be repeated.
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // Gives -1000.00 to 999.99: a remainder of 123456 becomes 1234.56 - 1000 = 234.56. The
        // shift drops the low bits, which in such a generator repeat after short periods.
        return static_cast<double>((seed >> 8) % 200000) / 100.0 - 1000.0;  // hundredths of a pixel
    };
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        // Starts each run on an empty figure of its own; without it the objects of all twenty runs
        // would pile up in one.
        SetUp();
        double at[5][2];
        // The comma operator fixes the order, x before y, so the sequence of places does not
        // depend on the compiler.
        for (auto& p : at) p[0] = next(), p[1] = next();
        // Odd runs lie on whole pixels and even runs between them, so both ways of placing a point
        // on an object are met ten times.
        if (run % 2) for (auto& p : at) p[0] = std::round(p[0]), p[1] = std::round(p[1]);
        // Without the equation: its box is placed again from the anchor on
        // the circle, which the file does not keep, and may move by a pixel.
        build_every_type(at, false);
        for (GeomObject* o : figure_objects()) update_object_flags(o);
        const std::string text = save_figure_file();
        ReadFailure failure{};
        const std::string again = read_and_write(text, &failure);
        // Comparing by first_difference shows a single record on failure in place of two whole
        // files; a refused reading gives an empty text and so fails with its line and reason.
        EXPECT_EQ(first_difference(again, text), "") << failure.line << ": " << failure.reason;
    }
}

TEST_F(FigureFiles, RecordsAreWrittenAsTheFormatSays) {
    GeomObject* a = point(31, -45);
    point(32, 90);
    const std::string text = save_figure_file();
    std::string record;
    write_figure_object(a, &record);
    // CN counts the parents and VN the value records. A trailing underscore repeats the last
    // digit: 31 / 30 = 1.0333... is written 1.03_, which is how a value without a finite decimal
    // form can come back exactly as 31.
    EXPECT_EQ(record, "3: Pt, 0, CN:0, VN:1\rR, W, t, DS:1 1, GT:1, V, nSt\rVal: 1.03_ 1.5\r\r")
        << "the default attributes of points";
    EXPECT_NE(text.find("Window center x:"), std::string::npos);
    EXPECT_NE(text.find("4: Pt, 0, CN:0, VN:1\r"), std::string::npos);
    // The second point is at (32, 90): 32 / 30 = 1.0666... gives 1.06_, and y = 90 changes its
    // sign and becomes -3.
    EXPECT_NE(text.find("Val: 1.06_ -3\r"), std::string::npos);
}

// The method of a record's parents: the intersection's and the distance's
// third parent is matched on the first two (the intersection's answer is
// its other root's method), a text and a table take 0, a locus goes by
// its traced object.
TEST_F(FigureFiles, MethodsAreMatchedAsTheToolsMatchThem) {
    GeomObject* a = point(31, -45), *b = point(92, 90), *c = point(-60, 30);
    GeomObject* line = build(KIND_LINE, {{a, 0}, {b, 0}});
    GeomObject* circle = build(KIND_CIR, {{a, 0}, {c, 0}});
    GeomObject* triangle = build(KIND_TR, {{a, 0}, {b, 0}, {c, 0}});
    GeomObject* root = build(KIND_INT, {{line, 0}, {circle, 0}});
    const struct {
        int16_t kind;
        std::vector<GeomObject*> parents;
        // -1 is a real expectation, that no method fits; -3 is the method on the first two parents
        // plus one.
        int16_t method;  // -2: that of the same kind on the first two
    } cases[] = {
        {KIND_INT, {line, circle, root}, -3},
        {KIND_LGTH, {a, b, triangle}, -2},
        {KIND_TEXT, {root}, 0},
        {KIND_TABLE, {}, 0},
        {KIND_LOCUS, {a, root}, 0},
        {KIND_LOCUS, {a, line}, 1},
        {KIND_LOCUS, {a, circle}, 2},
        {KIND_SEG, {a}, -1},
        {KIND_MID, {a, line}, -1},
    };
    for (const auto& k : cases) {
        std::vector<GeomObject*> parents = k.parents;
        const int16_t got = match_method_for_parents(&tool_kinds[k.kind], parents.data(), static_cast<int16_t>(parents.size()));
        int16_t want = k.method;
        // Asks the matcher itself for the method on the first two parents, so the test does not
        // depend on where that method stands in the kind's list; for -3 the other root is the next
        // one.
        if (want <= -2) want = match_method_for_parents(&tool_kinds[k.kind], parents.data(), 2) + (want == -3 ? 1 : 0);
        EXPECT_EQ(got, want) << tool_kinds[k.kind].short_name << " on " << parents.size();
    }
}

// A length along a triangle from one vertex to another keeps the triangle
// as its third parent, and its value.
TEST_F(FigureFiles, ALengthAlongAPolygonComesBackWithItsPolygon) {
    // The points a and c are the first and last corners, joined by the side that closes the
    // triangle, 117.9 pixels long.
    GeomObject* a = point(31, -45), *b = point(92, 90), *c = point(-60, 30);
    GeomObject* triangle = build(KIND_TR, {{a, 0}, {b, 0}, {c, 0}});
    GeomObject* length = build(KIND_LGTH, {{a, 0}, {c, 0}});
    ASSERT_NE(length, nullptr);
    // The third parent is put in by hand. The array comes from mem_alloc because the object takes
    // it over in place of its own, which is released with mem_free.
    auto** parents = static_cast<GeomObject**>(mem_alloc(3 * sizeof(GeomObject*)));
    ASSERT_NE(parents, nullptr);
    parents[0] = a, parents[1] = c, parents[2] = triangle;
    // The old array is given back before the pointer is replaced; the count follows last, so that
    // it matches the new array of three.
    mem_free(&length->parents);
    length->parents = parents;
    length->parent_count = 3;
    for (GeomObject* o : figure_objects()) update_object_flags(o);
    const double along = length->values[0].z;
    ASSERT_GT(along, 0);
    // Numbers are remembered instead of pointers, since the objects to check later are those of
    // the figure read back.
    const int16_t length_number = length->number, triangle_number = triangle->number;
    const std::string text = save_figure_file();
    EXPECT_NE(text.find("CN:3, VN:1\r"), std::string::npos);
    EXPECT_EQ(read_and_write(text), text);
    GeomObject* back = object_by_number(length_number);
    ASSERT_EQ(back->parent_count, 3);
    EXPECT_EQ(back->parents[2], object_by_number(triangle_number));
    EXPECT_NEAR(back->values[0].z, along, 1e-9 * along);
}

TEST_F(FigureFiles, AFigureWithLabelsKeepsThem) {
    GeomObject* a = point(31, -45);
    // Room for six characters holds the three of the text and the closing zero that strcpy writes.
    TextBox* box = create_textbox(40, -60, 12, 14, 6);
    ASSERT_NE(box, nullptr);
    std::strcpy(box->text, "A\"1");
    box->length = 3;
    box->style = 4;
    box->font = 1;
    a->text_box = box;
    place_object_label(a, 255);  // where the label tool leaves it
    const std::string text = save_figure_file();
    // A quote inside a label is doubled in the file, so the three characters A"1 are written as
    // "A""1" between their outer quotes.
    EXPECT_NE(text.find("\"A\"\"1\", NP: "), std::string::npos);
    // The label's line comes directly before the first line of its object, which is how the reader
    // knows whose label it is.
    EXPECT_NE(text.find(", NS: 12, 14\r3: Pt"), std::string::npos);
    EXPECT_NE(text.find("p: 0, Helvetica, S: 12 C: 4 Fa: 0\r"), std::string::npos);
    const std::string again = read_and_write(text);
    EXPECT_EQ(again, text);
    // A label on an object that takes none is refused.
    ReadFailure failure{};
    std::string on_axes = text;
    on_axes.insert(on_axes.find("2: Axes"), "\"X\", NP: 0, 0, NS: 6, 12\r");
    EXPECT_TRUE(read_and_write(on_axes, &failure).empty());
    EXPECT_EQ(failure.line, 9);
    // The figure from the good reading is still current here, because the refused one replaced
    // nothing.
    const TextBox* back = object_by_number(3)->text_box;
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::string(back->text, back->length), "A\"1");
    EXPECT_EQ(back->style & 0x0F, 4);
}

// Text-like objects: a typed number with a decimal comma, a text holding a
// quote and two embedded numbers (a measurement and the typed number).
class TextFigures : public FigureFiles {
  protected:
    void build_texts() {
        // The numbers the tests below rely on come from this order: points 3 and 4, segment 5,
        // length 6, typed number 7, text 8, the checks 9 and 10. Whatever a test adds starts at
        // 11.
        GeomObject* a = point(31, -45);
        GeomObject* b = point(32, 90);
        GeomObject* seg = build(KIND_SEG, {{a, 0}, {b, 0}});
        length = build(KIND_LGTH, {{seg, 0}});
        typed = build(KIND_NUM, {}, -1, {{0, 0, 3.5, 0}});
        fill_text_box(typed, 90, 60, "3,5 cm");
        text = build(KIND_TEXT, {{length, 0}, {typed, 0}}, 1);
        // Each byte 7 holds the place of an embedded number, and the places follow the parents:
        // the first shows the length, the second the typed number. There must be as many as number
        // parents.
        fill_text_box(text, 61, -31, "L = \x07 y \"k\" = \x07.");
        for (GeomObject* n : {length, typed}) n->flags2 |= 0x02;  // embedded by editing
        // The text's list of embedded boxes is rebuilt first, since the layout that follows places
        // those boxes.
        call_hook(model_hooks.text_rebuild_items, text);
        layout_textbox(text->text_box, 255);  // the numbers placed in the text
        // Each check takes its box from new_box, so it is set anew before each one is built. This
        // corner, -150 and 120, is written as -5, -4 at thirty pixels to the unit.
        driver_state.new_box = Rect{-150, 120, -30, 160};
        // The two points and the origin are not on one line, so this check fails, while the next
        // one holds because a is an end of the segment. Both outcomes are thus in the figure.
        checks[0] = build(KIND_COL_CHECK, {{a, 0}, {b, 0}, {object_by_number(1), 0}});
        driver_state.new_box = Rect{45, -90, 200, -60};
        checks[1] = build(KIND_ISON_CHECK, {{a, 0}, {seg, 0}});
        for (GeomObject* o : figure_objects()) update_object_flags(o);
    }
    GeomObject* length = nullptr;
    GeomObject* typed = nullptr;
    GeomObject* text = nullptr;
    GeomObject* checks[2] = {};
};

TEST_F(TextFigures, TextsAndNumbersComeBackToTheSameBytes) {
    build_texts();
    const std::string written = save_figure_file();
    EXPECT_NE(written.find(" 3.5, nA, nP, TP:"), std::string::npos);
    EXPECT_NE(written.find("\r3.5 cm\r"), std::string::npos) << "the file's decimal point";
    // Inside a quoted text a quote is followed by something that tells its meaning: another quote
    // stands for one quote character, a # for an embedded number, and anything else ends the text.
    EXPECT_NE(written.find("\r\"L = \"# y \"\"k\"\" = \"#.\"\r"), std::string::npos) << "quotes and embedded numbers";
    ReadFailure failure{};
    const std::string again = read_and_write(written, &failure);
    EXPECT_EQ(first_difference(again, written), "") << failure.line << ": " << failure.reason;
    GeomObject* number = object_by_number(7);
    GeomObject* words = object_by_number(8);
    ASSERT_TRUE(number && words && number->text_box && words->text_box);
    EXPECT_EQ(std::string(number->text_box->text, number->text_box->length), "3,5 cm");
    EXPECT_EQ(std::string(words->text_box->text, words->text_box->length), "L = \x07 y \"k\" = \x07.");
    ASSERT_EQ(words->parent_count, 2);
    EXPECT_EQ(words->parents[0], object_by_number(6));
    ASSERT_NE(words->text_box->objects, nullptr) << "the embedded numbers' boxes";
    // The text points to the typed number's own box and not to a copy, so a change to the number
    // shows in the text.
    EXPECT_EQ(words->text_box->objects[1], number->text_box);
}

// A table of two columns and two rows, the second column of its own width.
TEST_F(TextFigures, TablesComeBackWithTheirRowsAndColumnWidths) {
    build_texts();
    // Places the next object built, as for the checks in build_texts.
    driver_state.new_box = Rect{-200, -100, -40, -20};
    GeomObject* table = build(KIND_TABLE, {{length, 0}, {length, 0}, {text, 0}, {typed, 0}}, 0);
    ASSERT_TRUE(table && table->text_box);
    TextBox* box = table->text_box;
    // Cells follow each other row by row, each closed by a zero byte. The literal is cut after
    // every \0 because a digit directly behind it would be taken into the escape: \03 is one
    // character.
    const char cells[] = "4,5\0" "3,5\0" "--\0" "3,5 \"x\"\0";
    TextBox* filled = create_textbox(box->left, box->top, box->width, box->height, sizeof cells);
    ASSERT_NE(filled, nullptr);
    std::memcpy(filled->text, cells, sizeof cells);
    // The array holds 19 bytes of cells and the zero the compiler adds. The length leaves out that
    // last one but counts the zero closing the fourth cell.
    filled->length = sizeof cells - 1;
    filled->font = box->font;
    filled->style = box->style;
    // In a table's box line_starts[c] holds the width of column c, counted from 1, with 0 for the
    // default; two columns need three entries. The 12 in entry 2 is written as TC: 2:12.
    ASSERT_TRUE(grow_textbox_line_table(filled, 3));
    filled->line_starts[1] = 0;
    filled->line_starts[2] = 12;
    filled->line_count = 2;
    // The old box is released once its place, font and style have been copied, and the table then
    // owns the filled one.
    free_textbox(box);
    table->text_box = filled;
    table->row_count = 2;
    const std::string written = save_figure_file();
    // CN counts the four cells' parents; VN is the number of rows here, not of value records.
    EXPECT_NE(written.find("\r11: Table, 0, CN:4, VN:2\r"), std::string::npos) << "the rows counted";
    // In the file cells are parted by tabs and rows by carriage returns. Decimal commas become
    // points, but quotes in a cell are not doubled as they are in a text.
    EXPECT_NE(written.find("\r4.5\t3.5\r--\t3.5 \"x\"\rp: 0, Helvetica, S: 12 C: 15 Fa: 0\rTC: 2:12\r\r"), std::string::npos);
    ReadFailure failure{};
    EXPECT_EQ(first_difference(read_and_write(written, &failure), written), "") << failure.line << ": " << failure.reason;
    GeomObject* back = object_by_number(11);
    ASSERT_TRUE(back && back->text_box);
    EXPECT_EQ(back->row_count, 2);
    EXPECT_EQ(std::string(back->text_box->text, back->text_box->length), std::string(cells, sizeof cells - 1));
    EXPECT_EQ(current_figure->table, back);
    // Columns all of the default width.
    back->text_box->line_starts[2] = 0;
    const std::string plain = save_figure_file();
    EXPECT_NE(plain.find("\rTC: std\r\r"), std::string::npos);
    // This reading also leaves the figure that writes plain as the current one, which the refused
    // edits below depend on.
    EXPECT_EQ(first_difference(read_and_write(plain, &failure), plain), "") << failure.line << ": " << failure.reason;
    // Broken tables are refused whole.
    expect_edits_refused(plain, {
        {"CN:4, VN:2\r", "CN:4, VN:3\r", "a row more than written"},
        {"CN:4, VN:2\r", "CN:4, VN:1000\r", "more rows than a table holds"},
        {"4.5\t3.5\r", "4.5\r3.5\r", "a row of one cell"},
        {"4.5\t3.5\r", "4.5\t3.5\t1\r", "a row of three cells"},
        {"TC: std\r", "\r", "no column widths"},
        {"TC: std\r", "TC: 3:12\r", "a width beyond the columns"},
        {"TC: std\r", "TC: 1:0\r", "a width of 0"},
        {"Const: 6 6 8 7,", "Const: 6 6 7 8,", "a text in a number's place"},
    });
}

TEST_F(TextFigures, PropertyChecksComeBackWithTheirTwoAnswers) {
    build_texts();
    const std::string written = save_figure_file();
    // The answers in order, true first, each with its box, text and style.
    const std::size_t holds = written.find("\rConst: 3 4 1\rTr: TP: -5, -4,TS:");
    const std::size_t fails = written.find("\r\"Estos puntos no est\xA0n alineados\"\rp: 0, Helvetica, S: 12 C: 15 Fa: 0\r\r");
    EXPECT_NE(holds, std::string::npos);
    EXPECT_NE(fails, std::string::npos);
    EXPECT_LT(holds, fails);
    // The same for object 10, whose box began at 45, -90: 1.5 and 3. Here it is the false answer
    // that is looked for.
    EXPECT_NE(written.find("\rFa: TP: 1.5, 3,TS:"), std::string::npos);
    ReadFailure failure{};
    EXPECT_EQ(first_difference(read_and_write(written, &failure), written), "") << failure.line << ": " << failure.reason;
    GeomObject* on = object_by_number(10);
    ASSERT_TRUE(on && on->values);
    // A property check uses the memory of its values for two pointers to boxes, the true answer
    // and then the false one. Code that walks value records must not read them as numbers.
    const auto* const* answers = reinterpret_cast<const TextBox* const*>(on->values);
    EXPECT_EQ(std::string(answers[1]->text, answers[1]->length), "Este punto no est\xA0 sobre el objeto");
    EXPECT_TRUE(on->text_box == answers[0] || on->text_box == answers[1]);
}

// The text a formula keeps and the one its box shows.
std::string kept_text(const GeomObject* f) { return reinterpret_cast<const char*>(f->parents[f->parent_count]); }
// Built from pointer and length, so it does not rely on a closing zero in the box.
std::string shown_text(const GeomObject* f) { return std::string(f->text_box->text, f->text_box->length); }

// Formulas as the calculator makes them: on a length, on an angle in
// degrees, on a typed number in cm with decimal commas, one of another
// formula, one whose commas only the written decimal point tells apart,
// one that does not compile, constants in mm and in degrees, and the
// "Resultado : " text of one.
TEST_F(TextFigures, FormulasComeBackWithTheirTextsAndValues) {
    build_texts();
    GeomObject* angle = build(KIND_ANGVAL, {{object_by_number(3), 0}, {object_by_number(4), 0}, {object_by_number(1), 0}});
    GeomObject* sum = formula({{length, 0}}, "a + 2,5", 100, 100);
    // A braced list is evaluated from left to right, so the eight formulas get consecutive
    // numbers. The lookups by first + i further down rest on that; an object built in between
    // would shift them.
    std::vector<GeomObject*> formulas = {
        sum,
        formula({{angle, 0}}, "a * 2", 100, 120),
        formula({{length, 0}, {typed, 0}}, "max(a, 1,5) * b", 100, 140),
        formula({{sum, 0}}, "a / 3", 100, 160),
        formula({}, "max(1,2.5)", 100, 180),
        formula({{length, 0}}, "a +", 100, 200),
        formula({{length, 0}}, "a + 5 mm", 100, 220),
        formula({{angle, 0}}, "a + 30\xF8", 100, 240),
    };
    GeomObject* result = build(KIND_TEXT, {{sum, 0}}, 1);
    ASSERT_NE(result, nullptr);
    fill_text_box(result, 90, 98, "Resultado : \x07");
    sum->flags2 |= 0x04;  // shown inside the text
    call_hook(model_hooks.text_rebuild_items, result);
    result->text_box->flags |= TEXTBOX_ONE_LINE;
    for (GeomObject* o : figure_objects()) update_object_flags(o);
    // Values and shown texts are copied out now, because after the reading only the new figure's
    // objects can be asked.
    std::vector<std::pair<double, std::string>> before;
    for (GeomObject* f : formulas) before.push_back({f->values[0].z, shown_text(f)});
    // Entry 5 is the unfinished "a +": it is kept as a formula, and its box shows the message
    // instead of a result.
    EXPECT_EQ(before[5].second, formula_texts[FormulaText::NOT_EXECUTABLE]);
    // 5 mm is half a centimetre, and half of the thirty pixels of length_scale is 15.
    EXPECT_NEAR(before[6].first, length->values[0].z + 15, 1e-9) << "5 mm in pixels";
    EXPECT_NEAR(before[7].first, angle->values[0].z + 0.5235987755982988, 1e-12) << "30 degrees in radians";

    const std::string written = save_figure_file();
    // Each text on the line after its box, with the file's decimal points.
    for (const char* line : {"\ra + 2.5\r", "\ra * 2\r", "\rmax(a, 1.5) * b\r", "\ra / 3\r", "\rmax(1,2.5)\r", "\ra +\r",
                             "\ra + 5 mm\r", "\ra + 30\xF8\r"})
        EXPECT_NE(written.find(std::string(line) + "p: 0, Helvetica"), std::string::npos) << line;
    // The sum was the first formula built, so its number is the base for finding all the others
    // after the reading.
    const int16_t first = sum->number;
    ReadFailure failure{};
    EXPECT_EQ(first_difference(read_and_write(written, &failure), written), "") << failure.line << ": " << failure.reason;
    for (std::size_t i = 0; i < formulas.size(); ++i) {
        GeomObject* f = object_by_number(static_cast<int16_t>(first + i));
        ASSERT_TRUE(f && is_kind(f, KIND_FORMULA) && f->text_box) << i;
        // Compared without a tolerance: the result is worked out again from what was read, and
        // even a last digit lost in an operand would show here.
        EXPECT_EQ(f->values[0].z, before[i].first) << i;
        EXPECT_EQ(shown_text(f), before[i].second) << i;
    }
    EXPECT_EQ(kept_text(object_by_number(first)), "a + 2,5") << "the user's separators";
    EXPECT_EQ(kept_text(object_by_number(static_cast<int16_t>(first + 2))), "max(a, 1,5) * b");
    EXPECT_EQ(kept_text(object_by_number(static_cast<int16_t>(first + 4))), "max(1,2.5)") << "not max(1,2,5)";
    // Turning the decimal point into a comma would make three arguments, max(1,2,5), and the
    // result 5 instead of 2.5.
    EXPECT_EQ(object_by_number(static_cast<int16_t>(first + 4))->values[0].z, 2.5);
    GeomObject* words = object_by_number(static_cast<int16_t>(first + formulas.size()));
    ASSERT_TRUE(words && is_kind(words, KIND_TEXT) && words->text_box && words->text_box->objects);
    EXPECT_EQ(words->text_box->objects[0], object_by_number(first)->text_box) << "the result shown in its text";

    // A reference the file spells out names no parent beyond the formula's
    // own: the formula is kept, and cannot be run.
    std::string spelt = written;
    // Replaces the five characters of the unfinished formula and its line ends. The #2 names the
    // axes by number, though the formula's only parent is the length.
    spelt.replace(spelt.find("\ra +\r"), 5, "\r#2 + a\r");
    EXPECT_EQ(first_difference(read_and_write(spelt, &failure), spelt), "") << failure.line << ": " << failure.reason;
    GeomObject* beyond = object_by_number(static_cast<int16_t>(first + 5));
    EXPECT_EQ(kept_text(beyond), "#2 + a");
    EXPECT_EQ(shown_text(beyond), formula_texts[FormulaText::NOT_EXECUTABLE]);
}

// A broken text, number or property record is refused whole: the figure stays.
TEST_F(TextFigures, BrokenTextRecordsAreRefusedWhole) {
    build_texts();
    // In the edits below 6 and 7 are the length and the typed number and 3 is a point, so
    // exchanging a 7 for a 3 gives the text a parent of the wrong kind while its number stays
    // valid.
    const std::string good = save_figure_file();
    expect_edits_refused(good, {
        {" = \"#.\"\r", " = \"#.\r", "a text without its closing quote"},
        {"\"L = \"# y", "L = \"# y", "a text not quoted"},
        {"\"L = \"# y", "\"L = y", "one embedded number for two number parents"},
        {"\"L = \"# y", "\"L = \"#\"#\"# y", "more embedded numbers than number parents"},
        {"nP, TP: 2.03_", "nP, TQ: 2.03_", "a text without its box"},
        {"nP, TP:", "nP, TP: 1, 1,TS: -4, -1", "a number's box of negative width"},
        {"nP, TP:", "nP, TP: 1\r", "a number's box cut short"},
        {"Const: 6 7,", "Const: 6 3,", "a text on a point"},
        {"\rFa: TP: 1.5", "\rTr: TP: 1.5", "two answers for a true check"},
        {"alineados\"\rp: 0", "alineados\rp: 0", "an answer without its closing quote"},
        {"\"\rp: 0, Helvetica, S: 12 C: 15 Fa: 0\r\r10:", "\"\r\r10:", "an answer without its style line"},
        {"Const: 3 5\rTr: TP: 1.5, 3", "Const: 3 5\rTr: TP: 1.5", "an answer's box cut short"},
    });
}

// ------------------------------------------------------- malformed files

class MalformedFiles : public FigureFiles {
  protected:
    void SetUp() override {
        FigureFiles::SetUp();
        // Numbers again follow the order: points 3 and 4, segment 5, polygon 6, midpoint 7, the
        // point on the polygon 8, length 9, formula 10. The edits and the expected lines are
        // written for exactly this figure.
        GeomObject* a = point(31, -45);
        GeomObject* b = point(32, 90);
        GeomObject* seg = build(KIND_SEG, {{a, 0}, {b, 0}});
        GeomObject* pol = build(KIND_POL, {{a, 0}, {b, 0}, {object_by_number(1), 0}}, 4);
        build(KIND_MID, {{seg, 0}});
        build(KIND_PT_ON, {{pol, 2}}, -1, {{1, 1, 0, 0}});
        // The length is built while the arguments are evaluated, before the formula itself, and so
        // gets the lower number that a parent must have.
        formula({{build(KIND_LGTH, {{seg, 0}}), 0}}, "a * 2,5", 90, 60);
        // Set so that a refused reading which cleared the mark of unsaved changes would be
        // noticed.
        current_figure->state |= FIGURE_MODIFIED;
        good = save_figure_file();
        before_figure = current_figure;
    }
    // The good text with one piece replaced.
    std::string with(const std::string& from, const std::string& to) const {
        std::string t = good;
        const std::size_t at = t.find(from);
        // A missing piece is reported here, and the text goes back unchanged; it would then be
        // read without complaint and fail the refusal as well.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) t.replace(at, from.size(), to);
        return t;
    }
    void expect_refused(const std::string& text, int32_t line, const char* what) {
        ReadFailure failure{};
        EXPECT_FALSE(replace_figure_from_text(text.data(), static_cast<int32_t>(text.size()), 0, &failure)) << what;
        // A line of 0 means that the place of the failure is not checked, only the refusal.
        if (line > 0) {
            EXPECT_EQ(failure.line, line) << what << ": " << failure.reason;
        }
        EXPECT_FALSE(failure.reason.empty()) << what;
        EXPECT_EQ(current_figure, before_figure) << what;
        EXPECT_EQ(save_figure_file(), good) << what;
        EXPECT_TRUE(current_figure->state & FIGURE_MODIFIED) << what;
    }
    std::string good;
    // The figure a refusal must leave in place. A test that reads a text successfully gets another
    // figure and has to set this again.
    Figure* before_figure = nullptr;
};

TEST_F(MalformedFiles, EachBrokenRecordIsRefusedWithItsLineAndNothingChanges) {
    // Lines: 1 header, 3 centre, records of four lines from 5 (the origin)
    // and 9 (the axes); 13 point 3, 17 point 4, 21 the segment, 25 the
    // polygon, 29 the midpoint, 33 the point on the polygon; then 37 the
    // length and 42 the formula, its text on 45.
    const std::string long_formula = "a * 2.5" + std::string(30001, '9') + "\r";
    const struct {
        const char* from;
        const char* to;
        int32_t line;
        const char* what;
    } cases[] = {
        {"5: Seg", "5: Segment", 21, "unknown construction"},
        {"Const: 3 4\r", "Const: 3 99\r", 23, "parent beyond the figure"},
        {"Const: 3 4\r", "Const: 0 4\r", 23, "parent 0"},
        {"Const: 3 4\r", "Const: 3 -4\r", 23, "negative parent"},
        {"Const: 3 4\r", "Const: 5 4\r", 23, "parent not before the record"},
        {"Const: 3 4\r", "Const: 3\r", 23, "too few parents"},
        {"5: Seg", "6: Seg", 21, "record number out of sequence"},
        {"3: Pt, 0, CN:0, VN:1", "3: Pt, 0, CN:0, VN:0", 13, "VN 0 on a point"},
        {"4: Pt, 0, CN:0, VN:1", "4: Pt, 0, CN:0, VN:30000", 17, "VN far too large"},
        {"6: Pol, 0, CN:3, VN:4", "6: Pol, 0, CN:3, VN:3", 25, "a polygon with too few records"},
        {"8: Pt/, 1,", "8: Pt/, 7,", 33, "a side beyond the polygon's"},
        {"5: Seg, 0, CN:2", "5: Seg, 0, CN:1", 21, "a segment on one point"},
        {"5: Seg, 0, CN:2, VN:2\rV, W, t, DS:1 1", "5: Seg, 0, CN:2, VN:2\rV, W, t, DS:5 0", 22, "dash period 0"},
        {"Val: 1.03_ 1.5", "Val: 1.03_", 15, "a coordinate missing"},
        {"Val: 1.03_ 1.5", "Val: x y", 15, "no number"},
        {"R, W, t, DS:1 1, GT:1, V, nSt\rVal: 1.03_",
         "RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR, W, t, DS:1 1, GT:1, V, nSt\rVal: 1.03_", 14,
         "a long word in a style line"},
        {"7: Mid", "7: Ma R, F No1", 29, "a macro record"},
        {"Window center x:", "Used macro\r\rWindow center x:", 5, "a used-macro section that holds no macro"},
        {"10: Formula, 1, CN:1, VN:1", "10: Formula, 1, CN:1, VN:2", 42, "VN 2 on a formula"},
        {"10: Formula, 1, CN:1", "10: Formula, 3, CN:1", 42, "a formula's result of no kind"},
        {"Const: 9, Val: 90", "Const: 3, Val: 90", 42, "a formula on a point"},
        {"Val: 90 60 ", "Val: 90 600000 ", 44, "a box below the drawing's last pixel"},
        {"nP, TP: 3, -2,TS: 0.06_, -0.03_\r", "nP\r", 44, "a formula without its box"},
        {"\ra * 2.5\r", "\r\r", 45, "a formula without its text"},
        {"a * 2.5\r", long_formula.c_str(), 45, "a formula text longer than any box"},
    };
    for (const auto& k : cases) expect_refused(with(k.from, k.to), k.line, k.what);
    expect_refused(with("1: Pt", "1: Text"), 6, "a text record with a point's style line");
}

TEST_F(MalformedFiles, AFileCutAtAnyLineIsRefusedOrReadWhole) {
    // Walks through every line end of the text, so each record is cut after its heading, its
    // style, its values and its closing empty line.
    for (std::size_t at = good.find('\r'); at != std::string::npos; at = good.find('\r', at + 1)) {
        const std::string cut = good.substr(0, at + 1);
        ReadFailure failure{};
        const bool read = replace_figure_from_text(cut.data(), static_cast<int32_t>(cut.size()), 0, &failure);
        if (!read) {
            EXPECT_EQ(current_figure, before_figure);
            EXPECT_EQ(save_figure_file(), good);
            continue;
        }
        // Only a cut between two records reads, and then as the records before it.
        const std::string again = save_figure_file();
        // What was read, saved again, must be the beginning of the good text: no half record was
        // completed with made-up values.
        EXPECT_EQ(good.compare(0, again.size(), again), 0) << at;
        // The shorter figure has taken the place of the full one, so the full text is read again.
        // That makes a new figure, and before_figure has to follow it for the next refusal.
        ASSERT_TRUE(replace_figure_from_text(good.data(), static_cast<int32_t>(good.size()), 0, &failure));
        before_figure = current_figure;
        current_figure->state |= FIGURE_MODIFIED;
    }
}

TEST_F(MalformedFiles, AFigureWithoutItsOriginAndAxesIsNoFigure) {
    // Only the header and the window centre are left.
    expect_refused(good.substr(0, good.find("1: Pt")), 3, "no records at all");
    // The origin and the axes exchanged cannot be: the axes need the point.
    expect_refused(with("1: Pt, 0, CN:0", "1: Seg, 0, CN:0"), 5, "a segment first");
}

// ------------------------------------------------------------- saving

class FigureSaves : public FigureFiles {
  protected:
    void SetUp() override {
        FigureFiles::SetUp();
        // mkdtemp writes the chosen name over the six X characters, so it needs a buffer it may
        // change.
        std::string pattern = "/tmp/plexo2-saves-XXXXXX";
        folder = mkdtemp(pattern.data());
        // Drive D becomes the temporary folder. dos_reset follows so that the drives are taken
        // from the new setting.
        setenv("PLEXO2_DRIVES", ("C=/;D=" + folder).c_str(), 1);
        dos_reset();
        // The stream is a temporary and is closed at the end of the statement, so the bytes are on
        // disk before the first save.
        std::ofstream(folder + "/a.fig") << "old";
        char* name = static_cast<char*>(mem_alloc(16));
        std::strcpy(name, "D:\\A.FIG");
        figure_file_name = name;
        point(31, -45);
        // Assigned, not added to, so the tests can compare the state for equality: exactly these
        // two marks before a save, and the first alone after it.
        current_figure->state = FIGURE_HAS_FILE | FIGURE_MODIFIED;
        // Answers the question about unsaved changes with yes, so that no dialog is waited for.
        document_hooks.settle_figure = [] { return true; };
    }
    void TearDown() override {
        // The order matters: a failure still waiting must not hit the cleaning up, and a folder
        // made read-only has to be writable again before its files can be removed.
        dos_fail_call(0);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(folder);
        unsetenv("PLEXO2_DRIVES");
        dos_reset();
        FigureFiles::TearDown();
    }
    // Reads in binary so that the carriage returns stay as written; a file that does not exist
    // gives an empty string.
    std::string contents(const char* name = "a.fig") const {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Counts regular files only; a temporary file left by a save would raise it above 1.
    int files() const {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) n += entry.is_regular_file();
        return n;
    }
    std::string folder;
};

// The save's calls in order: create the temporary file, write, close, rename.
TEST_F(FigureSaves, AFailingFileCallLeavesTheOldFileAndTheFigureAsTheyWere) {
    for (int call = 1; call <= 4; ++call) {
        SCOPED_TRACE(call);
        // Makes the call with this number fail, counted from here; 0 switches the failure off
        // again before the results are looked at.
        dos_fail_call(call);
        // The answer tells that a save was chosen, not that it succeeded: it is the same for all
        // four failures. Whether the file was written shows in its contents and in
        // FIGURE_MODIFIED.
        EXPECT_EQ(save_command("*.fig", nullptr, 0), SAVE_CHOSEN);
        dos_fail_call(0);
        EXPECT_EQ(contents(), "old");
        EXPECT_EQ(files(), 1) << "no temporary file is left";
        EXPECT_EQ(current_figure->state, FIGURE_HAS_FILE | FIGURE_MODIFIED);
    }
    // The same command without a failure succeeds after the four failed ones, so none of them left
    // anything behind that blocks a save.
    EXPECT_EQ(save_command("*.fig", nullptr, 0), SAVE_CHOSEN);
    EXPECT_EQ(contents(), save_figure_file());
    EXPECT_EQ(current_figure->state, FIGURE_HAS_FILE);
    EXPECT_EQ(files(), 1);
}

TEST_F(FigureSaves, AReadOnlyFolderKeepsTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into any folder";
    // The owner may still list and enter the folder but cannot create the temporary file in it.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_EQ(save_command("*.fig", nullptr, 0), SAVE_CHOSEN);
    EXPECT_EQ(contents(), "old");
    EXPECT_EQ(current_figure->state, FIGURE_HAS_FILE | FIGURE_MODIFIED);
}

TEST_F(FigureSaves, AnOpenReadsTheSavedFileAndAFailedOneKeepsTheFigure) {
    ASSERT_EQ(save_command("*.fig", nullptr, 0), SAVE_CHOSEN);
    const std::string saved = contents();
    // A change after the save makes the figure differ from its file, so the checks can tell
    // whether the figure in memory or the one on disk is current.
    point(90, 90);
    current_figure->state |= FIGURE_MODIFIED;
    const std::string changed = save_figure_file();
    // Twenty bytes short, the text ends inside a record, which the reader refuses.
    std::ofstream(folder + "/broken.fig") << saved.substr(0, saved.size() - 20);
    Figure* before = current_figure;
    // 0 means that no figure was opened; the name and the mark of unsaved changes must then stay
    // as well.
    EXPECT_EQ(open_file(0, (folder + "/broken.fig").c_str()), 0);
    EXPECT_EQ(current_figure, before);
    EXPECT_EQ(save_figure_file(), changed);
    EXPECT_STREQ(figure_file_name, "D:\\A.FIG");
    EXPECT_TRUE(current_figure->state & FIGURE_MODIFIED);
    // Revert: the figure's own file again, named and clean, once the
    // question lets it.
    document_hooks.settle_figure = [] { return false; };
    // Without a path the figure's own file is meant. The question is put before the file is read,
    // so a no leaves the added point where it is.
    EXPECT_EQ(open_file(0, nullptr), 0);
    EXPECT_EQ(save_figure_file(), changed);
    document_hooks.settle_figure = [] { return true; };
    EXPECT_EQ(open_file(0, nullptr), 1);
    // The added point is gone, which shows that the file was really read again and not just the
    // marks reset.
    EXPECT_EQ(save_figure_file(), saved);
    EXPECT_EQ(current_figure->state, FIGURE_HAS_FILE);
    EXPECT_STREQ(figure_file_name, "D:\\A.FIG");
}

TEST_F(FigureSaves, ACommandLinePathLeavesItsDirectoryCurrent) {
    ASSERT_EQ(save_command("*.fig", nullptr, 0), SAVE_CHOSEN);
    std::filesystem::create_directory(folder + "/sub");
    std::filesystem::copy_file(folder + "/a.fig", folder + "/sub/b.fig");
    // The path is given in capitals while the folder and the file are in small letters, so opening
    // has to find them regardless of case.
    EXPECT_EQ(open_file(0, "D:\\SUB\\B.FIG"), 1);
    EXPECT_EQ(dos_full_path("."), "D:\\sub");  // names as they are on disk
    EXPECT_STREQ(figure_file_name, "D:\\sub\\b.fig");
    EXPECT_EQ(current_figure->state, FIGURE_HAS_FILE);
}

// A menus file goes to the menus reader with the text after its header and
// its blank lines, and with the other edition's section word for a
// "vers. MacOS 1.1" file; the figure keeps its objects, name and state
// whether the reader takes the text or not.
TEST_F(FigureSaves, AMenusFileGoesToTheMenusReaderAndLeavesTheFigure) {
    struct Seen {
        std::string text;
        int mac_edition = -1;
        const char* answer = nullptr;
    };
    // Static because the hook is a plain function pointer: a lambda converted to one can capture
    // nothing and reaches only objects like this.
    static Seen seen;
    document_hooks.read_menus_text = [](const char* text, int32_t length, uint8_t mac_edition, int32_t* line) {
        seen.text.assign(text, static_cast<size_t>(length));
        seen.mac_edition = mac_edition;
        *line = 2;
        // A null answer means that the text was taken, a string is the reason for refusing it.
        return seen.answer;
    };
    const std::string figure = save_figure_file();
    const struct {
        const char* header;
        int mac_edition;
        std::string end;  // of a line
    } cases[] = {{"Menus PlexoII vers. DOS 1.0", 0, "\r"},
                 {"Menus PlexoII vers. DOS 1.0", 0, "\n"},
                 {"Menus PlexoII vers. 1.0", 0, "\r"},
                 {"Menus PlexoII vers. MacOS 1.1", 255, "\r"}};
    for (const char* answer : {static_cast<const char*>(nullptr), "refused"})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.header);
            // Reset for each case, so that a reader that is not called cannot pass on what the
            // case before left here.
            seen = Seen{"", -1, answer};
            const std::string body = "Pointer" + c.end + c.end;
            // Written in binary to keep the chosen line ends. The header is followed by two blank
            // lines, which must not reach the reader: its text begins at "Pointer" and keeps the
            // blank line after it.
            std::ofstream(folder + "/bar.men", std::ios::binary) << c.header << c.end << c.end << c.end << body;
            // 0 even when the reader takes the text, since no figure was opened.
            EXPECT_EQ(open_file(0, (folder + "/bar.men").c_str()), 0);
            EXPECT_EQ(seen.text, body);
            EXPECT_EQ(seen.mac_edition, c.mac_edition);
            EXPECT_EQ(save_figure_file(), figure);
            EXPECT_STREQ(figure_file_name, "D:\\A.FIG");
            EXPECT_EQ(current_figure->state, FIGURE_HAS_FILE | FIGURE_MODIFIED);
        }
}

}  // namespace
