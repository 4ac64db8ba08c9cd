// The messages of the formula compiler, the evaluator and the calculator.
#pragma once

#include <cstdint>

#include "shell/toolbox/messages.h"

// Gives each message of the formula code a number and ties it to its Spanish text. The enumerators
// and the strings of the table stand in the same order, so a new message needs its enumerator and
// its string at the same place. COUNT stays last, because its value is the number of messages and
// sizes the table.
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
    PARENTHESES_MISSING,
    UNEXPECTED_CHARACTER,
    PARSE_ERROR,
    UNITS_MAYBE_INCOMPATIBLE,
    DIVISION_BY_ZERO,
    NEGATIVE_POWER,
    UNDEFINED_POWER,
    ROOT_DOMAIN,
    MODULUS_BELOW_ONE,
    MODULUS_ABOVE_ONE,
    COUNT,
};

// FUNCTION_UNITS ends in a space and FUNCTION_UNITS_END opens with one, so the two enclose a name
// put between them.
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
    "Paréntesis de derecha son insuficientes\r\r¿Desea que Plexo intente cerrarlos?",
    "Se ha encontrado un carácter inesperado en esta cadena :",
    "Se ha encontrado un error al analizar el cálculo.",
    "Puede que las unidades no sean compatibles.",
    "Existe una división por cero.",
    "Potencia no integral de un valor negativo.",
    "Potencia indefinida.",
    "Error de dominio para √",
    "Argumento en módulo inferior a 1.",
    "Argumento en módulo superior a 1.",
}};
