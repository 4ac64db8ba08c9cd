// What the figure benchmarks share: a repeatable run of positions, objects
// made as the tools make them, and a white screen with an empty figure.
#pragma once

#include <cstdint>

#include "figure/figure.h"
#include "platform/bgi.h"
#include "platform/vga.h"
#include "shell/shell.h"
#include "shell/toolbox/toolbox.h"
#include "view/view.h"

// A fixed sequence of positions, so every run draws the same figure.
struct Positions {
    uint32_t state;
    double next(double range) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % 100000 / 100000.0 * range;
    }
};

// An object of the kind's row by its method on these parents, its records
// set to these values, shown in colour 15 with a solid thin pen.
inline GeomObject* make_bench_object(int16_t row, int16_t method, GeomObject* const* parents, int16_t parent_count,
                                     const ValueRecord* values, int16_t count) {
    current_kind = &tool_kinds[row];
    object_list_clear(current_figure->picked);
    for (int16_t i = 0; i < parent_count; i++) object_list_append(current_figure->picked, parents[i], 0);
    variable_value_count = count;
    uint8_t created = 0;
    GeomObject* object = create_object(method, &created, 0, 1, 255);
    object_list_clear(current_figure->picked);
    current_kind = nullptr;
    if (object == nullptr) return nullptr;
    for (int16_t i = 0; i < count && i < object->value_count; i++) object->values[i] = values[i];
    object->colour = 15;
    object->dash = 0x0101;
    object->flags = OBJ_SHOWN;
    return object;
}

// A white screen, the raster engine and the tables, and a figure holding
// only its origin and axes, with the pointer tool current.
inline bool start_white_figure() {
    vga_reset();
    setfillstyle(SOLID_FILL, 15);
    bar(0, 0, 639, 479);
    if (!raster_init()) return false;
    init_screen_port();
    install_operations();
    init_tool_table();
    if (!init_global_lists() || create_origin_and_axes() != 0) return false;
    tool_state.mode = ToolMode::pointer;
    return true;
}
