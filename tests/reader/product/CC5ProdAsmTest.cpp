// The product-structure node on its own: initial values, ids, names and
// their Latin-1 folding, representations, the document identifier, the copy
// constructor and the tag index over a small stand-in reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/product/Latin1Fold.h"

namespace {

// A reader that answers from tables.
class TableReader : public CC5ProdApp {
 public:
  // The text is a malloc block of six bytes, five letters and the terminating 0, because the
  // node's callers release it with std::free.
  char* GetVersionText() const override {
    char* t = static_cast<char*>(std::malloc(6));
    std::memcpy(t, "V5R20", 6);
    return t;
  }
  // An id without an entry gives null, which the node has to take as "no entry". The pointer aims
  // into the map's own vector, so it holds until that entry is changed or removed.
  const unsigned char* GetDocPropEntryData(int id) const override {
    auto it = entries.find(id);
    return it != entries.end() ? it->second.data() : nullptr;
  }
  // An empty vector stands for a document without a container identifier. The explicit null is
  // needed because data() of an empty vector need not be null.
  const unsigned char* GetProductContainerId() const override { return containerId.empty() ? nullptr : containerId.data(); }
  // A tag without a list returns false and leaves out untouched; a known tag replaces whatever out
  // held.
  bool GetComponentList(int tag, std::vector<CC5ProdComponentEntry>& out) const override {
    auto it = components.find(tag);
    if (it == components.end()) return false;
    out = it->second;
    return true;
  }
  std::map<int, std::vector<unsigned char>> entries;
  std::vector<unsigned char> containerId;
  std::map<int, std::vector<CC5ProdComponentEntry>> components;
};

// Runs the folding into a buffer one byte larger than the input, so that even empty input has a
// valid target. The 0xEE filling makes a returned length that is too large show up as wrong bytes
// in the comparison.
std::string Fold(const std::vector<unsigned char>& in) {
  std::vector<unsigned char> out(in.size() + 1, 0xEE);
  const std::size_t k = catv5::reader::FoldLatin1(in.data(), in.size(), out.data());
  return std::string(out.begin(), out.begin() + static_cast<long>(k));
}

}  // namespace

TEST(CC5ProdAsmTest, InitialValues) {
  CC5ProdAsm node;
  double p[12], q[12];
  node.GetPlacement(p);
  node.GetInitialPlacement(q);
  // Twelve numbers make a placement: nine for the 3x3 part, then three for the translation at
  // indices 9 to 11.
  const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(p[i], identity[i]);
    EXPECT_EQ(q[i], identity[i]);
  }
  int c[3];
  node.GetColor(c);
  EXPECT_EQ(c[0], 255);
  EXPECT_EQ(c[1], 255);
  EXPECT_EQ(c[2], 255);
  EXPECT_EQ(node.HasColor(), 0);
  EXPECT_EQ(node.GetLayer(), -1);
  EXPECT_EQ(node.GetKind(), 0);
  EXPECT_EQ(node.GetLoadStatus(), 0);
  EXPECT_EQ(node.GetDefaultRepIndex(), -1);
  EXPECT_EQ(node.GetInstanceNumber(), -1);
  EXPECT_EQ(node.GetReferenceTag(), -1);
  EXPECT_EQ(node.GetEmbeddedComponentTag(), -1);
  EXPECT_EQ(node.GetOwnId(), -1);
  EXPECT_EQ(node.GetDocPropIndex(), -1);
  EXPECT_EQ(node.GetMaterialIndex(), -1);
  EXPECT_EQ(node.IsPickable(), 1);
  EXPECT_EQ(node.IsShown(), 1);
  EXPECT_EQ(node.IsActive(), 1);
  EXPECT_EQ(node.IsDocumentLoaded(), 1);
  EXPECT_EQ(node.IsReleaseKnown(), 0);
  EXPECT_EQ(node.GetVisualFlagByte(), 255);
  EXPECT_EQ(node.GetLastPathId(), 0);
  // Both variables start with values that cannot be right, so the checks pass if the call really
  // writes a count of 0 and a null pointer. The pointer is never dereferenced.
  int count = -1;
  int* ids = reinterpret_cast<int*>(1);
  node.GetPathIds(count, ids);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ids, nullptr);
  // Null nodes give the null values.
  EXPECT_EQ(CC5ProdAsm::GetChildCount(nullptr), 0);
  EXPECT_EQ(CC5ProdAsm::GetChild(nullptr, 0), nullptr);
  EXPECT_EQ(CC5ProdAsm::GetEmbeddedComponentTag(nullptr), -1);
  EXPECT_EQ(CC5ProdAsm::GetLineType(nullptr), -1);
  EXPECT_EQ(CC5ProdAsm::GetRepCount(nullptr), 0);
  char* version = node.GetVersionText();
  EXPECT_STREQ(version, "Unknown Version");
  std::free(version);
  EXPECT_EQ(node.GetDocumentId(), nullptr);
}

