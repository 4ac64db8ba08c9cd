// Polygons: the outline, and the fill by one parity map.
//
// A filled polygon's outline is drawn with edge_marking set, so every edge
// toggles one parity bit on each row strictly between its end rows. The
// vertex pass gives each row where the outline passes through a vertex one
// more toggle, or none where the outline turns back; the border pass closes
// a polygon cut by the left or right side of the view along that side. Then
// every row is filled between pairs of set bits.
//
// Parity bits are addressed like the plot cursors: a port-local pixel plus
// the port's offset, in the target's rows and row width.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "figure/figure.h"
#include "shell/toolbox/toolbox.h"
#include "view/draw_context.h"
#include "view/primitives.h"
#include "view/view.h"

namespace {

// End points of the visible edges of the polygon being filled, two per
// edge in outline order, port-local pixels. Grown by doubling; kept for the
// run.
struct EdgeEnds {
    int32_t* x;
    int32_t* y;
    int32_t capacity;
    int32_t count;
};
EdgeEnds ends;

constexpr int32_t FIRST_CAPACITY = 256;  // 128 visible edges

bool grow_ends(int32_t needed) {
    if (needed <= ends.capacity) return true;
    int32_t capacity = std::max(FIRST_CAPACITY, ends.capacity);
    while (capacity < needed) {
        if (capacity > (1 << 24)) return false;
        capacity *= 2;
    }
    auto bytes = static_cast<int32_t>(capacity * sizeof(int32_t));
    auto* x = static_cast<int32_t*>(mem_alloc(bytes));
    auto* y = static_cast<int32_t*>(mem_alloc(bytes));
    if (x == nullptr || y == nullptr) {
        mem_free(&x);
        mem_free(&y);
        return false;
    }
    if (ends.count > 0) {
        std::memcpy(x, ends.x, ends.count * sizeof(int32_t));
        std::memcpy(y, ends.y, ends.count * sizeof(int32_t));
    }
    mem_free(&ends.x);
    mem_free(&ends.y);
    ends.x = x;
    ends.y = y;
    ends.capacity = capacity;
    return true;
}

// The target rows or columns that the fill touched, for the row pass.
struct RowSpan {
    int32_t first, last;
    void add(int32_t row) {
        first = std::min(first, row);
        last = std::max(last, row);
    }
};

Point port_offset() {
    Point offset{0, 0};
    get_coord_offset(COORD_LOCAL, &offset);
    return offset;
}

void toggle_parity(const DrawTarget& target, Point offset, int32_t x, int32_t y) {
    int64_t sx = int64_t{x} + offset.x, sy = int64_t{y} + offset.y;
    if (target.parity_map == nullptr || sx < 0 || sy < 0 || sy >= target.rows || sx >= target.bytes_per_line * 8)
        return;
    target.parity_map[sy * target.bytes_per_line + (sx >> 3)] ^= static_cast<uint8_t>(0x80 >> (sx & 7));
}

bool joined(int32_t p, int32_t q) { return ends.x[p] == ends.x[q] && ends.y[p] == ends.y[q]; }

int32_t sign(int32_t v) { return (v > 0) - (v < 0); }

// One toggle on the row of a vertex where the outline passes the row, none
// where it turns back. A run of horizontal edges counts as one vertex: its
// toggle goes to the run's end whose other edge continues downwards, which
// is the side the fill of the rows below starts from.
void mark_joined_vertex(const DrawTarget& target, Point offset, int32_t p) {
    int32_t n = ends.count;
    int32_t before = (p + n - 1) % n;
    int32_t in = sign(ends.y[p] - ends.y[before]);
    if (in == 0) return;  // a horizontal edge ends here: its run was marked at its start
    int32_t q = (p + 1) % n;  // start of the edge that leaves the vertex's row
    int32_t out = sign(ends.y[(q + 1) % n] - ends.y[q]);
    for (int32_t steps = 0; out == 0 && steps < n / 2; steps++) {
        int32_t r = (q + 2) % n;
        if (!joined((q + 1) % n, r)) break;  // the run leaves the view
        q = r;
        out = sign(ends.y[(q + 1) % n] - ends.y[q]);
    }
    if (in * out < 0) return;
    int32_t at = out != 0 && in > 0 ? q : p;
    toggle_parity(target, offset, ends.x[at], ends.y[at]);
}

void mark_vertices(const DrawTarget& target, Point offset) {
    int32_t n = ends.count;
    for (int32_t p = 1; p < n; p += 2) {
        int32_t next = (p + 1) % n;
        if (joined(p, next)) {
            mark_joined_vertex(target, offset, p);
            continue;
        }
        // The polygon left the view between these two edges; the border
        // pass closes it where it was cut at the left or right side.
        if (ends.x[p] != view_clip.left && ends.x[p] != view_clip.right)
            toggle_parity(target, offset, ends.x[p], ends.y[p]);
        if (ends.x[next] != view_clip.left && ends.x[next] != view_clip.right)
            toggle_parity(target, offset, ends.x[next], ends.y[next]);
    }
}

int32_t partner(int32_t i) { return i % 2 ? i - 1 : i + 1; }

// The first stored point at (x, y), or -1.
int32_t point_at(int32_t x, int32_t y, int32_t from) {
    for (int32_t i = from; i < ends.count; i++)
        if (ends.x[i] == x && ends.y[i] == y) return i;
    return -1;
}

// Draws, in the fill colour, the pieces of the view's side at x that lie
// inside the polygon, so that their rows are toggled too. A piece is
// lengthened by a pixel at an end where the polygon goes on beyond it: an
// edge arriving from above at its top, one leaving downwards at its bottom,
// or the view's top and bottom themselves.
void close_along_side(const ValueRecord* vertices, int16_t count, int32_t x, uint8_t fill_colour, Point offset,
                      RowSpan* rows, RowSpan* columns) {
    int32_t top = view_clip.top, bottom = view_clip.bottom;
    int32_t a = top;
    int32_t f = point_at(x, top, 0);
    while (a < bottom) {
        int32_t e = -1, d = bottom;
        for (int32_t i = 0; i < ends.count; i++)
            if (ends.x[i] == x && ends.y[i] > a && ends.y[i] < d) d = ends.y[i], e = i;
        if (e < 0) e = point_at(x, bottom, 0);
        if (point_in_polygon(vertices, count, x, (a + d) / 2.0)) {
            int32_t from = a, to = d;
            if (f >= 0 ? ends.y[f] - ends.y[partner(f)] > 0 : a == top) from--;
            if (e >= 0 ? ends.y[e] - ends.y[partner(e)] < 0 : d == bottom) to++;
            int32_t screen[4] = {x, from, x, to};
            double line[4] = {double(x), double(from), double(x), double(to)};
            line_plot_hook = plot_hook_a;
            draw_styled_line(screen, line, fill_colour);
            rows->add(from + offset.y);
            rows->add(to + offset.y);
            columns->add(x + offset.x);
        }
        a = d;
        f = e;
        if (f >= 0) {
            int32_t again = point_at(x, a, f + 1);
            if (again >= 0) f = again;
        }
    }
}

// The outline with edge marking, the vertex and side passes, the row fill.
void draw_filled_polygon(const DrawContext& context, const ValueRecord* v, int16_t count, Point offset) {
    const DrawTarget& target = context.target;
    const int16_t edges = static_cast<int16_t>(count - 1);
    bool room = grow_ends(FIRST_CAPACITY);
    ends.count = 0;
    edge_marking = room ? 255 : 0;
    restore_dash_pattern(context.held);
    if (context.dash != nullptr) set_dash_pattern(static_cast<uint16_t>(*context.dash));
    raster.pen_width = context.pen;
    RowSpan rows{INT32_MAX, INT32_MIN}, columns{INT32_MAX, INT32_MIN};
    for (int16_t i = 0; i < edges; i++) {
        int32_t screen[4];
        double line[4];
        if (!clip_world_line(v[i].x, v[i].y, v[i + 1].x, v[i + 1].y, screen, line, LINE_KIND_SEGMENT)) continue;
        if (room && !grow_ends(ends.count + 2)) {
            // No room for the end points of all its visible edges: the
            // polygon is outlined only.
            room = false;
            edge_marking = 0;
        }
        if (room) {
            ends.x[ends.count] = screen[0], ends.y[ends.count++] = screen[1];
            ends.x[ends.count] = screen[2], ends.y[ends.count++] = screen[3];
            rows.add(screen[1] + offset.y);
            rows.add(screen[3] + offset.y);
            columns.add(screen[0] + offset.x);
            columns.add(screen[2] + offset.x);
        }
        if (context.pen != 0) line_plot_hook = steep_line ? pen_plot_hbrush_a : pen_plot_vbrush_a;
        else line_plot_hook = plot_hook_a;
        draw_styled_line(screen, line, context.colour);
    }
    raster.dash_on = 0;
    line_plot_hook = plot_hook_a;

    if (!room) {
        edge_marking = 0;
        std::memset(target.parity_map, 0, static_cast<size_t>(target.rows) * target.bytes_per_line);
        return;
    }
    if (ends.count > 0) mark_vertices(target, offset);
    close_along_side(v, count, view_clip.left, context.fill_colour, offset, &rows, &columns);
    close_along_side(v, count, view_clip.right, context.fill_colour, offset, &rows, &columns);
    edge_marking = 0;
    line_plot_hook = plot_hook_a;
    // Every toggle lies between the visible edges' end columns and the sides
    // closed, give or take the pixel a walk may stray; a byte more on either
    // hand takes that in.
    if (rows.first <= rows.last)
        fill_parity_rows(target, context.fill_colour, rows.first - 1, rows.last + 1, (columns.first >> 3) - 1,
                         (columns.last >> 3) + 1);
}

static_assert(std::endian::native == std::endian::little, "the parity rows are read eight bytes to a word");

// The first byte from `from` on that has a bit set, or `end` if none before:
// eight bytes at a time, the first in the word's low bits.
int32_t next_set_byte(const uint8_t* bits, int32_t from, int32_t end) {
    for (; from + 8 <= end; from += 8) {
        uint64_t word;
        std::memcpy(&word, bits + from, sizeof word);
        if (word != 0) return from + (std::countr_zero(word) >> 3);
    }
    while (from < end && bits[from] == 0) from++;
    return from;
}

// The pixels of a parity byte between its toggles, left to right, for a
// run that is `inside` at the byte's left edge; `inside` moves to its right
// edge. A toggling pixel itself is not filled.
uint8_t inside_pixels(uint8_t toggles, bool* inside) {
    uint8_t above = toggles;  // parity of the toggles at each pixel and to its left
    above ^= above >> 1;
    above ^= above >> 2;
    above ^= above >> 4;
    const uint8_t start = *inside ? 0xFF : 0x00;
    *inside = ((above ^ start) & 1) != 0;
    return static_cast<uint8_t>((above ^ start) & ~toggles);
}

}  // namespace

