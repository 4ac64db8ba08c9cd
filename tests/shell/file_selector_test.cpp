#include <gtest/gtest.h>

#include "shell/toolbox/toolbox_internal.h"
#include "tests/support/program_screen.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/vga.h"
#include "shell/shell.h"
#include "shell/toolbox/toolbox.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> strings_of(char** list, int16_t count) {
    std::vector<std::string> out;
    if (!list) return out;
    for (int16_t i = 0; list[i]; i++) out.emplace_back(list[i]);
    EXPECT_EQ(static_cast<int16_t>(out.size()), count);
    return out;
}

using Rows = std::vector<std::string>;

// The lists as the last reading left them.
Rows directories() { return strings_of(directory_list, directory_count); }
Rows files() { return strings_of(file_list, file_count); }

int note_and_fail(int) {
    critical_error_seen = 255;
    return 3;
}

// Drive C is a fresh folder holding a figure directory; D is mapped to a
// folder that is missing, so it is not ready.
class DirectoryLists : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/plexo2_directory_lists_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        for (const char* name : {"Figs/Zeta.FIG", "Figs/alfa.fig", "Figs/b.FIG", "Figs/a-b.fig", "Figs/beta.mac",
                                 "Figs/notas.txt", "Figs/.oculto.fig", "Figs/x\\..\\y.fig", "Figs/c:z.fig"})
            plant(name);
        for (const char* name : {"Figs/sub1/figs", "Figs/Sub2", "Figs/.git", "Figs/dir.fig", "Figs/c:d"})
            fs::create_directories(dir + "/" + name);
        setenv("PLEXO2_DRIVES", ("C=" + dir + ";D=" + dir + "/missing").c_str(), 1);
        dos_reset();
        dos_set_critical_error_handler(note_and_fail);
    }
    void TearDown() override {
        dos_set_critical_error_handler(nullptr);
        fs::remove_all(dir);
    }
    void plant(const std::string& name) const {
        fs::create_directories(fs::path(dir + "/" + name).parent_path());
        std::ofstream(dir + "/" + name) << "x";
    }

    std::string dir;
};

TEST_F(DirectoryLists, ThePathIsATreeAboveTheSortedSubdirectoriesAndTheFilesMatchThePattern) {
    ASSERT_EQ(dos_chdir("C:\\figs"), 0);
    read_directory_lists("*.fig");
    EXPECT_EQ(directories(), (Rows{"  c:", "   >figs", "      dir.fig", "      sub1", "      sub2"}));
    EXPECT_EQ(current_directory_row, 2);
    // Lower-cased, then in byte order ('-' before '.'); no directory, no
    // hidden file, no name that a DOS path would take for a path.
    EXPECT_EQ(files(), (Rows{"a-b.fig", "alfa.fig", "b.fig", "zeta.fig"}));

    read_directory_lists("*.mac");
    EXPECT_EQ(files(), (Rows{"beta.mac"}));
    read_directory_lists("*.*");
    EXPECT_EQ(files(), (Rows{"a-b.fig", "alfa.fig", "b.fig", "beta.mac", "notas.txt", "zeta.fig"}));
    read_directory_lists("*.men");
    EXPECT_EQ(files(), Rows{});
    ASSERT_NE(file_list, nullptr);
    EXPECT_EQ(file_list[0], nullptr);

    ASSERT_EQ(dos_chdir("C:\\"), 0);
    read_directory_lists("*.fig");
    EXPECT_EQ(directories(), (Rows{" >c:", "    figs"}));
    EXPECT_EQ(current_directory_row, 1);
    EXPECT_EQ(files(), Rows{});
}

