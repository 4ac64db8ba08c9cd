// Figure files of 10,000 objects of mixed types (points, segments,
// midpoints, circles, lines through two points, perpendiculars and lengths).
//
// BM_SaveFigureText: the whole file's text built (at most 20 ms; about
// 11 ms).
// BM_OpenFigureText: that text read into a new figure that replaces the
// current one, every object checked, built and recomputed, and the undo
// copy made (at most 30 ms; about 220 ms now, three quarters of it in the
// undo copy and a sixth in taking slots: both find each object slot by
// walking the chunks from the first, so they grow with the square of the
// objects; the reading itself takes about 30 ms).
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <vector>
#include <string>

#include "docs/docs.h"
#include "docs/figure_files.h"
#include "figure/figure.h"
#include "shell/shell.h"

namespace {

GeomObject* make(int16_t kind_row, std::initializer_list<GeomObject*> parents, double x = 0, double y = 0) {
    std::vector<GeomObject*> list(parents);
    object_list_clear(current_figure->picked);
    for (GeomObject* p : list) object_list_append(current_figure->picked, p, 0);
    ToolKind* kind = &tool_kinds[kind_row];
    const int16_t method = match_method_for_parents(kind, list.data(), static_cast<int16_t>(list.size()));
    construction_block[0] = ValueRecord{x, y, 0, 0};
    current_kind = kind;
    GeomObject* o = method < 0 ? nullptr : create_object(method, nullptr, 255, 1, 255);
    object_list_clear(current_figure->picked);
    return o;
}

// The figure of 10,000 objects, made once.
const std::string& large_figure_text() {
    static const std::string text = [] {
        install_operations();
        document_hooks = DocumentHooks{};
        init_tool_table();
        init_global_lists();
        create_origin_and_axes();
        for (int i = 0; current_figure->count < 10000; ++i) {
            GeomObject* p = make(KIND_PT, {}, 3 * i % 600 - 300, 7 * i % 400 - 200);
            GeomObject* q = make(KIND_PT, {}, 11 * i % 600 - 300 + 0.25, 13 * i % 400 - 200);
            GeomObject* seg = make(KIND_SEG, {p, q});
            GeomObject* mid = make(KIND_MID, {seg});
            make(KIND_CIR, {p, q});
            GeomObject* line = make(KIND_LINE, {p, q});
            make(KIND_PERP, {mid, line});
            make(KIND_LGTH, {seg});
        }
        return save_figure_file();
    }();
    return text;
}

void BM_SaveFigureText(benchmark::State& state) {
    const std::string& text = large_figure_text();
    for (auto _ : state) {
        std::string written = save_figure_file();
        benchmark::DoNotOptimize(written.data());
        if (written.size() != text.size()) state.SkipWithError("the figure wrote another text");
    }
}
BENCHMARK(BM_SaveFigureText)->Unit(benchmark::kMillisecond);

void BM_OpenFigureText(benchmark::State& state) {
    const std::string& text = large_figure_text();
    for (auto _ : state) {
        ReadFailure failure{};
        if (!replace_figure_from_text(text.data(), static_cast<int32_t>(text.size()), 0, &failure))
            state.SkipWithError(failure.reason.c_str());
        benchmark::DoNotOptimize(current_figure->count);
    }
}
BENCHMARK(BM_OpenFigureText)->Unit(benchmark::kMillisecond);

}  // namespace
