// Macros as a user makes them from the tool bar: a triangle's centroid
// recorded with "Objeto inicial", "Objeto final" and "Definir macro",
// replayed from the macro group on other points where the hand puts the
// same point, and following a drag; a built-in tool's name refused in the
// dialog; "Compás" on three points and on a segment and a point, and "Suma
// de vectores", against the same constructions made by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/program/headless.h"
#include "tests/program/script_steps.h"

namespace {

constexpr uint8_t POINT = 12, CIRCLE = 9;
constexpr int LEFT = 2, TOP = 70, RIGHT = 638, BOTTOM = 478;

constexpr int MACRO_BUTTON = 178;
constexpr GroupItem POINT_TOOL{POINTS_BUTTON, 59}, POINT_ON_OBJECT_TOOL{POINTS_BUTTON, 77}, LINE_TOOL{LINES_BUTTON, 59}, VECTOR_TOOL{LINES_BUTTON, 110};
constexpr GroupItem INITIAL_OBJECT_TOOL{MACRO_BUTTON, 59}, FINAL_OBJECT_TOOL{MACRO_BUTTON, 76},
    DEFINE_MACRO_TOOL{MACRO_BUTTON, 93}, FIRST_MACRO{MACRO_BUTTON, 110};
constexpr GroupItem VECTOR_SUM_TOOL{CONSTRUCTIONS_BUTTON, 144}, COMPASS_TOOL{CONSTRUCTIONS_BUTTON, 170};
// "Nueva construcción" on the screen, its name preset and selected: its buttons.
constexpr Spot OK_BUTTON{510, 323}, CANCEL_BUTTON{406, 323};
// Its name field, with the caret.
constexpr int NAME_LEFT = 76, NAME_TOP = 165, NAME_RIGHT = 272, NAME_BOTTOM = 193;

const std::string put_pointer_away = move_to({600, 450});

// The about box dismissed first.
ProgramRun run_script(const std::string& script) { return run_headless(dismiss_about_box() + script); }

std::string points_at(const std::vector<Spot>& spots) {
    std::string script = choose_from_group(POINT_TOOL);
    for (Spot s : spots) script += click_at(s);
    return script;
}

// Pixels of the drawing that differ, outside the boxes of 9 x 9 pixels
// about the spots `apart`.
int drawing_differences(const ScreenDump& a, const ScreenDump& b, const std::vector<Spot>& apart = {}) {
    int n = 0;
    for (int y = TOP; y < BOTTOM; y++)
        for (int x = LEFT; x < RIGHT; x++) {
            bool skipped = false;
            for (Spot s : apart) skipped |= std::abs(x - s.x) <= 4 && std::abs(y - s.y) <= 4;
            n += !skipped && a.at(x, y) != b.at(x, y);
        }
    return n;
}

int pixels_changed_anywhere(const ScreenDump& a, const ScreenDump& b) {
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); i++) n += a.pixels[i] != b.pixels[i];
    return n;
}

// A point's marker: its 3 x 3 pixels.
bool marker_at(const ScreenDump& d, Spot p) {
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            if (d.at(p.x + dx, p.y + dy) != POINT) return false;
    return true;
}

// Markers of points in the drawing: pixels of the point colour whose three
// neighbours to the right and below are too, counted once per marker.
int marker_count(const ScreenDump& d) {
    int n = 0;
    for (int y = TOP + 1; y < BOTTOM - 2; y++)
        for (int x = LEFT + 1; x < RIGHT - 2; x++)
            n += d.at(x, y) == POINT && d.at(x + 1, y) == POINT && d.at(x + 2, y) == POINT && d.at(x, y + 2) == POINT &&
                 d.at(x - 1, y) != POINT && d.at(x, y - 1) != POINT;
    return n;
}

// ------------------------------------------------------------ a recorded macro

// The triangle ABC, the midpoints M of BC and N of CA, the medians AM and
// BN and their crossing G: the centroid.
constexpr Spot A{200, 350}, B{400, 350}, C{300, 150}, M{350, 250}, N{250, 250};
constexpr Spot G{300, 283};

std::string centroid_by_hand() {
    return points_at({A, B, C}) + choose_from_group(MIDPOINT_TOOL) + click_at(B) + click_at(C) + click_at(C) +
           click_at(A) + choose_from_group(LINE_TOOL) + click_at(A) + click_at(M) + click_at(B) + click_at(N) +
           choose_from_group(INTERSECTION_TOOL) + click_at(G);
}

std::string define_centroid_macro(const std::string& name_keys = "") {
    std::string script = centroid_by_hand() + choose_from_group(INITIAL_OBJECT_TOOL) + click_at(A) + click_at(B) +
                         click_at(C) + choose_from_group(FINAL_OBJECT_TOOL) + click_at(G) +
                         choose_from_group(DEFINE_MACRO_TOOL) + "wait 10\n";
    if (!name_keys.empty()) script += name_keys;
    return script;
}

// Other points, off the medians, where the centroid falls on (130, 130).
constexpr Spot P{100, 120}, Q{160, 80}, R{130, 190}, CENTROID{130, 130};

