// The figure zoom: what it scales, and that its end, a whole print or a
// print that gave up leave every value, label and length_scale exactly as
// they were.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "figure/interactions.h"
#include "figure/method_operations.h"
#include "platform/host.h"
#include "tests/docs/print_fixture.h"

using namespace figure_builder;
using namespace print_fixture;

namespace {

// Every object's value records and box, for an exact comparison.
struct Snapshot {
    // The records of the figure's objects follow one another in object order with no separators,
    // so a value that moved to another object shows up as a difference in the sequence.
    std::vector<ValueRecord> values;
    std::vector<int16_t> boxes;
    std::vector<uint8_t> flags;
    double scale;
};

Snapshot take_snapshot() {
    Snapshot s;
    s.scale = length_scale;
    for (GeomObject* o : figure_objects()) {
        // The test on the pointer covers an object that has a value count but no value block.
        for (int i = 0; i < o->value_count && o->values; i++) s.values.push_back(o->values[i]);
        if (const TextBox* b = o->text_box) s.boxes.insert(s.boxes.end(), {b->left, b->top, b->width, b->height});
        s.flags.push_back(o->flags);
    }
    return s;
}

// The records and the scale are compared by their bytes, with no tolerance: a difference in the
// last bit of one double is enough to fail. The sizes are compared first, which keeps memcmp
// inside both vectors.
bool same(const Snapshot& a, const Snapshot& b) {
    return a.values.size() == b.values.size() &&
           std::memcmp(a.values.data(), b.values.data(), a.values.size() * sizeof(ValueRecord)) == 0 &&
           a.boxes == b.boxes && a.flags == b.flags && std::memcmp(&a.scale, &b.scale, sizeof a.scale) == 0;
}

class FigureZoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(load_program_fonts());
        ASSERT_TRUE(start_figure());
        build_small_figure();
        free_point = point(33.3, -71.7);
        GeomObject* l = line(10, 20, 1, 0.25);
        // The first record lies on the line: from (10, 20) with direction (1, 0.25), x = 50.1
        // gives y = 20 + 0.25 * 40.1 = 30.025.
        on_line = make_object(KIND_PT_ON, 0, {l}, {at(50.1, 30.025), at(0, 0), at(0, 0)});
        labelled = point(-80.5, 12.25);
        labelled->text_box = create_textbox(-70, 0, 20, 14, 4);
        update_object_flags(on_line);
        length_scale = 30.0;
    }
    void TearDown() override {
        // SetUp can stop at an ASSERT before labelled is made, hence the null test. The pointer is
        // cleared so that nothing reaches the freed box through the object.
        if (labelled && labelled->text_box) free_textbox(labelled->text_box), labelled->text_box = nullptr;
        printer_config = printer_config_start;
    }
    GeomObject* free_point = nullptr;
    GeomObject* on_line = nullptr;
    GeomObject* labelled = nullptr;
};

}  // namespace

TEST_F(FigureZoomTest, ByTwoItScalesWhatCarriesTheScaleAndItsEndPutsEverythingBackExactly) {
    const Snapshot before = take_snapshot();
    {
        // The inner block matters: the zoom ends in its destructor, so the checks after the
        // closing brace see the figure restored. The inactive nested zoom is destroyed first.
        FigureZoom zoom(2.0);
        ASSERT_TRUE(zoom.active());
        EXPECT_TRUE(figure_zoomed());
        EXPECT_NE(figure_rescaled, 0);
        EXPECT_DOUBLE_EQ(free_point->values[0].x, 66.6);
        EXPECT_DOUBLE_EQ(free_point->values[0].y, -143.4);
        EXPECT_DOUBLE_EQ(on_line->values[0].x, 100.2);
        // The label started at -70 and doubling takes its point from -80.5 to -161, so a left edge
        // that had stayed put would fail here.
        EXPECT_LT(labelled->text_box->left, -100) << "the label went with its point";
        EXPECT_DOUBLE_EQ(length_scale, 60.0);
        FigureZoom nested(0.5);
        EXPECT_FALSE(nested.active()) << "zooms do not nest";
        EXPECT_DOUBLE_EQ(length_scale, 60.0);
    }
    EXPECT_FALSE(figure_zoomed());
    EXPECT_EQ(figure_rescaled, 0);
    EXPECT_TRUE(same(before, take_snapshot()));
}

TEST_F(FigureZoomTest, ScalesThatDoNotInvertExactlyStillComeBackExactly) {
    const Snapshot before = take_snapshot();
    // Factors such as 300 / 76.2, about 3.937, have no exact binary reciprocal. Scaling by the
    // factor and then by its inverse could lose the last bits, which the comparison by bytes would
    // report.
    for (double e : {300 / 76.2, 140 / 1500.0, 360 / 76.2}) {
        FigureZoom zoom(e);
        zoom.restore();
        EXPECT_FALSE(figure_zoomed());
        EXPECT_TRUE(same(before, take_snapshot())) << e;
    }
}

TEST_F(FigureZoomTest, AWholePrintAndAPrintThatGaveUpLeaveTheFigureExactly) {
    const Snapshot before = take_snapshot();
    PrinterConfig c = printer_config_start;
    c.resolution = 2;
    PageDots page;
    print_captured(c, &page);
    EXPECT_TRUE(same(before, take_snapshot()));
    printer_set_refusing(0, true);  // no script: time cannot pass, the job gives up at once
    print_captured(c, &page);
    printer_set_refusing(0, false);
    // Proves that the second print really took the path that gives up; without it the comparison
    // below could pass on an ordinary print.
    EXPECT_EQ(print_job.aborted, 255);
    EXPECT_TRUE(same(before, take_snapshot()));
}
