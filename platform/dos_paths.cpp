// Drives and DOS paths: the drive map (PLEXO2_DRIVES), the current drive and
// each drive's current directory, resolution of DOS paths onto host paths,
// allocation data and free space, the critical-error handler, and the
// failure hook shared with the file calls in dos_files.cpp.
//
// A drive's current directory is kept as its components below the drive's
// root, with their on-disk names; the host's working directory is only read.
#include "platform/dos.h"
#include "platform/dos_internal.h"
#include "platform/extender.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>


namespace {

constexpr int DRIVE_COUNT = 26;
constexpr int CRITICAL_RETRY = 1;

struct Drive {
    std::string root;       // absolute host folder without a trailing '/' ("/" itself); "" unmapped
    std::string real_root;  // root with symbolic links resolved (root when it does not exist)
    std::vector<std::string> cwd;  // current directory below the root, on-disk names
};

struct DosState {
    bool loaded = false;
    std::array<Drive, DRIVE_COUNT> drives;
    int current = 2;         // 0 = A
    int fail_countdown = 0;  // the countdown-th counted call fails; 0 disarmed
    bool fail_onwards = false;  // the countdown's call and every later one fail
    bool fail_all = false;      // set when an onwards countdown has run out
    long calls = 0;             // counted calls since the start
    CriticalErrorHandler critical = nullptr;
};

DosState dos;

bool is_separator(char c) { return c == '\\' || c == '/'; }

using dos_internal::lower_ascii;

bool same_without_case(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
    return true;
}

std::string trim_spaces(const std::string& s) {
    size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

std::string host_working_dir() {
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1u << 20)) return "/";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

// Components of a host path with "." dropped and ".." applied lexically.
std::vector<std::string> split_host(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    return parts;
}

std::string join(const std::vector<std::string>& parts, char separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += separator;
        out += parts[i];
    }
    return out;
}

// Absolute and lexically clean; relative paths are taken against the host's
// working directory.
std::string normalize_host(const std::string& path) {
    std::string absolute = !path.empty() && path[0] == '/' ? path : host_working_dir() + "/" + path;
    return "/" + join(split_host(absolute), '/');
}

