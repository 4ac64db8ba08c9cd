// The printer's bytes: sending with the time-out, the page set-up and
// header, the print lines cut from the band bitmaps, each model's line
// commands and the compressions.
//
//   printer_send_byte        one BIOS printer call; 255 when taken
//   send_page_setup          the reset, the page format, the header
//   build_print_line         the pass's line of each plane
//   send_print_line          ESC/P columns, ESC/P2 or PCL raster rows
//   pack_bits, pcl_run_length  the two compressions
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "docs/print_job.h"
#include "platform/bios.h"
#include "platform/host.h"
#include "platform/printer.h"
#include "shell/toolbox/toolbox.h"
#include "view/view.h"

namespace {

// Everything sent to the printer funnels through printer_send_byte_retry, which drops bytes once
// print_job.aborted is set, so callers need no error checks. send_page_setup goes first: besides
// choosing the printer's mode it stores the top margin that later Stylus Color rows add to. For
// each pass build_print_line then cuts the band bitmaps into print_job.lines, and send_print_line
// encodes those buffers in the model's language. send_page_end closes raster mode where setup
// opened it.
constexpr uint8_t ESC = 27, CR = 13, LF = 10;
// A byte refused this long ends the job.
constexpr int32_t PRINTER_TIME_OUT_TICKS = 10 * 60;
// Widths of the padded text without the leading blank and, on line two, without the two
// parentheses. Both lines thus come to 78 characters: 1 + 77 and 1 + 75 + 2.
constexpr int32_t HEADER_LINE_ONE = 77, HEADER_LINE_TWO = 75;

const char* const month_names[12] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                                     "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};

// Only the low four status bits decide: a status of 0x90 counts as taken, 0x01 as refused.
uint8_t printer_send_byte(uint8_t byte) {
    return (bios_printer_write(printer_config.port, byte) & 0x0F) == 0 ? 255 : 0;
}

// Low byte first, and only the low 16 bits: 720 (0x02D0) goes out as D0 02.
void send_word(int32_t value) {
    printer_send_byte_retry(static_cast<uint8_t>(value & 0xFF));
    printer_send_byte_retry(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// The text ends at its first NUL, so commands with a zero byte inside are sent as sized arrays
// through printer_send_bytes instead.
void send_escape(const char* text) {
    printer_send_byte_retry(ESC);
    printer_send_string(text);
}

// PCL parameters are decimal digits in ASCII: 80 is sent as the two characters 8 and 0.
void send_number(int32_t value) { printer_send_string(std::to_string(value).c_str()); }

// ---------------------------------------------------------------- header

const char* window_title() {
    // A missing window or title becomes an empty text, because the header builds a std::string
    // from the pointer.
    return drawing_window && drawing_window->title ? drawing_window->title : "";
}

void print_page_header() {
    const int16_t model = print_job.g.model;
    // These two models get no header, so the page setup goes straight on to the raster commands.
    if (model == PRINTER_DESKJET_CYM || model == PRINTER_DESKJET_RVA) return;
    // In PCL this selects the PC-8 symbol set, so it has to precede the header text.
    if (model == PRINTER_DESKJET_500 || model == PRINTER_LASERJET) send_escape("(10U");
    DosDate date;
    DosTime time;
    dos_get_date(&date);
    dos_get_time(&time);
    printer_send_string(page_header_line_one(date.day, date.month, date.year, time.hour, time.minute).c_str());
    printer_send_string("\r\n");
    const PrinterDesc& desc = printer_descs[model];
    printer_send_string(page_header_line_two(window_title(), desc, print_job.resolution_index).c_str());
    // The Stylus Color takes neither branch: its header needs no closing line feeds, since each
    // raster row is placed by an absolute vertical position.
    if (is_needle_model(model)) {
        printer_send_string("\r\n\r\n");
        send_escape("H");
        send_escape("6");
    } else if (is_pcl_model(model)) {
        printer_send_string("\r\n");
    }
}

// The Stylus Color's page in its units u: 360 or 180 to the inch.
int32_t stylus_units() { return print_job.resolution_index == 1 ? 360 : 180; }

// Lengths are in units of 1/u inch. For US Letter at 360 dpi, top is 360 x 0.3 = 108 and length is
// 360 x 10.1 + 108 = 3744.
void send_stylus_setup() {
    const int32_t u = stylus_units();
    const int32_t top = static_cast<int32_t>(u * 0.3);
    const auto length = static_cast<int32_t>(u * print_job.g.printable_length + top);
    print_job.stylus_top = top;
    // The header is plain text and goes out before the next command switches the printer to raster
    // graphics.
    print_page_header();
    const char graphics[] = {ESC, '(', 'G', 1, 0, 1};
    printer_send_bytes(graphics, sizeof graphics);
    // ESC/P2 counts this unit in 1/3600 inch: 10 gives 1/360 and 20 gives 1/180, matching
    // stylus_units. The lengths and positions sent later depend on it.
    const char unit[] = {ESC, '(', 'U', 1, 0, static_cast<char>(print_job.resolution_index == 1 ? 10 : 20)};
    printer_send_bytes(unit, sizeof unit);
    const char page_length[] = {ESC, '(', 'C', 2, 0};
    printer_send_bytes(page_length, sizeof page_length);
    send_word(length);
    const char format[] = {ESC, '(', 'c', 4, 0};
    printer_send_bytes(format, sizeof format);
    send_word(top);
    send_word(length);
    const char unidirectional[] = {ESC, 'U', 1};
    printer_send_bytes(unidirectional, sizeof unidirectional);
}

// ------------------------------------------------------------ print lines

bool dot_at(const uint8_t* bitmap, int32_t row, int32_t column) {
    const int32_t row_bytes = print_job.g.row_bytes;
    // The leftmost dot is the high bit: column 10 lies in byte 1, shifted right by 5.
    return bitmap[row * row_bytes + (column >> 3)] >> (7 - (column & 7)) & 1;
}

// The band bitmap's dot of a line's position j on dot row k of the pass
// whose first band row (portrait) or column (landscape) is `first`.
bool line_dot(const uint8_t* bitmap, int32_t first, int32_t k, int32_t j) {
    const PrintGeometry& g = print_job.g;
    if (g.portrait) return dot_at(bitmap, first + k, j);
    // Landscape turns the page a quarter: along the line, j climbs the bitmap from row width - 1
    // to row 0, while the dot rows of the pass are bitmap columns.
    return dot_at(bitmap, g.width - 1 - j, first + k);
}

// Each column takes pins / 8 consecutive bytes, top pin in the high bit. With 24 pins, column 2,
// pin 9 is bit 0x40 of byte 2 x 3 + 1 = 7. Bits are only ever set, so the buffer must arrive
// cleared.
void build_needle_line(int32_t first) {
    const PrintGeometry& g = print_job.g;
    const int32_t bytes_per_column = g.pins / 8;
    uint8_t* line = print_job.lines[0];
    uint8_t any = 0;
    for (int32_t j = 0; j < g.width; j++)
        for (int32_t k = 0; k < g.pins; k++)
            if (line_dot(print_job.bitmaps[0], first, k, j)) {
                line[j * bytes_per_column + k / 8] |= static_cast<uint8_t>(0x80 >> (k & 7));
                any = 1;
            }
    print_job.line_blank = any ? 0 : 255;
}

void build_raster_line(int32_t first) {
    const PrintGeometry& g = print_job.g;
    for (int16_t p = 0; p < g.planes; p++) {
        uint8_t* line = print_job.lines[p];
        if (g.portrait) {
            // A portrait row already has the bit layout of the line, so it is copied whole;
            // landscape has to gather its dots one by one.
            std::memcpy(line, print_job.bitmaps[p] + first * g.row_bytes, g.line_bytes);
            continue;
        }
        for (int32_t j = 0; j < g.width; j++)
            if (line_dot(print_job.bitmaps[p], first, 0, j)) line[j >> 3] |= static_cast<uint8_t>(0x80 >> (j & 7));
    }
    // Raster lines are not scanned here; send_stylus_line looks for empty planes itself.
    print_job.line_blank = 0;
}

bool all_zero(const uint8_t* bytes, int32_t n) {
    for (int32_t i = 0; i < n; i++)
        if (bytes[i]) return false;
    return true;
}

void send_needle_line() {
    const PrintGeometry& g = print_job.g;
    // A blank line skips the graphics command and its data, but the line feed below still moves
    // the paper by one pass.
    if (!print_job.line_blank) {
        const int16_t r = print_job.resolution_index;
        printer_send_byte_retry(ESC);
        // In ESC/P, mode 0 is 8 dots at 60 dpi and mode 39 is 24 dots at 180 dpi, the two
        // resolutions of this model's table row. The other needle models choose density by command
        // letter.
        if (g.model == PRINTER_EPSON_24) {
            printer_send_byte_retry('*');
            printer_send_byte_retry(r == 0 ? 0 : 39);
        } else {
            const char letters[3] = {'K', 'L', g.model == PRINTER_EPSON_9 ? 'Y' : 'Z'};
            printer_send_byte_retry(static_cast<uint8_t>(letters[std::clamp<int16_t>(r, 0, 2)]));
        }
        // The count is in columns, not bytes: with 24 pins, three data bytes follow for each
        // column counted.
        send_word(g.width);
        printer_send_bytes(reinterpret_cast<const char*>(print_job.lines[0]), g.line_bytes);
    }
    printer_send_byte_retry(LF);
    printer_send_byte_retry(CR);
}

// Rows go out uncompressed, as setup selects no compression for this model. A width of 2400 dots
// sends the count 300 and then 300 bytes.
void send_laserjet_line() {
    const PrintGeometry& g = print_job.g;
    send_escape("*b");
    send_number(g.width / 8);
    printer_send_string("W");
    printer_send_bytes(reinterpret_cast<const char*>(print_job.lines[0]), g.width / 8);
}

void send_stylus_line(int32_t pass) {
    const PrintGeometry& g = print_job.g;
    bool any = false;
    for (int16_t p = 0; p < g.planes; p++) any = any || !all_zero(print_job.lines[p], g.line_bytes);
    // An empty row can be left out altogether because the next row with ink states its own
    // vertical position.
    if (!any) return;
    const char position[] = {ESC, '(', 'V', 2, 0};
    printer_send_bytes(position, sizeof position);
    send_word(print_job.stylus_top + pass + 1);
    // ESC/P2 colour codes by plane: black, magenta, cyan, yellow.
    const uint8_t colours[4] = {0, 1, 2, 4};
    const auto density = static_cast<char>(print_job.resolution_index == 1 ? 10 : 20);
    for (int16_t p = 0; p < g.planes; p++) {
        if (all_zero(print_job.lines[p], g.line_bytes)) continue;
        const char colour[] = {ESC, 'r', static_cast<char>(colours[p])};
        printer_send_bytes(colour, sizeof colour);
        // ESC and 92, a backslash, move the head right relative to its position: 113 units at 360
        // dpi, 56 at 180. It is repeated per plane because the carriage return below undoes it.
        printer_send_byte_retry(ESC);
        printer_send_byte_retry(92);
        send_word(static_cast<int32_t>(stylus_units() * 0.3149));
        const char raster[] = {ESC, '.', 1, density, density, 1};
        printer_send_bytes(raster, sizeof raster);
        // The raster command wants the width in dots, although the data behind it is compressed
        // bytes.
        send_word(8 * g.line_bytes);
        const int32_t n = pack_bits(print_job.lines[p], g.line_bytes, print_job.packed);
        printer_send_bytes(reinterpret_cast<const char*>(print_job.packed), n);
        // Back to the left edge without a line feed, so the next plane prints over the same row.
        printer_send_byte_retry(CR);
    }
}

void send_deskjet_line() {
    const PrintGeometry& g = print_job.g;
    for (int16_t p = 0; p < g.planes; p++) {
        uint8_t* line = print_job.lines[p];
        // The inversion happens in place, so a built line may be sent only once; a second call
        // would flip it back. build_print_line refills the buffer for the next pass.
        if (g.model == PRINTER_DESKJET_RVA)
            for (int32_t i = 0; i < g.line_bytes; i++) line[i] ^= 0xFF;
        const int32_t n = pcl_run_length(line, g.line_bytes, print_job.packed);
        send_escape("*b");
        send_number(n);
        // V hands over a plane with more to come and W the last one, which completes the row:
        // three planes send V, V, W.
        printer_send_string(p + 1 < g.planes ? "V" : "W");
        printer_send_bytes(reinterpret_cast<const char*>(print_job.packed), n);
    }
}

}  // namespace

// ------------------------------------------------------------------ sending

void printer_send_byte_retry(uint8_t byte) {
    // A byte taken at once never reads the clock. Otherwise the same byte is offered again about
    // once a tick until it is taken or the job aborts, so no byte is skipped while the job lives.
    if (print_job.aborted) return;
    if (printer_send_byte(byte)) return;
    const int32_t first_failure = timer_ticks();
    for (;;) {
        if (timer_ticks() - first_failure > PRINTER_TIME_OUT_TICKS) {
            print_job.aborted = 255;
            return;
        }
        const int32_t before = timer_ticks();
        host_wait(before + 1);
        // A host whose time stands still (no input can come) would wait for good.
        if (timer_ticks() == before && !host.has_input()) {
            print_job.aborted = 255;
            return;
        }
        if (printer_send_byte(byte)) return;
    }
}

// The abort flag is tested before each byte, so a time-out in the middle of a block ends the block
// too.
void printer_send_bytes(const char* bytes, int32_t n) {
    for (int32_t i = 0; i < n && !print_job.aborted; i++) printer_send_byte_retry(static_cast<uint8_t>(bytes[i]));
}

void printer_send_string(const char* text) { printer_send_bytes(text, static_cast<int32_t>(std::strlen(text))); }

// ----------------------------------------------------------------- the page

std::string page_header_line_one(int16_t day, int16_t month, int16_t year, int16_t hour, int16_t minute) {
    const char* title = "Plexo II";
    char date[64];
    // Months count from 1, and the clamp keeps the table index in 0..11. Minutes get a leading
    // zero, hours do not: 3 Marzo 1995 - 9:05.
    std::snprintf(date, sizeof date, "%d %s %d - %d:%s%d", day, month_names[std::clamp<int16_t>(month, 1, 12) - 1],
                  year, hour, minute < 10 ? "0" : "", minute);
    // The blanks push the date to the right edge: 8 characters of title and 19 of date leave 50.
    const auto blanks = std::max<int32_t>(1, HEADER_LINE_ONE - static_cast<int32_t>(std::strlen(title) + std::strlen(date)));
    std::string line = " ";
    line.append(title).append(blanks, ' ').append(date);
    return line;
}

std::string page_header_line_two(const char* window_title, const PrinterDesc& desc, int16_t resolution) {
    const std::string printer = std::string(desc.name) + " " + desc.resolution_names[resolution];
    // One column is held back for the separating blank. With LaserJet HP 150 dpi (19 characters)
    // room is 55, so a title of 60 is cut to 55 and exactly one blank remains.
    const auto room = std::max<int32_t>(0, HEADER_LINE_TWO - 1 - static_cast<int32_t>(printer.size()));
    std::string title = window_title;
    if (static_cast<int32_t>(title.size()) > room) title.resize(room);
    const int32_t blanks = HEADER_LINE_TWO - static_cast<int32_t>(title.size() + printer.size());
    std::string line = " ";
    line.append(title).append(std::max<int32_t>(1, blanks), ' ').append("(").append(printer).append(")");
    return line;
}

void send_page_setup() {
    const int16_t model = print_job.g.model;
    printer_send_byte_retry(ESC);
    // The reset, ESC E in PCL and ESC @ in ESC/P, must come first, as it would undo any setting
    // sent before it.
    printer_send_byte_retry(is_pcl_model(model) ? 'E' : '@');
    if (model == PRINTER_STYLUS_COLOR) {
        send_stylus_setup();
        return;
    }
    send_escape(printer_descs[model].page_size_commands[printer_config.page_size]);
    print_page_header();
    if (is_needle_model(model)) {
        // The line feed has to equal one pass. 24/216 inch on a 9-pin printer is 8 dots at 72 dpi;
        // 24/180 inch on a 24-pin one is 24 dots at 180 dpi or 8 at 60. It follows the header,
        // whose lines use the default spacing.
        const char spacing[] = {ESC, '3', 24};
        printer_send_bytes(spacing, sizeof spacing);
        return;
    }
    const char* dpi[3] = {"75", "150", "300"};
    send_escape("*t");
    printer_send_string(dpi[std::clamp<int16_t>(print_job.resolution_index, 0, 2)]);
    printer_send_string("R");
    // Compression method 1 is the run-length form that pcl_run_length produces; data and mode must
    // change together.
    if (model == PRINTER_DESKJET_500) send_escape("*b1M");
    if (model == PRINTER_DESKJET_CYM || model == PRINTER_DESKJET_RVA) {
        // In PCL, -3 announces three CMY planes and 3 three RGB planes. In RGB a set bit is light
        // rather than ink, hence the inversion in send_deskjet_line.
        for (int i = 0; i < 3; i++) send_escape(model == PRINTER_DESKJET_CYM ? "*r-3U" : "*r3U");
        send_escape("*b1M");
    }
    send_escape("*r0A");
}

// Here pass counts within the band bitmap, guard passes included, whereas the pass given to
// send_print_line places a Stylus Color row on the page.
void build_print_line(int32_t pass) {
    const PrintGeometry& g = print_job.g;
    // The builders mostly OR single dots in, so dots of the previous pass would otherwise show
    // through.
    for (int16_t p = 0; p < g.planes; p++) std::memset(print_job.lines[p], 0, g.line_bytes);
    const int32_t first = pass * g.pins;
    if (is_needle_model(g.model)) build_needle_line(first);
    else build_raster_line(first);
}

// Works on what the last build_print_line left in the line buffers, so it must follow that call
// for the same pass.
void send_print_line(int32_t pass) {
    const int16_t model = print_job.g.model;
    if (is_needle_model(model)) send_needle_line();
    else if (model == PRINTER_LASERJET) send_laserjet_line();
    else if (model == PRINTER_STYLUS_COLOR) send_stylus_line(pass);
    else send_deskjet_line();
}

// Ends the raster mode entered at the end of send_page_setup; needle models and the Stylus Color
// have nothing to close.
void send_page_end() {
    const int16_t model = print_job.g.model;
    if (model == PRINTER_LASERJET) send_escape("*rB");
    else if (is_pcl_model(model)) send_escape("*rbC");
}

// ------------------------------------------------------------ compressions

int32_t pack_bits(const uint8_t* line, int32_t n, uint8_t* out) {
    int32_t i = 0, o = 0;
    while (i < n) {
        int32_t run = 1;
        while (i + run < n && run < 128 && line[i + run] == line[i]) run++;
        if (run >= 2) {
            // Runs of 2 to 128 give 255 down to 129, so 128, which has no meaning in PackBits, is
            // never produced.
            out[o++] = static_cast<uint8_t>(257 - run);
            out[o++] = line[i];
            i += run;
            continue;
        }
        // Literal bytes up to the next pair of equal ones.
        int32_t literal = 1;
        // Looks one byte ahead so that a literal stops before an equal pair: A B B ends the
        // literal after A, and the pair becomes a run.
        while (i + literal < n && literal < 128 && !(i + literal + 1 < n && line[i + literal] == line[i + literal + 1]))
            literal++;
        out[o++] = static_cast<uint8_t>(literal - 1);
        std::memcpy(out + o, line + i, literal);
        o += literal;
        i += literal;
    }
    return o;
}

// Writes pairs of repeat count less one and value: 7 7 7 9 becomes 2 7 0 9. A run of 256 is the
// longest that fits the count byte, and a line without repeats doubles in size.
int32_t pcl_run_length(const uint8_t* line, int32_t n, uint8_t* out) {
    int32_t i = 0, o = 0;
    while (i < n) {
        int32_t run = 1;
        while (i + run < n && run < 256 && line[i + run] == line[i]) run++;
        out[o++] = static_cast<uint8_t>(run - 1);
        out[o++] = line[i];
        i += run;
    }
    return o;
}
