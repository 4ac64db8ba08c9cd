/*
 * Builds the program's menus, tool bar and side bar and checks them through their data, their
 * pixels and their answers to mouse and keys. MenuBarBuild sets up the screen, the fonts and the
 * tool table, builds the bars and frees them afterwards; the fixtures derived from it add a drawn
 * side bar, scripted mouse input or scripted keys. The lists and flags are globals of the program,
 * so what a test changes has to be put back before the next one. Colours are compared as device
 * values read from the screen.
 */
#include <gtest/gtest.h>

#include "shell/toolbox/toolbox_internal.h"
#include "tests/support/program_screen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "figure/figure.h"
#include "platform/bios.h"
#include "platform/extender.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "platform/vga.h"
#include "shell/menu_bar.h"
#include "shell/shell.h"
#include "shell/toolbox/toolbox.h"
#include "view/view.h"

namespace {

constexpr uint8_t BLACK_DEVICE = 0;
constexpr uint8_t WHITE_DEVICE = 15;
constexpr uint8_t FACE_DEVICE = 7;

// Packs a choice as the tracking returns it, the menu id in the high word and the item in the low
// word: code(130, 7) is 0x00820007.
constexpr int32_t code(int32_t menu, int32_t item) { return menu << 16 | item; }

std::string cp(const char* utf8) { return cp437_from_utf8(utf8); }

std::string text_of(const Menu* m, int16_t n) {
    return m->item_texts && m->item_texts[n] ? m->item_texts[n] : "(none)";
}

// Sends one operation to the menu's own proc. The result is both input and output, so its starting
// value can matter, as it does in hit. The point is this function's own copy, so what the proc
// writes there is lost; op_point is the variant that returns it.
int16_t op(Menu* m, int16_t code, int16_t item = 0, int16_t result = 0, Point point = {0, 0}) {
    m->proc(m, code, item, &result, &point);
    return result;
}

Point op_point(Menu* m, int16_t code, int16_t item) {
    int16_t result = 0;
    Point point = {0, 0};
    m->proc(m, code, item, &result, &point);
    return point;
}

// MenuHit reads the result on entry: 0 asks about the open pull-down, -1 asks about a closed menu,
// which answers for its button alone.
int16_t hit(Menu* m, Point p, bool open) { return op(m, MenuHit, 0, open ? 0 : -1, p); }

// The device colour of pixel (x, y) of a 16 x 16 icon drawn over white.
uint8_t icon_pixel(const uint8_t* icon, int x, int y) {
    // A row is 8 bytes: two little-endian words of eight 4-bit pixels, with the leftmost pixel in
    // the top four bits. Pixel (10, 2) is in the word at byte 2 * 8 + 4 = 20, and is shifted down
    // by 28 - 4 * 2 = 20 bits.
    const uint8_t* word = icon + y * 8 + (x / 8) * 4;
    const uint32_t pixels = uint32_t{word[0]} | uint32_t{word[1]} << 8 | uint32_t{word[2]} << 16 | uint32_t{word[3]} << 24;
    return colour_map[pixels >> (28 - 4 * (x % 8)) & 0x0F];
}

::testing::AssertionResult face_shows_icon(int16_t x, int16_t y, const uint8_t* icon) {
    // Stops at the first wrong pixel so that the message can name it. Background pixels count too,
    // so this suits icons drawn over white but not the tool buttons, whose background is
    // FACE_DEVICE.
    for (int row = 0; row < 16; row++)
        for (int column = 0; column < 16; column++)
            if (vga_pixel(x + column, y + row) != icon_pixel(icon, column, row))
                return ::testing::AssertionFailure() << "pixel (" << column << ", " << row << ") of the face";
    return ::testing::AssertionSuccess();
}

// Menu lists end with a null entry, so the five-entry menu_bar_list counts 4. A null list counts
// 0.
int16_t list_count(MenuList list) {
    int16_t n = 0;
    while (list && list[n]) n++;
    return n;
}

// The program's white screen and fonts, the tool tables, and the bars as
// start-up builds them; everything built is freed again.
class MenuBarBuild : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        // The tool table keeps the icons in place when it was first built.
        ASSERT_TRUE(load_program_fonts());
        ASSERT_TRUE(init_tool_table());
        // The address of row 0's icon stands for the whole table. If the icons now lie elsewhere,
        // the table's icon pointers no longer match what icon_at returns and the pointer
        // comparisons in the tests would fail for no fault of the bars. The skip returns from
        // SetUp before anything is built.
        if (attribute_tools[0].icon != icon_at(tool_icons, tool_icon_count, 0))
            GTEST_SKIP() << "the icons were loaded again after the tool table was built";
        build_menus_and_toolbar();
        ASSERT_NE(tool_menu_list, nullptr);
        ASSERT_NE(trash_menu, nullptr);
    }
    // GoogleTest runs this after a skipped or failed SetUp as well, so it cannot count on finished
    // bars. The window pointers are cleared after disposal to keep the next building from finding
    // old windows, and the look goes back to 255 because one test switches it to 0.
    void TearDown() override {
        palette_close();  // a group torn off its button makes one
        free_bars();
        for (Window** w : {&tool_bar_window, &side_bar_window}) {
            dispose_window(*w);
            *w = nullptr;
        }
        preview_item = 0;
        no_preview = 0;
        set_menu_look(255);
    }
    static void free_bars() {
        free_every_menu();
    }
};

// Memory running out at any allocation of the building (and for good)
// reaches start-up as a failure, and what was built stands on its own.
TEST_F(MenuBarBuild, MemoryRunningOutAnywhereInTheBuildingIsReported) {
    free_bars();
    // A complete building is counted first, so the loop below knows how many allocations there are
    // to fail.
    const long before = extender_allocation_count();
    ASSERT_TRUE(build_menus_and_toolbar());
    const long allocations = extender_allocation_count() - before;
    ASSERT_GT(allocations, 20);
    for (long n = 1; n <= allocations; n++) {
        free_bars();
        // Allocations fail from number n on: with n = 1 nothing can be allocated, with n =
        // allocations just the last one is refused. A single failure would not do, since mem_alloc
        // can give up a reserve block and succeed on its retry. The bars are freed before this is
        // armed, so that freeing is not disturbed.
        extender_fail_allocations_from(static_cast<int>(n));
        EXPECT_FALSE(build_menus_and_toolbar()) << "allocation " << n;
        extender_fail_allocations_from(0);
        extender_fail_all_allocations(false);
        // A half-built bar may hold fewer than four menus, but a menu that reached the list must
        // already have its texts.
        for (Menu* m : menu_bar_list) {
            if (!m) break;
            EXPECT_NE(m->item_texts, nullptr) << "allocation " << n;
        }
    }
    free_bars();
    EXPECT_TRUE(build_menus_and_toolbar());
}

