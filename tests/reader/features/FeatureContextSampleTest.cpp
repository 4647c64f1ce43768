// The feature context of every CATIA-saved CATPart: the tree under the part,
// the display names against the names the files hold, the body tool of the
// B-rep scopes of the main body's features (the entry function's step).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <memory>
#include <vector>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecStream.h"
#include "reader/file/CgmQueries.h"
#include "tests/SamplesDir.h"

namespace {

std::string Name(char* text) {
  std::string s = text != nullptr ? text : "(null)";
  std::free(text);
  return s;
}

struct OpenedPart {
  explicit OpenedPart(const std::string& path) {
    CC5ReadOptions o;
    o.ReadSpecifications = 1;
    o.ReadGeometry = 1;
    CC5SetLastError(0);
    int type = -3;
    part = std::make_unique<CC5PartInside>(path.c_str(), nullptr, &type, &o, 0);
    if (!part->LoadFailed()) part->CompleteLoad();
    CC5SetLastError(0);
  }
  FeatureInterpretationContext* Context() const { return part->GetFeatureContext(); }
  std::unique_ptr<CC5PartInside> part;
};

}  // namespace

// The main body's name in each file and its file offset, found by hand: the
// V5R20 parts store "MechanicalTool" (shown "PartBody" as the main body), the
// R28 cubes the alias "Cube_body".
TEST(FeatureContextSampleTest, MainBodyNamesAndReferencePlanes) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const struct {
    const char* file;
    const char* body;   // its display name
    bool planesInTree;  // the V5R20 parts list their planes in the part's feature list
  } rows[] = {
      {"Roger_Armbaserotationcollar.CATPart", "PartBody", true},       // "MechanicalTool" at 32905
      {"Roger_breadboardplacementplate.CATPart", "PartBody", true},    // at 37661
      {"Roger_frontwheelshaftcoupling.CATPart", "PartBody", true},     // at 25819
      {"Roger_rearwheelshaftcoupling.CATPart", "PartBody", true},      // at 32693
      {"r28-cube/Cube.CATPart", "Cube_body", false},                   // "Cube_body" at 21166
      {"r28-cube-assembly/01_CATParts/Cube.CATPart", "Cube_body", false},         // at 32824
      {"r28-cube-assembly/01_CATParts/Cube_part_2.CATPart", "Cube_body", false},  // at 35537
      {"r28-cube-assembly/01_CATParts/Parameters.CATPart", "PartBody", false},    // "MechanicalTool" at 14427
  };
  static_assert(sizeof rows / sizeof rows[0] == sizeof test::kSavedParts / sizeof test::kSavedParts[0]);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.file);
    OpenedPart p(root + "/" + r.file);
    FeatureInterpretationContext* c = p.Context();
    ASSERT_NE(c, nullptr);
    CC5SpecBlock* block = c->GetFeatureBlock();
    const CC5SpecObject* main = CC5SpecBlock::GetMainTool(block);
    ASSERT_NE(main, nullptr);
    const std::int32_t mainTag = CC5SpecObject::GetTag(main);
    EXPECT_EQ(Name(c->GetBodyFeatureName(mainTag, 0, 0, 2)), r.body);
    EXPECT_EQ(Name(c->GetToolName(mainTag)), r.body);
    // The root's children: the three planes ("xy-plane" etc. in the files)
    // first when listed, then the main body.
    std::vector<std::string> names;
    std::vector<std::int32_t> children;
    for (int i = 0; i < c->GetChildCount(0); ++i) {
      children.push_back(c->GetChild(i, nullptr, 0));
      names.push_back(Name(c->GetBodyFeatureName(children.back(), 0, 0, 2)));
    }
    if (r.planesInTree) {
      ASSERT_GE(names.size(), 4u);
      EXPECT_EQ(names[0], "xy plane");
      EXPECT_EQ(names[1], "yz plane");
      EXPECT_EQ(names[2], "zx plane");
      EXPECT_EQ(Name(c->GetToolName(children[0])), "(null)");
      EXPECT_EQ(Name(c->GetLegacyFeatureName(children[0], 0)), "xy-plane");
    }
    EXPECT_NE(std::find(children.begin(), children.end(), mainTag), children.end());
    // Every feature under the main body names its body as its tool and
    // carries its internal name with its instance suffix.
    // The parameters part's body is empty.
    if (r.planesInTree || std::strcmp(r.body, "Cube_body") == 0) {
      ASSERT_GT(c->GetChildCount(mainTag), 0);
    }
    for (int i = 0; i < c->GetChildCount(mainTag); ++i) {
      const std::int32_t tag = c->GetChild(i, nullptr, mainTag);
      const CC5SpecObject* f = CC5SpecBlock::GetFeatureById(block, tag);
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(Name(c->GetToolName(tag)), r.body);
      const std::string legacy = Name(c->GetLegacyFeatureName(tag, 0));
      EXPECT_EQ(legacy.rfind(CC5SpecObject::GetName(f), 0), 0u) << legacy;
      EXPECT_NE(CC5SpecObject::GetInterpretationState(f), -1);
    }
  }
}

