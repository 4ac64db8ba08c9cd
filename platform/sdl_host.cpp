// The SDL2 host: a resizable window showing 640 x 480 scaled by a whole factor, the planes
// presented through the palette with the pointer composited on top, and
// SDL's mouse, keys and text turned into driver reports and BIOS codes.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/bios.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "platform/mouse_driver.h"
#include "platform/vga.h"

namespace {

// What the pointer looked like in the last frame presented.
struct PointerLook {
    int16_t x, y, visible, hot_x, hot_y;
    std::array<uint16_t, 16> screen_mask, cursor_mask;
    bool operator==(const PointerLook&) const = default;
};

PointerLook pointer_look() {
    const MouseDriverState& m = mouse_driver;
    return {m.x, m.y, m.visible, m.hot_x, m.hot_y, m.screen_mask, m.cursor_mask};
}

struct SdlState {
    SDL_Window* window;
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    std::array<uint32_t, VGA_WIDTH * VGA_HEIGHT> frame;
    int32_t presented_at;  // the tick of the last frame presented
    uint32_t presented_changes;  // vga.changes then
    PointerLook presented_pointer;
    bool presented;              // the window shows the last frame presented
    int close_requests;
};

SdlState sdl;
const auto start_time = std::chrono::steady_clock::now();

int64_t elapsed_ms() {
    auto elapsed = std::chrono::steady_clock::now() - start_time;
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

int32_t sdl_ticks() { return static_cast<int32_t>(elapsed_ms() * 60 / 1000); }

// SDL falls back to drivers that show nothing when there is no display;
// the program then ran unseen. Those are taken only when asked for by name.
bool refuse_invisible_driver(std::string* error) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!driver || (asked && *asked)) return false;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy") return false;
    *error = "no display to open the window on: run it in a desktop session (DISPLAY or "
             "WAYLAND_DISPLAY), or headless with --headless";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

bool open_sdl_display(std::string* error) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = SDL_GetError();
        return false;
    }
    if (refuse_invisible_driver(error)) return false;
    int scale = 1;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
        scale = std::max(1, std::min((mode.w - 64) / VGA_WIDTH, (mode.h - 96) / VGA_HEIGHT));
    sdl.window = SDL_CreateWindow("PlexoII", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, VGA_WIDTH * scale,
                                  VGA_HEIGHT * scale, SDL_WINDOW_RESIZABLE);
    if (sdl.window) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, 0);
    // The picture keeps the largest whole scale that fits the window,
    // centred on black; SDL maps the pointer through the same scale.
    if (sdl.renderer) {
        SDL_RenderSetLogicalSize(sdl.renderer, VGA_WIDTH, VGA_HEIGHT);
        SDL_RenderSetIntegerScale(sdl.renderer, SDL_TRUE);
        sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                        VGA_WIDTH, VGA_HEIGHT);
    }
    if (!sdl.texture) {
        *error = SDL_GetError();
        return false;
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    return true;
}

void close_sdl_display() {
    if (sdl.texture) SDL_DestroyTexture(sdl.texture);
    if (sdl.renderer) SDL_DestroyRenderer(sdl.renderer);
    if (sdl.window) SDL_DestroyWindow(sdl.window);
    sdl.texture = nullptr;
    sdl.renderer = nullptr;
    sdl.window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void present_frame() {
    std::array<uint32_t, 16> colours;
    for (int i = 0; i < 16; i++) {
        DacColour c = vga_display_colour(static_cast<uint8_t>(i));
        auto scale = [](uint8_t v) { return static_cast<uint32_t>((v * 255 + 31) / 63); };
        colours[i] = 0xFF000000u | scale(c.red) << 16 | scale(c.green) << 8 | scale(c.blue);
    }
    for (int y = 0; y < VGA_HEIGHT; y++) {
        for (int cell = 0; cell < VGA_BYTES_PER_LINE; cell++) {
            int offset = y * VGA_BYTES_PER_LINE + cell;
            uint8_t p0 = vga.planes[0][offset], p1 = vga.planes[1][offset];
            uint8_t p2 = vga.planes[2][offset], p3 = vga.planes[3][offset];
            uint32_t* out = &sdl.frame[offset * 8];
            for (int bit = 7; bit >= 0; bit--)
                *out++ = colours[(p0 >> bit & 1) | (p1 >> bit & 1) << 1 | (p2 >> bit & 1) << 2 | (p3 >> bit & 1) << 3];
        }
    }
    // The pointer: only the 16 x 16 box under its shape can change.
    int left = mouse_driver.x - mouse_driver.hot_x, top = mouse_driver.y - mouse_driver.hot_y;
    for (int y = std::max(0, top); y < std::min(VGA_HEIGHT, top + 16); y++)
        for (int x = std::max(0, left); x < std::min(VGA_WIDTH, left + 16); x++)
            sdl.frame[y * VGA_WIDTH + x] = colours[mouse_driver_composite(x, y, vga_pixel(x, y))];
    SDL_UpdateTexture(sdl.texture, nullptr, sdl.frame.data(), VGA_WIDTH * sizeof(uint32_t));
    SDL_RenderClear(sdl.renderer);
    SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, nullptr);
    SDL_RenderPresent(sdl.renderer);
}