TEST(CC5ProdAsmTest, SettersAndRanges) {
  const int path[] = {4, 9};
  // The constructor takes two ids from the array; appending 12 then gives 4, 9, 12, and the last
  // path id follows the append.
  CC5ProdAsm node("a.CATPart", 2, path);
  node.AppendPathId(12);
  int count = 0;
  int* ids = nullptr;
  node.GetPathIds(count, ids);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(ids[0], 4);
  EXPECT_EQ(ids[2], 12);
  // GetPathIds hands over a new[] array, unlike the version text and the document identifier,
  // which are malloc blocks. The two ways of release must not be mixed.
  delete[] ids;
  EXPECT_EQ(node.GetLastPathId(), 12);
  node.SetLineType(7);
  // 256 and -1 lie just outside what a byte can hold. Both are ignored, so the 7 stored before
  // them stays.
  node.SetLineType(256);
  node.SetLineType(-1);
  EXPECT_EQ(node.GetLineType(), 7);
  // 300 is neither stored nor cut down to a byte, which would give 300 - 256 = 44; the thickness
  // still reads 0.
  node.SetLineThickness(300);
  EXPECT_EQ(node.GetLineThickness(), 0);
  // Setting null counts as setting: the flag turns to 1 although there is no name to return. A
  // part number behaves differently, as a null there keeps the earlier text.
  node.SetInstanceName(nullptr);
  EXPECT_EQ(node.IsInstanceNameSet(), 1);
  EXPECT_EQ(node.GetInstanceName(), nullptr);
  node.SetDocPropIndex(-3);
  EXPECT_EQ(node.GetDocPropIndex(), -1);
  // These addresses are mere markers to compare and must not be dereferenced. The first object set
  // stays; a second call does not replace it.
  auto* first = reinterpret_cast<CC5SpecObject*>(0x10);
  node.SetProductInfoObject(first);
  node.SetProductInfoObject(reinterpret_cast<CC5SpecObject*>(0x20));
  EXPECT_EQ(node.GetProductInfoObject(), first);
  node.SetPartNumber("P1");
  node.SetPartNumber(nullptr);
  EXPECT_STREQ(node.GetPartNumber(), "P1");
  // Representations and their document-property ids.
  node.AddRepresentation("r0.cgr", "Rep0");
  node.AddRepresentation("r1.cgr", nullptr);
  node.AddRepresentationText("text0");
  node.AddRepresentationText(nullptr);
  EXPECT_EQ(node.GetRepCount(), 2);
  EXPECT_STREQ(node.GetRepPath(1), "r1.cgr");
  EXPECT_EQ(node.GetRepPath(2), nullptr);
  EXPECT_EQ(node.GetRepName(1), nullptr);
  EXPECT_EQ(node.GetRepText(1), nullptr);
  EXPECT_STREQ(node.GetRepText(0), "text0");
  EXPECT_EQ(node.GetRepresentationDocPropId(0), -1);
  // Ids have slots of their own, apart from the list of representations. With capacity 0 there is
  // no slot, so the id 5 is dropped although representation 0 exists.
  node.SetRepresentationCapacity(0);
  node.SetRepresentationDocPropId(0, 5);
  EXPECT_EQ(node.GetRepresentationDocPropId(0), -1);
  // Capacity 2 gives slots 0 and 1. The 5 goes into slot 1, the 6 for index 2 falls outside and is
  // dropped, and the negative id leaves slot 0 at -1.
  node.SetRepresentationCapacity(2);
  node.SetRepresentationDocPropId(1, 5);
  node.SetRepresentationDocPropId(2, 6);
  node.SetRepresentationDocPropId(0, -2);
  EXPECT_EQ(node.GetRepresentationDocPropId(0), -1);
  EXPECT_EQ(node.GetRepresentationDocPropId(1), 5);
  EXPECT_EQ(node.GetRepresentationDocPropId(2), -1);
  // Children.
  CC5ProdAsm a, b;
  a.SetInstanceName("Wheel.1");
  b.SetInstanceName("Axle.1");
  // The children are locals declared after the node, so they are destroyed before it. The node
  // must therefore neither delete its children nor touch them in its destructor.
  node.AddChild(&a);
  node.AddChild(&b);
  // The search ignores case but compares the whole name: "WHEEL.1" finds "Wheel.1", while "Axle"
  // does not find "Axle.1".
  EXPECT_EQ(node.FindChildByInstanceName("WHEEL.1"), &a);
  EXPECT_EQ(node.FindChildByInstanceName("Axle"), nullptr);
  EXPECT_EQ(node.FindChildByInstanceName(nullptr), nullptr);
  node.SwapChildren(0, 1);
  EXPECT_EQ(node.GetChild(0), &b);
  EXPECT_EQ(node.GetChild(2), nullptr);
  EXPECT_EQ(node.GetChild(-1), nullptr);
}

