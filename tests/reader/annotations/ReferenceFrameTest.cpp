// Datum reference frames: names by release and standard, the frame layout and
// compartment ranges, collections before a compartment, degrees of freedom and
// compartment flags, frame-box texts, the datums of a range (groups and single
// datums) and their modifiers (codes per family, surfaces, values).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "reader/annotations/CC5Parameter.h"
#include "reader/annotations/CC5UserSurfaceInside.h"
#include "reader/annotations/CC5TPSDRFDatumInside.h"
#include "reader/annotations/CC5TPSDatumInside.h"
#include "reader/annotations/CC5TPSReferenceFrameInside.h"
#include "reader/product/CC5ObjectCollection.h"
#include "tests/reader/annotations/DatumFixture.h"

using annot_test::DatumModel;
using annot_test::IntsOf;
using annot_test::Refs;
using annot_test::SpecModel;
using annot_test::Text;

namespace {

// A null pointer becomes a visible text, because building a std::string from null is undefined and
// would end the run instead of failing one expectation.
std::string Str(const char* s) { return s != nullptr ? s : "(null)"; }

// A model whose feature is a reference frame with the given parent standard. The tests add data
// blocks to its feature and then read them back through the classes under test. The readers are
// handed pointers into this model, so it has to outlive each of them.
struct Frame : DatumModel {
  explicit Frame(const char* parent = "ISO", const char* name = nullptr)
      : DatumModel("CATTPSReferenceFrame", name, parent, 3, false) {}
  // Reads compartments straight from the feature, without the annotation object that Make would
  // create. The result depends on the blocks present when a query runs, so tests fill "FrameBloc"
  // and "DRFCollectionsBloc" first.
  std::unique_ptr<CC5TPSDRFSemanticInside> Semantic() {
    return std::make_unique<CC5TPSDRFSemanticInside>(feature, p.features.block, p.drawing.block,
                                                     p.part.GetDocProp(), &p.part, nullptr, nullptr, set);
  }
  // Hands a handmade range directly to the datum builder. The codes under test therefore need no
  // "FrameBloc" or "DRFCollectionsBloc", and values that a frame would refuse earlier can still be
  // tried. A collection returned in out belongs to the caller.
  int Build(const DRFDatumRange& range, CC5ObjectCollection** out) {
    return CC5BuildDRFDatums(feature, range, p.features.block, p.drawing.block, p.part.GetDocProp(), &p.part,
                             nullptr, nullptr, set, out);
  }
};

// Leaves index at the default of DRFDatumRange. A test that depends on the index, such as the one
// for group modifiers, sets it on the returned range.
DRFDatumRange Range(std::int16_t first, std::int16_t last, std::vector<std::int16_t> codes, std::int16_t family = 1,
                    std::int16_t base = 0) {
  DRFDatumRange r;
  r.first = first;
  r.last = last;
  r.codes = std::move(codes);
  r.family = family;
  r.base = base;
  return r;
}

// What a collection of datums holds, one text per object: "G<index>:<first>-<last>/<base>"
// for a group, "S<element>/<count>" for a single datum.
std::vector<std::string> Describe(CC5ObjectCollection* c) {
  // A null collection and an empty one both give an empty list, so a test that cares about the
  // difference must check the pointer itself. An object that is neither a group nor a single datum
  // adds no text and shows up as a shorter list.
  std::vector<std::string> out;
  if (c == nullptr) return out;
  int n = 0;
  c->GetCount(n);
  for (int i = 0; i < n; ++i) {
    CC5Object* o = nullptr;
    c->GetObject(i, o);
    if (auto* g = dynamic_cast<CC5TPSDRFDatumGroupInside*>(o)) {
      const DRFDatumRange& r = g->GetRange();
      // The group's remaining codes follow the base, each after a blank: "G1:0-3/0 -1 0 1 0" is
      // group 1 over elements 0 to 3, base 0, codes -1, 0, 1, 0.
      std::string codes;
      for (std::int16_t v : r.codes) codes += " " + std::to_string(v);
      out.push_back("G" + std::to_string(r.index) + ":" + std::to_string(r.first) + "-" + std::to_string(r.last) +
                    "/" + std::to_string(r.base) + codes);
    } else if (auto* s = dynamic_cast<CC5TPSDRFSingleDatumInside*>(o)) {
      out.push_back("S" + std::to_string(s->GetElement()) + "/" + std::to_string(s->GetCollectionCount()));
    }
  }
  return out;
}

using Strings = std::vector<std::string>;

TEST(ReferenceFrameReader, NamesByReleaseAndStandard) {
  const std::string id = "335352e6432a11d3a92d006094b99c4b";
  // The 32-character id is replaced by a display name and the suffix ".1" stays. A release below
  // 52403 gives "Datum Reference Frame" whatever the standard, as the ASME row with release 0
  // shows. From 52403 on, or without a release block, the standard decides: ISO and JIS give
  // "Datum system", ASME and a missing parent give "Datum reference frame", which differs from the
  // older name in its capitals only.
  const struct {
    const char* parent;
    int release;  // -1: no block
    const char* display;
  } rows[] = {{"ISO", 52402, "Datum Reference Frame.1"}, {"ISO", 52403, "Datum system.1"},
              {"JIS", -1, "Datum system.1"},             {"ASME", 52403, "Datum reference frame.1"},
              {nullptr, -1, "Datum reference frame.1"},  {"ASME", 0, "Datum Reference Frame.1"}};
  for (const auto& r : rows) {
    const std::string name = id + ".1";  // names are not copied
    Frame m(r.parent, name.c_str());
    // Release 0 still writes a block, which is a different case from having none: the first counts
    // as an old release, the second as a current one.
    if (r.release >= 0) SpecModel::Block(m.feature, "CATIARelease", IntsOf({r.release}));
    auto f = m.Make<CC5TPSReferenceFrame>();
    ASSERT_NE(f, nullptr);
    Text out;
    EXPECT_EQ(f->GetName(&out.p), 1);
    EXPECT_EQ(Str(out.p), r.display) << Str(r.parent) << " " << r.release;
  }
  // A name that does not start with the id is passed through unchanged.
  Frame m("ISO", "Frame.4");
  auto f = m.Make<CC5TPSReferenceFrame>();
  Text out;
  EXPECT_EQ(f->GetName(&out.p), 1);
  EXPECT_EQ(Str(out.p), "Frame.4");
  std::int32_t type = 0;
  EXPECT_EQ(f->GetType(&type), 1);
  EXPECT_EQ(type, 6);
  // The pointer starts as a non-null dummy that is never dereferenced. Only then does the null
  // check prove that the call clears its output even when it answers 19.
  CC5TPSShape* assoc = reinterpret_cast<CC5TPSShape*>(&m);
  EXPECT_EQ(f->GetAssocPos(&assoc), 19);
  EXPECT_EQ(assoc, nullptr);
}

TEST(ReferenceFrameReader, FrameLayout) {
  // Each integer places the next element after element 0: 2 keeps it in the current compartment, 1
  // moves on to the next one. So (2, 1, 1) puts elements 0 and 1 in the primary, 2 in the
  // secondary and 3 in the tertiary, giving sizes 2, 1, 1. An empty block still means one element.
  // (1, 1, 1) would need a fourth compartment and answers 0 with the three sizes kept, while the
  // unknown value 3 answers 0 with sizes 1, 0, 0. No block at all is a valid frame without
  // elements.
  const struct {
    bool block;
    std::vector<std::int32_t> ints;
    int status;
    std::int16_t sizes[3];
  } rows[] = {{true, {}, 1, {1, 0, 0}},     {true, {2, 1, 1}, 1, {2, 1, 1}}, {true, {1, 1, 1}, 0, {1, 1, 1}},
              {true, {2, 1}, 1, {2, 1, 0}}, {true, {2, 3, 2}, 0, {1, 0, 0}}, {false, {}, 1, {0, 0, 0}}};
  for (const auto& r : rows) {
    Frame m;
    if (r.block) SpecModel::Block(m.feature, "FrameBloc", IntsOf(r.ints));
    auto s = m.Semantic();
    EXPECT_EQ(s->ReadFrameLayout(), r.status);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(s->GetSize(k), r.sizes[k]) << k;
  }
}

// (2, 1): the primary compartment holds elements 0 and 1, the secondary 2, no tertiary.
TEST(ReferenceFrameReader, CompartmentRangesAndCollections) {
  Frame m;
  SpecModel::Block(m.feature, "FrameBloc", IntsOf({2, 1}));
  // One code per element: a negative code opens that many collections, a positive one closes that
  // many, 0 does neither. Here the collection opens at element 0 and closes at element 1, so one
  // collection lies before the secondary compartment and its base is 1.
  SpecModel::Block(m.feature, "DRFCollectionsBloc", IntsOf({-1, 1, 0}));
  auto s = m.Semantic();
  CC5TPSDRFElements* primary = nullptr;
  CC5TPSDRFElements* secondary = nullptr;
  // Seeded with a dummy so that the null below shows a real write: an empty compartment answers 1
  // and hands out no object.
  CC5TPSDRFElements* tertiary = reinterpret_cast<CC5TPSDRFElements*>(&m);
  ASSERT_EQ(s->GetPrimaryElements(&primary), 1);
  ASSERT_EQ(s->GetSecondaryElements(&secondary), 1);
  EXPECT_EQ(s->GetTertiaryElements(&tertiary), 1);
  EXPECT_EQ(tertiary, nullptr);
  // The elements objects belong to the caller, as does the collection from GetDatums further down.
  std::unique_ptr<CC5TPSDRFElements> p(primary), q(secondary);
  const DRFDatumRange& a = dynamic_cast<CC5TPSDRFElementsInside*>(primary)->GetRange();
  const DRFDatumRange& b = dynamic_cast<CC5TPSDRFElementsInside*>(secondary)->GetRange();
  EXPECT_EQ(a.index, 0);
  EXPECT_EQ(a.first, 0);
  EXPECT_EQ(a.last, 1);
  EXPECT_EQ(a.base, 0);
  EXPECT_EQ(a.codes, (std::vector<std::int16_t>{-1, 1}));
  EXPECT_EQ(b.index, 1);
  EXPECT_EQ(b.first, 2);
  EXPECT_EQ(b.last, 2);
  EXPECT_EQ(b.base, 1);
  EXPECT_EQ(b.codes, (std::vector<std::int16_t>{0}));
  CC5ObjectCollection* datums = nullptr;
  EXPECT_EQ(primary->GetDatums(&datums), 1);
  std::unique_ptr<CC5ObjectCollection> owned(datums);
  // The group's own opening and closing are taken off its codes, so (-1, 1) becomes (0, 0).
  // Without that, asking the group for its members would find the same group again.
  EXPECT_EQ(Describe(datums), (Strings{"G0:0-1/0 0 0"}));
  // (-1, 0, 1) with sizes (1, 2, 0): a collection opened in the primary compartment is still open.
  Frame open;
  SpecModel::Block(open.feature, "FrameBloc", IntsOf({1, 2}));
  SpecModel::Block(open.feature, "DRFCollectionsBloc", IntsOf({-1, 0, 1}));
  auto so = open.Semantic();
  EXPECT_EQ(so->GetSize(1), 2);
  CC5TPSDRFElements* out = reinterpret_cast<CC5TPSDRFElements*>(&m);
  // The base of the secondary compartment cannot be settled while a collection from the primary is
  // open, so the query answers 0 and clears its output.
  EXPECT_EQ(so->GetSecondaryElements(&out), 0);
  EXPECT_EQ(out, nullptr);
}

// Outside the ISO family: no codes, base 0, degrees of freedom and compartment flags.
TEST(ReferenceFrameReader, DegreesOfFreedomAndCompartmentFlag) {
  // Both standards get identical blocks, so the differences in the answers come from the parent
  // name alone.
  for (const char* parent : {"ASME", "ISO"}) {
    Frame m(parent);
    SpecModel::Block(m.feature, "FrameBloc", IntsOf({2, 2}));  // three elements
    annot_test::BlockData frame = IntsOf({2, 2});
    SpecModel::Block(m.feature, "DRFCollectionsBloc", IntsOf({-1, 0, 1}));
    // The value is read as bits, lowest first: 5 is binary 000101, so entries 0 and 2 of the six
    // are set.
    SpecModel::Block(m.feature, "DRFDOFBloc", IntsOf({5}));
    SpecModel::Block(m.feature, "DRFBloc", IntsOf({0, 0, 0, 1, 0, 1}));
    CC5SpecDataBlock* frameBloc = CC5SpecObject::FindDataBlock(m.feature, "FrameBloc");
    // One reference per element, which is one more than the integers of the block: (2, 2)
    // describes three elements, hence tags 40, 41 and 42.
    for (int k = 0; k < 3; ++k) CC5SpecDataBlock::AddReferenceTag(frameBloc, 40 + k);
    auto s = m.Semantic();
    CC5TPSDRFElements* primary = nullptr;
    ASSERT_EQ(s->GetPrimaryElements(&primary), 1);
    std::unique_ptr<CC5TPSDRFElements> owned(primary);
    // The 9s are no valid answer, so an entry that the call leaves unwritten fails the comparison.
    std::uint8_t dof[6] = {9, 9, 9, 9, 9, 9};
    std::uint8_t flag = 9;
    const bool iso = std::string(parent) == "ISO";
    const DRFDatumRange& range = dynamic_cast<CC5TPSDRFElementsInside*>(primary)->GetRange();
    // For ISO the collection codes are kept, one per element, and the two queries for other
    // standards answer 19, not applicable here.
    if (iso) {
      EXPECT_EQ(range.codes.size(), 3u);
      EXPECT_EQ(primary->GetDegreesOfFreedom(dof), 19);
      EXPECT_EQ(primary->GetCompartmentFlag(&flag), 19);
      continue;
    }
    // "DRFCollectionsBloc" is present but is not used outside ISO. The opening at element 0
    // therefore builds no group, and the three elements come out as singles below.
    EXPECT_TRUE(range.codes.empty());
    EXPECT_EQ(range.base, 0);
    EXPECT_EQ(primary->GetDegreesOfFreedom(dof), 1);
    const std::uint8_t expected[6] = {1, 0, 1, 0, 0, 0};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(dof[k], expected[k]) << k;
    EXPECT_EQ(primary->GetCompartmentFlag(&flag), 1);  // integer 3 + 0 of six
    EXPECT_EQ(flag, 1);
    CC5ObjectCollection* datums = nullptr;
    EXPECT_EQ(primary->GetDatums(&datums), 1);
    std::unique_ptr<CC5ObjectCollection> d(datums);
    EXPECT_EQ(Describe(datums), (Strings{"S0/0", "S1/0", "S2/0"}));
  }
  // Five integers for three elements: 1 with flag 0.
  Frame m("ASME");
  annot_test::BlockData frame = IntsOf({2, 2});
  frame.references = {40, 41, 42};
  SpecModel::Block(m.feature, "FrameBloc", frame);
  // The flags need two integers per element, six for three elements. With five, integer 3 is not
  // taken although it is 1, so the answer is still 1 but the flag is 0.
  SpecModel::Block(m.feature, "DRFBloc", IntsOf({0, 0, 0, 1, 1}));
  auto s = m.Semantic();
  CC5TPSDRFElements* primary = nullptr;
  ASSERT_EQ(s->GetPrimaryElements(&primary), 1);
  std::unique_ptr<CC5TPSDRFElements> owned(primary);
  std::uint8_t flag = 9;
  EXPECT_EQ(primary->GetCompartmentFlag(&flag), 1);
  EXPECT_EQ(flag, 0);
}

TEST(ReferenceFrameReader, FrameBoxTexts) {
  Frame m;
  SpecModel::Block(m.feature, "FrameBoxBloc", Refs({80, 81}));
  // Each reference of "FrameBoxBloc" leads to a literal whose string value becomes the text at the
  // same place. Two references fill places 0 and 1 and leave the third null.
  for (const auto& [tag, text] : {std::pair{80, "A"}, std::pair{81, "B-C"}}) {
    CC5SpecObject* literal = m.p.features.Literal(tag, 5, 0);
    auto* v = new CC5SpecValString(nullptr);
    CC5SpecValString::Append(v, text);
    CC5SpecObject::SetLiteralValue(literal, v);
  }
  auto f = m.Make<CC5TPSReferenceFrame>();
  char* texts[3] = {nullptr, nullptr, nullptr};
  EXPECT_EQ(f->GetFrameBoxTexts(texts), 1);
  EXPECT_EQ(Str(texts[0]), "A");
  EXPECT_EQ(Str(texts[1]), "B-C");
  EXPECT_EQ(texts[2], nullptr);
  // The texts are C allocations owned by the caller. Freeing the null third entry is harmless.
  for (char* t : texts) std::free(t);
  // A literal without value: 13, and no text handed out.
  Frame n;
  SpecModel::Block(n.feature, "FrameBoxBloc", Refs({80, 81}));
  CC5SpecObject* a = n.p.features.Literal(80, 5, 0);
  auto* v = new CC5SpecValString(nullptr);
  CC5SpecValString::Append(v, "A");
  CC5SpecObject::SetLiteralValue(a, v);
  n.p.features.Literal(81, 5, 0);
  // The first literal does have a value, yet its text is not kept: one bad literal fails the whole
  // query. Entry 0 was non-null after the first part, so the null checked below was written by
  // this call.
  EXPECT_EQ(n.Make<CC5TPSReferenceFrame>()->GetFrameBoxTexts(texts), 13);
  EXPECT_EQ(texts[0], nullptr);
}

// The worked example, (1, -1), (-1, 0), (0, 0), (-1, 1) and a family-2 range.
TEST(ReferenceFrameReader, BuildDatums) {
  Frame m;
  // In (-2, 0, 1, 1, 0), element 0 opens two groups, element 2 closes the inner one and element 3
  // the outer one. Groups are numbered in the order they close, so the inner is 0 and the outer 1.
  // Only the top level is returned: the outer group, with its own opening and closing removed, and
  // element 4 as a single with two collections before it. The base is added to the number, so base
  // 2 makes the first group G2. With 32767 nested groups the outermost closes last and gets 32766.
  // A family-2 range ignores its codes, and a last below first is simply empty.
  const struct {
    DRFDatumRange range;
    int status;
    Strings made;
  } rows[] = {
      {Range(0, 4, {-2, 0, 1, 1, 0}), 1, {"G1:0-3/0 -1 0 1 0", "S4/2"}},
      {Range(0, 3, {-1, 0, 1, 0}), 1, {"G0:0-2/0 0 0 0", "S3/1"}},
      {Range(0, 2, {0, 0, 0}), 1, {"S0/0", "S1/0", "S2/0"}},
      {Range(0, 1, {1, -1}), 1, {}},
      {Range(0, 1, {-1, 0}), 0, {}},
      {Range(0, 1, {0, 0}), 1, {"S0/0", "S1/0"}},
      {Range(0, 1, {-1, 1}, 1, 2), 1, {"G2:0-1/2 0 0"}},
      {Range(3, 4, {}, 2), 1, {"S3/0", "S4/0"}},
      {Range(3, 4, {-1, 1}, 2), 1, {"S3/0", "S4/0"}},
      {Range(5, 4, {}, 2), 1, {}},
      // A closing that ends no open group is refused.
      {Range(0, 2, {1, -2, 1}), 0, {}},
      // 16-bit counts: 32767 is kept, an opening of 32768 is refused.
      {Range(0, 1, {-32767, 32767}), 1, {"G32766:0-1/0 -32766 32766"}},
      {Range(0, 1, {-32768, 0}), 0, {}},
  };
  int row = 0;
  for (const auto& r : rows) {
    // The dummy start value makes the null check below meaningful, for refused ranges and for
    // accepted ones that hold nothing.
    CC5ObjectCollection* out = reinterpret_cast<CC5ObjectCollection*>(&m);
    EXPECT_EQ(m.Build(r.range, &out), r.status) << row;
    std::unique_ptr<CC5ObjectCollection> owned(out);
    EXPECT_EQ(Describe(out), r.made) << row;
    // Describe cannot tell null from an empty collection. The builder's rule is to return null
    // when there is nothing to list, so it is checked here.
    if (r.made.empty()) {
      EXPECT_EQ(out, nullptr) << row;
    }
    ++row;
  }
  // The outer group's members and the inner group's singles.
  CC5ObjectCollection* top = nullptr;
  ASSERT_EQ(m.Build(Range(0, 4, {-2, 0, 1, 1, 0}), &top), 1);
  std::unique_ptr<CC5ObjectCollection> owned(top);
  CC5Object* first = nullptr;
  top->GetObject(0, first);
  auto* outer = dynamic_cast<CC5TPSDRFDatumGroupInside*>(first);
  ASSERT_NE(outer, nullptr);
  std::int32_t kind = 0;
  // Kind 1 stands for a group. A single datum answers 2, as a later test checks.
  EXPECT_EQ(outer->GetKind(&kind), 1);
  EXPECT_EQ(kind, 1);
  CC5ObjectCollection* members = nullptr;
  ASSERT_EQ(outer->GetDatums(&members), 1);
  std::unique_ptr<CC5ObjectCollection> m2(members);
  // The members are built from the peeled codes (-1, 0, 1, 0), so each GetDatums call goes one
  // nesting level down. This matches the second row of the table above.
  EXPECT_EQ(Describe(members), (Strings{"G0:0-2/0 0 0 0", "S3/1"}));
  CC5Object* innerObject = nullptr;
  members->GetObject(0, innerObject);
  CC5ObjectCollection* singles = nullptr;
  ASSERT_EQ(dynamic_cast<CC5TPSDRFDatumGroup*>(innerObject)->GetDatums(&singles), 1);
  std::unique_ptr<CC5ObjectCollection> m3(singles);
  // The inner group is peeled to (0, 0, 0), which has no openings left, so the nesting ends in
  // singles.
  EXPECT_EQ(Describe(singles), (Strings{"S0/0", "S1/0", "S2/0"}));
}

// The status goes out separately because an empty list is ambiguous: it can mean no modifiers,
// with status 1, or a refused read, with status 0.
std::vector<std::int32_t> Codes(CC5SpecObject* f, int index, const char* block, int family, int* status) {
  std::vector<std::int32_t> list;
  *status = CC5ReadDRFModifierCodes(index, block, f, family, &list);
  return list;
}

TEST(ReferenceFrameReader, ModifierSegmentsAndCodes) {
  Frame m;
  // In family 1 a lone 0 is an empty segment, and a run of codes ends with -1. The block splits
  // into an empty segment 0, segment 1 with 3 and 1, and an empty segment 2. Index 3 lies past the
  // end, which is no error and gives an empty list.
  SpecModel::Block(m.feature, "DRFBloc", IntsOf({0, 3, 1, -1, 0}));
  const struct {
    int index;
    std::vector<std::int32_t> raw;
  } rows[] = {{0, {}}, {1, {3, 1}}, {2, {}}, {3, {}}};
  for (const auto& r : rows) {
    int status = 0;
    EXPECT_EQ(Codes(m.feature, r.index, "DRFBloc", 1, &status), r.raw) << r.index;
    EXPECT_EQ(status, 1);
  }
  Frame bad;
  // A -1 with no code in front of it ends nothing, so the segment is malformed and the read is
  // refused.
  SpecModel::Block(bad.feature, "DRFBloc", IntsOf({-1}));
  int status = 9;
  EXPECT_TRUE(Codes(bad.feature, 0, "DRFBloc", 1, &status).empty());
  EXPECT_EQ(status, 0);
  Frame two("ASME");
  // Family 2 has no segments: each integer belongs to one element, with 0 meaning no modifier. An
  // index past the end again gives an empty list and status 1.
  SpecModel::Block(two.feature, "DRFBloc", IntsOf({2, 0, 4}));
  EXPECT_EQ(Codes(two.feature, 0, "DRFBloc", 2, &status), (std::vector<std::int32_t>{2}));
  EXPECT_TRUE(Codes(two.feature, 1, "DRFBloc", 2, &status).empty());
  EXPECT_EQ(Codes(two.feature, 2, "DRFBloc", 2, &status), (std::vector<std::int32_t>{4}));
  EXPECT_TRUE(Codes(two.feature, 3, "DRFBloc", 2, &status).empty());
  EXPECT_EQ(status, 1);
  EXPECT_EQ(Codes(m.feature, 0, "DRFModifierBloc", 1, &status).size(), 0u);  // no block
  EXPECT_EQ(status, 1);
  // A missing block just means no modifiers, but a missing feature is a failure.
  EXPECT_EQ(Codes(nullptr, 0, "DRFBloc", 1, &status).size(), 0u);
  EXPECT_EQ(status, 0);
  // The code table per family.
  const struct {
    // Raw 1 and 3 mean the same in both families and 6 differs between them. Raw 2, 4 and 5 have a
    // code in family 2 only, 7 and 9 to 13 in family 1 only. A raw value without a code in the
    // family gives 0.
    std::int32_t raw, iso, other;
  } table[] = {{1, 15, 15}, {2, 0, 24},  {3, 16, 16}, {4, 0, 25},  {5, 0, 26},  {6, 17, 27}, {7, 18, 0},
               {8, 0, 0},   {9, 19, 0},  {10, 20, 0}, {11, 21, 0}, {12, 22, 0}, {13, 23, 0}, {14, 0, 0}, {0, 0, 0}};
  for (const auto& t : table) {
    EXPECT_EQ(CC5DRFModifierCode(t.raw, 1), t.iso) << t.raw;
    EXPECT_EQ(CC5DRFModifierCode(t.raw, 2), t.other) << t.raw;
  }
}

// A single datum's modifiers: element 1 of (0, 3, 1, -1, 0) has codes 16 and 15.
TEST(ReferenceFrameReader, SingleDatumModifiersAndDatum) {
  Frame m;
  annot_test::BlockData frame = IntsOf({2, 1});
  // Reference k belongs to element k. Tags 40 and 41 get an object below and 49 gets none, which
  // provides the failing lookup for element 2.
  frame.references = {40, 41, 49};
  SpecModel::Block(m.feature, "FrameBloc", frame);
  SpecModel::Block(m.feature, "DRFBloc", IntsOf({0, 3, 1, -1, 0}));
  m.p.features.DataObject(40, "CATTPSDatum");
  m.p.features.DataObject(41, "CATTPSDatum");
  const CC5TPSContext c = m.Context();
  CC5TPSDRFSingleDatumInside one(m.feature, 1, 0, 1, c.annotationContainer, c.drawingContainer, c.docProp,
                                 c.document, nullptr, nullptr, c.setFeature);
  std::int32_t kind = 0;
  EXPECT_EQ(one.GetKind(&kind), 1);
  EXPECT_EQ(kind, 2);
  CC5ObjectCollection* modifiers = nullptr;
  ASSERT_EQ(one.GetModifiers(&modifiers), 1);
  std::unique_ptr<CC5ObjectCollection> owned(modifiers);
  ASSERT_NE(modifiers, nullptr);
  int n = 0;
  modifiers->GetCount(n);
  ASSERT_EQ(n, 2);
  // Raw 3 and 1 become 16 and 15. The order is that of the block, not of the codes.
  const std::int32_t expected[2] = {16, 15};
  for (int i = 0; i < 2; ++i) {
    CC5Object* o = nullptr;
    modifiers->GetObject(i, o);
    std::int32_t code = 0;
    EXPECT_EQ(dynamic_cast<CC5TPSDatumModifier*>(o)->GetCode(&code), 1);
    EXPECT_EQ(code, expected[i]);
    CC5UserSurface* surface = nullptr;
    // Neither of these codes refers to a surface, so the query answers 19 rather than failing.
    EXPECT_EQ(dynamic_cast<CC5TPSDatumModifier*>(o)->GetSurface(&surface), 19);
  }
  CC5TPSShape* datum = nullptr;
  EXPECT_EQ(one.GetDatum(&datum), 1);
  std::unique_ptr<CC5TPSShape> d(datum);
  std::int32_t id = 0;
  datum->GetId(&id);
  EXPECT_EQ(id, 41);
  CC5TPSDRFSingleDatumInside none(m.feature, 0, 0, 1, c.annotationContainer, c.drawingContainer, c.docProp,
                                  c.document, nullptr, nullptr, c.setFeature);
  CC5ObjectCollection* nothing = reinterpret_cast<CC5ObjectCollection*>(&m);
  // Element 0 has an empty segment: this is a success with a null collection, so callers must test
  // the pointer and not the status alone.
  EXPECT_EQ(none.GetModifiers(&nothing), 1);
  EXPECT_EQ(nothing, nullptr);
  for (std::int16_t element : {std::int16_t{2}, std::int16_t{3}, std::int16_t{-1}}) {
    CC5TPSDRFSingleDatumInside other(m.feature, element, 0, 1, c.annotationContainer, c.drawingContainer, c.docProp,
                                     c.document, nullptr, nullptr, c.setFeature);
    CC5TPSShape* out = nullptr;
    EXPECT_EQ(other.GetDatum(&out), 0) << element;  // 49 is missing; 3 and -1 outside
    EXPECT_EQ(out, nullptr);
  }
}

// Family 2: raw 2 and 4 carry values from the doubles of "DRFBloc".
TEST(ReferenceFrameReader, ModifierValues) {
  // A value is found by the element's position: element 0 takes double 0 and element 2 takes
  // double 2. With only two doubles the first modifier still has its value and the third does not.
  for (int doubles : {3, 2}) {
    Frame m("ASME");
    annot_test::BlockData drf = IntsOf({2, 0, 4});
    drf.reals = {0.5, 1.5, 2.5};
    drf.reals.resize(static_cast<std::size_t>(doubles));
    SpecModel::Block(m.feature, "DRFBloc", drf);
    const CC5TPSContext c = m.Context();
    CC5TPSDatumModifierInside first(m.feature, 2, 2, 0, 0, c.annotationContainer, c.document, nullptr, nullptr);
    CC5TPSDatumModifierInside third(m.feature, 4, 2, 2, 0, c.annotationContainer, c.document, nullptr, nullptr);
    std::int32_t code = 0;
    first.GetCode(&code);
    EXPECT_EQ(code, 24);
    third.GetCode(&code);
    EXPECT_EQ(code, 25);
    std::int32_t present = 0;
    double* value = nullptr;
    EXPECT_EQ(first.GetValue(&present, &value), 1);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(*value, 0.5);
    // The value is allocated with new and belongs to the caller. The pointer is reset so that the
    // next check cannot pass on the old address.
    delete value;
    value = nullptr;
    EXPECT_EQ(third.GetValue(&present, &value), doubles == 3 ? 1 : 0);
    if (doubles == 3) {
      ASSERT_NE(value, nullptr);
      EXPECT_EQ(*value, 2.5);
      EXPECT_EQ(present, 1);
    } else {
      EXPECT_EQ(value, nullptr);
      EXPECT_EQ(present, -1);
    }
    delete value;
    // The same raw 2 has no code in family 1, so there is no value to ask for and the query
    // answers 19.
    CC5TPSDatumModifierInside iso(m.feature, 2, 1, 0, 0, c.annotationContainer, c.document, nullptr, nullptr);
    EXPECT_EQ(iso.GetValue(&present, &value), 19);
    CC5TPSDatumModifierInside seven(m.feature, 7, 2, 0, 0, c.annotationContainer, c.document, nullptr, nullptr);
    seven.GetCode(&code);
    EXPECT_EQ(code, 0);
  }
}

// Raw 10 on element 2 after 11 on element 0 and 12 on element 1 takes reference 2;
// a surface whose object is missing answers 0.
TEST(ReferenceFrameReader, ModifierSurfaceIndex) {
  Frame m;
  SpecModel::Block(m.feature, "DRFBloc", IntsOf({11, -1, 12, -1, 10, -1}));
  // The references are shared by the surface modifiers of the frame in the order they occur. A
  // modifier's index is thus the number of surface modifiers before its position, two in the case
  // of raw 10 on element 2.
  SpecModel::Block(m.feature, "DRFModifierBloc", Refs({70, 71, 72}));
  m.p.features.DataObject(72, "CATMmrTTRS");
  const CC5TPSContext c = m.Context();
  CC5TPSDatumModifierInside third(m.feature, 10, 1, 2, 0, c.annotationContainer, c.document, nullptr, nullptr);
  std::int32_t index = -1;
  EXPECT_EQ(third.CountSurfaceModifiers(&index), 1);
  EXPECT_EQ(index, 2);
  CC5UserSurface* surface = nullptr;
  EXPECT_EQ(third.GetSurface(&surface), 1);
  EXPECT_NE(surface, nullptr);  // the user surface over object 72, the caller's
  delete surface;
  surface = nullptr;
  CC5TPSDatumModifierInside first(m.feature, 11, 1, 0, 0, c.annotationContainer, c.document, nullptr, nullptr);
  EXPECT_EQ(first.CountSurfaceModifiers(&index), 1);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(first.GetSurface(&surface), 0);  // reference 0's object (70) is missing
  EXPECT_EQ(surface, nullptr);
  // Position 3 lies after the three segments, so all three surface modifiers count and the index
  // is 3. Counting succeeds, and the lookup fails only afterwards because the block has references
  // 0 to 2.
  CC5TPSDatumModifierInside late(m.feature, 12, 1, 3, 1, c.annotationContainer, c.document, nullptr, nullptr);
  EXPECT_EQ(late.CountSurfaceModifiers(&index), 1);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(late.GetSurface(&surface), 0);  // no fourth reference
  // A malformed segment before the position: 0.
  Frame bad;
  // The second -1 has no code before it. The count has to pass that segment to reach position 2,
  // so it is refused rather than answered with a wrong index, and the surface query fails with it.
  SpecModel::Block(bad.feature, "DRFBloc", IntsOf({11, -1, -1, 10, -1}));
  CC5TPSDatumModifierInside after(bad.feature, 10, 1, 2, 0, c.annotationContainer, c.document, nullptr, nullptr);
  EXPECT_EQ(after.CountSurfaceModifiers(&index), 0);
  EXPECT_EQ(after.GetSurface(&surface), 0);
}

TEST(ReferenceFrameReader, GroupModifiers) {
  Frame m;
  // Groups use this block with the same segment form as single datums: group 0 has the empty
  // segment and group 1 has raw 1 and 6.
  SpecModel::Block(m.feature, "DRFModifierBloc", IntsOf({0, 1, 6, -1}));
  const CC5TPSContext c = m.Context();
  const DRFDatumRange range = Range(0, 2, {0, 0, 0}, 1);
  DRFDatumRange second = range;
  // The group's index, not its elements, selects the segment. Both groups cover the same elements
  // here and still get different modifiers.
  second.index = 1;
  CC5TPSDRFDatumGroupInside g0(m.feature, range, c.annotationContainer, c.drawingContainer, c.docProp, c.document,
                               nullptr, nullptr, c.setFeature);
  CC5TPSDRFDatumGroupInside g1(m.feature, second, c.annotationContainer, c.drawingContainer, c.docProp, c.document,
                               nullptr, nullptr, c.setFeature);
  CC5ObjectCollection* out = nullptr;
  EXPECT_EQ(g0.GetModifiers(&out), 1);
  EXPECT_EQ(out, nullptr);
  ASSERT_EQ(g1.GetModifiers(&out), 1);
  std::unique_ptr<CC5ObjectCollection> owned(out);
  int n = 0;
  out->GetCount(n);
  ASSERT_EQ(n, 2);
  CC5Object* o = nullptr;
  out->GetObject(1, o);
  std::int32_t code = 0;
  dynamic_cast<CC5TPSDatumModifier*>(o)->GetCode(&code);
  // Raw 6 translates to 17 in family 1.
  EXPECT_EQ(code, 17);
}

// Codes in 32 bits: a collection of 32767 closes; an opening of 32768 or a
// code beyond the 16-bit range is refused with the query's 0.
TEST(ReferenceFrameReader, SixteenBitCodes) {
  // The first two codes belong to the primary compartment and the third to the secondary, so the
  // query must add up the primary before it can answer. Opening and closing 32767 still fits. The
  // pair with 32768 balances too but is refused because of its size. 40000 is refused both before
  // and inside the secondary, and a closing with nothing open is refused as well.
  const struct {
    std::vector<std::int32_t> codes;
    int secondary;
  } rows[] = {{{-32767, 32767, 0}, 1}, {{-32768, 32768, 0}, 0}, {{-32768, 0, 0}, 0}, {{0, 40000, 0}, 0},
              {{0, 0, 40000}, 0}, {{32767, 0, 0}, 0}};
  for (const auto& r : rows) {
    Frame m;
    SpecModel::Block(m.feature, "FrameBloc", IntsOf({2, 1}));  // sizes (2, 1, 0)
    SpecModel::Block(m.feature, "DRFCollectionsBloc", IntsOf(r.codes));
    auto s = m.Semantic();
    CC5TPSDRFElements* out = nullptr;
    EXPECT_EQ(s->GetSecondaryElements(&out), r.secondary) << r.codes[0] << " " << r.codes[1];
    EXPECT_EQ(out != nullptr, r.secondary == 1);
    delete out;
  }
  Frame m;
  // In family 1 index 1 is the segment holding 32768. In family 2 each integer counts by itself,
  // so the same value is at index 2.
  SpecModel::Block(m.feature, "DRFBloc", IntsOf({32767, -1, 32768, -1}));
  std::vector<std::int32_t> list;
  EXPECT_EQ(CC5ReadDRFModifierCodes(0, "DRFBloc", m.feature, 1, &list), 1);
  EXPECT_EQ(list, (std::vector<std::int32_t>{32767}));
  list.clear();
  EXPECT_EQ(CC5ReadDRFModifierCodes(1, "DRFBloc", m.feature, 1, &list), 0);
  EXPECT_EQ(CC5ReadDRFModifierCodes(2, "DRFBloc", m.feature, 2, &list), 0);
}

}  // namespace
