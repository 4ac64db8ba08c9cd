/*
 * Runs the BGI graphics calls against the VGA adapter held in memory and checks the pixels, plane
 * bytes, registers and error codes they leave. The fixture puts counting fakes in place of the
 * display and memory hooks, so opening, closing and held blocks can be compared, and restores the
 * real hooks afterwards. Drawing tests work on the adapter straight after vga_reset, without
 * opening graphics. Several of them scramble the registers just before a call and expect defaults
 * after it, which shows that the call sets up what it needs and cleans up behind itself.
 */
#include "platform/bgi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/extender.h"
#include "platform/host.h"
#include "platform/vga.h"

namespace {

// A host whose display opens or fails as the test says, counting the calls.
struct FakeDisplay {
    bool fail = false;
    // Only successful opens are counted, so equal counts mean that no display was left open.
    int opens = 0, closes = 0;
};
FakeDisplay fake_display;

bool fake_open_display(std::string* error) {
    if (fake_display.fail) {
        *error = "no window system";
        return false;
    }
    ++fake_display.opens;
    return true;
}
void fake_close_display() { ++fake_display.closes; }

// Memory hooks that record what the library holds.
struct FakeMemory {
    bool fail = false;
    std::vector<void*> held;
};
// The memory hooks are plain function pointers and cannot carry state, so it lives at file level
// and SetUp clears it for each test.
FakeMemory fake_memory;

void* fake_get_mem(unsigned size) {
    if (fake_memory.fail) return nullptr;
    void* block = ::operator new(size);
    fake_memory.held.push_back(block);
    return block;
}
void fake_free_mem(void* block, unsigned) {
    // A released block drops out of held, so an empty list means that the library gave everything
    // back.
    std::erase(fake_memory.held, block);
    ::operator delete(block);
}

// Puts value (x + 3y) mod 16 in every pixel, straight into the planes.
void fill_background() {
    for (int y = 0; y < VGA_HEIGHT; ++y)
        for (int x = 0; x < VGA_WIDTH; ++x) {
            // Neighbours differ by 1 across and by 3 down, so a block that lands one pixel off
            // shows up. Pixel (9,1) gets 12: bit 0x40 of byte 81 in planes 2 and 3.
            const int value = (x + 3 * y) & 15;
            const int offset = y * VGA_BYTES_PER_LINE + x / 8;
            // Bits are only ever set, so the planes must be zero beforehand; otherwise old bits
            // mix into the values that background() predicts.
            for (int p = 0; p < 4; ++p)
                if (value >> p & 1) vga.planes[p][offset] |= static_cast<uint8_t>(0x80 >> (x & 7));
        }
}
uint8_t background(int x, int y) { return static_cast<uint8_t>((x + 3 * y) & 15); }

std::vector<uint8_t> snapshot_screen() {
    std::vector<uint8_t> pixels(VGA_WIDTH * VGA_HEIGHT);
    for (int y = 0; y < VGA_HEIGHT; ++y)
        for (int x = 0; x < VGA_WIDTH; ++x) pixels[y * VGA_WIDTH + x] = vga_pixel(x, y);
    return pixels;
}

// These are the plain settings: all four planes writable, all eight bits taken from the processor,
// read and write mode 0, no rotation or logical function.
void expect_registers_reset() {
    EXPECT_EQ(vga.seq.map_mask, 0x0F);
    EXPECT_EQ(vga.gc.bit_mask, 0xFF);
    EXPECT_EQ(vga.gc.mode, 0);
    EXPECT_EQ(vga.gc.data_rotate, 0);
    EXPECT_EQ(vga.gc.enable_set_reset, 0);
    EXPECT_EQ(vga.gc.read_map_select, 0);
}

// Leaves the adapter in a state no call should rely on.
void scramble_registers() {
    // Among these, data rotate 0x1B means rotate by 3 and XOR, and mode 0x0B means write mode 3
    // with read mode 1. Each would spoil a plain copy.
    const uint8_t gc[][2] = {{GC_SET_RESET, 0x0A}, {GC_ENABLE_SET_RESET, 0x0F}, {GC_DATA_ROTATE, 0x1B},
                             {GC_READ_MAP_SELECT, 2}, {GC_MODE, 0x0B}, {GC_BIT_MASK, 0x42}};
    for (const auto& r : gc) {
        // The index port selects the register that the next data write reaches, so the order of
        // the two writes matters.
        outportb(VGA_GC_INDEX, r[0]);
        outportb(VGA_GC_DATA, r[1]);
    }
    outportb(VGA_SEQ_INDEX, SEQ_MAP_MASK);
    outportb(VGA_SEQ_DATA, 0x05);
}

class BgiTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_host = host;
        saved_get = graph_get_mem;
        saved_free = graph_free_mem;
        host.open_display = fake_open_display;
        host.close_display = fake_close_display;
        graph_get_mem = fake_get_mem;
        graph_free_mem = fake_free_mem;
        fake_display = {};
        fake_memory = {};
        vga_reset();
        setfillstyle(SOLID_FILL, 15);
        setcolor(15);
        // Reading the result also resets it to grOk, so this drops an error left by an earlier
        // test.
        graphresult();
    }
    void TearDown() override {
        // Closing comes before the hooks are restored, so a block that came from fake_get_mem goes
        // back through fake_free_mem.
        closegraph();
        host = saved_host;
        graph_get_mem = saved_get;
        graph_free_mem = saved_free;
        vga_reset();
    }
    void open_graph() {
        // initgraph takes addresses and writes an error code into driver when it fails, so both
        // arguments have to be variables.
        int driver = VGA, mode = VGAHI;
        initgraph(&driver, &mode, "");
        ASSERT_EQ(graphresult(), grOk);
    }
    HostOps saved_host;
    void* (*saved_get)(unsigned);
    void (*saved_free)(void*, unsigned);
};

