// Number texts: formatting in display units, scientific and infinite
// values, grouping, unit changes, and formula texts made internal; the
// formatting again under a German locale, which must change nothing.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <string>

#include "calc/calc.h"
#include "calc/checked_math.h"
#include "figure/figure.h"
#include "figure/interactions.h"

namespace {

constexpr const char* INF = "\xEC";

struct FormatCase {
    const char* name;
    double value;
    int8_t decimals;
    uint8_t unit;
    uint8_t infinite;
    std::string shown;
};

std::string format_with(double value, int8_t decimals, uint8_t unit, uint8_t infinite) {
    ValueRecord record{};
    GeomObject number{};
    number.values = &record;
    number.value_count = 1;
    number.thickness = static_cast<uint8_t>(decimals);
    number.dash = static_cast<int16_t>(unit << 8);
    std::string text = format_real_number(value, &number, infinite);
    EXPECT_TRUE(record.z == value || (std::isnan(value) && std::isnan(record.z)));
    return text;
}

void expect_formats() {
    length_scale = 30.0;
    const FormatCase cases[] = {
        {"a length in cm", 1234.5, 2, 0x21, 0, "41,15 cm"},
        {"mm of the same", 1234.5, 1, 0x20, 0, "411,5 mm"},
        {"an area in cm2", 900.0, -2, 0x41, 0, "1,00 cm\xFD"},
        {"degrees", std::acos(-1.0) / 2, -1, 0x81, 0, "90,0 \xF8"},
        {"groups", 1234567.891, 3, 0, 0, "1.234.567,891 "},
        {"negative groups", -1234567.891, 3, 0, 0, "-1.234.567,891 "},
        {"three digits take no mark", -123.0, 0, 0, 0, "-123 "},
        {"-128 shows no decimals", 2.75, -128, 0, 0, "3 "},
        {"bytes above 10 show ten", 0.5, 100, 0, 0, "0,5000000000 "},
        {"zero", 0.0, 3, 0, 0, "0,000 "},
        {"scientific above 1e12", 2e13, 3, 0, 0, "2,000e+13 "},
        {"scientific below 1e-12", 1e-13, 3, 0, 0, "1,000e-13 "},
        {"no decimals keep the point", 1e15, 0, 0, 0, "1,e+15 "},
        {"ten significant digits", 1.23456789012345e15, 12, 0, 0, "1,234567890e+15 "},
        {"the largest double", NO_ROOT_VALUE, 2, 0x21, 0, std::string(INF) + " cm"},
        {"its negative", -NO_ROOT_VALUE, 2, 0, 0, std::string("-") + INF + " "},
        {"the undefined flag", 5.0, 2, 0, 255, std::string(INF) + " "},
        {"an infinity", INFINITY, 2, 0, 0, std::string(INF) + " "},
        {"not a number", NAN, 2, 0, 0, "no existente"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(format_with(c.value, c.decimals, c.unit, c.infinite), c.shown) << c.name;
}

TEST(NumberFormat, ValuesShowInTheirUnitWithTheirDecimals) { expect_formats(); }

TEST(NumberFormat, AGermanLocaleChangesNothing) {
    const char* was = std::setlocale(LC_ALL, nullptr);
    const std::string saved = was ? was : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        FAIL() << "the locale de_DE.UTF-8 is missing: run tools/setup.sh's plexo2_generate_locale "
                  "(./test does), which installs Debian locales and generates it";
    }
    expect_formats();
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(NumberFormat, DisplayTextsOfPlainTexts) {
    GeomObject number{};
    number.dash = 0x21 << 8;
    EXPECT_EQ(format_measure_value_s2(&number, -1, ""), "0 cm");
    EXPECT_EQ(format_measure_value_s2(&number, -1, "007,5"), "7,5 cm");
    EXPECT_EQ(format_measure_value_s2(&number, -1, "000,5"), "0,5 cm");
    EXPECT_EQ(format_measure_value_s2(&number, -1, ">"), "no existente");
    EXPECT_EQ(format_measure_value_s2(&number, -1, "-Inf"), std::string("-") + INF);
}

TEST(NumberFormat, UnitChangesConvertWithinADimensionAndKeepTheNumberAcross) {
    length_scale = 30.0;
    ValueRecord record{90.0, 0, 90.0, 0};
    GeomObject number{};
    number.values = &record;
    number.value_count = 1;
    number.thickness = 1;
    number.dash = 0x21 << 8;
    format_measure_value_text(&number, 0x20);  // cm to mm: 3 cm shows 30 mm
    EXPECT_EQ(record.z, 90.0);
    EXPECT_EQ(format_real_number(record.z, &number, 0), "30,0 mm");
    number.dash = 0;
    record.z = 4.0;
    format_measure_value_text(&number, 0x21);  // a plain 4 becomes 4 cm
    EXPECT_DOUBLE_EQ(record.z, 120.0);
}

struct LocaliseCase {
    const char* typed;
    int16_t result;
    const char* internal;  // when the result is 0
};

TEST(NumberFormat, TypedFormulasBecomeInternal) {
    const LocaliseCase cases[] = {
        {"2,5+max(1,3)", 0, "2.5+max(1,3)"},
        {"max(3,2,7)", 0, "max(3.2,7)"},
        {"max(3, 2,7)", 0, "max(3, 2.7)"},
        {"max(1,5;3)", 0, "max(1,5,3)"},
        {"max(1,10)+sin(2)", 0, "max(1,10)+sin(2)"},  // sin does not end the renaming
        {"sin(a)+max(b,3)", 0, "sin(a)+max(b,3)"},
        {"2 inch+MIN(1,5,2)", 0, "2 inch+MIN(1.5,2)"},
        {"random(1,max(2,3))", 0, "random(1,max(2,3))"},
        {"rand(0,5;2)", 0, "rand(0,5,2)"},
        {"RANDOM(1,2)", 0, "RANDOM(1,2)"},
        {"1,5*sin(0,5)", 0, "1.5*sin(0.5)"},
        {"rand()*2,5+max(1,2)", 0, "rand()*2.5+max(1,2)"},  // rand() has nothing to separate
        {"Rand( )", 0, "Rand( )"},
        {"min 3,4", 1, nullptr},
        {"max(1,2", 1, nullptr},
        {"max(1,2,3,4,5)", 2, nullptr},
        {"max(7)", 2, nullptr},
    };
    for (const LocaliseCase& c : cases) {
        std::string text = c.typed;
        EXPECT_EQ(localise_number_text(text.data()), c.result) << c.typed;
        if (c.internal) {
            EXPECT_EQ(text, c.internal) << c.typed;
        }
    }
    decimal_separator = '.';
    std::string point = "max(1,5)";
    EXPECT_EQ(localise_number_text(point.data()), 0);
    EXPECT_EQ(point, "max(1,5)");
    decimal_separator = ',';
}

}  // namespace
