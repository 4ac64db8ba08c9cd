// The slots and hooks the layers above fill in the model's tables: once
// installed every row has its operations, and with no hook installed the
// model operations that call them still run, drawing and posting nothing.
#include <gtest/gtest.h>

#include "figure/figure.h"
#include "shell/shell.h"
#include "tests/figure/store_fixture.h"

namespace {

TEST(InstalledSlots, EveryRowHasTheOperationsOfItsOwners) {
    install_operations();
    ASSERT_TRUE(init_tool_table());
    for (int row = 0; row < TYPE_COUNT; ++row) {
        EXPECT_NE(object_types[row].draw, nullptr) << "type row " << row;
        EXPECT_NE(object_types[row].hit_test, nullptr) << "type row " << row;
    }
    for (int row = 0; row < KIND_COUNT; ++row) {
        bool none = row == KIND_PREG;  // built only by the regular polygon's driver
        EXPECT_EQ(tool_kinds[row].driver == nullptr, none) << "kind row " << row;
        EXPECT_EQ(tool_kinds[row].preview == nullptr, none) << "kind row " << row;
    }
    // The methods that build without a compute: a free point, a label and a
    // redefinition.
    for (int i = 0; i < METHOD_COUNT; ++i) {
        int16_t kind = method_kind_row(i);
        const ConstructionMethod& m = construction_methods[i];
        bool computed = m.compute != nullptr || m.steps != nullptr;
        bool without = kind == KIND_PT || kind == KIND_LABEL || kind == KIND_REDEFINE;
        EXPECT_EQ(computed, !without) << "method " << i << " of kind row " << kind;
    }
}

TEST(InstalledSlots, AnEntryNamingNoMethodIsPassedOver) {
    ConstructionMethod before[METHOD_COUNT];
    std::copy(std::begin(construction_methods), std::end(construction_methods), before);
    const MethodOperations entries[] = {{KIND_CON, 1, [](GeomObject*) {}, nullptr},
                                        {KIND_PT, 5, [](GeomObject*) {}, nullptr}};
    install_method_operations(entries, 2);
    for (int i = 0; i < METHOD_COUNT; ++i) EXPECT_EQ(construction_methods[i].compute, before[i].compute) << i;
}

class NullHooks : public HandBuiltFigure {
  protected:
    void SetUp() override {
        HandBuiltFigure::SetUp();
        saved = model_hooks;
        model_hooks = ModelHooks{};
    }
    void TearDown() override {
        model_hooks = saved;
        HandBuiltFigure::TearDown();
    }
    ModelHooks saved{};
};

TEST_F(NullHooks, UndoAndDeletingRunWithoutTheLayersAbove) {
    fresh_figure();
    add_origin_and_axes();
    GeomObject* a = point(10, 10);
    point(20, 20);
    reset_undo(0);
    ASSERT_TRUE(undo_available);
    a->flags |= OBJ_DELETE;
    delete_marked_objects();
    perform_undo();
    EXPECT_EQ(current_figure->count, 4);
    expect_consistent();
}

}  // namespace
