// The dialog templates of the program, one item a line: kind, rectangle
// (left, top, right, bottom, relative to the dialog's corner), text, radio
// group, Tab order. Buttons and edit fields are numbered 1, 2, ... in
// template order; every other kind stays outside the Tab order (0).
//
// Texts are UTF-8 here; dialog_template() hands out copies of the rows whose
// texts are code page 437, converted once and kept for the run. A pop-up
// text is a label and its entries, each ended by a 0, the whole ended by an
// empty string ("label\0entry\0" and the literal's own 0).
#include <array>
#include <cstring>

#include "shell/toolbox/toolbox.h"

namespace {

using Row = DialogTemplateItem;

constexpr int16_t RADIO = ITEM_RADIO, CHECK = ITEM_CHECK_BOX, BUTTON = ITEM_BUTTON, EDIT = ITEM_EDIT,
                  STATIC = ITEM_STATIC, SCROLL = ITEM_SCROLL_BAR, POPUP = ITEM_POPUP_BUTTON,
                  LIST = ITEM_POPUP_LIST, USER = ITEM_USER;
static_assert(RADIO == 0 && ITEM_LIST_BOX == 5);

// ------------------------------------------------------------------ alerts
// The last item of each receives the alert text.

constexpr Row alert_save[] = {
    {BUTTON, 286, 76, 364, 96, "Guardar...", 0, 1},
    {BUTTON, 170, 76, 260, 96, "Cancelar", 0, 2},
    {BUTTON, 28, 76, 115, 96, "No guardar", 0, 3},
    {STATIC, 44, 12, 350, 72, nullptr, 0, 0},
};

constexpr Row alert_error[] = {
    {BUTTON, 160, 76, 226, 96, "OK", 0, 1},
    {STATIC, 64, 12, 356, 68, nullptr, 0, 0},
};

constexpr Row alert_question[] = {
    {BUTTON, 220, 76, 286, 96, "OK", 0, 1},
    {BUTTON, 104, 76, 170, 96, "No", 0, 2},
    {STATIC, 64, 12, 356, 68, nullptr, 0, 0},
};

constexpr Row alert_tall[] = {
    {BUTTON, 160, 110, 226, 130, "OK", 0, 1},
    {STATIC, 16, 12, 350, 102, nullptr, 0, 0},
};

// ---------------------------------------------------------- print progress
// Shaped like alert 130: the button is item 1 (the default, taken by
// Enter), the text item 2 (which Esc answers).

constexpr Row print_progress[] = {
    {BUTTON, 35, 40, 125, 60, "Cancelar", 0, 1},
    {STATIC, 16, 12, 146, 30, "Impresión... ", 0, 0},
};

// -------------------------------------------------------- macro definition

constexpr Row macro_definition[] = {
    {BUTTON, 410, 176, 476, 196, "OK", 0, 1},
    {BUTTON, 294, 176, 384, 196, "Cancelar", 0, 2},
    {CHECK, 130, 176, 234, 196, "Guardar \rarchivo", 0, 0},
    {STATIC, 12, 11, 265, 31, "Nombre de la construcción :", 0, 0},
    {STATIC, 265, 32, 375, 52, "Util icóno", 0, 0},
    {EDIT, 12, 32, 200, 52, nullptr, 0, 3},
    {POPUP, 204, 32, 220, 48, "-\0", 0, 0},
    {EDIT, 12, 80, 250, 100, nullptr, 0, 4},
    {STATIC, 12, 59, 265, 79, "Nombre del primer objeto final :", 0, 0},
    {EDIT, 12, 128, 492, 168, nullptr, 0, 5},
    {STATIC, 12, 107, 265, 127, "Ayuda para esta macro :", 0, 0},
    {USER, 379, 8, 492, 121, nullptr, 0, 0},
    {USER, 328, 56, 342, 70, nullptr, 0, 0},
    {BUTTON, 265, 74, 375, 94, "Borrar icono", 0, 6},
    {SCROLL, 265, 98, 375, 115, "-", 0, 0},
};

// -------------------------------------------------------------- calculator

constexpr Row calculator[] = {
    {BUTTON, 384, 5, 416, 21, "=", 0, 1},
    {EDIT, 96, 4, 376, 24, nullptr, 0, 2},
    {EDIT, 424, 4, 504, 24, nullptr, 0, 3},
    {BUTTON, 376, 30, 396, 46, "+", 0, 4},
    {BUTTON, 402, 30, 420, 46, "-", 0, 5},
    {BUTTON, 424, 30, 444, 46, "*", 0, 6},
    {BUTTON, 448, 30, 468, 46, "÷", 0, 7},
    {BUTTON, 348, 30, 368, 46, ")", 0, 8},
    {BUTTON, 328, 30, 345, 46, "(", 0, 9},
    {BUTTON, 300, 30, 320, 46, "π", 0, 10},
    {BUTTON, 228, 30, 254, 46, "LOG", 0, 11},
    {BUTTON, 70, 30, 98, 46, "COS", 0, 12},
    {BUTTON, 38, 30, 66, 46, "SIN", 0, 13},
    {BUTTON, 102, 30, 130, 46, "TAN", 0, 14},
    {BUTTON, 140, 30, 162, 46, "√", 0, 15},
    {BUTTON, 166, 30, 188, 46, "^", 0, 16},
    {BUTTON, 200, 30, 224, 46, "LN", 0, 17},
    {BUTTON, 4, 30, 32, 46, "Inv", 0, 18},
    {BUTTON, 262, 30, 291, 46, "ABS", 0, 19},
    {BUTTON, 4, 5, 32, 21, "Off", 0, 20},
    {BUTTON, 33, 5, 94, 21, "Cancelar", 0, 21},
    {BUTTON, 476, 30, 504, 46, "=", 0, 22},
};

// ------------------------------------------------------------- preferences
// Left: the loci, the coordinate system of new axes and the equation forms;
// right: precision, units and the presentation size; along the bottom the
// save box, "Aplicar a" with where to apply, the reset and Cancel. Item 11
// is a caption without a text. The equation lists offer first the form
// that sets the preferences bit, then the other.

constexpr Row preferences[] = {
    {BUTTON, 128, 226, 198, 246, "Aplicar a", 0, 1},
    {BUTTON, 428, 226, 490, 246, "Cancelar", 0, 2},
    {EDIT, 214, 28, 262, 48, nullptr, 0, 3},
    {CHECK, 164, 52, 280, 70, "Puntos de enlace", 0, 0},
    {CHECK, 164, 74, 280, 92, "Envolvente", 0, 0},
    {STATIC, 10, 8, 220, 26, "Opciones para los lugares", 0, 0},
    {STATIC, 10, 30, 210, 48, "Número de obj. en el lugar geométrico :", 0, 0},
    {STATIC, 10, 52, 160, 70, "Lugar geométrico de puntos :", 0, 0},
    {STATIC, 10, 74, 160, 92, "Lugar geométrico de rectas :", 0, 0},
    {LIST, 90, 100, 200, 118, "Sist. de coord.\0Cartesiano\0Polar (°)\0Polar (')\0Polar (rd)\0", 0, 0},
    {STATIC, 210, 100, 280, 118, nullptr, 0, 0},
    {CHECK, 10, 228, 124, 246, "Guardar \rarchivo y", 0, 0},
    {BUTTON, 324, 226, 420, 246, "Ajustes originales", 0, 4},
    {CHECK, 206, 220, 316, 236, "Nuevos objetos", 0, 0},
    {CHECK, 206, 238, 316, 254, "Selección", 0, 0},
    {LIST, 350, 30, 490, 48, "Longitud\0" "1 Numero decimales\0" "2\0" "3\0" "4\0" "máximal\0", 0, 0},
    {LIST, 350, 52, 490, 70, "Angulo\0" "1 Numero decimales\0" "2\0" "3\0" "4\0" "máximal\0", 0, 0},
    {LIST, 350, 74, 490, 92, "Otro\0" "1 Numero decimales\0" "2\0" "3\0" "4\0" "máximal\0", 0, 0},
    {STATIC, 300, 8, 490, 26, "Precisión mostrada", 0, 0},
    {LIST, 350, 122, 490, 140, "Longitud\0Millimetro  (mm)\0Centimetro (cm)\0Metro         (m)\0Kilometro  (km)\0", 0,
     0},
    {LIST, 350, 144, 490, 162, "Angulo\0Grado (°)\0Grado cent. (')\0Radian (rd)\0", 0, 0},
    {STATIC, 300, 100, 490, 118, "Unidades por defecto :", 0, 0},
    {LIST, 90, 148, 220, 166, "Recta\0y=ax+b\0ax+by+c=0\0", 0, 0},
    {LIST, 90, 170, 220, 188, "Circunferencia\0(x-a)²+(y-b)²=R²\0x²+y²+ax+by+c=0\0", 0, 0},
    {LIST, 90, 192, 220, 210, "Cónica\0(x-x0)²/a+(y-y0)²/b=1\0ax²+bxy+cy²+dx+ey+f=0\0", 0, 0},
    {STATIC, 10, 126, 220, 144, "Formatos de ecuación", 0, 0},
    {CHECK, 300, 170, 490, 188, "Presentación tipo", 0, 0},
};

// ------------------------------------------------------ menu editor dialogs
// The password field starts empty and is shown masked (its owner marks it).

constexpr Row menu_password[] = {
    {BUTTON, 200, 84, 268, 104, "OK", 0, 1},
    {BUTTON, 70, 84, 160, 104, "Cancelar", 0, 2},
    {EDIT, 120, 45, 200, 65, nullptr, 0, 3},
    {STATIC, 4, 4, 350, 44, "Introducir la clave de paso para acceder a la configuración del menú.", 0, 0},
};

constexpr Row tool_bar_configuration[] = {
    {BUTTON, 284, 108, 352, 128, "OK", 0, 1},
    {BUTTON, 140, 104, 230, 124, "Cancelar", 0, 2},
    {BUTTON, 6, 104, 130, 124, "Ajustes originales", 0, 3},
    {CHECK, 260, 88, 430, 104, "Guardar \rarchivo", 0, 0},
    {EDIT, 210, 66, 290, 86, nullptr, 0, 4},
    {STATIC, 8, 32, 430, 52, "Seleccionar y mover los elementos que desee modificar.", 0, 0},
    {STATIC, 8, 68, 205, 88, "Palabra de paso (opcional) :", 0, 0},
    {STATIC, 304, 68, 430, 88, "(escriba 8 caracteres)", 0, 0},
    {STATIC, 108, 8, 430, 28, "Configuración de herramientas", 0, 0},
};

// ------------------------------------------------------------- page layout
// The reduced drawing on the left; the caption and the explanations on the
// right, the buttons below them. The design form shows items 1 to 5 (the
// caption as here); the print preview all seven, with its own caption and
// item 6 filled in by its owner. Items 1 to 5 reach the full extent, so both
// forms have the same size.

constexpr Row page_layout[] = {
    {BUTTON, 436, 270, 504, 290, "OK", 0, 1},
    {BUTTON, 300, 270, 390, 290, "Cancelar", 0, 2},
    {USER, 10, 10, 290, 290, nullptr, 0, 0},
    {STATIC, 300, 10, 504, 28, "Ventana de diseño", 0, 0},
    {STATIC, 300, 34, 504, 120,
     "Puede mover la imagen de la pantalla a cualquier lugar dentro de los límites del dibujo de un metro "
     "cuadrado.\r\r",
     0, 0},
    {STATIC, 300, 126, 504, 210, nullptr, 0, 0},
    {STATIC, 300, 216, 504, 256, "Oprima OK para imprimir la imagen", 0, 0},
};

// ----------------------------------------------------------- printer set-up
// The page sizes and resolutions depend on the model: their owner fills
// those lists.

constexpr Row printer_setup[] = {
    {BUTTON, 196, 136, 264, 156, "OK", 0, 1},
    {BUTTON, 96, 136, 186, 156, "Cancelar", 0, 2},
    {LIST, 124, 10, 264, 28,
     "Impresora\0IBM/Epson 9 pin\0IBM/Epson 24 pin\0Epson Stylus Color\0DeskJet 500\0DeskJet 500C (CYM)\0"
     "DeskJet 500C (RVA)\0LaserJet HP\0Proprinter XL\0",
     0, 0},
    {LIST, 124, 34, 264, 52, "Tamaño de la página\0", 0, 0},
    {LIST, 124, 58, 264, 76, "Orientación\0Vertical\0Horizontal\0", 0, 0},
    {LIST, 124, 82, 264, 100, "Resolución\0", 0, 0},
    {LIST, 124, 106, 264, 124, "Puerto de impres.\0LPT1\0LPT2\0LPT3\0", 0, 0},
};

struct Source {
    const Row* items;
    int16_t count;
};

template <size_t N>
constexpr Source source(const Row (&items)[N]) {
    return {items, static_cast<int16_t>(N)};
}

// Indexed by DialogTemplateId.
constexpr std::array<Source, TEMPLATE_COUNT> sources = {{
    source(alert_save),
    source(alert_error),
    source(alert_question),
    source(alert_tall),
    source(print_progress),
    source(macro_definition),
    source(calculator),
    source(preferences),
    source(menu_password),
    source(tool_bar_configuration),
    source(page_layout),
    source(printer_setup),
}};

// Converted at start-up (load_dialog_templates); one that memory was
// short for then is tried again when it is asked for.
std::array<DialogTemplate, TEMPLATE_COUNT> converted;

// The bytes of a text up to its end: the 0 of a plain text, the empty
// string that ends a pop-up's label and entries.
size_t text_extent(const char* text, bool pop_up) {
    size_t n = std::strlen(text);
    if (!pop_up) return n;
    while (text[n + 1] != 0) n += 1 + std::strlen(text + n + 1);
    return n + 1;
}

// The code-page-437 form, kept for the run (a pop-up's label and entries
// with their terminators: the kept text's own 0 ends them).
const char* keep_text(const char* utf8, bool pop_up) { return cp437_text({utf8, text_extent(utf8, pop_up)}); }

DialogTemplate convert(const Source& s) {
    auto* rows = static_cast<Row*>(mem_alloc(s.count * static_cast<int32_t>(sizeof(Row))));
    if (!rows) return {nullptr, 0};
    for (int16_t i = 0; i < s.count; i++) {
        rows[i] = s.items[i];
        const bool pop_up = rows[i].kind == POPUP || rows[i].kind == LIST;
        if (rows[i].text) rows[i].text = keep_text(rows[i].text, pop_up);
    }
    return {rows, s.count};
}

}  // namespace

bool load_dialog_templates() {
    bool loaded = true;
    for (int i = 0; i < TEMPLATE_COUNT; i++) loaded = dialog_template(static_cast<DialogTemplateId>(i)).count > 0 && loaded;
    return loaded;
}

const DialogTemplate& dialog_template(DialogTemplateId id) {
    static const DialogTemplate none = {nullptr, 0};
    if (id < 0 || id >= TEMPLATE_COUNT) return none;
    if (!converted[id].items) converted[id] = convert(sources[id]);
    return converted[id];
}
