#include <gtest/gtest.h>

#include "shell/toolbox/toolbox_internal.h"
#include "tests/support/program_screen.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/bgi.h"
#include "platform/host.h"
#include "platform/mouse_driver.h"
#include "platform/vga.h"
#include "shell/toolbox/toolbox.h"
#include "tests/shell/fixture_font.h"

namespace {

namespace ff = fixture_font;

constexpr uint8_t BLACK = 0;  // device colours
constexpr uint8_t WHITE = 15;
constexpr uint8_t GREY = 7;   // logical 12, the selection colour

constexpr uint8_t MULTI = 0;
constexpr uint8_t ONE_LINE = TEXTBOX_ONE_LINE;
constexpr uint8_t FIELD = TEXTBOX_ONE_LINE | TEXTBOX_IN_DIALOG;
constexpr uint8_t DIALOG_TEXT = TEXTBOX_IN_DIALOG;

// BIOS codes.
constexpr int32_t ENTER = 0x1C0D, BACKSPACE = 0x0E08, DEL = 0x5300, HOME = 0x4700, END = 0x4F00;
constexpr int32_t LEFT = 0x4B00, RIGHT = 0x4D00, UP = 0x4800, DOWN = 0x5000;
int32_t key_for(char c) { return static_cast<uint8_t>(c); }

std::string text_of(const TextBox* box) { return std::string(box->text, static_cast<size_t>(box->length)); }

std::vector<int16_t> starts_of(const TextBox* box) {
    return std::vector<int16_t>(box->line_starts + 1, box->line_starts + 1 + box->line_count);
}

// The white screen with the raster engine and the fixture font as fonts 0-2.
class TextBoxes : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        save_restore_screen(2);  // frames restore to white
        ff::install_all();
        text_state.text_size = 12;
        output_scale = 1;
        clipping_enabled = 255;
        headless_set_ticks(1000);
    }
    void TearDown() override {
        for (TextBox* box : boxes) free_textbox(box);
    }

    // A box in black text holding `text`, laid out from the top.
    TextBox* make(const std::string& text, int16_t width, uint8_t flags = MULTI, int16_t height = 100,
                  int16_t left = 10, int16_t top = 20) {
        TextBox* box = create_textbox(left, top, width, height, static_cast<int16_t>(text.size() + 1));
        EXPECT_NE(box, nullptr);
        std::memcpy(box->text, text.data(), text.size());
        box->style = 15;
        box->flags = flags;
        set_textbox_text(box);
        boxes.push_back(box);
        return box;
    }
    // The line starts a fresh layout of the same text gives.
    std::vector<int16_t> fresh_starts(const TextBox* box) {
        TextBox* copy = make(text_of(box), box->width, box->flags, box->height, box->left, box->top);
        return starts_of(copy);
    }
    static void type(TextBox* box, const std::string& keys) {
        for (char c : keys) handle_textbox_key(key_for(c), box);
    }

    std::vector<TextBox*> boxes;
};

// ---------------------------------------------------------------- layout

// The box starts at x 10, its glyphs at 11; a byte fits while its right edge
// stays at or left of 10 + width - 1, so a line holds width - 2 pixels.
// 'a' is 5 wide, ' ' 3.
TEST_F(TextBoxes, WrapsAfterTheLastSpaceOrAtTheEdgeOfALongWord) {
    struct Case {
        const char* text;
        int16_t width;
        std::vector<int16_t> starts;
    } cases[] = {
        {"aaa aaa", 35, {0}},              // 33 pixels fit in 33
        {"aaa aaa", 34, {0, 4}},           // the space goes with line 1
        {"aaaaaaaaaa", 22, {0, 4, 8}},     // a word longer than the box is broken at the edge
        {"aaaa aaaa", 22, {0, 5}},         // the space at the break is skipped
        {"aa aa aa aa", 22, {0, 3, 6, 9}},
        {"a aaaaaaaa", 22, {0, 2, 6}},     // after the space, then at the edge
        {"ab\rcd", 200, {0, 3}},           // CR ends a line
        {"ab\r", 200, {0, 3}},             // and makes an empty last line
        {"", 200, {0}},
        {"aaaa", 2, {0, 1, 2, 3}},         // a byte wider than the box still takes a line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextBox* box = make(c.text, c.width);
        EXPECT_EQ(starts_of(box), c.starts);
        EXPECT_EQ(box->height, static_cast<int16_t>(c.starts.size() * ff::LINE_HEIGHT));
        EXPECT_EQ(box->width, c.width);
    }
}

