// A view port to draw conics into, the conics given by their axes, and the
// pixels a drawing plots, in the order cursor A plots them (also those the
// raster engine clips away).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "conics/conic_draw.h"
#include "platform/vga.h"
#include "shell/toolbox/raster.h"
#include "tests/support/program_screen.h"

namespace canvas {

constexpr int PORT_X = 100, PORT_Y = 60, VIEW_W = 400, VIEW_H = 300;

using Pixel = std::pair<int, int>;
inline std::vector<Pixel> plotted;
inline std::vector<uint8_t> plotted_colour;  // device colour of each plot

inline void recording_plot_a() {
    int bit = __builtin_clz(static_cast<unsigned>(raster.bit_a)) - 24;
    plotted.push_back({raster.cell_a % 80 * 8 + bit - PORT_X, raster.cell_a / 80 - PORT_Y});
    plotted_colour.push_back(raster.colour);
    plot_cursor_a();
}

// The conic alpha X² + beta Y² + gamma X + delta = 0 in the frame of
// (cx, cy) turned by theta (y downwards), as the six coefficients.
inline ConicWork conic_in_frame(int16_t type, double alpha, double beta, double gamma, double delta, double cx,
                                double cy, double theta) {
    double c = std::cos(theta), s = std::sin(theta);
    ConicWork w{};
    w.conic_type = type;
    w.a = alpha * c * c + beta * s * s;
    w.b = (alpha - beta) * c * s;
    w.c = alpha * s * s + beta * c * c;
    double d0 = gamma * c / 2, e0 = gamma * s / 2;
    w.d = d0 - (w.a * cx + w.b * cy);
    w.e = e0 - (w.b * cx + w.c * cy);
    w.f = w.a * cx * cx + 2 * w.b * cx * cy + w.c * cy * cy - 2 * d0 * cx - 2 * e0 * cy + delta;
    w.centre_x = cx, w.centre_y = cy;
    w.axis1_x = c, w.axis1_y = s, w.axis2_x = -s, w.axis2_y = c;
    return w;
}
inline ConicWork ellipse(double a, double b, double cx, double cy, double theta) {
    ConicWork w = conic_in_frame(CONIC_ELLIPSE, 1 / (a * a), 1 / (b * b), 0, -1, cx, cy, theta);
    w.reduced1 = 1 / (a * a), w.reduced2 = 1 / (b * b);
    return w;
}
inline ConicWork hyperbola(double a, double b, double cx, double cy, double theta) {
    // Signed as the classification leaves it: the value is negative
    // between the branches.
    ConicWork w = conic_in_frame(CONIC_HYPERBOLA, -1 / (a * a), 1 / (b * b), 0, 1, cx, cy, theta);
    w.reduced1 = 1 / (a * a), w.reduced2 = -1 / (b * b);
    return w;
}
// Y² = 2pX from the vertex (cx, cy), opening along theta.
inline ConicWork parabola(double p, double cx, double cy, double theta) {
    ConicWork w = conic_in_frame(CONIC_PARABOLA, 0, 1, -2 * p, 0, cx, cy, theta);
    w.reduced1 = p;
    return w;
}

// |f| / |grad f| at a pixel: its distance from the curve to first order.
inline double distance_to(const ConicWork& w, const Pixel& p) {
    double x = p.first, y = p.second;
    double f = conic_value_at(w, x, y);
    double gx = 2 * (w.a * x + w.b * y + w.d), gy = 2 * (w.b * x + w.c * y + w.e);
    return std::fabs(f) / std::hypot(gx, gy);
}

class ConicCanvas : public ::testing::Test {
  protected:
    Port port{};
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        set_up_view_port(&port, PORT_X, PORT_Y, VIEW_W, VIEW_H);
        plotted.clear();
        plotted_colour.clear();
        plot_hook_a = recording_plot_a;
        conic_trace = ConicTraceState{};
        conic_trace.view = {0, 0, VIEW_W, VIEW_H};
        conic_trace.colour = 15;
    }
    void TearDown() override {
        plot_hook_a = plot_cursor_a;
        raster.dash_on = 0;
        set_port(&screen_port);
    }
    // Starts a trace of the conic.
    static void prepare(const ConicWork& w, bool side) {
        conic_trace.work = w;
        conic_trace.trace_side = side ? 255 : 0;
        conic_trace.trace_prepared = 0;
        plotted.clear();
        plotted_colour.clear();
    }
    static std::set<Pixel> pixel_set() { return {plotted.begin(), plotted.end()}; }
};

}  // namespace canvas
