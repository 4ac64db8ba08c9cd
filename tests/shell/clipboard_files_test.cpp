/*
 * Checks the clipboard from end to end in a scratch directory. Text goes from a box's selection to
 * a file and from the clipboard's buffer back into a box, while pictures and figure records are
 * compared as bytes on disk. A test either copies or cuts from a box, or plants a file and brings
 * it into the buffer with read_text_clipboard_file() before it pastes. The fixture owns the
 * directory and the boxes and gives both up after each test.
 */
#include <gtest/gtest.h>

#include "shell/toolbox/toolbox_internal.h"
#include "tests/support/program_screen.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "docs/docs.h"
#include "platform/bgi.h"
#include "platform/dos.h"
#include "platform/vga.h"
#include "shell/toolbox/toolbox.h"
#include "tests/shell/fixture_font.h"
#include "tests/support/bmp_reader.h"

namespace {

// A fresh data directory, the raster engine and the fixture font.
class TextClipboard : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/plexo2_clipboard_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home = pattern;
        setenv("PLEXO2_HOME", home.c_str(), 1);
        unsetenv("PLEXO2_DRIVES");
        dos_reset();
        ASSERT_TRUE(set_up_white_screen());
        fixture_font::install_all();
    }
    void TearDown() override {
        // make() enters its boxes in this list, so a test must not free one itself: it would be
        // freed a second time here.
        for (TextBox* box : boxes) free_textbox(box);
        std::filesystem::remove_all(home);
    }

    std::string file(const char* name = "$clipplx.txt") const { return home + "/" + name; }
    std::string contents(const char* name = "$clipplx.txt") const {
        std::ifstream in(file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void plant(const std::string& bytes) const {
        std::ofstream out(file(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // Counts the entries with another name, so a temporary file left behind makes it false. An
    // empty directory passes too, which is why the tests pair it with a check of the contents.
    bool only_the_clipboard_file_is_there() const {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(home)) n += entry.path().filename() != "$clipplx.txt";
        return n == 0;
    }
    TextBox* make(const std::string& text, uint8_t flags = 0) {
        TextBox* box = create_textbox(0, 0, 600, 100, static_cast<int16_t>(text.size() + 1));
        std::memcpy(box->text, text.data(), text.size());
        box->flags = flags;
        set_textbox_text(box);
        boxes.push_back(box);
        return box;
    }
    static std::string text_of(const TextBox* box) { return std::string(box->text, static_cast<size_t>(box->length)); }

    std::string home;
    std::vector<TextBox*> boxes;
};

TEST_F(TextClipboard, CopyWritesTheSelectionWithCrLineEndsAndPasteGivesItBack) {
    TextBox* source = make("one\rtwo three");
    source->sel_start = 0;
    // The end is exclusive: 0 to 7 takes three letters, the line end and three more letters, and
    // leaves the space out.
    source->sel_end = 7;
    copy_textbox_selection(source);
    EXPECT_EQ(contents(), "one\rtwo");
    EXPECT_TRUE(only_the_clipboard_file_is_there());
    EXPECT_EQ(get_text_clipboard_length(), 7);
    EXPECT_STREQ(get_text_clipboard_buffer(), "one\rtwo");
    EXPECT_EQ(text_of(source), "one\rtwo three");

    TextBox* target = make("<>");
    // A caret is a selection whose two ends are equal. Seven characters inserted at 1 put it at 8,
    // and the text of 9 then needs a capacity of at least 10, although make() asked for only 3.
    target->sel_start = target->sel_end = 1;
    paste_into_textbox(target, 0);
    EXPECT_EQ(text_of(target), "<one\rtwo>");
    EXPECT_EQ(target->sel_start, 8);
    EXPECT_EQ(target->sel_end, 8);
    EXPECT_EQ(target->line_count, 2);
    EXPECT_GE(target->capacity, target->length + 1);

    TextBox* field = make("", TEXTBOX_ONE_LINE);
    paste_into_textbox(field, 0);
    EXPECT_EQ(text_of(field), "onetwo");  // no line break in a one-line box
}

TEST_F(TextClipboard, CutDeletesWhatWasCopiedAndAnEmptySelectionCopiesNothing) {
    // Known contents make a wrong write visible: an empty selection must leave "kept" in the file
    // instead of replacing it with nothing.
    plant("kept");
    read_text_clipboard_file();
    TextBox* box = make("abcdef");
    box->sel_start = box->sel_end = 2;
    copy_textbox_selection(box);
    cut_textbox_selection(box);
    EXPECT_EQ(contents(), "kept");
    EXPECT_EQ(text_of(box), "abcdef");
    box->sel_start = 1;
    box->sel_end = 3;
    cut_textbox_selection(box);
    EXPECT_EQ(contents(), "bc");
    EXPECT_EQ(text_of(box), "adef");
    EXPECT_EQ(box->sel_start, 1);
}

// The writer's calls in order: create the temporary file, write, close, rename.
TEST_F(TextClipboard, AFailedWriteLeavesTheOldFileAndTheTextAlone) {
    plant("old");
    read_text_clipboard_file();
    // Each pass lets another of the four calls fail. The cut has to write first and delete only
    // after success, or the text would be gone from the box without having reached the clipboard.
    for (int call = 1; call <= 4; call++) {
        SCOPED_TRACE(call);
        TextBox* box = make("new text");
        box->sel_start = 0;
        box->sel_end = 3;
        dos_fail_call(call);
        cut_textbox_selection(box);
        dos_fail_call(0);
        EXPECT_EQ(contents(), "old");
        EXPECT_TRUE(only_the_clipboard_file_is_there());
        EXPECT_EQ(text_of(box), "new text");
        EXPECT_STREQ(get_text_clipboard_buffer(), "old");
    }
    EXPECT_EQ(write_clipboard_file(3, CLIPBOARD_TEXT, "new"), 1);
    EXPECT_EQ(contents(), "new");
}

TEST_F(TextClipboard, ReadingAMissingFileEmptiesTheClipboard) {
    plant("abc");
    read_text_clipboard_file();
    EXPECT_EQ(get_text_clipboard_length(), 3);
    std::filesystem::remove(file());
    read_text_clipboard_file();
    EXPECT_EQ(get_text_clipboard_length(), 0);
    EXPECT_EQ(get_text_clipboard_buffer(), nullptr);
    TextBox* box = make("x");
    box->sel_start = 0;
    box->sel_end = 1;
    paste_into_textbox(box, 0);  // nothing to paste: the selection stays
    EXPECT_EQ(text_of(box), "x");
    EXPECT_EQ(box->sel_end, 1);
}

// Any program can write the file: markers of embedded numbers, control
// bytes and 0 bytes do not become text.
TEST_F(TextClipboard, PasteDropsMarkersAndControlBytes) {
    // The length is given because the 0 byte would otherwise end the string after five characters,
    // and the literals are split because the hex escapes would swallow the b and the e. Of the 12
    // bytes, 07, tab, 0, 1B and the line feed are dropped, which leaves 7.
    plant(std::string("a\x07" "b\tc\0d\x1B" "e\r\nf", 12));
    read_text_clipboard_file();
    EXPECT_EQ(get_text_clipboard_length(), 12);
    TextBox* box = make("");
    paste_into_textbox(box, 0);
    EXPECT_EQ(text_of(box), "abcde\rf");
    EXPECT_EQ(std::strlen(box->text), 7u);
}

TEST_F(TextClipboard, NumericPasteKeepsOneDecimalComma) {
    struct Case {
        const char* text;
        int16_t caret;
        const char* clipboard;
        const char* result;
    } cases[] = {
        {"1,5", 3, "2,3,4", "1,5234"},  // the text before the caret holds one
        {"15", 2, "2,3,4", "152,34"},   // the first pasted one is kept
        {"1,5", 0, "2,3", "2,31,5"},    // only the text before the caret counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard);
        plant(c.clipboard);
        read_text_clipboard_file();
        TextBox* box = make(c.text, TEXTBOX_ONE_LINE);
        box->sel_start = box->sel_end = c.caret;
        // 255 asks for the rule of one decimal comma, 0 for a plain paste. In the first case both
        // pasted commas go, because "1,5" before the caret has one already, and only 234 arrives.
        paste_into_textbox(box, 255);
        EXPECT_EQ(text_of(box), c.result);
    }
    // The clipboard still holds "2,3" from the last case.
    TextBox* plain = make("1,5", TEXTBOX_ONE_LINE);
    plain->sel_start = plain->sel_end = 3;
    paste_into_textbox(plain, 0);
    EXPECT_EQ(text_of(plain), "1,52,3");
}

// The file holds more than any box takes: the read keeps 32,767 bytes and
// the paste what fits beside the box's own text.
TEST_F(TextClipboard, AHugePasteIsCutAtTheTextLimit) {
    plant(std::string(40000, 'b'));
    read_text_clipboard_file();
    EXPECT_EQ(get_text_clipboard_length(), TEXT_CLIPBOARD_LIMIT);
    // Replacing "01" leaves 10 characters of the box's own, one before the caret and 9 after it.
    // The paste fills the rest with b, so the caret ends 9 short of the limit.
    TextBox* box = make("<0123456789>", TEXTBOX_ONE_LINE);
    box->sel_start = 1;
    box->sel_end = 3;  // replaced
    paste_into_textbox(box, 0);
    EXPECT_EQ(box->length, TEXTBOX_MAX_LENGTH);
    // The closing 0 needs its byte as well, so the longest text has to stay below INT16_MAX.
    EXPECT_LE(box->capacity, INT16_MAX);
    EXPECT_GE(box->capacity, box->length + 1);
    std::string text = text_of(box);
    EXPECT_EQ(text.substr(0, 2), "<b");
    EXPECT_EQ(text.substr(text.size() - 10), "b23456789>");
    EXPECT_EQ(box->sel_start, TEXTBOX_MAX_LENGTH - 9);
    EXPECT_EQ(box->text[box->length], 0);
}

// The picture: its header as the copy's area gives it, the colour table of
// the 16 pixel values, and the rows behind it as they were given.
TEST_F(TextClipboard, APictureGetsItsHeaderAndColourTable) {
    selection_rect = Rect{3, 10, 8, 12};  // 5 x 2 pixels: rows of 4 bytes
    // Four bits a pixel: five pixels take 20 bits, so three bytes, padded to four as BMP rows are.
    const uint8_t rows[8] = {0x01, 0x23, 0x40, 0x00, 0x56, 0x78, 0x90, 0x00};
    ASSERT_EQ(write_clipboard_file(8, CLIPBOARD_PICTURE, rows), 1);
    const std::string bytes = contents("$clipplx.bmp");
    // 14 bytes of file header, 40 of bitmap header and 16 colours of 4 bytes make 118, and the two
    // rows add 8. The file size stands at offset 2 and the start of the pixels at offset 10, low
    // byte first.
    ASSERT_EQ(bytes.size(), 126u);
    EXPECT_EQ(bmp_reader::le(bytes, 2, 4), 126u);
    EXPECT_EQ(bmp_reader::le(bytes, 10, 4), 118u);
    bmp_reader::Picture picture;
    ASSERT_TRUE(bmp_reader::decode(bytes, &picture));
    EXPECT_EQ(picture.width, 5);
    EXPECT_EQ(picture.height, 2);
    // The first row holds 0, 1, 2, 3, 4, so its column 4 is the high half of 0x40. Column 1 of the
    // other row is the low half of 0x56.
    EXPECT_EQ(picture.value(0, 1), 0);  // the first row given is the bottom one
    EXPECT_EQ(picture.value(4, 1), 4);
    EXPECT_EQ(picture.value(1, 0), 6);
    const bmp_reader::Colour colours[16] = {
        {0x00, 0x00, 0x00}, {0x80, 0x80, 0x80}, {0x00, 0x64, 0x10}, {0x44, 0x00, 0xA4},
        {0xFF, 0x64, 0x04}, {0x54, 0x2C, 0x04}, {0x90, 0x70, 0x38}, {0xC0, 0xC0, 0xC0},
        {0x40, 0x40, 0x40}, {0x00, 0x00, 0xFF}, {0x00, 0xFF, 0x00}, {0x00, 0xFF, 0xFF},
        {0xFF, 0x00, 0x00}, {0xFF, 0x00, 0xFF}, {0xFF, 0xFF, 0x00}, {0xFF, 0xFF, 0xFF},
    };
    for (int i = 0; i < 16; ++i) EXPECT_EQ(picture.table[i], colours[i]) << i;

    // No pixels: the header alone.
    selection_rect = Rect{0, 0, 0, 0};
    ASSERT_EQ(write_clipboard_file(0, CLIPBOARD_PICTURE, nullptr), 1);
    EXPECT_EQ(contents("$clipplx.bmp").size(), 118u);
    EXPECT_EQ(bmp_reader::le(contents("$clipplx.bmp"), 2, 4), 118u);
}

// The figure's records behind the header the documents give; without one,
// and for a kind that is none of the three, nothing is written.
TEST_F(TextClipboard, TheFigureKindWritesTheHeaderBeforeTheRecordsAndOtherKindsNothing) {
    auto* kept = figure_clipboard_header;
    figure_clipboard_header = nullptr;
    EXPECT_EQ(write_clipboard_file(4, CLIPBOARD_FIGURE, "1: x"), 0);
    EXPECT_FALSE(std::filesystem::exists(file("$clipplx.fig")));
    figure_clipboard_header = [] { return std::string("Head\r\r"); };
    EXPECT_EQ(write_clipboard_file(4, CLIPBOARD_FIGURE, "1: x"), 1);
    EXPECT_EQ(contents("$clipplx.fig"), "Head\r\r1: x");
    figure_clipboard_header = kept;
    plant("old");
    EXPECT_EQ(write_clipboard_file(3, 3, "new"), 0);
    EXPECT_EQ(contents(), "old");
    // Just the .fig and the .txt file: the refused kind left neither a file of its own nor a
    // temporary one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home), std::filesystem::directory_iterator()), 2);
}

}  // namespace
