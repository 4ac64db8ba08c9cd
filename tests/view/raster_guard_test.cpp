// The raster engine's picture, pixel for pixel: one fixed figure with every
// pen, dash, brush, fill, marker and arc kind, text, rectangles, icons and a
// planar picture, drawn into a drawing window whose clip leaves out a
// floating palette, once on the screen, once into the off-screen copy and
// as two temporary frames over a background. The four panels are compared
// with a checked-in 4-bit BMP; a missing reference is written and the test
// fails, a different picture is written beside the temporary directory's
// copy (raster_guard-ACTUAL.bmp) and the first differing pixel named.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/bgi.h"
#include "platform/vga.h"
#include "shell/toolbox/windows.h"
#include "tests/support/program_screen.h"
#include "tests/view/figure_builder.h"
#include "view/primitives.h"

namespace {

namespace fs = std::filesystem;
using namespace figure_builder;

// The drawing window's content on the screen, and the panel cut from the
// screen around it.
constexpr Rect CONTENT = {21, 37, 221, 173};
constexpr Rect PALETTE = {121, 83, 161, 111};
constexpr int CROP_LEFT = 13, CROP_TOP = 29, CROP_WIDTH = 216, CROP_HEIGHT = 152;
constexpr int PANELS = 4;  // screen, off-screen copy, first frame, second frame
constexpr int IMAGE_HEIGHT = CROP_HEIGHT * PANELS;
constexpr int ROW_BYTES = CROP_WIDTH / 2;
constexpr uint32_t HEADER_SIZE = 14 + 40 + 16 * 4;
const char* const PANEL_NAMES[PANELS] = {"screen", "off-screen copy", "first frame", "second frame"};

using Picture = std::vector<uint8_t>;  // pixel values, panels one below the other

uint8_t copy_pixel(int x, int y) {
    const CellValue cell = raster_buffers.screen_copy[y * VGA_BYTES_PER_LINE + x / 8];
    const int bit = 7 - (x & 7);
    uint8_t value = 0;
    for (int plane = 0; plane < 4; plane++)
        value |= static_cast<uint8_t>(((cell >> (24 - 8 * plane + bit)) & 1) << plane);
    return value;
}

template <typename PixelAt>
void take_panel(Picture& picture, int panel, PixelAt pixel_at) {
    for (int y = 0; y < CROP_HEIGHT; y++)
        for (int x = 0; x < CROP_WIDTH; x++)
            picture[(panel * CROP_HEIGHT + y) * CROP_WIDTH + x] = pixel_at(CROP_LEFT + x, CROP_TOP + y);
}

// ------------------------------------------------------------------ files

void put_le(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; i++) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

bool write_bmp(const fs::path& path, const Picture& picture) {
    const uint32_t image = ROW_BYTES * IMAGE_HEIGHT;
    std::vector<uint8_t> out = {'B', 'M'};
    put_le(out, HEADER_SIZE + image, 4);
    put_le(out, 0, 4);
    put_le(out, HEADER_SIZE, 4);
    for (uint32_t v : {40u, uint32_t{CROP_WIDTH}, uint32_t{IMAGE_HEIGHT}}) put_le(out, v, 4);
    put_le(out, 1, 2);
    put_le(out, 4, 2);
    for (uint32_t v : {0u, image, 2835u, 2835u, 16u, 16u}) put_le(out, v, 4);
    for (uint8_t i = 0; i < 16; i++) {
        const DacColour c = vga_display_colour(i);
        for (uint8_t v : {c.blue, c.green, c.red, uint8_t{0}}) out.push_back(static_cast<uint8_t>(v * 255 / 63));
    }
    for (int y = IMAGE_HEIGHT - 1; y >= 0; y--)
        for (int x = 0; x < CROP_WIDTH; x += 2)
            out.push_back(static_cast<uint8_t>(picture[y * CROP_WIDTH + x] << 4 | picture[y * CROP_WIDTH + x + 1]));
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

// The pixels of a BMP written by write_bmp; empty when the file is missing
// or has another shape.
Picture read_bmp(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (bytes.size() != HEADER_SIZE + ROW_BYTES * IMAGE_HEIGHT || bytes[0] != 'B' || bytes[28] != 4) return {};
    Picture picture(CROP_WIDTH * IMAGE_HEIGHT);
    for (int y = 0; y < IMAGE_HEIGHT; y++)
        for (int x = 0; x < CROP_WIDTH; x++) {
            const uint8_t pair = bytes[HEADER_SIZE + (IMAGE_HEIGHT - 1 - y) * ROW_BYTES + x / 2];
            picture[y * CROP_WIDTH + x] = x % 2 ? pair & 0x0F : pair >> 4;
        }
    return picture;
}

// ----------------------------------------------------------------- figure

constexpr std::array<int16_t, 5> DASHES = {0x0101, 0x0402, 0x0603, 0x0301, 0x0705};
constexpr std::array<uint8_t, 5> COLOURS = {15, 3, 5, 9, 6};

void style(GeomObject* o, int i, uint8_t pen) {
    o->thickness = pen;
    o->dash = DASHES[i % DASHES.size()];
    o->colour = COLOURS[i % COLOURS.size()];
}

ValueRecord on_circle(double cx, double cy, double r, double degrees) {
    const double t = degrees * 3.14159265358979 / 180;
    return at(cx + r * std::cos(t), cy - r * std::sin(t));
}

// Every kind of drawing the view does, in port-local pixels of a 200 x 136
// view; the palette covers local (100..140, 46..74).
std::vector<GeomObject*> build_figure() {
    std::vector<GeomObject*> objects;
    auto add = [&](GeomObject* o) {
        objects.push_back(o);
        return o;
    };
    for (uint8_t shape = 0; shape < 5; shape++) {  // every marker, one dashed
        GeomObject* p = add(point(8 + 11 * shape, 8 + shape % 2));
        p->style = shape;
        style(p, shape, 0);
    }
    for (int i = 0; i < 16; i++) {  // a star of segments: every slope class, pen and dash, with marks
        GeomObject* s = add(segment(62, 70, 62 + 34 * std::cos(i * 0.3927 + 0.1), 70 + 34 * std::sin(i * 0.3927 + 0.1)));
        style(s, i, static_cast<uint8_t>(i % 4));
        s->style = static_cast<uint8_t>(i % 4);
    }
    for (int i = 0; i < 4; i++) {  // horizontal, vertical and diagonal runs
        style(add(segment(3 + i, 110 + 5 * i, 90 + 3 * i, 110 + 5 * i)), i, static_cast<uint8_t>(i % 2));
        style(add(segment(190 - 4 * i, 5, 190 - 4 * i, 130)), i + 1, 0);
        style(add(segment(100 + 9 * i, 80, 150 + 9 * i, 130)), i, 0);
        style(add(segment(100 + 9 * i, 130, 150 + 9 * i, 80 - i)), i + 2, static_cast<uint8_t>(i % 3));
    }
    style(add(line(0, 40, 1, 0.37)), 1, 1);
    style(add(line(120, 0, -0.2, 1)), 3, 0);
    style(add(ray(30, 60, 1, -0.55)), 2, 2);
    style(add(make_object(KIND_VEC, 0, {point(0, 0), point(0, 0)}, {at(150, 20), at(185, 40)})), 0, 0);
    style(add(make_object(KIND_VEC, 0, {point(0, 0), point(0, 0)}, {at(150, 60), at(120, 30)})), 1, 1);
    style(add(circle(150, 30, 17)), 0, 0);
    style(add(circle(121, 58, 22)), 1, 2);
    GeomObject* filled = add(circle(30, 28, 15));
    style(filled, 4, 1);
    filled->style = 1;
    filled->colour = 0x3F;
    GeomObject* edge = add(circle(190, 120, 40));
    style(edge, 2, 0);
    edge->style = 1;
    edge->colour = 0x5D;
    GeomObject* triangle = add(polygon({at(80, 20), at(130, 35), at(95, 60)}));
    triangle->style = 1;
    triangle->colour = 0x9F;
    GeomObject* star = add(polygon({at(140, 90), at(170, 130), at(120, 105), at(165, 105), at(135, 132)}));
    style(star, 0, 1);
    star->style = 1;
    star->colour = 0x6F;
    style(add(polygon({at(5, 75), at(40, 70), at(45, 100), at(10, 95)})), 1, 0);
    style(add(make_object(KIND_ARC, 0, {point(0, 0), point(0, 0), point(0, 0)},
                          {on_circle(100, 100, 30, 10), on_circle(100, 100, 30, 100), on_circle(100, 100, 30, 200),
                           at(100, 100, 30)})),
          3, 2);
    style(add(make_object(KIND_ARC, 0, {point(0, 0), point(0, 0), point(0, 0)},
                          {on_circle(60, 70, 45, 300), on_circle(60, 70, 45, 340), on_circle(60, 70, 45, 20),
                           at(60, 70, 45)})),
          2, 0);
    for (uint8_t form : {0x10, 0x20, 0x02}) {  // square, square with a dot, two extra arcs
        const double x = 20 + (form & 0x0F) * 30 + (form >> 4) * 25, y = 128;
        GeomObject* m = add(make_object(KIND_ANGLE, 0, {point(0, 0), point(0, 0), point(0, 0)},
                                        {at(x + 12, y, 1), at(x + 8.485, y - 8.485, 1), at(x, y - 12, form != 0x02),
                                         at(x, y, 12)}));
        m->style = form;
    }
    GeomObject* locus = add(make_object(KIND_LOCUS, 0, {point(0, 0), point(0, 0)},
                                        std::vector<ValueRecord>{at(150, 10), at(160, 14), at(175, 12), at(195, 20)}
                                            .data(),
                                        4));
    locus->sides = 0x8000 | TYPE_SEGMENT;
    return objects;
}

void move_figure(const std::vector<GeomObject*>& objects, double dx, double dy) {
    for (GeomObject* o : objects)
        for (int16_t i = 0; i < o->value_count; i++) {
            o->values[i].x += dx;
            o->values[i].y += dy;
        }
}

// A 16 x 16 icon of all sixteen colours in diagonal bands.
std::array<uint8_t, 128> banded_icon() {
    std::array<uint8_t, 128> icon{};
    for (int row = 0; row < 16; row++)
        for (int i = 0; i < 8; i++) icon[row * 8 + i] = static_cast<uint8_t>((row + i) * 0x13);
    return icon;
}

// Text in two fonts, at byte-crossing columns, one magnified, one ranged.
void draw_texts(int dx) {
    select_font(2, 15);
    draw_text(COORD_LOCAL, 3 + dx, 134, "Plexo 0123");
    select_font(1, 3);
    draw_text(COORD_LOCAL, 107 + dx, 70, "abc XYZ");
    output_scale = 2;
    select_font(1, 9);
    draw_text(COORD_LOCAL, 150 + dx, 80, "Wq");
    output_scale = 1;
    select_font(2, 5);
    text_state.range_on = 255;
    text_state.range_start = 5;
    text_state.range_end = 31;
    draw_text(COORD_LOCAL, 45 + dx, 50, "rango parcial");
    text_state.range_on = 0;
}

// Every rectangle kind, an icon and, on the screen, a planar picture.
void draw_blocks(int dx, bool screen) {
    draw_raster_rect(RECT_FILL, COORD_LOCAL, 160 + dx, 3, 197 + dx, 9, 11);
    draw_raster_rect(RECT_CLEAR, COORD_LOCAL, 163 + dx, 5, 181 + dx, 8, 0);
    draw_raster_rect(RECT_FRAME, COORD_LOCAL, 93 + dx, 40, 147 + dx, 79, 15);
    draw_raster_rect(RECT_FRAME, COORD_LOCAL, -4 + dx, 131, 6 + dx, 150, 3);
    draw_raster_rect(RECT_HLINE, COORD_LOCAL, 2 + dx, 66, 199 + dx, 67, 7);
    draw_raster_rect(RECT_VLINE, COORD_LOCAL, 99 + dx, 2, 100 + dx, 133, 13);
    draw_raster_rect(RECT_FILL, COORD_SCREEN, 200 + dx, 20, 215 + dx, 34, 6);
    const std::array<uint8_t, 128> icon = banded_icon();
    draw_icon16(COORD_LOCAL, 171 + dx, 44, icon.data(), 14);
    draw_icon16(COORD_LOCAL, 110 + dx, 60, icon.data(), 15);
    if (!screen) return;
    draw_raster_rect(RECT_INVERT, COORD_LOCAL, 75 + dx, 85, 131 + dx, 99, 0);
    std::array<uint8_t, 3 * 2 * 4 * 5> picture{};
    for (size_t i = 0; i < picture.size(); i++) picture[i] = static_cast<uint8_t>(i * 37 + 11);
    planes_to_pixels(picture.data(), static_cast<int32_t>(picture.size()));
    blit_planar_bitmap(CONTENT.left + 27 + dx, CONTENT.top + 100, 12, 10, picture.data());
}

class RasterGuard : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(load_program_fonts());
        ASSERT_TRUE(start_figure());
        objects = build_figure();
    }
    void TearDown() override {
        raster.temporary = 0;
        raster.target = 1;
        close_windows();
    }
    // A white screen with the drawing window and the palette over it, the
    // off-screen copy taken from it, the drawing window's port current.
    void open_windows() {
        close_windows();
        ASSERT_TRUE(set_up_white_screen());
        window = new_window(CONTENT, 5);
        palette = new_window(PALETTE, 6);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(palette, nullptr);
        window->role = ROLE_DRAWING;
        palette->floating = 255;
        show_window(window);
        show_window(palette);
        drawing_window = window;
        save_restore_screen(2);
        set_port(&window->port);
        raster.pen_width = 0;
        raster.dash_on = 0;
        raster.dash_phase = 0;
    }
    void close_windows() {
        drawing_window = nullptr;
        init_screen_port();
        if (palette) dispose_window(palette);
        if (window) dispose_window(window);
        palette = window = nullptr;
    }
    void draw_figure() {
        for (GeomObject* o : objects) draw_object(o);
    }

