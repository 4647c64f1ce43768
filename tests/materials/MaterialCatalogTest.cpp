/*
 * Writes the catalog object into a part and compares the part's strings and the object's header,
 * body and properties with the expected values by release. The catalogLinks attribute holds link
 * numbers counted from the part's link base, so the document links have to be in place before
 * AddMaterialCatalog is called. The first test runs through the releases with the usual links, and
 * the second puts other links in front to show which of the numbers move.
 */
#include "tests/materials/MaterialFixture.h"

using namespace material_test;

namespace {

class MaterialCatalogTest : public MaterialTest {};

}  // namespace

TEST_F(MaterialCatalogTest, ObjectByRelease) {
  // Up to release 6 the two names stand alone, or after two more strings at releases 5 and 6. From
  // 7 on an empty string follows them, and from 9 the late type name comes first, so the order of
  // the list matters as well as its content.
  const std::vector<std::string> compact = {"catalogManager", "catalogLinks"};
  const std::vector<std::string> sectioned = {"catalogManager", "catalogLinks", ""};
  const std::vector<std::string> late = {"CATCatalogManager", "catalogManager", "catalogLinks", ""};
  // Links 10 (8B), base - 7 = 11 (8C) and base - 6 = 12 (8D).
  const std::string compactLinks = "858182E8016F8BE8016F8CE8016F8DE8016FFE";
  // The same three links as in the compact form, with an added 81 before each link byte and before
  // the closing FE.
  const std::string sectionedLinks = "858182E8016F818BE8016F818CE8016F818DE8016F81FE";
  struct Case {
    int r;
    std::vector<std::string> strings;
    const char* linksCode;
    std::string links;
    // The slot is 222 up to release 6, 4 at release 7 and 1 from 8 on; the data bytes are there
    // only with the first of these.
    std::uint32_t slot;
    const char* dataHex;
  };
  const Case cases[] = {
      {0, compact, "8005390000E8E018", compactLinks, 222, "04FEFE"},
      {2, compact, "8005390000E8E018", compactLinks, 222, "04FEFE"},
      {3, compact, "8005390000E8E018", compactLinks, 222, "04FEFE"},
      {5,
       {"NOTHING-CNEXTINFOS", "V5R15SP0HF0 built on 03-25-2005.22.00", "catalogManager", "catalogLinks"},
       "8005390000E8E018",
       compactLinks,
       222,
       "04FEFE"},
      {6,
       {"NOTHING-CNEXTINFOS", "V5R16SP0HF0 built on 09-23-2005.19.30", "catalogManager", "catalogLinks"},
       "8005390000E8E018",
       compactLinks,
       222,
       "04FEFE"},
      {7, sectioned, "80DF190000E8E018", sectionedLinks, 4, ""},
      {8, sectioned, "80DF190000E8E018", sectionedLinks, 1, ""},
      {9, late, "80DF190000E8E018", sectionedLinks, 1, ""},
      {10, late, "80DF190000E8E018", sectionedLinks, 1, ""},
      {18, late, "80DF190000E8E018", sectionedLinks, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("release " + std::to_string(c.r));
    auto part = LinkedPart(c.r);
    EXPECT_EQ(part->AddMaterialCatalog(), 0);
    EXPECT_EQ(part->m_materialCatalogWritten, 1);
    // Fatal on purpose, as the checks below read object 1 and need it to exist.
    ASSERT_EQ(part->m_materialSpecObjects.size(), 1u);
    EXPECT_EQ(Strings(*part), c.strings);

    const SpecObjectRecord& h = Head(*part, 1);
    EXPECT_EQ(h.Kind, 0);
    EXPECT_EQ(h.TypeName, "catalogManager");
    EXPECT_EQ(h.NameId, 0u);
    EXPECT_EQ(h.ClassTag, "80BF2A0000");
    EXPECT_EQ(h.Stamp1, kStamp);
    EXPECT_EQ(h.Stamp2, kStamp);
    EXPECT_EQ(h.LinkField, "FE");
    EXPECT_EQ(h.LinkByte, 0xF6);
    EXPECT_EQ(h.LinkText, kFullOrigin);
    EXPECT_EQ(h.HeaderFlags, 20);
    EXPECT_EQ(h.ExtraHex, "");
    EXPECT_EQ(h.InstanceNumber, 0u);
    EXPECT_EQ(h.IdPrefix, 0xEA);
    EXPECT_EQ(h.ObjectId, 1u);
    EXPECT_EQ(h.LateTypeMode, 0x81);
    EXPECT_EQ(h.DescriptorMode, 0x81);
    EXPECT_EQ(h.TypeDescriptor, "");
    EXPECT_EQ(h.TypeFlagsA, c.r >= 9 ? 1 : 0);
    EXPECT_EQ(h.TypeFlagsB, c.r >= 9 ? 4 : 0);
    // An absent second name differs from an empty one, hence the comparison with nullopt before
    // release 9.
    EXPECT_EQ(h.SecondTypeName, c.r >= 9 ? std::optional<std::string>("CATCatalogManager") : std::nullopt);
    EXPECT_EQ(AttributeRows(h.Attributes),
              (std::vector<std::string>{std::string("catalogLinks|") + c.linksCode + "|" + c.links}));

    const SpecObjectData& d = Body(*part, 1);
    EXPECT_EQ(d.ClassSlot, c.slot);
    EXPECT_EQ(d.Path, c.dataHex);
    EXPECT_EQ(AttributeRows(d.Attributes), (std::vector<std::string>{"CATCatalogManager|FEFEFE|"}));

    // Inline property names, which the attribute-name table then numbers 1 to 3.
    const std::string stamp = c.r == 0 || c.r == 3 ? "81" : "8F";
    // The three names are spelled out because nothing in the part has used them before; from
    // release 7 on no property row is expected.
    const std::vector<std::string> properties =
        c.r <= 6 ? std::vector<std::string>{"CreationDate|81", "Identifier|" + stamp, "OwnerName|" + stamp}
                 : std::vector<std::string>{};
    // The count byte is 84 at every release listed, also from 7 on where the rows are empty, so it
    // cannot be used to tell how many rows there are.
    EXPECT_EQ(Object(*part, 1).PropertyCount, 0x84);
    EXPECT_EQ(PropertyRows(Object(*part, 1)), properties);
    // Names are numbered from 1 in the order in which they are written, and -1 means that the name
    // was never registered.
    EXPECT_EQ(part->FindMaterialAttributeName("CreationDate"), c.r <= 6 ? 1 : -1);
    EXPECT_EQ(part->FindMaterialAttributeName("OwnerName"), c.r <= 6 ? 3 : -1);

    // The catalog's type is not registered; its name is an object name.
    EXPECT_EQ(part->FindMaterialTypeName("catalogManager"), -1);
    EXPECT_EQ(part->FindMaterialObjectName("catalogManager"), 130);
    EXPECT_EQ(part->m_materialLookupMisses, 0);
  }
}

TEST_F(MaterialCatalogTest, LinkNumbersFollowOtherLinksOfThePart) {
  // Two links before the material links move the base to 20: L2 = 13, L3 = 14.
  auto part = MaterialPart(3);
  // Must be set before the material links are added, because those are numbered after the entries
  // already in the part.
  part->m_linkEntries = {"00", "00"};
  part->AddMaterialDocumentLinks();
  // Two entries raise the base from 18 to 20. If this fails, the expected link string below has no
  // meaning, so the test stops here.
  ASSERT_EQ(part->MaterialLinkBase(), 20);
  part->AddMaterialCatalog();
  // Only the two links taken from the base move: 20 - 7 = 13 is 8E and 20 - 6 = 14 is 8F, where
  // the first test has 8C and 8D. The first link stays at 8B, which is 10.
  EXPECT_EQ(Head(*part, 1).Attributes.at(0).Value, "858182E8016F8BE8016F8EE8016F8FE8016FFE");
}
