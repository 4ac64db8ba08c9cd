// The about box: the program's picture ACERCA_D.bmp, read from the
// program's directory, with the version lines over it, until a key or a
// click. The screen under it comes back as it was.
//
// The file is an uncompressed 4-bit BMP (rows bottom-up, a row padded to 4
// bytes, which is ceil(width / 8) x 4 bytes: exactly one planar row). It is
// converted to the planar layout in memory each time it is shown; a file
// that an earlier edition converted on disk (its signature 0xFFFF, its data
// already planar) is shown as it is. The file is only ever read.
#include <array>
#include <string>

#include "platform/dos.h"
#include "platform/host.h"
#include "shell/commands.h"
#include "shell/shell.h"
#include "shell/shell_texts.h"

namespace {

constexpr const char* ABOUT_FILE = "ACERCA_D.bmp";
constexpr int32_t HEADER_SIZE = 14 + 40 + 16 * 4;
constexpr uint16_t BMP_SIGNATURE = 0x4D42;      // "BM"
constexpr uint16_t PLANAR_SIGNATURE = 0xFFFF;  // converted on disk by an earlier edition
constexpr int32_t SCREEN_WIDTH = 640, SCREEN_HEIGHT = 480;
constexpr uint8_t ABOUT_FRAME = 3;

constexpr int32_t TITLE_FONT = 2, SMALL_FONT = 0;

struct AboutPicture {
    int32_t width, height;
    uint8_t* pixels;  // planar rows, bottom row first; mem_alloc'd
};

uint16_t word_at(const uint8_t* b, int at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
int32_t long_at(const uint8_t* b, int at) {
    return static_cast<int32_t>(static_cast<uint32_t>(word_at(b, at)) | static_cast<uint32_t>(word_at(b, at + 2)) << 16);
}

int32_t planar_row_bytes(int32_t width) { return (width + 7) / 8 * 4; }

// The header describes a picture this box can show whole: 16 colours, one
// plane, no compression, pixels right after the colour table, no larger
// than the screen, stored bottom-up.
bool header_is_usable(const uint8_t* h, int32_t* width, int32_t* height) {
    const uint16_t signature = word_at(h, 0);
    if (signature != BMP_SIGNATURE && signature != PLANAR_SIGNATURE) return false;
    if (long_at(h, 10) != HEADER_SIZE || long_at(h, 14) != 40) return false;
    if (word_at(h, 26) != 1 || word_at(h, 28) != 4 || long_at(h, 30) != 0) return false;
    *width = long_at(h, 18);
    *height = long_at(h, 22);
    return *width > 0 && *width <= SCREEN_WIDTH && *height > 0 && *height <= SCREEN_HEIGHT;
}

// False (and nothing held) when the file is missing, unusable, short of
// pixel data, or memory runs out.
bool read_about_picture(AboutPicture* picture) {
    const std::string dir = program_directory ? program_directory : "";
    const std::string path = dir.empty() ? ABOUT_FILE : dir + (dir.back() == '\\' ? "" : "\\") + ABOUT_FILE;
    const int file = dos_open(path.c_str(), DOS_READ);
    if (file < 0) return false;
    std::array<uint8_t, HEADER_SIZE> header{};
    bool ok = read_file_into_block(header.data(), HEADER_SIZE, file) == HEADER_SIZE &&
              header_is_usable(header.data(), &picture->width, &picture->height);
    const int32_t size = ok ? planar_row_bytes(picture->width) * picture->height : 0;
    picture->pixels = ok ? static_cast<uint8_t*>(mem_alloc(size)) : nullptr;
    ok = picture->pixels && read_file_into_block(picture->pixels, size, file) == size;
    dos_close(file);
    if (!ok) {
        mem_free(&picture->pixels);
        return false;
    }
    if (word_at(header.data(), 0) == BMP_SIGNATURE) planes_to_pixels(picture->pixels, size);
    return true;
}

// Each line is converted from UTF-8 as it is drawn; x is its left end.
void draw_line(int32_t font, int32_t x, int32_t y, const std::string& text) {
    select_font(font, COLOUR_BLACK);
    draw_text(COORD_LOCAL, x, y, text.c_str());
}

int32_t width_of(int32_t font, const std::string& text) {
    select_font(font, COLOUR_BLACK);
    return text_width(text.c_str());
}

void draw_centred(int32_t font, int32_t y, int32_t width, const std::string& text) {
    draw_line(font, (width - width_of(font, text)) / 2, y, text);
}

void draw_lines(int32_t width, int32_t height) {
    draw_centred(TITLE_FONT, 100, width, shell_texts[ShellText::ABOUT_VERSION]);
    draw_centred(TITLE_FONT, 116, width, shell_texts[ShellText::ABOUT_INFORMATION]);
    draw_centred(SMALL_FONT, 132, width, " ");
    draw_centred(SMALL_FONT, 144, width, " ");
    draw_line(SMALL_FONT, 4, height - 6, shell_texts[ShellText::ABOUT_DISPLAY]);
    const std::string right = shell_texts[ShellText::ABOUT_EDITION];
    draw_line(SMALL_FONT, width - 3 - width_of(SMALL_FONT, right), height - 6, right);
}

Rect clamp_to_screen(Rect r) {
    auto clamp = [](int16_t v, int32_t high) { return static_cast<int16_t>(v < 0 ? 0 : v > high ? high : v); };
    return {clamp(r.left, SCREEN_WIDTH), clamp(r.top, SCREEN_HEIGHT), clamp(r.right, SCREEN_WIDTH),
            clamp(r.bottom, SCREEN_HEIGHT)};
}

void free_save_chain(ScreenSaveBlock* chain) {
    mem_free(&chain->bits);
    for (ScreenSaveBlock* node = chain->next; node;) {
        ScreenSaveBlock* next = node->next;
        mem_free(&node->bits);
        mem_free(&node);
        node = next;
    }
    *chain = {};
}

// Waits for a key or a button press (or until no input can come any more);
// button releases are passed over and updates stay queued for the windows
// they name.
void wait_for_key_or_click() {
    Event event;
    while (host.has_input()) {
        if (get_next_event(KEY_EVENTS | BUTTON_EVENTS, &event) && event.type != MOUSE_UP) return;
        wait_for_input();
    }
}

}  // namespace

void show_about_box() {
    AboutPicture picture{};
    if (!read_about_picture(&picture)) return;
    const int32_t width = (picture.width + 7) / 8 * 8;
    // Centred on a cell boundary, moved left when the rounding would push it
    // past the right edge.
    int32_t x = ((SCREEN_WIDTH - picture.width) / 2 + 7) / 8 * 8;
    if (x + width > SCREEN_WIDTH) x = SCREEN_WIDTH - width;
    const int32_t y = (SCREEN_HEIGHT - picture.height) / 2;

    flush_events(KEY_EVENTS | BUTTON_EVENTS);
    Port* kept;
    get_port(&kept);
    const Rect content = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + width),
                          static_cast<int16_t>(y + picture.height)};
    Window* box = new_window(content, ABOUT_FRAME);
    if (!box) {
        mem_free(&picture.pixels);
        return;
    }
    ScreenSaveBlock under{};
    save_screen_area(COORD_SCREEN, clamp_to_screen(box->frame_rect), &under);
    show_window(box);
    set_port(&box->port);
    blit_planar_bitmap(x, y, picture.width, picture.height, picture.pixels);
    mem_free(&picture.pixels);
    draw_lines(width, picture.height);

    wait_for_key_or_click();
    flush_events(KEY_EVENTS | BUTTON_EVENTS);
    dispose_window(box);
    restore_screen_area(&under);
    free_save_chain(&under);
    set_port(kept);
}
