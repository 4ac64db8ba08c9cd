// The other edition's binary files: the reals and headers as tables, a
// figure of every record form and a macro read into the objects they
// describe, and the same files broken anywhere refused whole with the
// figure, its name, the macros and the default units as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "docs/binary_files.h"
#include "docs/docs.h"
#include "docs/figure_files.h"
#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "platform/dos.h"
#include "shell/shell.h"
#include "shell/toolbox/text_boxes.h"
#include "tests/docs/figure_fixture.h"
#include "tests/support/binary_samples.h"
#include "view/attributes.h"

namespace {

// Builds small binary files in memory and hands them to the readers from the bottom up: first
// single fields through a cursor, then the file header, then whole figures and macros, and last
// real files opened by a DOS path. The expected values are written by hand beside the bytes, and
// the broken inputs are mostly good ones with one spot replaced. The readers work on globals (the
// current figure, the tool registry, the default attributes and the header units), so the fixtures
// put these into a known state before a test and clean them up after it. A refused read is judged
// by comparing those globals, and the saved figure text, with what they were before.
struct RealCase {
    const char* name;
    std::string bytes;
    bool read;
    double value;
};

TEST(BinaryPrimitives, RealsReadOrAreRefusedAsTheirFormSays) {
    // The long form takes 11 bytes: 0xFF, a two-byte exponent, then decimal digits two to a byte.
    // For 25 the exponent is 0x4001 and the digits begin 25, so 2.5 times ten to the 0x4001 -
    // 0x4000 = 1. The negative case differs just in the top bit of the exponent, 0x40 becoming
    // 0xC0. The short form is 0x00 and a big-endian 16-bit integer, 0xFFFE being -2.
    const std::string long_25 = BinBytes{}.real(25).bytes;
    std::string digit_above_9 = long_25;
    // Byte 4 is the second pair of digits; 0x5A has the half-byte A, which is no decimal digit.
    digit_above_9[4] = '\x5A';
    std::string far_exponent = long_25;
    // Turns the exponent 0x4001 into 0x7F01, thousands of powers of ten beyond what a double can
    // hold.
    far_exponent[1] = '\x7F';
    const RealCase cases[] = {
        {"short form", std::string("\x00\xFF\xFE", 3), true, -2},
        {"long form", std::string("\xFF\x40\x01\x25\x00\x00\x00\x00\x00\x00\x00", 11), true, 25},
        {"negative", std::string("\xFF\xC0\x01\x25\x00\x00\x00\x00\x00\x00\x00", 11), true, -25},
        {"the writer's 25", long_25, true, 25},
        {"a fraction", BinBytes{}.real(-0.00125).bytes, true, -0.00125},
        {"a digit above 9", digit_above_9, false, 0},
        {"an exponent far from the bias", far_exponent, false, 0},
        {"cut short", long_25.substr(0, 10), false, 0},
        {"a short form cut", std::string("\x00\xFF", 2), false, 0},
    };
    for (const RealCase& t : cases) {
        SCOPED_TRACE(t.name);
        BinCursor c{reinterpret_cast<const uint8_t*>(t.bytes.data()), 0, static_cast<int32_t>(t.bytes.size())};
        // 99 is the value of no case, so a reader that reports success without storing a result is
        // caught.
        double v = 99;
        const int32_t used = read_decimal_real(&c, &v);
        EXPECT_EQ(used >= 0, t.read);
        if (t.read) {
            // Exact equality is meant, for the fraction too: -0.00125 has to come back as the very
            // double the literal gives.
            EXPECT_EQ(v, t.value);
            // The cursor started at 0, so its place and the number of bytes used must agree.
            EXPECT_EQ(c.at, used);
        } else {
            EXPECT_EQ(c.at, 0) << "a refused field leaves the cursor";
        }
    }
}

TEST(BinaryPrimitives, TextsAndIntegersStopAtTheEnd) {
    // Nine bytes that three reads use up exactly: the text and its NUL take 3, the 16-bit integer
    // 2, the 32-bit one 4. The explicit length is needed because the bytes contain NULs.
    const std::string bytes("Ab\0\x12\x34\x80\0\0\x01", 9);
    BinCursor c{reinterpret_cast<const uint8_t*>(bytes.data()), 0, 9};
    std::string text;
    // The room counts characters without the NUL, so "Ab" needs 2. The next read gets the same
    // text, which shows that the refusal did not move the cursor.
    EXPECT_EQ(read_pstring(&c, &text, 1), -1) << "longer than its room";
    EXPECT_EQ(read_pstring(&c, &text, 2), 3);
    EXPECT_EQ(text, "Ab");
    int16_t v16 = 0;
    int32_t v32 = 0;
    EXPECT_EQ(read_be16(&c, &v16), 2);
    EXPECT_EQ(v16, 0x1234);
    EXPECT_EQ(read_be32(&c, &v32), 4);
    // The top bit of the first byte is the sign, so 80 00 00 01 must come out as a negative
    // number.
    EXPECT_EQ(v32, static_cast<int32_t>(0x80000001));
    EXPECT_EQ(read_be16(&c, &v16), -1);
    // The literal has a NUL of its own right after the "c", but the cursor ends at 3. The reader
    // has to stop at the cursor's end, not at the first NUL in memory.
    BinCursor unended{reinterpret_cast<const uint8_t*>("abc"), 0, 3};
    EXPECT_EQ(read_pstring(&unended, nullptr, 10), -1) << "no NUL before the end";
    // The literal is split before the "a" because "a" is a hex digit and would otherwise be taken
    // into the \x7F escape.
    std::string converted("\xE9\x09\x7F" "a", 4);
    convert_charset(&converted);
    EXPECT_EQ(converted, std::string("\x82\x55\xBB" "a", 4));
}

struct HeaderCase {
    const char* name;
    std::string file;
    FileKind kind;
};

// Takes the file by value, so the caller's good copy stays whole and calls can be nested to change
// two bytes. The offset must lie inside the file.
std::string with_byte(std::string file, std::size_t at, char value) {
    file[at] = value;
    return file;
}

TEST(BinaryHeaders, TheKindComesFromTheLastDataByteOfAWholeHeader) {
    const std::string figure = bin_file("xyz", BIN_FIGURE);
    std::string past_end = figure;
    // D is stored low byte first at 60 and 61. Here it is made equal to the size of the file, the
    // first offset that no longer lies in it; the case below 2 writes both bytes to get 1.
    past_end[60] = static_cast<char>(figure.size());
    const HeaderCase cases[] = {
        {"figure", figure, FileKind::figure},
        {"macro", bin_file("xyz", BIN_MACRO), FileKind::macro},
        {"another kind byte", bin_file("xyz", 0xE3), FileKind::not_readable},
        {"no 0xA5 0x5A", with_byte(figure, 80, '\x5B'), FileKind::not_readable},
        {"D at the end", past_end, FileKind::not_readable},
        {"D below 2", with_byte(with_byte(figure, 60, 1), 61, 0), FileKind::not_readable},
        {"a size past the end", with_byte(figure, 86, '\x7F'), FileKind::not_readable},
        {"cut short", figure.substr(0, figure.size() - 1), FileKind::not_readable},
        {"72 bytes", figure.substr(0, 72), FileKind::not_readable},
        {"another tag", with_byte(figure, 2, 'X'), FileKind::not_readable},
    };
    for (const HeaderCase& t : cases) {
        SCOPED_TRACE(t.name);
        // Both start at 9, so the 2 checked below must have been written by the call.
        uint8_t edition = 9, older = 9;
        EXPECT_EQ(detect_file_kind(t.file.data(), static_cast<int32_t>(t.file.size()), &edition, &older), t.kind);
        if (t.kind != FileKind::not_readable) {
            EXPECT_EQ(edition, 2);
        }
    }
    char name[10];
    // 86 is where the size field begins, the byte that the case of a size past the end overwrites.
    EXPECT_EQ(check_bin_header(figure.data(), static_cast<int32_t>(figure.size()), name), 86);
    EXPECT_STREQ(name, "figura");
}

// Gives a test an empty figure and no macros. Reading a figure can add macros to the global tool
// registry and change the default units, and both outlive the figure, so they are undone here
// after the test.
class BinaryFigures : public ::testing::Test {
  protected:
    void SetUp() override {
        start_empty_figure();
        model_hooks.add_macro_to_tool_bar = nullptr;  // no screen here
        length_scale = 30;
        init_default_attributes();
    }
    void TearDown() override {
        // The registry is a null-terminated array and may itself be null. Removing an entry brings
        // the next one into its slot, so k moves on only past a built-in kind; stepping after a
        // removal too would skip every second one of neighbouring macros. A negative row marks a
        // macro.
        for (ToolKind** k = tool_registry; k && *k;)
            if (kind_row(*k) < 0) {
                // The pointer is kept first, because after the removal the slot no longer holds
                // this macro, which still has to be freed.
                ToolKind* macro = *k;
                tool_registry_remove(macro);
                free_macro(macro);
            } else {
                ++k;
            }
        bin_header_units = BinUnits{};
        init_default_attributes();
        memory_reserve.reserve_spent = 0;
    }
    static bool read(const std::string& file, ReadFailure* failure) {
        return replace_figure_from_binary(file.data(), static_cast<int32_t>(file.size()), failure);
    }
    // The unit code is the high byte of dash: 0x21 for centimetres, 0x20 for millimetres.
    static uint8_t length_unit_default() {
        return static_cast<uint8_t>(default_text_attributes[TEXT_ATTRIBUTES_LENGTH].dash >> 8);
    }
    static int macro_count() {
        int n = 0;
        for (ToolKind** k = tool_registry; k && *k; ++k) n += kind_row(*k) < 0;
        return n;
    }
};

TEST_F(BinaryFigures, EveryRecordFormIsReadIntoItsObject) {
    ReadFailure failure{};
    // Asserted, not just expected, since the lines below follow pointers to objects that exist
    // only after a whole read.
    ASSERT_TRUE(read(bin_sample_figure(), &failure)) << failure.line << ": " << failure.reason;
    ASSERT_EQ(current_figure->count, SAMPLE_COUNT);
    // Numbers start at 1, and the header alone yields the first three objects: origin, axes and
    // grid. The first record of a file is therefore object 4.
    GeomObject* origin = object_by_number(1);
    EXPECT_EQ(origin->values[0].x, 10);
    EXPECT_EQ(origin->values[0].y, -20);
    EXPECT_FALSE(origin->flags & OBJ_SHOWN);
    EXPECT_EQ(object_by_number(2)->style, 1) << "polar axes in degrees";
    EXPECT_TRUE(is_kind(object_by_number(3), KIND_GRID));

    GeomObject* a = object_by_number(SAMPLE_A);
    GeomObject* b = object_by_number(SAMPLE_B);
    EXPECT_EQ(a->values[0].x, 60);
    EXPECT_EQ(a->values[0].y, 90);
    EXPECT_EQ(a->style, 1);
    EXPECT_EQ(b->values[0].x, 120.5);
    EXPECT_EQ(b->thickness, 1);
    EXPECT_EQ(b->style, 2) << "a thick point";
    ASSERT_NE(b->text_box, nullptr);
    EXPECT_STREQ(b->text_box->text, "A");

    GeomObject* segment = object_by_number(SAMPLE_SEGMENT);
    EXPECT_TRUE(is_kind(segment, KIND_SEG));
    EXPECT_EQ(segment->value_count, 2) << "the file's 7 replaced";
    EXPECT_EQ(segment->dash, 0x0805);
    EXPECT_EQ(segment->parents[0], a);
    EXPECT_TRUE(is_kind(object_by_number(SAMPLE_CIRCLE), KIND_CIR));
    EXPECT_FALSE(object_by_number(SAMPLE_CIRCLE)->flags & OBJ_SHOWN);

    GeomObject* length = object_by_number(SAMPLE_LENGTH);
    EXPECT_TRUE(is_kind(length, KIND_LGTH));
    EXPECT_EQ(number_unit_code(length), 0x21) << "centimetres";
    EXPECT_EQ(length->dash & 0xFF, 255);
    EXPECT_EQ(static_cast<int8_t>(length->thickness), 2);
    EXPECT_EQ(length->flags2 & 0x06, 0x06);
    // The stored value is the plain distance, about 120.83, although the unit is centimetres and
    // length_scale is 30; the unit code does not scale it.
    EXPECT_NEAR(length->values[0].z, std::hypot(50, 110), 1e-9);
    ASSERT_NE(length->text_box, nullptr);
    EXPECT_EQ(length->text_box->left, 200) << "where the record put it";
    EXPECT_EQ(length->text_box->top, 40);

    GeomObject* text = object_by_number(SAMPLE_TEXT);
    ASSERT_NE(text->text_box, nullptr);
    EXPECT_STREQ(text->text_box->text, "Caf\x82");
    EXPECT_EQ(text->text_box->left, 200);
    EXPECT_EQ(text->text_box->style & 0x0F, 15) << "black";

    GeomObject* bisector = object_by_number(SAMPLE_BISECTOR);
    EXPECT_TRUE(is_kind(bisector, KIND_PBISS)) << "the unclaimed middle went";
    EXPECT_EQ(bisector->thickness, 1);
    ASSERT_NE(bisector->macro_use, nullptr);
    EXPECT_STREQ(bisector->macro_use->macro->name, "Mitad");
    EXPECT_TRUE(is_kind(object_by_number(SAMPLE_MIDDLE), KIND_MID));
    // Halfway between the x of A and B: (60 + 120.5) / 2 = 90.25.
    EXPECT_EQ(object_by_number(SAMPLE_MIDDLE)->values[0].x, 90.25);
    GeomObject* on_segment = object_by_number(SAMPLE_ON_SEGMENT);
    EXPECT_EQ(on_segment->values[0].x, 35);
    EXPECT_EQ(on_segment->values[0].y, 35);
    GeomObject* locus = object_by_number(SAMPLE_LOCUS);
    EXPECT_TRUE(is_kind(locus, KIND_LOCUS));
    EXPECT_EQ(locus->value_count, 20);
    // The traced object is the last of a locus's parents.
    EXPECT_EQ(locus->parents[locus->parent_count - 1], object_by_number(SAMPLE_TRACED));
    GeomObject* check = object_by_number(SAMPLE_CHECK);
    // Must stop the test for another type: in a property check the values pointer leads to two
    // text box pointers, the answer for true and then the one for false, and the cast below would
    // misread ordinary value records.
    ASSERT_EQ(type_code(check), TYPE_PROPERTY);
    const auto* const* answers = reinterpret_cast<const TextBox* const*>(check->values);
    EXPECT_STREQ(answers[0]->text, "S\xA1");
    EXPECT_EQ(answers[0]->left, -200);
    EXPECT_STREQ(answers[1]->text, "No");
    EXPECT_EQ(answers[1]->top, 120);
    GeomObject* number = object_by_number(SAMPLE_NUMBER);
    ASSERT_NE(number->text_box, nullptr);
    EXPECT_EQ(std::string(number->text_box->text, number->text_box->length), "3,5") << "the user's decimal comma";
    EXPECT_EQ(number->text_box->left, -250);
    EXPECT_EQ(number->values[0].z, 3.5);
    EXPECT_EQ(number->flags2 & 0x06, 0x02);
    GeomObject* formula = object_by_number(SAMPLE_FORMULA);
    EXPECT_TRUE(is_kind(formula, KIND_FORMULA));
    EXPECT_FALSE(formula->flags & OBJ_MISSING) << "its text compiled";
    // The formula multiplies the length by 1.5, so about 181.25. It comes out right only if the
    // length was computed before it.
    EXPECT_NEAR(formula->values[0].z, 1.5 * length->values[0].z, 1e-9);

    EXPECT_EQ(macro_count(), 1);
    EXPECT_EQ(length_unit_default(), 0x21);
}

// The results of an application that no record claims go, with the
// intermediate objects they alone stood on, before the next record is read;
// a result is claimed at most once.
TEST_F(BinaryFigures, UnclaimedMacroResultsGoBeforeTheNextRecord) {
    // The applied macro gets objects 4 and 5 as its two parents, each written as a number and a
    // selector of 0.
    BinBytes b;
    b.text("UMA:").raw(bin_half_macro().bytes).text("FDE:").raw(bin_figure_header().bytes);
    b.construction("PL", 0, {}, 1).real(0).real(0).construction("PL", 0, {}, 1).real(60).real(0);
    b.text("Ma:").text("Mitad").be16(2).be16(4).be16(0).be16(5).be16(0);
    // Kept before the middle point is added, so the second half of the test can continue the same
    // application with other records.
    const std::string applied = b.bytes;
    b.construction("MI", 0, {4, 5}, 1);
    ReadFailure failure{};
    ASSERT_TRUE(read(bin_file(b.bytes, BIN_FIGURE), &failure)) << failure.line << ": " << failure.reason;
    // Origin, axes, grid, two points and the middle. Had the macro's results stayed, the new
    // middle would not have number 6.
    EXPECT_EQ(current_figure->count, 6);
    EXPECT_TRUE(is_kind(object_by_number(6), KIND_MID));
    EXPECT_EQ(object_by_number(6)->macro_use, nullptr);
    // Two records claim the same result 1 of application 1; the second has nothing left to claim.
    const std::string twice = applied + BinBytes{}.text("MaR").be16(1).be16(1).style(0, 0, 1).text("MaR").be16(1).be16(1).style(0, 0, 1).bytes;
    EXPECT_FALSE(read(bin_file(twice, BIN_FIGURE), &failure));
}

// A regular pentagon's generator holds the vertices after its two records,
// whatever count the file gives it; a vertex on it shares one of them.
TEST_F(BinaryFigures, ARegularPolygonsVertexSharesItsGeneratorsRecord) {
    BinBytes b = bin_figure_header();
    b.construction("PL", 0, {}, 1).real(0).real(0);
    b.construction("PL", 0, {}, 1).real(30).real(0);
    // The number of sides is in the high half of the word, so 5 << 16 | 1 is 0x50001. The 1234
    // stands where the count of values goes and must not be believed.
    b.construction("PP", 5 << 16 | 1, {4, 5}, 1234);
    b.construction("PP", 2, {6}, 77);
    ReadFailure failure{};
    ASSERT_TRUE(read(bin_file(b.bytes, BIN_FIGURE), &failure)) << failure.line << ": " << failure.reason;
    GeomObject* generator = object_by_number(6);
    GeomObject* vertex = object_by_number(7);
    EXPECT_EQ(generator->value_count, 5);
    EXPECT_EQ(vertex->value_count, 1);
    // The same address, not just equal coordinates: the vertex has no record of its own, so when
    // the generator is recomputed the vertex has moved with it.
    EXPECT_EQ(vertex->values, generator->values + 2);
    // The first point is the centre and the second lies on the circle, which gives the radius 30.
    EXPECT_NEAR(std::hypot(vertex->values[0].x, vertex->values[0].y), 30, 1e-9);
    BinBytes too_many = bin_figure_header();
    too_many.construction("PL", 0, {}, 1).real(0).real(0).construction("PL", 0, {}, 1).real(30).real(0);
    too_many.construction("PP", 31 << 16 | 1, {4, 5}, 0);
    EXPECT_FALSE(read(bin_file(too_many.bytes, BIN_FIGURE), &failure)) << "31 sides";
}

TEST_F(BinaryFigures, TheHeaderUnitsBecomeThoseOfNewMeasurementsOnlyWhenReadWhole) {
    // Bits 0x0400 and 0x1000, together 0x1400.
    const int mm_radians = (1 << 10) | 0x1000;
    std::string body = bin_sample_body(mm_radians).bytes;
    ReadFailure failure{};
    // The units stand in the header, long before the three bytes cut from the end, so the reader
    // has already seen them when it fails. They must not have reached the defaults by then.
    ASSERT_FALSE(read(bin_file(body.substr(0, body.size() - 3), BIN_FIGURE), &failure));
    EXPECT_EQ(length_unit_default(), 0x21);
    EXPECT_EQ(default_text_attributes[TEXT_ATTRIBUTES_ANGLE].dash >> 8 & 0xFF, 0x81);
    ASSERT_TRUE(read(bin_file(body, BIN_FIGURE), &failure)) << failure.reason;
    EXPECT_EQ(length_unit_default(), 0x20);
    EXPECT_EQ(default_text_attributes[TEXT_ATTRIBUTES_ANGLE].dash >> 8 & 0xFF, 0x80);
    EXPECT_EQ(object_by_number(2)->style, 3) << "polar axes in radians";
    EXPECT_EQ(number_unit_code(object_by_number(SAMPLE_LENGTH)), 0x20);
    // A header with no records after it is a whole figure too.
    const std::string cartesian = bin_figure_header(mm_radians, 0, 0, BIN_FLAG_AXES_PLAIN).bytes;
    ASSERT_TRUE(read(bin_file(cartesian, BIN_FIGURE), &failure)) << failure.reason;
    EXPECT_EQ(object_by_number(2)->style, 0);
    EXPECT_FALSE(object_by_number(2)->flags & OBJ_SHOWN);
}

struct BrokenCase {
    const char* name;
    std::string body;
};

// Changes the first occurrence only. If the text is not there, the test fails and the body comes
// back as it was, so a change in the samples cannot quietly turn a broken case into a good one.
// Callers pass strings with explicit lengths because the patterns contain NULs.
std::string replaced(std::string body, const std::string& from, const std::string& to) {
    const std::size_t at = body.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? body : body.replace(at, from.size(), to);
}

TEST_F(BinaryFigures, ABrokenFileChangesNothing) {
    ReadFailure failure{};
    // The figure read first brings the macro "Mitad", so the cases below meet a macro of that name
    // already in the registry.
    ASSERT_TRUE(read(bin_sample_figure(), &failure));
    char* name = static_cast<char*>(mem_alloc(16));
    std::strcpy(name, "D:\\A.FIG");
    figure_file_name = name;
    // Taken once, before the first case: since no case may change anything, it holds for all of
    // them.
    const std::string before = save_figure_file();
    const Figure* figure = current_figure;
    const ToolKind* macro = find_tool_by_name("Mitad", 0);
    const uint8_t unit = length_unit_default();
    const std::string sample = bin_sample_body(0x1000).bytes;
    const std::string records = bin_figure_header().bytes;
    // The cases fail at different depths. Some stop at a count: 0x7FFF parents, or 0x4000 words to
    // skip, with hardly any bytes left. Others fail on what a record refers to: parent 9 when
    // there are three objects, or side 7 of a triangle. The second case has already met a
    // different "Mitad" when it fails, which in a good file would rename the first one.
    const BrokenCase cases[] = {
        {"an unknown file code", replaced(sample, std::string("CE\0", 3), std::string("CX\0", 3))},
        {"the same, its macro another of the known name",
         replaced(replaced(sample, std::string("CE\0", 3), std::string("CX\0", 3)), std::string("ME\0", 3), std::string("PE\0", 3))},
        {"a result no application made", replaced(sample, std::string("MaR\0\0\2", 6), std::string("MaR\0\0\7", 6))},
        {"a parent count beyond the bytes left", records + BinBytes{}.text("SE").be32(0).be16(0x7FFF).bytes},
        {"a parent that is not there", records + BinBytes{}.construction("SE", 0, {1, 9}, 2).bytes},
        {"a count of skipped words beyond the bytes left", BinBytes{}.be16(0).be16(0x4000).bytes},
        {"an unknown unit group", records + BinBytes{}.construction("LO", 0, {4}, 1, 1, 2, 3).be16(0).be16(0).real(0).byte(0).bytes},
        {"a macro of no known name", replaced(sample, std::string("Ma:\0Mitad", 9), std::string("Ma:\0Otro\0", 9))},
        {"a selector past the parent's sides", records + BinBytes{}.construction("PL", 0, {}, 1).real(1).real(1).construction("PL", 0, {}, 1).real(9).real(1).construction("PL", 0, {}, 1).real(1).real(9).construction("TT", 0, {4, 5, 6}, 4).construction("PS", 7, {7}, 3).bytes},
    };
    for (const BrokenCase& t : cases) {
        SCOPED_TRACE(t.name);
        EXPECT_FALSE(read(bin_file(t.body, BIN_FIGURE), &failure));
        EXPECT_FALSE(failure.reason.empty());
        EXPECT_EQ(current_figure, figure);
        EXPECT_EQ(save_figure_file(), before);
        EXPECT_STREQ(figure_file_name, "D:\\A.FIG");
        EXPECT_EQ(length_unit_default(), unit);
        // The same name must still find the same macro: a renaming started by the failed read has
        // to be taken back, and the new macro must not remain.
        EXPECT_EQ(find_tool_by_name("Mitad", 0), macro);
        EXPECT_EQ(macro_count(), 1);
    }
}

// Cut anywhere, its size mended or not: refused whole or read whole.
TEST_F(BinaryFigures, AFileCutAnywhereIsRefusedOrReadWhole) {
    const std::string body = bin_sample_body().bytes;
    const std::string whole = bin_file(body, BIN_FIGURE);
    ReadFailure failure{};
    // bin_file gives the shortened body a header that fits it, so the header check passes and the
    // record reader has to find the cut. A cut that falls between two records may leave a shorter
    // but whole figure, hence either outcome is allowed.
    for (std::size_t n = 0; n < body.size(); ++n) {
        SCOPED_TRACE(n);
        // Taken anew in each round, because a cut that reads whole replaces the figure.
        const std::string before = save_figure_file();
        if (!read(bin_file(body.substr(0, n), BIN_FIGURE), &failure)) {
            EXPECT_EQ(save_figure_file(), before);
            // For a binary file the failure's line is a place in bytes, so it is bounded by the
            // file's size.
            EXPECT_GE(failure.line, 0);
            EXPECT_LE(failure.line, static_cast<int32_t>(whole.size()));
        }
        // Here the header still states the full size, so every one of these cuts must be refused.
        EXPECT_FALSE(read(whole.substr(0, 86 + n), &failure));
    }
}

TEST_F(BinaryFigures, AMacroReadKeepsItsStepsAsThisEditionNumbersThem) {
    // References count the two givens first, then the steps: 1 and 2 are the point and the number,
    // 3 the segment, 4 the point on it, 5 the polygon. A step names its kind, method, final
    // number, sides, parent count and value count, then its parents; the polygon here adds a real
    // and the formula its text.
    BinBytes m;
    m.text("Pasos").text("");
    m.be16(1).be16(2).be16(4).be16(1).be16(2);
    m.be16(1).be16(0).style(0, 0, BIN_FLAG_SHOWN | BIN_FLAG_THICK);
    m.be16(16).be16(0).style(3, 4, BIN_FLAG_SHOWN);          // a number: 17 here
    m.text("SE").be16(0).be16(0).be32(0).be16(2).be16(9).be16(1).be16(1);
    m.text("PS").be16(5).be16(0).be32(0).be16(1).be16(3).be16(3);      // on a grid: method 6 here
    m.text("PP").be16(1).be16(1).be32(5 << 16 | 1).be16(2).be16(7).be16(1).be16(4).real(1.25);
    m.text("FO").be16(0).be16(0).be32(0).be16(0).be16(1).text("x\xB2+1");
    BinCursor c{reinterpret_cast<const uint8_t*>(m.bytes.data()), 0, static_cast<int32_t>(m.bytes.size())};
    ReadFailure failure{};
    ToolKind* macro = read_bin_macro(&c, BinUnits{1, 1}, &failure);
    ASSERT_NE(macro, nullptr) << failure.reason;
    EXPECT_EQ(c.at, c.end);
    const ConstructionMethod* method = macro->methods[0];
    EXPECT_EQ(method->signature[0], TYPE_POINT);
    EXPECT_EQ(method->signature[1], TYPE_NUMBER);
    const MacroBody* body = method->steps;
    // The file says 9; the count comes from the kind, not from the file.
    EXPECT_EQ(body->steps[0].value_count, 2) << "a segment's count";
    EXPECT_EQ(body->steps[1].method, 6);
    EXPECT_DOUBLE_EQ(body->steps[2].extra.real, 1.25);
    EXPECT_EQ(body->steps[2].sides, 5u << 16 | 1);
    // The formula's text goes through the character conversion: 0xB2 becomes 0xFD.
    EXPECT_STREQ(body->steps[3].extra.formula, "x\xFD+1");
    const uint8_t* point = body->attributes;
    EXPECT_EQ(point[0], default_attributes[ATTRIBUTES_POINT].colour);
    EXPECT_EQ(point[1], 1);
    EXPECT_EQ(point[4], 2);
    EXPECT_EQ(point[5], OBJ_SHOWN);
    // The attributes are one run of bytes, MACRO_ATTRIBUTE_SIZE for each given, so the second
    // given's begin here.
    const uint8_t* number = body->attributes + MACRO_ATTRIBUTE_SIZE;
    EXPECT_EQ(number[0], 15);
    EXPECT_EQ(number[1], 3);
    EXPECT_EQ(number[3], 0x81) << "degrees";
    // An empty short name is kept as null, not as an empty text.
    EXPECT_EQ(macro->short_name, nullptr);
    // The macro came straight from the reader and belongs to the caller; TearDown frees just those
    // in the registry.
    free_macro(macro);

    // Each bound refused.
    const struct {
        const char* name;
        std::string from, to;
    } broken[] = {
        {"a reference to a later step", std::string("\0\4\xFF", 3), std::string("\0\5\xFF", 3)},
        {"an unknown step kind", std::string("PS\0", 3), std::string("PZ\0", 3)},
        {"a method the kind lacks", std::string("PS\0\0\5", 5), std::string("PS\0\0\x30", 5)},
        {"more finals than counted", std::string("SE\0\0\0\0\0", 7), std::string("SE\0\0\0\0\1", 7)},
    };
    for (const auto& t : broken) {
        SCOPED_TRACE(t.name);
        const std::string bytes = replaced(m.bytes, t.from, t.to);
        BinCursor b{reinterpret_cast<const uint8_t*>(bytes.data()), 0, static_cast<int32_t>(bytes.size())};
        EXPECT_EQ(read_bin_macro(&b, BinUnits{}, &failure), nullptr);
    }
}

// A macro file twice adds one macro; a different one of the same name
// renames the first.
TEST_F(BinaryFigures, AMacroFileIsKeptOnceAndADifferentOneRenamesTheOld) {
    const std::string file = bin_sample_macro_file();
    ReadFailure failure{};
    ASSERT_TRUE(read_bin_macro_file(file.data(), static_cast<int32_t>(file.size()), &failure)) << failure.reason;
    ToolKind* first = find_tool_by_name("Mitad", 0);
    ASSERT_NE(first, nullptr);
    // Reading the same macro again counts as a success, though nothing is added.
    ASSERT_TRUE(read_bin_macro_file(file.data(), static_cast<int32_t>(file.size()), &failure));
    EXPECT_EQ(macro_count(), 1);
    const std::string other = replaced(file, std::string("ME\0", 3), std::string("PE\0", 3));
    ASSERT_TRUE(read_bin_macro_file(other.data(), static_cast<int32_t>(other.size()), &failure)) << failure.reason;
    EXPECT_EQ(macro_count(), 2);
    // The old macro is renamed in place and keeps its address, so objects that point to it stay
    // valid; the newcomer takes the plain name.
    EXPECT_EQ(find_tool_by_name("Mitad #1", 0), first);
    EXPECT_NE(find_tool_by_name("Mitad", 0), first);
}

// Maps drive D: to a fresh temporary folder, so that files are opened through the DOS paths a user
// would type.
class BinaryOpens : public BinaryFigures {
  protected:
    void SetUp() override {
        BinaryFigures::SetUp();
        std::string pattern = "/tmp/plexo2-binary-XXXXXX";
        folder = mkdtemp(pattern.data());
        setenv("PLEXO2_DRIVES", ("C=/;D=" + folder).c_str(), 1);
        // Must follow the setenv, so that the drives are taken from the new setting.
        dos_reset();
        document_hooks.settle_figure = [] { return true; };
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        // The drive setting goes before the second dos_reset, or later tests would be left with a
        // D: whose folder is deleted.
        unsetenv("PLEXO2_DRIVES");
        dos_reset();
        BinaryFigures::TearDown();
    }
    std::string folder;
};

TEST_F(BinaryOpens, TheCommandLineOpensABinaryFigureAndABrokenOneKeepsTheFigure) {
    // The stream is a temporary and is closed at the end of the statement, so the file is complete
    // on disk before it is opened.
    std::ofstream(folder + "/fig.92p", std::ios::binary) << bin_sample_figure();
    const std::string body = bin_sample_body().bytes;
    // The body is cut before bin_file wraps it, so the header is right and the refusal comes from
    // the records.
    std::ofstream(folder + "/cut.92p", std::ios::binary) << bin_file(body.substr(0, body.size() - 5), BIN_FIGURE);
    std::ofstream(folder + "/mitad.92p", std::ios::binary) << bin_sample_macro_file();
    EXPECT_EQ(open_file(0, "D:\\FIG.92P"), 1);
    EXPECT_EQ(current_figure->count, SAMPLE_COUNT);
    // The path was given in capitals, but the name kept is the one the file has on disk.
    EXPECT_STREQ(figure_file_name, "D:\\fig.92p");
    EXPECT_EQ(current_figure->state, FIGURE_HAS_FILE);
    const std::string before = save_figure_file();
    EXPECT_EQ(open_file(0, "D:\\CUT.92P"), 0);
    EXPECT_EQ(save_figure_file(), before);
    EXPECT_STREQ(figure_file_name, "D:\\fig.92p");
    EXPECT_EQ(open_file(0, "D:\\MITAD.92P"), 0) << "a macro file is no figure";
    EXPECT_EQ(save_figure_file(), before);
    // The one macro is the one the figure brought; the refused macro file has added none.
    EXPECT_EQ(macro_count(), 1);
}

}  // namespace
