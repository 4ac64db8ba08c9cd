// The drivers that complete on one more click, anywhere: the measurement
// transfer's direction and the place of a property check's answer.
#include "figure/figure.h"
#include "view/configure_tool.h"
#include "view/operations.h"
#include "view/view.h"

namespace {

// The transfer's method that carries the number from a point in a
// direction the next click shows.
constexpr int16_t TRANSFER_FROM_POINT = 2;

// The box the placement preview centres on the pointer for a property
// check's answer.
constexpr int16_t ANSWER_BOX_WIDTH = 150, ANSWER_BOX_HEIGHT = 20;

// A pending placement click completes with the saved method, whatever lies
// under the pointer.
bool complete_placement(int16_t* method, GeomObject** object) {
    if (!driver_state.placement_pending) return false;
    driver_state.placement_pending = 0;
    *method = driver_state.pending_method;
    *object = nullptr;
    return true;
}

}  // namespace

// The generic driver, its picks left unmarked; a number carried from a point
// waits for one more click, anywhere, whose direction the preview keeps in
// record 1 of the construction block.
uint8_t drive_measure_transfer(int16_t* method, GeomObject** object) {
    if (complete_placement(method, object)) return 255;
    pick_state.tool_fresh = 0;
    if (!tool_generic(method, object)) return 0;
    variable_value_count = 1;
    driver_state.pending_method = *method;
    if (*method != TRANSFER_FROM_POINT) return 255;
    variable_value_count = 2;
    driver_state.placement_pending = 255;
    return 0;
}

// The generic driver, its picks left unmarked so that two sides of one
// polygon can be picked; the complete check waits for the click that places
// its answer, the picks marked again meanwhile.
uint8_t drive_property_check(int16_t* method, GeomObject** object) {
    if (complete_placement(method, object)) return 255;
    pick_state.tool_fresh = 0;
    if (!tool_generic(method, object)) return 0;
    driver_state.placement_pending = 255;
    driver_state.pending_method = *method;
    pick_state.tool_fresh = 255;
    driver_state.placement_box_width = ANSWER_BOX_WIDTH;
    driver_state.placement_box_height = ANSWER_BOX_HEIGHT;
    return 0;
}

