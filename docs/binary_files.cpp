// The binary files' primitives, their header, their character table and
// the style bytes of their objects and macro steps.
#include <cmath>
#include <cstring>

#include "docs/binary_files.h"
#include "docs/docs.h"
#include "docs/figure_text.h"
#include "figure/figure.h"
#include "view/attributes.h"

BinUnits bin_header_units{};

namespace {

constexpr char BIN_TAG[] = "**QK58**\x01";
constexpr int32_t BIN_TAG_LENGTH = 9;
constexpr int32_t BIN_DATA_OFFSET_AT = 60;
constexpr int32_t BIN_NAME_AT = 64;
constexpr int32_t BIN_NAME_LENGTH = 9;
constexpr int REAL_DIGITS = 14;
constexpr int REAL_EXPONENT_LIMIT = 300;
constexpr int16_t REAL_BIAS = 0x4000;
constexpr uint8_t UNIT_LENGTH = 1 << 5, UNIT_AREA = 2 << 5, UNIT_ANGLE = 4 << 5;
constexpr int8_t DECIMALS_ALL = -128;

bool fits(const BinCursor& c, int32_t n) { return c.at >= 0 && n >= 0 && c.at <= c.end - n; }

uint32_t be_at(const uint8_t* p, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | p[i];
    return v;
}

}  // namespace

// ------------------------------------------------------------- primitives

int32_t read_pstring(BinCursor* c, std::string* out, std::size_t max) {
    if (!fits(*c, 1)) return -1;
    const auto* start = c->bytes + c->at;
    const auto* nul = static_cast<const uint8_t*>(std::memchr(start, 0, static_cast<std::size_t>(c->end - c->at)));
    if (!nul || static_cast<std::size_t>(nul - start) > max) return -1;
    if (out) out->assign(reinterpret_cast<const char*>(start), static_cast<std::size_t>(nul - start));
    const auto consumed = static_cast<int32_t>(nul - start + 1);
    c->at += consumed;
    return consumed;
}

int32_t read_decimal_real(BinCursor* c, double* out) {
    if (!fits(*c, 1)) return -1;
    const uint8_t* p = c->bytes + c->at;
    if (p[0] != 0xFF) {
        if (!fits(*c, 3)) return -1;
        *out = static_cast<int16_t>(be_at(p + 1, 2));
        c->at += 3;
        return 3;
    }
    if (!fits(*c, 11)) return -1;
    const uint32_t word = be_at(p + 1, 2);
    const int exponent = static_cast<int>(word & 0x7FFF) - REAL_BIAS;
    if (exponent < -REAL_EXPONENT_LIMIT || exponent > REAL_EXPONENT_LIMIT) return -1;
    double mantissa = 0;
    for (int i = 0; i < REAL_DIGITS; ++i) {
        const int digit = (p[3 + i / 2] >> (i % 2 == 0 ? 4 : 0)) & 0x0F;
        if (digit > 9) return -1;
        mantissa = mantissa * 10 + digit;
    }
    // The first digit stands before the decimal point; a division by an
    // exact power of ten keeps 25 at 25.
    const int shift = exponent - (REAL_DIGITS - 1);
    double value = shift >= 0 ? mantissa * std::pow(10.0, shift) : mantissa / std::pow(10.0, -shift);
    if (word & 0x8000) value = -value;
    if (!std::isfinite(value)) return -1;
    *out = value;
    c->at += 11;
    return 11;
}

int32_t read_be32(BinCursor* c, int32_t* out) {
    if (!fits(*c, 4)) return -1;
    *out = static_cast<int32_t>(be_at(c->bytes + c->at, 4));
    c->at += 4;
    return 4;
}

int32_t read_be16(BinCursor* c, int16_t* out) {
    if (!fits(*c, 2)) return -1;
    *out = static_cast<int16_t>(be_at(c->bytes + c->at, 2));
    c->at += 2;
    return 2;
}

int32_t read_be16_quad(BinCursor* c, int16_t out[4]) {
    if (!fits(*c, 8)) return -1;
    for (int i = 0; i < 4; ++i) out[i] = static_cast<int16_t>(be_at(c->bytes + c->at + 2 * i, 2));
    c->at += 8;
    return 8;
}

int32_t copy_three_bytes(BinCursor* c, uint8_t out[3]) {
    if (!fits(*c, 3)) return -1;
    std::memcpy(out, c->bytes + c->at, 3);
    c->at += 3;
    return 3;
}

// ------------------------------------------------------------ the header

int32_t check_bin_header(const char* text, int32_t length, char* name_out) {
    const auto* file = reinterpret_cast<const uint8_t*>(text);
    if (length <= BIN_MIN_LENGTH || std::memcmp(file, BIN_TAG, BIN_TAG_LENGTH) != 0) return -1;
    const uint32_t d = file[BIN_DATA_OFFSET_AT] | file[BIN_DATA_OFFSET_AT + 1] << 8 |
                       file[BIN_DATA_OFFSET_AT + 2] << 16 | static_cast<uint32_t>(file[BIN_DATA_OFFSET_AT + 3]) << 24;
    const auto size = static_cast<uint32_t>(length);
    if (d < 2 || d > size - 6 || file[d - 2] != 0xA5 || file[d - 1] != 0x5A) return -1;
    // The data, its kind byte last, lies within the file, and holds at
    // least that byte and the one before it.
    const uint32_t s = be_at(file + d + 4, 2);
    if (s < 2 || s > size - 6 - d) return -1;
    if (name_out) {
        std::memcpy(name_out, file + BIN_NAME_AT, BIN_NAME_LENGTH);
        name_out[BIN_NAME_LENGTH] = '\0';
    }
    return static_cast<int32_t>(d + 4);
}

