// The mouse driver (interrupt 33h): position and buttons, the event handler,
// show and hide, press and release counts, sensitivity, the graphics cursor.
// The host feeds it movements and button changes; it calls the program's
// handler synchronously, as the driver's interrupt would.
#pragma once

#include <array>
#include <cstdint>

// Handler bits of the event mask (function 0Ch).
inline constexpr uint16_t MOUSE_MOVED = 0x01;
inline constexpr uint16_t MOUSE_LEFT_DOWN = 0x02;
inline constexpr uint16_t MOUSE_LEFT_UP = 0x04;
inline constexpr uint16_t MOUSE_RIGHT_DOWN = 0x08;
inline constexpr uint16_t MOUSE_RIGHT_UP = 0x10;
inline constexpr uint16_t MOUSE_MIDDLE_DOWN = 0x20;
inline constexpr uint16_t MOUSE_MIDDLE_UP = 0x40;

// The program's user routine: button state (bit 0 left, 1 right, 2 middle)
// and the pointer's screen position.
using MouseHandler = void (*)(uint16_t buttons, int16_t x, int16_t y);

struct MouseDriverState {
    int16_t x, y;                     // clamped to the screen
    uint16_t buttons;                 // bit 0 left, 1 right, 2 middle
    int16_t visible;                  // 0 shown; below 0 hidden (functions 1 and 2)
    uint16_t handler_mask;
    MouseHandler handler;
    std::array<uint16_t, 3> presses, releases;  // since the last count query
    std::array<uint16_t, 16> screen_mask;       // AND mask, bit 15 the leftmost pixel
    std::array<uint16_t, 16> cursor_mask;       // XOR mask
    int16_t hot_x, hot_y;
    uint16_t sensitivity_h, sensitivity_v, double_speed;
    bool handler_active;  // a handler call is running: no nested calls
};

extern MouseDriverState mouse_driver;

// Function 0 and 21h: reset; the answer is 0xFFFF (driver present) with the
// number of buttons, or 0 when no driver is installed (a test switch).
uint16_t mouse_driver_reset(uint16_t* buttons);
uint16_t mouse_driver_software_reset(uint16_t* buttons);
void mouse_driver_show();  // function 1
void mouse_driver_hide();  // function 2
// Function 3: position and buttons (pumps the host first).
void mouse_driver_get_state(int16_t* x, int16_t* y, uint16_t* buttons);
// Functions 5 and 6: the count for `button` since the last call, reset to 0.
uint16_t mouse_driver_press_count(int button);
uint16_t mouse_driver_release_count(int button);
// Function 9: the graphics cursor, 16 AND words then 16 XOR words.
void mouse_driver_set_graphics_cursor(int16_t hot_x, int16_t hot_y, const uint16_t masks[32]);
void mouse_driver_set_handler(uint16_t mask, MouseHandler handler);  // function 0Ch
void mouse_driver_set_sensitivity(uint16_t h, uint16_t v, uint16_t threshold);  // function 1Ah

// Host side: the pointer moved, or a button changed.
void mouse_driver_move(int x, int y);
void mouse_driver_set_button(int button, bool down);
// Test switch: pretend no driver is installed.
void mouse_driver_set_present(bool present);
// The pointer composited over a 4-bit screen value at (x, y), or the value
// itself where the cursor does not reach or is hidden.
uint8_t mouse_driver_composite(int x, int y, uint8_t value);
