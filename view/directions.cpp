// Direction codes of screen vectors: sixteen sectors of 22.5 degrees,
// counted counter-clockwise as seen on the screen (y grows downwards), so
// that code k selects the arrow-head glyph pointing that way.
#include <cmath>

#include "view/primitives.h"

namespace {

// Slope bounds between neighbouring sectors: tan(11.25), tan(33.75),
// tan(56.25), tan(78.75) rounded.
constexpr double BOUND_1 = 0.2, BOUND_2 = 0.65, BOUND_3 = 1.5, BOUND_4 = 4.95;

}  // namespace

int16_t direction_sector16(double dx, double dy) {
    if (std::isnan(dx) || std::isnan(dy)) return 0;  // an undefined direction
    if (dx == 0) return dy < 0 ? 4 : dy > 0 ? 12 : 0;
    if (dx > 0) {
        double t = dy / dx;
        if (t < -BOUND_4) return 4;
        if (t < -BOUND_3) return 3;
        if (t < -BOUND_2) return 2;
        if (t < -BOUND_1) return 1;
        if (t < BOUND_1) return 0;
        if (t < BOUND_2) return 15;
        if (t < BOUND_3) return 14;
        if (t < BOUND_4) return 13;
        return 12;
    }
    double t = dy / -dx;
    if (t > BOUND_4) return 12;
    if (t > BOUND_3) return 11;
    if (t > BOUND_2) return 10;
    if (t > BOUND_1) return 9;
    if (t > -BOUND_1) return 8;
    if (t > -BOUND_2) return 7;
    if (t > -BOUND_3) return 6;
    if (t > -BOUND_4) return 5;
    return 4;
}
