// Linked-entity matching: the id comparison and the edge test as tables, and
// the walks over our writer's cube read back at release index 10, with face
// identifiers given by a table (one id per face record).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/annotations/CC5LinkedEntityInside.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/product/CC5ObjectCollection.h"
#include "reader/features/CC5PersistentIDInside.h"
#include "reader/file/CgmQueries.h"
#include "catv5/reader/CC5Group.h"
#include "catv5/reader/CC5Topology.h"
#include "tests/SessionSupport.h"
#include "tests/reader/annotations/AnnotationSpecFixture.h"
#include "tools/v5demo/SolidModels.h"
#include "reader/geometry/CC5EntityHelpers.h"

namespace {

using Ids = std::vector<std::vector<std::int32_t>>;

// Flat storage behind a CC5LinkedIds.
struct IdList {
  // Flattens the id lists into one word array plus one (start, length) pair per id: {{9}, {4, 5}}
  // gives words 9, 4, 5 and ranges (0, 1), (1, 2). The view borrows both vectors of this object,
  // so the object has to stay in place, unchanged, for as long as its view is used.
  explicit IdList(const Ids& ids, bool present = true) {
    for (const auto& id : ids) {
      // The start is the word count before this id is appended, so the range has to be recorded
      // ahead of the insert. An empty id still gets a range, of length 0.
      ranges.emplace_back(static_cast<int>(words.size()), static_cast<int>(id.size()));
      words.insert(words.end(), id.begin(), id.end());
    }
    // The pointers are taken after the last append, because a growing vector may move its storage
    // and leave earlier pointers dangling.
    view.words = words.data();
    view.ranges = ranges.data();
    view.count = static_cast<int>(ranges.size());
    // Kept apart from the count so that a row can tell "no id at all" (absent, count 0) from "one
    // id without words" (present, count 1, length 0). The first shares with nothing, the second
    // shares with another empty id.
    view.present = present;
  }
  std::vector<std::int32_t> words;
  std::vector<std::pair<int, int>> ranges;
  CC5LinkedIds view;
};

// The expected value is 1 as soon as one id of a equals one id of b in both length and words,
// whatever their positions: {{9}, {4, 5}} against {{4, 5}, {8}} matches through the second id of a
// and the first of b.
TEST(LinkedEntityMatching, SharePersistentIdTable) {
  struct Row {
    const char* what;
    Ids a;
    bool aPresent;
    Ids b;
    bool bPresent;
    int expected;
  };
  const Row rows[] = {
      {"equal single ids", {{1, 2, 3}}, true, {{1, 2, 3}}, true, 1},
      {"word counts differ", {{1, 2}}, true, {{1, 2, 3}}, true, 0},
      {"a word differs", {{1, 2, 4}}, true, {{1, 2, 3}}, true, 0},
      {"two empty ids share", {{}}, true, {{}}, true, 1},
      {"empty against words", {{}}, true, {{7}}, true, 0},
      {"a has none", {}, false, {{1}}, true, 0},
      {"b has none", {{1}}, true, {}, false, 0},
      {"second id of a, first of b", {{9}, {4, 5}}, true, {{4, 5}, {8}}, true, 1},
      {"no pair matches", {{9}, {4, 5}}, true, {{4, 6}, {8}}, true, 0},
  };
  for (const Row& r : rows) {
    IdList a(r.a, r.aPresent), b(r.b, r.bPresent);
    EXPECT_EQ(CC5ShareIds(a.view, b.view), r.expected) << r.what;
  }
}

// Meets are replayed in order for the probes a and b. The first face met on an edge can't pass
// yet; the second passes when the two probes match the two faces in either order. With probes 1
// and 3, edge 7 met by faces 1, 2 and 3 fails each time, since face 3 comes too late to count;
// with probes 1 and 2 the third meet repeats the pass of the first two.
TEST(LinkedEntityMatching, EdgeTestUsesTheFirstTwoFacesOnly) {
  // A probe shares an id with a face when they are the same number.
  const auto share = [](int x, int face) { return face != 0 && x == face; };
  struct Meet {
    std::int32_t edge;
    int face;
    bool passes;
  };
  struct Row {
    const char* what;
    int a, b;
    std::vector<Meet> meets;
  };
  const Row rows[] = {
      {"a boundary edge met once", 1, 1, {{7, 1, false}}},
      {"shared by the probes' faces", 1, 2, {{7, 1, false}, {7, 2, true}}},
      {"probes in the other order", 2, 1, {{7, 1, false}, {7, 2, true}}},
      {"one probe on another face", 1, 3, {{7, 1, false}, {7, 2, false}}},
      {"third face not tested", 1, 3, {{7, 1, false}, {7, 2, false}, {7, 3, false}}},
      {"third meet passes again", 1, 2, {{7, 1, false}, {7, 2, true}, {7, 3, true}}},
      {"edges apart", 1, 2, {{7, 1, false}, {8, 2, false}, {8, 1, true}, {9, 5, false}}},
  };
  for (const Row& r : rows) {
    // A new table for each row, since it remembers the faces met per edge from one call to the
    // next. In the last row the meets of edge 8 (faces 2, then 1) pass although edge 7 was met
    // before them with face 1 alone.
    CC5LinkedEdgeTable<int> table;
    for (const Meet& m : r.meets) EXPECT_EQ(table.Meet(m.edge, m.face, r.a, r.b, share), m.passes) << r.what;
  }
}

// Face ids by record: one id {record, 5} per face, or the ids a table gives.
class TableIds : public CC5LinkedIdSource {
public:
  // Makes a new id object on each call, which the caller has to delete. Anything but a face gets
  // null, as does every entity while none is set.
  CC5PersistentID* GetPersistentId(CC5Entity* entity) override {
    // Counted ahead of the filter, so null answers count too, and a total of 0 means that the
    // source was not asked at all.
    ++queries;
    if (none || dynamic_cast<CC5Face*>(entity) == nullptr) return nullptr;
    auto* id = new CC5PersistentIDInside(0);
    const auto it = table.find(entity->GetRecordIndex());
    // The default id starts with the record index, so two different face records can't share one
    // by accident; a shared id has to come from the table.
    if (it == table.end()) {
      id->AppendId(entity->GetRecordIndex());
      id->AppendId(5);
    } else {
      for (std::int32_t w : it->second) id->AppendId(w);
    }
    return id;
  }
  // Ids by face record index. Fill it before the first lookup: ResolveFaceByPersistentId counts
  // six queries over six calls, so an id that was read once is not asked for again.
  std::map<std::int32_t, std::vector<std::int32_t>> table;
  bool none = false;
  int queries = 0;
};

// Keeps one chain of entities from the part down to the six faces. Each level is made from the one
// above it, so a parent has to outlive its children, also those that a test makes itself.
class LinkedEntityCubeTest : public test::SessionTest {
protected:
  // Writes the cube, closes the file, reads it back and walks down to the faces. A failed ASSERT
  // here keeps the test body from running, while TearDown still runs and may meet members that are
  // null.
  void SetUp() override {
    test::SessionTest::SetUp();
    const std::string path = out.File("cube.CATPart");
    K7RBodyProp body;
    body.bodyType = 2;
    ASSERT_EQ(module->InitializeCATPart(&body, static_cast<K7RV5Rx>(10)), 0);
    // CreateV5File is handed a writable buffer, so it gets its own copy of the name and path stays
    // unchanged for the read back.
    std::string file = path;
    ASSERT_GT(module->CreateV5File(file.data(), false), 0);
    v5demo::WriteSolid(v5demo::Handles(), v5demo::Cube(), "Cube");
    ASSERT_EQ(module->CloseV5File(0), 1);
    CC5ReadOptions options;
    options.ReadGeometry = 1;
    options.ReadSpecifications = 1;
    // Starts at a value other than the expected 0, so the check below proves that the constructor
    // wrote the status.
    int type = -3;
    part = std::make_unique<CC5PartInside>(path.c_str(), nullptr, &type, &options, 0);
    ASSERT_EQ(type, 0);
    ASSERT_FALSE(part->LoadFailed());
    const V5FileContext* c = part->GetFileContext();
    // Each top record is turned into a group that is freed at the end of its turn unless it is the
    // solid group, whose ownership moves to the fixture. There is no early exit: with several
    // solid groups the last one would be kept.
    for (int i = 0; i < c->Type500Count; ++i) {
      std::unique_ptr<CC5Entity> g(CC5CreateGroupForRecord(c->Type500Records[i], part.get()));
      if (g != nullptr && g->GetType() == kCC5SolidGroupType) solidGroup.reset(static_cast<CC5Group*>(g.release()));
    }
    ASSERT_NE(solidGroup, nullptr);
    std::unique_ptr<CC5Entity> solid(NewSolid());
    ASSERT_NE(solid, nullptr);
    ASSERT_EQ(solid->GetType(), kCC5SolidType);
    solidEntity = std::move(solid);
    body_.reset(static_cast<CC5Solid*>(solidEntity.get())->GetBody(0));
    ASSERT_NE(body_, nullptr);
    skin.reset(body_->GetSkin(0));
    ASSERT_NE(skin, nullptr);
    // The tests index the faces up to faces[4] and the loop below reads indices 0 to 5, so a
    // different count has to stop the set-up here.
    ASSERT_EQ(skin->GetFaceCount(), 6);
    for (int f = 0; f < 6; ++f) faces.emplace_back(skin->GetFace(f));
  }
  // The solid of the group, made on its child record (the group's factory
  // has no solid maker yet).
  CC5Entity* NewSolid() {
    // The caller owns the returned solid in both cases. Should the group start to supply its child
    // itself, this branch takes over and the lines below are no longer reached.
    CC5Entity* child = solidGroup->GetChild(0);
    if (child != nullptr) return child;
    // A negative record means that there is no child and gives null. Otherwise the solid is made
    // with the fixture's group as its owner, so it may not outlive that group.
    const int record = CgmGetChild(solidGroup->GetRecordIndex(), 0, part->GetFileContext());
    return record >= 0 ? new CC5Solid(record, solidGroup.get()) : nullptr;
  }
  // Frees from the leaves up, since each object was made from the next one in this list, and the
  // part goes last because the groups were made on it. This is done here and not left to the
  // destructors because the base TearDown has to come after it.
  void TearDown() override {
    faces.clear();
    skin.reset();
    body_.reset();
    solidEntity.reset();
    solidGroup.reset();
    part.reset();
    test::SessionTest::TearDown();
  }
  // Keeps the order and any duplicates of the results, so comparing with a vector checks sequence
  // and count as well as membership.
  static std::vector<std::int32_t> Records(const CC5LinkedEntityInside& link) {
    std::vector<std::int32_t> r;
    for (const auto& e : link.GetResults()) r.push_back(e->GetRecordIndex());
    return r;
  }

