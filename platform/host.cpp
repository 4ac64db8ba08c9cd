// The host table and the pump every input query goes through.
#include "platform/host.h"

#include <csignal>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <system_error>

#include "platform/dos.h"

namespace {

// Set in the handler and read by the pump and the wait, so the real shutdown runs in ordinary
// code, not inside a signal handler.
volatile std::sig_atomic_t signal_caught = 0;

void catch_signal(int number) {
    // A second signal ends the process at once, without closing the display or running exit
    // handlers; SIGINT (2) gives status 130.
    if (signal_caught) _exit(128 + number);
    signal_caught = number;
}

[[noreturn]] void end_on_signal() {
    const int number = signal_caught;
    if (host.close_display) host.close_display();
    std::exit(128 + number);
}

}  // namespace

void host_catch_signals() {
    std::signal(SIGINT, catch_signal);
    std::signal(SIGTERM, catch_signal);
}

void host_wait(int32_t until) {
    host_pump();
    // Looks again because a signal may have arrived while the pump ran, and the wait would delay
    // its handling.
    if (signal_caught) end_on_signal();
    host.wait(until);
}

void host_pump() {
    if (signal_caught) end_on_signal();
    static bool pumping = false;
    // A pump reached from within host.pump returns here instead of recursing.
    if (pumping) return;
    pumping = true;
    host.pump();
    pumping = false;
}

// Where the program lives and writes.

std::string host_program_path() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : dos_path_from_host(exe.string());
}

// The first variable that is set and not empty wins; the result is a DOS path, empty when no
// mapped drive holds the folder.
std::string host_user_data_directory() {
    std::filesystem::path dir;
    if (const char* home = std::getenv("PLEXO2_HOME"); home && *home) {
        dir = home;
    } else if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        dir = std::filesystem::path(data) / "plexo2";
    } else if (const char* user = std::getenv("HOME"); user && *user) {
        dir = std::filesystem::path(user) / ".local/share/plexo2";
    } else {
        return std::string();
    }
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    return dos_path_from_host(std::filesystem::absolute(dir, error).string());
}