TEST_F(DirectoryLists, LongPathsAndManyEntriesAreListedWhole) {
    const std::string a(120, 'a'), b(120, 'B'), c(120, 'c');
    const std::string deep = dir + "/" + a + "/" + b + "/" + c;
    Rows subdirectories, names;
    for (int i = 24; i >= 0; i--) {
        const std::string n = "d" + std::to_string(100 + i);
        fs::create_directories(deep + "/" + n);
        subdirectories.insert(subdirectories.begin(), std::string(10, ' ') + n);
        const std::string f = "f" + std::to_string(100 + i) + ".fig";
        plant(a + "/" + b + "/" + c + "/" + f);
        names.insert(names.begin(), f);
    }
    ASSERT_EQ(dos_chdir(("C:\\" + a + "\\" + b + "\\" + c).c_str()), 0);
    read_directory_lists("*.FIG");
    Rows expected{"  c:", "    " + a, "      " + std::string(120, 'b'), "       >" + c};
    expected.insert(expected.end(), subdirectories.begin(), subdirectories.end());
    EXPECT_EQ(directories(), expected);
    EXPECT_EQ(files(), names);
}

TEST_F(DirectoryLists, ARowOfThePathGoesBackUpToItsDirectoryAndASubdirectoryRowEntersIt) {
    struct Case {
        int16_t row;
        const char* after;
    } cases[] = {
        {1, "C:\\"},
        {2, "C:\\Figs"},  // not sub1's own "figs"
        {3, "C:\\Figs\\sub1"},
        {4, "C:\\Figs\\sub1\\figs"},
        {0, "C:\\Figs\\sub1"},
        {5, "C:\\Figs\\sub1"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(dos_chdir("C:\\figs\\sub1"), 0);
        read_directory_lists("*.fig");
        ASSERT_EQ(directories(), (Rows{"  c:", "    figs", "     >sub1", "        figs"}));
        enter_directory_row(c.row);
        EXPECT_EQ(dos_full_path("."), c.after) << c.row;
    }
    // A subdirectory gone since the reading is passed over.
    ASSERT_EQ(dos_chdir("C:\\figs"), 0);
    read_directory_lists("*.fig");
    fs::remove(dir + "/Figs/Sub2");
    enter_directory_row(5);
    EXPECT_EQ(dos_full_path("."), "C:\\Figs");
}

// ------------------------------------------------------------ the selector

constexpr uint8_t BLACK_DEVICE = 0;

// A screen dump's pixel values (the 4-bit BMP that write_screen_dump writes).
struct SelectorDump {
    std::vector<uint8_t> bytes;
    uint8_t pixel(int x, int y) const {
        const uint8_t b = bytes.at(118 + static_cast<size_t>(VGA_HEIGHT - 1 - y) * (VGA_WIDTH / 2) + x / 2);
        return x % 2 == 0 ? b >> 4 : b & 0x0F;
    }
    int ink(int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; y++)
            for (int x = left; x < right; x++) n += pixel(x, y) == BLACK_DEVICE;
        return n;
    }
};

// The selector's dialog is 425 x 248 (its items' extent plus 10), centred.
constexpr int DIALOG_LEFT = (640 - 425) / 2, DIALOG_TOP = (480 - 248) / 2;

// Where the selector's items are, in screen coordinates.
struct Spot {
    int x, y;
};
constexpr Spot in_dialog(int x, int y) { return {DIALOG_LEFT + x, DIALOG_TOP + y}; }
constexpr Spot OK_SPOT = in_dialog(364, 26), CANCEL_SPOT = in_dialog(370, 58);
// A pop-up is pressed on its item and opens with the middle of its current
// entry at its anchor: the item's top-left corner, 20 dots further right for
// the drive list.
struct PopUp {
    Spot press, anchor;
};
constexpr PopUp DRIVE_POPUP = {in_dialog(280, 208), in_dialog(260, 200)};
constexpr PopUp FORMAT_POPUP = {in_dialog(137, 28), in_dialog(129, 20)};

