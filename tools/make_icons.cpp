// Builds an icon file (tools.ico, sett.ico) from its text art.
//   make_icons SOURCE.txt OUTPUT.ico COUNT
//
// The source holds one "legend" directive: the 16 characters that stand for
// the logical colours 0..15, in order. Then "icon I description" directives,
// I = 0, 1, 2, ... in order, each followed by 16 rows of 16 characters.
// The file written is a 16-bit little-endian count of 4-byte units, then the
// 128-byte icons one after the other.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/icon_pack.h"
#include "tools/text_art.h"

namespace {

// Returns false so that a failed check can report and leave in one statement; callers that get
// false back from such a check don't print again.
bool fail(const std::string& message) {
    std::fprintf(stderr, "make_icons: %s\n", message.c_str());
    return false;
}

// Blanks are dropped before counting, so the characters may be spaced out, and a blank can't stand
// for a colour. The result is stored only after both checks pass, which lets build take an empty
// legend to mean that none was read.
bool read_legend(const ArtFile& art, const ArtDirective& d, std::string* legend) {
    std::string text;
    for (char c : d.arguments)
        if (c != ' ' && c != '\t') text.push_back(c);
    if (text.size() != 16) return fail(art_message(art, d.line, "the legend needs 16 characters, one per logical colour 0..15"));
    // The search gives the first position of a character, so a repeat finds a smaller one: in
    // "ab.a" the last 'a', at 3, is found at 0.
    for (size_t i = 0; i < text.size(); ++i)
        if (text.find(text[i]) != i)
            return fail(art_message(art, d.line, std::string("legend character '") + text[i] + "' given twice"));
    *legend = text;
    return true;
}

bool read_icon(const ArtFile& art, const ArtDirective& d, const std::string& legend, IconPixels* pixels) {
    if (d.rows.size() != ICON_SIZE)
        return fail(art_message(art, d.line, "an icon has 16 rows, this one " + std::to_string(d.rows.size())));
    for (int r = 0; r < ICON_SIZE; ++r) {
        const ArtRow& row = d.rows[r];
        if (row.text.size() != ICON_SIZE)
            return fail(art_message(art, row.line, "an icon row has 16 characters, this one " + std::to_string(row.text.size())));
        for (int c = 0; c < ICON_SIZE; ++c) {
            // The position in the legend is the colour: with a legend starting ".#", a '#' is
            // stored as 1.
            size_t colour = legend.find(row.text[c]);
            if (colour == std::string::npos)
                return fail(art_message(art, row.line, std::string("character '") + row.text[c] + "' is not in the legend"));
            (*pixels)[r][c] = static_cast<uint8_t>(colour);
        }
    }
    return true;
}

// The whole source is parsed and checked in memory before the output is touched, so an error in it
// leaves an existing icon file as it was.
bool build(const std::string& source, const std::string& output, long count) {
    ArtFile art;
    std::string error;
    if (!read_art_file(source, &art, &error)) return fail(error);
    std::string legend;
    std::vector<PackedIcon> icons;
    for (const ArtDirective& d : art.directives) {
        if (d.keyword == "legend") {
            if (!legend.empty()) return fail(art_message(art, d.line, "a second legend"));
            // Rows belong to the directive above them, so picture rows placed ahead of their icon
            // line turn up here.
            if (!d.rows.empty()) return fail(art_message(art, d.rows[0].line, "rows under the legend"));
            if (!read_legend(art, d, &legend)) return false;
        } else if (d.keyword == "icon") {
            if (legend.empty()) return fail(art_message(art, d.line, "an icon before the legend"));
            std::vector<std::string> words = split_words(d.arguments);
            long index = -1;
            if (words.empty() || !parse_number(words[0], &index))
                return fail(art_message(art, d.line, "\"icon\" needs its index"));
            // An icon's index is its position in the output, so a gap, a repeat or a swapped pair
            // stops the build.
            if (index != static_cast<long>(icons.size()))
                return fail(art_message(art, d.line, "icon " + std::to_string(index) + " where icon " +
                                                         std::to_string(icons.size()) + " comes next"));
            IconPixels pixels{};
            if (!read_icon(art, d, legend, &pixels)) return false;
            icons.push_back(pack_icon16(pixels));
        } else {
            return fail(art_message(art, d.line, "unknown directive \"" + d.keyword + "\""));
        }
    }
    if (static_cast<long>(icons.size()) != count)
        return fail(source + ": " + std::to_string(icons.size()) + " icons, the program uses " + std::to_string(count));

    std::vector<unsigned char> bytes;
    // An icon takes 128 / 4 = 32 units, so 20 icons give 640. The value fits 16 bits because main
    // bounds the count, which the number of icons has just matched.
    put_u16(bytes, static_cast<unsigned>(icons.size() * ICON_BYTES / 4));
    for (const PackedIcon& icon : icons) bytes.insert(bytes.end(), icon.begin(), icon.end());
    if (!write_file_atomically(output, bytes, &error)) return fail(error);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    long count = 0;
    // The argument count is tested first, so argv[3] is read only when present. 2047 icons make
    // 65504 units and pass; 2048 make 65536 and are refused.
    if (argc != 4 || !parse_number(argv[3], &count) || count <= 0 || count * ICON_BYTES / 4 > 0xFFFF) {
        std::fprintf(stderr, "usage: make_icons SOURCE.txt OUTPUT.ico COUNT\n");
        return 2;
    }
    return build(argv[1], argv[2], count) ? 0 : 1;
}
