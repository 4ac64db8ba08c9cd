// Text boxes: the record, word wrap into the line table, the line queries,
// and the two drawing layers (selection and text).
//
// Coordinates are those of the port the box lies in. A line's glyphs start
// at x = left + 1 and its top row is top + 1 + (line - 1) x line height; a
// byte fits on a wrapping line while its right edge stays at or left of
// left + width - 1. A line is drawn while its ascent and descent lie within
// `height` rows counted from its slot (so a box lines x line height high
// shows all its lines, leading or not).
#include <algorithm>
#include <cstring>

#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/toolbox_internal.h"

namespace {

int16_t clamp16(int32_t v, int32_t low, int32_t high) { return static_cast<int16_t>(std::clamp(v, low, high)); }

int32_t line_height() { return std::max<int32_t>(font_metrics.line_height, 1); }

// Entries of the null-ended object array.
int32_t count_objects(const TextBox* box) {
    int32_t n = 0;
    if (box->objects)
        while (box->objects[n]) n++;
    return n;
}

int32_t count_embedded(const TextBox* box, int32_t from, int32_t to) {
    int32_t n = 0;
    for (int32_t i = std::max(from, 0); i < to && i < box->length; i++) n += box->text[i] == EMBEDDED_OBJECT_CHAR;
    return n;
}

// The box of the embedded number with this index, or null past the array.
TextBox* object_at(const TextBox* box, int32_t index, int32_t count) {
    return index >= 0 && index < count ? box->objects[index] : nullptr;
}

// The room byte i takes on a line; an embedded number's box is placed at x.
// `object` counts the 7s walked so far.
int32_t byte_width(const TextBox* box, int32_t i, int32_t* object, int32_t objects, int32_t x) {
    auto c = static_cast<uint8_t>(box->text[i]);
    if (c == '\r') return 0;
    if (c != EMBEDDED_OBJECT_CHAR) return char_width(c);
    TextBox* embedded = object_at(box, (*object)++, objects);
    if (!embedded) return 0;
    embedded->left = static_cast<int16_t>(x);
    return std::max<int32_t>(embedded->width, 0);
}

int32_t span_width(const TextBox* box, int32_t from, int32_t to) {
    int32_t objects = count_objects(box);
    int32_t object = objects ? count_embedded(box, 0, from) : 0;
    int32_t w = 0;
    for (int32_t i = from; i < to; i++) w += byte_width(box, i, &object, objects, box->left + 1 + w);
    return w;
}

struct LineEnd {
    int32_t next;   // first byte of the next line
    bool more;      // a next line exists
    int32_t width;  // pixels the line's bytes take
};

// One line from `start`: it ends at CR, at the end of the text, or (when
// wrapping) before the first byte that does not fit: after the line's last
// space, or at that byte when the line has none; a space at the break goes
// with the line. The first byte always stays, however wide.
LineEnd walk_line(const TextBox* box, int32_t start, int32_t object, int32_t objects, bool wrap) {
    int32_t left = box->left + 1, limit = box->left + box->width - 1;
    int32_t x = left, last_space = -1;
    for (int32_t i = start;; i++) {
        if (i >= box->length) return {i, false, x - left};
        auto c = static_cast<uint8_t>(box->text[i]);
        if (c == '\r') return {i + 1, true, x - left};
        int32_t w = byte_width(box, i, &object, objects, x);
        if (wrap && i > start && x + w > limit) {
            if (c == ' ') return {i + 1, true, x - left};
            if (last_space >= start) return {last_space + 1, true, x - left};
            return {i, true, x - left};
        }
        if (c == ' ') last_space = i;
        x += w;
    }
}

void zero_unused_entries(TextBox* box) {
    for (int32_t i = box->line_count + 1; i < box->line_starts[0]; i++) box->line_starts[i] = 0;
}

// A one-line field of a dialog shows the text from its first visible byte:
// the view steps back by 10 while the caret is at or before that byte, and
// forward byte by byte while the caret lies right of the field.
void layout_field(TextBox* box, int32_t objects) {
    int32_t first = std::clamp<int32_t>(box->line_starts[1], 0, box->length);
    while (first >= box->sel_start && first > 0) first = std::max(first - 10, 0);
    int32_t room = box->width - 2;
    int32_t object = objects ? count_embedded(box, 0, first) : 0;
    int32_t w = span_width(box, first, box->sel_start);
    while (first < box->sel_start && w > room) {
        w -= byte_width(box, first, &object, objects, 0);
        first++;
    }
    box->line_starts[1] = static_cast<int16_t>(first);
    box->line_count = 1;
    zero_unused_entries(box);
    if (objects) walk_line(box, first, count_embedded(box, 0, first), objects, false);
}

// A multi-line box of a dialog drops its first lines while the caret's line
// would lie below the rectangle.
void keep_caret_line_in_view(TextBox* box) {
    int16_t visible = 0;
    while (visible < box->line_count && textbox_line_visible(box, static_cast<int16_t>(visible + 1))) visible++;
    int32_t drop = textbox_line_of(box, box->sel_start) - std::max<int16_t>(visible, 1);
    if (drop <= 0) return;
    for (int32_t line = 1; line + drop <= box->line_count; line++) box->line_starts[line] = box->line_starts[line + drop];
    box->line_count = static_cast<int16_t>(box->line_count - drop);
    zero_unused_entries(box);
}

// Embedded numbers stand one row above their line's top, so that their own
// text shares its baseline.
void place_object_tops(TextBox* box, int32_t objects) {
    int32_t object = count_embedded(box, 0, box->line_starts[1]);
    int16_t line = 1;
    for (int32_t i = box->line_starts[1]; i < box->length; i++) {
        while (line < box->line_count && i >= box->line_starts[line + 1]) line++;
        if (box->text[i] != EMBEDDED_OBJECT_CHAR) continue;
        if (TextBox* embedded = object_at(box, object++, objects))
            embedded->top = static_cast<int16_t>(textbox_line_top(box, line) - 1);
    }
}

// The byte at `to` is lent to the terminating 0 while a run is measured or drawn.
struct Run {
    char* text;
    int32_t to;
    char kept;
    Run(char* t, int32_t from, int32_t end) : text(t + from), to(end - from), kept(t[end]) { t[end] = 0; }
    ~Run() { text[to] = kept; }
};

}  // namespace

