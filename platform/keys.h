// Code page 437 and BIOS key codes: what the hosts turn their text and keys
// into before they reach the BIOS keyboard buffer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The code-page-437 byte of a Unicode character, or 0 when it has none.
uint8_t cp437_from_unicode(char32_t c);
char32_t unicode_from_cp437(uint8_t c);
// Text conversions; characters without a code-page-437 form are dropped.
std::string cp437_from_utf8(std::string_view utf8);
std::string utf8_from_cp437(std::string_view cp437);

// The BIOS code of a typed code-page-437 character (scan code of its key on a
// US keyboard, 0 for characters with no key).
uint16_t bios_code_for_char(uint8_t c);
// The BIOS code of a letter or digit with Ctrl (character 1..26) or Alt
// (character 0), or 0 when the combination gives no code.
uint16_t bios_code_with_ctrl(char letter);
uint16_t bios_code_with_alt(char letter_or_digit);

// Named keys: Enter, Esc, Tab, Backspace, Delete, Insert, Home, End, PgUp,
// PgDn, Left, Right, Up, Down, Space, F1..F10.
uint16_t bios_code_for_name(std::string_view name);  // 0 when unknown

// A script's key: a character, a name, a combination (Ctrl+N, Alt+A,
// Shift+Tab) or a raw code (0x1C0D). Gives the code and the shift flags held
// while it is typed; false when it names no key.
bool parse_key(std::string_view text, uint16_t* code, uint16_t* flags);
