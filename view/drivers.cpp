// The construction drivers of points, lines, axes and polygons and the
// generic driver, until they are built: a driver never completes.
#include "view.h"

namespace {

uint8_t incomplete(int16_t* method, GeomObject** object) {
    if (method) *method = 0;
    if (object) *object = nullptr;
    return 0;
}

}  // namespace

uint8_t tool_point(int16_t* method, GeomObject** object) { return incomplete(method, object); }
uint8_t tool_generic(int16_t* method, GeomObject** object) { return incomplete(method, object); }
uint8_t tool_axes(int16_t* method, GeomObject** object) { return incomplete(method, object); }
uint8_t tool_polygon(int16_t* method, GeomObject** object) { return incomplete(method, object); }
uint8_t tool_regular_polygon(int16_t* method, GeomObject** object) { return incomplete(method, object); }
uint8_t tool_line_ray_circle(int16_t* method, GeomObject** object) { return incomplete(method, object); }
uint8_t drive_parallel_perpendicular(int16_t* method, GeomObject** object) { return incomplete(method, object); }
