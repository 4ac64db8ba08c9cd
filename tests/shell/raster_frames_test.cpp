#include <gtest/gtest.h>

#include <functional>

#include "platform/extender.h"
#include "platform/vga.h"
#include "shell/toolbox/toolbox.h"

namespace {

constexpr uint8_t BACKGROUND = 9;  // device blue
constexpr uint8_t RED_LOGICAL = 3;
constexpr uint8_t RED = 12;

CellValue screen_cell(int32_t cell) {
    return CellValue{vga.planes[0][cell]} << 24 | CellValue{vga.planes[1][cell]} << 16 |
           CellValue{vga.planes[2][cell]} << 8 | CellValue{vga.planes[3][cell]};
}

// The screen in one device colour, copied into the off-screen copy: the
// picture that temporary drawing is taken back to.
class SaveUnder : public ::testing::Test {
  protected:
    void SetUp() override {
        vga_reset();
        init_screen_port();
        ASSERT_TRUE(raster_init());
        for (int p = 0; p < 4; ++p) vga.planes[p].fill(BACKGROUND & (1 << p) ? 0xFF : 0x00);
        save_restore_screen(2);
        reset_temporary_drawing();
    }

    // Row y, columns [from, to), drawn as temporary drawing (not flushed).
    static void draw_line(int32_t y, int32_t from, int32_t to) {
        raster.temporary = 255;
        draw_raster_rect(RECT_HLINE, COORD_SCREEN, from, y, to, y + 1, RED_LOGICAL);
        raster.temporary = 0;
    }
    static void frame(const std::function<void()>& draw) {
        draw();
        flush_temporary_drawing();
    }

