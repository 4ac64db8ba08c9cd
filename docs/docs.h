// Documents and output: figure, macro and menu files, the other edition's
// files, the clipboard files, preferences, printing.
//
// Entries that answer plainly until the part that owns them is built:
//   open_file              reads nothing yet: says so on standard error, answers 0
//   save_command           writes nothing yet: says so on standard error and
//                          answers 2, as a save the user cancelled
//   run_page_setup_dialog, run_printer_setup_dialog, print_command,
//   run_preferences_dialog say on standard error that they are not built yet
//   read_write_printer_config  reads and writes nothing: the built-in printer
//   rescale_label_fonts    nothing: labels keep their fonts
#pragma once

#include <cstdint>

struct ToolKind;

// Opens a figure, macro or menu file by its kind (0: decided by the file).
int16_t open_file(int16_t kind, const char* name);
// Saves the figure ("*.fig"), the macro ("*.mac") or the tool bar ("*.men");
// asks for a name when `ask` is set or the figure has none. 2 when the user
// cancelled (nothing was written).
int16_t save_command(const char* pattern, ToolKind* macro, uint8_t ask);

// The printer configuration file: -1 reads it (start-up), 1 writes it.
void read_write_printer_config(int16_t direction);
// After the output scale changed: the label fonts follow it.
void rescale_label_fonts();

// The page layout, printer and preferences dialogs, and printing.
void run_page_setup_dialog(int16_t mode);
void run_printer_setup_dialog();
void print_command();
void run_preferences_dialog();
