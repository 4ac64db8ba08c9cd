// The attribute palette: a floating window that shows the cells of several
// attribute groups at once, one row per group, and the outline that follows
// the pointer while a group is torn off its side-bar button.
//
// Layout, in the palette's local coordinates (rectangles right and bottom
// exclusive): the colour grid first when its group is shown, then one row
// per shown icon group in side-bar order. A block's cells start a gap from
// its top and left, like those of the side-bar pull-downs; the icon rows end
// with one more gap and the bevel pixel. With two groups or more every row
// has a remove box at its left and all cells move right by the inset.
//
// The palette is always drawn in the 3D look. A group's current choice is
// its side-bar menu's `current` item (and, for the icon groups, entry 0 of
// the menu's data, which a click on the button answers).
#include <algorithm>

#include "shell/menu_bar.h"
#include "shell/shell.h"
#include "view/view.h"
#include "shell/toolbox/toolbox.h"


namespace {

constexpr int16_t GAP = 2;
constexpr int16_t BEVEL_PIXEL = 1;
constexpr int16_t REMOVE_BOX = 9;
constexpr int16_t INSET = 2 * GAP + REMOVE_BOX;
constexpr int16_t COLOUR_CELL = 18, COLOUR_PITCH = 20, COLOUR_COLUMNS = 5, COLOUR_ROWS = 3;
constexpr int16_t COLOUR_CELLS = COLOUR_COLUMNS * COLOUR_ROWS;
constexpr int16_t COLOUR_WIDTH = COLOUR_COLUMNS * COLOUR_CELL + (COLOUR_COLUMNS + 1) * GAP + 1;  // 103
constexpr int16_t COLOUR_HEIGHT = COLOUR_ROWS * COLOUR_CELL + (COLOUR_ROWS + 1) * GAP + 1;     // 63
constexpr int16_t ICON_CELL = 22, ICON_PITCH = 24;
constexpr int16_t GROUPS = 8;

// Where the palette may stand on the screen.
constexpr int16_t LEFT_LIMIT = 5, RIGHT_LIMIT = 635, BOTTOM_LIMIT = 475, BOTTOM_LIMIT_WITH_MESSAGES = 425;
constexpr int16_t TOP_BELOW_BARS = 35;
// The tear-off outline stays off while the pointer is over the bars.
constexpr int16_t OUTLINE_BELOW_BARS = 55;

using Groups = std::array<uint8_t, GROUPS>;

int16_t bar_height() { return menu_metrics.tool_bar_height; }

Menu* group_menu(int16_t group) { return group >= 0 && group < GROUPS ? side_bar_list[group] : nullptr; }

bool colours(const Menu* menu) { return menu->kind == MENU_COLOUR_CELLS; }

int16_t cell_count(const Menu* menu) { return colours(menu) ? COLOUR_CELLS : menu_item_count(menu); }

const uint8_t* cell_icon(const Menu* menu, int16_t n) {
    const void** data = menu_data_array(menu);
    if (!data || n < 1 || n > menu_item_count(menu)) return nullptr;
    return static_cast<const uint8_t*>(data[n]);
}

int16_t group_of(const Menu* menu) {
    for (int16_t i = 0; i < GROUPS; i++)
        if (menu && side_bar_list[i] == menu) return i;
    return -1;
}

Rect make_rect(int32_t left, int32_t top, int32_t width, int32_t height) {
    return {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(left + width),
            static_cast<int16_t>(top + height)};
}

Rect offset_rect(const Rect& r, int16_t dx, int16_t dy) {
    return make_rect(r.left + dx, r.top + dy, r.right - r.left, r.bottom - r.top);
}

bool same_rect(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool inside(Point p, const Rect& r) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The drawing below uses the 3D look whatever look the caller had.
struct LookOf3d {
    uint8_t saved = menu_look_3d;
    LookOf3d() { set_menu_look(255); }
    ~LookOf3d() { set_menu_look(saved); }
};

// ---------------------------------------------------------------- layout

struct PaletteRow {
    int16_t group;  // side-bar index
    int16_t top;
};

struct PaletteLayout {
    std::array<PaletteRow, GROUPS> rows;
    int16_t count;
    int16_t inset;  // 0 with a single row
    int16_t width, height;  // 0 x 0 with no row
};

int16_t row_width(const Menu* menu) {
    return colours(menu) ? COLOUR_WIDTH : static_cast<int16_t>(cell_count(menu) * ICON_PITCH + GAP + BEVEL_PIXEL);
}

int16_t row_height(const Menu* menu) { return colours(menu) ? COLOUR_HEIGHT : ICON_PITCH; }

PaletteLayout lay_out_palette(const Groups& groups) {
    PaletteLayout layout{};
    int16_t widest = 0, y = 0;
    bool icon_rows = false;
    for (int16_t i = 0; i < GROUPS; i++) {
        const Menu* menu = group_menu(i);
        if (!groups[i] || !menu) continue;
        layout.rows[layout.count++] = {i, y};
        widest = std::max(widest, row_width(menu));
        y = static_cast<int16_t>(y + row_height(menu));
        icon_rows = icon_rows || !colours(menu);
    }
    if (layout.count == 0) return layout;
    layout.inset = layout.count >= 2 ? INSET : 0;
    layout.width = static_cast<int16_t>(widest + layout.inset);
    layout.height = static_cast<int16_t>(y + (icon_rows ? GAP + BEVEL_PIXEL : 0));
    return layout;
}

Rect cell_rect(const PaletteLayout& layout, const PaletteRow& row, int16_t n) {
    const int16_t left = static_cast<int16_t>(layout.inset + GAP), top = static_cast<int16_t>(row.top + GAP);
    if (colours(group_menu(row.group)))
        return make_rect(left + (n - 1) % COLOUR_COLUMNS * COLOUR_PITCH, top + (n - 1) / COLOUR_COLUMNS * COLOUR_PITCH,
                         COLOUR_CELL, COLOUR_CELL);
    return make_rect(left + (n - 1) * ICON_PITCH, top, ICON_CELL, ICON_CELL);
}

// Beside the row's first line of cells, centred on it.
Rect remove_box_rect(const PaletteRow& row) {
    const int16_t cell = colours(group_menu(row.group)) ? COLOUR_CELL : ICON_CELL;
    return make_rect(GAP, row.top + GAP + (cell - REMOVE_BOX) / 2, REMOVE_BOX, REMOVE_BOX);
}

const PaletteRow* row_of_group(const PaletteLayout& layout, int16_t group) {
    for (int16_t i = 0; i < layout.count; i++)
        if (layout.rows[i].group == group) return &layout.rows[i];
    return nullptr;
}

// What a local point of the palette lies on: a cell (cell > 0), a remove
// box (remove set), or nothing (group -1).
struct PaletteSpot {
    int16_t group = -1;
    int16_t cell = 0;
    bool remove = false;
};

PaletteSpot spot_at(const PaletteLayout& layout, Point p) {
    for (int16_t i = 0; i < layout.count; i++) {
        const PaletteRow& row = layout.rows[i];
        if (layout.inset && inside(p, remove_box_rect(row))) return {row.group, 0, true};
        for (int16_t n = 1; n <= cell_count(group_menu(row.group)); n++)
            if (inside(p, cell_rect(layout, row, n))) return {row.group, n, false};
    }
    return {};
}

// --------------------------------------------------------------- drawing

Point content_origin() {
    const Rect c = get_window_content_rect(palette_window);
    return {c.left, c.top};
}

// Cell n of a row at its place on the screen, pressed or raised; answers
// where it was drawn.
Rect draw_cell(const PaletteLayout& layout, const PaletteRow& row, int16_t n, bool pressed) {
    const Menu* menu = group_menu(row.group);
    const Point o = content_origin();
    const Rect r = offset_rect(cell_rect(layout, row, n), o.x, o.y);
    if (colours(menu)) draw_check_square(pressed ? 255 : 0, r.left, r.top, static_cast<uint8_t>(n), COLOUR_CELL, 0);
    else draw_icon_button(r.left, r.top, cell_icon(menu, n), pressed ? 255 : 0);
    return r;
}

void draw_remove_box(const PaletteRow& row) {
    const Point o = content_origin();
    const Rect r = offset_rect(remove_box_rect(row), o.x, o.y);
    draw_raster_rect(RECT_CLEAR, COORD_SCREEN, r.left, r.top, r.right, r.bottom, COLOUR_WHITE);
    draw_raster_rect(RECT_FRAME, COORD_SCREEN, r.left, r.top, r.right, r.bottom, COLOUR_BLACK);
}

void draw_row(const PaletteLayout& layout, const PaletteRow& row) {
    const Menu* menu = group_menu(row.group);
    if (layout.inset) draw_remove_box(row);
    for (int16_t n = 1; n <= cell_count(menu); n++) draw_cell(layout, row, n, n == menu->current);
}

// The off-screen copy takes the pixels of a screen rectangle as the screen
// shows them, so that the save-under puts them back and not older ones.
void keep_in_screen_copy(const Rect& r) {
    CellValue* copy = raster_buffers.screen_copy;
    constexpr int32_t CELLS_PER_ROW = 80, ROWS = SCREEN_CELLS / CELLS_PER_ROW;
    const int32_t left = std::max<int32_t>(r.left, 0), right = std::min<int32_t>(r.right, CELLS_PER_ROW * 8);
    const int32_t top = std::max<int32_t>(r.top, 0), bottom = std::min<int32_t>(r.bottom, ROWS);
    if (!copy || left >= right || top >= bottom) return;
    hide_mouse_cursor();
    set_vga_colour(0);
    for (int32_t y = top; y < bottom; y++)
        for (int32_t column = left >> 3; column <= (right - 1) >> 3; column++) {
            uint8_t bits = 0xFF;
            if (column == left >> 3) bits &= left_edge_mask(left);
            if (column == (right - 1) >> 3) bits &= right_edge_mask(right - 1);
            const CellValue planes = CellValue{bits} * 0x01010101u;
            const int32_t cell = y * CELLS_PER_ROW + column;
            copy[cell] = (copy[cell] & ~planes) | (read_vga_cell(cell) & planes);
        }
    vga_reset_registers();
    show_mouse_cursor();
}

// ------------------------------------------------------------- choices

void make_current(Menu* menu, int16_t item) {
    menu->current = item;
    if (const void** data = menu_data_array(menu)) data[0] = data[item];
}

// The plot target and mode of a caller that is drawing, kept across the
// drawing of cells and buttons, which go straight to the screen.
struct KeptPlotMode {
    int16_t target = raster.target;
    uint8_t temporary = raster.temporary;
    ~KeptPlotMode() {
        raster.target = target;
        raster.temporary = temporary;
    }
};

// The group's choice becomes `item`: in the palette's row when the row is
// shown (on the screen and in the off-screen copy), and on its side-bar
// button.
void select_group_item(int16_t group, int16_t item) {
    Menu* menu = group_menu(group);
    if (!tool_bar_window || !menu || item < 1 || item > cell_count(menu)) return;
    if (palette_window && menu->current == item) return;
    const KeptPlotMode kept;
    const PaletteLayout layout = lay_out_palette(menu_state.shown);
    const PaletteRow* row = palette_window ? row_of_group(layout, group) : nullptr;
    if (!row) {
        make_current(menu, item);
    } else {
        const LookOf3d look;
        const int16_t old = menu->current;
        if (old >= 1 && old <= cell_count(menu)) keep_in_screen_copy(draw_cell(layout, *row, old, false));
        make_current(menu, item);
        keep_in_screen_copy(draw_cell(layout, *row, item, true));
    }
    if (side_bar_window && menu->proc) {
        int16_t result = 0;
        Point point = {0, 0};
        menu->proc(menu, MenuTitleDraw, 0, &result, &point);
    }
}

// ------------------------------------------------------------- outline

ScreenSaveBlock outline_save_under;
Rect outline_rect;

}  // namespace

// ------------------------------------------------------------------ palette

void palette_clamp_rect() {
    Rect& r = palette_rect;
    int16_t dx = 0, dy = 0;
    if (r.left < LEFT_LIMIT) dx = static_cast<int16_t>(LEFT_LIMIT - r.left);
    if (const int16_t top = static_cast<int16_t>(bar_height() + TOP_BELOW_BARS); r.top < top)
        dy = static_cast<int16_t>(top - r.top);
    r = offset_rect(r, dx, dy);
    const int16_t bottom = message_window ? BOTTOM_LIMIT_WITH_MESSAGES : BOTTOM_LIMIT;
    r = offset_rect(r, static_cast<int16_t>(std::min(0, RIGHT_LIMIT - r.right)),
                    static_cast<int16_t>(std::min(0, bottom - r.bottom)));
}

// The palette always takes the size of its rows: a group added to a palette
// that stays where it is makes it grow.
void palette_rebuild(uint8_t reposition) {
    palette_outline_hide();
    if (reposition && palette_window) {
        const Point at = content_origin();
        palette_rect = offset_rect(palette_rect, static_cast<int16_t>(at.x - palette_rect.left),
                                   static_cast<int16_t>(at.y - palette_rect.top));
    }
    const PaletteLayout layout = lay_out_palette(menu_state.shown);
    if (layout.width == 0) {
        dispose_window(palette_window);
        return;
    }
    palette_rect = make_rect(palette_rect.left, palette_rect.top, layout.width, layout.height);
    palette_clamp_rect();
    const Rect& r = palette_rect;
    if (palette_window) {
        move_window(palette_window, r.left, r.top);
        size_window(palette_window, layout.width, layout.height);
    } else {
        Window* w = new_window(r, 6);
        if (!w) return;
        w->role = ROLE_PALETTE;
        w->floating = 255;
        palette_window = w;
        show_window(w);
    }
    // The rows may have changed even where the size did not.
    post_update_event(palette_window);
}

void palette_draw() {
    if (!palette_window) return;
    const LookOf3d look;
    raster.target = 1;
    raster.temporary = 0;
    const Rect c = get_window_content_rect(palette_window);
    draw_raster_rect(RECT_FILL, COORD_SCREEN, c.left, c.top, c.right, c.bottom, COLOUR_FACE);
    const PaletteLayout layout = lay_out_palette(menu_state.shown);
    for (int16_t i = 0; i < layout.count; i++) draw_row(layout, layout.rows[i]);
}

// `where` is local to the current port. The cell under the pointer becomes
// its group's choice as the pointer moves; the last cell passed over
// answers. A remove box passed over hides its row at the release.
int32_t palette_click(Point where) {
    Window* palette = palette_window;
    if (!palette) return 0;
    Port* saved = nullptr;
    get_port(&saved);
    const bool saved_is_palette = saved == &palette->port;
    const Point screen = local_to_global(where);
    set_port(&palette->port);
    Point p = global_to_local(screen);
    const PaletteLayout layout = lay_out_palette(menu_state.shown);
    int32_t command = 0;
    int16_t removed = -1;
    {
        const LookOf3d look;
        for (;;) {
            const PaletteSpot spot = spot_at(layout, p);
            if (spot.remove) removed = spot.group;
            if (spot.cell > 0) {
                select_attribute_item(spot.group, spot.cell);
                command = int32_t{group_menu(spot.group)->id} << 16 | spot.cell;
            }
            if (!is_mouse_button_down()) break;
            wait_for_input();
            get_mouse_position(&p);
        }
    }
    if (removed >= 0) {
        menu_state.shown[removed] = 0;
        palette_rebuild(255);
    }
    if (!saved_is_palette) set_port(saved);
    else if (palette_window) set_port(&palette_window->port);
    else if (drawing_window) set_port(&drawing_window->port);
    return command;
}

void select_colour(int16_t cell) { select_group_item(0, cell); }

void select_attribute_item(int16_t menu_index, int16_t item) { select_group_item(menu_index, item); }

// The attribute bits of each palette group, in side-bar order.
void palette_groups(int16_t selector) {
    static constexpr std::array<int16_t, 8> group_bits = {0x0004 | 0x0200, 0x01, 0x02, 0x08, 0x10, 0x20, 0x40, 0x80};
    for (std::size_t i = 0; i < group_bits.size(); ++i) menu_state.shown[i] = (selector & group_bits[i]) ? 255 : 0;
    palette_rebuild(255);
    palette_closed = 0;
}

// -------------------------------------------------------------- outline

// The outline has the size the palette would take with the menu's group
// added, at the point, kept where the palette may stand; it becomes the
// palette's place, where the menu tracking rebuilds it at the release.
void palette_outline_show(uint8_t hide, Point point, Menu* menu) {
    const int16_t group = group_of(menu);
    const int16_t bars = bar_height();
    if (hide || preview_item != 0 || group < 0 || point.y <= bars + OUTLINE_BELOW_BARS || point.x <= bars + 1) {
        palette_outline_hide();
        return;
    }
    Groups groups = menu_state.shown;
    groups[group] = 255;
    const PaletteLayout layout = lay_out_palette(groups);
    palette_rect = make_rect(point.x, point.y, layout.width, layout.height);
    palette_clamp_rect();
    if (menu_state.outline_shown && same_rect(palette_rect, outline_rect)) return;
    palette_outline_hide();
    outline_rect = palette_rect;
    save_screen_area(COORD_SCREEN, outline_rect, &outline_save_under);
    menu_state.outline_shown = 255;
    palette_outline_draw();
}

void palette_outline_draw() {
    if (!menu_state.outline_shown) return;
    raster.target = 1;
    raster.temporary = 0;
    const Rect& r = outline_rect;
    draw_raster_rect(RECT_FRAME, COORD_SCREEN, r.left, r.top, r.right, r.bottom, COLOUR_BLACK);
}

void palette_outline_hide() {
    if (!menu_state.outline_shown) return;
    restore_screen_area(&outline_save_under);
    menu_state.outline_shown = 0;
}
