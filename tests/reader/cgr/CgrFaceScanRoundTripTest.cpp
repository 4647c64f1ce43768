// Our writer's cube with coloured faces and its CGR data, read back at every
// release index: below CGR release 14 (indexes 0 to 3, CGR releases 10 to 13)
// the part hands the six faces of its solid group and its three reference
// planes (under their groups' tags) to the face-colour scan; from release 14
// on the scan collects nothing. Our CGR data holds no
// colour-record marker (FF 04 04) nor any face tag after "P" or "Q", so no
// colour is found: the test names that limit of our writer.
// Our writer writes no group of mixed members: the compound group is made
// from the cube's own records by editing the solid group's child list.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "catv5/reader/CC5Group.h"
#include "catv5/reader/CC5Topology.h"
#include "tests/SessionSupport.h"
#include "tools/v5demo/SolidModels.h"

namespace {

// The CGR document is made with the geometry.
CC5ReadOptions GeometryOptions() {
  CC5ReadOptions o;
  o.ReadGeometry = 1;
  o.ReadSpecifications = 1;
  o.ReadGraphicProperties = 1;
  return o;
}

class CgrFaceScanRoundTrip : public test::SessionTest {
 protected:
  // Our cube at the release index, with its CGR data, its faces coloured.
  std::string WriteCube(int r) {
    const std::string path = out.File("scan" + std::to_string(r) + ".CATPart");
    K7RBodyProp body;
    body.bodyType = 2;
    EXPECT_EQ(module->InitializeCATPart(&body, static_cast<K7RV5Rx>(r)), 0);
    std::string p = path;
    const int id = module->CreateV5File(p.data(), false);
    EXPECT_GT(id, 0);
    EXPECT_EQ(module->EnableVisualization(), 0);
    v5demo::TopologyHooks hooks;
    hooks.face = [](CK7RFace& face, std::size_t f) {
      K7RColor c;
      c.red = static_cast<int>(10 + f);
      c.green = static_cast<int>(20 + f);
      c.blue = static_cast<int>(30 + f);
      face.SetColor(c);
    };
    v5demo::WriteSolid(v5demo::Handles(), v5demo::Cube(), "Cube", hooks);
    K7RBoundingSphere sphere;
    sphere.radius = 100.0f;
    EXPECT_EQ(module->SetBoundingSphere(sphere), 0);
    EXPECT_EQ(module->CloseV5File(id), 1);
    return path;
  }

  // Our cube at the release index read back with its geometry and CGR data,
  // its loading completed (the face-colour scan has run); null when it fails.
  std::unique_ptr<CC5PartInside> ReadCube(int r) {
    const std::string path = WriteCube(r);
    int type = -3;
    auto part = std::make_unique<CC5PartInside>(path.c_str(), nullptr, &type, &options, 0);
    if (part->LoadFailed()) {
      ADD_FAILURE() << "the cube did not load";
      return nullptr;
    }
    part->CompleteLoad();
    return part;
  }

  CC5ReadOptions options = GeometryOptions();
};

}  // namespace

