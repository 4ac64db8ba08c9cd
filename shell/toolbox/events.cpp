// The event queues: buttons from the mouse driver's user routine, keys
// polled from the BIOS, and window updates; one stream with one time base.
#include <algorithm>

#include "platform/bios.h"
#include "platform/host.h"
#include "platform/mouse_driver.h"
#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/toolbox_internal.h"
#include "shell/toolbox/windows.h"

// Button, key and update events wait in three fixed queues, and get_next_event and event_available
// hand them out as one stream. The mouse driver calls mouse_event_callback, which fills the button
// queue; keys enter only when poll_keyboard runs; post_update_event adds window updates. The
// shared input record holds the last mouse position, the button state, the cursor and the tick
// origin. init_mouse must run before button events can arrive.
InputState input;
void (*copy_screen_hook)();

namespace {

template <int N>
struct EventQueue {
    std::array<Event, N> events;
    int count;

    bool full() const { return count == N; }
    // A full queue drops the new event silently and keeps the older ones.
    void append(const Event& e) {
        if (!full()) events[count++] = e;
    }
    // Callers test count first, since an empty queue has no event to return. The rest move down
    // one place, so index 0 stays the oldest.
    Event take() {
        Event first = events[0];
        std::copy(events.begin() + 1, events.begin() + count, events.begin());
        count--;
        return first;
    }
};

EventQueue<MOUSE_QUEUE_SIZE> mouse_queue;
EventQueue<KEY_QUEUE_SIZE> key_queue;
EventQueue<UPDATE_QUEUE_SIZE> update_queue;

int16_t keyboard_flags() { return static_cast<int16_t>(bios_keyboard_flag_word()); }

void fill_null_event(Event* out) {
    *out = {};
    out->type = NULL_EVENT;
    out->where = input.mouse_position;
    out->modifiers = keyboard_flags();
}

// F3 anywhere the keyboard is polled: a picture of the whole screen to the
// clipboard. The picture may poll the keyboard itself; that poll passes.
void apply_f3_rule() {
    static bool copying = false;
    uint16_t code;
    // The key is only peeked at until it proves to be F3, so other keys stay in the BIOS. F3 is
    // consumed even when no hook is set.
    if (copying || !bios_key_peek(&code) || code != 0x3D00) return;
    bios_key_read();
    copying = true;
    if (copy_screen_hook) copy_screen_hook();
    copying = false;
}

}  // namespace

// ------------------------------------------------------------------ mouse

void init_mouse() {
    input.cursor_shown = 0;
    // With no current cursor, set_mouse_cursor below cannot return early, so the driver does get
    // the arrow.
    input.current_cursor = nullptr;
    mouse_reset();
    set_mouse_event_handler(0x7F, mouse_event_callback);
    set_mouse_sensitivity(60, 60, 200);
    set_mouse_cursor(&arrow_cursor);
}

void mouse_reset() {
    uint16_t buttons;
    mouse_driver_reset(&buttons);
}

void show_mouse_cursor() {
    if (input.cursor_shown) return;
    input.cursor_shown = 255;
    mouse_driver_show();
}

void hide_mouse_cursor() {
    if (!input.cursor_shown) return;
    input.cursor_shown = 0;
    mouse_driver_hide();
}

void set_mouse_cursor(const Cursor* cursor) {
    if (cursor == input.current_cursor) return;
    input.current_cursor = cursor;
    // The driver ANDs the screen with the first 16 rows and XORs it with the last 16. Mask 1 with
    // data 1 gives 0 and 0, black; mask 1 with data 0 gives 0 and 1, white; mask 0 gives 1 and 0,
    // the screen unchanged.
    uint16_t masks[32];
    for (int row = 0; row < 16; row++) {
        masks[row] = static_cast<uint16_t>(~cursor->mask[row]);
        masks[16 + row] = static_cast<uint16_t>(cursor->mask[row] & ~cursor->data[row]);
    }
    set_mouse_cursor_shape(masks, cursor->hot_column, cursor->hot_row);
}

void get_mouse_position(Point* where) {
    int16_t x, y;
    uint16_t buttons;
    mouse_driver_get_state(&x, &y, &buttons);
    *where = global_to_local({x, y});
}

uint8_t is_mouse_button_down() {
    apply_f3_rule();
    int16_t x, y;
    uint16_t buttons;
    mouse_driver_get_state(&x, &y, &buttons);
    return (buttons & 1) ? 255 : 0;
}

void clear_mouse_button_counts() {
    mouse_driver_press_count(0);
    mouse_driver_release_count(0);
}

void mouse_event_callback(uint16_t buttons, int16_t x, int16_t y) {
    input.mouse_position = {x, y};
    bool left_down = buttons & 1;
    // Movement and the other buttons change only the position; an event is queued when the left
    // button's state flips.
    if (left_down == (input.button_is_down != 0)) return;
    Event e{};
    e.type = left_down ? MOUSE_DOWN : MOUSE_UP;
    e.where = input.mouse_position;
    e.modifiers = bios_shift_flags();
    // The time stays 0 here; get_next_event stamps it as the event is taken.
    mouse_queue.append(e);
    // Updated even when the queue was full, so the next flip is still recognised.
    input.button_is_down = left_down ? 255 : 0;
}