// C3 xx folds to xx + 0x40, C2 xx to xx; a lead byte with nothing after it is
// kept and ends the text; the source is never read past its length.
TEST(CC5ProdAsmTest, Latin1Folding) {
  struct Case {
    std::vector<unsigned char> in;
    std::string out;
  };
  // Worked values: C3 A9 gives A9 + 40 = E9. In C3 C3 80 the second C3 is the trailing byte, C3 +
  // 40 = 103, cut to the byte 03, and the 80 is then copied as it is. E2 is no lead byte here, so
  // the three bytes of E2 82 AC pass unchanged.
  const Case cases[] = {
      {{0x43, 0x61, 0x66, 0xC3, 0xA9}, "\x43\x61\x66\xE9"},
      {{0xC2, 0xB0}, "\xB0"},
      {{0x43, 0xC3, 0xA9}, "\x43\xE9"},
      {{0x61, 0xC3}, "a\xC3"},
      {{0x61, 0xC2}, "a\xC2"},
      {{0xC3, 0xC3, 0x80}, "\x03\x80"},
      {{0xE2, 0x82, 0xAC}, "\xE2\x82\xAC"},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Fold(c.in), c.out);
  // A source without a terminator: exactly its bytes are read (ASan watches).
  auto* raw = static_cast<unsigned char*>(std::malloc(2));
  raw[0] = 'x';
  raw[1] = 0xC3;
  // Two bytes suffice, since folding writes at most one byte for each byte read.
  unsigned char out[2];
  EXPECT_EQ(catv5::reader::FoldLatin1(raw, 2, out), 2u);
  EXPECT_EQ(out[1], 0xC3);
  std::free(raw);

  // The node folds its file path and representation paths only with the UTF-8 flag.
  CC5ProdAsm node("Caf\xC3\xA9.CATPart", 0, nullptr);
  EXPECT_STREQ(node.GetFilePath(), "Caf\xC3\xA9.CATPart");
  // The path given to the constructor earlier, without the flag, also reads folded from here on;
  // it need not be set again.
  node.SetUtf8Flag(1);
  EXPECT_STREQ(node.GetFilePath(), "Caf\xE9.CATPart");
  node.ResetFilePath("\xC2\xB0.CATPart");
  EXPECT_STREQ(node.GetFilePath(), "\xB0.CATPart");
  node.AddRepresentation("r\xC3\xA9p", "n\xC3\xA9");
  EXPECT_STREQ(node.GetRepPath(0), "r\xE9p");
  // The name keeps its two-byte form even with the flag set; the folding applies to the path of
  // the same call.
  EXPECT_STREQ(node.GetRepName(0), "n\xC3\xA9");
}

