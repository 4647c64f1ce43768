// The feature type name dictionary: the rows of each family's table, display
// names by family and internal name, the copy handed out on a miss, and the
// magnitude codes, which number the magnitudes apart from the writer's table.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/document/ParameterMagnitudes.h"
#include "reader/spec/CC5TypeDictionary.h"

namespace {

// A miss and a refused call both give result -1. The written flag separates them: a miss still
// hands out a copy of the name, while null arguments leave the output untouched.
struct Answer {
  int result = 0;
  std::string name;
  bool written = false;
};

Answer Find(const CC5TypeNameDictionary* dictionary, int family, const char* typeName) {
  // Starts as null so that an untouched output can be recognised. The text handed out belongs to
  // the caller and is released with delete[], after it has been copied into the answer.
  char* out = nullptr;
  Answer answer;
  answer.result = CC5TypeNameDictionary::FindDisplayName(dictionary, &out, family, typeName);
  if (out != nullptr) {
    answer.written = true;
    answer.name = out;
    delete[] out;
  }
  return answer;
}

// The lookup returns 0 whether or not it finds the name, so only the code tells what happened: a
// positive code is a hit, 0 is an unknown name, and -7 means that nothing was written.
std::int32_t Code(const CC5TypeNameDictionary* dictionary, const char* name) {
  std::int32_t code = -7;
  EXPECT_EQ(CC5TypeNameDictionary::FindMagnitudeCode(dictionary, &code, name), 0);
  return code;
}

}  // namespace

TEST(CC5TypeNameDictionary, HoldsTheRowsOfEachFamily) {
  CC5TypeNameDictionary dictionary;
  struct Case { int family; int rows; };
  // The families with 0 rows, among them -1 and 99, check that an unknown family is counted as
  // empty rather than failing.
  const Case cases[] = {{3, 1},   {0, 171}, {14, 17}, {8, 72}, {9, 191}, {17, 44}, {10, 4},
                        {11, 4},  {16, 2},  {12, 50}, {2, 4},  {28, 10}, {5, 486}, {36, 34},
                        {4, 0},   {38, 0},  {37, 0},  {1, 0},  {-1, 0},  {99, 0}};
  int total = 0;
  int named = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(dictionary.GetRowCount(c.family), c.rows) << c.family;
    total += dictionary.GetRowCount(c.family);
    if (c.family != 5) named += dictionary.GetRowCount(c.family);
  }
  EXPECT_EQ(total, 1090);
  // Family 5 holds the knowledge names and is left out of this sum: 604 and its 486 rows make the
  // total of 1090.
  EXPECT_EQ(named, 604);
  // The magnitude map is separate from the display name rows and stays empty until
  // BuildMagnitudeMap is called.
  EXPECT_EQ(dictionary.GetMagnitudeCount(), 0);
}

// The rows arrive with two repeated keys: family 9 inserts "ConicRatio" twice
// and the knowledge names "STRESS" twice; each table ends with one row for it.
TEST(CC5TypeNameDictionary, RepeatedKeysKeepOneRow) {
  int insertedFamily9 = 0;
  int insertedKnowledge = 0;
  int conicRatio = 0;
  int stress = 0;
  // Counts the raw tables, not the dictionary built from them. Family 9 brings 192 rows and the
  // knowledge names 487, each one more than the 191 and 486 the dictionary reports, because a
  // repeated key is merged into one row.
  for (const CC5TypeNameTable& table : kCC5TypeNameTables) {
    for (int i = 0; i < table.rowCount; ++i) {
      if (table.family == 9 && std::strcmp(table.rows[i].key, "ConicRatio") == 0) ++conicRatio;
      if (table.family == 5 && std::strcmp(table.rows[i].key, "STRESS") == 0) ++stress;
    }
    if (table.family == 9) insertedFamily9 = table.rowCount;
    if (table.family == 5) insertedKnowledge = table.rowCount;
  }
  EXPECT_EQ(insertedFamily9, 192);
  EXPECT_EQ(insertedKnowledge, 487);
  EXPECT_EQ(conicRatio, 2);
  EXPECT_EQ(stress, 2);

  CC5TypeNameDictionary dictionary;
  Answer conic = Find(&dictionary, 9, "ConicRatio");  // the later of its rows
  EXPECT_EQ(conic.result, 1);
  EXPECT_EQ(conic.name, "ConicRatio");
  Answer stressName = Find(&dictionary, 5, "STRESS");
  EXPECT_EQ(stressName.result, 1);
  EXPECT_EQ(stressName.name, "Stress");
}

