// The fixed tables: the 20 object types, the 48 tool kinds with their
// construction methods, the 18 attribute tools, the tool registry, the
// expected-type lists of the current tool, and the preferences.
//
// Texts: the tables are written with UTF-8 string literals. init_tool_table
// converts every Spanish text once to code page 437 (cp437_from_utf8) into
// storage that lives for the run, and the rows then point at the converted
// texts; before it runs, `name`, `english_name`, `help`, `hint_name`,
// `keyword` and the methods' `hints` are null. Short names and file codes
// are ASCII and point at their literals from the start. Everything else in
// figure/ that shows a text follows the same rule: UTF-8 in the source,
// code page 437 in the running program.
#pragma once

#include <cstdint>

// ------------------------------------------------------------ object types

inline constexpr int TYPE_COUNT = 20;

// Type codes (ObjectType.code). No object carries 6: the regular polygon
// row answers 5 like the polygon row.
enum : int16_t {
    TYPE_POINT = 1, TYPE_SEGMENT = 2, TYPE_VECTOR = 3, TYPE_TRIANGLE = 4, TYPE_POLYGON = 5,
    TYPE_REGULAR_POLYGON = 6, TYPE_LINE = 7, TYPE_RAY = 8, TYPE_CIRCLE = 9, TYPE_ARC = 10,
    TYPE_CONIC = 11, TYPE_AXES = 12, TYPE_GRID = 13, TYPE_LOCUS = 14, TYPE_ANGLE = 15,
    TYPE_TEXT = 16, TYPE_NUMBER = 17, TYPE_PROPERTY = 18, TYPE_EQUATION = 19, TYPE_TABLE = 20,
};

// Row r (from 1) of the type table is object_types[r - 1]; for every code
// but 5 and 6 that is object_types[code - 1]. Row 6 (index 5) is the
// regular polygon, with code 5.
extern ObjectType object_types[TYPE_COUNT];
inline constexpr int REGULAR_POLYGON_ROW = 5;  // index into object_types

// --------------------------------------------------------------- tool kinds

inline constexpr int KIND_COUNT = 48;

// Rows of tool_kinds, in table order.
enum : int16_t {
    KIND_PT, KIND_PREG, KIND_PT_ON, KIND_INT, KIND_AXES, KIND_GRID, KIND_SEG, KIND_VEC,
    KIND_TR, KIND_POL, KIND_POLREG, KIND_LINE, KIND_RAY, KIND_CIR, KIND_ARC, KIND_CON,
    KIND_ANGLE, KIND_MID, KIND_PBISS, KIND_PAR, KIND_PERP, KIND_BISS, KIND_COMPAS, KIND_TRANSF,
    KIND_LOCUS, KIND_S2VECT, KIND_TRAN, KIND_REFL, KIND_SYM, KIND_ROT, KIND_DIL, KIND_INV,
    KIND_LABEL, KIND_TEXT, KIND_NUM, KIND_LGTH, KIND_AREA, KIND_SLO, KIND_ANGVAL, KIND_EQCO,
    KIND_COL_CHECK, KIND_PAR_CHECK, KIND_PERP_CHECK, KIND_EQUI_CHECK, KIND_ISON_CHECK,
    KIND_FORMULA, KIND_TABLE, KIND_REDEFINE,
};

extern ToolKind tool_kinds[KIND_COUNT];

// The current tool kind; null in the mode tools.
extern ToolKind* current_kind;

// The construction methods of the built-in kinds, in the order of the
// method table (kind by kind; within a kind, the kind's method order).
// init_tool_table links them to their kinds.
inline constexpr int METHOD_COUNT = 80;
extern ConstructionMethod construction_methods[METHOD_COUNT];

// ------------------------------------ slots and hooks of the layers above
//
// The tables hold the model's columns. The columns that belong to a layer
// above are slots its owner fills at start-up, lower layers first (the
// application's start-up calls install_conic_operations,
// install_value_operations, install_view_operations, then installs its
// own hook), before the tables are used: the view fills ObjectType.draw
// and hit_test and ToolKind.driver and preview from a table of its own,
// row for row; the conics, the values and the view install the computes
// and places of the methods whose objects they own.

// The compute and place of method `method` (from 0, in the kind's method
// order) of kind row `kind`; a null operation leaves the row's own.
struct MethodOperations {
    int16_t kind;
    int16_t method;
    ComputeOperation compute;
    PlaceOperation place;
};

// Writes the operations of each entry into its method row, whether or not
// init_tool_table has run; an entry naming no method is passed over.
void install_method_operations(const MethodOperations* entries, int count);

