// The preferences dialog ("Opciones" > "Preferencias..."), the bytes of
// plexo2.prf, and the label boxes that follow the presentation size.
//
//   run_preferences_dialog   the dialog on its template: filled from the
//                            selection and the defaults, applied to the
//                            selection, to new objects, to the file
//   fill_appearance_dialog   the items from the selected objects, else the defaults
//   digit_key_filter         the key filter of the object-count field
//   rescale_label_fonts      label and text boxes doubled or halved
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "calc/calc.h"
#include "docs/docs.h"
#include "figure/figure.h"
#include "platform/host.h"
#include "shell/toolbox/dialogs.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"
#include "view/attributes.h"

namespace {

// The items of the template that the dialog reads and sets.
enum : int16_t {
    // These are item positions in the template, and run_dialog_step hands the same numbers back as
    // its result, so they must change together with the template. The gaps (6 to 9, 11, 19, 22,
    // 26) are items that this code neither reads nor sets.
    ITEM_APPLY = 1, ITEM_CANCEL = 2, ITEM_COUNT = 3, ITEM_JOIN = 4, ITEM_ENVELOPE = 5,
    ITEM_COORDINATES = 10, ITEM_SAVE = 12, ITEM_ORIGINAL = 13, ITEM_NEW_OBJECTS = 14, ITEM_SELECTION = 15,
    ITEM_LENGTH_DECIMALS = 16, ITEM_ANGLE_DECIMALS = 17, ITEM_OTHER_DECIMALS = 18,
    ITEM_LENGTH_UNIT = 20, ITEM_ANGLE_UNIT = 21,
    ITEM_LINE_FORM = 23, ITEM_CIRCLE_FORM = 24, ITEM_CONIC_FORM = 25, ITEM_DOUBLE_SIZE = 27,
};

// Bounds of the object count, enforced twice: softly while typing in check_count, and finally by
// the clamp in read_items.
constexpr int16_t SAMPLES_LOW = 5, SAMPLES_HIGH = 1000;
// Decimals beyond the list's "4" are all of them.
constexpr int16_t ALL_DECIMALS = 10, MAXIMAL_ENTRY = 5;
// The equation forms: one bit for each curve type, set for the list's first entry.
constexpr int16_t LINE_FORM = 0x10, CIRCLE_FORM = 0x20, CONIC_FORM = 0x40;
// The angle list's entries: degrees, grads, radians.
constexpr int16_t angle_unit_of_entry[] = {1, 2, 0};
// A number's unit code packs two things into one byte: the group in the top three bits and the
// unit's index within that group in the low five. 0x41, for example, is group 2, index 1.
constexpr uint8_t UNIT_GROUP_BITS = 0xE0, UNIT_INDEX_BITS = 0x1F;
// Values of the top three bits once shifted down by 5. number_dimension returns the length and
// angle values too, with areas folded into length.
constexpr int UNIT_GROUP_LENGTH = 1, UNIT_GROUP_AREA = 2, UNIT_GROUP_ANGLE = 4;

// What a selected object contributes to the dialog: nothing yet, a value,
// or values that disagree (the default then stands).
struct Choice {
    // Keeps the first value offered, even after a later one disagrees, so it means something only
    // while state is 1.
    int16_t value;  // the value agreed so far
    uint8_t state;  // 0 none, 1 set, 2 disagreeing
};

// The dialog's values as the selection gives them, field by field of the
// preferences.
struct SelectionChoices {
    // The fields hold different encodings: decimals are list entries already, units are zero-based
    // indexes, and the forms are the masked style bit, 0 or nonzero. fill_appearance_dialog
    // converts each accordingly.
    Choice samples, join, envelope, length_decimals, angle_decimals, other_decimals;
    Choice length_unit, angle_unit, coordinates, line_form, circle_form, conic_form;
};

// Disagreement is final: offers of 3, 4, 3 leave state 2, because the last 3 matches the stored
// value but never sets the state back to 1.
void offer(Choice* choice, int16_t value) {
    if (choice->state == 0) *choice = {value, 1};
    else if (choice->value != value) choice->state = 2;
}

// Both "nothing offered" and "values disagree" yield the fallback.
int16_t chosen(const Choice& choice, int16_t fallback) { return choice.state == 1 ? choice.value : fallback; }

// The precision sits in the thickness byte as a signed number, and apply_to_number stores it
// negative for areas and angles, so the sign is dropped here: byte 253 is -3 and gives 3. -128 is
// singled out and gives 0, which decimals_entry then shows as entry 1.
int16_t decimals_of(const GeomObject* number) {
    const auto byte = static_cast<int8_t>(number->thickness);
    return byte == -128 ? 0 : static_cast<int16_t>(std::abs(byte));
}

// Not exactly reversible: any precision above 4 becomes entry 5, which reads back as 10, so 7
// turns into 10 after a pass through the dialog. 0 and below become entry 1.
int16_t decimals_entry(int16_t decimals) {
    if (decimals >= 1 && decimals <= 4) return decimals;
    return decimals > 4 ? MAXIMAL_ENTRY : 1;
}

// An entry outside 1 to 4, including 0 for a list without a choice, means all decimals.
int16_t decimals_of_entry(int16_t entry) { return entry >= 1 && entry <= 4 ? entry : ALL_DECIMALS; }

// Inverse of angle_unit_of_entry: unit 0 is the third entry, while units 1 and 2 are their own
// entries.
int16_t angle_unit_entry(int16_t unit) { return unit == 0 ? 3 : unit; }

// Entry 1 stands for a set bit, entry 2 for a clear one; read_items relies on the same pairing.
int16_t form_entry(int16_t forms, int16_t bit) { return forms & bit ? 1 : 2; }

// The unit group of a number's code, its index within the group.
int unit_group(const GeomObject* number) { return number_unit_code(number) >> 5; }
// Comparable only between numbers of matching groups, which is why offer_number checks the group
// before offering it.
int16_t unit_index(const GeomObject* number) { return number_unit_code(number) & UNIT_INDEX_BITS; }

// The equation-form bit of an equation's curve: the type of its first parent.
int16_t equation_form_bit(const GeomObject* equation) {
    // An equation without parents has no curve to judge by. A result of 0 tells the callers to
    // leave the equation form alone.
    const GeomObject* curve = equation->parents && equation->parent_count > 0 ? equation->parents[0] : nullptr;
    switch (type_code(curve)) {
        case TYPE_SEGMENT:
        case TYPE_VECTOR:
        case TYPE_LINE:
        case TYPE_RAY: return LINE_FORM;
        case TYPE_CIRCLE:
        case TYPE_ARC: return CIRCLE_FORM;
        case TYPE_CONIC: return CONIC_FORM;
        default: return 0;
    }
}

// How a number counts for the precision and unit choices: 1 length, 4
// angle, 0 the other numbers.
int number_dimension(const GeomObject* number) {
    // The object's kind decides first. Only a formula is classed by the unit its value carries,
    // and a formula with any other unit group counts as an ordinary number.
    if (is_kind(number, KIND_LGTH) || is_kind(number, KIND_AREA)) return UNIT_GROUP_LENGTH;
    if (is_kind(number, KIND_ANGVAL)) return UNIT_GROUP_ANGLE;
    if (is_kind(number, KIND_FORMULA)) {
        const int group = unit_group(number);
        if (group == UNIT_GROUP_LENGTH || group == UNIT_GROUP_AREA) return UNIT_GROUP_LENGTH;
        if (group == UNIT_GROUP_ANGLE) return UNIT_GROUP_ANGLE;
    }
    return 0;
}

// The decimals are offered in every case, the unit only when the number's code really belongs to
// the group. A length whose code is in another group thus cannot push a foreign index into the
// length unit list.
void offer_number(SelectionChoices* c, const GeomObject* number) {
    const int16_t entry = decimals_entry(decimals_of(number));
    const int group = unit_group(number);
    switch (number_dimension(number)) {
        case UNIT_GROUP_LENGTH:
            offer(&c->length_decimals, entry);
            if (group == UNIT_GROUP_LENGTH || group == UNIT_GROUP_AREA) offer(&c->length_unit, unit_index(number));
            break;
        case UNIT_GROUP_ANGLE:
            offer(&c->angle_decimals, entry);
            if (group == UNIT_GROUP_ANGLE) offer(&c->angle_unit, unit_index(number));
            break;
        default: offer(&c->other_decimals, entry); break;
    }
}

// The two locus options are reduced to 0 or 1 so that they compare equal with the check box
// values. The equation cases mask just the bit of their own curve type, so a line equation has no
// say in the circle or conic lists.
void offer_object(SelectionChoices* c, const GeomObject* o) {
    switch (type_code(o)) {
        case TYPE_LOCUS:
            offer(&c->samples, locus_sample_count(o));
            offer(&c->join, (o->sides & LOCUS_OPTION_JOIN) ? 1 : 0);
            offer(&c->envelope, (o->sides & LOCUS_OPTION_ENVELOPE) ? 1 : 0);
            break;
        case TYPE_AXES: offer(&c->coordinates, o->style); break;
        case TYPE_NUMBER: offer_number(c, o); break;
        case TYPE_EQUATION:
            switch (equation_form_bit(o)) {
                case LINE_FORM: offer(&c->line_form, o->style & LINE_FORM); break;
                case CIRCLE_FORM: offer(&c->circle_form, o->style & CIRCLE_FORM); break;
                case CONIC_FORM: offer(&c->conic_form, o->style & CONIC_FORM); break;
                default: break;
            }
            break;
        default: break;
    }
}

// Gives a null-terminated list, or null when there is no figure, no selection or an empty list.
// Callers can therefore take a non-null result as "at least one object".
GeomObject** selected_objects() {
    if (!current_figure || !current_figure->selection || !current_figure->selection->objects) return nullptr;
    GeomObject** list = current_figure->selection->objects;
    return *list ? list : nullptr;
}

DialogItem* item_at(Window* dialog, int16_t n) {
    DialogItem* item = nullptr;
    get_dialog_item(dialog, n, nullptr, &item, nullptr);
    return item;
}

uint8_t value_at(Window* dialog, int16_t n) { return get_dialog_item_value(dialog, n); }

// The buffer of 12 holds the longest 32-bit value, eleven characters with the sign, and its
// terminating zero.
void set_count_text(Window* dialog, int32_t count, bool drawn) {
    DialogItem* field = item_at(dialog, ITEM_COUNT);
    if (!field) return;
    char text[12];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(count));
    set_edit_field_text(field, text);
    if (drawn) draw_dialog_item(field);
}