// ------------------------------------------------------------ text menus

TEST_F(MenuBarBuild, TheFourTextMenusHoldTheirItemsSeparatorsAndMnemonics) {
    struct Item {
        const char* text;
        // The gap is stored as a small number and menu_item_gap returns three times that: 3 reads
        // back as 9 in these menus, and the 2 used in the tool groups as 6.
        uint8_t gap;  // 3 after a separator
    };
    struct Case {
        int16_t id;
        const char* title;
        uint8_t title_key;
        // One letter per item, in item order, so the length must equal the item count. Letters may
        // repeat: in "nagcrmais" the 'a' stands for items 2 and 7, and typing it chooses item 2.
        const char* item_keys;
        std::vector<Item> items;
    } cases[] = {
        {1, "Archivo", 'A', "nagcrmais",
         {{"Nuevo:Ctrl+N", 0}, {"Abrir...:Ctrl+O", 0}, {"Guardar:Ctrl+S", 3}, {"Guardar como...", 0},
          {"Recuperar", 0}, {"Mostrar página...", 3}, {"Preparar página...", 0}, {"Imprimir...:Ctrl+P", 0},
          {"Salir:Ctrl+Q", 3}}},
        {2, "Edición", 'E', "hcpgbsrg",
         {{"Deshacer/Rehacer:Ctrl+Z", 0}, {"Cortar:Ctrl+X", 3}, {"Copiar:Ctrl+C", 0}, {"Pegar:Ctrl+V", 0},
          {"Borrar", 0}, {"Seleccionar todo:Ctrl+A", 0}, {"Revisar construcción", 3},
          {"Regenerar dibujo:Ctrl+F", 0}}},
        {3, "Opciones", 'O', "mpc",
         {{"Ocultar/Mostrar atributos", 0}, {"Preferencias...", 0}, {"Configuración de herramientas", 0}}},
        {4, "Ayuda", 'y', "ac", {{"Ayuda:F1", 0}, {"Acerca de Plexo II...", 3}}},
    };
    ASSERT_EQ(list_count(menu_bar_list.data()), 4);
    // text_width measures in the selected font, so the menu font has to be chosen before the title
    // positions are added up.
    select_menu_font(15);
    int16_t x = 18;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const Menu* m = menu_bar_list[c.id - 1];
        EXPECT_EQ(m->id, c.id);
        EXPECT_EQ(m->kind, MENU_LIST);
        EXPECT_FALSE(menu_has_data(m));
        EXPECT_EQ(text_of(m, 0), cp(c.title));
        EXPECT_EQ(m->origin_x, x);
        EXPECT_EQ(m->origin_y, 2);
        EXPECT_EQ(m->title_key, c.title_key);
        EXPECT_STREQ(m->item_keys, c.item_keys);
        ASSERT_EQ(menu_item_count(m), static_cast<int16_t>(c.items.size()));
        EXPECT_EQ(std::strlen(m->item_keys), c.items.size());
        for (int16_t n = 1; n <= menu_item_count(m); n++) {
            EXPECT_EQ(text_of(m, n), cp(c.items[n - 1].text)) << "item " << n;
            EXPECT_EQ(menu_item_gap(m, n), 3 * c.items[n - 1].gap) << "item " << n;
        }
        // A title starts 14 pixels after the end of the one before it. If the first were 56 pixels
        // wide, the second would start at 18 + 56 + 14 = 88.
        x = static_cast<int16_t>(x + text_width(m->item_texts[0]) + 14);
    }
}

// Every shortcut shown after an item's ':' is the key that yields that
// item's code, and every key of the shortcut table is shown by one item.
TEST_F(MenuBarBuild, EachShortcutShownYieldsItsItemsCode) {
    int shown = 0;
    for (const Menu* m : menu_bar_list) {
        if (!m) break;
        for (int16_t n = 1; n <= menu_item_count(m); n++) {
            const char* colon = std::strchr(m->item_texts[n], ':');
            if (!colon) continue;
            shown++;
            const std::string key = colon + 1;
            Event e{};
            e.type = KEY_DOWN;
            if (key == "F1") {
                e.message = 0x3B00;
            } else {
                ASSERT_EQ(key.rfind("Ctrl+", 0), 0u) << key;
                // "Ctrl+" takes characters 0 to 4, so key[5] is the letter; the assertion above
                // makes sure that the prefix is there before it is skipped.
                e.message = bios_code_with_ctrl(key[5]);
                e.modifiers = CTRL_KEY;
            }
            EXPECT_EQ(shortcut_to_command(e), code(m->id, n)) << m->item_texts[n];
        }
    }
    // Five in "Archivo", six in "Edición" and one in "Ayuda". Without this count the loop would
    // also pass if no item showed a shortcut.
    EXPECT_EQ(shown, 12);
    const Menu* file = menu_bar_list[0];
    EXPECT_EQ(text_of(file, 9), "Salir:Ctrl+Q");
}

// --------------------------------------------------------------- tool bar

