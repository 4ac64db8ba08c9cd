// The springs of the animation tools: their picture, the pull that makes
// one, the snap-back when it is let go, and the list that mode 9 keeps, one
// spring per object.
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "figure/figure.h"
#include "shell/toolbox/toolbox.h"
#include "view/animation.h"
#include "view/primitives.h"
#include "view/redraw.h"
#include "view/view.h"

AnimationState animation{{0, 0}, {0, 0}, 1, 0, 0};
Point spring_vector{0, 0};
SpringList springs{nullptr, nullptr};

namespace {

// A hundred dots at 20 to the coil make five full turns between the ends.
constexpr int DOTS = 100, DOTS_PER_COIL = 20;
constexpr double COIL_HALF_WIDTH = 5.0;  // across the spring; twice that along it
constexpr double COIL_TURN = std::numbers::pi / 10;
constexpr uint8_t SPRING_COLOUR = 15;

int32_t nearest_pixel(double v) { return static_cast<int32_t>(std::floor(v + 0.5)); }

// The sum of the horizontal and vertical distances, not the straight length: a pull of 3 across
// and 4 down counts as 7.
int32_t pull_length(Point a, Point b) { return std::abs(b.x - a.x) + std::abs(b.y - a.y); }
bool is_spring(Point a, Point b) { return pull_length(a, b) > SPRING_THRESHOLD; }

void plot_dot(double x, double y, uint8_t colour) {
    const double limit = 32000.0;
    // Written as a negated "less than" so that NaN, which fails every comparison, is dropped too;
    // the conversion to int32_t then only gets values that fit.
    if (!(std::fabs(x) < limit && std::fabs(y) < limit)) return;
    set_plot_cursor_a(COORD_LOCAL, nearest_pixel(x), nearest_pixel(y), colour);
    plot_hook_a();
}

void draw_spring_between(Point a, Point b, uint8_t colour) { draw_spring(a.x, a.y, b.x, b.y, colour); }

// The mode-9 pull let go: the spring goes into the copy and onto the
// screen.
void draw_spring_for_good(Point a, Point b) {
    // The caller's target is put back at the end, because both values set here would otherwise
    // outlive the call.
    const int16_t target = raster.target;
    raster.temporary = 0;
    raster.target = 2;
    draw_spring_between(a, b, SPRING_COLOUR);
    raster.target = 1;
    draw_spring_between(a, b, SPRING_COLOUR);
    raster.target = target;
}

void end_frame() { flush_temporary_drawing(); }

}  // namespace

// ------------------------------------------------------------ the picture

void draw_spring(double x1, double y1, double x2, double y2, uint8_t colour) {
    if (!raster_ready()) return;
    const double dx = x2 - x1, dy = y2 - y1, length = std::sqrt(dx * dx + dy * dy);
    double ax = 0, ay = COIL_HALF_WIDTH;
    // A vector of length 5 at right angles to the spring. When both ends coincide it stays (0, 5),
    // which avoids dividing by zero.
    if (length > 1e-10) ax = -COIL_HALF_WIDTH * dy / length, ay = COIL_HALF_WIDTH * dx / length;
    double offset_x[DOTS_PER_COIL], offset_y[DOTS_PER_COIL];
    double c = 1, s = 0;
    const double turn_c = std::cos(COIL_TURN), turn_s = std::sin(COIL_TURN);
    for (int k = 0; k < DOTS_PER_COIL; k++) {
        // Kept apart from c because the next line still needs the old cosine. Each step turns by
        // 18 degrees, so 20 steps close the circle.
        const double nc = c * turn_c - s * turn_s;
        s = s * turn_c + c * turn_s;
        c = nc;
        // An ellipse, 5 across the spring and 10 along it. For a spring pointing right, (ax, ay)
        // is (0, 5) and the offset becomes (-10s, 5c).
        offset_x[k] = c * ax - 2 * s * ay;
        offset_y[k] = c * ay + 2 * s * ax;
    }
    for (int i = 0; i < DOTS; i++)
        plot_dot(x1 + i * dx / DOTS + offset_x[i % DOTS_PER_COIL], y1 + i * dy / DOTS + offset_y[i % DOTS_PER_COIL],
                 colour);
}

// ------------------------------------------------------------ pull and release