// Sets the items that preferences carry; drawn when the dialog is on screen.
void set_items(Window* dialog, const Preferences& p, bool drawn) {
    // List entries start at 1 while the stored coordinate system and length unit start at 0, hence
    // the + 1 below; read_items subtracts it again.
    auto set = [dialog, drawn](int16_t n, int16_t value) {
        const auto v = static_cast<uint8_t>(value);
        if (DialogItem* item = drawn ? item_at(dialog, n) : nullptr) set_item_value_drawn(v, item);
        else set_dialog_item_value(dialog, n, v);
    };
    set_count_text(dialog, p.locus_samples, drawn);
    set(ITEM_JOIN, p.locus_join != 0);
    set(ITEM_ENVELOPE, p.locus_envelope != 0);
    set(ITEM_COORDINATES, static_cast<int16_t>(p.coordinate_system + 1));
    set(ITEM_LENGTH_DECIMALS, decimals_entry(p.length_decimals));
    set(ITEM_ANGLE_DECIMALS, decimals_entry(p.angle_decimals));
    set(ITEM_OTHER_DECIMALS, decimals_entry(p.other_decimals));
    set(ITEM_LENGTH_UNIT, static_cast<int16_t>(p.length_unit + 1));
    set(ITEM_ANGLE_UNIT, angle_unit_entry(p.angle_unit));
    set(ITEM_LINE_FORM, form_entry(p.equation_forms, LINE_FORM));
    set(ITEM_CIRCLE_FORM, form_entry(p.equation_forms, CIRCLE_FORM));
    set(ITEM_CONIC_FORM, form_entry(p.equation_forms, CONIC_FORM));
}

