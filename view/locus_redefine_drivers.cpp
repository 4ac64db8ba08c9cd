// The locus and redefinition drivers, until they are built: they never
// complete.
#include "view.h"

namespace {

uint8_t incomplete(int16_t* method, GeomObject** object) {
    if (method) *method = 0;
    if (object) *object = nullptr;
    return 0;
}

}  // namespace

uint8_t tool_locus(int16_t* method, GeomObject** object) { return incomplete(method, object); }
uint8_t tool_redefine(int16_t* method, GeomObject** object) { return incomplete(method, object); }
