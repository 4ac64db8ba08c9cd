// Code page 437 and the BIOS codes of keys on a US keyboard.
#include "platform/keys.h"

#include <array>
#include <cctype>
#include <cstdlib>

#include "platform/bios.h"

namespace {

// Unicode of the code-page-437 characters 0x80-0xFF.
constexpr std::array<char16_t, 128> cp437_high = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  //
};

// Scan codes of the printable ASCII characters 0x20-0x7E (shifted and
// unshifted characters share their key).
constexpr std::array<uint8_t, 95> ascii_scan = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //  !"#$%&'
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 01234567
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 89:;<=>?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ABCDEFG
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // HIJKLMNO
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // PQRSTUVW
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // XYZ[\]^_
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // `abcdefg
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // hijklmno
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // pqrstuvw
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // xyz{|}~
};

// The high byte of a code is the scan code and the low byte the character, which is 0 for a key
// that types none: Enter is 0x1C0D, Delete 0x5300.
struct NamedKey {
    std::string_view name;
    uint16_t code;
};

constexpr NamedKey named_keys[] = {
    {"Enter", 0x1C0D}, {"Esc", 0x011B},    {"Tab", 0x0F09},   {"Backspace", 0x0E08},
    {"Delete", 0x5300}, {"Insert", 0x5200}, {"Home", 0x4700},  {"End", 0x4F00},
    {"PgUp", 0x4900},  {"PgDn", 0x5100},   {"Left", 0x4B00},  {"Right", 0x4D00},
    {"Up", 0x4800},    {"Down", 0x5000},   {"Space", 0x3920}, {"F1", 0x3B00},
    {"F2", 0x3C00},    {"F3", 0x3D00},     {"F4", 0x3E00},    {"F5", 0x3F00},
    {"F6", 0x4000},    {"F7", 0x4100},     {"F8", 0x4200},    {"F9", 0x4300},
    {"F10", 0x4400},
};

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Decodes one UTF-8 character at `i`, advancing it; U+FFFD for a bad byte.
char32_t next_utf8(std::string_view s, size_t* i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(*i);
    // The lead byte's high bits tell how many bytes follow: 0xC3 >> 5 is 6, so one. A stray
    // continuation byte such as 0xA9 fits no pattern and gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A character cut off by the end of the text is bad too. Skipping a single byte lets decoding
    // resume at the next one and keeps the caller's loop moving.
    if (extra < 0 || *i + extra >= s.size()) {
        ++*i;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead byte (0x1F, 0x0F or 0x07). For 0xC3 0xA9 that is
    // 3, and the loop then makes 3 << 6 | 0x29 = 0xE9.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; k++) {
        if ((byte(*i + k) & 0xC0) != 0x80) {
            ++*i;
            return 0xFFFD;
        }
        cp = cp << 6 | (byte(*i + k) & 0x3F);
    }
    *i += extra + 1;
    return cp;
}

// Three bytes are the longest form written, enough for cp437_high, whose largest value is 0x25A0;
// U+2591 becomes 0xE2 0x96 0x91. A code point above 0xFFFF would need a fourth.
void append_utf8(std::string* out, char32_t cp) {
    if (cp < 0x80) {
        out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out->push_back(static_cast<char>(0xC0 | cp >> 6));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xE0 | cp >> 12));
        out->push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

// ASCII maps to itself and the rest is searched in the table: U+00E9 stands at index 2 and gives
// 0x82. U+0000 also answers 0, so a caller must look at its input to tell it from a character
// without a byte.
uint8_t cp437_from_unicode(char32_t c) {
    if (c < 0x80) return static_cast<uint8_t>(c);
    for (size_t i = 0; i < cp437_high.size(); i++)
        if (cp437_high[i] == c) return static_cast<uint8_t>(0x80 + i);
    return 0;
}

char32_t unicode_from_cp437(uint8_t c) {
    return c < 0x80 ? c : cp437_high[c - 0x80];
}

std::string cp437_from_utf8(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = next_utf8(utf8, &i);
        uint8_t c = cp437_from_unicode(cp);
        // Keeps a real NUL but drops a character that has no byte. U+FFFD is not in the table, so
        // malformed UTF-8 disappears here as well.
        if (c != 0 || cp == 0) out.push_back(static_cast<char>(c));
    }
    return out;
}

std::string utf8_from_cp437(std::string_view cp437) {
    std::string out;
    for (char c : cp437) append_utf8(&out, unicode_from_cp437(static_cast<uint8_t>(c)));
    return out;
}

