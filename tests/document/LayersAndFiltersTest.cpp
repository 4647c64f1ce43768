/*
 * Creates layers and filters on a part and checks what is stored, which codes come back and what
 * the log records. A filter refers to layers by number, so the layers have to exist first. Several
 * calls do part of their work and still return a failure code, so the tests look at the lists of
 * the part as well as at the result.
 */
#include <gtest/gtest.h>

#include "catv5/catv5.h"
#include "core/document/CatiaV5File.h"
#include "part/CatV5Part.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"

namespace {

class LayerFilterTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::CountersOfAFreshProcess();
    CK7RSetTemporaryDir(temp.path().string().c_str());
    // Both variables last until SetUp returns, so the session has to be initialised inside this
    // scope to see them.
    test::ScopedEnv on("VEK_MEROLIN_LOGFILE", std::string("TRUE"));
    test::ScopedEnv path("VEK_MEROLIN_LOGFILE_PATH", out.path().string());
    CCatiaV5Session::InitializeV5Session();
    module = CCatiaV5Session::GetSessionObject();
  }
  void TearDown() override {
    CCatiaV5Session::TerminateV5Session();
    CK7RSetTemporaryDir(nullptr);
  }
  CCatV5Part* NewPart() {
    std::string path = out.File("layers.CATPart");
    EXPECT_EQ(module->CreateV5File(path.data(), false), 1);
    return dynamic_cast<CCatV5Part*>(CCatiaV5Session::GetSessionObject());
  }
  std::string Log() { return test::ReadText(out.File("VEK_MEROLIN_LOGFILE.log")); }

  test::TempDir temp;
  test::TempDir out;
  CCatV5Module* module = nullptr;
};

}  // namespace

TEST_F(LayerFilterTest, RefusedOutsideAPart) {
  int numbers[] = {5};
  EXPECT_EQ(module->CreateLayers(1, numbers, nullptr), -6203);
  EXPECT_EQ(module->CreateFilter(1, numbers, const_cast<char*>("f"), K7R_SHOW), -6203);
}

TEST_F(LayerFilterTest, CreateLayersSkipsNumbersOutsideTheRange) {
  CCatV5Part* part = NewPart();
  ASSERT_NE(part, nullptr);
  int numbers[] = {5, 1000, -1, 7, 999};
  char tabbed[] = "Wheel\tArch";
  std::string longName(256, 'n');
  char* names[] = {tabbed, nullptr, nullptr, longName.data(), nullptr};
  // The code reports the two skipped numbers, 1000 and -1, but 5, 7 and 999 are created. With the
  // two layers of a new part that makes five, so the new ones start at index 2.
  EXPECT_EQ(module->CreateLayers(5, numbers, names), -5019);
  ASSERT_EQ(part->m_layers.size(), 5u);
  EXPECT_EQ(LayerName(part->m_layers[2]), "Wheel Arch");
  // Names are matched by position in the input, so 7 is paired with the name of 256 characters,
  // which is not used; the default name takes its place.
  EXPECT_EQ(LayerName(part->m_layers[3]), "Layer 7");
  EXPECT_EQ(LayerNumber(part->m_layers[4]), 999);
  EXPECT_STREQ(tabbed, "Wheel\tArch");
  int fine[] = {6};
  EXPECT_EQ(module->CreateLayers(1, fine, nullptr), 0);
  EXPECT_EQ(module->CreateLayers(1, nullptr, nullptr), -5019);
}

TEST_F(LayerFilterTest, FilterExpressionsAndCodes) {
  CCatV5Part* part = NewPart();
  ASSERT_NE(part, nullptr);
  int layers[] = {1, 2, 3, 4, 5, 7};
  ASSERT_EQ(module->CreateLayers(6, layers, nullptr), 0);
  int shown[] = {5, 7};
  EXPECT_EQ(module->CreateFilter(2, shown, const_cast<char*>("Shown"), K7R_SHOW), 0);
  int hidden[] = {1, 2, 3};
  EXPECT_EQ(module->CreateFilter(3, hidden, const_cast<char*>("Hidden"), K7R_HIDE), 0);
  int single[] = {4};
  EXPECT_EQ(module->CreateFilter(1, single, const_cast<char*>("Single"), K7R_SHOW), 0);
  int partly[] = {4, 88};
  // Layer 88 does not exist and is left out. The filter is still made from layer 4, so -5007 is
  // not a full refusal.
  EXPECT_EQ(module->CreateFilter(2, partly, const_cast<char*>("Partly"), K7R_HIDE), -5007);
  ASSERT_EQ(part->m_filters.size(), 7u);
  // The three filters of a new part come first. Shown layers are joined with + and hidden ones
  // with &, nested to the right.
  EXPECT_EQ(part->m_filters[3].attributes[1].text, "(Layer=5 + Layer=7)");
  EXPECT_EQ(part->m_filters[4].attributes[1].text, "(Layer!=1 & (Layer!=2 & Layer!=3))");
  EXPECT_EQ(part->m_filters[5].attributes[1].text, "Layer=4");
  EXPECT_EQ(part->m_filters[6].attributes[1].text, "Layer!=4");
  EXPECT_EQ(part->m_filters[6].typeName, "CATStdLayersAndFilters.CATLayersFilter");

  EXPECT_EQ(module->CreateFilter(1, single, const_cast<char*>("Shown"), K7R_SHOW), -5016);
  EXPECT_EQ(module->CreateFilter(1, single, nullptr, K7R_SHOW), -5017);
  EXPECT_EQ(module->CreateFilter(0, single, const_cast<char*>("Empty"), K7R_SHOW), -5017);
  EXPECT_EQ(module->CreateFilter(1, single, const_cast<char*>("Odd"), static_cast<K7RVisibility>(2)), -5010);
  int unknown[] = {300};
  EXPECT_EQ(module->CreateFilter(1, unknown, const_cast<char*>("None taken"), K7R_SHOW), -5017);
  EXPECT_EQ(part->m_filters.size(), 7u);

  // Ends the session before the log is read; TearDown then calls the same function again.
  CCatiaV5Session::TerminateV5Session();
  std::string log = Log();
  EXPECT_NE(log.find("CCatV5Module::CreateFilter\nNumberOfLayers: 2\n\t5\n\t7\nFilterName: Shown\nVisibility: 1\n"
                     "Return: 0\n"),
            std::string::npos);
}
