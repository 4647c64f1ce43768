// The general rep-tree parser over hand-built main streams: the tag table and
// its escape byte, bag layouts by release and variant, references, graphic
// attribute and skipped records, the 2D bag, tag-103 bodies, and the depth
// limit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CgrRepFixture.h"
#include "reader/cgr/C5BodyRepsInside.h"
#include "reader/cgr/C5RepInside.h"
#include "reader/spec/C5GraphicAttributeSet.h"

namespace {

using cgrtest::Bag;
using cgrtest::BagBytes;
using cgrtest::Body;
using cgrtest::BodyBytes;
using cgrtest::Bytes;
using cgrtest::Rec;
using cgrtest::RepDoc;

CC5RepCollectionInside* AsBag(CC5Rep* rep) {
  return rep != nullptr && rep->GetRepType() == kCgrCollectionRep ? static_cast<CC5RepCollectionInside*>(rep) : nullptr;
}

CC5Rep* Child(CC5Rep* bag, int i) {
  CC5Rep* child = nullptr;
  auto* b = AsBag(bag);
  return b != nullptr && b->GetChild(&i, &child) == 1 ? child : nullptr;
}

int Children(CC5Rep* bag) { return AsBag(bag) != nullptr ? AsBag(bag)->GetChildCount() : -1; }

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes b;
  for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
  return b;
}

Bag Simple(int release, std::uint32_t children = 0, Bytes content = {}) {
  Bag g;
  g.release = release;
  g.childCount = children;
  g.children = std::move(content);
  return g;
}

}  // namespace

// The escape byte 0 takes the next byte as the tag (once); tags outside the
// table are one-byte records, counted as bag children.
TEST(CgrRepTreeParser, TagTableAndEscapeByte) {
  {
    RepDoc d(Cat({test::B({0}), BagBytes(Simple(13))}), 13);
    EXPECT_EQ(d.Parse(), "");
    ASSERT_NE(AsBag(d.cgr->GetRootRep()), nullptr);
    EXPECT_FALSE(d.cgr->IsRootPending());
  }
  for (int tag : {2, 0xA4, 0xFE}) {
    RepDoc d(test::B({static_cast<std::uint8_t>(tag), 98, 0, 0}), 13);
    EXPECT_EQ(d.Parse(), "");
    EXPECT_EQ(d.cgr->GetRootRep(), nullptr) << tag;
    EXPECT_EQ(d.Stream()->GetOffset(), d.Start() + 1) << tag;
  }
  {
    // Two escape bytes: the second 0 is the tag, a one-byte record.
    RepDoc d(Cat({test::B({0, 0}), BagBytes(Simple(13))}), 13);
    EXPECT_EQ(d.Parse(), "");
    EXPECT_EQ(d.cgr->GetRootRep(), nullptr);
    EXPECT_EQ(d.Stream()->GetOffset(), d.Start() + 2);
  }
  {
    // Inside a bag of three children: an unknown tag, a bag, a tag escaped to 2.
    RepDoc d(BagBytes(Simple(13, 3, Cat({test::B({2}), BagBytes(Simple(13)), test::B({0, 2})}))), 13);
    EXPECT_EQ(d.Parse(), "");
    EXPECT_EQ(Children(d.cgr->GetRootRep()), 1);
    EXPECT_EQ(d.Stream()->GetOffset(), d.End());
  }
  {
    RepDoc d(Bytes{}, 13);
    EXPECT_EQ(d.Parse(), "");
    EXPECT_EQ(d.cgr->GetRootRep(), nullptr);
  }
}