// ------------------------------------------------------- the character set

const uint8_t bin_charset_table[256] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x55, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0xFE, 0x3C, 0x3E, 0x5E, 0x5F, 0x5F, 0x0F, 0x5E, 0x7C, 0x3C, 0x3E, 0xD5, 0x55, 0xEF, 0x14, 0xEE,
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0xBB,
    0xE0, 0xE1, 0xE2, 0xE7, 0x7F, 0xEB, 0x11, 0xBC, 0xE9, 0x15, 0xBF, 0xE3, 0xE3, 0x12, 0xE4, 0xE5,
    0xC3, 0xE8, 0xC5, 0xEA, 0x13, 0x45, 0xC9, 0xCA, 0x0E, 0x54, 0xCC, 0xCD, 0xF3, 0xCE, 0xF2, 0xCB,
    0x10, 0xAD, 0x9B, 0x9C, 0xCF, 0xBE, 0xDD, 0x1C, 0xFB, 0xB8, 0xA6, 0xAE, 0xAA, 0xDA, 0xA9, 0xDA,
    0xF8, 0x2B, 0xFD, 0xFC, 0x1A, 0xE6, 0x16, 0x2E, 0xDC, 0x31, 0xA7, 0xAF, 0xD9, 0xBA, 0xEC, 0xA8,
    0xB7, 0xB5, 0xB6, 0xC7, 0x8E, 0x8F, 0x92, 0x80, 0xD4, 0x90, 0xD2, 0xD3, 0xDE, 0xD6, 0xD7, 0xD8,
    0xD1, 0xA5, 0xB2, 0xB0, 0xB1, 0xB3, 0x99, 0x78, 0x1F, 0xC2, 0xC0, 0xC1, 0x9A, 0x59, 0x18, 0xE1,
    0x85, 0xA0, 0x83, 0xC6, 0x84, 0x86, 0x91, 0x87, 0x8A, 0x82, 0x88, 0x89, 0x8D, 0xA1, 0x8C, 0x8B,
    0xD0, 0xA4, 0x95, 0xA2, 0x93, 0xB4, 0x94, 0xF6, 0xED, 0x97, 0xA3, 0x96, 0x81, 0x19, 0x17, 0x98,
};

void convert_charset(std::string* text) { map_text_bytes(text, bin_charset_table, 0); }

// ------------------------------------------------------------------ style

bool style_bytes_to_record(int16_t type, const uint8_t style[3], const BinUnits& units, uint8_t record[6]) {
    const uint8_t flags = style[2] & 0x0F;
    record[5] = (flags & BIN_SHOWN) ? OBJ_SHOWN : 0;
    if (type == TYPE_NUMBER || type == TYPE_EQUATION) {
        const auto decimals = static_cast<int8_t>(style[0]);
        if ((decimals < -10 || decimals > 10) && decimals != DECIMALS_ALL) return false;
        uint8_t unit = 0;
        switch (style[1] & 0x07) {
            case 0: break;
            case 1: unit = static_cast<uint8_t>(UNIT_LENGTH | units.length); break;
            case 2: unit = static_cast<uint8_t>(UNIT_AREA | units.length); break;
            case 4: unit = static_cast<uint8_t>(UNIT_ANGLE | units.angle); break;
            default: return false;
        }
        record[1] = style[0];
        record[2] = (style[1] & 0x80) ? 255 : 0;
        record[3] = unit;
        return true;
    }
    record[1] = (flags & BIN_THICK) ? 1 : 0;
    record[2] = (flags & BIN_DASHED) ? 5 : 1;
    record[3] = (flags & BIN_DASHED) ? 8 : 1;
    if (type == TYPE_POINT) record[4] = record[1] == 1 ? 2 : 1;
    // Polar axes count their angles in the header's unit: 1 degrees, 3 radians.
    if (type == TYPE_AXES) record[4] = (flags & BIN_AXES_PLAIN) ? 0 : (units.angle == 1 ? 1 : 3);
    return true;
}

bool apply_bin_style(GeomObject* o, const uint8_t style[3], const BinUnits& units) {
    uint8_t record[6] = {o->colour, o->thickness, static_cast<uint8_t>(o->dash & 0xFF),
                         static_cast<uint8_t>((o->dash >> 8) & 0xFF), o->style, 0};
    if (!style_bytes_to_record(type_code(o), style, units, record)) return false;
    o->thickness = record[1];
    o->dash = static_cast<int16_t>(record[3] << 8 | record[2]);
    o->style = record[4];
    o->flags = static_cast<uint8_t>((o->flags & ~OBJ_SHOWN) | record[5]);
    return true;
}
