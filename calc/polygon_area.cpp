// The area inside the outer contour of a polygon whose sides may cross.
//
// The graph: the distinct vertices in order of first appearance, each with
// its list of neighbours (the latest first), and one edge per undirected
// side, which knows the collinear side that overlaps it past either end.
// The walk starts at the leftmost (then lowest on the screen) vertex and
// always takes the sharpest turn, entering any side it crosses at the
// crossing, so that it follows the outer contour clockwise on the screen;
// the trapezoids under the contour sum to its area. The walk takes at most
// n² steps.
#include "calc/polygon_area.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "figure/figure.h"

namespace {

constexpr double SAME_POINT = 1e-8;
constexpr double FULL_TURN_TOLERANCE = 1e-9;
// Larger than a real turn, which is at most 360, so std::min always prefers the direction that
// exists.
constexpr double NO_TURN = 361;
constexpr int16_t N = POLYGON_AREA_MOST_POINTS;
constexpr int16_t NONE = -1;

bool same_point(const ValueRecord& a, const ValueRecord& b) {
    return std::fabs(a.x - b.x) < SAME_POINT && std::fabs(a.y - b.y) < SAME_POINT;
}

// The turn at b from the way back to a round to c, in pseudo degrees. Straight on is 180, and
// smaller values bend to the left on the screen. Going straight back counts as 360 instead of 0,
// so that the walk takes it only as a last choice.
double turn(const ValueRecord& a, const ValueRecord& b, const ValueRecord& c) {
    double t = pseudo_angle(b.x, b.y, c.x, c.y) - pseudo_angle(b.x, b.y, a.x, a.y);
    if (std::fabs(t) <= FULL_TURN_TOLERANCE) t = 360;
    if (t <= 0) t += 360;
    return t;
}

// One undirected side.
struct Edge {
    int16_t first;                 // the lower vertex
    int16_t second;                // the higher vertex
    int16_t beyond_first_vertex;   // far vertex of an overlapping side past `first`, or NONE
    int16_t beyond_second_vertex;  // likewise past `second`
    int16_t beyond_first_edge;     // that side's edge
    int16_t beyond_second_edge;
};

struct PolygonGraph {
    std::array<ValueRecord, N> vertex;  // distinct vertices
    int16_t vertex_count;
    // Three entries per point are enough: a new vertex adds its previous vertex, an end mark and
    // one entry in the previous vertex's list, while a side between known vertices adds two.
    std::array<int16_t, 3 * N> pool;    // neighbour lists, one after another, each ended by NONE
    std::array<int16_t, N> start;       // where each list starts in pool
    int16_t pool_used;
    std::array<Edge, N> edge;
    int16_t edge_count;
};

bool in_list(const PolygonGraph& g, int16_t v, int16_t w) {
    for (int16_t i = g.start[v]; g.pool[i] != NONE; ++i)
        if (g.pool[i] == w) return true;
    return false;
}

// Opens a gap at the head of v's list by moving the rest of the pool up one place, so lists stored
// behind it must have their starts moved too. v keeps its start, which now points at w.
void put_in_front(PolygonGraph* g, int16_t v, int16_t w) {
    const int16_t at = g->start[v];
    std::copy_backward(g->pool.begin() + at, g->pool.begin() + g->pool_used, g->pool.begin() + g->pool_used + 1);
    g->pool[at] = w;
    ++g->pool_used;
    for (int16_t u = 0; u < g->vertex_count; ++u)
        if (u != v && g->start[u] >= at) ++g->start[u];
}

void add_vertex(PolygonGraph* g, const ValueRecord& p, int16_t previous) {
    const int16_t v = g->vertex_count++;
    g->vertex[v] = p;
    g->start[v] = g->pool_used;
    g->pool[g->pool_used++] = previous;
    g->pool[g->pool_used++] = NONE;
    // Comes after the new list is complete and counted, because the insertion shifts that list as
    // well.
    if (previous != NONE) put_in_front(g, previous, v);
}

void link_overlaps(PolygonGraph* g) {
    for (int16_t i = 0; i < g->edge_count; ++i) {
        Edge& e = g->edge[i];
        e.beyond_first_vertex = e.beyond_second_vertex = NONE;
        e.beyond_first_edge = e.beyond_second_edge = NONE;
        for (int16_t j = 0; j < g->edge_count; ++j) {
            if (e.beyond_first_vertex != NONE && e.beyond_second_vertex != NONE) break;
            if (j == i) continue;
            const Edge& o = g->edge[j];
            const int16_t k = classify_collinear_overlap(g->vertex[e.first], g->vertex[e.second], g->vertex[o.first],
                                                         g->vertex[o.second]);
            const int16_t c = o.first, d = o.second;
            const auto set = [&](int16_t* vertex, int16_t* edge, int16_t value) {
                // The first overlapping side found for an end is kept; later ones don't replace
                // it.
                if (*vertex != NONE) return;
                *vertex = value;
                *edge = j;
            };
            // Kinds 1 and 2 reach past both ends, 3 and 4 past the first, 5 and 6 past the second.
            // In each pair the odd kind has o.first beyond the end named first, and the even kind
            // has o.second there.
            if (k == 1 || k == 2) {
                set(&e.beyond_first_vertex, &e.beyond_first_edge, k == 1 ? c : d);
                set(&e.beyond_second_vertex, &e.beyond_second_edge, k == 1 ? d : c);
            } else if (k == 3 || k == 4) {
                set(&e.beyond_first_vertex, &e.beyond_first_edge, k == 3 ? c : d);
            } else if (k == 5 || k == 6) {
                set(&e.beyond_second_vertex, &e.beyond_second_edge, k == 5 ? c : d);
            }
        }
    }
}

// 0, or -1 (n < 2), -3 (first and last points differ), -2 (fewer than two
// distinct vertices).
int16_t build_polygon_graph(PolygonGraph* g, int16_t n, const ValueRecord* points) {
    if (n < 2) return -1;
    if (!same_point(points[0], points[n - 1])) return -3;
    g->vertex_count = 0;
    g->pool_used = 0;
    add_vertex(g, points[0], NONE);
    g->pool[0] = NONE;  // vertex 0 starts with an empty list
    g->pool_used = 1;
    int16_t previous = 0;
    for (int16_t i = 1; i < n; ++i) {
        // Repeated points would make sides of no length.
        if (same_point(points[i], g->vertex[previous])) continue;
        int16_t j = NONE;
        for (int16_t v = 0; v < g->vertex_count && j == NONE; ++v)
            if (same_point(points[i], g->vertex[v])) j = v;
        if (j == NONE) {
            add_vertex(g, points[i], previous);
            // A side drawn twice, in either direction, is entered once. For the points A, B, C, A
            // the closing side gives the lists A: C B, B: C A and C: A B.
            j = static_cast<int16_t>(g->vertex_count - 1);
        } else if (!in_list(*g, previous, j)) {
            put_in_front(g, previous, j);
            put_in_front(g, j, previous);
        }
        previous = j;
    }
    if (g->vertex_count < 2) return -2;
    g->edge_count = 0;
    // Each side stands in two lists; taking it only from its lower vertex gives one edge with
    // first < second, the order edge_between searches for.
    for (int16_t v = 0; v < g->vertex_count; ++v)
        for (int16_t i = g->start[v]; g->pool[i] != NONE; ++i)
            if (g->pool[i] > v && g->edge_count < N) g->edge[g->edge_count++] = Edge{v, g->pool[i], NONE, NONE, NONE, NONE};
    link_overlaps(g);
    return 0;
}

int16_t edge_between(const PolygonGraph& g, int16_t v, int16_t w) {
    const int16_t a = std::min(v, w), b = std::max(v, w);
    for (int16_t i = 0; i < g.edge_count; ++i)
        if (g.edge[i].first == a && g.edge[i].second == b) return i;
    return NONE;
}

// A crossing found on the step of the walk.
struct Crossing {
    bool remembered;
    ValueRecord at;
    int16_t edge;
    double distance;
    int16_t kind;   // intersect_segments' answer
    double turn;    // the smaller of the two turns
    int16_t end;    // the vertex the turn leads to
};

// Finds where the step from cur to target should leave its side. The side being walked is parallel
// to the step, so intersect_segments answers 10 and it drops out.
Crossing find_crossing(const PolygonGraph& g, const ValueRecord& cur, const ValueRecord& target) {
    Crossing best{};
    for (int16_t j = 0; j < g.edge_count; ++j) {
        const Edge& e = g.edge[j];
        ValueRecord x{};
        double tr = NO_TURN, ts = NO_TURN;
        const int16_t r = intersect_segments(cur, target, g.vertex[e.first], g.vertex[e.second], &x, &tr, &ts);
        if (r < 1 || r > 4) continue;
        const double d = std::hypot(cur.x - x.x, cur.y - x.y), m = std::min(tr, ts);
        // The first candidate is taken if it crosses the step or if it starts there and bends
        // left. A later one must be nearer and bend left, or be no farther and turn more sharply,
        // so among crossings at one spot the sharpest wins.
        const bool accept = !best.remembered ? (r == 1 || r == 2 || m < 180)
                                             : ((d < best.distance && m < 180) || (d <= best.distance && m < best.turn));
        if (accept) best = Crossing{true, x, j, d, r, m, ts < tr ? e.second : e.first};
    }
    return best;
}

double trace_outer_boundary_area(const PolygonGraph& g, int16_t n) {
    int32_t steps = static_cast<int32_t>(n) * n;
    double area = 0;
    int16_t start = 0;
    for (int16_t v = 1; v < g.vertex_count; ++v) {
        // An extreme vertex is certain to lie on the outer contour, so the walk can't begin inside
        // the figure.
        const ValueRecord &p = g.vertex[v], &s = g.vertex[start];
        if (p.x < s.x || (p.x == s.x && p.y > s.y)) start = v;
    }
    ValueRecord cur = g.vertex[start], prev = cur, last = cur;
    // An imagined arrival from straight below makes the steepest upward side the smallest turn. On
    // a square the walk then goes up the left side first, which makes the area positive.
    prev.y += 1;
    bool at_vertex = true;
    int16_t cur_vertex = start, edge = NONE;
    Crossing crossing{};
    for (;;) {
        int16_t target;
        if (at_vertex) {
            double best_turn = std::numeric_limits<double>::infinity();
            int16_t best = NONE;
            for (int16_t i = g.start[cur_vertex]; g.pool[i] != NONE; ++i) {
                const double t = turn(prev, cur, g.vertex[g.pool[i]]);
                if (t < best_turn) {
                    best_turn = t;
                    best = g.pool[i];
                }
            }
            if (best == NONE) break;
            int16_t past = NONE, past_edge = NONE;
            if (edge != NONE) {
                const Edge& e = g.edge[edge];
                // The side just walked may be overlapped by one that runs on beyond this vertex.
                // That side isn't in the vertex's neighbour list, so it is looked up through the
                // edge.
                past = cur_vertex == e.second ? e.beyond_second_vertex : e.beyond_first_vertex;
                past_edge = cur_vertex == e.second ? e.beyond_second_edge : e.beyond_first_edge;
            }
            // Running straight on along the overlapping side is a turn of 180, so it beats a best
            // neighbour that bends right.
            if (best_turn > 180 && past != NONE) {
                target = past;
                edge = past_edge;
            } else {
                target = best;
                edge = edge_between(g, cur_vertex, best);
            }
            // Still the crossing of the previous step: it lay exactly at this vertex, inside
            // another side, and offers a branch the neighbour list doesn't know. It must be read
            // before find_crossing replaces it.
            if (crossing.remembered && crossing.kind == 2 && crossing.turn < best_turn) {
                target = crossing.end;
                edge = crossing.edge;
            }
        } else {
            target = crossing.end;
            edge = crossing.edge;
        }
        crossing = find_crossing(g, cur, g.vertex[target]);
        ValueRecord next;
        // Kind 2 lies at the target itself, so the walk goes to the vertex and weighs the crossing
        // against the neighbours there. Other kinds end the step early, and the next one follows
        // the crossing side.
        if (crossing.remembered && crossing.kind != 2) {
            next = crossing.at;
            at_vertex = false;
        } else {
            next = g.vertex[target];
            at_vertex = true;
            cur_vertex = target;
        }
        prev = cur;
        cur = next;
        // Twice the trapezoid under this step. For the square (0, 0) to (10, 10) only the bottom
        // side, walked from (10, 10) to (0, 10), adds anything: 10 * 20 = 200, halved to 100 at
        // the end.
        area += (last.x - cur.x) * (last.y + cur.y);
        last = cur;
        // The step limit ends a walk that never gets back to its start.
        if (--steps <= 0 || same_point(cur, g.vertex[start])) break;
    }
    return area / 2;
}

}  // namespace

