// The comparison of label and node name texts.
#include <gtest/gtest.h>

#include "reader/names/CC5LabelNames.h"

namespace {

TEST(LabelNamesTest, MatchTopoNames) {
  const struct {
    const char* a;
    const char* b;
    int match;
  } rows[] = {
      {"2(S(E,1A)(E,2B))", "2(E,2B)", 1},
      {"2(E,2B)", "2(S(E,1A)(E,2B))", 1},
      {"2(S(E,1A)(E,2B))", "2(E,3C)", 0},
      // Equal texts match without a group; different ones of one length never.
      {"2(E,1A)", "2(E,1A)", 1},
      {"2(E,1A)", "2(E,1B)", 0},
      // Without "S(" a longer text never matches, even when it holds the other.
      {"2(E,1(E,2B))", "2(E,2B)", 0},
      {"2(E,1A)(E,2B)", "2(E,2B)", 0},
      // A group inside a term: each member behind the text before the group.
      {"2(E,57,0(S(E,1)(E,2)))", "2(E,57,0(E,2))", 1},
      {"2(E,57,0(S(E,1)(E,2)))", "2(E,57,0(E,3))", 0},
      // Both sides groups: any shared member.
      {"2(S(E,1)(E,2)(E,3))", "2(S(E,4)(E,3))", 1},
      // Short texts only match when equal.
      {"2(S(E,1))", "2(", 0},
      {"2(", "2(", 1},
      {"", "2(E,1)", 0},
      // Unbalanced texts end their walks.
      {"2(S(E,1)))(E,2)", "2(E,2)", 0},
  };
  for (const auto& row : rows) EXPECT_EQ(MatchTopoNames(row.a, row.b), row.match) << row.a << " / " << row.b;
  EXPECT_EQ(MatchTopoNames(nullptr, "2(E,1)"), 0);
  EXPECT_EQ(MatchTopoNames("2(E,1)", nullptr), 0);
}

}  // namespace
