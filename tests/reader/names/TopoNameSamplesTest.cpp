// Node texts of the B-rep maps of CATIA-saved parts: the reference form
// expands to the plain text, and the names that the saved product stores for
// its publications are texts of its parts' nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "reader/names/CC5TopoNameResolver.h"
#include "reader/names/CUtCharBuffer.h"
#include "tests/SamplesDir.h"
#include "tests/reader/geomlib/BrepPartMap.h"

namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values other than EOF,
// which a plain char above 0x7F can give.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Every node text of the part's scopes, lower-cased.
std::set<std::string> NodeTexts(const std::string& path, int* nodes) {
  // The scopes and nodes below are reached through map.block, so the map stays alive for the whole
  // walk.
  brep_test::SampleMap map(path);
  EXPECT_EQ(map.message, "") << path;
  std::set<std::string> texts;
  for (int s = 0; s < CC5MfBrpBlock::GetScopeCount(&map.block); ++s) {
    const CC5MfBrpScope* scope = CC5MfBrpBlock::GetScope(&map.block, s);
    for (int i = 0; i < CC5MfBrpScope::GetNodeIdCount(scope); ++i) {
      const CC5MfBrpNode* node = CC5MfBrpScope::GetNode(scope, i);
      if (node == nullptr) continue;
      CC5TopoNameResolver r(nullptr);
      // Both buffers start from the same "2", so the plain and the expanded text can be compared
      // whole; the first test relies on this prefix too.
      CUtCharBuffer plain("2");
      r.AppendNodeText(node, &plain);
      CUtCharBuffer named("2");
      std::string scratch;
      EXPECT_EQ(r.GetNodeName(node, &named, &scratch), 1);
      char* expanded = nullptr;
      CC5TopoNameResolver::ExpandReferences(named.GetText(), &expanded);
      EXPECT_STREQ(expanded, plain.GetText()) << path << " " << named.GetText();
      // The expanded text is a C allocation that the caller releases, hence free and not delete[].
      std::free(expanded);
      // Nodes with equal text collapse into one entry here, while the counter still counts each of
      // them.
      texts.insert(Lower(plain.GetText()));
      ++*nodes;
    }
  }
  return texts;
}

TEST(TopoNameSamplesTest, ReferenceTextsExpandToPlainTexts) {
  CATV5_REQUIRE_SAMPLES_DIR(dir);
  for (const char* part : test::kSavedParts) {
    int nodes = 0;
    const std::set<std::string> texts = NodeTexts(dir + "/" + part, &nodes);
    // Without this check a part that yields no nodes would pass, as the loop below would have
    // nothing to test.
    EXPECT_GT(nodes, 0) << part;
    // rfind with position 0 can match only at the start, so this is a prefix test.
    for (const std::string& t : texts) EXPECT_EQ(t.rfind("2(", 0), 0u) << part << " " << t;
  }
}

TEST(TopoNameSamplesTest, ProductNamesAreNodeTextsOfItsParts) {
  CATV5_REQUIRE_SAMPLES_DIR(dir);
  std::set<std::string> texts;
  int nodes = 0;
  for (const char* part : {"Cube.CATPart", "Cube_part_2.CATPart"})
    texts.merge(NodeTexts(dir + "/r28-cube-assembly/01_CATParts/" + part, &nodes));
  std::ifstream in(dir + "/r28-cube-assembly/Cube_Assembly.CATProduct", std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(data.empty());
  int names = 0;
  for (std::size_t at = data.find("10G47896B11.S."); at != std::string::npos;
       at = data.find("10G47896B11.S.", at + 1)) {
    // The name: a 16-bit length, 4 tag bytes, then "Z…" or "MZ…".
    std::size_t begin = at - 1;
    // With the match at 100, "Z" is at 99; if 98 holds "M", begin becomes 98, the length is read
    // at 92 and the stored bytes start at 94.
    if (data[begin - 1] == 'M') --begin;
    const std::size_t length = static_cast<unsigned char>(data[begin - 6]);
    // The length counts the 4 tag bytes as well, so the copy starts at them and not at the name.
    const std::string stored = data.substr(begin - 4, length);
    CC5TopoNameResolver r(reinterpret_cast<const unsigned char*>(stored.data()), stored.size(), nullptr, true, 1);
    ASSERT_EQ(r.GetTokenCount(), 3) << stored.substr(4);
    // Both sides are lower-cased, so a difference in letter case alone does not fail the lookup.
    EXPECT_EQ(texts.count(Lower(r.GetToken(2))), 1u) << r.GetToken(2);
    ++names;
  }
  // Guards against a search that finds nothing, which would skip all the checks in the loop.
  EXPECT_GE(names, 4);
}

}  // namespace
