// The figure text format's pieces: number forms, quoted strings, separators,
// the other edition's character set, keyword tables and the style fields.
#include "docs/figure_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "calc/calc.h"
#include "figure/figure.h"
#include "figure/interactions.h"
#include "shell/toolbox/text_boxes.h"

namespace {

// Both the fallback length scale and the only scale at which whole pixels get their exact form. At
// 30, three pixels are 0.1, so a multiple of three needs just one decimal.
constexpr double EXACT_SCALE = 30.0;
constexpr char CR = '\r';

// Returns the length even when `out` is null, so a writer built on it can measure its text without
// producing any.
int append(std::string* out, const char* text) {
    const int n = static_cast<int>(std::strlen(text));
    if (out) out->append(text, static_cast<std::size_t>(n));
    return n;
}

int append_format(std::string* out, const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return append(out, buffer);
}

int append_integer(std::string* out, const char* format, long value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return append(out, buffer);
}

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// The first and last characters never qualify, which keeps both neighbour reads inside the text.
bool between_digits(const std::string& text, std::size_t i) {
    return i > 0 && i + 1 < text.size() && is_digit(text[i - 1]) && is_digit(text[i + 1]);
}

char other_separator() { return decimal_separator == ',' ? '.' : ','; }

// Moves the cursor within its line to the next character of `set`; false
// when the line has none.
bool find_in_line(TextCursor* c, const char* set) {
    // Nothing past the line end is searched, so a field absent from this line cannot be taken from
    // the next one. The cursor stays put when the search fails.
    const char* stop = line_end(*c);
    for (const char* p = c->at; p < stop; ++p)
        if (std::strchr(set, *p) && *p) {
            c->at = p;
            return true;
        }
    return false;
}

}  // namespace

// ------------------------------------------------------------- the cursor

bool cursor_starts_with(const TextCursor& c, const char* word) {
    // The remaining length is compared first, so memcmp never reads beyond `end`.
    const std::size_t n = std::strlen(word);
    return static_cast<std::size_t>(c.end - c.at) >= n && std::memcmp(c.at, word, n) == 0;
}

// Runs of line ends go in one call, so empty lines vanish. With `blanks_too`, commas count as
// blanks along with spaces.
void skip_line_ends(TextCursor* c, bool blanks_too) {
    while (!cursor_done(*c) && (*c->at == CR || *c->at == '\n' || (blanks_too && (*c->at == ' ' || *c->at == ','))))
        ++c->at;
}

// A NUL also ends a line but is not skipped here, so the cursor stays on it.
void skip_line(TextCursor* c) {
    c->at = line_end(*c);
    skip_line_ends(c, false);
}

// Nothing here looks for the line end. The callers in this file stay within their line because
// none of their sets holds CR.
void skip_chars(TextCursor* c, const char* set) {
    while (!cursor_done(*c) && std::strchr(set, *c->at)) ++c->at;
}

// Lines end at CR, NUL or the end of the text. A line feed alone does not end one; skip_line_ends
// merely passes over it.
const char* line_end(const TextCursor& c) {
    const char* p = c.at;
    while (p < c.end && *p != CR && *p != '\0') ++p;
    return p;
}

// The word ends before the first character of `stops` or at the line end. An empty word, or one
// longer than `max`, is refused with the cursor unmoved. Blanks are part of the word unless
// `stops` lists them.
bool read_word(TextCursor* c, const char* stops, std::size_t max, std::string* word) {
    const char* stop = line_end(*c);
    const char* p = c->at;
    while (p < stop && !std::strchr(stops, *p)) ++p;
    const auto n = static_cast<std::size_t>(p - c->at);
    if (n == 0 || n > max) return false;
    word->assign(c->at, n);
    c->at = p;
    return true;
}

// Passes over whatever precedes the first digit or minus sign, so labels and separators need no
// skipping beforehand. With "DS:12 3", two calls give 12 and then 3.
bool read_line_integer(TextCursor* c, int32_t* value) {
    if (!find_in_line(c, "-0123456789")) return false;
    const char* stop = line_end(*c);
    auto [next, error] = std::from_chars(c->at, stop, *value);
    // On a lone minus or an overflow `*value` is unchanged, but the cursor has already moved to
    // the start of the number.
    if (error != std::errc{}) return false;
    c->at = next;
    return true;
}

// ------------------------------------------------------------ number forms

