/*
 * Plays mouse and keyboard scripts against show_message_box and checks what is left on the screen,
 * in the event queues and on standard error. The fixture empties the queues and makes a dump
 * folder; show() then runs the script while the box waits, and dump() reads the screens the script
 * saved. Expected rows are computed from the line height of the font selected in SetUp, so that
 * font has to be chosen before a test measures anything.
 */
#include <gtest/gtest.h>

#include "shell/toolbox/toolbox_internal.h"
#include "tests/support/program_screen.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "platform/vga.h"
#include "shell/toolbox/toolbox.h"

namespace {

constexpr uint8_t BLACK_DEVICE = 0;
constexpr uint8_t WHITE_DEVICE = 15;

// A screen dump's pixel values (the 4-bit BMP that write_screen_dump writes).
struct ScreenDump {
    std::vector<uint8_t> bytes;
    // Pixel data starts after 118 bytes: a 14-byte file header, a 40-byte info header and 16
    // palette entries of 4. Rows are stored bottom first, two pixels to a byte with the even
    // column in the high half. On a 640 x 480 screen, pixel (134, 140) is in byte 118 + 339 * 320
    // + 67 = 108665. A missing dump leaves bytes empty, and at() then throws.
    uint8_t pixel(int x, int y) const {
        const uint8_t b = bytes.at(118 + static_cast<size_t>(VGA_HEIGHT - 1 - y) * (VGA_WIDTH / 2) + x / 2);
        return x % 2 == 0 ? b >> 4 : b & 0x0F;
    }
    int ink_in_row(int y, int from, int to) const {
        int n = 0;
        for (int x = from; x < to; x++) n += pixel(x, y) == BLACK_DEVICE;
        return n;
    }
};

// The program's white screen, fonts and mouse; the box is driven by a
// headless script whose dumps go to a fresh folder.
class MessageBoxShown : public ::testing::Test {
  protected:
    void SetUp() override {
        unsetenv("PLEXO2_DRIVES");
        dos_reset();
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(load_program_fonts());
        init_mouse();
        bios_clear_keyboard();
        headless_set_ticks(1000);
        flush_events(EVERY_EVENT);
        // mkdtemp overwrites the X's in place, so the template has to be a writable array.
        char pattern[] = "/tmp/plexo2_message_box_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dump_dir = pattern;
        select_font(2, 15);
        line_height = font_metrics.line_height;
    }
    void TearDown() override {
        // The script writes into dump_dir, so it is stopped before the folder goes. Setting
        // PLEXO2_TEST_DUMPS to anything, even an empty value, keeps the folder.
        stop_headless_script();
        if (!std::getenv("PLEXO2_TEST_DUMPS")) std::filesystem::remove_all(dump_dir);
        else std::printf("dumps kept in %s\n", dump_dir.c_str());
    }

    // Shows the box while the script plays; the script must end after the
    // box has closed.
    void show(const char* text, const std::string& script) {
        std::vector<ScriptAction> actions;
        std::string error;
        ASSERT_TRUE(parse_script(script + "wait 400\nmove 600 470\n", &actions, &error)) << error;
        start_headless_script(std::move(actions), dump_dir, [] {
            std::fputs("script ran out\n", stderr);
            std::_Exit(1);
        });
        show_message_box(text);
    }
    ScreenDump dump(const char* name) const {
        std::ifstream in(dump_dir + "/" + name + ".bmp", std::ios::binary);
        return {std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {})};
    }

    std::string dump_dir;
    int16_t line_height = 0;
};

TEST_F(MessageBoxShown, KeysAreDroppedAndTheBoxClosesWhenTheClickIsReleased) {
    ::testing::internal::CaptureStderr();
    show("Error de disco",
         "type abc\nkey Enter\nkey Esc\nwait 20\ndump after_keys\n"
         "down 300 300\nwait 20\ntype xy\ndump pressed\nwait 20\nup 300 300\n");
    stop_headless_script();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "plexo2: Error de disco\n");  // the headless log
    EXPECT_FALSE(is_mouse_button_down());  // it waited for the release
    uint16_t code;
    EXPECT_FALSE(bios_key_peek(&code));
    EXPECT_EQ(key_queue_count(), 0);
    EXPECT_EQ(mouse_queue_count(), 0);
    // Still shown after the keys and while the button was held.
    for (const char* name : {"after_keys", "pressed"}) {
        const ScreenDump d = dump(name);
        EXPECT_EQ(d.pixel(134, 140), BLACK_DEVICE) << name;
        EXPECT_GT(d.ink_in_row(140 + line_height / 2, 140, 300), 0) << name;
    }
    // Gone afterwards: what it covered is white again.
    for (int x = 130; x < 510; x++) EXPECT_EQ(vga_pixel(x, 140), WHITE_DEVICE) << x;
}

