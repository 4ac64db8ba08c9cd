// Writing the menus text of the tool bar, and reading one into a new bar
// that replaces the old one only when the whole text was read.
#include "shell/menus_file.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "figure/figure.h"
#include "shell/menu_bar.h"
#include "shell/menu_password.h"
#include "shell/shell_texts.h"
#include "shell/toolbox/toolbox.h"

MenusFileHooks menus_file_hooks;

namespace {

constexpr std::string_view USED_MACRO = "Used macro";
constexpr std::string_view PASSWORD = "Password:";
constexpr std::string_view TRASH = "Trash";
constexpr const char* MENU_BAR_WORD = "Menu bar description:";
constexpr const char* MAC_TOOL_BAR_WORD = "Toolbar description:";
constexpr uint8_t MAX_LEVEL = 5;     // the editor's widest step
constexpr uint8_t MAX_FIRST_LEVEL = 25;  // the first button's gap, in pixels
constexpr size_t MAX_NAME = 63;      // longer than any tool's English name

// ------------------------------------------------------------------ writing

// The English name of the tool whose local name is the item's text, else
// the text itself.
const char* english_name_of(const char* text) {
    if (const ToolKind* kind = find_tool_by_name(text, 0); kind && kind->english_name) return kind->english_name;
    if (const int16_t row = find_attribute_tool_by_name(text, 0); row > 0 && attribute_tools[row - 1].english_name)
        return attribute_tools[row - 1].english_name;
    return text;
}

// Items from `first` on; item 1 takes the menu's level, the others their own.
void write_block(std::string& out, const Menu* menu, int16_t first) {
    if (!menu->item_texts) return;
    const int16_t items = menu_item_count(menu);
    for (int16_t n = first; n <= items; n++) {
        const uint8_t level = n == 1 ? menu->group_gap : menu->item_gaps ? menu->item_gaps[n] : 0;
        out.append(level, ' ');
        out += english_name_of(menu->item_texts[n]);
        out += '\r';
    }
    out += '\r';
}

// ------------------------------------------------------------------ reading

// One tool as the file names it: a kind, or an attribute tool's row.
struct StagedTool {
    ToolKind* kind;        // or null
    AttributeTool* field;  // or null
    uint8_t level;

    const char* name() const { return kind ? kind->name : field->name; }
    const uint8_t* icon() const { return kind ? kind->icon : field->icon; }
};

struct StagedBar {
    std::vector<std::vector<StagedTool>> blocks;  // block b fills button 128 + b
    std::vector<StagedTool> trash;
    bool trash_named = false;
    bool password_named = false;
    StagedPassword password{};
};

// Lines ended by CR, LF or CR LF; the text stops at a NUL.
struct LineReader {
    const char* p;
    const char* end;
    int32_t line = 0;  // of the line last taken
    const char* refusal = nullptr;

    bool at_end() const { return p >= end; }
    std::string_view peek() const { return {p, static_cast<size_t>(std::find_if(p, end, is_line_end) - p)}; }
    static bool is_line_end(char c) { return c == '\r' || c == '\n'; }

