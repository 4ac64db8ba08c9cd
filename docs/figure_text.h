// The figure text format's pieces: the number forms, quoted strings, the
// decimal separators of number texts and formulas, the other edition's
// character set, the keyword tables, the unit file names, the style and box
// fields, and the bounded cursor every file reader scans with.
//
// Writers append to a string (null: they only count) and answer the number
// of characters written. Numbers are written and read in the C locale.
// Readers never look past the cursor's end nor, for a field, past the end of
// its line (a carriage return); a field that is not there is an error of the
// record, not a field left as it was.
#pragma once

#include <cstdint>
#include <string>

struct GeomObject;
struct TextBox;
struct ToolKind;

// ------------------------------------------------------------- the cursor

// A text being read: the position and the end (exclusive); reading stops
// at a NUL as at the end.
struct TextCursor {
    const char* at;
    const char* end;
};

inline bool cursor_done(const TextCursor& c) { return c.at >= c.end || *c.at == '\0'; }
// True when the text at the cursor starts with word.
bool cursor_starts_with(const TextCursor& c, const char* word);
// Moves past every carriage return (and line feed, blank or comma when
// `blanks_too`).
void skip_line_ends(TextCursor* c, bool blanks_too);
// Moves past the rest of the line and the carriage returns after it.
void skip_line(TextCursor* c);
// Moves past the characters of `set`.
void skip_chars(TextCursor* c, const char* set);
// The end of the cursor's line: its carriage return, or the end.
const char* line_end(const TextCursor& c);
// Reads a word of at most `max` characters up to one of `stops` (or the
// end of the line); false when it is empty or longer.
bool read_word(TextCursor* c, const char* stops, std::size_t max, std::string* word);
// Skips within the line to the next digit or minus sign and reads a whole
// number (32 bits); false when the line has none.
bool read_line_integer(TextCursor* c, int32_t* value);

// ------------------------------------------------------------ number forms

// Pixels per centimetre in files (the figure's length_scale).
double file_length_scale();

// " %G" of n / scale when n is a multiple of 3, otherwise one decimal and
// "3_" or "6_" for the remaining one or two pixels: exact at 30 pixels
// per centimetre only.
int format_pixel_count(int32_t n, std::string* out);
// A pixel value: the pixel-exact form when the scale is 30 and the value
// is a whole pixel within 1e-9 with 0.001 <= |v| <= 1e6; otherwise
// " %.15G" of factor x v / scale (factor 0 counts as 1). Non-finite values
// are written as the largest double with their sign.
int format_real(double value, int16_t factor, std::string* out);
// Reads a number of the current line (skipping what is not a digit, '-'
// or '+'), with the "_" suffix of the pixel-exact form, times the scale;
// a pixel-exact form reads back as the whole pixel it stands for. False
// when the line holds no number.
bool parse_number_field(double* value, TextCursor* c);
// The same truncated to 16 bits toward zero (clamped).
bool parse_pixel_field(int16_t* value, TextCursor* c);

// ------------------------------------------------------------ quoted strings

// A double quote, the text with every double quote doubled and every byte 7
// written as a double quote and '#', and a closing double quote.
int write_quoted_string(const std::string& text, std::string* out);
// From the opening quote to the closing one; false when the text does not
// start with a quote or ends before the closing one.
bool parse_quoted_string(TextCursor* c, std::string* text);

// ------------------------------------------------------- decimal separators

// In place. swap: the user's decimal separator between digits becomes '.',
// the other separator ',' ; to_local is the reverse; decimal_points_to_local
// turns a '.' between digits into the user's separator.
void swap_decimal_separators(std::string* text);
void separators_to_local(std::string* text);
void decimal_points_to_local(std::string* text);
// A formula text in the compiler's notation (decimal points, "," between
// arguments), as the calculator compiles it and files keep it; a text whose
// separators cannot be told apart stays as it is.
std::string internal_formula_text(const std::string& text);
// A formula text of a file in the user's notation: its decimal points made
// the user's separator, where that reads as the same formula.
std::string formula_text_to_local(const std::string& written);

// ---------------------------------------------------------- character sets

// In place: every byte from `first` up replaced by its entry of the table
// (entry 0 for `first`).
void map_text_bytes(std::string* text, const uint8_t* table, uint8_t first);
// In place: bytes 0x80-0xFF of the other editions' Mac OS Roman become
// their code page 437 counterparts (or '_').
void other_edition_text_to_local(std::string* text);
extern const uint8_t mac_roman_to_cp437[128];

// ---------------------------------------------------------- keyword tables

// The colour words (index = logical colour 0-15) and the thickness words
// (index = thickness 0-2).
extern const char* const colour_words[16];
extern const char* const thickness_words[3];
// The font names of text boxes (index = font 0-2), each of size 12.
extern const char* const file_font_names[3];
inline constexpr int FONT_SIZE = 12;
// The colour's index; -1 when the word is no colour word.
int lookup_colour_name(const std::string& word);
// The unit's file name ("cm", "su2", "deg"); "" for a code without one.
const char* unit_file_name(uint8_t code);
// The unit code of a file name, or else of a display name; -1 when none.
int lookup_unit_name(const std::string& word);

// ------------------------------------------------------------ value fields

// Which fields of value records 0-4 a record writes after "Val:" (1 x,
// 2 y, 4 the third double); false when the kind and method write none.
bool kind_write_class(const ToolKind* kind, int16_t method, uint8_t fields[5]);
// Kinds whose objects are of type 16 or 17, and the coordinates kind.
bool is_text_kind(const ToolKind* kind);

// ------------------------------------------------------------ style fields

// The six style bytes of a record: colour byte, thickness, the two dash
// bytes (drawn length, period), type style, and the shown and fixed bits.
struct StyleRecord {
    uint8_t colour;     // low nibble the line colour, high nibble the second colour
    int8_t thickness;   // 0-2; a number's decimals for types 17 and 19
    uint8_t dash[2];    // drawn length, period; a number's display flag and unit code
    uint8_t type_style;
    uint8_t state;      // OBJ_SHOWN and OBJ_FIXED
};

StyleRecord style_of(const GeomObject* object);
// The style line without its carriage return.
int write_style_fields(const StyleRecord& style, int16_t object_type, std::string* out);
// Reads the style line of an object of the type, and the line ends after
// it; false when a word is unknown or out of its range (a colour word that
// names no colour gives 15, as written by other editions).
bool parse_style_fields(TextCursor* c, int16_t object_type, StyleRecord* style);

// "TP: left, -top,TS: width, -height" in the pixel-exact form.
int write_box_rect(const TextBox* box, std::string* out);
bool parse_box_rect(TextCursor* c, int16_t rect[4]);
// "p: 0, <font>, S: 12 C: <colour> Fa: 0".
int write_text_style(const TextBox* box, std::string* out);
// Reads the groups of a text style line up to its carriage return (not
// consumed); the first group gives the font (0 when no name matches; font
// may be null) and the colour (0 meaning 15).
bool parse_text_style_line(TextCursor* c, int16_t* font, int16_t* colour);
// A property check's two answers: "Tr: " (true) or "Fa: " (false), the
// box rectangle, the quoted text and its text style line.
int write_property_answer(const TextBox* box, bool answer_true, std::string* out);