TEST_F(TextBoxes, OneLineBoxesDoNotWrapAndTakeTheirTextsWidth) {
    TextBox* box = make("aaaa aaaa", 22, ONE_LINE);
    EXPECT_EQ(starts_of(box), (std::vector<int16_t>{0}));
    EXPECT_EQ(box->width, 9 * 5 - 5 + 3 + 2);
    EXPECT_EQ(box->height, ff::LINE_HEIGHT);
}

// Edits lay out from the line before the caret's: the table must always be
// what a layout of the whole text gives.
TEST_F(TextBoxes, EditedLinesMatchAFreshLayout) {
    TextBox* box = make("", 42);  // 40 pixels a line
    auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(starts_of(box), fresh_starts(box));
    };
    type(box, "aaa bb cccc dd eeeee f gg hhh");
    check("typed");
    box->sel_start = box->sel_end = 6;  // after "aaa bb"
    layout_textbox(box, 255);
    handle_textbox_key(BACKSPACE, box);
    handle_textbox_key(BACKSPACE, box);
    check("a word shortened");
    box->sel_start = box->sel_end = 4;
    layout_textbox(box, 255);
    handle_textbox_key(DEL, box);  // joins "aaa" and "cccc" by taking the space
    check("a space deleted");
    box->sel_start = box->sel_end = 12;
    layout_textbox(box, 255);
    type(box, "xxxxxxxxxxxxxxxx");
    check("a long word typed into a later line");
    box->sel_start = 2;
    box->sel_end = 20;
    handle_textbox_key(key_for('z'), box);
    check("a selection across lines replaced");
    handle_textbox_key(ENTER, box);
    check("a line break typed");
}

TEST_F(TextBoxes, EmbeddedNumbersTakeTheirWidthAndStandOnTheirLine) {
    TextBox* number = make("12", 20, ONE_LINE);
    number->width = 20;
    TextBox* box = make("a\x07" "b aaaaa\x07\x07", 42);  // two markers at the end, one number only
    box->objects = static_cast<TextBox**>(mem_alloc(2 * sizeof(TextBox*)));
    box->objects[0] = number;
    layout_textbox(box, 255);
    EXPECT_EQ(number->left, 11 + 5);
    EXPECT_EQ(number->top, box->top);
    // "a#b " is 33 pixels; "aaaaa" does not fit after it.
    EXPECT_EQ(starts_of(box), (std::vector<int16_t>{0, 4}));
    EXPECT_EQ(textbox_position_x(box, 1, 3), 11 + 5 + 20 + 5);
    EXPECT_EQ(textbox_position_x(box, 2, box->length), 11 + 25);  // the marker without a number takes no room

    number->width = 60;  // wider than the box: the box widens
    layout_textbox(box, 0);
    EXPECT_EQ(box->width, 60);
    box->text[0] = '\r';  // the number moves to line 2
    layout_textbox(box, 255);
    EXPECT_EQ(number->top, box->top + ff::LINE_HEIGHT);
    EXPECT_EQ(number->left, 11);
}

TEST_F(TextBoxes, FittingAndSizingToTheText) {
    TextBox* field = make("ab", 100, ONE_LINE);
    EXPECT_EQ(fit_textbox_width(field), 10 + 6);
    EXPECT_EQ(field->width, 30);  // at least 30
    EXPECT_EQ(field->height, ff::LINE_HEIGHT);
    TextBox* wide = make("aaaaaaaa\rb", 10, ONE_LINE);
    EXPECT_EQ(fit_textbox_width(wide), 40 + 6);  // line 1 only
    EXPECT_EQ(wide->width, 46);
    TextBox* in_dialog = make("ab", 100, FIELD, 20);
    EXPECT_EQ(fit_textbox_width(in_dialog), 16);
    EXPECT_EQ(in_dialog->width, 100);

    TextBox* text = make("aa\raaaa", 300);
    size_textbox_to_text(text);
    EXPECT_EQ(text->width, 20 + ff::MAX_WIDTH / 2);
    EXPECT_EQ(text->height, 2 * ff::LINE_HEIGHT);
}

