// Numbers as the user reads them: the internal units per display unit of a
// number, the unit names shown after it, and its display text.
#include <cmath>
#include <cstring>
#include <numbers>

#include "figure/figure.h"
#include "figure/interactions.h"
#include "shell/toolbox/messages.h"
#include "shell/toolbox/toolbox.h"

// Number texts passed in must already use this separator: group_digits looks for it to find the
// end of the integer part, and would otherwise group the decimals too.
char decimal_separator = ',';
char group_separator = '.';

namespace {

constexpr int UNIT_NAME_ROWS = 5;
constexpr int UNIT_NAME_COLUMNS = 4;
// Row = dimension (0 none, 1 length, 2 area, 3 volume, 4 angle), column =
// unit index.
constexpr const char* unit_short_names_utf8[UNIT_NAME_ROWS][UNIT_NAME_COLUMNS] = {
    {"", "", "", ""},
    {"mm", "cm", "m", "km"},
    {"mm²", "cm²", "m²", "km²"},
    {"", "", "", ""},
    {"rd", "°", "gr", ""},
};

// Pixels in one unit of length of index 0 mm, 1 cm, 2 m, 3 km.
double length_unit_pixels(int index) {
    switch (index) {
    case 0: return 1.0 / 10 * length_scale;
    case 2: return 1.0 * 1000 / 10 * length_scale;
    case 3: return 1.0 * 1000 * 1000 / 10 * length_scale;
    // Covers centimetres, index 1, as well as unknown indexes, so length_scale is the pixels in
    // one centimetre. At a scale of 40, a millimetre is 4 pixels and a metre 4000.
    default: return length_scale;
    }
}

constexpr char INFINITY_SIGN = '\xEC';  // code page 437
constexpr const char* NO_VALUE_TEXT = "no existente";

// "007,5" -> "7,5", "-00" -> "-0": leading zeros dropped, one kept before
// the separator or alone.
std::string drop_leading_zeros(std::string_view text) {
    std::string out;
    size_t i = 0;
    if (i < text.size() && text[i] == '-') out += text[i++];
    while (i + 1 < text.size() && text[i] == '0' && text[i + 1] >= '0' && text[i + 1] <= '9') ++i;
    out.append(text.substr(i));
    return out;
}

// Group marks every third integer digit counted back from the separator.
std::string group_digits(const std::string& text) {
    size_t end = text.find(decimal_separator);
    if (end == std::string::npos) end = text.size();
    // Skips the sign, which would otherwise count as a digit place: "-123456" must become
    // "-123.456" and not "-.123.456".
    size_t start = 0;
    while (start < end && !(text[start] >= '0' && text[start] <= '9')) ++start;
    std::string out = text.substr(0, start);
    for (size_t i = start; i < end; ++i) {
        out += text[i];
        // Digits still to come before the separator. In "1234567,89" it is 6 after the 1 and 3
        // after the 4, giving "1.234.567,89".
        const size_t left = end - i - 1;
        if (left > 0 && left % 3 == 0) out += group_separator;
    }
    out.append(text, end, std::string::npos);
    return out;
}

std::string display_text(const GeomObject* number, std::string_view plain) {
    std::string text = plain.empty() ? std::string("0") : drop_leading_zeros(plain);
    // text[0] exists even for empty input, which was replaced by "0" above.
    if (text[0] == '>' || text[0] == 'N') return NO_VALUE_TEXT;
    if (text.find('I') != std::string::npos) return text[0] == '-' ? std::string{'-', INFINITY_SIGN} : std::string{INFINITY_SIGN};
    // Exponent notation gets neither group marks nor a unit, only the blank that marks the end of
    // the number for place_in_box.
    if (text.find_first_of("eE") != std::string::npos) return text + ' ';
    return group_digits(text) + ' ' + unit_short_name(number_unit_code(number));
}

void place_in_box(GeomObject* number, const std::string& text, int16_t decimals_position) {
    TextBox* box = number->text_box;
    if (!box) return;
    if (box->capacity < static_cast<int32_t>(text.size()) + 1) {
        // The new buffer is obtained before the old one is freed, so on failure the box keeps its
        // previous text.
        char* grown = static_cast<char*>(mem_alloc(static_cast<int32_t>(text.size()) + 1));
        if (!grown) return;
        mem_free(&box->text);
        box->text = grown;
        box->capacity = static_cast<int16_t>(text.size() + 1);
    }
    std::memcpy(box->text, text.c_str(), text.size() + 1);
    set_textbox_text(box);
    const size_t blank = text.find(' ');
    const int16_t number_end = static_cast<int16_t>(blank == std::string::npos ? text.size() : blank);
    // A negative position puts the caret after the last digit, and a larger one is cut back to
    // there. In "1.234,5 cm" the blank is at 7, so -1 and 20 both give 7.
    int16_t caret = decimals_position < 0 ? number_end : std::min(decimals_position, number_end);
    box->sel_start = box->sel_end = std::max<int16_t>(0, caret);
    layout_textbox(box, 255);
}

}  // namespace

double unit_scale_factor(const GeomObject* number) {
    const uint8_t code = number_unit_code(number);
    // The code packs the dimension in the upper three bits and the unit index in the lower five:
    // 0x22 is dimension 1, index 2, metres.
    const int index = code & 31;
    switch (code >> 5) {
    case 1: return length_unit_pixels(index);
    // Areas scale with the square: at 40 pixels per centimetre, 1 cm² is 1600 square pixels.
    case 2: return length_unit_pixels(index) * length_unit_pixels(index);
    case 4:
        switch (index) {
        case 1: return std::numbers::pi / 180;
        case 2: return std::numbers::pi / 200;
        case 3: return std::numbers::pi;
        default: return 1.0;
        }
    case 5: return std::sqrt(length_scale);
    default: return 1.0;
    }
}

const char* unit_short_name(uint8_t code) {
    const int row = code >> 5, column = code & 31;
    // Five bits allow indexes up to 31 and three bits dimensions up to 7, more than the table
    // holds. Dimension 5, which has a scale factor, therefore shows no name.
    if (row >= UNIT_NAME_ROWS || column >= UNIT_NAME_COLUMNS) return "";
    return cp437_text(unit_short_names_utf8[row][column]);
}

std::string format_measure_value_s2(GeomObject* number, int16_t decimals_position, std::string_view text) {
    std::string shown = display_text(number, text);
    if (number) {
        // Stored as given, negative values included; only the caret is limited to the number's
        // length. Without a number, the text is just returned.
        number->measure_word = decimals_position;
        place_in_box(number, shown, decimals_position);
    }
    return shown;
}