// The count typed so far; 0 for an empty field.
int32_t typed_count(Window* dialog) {
    DialogItem* field = item_at(dialog, ITEM_COUNT);
    const char* text = field ? edit_field_text(field) : nullptr;
    if (!text || !*text) return 0;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    // Capped before narrowing, so that a long row of digits still arrives as a number above
    // SAMPLES_HIGH instead of wrapping to an arbitrary value.
    return n > 100000 ? 100000 : static_cast<int32_t>(n);
}

// After an event on the count field: a count below 1 becomes 5, one above
// 1000 becomes 1000. An empty field waits for its digits.
void check_count(Window* dialog) {
    DialogItem* field = item_at(dialog, ITEM_COUNT);
    const char* text = field ? edit_field_text(field) : nullptr;
    // Needed because typed_count gives 0 for an empty field: without this return, deleting the
    // last digit would at once put a 5 in its place.
    if (!text || !*text) return;
    const int32_t n = typed_count(dialog);
    // Counts from 1 to 4 are left standing, as they may be the start of a longer number: the 2 of
    // 200 must survive its own key press. If typing stops there, read_items raises the count to 5.
    if (n < 1) set_count_text(dialog, SAMPLES_LOW, true);
    else if (n > SAMPLES_HIGH) set_count_text(dialog, SAMPLES_HIGH, true);
}

