// Running the program headless on a script, and reading its screen dumps.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct ScreenDump {
    std::array<uint8_t, 640 * 480> pixels;  // 4-bit values, row 0 at the top
    std::array<std::array<uint8_t, 3>, 16> palette;  // red, green, blue

    uint8_t at(int x, int y) const { return pixels[y * 640 + x]; }
};

struct ProgramRun {
    int exit_code;
    std::string output;  // standard output, then standard error
    std::string errors;  // standard error alone
    std::string dir;     // the run's folder: its data directory and its dumps
};

// Runs build/plexo2 --headless on `script` with `args`, in a fresh folder
// that is also its PLEXO2_HOME; `environment` is prefixed to the command
// ("PLEXO2_HEAP_LIMIT=1000 ").
ProgramRun run_headless(const std::string& script, const std::vector<std::string>& args = {},
                        const std::string& environment = "");
// The same in a window: for the roads that end before it would wait.
ProgramRun run_windowed(const std::string& environment);
// With the command-line options given, DIR standing for the run's folder.
ProgramRun run_with_options(const std::string& options);
// Headless, from a copy of the executable in a folder of its own, beside
// the data files named (copied from the program's directory).
ProgramRun run_headless_moved(const std::string& script, const std::vector<std::string>& data_files);

// Starts the program headless on `script`, sends it `signal` after
// `delay_ms` and waits for it: the exit code when it exited (-1 when the
// signal killed it).
int run_headless_signalled(const std::string& script, int signal, int delay_ms);

// Reads DIR/NAME.bmp; false when it is missing or not a 640 x 480 4-bit dump.
bool read_screen_dump(const ProgramRun& run, const std::string& name, ScreenDump* dump);
// The same dump, a test failure naming it when it cannot be read.
ScreenDump read_dump(const ProgramRun& run, const std::string& name);
