// A small font for the tests of text layout and drawing, installed straight
// into the font table: characters 32-255, each glyph a solid block one
// column narrower than its advance over the ascent rows, the space blank.
#pragma once

#include <cstdint>

namespace fixture_font {

inline constexpr int ASCENT = 6, DESCENT = 2, LEADING = 1;
inline constexpr int LINE_HEIGHT = ASCENT + DESCENT + LEADING;
inline constexpr int MAX_WIDTH = 9;

// Advances: ' ' 3, 'i' 2, 'm' 7, 'W' 9, every other character 5; bytes
// below 32 have no table entry (width 0).
int width(uint8_t c);
int width(const char* text);

// Makes the fixture the record of font `font` (0-2) and forgets the current
// selection.
void install(int font);
void install_all();

}  // namespace fixture_font