TEST(MacroProgram, RecordedCentroidIsReplayedWhereTheHandPutsItAndFollowsADrag) {
    const std::string replay = define_centroid_macro() + click_at(OK_BUTTON) + "wait 10\n" + points_at({P, Q, R}) +
                               choose_from_group(FIRST_MACRO) + click_at(P) + click_at(Q) + click_at(R) +
                               escape_to_pointer() + put_pointer_away + "dump replayed\n" +
                               drag_along(P, {{90, 120}, {70, 120}}) + put_pointer_away + "dump dragged\n";
    const ProgramRun run = run_script(replay);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    SCOPED_TRACE(run.dir);
    // The same figure with the centroid of PQR put there as a free point.
    const std::string by_hand = centroid_by_hand() + points_at({P, Q, R, CENTROID}) + escape_to_pointer() +
                                put_pointer_away + regenerate_drawing() + "dump by_hand\n";
    const ProgramRun hand = run_script(by_hand);
    ASSERT_EQ(hand.exit_code, 0) << hand.output;
    SCOPED_TRACE(hand.dir);

    const ScreenDump replayed = read_dump(run, "replayed");
    EXPECT_TRUE(marker_at(replayed, CENTROID));
    EXPECT_EQ(drawing_differences(replayed, read_dump(hand, "by_hand")), 0) << "no line or midpoint shows";
    // P moved 30 pixels to the left: the centroid moved 10.
    const ScreenDump dragged = read_dump(run, "dragged");
    EXPECT_TRUE(marker_at(dragged, {120, 130}));
    EXPECT_FALSE(marker_at(dragged, CENTROID));
}

TEST(MacroProgram, BuiltInToolNameIsRefusedAndTheDialogStays) {
    const std::string script = define_centroid_macro() + "type Segmento\nwait 2\ndump typed\n" + click_at(OK_BUTTON) +
                               "wait 5\ndump refused\n" + click_at({320, 240}) + "wait 5\ndump dialog_again\n" +
                               click_at(CANCEL_BUTTON) + "wait 5\n" + press_at({MACRO_BUTTON, TOOL_BAR_Y}, 12) +
                               "dump group\n" + release_at({MACRO_BUTTON + 40, INITIAL_OBJECT_TOOL.item_y});
    const ProgramRun run = run_script(script);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    SCOPED_TRACE(run.dir);
    const ScreenDump typed = read_dump(run, "typed"), again = read_dump(run, "dialog_again");
    EXPECT_GT(pixels_changed_anywhere(typed, read_dump(run, "refused")), 100) << "the message shows";
    int changed = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            changed += !(x >= NAME_LEFT && x < NAME_RIGHT && y >= NAME_TOP && y < NAME_BOTTOM) && typed.at(x, y) != again.at(x, y);
    EXPECT_EQ(changed, 0) << "the dialog stays as it was";
    // The group's pull-down ends after its three tools: no macro below them.
    const ScreenDump group = read_dump(run, "group");
    int marked = 0;
    for (int y = 108; y < 125; y++)
        for (int x = MACRO_BUTTON - 6; x < MACRO_BUTTON + 84; x++) marked += group.at(x, y) != 15;
    EXPECT_EQ(marked, 0);
}

// The second definition takes the first macro's name from the pop-up of
// the macros that exist: the macro gets a second method, the group no
// second tool.
TEST(MacroProgram, NameFromThePopUpAddsAMethodToThatMacro) {
    constexpr Spot NAMES_BUTTON{281, 177}, FIRST_LISTED{300, 169};
    const std::string mark_again = choose_from_group(INITIAL_OBJECT_TOOL) + click_at(A) + click_at(B) + click_at(C) +
                                   choose_from_group(FINAL_OBJECT_TOOL) + click_at(G) +
                                   choose_from_group(DEFINE_MACRO_TOOL) + "wait 10\n";
    const std::string script = define_centroid_macro() + "type Baricentro\nwait 2\ndump typed\n" + click_at(OK_BUTTON) +
                               "wait 10\n" + mark_again + press_at(NAMES_BUTTON, 5) + move_to(FIRST_LISTED) +
                               release_at(FIRST_LISTED) + "dump chosen\n" + click_at(OK_BUTTON) + "wait 10\n" +
                               press_at({MACRO_BUTTON, TOOL_BAR_Y}, 12) + "dump group\n" +
                               release_at({MACRO_BUTTON + 40, INITIAL_OBJECT_TOOL.item_y});
    const ProgramRun run = run_script(script);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    SCOPED_TRACE(run.dir);
    const ScreenDump typed = read_dump(run, "typed"), chosen = read_dump(run, "chosen"), group = read_dump(run, "group");
    int field_changes = 0;
    for (int y = NAME_TOP; y < NAME_BOTTOM; y++)
        for (int x = NAME_LEFT; x < NAME_RIGHT; x++) field_changes += typed.at(x, y) != chosen.at(x, y);
    EXPECT_EQ(field_changes, 0) << "the listed name in the field";
    int in_fourth_row = 0, below = 0;
    for (int x = MACRO_BUTTON - 6; x < MACRO_BUTTON + 84; x++) {
        for (int y = FIRST_MACRO.item_y - 5; y < FIRST_MACRO.item_y + 5; y++) in_fourth_row += group.at(x, y) == 0;
        for (int y = FIRST_MACRO.item_y + 16; y < FIRST_MACRO.item_y + 30; y++) below += group.at(x, y) != 15;
    }
    EXPECT_GT(in_fourth_row, 20) << "the macro's item";
    EXPECT_EQ(below, 0) << "no second item";
}