TEST_F(TextBoxes, StyleSetsFontSizeColourAndFlags) {
    TextBox* box = make("a", 50);
    box->font = 0x000C0001;
    set_textbox_style(box, 1, 2);
    EXPECT_EQ(box->font, 0x000C0002);
    set_textbox_style(box, 2, 18);
    EXPECT_EQ(box->font, 0x00120002);
    box->style = 0x35;
    set_textbox_style(box, 3, 0x17);
    EXPECT_EQ(box->style, 0x37);
    set_textbox_style(box, 4, 2);
    EXPECT_EQ(box->style, 0x77);
    set_textbox_style(box, 4, 2);
    EXPECT_EQ(box->style, 0x37);
    set_textbox_style(box, 4, 0);
    EXPECT_EQ(box->style, 0x07);
    // With no box, the style of new texts' boxes.
    set_textbox_style(nullptr, 3, 4);
    set_textbox_style(nullptr, 2, 18);
    EXPECT_TRUE(default_text_style.set);
    EXPECT_EQ(default_text_style.style & 0x0F, 4);
    EXPECT_EQ(default_text_style.font >> 16, 18);
}

// The box being edited keeps a height it was given beyond its lines; any
// other box takes its lines' height.
TEST_F(TextBoxes, TheEditedBoxKeepsALargerHeight) {
    TextBox* box = create_textbox(10, 10, 100, 80, 10);
    ASSERT_NE(box, nullptr);
    textbox_keeping_height = box;
    layout_textbox(box, 255);
    EXPECT_EQ(box->height, 80);
    textbox_keeping_height = nullptr;
    layout_textbox(box, 255);
    EXPECT_LT(box->height, 80);
    free_textbox(box);
}

// --------------------------------------------------------------- editing

TEST_F(TextBoxes, KeysEditAndMoveTheCaret) {
    struct Case {
        const char* text;
        int16_t from, to;
        uint8_t flags;
        int32_t key;
        const char* result;
        int16_t caret;
    } cases[] = {
        {"abc", 1, 1, MULTI, 'x', "axbc", 2},
        {"abc", 0, 2, MULTI, 'x', "xc", 1},         // replaces the selection
        {"abc", 3, 3, MULTI, 0x0082, "abc\x82", 4}, // é: bytes 128-255 are text
        {"abc", 0, 0, MULTI, BACKSPACE, "abc", 0},
        {"abc", 2, 2, MULTI, BACKSPACE, "ac", 1},
        {"abc", 1, 3, MULTI, BACKSPACE, "a", 1},
        {"abc", 3, 3, MULTI, DEL, "abc", 3},
        {"abc", 1, 1, MULTI, DEL, "ac", 1},
        {"abc", 0, 2, MULTI, DEL, "c", 0},
        {"abc", 1, 1, MULTI, ENTER, "a\rbc", 2},
        {"abc", 1, 1, MULTI, 0xE00D, "a\rbc", 2},   // the keypad's Enter
        {"abc", 1, 1, ONE_LINE, ENTER, "abc", 1},
        {"abc", 1, 1, FIELD, ENTER, "abc", 1},
        {"abc", 1, 2, MULTI, LEFT, "abc", 1},        // to the selection's start, no further
        {"abc", 1, 2, MULTI, RIGHT, "abc", 2},
        {"abc", 1, 1, MULTI, LEFT, "abc", 0},
        {"abc", 0, 0, MULTI, LEFT, "abc", 0},
        {"abc", 1, 1, MULTI, RIGHT, "abc", 2},
        {"abc", 3, 3, MULTI, RIGHT, "abc", 3},
        {"abc", 2, 3, MULTI, HOME, "abc", 0},
        {"abc", 0, 1, MULTI, END, "abc", 3},
        {"abc", 1, 1, MULTI, UP, "abc", 1},
        {"abc", 1, 1, MULTI, DOWN, "abc", 1},
        {"abc", 1, 1, MULTI, 0x3B00, "abc", 1},      // F1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " " << c.from << ".." << c.to << " key " << std::hex << c.key);
        TextBox* box = make(c.text, 200, c.flags, 20);
        box->sel_start = c.from;
        box->sel_end = c.to;
        handle_textbox_key(c.key, box);
        EXPECT_EQ(text_of(box), c.result);
        EXPECT_EQ(box->sel_start, c.caret);
        EXPECT_EQ(box->sel_end, c.caret);
        EXPECT_EQ(box->text[box->length], 0);
    }
}