TEST_F(MessageBoxShown, TheWindowSpansTheTextAndAFiveDotMarginBelowIt) {
    show("Una\rDos\rTres", "wait 5\ndump shown\nclick 300 300\n");
    const ScreenDump d = dump("shown");
    // Row 135 is the first of the content, and the 5s are the margins above and below the text. A
    // line height of 15 would give 190.
    const int bottom = 135 + 5 + 3 * line_height + 5;  // content bottom, exclusive
    for (int y = 135; y < bottom; y++) {
        EXPECT_EQ(d.pixel(134, y), BLACK_DEVICE) << "left edge " << y;
        EXPECT_EQ(d.pixel(505, y), BLACK_DEVICE) << "right edge " << y;
    }
    for (int x = 135; x < 505; x++) {
        EXPECT_EQ(d.pixel(x, 134), BLACK_DEVICE) << "top edge " << x;
        EXPECT_EQ(d.pixel(x, bottom), BLACK_DEVICE) << "bottom edge " << x;
    }
    for (int x = 139; x < 507; x++) EXPECT_EQ(d.pixel(x, bottom + 1), BLACK_DEVICE) << "shadow " << x;
    // The shadow is indented, so below the frame's left corner the screen stays white.
    EXPECT_EQ(d.pixel(135, bottom + 1), WHITE_DEVICE);
    // One line of text after another from 5 dots inside the window; the
    // margin below the last is clear.
    for (int line = 0; line < 3; line++)
        EXPECT_GT(d.ink_in_row(141 + line * line_height + line_height / 2, 140, 200), 0) << line;
    for (int y = bottom - 4; y < bottom; y++) EXPECT_EQ(d.ink_in_row(y, 135, 505), 0) << y;
}

TEST_F(MessageBoxShown, ATextTallerThanTheScreenIsCutAtItsBottomEdge) {
    std::string text;
    // Sixty lines of only 8 dots would already fill 480 rows.
    for (int i = 0; i < 60; i++) text += "linea " + std::to_string(i) + "\r";
    show(text.c_str(), "wait 5\ndump shown\nclick 300 300\n");
    const ScreenDump d = dump("shown");
    // Frame and shadow take the last two rows of the screen, so the content ends at row 477.
    for (int x = 135; x < 505; x++) EXPECT_EQ(d.pixel(x, 478), BLACK_DEVICE) << "bottom edge " << x;
    for (int x = 139; x < 507; x++) EXPECT_EQ(d.pixel(x, 479), BLACK_DEVICE) << "shadow " << x;
    // No line is drawn over the bottom margin or the frame.
    for (int y = 474; y < 478; y++) EXPECT_EQ(d.ink_in_row(y, 135, 505), 0) << y;
}

TEST_F(MessageBoxShown, TheWindowsUnderItAreToldToRedrawAndThePortIsKept) {
    // This window reaches under the box, whose frame starts at column 134. The other one starts at
    // 520, right of the shadow's last column 506, and so must get no update.
    Window* under = new_window({100, 100, 300, 300}, 1);
    Window* aside = new_window({520, 100, 600, 200}, 1);
    ASSERT_TRUE(under && aside);
    show_window(under);
    show_window(aside);
    set_port(&under->port);
    // Drops the updates queued by showing the two windows, so that one read below comes from the
    // box.
    flush_events(EVERY_EVENT);
    show("Hola", "click 300 300\n");
    stop_headless_script();
    EXPECT_EQ(current_port, &under->port);
    Event e;
    ASSERT_TRUE(get_next_event(UPDATE_EVENTS, &e));
    EXPECT_EQ(e.message, under->id);
    EXPECT_FALSE(get_next_event(UPDATE_EVENTS, &e));
    dispose_window(aside);
    dispose_window(under);
}

TEST_F(MessageBoxShown, WithNoInputToComeTheTextOnlyGoesToStandardError) {
    const auto before = vga.planes;
    ::testing::internal::CaptureStderr();
    // The text goes in as CP437 and is expected back as UTF-8. Only the inverted exclamation mark
    // differs between the two, so it is what shows the conversion.
    show_message_box(cp437_from_utf8("Error de disco: ¡sin lector!").c_str());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "plexo2: Error de disco: ¡sin lector!\n");
    EXPECT_TRUE(vga.planes == before);
    EXPECT_EQ(window_list, nullptr);
}

}  // namespace
