// The state of a print job, shared by the job's files (docs/print_job.cpp
// draws the bands, docs/print_output.cpp turns them into printer bytes).
//
// Invariant: between begin_print_job and end_print_job the band bitmaps
// hold the page rows (portrait) or columns (landscape) that the band port
// covers, a 1 bit for a dot of ink; pass i of the page is row or column
// band + ((i mod usable passes) + g) x pins of its band.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "docs/printing.h"
#include "shell/toolbox/ports.h"

struct Window;

struct PrintJob {
    uint8_t printing;   // 255 for the whole job
    uint8_t aborted;    // 255: the printer timed out; nothing more is sent
    PrintGeometry g;
    int16_t resolution_index;
    std::array<uint8_t*, 4> bitmaps;  // one band bitmap per plane (g.row_bytes x g.bitmap_rows)
    std::array<uint8_t*, 4> lines;    // one line buffer per plane (g.line_bytes)
    uint8_t* packed;                  // the compressed line (the worst case of either compression)
    uint8_t* parity_map;              // the band's polygon parity map, two spare rows
    uint8_t* mask_bytes;              // the band's scan-line mask: 3 x g.row_bytes
    Port band_port;                   // the part of the page the band covers, in dots
    uint8_t line_blank;               // a needle line without a dot
    int32_t stylus_top;               // the Stylus Color's top margin, in its units
    std::optional<FigureZoom> zoom;   // the figure scaled to dots, for the job
};

extern PrintJob print_job;

// Usable passes of a band: its passes less the guard passes above and below.
inline int32_t usable_passes(const PrintGeometry& g) { return g.band_rows / g.pins - 2 * g.guard_passes; }

// printer_send_byte_retry: nothing once aborted; a byte refused for more
// than 10 seconds of the monotonic clock aborts the job.
void printer_send_byte_retry(uint8_t byte);
void printer_send_bytes(const char* bytes, int32_t n);
void printer_send_string(const char* text);

// The steps of print_figure: the job set up (false when memory does not
// suffice even for 24 band rows), the passes of the page, the end (form
// feed, reset, the figure back to its size).
bool begin_print_job();
void print_figure_bands(Window* progress);
void end_print_job();

void send_page_setup();
void build_print_line(int32_t pass);
void send_print_line(int32_t pass);
void send_page_end();