// Bag layouts: the flags word as an int below release 14 and a compact from
// 14; the header; the placement column by column; the length forms end at
// S + L, a non-zero byte there is left, a zero consumed.
TEST(CgrRepTreeParser, BagLayouts) {
  float m[16];
  for (int k = 0; k < 16; ++k) m[k] = static_cast<float>(k + 1);
  for (int release : {10, 11, 12, 13, 14, 18, 19}) {
    for (int tag : {98, 147, 154, 163}) {
      SCOPED_TRACE(release * 1000 + tag);
      Bag g = Simple(release);
      g.tag = tag;
      g.placement = m;
      g.header.element = 42;
      g.header.layer = 9;
      g.header.mode = 0xFE;
      g.header.flags = 0xFD040580u;
      g.header.rgba = 0x0A141EFFu;
      RepDoc d(BagBytes(g), release);
      ASSERT_EQ(d.Parse(), "");
      auto* bag = AsBag(d.cgr->GetRootRep());
      ASSERT_NE(bag, nullptr);
      EXPECT_EQ(bag->GetFlags(), 0x0404u);
      EXPECT_EQ(bag->GetElementId(), 42);
      EXPECT_EQ(d.cgr->GetCurrentElementId(), 42);
      EXPECT_EQ(bag->GetLayerWord(), CgrPackLayerWord(9, 2));
      // Float k of the record is row k % 4, column k / 4 of the matrix kept row by row.
      float got[16];
      bag->GetMatrix(got);
      for (int k = 0; k < 16; ++k) EXPECT_EQ(got[4 * (k % 4) + k / 4], m[k]) << k;
      CC5BoundingSphere* sphere = nullptr;
      ASSERT_EQ(bag->GetBoundingSphere(&sphere), 1);
      EXPECT_EQ(sphere->GetRadius(), 2.5f);
      EXPECT_EQ(sphere->GetSecondScalar(), 11.0f);
      EXPECT_EQ(sphere->GetCenter()[2], 3.0f);
      CC5GraphicAttributeSet* set = nullptr;
      std::uint8_t colour = 0, transparency = 0;
      bag->GetGraphicAttributes(&set, &colour, &transparency);
      ASSERT_NE(set, nullptr);
      EXPECT_EQ(set->GetFlags(), 0xFD040580u);
      EXPECT_EQ(set->GetColorWord(), 0x0A141EFFu);
      // A length form then reads the zero byte after its end (here the end of the data).
      EXPECT_EQ(d.Stream()->GetOffset(), d.End() + (tag != 98 ? 1 : 0));
    }
  }
  // The trailing byte rule: L larger than the content by 6 bytes.
  for (int trailing : {0, 0x62}) {
    Bag g = Simple(13);
    g.tag = 147;
    g.tail = Bytes(6, 0xEE);
    const Bytes bag = BagBytes(g);
    RepDoc d(Cat({bag, test::B({static_cast<std::uint8_t>(trailing)})}), 13);
    ASSERT_EQ(d.Parse(), "");
    // S is the offset of L's first byte (tag, FF, then L).
    EXPECT_EQ(d.Stream()->GetOffset(), d.Start() + bag.size() + (trailing == 0 ? 1 : 0)) << trailing;
  }
  {
    // No FF: the byte after the tag is L's first.
    Bag g = Simple(13);
    g.tag = 154;
    g.lead = false;
    RepDoc d(BagBytes(g), 13);
    ASSERT_EQ(d.Parse(), "");
    EXPECT_NE(d.cgr->GetRootRep(), nullptr);
  }
  {
    // Compact-header variant (release 10, header byte 56): no element id,
    // layer or mode byte; the current element id stays.
    Bag g = Simple(10);
    g.compactHeader = true;
    RepDoc d(BagBytes(g), 10, 56);
    ASSERT_TRUE(d.cgr->IsCompactHeaderVariant());
    ASSERT_EQ(d.Parse(), "");
    auto* bag = AsBag(d.cgr->GetRootRep());
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->GetElementId(), 0);
    EXPECT_EQ(d.cgr->GetCurrentElementId(), 0);
    EXPECT_EQ(d.Stream()->GetOffset(), d.End());
  }
  {
    // Shifted-material variant (release 9, 'x'): the mode byte is read again
    // as the material flag; a mode byte 0 means no material.
    Bag g = Simple(9);
    g.header.mode = 0;
    g.header.material = {};
    RepDoc d(BagBytes(g), 9, 'x');
    ASSERT_TRUE(d.cgr->IsShiftedMaterialVariant());
    ASSERT_EQ(d.Parse(), "");
    ASSERT_NE(AsBag(d.cgr->GetRootRep()), nullptr);
    EXPECT_EQ(d.Stream()->GetOffset(), d.End());
  }
}

