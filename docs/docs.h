// Documents and output: figure, macro and menu files, the other edition's
// files, the clipboard files, preferences, printing.
//
// Printing, its configuration, the page layout and the figure zoom are in
// docs/printing.h.
#pragma once

#include <cstdint>
#include <string>

#include "shell/toolbox/ports.h"

struct Event;
struct Menu;
struct Preferences;
struct ToolKind;
struct Window;

// ------------------------------------------------------------ file commands

// The services of the application that the file commands call, installed
// at start-up; a null hook does nothing (or answers false).
struct DocumentHooks {
    // The question before the figure is replaced (to save it, or while
    // reverting to discard its changes), and the save it asks for; false
    // when the user cancelled.
    bool (*settle_figure)();
    // The tools, the text focus and the calculator let go of the figure
    // that is about to be freed.
    void (*release_tools)();
    // After a new figure became current: the drawing window cleared, the
    // main windows to update, the axes menu text.
    void (*show_new_figure)();
    // The menus text of the tool bar ("*.men"), header first, with the used
    // macros; empty when it could not be built.
    std::string (*build_menus_text)();
    // A menus file's text after its header line and the carriage returns
    // that follow it; mac_edition for the "vers. MacOS 1.1" files. The tool
    // bar, its Trash and the editor's lock are replaced only when the whole
    // text was read. Null when read, otherwise the reason (code page 437),
    // with *line the line in the text given (0 for none).
    const char* (*read_menus_text)(const char* text, int32_t length, uint8_t mac_edition, int32_t* line);
    // The Trash menu, or null; and a tool put into it (its icon and name,
    // at the end), the Trash's icon shown full.
    Menu* (*trash_menu)();
    void (*add_to_trash)(ToolKind* kind);
};
extern DocumentHooks document_hooks;

// File kinds by their first line.
enum class FileKind : uint8_t { figure, macro, menus, not_readable };
// The kind of a file's text; *edition 1 for this edition's files, 0 for the
// other editions' texts; *older 255 for the "vers. 1.0" files. A header
// is recognised only when the file is longer than it.
FileKind detect_file_kind(const char* text, int32_t length, uint8_t* edition, uint8_t* older);
// Where the size field of a binary file of the other edition lies (its
// data's offset + 4), its data wholly within the file; -1 for a file that
// is not one. name_out (10 bytes, or null) takes the variable's name.
int32_t check_bin_header(const char* text, int32_t length, char* name_out = nullptr);

// Opens a file: with a path (the command line) that path, whose directory
// stays current; otherwise with ask set the file the selector names, and
// without it the current figure's own file again ("Recuperar"; the
// selector once more when it was last left at macro or menus files). A
// figure file replaces the figure only when it was read whole, its macros
// joining the known ones; a menus file replaces the tool bar
// (document_hooks.read_menus_text) and a macro file adds its macro to the
// tool bar, the figure then untouched; every failure is alert 130 with the file's name, and the line
// and reason when it is a figure, macro or menus file that could not be
// read, nothing changed. 1 when a figure was read.
int16_t open_file(int16_t ask, const char* path);
// save_command's answers.
inline constexpr int16_t SAVE_CHOSEN = 1;      // a name was chosen (written or not)
inline constexpr int16_t SAVE_NOT_CHOSEN = 2;  // the user cancelled: nothing was written
// Saves the figure ("*.fig"); asks for a name when `ask` is set or the
// figure has none, and before an existing file is replaced. "*.mac" writes
// the macro's file, its name always from the selector, the figure
// untouched. The file is
// written beside its old self and takes its place only when all of it was
// written; only then is the figure named after it and clean. "Error de
// disco" otherwise, the old file and the figure as they were. "*.men"
// saves the tool bar's menus text (document_hooks.build_menus_text) the
// same way, always under a name the selector asks for, the figure
// untouched.
int16_t save_command(const char* pattern, ToolKind* macro, uint8_t ask);
// Writes the block as the file of `path` through a temporary file beside it
// (the name's last character made '$'); false when anything failed, the
// old file then untouched.
bool write_file_atomically(const std::string& path, const void* block, int32_t length);