// The preferences the dialog's items give.
Preferences read_items(Window* dialog) {
    // Starting from the current preferences keeps the fields that have no item in the dialog, such
    // as automatic_points.
    Preferences p = preferences;
    // An empty field counts as 0 and so ends up as 5.
    p.locus_samples = static_cast<int16_t>(std::clamp<int32_t>(typed_count(dialog), SAMPLES_LOW, SAMPLES_HIGH));
    p.locus_join = value_at(dialog, ITEM_JOIN) ? 1 : 0;
    p.locus_envelope = value_at(dialog, ITEM_ENVELOPE) ? 1 : 0;
    p.length_decimals = decimals_of_entry(value_at(dialog, ITEM_LENGTH_DECIMALS));
    p.angle_decimals = decimals_of_entry(value_at(dialog, ITEM_ANGLE_DECIMALS));
    p.other_decimals = decimals_of_entry(value_at(dialog, ITEM_OTHER_DECIMALS));
    // The clamp also covers an item value of 0, which would otherwise give unit -1.
    p.length_unit = static_cast<int16_t>(std::clamp(value_at(dialog, ITEM_LENGTH_UNIT) - 1, 0, 3));
    // Clamped to 1 to 3 because the entry indexes a table of three.
    const int angle_entry = std::clamp(static_cast<int>(value_at(dialog, ITEM_ANGLE_UNIT)), 1, 3);
    p.angle_unit = angle_unit_of_entry[angle_entry - 1];
    p.equation_forms = static_cast<int16_t>((value_at(dialog, ITEM_LINE_FORM) == 1 ? LINE_FORM : 0) |
                                            (value_at(dialog, ITEM_CIRCLE_FORM) == 1 ? CIRCLE_FORM : 0) |
                                            (value_at(dialog, ITEM_CONIC_FORM) == 1 ? CONIC_FORM : 0));
    p.coordinate_system = static_cast<int16_t>(std::clamp(value_at(dialog, ITEM_COORDINATES) - 1, 0, 3));
    return p;
}

// ------------------------------------------------------ applying to objects

// Stores a byte and answers whether it changed.
template <typename T, typename V>
bool store(T* field, V value) {
    // Cast before comparing: a wider value such as -3 would never equal the unsigned byte 253 that
    // stores it, and every call would report a change.
    const auto v = static_cast<T>(value);
    if (*field == v) return false;
    *field = v;
    return true;
}

// Replaces only the unit's index and keeps the group, so an area remains an area: code 0x41 with
// unit 2 becomes (0x41 & 0xE0) | 2 = 0x42. The unit must fit in the low five bits or it would
// spill into the group. The value's text is formatted anew only if the code changes and its group
// accepts the unit.
bool apply_decimals_and_unit(GeomObject* number, int16_t decimals, int group_wanted, int16_t unit) {
    bool changed = store(&number->thickness, static_cast<uint8_t>(static_cast<int8_t>(decimals)));
    const uint8_t code = number_unit_code(number);
    const int group = code >> 5;
    const bool takes_unit = group_wanted == UNIT_GROUP_LENGTH ? group == UNIT_GROUP_LENGTH || group == UNIT_GROUP_AREA
                                                              : group == group_wanted;
    const auto new_code = static_cast<uint8_t>((code & UNIT_GROUP_BITS) | unit);
    if (takes_unit && new_code != code) {
        format_measure_value_text(number, new_code);
        changed = true;
    }
    return changed;
}

