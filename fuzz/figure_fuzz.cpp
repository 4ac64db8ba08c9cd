// Fuzz target of the figure reader. Input: the bytes of a figure file. It
// is read into a new figure: when refused, the figure and the registry
// must be as they were and the failure's line within the text; when read, the figure written
// again must read back. (Byte-equal round trips are the tests' golden
// figures: a point on a degenerate carrier found here may move when it is
// placed on it again.) The macros of a used-macro section read are
// dropped again after each input, as far as the figure does not use them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "docs/docs.h"
#include "docs/figure_files.h"
#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "shell/shell.h"

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "figure fuzz: %s\n", what);
    std::abort();
}

int32_t line_count(const std::string& text) {
    int32_t lines = 1;
    for (char ch : text) lines += ch == '\r' ? 1 : 0;
    return lines;
}

// The macros files brought that the figure does not use go, so that every
// input meets the same registry.
void drop_unused_macros() {
    for (int16_t i = 0; tool_registry[i];) {
        ToolKind* kind = tool_registry[i];
        bool used = false;
        for (const GeomObject* o : figure_objects()) used |= o->macro_use && o->macro_use->macro == kind;
        if (!is_user_macro(kind) || used) {
            ++i;
            continue;
        }
        tool_registry_remove(kind);
        free_macro(kind);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        install_operations();
        document_hooks = DocumentHooks{};  // no screen, no tools
        model_hooks.add_macro_to_tool_bar = nullptr;  // no tool bar
        init_tool_table();
        return init_global_lists() && current_figure && create_origin_and_axes() == 0;
    }();
    if (!ready) fault("no figure to start from");
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string before = save_figure_file();
    const Figure* figure = current_figure;
    const int16_t registered = tool_registry_count();
    ReadFailure failure{};
    if (!replace_figure_from_text(text.data(), static_cast<int32_t>(text.size()), 0, &failure)) {
        if (current_figure != figure || save_figure_file() != before) fault("a refused file changed the figure");
        if (tool_registry_count() != registered) fault("a refused file changed the registry");
        if (failure.line < 1 || failure.line > line_count(text)) fault("a failure outside the text");
        if (failure.reason.empty()) fault("a failure without a reason");
        drop_unused_macros();
        return 0;
    }
    const std::string written = save_figure_file();
    if (!replace_figure_from_text(written.data(), static_cast<int32_t>(written.size()), 0, &failure)) {
        std::fprintf(stderr, "line %d: %s\n", failure.line, failure.reason.c_str());
        fault("a figure read does not read again");
    }
    drop_unused_macros();
    return 0;
}
