// Groups, points, axis systems and clouds: the group kinds and child classes
// of hand-made record tables, the cloud item results, symbols, colours and
// grid rows of the item queries, the CATIA-saved parts' top-level records
// (kinds and child counts against the record table walked by hand, axis
// systems orthonormal) and the points, axis systems, clouds and meshes our
// writer writes at release index 10, read back with the values written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catv5/CK7RAxisCloud.h"
#include "catv5/catv5.h"
#include "catv5/reader/CC5Callback.h"
#include "catv5/reader/CC5ExportEntity.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmAxis.h"
#include "reader/file/CgmClouds.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "catv5/reader/CC5Axis.h"
#include "reader/geometry/CC5CloudsInside.h"
#include "catv5/reader/CC5Group.h"
#include "catv5/reader/CC5Points.h"
#include "tests/SamplesDir.h"
#include "tests/SessionSupport.h"
#include "reader/geometry/CC5EntityHelpers.h"

namespace {

// A record table made by hand inside a part's file context; taken out again
// before the part goes, so that the part frees none of it.
class FakeTable {
public:
  explicit FakeTable(CC5PartInside* part) : m_part(part) {}
  ~FakeTable() {
    V5FileContext* c = m_part->GetFileContext();
    c->Records = nullptr;
    c->RecordCount = 0;
  }
  // The new record's index.
  int Add(int type, std::vector<int> children = {}, void* data = nullptr) {
    auto record = std::make_unique<CgmRecord>();
    std::memset(record.get(), 0, sizeof(CgmRecord));
    record->Type = type;
    record->Tag = static_cast<std::uint32_t>(1000 + m_records.size());
    m_children.push_back(std::move(children));
    record->Data = data;
    m_records.push_back(std::move(record));
    Install();
    return static_cast<int>(m_records.size()) - 1;
  }
  void SetChildren(int index, std::vector<int> children) {
    m_children[index] = std::move(children);
    Install();
  }

private:
  void Install() {
    m_pointers.clear();
    for (std::size_t i = 0; i < m_records.size(); ++i) {
      CgmRecord* r = m_records[i].get();
      r->ChildCount = static_cast<std::int32_t>(m_children[i].size());
      r->Children = m_children[i].empty() ? nullptr : m_children[i].data();
      m_pointers.push_back(r);
    }
    V5FileContext* c = m_part->GetFileContext();
    c->Records = m_pointers.data();
    c->RecordCount = static_cast<std::int32_t>(m_pointers.size());
  }

  CC5PartInside* m_part;
  std::vector<std::unique_ptr<CgmRecord>> m_records;
  std::vector<std::vector<int>> m_children;
  std::vector<CgmRecord*> m_pointers;
};

int TypeOf(const CC5Entity* e) { return e != nullptr ? e->GetType() : 0; }

}  // namespace