  std::unique_ptr<CC5PartInside> part;
  std::unique_ptr<CC5Group> solidGroup;
  std::unique_ptr<CC5Entity> solidEntity;
  std::unique_ptr<CC5Body> body_;
  std::unique_ptr<CC5Skin> skin;
  std::vector<std::unique_ptr<CC5Face>> faces;
};

TEST_F(LinkedEntityCubeTest, GroupsAreRetainedOnce) {
  CC5LinkedEntityInside link;
  link.LoadPartGroups(part.get());
  ASSERT_TRUE(link.GroupsLoaded());
  ASSERT_EQ(link.GetSolidGroups().size(), 1u);
  EXPECT_EQ(link.GetSolidGroups()[0]->GetRecordIndex(), solidGroup->GetRecordIndex());
  for (const auto& g : link.GetOtherGroups()) EXPECT_NE(g->GetType(), kCC5SolidGroupType);
  // The number of other groups is not fixed by the test, so it is noted here and has to be the
  // same after the second load.
  const std::size_t others = link.GetOtherGroups().size();
  link.LoadPartGroups(part.get());
  EXPECT_EQ(link.GetSolidGroups().size(), 1u);
  EXPECT_EQ(link.GetOtherGroups().size(), others);
}

TEST_F(LinkedEntityCubeTest, OwningGroupAndPartSolidSearch) {
  CC5LinkedEntityInside link;
  link.LoadPartGroups(part.get());
  const std::int32_t g = solidGroup->GetRecordIndex();
  for (const auto& f : faces) {
    EXPECT_EQ(link.FindOwningGroup(f.get(), kCC5LinkFaces, nullptr, false), g);
    // With the last argument true the search is confined to the group passed in: without a group
    // it answers 0 although a retained group holds the face, and with the solid group, on the next
    // line, it finds the face again.
    EXPECT_EQ(link.FindOwningGroup(f.get(), kCC5LinkFaces, nullptr, true), 0);
    EXPECT_EQ(link.FindOwningGroup(f.get(), kCC5LinkFaces, solidGroup.get(), true), g);
    EXPECT_EQ(FindInSolidGroup(kCC5LinkFaces, f.get(), solidGroup.get()), g);
    std::shared_ptr<CC5Entity> f1, f2;
    std::vector<std::shared_ptr<CC5Entity>> owners;
    EXPECT_EQ(FindInPartSolids(f.get(), kCC5LinkFaces, part.get(), link.GetIdSource(), &f1, &f2, &owners), g);
    ASSERT_NE(f1, nullptr);
    // Compared by record index and not by pointer, because the walk makes its own entity on the
    // face's record.
    EXPECT_EQ(f1->GetRecordIndex(), f->GetRecordIndex());
    EXPECT_EQ(f2, nullptr);
    // The face's parents outlive the walk: group, solid, body and skin.
    EXPECT_EQ(owners.size(), 4u);
    ASSERT_NE(f1->GetOwner(), nullptr);
    EXPECT_EQ(f1->GetOwner()->GetType(), kCC5SkinType);
    // Reading an id from the found face exercises its chain of parents, which owners keeps alive.
    // The id is a new object that belongs to the caller, hence the delete.
    delete CC5LinkedIdSource().GetPersistentId(f1.get());
    // Differs from the first call in the null owners list and in f1 being set already, and it
    // answers 0 although the solid holds the face.
    EXPECT_EQ(FindInPartSolids(f.get(), kCC5LinkFaces, part.get(), link.GetIdSource(), &f1, &f2, nullptr), 0);
  }
  // The skin is no face of the solids.
  EXPECT_EQ(FindInSolidGroup(kCC5LinkFaces, skin.get(), solidGroup.get()), 0);
  EXPECT_EQ(link.FindOwningGroup(nullptr, kCC5LinkFaces, nullptr, false), 0);
}

TEST_F(LinkedEntityCubeTest, ResolveFaceByPersistentId) {
  // Declared ahead of the link, which is given a pointer to it, so that the source is destroyed
  // after the link.
  TableIds ids;
  CC5LinkedEntityInside link(&ids);
  link.LoadPartGroups(part.get());
  const std::int32_t g = solidGroup->GetRecordIndex();
  // The answer is the record of the group that added entities in that call. Each face has an id of
  // its own, so each of the six calls adds one face and answers the solid group.
  for (const auto& f : faces) EXPECT_EQ(link.ResolveFace(f.get(), part.get(), nullptr), g);
  std::vector<std::int32_t> expected;
  for (const auto& f : faces) expected.push_back(f->GetRecordIndex());
  EXPECT_EQ(Records(link), expected);
  // Each face record's id was queried once in the call.
  EXPECT_EQ(ids.queries, 6);
  // Already in the list: nothing more, so no group added entities.
  EXPECT_EQ(link.ResolveFace(faces[0].get(), part.get(), nullptr), 0);
  EXPECT_EQ(link.GetResults().size(), 6u);
}

TEST_F(LinkedEntityCubeTest, ResolveFaceWithASolidGroupAnswersZero) {
  TableIds ids;
  CC5LinkedEntityInside link(&ids);
  link.LoadPartGroups(part.get());
  // A 0 here does not mean that nothing was found: with a solid group passed in, the face is still
  // appended, as the next line checks. Look at the results and not at the answer.
  EXPECT_EQ(link.ResolveFace(faces[2].get(), part.get(), link.GetSolidGroups()[0].get()), 0);
  EXPECT_EQ(Records(link), std::vector<std::int32_t>{faces[2]->GetRecordIndex()});
}

TEST_F(LinkedEntityCubeTest, SharedIdsAppendEveryFaceThatCarriesThem) {
  TableIds ids;
  // Faces 1 and 4 carry the same id: resolving face 1 gives both.
  ids.table[faces[1]->GetRecordIndex()] = {42, 43};
  ids.table[faces[4]->GetRecordIndex()] = {42, 43};
  CC5LinkedEntityInside link(&ids);
  link.LoadPartGroups(part.get());
  EXPECT_EQ(link.ResolveFace(faces[1].get(), part.get(), nullptr), solidGroup->GetRecordIndex());
  EXPECT_EQ(Records(link), (std::vector<std::int32_t>{faces[1]->GetRecordIndex(), faces[4]->GetRecordIndex()}));
}

TEST_F(LinkedEntityCubeTest, NoIdsMatchNothing) {
  TableIds ids;
  ids.none = true;
  CC5LinkedEntityInside link(&ids);
  link.LoadPartGroups(part.get());
  EXPECT_EQ(link.ResolveFace(faces[0].get(), part.get(), nullptr), 0);
  EXPECT_TRUE(link.GetResults().empty());
  std::uint8_t flag = 7;
  // The face is compared with itself and still shares nothing, so a match rests on ids and not on
  // identity. The flag starts at 7 to show that the call writes the 0.
  EXPECT_EQ(link.SharePersistentId(faces[0].get(), faces[0].get(), &flag), 0);
  EXPECT_EQ(flag, 0);
}

// Each row takes another way through CollectEntity. A skin taken as found gives its six faces at
// once; otherwise its faces count because the retained solid group holds them, even without ids.
// The solid taken alone depends on ids: six faces with them, none without.
TEST_F(LinkedEntityCubeTest, CollectEntityPasses) {
  struct Row {
    const char* what;
    bool takeAsFound;
    bool ids;
    bool solid;
    std::size_t count;
  };
  const Row rows[] = {
      {"skin as found", true, false, false, 6},
      {"skin faces held by the retained solid group", false, false, false, 6},
      {"solid matched by persistent id", false, true, true, 6},
      {"solid without ids", false, false, true, 0},
  };
  for (const Row& r : rows) {
    TableIds ids;
    ids.none = !r.ids;
    CC5LinkedEntityInside link(&ids);
    link.LoadPartGroups(part.get());
    // Made anew for each row, because the shared pointer passed to CollectEntity takes over its
    // ownership.
    CC5Entity* made = r.solid ? NewSolid() : body_->GetSkin(0);
    ASSERT_NE(made, nullptr) << r.what;
    // A solid under a result group would stand for the group: taken alone.
    if (r.solid) made->SetOwner(nullptr);
    // The fresh entity hangs under the fixture's chain, which outlives the link.
    link.CollectEntity(std::shared_ptr<CC5Entity>(made), part.get(), nullptr, r.takeAsFound);
    EXPECT_EQ(link.GetResults().size(), r.count) << r.what;
    // A set of records as large as the result list proves that the faces are distinct and not one
    // face repeated.
    std::set<std::int32_t> records;
    for (const auto& e : link.GetResults()) {
      EXPECT_GE(e->GetType(), 1200) << r.what;
      EXPECT_LE(e->GetType(), 1251) << r.what;
      records.insert(e->GetRecordIndex());
    }
    EXPECT_EQ(records.size(), r.count) << r.what;
  }
}

TEST_F(LinkedEntityCubeTest, OtherEntitiesAreAppendedUnchanged) {
  CC5LinkedEntityInside link;
  link.LoadPartGroups(part.get());
  // The raw pointer is kept for the identity check only; from the next line on, the shared pointer
  // owns the face.
  CC5Entity* face = skin->GetFace(3);
  link.CollectEntity(std::shared_ptr<CC5Entity>(face), part.get(), nullptr, false);
  ASSERT_EQ(link.GetResults().size(), 1u);
  EXPECT_EQ(link.GetResults()[0].get(), face);
  // The handed-out list keeps the owners the entities need.
  std::vector<std::shared_ptr<CC5Entity>> entities, owners;
  link.TakeResults(&entities, &owners);
  EXPECT_EQ(entities.size(), 1u);
  EXPECT_TRUE(link.GetResults().empty());
}

TEST_F(LinkedEntityCubeTest, AResultGroupChildGivesItsGroup) {
  // The rule under test holds for groups that are result objects, so on any other group the
  // expectations below would say nothing.
  if (solidGroup->IsResult(0) != 1) GTEST_SKIP() << "the cube's solid group is no result object";
  CC5LinkedEntityInside link;
  for (int i = 0; i < 2; ++i)
    link.CollectEntity(std::shared_ptr<CC5Entity>(NewSolid()), part.get(), nullptr, false);
  // Two solids made separately on one record give two entries: this way of collecting does not
  // drop duplicates, unlike ResolveFace, which adds nothing for a face already listed.
  ASSERT_EQ(link.GetResults().size(), 2u);
  for (const auto& e : link.GetResults()) {
    EXPECT_EQ(e->GetType(), kCC5SolidGroupType);
    EXPECT_EQ(e->GetRecordIndex(), solidGroup->GetRecordIndex());
    // The group stands by itself, without an owner, although the solid it was derived from hangs
    // under the fixture's group.
    EXPECT_EQ(e->GetOwner(), nullptr);
  }
}

}  // namespace

