// The keyboard shortcuts of the menu commands: Ctrl and a letter, and F1.
// Each gives the code of the menu item that shows it after its ':'.
#include <array>

#include "shell/toolbox/toolbox.h"

namespace {

constexpr uint16_t F1_KEY = 0x3B00;

constexpr int32_t command(int16_t menu, int16_t item) { return int32_t{menu} << 16 | item; }

struct Shortcut {
    char letter;  // the letter of the control character
    int32_t code;
};

constexpr std::array<Shortcut, 11> control_shortcuts = {{
    {'n', command(1, 1)},  // Nuevo
    {'o', command(1, 2)},  // Abrir...
    {'s', command(1, 3)},  // Guardar
    {'p', command(1, 8)},  // Imprimir...
    {'q', command(1, 9)},  // Salir
    {'z', command(2, 1)},  // Deshacer/Rehacer
    {'x', command(2, 2)},  // Cortar
    {'c', command(2, 3)},  // Copiar
    {'v', command(2, 4)},  // Pegar
    {'a', command(2, 6)},  // Seleccionar todo
    {'f', command(2, 8)},  // Regenerar dibujo
}};

constexpr int32_t HELP_COMMAND = command(4, 1);  // Ayuda

}  // namespace

int32_t shortcut_to_command(const Event& event) {
    if (event.type != KEY_DOWN) return 0;
    if ((event.message & 0xFFFF) == F1_KEY) return HELP_COMMAND;
    const char letter = control_key_command(event);
    for (const Shortcut& s : control_shortcuts)
        if (s.letter == letter) return s.code;
    return 0;
}
