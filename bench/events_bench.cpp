// The event pump: a key and a click travel from the BIOS and the mouse
// driver through the queues to the main loop.
#include <benchmark/benchmark.h>

#include "platform/bios.h"
#include "platform/mouse_driver.h"
#include "shell/toolbox/toolbox.h"

static void bm_key_through_queue(benchmark::State& state) {
    Event event;
    for (auto _ : state) {
        bios_key_push(0x1E61);
        get_next_event(EVERY_EVENT, &event);
        benchmark::DoNotOptimize(event);
    }
}
BENCHMARK(bm_key_through_queue);

static void bm_click_through_queue(benchmark::State& state) {
    init_mouse();
    Event event;
    for (auto _ : state) {
        mouse_driver_set_button(0, true);
        get_next_event(EVERY_EVENT, &event);
        mouse_driver_set_button(0, false);
        get_next_event(EVERY_EVENT, &event);
        benchmark::DoNotOptimize(event);
    }
}
BENCHMARK(bm_click_through_queue);

static void bm_idle_poll(benchmark::State& state) {
    Event event;
    for (auto _ : state) benchmark::DoNotOptimize(get_next_event(EVERY_EVENT, &event));
}
BENCHMARK(bm_idle_poll);
