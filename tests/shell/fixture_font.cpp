/*
 * Builds a font record in memory and puts it into the program's font table, so that tests of text
 * need no font file. install frees the record that stood in the slot, copies the words from build
 * into a block of mem_alloc and clears the selection. The advances and the glyph blocks in the
 * record both come from width, so a test can use width to work out what measuring and drawing
 * should give.
 */
#include "tests/shell/fixture_font.h"

#include <cstring>
#include <vector>

#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/toolbox_internal.h"

namespace fixture_font {

namespace {

constexpr int FIRST = 32, LAST = 255, HEIGHT = ASCENT + DESCENT;

// The record as the loader leaves it: host-order words, the strip as bytes.
std::vector<uint16_t> build() {
    // One entry for each code and two more: 255 - 32 + 3 = 226.
    int entries = LAST - FIRST + 3;
    int columns = 0;
    for (int c = FIRST; c <= LAST; c++) columns += width(static_cast<uint8_t>(c)) - (c == ' ' ? 3 : 1);
    // Rounds up to whole words: the ink adds up to 895 columns, so a row takes 56 words.
    int row_words = (columns + 15) / 16;
    std::vector<uint16_t> w(FONT_HEADER_WORDS + row_words * HEIGHT + 2 * entries, 0);
    w[FONT_TYPE] = DRAWABLE_FONT_TYPE;
    w[FONT_FIRST_CHAR] = FIRST;
    w[FONT_LAST_CHAR] = LAST;
    w[FONT_MAX_WIDTH] = MAX_WIDTH;
    w[FONT_HEIGHT] = HEIGHT;
    w[FONT_ASCENT] = ASCENT;
    w[FONT_DESCENT] = DESCENT;
    w[FONT_LEADING] = LEADING;
    w[FONT_ROW_WORDS] = static_cast<uint16_t>(row_words);
    auto* strip = reinterpret_cast<uint8_t*>(w.data() + FONT_HEADER_WORDS);
    int locations = FONT_HEADER_WORDS + row_words * HEIGHT, offset_widths = locations + entries;
    int column = 0;
    for (int c = FIRST; c <= LAST; c++) {
        int advance = width(static_cast<uint8_t>(c));
        int ink = c == ' ' ? 0 : advance - 1;
        w[locations + c - FIRST] = static_cast<uint16_t>(column);
        w[offset_widths + c - FIRST] = static_cast<uint16_t>(advance);
        // Leftmost column in the top bit of a byte, 2 * row_words bytes to a row.
        for (int r = 0; r < ASCENT; r++)
            for (int x = column; x < column + ink; x++) strip[r * 2 * row_words + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        column += ink;
    }
    // A glyph ends where the next location begins, so LAST needs an entry after it.
    w[locations + entries - 1] = static_cast<uint16_t>(column);
    w[locations + entries - 2] = static_cast<uint16_t>(column);
    return w;
}

}  // namespace

int width(uint8_t c) {
    if (c < FIRST) return 0;
    switch (c) {
        case ' ': return 3;
        case 'i': return 2;
        case 'm': return 7;
        case 'W': return 9;
        default: return 5;
    }
}

int width(const char* text) {
    int w = 0;
    for (; *text; text++) w += width(static_cast<uint8_t>(*text));
    return w;
}

void install(int font) {
    std::vector<uint16_t> words = build();
    auto count = static_cast<int32_t>(words.size());
    mem_free(&font_table[font]);
    auto* record = static_cast<uint16_t*>(mem_alloc(2 * count));
    std::memcpy(record, words.data(), 2 * words.size());
    font_table[font] = record;
    font_words[font] = count;
    // The selection may still point at the record freed above.
    text_state.font = -1;
    text_state.record = nullptr;
}

void install_all() {
    for (int font = 0; font < 3; font++) install(font);
}

}  // namespace fixture_font
