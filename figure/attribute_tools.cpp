// The 18 tools that are not constructions: the tool mode each selects, the
// attribute bits or sub-tool number it passes, its names, icon and help.
#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "figure/table_init.h"
#include "shell/toolbox/toolbox.h"

namespace {
}  // namespace

// Names, help lines and icons are filled at start-up.
constinit AttributeTool attribute_tools[ATTRIBUTE_TOOL_COUNT] = {
    /*  0 */ {ToolMode::pointer, 1,         nullptr, nullptr, nullptr, nullptr},
    /*  1 */ {ToolMode::pointer, 2,         nullptr, nullptr, nullptr, nullptr},
    /*  2 */ {ToolMode::pointer, 3,         nullptr, nullptr, nullptr, nullptr},
    /*  3 */ {ToolMode::pointer, 4,         nullptr, nullptr, nullptr, nullptr},
    /*  4 */ {ToolMode::animation, 0,         nullptr, nullptr, nullptr, nullptr},
    /*  5 */ {ToolMode::multiple_animation, 0,         nullptr, nullptr, nullptr, nullptr},
    /*  6 */ {ToolMode::trace, 0,         nullptr, nullptr, nullptr, nullptr},
    /*  7 */ {ToolMode::fix_free, 0,         nullptr, nullptr, nullptr, nullptr},
    /*  8 */ {ToolMode::attribute, HIDE_SHOW, nullptr, nullptr, nullptr, nullptr},
    /*  9 */ {ToolMode::attribute, 1,         nullptr, nullptr, nullptr, nullptr},
    /* 10 */ {ToolMode::attribute, 2,         nullptr, nullptr, nullptr, nullptr},
    /* 11 */ {ToolMode::attribute, 0xF8,      nullptr, nullptr, nullptr, nullptr},
    /* 12 */ {ToolMode::attribute, 4,         nullptr, nullptr, nullptr, nullptr},
    /* 13 */ {ToolMode::attribute, 0x200,     nullptr, nullptr, nullptr, nullptr},
    /* 14 */ {ToolMode::axes_item, 0,         nullptr, nullptr, nullptr, nullptr},
    /* 15 */ {ToolMode::macro_definition, 1,         nullptr, nullptr, nullptr, nullptr},
    /* 16 */ {ToolMode::macro_definition, 2,         nullptr, nullptr, nullptr, nullptr},
    /* 17 */ {ToolMode::macro_definition, 3,         nullptr, nullptr, nullptr, nullptr},
};

// Stays null until assign_attribute_tool_icons runs. It sits outside attribute_tools because a row
// there has a single icon field, while the Show Axes button needs two pictures.
const uint8_t* show_axes_second_icon;