// "EdgeFillet" (file offsets 37848, 25985 and 32864) stands under PartBody
// in the three V5R20 parts that hold it.
TEST(FeatureContextSampleTest, FilletsUnderPartBody) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  for (const char* file : {"Roger_breadboardplacementplate.CATPart", "Roger_frontwheelshaftcoupling.CATPart",
                           "Roger_rearwheelshaftcoupling.CATPart"}) {
    SCOPED_TRACE(file);
    OpenedPart p(root + "/" + file);
    FeatureInterpretationContext* c = p.Context();
    ASSERT_NE(c, nullptr);
    const std::int32_t mainTag = CC5SpecObject::GetTag(CC5SpecBlock::GetMainTool(c->GetFeatureBlock()));
    bool found = false;
    for (int i = 0; i < c->GetChildCount(mainTag); ++i)
      found = found || Name(c->GetBodyFeatureName(c->GetChild(i, nullptr, mainTag), 0, 0, 2)).rfind("EdgeFillet.", 0) == 0;
    EXPECT_TRUE(found);
  }
}

// The body tool of each B-rep scope whose feature lies in the main body is
// the main body; the scopes of the main body resolve to it as well.
TEST(FeatureContextSampleTest, BodyToolOfScopes) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  for (const char* file : test::kSavedParts) {
    SCOPED_TRACE(file);
    OpenedPart p(root + "/" + file);
    FeatureInterpretationContext* c = p.Context();
    ASSERT_NE(c, nullptr);
    CC5SpecBlock* block = c->GetFeatureBlock();
    const std::int32_t mainTag = CC5SpecObject::GetTag(CC5SpecBlock::GetMainTool(block));
    CC5MfBrpBlock* brep = c->GetBrepBlock();
    int resolved = 0;
    for (int i = 0; i < CC5MfBrpBlock::GetScopeCount(brep); ++i) {
      const CC5MfBrpScope* s = CC5MfBrpBlock::GetScope(brep, i);
      const std::int32_t cell = CC5MfBrpScope::GetFirstCellTag(s);
      const CC5SpecObject* f = CC5SpecBlock::GetObjectById(block, CC5MfBrpScope::GetFeatureTag(s));
      if (cell == 0 || f == nullptr || CC5MfBrpBlock::FindScopeByCellTag(brep, cell) != s) continue;
      if (CC5SpecObject::GetOwningBodyTag(f) != mainTag && CC5SpecObject::GetTag(f) != mainTag) continue;
      EXPECT_EQ(c->GetBodyTool(cell), mainTag) << CC5SpecObject::GetName(f);
      ++resolved;
    }
    if (std::strncmp(file, "r28-cube-assembly/01_CATParts/Parameters", 40) != 0) {
      EXPECT_GT(resolved, 0);
    }
  }
}

