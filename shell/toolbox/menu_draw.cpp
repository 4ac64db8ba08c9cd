// Drawing of menus in both looks: the bars, titles with underlined
// mnemonics, tool buttons, bevels and check squares, and the open pull-down
// with its rows, separators, shadow and scroll triangles.
//
// Everything is drawn in screen coordinates through the rectangle primitive
// (right and bottom exclusive) and the menu font. Colours are logical:
// 0 white, 12 light grey (the face of the 3D look), 14 dark grey, 15 black.
#include <cctype>
#include <cstring>

#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/toolbox_internal.h"
#include "shell/toolbox/windows.h"

Window* side_bar_window;
Window* tool_bar_window;

namespace {

constexpr uint8_t FACE_DEVICE = 7;    // colour_map[COLOUR_FACE]: icon background of a raised button
constexpr uint8_t WHITE_DEVICE = 15;  // colour_map[COLOUR_WHITE]: icon background of a sunken button
constexpr int16_t SHADOW_OFFSET = 5;  // the flat shadow starts this far from the corners
constexpr int16_t SHORTCUT_INSET = 50;
constexpr uint8_t CP437_O_DIAERESIS_UPPER = 0x99;  // 'Ö'
constexpr uint8_t CP437_O_DIAERESIS_LOWER = 0x94;  // 'ö'

void fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t colour) {
    draw_raster_rect(colour == COLOUR_WHITE ? RECT_CLEAR : RECT_FILL, COORD_SCREEN, left, top, right, bottom, colour);
}

void frame(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t colour) {
    draw_raster_rect(RECT_FRAME, COORD_SCREEN, left, top, right, bottom, colour);
}

void hline(int32_t left, int32_t right, int32_t y, uint8_t colour) {
    draw_raster_rect(RECT_HLINE, COORD_SCREEN, left, y, right, y + 1, colour);
}

void vline(int32_t x, int32_t top, int32_t bottom, uint8_t colour) {
    draw_raster_rect(RECT_VLINE, COORD_SCREEN, x, top, x + 1, bottom, colour);
}

void invert(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    draw_raster_rect(RECT_INVERT, COORD_SCREEN, left, top, right, bottom, COLOUR_BLACK);
}

// A one-pixel edge: light along the top and left, dark along the bottom and
// right, `inset` pixels inside r.
void edges(const Rect& r, int16_t inset, uint8_t light, uint8_t dark) {
    const int32_t l = r.left + inset, t = r.top + inset, rr = r.right - inset, b = r.bottom - inset;
    hline(l, rr, t, light);
    vline(l, t, b, light);
    hline(l, rr, b - 1, dark);
    vline(rr - 1, t, b, dark);
}

int32_t baseline_offset() { return font_metrics.ascent; }
int32_t underline_offset() { return font_metrics.ascent + (font_metrics.leading ? font_metrics.leading : 1); }

void draw_string(const Menu* menu, int32_t x, int32_t y, const char* text, uint8_t colour) {
    select_font(menu->font, colour);
    draw_text(COORD_SCREEN, x, y, text);
}

// Underlines character `at` of `text` drawn at (x, top of the row).
void underline(int32_t x, int32_t top, const char* text, int32_t at, uint8_t colour) {
    const int32_t from = x + substring_width(text, 0, at);
    const int32_t width = char_width(static_cast<uint8_t>(text[at]));
    if (width > 0) hline(from, from + width, top + underline_offset(), colour);
}

uint8_t letter_of(uint8_t c) {
    if (c == CP437_O_DIAERESIS_UPPER || c == CP437_O_DIAERESIS_LOWER) return 'o';
    return static_cast<uint8_t>(std::tolower(c));
}

const uint8_t* item_icon(const Menu* menu, int16_t n) {
    const void** data = menu_data_array(menu);
    if (!data || n < 0 || n > menu_item_count(menu)) return nullptr;
    return static_cast<const uint8_t*>(data[n]);
}

// ------------------------------------------------------------- buttons

