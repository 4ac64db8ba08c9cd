// Printing: the printer descriptions, the printer configuration and its file
// plexo2.cfg, the figure zoom, the print job that draws the figure again into
// each band of the page, and the bytes of each printer language.
//
// Units: figure units are the drawing window's pixels, 30 to the centimetre
// and 76.2 to the inch; the print job's dots are the printer's, sx = dpi /
// 76.2 of them to a figure unit. Lists of the dialogs count from 1, settings
// from 0.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct GeomObject;
struct TextBox;
struct ValueRecord;

// ------------------------------------------------------ printer descriptions

// The models, in the order of the table.
enum : int16_t {
    PRINTER_EPSON_9, PRINTER_EPSON_24, PRINTER_STYLUS_COLOR, PRINTER_DESKJET_500, PRINTER_DESKJET_CYM,
    PRINTER_DESKJET_RVA, PRINTER_LASERJET, PRINTER_PROPRINTER, PRINTER_MODEL_COUNT,
};

struct PrinterResolution {
    uint16_t horizontal_dpi;
    uint16_t vertical_dpi;
    uint16_t rows_per_pass;  // 8 or 24 for needle printers, 1 for raster printers
};

struct PrinterDesc {
    char name[30];                    // NUL-padded
    char resolution_names[4][15];     // NUL-padded; an empty name ends the list
    PrinterResolution resolutions[3];  // in the order of the names
    const char* page_size_names[4];   // an empty text ends the list
    const char* page_size_commands[4];  // the bytes sent behind an ESC, up to their first NUL
    float printable_lengths[4];       // inches of printable page length, per page size
};

extern const std::array<PrinterDesc, PRINTER_MODEL_COUNT> printer_descs;

// Entries of a model's lists before the first empty one.
int16_t count_page_sizes(const PrinterDesc& desc);
int16_t count_resolutions(const PrinterDesc& desc);
// The needle models print columns of dots; the others raster rows.
inline bool is_needle_model(int16_t model) {
    return model == PRINTER_EPSON_9 || model == PRINTER_EPSON_24 || model == PRINTER_PROPRINTER;
}
inline bool is_pcl_model(int16_t model) { return model >= PRINTER_DESKJET_500 && model <= PRINTER_LASERJET; }

// ----------------------------------------------------- printer configuration

struct PrinterConfig {
    int16_t model;       // row of printer_descs
    int16_t page_size;   // into the model's page sizes
    int16_t resolution;  // into the model's resolutions
    uint8_t portrait;    // 255 "Vertical", 0 "Horizontal"
    int16_t port;        // 0 LPT1, 1 LPT2, 2 LPT3
    int16_t page_left, page_top;      // the page's top-left corner, figure units (kept in the file)
    int16_t page_right, page_bottom;  // the page's other corner, figure units (not kept)
};

inline constexpr PrinterConfig printer_config_start = {PRINTER_LASERJET, 0, 1, 255, 0, -297, -420, 297, 420};
extern PrinterConfig printer_config;

inline constexpr const char* PRINTER_CONFIG_FILE_NAME = "plexo2.cfg";
inline constexpr int32_t PRINTER_CONFIG_FILE_SIZE = 13;

// The 13 bytes of the file, little-endian, in field order.
void printer_config_to_bytes(const PrinterConfig& config, uint8_t* bytes);
// The fields the `count` bytes hold, over `config`; then every field within
// the range of its model's lists (page size and resolution past the list 0,
// model 0..7, port 0..2, portrait 0 or 255, a corner off the drawing the
// start corner) and the other corner from the page's size.
void printer_config_from_bytes(const uint8_t* bytes, int32_t count, PrinterConfig* config);
// The page's width and height in figure units for the configured page:
// 8 inches wide (7.6 on the Stylus Color), the printable length high.
int16_t page_width_units(const PrinterConfig& config);
int16_t page_height_units(const PrinterConfig& config);
// The corner the printer dialog's OK gives: the page centred on the origin,
// w = 609 across and the page's height h, turned in landscape.
void centre_page_corner(PrinterConfig* config);
// The other corner from the top-left one and the page's size.
void set_page_far_corner(PrinterConfig* config);

