// Opening and saving figure files: the file kinds by their first line, the
// name from the file selector or the command line, the figure read whole
// into a new figure that replaces the old one only when all of it was read,
// and every save written beside the old file and put in its place by rename.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "docs/binary_files.h"
#include "docs/docs.h"
#include "docs/docs_texts.h"
#include "docs/figure_files.h"
#include "docs/figure_text.h"
#include "docs/macro_text.h"
#include "docs/staged_macros.h"
#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "platform/dos.h"
#include "shell/toolbox/dialogs.h"
#include "shell/toolbox/file_helpers.h"
#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/windows.h"
#include "view/attributes.h"
#include "view/grids.h"
#include "view/view.h"

DocumentHooks document_hooks;

ReadingFlags::ReadingFlags()
    : snap(snap_to_grid_active), reading(reading_figure_file), kind(current_kind), values(variable_value_count) {
    snap_to_grid_active = 0;
    reading_figure_file = 255;
}

ReadingFlags::~ReadingFlags() {
    snap_to_grid_active = snap;
    reading_figure_file = reading;
    current_kind = kind;
    variable_value_count = values;
}

namespace {

// The largest file the readers take.
constexpr int32_t FILE_SIZE_LIMIT = 16 * 1024 * 1024;
// The window origin stays well inside 16 bits.
constexpr double ORIGIN_LIMIT = 16000;

struct FileHeader {
    const char* text;
    FileKind kind;
    uint8_t edition;      // 1 this edition, 0 the other editions' texts
    uint8_t older;        // 255 for the "vers. 1.0" files
};

const FileHeader file_headers[] = {
    {"Figure PlexoII vers. DOS 1.0", FileKind::figure, 1, 0},
    {"Figure PlexoII vers. 1.0", FileKind::figure, 0, 255},
    {"Figure PlexoII vers. MacOS 1.1", FileKind::figure, 0, 0},
    {"Macro PlexoII vers. DOS 1.0", FileKind::macro, 1, 0},
    {"Macro PlexoII vers. 1.0", FileKind::macro, 0, 255},
    {"Macro PlexoII vers. MacOS 1.1", FileKind::macro, 0, 0},
    {"Menus PlexoII vers. DOS 1.0", FileKind::menus, 1, 0},
    {"Menus PlexoII vers. 1.0", FileKind::menus, 0, 255},
    {"Menus PlexoII vers. MacOS 1.1", FileKind::menus, 0, 0},
};

template <typename Hook, typename... Args>
auto call(Hook hook, Args... args) {
    using Result = decltype(hook(args...));
    if (hook) return hook(args...);
    if constexpr (!std::is_void_v<Result>) return Result{};
}

// The part of a DOS path after its last backslash (or colon).
const char* name_part(const char* path) {
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == ':') name = p + 1;
    return name;
}

// Alert 130: "El archivo ", the name, ". No se puede leer." and why.
void show_cannot_read(const char* name, const std::string& detail) {
    std::string fourth = detail.empty() ? "" : " " + detail;
    set_alert_text(docs_texts[DocsText::FILE_PREFIX], name, docs_texts[DocsText::CANNOT_READ], fourth.c_str());
    run_alert(ALERT_ERROR);
}

std::string failure_text(const ReadFailure& failure, uint8_t edition) {
    const DocsText at = edition == 2 ? DocsText::AT_BYTE : DocsText::AT_LINE;
    return std::string(docs_texts[at]) + std::to_string(failure.line) + ": " + failure.reason;
}

// The title of the drawing window: the figure's file name.
void show_figure_name() {
    if (!drawing_window) return;
    drawing_window->title = figure_file_name ? name_part(figure_file_name) : "Figura";
    draw_window_frame(drawing_window);
}

bool set_figure_path(const std::string& path) {
    auto* copy = static_cast<char*>(mem_alloc(static_cast<int32_t>(path.size() + 1)));
    if (!copy) return false;
    std::memcpy(copy, path.c_str(), path.size() + 1);
    mem_free(&figure_file_name);
    figure_file_name = copy;
    return true;
}

