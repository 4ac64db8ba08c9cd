// The BIOS printer service (interrupt 17h) on LPT1 to LPT3, and the DOS date
// and time (interrupt 21h functions 2Ah and 2Ch).
//
// Port n (0 = LPT1) writes its bytes to the file or device that the setting
// PLEXO2_LPT1 ... PLEXO2_LPT3 names (a host path), by default lpt1.prn ...
// in the per-user data directory; bytes are added behind what the file
// holds, as a printer adds pages. A port whose file cannot be opened or
// written, or that a test makes refuse, answers "time-out, I/O error".
// The date and time come from the host's clock; a headless run sees the
// fixed moment 2000-01-01 00:00:00, so that what it prints repeats.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int PRINTER_PORTS = 3;

// Status bits of interrupt 17h (AH on return).
inline constexpr uint8_t PRINTER_TIME_OUT = 0x01;
inline constexpr uint8_t PRINTER_IO_ERROR = 0x08;
inline constexpr uint8_t PRINTER_SELECTED = 0x10;
inline constexpr uint8_t PRINTER_NOT_BUSY = 0x80;

// Function 0: sends one byte to port 0-2; answers the status. The low four
// bits are all clear when the byte was taken.
uint8_t bios_printer_write(int port, uint8_t byte);
// Function 2: the status of the port, without sending.
uint8_t bios_printer_status(int port);

struct DosDate {
    int16_t year;     // 1980-2099
    uint8_t month;    // 1-12
    uint8_t day;      // 1-31
    uint8_t weekday;  // 0 Sunday
};
struct DosTime {
    uint8_t hour, minute, second, hundredths;
};
void dos_get_date(DosDate* date);
void dos_get_time(DosTime* time);

// Host side: the host path port n writes to; the bytes sent so far reach it
// (a port's file is kept open while the program runs).
std::string printer_port_path(int port);
void printer_flush_ports();
// Closes the ports' files, so that the next byte opens them again (after a
// setting changed).
void printer_close_ports();
// Test hooks: a refusing port takes no byte; a captured port appends its
// bytes to `bytes` (null: back to its file) and never refuses on its own.
void printer_set_refusing(int port, bool refusing);
void printer_capture(int port, std::string* bytes);
