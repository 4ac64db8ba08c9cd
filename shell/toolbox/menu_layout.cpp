// The operation of list menus: layout of the pull-down, its visible rows and
// scrolling, the hit test, and the dispatch of the drawing operations.
//
// A pull-down's rows start one pixel below its top; each row is preceded by
// its gap and is one line high. The rectangle is `extra` pixels taller than
// its rows (3, and 2 more in the 3D look), so rows fit exactly when the
// visible range is cut to the screen.
#include <algorithm>
#include <cstring>

#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/toolbox_internal.h"

namespace {

constexpr int16_t POPUP_BOTTOM_LIMIT = 477;  // last row a pop-up may reach
constexpr int16_t PULL_DOWN_BOTTOM_LIMIT = 475;
constexpr int16_t POPUP_TOP_LIMIT = 3;
constexpr int16_t RIGHT_LIMIT = 634;         // last column a pull-down may reach
constexpr int16_t LEFT_LIMIT = 5;

// The item whose icon the open tool button shows (0: the current choice).
int16_t face_item;

int16_t extra_height() { return static_cast<int16_t>(3 + (menu_look_3d ? 2 : 0)); }

int16_t row_span(const Menu* menu, int16_t n) {
    return static_cast<int16_t>(menu_item_gap(menu, n) + menu_line_height());
}

int32_t rows_height(const Menu* menu, int16_t from, int16_t to) {
    int32_t h = 0;
    for (int16_t n = from; n <= to; n++) h += row_span(menu, n);
    return h;
}

// The last row that fits below `first` in the rectangle (at least `first`).
int16_t fit_last(const Menu* menu, int16_t first) {
    const int16_t count = menu_item_count(menu);
    const int32_t room = menu->rect.bottom - menu->rect.top - extra_height();
    int16_t last = first;
    int32_t h = row_span(menu, first);
    while (last < count && h + row_span(menu, static_cast<int16_t>(last + 1)) <= room) h += row_span(menu, ++last);
    return std::min(last, count);
}

const char* item_text(const Menu* menu, int16_t n) { return menu->item_texts ? menu->item_texts[n] : nullptr; }

int16_t menu_width(const Menu* menu) {
    const int16_t count = menu_item_count(menu);
    int32_t width = 0;
    for (int16_t n = 1; n <= count; n++) {
        const char* text = item_text(menu, n);
        int32_t w = text ? text_width(text) + (std::strchr(text, ':') ? 20 : 0) : 0;
        width = std::max(width, w + font_metrics.max_width);
    }
    return static_cast<int16_t>(width);
}

void move_rect(Rect* r, int32_t dx, int32_t dy) {
    r->left = static_cast<int16_t>(r->left + dx);
    r->right = static_cast<int16_t>(r->right + dx);
    r->top = static_cast<int16_t>(r->top + dy);
    r->bottom = static_cast<int16_t>(r->bottom + dy);
}

// Cuts the visible rows so that the rectangle ends at or above `limit`.
void cut_rows(Menu* menu, int16_t limit) {
    menu->rect.bottom = limit;
    menu_state.last_visible = fit_last(menu, 1);
    menu->rect.bottom =
        static_cast<int16_t>(menu->rect.top + rows_height(menu, 1, menu_state.last_visible) + extra_height());
}

void layout(Menu* menu) {
    const int16_t count = menu_item_count(menu);
    const bool anchored = menu_has_data(menu) || menu_state.popup_active;  // buttons and pop-ups
    const int16_t width = menu_width(menu);
    Rect& r = menu->rect;
    r.left = static_cast<int16_t>(menu->origin_x - (anchored ? 1 : 7));
    r.top = static_cast<int16_t>(anchored ? menu->origin_y + 19 : 19);
    r.bottom = static_cast<int16_t>(r.top + rows_height(menu, 1, count) + 3);
    if (menu_look_3d) {
        r.top = static_cast<int16_t>(r.top + 6);
        r.bottom = static_cast<int16_t>(r.bottom + 8);
    }
    r.right = static_cast<int16_t>(r.left + width + font_metrics.max_width + 1);

    if (r.right - 1 > RIGHT_LIMIT) move_rect(&r, -(r.right - 1 - RIGHT_LIMIT), 0);
    else if (r.left < LEFT_LIMIT) move_rect(&r, LEFT_LIMIT - r.left, 0);

    menu_state.first_visible = 1;
    menu_state.last_visible = count;
    menu_state.highlighted = 0;
    face_item = 0;
    if (menu_state.popup_active) {
        if (r.bottom > POPUP_BOTTOM_LIMIT) move_rect(&r, 0, POPUP_BOTTOM_LIMIT - r.bottom);
        if (r.top < POPUP_TOP_LIMIT) move_rect(&r, 0, POPUP_TOP_LIMIT - r.top);
        if (r.bottom > POPUP_BOTTOM_LIMIT) cut_rows(menu, POPUP_BOTTOM_LIMIT);
    } else if (r.bottom > PULL_DOWN_BOTTOM_LIMIT) {
        cut_rows(menu, PULL_DOWN_BOTTOM_LIMIT);
    }
}

// Moves the visible range a row at a time until item n is shown; whether it moved.
bool scroll_to(const Menu* menu, int16_t n) {
    const int16_t count = menu_item_count(menu);
    bool moved = false;
    for (int16_t steps = 0; steps < count && !menu_item_shown(menu, n); steps++) {
        const int16_t shown_first = menu_state.first_visible;
        const int16_t first = n < shown_first + 1 ? shown_first - 1 : shown_first + 1;
        if (first < 1 || first > count) break;
        menu_state.first_visible = first;
        menu_state.last_visible = fit_last(menu, first);
        moved = true;
    }
    return moved;
}

bool over_title(const Menu* menu, Point p) {
    const MenuMetrics& m = menu_metrics;
    if (menu_has_data(menu))
        return p.y >= menu->origin_y && p.y < m.tool_row_top + m.tool_bar_height && p.x >= menu->origin_x &&
               p.x < menu->origin_x + m.icon_cell + m.bar_margin;
    const int32_t w = menu->item_texts && menu->item_texts[0] ? text_width(menu->item_texts[0]) : 0;
    return p.y >= 1 && p.y < menu->origin_y + 20 && p.x >= menu->origin_x - 7 && p.x < menu->origin_x + w + 7;
}

// The visible row under p, or -1.
int16_t row_at(const Menu* menu, Point p) {
    if (p.x < menu->rect.left || p.x >= menu->rect.right) return -1;
    const int16_t lh = menu_line_height();
    for (int16_t n = menu_state.first_visible; n <= menu_state.last_visible; n++) {
        const int16_t y = menu_row_top(menu, n);
        if (p.y >= y && p.y < y + lh) return n;
    }
    return -1;
}

// The open tool button shows the icon of the row under the pointer.
void show_face(Menu* menu, int16_t n) {
    if (!menu_data_array(menu) || n == face_item) return;
    face_item = n;
    draw_tool_button_down(menu, n);
}

void hit_test(Menu* menu, int16_t* result, Point p) {
    const bool open = *result == 0;
    // A pop-up has no title on the screen.
    if (!menu_state.popup_active && over_title(menu, p)) {
        if (open) {
            show_face(menu, 0);
            *result = menu_find_item(menu);
        } else {
            *result = 0;
        }
        return;
    }
    if (!open) {
        *result = -1;
        return;
    }
    const int16_t row = row_at(menu, p);
    show_face(menu, std::max<int16_t>(row, 0));
    *result = row;
}

}  // namespace

