// Dialog items by kind: their drawing, the scroll-bar geometry, and the
// inside test and feedback that track_control follows while a click is held.
//
// Coordinates are the local ones of the item's dialog window, which is the
// current port; fills exclude right and bottom. Colours are logical: 0 white,
// 12 the dialog face, 14 its shade, 15 black. Items are drawn in font 2.
#include <algorithm>
#include <array>
#include <string>

#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/toolbox_internal.h"

namespace {

constexpr int16_t ARROW_BOX = 17;   // along the bar, each end
// The geometry takes 3 * ARROW_BOX off a bar's length, for two arrow boxes and the thumb, so it
// holds only while THUMB equals ARROW_BOX.
constexpr int16_t THUMB = 17;
constexpr int16_t LIST_BAR_WIDTH = 17;
constexpr int16_t MARK_SIZE = 12;   // check square and radio circle
// The mark covers columns 2 to 13 of the item, which leaves four clear columns before the label.
constexpr int16_t LABEL_OFFSET = 18;
constexpr int32_t STEP_PAUSE_TICKS = 10;

// ------------------------------------------------------------- primitives

void fill(int32_t l, int32_t t, int32_t r, int32_t b, uint8_t colour) {
    draw_raster_rect(RECT_FILL, COORD_LOCAL, l, t, r, b, colour);
}
void frame(int32_t l, int32_t t, int32_t r, int32_t b, uint8_t colour) {
    draw_raster_rect(RECT_FRAME, COORD_LOCAL, l, t, r, b, colour);
}
void frame(const Rect& r, uint8_t colour) { frame(r.left, r.top, r.right, r.bottom, colour); }
// Leaves the outermost pixel on each side for the frame that callers draw over the same rectangle.
void fill_inside(const Rect& r, uint8_t colour) { fill(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, colour); }
void pixel(int32_t x, int32_t y, uint8_t colour) { fill(x, y, x + 1, y + 1, colour); }

// At least 1, because row counts and row hits divide by it.
int16_t line_height() { return std::max<int16_t>(font_metrics.line_height, 1); }

// The baseline that centres one line of font 2 vertically in top..bottom.
int32_t centred_baseline(int32_t top, int32_t bottom) {
    // Reads the metrics of the selected font, so font 2 must already be current. With top 0,
    // bottom 20, ascent 10 and descent 3 the baseline is (20 - 13) / 2 + 10 = 13.
    return top + (bottom - top - font_metrics.ascent - font_metrics.descent) / 2 + font_metrics.ascent;
}

// The leading part of a text that fits in `room` pixels (CR takes none).
std::string fitting_prefix(const char* text, int32_t room) {
    std::string shown;
    int32_t width = 0;
    for (const char* p = text; p && *p; p++) {
        // The cast keeps character codes above 127 from turning negative.
        width += char_width(static_cast<uint8_t>(*p));
        if (width > room) break;
        shown += *p;
    }
    return shown;
}

void draw_label(int32_t x, int32_t baseline, const char* text, int32_t room) {
    select_font(2, COLOUR_BLACK);
    draw_text(COORD_LOCAL, x, baseline, fitting_prefix(text, room).c_str());
}

const char* item_text(const DialogItem* item) {
    return item->content ? static_cast<const char*>(item->content) : "";
}

// --------------------------------------------------------- scroll geometry

bool is_vertical(const Rect& r) { return r.bottom - r.top > r.right - r.left; }
// A square bar counts as horizontal here and in along and bar_span, which share the same test.
int16_t bar_length(const Rect& r) { return static_cast<int16_t>(is_vertical(r) ? r.bottom - r.top : r.right - r.left); }
int16_t along(const Rect& r, Point p) { return static_cast<int16_t>(is_vertical(r) ? p.y - r.top : p.x - r.left); }

// The span [from, to) along a bar as a rectangle across its whole width.
Rect bar_span(const Rect& r, int32_t from, int32_t to) {
    if (is_vertical(r))
        return {r.left, static_cast<int16_t>(r.top + from), r.right, static_cast<int16_t>(r.top + to)};
    return {static_cast<int16_t>(r.left + from), r.top, static_cast<int16_t>(r.left + to), r.bottom};
}

// A bar of 51 pixels or fewer has neither trough nor thumb; 52 pixels give the thumb one pixel of
// travel.
bool has_trough(int16_t length) { return length - 3 * ARROW_BOX > 0; }

// Parts: 0 none, 1 first arrow, 2 trough before the thumb, 3 thumb, 4 last arrow, 5 trough after
// it. With length 151, position 50 and maximum 100 the thumb covers 67 to 83, so 66 is part 2, 84
// is part 5, and 134 onwards is part 4.
int16_t part_along(int16_t length, int16_t a, int16_t position, int16_t maximum) {
    if (a < 0 || a >= length) return 0;
    if (a < ARROW_BOX) return 1;
    if (a >= length - ARROW_BOX) return 4;
    if (!has_trough(length)) return 0;
    const int16_t thumb = static_cast<int16_t>(ARROW_BOX + scroll_thumb_offset(length, position, maximum));
    if (a < thumb) return 2;
    if (a < thumb + THUMB) return 3;
    return 5;
}

// The bar of a list box, and whether it is shown.
Rect list_bar_rect(const DialogItem* item) {
    const Rect& r = item->rect;
    return {static_cast<int16_t>(r.right - LIST_BAR_WIDTH), r.top, r.right, r.bottom};
}
// Relies on visible_rows, which prepare_list_box works out, so the answer is current only after
// that has run.
bool list_has_bar(const DialogItem* item) { return item->content && item->row_count > item->visible_rows; }

// The bar under a scrolling item, with its position and maximum.
struct Bar {
    Rect rect;
    int16_t position, maximum;
};
// A list box keeps its position on a fixed scale of 0 to 255 however many rows it has; a scroll
// bar keeps its maximum in the low byte of row_count.
Bar bar_of(const DialogItem* item) {
    if (item->kind == ITEM_LIST_BOX) return {list_bar_rect(item), item->value, 255};
    return {item->rect, item->value, static_cast<int16_t>(item->row_count & 0xFF)};
}

// ----------------------------------------------------------------- arrows

// An arrow pointing up, 8 x 8; the other directions are turned from it.
constexpr std::array<uint8_t, 8> up_arrow = {0x18, 0x3C, 0x7E, 0xFF, 0x3C, 0x3C, 0x3C, 0x00};

// Looks up the pixel of the up arrow that lands on (x, y): down reads the rows from the bottom,
// left and right swap the axes. For left, pixel (0, 3) reads column 3 of row 0.
bool arrow_bit(int direction, int x, int y) {  // direction: 0 up, 1 down, 2 left, 3 right
    int u = x, v = y;
    if (direction == 1) v = 7 - y;
    if (direction == 2) u = y, v = x;
    if (direction == 3) u = y, v = 7 - x;
    // The high bit of a row is its leftmost pixel.
    return up_arrow[v] & (0x80 >> u);
}

void draw_arrow_box(const Rect& box, int direction) {
    fill_inside(box, COLOUR_WHITE);
    frame(box, COLOUR_BLACK);
    const int32_t x0 = box.left + (box.right - box.left - 8) / 2, y0 = box.top + (box.bottom - box.top - 8) / 2;
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            if (arrow_bit(direction, x, y)) pixel(x0 + x, y0 + y, COLOUR_BLACK);
}

void draw_scroll_bar(const Rect& r, int16_t position, int16_t maximum) {
    const int16_t length = bar_length(r);
    const bool vertical = is_vertical(r);
    fill_inside(r, COLOUR_FACE);
    frame(r, COLOUR_BLACK);
    if (has_trough(length)) {
        // The same sum as in part_along, so the thumb is hit exactly where it is drawn.
        const int16_t at = static_cast<int16_t>(ARROW_BOX + scroll_thumb_offset(length, position, maximum));
        const Rect thumb = bar_span(r, at, at + THUMB);
        fill_inside(thumb, COLOUR_WHITE);
        frame(thumb, COLOUR_BLACK);
    }
    draw_arrow_box(bar_span(r, 0, ARROW_BOX), vertical ? 0 : 2);
    draw_arrow_box(bar_span(r, length - ARROW_BOX, length), vertical ? 1 : 3);
}

// -------------------------------------------------------------- by kind

void draw_button(const DialogItem* item, bool pressed) {
    const Rect& r = item->rect;
    fill_inside(r, COLOUR_FACE);
    // Pressing swaps the light and dark edges, which makes the face look sunk.
    const uint8_t light = pressed ? COLOUR_SHADE : COLOUR_WHITE, dark = pressed ? COLOUR_WHITE : COLOUR_SHADE;
    fill(r.left + 1, r.top + 1, r.right - 1, r.top + 2, light);
    fill(r.left + 1, r.top + 1, r.left + 2, r.bottom - 1, light);
    // The dark edges come after the light ones and so take the two corners they share, bottom left
    // and top right.
    fill(r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1, dark);
    fill(r.right - 2, r.top + 1, r.right - 1, r.bottom - 1, dark);
    frame(r, COLOUR_BLACK);
    select_font(2, COLOUR_BLACK);
    const char* text = item_text(item);
    // A pressed label moves one pixel right and down together with the face.
    const int32_t shift = pressed ? 1 : 0;
    const int32_t x = r.left + (r.right - r.left - text_width(text)) / 2 + shift;
    draw_text(COORD_LOCAL, x, centred_baseline(r.top, r.bottom) + shift, text);
}

int16_t mark_top(const Rect& r) { return static_cast<int16_t>(r.top + (r.bottom - r.top - MARK_SIZE) / 2); }

// `held`: the second frame of a check box followed by a click.
void draw_check_square(const DialogItem* item, bool held) {
    const int32_t x = item->rect.left + 2, y = mark_top(item->rect);
    // The square is painted afresh each time, which is how the second frame and an old cross
    // disappear without redrawing the label.
    fill(x, y, x + MARK_SIZE, y + MARK_SIZE, COLOUR_WHITE);
    frame(x, y, x + MARK_SIZE, y + MARK_SIZE, COLOUR_BLACK);
    if (held) frame(x + 1, y + 1, x + MARK_SIZE - 1, y + MARK_SIZE - 1, COLOUR_BLACK);
    // Two diagonals inside the border: row 1 marks columns 1 and 10, row 10 marks columns 10 and
    // 1.
    if (item->value)
        for (int i = 1; i <= 10; i++) {
            pixel(x + i, y + i, COLOUR_BLACK);
            pixel(x + MARK_SIZE - 1 - i, y + i, COLOUR_BLACK);
        }
}

// The radio circle: a disc of 12 rows, each the span of columns it covers.
constexpr std::array<std::array<int8_t, 2>, 12> disc = {{
    {4, 7}, {2, 9}, {1, 10}, {1, 10}, {0, 11}, {0, 11}, {0, 11}, {0, 11}, {1, 10}, {1, 10}, {2, 9}, {4, 7},
}};
// The row is tested before the table is read, because the rim tests ask about rows from -2 to 13.
bool in_disc(int x, int y) { return y >= 0 && y < 12 && x >= disc[y][0] && x <= disc[y][1]; }

void draw_radio_circle(const DialogItem* item, bool held) {
    const int32_t x0 = item->rect.left + 2, y0 = mark_top(item->rect);
    for (int y = 0; y < 12; y++)
        for (int x = 0; x < 12; x++) {
            if (!in_disc(x, y)) continue;
            // A pixel belongs to the rim when one of its four direct neighbours lies outside the
            // disc; the inner rim asks the same two pixels away and so thickens the ring.
            const bool rim = !(in_disc(x - 1, y) && in_disc(x + 1, y) && in_disc(x, y - 1) && in_disc(x, y + 1));
            const bool inner_rim = held && !(in_disc(x - 2, y) && in_disc(x + 2, y) && in_disc(x, y - 2) && in_disc(x, y + 2));
            // The centre lies between pixels at 5.5, so doubling keeps the sums whole. The limit
            // 36 is then a radius of 3 pixels: (8, 7) gives 25 + 9 = 34 and is in the dot, (8, 8)
            // gives 50 and is not.
            const int dx = 2 * x - 11, dy = 2 * y - 11;  // twice the distance from the centre
            const bool dot = item->value && dx * dx + dy * dy <= 36;
            pixel(x0 + x, y0 + y, rim || inner_rim || dot ? COLOUR_BLACK : COLOUR_WHITE);
        }
}

// Fills the whole item, including the place of the mark, so the mark has to be drawn after it.
void draw_marked_label(const DialogItem* item) {
    const Rect& r = item->rect;
    fill(r.left, r.top, r.right, r.bottom, COLOUR_FACE);
    draw_label(r.left + LABEL_OFFSET, centred_baseline(r.top, r.bottom), item_text(item), r.right - r.left - LABEL_OFFSET);
}

void draw_edit_field(DialogItem* item) {
    TextBox* box = dialog_item_textbox(item);
    const Rect& r = item->rect;
    fill_inside(r, COLOUR_WHITE);
    frame(r, COLOUR_BLACK);
    if (!box) return;
    // The fill above has erased a caret standing in this box, so the shared caret record must stop
    // calling it visible. A caret in another box is left alone.
    if (caret.visible && caret.x >= box->left && caret.x < box->left + box->width && caret.top >= box->top &&
        caret.top < box->top + box->height) {
        caret.visible = 0;  // painted over
        caret.bottom = -1;
    }
    draw_textbox_selection(box, box->sel_start, box->sel_end, 0);
    draw_textbox_text(box, 1);
}

void draw_static_text(DialogItem* item) {
    const Rect& r = item->rect;
    fill(r.left, r.top, r.right, r.bottom, COLOUR_FACE);
    if (TextBox* box = dialog_item_textbox(item)) draw_textbox_text(box, 2);
}

void draw_list_box(DialogItem* item) {
    // Must come first: it settles row_count and visible_rows, on which the bar test and the first
    // row below depend.
    prepare_list_box(item);
    const Rect& r = item->rect;
    fill_inside(r, COLOUR_WHITE);
    frame(r, COLOUR_BLACK);
    const auto* strings = static_cast<const char* const*>(item->content);
    if (!strings || item->row_count <= 0) return;
    select_font(2, COLOUR_BLACK);
    const int16_t lh = line_height();
    const bool bar = list_has_bar(item);
    // Rows stop at the bar when there is one, otherwise just inside the frame.
    const int32_t text_right = bar ? r.right - LIST_BAR_WIDTH : r.right - 1;
    const int16_t first = list_box_first_row(item);
    for (int16_t k = 0; k < item->visible_rows; k++) {
        const int32_t row = first + k;
        if (row > item->row_count) break;
        // The row count ignores the border, so the last row can reach past it. With r.top 0,
        // r.bottom 48 and 16-pixel lines, the third row would be 33 to 49 and is cut at 47, which
        // keeps the inversion off the frame.
        const int32_t top = r.top + 1 + k * lh, bottom = std::min<int32_t>(top + lh, r.bottom - 1);
        // Rows are numbered from 1, the strings from 0.
        draw_label(r.left + 4, top + font_metrics.ascent, strings[row - 1], text_right - 1 - (r.left + 4));
        if (row == item->selected_row)
            draw_raster_rect(RECT_INVERT, COORD_LOCAL, r.left + 1, top, text_right, bottom, 0);
    }
    if (bar) draw_scroll_bar(list_bar_rect(item), item->value, 255);
}

void draw_popup_button(const DialogItem* item) {
    const Rect& r = item->rect;
    fill_inside(r, COLOUR_WHITE);
    frame(r, COLOUR_BLACK);
    const int32_t x = r.left + (r.right - r.left - 9) / 2, y = r.top + (r.bottom - r.top - 5) / 2;
    // A triangle pointing down, its rows 9, 7, 5, 3 and 1 pixels wide.
    for (int i = 0; i < 5; i++) fill(x + i, y + i, x + 9 - i, y + i + 1, COLOUR_BLACK);
}

void draw_popup_list(const DialogItem* item) {
    const Rect& r = item->rect;
    fill_inside(r, COLOUR_WHITE);
    frame(r, COLOUR_BLACK);
    const auto* menu = static_cast<const Menu*>(item->content);
    if (!menu || !menu->item_texts) return;
    const int32_t baseline = centred_baseline(r.top, r.bottom);
    // Entry 0 of the menu is the item's label and goes outside the rectangle, ending 4 pixels to
    // its left; the choices start at 1.
    if (const char* label = menu->item_texts[0]) {
        select_font(2, COLOUR_BLACK);
        draw_text(COORD_LOCAL, r.left - 4 - text_width(label), baseline, label);
    }
    // A value of 0 or beyond the last entry shows an empty field.
    if (item->value >= 1 && item->value <= menu_item_count(menu))
        draw_label(r.left + 2, baseline, menu->item_texts[item->value], r.right - 1 - (r.left + 2));
}

void draw_user_area(const DialogItem* item) {
    fill_inside(item->rect, COLOUR_WHITE);
    frame(item->rect, COLOUR_BLACK);
}

// --------------------------------------------------------------- tracking

// The press that track_control is following.
struct Tracking {
    // Only compared with other item pointers, never read through.
    const DialogItem* item;
    int16_t part;
    // A dragged thumb is worked out from the value and point of the press, not from the previous
    // step, so rounding does not add up.
    uint8_t start_value;
    Point start;
};
// One press at a time: begin_item_tracking fills this, is_point_in_item and draw_item_highlight
// act on it, and end_item_tracking clears it.
Tracking tracking;

// Sets the pace of repeated steps while the button is held; letting go ends the wait early.
void pause_while_held() {
    const int32_t until = get_tick_count() + STEP_PAUSE_TICKS;
    while (is_mouse_button_down() && get_tick_count() < until) wait_until_tick(until);
}

// The list-box position nearest to `position` in the direction of travel
// whose first row reaches `target` (bounded by 0 and 255).
uint8_t list_position_for_row(const DialogItem* item, int16_t target) {
    // The search moves a copy, so the item keeps its value until scroll_step stores the result.
    // With 10 hidden rows, going from position 0 to row 2 stops at 13, the first position where 10
    // * p / 255 rounds to 1.
    DialogItem probe = *item;
    const int16_t first = list_box_first_row(item);
    const int step = target > first ? 1 : -1;
    int p = item->value;
    for (;;) {
        probe.value = static_cast<uint8_t>(p);
        const int16_t row = list_box_first_row(&probe);
        // Tests for reaching or passing the target, because in a long list one position can skip
        // several rows.
        if ((step > 0 && row >= target) || (step < 0 && row <= target)) break;
        if ((step > 0 && p == 255) || (step < 0 && p == 0)) break;
        p += step;
    }
    return static_cast<uint8_t>(p);
}

void redraw_scrolled(DialogItem* item) {
    if (item->kind == ITEM_LIST_BOX) draw_list_box(item);
    else draw_scroll_bar(item->rect, item->value, static_cast<int16_t>(item->row_count & 0xFF));
    refresh_port_screen_copy();
}

// One arrow or trough step (parts 1, 2, 4, 5), or the thumb following the
// pointer (part 3).
void scroll_step(DialogItem* item, Point pointer) {
    const Bar bar = bar_of(item);
    const int16_t length = bar_length(bar.rect);
    int value = item->value;
    if (tracking.part == 3) {
        const int16_t travel = static_cast<int16_t>(length - 3 * ARROW_BOX);
        if (travel <= 0 || bar.maximum == 0) return;
        const int moved = along(bar.rect, pointer) - along(bar.rect, tracking.start);
        // The cast to int cuts towards zero, so half is added or taken away by sign to round both
        // directions alike. With 100 pixels of travel and maximum 255, a move of 10 gives 25.5 and
        // changes the value by 26, a move of -10 by -26.
        const double shift = static_cast<double>(bar.maximum) * moved / travel;
        value = std::clamp(tracking.start_value + static_cast<int>(shift >= 0 ? shift + 0.5 : shift - 0.5), 0,
                           static_cast<int>(bar.maximum));
    } else {
        const bool back = tracking.part == 1 || tracking.part == 2;
        const bool page = tracking.part == 2 || tracking.part == 5;
        // A list box steps by whole rows and then looks for a position that shows them, since one
        // position may not move the rows at all.
        if (item->kind == ITEM_LIST_BOX) {
            const int16_t first = list_box_first_row(item);
            const int16_t last_first = static_cast<int16_t>(item->row_count - item->visible_rows + 1);
            const int rows = page ? item->visible_rows : 1;
            // With 20 rows and 6 visible the last first row is 15, so a page down from 12 aims at
            // 18 and stops at 15. The inner max keeps the upper bound from falling below 1, which
            // clamp does not allow.
            const int target = std::clamp(first + (back ? -rows : rows), 1, std::max<int>(last_first, 1));
            if (target != first) value = list_position_for_row(item, static_cast<int16_t>(target));
        } else {
            value = std::clamp(value + (back ? -1 : 1) * (page ? 10 : 1), 0, static_cast<int>(bar.maximum));
        }
    }
    // Redraws only on a change, so holding a bar at its end or keeping the thumb still paints
    // nothing.
    if (value != item->value) {
        item->value = static_cast<uint8_t>(value);
        redraw_scrolled(item);
    }
    // The thumb is not paused, so that it keeps up with the pointer.
    if (tracking.part != 3) pause_while_held();
}

// A click on the rows of a list box selects the row under the pointer.
void select_row_at(DialogItem* item, Point pointer) {
    const int16_t k = static_cast<int16_t>((pointer.y - item->rect.top - 1) / line_height());
    // Points above the first row need their own test: the division cuts towards zero, so one pixel
    // above it would also give row 0.
    if (pointer.y < item->rect.top + 1 || k >= item->visible_rows) return;
    const int16_t row = static_cast<int16_t>(list_box_first_row(item) + k);
    if (row > item->row_count || row == item->selected_row) return;
    item->selected_row = row;
    redraw_scrolled(item);
}

// Opens the menu and waits for its answer. The item's value is not changed here; the choice leaves
// through the result and last_popup_choice.
int16_t track_popup(DialogItem* item) {
    auto* menu = static_cast<Menu*>(item->content);
    if (!menu) {
        last_popup_choice = 0;
        return 0;
    }
    const bool list = item->kind == ITEM_POPUP_LIST;
    const int16_t left = static_cast<int16_t>(item->rect.left + (list ? 20 : 0));
    const int32_t code = popup_menu_select(menu, item->rect.top, left, std::max<int16_t>(item->value, 1), 0);
    const auto chosen = static_cast<int16_t>(code & 0xFFFF);
    // When nothing is chosen from a pop-up list, last_popup_choice keeps the entry already shown,
    // while the result still reports no choice.
    last_popup_choice = list && chosen <= 0 ? item->value : chosen;
    select_font(2, COLOUR_BLACK);
    return chosen;
}

}  // namespace

