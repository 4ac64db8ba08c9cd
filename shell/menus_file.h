// The menus text file ("*.men"): the tool bar's arrangement, the Trash,
// the editor's lock and, with macros, the user macros the tools name.
// Lines end with a carriage return; a blank line ends a button's block.
//
//   Menus PlexoII vers. DOS 1.0
//   <blank>
//   [Used macro ... Menu bar description:]   the macros, when any
//   [Password: <hash>]                       when the editor is locked
//   one block per button: one line per tool, its level in blanks and its
//   English name; then "Trash" and the tools in the Trash.
//
// The reader builds a new bar beside the old one and keeps the old one
// (its buttons, its Trash and the lock) when the file is refused.
#pragma once

#include <cstdint>
#include <string>

inline constexpr const char* MENUS_FILE_HEADER = "Menus PlexoII vers. DOS 1.0";

struct ToolKind;

// The used-macro section: written and read by the macros' owner, which
// installs them; while they are null no macro is written, and a file's
// section is passed over. The macros read wait staged until the whole file
// was read: the tool lines find them first, and they are registered only
// when the file is taken.
struct MenusFileHooks {
    // Appends the "Used macro" section with every user macro; false when
    // there are none (nothing appended).
    bool (*write_used_macros)(std::string& text);
    // Reads the definitions that start at `text` up to the line that starts
    // with `section_word` and stages them (mac_edition: their texts are
    // Mac OS Roman): the bytes read, or -1 for a broken definition (nothing
    // staged then).
    int32_t (*read_used_macros)(const char* text, int32_t length, const char* section_word, uint8_t mac_edition);
    // The tool of an English name, a staged macro first.
    ToolKind* (*find_used_tool)(const char* english_name);
    // Ends the staging: keep registers the staged macros (not on the tool
    // bar; the file places them), otherwise they are freed. False when
    // memory failed: nothing registered.
    bool (*end_used_macros)(bool keep);
};
extern MenusFileHooks menus_file_hooks;

// The menus text of the bar as it stands, header first; with_macros adds
// the used-macro section.
std::string save_menus_file(uint8_t with_macros);

// Why a menus text was refused: 0 read; otherwise the line (from 1, counted
// in the text given) where reading stopped, with a reason.
struct MenusReadResult {
    bool read;
    int32_t line;
    const char* reason;  // for alert 130, in code page 437; null when read
};
// The text after the header line and its carriage returns. mac_edition: the
// file came from the other edition, whose macro section ends with
// "Toolbar description:". Replaces the tool bar, the Trash and, with a
// "Password:" line, the lock; redraws the bar when it is on the screen.
MenusReadResult read_menus_file(const char* text, int32_t length, uint8_t mac_edition);
// A whole text as save_menus_file writes it: its header checked and
// skipped, then read_menus_file.
MenusReadResult read_menus_text(const std::string& text);
