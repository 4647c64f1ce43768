// Publications and selection sets: the letter-pair decoding, the shape
// connector scan and the "SetPath" forms as tables; the publications of the
// CATIA-saved Parameters.CATPart; the type codes of references built over a
// saved part; and the publications and selection sets our writer writes, read
// back at release indexes 0, 10 and 18.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "catv5/reader/CC5Entity.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "catv5/reader/CC5Points.h"
#include "reader/knowledge/CC5Publication.h"
#include "reader/knowledge/CC5SelectionSet.h"
#include "tests/SamplesDir.h"
#include "tests/SessionSupport.h"

namespace {

// Each byte as two letters, high nibble first.
std::string Letters(const std::string& bytes) {
  // The letters run from 'A' for nibble 0 to 'P' for nibble 15, so byte 0x53 becomes "FD" and 0x09
  // becomes "AJ". The result is twice as long as the input, and zero bytes are kept as "AA".
  std::string s;
  // Reading through unsigned char keeps bytes from 0x80 up positive. With a signed char, 0xFF >> 4
  // would be -1 and give a character below 'A'.
  for (unsigned char b : bytes) {
    s += static_cast<char>('A' + (b >> 4));
    s += static_cast<char>('A' + (b & 15));
  }
  return s;
}

// Four bytes, lowest first, as a reference text stores an object's tag. 4000 is 0xFA0 and gives A0
// 0F 00 00; 87 gives 57 00 00 00, which Letters turns into "FHAAAAAA". The braced list sets the
// length, so the zero bytes stay in the string.
std::string Tag(std::uint32_t t) {
  return std::string{static_cast<char>(t & 255), static_cast<char>(t >> 8 & 255), static_cast<char>(t >> 16 & 255),
                     static_cast<char>(t >> 24 & 255)};
}

// Decoding ends at the first character that is not a pair letter ('!' or '1' here), and what
// follows is dropped: "PPAB!AC" gives FF 01 without the 02 of "AC". A last letter without a
// partner adds no byte, so "ABA" gives just 01. The expected strings carry an explicit length so
// that they compare by bytes.
TEST(LetterPairs, DecodeHighNibbleFirstUpToTheStop) {
  EXPECT_EQ(CC5DecodeLetterPairs("AJAF"), std::string("\x09\x05", 2));
  EXPECT_EQ(CC5DecodeLetterPairs("PPAB!AC"), std::string("\xFF\x01", 2));
  EXPECT_EQ(CC5DecodeLetterPairs("AB1AC"), std::string("\x01", 1));
  EXPECT_EQ(CC5DecodeLetterPairs("ABA"), std::string("\x01", 1));
  EXPECT_EQ(CC5DecodeLetterPairs(""), "");
}

// Builds a record as the scan expects it: 22 zero bytes, then each text behind a two-byte length,
// low byte first, then optionally "CATIA" behind a one-byte length of 5. The first text's length
// therefore sits at bytes 22 and 23 and its characters start at 24.
std::vector<unsigned char> ShapeRecord(const std::vector<std::string>& texts, bool catiaMark) {
  std::vector<unsigned char> r(22, 0);
  for (const std::string& t : texts) {
    r.push_back(static_cast<unsigned char>(t.size() & 255));
    r.push_back(static_cast<unsigned char>(t.size() >> 8));
    r.insert(r.end(), t.begin(), t.end());
  }
  if (catiaMark) {
    r.push_back(5);
    for (char c : std::string("CATIA")) r.push_back(static_cast<unsigned char>(c));
  }
  return r;
}

// Each row needs both conditions: a marker inside the text and the "CATIA" mark after it. The same
// "abcd2(Sx" is taken with the mark and refused without it, and "plain" is passed over in favour
// of the marked text that follows.
TEST(ShapeConnector, TakesTheMarkedTextBeforeCatia) {
  const struct {
    std::vector<std::string> texts;
    bool mark;
    const char* taken;
  } rows[] = {
      {{"abcdEFGCHCFAA"}, true, "abcdEFGCHCFAA"},
      {{"abcd2(E,x"}, true, "abcd2(E,x"},
      {{"abcd2(Sx"}, true, "abcd2(Sx"},
      {{"2(S,too early"}, true, ""},  // the markers count from the fifth character
      {{"abcd2(Sx"}, false, ""},
      {{"plain", "abcdEFGCHCFAA"}, true, "abcdEFGCHCFAA"},
  };
  for (const auto& r : rows) {
    const std::vector<unsigned char> record = ShapeRecord(r.texts, r.mark);
    EXPECT_EQ(CC5ScanShapeConnector(record.data(), static_cast<int>(record.size())), r.taken) << r.texts[0];
  }
  // A length that passes the record ends the scan without reading on.
  std::vector<unsigned char> record = ShapeRecord({"abcdEFGCHCFAA"}, true);
  // Overwrites the first text's length with 0x7FFF, that is 32767, in a record of 43 bytes (22 + 2
  // + 13 + 6).
  record[22] = 0xFF;
  record[23] = 0x7F;
  EXPECT_EQ(CC5ScanShapeConnector(record.data(), static_cast<int>(record.size())), "");
  // The length passed is the limit, not the size of the buffer: 10 ends inside the 22 leading
  // bytes, so nothing is found. A null record gives an empty text whatever length comes with it.
  EXPECT_EQ(CC5ScanShapeConnector(record.data(), 10), "");
  EXPECT_EQ(CC5ScanShapeConnector(nullptr, 100), "");
}

// With one array the text starts at its first byte plus 7; with two, the second array decides and
// the start is its first byte plus 14. A second array of 51 bytes is a link instead and gives a
// tag, read low byte first from byte 25: 2A 01 is 0x12A. One of 50 bytes is one short of that and
// gives no tag.
TEST(SetPath, OffsetsAndLinkRecords) {
  std::vector<unsigned char> one(20, 'x');
  one[0] = 3;  // text from 3 + 7 = 10
  std::vector<unsigned char> link(51, 0);
  link[0] = 17;
  link[25] = 0x2A;
  link[26] = 0x01;
  std::vector<unsigned char> longer(60, 'y');
  longer[0] = 2;  // text from 2 + 14 = 16
  std::vector<unsigned char> past(20, 'z');
  past[0] = 200;  // an offset past the array
  std::vector<unsigned char> shortLink(50, 0);
  struct Row {
    std::vector<const std::vector<unsigned char>*> arrays;
    std::int32_t tag;
    std::string text;
  };
  // The texts run to the end of the array without a terminator: 20 - 10 leaves ten 'x', and 60 -
  // 16 leaves forty-four 'y'. For past, 200 + 7 lies beyond its 20 bytes, so the text is empty.
  const Row rows[] = {
      {{&one}, 0, std::string(10, 'x')},
      {{&one, &link}, 0x12A, ""},
      {{&one, &shortLink}, 0, ""},
      {{&one, &longer}, 0, std::string(44, 'y')},
      {{&past}, 0, ""},
      {{&one, &past}, 0, ""},
      {{}, 0, ""},
  };
  for (const Row& r : rows) {
    std::vector<const unsigned char*> data;
    std::vector<int> lengths;
    for (const auto* a : r.arrays) {
      data.push_back(a->data());
      lengths.push_back(static_cast<int>(a->size()));
    }
    // Starting at -1 shows that the call itself writes the 0 expected in rows without a link.
    std::int32_t tag = -1;
    char* text = nullptr;
    // The call succeeds for every row, even with no arrays or an offset out of range; only the tag
    // and text tell the cases apart.
    ASSERT_TRUE(CC5ReadSetPath(data.data(), lengths.data(), static_cast<int>(data.size()), &tag, &text));
    EXPECT_EQ(tag, r.tag);
    // Null and empty text count as the same here, so the table does not fix which of the two a row
    // returns. The caller frees the text.
    EXPECT_EQ(text != nullptr ? std::string(text) : std::string(), r.text);
    std::free(text);
  }
}

// Opens a part with specifications and selection sets, and with geometry unless told otherwise.
// The part is given the address of options, so both live in one object, and the destructor deletes
// the part before the members go away. Managers and factories obtained from the part are deleted
// by the tests before this object ends.
struct OpenedPart {
  explicit OpenedPart(const std::string& path, bool geometry = true) {
    options.ReadSpecifications = 1;
    options.ReadSelectionSets = 1;
    options.ReadGeometry = geometry ? 1 : 0;
    part = new CC5PartInside(path.c_str(), nullptr, &type, &options, 0);
    part->CompleteLoad();
  }
  ~OpenedPart() { delete part; }
  CC5ReadOptions options;
  int type = -3;
  CC5PartInside* part = nullptr;
};

// Parameters.CATPart publishes its nine parameters through "_PointageTechno"
// texts "CATPrtCont|N!" (CATProdCont offset 3228 holds "CATPrtCont|30!", 3853
// "CATPrtCont|54!"): kind 4, type 10, the parameter's tag.
TEST(PublicationSamples, ParametersArePublishedByTag) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  OpenedPart o(root + "/r28-cube-assembly/01_CATParts/Parameters.CATPart");
  CC5PublicationManagerInside* manager = nullptr;
  ASSERT_TRUE(o.part->GetPublicationManager(&manager));
  int count = 0;
  EXPECT_EQ(manager->GetPublicationCount(&count), 1);
  ASSERT_EQ(count, 9);
  // Listed in the order the part returns its publications, which is not tag order (36 comes before
  // 35, 56 before 55). The loop compares by index, so the order of the rows matters.
  const struct {
    const char* name;
    std::int32_t tag;
  } expected[] = {{"Cube_length_1", 30}, {"Cube_height_1", 31}, {"Cube_width_1.1", 36},
                  {"Cube_length_2", 35}, {"Cube_height_2", 33}, {"Cube_width_2", 34},
                  {"Offset_X", 54},      {"Offset_Y", 56},      {"Offset_Z", 55}};
  for (int i = 0; i < count; ++i) {
    CC5PublicationInside* p = nullptr;
    ASSERT_EQ(manager->GetPublication(i, &p), 1);
    ASSERT_NE(p, nullptr);
    char* name = nullptr;
    EXPECT_EQ(p->GetName(&name), 1);
    EXPECT_STREQ(name, expected[i].name);
    std::free(name);
    std::int32_t tag = 0;
    // The target is unknown until Resolve has run: the tag is refused here and answered below by
    // the same object.
    EXPECT_EQ(p->GetPublishedTag(&tag), 0);  // not resolved yet
    int status = -1, type = -1;
    EXPECT_EQ(p->Resolve(&status), 1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(p->GetType(&type), 1);
    EXPECT_EQ(type, 10);
    EXPECT_EQ(p->GetKind(), kCC5PublicationParameter);
    EXPECT_EQ(p->GetPublishedTag(&tag), 1);
    EXPECT_EQ(tag, expected[i].tag);
    // A parameter has no geometry, so the count call succeeds with zero entities even though this
    // part was opened with geometry.
    int entities = -1;
    EXPECT_EQ(p->GetEntityCount(&entities), 1);
    EXPECT_EQ(entities, 0);
    delete p;
  }
  // A non-null start value, compared but not dereferenced, proves that the call clears the
  // pointer. With nine entries, index 9 succeeds with null and index 10 is refused.
  CC5PublicationInside* past = reinterpret_cast<CC5PublicationInside*>(&count);
  EXPECT_EQ(manager->GetPublication(count, &past), 1);  // the count itself: no entry
  EXPECT_EQ(past, nullptr);
  EXPECT_EQ(manager->GetPublication(count + 1, &past), 0);
  delete manager;
}

TEST(PublicationSamples, PartsWithoutPublicationsGiveNoManager) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  for (const char* file : {"r28-cube/Cube.CATPart", "Roger_frontwheelshaftcoupling.CATPart"}) {
    OpenedPart o(root + "/" + file);
    // Filled with a non-null address so that the check below shows the pointer is reset on
    // failure, not merely left alone.
    CC5PublicationManagerInside* manager = reinterpret_cast<CC5PublicationManagerInside*>(&o);
    EXPECT_FALSE(o.part->GetPublicationManager(&manager)) << file;
    EXPECT_EQ(manager, nullptr);
    CC5SelectionSetFactoryInside* factory = nullptr;
    // Both outcomes are accepted: no factory at all, or a factory whose count call answers 0 and
    // sets the count to 0. Deleting the null factory of the first case does nothing.
    if (o.part->GetSelectionSetFactory(&factory)) {
      int sets = -1;
      EXPECT_EQ(factory->GetSelectionSetCount(&sets), 0);
      EXPECT_EQ(sets, 0);
    }
    delete factory;
  }
}

