// Macros: constructions recorded from a figure (its initial and final
// objects) and used like tools, and the composite tools "Compás" and "Suma
// de vectores", whose step lists are static data. A macro is a ToolKind of
// the built-in layout, registered and put in the macro group of the tool
// bar; each definition under its name is one of its methods, whose `steps`
// is the recorded body (tables.h MacroBody).
#pragma once

#include <cstdint>

struct ConstructionMethod;
struct GeomObject;
struct ToolKind;

// Set for the whole of a replay: the objects being built belong to one.
extern uint8_t macro_replaying;

// Six bytes per initial object, then per final step, in MacroBody.attributes:
// colour, thickness, dash (low byte, high byte), style, flags & 0x30.
inline constexpr int MACRO_ATTRIBUTE_SIZE = 6;
// A macro's icon: 16 x 16 cells of 4 bits, row r in bytes 8r .. 8r + 7 as
// two 32-bit little-endian words, cell (c, r) in word c / 8 of the row from
// the most significant bits (shift 28 - 4 (c mod 8)), as draw_icon16 reads
// them. The icon files and the macro texts keep the same bytes (ICON_BYTES,
// shell/toolbox/fonts.h).
inline constexpr int ICON_CELLS = 16;

// ------------------------------------------------------------ definition

// Makes a macro of the figure's initial and final objects (a new one, or an
// extended one); null when none was defined.
ToolKind* define_macro();
// The hidden parents an initial object of this kind brings before itself:
// circle, ray and axes 1; segment and vector 2; triangle, arc and angle
// mark 3; conic 5; polygons all their parents; others 0.
int16_t kind_parent_count(const GeomObject* object);

uint8_t icon_get_cell(const uint8_t* icon, int16_t c, int16_t r);
void icon_set_cell(uint8_t* icon, int16_t c, int16_t r, uint8_t colour);

// ------------------------------------------------------------ replay

// Replays method `method` of the current kind, a macro or a composite tool,
// on the parents in Figure.picked; interactive when the user used the tool
// (the initial objects take the recorded attributes, the objects built are
// drawn). 0 when not every step was built.
uint8_t apply_macro(int16_t method, uint8_t interactive);

// ------------------------------------------------------------ library

// A user macro: a kind outside the built-in table (the composite tools are
// in it) whose first method is recorded.
bool is_user_macro(const ToolKind* kind);

// Releases a recorded method: its body, steps, references, formula texts,
// attribute records, signature and the record.
void free_macro_method(ConstructionMethod* method);
// Releases a macro: its names, icon, help, every method and the record.
void free_macro(ToolKind* macro);
// Drops from the macro group, the registry and memory every user macro that
// no object of the current figure (nor of its undo partner) uses; the
// current kind is cleared when its macro goes.
void prune_macros();
// The two recorded constructions are identical.
bool macros_equal(const ConstructionMethod* a, const ConstructionMethod* b);
// Both macros hold the same number of methods, each equal to its partner.
bool find_identical_macro(const ToolKind* a, const ToolKind* b);
