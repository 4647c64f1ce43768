// The access features of real V5R20 parts, followed as an annotation's linked
// entity in part mode: each one's B-rep scope names a group of its own (a
// surface group holding a skin for a face, a curve group holding a composite
// curve for an edge). A face link gives the face of the shown solid; the
// edges of these samples are fillet edges, gone from the shown solid, so the
// link gives the curve's own segments. The edge scope's one node (no name, no
// children) lists those segments: the segment that is its first cell has the
// access feature's tag as persistent id; a second one, none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catv5/reader/CC5ReadOptions.h"
#include "reader/annotations/CC5LinkedEntityInside.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/features/CC5PersistentIDInside.h"
#include "catv5/reader/CC5CurveSegment.h"
#include "catv5/reader/CC5Group.h"
#include "catv5/reader/CC5Topology.h"
#include "reader/product/CC5ObjectCollection.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "tests/SamplesDir.h"
#include "tests/reader/annotations/CollectionEntities.h"

namespace {

constexpr int kFeatureSlot = 1;

// One kind of access feature met in the samples.
struct AccessKind {
  const char* what;
  int typeCode;   // family 8
  int groupType;  // the group its scope names
  int childType;  // that group's one child
  int firstType, lastType;  // the entities the link gives
  int mode;
};
constexpr AccessKind kKinds[] = {
    {"FeatureFSUR (a face)", 18, kCC5SurfaceGroupType, kCC5SkinType, 1200, 1251, kCC5LinkFaces},
    {"FeatureREDGE (an edge)", 21, kCC5CurveGroupType, kCC5CompositeCurveType, 1100, 1170, kCC5LinkEdges},
};

// The sample parts, with the number of access features of each kind in them
// and of the segments their edge links give, with a persistent id (the node's
// first cell) and without.
struct Sample {
  const char* file;
  int faces;
  int edges;
  int segmentsWithId;
  int segmentsWithout;
};
constexpr Sample kSamples[] = {
    {"Roger_Armbaserotationcollar.CATPart", 3, 0, 0, 0},
    {"Roger_breadboardplacementplate.CATPart", 1, 8, 8, 0},
    {"Roger_frontwheelshaftcoupling.CATPart", 2, 1, 1, 1},
    {"Roger_rearwheelshaftcoupling.CATPart", 3, 1, 1, 1},
};

// The paths of an edge's persistent id; none when it has no id.
std::vector<std::vector<std::int32_t>> EdgeIds(CC5Entity* entity) {
  std::vector<std::vector<std::int32_t>> paths;
  auto* edge = dynamic_cast<CC5CurveSegment*>(entity);
  CC5Object* made = nullptr;
  if (edge == nullptr || !edge->GetPersistentID(&made)) return paths;
  std::unique_ptr<CC5Object> owned(made);
  auto* id = dynamic_cast<CC5PersistentIDInside*>(made);
  for (int p = 0; id != nullptr && p < id->GetPathCount(); ++p) {
    int n = 0;
    std::int32_t* words = nullptr;
    if (!id->GetIds(p, &n, &words) || words == nullptr) n = 0;
    paths.emplace_back(words, words + n);
  }
  return paths;
}

// The record indices of the collection's entities, each of the kind's types.
std::vector<std::int32_t> Records(const std::vector<CC5Entity*>& entities, const AccessKind& k) {
  std::vector<std::int32_t> out;
  for (CC5Entity* e : entities) {
    EXPECT_NE(e, nullptr);
    if (e == nullptr) continue;
    EXPECT_GE(e->GetType(), k.firstType);
    EXPECT_LE(e->GetType(), k.lastType);
    out.push_back(e->GetRecordIndex());
  }
  return out;
}

TEST(LinkedEntitySamples, AccessFeaturesGiveTheShownSolidsFacesAndEdges) {
  CATV5_REQUIRE_SAMPLES_DIR(dir);
  for (const Sample& sample : kSamples) {
    SCOPED_TRACE(sample.file);
    CC5ReadOptions o;
    o.ReadGeometry = 1;
    o.ReadSpecifications = 1;
    int type = -3;
    CC5PartInside part((dir + "/" + sample.file).c_str(), nullptr, &type, &o, 0);
    ASSERT_EQ(type, 0);
    CC5MfBrpBlock* brep = part.GetBrepBlock();
    FeatureInterpretationContext* context = part.GetFeatureContext();
    ASSERT_NE(brep, nullptr);
    ASSERT_NE(context, nullptr);
    CC5SpecBlock* features = part.GetBrepHolder()->blocks.blockTable[kFeatureSlot];
    // The feature container stands for the annotation container (loaded, as
    // in a part).
    CC5SpecBlock::SetLoaded(features, 1);
    int edgeSegments[2] = {0, 0};
    for (const AccessKind& k : kKinds) {
      SCOPED_TRACE(k.what);
      int met = 0;
      for (int i = 0; i < CC5SpecBlock::GetFeatureCount(features); ++i) {
        CC5SpecObject* f = CC5SpecBlock::GetFeature(features, i);
        if (!CC5SpecObject::IsOfType(f, 8, k.typeCode)) continue;
        ++met;
        const std::int32_t tag = CC5SpecObject::GetTag(f);
        SCOPED_TRACE("access feature " + std::to_string(tag));
        CC5MfBrpScope* scope = CC5MfBrpBlock::GetScopeByFeatureTag(brep, tag, 0, false);
        ASSERT_NE(scope, nullptr);
        auto* group = dynamic_cast<CC5Group*>(context->FindGroup(CC5MfBrpScope::GetFirstCellTag(scope)));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetType(), k.groupType);
        ASSERT_EQ(group->GetChildCount(), 1);
        std::unique_ptr<CC5Entity> child(group->GetChild(0));
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->GetType(), k.childType);
        std::vector<std::int32_t> segments;
        if (auto* curve = dynamic_cast<CC5CompositeCurve*>(child.get())) {
          for (int s = 0; s < curve->GetSegmentCount(); ++s) {
            std::unique_ptr<CC5Entity> segment(curve->GetSegment(s));
            if (segment != nullptr) segments.push_back(segment->GetRecordIndex());
          }
        }

        CC5LinkedEntityInside link(f, &part, features, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(link.IsPartMode());
        std::vector<std::int32_t> first;
        for (int call = 0; call < 2; ++call) {
          CC5ObjectCollection* c = nullptr;
          ASSERT_EQ(link.GetEntities(&part, &c), 1);
          std::unique_ptr<CC5ObjectCollection> owned(c);
          ASSERT_NE(c, nullptr);
          const std::vector<CC5Entity*> entities = annot_test::CollectionEntities(c);
          const std::vector<std::int32_t> records = Records(entities, k);
          ASSERT_FALSE(records.empty());
          for (CC5Entity* entity : entities) {
            ASSERT_NE(entity, nullptr);
            if (k.mode == kCC5LinkFaces) {
              // A face of a retained (shown) solid.
              EXPECT_NE(link.FindOwningGroup(entity, k.mode, nullptr, false), 0);
            } else {
              // The filleted edge is gone from the shown solid: the
              // composite curve's own segments are taken as found.
              EXPECT_EQ(link.FindOwningGroup(entity, k.mode, nullptr, false), 0);
              EXPECT_TRUE(std::count(segments.begin(), segments.end(), entity->GetRecordIndex()) == 1);
              ASSERT_EQ(CC5MfBrpScope::GetNodeCount(scope), 1);
              const CC5MfBrpNode* node = CC5MfBrpScope::GetNode(scope, 0);
              EXPECT_EQ(CC5MfBrpNode::GetKind(node), 0);
              EXPECT_EQ(CC5MfBrpNode::GetNameLength(node), 0);
              EXPECT_EQ(CC5MfBrpNode::GetChildCount(node), 0);
              EXPECT_EQ(CC5MfBrpNode::HasCellTag(node, entity->GetRecordTag()), 0);  // 0: listed
              const bool first = CC5MfBrpNode::GetFirstCellTag(node) == entity->GetRecordTag();
              const std::vector<std::vector<std::int32_t>> none;
              EXPECT_EQ(EdgeIds(entity), first ? std::vector<std::vector<std::int32_t>>{{tag}} : none);
              if (call == 0) ++edgeSegments[first ? 0 : 1];
            }
          }
          if (call == 0) first = records;
          else EXPECT_EQ(records, first);  // a new collection naming the same geometry
          EXPECT_TRUE(link.GetResults().empty());
        }
      }
      EXPECT_EQ(met, k.typeCode == 18 ? sample.faces : sample.edges);
    }
    EXPECT_EQ(edgeSegments[0], sample.segmentsWithId);
    EXPECT_EQ(edgeSegments[1], sample.segmentsWithout);
  }
}

}  // namespace
