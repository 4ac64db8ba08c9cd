// The operations of the side-bar attribute buttons: the colour button
// (COLOUR_MENU), whose pull-down is a grid of 3 x 5 colour cells, and the icon
// buttons (THICKNESS_MENU to TEXT_STYLE_MENU), whose pull-down is one row of icon cells.
//
// A button shows its group's current choice (`current`) on a 16 x 16 face
// framed in black; while a pull-down is open the face previews the cell
// under the pointer. Cell n of the colour grid is logical colour n.
// Everything is drawn in screen coordinates, rectangles right and bottom
// exclusive.
#include <algorithm>

#include "shell/menu_bar.h"
#include "shell/toolbox/toolbox.h"

int16_t preview_item;
uint8_t no_preview;

namespace {

constexpr uint8_t WHITE_DEVICE = 15;  // colour_map[COLOUR_WHITE]: the face behind an icon

constexpr int16_t GAP = 2;
constexpr int16_t COLOUR_CELL = 18, COLOUR_PITCH = 20, COLOUR_COLUMNS = 5, COLOUR_ROWS = 3;
constexpr int16_t COLOUR_CELLS = COLOUR_COLUMNS * COLOUR_ROWS;
constexpr int16_t ICON_PITCH = 24;
constexpr int16_t BUTTON_FACE = 16;
constexpr int16_t BUTTON_HIT = 17;           // the square answering for the button
constexpr int16_t LEFT_LIMIT = 5, RIGHT_LIMIT = 635;

bool colours(const Menu* menu) { return menu->kind == MENU_COLOUR_CELLS; }

int16_t look_pixel() { return menu_look_3d ? 1 : 0; }

int16_t cell_count(const Menu* menu) { return colours(menu) ? COLOUR_CELLS : menu_item_count(menu); }

// The group's current choice, or its first cell when it has none (black
// for the colours).
int16_t current_cell(const Menu* menu) {
    const int16_t count = cell_count(menu);
    if (menu->current >= 1 && menu->current <= count) return menu->current;
    return colours(menu) ? COLOUR_CELLS : 1;
}

const uint8_t* cell_icon(const Menu* menu, int16_t n) {
    const void** data = menu_data_array(menu);
    if (!data || n < 1 || n > menu_item_count(menu)) return nullptr;
    return static_cast<const uint8_t*>(data[n]);
}

void fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t colour) {
    draw_raster_rect(colour == COLOUR_WHITE ? RECT_CLEAR : RECT_FILL, COORD_SCREEN, left, top, right, bottom, colour);
}

void frame(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t colour) {
    draw_raster_rect(RECT_FRAME, COORD_SCREEN, left, top, right, bottom, colour);
}

// ----------------------------------------------------------- geometry

// Top-left of cell n in the laid-out pull-down.
Point cell_origin(const Menu* menu, int16_t n) {
    const Rect& r = menu->rect;
    if (colours(menu))
        return {static_cast<int16_t>(r.left + GAP + (n - 1) % COLOUR_COLUMNS * COLOUR_PITCH),
                static_cast<int16_t>(r.top + GAP + (n - 1) / COLOUR_COLUMNS * COLOUR_PITCH)};
    return {static_cast<int16_t>(r.left + GAP + (n - 1) * ICON_PITCH), static_cast<int16_t>(r.top + GAP)};
}

// The cell whose pitch box holds p, or 0 outside the pull-down: the gaps
// between cells belong to the cells, so the choice does not flicker off
// as the pointer crosses them.
int16_t cell_at(const Menu* menu, Point p) {
    const Rect& r = menu->rect;
    const int16_t count = cell_count(menu);
    if (count == 0 || p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom) return 0;
    const int16_t pitch = colours(menu) ? COLOUR_PITCH : ICON_PITCH;
    const int16_t columns = colours(menu) ? COLOUR_COLUMNS : count;
    const int16_t rows = colours(menu) ? COLOUR_ROWS : 1;
    const auto column = std::clamp<int16_t>(static_cast<int16_t>((p.x - r.left - 1) / pitch), 0, columns - 1);
    const auto row = std::clamp<int16_t>(static_cast<int16_t>((p.y - r.top - 1) / pitch), 0, rows - 1);
    return static_cast<int16_t>(row * columns + column + 1);
}

bool on_button(const Menu* menu, Point p) {
    return p.x >= menu->origin_x && p.x < menu->origin_x + BUTTON_HIT && p.y >= menu->origin_y &&
           p.y < menu->origin_y + BUTTON_HIT;
}

// Beside the button, its top a gap above the button's, kept on the screen.
void lay_out(Menu* menu) {
    Rect& r = menu->rect;
    int16_t width, height;
    if (colours(menu)) {
        r.left = static_cast<int16_t>(menu->origin_x + (menu_look_3d ? 22 : 20));
        width = COLOUR_COLUMNS * COLOUR_CELL + (COLOUR_COLUMNS + 1) * GAP + 1;
        height = COLOUR_ROWS * COLOUR_CELL + (COLOUR_ROWS + 1) * GAP + 1;
    } else {
        r.left = static_cast<int16_t>(menu->origin_x + (menu_look_3d ? 22 : 18));
        width = static_cast<int16_t>(cell_count(menu) * ICON_PITCH + GAP + look_pixel());
        height = static_cast<int16_t>(ICON_PITCH + GAP + look_pixel());
    }
    r.top = static_cast<int16_t>(menu->origin_y - GAP - 1);
    r.right = static_cast<int16_t>(r.left + width);
    r.bottom = static_cast<int16_t>(r.top + height);
    int16_t shift = 0;
    if (r.right > RIGHT_LIMIT) shift = static_cast<int16_t>(RIGHT_LIMIT - r.right);
    else if (r.left < LEFT_LIMIT) shift = static_cast<int16_t>(LEFT_LIMIT - r.left);
    r.left = static_cast<int16_t>(r.left + shift);
    r.right = static_cast<int16_t>(r.right + shift);
}

