// Files as the shell sees them: the helpers that test, measure, read and
// write files through the DOS layer; the clipboard files; and the file
// selector through which every file command gets its file name.
//
// Names are DOS names in code page 437 ("C:\FIGS\CASA.FIG", "casa.fig");
// no path or pattern is held in a buffer of fixed size.
#pragma once

#include <cstdint>
#include <string>

#include "shell/toolbox/ports.h"

// ------------------------------------------------------------ file helpers

// Whether a file of exactly this name (case aside) is in the current
// directory: a pattern, a path with directories or a directory is not.
bool file_exists(const char* name);
// The bytes of the open file, counted by reading it from its start to its
// end in chunks of 100; the file is left at its start.
int32_t count_file_length(int file);
// Reads up to n bytes of the open file into the block in chunks of at most
// 100 bytes; stops at the end of the file. Answers the bytes read.
int32_t read_file_into_block(void* block, int32_t n, int file);
// Reads up to n bytes of the named file of the per-user data directory
// into the block (read_file_into_block); -1 when there is no such directory
// or the file does not open. Answers the bytes read.
int32_t read_user_data_file(const char* name, void* block, int32_t n);
// Writes n bytes of the block to the open file in chunks of at most 100
// bytes; stops at the first chunk not written whole. Answers the bytes
// written.
int32_t write_block_to_file(const void* block, int32_t n, int file);
// Writes n bytes of the block as the named file of the per-user data
// directory: into a temporary file beside it (the name with its last
// character made '$'), which replaces the file only when every write and
// the close succeeded. False on failure; the old file is then untouched.
bool write_user_data_file(const char* name, const void* block, int32_t n);
// Makes the drive of `path` ("C:..." only) current when it is ready
// (critical_error_seen is cleared first), then its directory; true when
// both succeed.
bool change_drive_and_dir(const char* path);

// 255 once the critical-error handler that start-up installs has failed a
// disk operation.
extern uint8_t critical_error_seen;

// ----------------------------------------------------------- clipboard files
//
// The clipboard files live in the per-user data directory: $clipplx.txt
// (text, lines ended by CR), $clipplx.bmp (picture), $clipplx.fig (figure
// text). A file is written whole beside its old self and then replaces it.

inline constexpr int16_t CLIPBOARD_TEXT = 0;
inline constexpr int16_t CLIPBOARD_PICTURE = 1;
inline constexpr int16_t CLIPBOARD_FIGURE = 2;

// The clipboard text read is cut at this many bytes: no text box holds more.
inline constexpr int32_t TEXT_CLIPBOARD_LIMIT = 32767;

// The screen area (left, top, right, bottom; right and bottom exclusive)
// the last picture copied was read from: the picture file's width and
// height are its own.
extern Rect selection_rect;

// The figure files' header of a figure clipboard file (the first line and
// the window centre), installed by the documents at start-up; while it is
// null the figure kind writes nothing.
extern std::string (*figure_clipboard_header)();

// Called before a copy; there is nothing to prepare.
void clipboard_noop();
// Writes `count` bytes as the clipboard file of `kind`: the text as it is,
// the picture's rows (4 bits a pixel, the left pixel in the high nibble,
// the bottom row first, each row padded to 4 bytes) behind a 16-colour
// BMP header of selection_rect's size, the figure's records behind the
// figure header. Answers 1 when the file was written, 0 when anything
// failed (an unknown kind among them); the old file is then untouched.
int16_t write_clipboard_file(int32_t count, int16_t kind, const void* data);
// Reads $clipplx.txt as the clipboard text (empty when the file is missing
// or cannot be read), in place of the one read before.
void read_text_clipboard_file();
// The clipboard text last read: its length (0 when none) and its bytes,
// 0-terminated (null when none).
int32_t get_text_clipboard_length();
const char* get_text_clipboard_buffer();

// ---------------------------------------------------------- file selector

// The pattern last chosen from the selector's format pop-up ("*.fig",
// "*.mac", "*.men" or "*.*"), null before the first choice.
extern const char* last_pattern;

// The modal file selector starting with `pattern`. Answers a new block
// (mem_alloc) holding the chosen name and extension, in the drive and
// directory current on return, or null when the user cancels. The drive and
// directory chosen stay current.
char* run_file_selector(const char* pattern);
