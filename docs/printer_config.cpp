// The printer descriptions, the printer configuration and plexo2.cfg.
//
//   read_write_printer_config   the file, read at start-up, written by the
//                               printer dialog
//   printer_config_from_bytes   the fields a file holds, each brought within range
#include <algorithm>
#include <cstring>

#include "docs/docs.h"
#include "docs/printing.h"
#include "shell/toolbox/toolbox.h"

// Holds the current printer settings and moves them between memory and a 13-byte file. Reading
// overlays the bytes on the current settings, then forces each field into the range the model's
// table row allows, and finally derives the page's far corner. Writing stores only the near
// corner, since the far one follows from model, page size and orientation. The page size functions
// index the table unchecked, so they need settings already in range.
PrinterConfig printer_config = printer_config_start;

namespace {

// Fills the unused resolution slots; the lists end by their empty names, not by these zeros.
constexpr PrinterResolution NONE = {0, 0, 0};
#define EPSON_PAGES {"US Letter", "12 Inches", "US Legal", "A4"}
// The second literal is split because a hex escape swallows every hex digit after it: unsplit, the
// 8 would join \x08.
#define EPSON_COMMANDS {"C", "C\x08" "8\r\n", "CO\r\n", "CD\r\n"}
// Expands to two fields of a row, names and resolutions, which must stay in the same order.
#define DESKJET_RESOLUTIONS {"75 dpi", "150 dpi", "300 dpi", ""}, {{75, 75, 1}, {150, 150, 1}, {300, 300, 1}}
#define DESKJET_PAGES {"US Letter", "US Legal", "A4", ""}

}  // namespace

// Page lengths are single-precision values: page heights come from the float.
const std::array<PrinterDesc, PRINTER_MODEL_COUNT> printer_descs = {{
    {"IBM/Epson 9 pin", {"60 dpi", "", "", ""}, {{60, 72, 8}, NONE, NONE}, EPSON_PAGES, EPSON_COMMANDS,
     {10.1f, 11.1f, 13.1f, 10.8f}},
    {"IBM/Epson 24 pin", {"60 dpi", "180 dpi", "", ""}, {{60, 60, 8}, {180, 180, 24}, NONE}, EPSON_PAGES,
     EPSON_COMMANDS, {10.1f, 11.1f, 13.1f, 10.8f}},
    {"Epson Stylus Color", {"180 dpi", "360 dpi", "", ""}, {{180, 180, 1}, {360, 360, 1}, NONE}, EPSON_PAGES,
     EPSON_COMMANDS, {10.1f, 11.1f, 13.1f, 10.8f}},
    {"DeskJet 500", DESKJET_RESOLUTIONS, DESKJET_PAGES, {"&l0l2a1e63F", "&l0l3a1e81F", "&l0l26a1e68F", ""},
     {10.45f, 13.45f, 11.2f, 0.0f}},
    {"DeskJet 500C (CYM)", DESKJET_RESOLUTIONS, DESKJET_PAGES, {"&l0l2a1e64F", "&l0l3a1e82F", "&l0l26a1e68F", ""},
     {10.45f, 13.45f, 11.2f, 0.0f}},
    {"DeskJet 500C (RVA)", DESKJET_RESOLUTIONS, DESKJET_PAGES, {"&l0l2a1e64F", "&l0l3a1e82F", "&l0l26a1e68F", ""},
     {10.45f, 13.45f, 11.2f, 0.0f}},
    {"LaserJet HP", DESKJET_RESOLUTIONS, DESKJET_PAGES, {"&l2a2e62F", "&l3a2e80F", "&l26a2e66F", ""},
     {10.25f, 13.25f, 10.95f, 0.0f}},
    {"Proprinter XL", {"60 dpi", "120 dpi", "240 dpi", ""}, {{60, 72, 8}, {120, 72, 8}, {240, 72, 8}}, EPSON_PAGES,
     {"CB\r\n\r\n", "CH\r\n\r\n", "CT\r\n\r\n", "CF\r\n\r\n"}, {10.25f, 11.25f, 13.25f, 10.95f}},
}};

#undef EPSON_PAGES
#undef EPSON_COMMANDS
#undef DESKJET_RESOLUTIONS
#undef DESKJET_PAGES

namespace {

// A figure's drawing is a metre square about the origin.
constexpr int16_t DRAWING_HALF = 1500;
// The printer dialog's page width in figure units.
constexpr int16_t DIALOG_PAGE_WIDTH = 609;

// Built byte by byte, so odd offsets work on any machine. The cast restores the sign: D7 FE is
// 0xFED7, or -297.
int16_t word_at(const uint8_t* bytes, int at) {
    return static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8);
}

void put_word(uint8_t* bytes, int at, int16_t value) {
    bytes[at] = static_cast<uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// Out of range means the first entry, not the nearest one: 3 in a list of 3 gives 0.
int16_t within(int16_t value, int16_t count) { return value >= 0 && value < count ? value : 0; }

bool corner_on_drawing(int16_t v) { return v >= -DRAWING_HALF && v <= DRAWING_HALF; }

}  // namespace

