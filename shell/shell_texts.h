// The application's own texts (alerts of the main loop, start-up and review,
// the about box's lines), kept in UTF-8 and read in code page 437.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shell/toolbox/messages.h"

enum class ShellText : uint8_t {
    MEMORY_VERY_LOW,
    MEMORY_EXTREMELY_LOW,
    DISCARD_CHANGES,
    SAVE_BEFORE,  // "¿Guardar la figura " + the figure's title + SAVE_AFTER
    SAVE_AFTER,
    KEEP_WHICH_STATE,
    ABOUT_VERSION,
    ABOUT_INFORMATION,
    ABOUT_DISPLAY,
    ABOUT_EDITION,
    WRONG_PASSWORD,
    COUNT,
};

inline constexpr MessageTable<ShellText, std::size_t(ShellText::COUNT)> shell_texts = {{
    "¡La memoria está muy baja! ⌐lir de Plexo ?",
    "¡La memoria está extremadamente baja! ⌐lir de Plexo ?",
    "¿Descartar los cambios a la figura?",
    "¿Guardar la figura ",
    " antes de cerrar?",
    "¿Mantener la figura en qué estado?",
    "Versión 1.0 MS-DOS",
    "Geometría dinámica en el plano",
    "VGA 640 x 480, 16 colores",
    "Edición para Linux",
    "¡Esta clave de paso es inválida, vuelva a intentarlo!",
}};
