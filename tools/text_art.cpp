/*
 * Turns a text-art source into directives with their rows, and gives the generators helpers for
 * arguments, messages and binary output. Lines are trimmed, then sorted by whether a blank is left
 * inside them. Nothing is printed here: failures come back as false, with a message where the
 * function takes an error string.
 */
#include "tools/text_art.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

// Dropping '\r' as well lets sources with CRLF line ends read the same as those with LF.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

bool read_art_file(const std::string& path, ArtFile* out, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    // Set before the loop because art_message takes the path from here.
    out->path = path;
    out->directives.clear();
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        // Counted before comments and empty lines are skipped, so messages give the line an editor
        // shows.
        ++line;
        std::string text = trim(raw);
        if (text.empty() || text[0] == ';') continue;
        size_t blank = text.find_first_of(" \t");
        if (blank == std::string::npos) {
            if (out->directives.empty()) {
                *error = art_message(*out, line, "picture row before the first directive");
                return false;
            }
            out->directives.back().rows.push_back({line, text});
            continue;
        }
        out->directives.push_back({line, text.substr(0, blank), trim(text.substr(blank)), {}});
    }
    // The loop ends the same way at the end of the file and on a failed read; only this test tells
    // them apart.
    if (in.bad()) {
        *error = path + ": read error";
        return false;
    }
    return true;
}

std::string art_message(const ArtFile& file, int line, const std::string& message) {
    return file.path + ":" + std::to_string(line) + ": " + message;
}

std::vector<std::string> split_words(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        size_t b = text.find_first_not_of(" \t", i);
        if (b == std::string::npos) break;
        size_t e = text.find_first_of(" \t", b);
        if (e == std::string::npos) e = text.size();
        words.push_back(text.substr(b, e - b));
        i = e;
    }
    return words;
}

bool parse_number(const std::string& word, long* value) {
    if (word.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but doesn't clear it on success, so an old error would reject
    // a good number.
    errno = 0;
    long v = std::strtol(word.c_str(), &end, 0);
    if (errno != 0 || *end != '\0') return false;
    *value = v;
    return true;
}

bool write_file_atomically(const std::string& path, const std::vector<unsigned char>& bytes,
                           std::string* error) {
    std::string temporary = path + ".tmp";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) {
        *error = temporary + ": cannot create: " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may reach the disk only at the close, so its result counts too; it comes
    // first in the expression so that the file is closed even after a short write.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        *error = path + ": cannot write: " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// Low byte first: 640 is 0x0280 and is appended as 80 02.
void put_u16(std::vector<unsigned char>& out, unsigned value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>(value >> 8 & 0xFF));
}

void put_u32(std::vector<unsigned char>& out, unsigned long value) {
    put_u16(out, static_cast<unsigned>(value & 0xFFFF));
    put_u16(out, static_cast<unsigned>(value >> 16 & 0xFFFF));
}