// The drawing window's origin that puts the file's centre at its middle.
void set_origin_from_centre(const FigureReader& reader) {
    if (!drawing_window) return;
    Port* saved = nullptr;
    get_port(&saved);
    set_port(&drawing_window->port);
    const Rect r = drawing_window->port.port_rect;
    const int16_t half_width = static_cast<int16_t>((r.right - r.left) / 2);
    const int16_t half_height = static_cast<int16_t>((r.bottom - r.top) / 2);
    const double x = reader.has_centre ? std::fmax(-ORIGIN_LIMIT, std::fmin(ORIGIN_LIMIT, reader.centre_x)) : 0;
    const double y = reader.has_centre ? std::fmax(-ORIGIN_LIMIT, std::fmin(ORIGIN_LIMIT, reader.centre_y)) : 0;
    set_origin(static_cast<int16_t>(std::trunc(x) - half_width), static_cast<int16_t>(std::trunc(-y) - half_height));
    if (saved) set_port(saved);
}

// A figure read whole starts with its hidden origin point and its axes;
// false, with the failure at the start, otherwise.
bool has_origin_and_axes(ReadFailure* failure, int32_t start) {
    const GeomObject* origin = object_by_number(1);
    const GeomObject* axes = object_by_number(2);
    if (current_figure->count >= 2 && is_kind(origin, KIND_PT) && type_code(axes) == TYPE_AXES &&
        current_figure->axes == axes)
        return true;
    *failure = ReadFailure{start, docs_texts[DocsText::NOT_A_FIGURE]};
    return false;
}

// The text after the header line and the carriage returns that follow it.
const char* after_header(const char* text, int32_t length) {
    const char* p = text;
    const char* end = text + length;
    while (p < end && *p != '\r' && *p != '\n') ++p;
    while (p < end && (*p == '\r' || *p == '\n')) ++p;
    return p;
}

// The lines that end in [p, end): CR, LF and CR LF each end one.
int32_t count_line_ends(const char* p, const char* end) {
    int32_t n = 0;
    for (const char* q = p; q < end; ++q) n += *q == '\r' || (*q == '\n' && (q == p || q[-1] != '\r'));
    return n;
}

// ------------------------------------------------------------- saving

// A name for a save: the figure's own when it has one and none is asked
// for; otherwise from the file selector, asking before an existing file is
// replaced. Empty when the user cancelled.
std::string choose_file_for_kind(const char* pattern, bool ask) {
    if (!ask && figure_file_name && std::strcmp(pattern, "*.fig") == 0) return figure_file_name;
    for (;;) {
        char* name = run_file_selector(pattern);
        if (!name) return {};
        std::string path = dos_full_path(name);
        const bool exists = file_exists(name);
        mem_free(&name);
        if (path.empty()) return {};
        if (!exists) return path;
        set_alert_text(docs_texts[DocsText::FILE_EXISTS], "", "", "");
        if (run_alert(ALERT_QUESTION) == 1) return path;
    }
}

}  // namespace

FileKind detect_file_kind(const char* text, int32_t length, uint8_t* edition, uint8_t* older) {
    *older = 0;
    *edition = 1;
    for (const FileHeader& header : file_headers) {
        const auto n = static_cast<int32_t>(std::strlen(header.text));
        if (n < length && std::memcmp(text, header.text, static_cast<std::size_t>(n)) == 0) {
            *edition = header.edition;
            *older = header.older;
            return header.kind;
        }
    }
    // The other edition's binary files: their header tells where their
    // data's size is, and the data's last byte their kind.
    if (length > BIN_MIN_LENGTH) {
        const int32_t h = check_bin_header(text, length);
        if (h > 0) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(text);
            const int32_t last = h + (bytes[h] << 8 | bytes[h + 1]) + 1;
            *edition = 2;
            if (bytes[last] == BIN_FIGURE_KIND) return FileKind::figure;
            if (bytes[last] == BIN_MACRO_KIND) return FileKind::macro;
        }
    }
    *edition = 1;
    return FileKind::not_readable;
}

bool write_file_atomically(const std::string& path, const void* block, int32_t length) {
    std::string temporary = path;
    temporary.back() = '$';
    const int file = dos_create(temporary.c_str(), DOS_ATTR_NORMAL);
    if (file < 0) return false;
    bool ok = write_block_to_file(block, length, file) == length;
    ok = dos_close(file) == 0 && ok;
    ok = ok && dos_rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) dos_delete(temporary.c_str());
    return ok;
}

