// The topology entities over record tables built by hand: the face class of
// each support type, loops and their senses, a skin's face orientation words
// (0xFFFF reversed; a word past the decoded count is no answer), the face of
// a support alone, traversal order with handlers, progress and a stop
// request, and the colour presets of faces.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "catv5/reader/CC5Callback.h"
#include "catv5/reader/CC5ExportEntity.h"
#include "reader/documents/C5PartInside.h"
#include "catv5/reader/CC5Topology.h"
#include "reader/geometry/CgmFaceLoop.h"
#include "reader/geomlib/GeomSurfaces.h"
#include "reader/geomlib/GeomTopology.h"
#include "tests/reader/geometry/EntityTable.h"

using test::geometry::EntityTable;

namespace {

std::int16_t* Words(const std::vector<std::int16_t>& v) {
  auto* out = static_cast<std::int16_t*>(std::malloc(v.size() * sizeof(std::int16_t)));
  for (std::size_t k = 0; k < v.size(); ++k) out[k] = v[k];
  return out;
}

// A skin of the given faces with its orientation words (a leading word, one
// per face, a trailing word) and the decoded count.
int AddSkin(EntityTable& e, const std::vector<int>& faces, const std::vector<std::int16_t>& words, int count) {
  CgmSkinData d{};
  d.Senses = Words(words);
  d.Count = count;
  return e.Add(520, d, faces);
}

TEST(Topology, FaceClassOfEachSupportType) {
  const struct {
    int support;
    int typeId;
  } cases[] = {{200, 1200}, {201, 1201}, {202, 1202}, {203, 1203}, {204, 1204}, {210, 1210}, {211, 1211},
               {212, 1212}, {247, 1212}, {214, 1214}, {215, 1215}, {216, 1216}, {231, 1231}, {241, 1241},
               {242, 1242}, {243, 1243}, {244, 1244}, {245, 1245}, {246, 1246}, {251, 1251}, {239, 1251}};
  for (const auto& k : cases) {
    EntityTable e;
    const int s = e.AddBare(k.support);
    const int f = e.Add(512, CgmFaceData{1}, {s});
    const int skin = AddSkin(e, {f}, {1, 1, 1}, 1);
    CC5Skin entity(skin, &e.Part());
    CC5Face* face = entity.GetFace(0);
    ASSERT_NE(face, nullptr) << k.support;
    EXPECT_EQ(face->GetType(), k.typeId);
    EXPECT_EQ(face->GetOwner(), &entity);
    delete face;
  }
  // A support no face class covers: no face, and the skin lists it.
  EntityTable e;
  const int s = e.AddBare(205);
  const int plane = e.AddBare(200);
  const int odd = e.Add(512, CgmFaceData{1}, {s});
  const int good = e.Add(512, CgmFaceData{1}, {plane});
  const int skin = AddSkin(e, {good, odd}, {1, 1, 1, 1}, 2);
  CC5Skin entity(skin, &e.Part());
  EXPECT_EQ(entity.GetFace(1), nullptr);
  EXPECT_EQ(entity.GetFace(2), nullptr);
  EXPECT_EQ(entity.GetFace(-1), nullptr);
  int* indexes = nullptr;
  int* types = nullptr;
  ASSERT_EQ(entity.GetUnsupportedFaces(&indexes, &types), 1);
  EXPECT_EQ(indexes[0], 1);
  EXPECT_EQ(types[0], 205);
  std::free(indexes);
  std::free(types);
}

TEST(Topology, UnsupportedFacesNoneGivesNullArrays) {
  EntityTable e;
  const int plane = e.AddBare(200);
  const int f = e.Add(512, CgmFaceData{1}, {plane});
  const int skin = AddSkin(e, {f}, {1, 1, 1}, 1);
  CC5Skin entity(skin, &e.Part());
  int* indexes = reinterpret_cast<int*>(1);
  int* types = reinterpret_cast<int*>(1);
  EXPECT_EQ(entity.GetUnsupportedFaces(&indexes, &types), 0);
  EXPECT_EQ(indexes, nullptr);
  EXPECT_EQ(types, nullptr);
}

TEST(Topology, SkinFaceOrientationWords) {
  EntityTable e;
  const int plane = e.AddBare(200);
  const int f0 = e.Add(512, CgmFaceData{1}, {plane});
  const int f1 = e.Add(512, CgmFaceData{1}, {plane});
  const int f2 = e.Add(512, CgmFaceData{1}, {plane});
  const int stranger = e.Add(512, CgmFaceData{1}, {plane});
  // Words: leading, f0 0xFFFF, f1 1, trailing; the decoded count covers two faces only.
  const int skin = AddSkin(e, {f0, f1, f2}, {0, -1, 1, 0}, 2);
  CC5Skin entity(skin, &e.Part());
  EXPECT_EQ(entity.GetFaceOrientation(f0), 1);
  EXPECT_EQ(entity.GetFaceOrientation(f1), 0);
  EXPECT_EQ(entity.GetFaceOrientation(f2), -1);  // its word lies past the decoded count
  EXPECT_EQ(entity.GetFaceOrientation(stranger), -1);
  int out[3] = {7, 7, 7};
  EXPECT_EQ(entity.GetFaceOrientations(out), 1);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 7);
  CC5Face* face = entity.GetFace(0);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->GetSkinOrientation(), 1);
  delete face;
  // A face without a skin owner has no orientation.
  CC5PlanarFace lone(f0, &e.Part());
  EXPECT_EQ(lone.GetSkinOrientation(), -1);
  // Not a skin record.
  CC5Skin wrong(f0, &e.Part());
  EXPECT_EQ(wrong.GetFaceOrientation(f0), -1);
}

