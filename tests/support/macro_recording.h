// The figure's marked initial and final objects recorded as a macro under
// `name`, as the definition dialog would give them with a blank icon and no
// help; null (and a test failure) when the analysis refuses them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "figure/figure.h"
#include "figure/macro_definition.h"
#include "shell/toolbox/fonts.h"

inline ToolKind* record_marked_macro(const char* name) {
    MacroDefinition d{};
    EXPECT_EQ(analyse_macro_definition(&d), MacroRefusal::NONE);
    MacroAnswers answers{};
    answers.name = static_cast<char*>(mem_alloc(static_cast<int32_t>(std::strlen(name)) + 1));
    std::strcpy(answers.name, name);
    answers.icon = static_cast<uint8_t*>(mem_alloc(ICON_BYTES));
    ToolKind* macro = record_macro(&d, &answers);
    release_macro_answers(&answers);
    release_macro_definition(&d);
    return macro;
}
