// Editing the figure as a user does: recolouring from the attribute palette,
// deleting with Backspace, Delete and "Borrar", undo after a deletion and
// after a drag, and the construction review with its cut-back.
//
// Every test builds the same figure: a segment from A to B and its
// midpoint M, in storage order A, B, the segment, M.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/program/headless.h"
#include "tests/program/script_steps.h"

namespace {

constexpr uint8_t PAPER = 15;  // the drawing window's background in the dumps

constexpr Spot A = {200, 200}, B = {400, 300}, M = {300, 250};
// Two places on the segment away from its points.
constexpr Spot ON_AM = {250, 225}, ON_MB = {350, 275};
constexpr Spot EMPTY = {500, 400};

// A point's place: its dot is looked at, not what crosses it.
bool is_point(Spot s) { return s == A || s == B || s == M; }

// "Color", the second tool of the last group.
constexpr GroupItem COLOUR_TOOL{APPEARANCE_BUTTON, 76};

// Here the release on a pull-down's item falls 28 pixels right of the button.
std::string choose_listed(GroupItem tool) { return choose_from_group(tool, 28); }

// The same in a text menu of the menu bar, whose item lies at row y.
std::string choose_from_menu(int title_x, int y) {
    const Spot release = {title_x + 4, y};
    return press_at({title_x, 9}) + move_to(release) + release_at(release);
}

const std::string choose_segment = choose_listed(SEGMENT_TOOL);
const std::string choose_midpoint = choose_listed(MIDPOINT_TOOL);
const std::string choose_colour = choose_listed(COLOUR_TOOL);
const std::string choose_delete = choose_from_menu(86, 96);   // "Edición", "Borrar"
const std::string choose_review = choose_from_menu(86, 135);  // "Edición", "Revisar construcción"

// Ends in pointer mode with the pointer over empty paper.
const std::string build_figure =
    choose_segment + click_at(A) + click_at(B) + choose_midpoint + click_at(M) + escape_to_pointer() + move_to(EMPTY);

struct Area {
    int left, top, right, bottom;  // right and bottom exclusive
};

constexpr Area DRAWING = {2, 70, 638, 478};
constexpr Area DRAWING_BESIDE_SIDE_BAR = {29, 70, 638, 478};

ProgramRun run_script(const std::string& script) {
    ProgramRun run = run_headless(script);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    return run;
}

ScreenDump dump_of(const ProgramRun& run, const std::string& name) {
    ScreenDump d{};
    EXPECT_TRUE(read_screen_dump(run, name, &d)) << name;
    return d;
}

int pixels_changed(const ScreenDump& a, const ScreenDump& b, Area r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; y++)
        for (int x = r.left; x < r.right; x++) n += a.at(x, y) != b.at(x, y);
    return n;
}

int ink_in(const ScreenDump& d, Area r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; y++)
        for (int x = r.left; x < r.right; x++) n += d.at(x, y) != PAPER;
    return n;
}

Area around(Spot s, int r) { return {s.x - r, s.y - r, s.x + r + 1, s.y + r + 1}; }

int ink_near(const ScreenDump& d, Spot s) { return ink_in(d, around(s, 3)); }

// The colour of the first ink met near the spot, or the paper.
uint8_t ink_colour_near(const ScreenDump& d, Spot s) {
    const Area r = around(s, 3);
    for (int y = r.top; y < r.bottom; y++)
        for (int x = r.left; x < r.right; x++)
            if (d.at(x, y) != PAPER) return d.at(x, y);
    return PAPER;
}

// A point's dot is 3 x 3; the segment, which runs down to the right, never
// covers the dot's lower left corner.
uint8_t dot_colour(const ScreenDump& d, Spot p) { return d.at(p.x - 1, p.y + 1); }

// A palette cell, chosen with the colour tool or from a palette torn off
// the side bar, gives the segment its colour and nothing else; the figure
// keeps it (the regenerated picture shows it) and the palette stays.
TEST(Recolour, APaletteCellColoursTheSegmentAloneByTheToolAndInPointerMode) {
    struct Road {
        const char* name;
        std::string set_up;     // before the figure is built
        std::string open;       // the palette
        Spot cell;              // the second colour cell
        std::string recolour;   // the cell and the segment, in the road's order
        Area drawing;
    };
    const Spot tool_cell = {331, 111}, torn_cell = {331, 341};
    const Road roads[] = {
        {"the colour tool on the tool bar", "", choose_colour, tool_cell, click_at(tool_cell) + click_at(ON_AM),
         DRAWING},
        {"the colour group torn off the side bar", show_side_bar(), tear_off_group(58, {300, 330}), torn_cell,
         click_at(ON_AM) + click_at(torn_cell), DRAWING_BESIDE_SIDE_BAR},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        ProgramRun run = run_script(dismiss_about_box() + road.set_up + build_figure + "dump before\n" + road.open +
                                    "dump palette\n" + road.recolour + move_to(EMPTY) + "dump coloured\n" +
                                    regenerate_drawing() + "dump regenerated\n");
        const ScreenDump before = dump_of(run, "before"), palette = dump_of(run, "palette");
        const uint8_t chosen = palette.at(road.cell.x, road.cell.y);
        ASSERT_NE(chosen, ink_colour_near(before, ON_AM)) << "the cell offers a colour the segment has not";
        for (const char* step : {"coloured", "regenerated"}) {
            SCOPED_TRACE(step);
            const ScreenDump after = dump_of(run, step);
            EXPECT_EQ(ink_colour_near(after, ON_AM), chosen);
            EXPECT_EQ(ink_colour_near(after, ON_MB), chosen);
            for (Spot p : {A, B, M}) EXPECT_EQ(dot_colour(after, p), dot_colour(before, p)) << p.x << "," << p.y;
            EXPECT_EQ(after.at(road.cell.x, road.cell.y), chosen) << "the palette is still shown";
        }
        // The screen is the figure's picture but for the order of drawing:
        // regenerated in storage order, the midpoint's dot lies over the segment.
        const ScreenDump coloured = dump_of(run, "coloured"), regenerated = dump_of(run, "regenerated");
        const int at_midpoint = pixels_changed(coloured, regenerated, around(M, 1));
        EXPECT_EQ(pixels_changed(coloured, regenerated, road.drawing), at_midpoint);
    }
}

