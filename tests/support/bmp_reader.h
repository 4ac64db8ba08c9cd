// An ordinary reader of uncompressed 4-bit BMP files, as any image viewer
// reads them: the header's sizes and offsets, the colour table, rows from
// the bottom padded to 4 bytes, the left pixel in the high nibble. It
// knows nothing of the program that wrote the file.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace bmp_reader {

using Colour = std::array<uint8_t, 3>;  // red, green, blue

struct Picture {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> values;  // each pixel's colour-table index, top row first
    std::vector<Colour> table;

    uint8_t value(int x, int y) const { return values[static_cast<size_t>(y) * width + x]; }
    Colour colour(int x, int y) const { return table[value(x, y)]; }
};

inline uint32_t le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + i]);
    return v;
}

// False when the bytes are not such a file, or are cut short.
inline bool decode(const std::string& b, Picture* out) {
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
    const uint32_t data = le(b, 10, 4), info = le(b, 14, 4);
    const auto width = static_cast<int32_t>(le(b, 18, 4)), height = static_cast<int32_t>(le(b, 22, 4));
    if (le(b, 26, 2) != 1 || le(b, 28, 2) != 4 || le(b, 30, 4) != 0 || width < 0 || height < 0) return false;
    const uint32_t colours = le(b, 46, 4) ? le(b, 46, 4) : 16;
    const size_t table_at = 14 + info;
    if (colours > 16 || table_at + 4 * colours > b.size()) return false;
    out->table.clear();
    for (uint32_t i = 0; i < colours; ++i)
        out->table.push_back({static_cast<uint8_t>(b[table_at + 4 * i + 2]), static_cast<uint8_t>(b[table_at + 4 * i + 1]),
                              static_cast<uint8_t>(b[table_at + 4 * i])});
    const size_t row_bytes = (static_cast<size_t>(width) * 4 + 31) / 32 * 4;
    if (data + row_bytes * height > b.size()) return false;
    out->width = width;
    out->height = height;
    out->values.assign(static_cast<size_t>(width) * height, 0);
    for (int32_t y = 0; y < height; ++y) {
        const size_t row = data + row_bytes * static_cast<size_t>(height - 1 - y);
        for (int32_t x = 0; x < width; ++x) {
            const auto byte = static_cast<uint8_t>(b[row + x / 2]);
            const uint8_t v = x % 2 == 0 ? byte >> 4 : byte & 0x0F;
            if (v >= colours) return false;
            out->values[static_cast<size_t>(y) * width + x] = v;
        }
    }
    return true;
}

inline bool read(const std::string& path, Picture* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    return decode(std::string(std::istreambuf_iterator<char>(in), {}), out);
}

}  // namespace bmp_reader
