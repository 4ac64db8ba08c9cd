// Areas of polygons whose sides may cross, touch or overlap, against hand
// values.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "calc/polygon_area.h"
#include "figure/figure.h"

namespace {

struct AreaCase {
    const char* name;
    std::vector<std::pair<double, double>> points;  // closed: the last repeats the first
    double area;
};

double area_of(const std::vector<std::pair<double, double>>& points) {
    std::vector<ValueRecord> records;
    for (auto [x, y] : points) records.push_back(ValueRecord{x, y, 0, 0});
    return polygon_area(static_cast<int16_t>(records.size()), records.data());
}

TEST(PolygonArea, AreasOfTheOuterContour) {
    const AreaCase cases[] = {
        {"unit square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1},
        {"the other way round", {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}, 1},
        {"triangle", {{0, 0}, {6, 0}, {0, 4}, {0, 0}}, 12},
        {"bow tie: the lobes add", {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}}, 2},
        {"repeated vertices", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 1}, {0, 0}}, 1},
        {"a vertex on a side", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {2, 0}, {0, 0}}, 12},
        {"a vertex dragged onto the next side", {{0, 0}, {4, 0}, {4, 4}, {4, 2}, {0, 4}, {0, 0}}, 12},
        {"a spike back along a side", {{0, 0}, {4, 0}, {2, 0}, {2, 3}, {0, 0}}, 3},
        {"a vertex visited twice", {{0, 0}, {2, 0}, {2, 2}, {0, 0}, {0, 2}, {-2, 2}, {0, 0}}, 4},
        {"all on one spot", {{3, 3}, {3, 3}, {3, 3}, {3, 3}}, 0},
        {"a segment there and back", {{0, 0}, {5, 0}, {0, 0}}, 0},
    };
    for (const AreaCase& c : cases) EXPECT_NEAR(area_of(c.points), c.area, 1e-9) << c.name;
}

TEST(PolygonArea, ListsThatAreNoPolygon) {
    EXPECT_EQ(area_of({{0, 0}}), -1.0);
    EXPECT_EQ(area_of({{0, 0}, {1, 0}, {1, 1}}), -1.0);  // not closed
    EXPECT_EQ(polygon_area(200, nullptr), -1.0);
}

TEST(PolygonArea, AStarWithAllSidesCrossingEnds) {
    std::vector<std::pair<double, double>> star;
    for (int k = 0; k <= 127; ++k) {
        const double a = 2 * std::numbers::pi * (k * 63 % 127) / 127;
        star.push_back({100 * std::cos(a), 100 * std::sin(a)});
    }
    const double area = area_of(star);
    EXPECT_GT(area, 0);
    EXPECT_LT(area, std::numbers::pi * 100 * 100);
}

TEST(PolygonArea, PartsOfTheWalk) {
    EXPECT_EQ(pseudo_angle(0, 0, 1, 0), 360);
    EXPECT_EQ(pseudo_angle(0, 0, 0, 0), 360);
    EXPECT_EQ(pseudo_angle(0, 0, 0, 1), 90);
    EXPECT_EQ(pseudo_angle(0, 0, -1, 0), 180);
    EXPECT_EQ(pseudo_angle(0, 0, 0, -1), 270);
    const ValueRecord a{0, 0, 0, 0}, b{4, 0, 0, 0};
    EXPECT_EQ(classify_collinear_overlap(a, b, {-1, 0, 0, 0}, {5, 0, 0, 0}), 1);
    EXPECT_EQ(classify_collinear_overlap(a, b, {5, 0, 0, 0}, {-1, 0, 0, 0}), 2);
    EXPECT_EQ(classify_collinear_overlap(a, b, {-1, 0, 0, 0}, {2, 0, 0, 0}), 3);
    EXPECT_EQ(classify_collinear_overlap(a, b, {6, 0, 0, 0}, {2, 0, 0, 0}), 5);
    EXPECT_EQ(classify_collinear_overlap(a, b, {1, 0, 0, 0}, {2, 0, 0, 0}), 0);
    EXPECT_EQ(classify_collinear_overlap(a, b, {1, 1, 0, 0}, {2, 1, 0, 0}), 0);
    ValueRecord x{};
    double tr = 0, ts = 0;
    EXPECT_EQ(intersect_segments({0, 0, 0, 0}, {2, 2, 0, 0}, {2, 0, 0, 0}, {0, 2, 0, 0}, &x, &tr, &ts), 1);
    EXPECT_DOUBLE_EQ(x.x, 1);
    EXPECT_DOUBLE_EQ(x.y, 1);
    EXPECT_EQ(intersect_segments({0, 0, 0, 0}, {2, 0, 0, 0}, {0, 1, 0, 0}, {2, 1, 0, 0}, &x, &tr, &ts), 0);
    EXPECT_EQ(intersect_segments({0, 0, 0, 0}, {2, 0, 0, 0}, {2, -1, 0, 0}, {2, 1, 0, 0}, &x, &tr, &ts), 2);
}

}  // namespace