TEST(CC5TypeNameDictionary, FindsDisplayNamesByFamily) {
  CC5TypeNameDictionary dictionary;
  struct Case { int family; const char* typeName; int result; const char* name; };
  // The family is part of the key: "GSMPoint" is found in family 0 but missed in family 8. Case
  // counts too, as "Pad" and "pad" show. A miss returns the name that was asked for, so an entry
  // such as "PartBody", whose display name equals its key, differs from a miss only in the result.
  const Case cases[] = {
      {0, "GSMMonoDim", 1, "Curve"},
      {0, "GSMAssemble", 1, "Join"},
      {0, "GSMCircleCtrRad", 1, "Circle center-radius"},
      {0, "GSMPointsRepetition", 1, "Repetition (Points and Planes)"},
      {0, "GSMSectionPrefix", 1, "Sub-"},
      {0, "GSMPoint", 1, "Point"},
      {8, "MechanicalTool", 1, "Body"},
      {8, "HybridBody", 1, "Body"},
      {8, "GeometricalSet", 1, "Geometrical Set"},
      {8, "OrderedGeometricalSet", 1, "Ordered Geometrical Set"},
      {8, "MechanicalPart", 1, "Part"},
      {8, "PartBody", 1, "PartBody"},
      {8, "Open_body", 1, "Open_body"},
      {8, "_3DDatum", 1, "3DDatum"},
      {8, "xyplane", 1, "xy plane"},
      {8, "Point", 1, "Point"},
      {8, "GSMPoint", -1, "GSMPoint"},
      {9, "Pad", 1, "Pad"},
      {9, "pad", -1, "pad"},
      {9, "Pas", 1, "Pitch"},
      {9, "SimpleHole", 1, "Simple hole"},
      {9, "Get_Current_Solid", 1, "Get current solid"},
      {9, "i", 1, "i"},
      {3, "AxisSystem", 1, "Axis System"},
      {14, "CATCldZLevelMap", 1, "Z Level Map"},
      {17, "CkeThreadType", 1, "Tapping"},
      {10, "ASMPRODUCT", 1, "Product"},
      {10, "PRDCTXREPO", 1, "Contextual Set"},
      {11, "Sketch", 1, "Sketch"},
      {12, "Sketch", 1, "Sketch"},
      {12, "Point", 1, "Point"},
      {12, "OffsetGeomSet", 1, "OffSet"},
      {2, "Point", 1, "Point"},
      {2, "Exported2DGeometry", 1, "Exported2DGeom"},
      {16, "CATTechnoResultOutput2", 1, "Technological Results"},
      {28, "AssyFeatLinks.AssyFeatInputLinkType", 1, "Assembly Feature Input"},
      {36, "CATStProportionalTangentContinuity", 1, "Proportionnal tangent continuity"},
      {36, "CATStBreakSurfaceFeatureName", 1, "Break Surface"},
      {5, "LENGTH", 1, "Length"},
      {5, "ANGULAR_VELOCITY", 1, "Angular velocity"},
      {5, "INERTIAMOMENT", 1, "Inertia Product"},
      {5, "SCALAR", 1, "constant"},
      {5, "Program", 1, "Rule"},
      {5, "M2__S", 1, "Square meter per second"},
      {5, "Real", 1, "Real"},
      {5, "true", 1, "true"},
      {5, "length", -1, "length"},
      {4, "Pad", -1, "Pad"},
      {38, "Pad", -1, "Pad"},
      {38, "GSMMonoDim", -1, "GSMMonoDim"},
      {37, "MechanicalTool", -1, "MechanicalTool"},
      {0, "", -1, ""},
  };
  for (const Case& c : cases) {
    Answer answer = Find(&dictionary, c.family, c.typeName);
    EXPECT_EQ(answer.result, c.result) << c.family << " " << c.typeName;
    // The text is written on a miss as well, so a caller has to release it whatever the result.
    EXPECT_TRUE(answer.written) << c.family << " " << c.typeName;
    EXPECT_EQ(answer.name, c.name) << c.family << " " << c.typeName;
  }
}