// The printer configuration file plexo2.cfg in the per-user data directory:
// reading (start-up) takes what the file holds, each field brought within
// range (a missing file leaves the start values); writing (the printer
// dialog) replaces it only when the whole file was written.
inline constexpr uint8_t PRINTER_CONFIG_READ = 255;
inline constexpr uint8_t PRINTER_CONFIG_WRITE = 0;
void read_write_printer_config(uint8_t reading);
// After the output scale changed: the label boxes of points, lines and
// circles and the boxes of text-like objects are doubled (scale 2) or
// halved, rounded; a text is laid out again.
void rescale_label_fonts();

// The page layout dialog: mode 0 "Ventana de diseño" moves the drawing
// window's view over the one-metre drawing, mode 1 "Ventana previa" the
// page before printing; 255 when it ended with OK.
uint8_t run_page_setup_dialog(int16_t mode);
// The printer dialog ("Preparar página..."): OK writes plexo2.cfg.
void run_printer_setup_dialog();
// "Imprimir...": the page layout's preview, then the print job on the
// configured printer; the drawing window is drawn again afterwards.
void print_command();
void run_preferences_dialog();

// --------------------------------------------------------------- clipboard
//
// Copy writes the selection as figure text (kept for Paste and written as
// $clipplx.fig), a picture of the marquee's area ($clipplx.bmp) and, with
// no marquee, the texts of the selected text-like objects ($clipplx.txt).

// The figure text of the last copy and where pastes land.
struct ClipboardFigure {
    char* text;         // object records (mem_alloc, 0-ended), null when none
    int32_t length;     // bytes of text
    uint8_t fresh;      // filled by the last copy and not pasted since
    int16_t offset_x;   // the shift of the last paste
    int16_t offset_y;
};
extern ClipboardFigure clipboard_figure;
// The figure text of a copy is shorter than this many bytes.
inline constexpr int32_t CLIPBOARD_FIGURE_LIMIT = 30000;
// 255 while a paste is read.
extern uint8_t pasting;

// Copy (screen 0): the selection, completed with the parents its objects
// need, as figure text, its texts or the marquee's picture. F3 (screen
// 255): a picture of the whole screen. A figure text too long or without
// memory gives "¡No hay suficiente memoria para hacer la anulación!", a
// figure file not written "Error de disco". True when a figure text was
// made and written.
bool copy_selection(uint8_t screen);
// Cut: the copy, then, only when it was written, an undo step and the
// selection deleted with its dependents.
void cut_selection();
// Paste: a click within 20 ticks puts the first free object at the
// pointer; otherwise the objects land 5 pixels right of and below the
// last paste (of the copy the first time). Without figure text nothing
// changes, the undo step included; a text that cannot be read whole
// leaves the figure as it was.
void paste_clipboard();
// Where the free objects of a paste go: shifted by (dx, dy), or with
// `place` set, the first of them put at `at` (drawing-window pixels) and
// the others as far, (dx, dy) becoming that shift.
struct PasteShift {
    int16_t dx, dy;
    uint8_t place;
    Point at;
};
struct ReadFailure;
// The figure text read into the current figure behind its objects, the
// free objects shifted, every object recomputed and drawn; a table read
// is dropped again when the figure had one. False, with the reason in
// *failure and the figure as it was, when it cannot be read whole.
bool paste_figure_text(const char* text, int32_t length, PasteShift* shift, ReadFailure* failure);
// Low memory: the figure text goes.
void forget_clipboard_figure();

// ------------------------------------------------------------- preferences

// The preferences dialog's items from the selected objects (the first of a
// kind sets an item, a later one that disagrees gives it back to the
// default), the others from the preferences; "Nuevos objetos" checked,
// "Selección" when there is a selection, the save box not, "Presentación
// tipo" when the output scale is 2.
void fill_appearance_dialog(Window* dialog);
// The key filter of the dialog: on the object-count field only the digits
// and backspace pass; every other key there is swallowed (255).
uint8_t digit_key_filter(Window* dialog, const Event* event, int16_t* result);
// The 18 bytes of plexo2.prf, little-endian, in field order.
void preferences_to_bytes(const Preferences& preferences, uint8_t* bytes);
// Writes them as plexo2.prf in the per-user data directory, replacing the
// old file only when the whole file was written; false otherwise.
bool write_preferences_file(const Preferences& preferences);
