// Ports, colours, rectangles and the clip region of the current port.
#include <algorithm>
#include <climits>

#include "platform/bgi.h"
#include "platform/vga.h"
#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/toolbox_internal.h"
#include "shell/toolbox/windows.h"

const std::array<uint8_t, 16> colour_map = {15, 14, 4, 12, 13, 3, 9, 11, 10, 2, 5, 6, 7, 1, 8, 0};

Port screen_port;
Port* current_port = &screen_port;
ClipScanner clip_scanner;

namespace {

// A few spans of local columns, [from, to) each, left to right.
struct Spans {
    int32_t count;
    std::array<std::pair<int32_t, int32_t>, 8> spans;

    void add(int32_t from, int32_t to) {
        if (count > 0 && spans[count - 1].second == from) spans[count - 1].second = to;
        else if (count < static_cast<int32_t>(spans.size())) spans[count++] = {from, to};
    }
    const std::pair<int32_t, int32_t>* begin() const { return spans.data(); }
    const std::pair<int32_t, int32_t>* end() const { return spans.data() + count; }
};

// One inversion row: from line y down, its spans toggle.
struct ClipRow {
    int32_t y;
    Spans spans;
};

// The port and two floating frames give at most six rows.
std::array<ClipRow, 8> clip_rows;
int32_t clip_row_count;

// What the scan-line mask holds when valid: the clip rows up to
// clip_scanner.applied, toggled for this port's left edge, this line width
// and this buffer. Whatever else writes the mask or the rows forgets it.
struct MaskSource {
    bool valid;
    const Port* port;
    int16_t bounds_left;
    int16_t bytes_per_line;
    const uint8_t* bytes;
    bool operator==(const MaskSource&) const = default;
};
MaskSource mask_source;

// Whether the port is the drawing window's.
bool is_drawing_port(const Port* port) {
    for (const Window* w = window_list; w; w = w->next)
        if (&w->port == port) return w->role == ROLE_DRAWING;
    return false;
}

// The columns in exactly one of a and b: what turns a into b by toggling.
Spans toggle_between(const Spans& a, const Spans& b) {
    std::array<int32_t, 32> edges;
    int32_t n = 0;
    for (const Spans* s : {&a, &b})
        for (auto [from, to] : *s) {
            edges[n++] = from;
            edges[n++] = to;
        }
    std::sort(edges.begin(), edges.begin() + n);
    Spans out{};
    for (int32_t i = 0; i + 1 < n; i += 2)
        if (edges[i] < edges[i + 1]) out.add(edges[i], edges[i + 1]);
    return out;
}

// The columns left..right of the band at y, less the holes that cover it.
Spans visible_spans(int32_t left, int32_t right, const std::array<Rect, 2>& holes, int32_t hole_count, int32_t y) {
    Spans spans{};
    spans.add(left, right);
    for (int32_t k = 0; k < hole_count; k++) {
        const Rect& h = holes[k];
        if (y < h.top || y >= h.bottom) continue;
        Spans cut{};
        for (auto [from, to] : spans) {
            if (h.right <= from || h.left >= to) {
                cut.add(from, to);
                continue;
            }
            if (from < h.left) cut.add(from, h.left);
            if (h.right < to) cut.add(h.right, to);
        }
        spans = cut;
    }
    return spans;
}

void toggle_row_on_mask(const ClipRow& row) {
    int32_t width = raster.bytes_per_line * 8;
    uint8_t* line = scanline_mask.bytes + scanline_mask.line_start;
    for (auto [from, to] : row.spans) {
        int32_t start = std::clamp(from - current_port->bounds.left, 0, width);
        int32_t end = std::clamp(to - current_port->bounds.left, 0, width);
        if (start >= end) continue;
        int32_t first = start >> 3, last = (end - 1) >> 3;
        if (first == last) {
            line[first] ^= static_cast<uint8_t>(left_edge_mask(start) & right_edge_mask(end - 1));
            continue;
        }
        line[first] ^= left_edge_mask(start);
        for (int32_t i = first + 1; i < last; i++) line[i] ^= 0xFF;
        line[last] ^= right_edge_mask(end - 1);
    }
}

void point_scanner_at(int32_t applied) {
    clip_scanner.applied = applied;
    clip_scanner.applied_y = applied >= 0 ? clip_rows[applied].y : INT32_MIN;
    clip_scanner.next_y = applied + 1 < clip_row_count ? clip_rows[applied + 1].y : INT32_MAX;
}

}  // namespace

