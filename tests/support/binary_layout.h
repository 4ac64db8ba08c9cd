// Builds binary figure and macro files of the other edition from their
// layout: the variable-file header, big-endian integers, packed-decimal
// reals and NUL-ended texts. The tests and the fuzz seeds make their files
// with it.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

struct BinBytes {
    std::string bytes;

    BinBytes& byte(int v) {
        bytes += static_cast<char>(v & 0xFF);
        return *this;
    }
    BinBytes& be16(int v) { return byte(v >> 8).byte(v); }
    BinBytes& be32(uint32_t v) { return be16(static_cast<int>(v >> 16)).be16(static_cast<int>(v & 0xFFFF)); }
    BinBytes& text(const std::string& t) {
        bytes += t;
        return byte(0);
    }
    BinBytes& raw(const std::string& b) {
        bytes += b;
        return *this;
    }
    // A real in the short form: any tag but 0xFF, a 16-bit integer.
    BinBytes& small_real(int v) { return byte(0).be16(v); }
    // A real in the long form: sign and exponent, 14 packed digits, a spare byte.
    BinBytes& real(double v) {
        int exponent = 0;
        std::string digits(14, '0');
        if (v != 0) {
            char buffer[40];
            std::snprintf(buffer, sizeof buffer, "%.13e", std::fabs(v));
            digits = std::string(1, buffer[0]) + std::string(buffer + 2, 13);
            exponent = std::atoi(buffer + 16);
        }
        byte(0xFF).be16((v < 0 ? 0x8000 : 0) | (0x4000 + exponent));
        for (int i = 0; i < 14; i += 2) byte((digits[i] - '0') << 4 | (digits[i + 1] - '0'));
        return byte(0);
    }
    BinBytes& quad(int left, int top, int width, int height) { return be16(left).be16(top).be16(width).be16(height); }
    BinBytes& style(int size, int style_byte, int flags) { return byte(size).byte(style_byte).byte(flags); }

    // A construction record: the kind's file code, the selectors, the
    // counts, the style bytes and the parent numbers (values follow).
    BinBytes& construction(const char* code, uint32_t selectors, std::initializer_list<int> parents, int values,
                           int flags = 0x01, int size = 0, int style_byte = 0) {
        text(code).be32(selectors).be16(static_cast<int>(parents.size())).be16(values).style(size, style_byte, flags);
        for (int p : parents) be16(p);
        return *this;
    }
};

// Style flags.
inline constexpr int BIN_FLAG_SHOWN = 0x01, BIN_FLAG_THICK = 0x02, BIN_FLAG_DASHED = 0x04, BIN_FLAG_AXES_PLAIN = 0x08;
// The units word: centimetres, degrees.
inline constexpr int BIN_UNITS_CM_DEGREES = 2 << 10;

// The header after the optional macros: the units word, no skipped words,
// the origin, the axes' two unit vectors and the grid.
inline BinBytes bin_figure_header(int units = BIN_UNITS_CM_DEGREES, int origin_x = 0, int origin_y = 0,
                                  int axes_flags = BIN_FLAG_SHOWN) {
    BinBytes b;
    b.be16(units).be16(2).be16(0x1234).be16(0x5678);
    b.be16(origin_x).be16(origin_y).byte(0);
    b.real(30).real(0).real(0).real(-30).byte(axes_flags);
    b.byte(0);
    return b;
}

inline constexpr uint8_t BIN_FIGURE = 0xE1, BIN_MACRO = 0xE2;

// The whole file: the header with the data at D = 82, the data's size, the
// body, a spare byte and the kind byte.
inline std::string bin_file(const std::string& body, uint8_t kind, const char* name = "figura") {
    const int32_t d = 82;
    std::string f = "**QK58**";
    f += '\x01';
    f.resize(58, '\0');
    f += '\x01';
    f += '\0';
    for (int i = 0; i < 4; ++i) f += static_cast<char>((d >> (8 * i)) & 0xFF);
    std::string padded = name;
    padded.resize(9, '\0');
    f += padded;
    f.resize(d - 2, '\0');
    f += '\xA5';
    f += '\x5A';
    f += std::string(4, '\0');
    const auto size = static_cast<int>(body.size() + 2);
    f += static_cast<char>(size >> 8);
    f += static_cast<char>(size & 0xFF);
    f += body;
    f += '\0';
    f += static_cast<char>(kind);
    return f;
}
