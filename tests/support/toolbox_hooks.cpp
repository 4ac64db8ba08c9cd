// Every test program runs with what start-up lends the toolbox: the window
// names, the side-bar menus' operations and the palette's hooks.
#include <gtest/gtest.h>

#include "shell/shell.h"

namespace {

class ToolboxHooks : public testing::Environment {
  public:
    void SetUp() override { install_toolbox_hooks(); }
};

const testing::Environment* const toolbox_hooks = testing::AddGlobalTestEnvironment(new ToolboxHooks);

}  // namespace
