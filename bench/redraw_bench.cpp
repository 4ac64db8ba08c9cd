// A full redraw of a figure of 1,000 mixed objects (points, segments,
// lines, circles, filled and outlined polygons) into the off-screen copy,
// as the program rebuilds it after every change of the figure.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "bench/bench_figure.h"

namespace {

// 1,000 objects besides the hidden origin and axes: a point for every
// other object (their parents), and in equal shares segments, lines,
// circles and polygons, every second circle and polygon filled.
bool build_figure() {
    if (!start_white_figure()) return false;
    Positions at{12345u};
    int made = 0;
    for (int i = 0; made < 1000; i++) {
        ValueRecord p{at.next(640), at.next(480), 0, 0};
        GeomObject* parent = make_bench_object(KIND_PT, 0, nullptr, 0, &p, 1);
        if (parent == nullptr) return false;
        made++;
        GeomObject* parents[3] = {parent, parent, parent};
        GeomObject* o = nullptr;
        switch (i % 4) {
        case 0: {
            ValueRecord v[2] = {p, {at.next(640), at.next(480), 0, 0}};
            o = make_bench_object(KIND_SEG, 0, parents, 2, v, 2);
            break;
        }
        case 1: {
            double a = at.next(6.283);
            ValueRecord v[2] = {p, {std::cos(a), std::sin(a), 0, 0}};
            o = make_bench_object(KIND_LINE, 0, parents, 1, v, 2);
            break;
        }
        case 2: {
            ValueRecord v[2] = {p, {0, 0, 10 + at.next(120), 0}};
            o = make_bench_object(KIND_CIR, 0, parents, 1, v, 2);
            break;
        }
        default: {
            ValueRecord v[6];
            for (int k = 0; k < 5; k++) v[k] = {p.x + at.next(160) - 80, p.y + at.next(160) - 80, 0, 0};
            v[5] = v[0];
            o = make_bench_object(KIND_POL, 0, parents, 3, v, 6);
            break;
        }
        }
        if (o == nullptr) return false;
        if (i % 8 >= 6) {
            o->style = 1;
            o->colour = static_cast<uint8_t>(0x0F | (1 + i % 13) << 4);
        }
        made++;
    }
    return true;
}

void bm_full_redraw_off_screen(benchmark::State& state) {
    if (!build_figure()) {
        state.SkipWithError("the figure could not be built");
        return;
    }
    raster.target = 2;
    auto redraw = [] {
        for (GeomObject* o : figure_objects()) draw_object(o);
    };
    redraw();  // the polygon buffers take their size once
    int64_t requested = memory_reserve.bytes_requested;
    for (auto _ : state) {
        redraw();
        benchmark::ClobberMemory();
    }
    raster.target = 1;
    state.counters["objects"] = current_figure->count;
    // Drawing allocates nothing: 0 expected.
    state.counters["bytes_allocated_per_redraw"] =
        static_cast<double>(memory_reserve.bytes_requested - requested) / static_cast<double>(state.iterations());
}
BENCHMARK(bm_full_redraw_off_screen)->Unit(benchmark::kMillisecond);

}  // namespace