TEST_F(MenuBarBuild, TheElevenToolGroupsHoldTheirToolsInOrderAtTheirPlaces) {
    struct Tool {
        const char* name;
        uint8_t gap;
    };
    struct Case {
        int16_t id;
        int16_t x;
        // Buttons are 24 pixels apart, and a gap of 2 adds 10 more before the button: group 129
        // stands at 3 + 24 + 10 = 37, and group 130, without a gap, at 37 + 24 = 61.
        uint8_t group_gap;
        std::vector<Tool> tools;
    } cases[] = {
        {128, 3, 0, {{"Puntero", 0}, {"Giro", 2}, {"Semejanza", 0}, {"Giro y semejanza", 0}}},
        {129, 37, 2, {{"Punto", 0}, {"Punto sobre objeto", 0}, {"Punto(s) de intersección", 0}}},
        {130, 61, 0,
         {{"Recta", 0}, {"Segmento", 0}, {"Semirrecta", 0}, {"Vector", 0}, {"Triángulo", 2}, {"Polígono", 0},
          {"Polígono regular", 0}}},
        {131, 85, 0, {{"Circunferencia", 0}, {"Arco", 0}, {"Cónica", 0}}},
        {132, 119, 2,
         {{"Recta perpendicular", 0}, {"Recta paralela", 0}, {"Punto medio", 0}, {"Mediatriz", 0},
          {"Bisectriz", 0}, {"Suma de vectores", 0}, {"Compás", 2}, {"Transferencia de medidas", 0},
          {"Lugar geométrico", 2}, {"Redefinir objeto", 2}}},
        {133, 143, 0,
         {{"Simetría axial", 0}, {"Simetría", 0}, {"Traslación", 2}, {"Rotación", 0}, {"Homotecia", 0},
          {"Inversión", 2}}},
        {134, 167, 0, {{"Objeto inicial", 0}, {"Objeto final", 0}, {"Definir macro", 0}}},
        {135, 201, 2,
         {{"Alineado", 0}, {"Paralelo", 0}, {"Perpendicular", 0}, {"Equidistante", 0}, {"Pertenece", 0}}},
        {136, 225, 0,
         {{"Distancia y longitud", 0}, {"Area", 0}, {"Pendiente", 0}, {"Angulo", 0},
          {"Ecuación y coordenadas", 0}, {"Calcular", 0}, {"Tabular", 0}}},
        {137, 259, 2,
         {{"Etiqueta", 0}, {"Comentarios", 0}, {"Edición numérica", 0}, {"Marca de ángulo", 2},
          {"Fijar / Liberar", 0}, {"Traza activada/desactivada", 0}, {"Animación", 0},
          {"Animación múltiple", 0}}},
        {138, 283, 0,
         {{"Ocultar/Mostrar", 0}, {"Color", 0}, {"Rellenar", 0}, {"Grosor", 0}, {"Punteado", 0},
          {"Modificar apariencia", 0}, {"Mostrar ejes", 2}, {"Nuevo ejes", 0}, {"Definir cuadrícula", 0}}},
    };
    ASSERT_EQ(list_count(tool_menu_list), 11);
    for (size_t g = 0; g < std::size(cases); g++) {
        const Case& c = cases[g];
        SCOPED_TRACE(c.id);
        const Menu* m = tool_menu_list[g];
        EXPECT_EQ(m->id, c.id);
        EXPECT_EQ(m->kind, MENU_LIST);
        EXPECT_EQ(m->origin_x, c.x);
        EXPECT_EQ(m->origin_y, 23);
        EXPECT_EQ(m->group_gap, c.group_gap);
        ASSERT_EQ(menu_item_count(m), static_cast<int16_t>(c.tools.size()));
        for (int16_t n = 1; n <= menu_item_count(m); n++) {
            const Tool& t = c.tools[n - 1];
            const std::string name = cp(t.name);
            EXPECT_EQ(text_of(m, n), name) << "item " << n;
            EXPECT_EQ(menu_item_gap(m, n), 3 * t.gap) << t.name;
            // The item is the table's own row: its name pointer and its icon.
            const char* own_name = nullptr;
            const uint8_t* own_icon = nullptr;
            // The tool kinds are searched first, then the attribute tools. The second search
            // returns a row counted from 1, with 0 or less for no match, hence row - 1. If neither
            // finds the name, own_name stays null and the comparison below fails.
            if (ToolKind* kind = find_tool_by_name(name.c_str(), 0)) own_name = kind->name, own_icon = kind->icon;
            else if (int16_t row = find_attribute_tool_by_name(name.c_str(), 0); row > 0)
                own_name = attribute_tools[row - 1].name, own_icon = attribute_tools[row - 1].icon;
            // EXPECT_EQ compares the addresses of char pointers, not their letters, so a copy of
            // the name would fail here.
            EXPECT_EQ(m->item_texts[n], own_name) << t.name;
            EXPECT_EQ(m->item_data[n], own_icon) << t.name;
        }
        // The face shows the first tool, which is the current one.
        EXPECT_EQ(m->item_texts[0], m->item_texts[1]);
        EXPECT_EQ(m->item_data[0], m->item_data[1]);
        EXPECT_EQ(menu_find_item(const_cast<Menu*>(m)), 1);
    }
}

TEST_F(MenuBarBuild, AddingToolsMakesNewButtonsAtTheEndAndSpacesLaterItems) {
    // An id without a button gets a new one at the right end; a further call with the same id adds
    // an item to it. Button 139 lands at 283 + 24 = 307 and button 140 at 307 + 24 + 10 = 341.
    add_tool_to_toolbar(139, &tool_kinds[KIND_PT], 0);
    add_tool_to_toolbar(140, &tool_kinds[KIND_CIR], 2);
    add_tool_to_toolbar_by_field(140, &attribute_tools[12], 2);  // "Color"
    add_tool_to_toolbar(140, &tool_kinds[KIND_ARC], 0);
    ASSERT_EQ(list_count(tool_menu_list), 13);
    Menu* plain = tool_menu_list[11];
    Menu* spaced = tool_menu_list[12];
    EXPECT_EQ(plain->id, 139);
    EXPECT_EQ(plain->origin_x, 283 + 24);
    EXPECT_EQ(spaced->id, 140);
    EXPECT_EQ(spaced->origin_x, 283 + 24 + 24 + 10);  // its first tool's gap: 10 pixels before it
    EXPECT_EQ(spaced->origin_y, 23);
    ASSERT_EQ(menu_item_count(spaced), 3);
    EXPECT_EQ(spaced->item_texts[0], tool_kinds[KIND_CIR].name);
    EXPECT_EQ(spaced->item_data[0], tool_kinds[KIND_CIR].icon);
    EXPECT_EQ(spaced->item_texts[1], tool_kinds[KIND_CIR].name);
    EXPECT_EQ(menu_item_gap(spaced, 1), 0);  // the first tool's gap went to the button
    EXPECT_EQ(spaced->item_texts[2], attribute_tools[12].name);
    EXPECT_EQ(menu_item_gap(spaced, 2), 6);
    EXPECT_EQ(spaced->item_texts[3], tool_kinds[KIND_ARC].name);
    EXPECT_EQ(menu_item_gap(spaced, 3), 0);
    EXPECT_EQ(menu_by_id(134)->origin_x, 167);  // the others stay where they were
}

TEST_F(MenuBarBuild, ToolsWithoutANameAndSideBarIdsAreRefused) {
    add_tool_to_toolbar(141, &tool_kinds[KIND_PREG], 0);  // the one kind without a name
    add_tool_to_toolbar(141, nullptr, 0);
    add_tool_to_toolbar_by_field(141, nullptr, 0);
    // The refused calls must not leave an empty button behind either.
    EXPECT_EQ(menu_by_id(141), nullptr);
    for (int16_t id = 1001; id <= 1008; id++) {
        const int16_t before = menu_item_count(menu_by_id(id));
        add_tool_to_toolbar(id, &tool_kinds[KIND_PT], 0);
        add_tool_to_toolbar_by_field(id, &attribute_tools[0], 0);
        EXPECT_EQ(menu_item_count(menu_by_id(id)), before) << id;
    }
    EXPECT_EQ(list_count(tool_menu_list), 11);
}

