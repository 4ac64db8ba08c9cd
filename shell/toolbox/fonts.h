// The three bitmap fonts (0 cursfont, 1 textfont, 2 sys_font), the icon
// files, and text drawn through the raster engine.
#pragma once

#include <array>
#include <cstdint>

// Metrics of the current font, already multiplied by its scale.
struct FontMetrics {
    int16_t ascent, descent, leading, max_width, line_height;
};

inline constexpr int32_t ICON_BYTES = 128;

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

// Reads the fonts and the icon files; false (after a message on standard
// error naming the file) when a font is missing or malformed.
bool init_fonts_and_icons();
void init_default_font();
void select_font(int32_t font, uint8_t logical_colour);
int16_t draw_text(int16_t system, int32_t x, int32_t y, const char* text);
int32_t text_width(const char* text);
int32_t char_width(uint8_t c);
int32_t substring_width(const char* text, int32_t from, int32_t to);