void init_palette() {
    static const DacColour greys_and_browns[8] = {
        {31, 31, 31}, {0, 25, 4}, {17, 0, 41}, {63, 25, 1}, {21, 11, 1}, {36, 28, 14}, {47, 47, 47}, {8, 8, 8},
    };
    for (int i = 0; i < 8; i++)
        setrgbpalette(i + 1, greys_and_browns[i].red, greys_and_browns[i].green, greys_and_browns[i].blue);
}

void set_rect(Rect* rect, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    *rect = {left, top, right, bottom};
}

uint8_t is_point_in_rect(Point p, const Rect& r) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom ? 255 : 0;
}

// Any common point, inclusive edges as in is_point_in_rect: rectangles that
// cross like a plus sign overlap too.
uint8_t rects_overlap(const Rect& a, const Rect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom ? 255 : 0;
}

void init_screen_port() {
    screen_port = {{0, 0, 640, 480}, {0, 0, 640, 480}};
    set_port(&screen_port);
}

void set_port(Port* port) {
    current_port = port;
    set_clip_region(port);
}

void get_port(Port** out) { *out = current_port; }

Point global_to_local(Point p) {
    return {static_cast<int16_t>(p.x + current_port->bounds.left), static_cast<int16_t>(p.y + current_port->bounds.top)};
}

Point local_to_global(Point p) {
    return {static_cast<int16_t>(p.x - current_port->bounds.left), static_cast<int16_t>(p.y - current_port->bounds.top)};
}

void rect_global_to_local(Rect* r) {
    Point tl = global_to_local({r->left, r->top}), br = global_to_local({r->right, r->bottom});
    *r = {tl.x, tl.y, br.x, br.y};
}

void get_coord_offset(int16_t system, Point* out) {
    const Port& p = *current_port;
    switch (system) {
        case COORD_LOCAL: *out = {static_cast<int16_t>(-p.bounds.left), static_cast<int16_t>(-p.bounds.top)}; break;
        case COORD_SCREEN: *out = {0, 0}; break;
        case COORD_PORT:
            *out = {static_cast<int16_t>(p.port_rect.left - p.bounds.left),
                    static_cast<int16_t>(p.port_rect.top - p.bounds.top)};
            break;
        default: break;
    }
}

void fill_rect_coords(int16_t system, int16_t left, int16_t top, int16_t right, int16_t bottom, uint8_t colour) {
    if (right <= left || bottom <= top) return;
    Point offset{0, 0};
    get_coord_offset(system, &offset);
    hide_mouse_cursor();
    vga_reset_registers();
    setfillstyle(SOLID_FILL, colour_map[colour & 0x0F]);
    bar(left + offset.x, top + offset.y, right - 1 + offset.x, bottom - 1 + offset.y);
    show_mouse_cursor();
}

void fill_rect(int16_t system, const Rect& r, uint8_t colour) {
    fill_rect_coords(system, r.left, r.top, r.right, r.bottom, colour);
}

void set_origin(int16_t h, int16_t v) {
    Port& p = *current_port;
    auto dx = static_cast<int16_t>(h - p.port_rect.left), dy = static_cast<int16_t>(v - p.port_rect.top);
    for (Rect* r : {&p.bounds, &p.port_rect}) {
        r->left = static_cast<int16_t>(r->left + dx);
        r->right = static_cast<int16_t>(r->right + dx);
        r->top = static_cast<int16_t>(r->top + dy);
        r->bottom = static_cast<int16_t>(r->bottom + dy);
    }
    set_clip_region(current_port);
}

