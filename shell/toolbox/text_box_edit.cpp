// Editing a text box: the caret and its blink, the keys, insertion and
// deletion, selection with the mouse, and copy, cut and paste through the
// text clipboard file.
//
// The buffer grows and shrinks in steps of 5 bytes; it shrinks only while it
// holds more than 40. Every edit keeps length + 1 <= capacity.
#include <algorithm>
#include <cstring>

#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/toolbox_internal.h"

CaretState caret = {0, 0, 0, -1, 0};

namespace {

constexpr int32_t CAPACITY_STEP = 5;
constexpr int32_t SHRINK_ABOVE = 40;

bool multi_line(const TextBox* box) { return !(box->flags & TEXTBOX_ONE_LINE); }

// What insert_into_textbox takes: printable bytes, the marker of an embedded
// number, and line breaks where the box has lines.
bool insertable(const TextBox* box, uint8_t c) {
    if (c == EMBEDDED_OBJECT_CHAR) return true;
    if (c == '\r') return multi_line(box);
    return !is_control_char(c);
}

// What a paste takes: no embedded-number marker (the number would be missing).
bool pastable(const TextBox* box, uint8_t c) { return c != EMBEDDED_OBJECT_CHAR && insertable(box, c); }

// A buffer of `capacity` bytes holding text[0, keep) and a 0 after it.
bool reallocate_text(TextBox* box, int32_t capacity, int32_t keep) {
    auto* text = static_cast<char*>(mem_alloc(capacity));
    if (!text) return false;
    std::memcpy(text, box->text, static_cast<size_t>(keep));
    mem_free(&box->text);
    box->text = text;
    box->capacity = static_cast<int16_t>(capacity);
    return true;
}

// One step of 5 up when new_length does not fit (more while it still does
// not), or one step down when 5 bytes or more are spare above 40. `keep`
// bytes of the text move to a new buffer. False when a needed step up
// cannot be had; a step down that cannot be had is skipped.
bool textbox_adjust_capacity(TextBox* box, int32_t new_length, int32_t keep) {
    int32_t need = new_length + 1;
    if (need > box->capacity) {
        int32_t capacity = box->capacity + CAPACITY_STEP;
        while (capacity < need) capacity += CAPACITY_STEP;
        return reallocate_text(box, std::min<int32_t>(capacity, INT16_MAX), keep);
    }
    if (box->capacity > SHRINK_ABOVE && box->capacity - need >= CAPACITY_STEP)
        reallocate_text(box, box->capacity - CAPACITY_STEP, keep);
    return true;
}

// Line starts after an edit that replaced [from, to) by n bytes: those after
// the edit move with the text, those inside the replaced bytes go to caret_at.
void shift_line_starts(TextBox* box, int32_t from, int32_t to, int32_t n, int32_t caret_at) {
    int32_t delta = n - (to - from);
    for (int16_t line = 2; line <= box->line_count && line < box->line_starts[0]; line++) {
        int32_t start = box->line_starts[line];
        if (start >= to) start += delta;
        else if (start > from) start = caret_at;
        box->line_starts[line] = static_cast<int16_t>(std::clamp<int32_t>(start, 0, box->length));
    }
}

// Replaces [from, to) by n bytes and puts the caret after them; false (and
// nothing changed) when the buffer cannot grow or the text would pass its
// limit.
bool replace_bytes(TextBox* box, int32_t from, int32_t to, const char* bytes, int32_t n) {
    int32_t length = box->length - (to - from) + n;
    if (length > TEXTBOX_MAX_LENGTH) return false;
    int32_t tail = box->length - to;
    if (length + 1 > box->capacity) {
        if (!textbox_adjust_capacity(box, length, box->length)) return false;
        std::memmove(box->text + from + n, box->text + to, static_cast<size_t>(tail));
    } else {
        std::memmove(box->text + from + n, box->text + to, static_cast<size_t>(tail));
        box->text[length] = 0;
        textbox_adjust_capacity(box, length, length);
    }
    if (n > 0) std::memcpy(box->text + from, bytes, static_cast<size_t>(n));
    box->text[length] = 0;
    box->length = static_cast<int16_t>(length);
    box->sel_start = box->sel_end = static_cast<int16_t>(from + n);
    shift_line_starts(box, from, to, n, from + n);
    return true;
}

void delete_selection_or_previous(TextBox* box) {
    int32_t from = box->sel_start, to = box->sel_end;
    if (from == to) {
        if (from == 0) return;
        from--;
    }
    caret_hide(box);
    if (replace_bytes(box, from, to, nullptr, 0)) layout_textbox(box, 0);
}

void move_caret(TextBox* box, int32_t to) {
    caret_hide(box);
    box->sel_start = box->sel_end = static_cast<int16_t>(std::clamp<int32_t>(to, 0, box->length));
    layout_textbox(box, 255);
}

bool copy_to_clipboard(TextBox* box) {
    clipboard_noop();
    int32_t n = box->sel_end - box->sel_start;
    if (n <= 0) return false;
    if (!write_clipboard_file(n, 0, box->text + box->sel_start)) {
        show_message_box("Error de disco");
        return false;
    }
    read_text_clipboard_file();
    return true;
}

int32_t round_up(int32_t n, int32_t step) { return (n + step - 1) / step * step; }

bool has_box(const TextBox* box) { return box && box->text && box->line_starts; }

}  // namespace

