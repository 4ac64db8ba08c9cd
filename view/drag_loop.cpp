// Dragging with the pointer tool: the objects that move are collected once
// in storage order, and every mouse event moves the grabbed object through
// its method's interaction operation, recomputes the moving list and draws
// it as one temporary frame over the off-screen copy, which holds the rest.
#include "figure/figure.h"
#include "figure/interactions.h"
#include "figure/method_operations.h"
#include "shell/toolbox/toolbox.h"
#include "view/animation.h"
#include "view/configure_tool.h"
#include "view/hit_tests.h"
#include "view/operations.h"
#include "view/previews.h"
#include "view/redraw.h"
#include "view/text_objects.h"
#include "view/view.h"

namespace {

constexpr uint8_t NUMBER_IN_TEXT = 0x02 | 0x04;  // flags2: a number shown inside a text (embedded, or made with it)
constexpr int16_t TEXT_BOX_HIT = 100;      // hit parts above: the text box or its corner
constexpr int32_t TAB = 9;
constexpr int32_t TABLE_ROW_PAUSE = 10;    // ticks

bool animating() { return tool_state.mode == ToolMode::animation || tool_state.mode == ToolMode::multiple_animation; }

bool is_key(const Event& event, int32_t character) {
    return event.type == KEY_DOWN && (event.message & 0xFF) == character;
}

bool shift_held(const Event& event) { return (event.modifiers & (LEFT_SHIFT_KEY | RIGHT_SHIFT_KEY)) != 0; }

// The interaction operation of the method that built the object; null when
// it has none, or its method index lies outside its kind's list.
InteractOperation interaction_of(const GeomObject* object) {
    const ConstructionMethod* method = method_of(object);
    return method ? method->interact : nullptr;
}

Figure& figure() { return *current_figure; }

// The grabbed object, whose interaction runs at every step; null when
// nothing is listed.
GeomObject* first_moving() { return moving_list.count > 0 ? moving_list.objects[0] : nullptr; }

bool is_selected(const GeomObject* object) { return object_list_find(figure().selection, object) >= 0; }

// Refusal leaves nothing behind: no object marked, none listed.
uint8_t refuse_drag() {
    end_drag_free_moving_list();
    return 0;
}

// Whether the walk takes the object, whose first marked parent is `parent`,
// onto the moving list; notes a text that the table lists directly.
bool takes_dependent(const GeomObject* object, const GeomObject* parent, const GeomObject* grabbed,
                     bool* table_lists_text) {
    if (object == figure().table) {
        const bool listed_text = parent == grabbed && type_code(grabbed) == TYPE_TEXT;
        if (listed_text) *table_lists_text = true;
        return animating() || listed_text;
    }
    // A locus of the grabbed point keeps its samples while the point moves.
    return !(type_code(object) == TYPE_LOCUS && object->parents[0] == grabbed);
}

const GeomObject* first_marked_parent(const GeomObject* object) {
    for (int16_t i = 0; object->parents && i < object->parent_count; ++i)
        if (object->parents[i] && (object->parents[i]->flags & OBJ_MARK)) return object->parents[i];
    return nullptr;
}

// One walk in storage order: parents come before their children, so every
// dependent of a marked object is met after it, and the list stays in
// recomputation order. False when the list could not grow.
bool list_dependents(const GeomObject* grabbed, bool* table_lists_text) {
    for (GeomObject* o : figure_objects()) {
        if (o->flags & OBJ_MARK) continue;  // listed already
        const GeomObject* parent = first_marked_parent(o);
        if (parent && takes_dependent(o, parent, grabbed, table_lists_text) && !list_moving_object(o)) return false;
    }
    return true;
}

// ------------------------------------------------------------ drag steps

void put_back_drag_cursor() {
    if (drag_cursor) set_mouse_cursor(drag_cursor);
}

// The table of the figure may collect a row while something else is dragged.
bool adds_table_row(const Event& event, const GeomObject* grabbed) {
    return !animating() && drag_state.table_refresh == TABLE_UNTOUCHED && is_key(event, TAB) && current_figure->table &&
           current_figure->table != grabbed;
}

void wait_ticks(int32_t ticks) {
    const int32_t start = get_tick_count();
    while (get_tick_count() - start < ticks) wait_until_tick(start + ticks);
}

// Tab records a row of the values as they are at this step.
void add_table_row() {
    GeomObject* table = current_figure->table;
    table_record_row = 255;
    update_object_flags(table);
    drag_state.table_refresh = TABLE_DEPENDS;
    redraw_object(table);
    drag_state.table_refresh = TABLE_UNTOUCHED;
    wait_ticks(TABLE_ROW_PAUSE);
    Event key;
    while (get_next_event(KEY_EVENTS, &key)) {
    }
}

// The next event, looked at and left in the queue; updates are dropped (the
// drag repaints what it moves).
Event peek_drag_event() {
    Event event;
    while (event_available(EVERY_EVENT, &event) && event.type == UPDATE_EVENT) get_next_event(UPDATE_EVENTS, &event);
    return event;
}

// 1 moved, 2 nothing to do, 0 the drag is over.
int16_t step_grabbed_object(const Event& event) {
    if (tool_state.mode == ToolMode::multiple_animation) return step_springs(&event);
    drag_step_state(&event);
    GeomObject* grabbed = first_moving();
    if (drag_state.box_drag) return text_object_interaction_dispatch(255, &grabbed, &event);
    const InteractOperation interact = interaction_of(grabbed);
    return interact ? interact(255, &grabbed, &event) : 0;
}

void run_drag_steps() {
    int16_t result = 1;
    while (result != 0) {
        const Event event = peek_drag_event();
        if (adds_table_row(event, first_moving())) {
            add_table_row();
            continue;
        }
        result = step_grabbed_object(event);
        if (result == 2) wait_for_input();
        if (result != 1) continue;
        update_moving_objects();
        drag_state.first_step = 0;
        put_back_drag_cursor();
        record_traces();
        current_figure->state |= FIGURE_MODIFIED;
    }
}

// ----------------------------------------------------------- drag phases

void begin_drag() {
    drag_state.box_drag = 0;
    drag_state.recompute_first_moving = drag_state.redraw_first_moving = 255;
    drag_state.snap_to_steps = 0;
    reset_drag_transform();
}

// A number shown inside a text is dragged with its text, unless it is the
// one number selected in the focused text. False when the drag ends here:
// a key for a text that is not the focus.
bool redirect_number_to_text(const Event& event, GeomObject** object) {
    GeomObject* o = *object;
    if (animating() || type_code(o) != TYPE_NUMBER || !(o->flags2 & NUMBER_IN_TEXT)) return true;
    if (is_key(event, '+') || is_key(event, '-') || single_number_in_focus() == o) return true;
    *object = text_holding_number(o);
    return !(*object != current_figure->focus && event.type == KEY_DOWN);
}

// The press lands on the object's text box: its label, or the box of a
// text-like object.
bool grabs_text_box(const Event& event, GeomObject* object) {
    if (!type_in_kind_type_list(object)) return false;
    if (event.type == KEY_DOWN) return true;
    if (event.type != MOUSE_DOWN || !object->type->hit_test) return false;
    object->type->hit_test(object, global_to_local(event.where));
    return hit_part > TEXT_BOX_HIT;
}

// The drag's start: the text box or the object with its dependents.
uint8_t start_drag(const Event& event, GeomObject** object) {
    if (grabs_text_box(event, *object)) {
        drag_state.box_drag = text_object_interaction_dispatch(0, object, &event) ? 255 : 0;
        (*object)->flags &= static_cast<uint8_t>(~OBJ_MARK);
        if (drag_state.box_drag) return 255;
    }
    return collect_dependents(&event, *object, 0);
}

// The undo level of the figure as it was before the drag, taken once the
// drag is accepted, so that a refused drag keeps the level before it. Only
// marks have changed since the press, and the copy must not keep them.
void save_undo_before_drag() {
    reset_undo(0);
    Figure* partner = current_figure->undo_partner;
    if (!partner) return;
    for (ObjectChunk* chunk = partner->chunks; chunk; chunk = chunk->next)
        for (GeomObject& o : chunk->slots) o.flags &= static_cast<uint8_t>(~OBJ_MARK);
}

// The copy gets everything that does not move. A table that collects rows
// goes into it too, with its mark taken off for the redraw.
void draw_background() {
    GeomObject* table = current_figure->table;
    if (!table || !(table->flags & OBJ_MARK) || drag_state.table_refresh == TABLE_UNTOUCHED) {
        redraw_figure(0);
        return;
    }
    const int16_t refresh = drag_state.table_refresh;
    table->flags &= static_cast<uint8_t>(~OBJ_MARK);
    drag_state.table_refresh = static_cast<int16_t>(~refresh);
    redraw_figure(0);
    drag_state.table_refresh = refresh;
    table->flags |= OBJ_MARK;
}

void draw_first_frame(const Event& event, GeomObject* object) {
    raster.target = 1;
    raster.temporary = 255;
    for (int16_t i = 0; i < moving_list.count; ++i) draw_object(moving_list.objects[i]);
    flush_temporary_drawing();
    drag_state.first_step = 255;
    if (tool_state.mode != ToolMode::multiple_animation) drag_start_state(&event, object);
    put_back_drag_cursor();
}

// The moved objects are drawn for good, into the copy and onto the screen.
void finish_drag() {
    drag_state.table_refresh = TABLE_UNTOUCHED;
    free_spring_list(0);
    raster.temporary = 0;
    for (int16_t i = 0; i < moving_list.count; ++i) redraw_object(moving_list.objects[i]);
    end_drag_free_moving_list();
    drag_state.first_step = 0;
}

// A number dropped with the text tool's focus on a text joins that text.
void embed_in_focused_text(const Event& event, GeomObject* object) {
    GeomObject* focus = current_figure->focus;
    if (type_code(focus) != TYPE_TEXT || type_code(object) != TYPE_NUMBER || event.type == KEY_DOWN) return;
    if (!number_in_focused_text(object)) text_embed_number(object, focus, 0);
}

enum class DragEnd : uint8_t { refused, done, springs_kept };

// A drag through its end; *object becomes the object the drag was decided
// for.
DragEnd run_drag(const Event& event, GeomObject** object) {
    if (tool_state.mode == ToolMode::multiple_animation) {
        const int16_t start = start_multiple_animation(&event, *object);
        if (start == SPRING_PULLED) return DragEnd::springs_kept;
        if (start != SPRINGS_RELEASED) return DragEnd::refused;
    } else {
        if (!redirect_number_to_text(event, object)) return DragEnd::done;
        if (!start_drag(event, object)) return DragEnd::refused;
    }
    save_undo_before_drag();
    if (tool_state.mode == ToolMode::animation) pull_spring(&event);
    draw_background();
    draw_first_frame(event, *object);
    run_drag_steps();
    finish_drag();
    return DragEnd::done;
}

}  // namespace

