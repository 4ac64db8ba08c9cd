// Texts, labels, numbers and coordinates as a user makes them with the
// tools of the tool bar: a measured length shown in a text that follows
// its segment, a label that follows its point, a number dropped into a
// comment and taken out again, typed numbers driving a dilation and a
// rotation, a point's coordinates stepped from the keyboard, and the form
// of new axes changed with Tab.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/program/headless.h"
#include "tests/program/script_steps.h"

namespace {

constexpr uint8_t WHITE = 15, POINT = 12;

// The groups of the measurements and of the labels and texts, and their
// tools; "Transferencia de medidas" among the constructions, "Homotecia"
// and "Rotación" among the transformations.
constexpr int MEASURES_BUTTON = 236;
constexpr GroupItem VECTOR_TOOL{LINES_BUTTON, 112}, COORDINATES_TOOL{MEASURES_BUTTON, 130},
    TEXT_TOOL{LABELS_BUTTON, 76}, NUMBER_TOOL{LABELS_BUTTON, 94}, TRANSFER_TOOL{CONSTRUCTIONS_BUTTON, 190},
    ROTATION_TOOL{TRANSFORMATIONS_BUTTON, 118}, DILATION_TOOL{TRANSFORMATIONS_BUTTON, 136},
    NEW_AXES_TOOL{APPEARANCE_BUTTON, 190}, GRID_TOOL{APPEARANCE_BUTTON, 208};

const std::string point_tool = choose_quick(POINTS_BUTTON);
const std::string measure_tool = choose_quick(MEASURES_BUTTON);
const std::string label_tool = choose_quick(LABELS_BUTTON);
std::string choose(GroupItem tool) { return choose_from_group(tool, 40); }

const std::string put_pointer_away = move_to({620, 460});
const std::string at_rest = escape_to_pointer() + put_pointer_away;

// Pixels of the rectangle [x0, x1) x [y0, y1) that are neither white nor
// `except`.
int inked(const ScreenDump& d, int x0, int y0, int x1, int y1, uint8_t except = WHITE) {
    int n = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) n += d.at(x, y) != WHITE && d.at(x, y) != except;
    return n;
}

bool marker_at(const ScreenDump& d, Spot p) {
    int n = 0;
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) n += d.at(p.x + dx, p.y + dy) == POINT;
    return n >= 5;
}

std::string drag_point(Spot from, Spot to) {
    return move_to(from) + press_at(from, 25) + pull_to(halfway(from, to)) + pull_to(to) + let_go_at(to) +
           put_pointer_away;
}

// ------------------------------------------------------- measurements

constexpr Spot A{200, 200}, B{400, 200}, ON_AB{300, 200}, B_MOVED{440, 300};
// The vector the transfer carries the length along, from C towards D.
constexpr Spot C{200, 380}, D{260, 380}, ON_CD{230, 380};

const std::string measured_segment = dismiss_about_box() + choose(SEGMENT_TOOL) + click_at(A) + click_at(B) +
                                     measure_tool + click_at(ON_AB) + put_pointer_away;

