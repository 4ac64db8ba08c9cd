// Moving whole memory blocks between memory and open DOS files.
#include <algorithm>
#include <cstring>

#include "dos.h"
#include "toolbox.h"

namespace {
constexpr int32_t CHUNK_BYTES = 100;
}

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
