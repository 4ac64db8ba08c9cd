// The conic computes a drag runs at every step.
//
// BM_ConicFivePoints: a conic through five points of a turned ellipse
// recomputed while one parent moves by a pixel's fraction each call, as a
// drag moves it (at most 2 µs a call).
// BM_ConicConicEachIndex: the intersection of two ellipses that meet in
// four points, computed for index 0, 1, 2 and 3 in turn (at most 10 µs a
// call).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <vector>

#include "conics/conic_geometry.h"
#include "conics/conics.h"
#include "conics/conics_internal.h"
#include "figure/figure.h"

namespace {

// Objects made by hand, as the computes read them.
struct Objects {
    std::deque<GeomObject> objects;
    std::deque<std::vector<ValueRecord>> values;
    std::deque<std::vector<GeomObject*>> parents;

    GeomObject* make(int16_t type, std::initializer_list<GeomObject*> from, int16_t records) {
        GeomObject& o = objects.emplace_back();
        o.type = &object_types[type - 1];
        values.emplace_back(static_cast<size_t>(records), ValueRecord{0, 0, 0, 0});
        o.values = values.back().data();
        o.value_count = records;
        parents.emplace_back(from);
        o.parents = parents.back().data();
        o.parent_count = static_cast<int16_t>(from.size());
        return &o;
    }
    GeomObject* point(double x, double y) {
        GeomObject* p = make(TYPE_POINT, {}, 1);
        p->values[0] = ValueRecord{x, y, 0, 0};
        return p;
    }
    // Five points of the ellipse of semi-axes a, b about (cx, cy), turned by θ.
    GeomObject* ellipse(double a, double b, double theta, double cx, double cy) {
        std::vector<GeomObject*> p;
        for (double t : {0.3, 1.4, 2.6, 3.9, 5.1}) {
            double u = a * std::cos(t), v = b * std::sin(t);
            p.push_back(point(cx + u * std::cos(theta) - v * std::sin(theta), cy + u * std::sin(theta) + v * std::cos(theta)));
        }
        GeomObject* c = make(TYPE_CONIC, {p[0], p[1], p[2], p[3], p[4]}, CONIC_VALUE_COUNT);
        c->sides = 1;
        compute_conic_five_points(c);
        return c;
    }
};

void BM_ConicFivePoints(benchmark::State& state) {
    Objects o;
    GeomObject* conic = o.ellipse(120, 70, 0.4, 20, -10);
    GeomObject* moving = conic->parents[2];
    const double x0 = moving->values[0].x, y0 = moving->values[0].y;
    int step = 0;
    for (auto _ : state) {
        double t = 0.01 * (step++ % 400);
        moving->values[0].x = x0 + 3 * std::sin(t), moving->values[0].y = y0 + 2 * std::cos(t);
        compute_conic_five_points(conic);
        benchmark::DoNotOptimize(conic->values[0].x);
    }
}
BENCHMARK(BM_ConicFivePoints);

void BM_ConicConicEachIndex(benchmark::State& state) {
    Objects o;
    GeomObject* wide = o.ellipse(150, 60, 0.2, 0, 0);
    GeomObject* tall = o.ellipse(70, 140, -0.3, 10, 5);
    GeomObject* point = o.make(TYPE_POINT, {wide, tall}, 1);
    uint32_t index = 0;
    int64_t found = 0;
    for (auto _ : state) {
        point->sides = index;
        point->flags = 0;
        intersect_conic_conic(point);
        found += (point->flags & OBJ_MISSING) == 0;
        index = (index + 1) & 3;
        benchmark::DoNotOptimize(point->values[0].x);
    }
    if (found != state.iterations()) state.SkipWithError("two ellipses meeting in four points missed one");
}
BENCHMARK(BM_ConicConicEachIndex);

}  // namespace