// ------------------------------------------------------------------ caret

void caret_draw(TextBox* box) {
    if (!has_box(box) || box->sel_start != box->sel_end) return;
    int32_t now = get_tick_count();
    if (caret.bottom == -1) {
        select_textbox_font(box);
        int16_t line = textbox_line_of(box, box->sel_start);
        if (!textbox_line_visible(box, line)) return;
        caret.x = static_cast<int16_t>(textbox_position_x(box, line, box->sel_start));
        caret.top = static_cast<int16_t>(textbox_line_top(box, line) + 2);
        caret.bottom = static_cast<int16_t>(caret.top + font_metrics.line_height - 2);
        caret.visible = 0;
        caret.last_blink = now - CARET_HIDDEN_TICKS;  // a new place shows at once
    }
    int32_t elapsed = now - caret.last_blink;
    if (elapsed < (caret.visible ? CARET_SHOWN_TICKS : CARET_HIDDEN_TICKS)) return;
    draw_raster_rect(RECT_INVERT, COORD_LOCAL, caret.x, caret.top, caret.x + 2, caret.bottom, 0);
    caret.visible = caret.visible ? 0 : 255;
    caret.last_blink = now;
}

// Inverting again gives back exactly what the caret covered, glyph pixels
// included.
void caret_hide(TextBox*) {
    if (caret.visible && caret.bottom != -1)
        draw_raster_rect(RECT_INVERT, COORD_LOCAL, caret.x, caret.top, caret.x + 2, caret.bottom, 0);
    caret.visible = 0;
    caret.bottom = -1;
}

// ---------------------------------------------------------------- editing

void insert_into_textbox(const char* bytes, int32_t n, TextBox* box) {
    if (!has_box(box) || !bytes || n <= 0) return;
    int32_t room = TEXTBOX_MAX_LENGTH - box->length;
    int32_t taken = 0;
    for (int32_t i = 0; i < n && taken < room; i++) taken += insertable(box, static_cast<uint8_t>(bytes[i]));
    if (taken == 0) return;
    caret_hide(box);
    int32_t length = box->length + taken;
    auto* text = static_cast<char*>(mem_alloc(length + 1));
    if (!text) return;
    int32_t at = box->sel_start;
    std::memcpy(text, box->text, static_cast<size_t>(at));
    for (int32_t i = 0, k = at; i < n && k < at + taken; i++)
        if (insertable(box, static_cast<uint8_t>(bytes[i]))) text[k++] = bytes[i];
    std::memcpy(text + at + taken, box->text + at, static_cast<size_t>(box->length - at));
    mem_free(&box->text);
    box->text = text;
    box->capacity = static_cast<int16_t>(length + 1);
    box->length = static_cast<int16_t>(length);
    box->sel_start = static_cast<int16_t>(box->sel_start + taken);
    box->sel_end = static_cast<int16_t>(box->sel_end + taken);
    layout_textbox(box, 255);
}

void handle_textbox_key(int32_t key, TextBox* box) {
    if (!has_box(box)) return;
    auto code = static_cast<uint16_t>(key);
    auto c = static_cast<uint8_t>(code & 0xFF);
    bool selection = box->sel_start != box->sel_end;
    if (c == 0) {
        switch (code) {
            case DELETE_KEY_CODE:
                if (!selection && box->sel_end >= box->length) return;
                if (!selection) box->sel_end = static_cast<int16_t>(box->sel_start + 1);
                delete_selection_or_previous(box);
                return;
            case HOME_KEY_CODE:
                move_caret(box, 0);
                return;
            case END_KEY_CODE:
                move_caret(box, box->length);
                return;
            case LEFT_KEY_CODE:
                move_caret(box, selection ? box->sel_start : box->sel_start - 1);
                return;
            case RIGHT_KEY_CODE:
                move_caret(box, selection ? box->sel_end : box->sel_end + 1);
                return;
            case UP_KEY_CODE:
            case DOWN_KEY_CODE:
            default:
                return;
        }
    }
    if (c == 8) {
        delete_selection_or_previous(box);
        return;
    }
    if (c == '\r' ? !multi_line(box) : is_control_char(c)) return;
    caret_hide(box);
    char byte = static_cast<char>(c);
    if (replace_bytes(box, box->sel_start, box->sel_end, &byte, 1)) layout_textbox(box, 0);
}