// The configuration editor's original settings: the bar is built again
// from scratch, the Trash it holds in the list survives, and the menus
// that are built once stay.
TEST_F(MenuBarBuild, BuildingAgainRebuildsOnlyTheToolBar) {
    // Copies of the pointers are kept, so the comparisons below prove that the very same menus are
    // still in the lists, not equal ones built anew.
    const std::array<Menu*, 5> bar = menu_bar_list;
    const std::array<Menu*, 9> side = side_bar_list;
    Menu* trash = trash_menu;
    add_tool_to_toolbar(130, &tool_kinds[KIND_PT], 2);
    add_tool_to_toolbar(139, &tool_kinds[KIND_PT], 2);
    // The Trash's x is saved before it joins the list and put back afterwards, so that it has its
    // own place whatever appending does to it.
    const int16_t trash_x = trash_menu->origin_x;
    menu_list_append(trash_menu);
    trash_menu->origin_x = trash_x;
    build_menus_and_toolbar();
    EXPECT_EQ(menu_bar_list, bar);
    EXPECT_EQ(side_bar_list, side);
    EXPECT_EQ(trash_menu, trash);
    EXPECT_EQ(trash_menu->id, TRASH_MENU);
    ASSERT_EQ(list_count(tool_menu_list), 11);
    // The tool added above made eight; the rebuilt group has its own seven again, and button 139
    // is gone.
    EXPECT_EQ(menu_item_count(menu_by_id(130)), 7);
    EXPECT_EQ(tool_menu_list[10]->origin_x, 283);
    EXPECT_EQ(menu_look_3d, 255);
}

// ------------------------------------------------ side bar and Trash

TEST_F(MenuBarBuild, TheAttributeButtonsStandDownTheSideBarWithTheSettingsIcons) {
    struct Case {
        int16_t id;
        int16_t kind;
        int16_t items;
        // The buttons take their icons one after another from a single sheet, so a start is the
        // sum of the counts before it: 3 + 3 + 5 = 11 for button 1005. The last one starts at 22
        // and has 4, which gives the 26 icons checked at the end.
        int32_t first_icon;
        // Left, top, right and bottom of the pull-down. It starts 22 pixels right of the button's
        // x and 3 above its y, and adds 3 pixels to the cells. Three icon cells of 24 reach 28 +
        // 72 + 3 = 103; the colours, five columns and three rows of 20, reach 28 + 100 + 3 = 131
        // and 51 + 60 + 3 = 114.
        Rect rect;
    } cases[] = {
        {1001, MENU_COLOUR_CELLS, 0, 0, {28, 51, 131, 114}},
        {1002, MENU_ICON_CHOICE, 3, 0, {28, 71, 103, 98}},
        {1003, MENU_ICON_CHOICE, 3, 3, {28, 91, 103, 118}},
        {1004, MENU_ICON_CHOICE, 5, 6, {28, 111, 151, 138}},
        {1005, MENU_ICON_CHOICE, 3, 11, {28, 131, 103, 158}},
        {1006, MENU_ICON_CHOICE, 4, 14, {28, 151, 127, 178}},
        {1007, MENU_ICON_CHOICE, 4, 18, {28, 171, 127, 198}},
        {1008, MENU_ICON_CHOICE, 4, 22, {28, 191, 127, 218}},
    };
    ASSERT_EQ(list_count(side_bar_list.data()), 8);
    for (size_t k = 0; k < std::size(cases); k++) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.id);
        Menu* m = side_bar_list[k];
        EXPECT_EQ(m->id, c.id);
        EXPECT_EQ(m->kind, c.kind);
        EXPECT_EQ(m->origin_x, 6);
        EXPECT_EQ(m->origin_y, 54 + 20 * static_cast<int16_t>(k));
        EXPECT_EQ(m->item_texts, nullptr);
        EXPECT_EQ(menu_item_count(m), c.items);
        EXPECT_EQ(m->rect.left, c.rect.left);
        EXPECT_EQ(m->rect.top, c.rect.top);
        EXPECT_EQ(m->rect.right, c.rect.right);
        EXPECT_EQ(m->rect.bottom, c.rect.bottom);
        EXPECT_EQ(menu_by_id(c.id), m);
        if (c.kind == MENU_COLOUR_CELLS) {
            // The fifteen colours are not stored as items, so this menu counts 0 items and has no
            // item icons to compare; the marker takes their place.
            EXPECT_EQ(m->data_marker, COLOUR_CELL_MARKER);
            continue;
        }
        EXPECT_EQ(m->current, 1);
        EXPECT_EQ(m->item_data[0], m->item_data[1]);
        for (int16_t n = 1; n <= c.items; n++)
            EXPECT_EQ(m->item_data[n], icon_at(setting_icons, setting_icon_count, c.first_icon + n - 1)) << n;
    }
    EXPECT_EQ(setting_icon_count, 26);
}

TEST_F(MenuBarBuild, TheTrashStandsAtTheRightEndOfTheToolRowInNoList) {
    EXPECT_EQ(trash_menu->id, TRASH_MENU);
    EXPECT_EQ(trash_menu->kind, MENU_LIST);
    EXPECT_EQ(trash_menu->origin_x, 601);
    EXPECT_EQ(trash_menu->origin_y, 23);
    EXPECT_STREQ(trash_menu->item_texts[0], "Trash");
    EXPECT_EQ(trash_menu->item_data[0], trash_icons.data());
    EXPECT_EQ(menu_item_count(trash_menu), 0);
    // menu_by_id searches the lists, and the Trash has not been put into one.
    EXPECT_EQ(menu_by_id(TRASH_MENU), nullptr);
    // The two built-in icons: both drawn, and different.
    const std::array<uint8_t, ICON_BYTES> blank{};
    EXPECT_FALSE(std::equal(blank.begin(), blank.end(), trash_icons.begin()));
    EXPECT_FALSE(std::equal(blank.begin(), blank.end(), trash_icons.begin() + ICON_BYTES));
    EXPECT_FALSE(std::equal(trash_icons.begin(), trash_icons.begin() + ICON_BYTES, trash_icons.begin() + ICON_BYTES));
    draw_icon16(COORD_SCREEN, 300, 300, trash_icons.data(), WHITE_DEVICE);
    EXPECT_TRUE(face_shows_icon(300, 300, trash_icons.data()));
    EXPECT_EQ(vga_pixel(306, 301), BLACK_DEVICE);  // the handle
}

