// Recomputation of one object (existence from its parents, then the compute
// operation of its construction method, then its label), and the small
// numeric routines the compute operations share.
//
// Runs for every dependent on every mouse move while dragging: nothing here
// allocates, and every division is guarded, so no value becomes an infinity
// or a NaN through these routines.
#include <cmath>

#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "shell/toolbox/toolbox.h"

uint8_t points_at_infinity_allowed = 255;

ConstructionMethod* method_of(const GeomObject* object) {
    if (object == nullptr || object->kind == nullptr || object->kind->methods == nullptr || object->method < 0)
        return nullptr;
    ConstructionMethod** methods = object->kind->methods;
    for (int i = 0; i < object->method; i++)
        if (methods[i] == nullptr) return nullptr;
    return methods[object->method];
}

namespace {

// Tables, loci and formulas show what is missing instead of vanishing; a
// text vanishes only with a parent that is not one of its numbers.
bool parents_allow_existence(const GeomObject* object) {
    int16_t code = type_code(object);
    bool keeps_missing = code == TYPE_TABLE || code == TYPE_LOCUS || code == TYPE_TEXT ||
                         object->kind == &tool_kinds[KIND_FORMULA];
    if (object->parents == nullptr) return object->parent_count <= 0 || keeps_missing;
    for (int j = 0; j < object->parent_count; j++) {
        const GeomObject* parent = object->parents[j];
        if (keeps_missing) {
            if (code != TYPE_TEXT) continue;
            if (parent == nullptr) return false;
            if (type_code(parent) != TYPE_NUMBER && (parent->flags & OBJ_MISSING)) return false;
            continue;
        }
        if (parent == nullptr) return false;
        if ((parent->flags & OBJ_MISSING) || (parent->flags2 & NUMBER_NO_VALUE)) return false;
    }
    return true;
}

}  // namespace

void update_object_flags(GeomObject* object) {
    if (object == nullptr) return;
    ConstructionMethod* method = method_of(object);
    if (method != nullptr && method->compute != nullptr) {
        object->flags &= static_cast<uint8_t>(~(OBJ_MISSING | OBJ_INFINITE));
        if (!parents_allow_existence(object)) object->flags |= OBJ_MISSING;
        if ((object->flags & OBJ_MISSING) == 0) {
            method->compute(object);
            if ((object->flags & OBJ_INFINITE) && !points_at_infinity_allowed) object->flags |= OBJ_MISSING;
        }
    }
    if (object->text_box != nullptr && !printing && type_in_kind_type_list(object))
        place_object_label(object, 0);
}

uint8_t intersect_lines(const ValueRecord* block, ValueRecord* result) {
    const ValueRecord& p1 = block[0];
    const ValueRecord& d1 = block[1];
    const ValueRecord& p2 = block[2];
    const ValueRecord& d2 = block[3];
    result->undefined = 0;
    double det = d1.x * d2.y - d1.y * d2.x;
    double scale = (std::fabs(d1.x) + std::fabs(d1.y)) * (std::fabs(d2.x) + std::fabs(d2.y));
    double e = (p1.y - p2.y) * d1.x - d1.y * (p1.x - p2.x);
    if (std::fabs(det) > GEOM_EPSILON && std::fabs(det) / scale > GEOM_EPSILON) {
        double a = e / det;
        result->x = p2.x + d2.x * a;
        result->y = p2.y + d2.y * a;
        return 0;
    }
    if (e == 0.0) return 255;
    *result = d1;
    result->undefined = 255;
    return 0;
}

double point_pair_measure(const ValueRecord* p, const ValueRecord* q, uint8_t cross) {
    double a = cross ? p->x * q->y - p->y * q->x : p->x * q->x + p->y * q->y;
    double c = (std::fabs(p->x) + std::fabs(p->y)) * (std::fabs(q->x) + std::fabs(q->y));
    return c > GEOM_EPSILON ? std::fabs(a) / c : std::fabs(a);
}

double point_pair_measure_1(const ValueRecord* p, const ValueRecord* q) { return point_pair_measure(p, q, 1); }

double point_pair_measure_0(const ValueRecord* p, const ValueRecord* q) { return point_pair_measure(p, q, 0); }

double cosine_between_vectors(double a, double b, double c, double d) {
    double first = std::hypot(a, b), second = std::hypot(c, d);
    // A zero (or unmeasurable) vector has no angle: it counts as aligned.
    if (!(first > 0.0) || !(second > 0.0) || std::isinf(first) || std::isinf(second)) return 1.0;
    double cosine = (a / first) * (c / second) + (b / first) * (d / second);
    if (cosine > 1.0) return 1.0;
    if (cosine < -1.0) return -1.0;
    return cosine;
}

int16_t linear_side_code(const GeomObject* arc) {
    if (arc == nullptr || arc->values == nullptr || arc->value_count < 4) return 0;
    const ValueRecord* v = arc->values;
    if (v[0].undefined) return 1;
    if (v[1].undefined) return 4;
    if (v[2].undefined) return 2;
    if (!v[3].undefined) return 0;
    double f = (v[0].x - v[1].x) * (v[2].x - v[1].x) + (v[0].y - v[1].y) * (v[2].y - v[1].y);
    return f < 0 ? 3 : 4;
}
