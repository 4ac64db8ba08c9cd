// Builds one bitmap font file (cursfont.fbf, textfont.fbf, sys_font.fbf)
// from a bitmap face read through FreeType and the text-art glyphs that the
// face lacks.
//   make_font --face FACE.pcf.gz --extra GLYPHS.txt --leading N --out FONT.fbf
//
// Every character code 0x20..0xFE (code page 437) gets a glyph: the text art
// when it draws the code, otherwise the face's glyph for the code's Unicode
// character. A code that neither has fails the build, naming the character.
//
// The file: a 16-bit word N, then N words, all little-endian: font type
// 0x9000, first and last character, maximum advance, kerning maximum (the
// most negative glyph offset), descent limit (minus the descent), font
// rectangle width, strip height, width-table location (words from that field
// to the offset/width table), ascent, descent, leading, words per strip
// row; the glyph strip (strip height rows of that many words, bit 15 of a
// word its leftmost pixel); the location table (last - first + 3 words: the
// strip column where each glyph starts; the entry after the last character
// is the missing-glyph box, the final one the strip's end); the offset/width
// table (last - first + 3 words: high byte the glyph's signed offset from the
// pen, low byte its advance; the final word 0xFFFF).
//
// Text-art format (see text_art.h): "cell ROWS ABOVE" gives the rows of every
// glyph and how many of them lie above the baseline; then "char CODE name"
// blocks of ROWS rows of '#' (ink) and '.' (paper). A block's width is the
// glyph's advance; the ink may start right of column 0 (its offset).
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "tools/text_art.h"

namespace {

constexpr int FIRST_CHAR = 0x20;
constexpr int LAST_CHAR = 0xFE;
constexpr int FONT_TYPE = 0x9000;
constexpr int MAX_LINE_HEIGHT = 15;   // dialog fields and menu rows leave no more
constexpr int MAX_RECORD_WORDS = 32767;  // the program's 16-bit block size

// One glyph cropped to its ink: bits[row][column]; row 0 lies `top` pixels
// above the baseline (the first row below the baseline has top 0).
struct Glyph {
    int offset = 0;   // first ink column relative to the pen
    int advance = 0;  // pen movement
    int top = 0;
    std::vector<std::vector<bool>> bits;
    int width() const { return bits.empty() ? 0 : static_cast<int>(bits[0].size()); }
    int rows() const { return static_cast<int>(bits.size()); }
};

bool fail(const std::string& message) {
    std::fprintf(stderr, "make_font: %s\n", message.c_str());
    return false;
}

std::string describe_code(int code) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%02X (U+%04X ", code,
                  static_cast<unsigned>(unicode_from_cp437(static_cast<uint8_t>(code))));
    std::string text = buffer;
    if (code != 0x7F) text += utf8_from_cp437(std::string(1, static_cast<char>(code)));
    return text + ")";
}

// Drops blank rows and columns around the ink, moving the offset and top so
// the pixels stay where they were.
void crop(Glyph* g) {
    int rows = g->rows(), width = g->width();
    int left = width, right = -1, first = rows, last = -1;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < width; ++c)
            if (g->bits[r][c]) {
                left = std::min(left, c);
                right = std::max(right, c);
                first = std::min(first, r);
                last = std::max(last, r);
            }
    if (right < 0) {
        g->bits.clear();
        g->top = 0;
        return;
    }
    std::vector<std::vector<bool>> bits;
    for (int r = first; r <= last; ++r)
        bits.emplace_back(g->bits[r].begin() + left, g->bits[r].begin() + right + 1);
    g->bits = std::move(bits);
    g->offset += left;
    g->top -= first;
}

struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};

bool load_face_glyph(FT_Face face, char32_t unicode, Glyph* out) {
    FT_UInt index = FT_Get_Char_Index(face, unicode);
    if (index == 0) return false;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.rows > 0 && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return false;
    Glyph g;
    g.offset = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.advance = static_cast<int>(slot->advance.x >> 6);
    for (unsigned r = 0; r < bitmap.rows; ++r) {
        std::vector<bool> row(bitmap.width);
        const unsigned char* line = bitmap.buffer + static_cast<long>(r) * bitmap.pitch;
        for (unsigned c = 0; c < bitmap.width; ++c) row[c] = (line[c / 8] >> (7 - c % 8)) & 1;
        g.bits.push_back(std::move(row));
    }
    crop(&g);
    *out = std::move(g);
    return true;
}