TEST_F(BgiTest, InitgraphOpensABlackScreenAndClosegraphReleasesIt) {
    // Dirt on the screen, an odd colour and an empty fill are set up first, to show that initgraph
    // blacks the screen and resets the drawing state.
    vga.planes[1][777] = 0xFF;
    setcolor(3);
    setfillstyle(EMPTY_FILL, 4);
    open_graph();
    EXPECT_EQ(graphresult(), grOk);
    EXPECT_EQ(fake_display.opens, 1);
    EXPECT_EQ(fake_memory.held.size(), 1u);
    EXPECT_EQ(vga.planes[1][777], 0);
    EXPECT_EQ(getcolor(), 15);
    // A one-pixel bar reveals the current fill: 15 means solid white, not the empty fill chosen
    // above.
    bar(0, 0, 0, 0);
    EXPECT_EQ(vga_pixel(0, 0), 15);
    expect_registers_reset();

    closegraph();
    EXPECT_EQ(fake_display.closes, 1);
    EXPECT_TRUE(fake_memory.held.empty());
    // A second close must do nothing, so the counter stays at 1.
    closegraph();
    EXPECT_EQ(fake_display.closes, 1);
}

TEST_F(BgiTest, InitgraphFailuresLeaveNothingOpen) {
    struct Case {
        int driver, mode;
        bool display_fails, memory_fails;
        int expected;
    } cases[] = {
        {0, VGAHI, false, false, grInvalidDriver},
        {VGA + 1, VGAHI, false, false, grInvalidDriver},
        {VGA, 1, false, false, grInvalidMode},
        {VGA, VGAHI, true, false, grNotDetected},
        {VGA, VGAHI, false, true, grNoLoadMem},
    };
    for (const Case& c : cases) {
        fake_display = FakeDisplay{};
        fake_display.fail = c.display_fails;
        fake_memory = FakeMemory{};
        fake_memory.fail = c.memory_fails;
        int driver = c.driver, mode = c.mode;
        initgraph(&driver, &mode, "");
        SCOPED_TRACE(testing::Message() << "driver " << c.driver << " mode " << c.mode);
        EXPECT_EQ(graphresult(), c.expected);
        // The first read cleared the error, so the second one reports grOk.
        EXPECT_EQ(graphresult(), grOk);
        EXPECT_EQ(driver, c.expected);
        // This holds whether the display was never opened or was opened and closed again.
        EXPECT_EQ(fake_display.opens, fake_display.closes);
        EXPECT_TRUE(fake_memory.held.empty());
    }
    closegraph();
    // The counters were last cleared for the case without memory, so 0 also shows that in that
    // case the display was never opened.
    EXPECT_EQ(fake_display.closes, 0);
}