namespace {

// Letters pair up into bytes, high half first, with 'A' as 0 and 'P' as 15: "AC" is 2 and "PP" is
// 255. Bytes 2, 3, 4, 5 are joined least significant first: 2 + 3*256 + 4*65536 + 5*16777216 =
// 84148994. Four bytes of 255 give -1.
TEST(LinkedEntityConnector, DecodeTable) {
  struct Row {
    const char* text;
    int result;
    std::int32_t tag;
  };
  const Row rows[] = {
      {"ABACADAEAF!", 1, 84148994},  // bytes 1, 2, 3, 4, 5: tag from 2, 3, 4, 5
      {"ABACADAEAFP", 1, 84148994},  // the eleventh letter is no part of the tag
      {"PPPPPPPPPP!", 1, -1},
      {"ABACAD!EAF!", 0, 0},         // stops early at '!'
      {"ABACAD1EAF!", 0, 0},         // stops early below 'A'
      {"ABACADAEAQ!", 0, 0},         // a letter beyond 'P'
      {"ABACADAEAF", 0, 0},          // ten characters
      {"ABACADAEAF!!", 0, 0},        // twelve
      {"", 0, 0},
  };
  for (const Row& r : rows) {
    // Reset for each row, so a rejected text also has to leave the tag at 0 and not a half-decoded
    // value.
    std::int32_t tag = 0;
    EXPECT_EQ(CC5DecodeConnectorTag(r.text, &tag), r.result) << r.text;
    EXPECT_EQ(tag, r.tag) << r.text;
  }
  EXPECT_EQ(CC5DecodeConnectorTag(nullptr, nullptr), 0);
}

// Link bytes: 22 bytes of header, then records of a 16-bit little-endian
// length and its text; a length may be forced.
std::vector<std::uint8_t> ConnectorBytes(const std::vector<std::string>& texts, int forcedLength = -1) {
  std::vector<std::uint8_t> b(22, 0xEE);
  for (const std::string& t : texts) {
    // A forced length changes the length field alone; the text is still stored at its real size,
    // which is how a record can claim more bytes than follow it.
    const std::size_t n = forcedLength >= 0 ? static_cast<std::size_t>(forcedLength) : t.size();
    b.push_back(static_cast<std::uint8_t>(n & 0xFF));
    b.push_back(static_cast<std::uint8_t>(n >> 8));
    b.insert(b.end(), t.begin(), t.end());
  }
  return b;
}

// A marker counts from the fifth character on: "abcd2(S1" has it at index 4 and is taken,
// "2(S.more" has it at index 0 and is not. A record that isn't taken, or is empty, is stepped
// over; a length that runs past the end gives null.
TEST(LinkedEntityConnector, ShapeConnectorScanTable) {
  struct Row {
    const char* what;
    std::vector<std::string> texts;
    int forcedLength;
    const char* expected;
  };
  const Row rows[] = {
      {"coded name", {"xxxxEFGCHCFAAyy"}, -1, "xxxxEFGCHCFAAyy"},
      {"readable edge name after a record not taken", {"abcdefg", "Brp:2(E,1A)"}, -1, "Brp:2(E,1A)"},
      {"readable solid name", {"....2(S(E,1))"}, -1, "....2(S(E,1))"},
      {"2(S within the first four characters only", {"2(S.more"}, -1, nullptr},
      {"first record taken wins", {"abcd2(S1", "abcd2(S2"}, -1, "abcd2(S1"},
      {"length below 4", {"2(S"}, -1, nullptr},
      {"length past the end", {"abcd2(S1"}, 200, nullptr},
      {"length 0xFFFF", {"abcd2(S1"}, 0xFFFF, nullptr},
      {"length 0", {"", "abcd2(S1"}, -1, "abcd2(S1"},
  };
  for (const Row& r : rows) {
    const std::vector<std::uint8_t> b = ConnectorBytes(r.texts, r.forcedLength);
    char* text = CC5ScanShapeConnector(b.data(), b.size());
    if (r.expected == nullptr) {
      EXPECT_EQ(text, nullptr) << r.what;
    } else {
      ASSERT_NE(text, nullptr) << r.what;
      EXPECT_STREQ(text, r.expected) << r.what;
    }
    // The returned text comes from the C heap and belongs to the caller. Rows that expect null get
    // here as well, which free accepts.
    std::free(text);
  }
  // Fewer than 22 bytes, and every cut of a record: nothing, no over-read.
  const std::vector<std::uint8_t> whole = ConnectorBytes({"abcd2(S1"});
  // The whole is 22 + 2 + 8 = 32 bytes, so the cuts run from 0 to 31: within the header, between
  // the two length bytes, and up to one byte short of the full text.
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    std::vector<std::uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_EQ(CC5ScanShapeConnector(part.data(), part.size()), nullptr) << cut;
  }
}