namespace {

// Follows the pointer until a button event, the spring shown as temporary
// frames while it is longer than the threshold; the event's position ends it.
Point track_pull(Point start) {
    // Starting from the press point means that nothing is drawn until the pointer moves.
    Point last = start;
    // Still 255 on return: both paths of pull_spring have to bring it back to 0, the second
    // through release_spring.
    raster.temporary = 255;
    Event button;
    while (!get_next_event(BUTTON_EVENTS, &button)) {
        Point p;
        get_mouse_position(&p);
        if (p.x == last.x && p.y == last.y) {
            wait_for_input();
            continue;
        }
        last = p;
        // Below the threshold no spring is drawn, yet the frame is still ended.
        if (is_spring(start, p)) draw_spring_between(start, p, SPRING_COLOUR);
        end_frame();
    }
    return global_to_local(button.where);
}

}  // namespace

void pull_spring(const Event* event) {
    const Point start = global_to_local(event->where);
    const Point end = track_pull(start);
    if (tool_state.mode == ToolMode::multiple_animation) {
        end_frame();
        raster.temporary = 0;
        if (is_spring(start, end)) draw_spring_for_good(start, end);
        animation.spring_start = start;
        animation.spring_end = end;
        return;
    }
    release_spring(start, end);
    // Points from the release back to the press: a pull from (100, 50) to (130, 90) gives (-30,
    // -40). The mode-9 path returns earlier and leaves the old value.
    spring_vector = is_spring(start, end) ? Point{static_cast<int16_t>(start.x - end.x),
                                                  static_cast<int16_t>(start.y - end.y)}
                                          : Point{0, 0};
}

void release_spring(Point start, Point end) {
    raster.temporary = 255;
    const int32_t m = pull_length(start, end);
    if (m > SPRING_THRESHOLD) {
        const double ux = static_cast<double>(end.x - start.x) / m, uy = static_cast<double>(end.y - start.y) / m;
        // The steps grow, so the free end speeds up: c runs 0, 1, 3, 7, 14, 25, 41, 63. With m =
        // 40 the limit is 60 and the last frame has c = 41. At c = m the end is back at the start;
        // beyond that it overshoots to the other side, by less than half the pull.
        for (int32_t c = 0, l = 1, h = 1; 3 * m / 2 > c; c += l, l += h, ++h) {
            draw_spring(start.x, start.y, end.x - c * ux, end.y - c * uy, SPRING_COLOUR);
            end_frame();
        }
    }
    end_frame();
    raster.temporary = 0;
}

// ------------------------------------------------------------ the list

void draw_all_springs() {
    for (SpringNode* node = springs.head; node; node = node->next)
        if (node->shown) draw_spring_between(node->block.state.spring_start, node->block.state.spring_end, SPRING_COLOUR);
}

uint8_t springs_shown() {
    for (SpringNode* node = springs.head; node; node = node->next)
        if (node->shown) return 255;
    return 0;
}

// A null `only` takes every node. `shown` is not consulted here, since free_spring_list has
// already cleared it when it calls.
void take_springs_off_screen(const SpringNode* only) {
    redraw_figure(0);
    raster.temporary = 255;
    for (SpringNode* node = springs.head; node; node = node->next)
        if (!only || node == only)
            draw_spring_between(node->block.state.spring_start, node->block.state.spring_end, SPRING_COLOUR);
    end_frame();
    end_frame();
    raster.temporary = 0;
}

void free_spring_list(uint8_t erase) {
    // Read before the flags are cleared, as it decides below whether there is anything to erase.
    const bool shown = springs_shown();
    for (SpringNode* node = springs.head; node; node = node->next) node->shown = 0;
    // Has to precede the freeing loop, because the erasing walks the same nodes.
    if (erase && shown && current_figure) take_springs_off_screen(nullptr);
    while (springs.head) {
        // Saved first, since the node's link can't be read once it is freed.
        SpringNode* next = springs.head->next;
        mem_free(&springs.head);
        springs.head = next;
    }
    springs.tail = nullptr;
}

// A bubble sort by object number that swaps the contents and leaves the links alone, so head and
// tail stay right, but a pointer kept to a node may afterwards mean another object's spring.
// Numbers 3, 1, 2 are in order after one pass; a second without swaps ends it. Each node needs an
// object once there are two.
void sort_spring_list() {
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (SpringNode* node = springs.head; node && node->next; node = node->next) {
            SpringNode* next = node->next;
            // Equal numbers are not swapped; otherwise the outer loop would never end.
            if (node->object->number <= next->object->number) continue;
            std::swap(node->object, next->object);
            std::swap(node->block, next->block);
            std::swap(node->shown, next->shown);
            swapped = true;
        }
    }
}

void flush_animation_rects() { free_spring_list(255); }
