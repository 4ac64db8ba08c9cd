// A table as a user fills it: a segment measured, "Tabular" dragging the
// table's rectangle and taking the length as its column, the segment's end
// dragged with Tab pressed twice on the way, each press recording a row of
// the length as it then is, and a row marked by its number and taken out
// with Backspace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/program/headless.h"
#include "tests/program/script_steps.h"

namespace {

constexpr uint8_t WHITE = 15;

// "Distancia y longitud" and "Tabular", in the measurements' group.
constexpr int MEASURES_BUTTON = 236;
constexpr GroupItem LENGTH_TOOL{MEASURES_BUTTON, 58}, TABLE_TOOL{MEASURES_BUTTON, 166};

// The segment AB, measured at M (where its length's text appears); the
// table's rectangle from the press at T to the release at U. A is dragged
// to the left along the path, Tab pressed at the first two spots.
constexpr Spot A{200, 150}, B{400, 150}, M{300, 150}, T{150, 300}, U{450, 420};
const std::vector<Spot> path = {{170, 150}, {140, 150}, {100, 150}};
constexpr Spot LENGTH_TEXT{330, 158};

const std::string rest = move_to({600, 460});

// The pull starts at once after the press: the rectangle still starts where
// the button went down, not where the pointer was when the press was told
// from a click.
std::string drag_table_rectangle() { return grab_at(T, 3) + pull_to({300, 350}) + pull_to(U) + let_go_at(U); }

std::string tab_during_drag() {
    std::string script = grab_at(A);
    for (size_t k = 0; k < path.size(); ++k) {
        script += pull_to(path[k]);
        if (k < 2) script += press_key("Tab", 15);
    }
    return script + let_go_at(path.back()) + rest;
}

// The table on the screen: its lines found from its rectangle.
struct TableGrid {
    int heading_line = 0;  // the solid line under the headings
    int line_height = 0;   // from it to the dotted line below
    int numbers_right = 0; // the solid line right of the row numbers
};

bool row_is_ink(const ScreenDump& d, int y, int left, int right) {
    for (int x = left; x < right; ++x)
        if (d.at(x, y) == WHITE) return false;
    return true;
}

TableGrid find_grid(const ScreenDump& d) {
    TableGrid g;
    for (int y = T.y + 2; y < U.y && !g.heading_line; ++y)
        if (row_is_ink(d, y, T.x + 2, U.x - 2)) g.heading_line = y;
    for (int y = g.heading_line + 2; y < U.y && !g.line_height; ++y)
        if (d.at(T.x + 3, y) != WHITE || d.at(T.x + 4, y) != WHITE) g.line_height = y - g.heading_line;
    for (int x = T.x + 2; x < U.x && !g.numbers_right; ++x) {
        bool solid = true;
        for (int y = g.heading_line + 1; y < U.y - 1 && solid; ++y) solid = d.at(x, y) != WHITE;
        if (solid) g.numbers_right = x;
    }
    return g;
}

// The pixels of row k (from 1) between x0 and x1, the grid lines left out.
std::vector<uint8_t> row_pixels(const ScreenDump& d, const TableGrid& g, int k, int x0, int x1) {
    std::vector<uint8_t> out;
    const int top = g.heading_line + (k - 1) * g.line_height + 1;
    for (int y = top; y < top + g.line_height - 1; ++y)
        for (int x = x0; x < x1; ++x) out.push_back(d.at(x, y));
    return out;
}
std::vector<uint8_t> value_of_row(const ScreenDump& d, const TableGrid& g, int k) {
    return row_pixels(d, g, k, g.numbers_right + 1, g.numbers_right + 70);
}
std::vector<uint8_t> number_of_row(const ScreenDump& d, const TableGrid& g, int k) {
    return row_pixels(d, g, k, T.x + 1, g.numbers_right);
}
bool blank(const std::vector<uint8_t>& pixels) {
    for (uint8_t p : pixels)
        if (p != WHITE) return false;
    return true;
}

TEST(Tables, TabDuringADragRecordsRowsAndBackspaceTakesOutTheMarkedOne) {
    const std::string filled = dismiss_about_box() + choose_from_group(SEGMENT_TOOL) + click_at(A) + click_at(B) +
                               choose_from_group(LENGTH_TOOL) + click_at(M) + choose_from_group(TABLE_TOOL) +
                               drag_table_rectangle() + rest + click_at(LENGTH_TEXT) + rest + "dump column\n" +
                               escape_to_pointer() + tab_during_drag() + "dump filled\n";
    const ProgramRun first = run_headless(filled);
    ASSERT_EQ(first.exit_code, 0) << first.output;
    const ScreenDump column = read_dump(first, "column"), before = read_dump(first, "filled");
    const TableGrid g = find_grid(before);
    ASSERT_GT(g.heading_line, T.y);
    ASSERT_GT(g.line_height, 5);
    ASSERT_GT(g.numbers_right, T.x);

    // The column brought one row; each Tab one more, of a longer segment.
    EXPECT_FALSE(blank(value_of_row(column, g, 1)));
    EXPECT_TRUE(blank(value_of_row(column, g, 2)));
    EXPECT_EQ(value_of_row(before, g, 1), value_of_row(column, g, 1));
    for (int k = 1; k <= 3; ++k) {
        EXPECT_FALSE(blank(value_of_row(before, g, k))) << "row " << k;
        EXPECT_FALSE(blank(number_of_row(before, g, k))) << "row " << k;
    }
    EXPECT_NE(value_of_row(before, g, 1), value_of_row(before, g, 2));
    EXPECT_NE(value_of_row(before, g, 2), value_of_row(before, g, 3));
    EXPECT_TRUE(blank(value_of_row(before, g, 4)));
    EXPECT_TRUE(blank(number_of_row(before, g, 4)));

    // Row 2 is marked with the table tool on its number.
    const Spot row_two{T.x + 4, g.heading_line + g.line_height + g.line_height / 2};
    const ProgramRun run = run_headless(filled + choose_from_group(TABLE_TOOL) + click_at(row_two) + rest +
                                        "dump marked\n" + press_key("Backspace", 5) + rest + "dump removed\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const ScreenDump marked = read_dump(run, "marked"), removed = read_dump(run, "removed");
    int band = 0;
    const std::vector<uint8_t> second = row_pixels(marked, g, 2, g.numbers_right + 1, U.x - 1);
    for (uint8_t p : second) band += p != WHITE;
    EXPECT_GT(band, static_cast<int>(second.size()) * 3 / 4) << "row 2 is highlighted";
    EXPECT_EQ(value_of_row(removed, g, 1), value_of_row(before, g, 1));
    EXPECT_EQ(value_of_row(removed, g, 2), value_of_row(before, g, 3));
    EXPECT_EQ(number_of_row(removed, g, 2), number_of_row(before, g, 2));
    EXPECT_TRUE(blank(value_of_row(removed, g, 3)));
    EXPECT_TRUE(blank(number_of_row(removed, g, 3)));
}

TEST(Tables, AClickWithTheTableToolMakesNoTable) {
    const std::string start = dismiss_about_box() + choose_from_group(TABLE_TOOL) + rest + "dump empty\n";
    const ProgramRun run = run_headless(start + click_at({300, 300}) + rest + "dump clicked\n" +
                                        drag_table_rectangle() + rest + "dump dragged\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const ScreenDump empty = read_dump(run, "empty"), clicked = read_dump(run, "clicked"),
                     dragged = read_dump(run, "dragged");
    EXPECT_EQ(clicked.pixels, empty.pixels);
    EXPECT_GT(find_grid(dragged).heading_line, T.y);
}

}  // namespace
