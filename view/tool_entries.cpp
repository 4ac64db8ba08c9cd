// Named entries of the construction drivers and previews of the tool kinds
// until their tools are built: a driver never completes a construction, a
// preview draws nothing.
#include "view/operations.h"

namespace {

uint8_t incomplete(int16_t* method, GeomObject** object) {
    if (method) *method = 0;
    if (object) *object = nullptr;
    return 0;
}

}  // namespace

uint8_t drive_measure_transfer(int16_t* method, GeomObject** object) { return incomplete(method, object); }
uint8_t tool_label(int16_t* method, GeomObject** object) { return incomplete(method, object); }
uint8_t tool_text(int16_t* method, GeomObject** object) { return incomplete(method, object); }
uint8_t tool_number(int16_t* method, GeomObject** object) { return incomplete(method, object); }
uint8_t tool_measure(int16_t* method, GeomObject** object) { return incomplete(method, object); }
uint8_t tool_equation_coords(int16_t* method, GeomObject** object) { return incomplete(method, object); }
uint8_t drive_property_check(int16_t* method, GeomObject** object) { return incomplete(method, object); }
uint8_t tool_formula(int16_t* method, GeomObject** object) { return incomplete(method, object); }
uint8_t tool_table(int16_t* method, GeomObject** object) { return incomplete(method, object); }

void preview_transfer(Point) {}

