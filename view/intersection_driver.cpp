// The driver of "Punto(s) de intersección": two objects are picked, then
// the driver builds the intersection points itself, one per branch of the
// curved parent and per side of a triangle or polygon parent, reusing what
// already lies on both objects.
//
// The branch is the selector byte (Figure.picked flags) of the curved
// parent: the first circle, arc or conic in pick order. Two branches, or
// four when a conic meets a circle, an arc or a conic; the methods of a
// straight object or a circle with a circle or an arc come in twins, the
// second of which builds the other point from a known common point as a
// third parent.
#include <cmath>

#include "figure/method_operations.h"
#include "view/configure_tool.h"
#include "view/intersection_driver.h"
#include "view/operations.h"
#include "view/view.h"

namespace {

constexpr uint8_t TEMPORARY_MARKS = OBJ_MARK | OBJ_PICKED | OBJ_DELETE | OBJ_NEW;
constexpr uint8_t SELECTOR_BITS = 0x7F;  // bit 7 keeps a curve's branch
// The most sides a polygon parent has (the polygon tool's limit).
constexpr int16_t MAX_SIDES = 127;

bool is_curve(int16_t code) { return code == TYPE_CIRCLE || code == TYPE_ARC || code == TYPE_CONIC; }
bool is_polygon(int16_t code) { return code == TYPE_TRIANGLE || code == TYPE_POLYGON; }

// The row of the built-in kind that made the object; -1 for a macro.
int16_t kind_row(const GeomObject* object) {
    if (object->kind == nullptr || object->kind < &tool_kinds[0] || object->kind >= &tool_kinds[KIND_COUNT]) return -1;
    return static_cast<int16_t>(object->kind - &tool_kinds[0]);
}

GeomObject* parent_at(const GeomObject* object, int j) {
    return object->parents != nullptr && j < object->parent_count ? object->parents[j] : nullptr;
}

uint8_t selector_of(const GeomObject* object, int j) {
    return j < 4 ? static_cast<uint8_t>(object->sides >> (8 * j)) & SELECTOR_BITS : 0;
}

ObjectList* picks() { return current_figure->picked; }
uint8_t& pick_selector(int16_t i) { return picks()->flags[i]; }

void make_only_candidate(GeomObject* object, uint8_t selector) {
    object_list_clear(candidates);
    if (object != nullptr) object_list_append(candidates, object, selector);
}

// ------------------------------------------- points on an object by construction

// The axis (1 or 2) of axes picked with this selector: the hit part 1 or 3
// is the first axis, 2 or 4 the second.
uint8_t axis_of_pick(uint8_t selector) {
    selector &= SELECTOR_BITS;
    return selector == 1 || selector == 3 ? 1 : 2;
}

bool has_parent(const GeomObject* object, const GeomObject* x, int from, int to) {
    for (int j = from; j <= to; j++)
        if (parent_at(object, j) == x) return true;
    return false;
}

// X was made on O: a point on O, or an intersection point of O; on axes, on
// the axis O was picked by.
bool made_on(const GeomObject* x, const GeomObject* o, uint8_t axis) {
    bool axes = type_code(o) == TYPE_AXES;
    int16_t row = kind_row(x);
    int last = row == KIND_PT_ON ? 0 : row == KIND_INT ? 1 : -1;
    for (int j = 0; j <= last; j++)
        if (parent_at(x, j) == o && (!axes || selector_of(x, j) == axis)) return true;
    return false;
}

// O was built through the point X.
bool built_through(const GeomObject* o, const GeomObject* x, uint8_t axis) {
    switch (kind_row(o)) {
    case KIND_CIR: return o->method == 1 && has_parent(o, x, 1, 1);
    case KIND_LINE:
    case KIND_RAY: return has_parent(o, x, 0, o->method == 0 ? 0 : 1);
    case KIND_SEG:
    case KIND_VEC: return has_parent(o, x, 0, 1);
    case KIND_PAR:
    case KIND_PERP: return has_parent(o, x, 0, 0);
    case KIND_ARC: return has_parent(o, x, 0, 2);
    case KIND_CON: return has_parent(o, x, 0, 4);
    case KIND_AXES:
        return has_parent(o, x, 0, 0) ||
               (o->method == 1 && (axis == 1 ? has_parent(o, x, 1, 1) : has_parent(o, x, 2, 2)));
    default: return false;
    }
}

bool lies_on(const GeomObject* x, const GeomObject* o, uint8_t selector) {
    uint8_t axis = axis_of_pick(selector);
    return made_on(x, o, axis) || built_through(o, x, axis);
}

// ------------------------------------------------------- the two picks

struct Pair {
    bool conic;       // a conic meets a circle, an arc or a conic
    bool curved;
    int16_t branches;
    int16_t curve;    // pick index of the parent whose selector is the branch; -1 none
    int16_t polygons; // triangle and polygon parents
    int16_t polygon;  // pick index of the last of them; -1 none
};

Pair classify_picks() {
    int16_t code[2] = {type_code(picks()->objects[0]), type_code(picks()->objects[1])};
    Pair pair{};
    pair.conic = (code[0] == TYPE_CONIC && is_curve(code[1])) || (code[1] == TYPE_CONIC && is_curve(code[0]));
    pair.curved = is_curve(code[0]) || is_curve(code[1]);
    pair.branches = pair.conic ? 4 : 2;
    pair.curve = is_curve(code[0]) ? 0 : is_curve(code[1]) ? 1 : -1;
    pair.polygon = -1;
    for (int16_t i = 0; i < 2; i++)
        if (is_polygon(code[i])) pair.polygons++, pair.polygon = i;
    return pair;
}

int16_t side_count(const GeomObject* polygon) {
    int16_t n = static_cast<int16_t>(polygon->value_count - 1);
    return n < 0 ? 0 : n > MAX_SIDES ? MAX_SIDES : n;
}

// ------------------------------------------------- distances to the click

Point click_point() { return hover_state.last_point; }

// |dx| + |dy| from the click; the largest double for a point that does not
// exist or has no position.
double click_distance(const GeomObject* point) {
    if (point == nullptr || point->values == nullptr || point->value_count < 1) return GEOM_HUGE;
    if (point->flags & (OBJ_MISSING | OBJ_INFINITE) || point->values[0].undefined) return GEOM_HUGE;
    Point click = click_point();
    double d = std::fabs(point->values[0].x - click.x) + std::fabs(point->values[0].y - click.y);
    return d < GEOM_HUGE ? d : GEOM_HUGE;  // NaN too
}

bool under_click(const GeomObject* point) { return click_distance(point) < CLICK_TOLERANCE; }

// The first when they are as near.
GeomObject* nearer(GeomObject* p, GeomObject* q) { return click_distance(q) < click_distance(p) ? q : p; }

// ------------------------------------------------ making and taking back

struct Made {
    GeomObject* point;
    uint8_t created;  // 0: an equal point existed and is answered
};

Made make_point(int16_t method, uint8_t compute) {
    Made made{};
    made.point = create_object(method, &made.created, compute, 1, 0);
    return made;
}

// A point just made is the last object of the storage: it goes, and its
// number is free again.
void discard(const Made& made) {
    Figure* figure = current_figure;
    if (made.point == nullptr || !made.created || made.point->number != figure->count) return;
    figure->count--;
    free_object_data(made.point);
    release_object_slot(made.point);
}

// How one run of the driver builds.
struct Run {
    int16_t method;
    Pair pair;
    bool single;  // one point, the branch under the click: implicit, or nested
    bool nested;  // inside an auxiliary construction, whose marks stay
};

// The end with one point (or none, when its creation failed): drawn, the
// construction ended, the point the answer.
uint8_t answer_point(const Run& run, GeomObject* point, GeomObject** object) {
    if (point != nullptr) {
        point->flags |= OBJ_SHOWN;
        draw_object(point);
    }
    clear_selection();
    object_list_clear(picks());
    if (run.nested) make_only_candidate(point, 0);
    else clear_object_flag_all(TEMPORARY_MARKS);
    *object = point;
    return 0;
}

// The end after building several points: the figure repainted and the
// construction, new marks and all, taken as one step to undo.
uint8_t answer_many() {
    clear_selection();
    object_list_clear(picks());
    clear_object_flag_all(TEMPORARY_MARKS);
    redraw_figure(0);
    reset_undo(undo_count);
    undo_count = current_figure->count;
    return 0;
}

// ------------------------------------------------------ the picks' state

// The two picks with their selectors.
struct PickState {
    GeomObject* object[2];
    uint8_t selector[2];
};

PickState save_picks() {
    return {{picks()->objects[0], picks()->objects[1]}, {pick_selector(0), pick_selector(1)}};
}

// An intersection point's two parents with its selectors.
PickState parents_of(const GeomObject* point) {
    return {{point->parents[0], point->parents[1]}, {selector_of(point, 0), selector_of(point, 1)}};
}

void set_picks(const PickState& state) {
    object_list_clear(picks());
    for (int j = 0; j < 2; j++) object_list_append(picks(), state.object[j], state.selector[j]);
}

// ------------------------------------------------- one known common point

// E is a two-parent intersection point of the two picked objects, whose
// other branch is built with E's own method.
bool has_twin(const GeomObject* e) {
    if (kind_row(e) != KIND_INT || e->parent_count != 2) return false;
    GeomObject* a = picks()->objects[0];
    GeomObject* b = picks()->objects[1];
    return (parent_at(e, 0) == a && parent_at(e, 1) == b) || (parent_at(e, 0) == b && parent_at(e, 1) == a);
}

Made make_twin(const GeomObject* e) {
    set_picks(parents_of(e));
    int16_t curve = classify_picks().curve;
    pick_selector(curve) = static_cast<uint8_t>(1 - (pick_selector(curve) & 1));
    Made made = make_point(e->method, 255);
    if (made.point != nullptr) selector_flag_set(made.point);
    return made;
}

// The other common point, built from the two objects and E.
Made make_from_known_point(int16_t method, GeomObject* e) {
    if (!object_list_append(picks(), e, 0)) return Made{};
    return make_point(static_cast<int16_t>(method + 1), 255);
}

uint8_t use_known_point(const Run& run, GeomObject* e, GeomObject** object) {
    if (run.single && under_click(e)) return answer_point(run, e, object);
    Made made = has_twin(e) ? make_twin(e) : make_from_known_point(run.method, e);
    if (run.single && !under_click(made.point) && nearer(e, made.point) == e) {
        discard(made);
        made.point = e;
    }
    return answer_point(run, made.point, object);
}

// Of two known points, the second when it lies under the click, else the
// first when it does, else the nearer.
GeomObject* known_point_at_click(GeomObject* const found[2]) {
    if (under_click(found[1])) return found[1];
    if (under_click(found[0])) return found[0];
    return nearer(found[0], found[1]);
}

// ------------------------------------------------- no known common point

// The point of the picks' branch, its own branch judged alone: outside the
// conic case, whose points keep no branch, the keep bit is held while it is
// first computed. A point that existed already keeps its branch from then
// on when `keep` is set.
Made try_branch(const Run& run, bool keep) {
    Made made = make_point(run.method, 0);
    if (made.point == nullptr) return made;
    bool keeps = !run.pair.conic;
    if (made.created) {
        if (keeps) selector_flag_set(made.point);
        update_object_flags(made.point);
        if (keeps) selector_flag_clear(made.point);
    } else if (keep && keeps) {
        selector_flag_set(made.point);
    }
    return made;
}

// The picks become the parents and selectors of an equal point found, so
// that its branch counts from its own parent order.
void take_parents_of(const GeomObject* point, Pair* pair) {
    if (point->parent_count != 2) return;
    set_picks(parents_of(point));
    *pair = classify_picks();
}

void set_branch(const Pair& pair, int16_t branch) {
    pick_selector(pair.curve) = static_cast<uint8_t>(branch % pair.branches);
}

// Whether the other branch of a new point under the click exists already:
// both then keep their branches.
void keep_branches_if_both_exist(const Run& run, GeomObject* point, int16_t branch) {
    set_branch(run.pair, static_cast<int16_t>(branch + 1));
    Made other = make_point(run.method, 0);
    if (other.created) {
        discard(other);
    } else if (other.point != nullptr) {
        selector_flag_set(other.point);
        selector_flag_set(point);
    }
}

// The branch under the click, each branch tried once from the picked one;
// else the existing branch nearest to the click; else the picked branch.
GeomObject* branch_under_click(Run& run) {
    PickState nearest_branch = save_picks();  // the picked one until one exists
    GeomObject* nearest = nullptr;  // when it existed before this click
    double nearest_distance = GEOM_HUGE;
    int16_t start = pick_selector(run.pair.curve) & SELECTOR_BITS;
    for (int16_t t = 0; t < run.pair.branches; t++) {
        auto branch = static_cast<int16_t>((start + t) % run.pair.branches);
        set_branch(run.pair, branch);
        PickState tried = save_picks();
        Made made = try_branch(run, t > 0);
        if (made.point == nullptr) return nullptr;
        double d = click_distance(made.point);
        if (d < CLICK_TOLERANCE) {
            if (t == 0 && made.created && !run.pair.conic) keep_branches_if_both_exist(run, made.point, branch);
            return made.point;
        }
        if (d < nearest_distance) {
            nearest_distance = d;
            nearest_branch = tried;
            nearest = made.created ? nullptr : made.point;
        }
        if (made.created) discard(made);
        else take_parents_of(made.point, &run.pair);
    }
    if (nearest != nullptr) return nearest;
    set_picks(nearest_branch);
    run.pair = classify_picks();
    return make_point(run.method, 255).point;
}

// Every branch on every side of a polygon parent, each point's branch kept.
uint8_t build_all_branches(const Run& run) {
    int16_t polygon = run.pair.polygon;
    int16_t sides = polygon >= 0 ? side_count(picks()->objects[polygon]) : 1;
    for (int16_t s = 0; s < sides; s++) {
        if (polygon >= 0) pick_selector(polygon) = static_cast<uint8_t>(s);
        for (int16_t c = 0; c < run.pair.branches; c++) {
            set_branch(run.pair, c);
            Made made = make_point(run.method, 0);
            if (made.point == nullptr) return answer_many();
            if (!run.pair.conic) selector_flag_set(made.point);
            update_object_flags(made.point);
            made.point->flags |= OBJ_SHOWN;
            draw_object(made.point);
        }
    }
    return answer_many();
}

// --------------------------------------------------------- straight objects

// One point per side of the last polygon parent, and per side of the first
// pick too when both are polygons.
uint8_t build_all_sides(const Run& run) {
    int16_t last = run.pair.polygon;
    bool both = run.pair.polygons == 2;
    int16_t outer = side_count(picks()->objects[last]);
    int16_t inner = both ? side_count(picks()->objects[0]) : 1;
    for (int16_t s = 0; s < outer; s++) {
        pick_selector(last) = static_cast<uint8_t>(s);
        for (int16_t t = 0; t < inner; t++) {
            if (both) pick_selector(0) = static_cast<uint8_t>(t);
            Made made = make_point(run.method, 255);
            if (made.point == nullptr) return answer_many();
            draw_object(made.point);
        }
    }
    return answer_many();
}

// ------------------------------------------------------------ the picks

// The driver runs for an implicit intersection: the hover's choice, or the
// crossing pair that the engine hands over as the candidates of its
// auxiliary construction. Either way nothing is picked yet.
bool called_for_implicit_point() {
    if (object_list_count(picks()) != 0) return false;
    if (tool_state.implicit_selector == 1) return true;
    return in_sub_construction && object_list_count(candidates) >= 2 && object_list_count(crossing_candidates) >= 2 &&
           candidates->objects[0] == crossing_candidates->objects[0] &&
           candidates->objects[1] == crossing_candidates->objects[1];
}

// The two crossing objects picked at once, through the generic driver.
uint8_t pick_both_candidates(int16_t* method) {
    if (object_list_count(candidates) < 2) return 0;
    GeomObject* first = candidates->objects[0];
    GeomObject* second = candidates->objects[1];
    uint8_t first_selector = candidates->flags[0], second_selector = candidates->flags[1];
    GeomObject* ignored = nullptr;
    make_only_candidate(first, first_selector);
    tool_generic(method, &ignored);
    make_only_candidate(second, second_selector);
    return tool_generic(method, &ignored);
}

void clear_marks() {
    if (current_kind != nullptr) clear_variant_type_marks(current_kind);
    clear_object_flag_all(OBJ_PICKED);
}

}  // namespace

