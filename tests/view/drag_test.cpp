// Redrawing the off-screen copy, collecting what a drag moves, dragging a
// free point with its dependents under a headless script of pointer moves,
// undo around a drag, traces and Ctrl-scrolling, on the emulated screen.
#include <gtest/gtest.h>

#include <vector>

#include "figure/interactions.h"
#include "platform/extender.h"
#include "platform/host.h"
#include "platform/mouse_driver.h"
#include "platform/vga.h"
#include "tests/support/program_screen.h"
#include "tests/view/figure_builder.h"
#include "view/redraw.h"
#include "view/view.h"

namespace {

using namespace figure_builder;

// Builds small figures of points, midpoints and segments, drags or scrolls them with scripted
// mouse input, and compares object values, flags and pixels with the expected result. The fixture
// sets up screen, figure, view port and mouse before each test and empties the input and the
// moving list afterwards. A press empties the event queue before a script of timed moves and a
// release starts; then the drag or scroll loop under test polls the input. Pixels are read both
// from the emulated screen and from the off-screen copy, because a drag treats the two
// differently.
constexpr uint8_t BLACK = 0, WHITE = 15;
// The view's port: local (0, 0) is the screen point (LEFT, TOP).
constexpr int LEFT = 20, TOP = 70, WIDTH = 600, HEIGHT = 400;

// The pixel value the off-screen copy holds at a screen point.
uint8_t copy_pixel(int x, int y) {
    // A cell covers eight pixels across all four planes, 80 cells to a row, with plane 0 in the
    // top byte and the leftmost pixel in the highest bit of each byte. Screen point (120, 170) is
    // cell 170 * 80 + 15 = 13615, bit 7, so plane 0 is read at shift 31 and plane 3 at shift 7.
    // Coordinates are not range-checked.
    const CellValue cell = raster_buffers.screen_copy[y * 80 + x / 8];
    const int bit = 7 - x % 8;
    uint8_t value = 0;
    for (int plane = 0; plane < 4; ++plane) value |= ((cell >> (24 - 8 * plane + bit)) & 1) << plane;
    return value;
}

// Uses the port's first origin, so after scrolling it no longer tells where a figure point
// appears. Local (100, 100) gives (120, 170); the casts drop any fraction.
Point screen(double x, double y) {
    return {static_cast<int16_t>(x + LEFT), static_cast<int16_t>(y + TOP)};
}

// Handed to start_headless_script as its callback. It does nothing, so the test itself carries on
// once the loop under test returns.
void no_more_script() {}

class DragAndRedraw : public ::testing::Test {
  protected:
    void SetUp() override {
        void* block = mem_alloc(16);  // every reserve block held, so undo is not refused
        mem_free(&block);
        // A failed ASSERT here makes the framework skip the test body, while TearDown still runs.
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(start_figure());
        set_up_view_port(&port, LEFT, TOP, WIDTH, HEIGHT);
        init_mouse();
        tool_state.pointer_variant = 1;
        // These settings are globals that outlive a test, so they are put back to known values. A
        // zero duration counts as not measured and leads to full fills.
        clear_duration = 0;
        prefer_full_clear = force_full_clear = 0;
    }
    void TearDown() override {
        stop_headless_script();
        // The button is let go before the queue is drained, so that an event from the release is
        // taken out too and cannot reach the next test.
        mouse_driver_set_button(0, false);
        Event e;
        while (get_next_event(EVERY_EVENT, &e)) {
        }
        end_drag_free_moving_list();
        init_screen_port();
    }

    // The figure as the program shows it after a change.
    void show_figure() {
        // Brings the copy up to date with the unmarked objects and leaves raster.target at 1,
        // which the object drawing that follows relies on.
        redraw_figure(0);
        for (GeomObject* o : figure_objects()) draw_object(o);
    }

    // The flag makes collect_dependents refuse the point, so it serves as the still end of
    // midpoints and segments.
    GeomObject* fixed_point(double x, double y) {
        GeomObject* f = point(x, y);
        f->flags |= OBJ_FIXED;
        return f;
    }
    // The start value is worked out here so that the figure is consistent before anything is
    // recomputed: parents at (100, 100) and (300, 100) give (200, 100).
    GeomObject* midpoint(GeomObject* a, GeomObject* b) {
        const ValueRecord& p = a->values[0];
        const ValueRecord& q = b->values[0];
        return make_object(KIND_MID, 0, {a, b}, {at((p.x + q.x) / 2, (p.y + q.y) / 2)});
    }
    GeomObject* segment_between(GeomObject* a, GeomObject* b) {
        return make_object(KIND_SEG, 0, {a, b}, {a->values[0], b->values[0]});
    }