TEST(LinkedEntityConnector, RecordReadAdvancesTheOffset) {
  const std::vector<std::uint8_t> b = ConnectorBytes({"abcdefg", "ab"});
  std::size_t offset = 22;
  // A non-null marker that must not be dereferenced; it shows that the call itself sets the text
  // to null for a record it steps over.
  char* text = reinterpret_cast<char*>(1);
  EXPECT_EQ(CC5LinkedEntityInside::ReadShapeConnectorRecord(b.data(), b.size(), &text, &offset), 1);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(offset, 22u + 2 + 7);
  // Offsets run 22, 31 (2 + 7 bytes), 35 (2 + 2 bytes), and 35 is the end of the bytes. A
  // stepped-over record still answers 1; the 0 at the end, with the offset left alone, is what
  // stops a scan.
  EXPECT_EQ(CC5LinkedEntityInside::ReadShapeConnectorRecord(b.data(), b.size(), &text, &offset), 1);
  EXPECT_EQ(offset, b.size());
  EXPECT_EQ(CC5LinkedEntityInside::ReadShapeConnectorRecord(b.data(), b.size(), &text, &offset), 0);
  EXPECT_EQ(offset, b.size());
}

}  // namespace

namespace {

// A "_ShapeConnector" link record of the texts, as the scan tests lay it out.
CUtByteBlock* ShapeRecord(const std::vector<std::string>& texts) {
  const std::vector<std::uint8_t> b = ConnectorBytes(texts);
  auto* r = new CUtByteBlock(static_cast<int>(b.size()));
  std::memcpy(r->array->data, b.data(), b.size());
  r->length = static_cast<int>(b.size());
  return r;
}

// The text after "Geometry:" of a named link becomes the name, or the tag with a null name when it
// is eleven decodable letters. With no such link the shape connector is read, and its text stays a
// name even at eleven characters. When neither gives anything, the name passed in is kept.
TEST(LinkedEntityConnector, ReadConnectorNameTable) {
  struct Row {
    const char* what;
    const char* technoText;  // null: no "_TechnoLinkAttr"
    bool named;
    std::vector<std::string> shape;  // empty: no "_ShapeConnector"
    const char* expectedName;        // "=" : the earlier text stays
    std::int32_t expectedTag;
  };
  const Row rows[] = {
      {"three letters stay a name", "Part1!Geometry:ABC", true, {}, "ABC", 0},
      {"eleven letters become the tag", "x Geometry:ABACADAEAF!", true, {}, nullptr, 84148994},
      {"no Geometry: leaves the text", "Part1!ABC", true, {}, "=", 0},
      {"an unnamed link reads the shape connector", "Geometry:ABC", false, {"abcd2(E,1)"}, "abcd2(E,1)", 0},
      {"the coded marker within the first four characters", nullptr, false, {"zz", "EFGCHCFAAB!"}, "=", 0},
      {"shape connector of eleven letters", nullptr, false, {"ABAC2(S,AF!"}, "ABAC2(S,AF!", 0},
      {"nothing found", nullptr, false, {"abcdefgh"}, "=", 0},
  };
  for (const Row& r : rows) {
    annot_test::SpecModel m;
    CC5SpecObject* f = m.Feature(5, 8, 131);
    if (r.technoText != nullptr) {
      CC5SpecAttribute* a = annot_test::SpecModel::Attribute(f, "_TechnoLinkAttr", nullptr);
      // The flag decides whether the link text counts: the fourth row has a "Geometry:" text but
      // is not named, so its shape connector supplies the name.
      a->SetNamedLinkFlag(r.named ? 1 : 0);
      a->SetLinkText(r.technoText);
    }
    if (!r.shape.empty()) annot_test::SpecModel::Attribute(f, "_ShapeConnector", nullptr)->AddLink(ShapeRecord(r.shape));
    // Allocated with malloc because the call may replace the text and whatever is left is freed
    // below; the 6 bytes are "early" and its terminator.
    char* name = static_cast<char*>(std::malloc(6));
    std::memcpy(name, "early", 6);
    std::int32_t tag = 0;
    CC5LinkedEntityInside::ReadConnectorName(f, &name, &tag);
    if (r.expectedName == nullptr) {
      EXPECT_EQ(name, nullptr) << r.what;
    } else {
      ASSERT_NE(name, nullptr) << r.what;
      EXPECT_STREQ(name, std::strcmp(r.expectedName, "=") == 0 ? "early" : r.expectedName) << r.what;
    }
    EXPECT_EQ(tag, r.expectedTag) << r.what;
    std::free(name);
  }
}

}  // namespace

