// Fuzz target of the menus-file reader. Input: a menus file, its header
// line included (a text without one of the two headers is read whole as
// what follows a header). A refused file must leave the bar, the Trash, the
// lock and the registered macros as they were; a file read must give a bar
// whose buttons fit before the Trash, with every tool placed once on the
// bar or in the Trash, that writes out, its macros with it, and reads back
// to the same text. The macros a file brought are dropped after each input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "docs/macro_text.h"
#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "figure/macros.h"
#include "figure/tables.h"
#include "shell/menu_bar.h"
#include "shell/menu_password.h"
#include "shell/menus_file.h"
#include "shell/toolbox/toolbox.h"

namespace {

[[noreturn]] void fault(const char* what, const std::string& text) {
    std::fprintf(stderr, "menus file fuzz: %s for\n%s\n", what, text.c_str());
    std::abort();
}

// Each tool named once in the bar and the Trash, and every tool but the
// regular point somewhere.
void check_places(const std::string& text) {
    std::set<const char*> seen;
    auto take = [&](const Menu* m) {
        for (int16_t n = 1; n <= menu_item_count(m); n++)
            if (!seen.insert(m->item_texts[n]).second) fault("a tool placed twice", text);
    };
    const Menu* last = nullptr;
    for (int16_t i = 0; tool_menu_list && tool_menu_list[i]; i++) {
        const Menu* m = tool_menu_list[i];
        if (m->id < 128 || (last && m->id <= last->id) || menu_item_count(m) == 0) fault("a button out of order", text);
        take(m);
        last = m;
    }
    if (!last || last->origin_x + menu_metrics.button_pitch > trash_menu->origin_x) fault("a button past the Trash", text);
    take(trash_menu);
    for (int16_t i = 0; tool_registry[i]; i++)
        if (tool_registry[i] != &tool_kinds[KIND_PREG] && tool_registry[i]->name && !seen.count(tool_registry[i]->name))
            fault("a tool lost", text);
    for (const AttributeTool& tool : attribute_tools)
        if (!seen.count(tool.name)) fault("an attribute tool lost", text);
}

MenusReadResult read_input(const std::string& text) {
    for (const auto& [header, mac] : {std::pair{std::string_view(MENUS_FILE_HEADER), 0},
                                      std::pair{std::string_view("Menus PlexoII vers. MacOS 1.1"), 1}})
        if (std::string_view(text).starts_with(header))
            return read_menus_file(text.data() + header.size(), static_cast<int32_t>(text.size() - header.size()),
                                   static_cast<uint8_t>(mac));
    return read_menus_file(text.data(), static_cast<int32_t>(text.size()), 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        model_hooks.add_macro_to_tool_bar = nullptr;  // the file places its macros itself
        menus_file_hooks = MenusFileHooks{write_menus_macros, read_menus_macros, find_menus_macro, end_menus_macros};
        if (!init_tool_table() || !init_global_lists() || !build_tool_bar() || !build_trash()) std::abort();
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string before = save_menus_file(0);
    const std::string lock = menu_password_hash();
    const int16_t tools = tool_registry_count();
    const MenusReadResult result = read_input(text);
    if (!result.read) {
        if (save_menus_file(0) != before || menu_password_hash() != lock || tool_registry_count() != tools)
            fault("a refused file changed the bar", text);
        return 0;
    }
    check_places(text);
    const std::string written = save_menus_file(1);
    if (!read_menus_text(written).read) fault("the bar written out is refused", written);
    if (save_menus_file(1) != written) fault("the bar read back differs", written);
    prune_macros();
    return 0;
}