TEST(Topology, FaceOfItsSupportAlone) {
  EntityTable e;
  const int plane = e.AddBare(200);
  const int f = e.Add(512, CgmFaceData{1}, {plane});
  CC5PlanarFace face(f, &e.Part());
  EXPECT_EQ(face.GetLoopCount(), 0);
  CC5Loop** loops = face.GetLoops();
  ASSERT_NE(loops, nullptr);
  delete[] loops;
  double box[4] = {1, 2, 3, 4};
  EXPECT_EQ(face.GetParameterBox(&box[0], &box[1], &box[2], &box[3]), 0);
  EXPECT_EQ(box[0], 1);
  EXPECT_EQ(face.IsBounded(), 0);
  EXPECT_EQ(face.GetLoop(0), nullptr);
  // A missing record: -1 loops (no children minus the support).
  CC5PlanarFace missing(99, &e.Part());
  EXPECT_EQ(missing.GetLoopCount(), -1);
  EXPECT_EQ(missing.GetLoops(), nullptr);
}

TEST(Topology, LoopsOfAFaceAndTheirSenses) {
  EntityTable e;
  const int plane = e.AddBare(200);
  const int c0 = e.AddBare(100);
  const int e0 = e.AddBare(511);
  const int c1 = e.AddBare(101);
  const int e1 = e.AddBare(511);
  CgmLoopData d{};
  d.Count = 2;
  // Loop sign -1, second sign 1, then per edge: curve sense, unused, edge sense.
  d.Values = Words({-1, 1, 0, 1, 0, -1, -1, 0, 1});
  const int loop = e.Add(521, d, {c0, e0, c1, e1});
  const int f = e.Add(512, CgmFaceData{-1}, {plane, loop});
  CC5PlanarFace face(f, &e.Part());
  face.SetSeeBodyFlag(1);
  face.SetMode(5);
  EXPECT_EQ(face.GetLoopCount(), 1);
  CC5Loop* l = face.GetLoop(0);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->GetType(), 1190);
  EXPECT_EQ(l->GetOwner(), &face);
  EXPECT_EQ(l->GetSeeBodyFlag(), 1);
  EXPECT_EQ(l->GetMode(), 5);
  EXPECT_EQ(l->GetEdgeCount(), 2);
  EXPECT_EQ(l->IsSignNegative(), 1);
  EXPECT_EQ(l->IsSecondSignNegative(), 0);
  // The curve sense times the face's sign (-1); the edge sense times the loop sign.
  int raw = 0;
  ASSERT_EQ(CgmGetLoopCurveSense(loop, e0, 0, &raw, e.Context()), 0);
  EXPECT_EQ(l->GetCurveSense(e0, 0), -raw);
  int curve[2] = {0, 0};
  int edge[2] = {0, 0};
  EXPECT_EQ(l->GetCurveSenses(curve), 1);
  EXPECT_EQ(l->GetEdgeSenses(edge), 1);
  int want[2] = {0, 0};
  CgmGetLoopCurveSenses(loop, want, 2, e.Context());
  EXPECT_EQ(curve[0], -want[0]);
  EXPECT_EQ(curve[1], -want[1]);
  CgmGetLoopEdgeSenses(loop, want, 2, e.Context());
  EXPECT_EQ(edge[0], want[0]);
  EXPECT_EQ(edge[1], want[1]);
  delete l;
}

