/*
 * Pins down the default values of the spec object records, what their release functions clear, and
 * how FillSpecObjectHeader encodes a header. The fill tests pass a document along with each
 * record, because the document remembers type names and the last full link. The encoding of a
 * header therefore depends on the headers filled before it.
 */
#include <gtest/gtest.h>

#include "core/document/CatiaV5File.h"
#include "part/SpecObjectRecords.h"

TEST(SpecObjectRecordsTest, NewHeaderCarriesItsDefaults) {
  SpecObjectRecord h;
  EXPECT_EQ(h.Kind, 0);
  EXPECT_EQ(h.NameId, 0u);
  EXPECT_FALSE(h.TypeName);
  for (const std::string* code : {&h.ClassTag, &h.Stamp1, &h.Stamp2, &h.LinkField}) EXPECT_EQ(*code, "81");
  EXPECT_EQ(h.DataPrefix, "828182");
  EXPECT_EQ(h.IdPrefix, 234);
  EXPECT_EQ(h.LateTypeMode, 0x81);
  EXPECT_EQ(h.DescriptorMode, 0xE5);
  EXPECT_EQ(h.LinkByte, 0);
  EXPECT_EQ(h.HeaderFlags, 0);
  EXPECT_EQ(h.InstanceNumber, 0u);
  EXPECT_EQ(h.TypeCatalogue, 0u);
  EXPECT_EQ(h.TypeNameId, 0u);
  EXPECT_TRUE(h.LinkText.empty());
  EXPECT_TRUE(h.TypeDescriptor.empty());
  EXPECT_EQ(h.HasLiteralReal + h.HasParameterInt + h.HasParameterText + h.HasNamedBlock, 0);
  EXPECT_TRUE(h.Attributes.empty());
  EXPECT_TRUE(h.DataBlocks.empty());

  SpecAttributeRecord a;
  EXPECT_FALSE(a.Name);
  EXPECT_TRUE(a.TypeCode.empty());
  EXPECT_TRUE(a.Value.empty());
  EXPECT_EQ(a.DetailFlag, 0);
  EXPECT_FALSE(a.Text);
  EXPECT_FALSE(a.Text2);

  SpecPropertyRecord p;
  EXPECT_EQ(p.NameId, 0u);
  EXPECT_FALSE(p.Name);
  EXPECT_TRUE(p.Value.empty());
  EXPECT_FALSE(p.Text);
}

TEST(SpecObjectRecordsTest, NewEntryOwnsHeaderAndDataAndCountsThreeProperties) {
  SpecObjectEntry entry;
  ASSERT_NE(entry.Header, nullptr);
  ASSERT_NE(entry.Data, nullptr);
  // The count starts at 0x84, three above 0x81, although the vector is still empty, so it must not
  // be read as Properties.size().
  EXPECT_EQ(entry.PropertyCount, 0x84);
  EXPECT_TRUE(entry.Properties.empty());
  EXPECT_EQ(entry.Data->ClassSlot, 0u);
  EXPECT_TRUE(entry.Data->Path.empty());
}

TEST(SpecObjectRecordsTest, ReleaseFreesWhatTheRecordsOwn) {
  SpecObjectRecord h;
  h.TypeName = "GSMPoint";
  h.LinkText = "AB";
  h.LiteralText = "x";
  h.HasLiteralReal = 1;
  h.HasNamedBlock = 1;
  h.Attributes.resize(3);
  h.DataBlocks.resize(2);
  h.Release();
  EXPECT_FALSE(h.TypeName);
  EXPECT_FALSE(h.LiteralText);
  EXPECT_TRUE(h.LinkText.empty());
  EXPECT_EQ(h.HasLiteralReal, 0);
  EXPECT_EQ(h.HasNamedBlock, 0);
  // Capacity is checked because clear() alone would empty the vector but keep its memory.
  EXPECT_EQ(h.Attributes.capacity(), 0u);
  EXPECT_EQ(h.DataBlocks.capacity(), 0u);

  SpecObjectData d;
  d.Path = "8383";
  d.Attributes.resize(1);
  d.BlockValues.resize(1);
  d.Release();
  EXPECT_TRUE(d.Path.empty());
  EXPECT_EQ(d.Attributes.capacity(), 0u);
  EXPECT_EQ(d.BlockValues.capacity(), 0u);

  SpecLinkRecord link;
  link.Name = "data";
  link.ValueHex = "81";
  link.NameId = 4;
  link.Release();
  EXPECT_FALSE(link.Name);
  EXPECT_TRUE(link.ValueHex.empty());
  EXPECT_EQ(link.NameId, 0u);

  std::vector<SpecPropertyRecord> properties(4);
  FreeSpecPropertyRecords(properties);
  EXPECT_TRUE(properties.empty());
  EXPECT_EQ(properties.capacity(), 0u);
}