// The bars as start-up draws them: the titles, the eleven raised buttons
// showing their first tools, the side bar's framed faces.
TEST_F(MenuBarBuild, TheBarsAreDrawnWithEveryButtonInItsPlace) {
    init_menu_bar_main();
    init_menu_bar_tools();
    draw_side_bar();
    for (Menu* m : menu_bar_list) {
        if (!m) break;
        bool inked = false;
        // The letters themselves are not compared: one black pixel in the first ten columns of a
        // title is enough.
        for (int x = m->origin_x; x < m->origin_x + 10; x++)
            for (int y = 2; y < 16; y++) inked = inked || vga_pixel(x, y) == BLACK_DEVICE;
        EXPECT_TRUE(inked) << m->id;
    }
    for (int16_t i = 0; tool_menu_list[i]; i++) {
        const Menu* m = tool_menu_list[i];
        SCOPED_TRACE(m->id);
        EXPECT_EQ(vga_pixel(m->origin_x, m->origin_y), WHITE_DEVICE);         // raised: light top-left
        EXPECT_EQ(vga_pixel(m->origin_x + 21, m->origin_y + 21), BLACK_DEVICE);  // dark bottom-right
        EXPECT_EQ(vga_pixel(m->origin_x - 1, m->origin_y + 10), FACE_DEVICE);
        // The expected face is the first tool's icon with its white pixels replaced by the button
        // colour, since a raised button shows through them. The icon begins 3 pixels inside the
        // button, which leaves the same margin on the far side: 3 + 16 + 3 = 22 pixels.
        uint8_t face[16][16];
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++) {
                const uint8_t p = icon_pixel(static_cast<const uint8_t*>(m->item_data[1]), x, y);
                face[y][x] = p == WHITE_DEVICE ? FACE_DEVICE : p;
            }
        bool same = true;
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++) same = same && vga_pixel(m->origin_x + 3 + x, m->origin_y + 3 + y) == face[y][x];
        EXPECT_TRUE(same);
    }
    EXPECT_EQ(vga_pixel(601, 30), FACE_DEVICE);  // the Trash is not on the bar
    for (int16_t k = 0; side_bar_list[k]; k++) {
        const Menu* m = side_bar_list[k];
        SCOPED_TRACE(m->id);
        // The frame lies one pixel outside the 16 x 16 face, so its corners are at -1 and +16 from
        // the origin.
        EXPECT_EQ(vga_pixel(m->origin_x - 1, m->origin_y - 1), BLACK_DEVICE);
        EXPECT_EQ(vga_pixel(m->origin_x + 16, m->origin_y + 16), BLACK_DEVICE);
        if (k == 0) EXPECT_EQ(vga_pixel(m->origin_x + 8, m->origin_y + 8), colour_map[15]);  // black until chosen
        else EXPECT_TRUE(face_shows_icon(m->origin_x, m->origin_y, static_cast<const uint8_t*>(m->item_data[1])));
    }
    if (const char* dir = std::getenv("PLEXO2_TEST_DUMPS")) {
        write_screen_dump(std::string(dir) + "/menu_bar.bmp");
        std::printf("dump written to %s/menu_bar.bmp\n", dir);
    }
}

// --------------------------------------------------- side-bar operations

class SideBarButtons : public MenuBarBuild {
  protected:
    void SetUp() override {
        MenuBarBuild::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone. Without this
        // check the drawing would go on with bars that were perhaps not built.
        if (IsSkipped() || HasFatalFailure()) return;
        draw_side_bar();
    }
    // Opened as the tracking opens it: laid out, then drawn.
    static Menu* open(int16_t k) {
        Menu* m = side_bar_list[k];
        op(m, MenuLayout);
        op(m, MenuDraw);
        return m;
    }
    // The origin is the top-left corner of the 16 x 16 face. On the colour button this one pixel
    // is enough to tell which colour is shown.
    static Point face_middle(const Menu* m) {
        return {static_cast<int16_t>(m->origin_x + 8), static_cast<int16_t>(m->origin_y + 8)};
    }
    static uint8_t face_pixel(const Menu* m) { return vga_pixel(face_middle(m).x, face_middle(m).y); }
};

TEST_F(SideBarButtons, PullDownsLieBesideTheirButtonsAndStayOnTheScreen) {
    struct Case {
        int16_t kind;
        int16_t x;
        uint8_t look;
        // Worked out for a button at y = 100. With look 255 the left edge is x + 22; with look 0
        // it is x + 20 for colours and x + 18 for icons. A pull-down that would leave the screen
        // is moved without changing its width: at x = 620 five icon cells would span 642 to 765,
        // so they end at 635 and start at 635 - 123 = 512.
        Rect expected;
    } cases[] = {
        {MENU_COLOUR_CELLS, 6, 255, {28, 97, 131, 160}},
        {MENU_COLOUR_CELLS, 6, 0, {26, 97, 129, 160}},
        {MENU_COLOUR_CELLS, 600, 255, {532, 97, 635, 160}},  // moved left to end at 635
        {MENU_COLOUR_CELLS, -40, 255, {5, 97, 108, 160}},    // moved right to start at 5
        {MENU_ICON_CHOICE, 6, 255, {28, 97, 151, 124}},      // five cells: 5 x 24 + 2 + 1
        {MENU_ICON_CHOICE, 6, 0, {24, 97, 146, 123}},
        {MENU_ICON_CHOICE, 620, 255, {512, 97, 635, 124}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " at " << c.x << " look " << int{c.look});
        Menu* m = create_menu(1004, setting_icons, nullptr, c.x, 100, c.kind);
        if (c.kind == MENU_ICON_CHOICE)
            for (int i = 0; i < 5; i++) insert_menu_item(m, icon_at(setting_icons, setting_icon_count, i), nullptr, -1, 0);
        // The look has to be set before the layout, because the rectangle depends on it.
        set_menu_look(c.look);
        op(m, MenuLayout);
        EXPECT_EQ(m->rect.left, c.expected.left);
        EXPECT_EQ(m->rect.top, c.expected.top);
        EXPECT_EQ(m->rect.right, c.expected.right);
        EXPECT_EQ(m->rect.bottom, c.expected.bottom);
        free_menu(m, 0);
    }
}

