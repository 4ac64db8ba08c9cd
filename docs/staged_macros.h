// Macros read from a file wait here until the whole file has been read:
// not registered, not renamed, not on the tool bar. Every reader of macro
// definitions (figure, macro and menus texts, the other edition's binary
// files) stages each macro it reads, looks macros up by name here while it
// reads, and at its end either commits them all or frees them all.
//
// A macro staged under the name of a macro it is identical to (one staged
// before it, or a registered one) is freed at once and that one stands for
// it; a different macro of the same name takes the name, and the older one
// becomes "name #k" (k from 1, the first number free, at most 999): a
// staged one at once, a registered one only when the macros are committed.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ToolKind;

struct StagedMacros {
    // Read and kept, in file order; owned here until committed.
    std::vector<ToolKind*> macros;
    // Registered macros to be renamed at the commit, each with its new name.
    std::vector<std::pair<ToolKind*, std::string>> renames;

    StagedMacros() = default;
    StagedMacros(const StagedMacros&) = delete;
    StagedMacros& operator=(const StagedMacros&) = delete;
    ~StagedMacros();
};

// Why stage_macro refused a macro.
enum class StageRefusal : uint8_t { NONE, TOOL_NAME, NO_FREE_NAME, NO_MEMORY };

// A macro kind as a file's definition starts one: no names, no methods,
// the macros' driver and preview; null when memory failed.
ToolKind* new_file_macro();
// Takes a macro read whole. Answers the macro the file's name now means:
// the one given, or the identical one that stands for it (the one given is
// then freed). Null with *refusal set when the name is a built-in tool's
// own (an English name is not), when no "name #k" is free or memory
// failed: the macro is freed and the staging is as it was.
ToolKind* stage_macro(StagedMacros* staged, ToolKind* macro, StageRefusal* refusal);
// The tool a name means while the file is read: a staged macro, else a
// registered macro under the name the commit will give it, else the
// registered macro of that name, else the built-in tool of that English
// name.
ToolKind* find_staged_macro(const StagedMacros* staged, const char* name);
// Registers the staged macros in file order and renames the registered ones
// (their item in a tool-group menu or the Trash, or a new Trash item when
// no menu holds them); to_tool_bar: each new macro also goes into the macro
// group of the tool bar, which is redrawn. The staging is empty afterwards.
// False when memory failed: nothing changed, the macros still staged.
bool commit_staged_macros(StagedMacros* staged, bool to_tool_bar);
// Frees every staged macro and forgets the renames.
void free_staged_macros(StagedMacros* staged);