// Backspace, Delete and "Borrar" delete the selected point A with the
// segment and the midpoint built on it; B stays. Undo brings the three back
// as they were, and undo again deletes them again.
TEST(Delete, ThePointSelectedGoesWithItsDependentsAndUndoBringsThemBackAndTakesThemAgain) {
    struct Road {
        const char* name;
        std::string delete_selection;
    };
    const Road roads[] = {
        {"Backspace", press_key("Backspace")},
        {"Delete", press_key("Delete")},
        {"Borrar", choose_delete},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // The click on empty paper after the undo takes off the selection
        // that came back with the figure.
        ProgramRun run =
            run_script(dismiss_about_box() + build_figure + regenerate_drawing() + "dump before\n" + click_at(A) +
                       road.delete_selection + move_to(EMPTY) + "dump deleted\n" + undo() + click_at(EMPTY) +
                       regenerate_drawing() + "dump undone\n" + undo() + regenerate_drawing() + "dump redone\n");
        const ScreenDump before = dump_of(run, "before"), deleted = dump_of(run, "deleted");
        for (Spot gone : {A, ON_AM, M, ON_MB}) EXPECT_EQ(ink_near(deleted, gone), 0) << gone.x << "," << gone.y;
        EXPECT_GT(ink_near(deleted, B), 0);
        EXPECT_EQ(ink_in(deleted, DRAWING), ink_near(deleted, B)) << "nothing but B is left";
        EXPECT_EQ(pixels_changed(before, dump_of(run, "undone"), DRAWING), 0);
        EXPECT_EQ(pixels_changed(deleted, dump_of(run, "redone"), DRAWING), 0);
    }
}

// The midpoint's dot covers the segment: deleted alone, it leaves the
// segment whole, as a regenerated picture shows it.
TEST(Delete, AnObjectDeletedOverAnotherLeavesTheOtherWhole) {
    ProgramRun run = run_script(dismiss_about_box() + build_figure + click_at(M) + press_key("Backspace") +
                                move_to(EMPTY) + "dump deleted\n" + regenerate_drawing() + "dump regenerated\n");
    const ScreenDump deleted = dump_of(run, "deleted");
    EXPECT_EQ(dot_colour(deleted, M), PAPER);
    EXPECT_EQ(deleted.at(M.x, M.y), ink_colour_near(deleted, ON_AM)) << "the segment runs through M's place";
    EXPECT_EQ(pixels_changed(deleted, dump_of(run, "regenerated"), DRAWING), 0);
}

// A is dragged down; the segment and the midpoint follow, and one undo puts
// all three back.
TEST(Undo, OneUndoAfterADragPutsTheDraggedPointAndItsDependentsBack) {
    const Spot to = {150, 300}, moved_midpoint = {275, 300};
    ProgramRun run = run_script(dismiss_about_box() + build_figure + regenerate_drawing() + "dump before\n" +
                                drag_along(A, {{180, 240}, to}, 50) + move_to(EMPTY) + "dump dragged\n" + undo() +
                                regenerate_drawing() + "dump undone\n");
    const ScreenDump before = dump_of(run, "before"), dragged = dump_of(run, "dragged");
    for (Spot gone : {A, ON_AM, M}) EXPECT_EQ(ink_near(dragged, gone), 0) << gone.x << "," << gone.y;
    EXPECT_GT(ink_near(dragged, to), 0);
    EXPECT_GT(ink_near(dragged, moved_midpoint), 0);
    EXPECT_EQ(dot_colour(dragged, moved_midpoint), dot_colour(before, M));
    EXPECT_EQ(pixels_changed(before, dump_of(run, "undone"), DRAWING), 0);
}

// The step under review blinks, so it is looked at over a few frames.
std::string frames(const std::string& name) {
    std::string script;
    for (int i = 0; i < 6; i++) script += "wait 2\ndump " + name + std::to_string(i) + "\n";
    return script;
}