// The offset of cell n leads from the button to a point that the open
// pull-down names as cell n; the pitch boxes tile the pull-down.
TEST_F(SideBarButtons, EveryCellIsFoundWhereItsOffsetPointsAndTheGapsBelongToCells) {
    for (int16_t k : {0, 3}) {
        Menu* m = open(k);
        const int16_t count = k == 0 ? 15 : menu_item_count(m);
        for (int16_t n = 1; n <= count; n++) {
            const Point offset = op_point(m, MenuPopupOffset, n);
            const Point p = {static_cast<int16_t>(m->origin_x + offset.x), static_cast<int16_t>(m->origin_y + offset.y)};
            EXPECT_EQ(hit(m, p, true), n) << m->id << " cell " << n;
        }
        // Each pixel of the rectangle must belong to a cell, so the pointer finds no dead spots
        // between them. The right edge is exclusive: x = rect.right already answers -1.
        for (int16_t y = m->rect.top; y < m->rect.bottom; y++)
            for (int16_t x = m->rect.left; x < m->rect.right; x++)
                ASSERT_GT(hit(m, {x, y}, true), 0) << m->id << " (" << x << ", " << y << ")";
        EXPECT_EQ(hit(m, {static_cast<int16_t>(m->rect.right), m->rect.top}, true), -1);
    }
    Menu* colours = side_bar_list[0];
    // Offsets are measured from the button's origin, 20 pixels from cell to cell. Cell 15 is in
    // the fifth column and third row, so it is at 32 + 4 * 20 = 112 and 9 + 2 * 20 = 49.
    EXPECT_EQ(op_point(colours, MenuPopupOffset, 1).x, 32);
    EXPECT_EQ(op_point(colours, MenuPopupOffset, 1).y, 9);
    EXPECT_EQ(op_point(colours, MenuPopupOffset, 15).x, 112);
    EXPECT_EQ(op_point(colours, MenuPopupOffset, 15).y, 49);
}

TEST_F(SideBarButtons, TheOpenPullDownPreviewsTheCellUnderThePointerWithoutChoosingIt) {
    Menu* colours = open(0);
    const Point cell5 = {static_cast<int16_t>(colours->origin_x + op_point(colours, MenuPopupOffset, 5).x),
                         static_cast<int16_t>(colours->origin_y + op_point(colours, MenuPopupOffset, 5).y)};
    // The hit test has a side effect: while the menu is open it paints the cell under the pointer
    // on the button's face and notes it in preview_item. The menu's current choice must stay as it
    // was.
    EXPECT_EQ(hit(colours, cell5, true), 5);
    EXPECT_EQ(face_pixel(colours), colour_map[5]);
    EXPECT_EQ(preview_item, 5);
    EXPECT_EQ(colours->current, 0);
    EXPECT_EQ(hit(colours, {400, 400}, true), -1);  // elsewhere: the current choice again
    EXPECT_EQ(face_pixel(colours), colour_map[15]);
    EXPECT_EQ(preview_item, 0);
    EXPECT_EQ(hit(colours, cell5, true), 5);
    EXPECT_EQ(hit(colours, face_middle(colours), true), 0);  // back on the button: cancelled
    EXPECT_EQ(face_pixel(colours), colour_map[15]);
    EXPECT_EQ(colours->current, 0);

    // Closed menus answer only for their button, and draw nothing.
    Menu* dash = side_bar_list[2];
    EXPECT_EQ(hit(dash, face_middle(dash), false), 0);
    EXPECT_EQ(hit(dash, cell5, false), -1);
    EXPECT_EQ(hit(dash, {static_cast<int16_t>(dash->origin_x + 17), dash->origin_y}, false), -1);

    // With no_preview set the cell is still found, but the face keeps the colour it had.
    no_preview = 255;
    EXPECT_EQ(hit(colours, cell5, true), 5);
    EXPECT_EQ(face_pixel(colours), colour_map[15]);
}

TEST_F(SideBarButtons, HighlightingClampsTheItemAndPressesTheCell) {
    struct Case {
        int16_t k;
        int16_t asked;
        int16_t expected;
    } cases[] = {{0, 99, 15}, {0, 0, 1}, {0, 7, 7}, {3, 9, 5}, {3, -2, 1}, {1, 2, 2}};
    for (const Case& c : cases) {
        Menu* m = open(c.k);
        SCOPED_TRACE(testing::Message() << m->id << " item " << c.asked);
        EXPECT_EQ(op(m, MenuHighlight, c.asked), c.expected);
        const Point offset = op_point(m, MenuPopupOffset, c.expected);
        // The cell's top-left corner: dark when pressed, light when raised.
        const int16_t x = static_cast<int16_t>(m->rect.left + 2 + (c.k == 0 ? (c.expected - 1) % 5 * 20 : (c.expected - 1) * 24));
        // Colour cells are 20 pixels apart in rows of five, icon cells 24 apart in a single row.
        // Colour 7 is in column 1 of row 1, so its corner is 2 + 20 = 22 pixels from the
        // pull-down's left and top edges.
        const int16_t y = static_cast<int16_t>(m->rect.top + 2 + (c.k == 0 ? (c.expected - 1) / 5 * 20 : 0));
        EXPECT_EQ(hit(m, {static_cast<int16_t>(m->origin_x + offset.x), static_cast<int16_t>(m->origin_y + offset.y)}, true),
                  c.expected);
        EXPECT_EQ(vga_pixel(x, y), BLACK_DEVICE);
        EXPECT_EQ(op(m, MenuUnhighlight, c.asked), c.expected);
        EXPECT_EQ(vga_pixel(x, y), WHITE_DEVICE);
        EXPECT_EQ(m->current, c.k == 0 ? 0 : 1);  // the group's choice is not changed by the pointer
    }
}

TEST_F(SideBarButtons, AButtonShowsItsGroupsCurrentChoice) {
    Menu* colours = side_bar_list[0];
    colours->current = 3;
    op(colours, MenuTitleDraw);
    EXPECT_EQ(face_pixel(colours), colour_map[3]);
    EXPECT_EQ(vga_pixel(colours->origin_x - 1, colours->origin_y + 5), BLACK_DEVICE);
    Menu* point_style = side_bar_list[3];
    point_style->current = 4;
    op(point_style, MenuTitleDraw);
    EXPECT_TRUE(face_shows_icon(point_style->origin_x, point_style->origin_y,
                                static_cast<const uint8_t*>(point_style->item_data[4])));
    point_style->current = 9;  // out of range: the first
    op(point_style, MenuTitleDraw);
    EXPECT_TRUE(face_shows_icon(point_style->origin_x, point_style->origin_y,
                                static_cast<const uint8_t*>(point_style->item_data[1])));
    // The title operations of the bars do not draw these buttons.
    colours->current = 6;
    op(colours, MenuTitleNormal);
    op(colours, MenuTitleHighlighted);
    EXPECT_EQ(face_pixel(colours), colour_map[3]);
}