uint16_t shift_flags_of(SDL_Keymod mod) {
    uint16_t flags = 0;
    if (mod & KMOD_RSHIFT) flags |= KB_RIGHT_SHIFT;
    if (mod & KMOD_LSHIFT) flags |= KB_LEFT_SHIFT;
    if (mod & KMOD_CTRL) flags |= KB_CTRL;
    if (mod & KMOD_ALT) flags |= KB_ALT;
    return flags;
}

// Keys that come without text: named keys and Ctrl or Alt combinations.
uint16_t bios_code_of_key(const SDL_KeyboardEvent& key) {
    SDL_Keycode sym = key.keysym.sym;
    uint16_t mod = key.keysym.mod;
    bool ctrl = mod & KMOD_CTRL, alt = mod & KMOD_ALT, shift = mod & KMOD_SHIFT;
    if ((ctrl || alt) && sym >= 0 && sym < 128 && std::isalnum(sym))
        return ctrl ? bios_code_with_ctrl(static_cast<char>(sym)) : bios_code_with_alt(static_cast<char>(sym));
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return bios_code_for_name("Enter");
        case SDLK_ESCAPE: return bios_code_for_name("Esc");
        case SDLK_TAB: return shift ? 0x0F00 : bios_code_for_name("Tab");
        case SDLK_BACKSPACE: return ctrl ? 0x0E7F : bios_code_for_name("Backspace");
        case SDLK_DELETE: return bios_code_for_name("Delete");
        case SDLK_INSERT: return bios_code_for_name("Insert");
        case SDLK_HOME: return bios_code_for_name("Home");
        case SDLK_END: return bios_code_for_name("End");
        case SDLK_PAGEUP: return bios_code_for_name("PgUp");
        case SDLK_PAGEDOWN: return bios_code_for_name("PgDn");
        case SDLK_LEFT: return bios_code_for_name("Left");
        case SDLK_RIGHT: return bios_code_for_name("Right");
        case SDLK_UP: return bios_code_for_name("Up");
        case SDLK_DOWN: return bios_code_for_name("Down");
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F10) return static_cast<uint16_t>((0x3B + sym - SDLK_F1) << 8);
    return 0;
}

void take_event(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            mouse_driver_move(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            mouse_driver_move(e.button.x, e.button.y);
            mouse_driver_set_button(button, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_KEYDOWN:
            bios_set_shift_flags(shift_flags_of(static_cast<SDL_Keymod>(e.key.keysym.mod)));
            if (uint16_t code = bios_code_of_key(e.key)) bios_key_push(code);
            break;
        case SDL_KEYUP:
            bios_set_shift_flags(shift_flags_of(SDL_GetModState()));
            break;
        case SDL_TEXTINPUT:
            if (SDL_GetModState() & (KMOD_CTRL | KMOD_ALT)) break;
            for (char c : cp437_from_utf8(e.text.text)) bios_key_push(bios_code_for_char(static_cast<uint8_t>(c)));
            break;
        case SDL_WINDOWEVENT:
            // Resized, restored or uncovered: the picture is presented anew.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED)
                sdl.presented = false;
            break;
        case SDL_QUIT:
            // Closing the window asks the program to quit (its Ctrl+Q); a
            // second request ends the process.
            if (++sdl.close_requests > 1) std::exit(0);
            bios_key_push(bios_code_with_ctrl('q'));
            break;
    }
}

bool frame_changed() {
    return !sdl.presented || vga.changes != sdl.presented_changes || !(pointer_look() == sdl.presented_pointer);
}

// At most one frame a tick, and only when the planes, the palette or the
// pointer changed since the last one.
void present_if_changed() {
    const int32_t now = sdl_ticks();
    if (sdl.presented && now == sdl.presented_at) return;
    if (!frame_changed()) return;
    const PointerLook pointer = pointer_look();
    present_frame();
    sdl.presented = true;
    sdl.presented_at = now;
    sdl.presented_changes = vga.changes;
    sdl.presented_pointer = pointer;
}

void pump_sdl() {
    if (!sdl.window) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) take_event(e);
    present_if_changed();
}

// Sleeps until an event comes or tick `until` begins (the next tick when
// `until` is already here, or when a change waits to be presented).
void wait_sdl(int32_t until) {
    if (!sdl.window) return;
    present_if_changed();
    const int64_t now_ms = elapsed_ms();
    const int32_t now = static_cast<int32_t>(now_ms * 60 / 1000);
    const int32_t target = frame_changed() ? now + 1 : std::max(until, now + 1);
    const int64_t target_ms = (static_cast<int64_t>(target) * 1000 + 59) / 60;
    const int timeout = static_cast<int>(std::clamp<int64_t>(target_ms - now_ms, 1, 1000));
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, timeout)) {
        take_event(e);
        while (SDL_PollEvent(&e)) take_event(e);
    }
    present_if_changed();
}

bool sdl_has_input() { return sdl.window != nullptr; }

}  // namespace

const HostOps sdl_host = {"sdl", open_sdl_display, close_sdl_display, pump_sdl, sdl_ticks, sdl_has_input, wait_sdl};