// References: an unknown id defines the next record (entered before its
// body); a known id makes an instance unless it names the bag or one around it.
TEST(CgrRepTreeParser, ReferencesAndIds) {
  // Root bag of seven children: ref 5 -> bag B (whose child refers to 5:
  // nothing), ref 5 (an instance of B; the byte 7 after it is put back and
  // read as a one-byte child), bag C holding a reference to 5 (an instance
  // there), ref 6 -> bag D, ref 6 (an instance of D: the id keeps D, and the
  // bag E after it is read as the next sibling).
  const Bytes b = BagBytes(Simple(13, 1, test::B({1, 5})));
  const Bytes c = BagBytes(Simple(13, 1, test::B({1, 5, 0})));
  const Bytes e = BagBytes(Simple(13));
  const Bytes content = Cat({test::B({1, 5}), b, test::B({1, 5, 7}), c, test::B({1, 6}), e, test::B({1, 6}), e});
  RepDoc d(BagBytes(Simple(13, 7, content)), 13);
  ASSERT_EQ(d.Parse(), "");
  EXPECT_EQ(d.Stream()->GetOffset(), d.End());
  CC5Rep* root = d.cgr->GetRootRep();
  ASSERT_EQ(Children(root), 6);
  CC5Rep* bagB = Child(root, 0);
  EXPECT_EQ(Children(bagB), 0);
  const auto& ids = d.cgr->GetRepTables().repIds;
  EXPECT_EQ(ids.at(5), bagB);
  ASSERT_EQ(Child(root, 1)->GetRepType(), kCgrInstanceRep);
  EXPECT_EQ(static_cast<CC5RepInstance*>(Child(root, 1))->GetReferencedRep(), bagB);
  ASSERT_EQ(Children(Child(root, 2)), 1);
  EXPECT_EQ(static_cast<CC5RepInstance*>(Child(Child(root, 2), 0))->GetReferencedRep(), bagB);
  CC5Rep* bagD = Child(root, 3);
  EXPECT_EQ(ids.at(6), bagD);
  ASSERT_EQ(Child(root, 4)->GetRepType(), kCgrInstanceRep);
  EXPECT_EQ(static_cast<CC5RepInstance*>(Child(root, 4))->GetReferencedRep(), bagD);
  EXPECT_EQ(Child(root, 5)->GetRepType(), kCgrCollectionRep);
  EXPECT_NE(Child(root, 5), bagD);
  EXPECT_EQ(ids.size(), 2u);

  // A reference to the id being defined adds nothing.
  RepDoc self(Cat({test::B({1, 9, 1, 9})}), 13);
  ASSERT_EQ(self.Parse(), "");
  EXPECT_EQ(self.cgr->GetRootRep(), nullptr);
  EXPECT_TRUE(self.cgr->GetRepTables().repIds.empty());
}

// The graphic attribute record: flags at 9, RGBA at 13, face id at 39, the
// end at 1 + L; L below 4 ends after L; the element table keeps the first.
TEST(CgrRepTreeParser, AttributeRecordOffsets) {
  auto record = [](std::uint32_t length, std::uint32_t flags, std::uint32_t rgba, std::int32_t face) {
    Rec r;
    r.B(116).B(0xFF).I(length).Z(4).I(flags).I(rgba).Z(22).I(static_cast<std::uint32_t>(face)).Z(51);
    r.Z(length > 93 ? length - 93 : 0);
    return r.b;
  };
  Bag g = Simple(13, 3, Cat({record(93, 0x11, 0x22, 500), record(100, 0x33, 0x44, 500), test::B({116, 0xFF, 3, 0, 0, 0})}));
  g.header.element = 77;
  RepDoc d(BagBytes(g), 13);
  ASSERT_EQ(d.Parse(), "");
  EXPECT_EQ(d.Stream()->GetOffset(), d.End());
  const auto& t = d.cgr->GetRepTables();
  ASSERT_EQ(t.faceAttributes.count(500), 2u);
  auto it = t.faceAttributes.find(500);
  EXPECT_EQ(it->second.elementId, 77);
  EXPECT_EQ(it->second.attributes.GetFlags(), 0x11u);
  EXPECT_EQ(it->second.attributes.GetColorWord(), 0x22u);
  ++it;
  EXPECT_EQ(it->second.attributes.GetFlags(), 0x33u);
  ASSERT_EQ(t.elementAttributes.count(77), 1u);
  EXPECT_EQ(t.elementAttributes.at(77).GetFlags(), 0x11u);
  EXPECT_EQ(Children(d.cgr->GetRootRep()), 0);
  // The feature lookup answers the element's set; another index nothing.
  CC5GraphicAttributeSet set(CC5GraphicAttributeSet::kDefaultFlags, CC5GraphicAttributeSet::kDefaultColor);
  EXPECT_TRUE(d.cgr->FindFeatureAttribute(&set, 77));
  EXPECT_EQ(set.GetFlags(), 0x11u);
  EXPECT_EQ(set.GetColorWord(), 0x22u);
  CC5GraphicAttributeSet other(CC5GraphicAttributeSet::kDefaultFlags, CC5GraphicAttributeSet::kDefaultColor);
  EXPECT_FALSE(d.cgr->FindFeatureAttribute(&other, 78));
  EXPECT_EQ(other.GetFlags(), CC5GraphicAttributeSet::kDefaultFlags);
  EXPECT_EQ(other.GetColorWord(), CC5GraphicAttributeSet::kDefaultColor);
  EXPECT_FALSE(d.cgr->FindFeatureAttribute(nullptr, 77));

  // Without the lead byte the record is the tag alone.
  RepDoc alone(BagBytes(Simple(13, 2, Cat({test::B({116}), BagBytes(Simple(13))}))), 13);
  ASSERT_EQ(alone.Parse(), "");
  EXPECT_EQ(Children(alone.cgr->GetRootRep()), 1);
}