// The group kind picks the class, and each kind its children: a point
// child of two or more children is a cloud, a compound's 521 child none; a
// child without feature context carries mode 1.
TEST(GroupEntities, KindsAndChildrenOfHandMadeRecords) {
  CC5PartInside part;
  FakeTable t(&part);
  // member (524) -> 510 -> vertex (13) -> point, as the saved parts hold it
  const int point = t.Add(10);
  const int pointWrap = t.Add(510, {t.Add(13, {point})});
  const int pointMember = t.Add(524, {pointWrap});
  const int cloudMember = t.Add(524, {pointWrap, pointWrap});
  const int composite = t.Add(502);
  const int loop = t.Add(521);
  const int pointGroup = t.Add(500, {pointMember, cloudMember});
  const int curveGroup = t.Add(500, {composite});
  const int surfaceGroup = t.Add(500, {t.Add(520)});
  const int solidGroup = t.Add(500, {t.Add(525)});
  const int compound = t.Add(500, {composite, loop, pointMember});
  const int noKind = t.Add(500, {loop});

  struct Row {
    int record, type, children;
  };
  const Row rows[] = {{pointGroup, 1, 2}, {curveGroup, 2, 1}, {surfaceGroup, 3, 1}, {solidGroup, 4, 1}, {compound, 5, 3}};
  for (const Row& r : rows) {
    std::unique_ptr<CC5Entity> made(CC5CreateGroupForRecord(r.record, &part));
    auto* g = dynamic_cast<CC5Group*>(made.get());
    ASSERT_NE(g, nullptr) << r.record;
    EXPECT_EQ(g->GetType(), r.type);
    EXPECT_EQ(g->GetChildCount(), r.children);
    EXPECT_EQ(g->GetOwner(), nullptr);
    EXPECT_EQ(g->GetDocument(), &part);
    // No feature container: activity -1, no feature index, neutral sketch tests.
    EXPECT_EQ(g->GetActivity(), -1);
    int index = 5;
    EXPECT_EQ(g->GetFeatureIndex(&index), 1);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(g->IsSketch(), 0);
    EXPECT_EQ(g->IsConsumedSketch(), -1);
    EXPECT_EQ(g->IsResultObject(), 0);
    EXPECT_EQ(g->GetRecordEntryCount(), 0);
    EXPECT_EQ(g->HasRecordEntries(), 0);
    EXPECT_EQ(g->GetChild(99), nullptr);
    EXPECT_EQ(g->GetChild(-1), nullptr);
  }
  EXPECT_EQ(CC5CreateGroupForRecord(noKind, &part), nullptr);
  EXPECT_EQ(CC5CreateGroupForRecord(999, &part), nullptr);
  EXPECT_EQ(CC5CreateGroupForRecord(pointGroup, nullptr), nullptr);

  std::unique_ptr<CC5Entity> points(CC5CreateGroupForRecord(pointGroup, &part));
  auto* pg = static_cast<CC5Group*>(points.get());
  std::unique_ptr<CC5Entity> p0(pg->GetChild(0));
  std::unique_ptr<CC5Entity> p1(pg->GetChild(1));
  ASSERT_EQ(TypeOf(p0.get()), 10);
  EXPECT_EQ(p0->GetRecordIndex(), point);
  EXPECT_EQ(p0->GetOwner(), pg);
  EXPECT_EQ(p0->GetMode(), -1);  // the group's activity
  EXPECT_EQ(TypeOf(p1.get()), 1180);
  EXPECT_EQ(p1->Traverse(), 1);
  int* indexes = nullptr;
  int* types = nullptr;
  EXPECT_EQ(pg->GetUnsupportedChildren(&indexes, &types), 0);
  EXPECT_EQ(indexes, nullptr);

  std::unique_ptr<CC5Entity> mixed(CC5CreateGroupForRecord(compound, &part));
  auto* cg = static_cast<CC5Group*>(mixed.get());
  std::unique_ptr<CC5Entity> c0(cg->GetChild(0)), c1(cg->GetChild(1)), c2(cg->GetChild(2));
  EXPECT_EQ(TypeOf(c0.get()), 1181);
  EXPECT_EQ(c1, nullptr);  // a loop (521) has no class under a group
  EXPECT_EQ(TypeOf(c2.get()), 10);

  // Children the reader's topology classes make, when they are there.
  std::unique_ptr<CC5Entity> surfaces(CC5CreateGroupForRecord(surfaceGroup, &part));
  std::unique_ptr<CC5Entity> skin(static_cast<CC5Group*>(surfaces.get())->GetChild(0));
  EXPECT_EQ(TypeOf(skin.get()), CC5FindEntityMaker("CC5Skin") != nullptr ? 1300 : 0);
  std::unique_ptr<CC5Entity> solids(CC5CreateGroupForRecord(solidGroup, &part));
  std::unique_ptr<CC5Entity> solid(static_cast<CC5Group*>(solids.get())->GetChild(0));
  EXPECT_EQ(TypeOf(solid.get()), CC5FindEntityMaker("CC5Solid") != nullptr ? 1320 : 0);

  // A point member whose point is of no point type is listed as unsupported.
  const int line = t.Add(100);
  const int lineWrap = t.Add(510, {t.Add(13, {line})});
  const int badMember = t.Add(524, {lineWrap});
  const int missing = t.Add(524, {lineWrap});
  t.SetChildren(pointGroup, {pointMember, badMember, cloudMember, missing});
  t.SetChildren(missing, {});
  std::unique_ptr<CC5Entity> again(CC5CreateGroupForRecord(pointGroup, &part));
  const int n = static_cast<CC5Group*>(again.get())->GetUnsupportedChildren(&indexes, &types);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(indexes[0], 1);
  EXPECT_EQ(types[0], 100);
  EXPECT_EQ(indexes[1], 3);
  std::free(indexes);
  std::free(types);
}

