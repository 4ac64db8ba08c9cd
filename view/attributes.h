// Display attributes: the default records new objects take their five
// display bytes from (one record per group of geometric types, six for the
// text-like types), the choice of a record by type and kind, the display of
// a record in the eight attribute buttons, and the change of the attributes
// of a list of objects.
#pragma once

#include <array>
#include <cstdint>

struct GeomObject;
struct ToolKind;

// ------------------------------------------------------------------ records

// The display bytes new objects receive and the attribute tools apply.
struct AttributeRecord {
    uint8_t colour;     // line colour in the low four bits, fill colour in the high four (0 no fill)
    uint8_t thickness;  // 0 thin, 1 and 2 brushes
    int16_t dash;       // low byte drawn length, high byte period
    // Point style, angle-mark style (low four bits the arcs, high four the
    // right-angle form), segment style, axes style, text style.
    std::array<uint8_t, 5> style;
};

// The dash words of the dash attribute cells 1, 2, 3.
inline constexpr std::array<uint16_t, 3> dash_patterns = {0x0101, 0x0805, 0x0E08};

// The default record of a text-like type. Its first five bytes go into an
// object's colour, thickness, dash and style as those of an AttributeRecord
// do; for numbers and equations the thickness is the number of decimals
// (negative: kept negated) and the dash's high byte the unit code. The box
// of a new text-like object takes the font and size.
struct TextAttributeRecord {
    uint8_t colour;
    int8_t thickness;
    int16_t dash;
    uint8_t style;  // text frame; equations: 0x10 lines, 0x20 circles, 0x40 conics in their second form
    int32_t font;
    int16_t size;
};

// The geometric groups, one record each.
enum : int16_t {
    ATTRIBUTES_POINT, ATTRIBUTES_SEGMENT,  // segment, line and ray
    ATTRIBUTES_VECTOR, ATTRIBUTES_POLYGON,  // triangle, polygon, regular polygon
    ATTRIBUTES_CIRCLE,                      // circle and conic
    ATTRIBUTES_ARC, ATTRIBUTES_AXES, ATTRIBUTES_GRID, ATTRIBUTES_LOCUS, ATTRIBUTES_ANGLE,
    GEOMETRIC_RECORD_COUNT,
};
// The text-like groups: texts, properties and tables; equations; the
// numbers of "Distancia y longitud", "Area" and "Angulo", and all others.
enum : int16_t {
    TEXT_ATTRIBUTES_TEXT, TEXT_ATTRIBUTES_EQUATION, TEXT_ATTRIBUTES_LENGTH, TEXT_ATTRIBUTES_AREA,
    TEXT_ATTRIBUTES_ANGLE, TEXT_ATTRIBUTES_NUMBER, TEXT_RECORD_COUNT,
};

extern std::array<AttributeRecord, GEOMETRIC_RECORD_COUNT> default_attributes;
extern std::array<TextAttributeRecord, TEXT_RECORD_COUNT> default_text_attributes;

// The record the attribute palette edits; the mode tools' current record.
extern AttributeRecord palette_attributes;
// The record the attribute buttons show and the attribute cells change
// (never null): the current kind's default record, or palette_attributes;
// and the text record of the current text-like kind (never null).
extern AttributeRecord* current_attributes;
extern TextAttributeRecord* current_text_attributes;

// ------------------------------------------------------------- operations

// The default records of a type code (1-20) and a kind: a geometric type
// stores its group's record in *geometric; a text-like type stores the
// fallback record (at start colour 0xFF, thickness 1, dash 0, shape 1) in
// *geometric and its text record in *text, the number record chosen by the
// kind; any other code stores the fallback. Either pointer may be null.
void default_attributes_for_kind(int16_t type_code, const ToolKind* kind, AttributeRecord** geometric,
                                 TextAttributeRecord** text);
// Shows the record's values as the current choices of the eight attribute
// buttons and rebuilds tool_state.attribute_flags from the groups shown in the
// palette; nothing while tool_state.attribute_flags is the hide/show selector 0x8000.
void show_object_attributes(const AttributeRecord* record);
// The display bytes of the default attribute record of its type and kind.
void apply_default_attributes(GeomObject* object);
// Start-up: the default attribute records of the kinds and the attribute
// palette's settings from the built-in defaults and the preferences.
void init_default_attributes();
// The parts of the default records that the preferences decide: the
// coordinate system of new axes, the decimals and units of new numbers and
// the forms of new equations; colours, fonts and the rest stay.
void set_default_records_from_preferences();
// apply_attributes_to_objects: see view.h.