std::string host_child(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Whether `path` (normalized) lies in `root`; `rest` gets what follows it.
bool under_root(const std::string& path, const std::string& root, std::string* rest) {
    if (root.empty()) return false;
    if (root == "/") {
        *rest = path.substr(1);
        return true;
    }
    if (path == root) {
        rest->clear();
        return true;
    }
    if (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/') {
        *rest = path.substr(root.size() + 1);
        return true;
    }
    return false;
}

void map_drive(int drive, const std::string& folder) {
    Drive& d = dos.drives[drive];
    d = Drive{};
    if (folder.empty()) return;
    d.root = normalize_host(folder);
    char* real = realpath(d.root.c_str(), nullptr);
    d.real_root = real ? real : d.root;
    std::free(real);
}

// The drive whose root holds the host path `path` (normalized), the longest
// root winning, or -1; `rest` gets the path below that root.
int drive_holding(const std::string& path, std::string* rest) {
    int best = -1;
    size_t best_length = 0;
    for (int drive = 0; drive < DRIVE_COUNT; ++drive) {
        const Drive& d = dos.drives[drive];
        for (const std::string* root : {&d.root, &d.real_root}) {
            std::string below;
            if (under_root(path, *root, &below) && (best < 0 || root->size() > best_length)) {
                best = drive;
                best_length = root->size();
                *rest = below;
            }
        }
    }
    return best;
}

// The drive holding the host's working directory becomes current, with that
// directory as its own; otherwise the first mapped drive from C on.
void choose_current_drive() {
    std::string rest;
    int drive = drive_holding(normalize_host(host_working_dir()), &rest);
    if (drive >= 0) {
        dos.current = drive;
        dos.drives[drive].cwd = split_host(rest);
        return;
    }
    dos.current = 2;
    for (int i = 0; i < DRIVE_COUNT; ++i) {
        int candidate = (i + 2) % DRIVE_COUNT;
        if (!dos.drives[candidate].root.empty()) {
            dos.current = candidate;
            return;
        }
    }
}

// "C=/;D=/mnt/cd": entries add to or override the default C=/; "X=" unmaps X.
void load_drives() {
    for (Drive& d : dos.drives) d = Drive{};
    map_drive(2, "/");
    if (const char* setting = std::getenv("PLEXO2_DRIVES")) {
        std::string s = setting;
        size_t start = 0;
        while (start <= s.size()) {
            size_t end = s.find(';', start);
            if (end == std::string::npos) end = s.size();
            std::string entry = s.substr(start, end - start);
            size_t equals = entry.find('=');
            if (equals != std::string::npos) {
                std::string letter = trim_spaces(entry.substr(0, equals));
                if (letter.size() == 1 && std::isalpha(static_cast<unsigned char>(letter[0])))
                    map_drive(std::toupper(static_cast<unsigned char>(letter[0])) - 'A',
                              trim_spaces(entry.substr(equals + 1)));
            }
            start = end + 1;
        }
    }
    choose_current_drive();
    dos.loaded = true;
}

void ensure_loaded() {
    if (dos.loaded) return;
    load_drives();
    if (int n = fault_setting("PLEXO2_FAIL_FILE")) dos_fail_calls_from(n);
}

bool drive_mapped(int drive) { return drive >= 0 && drive < DRIVE_COUNT && !dos.drives[drive].root.empty(); }

// The drive of a "0 = current, 1 = A" argument, or -1.
int drive_from_number(int number) {
    if (number == 0) return dos.current;
    return number >= 1 && number <= DRIVE_COUNT ? number - 1 : -1;
}

bool drive_readable(int drive) {
    struct stat st;
    const std::string& root = dos.drives[drive].root;
    return stat(root.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && access(root.c_str(), R_OK | X_OK) == 0;
}

// The on-disk name in `folder` for `name`: the exact name when present, else
// the first match without regard to case in byte order; "" when none.
std::string find_on_disk(const std::string& folder, const std::string& name) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return "";
    std::string best;
    while (const dirent* entry = readdir(dir)) {
        std::string candidate = entry->d_name;
        if (candidate == name) {
            best = candidate;
            break;
        }
        if (same_without_case(candidate, name) && (best.empty() || candidate < best)) best = candidate;
    }
    closedir(dir);
    return best;
}

struct DosPath {
    int drive = -1;
    std::vector<std::string> parts;  // below the drive's root
};

std::string host_of(int drive, const std::vector<std::string>& parts) {
    std::string host = dos.drives[drive].root;
    for (const std::string& part : parts) host = host_child(host, part);
    return host;
}

// Parses and resolves a DOS path against the current drive and directories.
// Existing components take their on-disk names; the rest keep the case given.
bool resolve(const char* path, DosPath* out) {
    ensure_loaded();
    if (!path || !*path) return false;
    const char* rest = path;
    int drive = dos.current;
    if (std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
        drive = std::toupper(static_cast<unsigned char>(path[0])) - 'A';
        rest = path + 2;
    }
    if (!drive_mapped(drive)) return false;
    std::vector<std::string> parts;
    if (!is_separator(*rest)) parts = dos.drives[drive].cwd;
    std::string component;
    for (const char* p = rest;; ++p) {
        if (*p && !is_separator(*p)) {
            component += *p;
            continue;
        }
        if (component == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!component.empty() && component != ".") {
            std::string found = find_on_disk(host_of(drive, parts), component);
            parts.push_back(found.empty() ? component : found);
        }
        component.clear();
        if (!*p) break;
    }
    out->drive = drive;
    out->parts = parts;
    return true;
}

}  // namespace

namespace dos_internal {

std::string resolve_host_path(const char* path, int* drive) {
    DosPath resolved;
    if (!resolve(path, &resolved)) return "";
    if (drive) *drive = resolved.drive;
    return host_of(resolved.drive, resolved.parts);
}

bool count_file_call() {
    ensure_loaded();
    dos.calls++;
    if (dos.fail_countdown > 0 && --dos.fail_countdown == 0) {
        dos.fail_all = dos.fail_all || dos.fail_onwards;
        return false;
    }
    return !dos.fail_all;
}

// A drive whose folder cannot be read is not ready: the critical-error
// handler decides; only its "retry" looks again, as DOS does.
bool ensure_drive_ready(int drive) {
    if (!drive_mapped(drive)) return false;
    while (!drive_readable(drive)) {
        if (!dos.critical || dos.critical(drive) != CRITICAL_RETRY) return false;
    }
    return true;
}

}  // namespace dos_internal

