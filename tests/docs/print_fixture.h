// A small figure for the print tests, and the page the print job drew: the
// dots of every pass, in the printer's order (page row down, line position
// across), gathered from the band bitmaps while the job runs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docs/print_job.h"
#include "docs/printing.h"
#include "platform/printer.h"
#include "tests/support/program_screen.h"
#include "shell/toolbox/text_boxes.h"
#include "tests/view/figure_builder.h"
#include "view/view.h"

namespace print_fixture {

// planes x rows x width dots, one byte a dot.
struct PageDots {
    int32_t planes = 0, rows = 0, width = 0;
    std::vector<uint8_t> dots;
    void resize(int32_t p, int32_t r, int32_t w) {
        planes = p, rows = r, width = w;
        dots.assign(static_cast<size_t>(p) * r * w, 0);
    }
    uint8_t& at(int32_t p, int32_t row, int32_t j) { return dots[(static_cast<size_t>(p) * rows + row) * width + j]; }
    int32_t ink() const {
        int32_t n = 0;
        for (uint8_t d : dots) n += d;
        return n;
    }
};

// Every pen, dash, fill and colour, a circle, an angle mark and a framed
// comment on a background (painted on colour printers only); about the
// origin, within the start page.
inline void build_small_figure() {
    using namespace figure_builder;
    GeomObject* a = point(-120, -150);
    GeomObject* b = point(130, -140);
    GeomObject* c = point(40, 160);
    GeomObject* sides[3] = {segment(-120, -150, 130, -140), segment(130, -140, 40, 160), segment(40, 160, -120, -150)};
    sides[0]->thickness = 1;
    sides[1]->dash = 0x0603;  // 3 drawn of 6
    sides[1]->colour = 2;
    sides[2]->thickness = 2;
    sides[2]->colour = 9;
    GeomObject* filled = polygon({at(-200, 200), at(-60, 220), at(-100, 320)});
    filled->style = 1;
    filled->colour = 0x5B;  // line colour 11, fill colour 5
    GeomObject* round = circle(150, 150, 70);
    round->colour = 0xC6;
    round->style = 1;
    round->dash = 0x0804;
    GeomObject* mark = make_object(KIND_ANGLE, 0, {a, b, c}, {at(0, 0), at(0, 0, 1.0), at(0, 0), at(0, 0)});
    update_object_flags(mark);
    mark->colour = 4;
    GeomObject* ray_object = ray(-250, -300, 1, 0.3);
    ray_object->colour = 3;
    ray_object->thickness = 1;
    ray_object->dash = 0x0402;
    driver_state.new_box = Rect{-270, -20, -140, 20};
    GeomObject* note = make_object(KIND_TEXT, 0, {}, {at(-270, -20)});
    note->style = 3;        // background and frame
    note->colour = 0x7F;    // background colour 7
    set_textbox_style(note->text_box, 3, 10);  // an ink of its own over the background on every printer
    insert_into_textbox("Tri\xA0ngulo ABC", 13, note->text_box);  // with an accent of code page 437
}

// The pass about to be cut, copied from the band bitmaps into `page`.
inline PageDots* gathering = nullptr;
inline int32_t first_page_row = 0;
inline void gather_pass(int32_t page_row) {
    const PrintGeometry& g = print_job.g;
    const Rect& band = print_job.band_port.port_rect;
    const int32_t first = page_row - (g.portrait ? band.top : band.left);
    const int32_t row = page_row - first_page_row;
    for (int16_t p = 0; p < g.planes; p++)
        for (int32_t k = 0; k < g.pins; k++)
            for (int32_t j = 0; j < g.width; j++) {
                const int32_t br = g.portrait ? first + k : g.width - 1 - j, bc = g.portrait ? j : first + k;
                const uint8_t byte = print_job.bitmaps[p][br * g.row_bytes + (bc >> 3)];
                if (row + k < gathering->rows) gathering->at(p, row + k, j) = byte >> (7 - (bc & 7)) & 1;
            }
}

// Prints the current figure on the configuration, the bytes captured from
// LPT1, the passes gathered into `page`.
inline std::string print_captured(const PrinterConfig& config, PageDots* page) {
    printer_config = config;
    const PrintGeometry g = compute_print_geometry(config);
    page->resize(g.planes, g.passes * g.pins, g.width);
    gathering = page;
    const double sx = g.scale;
    first_page_row = static_cast<int32_t>((config.portrait ? config.page_top : config.page_left) * sx);
    std::string bytes;
    printer_capture(0, &bytes);
    print_pass_probe = gather_pass;
    print_figure();
    print_pass_probe = nullptr;
    printer_capture(0, nullptr);
    gathering = nullptr;
    return bytes;
}

}  // namespace print_fixture

namespace print_fixture {

// The page as a PPM picture, the planes mixed as inks (for a person).
inline void write_page_picture(const PageDots& page, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6 %d %d 255\n", page.width, page.rows);
    PageDots& p = const_cast<PageDots&>(page);
    for (int32_t r = 0; r < page.rows; r++)
        for (int32_t j = 0; j < page.width; j++) {
            int rgb[3] = {255, 255, 255};
            for (int32_t k = 0; k < page.planes; k++)
                if (p.at(k, r, j)) {
                    if (page.planes == 1) rgb[0] = rgb[1] = rgb[2] = 0;
                    else rgb[k % 3] -= 120;
                }
            for (int v : rgb) std::fputc(std::max(v, 0), f);
        }
    std::fclose(f);
}

// The print tests' fixture: the small figure on a white screen with the
// program's fonts, the printer configuration and band limit put back after.
class SmallFigureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(load_program_fonts());
        ASSERT_TRUE(figure_builder::start_figure());
        build_small_figure();
    }
    void TearDown() override {
        printer_config = printer_config_start;
        print_band_byte_limit = 64000;
    }
};

}  // namespace print_fixture
