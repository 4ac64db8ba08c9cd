// The regular polygon: its centre, its first vertex, and a third click
// whose angle at the centre chooses the side count (a star polygon on the
// other side). The third click builds, each in an auxiliary construction
// of the vertex kind, the generator G that holds every further vertex and
// a point for each vertex after G's, which share G's records; the
// polygon is then made of the first vertex, G and those points.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <numeric>

#include "figure/figure.h"
#include "view/drivers.h"
#include "view/operations.h"
#include "view/view.h"

double star_angles[STAR_CAPACITY];
int16_t star_sides[STAR_CAPACITY];
int16_t star_count;
ValueRecord regular_polygon_vertices[MAX_REGULAR_SIDES + 2];

namespace {

constexpr double TURN = 2 * std::numbers::pi;
constexpr int16_t MIN_SIDES = 3;

ValueRecord position(double x, double y, double z) { return ValueRecord{x, y, z, 0}; }

// The angle CP makes with CA, in [0, pi]; pi when P or A is on C.
double angle_at_centre(double r, double q, double k) {
    if (!(r >= GEOM_EPSILON) || !(q >= GEOM_EPSILON) || !(k < r + q)) return std::numbers::pi;
    return std::acos(std::clamp((r * r + q * q - k * k) / (2 * r * q), -1.0, 1.0));
}

// P lies on the side towards which the vertices turn: clockwise on the
// screen, from CA.
bool on_positive_side(double alpha, double beta) {
    if (alpha < 0) return alpha <= beta && beta <= alpha + std::numbers::pi;
    return beta > alpha || beta < alpha - std::numbers::pi;
}

// The convex side count nearest the angle theta, at most `most`.
int16_t convex_sides(double theta, int16_t most) {
    if (theta > TURN / 3) return MIN_SIDES;
    int16_t n = most;
    while (n > MIN_SIDES && !(TURN / n >= theta)) --n;
    if (n < most && TURN / n - theta > theta - TURN / (n + 1)) ++n;
    return n;
}

// The star table entry nearest the angle theta among the first `count`.
int16_t nearest_star(double theta, int16_t count) {
    if (theta >= star_angles[count - 1]) return static_cast<int16_t>(count - 1);
    int16_t i = 0;
    while (star_angles[i] < theta) ++i;
    if (i > 0 && star_angles[i] - theta > theta - star_angles[i - 1]) --i;
    return i;
}

// ------------------------------------------------------------ the driver

GeomObject* point_at(int16_t i) { return current_figure->picked->objects[i]; }

bool exists_finitely(const GeomObject* point) {
    return point->values != nullptr && !(point->flags & (OBJ_MISSING | OBJ_INFINITE));
}

// The side count and density the preview left in record 2 of the
// construction block: 3 to 30 sides, a density from 1 below half of them.
bool shown_polygon(int16_t* sides, int16_t* density) {
    const ValueRecord& shown = construction_block[2];
    if (!(shown.x >= MIN_SIDES && shown.x <= MAX_REGULAR_SIDES && shown.y >= 1 && 2 * shown.y < shown.x))
        return false;
    *sides = static_cast<int16_t>(shown.x);
    *density = static_cast<int16_t>(shown.y);
    return *sides == shown.x && *density == shown.y;
}

// The generator: parents the centre and the first vertex; its values start
// at vertex 2 of its own block of sides + 2 records.
GeomObject* make_generator(GeomObject* centre, GeomObject* vertex, int16_t sides, int16_t density) {
    ObjectList* picked = current_figure->picked;
    if (!object_list_append(picked, centre, 0) || !object_list_append(picked, vertex, 0)) return nullptr;
    variable_value_count = static_cast<int16_t>(sides + 2);
    uint8_t created = 0;
    GeomObject* generator = create_object(1, &created, 0, 1, 0);
    if (generator == nullptr || !created) return nullptr;
    std::copy_n(regular_polygon_vertices, sides + 2, generator->values);
    generator->values += 2;
    generator->value_count = sides;
    generator->sides = static_cast<uint32_t>(sides) << 16 | static_cast<uint32_t>(density);
    update_object_flags(generator);
    return generator;
}

// Vertex s + 2: a point whose one record is the generator's record s; it
// owns no block of its own.
GeomObject* make_vertex(GeomObject* generator, int16_t s) {
    if (!object_list_append(current_figure->picked, generator, 0)) return nullptr;
    variable_value_count = 0;
    uint8_t created = 0;
    GeomObject* vertex = create_object(0, &created, 0, 1, 0);
    if (vertex == nullptr || !created) return nullptr;
    vertex->values = generator->values + s;
    vertex->value_count = 1;
    vertex->sides = static_cast<uint32_t>(s);
    update_object_flags(vertex);
    return vertex;
}

// Takes back what the third click built: the generator with the points on
// it; the centre and the first vertex stay picked.
void withdraw(GeomObject* generator, GeomObject* centre, GeomObject* vertex) {
    if (generator != nullptr) delete_object(generator);
    object_list_clear(current_figure->picked);
    for (GeomObject* point : {centre, vertex}) {
        point->flags &= static_cast<uint8_t>(~OBJ_PICKED);
        pick_once(point);
    }
}

// The third click: the parents of the polygon, or false with the figure as
// it was.
bool build_vertices(int16_t sides, int16_t density) {
    GeomObject* centre = point_at(0);
    GeomObject* vertex = point_at(1);
    if (!exists_finitely(centre) || !exists_finitely(vertex)) return false;
    const ValueRecord& c = centre->values[0];
    const ValueRecord& a = vertex->values[0];
    regular_polygon_vertices[0] = position(c.x, c.y, std::hypot(a.x - c.x, a.y - c.y));
    regular_polygon_vertices[1] = position(a.x, a.y, TURN * density / sides);
    regular_polygon_vertex(sides, regular_polygon_vertices);

    object_list_clear(current_figure->picked);
    if (!object_list_append(current_figure->picked, vertex, 0)) {
        withdraw(nullptr, centre, vertex);
        return false;
    }
    GeomObject* generator = nullptr;
    for (int16_t s = 0; s <= sides - 2; ++s) {
        enter_sub_construction(&tool_kinds[KIND_PREG]);
        GeomObject* made = s == 0 ? make_generator(centre, vertex, sides, density) : make_vertex(generator, s);
        if (made != nullptr) draw_object(made);
        leave_sub_construction();
        if (s == 0) generator = made;
        if (made == nullptr || !object_list_append(current_figure->picked, made, 0)) {
            withdraw(generator, centre, vertex);
            return false;
        }
    }
    variable_value_count = static_cast<int16_t>(sides + 1);
    return true;
}

}  // namespace

