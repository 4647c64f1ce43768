// Name numbering of named views, scenes and sections: user names with their
// counter, use counts, and the "_k" rule with its repeat until the name is free.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "SessionSupport.h"
#include "product/CatV5Product.h"
#include "product/NameNumbering.h"

namespace {

// Checks the bookkeeping behind repeated names: numbers handed out to user names, use counts kept
// under a name number, and the suffix that makes a repeated name unique. The first two tests run
// the same steps for named views, scenes and sections through member pointers, on one product per
// test, so state shared between the kinds would show. The suffix and cleaning tests need no
// product, as they call free functions directly.
class NamedViewNumberingTest : public test::SessionTest {};

TEST_F(NamedViewNumberingTest, UserNamesKeepTheirFirstNumber) {
  CCatV5Product product(out.File("n.CATProduct").c_str(), K7R_V5R20, false, false, nullptr, false);
  struct Kind {
    const char* label;
    bool (CCatV5Product::*add)(const char*);
    int (CCatV5Product::*find)(const char*);
    int CCatV5Product::*counter;
    int CCatV5Product::*scratch;
  };
  const Kind kinds[] = {
      {"named views", &CCatV5Product::AddNamedViewUserName, &CCatV5Product::FindNamedViewUserName,
       &CCatV5Product::m_namedViewUserNameCounter, &CCatV5Product::m_namedViewUserNameScratch},
      {"scenes", &CCatV5Product::AddSceneUserName, &CCatV5Product::FindSceneUserName,
       &CCatV5Product::m_sceneUserNameCounter, &CCatV5Product::m_sceneUserNameScratch},
      {"sections", &CCatV5Product::AddSectionUserName, &CCatV5Product::FindSectionUserName,
       &CCatV5Product::m_sectionUserNameCounter, &CCatV5Product::m_sectionUserNameScratch},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.label);
    EXPECT_TRUE((product.*kind.add)("A"));
    EXPECT_TRUE((product.*kind.add)("B"));
    EXPECT_TRUE((product.*kind.add)("A"));
    // The counter follows the calls, not the distinct names: A, B, A gives 3 while A keeps number
    // 0. A counter shared by the kinds would already stand at 6 in the second round.
    EXPECT_EQ(product.*kind.counter, 3);
    EXPECT_EQ((product.*kind.find)("A"), 0);
    EXPECT_EQ(product.*kind.scratch, 0);
    EXPECT_EQ((product.*kind.find)("B"), 1);
    EXPECT_EQ((product.*kind.find)("a"), -1);
    // A miss also overwrites the scratch field, so it holds the last lookup's result and not the
    // last hit.
    EXPECT_EQ(product.*kind.scratch, -1);
    EXPECT_EQ((product.*kind.find)(nullptr), -1);
  }
}

TEST_F(NamedViewNumberingTest, UseCounts) {
  CCatV5Product product(out.File("n.CATProduct").c_str(), K7R_V5R20, false, false, nullptr, false);
  struct Kind {
    const char* label;
    int (CCatV5Product::*get)(int) const;
    void (CCatV5Product::*set)(int, int);
  };
  const Kind kinds[] = {
      {"named views", &CCatV5Product::GetNamedViewNameUseCount, &CCatV5Product::SetNamedViewNameUseCount},
      {"scenes", &CCatV5Product::GetSceneNameUseCount, &CCatV5Product::SetSceneNameUseCount},
      {"sections", &CCatV5Product::GetSectionNameUseCount, &CCatV5Product::SetSectionNameUseCount},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.label);
    // -1 means that no count is stored. The previous kind has already set key 7, so this also
    // proves separate tables.
    EXPECT_EQ((product.*kind.get)(7), -1);
    (product.*kind.set)(7, 3);
    EXPECT_EQ((product.*kind.get)(7), 3);
    (product.*kind.set)(7, 4);
    EXPECT_EQ((product.*kind.get)(7), 4);
    EXPECT_EQ((product.*kind.get)(8), -1);
  }
}

TEST(NamedViewSuffixTest, NextFreeNumber) {
  struct Case {
    const char* name;
    int useCount;
    std::set<std::string> used;
    const char* expected;
    int next;
  };
  // With a count of -1 the search starts at 2, otherwise at the count itself. For "A" with count
  // 2, A_2, A_3 and A_4 are taken, so A_5 results and 6 is handed back for the next search.
  const Case cases[] = {
      {"Front", -1, {"Front"}, "Front_2", 3},
      {"Front", 3, {"Front", "Front_2"}, "Front_3", 4},
      // "A_2" given by the host before the second "A".
      {"A", -1, {"A_2", "A"}, "A_3", 4},
      {"A", 2, {"A", "A_2", "A_3", "A_4"}, "A_5", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    int next = 0;
    const std::string name = catv5::product::SuffixedName(
        c.name, c.useCount, [&](const std::string& candidate) { return c.used.count(candidate) != 0; }, next);
    EXPECT_EQ(name, c.expected);
    EXPECT_EQ(next, c.next);
  }
}

TEST(NamedViewSuffixTest, HostNamesAreCleaned) {
  EXPECT_FALSE(catv5::product::CleanHostName(nullptr).has_value());
  EXPECT_FALSE(catv5::product::CleanHostName("").has_value());
  // Tab, line feed, carriage return and 0x07 each become one space, while 0x0E passes unchanged.
  EXPECT_EQ(catv5::product::CleanHostName("a\tb\nc\rd\x07\x0E").value(), "a b c d \x0E");
}

}  // namespace
