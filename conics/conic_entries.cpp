// The conic tool's driver and preview. The preview keeps the pointer, where
// a click on empty space makes its point, and draws nothing until conics
// are drawn.
#include "conics/conics.h"

DriverOperation conic_generic_driver = nullptr;

uint8_t conic_tool_driver(int16_t* method, GeomObject** object) {
    if (conic_generic_driver == nullptr) return 0;
    return conic_generic_driver(method, object) != 0 ? 255 : 0;
}

void preview_conic_tool(Point where) {
    if (construction_block) construction_block[0] = ValueRecord{static_cast<double>(where.x), static_cast<double>(where.y), 0, 0};
}