double file_length_scale() { return length_scale > 0 && std::isfinite(length_scale) ? length_scale : EXACT_SCALE; }

// Writes n pixels as a length whose endless third is cut to one digit and marked with '_'. At
// scale 30, 9 gives " 0.3", 10 gives " 0.33_" (0.3333...) and 11 gives " 0.36_" (0.3666...).
// parse_number_field restores the rest.
int format_pixel_count(int32_t n, std::string* out) {
    const double scale = file_length_scale();
    // The remainder takes the sign of n, so m moves towards zero: -10 gives q = -1 and m = -9,
    // hence " -0.33_".
    const int32_t q = n % 3;
    if (q == 0) return append_format(out, " %G", n / scale);
    const int32_t m = n - q;
    // For -1 and -2, m is 0 and has lost the sign, so the minus is put in the format: -1 becomes "
    // -0.03_".
    int written = (n < 0 && m == 0) ? append_format(out, " -%#.1f", m / scale) : append_format(out, " %#.1f", m / scale);
    written += append(out, (q == 1 || q == -1) ? "3_" : "6_");
    return written;
}

// Multiplies by `factor`, with 0 standing for 1, then picks the pixel form for whole values at
// scale 30 and 15 significant digits for the rest: 10 gives " 0.33_", 10.5 gives " 0.35".
int format_real(double value, int16_t factor, std::string* out) {
    const double sign = factor == 0 ? 1.0 : factor;
    // Infinities and NaN would print as words that the number reader cannot take, so they become
    // the huge mark with their sign kept.
    if (!std::isfinite(value)) value = std::signbit(value) ? -GEOM_HUGE : GEOM_HUGE;
    double v = sign * value;
    if (v == 0) v = 0;  // no "-0"
    const double r = std::floor(v + 0.5);
    // The upper bound keeps the cast in range and the short form exact: 999999 pixels are 33333.3,
    // just the six significant digits %G prints. Zero fails the lower bound and is written by the
    // general form as " 0".
    const bool exact = file_length_scale() == EXACT_SCALE && std::fabs(r - v) < 1e-9 && std::fabs(v) >= 0.001 &&
                       std::fabs(v) <= 1e6;
    if (exact) return format_pixel_count(static_cast<int32_t>(r), out);
    return append_format(out, " %.15G", v / file_length_scale());
}

// Reads the next number of the line in either form and returns it in pixels. "0.33_" is 0.33 +
// 1/300, times 30 is 10; "0.36_" is 0.36 + 2/300, which gives 11. On failure the cursor may
// already stand at the sign.
bool parse_number_field(double* value, TextCursor* c) {
    if (!find_in_line(c, "-+0123456789")) return false;
    const char* stop = line_end(*c);
    const char* p = c->at;
    bool negative = false;
    // The sign is taken by hand because from_chars accepts no leading plus.
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    double number = 0;
    auto [next, error] = std::from_chars(p, stop, number);
    // A number too large for a double is still a valid field and becomes the huge mark.
    if (error == std::errc::result_out_of_range) number = GEOM_HUGE;
    else if (error != std::errc{}) return false;
    int digits = 0;
    for (const char* d = p; d < next; ++d) digits += is_digit(*d) ? 1 : 0;
    if (negative) number = -number;
    // The longest pixel form format_real writes is "33333.33_" for 1000000, with seven digits. A
    // longer number came from the general form and must not be rounded to a whole pixel. Leading
    // zeros count as digits too.
    bool pixel_exact = digits <= 7;
    if (next < stop && *next == '_' && next > p && is_digit(next[-1])) {
        const double extra = next[-1] == '3' ? 1.0 / 300 : 2.0 / 300;
        // The missing thirds go away from zero, so "-0.03_" becomes -0.0333... and, at scale 30,
        // -1 pixel.
        number += number > 0 ? extra : -extra;
        ++next;
    }
    double scaled = number * file_length_scale();
    // The marks of an undefined value come back whole.
    if (!std::isfinite(scaled) || std::fabs(scaled) > 1e308) scaled = scaled < 0 ? -GEOM_HUGE : GEOM_HUGE;
    // The pixel-exact forms stand for whole pixels at the start scale.
    const double whole = std::round(scaled);
    if (pixel_exact && file_length_scale() == EXACT_SCALE && std::fabs(whole - scaled) < 1e-6) scaled = whole;
    *value = scaled;
    c->at = next;
    return true;
}