// The bound of 4 matters for rows that fill all four names and so have no empty one to stop at.
int16_t count_page_sizes(const PrinterDesc& desc) {
    int16_t n = 0;
    while (n < 4 && desc.page_size_names[n][0]) n++;
    return n;
}

// Stops at 3 although there are four names, because a row has only three resolutions.
int16_t count_resolutions(const PrinterDesc& desc) {
    int16_t n = 0;
    while (n < 3 && desc.resolution_names[n][0]) n++;
    return n;
}

// Figure units are 30 to the centimetre and the fraction is dropped: 8 inches give 609.6, so 609,
// and 7.6 inches give 579.
int16_t page_width_units(const PrinterConfig& config) {
    const double inches = config.model == PRINTER_STYLUS_COLOR ? 7.6 : 8.0;
    return static_cast<int16_t>(inches * 2.54 * 30.0);
}

// A length of 10.25 inches gives 781.05, so 781.
int16_t page_height_units(const PrinterConfig& config) {
    const PrinterDesc& desc = printer_descs[config.model];
    return static_cast<int16_t>(desc.printable_lengths[config.page_size] * 2.54 * 30.0);
}

// Landscape swaps the two extents. A portrait LaserJet US Letter page at -304, -390 ends at 305,
// 391.
void set_page_far_corner(PrinterConfig* c) {
    const int16_t m = page_width_units(*c), o = page_height_units(*c);
    c->page_right = static_cast<int16_t>(c->page_left + (c->portrait ? m : o));
    c->page_bottom = static_cast<int16_t>(c->page_top + (c->portrait ? o : m));
}

void centre_page_corner(PrinterConfig* c) {
    const int16_t h = page_height_units(*c), w = DIALOG_PAGE_WIDTH;
    // The minus applies before the division, which rounds toward zero: -609 / 2 is -304.
    c->page_left = static_cast<int16_t>(-(c->portrait ? w : h) / 2);
    c->page_top = static_cast<int16_t>(-(c->portrait ? h : w) / 2);
    set_page_far_corner(c);
}

// The orientation takes a single byte, so the words after it sit at odd offsets 7, 9 and 11. The
// buffer must hold 13 bytes.
void printer_config_to_bytes(const PrinterConfig& c, uint8_t* bytes) {
    put_word(bytes, 0, std::clamp<int16_t>(c.model, 0, PRINTER_MODEL_COUNT - 1));
    put_word(bytes, 2, c.page_size);
    put_word(bytes, 4, c.resolution);
    bytes[6] = c.portrait;
    put_word(bytes, 7, c.port);
    put_word(bytes, 9, c.page_left);
    put_word(bytes, 11, c.page_top);
}

void printer_config_from_bytes(const uint8_t* bytes, int32_t count, PrinterConfig* c) {
    // Each count is the offset where the field ends, so a field cut short is not read and keeps
    // its previous value: 8 bytes set everything up to the orientation but not the port.
    if (count >= 2) c->model = word_at(bytes, 0);
    if (count >= 4) c->page_size = word_at(bytes, 2);
    if (count >= 6) c->resolution = word_at(bytes, 4);
    if (count >= 7) c->portrait = bytes[6];
    if (count >= 9) c->port = word_at(bytes, 7);
    if (count >= 11) c->page_left = word_at(bytes, 9);
    if (count >= 13) c->page_top = word_at(bytes, 11);
    // The model is settled first because it picks the table row that bounds page size and
    // resolution. Page size 3 is valid for an Epson but becomes 0 for a LaserJet, which lists
    // three.
    c->model = std::clamp<int16_t>(c->model, 0, PRINTER_MODEL_COUNT - 1);
    const PrinterDesc& desc = printer_descs[c->model];
    c->page_size = within(c->page_size, count_page_sizes(desc));
    c->resolution = within(c->resolution, count_resolutions(desc));
    c->portrait = c->portrait ? 255 : 0;
    c->port = within(c->port, 3);
    // One bad coordinate replaces both, so the corner is never a mix of file and start values.
    if (!corner_on_drawing(c->page_left) || !corner_on_drawing(c->page_top)) {
        c->page_left = printer_config_start.page_left;
        c->page_top = printer_config_start.page_top;
    }
    // Comes last, as it needs the final model, page size, orientation and near corner.
    set_page_far_corner(c);
}

void read_write_printer_config(uint8_t reading) {
    uint8_t bytes[PRINTER_CONFIG_FILE_SIZE] = {};
    if (reading) {
        const int32_t count = read_user_data_file(PRINTER_CONFIG_FILE_NAME, bytes, PRINTER_CONFIG_FILE_SIZE);
        // A read that yields no bytes leaves the current settings untouched.
        if (count > 0) printer_config_from_bytes(bytes, count, &printer_config);
        return;
    }
    // Clamps the live setting too, so memory and file agree on the model after a write.
    printer_config.model = std::clamp<int16_t>(printer_config.model, 0, PRINTER_MODEL_COUNT - 1);
    printer_config_to_bytes(printer_config, bytes);
    write_user_data_file(PRINTER_CONFIG_FILE_NAME, bytes, PRINTER_CONFIG_FILE_SIZE);
}