// Offset from the button's top-left to the middle of cell n.
Point cell_offset(const Menu* menu, int16_t n) {
    if (colours(menu))
        return {static_cast<int16_t>((n - 1) % COLOUR_COLUMNS * COLOUR_PITCH + (menu_look_3d ? 32 : 30)),
                static_cast<int16_t>((n - 1) / COLOUR_COLUMNS * COLOUR_PITCH + 9)};
    return {static_cast<int16_t>((n - 1) * ICON_PITCH + (menu_look_3d ? 34 : 30)), 11};
}

// ------------------------------------------------------------ drawing

void draw_cell(const Menu* menu, int16_t n, bool pressed) {
    const Point at = cell_origin(menu, n);
    if (colours(menu)) draw_check_square(pressed ? 255 : 0, at.x, at.y, static_cast<uint8_t>(n), COLOUR_CELL, 0);
    else draw_icon_button(at.x, at.y, cell_icon(menu, n), pressed ? 255 : 0);
}

void draw_pull_down(const Menu* menu) {
    const Rect& r = menu->rect;
    fill(r.left, r.top, r.right, r.bottom, menu_look_3d ? COLOUR_FACE : COLOUR_WHITE);
    frame(r.left, r.top, r.right, r.bottom, COLOUR_BLACK);
    if (menu_look_3d) {
        frame(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, COLOUR_SHADE);
        draw_raster_rect(RECT_HLINE, COORD_SCREEN, r.left + 1, r.top + 1, r.right - 2, r.top + 2, COLOUR_WHITE);
        draw_raster_rect(RECT_VLINE, COORD_SCREEN, r.left + 1, r.top + 1, r.left + 2, r.bottom - 2, COLOUR_WHITE);
    }
    for (int16_t n = 1; n <= cell_count(menu); n++) draw_cell(menu, n, false);
}

// The button's face showing cell n: its colour, or its icon.
void draw_face(const Menu* menu, int16_t n) {
    const int16_t x = menu->origin_x, y = menu->origin_y;
    fill(x, y, x + BUTTON_FACE, y + BUTTON_FACE, COLOUR_WHITE);
    if (colours(menu)) fill(x, y, x + BUTTON_FACE, y + BUTTON_FACE, static_cast<uint8_t>(n));
    else if (const uint8_t* icon = cell_icon(menu, n)) draw_icon16(COORD_SCREEN, x, y, icon, WHITE_DEVICE);
    frame(x - 1, y - 1, x + BUTTON_FACE + 1, y + BUTTON_FACE + 1, COLOUR_BLACK);
}

// The face shows cell n, or the current choice for 0.
void show_on_button(const Menu* menu, int16_t n) {
    if (no_preview) n = 0;
    if (n == preview_item) return;
    preview_item = n;
    draw_face(menu, n ? n : current_cell(menu));
}

// ------------------------------------------------------------ tracking

// result in: 0 for the open button, -1 for the others. Out: 0 on the
// button, the cell under the point, or -1.
int16_t track_point(Menu* menu, bool open, Point p) {
    if (on_button(menu, p)) {
        if (open) {
            palette_outline_hide();
            show_on_button(menu, 0);
        }
        return 0;
    }
    if (!open) return -1;
    if (const int16_t n = cell_at(menu, p); n > 0) {
        palette_outline_hide();
        show_on_button(menu, n);
        return n;
    }
    show_on_button(menu, 0);
    if (!no_preview) palette_outline_show(0, p, menu);
    return -1;
}

int16_t side_bar_menu_proc(Menu* menu, int16_t op, int16_t item, int16_t* result, Point* point) {
    raster.target = 1;
    raster.temporary = 0;
    const int16_t count = cell_count(menu);
    switch (op) {
    case MenuDraw:
        preview_item = 0;
        menu_state.highlighted = 0;
        draw_pull_down(menu);
        break;
    case MenuHighlight:
    case MenuUnhighlight: {
        if (count == 0) return 0;
        const int16_t n = std::clamp<int16_t>(item, 1, count);
        draw_cell(menu, n, op == MenuHighlight);
        if (op == MenuHighlight) menu_state.highlighted = n;
        else if (menu_state.highlighted == n) menu_state.highlighted = 0;
        if (result) *result = n;
        return n;
    }
    case MenuLayout: lay_out(menu); break;
    case MenuHit: {
        const int16_t answer = track_point(menu, result && *result == 0, point ? *point : Point{-1, -1});
        if (result) *result = answer;
        return answer;
    }
    case MenuTitleDraw: draw_face(menu, current_cell(menu)); break;
    case MenuPopupOffset:
        if (point) *point = cell_offset(menu, std::clamp<int16_t>(item, 1, std::max<int16_t>(count, 1)));
        break;
    default: break;  // titles are not drawn normal or highlighted
    }
    return 0;
}

}  // namespace

int16_t colour_cell_menu_proc(Menu* menu, int16_t op, int16_t item, int16_t* result, Point* point) {
    return side_bar_menu_proc(menu, op, item, result, point);
}

int16_t icon_choice_menu_proc(Menu* menu, int16_t op, int16_t item, int16_t* result, Point* point) {
    return side_bar_menu_proc(menu, op, item, result, point);
}
