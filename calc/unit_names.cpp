// The display names of the units of value objects, by unit code.
#include "calc/calc.h"
#include "shell/toolbox/messages.h"

namespace {

constexpr int UNIT_ROWS = 5;     // the unit kinds with names: 0 none .. 4 angle
constexpr int UNIT_COLUMNS = 5;  // unit indexes per kind

// Row = unit kind, column = unit index; null where a code has no name.
constexpr const char* unit_names_utf8[UNIT_ROWS][UNIT_COLUMNS] = {
    {"Sin Unidad", nullptr, nullptr, nullptr, nullptr},
    {"Millimetro", "Centimetro", "Metro", "Kilometro", nullptr},
    {"Millimetro cuadrado", "Centimetro cuadrado", "Metro cuadrado", "Kilometro cuadrado", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
    {"Radian", "Grado", "Grado cent.", nullptr, nullptr},
};

}  // namespace

const char* unit_display_name(uint8_t code) {
    const int row = code >> 5, column = code & 31;
    if (row >= UNIT_ROWS || column >= UNIT_COLUMNS || !unit_names_utf8[row][column]) return nullptr;
    return cp437_text(unit_names_utf8[row][column]);
}