// The icon editor of the dialog: the grid's cell (c, r) on the screen, and
// "Borrar icono".
constexpr int GRID_LEFT = 448, GRID_TOP = 145;
constexpr Spot CLEAR_ICON_BUTTON{389, 221};
Spot cell(int c, int r) { return {GRID_LEFT + 7 * c + 4, GRID_TOP + 7 * r + 4}; }

// The editor starts with the icon of "Definir macro" as the tool bar shows
// it on the macro group's button: the same cells, read in the icon files'
// byte order.
TEST(MacroProgram, IconEditorShowsTheToolBarsIcon) {
    const ProgramRun run = run_script(define_centroid_macro() + "dump dialog\n" + click_at(CANCEL_BUTTON));
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const ScreenDump d = read_dump(run, "dialog");
    constexpr uint8_t WHITE = 15;
    int coloured = 0;
    for (int r = 0; r < 16; r++)
        for (int c = 0; c < 16; c++) coloured += d.at(cell(c, r).x, cell(c, r).y) != WHITE;
    EXPECT_GT(coloured, 20);
    // Where on the button the icon lies: the offset at which every coloured
    // cell finds its colour; there is exactly one.
    int matches = 0;
    for (int oy = TOOL_BAR_Y - 16; oy <= TOOL_BAR_Y; oy++)
        for (int ox = MACRO_BUTTON - 16; ox <= MACRO_BUTTON; ox++) {
            bool all = true;
            for (int r = 0; r < 16 && all; r++)
                for (int c = 0; c < 16 && all; c++) {
                    const uint8_t colour = d.at(cell(c, r).x, cell(c, r).y);
                    all = colour == WHITE || d.at(ox + c, oy + r) == colour;
                }
            matches += all;
        }
    EXPECT_EQ(matches, 1);
}

// The pointer's path over the cells c0 .. c1 of row r, one cell a step.
std::vector<Spot> row_of_cells(int c0, int c1, int r) {
    std::vector<Spot> path;
    for (int c = c0; c <= c1; c++) path.push_back(cell(c, r));
    return path;
}

// The icon drawn in the editor becomes the macro's: chosen, the macro shows
// it on the group's button.
TEST(MacroProgram, DrawnIconShowsOnTheToolBar) {
    const std::string script = define_centroid_macro() + click_at(CLEAR_ICON_BUTTON) +
                               drag_along(cell(2, 5), row_of_cells(3, 12, 5)) + "dump drawn\n" +
                               click_at(OK_BUTTON) + "wait 10\n" + choose_from_group(FIRST_MACRO) + put_pointer_away +
                               "dump chosen\n";
    const ProgramRun run = run_script(script);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const ScreenDump drawn = read_dump(run, "drawn"), chosen = read_dump(run, "chosen");
    // The one row of black cells, 2 to 12, on the button: a run of eleven
    // black pixels in a row, with white around it.
    int runs = 0;
    for (int y = TOOL_BAR_Y - 16; y <= TOOL_BAR_Y + 16; y++)
        for (int x = MACRO_BUTTON - 16; x <= MACRO_BUTTON + 4; x++) {
            bool run11 = chosen.at(x - 1, y) != 0 && chosen.at(x + 11, y) != 0;
            for (int k = 0; k < 11 && run11; k++) run11 = chosen.at(x + k, y) == 0;
            runs += run11 && chosen.at(x, y - 1) != 0 && chosen.at(x, y + 1) != 0;
        }
    EXPECT_EQ(drawn.at(cell(12, 5).x, cell(12, 5).y), 0);
    EXPECT_EQ(runs, 1);
}

// A stroke takes its colour from its first cell: the swatch's black on a
// white cell, white on a black one; the grid's last pixel paints cell 15.
TEST(MacroProgram, IconStrokesTakeTheColourOfTheirFirstCell) {
    const std::string script = define_centroid_macro() + click_at(CLEAR_ICON_BUTTON) + "wait 3\ndump cleared\n" +
                               drag_along(cell(2, 2), {cell(3, 2), cell(4, 2), cell(5, 2)}) + "dump painted\n" +
                               drag_along(cell(3, 2), {cell(4, 2)}) + drag_along({GRID_LEFT + 112, cell(0, 0).y}, {{GRID_LEFT + 112, cell(0, 0).y}}) +
                               "dump erased\n" + click_at(CANCEL_BUTTON);
    const ProgramRun run = run_script(script);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    SCOPED_TRACE(run.dir);
    constexpr uint8_t BLACK = 0, WHITE = 15;
    const ScreenDump cleared = read_dump(run, "cleared"), painted = read_dump(run, "painted"), erased = read_dump(run, "erased");
    for (int c = 0; c < 16; c++) EXPECT_EQ(cleared.at(cell(c, 2).x, cell(c, 2).y), WHITE) << "cleared cell " << c;
    const uint8_t after_painting[] = {WHITE, WHITE, BLACK, BLACK, BLACK, BLACK, WHITE};
    const uint8_t after_erasing[] = {WHITE, WHITE, BLACK, WHITE, WHITE, BLACK, WHITE};
    for (int c = 0; c < 7; c++) {
        EXPECT_EQ(painted.at(cell(c, 2).x, cell(c, 2).y), after_painting[c]) << "painted cell " << c;
        EXPECT_EQ(erased.at(cell(c, 2).x, cell(c, 2).y), after_erasing[c]) << "erased cell " << c;
    }
    EXPECT_EQ(erased.at(cell(15, 0).x, cell(15, 0).y), BLACK) << "the grid's last pixel belongs to cell 15";
    EXPECT_EQ(painted.at(cell(15, 0).x, cell(15, 0).y), WHITE);
}