TEST(CC5ProdAsmTest, DocumentIdentifier) {
  TableReader reader;
  // 17 bytes from A0 to B0, each different, so that a copy starting at the wrong byte is noticed:
  // the identifier must run from A1 to B0.
  std::vector<unsigned char> entry(17);
  for (int i = 0; i < 17; ++i) entry[static_cast<std::size_t>(i)] = static_cast<unsigned char>(0xA0 + i);
  reader.entries[3] = entry;
  reader.containerId.assign(16, 0x5C);
  CC5ProdAsm node;
  EXPECT_EQ(node.GetDocumentId(), nullptr);
  node.SetParentReader(&reader);
  // A null does not clear the parent reader once one is set.
  node.SetParentReader(nullptr);
  EXPECT_EQ(node.GetParentReader(), &reader);
  // Kind 3 without an entry: none.
  node.SetKind(3);
  // The table has entry 3 but not 4. The container identifier is already filled in, so the null
  // result also shows that kind 3 does not fall back to it.
  node.SetDocPropIndex(4);
  EXPECT_EQ(node.GetDocumentId(), nullptr);
  // The entry's 16 bytes after its first byte, then a 0.
  node.SetDocPropIndex(3);
  unsigned char* id = node.GetDocumentId();
  ASSERT_NE(id, nullptr);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(id[i], 0xA1 + i);
  EXPECT_EQ(id[16], 0);
  std::free(id);
  // A product without an entry takes the product container's identifier.
  node.SetKind(1);
  // Entry 8 does not exist either, but kind 1 falls back to the container's 16 bytes. These are
  // taken from the first byte on, without the skip that a property entry needs.
  node.SetDocPropIndex(8);
  id = node.GetDocumentId();
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(id[0], 0x5C);
  EXPECT_EQ(id[15], 0x5C);
  EXPECT_EQ(id[16], 0);
  std::free(id);
  reader.containerId.clear();
  EXPECT_EQ(node.GetDocumentId(), nullptr);
  // Version text from the owning reader once the release is known.
  node.SetOwningReader(&reader);
  // A reader alone is not enough: until the release is marked as known, the node answers with its
  // fallback text.
  char* v = node.GetVersionText();
  EXPECT_STREQ(v, "Unknown Version");
  std::free(v);
  node.SetReleaseKnown(1);
  v = node.GetVersionText();
  EXPECT_STREQ(v, "V5R20");
  std::free(v);
}

TEST(CC5ProdAsmTest, CopyConstructor) {
  const int path[] = {1};
  CC5ProdAsm s("s.CATProduct", path[0] ? 1 : 0, path);
  // A quarter turn about z with the translation 10, 20, 30. Index 9 is 10 here and 5 in the
  // initial placement, so the copies cannot be confused.
  const double placement[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 30};
  const double initial[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 5, 5};
  s.SetPlacement(placement);
  s.SetInitialPlacement(initial);
  s.SetInitialPlacementSet(1);
  s.SetInstanceName("Inst.1");
  s.SetObjectName("Obj");
  s.SetPartNumber("PN");
  s.SetDescription("D");
  s.SetKind(2);
  s.SetInstanceNumber(3);
  s.SetReferenceTag(40);
  s.SetOwnId(41);
  s.SetEmbeddedComponentTag(42);
  s.SetLoadStatus(-1);
  s.SetDefaultRepIndex(0);
  s.SetActive(0);
  s.SetShown(0);
  s.SetPickable(0);
  s.SetLayer(8);
  s.SetHasColor(1);
  const int color[3] = {1, 2, 3};
  s.SetColor(color);
  s.SetLineType(4);
  s.SetLineThickness(5);
  s.SetMaterialIndex(6);
  s.SetPlaceholderCopy(1);
  s.AddRepresentation("r", "n");
  CC5ProdAsm child;
  s.AddChild(&child);
  const int newPath[] = {7, 8};
  // The second constructor argument decides about placement and display values: with 0 they stay
  // at a new node's values, with 1 they come from the source. Names, ids, kind and load status are
  // copied in both cases.
  for (int f : {0, 1}) {
    CC5ProdAsm c(s, f, 2, newPath);
    EXPECT_STREQ(c.GetFilePath(), "s.CATProduct");
    EXPECT_STREQ(c.GetInstanceName(), "Inst.1");
    EXPECT_EQ(c.IsInstanceNameSet(), 1);
    EXPECT_STREQ(c.GetObjectName(), "Obj");
    EXPECT_STREQ(c.GetPartNumber(), "PN");
    EXPECT_STREQ(c.GetDescription(), "D");
    EXPECT_EQ(c.GetKind(), 2);
    EXPECT_EQ(c.GetInstanceNumber(), 3);
    EXPECT_EQ(c.GetReferenceTag(), 40);
    EXPECT_EQ(c.GetOwnId(), 41);
    EXPECT_EQ(c.GetEmbeddedComponentTag(), 42);
    EXPECT_EQ(c.GetLoadStatus(), -1);
    EXPECT_EQ(c.GetDefaultRepIndex(), 0);
    EXPECT_EQ(c.IsActive(), 0);
    // The path ids come from the array passed in, whose last is 8, and not from the source, whose
    // last is 1.
    EXPECT_EQ(c.GetLastPathId(), 8);
    double p[12], q[12];
    c.GetPlacement(p);
    c.GetInitialPlacement(q);
    // The initial placement is copied with either flag value, while the mark that it was set
    // follows the flag.
    EXPECT_EQ(q[9], 5);
    EXPECT_EQ(p[9], f ? 10 : 0);
    EXPECT_EQ(c.IsInitialPlacementSet(), f ? 1 : 0);
    EXPECT_EQ(c.IsShown(), f ? 0 : 1);
    EXPECT_EQ(c.IsPickable(), f ? 0 : 1);
    EXPECT_EQ(c.GetLayer(), f ? 8 : -1);
    EXPECT_EQ(c.HasColor(), f ? 1 : 0);
    int cc[3];
    c.GetColor(cc);
    EXPECT_EQ(cc[2], f ? 3 : 255);
    EXPECT_EQ(c.GetLineType(), f ? 4 : 0);
    EXPECT_EQ(c.GetLineThickness(), f ? 5 : 0);
    EXPECT_EQ(c.GetMaterialIndex(), f ? 6 : -1);
    // The placeholder mark, the representations and the children stay behind with either flag
    // value, although the source has all three.
    EXPECT_EQ(c.IsPlaceholderCopy(), 0);
    EXPECT_EQ(c.GetRepCount(), 0);
    EXPECT_EQ(c.GetChildCount(), 0);
  }
}

