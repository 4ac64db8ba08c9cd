// The clipboard files in the per-user data directory (the text, the
// picture behind its BMP header, the figure records behind the figure
// header), and the clipboard text kept in memory from the last read of
// $clipplx.txt.
#include <algorithm>
#include <string>

#include "platform/dos.h"
#include "platform/host.h"
#include "shell/toolbox/toolbox.h"

Rect selection_rect;
std::string (*figure_clipboard_header)();

namespace {

struct TextClipboard {
    char* text;      // mem_alloc block of length + 1 bytes, or null
    int32_t length;
};

TextClipboard text_clipboard;

constexpr int32_t CHUNK = 16384;

// The file of each kind and the temporary file that takes its place.
struct ClipboardFile {
    const char* name;
    const char* temporary;
};
constexpr ClipboardFile clipboard_files[] = {
    {"$clipplx.txt", "$clipplx.tx$"},
    {"$clipplx.bmp", "$clipplx.bm$"},
    {"$clipplx.fig", "$clipplx.fi$"},
};

// The picture header: 14 bytes of file header, 40 of information header
// and the colour table of the 16 pixel values (blue, green, red, 0).
constexpr int32_t PICTURE_HEADER_SIZE = 118;
constexpr uint8_t picture_colours[16][3] = {
    {0x00, 0x00, 0x00}, {0x80, 0x80, 0x80}, {0x10, 0x64, 0x00}, {0xA4, 0x00, 0x44},
    {0x04, 0x64, 0xFF}, {0x04, 0x2C, 0x54}, {0x38, 0x70, 0x90}, {0xC0, 0xC0, 0xC0},
    {0x40, 0x40, 0x40}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF}, {0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF},
};

std::string data_path(const char* name) {
    std::string dir = host_user_data_directory();
    if (dir.empty()) return dir;
    if (dir.back() != '\\') dir += '\\';
    return dir + name;
}

void put_le(std::string* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string picture_header(int32_t count) {
    const int32_t width = selection_rect.right - selection_rect.left;
    const int32_t height = selection_rect.bottom - selection_rect.top;
    std::string h = "BM";
    put_le(&h, static_cast<uint32_t>(count + PICTURE_HEADER_SIZE), 4);
    put_le(&h, 0, 4);
    put_le(&h, PICTURE_HEADER_SIZE, 4);
    put_le(&h, 40, 4);
    put_le(&h, static_cast<uint32_t>(width), 4);
    put_le(&h, static_cast<uint32_t>(height), 4);
    put_le(&h, 1, 2);  // planes
    put_le(&h, 4, 2);  // bits per pixel
    for (int i = 0; i < 6; ++i) put_le(&h, 0, 4);  // no compression, sizes and colour counts not given
    for (const auto& c : picture_colours) {
        h.append(reinterpret_cast<const char*>(c), 3);
        h.push_back('\0');
    }
    return h;
}

bool write_bytes(int file, const void* data, int32_t count) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (int32_t done = 0; done < count;) {
        auto n = static_cast<uint16_t>(std::min(count - done, CHUNK));
        if (dos_write(file, bytes + done, n) != n) return false;
        done += n;
    }
    return true;
}

// The header and the bytes go to the kind's temporary file, which replaces
// its file only when every write and the close succeeded; otherwise it is
// removed.
bool write_replacing(const ClipboardFile& names, const std::string& header, const void* data, int32_t count) {
    const std::string path = data_path(names.name), temporary = data_path(names.temporary);
    if (path.empty()) return false;
    int file = dos_create(temporary.c_str(), DOS_ATTR_NORMAL);
    if (file < 0) return false;
    bool ok = write_bytes(file, header.data(), static_cast<int32_t>(header.size())) && write_bytes(file, data, count);
    ok = dos_close(file) == 0 && ok;
    ok = ok && dos_rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) dos_delete(temporary.c_str());
    return ok;
}

void forget_text_clipboard() {
    mem_free(&text_clipboard.text);
    text_clipboard.length = 0;
}

}  // namespace

void clipboard_noop() {}

int16_t write_clipboard_file(int32_t count, int16_t kind, const void* data) {
    if (kind < CLIPBOARD_TEXT || kind > CLIPBOARD_FIGURE || count < 0 || (count > 0 && !data)) return 0;
    std::string header;
    if (kind == CLIPBOARD_PICTURE) header = picture_header(count);
    if (kind == CLIPBOARD_FIGURE) {
        if (!figure_clipboard_header) return 0;
        header = figure_clipboard_header();
    }
    return write_replacing(clipboard_files[kind], header, data, count) ? 1 : 0;
}

void read_text_clipboard_file() {
    forget_text_clipboard();
    std::string path = data_path(clipboard_files[CLIPBOARD_TEXT].name);
    if (path.empty()) return;
    int file = dos_open(path.c_str(), DOS_READ);
    if (file < 0) return;
    int32_t size = dos_seek(file, 0, DOS_SEEK_END);
    int32_t wanted = std::min(size, TEXT_CLIPBOARD_LIMIT);
    char* text = wanted > 0 && dos_seek(file, 0, DOS_SEEK_SET) == 0 ? static_cast<char*>(mem_alloc(wanted + 1)) : nullptr;
    int32_t got = text ? read_file_into_block(text, wanted, file) : 0;
    dos_close(file);
    if (got != wanted || got == 0) {
        mem_free(&text);
        return;
    }
    text_clipboard.text = text;
    text_clipboard.length = got;
}

int32_t get_text_clipboard_length() { return text_clipboard.text ? text_clipboard.length : 0; }

const char* get_text_clipboard_buffer() { return text_clipboard.text; }
