// The file tests' figures: a new empty figure, an object built as a tool
// builds it (the kind's method that the picks fit, its value records from
// the block, counted into the current figure), and the box of a text-like
// object filled as the text tools fill it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "docs/docs.h"
#include "docs/figure_files.h"
#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "shell/shell.h"
#include "shell/toolbox/text_boxes.h"
#include "view/view.h"

// The tables, no screen or tools, and a new figure holding only its origin
// and axes in place of the one before (freed with its undo partner).
inline void start_empty_figure() {
    install_operations();
    document_hooks = DocumentHooks{};
    init_tool_table();
    if (current_figure) {
        free_figure(current_figure->undo_partner);
        free_figure(current_figure);
    }
    ASSERT_TRUE(init_global_lists());
    ASSERT_EQ(create_origin_and_axes(), 0);
}

// A parent picked, with its side byte.
using Pick = std::pair<GeomObject*, uint8_t>;

// values: the value count of kinds whose count varies (-1: the kind's own).
inline GeomObject* build_object(int16_t kind_row, std::initializer_list<Pick> picks, int16_t values = -1,
                                std::initializer_list<ValueRecord> block = {}) {
    ToolKind* kind = &tool_kinds[kind_row];
    std::vector<GeomObject*> parents;
    object_list_clear(current_figure->picked);
    for (const Pick& p : picks) {
        parents.push_back(p.first);
        object_list_append(current_figure->picked, p.first, p.second);
    }
    const int16_t method = match_method_for_parents(kind, parents.data(), static_cast<int16_t>(parents.size()));
    EXPECT_GE(method, 0) << kind->short_name;
    if (method < 0) return nullptr;
    int i = 0;
    for (const ValueRecord& v : block) construction_block[i++] = v;
    current_kind = kind;
    if (values >= 0) variable_value_count = values;
    GeomObject* o = create_object(method, nullptr, 255, 1, 255);
    current_kind = nullptr;
    object_list_clear(current_figure->picked);
    clear_object_flag_all(0x0F);
    EXPECT_NE(o, nullptr) << kind->short_name;
    return o;
}

// A formula on the picks, its text as typed in the calculator, made as a
// placed result is: compiled on its parents, in its result's unit, its box
// at (left, top).
inline GeomObject* build_formula(std::initializer_list<Pick> picks, const char* text, int16_t left, int16_t top) {
    const std::size_t size = std::strlen(text) + 1;
    formula_text = static_cast<char*>(mem_alloc(static_cast<int32_t>(size)));
    std::memcpy(formula_text, text, size);
    driver_state.new_box = Rect{left, top, static_cast<int16_t>(left + 30), static_cast<int16_t>(top + 12)};
    GeomObject* f = build_object(KIND_FORMULA, picks);
    if (!f) return nullptr;
    f->parents[f->parent_count + 1] = static_cast<GeomObject*>(model_hooks.recompile_formula(text, f));
    f->dash = static_cast<int16_t>((f->dash & 0xFF) | model_hooks.calculator_result_unit() << 8);
    f->flags2 |= 0x02;
    update_object_flags(f);
    return f;
}

// The box of a new text-like object at (left, top), holding `text`.
inline void fill_text_box(GeomObject* o, int16_t left, int16_t top, const std::string& text) {
    driver_state.new_box = Rect{left, top, static_cast<int16_t>(left + 120), static_cast<int16_t>(top + 40)};
    make_text_box(o);
    ASSERT_NE(o->text_box, nullptr);
    TextBox* box = o->text_box;
    ASSERT_LT(static_cast<int16_t>(text.size()), box->capacity);
    std::memcpy(box->text, text.c_str(), text.size() + 1);
    box->length = static_cast<int16_t>(text.size());
    layout_textbox(box, 255);
    box->left = left;
    box->top = top;
    if (o->values) o->values[0] = ValueRecord{static_cast<double>(left), static_cast<double>(top), o->values[0].z, 0};
}
