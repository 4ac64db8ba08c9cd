// A button-down in the drawing window, by tool mode: constructions,
// attribute and fix/free clicks, selecting and dragging, text editing, and
// the rubber-band selection.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "calc/calc.h"
#include "conics/conics.h"
#include "figure/figure.h"
#include "shell/application.h"
#include "shell/commands.h"
#include "shell/menu_bar.h"
#include "shell/shell.h"
#include "shell/toolbox/windows.h"
#include "view/view.h"

namespace {

// The marks an unfinished construction leaves on objects. They are removed from the whole figure
// when the outermost construction completes.
constexpr uint8_t TEMPORARY_MARKS = OBJ_MARK | OBJ_PICKED | OBJ_DELETE | OBJ_NEW;
// The crawling frame of the rubber band: 4 pixels drawn in 8.
constexpr int16_t MARQUEE_DASH = 0x0804;

// Sum of the horizontal and vertical steps, not the straight line: a move of 3 and 4 pixels counts
// as 7 and so passes the limit of 6 used for presses.
int distance(Point a, Point b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

Point pointer_now() {
    Point p;
    get_mouse_position(&p);
    return p;
}

void wait_for_release() {
    while (is_mouse_button_down()) wait_for_input();
}

// Ends the frame of temporary drawing and takes back all of it.
void end_frame_fully() {
    // full_restore is raised for this one flush and dropped at once, so that later flushes work in
    // the usual way.
    full_restore = 255;
    flush_temporary_drawing();
    full_restore = 0;
}

GeomObject* first_candidate() { return object_list_count(candidates) > 0 ? candidates->objects[0] : nullptr; }
uint8_t first_candidate_part() { return object_list_count(candidates) > 0 ? candidates->flags[0] : 0; }

// Replaces what the pointer has found, so that the next driver or pointer_click acts on this
// object. A null object just empties the list.
void make_only_candidate(GeomObject* object, uint8_t part) {
    if (!candidates) return;
    object_list_clear(candidates);
    if (object) object_list_append(candidates, object, part);
}

bool is_selected(const GeomObject* object) {
    return current_figure && object_list_find(current_figure->selection, object) >= 0;
}

// The tool command whose item names the kind, or 0.
int32_t tool_command_of_kind(const ToolKind* kind) {
    // Goes by the text of the menu item, so an item and its kind must carry the same name. Items
    // count from 1 and end at a null text; the first match is taken.
    if (!kind || !tool_menu_list) return 0;
    for (Menu** m = tool_menu_list; *m; ++m) {
        if (!(*m)->item_texts) continue;
        for (int16_t item = 1; (*m)->item_texts[item]; ++item)
            if (kind->name && std::strcmp((*m)->item_texts[item], kind->name) == 0)
                return command_code((*m)->id, item);
    }
    return 0;
}

void highlight_command(int32_t command) {
    if (command) menu_highlight_item(command_menu(command), command_item(command));
}

// ---------------------------------------------------------------- mode 1

// A click that built an object without completing a construction: undo
// takes back what this click built, or keeps the figure as it now is.
void take_undo_step_for(const GeomObject* object) {
    // A number above undo_count means the object was added after the last undo mark. With
    // undo_count 8 and a new object 9 as the last one, undo is reset to 8 and the mark moves to 9.
    // A click that gave back an older object, say 5, adds nothing to undo.
    if (object->number > undo_count) {
        reset_undo(undo_count);
        undo_count = current_figure->count;
    } else {
        reset_undo(0);
    }
}

bool gets_focus_after_construction(const GeomObject* object) {
    const int16_t code = type_code(object);
    return code == TYPE_NUMBER || code == TYPE_TEXT || is_boxed_object(object) || is_kind(object, KIND_NUM);
}

// The construction tools: the driver of the current kind, click by click,
// until a construction is complete or the click is used up.
void construction_click(const Event& event, Point p) {
    // One click can run several rounds of the loop. A driver either completes a construction,
    // hands back an object in out, or does neither. A round is repeated when an auxiliary
    // construction returns to the one that opened it, or when the driver asks for the tool to be
    // configured again; otherwise the click is used up.
    driver_state.click = p;
    while (current_kind) {
        int16_t method = 0;
        GeomObject* out = nullptr;
        const uint8_t complete = current_kind->driver ? current_kind->driver(&method, &out) : 0;
        if (complete) {
            ConstructionMethod* m = current_kind->methods ? current_kind->methods[method] : nullptr;
            // A method with steps is a macro and is applied as a whole; another method makes one
            // object, which then replaces whatever the driver left in out.
            if (m && m->steps) {
                apply_macro(method, 255);
            } else {
                uint8_t created = 0;
                if (GeomObject* made = create_object(method, &created, 255, 1, 0)) {
                    out = made;
                    draw_object(made);
                }
            }
            flush_temporary_drawing();
            clear_selection();
            // Clearing the selection drew the picked parents again, over the
            // new object: it goes back on top of them.
            if (out) redraw_object(out);
            if (type_code(out) == TYPE_NUMBER) set_text_focus(out);
            clear_object_flag_all(OBJ_PICKED);
            // The finished object becomes the sole candidate of the outer construction, and the
            // next round lets that driver pick it with the same click. The remaining temporary
            // marks are kept for now, because the outer construction is still under way.
            if (leave_sub_construction()) {
                make_only_candidate(out, 0);
                continue;
            }
            clear_object_flag_all(TEMPORARY_MARKS);
            redraw_figure(0);
            if (out && gets_focus_after_construction(out)) set_text_focus(out);
            if (current_figure) {
                // The mark moves past the new objects after undo was reset to the old one. With a
                // mark of 8 and two objects built, undo is reset to 8 and the mark becomes 10.
                reset_undo(undo_count);
                undo_count = current_figure->count;
            }
            return;
        }
        if (out) {
            // A driver that built the object of an auxiliary construction
            // (an intersection point) hands it to the construction that
            // opened it.
            const bool picked = object_list_find(current_figure->picked, out) >= 0;
            if (!picked && !is_text_like_object(out) && leave_sub_construction()) {
                redraw_object(out);  // into the copy that rubber bands are taken back from
                make_only_candidate(out, 0);
                continue;
            }
            if (current_kind == &tool_kinds[KIND_LABEL]) {
                // The label tool hands over the object whose label is typed next.
                if (type_in_kind_type_list(out)) set_text_focus(out);
            } else if (!is_text_like_object(out)) {
                redraw_object(out);  // into the copy that rubber bands are taken back from
                // An object still flagged OBJ_NEW gets no undo step here.
                if (!(out->flags & OBJ_NEW)) take_undo_step_for(out);
            } else {
                set_text_focus(out);
                // The same press goes on into the text box.
                if (out->text_box) drag_loop(&event, out);
            }
            return;
        }
        set_text_focus(nullptr);
        // Without a request the click hit nothing of use and the loop ends. The flag is cleared
        // before the next round, so the loop goes on just as long as a driver asks again.
        if (!driver_state.reconfigure_requested) return;
        driver_state.reconfigure_requested = 0;
        // The candidates belong to the old configuration. Marking the hover state dirty and
        // tracking at the same point looks them up anew, so the next round sees what the tool can
        // now pick there.
        configure_tool(current_kind);
        hover_state.dirty = 255;
        track_mouse_idle(p);
    }
}

// ------------------------------------------------------------ modes 5, 6

// Every object after the origin and the axes that is fixed (fix/free) or
// hidden (hide/show), as a null-ended array; null when memory fails.
GeomObject** collect_fixed_or_hidden(bool fixed) {
    int16_t count = 0;
    // Both passes use this one test, so the number counted for the allocation and the number
    // stored agree. Object numbers 1 and 2 are passed over.
    auto wanted = [fixed](const GeomObject* o) {
        return o->number > 2 && (fixed ? (o->flags & OBJ_FIXED) != 0 : (o->flags & OBJ_SHOWN) == 0);
    };
    for (GeomObject* o : figure_objects()) count += wanted(o);
    auto** list = static_cast<GeomObject**>(mem_alloc((count + 1) * static_cast<int32_t>(sizeof(GeomObject*))));
    if (!list) return nullptr;
    int16_t n = 0;
    for (GeomObject* o : figure_objects())
        if (wanted(o)) list[n++] = o;
    return list;
}

void attribute_click(bool extend) {
    if (tool_state.candidates_ambiguous) choose_ambiguous_object();
    if (first_candidate()) {
        // The flag is cleared by the first object clicked, so a row of clicks with the same
        // attribute shares one undo step until the flag is set again.
        if (undo_step_due) {
            reset_undo(0);
            undo_step_due = 0;
        }
        hide_cursor_hint();
        apply_attributes_to_objects(candidates->objects, tool_state.attribute_flags, tool_state.mode);
        // Holds on to the press until the button is up, so that the attribute is applied once for
        // it.
        wait_for_release();
        return;
    }
    // An extended click on an empty place works on all objects at once: it gathers those now fixed
    // or hidden. The other attributes have no such meaning and ignore the click.
    if (!extend || !(tool_state.mode == ToolMode::fix_free || tool_state.attribute_flags == HIDE_SHOW)) return;
    GeomObject** list = collect_fixed_or_hidden(tool_state.mode == ToolMode::fix_free);
    if (!list) return;
    apply_attributes_to_objects(list, tool_state.attribute_flags, tool_state.mode);
    // mem_free takes the address of a void pointer, which is why the typed list goes through this
    // copy.
    void* block = list;
    mem_free(&block);
}

// ------------------------------------------------- modes 2, 3, 4, 7 and 9

// The text-editing kind that fits the object.
int text_kind_for(const GeomObject* object) {
    // A property is edited like a text and an equation like a number. Whatever has no editor of
    // its own falls to the label tool.
    switch (type_code(object)) {
        case TYPE_TEXT:
        case TYPE_PROPERTY: return KIND_TEXT;
        case TYPE_NUMBER:
        case TYPE_EQUATION: return KIND_NUM;
        case TYPE_TABLE: return KIND_TABLE;
        default: return KIND_LABEL;
    }
}

void start_text_editing(GeomObject* object) {
    clear_selection();
    // Done before the mode, the kind and the focus are set, so that whatever the reset clears, the
    // values below are the ones that stand.
    reset_interaction_after_command();
    tool_state.mode = ToolMode::construction;
    current_kind = &tool_kinds[text_kind_for(object)];
    highlight_command(tool_command_of_kind(current_kind));
    set_text_focus(object);
}

// Held still for 20 ticks, or moved by more than 6 pixels, the press drags.
bool press_becomes_drag(Point from, int32_t since) {
    while (is_mouse_button_down()) {
        // since is taken when pointer_click calls, so a press already held for the temporary
        // pointer starts a new count of 20 ticks here. False means the button came up first, and
        // the press is a plain click.
        if (distance(pointer_now(), from) > 6 || get_tick_count() - since > 20) return true;
        wait_for_input();
    }
    return false;
}

void pointer_click(const Event& event, Point p, bool extend) {
    // A selection made anew is no longer the rubber band's.
    if (!extend) marquee_valid = 0;
    if (tool_state.candidates_ambiguous) {
        choose_ambiguous_object();
        // Leaving the choice without a candidate keeps the selection as it was.
        if (GeomObject* chosen = first_candidate()) select_object(chosen, first_candidate_part(), extend);
        return;
    }
    if (GeomObject* candidate = first_candidate()) {
        const uint8_t part = first_candidate_part();
        if (tool_state.cursor_on_candidate_pressed) set_mouse_cursor(tool_state.cursor_on_candidate_pressed);
        if (press_becomes_drag(p, get_tick_count())) {
            hide_cursor_hint();
            drag_loop(&event, candidate);
            return;
        }
        hide_cursor_hint();
        // A number opens for editing just for parts above 100; on other parts a click selects it
        // like an ordinary object.
        const bool edits_text = is_text_like_object(candidate) && (type_code(candidate) != TYPE_NUMBER || part > 100);
        // The first click selects a text and a second one on the selected text edits it. With
        // extend the click changes the selection and does not start editing.
        if (tool_state.mode == ToolMode::pointer && is_selected(candidate) && !extend && edits_text) {
            start_text_editing(candidate);
            return;
        }
        select_object(candidate, part, extend);
        return;
    }
    // on_button_down turns extend on in macro definition and trace, so these modes are named here:
    // a press on an empty place must still clear the selection there.
    if (!extend || tool_state.mode == ToolMode::macro_definition || tool_state.mode == ToolMode::trace) clear_selection();
    marquee_select(event);
}

// --------------------------------------------------------- press and hold

bool may_become_temporary_pointer() {
    if (tool_state.candidates_ambiguous) return false;
    if (tool_state.mode == ToolMode::pointer || tool_state.mode == ToolMode::trace || tool_state.mode == ToolMode::animation || tool_state.mode == ToolMode::macro_definition || tool_state.mode == ToolMode::multiple_animation) return false;
    if (current_kind == &tool_kinds[KIND_TEXT] || current_kind == &tool_kinds[KIND_REDEFINE]) return false;
    // Without a table to fill, the table tool drags the new table's rectangle.
    if (current_kind == &tool_kinds[KIND_TABLE] && !(current_figure && current_figure->table)) return false;
    // With parents already picked the construction is left alone, because the temporary pointer
    // passes through dispatch_menu_command(0), the command that gives a tool up.
    if (!current_figure || object_list_count(current_figure->picked) > 0) return false;
    const GeomObject* candidate = first_candidate();
    // No candidate is no obstacle: the tool may not accept the object under the pointer, and
    // run_temporary_pointer searches again with the pointer's own rules.
    return !candidate || !(candidate->flags & OBJ_PICKED);
}

// Waits while the button is down: a press that moves more than 6 pixels
// after 10 ticks, or lasts more than 60, is held.
bool press_is_held(Point from, int32_t since) {
    while (is_mouse_button_down()) {
        const int32_t ticks = get_tick_count() - since;
        // The 10 ticks keep a quick, shaky click from counting as a hold. A move of 8 pixels at
        // tick 5 is not yet held; if the button is still down at tick 11, it is.
        if ((distance(pointer_now(), from) > 6 && ticks > 10) || ticks > 60) return true;
        wait_for_input();
    }
    return false;
}

// A construction tool held down on an object drags it as the pointer would,
// and comes back afterwards.
void run_temporary_pointer(const Event& event, Point p, bool extend) {
    // Mode, variant and kind are lent to the pointer just for the search of candidates and are
    // back in place before the result is looked at.
    const ToolMode mode = tool_state.mode;
    const int16_t variant = tool_state.pointer_variant;
    ToolKind* kind = current_kind;
    tool_state.mode = ToolMode::pointer;
    tool_state.pointer_variant = 1;
    current_kind = nullptr;
    configure_tool(nullptr);
    hover_state.dirty = 255;
    track_mouse_idle(p);
    tool_state.mode = mode;
    tool_state.pointer_variant = variant;
    current_kind = kind;

    GeomObject* candidate = first_candidate();
    if (!candidate) {
        // Nothing to drag: the tool is set up again, and the press is waited out without reaching
        // the construction.
        configure_tool(current_kind);
        wait_for_release();
        return;
    }
    // Part and tool command are read before the pointer is chosen, since that command may change
    // both. make_only_candidate then puts the object back for pointer_click.
    const uint8_t part = first_candidate_part();
    const int32_t tool = last_tool_command;
    dispatch_menu_command(0);
    if (palette_window) redraw_figure(255);
    make_only_candidate(candidate, part);
    pointer_click(event, p, extend);
    highlight_command(tool);
    // The tool is chosen again through its command, as from the menu, once the drag or click is
    // over.
    dispatch_menu_command(tool);
}

void drawing_window_click(const Event& event, Point p, bool extend) {
    // Read before the candidates are looked up, so that the time spent there counts towards the
    // hold.
    const int32_t down_time = get_tick_count();
    track_mouse_idle(p);
    if (event.modifiers & CTRL_KEY) {
        drag_scroll_view(event.where, 0);
        return;
    }
    if (may_become_temporary_pointer() && press_is_held(p, down_time)) {
        run_temporary_pointer(event, p, extend);
        return;
    }
    // Rubber bands and other temporary drawing are taken off before a tool draws for good, or
    // restoring them later would wipe the new drawing.
    end_frame_fully();
    switch (tool_state.mode) {
        case ToolMode::construction: construction_click(event, p); break;
        case ToolMode::fix_free:
        case ToolMode::attribute: attribute_click(extend); break;
        case ToolMode::axes_item: break;
        default: pointer_click(event, p, extend); break;
    }
}

// ------------------------------------------------------------- rubber band

bool inside(const ValueRecord& v, const Rect& r) {
    // The border counts as inside here, unlike in box_strictly_inside: with a band starting at x =
    // 10, a point at 10 is taken but a text box with its left side at 10 is not.
    return v.undefined == 0 && v.x >= r.left && v.x <= r.right && v.y >= r.top && v.y <= r.bottom;
}

bool box_strictly_inside(double left, double top, double right, double bottom, const Rect& r) {
    return r.left < left && right < r.right && r.top < top && bottom < r.bottom;
}

bool rect_to_bounds(const Rect& box, const Rect& r) {
    return rect_contains_strictly(box, r) != 0;
}

// Whether the rubber band takes the object.
bool marquee_takes(GeomObject* o, const Rect& r) {
    if (!o->values) return false;
    const int16_t code = type_code(o);
    switch (code) {
        case TYPE_POINT:
            return inside(o->values[0], r);
        case TYPE_SEGMENT:
        case TYPE_VECTOR:
        case TYPE_TRIANGLE:
        case TYPE_POLYGON:
            // The count is tested first because all_of is true for an empty range, and an object
            // without vertices would be taken.
            return o->value_count > 0 && std::all_of(o->values, o->values + o->value_count,
                                                     [&r](const ValueRecord& v) { return inside(v, r); });
        case TYPE_CIRCLE: {
            if (o->value_count < 2) return false;
            const ValueRecord& c = o->values[0];
            const double radius = o->values[1].z;
            // Two opposite corners of the enclosing square are enough: centre (50, 50) and radius
            // 10 test (40, 40) and (60, 60). An undefined centre is copied into both and fails the
            // test.
            return inside(ValueRecord{c.x - radius, c.y - radius, 0, c.undefined}, r) &&
                   inside(ValueRecord{c.x + radius, c.y + radius, 0, c.undefined}, r);
        }
        case TYPE_ARC:
        case TYPE_ANGLE: {
            // arc_bounding_rect reads the records 0 to 4, so fewer than five must be turned away
            // here.
            if (o->value_count < 5) return false;
            Rect box;
            arc_bounding_rect(o, &box);
            return rect_to_bounds(box, r);
        }
        case TYPE_CONIC: {
            ConicExtent e;
            return intersect_conic_viewport(o, &e) && box_strictly_inside(e.left, e.top, e.right, e.bottom, r);
        }
        default:
            break;
    }
    if (is_text_like_object(o) && o->text_box) {
        const TextBox* b = o->text_box;
        return box_strictly_inside(b->left, b->top, b->left + b->width, b->top + b->height, r);
    }
    return false;
}

void draw_marquee_frame(Point a, Point b) {
    const int16_t dash = MARQUEE_DASH;
    // Drawn as temporary so that the next flush can take the frame back. The phase moves on with
    // each call, which makes the dashes crawl.
    raster.temporary = 255;
    raster.target = 1;
    draw_world_rect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), 15, 0, &dash);
    flush_temporary_drawing();
    raster.temporary = 0;
    ++raster.dash_phase;
}

