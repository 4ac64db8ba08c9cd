// The host that presents the emulated machine: a table of a few operations,
// headless by default; the SDL2 host fills it with a window. Every input
// query of the platform (mouse state, keyboard, clock) pumps the host first,
// so the program's polling loops see input arrive as the interrupts would
// deliver it. Time passes while the program waits (host_wait), as on the
// machine, where working on an event takes no visible time: the headless
// clock moves only there, and the SDL host sleeps there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HostOps {
    const char* name;
    // Opens the display for the graphics library; false with a reason.
    bool (*open_display)(std::string* error);
    void (*close_display)();
    // Takes the host's pending input into the mouse driver and the BIOS.
    void (*pump)();
    // Ticks of 1/60 s since the start.
    int32_t (*ticks)();
    // Whether input can still arrive (a waiting read gives up otherwise).
    bool (*has_input)();
    // Waits until input arrives or the clock reaches tick `until`, whichever
    // comes first; at least one tick passes when no input is due.
    void (*wait)(int32_t until);
};

extern HostOps host;

// Reentry-safe pump: a pump started inside a pump does nothing. After
// SIGINT or SIGTERM (see host_catch_signals) the pump closes the display
// and ends the process with 128 + the signal's number.
void host_pump();
// The program has nothing to do until input arrives or tick `until` comes
// (the next tick when `until` is not later than now).
void host_wait(int32_t until);
// Makes SIGINT and SIGTERM end the program at its next pump; a second
// signal ends it at once.
void host_catch_signals();

// The headless host: a virtual clock that only the program's waits move.
extern const HostOps headless_host;
// Test control of the virtual clock.
void headless_set_ticks(int32_t ticks);
void headless_advance_ticks(int32_t ticks);

// A script of events for the headless host (see run_headless_script).
struct ScriptAction {
    enum class Kind : uint8_t { move, down, up, key, modifiers, dump, end };  // end: after the last wait
    int32_t when;  // tick at which it happens
    Kind kind;
    int16_t x, y;
    uint16_t value;    // key code, or shift flags for `modifiers`
    std::string name;  // dump name
};
// Parses a script; on an unknown or malformed line answers false with a
// message naming the line.
bool parse_script(const std::string& text, std::vector<ScriptAction>* actions, std::string* error);
// Makes the headless host play `actions`, writing dumps into `dump_dir`; when
// the last action has happened and the program polls again, `at_end` runs:
// by default the process ends with exit code 0. Tests that play a script in
// their own process stop it before it runs out.
void start_headless_script(std::vector<ScriptAction> actions, const std::string& dump_dir,
                           void (*at_end)() = nullptr);
void stop_headless_script();

// The SDL2 host (a window of 640 x 480 scaled by a whole factor).
extern const HostOps sdl_host;

// Writes the screen as a 4-bit BMP of the pixel values with the current
// palette, without the pointer. False when the file cannot be written or
// the host has no memory for the picture.
bool write_screen_dump(const std::string& host_path);

// Where the program lives and writes, in DOS form.
std::string host_program_path();          // the executable's full path
std::string host_user_data_directory();   // created when missing

// Host options of the command line (--headless --script FILE --dump-dir DIR);
// the remaining arguments, in DOS form, follow the program path. Answers 0,
// or an exit code after a message on standard error.
int host_start(int argc, char** argv, std::vector<std::string>* program_args);