// The services of the layers above that model operations call, each
// installed by its owner at start-up. A null hook does nothing, or answers
// null.
struct ModelHooks {
    // The view's.
    void (*draw_object)(GeomObject* object);     // draws it where the raster engine points (draw_object)
    void (*redraw_object)(GeomObject* object);   // draws it for good, off-screen and on screen; colour 0 erases
    void (*redraw_figure)(uint8_t all);          // rebuilds the off-screen copy of the drawing window
    void (*post_drawing_update)();               // posts an update event of the drawing window
    void (*set_text_focus)(GeomObject* object);  // moves the keyboard focus to a text-like object, or none
    void (*text_object_make_box)(GeomObject* object);  // the box of a text-like object or a label that has none
    // Embeds the number in the text at its caret (remove 0) or takes it
    // out (remove 255); 255 when done, 0 when nothing changed.
    uint8_t (*text_embed_number)(GeomObject* number, GeomObject* text, uint8_t remove);
    // Before a key is applied to the text's box: the numbers whose
    // placeholders the key deletes leave the text.
    void (*text_remove_embedded)(GeomObject* text, int32_t key);
    void (*text_rebuild_items)(GeomObject* text);  // the box's array of number boxes from the number parents
    GeomObject* (*single_number_in_focus)();       // the one selected number of the focused text (-1 several)
    void (*reset_driver_state)();                // gives up what the current driver waits for
    void (*choose_ambiguous_object)();           // asks which of the ambiguous candidates was meant
    void (*init_default_attributes)();           // the default attribute records from the preferences
    void (*apply_default_attributes)(GeomObject* object);  // a new object's display bytes
    // The attribute change of the mask (0x8000 hide/show) on a null-ended array.
    void (*apply_attributes_to_objects)(GeomObject** objects, int16_t mask, ToolMode mode);
    // The calculator's.
    void (*post_calculator_update)();  // posts an update event of the calculator window
    // References to `old` now mean `replacement` (null: the object is gone;
    // `old` null: every object, the figure gave way to its undo copy): the
    // calculator follows the formula it edits.
    void (*object_replaced)(GeomObject* old, GeomObject* replacement);
    // The compiled form of a copied formula's text, compiled again for the
    // copy; null when it does not compile.
    void* (*recompile_formula)(const char* text, GeomObject* copy);
    // Gives a number a new unit code and shows its value in it.
    void (*format_measure_value_text)(GeomObject* number, uint8_t unit_code);
    // The view's, for macros: the driver and preview every macro kind takes,
    // and the replay's locus, measurement and text steps.
    DriverOperation macro_driver;
    PreviewOperation macro_preview;
    // The chain from start to end (end included) into Figure.picked; 0 when
    // end does not depend on start.
    int16_t (*mark_dependents_until)(GeomObject* start, GeomObject* end);
    void (*place_new_measure_box)(int16_t kind_row, int16_t method);  // where the new value's box goes
    void (*move_text_placement)(GeomObject* text);  // the band for new text boxes moves below this one
    GeomObject* (*text_holding_number)(GeomObject* number);  // the first text holding it, or the number itself
    // The calculator's, for the replay's formula steps: the unit code of the
    // formula compiled last (recompile_formula).
    uint8_t (*calculator_result_unit)();
    // The application's.
    void (*set_undo_item_text)(const char* text);  // the text of the Edit menu's undo item
    // A new macro in the macro group of the tool bar, the tool bar redrawn;
    // false when it could not be added.
    bool (*add_macro_to_tool_bar)(ToolKind* macro);
};

extern ModelHooks model_hooks;

// --------------------------------------------------------- macro step lists

// One object to build in a replay. A reference r designates initial slot r
// when r <= the number of initial slots, otherwise step r - (initial slots),
// both counted from 1.
struct MacroStep {
    int16_t final;         // 1 a final object, 0 an intermediate one
    uint32_t sides;        // the object's `sides`
    int16_t parent_count;  // 2 for a locus: its first and its last parent
    int16_t value_count;
    int16_t* parent_refs;  // parent_count references
    ToolKind* kind;
    int16_t method;
    union {
        double real;       // PReg method 1: the third real of value record 1
        char* formula;     // a formula: its text
    } extra;
};

