// The 16 x 16 icon layout of the icon files: 16 rows of 8 bytes; each row is
// two 32-bit little-endian words of eight 4-bit pixels, the first pixel of a
// word in its most significant nibble. A pixel is a logical colour (0 white,
// which shows the button under the icon, to 15 black).
//
// So pixel 0 of a row is the high nibble of byte 3, pixel 1 its low nibble,
// pixel 2 the high nibble of byte 2, ... pixel 7 the low nibble of byte 0;
// pixels 8-15 come the same way from bytes 7..4.
#pragma once

#include <array>
#include <cstdint>

constexpr int ICON_SIZE = 16;
constexpr int ICON_BYTES = 128;

// pixels[row][column], each 0..15.
using IconPixels = std::array<std::array<uint8_t, ICON_SIZE>, ICON_SIZE>;
using PackedIcon = std::array<uint8_t, ICON_BYTES>;

inline PackedIcon pack_icon16(const IconPixels& pixels) {
    PackedIcon out{};
    for (int row = 0; row < ICON_SIZE; ++row) {
        for (int word = 0; word < 2; ++word) {
            uint32_t value = 0;
            for (int k = 0; k < 8; ++k)
                value = value << 4 | (pixels[row][word * 8 + k] & 0x0F);
            uint8_t* p = out.data() + row * 8 + word * 4;
            p[0] = static_cast<uint8_t>(value);
            p[1] = static_cast<uint8_t>(value >> 8);
            p[2] = static_cast<uint8_t>(value >> 16);
            p[3] = static_cast<uint8_t>(value >> 24);
        }
    }
    return out;
}

// The pixel at (row, column) of a packed icon.
inline uint8_t icon16_pixel(const uint8_t* icon, int row, int column) {
    const uint8_t* p = icon + row * 8 + (column / 8) * 4;
    uint32_t value = p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
    return static_cast<uint8_t>(value >> (4 * (7 - column % 8)) & 0x0F);
}
