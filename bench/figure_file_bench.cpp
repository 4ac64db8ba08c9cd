// Figure files of 10,000 objects of mixed types (points, segments,
// midpoints, circles, lines through two points, perpendiculars, lengths
// and, on every tenth pair of points, a user macro of three finals, so the
// file holds its used-macro section and macro instances).
//
// BM_SaveFigureText: the whole file's text built (at most 20 ms).
// BM_OpenFigureText: that text read into a new figure that replaces the
// current one, its macro staged and committed, every object checked,
// built, replayed or recomputed, and the undo copy made (at most 30 ms).
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <vector>
#include <string>

#include "docs/docs.h"
#include "docs/figure_files.h"
#include "docs/macro_text.h"
#include "figure/figure.h"
#include "figure/macros.h"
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

// A macro of two points: their midpoint, its perpendicular bisector and
// the circle about the midpoint through the first point.
constexpr const char* MACRO_FILE =
    "Macro PlexoII vers. DOS 1.0\rPunto y mediatriz, O\rIcon:\r"
    "F000000000000000\r0F00000000000010\r00F0000000000200\r000F000000003000\r"
    "0000F00000040000\r00000F0000500000\r000000F006000000\r0000000F70000000\r"
    "00000008F0000000\r000000900F000000\r00000A0000F00000\r0000B000000F0000\r"
    "000C00000000F000\r00D0000000000F00\r0E000000000000F0\rF00000000000000F\r"
    "Mth: 0\rCN:2, ON:3, FN:3, PO:0\rCT:\r"
    "point, CS 0, B, W, t, DS:1 1, GT:0, V, nSt\rpoint, CS 0, B, W, t, DS:1 1, GT:0, V, nSt\rConst:\r"
    "Mid, Mth:0, 1, 0, CN:2, VN:1, Const: 1 2, P, W, t, DS:1 1, GT:0, V, nSt\r"
    "PBiss, Mth:0, 1, 0, CN:2, VN:2, Const: 1 2, B, W, T, DS:3 5, GT:0, V, nSt\r"
    "Cir, Mth:1, 1, 0, CN:2, VN:2, Const: 3 1, B, W, t, DS:1 1, GT:1, V, St\r";

ToolKind* read_bench_macro() {
    const std::string text = MACRO_FILE;
    ReadFailure failure{};
    if (!read_macro_file(text.data(), static_cast<int32_t>(text.size()), 0, 0, &failure)) return nullptr;
    return find_tool_by_english_name("Punto y mediatriz");
}

void replay(ToolKind* macro, GeomObject* p, GeomObject* q) {
    GeomObject* parents[] = {p, q};
    object_list_clear(current_figure->picked);
    for (GeomObject* o : parents) object_list_append(current_figure->picked, o, 0);
    current_kind = macro;
    const int16_t method = match_method_for_parents(macro, parents, 2);
    if (method >= 0) apply_macro(method, 0);
    object_list_clear(current_figure->picked);
}

// The figure of 10,000 objects, made once.
const std::string& large_figure_text() {
    static const std::string text = [] {
        install_operations();
        document_hooks = DocumentHooks{};             // no screen, no tools
        model_hooks.add_macro_to_tool_bar = nullptr;  // no tool bar
        init_tool_table();
        init_global_lists();
        create_origin_and_axes();
        ToolKind* macro = read_bench_macro();
        if (!macro) return std::string();
        for (int i = 0; current_figure->count < 10000; ++i) {
            GeomObject* p = make(KIND_PT, {}, 3 * i % 600 - 300, 7 * i % 400 - 200);
            GeomObject* q = make(KIND_PT, {}, 11 * i % 600 - 300 + 0.25, 13 * i % 400 - 200);
            GeomObject* seg = make(KIND_SEG, {p, q});
            GeomObject* mid = make(KIND_MID, {seg});
            make(KIND_CIR, {p, q});
            GeomObject* line = make(KIND_LINE, {p, q});
            make(KIND_PERP, {mid, line});
            make(KIND_LGTH, {seg});
            if (i % 10 == 0) replay(macro, p, q);
        }
        return save_figure_file();
    }();
    return text;
}

void BM_SaveFigureText(benchmark::State& state) {
    const std::string& text = large_figure_text();
    if (text.empty()) state.SkipWithError("the macro could not be read");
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
