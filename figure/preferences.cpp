// The preferences: the locus settings, the displayed decimals and units of
// new measurements, the equation forms and the coordinate system of new
// axes, as plexo2.prf keeps them, with the start values of each.
#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "shell/toolbox/file_helpers.h"

const Preferences preference_start_values = {
    50,    // locus_samples
    255,   // locus_join
    255,   // locus_envelope
    2,     // length_decimals
    1,     // angle_decimals
    2,     // other_decimals
    1,     // length_unit: cm
    1,     // angle_unit: degree
    0x30,  // equation_forms: lines and circles in their second form
    0,     // coordinate_system: cartesian
    255,   // automatic_points
};

Preferences preferences = preference_start_values;

namespace {

int16_t word_at(const uint8_t* bytes, int offset) {
    return static_cast<int16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

bool in_range(int16_t value, int16_t low, int16_t high) { return value >= low && value <= high; }
bool is_decimals(int16_t value) { return in_range(value, 1, 4) || value == 10; }
bool is_locus_option(uint8_t value) { return value == 0 || value == 1 || value == 255; }
bool is_equation_forms(int16_t value) { return (value & ~0x70) == 0; }

template <typename T>
void take(T* field, T value, bool valid) {
    if (valid) *field = value;
}

}  // namespace

Preferences preferences_from_bytes(const uint8_t* bytes, int32_t count) {
    Preferences p = preference_start_values;
    if (!bytes || count < PREFERENCES_FILE_SIZE) return p;
    int16_t samples = word_at(bytes, 0);
    take(&p.locus_samples, samples, in_range(samples, 5, 1000));
    take(&p.locus_join, bytes[2], is_locus_option(bytes[2]));
    take(&p.locus_envelope, bytes[3], is_locus_option(bytes[3]));
    int16_t length_decimals = word_at(bytes, 4), angle_decimals = word_at(bytes, 6),
            other_decimals = word_at(bytes, 8), length_unit = word_at(bytes, 10),
            angle_unit = word_at(bytes, 12), equation_forms = word_at(bytes, 14),
            coordinate_system = word_at(bytes, 16);
    take(&p.length_decimals, length_decimals, is_decimals(length_decimals));
    take(&p.angle_decimals, angle_decimals, is_decimals(angle_decimals));
    take(&p.other_decimals, other_decimals, is_decimals(other_decimals));
    take(&p.length_unit, length_unit, in_range(length_unit, 0, 3));
    take(&p.angle_unit, angle_unit, in_range(angle_unit, 0, 2));
    take(&p.equation_forms, equation_forms, is_equation_forms(equation_forms));
    take(&p.coordinate_system, coordinate_system, in_range(coordinate_system, 0, 3));
    return p;
}

void read_preferences_file() {
    preferences = preference_start_values;
    uint8_t bytes[PREFERENCES_FILE_SIZE];
    int32_t got = read_user_data_file(PREFERENCES_FILE_NAME, bytes, PREFERENCES_FILE_SIZE);
    if (got >= 0) preferences = preferences_from_bytes(bytes, got);
}

uint32_t locus_option_bits() {
    return (preferences.locus_join ? 0x8000u : 0u) | (preferences.locus_envelope ? 0x4000u : 0u);
}
