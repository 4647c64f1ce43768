// Persistent names resolved on CATIA-saved parts: the publication names that
// the saved product stores, and every face and edge of the parts named by its
// node text and resolved back.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <utility>
#include <vector>
#include <iterator>
#include <set>
#include <string>

#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmQueries.h"
#include "reader/names/CC5TopoNameResolver.h"
#include "reader/names/CUtCharBuffer.h"
#include "tests/SamplesDir.h"
#include "tests/reader/names/NameRoundTrip.h"

namespace {

CC5ReadOptions Options() {
  CC5ReadOptions o;
  o.ReadGeometry = 1;
  o.ReadSpecifications = 1;
  return o;
}

// The stored names of the product's publications: a 16-bit length, 4 tag
// bytes, then "Z…" or "MZ…" (found by their common head "10G47896B11.S.").
std::vector<std::string> ProductNames(const std::string& dir) {
  std::ifstream in(dir + "/r28-cube-assembly/Cube_Assembly.CATProduct", std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> names;
  for (std::size_t at = data.find("10G47896B11.S."); at != std::string::npos; at = data.find("10G47896B11.S.", at + 1)) {
    std::size_t begin = at - 1;
    if (data[begin - 1] == 'M') --begin;
    const std::size_t length = static_cast<unsigned char>(data[begin - 6]);
    names.push_back(data.substr(begin - 4, length));
  }
  return names;
}

// The six names the product stores (tag 88, the part's "Solid" feature: its
// tag is mapped first) designate the six faces of each cube part, one face
// each: the face whose node text is the name's text.
TEST(TopoNameResolutionSamples, ProductPublicationsResolveToTheCubeFaces) {
  CATV5_REQUIRE_SAMPLES_DIR(dir);
  const std::vector<std::string> names = ProductNames(dir);
  ASSERT_EQ(names.size(), 6u);
  const CC5ReadOptions options = Options();
  for (const char* file : {"Cube.CATPart", "Cube_part_2.CATPart"}) {
    SCOPED_TRACE(file);
    int type = -3;
    CC5PartInside part((dir + "/r28-cube-assembly/01_CATParts/" + file).c_str(), nullptr, &type, &options, 0);
    ASSERT_EQ(type, 0);
    FeatureInterpretationContext* context = part.GetFeatureContext();
    ASSERT_NE(context, nullptr);
    std::set<std::int32_t> faces;
    for (const std::string& stored : names) {
      ASSERT_EQ(stored.compare(0, 4, std::string("\x58\0\0\0", 4)), 0);
      CC5TopoNameResolver r(reinterpret_cast<const unsigned char*>(stored.data()), stored.size(), &part, false, 1);
      ASSERT_EQ(r.GetTokenCount(), 3);
      int count = -1;
      EXPECT_EQ(r.GetResolvedCount(&count), 1) << stored.substr(4);
      ASSERT_EQ(count, 1) << stored.substr(4);
      EXPECT_EQ(r.GetNameKind(), 1);
      const std::int32_t face = r.GetResolvedId(0);
      faces.insert(face);
      // The face's record is a face (512) and its node text is the name's.
      EXPECT_EQ(CgmGetRecordType(context->GetRecordIndexByTag(face), part.GetFileContext()), 512);
      std::int32_t tag = 0;
      CC5Entity* entity = nullptr;
      EXPECT_EQ(r.GetResolvedEntity(0, &tag, &entity), 1);
      EXPECT_EQ(entity, context->FindFace(face));
      EXPECT_EQ(tag, face);
      EXPECT_EQ(r.GetResolvedId(1), 0);
      EXPECT_EQ(r.GetResolvedId(-1), 0);
      EXPECT_EQ(r.GetResolvedEntity(1, &tag, &entity), 0);
      EXPECT_EQ(tag, 0);
      EXPECT_EQ(entity, nullptr);
    }
    EXPECT_EQ(faces.size(), 6u);
  }
}

// Every face and edge of every saved part, named by its node text(s) in the
// scope its body's names resolve in, resolves back to exactly that cell.
TEST(TopoNameResolutionSamples, FacesAndEdgesResolveBack) {
  CATV5_REQUIRE_SAMPLES_DIR(dir);
  const CC5ReadOptions options = Options();
  for (const char* file : test::kSavedParts) {
    SCOPED_TRACE(file);
    int type = -3;
    CC5PartInside part((dir + "/" + file).c_str(), nullptr, &type, &options, 0);
    ASSERT_EQ(type, 0);
    const names_test::RoundTrip rt = names_test::RunRoundTrip(&part);
    std::printf("%s: %d scopes, faces %d back %d shared texts %d (narrowed %d back %d), edges %d back %d among %d\n",
                file, rt.scopes, rt.faces, rt.facesBack, rt.sharedTexts, rt.narrowed, rt.narrowedBack, rt.edges,
                rt.edgesBack, rt.edgesAmong);
    for (const std::string& f : rt.failures) ADD_FAILURE() << f;
    EXPECT_EQ(rt.facesBack + rt.sharedTexts, rt.faces);
    EXPECT_EQ(rt.edgesBack + rt.edgesAmong, rt.edges);
    EXPECT_EQ(rt.narrowedBack, rt.narrowed);
    EXPECT_GT(rt.facesBack, 0);
  }
}

}  // namespace

namespace {

// A vertex named by three faces of the saved cube meeting at a corner: with
// mode 0 a "V" name of more than 2 tokens gives nothing; with mode 1 it gives
// the vertex that the three common edges share (children 1 and 2 of each edge
// record are its vertices).
TEST(TopoNameResolutionSamples, VertexOfThreeCubeFaces) {
  CATV5_REQUIRE_SAMPLES_DIR(dir);
  const CC5ReadOptions options = Options();
  int type = -3;
  CC5PartInside part((dir + "/r28-cube/Cube.CATPart").c_str(), nullptr, &type, &options, 0);
  ASSERT_EQ(type, 0);
  FeatureInterpretationContext* c = part.GetFeatureContext();
  const V5FileContext* file = part.GetFileContext();
  // The solid's last scope holds the six faces.
  const std::int32_t f = 88;
  CC5MfBrpScope* scope = names_test::ResolutionScope(c, f);
  ASSERT_NE(scope, nullptr);
  CC5TopoNameResolver texts(&part);
  texts.BuildNodeTexts(scope, false);
  std::vector<std::int32_t> faces;
  for (int i = 0; i < CC5MfBrpScope::GetNodeIdCount(scope); ++i) {
    const std::int32_t cell = CC5MfBrpNode::GetFirstCellTag(CC5MfBrpScope::GetNode(scope, i));
    if (c->FindFace(cell) != nullptr) faces.push_back(cell);
  }
  ASSERT_EQ(faces.size(), 6u);
  // Three faces pairwise adjacent.
  std::vector<std::int32_t> corner;
  for (std::size_t a = 0; a < 6 && corner.empty(); ++a)
    for (std::size_t b = a + 1; b < 6 && corner.empty(); ++b)
      for (std::size_t d = b + 1; d < 6 && corner.empty(); ++d) {
        std::vector<std::int32_t> ab, ad, bd;
        if (CC5TopoNameResolver::IntersectTags(texts.GetFaceEdgeTags(faces[a]), texts.GetFaceEdgeTags(faces[b]), &ab) &&
            CC5TopoNameResolver::IntersectTags(texts.GetFaceEdgeTags(faces[a]), texts.GetFaceEdgeTags(faces[d]), &ad) &&
            CC5TopoNameResolver::IntersectTags(texts.GetFaceEdgeTags(faces[b]), texts.GetFaceEdgeTags(faces[d]), &bd))
          corner = {faces[a], faces[b], faces[d], ab[0], ad[0], bd[0]};
      }
  ASSERT_EQ(corner.size(), 6u);
  // The vertex all three edges share, from the edge records' children.
  std::map<std::int32_t, int> seen;
  for (int k = 3; k < 6; ++k) {
    const int edge = c->GetRecordIndexByTag(corner[static_cast<std::size_t>(k)]);
    for (int child : {1, 2}) ++seen[CgmGetRecordTag(CgmGetChildIndex(file, edge, child), file)];
  }
  std::int32_t vertex = 0;
  for (const auto& [tag, n] : seen)
    if (n == 3) vertex = tag;
  ASSERT_NE(vertex, 0);
  std::string name = "Z10G47896B11.V.S.";
  for (int k = 0; k < 3; ++k) {
    std::string t;
    texts.GetCellText(scope, corner[static_cast<std::size_t>(k)], &t);
    name += (k > 0 ? "S." : "") + names_test::SubName(t);
  }
  name += ".";
  const std::string stored = names_test::StoredName(f, name);
  for (int mode : {0, 1}) {
    CC5TopoNameResolver r(reinterpret_cast<const unsigned char*>(stored.data()), stored.size(), &part, true, mode);
    ASSERT_EQ(r.GetTokenCount(), 8);
    EXPECT_STREQ(r.GetToken(1), "V");
    int count = -1;
    if (mode == 0) {
      EXPECT_EQ(r.GetResolvedCount(&count), 0);
      EXPECT_EQ(count, 0);
      continue;
    }
    EXPECT_EQ(r.GetResolvedCount(&count), 1);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(r.GetNameKind(), 3);
    EXPECT_EQ(r.GetResolvedId(0), vertex);
    // The vertex's point is new and the caller's.
    std::int32_t tag = 0;
    CC5Entity* point = nullptr;
    EXPECT_EQ(r.GetResolvedEntity(0, &tag, &point), 1);
    if (point != nullptr) {
      EXPECT_GE(point->GetType(), 10);
      EXPECT_LE(point->GetType(), 12);
      delete point;
    }
  }
}

// A name of 2 tokens resolves to nothing, and so does a name of a feature
// without a scope.
TEST(TopoNameResolutionSamples, ShortNamesAndUnknownFeatures) {
  CATV5_REQUIRE_SAMPLES_DIR(dir);
  const CC5ReadOptions options = Options();
  int type = -3;
  CC5PartInside part((dir + "/r28-cube/Cube.CATPart").c_str(), nullptr, &type, &options, 0);
  ASSERT_EQ(type, 0);
  for (const auto& [tag, text] : std::vector<std::pair<std::int32_t, std::string>>{
           {88, "Z10G47896B11.S."}, {88, "Z10G47896B11.S.9.2(E,99,1)0."}, {99999, "Z10G47896B11.S.9.2(E,57,1)0."},
           {0, "Z10G47896B11.S.9.2(E,57,1)0."}, {-5, "Z10G47896B11.S.9.2(E,57,1)0."}}) {
    const std::string stored = names_test::StoredName(tag, text);
    CC5TopoNameResolver r(reinterpret_cast<const unsigned char*>(stored.data()), stored.size(), &part, true, 1);
    int count = -1;
    EXPECT_EQ(r.GetResolvedCount(&count), 0) << text;
    EXPECT_EQ(count, 0);
    std::int32_t rt = 7;
    CC5Entity* e = reinterpret_cast<CC5Entity*>(&rt);
    EXPECT_EQ(r.GetResolvedEntity(0, &rt, &e), 0);
    EXPECT_EQ(rt, 0);
    EXPECT_EQ(e, nullptr);
  }
  // Resolution for a given feature: the tokens added by hand.
  CC5TopoNameResolver r(&part);
  r.SetFeatureTag(88);
  for (const char* t : {"Z", "S", "2(E,57,1)"}) r.AddName(t);
  r.Resolve();
  int count = 0;
  EXPECT_EQ(r.GetResolvedCount(&count), 1);
  EXPECT_EQ(count, 1);
}

}  // namespace

namespace {

// The faces around a cube face, in the order of its loop's edges: any
// rotation of their texts after the face's own is an oriented inclusion, the
// reversed order is not, nor a list of another length.
TEST(TopoNameResolutionSamples, OrientedInclusionAroundACubeFace) {
  CATV5_REQUIRE_SAMPLES_DIR(dir);
  const CC5ReadOptions options = Options();
  int type = -3;
  CC5PartInside part((dir + "/r28-cube/Cube.CATPart").c_str(), nullptr, &type, &options, 0);
  ASSERT_EQ(type, 0);
  FeatureInterpretationContext* c = part.GetFeatureContext();
  const std::int32_t f = 88;
  const int scopes = CC5MfBrpBlock::CountScopesByFeatureTag(c->GetBrepBlock(), f);
  ASSERT_GE(scopes, 1);
  CC5MfBrpScope* scope = CC5MfBrpBlock::GetScopeByFeatureTag(c->GetBrepBlock(), f, scopes - 1, true);
  CC5TopoNameResolver texts(&part);
  texts.BuildNodeTexts(scope, false);
  int checked = 0;
  for (int i = 0; i < CC5MfBrpScope::GetNodeIdCount(scope); ++i) {
    const std::int32_t face = CC5MfBrpNode::GetFirstCellTag(CC5MfBrpScope::GetNode(scope, i));
    CC5Entity* entity = c->FindFace(face);
    if (entity == nullptr) continue;
    std::string own;
    texts.GetCellText(scope, face, &own);
    // The neighbour across each edge of the face's loop, in loop order.
    std::vector<std::string> around;
    for (std::int32_t e : texts.GetFaceEdgeTags(face))
      for (int j = 0; j < CC5MfBrpScope::GetNodeIdCount(scope); ++j) {
        const std::int32_t other = CC5MfBrpNode::GetFirstCellTag(CC5MfBrpScope::GetNode(scope, j));
        if (other == face || c->FindFace(other) == nullptr) continue;
        const std::vector<std::int32_t>& edges = texts.GetFaceEdgeTags(other);
        if (std::find(edges.begin(), edges.end(), e) == edges.end()) continue;
        std::string t;
        texts.GetCellText(scope, other, &t);
        around.push_back(t);
      }
    ASSERT_EQ(around.size(), 4u);
    const auto check = [&](const std::vector<std::string>& order) {
      CC5TopoNameResolver r(&part);
      r.SetFeatureTag(f);
      for (const std::string& t : std::vector<std::string>{"Z", "S", own}) r.AddName(t.c_str());
      for (const std::string& t : order) r.AddName(t.c_str());
      CC5Entity* e = entity;
      return r.IsOrientedIncluded(&e);
    };
    for (std::size_t k = 0; k < 4; ++k) {
      std::vector<std::string> rotated;
      for (std::size_t j = 0; j < 4; ++j) rotated.push_back(around[(k + j) % 4]);
      EXPECT_TRUE(check(rotated)) << face << " rotation " << k;
    }
    EXPECT_FALSE(check({around[3], around[2], around[1], around[0]})) << face;
    EXPECT_FALSE(check({around[0], around[1], around[2]})) << face;
    ++checked;
  }
  EXPECT_EQ(checked, 6);
  CC5TopoNameResolver r(&part);
  EXPECT_FALSE(r.IsOrientedIncluded(nullptr));
  CC5Entity* none = nullptr;
  EXPECT_FALSE(r.IsOrientedIncluded(&none));
}

}  // namespace