// ------------------------------------------------------------------ records

TextBox* create_textbox(int16_t left, int16_t top, int16_t width, int16_t height, int16_t capacity) {
    auto* box = static_cast<TextBox*>(mem_alloc(sizeof(TextBox)));
    if (!box) return nullptr;
    int16_t size = capacity > 0 ? capacity : 5;
    box->text = static_cast<char*>(mem_alloc(size));
    box->line_starts = static_cast<int16_t*>(mem_alloc(2 * sizeof(int16_t)));
    if (!box->text || !box->line_starts) {
        free_textbox(box);
        return nullptr;
    }
    box->capacity = size;
    box->line_starts[0] = 2;
    box->line_count = 1;
    box->left = left;
    box->top = top;
    box->width = width;
    box->height = height;
    return box;
}

void free_textbox(TextBox* box) {
    if (!box) return;
    mem_free(&box->text);
    mem_free(&box->line_starts);
    mem_free(&box->objects);
    mem_free(&box);
}

bool grow_textbox_line_table(TextBox* box, int16_t lines) {
    if (!box || lines < 0 || lines >= INT16_MAX) return false;
    int32_t entries = box->line_starts ? box->line_starts[0] : 0;
    if (entries > lines) return true;
    int32_t grown = std::min<int32_t>(INT16_MAX, std::max<int32_t>(lines + 1, entries + entries / 2 + 4));
    auto* table = static_cast<int16_t*>(mem_alloc(grown * static_cast<int32_t>(sizeof(int16_t))));
    if (!table) return false;
    if (entries > 0) std::memcpy(table, box->line_starts, entries * sizeof(int16_t));
    table[0] = static_cast<int16_t>(grown);
    mem_free(&box->line_starts);
    box->line_starts = table;
    return true;
}

DefaultTextStyle default_text_style = {0, 1, 15};
const TextBox* textbox_keeping_height = nullptr;
// The message window's, kept here beside their declarations: the layers
// above the toolbox read them.
Window* message_window;
const char* message_text;

namespace {

void apply_style(int32_t* font, int16_t* style, int16_t what, int16_t value) {
    switch (what) {
        case 1:
            *font = static_cast<int32_t>((static_cast<uint32_t>(*font) & 0xFFFF0000u) | static_cast<uint16_t>(value));
            break;
        case 2:
            *font = static_cast<int32_t>((static_cast<uint32_t>(*font) & 0xFFFFu) |
                                         static_cast<uint32_t>(static_cast<uint16_t>(value)) << 16);
            break;
        case 3:
            *style = static_cast<int16_t>((*style & ~0x0F) | (value & 0x0F));
            break;
        case 4:
            if (value == 0) *style = static_cast<int16_t>(*style & ~0xF0);
            else if (value >= 0 && value < 4) *style = static_cast<int16_t>(*style ^ (0x10 << value));
            break;
        default:
            break;
    }
}

}  // namespace

void set_textbox_style(TextBox* box, int16_t what, int16_t value) {
    if (box) {
        apply_style(&box->font, &box->style, what, value);
        return;
    }
    apply_style(&default_text_style.font, &default_text_style.style, what, value);
    default_text_style.set = 255;
}

