// The other edition's binary figure and macro files: a device variable-file
// header, then the variable's data in big-endian integers, packed-decimal
// reals and NUL-ended texts in the other edition's character set. Only read,
// never written.
//
// Layout (header values little-endian):
//   0   "**QK58**" and the byte 1        60  D, the offset of the data (32 bits)
//   58  number of variables (unused)     64  the variable's name, 9 bytes
//   D - 2  0xA5 0x5A    D + 4  the data's size S (16 bits)    D + 6  S bytes
// The data's last byte is its kind (0xE1 a figure, 0xE2 a macro); its
// records end two bytes before its end, at D + 4 + S.
//
// Every read is bounded by the cursor's end: a primitive that would pass it
// fails, and so does the record that asked for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "docs/figure_files.h"

struct GeomObject;
struct ToolKind;

inline constexpr uint8_t BIN_FIGURE_KIND = 0xE1;
inline constexpr uint8_t BIN_MACRO_KIND = 0xE2;
// A binary file is longer than this.
inline constexpr int32_t BIN_MIN_LENGTH = 72;

// ------------------------------------------------------------- primitives

// The bytes being read: the position and the end (exclusive).
struct BinCursor {
    const uint8_t* bytes;
    int32_t at;
    int32_t end;
};

// Each reads at the cursor, moves it past what it read and answers the bytes
// consumed; -1 (the cursor unmoved) when the field does not fit before the
// end or breaks its form.
//
// A text: its bytes and the NUL after them, at most `max` bytes before the
// NUL (out may be null: skipped).
int32_t read_pstring(BinCursor* c, std::string* out, std::size_t max);
// A real: the tag 0xFF, a sign bit and a decimal exponent biased by 0x4000
// (16 bits), 14 packed digits and one byte unused (11 bytes); or any other
// tag and a signed 16-bit integer (3 bytes). A digit above 9 or a value
// beyond 1e300 is refused.
int32_t read_decimal_real(BinCursor* c, double* out);
int32_t read_be32(BinCursor* c, int32_t* out);
int32_t read_be16(BinCursor* c, int16_t* out);
// Four 16-bit integers: a box's left, top, width and height.
int32_t read_be16_quad(BinCursor* c, int16_t out[4]);
// The style bytes: size, style (bit 7 a flag, bits 0-2 a unit group) and
// the flag byte whose low four bits are the style flags.
int32_t copy_three_bytes(BinCursor* c, uint8_t out[3]);

// In place: every byte through the other edition's character table.
void convert_charset(std::string* text);
extern const uint8_t bin_charset_table[256];

// ------------------------------------------------------------------ style

// The units a binary figure's header names: the length unit index (0 mm,
// 1 cm, 2 m) and the angle unit index (0 radian, 1 degree), as the unit
// table numbers them.
struct BinUnits {
    int16_t length;
    int16_t angle;
};

// Style flag bits.
enum : uint8_t { BIN_SHOWN = 0x01, BIN_THICK = 0x02, BIN_DASHED = 0x04, BIN_AXES_PLAIN = 0x08 };

// The display bytes the style bytes give an object of the type (its colour
// is not among them): into the six bytes of a macro attribute record
// (colour, thickness, dash low, dash high, type style, flags & 0x30),
// whose type style and colour the caller fills first. False when a
// number's unit group or decimals are out of range.
bool style_bytes_to_record(int16_t type_code, const uint8_t style[3], const BinUnits& units, uint8_t record[6]);
// The style bytes applied to an object; false as above.
bool apply_bin_style(GeomObject* o, const uint8_t style[3], const BinUnits& units);

// ------------------------------------------------------------- the readers

// The state of one binary figure read: the shared record state (with the
// macros the file defines, staged there until the whole figure is read),
// the header's units (applied to the defaults only when the read
// succeeds), and the last macro application's results.
struct BinReader {
    FigureReader figure;
    BinUnits units;
    // The number of the first object of the last macro application that no
    // record claimed yet (objects move when others are deleted: numbers
    // are kept, not records); 0 when none.
    int16_t results_from;
};

// Reads the file (its whole bytes) as a figure into the current figure,
// which must be new and empty; false with reader->figure.failure filled in
// (its line the byte offset).
bool read_bin_figure(const char* file, int32_t length, BinReader* reader);
// One macro definition at the cursor into a new macro kind (not
// registered); null with *failure set when it breaks its form.
ToolKind* read_bin_macro(BinCursor* c, const BinUnits& units, ReadFailure* failure);
// The units of the last binary figure read whole (0 and 0 before the first).
extern BinUnits bin_header_units;
// The binary figure file (its whole bytes) read into a new figure through
// the open transaction: on success the new figure is current, the file's
// macros kept and its units those of new measurements; on failure the
// figure, the macros and the units are as they were, and *failure tells
// why (its line the byte offset).
bool replace_figure_from_binary(const char* file, int32_t length, ReadFailure* failure);
// The binary macro file's macro staged and kept (the same macro known
// already is kept once; a known one of its name is renamed); false
// with *failure set when it cannot be read (nothing then changed).
bool read_bin_macro_file(const char* file, int32_t length, ReadFailure* failure);