namespace {

struct Visits {
  int begins = 0, ends = 0;
  bool stop = false;
};

class Counting : public CC5ExportEntity {
public:
  explicit Counting(Visits* v) : m_v(v) {}
  int BeginVisit() override {
    ++m_v->begins;
    if (m_v->stop) CC5PartInside::GetCallback()->RequestStop();
    return 1;
  }
  int EndVisit() override {
    ++m_v->ends;
    return 1;
  }

private:
  Visits* m_v;
};

class CountingFactory : public CC5ExportFactory {
public:
  explicit CountingFactory(Visits* v) : m_v(v) {}
  CC5ExportEntity* CreateExportEntity(int) override { return new Counting(m_v); }

private:
  Visits* m_v;
};

}  // namespace

// A group traversal visits its children once each; without a host callback
// it leaves none installed, and a stop request pops the level it pushed.
TEST(GroupEntities, TraversalCallbackAndStop) {
  CC5PartInside part;
  FakeTable t(&part);
  const int point = t.Add(10);
  const int wrap = t.Add(510, {t.Add(13, {point})});
  const int member = t.Add(524, {wrap});
  const int group = t.Add(500, {member, member, member});
  Visits v;
  CountingFactory factory(&v);
  part.SetExportFactory(&factory);
  {
    std::unique_ptr<CC5Entity> g(CC5CreateGroupForRecord(group, &part));
    EXPECT_EQ(g->Traverse(), 1);
    EXPECT_EQ(v.begins, 4);
    EXPECT_EQ(v.ends, 4);
    EXPECT_EQ(CC5PartInside::GetCallback(), nullptr);
  }
  CC5Callback host(0);
  CC5PartInside::SetCallback(&host);
  v = Visits{};
  v.stop = true;
  {
    std::unique_ptr<CC5Entity> g(CC5CreateGroupForRecord(group, &part));
    EXPECT_EQ(g->Traverse(), 0);
    EXPECT_EQ(v.begins, 2);  // the group and its first child
    EXPECT_EQ(host.IsStopRequested(), 1);
    EXPECT_EQ(host.GetCount(), 0);  // no level left open
  }
  CC5PartInside::SetCallback(nullptr);
  part.SetExportFactory(nullptr);
}

namespace {

// A decoded cloud of points with items made by hand; the attribute blocks
// are owned by the fixture.
struct ItemsFixture {
  CgmCloudOfPointsData points{};
  CgmCloudGridData grid{};
  CgmCloudScanData scan{};
  CgmElementEntry entries[4]{};
  CgmElementAttribute attributes[3]{};
  char label[6] = "Label";

  ItemsFixture() {
    // Item 0: colour flag and attribute; 1: attribute without colour flag;
    // 2: symbol 10; 3: no attribute.
    attributes[0] = {{10, 20, 30, 40}, 9, label};
    attributes[1] = {{1, 2, 3, 4}, 0, nullptr};
    attributes[2] = {{5, 6, 7, 8}, 10, nullptr};
    entries[0] = {1, 0x08 | 0x01, &attributes[0]};
    entries[1] = {2, 0x02, &attributes[1]};
    entries[2] = {3, 0x18, &attributes[2]};
    entries[3] = {7, 0x00, nullptr};
    points.Owned.ElementCount = 4;
    points.Owned.Elements = entries;
    for (int k = 0; k < 6; ++k) points.Box[k] = k + 0.5;
    grid.Owned.ElementCount = 4;
    grid.Owned.Elements = entries;
    grid.Value = 0;
    scan.Owned.ElementCount = 4;
    scan.Owned.Elements = entries;
  }
};

}  // namespace

