// The transformation driver, until it is built: it never completes.
#include "view.h"

namespace {

uint8_t incomplete(int16_t* method, GeomObject** object) {
    if (method) *method = 0;
    if (object) *object = nullptr;
    return 0;
}

}  // namespace

uint8_t tool_transformation(int16_t* method, GeomObject** object) { return incomplete(method, object); }