namespace {

// Builds the same point type for each caller; only the id, the time and the release index vary, so
// differences between headers come from those or from the document's state.
SpecHeaderFill PointFill(std::uint32_t objectId, std::uint32_t time, int releaseIndex) {
  SpecHeaderFill fill;
  fill.objectId = objectId;
  fill.creationTime = time;
  fill.classTag = "808B2A0000";
  fill.typeName = "GSMPoint";
  fill.typeDescriptor = "2E0000001103";
  fill.typeCatalogue = 7;
  fill.headerFlags = 17;
  fill.instanceNumber = 2;
  fill.typeFlagsB = 8;
  fill.releaseIndex = releaseIndex;
  return fill;
}

}  // namespace

TEST(SpecObjectRecordsTest, FirstObjectOfATypeCarriesTheDescriptorLaterOnesRefer) {
  CCatiaV5File doc;
  SpecObjectRecord first;
  FillSpecObjectHeader(doc, first, PointFill(15, 7200, 9));
  EXPECT_EQ(first.ClassTag, "808B2A0000");
  // After the 80 prefix the time is written low byte first, as 20 1C 00 00.
  EXPECT_EQ(first.Stamp1, "80201C0000");  // 7200 = 0x1C20
  EXPECT_EQ(first.Stamp2, "80201C0000");
  // A new hour: full link to the part's container, the time and the code high byte first.
  EXPECT_EQ(first.LinkField, "FE");
  EXPECT_EQ(first.LinkByte, 0xF6);
  // The time appears here as 00001C20, high byte first, while the closing 8E020000 is 654 with its
  // low byte first.
  EXPECT_EQ(first.LinkText, "F04075B50000052C00001C208E020000");
  EXPECT_EQ(*first.TypeName, "GSMPoint");
  EXPECT_EQ(first.DescriptorMode, 0xE5);
  EXPECT_EQ(first.TypeDescriptor, "2E0000001103");
  EXPECT_EQ(first.TypeCatalogue, 7u);
  EXPECT_EQ(first.TypeNameId, 1u);
  EXPECT_EQ(first.TypeFlagsB, 8);
  EXPECT_EQ(first.SecondTypeName, std::optional<std::string>("GSMPoint"));
  EXPECT_EQ(first.HeaderFlags, 17);
  EXPECT_EQ(first.InstanceNumber, 2u);
  EXPECT_EQ(first.ObjectId, 15u);
  // Filling the header also registers the type name in two tables of the document that number it
  // separately, here 1 and 130.
  EXPECT_EQ(doc.FindPartSpecObjectName("GSMPoint"), 1);
  EXPECT_EQ(doc.FindPartSpecName("GSMPoint"), 130);

  SpecObjectRecord second;
  // This must use the same document as the first header, since both the short link and the short
  // type reference rely on what that call stored.
  FillSpecObjectHeader(doc, second, PointFill(16, 7201, 9));
  // Same hour: link number 1 reused, (1 s x 1000000 + 654) = 0x000F44CE.
  EXPECT_EQ(second.LinkField, "80CE440F00");
  EXPECT_EQ(second.LinkByte, 0);
  EXPECT_TRUE(second.LinkText.empty());
  EXPECT_EQ(second.DescriptorMode, 0xFD);
  EXPECT_EQ(second.TypeDescriptor, "82");
  // The fill still asks for catalogue 7, but a repeated type leaves it at 0 and is tied to the
  // first one by the shared TypeNameId 1.
  EXPECT_EQ(second.TypeCatalogue, 0u);
  EXPECT_EQ(second.TypeNameId, 1u);
  EXPECT_EQ(doc.GetPartSpecObjectNameCount(), 1);
}

TEST(SpecObjectRecordsTest, LateTypeFieldsStayEmptyBeforeReleaseIndexNine) {
  CCatiaV5File doc;
  SpecObjectRecord h;
  // The fill sets typeFlagsB to 8 even here, so the zero below comes from release index 8 and not
  // from missing input. The small time also gets the two-byte stamp form instead of the 80 prefix
  // with four bytes.
  FillSpecObjectHeader(doc, h, PointFill(3, 100, 8));
  EXPECT_EQ(h.TypeFlagsB, 0);
  EXPECT_FALSE(h.SecondTypeName);
  EXPECT_EQ(h.Stamp1, "D164");  // 0xD100 + 100
}