TEST(CC5TypeNameDictionary, TwoDisplayNamesEndInABlank) {
  CC5TypeNameDictionary dictionary;
  int endInBlank = 0;
  // Walks the raw rows and asks the dictionary for each key, which also proves that no inserted
  // key is lost. Repeated keys are asked for twice; neither of their display names ends in a
  // blank, so the count of 2 is not affected.
  for (const CC5TypeNameTable& table : kCC5TypeNameTables) {
    for (int i = 0; i < table.rowCount; ++i) {
      Answer answer = Find(&dictionary, table.family, table.rows[i].key);
      ASSERT_EQ(answer.result, 1) << table.family << " " << table.rows[i].key;
      // The emptiness test must come first, because back() on an empty string is undefined.
      if (!answer.name.empty() && answer.name.back() == ' ') ++endInBlank;
    }
  }
  EXPECT_EQ(endInBlank, 2);
  // The trailing blank belongs to the stored text, so trimming display names would break these two
  // comparisons.
  EXPECT_EQ(Find(&dictionary, 5, "DISPLACEMENTXFORCE_OVER_FREQUENCY").name, "Displacement x force over frequency ");
  EXPECT_EQ(Find(&dictionary, 5, "PRESSUREXFORCE_OVER_FREQUENCY").name, "Pressure x force over frequency ");
}

TEST(CC5TypeNameDictionary, NullArgumentsWriteNothing) {
  CC5TypeNameDictionary dictionary;
  Answer none = Find(nullptr, 0, "GSMMonoDim");
  EXPECT_EQ(none.result, -1);
  EXPECT_FALSE(none.written);
  Answer noName = Find(&dictionary, 0, nullptr);
  EXPECT_EQ(noName.result, -1);
  EXPECT_FALSE(noName.written);
  // A null output gives -1 even though the name exists in family 0.
  EXPECT_EQ(CC5TypeNameDictionary::FindDisplayName(&dictionary, nullptr, 0, "GSMMonoDim"), -1);

  CC5TypeNameDictionary::BuildMagnitudeMap(nullptr);
  // With a null dictionary the code keeps its starting value of -7, yet the call itself still
  // returns 0. FindDisplayName differs here, as it reports null arguments with -1.
  EXPECT_EQ(Code(nullptr, "LENGTH"), -7);
  EXPECT_EQ(CC5TypeNameDictionary::FindMagnitudeCode(&dictionary, nullptr, "LENGTH"), 0);
}