namespace {

// Source texts for one tool. The rows hold pointers to string literals; init_attribute_tool_texts
// passes each through keep_text and stores what that returns in the public table.
struct AttributeToolTexts {
    const char* name;
    const char* english_name;
    const char* help;
};

// Row order must match attribute_tools, because the two tables are joined by index alone: row 12,
// "Color", supplies the texts for the entry with ToolMode::attribute and value 4. Inserting or
// moving a tool means changing both tables alike. A row left out at the end would still compile
// and leave null text pointers, whereas a surplus row is rejected by the compiler.
const AttributeToolTexts attribute_tool_texts[ATTRIBUTE_TOOL_COUNT] = {
    /*  0 */ {"Puntero", "Pointer", "Selecciona, mueve y manipula objetos."},
    /*  1 */ {"Giro", "Rotate", "Gira un objeto alrededor de un punto seleccionado o de su centro geométrico."},
    /*  2 */ {"Semejanza", "Dilate", "Obtiene una figura semejante a la seleccionada tomando como referencia un punto cualquiera o el centro geométrico de la misma."},
    /*  3 */ {"Giro y semejanza", "Rotate and Dilate", "Gira y, simultáneamente, construye una figura semejante a la seleccionada."},
    /*  4 */ {"Animación", "Animation", "Traslada, gira o amplía de manera automática un objeto seleccionado según la dirección que se determine tirando del resorte de animación en la dirección opuesta."},
    /*  5 */ {"Animación múltiple", "Multiple Animation", "Animar múltiples objetos en rutas múltiples; pulsar Intro para empezar."},
    /*  6 */ {"Traza activada/desactivada", "Trace On/Off", "Traza la ruta de un objeto seleccionado según se mueve. Traza se conmuta activado y desactivado."},
    /*  7 */ {"Fijar / Liberar", "Fix / Free", "Fija la localización de un punto. Libera un punto fijado."},
    /*  8 */ {"Ocultar/Mostrar", "Hide/Show", "Esconde objetos en la pantalla de dibujo para reducir el desorden. Muestra objetos escondidos."},
    /*  9 */ {"Grosor", "Thick", "Modifica el grosor de recta de un objeto."},
    /* 10 */ {"Punteado", "Dotted", "Modifica el patrón de recta de un objeto."},
    /* 11 */ {"Modificar apariencia", "Modify Appearance", "Modifica la apariencia de objetos desde la paleta de atributos."},
    /* 12 */ {"Color", "Color", "Modifica el color de un objeto."},
    /* 13 */ {"Rellenar", "Fill", "Rellena el interior de la tabla, campos de texto, circunferencias o triángulos con un color opaco."},
    /* 14 */ {"Mostrar ejes", "Show Axes", "Muestra los ejes por defecto para geometría coordenada. Esconde los ejes."},
    /* 15 */ {"Objeto inicial", "Initial Object", "Especifica el(los) objeto(s) que van a dar lugar al (los) objeto(s) final(es)."},
    /* 16 */ {"Objeto final", "Final Object", "Especifica el (los) objeto(s) final(es) resultante(s) de la definición del (de los) objeto(s) inicial(es)."},
    /* 17 */ {"Definir macro", "Define Macro", "Abre el cuadro de diálogo para nombrar y guardar una construcción macro."},
};

// The index counts icons, not tool rows; the two differ by one behind the Show Axes row, where row
// 15 uses icon 16.
const uint8_t* tool_icon(int32_t index) { return icon_at(tool_icons, tool_icon_count, index); }

}  // namespace

// Fills the three text fields and leaves the icons alone, so it does not depend on whether
// assign_attribute_tool_icons has run. False means that keep_text cleared the flag for at least
// one string.
bool init_attribute_tool_texts() {
    bool ok = true;
    for (int row = 0; row < ATTRIBUTE_TOOL_COUNT; ++row) {
        // One flag serves all the calls and the loop does not stop when it is cleared, so the
        // later fields and rows are still filled in.
        attribute_tools[row].name = keep_text(attribute_tool_texts[row].name, &ok);
        attribute_tools[row].english_name = keep_text(attribute_tool_texts[row].english_name, &ok);
        attribute_tools[row].help = keep_text(attribute_tool_texts[row].help, &ok);
    }
    return ok;
}

// Rows 0-14 take icons 0-14, the second form of the Show Axes button 15,
// rows 15-17 icons 16-18.
void assign_attribute_tool_icons() {
    // Starting from 0 makes a repeated call hand out the same icons again. The counter ends at 19:
    // one step for each of the 18 rows and one for the extra Show Axes icon.
    tool_icon_counter = 0;
    for (int row = 0; row < ATTRIBUTE_TOOL_COUNT; ++row) {
        attribute_tools[row].icon = tool_icon(tool_icon_counter++);
        // Has to come after the row's own icon is taken: at row 14 the line above uses 14, this
        // one uses 15, and row 15 then starts at 16. Swapping the two lines would exchange the
        // button's two pictures.
        if (row == SHOW_AXES_ROW) show_axes_second_icon = tool_icon(tool_icon_counter++);
    }
}