// 'a' finds 0x1E at ascii_scan[0x41] and gives 0x1E61. Control characters outside the switch, and
// everything from 0x7F up, come back with scan code 0.
uint16_t bios_code_for_char(uint8_t c) {
    switch (c) {
        case 8: return 0x0E08;
        case 9: return 0x0F09;
        case 13: return 0x1C0D;
        case 27: return 0x011B;
    }
    if (c >= 0x20 && c <= 0x7E) return static_cast<uint16_t>(ascii_scan[c - 0x20] << 8 | c);
    return c;
}

// Upper and lower case give the same code: N has scan code 0x31 and is the 14th letter, so Ctrl+N
// is 0x310E.
uint16_t bios_code_with_ctrl(char letter) {
    int c = std::tolower(static_cast<unsigned char>(letter));
    if (c < 'a' || c > 'z') return 0;
    return static_cast<uint16_t>(ascii_scan[c - 0x20] << 8 | (c - 'a' + 1));
}

uint16_t bios_code_with_alt(char letter_or_digit) {
    int c = std::tolower(static_cast<unsigned char>(letter_or_digit));
    if (c >= 'a' && c <= 'z') return static_cast<uint16_t>(ascii_scan[c - 0x20] << 8);
    // With Alt the digits do not use their scan codes from ascii_scan: 1 to 9 run from 0x7800 to
    // 0x8000, and 0 comes after 9, at 0x8100.
    if (c >= '1' && c <= '9') return static_cast<uint16_t>((0x78 + c - '1') << 8);
    if (c == '0') return 0x8100;
    return 0;
}

uint16_t bios_code_for_name(std::string_view name) {
    for (const NamedKey& key : named_keys)
        if (equal_ignoring_case(key.name, name)) return key.code;
    return 0;
}

// Tries a raw code first, then strips modifiers and looks for a name before a single character. On
// failure `code` is untouched but `flags` may hold modifiers already read, so use both only after
// true.
bool parse_key(std::string_view text, uint16_t* code, uint16_t* flags) {
    *flags = 0;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        char* end = nullptr;
        std::string digits(text.substr(2));
        unsigned long value = std::strtoul(digits.c_str(), &end, 16);
        // Refuses trailing characters and values over 16 bits; on overflow strtoul answers its
        // largest value, which fails this test too.
        if (*end != '\0' || value > 0xFFFF) return false;
        *code = static_cast<uint16_t>(value);
        return true;
    }
    // Modifier prefixes: Ctrl+, Alt+, Shift+ (the last '+' of "Ctrl++" is the key).
    std::string_view base = text;
    for (;;) {
        size_t plus = base.find('+');
        // A '+' at either end of the rest separates nothing, so "+" alone is a key, while "Ctrl+"
        // stays whole and names none.
        if (plus == std::string_view::npos || plus == 0 || plus + 1 == base.size()) break;
        std::string_view prefix = base.substr(0, plus);
        if (equal_ignoring_case(prefix, "Ctrl")) *flags |= KB_CTRL;
        else if (equal_ignoring_case(prefix, "Alt")) *flags |= KB_ALT;
        else if (equal_ignoring_case(prefix, "Shift")) *flags |= KB_LEFT_SHIFT;
        else break;
        base = base.substr(plus + 1);
    }
    uint16_t plain = bios_code_for_name(base);
    if (plain == 0) {
        std::string c = cp437_from_utf8(base);
        if (c.size() != 1) return false;
        plain = bios_code_for_char(static_cast<uint8_t>(c[0]));
        // Ctrl wins when Alt is held too. A pair without a code of its own, such as Ctrl+1, keeps
        // the plain character's code, and the flags still report the modifier.
        if (base.size() == 1 && (*flags & (KB_CTRL | KB_ALT))) {
            uint16_t combined = (*flags & KB_CTRL) ? bios_code_with_ctrl(base[0]) : bios_code_with_alt(base[0]);
            if (combined != 0) plain = combined;
        } else if ((*flags & KB_LEFT_SHIFT) && base.size() == 1) {
            plain = bios_code_for_char(static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(base[0]))));
        }
    } else if ((*flags & KB_LEFT_SHIFT) && plain == 0x0F09) {
        plain = 0x0F00;
    } else if ((*flags & KB_CTRL) && plain == 0x0E08) {
        plain = 0x0E7F;
    }
    *code = plain;
    return true;
}
