// The graphics library on the emulated VGA. Every call reaches video memory
// only through the ports and the A000 window, and hands the adapter back with
// the registers it touches at their mode 12h reset values: map mask 0x0F, bit
// mask 0xFF, write mode 0 / read mode 0, function replace with no rotation,
// set/reset 0 and disabled, read map 0.
#include "platform/bgi.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/extender.h"
#include "platform/host.h"
#include "platform/vga.h"

namespace {

// The default pair behind graph_get_mem and graph_free_mem. The size is dropped on release because
// extender_free is given the block alone.
void* default_get_mem(unsigned size) { return extender_alloc(size); }
void default_free_mem(void* block, unsigned) { extender_free(block); }

constexpr unsigned WORK_BUFFER_SIZE = 4096;

// One state serves the whole library. `result` keeps the last initgraph code until graphresult
// collects it, and `work_buffer` is held from a successful initgraph to closegraph.
struct GraphState {
    int result = grOk;
    bool open = false;
    void* work_buffer = nullptr;
    int colour = 15;
    int fill_pattern = SOLID_FILL;
    int fill_colour = 15;
};

GraphState graph;
std::string display_error;  // the host's reason for the last grNotDetected

void set_seq(uint8_t index, uint8_t value) {
    outportb(VGA_SEQ_INDEX, index);
    outportb(VGA_SEQ_DATA, value);
}

void set_gc(uint8_t index, uint8_t value) {
    outportb(VGA_GC_INDEX, index);
    outportb(VGA_GC_DATA, value);
}

// Run at the end of each drawing routine that changes these registers, since the next user of
// video memory counts on the reset values. The data rotate register holds both the rotate count
// and the function, so one write clears both.
void restore_registers() {
    set_seq(SEQ_MAP_MASK, 0x0F);
    set_gc(GC_SET_RESET, 0);
    set_gc(GC_ENABLE_SET_RESET, 0);
    set_gc(GC_DATA_ROTATE, GC_FUNCTION_REPLACE);
    set_gc(GC_READ_MAP_SELECT, 0);
    set_gc(GC_MODE, 0);
    set_gc(GC_BIT_MASK, 0xFF);
}

// The bits of one screen byte (column `column`) that fall in [from, to].
uint8_t span_mask(int column, int from, int to) {
    // Bit 7 is the leftmost pixel. For column 1 with from 10 and to 13, first is 2 and last is 5,
    // so 0x3F and the low byte of 0x3FC leave 0x3C.
    const int first = std::max(from - column * 8, 0);
    const int last = std::min(to - column * 8, 7);
    // A span that misses the byte gives an empty mask; for a distant column the shifts below would
    // exceed the width of an int.
    if (first > last) return 0;
    return static_cast<uint8_t>((0xFF >> first) & (0xFF << (7 - last)));
}

// Clearing the pointer makes a second call harmless.
void release_work_buffer() {
    if (graph.work_buffer) graph_free_mem(graph.work_buffer, WORK_BUFFER_SIZE);
    graph.work_buffer = nullptr;
}

// A block's header and row length in bytes (of one plane).
struct BlockShape {
    int width, height, row_bytes;
};

BlockShape read_shape(const uint8_t* bitmap) {
    BlockShape s;
    // The header stores width and height less one, low byte first: bytes 0x27 0x01 mean 295, hence
    // 296 pixels and 37 bytes a row for one plane.
    s.width = (bitmap[0] | bitmap[1] << 8) + 1;
    s.height = (bitmap[2] | bitmap[3] << 8) + 1;
    s.row_bytes = (s.width + 7) / 8;
    return s;
}

// NOT_PUT also ends in replace, because putimage inverts the data itself before writing it.
uint8_t put_function(int op) {
    switch (op) {
    case XOR_PUT: return GC_FUNCTION_XOR;
    case OR_PUT: return GC_FUNCTION_OR;
    case AND_PUT: return GC_FUNCTION_AND;
    default: return GC_FUNCTION_REPLACE;
    }
}

}  // namespace

// Replace both hooks together and not while graphics are open: the buffer goes back through
// whichever graph_free_mem is set at that time.
void* (*graph_get_mem)(unsigned size) = default_get_mem;
void (*graph_free_mem)(void* block, unsigned size) = default_free_mem;

void initgraph(int* driver, int* mode, const char*) {
    // Closing first gives back the earlier display and buffer before new ones are taken.
    if (graph.open) closegraph();
    int code = grOk;
    if (!driver || *driver != VGA) code = grInvalidDriver;
    else if (!mode || *mode != VGAHI) code = grInvalidMode;
    if (code == grOk) {
        graph.work_buffer = graph_get_mem(WORK_BUFFER_SIZE);
        if (!graph.work_buffer) code = grNoLoadMem;
    }
    if (code == grOk) {
        std::string reason;
        if (!host.open_display) reason = "no display";
        // The display is opened last, so a refusal has only the work buffer to undo. The host's
        // reason is kept for grapherrormsg.
        if (!host.open_display || !host.open_display(&reason)) {
            display_error = reason.empty() ? "no reason given" : reason;
            release_work_buffer();
            code = grNotDetected;
        }
    }
    graph.result = code;
    if (code != grOk) {
        // The caller's driver variable is overwritten with the error code, so it must be set to
        // VGA again before another attempt.
        if (driver) *driver = code;
        return;
    }
    graph.open = true;
    vga_reset();
    graph.colour = 15;
    graph.fill_pattern = SOLID_FILL;
    graph.fill_colour = 15;
}

