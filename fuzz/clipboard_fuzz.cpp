// Fuzz target of the clipboard readers. Input: a figure clipboard file (its
// header, when it has one, is passed over) or any clipboard text. The
// bytes are pasted as figure text into a figure of a few objects: a paste
// refused must leave the figure as it was, a paste read must give a figure
// that writes out and reads back. The same bytes, as $clipplx.txt, are
// pasted into a text box and a one-line box: each keeps within its limit,
// 0-ended, with no embedded-number marker or 0 byte taken from outside.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "docs/docs.h"
#include "docs/figure_files.h"
#include "figure/figure.h"
#include "platform/bgi.h"
#include "platform/dos.h"
#include "platform/vga.h"
#include "shell/shell.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "clipboard fuzz: %s\n", what);
    std::abort();
}

std::string home;

bool set_up() {
    char pattern[] = "/tmp/plexo2_clipboard_fuzz_XXXXXX";
    if (!mkdtemp(pattern)) return false;
    home = pattern;
    setenv("PLEXO2_HOME", home.c_str(), 1);
    dos_reset();
    vga_reset();
    if (!raster_init()) return false;
    init_screen_port();
    install_operations();
    document_hooks = DocumentHooks{};  // no tools to release
    init_tool_table();
    return init_global_lists() && current_figure;
}

// The origin, the axes, a segment on two free points, a number and a
// table: what the parent numbers of a paste come after, and a table that
// a pasted one gives way to.
bool start_figure() {
    static const char figure[] =
        "Figure PlexoII vers. DOS 1.0\r\rWindow center x: 0 y: 0\r\r"
        "1: Pt, 0, CN:0, VN:1\rR, W, t, DS:1 1, GT:1, I, nSt\rVal: 0 0\r\r"
        "2: Axes, 1, CN:1, VN:3\rGr, W, t, DS:1 1, GT:0, I, nSt\rConst: 1, Val: 1 0, 0 1\r\r"
        "3: Pt, 0, CN:0, VN:1\rR, W, t, DS:1 1, GT:1, V, nSt\rVal: -2 1\r\r"
        "4: Pt, 0, CN:0, VN:1\rR, W, t, DS:1 1, GT:1, V, nSt\rVal: 3 -1\r\r"
        "5: Seg, 0, CN:2, VN:2\rV, W, t, DS:1 1, GT:0, V, nSt\rConst: 3 4\r\r"
        "6: Num, 0, CN:0, VN:1\rB, W, NbD:2, nFD, WU, GT:0, V, nSt\r"
        "Val: 64 -31 3.5, nA, nP, TP: 2.13_, 1.03_,TS: 0.06_, -0.03_\r3.5\rp: 0, Helvetica, S: 12 C: 15 Fa: 0\r\r"
        "7: Table, 0, CN:2, VN:1\rB, W, BTh:0, DS:0 0, GT:0, V, nSt\r"
        "Const: 6 6, TP: -6.66_, 3.33_,TS: 5.33_, -2.66_\r3.5\rp: 0, Helvetica, S: 12 C: 15 Fa: 0\rTC: std\r\r";
    ReadFailure failure{};
    return replace_figure_from_text(figure, static_cast<int32_t>(sizeof figure - 1), 0, &failure) && current_figure->table;
}

// The records of a figure clipboard file: after its first line and its
// window centre, when it starts with the figure header.
std::string records_of(const std::string& bytes) {
    if (bytes.rfind(FIGURE_HEADER, 0) != 0) return bytes;
    std::size_t at = bytes.find('\r');
    while (at != std::string::npos && at < bytes.size() && bytes[at] == '\r') ++at;
    if (at != std::string::npos && bytes.compare(at, 16, "Window center x:") == 0) at = bytes.find('\r', at);
    return at == std::string::npos ? std::string() : bytes.substr(at);
}

void paste_as_figure_text(const std::string& text) {
    if (!start_figure()) fault("no figure to start from");
    const std::string before = save_figure_file();
    const GeomObject* table = current_figure->table;
    PasteShift shift{5, 5, static_cast<uint8_t>(text.size() % 2 ? 255 : 0), Point{40, -30}};
    ReadFailure failure{};
    if (!paste_figure_text(text.data(), static_cast<int32_t>(text.size()), &shift, &failure)) {
        if (save_figure_file() != before || current_figure->table != table) fault("a refused paste changed the figure");
        if (failure.reason.empty()) fault("a failure without a reason");
        return;
    }
    const std::string written = save_figure_file();
    if (!replace_figure_from_text(written.data(), static_cast<int32_t>(written.size()), 0, &failure)) {
        std::fprintf(stderr, "line %d: %s\n", failure.line, failure.reason.c_str());
        fault("a pasted figure does not read again");
    }
}

void check_box(const TextBox* box) {
    if (box->length < 0 || box->length > TEXTBOX_MAX_LENGTH || box->capacity <= box->length) fault("a box past its limit");
    if (box->text[box->length] != 0) fault("a box not 0-ended");
    for (int16_t i = 0; i < box->length; ++i)
        if (box->text[i] == 0 || static_cast<uint8_t>(box->text[i]) == EMBEDDED_OBJECT_CHAR) fault("a marker pasted");
}

void paste_as_clipboard_text(const std::string& bytes) {
    std::ofstream(home + "/$clipplx.txt", std::ios::binary | std::ios::trunc) << bytes;
    read_text_clipboard_file();
    if (get_text_clipboard_length() > TEXT_CLIPBOARD_LIMIT) fault("the clipboard text past its limit");
    for (uint8_t flags : {uint8_t{0}, uint8_t{TEXTBOX_ONE_LINE}}) {
        TextBox* box = create_textbox(0, 0, 300, 60, 8);
        if (!box) fault("no box");
        std::memcpy(box->text, "ab\rcd", 6);
        box->flags = flags;
        set_textbox_text(box);
        box->sel_start = 1;
        box->sel_end = 3;
        paste_into_textbox(box, flags ? 255 : 0);
        check_box(box);
        free_textbox(box);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = set_up();
    if (!ready) fault("no screen or figure to start from");
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    paste_as_figure_text(records_of(bytes));
    paste_as_clipboard_text(bytes);
    return 0;
}