    // Red exactly on row y, columns [from, to); background elsewhere on the row.
    static void expect_row(int32_t y, int32_t from, int32_t to) {
        for (int x = 0; x < VGA_WIDTH; ++x)
            ASSERT_EQ(vga_pixel(x, y), x >= from && x < to ? RED : BACKGROUND) << "x " << x << " y " << y;
    }
    static void expect_background_everywhere() {
        for (int32_t cell = 0; cell < SCREEN_CELLS; ++cell)
            ASSERT_EQ(screen_cell(cell), raster_buffers.screen_copy[cell]) << "cell " << cell;
    }
    static const int32_t* previous_list() { return raster_buffers.lists[1 - raster_buffers.current_list]; }
};

TEST_F(SaveUnder, FrameIsShownOnlyAtTheFlush) {
    draw_line(20, 10, 100);
    expect_row(20, 0, 0);
    EXPECT_EQ(raster.cur_count, 100 / 8 - 10 / 8 + 1);
    flush_temporary_drawing();
    expect_row(20, 10, 100);
    EXPECT_EQ(raster.cur_count, 0);
    EXPECT_EQ(raster.prev_count, 100 / 8 - 10 / 8 + 1);
}

TEST_F(SaveUnder, SameDrawingAgainTakesOverEveryCellThenAnEmptyFrameTakesAllBack) {
    frame([] { draw_line(20, 10, 100); });
    const int32_t cells = raster.prev_count;

    draw_line(20, 10, 100);
    EXPECT_EQ(raster.cur_count, cells);
    for (int32_t k = 1; k <= cells; ++k) EXPECT_EQ(previous_list()[k], NO_CELL) << "slot " << k;
    flush_temporary_drawing();
    expect_row(20, 10, 100);

    frame([] {});
    expect_background_everywhere();
    EXPECT_EQ(raster.prev_count, 0);
    EXPECT_EQ(raster.cur_count, 0);
    for (int32_t cell = 0; cell < SCREEN_CELLS; ++cell) ASSERT_EQ(raster_buffers.owner[cell], 0) << cell;
}

// Frame 2 records the cells in the opposite order to frame 1, so a cell's
// old slot comes after one that frame 2 has already written.
TEST_F(SaveUnder, CellDrawnInBothFramesIsNeverPutBackToTheBackground) {
    frame([] {
        draw_line(5, 8, 16);
        draw_line(30, 8, 16);
    });
    expect_row(5, 8, 16);
    expect_row(30, 8, 16);
    frame([] {
        draw_line(30, 8, 16);
        draw_line(5, 8, 16);
    });
    expect_row(5, 8, 16);
    expect_row(30, 8, 16);
}

// Moving a line: what the old frame alone drew comes back from the copy,
// including the background bits of a cell that the new frame draws in part.
TEST_F(SaveUnder, MovedDrawingRestoresWhatTheNewFrameLeavesOut) {
    struct Case {
        int32_t from1, to1, from2, to2;
    };
    for (const Case& c : {Case{0, 200, 100, 300}, Case{0, 400, 100, 204}, Case{100, 204, 0, 400}}) {
        SCOPED_TRACE(testing::Message() << c.from1 << ".." << c.to1 << " then " << c.from2 << ".." << c.to2);
        frame([&] { draw_line(40, c.from1, c.to1); });
        frame([&] { draw_line(40, c.from2, c.to2); });
        expect_row(40, c.from2, c.to2);
        frame([] {});
        expect_background_everywhere();
    }
}

TEST_F(SaveUnder, PixelsOfOneCellShareOneSlot) {
    raster.temporary = 255;
    draw_raster_rect(RECT_HLINE, COORD_SCREEN, 1, 7, 2, 8, RED_LOGICAL);
    draw_raster_rect(RECT_HLINE, COORD_SCREEN, 6, 7, 7, 8, RED_LOGICAL);
    raster.temporary = 0;
    EXPECT_EQ(raster.cur_count, 1);
    flush_temporary_drawing();
    for (int x = 0; x < 8; ++x) EXPECT_EQ(vga_pixel(x, 7), x == 1 || x == 6 ? RED : BACKGROUND) << x;
}

// Cell 0 is a cell like any other: its drawing is taken back whether the
// next frame is empty or draws elsewhere, and it can be drawn again later.
TEST_F(SaveUnder, DrawingAtCellZeroIsTakenBack) {
    for (bool next_draws : {false, true}) {
        SCOPED_TRACE(next_draws ? "next frame draws elsewhere" : "next frame empty");
        frame([] { draw_line(0, 3, 4); });
        expect_row(0, 3, 4);
        frame([&] {
            if (next_draws) draw_line(100, 0, 640);
        });
        expect_row(0, 0, 0);
        EXPECT_EQ(raster_buffers.owner[0], 0);
        frame([] {});
        expect_background_everywhere();
    }
}

TEST_F(SaveUnder, ResetForgetsTheFramesWithoutTouchingTheScreen) {
    frame([] { draw_line(20, 10, 100); });
    reset_temporary_drawing();
    EXPECT_EQ(raster.prev_count, 0);
    EXPECT_EQ(raster.cur_count, 0);
    EXPECT_EQ(raster.frame_sign, 1);
    expect_row(20, 10, 100);
    frame([] {});
    expect_row(20, 10, 100);
}

// Every cell of the screen in one frame: the slots hold it, and it all comes back.
TEST_F(SaveUnder, WholeScreenFitsInOneFrame) {
    raster.temporary = 255;
    draw_raster_rect(RECT_FILL, COORD_SCREEN, 0, 0, VGA_WIDTH, VGA_HEIGHT, RED_LOGICAL);
    raster.temporary = 0;
    EXPECT_EQ(raster.cur_count, SCREEN_CELLS);
    flush_temporary_drawing();
    EXPECT_EQ(vga_pixel(0, 0), RED);
    EXPECT_EQ(vga_pixel(639, 479), RED);
    frame([] { draw_line(479, 632, 640); });
    EXPECT_EQ(vga_pixel(0, 0), BACKGROUND);
    expect_row(479, 632, 640);
}

TEST(RasterInit, SetsTheGeometryAndAnEmptySaveUnder) {
    vga_reset();
    init_screen_port();
    ASSERT_TRUE(raster_init());
    EXPECT_EQ(raster.cell_count, 38400);
    EXPECT_EQ(raster.bytes_per_line, 80);
    EXPECT_EQ(raster.first_bit, 0x80);
    EXPECT_EQ(raster.last_bit, 0x01);
    EXPECT_EQ(raster.target, 1);
    EXPECT_EQ(raster.frame_sign, 1);
    EXPECT_EQ(raster.prev_count, 0);
    EXPECT_EQ(raster.cur_count, 0);
    ASSERT_NE(raster.parity_map, nullptr);
    EXPECT_EQ(raster.parity_map[SCREEN_CELLS - 1], 0);
    EXPECT_EQ(raster_buffers.owner[SCREEN_CELLS - 1], 0);
    EXPECT_EQ(raster_buffers.screen_copy[SCREEN_CELLS - 1], 0u);
}

// The n-th allocation of raster_init fails, with the memory reserve held
// before each try so that only that allocation fails.
TEST(RasterInit, FailsWhenAnyLargeBufferCannotBeAllocated) {
    vga_reset();
    init_screen_port();
    auto hold_reserve = [] {
        for (void*& slot : memory_reserve.reserve)
            if (!slot) slot = mem_alloc(RESERVE_BLOCK_SIZE);
        memory_reserve.reserve_spent = memory_reserve.low_memory = 0;
    };
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        hold_reserve();
        extender_fail_allocation(n);
        EXPECT_FALSE(raster_init());
        extender_fail_allocation(0);
    }
    hold_reserve();
    ASSERT_TRUE(raster_init());
    extender_fail_all_allocations(true);
    EXPECT_FALSE(raster_init());
    extender_fail_all_allocations(false);
}

}  // namespace
