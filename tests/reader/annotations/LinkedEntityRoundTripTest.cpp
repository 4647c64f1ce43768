// Our cube written with a text on a face and one on an edge, read back: each
// text's user surface gives the class, admissibility and nature written, its
// geometric component names the face's or edge's access feature, and the
// linked entity of that component is asked for, at every release index.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "catv5/CK7RWireframe.h"
#include "catv5/K7RAnnotation.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CC5PersistentID.h"
#include "catv5/reader/CC5LinkedEntity.h"
#include "reader/annotations/CC5LinkedEntityInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/annotations/CC5TPSSetInside.h"
#include "reader/annotations/CC5TPSTextInside.h"
#include "catv5/reader/CC5TPSTextStyle.h"
#include "reader/annotations/CC5UserSurfaceInside.h"
#include "reader/documents/C5PartInside.h"
#include "catv5/reader/CC5CurveSegment.h"
#include "catv5/reader/CC5Group.h"
#include "catv5/reader/CC5Topology.h"
#include "reader/product/CC5ObjectCollection.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecDataBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"
#include "reader/annotations/CC5TPSReference.h"
#include "reader/annotations/dimensions/CC5TPSDimensionInside.h"
#include "tests/annotations/AnnotatedPartReadBack.h"
#include "tests/reader/annotations/AnnotationSpecFixture.h"
#include "tests/reader/annotations/CollectionEntities.h"
#include "tools/v5demo/SolidModels.h"

namespace {

class LinkedEntityRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override { CK7RSetTemporaryDir(temp.path().string().c_str()); }
  void TearDown() override { CK7RSetTemporaryDir(nullptr); }
  test::TempDir temp;
  test::TempDir out;
};

// What each text's user surface and component must give, from the writer's
// blocks: "TTRSClass" 83838181 (face) / 83828181 (edge-like surface),
// "AdmisType" 83 80 00400000 81 (16384, 0), "Nature" 838181 (0, 0),
// "SurfCan" 83888181 / 83828181; the component's "TTRSClass" 838381 / 838281.
struct Expected {
  const char* text;
  std::int32_t surfaceClass[2];
  std::int32_t surfCan;
  std::int32_t componentClass;
  const char* accessType;  // the access feature's type name (family 8)
  int accessCode;
};
constexpr Expected kFace = {"Face", {2, 0}, 7, 2, "FeatureRSUR", 19};
constexpr Expected kEdge = {"Edge", {1, 0}, 1, 1, "FeatureREDGE", 21};

// The first object an object-list attribute names, or null.
CC5SpecObject* Linked(CC5SpecObject* o, const char* name) {
  const auto* list = dynamic_cast<const CC5SpecValSpecObject*>(
      CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(o, name)));
  return CC5SpecValSpecObject::GetAt(list, 0);
}

// A dimension of type 1 / subtype 1 put into the read-back annotation
// container beside the written TTRS (our writer writes no dimensions): its
// surface tests read the TTRS's class, of a face (2) or an edge (1), not 0,
// and its lack of sub-TTRS: both answered (1) with out 0.
void CheckDimensionSurfaceTests(CC5PartInside& part, std::int32_t ttrsTag) {
  CC5SpecBlock** table = part.GetBrepHolder()->blocks.blockTable;
  // The container the text's TTRS was read into.
  CC5SpecBlock* annotations = nullptr;
  for (int slot = 0; slot < 10 && annotations == nullptr; ++slot) {
    if (table[slot] != nullptr && CC5SpecBlock::GetDataObjectById(table[slot], ttrsTag) != nullptr)
      annotations = table[slot];
  }
  ASSERT_NE(annotations, nullptr);
  auto* o = new CC5SpecObject(nullptr, 0, 0);
  CC5SpecObject::SetTag(o, 0x7FFF0001);
  CC5SpecObject::SetRecordKind(o, kCC5RecordDataObject);
  CC5SpecObject::SetDataObjectFlag(o, 1);
  CC5SpecObject::SetEarlyType(o, "CATTPSDimension");
  CC5SpecBlock::AdoptObject(annotations, o);
  annot_test::SpecModel::Block(o, "DimensionBloc", annot_test::IntsOf({1, 1, 0, 0}));
  annot_test::SpecModel::Block(o, "TTRSBloc", annot_test::Refs({ttrsTag}));
  CC5TPSContext context{annotations, table[2], part.GetDocProp(), &part, nullptr, nullptr, nullptr};
  std::unique_ptr<CC5TPSLinearDimensionInside> dim(
      dynamic_cast<CC5TPSLinearDimensionInside*>(CC5TPSCreateAnnotation(o, context)));
  ASSERT_NE(dim, nullptr);
  std::int32_t count = -1;
  EXPECT_EQ(dim->GetSurfaceCount(&count, 0), 1);
  EXPECT_EQ(count, 1);
  std::uint8_t out = 9;
  EXPECT_EQ(dim->TestSurfaceClass(&out), 1);
  EXPECT_EQ(out, 0);
  out = 9;
  EXPECT_EQ(dim->TestSurfaceComposition(&out), 1);
  EXPECT_EQ(out, 0);
}