// The steps of a macro or of a built-in composite method.
struct MacroBody {
    // [0] the number of steps; [1 + i] the hidden parents of initial object
    // i; [initial count + 1] the step (from 0) that builds the first final
    // object, or -1. The first final object takes the macro's first-final
    // name (its short name, marked by a leading byte 1); the short names of
    // the built-in kinds carry no such mark.
    int16_t* counts;
    MacroStep* steps;
    // Six bytes per initial object and then per final step (colour,
    // thickness, dash, style, flags & 0x30); null in the built-in bodies,
    // whose objects keep the default attributes of their kinds.
    uint8_t* attributes;
    uint8_t options;  // 0x04: save the macro to a file
};

// ---------------------------------------------------------- attribute tools

inline constexpr int ATTRIBUTE_TOOL_COUNT = 18;

// Rows 0..17; the menu commands number them 1..18.
extern AttributeTool attribute_tools[ATTRIBUTE_TOOL_COUNT];
inline constexpr int SHOW_AXES_ROW = 14;
// The second form of the Show Axes button (axes shown).
extern const uint8_t* show_axes_second_icon;

// --------------------------------------------------------------- registry

// The kinds and macros that exist, in registration order, null-ended;
// room for tool_registry_capacity pointers, the null one included.
extern ToolKind** tool_registry;
extern int16_t tool_registry_capacity;

// ------------------------------------------------------ expected-type lists

// A growable list of ExpectedType entries ended by one with code 0; it
// grows by 20 when the entries fill all but one place. Emptying a list
// writes 0 into the code of its first entry.
struct ExpectedTypeList {
    int16_t capacity;
    ExpectedType* entries;  // null until first used
};

// The types the current tool accepts as its next pick, those on which a
// click may create a point on an object, and those whose crossings a click
// may turn into an intersection point.
extern ExpectedTypeList expected_types;
extern ExpectedTypeList point_on_object_types;
extern ExpectedTypeList intersection_types;
// Set by build_expected_type_list for the point-on-object kind.
extern uint8_t point_on_object_list_built;

void expected_type_list_clear(ExpectedTypeList* list);
// Writes (code, hint, method) at the end; false (and the list unchanged)
// when it cannot grow.
bool type_slot_list_append(ExpectedTypeList* list, int16_t code, const char* hint, int16_t method);
void build_expected_type_list(ExpectedTypeList* list, ToolKind* kind);
void clear_variant_type_marks(ToolKind* kind);

// ------------------------------------------------------------- operations

// Start-up: names, hints, registry, icons, methods, preferences. Runs once;
// later calls do nothing. False when memory failed: the texts that could
// not be kept stay null and the look-ups pass over them.
bool init_tool_table();
// How many icons the attribute tools and the registered kinds have taken.
extern int32_t tool_icon_counter;

// Look-ups by name (exact, case-sensitive, code page 437). A null name
// takes the text of the command's item in the menu whose id is the
// command's menu number. Null, or 0, when none.
ToolKind* find_tool_by_name(const char* name, int32_t command);
ToolKind* find_tool_by_english_name(const char* name);
int16_t find_attribute_tool_by_name(const char* name, int32_t command);  // 1..18
int16_t find_attribute_tool_by_english_name(const char* name);         // 1..18
// The registered kind with this two-letter file code; an empty or null
// code matches nothing. Case-sensitive: "PA" and "Pa" are two kinds.
ToolKind* find_tool_by_file_code(const char* code);

// ------------------------------------------------------------ preferences

// The values of plexo2.prf (18 bytes, little-endian, in field order) and
// the automatic-points switch, which the file does not hold.
struct Preferences {
    int16_t locus_samples;      // 5..1000
    uint8_t locus_join;         // loci of points: join the samples; 0, 1, or 255 never saved
    uint8_t locus_envelope;     // loci of lines: envelope; 0, 1 or 255
    int16_t length_decimals;    // 1..4, or 10 for all
    int16_t angle_decimals;     // as above
    int16_t other_decimals;     // as above
    int16_t length_unit;        // 0 mm, 1 cm, 2 m, 3 km
    int16_t angle_unit;         // 0 radian, 1 degree, 2 grad
    int16_t equation_forms;     // 0x10 lines, 0x20 circles, 0x40 conics in their second form
    int16_t coordinate_system;  // 0 cartesian, 1 polar degrees, 2 polar grads, 3 polar radians
    uint8_t automatic_points;   // 255: tools offer points on objects and intersections
};

inline constexpr int PREFERENCES_FILE_SIZE = 18;
inline constexpr const char* PREFERENCES_FILE_NAME = "plexo2.prf";

extern const Preferences preference_start_values;
extern Preferences preferences;

// The bits 15 and 14 that the two locus options give a new locus's `sides`.
uint32_t locus_option_bits();