// --------------------------------------------------------------- entries

uint8_t collect_dependents(const Event* event, GeomObject* object, uint8_t started) {
    if (animating() && object) {
        const int16_t code = type_code(object);
        if (code == TYPE_TEXT || code == TYPE_PROPERTY || code == TYPE_EQUATION || code == TYPE_TABLE) return 0;
    }
    if (!started) {
        const InteractOperation interact = interaction_of(object);
        if (!interact || (object->flags & OBJ_FIXED)) return 0;
        if (!interact(0, &object, event) || moving_list.count == 0) return refuse_drag();
        if (tool_state.mode == ToolMode::multiple_animation) return choose_drag_centre(event) ? 255 : refuse_drag();
    }
    bool table_lists_text = false;
    if (!list_dependents(object, &table_lists_text)) return refuse_drag();
    if (!started && !choose_drag_centre(event)) return refuse_drag();
    GeomObject* table = current_figure->table;
    if (table && table != object && (table->flags & OBJ_MARK))
        drag_state.table_refresh = table_lists_text ? TABLE_LISTS_TEXT : TABLE_DEPENDS;
    return 255;
}

void drag_start_state(const Event* event, GeomObject* object) {
    drag_state.event = *event;
    drag_state.event_taken = 255;
    if (event->type == KEY_DOWN) {
        drag_state.key_pending = 255;
        return;
    }
    const Point p = global_to_local(event->where);
    drag_state.offset_x = p.x - drag_transform.centre_x;
    drag_state.offset_y = p.y - drag_transform.centre_y;
    if (animating()) {
        start_animation(event, object);
    } else {
        drag_state.x = p.x;
        drag_state.y = p.y;
    }
    drag_state.key_pending = 0;
}

