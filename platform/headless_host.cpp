// The headless host: a virtual clock, and the script player that feeds the
// mouse driver and the BIOS at the ticks the script gives.
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/bios.h"
#include "platform/host.h"
#include "platform/mouse_driver.h"

namespace {

struct HeadlessState {
    int32_t now;
    bool playing;
    std::vector<ScriptAction> actions;
    size_t next;
    std::string dump_dir;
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
            std::string path = headless.dump_dir + "/" + a.name + ".bmp";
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

// A poll that finds nothing due lets one tick pass; once the script has been
// played out, the next poll ends the run.
void pump_headless() {
    if (!headless.playing) return;
    if (perform_due_actions()) return;
    if (headless.next == headless.actions.size()) {
        if (headless.at_end) {
            headless.at_end();
            return;
        }
        std::fflush(stdout);
        std::exit(0);
    }
    headless.now++;
    perform_due_actions();
}

constexpr HostOps headless_ops = {
    "headless", open_headless_display, close_headless_display, pump_headless, headless_ticks, headless_has_input,
};

}  // namespace

const HostOps headless_host = headless_ops;
HostOps host = headless_ops;

void headless_set_ticks(int32_t ticks) { headless.now = ticks; }
void headless_advance_ticks(int32_t ticks) { headless.now += ticks; }

void start_headless_script(std::vector<ScriptAction> actions, const std::string& dump_dir, void (*at_end)()) {
    int32_t start = headless.now;
    for (ScriptAction& a : actions) a.when += start;
    headless.actions = std::move(actions);
    headless.next = 0;
    headless.dump_dir = dump_dir;
    headless.at_end = at_end;
    headless.playing = true;
}

void stop_headless_script() {
    headless.playing = false;
    headless.actions.clear();
    headless.next = 0;
}