// A 22 x 22 bevelled button (3D) or an 18 x 18 framed one (flat) with a
// 16 x 16 icon; a null icon leaves the face empty.
void draw_button(int16_t x, int16_t y, const uint8_t* icon, bool pressed) {
    raster.target = 1;
    raster.temporary = 0;
    if (menu_look_3d) {
        const int16_t face = menu_metrics.button_face;
        const Rect r = {x, y, static_cast<int16_t>(x + face), static_cast<int16_t>(y + face)};
        fill(r.left, r.top, r.right, r.bottom, pressed ? COLOUR_WHITE : COLOUR_FACE);
        draw_bevel_frame(pressed, r);
        if (icon) draw_icon16(COORD_SCREEN, x + 3, y + 3, icon, pressed ? WHITE_DEVICE : FACE_DEVICE);
        return;
    }
    frame(x, y, x + 19, y + 19, COLOUR_BLACK);
    fill(x + 1, y + 1, x + 18, y + 18, COLOUR_WHITE);
    if (icon) draw_icon16(COORD_SCREEN, x + 1, y + 1, icon, WHITE_DEVICE);
    if (pressed) invert(x + 1, y + 1, x + 18, y + 18);
}

void draw_button_of(Menu* menu, int16_t n, bool pressed) {
    if (!menu_has_data(menu)) {
        draw_menu_title(menu, pressed ? 255 : 0);
        return;
    }
    draw_button(menu->origin_x, menu->origin_y, item_icon(menu, n), pressed);
}

// ------------------------------------------------------------ pull-downs

// A filled triangle of 5 rows centred in the row at `top`, its point up or down.
void draw_scroll_triangle(const Menu* menu, int16_t top, bool up) {
    const int32_t cx = (menu->rect.left + menu->rect.right) / 2;
    const int32_t y0 = top + (menu_line_height() - 5) / 2;
    for (int32_t k = 0; k < 5; k++) {
        const int32_t half = up ? k : 4 - k;
        hline(cx - half, cx + half + 1, y0 + k, COLOUR_BLACK);
    }
}

// The inside of a row: x range of the rows, inside the pull-down's edges.
struct RowBox {
    int32_t left, top, right, bottom;
};

RowBox row_box(const Menu* menu, int16_t top) {
    const int32_t inset = menu_look_3d ? 2 : 1;
    return {menu->rect.left + inset, top, menu->rect.right - inset, top + menu_line_height()};
}

void draw_row_face(const RowBox& b, bool selected) {
    if (!menu_look_3d) {
        fill(b.left, b.top, b.right, b.bottom, COLOUR_WHITE);
        return;
    }
    const Rect r = {static_cast<int16_t>(b.left), static_cast<int16_t>(b.top), static_cast<int16_t>(b.right),
                    static_cast<int16_t>(b.bottom)};
    fill(b.left, b.top, b.right, b.bottom, selected ? COLOUR_WHITE : COLOUR_FACE);
    if (selected) edges(r, 0, COLOUR_SHADE, COLOUR_FACE);
    else edges(r, 0, COLOUR_WHITE, COLOUR_SHADE);
}

// The label, the shortcut and (flat look) the underlined mnemonic of item n,
// with the row's top-left text position moved by `shift`.
void draw_row_texts(const Menu* menu, int16_t top, int16_t n, int16_t shift, uint8_t colour) {
    const char* text = menu->item_texts ? menu->item_texts[n] : nullptr;
    if (!text) return;
    const int32_t x = menu->rect.left + font_metrics.max_width + 1 + shift;
    const int32_t y = top + (menu_look_3d ? 2 : 0) + shift;
    const char* colon = std::strchr(text, ':');
    const auto label_length = static_cast<size_t>(colon ? colon - text : std::strlen(text));
    char label[256];
    const size_t copied = label_length < sizeof label ? label_length : sizeof label - 1;
    std::memcpy(label, text, copied);
    label[copied] = 0;
    draw_string(menu, x, y + baseline_offset(), label, colour);
    if (colon) draw_string(menu, menu->rect.right - SHORTCUT_INSET + shift, y + baseline_offset(), colon + 1, colour);
    if (menu_look_3d || !menu->item_keys) return;
    // The mnemonics skip separators: one letter per item.
    if (static_cast<size_t>(n - 1) >= std::strlen(menu->item_keys)) return;
    const uint8_t key = letter_of(static_cast<uint8_t>(menu->item_keys[n - 1]));
    for (size_t i = 0; i < copied; i++)
        if (letter_of(static_cast<uint8_t>(label[i])) == key) {
            underline(x, y, label, static_cast<int32_t>(i), colour);
            break;
        }
}