// ---------------------------------------------------------------- geometry

int16_t scroll_thumb_offset(int16_t length, int16_t position, int16_t maximum) {
    const int32_t travel = length - 3 * ARROW_BOX;
    // Also keeps the division below from meeting a maximum of 0.
    if (travel <= 0 || maximum <= 0) return 0;
    const int32_t p = std::clamp<int32_t>(position, 0, maximum);
    // Rounds to the nearest pixel: length 151 leaves 100 of travel, so position 50 of 255 gives
    // 19.6 and the offset 20.
    return static_cast<int16_t>(static_cast<double>(travel) * p / maximum + 0.5);
}

int16_t scroll_bar_part(const DialogItem* item, Point where) {
    if (!item) return 0;
    if (item->kind == ITEM_LIST_BOX) {
        if (!is_point_in_rect(where, item->rect)) return 0;
        const Rect bar = list_bar_rect(item);
        // Part 6 stands for the rows; without a bar the whole list box counts as rows.
        if (!list_has_bar(item) || where.x < bar.left) return 6;
    } else if (item->kind != ITEM_SCROLL_BAR) {
        return 0;
    }
    const Bar bar = bar_of(item);
    if (!is_point_in_rect(where, bar.rect)) return 0;
    return part_along(bar_length(bar.rect), along(bar.rect, where), bar.position, bar.maximum);
}