void select_menu_font(uint8_t logical_colour) { select_font(MENU_FONT, logical_colour); }

int16_t menu_line_height() {
    return static_cast<int16_t>(font_metrics.ascent + font_metrics.descent + font_metrics.leading + 1 +
                                (menu_look_3d ? 3 : 0));
}

int16_t menu_item_gap(const Menu* menu, int16_t n) {
    return static_cast<int16_t>(menu->item_gaps && n >= 0 && n < menu->capacity ? 3 * menu->item_gaps[n] : 0);
}

int16_t menu_row_top(const Menu* menu, int16_t n) {
    int32_t y = menu->rect.top + 1;
    for (int16_t k = menu_state.first_visible; k < n; k++) y += row_span(menu, k);
    return static_cast<int16_t>(y + menu_item_gap(menu, n));
}

bool menu_item_shown(const Menu* menu, int16_t n) {
    const int16_t count = menu_item_count(menu);
    const int16_t first = static_cast<int16_t>(menu_state.first_visible + (menu_state.first_visible > 1 ? 1 : 0));
    const int16_t last = static_cast<int16_t>(menu_state.last_visible - (menu_state.last_visible < count ? 1 : 0));
    return n >= first && n <= last;
}

int16_t list_menu_proc(Menu* menu, int16_t op, int16_t item, int16_t* result, Point* point) {
    raster.target = 1;
    raster.temporary = 0;
    select_font(menu->font, COLOUR_BLACK);
    const int16_t count = menu_item_count(menu);
    switch (op) {
    case MenuDraw:
        if (int16_t current = menu_find_item(menu); current > 0) scroll_to(menu, current);
        menu_draw(menu, count);
        break;
    case MenuHighlight: {
        if (count == 0) return 0;
        const int16_t n = std::clamp<int16_t>(item, 1, count);
        if (scroll_to(menu, n)) menu_draw(menu, count);
        draw_menu_item_selected(menu, menu_row_top(menu, n), n);
        menu_state.highlighted = n;
        if (result) *result = n;
        return n;
    }
    case MenuLayout: layout(menu); break;
    case MenuHit: hit_test(menu, result, *point); return *result;
    case MenuTitleNormal:
        if (!menu_state.popup_active) draw_tool_button_up(menu, 0);
        break;
    case MenuTitleHighlighted:
        if (!menu_state.popup_active) draw_tool_button_down(menu, 0);
        break;
    case MenuTitleDraw: draw_tool_button_up(menu, 0); break;
    case MenuPopupOffset: {
        const int16_t n = std::clamp<int16_t>(item, 1, std::max<int16_t>(count, 1));
        const int16_t lh = menu_line_height();
        const int32_t top = 19 + (menu_look_3d ? 6 : 0);
        const int32_t rows = count > 0 ? rows_height(menu, 1, n) : lh;
        *point = {20, static_cast<int16_t>(top + 1 + rows - (lh - lh / 2))};
        break;
    }
    case MenuUnhighlight:
        if (item >= 1 && item <= count && menu_item_shown(menu, item))
            draw_menu_item(menu, menu_row_top(menu, item), item);
        if (item == menu_state.highlighted) menu_state.highlighted = 0;
        break;
    default: break;
    }
    return 0;
}
