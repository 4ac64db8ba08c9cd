// The screen toolbox: the records and operations that every other part of
// the program draws and reads input through.
#pragma once

#include <array>
#include <cstdint>

#include "shell/toolbox/dialogs.h"
#include "shell/toolbox/file_helpers.h"
#include "shell/toolbox/fonts.h"
#include "shell/toolbox/menus.h"
#include "shell/toolbox/messages.h"
#include "shell/toolbox/ports.h"
#include "shell/toolbox/raster.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/windows.h"

// ------------------------------------------------------------------ memory

inline constexpr int32_t RESERVE_BLOCK_SIZE = 64000;

struct MemoryReserve {
    std::array<void*, 3> reserve;  // first, second, third; null when given up
    uint8_t low_memory;            // 255: a failure since the main loop last warned
    uint8_t reserve_spent;         // 255: at least one block is missing
    uint8_t probing;               // 255: failures have no side effects
    int64_t bytes_requested;       // statistics only
    void* alert_block;             // ALERT_RESERVE_SIZE bytes kept for one alert; null when given up
};

extern MemoryReserve memory_reserve;

// A zeroed block, or null. A failure gives up one reserve block and retries
// requests below 64,000 bytes once.
void* mem_alloc(int32_t size);
// Frees *p (nothing when null), clears it, then takes back missing reserve
// blocks, unless p is a reserve slot or the heap is being probed.
void mem_free(void** p);
// The block kept for alerts, so that a question (above all the one before
// quitting) can be asked when the heap has nothing left: given up by an
// alert that finds no memory (false when it was not held), taken back
// after it and at the end of start-up.
inline constexpr int32_t ALERT_RESERVE_SIZE = 8000;
bool give_up_alert_reserve();
void take_alert_reserve();
template <typename T>
void mem_free(T** p) {
    void* v = *p;
    mem_free(&v);
    *p = nullptr;
}

// Huge blocks are flat here: the arithmetic is plain pointer arithmetic.
inline uint8_t* add_bytes_to_huge_ptr(void* p, int32_t n) { return static_cast<uint8_t*>(p) + n; }
inline uint8_t* huge_ptr_add_words(void* p, int32_t n) { return add_bytes_to_huge_ptr(p, 2 * n); }
inline uint8_t* huge_ptr_add_dwords(void* p, int32_t n) { return add_bytes_to_huge_ptr(p, 4 * n); }
void fill_huge_block(void* p, uint8_t value, int32_t n);
void copy_huge_block(void* destination, const void* source, int32_t n);

// ------------------------------------------------------------------ events

enum : int16_t { NULL_EVENT = 0, MOUSE_DOWN = 1, MOUSE_UP = 2, KEY_DOWN = 4, UPDATE_EVENT = 8 };

// Event classes of the masks.
inline constexpr int16_t KEY_EVENTS = 0x01;
inline constexpr int16_t BUTTON_EVENTS = 0x02;
inline constexpr int16_t UPDATE_EVENTS = 0x04;
inline constexpr int16_t EVERY_EVENT = 15;

// Modifier bits.
inline constexpr int16_t RIGHT_SHIFT_KEY = 0x01;
inline constexpr int16_t LEFT_SHIFT_KEY = 0x02;
inline constexpr int16_t CTRL_KEY = 0x04;
inline constexpr int16_t ALT_KEY = 0x08;

// The BIOS codes (scan code << 8 | character) of the keys read by name.
inline constexpr int32_t ESC_KEY_CODE = 0x011B;
inline constexpr int32_t ENTER_KEY_CODE = 0x1C0D;
inline constexpr int32_t UP_KEY_CODE = 0x4800;
inline constexpr int32_t DOWN_KEY_CODE = 0x5000;
inline constexpr int32_t LEFT_KEY_CODE = 0x4B00;
inline constexpr int32_t RIGHT_KEY_CODE = 0x4D00;
inline constexpr int32_t DELETE_KEY_CODE = 0x5300;
inline constexpr int32_t HOME_KEY_CODE = 0x4700;
inline constexpr int32_t END_KEY_CODE = 0x4F00;

struct Event {
    int16_t type;
    int32_t message;   // key: the BIOS code, sign-extended from 16 bits;
                       // update: the id of the window to redraw (window_from_id)
    int16_t modifiers;
    Point where;       // screen position of the pointer
    int32_t when;      // ticks of 1/60 s
};

// A 16 x 16 pointer: a pixel with its mask bit set is black where its data
// bit is set and white where it is clear; elsewhere the screen shows through.
struct Cursor {
    std::array<uint16_t, 16> data;  // one row each, the leftmost pixel in the high bit
    std::array<uint16_t, 16> mask;
    int16_t hot_row, hot_column;
};

extern const Cursor arrow_cursor;

struct InputState {
    Point mouse_position;          // screen coordinates, as last reported by the driver
    uint8_t button_is_down;        // 255 while the left button is down
    uint8_t cursor_shown;          // 255 while the pointer is shown
    const Cursor* current_cursor;
    int32_t tick_origin;
    bool tick_origin_set;
    // Double clicks, as the main loop reads them: a press within
    // double_click_time ticks of the last release and less than 5 pixels
    // from it (|dx| + |dy|).
    int32_t last_up_time;
    Point last_up_where;
    int32_t last_down_time;
    int32_t double_click_time = 10;
    uint8_t is_double_click;  // 255: the press being handled is a double click
    int16_t last_modifiers;   // the modifier word the idle loop last saw
};

extern InputState input;

// F3, wherever the keyboard is polled: a picture of the whole screen to the
// clipboard. Installed by the application at start-up; F3 is only taken
// from the keyboard while it is null.
extern void (*copy_screen_hook)();

void init_mouse();
void show_mouse_cursor();
void hide_mouse_cursor();
void set_mouse_cursor(const Cursor* cursor);
void get_mouse_position(Point* where);  // local coordinates of the current port
uint8_t is_mouse_button_down();

// One update per window: a window already waiting is not queued again.
void post_update_event(Window* window);
uint8_t get_next_event(int16_t mask, Event* out);
uint8_t event_available(int16_t mask, Event* out);
void flush_events(int16_t mask);
char control_key_command(const Event& event);
int32_t get_tick_count();
// The program has nothing to do until input arrives or tick `tick` (of
// get_tick_count) comes, whichever is first; time passes only in these
// waits, as on the machine, where working on an event takes no visible
// time. wait_for_input waits for the next tick at most; wait_for_event
// does the same unless an event already waits in a queue.
void wait_until_tick(int32_t tick);
void wait_for_input();
void wait_for_event();
// Input can still come: false once a headless script has run out, so that
// a loop waiting for an answer gives up.
bool input_can_arrive();

// ----------------------------------------------------- mouse driver services

int txtwin_init();
int16_t reset_mouse_driver();

// ------------------------------------------------- alerts and message boxes

void set_alert_text(const char* a, const char* b, const char* c, const char* d);
// The number of the button chosen (1, 2 or 3), or ALERT_NOT_SHOWN when
// memory ran out for the alert: no answer at all, which a caller never
// takes for one of the buttons.
inline constexpr int16_t ALERT_NOT_SHOWN = 0;
int16_t run_alert(int16_t type);
void show_message_box(const char* text);
