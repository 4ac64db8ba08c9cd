// The figure text's fields: the pixel-exact and real number forms and their
// reading back, quoted strings, the decimal separators of number texts, the
// other edition's characters, and the style line's words and ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "docs/figure_text.h"
#include "figure/figure.h"
#include "figure/interactions.h"

namespace {

// Starting from an empty string lets the returned count be checked against the whole text: 45 at
// scale 30 gives " 1.5", so 4 with the leading space counted.
std::string pixels(int32_t n) {
    std::string s;
    const int n_written = format_pixel_count(n, &s);
    EXPECT_EQ(n_written, static_cast<int>(s.size()));
    return s;
}

// A factor of -1 turns the sign, so -45 comes out as " 1.5" at scale 30; a factor of 0 leaves the
// value as it is, so 3000003 is written as " 100000.1".
std::string real(double v, int16_t factor) {
    std::string s;
    const int n_written = format_real(v, factor, &s);
    EXPECT_EQ(n_written, static_cast<int>(s.size()));
    return s;
}

double read_number(const std::string& text) {
    // The cursor is a pair of pointers into text, the second just past its last character, so the
    // string has to outlive it.
    TextCursor c{text.data(), text.data() + text.size()};
    // No test expects -12345, so a parse that fails without storing a number cannot pass for a
    // right answer.
    double v = -12345;
    EXPECT_TRUE(parse_number_field(&v, &c)) << text;
    return v;
}

TEST(NumberForms, WholePixelsAtTheStartScaleAreWrittenInThirdsOfATenth) {
    // The written number is the pixel count divided by length_scale. With 30, 31 pixels are
    // 1.0333..., written " 1.03_", the underscore marking the digit that repeats; 45 pixels are
    // exactly 1.5 and need no mark.
    length_scale = 30;
    const struct {
        int32_t n;
        const char* text;
    } cases[] = {{1, " 0.03_"},   {31, " 1.03_"}, {32, " 1.06_"}, {45, " 1.5"},  {-1, " -0.03_"},
                 {-2, " -0.06_"}, {-31, " -1.03_"}, {0, " 0"},    {300, " 10"}, {-45, " -1.5"}};
    for (const auto& k : cases) {
        EXPECT_EQ(pixels(k.n), k.text) << k.n;
        EXPECT_EQ(read_number(k.text), k.n) << k.text;  // exactly, not within a rounding
    }
}

TEST(NumberForms, RealsTakeThePixelExactFormOnlyWhereItIsExact) {
    length_scale = 30;
    EXPECT_EQ(real(-45, -1), " 1.5");
    EXPECT_EQ(real(31, 1), " 1.03_");
    EXPECT_EQ(real(0.25, 1), " 0.00833333333333333");
    // A whole value is not enough for the underscore form: 2000000 / 30 also ends in repeating
    // sixes, yet at this size it is written with 15 significant digits.
    EXPECT_EQ(real(2000000, 1), " 66666.6666666667");
    // Large whole values with factor 0 are not cut to six digits.
    EXPECT_EQ(real(3000003, 0), " 100000.1");
    EXPECT_EQ(read_number(real(3000003, 0)), 3000003);
    // Non-finite values are written as the largest double and read back so.
    EXPECT_EQ(read_number(real(INFINITY, 1)), GEOM_HUGE);
    // The minus comes from the factor -1, not from the NaN.
    EXPECT_EQ(read_number(real(NAN, -1)), -GEOM_HUGE);
    // This is 2^33, past the range of int32_t, so it cannot go through a 32-bit pixel count.
    // Fifteen digits of 286331153.0666... leave an error of about 1e-5 after multiplying by 30,
    // hence the absolute tolerance.
    EXPECT_NEAR(read_number(real(2147483648.0 * 4, 1)), 2147483648.0 * 4, 1e-4);
    const double odd[] = {0.25, 1.0 / 3, 12345.678901, -0.001, 1e-7};
    // Rounding to 15 significant digits costs at most 5e-15 of the value, which the relative
    // tolerance of 1e-14 covers.
    for (double v : odd) EXPECT_NEAR(read_number(real(v, 1)), v, std::fabs(v) * 1e-14) << v;
    // At another scale no value takes the thirds form.
    length_scale = 60;
    EXPECT_EQ(real(31, 1), " 0.516666666666667");
    EXPECT_NEAR(read_number(real(31, 1)), 31, 1e-12);
    // length_scale is shared by the whole process, so the start value is put back for later tests;
    // the checks above are all non-fatal, so a failure among them still reaches this line.
    length_scale = 30;
}

TEST(NumberForms, AFieldIsLookedForWithinItsLineOnly) {
    const std::string text = "Val:\r12";
    TextCursor c{text.data(), text.data() + text.size()};
    double v = 0;
    // The carriage return ends the line, so the 12 after it belongs to the next one. A failed
    // search leaves the cursor where it was.
    EXPECT_FALSE(parse_number_field(&v, &c));
    EXPECT_EQ(c.at, text.data());
    int16_t p = 0;
    const std::string big = "99999";
    TextCursor d{big.data(), big.data() + big.size()};
    ASSERT_TRUE(parse_pixel_field(&p, &d));
    // A number too large for the 16-bit result is held at its maximum instead of wrapping round.
    EXPECT_EQ(p, 32767);
}

TEST(QuotedStrings, QuotesAreDoubledAndEmbeddedNumbersMarked) {
    const std::string text = std::string("a \"b\" ") + char(7) + "c";
    std::string written;
    // Two more for the outer quotes, one for each of the two doubled inner quotes, and one because
    // the character 7 becomes the pair "#: 8 + 2 + 3 = 13.
    EXPECT_EQ(write_quoted_string(text, &written), static_cast<int>(text.size() + 2 + 3));
    EXPECT_EQ(written, "\"a \"\"b\"\" \"#c\"");
    written += ", NP:";
    TextCursor c{written.data(), written.data() + written.size()};
    std::string back;
    ASSERT_TRUE(parse_quoted_string(&c, &back));
    EXPECT_EQ(back, text);
    // Reading stops just after the closing quote, leaving the next field's comma in place.
    EXPECT_EQ(std::string(c.at), ", NP:");
    const std::string open = "\"never closed";
    TextCursor o{open.data(), open.data() + open.size()};
    EXPECT_FALSE(parse_quoted_string(&o, &back));
}

TEST(Separators, NumberTextsKeepTheFullStopInFiles) {
    const struct {
        const char* local;
        const char* file;
    } cases[] = {{"3,5", "3.5"}, {"1.234,5", "1,234.5"}, {"a,b", "a,b"}, {",5", ",5"}, {"2,", "2,"}};
    // A separator changes only between two digits, so "a,b", ",5" and "2," stay as they are in
    // both directions.
    for (const auto& k : cases) {
        std::string s = k.local;
        swap_decimal_separators(&s);
        EXPECT_EQ(s, k.file);
        separators_to_local(&s);
        EXPECT_EQ(s, k.local);
    }
    std::string formula = "2.5*a.b";
    decimal_points_to_local(&formula);
    EXPECT_EQ(formula, "2,5*a.b");
}

TEST(CharacterSets, OtherEditionTextsAreConvertedByTheTable) {
    std::string s = "A\x80\x8E\xD2\xD5\xA0\xFF";
    // The length is kept, one byte for one, but 0xA0 and 0xFF both become 0x5F, so the conversion
    // cannot be undone.
    other_edition_text_to_local(&s);
    EXPECT_EQ(s, "A\x8E\x82\x22\x27\x5F\x5F");
}

TEST(Keywords, UnitsAreFoundByFileNameOrDisplayName) {
    EXPECT_STREQ(unit_file_name(0x21), "cm");
    EXPECT_STREQ(unit_file_name(0x44), "su2");
    EXPECT_STREQ(unit_file_name(0x81), "deg");
    // A code with no file name gives an empty string, not a null pointer, which EXPECT_STREQ would
    // tell apart.
    EXPECT_STREQ(unit_file_name(0x83), "");
    EXPECT_STREQ(unit_file_name(0), "");
    EXPECT_EQ(lookup_unit_name("km3"), 0x63);
    EXPECT_EQ(lookup_unit_name("rd"), 0x80);
    EXPECT_EQ(lookup_unit_name("furlong"), -1);
    EXPECT_EQ(lookup_colour_name("lBl"), 7);
    EXPECT_EQ(lookup_colour_name("b"), -1);
}

TEST(Keywords, TheValueTableNamesTheFieldsOfEachKindAndMethod) {
    uint8_t f[5];
    EXPECT_TRUE(kind_write_class(&tool_kinds[KIND_PT], 0, f));
    EXPECT_EQ(f[0], 3);
    EXPECT_TRUE(kind_write_class(&tool_kinds[KIND_CIR], 0, f));
    EXPECT_EQ(f[1], 4);
    EXPECT_FALSE(kind_write_class(&tool_kinds[KIND_CIR], 1, f));
    EXPECT_TRUE(kind_write_class(&tool_kinds[KIND_AXES], 0, f));
    // The AND is 3 only if both entries have their two lowest bits set and share no other bit.
    EXPECT_EQ(f[1] & f[2], 3);
    EXPECT_FALSE(kind_write_class(&tool_kinds[KIND_SEG], 0, f));
    EXPECT_TRUE(is_text_kind(&tool_kinds[KIND_LGTH]));
    EXPECT_TRUE(is_text_kind(&tool_kinds[KIND_EQCO]));
    EXPECT_FALSE(is_text_kind(&tool_kinds[KIND_CIR]));
}

bool read_style(const std::string& line, int16_t type, StyleRecord* style) {
    TextCursor c{line.data(), line.data() + line.size()};
    return parse_style_fields(&c, type, style);
}

TEST(StyleLines, WrittenLinesReadBackAndBadWordsAreRefused) {
    const StyleRecord styles[] = {
        {0x3F, 2, {1, 1}, 4, OBJ_SHOWN},
        {0x00, 0, {3, 6}, 0, OBJ_FIXED},
    };
    for (const StyleRecord& s : styles) {
        for (int16_t type : {TYPE_POINT, TYPE_NUMBER, TYPE_TEXT}) {
            StyleRecord with = s;
            // For a number the second dash byte holds the unit: 0x21 is written as cm, while the 1
            // left in styles[0] gives WU in the line checked below.
            if (type == TYPE_NUMBER) with.dash[1] = 0x21;
            std::string line;
            write_style_fields(with, type, &line);
            StyleRecord back{};
            ASSERT_TRUE(read_style(line + "\r", type, &back)) << line;
            std::string again;
            write_style_fields(back, type, &again);
            // Comparing the two lines checks what the text carries without requiring the records
            // to match byte for byte.
            EXPECT_EQ(again, line);
        }
    }
    std::string line;
    write_style_fields(styles[0], TYPE_NUMBER, &line);
    EXPECT_EQ(line, "B, R, NbD:2, FD, WU, GT:4, V, nSt");
    StyleRecord r{};
    // The first colour word fills the low four bits and the second the high four, so Purple and W
    // give 0x0F.
    ASSERT_TRUE(read_style("Purple, W, t, DS:1 1, GT:0, I, nSt\r", TYPE_POINT, &r));
    EXPECT_EQ(r.colour, 0x0F);  // an unknown colour word gives 15
    EXPECT_EQ(r.state, 0);      // hidden, free
    const char* bad[] = {
        "W, W, t, DS:5 0, GT:0, V, nSt",                     // a dash with no period
        "W, W, thick, DS:1 1, GT:0, V, nSt",                 // no thickness word
        "W, W, t, DS:1 1, GT:300, V, nSt",                   // type style out of a byte
        "W, W, t, DS:1 1, GT:0, Visible, nSt",               // no state word
        "W, W, t, DS:1 1\r, GT:0, V, nSt",                   // fields past the line
        "W, W, t",                                           // cut short
    };
    // These lines lack the final carriage return, but that is not why they fail: the NbD:-128 line
    // below lacks it too and is read.
    for (const char* b : bad) EXPECT_FALSE(read_style(b, TYPE_POINT, &r)) << b;
    // An unknown colour word is accepted, as Purple was, but not one of 300 letters.
    EXPECT_FALSE(read_style(std::string(300, 'W') + ", W, t, DS:1 1, GT:0, V, nSt", TYPE_POINT, &r));
    EXPECT_FALSE(read_style("W, W, NbD:11, FD, cm, GT:0, V, nSt", TYPE_NUMBER, &r));
    EXPECT_FALSE(read_style("W, W, NbD:2, FD, parsec, GT:0, V, nSt", TYPE_NUMBER, &r));
    // -128 is accepted although -11 is refused, so the digit count's range cannot be tested with a
    // single lower bound.
    EXPECT_TRUE(read_style("W, W, NbD:-128, nFD, WU, GT:0, V, nSt", TYPE_NUMBER, &r));
    EXPECT_FALSE(read_style("W, W, NbD:-11, nFD, WU, GT:0, V, nSt", TYPE_NUMBER, &r));
}

}  // namespace