// Rebuilds the page size and resolution pop-ups of the printer dialog for
// `model`; a setting past a list becomes 0.
struct DialogItem;
void fill_printer_resolution_list(DialogItem* page_list, DialogItem* resolution_list, int16_t model);

// The page layout dialog's item callback: the hand cursor over the frame,
// a press on it drags the frame, clamped to the box.
struct Event;
struct Window;
uint8_t drag_page_rect_callback(Window* dialog, const Event* event, int16_t* result);
// The drawing window cleared and an update posted for it.
void redraw_drawing_window();

// ----------------------------------------------------------------- the zoom

// Between the two halves of a zoom the figure is scaled by a factor: free
// points, axes and grids, the radii of circles of method 0, angle-mark
// radii (not while printing), points on lines, rays and axes, text anchors
// and boxes, labels, length_scale; everything else recomputed. The pair of
// zoom_figure calls is a FigureZoom: the first half when it is built, the
// second when it ends (or at restore()), which puts back every saved field
// exactly. Zooms do not nest: a zoom built while one is in force does
// nothing (active() false).
class FigureZoom {
public:
    explicit FigureZoom(double factor);
    ~FigureZoom();
    FigureZoom(const FigureZoom&) = delete;
    FigureZoom& operator=(const FigureZoom&) = delete;

    // False when the figure was not zoomed (memory, or a zoom in force).
    bool active() const { return saved_ != nullptr; }
    void restore();

private:
    struct Saved;
    Saved* saved_ = nullptr;
};

// Whether a zoom is in force (the rescaled state).
bool figure_zoomed();

// ---------------------------------------------------------------- the job

// What the job works out of the configuration (begin_print_job).
struct PrintGeometry {
    int16_t model;
    int16_t pins;             // dot rows of a pass: 8, 24, or 1
    int16_t horizontal_dpi, vertical_dpi;
    float printable_length;   // inches
    int32_t width;            // W, dots across the line
    int32_t height;           // H, dots down the page
    double scale;             // sx, dots per figure unit
    int32_t passes;           // per page
    int32_t line_bytes;       // of a line buffer of one plane
    int16_t planes;           // 4, 3 or 1
    int16_t guard_passes;     // g
    int32_t band_rows;        // a multiple of 24
    int32_t row_bytes;        // of the band bitmap
    int32_t bitmap_rows;      // rows of the band bitmap
    uint8_t portrait;
};

// The job's bitmaps may hold this many bytes; tests lower it to force
// small bands.
extern int32_t print_band_byte_limit;

// The geometry of a job for the configuration (band rows as large as the
// byte limit allows).
PrintGeometry compute_print_geometry(const PrinterConfig& config);

// The two lines of the page header for the date, the window title and the
// model; the title is cut so that at least one blank separates the parts.
std::string page_header_line_one(int16_t day, int16_t month, int16_t year, int16_t hour, int16_t minute);
std::string page_header_line_two(const char* window_title, const PrinterDesc& desc, int16_t resolution);

// The compressions, into `out` (sized for the worst case: n + (n + 127) /
// 128 bytes for PackBits, 2 n for the run length). Answer the bytes written.
int32_t pack_bits(const uint8_t* line, int32_t n, uint8_t* out);
int32_t pcl_run_length(const uint8_t* line, int32_t n, uint8_t* out);
inline constexpr int32_t pack_bits_bound(int32_t n) { return n + (n + 127) / 128; }
inline constexpr int32_t run_length_bound(int32_t n) { return 2 * n; }

// The whole job on the configured printer; false when memory did not
// suffice ("¡No hay suficiente memoria para imprimir!" shown). The progress
// dialog stays up meanwhile; "Problemas de impresión" after a printer that
// refused a byte for more than 10 seconds.
bool print_figure();

// Test hook: called before each pass is cut from its band with the pass's
// first dot row (portrait) or column (landscape) of the page, in dots of
// the zoomed figure; null: not called.
extern void (*print_pass_probe)(int32_t page_row);
