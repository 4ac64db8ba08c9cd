// A full page printed at 300 dpi on the LaserJet: a figure of 1,000 mixed
// objects (free points, segments, lines, circles, filled and outlined
// polygons on their vertices, some thick, some dashed) across the page,
// zoomed to dots, drawn again into each band and sent as raster rows to a
// port whose bytes are thrown away.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "bench/bench_figure.h"
#include "docs/print_job.h"
#include "platform/printer.h"

namespace {

// Points within the US Letter page about the origin (609 x 781 units).
ValueRecord on_page(Positions& at) { return {at.next(580) - 290, at.next(760) - 380, 0, 0}; }

bool build_figure() {
    if (!start_white_figure()) return false;
    tool_state.fills_enabled = 255;
    Positions at{4321u};
    int made = 0;
    // The objects' parents are free points of their own, so that the zoom's
    // recomputation gives each its shape at the scale of the dots.
    auto free_point = [&](const ValueRecord& p) {
        made++;
        return make_bench_object(KIND_PT, 0, nullptr, 0, &p, 1);
    };
    for (int i = 0; made < 1000; i++) {
        const ValueRecord p = on_page(at);
        GeomObject* o = nullptr;
        switch (i % 4) {
        case 0: {
            ValueRecord v[2] = {p, on_page(at)};
            GeomObject* ends[2] = {free_point(v[0]), free_point(v[1])};
            o = make_bench_object(KIND_SEG, 0, ends, 2, v, 2);
            break;
        }
        case 1: {
            double a = at.next(6.283);
            ValueRecord v[2] = {p, {std::cos(a), std::sin(a), 0, 0}};
            GeomObject* through = free_point(p);
            o = make_bench_object(KIND_LINE, 0, &through, 1, v, 2);
            break;
        }
        case 2: {
            ValueRecord v[2] = {p, {p.x, p.y, 5 + at.next(60), 0}};
            GeomObject* centre = free_point(p);
            o = make_bench_object(KIND_CIR, 0, &centre, 1, v, 2);
            break;
        }
        default: {
            ValueRecord v[6];
            GeomObject* vertices[5];
            for (int k = 0; k < 5; k++) {
                v[k] = {p.x + at.next(80) - 40, p.y + at.next(80) - 40, 0, 0};
                vertices[k] = free_point(v[k]);
            }
            v[5] = v[0];
            o = make_bench_object(KIND_POL, 0, vertices, 5, v, 6);
            break;
        }
        }
        if (i % 8 >= 6) {
            o->style = 1;
            o->colour = static_cast<uint8_t>(0x0F | (1 + i % 13) << 4);
        }
        if (i % 5 == 0) o->thickness = 1;
        if (i % 7 == 0) o->dash = 0x0603;
        made++;
    }
    for (GeomObject* o : figure_objects()) update_object_flags(o);
    return true;
}

void bm_print_page_at_300_dpi(benchmark::State& state) {
    if (!build_figure()) {
        state.SkipWithError("the figure could not be built");
        return;
    }
    printer_config = printer_config_start;
    printer_config.resolution = 2;  // 300 dpi
    centre_page_corner(&printer_config);
    std::string sink;
    printer_capture(0, &sink);
    size_t bytes = 0;
    for (auto _ : state) {
        sink.clear();
        if (!begin_print_job()) {
            state.SkipWithError("no memory for the job");
            break;
        }
        send_page_setup();
        print_figure_bands(nullptr);
        end_print_job();
        bytes = sink.size();
    }
    printer_capture(0, nullptr);
    int64_t ink = 0;  // raster bytes with a dot: the page is not blank
    for (char c : sink) ink += c != 0;
    state.counters["nonzero_bytes"] = static_cast<double>(ink);
    state.counters["objects"] = current_figure->count;
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(bm_print_page_at_300_dpi)->Unit(benchmark::kMillisecond);

}  // namespace