int16_t intersection_candidates(GeomObject* found[2]) {
    ObjectList* picked = picks();
    if (object_list_count(picked) < 2) return 0;
    GeomObject* a = picked->objects[0];
    GeomObject* b = picked->objects[1];
    int16_t n = 0;
    GeomObject* next = nullptr;
    for (GeomObject* x = first_object(); x != nullptr && n < 2; x = next_object(x, &next) ? next : nullptr) {
        if (x->final_step == 0 || type_code(x) != TYPE_POINT) continue;
        if (lies_on(x, a, picked->flags[0]) && lies_on(x, b, picked->flags[1])) found[n++] = x;
    }
    return n;
}

uint8_t tool_intersection(int16_t* method, GeomObject** object) {
    *method = 0;
    *object = nullptr;
    bool implicit = called_for_implicit_point();
    int16_t m = 0;
    if (implicit) {
        tool_state.implicit_selector = 0;
        if (!pick_both_candidates(&m)) {
            clear_marks();
            object_list_clear(picks());
            return 0;
        }
    } else {
        // A crossing offered while a pick is made already is no implicit
        // point of its own: the click picks the object under it.
        if (tool_state.implicit_selector == 1) tool_state.implicit_selector = 0;
        if (!tool_generic(&m, object)) return 0;
        *object = nullptr;
    }
    clear_marks();
    if (object_list_count(picks()) < 2) return 0;

    Run run{m, classify_picks(), implicit || in_sub_construction != 0, in_sub_construction != 0};
    GeomObject* found[2] = {nullptr, nullptr};
    // In the conic case no twin builds the other point: no search.
    int16_t known = run.pair.conic || run.pair.polygons > 0 ? 0 : intersection_candidates(found);

    if (run.pair.curved) {
        if (known == 1) return use_known_point(run, found[0], object);
        if (known == 2) return answer_point(run, run.single ? known_point_at_click(found) : found[0], object);
        if (run.single) return answer_point(run, branch_under_click(run), object);
        return build_all_branches(run);
    }
    if (known > 0) return answer_point(run, found[0], object);
    if (run.single) return answer_point(run, make_point(m, 255).point, object);
    if (run.pair.polygons == 0) {
        *method = m;
        return 255;
    }
    return build_all_sides(run);
}
