// Macro definitions as text: the definition of one macro (its names, icon,
// help and methods with their initial objects and steps), the macro file
// that holds one, and the "Used macro" section of figure and menus files.
//
//   <name>, <first final's name | no name>
//   Icon:
//   16 lines of 16 digits 0-F, one per cell
//   [Help:
//   "<help>"]
//   per method i:  Mth: <i>
//                  CN:<initials>, ON:<steps>, FN:<finals>, PO:<first final step>
//                  CT:
//                  per initial object: <type word>, CS <hidden parents>, <style>
//                  Const:
//                  per step: <kind>, Mth:<m>, <final>, <selectors>, CN:<n>, VN:<v>,
//                            [VAng: <angle>, ][Const: <refs>][, <style>][, formula: <text>]
//
// The reader takes a definition as outside input: every word is bounded,
// every count, reference, method index, value count, type word and step
// kind is checked, and a definition that fails any check is refused whole
// before anything is registered or renamed. Macros read are staged
// (docs/staged_macros.h) until their file has been read whole.
#pragma once

#include <cstdint>
#include <string>

#include "docs/figure_files.h"

struct StagedMacros;
struct TextCursor;
struct ToolKind;

// The file's first line for macros of this edition.
inline constexpr const char* MACRO_HEADER = "Macro PlexoII vers. DOS 1.0";
// The section's first line, and the line that ends it in figure files.
inline constexpr const char* USED_MACRO_WORD = "Used macro";
inline constexpr const char* FIGURE_DESCRIPTION_WORD = "Figure description:";

// ----------------------------------------------------------------- writing

// One definition; appended to out (null: counted).
int write_macro_definition(const ToolKind* macro, std::string* out);
// The macro file: the header, one carriage return and the definition.
std::string build_macro_file(const ToolKind* macro);
// "Used macro", two carriage returns and the definitions parted by one
// carriage return, of every user macro in registry order (all) or of those
// that built objects of the current figure; 0 and nothing written when no
// macro qualifies.
int write_used_macros(std::string* out, bool all);

// ----------------------------------------------------------------- reading

// One text's macros being read.
struct MacroTextReader {
    const char* text;        // start of the whole text, for line numbers
    uint8_t other_edition;   // texts are Mac OS Roman
    uint8_t older;           // a "vers. 1.0" file: the default icon, the old "Int" methods
    StagedMacros* staged;    // where the macros read go
    ReadFailure failure;
};

// Reads the definition at the cursor, and the carriage returns after it,
// and stages its macro; false with the failure filled in.
bool read_macro_definition(TextCursor* c, MacroTextReader* reader);
// Definitions up to the line that starts with `end_word` (not consumed);
// false when one fails or the text ends first.
bool read_used_macros(TextCursor* c, const char* end_word, MacroTextReader* reader);
// A whole macro file (header included): its macro registered and put into
// the macro group of the tool bar, or, identical to a known one, dropped.
// False with the line and the reason: nothing changed.
bool read_macro_file(const char* text, int32_t length, uint8_t other_edition, uint8_t older, ReadFailure* failure);

// -------------------------------------------------- the menus file's macros

// The hooks of the menus file: its macros staged, looked up staged first,
// then committed (without the tool bar) or freed.
int32_t read_menus_macros(const char* text, int32_t length, const char* section_word, uint8_t other_edition);
ToolKind* find_menus_macro(const char* name);
bool end_menus_macros(bool keep);
bool write_menus_macros(std::string& text);
