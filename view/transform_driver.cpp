// The driver of the six transformation kinds. The picks are matched as the
// generic driver matches them (a parent may be picked twice: a segment
// reflected in itself); once complete, a point is transformed by the
// caller, and any other object is rebuilt here from the images of its
// defining points (transform_driver.h).
//
// Every auxiliary construction opened here is left before the next one
// opens, whatever its creation gave.
#include "view/configure_tool.h"
#include "view/drivers.h"
#include "view/operations.h"
#include "view/transform_driver.h"
#include "view/view.h"


namespace {

constexpr uint8_t TEMPORARY_MARKS = OBJ_MARK | OBJ_PICKED | OBJ_DELETE | OBJ_NEW;
constexpr uint16_t MARKS = SIG_MARK_A | SIG_MARK_B;

ObjectList* picks() { return current_figure->picked; }

// ------------------------------------------------------------- the picks

// The kind's first slot takes an object of this type: an alternative of
// its group word, or the word itself when it is no group ("Inversión").
bool is_source_type(const ToolKind* kind, int16_t code) {
    const uint16_t* words = kind->methods[0]->signature;
    const auto first = static_cast<uint16_t>(words[0] & ~MARKS);
    if ((first & 0xF000) != SIG_ANY_OF) return first == code;
    for (int k = 1; k <= (first & 0x0FFF) && words[k] != 0; k++)
        if ((words[k] & ~MARKS) == code) return true;
    return false;
}

int16_t count_points(const ObjectList* list) {
    int16_t n = 0;
    for (int16_t i = 0; i < object_list_count(list); i++) n += type_code(list->objects[i]) == TYPE_POINT;
    return n;
}

// The object to transform, the first pick the first slot takes, and the
// transformation's own parents among the others; false when none is.
bool sort_picks(const ToolKind* kind, GeomObject** source, TransformParents* by) {
    const ObjectList* list = picks();
    const int16_t n = object_list_count(list);
    int16_t s = 0;
    while (s < n && !is_source_type(kind, type_code(list->objects[s]))) s++;
    if (s == n) return false;
    *source = list->objects[s];
    *by = TransformParents{};
    for (int16_t i = 0; i < n; i++) {
        if (i == s) continue;
        if (n == 3 && by->number == nullptr && type_code(list->objects[i]) == TYPE_NUMBER) {
            by->number = list->objects[i];
        } else {
            by->object = list->objects[i];
            by->selector = list->flags[i];
        }
    }
    return by->object != nullptr;
}

// --------------------------------------------------------- making points

// The display bytes a transform takes from its source.
void copy_display_bytes(const GeomObject* from, GeomObject* to) {
    to->colour = from->colour;
    to->thickness = from->thickness;
    to->dash = from->dash;
    to->style = from->style;
}

void hide(GeomObject* object) { object->flags &= static_cast<uint8_t>(~OBJ_SHOWN); }

// The first method of kind whose signature takes object alone.
int16_t method_for(ToolKind* kind, GeomObject* object) {
    clear_variant_type_marks(kind);
    const int16_t method = match_construction_args(kind, object, 255);
    clear_variant_type_marks(kind);
    return method;
}

// The image of point under the current kind, computed at once, with the
// point's display bytes when it is new; shown (and drawn) or hidden.
GeomObject* image_of(GeomObject* point, const TransformParents& by, bool shown) {
    enter_sub_construction(current_kind);
    uint8_t created = 0;
    GeomObject* image = nullptr;
    if (object_list_append(picks(), point, 0) && object_list_append(picks(), by.object, by.selector) &&
        (by.number == nullptr || object_list_append(picks(), by.number, 0)))
        image = create_object(0, &created, 255, 1, 0);
    if (image != nullptr) {
        if (created) copy_display_bytes(point, image);
        if (shown) draw_object(image);
        else hide(image);
    }
    leave_sub_construction();
    return image;
}

// A hidden point on carrier, placed from `where` by the first compute
// (create_object leaves record 1 apart from record 0 for that).
GeomObject* hidden_point_on(GeomObject* carrier, ValueRecord where) {
    ToolKind* kind = &tool_kinds[KIND_PT_ON];
    const int16_t method = method_for(kind, carrier);
    if (method < 0) return nullptr;
    enter_sub_construction(kind);
    where.undefined = 0;
    construction_block[0] = where;
    GeomObject* point = object_list_append(picks(), carrier, 0) ? create_object(method, nullptr, 255, 1, 0) : nullptr;
    if (point != nullptr) hide(point);
    leave_sub_construction();
    return point;
}

// The hidden image of a hidden point on source near `where`, appended to
// the picks of the image.
bool add_hidden_image(GeomObject* source, const ValueRecord& where, const TransformParents& by) {
    GeomObject* point = hidden_point_on(source, where);
    GeomObject* image = point != nullptr ? image_of(point, by, false) : nullptr;
    return image != nullptr && object_list_append(picks(), image, 0);
}

// ---------------------------------------------------------- the sources

// A line whose record 0 is a point of it and record 1 its direction, built
// by another kind than "Recta".
bool is_other_line(const GeomObject* source) {
    return type_code(source) == TYPE_LINE && !is_kind(source, KIND_LINE) && source->values != nullptr &&
           source->value_count >= 2;
}

// A line, ray or circle given by one point and a direction or radius.
bool is_one_point_object(const GeomObject* source) {
    return source->method == 0 && (is_kind(source, KIND_LINE) || is_kind(source, KIND_RAY) || is_kind(source, KIND_CIR));
}

bool is_built_of_points(const GeomObject* source) {
    if (source->parents == nullptr || source->parent_count < 1 || source->kind == nullptr) return false;
    for (int16_t j = 0; j < source->parent_count; j++)
        if (type_code(source->parents[j]) != TYPE_POINT) return false;
    return !is_one_point_object(source) || (source->values != nullptr && source->value_count >= 2);
}

ValueRecord offset(const ValueRecord& base, const ValueRecord& direction, double sign) {
    return ValueRecord{base.x + sign * direction.x, base.y + sign * direction.y, 0, 0};
}

// The picks of the image of a line of another kind: the images of two
// hidden points on it.
bool pick_other_line_images(GeomObject* source, const TransformParents& by) {
    const ValueRecord* v = source->values;
    return add_hidden_image(source, offset(v[0], v[1], -1), by) && add_hidden_image(source, offset(v[0], v[1], 1), by);
}

// The picks of the image of an object built of points: the images of its
// parents, then for a one-point object that of a hidden point on it.
bool pick_parent_images(GeomObject* source, const TransformParents& by) {
    for (int16_t j = 0; j < source->parent_count; j++) {
        GeomObject* parent = source->parents[j];
        const bool shown = parent->final_step != 0 && (parent->flags & OBJ_SHOWN);
        GeomObject* image = image_of(parent, by, shown);
        if (image == nullptr || !object_list_append(picks(), image, 0)) return false;
    }
    if (!is_one_point_object(source)) return true;
    const ValueRecord* v = source->values;
    // A circle's record 1 is a point of it; a line's or ray's its direction.
    return add_hidden_image(source, is_kind(source, KIND_CIR) ? v[1] : offset(v[0], v[1], 1), by);
}

// Made from the picks with kind and method, as many records as source.
GeomObject* make_image(GeomObject* source, ToolKind* kind, int16_t method) {
    ToolKind* transformation = current_kind;
    current_kind = kind;
    variable_value_count = source->value_count;
    GeomObject* image = create_object(method, nullptr, 255, 1, 0);
    current_kind = transformation;
    if (image != nullptr) copy_display_bytes(source, image);
    return image;
}

// ------------------------------------------------------------ the end

// The construction is over: no picks, marks or selection left, the
// transformation's own signature unmarked.
void end_construction(ToolKind* kind) {
    current_kind = kind;
    clear_variant_type_marks(kind);
    clear_selection();
    object_list_clear(picks());
    clear_object_flag_all(TEMPORARY_MARKS);
}

// A transformation that failed: what it made until then stays, and is one
// step to undo.
uint8_t give_up(ToolKind* kind, int16_t count_before, int16_t* method, GeomObject** object) {
    *method = 0;
    *object = nullptr;
    end_construction(kind);
    if (current_figure->count != count_before) {
        redraw_figure(0);
        reset_undo(undo_count);
        undo_count = current_figure->count;
    }
    return 0;
}

}  // namespace

