// The formula the calculator edits follows its record when the figure
// moves it, and is forgotten when it is deleted or undone away.
#include "calc/calc.h"
#include "tests/figure/store_fixture.h"

namespace {

class EditedFormula : public HandBuiltFigure {
  protected:
    void SetUp() override {
        HandBuiltFigure::SetUp();
        add_origin_and_axes();
        gone = point(10, 20);
        edited = point(30, 40);  // stands for the formula: only its record matters
        calculator_object = edited;
    }
    void TearDown() override {
        calculator_object = nullptr;
        HandBuiltFigure::TearDown();
    }
    GeomObject *gone, *edited;
};

TEST_F(EditedFormula, FollowsItsRecordAndIsForgottenWithIt) {
    reset_undo(0);
    delete_object(gone);
    ASSERT_NE(calculator_object, nullptr);
    EXPECT_EQ(calculator_object, object(3)) << "the record moved down over the deleted one";
    EXPECT_EQ(calculator_object->values[0].x, 30);
    delete_object(calculator_object);
    EXPECT_EQ(calculator_object, nullptr);
}

TEST_F(EditedFormula, IsForgottenWhenUndoneAway) {
    reset_undo(0);
    perform_undo();
    EXPECT_EQ(calculator_object, nullptr);
}

}  // namespace