namespace {

// The feature of the part container whose first B-rep scope leads to the
// cube's solid group, or null.
CC5SpecObject* SolidFeature(CC5PartInside& part, std::int32_t solidRecord) {
  CC5SpecBlock* features = part.GetBrepHolder()->blocks.blockTable[1];
  FeatureInterpretationContext* context = part.GetFeatureContext();
  if (features == nullptr || context == nullptr || part.GetBrepBlock() == nullptr) return nullptr;
  const int n = CC5SpecBlock::GetFeatureCount(features);
  for (int i = 0; i < n; ++i) {
    CC5SpecObject* f = CC5SpecBlock::GetFeature(features, i);
    CC5MfBrpScope* scope = CC5MfBrpBlock::GetScopeByFeatureTag(part.GetBrepBlock(), CC5SpecObject::GetTag(f), 0, false);
    if (scope == nullptr) continue;
    // The group found here belongs to the context and is not freed. It is another object than the
    // fixture's group, which is why the records are compared and not the pointers.
    CC5Entity* g = context->FindGroup(CC5MfBrpScope::GetFirstCellTag(scope));
    if (g != nullptr && g->GetRecordIndex() == solidRecord) return f;
  }
  return nullptr;
}

std::vector<std::int32_t> CollectionRecords(CC5ObjectCollection* c, std::vector<int>* types) {
  std::vector<std::int32_t> r;
  int n = 0;
  c->GetCount(n);
  for (int i = 0; i < n; ++i) {
    CC5Object* o = nullptr;
    c->GetObject(i, o);
    auto* e = dynamic_cast<CC5Entity*>(o);
    // A missing object or one that is no entity is listed as -1, so positions still line up with
    // the collection and the mismatch shows up in the comparison.
    r.push_back(e != nullptr ? e->GetRecordIndex() : -1);
    if (types != nullptr) types->push_back(e != nullptr ? e->GetType() : -1);
  }
  return r;
}

}  // namespace

