// The BIOS keyboard buffer and flag word, teletype output, the equipment word
// and the time base.
#include "platform/bios.h"

#include <array>
#include <cstdio>

#include "platform/dos.h"
#include "platform/host.h"

namespace {

// The BIOS ring buffer holds 16 words, one always free.
struct KeyboardBuffer {
    std::array<uint16_t, 16> keys;
    std::array<uint16_t, 16> key_flags;  // the flag word when each key came
    int head, tail;
    uint16_t flags;
};

KeyboardBuffer keyboard;
int bells;

int next_slot(int i) { return (i + 1) % static_cast<int>(keyboard.keys.size()); }

}  // namespace

bool bios_key_peek(uint16_t* code) {
    host_pump();
    if (keyboard.head == keyboard.tail) return false;
    *code = keyboard.keys[keyboard.head];
    return true;
}

uint16_t bios_key_read() {
    uint16_t code = 0;
    while (!bios_key_peek(&code))
        if (!host.has_input()) return 0;
    keyboard.head = next_slot(keyboard.head);
    return code;
}

uint16_t bios_next_key_flags() {
    return keyboard.head == keyboard.tail ? 0 : keyboard.key_flags[keyboard.head];
}

uint8_t bios_shift_flags() {
    host_pump();
    return static_cast<uint8_t>(keyboard.flags);
}

uint16_t bios_keyboard_flag_word() {
    host_pump();
    return keyboard.flags;
}

void bios_write_char(char c) {
    if (c == 7) {
        bells++;
        std::fputc('\a', stderr);
    } else {
        std::fputc(c, stdout);
    }
}

int bios_bell_count() { return bells; }

uint16_t bios_equipment_word() {
    int diskettes = !dos_host_path("A:\\").empty() + !dos_host_path("B:\\").empty();
    uint16_t word = 0x0020;  // initial video mode: 80 x 25 colour
    if (diskettes > 0) word |= 0x0001 | static_cast<uint16_t>((diskettes - 1) << 6);
    return word;
}

int32_t timer_ticks() {
    host_pump();
    return host.ticks();
}

void bios_key_push(uint16_t code) {
    int next = next_slot(keyboard.tail);
    if (next == keyboard.head) return;  // full: the BIOS beeps and drops it
    keyboard.keys[keyboard.tail] = code;
    keyboard.key_flags[keyboard.tail] = keyboard.flags;
    keyboard.tail = next;
}

void bios_set_shift_flags(uint16_t flags) { keyboard.flags = flags; }

void bios_clear_keyboard() { keyboard = {}; }
