// Fuzz target of the other edition's binary readers. Input: a whole binary
// file, or (when it does not start with the file's tag) a data body that
// is wrapped in a header, its first byte choosing a figure (even) or a
// macro (odd). A refused figure must leave the figure, the macros and the
// default units as they were, with its failure within the file; a figure
// read must write out as a figure text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "docs/binary_files.h"
#include "docs/docs.h"
#include "docs/figure_files.h"
#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "shell/shell.h"
#include "tests/support/binary_layout.h"
#include "view/attributes.h"

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "binary fuzz: %s\n", what);
    std::abort();
}

int macro_count() {
    int n = 0;
    for (ToolKind** k = tool_registry; k && *k; ++k) n += kind_row(*k) < 0;
    return n;
}

// Macros kept by one input are dropped before the next.
void drop_macros() {
    for (ToolKind** k = tool_registry; k && *k;)
        if (kind_row(*k) < 0) {
            ToolKind* macro = *k;
            tool_registry_remove(macro);
            free_macro(macro);
        } else {
            ++k;
        }
}

void start_again() {
    free_figure(current_figure->undo_partner);
    free_figure(current_figure);
    drop_macros();
    if (!init_global_lists() || create_origin_and_axes() != 0) fault("no figure to start from");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        install_operations();
        document_hooks = DocumentHooks{};  // no screen, no tools
        model_hooks.add_macro_to_tool_bar = nullptr;
        init_tool_table();
        return init_global_lists() && current_figure && create_origin_and_axes() == 0;
    }();
    if (!ready) fault("no figure to start from");
    std::string file(reinterpret_cast<const char*>(data), size);
    if (file.compare(0, 8, "**QK58**") != 0)
        file = bin_file(file.empty() ? "" : file.substr(1), !file.empty() && (file[0] & 1) ? BIN_MACRO : BIN_FIGURE);
    const auto length = static_cast<int32_t>(file.size());
    uint8_t edition = 0, older = 0;
    const FileKind kind = detect_file_kind(file.data(), length, &edition, &older);
    ReadFailure failure{};
    if (kind == FileKind::macro && edition == 2) {
        const int before = macro_count();
        if (!read_bin_macro_file(file.data(), length, &failure) && macro_count() != before)
            fault("a refused macro was kept");
        drop_macros();
        return 0;
    }
    if (kind != FileKind::figure || edition != 2) return 0;
    const std::string before = save_figure_file();
    const Figure* figure = current_figure;
    const int macros = macro_count();
    const int16_t unit = default_text_attributes[TEXT_ATTRIBUTES_LENGTH].dash;
    if (!replace_figure_from_binary(file.data(), length, &failure)) {
        if (current_figure != figure || save_figure_file() != before) fault("a refused file changed the figure");
        if (macro_count() != macros) fault("a refused file changed the macros");
        if (default_text_attributes[TEXT_ATTRIBUTES_LENGTH].dash != unit) fault("a refused file changed the units");
        if (failure.line < 0 || failure.line > length) fault("a failure outside the file");
        if (failure.reason.empty()) fault("a failure without a reason");
        return 0;
    }
    if (save_figure_file().empty()) fault("a figure read writes nothing");
    start_again();
    return 0;
}