    // False at the end, or (with `refusal` set) for a line that was cut.
    bool take(std::string_view* out) {
        if (at_end()) return false;
        const std::string_view line_text = peek();
        const char* q = p + line_text.size();
        line++;
        if (q >= end) {
            refusal = menus_file_texts[MenusFileText::LINE_CUT];
            return false;
        }
        p = q + (q[0] == '\r' && q + 1 < end && q[1] == '\n' ? 2 : 1);
        *out = line_text;
        return true;
    }
    bool next_is_blank() const {
        const std::string_view s = peek();
        return !at_end() && s.find_first_not_of(" \t") == std::string_view::npos;
    }
    void skip_blank_lines() {
        std::string_view ignored;
        while (next_is_blank() && take(&ignored)) {}
    }
};

bool is_text(const char* p, const char* end) {
    return std::all_of(p, end, [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= ' ' || b == '\r' || b == '\n' || b == '\t';
    });
}

// The used-macro section, up to and over its section word's line.
bool read_macro_section(LineReader& r, const char* section_word, uint8_t mac_edition) {
    std::string_view line;
    if (!r.take(&line)) return false;
    r.skip_blank_lines();
    if (menus_file_hooks.read_used_macros) {
        const int32_t used = menus_file_hooks.read_used_macros(r.p, static_cast<int32_t>(r.end - r.p), section_word, mac_edition);
        if (used < 0 || used > r.end - r.p) {
            r.refusal = menus_file_texts[MenusFileText::MACRO_BROKEN];
            return false;
        }
        r.line += static_cast<int32_t>(std::count(r.p, r.p + used, '\r'));
        r.p += used;
    }
    while (r.take(&line))
        if (line.starts_with(section_word)) {
            r.skip_blank_lines();
            return true;
        }
    if (!r.refusal) r.refusal = menus_file_texts[MenusFileText::MACROS_UNENDED];
    return false;
}

bool read_password_line(LineReader& r, StagedBar& bar) {
    std::string_view line;
    if (!r.take(&line)) return false;
    line.remove_prefix(PASSWORD.size());
    line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
    if (!stage_password_line(line.data(), line.size(), &bar.password)) {
        r.refusal = menus_file_texts[MenusFileText::BAD_PASSWORD];
        return false;
    }
    bar.password_named = true;
    r.skip_blank_lines();
    return true;
}

// One tool line: its level and the tool it names (unknown names give none).
bool read_tool_line(std::string_view line, StagedBar& bar, const char** refusal) {
    const size_t blanks = std::min(line.find_first_not_of(' '), line.size());
    std::string_view name = line.substr(blanks);
    name = name.substr(0, name.find_last_not_of(" \t") + 1);
    if (name.size() > MAX_NAME) {
        *refusal = menus_file_texts[MenusFileText::NAME_TOO_LONG];
        return false;
    }
    char text[MAX_NAME + 1] = {};
    std::memcpy(text, name.data(), name.size());
    const auto level = static_cast<uint8_t>(std::min<size_t>(blanks, MAX_FIRST_LEVEL));
    ToolKind* kind = menus_file_hooks.find_used_tool ? menus_file_hooks.find_used_tool(text) : find_tool_by_english_name(text);
    StagedTool tool = {kind, nullptr, level};
    if (!tool.kind)
        if (const int16_t row = find_attribute_tool_by_english_name(text); row > 0) tool.field = &attribute_tools[row - 1];
    if (!tool.kind && !tool.field) {
        if (name == TRASH) bar.trash_named = true;
        return true;  // unknown names are passed over
    }
    if (!tool.name()) return true;
    if (bar.trash_named) tool.level = 0;
    (bar.trash_named ? bar.trash : bar.blocks.back()).push_back(tool);
    return true;
}

bool read_staged_bar(LineReader& r, uint8_t mac_edition, StagedBar& bar) {
    r.skip_blank_lines();
    if (r.peek().starts_with(USED_MACRO) && !read_macro_section(r, mac_edition ? MAC_TOOL_BAR_WORD : MENU_BAR_WORD, mac_edition))
        return false;
    if (r.peek().starts_with(PASSWORD) && !read_password_line(r, bar)) return false;
    bar.blocks.emplace_back();
    std::string_view line;
    while (r.take(&line)) {
        if (!read_tool_line(line, bar, &r.refusal)) return false;
        if (!r.next_is_blank()) continue;
        r.skip_blank_lines();
        if (!bar.blocks.back().empty()) bar.blocks.emplace_back();
    }
    return !r.refusal;
}

// ------------------------------------------------------------ building

bool holds_tool(const Menu* menu, const char* name, int16_t first) {
    if (!menu || !menu->item_texts) return false;
    const int16_t items = menu_item_count(menu);
    for (int16_t n = first; n <= items; n++)
        if (menu->item_texts[n] == name) return true;
    return false;
}

bool placed(const Menu* trash, const char* name) {
    if (holds_tool(trash, name, 1)) return true;
    for (int16_t i = 0; tool_menu_list && tool_menu_list[i]; i++)
        if (holds_tool(tool_menu_list[i], name, 1)) return true;
    return false;
}

// Where the button of a new block would stand: after the last one.
int16_t next_button_x(uint8_t gap) {
    const MenuMetrics& m = menu_metrics;
    int16_t count = 0;
    while (tool_menu_list && tool_menu_list[count]) count++;
    if (count == 0) return static_cast<int16_t>(m.bar_margin + gap);
    return static_cast<int16_t>(tool_menu_list[count - 1]->origin_x + gap * 5 + m.button_pitch);
}

bool add_staged_tool(int16_t id, const StagedTool& tool) {
    return tool.kind ? add_tool_to_toolbar(id, tool.kind, tool.level)
                     : add_tool_to_toolbar_by_field(id, tool.field, tool.level);
}

// Blocks with room before the Trash become buttons; the tools of the others
// are left unplaced. A tool already placed is not placed again.
bool build_buttons(const StagedBar& bar, const Menu* trash) {
    int16_t id = 128;
    for (const std::vector<StagedTool>& block : bar.blocks) {
        const auto first = std::find_if(block.begin(), block.end(),
                                        [trash](const StagedTool& t) { return !placed(trash, t.name()); });
        if (first == block.end()) continue;
        // Levels count steps of 5 pixels before a button and of 3 above an
        // item; the first button's counts pixels.
        const uint8_t first_max = tool_menu_list ? MAX_LEVEL : MAX_FIRST_LEVEL;
        if (next_button_x(std::min(first->level, first_max)) + menu_metrics.button_pitch > trash->origin_x) break;
        for (auto t = first; t != block.end(); ++t) {
            StagedTool tool = *t;
            tool.level = std::min(tool.level, t == first ? first_max : MAX_LEVEL);
            if (!placed(trash, tool.name()) && !add_staged_tool(id, tool)) return false;
        }
        id++;
    }
    return true;
}

bool add_to_trash(Menu* trash, const char* name, const uint8_t* icon) {
    return placed(trash, name) || insert_menu_item(trash, icon ? icon : icon_at(nullptr, 0, 0), name, -1, 0);
}

// The tools the file puts into the Trash, then every tool it leaves
// unplaced (the registered kinds but the regular point, then the
// attribute tools).
bool fill_trash(const StagedBar& bar, Menu* trash) {
    for (const StagedTool& tool : bar.trash)
        if (!add_to_trash(trash, tool.name(), tool.icon())) return false;
    for (int16_t i = 0; tool_registry && tool_registry[i]; i++) {
        const ToolKind* kind = tool_registry[i];
        if (kind == &tool_kinds[KIND_PREG] || !kind->name) continue;
        if (!add_to_trash(trash, kind->name, kind->icon)) return false;
    }
    for (const AttributeTool& tool : attribute_tools)
        if (tool.name && !add_to_trash(trash, tool.name, tool.icon)) return false;
    show_trash_icon(trash);
    return true;
}

MenusReadResult refused(int32_t line, const char* reason) { return {false, line, reason}; }

bool end_used_macros(bool keep) { return !menus_file_hooks.end_used_macros || menus_file_hooks.end_used_macros(keep); }

}  // namespace