// The program's white screen, fonts and mouse over drive C, a fresh folder
// whose figure directory is current; D is not ready. Scripts drive the
// selector headless.
class FileSelectorRun : public ::testing::Test {
  protected:
    void SetUp() override {
        unsetenv("PLEXO2_DRIVES");
        dos_reset();
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(load_program_fonts());
        init_default_font();  // the selection colour, as start-up sets it
        char pattern[] = "/tmp/plexo2_file_selector_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        fs::create_directories(dir + "/dumps");
        for (const char* name : {"Figs/alfa.fig", "Figs/Zeta.FIG", "Figs/b.fig", "Figs/beta.mac", "Figs/notas.txt",
                                 "Figs/sub1/uno.fig", "Figs/sub1/dos.fig", "Figs/Sub2/tres.fig"}) {
            fs::create_directories(fs::path(dir + "/" + name).parent_path());
            std::ofstream(dir + "/" + name) << "x";
        }
        setenv("PLEXO2_DRIVES", ("C=" + dir + ";D=" + dir + "/missing").c_str(), 1);
        dos_reset();
        dos_set_critical_error_handler(note_and_fail);
        ASSERT_EQ(dos_chdir("C:\\figs"), 0);

        init_mouse();
        bios_clear_keyboard();
        headless_set_ticks(1000);
        flush_events(EVERY_EVENT);
        select_font(2, 15);
        row_height = font_metrics.line_height;
        select_menu_font(15);
        const uint8_t look = menu_look_3d;
        set_menu_look(0);
        menu_row_height = menu_line_height();
        set_menu_look(look);
        last_pattern = nullptr;
    }
    void TearDown() override {
        stop_headless_script();
        dos_set_critical_error_handler(nullptr);
        if (!std::getenv("PLEXO2_TEST_DUMPS")) fs::remove_all(dir);
        else std::printf("dumps kept in %s/dumps\n", dir.c_str());
    }

    static std::string at(const char* command, Spot p) {
        return std::string(command) + " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    }
    // The selector takes a while over each event while the virtual clock
    // runs on: a press is held and the pointer rests before and after it, so
    // that the press is followed where it was made.
    static std::string click(Spot p) {
        return at("move", p) + "wait 3\n" + at("down", p) + "wait 4\n" + at("up", p) + "wait 3\n";
    }
    // One key at a time, for the same reason.
    static std::string type(const std::string& text) {
        std::string script;
        for (char c : text) script += std::string("type ") + c + "\nwait 8\n";
        return script;
    }
    // The middle of row n of the file list and of the directory list.
    Spot file_row(int n) const { return in_dialog(60, 43 + (n - 1) * row_height + row_height / 2); }
    Spot directory_row(int n) const { return in_dialog(220, 43 + (n - 1) * row_height + row_height / 2); }
    // Entry n of a pop-up whose current entry is `current`: the entries are
    // one menu line apart.
    std::string choose_in_popup(PopUp popup, int current, int n) const {
        Spot entry{popup.anchor.x + 10, popup.anchor.y + (n - current) * menu_row_height};
        return at("down", popup.press) + "wait 10\n" + at("move", entry) + "wait 10\n" + at("up", entry) +
               "wait 10\n";
    }

    // Runs the selector while the script plays; the script must end it.
    std::string run(const std::string& script, const char* pattern = "*.fig") {
        bios_clear_keyboard();
        flush_events(EVERY_EVENT);
        std::vector<ScriptAction> actions;
        std::string error;
        EXPECT_TRUE(parse_script("wait 5\n" + script + "wait 400\nmove 600 470\n", &actions, &error)) << error;
        start_headless_script(std::move(actions), dir + "/dumps", [] {
            std::fputs("script ran out\n", stderr);
            std::_Exit(1);
        });
        char* answer = run_file_selector(pattern);
        stop_headless_script();
        std::string text = answer ? answer : "(none)";
        mem_free(&answer);
        return text;
    }
    SelectorDump dump(const char* name) const {
        std::ifstream in(dir + "/dumps/" + name + ".bmp", std::ios::binary);
        return {std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {})};
    }
    // Rows of the file list that show a name.
    int file_rows_shown(const SelectorDump& d) const {
        int rows = 0;
        for (int n = 1; n <= 10; n++) {
            const Spot top = in_dialog(19, 43 + (n - 1) * row_height);
            rows += d.ink(top.x, top.y + 1, top.x + 100, top.y + row_height - 1) > 0;
        }
        return rows;
    }
    static std::string cwd() { return dos_full_path("."); }

