// The printer ports and the DOS clock.
#include "platform/printer.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/dos.h"
#include "platform/host.h"

namespace {

// Appends the bytes sent to each printer port to a host file, and answers the date and time. A
// written byte meets the test hooks first, refusal before capture, and only then the file, which
// is opened on demand. A failed open is remembered in the port until printer_close_ports clears
// it.
struct PrinterPort {
    std::FILE* file;      // open once the first byte came; null before, and after a failed open
    bool open_failed;     // the file could not be opened: the port refuses until closed
    bool refusing;        // a test's hook
    std::string* capture;  // a test's sink, or null
};

std::array<PrinterPort, PRINTER_PORTS> ports;

constexpr uint8_t STATUS_READY = PRINTER_SELECTED | PRINTER_NOT_BUSY;
constexpr uint8_t STATUS_REFUSED = PRINTER_TIME_OUT | PRINTER_IO_ERROR;

bool valid_port(int port) { return port >= 0 && port < PRINTER_PORTS; }

// The file the port writes to, opened when it is first needed.
std::FILE* port_file(PrinterPort& p, int port) {
    // After a failed open the null file is returned at once, so later bytes do not try the path
    // again.
    if (p.file || p.open_failed) return p.file;
    const std::string path = printer_port_path(port);
    p.file = path.empty() ? nullptr : std::fopen(path.c_str(), "ab");
    p.open_failed = p.file == nullptr;
    return p.file;
}

// Compares the pointers, not the text: host_start copies headless_host into host, so both share
// one name string.
bool headless_run() { return host.name == headless_host.name; }

// The moment the clock gives: fixed when headless.
std::tm local_moment() {
    std::tm moment{};
    if (headless_run()) {
        // tm_year counts from 1900, and the fields left at zero mean January and midnight.
        moment.tm_year = 100;
        moment.tm_mday = 1;
        moment.tm_wday = 6;  // 2000-01-01 was a Saturday
        return moment;
    }
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &moment);
    return moment;
}

}  // namespace

uint8_t bios_printer_write(int port, uint8_t byte) {
    if (!valid_port(port)) return STATUS_REFUSED;
    PrinterPort& p = ports[port];
    if (p.refusing) return STATUS_REFUSED;
    if (p.capture) {
        p.capture->push_back(static_cast<char>(byte));
        return STATUS_READY;
    }
    std::FILE* file = port_file(p, port);
    if (!file || std::fputc(byte, file) == EOF) return STATUS_REFUSED;
    return STATUS_READY;
}

// Opens nothing, so a port that has had no byte yet answers ready even if its file could not be
// opened.
uint8_t bios_printer_status(int port) {
    if (!valid_port(port)) return STATUS_REFUSED;
    const PrinterPort& p = ports[port];
    return p.refusing || p.open_failed ? STATUS_REFUSED : STATUS_READY;
}

void dos_get_date(DosDate* date) {
    const std::tm m = local_moment();
    *date = {static_cast<int16_t>(m.tm_year + 1900), static_cast<uint8_t>(m.tm_mon + 1),
             static_cast<uint8_t>(m.tm_mday), static_cast<uint8_t>(m.tm_wday)};
}

void dos_get_time(DosTime* time) {
    // std::tm has no fraction of a second, so the hundredths are 0.
    const std::tm m = local_moment();
    *time = {static_cast<uint8_t>(m.tm_hour), static_cast<uint8_t>(m.tm_min), static_cast<uint8_t>(m.tm_sec), 0};
}

// A setting is taken as a host path as it stands, and an empty one counts as unset. The default is
// built in DOS form and converted: port 0 gives lpt1.prn. An empty answer makes port_file fail the
// open.
std::string printer_port_path(int port) {
    if (!valid_port(port)) return std::string();
    const char* names[PRINTER_PORTS] = {"PLEXO2_LPT1", "PLEXO2_LPT2", "PLEXO2_LPT3"};
    if (const char* setting = std::getenv(names[port]); setting && *setting) return setting;
    const std::string dir = host_user_data_directory();
    if (dir.empty()) return std::string();
    return dos_host_path((dir + "\\lpt" + std::to_string(port + 1) + ".prn").c_str());
}

void printer_flush_ports() {
    for (PrinterPort& p : ports)
        if (p.file) std::fflush(p.file);
}

// Leaves the test hooks in place; only the file and the remembered failure are cleared.
void printer_close_ports() {
    for (PrinterPort& p : ports) {
        if (p.file) std::fclose(p.file);
        p.file = nullptr;
        p.open_failed = false;
    }
}

void printer_set_refusing(int port, bool refusing) {
    if (valid_port(port)) ports[port].refusing = refusing;
}

// The port keeps the pointer, so the string must live until the capture is changed or ended with
// null.
void printer_capture(int port, std::string* bytes) {
    if (valid_port(port)) ports[port].capture = bytes;
}