// Records each visit as "+type" and "-type"; begin answers `answer` for one type.
struct Visits {
  std::vector<std::string> log;
  int stopAt = 0;
  int refuse = 0;
  int refusal = 1;
};

class Handler : public CC5ExportEntity {
public:
  Handler(Visits* v, int type) : m_v(v), m_type(type) {}
  int BeginVisit() override {
    m_v->log.push_back("+" + std::to_string(m_type));
    if (m_type == m_v->stopAt) CC5PartInside::GetCallback()->RequestStop();
    return m_type == m_v->refuse ? m_v->refusal : 1;
  }
  int EndVisit() override {
    m_v->log.push_back("-" + std::to_string(m_type));
    return 1;
  }

private:
  Visits* m_v;
  int m_type;
};

class Factory : public CC5ExportFactory {
public:
  explicit Factory(Visits* v) : m_v(v) {}
  CC5ExportEntity* CreateExportEntity(int typeId) override { return new Handler(m_v, typeId); }

private:
  Visits* m_v;
};

// A solid of one body of one skin of two planar faces with one loop each.
struct SolidFixture {
  EntityTable e;
  int solid;
  SolidFixture() {
    const int plane = e.AddBare(200);
    CgmLoopData d{};
    d.Count = 0;
    d.Values = Words({1, 1, 0});
    const int loop0 = e.Add(521, d, {});
    d.Values = Words({1, 1, 0});
    const int loop1 = e.Add(521, d, {});
    const int f0 = e.Add(512, CgmFaceData{1}, {plane, loop0});
    const int f1 = e.Add(512, CgmFaceData{1}, {plane, loop1});
    const int skin = AddSkin(e, {f0, f1}, {1, 1, 1, 1}, 2);
    const int body = e.AddBare(513, {skin});
    solid = e.Add(525, CgmSolidData{}, {body});
  }
};

TEST(Topology, TraversalOrderProgressAndStop) {
  SolidFixture s;
  Visits v;
  Factory factory(&v);
  s.e.Part().SetExportFactory(&factory);
  CC5Callback progress(0);
  CC5Callback* before = CC5PartInside::SetCallback(&progress);
  {
    CC5Solid solid(s.solid, &s.e.Part());
    EXPECT_EQ(solid.Traverse(), 1);
    // Each face visits its surface; a loop without edges gives the box of
    // its presets, a span of 2e300: the faces are unbounded, their loops not visited.
    const std::vector<std::string> want = {"+1320", "+1310", "+1300", "+1200", "+200", "-200", "-1200",
                                           "+1200", "+200", "-200", "-1200", "-1300", "-1310", "-1320"};
    EXPECT_EQ(v.log, want);
  }
  {
    v.log.clear();
    v.stopAt = 1200;
    progress.Reset();
    CC5Solid solid(s.solid, &s.e.Part());
    EXPECT_EQ(solid.Traverse(), 0);
    // The stop comes after the first face: the skin, the body and the solid end at once.
    const std::vector<std::string> want = {"+1320", "+1310", "+1300", "+1200", "+200",
                                           "-200",  "-1200", "-1300", "-1310", "-1320"};
    EXPECT_EQ(v.log, want);
  }
  {
    // A begin other than 1 skips the children and is the answer.
    v.log.clear();
    v.stopAt = 0;
    v.refuse = 1300;
    v.refusal = 7;
    progress.Reset();
    CC5Solid solid(s.solid, &s.e.Part());
    CC5Body* body = solid.GetBody(0);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Traverse(), 1);
    CC5Skin* skin = body->GetSkin(0);
    v.log.clear();
    EXPECT_EQ(skin->Traverse(), 7);
    const std::vector<std::string> want = {"+1300", "-1300"};
    EXPECT_EQ(v.log, want);
    delete skin;
    delete body;
  }
  CC5PartInside::SetCallback(before);
  s.e.Part().SetExportFactory(nullptr);
}

