// The screen as a 4-bit BMP: the pixel values of the planes (the pointer is
// composited by the host only, so it is never in them) with the palette they
// are displayed in. The file is written beside the target and renamed over
// it, so a failed dump leaves the old file as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/vga.h"

namespace {

constexpr uint32_t HEADER_SIZE = 14 + 40 + 16 * 4;  // 118
constexpr uint32_t ROW_BYTES = VGA_WIDTH / 2;
constexpr uint32_t IMAGE_SIZE = ROW_BYTES * VGA_HEIGHT;

void put_u16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    put_u16(out, v & 0xFFFF);
    put_u16(out, v >> 16);
}

uint8_t scale_6_to_8(uint8_t v) {
    return static_cast<uint8_t>(((v & 0x3F) * 255 + 31) / 63);
}

std::vector<uint8_t> encode_screen() {
    std::vector<uint8_t> out;
    out.reserve(HEADER_SIZE + IMAGE_SIZE);
    out.push_back('B');
    out.push_back('M');
    put_u32(out, HEADER_SIZE + IMAGE_SIZE);
    put_u32(out, 0);
    put_u32(out, HEADER_SIZE);

    put_u32(out, 40);
    put_u32(out, VGA_WIDTH);
    put_u32(out, VGA_HEIGHT);  // positive: bottom row first
    put_u16(out, 1);
    put_u16(out, 4);
    put_u32(out, 0);  // no compression
    put_u32(out, IMAGE_SIZE);
    put_u32(out, 2835);  // 72 dpi
    put_u32(out, 2835);
    put_u32(out, 16);
    put_u32(out, 16);

    for (int i = 0; i < 16; ++i) {
        const DacColour c = vga_display_colour(static_cast<uint8_t>(i));
        out.push_back(scale_6_to_8(c.blue));
        out.push_back(scale_6_to_8(c.green));
        out.push_back(scale_6_to_8(c.red));
        out.push_back(0);
    }

    for (int y = VGA_HEIGHT - 1; y >= 0; --y)
        for (int x = 0; x < VGA_WIDTH; x += 2)
            out.push_back(static_cast<uint8_t>(vga_pixel(x, y) << 4 | vga_pixel(x + 1, y)));
    return out;
}

bool write_all(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool write_screen_dump(const std::string& host_path) {
    std::vector<uint8_t> bytes;
    std::string temp;
    try {  // the host may have no memory for the picture
        bytes = encode_screen();
        temp = host_path + ".XXXXXX";
    } catch (const std::bad_alloc&) {
        return false;
    }
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0644) == 0;
    ok = ok && write_all(fd, bytes);
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(temp.c_str(), host_path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}
