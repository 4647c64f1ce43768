// The records that give an access feature its own group, in the form of the
// V5R20 sample parts' (which hold face and edge access features): checked by
// one set of rules on a sample and on our cube with a text on a face and one
// on an edge, written at release index 10 (V5R20).
// - group object (500): its one child link, then 05 00 and the tail every
//   body object of the file ends with;
// - skin (520): its one face link, 81, 0D (open), the orientation the face has
//   in the shown solid's shell (01 00 or FF FF), 03;
// - wire (502): its n edge links, 80 + n, 01 00 01 00 per edge, 05 0D;
// - the feature's scope: flag byte 0; a face's scope lists the node another
//   scope holds for the face, an edge's scope a node of its own whose cells
//   are the wire's edges.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/annotations/CC5LinkedEntityInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/CgmRecords.h"
#include "catv5/reader/CC5Group.h"
#include "catv5/reader/CC5Topology.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/product/CC5ObjectCollection.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "tests/SamplesDir.h"
#include "tests/annotations/AnnotatedPartReadBack.h"
#include "tests/reader/annotations/CollectionEntities.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The record's bytes after its links.
Bytes Tail(const CgmRecord* r) {
  if (r == nullptr || r->HeaderLength > r->Size) return {};
  return Bytes(r->Payload + r->HeaderLength, r->Payload + r->Size);
}

const CgmRecord* RecordOfTag(CC5PartInside& part, std::int32_t tag) {
  return CgmGetRecord(part.GetFeatureContext()->GetRecordIndexByTag(tag), part.GetFileContext());
}

// The orientation word the face has in the first other skin that holds it.
Bytes OrientationInSolid(const CgmRecord* face, const CgmRecord* ownSkin, const V5FileContext* c) {
  for (int p = 0; p < face->ParentCount; ++p) {
    const CgmRecord* skin = CgmGetRecord(face->Parents[p], c);
    if (skin == nullptr || skin == ownSkin || skin->Type != kCgmTypeSkin) continue;
    for (int k = 0; k < skin->ChildCount; ++k) {
      if (CgmGetRecord(skin->Children[k], c) != face) continue;
      // The second count and the closure byte come first.
      const Bytes tail = Tail(skin);
      const std::size_t at = 2 + 2 * static_cast<std::size_t>(k);
      if (at + 2 > tail.size()) return {};
      return Bytes(tail.begin() + static_cast<std::ptrdiff_t>(at), tail.begin() + static_cast<std::ptrdiff_t>(at + 2));
    }
  }
  return {};
}

// The last two bytes of the file's first solid body object, which the body
// objects of the file share.
Bytes BodyEnd(const V5FileContext* c) {
  for (int i = 0; i < c->Type500Count; ++i) {
    const CgmRecord* r = CgmGetRecord(c->Type500Records[i], c);
    if (r == nullptr || r->ChildCount < 1 || r->Size < 2) continue;
    const CgmRecord* child = CgmGetRecord(r->Children[0], c);
    if (child != nullptr && child->Type == kCgmTypeSolid) return Bytes(r->Payload + r->Size - 2, r->Payload + r->Size);
  }
  return {};
}