bool apply_to_number(GeomObject* number, const Preferences& p) {
    // Areas share the length precision and unit but store the decimals negated. With 3 decimals, a
    // length gets byte 3 and an area gets 253; decimals_of reads both as 3.
    const bool area = is_kind(number, KIND_AREA) || unit_group(number) == UNIT_GROUP_AREA;
    switch (number_dimension(number)) {
        case UNIT_GROUP_LENGTH: {
            const auto decimals = static_cast<int16_t>(area ? -p.length_decimals : p.length_decimals);
            return apply_decimals_and_unit(number, decimals, UNIT_GROUP_LENGTH, p.length_unit);
        }
        case UNIT_GROUP_ANGLE:
            return apply_decimals_and_unit(number, static_cast<int16_t>(-p.angle_decimals), UNIT_GROUP_ANGLE,
                                           p.angle_unit);
        default: return store(&number->thickness, static_cast<uint8_t>(p.other_decimals));
    }
}

bool apply_to_locus(GeomObject* locus, const Preferences& p) {
    // Clears just the two option bits, then sets those wanted, so the other bits of sides survive.
    // The result must be stored before set_locus_sample_count runs.
    uint32_t sides = locus->sides & ~(LOCUS_OPTION_JOIN | LOCUS_OPTION_ENVELOPE);
    if (p.locus_join) sides |= LOCUS_OPTION_JOIN;
    if (p.locus_envelope) sides |= LOCUS_OPTION_ENVELOPE;
    bool changed = store(&locus->sides, sides);
    // The records follow the count, and the envelope option that decides
    // how many records a sample takes.
    changed = set_locus_sample_count(locus, p.locus_samples) || changed;
    return changed;
}

// Touches only the bit of the equation's own curve. For a line with style 0x30 and forms 0x60, bit
// 0x10 is cleared and 0x20 stays, whatever the preferences say about circles.
bool apply_to_equation(GeomObject* equation, const Preferences& p) {
    const int16_t bit = equation_form_bit(equation);
    bool changed = false;
    if (bit) changed = store(&equation->style, (equation->style & ~bit) | (p.equation_forms & bit));
    // Equations get at least two decimals, even when the list says 1.
    const auto decimals = static_cast<uint8_t>(std::max<int16_t>(p.other_decimals, 2));
    // The store stands left of || so that it runs even when the form has already changed.
    return store(&equation->thickness, decimals) || changed;
}

bool apply_to_object(GeomObject* o, const Preferences& p) {
    switch (type_code(o)) {
        case TYPE_AXES: return store(&o->style, p.coordinate_system);
        case TYPE_LOCUS: return apply_to_locus(o, p);
        case TYPE_NUMBER: return apply_to_number(o, p);
        case TYPE_EQUATION: return apply_to_equation(o, p);
        default: return false;
    }
}

// Every selected object receives the dialog's values. Where the selection disagreed, the dialog
// showed the default, so applying it evens the objects out.
void apply_to_selection(const Preferences& p) {
    GeomObject** list = selected_objects();
    if (!list) return;
    bool changed = false;
    // The call comes before "|| changed": the other way round, objects after the first changed one
    // would be skipped.
    for (GeomObject** o = list; *o; ++o) changed = apply_to_object(*o, p) || changed;
    if (changed) current_figure->state |= FIGURE_MODIFIED;
    // Runs over the whole figure, not just the selection, and also when no setting changed.
    for (GeomObject* o : figure_objects()) update_object_flags(o);
}

// The four check boxes, independent of one another, copied out so that they outlive the dialog.
struct ApplyChoices {
    bool selection, new_objects, save, double_size;
};