// ------------------------------------------------------------------- layout

void select_textbox_font(const TextBox* box) { select_font(box->font & 0xFFFF, static_cast<uint8_t>(box->style & 0x0F)); }

void set_textbox_text(TextBox* box) {
    if (!box || !box->text || box->capacity < 1) return;
    const void* end = std::memchr(box->text, 0, static_cast<size_t>(box->capacity));
    int32_t n = end ? static_cast<int32_t>(static_cast<const char*>(end) - box->text) : box->capacity - 1;
    box->text[n] = 0;
    box->length = static_cast<int16_t>(std::min(n, TEXTBOX_MAX_LENGTH));
    box->text[box->length] = 0;
    layout_textbox(box, 255);
}

void layout_textbox(TextBox* box, uint8_t from_top) {
    if (!box || !box->text || !box->line_starts) return;
    box->sel_start = clamp16(box->sel_start, 0, box->length);
    box->sel_end = clamp16(box->sel_end, box->sel_start, box->length);
    select_textbox_font(box);

    int32_t objects = count_objects(box);
    if (objects) {
        for (int32_t i = 0; i < objects; i++) box->width = std::max(box->width, box->objects[i]->width);
        from_top = 255;
    }
    bool wrap = !(box->flags & TEXTBOX_ONE_LINE), dialog = box->flags & TEXTBOX_IN_DIALOG;
    if (!wrap && dialog) {
        layout_field(box, objects);
        return;
    }

    int16_t line = 1;
    int32_t start = 0;
    if (!from_top && !dialog) {
        line = static_cast<int16_t>(std::max(textbox_line_of(box, box->sel_start - 1) - 1, 1));
        start = std::clamp<int32_t>(box->line_starts[line], 0, box->length);
    }
    int32_t object = objects ? count_embedded(box, 0, start) : 0;
    int32_t first_width = 0;
    for (;;) {
        box->line_starts[line] = static_cast<int16_t>(start);
        LineEnd end = walk_line(box, start, object, objects, wrap);
        if (line == 1) first_width = end.width;
        if (objects) object += count_embedded(box, start, end.next);
        if (!end.more || line >= TEXTBOX_MAX_LINES || !grow_textbox_line_table(box, static_cast<int16_t>(line + 1)))
            break;
        line++;
        start = end.next;
    }
    box->line_count = line;
    zero_unused_entries(box);
    if (dialog) keep_caret_line_in_view(box);
    if (objects) place_object_tops(box, objects);
    if (!dialog) {
        const int16_t lines_height = clamp16(box->line_count * line_height(), 0, INT16_MAX);
        box->height = box == textbox_keeping_height ? std::max(box->height, lines_height) : lines_height;
        if (!wrap) box->width = clamp16(first_width + 2, 0, INT16_MAX);
    }
}

int16_t fit_textbox_width(TextBox* box) {
    if (!box || !box->text) return 0;
    set_textbox_text(box);
    select_textbox_font(box);
    int32_t start = box->line_starts[1];
    int32_t end = start;
    while (end < box->length && box->text[end] != '\r') end++;
    auto w = clamp16(span_width(box, start, end) + 6, 0, INT16_MAX);
    if (!(box->flags & TEXTBOX_IN_DIALOG)) {
        box->width = std::max<int16_t>(w, 30);
        box->height = static_cast<int16_t>(line_height());
    }
    return w;
}

void size_textbox_to_text(TextBox* box) {
    if (!box || !box->text || (box->flags & TEXTBOX_IN_DIALOG)) return;
    select_textbox_font(box);
    int32_t widest = 0;
    for (int16_t line = 1; line <= box->line_count; line++)
        widest = std::max(widest, span_width(box, box->line_starts[line], textbox_line_end(box, line)));
    auto w = clamp16(widest + font_metrics.max_width / 2, 0, INT16_MAX);
    box->width = count_objects(box) ? std::max(box->width, w) : w;
    box->height = clamp16(box->line_count * line_height(), 0, INT16_MAX);
}

// ------------------------------------------------------------- line queries

int16_t textbox_line_of(const TextBox* box, int32_t position) {
    int32_t count = std::min<int32_t>(box->line_count, box->line_starts[0] - 1);
    int32_t low = 1, high = std::max(count, 1);
    while (low < high) {
        int32_t mid = (low + high + 1) / 2;
        if (box->line_starts[mid] <= position) low = mid;
        else high = mid - 1;
    }
    return static_cast<int16_t>(low);
}