// A point on a segment, recorded with the segment as initial object: its
// replays put it at a place the seeded generator chooses, on the segment,
// the same in every headless run.
TEST(MacroProgram, RandomPlacesRepeatFromRunToRun) {
    constexpr Spot S0{200, 300}, S1{400, 300}, ON{300, 300}, T0{150, 400}, T1{450, 400};
    const std::string script = choose_from_group(SEGMENT_TOOL) + click_at(S0) + click_at(S1) +
                               choose_from_group(POINT_ON_OBJECT_TOOL) + click_at(ON) +
                               choose_from_group(INITIAL_OBJECT_TOOL) + click_at({250, 300}) +
                               choose_from_group(FINAL_OBJECT_TOOL) + click_at(ON) + choose_from_group(DEFINE_MACRO_TOOL) +
                               "wait 10\n" + click_at(OK_BUTTON) + "wait 10\n" + choose_from_group(SEGMENT_TOOL) +
                               click_at(T0) + click_at(T1) + choose_from_group(FIRST_MACRO) + click_at({200, 400}) +
                               escape_to_pointer() + put_pointer_away + "dump placed\n";
    const ProgramRun first = run_script(script), second = run_script(script);
    ASSERT_EQ(first.exit_code, 0) << first.output;
    ASSERT_EQ(second.exit_code, 0) << second.output;
    const ScreenDump placed = read_dump(first, "placed");
    EXPECT_EQ(pixels_changed_anywhere(placed, read_dump(second, "placed")), 0);
    int on_segment = 0;
    for (int x = T0.x + 3; x < T1.x - 3; x++) on_segment += marker_at(placed, {x, T0.y});
    EXPECT_EQ(on_segment, 1) << "one point placed between the ends";
}

// A macro on a segment, replayed on a side of a triangle: the side's ends
// stand for the segment's, as the midpoint tool takes them by hand.
TEST(MacroProgram, SegmentMacroTakesATrianglesSide) {
    constexpr Spot S0{100, 300}, S1{200, 300}, MID{150, 300};
    constexpr Spot T0{300, 350}, T1{400, 250}, T2{450, 400}, SIDE{325, 325}, SIDE_MIDDLE{350, 300};
    const std::string triangle = choose_from_group(TRIANGLE_TOOL) + click_at(T0) + click_at(T1) + click_at(T2);
    const std::string segment = choose_from_group(SEGMENT_TOOL) + click_at(S0) + click_at(S1) +
                                choose_from_group(MIDPOINT_TOOL) + click_at({120, 300});
    const std::string script = segment + choose_from_group(INITIAL_OBJECT_TOOL) + click_at({180, 300}) +
                               choose_from_group(FINAL_OBJECT_TOOL) + click_at(MID) +
                               choose_from_group(DEFINE_MACRO_TOOL) + "wait 10\n" + click_at(OK_BUTTON) + "wait 10\n" +
                               triangle + choose_from_group(FIRST_MACRO) + click_at(SIDE) + escape_to_pointer() +
                               put_pointer_away + "dump replayed\n";
    const ProgramRun run = run_script(script);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    SCOPED_TRACE(run.dir);
    const ProgramRun hand = run_script(segment + triangle + choose_from_group(MIDPOINT_TOOL) + click_at(SIDE) +
                                       escape_to_pointer() + put_pointer_away + "dump by_hand\n");
    ASSERT_EQ(hand.exit_code, 0) << hand.output;
    SCOPED_TRACE(hand.dir);
    const ScreenDump replayed = read_dump(run, "replayed");
    EXPECT_TRUE(marker_at(replayed, MID));
    EXPECT_TRUE(marker_at(replayed, SIDE_MIDDLE));
    EXPECT_EQ(drawing_differences(replayed, read_dump(hand, "by_hand")), 0);
}

// ------------------------------------------------------------ texts in a macro

// The segment ST measured (200 pixels, 6,67 cm) and twice its length made
// in the calculator and placed; recorded from S and T to the measurement
// and the formula, and replayed on P and Q with one more click that places
// the texts.
constexpr Spot S{200, 200}, T{400, 200}, ST_LENGTH{320, 209}, FORMULA_PLACE{310, 300}, FORMULA_TEXT{390, 302};
constexpr int MEASUREMENT_BUTTON = 236;
constexpr GroupItem LENGTH_TOOL{MEASUREMENT_BUTTON, 59}, CALCULATE_TOOL{MEASUREMENT_BUTTON, 148};
constexpr Spot EQUALS_KEY{464, 434}, RESULT_BOX{520, 433}, EXPRESSION_FIELD{300, 432};