TEST_F(TextBoxes, ControlCharactersAreNotTakenAsText) {
    const int32_t keys[] = {
        0x0F09,  // Tab
        0x2207,  // Ctrl+G: the marker of an embedded number
        0x011B,  // Esc
        0x0E7F,  // Ctrl+Backspace
        0x1E01,  // Ctrl+A
        0x2E03,  // Ctrl+C
        0x0000,
        0x241F,  // Ctrl+-
    };
    for (uint8_t flags : {MULTI, ONE_LINE}) {
        TextBox* box = make("ab", 200, flags, 20);
        box->sel_start = 0;
        box->sel_end = 1;
        for (int32_t key : keys) handle_textbox_key(key, box);
        EXPECT_EQ(text_of(box), "ab");
        EXPECT_EQ(box->sel_start, 0);
        EXPECT_EQ(box->sel_end, 1);
    }
}

// Insertion goes before sel_start and keeps the selection on its bytes; the
// buffer is then exactly as long as the text needs.
TEST_F(TextBoxes, InsertionKeepsCapacityAndTakesOnlyTextMarkersAndBreaks) {
    TextBox* box = make("xyz", 200, MULTI);
    box->sel_start = 1;
    box->sel_end = 2;
    const char bytes[] = "a\tb\x07" "c\rd\x01\x7F";
    insert_into_textbox(bytes, sizeof bytes - 1, box);
    EXPECT_EQ(text_of(box), "xab\x07" "c\rdyz");
    EXPECT_EQ(box->sel_start, 7);
    EXPECT_EQ(box->sel_end, 8);
    EXPECT_EQ(box->capacity, box->length + 1);
    box->sel_start = box->sel_end = box->length;
    type(box, "q");  // one step of 5 from the true capacity
    EXPECT_EQ(box->capacity, 10 + 5);
    EXPECT_EQ(text_of(box), "xab\x07" "c\rdyzq");

    TextBox* field = make("", 200, ONE_LINE);
    insert_into_textbox("a\rb", 3, field);
    EXPECT_EQ(text_of(field), "ab");
}

TEST_F(TextBoxes, CapacityGrowsAndShrinksInStepsOfFive) {
    TextBox* box = create_textbox(0, 0, 600, 100, 0);
    boxes.push_back(box);
    EXPECT_EQ(box->capacity, 5);
    auto step = [](int length) { return (length + 1 + 4) / 5 * 5; };
    for (int n = 1; n <= 50; n++) {
        type(box, "a");
        ASSERT_EQ(box->length, n);
        ASSERT_EQ(box->capacity, step(n)) << n;
    }
    for (int n = 49; n >= 0; n--) {
        handle_textbox_key(BACKSPACE, box);
        ASSERT_EQ(box->length, n);
        ASSERT_EQ(box->capacity, std::max(40, step(n))) << n;  // no shrinking at 40 or less
    }
}