TEST(Topology, CountsAndArrays) {
  SolidFixture s;
  CC5Solid solid(s.solid, &s.e.Part());
  EXPECT_EQ(solid.GetType(), 1320);
  EXPECT_EQ(solid.GetBodyCount(), 1);
  EXPECT_EQ(solid.GetBody(1), nullptr);
  CC5Body** bodies = solid.GetBodies();
  ASSERT_NE(bodies, nullptr);
  EXPECT_EQ(bodies[0]->GetType(), 1310);
  EXPECT_EQ(bodies[0]->GetSkinCount(), 1);
  CC5Skin** skins = bodies[0]->GetSkins();
  EXPECT_EQ(skins[0]->GetType(), 1300);
  EXPECT_EQ(skins[0]->GetFaceCount(), 2);
  CC5Face** faces = skins[0]->GetFaces();
  EXPECT_EQ(faces[0]->GetLoopCount(), 1);
  EXPECT_EQ(faces[1]->GetLoopCount(), 1);
  double box[4];
  EXPECT_EQ(faces[0]->GetParameterBox(&box[0], &box[1], &box[2], &box[3]), 1);
  EXPECT_EQ(box[0], 1e300);
  EXPECT_EQ(box[1], -1e300);
  for (int i = 0; i < 2; ++i) delete faces[i];
  delete[] faces;
  delete skins[0];
  delete[] skins;
  delete bodies[0];
  delete[] bodies;
}

TEST(Topology, FaceColourPresets) {
  SolidFixture s;
  V5FileContext* c = s.e.Part().GetFileContext();
  CC5Solid solid(s.solid, &s.e.Part());
  CC5Body* body = solid.GetBody(0);
  CC5Skin* skin = body->GetSkin(0);
  CC5Face* face = skin->GetFace(0);
  ASSERT_NE(face, nullptr);
  int rgb[3] = {0, 0, 0};
  int found = 7;
  // Graphic properties not read: 243, 254, 255 and nothing found.
  c->ReadSpecifications = 0;
  c->ReadGraphicProperties = 0;
  EXPECT_EQ(face->GetColor(rgb, &found), 0);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(rgb[0], 243);
  EXPECT_EQ(rgb[1], 254);
  EXPECT_EQ(rgb[2], 255);
  int value = 9;
  EXPECT_FALSE(face->GetTransparency(&value));
  EXPECT_EQ(value, 0);
  // Read, but no CGR, map or feature says anything: a body face takes 210, 210, 255, found 0.
  c->ReadSpecifications = 1;
  c->ReadGraphicProperties = 1;
  c->CgmLevel = 7;  // below the levels whose visuals come from the features
  EXPECT_EQ(face->GetColor(rgb, &found), 1);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(rgb[0], 210);
  EXPECT_EQ(rgb[1], 210);
  EXPECT_EQ(rgb[2], 255);
  EXPECT_TRUE(face->GetTransparency(&value));
  EXPECT_EQ(value, 0);
  // A skin without group above it: the group case needs a surface group, else 0.
  CC5Skin loose(skin->GetRecordIndex(), &s.e.Part());
  CC5Face* looseFace = loose.GetFace(0);
  loose.SetOwner(nullptr);
  // At level 21 without CGR the visuals come from the features: with no group
  // above the skin, the skin's line colour of an unbounded face, whose
  // default is white, found.
  EXPECT_EQ(looseFace->GetColor(rgb, &found), 1);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(rgb[0], 255);
  EXPECT_EQ(rgb[1], 255);
  EXPECT_EQ(rgb[2], 255);
  c->CgmLevel = 7;  // the table lends its own level again with the part
  EXPECT_EQ(looseFace->GetColor(rgb, &found), 0);
  EXPECT_EQ(found, 0);
  delete looseFace;
  delete face;
  delete skin;
  delete body;
}

// An entity standing for a surface group (type 3) above a skin.
class SurfaceGroup : public CC5Entity {
public:
  explicit SurfaceGroup(CC5Entity* parent) : CC5Entity(CC5Entity::kNoRecord, parent) {}
  int GetType() const override { return 3; }
};

TEST(Topology, ReferencePlaneSkins) {
  EntityTable e;
  const int plane = e.AddBare(200);
  std::vector<int> faces;
  for (int k = 0; k < 3; ++k) {
    CgmLoopData d{};
    d.Values = Words({1, 1, 0});
    const int loop = e.Add(521, d, {});
    faces.push_back(e.Add(512, CgmFaceData{1}, {plane, loop}));
  }
  const int three = AddSkin(e, faces, {1, 1, 1, 1, 1}, 3);
  const int two = AddSkin(e, {faces[0], faces[1]}, {1, 1, 1, 1}, 2);
  SurfaceGroup group(&e.Part());
  // Three faces whose boxes reach past 99999.99999 (here the presets of
  // loops without edges) in a surface group: the planes of an axis system.
  CC5Skin set(three, &group);
  EXPECT_EQ(set.IsReferencePlaneSet(), 1);
  CC5Skin pair(two, &group);
  EXPECT_EQ(pair.IsReferencePlaneSet(), 0);
  CC5Skin loose(three, &e.Part());
  EXPECT_EQ(loose.IsReferencePlaneSet(), 0);
  // Such a skin is not descended: only its own begin and end run.
  Visits v;
  Factory factory(&v);
  e.Part().SetExportFactory(&factory);
  EXPECT_EQ(set.Traverse(), 1);
  const std::vector<std::string> want = {"+1300", "-1300"};
  EXPECT_EQ(v.log, want);
  e.Part().SetExportFactory(nullptr);
}