void clear_textbox_selection(TextBox* box) {
    if (!has_box(box) || box->sel_start == box->sel_end) return;
    delete_selection_or_previous(box);
    redraw_textbox(box);
}

// ------------------------------------------------------------------ mouse

int32_t get_textbox_hit_position(Point point, TextBox* box) {
    if (!has_box(box)) return 0;
    caret_hide(box);
    select_textbox_font(box);
    int32_t h = std::max<int32_t>(font_metrics.line_height, 1);
    int32_t dy = point.y - (box->top + 1);
    int32_t row = dy < 0 ? 1 : dy / h + 1;
    auto line = static_cast<int16_t>(std::clamp<int32_t>(row, 1, (box->flags & TEXTBOX_ONE_LINE) ? 1 : std::max<int16_t>(box->line_count, 1)));
    int32_t start = std::clamp<int32_t>(box->line_starts[line], 0, box->length);
    int32_t end = textbox_line_end(box, line);
    int32_t index = end, x = textbox_position_x(box, line, end);
    for (int32_t i = start, left = textbox_position_x(box, line, start); i < end; i++) {
        auto c = static_cast<uint8_t>(box->text[i]);
        int32_t right = c == EMBEDDED_OBJECT_CHAR ? textbox_position_x(box, line, i + 1)
                        : c == '\r'               ? left
                                                  : left + char_width(c);
        if (point.x < left + (right - left) / 2) {
            index = i;
            x = left;
            break;
        }
        left = right;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16 | static_cast<uint16_t>(index));
}

void drag_select_textbox(Point point, uint8_t from_selection, TextBox* box) {
    if (!has_box(box)) return;
    int32_t anchor = from_selection ? box->sel_start : get_textbox_hit_position(point, box) & 0xFFFF;
    do {
        Point where;
        get_mouse_position(&where);
        int32_t at = get_textbox_hit_position(where, box) & 0xFFFF;
        auto from = static_cast<int16_t>(std::min(anchor, at)), to = static_cast<int16_t>(std::max(anchor, at));
        if (from != box->sel_start || to != box->sel_end) {
            box->sel_start = from;
            box->sel_end = to;
            redraw_textbox(box);
        }
    } while (is_mouse_button_down() && (wait_for_input(), true));
}

// -------------------------------------------------------------- clipboard

void copy_textbox_selection(TextBox* box) {
    if (has_box(box)) copy_to_clipboard(box);
}

void cut_textbox_selection(TextBox* box) {
    if (has_box(box) && copy_to_clipboard(box)) delete_selection_or_previous(box);
}

void paste_into_textbox(TextBox* box, uint8_t numeric) {
    const char* clip = get_text_clipboard_buffer();
    int32_t n = get_text_clipboard_length();
    if (!has_box(box) || !clip || n <= 0) return;
    int32_t before = box->sel_start, after = box->length - box->sel_end;
    int32_t room = TEXTBOX_MAX_LENGTH - before - after;
    bool comma = numeric && std::memchr(box->text, ',', static_cast<size_t>(before));
    // Which bytes of the clipboard go in, at most `room` of them.
    auto* keep = static_cast<uint8_t*>(mem_alloc(n));
    if (!keep) return;
    int32_t taken = 0;
    for (int32_t i = 0; i < n && taken < room; i++) {
        auto c = static_cast<uint8_t>(clip[i]);
        if (!pastable(box, c)) continue;
        if (numeric && c == ',') {
            if (comma) continue;
            comma = true;
        }
        keep[i] = 1;
        taken++;
    }
    int32_t length = before + taken + after;
    int32_t capacity = std::min<int32_t>(round_up(length + 1, CAPACITY_STEP) + CAPACITY_STEP, INT16_MAX);
    auto* text = static_cast<char*>(mem_alloc(capacity));
    if (!text) {
        mem_free(&keep);
        return;
    }
    caret_hide(box);
    std::memcpy(text, box->text, static_cast<size_t>(before));
    for (int32_t i = 0, k = before; i < n; i++)
        if (keep[i]) text[k++] = clip[i];
    std::memcpy(text + before + taken, box->text + box->sel_end, static_cast<size_t>(after));
    mem_free(&keep);
    mem_free(&box->text);
    box->text = text;
    box->capacity = static_cast<int16_t>(capacity);
    box->length = static_cast<int16_t>(length);
    box->sel_start = box->sel_end = static_cast<int16_t>(before + taken);
    layout_textbox(box, 255);
}

void textbox_hook_nop_1(TextBox*) {}
void textbox_hook_nop_2(TextBox*) {}
