// The program's own random numbers: a seedable generator of 0..32767, so
// that every random choice (formulas, macro placements) draws from the same
// repeatable sequence. Start-up seeds it from the clock, headless runs from 1.
#pragma once

#include <cstdint>

// The largest number random_number gives.
inline constexpr int32_t RANDOM_NUMBER_MAX = 32767;

// Starts the sequence again from seed.
void seed_random_numbers(uint32_t seed);
// The next number of the sequence, 0..RANDOM_NUMBER_MAX.
int32_t random_number();