GeomObject* build_transformed_object(GeomObject* source, const TransformParents& by) {
    if (in_sub_construction || source == nullptr || by.object == nullptr) return nullptr;
    const bool other_line = is_other_line(source);
    if (!other_line && !is_built_of_points(source)) return nullptr;
    object_list_clear(picks());
    GeomObject* image = nullptr;
    if (other_line) {
        if (pick_other_line_images(source, by)) image = make_image(source, &tool_kinds[KIND_LINE], 1);
    } else if (pick_parent_images(source, by)) {
        image = make_image(source, source->kind, is_one_point_object(source) ? 1 : source->method);
    }
    object_list_clear(picks());
    return image;
}

uint8_t tool_transformation(int16_t* method, GeomObject** object) {
    pick_state.tool_fresh = 0;
    if (!tool_generic(method, object)) {
        pick_state.tool_fresh = 255;
        return 0;
    }
    if (count_points(picks()) > 1) return 255;
    ToolKind* kind = current_kind;
    clear_variant_type_marks(kind);
    GeomObject* source = nullptr;
    TransformParents by{};
    if (!sort_picks(kind, &source, &by)) return give_up(kind, current_figure->count, method, object);
    if (type_code(source) == TYPE_POINT) return 255;

    const int16_t count_before = current_figure->count;
    GeomObject* image = build_transformed_object(source, by);
    if (image == nullptr) return give_up(kind, count_before, method, object);
    draw_object(image);
    end_construction(kind);
    redraw_figure(0);
    *method = 0;
    *object = image;
    return 0;
}
