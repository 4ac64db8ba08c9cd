// A figure built by hand for the store, editing and undo tests: objects are
// filled straight into the slots that allocate_object_slot gives, with type
// rows that draw nothing, so no test depends on the construction engine or
// the raster engine.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>

#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "platform/extender.h"
#include "shell/shell.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"

class HandBuiltFigure : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every reserve block held, so that undo is not refused and the heap
        // counts only what the figures hold.
        void* block = mem_alloc(16);
        mem_free(&block);
        install_operations();
        for (int i = 0; i < TYPE_COUNT; ++i) rows[i] = ObjectType{static_cast<int16_t>(i + 1), "", "", nullptr, nullptr};
        ASSERT_TRUE(init_global_lists());
    }

    void TearDown() override { fail_allocation(0); }

    // The n-th allocation from now fails (0: none). The heap is probed
    // meanwhile, so that a failure is not retried and the reserve stays.
    void fail_allocation(int n) {
        memory_reserve.probing = n ? 255 : 0;
        extender_fail_allocation(n);
    }

    // File New: the figure and its partner released, a new one made.
    Figure* fresh_figure() {
        if (current_figure) {
            free_figure(current_figure->undo_partner);
            free_figure(current_figure);
        }
        return new_figure_record();
    }

    // Row of a type code (drawn by nothing).
    const ObjectType* row(int16_t code) { return &rows[code - 1]; }

    // A counted object with its own parent array and value records.
    GeomObject* add(int16_t code, int16_t kind_row, std::initializer_list<GeomObject*> parents = {},
                    double x = 0, double y = 0, int16_t values = 1) {
        GeomObject* o = allocate_object_slot();
        EXPECT_NE(o, nullptr);
        if (!o) return nullptr;
        o->type = row(code);
        o->kind = &tool_kinds[kind_row];
        o->final_step = 1;
        o->flags = OBJ_SHOWN;
        o->parent_count = static_cast<int16_t>(parents.size());
        if (o->parent_count > 0) {
            o->parents = static_cast<GeomObject**>(mem_alloc(o->parent_count * sizeof(GeomObject*)));
            int i = 0;
            for (GeomObject* p : parents) o->parents[i++] = p;
        }
        o->value_count = values;
        if (values > 0) {
            o->values = static_cast<ValueRecord*>(mem_alloc(values * sizeof(ValueRecord)));
            for (int16_t i = 0; i < values; ++i) o->values[i] = ValueRecord{x + i, y + i, 0, 0};
        }
        o->number = static_cast<int16_t>(current_figure->count + 1);
        ++current_figure->count;
        return o;
    }

    GeomObject* point(double x, double y) { return add(TYPE_POINT, KIND_PT, {}, x, y); }
    GeomObject* segment(GeomObject* a, GeomObject* b) { return add(TYPE_SEGMENT, KIND_SEG, {a, b}, 0, 0, 2); }
    GeomObject* circle(GeomObject* centre) { return add(TYPE_CIRCLE, KIND_CIR, {centre}, 0, 0, 2); }

    // The hidden origin and default axes that every figure starts with.
    void add_origin_and_axes() {
        GeomObject* origin = add(TYPE_POINT, KIND_PT, {}, 0, 0);
        origin->flags = 0;
        GeomObject* axes = add(TYPE_AXES, KIND_AXES, {origin}, 0, 0, 3);
        axes->flags = 0;
        current_figure->axes = axes;
    }

    GeomObject* object(int16_t n) { return object_by_number(n); }

    // Chunks linked to the current figure.
    int chunk_count() {
        int n = 0;
        for (ObjectChunk* c = current_figure->chunks; c; c = c->next) ++n;
        return n;
    }

    // Storage is contiguous, numbered 1..count, and every parent precedes
    // its child in the same figure.
    void expect_consistent() {
        Figure* f = current_figure;
        int16_t n = 0;
        GeomObject* next = nullptr;
        for (GeomObject* o = first_object(); o; o = next_object(o, &next) ? next : nullptr) {
            ++n;
            EXPECT_EQ(o->number, n);
            EXPECT_EQ(o, figure_slot(f, n));
            for (int16_t i = 0; i < o->parent_count; ++i) {
                ASSERT_NE(o->parents[i], nullptr);
                EXPECT_LT(o->parents[i]->number, o->number);
                EXPECT_EQ(o->parents[i], figure_slot(f, o->parents[i]->number));
            }
        }
        EXPECT_EQ(n, f->count);
    }

    std::array<ObjectType, TYPE_COUNT> rows{};
};