std::string measure_and_double() {
    return choose_from_group(SEGMENT_TOOL) + click_at(S) + click_at(T) + choose_quick(MEASUREMENT_BUTTON) +
           click_at({300, 200}) + put_pointer_away + choose_from_group(CALCULATE_TOOL) + "wait 5\n" +
           "type 2*\nwait 3\n" + click_at(ST_LENGTH) + "wait 3\n" + click_at(EQUALS_KEY) + "wait 5\n" +
           click_at(RESULT_BOX) + move_to({FORMULA_PLACE.x - 10, FORMULA_PLACE.y}) + move_to(FORMULA_PLACE, 20) +
           click_at(FORMULA_PLACE) + "wait 5\n" + escape_to_pointer() + put_pointer_away;
}

// The replay on P2 and Q2, with its extra click at PLACEMENT: the
// measurement's text has its corner there, far from P2Q2, so it keeps its
// place as a measurement's text dropped there by hand does; the formula's
// text lies below it, the band moved down by the measurement text's 15
// pixels. By hand, the same texts: P2Q2 measured at
// a click on it, its text dragged to PLACEMENT, and the result placed with
// the calculator's box (30 x 12, centred on the pointer) at the corner the
// band gives.
constexpr Spot P2{100, 120}, Q2{250, 120}, Q2_MOVED{280, 120}, PLACEMENT{450, 130};
constexpr Spot ON_P2Q2{175, 120}, RESULT_CORNER{450, 145};
// Where the texts lie: right of everything else in both figures; the
// measurement's rows above the result's.
constexpr int TEXTS_LEFT = 430, TEXTS_TOP = 125, TEXTS_RIGHT = 600, TEXTS_BOTTOM = 170;
constexpr int RESULT_TOP = RESULT_CORNER.y;

int texts_differences(const ScreenDump& a, const ScreenDump& b, int top = TEXTS_TOP, int bottom = TEXTS_BOTTOM) {
    int n = 0;
    for (int y = top; y < bottom; y++)
        for (int x = TEXTS_LEFT; x < TEXTS_RIGHT; x++) n += a.at(x, y) != b.at(x, y);
    return n;
}

int texts_ink(const ScreenDump& d, int top = TEXTS_TOP, int bottom = TEXTS_BOTTOM) {
    int n = 0;
    for (int y = top; y < bottom; y++)
        for (int x = TEXTS_LEFT; x < TEXTS_RIGHT; x++) n += d.at(x, y) != 15;
    return n;
}

std::string measure_and_double_by_hand() {
    constexpr Spot grab{ON_P2Q2.x + 6, ON_P2Q2.y + 6}, result_click{RESULT_CORNER.x + 15, RESULT_CORNER.y + 6};
    return choose_from_group(SEGMENT_TOOL) + click_at(P2) + click_at(Q2) + choose_from_group(LENGTH_TOOL) +
           click_at(ON_P2Q2) + escape_to_pointer() + put_pointer_away +
           drag_along(grab, {{300, 125}, {PLACEMENT.x + 6, PLACEMENT.y + 6}}) + click_at({600, 350}) +
           put_pointer_away + choose_from_group(CALCULATE_TOOL) + "wait 5\n" + click_at(EXPRESSION_FIELD) +
           "type 2*\nwait 3\n" +
           click_at({PLACEMENT.x + 10, PLACEMENT.y + 8}) + "wait 3\n" + click_at(EQUALS_KEY) + "wait 5\n" +
           click_at(RESULT_BOX) + move_to({result_click.x - 10, result_click.y}) + move_to(result_click, 20) +
           click_at(result_click) + "wait 5\n" + escape_to_pointer() + put_pointer_away;
}

TEST(MacroProgram, MeasurementAndFormulaStepsPlaceTheirTextsAtTheExtraClick) {
    const std::string drag_q2 = drag_along(Q2, {{265, 120}, Q2_MOVED}) + put_pointer_away;
    const std::string script = measure_and_double() + choose_from_group(INITIAL_OBJECT_TOOL) + click_at(S) +
                               click_at(T) + choose_from_group(FINAL_OBJECT_TOOL) + click_at(ST_LENGTH) +
                               click_at(FORMULA_TEXT) + choose_from_group(DEFINE_MACRO_TOOL) + "wait 10\n" +
                               click_at(OK_BUTTON) + "wait 10\n" + points_at({P2, Q2}) +
                               choose_from_group(FIRST_MACRO) + click_at(P2) + click_at(Q2) + put_pointer_away +
                               "dump waiting\n" + click_at(PLACEMENT) + "wait 5\n" + escape_to_pointer() +
                               put_pointer_away + "dump replayed\n" + drag_q2 + "dump dragged\n" +
                               regenerate_drawing() + "dump regenerated\n";
    const ProgramRun run = run_script(script);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    SCOPED_TRACE(run.dir);
    EXPECT_EQ(run.errors.find("Esto texto"), std::string::npos) << run.errors;
    const ProgramRun hand = run_script(measure_and_double() + measure_and_double_by_hand() + "dump by_hand\n" +
                                       drag_q2 + "dump by_hand_dragged\n");
    ASSERT_EQ(hand.exit_code, 0) << hand.output;
    SCOPED_TRACE(hand.dir);

    const ScreenDump replayed = read_dump(run, "replayed"), dragged = read_dump(run, "dragged");
    EXPECT_EQ(texts_ink(read_dump(run, "waiting")), 0) << "nothing placed before the extra click";
    EXPECT_GT(texts_ink(replayed), 200);
    // "5,00 cm", and "6,00 cm" once P2Q2 is 6,00 cm, where the hand put it.
    EXPECT_EQ(texts_differences(replayed, read_dump(hand, "by_hand"), TEXTS_TOP, RESULT_TOP), 0);
    EXPECT_EQ(texts_differences(dragged, read_dump(hand, "by_hand_dragged"), TEXTS_TOP, RESULT_TOP), 0);
    EXPECT_GT(texts_differences(replayed, dragged, TEXTS_TOP, RESULT_TOP), 0) << "the measurement follows the drag";
    // Below it the replayed text shows the result alone (a replayed text
    // holds its numbers, not the words placed with them): "10,00 cm", then
    // "12,00 cm".
    EXPECT_GT(texts_ink(replayed, RESULT_TOP, TEXTS_BOTTOM), 100);
    EXPECT_GT(texts_differences(replayed, dragged, RESULT_TOP, TEXTS_BOTTOM), 10) << "the result follows the drag";
    EXPECT_EQ(drawing_differences(dragged, read_dump(run, "regenerated")), 0);
}

