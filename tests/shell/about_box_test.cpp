#include <gtest/gtest.h>

#include "tests/support/program_screen.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/mouse_driver.h"
#include "platform/vga.h"
#include "shell/commands.h"
#include "shell/shell.h"
#include "shell/toolbox/toolbox.h"

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;
using Planes = decltype(vga.planes);

void put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32(Bytes& b, size_t at, uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// A 16-colour BMP whose pixel (x, y), y from the top, has palette index
// index(x, y); rows padded to 4 bytes.
Bytes make_bmp(int width, int height, const std::function<uint8_t(int, int)>& index) {
    const int row = (width + 7) / 8 * 4;
    Bytes b(118 + static_cast<size_t>(row) * height);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<uint32_t>(b.size()));
    put32(b, 10, 118);
    put32(b, 14, 40);
    put32(b, 18, static_cast<uint32_t>(width));
    put32(b, 22, static_cast<uint32_t>(height));
    put16(b, 26, 1);
    put16(b, 28, 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t& byte = b[118 + static_cast<size_t>(height - 1 - y) * row + x / 2];
            byte |= static_cast<uint8_t>(x % 2 == 0 ? index(x, y) << 4 : index(x, y));
        }
    return b;
}

// The device colour of each pixel (x, y from the top) of the picture, as the
// program's own conversion gives it.
struct Expected {
    int width, height;
    Bytes planar;
    uint8_t at(int x, int y) const {
        const size_t group = (static_cast<size_t>(height - 1 - y) * ((width + 7) / 8) + x / 8) * 4;
        uint8_t v = 0;
        for (int p = 0; p < 4; ++p) v |= static_cast<uint8_t>((planar[group + p] >> (7 - x % 8) & 1) << p);
        return v;
    }
};

Expected expected_picture(const Bytes& bmp, int width, int height) {
    Expected e{width, height, Bytes(bmp.begin() + 118, bmp.end())};
    planes_to_pixels(e.planar.data(), static_cast<int32_t>(e.planar.size()));
    return e;
}

// A 4-bit screen dump as write_screen_dump writes it.
struct Dump {
    Bytes bytes;
    bool present() const { return bytes.size() == 118 + 640 * 480 / 2; }
    uint8_t pixel(int x, int y) const {
        const uint8_t b = bytes.at(118 + static_cast<size_t>(479 - y) * 320 + x / 2);
        return x % 2 == 0 ? b >> 4 : b & 0x0F;
    }
};

Bytes read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

constexpr uint8_t BLACK_DEVICE = 0;

