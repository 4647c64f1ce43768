/*
 * Checks the name-key tables and the lookup that turns a key text into a group number and an
 * index. Groups count from 1 and indexes from 0, so group g lies at element g - 1 of the tables.
 * Sizes and end keys are pinned first. Then each key is read from its place and looked up again,
 * which must give that same place unless a hand-kept list of shared keys names an earlier one. A
 * last pass compares the groups with each other, so that this list can't miss a shared key.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "reader/names/CC5NameTables.h"
#include "reader/names/CC5Names.h"

namespace {

// Element g - 1 is the size of group g, so group 9 with 464 keys has the indexes 0 to 463.
constexpr std::int32_t kGroupSizes[14] = {3, 15, 165, 9, 22, 247, 34, 101, 464, 279, 121, 272, 28, 2};

// The keys that stand in several groups, at their later places: found at the
// place of the first group in the search order instead.
struct Shadowed {
  std::int32_t group;
  std::int32_t index;
  const char* key;
  // The place the lookup reports for the key, which isn't itself a row of the list.
  std::int32_t firstGroup;
  std::int32_t firstIndex;
};
// Each row points straight to the first place, not to the next earlier one. "Radius" stands at
// 6/206, 8/95, 9/125 and 11/113, and all four rows give 3/24. A key added to a second group needs
// a row here, and the two totals in EveryKeyFindsItsFirstPlace change with it.
const Shadowed kShadowed[] = {
    {5, 14, "NewActivity", 3, 121},
    {6, 160, "Angle", 3, 55}, {6, 176, "Diameter", 3, 38}, {6, 187, "Length", 3, 3}, {6, 188, "Length1", 3, 7},
    {6, 189, "Length2", 3, 8}, {6, 198, "Pitch", 3, 126}, {6, 206, "Radius", 3, 24},
    {8, 54, "NewActivity", 3, 121}, {8, 89, "Length", 3, 3}, {8, 90, "Angle", 3, 55}, {8, 95, "Radius", 3, 24},
    {9, 1, "BendRadius", 8, 21}, {9, 61, "Thickness", 3, 97}, {9, 76, "Angle", 3, 55}, {9, 77, "Angle2", 6, 163},
    {9, 79, "Diameter", 3, 38}, {9, 86, "Height", 6, 186}, {9, 108, "Width", 6, 234}, {9, 121, "Thickness2", 3, 133},
    {9, 125, "Radius", 3, 24}, {9, 158, "Length", 3, 3}, {9, 170, "BottomType", 3, 50}, {9, 289, "Type", 8, 59},
    {11, 0, "ShePart", 8, 0}, {11, 10, "BendAngle", 8, 20}, {11, 36, "RadialNumber", 3, 10},
    {11, 37, "AngularNumber", 3, 11}, {11, 38, "RadialStep", 3, 12}, {11, 39, "AngularStep", 3, 13},
    {11, 40, "RadialPosition", 3, 14}, {11, 41, "AngularPosition", 3, 15}, {11, 42, "Nb1", 3, 76},
    {11, 43, "Nb2", 3, 77}, {11, 44, "Step1", 3, 78}, {11, 45, "Step2", 3, 79}, {11, 46, "Nu", 3, 80},
    {11, 47, "Nv", 3, 81}, {11, 48, "AngleXY", 3, 82}, {11, 49, "i", 3, 83}, {11, 50, "j", 3, 84},
    {11, 53, "Activity", 6, 158}, {11, 54, "Thickness", 3, 97}, {11, 55, "BendRadius", 8, 21},
    {11, 57, "KFactor", 8, 53}, {11, 58, "DINNormaFormula", 8, 52}, {11, 109, "FlatBendAngle", 8, 13},
    {11, 110, "FlatBendRadius", 8, 14}, {11, 112, "Angle", 3, 55}, {11, 113, "Radius", 3, 24},
    {11, 114, "Clearance", 8, 94}, {11, 116, "Pattern", 3, 111}, {11, 119, "NewActivity", 3, 121},
};

// Takes the group from 1 and the index from 0, without a range check: callers keep both inside the
// table.
const char* KeyAt(std::int32_t group, std::int32_t index) { return kCC5NameGroupTables[group - 1].Keys[index]; }

TEST(CC5NameKeys, GroupSizesSumTo1762) {
  std::int32_t total = 0;
  for (std::int32_t g = 1; g <= 14; ++g) {
    EXPECT_EQ(kCC5NameGroupTables[g - 1].Count, kGroupSizes[g - 1]) << "group " << g;
    total += kCC5NameGroupTables[g - 1].Count;
  }
  EXPECT_EQ(total, 1762);
}

// The first and last keys of every group, as listed.
TEST(CC5NameKeys, GroupsBeginAndEndWithTheirListedKeys) {
  const char* const ends[14][2] = {
      {"Sketch", "Profile2DL"}, {"ASMPRODUCT", "_DescriptionInst"}, {"Limit", "HoleLimit"},
      {"AssyPrtSPLIT", "AssyParmPocketStartDepth"}, {"AxisSystem", "ZXPlane"}, {"GSMZeroDim", "ChordLength"},
      {"CATCoFeatureSuperTypeName", "CATCoFlattenRosetteName"}, {"ShePart", "CATSmdUnfoldStamp_Alias"},
      {"AlternatePartCode", "TotalOperatingWeight"}, {"Electrical", "Elec_Catalog"}, {"ShePart", "ShfSplit"},
      {"SpdBodyRef", "SpdMaxDeviation"}, {"CATCoStackingGroupSuperTypeName", "CATCoUnfoldedContourFeatName"},
      {"DesignTable", "RelationSet"}};
  // Reads by place and not by lookup, so "ShePart" can be checked as the first key of both group 8
  // and group 11.
  for (std::int32_t g = 1; g <= 14; ++g) {
    EXPECT_STREQ(KeyAt(g, 0), ends[g - 1][0]) << "group " << g;
    EXPECT_STREQ(KeyAt(g, kGroupSizes[g - 1] - 1), ends[g - 1][1]) << "group " << g;
  }
}

TEST(CC5NameKeys, KnownKeysFindTheirPlace) {
  struct Case {
    const char* name;
    std::int32_t group;
    std::int32_t index;
  };
  // Keys of several groups are listed at their first place: "NewActivity" at 3/121 although groups
  // 5, 8 and 11 hold it too.
  const Case cases[] = {
      {"Sketch", 1, 0},           {"_PartNumber", 2, 7},       {"DesignTable", 14, 0},
      {"RelationSet", 14, 1},     {"Elec_Catalog", 10, 278},   {"HexBoltDiameter", 9, 344},
      {"TotalOperatingWeight", 9, 463}, {"Length", 3, 3},      {"NewActivity", 3, 121},
      {"ShePart", 8, 0},          {"Pas", 3, 56},              {"GSMLinePtPt", 6, 64},
      {"ShmWall", 8, 1},          {"FirstLimit", 3, 1},        {"AxisSystem", 5, 0},
      {"CATCoUnfoldedContourFeatName", 13, 27}, {"SpdMaxDeviation", 12, 271}, {"Activity", 6, 158},
      {"BendRadius", 8, 21},      {"Type", 8, 59},             {"ShfSplit", 11, 120},
  };
  for (const Case& c : cases) {
    std::int32_t group = 0;
    std::int32_t index = 0;
    CC5FindNameKey(c.name, &group, &index);
    EXPECT_EQ(group, c.group) << c.name;
    EXPECT_EQ(index, c.index) << c.name;
  }
}

TEST(CC5NameKeys, MissesAndNullLeaveTheIndexAlone) {
  // The match is exact: "length" differs from "Length" in case, "Length " by a trailing space, and
  // "Sketch.1" merely begins with a key.
  for (const char* name : {"length", "Length ", "", "Sketch.1", "sketch"}) {
    // Start values no lookup gives: 99 is no group and 1234 lies beyond the largest group, so an
    // untouched index shows.
    std::int32_t group = 99;
    std::int32_t index = 1234;
    CC5FindNameKey(name, &group, &index);
    EXPECT_EQ(group, 0) << '"' << name << '"';
    EXPECT_EQ(index, 1234) << '"' << name << '"';
  }
  // A null name gives group -1, which tells it apart from the 0 of an unknown key.
  std::int32_t group = 5;
  std::int32_t index = 77;
  CC5FindNameKey(nullptr, &group, &index);
  EXPECT_EQ(group, -1);
  EXPECT_EQ(index, 77);
}

// Every key is found at its own place, except the keys of several groups,
// found at their first group in the search order 1, 2, 3, 4, 14, 5 .. 13.
TEST(CC5NameKeys, EveryKeyFindsItsFirstPlace) {
  // Counts distinct keys, while seen counts rows: "NewActivity" adds three to seen but one here.
  std::set<std::string> shared;
  int seen = 0;
  for (std::int32_t g = 1; g <= 14; ++g) {
    for (std::int32_t i = 0; i < kCC5NameGroupTables[g - 1].Count; ++i) {
      std::int32_t expectedGroup = g;
      std::int32_t expectedIndex = i;
      for (const Shadowed& s : kShadowed) {
        if (s.group == g && s.index == i) {
          EXPECT_STREQ(KeyAt(g, i), s.key);
          EXPECT_STREQ(KeyAt(s.firstGroup, s.firstIndex), s.key);
          expectedGroup = s.firstGroup;
          expectedIndex = s.firstIndex;
          shared.insert(s.key);
          ++seen;
        }
      }
      std::int32_t group = 0;
      std::int32_t index = -1;
      CC5FindNameKey(KeyAt(g, i), &group, &index);
      // Stops at the first wrong place, as one shifted key would otherwise fail for a long run of
      // entries.
      ASSERT_EQ(group, expectedGroup) << KeyAt(g, i) << " of group " << g << " index " << i;
      ASSERT_EQ(index, expectedIndex) << KeyAt(g, i) << " of group " << g << " index " << i;
    }
  }
  // A row whose place lies outside the tables would match no entry in the loops and leave this
  // total short of 53.
  EXPECT_EQ(seen, 53);
  EXPECT_EQ(shared.size(), 40u);
}

// No key stands twice in one group, and no key beyond the listed ones stands
// in several groups.
TEST(CC5NameKeys, OnlyTheListedKeysStandInSeveralGroups) {
  std::set<std::pair<std::int32_t, std::int32_t>> listed;
  for (const Shadowed& s : kShadowed) listed.insert({s.group, s.index});
  for (std::int32_t g = 1; g <= 14; ++g) {
    std::set<std::string> inGroup;
    for (std::int32_t i = 0; i < kCC5NameGroupTables[g - 1].Count; ++i) {
      EXPECT_TRUE(inGroup.insert(KeyAt(g, i)).second) << KeyAt(g, i) << " twice in group " << g;
      // Runs over the groups on both sides of g, so each shared pair is met twice, once from
      // either end.
      for (std::int32_t h = 1; h <= 14; ++h) {
        if (h == g) continue;
        for (std::int32_t j = 0; j < kCC5NameGroupTables[h - 1].Count; ++j) {
          if (std::strcmp(KeyAt(g, i), KeyAt(h, j)) != 0) continue;
          const bool later = listed.count({g, i}) != 0;
          const bool earlier = listed.count({h, j}) != 0;
          // One listed side is enough. "Length" at 3/3 and 6/187 has one, at 6/187 and 8/89 both
          // are listed. Two unlisted places mean that a row is lacking in kShadowed.
          EXPECT_TRUE(later || earlier) << KeyAt(g, i) << " in groups " << g << " and " << h;
        }
      }
    }
  }
}

TEST(CC5NameKeys, FindNameInTable) {
  // "Pad" stands twice to show that the first match wins, and the last entry has bytes above 0x7F.
  const char* const table[] = {"Pad", "Pocket", "Pad", "\xE9t\xE9"};
  struct Case {
    std::int32_t count;
    const char* name;
    std::int32_t found;
    std::int32_t index;
  };
  // The count bounds the search: with 1, "Pocket" at index 1 isn't reached, and zero or a negative
  // count finds nothing.
  const Case cases[] = {
      {4, "Pad", 7, 0},   {4, "Pocket", 7, 1}, {4, "\xE9t\xE9", 7, 3}, {4, "Pa", 0, -5},
      {4, "Pads", 0, -5}, {1, "Pocket", 0, -5}, {0, "Pad", 0, -5},     {-3, "Pad", 0, -5},
  };
  for (const Case& c : cases) {
    // A hit leaves this value as it was and a miss sets it to 0, so a caller must start it nonzero
    // to tell them apart. The index is the reverse: written on a hit, kept on a miss.
    std::int32_t found = 7;
    std::int32_t index = -5;
    CC5FindNameInTable(c.count, table, c.name, &found, &index);
    EXPECT_EQ(found, c.found) << c.name << " in " << c.count;
    EXPECT_EQ(index, c.index) << c.name << " in " << c.count;
  }
}

}  // namespace