int graphresult() {
    // Reading the code clears it: a second call in a row returns grOk, so callers must keep the
    // value they test.
    const int code = graph.result;
    graph.result = grOk;
    return code;
}

const char* grapherrormsg(int code) {
    // Composed messages share this string, so a returned pointer to one holds only until the next
    // composed message.
    static std::string message;
    switch (code) {
    case grOk: return "No error";
    case grNotDetected:
        message = "Graphics hardware not detected: " + display_error;
        return message.c_str();
    case grInvalidDriver: return "Invalid device driver file";
    case grNoLoadMem: return "Not enough memory to load driver";
    case grInvalidMode: return "Invalid graphics mode for selected driver";
    default:
        message = "Graphics error (" + std::to_string(code) + ")";
        return message.c_str();
    }
}

void closegraph() {
    if (!graph.open) return;
    if (host.close_display) host.close_display();
    release_work_buffer();
    graph.open = false;
}

void setcolor(int colour) { graph.colour = colour & 0x0F; }

int getcolor() { return graph.colour; }

void setfillstyle(int pattern, int colour) {
    graph.fill_pattern = pattern;
    graph.fill_colour = colour & 0x0F;
}

// Write mode 2: the CPU byte is the colour, the bit mask picks the pixels of
// the edge bytes (their read loads the latches that keep the others).
void bar(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // Rectangles wholly off the screen leave before clamping, which then cannot put the edges out
    // of order.
    if (right < 0 || bottom < 0 || left >= VGA_WIDTH || top >= VGA_HEIGHT) return;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, VGA_WIDTH - 1);
    bottom = std::min(bottom, VGA_HEIGHT - 1);

    const uint8_t colour = static_cast<uint8_t>(graph.fill_pattern == EMPTY_FILL ? 0 : graph.fill_colour);
    const int first = left / 8;
    const int last = right / 8;
    set_seq(SEQ_MAP_MASK, 0x0F);
    set_gc(GC_DATA_ROTATE, GC_FUNCTION_REPLACE);
    set_gc(GC_MODE, 2);
    // No byte mask equals -1, so the first column sets the register. Going column by column keeps
    // mask changes few: pixels 5 to 20 need 0x07, 0xFF and 0xF8, whatever the height.
    int current_mask = -1;
    for (int column = first; column <= last; ++column) {
        const uint8_t mask = span_mask(column, left, right);
        if (mask != current_mask) {
            set_gc(GC_BIT_MASK, mask);
            current_mask = mask;
        }
        for (int y = top; y <= bottom; ++y) {
            const uint32_t offset = static_cast<uint32_t>(y * VGA_BYTES_PER_LINE + column);
            if (mask != 0xFF) vga_read_byte(offset);
            vga_write_byte(offset, colour);
        }
    }
    restore_registers();
}

void setrgbpalette(int colour, int red, int green, int blue) {
    if (colour < 0 || colour > 255) return;
    // The DAC takes red, green and blue in that order after one index write. Components have six
    // bits, so 63 is full strength and 64 wraps to 0.
    outportb(VGA_DAC_WRITE_INDEX, static_cast<uint8_t>(colour));
    outportb(VGA_DAC_DATA, static_cast<uint8_t>(red & 0x3F));
    outportb(VGA_DAC_DATA, static_cast<uint8_t>(green & 0x3F));
    outportb(VGA_DAC_DATA, static_cast<uint8_t>(blue & 0x3F));
}

unsigned imagesize(int left, int top, int right, int bottom) {
    const long long width = std::abs(static_cast<long long>(right) - left) + 1;
    const long long height = std::abs(static_cast<long long>(bottom) - top) + 1;
    // Must agree with the layout getimage writes: 4 header bytes, then four planes for each row. A
    // 10 by 5 block takes 4 + 5 * 4 * 2 = 44 bytes; a full 640 by 480 screen needs 153604 and so
    // gives 0.
    const long long size = 4 + height * 4 * ((width + 7) / 8);
    return size > 65535 ? 0 : static_cast<unsigned>(size);
}