// The program's screen with a pattern on it, its fonts, and a program
// directory of its own holding the picture under test.
class AboutBox : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(load_program_fonts());
        init_mouse();
        bios_clear_keyboard();
        headless_set_ticks(1000);
        flush_events(EVERY_EVENT);
        char pattern[] = "/tmp/plexo2_about_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        dos_directory = dos_path_from_host(dir.string());
        program_directory = dos_directory.data();
        for (int i = 0; i < 8; ++i)  // stripes of colour under the box
            draw_raster_rect(RECT_FILL, COORD_SCREEN, 0, 60 * i, 640, 60 * i + 30, static_cast<uint8_t>(i + 2));
        before = vga.planes;
    }
    void TearDown() override {
        stop_headless_script();
        program_directory = nullptr;
        fs::remove_all(dir);
    }

    void write_picture(const Bytes& bytes) const {
        std::ofstream(dir / "ACERCA_D.bmp", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                     static_cast<std::streamsize>(bytes.size()));
    }

    // Shows the box while a script dumps the screen and then ends it with
    // `dismiss` ("key Esc" or a click); answers the dump, empty when the box
    // never waited for input.
    Dump show(const std::string& dismiss = "key Esc\n") {
        std::vector<ScriptAction> actions;
        std::string error;
        EXPECT_TRUE(parse_script("wait 5\ndump shown\n" + dismiss + "wait 400\nmove 600 470\n", &actions, &error));
        start_headless_script(std::move(actions), dir.string(), [] {
            std::fputs("script ran out\n", stderr);
            std::_Exit(1);
        });
        show_about_box();
        stop_headless_script();
        Dump dump{read_bytes(dir / "shown.bmp")};
        if (std::getenv("PLEXO2_TEST_DUMPS") && fs::exists(dir / "shown.bmp"))
            fs::copy_file(dir / "shown.bmp", "/tmp/about_" + std::to_string(shown_count++) + ".bmp",
                          fs::copy_options::overwrite_existing);
        fs::remove(dir / "shown.bmp");
        return dump;
    }

    bool screen_as_before() const { return vga.planes == before; }

    // Every pixel of the picture at (left, top) is the picture's, or text
    // drawn in black on the rows of the text lines (baselines 100 and 116,
    // and height - 6).
    static ::testing::AssertionResult shows_picture(const Dump& dump, const Expected& e, int left, int top) {
        int text_pixels = 0;
        for (int y = 0; y < e.height; ++y)
            for (int x = 0; x < e.width; ++x) {
                const uint8_t got = dump.pixel(left + x, top + y), want = e.at(x, y);
                if (got == want) continue;
                const bool text_row = (y >= 86 && y <= 120) || y >= e.height - 18;
                if (got == BLACK_DEVICE && text_row) {
                    ++text_pixels;
                    continue;
                }
                return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << int{got} << ", not "
                                                     << int{want};
            }
        if (text_pixels == 0) return ::testing::AssertionFailure() << "no text over the picture";
        return ::testing::AssertionSuccess();
    }

    fs::path dir;
    std::string dos_directory;
    Planes before;
    int shown_count = 0;
};

// White bands behind the text lines, a coloured border elsewhere.
uint8_t banded(int x, int y) { return (y > 80 && y < 150) || y > 160 ? 3 : static_cast<uint8_t>((x / 16 + y / 8) % 16); }

TEST_F(AboutBox, ShowsThePictureCentredUntilAKeyAndPutsTheScreenBack) {
    const Bytes bmp = make_bmp(320, 180, banded);
    write_picture(bmp);
    const Dump dump = show();
    ASSERT_TRUE(dump.present());
    EXPECT_TRUE(shows_picture(dump, expected_picture(bmp, 320, 180), 160, 150));
    EXPECT_EQ(dump.pixel(159, 200), BLACK_DEVICE);  // the frame
    EXPECT_EQ(dump.pixel(481, 200), BLACK_DEVICE);  // the shadow
    EXPECT_TRUE(screen_as_before());
    EXPECT_EQ(window_list, nullptr);
    EXPECT_EQ(current_port, &screen_port);
}

TEST_F(AboutBox, AClickEndsItTooAndAReleaseDoesNot) {
    write_picture(make_bmp(320, 180, banded));
    // The release of the press that opened it is passed over; the next press ends it.
    mouse_driver_set_button(0, true);
    const Dump dump = show("up 10 10\nwait 20\ndump still\ndown 10 10\nwait 10\nup 10 10\n");
    ASSERT_TRUE(dump.present());
    const Dump still{read_bytes(dir / "still.bmp")};
    ASSERT_TRUE(still.present());
    EXPECT_EQ(still.bytes, dump.bytes);
    EXPECT_TRUE(screen_as_before());
}

TEST_F(AboutBox, TheProgramsFileIsOnlyReadAndNoBellSounds) {
    write_picture(make_bmp(320, 180, banded));
    const Bytes on_disk = read_bytes(dir / "ACERCA_D.bmp");
    const int bells = bios_bell_count();
    const Dump first = show();
    const Dump second = show();
    ASSERT_TRUE(first.present());
    EXPECT_EQ(second.bytes, first.bytes);
    EXPECT_EQ(read_bytes(dir / "ACERCA_D.bmp"), on_disk);
    EXPECT_EQ(bios_bell_count(), bells);
}

