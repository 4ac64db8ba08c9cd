// The figure model and construction engine: objects in dependency order,
// the tables of object types, tool kinds and construction methods, creating,
// deleting, recomputing and undoing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "figure/tool_state.h"
#include "shell/toolbox/ports.h"

struct Event;
struct TextBox;
struct GeomObject;
struct MacroBody;

// ------------------------------------------------------------------ records

// One computed value: a position (or, with `undefined` 255, a direction: a
// point at infinity), and a third quantity (a radius, an angle, a value).
struct ValueRecord {
    double x, y, z;
    uint8_t undefined;
};

// Object flags.
enum : uint8_t {
    OBJ_MARK = 0x01,
    OBJ_PICKED = 0x02,
    OBJ_DELETE = 0x04,
    OBJ_NEW = 0x08,
    OBJ_SHOWN = 0x10,
    OBJ_FIXED = 0x20,
    OBJ_MISSING = 0x40,   // cannot be constructed in this position
    OBJ_INFINITE = 0x80,  // exists, without a finite position
};

// The record of one macro application, shared by the objects it built.
struct ToolKind;

struct MacroUse {
    int16_t method;
    ToolKind* macro;
    int16_t initial_count;
    GeomObject** initial;   // in pick order
    uint8_t* initial_sides;
    uint8_t counted;        // set only while a whole figure is freed
};

struct ObjectType;

struct GeomObject {
    uint8_t blink_phase;
    int16_t final_step;  // 0: an intermediate object of a macro application
    MacroUse* macro_use;
    uint8_t colour;      // line colour low four bits, fill colour high four
    uint8_t thickness;
    int16_t dash;        // low byte drawn length, high byte period
    uint8_t style;
    char* own_name;
    // The hint the last hit test left (static text, not owned); the hover
    // hint and the ambiguity pop-up show it before own_name.
    const char* hit_hint;
    TextBox* text_box;   // the label, or the box of a text-like object
    int16_t label_a, label_b, label_c, label_d;
    int16_t number;      // storage position from 1
    uint8_t flags;
    uint32_t sides;      // byte j: side, branch or axis of parent j; bit 7 the branch flag
    uint8_t flags2;
    int16_t parent_count;
    int16_t value_count;
    int16_t row_count;   // a table's recorded rows (at most 999); 0 for other objects
    GeomObject** parents;
    ValueRecord* values;
    const ObjectType* type;
    ToolKind* kind;
    int16_t method;
    int32_t measure_word;
    // Null until used: the auxiliary record (25 bytes, owned) of a point on
    // a conic of two crossing lines.
    uint8_t* aux_values;
};

// A growable list of objects with a flag byte per entry; the object array
// ends with a null entry, so it holds capacity - 1 objects before it grows.
struct ObjectList {
    int16_t capacity;
    GeomObject** objects;
    uint8_t* flags;
};

// Objects live in chunks of ten; object n in chunk (n - 1) / 10, slot (n - 1) % 10.
struct ObjectChunk {
    std::array<GeomObject, 10> slots;
    ObjectChunk* next;
};

struct Figure {
    ObjectChunk* chunks;  // always allocated
    int16_t count;
    // The chunk of the last slot allocated and its place in the chain
    // (0 = the first), where the next allocation starts its walk; null when
    // unknown (a new record, or chunks released since).
    ObjectChunk* last_chunk;
    int16_t last_chunk_index;
    ObjectList* picked;
    ObjectList* selection;
    ObjectList* redraw_list;
    ObjectList* macro_initial;
    ObjectList* macro_final;
    uint8_t state;  // 0x01 modified, 0x02 has a file
    Figure* undo_partner;
    GeomObject* focus;
    GeomObject* axes;
    GeomObject* table;
};

// ------------------------------------------------------------------- tables

using DrawOperation = void (*)(GeomObject* object);
using HitTestOperation = uint8_t (*)(GeomObject* object, Point where);
using DriverOperation = uint8_t (*)(int16_t* method, GeomObject** object);
using PreviewOperation = void (*)(Point where);
using ComputeOperation = void (*)(GeomObject* object);
using InteractOperation = int16_t (*)(int16_t phase, GeomObject** object, const Event* event);
using PlaceOperation = void (*)(GeomObject* point, int16_t n, double t);
// Non-zero low byte: the same construction.
using SameOperation = int16_t (*)(GeomObject* created, GeomObject* other);