// Checks every face and edge access feature of the part; how many met.
void CheckAccessFeatures(CC5PartInside& part, int faceCode, int* faces, int* edges) {
  const V5FileContext* c = part.GetFileContext();
  CC5MfBrpBlock* brep = part.GetBrepBlock();
  CC5SpecBlock* features = part.GetBrepHolder()->blocks.blockTable[1];
  ASSERT_NE(c, nullptr);
  ASSERT_NE(brep, nullptr);
  ASSERT_GE(c->Type500Count, 1);
  for (int i = 0; i < CC5SpecBlock::GetFeatureCount(features); ++i) {
    CC5SpecObject* f = CC5SpecBlock::GetFeature(features, i);
    const bool face = CC5SpecObject::IsOfType(f, 8, faceCode);
    if (!face && !CC5SpecObject::IsOfType(f, 8, 21)) continue;
    ++*(face ? faces : edges);
    SCOPED_TRACE("access feature " + std::to_string(CC5SpecObject::GetTag(f)));
    CC5MfBrpScope* scope = CC5MfBrpBlock::GetScopeByFeatureTag(brep, CC5SpecObject::GetTag(f), 0, false);
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(CC5MfBrpScope::GetFlagByte(scope), 0);
    const CgmRecord* group = RecordOfTag(part, CC5MfBrpScope::GetFirstCellTag(scope));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Type, kCgmTypeBody);
    EXPECT_EQ(group->Flags, 0x13);
    ASSERT_EQ(group->ChildCount, 1);
    Bytes end = {0x05, 0x00};
    const Bytes bodyEnd = BodyEnd(c);
    ASSERT_EQ(bodyEnd.size(), 2u);
    end.insert(end.end(), bodyEnd.begin(), bodyEnd.end());
    EXPECT_EQ(Tail(group), end);
    const CgmRecord* child = CgmGetRecord(group->Children[0], c);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Flags, 0x03);
    ASSERT_GE(CC5MfBrpScope::GetNodeCount(scope), 1);
    CC5MfBrpNode* node = CC5MfBrpScope::GetNode(scope, 0);
    ASSERT_NE(node, nullptr);
    if (face) {
      EXPECT_EQ(child->Type, kCgmTypeSkin);
      ASSERT_EQ(child->ChildCount, 1);
      const CgmRecord* faceRecord = CgmGetRecord(child->Children[0], c);
      ASSERT_NE(faceRecord, nullptr);
      const Bytes orientation = OrientationInSolid(faceRecord, child, c);
      ASSERT_EQ(orientation.size(), 2u);
      EXPECT_EQ(Tail(child), (Bytes{0x81, 0x0D, orientation[0], orientation[1], 0x03}));
      EXPECT_NE(CC5MfBrpNode::GetScope(node), scope);
      EXPECT_EQ(CC5MfBrpNode::GetFirstCellTag(node), static_cast<std::int32_t>(faceRecord->Tag));
      continue;
    }
    EXPECT_EQ(child->Type, kCgmTypeComposite);
    ASSERT_GE(child->ChildCount, 1);
    Bytes wire = {static_cast<std::uint8_t>(0x80 + child->ChildCount)};
    for (int k = 0; k < child->ChildCount; ++k) wire.insert(wire.end(), {0x01, 0x00, 0x01, 0x00});
    wire.insert(wire.end(), {0x05, 0x0D});
    EXPECT_EQ(Tail(child), wire);
    ASSERT_EQ(CC5MfBrpScope::GetNodeCount(scope), 1);
    EXPECT_EQ(CC5MfBrpNode::GetScope(node), scope);
    EXPECT_EQ(CC5MfBrpNode::GetNameLength(node), 0);
    ASSERT_EQ(CC5MfBrpNode::GetCellCount(node), child->ChildCount);
    for (int k = 0; k < child->ChildCount; ++k) {
      EXPECT_EQ(CC5MfBrpNode::HasCellTag(node, static_cast<std::int32_t>(CgmGetRecord(child->Children[k], c)->Tag)), 0);
    }
  }
}

CC5ReadOptions GeometryAndSpecs() {
  CC5ReadOptions o;
  o.ReadGeometry = 1;
  o.ReadSpecifications = 1;
  return o;
}

TEST(AccessGroupRecords, TheSamplesForm) {
  CATV5_REQUIRE_SAMPLES_DIR(dir);
  const CC5ReadOptions o = GeometryAndSpecs();
  int type = -3;
  CC5PartInside part((dir + "/Roger_frontwheelshaftcoupling.CATPart").c_str(), nullptr, &type, &o, 0);
  ASSERT_EQ(type, 0);
  int faces = 0, edges = 0;
  CheckAccessFeatures(part, 18, &faces, &edges);  // "FeatureFSUR"
  EXPECT_EQ(faces, 2);
  EXPECT_EQ(edges, 1);
}

class AccessGroupWrite : public ::testing::Test {
 protected:
  void SetUp() override { CK7RSetTemporaryDir(temp.path().string().c_str()); }
  void TearDown() override { CK7RSetTemporaryDir(nullptr); }
  test::TempDir temp;
  test::TempDir out;
};

TEST_F(AccessGroupWrite, OurCubeAtV5R20HasTheSamplesForm) {
  const std::string path = out.File("access.CATPart");
  ASSERT_EQ(annotated_part::WriteCubeWithFaceAndEdgeTexts(10, path, 2, 5), 1);
  const CC5ReadOptions o = GeometryAndSpecs();
  int type = -3;
  CC5PartInside part(path.c_str(), nullptr, &type, &o, 0);
  ASSERT_EQ(type, 0);
  int faces = 0, edges = 0;
  CheckAccessFeatures(part, 19, &faces, &edges);  // "FeatureRSUR"
  EXPECT_EQ(faces, 1);
  EXPECT_EQ(edges, 1);
}