TEST_F(TextBoxes, TextStaysWithinItsLimit) {
    std::string full(TEXTBOX_MAX_LENGTH - 3, 'a');
    TextBox* box = make(full, 600, ONE_LINE);
    insert_into_textbox("bcdefg", 6, box);
    EXPECT_EQ(box->length, TEXTBOX_MAX_LENGTH);
    EXPECT_EQ(text_of(box).substr(0, 3), "bcd");
    EXPECT_EQ(box->capacity, TEXTBOX_MAX_LENGTH + 1);
    box->sel_start = box->sel_end = box->length;
    type(box, "z");
    EXPECT_EQ(box->length, TEXTBOX_MAX_LENGTH);
    EXPECT_EQ(box->text[box->length - 1], 'a');
}

// A field of a dialog 32 wide shows 30 pixels: six 'a's.
TEST_F(TextBoxes, DialogFieldScrollsToKeepTheCaretInView) {
    TextBox* field = make("", 32, FIELD, 12, 0, 0);
    type(field, "aaaaaaaaaaaaaaaaaaaa");
    EXPECT_EQ(field->line_starts[1], 14);
    EXPECT_LE(textbox_position_x(field, 1, field->sel_start), field->left + field->width - 1);
    EXPECT_EQ(field->width, 32);  // a dialog's box keeps its rectangle

    handle_textbox_key(HOME, field);
    EXPECT_EQ(field->line_starts[1], 0);  // back by 10 at a time, not before the start
    handle_textbox_key(END, field);
    EXPECT_EQ(field->line_starts[1], 14);
    for (int i = 0; i < 5; i++) handle_textbox_key(LEFT, field);
    EXPECT_EQ(field->line_starts[1], 14);
    handle_textbox_key(LEFT, field);  // the caret reaches the first visible byte:
    // back by 10 to 4, then forward until the caret at 14 fits again
    EXPECT_EQ(field->line_starts[1], 8);
}

// Two lines fit in 20 rows: line n needs (n - 1) x 9 + ascent + descent rows.
TEST_F(TextBoxes, DialogTextDropsLinesAboveTheCaretsLine) {
    TextBox* box = make("aaaaaaaaaaaa", 22, DIALOG_TEXT, 20);  // lines at 0, 4, 8
    EXPECT_EQ(starts_of(box), (std::vector<int16_t>{0, 4, 8}));
    box->sel_start = box->sel_end = 12;
    layout_textbox(box, 0);
    EXPECT_EQ(starts_of(box), (std::vector<int16_t>{4, 8}));
    EXPECT_EQ(box->height, 20);
    handle_textbox_key(HOME, box);
    EXPECT_EQ(starts_of(box), (std::vector<int16_t>{0, 4, 8}));
}

// ----------------------------------------------------------------- mouse