// Two measurements, of ST and of TU, recorded from S, T and U: replayed on
// P2, Q2 and R2, the first text has its corner at the extra click and the
// second lies in the band below it, as the two texts dragged there by hand.
TEST(MacroProgram, TwoMeasurementsAreReplayedOneBelowTheOther) {
    constexpr Spot U{400, 300}, TU_MIDDLE{400, 250}, TU_LENGTH{420, 258}, R2{250, 180}, ON_Q2R2{250, 150};
    const std::string script = choose_from_group(SEGMENT_TOOL) + click_at(S) + click_at(T) + click_at(T) + click_at(U) +
                               choose_from_group(LENGTH_TOOL) + click_at({300, 200}) + click_at(TU_MIDDLE) +
                               escape_to_pointer() + choose_from_group(INITIAL_OBJECT_TOOL) + click_at(S) +
                               click_at(T) + click_at(U) + choose_from_group(FINAL_OBJECT_TOOL) + click_at(ST_LENGTH) +
                               click_at(TU_LENGTH) + choose_from_group(DEFINE_MACRO_TOOL) + "wait 10\n" +
                               click_at(OK_BUTTON) + "wait 10\n" + points_at({P2, Q2, R2}) +
                               choose_from_group(FIRST_MACRO) + click_at(P2) + click_at(Q2) + click_at(R2) +
                               click_at(PLACEMENT) + "wait 5\n" + escape_to_pointer() + put_pointer_away +
                               "dump replayed\n";
    const ProgramRun run = run_script(script);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    SCOPED_TRACE(run.dir);
    const auto text_dragged = [](Spot from, Spot to) {
        return drag_along({from.x + 6, from.y + 6}, {{300, 160}, {to.x + 6, to.y + 6}}) + click_at({600, 350});
    };
    const std::string by_hand = choose_from_group(SEGMENT_TOOL) + click_at(P2) + click_at(Q2) + click_at(Q2) +
                                click_at(R2) + choose_from_group(LENGTH_TOOL) + click_at(ON_P2Q2) + click_at(ON_Q2R2) +
                                escape_to_pointer() + text_dragged(ON_P2Q2, PLACEMENT) +
                                text_dragged(ON_Q2R2, RESULT_CORNER) + put_pointer_away + "dump by_hand\n";
    const ProgramRun hand = run_script(by_hand);
    ASSERT_EQ(hand.exit_code, 0) << hand.output;
    SCOPED_TRACE(hand.dir);
    const ScreenDump replayed = read_dump(run, "replayed");
    EXPECT_GT(texts_ink(replayed), 100);
    EXPECT_EQ(texts_differences(replayed, read_dump(hand, "by_hand")), 0) << "\"5,00 cm\" over \"2,00 cm\"";
}

// ------------------------------------------------------------ "Compás"

// AB is 60 pixels long; the circle about C has that radius.
constexpr Spot CA{200, 200}, CB{260, 200}, CC{400, 300}, THROUGH{460, 300};

TEST(MacroProgram, CompassOnThreePointsDrawsTheCircleOfRadiusAB) {
    const std::string compass = points_at({CA, CB, CC}) + choose_from_group(COMPASS_TOOL) + click_at(CA) +
                                click_at(CB) + click_at(CC) + escape_to_pointer() + put_pointer_away + "dump compass\n" +
                                regenerate_drawing() + "dump regenerated\n" + drag_along(CB, {{270, 200}, {280, 200}}) +
                                put_pointer_away + "dump dragged\n";
    const ProgramRun run = run_script(compass);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    SCOPED_TRACE(run.dir);
    const std::string by_hand = points_at({CA, CB, CC}) + choose_quick(CIRCLES_BUTTON) + click_at(CC) +
                                click_at(THROUGH) + escape_to_pointer() + put_pointer_away + "dump by_hand\n";
    const ProgramRun hand = run_script(by_hand);
    ASSERT_EQ(hand.exit_code, 0) << hand.output;
    SCOPED_TRACE(hand.dir);

    const ScreenDump shown = read_dump(run, "compass");
    EXPECT_EQ(drawing_differences(shown, read_dump(hand, "by_hand"), {THROUGH}), 0);
    EXPECT_EQ(drawing_differences(shown, read_dump(run, "regenerated")), 0);
    EXPECT_EQ(marker_count(shown), 3) << "the construction points stay hidden";
    // AB now 80 long: so is the radius.
    const ScreenDump dragged = read_dump(run, "dragged");
    for (Spot s : {Spot{480, 300}, Spot{320, 300}, Spot{400, 220}, Spot{400, 380}})
        EXPECT_EQ(dragged.at(s.x, s.y), CIRCLE) << s.x << ", " << s.y;
    EXPECT_NE(dragged.at(THROUGH.x, THROUGH.y), CIRCLE);
}

