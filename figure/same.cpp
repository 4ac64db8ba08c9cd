// The duplicate tests of the construction methods: (new object, existing
// object) -> a non-zero low byte when the two are the same construction.
//
// The tests compare identities, never values: two constructions that happen
// to coincide geometrically stay separate objects. Every parent index and
// every side index taken from `sides` is checked against the parent array it
// indexes, since both objects may come from a figure file.
#include "figure/figure.h"
#include "figure/figure_internal.h"

namespace {

constexpr int16_t SAME = 255;
constexpr int16_t DIFFERENT = 0;
constexpr int16_t NEVER = 0x1200;  // low byte 0

constexpr uint32_t BRANCH_FLAGS_CLEARED = 0x7F7F7F7F;

int16_t answer(bool same) { return same ? SAME : DIFFERENT; }

// Parent j, or null when the object has no such parent.
GeomObject* parent_at(const GeomObject* object, int j) {
    if (object == nullptr || object->parents == nullptr || j < 0 || j >= object->parent_count)
        return nullptr;
    return object->parents[j];
}

// The side byte of parent slot j without the intersection-branch flag.
uint8_t side_byte(const GeomObject* object, int j) {
    return static_cast<uint8_t>(object->sides >> (8 * j)) & 0x7F;
}

bool same_kind_and_method(const GeomObject* a, const GeomObject* b) {
    return a != nullptr && b != nullptr && a->kind == b->kind && a->method == b->method;
}

bool parents_in_order(const GeomObject* a, const GeomObject* b) {
    if (!same_kind_and_method(a, b) || a->parent_count <= 0 || a->parent_count != b->parent_count)
        return false;
    if (a->parents == nullptr || b->parents == nullptr) return false;
    for (int j = 0; j < a->parent_count; j++)
        if (a->parents[j] != b->parents[j]) return false;
    return true;
}

// The two end points of something measured or halved between two points;
// false when the object does not have two.
struct EndPoints {
    GeomObject* first;
    GeomObject* second;
};

bool two_parents_of(const GeomObject* object, EndPoints* out) {
    out->first = parent_at(object, 0);
    out->second = parent_at(object, 1);
    return out->first != nullptr && out->second != nullptr;
}

// Method 0: the two points themselves. Method 1: the ends of a segment or
// vector, or of side k of a triangle or polygon (k from the side byte of slot 0).
bool halving_end_points(const GeomObject* object, EndPoints* out) {
    if (object->method == 0) return two_parents_of(object, out);
    GeomObject* sided = parent_at(object, 0);
    if (sided == nullptr) return false;
    int16_t code = type_code(sided);
    if (code == 2 || code == 3) return two_parents_of(sided, out);
    if (code != 4 && code != 5) return false;
    int n = sided->parent_count;
    int k = side_byte(object, 0);
    if (n <= 0 || k >= n) return false;
    out->first = parent_at(sided, k);
    out->second = parent_at(sided, (k + 1) % n);
    return out->first != nullptr && out->second != nullptr;
}

bool same_pair_either_order(const EndPoints& a, const EndPoints& b) {
    return (a.first == b.first && a.second == b.second) ||
           (a.first == b.second && a.second == b.first);
}

// A distance measured between two points: its parents 0 and 1 are points, or
// its parent 0 is a segment, whose parents are the ends.
bool distance_end_points(const GeomObject* object, EndPoints* out) {
    GeomObject* p0 = parent_at(object, 0);
    GeomObject* p1 = parent_at(object, 1);
    if (type_code(p0) == 1 && type_code(p1) == 1) {
        out->first = p0;
        out->second = p1;
        return true;
    }
    if (type_code(p0) == 2) return two_parents_of(p0, out);
    return false;
}

}  // namespace

int16_t same_kind_and_parents(GeomObject* created, GeomObject* other) {
    return answer(parents_in_order(created, other));
}

int16_t same_parents_and_index(GeomObject* created, GeomObject* other) {
    return answer(parents_in_order(created, other) &&
                  (created->sides & BRANCH_FLAGS_CLEARED) == (other->sides & BRANCH_FLAGS_CLEARED));
}

