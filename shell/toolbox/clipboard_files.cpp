// The clipboard files in the per-user data directory, and the clipboard text
// kept in memory from the last read of $clipplx.txt.
#include <algorithm>
#include <string>

#include "platform/dos.h"
#include "platform/host.h"
#include "shell/toolbox/toolbox.h"

namespace {

struct TextClipboard {
    char* text;      // mem_alloc block of length + 1 bytes, or null
    int32_t length;
};

TextClipboard text_clipboard;

constexpr const char* TEXT_FILE = "$clipplx.txt";
constexpr const char* TEXT_TEMPORARY = "$clipplx.tx$";
constexpr int32_t CHUNK = 16384;

std::string data_path(const char* name) {
    std::string dir = host_user_data_directory();
    if (dir.empty()) return dir;
    if (dir.back() != '\\') dir += '\\';
    return dir + name;
}

// The bytes go to `temporary`, which replaces `path` only when every write
// and the close succeeded; otherwise it is removed.
bool write_replacing(const std::string& path, const std::string& temporary, const void* data, int32_t count) {
    int file = dos_create(temporary.c_str(), DOS_ATTR_NORMAL);
    if (file < 0) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    bool ok = true;
    for (int32_t done = 0; ok && done < count;) {
        auto n = static_cast<uint16_t>(std::min(count - done, CHUNK));
        ok = dos_write(file, bytes + done, n) == n;
        done += n;
    }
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
    if (kind != CLIPBOARD_TEXT || count < 0 || (count > 0 && !data)) return 0;
    std::string path = data_path(TEXT_FILE), temporary = data_path(TEXT_TEMPORARY);
    if (path.empty()) return 0;
    return write_replacing(path, temporary, data, count) ? 1 : 0;
}

void read_text_clipboard_file() {
    forget_text_clipboard();
    std::string path = data_path(TEXT_FILE);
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
