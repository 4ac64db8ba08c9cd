// Fuzz target of the macro reader. Input: the bytes of a macro file, its
// header line included (its edition and older-edition flag as the header
// says; a text without a known header counts as this edition's). A refused
// file must leave the registry and the figure as they were and name a line
// of the text; a macro read must write out a text that reads again. The
// macros read are dropped after each input, so that every input meets the
// same registry.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "docs/docs.h"
#include "docs/figure_files.h"
#include "docs/macro_text.h"
#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "shell/shell.h"

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "macro fuzz: %s\n", what);
    std::abort();
}

int32_t line_count(const std::string& text) {
    int32_t lines = 1;
    for (char ch : text) lines += ch == '\r' ? 1 : 0;
    return lines;
}

// The registry's entries with their names, to tell a change.
std::vector<std::pair<const ToolKind*, std::string>> registry_state() {
    std::vector<std::pair<const ToolKind*, std::string>> state;
    for (int16_t i = 0; tool_registry[i]; ++i)
        state.emplace_back(tool_registry[i], tool_registry[i]->name ? tool_registry[i]->name : "");
    return state;
}

void drop_macros_after(int16_t count) {
    while (tool_registry_count() > count) {
        ToolKind* macro = tool_registry[count];
        tool_registry_remove(macro);
        free_macro(macro);
    }
}

bool read(const std::string& text, ReadFailure* failure) {
    uint8_t edition = 1, older = 0;
    if (detect_file_kind(text.data(), static_cast<int32_t>(text.size()), &edition, &older) != FileKind::macro)
        edition = 1, older = 0;
    return read_macro_file(text.data(), static_cast<int32_t>(text.size()), edition == 0 ? 255 : 0, older, failure);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        install_operations();
        document_hooks = DocumentHooks{};  // no screen, no menus
        model_hooks.add_macro_to_tool_bar = nullptr;
        init_tool_table();
        return init_global_lists() && current_figure && create_origin_and_axes() == 0;
    }();
    if (!ready) fault("no figure to start from");
    static const int16_t built_in = tool_registry_count();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto before = registry_state();
    const std::string figure = save_figure_file();
    ReadFailure failure{};
    if (!read(text, &failure)) {
        if (registry_state() != before) fault("a refused file changed the registry");
        if (failure.line < 1 || failure.line > line_count(text)) fault("a failure outside the text");
        if (failure.reason.empty()) fault("a failure without a reason");
    } else {
        if (tool_registry_count() != built_in + 1) fault("a macro file read registered other than one macro");
        const std::string written = build_macro_file(tool_registry[built_in]);
        if (!read(written, &failure)) {
            std::fprintf(stderr, "line %d: %s\n%s\n", failure.line, failure.reason.c_str(), written.c_str());
            fault("a macro read does not read again");
        }
    }
    if (save_figure_file() != figure) fault("a macro file changed the figure");
    drop_macros_after(built_in);
    return 0;
}
