// The tool bar's eleven tool groups, the two operations that add one tool
// to a group, the eight attribute buttons down the side bar, and the Trash.
//
// A tool is shown by its icon and named by its name; the name's pointer
// (the table's own text) identifies the tool in the menus.
#include <string_view>

#include "figure/figure.h"
#include "shell/menu_bar.h"
#include "shell/toolbox/toolbox.h"

namespace {

// Rows of the attribute-tool table.
enum : int8_t {
    POINTER, ROTATE, DILATE, ROTATE_DILATE, ANIMATION, MULTIPLE_ANIMATION, TRACE, FIX_FREE, HIDE_SHOW,
    THICKNESS, DASH, APPEARANCE, COLOUR, FILL, SHOW_AXES, INITIAL_OBJECT, FINAL_OBJECT, DEFINE_MACRO,
};

enum : uint8_t { NO_TOOL, FROM_KIND, FROM_ATTRIBUTE };

struct Tool {
    uint8_t source;  // NO_TOOL ends a group's row
    int8_t row;      // of tool_kinds or of attribute_tools
    uint8_t gap;     // first tool: the group's gap; later ones: the space above the item
};

constexpr uint8_t GAP = 2;  // 10 pixels before a group, 6 above an item

constexpr Tool take_kind(int16_t row, uint8_t gap = 0) { return {FROM_KIND, static_cast<int8_t>(row), gap}; }
constexpr Tool take_attribute(int8_t row, uint8_t gap = 0) { return {FROM_ATTRIBUTE, row, gap}; }

struct ToolGroup {
    int16_t id;
    Tool tools[10];
};

// The start-up tool bar, group by group, each group's tools in list order.
constexpr ToolGroup tool_groups[] = {
    {128, {take_attribute(POINTER), take_attribute(ROTATE, GAP), take_attribute(DILATE), take_attribute(ROTATE_DILATE)}},
    {129, {take_kind(KIND_PT, GAP), take_kind(KIND_PT_ON), take_kind(KIND_INT)}},
    {130, {take_kind(KIND_LINE), take_kind(KIND_SEG), take_kind(KIND_RAY), take_kind(KIND_VEC), take_kind(KIND_TR, GAP), take_kind(KIND_POL), take_kind(KIND_POLREG)}},
    {131, {take_kind(KIND_CIR), take_kind(KIND_ARC), take_kind(KIND_CON)}},
    {132, {take_kind(KIND_PERP, GAP), take_kind(KIND_PAR), take_kind(KIND_MID), take_kind(KIND_PBISS), take_kind(KIND_BISS), take_kind(KIND_S2VECT), take_kind(KIND_COMPAS, GAP), take_kind(KIND_TRANSF), take_kind(KIND_LOCUS, GAP), take_kind(KIND_REDEFINE, GAP)}},
    {133, {take_kind(KIND_REFL), take_kind(KIND_SYM), take_kind(KIND_TRAN, GAP), take_kind(KIND_ROT), take_kind(KIND_DIL), take_kind(KIND_INV, GAP)}},
    {134, {take_attribute(INITIAL_OBJECT), take_attribute(FINAL_OBJECT), take_attribute(DEFINE_MACRO)}},
    {135, {take_kind(KIND_COL_CHECK, GAP), take_kind(KIND_PAR_CHECK), take_kind(KIND_PERP_CHECK), take_kind(KIND_EQUI_CHECK), take_kind(KIND_ISON_CHECK)}},
    {136, {take_kind(KIND_LGTH), take_kind(KIND_AREA), take_kind(KIND_SLO), take_kind(KIND_ANGVAL), take_kind(KIND_EQCO), take_kind(KIND_FORMULA), take_kind(KIND_TABLE)}},
    {137, {take_kind(KIND_LABEL, GAP), take_kind(KIND_TEXT), take_kind(KIND_NUM), take_kind(KIND_ANGLE, GAP), take_attribute(FIX_FREE), take_attribute(TRACE), take_attribute(ANIMATION), take_attribute(MULTIPLE_ANIMATION)}},
    {138, {take_attribute(HIDE_SHOW), take_attribute(COLOUR), take_attribute(FILL), take_attribute(THICKNESS), take_attribute(DASH), take_attribute(APPEARANCE), take_attribute(SHOW_AXES, GAP), take_kind(KIND_AXES), take_kind(KIND_GRID)}},
};

// The side-bar buttons after the colour button: icons taken in order from
// the settings icon file, the first being the current choice.
constexpr int16_t icon_button_items[7] = {3, 3, 5, 3, 4, 4, 4};
constexpr int16_t ATTRIBUTE_TOP_EXTRA = 20;  // between the tool bar and the first attribute button

// ------------------------------------------------------------ Trash icons

// Logical colours 0..15, as the icon files write them.
constexpr std::string_view LEGEND = ".YORMPBCGDNTLSK#";
using IconRows = const char* const[16];

constexpr IconRows empty_trash = {
    "................",
    "......####......",
    ".....#....#.....",
    "..############..",
    "..#LLLLLLLLLL#..",
    "..############..",
    "...#........#...",
    "...#.K.K.K.K#...",
    "...#.K.K.K.K#...",
    "...#.K.K.K.K#...",
    "...#.K.K.K.K#...",
    "...#.K.K.K.K#...",
    "...#.K.K.K.K#...",
    "...#........#...",
    "...##########...",
    "................",
};

constexpr IconRows full_trash = {
    "...##....##.....",
    "..#..#..#..#....",
    "..#...##...#....",
    "..############..",
    "..#LLLLLLLLLL#..",
    "..############..",
    "...#SSSSSSSS#...",
    "...#SKSKSKSK#...",
    "...#SKSKSKSK#...",
    "...#SKSKSKSK#...",
    "...#SKSKSKSK#...",
    "...#SKSKSKSK#...",
    "...#SKSKSKSK#...",
    "...#SSSSSSSS#...",
    "...##########...",
    "................",
};

// Each row is two 32-bit little-endian words of eight pixels, the leftmost
// pixel in the word's top four bits.
constexpr void pack_icon(IconRows rows, uint8_t* out) {
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) {
            const auto colour = static_cast<uint8_t>(LEGEND.find(rows[y][x]));
            const int j = x % 8;
            uint8_t& byte = out[y * 8 + (x / 8) * 4 + 3 - j / 2];
            byte = static_cast<uint8_t>(j % 2 == 0 ? (byte & 0x0F) | colour << 4 : (byte & 0xF0) | colour);
        }
}