struct ObjectType {
    int16_t code;  // 1-20; the regular polygon row carries 5
    const char* hint_name;
    const char* keyword;
    DrawOperation draw;          // the view's column, installed at start-up
    HitTestOperation hit_test;   // the view's column, installed at start-up
};

// What the last hit test found, for the interactions that follow. The part
// hit: 0 the object as a whole; a polygon's side index; 1 or 2 an axis of
// an axes object, 3 or 4 a unit tick of the first or second axis; 2 the
// middle point or the corner of an angle mark; 101 inside a text box, 102
// its resize corner.
extern int16_t hit_part;
enum : int16_t { HIT_BOX = 101, HIT_RESIZE_CORNER = 102 };
// The tick's index (multiples of the tick step from the origin) when
// hit_part is 3 or 4.
extern int16_t hit_tick;

// Signature words.
enum : uint16_t {
    SIG_SIDED = 100,        // segment, vector, triangle or polygon (a side is picked)
    SIG_STRAIGHT = 101,     // line, ray, axes, segment, vector, triangle or polygon side
    SIG_ANY_OF = 0x2000,    // + n: any of the n codes that follow
    SIG_MANY = 0x1FFF,      // any number of parents of the code that follows
    SIG_MARK_A = 0x4000,    // run-time marks of the drivers
    SIG_MARK_B = 0x8000,
};

struct ConstructionMethod {
    MacroBody* steps;  // composite methods and macros
    ComputeOperation compute;
    InteractOperation interact;
    PlaceOperation place;
    SameOperation same;
    const char* const* hints;  // one per signature word, or null
    uint16_t* signature;       // words ended by 0
};

struct ToolKind {
    uint8_t implicit_points;
    const ObjectType* type;
    const char* short_name;
    const char* file_code;
    const char* name;
    const char* english_name;
    const uint8_t* icon;
    int16_t count;  // value records of its objects; -1 varies
    DriverOperation driver;
    PreviewOperation preview;
    ConstructionMethod** methods;  // null-ended
    const char* help;
    uint8_t last;
};

// One parent type the current kind accepts.
struct ExpectedType {
    int16_t code;
    const char* hint;
    int16_t method;
};

// A tool that is not a construction: its tool mode and attribute bits.
struct AttributeTool {
    ToolMode mode;
    int16_t attribute;
    const char* name;
    const char* english_name;
    const uint8_t* icon;
    const char* help;
};

// ------------------------------------------------------------- operations

#include "figure/store.h"      // figures, objects, lists, selection, deleting, undo
#include "figure/tables.h"     // object types, tool kinds, methods, attribute tools
#include "figure/construct.h"  // creating, recomputing, duplicate tests, labels
#include "figure/macros.h"     // macros recorded, replayed and kept; the composite tools

// The type code of an object; 0 for none and for an object without a type.
inline int16_t type_code(const GeomObject* object) { return object && object->type ? object->type->code : 0; }
// True when object (which may be null) was built by tool kind `row` of tool_kinds.
inline bool is_kind(const GeomObject* object, int row) { return object && object->kind == &tool_kinds[row]; }
// A number's unit code: kind in bits 7-5 (1 length, 2 area, 4 angle; the
// others no unit), unit index in bits 4-0. Kept in the high byte of `dash`;
// 0 for none.
inline uint8_t number_unit_code(const GeomObject* number) {
    return number ? static_cast<uint8_t>((number->dash >> 8) & 0xFF) : 0;
}

// flags2 of a number: its value could not be formed; its box shows a
// message ("indefinido") and the objects built on it do not exist. An
// infinite value is record 0's `undefined` byte instead, shown as ∞.
inline constexpr uint8_t NUMBER_NO_VALUE = 0x08;

// The user's decimal separator and digit-group separator (',' and '.').
extern char decimal_separator;
extern char group_separator;
// The name shown after a number of the unit code (code page 437); "" when
// the code has none.
const char* unit_short_name(uint8_t code);
// The display text of a number from its plain text (the decimal separator
// already the user's): "0" for an empty text, leading zeros dropped, "no
// existente" for a text starting with '>' or 'N', the infinity sign for one
// holding 'I', an exponent form kept as it is, otherwise the integer digits
// grouped by three, a blank and the unit's name. The number's text box, when
// it has one, takes the text with the caret after `decimals_position`
// characters of the number (at its end when negative); measure_word keeps
// the position. Answers the text.
std::string format_measure_value_s2(GeomObject* number, int16_t decimals_position, std::string_view text);