// ---------------------------------------------- tracking with the mouse

class SideBarTracking : public SideBarButtons {
  protected:
    void SetUp() override {
        SideBarButtons::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        init_mouse();
        bios_clear_keyboard();
        headless_set_ticks(1000);
        // Events left from the setup or an earlier test are dropped, or the tracking could start
        // from a press that is not in the script.
        flush_events(EVERY_EVENT);
        save_restore_screen(2);
    }
    void TearDown() override {
        stop_headless_script();
        SideBarButtons::TearDown();
    }
    // The wait after a command gives the tracking time to see it before the next one. For a button
    // middle at (14, 102) the text is "down 14 102", then "wait 10".
    static std::string at(const char* command, Point p) {
        return std::string(command) + " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait 10\n";
    }
    // The side bar tracked from the script's first press.
    static int32_t track(const std::string& script) {
        std::vector<ScriptAction> actions;
        std::string error;
        // The wait and the far move are appended so that the script still has something to play
        // after the last step of the test, while the tracking is finishing.
        EXPECT_TRUE(parse_script(script + "wait 400\nmove 600 470\n", &actions, &error)) << error;
        // This runs if the script ends while the tracking is still waiting for input. No more
        // input could come then and the loops would go on for good, so the process is ended at
        // once with a message.
        start_headless_script(std::move(actions), "/tmp", [] {
            std::fputs("script ran out\n", stderr);
            std::_Exit(1);
        });
        Event e;
        for (;;) {
            is_mouse_button_down();
            if (get_next_event(BUTTON_EVENTS, &e) && e.type == MOUSE_DOWN) break;
        }
        const int32_t chosen = menu_bar_track(side_bar_list.data(), e);
        stop_headless_script();
        return chosen;
    }
    // The offset is relative to the button, so a cell's point can be worked out while the script
    // is being written, before the pull-down is open.
    static Point cell_point(int16_t k, int16_t n) {
        Menu* m = side_bar_list[k];
        const Point offset = op_point(m, MenuPopupOffset, n);
        return {static_cast<int16_t>(m->origin_x + offset.x), static_cast<int16_t>(m->origin_y + offset.y)};
    }
};

TEST_F(SideBarTracking, PressOnAButtonAndReleaseOnACellChoosesTheCell) {
    Menu* dash = side_bar_list[2];
    const Point button = face_middle(dash);
    EXPECT_EQ(track(at("down", button) + at("move", cell_point(2, 1)) + at("move", cell_point(2, 3)) +
                    at("up", cell_point(2, 3))),
              code(1003, 3));
    // The pull-down is gone and the face shows the chosen cell until the
    // choice is made current.
    EXPECT_EQ(vga_pixel(cell_point(2, 2).x, cell_point(2, 2).y), colour_map[0]);
    EXPECT_TRUE(face_shows_icon(dash->origin_x, dash->origin_y, static_cast<const uint8_t*>(dash->item_data[3])));
}

TEST_F(SideBarTracking, AClickOnAButtonLeavesItOpenUntilACellIsClicked) {
    Menu* colours = side_bar_list[0];
    const Point button = face_middle(colours);
    // The first release, over the button, gives no choice and does not end the tracking; the
    // second press and release, on cell 12, do.
    EXPECT_EQ(track(at("down", button) + at("up", button) + at("move", cell_point(0, 12)) +
                    at("down", cell_point(0, 12)) + at("up", cell_point(0, 12))),
              code(1001, 12));
}

TEST_F(SideBarTracking, ReleasedAwayFromThePullDownTheFaceShowsTheCurrentChoiceAgain) {
    Menu* colours = side_bar_list[0];
    // The choice is drawn first so that the face has a known colour. Passing over cell 2 then
    // previews colour 2, and the release outside has to bring colour 6 back.
    colours->current = 6;
    op(colours, MenuTitleDraw);
    const int32_t chosen = track(at("down", face_middle(colours)) + at("move", cell_point(0, 2)) +
                                 at("move", {300, 300}) + at("up", {300, 300}));
    EXPECT_EQ(chosen & 0xFFFF, 0);  // no cell
    EXPECT_EQ(face_pixel(colours), colour_map[6]);
    EXPECT_EQ(colours->current, 6);
}

// ------------------------------------------------------------ look-ups

class ToolNeighbours : public MenuBarBuild {};

