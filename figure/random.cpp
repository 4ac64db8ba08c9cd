// A linear congruential sequence with the constants of the C standard's
// example rand: the high bits of a 32-bit state, 15 of them a number.
#include "figure/random.h"

namespace {

uint32_t random_state = 1;

}  // namespace

void random_seed(uint32_t seed) { random_state = seed; }

int16_t random_next() {
    random_state = random_state * 1103515245u + 12345u;
    return static_cast<int16_t>((random_state >> 16) & RANDOM_MAX);
}
