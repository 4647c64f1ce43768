#include <gtest/gtest.h>

#include <string>

#include "catv5/catv5.h"

// The version text is the three numbers the macros give, made from the project version.
TEST(VersionMacros, TextMatchesTheNumbers) {
  static_assert(CATV5_VERSION_MAJOR >= 0 && CATV5_VERSION_MINOR >= 0 && CATV5_VERSION_PATCH >= 0);
  EXPECT_EQ(std::string(CATV5_VERSION), std::to_string(CATV5_VERSION_MAJOR) + "." +
                                            std::to_string(CATV5_VERSION_MINOR) + "." +
                                            std::to_string(CATV5_VERSION_PATCH));
}