namespace {

// Writes a built text as the file of `path`; true when it was written.
// Otherwise the old file is untouched and the user sees "Error de disco",
// or, when memory for the text ran out, `no_memory_text` (none when null).
bool write_built_text(const std::string& path, const std::string& text, const char* no_memory_text) {
    void* block = mem_alloc(static_cast<int32_t>(text.size()));
    if (!block) {
        if (no_memory_text) show_message_box(no_memory_text);
        return false;
    }
    std::memcpy(block, text.data(), text.size());
    const bool written = write_file_atomically(path, block, static_cast<int32_t>(text.size()));
    mem_free(&block);
    if (!written) show_message_box(docs_texts[DocsText::DISK_ERROR]);
    return written;
}

// "*.men": the tool bar's menus text, under a name the selector always
// asks for; the figure keeps its name and state.
int16_t save_menus_command() {
    const std::string path = choose_file_for_kind("*.men", true);
    if (path.empty()) return SAVE_NOT_CHOSEN;
    const std::string text = call(document_hooks.build_menus_text);
    if (!text.empty()) write_built_text(path, text, nullptr);
    return SAVE_CHOSEN;
}

// "*.mac": the macro's file, under a name the selector always asks for;
// the figure keeps its name and state.
int16_t save_macro_command(const ToolKind* macro) {
    const std::string path = choose_file_for_kind("*.mac", true);
    if (path.empty()) return SAVE_NOT_CHOSEN;
    if (macro) write_built_text(path, build_macro_file(macro), nullptr);
    return SAVE_CHOSEN;
}

}  // namespace

int16_t save_command(const char* pattern, ToolKind* macro, uint8_t ask) {
    if (pattern && std::strcmp(pattern, "*.men") == 0) return save_menus_command();
    if (pattern && std::strcmp(pattern, "*.mac") == 0) return save_macro_command(macro);
    if (!pattern || std::strcmp(pattern, "*.fig") != 0) {
        std::fprintf(stderr, "plexo2: %s files cannot be saved yet\n", pattern ? pattern : "(none)");
        return SAVE_NOT_CHOSEN;
    }
    const bool named = current_figure && (current_figure->state & FIGURE_HAS_FILE) && figure_file_name;
    const std::string path = choose_file_for_kind(pattern, ask || !named);
    if (path.empty()) return SAVE_NOT_CHOSEN;
    const std::string text = save_figure_file();
    if (text.empty()) return SAVE_CHOSEN;
    if (!write_built_text(path, text, docs_texts[DocsText::NO_MEMORY_TO_SAVE])) return SAVE_CHOSEN;
    if ((!figure_file_name || path != figure_file_name) && !set_figure_path(path)) return SAVE_CHOSEN;
    current_figure->state = static_cast<uint8_t>((current_figure->state & ~FIGURE_MODIFIED) | FIGURE_HAS_FILE);
    show_figure_name();
    return SAVE_CHOSEN;
}

// ------------------------------------------------------------- opening

namespace {

// The transaction every figure read goes through: `read` fills a new
// figure (with the reading flags set) and answers whether all of it was
// read; only then does the new figure replace the old one, and `commit`
// applies what the file asks of the rest of the program. Otherwise the old
// figure is current again, untouched, and `drop` releases what the read
// kept aside.
template <typename Read, typename Commit, typename Drop>
bool replace_figure(Read read, Commit commit, Drop drop, ReadFailure* failure) {
    Figure* old = current_figure;
    char* old_name = figure_file_name;
    figure_file_name = nullptr;  // new_figure_record would free it
    Figure* fresh = new_figure_record();
    if (!fresh) {
        figure_file_name = old_name;
        *failure = ReadFailure{1, docs_texts[DocsText::NO_MEMORY]};
        return false;
    }
    bool ok = false;
    {
        ReadingFlags flags;
        ok = read(failure);
    }
    if (!ok) {
        free_figure(fresh->undo_partner);
        free_figure(fresh);
        current_figure = old;
        figure_file_name = old_name;
        clear_global_lists();
        drop();
        return false;
    }
    current_figure = old;
    figure_file_name = old_name;
    call(document_hooks.release_tools);
    if (old) {
        free_figure(old->undo_partner);
        free_figure(old);
    }
    current_figure = fresh;
    clear_global_lists();
    commit();
    reset_undo(0);
    return true;
}

// The units of a binary figure become those of new measurements.
void apply_bin_units(const BinUnits& units) {
    bin_header_units = units;
    auto set_unit = [](int16_t group, uint8_t unit) {
        TextAttributeRecord& record = default_text_attributes[group];
        record.dash = static_cast<int16_t>((record.dash & 0x00FF) | unit << 8);
    };
    set_unit(TEXT_ATTRIBUTES_LENGTH, static_cast<uint8_t>(1 << 5 | units.length));
    set_unit(TEXT_ATTRIBUTES_AREA, static_cast<uint8_t>(2 << 5 | units.length));
    set_unit(TEXT_ATTRIBUTES_ANGLE, static_cast<uint8_t>(4 << 5 | units.angle));
}

}  // namespace

