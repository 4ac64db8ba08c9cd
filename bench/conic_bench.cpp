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

#include "tests/conics/conic_board.h"  // objects made by hand, as the computes read them

namespace {

void BM_ConicFivePoints(benchmark::State& state) {
    ConicBoard o;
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
    ConicBoard o;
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