// --------------------------------------------------------------- keyboard

void poll_keyboard() {
    apply_f3_rule();
    uint16_t code;
    if (!bios_key_peek(&code)) return;
    // The flags as the key was typed: the host may have moved on since.
    auto flags = static_cast<int16_t>(bios_next_key_flags());
    bios_key_read();
    // The key has already left the BIOS buffer, so with a full queue it is lost.
    if (key_queue.full()) return;
    Event e{};
    e.type = KEY_DOWN;
    e.message = static_cast<int16_t>(code);
    e.where = input.mouse_position;
    e.when = get_tick_count();
    e.modifiers = flags;
    key_queue.append(e);
}

char control_key_command(const Event& event) {
    int c = event.message & 0xFF;
    // Ctrl+C arrives as character 3 and gives 3 + 0x60 = 'c'. The modifier test is needed because
    // Tab and Enter, 9 and 13, also fall in this range.
    if (!(event.modifiers & CTRL_KEY) || c < 1 || c > 26) return 0;
    return static_cast<char>(c + 0x60);
}

// ---------------------------------------------------------------- updates

void post_update_event(Window* window) {
    if (window == nullptr || update_queue.full()) return;
    // One waiting update per window is enough; a second request adds nothing.
    for (int i = 0; i < update_queue.count; i++)
        if (update_queue.events[i].message == window->id) return;
    Event e{};
    e.type = UPDATE_EVENT;
    e.message = window->id;
    e.where = input.mouse_position;
    e.when = get_tick_count();
    e.modifiers = keyboard_flags();
    update_queue.append(e);
}

void remove_window_updates(const Window* window) {
    if (window == nullptr) return;
    auto& q = update_queue;
    auto end = std::remove_if(q.events.begin(), q.events.begin() + q.count,
                              [&](const Event& e) { return e.message == window->id; });
    q.count = static_cast<int>(end - q.events.begin());
}

// ----------------------------------------------------------------- stream

uint8_t get_next_event(int16_t mask, Event* out) {
    // Updates come before buttons and keys here, while event_available looks at them last. The
    // keyboard is polled first, so a key is queued even when an update is returned.
    if (mask & UPDATE_EVENTS) {
        poll_keyboard();
        if (update_queue.count > 0) {
            *out = update_queue.take();
            return 255;
        }
    }
    if ((mask & BUTTON_EVENTS) && mouse_queue.count > 0) {
        *out = mouse_queue.take();
        out->when = get_tick_count();
        clear_mouse_button_counts();
        return 255;
    }
    if (mask & KEY_EVENTS) {
        poll_keyboard();
        if (key_queue.count > 0) {
            *out = key_queue.take();
            return 255;
        }
    }
    fill_null_event(out);
    return 0;
}

// Copies the oldest matching event and leaves it queued. A mouse event seen this way still has a
// time of 0.
uint8_t event_available(int16_t mask, Event* out) {
    poll_keyboard();
    if ((mask & BUTTON_EVENTS) && mouse_queue.count > 0) {
        *out = mouse_queue.events[0];
        return 255;
    }
    if ((mask & KEY_EVENTS) && key_queue.count > 0) {
        *out = key_queue.events[0];
        return 255;
    }
    if ((mask & UPDATE_EVENTS) && update_queue.count > 0) {
        *out = update_queue.events[0];
        return 255;
    }
    fill_null_event(out);
    return 0;
}

void flush_events(int16_t mask) {
    if (mask & KEY_EVENTS) key_queue.count = 0;
    if (mask & BUTTON_EVENTS) mouse_queue.count = 0;
    if (mask & UPDATE_EVENTS) update_queue.count = 0;
}

int32_t get_tick_count() {
    int32_t now = timer_ticks();
    if (!input.tick_origin_set) {
        // A first call at timer tick 605 sets the origin to 600 and returns 5.
        input.tick_origin = now - now % 60;  // the first call's whole second
        input.tick_origin_set = true;
    }
    return now - input.tick_origin;
}

void wait_until_tick(int32_t tick) {
    get_tick_count();  // sets the origin on the first call
    // The argument counts from the origin, so adding it gives the timer's own count.
    host_wait(tick + input.tick_origin);
}

void wait_for_input() { wait_until_tick(get_tick_count() + 1); }

void wait_for_event() {
    Event waiting;
    // Returns after one wait even when nothing has arrived, so callers must look for the event
    // themselves.
    if (!event_available(EVERY_EVENT, &waiting)) wait_for_input();
}

int mouse_queue_count() { return mouse_queue.count; }
int key_queue_count() { return key_queue.count; }
int update_queue_count() { return update_queue.count; }

bool input_can_arrive() { return host.has_input(); }
