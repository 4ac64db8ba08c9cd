// DOS services on POSIX: files, directories, drives with their allocation
// data, free space, and the critical-error interrupt.
//
// Paths are DOS paths ("C:\FIGS\CASA.FIG", "..\A.MAC"): a drive letter maps
// to a host folder (setting PLEXO2_DRIVES, "C=/;D=/mnt/cd"; by default C is
// the host's root), names match without regard to case and keep their case
// on disk, and ".." never climbs above a drive's root. The current drive and
// the current directory of each drive are the layer's own: the host's
// working directory is never changed.
#pragma once

#include <cstdint>
#include <string>

// File attributes.
inline constexpr uint8_t DOS_ATTR_NORMAL = 0x00;
inline constexpr uint8_t DOS_ATTR_READ_ONLY = 0x01;
inline constexpr uint8_t DOS_ATTR_HIDDEN = 0x02;
inline constexpr uint8_t DOS_ATTR_SYSTEM = 0x04;
inline constexpr uint8_t DOS_ATTR_DIRECTORY = 0x10;
inline constexpr uint8_t DOS_ATTR_ARCHIVE = 0x20;

// Open modes and seek origins.
inline constexpr int DOS_READ = 0;
inline constexpr int DOS_WRITE = 1;
inline constexpr int DOS_READ_WRITE = 2;
inline constexpr int DOS_SEEK_SET = 0;
inline constexpr int DOS_SEEK_CUR = 1;
inline constexpr int DOS_SEEK_END = 2;

// Files: a handle (5 and up) or -1.
int dos_open(const char* path, int mode);
int dos_create(const char* path, uint8_t attributes);  // truncates an existing file
int dos_read(int handle, void* buffer, uint16_t count);         // bytes read, or -1
int dos_write(int handle, const void* buffer, uint16_t count);  // bytes written, or -1
int32_t dos_seek(int handle, int32_t offset, int origin);       // new position, or -1
int dos_close(int handle);                                      // 0, or -1
int dos_delete(const char* path);
int dos_rename(const char* from, const char* to);  // replaces an existing `to`
int dos_get_attributes(const char* path, uint8_t* attributes);
int dos_set_attributes(const char* path, uint8_t attributes);

// Find first and next. `name` is the name found as it is on disk.
struct DosFindData {
    uint8_t attributes;
    uint32_t size;
    char name[256];
    // where the search stands
    std::string folder;
    std::string pattern;
    uint8_t wanted;
    int next;
};
int dos_find_first(const char* pattern, uint8_t attributes, DosFindData* found);  // 0 when found
int dos_find_next(DosFindData* found);

// Drives: 0 = A. dos_set_drive answers the number of drive letters (26);
// the drive becomes current only when it is mapped.
int dos_get_drive();
int dos_set_drive(int drive);
// The current directory of `drive` (0 the current one, 1 = A) without the
// drive and the leading backslash, as interrupt 21h function 47h gives it.
int dos_get_cwd(int drive, char* buffer, int size);
int dos_chdir(const char* path);
int dos_mkdir(const char* path);

// Interrupt 21h function 1Ch for `drive` (0 the current one, 1 = A). A drive
// whose folder cannot be read is not ready: the critical-error handler is
// asked, and with its "fail" the call answers sectors per cluster 0xFF.
struct DosAllocation {
    uint8_t sectors_per_cluster;
    uint8_t media;
    uint16_t bytes_per_sector;
    uint16_t clusters;
};
void dos_get_allocation(int drive, DosAllocation* allocation);
// Interrupt 21h function 36h; false for a drive that is missing or not ready.
bool dos_get_free_space(int drive, uint32_t* free_bytes);

// Interrupt 24h: called on a critical error with the drive; answers the action
// (3 = fail). With no handler the call fails.
using CriticalErrorHandler = int (*)(int drive);
void dos_set_critical_error_handler(CriticalErrorHandler handler);

// The full DOS form of `path` against the current drive and directory
// ("C:\WORK\A.FIG"), or "" when it names no mapped drive.
std::string dos_full_path(const char* path);

// Host side.
std::string dos_host_path(const char* path);             // the host path a DOS path names, or ""
std::string dos_path_from_host(const std::string& host);  // the DOS form of a host path, or ""
void dos_reset();  // reread the drive setting; the current drive and directory from the host's
// Test hook: the n-th file or directory call from now (1 = the next) fails.
void dos_fail_call(int n);
// Test hook: the n-th counted call from now and every later one fail; 0
// disarms. The setting PLEXO2_FAIL_FILE=N arms it at the start.
void dos_fail_calls_from(int n);
// Counted file and directory calls since the start.
long dos_file_call_count();
