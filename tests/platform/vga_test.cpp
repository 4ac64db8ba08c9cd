/*
 * Checks the emulated VGA planes, registers and palette in 16-colour mode. Tests set registers
 * through the ports, read and write bytes through the CPU access functions, then compare the
 * planes or pixels. Memory reads load four latches, which later writes combine with the CPU byte,
 * so the order of a read and the write after it matters. All state sits in one global, which the
 * fixture resets around each test.
 */
#include "platform/vga.h"

#include <gtest/gtest.h>

namespace {

// The index port selects which register the data port reaches, so it has to be written first.
void set_gc(uint8_t index, uint8_t value) {
    outportb(VGA_GC_INDEX, index);
    outportb(VGA_GC_DATA, value);
}

void set_map_mask(uint8_t mask) {
    outportb(VGA_SEQ_INDEX, SEQ_MAP_MASK);
    outportb(VGA_SEQ_DATA, mask);
}

// Stores into the planes directly, so neither the registers nor the latches affect or notice it.
void set_planes(uint32_t offset, uint8_t p0, uint8_t p1, uint8_t p2, uint8_t p3) {
    vga.planes[0][offset] = p0;
    vga.planes[1][offset] = p1;
    vga.planes[2][offset] = p2;
    vga.planes[3][offset] = p3;
}

void expect_planes(uint32_t offset, uint8_t p0, uint8_t p1, uint8_t p2, uint8_t p3) {
    EXPECT_EQ(vga.planes[0][offset], p0) << "plane 0";
    EXPECT_EQ(vga.planes[1][offset], p1) << "plane 1";
    EXPECT_EQ(vga.planes[2][offset], p2) << "plane 2";
    EXPECT_EQ(vga.planes[3][offset], p3) << "plane 3";
}

// Resetting on both sides keeps registers and memory from leaking between tests, even after a
// failure.
class VgaTest : public ::testing::Test {
protected:
    void SetUp() override { vga_reset(); }
    void TearDown() override { vga_reset(); }
};

TEST_F(VgaTest, ResetGivesMode12hState) {
    // Memory and registers are made dirty first, so the checks below can't pass on values that
    // were there already.
    vga.planes[2][1234] = 0x5A;
    set_map_mask(0x03);
    set_gc(GC_MODE, 0x0B);
    set_gc(GC_BIT_MASK, 0x11);
    vga_reset();

    EXPECT_EQ(vga.planes[2][1234], 0);
    outportb(VGA_SEQ_INDEX, SEQ_MAP_MASK);
    EXPECT_EQ(inportb(VGA_SEQ_DATA), 0x0F);
    for (uint8_t index : {GC_SET_RESET, GC_ENABLE_SET_RESET, GC_COLOUR_COMPARE, GC_DATA_ROTATE,
                          GC_READ_MAP_SELECT, GC_MODE, GC_COLOUR_DONT_CARE}) {
        outportb(VGA_GC_INDEX, index);
        EXPECT_EQ(inportb(VGA_GC_DATA), 0) << "GC register " << int(index);
    }
    outportb(VGA_GC_INDEX, GC_BIT_MASK);
    EXPECT_EQ(inportb(VGA_GC_DATA), 0xFF);

    // Channels have six bits, 0 to 63. Entry 6 has its green halved to 21, which gives brown
    // instead of dark yellow.
    const DacColour standard[16] = {
        {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
        {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
    };
    for (int i = 0; i < 16; ++i) {
        // The colour is looked up through the attribute palette into the DAC, so this covers both
        // tables.
        const DacColour c = vga_display_colour(static_cast<uint8_t>(i));
        EXPECT_EQ(c.red, standard[i].red) << "colour " << i;
        EXPECT_EQ(c.green, standard[i].green) << "colour " << i;
        EXPECT_EQ(c.blue, standard[i].blue) << "colour " << i;
        EXPECT_EQ(vga.attribute_palette[i], i);
    }
    EXPECT_EQ(vga.dac.colours[16].red + vga.dac.colours[16].green + vga.dac.colours[16].blue, 0);
    EXPECT_EQ(vga.dac.colours[255].blue, 0);
}

TEST_F(VgaTest, MapMaskLimitsWriteModeZeroToItsPlanes) {
    // Bit p of the mask enables plane p: 0x04 is plane 2 alone, 0x09 planes 0 and 3.
    set_map_mask(0x04);
    vga_write_byte(100, 0xA5);
    expect_planes(100, 0, 0, 0xA5, 0);
    // Offset 100 is row 1, pixels 160-167; 0xA5 sets the first of them.
    EXPECT_EQ(vga_pixel(160, 1), 4);
    EXPECT_EQ(vga_pixel(161, 1), 0);

    set_map_mask(0x09);
    vga_write_byte(100, 0x0F);
    expect_planes(100, 0x0F, 0, 0xA5, 0x0F);
    // Pixel 167 is bit 0 of the byte, set in planes 0, 2 and 3: 1 + 4 + 8 = 13.
    EXPECT_EQ(vga_pixel(167, 1), 13);
}

TEST_F(VgaTest, ReadMapSelectPicksThePlane) {
    set_planes(500, 0x11, 0x22, 0x44, 0x88);
    const uint8_t expected[4] = {0x11, 0x22, 0x44, 0x88};
    for (uint8_t p = 0; p < 4; ++p) {
        set_gc(GC_READ_MAP_SELECT, p);
        EXPECT_EQ(vga_read_byte(500), expected[p]) << "plane " << int(p);
    }
}

TEST_F(VgaTest, ReadLoadsLatchesThatBitMaskKeeps) {
    set_planes(10, 0xAA, 0x55, 0xF0, 0x0F);
    // One read loads the latches of all four planes, whichever plane's byte it returns.
    vga_read_byte(10);
    EXPECT_EQ(vga.latches[0], 0xAA);
    EXPECT_EQ(vga.latches[3], 0x0F);

    // The kept bits come from the latches, not from the byte written over.
    set_gc(GC_BIT_MASK, 0x0F);
    // Mask bits at 1 take the new data and bits at 0 the latch: plane 0 gets 0xAA & 0xF0 = 0xA0.
    vga_write_byte(20, 0x00);
    expect_planes(20, 0xA0, 0x50, 0xF0, 0x00);

    // Without another read the same latches are used again.
    vga_write_byte(30, 0xFF);
    expect_planes(30, 0xAF, 0x5F, 0xFF, 0x0F);
}

TEST_F(VgaTest, FunctionsCombineDataWithLatch) {
    struct Case {
        uint8_t function, expected;
    } cases[] = {
        {GC_FUNCTION_REPLACE, 0xAA},
        {GC_FUNCTION_AND, 0x88},
        {GC_FUNCTION_OR, 0xEE},
        {GC_FUNCTION_XOR, 0x66},
    };
    for (const Case& c : cases) {
        vga_reset();
        set_planes(7, 0xCC, 0xCC, 0xCC, 0xCC);
        set_gc(GC_DATA_ROTATE, c.function);
        // The function works on the latches, not on memory, so without this read the 0xCC would
        // play no part.
        vga_read_byte(7);
        vga_write_byte(7, 0xAA);
        SCOPED_TRACE(testing::Message() << "function " << int(c.function));
        expect_planes(7, c.expected, c.expected, c.expected, c.expected);
    }
}

TEST_F(VgaTest, SetResetReplacesDataOfEnabledPlanes) {
    set_gc(GC_SET_RESET, 0x05);
    set_gc(GC_ENABLE_SET_RESET, 0x03);
    // Enable 0x03 covers planes 0 and 1, which get bits 0 and 1 of set/reset 0x05 spread over the
    // byte: 0xFF and 0x00. Planes 2 and 3 take the CPU byte.
    vga_write_byte(0, 0xF0);
    expect_planes(0, 0xFF, 0x00, 0xF0, 0xF0);

    // Set/reset bytes go through the bit mask like any data.
    set_gc(GC_BIT_MASK, 0x81);
    vga_read_byte(0);
    set_gc(GC_SET_RESET, 0x02);
    // Only bits 7 and 0 change. Plane 0 keeps 0xFF & 0x7E = 0x7E, plane 1 gains 0x81, and planes 2
    // and 3 keep 0xF0 & 0x7E = 0x70.
    vga_write_byte(0, 0x00);
    expect_planes(0, 0x7E, 0x81, 0x70, 0x70);
}

TEST_F(VgaTest, RotateTurnsTheCpuByteRight) {
    struct Case {
        // Bits leaving on the right come back on the left: 0x81 turned by 1 is 0xC0.
        uint8_t count, value, expected;
    } cases[] = {{0, 0x81, 0x81}, {1, 0x81, 0xC0}, {3, 0x01, 0x20}, {7, 0x80, 0x01}};
    for (const Case& c : cases) {
        set_gc(GC_DATA_ROTATE, c.count);
        vga_write_byte(5, c.value);
        EXPECT_EQ(vga.planes[1][5], c.expected) << "count " << int(c.count);
    }
    // Rotation combines with the function in the same register.
    set_planes(6, 0xFF, 0xFF, 0xFF, 0xFF);
    vga_read_byte(6);
    set_gc(GC_DATA_ROTATE, GC_FUNCTION_XOR | 4);
    // 0x0F turned by 4 is 0xF0, and XOR with the latched 0xFF gives 0x0F.
    vga_write_byte(6, 0x0F);
    expect_planes(6, 0x0F, 0x0F, 0x0F, 0x0F);
}

TEST_F(VgaTest, WriteModeOneCopiesLatches) {
    set_planes(40, 0x12, 0x34, 0x56, 0x78);
    set_planes(41, 0xFF, 0xFF, 0xFF, 0xFF);
    set_gc(GC_MODE, 1);
    set_gc(GC_BIT_MASK, 0x00);  // not used by write mode 1
    set_map_mask(0x0B);
    vga_read_byte(40);
    // The CPU byte is ignored, but the map mask still applies: 0x0B leaves out plane 2, which
    // keeps its 0xFF.
    vga_write_byte(41, 0xC3);
    expect_planes(41, 0x12, 0x34, 0xFF, 0x78);
}

TEST_F(VgaTest, WriteModeTwoFillsColourThroughBitMask) {
    // Plane 1 full makes the eight pixels colour 2, so those outside the mask can be seen to
    // survive.
    set_planes(80, 0x00, 0xFF, 0x00, 0x00);
    set_gc(GC_MODE, 2);
    set_gc(GC_BIT_MASK, 0x3C);
    vga_read_byte(80);
    vga_write_byte(80, 0xF9);  // colour 9: only the low four bits count
    expect_planes(80, 0x3C, 0xC3, 0x00, 0x3C);
    EXPECT_EQ(vga_pixel(1, 1), 2);
    EXPECT_EQ(vga_pixel(2, 1), 9);
    EXPECT_EQ(vga_pixel(5, 1), 9);
    EXPECT_EQ(vga_pixel(6, 1), 2);

    // Rotation does not apply; the function does.
    set_gc(GC_DATA_ROTATE, GC_FUNCTION_XOR | 3);
    set_gc(GC_BIT_MASK, 0xFF);
    vga_read_byte(80);
    // Colour 1 is 0xFF in plane 0 and 0 elsewhere: 0x3C ^ 0xFF = 0xC3, while XOR with 0 leaves the
    // other planes as they were.
    vga_write_byte(80, 0x01);
    expect_planes(80, 0xC3, 0xC3, 0x00, 0x3C);
}

TEST_F(VgaTest, WriteModeThreeMasksWithRotatedByteAndWritesSetReset) {
    set_planes(90, 0x0F, 0x0F, 0x0F, 0x0F);
    set_gc(GC_MODE, 3);
    set_gc(GC_SET_RESET, 0x06);
    set_gc(GC_ENABLE_SET_RESET, 0x00);  // not used by write mode 3
    set_gc(GC_BIT_MASK, 0xF0);
    set_gc(GC_DATA_ROTATE, 4);
    vga_read_byte(90);
    vga_write_byte(90, 0x03);  // rotated to 0x30; with the bit mask, 0x30
    // In the two masked bits, set/reset 0x06 puts ones in planes 1 and 2, 0x0F becoming 0x3F, and
    // zeros in planes 0 and 3, where they already were.
    expect_planes(90, 0x0F, 0x3F, 0x3F, 0x0F);
    const uint8_t pixels[8] = {0, 0, 6, 6, 15, 15, 15, 15};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(vga_pixel(80 + x, 1), pixels[x]) << "x " << x;
}

TEST_F(VgaTest, ReadModeOneComparesColours) {
    // Pixels 0-7 of byte 0 hold these values.
    const uint8_t values[8] = {0, 1, 2, 3, 5, 7, 9, 15};
    // Bit 7 is the leftmost pixel, and bit p of a pixel's value lives in plane p.
    for (int x = 0; x < 8; ++x)
        for (int p = 0; p < 4; ++p)
            if (values[x] >> p & 1) vga.planes[p][0] |= static_cast<uint8_t>(0x80 >> x);

    // A 1 in dont_care makes that plane take part in the comparison. The result has a 1 for each
    // matching pixel: value 5 sits at x 4, giving 0x80 >> 4 = 0x08.
    struct Case {
        uint8_t compare, dont_care, expected;
    } cases[] = {
        {5, 0x0F, 0x08},   // only the pixel of value 5
        {0, 0x0F, 0x80},
        {1, 0x01, 0x5F},   // odd values
        {7, 0x07, 0x05},   // low three bits all set: 7 and 15
        {3, 0x00, 0xFF},   // no plane takes part: every pixel matches
    };
    set_gc(GC_MODE, 0x08);
    for (const Case& c : cases) {
        set_gc(GC_COLOUR_COMPARE, c.compare);
        set_gc(GC_COLOUR_DONT_CARE, c.dont_care);
        EXPECT_EQ(vga_read_byte(0), c.expected) << "compare " << int(c.compare) << " planes " << int(c.dont_care);
    }
    // Plane 3 has bits only for 9 and 15, the last two pixels.
    EXPECT_EQ(vga.latches[3], 0x03);  // the read loaded the latches too
}

TEST_F(VgaTest, DacPortsAutoIncrementAfterBlue) {
    outportb(VGA_DAC_WRITE_INDEX, 20);
    // The index is set once and moves on after each third byte. Only six bits are kept: 0xFF
    // becomes 0x3F and 0x45 becomes 0x05.
    for (uint8_t v : {1, 2, 3, 0xFF, 0x45, 0x3F}) outportb(VGA_DAC_DATA, v);
    EXPECT_EQ(vga.dac.colours[20].red, 1);
    EXPECT_EQ(vga.dac.colours[20].blue, 3);
    EXPECT_EQ(vga.dac.colours[21].red, 0x3F);
    EXPECT_EQ(vga.dac.colours[21].green, 0x05);
    EXPECT_EQ(vga.dac.colours[21].blue, 0x3F);

    // An incomplete triple is not stored; a new index restarts at red.
    outportb(VGA_DAC_DATA, 9);
    EXPECT_EQ(vga.dac.colours[22].red, 0);
    outportb(VGA_DAC_WRITE_INDEX, 1);
    for (uint8_t v : {4, 5, 6}) outportb(VGA_DAC_DATA, v);
    EXPECT_EQ(vga.dac.colours[1].red, 4);
    EXPECT_EQ(vga.dac.colours[1].blue, 6);
    // Attribute 3 now points to DAC entry 21, whose green is 0x05.
    vga.attribute_palette[3] = 21;
    EXPECT_EQ(vga_display_colour(3).green, 0x05);

    // Reading has its own index port and also moves on after blue.
    outportb(VGA_DAC_READ_INDEX, 20);
    const uint8_t expected[6] = {1, 2, 3, 0x3F, 0x05, 0x3F};
    for (uint8_t v : expected) EXPECT_EQ(inportb(VGA_DAC_DATA), v);
}

TEST_F(VgaTest, OffsetsPastThePlanesReadFFAndIgnoreWrites) {
    set_planes(VGA_PLANE_SIZE - 1, 1, 2, 3, 4);
    // Fills the latches with known values, which the reads beyond the planes must leave alone.
    vga_read_byte(VGA_PLANE_SIZE - 1);
    for (uint32_t offset : {uint32_t(VGA_PLANE_SIZE), uint32_t(0xFFFF), uint32_t(0xFFFFFFFF)}) {
        EXPECT_EQ(vga_read_byte(offset), 0xFF);
        vga_write_byte(offset, 0x77);
    }
    EXPECT_EQ(vga.latches[3], 4);
    expect_planes(VGA_PLANE_SIZE - 1, 1, 2, 3, 4);
    // A write at VGA_PLANE_SIZE must not wrap round to offset 0.
    EXPECT_EQ(vga.planes[0][0], 0);
}

}  // namespace