// The face that the text is written on (the third of the cube) and the edge
// (the sixth of the model).
constexpr int kFaceLabel = 3;
constexpr int kAnnotatedEdge = 5;

// The labels (from 1) of the two faces of the cube model that use the edge.
std::vector<int> EdgeFaces(int edge) {
  const v5demo::Model model = v5demo::Cube();
  std::vector<int> faces;
  for (std::size_t f = 0; f < model.faces.size(); ++f) {
    for (const auto& use : model.faces[f].loop) {
      if (use.edge == edge) faces.push_back(static_cast<int>(f) + 1);
    }
  }
  return faces;
}

// The record of the face the solid's scope lists at the label; -1 when none.
std::int32_t FaceRecord(FeatureInterpretationContext* context, CC5MfBrpScope* scope, int label) {
  CC5Entity* face = context->FindFace(CC5MfBrpNode::GetFirstCellTag(CC5MfBrpScope::GetNode(scope, label - 1)));
  return face != nullptr ? face->GetRecordIndex() : -1;
}

// The edge records of the face at the label, sorted.
std::vector<std::int32_t> EdgeRecords(FeatureInterpretationContext* context, CC5MfBrpScope* scope, int label) {
  std::vector<std::int32_t> records;
  auto* face = dynamic_cast<CC5Face*>(
      context->FindFace(CC5MfBrpNode::GetFirstCellTag(CC5MfBrpScope::GetNode(scope, label - 1))));
  if (face == nullptr) return records;
  for (int l = 0; l < face->GetLoopCount(); ++l) {
    std::unique_ptr<CC5Entity> loop(face->GetLoop(l));
    auto* lp = dynamic_cast<CC5Loop*>(loop.get());
    if (lp == nullptr) continue;
    for (int i = 0; i < lp->GetEdgeCount(); ++i) {
      std::unique_ptr<CC5Entity> edge(lp->GetEdge(i));
      if (edge != nullptr) records.push_back(edge->GetRecordIndex());
    }
  }
  std::sort(records.begin(), records.end());
  return records;
}

// The one edge record the two faces share; -1 when not exactly one.
std::int32_t SharedEdgeRecord(FeatureInterpretationContext* context, CC5MfBrpScope* scope,
                              const std::vector<int>& labels) {
  if (labels.size() != 2) return -1;
  const std::vector<std::int32_t> a = EdgeRecords(context, scope, labels[0]);
  const std::vector<std::int32_t> b = EdgeRecords(context, scope, labels[1]);
  std::vector<std::int32_t> shared;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(shared));
  return shared.size() == 1 ? shared[0] : -1;
}

// The paths of a face's or an edge's persistent id.
std::vector<std::vector<std::int32_t>> PersistentIds(CC5Entity* cell) {
  std::vector<std::vector<std::int32_t>> paths;
  std::unique_ptr<CC5PersistentID> id;
  if (auto* edge = dynamic_cast<CC5CurveSegment*>(cell)) {
    CC5Object* made = nullptr;
    if (edge->GetPersistentID(&made)) id.reset(dynamic_cast<CC5PersistentID*>(made));
    if (id == nullptr) delete made;
  } else {
    id.reset(CC5LinkedIdSource().GetPersistentId(cell));
  }
  if (id == nullptr) return paths;
  for (int p = 0; p < id->GetPathCount(); ++p) {
    int n = 0;
    std::int32_t* words = nullptr;
    if (!id->GetIds(p, &n, &words) || words == nullptr) n = 0;
    paths.emplace_back(words, words + n);
  }
  return paths;
}

// The face text was put on the third face written (label 3). The access
// feature's "Label" is its "BrpRsur", whose "_Support" location names the
// support and the label as "(E,<support>,'3')"; the support's B-rep scope
// lists the solid's faces in the order written, so its third node's cell is
// that face, which has a record and a persistent id.
void CheckFaceLabel(CC5PartInside& part, CC5SpecObject* access, CC5SpecObject* support, int release) {
  constexpr int kLabel = kFaceLabel;
  CC5SpecObject* reference = Linked(access, "Label");
  ASSERT_NE(reference, nullptr);
  CC5SpecObject* location = Linked(reference, "_Support");
  ASSERT_NE(location, nullptr);
  // The location's identifier list starts with its support; before release
  // index 7 its second list holds one empty reference.
  ASSERT_EQ(CC5SpecObject::GetIdListCount(location), release >= 7 ? 1 : 2);
  EXPECT_EQ(CC5SpecObject::GetIdListItem(location, 0), CC5SpecObject::GetTag(support));
  if (release < 7) {
    EXPECT_EQ(CC5SpecObject::GetIdListItem(location, 1), 0);
  }
  ASSERT_EQ(CC5SpecObject::GetIntListCount(location), 5);
  EXPECT_EQ(CC5SpecObject::GetIntListItem(location, 4), '0' + kLabel);
  CC5MfBrpScope* scope = CC5MfBrpBlock::GetScopeByFeatureTag(part.GetBrepBlock(), CC5SpecObject::GetTag(support), 0, false);
  ASSERT_EQ(CC5MfBrpScope::GetNodeCount(scope), 6);
  FeatureInterpretationContext* context = part.GetFeatureContext();
  ASSERT_NE(context, nullptr);
  CC5Entity* face = context->FindFace(CC5MfBrpNode::GetFirstCellTag(CC5MfBrpScope::GetNode(scope, kLabel - 1)));
  ASSERT_NE(face, nullptr);
  EXPECT_GE(face->GetType(), 1200);
  EXPECT_LE(face->GetType(), 1251);
  EXPECT_GE(face->GetRecordIndex(), 0);
  std::unique_ptr<CC5PersistentID> id(CC5LinkedIdSource().GetPersistentId(face));
  ASSERT_NE(id, nullptr);
  EXPECT_GE(id->GetPathCount(), 1);
}