void dos_reset() {
    dos_internal::close_all_files();
    dos.fail_countdown = 0;
    dos.fail_onwards = dos.fail_all = false;
    load_drives();
}

void dos_fail_call(int n) {
    ensure_loaded();
    dos.fail_countdown = n > 0 ? n : 0;
    dos.fail_onwards = false;
}

void dos_fail_calls_from(int n) {
    ensure_loaded();
    dos.fail_countdown = n > 0 ? n : 0;
    dos.fail_onwards = n > 0;
    dos.fail_all = false;
}

long dos_file_call_count() { return dos.calls; }

void dos_set_critical_error_handler(CriticalErrorHandler handler) { dos.critical = handler; }

int dos_get_drive() {
    ensure_loaded();
    return dos.current;
}

int dos_set_drive(int drive) {
    ensure_loaded();
    if (drive_mapped(drive)) dos.current = drive;
    return DRIVE_COUNT;
}

int dos_get_cwd(int drive, char* buffer, int size) {
    if (!dos_internal::count_file_call()) return -1;
    int d = drive_from_number(drive);
    if (!drive_mapped(d) || !buffer) return -1;
    std::string cwd = join(dos.drives[d].cwd, '\\');
    if (static_cast<int>(cwd.size()) >= size) return -1;
    cwd.copy(buffer, cwd.size());
    buffer[cwd.size()] = '\0';
    return 0;
}

int dos_chdir(const char* path) {
    if (!dos_internal::count_file_call()) return -1;
    DosPath resolved;
    if (!resolve(path, &resolved) || !dos_internal::ensure_drive_ready(resolved.drive)) return -1;
    struct stat st;
    if (stat(host_of(resolved.drive, resolved.parts).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return -1;
    dos.drives[resolved.drive].cwd = resolved.parts;
    return 0;
}

void dos_get_allocation(int drive, DosAllocation* allocation) {
    ensure_loaded();
    if (!allocation) return;
    *allocation = DosAllocation{0xFF, 0, 0, 0};
    int d = drive_from_number(drive);
    if (!drive_mapped(d) || !dos_internal::ensure_drive_ready(d)) return;
    struct statvfs fs;
    if (statvfs(dos.drives[d].root.c_str(), &fs) != 0) return;
    uint64_t sectors = fs.f_frsize / 512;
    sectors = sectors < 1 ? 1 : sectors > 128 ? 128 : sectors;
    uint64_t clusters = static_cast<uint64_t>(fs.f_blocks) * fs.f_frsize / (sectors * 512);
    allocation->sectors_per_cluster = static_cast<uint8_t>(sectors);
    allocation->media = d < 2 ? 0xF0 : 0xF8;
    allocation->bytes_per_sector = 512;
    allocation->clusters = static_cast<uint16_t>(clusters > 65535 ? 65535 : clusters);
}

bool dos_get_free_space(int drive, uint32_t* free_bytes) {
    ensure_loaded();
    int d = drive_from_number(drive);
    if (!free_bytes || !drive_mapped(d) || !drive_readable(d)) return false;
    struct statvfs fs;
    if (statvfs(dos.drives[d].root.c_str(), &fs) != 0) return false;
    uint64_t bytes = static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
    *free_bytes = static_cast<uint32_t>(bytes > UINT32_MAX ? UINT32_MAX : bytes);
    return true;
}

std::string dos_full_path(const char* path) {
    DosPath resolved;
    if (!resolve(path, &resolved)) return "";
    return std::string(1, static_cast<char>('A' + resolved.drive)) + ":\\" + join(resolved.parts, '\\');
}

std::string dos_host_path(const char* path) { return dos_internal::resolve_host_path(path, nullptr); }

std::string dos_path_from_host(const std::string& host) {
    ensure_loaded();
    if (host.empty()) return "";
    std::string rest;
    int drive = drive_holding(normalize_host(host), &rest);
    if (drive < 0) return "";
    for (char& c : rest)
        if (c == '/') c = '\\';
    return std::string(1, static_cast<char>('A' + drive)) + ":\\" + rest;
}
