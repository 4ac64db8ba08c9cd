// Builds a 16-colour picture file (ACERCA_D.bmp) from its text art.
//   make_bmp SOURCE.txt OUTPUT.bmp
//
// The source holds one "legend" directive, the 16 characters that stand for
// the palette indexes 0..15 in order, and one "picture WIDTH HEIGHT"
// directive followed by HEIGHT rows of WIDTH characters, top row first.
//
// The program does not read the file's colour table: it turns each palette
// index into a logical colour through a fixed table and shows that. The
// colour table written here holds those same colours, so any picture viewer
// shows what the program shows.
//
// Written: the 14-byte file header, the 40-byte information header, 16
// colour entries (118 bytes), then the rows bottom-up, two pixels a byte,
// high nibble first. WIDTH must be a multiple of 8, so a row is exactly
// WIDTH / 2 bytes (= ceil(WIDTH / 8) x 4) and needs no padding.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/text_art.h"

namespace {

constexpr unsigned HEADER_SIZE = 14 + 40 + 16 * 4;
constexpr int MAX_WIDTH = 640;
constexpr int MAX_HEIGHT = 480;

// Palette index of a picture file -> logical colour, as the program converts.
constexpr std::array<uint8_t, 16> LOGICAL_OF_INDEX = {15, 10, 9, 0, 5, 0, 0, 13, 12, 3, 8, 1, 6, 4, 7, 0};

struct Rgb6 {
    uint8_t r, g, b;
};

// The 6-bit red, green, blue the screen shows for each logical colour: the
// standard VGA colours with the program's own palette loads in VGA 1-8.
constexpr std::array<Rgb6, 16> RGB_OF_LOGICAL = {{
    {63, 63, 63},  // 0 white
    {63, 63, 21},  // 1 yellow
    {63, 25, 1},   // 2 orange
    {63, 21, 21},  // 3 red
    {63, 21, 63},  // 4 magenta
    {17, 0, 41},   // 5 purple
    {21, 21, 63},  // 6 blue
    {21, 63, 63},  // 7 cyan
    {21, 63, 21},  // 8 green
    {0, 25, 4},    // 9 dark green
    {21, 11, 1},   // 10 brown
    {36, 28, 14},  // 11 tan
    {47, 47, 47},  // 12 light grey
    {31, 31, 31},  // 13 medium grey
    {8, 8, 8},     // 14 dark grey
    {0, 0, 0},     // 15 black
}};

uint8_t scale_6_to_8(uint8_t v) {
    return static_cast<uint8_t>((v * 255 + 31) / 63);
}

bool fail(const std::string& message) {
    std::fprintf(stderr, "make_bmp: %s\n", message.c_str());
    return false;
}

bool build(const std::string& source, const std::string& output) {
    ArtFile art;
    std::string error;
    if (!read_art_file(source, &art, &error)) return fail(error);
    std::string legend;
    const ArtDirective* picture = nullptr;
    long width = 0, height = 0;
    for (const ArtDirective& d : art.directives) {
        if (d.keyword == "legend") {
            for (char c : d.arguments)
                if (c != ' ' && c != '\t') legend.push_back(c);
            if (legend.size() != 16) return fail(art_message(art, d.line, "the legend needs 16 characters, one per palette index"));
            for (size_t i = 0; i < legend.size(); ++i)
                if (legend.find(legend[i]) != i)
                    return fail(art_message(art, d.line, std::string("legend character '") + legend[i] + "' given twice"));
        } else if (d.keyword == "picture") {
            if (picture) return fail(art_message(art, d.line, "a second picture"));
            std::vector<std::string> words = split_words(d.arguments);
            if (words.size() != 2 || !parse_number(words[0], &width) || !parse_number(words[1], &height))
                return fail(art_message(art, d.line, "\"picture\" needs WIDTH HEIGHT"));
            if (width <= 0 || width > MAX_WIDTH || width % 8 != 0 || height <= 0 || height > MAX_HEIGHT)
                return fail(art_message(art, d.line, "the width must be a multiple of 8 up to 640, the height 1..480"));
            picture = &d;
        } else {
            return fail(art_message(art, d.line, "unknown directive \"" + d.keyword + "\""));
        }
    }
    if (legend.empty() || !picture) return fail(source + ": needs a legend and a picture");
    if (static_cast<long>(picture->rows.size()) != height)
        return fail(art_message(art, picture->line, "the picture has " + std::to_string(picture->rows.size()) +
                                                        " rows, not " + std::to_string(height)));

    std::vector<std::vector<uint8_t>> pixels(height, std::vector<uint8_t>(width));
    for (long y = 0; y < height; ++y) {
        const ArtRow& row = picture->rows[y];
        if (static_cast<long>(row.text.size()) != width)
            return fail(art_message(art, row.line, "a row of " + std::to_string(row.text.size()) +
                                                       " characters, not " + std::to_string(width)));
        for (long x = 0; x < width; ++x) {
            size_t index = legend.find(row.text[x]);
            if (index == std::string::npos)
                return fail(art_message(art, row.line, std::string("character '") + row.text[x] + "' is not in the legend"));
            pixels[y][x] = static_cast<uint8_t>(index);
        }
    }

    const unsigned long image_size = static_cast<unsigned long>(width / 2 * height);
    std::vector<unsigned char> bytes;
    bytes.push_back('B');
    bytes.push_back('M');
    put_u32(bytes, HEADER_SIZE + image_size);
    put_u32(bytes, 0);
    put_u32(bytes, HEADER_SIZE);
    put_u32(bytes, 40);
    put_u32(bytes, static_cast<unsigned long>(width));
    put_u32(bytes, static_cast<unsigned long>(height));  // positive: bottom row first
    put_u16(bytes, 1);                                   // planes
    put_u16(bytes, 4);                                   // bits per pixel
    put_u32(bytes, 0);                                   // no compression
    put_u32(bytes, image_size);
    put_u32(bytes, 2835);  // 72 dpi
    put_u32(bytes, 2835);
    put_u32(bytes, 16);
    put_u32(bytes, 16);
    for (uint8_t logical : LOGICAL_OF_INDEX) {
        Rgb6 c = RGB_OF_LOGICAL[logical];
        bytes.push_back(scale_6_to_8(c.b));
        bytes.push_back(scale_6_to_8(c.g));
        bytes.push_back(scale_6_to_8(c.r));
        bytes.push_back(0);
    }
    for (long y = height - 1; y >= 0; --y)
        for (long x = 0; x < width; x += 2)
            bytes.push_back(static_cast<unsigned char>(pixels[y][x] << 4 | pixels[y][x + 1]));
    if (!write_file_atomically(output, bytes, &error)) return fail(error);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_bmp SOURCE.txt OUTPUT.bmp\n");
        return 2;
    }
    return build(argv[1], argv[2]) ? 0 : 1;
}
