// Dragging a free point that a chain of N midpoints hangs on: a free point
// A, and N times a fixed point F_i at (200 cos i, 200 sin i), the midpoint
// M_i of the previous point (A, then M_(i-1)) and F_i, and the segment from
// the previous point to M_i (3N + 1 objects besides the hidden origin and
// axes). The drawing window's origin is its centre.
//
// BM_DragChain: one drag step of A by a pixel, as the drag loop takes it:
// the pointer's move, A's interaction, the moving list recomputed in
// storage order and drawn as one temporary frame flushed to the emulated
// screen. BM_RedrawFigure: the whole figure drawn again into the
// off-screen copy.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "figure/figure.h"
#include "figure/interactions.h"
#include "platform/vga.h"
#include "shell/shell.h"
#include "shell/toolbox/toolbox.h"
#include "view/redraw.h"
#include "view/view.h"

namespace {

// The drawing window's content on the screen, its origin at the centre.
constexpr int16_t WINDOW_LEFT = 2, WINDOW_TOP = 70, WINDOW_WIDTH = 636, WINDOW_HEIGHT = 408;
constexpr double RADIUS = 200;

Port window_port;

bool set_up_screen() {
    static bool ready = false;
    if (ready) return true;
    vga_reset();
    if (!raster_init()) return false;
    init_screen_port();
    install_operations();
    init_tool_table();
    if (!init_global_lists()) return false;
    ready = true;
    return true;
}

void set_up_window_port() {
    window_port.bounds = {-WINDOW_LEFT, -WINDOW_TOP, 640 - WINDOW_LEFT, 480 - WINDOW_TOP};
    window_port.port_rect = {0, 0, WINDOW_WIDTH, WINDOW_HEIGHT};
    set_port(&window_port);
    set_origin(-WINDOW_WIDTH / 2, -WINDOW_HEIGHT / 2);
    raster.pen_width = 0;
    raster.dash_on = 0;
}

// A new figure with its hidden origin and axes; the one before is freed.
bool start_new_figure() {
    if (current_figure) {
        end_drag_free_moving_list();
        clear_global_lists();
        free_figure(current_figure->undo_partner);
        free_figure(current_figure);
        current_figure = nullptr;
    }
    return new_figure_record() && create_origin_and_axes() == 0;
}

// A shown, black, thin, solid object of kind `row` on the parents, computed.
GeomObject* make(int16_t row, std::initializer_list<GeomObject*> parents) {
    current_kind = &tool_kinds[row];
    object_list_clear(current_figure->picked);
    for (GeomObject* p : parents) object_list_append(current_figure->picked, p, 0);
    uint8_t created = 0;
    GeomObject* object = create_object(0, &created, 255, 1, 255);
    object_list_clear(current_figure->picked);
    current_kind = nullptr;
    if (object == nullptr) return nullptr;
    object->colour = 15;
    object->thickness = 0;
    object->dash = 0x0101;
    object->style = 0;
    object->flags = static_cast<uint8_t>((object->flags & ~OBJ_MARK) | OBJ_SHOWN);
    return object;
}

GeomObject* free_point(double x, double y, uint8_t fixed) {
    GeomObject* p = make(KIND_PT, {});
    if (p == nullptr) return nullptr;
    p->values[0] = ValueRecord{x, y, 0, 0};
    if (fixed) p->flags |= OBJ_FIXED;
    return p;
}

// The chain of n midpoints; A, or null when memory failed.
GeomObject* build_chain(int n) {
    if (!set_up_screen() || !start_new_figure()) return nullptr;
    set_up_window_port();
    tool_state.mode = ToolMode::pointer;
    tool_state.pointer_variant = 1;
    GeomObject* a = free_point(-150, 40, 0);
    GeomObject* previous = a;
    for (int i = 1; i <= n && previous; ++i) {
        GeomObject* f = free_point(RADIUS * std::cos(i), RADIUS * std::sin(i), 255);
        GeomObject* m = f ? make(KIND_MID, {previous, f}) : nullptr;
        GeomObject* s = m ? make(KIND_SEG, {previous, m}) : nullptr;
        previous = s ? m : nullptr;
    }
    if (previous == nullptr) return nullptr;
    redraw_figure(0);
    return a;
}

Event pointer_event(int16_t type, double x, double y) {
    Event e{};
    e.type = type;
    e.where = local_to_global({static_cast<int16_t>(std::lround(x)), static_cast<int16_t>(std::lround(y))});
    return e;
}

void report_allocation(benchmark::State& state, int64_t requested_before) {
    state.counters["objects"] = current_figure->count;
    // Neither a step nor a redraw allocates: 0 expected.
    state.counters["bytes_allocated_per_iteration"] =
        static_cast<double>(memory_reserve.bytes_requested - requested_before) /
        static_cast<double>(state.iterations());
}

void BM_DragChain(benchmark::State& state) {
    GeomObject* a = build_chain(static_cast<int>(state.range(0)));
    if (a == nullptr) {
        state.SkipWithError("the figure could not be built");
        return;
    }
    const double x = a->values[0].x, y = a->values[0].y;
    Event press = pointer_event(MOUSE_DOWN, x, y);
    if (!collect_dependents(&press, a, 0)) {
        state.SkipWithError("the free point was not dragged");
        return;
    }
    redraw_figure(0);
    raster.target = 1;
    raster.temporary = 255;
    drag_start_state(&press, a);
    const InteractOperation interact = a->kind->methods[a->method]->interact;
    Event moves[2] = {pointer_event(NULL_EVENT, x + 1, y + 1), pointer_event(NULL_EVENT, x, y)};
    int64_t requested = memory_reserve.bytes_requested;
    int step = 0;
    for (auto _ : state) {
        const Event& move = moves[step++ & 1];
        drag_step_state(&move);
        GeomObject* grabbed = a;
        if (interact(255, &grabbed, &move) == 1) update_moving_objects();
        benchmark::ClobberMemory();
    }
    report_allocation(state, requested);
    state.counters["moving"] = moving_list.count;
    end_drag_free_moving_list();
    raster.temporary = 0;
}
BENCHMARK(BM_DragChain)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_RedrawFigure(benchmark::State& state) {
    if (build_chain(static_cast<int>(state.range(0))) == nullptr) {
        state.SkipWithError("the figure could not be built");
        return;
    }
    int64_t requested = memory_reserve.bytes_requested;
    for (auto _ : state) {
        redraw_figure(0);
        benchmark::ClobberMemory();
    }
    report_allocation(state, requested);
}
BENCHMARK(BM_RedrawFigure)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
