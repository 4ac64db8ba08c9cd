// The messages of the formula compiler, the evaluator and the calculator.
#pragma once

#include <cstdint>

#include "shell/toolbox/messages.h"

enum class FormulaText : uint8_t {
    INCOMPATIBLE_UNITS,
    SUBSTITUTE,
    ANGLE_NOTE,
    FUNCTION_UNITS,
    FUNCTION_UNITS_END,
    POWER_UNITS,
    MIXED_RESULT,
    CONVERT_TO_RADIANS,
    NO_ANGLE_RESULT,
    NOT_EXECUTABLE,
    NO_VALUE,
    COUNT,
};

inline constexpr MessageTable<FormulaText, static_cast<size_t>(FormulaText::COUNT)> formula_texts = {{
    "¡Las unidades en este cálculo son incompatibles!",
    "\r¿Desea sustituir?",
    "\r(Los valores de ángulos variables se convertirán en radianes)",
    "¡Las unidades no son aceptables en la función ",
    " (...)!",
    "¡En este caso las unidades no son aceptables!",
    "El resultado tiene unidades variadas.",
    "\r¿Desea convertir ángulos a radianes?",
    "No se puede expresar el resultado en unidades de ángulos.",
    "No ejecutable",
    "no existente",
}};
