// Documents and output: figure, macro and menu files, the other edition's
// files, the clipboard files, preferences, printing.
//
// Entries that answer plainly until the part that owns them is built:
//   open_file              reads nothing yet: says so on standard error, answers 0
//   save_command           writes nothing yet: says so on standard error and
//                          answers 2, as a save the user cancelled
//
// Printing, its configuration, the page layout and the figure zoom are in
// docs/printing.h.
#pragma once

#include <cstdint>

struct Event;
struct Preferences;
struct ToolKind;
struct Window;

// Opens a figure, macro or menu file by its kind (0: decided by the file).
int16_t open_file(int16_t kind, const char* name);
// Saves the figure ("*.fig"), the macro ("*.mac") or the tool bar ("*.men");
// asks for a name when `ask` is set or the figure has none. 2 when the user
// cancelled (nothing was written).
int16_t save_command(const char* pattern, ToolKind* macro, uint8_t ask);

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