    // The press at a screen point, as the main loop hands it over: the
    // button is down and its event taken.
    static Event press_on_screen(Point where) {
        mouse_driver_move(where.x, where.y);
        mouse_driver_set_button(0, true);
        Event e;
        while (get_next_event(EVERY_EVENT, &e)) {
        }
        // Only type and position are filled in; the other fields stay zero. The button remains
        // down until a script releases it or TearDown does.
        Event press{};
        press.type = MOUSE_DOWN;
        press.where = where;
        return press;
    }
    static Event press_at(double x, double y) { return press_on_screen(screen(x, y)); }

    // Pointer moves through the screen points, then the release at the last
    // one. Every poll of the input lets a tick pass on the virtual clock, so
    // the moves lie far enough apart for the drag to take each one in.
    static void play_on_screen(const std::vector<Point>& path) {
        // Two moves fall at 50 and 100 and the release at 150. The path must hold at least one
        // point, since the release takes its place from path.back().
        constexpr int32_t apart = 50;
        std::vector<ScriptAction> actions;
        int32_t when = apart;
        for (Point p : path) {
            actions.push_back({when, ScriptAction::Kind::move, p.x, p.y, 0, ""});
            when += apart;
        }
        actions.push_back({when, ScriptAction::Kind::up, path.back().x, path.back().y, 0, ""});
        start_headless_script(actions, "", no_more_script);
    }
    // The same through points local to the port at its first origin.
    static void play_moves(const std::vector<Point>& path) {
        std::vector<Point> on_screen;
        for (Point p : path) on_screen.push_back(screen(p.x, p.y));
        play_on_screen(on_screen);
    }

    uint8_t drag(GeomObject* object, double x, double y, const std::vector<Point>& path) {
        // The press has to come before the script: it polls until the queue is empty, and those
        // polls would otherwise use up scripted moves. The result is 255 for a drag carried out
        // and 0 for a refused one.
        Event press = press_at(x, y);
        play_moves(path);
        return drag_loop(&press, object);
    }

    static bool marked(const GeomObject* o) { return (o->flags & OBJ_MARK) != 0; }

