#include <gtest/gtest.h>

#include "tests/support/program_screen.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/bgi.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "platform/mouse_driver.h"
#include "platform/vga.h"
#include "shell/shell.h"
#include "shell/toolbox/toolbox.h"

namespace {

constexpr uint8_t BLACK_DEVICE = 0;
constexpr uint8_t WHITE_DEVICE = 15;
constexpr uint8_t FACE_DEVICE = 7;  // logical 12

constexpr int32_t code(int32_t menu, int32_t item) { return menu << 16 | item; }

// A screen dump's pixel values (the 4-bit BMP that write_screen_dump writes).
struct Dump {
    std::vector<uint8_t> bytes;
    uint8_t pixel(int x, int y) const {
        const uint8_t b = bytes.at(118 + static_cast<size_t>(VGA_HEIGHT - 1 - y) * (VGA_WIDTH / 2) + x / 2);
        return x % 2 == 0 ? b >> 4 : b & 0x0F;
    }
};

Dump read_dump(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {})};
}

using Planes = decltype(vga.planes);

uint8_t pixel_of(const Planes& planes, int x, int y) {
    const int cell = y * VGA_BYTES_PER_LINE + x / 8;
    const int bit = 7 - x % 8;
    uint8_t v = 0;
    for (int p = 0; p < 4; p++) v |= static_cast<uint8_t>((planes[p][cell] >> bit & 1) << p);
    return v;
}

// The program's white screen, its fonts and the mouse, and a menu bar of
// three text menus built as the shell builds its own: a "-" entry gives the
// next item a separator gap of 3.
class MenuBarTracking : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(load_program_fonts());
        init_mouse();
        bios_clear_keyboard();
        headless_set_ticks(1000);
        flush_events(EVERY_EVENT);
        char pattern[] = "/tmp/plexo2_menus_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dump_dir = pattern;

        select_font(2, 15);
        int16_t x = 18;
        add_menu(1, "Archivo", 'A', "nagas",
                 {"Nuevo:Ctrl+N", "Abrir...:Ctrl+O", "-", "Guardar:Ctrl+S", "Preparar página...", "-",
                  "Salir:Ctrl+Q"},
                 &x);
        add_menu(2, "Edición", 'E', "hcpg", {"Deshacer/Rehacer:Ctrl+Z", "-", "Cortar:Ctrl+X", "Copiar:Ctrl+C", "Pegar:Ctrl+V"},
                 &x);
        add_menu(3, "Ayuda", 'y', "ac", {"Ayuda:F1", "-", "Acerca de Plexo II..."}, &x);
        init_menu_bar_main();
        line_height = static_cast<int16_t>(font_metrics.ascent + font_metrics.descent + font_metrics.leading + 1);
        background = vga.planes;
    }
    void TearDown() override {
        stop_headless_script();
        for (Menu*& m : menu_bar_list) {
            free_menu(m, 0);
            m = nullptr;
        }
        if (!std::getenv("PLEXO2_TEST_DUMPS")) std::filesystem::remove_all(dump_dir);
        else std::printf("dumps kept in %s\n", dump_dir.c_str());
    }

    const char* text(const char* utf8) { return texts.emplace_back(cp437_from_utf8(utf8)).c_str(); }

    void add_menu(int16_t id, const char* title, char key, const char* keys, std::vector<const char*> items,
                  int16_t* x) {
        Menu* m = create_menu(id, nullptr, text(title), *x, 2, MENU_LIST);
        ASSERT_NE(m, nullptr);
        uint8_t gap = 0;
        for (const char* item : items) {
            if (std::string(item) == "-") {
                gap = 3;
                continue;
            }
            insert_menu_item(m, nullptr, text(item), -1, gap);
            gap = 0;
        }
        m->title_key = static_cast<uint8_t>(key);
        m->item_keys = keys;
        menu_bar_list[id - 1] = m;
        *x = static_cast<int16_t>(*x + text_width(m->item_texts[0]) + 14);
    }

    // The middle of a title, and of row n of a menu's pull-down (flat look:
    // rows from y 20, each after its gap of 3 pixels a unit).
    static Point title_point(int menu) {
        const Menu* m = menu_bar_list[menu - 1];
        return {static_cast<int16_t>(m->origin_x + 5), 10};
    }
    Point row_point(int menu, int n) const {
        const Menu* m = menu_bar_list[menu - 1];
        int y = 20;
        for (int k = 1; k < n; k++) y += 3 * (m->item_gaps ? m->item_gaps[k] : 0) + line_height;
        y += 3 * (m->item_gaps ? m->item_gaps[n] : 0) + line_height / 2;
        return {static_cast<int16_t>(m->origin_x + 10), static_cast<int16_t>(y)};
    }

    static std::string at(const char* command, Point p) {
        return std::string(command) + " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    }
    // Pressed at the first point, moved through the others and released at
    // the last, resting 10 ticks at each: the tracking waits for input
    // between its passes, so it sees every point.
    static std::string held_along(std::initializer_list<Point> points) {
        std::string script;
        const Point* p = points.begin();
        script += at("down", *p) + "wait 10\n";
        for (++p; p != points.end(); ++p) script += at("move", *p) + "wait 10\n";
        return script + at("up", *(points.end() - 1));
    }

    // Plays the script, with a last action far enough ahead that the code
    // under test must have returned before it.
    void play(const std::string& script) {
        std::vector<ScriptAction> actions;
        std::string error;
        ASSERT_TRUE(parse_script(script + "wait 400\nmove 600 470\n", &actions, &error)) << error;
        start_headless_script(std::move(actions), dump_dir, [] {
            std::fputs("script ran out\n", stderr);
            std::_Exit(1);
        });
    }
    // The menu bar tracked from the script's first press or key.
    int32_t track(const std::string& script) {
        play(script);
        Event e;
        while (!(get_next_event(KEY_EVENTS | BUTTON_EVENTS, &e) && (e.type == MOUSE_DOWN || e.type == KEY_DOWN)))
            wait_for_input();
        const int32_t chosen = menu_bar_track(menu_bar_list.data(), e);
        stop_headless_script();
        return chosen;
    }

    ::testing::AssertionResult screen_as_before() const {
        for (int y = 0; y < VGA_HEIGHT; y++)
            for (int x = 0; x < VGA_WIDTH; x++)
                if (vga_pixel(x, y) != pixel_of(background, x, y))
                    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") changed";
        return ::testing::AssertionSuccess();
    }

    std::deque<std::string> texts;
    std::string dump_dir;
    int16_t line_height = 0;
    Planes background;
};