// Held still in pointer mode: the points that can move are shown selected
// while the button stays down.
void show_movable_points() {
    for (GeomObject* o : figure_objects()) {
        if (type_code(o) != TYPE_POINT || !(o->flags & OBJ_SHOWN)) continue;
        // Object number 1 is a point of this kind too but is left out.
        const bool free_point = o->kind == &tool_kinds[KIND_PT] && o->number > 1;
        if ((free_point || o->kind == &tool_kinds[KIND_PT_ON]) && !is_selected(o)) select_object(o, 0, 255);
    }
    while (is_mouse_button_down()) {
        track_mouse_idle(pointer_now());
        wait_for_input();
    }
    // Empties the whole selection, including objects that were selected before the press.
    clear_selection();
    marquee_valid = 0;
}

}  // namespace

uint8_t rect_contains_strictly(const Rect& inner, const Rect& outer) {
    return outer.left < inner.left && inner.right < outer.right && outer.top < inner.top && inner.bottom < outer.bottom
               ? 255
               : 0;
}

// Box of an arc given by three points, with the centre and radius in record 3 and the three angles
// in record 4. The caller must make sure that all five records exist.
void arc_bounding_rect(const GeomObject* arc, Rect* out) {
    const ValueRecord* v = arc->values;
    const ValueRecord &a = v[0], &b = v[1], &c = v[2], &centre = v[3];
    auto box_of = [out](double x1, double y1, double x2, double y2) {
        // Limits the result before the cast, since a nearly straight arc can have coordinates far
        // outside 16 bits.
        auto clamp = [](double z) { return static_cast<int16_t>(std::clamp(std::lround(z), -32000L, 32000L)); };
        *out = Rect{clamp(std::min(x1, x2)), clamp(std::min(y1, y2)), clamp(std::max(x1, x2)), clamp(std::max(y1, y2))};
    };
    if (centre.undefined) {
        // Without a centre the points lie on a line. If b is between a and c the dot product is
        // negative and the arc is the segment: 0, 5, 10 on one axis gives -5 * 5 = -25. For 0, 15,
        // 10 it is -15 * -5 = 75; the arc then runs through infinity, and gets a box too large for
        // an ordinary band.
        const double dot = (a.x - b.x) * (c.x - b.x) + (a.y - b.y) * (c.y - b.y);
        if (dot < 0) box_of(a.x, a.y, c.x, c.y);
        else *out = Rect{-32000, -32000, 32000, 32000};
        return;
    }
    constexpr double turn = 2 * std::numbers::pi;
    auto normalised = [](double angle) {
        // fmod keeps the sign, so a quarter turn backwards comes out negative; adding a turn makes
        // it three quarters.
        const double r = std::fmod(angle, turn);
        return r < 0 ? r + turn : r;
    };
    double from = normalised(v[4].x), through = normalised(v[4].y), to = normalised(v[4].z);
    auto sweep = [](double start, double angle) {
        // Turn needed to get from start to angle in the positive sense, across zero if need be:
        // from 350 to 10 degrees is -340 + 360 = 20.
        const double d = angle - start;
        return d < 0 ? d + turn : d;
    };
    // Counter-clockwise in angle from `from` to `to` unless the middle point
    // lies the other way round.
    if (sweep(from, through) > sweep(from, to)) std::swap(from, to);
    double left = std::min(a.x, c.x), right = std::max(a.x, c.x), top = std::min(a.y, c.y), bottom = std::max(a.y, c.y);
    const double radius = centre.z;
    for (int quarter = 0; quarter < 4; ++quarter) {
        const double angle = quarter * std::numbers::pi / 2;
        // A circle reaches its extremes at the four quarter angles, and just those on the arc may
        // widen the box of its ends. For 45 to 135 degrees that is 90 alone: with radius 10 around
        // (0, 0), bottom grows from about 7 to 10.
        if (sweep(from, angle) > sweep(from, to)) continue;
        const double x = centre.x + radius * std::cos(angle), y = centre.y + radius * std::sin(angle);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    box_of(left, top, right, bottom);
}

void marquee_select(const Event& event) {
    const Point start = global_to_local(event.where);
    const int32_t since = get_tick_count();
    bool moved = false;
    // In pointer mode the press is first sorted out: more than 4 pixels starts the band, more than
    // 60 ticks shows the movable points, and a release is a click. Other modes skip this loop and
    // start the band at once.
    while (tool_state.mode == ToolMode::pointer && is_mouse_button_down()) {
        if (distance(pointer_now(), start) > 4) {
            moved = true;
            break;
        }
        if (get_tick_count() - since > 60) {
            show_movable_points();
            return;
        }
        wait_for_input();
    }
    Point corner = start;
    if (moved || is_mouse_button_down()) {
        // The old time and the impossible corner below make the first round draw without waiting.
        int32_t frame_time = get_tick_count() - 2;
        Point shown{-32768, -32768};
        while (is_mouse_button_down()) {
            corner = pointer_now();
            // A still pointer redraws the frame after 2 ticks, so the dashes keep crawling; in
            // between, the loop waits for input.
            if (distance(corner, shown) == 0 && get_tick_count() - frame_time < 2) {
                wait_for_input();
                continue;
            }
            draw_marquee_frame(start, corner);
            shown = corner;
            frame_time = get_tick_count();
        }
        end_frame_fully();
    } else {
        corner = pointer_now();
    }
    // Sorting the corners lets the band be pulled in any direction; the containment tests rely on
    // left <= right and top <= bottom.
    const Rect r{std::min(start.x, corner.x), std::min(start.y, corner.y), std::max(start.x, corner.x),
                 std::max(start.y, corner.y)};
    if (current_figure && current_figure->count > 2) {
        for (GeomObject* o : figure_objects()) {
            // Objects 1 and 2 can't be taken, nor can hidden, missing or infinite ones.
            if (o->number < 3 || !(o->flags & OBJ_SHOWN) || (o->flags & (OBJ_MISSING | OBJ_INFINITE))) continue;
            if (!o->type || !o->type->draw) continue;
            if (!is_selected(o) && marquee_takes(o, r)) select_object(o, 0, 255);
        }
    }
    // Both sides must reach 6 pixels for the rectangle to be remembered. A band of 10 by 5 still
    // selects what lies in it but leaves marquee_valid at 0.
    const bool kept = r.right - r.left >= 6 && r.bottom - r.top >= 6;
    if (kept) marquee_rect = r;
    marquee_valid = kept ? 255 : 0;
    flush_events(UPDATE_EVENTS);
}

void click_in_drawing_window(const Event& event, uint8_t extend) {
    drawing_window_click(event, global_to_local(event.where), extend != 0);
}