TEST(CC5ProdAsmTest, TagIndex) {
  TableReader reader;
  // The reader is declared first and so outlives the nodes that point to it.
  CC5ProdAsm root, a, b, a1;
  root.SetKind(1);
  root.SetReferenceTag(10);
  root.SetOwningReader(&reader);
  a.SetObjectName("A");
  a.SetInstanceNumber(1);
  b.SetObjectName("B");
  b.SetInstanceNumber(1);
  a1.SetObjectName("A1");
  a1.SetInstanceNumber(2);
  root.AddChild(&a);
  root.AddChild(&b);
  a.AddChild(&a1);
  // The list order differs from the children's: the search finds each by name and number.
  reader.components[10] = {{30, "B", 1}, {20, "A", 1}, {0, "A", 1}, {50, "Z", 1}};
  // The root's list gives node a the tag 20, and this list under 20 then names a's own children.
  // A1 appears twice: it is found under 25, and tag 20 still leads to a.
  reader.components[20] = {{25, "A1", 2}, {20, "A1", 2}};
  // Tag 0 is answered with null before any index is built; the first search for 30 builds it.
  EXPECT_EQ(root.FindComponentByTag(0), nullptr);
  EXPECT_EQ(root.IsIndexBuilt(), 0);
  EXPECT_EQ(root.FindComponentByTag(30), &b);
  EXPECT_EQ(root.IsIndexBuilt(), 1);
  EXPECT_EQ(root.FindComponentByTag(20), &a);
  EXPECT_EQ(root.FindComponentByTag(25), &a1);
  EXPECT_EQ(root.FindComponentByTag(50), nullptr);
  // Three of the entries count: the one with tag 0 and "Z", which matches no child, add nothing.
  // The components come out by tag as 20, 25, 30, not in the list's order.
  ASSERT_EQ(root.GetIndexedComponentCount(), 3);
  EXPECT_EQ(root.GetIndexedComponent(0), &a);
  EXPECT_EQ(root.GetIndexedComponent(1), &a1);
  EXPECT_EQ(root.GetIndexedComponent(2), &b);
  EXPECT_EQ(root.GetIndexedComponent(3), nullptr);
  EXPECT_EQ(root.GetIndexedComponent(-1), nullptr);
  // Without a reader the index stays empty.
  CC5ProdAsm lone;
  lone.SetKind(2);
  lone.SetEmbeddedComponentTag(5);
  EXPECT_EQ(lone.GetIndexedComponentCount(), 0);
}