void CheckText(CC5PartInside& part, CC5TPSText* text, int release, int* seen) {
  CC5TPSTextInfo info;
  CC5TPSTextStyle* style = nullptr;
  ASSERT_EQ(text->GetText(&info, &style), 1);
  std::unique_ptr<CC5TPSTextStyle> ownedStyle(style);
  ASSERT_NE(info.Text, nullptr);
  const std::string written = info.Text;
  ASSERT_TRUE(written == kFace.text || written == kEdge.text) << written;
  const Expected& e = written == kFace.text ? kFace : kEdge;
  ++seen[&e == &kFace ? 0 : 1];
  SCOPED_TRACE(e.text);

  std::int32_t surfaces = -1;
  EXPECT_EQ(text->GetSurfaceCount(&surfaces, 0), 1);
  ASSERT_EQ(surfaces, 1);
  CC5UserSurface* s = nullptr;
  ASSERT_EQ(text->GetSurface(0, &s), 1);
  std::unique_ptr<CC5UserSurface> surface(s);
  auto* inside = dynamic_cast<CC5UserSurfaceInside*>(s);
  ASSERT_NE(inside, nullptr);
  EXPECT_TRUE(inside->IsPart());
  std::int32_t pair[2] = {-9, -9};
  EXPECT_EQ(inside->GetTTRSClass(pair), 1);
  EXPECT_EQ(pair[0], e.surfaceClass[0]);
  EXPECT_EQ(pair[1], e.surfaceClass[1]);
  EXPECT_EQ(inside->GetAdmisType(pair), 1);
  EXPECT_EQ(pair[0], 16384);
  EXPECT_EQ(pair[1], 0);
  EXPECT_EQ(inside->GetNature(pair), 1);
  EXPECT_EQ(pair[0], 0);
  EXPECT_EQ(pair[1], 0);
  std::int32_t code = -9;
  EXPECT_EQ(s->GetSurfCan(&code), 1);
  EXPECT_EQ(code, e.surfCan);
  std::int32_t n = -1;
  EXPECT_EQ(s->GetTTRSCount(&n), 1);
  EXPECT_EQ(n, 0);
  CheckDimensionSurfaceTests(part, CC5SpecObject::GetTag(inside->GetTTRSObject()));
  EXPECT_EQ(s->GetComponentCount(&n), 1);
  ASSERT_EQ(n, 1);

  CC5GeometricComponent* g = nullptr;
  ASSERT_EQ(s->GetComponent(0, &g), 1);
  std::unique_ptr<CC5GeometricComponent> component(g);
  auto* gi = dynamic_cast<CC5GeometricComponentInside*>(g);
  ASSERT_NE(gi, nullptr);
  // "AgregatedGeom" names the access feature: kind 2, no feature tag.
  std::int32_t kind = -9;
  EXPECT_EQ(g->GetType(&kind), 1);
  EXPECT_EQ(kind, kCC5ComponentGeometry);
  std::int32_t tag = 0;
  EXPECT_EQ(g->GetFeatureTag(&tag), 0);
  EXPECT_EQ(tag, -1);
  CC5SpecObject* c = gi->GetComponentObject();
  CC5SpecDataBlock* classes = CC5SpecObject::FindDataBlock(c, "TTRSClass");
  ASSERT_EQ(CC5SpecDataBlock::GetIntCount(classes), 2);
  EXPECT_EQ(CC5SpecDataBlock::GetInt(classes, 0), e.componentClass);
  CC5SpecDataBlock* aggregated = CC5SpecObject::FindDataBlock(c, "AgregatedGeom");
  ASSERT_EQ(CC5SpecDataBlock::GetReferenceCount(aggregated), 1);
  EXPECT_EQ(CC5SpecDataBlock::GetReferenceCount(CC5SpecObject::FindDataBlock(c, "ReferencedGeom")), 0);
  const std::int32_t accessTag = CC5SpecDataBlock::GetReferenceTag(aggregated, 0);
  CC5SpecBlock* features = part.GetBrepHolder()->blocks.blockTable[1];
  CC5SpecObject* access = CC5SpecBlock::GetFeatureById(features, accessTag);
  ASSERT_NE(access, nullptr);
  EXPECT_EQ(CC5SpecObject::GetTypeFamily(access), 8);
  // From release index 13 the access feature's type name and code are not
  // resolved from its class (code -1).
  if (release <= 12) {
    EXPECT_EQ(CC5SpecObject::GetTypeCode(access), e.accessCode);
    EXPECT_STREQ(CC5SpecObject::GetTypeName(access), e.accessType);
  }
  // The access feature's support is the cube's solid feature, which has its
  // B-rep scope; the access feature has its own, naming a group of its own: a
  // surface group holding one skin for the face, a curve group holding one
  // composite curve for the edge.
  CC5SpecObject* support = Linked(access, "Support");
  ASSERT_NE(support, nullptr);
  CC5MfBrpBlock* brep = part.GetBrepBlock();
  ASSERT_NE(brep, nullptr);
  CC5MfBrpScope* solidScope = CC5MfBrpBlock::GetScopeByFeatureTag(brep, CC5SpecObject::GetTag(support), 0, false);
  ASSERT_NE(solidScope, nullptr);
  CC5MfBrpScope* scope = CC5MfBrpBlock::GetScopeByFeatureTag(brep, accessTag, 0, false);
  ASSERT_NE(scope, nullptr);
  FeatureInterpretationContext* context = part.GetFeatureContext();
  ASSERT_NE(context, nullptr);
  auto* group = dynamic_cast<CC5Group*>(context->FindGroup(CC5MfBrpScope::GetFirstCellTag(scope)));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetType(), &e == &kFace ? kCC5SurfaceGroupType : kCC5CurveGroupType);
  ASSERT_EQ(group->GetChildCount(), 1);
  {
    std::unique_ptr<CC5Entity> child(group->GetChild(0));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetType(), &e == &kFace ? kCC5SkinType : kCC5CompositeCurveType);
  }

  // The edge's scope has one node of its own: no name, no children, its
  // cell the edge; so the edge's persistent id is one path, the access
  // feature's tag alone (as on the samples' edge accesses).
  if (&e == &kEdge) {
    ASSERT_EQ(CC5MfBrpScope::GetNodeCount(scope), 1);
    const CC5MfBrpNode* node = CC5MfBrpScope::GetNode(scope, 0);
    EXPECT_EQ(CC5MfBrpNode::GetKind(node), 0);
    EXPECT_EQ(CC5MfBrpNode::GetNameLength(node), 0);
    EXPECT_EQ(CC5MfBrpNode::GetChildCount(node), 0);
    EXPECT_EQ(CC5MfBrpNode::GetScopeFeatureTag(node), accessTag);
  }

  // The linked entity gives the face or edge the text was written on, as
  // held by the shown solid: the face by its record and persistent id, the
  // edge (the one the two faces that the model's edge joins share) by its
  // record and persistent id.
  const std::int32_t expected = &e == &kFace ? FaceRecord(context, solidScope, kFaceLabel)
                                             : SharedEdgeRecord(context, solidScope, EdgeFaces(kAnnotatedEdge));
  ASSERT_GE(expected, 0);
  CC5LinkedEntity* link = reinterpret_cast<CC5LinkedEntity*>(&part);
  ASSERT_EQ(g->GetLinkedEntity(&link), 1);
  std::unique_ptr<CC5LinkedEntity> ownedLink(link);
  ASSERT_NE(link, nullptr);
  auto* linkInside = dynamic_cast<CC5LinkedEntityInside*>(link);
  ASSERT_NE(linkInside, nullptr);
  ASSERT_TRUE(linkInside->IsPartMode());
  for (int call = 0; call < 2; ++call) {
    CC5ObjectCollection* c = nullptr;
    ASSERT_EQ(link->GetEntities(&part, &c), 1);
    std::unique_ptr<CC5ObjectCollection> collection(c);
    const std::vector<CC5Entity*> got = annot_test::CollectionEntities(c);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_NE(got[0], nullptr);
    EXPECT_EQ(got[0]->GetRecordIndex(), expected);
    const int mode = &e == &kFace ? kCC5LinkFaces : kCC5LinkEdges;
    EXPECT_NE(linkInside->FindOwningGroup(got[0], mode, nullptr, false), 0);
    if (&e == &kFace) {
      EXPECT_GE(got[0]->GetType(), 1200);
      EXPECT_LE(got[0]->GetType(), 1251);
      CC5Entity* known = context->FindFace(CC5MfBrpNode::GetFirstCellTag(CC5MfBrpScope::GetNode(solidScope, kFaceLabel - 1)));
      ASSERT_NE(known, nullptr);
      EXPECT_EQ(PersistentIds(got[0]), PersistentIds(known));
      EXPECT_FALSE(PersistentIds(got[0]).empty());
    } else {
      EXPECT_GE(got[0]->GetType(), 1100);
      EXPECT_LE(got[0]->GetType(), 1170);
      EXPECT_EQ(CC5MfBrpNode::GetFirstCellTag(CC5MfBrpScope::GetNode(scope, 0)), got[0]->GetRecordTag());
      EXPECT_EQ(PersistentIds(got[0]), (std::vector<std::vector<std::int32_t>>{{accessTag}}));
    }
    EXPECT_TRUE(linkInside->GetResults().empty());
  }
  if (&e == &kFace) CheckFaceLabel(part, access, support, release);
}