TEST(CC5TypeNameDictionary, MagnitudeCodesAfterBuildMagnitudeMap) {
  auto dictionary = std::make_unique<CC5TypeNameDictionary>();
  // Before the map is built every name gives 0.
  EXPECT_EQ(Code(dictionary.get(), "LENGTH"), 0);
  EXPECT_EQ(Code(dictionary.get(), "QUIETNESS_INDEX"), 0);

  CC5TypeNameDictionary::BuildMagnitudeMap(dictionary.get());
  // The codes run from 4 to 406 without a gap, and 406 - 4 + 1 = 403.
  EXPECT_EQ(dictionary->GetMagnitudeCount(), 403);
  struct Case { const char* name; std::int32_t code; };
  // Names match exactly: the display name "Length", the lower case "length" and "LENGTH " with a
  // trailing blank all give 0. "Real" gives 0 as well, although it is a knowledge name, because it
  // is not a magnitude. No magnitude has code 0, so that value is free to mean unknown.
  const Case cases[] = {
      {"LENGTH", 4}, {"ANGLE", 5}, {"TIME", 6}, {"SURFACICSPINDLESPEED", 38}, {"MOLE", 39},
      {"Ratio", 203}, {"POWERbis", 242}, {"STRESS", 390}, {"QUIETNESS_INDEX", 406},
      {"length", 0}, {"Length", 0}, {"Real", 0}, {"LENGTH ", 0}, {"", 0}, {"NOT_A_MAGNITUDE", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Code(dictionary.get(), c.name), c.code) << c.name;
  // A null name counts as unknown and writes 0, unlike a null dictionary, which writes nothing.
  EXPECT_EQ(Code(dictionary.get(), nullptr), 0);

  // A second build leaves the 403 rows as they are.
  CC5TypeNameDictionary::BuildMagnitudeMap(dictionary.get());
  EXPECT_EQ(dictionary->GetMagnitudeCount(), 403);
  // The count alone would not reveal a second build that renumbered the rows, so two codes are
  // looked up again.
  EXPECT_EQ(Code(dictionary.get(), "SURFACICSPINDLESPEED"), 38);
  EXPECT_EQ(Code(dictionary.get(), "LENGTH"), 4);
}

// Every magnitude name is also a knowledge name with a display text, and the
// codes run from 4 to 406, each once.
TEST(CC5TypeNameDictionary, MagnitudeNamesAreKnowledgeNames) {
  CC5TypeNameDictionary dictionary;
  CC5TypeNameDictionary::BuildMagnitudeMap(&dictionary);
  // Sized so that the highest code, 406, is a valid index; slots 0 to 3 stay unused.
  bool seen[407] = {};
  for (const CC5MagnitudeRow& row : kCC5MagnitudeRows) {
    // These bounds stop the test before a stray code could write outside the array.
    ASSERT_GE(row.code, 4);
    ASSERT_LE(row.code, 406);
    seen[row.code] = true;
    EXPECT_EQ(Code(&dictionary, row.name), row.code) << row.name;
    EXPECT_EQ(Find(&dictionary, 5, row.name).result, 1) << row.name;
  }
  // A gap here would also expose a shared code: if two of the 403 names had the same one, at least
  // one of the 403 slots would stay unseen.
  for (int code = 4; code <= 406; ++code) EXPECT_TRUE(seen[code]) << code;
}

// The reader's magnitude codes and the writer's magnitude table are two
// numberings: "LENGTH" is code 4 here and magnitude 5 in the writer's table.
TEST(CC5TypeNameDictionary, MagnitudeCodesAreNotTheWritersMagnitudes) {
  CC5TypeNameDictionary dictionary;
  CC5TypeNameDictionary::BuildMagnitudeMap(&dictionary);
  EXPECT_EQ(Code(&dictionary, "LENGTH"), 4);
  catv5::magnitudes::MagnitudeInfo info;
  // Asserted rather than expected, since the name read next means something only when the lookup
  // succeeded.
  ASSERT_TRUE(catv5::magnitudes::LookupMagnitude(5, 0, info));
  EXPECT_EQ(info.magnitudeName, "LENGTH");
  ASSERT_TRUE(catv5::magnitudes::LookupMagnitude(4, 0, info));
  // The number 4 names another magnitude in the writer's table, so a code from this dictionary
  // must not be passed to LookupMagnitude without conversion.
  EXPECT_NE(info.magnitudeName, "LENGTH");
}
