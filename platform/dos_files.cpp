// DOS file handles, file and directory calls, attributes, and find first/next
// on host files. Paths come resolved from dos_paths.cpp; every call here
// counts for the failure hook, and a call that reaches a drive that is not
// ready asks the critical-error handler first.
#include "platform/dos.h"
#include "platform/dos_internal.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>


namespace {

constexpr int FIRST_HANDLE = 5;  // 0-4 are DOS's standard handles
constexpr int MAX_FILES = 40;
constexpr uint8_t DOS_ATTR_VOLUME = 0x08;

struct OpenFile {
    int fd = -1;  // host descriptor; -1 when the handle is free
};

std::array<OpenFile, MAX_FILES> files;

// Handles outside the table and handles not in use both give -1, so callers need only test for a
// negative descriptor. Handle 5 is slot 0 and handle 44 the last slot; 45 gives -1.
int host_fd(int handle) {
    int slot = handle - FIRST_HANDLE;
    return slot >= 0 && slot < MAX_FILES ? files[slot].fd : -1;
}

// Takes over `fd`: with the table full the descriptor is closed here, so callers return the result
// directly and have nothing to clean up. The lowest free slot is used first, so the number of a
// closed handle soon comes back.
int take_handle(int fd) {
    for (int slot = 0; slot < MAX_FILES; ++slot) {
        if (files[slot].fd < 0) {
            files[slot].fd = fd;
            return slot + FIRST_HANDLE;
        }
    }
    close(fd);
    return -1;
}

bool has_wildcards(const char* path) { return std::strpbrk(path, "*?") != nullptr; }

// The host path a call on `path` works on, its drive ready; "" refuses it.
// Wildcards belong to find first only.
std::string call_host_path(const char* path, int* drive = nullptr) {
    // Tested before the drive is looked at, so a name with wildcards is refused without asking the
    // critical-error handler.
    if (!path || has_wildcards(path)) return "";
    int d = -1;
    std::string host = dos_internal::resolve_host_path(path, &d);
    if (host.empty() || !dos_internal::ensure_drive_ready(d)) return "";
    if (drive) *drive = d;
    return host;
}

// Only the owner's write bit counts, the same bit that dos_set_attributes changes.
bool read_only(const struct stat& st) { return (st.st_mode & S_IWUSR) == 0; }

std::string_view last_component(std::string_view host) {
    size_t slash = host.rfind('/');
    return slash == std::string_view::npos ? host : host.substr(slash + 1);
}

// Whatever is not a directory carries the archive bit, and a leading dot stands for hidden. A
// write-protected file ".profile" gives 0x20 | 0x01 | 0x02 = 0x23.
uint8_t attributes_of(std::string_view name, const struct stat& st) {
    uint8_t attributes = S_ISDIR(st.st_mode) ? DOS_ATTR_DIRECTORY : DOS_ATTR_ARCHIVE;
    if (read_only(st)) attributes |= DOS_ATTR_READ_ONLY;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..") attributes |= DOS_ATTR_HIDDEN;
    return attributes;
}

using dos_internal::lower_ascii;

// '*' any run, '?' one character, without regard to case.
bool glob_matches(std::string_view pattern, std::string_view name) {
    // `star` is the place of the last '*' met and `resume` the name position its run currently
    // ends at; going back to the last '*' alone is enough.
    size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || lower_ascii(pattern[p]) == lower_ascii(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            // Mismatch: let the '*' swallow one more character and retry what follows it. With
            // "a*bc" on "abbc", 'c' fails against the second 'b', so `resume` goes from 1 to 2 and
            // "bc" then matches.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Pattern left over means the name was too short: "a?" does not match "a".
    return p == pattern.size();
}

// DOS matching: name and extension split at the last '.', each matched on
// its own, so "*.*" takes names without a dot too and "*" only those.
bool dos_name_matches(std::string_view pattern, std::string_view name) {
    // "A.TAR.GZ" splits into "A.TAR" and "GZ", and ".profile" into an empty base and "profile". A
    // missing dot and a trailing dot both give an empty extension.
    auto split = [](std::string_view s, std::string_view* base, std::string_view* extension) {
        size_t dot = s.rfind('.');
        *base = dot == std::string_view::npos ? s : s.substr(0, dot);
        *extension = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
    };
    std::string_view pattern_base, pattern_extension, base, extension;
    split(pattern, &pattern_base, &pattern_extension);
    split(name, &base, &extension);
    return glob_matches(pattern_base, base) && glob_matches(pattern_extension, extension);
}

// The next entry of the search after found->name (by byte order; from the
// start when found->next is 0), written into `found`.
int find_entry(DosFindData* found) {
    // Every call scans the whole folder and keeps the smallest name above the cursor, so the order
    // of readdir does not matter and no directory stays open between calls. After "A", a folder
    // listing C, A, B first keeps C, skips A, then replaces C by B.
    int drive = -1;
    std::string folder = dos_internal::resolve_host_path(found->folder.c_str(), &drive);
    if (folder.empty() || !dos_internal::ensure_drive_ready(drive)) return -1;
    bool at_root = found->folder.size() <= 3;  // "C:\"
    DIR* dir = opendir(folder.c_str());
    if (!dir) return -1;
    std::string cursor = found->next > 0 ? found->name : "";
    bool have = false;
    std::string best;
    uint8_t best_attributes = 0;
    uint32_t best_size = 0;
    while (const dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        // Names that would not fit found->name with its terminator are passed over here, which is
        // what makes the copy at the end fit.
        if ((found->next > 0 && name <= cursor) || (have && name >= best) || name.size() >= sizeof found->name)
            continue;
        if (!dos_name_matches(found->pattern, name)) continue;
        // "." and ".." keep these values: a directory of size 0, with no stat.
        uint8_t attributes = DOS_ATTR_DIRECTORY;
        uint32_t size = 0;
        if (name == "." || name == "..") {
            if (at_root) continue;
        } else {
            struct stat st;
            std::string host = folder == "/" ? "/" + name : folder + "/" + name;
            // stat follows links, so a link is listed as the file or folder it leads to; dangling
            // links, devices and sockets are left out.
            if (stat(host.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) continue;
            attributes = attributes_of(name, st);
            // Clamped rather than wrapped: a 5 GB file reports 4,294,967,295 bytes.
            size = static_cast<uint32_t>(std::min<uint64_t>(st.st_size, UINT32_MAX));
        }
        // Each of these bits must have been asked for, while read-only and archive never exclude
        // an entry. A hidden folder (0x12) searched with 0x10 leaves 0x02 and is skipped.
        uint8_t special = attributes & (DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_DIRECTORY);
        if ((special & ~found->wanted) != 0) continue;
        have = true;
        best = name;
        best_attributes = attributes;
        best_size = size;
    }
    closedir(dir);
    if (!have) {
        // Marks the search as finished, so dos_find_next refuses it from now on.
        found->next = -1;
        return -1;
    }
    found->attributes = best_attributes;
    found->size = best_size;
    best.copy(found->name, best.size());
    found->name[best.size()] = '\0';
    // Above 0 it tells the next call to go on from found->name, so the caller must leave both
    // fields alone between calls.
    ++found->next;
    return 0;
}

}  // namespace

namespace dos_internal {

void close_all_files() {
    for (OpenFile& file : files) {
        if (file.fd >= 0) close(file.fd);
        file.fd = -1;
    }
}

}  // namespace dos_internal

int dos_open(const char* path, int mode) {
    // Counted before any argument is checked, here and in the other calls, so refused calls also
    // advance the failure hook's count.
    if (!dos_internal::count_file_call()) return -1;
    // Mode 0x42, for example, is reduced to 2, read and write.
    int access = mode & 7;  // the sharing and inheritance bits have no host meaning
    if (access > DOS_READ_WRITE) return -1;
    std::string host = call_host_path(path);
    struct stat st;
    // Checked before opening because opening a host pipe could block.
    if (host.empty() || stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    // The host may let a privileged user write to such a file, so the bit is tested here.
    if (access != DOS_READ && read_only(st)) return -1;
    static constexpr int flags[] = {O_RDONLY, O_WRONLY, O_RDWR};
    int fd = open(host.c_str(), flags[access] | O_CLOEXEC);
    if (fd < 0) return -1;
    // The name may have come to mean something else since the stat, so the opened object itself is
    // checked.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    return take_handle(fd);
}

int dos_create(const char* path, uint8_t attributes) {
    if (!dos_internal::count_file_call()) return -1;
    if (attributes & (DOS_ATTR_DIRECTORY | DOS_ATTR_VOLUME)) return -1;
    std::string host = call_host_path(path);
    if (host.empty()) return -1;
    struct stat st;
    bool exists = stat(host.c_str(), &st) == 0;
    // Must come before the open, whose O_TRUNC would already have emptied the file.
    if (exists && (!S_ISREG(st.st_mode) || read_only(st))) return -1;
    // The host applies these only to a new file. Even with 0444 the descriptor returned by this
    // open can be written.
    mode_t permissions = (attributes & DOS_ATTR_READ_ONLY) ? 0444 : 0666;
    int fd = open(host.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, permissions);
    if (fd < 0) return -1;
    // An existing file keeps its mode through the open, so the write bits are taken off here: 0644
    // becomes 0444.
    if (exists && (attributes & DOS_ATTR_READ_ONLY)) fchmod(fd, st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
    return take_handle(fd);
}

int dos_read(int handle, void* buffer, uint16_t count) {
    if (!dos_internal::count_file_call()) return -1;
    int fd = host_fd(handle);
    if (fd < 0 || (!buffer && count > 0)) return -1;
    size_t total = 0;
    // The host may deliver less than asked, so reading goes on until `count` or the end of the
    // file. An error after some bytes reports those bytes; only an error at the start gives -1.
    while (total < count) {
        ssize_t got = read(fd, static_cast<char*>(buffer) + total, count - total);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return total > 0 ? static_cast<int>(total) : -1;
        if (got == 0) break;
        total += static_cast<size_t>(got);
    }
    return static_cast<int>(total);
}

// A count of 0 cuts or extends the file to the current position, as DOS does.
int dos_write(int handle, const void* buffer, uint16_t count) {
    if (!dos_internal::count_file_call()) return -1;
    int fd = host_fd(handle);
    if (fd < 0 || (!buffer && count > 0)) return -1;
    // `buffer` may be null here. At position 100 of a 300-byte file this leaves 100 bytes.
    if (count == 0) {
        off_t here = lseek(fd, 0, SEEK_CUR);
        return here >= 0 && ftruncate(fd, here) == 0 ? 0 : -1;
    }
    size_t total = 0;
    while (total < count) {
        ssize_t put = write(fd, static_cast<const char*>(buffer) + total, count - total);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return total > 0 ? static_cast<int>(total) : -1;
        total += static_cast<size_t>(put);
    }
    return static_cast<int>(total);
}

int32_t dos_seek(int handle, int32_t offset, int origin) {
    if (!dos_internal::count_file_call()) return -1;
    int fd = host_fd(handle);
    if (fd < 0 || origin < DOS_SEEK_SET || origin > DOS_SEEK_END) return -1;
    // Indexed by the DOS origin, so the order must follow DOS_SEEK_SET, CUR, END. Offset -10 from
    // the end of a 100-byte file answers 90.
    static constexpr int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    off_t position = lseek(fd, offset, whence[origin]);
    return position < 0 || position > INT32_MAX ? -1 : static_cast<int32_t>(position);
}

// The handle is released even when the call fails.
int dos_close(int handle) {
    bool ok = dos_internal::count_file_call();
    int fd = host_fd(handle);
    if (fd < 0) return -1;
    files[handle - FIRST_HANDLE].fd = -1;
    // close stands first in the condition so that it runs even when the failure hook has made `ok`
    // false.
    return close(fd) == 0 && ok ? 0 : -1;
}

int dos_delete(const char* path) {
    if (!dos_internal::count_file_call()) return -1;
    std::string host = call_host_path(path);
    struct stat st;
    // lstat judges a link itself, so a link to a folder can be deleted and its target stays.
    if (host.empty() || lstat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
    // On the host, unlinking depends on the folder's permissions and not the file's, so read-only
    // has to be enforced here.
    if (S_ISREG(st.st_mode) && read_only(st)) return -1;
    return unlink(host.c_str()) == 0 ? 0 : -1;
}

// Both names on one drive; an existing `to` is replaced unless it is a
// directory or read-only.
int dos_rename(const char* from, const char* to) {
    if (!dos_internal::count_file_call()) return -1;
    int from_drive = -1, to_drive = -1;
    std::string source = call_host_path(from, &from_drive);
    std::string target = call_host_path(to, &to_drive);
    if (source.empty() || target.empty() || from_drive != to_drive) return -1;
    struct stat source_st, target_st;
    if (lstat(source.c_str(), &source_st) != 0) return -1;
    // False when both names reach the same file, so a read-only file may be renamed to itself.
    bool other = lstat(target.c_str(), &target_st) == 0 &&
                 (target_st.st_ino != source_st.st_ino || target_st.st_dev != source_st.st_dev);
    if (other && (S_ISDIR(target_st.st_mode) || (S_ISREG(target_st.st_mode) && read_only(target_st)))) return -1;
    return rename(source.c_str(), target.c_str()) == 0 ? 0 : -1;
}

int dos_get_attributes(const char* path, uint8_t* attributes) {
    if (!dos_internal::count_file_call()) return -1;
    std::string host = call_host_path(path);
    struct stat st;
    if (!attributes || host.empty() || stat(host.c_str(), &st) != 0) return -1;
    *attributes = attributes_of(last_component(host), st);
    return 0;
}

// Only the read-only bit has a host meaning: the owner's write permission.
int dos_set_attributes(const char* path, uint8_t attributes) {
    if (!dos_internal::count_file_call()) return -1;
    if (attributes & (DOS_ATTR_DIRECTORY | DOS_ATTR_VOLUME)) return -1;
    std::string host = call_host_path(path);
    struct stat st;
    if (host.empty() || stat(host.c_str(), &st) != 0) return -1;
    mode_t permissions = st.st_mode & 07777;
    // Group and other bits stay as they are: setting read-only turns 0664 into 0464, clearing it
    // gives 0664 again.
    permissions = (attributes & DOS_ATTR_READ_ONLY) ? permissions & ~S_IWUSR : permissions | S_IWUSR;
    return chmod(host.c_str(), permissions) == 0 ? 0 : -1;
}

int dos_mkdir(const char* path) {
    if (!dos_internal::count_file_call()) return -1;
    std::string host = call_host_path(path);
    return !host.empty() && mkdir(host.c_str(), 0777) == 0 ? 0 : -1;
}

int dos_find_first(const char* pattern, uint8_t attributes, DosFindData* found) {
    if (!dos_internal::count_file_call()) return -1;
    if (!pattern || !found) return -1;
    std::string_view text = pattern;
    // The folder part keeps its separator or drive colon: "C:*.FIG" gives "C:" and "*.FIG",
    // "FIGS\*.FIG" gives "FIGS\" and "*.FIG". A pattern ending in a separator has no name and is
    // refused.
    size_t start = text.size() >= 2 && text[1] == ':' ? 2 : 0;
    size_t cut = text.find_last_of("\\/");
    cut = cut == std::string_view::npos || cut < start ? start : cut + 1;
    std::string folder(text.substr(0, cut));
    std::string name(text.substr(cut));
    if (name.empty() || has_wildcards(folder.c_str())) return -1;
    // Stored in full form, so a later change of the current drive or directory does not move a
    // search under way.
    found->folder = dos_full_path(folder.empty() ? "." : folder.c_str());
    found->pattern = name;
    found->wanted = attributes;
    found->next = 0;
    found->name[0] = '\0';
    if (found->folder.empty()) return -1;
    return find_entry(found);
}

int dos_find_next(DosFindData* found) {
    if (!dos_internal::count_file_call()) return -1;
    // Refuses a search that has found nothing yet (0) or has run out (-1).
    if (!found || found->next <= 0) return -1;
    return find_entry(found);
}