int16_t same_translation(GeomObject* created, GeomObject* other) {
    return same_parents_and_index(created, other);
}

int16_t same_axial_symmetry(GeomObject* created, GeomObject* other) {
    return same_parents_and_index(created, other);
}

int16_t same_point_symmetry(GeomObject* created, GeomObject* other) {
    return same_parents_and_index(created, other);
}

int16_t same_rotation(GeomObject* created, GeomObject* other) {
    return same_parents_and_index(created, other);
}

int16_t same_dilation(GeomObject* created, GeomObject* other) {
    return same_parents_and_index(created, other);
}

int16_t same_two_parents_unordered(GeomObject* created, GeomObject* other) {
    if (!same_kind_and_method(created, other)) return DIFFERENT;
    EndPoints a, b;
    if (!two_parents_of(created, &a) || !two_parents_of(other, &b)) return DIFFERENT;
    return answer(same_pair_either_order(a, b));
}

int16_t same_two_parents_with_index(GeomObject* created, GeomObject* other) {
    if (!same_kind_and_method(created, other)) return DIFFERENT;
    EndPoints a, b;
    if (!two_parents_of(created, &a) || !two_parents_of(other, &b)) return DIFFERENT;
    bool in_order = a.first == b.first && a.second == b.second &&
                    side_byte(created, 0) == side_byte(other, 0) &&
                    side_byte(created, 1) == side_byte(other, 1);
    bool swapped = a.first == b.second && a.second == b.first &&
                   side_byte(created, 1) == side_byte(other, 0) &&
                   side_byte(other, 1) == side_byte(created, 0);
    return answer(in_order || swapped);
}

int16_t same_two_parents_with_index_b(GeomObject* created, GeomObject* other) {
    return same_two_parents_with_index(created, other);
}

int16_t same_parents_cyclic(GeomObject* created, GeomObject* other) {
    if (!same_kind_and_method(created, other)) return DIFFERENT;
    int n = created->parent_count;
    if (n <= 0 || n != other->parent_count || created->parents == nullptr || other->parents == nullptr)
        return DIFFERENT;
    for (int r = 0; r < n; r++) {
        bool all = true;
        for (int j = 0; j < n && all; j++) all = created->parents[(r + j) % n] == other->parents[j];
        if (all) return SAME;
    }
    return DIFFERENT;
}

int16_t same_parents_flagged(GeomObject* created, GeomObject* other) {
    if (other == nullptr || (other->flags2 & 0x04) == 0) return DIFFERENT;
    return answer(parents_in_order(created, other) && created->sides == other->sides);
}

int16_t same_segment_end_points(GeomObject* created, GeomObject* other) {
    if (created == nullptr || other == nullptr || created->kind != other->kind) return DIFFERENT;
    EndPoints a, b;
    if (!halving_end_points(created, &a) || !halving_end_points(other, &b)) return DIFFERENT;
    return answer(same_pair_either_order(a, b));
}

int16_t same_distance(GeomObject* created, GeomObject* other) {
    if (created == nullptr || other == nullptr) return DIFFERENT;
    bool flagged = (other->flags2 & 0x04) != 0;
    if (flagged && parents_in_order(created, other)) {
        bool point_to_axis = type_code(parent_at(created, 0)) == 1 && type_code(parent_at(created, 1)) == 12;
        return answer(!point_to_axis || created->sides == other->sides);
    }
    if (!flagged || created->kind != other->kind) return DIFFERENT;
    EndPoints a, b;
    if (!distance_end_points(created, &a) || !distance_end_points(other, &b)) return DIFFERENT;
    bool third_a = created->parent_count == 3, third_b = other->parent_count == 3;
    if (third_a != third_b) return DIFFERENT;
    if (third_a && parent_at(created, 2) != parent_at(other, 2)) return DIFFERENT;
    return answer(same_pair_either_order(a, b));
}

int16_t never_same_a(GeomObject*, GeomObject*) { return NEVER; }
int16_t never_same_point_on_object(GeomObject*, GeomObject*) { return NEVER; }
int16_t never_same_c(GeomObject*, GeomObject*) { return NEVER; }