bool replace_figure_from_text(const char* text, int32_t length, uint8_t other_edition, ReadFailure* failure) {
    FigureReader reader{};
    reader.other_edition = other_edition;
    uint8_t edition = 1;
    detect_file_kind(text, length, &edition, &reader.older);
    auto read = [&](ReadFailure* out) {
        const char* body = after_header(text, length);
        bool ok = read_figure_file(body, static_cast<int32_t>(text + length - body), &reader) &&
                  has_origin_and_axes(&reader.failure, 1);
        // Line numbers count from the file's first line.
        if (!ok)
            for (const char* p = text; p < body; ++p) reader.failure.line += *p == '\r' ? 1 : 0;
        // The file's macros join the known ones while the old figure, which
        // may use them too, is still there.
        if (ok && !commit_staged_macros(&reader.macros, true)) {
            reader.failure = ReadFailure{1, docs_texts[DocsText::NO_MEMORY]};
            ok = false;
        }
        *out = reader.failure;
        return ok;
    };
    return replace_figure(read, [&] { set_origin_from_centre(reader); }, [] {}, failure);
}

bool replace_figure_from_binary(const char* file, int32_t length, ReadFailure* failure) {
    BinReader reader{};
    // The file's macros join the known ones once all of it was read, while
    // the old figure, which may use them too, is still there; the staging
    // frees them otherwise.
    auto read = [&](ReadFailure* out) {
        bool ok = read_bin_figure(file, length, &reader) && has_origin_and_axes(&reader.figure.failure, 0);
        if (ok && !commit_staged_macros(&reader.figure.macros, true)) {
            reader.figure.failure = ReadFailure{0, docs_texts[DocsText::NO_MEMORY]};
            ok = false;
        }
        *out = reader.figure.failure;
        return ok;
    };
    auto commit = [&] {
        apply_bin_units(reader.units);
        set_origin_from_centre(reader.figure);
    };
    return replace_figure(read, commit, [] {}, failure);
}

namespace {

// The pattern the selector was last left at names macro or menus files.
bool other_kind_pattern() {
    return last_pattern && (std::strcmp(last_pattern, "*.mac") == 0 || std::strcmp(last_pattern, "*.men") == 0);
}

// The DOS path of the file to open: the command line's (whose directory
// becomes current), the selector's, or the figure's own (unless the
// selector was last left at macro or menus files: then it asks again);
// empty when none.
std::string choose_file_to_open(int16_t ask, const char* path) {
    if (path) {
        std::string full = dos_full_path(path);
        std::string directory = full.substr(0, full.size() - std::strlen(name_part(full.c_str())));
        if (directory.size() > 3) directory.pop_back();  // "C:\FIGS\" -> "C:\FIGS"; "C:\" stays
        if (!full.empty() && directory.size() >= 2) change_drive_and_dir(directory.c_str());
        return full;
    }
    if (ask || other_kind_pattern()) {
        char* name = run_file_selector(last_pattern ? last_pattern : "*.fig");
        if (!name) return {};
        std::string full = dos_full_path(name);
        mem_free(&name);
        return full;
    }
    return figure_file_name ? figure_file_name : "";
}

// The whole file in a new block (mem_alloc, a NUL after its bytes), its
// length in *length; null, with the alert or message shown, when it cannot
// be read.
char* read_whole_file(const std::string& full, const std::string& shown, int32_t* length) {
    const int file = full.empty() ? -1 : dos_open(full.c_str(), DOS_READ);
    if (file < 0) {
        show_cannot_read(shown.c_str(), docs_texts[DocsText::NOT_FOUND]);
        return nullptr;
    }
    const int32_t size = count_file_length(file);
    if (size < 0 || size > FILE_SIZE_LIMIT) {
        dos_close(file);
        show_cannot_read(shown.c_str(), docs_texts[DocsText::TOO_LARGE]);
        return nullptr;
    }
    char* block = static_cast<char*>(mem_alloc(size + 1));
    if (!block) {
        dos_close(file);
        show_message_box(docs_texts[DocsText::NO_MEMORY_TO_READ]);
        return nullptr;
    }
    *length = read_file_into_block(block, size, file);
    dos_close(file);
    block[*length] = '\0';
    return block;
}

// A figure file's text, once the question before the figure is replaced
// allowed it: the new figure named after the file and clean, or the alert
// with the line and the reason. 1 when it was read.
int16_t open_figure_text(const char* text, int32_t length, uint8_t edition, const std::string& full,
                         const std::string& shown) {
    if (!call(document_hooks.settle_figure)) return 0;
    ReadFailure failure{};
    const bool read = edition == 2 ? replace_figure_from_binary(text, length, &failure)
                                   : replace_figure_from_text(text, length, edition == 0 ? 255 : 0, &failure);
    if (!read) {
        show_cannot_read(shown.c_str(), failure_text(failure, edition));
        return 0;
    }
    set_figure_path(full);
    current_figure->state = static_cast<uint8_t>((current_figure->state & ~FIGURE_MODIFIED) | FIGURE_HAS_FILE);
    show_figure_name();
    call(document_hooks.show_new_figure);
    return 1;
}

// A menus file's text: the tool bar, its Trash and the lock replaced when
// the whole of it was read; otherwise alert 130 with the line and the
// reason, the bar as it was. The figure is not touched.
void open_menus_text(const char* text, int32_t length, uint8_t edition, uint8_t older, const std::string& shown) {
    if (!document_hooks.read_menus_text) {
        show_cannot_read(shown.c_str(), "");
        return;
    }
    const char* body = after_header(text, length);
    const uint8_t mac_edition = edition == 0 && older == 0 ? 255 : 0;
    int32_t line = 0;
    const char* reason = document_hooks.read_menus_text(body, static_cast<int32_t>(text + length - body), mac_edition, &line);
    if (!reason) return;
    // Line numbers count from the file's first line.
    show_cannot_read(shown.c_str(),
                     line > 0 ? failure_text(ReadFailure{line + count_line_ends(text, body), reason}, 1) : reason);
}

// A binary macro file: its macro kept, or the alert with where and why.
void open_binary_macro(const char* file, int32_t length, const std::string& shown) {
    ReadFailure failure{};
    if (!read_bin_macro_file(file, length, &failure)) show_cannot_read(shown.c_str(), failure_text(failure, 2));
}

// A macro file's text: its macro added to the tool bar, the figure as it
// was; or the alert with the line and the reason, nothing changed.
void open_macro_text(const char* text, int32_t length, uint8_t edition, uint8_t older, const std::string& shown) {
    ReadFailure failure{};
    if (!read_macro_file(text, length, edition == 0 ? 255 : 0, older, &failure))
        show_cannot_read(shown.c_str(), failure_text(failure, 1));
}

}  // namespace