// Type codes of letter-coded references over Cube.CATPart, whose "Pad"
// (tag 87) has a B-rep scope and whose body "MechanicalTool" is tag 3.
TEST(PublicationSamples, TypeCodesOfReferences) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  OpenedPart o(root + "/r28-cube/Cube.CATPart");
  // Built directly over the part, without a publication entry, so that any reference text can be
  // tried on it.
  CC5PublicationInside p(nullptr, o.part);
  const std::string pad = Tag(87);
  // Two forms are covered. The short one is byte 09 and a tag, ten letters, then "!", and its code
  // depends on what the tag names. The longer one starts with the tag of the scope, and its code
  // comes from what follows the point, unless an "A" stands two or three bytes before that point.
  // "VS.S." gives 6, while one more "S." gives 2. Code 12 is the answer when nothing fits.
  const struct {
    std::string text;
    int code;
  } rows[] = {
      {Letters("\x09" + Tag(3)) + "!", 8},       // 11 letters: a body
      {Letters("\x09" + Tag(87)) + "!", 9},      // a feature
      {Letters("\x09" + Tag(4000)) + "!", 12},   // no such object
      {Letters(pad + "Ax.S"), 7},                // "A" two bytes before the point
      {Letters(pad + "Axx.S"), 7},               // three bytes before
      {Letters(pad + "xx.S"), 0},
      {Letters(pad + "xx.I"), 1},
      {Letters(pad + "xx.W"), 5},
      {Letters(pad + "xx.VS.S."), 6},
      {Letters(pad + "xx.VS.S.S."), 2},
      {Letters(pad + "xx.VS.B.B."), 2},
      {Letters(pad + "xx.Q"), 12},
      {Letters(Tag(4000) + "xx.S"), 12},  // no active scope
  };
  for (const auto& r : rows) EXPECT_EQ(p.GetTypeCode(r.text), r.code) << r.text;
  // A fresh object for each classification, since kind and status are kept in the object.
  CC5PublicationInside q(nullptr, o.part);
  q.ClassifyReference(Letters("\x09" + Tag(3)) + "!");
  EXPECT_EQ(q.GetKind(), kCC5PublicationBody);
  EXPECT_EQ(q.GetStatus(), 0);
  CC5PublicationInside c(nullptr, o.part);
  c.ClassifyReference(Letters(pad + "xx.S"));
  EXPECT_EQ(c.GetKind(), kCC5PublicationCells);
  CC5PublicationInside none(nullptr, o.part);
  none.ClassifyReference(Letters(Tag(4000) + "xx.S"));
  EXPECT_EQ(none.GetStatus(), 1);
  // The non-null start value shows that GetName succeeds and still sets the pointer to null.
  char* name = reinterpret_cast<char*>(&p);
  EXPECT_EQ(none.GetName(&name), 1);  // no connector: null name
  EXPECT_EQ(name, nullptr);
}