// Rows of the block are shifted so that its first pixel lands in bit 7; bits
// past the right edge, and pixels off the screen, are stored as 0.
void getimage(int left, int top, int right, int bottom, void* bitmap) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    auto* out = static_cast<uint8_t*>(bitmap);
    out[0] = static_cast<uint8_t>(width - 1);
    out[1] = static_cast<uint8_t>((width - 1) >> 8);
    out[2] = static_cast<uint8_t>(height - 1);
    out[3] = static_cast<uint8_t>((height - 1) >> 8);
    out += 4;

    const int row_bytes = (width + 7) / 8;
    const int shift = left & 7;
    // With left at -3 this is column -1 and the shift is 5, which together name pixel -3; a
    // division would round to column 0.
    const int first_column = left >> 3;  // floor, also left of the screen
    // Keeps the used bits of a row's last byte: width 10 takes 2 bytes and gives 0xC0.
    const uint8_t last_mask = static_cast<uint8_t>(0xFF << (row_bytes * 8 - width));
    set_gc(GC_MODE, 0);
    for (int y = top; y <= bottom; ++y) {
        for (int p = 0; p < 4; ++p) {
            set_gc(GC_READ_MAP_SELECT, static_cast<uint8_t>(p));
            auto read_column = [&](int column) -> uint8_t {
                if (y < 0 || y >= VGA_HEIGHT || column < 0 || column >= VGA_BYTES_PER_LINE) return 0;
                return vga_read_byte(static_cast<uint32_t>(y * VGA_BYTES_PER_LINE + column));
            };
            uint8_t current = read_column(first_column);
            for (int j = 0; j < row_bytes; ++j) {
                uint8_t byte = current;
                if (shift != 0) {
                    const uint8_t next = read_column(first_column + j + 1);
                    byte = static_cast<uint8_t>(current << shift | next >> (8 - shift));
                    // The byte just read becomes the left part of the next one, so each screen
                    // byte is fetched once per row and plane.
                    current = next;
                } else if (j + 1 < row_bytes) {
                    current = read_column(first_column + j + 1);
                }
                if (j == row_bytes - 1) byte &= last_mask;
                *out++ = byte;
            }
        }
    }
    restore_registers();
}

// Each plane is written on its own (map mask), write mode 0 with the
// operation as the function; the bit mask confines the edge bytes to the
// block and to the screen, and a read first loads the latches it keeps.
void putimage(int left, int top, const void* bitmap, int op) {
    const auto* in = static_cast<const uint8_t*>(bitmap);
    const BlockShape shape = read_shape(in);
    in += 4;
    const int right = left + shape.width - 1;
    const int from = std::max(left, 0);
    const int to = std::min(right, VGA_WIDTH - 1);
    if (from > to || top >= VGA_HEIGHT || top + shape.height <= 0) {
        restore_registers();
        return;
    }
    const int shift = left & 7;
    const int first_column = from >> 3;
    const int last_column = to >> 3;
    const int block_column = left >> 3;  // the screen column of the block's byte 0
    const uint8_t function = put_function(op);
    // XOR, OR and AND combine the data with the latches, so even a full byte must be read before
    // it is written.
    const bool needs_latch = function != GC_FUNCTION_REPLACE;
    const bool invert = op == NOT_PUT;
    const int y_first = std::max(top, 0);
    const int y_last = std::min(top + shape.height - 1, VGA_HEIGHT - 1);

    set_gc(GC_MODE, 0);
    set_gc(GC_ENABLE_SET_RESET, 0);
    set_gc(GC_DATA_ROTATE, function);
    for (int p = 0; p < 4; ++p) {
        set_seq(SEQ_MAP_MASK, static_cast<uint8_t>(1 << p));
        int current_mask = -1;
        for (int y = y_first; y <= y_last; ++y) {
            // Rows clipped at the top are skipped here: with top at -2, screen row 0 takes the
            // block's third row. Each row holds its four planes one after another.
            const uint8_t* row = in + (static_cast<size_t>(y - top) * 4 + p) * shape.row_bytes;
            // A shifted block can touch one column more than it has bytes: 8 pixels at left 3
            // cover columns 0 and 1 from a single byte. The missing neighbour reads as 0.
            auto source = [&](int j) -> uint8_t { return j >= 0 && j < shape.row_bytes ? row[j] : 0; };
            for (int column = first_column; column <= last_column; ++column) {
                const int j = column - block_column;
                uint8_t data = shift == 0 ? source(j)
                                          : static_cast<uint8_t>(source(j - 1) << (8 - shift) | source(j) >> shift);
                // Inversion also turns the padding bits to 1; the bit mask below keeps them off
                // the screen.
                if (invert) data = static_cast<uint8_t>(~data);
                const uint8_t mask = span_mask(column, from, to);
                if (mask != current_mask) {
                    set_gc(GC_BIT_MASK, mask);
                    current_mask = mask;
                }
                const uint32_t offset = static_cast<uint32_t>(y * VGA_BYTES_PER_LINE + column);
                if (needs_latch || mask != 0xFF) vga_read_byte(offset);
                vga_write_byte(offset, data);
            }
        }
    }
    restore_registers();
}
