// Moving whole blocks between memory and open DOS files.
#pragma once

#include <cstdint>

// Reads up to n bytes of the open file into the block in chunks of at most
// 100 bytes; stops at the end of the file. Answers the bytes read.
int32_t read_file_into_block(void* block, int32_t n, int file);