// ------------------------------------------------------------------ mouse

TEST_F(MenuBarTracking, PressOnATitleAndReleaseOnAnItemChoosesIt) {
    // Down on "Archivo", along the bar to "Edición", down to "Copiar".
    const Point e = title_point(2);
    EXPECT_EQ(track(held_along({title_point(1), e, {e.x, 40}, row_point(2, 3)})), code(2, 3));
    EXPECT_TRUE(screen_as_before());
    // The row after a separator is found below its gap.
    EXPECT_EQ(track(held_along({title_point(1), row_point(1, 2), row_point(1, 3)})), code(1, 3));
    EXPECT_TRUE(screen_as_before());
    // Released on nothing: the menu without an item.
    EXPECT_EQ(track(held_along({title_point(1), row_point(1, 3), {400, 300}})), code(1, 0));
    EXPECT_TRUE(screen_as_before());
}

TEST_F(MenuBarTracking, AReleaseOnATitleLeavesTheMenuOpenUntilASecondClick) {
    struct Case {
        const char* name;
        Point second;  // where the second click goes
        int32_t expected;
    } cases[] = {
        {"an item", row_point(2, 4), code(2, 4)},
        {"the same title", title_point(2), code(2, 0)},
        {"outside every menu", {400, 300}, code(2, 0)},
        {"another title", title_point(3), -1},  // opens that one and waits again
    };
    for (const Case& c : cases) {
        std::string script = at("click", title_point(2)) + "wait 20\n" + at("click", c.second);
        int32_t expected = c.expected;
        if (expected < 0) {
            script += "wait 20\n" + at("click", row_point(3, 2));
            expected = code(3, 2);
        }
        EXPECT_EQ(track(script), expected) << c.name;
        EXPECT_TRUE(screen_as_before()) << c.name;
    }
}

