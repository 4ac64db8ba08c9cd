// The figure zoom: the whole figure scaled by a factor between the two
// halves of a FigureZoom, and put back exactly.
//
// Invariant: while a zoom is in force figure_rescaled is set and the saved
// block holds, for every object of the figure, its value records, flags and
// box rectangle as they were before the first half, and length_scale too;
// the second half copies them back, so no product with the reciprocal ever
// drifts a free point, a radius or a label.
#include <cmath>
#include <cstring>

#include "calc/calc.h"
#include "docs/printing.h"
#include "figure/figure.h"
#include "figure/interactions.h"
#include "figure/method_operations.h"
#include "shell/toolbox/toolbox.h"

namespace {

// What one object had before the first half.
struct SavedObject {
    GeomObject* object;
    ValueRecord* values;  // value_count records in the block
    int16_t value_count;
    uint8_t flags;
    int16_t box_left, box_top, box_width, box_height;
};

bool zoom_in_force;

void scale_point(ValueRecord& r, double e) {
    r.x *= e;
    r.y *= e;
}

// Numbers made by another tool kind than Num (measures, formulas ...) are
// placed by their objects.
bool moves_as_text(const GeomObject* o) {
    if (!is_text_like_object(o) || type_code(o) == TYPE_PROPERTY) return false;
    return type_code(o) != TYPE_NUMBER || is_kind(o, KIND_NUM);
}

// A text's anchor scaled, its box moved by the change (rounded down); an
// equation's second record follows its first. Another object's label is
// scaled about the window's origin.
void move_box(GeomObject* o, double e) {
    TextBox* box = o->text_box;
    if (!box || reading_figure_file) return;
    if (moves_as_text(o) && o->values && o->value_count > 0) {
        ValueRecord& anchor = o->values[0];
        const double dx = anchor.x * e - anchor.x, dy = anchor.y * e - anchor.y;
        scale_point(anchor, e);
        if (type_code(o) == TYPE_EQUATION && o->value_count > 1) o->values[1] = anchor;
        box->left = static_cast<int16_t>(box->left + std::floor(dx));
        box->top = static_cast<int16_t>(box->top + std::floor(dy));
    } else if (!is_text_like_object(o) || type_code(o) == TYPE_PROPERTY) {
        box->left = static_cast<int16_t>(std::floor(box->left * e + 0.5));
        box->top = static_cast<int16_t>(std::floor(box->top * e + 0.5));
    }
    if (!printing || !is_text_like_object(o) || type_code(o) == TYPE_TABLE) return;
    if (e >= 1) {
        const auto k = static_cast<int16_t>(std::lround(e));
        box->width = static_cast<int16_t>(box->width * k);
        box->height = static_cast<int16_t>(box->height * k);
    } else {
        const auto k = static_cast<int16_t>(std::max(1L, std::lround(1 / e)));
        box->width = static_cast<int16_t>(box->width / k);
        box->height = static_cast<int16_t>(box->height / k);
    }
    layout_textbox(box, 255);
}

bool is_axes_or_grid(const GeomObject* o) { return type_code(o) == TYPE_AXES || type_code(o) == TYPE_GRID; }

// The values that the recomputation does not give: they carry the scale.
void scale_values(GeomObject* o, double e) {
    if (!o->values || o->value_count <= 0) return;
    ValueRecord* v = o->values;
    if (is_kind(o, KIND_PT)) {
        scale_point(v[0], e);
    } else if (is_axes_or_grid(o) && o->value_count >= 3) {
        for (int i = 0; i < 3; i++) scale_point(v[i], e);
    } else if (is_kind(o, KIND_CIR) && o->method == 0 && o->value_count >= 2) {
        v[1].z *= e;
    } else if (is_kind(o, KIND_ANGLE) && !printing && o->value_count >= 2) {
        v[1].z *= e;
    } else if (is_kind(o, KIND_PT_ON) && o->method == 0) {
        scale_point(v[0], e);
    }
}

void rebuild_formulas() {
    for (GeomObject* o : figure_objects())
        if (is_kind(o, KIND_FORMULA)) rebuild_formula(o);
}

// Everything but axes and grids computed again in storage order, the mark
// bit of each kept.
void recompute_scaled_figure() {
    for (GeomObject* o : figure_objects()) {
        if (is_axes_or_grid(o)) continue;
        const uint8_t mark = o->flags & OBJ_MARK;
        update_object_flags(o);
        o->flags = static_cast<uint8_t>((o->flags & ~OBJ_MARK) | mark);
    }
}

}  // namespace

struct FigureZoom::Saved {
    double length_scale;
    int32_t count;
    SavedObject* objects;
};

bool figure_zoomed() { return zoom_in_force; }

FigureZoom::FigureZoom(double e) {
    if (zoom_in_force || !current_figure || !(e > 0) || !std::isfinite(e)) return;
    int32_t count = 0, records = 0;
    for (GeomObject* o : figure_objects()) count++, records += o->values ? std::max<int16_t>(o->value_count, 0) : 0;
    const int32_t bytes = static_cast<int32_t>(sizeof(Saved) + count * sizeof(SavedObject) + records * sizeof(ValueRecord));
    auto* block = static_cast<uint8_t*>(mem_alloc(bytes));
    if (!block) return;
    saved_ = reinterpret_cast<Saved*>(block);
    saved_->length_scale = length_scale;
    saved_->count = count;
    saved_->objects = reinterpret_cast<SavedObject*>(block + sizeof(Saved));
    auto* record = reinterpret_cast<ValueRecord*>(saved_->objects + count);
    int32_t i = 0;
    for (GeomObject* o : figure_objects()) {
        SavedObject& s = saved_->objects[i++];
        s = {o, record, static_cast<int16_t>(o->values ? std::max<int16_t>(o->value_count, 0) : 0), o->flags, 0, 0, 0, 0};
        if (s.value_count) std::memcpy(record, o->values, s.value_count * sizeof(ValueRecord));
        record += s.value_count;
        if (const TextBox* b = o->text_box) s.box_left = b->left, s.box_top = b->top, s.box_width = b->width, s.box_height = b->height;
    }
    zoom_in_force = true;
    figure_rescaled = 255;
    length_scale *= e;
    rebuild_formulas();
    for (GeomObject* o : figure_objects()) {
        move_box(o, e);
        scale_values(o, e);
    }
    recompute_scaled_figure();
}

FigureZoom::~FigureZoom() { restore(); }

void FigureZoom::restore() {
    if (!saved_) return;
    for (int32_t i = 0; i < saved_->count; i++) {
        const SavedObject& s = saved_->objects[i];
        GeomObject* o = s.object;
        if (s.value_count && o->values && o->value_count == s.value_count)
            std::memcpy(o->values, s.values, s.value_count * sizeof(ValueRecord));
        o->flags = s.flags;
        if (TextBox* b = o->text_box) {
            const bool resized = b->width != s.box_width || b->height != s.box_height;
            b->left = s.box_left, b->top = s.box_top, b->width = s.box_width, b->height = s.box_height;
            if (resized) layout_textbox(b, 255);
        }
    }
    length_scale = saved_->length_scale;
    rebuild_formulas();
    figure_rescaled = 0;
    zoom_in_force = false;
    mem_free(&saved_);
}
