// The classic list stream of the named-view, section, scene and new-scene
// lists, byte for byte from small hand-made lists.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "SessionSupport.h"
#include "core/output/HexText.h"
#include "product/CatV5Product.h"
#include "product/ListStream.h"

namespace {

using catv5::product::BuildListStream;
using catv5::product::ListStreamKind;

std::vector<std::uint8_t> Hex(const std::string& hex) {
  std::vector<std::uint8_t> bytes(hex.size() / 2);
  HexToBytes(hex, bytes.data(), bytes.size());
  return bytes;
}

// Object 1: a catalog-like object named "ab" by text, one attribute "x" by
// text, a data text, one property "p" by text. Object 2: named by id 53, with
// sequence 3, its type by id (0xFD, "82"), one attribute by id 54, a class slot
// of 16, one property by id 1.
SpecObjectList TwoObjects() {
  SpecObjectList list;
  auto first = std::make_unique<SpecObjectEntry>();
  first->Header->Kind = 0x14;
  first->Header->TypeName = "ab";
  first->Header->ObjectId = 1;
  first->Header->DescriptorMode = 0x81;
  SpecAttributeRecord x;
  x.Name = "x";
  x.TypeCode = "AA";
  x.Value = "BB";
  first->Header->Attributes.push_back(x);
  first->Data->Path = "CC";
  first->PropertyCount = 0x82;
  SpecPropertyRecord p;
  p.Name = "p";
  p.Value = "81";
  first->Properties.push_back(p);
  list.push_back(std::move(first));

  auto second = std::make_unique<SpecObjectEntry>();
  second->Header->Kind = 0x54;
  second->Header->NameId = 53;
  second->Header->InstanceNumber = 3;
  second->Header->ObjectId = 2;
  second->Header->DescriptorMode = 0xFD;
  second->Header->TypeDescriptor = "82";
  SpecAttributeRecord y;
  y.NameId = 54;
  y.TypeCode = "DD";
  second->Header->Attributes.push_back(y);
  second->Data->ClassSlot = 16;
  second->Data->Path = "FEFE";
  second->PropertyCount = 0x82;
  SpecPropertyRecord q;
  q.NameId = 1;
  q.Value = "81";
  second->Properties.push_back(q);
  list.push_back(std::move(second));
  return list;
}

class NamedViewListStreamTest : public test::SessionTest {
protected:
  CCatV5Product& Product() {
    if (!product) product = std::make_unique<CCatV5Product>(out.File("l.CATProduct").c_str(), K7R_V5R20, false,
                                                            false, nullptr, false);
    return *product;
  }
  std::unique_ptr<CCatV5Product> product;
};

// "CATCatalogManager" takes id 52 of the fresh name table, so the property by
// id 1 is written as 53 (0x35).
TEST_F(NamedViewListStreamTest, ListsByKind) {
  const std::string head1 = "14036162818181810000EA0100000081810278AABB";
  const std::string head2 = "5435818181810000EA0200000081FD8236DD";
  const std::string data = "CC10FEFE";
  const std::string properties = "82027081823581";
  struct Case {
    ListStreamKind kind;
    std::string expected;
  };
  const Case cases[] = {
      // The named-view and scene lists write the sequence of their first object only.
      {ListStreamKind::NamedViews, "535045439282" "83" + head1 + head2 + data + properties + "81FE"},
      {ListStreamKind::Scenes, "535045439282" "83" + head1 + head2 + data + properties + "81FE"},
      // The section list writes every sequence.
      {ListStreamKind::Sections,
       "535045439282" "83" + head1 + "543581818181000084EA0200000081FD8236DD" + data + properties + "81FE"},
      // The new-scene list: 0xFE after the header, a zero byte after the flags,
      // every sequence, the short trailer.
      {ListStreamKind::NewScenes,
       "535045439582FE83" "1403616281818181000000EA0100000081810278AABB"
       "54358181818100000084EA0200000081FD8236DD" + data + properties + "FE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    CCatV5Product fresh(out.File("k.CATProduct").c_str(), K7R_V5R20, false, false, nullptr, false);
    SpecObjectList list = TwoObjects();
    std::vector<std::uint8_t> bytes;
    const std::string& expected = c.expected;
    const int n = BuildListStream(fresh, list, c.kind, bytes);
    EXPECT_EQ(bytes, Hex(expected));
    EXPECT_EQ(n, static_cast<int>(bytes.size()));
    // Headers and data parts are consumed, the entries and properties stay.
    EXPECT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0]->Header->Attributes.empty());
    EXPECT_EQ(list[1]->Properties.size(), 1u);
  }
}

TEST_F(NamedViewListStreamTest, ReferenceNamesLongNamesAndTheInterferenceName) {
  CCatV5Product& p = Product();
  SpecObjectList list;
  auto entry = std::make_unique<SpecObjectEntry>();
  entry->Header->TypeName = std::string(49, 'n');
  entry->PropertyCount = 0;
  SpecAttributeRecord a;
  a.Name = "r";
  a.TypeCode = "AA";
  a.Text = "ref";
  entry->Header->Attributes.push_back(a);
  entry->Header->Attributes.push_back(a);
  list.push_back(std::move(entry));
  std::vector<std::uint8_t> bytes;
  ASSERT_GT(BuildListStream(p, list, ListStreamKind::NamedViews, bytes), 0);
  // Long name: 0x00 and its 32-bit length. The first reference name goes as
  // text and enters the product structure table, the second by its id.
  const int id = p.FindProductStructureName("ref");
  ASSERT_GE(id, 52);
  ASSERT_LT(id, 254);
  char idHex[3];
  std::snprintf(idHex, sizeof idHex, "%02X", id);
  std::string name;
  for (int i = 0; i < 49; ++i) name += "6E";
  const std::string expected = "535045439282" "82" "00" "0031000000" + name + "81818181" "0000" "EA" "00000000" "81E5" +
                               "0272AA" "04726566" "0272AA" + idHex + "81FE";
  EXPECT_EQ(bytes, Hex(expected));

  // " SectionInterference " is a stream string like any other, in every list:
  // its length byte + 1 would make a reader take the next byte into the name.
  for (ListStreamKind kind : {ListStreamKind::Sections, ListStreamKind::NamedViews}) {
    SpecObjectList one;
    auto curve = std::make_unique<SpecObjectEntry>();
    curve->Header->TypeName = " SectionInterference ";
    curve->PropertyCount = 0;
    one.push_back(std::move(curve));
    ASSERT_GT(BuildListStream(p, one, kind, bytes), 0);
    ASSERT_GT(bytes.size(), 30u);
    EXPECT_EQ(bytes[8], 22);
    EXPECT_EQ(std::string(bytes.begin() + 9, bytes.begin() + 30), " SectionInterference ");
  }
}

TEST_F(NamedViewListStreamTest, EmptyListAndBrokenEntries) {
  CCatV5Product& p = Product();
  SpecObjectList empty;
  std::vector<std::uint8_t> bytes;
  EXPECT_EQ(BuildListStream(p, empty, ListStreamKind::NamedViews, bytes), 9);
  EXPECT_EQ(bytes, Hex("53504543928281" "81FE"));
  SpecObjectList broken = TwoObjects();
  broken.push_back(nullptr);
  EXPECT_EQ(BuildListStream(p, broken, ListStreamKind::Sections, bytes), -1);
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(broken[0]->Header->Attributes.empty());
  broken[1]->Data.reset();
  broken.pop_back();
  EXPECT_EQ(BuildListStream(p, broken, ListStreamKind::Sections, bytes), -1);
}

}  // namespace