// Skipped records: 97 (L - 3 more), 113 (complemented value), 114 and 115
// (compact L - 4 more), each without building anything.
TEST(CgrRepTreeParser, SkippedRecords) {
  const struct {
    Bytes record;
    std::size_t length;  // bytes the record takes
  } rows[] = {
      {test::B({97, 0xFF, 7, 0, 0, 0, 1, 2, 3, 4}), 10},
      {test::B({97, 0xFF, 3, 0, 0, 0}), 6},
      {test::B({97, 2}), 1},
      {test::B({113, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 6},
      {test::B({113, 0xFF, 0xF7, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4}), 10},
      {test::B({114, 0}), 2},
      {test::B({115, 6, 9, 9}), 4},
      {test::B({114, 4}), 2},
  };
  for (const auto& row : rows) {
    Bytes stream = BagBytes(Simple(13, 2, Cat({row.record, BagBytes(Simple(13))})));
    RepDoc d(stream, 13);
    ASSERT_EQ(d.Parse(), "") << row.length;
    // A record shorter than its bytes leaves the rest to be read as tags.
    if (row.record.size() == row.length) {
      EXPECT_EQ(Children(d.cgr->GetRootRep()), 1) << row.length;
      EXPECT_EQ(d.Stream()->GetOffset(), d.End()) << row.length;
    }
  }
  // A length that would move back is the overflow failure.
  for (const Bytes& bad : {test::B({97, 0xFF, 1, 0, 0, 0}), test::B({115, 2}), test::B({113, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}),
                           test::B({97, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})}) {
    RepDoc d(BagBytes(Simple(13, 1, bad)), 13);
    EXPECT_EQ(d.Parse(), kCgrOverflowMessage);
    EXPECT_STREQ(d.Stream()->GetStatusText(), kCgrOverflowStatus);
    EXPECT_EQ(d.cgr->GetStatus(), -1);
  }
}

// The 2D bag of release 11 reads its children and drops them, with the ids
// they defined; in other releases it has no children.
TEST(CgrRepTreeParser, TwoDimensionalBag) {
  auto twoD = [](int release, const Bytes& children, int count) {
    Rec r;
    r.B(112).I(0).I(0xFD040400u).I(255).LE16(0).F(1).F(0).F(0).F(0).B(0);
    if (release == 11) {
      r.Compact(static_cast<std::uint32_t>(count)).B(0).Add(children);
    } else {
      r.LE16(0).I(0);
    }
    return r.b;
  };
  const Bytes kids = Cat({test::B({1, 4}), BagBytes(Simple(11)), BagBytes(Simple(11))});
  RepDoc d(BagBytes(Simple(11, 2, Cat({twoD(11, kids, 2), test::B({1, 4})}))), 11);
  ASSERT_EQ(d.Parse(), "");
  // Neither child stays; the later reference to 4 defines nothing known.
  EXPECT_EQ(Children(d.cgr->GetRootRep()), 0);
  EXPECT_TRUE(d.cgr->GetRepTables().repIds.empty());
  EXPECT_EQ(d.Stream()->GetOffset(), d.End());

  RepDoc r13(BagBytes(Simple(13, 2, Cat({twoD(13, {}, 0), BagBytes(Simple(13))}))), 13);
  ASSERT_EQ(r13.Parse(), "");
  EXPECT_EQ(Children(r13.cgr->GetRootRep()), 1);

  // A 2D bag as the first record leaves no root pointing into it.
  RepDoc first(twoD(11, BagBytes(Simple(11)), 1), 11);
  ASSERT_EQ(first.Parse(), "");
  EXPECT_EQ(first.cgr->GetRootRep(), nullptr);
  EXPECT_TRUE(first.cgr->IsRootPending());
}

// Nested bags and references stop at the depth limit with the parse error.
TEST(CgrRepTreeParser, DepthLimit) {
  for (int depth : {kCgrMaxRepDepth - 1, kCgrMaxRepDepth + 40}) {
    Bytes stream = BagBytes(Simple(13));
    for (int i = 1; i < depth; ++i) stream = BagBytes(Simple(13, 1, stream));
    RepDoc d(stream, 13);
    EXPECT_EQ(d.Parse(), depth <= kCgrMaxRepDepth ? "" : kCgrContainerError) << depth;
    EXPECT_NE(d.cgr->GetRootRep(), nullptr);
  }
}
