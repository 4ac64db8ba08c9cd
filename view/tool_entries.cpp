// The measurement transfer's driver, and the named entries of the
// construction drivers of the tool kinds until their tools are built: such a
// driver never completes a construction.
#include "figure/figure.h"
#include "view/configure_tool.h"
#include "view/operations.h"
#include "view/view.h"

namespace {

uint8_t incomplete(int16_t* method, GeomObject** object) {
    if (method) *method = 0;
    if (object) *object = nullptr;
    return 0;
}

// The transfer's method that carries the number from a point in a
// direction the next click shows.
constexpr int16_t TRANSFER_FROM_POINT = 2;

}  // namespace

// The generic driver, its picks left unmarked; a number carried from a point
// waits for one more click, anywhere, whose direction the preview keeps in
// record 1 of the construction block.
uint8_t drive_measure_transfer(int16_t* method, GeomObject** object) {
    if (driver_state.placement_pending) {
        driver_state.placement_pending = 0;
        *method = driver_state.pending_method;
        *object = nullptr;
        return 255;
    }
    pick_state.tool_fresh = 0;
    if (!tool_generic(method, object)) return 0;
    global_value_count = 1;
    driver_state.pending_method = *method;
    if (*method != TRANSFER_FROM_POINT) return 255;
    global_value_count = 2;
    driver_state.placement_pending = 255;
    return 0;
}

uint8_t drive_property_check(int16_t* method, GeomObject** object) { return incomplete(method, object); }
uint8_t tool_formula(int16_t* method, GeomObject** object) { return incomplete(method, object); }