// Limits the value to the 16-bit range before the cast, so 40000 gives 32767. The cast drops
// fractions; the rounding in parse_number_field keeps a computed 9.9999999999 from ending up as 9.
bool parse_pixel_field(int16_t* value, TextCursor* c) {
    double v = 0;
    if (!parse_number_field(&v, c)) return false;
    if (v > 32767) v = 32767;
    if (v < -32768) v = -32768;
    *value = static_cast<int16_t>(v);
    return true;
}

// ------------------------------------------------------------ quoted strings

int write_quoted_string(const std::string& text, std::string* out) {
    // Inside the quotes a quote character starts a pair: two quotes stand for one, and quote plus
    // '#' for an embedded object. So a\"b is written with the inner quote doubled. Other
    // characters, CR included, go out unchanged.
    int n = append(out, "\"");
    for (char ch : text) {
        if (ch == '"') n += append(out, "\"\"");
        else if (ch == static_cast<char>(EMBEDDED_OBJECT_CHAR)) n += append(out, "\"#");
        else {
            if (out) out->push_back(ch);
            ++n;
        }
    }
    return n + append(out, "\"");
}

// Undoes write_quoted_string. The search runs to the end of the text rather than of the line, so a
// string may span lines. When no closing quote is found the cursor stays put, but `text` has
// already been overwritten.
bool parse_quoted_string(TextCursor* c, std::string* text) {
    if (cursor_done(*c) || *c->at != '"') return false;
    text->clear();
    for (const char* p = c->at + 1; p < c->end; ++p) {
        if (*p != '"') {
            text->push_back(*p);
            continue;
        }
        // A quote closes the string only if neither a quote nor '#' follows it, so whatever is
        // written straight after a string must not begin with either.
        if (p + 1 < c->end && p[1] == '"') text->push_back('"');
        else if (p + 1 < c->end && p[1] == '#') text->push_back(static_cast<char>(EMBEDDED_OBJECT_CHAR));
        else {
            c->at = p + 1;
            return true;
        }
        // Steps over the second character of the pair, which would otherwise be read again as a
        // closing quote or as text.
        ++p;
    }
    return false;
}

// ------------------------------------------------------- decimal separators

void swap_decimal_separators(std::string* text) {
    // Exchanges local and internal separators, but only between two digits, so punctuation
    // elsewhere stays. With a decimal comma "1,5" becomes "1.5" and "1.5" becomes "1,5"; with a
    // decimal point nothing changes.
    const char other = other_separator();
    for (std::size_t i = 0; i < text->size(); ++i) {
        if (!between_digits(*text, i)) continue;
        if ((*text)[i] == decimal_separator) (*text)[i] = '.';
        else if ((*text)[i] == other) (*text)[i] = ',';
    }
}

// The way back from swap_decimal_separators, with the same limit to characters between digits.
void separators_to_local(std::string* text) {
    const char other = other_separator();
    for (std::size_t i = 0; i < text->size(); ++i) {
        if (!between_digits(*text, i)) continue;
        if ((*text)[i] == '.') (*text)[i] = decimal_separator;
        else if ((*text)[i] == ',') (*text)[i] = other;
    }
}

// Unlike separators_to_local this leaves commas alone, so with a decimal comma "1.5,2" turns into
// "1,5,2", where the two roles can no longer be told apart. formula_text_to_local checks for that.
void decimal_points_to_local(std::string* text) {
    for (std::size_t i = 0; i < text->size(); ++i)
        if ((*text)[i] == '.' && between_digits(*text, i)) (*text)[i] = decimal_separator;
}

std::string internal_formula_text(const std::string& text) {
    std::string converted = text;
    // The conversion works in place on a copy, so a non-zero result can hand back the text
    // untouched.
    if (localise_number_text(converted.data()) != 0) return text;
    // A string does not notice a terminator written through data(), so its size is set again from
    // the first NUL.
    converted.resize(std::strlen(converted.c_str()));
    return converted;
}

// Unless the calculator would then read another formula (a decimal comma
// beside an argument separator): the text is then kept as written, which
// reads alike.
std::string formula_text_to_local(const std::string& written) {
    std::string local = written;
    decimal_points_to_local(&local);
    // The local form is given up only if it fails to convert back while the written form converts
    // to itself. When neither does, the local form is returned.
    if (internal_formula_text(local) != written && internal_formula_text(written) == written) return written;
    return local;
}

// ---------------------------------------------------------- character sets

