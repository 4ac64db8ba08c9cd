// One level of undo: the undo partner is a second, complete figure holding
// the figure as it was before the last change; undo swaps the two, so a
// second undo redoes. The current figure and its partner point at each
// other.
#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "figure/interactions.h"
#include "shell/toolbox/raster.h"
#include "shell/toolbox/toolbox.h"

int16_t undo_count;
uint8_t undo_available;
uint8_t undo_item_flag;

namespace {

void draw_all_objects(uint8_t erase) {
    for (GeomObject* o : figure_objects()) {
        if (!erase) {
            call_hook(model_hooks.draw_object, o);
            continue;
        }
        uint8_t colour = o->colour;
        o->colour = 0;  // colour 0 is how objects are erased
        call_hook(model_hooks.draw_object, o);
        o->colour = colour;
    }
    flush_temporary_drawing();
}

bool reserve_given_up() {
    for (void* block : memory_reserve.reserve)
        if (!block) return true;
    return false;
}

// The partner's list that plays the same role as one of the figure's own.
ObjectList* same_role_list(Figure* figure, Figure* partner, ObjectList* list) {
    if (list == figure->picked) return partner->picked;
    if (list == figure->redraw_list) return partner->redraw_list;
    if (list == figure->macro_initial) return partner->macro_initial;
    if (list == figure->macro_final) return partner->macro_final;
    return nullptr;
}

// A temporary selection stays installed across the swap: the partner's own
// selection is kept aside in place of the figure's. A list that is not one
// of the figure's own takes the partner's objects of the same numbers.
void carry_temporary_selection(Figure* figure, Figure* partner) {
    if (!saved_selection) return;
    ObjectList* installed = figure->selection;
    ObjectList* counterpart = same_role_list(figure, partner, installed);
    if (!counterpart) {
        counterpart = installed;
        int16_t kept = 0;
        for (int16_t i = 0; installed->objects && installed->objects[i]; ++i) {
            GeomObject* o = installed->objects[i];
            GeomObject* twin = o->number <= partner->count ? figure_slot(partner, o->number) : nullptr;
            if (!twin) continue;
            installed->objects[kept] = twin;
            installed->flags[kept++] = installed->flags[i];
        }
        if (installed->objects) installed->objects[kept] = nullptr;
    }
    figure->selection = saved_selection;
    saved_selection = partner->selection;
    partner->selection = counterpart;
}

// Lists outside the figures that point into the figure being left.
void forget_global_lists() {
    end_drag_free_moving_list();
    clear_global_lists();
}

}  // namespace

void reset_undo(int16_t limit) {
    Figure* figure = current_figure;
    if (!figure) return;
    if (limit == 0) undo_count = figure->count;
    free_undo_blocks();
    Figure* partner = copy_figure(figure->undo_partner, limit);
    figure->undo_partner = partner;
    if (partner) partner->undo_partner = figure;
    call_hook(model_hooks.set_undo_item_text, "Deshacer:Ctrl+Z");
    undo_item_flag = 255;
    undo_available = partner ? 255 : 0;
}

void free_undo_blocks() {
    Figure* figure = current_figure;
    Figure* partner = figure ? figure->undo_partner : nullptr;
    if (!partner) return;
    free_all_objects(partner);
    partner->count = 0;
    release_spare_chunks(partner, 0);
    partner->focus = partner->axes = partner->table = nullptr;
    ObjectList* lists[] = {partner->picked, partner->selection, partner->redraw_list, partner->macro_initial,
                           partner->macro_final};
    for (ObjectList* list : lists) object_list_clear(list);
}

void perform_undo() {
    Figure* figure = current_figure;
    Figure* partner = figure ? figure->undo_partner : nullptr;
    if (!partner) return;
    if (reserve_given_up()) {
        show_message_box("No hay suficiente memoria para copiar los objetos.");
        undo_available = 0;
        return;
    }
    draw_all_objects(255);
    call_hook(model_hooks.object_replaced, nullptr, nullptr);
    partner->state = figure->state;
    carry_temporary_selection(figure, partner);
    forget_global_lists();
    current_figure = partner;
    partner->state |= FIGURE_MODIFIED;
    draw_all_objects(0);
    call_hook(model_hooks.redraw_figure, 0);
    call_hook(model_hooks.post_drawing_update);
    undo_count = partner->count;
}