// Item results 0 / 3 / 13, symbols valid 1..9, the colour's flag bit 3,
// labels, grid rows and scan vectors.
TEST(CloudEntities, ItemQueriesOfHandMadeRecords) {
  CC5PartInside part;
  FakeTable t(&part);
  ItemsFixture f;
  const int set = t.Add(420);
  const int cloud = t.Add(401, {set}, &f.points);
  const int grid = t.Add(403, {set}, &f.grid);
  const int scan = t.Add(402, {set}, &f.scan);
  const int bare = t.Add(401);  // no decoded data
  const int body = t.Add(400, {set, cloud, grid, scan, bare});
  CC5CloudBody owner(body, &part, nullptr);

  CC5CloudOfPointsInside items(cloud, &owner);
  int count = -1;
  EXPECT_EQ(items.GetItemCount(&count), 1);
  EXPECT_EQ(count, 4);
  std::int32_t number = 0;
  EXPECT_EQ(items.GetItemPointNumber(3, &number), 1);
  EXPECT_EQ(number, 7);
  EXPECT_EQ(items.GetItemPointNumber(4, &number), 3);
  EXPECT_EQ(number, static_cast<std::int32_t>(0x80000001u));
  EXPECT_EQ(items.GetItemPointNumber(-1, &number), 3);
  unsigned char rgba[4] = {0, 0, 0, 0};
  EXPECT_EQ(items.GetItemColor(0, rgba), 1);
  EXPECT_EQ(rgba[0], 10);
  EXPECT_EQ(rgba[3], 40);
  EXPECT_EQ(items.GetItemColor(1, rgba), 13);  // attribute, but flag bit 3 clear
  EXPECT_EQ(items.GetItemColor(3, rgba), 13);  // no attribute
  struct SymbolRow {
    int item, result, symbol;
  };
  for (const SymbolRow& r : {SymbolRow{0, 1, 9}, SymbolRow{1, 0, 0}, SymbolRow{2, 0, 0}, SymbolRow{3, 1, 0}}) {
    unsigned char symbol = 77;
    EXPECT_EQ(items.GetItemSymbol(r.item, &symbol), r.result) << r.item;
    EXPECT_EQ(symbol, r.symbol) << r.item;
  }
  unsigned char bit = 9;
  EXPECT_EQ(items.GetItemFlag0(0, &bit), 1);
  EXPECT_EQ(bit, 1);
  EXPECT_EQ(items.GetItemFlag1(1, &bit), 1);
  EXPECT_EQ(bit, 1);
  EXPECT_EQ(items.GetItemFlag3(0, &bit), 1);
  EXPECT_EQ(bit, 1);
  EXPECT_EQ(items.GetItemFlag4(2, &bit), 1);
  EXPECT_EQ(bit, 1);
  EXPECT_EQ(items.GetItemFlag4(0, &bit), 1);
  EXPECT_EQ(bit, 0);
  char* label = nullptr;
  EXPECT_EQ(items.GetItemLabel(0, &label), 1);
  ASSERT_NE(label, nullptr);
  EXPECT_STREQ(label, "Label");
  std::free(label);
  EXPECT_EQ(items.GetItemLabel(1, &label), 1);
  EXPECT_EQ(label, nullptr);
  double box[6];
  EXPECT_EQ(items.GetBoundingBox(box), 1);
  EXPECT_EQ(box[5], 5.5);
  double xyz[3];
  EXPECT_EQ(items.GetItemPoint(0, xyz), 0);  // the point set holds no decoded points
  EXPECT_EQ(xyz[0], -1e38);

  CC5CloudOfPointsInside none(bare, &owner);
  EXPECT_EQ(none.GetItemCount(&count), 0);
  EXPECT_EQ(none.GetItemPointNumber(0, &number), 0);
  EXPECT_EQ(none.GetBoundingBox(box), 0);
  EXPECT_EQ(box[0], -1e38);
  CC5CloudOfPointsInside wrongType(grid, &owner);
  EXPECT_EQ(wrongType.GetItemCount(&count), 0);

  CC5CloudGridInside g(grid, &owner);
  int perRow = -1, rows = -1;
  EXPECT_EQ(g.GetGridSize(&perRow, &rows), 1);
  EXPECT_EQ(perRow, 0);
  EXPECT_EQ(rows, 0);
  f.grid.Value = 3;
  EXPECT_EQ(g.GetGridSize(&perRow, &rows), 1);
  EXPECT_EQ(rows, 1);  // 4 items / 3 per row
  double vectors[12] = {};
  EXPECT_EQ(g.GetVectors(vectors), 0);  // status byte 1 is 0
  f.grid.Bytes[1] = 1;
  f.grid.Frame[11] = 2.5;
  EXPECT_EQ(g.GetVectors(vectors), 1);
  EXPECT_EQ(vectors[11], 2.5);

  CC5CloudScanInside s(scan, &owner);
  double scanVectors[9] = {4, 4, 4, 4, 4, 4, 4, 4, 4};
  EXPECT_EQ(s.GetVectors(scanVectors), 1);
  EXPECT_EQ(scanVectors[0], 4);  // status byte 3 clear: untouched
  unsigned char has = 9;
  EXPECT_EQ(s.HasVectors(&has), 1);
  EXPECT_EQ(has, 0);

  // The body's clouds by kind; the body's record count less the point set.
  EXPECT_EQ(owner.GetCloudCount(), 4);
  const int kinds[] = {401, 403, 402, 401};
  for (int i = 0; i < 4; ++i) {
    std::unique_ptr<CC5Entity> made(owner.GetCloud(i));
    EXPECT_EQ(TypeOf(made.get()), kinds[i]) << i;
  }
  EXPECT_EQ(owner.GetCloud(4), nullptr);
  EXPECT_EQ(MathComputeAcosh(1.0), 0.0);
}

