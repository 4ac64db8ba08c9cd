// Figure-view tests live beside this file.
#include <gtest/gtest.h>
