// What the DOS path and file halves share; not for use outside platform/.
#pragma once

#include <cctype>
#include <string>

namespace dos_internal {

// The host path a DOS path names ("" when none), and its drive (0 = A).
std::string resolve_host_path(const char* path, int* drive);
// Counts one file or directory call; false when the failure hook fails it.
bool count_file_call();
// Asks the critical-error handler while the drive is not ready; false to fail.
bool ensure_drive_ready(int drive);
void close_all_files();

inline char lower_ascii(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace dos_internal