bool read_extra_glyphs(const std::string& path, std::map<int, Glyph>* glyphs) {
    ArtFile art;
    std::string error;
    if (!read_art_file(path, &art, &error)) return fail(error);
    long cell_rows = 0, above = 0;
    for (const ArtDirective& d : art.directives) {
        std::vector<std::string> words = split_words(d.arguments);
        if (d.keyword == "cell") {
            if (words.size() != 2 || !parse_number(words[0], &cell_rows) || !parse_number(words[1], &above) ||
                cell_rows <= 0 || above < 0 || above > cell_rows)
                return fail(art_message(art, d.line, "\"cell\" needs ROWS ABOVE, the rows of a glyph and how many lie above the baseline"));
            continue;
        }
        if (d.keyword != "char") return fail(art_message(art, d.line, "unknown directive \"" + d.keyword + "\""));
        if (cell_rows == 0) return fail(art_message(art, d.line, "a glyph before the \"cell\" directive"));
        long code = 0;
        if (words.empty() || !parse_number(words[0], &code) || code < FIRST_CHAR || code > LAST_CHAR)
            return fail(art_message(art, d.line, "\"char\" needs a code from 0x20 to 0xFE"));
        if (glyphs->count(static_cast<int>(code)))
            return fail(art_message(art, d.line, "code " + words[0] + " drawn twice"));
        if (static_cast<long>(d.rows.size()) != cell_rows)
            return fail(art_message(art, d.line, "a glyph has " + std::to_string(cell_rows) + " rows, this one " +
                                                     std::to_string(d.rows.size())));
        Glyph g;
        g.top = static_cast<int>(above);
        g.advance = static_cast<int>(d.rows[0].text.size());
        for (const ArtRow& row : d.rows) {
            if (static_cast<int>(row.text.size()) != g.advance)
                return fail(art_message(art, row.line, "the rows of a glyph differ in width"));
            std::vector<bool> bits;
            for (char c : row.text) {
                if (c != '#' && c != '.')
                    return fail(art_message(art, row.line, std::string("character '") + c + "' is neither '#' nor '.'"));
                bits.push_back(c == '#');
            }
            g.bits.push_back(std::move(bits));
        }
        crop(&g);
        (*glyphs)[static_cast<int>(code)] = std::move(g);
    }
    return true;
}

// The box drawn for a code without a glyph entry: as tall as a capital.
Glyph missing_glyph_box(int cap_height) {
    Glyph g;
    g.offset = 1;
    g.advance = 7;
    g.top = cap_height;
    for (int r = 0; r < cap_height; ++r) {
        bool edge = r == 0 || r == cap_height - 1;
        g.bits.push_back({true, edge, edge, edge, true});
    }
    return g;
}

struct Options {
    std::string face, extra, out;
    long leading = -1;
};

bool parse_options(int argc, char** argv, Options* o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i], value = argv[i + 1];
        if (key == "--face") o->face = value;
        else if (key == "--extra") o->extra = value;
        else if (key == "--out") o->out = value;
        else if (key == "--leading") {
            if (!parse_number(value, &o->leading)) return false;
        } else return false;
    }
    return argc % 2 == 1 && !o->face.empty() && !o->extra.empty() && !o->out.empty() && o->leading >= 0;
}