// On a sheet the access features link the same way, the face and the edge
// found in the sheet's own surface group: the face the sheet's scope lists
// third, the one edge that the model's edge's two faces share.
TEST_F(AccessGroupWrite, OnASheetTheLinksGiveTheFaceAndTheEdge) {
  const v5demo::Model model = v5demo::Cube();
  std::vector<int> edgeFaces;  // from 0
  for (std::size_t f = 0; f < model.faces.size(); ++f) {
    for (const auto& use : model.faces[f].loop) {
      if (use.edge == 5) edgeFaces.push_back(static_cast<int>(f));
    }
  }
  ASSERT_EQ(edgeFaces.size(), 2u);
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE("release index " + std::to_string(r));
    const std::string path = out.File("sheet" + std::to_string(r) + ".CATPart");
    ASSERT_EQ(annotated_part::WriteCubeWithFaceAndEdgeTexts(r, path, 2, 5, nullptr, true), 1);
    const CC5ReadOptions o = GeometryAndSpecs();
    int type = -3;
    CC5PartInside part(path.c_str(), nullptr, &type, &o, 0);
    ASSERT_EQ(type, 0);
    FeatureInterpretationContext* context = part.GetFeatureContext();
    CC5MfBrpBlock* brep = part.GetBrepBlock();
    ASSERT_NE(context, nullptr);
    ASSERT_NE(brep, nullptr);
    CC5SpecBlock* features = part.GetBrepHolder()->blocks.blockTable[1];
    CC5SpecBlock::SetLoaded(features, 1);
    // The sheet's scope: its faces (then its edges) in the order written.
    CC5MfBrpScope* sheetScope = nullptr;
    for (int i = 0; i < CC5SpecBlock::GetFeatureCount(features) && sheetScope == nullptr; ++i) {
      CC5MfBrpScope* s =
          CC5MfBrpBlock::GetScopeByFeatureTag(brep, CC5SpecObject::GetTag(CC5SpecBlock::GetFeature(features, i)), 0, false);
      if (CC5MfBrpScope::GetNodeCount(s) >= static_cast<int>(model.faces.size())) sheetScope = s;
    }
    ASSERT_NE(sheetScope, nullptr);
    const auto faceRecord = [&](int f) {
      CC5Entity* face = context->FindFace(CC5MfBrpNode::GetFirstCellTag(CC5MfBrpScope::GetNode(sheetScope, f)));
      return face != nullptr ? face->GetRecordIndex() : -1;
    };
    int met = 0;
    for (int i = 0; i < CC5SpecBlock::GetFeatureCount(features); ++i) {
      // An access feature: its scope's group is neither a result nor shown
      // (from index 13 the access classes' type codes are not resolved).
      CC5SpecObject* f = CC5SpecBlock::GetFeature(features, i);
      CC5MfBrpScope* scope = CC5MfBrpBlock::GetScopeByFeatureTag(brep, CC5SpecObject::GetTag(f), 0, false);
      if (scope == nullptr) continue;
      auto* group = dynamic_cast<CC5Group*>(context->FindGroup(CC5MfBrpScope::GetFirstCellTag(scope)));
      if (group == nullptr || group->IsResult(0) != 0 || group->GetSeeBodyFlag() != 0) continue;
      const bool face = group->GetType() == kCC5SurfaceGroupType;
      ++met;
      CC5LinkedEntityInside link(f, &part, features, nullptr, nullptr, nullptr, nullptr);
      CC5ObjectCollection* c = nullptr;
      ASSERT_EQ(link.GetEntities(&part, &c), 1);
      std::unique_ptr<CC5ObjectCollection> owned(c);
      const std::vector<CC5Entity*> got = annot_test::CollectionEntities(c);
      ASSERT_EQ(got.size(), 1u);
      ASSERT_NE(got[0], nullptr);
      if (face) {
        EXPECT_EQ(got[0]->GetRecordIndex(), faceRecord(2));
        continue;
      }
      // The edge is one of the first face's loop edges and one of the second's.
      bool inBoth = true;
      for (int k : edgeFaces) {
        auto* known = dynamic_cast<CC5Face*>(
            context->FindFace(CC5MfBrpNode::GetFirstCellTag(CC5MfBrpScope::GetNode(sheetScope, k))));
        ASSERT_NE(known, nullptr);
        bool found = false;
        for (int l = 0; l < known->GetLoopCount() && !found; ++l) {
          std::unique_ptr<CC5Entity> loop(known->GetLoop(l));
          auto* lp = dynamic_cast<CC5Loop*>(loop.get());
          for (int e = 0; lp != nullptr && e < lp->GetEdgeCount() && !found; ++e) {
            std::unique_ptr<CC5Entity> edge(lp->GetEdge(e));
            found = edge != nullptr && edge->GetRecordIndex() == got[0]->GetRecordIndex();
          }
        }
        inBoth = inBoth && found;
      }
      EXPECT_TRUE(inBoth);
    }
    EXPECT_EQ(met, 2);
  }
}

}  // namespace