// ---------------------------------------------------------------- entries

std::string save_menus_file(uint8_t with_macros) {
    std::string out = MENUS_FILE_HEADER;
    out += "\r\r";
    if (std::string macros; with_macros && menus_file_hooks.write_used_macros &&
                            menus_file_hooks.write_used_macros(macros)) {
        out += macros;
        out += '\r';
        out += MENU_BAR_WORD;
        out += "\r\r";
    }
    if (menu_password_set()) {
        out += PASSWORD;
        out += ' ';
        out += menu_password_hash();
        out += "\r\r";
    }
    for (int16_t i = 0; tool_menu_list && tool_menu_list[i]; i++)
        if (tool_menu_list[i] != trash_menu) write_block(out, tool_menu_list[i], 1);
    if (trash_menu) write_block(out, trash_menu, 0);
    return out;
}

MenusReadResult read_menus_file(const char* text, int32_t length, uint8_t mac_edition) {
    if (!text || length < 0) return refused(0, menus_file_texts[MenusFileText::NO_TEXT]);
    const char* end = std::find(text, text + length, '\0');
    if (!is_text(text, end)) return refused(0, menus_file_texts[MenusFileText::NOT_TEXT]);
    LineReader r{text, end};
    StagedBar bar;
    const bool read = read_staged_bar(r, mac_edition, bar);
    const bool any_tool = std::any_of(bar.blocks.begin(), bar.blocks.end(), [](const auto& b) { return !b.empty(); });
    // The file's macros join the known ones once the file was read whole.
    if (!read || !any_tool) end_used_macros(false);
    if (!read) return refused(r.line, r.refusal ? r.refusal : menus_file_texts[MenusFileText::LINE_CUT]);
    if (!any_tool) return refused(r.line, menus_file_texts[MenusFileText::NO_TOOL]);
    if (!end_used_macros(true)) return refused(r.line, menus_file_texts[MenusFileText::NO_MEMORY]);

    Menu* const kept_tool = menu_state.current_tool_menu;
    const int16_t kept_item = menu_state.current_tool_item;
    const HeldMenuList old = take_tool_menu_list();
    Menu* trash = create_trash_menu();
    if (!trash || !build_buttons(bar, trash) || !tool_menu_list || !fill_trash(bar, trash)) {
        put_back_tool_menu_list(old);
        free_menu(trash, 0);
        menu_state.current_tool_menu = kept_tool;
        menu_state.current_tool_item = kept_item;
        return refused(r.line, tool_menu_list ? menus_file_texts[MenusFileText::NO_MEMORY] : menus_file_texts[MenusFileText::NO_TOOL]);
    }
    free_held_menu_list(old, trash_menu);
    free_menu(trash_menu, 0);
    trash_menu = trash;
    if (bar.password_named) commit_staged_password(bar.password);
    wipe_secret(&bar.password, sizeof bar.password);
    if (tool_bar_window) {
        Port* kept;
        get_port(&kept);
        init_menu_bar_tools();
        set_port(kept);
    }
    return {true, 0, nullptr};
}

MenusReadResult read_menus_text(const std::string& text) {
    const std::string_view header = MENUS_FILE_HEADER;
    if (!std::string_view(text).starts_with(header)) return refused(1, menus_file_texts[MenusFileText::NOT_MENUS]);
    return read_menus_file(text.data() + header.size(), static_cast<int32_t>(text.size() - header.size()), 0);
}