// ------------------------------------------------------ the side choice

int16_t build_star_table() {
    if (star_count > 0) return star_count;
    int16_t count = 0;
    for (int16_t n = MIN_SIDES; n <= MAX_REGULAR_SIDES; ++n) {
        for (int16_t j = 2; 2 * j < n && count < STAR_CAPACITY; ++j) {
            if (std::gcd(j, n) != 1) continue;
            star_angles[count] = TURN * j / n;
            star_sides[count] = n;
            ++count;
        }
    }
    // By ascending angle; no two entries share one (j / n is in lowest terms).
    for (int16_t i = 1; i < count; ++i)
        for (int16_t k = i; k > 0 && star_angles[k - 1] > star_angles[k]; --k) {
            std::swap(star_angles[k - 1], star_angles[k]);
            std::swap(star_sides[k - 1], star_sides[k]);
        }
    star_count = count;
    return count;
}

RegularPolygonChoice compute_regular_polygon(double cx, double cy, double ax, double ay, double px, double py,
                                             int16_t star_entries, ValueRecord* block) {
    const double r = std::hypot(ax - cx, ay - cy);
    const double theta = angle_at_centre(r, std::hypot(px - cx, py - cy), std::hypot(px - ax, py - ay));
    const double alpha = std::atan2(ay - cy, ax - cx);
    const double beta = std::atan2(py - cy, px - cx);
    const int16_t most = std::clamp<int16_t>(driver_state.max_regular_sides, MIN_SIDES, MAX_REGULAR_SIDES);
    const int16_t stars = std::min(star_entries, star_count);
    int16_t sides = 0;
    double step = 0;
    if (on_positive_side(alpha, beta) || most != MAX_REGULAR_SIDES || stars <= 0) {
        sides = convex_sides(theta, most);
        step = TURN / sides;
    } else {
        const int16_t i = nearest_star(theta, stars);
        sides = star_sides[i];
        step = star_angles[i];
    }
    block[0] = position(cx, cy, r);
    block[1] = position(ax, ay, step);
    regular_polygon_vertex(sides, block);
    return RegularPolygonChoice{static_cast<int16_t>(std::floor(step * sides / TURN + 0.5)), sides};
}

uint8_t tool_regular_polygon(int16_t* method, GeomObject** object) {
    *method = 0;
    *object = nullptr;
    if (object_list_count(current_figure->picked) < 2) {
        allow_implicit_points();
        if (take_click_parent(object) != ClickParent::candidate) return 0;
        mark_picked_objects();
        pick_once(candidates->objects[0]);
        return 0;
    }
    int16_t sides = 0, density = 0;
    if (in_sub_construction || !shown_polygon(&sides, &density) || !build_vertices(sides, density)) return 0;
    clear_variant_type_marks(current_kind);
    return 255;
}