double pseudo_angle(double ax, double ay, double bx, double by) {
    // Orders directions without trigonometry; it matches true degrees at multiples of 45 and
    // differs between them. Directions (1, 1), (-1, 1) and (1, -1) give 45, 135 and 315, and +x
    // gives 360, not 0. Opposite directions are 180 apart, which is why turns can be compared with
    // 180.
    const double dx = bx - ax, dy = by - ay;
    double t = (dx == 0 && dy == 0) ? 0 : dy / (std::fabs(dx) + std::fabs(dy));
    if (dx < 0) t = 2 - t;
    else if (dy <= 0) t += 4;
    return 90 * t;
}

int16_t classify_collinear_overlap(const ValueRecord& A, const ValueRecord& B, const ValueRecord& C,
                                   const ValueRecord& D) {
    // Compared exactly, without a tolerance: sides that are only nearly parallel don't count as
    // overlapping.
    if ((B.y - A.y) * (D.x - C.x) != (B.x - A.x) * (D.y - C.y)) return 0;
    const bool along_x = B.x != A.x;
    double a = along_x ? A.x : A.y, b = along_x ? B.x : B.y, c = along_x ? C.x : C.y, d = along_x ? D.x : D.y;
    if (a > b) {  // the mirror case reads as the direct one
        a = -a, b = -b, c = -c, d = -d;
    }
    // A shared start would otherwise pass the test for kind 1 and report C as lying past A,
    // although nothing sticks out there.
    if (same_point(C, A)) return (b > a && b < d) ? 6 : 0;
    if ((B.y - A.y) * (C.x - A.x) != (B.x - A.x) * (C.y - A.y)) return 0;
    const auto inside = [&](double v) { return v >= a && v <= b; };
    // With AB from 0 to 10, CD from 5 to 15 gives 6, from -5 to 15 gives 1, and from 2 to 8 gives
    // 0, as it reaches past neither end.
    if (c <= a && d >= b) return 1;
    if (d <= a && c >= b) return 2;
    if (c < a && inside(d)) return 3;
    if (d < a && inside(c)) return 4;
    if (c > b && inside(d)) return 5;
    if (d > b && inside(c)) return 6;
    return 0;
}

