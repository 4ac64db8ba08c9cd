// Number texts of value objects: the value in its display unit with its
// decimals or in scientific form, changing a number's display unit, and
// formula texts typed with the user's separators made internal.
#include <charconv>
#include <cmath>
#include <string>

#include "calc/calc.h"
#include "calc/checked_math.h"
#include "figure/figure.h"
#include "figure/interactions.h"

namespace {

constexpr double SCIENTIFIC_ABOVE = 1e12;
constexpr double SCIENTIFIC_BELOW = 1e-12;
constexpr int SIGNIFICANT_DIGITS = 10;
constexpr int MOST_DECIMALS = 10;
// A byte has no -0, so the absolute value with no decimals needs a code of its own.
constexpr int8_t ABSOLUTE_NO_DECIMALS = -128;
constexpr char INFINITY_SIGN = '\xEC';  // code page 437

// "%.<d>f" in the C locale, whatever the host's.
std::string fixed_text(double value, int decimals) {
    // Large enough for what reaches it: at most 13 digits before the point, ten decimals, a point
    // and a sign.
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return error == std::errc() ? std::string(buffer, end) : std::string("N");
}

// "%.15e" cut to at most ten significant digits and `decimals` decimals;
// the point stays ("1.e+15" with no decimals).
std::string scientific_text(double value, int decimals) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 15);
    if (error != std::errc()) return "N";
    std::string text(buffer, end);
    const size_t exponent = text.find('e');
    size_t i = 0;
    int digits = 0, after_point = -1;
    // The digits are cut, not rounded. after_point stays -1 until the point is passed, so with 0
    // decimals the first digit and the point still get through. With 2 decimals, 1.239e+15 becomes
    // 1.23e+15; with 10, the digit limit leaves nine decimals.
    while (i < exponent && digits < SIGNIFICANT_DIGITS && after_point < decimals) {
        if (text[i] == '.') after_point = 0;
        else if (text[i] >= '0' && text[i] <= '9') {
            ++digits;
            if (after_point >= 0) ++after_point;
        }
        ++i;
    }
    if (i < exponent && text[i] == '.') ++i;  // the point stays
    return text.substr(0, i) + text.substr(exponent);
}

// NO_ROOT_VALUE is a finite double, so isinf alone would miss it.
bool is_infinite_value(double value) {
    return std::isinf(value) || value == NO_ROOT_VALUE || value == -NO_ROOT_VALUE;
}

}  // namespace

int16_t number_decimals(const GeomObject* number) {
    const auto byte = static_cast<int8_t>(number->thickness);
    // Must come before the cap below, which would turn 128 into 10 decimals.
    if (byte == ABSOLUTE_NO_DECIMALS) return 0;
    return static_cast<int16_t>(std::min(std::abs(static_cast<int>(byte)), MOST_DECIMALS));
}

std::string format_real_number(double value, GeomObject* number, uint8_t infinite) {
    const int decimals = number_decimals(number);
    // The record keeps the value in internal units, before the division by the unit's factor;
    // format_measure_value_text later starts from it.
    if (number->values && number->value_count > 0) number->values[0].z = value;
    std::string text;
    if (std::isnan(value)) {
        text = "N";
    } else if (infinite || is_infinite_value(value)) {
        text = value < 0 ? std::string{'-', INFINITY_SIGN} : std::string{INFINITY_SIGN};
    } else {
        const double shown = value / unit_scale_factor(number);
        const double magnitude = std::fabs(shown);
        // Dividing by a factor below 1 can overflow even when the value itself is finite.
        if (!std::isfinite(shown)) text = shown < 0 ? std::string{'-', INFINITY_SIGN} : std::string{INFINITY_SIGN};
        else if (magnitude > SCIENTIFIC_ABOVE || (magnitude < SCIENTIFIC_BELOW && shown != 0))
            text = scientific_text(shown, decimals);
        else text = fixed_text(shown, decimals);
        // Done last, because the cutting in scientific_text looks for a '.'.
        for (char& c : text)
            if (c == '.') c = decimal_separator;
    }
    return format_measure_value_s2(number, static_cast<int16_t>(number->measure_word), text);
}

void format_measure_value_text(GeomObject* number, uint8_t new_code) {
    // The old code and factor are read before dash is overwritten, since the rescaling below needs
    // both the old and the new factor.
    const uint8_t old_code = number_unit_code(number);
    const bool dimension_changed = (old_code >> 5) != (new_code >> 5);
    const double old_factor = unit_scale_factor(number);
    number->dash = static_cast<int16_t>((number->dash & 0x00FF) | (new_code << 8));
    if (!number->values || number->value_count < 1) return;
    // A new dimension keeps the shown number and changes the stored value: 50 at factor 10 shows
    // 5, and at factor 2 it becomes 10, which again shows 5. Within one dimension the stored value
    // stays and the shown number is converted.
    if (dimension_changed) number->values[0].z *= unit_scale_factor(number) / old_factor;
    format_real_number(number->values[0].z, number, number->values[0].undefined);
}