// "ab cd" then "efg": a at 11-15, b 16-20, the space 21-23, c 24-28, d 29-33.
TEST_F(TextBoxes, HitPositionIsTheNearestBoundaryOnTheLineUnderThePoint) {
    TextBox* box = make("ab cd\refg", 100);
    struct Case {
        Point at;
        int16_t index, x;
    } cases[] = {
        {{11, 22}, 0, 11}, {{12, 22}, 0, 11},  {{13, 22}, 1, 16},  {{5, 22}, 0, 11},
        {{22, 22}, 3, 24}, {{200, 22}, 5, 34}, {{12, 31}, 6, 11},  {{200, 100}, 9, 26},
        {{16, 0}, 1, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        int32_t hit = get_textbox_hit_position(c.at, box);
        EXPECT_EQ(static_cast<int16_t>(hit & 0xFFFF), c.index);
        EXPECT_EQ(static_cast<int16_t>(hit >> 16), c.x);
    }
    TextBox* wrapped = make("aaaa aaaa", 22);
    EXPECT_EQ(get_textbox_hit_position({200, 22}, wrapped) & 0xFFFF, 4);  // before the space at the break

    TextBox* left_of_origin = make("ab", 100, MULTI, 20, -300, 20);
    int32_t hit = get_textbox_hit_position({-280, 22}, left_of_origin);
    EXPECT_EQ(hit & 0xFFFF, 2);
    EXPECT_EQ(static_cast<int16_t>(hit >> 16), -299 + 10);
}

[[noreturn]] void script_ran_out() {
    std::fprintf(stderr, "script ran out\n");
    std::_Exit(1);
}

ScriptAction pointer(int32_t when, ScriptAction::Kind kind, int16_t x, int16_t y) {
    ScriptAction a{};
    a.when = when;
    a.kind = kind;
    a.x = x;
    a.y = y;
    return a;
}

// "abcdefgh" at x 101: boundary i at 101 + 5i. The script holds the button
// while the pointer moves, releases it, and waits.
TEST_F(TextBoxes, DraggingSelectsFromTheAnchorToThePointer) {
    using K = ScriptAction::Kind;
    TextBox* box = make("abcdefgh", 200, ONE_LINE, 12, 100, 100);
    init_mouse();
    mouse_driver_move(107, 105);  // the left half of 'b'
    mouse_driver_set_button(0, true);
    start_headless_script({pointer(2, K::move, 118, 105), pointer(4, K::move, 127, 105), pointer(6, K::up, 127, 105),
                           pointer(50, K::move, 0, 0)},
                          "", script_ran_out);
    drag_select_textbox({107, 105}, 0, box);
    stop_headless_script();
    EXPECT_EQ(box->sel_start, 1);
    EXPECT_EQ(box->sel_end, 5);
    EXPECT_EQ(vga_pixel(115, 101), GREY);   // the gap after 'c', selected
    EXPECT_EQ(vga_pixel(125, 101), GREY);   // after 'e', the last selected
    EXPECT_EQ(vga_pixel(130, 101), WHITE);  // after 'f', not selected
    EXPECT_EQ(vga_pixel(111, 101), BLACK);  // the text over the selection

    // From the selection: the anchor is sel_start, the pointer goes left of it.
    box->sel_start = box->sel_end = 6;
    mouse_driver_move(112, 105);
    mouse_driver_set_button(0, true);
    start_headless_script({pointer(2, K::up, 112, 105), pointer(50, K::move, 0, 0)}, "", script_ran_out);
    drag_select_textbox({112, 105}, 255, box);
    stop_headless_script();
    EXPECT_EQ(box->sel_start, 2);
    EXPECT_EQ(box->sel_end, 6);
}

// --------------------------------------------------------------- drawing

// "ab cd" in black at (20, 30): a 21-25, b 26-30, the space 31-33, c 34-38,
// d 39-43; glyph rows 31-36, the line's rows 31-39.
TEST_F(TextBoxes, RedrawShowsTheSelectionUnderTheText) {
    TextBox* box = make("ab cd", 200, MULTI, 50, 20, 30);
    box->sel_start = 1;
    box->sel_end = 4;
    redraw_textbox(box);
    EXPECT_EQ(vga_pixel(21, 31), BLACK);  // 'a'
    EXPECT_EQ(vga_pixel(25, 31), WHITE);  // its gap, not selected
    EXPECT_EQ(vga_pixel(26, 31), BLACK);  // 'b', selected: text stays black
    EXPECT_EQ(vga_pixel(30, 31), GREY);
    EXPECT_EQ(vga_pixel(32, 38), GREY);   // the space, in the descent row
    EXPECT_EQ(vga_pixel(38, 39), GREY);   // the leading row
    EXPECT_EQ(vga_pixel(38, 40), WHITE);
    EXPECT_EQ(vga_pixel(43, 31), WHITE);  // after the selection
    EXPECT_EQ(vga_pixel(39, 31), BLACK);

    // Text in the selection colour shows white inside the selection.
    box->style = 12;
    redraw_textbox(box);
    EXPECT_EQ(vga_pixel(21, 31), GREY);
    EXPECT_EQ(vga_pixel(26, 31), WHITE);
    EXPECT_EQ(vga_pixel(30, 31), GREY);

    draw_textbox_text(box, 0);  // erasing
    EXPECT_EQ(vga_pixel(21, 31), WHITE);
}

TEST_F(TextBoxes, LinesBelowTheRectangleAreNotDrawnUnlessPrinting) {
    TextBox* box = make("ab\rcd", 200, DIALOG_TEXT, 10, 20, 30);
    draw_textbox_text(box, 2);
    EXPECT_EQ(vga_pixel(21, 31), BLACK);
    EXPECT_EQ(vga_pixel(21, 40), WHITE);  // line 2 would need 17 rows
    printing = 255;
    draw_textbox_text(box, 2);
    printing = 0;
    EXPECT_EQ(vga_pixel(21, 40), BLACK);

    TextBox* field = make("ab\rcd", 200, ONE_LINE, 30, 20, 100);
    draw_textbox_text(field, 2);
    EXPECT_EQ(vga_pixel(21, 110), WHITE);  // a one-line box draws its first line only
}

TEST_F(TextBoxes, SelectionLayerFillsWholeLinesBetweenItsEnds) {
    TextBox* box = make("aaaa aaaa aaaa", 42, MULTI, 50, 20, 30);  // lines at 0, 5, 10
    draw_textbox_selection(box, 2, 12, 0);
    EXPECT_EQ(vga_pixel(29, 31), WHITE);  // before the start on line 1
    EXPECT_EQ(vga_pixel(31, 31), GREY);
    EXPECT_EQ(vga_pixel(60, 31), GREY);   // to the end of line 1
    EXPECT_EQ(vga_pixel(21, 40), GREY);   // line 2 whole
    EXPECT_EQ(vga_pixel(30, 49), GREY);   // line 3 up to x(12) = 31
    EXPECT_EQ(vga_pixel(31, 49), WHITE);
    draw_textbox_selection(box, 12, 2, 255);
    EXPECT_EQ(vga_pixel(21, 40), WHITE);
}

// ----------------------------------------------------------------- caret

// "ab" at (20, 30): the caret after 'b' is columns 31-32, rows 33-39.
TEST_F(TextBoxes, CaretBlinksThirtyTicksOnTwelveOff) {
    TextBox* box = make("ab", 200, MULTI, 50, 20, 30);
    box->sel_start = box->sel_end = 2;
    caret_draw(box);
    EXPECT_EQ(vga_pixel(31, 33), BLACK);
    EXPECT_EQ(vga_pixel(32, 39), BLACK);
    EXPECT_EQ(vga_pixel(33, 33), WHITE);
    EXPECT_EQ(vga_pixel(31, 40), WHITE);
    headless_advance_ticks(29);
    caret_draw(box);
    EXPECT_EQ(vga_pixel(31, 33), BLACK);
    headless_advance_ticks(1);
    caret_draw(box);
    EXPECT_EQ(vga_pixel(31, 33), WHITE);
    headless_advance_ticks(11);
    caret_draw(box);
    EXPECT_EQ(vga_pixel(31, 33), WHITE);
    headless_advance_ticks(1);
    caret_draw(box);
    EXPECT_EQ(vga_pixel(31, 33), BLACK);
    caret_hide(box);
    EXPECT_EQ(vga_pixel(31, 33), WHITE);
    EXPECT_EQ(caret.visible, 0);
    EXPECT_EQ(caret.bottom, -1);

    box->sel_start = 0;  // no caret with a selection
    headless_advance_ticks(100);
    caret_draw(box);
    EXPECT_EQ(vga_pixel(31, 33), WHITE);
}

// The caret before 'b' covers the first columns of its glyph; hiding it
// gives them back.
TEST_F(TextBoxes, HidingTheCaretRestoresTheGlyphUnderIt) {
    TextBox* box = make("ab", 200, MULTI, 50, 20, 30);
    draw_textbox_text(box, 2);
    box->sel_start = box->sel_end = 1;
    caret_draw(box);
    EXPECT_EQ(vga_pixel(26, 33), WHITE);  // inverted glyph pixels
    caret_hide(box);
    EXPECT_EQ(vga_pixel(26, 33), BLACK);
    EXPECT_EQ(vga_pixel(27, 33), BLACK);

    caret_draw(box);
    redraw_textbox(box);  // paints over the caret: nothing is left to hide
    EXPECT_EQ(caret.visible, 0);
    caret_hide(box);
    EXPECT_EQ(vga_pixel(26, 33), BLACK);
}

}  // namespace