TEST_F(AboutBox, AFileAnEarlierEditionConvertedIsShownTheSame) {
    const Bytes bmp = make_bmp(320, 180, banded);
    write_picture(bmp);
    const Dump plain = show();
    Bytes converted = bmp;
    converted[0] = converted[1] = 0xFF;
    planes_to_pixels(converted.data() + 118, static_cast<int32_t>(converted.size() - 118));
    write_picture(converted);
    const Dump shown = show();
    ASSERT_TRUE(plain.present());
    EXPECT_EQ(shown.bytes, plain.bytes);
}

TEST_F(AboutBox, TheProgramsOwnPictureIsShown) {
    const Bytes own = read_bytes(fs::path(PLEXO2_EXECUTABLE).parent_path() / "ACERCA_D.bmp");
    ASSERT_GT(own.size(), 118u);
    write_picture(own);
    const int width = own[18] | own[19] << 8, height = own[22] | own[23] << 8;
    const Dump dump = show();
    ASSERT_TRUE(dump.present());
    EXPECT_TRUE(shows_picture(dump, expected_picture(own, width, height), ((640 - width) / 2 + 7) / 8 * 8,
                              (480 - height) / 2));
    EXPECT_TRUE(screen_as_before());
}

// Pictures as large as the screen, or of a width that is no multiple of 8,
// stay on it whole (colours along the edges, white where the text goes).
TEST_F(AboutBox, LargePicturesFitTheScreen) {
    struct Case {
        int width, height, left, top;
    } cases[] = {{640, 480, 0, 0}, {633, 40, 0, 220}, {601, 40, 24, 220}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const int w = c.width;
        const Bytes bmp = make_bmp(w, c.height, [w](int x, int y) {
            return y < 2 || x < 2 || x >= w - 2 ? static_cast<uint8_t>((x + y) % 15 + 1) : uint8_t{3};
        });
        write_picture(bmp);
        const Dump dump = show();
        ASSERT_TRUE(dump.present());
        EXPECT_TRUE(shows_picture(dump, expected_picture(bmp, w, c.height), c.left, c.top));
        EXPECT_TRUE(screen_as_before());
    }
}

// Files it cannot show whole are not shown at all: the box never waits.
TEST_F(AboutBox, APictureItCannotShowWholeIsSkipped) {
    struct Case {
        const char* what;
        std::function<void(Bytes&)> spoil;
    } cases[] = {
        {"no file", nullptr},
        {"another signature", [](Bytes& b) { b[0] = 'X'; }},
        {"8 bits a pixel", [](Bytes& b) { put16(b, 28, 8); }},
        {"compressed", [](Bytes& b) { put32(b, 30, 2); }},
        {"two planes", [](Bytes& b) { put16(b, 26, 2); }},
        {"wider than the screen", [](Bytes& b) { put32(b, 18, 641); }},
        {"taller than the screen", [](Bytes& b) { put32(b, 22, 481); }},
        {"no rows", [](Bytes& b) { put32(b, 22, 0); }},
        {"rows top-down", [](Bytes& b) { put32(b, 22, static_cast<uint32_t>(-180)); }},
        {"pixels elsewhere", [](Bytes& b) { put32(b, 10, 200); }},
        {"another header", [](Bytes& b) { put32(b, 14, 108); }},
        {"a row short", [](Bytes& b) { b.resize(b.size() - 160); }},
        {"a byte short", [](Bytes& b) { b.pop_back(); }},
        {"the header cut", [](Bytes& b) { b.resize(60); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir / "ACERCA_D.bmp");
        if (c.spoil) {
            Bytes bmp = make_bmp(320, 180, banded);
            c.spoil(bmp);
            write_picture(bmp);
        }
        EXPECT_FALSE(show().present());
        EXPECT_TRUE(screen_as_before());
        EXPECT_EQ(window_list, nullptr);
    }
}

}  // namespace