bool build(const Options& o) {
    std::map<int, Glyph> extra;
    if (!read_extra_glyphs(o.extra, &extra)) return false;

    FT_Library raw_library = nullptr;
    if (FT_Init_FreeType(&raw_library) != 0) return fail("FreeType did not start");
    std::unique_ptr<FT_LibraryRec_, LibraryCloser> library(raw_library);
    FT_Face raw_face = nullptr;
    if (FT_New_Face(library.get(), o.face.c_str(), 0, &raw_face) != 0)
        return fail(o.face + ": FreeType cannot read this face");
    std::unique_ptr<FT_FaceRec_, FaceCloser> face(raw_face);
    if (face->num_fixed_sizes < 1 || FT_Select_Size(face.get(), 0) != 0)
        return fail(o.face + ": not a bitmap face");

    std::vector<Glyph> glyphs;  // index code - FIRST_CHAR, then the missing-glyph box
    for (int code = FIRST_CHAR; code <= LAST_CHAR; ++code) {
        Glyph g;
        if (auto it = extra.find(code); it != extra.end()) g = it->second;
        else if (!load_face_glyph(face.get(), unicode_from_cp437(static_cast<uint8_t>(code)), &g))
            return fail("no glyph for code " + describe_code(code) + ": " + o.face + " lacks it; draw it in " + o.extra);
        if (g.offset < -128 || g.offset > 127 || g.advance < 0 || g.advance > 254)
            return fail("code " + describe_code(code) + ": offset or advance does not fit a byte");
        glyphs.push_back(std::move(g));
    }
    int cap_height = glyphs['H' - FIRST_CHAR].top;
    glyphs.push_back(missing_glyph_box(cap_height));

    int ascent = 0, descent = 0, max_width = 0, kern_max = 0, rect_right = 0, strip_width = 0;
    for (const Glyph& g : glyphs) {
        if (g.rows() > 0) {
            ascent = std::max(ascent, g.top);
            descent = std::max(descent, g.rows() - g.top);
        }
        max_width = std::max(max_width, g.advance);
        kern_max = std::min(kern_max, g.offset);
        rect_right = std::max(rect_right, g.offset + g.width());
        strip_width += g.width();
    }
    const int height = ascent + descent;
    if (height + o.leading > MAX_LINE_HEIGHT)
        return fail(o.face + ": line height " + std::to_string(height + o.leading) + " (ascent " + std::to_string(ascent) +
                    ", descent " + std::to_string(descent) + ", leading " + std::to_string(o.leading) +
                    ") exceeds " + std::to_string(MAX_LINE_HEIGHT));

    const int row_words = std::max(1, (strip_width + 15) / 16);
    const int entries = LAST_CHAR - FIRST_CHAR + 3;
    const long words = 13L + static_cast<long>(row_words) * height + 2L * entries;
    if (words > MAX_RECORD_WORDS) return fail(o.face + ": the font record would need " + std::to_string(words) + " words");

    std::vector<std::vector<uint16_t>> strip(height, std::vector<uint16_t>(row_words, 0));
    std::vector<uint16_t> locations, offset_widths;
    int column = 0;
    for (const Glyph& g : glyphs) {
        locations.push_back(static_cast<uint16_t>(column));
        offset_widths.push_back(static_cast<uint16_t>((g.offset & 0xFF) << 8 | g.advance));
        for (int r = 0; r < g.rows(); ++r) {
            int strip_row = ascent - g.top + r;
            for (int c = 0; c < g.width(); ++c)
                if (g.bits[r][c]) {
                    int x = column + c;
                    strip[strip_row][x / 16] |= static_cast<uint16_t>(0x8000 >> (x % 16));
                }
        }
        column += g.width();
    }
    locations.push_back(static_cast<uint16_t>(column));
    offset_widths.push_back(0xFFFF);

    const int offset_width_word = 13 + row_words * height + entries;  // word index in the record
    std::vector<unsigned char> bytes;
    put_u16(bytes, static_cast<unsigned>(words));
    put_u16(bytes, FONT_TYPE);
    put_u16(bytes, FIRST_CHAR);
    put_u16(bytes, LAST_CHAR);
    put_u16(bytes, static_cast<unsigned>(max_width));
    put_u16(bytes, static_cast<unsigned>(kern_max & 0xFFFF));
    put_u16(bytes, static_cast<unsigned>(-descent & 0xFFFF));
    put_u16(bytes, static_cast<unsigned>(rect_right - kern_max));
    put_u16(bytes, static_cast<unsigned>(height));
    put_u16(bytes, static_cast<unsigned>(offset_width_word - 8));
    put_u16(bytes, static_cast<unsigned>(ascent));
    put_u16(bytes, static_cast<unsigned>(descent));
    put_u16(bytes, static_cast<unsigned>(o.leading));
    put_u16(bytes, static_cast<unsigned>(row_words));
    for (const auto& row : strip)
        for (uint16_t w : row) put_u16(bytes, w);
    for (uint16_t w : locations) put_u16(bytes, w);
    for (uint16_t w : offset_widths) put_u16(bytes, w);
    if (bytes.size() != 2 + 2 * static_cast<size_t>(words)) return fail("internal: record size mismatch");

    std::string error;
    if (!write_file_atomically(o.out, bytes, &error)) return fail(error);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse_options(argc, argv, &options)) {
        std::fprintf(stderr, "usage: make_font --face FACE --extra GLYPHS.txt --leading N --out FONT.fbf\n");
        return 2;
    }
    return build(options) ? 0 : 1;
}
