// Decoders of the printer languages, written from the languages' public
// descriptions: each turns a byte stream back into the page of dots it
// prints (page row down, line position across, one array per plane), so
// that a test can compare it with the page the print job drew.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/docs/print_fixture.h"

namespace print_decoders {

using print_fixture::PageDots;

// PackBits: n of 0-127 copies n + 1 bytes, 257 - n of 129-255 repeats the
// next byte; 128 does nothing.
inline std::vector<uint8_t> unpack_bits(const uint8_t* p, size_t* used, size_t want) {
    std::vector<uint8_t> out;
    size_t i = 0;
    while (out.size() < want) {
        const uint8_t n = p[i++];
        if (n < 128) {
            out.insert(out.end(), p + i, p + i + n + 1);
            i += n + 1;
        } else if (n > 128) {
            out.insert(out.end(), 257 - n, p[i++]);
        }
    }
    *used = i;
    return out;
}

// PCL mode 1: pairs of a repeat count less one and the byte.
inline std::vector<uint8_t> unpack_run_length(const uint8_t* p, size_t n) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < n; i += 2) out.insert(out.end(), p[i] + 1, p[i + 1]);
    return out;
}

inline void put_row(PageDots* page, int32_t plane, int32_t row, const std::vector<uint8_t>& bytes, bool invert) {
    if (row < 0 || row >= page->rows) return;
    for (int32_t j = 0; j < page->width && j / 8 < static_cast<int32_t>(bytes.size()); j++) {
        const uint8_t byte = invert ? static_cast<uint8_t>(~bytes[j / 8]) : bytes[j / 8];
        page->at(plane, row, j) = byte >> (7 - (j & 7)) & 1;
    }
}

// A decimal number at s[*i], moving past it.
inline int32_t read_number(const std::string& s, size_t* i) {
    int32_t v = 0, sign = 1;
    if (s[*i] == '-') sign = -1, ++*i;
    while (*i < s.size() && s[*i] >= '0' && s[*i] <= '9') v = v * 10 + (s[(*i)++] - '0');
    return sign * v;
}

// ESC/P column graphics after the line spacing (ESC 3 n): ESC K, L, Y, Z
// (8 dots a column), ESC * m (m 0: 8 dots, 39: 24 dots, three bytes a
// column); LF moves down one pass of `pins` rows; FF ends the page.
inline void decode_esc_p(const std::string& s, int32_t pins, PageDots* page) {
    size_t i = s.find(std::string("\x1b" "3"));
    if (i == std::string::npos) return;
    i += 3;
    int32_t row = 0;
    while (i < s.size()) {
        const auto c = static_cast<uint8_t>(s[i++]);
        if (c == '\n') row += pins;
        if (c == '\f') return;
        if (c != 27) continue;
        const auto command = static_cast<uint8_t>(s[i++]);
        int32_t bytes_per_column = 1;
        if (command == '*') bytes_per_column = static_cast<uint8_t>(s[i++]) == 39 ? 3 : 1;
        else if (command != 'K' && command != 'L' && command != 'Y' && command != 'Z') continue;
        const int32_t columns = static_cast<uint8_t>(s[i]) | static_cast<uint8_t>(s[i + 1]) << 8;
        i += 2;
        for (int32_t j = 0; j < columns; j++)
            for (int32_t k = 0; k < 8 * bytes_per_column; k++) {
                const auto byte = static_cast<uint8_t>(s[i + j * bytes_per_column + k / 8]);
                if (row + k < page->rows && j < page->width) page->at(0, row + k, j) = byte >> (7 - (k & 7)) & 1;
            }
        i += static_cast<size_t>(columns) * bytes_per_column;
    }
}

// PCL raster rows after start raster graphics (ESC * r 0 A): ESC * b n W
// (the last plane of a row, which then moves down) and V (a plane before
// the last); mode 1 run length when `run_length`.
inline void decode_pcl(const std::string& s, bool run_length, bool invert, PageDots* page) {
    size_t i = s.find(std::string("\x1b*r0A"));
    if (i == std::string::npos) return;
    i += 5;
    int32_t row = 0, plane = 0;
    while (i < s.size()) {
        if (s.compare(i, 3, "\x1b*b") != 0) {
            i++;
            continue;
        }
        i += 3;
        const int32_t n = read_number(s, &i);
        const char end = s[i++];
        const auto* data = reinterpret_cast<const uint8_t*>(s.data() + i);
        const std::vector<uint8_t> bytes =
            run_length ? unpack_run_length(data, n) : std::vector<uint8_t>(data, data + n);
        put_row(page, plane, row, bytes, invert);
        i += n;
        if (end == 'W') row++, plane = 0;
        else plane++;
    }
}

// ESC/P2 raster: ESC ( V 2 0 p (absolute row p, counted from the top
// margin t + 1), ESC r c (0 black, 1 magenta, 2 cyan, 4 yellow), ESC . 1 v
// h 1 n (n dots, PackBits); the other commands skipped by their length.
inline void decode_esc_p2(const std::string& s, int32_t top, PageDots* page) {
    size_t i = 0;
    int32_t row = 0, plane = 0;
    const int planes_of_colour[5] = {0, 1, 2, 0, 3};
    while (i < s.size()) {
        if (s[i++] != 27) continue;
        const char command = s[i++];
        if (command == '(') {
            const char what = s[i++];
            const int32_t n = static_cast<uint8_t>(s[i]) | static_cast<uint8_t>(s[i + 1]) << 8;
            if (what == 'V') row = (static_cast<uint8_t>(s[i + 2]) | static_cast<uint8_t>(s[i + 3]) << 8) - top - 1;
            i += 2 + n;
        } else if (command == 'r') {
            plane = planes_of_colour[static_cast<uint8_t>(s[i++]) % 5];
        } else if (command == '\\') {
            i += 2;
        } else if (command == 'U') {
            i += 1;
        } else if (command == '.') {
            const int32_t dots = static_cast<uint8_t>(s[i + 4]) | static_cast<uint8_t>(s[i + 5]) << 8;
            i += 6;
            size_t used = 0;
            const std::vector<uint8_t> bytes =
                unpack_bits(reinterpret_cast<const uint8_t*>(s.data() + i), &used, static_cast<size_t>(dots + 7) / 8);
            put_row(page, plane, row, bytes, false);
            i += used;
        }
    }
}

// The page a stream prints on `model`.
inline PageDots decode_stream(const std::string& s, int16_t model, const PrintGeometry& g, int32_t stylus_top) {
    PageDots page;
    page.resize(g.planes, g.passes * g.pins, g.width);
    if (is_needle_model(model)) decode_esc_p(s, g.pins, &page);
    else if (model == PRINTER_STYLUS_COLOR) decode_esc_p2(s, stylus_top, &page);
    else decode_pcl(s, model != PRINTER_LASERJET, model == PRINTER_DESKJET_RVA, &page);
    return page;
}

}  // namespace print_decoders