TEST_F(LinkedEntityCubeTest, PartModeEntitiesOfTheSolidFeature) {
  CC5SpecBlock* features = part->GetBrepHolder()->blocks.blockTable[1];
  ASSERT_EQ(CC5SpecBlock::IsLoaded(features), 1);
  CC5SpecObject* feature = SolidFeature(*part, solidGroup->GetRecordIndex());
  ASSERT_NE(feature, nullptr);
  {
    // The group's child is a solid of the result solid group: the support
    // pass collects a new solid group on the group's record.
    CC5LinkedEntityInside link(feature, part.get(), features, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(link.IsPartMode());
    // Starts as a non-null pointer of the wrong type, to be compared but not dereferenced, so the
    // null check proves that the call cleared it.
    CC5Product* product = reinterpret_cast<CC5Product*>(&link);
    EXPECT_EQ(link.GetProduct(&product), 19);
    EXPECT_EQ(product, nullptr);
    // Asked twice with equal answers, and the link's own list is empty after each call: the
    // results go to a collection that the caller owns, and nothing piles up between queries.
    for (int call = 0; call < 2; ++call) {
      CC5ObjectCollection* c = nullptr;
      ASSERT_EQ(link.GetEntities(part.get(), &c), 1);
      ASSERT_NE(c, nullptr);
      std::unique_ptr<CC5ObjectCollection> owned(c);
      std::vector<int> types;
      EXPECT_EQ(CollectionRecords(c, &types), std::vector<std::int32_t>{solidGroup->GetRecordIndex()});
      EXPECT_EQ(types, std::vector<int>{kCC5SolidGroupType});
      EXPECT_TRUE(link.GetResults().empty());
    }
    // Starts non-null again, so that the null check shows the output is cleared on the failing
    // path too.
    CC5ObjectCollection* c = reinterpret_cast<CC5ObjectCollection*>(&link);
    EXPECT_EQ(link.GetEntities(nullptr, &c), 0);
    EXPECT_EQ(c, nullptr);
  }
  {
    // Persistent ids change nothing: the group rule comes before any match.
    TableIds ids;
    CC5LinkedEntityInside link(feature, part.get(), features, nullptr, nullptr, nullptr, nullptr, &ids);
    CC5ObjectCollection* c = nullptr;
    ASSERT_EQ(link.GetEntities(part.get(), &c), 1);
    std::unique_ptr<CC5ObjectCollection> owned(c);
    EXPECT_EQ(CollectionRecords(c, nullptr), std::vector<std::int32_t>{solidGroup->GetRecordIndex()});
    EXPECT_EQ(ids.queries, 0);
  }
  {
    // A feature without a B-rep scope resolves to nothing; without a loaded
    // container the link is no part link.
    CC5SpecObject* other = nullptr;
    const int n = CC5SpecBlock::GetFeatureCount(features);
    for (int i = 0; i < n && other == nullptr; ++i) {
      CC5SpecObject* f = CC5SpecBlock::GetFeature(features, i);
      if (CC5MfBrpBlock::GetScopeByFeatureTag(part->GetBrepBlock(), CC5SpecObject::GetTag(f), 0, false) == nullptr) other = f;
    }
    ASSERT_NE(other, nullptr);
    CC5LinkedEntityInside link(other, part.get(), features, nullptr, nullptr, nullptr, nullptr);
    CC5ObjectCollection* c = nullptr;
    EXPECT_EQ(link.GetEntities(part.get(), &c), 0);
    EXPECT_EQ(c, nullptr);
    // Only the container argument differs from the first link of this test: a null there turns
    // part mode off, yet the link still holds its source feature.
    CC5LinkedEntityInside connector(feature, part.get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(connector.IsPartMode());
    EXPECT_EQ(connector.GetSourceFeature(), feature);
  }
}
