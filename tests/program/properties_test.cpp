// Property checks and equations as a user makes them with the tools of the
// tool bar: "Perpendicular" on two segments answering after one more click,
// where its framed box followed the pointer, and changing its answer as an
// end is dragged, "Pertenece" on a circle and on an arc, undo and redo of
// a check, and "Ecuación y coordenadas" on a line and a circle in the
// default axes and in polar axes.
#include <gtest/gtest.h>

#include <string>

#include "tests/program/headless.h"
#include "tests/program/script_steps.h"

namespace {

constexpr uint8_t WHITE = 15;

// The group of the property checks and the measurements' group, where
// "Ecuación y coordenadas" is; "Arco" among the circles, "Mostrar ejes"
// among the appearance tools.
constexpr int CHECKS_BUTTON = 212, MEASURES_BUTTON = 236;
constexpr GroupItem PERPENDICULAR_TOOL{CHECKS_BUTTON, 94}, MEMBER_TOOL{CHECKS_BUTTON, 130},
    EQUATION_TOOL{MEASURES_BUTTON, 130}, ARC_TOOL{CIRCLES_BUTTON, 76}, SHOW_AXES_TOOL{APPEARANCE_BUTTON, 172};

const std::string point_tool = choose_quick(POINTS_BUTTON);
const std::string line_tool = choose_quick(LINES_BUTTON);
const std::string circle_tool = choose_quick(CIRCLES_BUTTON);
std::string choose(GroupItem tool) { return choose_from_group(tool, 40); }

const std::string put_pointer_away = move_to({620, 460});
const std::string at_rest = escape_to_pointer() + put_pointer_away;

// The columns of the first and the last pixel in the rows [y0, y1) of the
// drawing that are neither white nor `except`; {-1, -1} when there is none.
struct Extent {
    int left = -1, right = -1;
    int width() const { return left < 0 ? 0 : right - left + 1; }
};
Extent ink_extent(const ScreenDump& d, int y0, int y1, uint8_t except = WHITE) {
    Extent e;
    for (int y = y0; y < y1; y++)
        for (int x = 4; x < 636; x++) {
            if (d.at(x, y) == WHITE || d.at(x, y) == except) continue;
            if (e.left < 0 || x < e.left) e.left = x;
            e.right = std::max(e.right, x);
        }
    return e;
}

std::string drag_from_to(Spot from, Spot to) {
    return move_to(from) + press_at(from, 25) + pull_to(halfway(from, to)) + pull_to(to) + let_go_at(to) +
           put_pointer_away;
}

// ---------------------------------------------------------- the checks

// The click that places a check's answer, and the rows its answer takes.
constexpr Spot PLACEMENT{250, 286};
constexpr int ANSWER_TOP = PLACEMENT.y - 14, ANSWER_BOTTOM = PLACEMENT.y + 14;

Extent answer_extent(const ScreenDump& d) { return ink_extent(d, ANSWER_TOP, ANSWER_BOTTOM); }

// A horizontal segment above the answer's rows and a vertical one below.
constexpr Spot A{200, 150}, B{400, 150}, C{450, 320}, D{450, 420}, D_AWAY{520, 420};
const std::string two_segments = choose(SEGMENT_TOOL) + click_at(A) + click_at(B) + click_at(C) + click_at(D);
const std::string perpendicular_check = choose(PERPENDICULAR_TOOL) + click_at(halfway(A, B)) +
                                        click_at(halfway(C, D));

// The two picks show no answer yet; the click that follows, on empty space,
// shows "Los objetos son perpendiculares"; D dragged aside makes it "Los
// objetos no son perpendiculares", a wider text, and dragged back gives the
// first screen again.
TEST(Properties, PerpendicularAnswersAtTheNextClickAndFollowsADraggedEnd) {
    ProgramRun run = run_headless(dismiss_about_box() + two_segments + perpendicular_check + put_pointer_away +
                                  "dump picked\n" + click_at(PLACEMENT) + at_rest + "dump holds\n" +
                                  drag_from_to(D, D_AWAY) + "dump fails\n" + drag_from_to(D_AWAY, D) +
                                  "dump holds_again\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(answer_extent(read_dump(run, "picked")).width(), 0);
    const ScreenDump holds = read_dump(run, "holds");
    const Extent yes = answer_extent(holds), no = answer_extent(read_dump(run, "fails"));
    EXPECT_GT(yes.width(), 120);  // one line, the whole answer
    EXPECT_GT(no.width(), yes.width() + 10);
    EXPECT_EQ(no.left, yes.left);
    EXPECT_EQ(holds.pixels, read_dump(run, "holds_again").pixels);
}

// After the picks, the 150 x 20 framed box of the answer is centred on the
// pointer and follows it; the placement click puts the answer inside the
// frame where it stood.
TEST(Properties, TheFramedBoxFollowsThePointerAndTheAnswerTakesItsPlace) {
    constexpr Spot FIRST{300, 260}, THEN{250, 286};
    ProgramRun run = run_headless(dismiss_about_box() + two_segments + perpendicular_check + move_to(FIRST, 10) +
                                  "dump first\n" + move_to(THEN, 10) + "dump then\n" + click_at(THEN) + at_rest +
                                  "dump placed\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const ScreenDump first = read_dump(run, "first"), then = read_dump(run, "then");
    // The frame's outline through the pointer's column and row, its inside
    // left clear; gone from where the pointer was.
    EXPECT_NE(first.at(FIRST.x, FIRST.y - 10), WHITE);
    EXPECT_NE(first.at(FIRST.x - 75, FIRST.y), WHITE);
    EXPECT_EQ(first.at(FIRST.x, FIRST.y), WHITE);
    EXPECT_EQ(then.at(FIRST.x, FIRST.y - 10), WHITE);
    const Extent frame = ink_extent(then, THEN.y - 10, THEN.y + 11);
    EXPECT_EQ(frame.left, THEN.x - 75);
    EXPECT_EQ(frame.width(), 151);
    // The answer starts inside the frame's left edge, on the frame's rows
    // alone (wider than the frame: its box fits the text).
    const ScreenDump placed = read_dump(run, "placed");
    const Extent answer = ink_extent(placed, THEN.y - 10, THEN.y + 11);
    EXPECT_GT(answer.left, frame.left);
    EXPECT_LE(answer.left, frame.left + 3);
    EXPECT_GT(answer.width(), 120);
    EXPECT_EQ(ink_extent(placed, THEN.y - 30, THEN.y - 10).width(), 0);
    EXPECT_EQ(ink_extent(placed, THEN.y + 11, THEN.y + 30).width(), 0);
}

// Undone, the check and its answer go; redone, it comes back with both its
// answers: the dragged end changes it to the other one as before.
TEST(Properties, UndoAndRedoOfACheckKeepBothItsAnswers) {
    ProgramRun run = run_headless(dismiss_about_box() + two_segments + perpendicular_check + click_at(PLACEMENT) +
                                  at_rest + "dump holds\n" + undo() + put_pointer_away + "dump undone\n" + undo() +
                                  put_pointer_away + "dump redone\n" + drag_from_to(D, D_AWAY) + "dump fails\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const Extent yes = answer_extent(read_dump(run, "holds"));
    EXPECT_EQ(answer_extent(read_dump(run, "undone")).width(), 0);
    const Extent redone = answer_extent(read_dump(run, "redone")), no = answer_extent(read_dump(run, "fails"));
    EXPECT_EQ(redone.left, yes.left);
    EXPECT_EQ(redone.width(), yes.width());
    EXPECT_GT(no.width(), yes.width() + 10);
}

// The click after the picks places the answer even on one of the segments:
// it picks nothing more, and the answer (black, wherever it stands) tells
// that they are perpendicular.
TEST(Properties, ThePlacementClickOnASegmentPlacesTheAnswer) {
    ProgramRun run = run_headless(dismiss_about_box() + two_segments + perpendicular_check +
                                  click_at(halfway(A, B)) + at_rest + "dump placed\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const ScreenDump placed = read_dump(run, "placed");
    int black = 0, widest = 0;
    for (int y = 70; y < 470; y++) {
        int left = -1, right = -1;
        for (int x = 4; x < 636; x++)
            if (placed.at(x, y) == 0) {
                if (left < 0) left = x;
                right = x;
                black++;
            }
        widest = std::max(widest, left < 0 ? 0 : right - left + 1);
    }
    EXPECT_GT(black, 100);
    // "Los objetos son perpendiculares" on one line (180 pixels), not "Los
    // objetos no son perpendiculares" (198).
    EXPECT_GT(widest, 120);
    EXPECT_LT(widest, 190);
}

// A circle about O, of radius 100, above the answer's rows; P, on it, made
// first so that the circle goes through it.
constexpr Spot O{300, 150}, P{360, 230}, ON_CIRCLE{200, 150};
// The arc from ARC_START through ARC_MIDDLE to ARC_END on the same circle;
// OFF_ARC on the circle across the chord, ON_ARC on the arc.
constexpr Spot ARC_START{360, 70}, ARC_MIDDLE{200, 150}, ARC_END{360, 230}, OFF_ARC{400, 150}, ON_ARC{220, 210},
    ON_ARC_CURVE{213, 100};

std::string member_answer(const std::string& figure, Spot point, Spot object) {
    return dismiss_about_box() + figure + choose(MEMBER_TOOL) + click_at(point) + click_at(object) +
           click_at(PLACEMENT) + at_rest + "dump answer\n";
}

// "Este punto está sobre el objeto" is narrower than "Este punto no está
// sobre el objeto".
TEST(Properties, PerteneceHoldsOnACircleAndOnAnArcButNotAcrossItsChord) {
    const std::string circle = point_tool + click_at(P) + circle_tool + click_at(O) + click_at(P);
    const std::string arc = point_tool + click_at(OFF_ARC) + click_at(ON_ARC) + choose(ARC_TOOL) +
                            click_at(ARC_START) + click_at(ARC_MIDDLE) + click_at(ARC_END);
    ProgramRun on_circle = run_headless(member_answer(circle, P, ON_CIRCLE));
    ProgramRun on_arc = run_headless(member_answer(arc, ON_ARC, ON_ARC_CURVE));
    ProgramRun off_arc = run_headless(member_answer(arc, OFF_ARC, ON_ARC_CURVE));
    for (const ProgramRun* run : {&on_circle, &on_arc, &off_arc}) ASSERT_EQ(run->exit_code, 0) << run->output;
    const Extent circle_yes = answer_extent(read_dump(on_circle, "answer"));
    const Extent arc_yes = answer_extent(read_dump(on_arc, "answer")), arc_no = answer_extent(read_dump(off_arc, "answer"));
    EXPECT_GT(circle_yes.width(), 120);
    EXPECT_EQ(arc_yes.width(), circle_yes.width());
    EXPECT_GT(arc_no.width(), arc_yes.width() + 10);
}

// ------------------------------------------------------------ equations

constexpr uint8_t BLACK = 0;

// The rectangle of the black pixels within [x0, x1) x [y0, y1): the text of
// an equation; an empty one (left -1) when there are none.
struct Bounds {
    int left = -1, top = -1, right = -1, bottom = -1;
    int width() const { return left < 0 ? 0 : right - left + 1; }
};
Bounds black_bounds(const ScreenDump& d, int x0, int y0, int x1, int y1) {
    Bounds b;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            if (d.at(x, y) != BLACK) continue;
            if (b.left < 0) b = {x, y, x, y};
            b.left = std::min(b.left, x), b.right = std::max(b.right, x), b.bottom = y;
        }
    return b;
}

const std::string show_axes = choose(SHOW_AXES_TOOL) + "wait 20\n";

// A line through L1 along the direction to L2 (a click on empty space), its
// slope not a small fraction in the default axes; the equation's click on
// it at ON_LINE puts the text's top left there.
constexpr Spot L1{103, 150}, L2{500, 361}, ON_LINE{301, 255};
const std::string line_equation = dismiss_about_box() + show_axes + line_tool + click_at(L1) + click_at(L2) +
                                  choose(EQUATION_TOOL) + click_at(ON_LINE) + put_pointer_away;
// Where the equation's text is looked for.
Bounds equation_near(const ScreenDump& d, Spot at) { return black_bounds(d, at.x - 60, at.y - 50, at.x + 260, at.y + 50); }

// The new equation is in the explicit form, "y = -0.53x + 0.29", at the
// click; "+" writes one decimal more in each of its two numbers; Tab writes
// the general form, and Tab again the explicit one as it was.
TEST(Properties, TabSwitchesALinesEquationBetweenItsFormsAndPlusAddsADecimal) {
    ProgramRun run = run_headless(line_equation + "dump two\n" + press_key("+") + "dump three\n" + press_key("Tab") +
                                  "dump general\n" + press_key("Tab") + "dump explicit\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const ScreenDump three = read_dump(run, "three");
    const Bounds two_digits = equation_near(read_dump(run, "two"), ON_LINE), three_digits = equation_near(three, ON_LINE);
    EXPECT_NEAR(two_digits.left, ON_LINE.x, 4);
    EXPECT_NEAR(two_digits.top, ON_LINE.y, 6);
    EXPECT_GT(two_digits.width(), 60);
    EXPECT_EQ(three_digits.left, two_digits.left);
    EXPECT_NEAR(three_digits.width() - two_digits.width(), 14, 4);  // two digits more
    const ScreenDump general = read_dump(run, "general");
    EXPECT_NE(general.pixels, three.pixels);
    EXPECT_GT(equation_near(general, ON_LINE).width(), three_digits.width() + 20);  // "5.315x + 10y - 2.889 = 0"
    EXPECT_EQ(three.pixels, read_dump(run, "explicit").pixels);
}

// The box dragged 40 pixels across the line stays attached 20 pixels off
// it, and goes with the line when L1 is dragged; dragged 100 pixels further
// it is released and stays where it was dropped; dropped 5 pixels off the
// line it follows it again. Steps across the line are along its normal
// (0.469, -0.883), rounded.
TEST(Properties, AnEquationsBoxStaysAttachedNearItsLineAndIsReleasedFarFromIt) {
    constexpr Spot GRAB{340, 260}, L1_DOWN{L1.x, L1.y + 40};
    const Spot off_20{9, -18}, off_120{56, -106}, off_5{2, -4};
    auto grab_at_offset = [&](Spot off) { return Spot{GRAB.x + off.x, GRAB.y + off.y}; };
    const std::string line_down = drag_from_to(L1, L1_DOWN), line_up = drag_from_to(L1_DOWN, L1);
    const std::string script =
        line_equation + at_rest + "dump start\n" + drag_from_to(GRAB, {GRAB.x + 19, GRAB.y - 35}) +
        "dump attached\n" + line_down + "dump attached_moved\n" + line_up +
        drag_from_to(grab_at_offset(off_20), {GRAB.x + off_20.x + 47, GRAB.y + off_20.y - 88}) + "dump released\n" +
        line_down + "dump released_moved\n" + line_up +
        drag_from_to(grab_at_offset(off_120), {GRAB.x + off_120.x - 54, GRAB.y + off_120.y + 102}) +
        "dump near\n" + line_down + "dump near_moved\n";
    ProgramRun run = run_headless(script);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const Bounds start = equation_near(read_dump(run, "start"), ON_LINE);
    ASSERT_GT(start.width(), 60);
    const struct {
        const char* dump;
        Spot moved;  // from the start
    } steps[] = {
        {"attached", off_20},  {"attached_moved", {off_20.x, off_20.y + 40}},
        {"released", off_120}, {"released_moved", off_120},
        {"near", off_5},       {"near_moved", {off_5.x, off_5.y + 40}},
    };
    for (const auto& step : steps) {
        const Spot expected{start.left + step.moved.x, start.top + step.moved.y};
        const Bounds b = black_bounds(read_dump(run, step.dump), expected.x - 20, expected.y - 20, expected.x + 240,
                                      expected.y + 30);
        EXPECT_NEAR(b.left, expected.x, 2) << step.dump;
        EXPECT_NEAR(b.top, expected.y, 2) << step.dump;
    }
}

// A circle about CENTRE of the radius that the click at ON_RIM shows, its
// equation asked for at its top; the centre dragged to MOVED_CENTRE, the
// equation changes and reads as that of a circle made there, at the same
// place.
TEST(Properties, ACirclesEquationIsWrittenAgainAfterItsCentreIsDragged) {
    constexpr int RADIUS = 67;  // |ON_RIM - CENTRE|, rounded
    constexpr Spot CENTRE{340, 200}, ON_RIM{400, 170}, MOVED_CENTRE{370, 230},
        TOP_AFTER{MOVED_CENTRE.x, MOVED_CENTRE.y - RADIUS};
    auto circle_equation = [&](Spot centre, Spot top) {
        return dismiss_about_box() + show_axes + circle_tool + click_at(centre) + click_at(ON_RIM) +
               choose(EQUATION_TOOL) + click_at(top) + at_rest;
    };
    ProgramRun dragged = run_headless(circle_equation(CENTRE, {CENTRE.x, CENTRE.y - RADIUS}) + "dump before\n" +
                                      drag_from_to(CENTRE, MOVED_CENTRE) + "dump after\n");
    ProgramRun made = run_headless(circle_equation(MOVED_CENTRE, TOP_AFTER) + "dump made\n");
    ASSERT_EQ(dragged.exit_code, 0) << dragged.output;
    ASSERT_EQ(made.exit_code, 0) << made.output;
    const ScreenDump before = read_dump(dragged, "before"), after = read_dump(dragged, "after"),
                     fresh = read_dump(made, "made");
    const Bounds old_text = equation_near(before, {CENTRE.x, CENTRE.y - RADIUS});
    const Bounds text = equation_near(after, TOP_AFTER), fresh_text = equation_near(fresh, TOP_AFTER);
    ASSERT_GT(text.width(), 60);
    EXPECT_EQ(text.left, fresh_text.left);
    EXPECT_EQ(text.top, fresh_text.top);
    EXPECT_EQ(text.width(), fresh_text.width());
    // The same text as the new circle's, not the text of before moved along.
    int unlike_fresh = 0, unlike_before = 0;
    for (int y = 0; y <= text.bottom - text.top; y++)
        for (int x = 0; x <= text.right - text.left; x++) {
            const bool ink = after.at(text.left + x, text.top + y) == BLACK;
            unlike_fresh += ink != (fresh.at(text.left + x, text.top + y) == BLACK);
            unlike_before += ink != (before.at(old_text.left + x, old_text.top + y) == BLACK);
        }
    EXPECT_EQ(unlike_fresh, 0);
    EXPECT_GT(unlike_before, 20);
}

// The default axes selected and made polar with Tab: a line through their
// origin reads "t = 30.11°" (a short text), one beside it "r = p/cos(t - φ)"
// with its numbers.
TEST(Properties, InPolarAxesALineThroughTheOriginReadsItsAngle) {
    constexpr Spot ORIGIN{320, 274}, ON_X_AXIS{450, 274}, TOWARDS{420, 216}, ON_RAY{370, 245};
    constexpr Spot BESIDE{320, 354}, TOWARDS_BESIDE{420, 296}, ON_RAY_BESIDE{370, 325};
    auto polar_equation = [&](Spot through, Spot towards, Spot on) {
        return dismiss_about_box() + show_axes + escape_to_pointer() + click_at(ON_X_AXIS) + press_key("Tab") +
               line_tool + click_at(through) + click_at(towards) + choose(EQUATION_TOOL) + click_at(on) + at_rest +
               "dump polar\n";
    };
    ProgramRun origin = run_headless(polar_equation(ORIGIN, TOWARDS, ON_RAY));
    ProgramRun beside = run_headless(polar_equation(BESIDE, TOWARDS_BESIDE, ON_RAY_BESIDE));
    ASSERT_EQ(origin.exit_code, 0) << origin.output;
    ASSERT_EQ(beside.exit_code, 0) << beside.output;
    const Bounds angle = equation_near(read_dump(origin, "polar"), ON_RAY);
    const Bounds distance = equation_near(read_dump(beside, "polar"), ON_RAY_BESIDE);
    EXPECT_GT(angle.width(), 30);
    EXPECT_LT(angle.width(), 80);
    EXPECT_GT(distance.width(), angle.width() + 40);
}

}  // namespace
