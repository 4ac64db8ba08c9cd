// Text-art sources of the data files: pictures kept as rows of characters,
// one character per pixel, read by the build-time generators.
//
// A source file is a list of directives, each optionally followed by rows:
//   - a line holding a space or a tab is a directive: its first word is the
//     keyword, the rest its arguments ("icon 19 Punto: a free point");
//   - a line without blanks is a row of the directive above it;
//   - blank lines and lines starting with ';' are comments.
// Rows are taken as they stand; the generator checks their widths and
// characters against what it expects.
#pragma once

#include <string>
#include <vector>

struct ArtRow {
    int line;  // 1-based line number in the source, for messages
    std::string text;
};

struct ArtDirective {
    int line;
    std::string keyword;
    std::string arguments;  // everything after the keyword, trimmed
    std::vector<ArtRow> rows;
};

struct ArtFile {
    std::string path;
    std::vector<ArtDirective> directives;
};

// Reads a text-art file; false (with *error set) when it cannot be read or
// holds rows before the first directive.
bool read_art_file(const std::string& path, ArtFile* out, std::string* error);

// "path:line: message", the form every generator reports in.
std::string art_message(const ArtFile& file, int line, const std::string& message);

// Splits arguments at blanks.
std::vector<std::string> split_words(const std::string& text);

// Parses a number written in decimal or as 0x.. hexadecimal; false when the
// whole word is not a number.
bool parse_number(const std::string& word, long* value);

// Writes a whole file through a temporary beside it, renamed into place, so
// that a failed build step never leaves a truncated data file behind.
bool write_file_atomically(const std::string& path, const std::vector<unsigned char>& bytes,
                           std::string* error);

// Little-endian appends.
void put_u16(std::vector<unsigned char>& out, unsigned value);
void put_u32(std::vector<unsigned char>& out, unsigned long value);
