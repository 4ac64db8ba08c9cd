// Label placement: a label follows its point, line or circle at the place
// where it was dropped, never farther than 30 pixels from it.
#include <gtest/gtest.h>

#include <cmath>

#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "shell/toolbox/text_boxes.h"

namespace {

class Labels : public ::testing::Test {
  protected:
    void make(int16_t type_code, ValueRecord r0, ValueRecord r1 = {}) {
        values[0] = r0;
        values[1] = r1;
        object.type = &object_types[type_code - 1];
        object.values = values;
        object.value_count = 2;
        object.text_box = &box;
    }
    // Drops the box at (x, y) and places it again from the label words.
    void drop(int16_t x, int16_t y) {
        box.left = x;
        box.top = y;
        place_object_label(&object, 255);
    }
    double distance_to(double x, double y) const { return std::hypot(box.left - x, box.top - y); }

    GeomObject object{};
    ValueRecord values[2]{};
    TextBox box{};
};

TEST_F(Labels, PointLabelIsPulledBackTo30PixelsOnItsRay) {
    make(TYPE_POINT, {100, 100, 0, 0});
    drop(200, 100);
    EXPECT_EQ(object.label_c, 30);
    EXPECT_EQ(object.label_d, 0);
    EXPECT_EQ(box.left, 130);
    EXPECT_EQ(box.top, 100);

    drop(160, 180);  // 100 pixels away along (3, 4)
    EXPECT_EQ(object.label_c, 18);
    EXPECT_EQ(object.label_d, 24);

    values[0] = {50.7, 20.2, 0, 0};  // the point moves: the label keeps its offset
    place_object_label(&object, 0);
    EXPECT_EQ(box.left, 68);
    EXPECT_EQ(box.top, 44);
}

TEST_F(Labels, PointLabelDroppedOnThePointStaysThere) {
    make(TYPE_POINT, {40, 60, 0, 0});
    drop(40, 60);
    EXPECT_EQ(object.label_c, 0);
    EXPECT_EQ(object.label_d, 0);
    EXPECT_EQ(box.left, 40);
    EXPECT_EQ(box.top, 60);
}

TEST_F(Labels, LineLabelKeepsItsDistanceAlongAndItsSide) {
    make(TYPE_LINE, {100, 100, 0, 0}, {2, 0, 0, 0});
    drop(150, 110);  // 50 along, 10 below (screen y down)
    EXPECT_EQ(object.label_a, 50);
    EXPECT_EQ(object.label_c, 10);
    EXPECT_EQ(box.left, 150);
    EXPECT_EQ(box.top, 110);

    values[1] = {0, 3, 0, 0};  // the line turns to point down
    place_object_label(&object, 0);
    EXPECT_EQ(box.left, 90);
    EXPECT_EQ(box.top, 150);

    values[1] = {-1, 0, 0, 0};  // turned round: still on the same side of its direction
    place_object_label(&object, 0);
    EXPECT_EQ(box.left, 50);
    EXPECT_EQ(box.top, 90);

    drop(150, 190);  // far below the line: 30 pixels at most, on the other side
    EXPECT_EQ(object.label_c, -30);
}

TEST_F(Labels, LineWithoutDirectionLeavesTheLabelAtItsPoint) {
    make(TYPE_LINE, {100, 100, 0, 0}, {0, 0, 0, 0});
    drop(110, 100);
    EXPECT_EQ(object.label_a, 0);
    EXPECT_LE(std::abs(object.label_c), 30);
    EXPECT_LE(distance_to(100, 100), 30.0);
}

TEST_F(Labels, CircleLabelInsideStays30PixelsInsideOnItsRay) {
    make(TYPE_CIRCLE, {200, 200, 0, 0}, {300, 200, 100, 0});
    drop(200, 250);  // 50 inside, straight below the centre
    EXPECT_EQ(object.label_c, -30);
    EXPECT_EQ(box.left, 200);
    EXPECT_EQ(box.top, 270);

    values[1].z = 150;  // a new radius
    place_object_label(&object, 0);
    EXPECT_EQ(box.left, 200);
    EXPECT_EQ(box.top, 320);

    drop(400, 200);  // 100 outside
    EXPECT_EQ(object.label_c, 30);
    EXPECT_EQ(box.left, 380);
}

TEST_F(Labels, CircleThroughInfinityPlacesTheLabelBesideItsLine) {
    make(TYPE_CIRCLE, {0, 1, 0, 255}, {50, 60, 0, 0});
    object.label_c = 12;
    place_object_label(&object, 0);
    EXPECT_EQ(box.left, 62);
    EXPECT_EQ(box.top, 72);
}

TEST_F(Labels, MissingInfiniteAndUnlabelledTypesAreLeftAlone) {
    make(TYPE_POINT, {100, 100, 0, 0});
    drop(110, 100);
    for (uint8_t flag : {OBJ_MISSING, OBJ_INFINITE}) {
        object.flags = flag;
        values[0] = {300, 300, 0, 0};
        place_object_label(&object, 0);
        EXPECT_EQ(box.left, 110);
        drop(0, 0);
        EXPECT_EQ(box.left, 0);
        EXPECT_EQ(object.label_c, 10);
        box.left = 110;
        box.top = 100;
    }
    object.flags = 0;
    object.type = &object_types[TYPE_SEGMENT - 1];
    drop(5, 5);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(object.label_c, 10);
}

TEST_F(Labels, FarObjectsClampInsteadOfOverflowing) {
    make(TYPE_CIRCLE, {1e9, -1e9, 0, 0}, {0, 0, 5, 0});
    drop(0, 0);
    EXPECT_EQ(object.label_c, 30);
    EXPECT_EQ(box.left, 32767);
    EXPECT_EQ(box.top, -32768);
    // Only the direction of the label words matters: it is kept.
    EXPECT_EQ(object.label_a, -32767);
    EXPECT_EQ(object.label_b, 32767);

    make(TYPE_LINE, {0, 0, 0, 0}, {1, 0, 0, 0});
    values[0].x = std::nan("");
    place_object_label(&object, 0);
    EXPECT_EQ(box.left, 0);
}

}  // namespace