TEST_F(ToolNeighbours, ArrowsStepThroughGroupsAndToolsWrappingAround) {
    struct Case {
        int32_t from;
        // dx steps through the groups and dy through the tools. With dx set, the step starts from
        // the target group's current tool: from (128, 1) with both 1, the next group is 129, its
        // current tool is 1, and one step down gives (129, 2).
        int16_t dy, dx;
        int32_t expected;
    } cases[] = {
        {code(128, 1), 0, 1, code(129, 1)},
        {code(138, 4), 0, 1, code(128, 1)},   // Right on the last group: the first
        {code(128, 1), 0, -1, code(138, 1)},  // Left on the first group: the last
        {code(130, 1), -1, 0, code(130, 7)},  // Up on the first tool: the last
        {code(130, 7), 1, 0, code(130, 1)},   // Down on the last tool: the first
        {code(130, 3), 1, 0, code(130, 4)},
        {code(130, 3), -1, 0, code(130, 2)},
        {code(128, 1), 1, 1, code(129, 2)},   // the tool after the next group's current one
        {code(130, 5), 0, 1, code(131, 1)},   // another group's current tool, not the item number
        {code(2, 1), 0, 1, 0},                // not a tool group
        {code(1002, 1), 0, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tool_neighbour_command(c.from, c.dy, c.dx), c.expected)
            << (c.from >> 16) << ":" << (c.from & 0xFFFF) << " dy " << c.dy << " dx " << c.dx;

    menu_highlight_item(131, 3);
    EXPECT_EQ(tool_neighbour_command(code(130, 2), 0, 1), code(131, 3));
    // Group 131 has three tools and its current one is now the third, so one step further wraps to
    // the first.
    EXPECT_EQ(tool_neighbour_command(code(130, 2), 1, 1), code(131, 1));
}

TEST_F(ToolNeighbours, AGroupWithoutACurrentToolGivesItsFirstAndAnEmptyGroupNothing) {
    Menu* points = menu_by_id(129);
    // A group's current tool is found by matching the icon on its face with those of its items.
    // With a foreign icon there, nothing matches.
    points->item_data[0] = trash_icons.data();  // its face shows none of its tools
    EXPECT_EQ(tool_neighbour_command(code(128, 1), 0, 1), code(129, 1));
    // With no current tool there is nothing to step from, so even a step up gives the first tool
    // and not the last.
    EXPECT_EQ(tool_neighbour_command(code(128, 1), -1, 1), code(129, 1));

    add_tool_to_toolbar(139, &tool_kinds[KIND_PT], 0);
    remove_menu_item(menu_by_id(139), 1);
    ASSERT_EQ(menu_item_count(menu_by_id(139)), 0);
    // The empty group is a neighbour like the others: stepping into it answers 0 and does not pass
    // on to group 128. Stepping out of it still works, as the last line shows.
    EXPECT_EQ(tool_neighbour_command(code(138, 1), 0, 1), 0);
    EXPECT_EQ(tool_neighbour_command(code(139, 0), 1, 0), 0);
    EXPECT_EQ(tool_neighbour_command(code(139, 0), 0, 1), code(128, 1));
}

// A macro may show the icon of another tool of its group: the command's
// own item still counts as its group's current tool.
TEST_F(ToolNeighbours, ToolsSharingAnIconAreToldApartByTheCommand) {
    ToolKind macro = tool_kinds[KIND_PT];
    macro.name = "Macro";
    macro.icon = attribute_tools[15].icon;  // "Objeto inicial"'s
    // The macro becomes item 4 with the same icon as item 1. Found by its icon alone, the current
    // tool would be item 1, and the steps below would give 4 and 2 instead of 3 and 1.
    add_tool_to_toolbar(134, &macro, 0);
    menu_highlight_item(134, 4);
    EXPECT_EQ(tool_neighbour_command(code(134, 4), -1, 0), code(134, 3));
    EXPECT_EQ(tool_neighbour_command(code(134, 4), 1, 0), code(134, 1));
}

TEST(ToolNeighboursWithoutBar, NoToolListAnswersNothing) {
    // This test has no fixture and builds nothing, so it depends on the earlier tests having freed
    // the tool list and left its pointer null.
    ASSERT_EQ(tool_menu_list, nullptr);
    EXPECT_EQ(tool_neighbour_command(code(128, 1), 0, 1), 0);
}

// ------------------------------------------------------------- palette

TEST(PaletteClosing, ThePaletteGoesAndEveryGroupIsHidden) {
    ASSERT_TRUE(set_up_white_screen());
    drawing_window = new_window({2, 70, 638, 478}, 5);
    ASSERT_NE(drawing_window, nullptr);
    drawing_window->title = "Figura";
    Window* palette = new_window({300, 100, 400, 160}, 6);
    ASSERT_NE(palette, nullptr);
    palette->role = ROLE_PALETTE;
    palette_window = palette;
    show_window(drawing_window);
    show_window(palette);
    // The state is set to the opposite of what closing should leave: the groups marked as shown,
    // the closed flag clear, and the palette's own port current, so that closing must move drawing
    // to the drawing window.
    menu_state.shown.fill(255);
    palette_closed = 0;
    set_port(&palette->port);

    palette_close();
    EXPECT_EQ(palette_window, nullptr);
    // Clearing palette_window is not enough; the window must also have left the window list.
    for (Window* w = window_list; w; w = w->next) EXPECT_NE(w->role, ROLE_PALETTE);
    for (uint8_t s : menu_state.shown) EXPECT_EQ(s, 0);
    EXPECT_EQ(palette_closed, 255);
    EXPECT_EQ(current_port, &drawing_window->port);

    // Without a palette: nothing to dispose, the rest the same.
    menu_state.shown[3] = 255;
    // The flag and the port are changed again, so the second call has to set them itself and
    // cannot pass on what the first one left.
    palette_closed = 0;
    set_port(&screen_port);
    palette_close();
    EXPECT_EQ(menu_state.shown[3], 0);
    EXPECT_EQ(palette_closed, 255);
    EXPECT_EQ(current_port, &drawing_window->port);
    dispose_window(drawing_window);
}

// ------------------------------------------------ keys over the real bar

class MenuBarKeys : public MenuBarBuild {
  protected:
    void SetUp() override {
        MenuBarBuild::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        init_mouse();
        bios_clear_keyboard();
        headless_set_ticks(1000);
        flush_events(EVERY_EVENT);
        init_menu_bar_main();
    }
    void TearDown() override {
        // The script is stopped before the bars are freed, also when a test ended early.
        stop_headless_script();
        MenuBarBuild::TearDown();
    }
    // Alt and the title's letter, then the keys, one a line.
    static int32_t track(char title, const std::string& keys) {
        std::vector<ScriptAction> actions;
        std::string error;
        // Alt is released before the further keys, so that they arrive as plain letters for the
        // open menu. For 'A' and "key s" the script opens "Archivo" with Alt+A and then types s,
        // which chooses item 9.
        const std::string script = "hold Alt\nkey Alt+" + std::string(1, title) + "\nwait 10\nrelease Alt\n" + keys;
        EXPECT_TRUE(parse_script(script + "wait 400\nmove 600 470\n", &actions, &error)) << error;
        start_headless_script(std::move(actions), "/tmp", [] {
            std::fputs("script ran out\n", stderr);
            std::_Exit(1);
        });
        Event e;
        while (!get_next_event(KEY_EVENTS, &e)) is_mouse_button_down();
        // The first key event opens the menu; the keys after it are read by the tracking itself.
        const int32_t chosen = menu_bar_track(menu_bar_list.data(), e);
        stop_headless_script();
        return chosen;
    }
};

TEST_F(MenuBarKeys, TitleKeysAndItemLettersChooseAsTheMenusSay) {
    struct Case {
        char title;
        const char* keys;
        // Leaving with Esc gives item 0 but keeps the menu's id in the high word, so code(4, 0) is
        // 0x00040000 and not 0. In the last case Left wraps from the first menu to the fourth,
        // where Down and Enter choose item 1.
        int32_t expected;
    } cases[] = {
        {'Y', "key Esc\n", code(4, 0)},  // Alt+Y opens "Ayuda"
        {'Y', "key c\n", code(4, 2)},
        {'A', "key a\n", code(1, 2)},    // the first item with the letter, not "Preparar página..."
        {'A', "key s\n", code(1, 9)},
        {'E', "key g\n", code(2, 4)},    // "Pegar", not "Regenerar dibujo"
        {'O', "key c\n", code(3, 3)},
        {'O', "key m\n", code(3, 1)},
        {'A', "key Left\nkey Down\nkey Enter\n", code(4, 1)},
    };
    for (const Case& c : cases) EXPECT_EQ(track(c.title, c.keys), c.expected) << "Alt+" << c.title << " " << c.keys;
}

}  // namespace