// The measurement's text stands on the segment at the pointer of the
// click; after B is dragged it stands at the same place along the segment
// with the new length, as "Regenerar dibujo" draws it; measuring again
// makes no second text; the transfer carries the length from C along CD.
TEST(Texts, AMeasuredLengthFollowsItsSegmentAndCarriesATransfer) {
    const std::string transfer = choose(VECTOR_TOOL) + click_at(C) + click_at(D) + choose(TRANSFER_TOOL) +
                                 click_at(ON_CD) + click_at({ON_AB.x + 8, ON_AB.y + 7}) + at_rest;
    ProgramRun run = run_headless(measured_segment + "dump measured\n" + click_at(ON_AB) + put_pointer_away +
                                  "dump measured_twice\n" + transfer + "dump transferred\n" +
                                  drag_point(B, B_MOVED) + "dump dragged\n" + regenerate_drawing() +
                                  "dump regenerated\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const ScreenDump measured = read_dump(run, "measured");
    const uint8_t segment = measured.at(250, 200);
    ASSERT_NE(segment, WHITE);
    EXPECT_GT(inked(measured, 300, 202, 360, 216, segment), 20);  // "6,67 cm" below the segment
    EXPECT_EQ(measured.pixels, read_dump(run, "measured_twice").pixels);

    // 200 pixels are 6,67 cm: the transferred point lies 200 pixels from C.
    const ScreenDump transferred = read_dump(run, "transferred");
    EXPECT_TRUE(marker_at(transferred, {C.x + 200, C.y}));

    const ScreenDump dragged = read_dump(run, "dragged");
    EXPECT_EQ(inked(dragged, 300, 202, 360, 216, segment), 0);  // the old text is gone
    EXPECT_GT(inked(dragged, 320, 252, 380, 266, segment), 20);  // at the middle of the new segment
    EXPECT_TRUE(marker_at(dragged, {C.x + 260, C.y}));       // |AB| is 260 pixels now
    EXPECT_EQ(dragged.pixels, read_dump(run, "regenerated").pixels);
}

// ------------------------------------------------------------- labels

constexpr Spot P{300, 250}, P_MOVED{360, 300};

// A label typed on a point stands beside it and goes with it.
TEST(Texts, ATypedLabelMovesWithItsPoint) {
    ProgramRun run = run_headless(dismiss_about_box() + point_tool + click_at(P) + label_tool + click_at(P) +
                                  "type AB\nwait 3\n" + at_rest + "dump labelled\n" + drag_point(P, P_MOVED) +
                                  "dump moved\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const ScreenDump labelled = read_dump(run, "labelled");
    EXPECT_GT(inked(labelled, P.x - 30, P.y - 30, P.x + 30, P.y + 30, POINT), 20);
    const ScreenDump moved = read_dump(run, "moved");
    EXPECT_EQ(inked(moved, P.x - 30, P.y - 30, P.x + 30, P.y + 30, POINT), 0);
    EXPECT_GT(inked(moved, P_MOVED.x - 30, P_MOVED.y - 30, P_MOVED.x + 30, P_MOVED.y + 30, POINT), 20);
}

// ----------------------------------------------------- a number in a text

constexpr Spot COMMENT{150, 300};
// Where the measurement's number shows, and the comment's lines.
constexpr Spot ON_NUMBER{305, 206};

// The measurement's number clicked while a comment is being written joins
// the comment as a copy that follows the segment; two Backspaces at the
// end of the comment take the blank and then the number out.
TEST(Texts, ANumberDroppedIntoACommentFollowsADragAndBackspaceTakesItOut) {
    const std::string comment = choose(TEXT_TOOL) + click_at(COMMENT) + "type L =\nwait 3\n" + click_at(ON_NUMBER);
    const std::string edit_again = choose(TEXT_TOOL) + click_at({COMMENT.x + 45, COMMENT.y + 24}) +
                                   press_key("End") + press_key("Backspace") + press_key("Backspace") + at_rest;
    ProgramRun run = run_headless(measured_segment + comment + at_rest + "dump embedded\n" + drag_point(B, B_MOVED) +
                                  "dump dragged\n" + edit_again + "dump taken_out\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    // The comment's second line holds the number: "6,67 cm", then "8,67 cm".
    const ScreenDump embedded = read_dump(run, "embedded");
    const ScreenDump dragged = read_dump(run, "dragged");
    EXPECT_GT(inked(embedded, COMMENT.x, COMMENT.y + 14, COMMENT.x + 50, COMMENT.y + 28), 20);
    EXPECT_GT(inked(dragged, COMMENT.x, COMMENT.y + 14, COMMENT.x + 50, COMMENT.y + 28), 20);
    int changed = 0;
    for (int y = COMMENT.y + 14; y < COMMENT.y + 28; y++)
        for (int x = COMMENT.x; x < COMMENT.x + 50; x++) changed += embedded.at(x, y) != dragged.at(x, y);
    EXPECT_GT(changed, 0);
    const ScreenDump taken_out = read_dump(run, "taken_out");
    EXPECT_GT(inked(taken_out, COMMENT.x, COMMENT.y, COMMENT.x + 50, COMMENT.y + 14), 10);  // "L ="
    EXPECT_EQ(inked(taken_out, COMMENT.x, COMMENT.y + 14, COMMENT.x + 50, COMMENT.y + 28), 0);
}

// The Edit menu's Cut and Paste reach the comment being written: "ab"
// selected with the pointer, cut and pasted twice, reads "abab".
TEST(Texts, CutAndPasteEditTheCommentBeingWritten) {
    const Spot start{COMMENT.x + 1, COMMENT.y + 7}, end{COMMENT.x + 40, COMMENT.y + 7};
    const std::string write = choose(TEXT_TOOL) + click_at(COMMENT);
    const std::string edit = "type ab\nwait 3\n" + drag_along(start, {halfway(start, end), end}) + press_key("Ctrl+X") +
                             press_key("Ctrl+V") + press_key("Ctrl+V");
    ProgramRun edited = run_headless(dismiss_about_box() + write + edit + at_rest + "dump text\n");
    ProgramRun typed = run_headless(dismiss_about_box() + write + "type abab\nwait 3\n" + at_rest + "dump text\n");
    ASSERT_EQ(edited.exit_code, 0) << edited.output;
    ASSERT_EQ(typed.exit_code, 0) << typed.output;
    const ScreenDump a = read_dump(edited, "text"), b = read_dump(typed, "text");
    EXPECT_GT(inked(b, COMMENT.x, COMMENT.y, COMMENT.x + 50, COMMENT.y + 14), 20);
    EXPECT_EQ(a.pixels, b.pixels);
}

// The comment's box dragged wider by its corner: "Hola mundo", which
// wrapped in the 50 pixels of a clicked box, stands on one line.
TEST(Texts, ACommentWidenedByItsCornerTakesItsTextOnOneLine) {
    const Spot corner{COMMENT.x + 49, COMMENT.y + 29}, wider{COMMENT.x + 130, COMMENT.y + 50};
    const std::string write = choose(TEXT_TOOL) + click_at(COMMENT) + "type Hola mundo\nwait 3\n";
    ProgramRun run = run_headless(dismiss_about_box() + write + put_pointer_away + "dump wrapped\n" +
                                  drag_along(corner, {halfway(corner, wider), wider}) + put_pointer_away +
                                  "dump widened\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const int second_line = COMMENT.y + 16;
    EXPECT_GT(inked(read_dump(run, "wrapped"), COMMENT.x + 2, second_line, COMMENT.x + 45, second_line + 12), 10);
    const ScreenDump widened = read_dump(run, "widened");
    EXPECT_EQ(inked(widened, COMMENT.x + 2, second_line, COMMENT.x + 45, second_line + 12), 0);
    EXPECT_GT(inked(widened, COMMENT.x + 50, COMMENT.y + 2, COMMENT.x + 70, COMMENT.y + 14), 5);  // "mundo"
}

// ------------------------------------------------------------ numbers

constexpr Spot FACTOR{150, 400}, ANGLE{150, 430}, ON_FACTOR{155, 406}, ON_ANGLE{155, 436};
constexpr Spot Q{350, 200}, O{300, 250};

std::string typed_number(Spot at, const std::string& digits) {
    return choose(NUMBER_TOOL) + click_at(at) + "type " + digits + "\nwait 3\n" + escape_to_pointer();
}

// Two typed numbers, 2 and 180, as the factor of a dilation of Q about O
// and the angle of a rotation: the images stand at O + 2 (Q - O) and
// O - (Q - O); Up on the selected factor makes it 3 and its image moves.
TEST(Texts, TypedNumbersDriveADilationAndARotation) {
    const std::string numbers = typed_number(FACTOR, "2") + typed_number(ANGLE, "180");
    const std::string images = point_tool + click_at(Q) + click_at(O) + choose(DILATION_TOOL) + click_at(Q) +
                               click_at(O) + click_at(ON_FACTOR) + choose(ROTATION_TOOL) + click_at(Q) + click_at(O) +
                               click_at(ON_ANGLE) + at_rest;
    const std::string step_up = click_at(ON_FACTOR) + press_key("Up") + put_pointer_away;
    ProgramRun run = run_headless(dismiss_about_box() + numbers + images + "dump images\n" + step_up + "dump stepped\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const ScreenDump images_dump = read_dump(run, "images");
    EXPECT_TRUE(marker_at(images_dump, {400, 150}));
    EXPECT_TRUE(marker_at(images_dump, {250, 300}));
    const ScreenDump stepped = read_dump(run, "stepped");
    EXPECT_FALSE(marker_at(stepped, {400, 150}));
    EXPECT_TRUE(marker_at(stepped, {450, 100}));
    EXPECT_TRUE(marker_at(stepped, {250, 300}));
}

// A number takes ten digits: the eleventh is refused.
TEST(Texts, ANumberTakesTenDigits) {
    ProgramRun ten = run_headless(dismiss_about_box() + typed_number(FACTOR, "1234567890") + put_pointer_away + "dump typed\n");
    ProgramRun eleven = run_headless(dismiss_about_box() + typed_number(FACTOR, "12345678901") + put_pointer_away + "dump typed\n");
    ASSERT_EQ(ten.exit_code, 0) << ten.output;
    ASSERT_EQ(eleven.exit_code, 0) << eleven.output;
    const ScreenDump a = read_dump(ten, "typed"), b = read_dump(eleven, "typed");
    EXPECT_GT(inked(a, FACTOR.x, FACTOR.y, FACTOR.x + 120, FACTOR.y + 14), 40);
    EXPECT_EQ(a.pixels, b.pixels);
}

// -------------------------------------------------------- coordinates

// A point at (2, 2) in the standard axes (the origin at the drawing's
// centre, 30 pixels a unit).
constexpr Spot R{380, 214}, ON_X{392, 220};

// "(x, y)" of the point, next to it; its first number chosen (a click
// selects the text, a second one the number in it) and stepped with Up:
// the point moves one unit right.
TEST(Texts, APointsCoordinatesSteppedFromTheKeyboardMoveIt) {
    const std::string coordinates = point_tool + click_at(R) + choose(COORDINATES_TOOL) + click_at(R) + at_rest;
    const std::string step = click_at(ON_X) + "wait 30\n" + click_at(ON_X) + put_pointer_away + press_key("Up");
    ProgramRun run = run_headless(dismiss_about_box() + coordinates + "dump shown\n" + step + "dump stepped\n" +
                                  at_rest + regenerate_drawing() + "dump regenerated\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const ScreenDump shown = read_dump(run, "shown");
    EXPECT_GT(inked(shown, R.x, R.y + 2, R.x + 80, R.y + 16), 40);  // "(2,00 , 2,00 )"
    const ScreenDump stepped = read_dump(run, "stepped");
    EXPECT_TRUE(marker_at(stepped, {R.x + 30, R.y}));
    EXPECT_FALSE(marker_at(stepped, R));
    const ScreenDump regenerated = read_dump(run, "regenerated");
    EXPECT_EQ(inked(regenerated, R.x - 25, R.y - 10, R.x, R.y + 20), 0);  // nothing left behind
}

// Coordinates asked for again answer the text shown: nothing is added and
// nothing deleted.
TEST(Texts, CoordinatesAskedForTwiceStayOnce) {
    const std::string once = point_tool + click_at(R) + choose(COORDINATES_TOOL) + click_at(R) + at_rest;
    const std::string again = choose(COORDINATES_TOOL) + click_at(R) + at_rest;
    ProgramRun run = run_headless(dismiss_about_box() + once + "dump once\n" + again + "dump twice\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const ScreenDump shown = read_dump(run, "once");
    EXPECT_GT(inked(shown, R.x, R.y + 2, R.x + 80, R.y + 16), 40);
    EXPECT_EQ(shown.pixels, read_dump(run, "twice").pixels);
}

// ------------------------------------------------------------- axes

constexpr uint8_t GRID = 7;
// New axes with their origin at O, the x axis towards a point 100 pixels to
// the right, the y axis towards one 100 pixels up; ticks 30 pixels apart.
const std::string new_axes = choose(NEW_AXES_TOOL) + click_at(O) + click_at({O.x + 100, O.y}) + click_at({O.x, O.y - 100});
constexpr Spot ON_AXIS{O.x + 45, O.y};

bool diamond_at(const ScreenDump& d, Spot n) {
    return d.at(n.x, n.y - 1) == GRID && d.at(n.x - 1, n.y) == GRID && d.at(n.x + 1, n.y) == GRID &&
           d.at(n.x, n.y + 1) == GRID && d.at(n.x, n.y) == WHITE;
}

// A grid on new axes has its nodes on the square lattice of the ticks;
// the axes selected and Tab pressed, the axes turn polar and the grid's
// dots stand on rings about the origin, 30 degrees apart.
TEST(Texts, TabTurnsSelectedAxesPolarAndTheirGridGoesOnRings) {
    const std::string grid = new_axes + choose(GRID_TOOL) + click_at(ON_AXIS) + at_rest;
    ProgramRun run = run_headless(dismiss_about_box() + grid + "dump grid\n" + click_at(ON_AXIS) + press_key("Tab") +
                                  put_pointer_away + "dump polar\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const ScreenDump cartesian = read_dump(run, "grid"), polar = read_dump(run, "polar");
    const Spot lattice{O.x + 30, O.y - 30}, ring{O.x + 52, O.y - 30};  // 60 pixels out at 30 degrees
    EXPECT_TRUE(diamond_at(cartesian, lattice));
    EXPECT_FALSE(diamond_at(cartesian, ring));
    EXPECT_FALSE(diamond_at(polar, lattice));
    EXPECT_TRUE(diamond_at(polar, ring));
}

}  // namespace
