// The print job: its geometry and buffers, the figure zoomed to dots and
// drawn again into each band of the page through the job's plot hooks, and
// the passes of the page cut from the bands.
//
//   compute_print_geometry   W, H, sx, passes, line bytes, planes, band rows
//   print_figure             the progress dialog around the whole job
//   print_pixel_hook(_alt)   the plot hooks of cursors A and B while printing
#include <algorithm>
#include <cmath>
#include <cstring>

#include "docs/docs.h"
#include "docs/print_job.h"
#include "figure/figure.h"
#include "platform/host.h"
#include "platform/printer.h"
#include "shell/toolbox/toolbox.h"
#include "view/primitives.h"
#include "view/text_objects.h"
#include "view/view.h"

PrintJob print_job;
int32_t print_band_byte_limit = 64000;
void (*print_pass_probe)(int32_t page_row);

namespace {

constexpr int32_t BAND_ROW_STEP = 24;

// ----------------------------------------------------------- the plot hooks

// The logical colour of each device colour.
constexpr std::array<uint8_t, 16> logical_of_device = [] {
    std::array<uint8_t, 16> logical{};
    constexpr std::array<uint8_t, 16> map = {15, 14, 4, 12, 13, 3, 9, 11, 10, 2, 5, 6, 7, 1, 8, 0};
    for (uint8_t l = 0; l < 16; l++) logical[map[l]] = l;
    return logical;
}();

// The planes that get ink for each logical colour (bit p: plane p).
constexpr uint8_t stylus_planes[16] = {0x00, 0x08, 0x0A, 0x0A, 0x02, 0x06, 0x06, 0x04,
                                       0x0C, 0x0D, 0x03, 0x03, 0x0E, 0x01, 0x01, 0x0F};
constexpr uint8_t cym_planes[16] = {0x00, 0x04, 0x06, 0x06, 0x02, 0x03, 0x03, 0x01,
                                    0x05, 0x05, 0x06, 0x07, 0x01, 0x01, 0x07, 0x07};
constexpr uint8_t rva_planes[16] = {0x00, 0x04, 0x01, 0x01, 0x01, 0x05, 0x04, 0x01,
                                    0x02, 0x02, 0x06, 0x07, 0x01, 0x01, 0x07, 0x07};

// The fill patterns of a one-plane printer: logical colour c inks the
// cells of an 8 x 8 ordered dither whose threshold is below its darkness
// (white none, black all).
constexpr std::array<std::array<uint8_t, 8>, 16> fill_patterns = [] {
    constexpr uint8_t order[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                     {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                                     {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                                     {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
    std::array<std::array<uint8_t, 8>, 16> patterns{};
    for (int c = 0; c < 16; c++)
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++)
                if (order[y][x] < c * 64 / 15) patterns[c][y] |= static_cast<uint8_t>(0x80 >> x);
    return patterns;
}();

// The pattern's dots over the eight pixels of `cell`, each pattern bit
// repeated output_scale times both ways. The pattern is laid from the
// page's dots, so that it runs on across the bands' edges.
uint8_t pattern_bits(uint8_t logical, int32_t cell) {
    const int32_t row_bytes = print_job.g.row_bytes, s = std::max<int16_t>(output_scale, 1);
    const Rect& band = print_job.band_port.port_rect;
    // Shifted by a multiple of the pattern's 8 s dots, so that both stay positive.
    const int32_t lift = (32768 / (8 * s) + 1) * 8 * s;
    const int32_t y = band.top + lift + cell / row_bytes, x0 = band.left + lift + (cell % row_bytes) * 8;
    const uint8_t row = fill_patterns[logical][(y / s) & 7];
    uint8_t bits = 0;
    for (int32_t i = 0; i < 8; i++)
        if (row >> (7 - ((x0 + i) / s & 7)) & 1) bits |= static_cast<uint8_t>(0x80 >> i);
    return bits;
}

const uint8_t* plane_table() {
    switch (print_job.g.model) {
        case PRINTER_STYLUS_COLOR: return stylus_planes;
        case PRINTER_DESKJET_CYM: return cym_planes;
        case PRINTER_DESKJET_RVA: return rva_planes;
        default: return nullptr;
    }
}

// Ink where the colour gives it, none elsewhere, in the pixels of `mask`.
void set_print_pixel(int32_t offset, uint8_t mask, uint8_t device_colour) {
    const uint8_t logical = logical_of_device[device_colour & 0x0F];
    const uint8_t* table = plane_table();
    if (!table) {
        uint8_t& byte = print_job.bitmaps[0][offset];
        byte = static_cast<uint8_t>(byte & ~mask);
        if (logical != COLOUR_WHITE) byte |= mask;
        return;
    }
    for (int16_t p = 0; p < print_job.g.planes; p++) {
        uint8_t& byte = print_job.bitmaps[p][offset];
        byte = static_cast<uint8_t>(byte & ~mask);
        if (table[logical] >> p & 1) byte |= mask;
    }
}

// One plot of a cursor: the dash stepped over lengths scaled to dots, the
// pixels outside the band dropped, the fill pattern on a one-plane printer.
void plot_for_print(int32_t cell, int32_t mask, uint8_t bits, uint8_t colour) {
    if (cell < 0 || cell >= raster.cell_count || mask < 0 || mask >= scanline_mask.size) return;
    auto visible = static_cast<uint8_t>(scanline_mask.bytes[mask] & bits);
    if (!visible) return;
    if (raster.fill_active && print_job.g.planes == 1) {
        const uint8_t logical = logical_of_device[colour & 0x0F];
        const uint8_t pattern = pattern_bits(logical, cell);
        set_print_pixel(cell, static_cast<uint8_t>(visible & ~pattern), 15);
        visible &= pattern;
    }
    if (visible) set_print_pixel(cell, visible, colour);
}

int32_t scaled_dash(uint8_t length) { return length * std::max<int16_t>(output_scale, 1); }

void print_pixel_hook() {
    RasterState& r = raster;
    uint8_t colour = r.colour;
    if (r.dash_on) {
        const int32_t period = scaled_dash(r.dash_period);
        if (r.dash_count_a >= scaled_dash(r.dash_len)) colour = 15;
        r.dash_count_a = (r.dash_count_a + 1) % period;
    }
    plot_for_print(r.cell_a, r.mask_a, r.bit_a, colour);
}

void print_pixel_hook_alt() {
    RasterState& r = raster;
    uint8_t colour = r.colour;
    if (r.dash_on) {
        const int32_t period = scaled_dash(r.dash_period);
        if (r.dash_count_b >= scaled_dash(r.dash_len)) colour = 15;
        if (--r.dash_count_b < 0) r.dash_count_b = period - 1;
    }
    plot_for_print(r.cell_b, r.mask_b, r.bit_b, colour);
}

// ------------------------------------------------------------ the buffers

void free_job_buffers() {
    for (uint8_t*& b : print_job.bitmaps) mem_free(&b);
    for (uint8_t*& l : print_job.lines) mem_free(&l);
    mem_free(&print_job.packed);
    mem_free(&print_job.parity_map);
    mem_free(&print_job.mask_bytes);
}

void set_band_shape(PrintGeometry* g, int32_t rows) {
    g->band_rows = rows;
    g->row_bytes = g->portrait ? g->width / 8 : (rows + 7) / 8;
    g->bitmap_rows = g->portrait ? rows : g->width;
}

int32_t bitmap_bytes(const PrintGeometry& g) { return g.row_bytes * g.bitmap_rows; }

bool alloc_job_buffers() {
    PrintJob& j = print_job;
    const PrintGeometry& g = j.g;
    bool ok = true;
    for (int16_t p = 0; p < g.planes; p++) {
        ok = ok && (j.lines[p] = static_cast<uint8_t*>(mem_alloc(g.line_bytes))) != nullptr;
        ok = ok && (j.bitmaps[p] = static_cast<uint8_t*>(mem_alloc(bitmap_bytes(g)))) != nullptr;
    }
    const int32_t packed = std::max(pack_bits_bound(g.line_bytes), run_length_bound(g.line_bytes));
    ok = ok && (j.packed = static_cast<uint8_t*>(mem_alloc(packed))) != nullptr;
    ok = ok && (j.parity_map = static_cast<uint8_t*>(mem_alloc(bitmap_bytes(g) + 2 * g.row_bytes))) != nullptr;
    ok = ok && (j.mask_bytes = static_cast<uint8_t*>(mem_alloc(3 * g.row_bytes))) != nullptr;
    if (!ok) free_job_buffers();
    return ok;
}

// The least band rows that leave a pass between the guards.
int32_t least_band_rows(const PrintGeometry& g) {
    const int32_t rows = (2 * g.guard_passes + 1) * g.pins;
    return (rows + BAND_ROW_STEP - 1) / BAND_ROW_STEP * BAND_ROW_STEP;
}

// Band rows a multiple of 24 (and of the pins), fewer when memory fails.
bool alloc_bands() {
    PrintGeometry& g = print_job.g;
    for (int32_t rows = g.band_rows; rows >= least_band_rows(g); rows -= g.pins) {
        if (rows % BAND_ROW_STEP || rows % g.pins) continue;
        set_band_shape(&g, rows);
        if (alloc_job_buffers()) return true;
    }
    return false;
}

// ------------------------------------------------------------- the bands

int32_t right_inset(int32_t extent) {
    int32_t x = extent - 1;
    while (x > 0 && x % 8 == 0) x--;
    return x;
}

void set_band_port() {
    const PrintGeometry& g = print_job.g;
    const int32_t left = static_cast<int32_t>(printer_config.page_left * g.scale);
    const int32_t top = static_cast<int32_t>(printer_config.page_top * g.scale);
    const int32_t guard = g.guard_passes * g.pins;
    Rect r;
    if (g.portrait) r = {static_cast<int16_t>(left), static_cast<int16_t>(top - guard),
                         static_cast<int16_t>(left + right_inset(g.width)), static_cast<int16_t>(top - guard + g.band_rows)};
    else r = {static_cast<int16_t>(left - guard), static_cast<int16_t>(top),
              static_cast<int16_t>(left - guard + right_inset(g.band_rows)), static_cast<int16_t>(top + g.width)};
    print_job.band_port = {r, r};
}

void move_band_port() {
    const PrintGeometry& g = print_job.g;
    const auto step = static_cast<int16_t>(g.band_rows - 2 * g.guard_passes * g.pins);
    for (Rect* r : {&print_job.band_port.bounds, &print_job.band_port.port_rect}) {
        if (g.portrait) r->top = static_cast<int16_t>(r->top + step), r->bottom = static_cast<int16_t>(r->bottom + step);
        else r->left = static_cast<int16_t>(r->left + step), r->right = static_cast<int16_t>(r->right + step);
    }
}

void clear_bands() {
    for (int16_t p = 0; p < print_job.g.planes; p++) std::memset(print_job.bitmaps[p], 0, bitmap_bytes(print_job.g));
}

// The raster engine's state that a band replaces, kept while the band is
// drawn.
struct ScreenTarget {
    Port* port;
    RasterState raster;
    ScanlineMask mask;
    uint8_t view_clip_held;
};

// The engine draws into the band bitmaps through the job's hooks, with the
// band's row width, its parity map and scan-line mask, in the band port.
ScreenTarget install_band_target() {
    const PrintGeometry& g = print_job.g;
    ScreenTarget kept{nullptr, raster, scanline_mask, view_clip_held};
    get_port(&kept.port);
    scanline_mask = {print_job.mask_bytes, 3 * g.row_bytes, g.row_bytes};
    std::memset(print_job.mask_bytes, 0, 3 * g.row_bytes);
    raster.bytes_per_line = static_cast<int16_t>(g.row_bytes);
    raster.cell_count = bitmap_bytes(g);
    raster.parity_map = print_job.parity_map;
    raster.temporary = 0;
    raster.target = 2;
    view_clip_held = 0;
    plot_hook_a = print_pixel_hook;
    plot_hook_b = print_pixel_hook_alt;
    set_port(&print_job.band_port);
    return kept;
}

void restore_screen_target(const ScreenTarget& kept) {
    plot_hook_a = plot_cursor_a;
    plot_hook_b = plot_cursor_b;
    scanline_mask = kept.mask;
    view_clip_held = kept.view_clip_held;
    raster.bytes_per_line = kept.raster.bytes_per_line;
    raster.cell_count = kept.raster.cell_count;
    raster.parity_map = kept.raster.parity_map;
    raster.temporary = kept.raster.temporary;
    raster.target = kept.raster.target;
    raster.dash_on = 0;
    set_port(kept.port);
    update_view_clip();
}

// Every object drawn into the band, in storage order.
void print_render_figure() {
    const ScreenTarget kept = install_band_target();
    for (GeomObject* o : figure_objects()) draw_object(o);
    restore_screen_target(kept);
}

}  // namespace

// --------------------------------------------------------------- geometry

PrintGeometry compute_print_geometry(const PrinterConfig& c) {
    const PrinterDesc& desc = printer_descs[c.model];
    const PrinterResolution& res = desc.resolutions[c.resolution];
    PrintGeometry g{};
    g.model = c.model;
    g.pins = static_cast<int16_t>(res.rows_per_pass);
    g.horizontal_dpi = static_cast<int16_t>(res.horizontal_dpi);
    g.vertical_dpi = static_cast<int16_t>(res.vertical_dpi);
    g.printable_length = desc.printable_lengths[c.page_size];
    g.width = static_cast<int32_t>((c.model == PRINTER_STYLUS_COLOR ? 7.6 : 8.0) * g.horizontal_dpi);
    g.height = static_cast<int32_t>((g.printable_length - 0.6) * g.vertical_dpi);
    g.scale = g.horizontal_dpi / 76.2;
    g.passes = g.height / g.pins;
    g.line_bytes = is_needle_model(c.model) ? g.pins / 7 * g.width : g.width / 8;
    g.planes = c.model == PRINTER_STYLUS_COLOR ? 4 : c.model == PRINTER_DESKJET_CYM || c.model == PRINTER_DESKJET_RVA ? 3 : 1;
    g.guard_passes = g.pins == 1 ? 8 : 1;
    g.portrait = c.portrait ? 255 : 0;
    int32_t rows = g.passes * g.pins;
    while (rows > g.pins && int64_t{g.width} * rows / 8 > print_band_byte_limit) rows -= g.pins;
    while (rows > g.pins && rows % BAND_ROW_STEP) rows -= g.pins;
    set_band_shape(&g, std::max(rows, least_band_rows(g)));
    return g;
}

// ------------------------------------------------------------------- the job

bool begin_print_job() {
    PrintJob& j = print_job;
    j.printing = 255;
    j.aborted = 0;
    j.g = compute_print_geometry(printer_config);
    j.resolution_index = printer_config.resolution;
    if (!alloc_bands()) return false;
    printing = 255;
    set_band_port();
    output_scale = static_cast<int16_t>(std::lround(j.g.scale));
    // A one-plane printer would print a box's background as ink over its
    // text: the boxes keep only their frames there.
    paint_text_backgrounds = j.g.planes == 1 ? 0 : 255;
    j.zoom.emplace(j.g.scale);
    clear_bands();
    print_render_figure();
    return true;
}

void print_figure_bands(Window* progress) {
    const PrintGeometry& g = print_job.g;
    const int32_t usable = usable_passes(g);
    for (int32_t i = 0; i < g.passes && !print_job.aborted; i++) {
        show_mouse_cursor();
        int16_t answer = -1;
        if (progress && current_dialog == progress) run_dialog_step(nullptr, &answer);
        if (answer == 1 || answer == 2) break;
        const int32_t pass = i % usable + g.guard_passes;
        if (print_pass_probe) {
            const Rect& band = print_job.band_port.port_rect;
            print_pass_probe((g.portrait ? band.top : band.left) + pass * g.pins);
        }
        build_print_line(pass);
        send_print_line(i);
        if (i % usable == usable - 1) {
            move_band_port();
            clear_bands();
            print_render_figure();
        }
    }
    send_page_end();
}

void end_print_job() {
    PrintJob& j = print_job;
    output_scale = 1;
    free_job_buffers();
    if (j.printing) {
        printer_send_byte_retry(12);
        printer_send_byte_retry(27);
        printer_send_byte_retry(is_pcl_model(printer_config.model) ? 'E' : '@');
        printer_flush_ports();
    }
    j.zoom.reset();
    printing = 0;
    j.printing = 0;
    paint_text_backgrounds = 255;
}

bool print_figure() {
    Port* kept;
    get_port(&kept);
    Window* progress = create_dialog(dialog_template(TEMPLATE_PRINT_PROGRESS));
    if (progress) draw_dialog(progress);
    const bool started = begin_print_job();
    if (started) {
        send_page_setup();
        print_figure_bands(progress);
    }
    end_print_job();
    if (progress && current_dialog == progress) destroy_dialog(progress);
    set_port(kept);
    if (!started) show_message_box(cp437_text("¡No hay suficiente memoria para imprimir!"));
    else if (print_job.aborted) show_message_box(cp437_text("Problemas de impresión"));
    return started;
}

void print_command() {
    if (!run_page_setup_dialog(1)) return;
    print_figure();
    redraw_drawing_window();
}