    // Belongs to the fixture and is destroyed with it, so nothing may draw through it after the
    // test.
    Port port{};
};

// ---------------------------------------------------- collecting the movers

TEST_F(DragAndRedraw, CollectingListsEveryDependentOnceInStorageOrder) {
    GeomObject* a = point(100, 100);
    GeomObject* f = fixed_point(300, 100);
    GeomObject* m = midpoint(a, f);
    GeomObject* s = segment_between(a, m);
    GeomObject* other = point(50, 300);
    // Depends on both a and m, yet is expected to stay out of the list and unmarked.
    GeomObject* locus = make_object(KIND_LOCUS, 0, {a, m}, {at(0, 0), at(1, 1), at(2, 2), at(3, 3), at(4, 4)});
    GeomObject* on_m = midpoint(m, other);  // on a listed object and a still one
    Event press = press_at(100, 100);

    ASSERT_TRUE(collect_dependents(&press, a, 0));

    // Comparing whole vectors checks order and duplicates together: s hangs on a directly and also
    // through m, but may appear once only.
    std::vector<GeomObject*> listed(moving_list.objects, moving_list.objects + moving_list.count);
    EXPECT_EQ(listed, (std::vector<GeomObject*>{a, m, s, on_m}));
    for (GeomObject* o : listed) EXPECT_TRUE(marked(o)) << o->number;
    for (GeomObject* o : {f, other, locus}) EXPECT_FALSE(marked(o)) << "still: " << o->number;
    EXPECT_EQ(drag_state.table_refresh, TABLE_UNTOUCHED);
}

// The cases share one figure, so marks or entries left by one refusal would also spoil the cases
// after it.
TEST_F(DragAndRedraw, RefusedStartsLeaveNothingMarkedOrListed) {
    GeomObject* a = point(100, 100);
    GeomObject* f = fixed_point(300, 100);
    GeomObject* m = midpoint(a, f);
    GeomObject* g = fixed_point(300, 200);
    GeomObject* between_fixed = segment_between(f, g);  // listed with its ends, then refused
    struct Case {
        const char* what;
        GeomObject* object;
        double x, y;
    };
    const Case cases[] = {
        {"a fixed point", f, 300, 100},
        {"a point with no interaction", m, 200, 100},
        {"no object", nullptr, 50, 50},
        {"a segment on two fixed points", between_fixed, 300, 150},
    };
    for (const Case& c : cases) {
        Event press = press_at(c.x, c.y);
        EXPECT_FALSE(collect_dependents(&press, c.object, 0)) << c.what;
        EXPECT_EQ(moving_list.count, 0) << c.what;
        for (GeomObject* o : {a, f, m, g, between_fixed}) EXPECT_FALSE(marked(o)) << c.what << ": " << o->number;
    }
}

TEST_F(DragAndRedraw, AMovingListThatCannotGrowRefusesTheDrag) {
    GeomObject* a = point(100, 100);
    std::vector<GeomObject*> dependents;
    // With a itself this makes 2 * MOVING_LIST_STEP + 1 entries, more than one step of the list
    // can hold.
    for (int i = 0; i < 2 * MOVING_LIST_STEP; ++i) dependents.push_back(midpoint(a, fixed_point(10 * i, 300)));
    Event press = press_at(100, 100);
    const size_t limit = extender_limit();
    memory_reserve.probing = 255;  // a failure is not retried through the reserve
    // Leaves room for one step of pointers and 8 bytes more, so the list can start but its growth
    // fails after some objects have already been marked.
    extender_set_limit(extender_bytes_in_use() + MOVING_LIST_STEP * sizeof(GeomObject*) + 8);

    // The result is kept and checked only after the limit and the reserve are back to normal.
    const uint8_t accepted = collect_dependents(&press, a, 0);

    extender_set_limit(limit);
    memory_reserve.probing = 0;
    EXPECT_FALSE(accepted);
    EXPECT_EQ(moving_list.count, 0);
    EXPECT_FALSE(marked(a));
    for (GeomObject* m : dependents) EXPECT_FALSE(marked(m)) << m->number;
}

// ------------------------------------------------------------ the copy

TEST_F(DragAndRedraw, TheCopyHoldsWhatDoesNotMove) {
    GeomObject* a = point(100, 100);
    point(200, 100);
    GeomObject* c = point(300, 100);
    Event press = press_at(100, 100);
    ASSERT_TRUE(collect_dependents(&press, a, 0));
    // Marked by hand without being in the moving list, which shows that the flag alone keeps an
    // object out of the copy.
    c->flags |= OBJ_MARK;

    redraw_figure(0);
    EXPECT_EQ(copy_pixel(LEFT + 100, TOP + 100), WHITE) << "the grabbed point";
    EXPECT_EQ(copy_pixel(LEFT + 200, TOP + 100), BLACK) << "a still point";
    EXPECT_EQ(copy_pixel(LEFT + 300, TOP + 100), WHITE) << "a marked point";
    EXPECT_EQ(raster.target, 1);
    EXPECT_EQ(raster.temporary, 0);

    // With 255 even the unmarked point at (200, 100) is left out, where the call with 0 had drawn
    // it.
    redraw_figure(255);
    EXPECT_EQ(copy_pixel(LEFT + 200, TOP + 100), WHITE) << "all: only cleared";
}

TEST_F(DragAndRedraw, ClearingChoosesBetweenAFullFillAndErasingEachObject) {
    // A stray pixel no object covers tells the two apart: only a full fill
    // takes it away.
    struct Case {
        // The middle fields are the inputs to the choice; full says whether the stray pixel must
        // be gone afterwards.
        const char* what;
        int32_t duration;
        uint8_t prefer, force, filled_object;
        bool full;
    };
    const Case cases[] = {
        {"not measured yet", 0, 0, 0, 0, true},
        {"erasing measured faster", 5, 0, 0, 0, false},
        {"a full fill preferred", 5, 255, 0, 0, true},
        {"a full fill forced once", 5, 0, 255, 0, true},
        {"a filled polygon cannot be erased", 5, 0, 0, 255, true},
    };
    point(100, 100);
    GeomObject* tri = polygon({at(150, 150), at(250, 150), at(200, 250)});
    for (const Case& c : cases) {
        tri->colour = c.filled_object ? 0x3F : 0x0F;
        tri->style = c.filled_object ? 1 : 0;
        show_figure();
        // Zero blackens the eight pixels 416 to 423 of row 370, among them the one checked at x =
        // 420.
        raster_buffers.screen_copy[(TOP + 300) * 80 + (LEFT + 400) / 8] = 0;  // black cell
        // Set after show_figure, so that its drawing cannot use up the forced fill, which lasts
        // for one clearing only.
        clear_duration = c.duration;
        prefer_full_clear = c.prefer;
        force_full_clear = c.force;
        // Target 2 sends the clearing to the off-screen copy, where the checks look; target 1 is
        // restored for the next round's drawing.
        raster.target = 2;
        clear_drawing_area();
        raster.target = 1;
        EXPECT_EQ(copy_pixel(LEFT + 400, TOP + 300), c.full ? WHITE : BLACK) << c.what;
        EXPECT_EQ(copy_pixel(LEFT + 100, TOP + 100), WHITE) << c.what << ": the point is gone";
        // (200, 150) is the middle of the triangle's top edge, so it is black before clearing
        // whether the triangle is filled or not.
        EXPECT_EQ(copy_pixel(LEFT + 200, TOP + 150), WHITE) << c.what << ": the triangle is gone";
        EXPECT_EQ(force_full_clear, 0) << c.what;
    }
}

// ------------------------------------------------------------- dragging

TEST_F(DragAndRedraw, AValueChangedOutsideADragIsRecomputedAndRedrawn) {
    GeomObject* a = point(100, 100);
    GeomObject* f = fixed_point(300, 100);
    GeomObject* m = midpoint(a, f);
    show_figure();
    // Changed behind the program's back, after the figure was shown: m must follow to ((100 + 300)
    // / 2, (300 + 100) / 2) = (200, 200).
    a->values[0] = at(100, 300);

    recompute_and_redraw_all(a);

    EXPECT_DOUBLE_EQ(m->values[0].y, 200);
    for (auto [x, y] : {std::pair{100, 300}, {200, 200}}) {
        EXPECT_EQ(vga_pixel(LEFT + x, TOP + y), BLACK) << x << "," << y;
        EXPECT_EQ(copy_pixel(LEFT + x, TOP + y), BLACK) << x << "," << y;
    }
    // The changed object's own old picture is its changer's to take away.
    EXPECT_EQ(vga_pixel(LEFT + 200, TOP + 100), WHITE) << "the dependent's old picture";
    // The copy is rebuilt from the present values, so both old places are white there, including
    // that of the changed object.
    EXPECT_EQ(copy_pixel(LEFT + 200, TOP + 100), WHITE);
    EXPECT_EQ(copy_pixel(LEFT + 100, TOP + 100), WHITE);
    EXPECT_FALSE(marked(a));
    EXPECT_EQ(raster.temporary, 0);
}


TEST_F(DragAndRedraw, AFreePointCarriesItsDependentsAndLeavesNoTrail) {
    GeomObject* a = point(100, 100);
    GeomObject* f = fixed_point(300, 100);
    GeomObject* m = midpoint(a, f);
    show_figure();
    // Sets the undo level with a at x = 100, which the undo at the end must bring back.
    reset_undo(0);

    ASSERT_EQ(drag(a, 100, 100, {{110, 120}, {130, 160}, {140, 200}}), 255);

    EXPECT_DOUBLE_EQ(a->values[0].x, 140);
    EXPECT_DOUBLE_EQ(a->values[0].y, 200);
    // From the last move: (140 + 300) / 2 = 220 and (200 + 100) / 2 = 150.
    EXPECT_DOUBLE_EQ(m->values[0].x, 220);
    EXPECT_DOUBLE_EQ(m->values[0].y, 150);
    for (auto [x, y] : {std::pair{140, 200}, {220, 150}, {300, 100}}) {
        EXPECT_EQ(vga_pixel(LEFT + x, TOP + y), BLACK) << x << "," << y;
        EXPECT_EQ(copy_pixel(LEFT + x, TOP + y), BLACK) << "drawn for good " << x << "," << y;
    }
    // The starting places of a and m, then their places after the second move: a at (130, 160)
    // puts m at (215, 130).
    for (auto [x, y] : {std::pair{100, 100}, {200, 100}, {130, 160}, {215, 130}})
        EXPECT_EQ(vga_pixel(LEFT + x, TOP + y), WHITE) << "no trail at " << x << "," << y;
    EXPECT_EQ(moving_list.count, 0);
    for (GeomObject* o : {a, f, m}) EXPECT_FALSE(marked(o));
    EXPECT_TRUE(current_figure->state & FIGURE_MODIFIED);

    perform_undo();
    EXPECT_DOUBLE_EQ(object_by_number(a->number)->values[0].x, 100) << "undo brings the figure back";
    EXPECT_DOUBLE_EQ(object_by_number(m->number)->values[0].x, 200);
    EXPECT_FALSE(object_by_number(a->number)->flags & OBJ_MARK) << "the saved figure keeps no marks";
}

TEST_F(DragAndRedraw, AFixedPointStaysAndTheUndoLevelBeforeIsKept) {
    GeomObject* a = point(100, 100);
    GeomObject* f = fixed_point(300, 100);
    show_figure();
    reset_undo(0);
    // Tells the levels apart: had the refused drag saved a level of its own, undo would return to
    // x = 150 instead of 100.
    a->values[0] = at(150, 150);  // a change after the last undo level

    EXPECT_EQ(drag(f, 300, 100, {{320, 120}, {340, 140}}), 0);

    EXPECT_DOUBLE_EQ(f->values[0].x, 300);
    EXPECT_DOUBLE_EQ(f->values[0].y, 100);
    perform_undo();
    EXPECT_DOUBLE_EQ(object_by_number(a->number)->values[0].x, 100) << "the level before the refused drag";
}

TEST_F(DragAndRedraw, TracedObjectsLeaveTheirPositionsInTheCopy) {
    GeomObject* a = point(100, 100);
    GeomObject* f = fixed_point(300, 100);
    GeomObject* m = midpoint(a, f);
    // Being in the figure's redraw list is what makes m traced; a is left out for comparison.
    ASSERT_TRUE(object_list_append(current_figure->redraw_list, m, 0));
    show_figure();

    ASSERT_EQ(drag(a, 100, 100, {{100, 140}, {100, 180}}), 255);

    // The moves of a to y = 140 and 180 put m at y = 120 and 140. The first is a position passed
    // on the way, the second the final one.
    for (int y : {120, 140}) {
        EXPECT_EQ(copy_pixel(LEFT + 200, TOP + y), BLACK) << "trace at " << y;
        EXPECT_EQ(vga_pixel(LEFT + 200, TOP + y), BLACK) << "shown at " << y;
    }
    EXPECT_EQ(vga_pixel(LEFT + 100, TOP + 140), WHITE) << "an untraced object leaves none";
}

// -------------------------------------------------------------- scrolling

TEST_F(DragAndRedraw, CtrlDraggingMovesTheViewWithThePointer) {
    point(100, 100);
    show_figure();
    // The returned event is not needed; the call is made for the pointer position and the held
    // button.
    press_at(100, 100);
    play_moves({{110, 105}, {130, 125}});

    drag_scroll_view(screen(100, 100), 0);

    // The view's origin moves against the pointer: 30 to the right and 25 down take it from (0, 0)
    // to (-30, -25), so local x = 100 shows at 100 + 30 = 130.
    EXPECT_EQ(port.port_rect.left, -30);
    EXPECT_EQ(port.port_rect.top, -25);
    EXPECT_EQ(port.port_rect.right - port.port_rect.left, WIDTH);
    // The point keeps its value and shows 30 and 25 pixels further on.
    EXPECT_EQ(vga_pixel(LEFT + 130, TOP + 125), BLACK);
    EXPECT_EQ(copy_pixel(LEFT + 130, TOP + 125), BLACK);
    EXPECT_EQ(vga_pixel(LEFT + 100, TOP + 100), WHITE);
    EXPECT_EQ(raster.temporary, 0);
}

TEST_F(DragAndRedraw, ScrollingStopsAtTheEndsOfTheRange) {
    struct Case {
        const char* what;
        Point from, to;  // screen points of one pull, repeated
        int16_t left, top;
    };
    // The right and bottom edges stop at SCROLL_LIMIT, hence the size subtracted there, while the
    // left and top edges stop at -SCROLL_LIMIT.
    const Case cases[] = {
        {"pulled left", {600, 200}, {20, 200}, SCROLL_LIMIT - WIDTH, 0},
        {"pulled right", {20, 200}, {600, 200}, -SCROLL_LIMIT, 0},
        {"pulled up", {300, 460}, {300, 80}, 0, SCROLL_LIMIT - HEIGHT},
        {"pulled down", {300, 80}, {300, 460}, 0, -SCROLL_LIMIT},
    };
    for (const Case& c : cases) {
        // Puts the origin back to (0, 0), so that each direction starts from the same place.
        set_up_view_port(&port, LEFT, TOP, WIDTH, HEIGHT);
        // One pull covers 580 pixels sideways or 380 up or down, so five ask for 2900 or 1900. The
        // limit has to lie within that reach for the end to be met.
        for (int pull = 0; pull < 5; ++pull) {
            press_on_screen(c.from);
            play_on_screen({c.to});
            drag_scroll_view(c.from, 0);
            stop_headless_script();
        }
        EXPECT_EQ(port.port_rect.left, c.left) << c.what;
        EXPECT_EQ(port.port_rect.top, c.top) << c.what;
    }
}

}  // namespace