TEST_F(BgiTest, DefaultMemoryHooksUseTheExtenderHeap) {
    // The real hooks go back in, so the block now shows up in the extender's byte count.
    host = saved_host;
    graph_get_mem = saved_get;
    graph_free_mem = saved_free;
    const size_t before = extender_bytes_in_use();
    open_graph();
    EXPECT_GT(extender_bytes_in_use(), before);
    closegraph();
    EXPECT_EQ(extender_bytes_in_use(), before);

    // With 1 the next allocation fails, which is the one initgraph makes; the 0 below switches
    // this off for later tests.
    extender_fail_allocation(1);
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(graphresult(), grNoLoadMem);
    extender_fail_allocation(0);
}

TEST_F(BgiTest, ErrorMessages) {
    fake_display.fail = true;
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(graphresult(), grNotDetected);
    // This message carries the text that the host's open call stored in error. The others are
    // fixed, and a code without a text of its own, such as -7, shows its number.
    EXPECT_STREQ(grapherrormsg(grNotDetected), "Graphics hardware not detected: no window system");
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {grOk, "No error"},
        {grInvalidDriver, "Invalid device driver file"},
        {grNoLoadMem, "Not enough memory to load driver"},
        {grInvalidMode, "Invalid graphics mode for selected driver"},
        {-7, "Graphics error (-7)"},
    };
    for (const Case& c : cases) EXPECT_STREQ(grapherrormsg(c.code), c.text);
}