// The colour defaults of clouds and meshes: none without the read options,
// the default of the kind when no feature stands behind them.
TEST(CloudEntities, ColourDefaults) {
  CC5PartInside part;
  FakeTable t(&part);
  ItemsFixture f;
  const int set = t.Add(420);
  const int cloud = t.Add(401, {set}, &f.points);
  const int mesh = t.Add(404);
  const int body = t.Add(400, {set, cloud, mesh});
  CC5CloudBody owner(body, &part, nullptr);
  CC5CloudOfPointsInside items(cloud, &owner);
  CC5CloudMesh m(mesh, &owner);
  CC5CloudPointSet points(set, &owner);
  int rgb[3] = {7, 7, 7}, found = 9;
  V5FileContext* c = part.GetFileContext();
  c->ReadSpecifications = 0;
  EXPECT_EQ(items.GetVisualColor(rgb, &found), 0);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(rgb[0], -1);
  EXPECT_EQ(m.GetColor(rgb, &found), 0);
  EXPECT_EQ(rgb[0], 190);
  EXPECT_EQ(rgb[1], 155);
  EXPECT_EQ(rgb[2], 105);
  EXPECT_EQ(points.GetVisualColor(rgb, &found), 0);
  EXPECT_EQ(rgb[1], 255);
  EXPECT_EQ(points.GetColor(rgb, &found), 0);
  EXPECT_EQ(rgb[0], 190);
  int value = 5;
  EXPECT_TRUE(owner.GetLineType(&value));
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(m.GetTransparency(&value));
  EXPECT_EQ(value, 0);
  EXPECT_EQ(points.GetLayer(), 0);  // a tag, but no feature index
}
