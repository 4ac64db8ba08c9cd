// The mouse driver's services as the program calls them, and the console
// set-up made first at start-up.
#include "platform/extender.h"
#include "platform/mouse_driver.h"
#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/toolbox_internal.h"

namespace {

struct ConsoleState {
    const uint8_t* bios_data_area;            // 0040:0000
    std::array<void (*)(), 3> services;       // console service entries
    bool initialised;
};

ConsoleState console;
uint8_t bios_data_area[256];

void console_nothing() {}

RealModeCall real_mode_call;

}  // namespace

int txtwin_init() {
    console.bios_data_area = bios_data_area;
    if (!console.initialised) {
        console.services.fill(console_nothing);
        console.initialised = true;
    }
    return 0;
}

void set_mouse_event_handler(uint16_t event_mask, void (*handler)(uint16_t, int16_t, int16_t)) {
    mouse_driver_set_handler(event_mask, handler);
}

void set_mouse_sensitivity(int16_t horizontal, int16_t vertical, int16_t threshold) {
    mouse_driver_set_sensitivity(static_cast<uint16_t>(horizontal), static_cast<uint16_t>(vertical),
                                 static_cast<uint16_t>(threshold));
}

// The driver reads the masks from conventional memory: they go through a DOS
// block and a simulated real-mode call of function 9.
void set_mouse_cursor_shape(const uint16_t masks[32], int16_t hot_x, int16_t hot_y) {
    uint16_t segment, selector;
    if (!dpmi_alloc_dos_memory(4, &segment, &selector)) return;
    real_mode_call = {};
    real_mode_call.ebx = static_cast<uint32_t>(static_cast<int32_t>(hot_x));
    real_mode_call.ecx = static_cast<uint32_t>(static_cast<int32_t>(hot_y));
    real_mode_call.eax = 9;
    real_mode_call.es = segment;
    uint8_t* block = dpmi_selector_memory(selector);
    for (int i = 0; i < 32; i++) {
        block[2 * i] = static_cast<uint8_t>(masks[i]);
        block[2 * i + 1] = static_cast<uint8_t>(masks[i] >> 8);
    }
    dpmi_simulate_real_mode_interrupt(0x33, 0, &real_mode_call);
    dpmi_free_dos_memory(selector);
}

int16_t reset_mouse_driver() {
    uint16_t buttons;
    return mouse_driver_software_reset(&buttons) == 0xFFFF ? static_cast<int16_t>(buttons) : 0;
}