uint8_t item_colour(const Menu* menu, int16_t n) {
    return static_cast<uint8_t>(menu->item_values && n < menu->capacity ? menu->item_values[n] & 0x0F : COLOUR_BLACK);
}

}  // namespace

// ------------------------------------------------------------------ bars

void draw_menu_bar(Window** slot, Rect rect) {
    const bool side = slot == &side_bar_window;
    if (!*slot) {
        *slot = new_window(rect, 1);
        if (!*slot) return;
        (*slot)->role = side ? ROLE_SIDE_BAR : ROLE_TOOL_BAR;
        show_window(*slot);
    }
    set_port(&(*slot)->port);
    raster.target = 1;
    raster.temporary = 0;
    fill_rect(COORD_SCREEN, rect, COLOUR_FACE);
    MenuList list = side ? side_bar_list.data() : tool_menu_list;
    if (!list) return;
    for (int16_t i = 0; list[i]; i++) {
        int16_t result = 0;
        Point point = {0, 0};
        list[i]->proc(list[i], MenuTitleDraw, 0, &result, &point);
    }
}

void init_menu_bar_tools() {
    set_menu_look(255);
    draw_menu_bar(&tool_bar_window, {1, 20, 639, 48});
    if (const Menu* tool = menu_state.current_tool_menu) menu_highlight_item(tool->id, menu_state.current_tool_item);
    hline(1, 639, 48, COLOUR_BLACK);
}

void draw_side_bar() {
    set_menu_look(255);
    draw_menu_bar(&side_bar_window, {1, 50, 28, 479});
    vline(28, 50, 479, COLOUR_BLACK);
}

void init_menu_bar_main() {
    set_menu_look(0);
    for (Menu* menu : menu_bar_list) {
        if (!menu) break;
        int16_t result = 0;
        Point point = {0, 0};
        menu->proc(menu, MenuTitleDraw, 0, &result, &point);
    }
}

// ---------------------------------------------------- titles and buttons

void draw_menu_title(Menu* menu, uint8_t highlighted_title) {
    const char* title = menu->item_texts ? menu->item_texts[0] : nullptr;
    if (!title) return;
    select_font(menu->font, COLOUR_BLACK);
    const int32_t x = menu->origin_x, y = menu->origin_y;
    const int32_t w = text_width(title);
    const uint8_t ink = highlighted_title ? COLOUR_WHITE : COLOUR_BLACK;
    fill(x - 7, 1, x + w + 7, 19, highlighted_title ? COLOUR_BLACK : COLOUR_WHITE);
    draw_string(menu, x, y + baseline_offset(), title, ink);
    if (const char* key = menu->title_key ? std::strchr(title, menu->title_key) : nullptr)
        underline(x, y, title, static_cast<int32_t>(key - title), ink);
}

void draw_tool_button_up(Menu* menu, int16_t n) { draw_button_of(menu, n, false); }
void draw_tool_button_down(Menu* menu, int16_t n) { draw_button_of(menu, n, true); }

