// Whole program: the tool bar saved as a menus file from the editor, with
// its lock, onto a drive that stands for a folder of the test; a fresh run
// given that file on the command line shows the same bar and asks for the
// same word; menus files opened through "Abrir...", a broken one refused
// with its line and the bar kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/program/drive_folder.h"
#include "tests/program/headless.h"

namespace {

const std::string START = "wait 1\nclick 320 240\nwait 5\n";
// The configuration editor opened from the keyboard: Opciones, item 3.
const std::string OPEN_EDITOR = "key Alt+O\nwait 10\nkey c\nwait 20\n";
const std::string SAVE_FILE_BOX = "click 370 266\nwait 5\n";
const std::string OK = "click 417 288\nwait 30\n";
const std::string CANCEL = "click 285 285\nwait 20\n";
// The circle, first of the circles' list (button 131), carried below the
// bar into the Trash.
const std::string CIRCLE_TO_TRASH = "move 96 34\ndown 96 34\nwait 15\nmove 110 59\nwait 5\nup 110 59\nwait 5\n"
                                    "move 300 350\nwait 5\nclick 300 350\nwait 10\n";

std::string typed(const std::string& text) {
    std::string script;
    for (char c : text) script += std::string("type ") + c + "\nwait 8\n";
    return script;
}
// A name given to the file selector, which is open.
std::string name_file(const std::string& name) { return typed(name) + "key Enter\nwait 30\n"; }
// "Abrir..." (Ctrl+O) and the name.
std::string open_through_selector(const std::string& name) { return "key Ctrl+O\nwait 30\n" + name_file(name); }

int differing(const ScreenDump& a, const ScreenDump& b, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++) n += a.at(x, y) != b.at(x, y);
    return n;
}
// The menu bar and the tool bar, the Trash's place apart.
int bar_differing(const ScreenDump& a, const ScreenDump& b) { return differing(a, b, 0, 0, 590, 50); }

using MenusFileRuns = DriveFolderRuns;

// The file named is there already: the question, answered "OK", lets the
// save replace it.
TEST_F(MenusFileRuns, ALockedBarSavedFromTheEditorOpensFromTheCommandLineWithItsLock) {
    write("barra.men", "old");
    const ProgramRun saving = run_headless(START + "dump start\n" + OPEN_EDITOR + "dump editor\n" + CIRCLE_TO_TRASH +
                                               "type clave\nwait 5\n" + SAVE_FILE_BOX + OK + name_file("d:barra.men") +
                                               "key Enter\nwait 30\ndump saved\n",
                                           {}, drives);
    ASSERT_EQ(saving.exit_code, 0) << saving.output;
    EXPECT_NE(saving.errors.find("El archivo ya existe."), std::string::npos) << saving.errors;
    const std::string text = read("barra.men");
    ASSERT_TRUE(text.starts_with("Menus PlexoII vers. DOS 1.0\r\rPassword: $argon2id$")) << saving.output;
    EXPECT_NE(text.find("\rTrash\rCircle\r\r"), std::string::npos);
    EXPECT_EQ(text.find("clave"), std::string::npos) << "the word typed is not in the file";
    const ScreenDump start = read_dump(saving, "start"), editor = read_dump(saving, "editor"),
                     saved = read_dump(saving, "saved");
    ASSERT_GT(bar_differing(start, saved), 20) << "the circles' button shows the arc now";
    EXPECT_EQ(differing(start, saved, 0, 51, 640, 480), 0) << "the figure's window as it was, still \"Figura\"";

    const std::string ask = OPEN_EDITOR + "dump asked\n";
    const ProgramRun opening =
        run_headless(START + "dump opened\n" + ask + "type clavo\nkey Enter\nwait 20\nclick 320 240\nwait 20\n" +
                         "type clave\nkey Enter\nwait 20\ndump editing\n" + CANCEL,
                     {folder + "/barra.men"}, drives);
    ASSERT_EQ(opening.exit_code, 0) << opening.output;
    EXPECT_EQ(opening.errors.find("No se puede leer"), std::string::npos) << opening.errors;
    const ScreenDump opened = read_dump(opening, "opened"), asked = read_dump(opening, "asked"),
                     editing = read_dump(opening, "editing");
    EXPECT_EQ(differing(saved, opened, 0, 0, 640, 480), 0);
    // The word asked for, a wrong one refused once, the right one opening
    // the editor as it opened in the first run (its field apart).
    EXPECT_GT(differing(editor, asked, 96, 168, 544, 314), 1000);
    const std::string wrong = "¡Esta clave de paso es inválida, vuelva a intentarlo!";
    const size_t said = opening.errors.find(wrong);
    ASSERT_NE(said, std::string::npos) << opening.errors;
    EXPECT_EQ(opening.errors.find(wrong, said + 1), std::string::npos);
    EXPECT_EQ(differing(editor, editing, 96, 168, 544, 230), 0);
    EXPECT_EQ(bar_differing(saved, editing), 0);
}

TEST_F(MenusFileRuns, AMenusFileOpenedReplacesTheBarAndABrokenOneLeavesIt) {
    write("dos.men", "Menus PlexoII vers. DOS 1.0\r\rPointer\r\rCircle\rArc\r\r");
    write("rota.men", "Menus PlexoII vers. DOS 1.0\r\rPointer\r" + std::string(70, 'x') + "\rCircle\r\r");
    const ProgramRun run = run_headless(START + "dump start\n" + open_through_selector("d:dos.men") + "dump two\n" +
                                            open_through_selector("d:rota.men") + "dump alert\nkey Enter\nwait 20\n" +
                                            "dump kept\n" + "click 39 34\nwait 20\nclick 300 250\nwait 10\n" +
                                            "click 340 250\nwait 10\ndump circle\n",
                                        {}, drives);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.errors.find("rota.men. No se puede leer. Línea 4: nombre de herramienta demasiado largo"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(run.errors.find("dos.men. No se puede leer"), std::string::npos) << run.errors;
    const ScreenDump start = read_dump(run, "start"), two = read_dump(run, "two"), alert = read_dump(run, "alert"),
                     kept = read_dump(run, "kept"), circle = read_dump(run, "circle");
    // Two buttons, the pointer's and the circle's; nothing after them.
    EXPECT_EQ(differing(start, two, 0, 20, 26, 49), 0);
    EXPECT_GT(differing(start, two, 27, 20, 60, 49), 20);
    for (int x = 62; x < 590; x++) ASSERT_EQ(two.at(x, 34), two.at(61, 34)) << x;
    EXPECT_GT(differing(two, alert, 96, 100, 544, 400), 1000);
    EXPECT_EQ(differing(two, kept, 0, 0, 640, 480), 0);
    // The second button's tool draws: a circle round (300, 250).
    EXPECT_GT(differing(kept, circle, 250, 200, 350, 300), 100);
}

}  // namespace