int32_t textbox_line_end(const TextBox* box, int16_t line) {
    int32_t start = std::clamp<int32_t>(box->line_starts[line], 0, box->length);
    if (line < box->line_count) {
        int32_t next = std::clamp<int32_t>(box->line_starts[line + 1], start, box->length);
        if (next > start && (box->text[next - 1] == '\r' || box->text[next - 1] == ' ')) return next - 1;
        return next;
    }
    int32_t end = start;
    while (end < box->length && box->text[end] != '\r') end++;
    return end;
}

int32_t textbox_position_x(const TextBox* box, int16_t line, int32_t position) {
    int32_t start = std::clamp<int32_t>(box->line_starts[line], 0, box->length);
    int32_t p = std::clamp(position, start, textbox_line_end(box, line));
    return box->left + 1 + span_width(box, start, p);
}

int32_t textbox_line_top(const TextBox* box, int16_t line) { return box->top + 1 + (line - 1) * line_height(); }

bool textbox_line_visible(const TextBox* box, int16_t line) {
    if (printing) return true;
    return (line - 1) * line_height() + font_metrics.ascent + font_metrics.descent <= box->height;
}

// ------------------------------------------------------------------ drawing

void draw_textbox_text(TextBox* box, int16_t mode) {
    if (!box || !box->text || !box->line_starts) return;
    select_textbox_font(box);
    int32_t font = box->font & 0xFFFF;
    auto colour = static_cast<uint8_t>(mode == 0 ? 0 : box->style & 0x0F);
    bool white_selection = mode == 1 && colour == text_state.text_size && box->sel_start < box->sel_end;
    int32_t objects = count_objects(box);
    int16_t lines = (box->flags & TEXTBOX_ONE_LINE) ? 1 : box->line_count;
    for (int16_t line = 1; line <= lines && textbox_line_visible(box, line); line++) {
        int32_t start = std::clamp<int32_t>(box->line_starts[line], 0, box->length);
        int32_t end = textbox_line_end(box, line);
        int32_t object = objects ? count_embedded(box, 0, start) : 0;
        int32_t x = box->left + 1;
        int32_t baseline = textbox_line_top(box, line) + font_metrics.ascent;
        for (int32_t i = start; i < end;) {
            auto c = static_cast<uint8_t>(box->text[i]);
            if (is_control_char(c)) {
                x += byte_width(box, i, &object, objects, x);
                i++;
                continue;
            }
            bool selected = white_selection && i >= box->sel_start && i < box->sel_end;
            int32_t j = i + 1;
            while (j < end && !is_control_char(static_cast<uint8_t>(box->text[j])) &&
                   !(white_selection && (j == box->sel_start || j == box->sel_end)))
                j++;
            select_font(font, selected ? 0 : colour);
            Run run(box->text, i, j);
            draw_text(COORD_LOCAL, x, baseline, run.text);
            x += text_width(run.text);
            i = j;
        }
    }
    select_font(font, colour);
}

void draw_textbox_selection(TextBox* box, int16_t from, int16_t to, uint8_t erase) {
    if (!box || !box->text || !box->line_starts) return;
    int32_t a = std::clamp<int32_t>(std::min(from, to), 0, box->length);
    int32_t b = std::clamp<int32_t>(std::max(from, to), 0, box->length);
    if (a >= b) return;
    select_textbox_font(box);
    int16_t lines = (box->flags & TEXTBOX_ONE_LINE) ? 1 : box->line_count;
    int16_t first = textbox_line_of(box, a), last = std::min(textbox_line_of(box, b), lines);
    int32_t right = box->left + box->width - 1;
    for (int16_t line = first; line <= last && textbox_line_visible(box, line); line++) {
        int32_t x0 = line == first ? textbox_position_x(box, line, a) : box->left + 1;
        int32_t x1 = line == last ? textbox_position_x(box, line, b) : right;
        x1 = std::min(x1, right);
        if (x1 <= x0) continue;
        int32_t y = textbox_line_top(box, line);
        draw_raster_rect(erase ? RECT_CLEAR : RECT_FILL, COORD_LOCAL, x0, y, x1, y + line_height(), text_state.text_size);
    }
}

void redraw_textbox(TextBox* box) {
    if (!box) return;
    if (caret.visible && caret.bottom != -1 && caret.x < box->left + box->width && caret.x + 2 > box->left &&
        caret.top < box->top + box->height && caret.bottom > box->top) {
        caret.visible = 0;  // painted over by this frame
        caret.bottom = -1;
    }
    int16_t target = raster.target;
    raster.target = 1;
    raster.temporary = 255;
    draw_raster_rect(RECT_CLEAR, COORD_LOCAL, box->left, box->top, box->left + box->width, box->top + box->height, 0);
    draw_textbox_selection(box, box->sel_start, box->sel_end, 0);
    draw_textbox_text(box, 1);
    flush_temporary_drawing();
    raster.temporary = 0;
    raster.target = target;
    reset_temporary_drawing();
}