TEST_F(MenuBarTracking, TheOpenPullDownCoversItsAreaAndLeavesTheRestAsItWas) {
    const std::string script = at("click", title_point(2)) + "wait 5\ndump edit_open\nwait 5\n" +
                               at("click", row_point(2, 2));
    EXPECT_EQ(track(script), code(2, 2));
    EXPECT_TRUE(screen_as_before());

    const Menu* m = menu_bar_list[1];
    const Rect r = m->rect;
    const Dump open = read_dump(dump_dir + "/edit_open.bmp");
    ASSERT_EQ(open.bytes.size(), 118u + 320u * 480u);
    const int tw = text_width(m->item_texts[0]);
    // The highlighted title and the pull-down, frame and shadow included,
    // lie inside these; everything else is the background.
    auto in_title = [&](int x, int y) { return x >= m->origin_x - 7 && x < m->origin_x + tw + 7 && y >= 1 && y < 19; };
    auto in_menu = [&](int x, int y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; };
    int changed = 0;
    for (int y = 0; y < VGA_HEIGHT; y++)
        for (int x = 0; x < VGA_WIDTH; x++) {
            if (in_title(x, y) || in_menu(x, y)) {
                changed += open.pixel(x, y) != pixel_of(background, x, y);
                continue;
            }
            ASSERT_EQ(open.pixel(x, y), pixel_of(background, x, y)) << x << ", " << y;
        }
    EXPECT_GT(changed, 0);

    EXPECT_EQ(r.left, m->origin_x - 7);
    EXPECT_EQ(r.top, 19);
    for (int y = r.top; y < r.bottom; y++) {
        EXPECT_EQ(open.pixel(r.left, y), BLACK_DEVICE) << "frame, left, y " << y;
        EXPECT_EQ(open.pixel(r.right - 1, y), BLACK_DEVICE) << "frame, right, y " << y;
        EXPECT_EQ(open.pixel(r.right, y), y < r.top + 5 ? WHITE_DEVICE : BLACK_DEVICE) << "shadow, y " << y;
    }
    for (int x = r.left + 5; x <= r.right; x++) EXPECT_EQ(open.pixel(x, r.bottom), BLACK_DEVICE) << "shadow, x " << x;
    EXPECT_EQ(open.pixel(r.left + 2, r.bottom), WHITE_DEVICE);
    // The title is inverted: white text on black.
    EXPECT_EQ(open.pixel(m->origin_x - 5, 3), BLACK_DEVICE);
    // The separator in the middle of the gap above "Cortar", across the menu.
    const int separator = row_point(2, 2).y - line_height / 2 - 5;
    for (int x = r.left; x < r.right; x++) EXPECT_EQ(open.pixel(x, separator), BLACK_DEVICE) << "separator " << x;
    // Each row holds the ink of its label.
    for (int n = 1; n <= 4; n++) {
        const Point p = row_point(2, n);
        int ink = 0;
        for (int y = p.y - line_height / 2; y < p.y + line_height / 2; y++)
            for (int x = r.left + font_metrics.max_width + 1; x < r.left + 40; x++) ink += open.pixel(x, y) == BLACK_DEVICE;
        EXPECT_GT(ink, 10) << "row " << n;
    }
}

// -------------------------------------------------------------- keyboard

TEST_F(MenuBarTracking, KeysOpenMoveAndChoose) {
    struct Case {
        const char* keys;  // after Alt and the title's letter
        char title;
        int32_t expected;
    } cases[] = {
        {"Down Down Down Enter", 'A', code(1, 3)},
        {"Up Enter", 'A', code(1, 5)},                  // nothing highlighted: the last item
        {"Up Up Enter", 'A', code(1, 4)},
        {"Down Up Up Up Enter", 'A', code(1, 1)},       // never above the first
        {"Down Down Down Down Down Down Down Enter", 'A', code(1, 5)},  // never past the last
        {"a", 'A', code(1, 2)},                         // the first item with that letter
        {"S", 'A', code(1, 5)},                         // letters are lower-cased
        {"g", 'E', code(2, 4)},
        {"Right Down Enter", 'A', code(2, 1)},
        {"Left Down Enter", 'A', code(3, 1)},           // wraps round the bar
        {"Right Right Right Down Enter", 'A', code(1, 1)},  // once round
        {"c", 'A', code(1, 0)},                         // a letter of no item closes the menu
        {"Down Esc", 'E', code(2, 0)},                  // Esc closes with no item
        {"Enter", 'y', code(3, 0)},                     // Enter with nothing highlighted
    };
    for (const Case& c : cases) {
        std::string script = "hold Alt\nkey Alt+" + std::string(1, c.title) + "\nwait 10\nrelease Alt\n";
        std::string keys = c.keys;
        for (size_t from = 0; from < keys.size();) {
            size_t to = keys.find(' ', from);
            if (to == std::string::npos) to = keys.size();
            script += "key " + keys.substr(from, to - from) + "\n";
            from = to + 1;
        }
        EXPECT_EQ(track(script), c.expected) << "Alt+" << c.title << " " << c.keys;
        EXPECT_TRUE(screen_as_before()) << c.keys;
    }
}

TEST_F(MenuBarTracking, AltWithALetterOfNoTitleEndsAtOnceWithNothing) {
    EXPECT_EQ(track("hold Alt\nkey Alt+X\nwait 10\nrelease Alt\n"), 0);
    EXPECT_TRUE(screen_as_before());
}

