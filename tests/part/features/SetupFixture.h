// A part document under a fixed clock, for the tests of the set-up feature writers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "catv5/CatiaV5Session.h"
#include "core/platform/Clock.h"
#include "part/CatV5Part.h"
#include "part/SpecObjectRecords.h"
#include "tests/TestSupport.h"

namespace setup_test {

// Every read gives 0x5F3A1B2C seconds.
class FixedClock : public catv5::platform::Clock {
public:
  std::time_t Now() override { return static_cast<std::time_t>(0x5f3a1b2c); }
  std::uint32_t Milliseconds() override { return ms_++; }
  std::tm LocalTime(std::time_t) override { return {}; }

private:
  std::uint32_t ms_ = 5;
};

// The time ids of every stamped object: "80" and 0x5F3A1B2C least significant byte first.
inline constexpr const char* kTimeId = "802C1B3A5F";
// The first stamped object links in full; later ones (same hour) by offset and code.
inline constexpr const char* kFullStampText = "F04075B50000052C5F3A1B2C8E020000";
inline constexpr const char* kShortStamp = "808ED196BC";

inline char* HostText(const char* text) {
  auto* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
  std::strcpy(copy, text);
  return copy;
}

class SetupTest : public ::testing::Test {
protected:
  void SetUp() override {
    catv5::platform::SetClock(&clock_);
    CK7RSetTemporaryDir((temp_.path().string() + "/").c_str());
  }
  void TearDown() override {
    CK7RSetTemporaryDir(nullptr);
    catv5::platform::SetClock(nullptr);
  }

  // A constructed part with the release and default body type, not yet set up.
  std::unique_ptr<CCatV5Part> NewPart(int release, int bodyType) {
    std::string path = out_.File("p" + std::to_string(++count_) + ".CATPart");
    auto part = std::make_unique<CCatV5Part>(path.c_str(), false, "ignored");
    EXPECT_EQ(part->m_errorState, 0);
    part->m_releaseIndex = release;
    part->m_defaultBodyType = bodyType;
    part->m_defaultBodyProps.bodyType = bodyType;
    return part;
  }
  std::unique_ptr<CCatV5Part> SetUpPart(int release, int bodyType) {
    auto part = NewPart(release, bodyType);
    part->BuildPartSpec();
    return part;
  }

  static const SpecObjectEntry& Entry(const CCatV5Part& part, int id) { return *part.m_partSpecObjects.at(id - 1); }
  static const SpecObjectRecord& Header(const CCatV5Part& part, int id) { return *Entry(part, id).Header; }
  static const SpecObjectData& Data(const CCatV5Part& part, int id) { return *Entry(part, id).Data; }

  FixedClock clock_;
  test::TempDir temp_;
  test::TempDir out_;
  int count_ = 0;
};

// Names, codes and values of a list of attributes, one "name|code|value" text each.
inline std::vector<std::string> Rows(const std::vector<SpecAttributeRecord>& attributes) {
  std::vector<std::string> rows;
  for (const auto& a : attributes) rows.push_back(a.Name.value_or("?") + "|" + a.TypeCode + "|" + a.Value);
  return rows;
}
inline std::vector<std::string> Rows(const std::vector<SpecPropertyRecord>& properties) {
  std::vector<std::string> rows;
  for (const auto& p : properties) rows.push_back(p.Name.value_or("?") + "|" + p.Value);
  return rows;
}

// The release indexes whose switches the tests check.
inline constexpr int kBoundaryReleases[] = {0, 6, 7, 8, 9, 10, 11, 12, 13, 18};

}  // namespace setup_test
