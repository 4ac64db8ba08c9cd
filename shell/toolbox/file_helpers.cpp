// The file helpers: whether a file exists, how long an open file is, whole
// memory blocks moved to and from open files, and the change of drive and
// directory to a path's.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/dos.h"
#include "platform/host.h"
#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/toolbox_internal.h"

namespace {

// Files move through a buffer of this many bytes.
constexpr int32_t CHUNK_BYTES = 100;

// Ignores case. The last comparison holds only when both strings end together, so "ab" and "abc"
// differ.
bool same_name(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    return *a == *b;
}

}  // namespace

bool file_exists(const char* name) {
    if (!name || !*name) return false;
    DosFindData found;
    // A pattern such as "*.txt" can find a file, but the name found differs from the pattern, so
    // the answer is still false.
    return dos_find_first(name, DOS_ATTR_NORMAL, &found) == 0 && same_name(found.name, name);
}

// Counts by reading to the end: 250 bytes come as 100, 100, 50 and then 0. The file is left at its
// start.
int32_t count_file_length(int file) {
    uint8_t buffer[CHUNK_BYTES];
    int32_t total = 0;
    dos_seek(file, 0, DOS_SEEK_SET);  // the whole file, however much was read before
    for (;;) {
        int got = dos_read(file, buffer, CHUNK_BYTES);
        if (got <= 0) break;
        total += got;
    }
    dos_seek(file, 0, DOS_SEEK_SET);
    return total;
}

// Fills the block from the file's current position and returns the bytes stored, fewer than n when
// the file ends or a read fails.
int32_t read_file_into_block(void* block, int32_t n, int file) {
    if (!block) return 0;
    uint8_t buffer[CHUNK_BYTES];
    int32_t total = 0;
    while (total < n) {
        auto want = static_cast<uint16_t>(std::min(CHUNK_BYTES, n - total));
        int got = dos_read(file, buffer, want);
        if (got <= 0) break;
        std::memcpy(add_bytes_to_huge_ptr(block, total), buffer, static_cast<size_t>(got));
        total += got;
        if (got < want) break;  // the end of the file
    }
    return total;
}

// Answers -1 when there is no directory or the file does not open; 0 can mean an empty file or a
// null block.
int32_t read_user_data_file(const char* name, void* block, int32_t n) {
    std::string path = host_user_data_directory();
    if (path.empty()) return -1;
    if (path.back() != '\\') path += '\\';
    path += name;
    int file = dos_open(path.c_str(), DOS_READ);
    if (file < 0) return -1;
    int32_t got = read_file_into_block(block, n, file);
    dos_close(file);
    return got;
}

bool write_user_data_file(const char* name, const void* block, int32_t n) {
    std::string path = host_user_data_directory();
    if (path.empty() || !name || !*name || n < 0 || (n > 0 && !block)) return false;
    if (path.back() != '\\') path += '\\';
    path += name;
    // The data goes to a sibling file first, "DATA.CF$" for "DATA.CFG", so a failed write leaves
    // the file under the real name untouched.
    std::string temporary = path;
    temporary.back() = '$';
    int file = dos_create(temporary.c_str(), DOS_ATTR_NORMAL);
    if (file < 0) return false;
    bool ok = write_block_to_file(block, n, file) == n;
    // dos_close stands first in the expression so that the file is closed even after a short
    // write; its own failure counts too.
    ok = dos_close(file) == 0 && ok;
    ok = ok && dos_rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) dos_delete(temporary.c_str());
    return ok;
}

int32_t write_block_to_file(const void* block, int32_t n, int file) {
    if (!block) return 0;
    uint8_t buffer[CHUNK_BYTES];
    int32_t total = 0;
    while (total < n) {
        auto want = static_cast<uint16_t>(std::min(CHUNK_BYTES, n - total));
        std::memcpy(buffer, add_bytes_to_huge_ptr(const_cast<void*>(block), total), want);
        int put = dos_write(file, buffer, want);
        // The bytes of a short write are counted as well, so callers recognise failure by a result
        // below n.
        if (put > 0) total += put;
        if (put != want) break;  // a full disk or a failed write
    }
    return total;
}

bool change_drive_and_dir(const char* path) {
    if (!path || !std::isalpha(static_cast<unsigned char>(path[0])) || path[1] != ':') return false;
    auto drive = static_cast<int16_t>(std::tolower(static_cast<unsigned char>(path[0])) - 'a');
    // "C:\X" gives drive 2. The drive is changed before the directory, and stays changed when
    // dos_chdir fails.
    return select_drive_checked(drive) == 0 && dos_chdir(path) == 0;
}
