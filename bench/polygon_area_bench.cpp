// The area of a 127-vertex star whose sides all cross: a drag step of a
// star's vertex recomputes it (at most 2 ms a call, Release).
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "calc/polygon_area.h"
#include "figure/figure.h"

namespace {

void polygon_area_of_a_crossing_star(benchmark::State& state) {
    std::vector<ValueRecord> star;
    for (int k = 0; k <= 127; ++k) {
        const double a = 2 * std::numbers::pi * (k * 63 % 127) / 127;
        star.push_back(ValueRecord{300 + 200 * std::cos(a), 240 + 200 * std::sin(a), 0, 0});
    }
    for (auto _ : state) benchmark::DoNotOptimize(polygon_area(static_cast<int16_t>(star.size()), star.data()));
}

BENCHMARK(polygon_area_of_a_crossing_star)->Unit(benchmark::kMillisecond);

}  // namespace