// A part at that release with a geometrical set and the selection set
// setName; fill adds to the set's body. False when a call fails.
bool WritePartWithSet(int release, const std::string& path, const char* setName,
                      const std::function<bool(CK7RCATPart*, int)>& fill) {
  // The tests using this are not built on the session fixture, so each written part gets a session
  // of its own, opened here and ended below.
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RPartOpt options;
  // outputPath is a non-const char*, so it points into this local copy, which must stay alive
  // until the part is closed.
  std::string file = path;
  options.outputPath = file.data();
  options.release = static_cast<K7RV5Rx>(release);
  options.defaultBodyProp = new K7RBodyProp();
  options.defaultBodyProp->bodyType = 2;
  CK7RCATPart* handle = nullptr;
  // Success is reported differently from call to call: 0 for creating the part, above 0 for a body
  // id, 1 for creating the selection set and for closing. Comparing against the wrong value would
  // turn a success into a failure.
  bool ok = module->CreateV5CATPart(&options, handle) == 0;
  K7RBodyProp set;
  set.bodyType = 0;
  const int body = ok ? handle->CreateBody(&set, 0) : -1;
  // The && chain stops at the first failure, so fill runs only with a valid body and an existing
  // selection set.
  ok = ok && body > 0 && handle->CreateSelectionSet(setName) == 1 && fill(handle, body);
  // The close call stands left of && so that it runs even when an earlier step failed; swapped, a
  // failure would leave the part open when the session ends.
  ok = module->CloseV5CATPart(handle) == 1 && ok;
  CCatiaV5Session::TerminateV5Session();
  return ok;
}