void apply_choices(const Preferences& chosen, const ApplyChoices& where) {
    if (where.selection) apply_to_selection(chosen);
    if (where.new_objects) {
        // Carried across the assignment, since the dialog offers no item for it.
        const uint8_t automatic = preferences.automatic_points;
        preferences = chosen;
        preferences.automatic_points = automatic;
        // Must follow the assignment, because the default records are derived from the preferences
        // just replaced.
        set_default_records_from_preferences();
    }
    const int16_t scale = where.double_size ? 2 : 1;
    // Only a real change may get through: rescale_label_fonts multiplies the present sizes, so a
    // second call at the same scale would double or halve them again. output_scale is set first
    // because that function reads its factor from it.
    if (scale != output_scale) {
        output_scale = scale;
        rescale_label_fonts();
    }
    // A file that cannot be written keeps its old self; the settings above
    // apply all the same.
    if (where.save) write_preferences_file(chosen);
}

// ------------------------------------------------------------------ running

bool original_settings_pressed(Window* dialog) {
    set_items(dialog, preference_start_values, true);
    set_item_value_drawn(1, item_at(dialog, ITEM_JOIN));
    set_item_value_drawn(1, item_at(dialog, ITEM_ENVELOPE));
    set_item_value_drawn(1, item_at(dialog, ITEM_LINE_FORM));
    set_item_value_drawn(1, item_at(dialog, ITEM_CIRCLE_FORM));
    set_item_value_drawn(2, item_at(dialog, ITEM_CONIC_FORM));
    return false;
}