    Window* window = nullptr;
    Window* palette = nullptr;
    std::vector<GeomObject*> objects;
};

TEST_F(RasterGuard, EveryDrawingKindGivesTheReferencePicture) {
    Picture picture(CROP_WIDTH * IMAGE_HEIGHT);
    open_windows();
    uint32_t changes = vga.changes;
    draw_figure();
    draw_texts(0);
    draw_blocks(0, true);
    take_panel(picture, 0, vga_pixel);
    EXPECT_NE(vga.changes, changes) << "drawing on the screen counts as a change";

    open_windows();
    changes = vga.changes;
    raster.target = 2;
    draw_figure();
    draw_texts(0);
    draw_blocks(0, false);
    raster.target = 1;
    take_panel(picture, 1, copy_pixel);
    EXPECT_EQ(vga.changes, changes) << "the off-screen copy leaves the screen alone";

    // Two temporary frames over a background of text and blocks: the second
    // moved, so the flush puts back what only the first drew.
    open_windows();
    draw_texts(0);
    draw_blocks(0, false);
    save_restore_screen(2);
    set_port(&window->port);
    Picture background(CROP_WIDTH * CROP_HEIGHT);
    take_panel(background, 0, vga_pixel);
    raster.temporary = 255;
    changes = vga.changes;
    draw_figure();
    EXPECT_EQ(vga.changes, changes) << "a frame is not shown before its flush";
    flush_temporary_drawing();
    EXPECT_NE(vga.changes, changes) << "the flush counts as a change";
    take_panel(picture, 2, vga_pixel);
    move_figure(objects, 5, 3);
    draw_figure();
    draw_texts(3);
    draw_raster_rect(RECT_FRAME, COORD_LOCAL, 60, 20, 133, 91, 9);
    flush_temporary_drawing();
    take_panel(picture, 3, vga_pixel);
    flush_temporary_drawing();  // an empty frame takes everything back
    raster.temporary = 0;
    Picture after(CROP_WIDTH * CROP_HEIGHT);
    take_panel(after, 0, vga_pixel);
    EXPECT_TRUE(after == background) << "the empty frame restores the background";

    const fs::path reference = fs::path(PLEXO2_TEST_FIXTURES) / "raster_guard.bmp";
    const Picture expected = read_bmp(reference);
    if (expected.empty()) {
        fs::create_directories(reference.parent_path());
        ASSERT_TRUE(write_bmp(reference, picture));
        FAIL() << "no reference: written " << reference;
    }
    for (size_t i = 0; i < picture.size(); i++) {
        if (picture[i] == expected[i]) continue;
        const fs::path actual = fs::temp_directory_path() / "raster_guard-ACTUAL.bmp";
        write_bmp(actual, picture);
        const int row = static_cast<int>(i) / CROP_WIDTH;
        FAIL() << PANEL_NAMES[row / CROP_HEIGHT] << ": screen pixel (" << CROP_LEFT + static_cast<int>(i) % CROP_WIDTH
               << ", " << CROP_TOP + row % CROP_HEIGHT << ") is " << int(picture[i]) << ", the reference has "
               << int(expected[i]) << "; the picture drawn is " << actual;
    }
}

}  // namespace
