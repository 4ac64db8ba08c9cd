// What the figure model's sources share among themselves and show no other
// folder (tests may include it): the null-safe call of a hook.
#pragma once

#include "figure/figure.h"

// Calls the hook when it is installed; nothing when it is null.
template <typename Hook, typename... Args>
void call_hook(Hook hook, Args... args) {
    if (hook) hook(args...);
}
