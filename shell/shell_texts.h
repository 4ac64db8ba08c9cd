// The application's own texts (alerts of the main loop, start-up and review,
// the about box's lines, why a menus file is refused), kept in UTF-8 and read in code page 437.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shell/toolbox/messages.h"

enum class ShellText : uint8_t {
    MEMORY_VERY_LOW,
    MEMORY_EXTREMELY_LOW,
    MEMORY_EXHAUSTED,   // the whole reserve given up
    NO_MEMORY_TO_LOAD,  // on the text screen, before the graphics start
    NO_MEMORY_TO_RUN,   // the reserve cannot be had at start-up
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
    "Por favor salga inmediatamente.",
    "Not enough memory to load PlexoII! Press any key to continue.",
    "Not enough memory to run!",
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

// Why a menus text is refused: the fourth part of alert 130, after the line.
enum class MenusFileText : uint8_t {
    NO_TEXT,
    NOT_TEXT,
    NOT_MENUS,
    LINE_CUT,
    MACRO_BROKEN,
    MACROS_UNENDED,
    BAD_PASSWORD,
    NAME_TOO_LONG,
    NO_TOOL,
    NO_MEMORY,
    COUNT,
};

inline constexpr MessageTable<MenusFileText, std::size_t(MenusFileText::COUNT)> menus_file_texts = {{
    "sin texto",
    "no es un archivo de texto",
    "no es un archivo de menús",
    "la última línea está incompleta",
    "macro que no se puede leer",
    "la sección de macros no termina",
    "clave de paso no válida",
    "nombre de herramienta demasiado largo",
    "ninguna herramienta en la barra",
    "falta memoria",
}};
