// Dragging as a user does it: a figure built with the tools, a free point
// pulled along a path with its segment, midpoint, circle and intersection
// following, the screen at every step and after the release against the
// redrawn figure and against the picture before the drag, undo and redo of
// a drag, a fixed point that stays put, and Ctrl-scrolling up to its bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/program/headless.h"
#include "tests/program/script_steps.h"

namespace {

// Device colours of the dumps: the start-up colours of points, straight
// objects and circles on the white drawing.
constexpr uint8_t WHITE = 15, POINT = 12, STRAIGHT = 3, CIRCLE = 9;

// The drawing window's content on the screen.
constexpr int LEFT = 2, TOP = 70, RIGHT = 638, BOTTOM = 478;

// ------------------------------------------------------------ scripts

// "Recta" from its group's pull-down, and "Fijar / Liberar".
constexpr GroupItem LINE_TOOL{LINES_BUTTON, 59}, FIX_FREE_TOOL{LABELS_BUTTON, 136};

// Pointer mode, with the pointer away from every object.
const std::string put_pointer_away = move_to({600, 100});
const std::string at_rest = escape_to_pointer() + put_pointer_away;
const std::string undo_then_rest = undo() + put_pointer_away;
// The message window, over the bottom of the drawing from row 427 down.
constexpr int MESSAGE_WINDOW_TOP = 427;

// A drag of the point at `from` along `path`: the button held all along,
// a dump named `step_name` and the step's number after every step when the
// name is given, then the release with the pointer put away.
std::string drag_point_along(Spot from, const std::vector<Spot>& path, const std::string& step_name = "") {
    std::string script = grab_at(from);
    for (size_t k = 0; k < path.size(); k++) {
        script += pull_to(path[k]);
        if (!step_name.empty()) script += "dump " + step_name + std::to_string(k) + "\n";
    }
    return script + let_go_at(path.back()) + put_pointer_away;
}

// Pulls with Ctrl held from `from` to `to`, `times` over; `during` names a
// dump taken before the last release.
std::string ctrl_pull(Spot from, Spot to, int times, const std::string& during = "") {
    std::string script;
    for (int i = 0; i < times; i++) {
        script += "hold Ctrl\n" + grab_at(from) + pull_to(to);
        if (i == times - 1 && !during.empty()) script += "dump " + during + "\n";
        script += release_at(to) + "release Ctrl\nwait 30\n";
    }
    return script + put_pointer_away;
}

// ------------------------------------------------------------ the figure

// The line DE is built first, so that it stands before everything that
// moves: redrawn in storage order, the moving objects lie over it, as they
// do during a drag. A is the free point dragged; the segment AB, its
// midpoint M, the circle with centre C through A and the intersection I of
// AB with DE follow it.
constexpr Spot D{400, 120}, E{400, 440}, A{230, 212}, B{450, 300}, C{300, 380};
constexpr Spot ON_SEGMENT{285, 234}, ON_LINE{400, 400};
// The path of A: at each spot the circle's radius, the midpoint, the
// segment's quarter points and the intersection fall on whole pixels. At
// the second spot AB does not reach DE, so I does not exist.
const std::vector<Spot> path = {{230, 140}, {426, 212}, {270, 156}, {330, 156}};

const std::string built_figure =
    dismiss_about_box() + choose_from_group(LINE_TOOL) + click_at(D) + click_at(E) + choose_from_group(SEGMENT_TOOL) +
    click_at(A) + click_at(B) + choose_from_group(MIDPOINT_TOOL) + click_at(ON_SEGMENT) + choose_quick(CIRCLES_BUTTON) +
    click_at(C) + click_at(A) + choose_from_group(INTERSECTION_TOOL) + click_at(ON_SEGMENT) + click_at(ON_LINE) +
    at_rest + regenerate_drawing();

// The moving objects with A at `a`, in screen pixels.
struct Moving {
    Spot a, midpoint, intersection;
    bool crossing;  // AB meets DE: I exists
    double radius;
};

Moving moving_at(Spot a) {
    const double t = static_cast<double>(D.x - a.x) / (B.x - a.x);
    return {a,
            {(a.x + B.x) / 2, (a.y + B.y) / 2},
            {D.x, static_cast<int>(std::lround(a.y + t * (B.y - a.y)))},
            a.x < D.x,
            std::hypot(a.x - C.x, a.y - C.y)};
}

double distance_to_segment(double x, double y, Spot p, Spot q) {
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double t = std::clamp(((x - p.x) * dx + (y - p.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - p.x - t * dx, y - p.y - t * dy);
}

double distance_to_circle(double x, double y, double radius) { return std::abs(std::hypot(x - C.x, y - C.y) - radius); }

// How far a pixel lies from the moving objects' picture.
double distance_to_moving(const Moving& m, int x, int y) {
    double d = std::min(distance_to_segment(x, y, m.a, B), distance_to_circle(x, y, m.radius));
    for (Spot p : {m.a, m.midpoint}) d = std::min(d, std::hypot(x - p.x, y - p.y));
    if (m.crossing) d = std::min(d, std::hypot(x - m.intersection.x, y - m.intersection.y));
    return d;
}

// ------------------------------------------------------------ pictures

// Pixels that differ in the screen's rows top .. bottom - 1.
int pixels_changed(const ScreenDump& a, const ScreenDump& b, int top = 0, int bottom = 480) {
    int n = 0;
    for (int i = top * 640; i < bottom * 640; i++) n += a.pixels[i] != b.pixels[i];
    return n;
}

// Pixels of the drawing that changed although they lie more than 2.5 pixels
// from the moving objects, both where they were and where they are.
int changes_away_from(const ScreenDump& before, const ScreenDump& after, const Moving& was, const Moving& is) {
    int n = 0;
    for (int y = TOP; y < BOTTOM; y++)
        for (int x = LEFT; x < RIGHT; x++)
            n += before.at(x, y) != after.at(x, y) && distance_to_moving(was, x, y) > 2.5 &&
                 distance_to_moving(is, x, y) > 2.5;
    return n;
}

// A point's marker of 3 x 3 pixels; A's is crossed by the segment and the
// circle, drawn after it.
void expect_marker_at(const ScreenDump& d, Spot p, const Moving& m, bool under_curves) {
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) {
            const int x = p.x + dx, y = p.y + dy;
            if (under_curves && (distance_to_segment(x, y, m.a, B) < 0.8 || distance_to_circle(x, y, m.radius) < 0.8))
                continue;
            EXPECT_EQ(d.at(x, y), POINT) << "marker of (" << p.x << ", " << p.y << ") at " << x << ", " << y;
        }
}

// Point markers on DE other than D's and E's.
int markers_on_line(const ScreenDump& d) {
    int n = 0;
    for (int y = TOP; y < BOTTOM; y++)
        for (int x = D.x - 1; x <= D.x + 1; x++)
            n += d.at(x, y) == POINT && std::abs(y - D.y) > 1 && std::abs(y - E.y) > 1;
    return n;
}

// The moving objects where the geometry puts them: the point markers (no
// intersection when AB does not reach DE), the segment at its quarter
// points, the circle at its extreme points inside the window.
void expect_moving_at(const ScreenDump& d, const Moving& m) {
    expect_marker_at(d, m.a, m, true);
    expect_marker_at(d, m.midpoint, m, false);
    if (m.crossing) expect_marker_at(d, m.intersection, m, false);
    else EXPECT_EQ(markers_on_line(d), 0) << "no intersection";
    const Spot quarters[] = {{(3 * m.a.x + B.x) / 4, (3 * m.a.y + B.y) / 4},
                             {(m.a.x + 3 * B.x) / 4, (m.a.y + 3 * B.y) / 4}};
    for (Spot q : quarters)
        EXPECT_EQ(d.at(q.x, q.y), STRAIGHT) << "segment at " << q.x << ", " << q.y;
    const int r = static_cast<int>(std::lround(m.radius));
    for (Spot q : {Spot{C.x - r, C.y}, Spot{C.x + r, C.y}, Spot{C.x, C.y - r}})
        if (q.x >= LEFT && q.x < RIGHT && q.y >= TOP) {
            EXPECT_EQ(d.at(q.x, q.y), CIRCLE) << "circle at " << q.x << ", " << q.y;
        }
}

// Pixels of the drawing that are not those of `before` moved by (dx, dy);
// what comes into view is blank but for the line DE, which has no ends.
int pixels_not_shifted(const ScreenDump& before, const ScreenDump& after, int dx, int dy) {
    int n = 0;
    for (int y = TOP; y < BOTTOM; y++)
        for (int x = LEFT; x < RIGHT; x++) {
            const int from_x = x - dx, from_y = y - dy;
            const bool in_view = from_x >= LEFT && from_x < RIGHT && from_y >= TOP && from_y < BOTTOM;
            const uint8_t expected = in_view ? before.at(from_x, from_y) : x == D.x + dx ? STRAIGHT : WHITE;
            n += after.at(x, y) != expected;
        }
    return n;
}

// ------------------------------------------------------------ tests

// Every step of the drag shows exactly what "Regenerar dibujo" shows with
// the point left at that spot, with the dependents where the geometry puts
// them; away from the moving objects nothing changes; the release leaves
// the last step's picture; one undo brings back the picture before the
// drag, and a second one the drag again. The message window over the
// drawing keeps its pixels while the circle moves under it.
TEST(Dragging, APointsDependentsFollowEveryStepWithoutTrailsAndUndoPutsThemBack) {
    std::string script = built_figure + show_message_window() + "dump before\n" + drag_point_along(A, path, "step") +
                         "dump released\n" + regenerate_drawing() + "dump regenerated\n" + undo_then_rest +
                         "dump undone\n" + undo_then_rest + "dump redone\n" + undo_then_rest;
    // The same spots reached one drag at a time, each redrawn whole.
    Spot from = A;
    for (size_t k = 0; k < path.size(); k++) {
        script += drag_point_along(from, {path[k]}) + regenerate_drawing() + "dump redrawn" + std::to_string(k) + "\n";
        from = path[k];
    }
    ProgramRun run = run_headless(script);
    ASSERT_EQ(run.exit_code, 0) << run.output;

    const ScreenDump before = read_dump(run, "before");
    expect_moving_at(before, moving_at(A));
    for (size_t k = 0; k < path.size(); k++) {
        SCOPED_TRACE("step " + std::to_string(k));
        const ScreenDump step = read_dump(run, "step" + std::to_string(k));
        expect_moving_at(step, moving_at(path[k]));
        EXPECT_EQ(changes_away_from(before, step, moving_at(A), moving_at(path[k])), 0);
        EXPECT_EQ(pixels_changed(step, read_dump(run, "redrawn" + std::to_string(k))), 0);
        EXPECT_EQ(pixels_changed(before, step, MESSAGE_WINDOW_TOP), 0) << "message window";
    }
    const ScreenDump released = read_dump(run, "released");
    EXPECT_EQ(pixels_changed(released, read_dump(run, "step" + std::to_string(path.size() - 1))), 0);
    EXPECT_EQ(pixels_changed(released, read_dump(run, "regenerated")), 0);
    EXPECT_EQ(changes_away_from(before, released, moving_at(A), moving_at(path.back())), 0);
    EXPECT_EQ(pixels_changed(before, read_dump(run, "undone")), 0);
    EXPECT_EQ(pixels_changed(released, read_dump(run, "redone")), 0);
}

// A point fixed with "Fijar / Liberar" does not move under a drag, and
// nothing on the screen changes; freed again with the same tool, it moves.
TEST(Dragging, AFixedPointRefusesToMoveAndMovesOnceFreed) {
    const std::string fix_or_free_a = choose_from_group(FIX_FREE_TOOL) + click_at(A) + at_rest;
    ProgramRun run =
        run_headless(built_figure + fix_or_free_a + "dump fixed\n" + drag_point_along(A, {path[0], path[2]}, "pulled") +
                     "dump after\n" + fix_or_free_a + drag_point_along(A, {path[0]}) + "dump moved\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const ScreenDump fixed = read_dump(run, "fixed");
    expect_moving_at(fixed, moving_at(A));
    for (const char* name : {"pulled0", "pulled1", "after"})
        EXPECT_EQ(pixels_changed(fixed, read_dump(run, name)), 0) << name;
    const ScreenDump moved = read_dump(run, "moved");
    expect_moving_at(moved, moving_at(path[0]));
    EXPECT_EQ(changes_away_from(fixed, moved, moving_at(A), moving_at(path[0])), 0);
}

// Ctrl held at the press scrolls the view with the pointer, the figure
// following as the pointer moves. The window origin stays within -1500 ..
// 1500 less the window's size (636 x 408, starting at (-318, -204)): pulled
// far past a bound and back by a known amount, the figure lands where the
// bound, not the pull, puts it. A drag in the scrolled view moves the point
// to the spot under the pointer.
TEST(Dragging, CtrlDragScrollsTheViewAndStopsAtItsBounds) {
    const Spot top_left{20, 76}, bottom_right{620, 466}, upper{170, 106}, lower{470, 430};
    const Spot scrolled_a{A.x + 18, A.y}, scrolled_end{path.back().x + 18, path.back().y};
    ProgramRun run = run_headless(built_figure + "dump before\n" + ctrl_pull({300, 300}, {340, 330}, 1, "pulling") +
                                  "dump pulled\n" +
                                  // origin (-358, -234), then (-1500, -1500) (not (-2758, -1794)), then (-300, -204)
                                  ctrl_pull(top_left, bottom_right, 4) + ctrl_pull(lower, upper, 4) + "dump low\n" +
                                  // origin (864, 1092) (not (2100, 1356)), then (-336, -204)
                                  ctrl_pull(bottom_right, top_left, 4) + ctrl_pull(upper, lower, 4) + "dump high\n" +
                                  // the drag, then the origin back at (-318, -204)
                                  drag_point_along(scrolled_a, {scrolled_end}) + regenerate_drawing() +
                                  "dump dragged\n" + ctrl_pull({318, 300}, {300, 300}, 1) + "dump back\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const ScreenDump before = read_dump(run, "before");
    struct Shifted {
        const char* name;
        int dx, dy;
    };
    for (const Shifted& s : {Shifted{"pulling", 40, 30}, Shifted{"pulled", 40, 30}, Shifted{"low", -18, 0},
                             Shifted{"high", 18, 0}})
        EXPECT_EQ(pixels_not_shifted(before, read_dump(run, s.name), s.dx, s.dy), 0) << s.name;
    const ScreenDump back = read_dump(run, "back");
    EXPECT_EQ(pixels_not_shifted(read_dump(run, "dragged"), back, -18, 0), 0);
    expect_moving_at(back, moving_at(path.back()));
}

}  // namespace
