// The calculator's start-up.
#include <csignal>

#include "calc/calc.h"
#include "calc/calc_internal.h"
#include "calc/units.h"
#include "shell/toolbox/toolbox.h"

// Ignores floating-point signals, allocates the work blocks and sets the unit constants; a
// repeated call keeps the blocks it already has and retries those still null.
std::array<void*, 3> calculator_work_blocks;

void init_calculator() {
    std::signal(SIGFPE, SIG_IGN);
    constexpr std::array<int32_t, 3> sizes = {400, 6800, 2800};
    for (size_t i = 0; i < sizes.size(); ++i)
        if (!calculator_work_blocks[i]) calculator_work_blocks[i] = mem_alloc(sizes[i]);
    set_dimensionless(&unit_none);
    unit_value_one = UnitValue{1.0, unit_none, 0};
}