TEST_F(CgrFaceScanRoundTrip, CubeFacesEnteredBelowRelease14) {
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE("release index " + std::to_string(r));
    const std::unique_ptr<CC5PartInside> read = ReadCube(r);
    ASSERT_NE(read, nullptr);
    CC5PartInside& part = *read;
    CC5Cgr* cgr = part.GetCgrDocument();
    ASSERT_NE(cgr, nullptr);
    const CC5CgrStream* scan = cgr->GetScanStream();
    const bool scanned = scan->GetRelease() < 14;
    EXPECT_EQ(scanned, r <= 3) << scan->GetRelease();
    EXPECT_EQ(scan->GetSolidFaceIds().size(), scanned ? 6u : 0u);
    for (const auto& [tag, state] : scan->GetSolidFaceIds()) EXPECT_EQ(state, -1) << tag;
    // The three reference planes: each an unbounded planar face (u from -1e6
    // to 1e6) of a skin of its own surface group, entered under the group's
    // tag, not under its own.
    std::set<std::uint32_t> groupTags, planeTags;
    for (int i = 0; i < part.GetGroupCount(); ++i) {
      const std::unique_ptr<CC5Entity> entity(part.GetGroup(i));
      auto* group = dynamic_cast<CC5Group*>(entity.get());
      if (group == nullptr || group->GetType() != kCC5SurfaceGroupType) continue;
      groupTags.insert(static_cast<std::uint32_t>(group->GetRecordTag()));
      const std::unique_ptr<CC5Entity> member(group->GetChild(0));
      ASSERT_NE(member, nullptr);
      ASSERT_EQ(member->GetType(), kCC5SkinType);
      const std::unique_ptr<CC5Face> face(static_cast<CC5Skin*>(member.get())->GetFace(0));
      ASSERT_NE(face, nullptr);
      EXPECT_EQ(face->GetType(), 1200);
      EXPECT_EQ(face->GetUEndParameter() - face->GetUStartParameter(), 2000000.0);
      planeTags.insert(static_cast<std::uint32_t>(face->GetRecordTag()));
    }
    EXPECT_EQ(groupTags.size(), 3u);
    std::set<std::uint32_t> surfaceIds;
    for (const auto& [tag, state] : scan->GetSurfaceFaceIds()) surfaceIds.insert(tag);
    EXPECT_EQ(surfaceIds, scanned ? groupTags : std::set<std::uint32_t>());
    for (std::uint32_t t : planeTags) EXPECT_EQ(surfaceIds.count(t), 0u) << t;
    EXPECT_TRUE(scan->GetSolidFaceColors().empty());
    EXPECT_TRUE(scan->GetSurfaceFaceColors().empty());
  }
}

// The cube's faces handed to the scan of CGR data that holds a colour record:
// release 12 data of "P", the big-endian tag of one face and the record FF 04
// 04 01 0A 14 1E 00 (kind 01: a solid record). The scan gives that face
// (10, 20, 30) with transparency 255, and the face entity's colour query
// answers it; the other five faces stay without a scanned colour.
TEST_F(CgrFaceScanRoundTrip, HandBuiltRecordColoursTheCubeFace) {
  const std::unique_ptr<CC5PartInside> read = ReadCube(2);
  ASSERT_NE(read, nullptr);
  CC5PartInside& part = *read;
  ASSERT_NE(part.GetCgrDocument(), nullptr);
  ASSERT_EQ(part.GetCgrDocument()->GetScanStream()->GetSolidFaceIds().size(), 6u);
  const std::uint32_t tag = part.GetCgrDocument()->GetScanStream()->GetSolidFaceIds().begin()->first;
  const std::vector<unsigned char> data = {'P', static_cast<unsigned char>(tag >> 24),
                                           static_cast<unsigned char>(tag >> 16), static_cast<unsigned char>(tag >> 8),
                                           static_cast<unsigned char>(tag), 0xFF, 4, 4, 0x01, 10, 20, 30, 0};
  part.SetCgrDocument(new CC5Cgr(data.data(), static_cast<std::uint32_t>(data.size()), 12, 0, &part));
  CC5CgrStream* scan = part.GetCgrDocument()->GetScanStream();
  scan->SetByteOrder(0);
  scan->SetRelease(12);
  scan->AttachPartData(data.data(), static_cast<std::uint32_t>(data.size()));
  scan->CollectFaceColors(&part);
  EXPECT_EQ(scan->GetSolidFaceIds().size(), 6u);
  ASSERT_EQ(scan->GetSolidFaceColors().size(), 1u);
  int rgb[3] = {-1, -1, -1};
  ASSERT_TRUE(scan->GetFaceColor(tag, rgb, 0, 0));
  EXPECT_EQ(rgb[0], 10);
  EXPECT_EQ(rgb[1], 20);
  EXPECT_EQ(rgb[2], 30);
  int transparency = -1;
  EXPECT_TRUE(scan->GetFaceTransparency(tag, &transparency, 0, 0));
  EXPECT_EQ(transparency, 255);

  int coloured = 0;
  for (int i = 0; i < part.GetGroupCount(); ++i) {
    const std::unique_ptr<CC5Entity> entity(part.GetGroup(i));
    auto* group = dynamic_cast<CC5Group*>(entity.get());
    if (group == nullptr || group->GetType() != kCC5SolidGroupType) continue;
    for (int m = 0; m < group->GetChildCount(); ++m) {
      const std::unique_ptr<CC5Entity> member(group->GetChild(m));
      if (member == nullptr || member->GetType() != kCC5SolidType) continue;
      const std::unique_ptr<CC5Body> body(static_cast<CC5Solid*>(member.get())->GetBody(0));
      ASSERT_NE(body, nullptr);
      const std::unique_ptr<CC5Skin> skin(body->GetSkin(0));
      ASSERT_NE(skin, nullptr);
      for (int k = 0; k < skin->GetFaceCount(); ++k) {
        const std::unique_ptr<CC5Face> face(skin->GetFace(k));
        if (face == nullptr || static_cast<std::uint32_t>(face->GetRecordTag()) != tag) continue;
        int c[3] = {0, 0, 0};
        int found = 0;
        face->GetColor(c, &found);
        EXPECT_EQ(found, 1);
        EXPECT_EQ(c[0], 10);
        EXPECT_EQ(c[1], 20);
        EXPECT_EQ(c[2], 30);
        ++coloured;
      }
    }
  }
  EXPECT_EQ(coloured, 1);
}