int16_t intersect_segments(const ValueRecord& P, const ValueRecord& Q, const ValueRecord& R, const ValueRecord& S,
                           ValueRecord* X, double* turn_r, double* turn_s) {
    if (std::max(P.x, Q.x) < std::min(R.x, S.x) || std::max(R.x, S.x) < std::min(P.x, Q.x) ||
        std::max(P.y, Q.y) < std::min(R.y, S.y) || std::max(R.y, S.y) < std::min(P.y, Q.y))
        return 0;
    const double den = (R.x - S.x) * (Q.y - P.y) - (Q.x - P.x) * (R.y - S.y);
    const double t = (R.y - S.y) * (P.x - R.x) - (R.x - S.x) * (P.y - R.y);
    const double u = (Q.x - P.x) * (P.y - R.y) - (Q.y - P.y) * (P.x - R.x);
    // Compares the numerators with den itself, so nothing is divided before den is known to be
    // large enough.
    const auto within = [den](double v) { return den >= 0 ? (v >= 0 && v <= den) : (v <= 0 && v >= den); };
    if (!within(t) || !within(u)) return 0;
    if (std::fabs(den) < SAME_POINT) return 10;
    *X = ValueRecord{P.x + (Q.x - P.x) * t / den, P.y + (Q.y - P.y) * t / den, 0, 0};
    // The walk has just left P; reporting a crossing there would stop it on the same spot again.
    if (same_point(*X, P)) return 10;
    if (!same_point(*X, Q)) {
        if (same_point(*X, R)) {
            *turn_r = NO_TURN;
            *turn_s = turn(P, *X, S);
            return 3;
        }
        if (same_point(*X, S)) {
            *turn_r = turn(P, *X, R);
            *turn_s = NO_TURN;
            return 4;
        }
        *turn_r = turn(P, *X, R);
        *turn_s = turn(P, *X, S);
        return 1;
    }
    // An end of RS at Q is a vertex the two sides share, and the walk already weighs its
    // neighbours there.
    if (same_point(*X, R) || same_point(*X, S)) return 10;
    *turn_r = turn(P, *X, R);
    *turn_s = turn(P, *X, S);
    return 2;
}

double polygon_area(int16_t n, const ValueRecord* points) {
    if (!points || n > POLYGON_AREA_MOST_POINTS) return -1.0;
    static PolygonGraph graph;  // one walk at a time; too large for the stack of a drag step
    const int16_t built = build_polygon_graph(&graph, n, points);
    // One spot has a real area of 0, while the other failures answer -1.0, which measure_polygon
    // turns into an undefined measure.
    if (built == -2) return 0.0;
    if (built != 0) return -1.0;
    return trace_outer_boundary_area(graph, n);
}
