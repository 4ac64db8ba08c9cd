// The four text menus of the menu bar, their titles' keys and their
// items' mnemonics, and the order in which everything the bars show is
// built at start-up.
#include <cstring>
#include <string>

#include "shell/menu_bar.h"
#include "shell/toolbox/toolbox.h"

namespace {

// The title, then the items in order; "-" stands for a separator, which
// takes no item number and gives the next item a gap.
constexpr const char* file_entries[] = {
    "Archivo",
    "Nuevo:Ctrl+N",
    "Abrir...:Ctrl+O",
    "-",
    "Guardar:Ctrl+S",
    "Guardar como...",
    "Recuperar",
    "-",
    "Mostrar página...",
    "Preparar página...",
    "Imprimir...:Ctrl+P",
    "-",
    "Salir:Ctrl+Q",
    nullptr,
};

constexpr const char* edit_entries[] = {
    "Edición",
    "Deshacer/Rehacer:Ctrl+Z",
    "-",
    "Cortar:Ctrl+X",
    "Copiar:Ctrl+C",
    "Pegar:Ctrl+V",
    "Borrar",
    "Seleccionar todo:Ctrl+A",
    "-",
    "Revisar construcción",
    "Regenerar dibujo:Ctrl+F",
    nullptr,
};

constexpr const char* options_entries[] = {
    "Opciones",
    "Ocultar/Mostrar atributos",
    "Preferencias...",
    "Configuración de herramientas",
    nullptr,
};

constexpr const char* help_entries[] = {
    "Ayuda",
    "Ayuda:F1",
    "-",
    "Acerca de Plexo II...",
    nullptr,
};

struct TextMenu {
    const char* const* entries;
    const char* item_keys;  // one letter per item, separators not counted
};

// In bar order; menu i + 1 is row i.
constexpr TextMenu text_menus[4] = {
    {file_entries,    "nagcrmais"},
    {edit_entries,    "hcpgbsrg"},
    {options_entries, "mpc"},
    {help_entries,    "ac"},
};

constexpr int16_t FIRST_TITLE_X = 18;
constexpr int16_t TITLE_Y = 2;
constexpr int16_t TITLE_SPACING = 14;
constexpr uint8_t SYMBOL_TITLE = 0xF0;  // a title drawn as one symbol
constexpr int16_t SYMBOL_TITLE_WIDTH = 16;
constexpr uint8_t SEPARATOR_GAP = 3;    // units of 3 pixels

// A code-page-437 copy of a UTF-8 text, kept for the run. The menu items
// point at these; an item whose text is replaced later (the undo item) does
// not own it.
const char* keep_cp437(const char* utf8) { return cp437_text(utf8); }

int16_t title_width(const char* title) {
    if (static_cast<uint8_t>(title[0]) == SYMBOL_TITLE) return SYMBOL_TITLE_WIDTH;
    return static_cast<int16_t>(text_width(title));
}

// The first character of the title that no earlier title has taken; 0 when
// every one is taken.
uint8_t choose_title_key(const char* title, int16_t earlier) {
    for (const char* c = title; *c; c++) {
        bool taken = false;
        for (int16_t i = 0; i < earlier; i++) taken = taken || menu_bar_list[i]->title_key == static_cast<uint8_t>(*c);
        if (!taken) return static_cast<uint8_t>(*c);
    }
    return 0;
}

Menu* build_text_menu(int16_t id, const TextMenu& source, int16_t x) {
    const char* title = keep_cp437(source.entries[0]);
    Menu* menu = title ? create_menu(id, nullptr, title, x, TITLE_Y, MENU_LIST) : nullptr;
    if (!menu) return nullptr;
    uint8_t gap = 0;
    for (const char* const* entry = source.entries + 1; *entry; entry++) {
        if (std::strcmp(*entry, "-") == 0) {
            gap = SEPARATOR_GAP;
            continue;
        }
        const char* text = keep_cp437(*entry);
        if (!text || !insert_menu_item(menu, nullptr, text, -1, gap)) {  // a menu short of an item is none
            free_menu(menu, 0);
            return nullptr;
        }
        gap = 0;
    }
    menu->item_keys = source.item_keys;
    return menu;
}

}  // namespace

bool build_text_menus() {
    if (menu_bar_list[0]) return true;
    int16_t x = FIRST_TITLE_X;
    int16_t built = 0;
    for (int16_t i = 0; i < 4; i++) {
        Menu* menu = build_text_menu(static_cast<int16_t>(i + 1), text_menus[i], x);
        if (!menu) continue;
        menu_bar_list[built++] = menu;
        x = static_cast<int16_t>(x + title_width(menu->item_texts[0]) + TITLE_SPACING);
    }
    menu_bar_list[built] = nullptr;
    for (int16_t i = 0; i < built; i++) menu_bar_list[i]->title_key = choose_title_key(menu_bar_list[i]->item_texts[0], i);
    return built == 4;
}

bool build_menus_and_toolbar() {
    select_menu_font(COLOUR_BLACK);
    set_menu_look(0);
    bool built = build_text_menus();
    set_menu_look(255);
    built = build_tool_bar() && built;
    built = build_attribute_buttons() && built;
    return build_trash() && built;
}
