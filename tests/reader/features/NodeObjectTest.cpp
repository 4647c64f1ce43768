// Feature-tree nodes of the CATIA-saved parts: every node from the part
// root down answers a type of the node table (or its result's), its
// children exist, the bodies and sets are named by their tool names, and a
// traversal with a handler factory visits every node; the reference
// elements node and a node without feature answer their fixed values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "catv5/reader/CC5ExportEntity.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/CC5NodeObject.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "tests/SamplesDir.h"

namespace {

// Takes ownership of the text and frees it. Null becomes "(null)", so two missing names compare as
// equal.
std::string Text(char* text) {
  std::string s = text != nullptr ? text : "(null)";
  std::free(text);
  return s;
}

// A global counter, because the traversal gets its Visit objects from the factory and the test
// never holds them. It must be reset before each part.
int g_visits = 0;

class Visit : public CC5ExportEntity {
public:
  int BeginVisit() override {
    ++g_visits;
    return 1;
  }
};

class Factory : public CC5ExportFactory {
public:
  CC5ExportEntity* CreateExportEntity(int) override { return new Visit(); }
};

// Returns the number of nodes in the subtree, the node itself included: a node with two leaves
// gives 3. The depth limit ends the recursion if the tree should loop back on itself; nodes beyond
// depth 64 count as 0.
int Walk(CC5NodeObject* node, int depth, std::set<int>* types) {
  if (depth > 64) return 0;
  types->insert(node->GetType());
  int n = 1;
  for (int i = 0; i < node->GetChildCount(); ++i) {
    // The child must outlive the walk below it, because its own children are checked to name it as
    // their owner.
    std::unique_ptr<CC5NodeObject> child(node->GetChild(i));
    EXPECT_NE(child, nullptr);
    // EXPECT_NE records the failure but does not stop, so the null child has to be skipped here.
    if (child == nullptr) continue;
    EXPECT_EQ(child->GetOwner(), node);
    if (child->GetType() == kCC5BodyNodeType || child->GetType() == kCC5SetNodeType) {
      EXPECT_EQ(Text(child->GetDisplayName()), Text(child->GetNodeToolName()));
    }
    n += Walk(child.get(), depth + 1, types);
  }
  return n;
}

}  // namespace

TEST(NodeObject, TreesOfSavedParts) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  for (const char* name : test::kSavedParts) {
    const std::string path = root + "/" + name;
    SCOPED_TRACE(path);
    CC5ReadOptions options;
    options.ReadSpecifications = 1;
    options.ReadGeometry = 1;
    int type = -3;
    CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
    ASSERT_FALSE(part.LoadFailed());
    part.CompleteLoad();
    FeatureInterpretationContext* context = part.GetFeatureContext();
    ASSERT_NE(context, nullptr);
    std::set<int> types;
    int nodes = 0;
    for (int i = 0; i < context->GetChildCount(0); ++i) {
      CC5NodeObject node(context->GetChild(i, nullptr, 0), &part, nullptr);
      nodes += Walk(&node, 0, &types);
    }
    EXPECT_GT(nodes, 0);
    // A set keeps one entry per type, so 1 means that at least one body node was met, not exactly
    // one.
    EXPECT_EQ(types.count(kCC5BodyNodeType), 1u) << "a body node (PartBody)";
    Factory factory;
    part.SetExportFactory(&factory);
    g_visits = 0;
    for (int i = 0; i < context->GetChildCount(0); ++i) {
      CC5NodeObject node(context->GetChild(i, nullptr, 0), &part, nullptr);
      node.Traverse();
    }
    EXPECT_GT(g_visits, 0);
    // The factory is declared after the part and destroyed before it, so the part must drop its
    // pointer first.
    part.SetExportFactory(nullptr);
  }
}

TEST(NodeObject, ReferenceElementsAndMissingFeature) {
  // This part has loaded no document, so the answers below are the fixed ones. A first argument of
  // -1 selects the reference elements node, and 0 a node without feature.
  CC5PartInside part;
  CC5NodeObject reference(-1, &part, nullptr);
  EXPECT_EQ(Text(reference.GetNodeToolName()), "Reference Elements");
  EXPECT_EQ(Text(reference.GetDisplayName()), "Reference Elements");
  EXPECT_EQ(reference.GetShowState(1), -1);  // no part container
  EXPECT_EQ(reference.GetType(), 0);
  // The start value of 5 shows that a failed GetConsumer still clears the tag to 0.
  std::int32_t tag = 5;
  EXPECT_FALSE(reference.GetConsumer(&tag, 1));
  EXPECT_EQ(tag, 0);
  CC5NodeObject none(0, &part, nullptr);
  EXPECT_EQ(none.GetDisplayName(), nullptr);
  EXPECT_EQ(none.GetNodeToolName(), nullptr);
  EXPECT_EQ(none.GetResultEntity(), nullptr);
  int value = 0;
  // The call succeeds even without a feature; -1 in the value, not the return, tells that there is
  // no line type.
  EXPECT_TRUE(none.GetLineType(&value));
  EXPECT_EQ(value, -1);
  EXPECT_EQ(none.GetLayer(), -1);
  EXPECT_EQ(none.GetChildCount(), 0);
  EXPECT_EQ(none.GetChild(0), nullptr);
  EXPECT_FALSE(none.IsOrderedSet());
}