bool alloc_draw_buffers() { return grow_ends(FIRST_CAPACITY); }

uint8_t point_in_polygon(const ValueRecord* v, int16_t count, int32_t x, double y) {
    if (v == nullptr) return 0;
    int crossings = 0;
    double X = x;
    for (int16_t i = 0; i + 1 < count; i++) {
        const ValueRecord& p = v[i];
        const ValueRecord& q = v[i + 1];
        if (!((p.x <= X && X < q.x) || (q.x <= X && X < p.x))) continue;
        if ((p.y >= y && q.y >= y) || p.y + (q.y - p.y) * (X - p.x) / (q.x - p.x) >= y) crossings++;
    }
    return crossings % 2 ? 255 : 0;
}

void fill_parity_rows(const DrawTarget& target, uint8_t fill_colour, int32_t first_row, int32_t last_row,
                      int32_t first_byte, int32_t last_byte_of_rows) {
    if (target.parity_map == nullptr || target.bytes_per_line <= 0) return;
    first_row = std::max(first_row, int32_t{0});
    last_row = last_row < 0 ? target.rows - 1 : std::min(last_row, target.rows - 1);
    if (first_row > last_row) return;
    const int32_t width = target.bytes_per_line;
    first_byte = std::clamp(first_byte, int32_t{0}, width - 1);
    const int32_t end_byte = last_byte_of_rows < 0 ? width : std::clamp(last_byte_of_rows + 1, first_byte, width);
    Point offset = port_offset();
    raster.fill_active = 255;
    set_plot_cursor_a(COORD_LOCAL, -offset.x, first_row - offset.y, fill_colour);
    const int32_t mask_start = raster.mask_a;
    const bool by_cells = plot_hook_a == plot_cursor_a && !raster.dash_on;
    for (int32_t row = first_row; row <= last_row; row++) {
        uint8_t* bits = target.parity_map + int64_t{row} * width;
        const int32_t row_cell = raster.cell_a;
        // An odd count leaves the last run open: it has no closing bit and is
        // not filled.
        // Only the parity of the count matters: the bits of all the words
        // folded into one by exclusive or keep it.
        uint64_t odd = 0;
        int32_t last_byte = -1;
        int32_t i = first_byte;
        for (; i + 8 <= end_byte; i += 8) {  // eight bytes at a time; the first byte in the low bits
            uint64_t word;
            std::memcpy(&word, bits + i, sizeof word);
            if (word == 0) continue;
            odd ^= word;
            last_byte = i + ((63 - std::countl_zero(word)) >> 3);
        }
        for (; i < end_byte; i++)
            if (bits[i]) odd ^= bits[i], last_byte = i;
        if (last_byte >= 0) {
            uint8_t open_bit = 0;
            if (__builtin_parityll(odd)) open_bit = static_cast<uint8_t>(bits[last_byte] & -bits[last_byte]);
            bool inside = false;
            for (int32_t i = first_byte; i <= last_byte; i++) {
                uint8_t byte = bits[i];
                if (i == last_byte) byte = static_cast<uint8_t>(byte & ~open_bit);
                if (byte == 0 && !inside) {  // nothing up to the next toggle
                    i = next_set_byte(bits, i + 1, last_byte) - 1;
                    continue;
                }
                if (by_cells && byte == 0) {  // whole cells up to the next toggle
                    const int32_t end = next_set_byte(bits, i + 1, last_byte);
                    inline_walk::plot_whole_cells(row_cell + i, mask_start + i, end - i, raster.colour);
                    i = end - 1;
                    continue;
                }
                uint8_t mask = inside_pixels(byte, &inside);
                if (mask == 0) continue;
                raster.cell_a = row_cell + i;
                raster.mask_a = mask_start + i;
                raster.bit_a = mask;
                if (by_cells) inline_walk::plot_cursor_a();
                else plot_hook_a();
            }
            std::memset(bits + first_byte, 0, end_byte - first_byte);
        }
        raster.cell_a = row_cell;
        raster.mask_a = mask_start;
        raster.bit_a = 0x80;
        move_plot_cursor_a_down();
    }
    raster.fill_active = 0;
}