TEST_F(MenuBarTracking, TheLookFoundIsPutBack) {
    set_menu_look(255);
    EXPECT_EQ(track("hold Alt\nkey Alt+E\nwait 10\nrelease Alt\nkey Esc\n"), code(2, 0));
    EXPECT_EQ(menu_look_3d, 255);
}

TEST_F(MenuBarTracking, ANullOrEmptyListAnswersNothing) {
    Event e{};
    e.type = KEY_DOWN;
    EXPECT_EQ(menu_bar_track(nullptr, e), 0);
    Menu* none[] = {nullptr};
    EXPECT_EQ(menu_bar_track(none, e), 0);
}

// ----------------------------------------------------------------- pop-up

class PopupSelect : public MenuBarTracking {
  protected:
    void SetUp() override {
        MenuBarTracking::SetUp();
        popup = create_menu(10, nullptr, text("pop"), 0, 0, MENU_LIST);
        for (const char* item : {"Punto", "Recta", "Circunferencia", "Segmento"})
            insert_menu_item(popup, nullptr, text(item), -1, 0);
        background = vga.planes;
    }
    void TearDown() override {
        free_menu(popup, 0);
        MenuBarTracking::TearDown();
    }
    // Plays the script and opens the pop-up with `item` under `at` once the
    // first press has come (or at once when `press_first` is false).
    int32_t select(const std::string& script, Point at, int16_t item, uint8_t look, bool press_first = true) {
        play(script);
        Event e;
        while (press_first && !(get_next_event(BUTTON_EVENTS | KEY_EVENTS, &e) && e.type == MOUSE_DOWN))
            is_mouse_button_down();
        const int32_t chosen = popup_menu_select(popup, at.y, at.x, item, look);
        stop_headless_script();
        return chosen;
    }
    Menu* popup = nullptr;
};

// A press held for 10 ticks.
std::string press(Point p) {
    const std::string xy = std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    return "down " + xy + "wait 10\nup " + xy;
}

Point below(Point p, int dy) { return {p.x, static_cast<int16_t>(p.y + dy)}; }

TEST_F(PopupSelect, TheRowAskedForComesUnderThePointInBothLooks) {
    const Point point = {300, 200};
    const uint8_t found = menu_look_3d;
    for (uint8_t look : {uint8_t{0}, uint8_t{255}}) {
        for (int16_t item = 1; item <= 4; item++) {
            // Pressed and released where it opens: that row is chosen.
            EXPECT_EQ(select(press(point), point, item, look), code(10, item)) << int{look};
            EXPECT_TRUE(screen_as_before());
        }
        EXPECT_EQ(menu_state.popup_active, 0);
        EXPECT_EQ(menu_look_3d, found);
    }
}

TEST_F(PopupSelect, TheRowUnderTheReleaseIsChosen) {
    const Point point = {300, 200};
    EXPECT_EQ(select(held_along({point, below(point, line_height), below(point, 2 * line_height)}), point, 1, 0),
              code(10, 3));
    EXPECT_TRUE(screen_as_before());
}

TEST_F(PopupSelect, ReleasedOffTheRowsTheNextPressChooses) {
    const Point point = {300, 200}, away = {600, 100};
    const std::string open =
        held_along({point, away}) + "wait 5\ndump popup_open\n";
    EXPECT_EQ(select(open + press(below(point, 3 * line_height)), point, 1, 0), code(10, 4));
    EXPECT_TRUE(screen_as_before());
    const Dump shot = read_dump(dump_dir + "/popup_open.bmp");
    ASSERT_FALSE(shot.bytes.empty());
    EXPECT_EQ(shot.pixel(popup->rect.left, popup->rect.top + 3), BLACK_DEVICE);
    EXPECT_EQ(shot.pixel(popup->rect.left + 3, point.y), WHITE_DEVICE);  // nothing highlighted

    // Opened with the button up: the press that follows chooses.
    EXPECT_EQ(select("wait 20\n" + press(below(point, line_height)), point, 2, 0, false), code(10, 3));
    // A second press off the rows gives the menu alone.
    EXPECT_EQ(select(open + press(away), point, 1, 0), code(10, 0));
    EXPECT_TRUE(screen_as_before());
}