const uint8_t mac_roman_to_cp437[128] = {
    0x8E, 0x8F, 0x80, 0x90, 0xA5, 0x99, 0x9A, 0xA0, 0x85, 0x83, 0x84, 0xC6, 0x86, 0x87, 0x82, 0x8A,
    0x88, 0x89, 0xBC, 0x8D, 0x8C, 0x8B, 0xA4, 0xA2, 0x95, 0x93, 0x94, 0xB4, 0xA3, 0x97, 0x96, 0x81,
    0x5F, 0xF8, 0xBD, 0x9C, 0x5F, 0xFE, 0x5F, 0xE1, 0xA9, 0xB8, 0x5F, 0x5F, 0x5F, 0x5F, 0x92, 0x5F,
    0xEC, 0xF1, 0xF3, 0xF2, 0xBE, 0xE6, 0xEB, 0xE4, 0xE3, 0xE3, 0xF5, 0xA6, 0xA7, 0xEA, 0x91, 0xED,
    0xA8, 0xAD, 0xAA, 0xFB, 0x9F, 0xF7, 0x5F, 0xAE, 0xAF, 0x5F, 0xFF, 0xB7, 0xC7, 0xB3, 0x5F, 0x5F,
    0x5F, 0x5F, 0x22, 0x22, 0x27, 0x27, 0xF6, 0x5F, 0x98, 0xC4, 0x5F, 0xCF, 0x5F, 0x5F, 0x5F, 0x5F,
    0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0xB6, 0xD2, 0xB5, 0xD3, 0xD4, 0xD6, 0xD7, 0xD8, 0xDE, 0xB0, 0xB1,
    0x5F, 0xB2, 0xC0, 0x5F, 0xC2, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,
};

// Bytes below `first` are kept; the table must hold an entry for each byte from `first` to 255.
// The unsigned cast matters because char may be signed, which would make high bytes negative.
void map_text_bytes(std::string* text, const uint8_t* table, uint8_t first) {
    for (char& ch : *text) {
        const auto byte = static_cast<uint8_t>(ch);
        if (byte >= first) ch = static_cast<char>(table[byte - first]);
    }
}

void other_edition_text_to_local(std::string* text) { map_text_bytes(text, mac_roman_to_cp437, 0x80); }

// ---------------------------------------------------------- keyword tables

const char* const colour_words[16] = {"W", "Y", "O", "R", "P", "V", "Bl", "lBl",
                                      "G", "dG", "Br", "dBr", "lGr", "Gr", "dGr", "B"};
const char* const thickness_words[3] = {"t", "tT", "T"};
// The index is the font number. An unlisted number is written as entry 1, while an unlisted name
// is read as font 0.
const char* const file_font_names[3] = {"Geneva", "Helvetica", "Chicago"};

// The whole word must match, case included, so "B" (15), "Bl" (6) and "Br" (10) stay distinct.
int lookup_colour_name(const std::string& word) {
    for (int i = 0; i < 16; ++i)
        if (word == colour_words[i]) return i;
    return -1;
}

namespace {

// Rows 1-4 of the unit table (row = bits 7-5 of the code, column bits 4-0).
const char* const unit_file_names[4][5] = {
    {"mm", "cm", "m", "km", "su"},
    {"mm2", "cm2", "m2", "km2", "su2"},
    {"mm3", "cm3", "m3", "km3", "su3"},
    {"rd", "deg", "gr", "", ""},
};

}  // namespace

// Gives an empty string, never null, for codes outside the table. 0x42 is row 2, column 2, hence
// "m2".
const char* unit_file_name(uint8_t code) {
    const int row = code >> 5, column = code & 0x1F;
    if (row < 1 || row > 4 || column >= 5) return "";
    return unit_file_names[row - 1][column];
}

// File names are tried over the whole table before the short names, so they win where both would
// match. "deg" is row 4, column 1, which gives 0x81. No result is 0, which leaves 0 free for "WU".
int lookup_unit_name(const std::string& word) {
    for (int pass = 0; pass < 2; ++pass)
        for (int row = 1; row <= 4; ++row)
            for (int column = 0; column < 5; ++column) {
                const auto code = static_cast<uint8_t>(row << 5 | column);
                const char* name = pass == 0 ? unit_file_name(code) : unit_short_name(code);
                // Row 4 has blank entries; without the test for an empty name an empty word would
                // match one.
                if (name && *name && word == name) return code;
            }
    return -1;
}

