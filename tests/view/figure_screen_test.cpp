// A figure shown headless: objects built by create_object with their values
// and display bytes set by hand, drawn by the program into a window's port
// that sits away from the screen's corner, and the screen dump read back
// pixel by pixel.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "tests/support/program_screen.h"
#include "tests/view/figure_builder.h"
#include "view/primitives.h"

namespace {

namespace fs = std::filesystem;
using namespace figure_builder;

constexpr uint8_t BLACK = 0, WHITE = 15;

// The drawing window's content: 600 x 400 pixels at (20, 70) on the screen.
constexpr int16_t LEFT = 20, TOP = 70;

// The pixels of a 4-bit, bottom-up screen dump.
class ScreenDump {
  public:
    explicit ScreenDump(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool valid() const { return bytes_.size() == 118 + 320 * 480 && bytes_[0] == 'B' && bytes_[28] == 4; }
    uint8_t pixel(int x, int y) const {
        uint8_t pair = bytes_[118 + (479 - y) * 320 + x / 2];
        return x % 2 ? pair & 0x0F : pair >> 4;
    }

  private:
    std::vector<uint8_t> bytes_;
};

class FigureOnScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(start_figure());
        port = {{-LEFT, -TOP, 640 - LEFT, 480 - TOP}, {0, 0, 600, 400}};
        set_port(&port);
        const char* keep = std::getenv("PLEXO2_TEST_DUMPS");
        if (keep != nullptr) {
            dir = keep;
        } else {
            std::string pattern = (fs::temp_directory_path() / "figure_screen.XXXXXX").string();
            ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
            dir = pattern;
            temporary = true;
        }
    }
    void TearDown() override {
        init_screen_port();
        if (temporary) fs::remove_all(dir);
    }
    // The figure drawn as the program draws it: every object in storage
    // order, the hidden ones not at all.
    void draw_figure() {
        for (GeomObject* o : figure_objects()) draw_object(o);
    }
    static void hide_parents(GeomObject* object) {
        for (int16_t i = 0; i < object->parent_count; i++) object->parents[i]->flags = 0;
    }

    Port port{};
    fs::path dir;
    bool temporary = false;
};

TEST_F(FigureOnScreen, TheDumpShowsEachObjectAtItsPlace) {
    GeomObject* solid = segment(20, 20, 200, 20);
    GeomObject* dashed = segment(20, 60, 200, 60);
    dashed->dash = 0x0603;  // 3 drawn of every 6
    GeomObject* round = circle(400, 100, 60);
    round->colour = 0x04;
    GeomObject* triangle = polygon({at(50, 150), at(250, 150), at(150, 330)});
    triangle->style = 1;
    triangle->colour = 0x2F;
    GeomObject* cut = polygon({at(-60, 300), at(60, 340), at(-60, 380)});
    cut->style = 1;
    cut->colour = 0x5F;
    GeomObject* ring = point(450, 300);
    ring->style = 3;
    GeomObject* across = line(100, 380, 1, 0);
    for (GeomObject* o : {solid, dashed, round, triangle, cut, across}) hide_parents(o);

    draw_figure();
    fs::path file = dir / "figure.bmp";
    ASSERT_TRUE(write_screen_dump(file.string()));
    ScreenDump dump(file);
    ASSERT_TRUE(dump.valid());
    auto at_local = [&](int x, int y) { return dump.pixel(x + LEFT, y + TOP); };

    // Segment: its exact end pixels.
    EXPECT_EQ(at_local(20, 20), BLACK);
    EXPECT_EQ(at_local(200, 20), BLACK);
    EXPECT_EQ(at_local(19, 20), WHITE);
    EXPECT_EQ(at_local(201, 20), WHITE);
    // Dashes: 3 of every 6 pixels from the first end.
    for (int x = 20; x <= 200; x++) EXPECT_EQ(at_local(x, 60), (x - 20) % 6 < 3 ? BLACK : WHITE) << "dash at " << x;
    // Circle: its four extreme points in its colour, its centre empty.
    const std::pair<int, int> extremes[] = {{460, 100}, {340, 100}, {400, 40}, {400, 160}};
    for (auto [x, y] : extremes)
        EXPECT_EQ(at_local(x, y), colour_map[4]) << "circle at " << x << "," << y;
    EXPECT_EQ(at_local(400, 100), WHITE);
    EXPECT_EQ(at_local(461, 100), WHITE);
    // Filled triangle: inside in the fill colour, vertices black, outside white.
    EXPECT_EQ(at_local(150, 220), colour_map[2]);
    EXPECT_EQ(at_local(150, 152), colour_map[2]);
    EXPECT_EQ(at_local(50, 150), BLACK);
    EXPECT_EQ(at_local(150, 330), BLACK);
    EXPECT_EQ(at_local(60, 250), WHITE);
    EXPECT_EQ(at_local(150, 331), WHITE);
    // A polygon cut by the window's left side is filled up to that side,
    // and nothing is drawn left of the window.
    EXPECT_EQ(at_local(0, 340), colour_map[5]);
    EXPECT_EQ(at_local(30, 340), colour_map[5]);
    EXPECT_EQ(at_local(0, 315), WHITE);
    EXPECT_EQ(dump.pixel(LEFT - 5, TOP + 340), WHITE);
    // Point marker: the ring's glyph around its pixel.
    const uint8_t* glyph = point_marker_glyphs[3];
    for (int row = 0; row < 8; row++)
        for (int column = 0; column < 8; column++)
            EXPECT_EQ(at_local(446 + column, 296 + row), glyph[row] & (0x80 >> column) ? BLACK : WHITE)
                << "ring row " << row << " column " << column;
    // A line runs across the window and stops at its sides.
    EXPECT_EQ(at_local(0, 380), BLACK);
    EXPECT_EQ(at_local(599, 380), BLACK);
    EXPECT_EQ(dump.pixel(LEFT - 1, TOP + 380), WHITE);
    EXPECT_EQ(dump.pixel(LEFT + 600, TOP + 380), WHITE);
    // Nothing above the window's content.
    for (int x = 0; x < 640; x++) EXPECT_EQ(dump.pixel(x, TOP - 1), WHITE) << x;
}

}  // namespace