int16_t list_box_first_row(const DialogItem* item) {
    const int32_t hidden = std::max<int32_t>(item->row_count - item->visible_rows, 0);
    // Spreads the positions 0 to 255 over the possible first rows, counted from 1. With 20 rows
    // and 6 visible, 0 gives row 1, 128 gives row 8 and 255 gives row 15.
    return static_cast<int16_t>(static_cast<int32_t>(static_cast<double>(hidden) * item->value / 255 + 0.5) + 1);
}

void prepare_list_box(DialogItem* item) {
    const auto* strings = static_cast<const char* const*>(item->content);
    // A row count of 0 means not yet counted: the strings are counted up to the null that ends
    // them, and the count is kept in the item.
    if (strings && item->row_count == 0)
        while (item->row_count < INT16_MAX && strings[item->row_count]) item->row_count++;
    select_font(2, COLOUR_BLACK);
    const int32_t fit = (item->rect.bottom - item->rect.top) / line_height();
    // Never more than the rows there are, so list_has_bar is true only when some rows are hidden.
    item->visible_rows = static_cast<uint8_t>(std::clamp<int32_t>(std::min<int32_t>(fit, item->row_count), 0, 255));
}

// ----------------------------------------------------------------- drawing

void paint_dialog_item(DialogItem* item) {
    if (!item || !item->enabled) return;
    // The raster state is shared, so each drawing function that other files call here sets it for
    // itself.
    raster.target = 1;
    raster.temporary = 0;
    // Hidden while pixels change and shown again at the end; a kind that returned from the switch
    // would skip that second half.
    hide_mouse_cursor();
    select_font(2, COLOUR_BLACK);
    switch (item->kind) {
        case ITEM_RADIO:
            draw_marked_label(item);
            draw_radio_circle(item, false);
            break;
        case ITEM_CHECK_BOX:
            draw_marked_label(item);
            draw_check_square(item, false);
            break;
        case ITEM_BUTTON: draw_button(item, false); break;
        case ITEM_EDIT: draw_edit_field(item); break;
        case ITEM_STATIC: draw_static_text(item); break;
        case ITEM_LIST_BOX: draw_list_box(item); break;
        case ITEM_SCROLL_BAR: draw_scroll_bar(item->rect, item->value, static_cast<int16_t>(item->row_count & 0xFF)); break;
        case ITEM_POPUP_BUTTON: draw_popup_button(item); break;
        case ITEM_POPUP_LIST: draw_popup_list(item); break;
        case ITEM_USER: draw_user_area(item); break;
        default: break;
    }
    select_font(2, COLOUR_BLACK);
    show_mouse_cursor();
}