// ------------------------------------------------------------ value fields

bool kind_write_class(const ToolKind* kind, int16_t method, uint8_t fields[5]) {
    // Cleared first, so a false return leaves all five fields zero and a true one sets only those
    // the kind uses.
    std::memset(fields, 0, 5);
    // Kinds are recognised by their address in tool_kinds; a copy of an entry would match nothing.
    const auto is = [kind](int row) { return kind == &tool_kinds[row]; };
    if (is(KIND_PT) || is(KIND_PT_ON)) fields[0] = 3;
    else if ((is(KIND_LINE) || is(KIND_RAY)) && method == 0) fields[1] = 3;
    else if (is(KIND_CIR) && method == 0) fields[1] = 4;
    else if (is(KIND_AXES) && method == 0) fields[1] = fields[2] = 3;
    else if (is(KIND_ANGLE)) fields[0] = fields[1] = 4;
    else if (is(KIND_TRANSF) && method == 2) fields[1] = 3;
    else return false;
    return true;
}

// The equation kind is matched by its table entry rather than its type code, yet still needs a
// type: a null kind or type gives false.
bool is_text_kind(const ToolKind* kind) {
    if (!kind || !kind->type) return false;
    return kind->type->code == TYPE_TEXT || kind->type->code == TYPE_NUMBER || kind == &tool_kinds[KIND_EQCO];
}

// ------------------------------------------------------------ style fields

StyleRecord style_of(const GeomObject* object) {
    // The values follow the member order of StyleRecord. The dash word is split low byte first, so
    // 0x0403 gives 3 and 4, and only the shown and fixed flags are kept.
    return StyleRecord{object->colour,
                       static_cast<int8_t>(object->thickness),
                       {static_cast<uint8_t>(object->dash & 0xFF), static_cast<uint8_t>((object->dash >> 8) & 0xFF)},
                       object->style,
                       static_cast<uint8_t>(object->flags & (OBJ_SHOWN | OBJ_FIXED))};
}

// The object type decides what `thickness` and `dash` mean: a border and two numbers, a decimals
// setting with display flag and unit code, or a thickness word and two numbers. For the last,
// colour 0xF0 may give "W, B, t, DS:1 1, GT:0, V, nSt". parse_style_fields must branch on the same
// types.
int write_style_fields(const StyleRecord& style, int16_t object_type, std::string* out) {
    int n = append(out, colour_words[style.colour & 0x0F]);
    n += append(out, ", ");
    n += append(out, colour_words[style.colour >> 4]);
    n += append(out, ", ");
    if (object_type == TYPE_TEXT || object_type == TYPE_PROPERTY || object_type == TYPE_TABLE) {
        n += append_integer(out, "BTh:%ld, ", style.thickness);
        n += append_integer(out, "DS:%ld ", style.dash[0]);
        n += append_integer(out, "%ld", style.dash[1]);
    } else if (object_type == TYPE_NUMBER || object_type == TYPE_EQUATION) {
        n += append_integer(out, "NbD:%ld, ", style.thickness);
        n += append(out, style.dash[0] ? "FD, " : "nFD, ");
        const char* unit = unit_file_name(style.dash[1]);
        // A unit code without a file name is written as "WU", which reads back as 0.
        n += append(out, *unit ? unit : "WU");
    } else {
        n += append(out, style.thickness >= 0 && style.thickness <= 2 ? thickness_words[style.thickness] : "t");
        n += append_integer(out, ", DS:%ld ", style.dash[0]);
        n += append_integer(out, "%ld", style.dash[1]);
    }
    n += append_integer(out, ", GT:%ld, ", style.type_style);
    n += append(out, (style.state & OBJ_SHOWN) ? "V, " : "I, ");
    n += append(out, (style.state & OBJ_FIXED) ? "St" : "nSt");
    return n;
}