bool read_bin_macro_file(const char* file, int32_t length, ReadFailure* failure) {
    const int32_t h = check_bin_header(file, length);
    if (h < 0) {
        *failure = ReadFailure{0, docs_texts[DocsText::BAD_RECORD]};
        return false;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(file);
    BinCursor c{bytes, h + 2, h + (bytes[h] << 8 | bytes[h + 1])};
    ToolKind* macro = read_bin_macro(&c, bin_header_units, failure);
    if (!macro) return false;
    if (c.at != c.end) {
        free_macro(macro);
        *failure = ReadFailure{c.at, docs_texts[DocsText::BAD_RECORD]};
        return false;
    }
    StagedMacros staged;
    StageRefusal refusal = StageRefusal::NONE;
    if (!stage_macro(&staged, macro, &refusal)) {
        *failure = ReadFailure{h + 2, docs_texts[refusal == StageRefusal::NO_MEMORY ? DocsText::NO_MEMORY : DocsText::BAD_RECORD]};
        return false;
    }
    if (!commit_staged_macros(&staged, true)) {
        *failure = ReadFailure{h + 2, docs_texts[DocsText::NO_MEMORY]};
        return false;
    }
    return true;
}

int16_t open_file(int16_t ask, const char* path) {
    const std::string full = choose_file_to_open(ask, path);
    if (full.empty() && !path) return 0;
    // A path from the command line is shown whole, a chosen file by its name.
    const std::string shown = path ? (full.empty() ? std::string(path) : full) : std::string(name_part(full.c_str()));
    int32_t read = 0;
    char* block = read_whole_file(full, shown, &read);
    if (!block) return 0;
    uint8_t edition = 1, older = 0;
    const FileKind kind = detect_file_kind(block, read, &edition, &older);
    int16_t result = 0;
    if (kind == FileKind::figure) result = open_figure_text(block, read, edition, full, shown);
    else if (kind == FileKind::menus) open_menus_text(block, read, edition, older, shown);
    else if (kind == FileKind::macro && edition == 2) open_binary_macro(block, read, shown);
    else if (kind == FileKind::macro) open_macro_text(block, read, edition, older, shown);
    else show_cannot_read(shown.c_str(), docs_texts[DocsText::NOT_A_FIGURE]);
    mem_free(&block);
    return result;
}
