// The BIOS services the program uses: the keyboard (interrupt 16h and the
// flag word at 0040:0017), teletype output with the bell, the equipment word,
// and the time base (a monotonic clock in ticks of 1/60 s).
#pragma once

#include <cstdint>

// Shift flags (low byte of the keyboard flag word).
inline constexpr uint16_t KB_RIGHT_SHIFT = 0x01;
inline constexpr uint16_t KB_LEFT_SHIFT = 0x02;
inline constexpr uint16_t KB_CTRL = 0x04;
inline constexpr uint16_t KB_ALT = 0x08;

// Key codes are scan code << 8 | code-page-437 character.
// Function 01h: the next key without taking it; false when none waits.
bool bios_key_peek(uint16_t* code);
// Function 00h: takes the next key, waiting for one.
uint16_t bios_key_read();
// The flag word as it stood when the next key was typed (0 when none waits).
uint16_t bios_next_key_flags();
// Function 02h, and the flag word of the BIOS data area (the same bits).
uint8_t bios_shift_flags();
uint16_t bios_keyboard_flag_word();

// Teletype output (interrupt 10h function 0Eh); character 7 rings the bell.
void bios_write_char(char c);
int bios_bell_count();  // bells rung so far

// Interrupt 11h.
uint16_t bios_equipment_word();

// Ticks of 1/60 s since the host started; never jumps back.
int32_t timer_ticks();

// Host side: a key arrives (dropped when the 15-key buffer is full), the
// modifier keys change.
void bios_key_push(uint16_t code);
void bios_set_shift_flags(uint16_t flags);
void bios_clear_keyboard();