constexpr std::array<uint8_t, 2 * ICON_BYTES> pack_trash_icons() {
    std::array<uint8_t, 2 * ICON_BYTES> icons{};
    pack_icon(empty_trash, icons.data());
    pack_icon(full_trash, icons.data() + ICON_BYTES);
    return icons;
}

// ------------------------------------------------------------ tools

// A button shows a blank face rather than none, so it stays a button.
const uint8_t* icon_or_blank(const uint8_t* icon) { return icon ? icon : icon_at(nullptr, 0, 0); }

// False when memory ran out for the button or the item.
bool add_tool(int16_t id, const uint8_t* icon, const char* name, uint8_t gap) {
    if (!name) return true;
    icon = icon_or_blank(icon);
    if (Menu* menu = menu_by_id(id)) return menu->kind != MENU_LIST || insert_menu_item(menu, icon, name, -1, gap);
    const MenuMetrics& m = menu_metrics;
    Menu* menu = create_menu(id, icon, name, m.bar_margin, m.tool_row_top, MENU_LIST);
    if (!menu) return false;
    menu->group_gap = gap;
    menu_list_append(menu);
    if (menu_by_id(id) != menu) {  // no room in the list
        free_menu(menu, 0);
        return false;
    }
    return insert_menu_item(menu, icon, name, -1, 0);
}

bool add_table_tool(int16_t id, const Tool& tool) {
    if (tool.source == FROM_KIND) return add_tool_to_toolbar(id, &tool_kinds[tool.row], tool.gap);
    return add_tool_to_toolbar_by_field(id, &attribute_tools[tool.row], tool.gap);
}

// Frees the tool list; the Trash, appended while the editor runs, is kept.
void free_tool_list() {
    if (!tool_menu_list) return;
    int16_t n = 0;
    while (tool_menu_list[n]) n++;
    if (n > 0 && tool_menu_list[n - 1] == trash_menu) tool_menu_list[n - 1] = nullptr;
    free_menu_list(0);
}

}  // namespace

