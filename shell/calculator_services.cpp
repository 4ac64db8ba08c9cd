// What the application lends the calculator window: taking the formula
// tool, the close command, the placement of a shown result, and the figure
// recomputed after an edited formula changed.
#include <cstring>

#include "calc/calc.h"
#include "figure/figure.h"
#include "shell/commands.h"
#include "shell/shell.h"
#include "shell/toolbox/menus.h"
#include "shell/toolbox/toolbox.h"
#include "view/view.h"

namespace {

// The box a shown result is placed in.
constexpr int16_t RESULT_BOX_WIDTH = 30;
constexpr int16_t RESULT_BOX_HEIGHT = 12;

void take_formula_tool() {
    reset_interaction_after_command();
    ToolKind* formula = &tool_kinds[KIND_FORMULA];
    for (Menu** m = tool_menu_list; m && *m; ++m)
        for (int16_t item = 1; (*m)->item_texts && (*m)->item_texts[item]; ++item)
            if (formula->name && std::strcmp((*m)->item_texts[item], formula->name) == 0) {
                last_tool_command = command_code((*m)->id, item);
                menu_highlight_item((*m)->id, item);
            }
    current_kind = formula;
    if (current_figure) set_temporary_selection(current_figure->picked);
    tool_state.mode = ToolMode::construction;
}

void close_command() { dispatch_menu_command(0); }

void set_result_placement(uint8_t pending) {
    driver_state.placement_pending = pending;
    if (!pending) return;
    driver_state.placement_box_width = RESULT_BOX_WIDTH;
    driver_state.placement_box_height = RESULT_BOX_HEIGHT;
}

void update_figure() {
    if (!current_figure) return;
    sort_objects_by_dependency();
    for (GeomObject* o : figure_objects()) update_object_flags(o);
    redraw_figure(0);
    // Drawn afresh as "Regenerar dibujo" draws it: the old texts of the
    // boxes were as wide as their old values.
    show_window(drawing_window);
    invalidate_main_windows();
}

}  // namespace

void install_calculator_hooks() {
    calculator_hooks = {take_formula_tool, close_command, set_result_placement, update_figure, nullptr};
}