// The port rectangle, less the frames of the floating windows when the port
// is the drawing window, as inversion rows sorted by y. Overlapping frames
// are left out once, not toggled back in.
void set_clip_region(Port* port) {
    const Rect& r = port->port_rect;
    std::array<Rect, 2> holes;
    int32_t hole_count = 0;
    if (is_drawing_port(port)) {
        for (Window* w = window_list; w && hole_count < static_cast<int32_t>(holes.size()); w = w->next) {
            Rect frame;
            if (!w->floating || !window_frame_rect(w, &frame)) continue;
            holes[hole_count++] = {static_cast<int16_t>(frame.left + port->bounds.left),
                                   static_cast<int16_t>(frame.top + port->bounds.top),
                                   static_cast<int16_t>(frame.right + port->bounds.left),
                                   static_cast<int16_t>(frame.bottom + port->bounds.top)};
        }
    }
    std::array<int32_t, 6> ys{r.top, r.bottom};
    int32_t y_count = 2;
    for (int32_t k = 0; k < hole_count; k++)
        for (int32_t y : {int32_t{holes[k].top}, int32_t{holes[k].bottom}})
            if (y > r.top && y < r.bottom) ys[y_count++] = y;
    for (int32_t i = 1; i < y_count; i++)  // at most six: sorted by insertion
        for (int32_t j = i; j > 0 && ys[j - 1] > ys[j]; j--) std::swap(ys[j - 1], ys[j]);
    y_count = static_cast<int32_t>(std::unique(ys.begin(), ys.begin() + y_count) - ys.begin());

    forget_clip_mask();
    clip_row_count = 0;
    Spans shown{};
    for (int32_t i = 0; i < y_count; i++) {
        int32_t y = ys[i];
        Spans band = y < r.bottom ? visible_spans(r.left, r.right, holes, hole_count, y) : Spans{};
        clip_rows[clip_row_count++] = {y, toggle_between(shown, band)};
        shown = band;
    }
    point_scanner_at(-1);
}

void forget_clip_mask() { mask_source.valid = false; }

// A mask that holds the rows up to another line gets there by toggling the
// rows between, as the cursors' steps do; otherwise it is built anew.
void clip_seek_row(int32_t y) {
    clip_scanner.scan_row = y;
    const MaskSource now{true, current_port, current_port->bounds.left, raster.bytes_per_line, scanline_mask.bytes};
    if (mask_source == now) {
        clip_row_down();
        clip_row_up();
        return;
    }
    fill_scanline_mask(0);
    int32_t applied = -1;
    while (applied + 1 < clip_row_count && clip_rows[applied + 1].y <= y)
        toggle_row_on_mask(clip_rows[++applied]);
    point_scanner_at(applied);
    mask_source = now;
}

void clip_row_down() {
    int32_t applied = clip_scanner.applied;
    while (applied + 1 < clip_row_count && clip_rows[applied + 1].y <= clip_scanner.scan_row)
        toggle_row_on_mask(clip_rows[++applied]);
    point_scanner_at(applied);
}

// Above the first row nothing of the port shows, so that row is taken back too.
void clip_row_up() {
    int32_t applied = clip_scanner.applied;
    while (applied >= 0 && clip_scanner.scan_row < clip_rows[applied].y) toggle_row_on_mask(clip_rows[applied--]);
    point_scanner_at(applied);
}

Rect clip_rect_screen() {
    const Port& p = *current_port;
    return {static_cast<int16_t>(p.port_rect.left - p.bounds.left), static_cast<int16_t>(p.port_rect.top - p.bounds.top),
            static_cast<int16_t>(p.port_rect.right - p.bounds.left),
            static_cast<int16_t>(p.port_rect.bottom - p.bounds.top)};
}

int32_t local_row(int16_t system, int32_t y) {
    const Port& p = *current_port;
    switch (system) {
        case COORD_SCREEN: return y + p.bounds.top;
        case COORD_PORT: return y + p.port_rect.top;
        default: return y;
    }
}

bool window_frame_rect(Window* window, Rect* frame) {
    if (!window || !window->visible) return false;
    *frame = window->frame_rect;
    return true;
}