// Runs the dialog until "Aplicar a" (true) or "Cancelar" or the end of input.
bool run_until_answer(Window* dialog) {
    while (host.has_input()) {
        // Reset on every turn, so that a step without a hit does not repeat the previous item's
        // action.
        int16_t result = -1;
        run_dialog_step(digit_key_filter, &result);
        // Comes before the switch because its cases work on the dialog's items, which can no
        // longer be counted on once another dialog, or none, is current. It ends like a cancel.
        if (current_dialog != dialog) return false;
        switch (result) {
            case ITEM_APPLY: return true;
            case ITEM_CANCEL: return false;
            case ITEM_COUNT: check_count(dialog); break;
            case ITEM_ORIGINAL: original_settings_pressed(dialog); break;
            default: break;
        }
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------- entries

void preferences_to_bytes(const Preferences& p, uint8_t* bytes) {
    auto word = [bytes](int at, int16_t value) {
        bytes[at] = static_cast<uint8_t>(value & 0xFF);
        bytes[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
    };
    word(0, p.locus_samples);
    bytes[2] = p.locus_join;
    bytes[3] = p.locus_envelope;
    word(4, p.length_decimals);
    word(6, p.angle_decimals);
    word(8, p.other_decimals);
    word(10, p.length_unit);
    word(12, p.angle_unit);
    word(14, p.equation_forms);
    word(16, p.coordinate_system);
}

bool write_preferences_file(const Preferences& p) {
    uint8_t bytes[PREFERENCES_FILE_SIZE];
    preferences_to_bytes(p, bytes);
    // The result of the write is passed on; apply_choices ignores it on purpose.
    return write_user_data_file(PREFERENCES_FILE_NAME, bytes, PREFERENCES_FILE_SIZE);
}

uint8_t digit_key_filter(Window*, const Event* event, int16_t* result) {
    if (!event || event->type != KEY_DOWN || !result || *result != ITEM_COUNT) return 0;
    // The low byte of the message is taken as the character. Digits and 8, the backspace, give 0
    // and any other key 255; events for other items have already left with 0.
    const auto c = static_cast<uint8_t>(event->message & 0xFF);
    return (c >= '0' && c <= '9') || c == 8 ? 0 : 255;
}

void fill_appearance_dialog(Window* dialog) {
    SelectionChoices c{};
    GeomObject** list = selected_objects();
    // The test of o itself covers the null list that selected_objects gives for an empty
    // selection.
    for (GeomObject** o = list; o && *o; ++o) offer_object(&c, *o);
    const Preferences& d = preferences;
    Preferences shown = d;
    shown.locus_samples = chosen(c.samples, d.locus_samples);
    shown.locus_join = static_cast<uint8_t>(chosen(c.join, d.locus_join != 0));
    shown.locus_envelope = static_cast<uint8_t>(chosen(c.envelope, d.locus_envelope != 0));
    shown.coordinate_system = chosen(c.coordinates, d.coordinate_system);
    shown.length_unit = chosen(c.length_unit, d.length_unit);
    shown.angle_unit = chosen(c.angle_unit, d.angle_unit);
    // Not drawn here, since run_preferences_dialog draws the whole dialog afterwards. This must
    // precede the entry and form calls below, which overwrite the defaults it puts in.
    set_items(dialog, shown, false);
    // The selection's decimals and forms are list entries already.
    auto entry = [dialog](int16_t n, const Choice& choice) {
        // With no value or a disagreement, the default set by set_items stays.
        if (choice.state == 1) set_dialog_item_value(dialog, n, static_cast<uint8_t>(choice.value));
    };
    entry(ITEM_LENGTH_DECIMALS, c.length_decimals);
    entry(ITEM_ANGLE_DECIMALS, c.angle_decimals);
    entry(ITEM_OTHER_DECIMALS, c.other_decimals);
    auto form = [dialog](int16_t n, const Choice& choice) {
        // The choice holds a masked bit such as 0x10, not an entry, so nonzero maps to 1 and zero
        // to 2.
        if (choice.state == 1) set_dialog_item_value(dialog, n, choice.value ? 1 : 2);
    };
    form(ITEM_LINE_FORM, c.line_form);
    form(ITEM_CIRCLE_FORM, c.circle_form);
    form(ITEM_CONIC_FORM, c.conic_form);
    set_dialog_item_value(dialog, ITEM_NEW_OBJECTS, 1);
    // Ticked from the start only when something is selected; saving to the file has to be asked
    // for each time.
    set_dialog_item_value(dialog, ITEM_SELECTION, list ? 1 : 0);
    set_dialog_item_value(dialog, ITEM_SAVE, 0);
    set_dialog_item_value(dialog, ITEM_DOUBLE_SIZE, output_scale == 2);
}

void run_preferences_dialog() {
    Port* kept;
    get_port(&kept);
    Window* dialog = create_dialog(dialog_template(TEMPLATE_PREFERENCES));
    if (!dialog) return;
    if (TextBox* box = dialog_item_textbox(item_at(dialog, ITEM_COUNT))) box->flags |= TEXTBOX_ONE_LINE;
    fill_appearance_dialog(dialog);
    draw_dialog(dialog);
    const bool apply = run_until_answer(dialog);
    // The items and check boxes are read while the dialog still exists, because it is destroyed
    // before the choices are applied.
    Preferences chosen = read_items(dialog);
    // A tick alone is not enough: without selected objects the selection part is dropped.
    const ApplyChoices where = {value_at(dialog, ITEM_SELECTION) != 0 && selected_objects() != nullptr,
                                value_at(dialog, ITEM_NEW_OBJECTS) != 0, value_at(dialog, ITEM_SAVE) != 0,
                                value_at(dialog, ITEM_DOUBLE_SIZE) != 0};
    if (current_dialog == dialog) destroy_dialog(dialog);
    set_port(kept);
    // Applied last, with the dialog gone and the caller's port back in place.
    if (apply) apply_choices(chosen, where);
}

void rescale_label_fonts() {
    // Expects output_scale to hold the new scale already: 2 means the boxes were at single size
    // and double now, anything else halves them.
    const double factor = output_scale == 2 ? 2.0 : 0.5;
    // Rounds to the nearest whole number, halves upward: 15 * 0.5 = 7.5 becomes 8. A box that was
    // doubled first returns exactly, 15 to 30 to 15.
    auto scaled = [factor](int16_t v) { return static_cast<int16_t>(std::floor(v * factor + 0.5)); };
    for (GeomObject* o : figure_objects()) {
        TextBox* box = o->text_box;
        if (!box || !(is_text_like_object(o) || type_in_kind_type_list(o))) continue;
        box->width = scaled(box->width);
        box->height = scaled(box->height);
        // Text objects are laid out again at once for their new width; for the others only the
        // stored size changes here.
        if (type_code(o) == TYPE_TEXT) layout_textbox(box, 255);
    }
}
