// The formula language's speed, Release:
//
// BM_CompileFormula: a formula of 50 scanner tokens (references to three
// lengths in cm, constants with units, every precedence, two functions and
// a min; nothing folds away) compiled: at most 10 us.
// BM_EvaluateFormula: its compiled list evaluated: at most 2 us, nothing
// allocated.
// BM_RecomputeFormulas: N formula objects, each on the one before and a
// measurement, recomputed in order as a drag recomputes them (no drawing):
// at most 2 ms at N = 1000, linear in N, nothing allocated per object.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <new>
#include <string>
#include <vector>

#include "calc/calc.h"
#include "calc/formula.h"
#include "figure/figure.h"
#include "figure/interactions.h"
#include "shell/shell.h"
#include "shell/toolbox/toolbox.h"
#include "view/operations.h"

// Every allocation of the process is counted (the figure's own blocks are
// counted by the heap's statistics). GCC takes the replaced pair for a
// mismatch once it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
std::atomic<int64_t> heap_allocations;
void* operator new(std::size_t n) {
    ++heap_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr const char* FIFTY_TOKENS =
    "#1*2 cm+#2*#3-#3/3*#1+min(#1,4 cm)*#2-abs(#1-#2)*#3+sqrt(#1*#2*#3*#1)-#2^2/#3*#1";

int scanner_tokens(const char* text) {
    expr_restart(text, static_cast<int32_t>(std::strlen(text)));
    int n = 0;
    ScanToken t;
    for (expr_next_token(&t); t.code != SCAN_END_OF_TEXT && t.code != '\n'; expr_next_token(&t)) ++n;
    return n;
}

// Three measurements in cm and the formula objects built on them.
struct Board {
    std::deque<GeomObject> objects;
    std::deque<ValueRecord> records;
    std::deque<std::vector<GeomObject*>> parent_lists;

    GeomObject* number(double value, uint8_t code) {
        GeomObject& o = objects.emplace_back();
        o.type = &object_types[TYPE_NUMBER - 1];
        o.dash = static_cast<int16_t>(code << 8);
        o.thickness = 2;
        records.push_back({0, 0, value, 0});
        o.values = &records.back();
        o.value_count = 1;
        return &o;
    }
    // A formula on the parents compiled from text; null when it does not compile.
    GeomObject* formula(std::vector<GeomObject*> parents, const char* text) {
        GeomObject* f = number(0, 0);
        f->kind = &tool_kinds[KIND_FORMULA];
        f->parent_count = static_cast<int16_t>(parents.size());
        parents.push_back(nullptr);
        parents.push_back(nullptr);
        parent_lists.push_back(std::move(parents));
        f->parents = parent_lists.back().data();
        std::string buffer = text;
        calculator_insert_text(buffer.c_str(), f);
        int16_t position = 0;
        if (compile_calc_expression(buffer.data(), &position) != 0 || !compute_result_units()) return nullptr;
        f->parents[f->parent_count + 1] = static_cast<GeomObject*>(formula_compiled);
        formula_compiled = nullptr;
        f->dash = static_cast<int16_t>(formula_unit_code << 8);
        return f;
    }
    ~Board() {
        for (GeomObject& o : objects)
            if (o.kind == &tool_kinds[KIND_FORMULA]) mem_free(&o.parents[o.parent_count + 1]);
    }
};

bool set_up() {
    static bool ready = false;
    if (ready) return true;
    init_calculator();
    install_operations();
    if (!init_tool_table()) return false;
    length_scale = 30.0;
    formula_questions_silent = 255;
    ready = true;
    return true;
}

void report(benchmark::State& state, int64_t heap_before, int64_t bytes_before, double per) {
    state.counters["heap_allocations_per_iteration"] =
        static_cast<double>(heap_allocations - heap_before) / static_cast<double>(state.iterations()) / per;
    state.counters["bytes_allocated_per_iteration"] =
        static_cast<double>(memory_reserve.bytes_requested - bytes_before) / static_cast<double>(state.iterations()) / per;
}

void BM_CompileFormula(benchmark::State& state) {
    if (!set_up()) return state.SkipWithError("no tool table");
    Board board;
    GeomObject* f = board.formula({board.number(30, 0x21), board.number(60, 0x21), board.number(90, 0x21)}, "#1");
    std::string text = FIFTY_TOKENS;
    state.counters["scanner_tokens"] = scanner_tokens(text.c_str());
    calculator_insert_text(text.c_str(), f);
    for (auto _ : state) {
        int16_t position = 0;
        if (compile_calc_expression(text.data(), &position) != 0) return state.SkipWithError("it does not compile");
        benchmark::DoNotOptimize(formula_compiled);
    }
    int32_t tokens = 0;
    while (compiled_tokens(formula_compiled)[tokens].kind != FORMULA_END) ++tokens;
    state.counters["compiled_tokens"] = tokens;
    mem_free(&formula_compiled);
}
BENCHMARK(BM_CompileFormula)->Unit(benchmark::kMicrosecond);

void BM_EvaluateFormula(benchmark::State& state) {
    if (!set_up()) return state.SkipWithError("no tool table");
    Board board;
    GeomObject* f =
        board.formula({board.number(30, 0x21), board.number(60, 0x21), board.number(90, 0x21)}, FIFTY_TOKENS);
    if (!f) return state.SkipWithError("it does not compile");
    const FormulaToken* list = compiled_tokens(f->parents[f->parent_count + 1]);
    const int64_t heap = heap_allocations, bytes = memory_reserve.bytes_requested;
    for (auto _ : state) {
        double result = 0;
        benchmark::DoNotOptimize(evaluate_compiled_formula(f, list, &result));
        benchmark::DoNotOptimize(result);
    }
    report(state, heap, bytes, 1);
}
BENCHMARK(BM_EvaluateFormula)->Unit(benchmark::kMicrosecond);

void BM_RecomputeFormulas(benchmark::State& state) {
    if (!set_up()) return state.SkipWithError("no tool table");
    const int n = static_cast<int>(state.range(0));
    Board board;
    GeomObject* measurement = board.number(45, 0x21);
    std::vector<GeomObject*> chain;
    GeomObject* previous = board.formula({measurement}, "#1");
    for (int i = 0; i < n; ++i) {
        previous = board.formula({previous, measurement}, "#1*0.5+#2/3");
        if (!previous) return state.SkipWithError("it does not compile");
        chain.push_back(previous);
    }
    for (GeomObject* f : chain) update_object_flags(f);  // the strings' first growth is not the loop's
    const int64_t heap = heap_allocations, bytes = memory_reserve.bytes_requested;
    double step = 0;
    for (auto _ : state) {
        measurement->values[0].z = 45 + (step += 1) * 0.01;
        for (GeomObject* f : chain) update_object_flags(f);
        benchmark::ClobberMemory();
    }
    report(state, heap, bytes, n);
}
BENCHMARK(BM_RecomputeFormulas)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