TEST_F(BgiTest, BarFillsInclusiveClippedRectanglesOnly) {
    struct Case {
        // Corners are inclusive. In the first case x runs from 13 to 70: the last three pixels of
        // byte 1, bytes 2 to 7 whole, and the first seven pixels of byte 8.
        int left, top, right, bottom;
        int inside_left, inside_top, inside_right, inside_bottom;  // empty when left > right
    } cases[] = {
        {13, 5, 70, 9, 13, 5, 70, 9},          // several bytes, both edges partial
        {3, 3, 5, 3, 3, 3, 5, 3},              // inside one byte
        {16, 0, 23, 1, 16, 0, 23, 1},          // exactly one byte
        {70, 9, 13, 5, 13, 5, 70, 9},          // reversed corners
        {-10, -20, 5, 5, 0, 0, 5, 5},          // clipped top left
        {630, 470, 700, 500, 630, 470, 639, 479},
        {700, 10, 800, 20, 1, 0, 0, 0},        // off the screen
        {-5, 10, -1, 20, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        vga_reset();
        fill_background();
        setfillstyle(SOLID_FILL, 12);
        bar(c.left, c.top, c.right, c.bottom);
        SCOPED_TRACE(testing::Message() << "bar " << c.left << "," << c.top << " " << c.right << "," << c.bottom);
        int wrong = 0;
        for (int y = 0; y < VGA_HEIGHT; ++y)
            for (int x = 0; x < VGA_WIDTH; ++x) {
                const bool inside = x >= c.inside_left && x <= c.inside_right && y >= c.inside_top &&
                                    y <= c.inside_bottom;
                // wrong++ runs only for a bad pixel, so every one is counted but just the first
                // three are printed.
                if (vga_pixel(x, y) != (inside ? 12 : background(x, y)) && wrong++ < 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(vga_pixel(x, y));
            }
        EXPECT_EQ(wrong, 0);
        expect_registers_reset();
    }
}

TEST_F(BgiTest, EmptyFillUsesColourZero) {
    fill_background();
    setfillstyle(EMPTY_FILL, 9);
    bar(1, 1, 30, 2);
    // The background here is 4, so a 0 proves that the bar painted and ignored colour 9.
    EXPECT_EQ(vga_pixel(1, 1), 0);
    EXPECT_EQ(vga_pixel(30, 2), 0);
    EXPECT_EQ(vga_pixel(31, 2), background(31, 2));
}

TEST_F(BgiTest, SetrgbpaletteProgramsTheDac) {
    // The DAC keeps six bits per component, so 70 becomes 70 & 63 = 6, while 63 fits. Entry 4 must
    // keep its default red of 42.
    setrgbpalette(3, 70, 1, 63);
    const DacColour c = vga_display_colour(3);
    EXPECT_EQ(c.red, 6);
    EXPECT_EQ(c.green, 1);
    EXPECT_EQ(c.blue, 63);
    EXPECT_EQ(vga_display_colour(4).red, 42);
}

TEST_F(BgiTest, ImagesizeCountsFourPlanesOfWholeBytes) {
    struct Case {
        // The size is 4 header bytes plus rows x 4 planes x bytes per row, and 0 once it passes
        // 65,535. For 640 x 52 that is 4 + 52 x 4 x 80 = 16,644. Pixels 5 to 12 straddle two
        // screen bytes but need only one in the block.
        int left, top, right, bottom;
        unsigned expected;
    } cases[] = {
        {0, 0, 0, 0, 8},
        {5, 5, 12, 5, 8},            // 8 pixels
        {5, 5, 13, 5, 12},           // 9 pixels need a second byte
        {0, 0, 639, 51, 16644},
        {0, 0, 639, 203, 65284},
        {0, 0, 639, 204, 0},         // 65,604 bytes
        {0, 0, 0, 16381, 65532},
        {0, 0, 0, 16382, 0},         // 65,536 bytes
        {0, 0, 639, 479, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(imagesize(c.left, c.top, c.right, c.bottom), c.expected)
            << c.left << "," << c.top << " " << c.right << "," << c.bottom;
}

TEST_F(BgiTest, GetimageStoresRowsOfPlanesFromTheBlocksLeftEdge) {
    // Block (13,2)-(22,3): 10 pixels wide, so two bytes per plane row.
    vga.planes[0][2 * 80 + 1] = 0x04;  // pixel (13,2) value 1
    vga.planes[3][2 * 80 + 2] = 0x02;  // pixel (22,2) value 8
    // This pixel shares a screen byte with the block's last column. If it were not masked off, it
    // would appear as 0x20 in the second byte of each plane.
    for (int p = 0; p < 4; ++p) vga.planes[p][2 * 80 + 2] |= 0x01;  // pixel (23,2), outside
    vga.planes[1][3 * 80 + 1] = 0x02;  // pixel (14,3) value 2
    std::vector<uint8_t> block(imagesize(13, 2, 22, 3));
    ASSERT_EQ(block.size(), 4u + 2 * 4 * 2);
    scramble_registers();
    getimage(13, 2, 22, 3, block.data());
    // The header holds width - 1 and height - 1 as little-endian words. Pixel (22,2) is column 9
    // of the block, so it becomes 0x40 in the second byte of plane 3, the last byte of its row.
    const std::vector<uint8_t> expected = {
        9, 0, 1, 0,
        0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40,  // row 2, planes 0-3
        0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00,  // row 3
    };
    EXPECT_EQ(block, expected);
    expect_registers_reset();
}

TEST_F(BgiTest, CopyPutAtUnalignedXRestoresTheBlockAndNothingElse) {
    fill_background();
    // The block starts at bit 4 of a byte (100 & 7) and is put at bit 5 (13 & 7), so its stored
    // rows have to be shifted on the way in and out.
    std::vector<uint8_t> block(imagesize(100, 50, 140, 60));
    getimage(100, 50, 140, 60, block.data());
    std::vector<uint8_t> expected = snapshot_screen();
    for (int y = 0; y <= 10; ++y)
        for (int x = 0; x <= 40; ++x) expected[(200 + y) * VGA_WIDTH + 13 + x] = background(100 + x, 50 + y);
    scramble_registers();
    putimage(13, 200, block.data(), COPY_PUT);
    EXPECT_TRUE(snapshot_screen() == expected);
    expect_registers_reset();
}

TEST_F(BgiTest, PutimageOperationsCombineBlockAndScreen) {
    // A 16 x 16 block whose pixel (i, j) is i, put where the screen pixel is j:
    // every pair of values meets once.
    for (int i = 0; i < 16; ++i) {
        setfillstyle(SOLID_FILL, i);
        bar(i, 0, i, 15);
    }
    std::vector<uint8_t> block(imagesize(0, 0, 15, 15));
    getimage(0, 0, 15, 15, block.data());

    struct Case {
        int op;
        int (*combine)(int source, int screen);
    } cases[] = {
        {COPY_PUT, [](int s, int) { return s; }},
        {XOR_PUT, [](int s, int d) { return s ^ d; }},
        {OR_PUT, [](int s, int d) { return s | d; }},
        {AND_PUT, [](int s, int d) { return s & d; }},
        {NOT_PUT, [](int s, int) { return ~s & 15; }},
    };
    // 21 is not a multiple of 8, so the 16 columns spread over three screen bytes and both outer
    // ones are partial.
    const int x0 = 21, y0 = 100;
    for (const Case& c : cases) {
        for (int j = 0; j < 16; ++j) {
            setfillstyle(SOLID_FILL, j);
            // The bar reaches past the block on both sides, so the pixels beside it have a known
            // value j that must survive.
            bar(x0 - 8, y0 + j, x0 + 23, y0 + j);
        }
        scramble_registers();
        putimage(x0, y0, block.data(), c.op);
        expect_registers_reset();
        SCOPED_TRACE(testing::Message() << "op " << c.op);
        for (int j = 0; j < 16; ++j) {
            EXPECT_EQ(vga_pixel(x0 - 1, y0 + j), j);
            EXPECT_EQ(vga_pixel(x0 + 16, y0 + j), j);
            for (int i = 0; i < 16; ++i)
                ASSERT_EQ(vga_pixel(x0 + i, y0 + j), c.combine(i, j)) << "pixel " << i << "," << j;
        }
        EXPECT_EQ(vga_pixel(x0, y0 - 1), 0);
        EXPECT_EQ(vga_pixel(x0, y0 + 16), 0);
    }
}

TEST_F(BgiTest, XorPutTwiceRestoresTheScreen) {
    fill_background();
    std::vector<uint8_t> block(imagesize(3, 3, 33, 20));
    getimage(3, 3, 33, 20, block.data());
    const std::vector<uint8_t> before = snapshot_screen();
    putimage(301, 77, block.data(), XOR_PUT);
    // Without this check, a putimage that did nothing would pass the test.
    EXPECT_FALSE(snapshot_screen() == before);
    putimage(301, 77, block.data(), XOR_PUT);
    EXPECT_TRUE(snapshot_screen() == before);
}

TEST_F(BgiTest, PutimageClipsAtTheScreenEdgesWithoutWrapping) {
    setfillstyle(SOLID_FILL, 7);
    bar(0, 0, 19, 19);
    std::vector<uint8_t> block(imagesize(0, 0, 19, 19));
    getimage(0, 0, 19, 19, block.data());
    // Wipes the source square, so that only the three clipped copies can be on the screen.
    vga_reset();

    putimage(630, 470, block.data(), COPY_PUT);  // only 10 x 10 on the screen
    putimage(-5, 100, block.data(), COPY_PUT);   // offset -5 would reach row 99's end
    putimage(50, -15, block.data(), COPY_PUT);
    std::vector<uint8_t> expected(VGA_WIDTH * VGA_HEIGHT, 0);
    auto mark = [&](int l, int t, int r, int b) {
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= r; ++x) expected[y * VGA_WIDTH + x] = 7;
    };
    mark(630, 470, 639, 479);
    // Five columns fall off the left edge, so block columns 5 to 19 land on x 0 to 14. Likewise
    // the copy at y -15 shows only its rows 15 to 19, on y 0 to 4.
    mark(0, 100, 14, 119);
    mark(50, 0, 69, 4);
    EXPECT_TRUE(snapshot_screen() == expected);
    expect_registers_reset();
}

}  // namespace