Menu* trash_menu;
constinit const std::array<uint8_t, 2 * ICON_BYTES> trash_icons = pack_trash_icons();

bool add_macro_to_tool_bar(ToolKind* macro) {
    if (!add_tool_to_toolbar(MACRO_GROUP, macro, 0)) return false;
    Port* kept = nullptr;
    get_port(&kept);  // the bar draws in a port of its own
    init_menu_bar_tools();
    set_port(kept);
    return true;
}

bool add_tool_to_toolbar(int16_t id, ToolKind* kind, uint8_t gap) {
    return !kind || add_tool(id, kind->icon, kind->name, gap);
}

bool add_tool_to_toolbar_by_field(int16_t id, AttributeTool* tool, uint8_t gap) {
    return !tool || add_tool(id, tool->icon, tool->name, gap);
}

bool build_tool_bar() {
    free_tool_list();
    bool built = true;
    for (const ToolGroup& group : tool_groups)
        for (const Tool& tool : group.tools) {
            if (tool.source == NO_TOOL) break;
            built = add_table_tool(group.id, tool) && built;
        }
    return built;
}

// Down the attribute column from just below the tool bar, one icon cell
// and a gap apart: the colour button, then the icon buttons THICKNESS_MENU to TEXT_STYLE_MENU.
bool build_attribute_buttons() {
    if (side_bar_list[0]) return true;
    const MenuMetrics& m = menu_metrics;
    const auto x = static_cast<int16_t>(m.bar_margin + m.attribute_inset);
    auto y = static_cast<int16_t>(2 * m.bar_margin + m.tool_bar_height + ATTRIBUTE_TOP_EXTRA);
    const auto pitch = static_cast<int16_t>(m.icon_cell + m.attribute_pitch_extra);
    size_t built = 0;
    bool complete = true;
    auto lay_out = [&](Menu* menu) {
        int16_t result = 0;
        Point point = {0, 0};
        menu->proc(menu, MenuLayout, 0, &result, &point);
        side_bar_list[built++] = menu;
    };
    if (Menu* colours = create_menu(COLOUR_MENU, nullptr, nullptr, x, y, MENU_COLOUR_CELLS)) lay_out(colours);
    else complete = false;
    int32_t icon = 0;
    for (int16_t k = 0; k < 7; k++) {
        y = static_cast<int16_t>(y + pitch);
        const uint8_t* first = icon_at(setting_icons, setting_icon_count, icon);
        Menu* menu = create_menu(static_cast<int16_t>(THICKNESS_MENU + k), first, nullptr, x, y, MENU_ICON_CHOICE);
        for (int16_t n = 0; n < icon_button_items[k] && menu; n++) {
            if (insert_menu_item(menu, icon_at(setting_icons, setting_icon_count, icon + n), nullptr, -1, 0)) continue;
            free_menu(menu, 0);  // a button short of a choice is none
            menu = nullptr;
        }
        icon += icon_button_items[k];
        complete = complete && menu;
        if (!menu) continue;
        menu->current = 1;
        lay_out(menu);
    }
    side_bar_list[built] = nullptr;
    return complete;
}

// At the right end of the tool row, two icon cells from the edge.
Menu* create_trash_menu() {
    const MenuMetrics& m = menu_metrics;
    const auto x = static_cast<int16_t>(640 - m.bar_margin - 2 * m.icon_cell);
    return create_menu(TRASH_MENU, trash_icons.data(), "Trash", x, m.tool_row_top, MENU_LIST);
}

bool show_trash_icon(Menu* trash) {
    const void** data = trash ? menu_data_array(trash) : nullptr;
    if (!data) return false;
    const void* icon = trash_icons.data() + (menu_item_count(trash) > 0 ? ICON_BYTES : 0);
    const bool changed = data[0] != icon;
    data[0] = icon;
    if (trash->item_texts) trash->item_texts[0] = "Trash";
    return changed;
}

bool build_trash() {
    if (!trash_menu) trash_menu = create_trash_menu();
    return trash_menu != nullptr;
}
