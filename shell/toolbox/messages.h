// Message tables: every folder keeps its texts in UTF-8, in the order of an
// enum that ends in its count, and reads them in code page 437 (the
// screen's and the files' character set), converted once for the run.
//
//   enum class HoverText : uint8_t { WHICH_OBJECT, ..., COUNT };
//   constexpr MessageTable<HoverText, size_t(HoverText::COUNT)> hover_texts = {{"¿Qué objeto?", ...}};
//   draw_text(hover_texts[HoverText::WHICH_OBJECT]);
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The code-page-437 form of a UTF-8 text, kept for the run; characters
// without a code-page-437 form are dropped. Equal texts give one pointer.
const char* cp437_text(std::string_view utf8);

template <typename Id, std::size_t N>
struct MessageTable {
    std::array<const char*, N> utf8;  // ordered by Id; N is Id's count

    const char* operator[](Id id) const { return cp437_text(utf8[static_cast<std::size_t>(id)]); }
};