namespace {

// A longer word makes read_word fail, so even a colour, where unknown words are tolerated, is
// refused beyond eight characters.
constexpr std::size_t KEYWORD_MAX = 8;

// A colour word and the separators after it; an unknown word gives 15.
bool read_colour(TextCursor* c, uint8_t* colour) {
    std::string word;
    // Only a comma ends the word, so a blank before it would spoil the match. Blanks after the
    // comma are skipped below, ready for the next word.
    if (!read_word(c, ",", KEYWORD_MAX, &word)) return false;
    const int index = lookup_colour_name(word);
    *colour = static_cast<uint8_t>(index < 0 ? 15 : index);
    skip_chars(c, ", ");
    return true;
}

// A small unsigned number of the line, at most `max`.
bool read_bounded(TextCursor* c, int32_t low, int32_t high, int32_t* value) {
    // Both limits are allowed. A number out of range has already been stored and passed over when
    // this returns false.
    return read_line_integer(c, value) && *value >= low && *value <= high;
}

bool read_state_words(TextCursor* c, StyleRecord* style) {
    std::string shown, fixed;
    skip_chars(c, ", ");
    if (!read_word(c, ", \r", KEYWORD_MAX, &shown)) return false;
    skip_chars(c, ", ");
    if (!read_word(c, ", \r", KEYWORD_MAX, &fixed)) return false;
    if ((shown != "V" && shown != "I") || (fixed != "St" && fixed != "nSt")) return false;
    style->state = static_cast<uint8_t>((shown == "V" ? OBJ_SHOWN : 0) | (fixed == "St" ? OBJ_FIXED : 0));
    return true;
}

// Skips to the text after `key` within the line; false when the line has
// no such key.
bool skip_to_key(TextCursor* c, const char* key) {
    // Finds the first occurrence from the cursor onwards, even inside a longer word, so keys must
    // be asked for in the order they are written.
    const char* stop = line_end(*c);
    const std::size_t n = std::strlen(key);
    for (const char* p = c->at; p + n <= stop; ++p)
        if (std::memcmp(p, key, n) == 0) {
            c->at = p + n;
            return true;
        }
    return false;
}

bool read_dash_and_style(TextCursor* c, StyleRecord* style, bool period_needed) {
    int32_t drawn = 0, period = 0, type_style = 0;
    if (!skip_to_key(c, "DS:") || !read_bounded(c, 0, 255, &drawn) || !read_bounded(c, 0, 255, &period)) return false;
    // Ordinary objects need a period above zero; text, property and table boxes may have none.
    if (period_needed && period == 0) return false;
    if (!skip_to_key(c, "GT:") || !read_bounded(c, 0, 255, &type_style)) return false;
    // Stored only once all three numbers are accepted, though the state words can still fail
    // afterwards.
    style->dash[0] = static_cast<uint8_t>(drawn);
    style->dash[1] = static_cast<uint8_t>(period);
    style->type_style = static_cast<uint8_t>(type_style);
    return read_state_words(c, style);
}

bool read_number_style(TextCursor* c, StyleRecord* style) {
    int32_t decimals = 0, type_style = 0;
    if (!skip_to_key(c, "NbD:") || !read_bounded(c, -128, 10, &decimals)) return false;
    // Together with the bounds above, this leaves -10 to 10 and the single value -128.
    if (decimals < -10 && decimals != -128) return false;
    std::string display, unit;
    skip_chars(c, ", ");
    if (!read_word(c, ", \r", KEYWORD_MAX, &display) || (display != "FD" && display != "nFD")) return false;
    skip_chars(c, ", ");
    if (!read_word(c, ", \r", KEYWORD_MAX, &unit)) return false;
    const int code = unit == "WU" ? 0 : lookup_unit_name(unit);
    if (code < 0) return false;
    if (!skip_to_key(c, "GT:") || !read_bounded(c, 0, 255, &type_style)) return false;
    style->thickness = static_cast<int8_t>(decimals);
    style->dash[0] = display == "FD" ? 1 : 0;
    style->dash[1] = static_cast<uint8_t>(code);
    style->type_style = static_cast<uint8_t>(type_style);
    return read_state_words(c, style);
}

}  // namespace

