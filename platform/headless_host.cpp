// The headless host: a virtual clock, and the script player that feeds the
// mouse driver and the BIOS at the ticks the script gives.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/extender.h"
#include "platform/host.h"
#include "platform/mouse_driver.h"

namespace {

// A loop that polls without ever waiting would hold the clock still for
// good; after this many polls in a row a tick passes all the same.
constexpr int32_t POLLS_PER_FORCED_TICK = 100000;

struct HeadlessState {
    int32_t now;
    int32_t polls_since_wait;
    bool playing;
    std::vector<ScriptAction> actions;
    size_t next;
    void (*at_end)();
};

HeadlessState headless;

bool open_headless_display(std::string*) { return true; }
void close_headless_display() {}
int32_t headless_ticks() { return headless.now; }
bool headless_has_input() { return headless.playing; }

void perform(const ScriptAction& a) {
    switch (a.kind) {
        case ScriptAction::Kind::move:
            mouse_driver_move(a.x, a.y);
            break;
        case ScriptAction::Kind::down:
        case ScriptAction::Kind::up:
            mouse_driver_move(a.x, a.y);
            mouse_driver_set_button(0, a.kind == ScriptAction::Kind::down);
            break;
        case ScriptAction::Kind::key:
            bios_key_push(a.value);
            break;
        case ScriptAction::Kind::modifiers:
            bios_set_shift_flags(a.value);
            break;
        case ScriptAction::Kind::end:
            break;
        case ScriptAction::Kind::dump: {
            const std::string& path = a.name;  // the dump's host path, made when the script was started
            if (!write_screen_dump(path)) {
                std::fprintf(stderr, "plexo2: cannot write the screen dump %s\n", path.c_str());
                std::exit(2);
            }
            break;
        }
    }
}

bool perform_due_actions() {
    bool any = false;
    while (headless.next < headless.actions.size() && headless.actions[headless.next].when <= headless.now) {
        perform(headless.actions[headless.next++]);
        any = true;
    }
    return any;
}

// A run with a fault hook's setting tells at its end how many calls it
// counted, so that a test knows how far the hooks reach.
void report_fault_counts() {
    std::fprintf(stderr, "plexo2: %ld allocations and %ld file calls counted\n", extender_allocation_count(),
                 dos_file_call_count());
}

// Once the script has been played out, the next poll ends the run.
bool end_when_played_out() {
    if (headless.next < headless.actions.size()) return false;
    if (headless.at_end) {
        headless.at_end();
        return true;
    }
    std::fflush(stdout);
    std::exit(0);
}

// The clock moves to `until`, or to the next scripted action when that
// comes sooner, and by one tick at least.
void advance_clock(int32_t until) {
    int32_t to = std::max(until, headless.now + 1);
    if (headless.next < headless.actions.size()) to = std::min(to, headless.actions[headless.next].when);
    headless.now = std::max(to, headless.now + 1);
    headless.polls_since_wait = 0;
}

// A poll performs what is due at this tick; time stands still.
void pump_headless() {
    if (!headless.playing) return;
    if (perform_due_actions()) return;
    if (end_when_played_out()) return;
    if (++headless.polls_since_wait < POLLS_PER_FORCED_TICK) return;
    advance_clock(headless.now + 1);
    perform_due_actions();
}

void wait_headless(int32_t until) {
    if (!headless.playing) return;
    if (perform_due_actions()) return;
    if (end_when_played_out()) return;
    advance_clock(until);
    perform_due_actions();
}

constexpr HostOps headless_ops = {
    "headless", open_headless_display, close_headless_display, pump_headless, headless_ticks, headless_has_input,
    wait_headless,
};

}  // namespace

const HostOps headless_host = headless_ops;
HostOps host = headless_ops;

void headless_set_ticks(int32_t ticks) { headless.now = ticks; }
void headless_advance_ticks(int32_t ticks) { headless.now += ticks; }

void start_headless_script(std::vector<ScriptAction> actions, const std::string& dump_dir, void (*at_end)()) {
    int32_t start = headless.now;
    for (ScriptAction& a : actions) {
        a.when += start;
        if (a.kind == ScriptAction::Kind::dump) a.name = dump_dir + "/" + a.name + ".bmp";
    }
    headless.actions = std::move(actions);
    headless.next = 0;
    headless.at_end = at_end;
    headless.playing = true;
    static bool reporting = false;
    if (!reporting && (std::getenv("PLEXO2_FAIL_ALLOC") || std::getenv("PLEXO2_FAIL_FILE"))) {
        reporting = true;
        std::atexit(report_fault_counts);
    }
}

void stop_headless_script() {
    headless.playing = false;
    headless.actions.clear();
    headless.next = 0;
}