TEST(MacroProgram, CompassOnASegmentAndAPointTakesTheSegmentsLength) {
    const std::string compass = choose_from_group(SEGMENT_TOOL) + click_at(CA) + click_at(CB) + points_at({CC}) +
                                choose_from_group(COMPASS_TOOL) + click_at({230, 200}) + click_at(CC) +
                                escape_to_pointer() + put_pointer_away + "dump compass\n";
    const ProgramRun run = run_script(compass);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    SCOPED_TRACE(run.dir);
    const std::string by_hand = choose_from_group(SEGMENT_TOOL) + click_at(CA) + click_at(CB) + points_at({CC}) +
                                choose_quick(CIRCLES_BUTTON) + click_at(CC) + click_at(THROUGH) + escape_to_pointer() +
                                put_pointer_away + "dump by_hand\n";
    const ProgramRun hand = run_script(by_hand);
    ASSERT_EQ(hand.exit_code, 0) << hand.output;
    SCOPED_TRACE(hand.dir);
    EXPECT_EQ(drawing_differences(read_dump(run, "compass"), read_dump(hand, "by_hand"), {THROUGH}), 0);
}

// ------------------------------------------------------------ "Suma de vectores"

// u = (60, 0), v = (0, -40): the sum at O ends at O + (60, -40).
constexpr Spot U0{100, 400}, U1{160, 400}, V0{250, 400}, V1{250, 360}, O{350, 300}, SUM_END{410, 260};

TEST(MacroProgram, VectorSumEndsAtOPlusUPlusVWithItsConstructionUnseen) {
    const std::string vectors = choose_from_group(VECTOR_TOOL) + click_at(U0) + click_at(U1) + click_at(V0) +
                                click_at(V1) + points_at({O});
    const std::string sum = vectors + choose_from_group(VECTOR_SUM_TOOL) + click_at({130, 400}) +
                            click_at({250, 380}) + click_at(O) + escape_to_pointer() + put_pointer_away + "dump sum\n";
    const ProgramRun run = run_script(sum);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    SCOPED_TRACE(run.dir);
    const std::string by_hand = vectors + choose_from_group(VECTOR_TOOL) + click_at(O) + click_at(SUM_END) +
                                escape_to_pointer() + put_pointer_away + "dump by_hand\n";
    const ProgramRun hand = run_script(by_hand);
    ASSERT_EQ(hand.exit_code, 0) << hand.output;
    SCOPED_TRACE(hand.dir);
    // The three construction points unseen; the sum's end lies under its arrow.
    EXPECT_EQ(drawing_differences(read_dump(run, "sum"), read_dump(hand, "by_hand")), 0);
}

// ------------------------------------------------------------ saved and opened