TEST_F(LinkedEntityRoundTrip, TextsOnAFaceAndAnEdgeGiveTheirUserSurfaces) {
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE("release index " + std::to_string(r));
    const std::string path = out.File("linked" + std::to_string(r) + ".CATPart");
    int numbers[2] = {0, 0};
    ASSERT_EQ(annotated_part::WriteCubeWithFaceAndEdgeTexts(r, path, kFaceLabel - 1, kAnnotatedEdge, numbers), 1);
    EXPECT_GT(numbers[0], 0);
    EXPECT_GT(numbers[1], 0);
    CC5ReadOptions o;
    o.ReadGeometry = 1;
    o.ReadSpecifications = 1;
    o.ReadAnnotations = 1;
    int type = -3;
    CC5SetLastError(0);
    CC5PartInside part(path.c_str(), nullptr, &type, &o, 0);
    ASSERT_EQ(type, 0);
    ASSERT_FALSE(part.LoadFailed());
    part.CompleteLoad();
    CC5TPSSetInside* set = part.CreateAnnotationSet();  // owned by the part
    ASSERT_NE(set, nullptr);
    std::int32_t n = -1;
    EXPECT_EQ(set->GetAnnotationCount(kTPSText, &n), 1);
    ASSERT_EQ(n, 2);
    int seen[2] = {0, 0};
    for (int i = 0; i < n; ++i) {
      CC5TPSShape* shape = nullptr;
      ASSERT_EQ(set->GetAnnotation(kTPSText, i, &shape), 1);
      std::unique_ptr<CC5TPSShape> owned(shape);
      auto* text = dynamic_cast<CC5TPSText*>(shape);
      ASSERT_NE(text, nullptr);
      CheckText(part, text, r, seen);
    }
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[1], 1);
  }
}

}  // namespace

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "catv5/reader/CUtByteArray.h"
#include "reader/annotations/CC5LinkedEntityInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmQueries.h"
#include "reader/product/CC5ObjectCollection.h"
#include "reader/names/CC5TopoNameResolver.h"
#include "tests/SamplesDir.h"
#include "tests/reader/annotations/CollectionEntities.h"
#include "tests/reader/annotations/AnnotationSpecFixture.h"

