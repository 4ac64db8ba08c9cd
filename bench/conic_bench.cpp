// The conic computes a drag runs at every step.
//
// BM_ConicFivePoints: a conic through five points of a turned ellipse
// recomputed while one parent moves by a pixel's fraction each call, as a
// drag moves it (at most 2 µs a call).
// BM_ConicConicEachIndex: the intersection of two ellipses that meet in
// four points, computed for index 0, 1, 2 and 3 in turn (at most 10 µs a
// call).
// BM_DrawConic: one conic drawn across the whole drawing window (636 x 408
// at the screen's (2, 70)) as a redraw draws it: an ellipse nearly filling
// the window, a hyperbola whose two branches run from its top edge to its
// bottom edge, or a parabola from its bottom to its top; thin and solid, or
// with the 3 x 3 pen dashed 5 on in 8; into the screen or into the
// off-screen copy (at most 0.2 ms a conic).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "platform/vga.h"
#include "shell/shell.h"
#include "shell/toolbox/raster.h"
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

// The drawing window: its port's local origin at its top-left corner.
constexpr int16_t WINDOW_LEFT = 2, WINDOW_TOP = 70, WINDOW_WIDTH = 636, WINDOW_HEIGHT = 408;
constexpr double MID_X = WINDOW_WIDTH / 2.0, MID_Y = WINDOW_HEIGHT / 2.0;

Port window_port;

bool set_up_window() {
    static bool ready = false;
    if (!ready) {
        vga_reset();
        if (!raster_init()) return false;
        init_screen_port();
        install_operations();  // the view's line, circle and clip routines the drawing reaches
        ready = true;
    }
    window_port.bounds = {-WINDOW_LEFT, -WINDOW_TOP, 640 - WINDOW_LEFT, 480 - WINDOW_TOP};
    window_port.port_rect = {0, 0, WINDOW_WIDTH, WINDOW_HEIGHT};
    set_port(&window_port);
    raster.pen_width = 0;
    raster.dash_on = 0;
    return true;
}

// Five points of each conic, on all of its branches.
GeomObject* crossing_conic(ConicBoard& o, int64_t which) {
    double x[5], y[5];
    for (int i = 0; i < 5; i++) {
        const double t = -1.0 + 0.5 * i;
        if (which == 0) {  // x²/310² + y²/198² = 1
            x[i] = MID_X + 310 * std::cos(1.3 * i + 0.2), y[i] = MID_Y + 198 * std::sin(1.3 * i + 0.2);
        } else if (which == 1) {  // x²/60² − y²/80² = 1, leaving through the top and the bottom 164 either side
            const double side = i % 2 ? -1 : 1;
            x[i] = MID_X + side * 60 * std::cosh(t), y[i] = MID_Y + 80 * std::sinh(t);
        } else {  // x = 60 + y²/77 from the left, its arms leaving through the top and the bottom
            y[i] = MID_Y + 200 * t, x[i] = 60 + (y[i] - MID_Y) * (y[i] - MID_Y) / 77;
        }
    }
    return o.conic_through(x, y);
}

void BM_DrawConic(benchmark::State& state) {
    if (!set_up_window()) {
        state.SkipWithError("the raster engine's buffers could not be had");
        return;
    }
    ConicBoard o;
    GeomObject* conic = crossing_conic(o, state.range(0));
    conic->colour = 9;
    conic->thickness = static_cast<uint8_t>(state.range(1));
    conic->dash = state.range(1) ? 0x0805 : 0x0101;
    raster.target = static_cast<int16_t>(state.range(2));
    for (auto _ : state) {
        draw_conic(conic);
        benchmark::ClobberMemory();
    }
    raster.target = 1;
    // Border points of the last trace: 0 for the ellipse, 4 for the
    // hyperbola, 2 for the parabola.
    state.counters["border_points"] = conic_draw_state_of(conic);
    set_port(&screen_port);
}
BENCHMARK(BM_DrawConic)
    ->ArgNames({"conic", "thick_dashed", "target"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {1, 2}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
