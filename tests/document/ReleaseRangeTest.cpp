/*
 * Runs every initialise call and handle creator with a release index just outside the known range,
 * -1 and 19. A refusal has to come before anything is set up: no initialised flag, no handle and
 * no output file. The tests compare the code, then the state left behind, and two of them go on
 * with a known release.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "catv5/catv5.h"
#include "core/session/SessionState.h"
#include "tests/SessionSupport.h"

namespace {

// Release indexes outside the writers' tables, below and above.
constexpr int kOutsideReleases[] = {-1, 19};

class ReleaseRangeTest : public test::SessionTest, public ::testing::WithParamInterface<int> {
protected:
  K7RV5Rx Release() const { return static_cast<K7RV5Rx>(GetParam()); }
};

}  // namespace

TEST_P(ReleaseRangeTest, InitializeCATPartRefusesTheRelease) {
  K7RBodyProp properties;
  properties.bodyType = 2;
  EXPECT_EQ(module->InitializeCATPart(&properties, Release()), -6220);
  EXPECT_FALSE(SessionState().m_partInitialised);
  // Nothing was set up: a later part of a known release is taken.
  EXPECT_EQ(module->InitializeCATPart(&properties, K7R_V5R20), 0);
}

TEST_P(ReleaseRangeTest, InitializeCATProductRefusesTheRelease) {
  // The product has its own code for a bad release here, while CreateV5CATProduct below answers
  // with -6220 like the other creators.
  EXPECT_EQ(module->InitializeCATProduct(Release()), -6010);
  EXPECT_FALSE(SessionState().m_productInitialised);
}

TEST_P(ReleaseRangeTest, InitializeCATCGRRefusesTheRelease) {
  EXPECT_EQ(module->InitializeCATCGR(Release(), false), -6220);
  EXPECT_FALSE(SessionState().m_cgrInitialised);
  // A second initialisation would be refused, so the 0 shows that the bad release left no trace.
  EXPECT_EQ(module->InitializeCATCGR(K7R_V5R20, false), 0);
}

TEST_P(ReleaseRangeTest, HandleCreatorsRefuseTheReleaseAndWriteNothing) {
  std::string part = out.File("r.CATPart"), product = out.File("r.CATProduct"), cgr = out.File("r.cgr");
  K7RPartOpt partOptions;
  partOptions.outputPath = part.data();
  partOptions.release = Release();
  CK7RCATPart* partHandle = nullptr;
  EXPECT_EQ(module->CreateV5CATPart(&partOptions, partHandle), -6220);
  EXPECT_EQ(partHandle, nullptr);

  K7RProdOpt productOptions;
  productOptions.outputPath = product.data();
  productOptions.release = Release();
  CK7RCATProduct* productHandle = nullptr;
  EXPECT_EQ(module->CreateV5CATProduct(&productOptions, productHandle), -6220);
  EXPECT_EQ(productHandle, nullptr);

  K7RCgrOpt cgrOptions;
  // One byte more than the length, so that the copy below includes the closing zero.
  cgrOptions.outputPath = static_cast<char*>(std::malloc(cgr.size() + 1));
  std::memcpy(cgrOptions.outputPath, cgr.c_str(), cgr.size() + 1);
  cgrOptions.release = Release();
  CK7RCATCgr* cgrHandle = nullptr;
  EXPECT_EQ(module->CreateV5Cgr(&cgrOptions, cgrHandle), -6220);
  EXPECT_EQ(cgrHandle, nullptr);

  EXPECT_FALSE(std::filesystem::exists(part));
  EXPECT_FALSE(std::filesystem::exists(product));
  EXPECT_FALSE(std::filesystem::exists(cgr));
}

// GoogleTest allows no minus sign in a test name, so -1 is spelled Minus1, while 19 stays 19.
INSTANTIATE_TEST_SUITE_P(OutsideTheTables, ReleaseRangeTest, ::testing::ValuesIn(kOutsideReleases),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param < 0 ? std::string("Minus") + std::to_string(-info.param)
                                                 : std::to_string(info.param);
                         });