TEST_F(PopupSelect, NearTheEdgesThePopupIsMovedBackOnTheScreen) {
    for (Point p : {Point{636, 200}, Point{2, 200}, Point{300, 475}, Point{300, 2}}) {
        // Moved, the row may no longer be under the press: a second one ends it.
        select(press(p) + "wait 20\n" + press(p), p, 4, 255);
        const Rect r = popup->rect;
        EXPECT_GE(r.left, 5) << p.x << ", " << p.y;
        EXPECT_LE(r.right - 1, 634) << p.x << ", " << p.y;
        EXPECT_GE(r.top, 3) << p.x << ", " << p.y;
        EXPECT_LE(r.bottom, 477) << p.x << ", " << p.y;
        EXPECT_TRUE(screen_as_before());
    }
}

TEST_F(PopupSelect, TheThreeDimensionalLookHasALightFaceAndASunkenChoice) {
    const Point point = {300, 200};
    const std::string script = at("down", point) + "wait 10\ndump popup_3d\nwait 10\n" + at("up", point);
    EXPECT_EQ(select(script, point, 2, 255), code(10, 2));
    const Dump shot = read_dump(dump_dir + "/popup_3d.bmp");
    ASSERT_FALSE(shot.bytes.empty());
    const Rect r = popup->rect;
    EXPECT_EQ(shot.pixel(r.left, r.top + 4), BLACK_DEVICE);
    EXPECT_EQ(shot.pixel(r.right - 4, r.bottom - 3), FACE_DEVICE);
    EXPECT_EQ(shot.pixel(r.right - 8, point.y), WHITE_DEVICE);     // the chosen row is sunken: white
    EXPECT_EQ(shot.pixel(r.right - 8, r.bottom - 6), FACE_DEVICE);  // the others are raised
}

// -------------------------------------------------------------- tool bar

// Two tool groups of the tool bar, each with an icon per tool.
class ToolBarTracking : public MenuBarTracking {
  protected:
    void SetUp() override {
        MenuBarTracking::SetUp();
        set_menu_look(255);
        for (int i = 0; i < 5; i++) icons[i].fill(static_cast<uint8_t>(0x11 * (i + 1)));
        for (int16_t id : {128, 129}) {
            const int base = id == 128 ? 0 : 3;
            Menu* m = create_menu(id, icons[base].data(), text(id == 128 ? "Puntero" : "Punto"), 3, 23, MENU_LIST);
            m->group_gap = id == 129 ? 2 : 0;
            menu_list_append(m);
            insert_menu_item(m, icons[base].data(), text(id == 128 ? "Puntero" : "Punto"), -1, 0);
            insert_menu_item(m, icons[base + 1].data(), text(id == 128 ? "Giro" : "Punto medio"), -1, 0);
            if (id == 128) insert_menu_item(m, icons[2].data(), text("Semejanza"), -1, 0);
        }
        menu_state.current_tool_menu = nullptr;
        menu_state.current_tool_item = -1;
        for (Menu** m = tool_menu_list; *m; m++) (*m)->proc(*m, MenuTitleDraw, 0, nullptr, nullptr);
        background = vga.planes;
    }
    void TearDown() override {
        free_menu_list(0);
        MenuBarTracking::TearDown();
    }
    int32_t track_tools(const std::string& script) {
        play(script);
        Event e;
        while (!(get_next_event(BUTTON_EVENTS, &e) && e.type == MOUSE_DOWN)) is_mouse_button_down();
        const int32_t chosen = menu_bar_track(tool_menu_list, e);
        stop_headless_script();
        return chosen;
    }
    std::array<std::array<uint8_t, ICON_BYTES>, 5> icons;
};

TEST_F(ToolBarTracking, AQuickClickTakesTheCurrentToolAndAHeldPressOpensTheList) {
    Menu* points = tool_menu_list[1];
    ASSERT_EQ(points->origin_x, 37);
    const Point button = {45, 30};
    // Pressed and released within 10 ticks: the group's current tool, no list.
    EXPECT_EQ(track_tools(at("click", button)), code(129, 1));
    EXPECT_EQ(points->rect.bottom, 0);  // never laid out
    EXPECT_EQ(menu_state.current_tool_menu, points);
    EXPECT_EQ(vga_pixel(points->origin_x, 23), BLACK_DEVICE);  // its button now pressed

    // Held: the list opens below the button; releasing on "Punto medio"
    // chooses it, and the button shows its icon from now on.
    int16_t row2 = static_cast<int16_t>(23 + 19 + 6 + 1 + (line_height + 3) + (line_height + 3) / 2);
    EXPECT_EQ(track_tools(held_along({button, button, {45, 60}, {45, row2}})), code(129, 2));
    EXPECT_EQ(menu_state.current_tool_menu, points);
    EXPECT_EQ(menu_state.current_tool_item, 2);
    EXPECT_EQ(points->item_data[0], icons[4].data());
    EXPECT_EQ(menu_find_item(points), 2);
}

}  // namespace
