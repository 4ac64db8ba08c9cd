// The three bitmap fonts (0 cursfont, 1 textfont, 2 sys_font), the icon
// files, and text drawn through the raster engine.
#pragma once

#include <array>
#include <cstdint>

// Metrics of the current font, already multiplied by its scale.
struct FontMetrics {
    int16_t ascent, descent, leading, max_width, line_height;
};

// Word indexes of the font record (the words after the file's count N).
enum : int32_t {
    FONT_TYPE = 0,         // text is drawn only when it is DRAWABLE_FONT_TYPE
    FONT_FIRST_CHAR = 1,   // lowest character with a table entry
    FONT_LAST_CHAR = 2,    // highest, at most 255
    FONT_MAX_WIDTH = 3,    // widest advance, pixels
    FONT_HEIGHT = 7,       // rows of the glyph strip
    FONT_ASCENT = 9,       // pixels above the baseline
    FONT_DESCENT = 10,     // pixels below it
    FONT_LEADING = 11,     // extra pixels between lines
    FONT_ROW_WORDS = 12,   // words per row of the glyph strip
    FONT_HEADER_WORDS = 13,
};
inline constexpr uint16_t DRAWABLE_FONT_TYPE = 0x9000;
inline constexpr uint16_t NO_GLYPH = 0xFFFF;   // offset/width entry of a character without a glyph
inline constexpr int32_t MAX_FONT_WORDS = 32767;
inline constexpr int32_t ICON_BYTES = 128;
// The range mask covers this many columns, the first 80 left of the string's start.
inline constexpr int32_t RANGE_MASK_COLUMNS = 300 * 8;
inline constexpr int32_t RANGE_MASK_LEFT_ROOM = 80;

struct FontName {
    const char* name;
    int16_t size;
};

// The loaded font records, checked by validate_font_record, and the word
// count of each. Header and tables are host-order words; the glyph strip is
// kept as bytes, each row reading left to right with the leftmost pixel in
// bit 7 of its first byte.
extern std::array<uint16_t*, 3> font_table;
extern std::array<int32_t, 3> font_words;
extern const std::array<FontName, 3> font_names;

// The icon files: 128-byte icons, and how many each holds.
extern uint8_t* tool_icons;
extern int32_t tool_icon_count;
extern uint8_t* setting_icons;
extern int32_t setting_icon_count;
// Icon i of a block, or a blank icon past its end.
const uint8_t* icon_at(const uint8_t* block, int32_t count, int32_t index);

struct TextState {
    int32_t font;             // current font number
    const uint16_t* record;   // its words
    int32_t strip;            // word index of the glyph strip
    int32_t row_bytes;        // bytes per strip row
    int32_t locations;        // word index of the location table
    int32_t offset_widths;    // word index of the offset/width table
    uint8_t colour;           // logical colour
    uint8_t text_size;
    int16_t scale;            // 1 for font 2, otherwise output_scale
    int16_t selected_scale;   // the scale at the last selection
    uint8_t range_on;         // only columns start + range_start .. start + range_end - 1 are drawn
    int32_t range_start, range_end;
};

extern TextState text_state;
extern FontMetrics font_metrics;

// Reads the fonts; false (after a message on standard error naming the
// file) when one is missing or malformed.
bool load_bitmap_fonts();
bool init_fonts_and_icons();
void init_default_font();
void set_font_metrics(int32_t font);
void select_font(int32_t font, uint8_t logical_colour);
int16_t draw_text(int16_t system, int32_t x, int32_t y, const char* text);
int32_t text_width(const char* text);
int32_t char_width(uint8_t c);
int32_t substring_width(const char* text, int32_t from, int32_t to);

// Device pixels per font pixel: 1 for font 2, otherwise output_scale.
int16_t font_scale(int32_t font);
// The offset/width word of character c in the current font; false when c is
// outside first..last or no font is current.
bool find_offset_width(uint8_t c, uint16_t* offset_width);

// A font record checked against its own counts; false when it would index
// past its words.
bool validate_font_record(const uint16_t* words, int32_t count);
