// Faces of the CATIA-saved parts attributed to the features that made them:
// every face of each solid names a feature of the part's tree (a Pad, Pocket,
// fillet and the like) that a body holds, and faces get distinct persistent
// ids unless the file gives them the same name.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/CC5PersistentIDInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/V5FileContext.h"
#include "catv5/reader/CC5Topology.h"
#include "tests/SamplesDir.h"
#include "tools/v5info/InfoTopologyIds.h"

namespace {

TEST(AttributionSamples, EveryFaceHasAFeatureOfItsBodyAndTheIdOfItsName) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  CC5ReadOptions options;
  options.ReadGeometry = 1;
  options.ReadSpecifications = 1;
  options.ReadGraphicProperties = 1;
  const std::set<std::string> shapes = {"Pad", "Pocket", "EdgeFillet", "Shaft", "Groove", "Hole", "Chamfer"};
  for (const char* name : test::kSavedParts) {
    SCOPED_TRACE(name);
    int type = -3;
    CC5PartInside part((root + "/" + name).c_str(), nullptr, &type, &options, 0);
    ASSERT_EQ(type, 0);
    FeatureInterpretationContext* context = part.GetFeatureContext();
    ASSERT_NE(context, nullptr);
    context->BuildFeatureTree();
    const std::vector<catv5::tools::InfoCellIdRow> rows = catv5::tools::InfoCollectCellIds(&part);
    std::map<std::vector<std::vector<std::int32_t>>, std::string> idText;
    std::set<std::string> texts;
    int sharing = 0;
    std::set<std::int32_t> faces;
    for (const catv5::tools::InfoCellIdRow& r : rows) {
      if (!r.face || !faces.insert(r.tag).second) continue;
      EXPECT_NE(r.feature, 0) << r.tag;
      EXPECT_NE(r.body, 0) << r.tag;
      EXPECT_EQ(shapes.count(r.featureType), 1u) << r.tag << " " << r.featureType;
      EXPECT_FALSE(r.ids.empty()) << r.tag;
      // The id is the number sequence of the face's name: faces share an id
      // exactly when the file gives them the same name text.
      const auto [at, fresh] = idText.emplace(r.ids, r.text);
      if (!fresh) {
        EXPECT_EQ(at->second, r.text) << "face " << r.tag;
        ++sharing;
      }
      // No feature, body or label of these parts holds a "VPMesh" colour
      // for a solid face: the body default, not found.
      EXPECT_EQ(r.source, 0);
      EXPECT_EQ(r.rgb[0], 210);
      EXPECT_EQ(r.rgb[2], 255);
    }
    for (const catv5::tools::InfoCellIdRow& r : rows)
      if (r.face) texts.insert(r.text);
    EXPECT_EQ(idText.size(), texts.size());
    std::printf("%s: %zu faces, %zu distinct ids, %d faces sharing an earlier face's name\n", name, faces.size(),
                idText.size(), sharing);
    const bool parameters = std::string(name).find("Parameters") != std::string::npos;
    EXPECT_EQ(faces.empty(), parameters);
  }
}

}  // namespace

namespace {

// A solid's persistent id: one path, the naming nodes of its faces in the
// order of the record's children; the cube parts' solids name their six
// faces, every saved solid names at least one.
TEST(AttributionSamples, SolidsNameTheirFaces) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  CC5ReadOptions options;
  options.ReadGeometry = 1;
  options.ReadSpecifications = 1;
  for (const char* name : test::kSavedParts) {
    SCOPED_TRACE(name);
    int type = -3;
    CC5PartInside part((root + "/" + name).c_str(), nullptr, &type, &options, 0);
    ASSERT_EQ(type, 0);
    const V5FileContext* c = part.GetFileContext();
    int solids = 0;
    for (int i = 0; i < c->RecordCount; ++i) {
      if (CgmGetRecordType(i, c) != kCgmTypeSolid) continue;
      CC5Solid solid(i, &part);
      CC5Object* id = reinterpret_cast<CC5Object*>(&solid);
      if (!solid.GetPersistentID(&id)) {
        EXPECT_EQ(id, nullptr);
        continue;
      }
      ++solids;
      auto* inside = static_cast<CC5PersistentIDInside*>(id);
      EXPECT_EQ(inside->GetPathCount(), 1);
      int count = 0;
      std::int32_t* ids = nullptr;
      EXPECT_TRUE(inside->GetIds(0, &count, &ids));
      int faces = 0;
      for (int b = 0; b < CgmGetChildCount(i, c); ++b)
        for (int s = 0; s < CgmGetChildCount(CgmGetChildIndex(c, i, b), c); ++s)
          faces += CgmGetChildCount(CgmGetChildIndex(c, CgmGetChildIndex(c, i, b), s), c);
      EXPECT_GE(count, 1);
      EXPECT_LE(count, faces);
      if (std::string(name).find("Cube") != std::string::npos) {
        EXPECT_EQ(count, 6);
      }
      delete inside;
    }
    if (std::string(name).find("Parameters") == std::string::npos) {
      EXPECT_GE(solids, 1);
    }
  }
}

}  // namespace
