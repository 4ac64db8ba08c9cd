// The texts of the file commands and of the reasons a file is refused.
#pragma once

#include <cstdint>

#include "shell/toolbox/messages.h"

enum class DocsText : uint8_t {
    FILE_EXISTS,          // alert 131
    DISK_PROTECTED,
    DISK_ERROR,
    NO_MEMORY_TO_SAVE,
    NO_MEMORY_TO_READ,
    FILE_PREFIX,          // alert 130: "El archivo ", the name, ". No se puede leer."
    CANNOT_READ,
    AT_LINE,              // the fourth part: "Línea n: " and the reason
    AT_BYTE,              // in a binary file: "Posición n: " and the reason
    NOT_FOUND,
    NOT_A_FIGURE,
    TOO_LARGE,
    UNKNOWN_KIND,
    BAD_REFERENCE,
    BAD_NUMBER,
    BAD_RECORD,
    BAD_COUNT,
    BAD_SELECTOR,
    BAD_STYLE,
    BAD_VALUES,
    BAD_LABEL,
    BAD_TEXT,
    NO_METHOD,
    NO_MEMORY,
    UNKNOWN_MACRO,
    BAD_FINAL,
    REPLAY_FAILED,
    BAD_MACRO,
    UNKNOWN_TYPE,
    MACRO_TOOL_NAME,
    NO_FREE_NAME,
    NO_MEMORY_TO_COPY,    // a copy whose figure text is too long or finds no memory
    COUNT,
};

inline constexpr MessageTable<DocsText, static_cast<std::size_t>(DocsText::COUNT)> docs_texts = {{
    "El archivo ya existe. ¿Quiere sustituirlo?",
    "¡El disco está protegido!",
    "Error de disco",
    "No hay suficiente memoria para guardar la figura.",
    "No hay suficiente memoria para leer el archivo.",
    "El archivo ",
    ". No se puede leer.",
    "Línea ",
    "Posición ",
    "no existe",
    "no es una figura",
    "demasiado grande",
    "construcción desconocida",
    "referencia fuera de rango:",
    "número de objeto fuera de orden:",
    "registro incompleto",
    "cantidad fuera de rango",
    "selector fuera de rango",
    "estilo no válido",
    "valores no válidos",
    "etiqueta no válida",
    "texto sin cerrar",
    "construcción imposible con estos objetos",
    "falta memoria",
    "macro desconocida",
    "objeto final inexistente:",
    "la macro no se pudo aplicar",
    "definición de macro incompleta",
    "tipo de objeto desconocido",
    "macro con el nombre de una herramienta",
    "ningún nombre libre para el macro",
    "¡No hay suficiente memoria para hacer la anulación!",
}};