void drag_step_state(const Event* event) {
    if (animating()) {
        step_animation();
        return;
    }
    const Point where = global_to_local(event->where);
    double x = where.x, y = where.y;
    if ((tool_state.pointer_variant == 2 || drag_state.snap_to_steps) && shift_held(*event)) {
        double dx = x - drag_transform.centre_x, dy = y - drag_transform.centre_y, length = 0;
        snap_direction(&dx, &dy, &length, 255);
        x = drag_transform.centre_x + dx;
        y = drag_transform.centre_y + dy;
    }
    drag_state.dx = x - drag_state.x;
    drag_state.dy = y - drag_state.y;
    drag_state.x = x;
    drag_state.y = y;
}

void update_moving_objects() {
    const int32_t tick = get_tick_count();
    raster.temporary = 255;
    hide_mouse_cursor();
    GeomObject* const table = current_figure->table;
    GeomObject* const* const moving = moving_list.objects;
    const int16_t count = moving_list.count;
    if (!drag_state.box_drag) {
        for (int16_t i = drag_state.recompute_first_moving ? 0 : 1; i < count; ++i) {
            GeomObject* o = moving[i];
            if (o != table || (drag_state.table_refresh == TABLE_DEPENDS && is_selected(o))) update_object_flags(o);
        }
    }
    for (int16_t i = drag_state.redraw_first_moving ? 0 : 1; i < count; ++i) {
        GeomObject* o = moving[i];
        if (o == table && drag_state.table_refresh == TABLE_DEPENDS) {
            raster.temporary = 0;  // the rows it collects stay
            redraw_object(o);
            raster.temporary = 255;
        } else {
            draw_object(o);
        }
    }
    if (animating()) {
        while (get_tick_count() == tick) wait_until_tick(tick + 1);  // at most one frame a tick
    }
    flush_temporary_drawing();
    show_mouse_cursor();
}

uint8_t drag_loop(const Event* event, GeomObject* object) {
    if (!current_figure || !event) return 0;
    Port* saved = nullptr;
    get_port(&saved);
    if (drawing_window) set_port(&drawing_window->port);
    begin_drag();
    const DragEnd end = run_drag(*event, &object);
    if (end != DragEnd::springs_kept) {
        drag_state.table_refresh = TABLE_UNTOUCHED;
        free_spring_list(255);
        set_mouse_cursor(&cross_cursor);
    }
    end_drag_free_moving_list();
    if (end != DragEnd::springs_kept) embed_in_focused_text(*event, object);
    set_port(saved);
    return end == DragEnd::refused ? 0 : 255;
}
