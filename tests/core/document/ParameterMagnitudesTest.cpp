/*
 * Covers the magnitude table and the storing of parameter sets in a document. The table tests ask
 * GetMagnitudeInfo for the three texts of a magnitude at a given release, through a helper that
 * takes over and frees the returned buffers. The fixture tests create a CATPart in a session, pass
 * sets to SetParameterDetails, and look at the result code, the m_hasParameters flag and the
 * stored record. A set is accepted once per document, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "catv5/catv5.h"
#include "core/document/CatiaV5File.h"
#include "core/session/SessionState.h"
#include "part/CatV5Part.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"

namespace {

// An empty optional stands for a null output, which keeps it distinct from an empty text.
struct Info {
  int result;
  std::optional<std::string> enumerator;
  std::optional<std::string> name;
  std::optional<std::string> reference;
};

// Takes ownership of the buffer, which must come from malloc because it is released with
// std::free.
std::optional<std::string> Take(char* text) {
  if (text == nullptr) return std::nullopt;
  std::string copy = text;
  std::free(text);
  return copy;
}

Info Lookup(int magnitude, int release) {
  // The outputs start as an invalid non-null pointer, so one that GetMagnitudeInfo left untouched
  // could not pass for null: Take would try to read address 1.
  char* e = reinterpret_cast<char*>(1);
  char* n = reinterpret_cast<char*>(1);
  char* r = reinterpret_cast<char*>(1);
  Info info;
  info.result = CCatiaV5File::GetMagnitudeInfo(magnitude, &e, &n, &r, release);
  info.enumerator = Take(e);
  info.name = Take(n);
  info.reference = Take(r);
  return info;
}

// Allocates with malloc to match the std::free that releases such a name later.
char* HostText(const char* text) {
  auto* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
  std::strcpy(copy, text);
  return copy;
}

}  // namespace

// The type reference has 4 characters below release 13 and 32 from there on: magnitude 5 gives
// 3800 at release 12 and the long form at 13. Magnitudes 217, 300 and 406 share one enumerator and
// reference but keep names of their own.
TEST(MagnitudeTable, RowsAndTheirTypeReferencesAcrossTheReleaseBoundary) {
  struct Case {
    int magnitude;
    int release;
    const char* enumerator;
    const char* name;
    const char* reference;
  };
  const Case cases[] = {
      {0, 0, "K7R_INTEGER", "Integer", "0400"},
      {0, 13, "K7R_INTEGER", "Integer", "11EAD4E400000F70452BC6F700000022"},
      {2, 12, "K7R_BOOL", "Boolean", "2C00"},
      {3, 18, "K7R_STRING", "String", "11EAD4E400000F70452BC6F700000023"},
      {5, 12, "K7R_LENGTH", "LENGTH", "3800"},
      {5, 13, "K7R_LENGTH", "LENGTH", "11EAD4E400000F70452BC6F700000037"},
      {8, 5, "K7R_VOL", "VOLUME", "4F00"},
      {11, 5, "K7R_INERTIAPRODUCT", "INERTIA_PRODUCT", "5C00"},
      {22, 13, "K7R_VOLUMETRICFLOW", "VOL_FLOW", "11EAD4E400000F70452BC6F700000049"},
      {149, 4, "K7R_ROTATIONALACCELERATIONSQUARED", "SQUARE_ROTATIONAL_ACCELERATION", "7A02"},
      {163, 14, "K7R_VOLUMEACCELERATIONOVERDISPLACEMENT", "VOLUME_ACCELERATION_OVER_DISPLACEMENT",
       "11EAD4E400000F70452BC6F700000102"},
      {186, 0, "K7R_lUMINOUSINTENSITY", "LUMEN", "3303"},
      {203, 1, "K7R_Ratio", "Ratio", "8603"},
      {210, 13, "K7R_Exothermy", "Exothermy", "11EAD4E400001F7C45DDBB480000072E"},
      {211, 13, "K7R_ACOUSTICPOWER", "ACOUSTIC_POWER", "5E6445FC00000CEC47F1E2B100000732"},
      {216, 12, "K7R_SPECIFICHEATCAPACITYCUBICPART", "SPECIFIC_HEAT_CAPACITY_CUBIC_PART", "A603"},
      {217, 12, "K7R_ELECTRICALCONDUCTIVITY_END", "ELECTRICAL_CONDUCTIVITY", "0800"},
      {300, 3, "K7R_ELECTRICALCONDUCTIVITY_END", "PERMEANCE", "0800"},
      {406, 13, "K7R_ELECTRICALCONDUCTIVITY_END", "QUIETNESS_INDEX", "11EAD4E400000F70452BC6F700000025"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("magnitude " + std::to_string(c.magnitude) + " release " + std::to_string(c.release));
    const Info info = Lookup(c.magnitude, c.release);
    EXPECT_EQ(info.result, 0);
    EXPECT_EQ(info.enumerator, c.enumerator);
    EXPECT_EQ(info.name, c.name);
    EXPECT_EQ(info.reference, c.reference);
  }
}

// The trailing tab belongs to the enumerator text and is absent from the name, so trimming the
// table entry would fail here.
TEST(MagnitudeTable, HeatTransferResistanceEndsInATab) {
  EXPECT_EQ(Lookup(40, 0).enumerator, std::string("K7R_HEATTRANSFERRESISTANCE\t"));
  EXPECT_EQ(Lookup(40, 0).name, "HEATTRANSFERRESISTANCE");
}

// Past 406 the lookup still succeeds, with the closing enumerator and its reference, and the null
// name is what shows that no row exists. A negative magnitude is the case that fails.
TEST(MagnitudeTable, BeyondTheTableAndNegative) {
  const Info beyond = Lookup(407, 13);
  EXPECT_EQ(beyond.result, 0);
  EXPECT_EQ(beyond.enumerator, "K7R_ELECTRICALCONDUCTIVITY_END");
  EXPECT_FALSE(beyond.name.has_value());
  EXPECT_EQ(beyond.reference, "11EAD4E400000F70452BC6F700000025");
  EXPECT_EQ(Lookup(5000, 0).reference, "0800");
  // Every output is set, to null, for a negative magnitude.
  const Info negative = Lookup(-1, 0);
  EXPECT_EQ(negative.result, -1);
  EXPECT_FALSE(negative.enumerator.has_value());
  EXPECT_FALSE(negative.name.has_value());
  EXPECT_FALSE(negative.reference.has_value());
}

TEST(MagnitudeTable, EveryRowHasItsTexts) {
  for (int m = 0; m <= 406; ++m) {
    // These are the last release with short references and the first with long ones.
    for (int r : {12, 13}) {
      const Info info = Lookup(m, r);
      ASSERT_EQ(info.result, 0);
      ASSERT_TRUE(info.name.has_value() && !info.name->empty()) << m;
      EXPECT_EQ(info.enumerator->rfind("K7R_", 0), 0u) << m;
      EXPECT_EQ(info.reference->size(), r < 13 ? 4u : 32u) << m;
    }
  }
}

namespace {

class ParameterDetailsTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::CountersOfAFreshProcess();
    CK7RSetTemporaryDir(temp.path().string().c_str());
    CCatiaV5Session::InitializeV5Session();
    module = CCatiaV5Session::GetSessionObject();
    path = out.File("p.CATPart");
    // CreateV5File reports success as 1, not 0. A failed assertion here skips the test body, but
    // TearDown still runs.
    ASSERT_EQ(module->CreateV5File(path.data(), false), 1);
    part = dynamic_cast<CCatV5Part*>(CCatiaV5Session::GetSessionObject());
    ASSERT_NE(part, nullptr);
  }
  void TearDown() override {
    // The file is closed before the session ends, and the temporary directory setting is reset
    // last. Both folders still exist at this point, since the members are destroyed after
    // TearDown.
    module->CloseV5File(-1);
    CCatiaV5Session::TerminateV5Session();
    CK7RSetTemporaryDir(nullptr);
  }

  test::TempDir temp;
  test::TempDir out;
  std::string path;
  CCatV5Module* module = nullptr;
  CCatV5Part* part = nullptr;
};

}  // namespace

// The flag, not the count, records that a set was stored: an empty set leaves count 0 but sets the
// flag, so the second call is refused.
TEST_F(ParameterDetailsTest, AnEmptySetIsAcceptedOnce) {
  K7RParameterSet set;
  EXPECT_EQ(module->SetParameterDetails(set), 0);
  EXPECT_EQ(part->m_hasParameters, 1);
  EXPECT_EQ(part->GetParameterRecord().count, 0);
  EXPECT_EQ(module->SetParameterDetails(set), -13000);
}

// The first parameter stays valid throughout, so a bad second one must refuse the whole set. A
// document that already has a set also answers -13000, hence the checks that the flag is still 0:
// without them a stored set could hide behind the same code.
TEST_F(ParameterDetailsTest, RefusedParametersLeaveTheDocumentWithout) {
  K7RParameter parameters[2];
  parameters[0].name = HostText("Len");
  parameters[1].name = HostText("");
  K7RParameterSet set;
  set.parameters = parameters;
  set.count = 2;
  EXPECT_EQ(module->SetParameterDetails(set), -13000);
  EXPECT_EQ(part->m_hasParameters, 0);
  std::free(parameters[1].name);
  parameters[1].name = nullptr;
  EXPECT_EQ(module->SetParameterDetails(set), -13000);
  // Magnitudes outside the table and negative value counts are refused too.
  parameters[1].name = HostText("Wid");
  for (int magnitude : {-1, 407}) {
    parameters[1].magnitude = magnitude;
    EXPECT_EQ(module->SetParameterDetails(set), -13000) << magnitude;
  }
  // 406 is the highest accepted magnitude, so the value count is now the sole reason for the
  // refusal.
  parameters[1].magnitude = 406;
  parameters[1].value.count = -2;
  EXPECT_EQ(module->SetParameterDetails(set), -13000);
  set.count = -1;
  EXPECT_EQ(module->SetParameterDetails(set), -13000);
  // A count of 1 leaves the bad second parameter out, so what is refused is the null array.
  set.count = 1;
  set.parameters = nullptr;
  EXPECT_EQ(module->SetParameterDetails(set), -13000);
  EXPECT_EQ(part->m_hasParameters, 0);
}

TEST_F(ParameterDetailsTest, TheDocumentKeepsItsOwnCopy) {
  K7RParameter parameters[2];
  parameters[0].name = HostText("Len");
  parameters[0].magnitude = 5;
  parameters[0].value.count = 2;
  parameters[0].value.realValues = static_cast<double*>(std::malloc(2 * sizeof(double)));
  parameters[0].value.realValues[0] = 2.5;
  parameters[0].value.realValues[1] = 4.0;
  parameters[0].currentValue = 2;
  parameters[0].rangeFlag = 1;
  parameters[0].firstFlag = 1;
  parameters[0].lowerBound = -1.0;
  parameters[0].upperBound = 9.0;
  parameters[1].name = HostText("Names");
  parameters[1].magnitude = 3;
  parameters[1].value.count = 2;
  parameters[1].value.type = 3;
  parameters[1].value.stringValues = static_cast<char**>(std::malloc(2 * sizeof(char*)));
  parameters[1].value.stringValues[0] = HostText("a");
  // A null string within the array is allowed and must come back as null, not as an empty text.
  parameters[1].value.stringValues[1] = nullptr;
  parameters[1].currentValue = 1;
  K7RParameterSet set;
  set.parameters = parameters;
  set.count = 2;
  ASSERT_EQ(module->SetParameterDetails(set), 0);
  // Changing the caller's buffers after the call shows that the copy is deep: the record must
  // still hold 4.0 and "a".
  parameters[0].value.realValues[1] = 7.0;
  parameters[1].value.stringValues[0][0] = 'z';

  const auto& record = part->GetParameterRecord();
  ASSERT_EQ(record.count, 2);
  const K7RParameter& len = record.parameters[0];
  EXPECT_NE(len.name, parameters[0].name);
  EXPECT_STREQ(len.name, "Len");
  EXPECT_EQ(len.magnitude, 5);
  EXPECT_EQ(len.value.count, 2);
  EXPECT_EQ(len.value.realValues[1], 4.0);
  EXPECT_EQ(len.value.intValues, nullptr);
  EXPECT_EQ(len.currentValue, 2);
  EXPECT_EQ(len.rangeFlag, 1);
  EXPECT_EQ(len.firstFlag, 1);
  EXPECT_EQ(len.secondFlag, 0);
  EXPECT_EQ(len.lowerBound, -1.0);
  EXPECT_EQ(len.upperBound, 9.0);
  const K7RParameter& names = record.parameters[1];
  EXPECT_EQ(names.value.type, 3);
  EXPECT_STREQ(names.value.stringValues[0], "a");
  EXPECT_EQ(names.value.stringValues[1], nullptr);
}

TEST_F(ParameterDetailsTest, TheTraceLogGetsTheCallAndItsResult) {
  test::TempDir logs;
  const std::string logPath = logs.File("trace.log");
  std::FILE* log = std::fopen(logPath.c_str(), "w+");
  ASSERT_NE(log, nullptr);
  SessionState().m_traceLog = log;
  K7RParameterSet set;
  module->SetParameterDetails(set);
  module->SetParameterDetails(set);
  // The log is detached before it is closed, because TearDown still makes session calls that must
  // not find a closed stream. Closing also flushes the text for the comparison.
  SessionState().m_traceLog = nullptr;
  std::fclose(log);
  EXPECT_EQ(test::ReadText(logPath),
            "CCatV5Module::SetParameterDetails\nReturn: 0\nCCatV5Module::SetParameterDetails\nReturn: -13000\n");
}

// An empty set is one that a part accepts, so the refusal comes from the document being a CGR. It
// has its own code, -14000, and leaves the flag unset.
TEST(ParameterDetailsCgr, ACgrRefusesParameters) {
  CCatiaV5File document;
  document.m_isCgrDocument = 1;
  K7RParameterSet set;
  EXPECT_EQ(document.StoreParameterDetails(set), -14000);
  EXPECT_EQ(document.m_hasParameters, 0);
}