namespace {

// The stored names of the saved product's publications (a 16-bit length, 4
// tag bytes, then the text; found by their common head).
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

// A "_ShapeConnector" link record holding one text from offset 22.
CUtByteBlock* ShapeRecord(const std::string& text) {
  std::vector<std::uint8_t> b(22, 0xEE);
  b.push_back(static_cast<std::uint8_t>(text.size() & 0xFF));
  b.push_back(static_cast<std::uint8_t>(text.size() >> 8));
  b.insert(b.end(), text.begin(), text.end());
  auto* r = new CUtByteBlock(static_cast<int>(b.size()));
  std::memcpy(r->array->data, b.data(), b.size());
  r->length = static_cast<int>(b.size());
  return r;
}

// A connector whose shape connector holds one of the product's stored names
// gives, in connector mode, the face of the cube part the name designates:
// a new face on that face's record, under the same owner.
TEST(LinkedEntityTopoName, ShapeConnectorNamesGiveTheCubeFaces) {
  CATV5_REQUIRE_SAMPLES_DIR(dir);
  const std::vector<std::string> names = ProductNames(dir);
  ASSERT_EQ(names.size(), 6u);
  CC5ReadOptions o;
  o.ReadGeometry = 1;
  o.ReadSpecifications = 1;
  int type = -3;
  CC5PartInside part((dir + "/r28-cube-assembly/01_CATParts/Cube.CATPart").c_str(), nullptr, &type, &o, 0);
  ASSERT_EQ(type, 0);
  FeatureInterpretationContext* context = part.GetFeatureContext();
  ASSERT_NE(context, nullptr);
  std::set<std::int32_t> records;
  for (const std::string& stored : names) {
    SCOPED_TRACE(stored.substr(4));
    annot_test::SpecModel m(false);
    CC5SpecObject* connector = m.Feature(5, 15, 123);
    annot_test::SpecModel::Attribute(connector, "_ShapeConnector", nullptr)->AddLink(ShapeRecord(stored));
    CC5LinkedEntityInside link(connector, &part, m.block, nullptr, nullptr, nullptr, nullptr);
    ASSERT_FALSE(link.IsPartMode());
    CC5TopoNameResolver r(reinterpret_cast<const unsigned char*>(stored.data()), stored.size(), &part, true, 1);
    int expected = 0;
    ASSERT_EQ(r.GetResolvedCount(&expected), 1);
    ASSERT_EQ(expected, 1);
    const std::int32_t face = r.GetResolvedId(0);
    for (int call = 0; call < 2; ++call) {
      CC5ObjectCollection* c = nullptr;
      ASSERT_EQ(link.GetEntities(&part, &c), 1);
      std::unique_ptr<CC5ObjectCollection> owned(c);
      ASSERT_NE(c, nullptr);
      int n = 0;
      EXPECT_EQ(c->GetCount(n), 1);
      ASSERT_EQ(n, 1);
      CC5Object* object = nullptr;
      ASSERT_EQ(c->GetObject(0, object), 1);
      auto* e = dynamic_cast<CC5Entity*>(object);
      ASSERT_NE(e, nullptr);
      EXPECT_GE(e->GetType(), 1200);
      EXPECT_LE(e->GetType(), 1251);
      EXPECT_EQ(e->GetRecordIndex(), context->GetRecordIndexByTag(face));
      CC5Entity* known = context->FindFace(face);
      ASSERT_NE(known, nullptr);
      EXPECT_NE(e, known);  // a new face, under the known face's owner
      EXPECT_EQ(e->GetOwner(), known->GetOwner());
      records.insert(e->GetRecordIndex());
    }
    EXPECT_TRUE(link.GetResults().empty());
  }
  EXPECT_EQ(records.size(), 6u);
}

// A connector without a name that resolves gives nothing.
TEST(LinkedEntityTopoName, UnresolvedNamesGiveNothing) {
  CATV5_REQUIRE_SAMPLES_DIR(dir);
  CC5ReadOptions o;
  o.ReadGeometry = 1;
  o.ReadSpecifications = 1;
  int type = -3;
  CC5PartInside part((dir + "/r28-cube-assembly/01_CATParts/Cube.CATPart").c_str(), nullptr, &type, &o, 0);
  ASSERT_EQ(type, 0);
  const std::string unknown =
      std::string("\x58\0\0\0", 4) + "2(E,Face:(Brp:(Nothing.1;0:(Brp:(Sketch.9;3)));None:());Cf11:())";
  for (const std::string* text : {&unknown, static_cast<const std::string*>(nullptr)}) {
    annot_test::SpecModel m(false);
    CC5SpecObject* connector = m.Feature(5, 15, 123);
    if (text != nullptr) annot_test::SpecModel::Attribute(connector, "_ShapeConnector", nullptr)->AddLink(ShapeRecord(*text));
    CC5LinkedEntityInside link(connector, &part, m.block, nullptr, nullptr, nullptr, nullptr);
    CC5ObjectCollection* c = reinterpret_cast<CC5ObjectCollection*>(&part);
    EXPECT_EQ(link.GetEntities(&part, &c), 0);
    EXPECT_EQ(c, nullptr);
  }
}

// The sample cube's six faces by the ids its stored names resolve to.
std::vector<std::int32_t> CubeFaceIds(CC5PartInside& part, const std::vector<std::string>& names) {
  std::vector<std::int32_t> ids;
  for (const std::string& stored : names) {
    CC5TopoNameResolver r(reinterpret_cast<const unsigned char*>(stored.data()), stored.size(), &part, true, 1);
    int n = 0;
    if (r.GetResolvedCount(&n) == 1 && n == 1) ids.push_back(r.GetResolvedId(0));
  }
  return ids;
}

using annot_test::CollectionEntities;

// TTRS mode: a product component's geometry data object names faces of the
// component's part by their CGM object ids ("TTRSCGMId"); each id of a face
// held by a retained group gives a new face on that face's record, owned by
// the known face's skin, in id order.
TEST(LinkedEntityObjectIds, TTRSObjectIdsGiveTheirFaces) {
  CATV5_REQUIRE_SAMPLES_DIR(dir);
  CC5ReadOptions o;
  o.ReadGeometry = 1;
  o.ReadSpecifications = 1;
  int type = -3;
  CC5PartInside part((dir + "/r28-cube-assembly/01_CATParts/Cube.CATPart").c_str(), nullptr, &type, &o, 0);
  ASSERT_EQ(type, 0);
  FeatureInterpretationContext* context = part.GetFeatureContext();
  ASSERT_NE(context, nullptr);
  const std::vector<std::int32_t> faces = CubeFaceIds(part, ProductNames(dir));
  ASSERT_EQ(faces.size(), 6u);
  const struct {
    const char* what;
    std::vector<std::int32_t> ids;
    std::int32_t surfaceClass;  // -1: no "TTRSClass"
    bool withIds;
    int status;
    std::vector<std::int32_t> expected;  // the ids whose faces come out
  } rows[] = {
      {"three faces", {faces[0], faces[3], faces[5]}, 1, true, 1, {faces[0], faces[3], faces[5]}},
      {"class 2, a face first (not an axis)", {faces[2], faces[1]}, 2, true, 1, {faces[2], faces[1]}},
      {"an unknown id skipped", {0x7FFFFFFF, faces[4]}, 1, true, 1, {faces[4]}},
      {"only unknown ids", {0, -1, 0x7FFFFFFF}, 1, true, 0, {}},
      {"no ids block", {}, 1, false, 0, {}},
      {"no class block", {faces[0]}, -1, true, 0, {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    annot_test::SpecModel m(false);
    CC5SpecObject* rge = m.DataObject(70, "CATMmrRGE");
    annot_test::BlockData ids;
    ids.ints = r.ids;
    if (r.withIds) annot_test::SpecModel::Block(rge, "TTRSCGMId", ids);
    if (r.surfaceClass >= 0) annot_test::SpecModel::Block(rge, "TTRSClass", annot_test::IntsOf({r.surfaceClass, 0}));
    CC5LinkedEntityInside link(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, rge);
    ASSERT_EQ(link.GetTTRSObject(), rge);
    for (int call = 0; call < 2; ++call) {
      CC5ObjectCollection* c = reinterpret_cast<CC5ObjectCollection*>(&part);
      EXPECT_EQ(link.GetEntities(&part, &c), r.status);
      std::unique_ptr<CC5ObjectCollection> owned(c);
      if (r.status == 0) {
        EXPECT_EQ(c, nullptr);
        continue;
      }
      const std::vector<CC5Entity*> got = CollectionEntities(c);
      ASSERT_EQ(got.size(), r.expected.size());
      for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_NE(got[i], nullptr);
        EXPECT_GE(got[i]->GetType(), 1200);
        EXPECT_LE(got[i]->GetType(), 1251);
        EXPECT_EQ(got[i]->GetRecordIndex(), context->GetRecordIndexByTag(r.expected[i]));
        CC5Entity* known = context->FindFace(r.expected[i]);
        ASSERT_NE(known, nullptr);
        EXPECT_NE(got[i], known);
        EXPECT_EQ(got[i]->GetOwner(), known->GetOwner());
      }
    }
    EXPECT_TRUE(link.GetResults().empty());
  }
  // Without a part nothing is read.
  annot_test::SpecModel m(false);
  CC5SpecObject* rge = m.DataObject(70, "CATMmrRGE");
  CC5LinkedEntityInside link(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, rge);
  CC5ObjectCollection* c = nullptr;
  EXPECT_EQ(link.GetEntities(nullptr, &c), 0);
}

// The connector name as eleven letters: byte 0, then the tag's four bytes
// least significant first, then "!".
std::string TagName(std::uint32_t tag) {
  std::string s = "AA";
  for (int b = 0; b < 4; ++b) {
    const unsigned v = (tag >> (8 * b)) & 0xFFu;
    s += static_cast<char>('A' + (v >> 4));
    s += static_cast<char>('A' + (v & 0xFu));
  }
  return s + "!";
}

// Connector tag: a "Geometry:" link whose eleven letters decode to a CGM
// object id. The part's top-level group (retained by the load) gives a new
// group of its class on its record; a face id (no group, no cloud) and an
// unknown id give nothing.
TEST(LinkedEntityObjectIds, ConnectorTagsOnTheCube) {
  CATV5_REQUIRE_SAMPLES_DIR(dir);
  CC5ReadOptions o;
  o.ReadGeometry = 1;
  o.ReadSpecifications = 1;
  int type = -3;
  CC5PartInside part((dir + "/r28-cube-assembly/01_CATParts/Cube.CATPart").c_str(), nullptr, &type, &o, 0);
  ASSERT_EQ(type, 0);
  FeatureInterpretationContext* context = part.GetFeatureContext();
  ASSERT_NE(context, nullptr);
  const V5FileContext* file = part.GetFileContext();
  ASSERT_NE(file, nullptr);
  ASSERT_GE(file->Type500Count, 1);
  const auto top = static_cast<std::uint32_t>(CgmGetRecordTag(file->Type500Records[0], file));
  CC5Entity* group = context->FindGroup(static_cast<std::int32_t>(top));
  ASSERT_NE(group, nullptr);
  const std::vector<std::int32_t> faces = CubeFaceIds(part, ProductNames(dir));
  ASSERT_EQ(faces.size(), 6u);
  for (std::uint32_t tag : {top, static_cast<std::uint32_t>(faces[0]), 0x7FFFFFF0u}) {
    SCOPED_TRACE(TagName(tag));
    annot_test::SpecModel m(false);
    CC5SpecObject* connector = m.Feature(5, 15, 123);
    CC5SpecAttribute* a = annot_test::SpecModel::Attribute(connector, "_TechnoLinkAttr", nullptr);
    a->SetNamedLinkFlag(1);
    const std::string text = "Geometry:" + TagName(tag);
    a->SetLinkText(text.c_str());
    CC5LinkedEntityInside link(connector, &part, m.block, nullptr, nullptr, nullptr, nullptr);
    for (int call = 0; call < 2; ++call) {
      CC5ObjectCollection* c = reinterpret_cast<CC5ObjectCollection*>(&part);
      const int status = link.GetEntities(&part, &c);
      std::unique_ptr<CC5ObjectCollection> owned(c);
      EXPECT_EQ(link.GetConnectorTag(), static_cast<std::int32_t>(tag));
      EXPECT_EQ(link.GetConnectorName(), nullptr);
      EXPECT_TRUE(link.GroupsLoaded());
      EXPECT_TRUE(link.GetResults().empty());
      if (tag != top) {
        EXPECT_EQ(status, 0);
        EXPECT_EQ(c, nullptr);
        continue;
      }
      EXPECT_EQ(status, 1);
      const std::vector<CC5Entity*> got = CollectionEntities(c);
      ASSERT_EQ(got.size(), 1u);
      ASSERT_NE(got[0], nullptr);
      EXPECT_NE(got[0], group);  // a new group, not the context's
      EXPECT_EQ(got[0]->GetType(), group->GetType());
      EXPECT_EQ(got[0]->GetRecordIndex(), group->GetRecordIndex());
      EXPECT_EQ(got[0]->GetOwner(), nullptr);
    }
  }
}

// Label mode: the publication name is looked up among the "_PubConnectors"
// of the part's product features ("ASMPRODUCT"); the matching publication's
// "_Pointage" object becomes the source, whose stored name then resolves to
// its face. A publication without "_Pointage" ends the query with 0, an
// unknown name finds nothing.
TEST(LinkedEntityLabels, PublicationNamesLeadToTheirConnectors) {
  CATV5_REQUIRE_SAMPLES_DIR(dir);
  const std::vector<std::string> names = ProductNames(dir);
  ASSERT_EQ(names.size(), 6u);
  CC5ReadOptions o;
  o.ReadGeometry = 1;
  o.ReadSpecifications = 1;
  int type = -3;
  CC5PartInside part((dir + "/r28-cube-assembly/01_CATParts/Cube.CATPart").c_str(), nullptr, &type, &o, 0);
  ASSERT_EQ(type, 0);
  FeatureInterpretationContext* context = part.GetFeatureContext();
  ASSERT_NE(context, nullptr);
  const std::vector<std::int32_t> faces = CubeFaceIds(part, names);
  ASSERT_EQ(faces.size(), 6u);

  annot_test::SpecModel products(false, kCC5ProductContainer);
  CC5SpecObject* other = products.Feature(3, 10, 5);  // not a product feature: skipped
  CC5SpecObject* product = products.Feature(4, 10, 2);
  CC5SpecObject* first = products.Feature(10, 15, 1);
  CC5SpecObject* second = products.Feature(11, 15, 1);
  CC5SpecObject* bare = products.Feature(12, 15, 1);
  CC5SpecObject* pointage1 = products.Feature(20, 15, 123);
  CC5SpecObject* pointage2 = products.Feature(21, 15, 123);
  annot_test::SpecModel::Attribute(pointage1, "_ShapeConnector", nullptr)->AddLink(ShapeRecord(names[1]));
  annot_test::SpecModel::Attribute(pointage2, "_ShapeConnector", nullptr)->AddLink(ShapeRecord(names[4]));
  annot_test::SpecModel::Strings(first, "_PubName", {"Face.Top"});
  annot_test::SpecModel::Objects(first, "_Pointage", {pointage1});
  annot_test::SpecModel::Strings(second, "_PubName", {"Face.Side"});
  annot_test::SpecModel::Objects(second, "_Pointage", {pointage2});
  annot_test::SpecModel::Strings(bare, "_PubName", {"Face.Bare"});
  annot_test::SpecModel::Objects(other, "_PubConnectors", {second});
  annot_test::SpecModel::Objects(product, "_PubConnectors", {first, second, bare});

  CC5SpecBlock** table = part.GetBrepHolder()->blocks.blockTable;
  CC5SpecBlock* saved = table[0];
  table[0] = products.block;
  const struct {
    const char* name;
    int status;
    std::int32_t face;  // 0: none
  } rows[] = {
      {"Face.Top", 1, faces[1]}, {"Face.Side", 1, faces[4]}, {"Face.Bare", 0, 0},
      {"face.top", 0, 0},        {"Face.Missing", 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    char* name = static_cast<char*>(std::malloc(std::strlen(r.name) + 1));
    std::memcpy(name, r.name, std::strlen(r.name) + 1);
    CC5LinkedEntityInside link(nullptr, nullptr, nullptr, nullptr, nullptr, name, nullptr);
    ASSERT_STREQ(link.GetPublicationName(), r.name);
    CC5ObjectCollection* c = reinterpret_cast<CC5ObjectCollection*>(&part);
    EXPECT_EQ(link.GetEntities(&part, &c), r.status);
    std::unique_ptr<CC5ObjectCollection> owned(c);
    if (r.face == 0) {
      EXPECT_EQ(c, nullptr);
      continue;
    }
    const std::vector<CC5Entity*> got = CollectionEntities(c);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_NE(got[0], nullptr);
    EXPECT_EQ(got[0]->GetRecordIndex(), context->GetRecordIndexByTag(r.face));
    EXPECT_EQ(link.GetSourceFeature(), r.face == faces[1] ? pointage1 : pointage2);
  }
  table[0] = saved;
}

}  // namespace