// Reads what write_style_fields wrote for the same object type. `style` is filled along the way,
// so after a false return its content must not be used.
bool parse_style_fields(TextCursor* c, int16_t object_type, StyleRecord* style) {
    uint8_t first = 0, second = 0;
    if (!read_colour(c, &first) || !read_colour(c, &second)) return false;
    // The first word is the low half and the second the high half: "W, B" gives 0xF0.
    style->colour = static_cast<uint8_t>(second << 4 | first);
    bool ok = false;
    if (object_type == TYPE_TEXT || object_type == TYPE_PROPERTY || object_type == TYPE_TABLE) {
        int32_t border = 0;
        ok = skip_to_key(c, "BTh:") && read_bounded(c, -128, 127, &border) && read_dash_and_style(c, style, false);
        style->thickness = static_cast<int8_t>(border);
    } else if (object_type == TYPE_NUMBER || object_type == TYPE_EQUATION) {
        ok = read_number_style(c, style);
    } else {
        std::string word;
        ok = read_word(c, ",", KEYWORD_MAX, &word);
        // Stays -1 for an unknown word, which then fails the test below.
        int thickness = -1;
        for (int i = 0; ok && i < 3; ++i)
            if (word == thickness_words[i]) thickness = i;
        ok = ok && thickness >= 0 && read_dash_and_style(c, style, true);
        style->thickness = static_cast<int8_t>(thickness);
    }
    if (!ok) return false;
    // Leaves the cursor at the next item, past line ends, blanks and commas.
    skip_line_ends(c, true);
    return true;
}

// Top and height change sign in the file. At scale 30 a box at left 30, top 60, 90 wide and 31
// high gives "TP: 1, -2,TS: 3, -1.03_".
int write_box_rect(const TextBox* box, std::string* out) {
    int n = append(out, "TP:");
    n += format_pixel_count(box->left, out);
    n += append(out, ",");
    n += format_pixel_count(-box->top, out);
    n += append(out, ",TS:");
    n += format_pixel_count(box->width, out);
    n += append(out, ",");
    n += format_pixel_count(-box->height, out);
    return n;
}

// Fills left, top, width and height in that order, turning the signs of top and height back. A
// negative size gives false, with `rect` already overwritten.
bool parse_box_rect(TextCursor* c, int16_t rect[4]) {
    if (!skip_to_key(c, "TP:")) return false;
    for (int i = 0; i < 4; ++i) {
        if (i == 2 && !skip_to_key(c, "TS:")) return false;
        if (!parse_pixel_field(&rect[i], c)) return false;
    }
    rect[1] = static_cast<int16_t>(-rect[1]);
    rect[3] = static_cast<int16_t>(-rect[3]);
    return rect[2] >= 0 && rect[3] >= 0;
}

int write_text_style(const TextBox* box, std::string* out) {
    const int font = static_cast<int>(box->font & 0xFFFF);
    int n = append(out, "p: 0, ");
    // The table has three names, so any other font number falls back to the middle one.
    n += append(out, file_font_names[font >= 0 && font < 3 ? font : 1]);
    n += append_integer(out, ", S: %ld", FONT_SIZE);
    n += append_integer(out, " C: %ld", box->style & 0x0F);
    return n + append(out, " Fa: 0");
}

// `font` may be null, in which case the name must still be present but is ignored. Colour 0 comes
// back as 15.
bool parse_text_style_line(TextCursor* c, int16_t* font, int16_t* colour) {
    std::string name;
    if (!skip_to_key(c, "p:")) return false;
    // Passes over the number after "p:" and its separators to reach the font name.
    skip_chars(c, "0123456789, ");
    if (!read_word(c, ",\r", 16, &name)) return false;
    int32_t size = 0, value = 0;
    // The size must be there but its value is dropped. The search for "C:" starts after it.
    if (!skip_to_key(c, "S:") || !read_line_integer(c, &size) || !skip_to_key(c, "C:") ||
        !read_bounded(c, 0, 15, &value))
        return false;
    for (int i = 0; font && i < 3; ++i)
        if (name == file_font_names[i]) *font = static_cast<int16_t>(i);
    // After a match the names agree and nothing changes. Otherwise `*font` still holds the
    // caller's value and is used as an index, so it must come in as 0 to 2.
    if (font && name != file_font_names[*font]) *font = 0;
    *colour = static_cast<int16_t>(value == 0 ? 15 : value);
    // The rest of the line is ignored, and the cursor stops before the line end for the caller to
    // skip.
    c->at = line_end(*c);
    return true;
}

// Writes three lines, each closed by CR: the label with the box rectangle, the quoted text and the
// text style.
int write_property_answer(const TextBox* box, bool answer_true, std::string* out) {
    int n = append(out, answer_true ? "Tr: " : "Fa: ");
    n += write_box_rect(box, out);
    n += append(out, "\r");
    // The text is taken by its length, so it need not end in a NUL; a null text must come with
    // length 0.
    n += write_quoted_string(std::string(box->text ? box->text : "", static_cast<std::size_t>(box->length)), out);
    n += append(out, "\r");
    n += write_text_style(box, out);
    return n + append(out, "\r");
}
