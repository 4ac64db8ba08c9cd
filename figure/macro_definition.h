// Inside the macro definition: the analysis of the initial and final
// objects, the answers of the "Nueva construcción" dialog, and the
// recording, each a step of define_macro (macros.h) that the tests can
// take alone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shell/toolbox/messages.h"

struct GeomObject;
struct ToolKind;
struct Window;

enum class MacroText : uint8_t {
    NO_INITIAL, NO_FINAL, SAME_OBJECT, INCONSISTENT, TEXT, NO_HELP, NEW_CONSTRUCTION, NAME_TAKEN, BAD_NAME, COUNT,
};
extern const MessageTable<MacroText, static_cast<size_t>(MacroText::COUNT)> macro_texts;

// Why a definition is refused, the messages in the order that decides which
// one is shown when several apply (same object, inconsistency, text).
enum class MacroRefusal : uint8_t {
    NONE, NOTHING, NO_INITIAL, NO_FINAL, SAME_OBJECT, INCONSISTENT, TEXT, NO_MEMORY,
};

// Marks of the analysis, by object number.
enum : uint8_t { MACRO_DEPENDENT = 0x01, MACRO_NEEDED = 0x02, MACRO_FINAL = 0x04 };

// The analysis, its arrays mem_alloc'd and owned until define_macro ends.
struct MacroDefinition {
    uint8_t* marks;       // [number]: MACRO_* bits
    int16_t* slot_of;     // [number]: the first initial slot (from 1) holding the object, or 0
    GeomObject** slots;   // the initial slots: each initial object after its hidden parents
    int16_t slot_count, slot_capacity;
    GeomObject** steps;   // needed and dependent, in storage order
    int16_t step_count, step_capacity;
};

// What the dialog gives, each mem_alloc'd (code page 437) or null, owned
// by the caller until a new macro takes them.
struct MacroAnswers {
    char* name;
    char* first_final_name;  // with its leading byte 1
    char* help;              // null: none written
    uint8_t* icon;           // ICON_BYTES
    uint8_t options;         // 0x04: save the macro to a file
};

inline constexpr uint8_t MACRO_SAVE_TO_FILE = 0x04;

// The initial slots and the steps of the figure's lists, or the reason for
// a refusal.
MacroRefusal analyse_macro_definition(MacroDefinition* definition);
const char* macro_refusal_text(MacroRefusal refusal);
// The analysed construction recorded under answers->name: a new macro, or
// a new method of the macro of that name; null when memory failed.
ToolKind* record_macro(MacroDefinition* definition, MacroAnswers* answers);
void release_macro_answers(MacroAnswers* answers);
// Frees the analysis's arrays.
void release_macro_definition(MacroDefinition* definition);

// "Nueva construcción": the name, the first final object's name, the help,
// the icon and "Guardar archivo"; false when cancelled.
bool macro_definition_dialog(MacroAnswers* answers);
// A name the files can keep: not empty, no comma, no line break.
bool macro_name_usable(const char* name);
// The text a macro shows for help when it has none of its own.
const char* macro_default_help();

// ------------------------------------------------------------ the icon editor

// Cells of 7 pixels, 16 x 16, with their grid lines: 16 * 7 + 1 pixels.
inline constexpr int16_t ICON_CELL_PIXELS = 7;
inline constexpr int16_t ICON_GRID_PIXELS = 16 * ICON_CELL_PIXELS + 1;
// The cell (0..15) under a pixel offset from the grid's corner; the grid's
// last line belongs to the last cell. -1 outside the grid.
int16_t icon_cell_at(int16_t offset);
// The icon of library entry k: 0 the default macro icon, then the registered
// tools' icons, then the attribute tools', and the default one past them.
const uint8_t* icon_library_entry(int16_t k);
// The entries of the library: the default icon, the registered tools, the
// attribute tools.
int16_t icon_library_count();