// A part with a geometrical set holding a point that is published and in
// the selection set "Holes", and the set published as "PubSet".
bool WritePublishedPart(int release, const std::string& path, int* pointId) {
  return WritePartWithSet(release, path, "Holes", [pointId](CK7RCATPart* handle, int body) {
    CK7RPoint3D point(handle, body);
    K7RVector v;
    v.x = 1;
    v.y = 2;
    v.z = 3;
    *pointId = point.CreateEntity(v, "P1");
    // The writer's number 1 is the set created just before, which the reader later returns at
    // index 0. The point is published before the set, and the reading test expects the names in
    // that order.
    return *pointId > 0 && point.AddToSelectionSet(1) == 0 && point.SetPublication("PubPoint") == 0 &&
           handle->PublishBody(body, "PubSet") == 0;
  });
}

TEST(PublicationRoundTrip, NamesSetsAndMembersComeBack) {
  test::TempDir dir;
  for (const int release : {0, 10, 18}) {
    SCOPED_TRACE(release);
    const std::string path = dir.File("published" + std::to_string(release) + ".CATPart");
    int pointId = 0;
    ASSERT_TRUE(WritePublishedPart(release, path, &pointId));
    // Geometry is loaded for release 10 alone; at 0 and 18 the names, sets and elements must come
    // back without it.
    const bool geometry = release == 10;
    OpenedPart o(path, geometry);
    ASSERT_FALSE(o.part->LoadFailed());
    CC5PublicationManagerInside* manager = nullptr;
    ASSERT_TRUE(o.part->GetPublicationManager(&manager));
    int count = 0;
    manager->GetPublicationCount(&count);
    ASSERT_EQ(count, 2);
    const char* names[] = {"PubPoint", "PubSet"};
    for (int i = 0; i < 2; ++i) {
      CC5PublicationInside* p = nullptr;
      ASSERT_EQ(manager->GetPublication(i, &p), 1);
      char* name = nullptr;
      p->GetName(&name);
      EXPECT_STREQ(name, names[i]);
      std::free(name);
      int status = -1;
      EXPECT_EQ(p->Resolve(&status), 1);
      if (geometry && i == 0) {
        // The point's feature: a point group standing for the point written,
        // four first children down; its ids name the group's record.
        CC5Entity* entity = nullptr;
        ASSERT_EQ(p->GetEntity(0, &entity), 1);
        // The type must be confirmed first, because the static_cast below does no check of its
        // own.
        ASSERT_EQ(entity->GetType(), 10);
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(static_cast<CC5Point*>(entity)->GetCoordinates(&x, &y, &z), 1);
        EXPECT_EQ(x, 1.0);
        EXPECT_EQ(y, 2.0);
        EXPECT_EQ(z, 3.0);
        int recordIndex = -1;
        std::int32_t body = 0, solid = 0;
        ASSERT_EQ(p->GetEntityIds(0, &recordIndex, &body, &solid), 1);
        EXPECT_GE(recordIndex, 0);
        EXPECT_EQ(body, pointId);
        EXPECT_EQ(solid, pointId);
        // The point has one entity, so index 1 is refused, and the record index is reset to -1
        // instead of keeping its earlier value.
        EXPECT_EQ(p->GetEntityIds(1, &recordIndex, &body, &solid), 0);
        EXPECT_EQ(recordIndex, -1);
      }
      delete p;
    }
    delete manager;

    CC5SelectionSetFactoryInside* factory = nullptr;
    ASSERT_TRUE(o.part->GetSelectionSetFactory(&factory));
    int sets = 0;
    EXPECT_EQ(factory->GetSelectionSetCount(&sets), 1);
    ASSERT_EQ(sets, 1);
    CC5SelectionSetInside* set = nullptr;
    // One set was written, so index 1 is already refused. Unlike the publication list, the count
    // itself is not accepted as an index here.
    EXPECT_EQ(factory->GetSelectionSet(1, &set), 0);
    ASSERT_EQ(factory->GetSelectionSet(0, &set), 1);
    char* name = nullptr;
    EXPECT_EQ(set->GetName(&name), 1);
    EXPECT_STREQ(name, "Holes");
    std::free(name);
    int elements = 0;
    EXPECT_EQ(set->GetElementCount(&elements), 1);
    ASSERT_EQ(elements, 1);
    CC5SelectionSetElementInside* element = nullptr;
    EXPECT_EQ(set->GetElement(1, &element), 0);
    EXPECT_EQ(element, nullptr);
    ASSERT_EQ(set->GetElement(0, &element), 1);
    if (release >= 10) {
      // The point's feature: its "SetObject" link.
      EXPECT_GT(element->GetTag(), 0);
    }
    int entities = -1;
    EXPECT_EQ(element->GetEntityCount(&entities), 1);
    if (geometry) {
      // The point written, by its entity id as the record tag.
      ASSERT_EQ(entities, 1);
      CC5Entity* entity = nullptr;
      std::int32_t recordTag = 0;
      EXPECT_EQ(element->GetEntity(0, &recordTag, &entity), 1);
      EXPECT_EQ(recordTag, pointId);
      EXPECT_EQ(element->GetEntity(5, &recordTag, &entity), 1);  // a tag element's single entity
      EXPECT_EQ(recordTag, pointId);
    }
    // A negative index is refused even though higher ones are answered, and the null outputs do no
    // harm in that case.
    EXPECT_EQ(element->GetEntity(-1, nullptr, nullptr), 0);
    delete element;
    delete set;
    delete factory;
  }
}