void draw_polygon_records(const DrawContext& context, const ValueRecord* v, int16_t count) {
    if (v == nullptr || count < 2) return;
    const int16_t edges = static_cast<int16_t>(count - 1);
    if (!context.fill || context.target.parity_map == nullptr) {
        for (int16_t i = 0; i < edges; i++) draw_context_line(context, v[i].x, v[i].y, v[i + 1].x, v[i + 1].y, 2);
        return;
    }

    const DrawTarget& target = context.target;
    Point offset = port_offset();
    // The fill works within the target: a view side beyond its last column
    // or row (the right of a port that reaches the screen's edge) would
    // leave crossings without a bit to mark.
    update_view_clip();
    const ClipBounds view = view_clip;
    const uint8_t view_held = view_clip_held;
    view_clip_held = 255;
    view_clip.left = static_cast<int16_t>(std::max<int32_t>(view.left, -offset.x));
    view_clip.top = static_cast<int16_t>(std::max<int32_t>(view.top, -offset.y));
    view_clip.right = static_cast<int16_t>(std::min<int32_t>(view.right, target.bytes_per_line * 8 - 1 - offset.x));
    view_clip.bottom = static_cast<int16_t>(std::min<int32_t>(view.bottom, target.rows - 1 - offset.y));
    draw_filled_polygon(context, v, count, offset);
    view_clip = view;
    view_clip_held = view_held;
}
