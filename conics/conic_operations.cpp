// The conics' column of the method table: the methods whose objects lie on
// a conic, installed at start-up.
#include <iterator>

#include "conics/conics.h"
#include "conics/conics_internal.h"
#include "figure/figure.h"

namespace {

// (kind row, method of the kind): its compute and place.
constexpr MethodOperations conic_operations[] = {
    {KIND_PT_ON, 5, compute_point_on_conic,           place_point_on_conic},
    {KIND_INT,   5, intersect_straight_conic,         nullptr},
    {KIND_INT,   6, intersect_straight_conic_variant, nullptr},
    {KIND_INT,   7, intersect_circle_conic,           nullptr},
    {KIND_INT,   8, intersect_arc_conic,              nullptr},
    {KIND_INT,   9, intersect_conic_conic,            nullptr},
    {KIND_CON,   0, compute_conic_five_points,        nullptr},
};

}  // namespace

void install_conic_operations() {
    install_method_operations(conic_operations, static_cast<int>(std::size(conic_operations)));
}