    std::string dir;
    int16_t row_height = 0, menu_row_height = 0;
};

TEST_F(FileSelectorRun, ListsTheFiguresEntersASubdirectoryAndAnswersTheChosenName) {
    const std::string answer =
        run("dump start\n" + click(directory_row(3)) + click(directory_row(3)) + "wait 10\ndump in_sub1\n" +
            click(file_row(2)) + "wait 30\ndump chosen\n" + click(OK_SPOT));
    EXPECT_EQ(answer, "uno.fig");
    EXPECT_EQ(cwd(), "C:\\Figs\\sub1");
    EXPECT_EQ(directories(), (Rows{"  c:", "    figs", "     >sub1"}));
    EXPECT_EQ(files(), (Rows{"dos.fig", "uno.fig"}));
    const SelectorDump start = dump("start");
    EXPECT_EQ(file_rows_shown(start), 3);  // alfa, b, zeta: no macro, no text
    // Both labels show above their lists.
    for (Spot label : {in_dialog(16, 3), in_dialog(168, 3)})
        EXPECT_GT(start.ink(label.x, label.y, label.x + 60, label.y + row_height), 0) << label.x;
    EXPECT_EQ(file_rows_shown(dump("in_sub1")), 2);
}

TEST_F(FileSelectorRun, TwoClicksOnOneFileWithinTwentyTicksAnswerIt) {
    struct Case {
        const char* name;
        std::string script;
        std::string answer;
    } cases[] = {
        {"quick", click(file_row(1)) + click(file_row(1)), "alfa.fig"},
        {"slow", click(file_row(1)) + "wait 15\n" + click(file_row(1)) + "wait 5\nkey Esc\n", "(none)"},
        {"other row", click(file_row(1)) + click(file_row(2)) + "wait 5\nkey Esc\n", "(none)"},
        // The file list's row 2, then the directory list's row 2: no double click.
        {"other list", click(file_row(2)) + click(directory_row(2)) + "wait 5\nkey Esc\n", "(none)"},
        // The name stays in the field for OK, whatever the pause.
        {"then OK", click(file_row(3)) + "wait 60\n" + click(OK_SPOT), "zeta.fig"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(dos_chdir("C:\\figs"), 0);
        EXPECT_EQ(run(c.script), c.answer) << c.name;
        EXPECT_EQ(cwd(), "C:\\Figs") << c.name;
    }
}

TEST_F(FileSelectorRun, ATypedNameIsAPatternADirectoryOrTheAnswer) {
    const std::string long_name = std::string(200, 'l') + ".fig";
    struct Case {
        std::string typed;
        std::string answer;
        std::string after;
        Rows files;  // as last listed
    } cases[] = {
        {"*.mac", "(none)", "C:\\Figs", {"beta.mac"}},  // the selector stays open
        {"sub1", "(none)", "C:\\Figs\\sub1", {"dos.fig", "uno.fig"}},
        {"..", "(none)", "C:\\", {}},
        {"c:\\figs\\sub2\\nuevo.fig", "nuevo.fig", "C:\\Figs\\Sub2", {"alfa.fig", "b.fig", "zeta.fig"}},
        {"\\FIGS\\SUB1\\", "(none)", "C:\\Figs\\sub1", {"dos.fig", "uno.fig"}},
        {"nodir\\otra.fig", "otra.fig", "C:\\Figs", {"alfa.fig", "b.fig", "zeta.fig"}},  // nodir is passed over
        {long_name, long_name, "C:\\Figs", {"alfa.fig", "b.fig", "zeta.fig"}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(dos_chdir("C:\\figs"), 0);
        EXPECT_EQ(run(type(c.typed) + "key Enter\nwait 10\nkey Esc\n"), c.answer) << c.typed;
        EXPECT_EQ(cwd(), c.after) << c.typed;
        EXPECT_EQ(files(), c.files) << c.typed;
    }
}

TEST_F(FileSelectorRun, ADriveThatIsNotReadyShowsADiskErrorAndTheDriveStays) {
    // The drive list holds c: and d:; d: is chosen, one row below c:.
    const std::string answer = run("dump start\n" + choose_in_popup(DRIVE_POPUP, 1, 2) + "dump error\n" +
                                   click({300, 400}) + "wait 10\ndump after\n" + click(CANCEL_SPOT));
    EXPECT_EQ(answer, "(none)");
    EXPECT_EQ(dos_get_drive(), 2);
    EXPECT_EQ(cwd(), "C:\\Figs");
    const SelectorDump error = dump("error"), start = dump("start"), after = dump("after");
    EXPECT_EQ(error.pixel(134, 140), BLACK_DEVICE);      // the message box's frame
    EXPECT_GT(error.ink(140, 140, 300, 140 + row_height), 0);  // its text
    // The dialog as it was, the drive list showing c: again.
    for (int y = DIALOG_TOP - 5; y < DIALOG_TOP + 253; y++)
        for (int x = DIALOG_LEFT - 5; x < DIALOG_LEFT + 430; x++)
            ASSERT_EQ(after.pixel(x, y), start.pixel(x, y)) << x << ", " << y;

    // A typed name on that drive is not taken on another one.
    EXPECT_EQ(run(type("d:nuevo.fig") + "key Enter\nwait 30\ndump typed\n" + click({300, 400}) + "wait 10\nkey Esc\n"),
              "(none)");
    EXPECT_EQ(dump("typed").pixel(134, 140), BLACK_DEVICE);
    EXPECT_EQ(dos_get_drive(), 2);
}

TEST_F(FileSelectorRun, AtTheStartADriveThatIsNotReadyGivesWayToTheFirstReadyOne) {
    ASSERT_EQ(dos_set_drive(3), 26);
    EXPECT_EQ(run("key Esc\n"), "(none)");
    EXPECT_EQ(dos_get_drive(), 2);
    EXPECT_EQ(cwd(), "C:\\Figs");
}

TEST_F(FileSelectorRun, TheFormatPopUpSetsThePatternTheFieldAndTheLastPattern) {
    EXPECT_EQ(run(choose_in_popup(FORMAT_POPUP, 1, 2) + "wait 10\ndump macros\nkey Esc\n"), "(none)");
    EXPECT_EQ(files(), (Rows{"beta.mac"}));
    ASSERT_NE(last_pattern, nullptr);
    EXPECT_STREQ(last_pattern, "*.mac");
    EXPECT_EQ(file_rows_shown(dump("macros")), 1);

    // Then Enter takes the field's "*.mac" as the pattern again: still open.
    EXPECT_EQ(run(choose_in_popup(FORMAT_POPUP, 1, 4) + "key Enter\nwait 10\nkey Esc\n"), "(none)");
    EXPECT_EQ(files(), (Rows{"alfa.fig", "b.fig", "beta.mac", "notas.txt", "zeta.fig"}));
    EXPECT_STREQ(last_pattern, "*.*");
}

TEST_F(FileSelectorRun, OKWithADirectoryRowSelectedEntersThatRow) {
    struct Case {
        int row;
        const char* after;
    } cases[] = {{1, "C:\\"}, {2, "C:\\Figs"}, {4, "C:\\Figs\\Sub2"}};
    for (const Case& c : cases) {
        ASSERT_EQ(dos_chdir("C:\\figs"), 0);
        EXPECT_EQ(run(click(directory_row(c.row)) + "wait 30\n" + click(OK_SPOT) + "wait 10\nkey Esc\n"), "(none)")
            << c.row;
        EXPECT_EQ(cwd(), c.after) << c.row;
    }
}

}  // namespace