// A compound group: the cube's solid group record made to list the solid and
// the skin of one reference plane's surface group, taken out of that group, so
// that its children are of two types. The solid's six faces are entered as
// solid faces; the plane, unbounded, under the compound group's tag; the
// other two planes under their own groups' tags; the emptied group is no
// group any more.
TEST_F(CgrFaceScanRoundTrip, CompoundGroupEntersItsSolidAndSkinFaces) {
  const std::unique_ptr<CC5PartInside> read = ReadCube(2);
  ASSERT_NE(read, nullptr);
  CC5PartInside& part = *read;
  ASSERT_NE(part.GetCgrDocument(), nullptr);
  const std::map<std::uint32_t, int> cubeFaces = part.GetCgrDocument()->GetScanStream()->GetSolidFaceIds();
  ASSERT_EQ(cubeFaces.size(), 6u);

  V5FileContext* c = part.GetFileContext();
  int solidGroup = -1;
  std::vector<int> surfaceGroups;
  for (int i = 0; i < c->Type500Count; ++i) {
    const int record = c->Type500Records[i];
    if (CgmGetGroupKind(record, c) == kCC5SolidGroupType) solidGroup = record;
    if (CgmGetGroupKind(record, c) == kCC5SurfaceGroupType) surfaceGroups.push_back(record);
  }
  ASSERT_GE(solidGroup, 0);
  ASSERT_EQ(surfaceGroups.size(), 3u);
  CgmRecord* compound = c->Records[solidGroup];
  CgmRecord* emptied = c->Records[surfaceGroups[0]];
  ASSERT_EQ(compound->ChildCount, 1);
  ASSERT_EQ(emptied->ChildCount, 1);
  // The records get their own child lists back before the part frees them.
  struct Restore {
    CgmRecord* record;
    std::int32_t count;
    std::int32_t* children;
    ~Restore() {
      record->ChildCount = count;
      record->Children = children;
    }
  } restoreCompound{compound, compound->ChildCount, compound->Children},
      restoreEmptied{emptied, emptied->ChildCount, emptied->Children};
  std::vector<std::int32_t> mixed = {compound->Children[0], emptied->Children[0]};
  compound->Children = mixed.data();
  compound->ChildCount = 2;
  emptied->ChildCount = 0;
  ASSERT_EQ(CgmGetGroupKind(solidGroup, c), kCC5CompoundGroupType);

  const unsigned char data[8] = {};
  part.SetCgrDocument(new CC5Cgr(data, sizeof data, 12, 0, &part));
  CC5CgrStream* scan = part.GetCgrDocument()->GetScanStream();
  scan->CollectFaceTags(&part);
  EXPECT_EQ(scan->GetSolidFaceIds(), cubeFaces);
  std::set<std::uint32_t> surfaceIds;
  for (const auto& [tag, state] : scan->GetSurfaceFaceIds()) {
    EXPECT_EQ(state, -1) << tag;
    surfaceIds.insert(tag);
  }
  EXPECT_EQ(surfaceIds, (std::set<std::uint32_t>{static_cast<std::uint32_t>(CgmGetRecordTag(solidGroup, c)),
                                                  static_cast<std::uint32_t>(CgmGetRecordTag(surfaceGroups[1], c)),
                                                  static_cast<std::uint32_t>(CgmGetRecordTag(surfaceGroups[2], c))}));
}