// A part of n published points, all in the selection set "All".
bool WriteManyPublishedPoints(int n, const std::string& path) {
  return WritePartWithSet(10, path, "All", [n](CK7RCATPart* handle, int body) {
    for (int i = 0; i < n; ++i) {
      CK7RPoint3D point(handle, body);
      K7RVector v;
      v.x = i;
      v.y = 0;
      v.z = 0;
      const std::string name = "P" + std::to_string(i);
      // Any failing call returns false, which WritePartWithSet passes on after closing the part.
      // The published name carries the point's number, so the reader can tell which item an answer
      // belongs to.
      if (point.CreateEntity(v, nullptr) <= 0 || point.AddToSelectionSet(1) != 0 ||
          point.SetPublication(name.c_str()) != 0)
        return false;
    }
    return true;
  });
}

// What one publication and one element answer, compared across visiting orders.
struct ItemAnswers {
  // The -2 start values differ from the results the test expects, so a question that was not
  // answered stays visible in the comparison.
  std::string name;
  int status = -2, type = -2;
  std::int32_t publishedTag = -2, elementTag = -2;
  std::string elementText;
  // The defaulted comparison covers every member, so a field added here is compared without
  // further changes.
  bool operator==(const ItemAnswers&) const = default;
};

// The answers of items in the order given; index -1 and count are asked too
// and must be refused by the element list.
std::vector<ItemAnswers> AskInOrder(CC5PartInside* part, const std::vector<int>& order, int count) {
  // Answers are stored by item index and not by position in order, so runs with different orders
  // can be compared directly.
  std::vector<ItemAnswers> answers(static_cast<std::size_t>(count));
  CC5PublicationManagerInside* manager = nullptr;
  CC5SelectionSetFactoryInside* factory = nullptr;
  CC5SelectionSetInside* set = nullptr;
  // If one of these fails, set is still null and whatever was obtained is deleted. The empty
  // result then trips the size check in the test.
  if (!part->GetPublicationManager(&manager) || !part->GetSelectionSetFactory(&factory) ||
      factory->GetSelectionSet(0, &set) != 1) {
    delete manager;
    delete factory;
    return {};
  }
  for (const int i : order) {
    ItemAnswers& a = answers[static_cast<std::size_t>(i)];
    CC5PublicationInside* p = nullptr;
    // Both checks are needed: GetPublication can return 1 with a null pointer, as it does for an
    // index equal to the count.
    if (manager->GetPublication(i, &p) == 1 && p != nullptr) {
      char* name = nullptr;
      p->GetName(&name);
      a.name = name != nullptr ? name : "";
      std::free(name);
      p->Resolve(&a.status);
      p->GetType(&a.type);
      p->GetPublishedTag(&a.publishedTag);
    }
    delete p;
    CC5SelectionSetElementInside* e = nullptr;
    if (set->GetElement(i, &e) == 1) {
      a.elementTag = e->GetTag();
      a.elementText = e->GetNameText() != nullptr ? e->GetNameText() : "";
    }
    delete e;
  }
  // Asked after the whole run, when the list has already fetched items, so the bounds must hold
  // then too.
  CC5SelectionSetElementInside* e = nullptr;
  EXPECT_EQ(set->GetElement(-1, &e), 0);
  EXPECT_EQ(set->GetElement(count, &e), 0);
  delete set;
  delete factory;
  delete manager;
  return answers;
}

