// Objects built by hand for the conic tests: points (finite or at
// infinity), conics through five of them, and straight objects, circles and
// points on objects as the computes read them. The board owns everything
// it made.
#pragma once

#include <cmath>
#include <deque>
#include <initializer_list>
#include <vector>

#include "conics/conic_geometry.h"
#include "conics/conics.h"
#include "conics/conics_internal.h"
#include "figure/figure.h"
#include "shell/toolbox/toolbox.h"

struct ConicBoard {
    std::deque<GeomObject> objects;
    std::deque<std::vector<ValueRecord>> values;
    std::deque<std::vector<GeomObject*>> parents;

    ~ConicBoard() {
        for (GeomObject& o : objects) mem_free(&o.aux_values);
    }

    GeomObject* make(int16_t type, std::initializer_list<GeomObject*> from, int16_t records) {
        GeomObject& o = objects.emplace_back();
        o.type = &object_types[type - 1];
        o.flags = OBJ_SHOWN;
        values.emplace_back(static_cast<size_t>(records), ValueRecord{0, 0, 0, 0});
        o.values = values.back().data();
        o.value_count = records;
        parents.emplace_back(from);
        o.parents = parents.back().data();
        o.parent_count = static_cast<int16_t>(from.size());
        return &o;
    }
    GeomObject* point(double x, double y) {
        GeomObject* p = make(TYPE_POINT, {}, 1);
        p->values[0] = ValueRecord{x, y, 0, 0};
        return p;
    }
    GeomObject* direction(double dx, double dy) {
        GeomObject* p = point(dx, dy);
        p->values[0].undefined = 255;
        p->flags |= OBJ_INFINITE;
        return p;
    }
    GeomObject* conic(std::initializer_list<GeomObject*> five) {
        GeomObject* c = make(TYPE_CONIC, five, CONIC_VALUE_COUNT);
        c->sides = 1;
        compute_conic_five_points(c);
        return c;
    }
    GeomObject* conic_through(const double* x, const double* y) {
        return conic({point(x[0], y[0]), point(x[1], y[1]), point(x[2], y[2]), point(x[3], y[3]), point(x[4], y[4])});
    }
    // Five points of the ellipse of semi-axes a, b about (cx, cy), turned by θ.
    GeomObject* ellipse(double a, double b, double theta, double cx = 0, double cy = 0) {
        const double at[5] = {0.3, 1.4, 2.6, 3.9, 5.1};
        double x[5], y[5];
        for (int i = 0; i < 5; i++) {
            double u = a * std::cos(at[i]), v = b * std::sin(at[i]);
            x[i] = cx + u * std::cos(theta) - v * std::sin(theta);
            y[i] = cy + u * std::sin(theta) + v * std::cos(theta);
        }
        return conic_through(x, y);
    }
    void move(GeomObject* p, double x, double y) { p->values[0].x = x, p->values[0].y = y; }
};

inline ConicWork work_of(const GeomObject* conic) { return load_conic_work(read_conic_data(conic)); }

// The conic's left side at (x, y) over twice its gradient's length: about
// the distance from the curve near it.
inline double distance_from_conic(const GeomObject* conic, double x, double y) {
    ConicWork w = work_of(conic);
    int16_t t = w.conic_type;
    if (t == CONIC_PARALLEL_LINES || t == CONIC_CROSSING_LINES) {
        double d1 = std::fabs(w.a * x + w.b * y + w.c) / std::hypot(w.a, w.b);
        double d2 = std::fabs(w.d * x + w.e * y + w.f) / std::hypot(w.d, w.e);
        return std::fmin(d1, d2);
    }
    if (t == CONIC_DOUBLE_LINE || t == CONIC_LINE_AND_INFINITY) return std::fabs(w.a * x + w.b * y + w.c) / std::hypot(w.a, w.b);
    double gx = w.a * x + w.b * y + w.d, gy = w.b * x + w.c * y + w.e;
    return std::fabs(conic_value_at(w, x, y)) / (2 * std::hypot(gx, gy));
}
