// The folder of CATIA-saved sample files, which sits beside the repository and is not part of it.
// Tests that read it start with CATV5_REQUIRE_SAMPLES_DIR(root): they skip when the folder is
// absent, or fail when the environment sets CATV5_REQUIRE_SAMPLES=1 (as CI does).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace test {

// The environment variable CATV5_SAMPLES_DIR, when set and not empty, overrides the compiled-in path.
inline std::string SamplesDir() {
  const char* env = std::getenv("CATV5_SAMPLES_DIR");
  if (env != nullptr && *env != '\0') return env;
  return CATV5_SAMPLES_DIR;
}

inline bool SamplesRequired() {
  const char* env = std::getenv("CATV5_REQUIRE_SAMPLES");
  return env != nullptr && std::string(env) == "1";
}

inline std::string MissingSamplesMessage(const std::string& dir) {
  return "CATIA-saved samples folder " + dir +
         " is absent (it sits beside the repository, not in it); CATV5_REQUIRE_SAMPLES=1 makes this a failure";
}

// Every CATIA-saved CATPart of the folder, relative to it.
inline constexpr const char* kSavedParts[] = {"Roger_Armbaserotationcollar.CATPart",
                                              "Roger_breadboardplacementplate.CATPart",
                                              "Roger_frontwheelshaftcoupling.CATPart",
                                              "Roger_rearwheelshaftcoupling.CATPart",
                                              "r28-cube/Cube.CATPart",
                                              "r28-cube-assembly/01_CATParts/Cube.CATPart",
                                              "r28-cube-assembly/01_CATParts/Cube_part_2.CATPart",
                                              "r28-cube-assembly/01_CATParts/Parameters.CATPart"};

}  // namespace test

// Declares `const std::string var` holding the samples folder; when the folder is absent the
// test body returns here, skipped, or failed under CATV5_REQUIRE_SAMPLES=1.
#define CATV5_REQUIRE_SAMPLES_DIR(var)                                               \
  const std::string var = ::test::SamplesDir();                                      \
  if (!std::filesystem::is_directory(var)) {                                         \
    if (::test::SamplesRequired()) FAIL() << ::test::MissingSamplesMessage(var);     \
    GTEST_SKIP() << ::test::MissingSamplesMessage(var);                              \
  }                                                                                  \
  static_assert(true, "")