TEST(PublicationRoundTrip, AnswersDoNotDependOnTheOrderAsked) {
  // Long enough that asking in order fetches ahead, up to the lists' ends.
  constexpr int kPoints = CC5KnowOrderedFetch::kFromCount + 20;
  test::TempDir dir;
  const std::string path = dir.File("many-published.CATPart");
  ASSERT_TRUE(WriteManyPublishedPoints(kPoints, path));
  OpenedPart o(path, false);
  ASSERT_FALSE(o.part->LoadFailed());
  std::vector<int> inOrder(kPoints), scattered;
  for (int i = 0; i < kPoints; ++i) inOrder[static_cast<std::size_t>(i)] = i;
  // Every third index from the end downwards, then the remaining ones upwards. For ten points that
  // would be 9, 6, 3, 0 and then 1, 2, 4, 5, 7, 8, so each item is asked exactly once.
  for (int i = kPoints - 1; i >= 0; i -= 3) scattered.push_back(i);
  for (int i = 0; i < kPoints; ++i)
    if ((kPoints - 1 - i) % 3 != 0) scattered.push_back(i);
  const std::vector<ItemAnswers> first = AskInOrder(o.part, inOrder, kPoints);
  // Guards the indexing below, since AskInOrder returns an empty vector on failure.
  ASSERT_EQ(first.size(), static_cast<std::size_t>(kPoints));
  for (int i = 0; i < kPoints; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(first[static_cast<std::size_t>(i)].name, "P" + std::to_string(i));
    EXPECT_EQ(first[static_cast<std::size_t>(i)].status, 0);
    EXPECT_GT(first[static_cast<std::size_t>(i)].elementTag, 0);
  }
  // Each run creates its own manager, factory and set over the same open part. The last run
  // repeats the first order, to show that the scattered run left nothing in the part that changes
  // an answer.
  EXPECT_EQ(AskInOrder(o.part, scattered, kPoints), first);
  EXPECT_EQ(AskInOrder(o.part, inOrder, kPoints), first);
}

}  // namespace
