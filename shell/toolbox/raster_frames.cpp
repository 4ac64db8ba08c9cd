// The raster engine's buffers and the save-under.
//
// A frame of temporary drawing never touches the screen while it is drawn:
// each plotted byte is merged into the saved value of its cell. The flush
// then writes every cell of the frame once and puts back, from the
// off-screen copy, the cells the previous frame drew and this one did not.
//
// Owner map invariant: owner[c] is 0 when cell c carries no temporary
// drawing, otherwise -s x k where k is the cell's slot and s the frame_sign
// of the frame that recorded it. With the current sign s, owner[c] x s < 0
// marks the current frame, > 0 the previous one. Between flushes every
// non-zero entry belongs to one of those two frames.
#include <cstdlib>

#include "platform/vga.h"
#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/toolbox_internal.h"

RasterBuffers raster_buffers;

namespace {

// Each cell is recorded at most once a frame, so a frame never needs more
// slots than the screen has cells. Slot 0 is never used.
constexpr int32_t SLOT_COUNT = SCREEN_CELLS + 1;
constexpr int32_t PARITY_MAP_BYTES = SCREEN_CELLS;  // one bit per pixel

int32_t* current_list() { return raster_buffers.lists[raster_buffers.current_list]; }
int32_t* previous_list() { return raster_buffers.lists[1 - raster_buffers.current_list]; }

void write_screen_cell(int32_t cell, const CellValue& value) {
    raster.cell_ptr = &value;
    vga_write_cell(cell);
}

// Puts the background back at a cell of the previous frame and forgets it.
void restore_background(int32_t cell) {
    write_screen_cell(cell, raster_buffers.screen_copy[cell]);
    raster_buffers.owner[cell] = 0;
}

template <typename T>
bool alloc_buffer(T** buffer, int32_t elements) {
    if (*buffer) mem_free(buffer);
    *buffer = static_cast<T*>(mem_alloc(elements * static_cast<int32_t>(sizeof(T))));
    return *buffer != nullptr;
}

}  // namespace

bool raster_init() {
    raster.cell_count = SCREEN_CELLS;
    raster.bytes_per_line = VGA_BYTES_PER_LINE;
    raster.first_bit = 0x80;
    raster.last_bit = 0x01;

    RasterBuffers& b = raster_buffers;
    bool ok = alloc_buffer(&b.owner, SCREEN_CELLS);
    ok = alloc_buffer(&b.lists[0], SLOT_COUNT) && ok;
    ok = alloc_buffer(&b.lists[1], SLOT_COUNT) && ok;
    ok = alloc_buffer(&b.saved, SCREEN_CELLS) && ok;
    ok = alloc_buffer(&b.screen_copy, SCREEN_CELLS) && ok;
    ok = alloc_buffer(&raster.parity_map, PARITY_MAP_BYTES) && ok;
    b.current_list = 0;

    raster.prev_count = 0;
    raster.cur_count = 0;
    raster.frame_sign = 1;
    ok = alloc_scanline_mask() && ok;
    raster.target = 1;
    if (!ok) return false;

    fill_huge_block(b.owner, 0, SCREEN_CELLS * static_cast<int32_t>(sizeof(int32_t)));
    fill_huge_block(b.screen_copy, 0, SCREEN_CELLS * static_cast<int32_t>(sizeof(CellValue)));
    return true;
}

void take_temporary_slot(int32_t cell) {
    RasterBuffers& b = raster_buffers;
    const int32_t owner = b.owner[cell];
    const int32_t slot = ++raster.cur_count;
    current_list()[slot] = cell;
    b.saved[cell] = b.screen_copy[cell];
    // The flush must not put the background back at a cell this frame draws again.
    if (owner != 0) previous_list()[std::abs(owner)] = NO_CELL;
    b.owner[cell] = -raster.frame_sign * slot;
}

void flush_temporary_drawing() {
    hide_mouse_cursor();
    set_vga_colour(0);

    const int32_t* previous = previous_list();
    const int32_t* current = current_list();
    const CellValue* saved = raster_buffers.saved;
    const int32_t prev_count = raster.prev_count;
    const int32_t cur_count = raster.cur_count;
    const int32_t common = prev_count < cur_count ? prev_count : cur_count;

    for (int32_t k = 1; k <= common; ++k) {
        if (previous[k] != NO_CELL) restore_background(previous[k]);
        write_screen_cell(current[k], saved[current[k]]);
    }
    for (int32_t k = common + 1; k <= cur_count; ++k) write_screen_cell(current[k], saved[current[k]]);
    for (int32_t k = common + 1; k <= prev_count; ++k)
        if (previous[k] != NO_CELL) restore_background(previous[k]);

    raster.prev_count = cur_count;
    raster.cur_count = 0;
    raster_buffers.current_list = 1 - raster_buffers.current_list;
    raster.frame_sign = -raster.frame_sign;
    vga_reset_registers();
    show_mouse_cursor();
}

void reset_temporary_drawing() {
    fill_huge_block(raster_buffers.owner, 0, SCREEN_CELLS * static_cast<int32_t>(sizeof(int32_t)));
    raster.prev_count = 0;
    raster.cur_count = 0;
    raster.frame_sign = 1;
    vga_reset_registers();
}
