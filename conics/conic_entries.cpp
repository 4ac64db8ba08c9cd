// The conic tool's driver and preview, until the conic geometry is built:
// the tool never completes and draws nothing. (The conic draw, hit-test,
// compute and place operations answer in conics.cpp.)
#include "conics/conics.h"

uint8_t conic_tool_driver(int16_t* method, GeomObject** object) {
    if (method) *method = 0;
    if (object) *object = nullptr;
    return 0;
}
void preview_conic_tool(Point) {}
