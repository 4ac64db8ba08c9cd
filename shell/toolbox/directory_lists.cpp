// The drive table, the choice of a ready drive, and the directory and file
// lists of the current directory that the file selector shows.
//
// Beside the directory list, each row keeps the name it stands for as it is
// on disk, so a row is entered by its own name and not by the lower-cased,
// indented text that is shown.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/dos.h"
#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/toolbox_internal.h"

std::array<int16_t, DRIVE_TABLE_SIZE> drive_table;
uint8_t critical_error_seen;
char** directory_list;
int16_t directory_count;
int16_t current_directory_row;
char** file_list;
int16_t file_count;

namespace {

constexpr int16_t DRIVE_B = 1;
constexpr int16_t LIST_GROWTH = 10;  // entries added to a full list
constexpr int16_t MAX_ROWS = INT16_MAX - 1;
constexpr int INDENT = 2;            // spaces per level; the drive is level 1

// A growable null-terminated array of heap strings: the list's globals.
struct StringList {
    char*** strings;
    int16_t* count;
    int16_t* capacity;
};

int16_t directory_capacity, file_capacity;

// On-disk name of each row of the directory list (entry r - 1 for row r).
std::vector<std::string> directory_names;

void free_list(char*** strings, int16_t* count) {
    if (*strings)
        for (char** s = *strings; *s; ++s) mem_free(s);
    mem_free(strings);
    *count = 0;
}

// False when the list is full or memory is out; the list stays terminated.
bool append(const StringList& list, const std::string& text) {
    if (*list.count >= MAX_ROWS) return false;
    if (*list.count + 1 >= *list.capacity) {
        auto capacity = static_cast<int16_t>(std::min<int32_t>(*list.capacity + LIST_GROWTH, INT16_MAX));
        auto* grown = static_cast<char**>(mem_alloc(capacity * static_cast<int32_t>(sizeof(char*))));
        if (!grown) return false;
        if (*list.strings) std::memcpy(grown, *list.strings, static_cast<size_t>(*list.count) * sizeof(char*));
        mem_free(list.strings);
        *list.strings = grown;
        *list.capacity = capacity;
    }
    auto* copy = static_cast<char*>(mem_alloc(static_cast<int32_t>(text.size() + 1)));
    if (!copy) return false;
    std::memcpy(copy, text.c_str(), text.size() + 1);
    (*list.strings)[(*list.count)++] = copy;
    return true;
}

// An empty list is one null entry.
void start_list(char*** strings, int16_t* count, int16_t* capacity) {
    *strings = static_cast<char**>(mem_alloc(LIST_GROWTH * static_cast<int32_t>(sizeof(char*))));
    *capacity = *strings ? LIST_GROWTH : 0;
    *count = 0;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Only names that a DOS path can hold alone are listed: a backslash or a
// colon in a host name would make it a path on another directory or drive.
bool plain_name(const char* name) { return !std::strpbrk(name, "\\:"); }

// A name taken as a subdirectory of the current directory whatever it holds
// (a name such as "a:b" would otherwise name a drive).
bool enter_child(const std::string& name) { return dos_chdir((".\\" + name).c_str()) == 0; }

bool byte_order(const char* a, const char* b) { return std::strcmp(a, b) < 0; }

// The parts of "C:\A\B": "C:", "A", "B".
std::vector<std::string> path_parts(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The path rows: each part 2 spaces deeper than the one before, the last
// one marked as the current directory.
void list_path(const StringList& rows) {
    std::vector<std::string> parts = path_parts(dos_full_path("."));
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string row(INDENT * (i + 1), ' ');
        if (i + 1 == parts.size()) row.back() = '>';
        if (!append(rows, row + lower(parts[i]))) break;
        directory_names.push_back(parts[i]);
    }
    current_directory_row = *rows.count;
}

// The subdirectories of the current directory, sorted.
void list_subdirectories(const StringList& rows) {
    const std::string indent(INDENT * (current_directory_row + 1), ' ');
    std::vector<std::string> found_names;
    DosFindData found;
    for (int r = dos_find_first("*.*", DOS_ATTR_DIRECTORY, &found); r == 0; r = dos_find_next(&found))
        if ((found.attributes & DOS_ATTR_DIRECTORY) && found.name[0] != '.' && plain_name(found.name))
            found_names.emplace_back(found.name);
    std::vector<std::string> shown;
    for (const std::string& name : found_names) shown.push_back(indent + lower(name));
    std::vector<size_t> order(found_names.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return byte_order(shown[a].c_str(), shown[b].c_str()); });
    for (size_t i : order) {
        if (!append(rows, shown[i])) break;
        directory_names.push_back(found_names[i]);
    }
}

void list_files(const char* pattern) {
    StringList files{&file_list, &file_count, &file_capacity};
    DosFindData found;
    const std::string wanted = upper(pattern ? pattern : "*.*");
    for (int r = dos_find_first(wanted.c_str(), DOS_ATTR_NORMAL, &found); r == 0; r = dos_find_next(&found))
        if (!(found.attributes & DOS_ATTR_DIRECTORY) && plain_name(found.name) && !append(files, lower(found.name)))
            break;
    if (file_list) std::sort(file_list, file_list + file_count, byte_order);
}

bool drive_reported_ready(int16_t drive) {
    DosAllocation allocation;
    dos_get_allocation(drive + 1, &allocation);
    return !critical_error_seen && allocation.sectors_per_cluster != 0 && allocation.sectors_per_cluster != 0xFF &&
           allocation.media != 0xFF;
}

// Bit 0 of the equipment word: diskette drives present; bits 7-6: their
// number less one.
bool two_diskette_drives() {
    uint16_t equipment = bios_equipment_word();
    return (equipment & 1) && ((equipment >> 6) & 3) >= 1;
}

}  // namespace

void enumerate_drives() {
    const int previous = dos_get_drive();
    for (int16_t drive = 0; drive < DRIVE_TABLE_SIZE; ++drive) {
        dos_set_drive(drive);
        drive_table[drive] = dos_get_drive() == drive ? drive : -1;
    }
    if (!two_diskette_drives()) drive_table[DRIVE_B] = -1;
    dos_set_drive(previous);
}

int16_t select_drive_checked(int16_t drive) {
    const int previous = dos_get_drive();
    critical_error_seen = 0;
    if (drive >= 0 && drive < DRIVE_TABLE_SIZE && drive_reported_ready(drive)) {
        dos_set_drive(drive);
        if (dos_get_drive() == drive) return 0;
    }
    dos_set_drive(previous);
    return 1;
}

void read_directory_lists(const char* pattern) {
    free_list(&directory_list, &directory_count);
    free_list(&file_list, &file_count);
    directory_names.clear();
    current_directory_row = 0;
    start_list(&directory_list, &directory_count, &directory_capacity);
    start_list(&file_list, &file_count, &file_capacity);

    const StringList rows{&directory_list, &directory_count, &directory_capacity};
    list_path(rows);
    list_subdirectories(rows);
    list_files(pattern);
}

void enter_directory_row(int16_t n) {
    if (n < 1 || n > static_cast<int16_t>(directory_names.size())) return;
    auto walk_down_to = [](int16_t row) {
        dos_chdir((directory_names[0] + "\\").c_str());
        for (int16_t r = 2; r <= row; ++r) enter_child(directory_names[r - 1]);
    };
    if (n <= current_directory_row) {
        walk_down_to(n);
        return;
    }
    if (enter_child(directory_names[n - 1])) return;
    walk_down_to(current_directory_row);
    enter_child(directory_names[n - 1]);
}
