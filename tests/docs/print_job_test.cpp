// The print job's geometry, its bands, the page header and its end.
#include <gtest/gtest.h>

#include "tests/docs/print_fixture.h"

using namespace print_fixture;

namespace {

class PrintJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(load_program_fonts());
        ASSERT_TRUE(figure_builder::start_figure());
        build_small_figure();
    }
    void TearDown() override {
        printer_config = printer_config_start;
        print_band_byte_limit = 64000;
    }
};

}  // namespace