// The R28 parts' parameter sets: objects named "ParameterSet" (first at file
// offsets 22641, 34299, 37012 and 14916), shown by the type-name table as
// "Parameter set" with their instance suffix (compared as sets).
TEST(FeatureContextSampleTest, ParameterSetNames) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const struct {
    const char* file;
    std::vector<std::string> names;
  } rows[] = {
      {"r28-cube/Cube.CATPart", {"Parameter set.1"}},
      {"r28-cube-assembly/01_CATParts/Cube.CATPart", {"Parameter set.1"}},
      {"r28-cube-assembly/01_CATParts/Cube_part_2.CATPart", {"Parameter set.1"}},
      {"r28-cube-assembly/01_CATParts/Parameters.CATPart",
       {"Parameter set.1", "Parameter set.1", "Parameter set.2", "Parameter set.3"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.file);
    OpenedPart p(root + "/" + r.file);
    FeatureInterpretationContext* c = p.Context();
    ASSERT_NE(c, nullptr);
    CC5SpecBlock* block = c->GetFeatureBlock();
    std::vector<std::string> names;
    for (int i = 0; i < CC5SpecBlock::GetObjectCount(block); ++i) {
      const CC5SpecObject* o = CC5SpecBlock::GetObject(block, i);
      const char* internal = CC5SpecObject::GetName(o);
      if (internal != nullptr && std::strcmp(internal, "ParameterSet") == 0)
        names.push_back(Name(c->GetElementFeatureName(CC5SpecObject::GetTag(o), 0, 0)));
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = r.names;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
  }
}

// The see-body clause of the tree at stream version 17, end to end on the
// saved parts: a see-body list naming a top-level record whose group and
// feature the context finds (the last such record of each file) hangs that
// record under its feature; at the file's own stream version the same list
// adds nothing. The file
// context is a copy of the part's with the list in place of its see-body
// bytes; the ids of the list are record tags, not feature tags.
TEST(FeatureContextSampleTest, SeeBodyRecordsHangUnderTheirFeatureAtVersion17) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const auto children = [](FeatureInterpretationContext& c, std::int32_t parent) {
    std::vector<std::int32_t> out;
    for (int i = 0; i < c.GetChildCount(parent); ++i) {
      std::int32_t* array = nullptr;
      out.push_back(c.GetChild(i, &array, parent));
      std::free(array);
    }
    return out;
  };
  int tested = 0;
  for (const char* file : test::kSavedParts) {
    SCOPED_TRACE(file);
    OpenedPart p(root + "/" + file);
    FeatureInterpretationContext* own = p.Context();
    ASSERT_NE(own, nullptr);
    CC5SpecBlock* block = own->GetFeatureBlock();
    const int version = CC5SpecBlock::GetStreamVersion(block);
    EXPECT_NE(version, 17);
    std::int32_t record = 0, feature = 0;
    for (int i = own->GetTopLevelRecordCount() - 1; i >= 0 && feature == 0; --i) {
      const std::int32_t tag = CgmGetRecordTag(own->GetFileContext()->Type500Records[i], own->GetFileContext());
      if (own->FindGroup(tag) == nullptr || own->GetObjectFeatureTag(tag) == 0) continue;
      record = tag;
      feature = own->GetObjectFeatureTag(tag);
    }
    if (feature == 0) continue;  // a part without groups made from a feature
    ++tested;
    // The list: count 2, the record and an id that names no group.
    const std::int32_t words[] = {2, record, 0x7FFFFFF0};
    V5FileContext copy = *own->GetFileContext();
    copy.SeeBodyData = reinterpret_cast<unsigned char*>(const_cast<std::int32_t*>(words));
    copy.SeeBodySize = static_cast<std::int32_t>(sizeof words);
    for (const int v : {version, 17}) {
      SCOPED_TRACE(v);
      CC5SpecBlock::GetStream(block)->SetStreamVersion(v);
      FeatureInterpretationContext c;
      c.SetOwner(p.part.get());
      c.SetSources(block, own->GetBrepBlock(), &copy);
      const std::vector<std::int32_t> under = children(c, feature);
      const bool hung = std::find(under.begin(), under.end(), record) != under.end();
      EXPECT_EQ(hung, v == 17) << "record " << record << " feature " << feature;
      EXPECT_EQ(std::find(under.begin(), under.end(), 0x7FFFFFF0), under.end());
    }
    CC5SpecBlock::GetStream(block)->SetStreamVersion(version);
  }
  EXPECT_GE(tested, 4);
}
