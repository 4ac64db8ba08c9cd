// The program's own pseudo-random numbers, 0 .. RANDOM_MAX, as the C
// library's rand gives them: one sequence for the whole run, seeded once at
// start-up (from the clock, and from 1 in headless runs, so that those
// repeat). The directions and places that a macro replay chooses and the
// formulas' random calls draw from it.
#pragma once

#include <cstdint>

inline constexpr int16_t RANDOM_MAX = 32767;

// Starts the sequence again from `seed`.
void random_seed(uint32_t seed);
// The next number of the sequence, 0 .. RANDOM_MAX.
int16_t random_next();