// "Compás" on three points and "Suma de vectores", saved with "Guardar"
// onto a drive that stands for a folder of the test, then opened by a fresh
// run from the command line: the same drawing as the figure regenerated
// before it was saved, the construction points still unseen.
TEST(MacroProgram, CompositeConstructionsSavedOpenInAFreshRunAsTheyWereShown) {
    std::string pattern = "/tmp/plexo2-macros-XXXXXX";
    const std::string folder = mkdtemp(pattern.data());
    const std::string drives = "PLEXO2_DRIVES='C=/;D=" + folder + "' ";
    constexpr Spot FAR_C{500, 150};
    std::string name_keys;
    for (char c : std::string("d:m.fig")) name_keys += std::string("type ") + c + "\nwait 8\n";
    const std::string build = points_at({CA, CB, FAR_C}) + choose_from_group(COMPASS_TOOL) + click_at(CA) +
                              click_at(CB) + click_at(FAR_C) + choose_from_group(VECTOR_TOOL) + click_at(U0) +
                              click_at(U1) + click_at(V0) + click_at(V1) + points_at({O}) +
                              choose_from_group(VECTOR_SUM_TOOL) + click_at({130, 400}) + click_at({250, 380}) +
                              click_at(O) + escape_to_pointer() + put_pointer_away + regenerate_drawing() +
                              "dump built\n" +
                              press_key("Ctrl+S", 30) + name_keys + press_key("Enter", 30);
    const ProgramRun saving = run_headless(dismiss_about_box() + build, {}, drives);
    ASSERT_EQ(saving.exit_code, 0) << saving.output;
    std::ifstream in(folder + "/m.fig", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(text.find("\rMa: Compass, Const: 3 i: 0 4 i: 0 5 i: 0\r"), std::string::npos) << saving.output;
    EXPECT_NE(text.find("\rMa: Vector Sum, Const: "), std::string::npos);

    const ProgramRun opening = run_headless(dismiss_about_box() + put_pointer_away + "wait 5\ndump opened\n",
                                            {folder + "/m.fig"}, drives);
    ASSERT_EQ(opening.exit_code, 0) << opening.output;
    EXPECT_EQ(opening.errors.find("No se puede leer"), std::string::npos) << opening.errors;
    const ScreenDump built = read_dump(saving, "built"), opened = read_dump(opening, "opened");
    EXPECT_EQ(drawing_differences(built, opened), 0);
    EXPECT_EQ(marker_count(opened), 3) << "A, B and C; the vectors' points without markers, the construction points unseen";
    std::filesystem::remove_all(folder);
}

// A figure made by `script` (its replay ended, the pointer put away),
// regenerated and dumped as "replayed", saved with "Guardar" as D:\C.FIG, a
// point added ("changed"), then "Recuperar" with its question answered
// "OK" ("reverted"); the saved file's text in *text. (The file does not
// carry the user macros yet, so only the run that defined them reads it.)
ProgramRun save_change_and_recover(const std::string& script, std::string* text) {
    std::string pattern = "/tmp/plexo2-macros-XXXXXX";
    const std::string folder = mkdtemp(pattern.data());
    std::string name_keys;
    for (char c : std::string("d:c.fig")) name_keys += std::string("type ") + c + "\nwait 8\n";
    const std::string revert = press_key("Alt+A", 10) + press_key("Down") + press_key("Down") + press_key("Down") +
                               press_key("Down") + press_key("Down") + press_key("Enter", 30) + press_key("Enter", 30);
    const ProgramRun run = run_headless(dismiss_about_box() + script + regenerate_drawing() + "dump replayed\n" +
                                            press_key("Ctrl+S", 30) + name_keys + press_key("Enter", 30) +
                                            points_at({{500, 420}}) + escape_to_pointer() + put_pointer_away +
                                            "dump changed\n" + revert + put_pointer_away + "wait 5\ndump reverted\n",
                                        {}, "PLEXO2_DRIVES='C=/;D=" + folder + "' ");
    std::ifstream in(folder + "/c.fig", std::ios::binary);
    *text = std::string{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::remove_all(folder);
    return run;
}

// The reverted figure is the one saved, not the changed one, and no
// alert said it could not be read.
void expect_recovered(const ProgramRun& run) {
    EXPECT_EQ(run.errors.find("No se puede leer"), std::string::npos) << run.errors;
    const ScreenDump replayed = read_dump(run, "replayed");
    EXPECT_GT(drawing_differences(replayed, read_dump(run, "changed")), 0) << "the added point shows";
    EXPECT_EQ(drawing_differences(replayed, read_dump(run, "reverted")), 0);
}

// The recorded centroid replayed from the macro group comes back where the
// replay put it.
TEST(MacroProgram, AReplayedMacroSavedComesBackWithRecuperar) {
    std::string text;
    const ProgramRun run = save_change_and_recover(define_centroid_macro() + "type Baricentro\nwait 2\n" +
                                                       click_at(OK_BUTTON) + "wait 10\n" + points_at({P, Q, R}) +
                                                       choose_from_group(FIRST_MACRO) + click_at(P) + click_at(Q) +
                                                       click_at(R) + escape_to_pointer() + put_pointer_away,
                                                   &text);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    SCOPED_TRACE(run.dir);
    EXPECT_NE(text.find("\rMa: Baricentro, Const: "), std::string::npos) << run.output;
    expect_recovered(run);
    EXPECT_TRUE(marker_at(read_dump(run, "reverted"), CENTROID));
}

// A macro of two measurements, whose texts come with them: replayed, saved
// and recovered, its texts read again as they were shown.
TEST(MacroProgram, ReplayedMeasurementsSavedComeBackWithTheirTexts) {
    constexpr Spot U{400, 300}, TU_MIDDLE{400, 250}, TU_LENGTH{420, 258}, R2{250, 180};
    std::string text;
    const ProgramRun run = save_change_and_recover(
        choose_from_group(SEGMENT_TOOL) + click_at(S) + click_at(T) + click_at(T) + click_at(U) +
            choose_from_group(LENGTH_TOOL) + click_at({300, 200}) + click_at(TU_MIDDLE) + escape_to_pointer() +
            choose_from_group(INITIAL_OBJECT_TOOL) + click_at(S) + click_at(T) + click_at(U) +
            choose_from_group(FINAL_OBJECT_TOOL) + click_at(ST_LENGTH) + click_at(TU_LENGTH) +
            choose_from_group(DEFINE_MACRO_TOOL) + "wait 10\n" + click_at(OK_BUTTON) + "wait 10\n" +
            points_at({P2, Q2, R2}) + choose_from_group(FIRST_MACRO) + click_at(P2) + click_at(Q2) + click_at(R2) +
            click_at(PLACEMENT) + "wait 5\n" + escape_to_pointer() + put_pointer_away,
        &text);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    SCOPED_TRACE(run.dir);
    EXPECT_NE(text.find(": Ma R, F No"), std::string::npos) << run.output;
    expect_recovered(run);
    EXPECT_GT(texts_ink(read_dump(run, "reverted")), 100);
}

}  // namespace
