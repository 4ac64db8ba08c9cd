// The printer dialog ("Preparar página..."): model, page size, orientation,
// resolution and port, on the printer set-up template.
//
//   run_printer_setup_dialog       the dialog; OK sets and writes the
//                                  configuration, Cancel changes nothing
//   fill_printer_resolution_list   the page size and resolution lists of a model
#include "docs/docs.h"
#include "docs/printing.h"
#include "platform/host.h"
#include "shell/toolbox/dialogs.h"
#include "shell/toolbox/toolbox.h"

namespace {

// The items of the template.
enum : int16_t {
    ITEM_OK = 1, ITEM_CANCEL = 2, ITEM_MODEL = 3, ITEM_PAGE_SIZE = 4, ITEM_ORIENTATION = 5,
    ITEM_RESOLUTION = 6, ITEM_PORT = 7,
};
// Entries of the orientation list.
constexpr uint8_t ENTRY_PORTRAIT = 1, ENTRY_LANDSCAPE = 2;

DialogItem* item_at(Window* dialog, int16_t n) {
    int16_t kind;
    DialogItem* item = nullptr;
    Rect rect;
    get_dialog_item(dialog, n, &kind, &item, &rect);
    return item;
}

// The list's entries become `count` of `names`, skipping empty ones.
void refill_list(DialogItem* list, const char* const* names, int16_t count) {
    auto* menu = list ? static_cast<Menu*>(list->content) : nullptr;
    if (!menu) return;
    for (int16_t n = menu_item_count(menu); n >= 1; n--) remove_menu_item(menu, n);
    for (int16_t i = 0; i < count; i++)
        if (names[i][0]) insert_menu_item(menu, nullptr, names[i], -1, 0);
}

// The list's value for a setting counted from 0: the setting + 1, or the
// first entry for a setting past the list.
uint8_t entry_of(int16_t setting, const DialogItem* list) {
    const int16_t count = menu_item_count(static_cast<const Menu*>(list->content));
    return static_cast<uint8_t>(setting >= 0 && setting < count ? setting + 1 : 1);
}

void set_lists(Window* dialog, const PrinterConfig& c) {
    set_dialog_item_value(dialog, ITEM_MODEL, static_cast<uint8_t>(c.model + 1));
    fill_printer_resolution_list(item_at(dialog, ITEM_PAGE_SIZE), item_at(dialog, ITEM_RESOLUTION), c.model);
    set_dialog_item_value(dialog, ITEM_PAGE_SIZE, entry_of(c.page_size, item_at(dialog, ITEM_PAGE_SIZE)));
    set_dialog_item_value(dialog, ITEM_RESOLUTION, entry_of(c.resolution, item_at(dialog, ITEM_RESOLUTION)));
    set_dialog_item_value(dialog, ITEM_ORIENTATION, c.portrait ? ENTRY_PORTRAIT : ENTRY_LANDSCAPE);
    set_dialog_item_value(dialog, ITEM_PORT, static_cast<uint8_t>(c.port + 1));
}

// After a step: a model changed in its list rebuilds the two lists that
// depend on it, keeping their choices where the new model has them.
void follow_model(Window* dialog, int16_t* shown_model) {
    const int16_t model = static_cast<int16_t>(get_dialog_item_value(dialog, ITEM_MODEL) - 1);
    if (model == *shown_model || model < 0 || model >= PRINTER_MODEL_COUNT) return;
    *shown_model = model;
    DialogItem* pages = item_at(dialog, ITEM_PAGE_SIZE);
    DialogItem* resolutions = item_at(dialog, ITEM_RESOLUTION);
    const int16_t page = static_cast<int16_t>(pages->value - 1), resolution = static_cast<int16_t>(resolutions->value - 1);
    fill_printer_resolution_list(pages, resolutions, model);
    set_item_value_drawn(entry_of(page, pages), pages);
    set_item_value_drawn(entry_of(resolution, resolutions), resolutions);
}

PrinterConfig chosen_config(Window* dialog) {
    PrinterConfig c = printer_config;
    c.model = static_cast<int16_t>(get_dialog_item_value(dialog, ITEM_MODEL) - 1);
    c.page_size = static_cast<int16_t>(get_dialog_item_value(dialog, ITEM_PAGE_SIZE) - 1);
    c.resolution = static_cast<int16_t>(get_dialog_item_value(dialog, ITEM_RESOLUTION) - 1);
    c.port = static_cast<int16_t>(get_dialog_item_value(dialog, ITEM_PORT) - 1);
    c.portrait = get_dialog_item_value(dialog, ITEM_ORIENTATION) == ENTRY_PORTRAIT ? 255 : 0;
    return c;
}

// Runs the dialog until OK (true) or "Cancelar" or the end of input.
bool run_until_answer(Window* dialog) {
    int16_t shown_model = printer_config.model;
    while (host.has_input()) {
        int16_t result = -1;
        run_dialog_step(nullptr, &result);
        if (current_dialog != dialog) return false;
        if (result == ITEM_OK) return true;
        if (result == ITEM_CANCEL) return false;
        follow_model(dialog, &shown_model);
    }
    return false;
}

}  // namespace

void fill_printer_resolution_list(DialogItem* page_list, DialogItem* resolution_list, int16_t model) {
    const PrinterDesc& desc = printer_descs[model];
    refill_list(page_list, desc.page_size_names, 4);
    const char* resolutions[3] = {desc.resolution_names[0], desc.resolution_names[1], desc.resolution_names[2]};
    refill_list(resolution_list, resolutions, 3);
}

void run_printer_setup_dialog() {
    Port* kept;
    get_port(&kept);
    Window* dialog = create_dialog(dialog_template(TEMPLATE_PRINTER_SETUP));
    if (!dialog) return;
    set_lists(dialog, printer_config);
    draw_dialog(dialog);
    const bool ok = run_until_answer(dialog);
    const PrinterConfig chosen = chosen_config(dialog);
    if (current_dialog == dialog) destroy_dialog(dialog);
    set_port(kept);
    if (!ok) return;
    printer_config = chosen;
    centre_page_corner(&printer_config);
    read_write_printer_config(PRINTER_CONFIG_WRITE);
}
