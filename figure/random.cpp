// A linear congruential generator whose high bits give 15-bit numbers.
#include "figure/random.h"

namespace {

uint32_t random_state = 1;

}  // namespace

void seed_random_numbers(uint32_t seed) { random_state = seed; }

int32_t random_number() {
    random_state = random_state * 1103515245u + 12345u;
    return static_cast<int32_t>((random_state >> 16) & RANDOM_NUMBER_MAX);
}