// Raised: two white lines along the top and left, a black outer and a dark
// inner line along the bottom and right, a light frame inside. Sunken: two
// black lines along the top and left, a white frame inside.
void draw_bevel_frame(uint8_t sunken, Rect rect) {
    if (sunken) {
        edges(rect, 0, COLOUR_BLACK, COLOUR_FACE);
        edges(rect, 1, COLOUR_BLACK, COLOUR_FACE);
        frame(rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2, COLOUR_WHITE);
        return;
    }
    edges(rect, 0, COLOUR_WHITE, COLOUR_BLACK);
    edges(rect, 1, COLOUR_WHITE, COLOUR_SHADE);
    frame(rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2, COLOUR_FACE);
}

// A square of `size` at (x, y) filled with `colour`: bevelled in the 3D look,
// framed in black in the flat look or when plain; a sunken flat square gets
// a second frame inside.
void draw_check_square(uint8_t sunken, int16_t x, int16_t y, uint8_t colour, int16_t size, uint8_t plain) {
    raster.target = 1;
    raster.temporary = 0;
    const Rect r = {x, y, static_cast<int16_t>(x + size), static_cast<int16_t>(y + size)};
    if (menu_look_3d && !plain) {
        draw_bevel_frame(sunken, r);
        fill(x + 3, y + 3, x + size - 3, y + size - 3, colour);
        return;
    }
    frame(x, y, x + size, y + size, COLOUR_BLACK);
    fill(x + 1, y + 1, x + size - 1, y + size - 1, colour);
    if (sunken && !plain) frame(x + 1, y + 1, x + size - 1, y + size - 1, COLOUR_BLACK);
}

void draw_icon_button(int16_t x, int16_t y, const uint8_t* icon, uint8_t pressed) {
    draw_button(x, y, icon, pressed != 0);
}

// -------------------------------------------------------------- pull-down

void menu_draw(Menu* menu, int16_t count) {
    raster.target = 1;
    raster.temporary = 0;
    const Rect& r = menu->rect;
    frame(r.left, r.top, r.right, r.bottom, COLOUR_BLACK);
    if (menu_look_3d) {
        fill(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, COLOUR_FACE);
        edges(r, 1, COLOUR_WHITE, COLOUR_SHADE);
    } else {
        fill(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, COLOUR_WHITE);
        // The shadow lies in the column and row just outside the frame.
        vline(r.right, r.top + SHADOW_OFFSET, r.bottom + 1, COLOUR_BLACK);
        hline(r.left + SHADOW_OFFSET, r.right + 1, r.bottom, COLOUR_BLACK);
    }
    const bool text_menu = !menu_has_data(menu);
    for (int16_t n = menu_state.first_visible; n <= menu_state.last_visible && n <= count; n++) {
        const int16_t top = menu_row_top(menu, n);
        const int16_t gap = menu_item_gap(menu, n);
        if (text_menu && gap > 0) hline(r.left + 1, r.right - 1, top - (gap + 1) / 2, COLOUR_BLACK);
        if (n == menu_state.first_visible && menu_state.first_visible > 1) {
            draw_row_face(row_box(menu, top), false);
            draw_scroll_triangle(menu, top, true);
        } else if (n == menu_state.last_visible && menu_state.last_visible < count) {
            draw_row_face(row_box(menu, top), false);
            draw_scroll_triangle(menu, top, false);
        } else {
            draw_menu_item(menu, top, n);
        }
    }
}

void draw_menu_item(Menu* menu, int16_t y, int16_t n) {
    raster.target = 1;
    raster.temporary = 0;
    draw_row_face(row_box(menu, y), false);
    draw_row_texts(menu, y, n, 0, item_colour(menu, n));
}

void draw_menu_item_selected(Menu* menu, int16_t y, int16_t n) {
    raster.target = 1;
    raster.temporary = 0;
    const uint8_t colour = item_colour(menu, n);
    if (menu_look_3d) {
        draw_row_face(row_box(menu, y), true);
        draw_row_texts(menu, y, n, 1, colour);
        return;
    }
    draw_menu_item(menu, y, n);
    const RowBox b = row_box(menu, y);
    invert(b.left, b.top, b.right, b.bottom);
    if (colour != COLOUR_BLACK) draw_row_texts(menu, y, n, 0, colour);
}