// The axis system of three reference planes: origin and x, y from face 0's
// plane, z from face 1's plane's v direction; other skins give 0.
TEST(Topology, ReferencePlaneAxisSystem) {
  EntityTable e;
  const int xy = e.Add(200, CgmPlaneData{{1, 2, 3}, {1, 0, 0}, {0, 1, 0}, 1.0, 1.0, -5, 5, -5, 5});
  const int yz = e.Add(200, CgmPlaneData{{1, 2, 3}, {0, 1, 0}, {0, 0, 1}, 1.0, 1.0, -5, 5, -5, 5});
  const int zx = e.Add(200, CgmPlaneData{{1, 2, 3}, {0, 0, 1}, {1, 0, 0}, 1.0, 1.0, -5, 5, -5, 5});
  std::vector<int> faces;
  for (const int plane : {xy, yz, zx}) {
    CgmLoopData d{};
    d.Values = Words({1, 1, 0});
    const int loop = e.Add(521, d, {});
    faces.push_back(e.Add(512, CgmFaceData{1}, {plane, loop}));
  }
  const int three = AddSkin(e, faces, {1, 1, 1, 1, 1}, 3);
  const int two = AddSkin(e, {faces[0], faces[1]}, {1, 1, 1, 1}, 2);
  SurfaceGroup group(&e.Part());
  CC5Skin set(three, &group);
  double origin[3] = {0, 0, 0}, x[3] = {0, 0, 0}, y[3] = {0, 0, 0}, z[3] = {0, 0, 0};
  ASSERT_EQ(set.GetAxisSystem(origin, x, y, z), 1);
  const double want[4][3] = {{1, 2, 3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const double* got[4] = {origin, x, y, z};
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(got[i][k], want[i][k]) << i << " " << k;
  CC5Skin pair(two, &group);
  EXPECT_EQ(pair.GetAxisSystem(origin, x, y, z), 0);
  EXPECT_EQ(set.GetAxisSystem(nullptr, x, y, z), 0);
}

TEST(Topology, VisualColourOfFaces) {
  SolidFixture s;
  V5FileContext* c = s.e.Part().GetFileContext();
  CC5Solid solid(s.solid, &s.e.Part());
  CC5Body* body = solid.GetBody(0);
  CC5Skin* skin = body->GetSkin(0);
  CC5Face* face = skin->GetFace(0);
  ASSERT_NE(face, nullptr);
  int rgb[3] = {0, 0, 0};
  int found = 7;
  c->ReadSpecifications = 0;
  EXPECT_EQ(face->GetVisualColor(rgb, &found), -1);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(rgb[0], -1);
  c->ReadSpecifications = 1;
  c->ReadGraphicProperties = 1;
  // A body's face: without the part container's block the attribution
  // answers 0, 0, 0 with source 0, not found.
  EXPECT_EQ(face->GetVisualColor(rgb, &found), 1);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(rgb[0], 0);
  EXPECT_EQ(rgb[2], 0);
  // Under a surface group, unbounded: the group's line colour, white by default.
  SurfaceGroup group(&s.e.Part());
  skin->SetOwner(&group);
  EXPECT_EQ(face->GetVisualColor(rgb, &found), 1);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(rgb[0], 255);
  EXPECT_EQ(rgb[2], 255);
  // Without an owner: -2.
  CC5PlanarFace lone(face->GetRecordIndex(), &s.e.Part());
  lone.SetOwner(nullptr);
  EXPECT_EQ(lone.GetVisualColor(rgb, &found), -2);
  bool ids = face->GetCellIds(&found, nullptr);
  EXPECT_FALSE(ids);
  EXPECT_EQ(found, 0);
  CC5Object* id = reinterpret_cast<CC5Object*>(1);
  EXPECT_FALSE(face->GetPersistentID(&id));
  EXPECT_EQ(id, nullptr);
  delete face;
  delete skin;
  delete body;
}

}  // namespace
