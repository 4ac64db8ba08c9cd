// The mouse driver: the state the host feeds and the program queries, and
// the calls of the program's handler.
#include "platform/mouse_driver.h"

#include <algorithm>
#include <utility>

#include "platform/host.h"
#include "platform/vga.h"

// Keeps the pointer's state in one shared record that the host writes and the program reads.
// Movements and button changes update the record first and then call the program's handler, if its
// mask asks for that condition. A program that polls instead gets the host pumped before it reads
// the state. The cursor is not drawn into the screen: its shape is blended in pixel by pixel when
// a value is asked for.
MouseDriverState mouse_driver;

namespace {

bool driver_present = true;

// A change that arrives while the handler runs still updates the state and the counts, but its
// call is dropped, not queued.
void call_handler(uint16_t condition) {
    MouseDriverState& m = mouse_driver;
    if (m.handler == nullptr || (m.handler_mask & condition) == 0 || m.handler_active) return;
    m.handler_active = true;
    m.handler(m.buttons, m.x, m.y);
    m.handler_active = false;
}

// Leaves the position and the held buttons alone; only mouse_driver_reset goes on to center the
// pointer. The cursor starts hidden at -1, so one show reveals it.
uint16_t reset_driver(uint16_t* buttons) {
    if (!driver_present) {
        *buttons = 0;
        return 0;
    }
    MouseDriverState& m = mouse_driver;
    m.visible = -1;
    m.handler = nullptr;
    m.handler_mask = 0;
    m.presses = {};
    m.releases = {};
    m.screen_mask.fill(0xFFFF);  // until the program sets a shape, the cursor is see-through
    m.cursor_mask.fill(0);
    m.hot_x = m.hot_y = 0;
    m.sensitivity_h = m.sensitivity_v = 50;
    m.double_speed = 64;
    *buttons = 2;
    return 0xFFFF;
}

}  // namespace

uint16_t mouse_driver_reset(uint16_t* buttons) {
    uint16_t answer = reset_driver(buttons);
    if (answer != 0) {
        mouse_driver.x = VGA_WIDTH / 2;
        mouse_driver.y = VGA_HEIGHT / 2;
    }
    return answer;
}

uint16_t mouse_driver_software_reset(uint16_t* buttons) { return reset_driver(buttons); }

// Hides nest but shows do not pile up: after two hides from 0 it takes two shows to get back, and
// further shows stay at 0.
void mouse_driver_show() {
    if (mouse_driver.visible < 0) mouse_driver.visible++;
}

void mouse_driver_hide() { mouse_driver.visible--; }

void mouse_driver_get_state(int16_t* x, int16_t* y, uint16_t* buttons) {
    host_pump();
    *x = mouse_driver.x;
    *y = mouse_driver.y;
    *buttons = mouse_driver.buttons;
}

uint16_t mouse_driver_press_count(int button) {
    if (button < 0 || button > 2) return 0;
    return std::exchange(mouse_driver.presses[button], 0);
}

uint16_t mouse_driver_release_count(int button) {
    if (button < 0 || button > 2) return 0;
    return std::exchange(mouse_driver.releases[button], 0);
}

void mouse_driver_set_graphics_cursor(int16_t hot_x, int16_t hot_y, const uint16_t masks[32]) {
    std::copy(masks, masks + 16, mouse_driver.screen_mask.begin());
    std::copy(masks + 16, masks + 32, mouse_driver.cursor_mask.begin());
    mouse_driver.hot_x = hot_x;
    mouse_driver.hot_y = hot_y;
}

void mouse_driver_set_handler(uint16_t mask, MouseHandler handler) {
    mouse_driver.handler_mask = mask;
    mouse_driver.handler = handler;
}

void mouse_driver_set_sensitivity(uint16_t h, uint16_t v, uint16_t threshold) {
    mouse_driver.sensitivity_h = h;
    mouse_driver.sensitivity_v = v;
    mouse_driver.double_speed = threshold;
}

void mouse_driver_move(int x, int y) {
    // Clamping before the cast keeps large values from wrapping in 16 bits, and comparing
    // afterwards means that pushing against an edge raises no event.
    auto nx = static_cast<int16_t>(std::clamp(x, 0, VGA_WIDTH - 1));
    auto ny = static_cast<int16_t>(std::clamp(y, 0, VGA_HEIGHT - 1));
    if (nx == mouse_driver.x && ny == mouse_driver.y) return;
    mouse_driver.x = nx;
    mouse_driver.y = ny;
    call_handler(MOUSE_MOVED);
}

void mouse_driver_set_button(int button, bool down) {
    if (button < 0 || button > 2) return;
    auto bit = static_cast<uint16_t>(1 << button);
    // A repeated report of the same state is ignored, so the counts tally real changes.
    if (((mouse_driver.buttons & bit) != 0) == down) return;
    if (down) {
        mouse_driver.buttons |= bit;
        mouse_driver.presses[button]++;
    } else {
        mouse_driver.buttons &= static_cast<uint16_t>(~bit);
        mouse_driver.releases[button]++;
    }
    // Down and up conditions of button b are bits 2b + 1 and 2b + 2.
    call_handler(static_cast<uint16_t>(1 << (2 * button + (down ? 1 : 2))));
}

void mouse_driver_set_present(bool present) { driver_present = present; }

uint8_t mouse_driver_composite(int x, int y, uint8_t value) {
    const MouseDriverState& m = mouse_driver;
    if (m.visible < 0) return value;
    // The hot spot lies on the pointer: with x 100 and hot_x 3 the cursor covers columns 97 to
    // 112.
    int col = x - (m.x - m.hot_x);
    int row = y - (m.y - m.hot_y);
    if (col < 0 || col > 15 || row < 0 || row > 15) return value;
    auto bit = static_cast<uint16_t>(0x8000 >> col);
    // AND comes before XOR: mask bits 0,0 give black, 0,1 white (0x0F), 1,0 the screen's value and
    // 1,1 its inverse.
    if ((m.screen_mask[row] & bit) == 0) value = 0;
    if (m.cursor_mask[row] & bit) value ^= 0x0F;
    return value;
}