void draw_focus_frame(const DialogItem* item, bool shown) {
    if (!item || !item->enabled || item->kind == ITEM_STATIC) return;
    // The frame lies 2 pixels outside the item, but on the edge of a check box, where repainting
    // the label wipes it out; it must then be drawn again.
    const int16_t d = item->kind == ITEM_CHECK_BOX ? 0 : 2;
    const Rect& r = item->rect;
    raster.target = 1;
    raster.temporary = 0;
    // Hiding paints the frame in the face colour, so it suits only items that stand on the plain
    // dialog face.
    frame(r.left - d, r.top - d, r.right + d, r.bottom + d, shown ? COLOUR_BLACK : COLOUR_FACE);
}

// ------------------------------------------------------------- tracking

void begin_item_tracking(DialogItem* item, Point where) {
    // The part is fixed here from the value at the press; a null item gives part 0 and value 0.
    tracking = {item, scroll_bar_part(item, where), item ? item->value : uint8_t{0}, where};
}

void end_item_tracking(const DialogItem* item) {
    // Null ends whatever is being tracked; an item ends only its own press.
    if (!item || tracking.item == item) tracking = {};
}

// Scrolling items count as inside while the pointer stays on the part that
// was pressed (anywhere for a dragged thumb); other kinds while it is on the
// item's rectangle.
uint8_t is_point_in_item(const DialogItem* item, Point where) {
    if (!item) return 0;
    if (tracking.item == item && (item->kind == ITEM_LIST_BOX || item->kind == ITEM_SCROLL_BAR)) {
        if (tracking.part == 3) return 255;
        if (tracking.part == 0) return 0;
        // Each step moves the thumb, so paging in the trough stops by itself once the thumb is
        // under the pointer and the part there becomes 3.
        return scroll_bar_part(item, where) == tracking.part ? 255 : 0;
    }
    return is_point_in_rect(where, item->rect);
}

// Only pop-ups answer with a choice; the other kinds return 0.
int16_t draw_item_highlight(DialogItem* item, uint8_t on) {
    if (!item) return 0;
    raster.target = 1;
    raster.temporary = 0;
    switch (item->kind) {
        case ITEM_RADIO:
        case ITEM_CHECK_BOX:
        case ITEM_BUTTON:
            hide_mouse_cursor();
            if (item->kind == ITEM_RADIO) draw_radio_circle(item, on);
            else if (item->kind == ITEM_CHECK_BOX) draw_check_square(item, on);
            else draw_button(item, on);
            show_mouse_cursor();
            refresh_port_screen_copy();
            return 0;
        case ITEM_LIST_BOX:
        case ITEM_SCROLL_BAR:
            // Scrolling items have no highlight to remove, so off does nothing, and on does
            // nothing unless begin_item_tracking was called for this item.
            if (on && tracking.item == item) {
                Point pointer;
                get_mouse_position(&pointer);
                if (tracking.part == 6) select_row_at(item, pointer);
                else scroll_step(item, pointer);
            }
            return 0;
        case ITEM_POPUP_BUTTON:
        case ITEM_POPUP_LIST:
            return on ? track_popup(item) : 0;
        default:
            return 0;
    }
}