std::vector<ScreenDump> frames_of(const ProgramRun& run, const std::string& name) {
    std::vector<ScreenDump> dumps;
    for (int i = 0; i < 6; i++) dumps.push_back(dump_of(run, name + std::to_string(i)));
    return dumps;
}

bool shows(const ScreenDump& d, Spot s) { return is_point(s) ? dot_colour(d, s) != PAPER : ink_near(d, s) > 0; }

int frames_showing(const std::vector<ScreenDump>& dumps, Spot s) {
    int n = 0;
    for (const ScreenDump& d : dumps) n += shows(d, s);
    return n;
}

// The review starts at A and shows one more object at each Right, one less
// at Left; Enter at the segment, with "OK" in the alert at (389, 272), cuts
// the midpoint off, and undo brings it back.
TEST(Review, StepsThroughTheObjectsAndACutBackKeepsTheEarlierStepsUntilUndo) {
    const std::string right = press_key("Right"), left = press_key("Left");
    ProgramRun run =
        run_script(dismiss_about_box() + build_figure + regenerate_drawing() + "dump before\n" + choose_review +
                   frames("first") + right + right + frames("segment") + left + frames("back") + right +
                   press_key("Enter") + "click 389 272\nwait 30\n" + move_to(EMPTY) + "dump cut\n" +
                   regenerate_drawing() + "dump cut_regenerated\n" + undo() + regenerate_drawing() + "dump undone\n");
    EXPECT_NE(run.output.find("¿Mantener la figura en qué estado?"), std::string::npos) << run.output;

    struct Step {
        const char* frames;
        std::vector<Spot> current, shown, absent;
    };
    const Step steps[] = {
        {"first", {A}, {}, {B, ON_AM, ON_MB, M}},
        {"segment", {ON_AM}, {A, B}, {M}},
        {"back", {B}, {A}, {ON_AM, ON_MB, M}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.frames);
        const std::vector<ScreenDump> dumps = frames_of(run, step.frames);
        for (Spot s : step.current) EXPECT_GT(frames_showing(dumps, s), 0) << "blinks at " << s.x << "," << s.y;
        for (Spot s : step.shown) EXPECT_EQ(frames_showing(dumps, s), 6) << "stays at " << s.x << "," << s.y;
        for (Spot s : step.absent) EXPECT_EQ(frames_showing(dumps, s), 0) << "not yet at " << s.x << "," << s.y;
    }

    const ScreenDump before = dump_of(run, "before");
    for (const char* name : {"cut", "cut_regenerated"}) {
        SCOPED_TRACE(name);
        const ScreenDump cut = dump_of(run, name);
        EXPECT_FALSE(shows(cut, M)) << "the midpoint is gone";
        for (Spot kept : {A, B, ON_AM, ON_MB}) EXPECT_TRUE(shows(cut, kept)) << kept.x << "," << kept.y;
        EXPECT_EQ(pixels_changed(before, cut, DRAWING), pixels_changed(before, cut, around(M, 1))) << "only at M";
    }
    EXPECT_EQ(pixels_changed(before, dump_of(run, "undone"), DRAWING), 0);
}

// ------------------------------------------------------------ the rubber band

// The rubber band's rectangle, which takes the whole figure.
constexpr Area BAND = {150, 150, 450, 350};

// The pixels on the rectangle's outline that show ink.
std::vector<Spot> inked_outline(const ScreenDump& d, Area r) {
    std::vector<Spot> inked;
    auto look = [&](int x, int y) {
        if (d.at(x, y) != PAPER) inked.push_back({x, y});
    };
    for (int x = r.left; x <= r.right; x++) look(x, r.top), look(x, r.bottom);
    for (int y = r.top + 1; y < r.bottom; y++) look(r.left, y), look(r.right, y);
    return inked;
}

// While the objects a rubber band took blink, its rectangle is framed in a
// pattern that crawls with the blink; a click on empty space ends the
// selection and the frame with it.
TEST(RubberBand, ItsRectangleIsFramedWhileTheSelectionBlinks) {
    const Spot rest{600, 460};
    ProgramRun run = run_script(dismiss_about_box() + build_figure + escape_to_pointer() +
                                drag_along({BAND.left, BAND.top}, {{300, 250}, {BAND.right, BAND.bottom}}) +
                                move_to(rest, 5) + "dump blink1\nwait 5\ndump blink2\n" + click_at(EMPTY) +
                                move_to(rest, 12) + "dump ended\n");
    const ScreenDump first = dump_of(run, "blink1"), second = dump_of(run, "blink2");
    const std::vector<Spot> one = inked_outline(first, BAND), two = inked_outline(second, BAND);
    const int outline = 2 * (BAND.right - BAND.left + BAND.bottom - BAND.top);
    EXPECT_GT(one.size(), outline / 2u) << "a dotted frame";
    EXPECT_LT(one.size(), outline * 9 / 10u) << "a dotted frame";
    EXPECT_NE(one, two) << "the pattern moves with the blink";
    EXPECT_EQ(inked_outline(dump_of(run, "ended"), BAND).size(), 0u);
}

}  // namespace
