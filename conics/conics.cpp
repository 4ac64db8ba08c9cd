// The conic services the figure model and the view call, answering plainly
// until conic geometry is built: no conic can be constructed, drawn or hit.
#include "conics/conics.h"

#include "conics/conics_internal.h"
#include "figure/figure.h"

namespace {

void cannot_build(GeomObject* object) {
    if (object != nullptr) object->flags |= OBJ_MISSING;
}

}  // namespace

ConicExtent conic_extent;

void draw_conic(GeomObject*) {}

uint8_t hit_test_conic(GeomObject*, Point) { return 0; }

void compute_conic_five_points(GeomObject* object) { cannot_build(object); }
void compute_conic_elements(GeomObject* object) { cannot_build(object); }
void compute_conic_derived(GeomObject* object) { cannot_build(object); }
void compute_point_on_conic(GeomObject* point) { cannot_build(point); }
void intersect_straight_conic(GeomObject* object) { cannot_build(object); }
void intersect_straight_conic_variant(GeomObject* object) { cannot_build(object); }
void intersect_circle_conic(GeomObject* object) { cannot_build(object); }
void intersect_arc_conic(GeomObject* object) { cannot_build(object); }
void intersect_conic_conic(GeomObject* object) { cannot_build(object); }

void place_point_on_conic(GeomObject* point, int16_t, double) { cannot_build(point); }

void intersect_conic_viewport(int16_t) { conic_extent = ConicExtent{1.0, 0.0, 1.0, 0.0}; }
uint8_t conic_marquee_box(GeomObject*, ConicExtent*) { return 0; }
