// Product-structure objects of a part: catalog manager, product root, bag of
// representations, shape representation, connectors and publishing objects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "part/CatV5Part.h"
#include "part/SpecObjectRecords.h"
#include "part/SpecStream.h"
#include "tests/part/features/SetupFixture.h"

namespace {

using setup_test::HostText;

// Sixteen bytes each as 32 hex digits, and unlike one another, so that a mix-up shows: the bag of
// representations must carry the first and the shape the second.
constexpr const char* kIdB = "00112233445566778899AABBCCDDEEFF";
constexpr const char* kIdC = "FFEEDDCCBBAA99887766554433221100";
constexpr const char* kTechnoPrefix = "CtorToProd:Product!ProdToRep:Shape 1!RepToShape:Shape!Geometry:";

// A well-formed publication of kind 1, which needs no sub-element numbers. Tests that want a bad
// record start from this one and change its kind or its numbers.
PublicationRecord Body(int objectId, const char* name) {
  PublicationRecord p;
  p.kind = 1;
  p.objectId = objectId;
  p.bodyId = 1;
  p.name = name;
  return p;
}

// A digit count and five digit slots, least significant first.
void AppendNumber(std::vector<int>& slots, std::vector<int> digitsLsbFirst) {
  // The count is taken before the resize pads the digits with zeros, else it would be 5 for every
  // number. The digits 2, 1 (the number 12) thus append 2, 2, 1, 0, 0, 0.
  slots.push_back(static_cast<int>(digitsLsbFirst.size()));
  digitsLsbFirst.resize(5, 0);
  slots.insert(slots.end(), digitsLsbFirst.begin(), digitsLsbFirst.end());
}

// Builds product objects in memory and looks into the list they form. Objects are addressed by
// number, counted from 1 in the order they were added, because the records under test refer to one
// another by these numbers; H, D and E give an object's header, its data and its whole entry.
class ProductStructureTest : public setup_test::SetupTest {
protected:
  std::unique_ptr<CCatV5Part> Part(int release) {
    auto part = NewPart(release, 2);
    part->m_idB = kIdB;
    part->m_idC = kIdC;
    return part;
  }
  // Catalog manager, then the rest in calling order.
  static void BuildAll(CCatV5Part& part, const K7RFileProperties& properties) {
    // The order is fixed: the root and the objects after it are refused until the catalog manager
    // stands first in the list. A failed ASSERT leaves only this helper, and the calling test runs
    // on.
    ASSERT_EQ(part.BuildProductStructure(), 0);
    ASSERT_EQ(part.AddProductObjects(properties), 0);
  }
  static const SpecObjectRecord& H(const CCatV5Part& part, int number) {
    // Number 1 is index 0. A number past the end throws from at(), so a missing object fails the
    // test instead of reading stray memory; 0 wraps to the largest index and throws too.
    return *part.m_productSpecObjects.at(static_cast<std::size_t>(number - 1))->Header;
  }
  static const SpecObjectData& D(const CCatV5Part& part, int number) {
    return *part.m_productSpecObjects.at(static_cast<std::size_t>(number - 1))->Data;
  }
  static const SpecObjectEntry& E(const CCatV5Part& part, int number) {
    return *part.m_productSpecObjects.at(static_cast<std::size_t>(number - 1));
  }
  static std::vector<std::string> StringTable(const CCatV5Part& part) {
    std::vector<std::string> out;
    for (int i = 0; i < part.GetProductSpecStringCount(); ++i) out.emplace_back(part.GetProductSpecString(i));
    return out;
  }
  static std::vector<std::string> AttributeNames(const std::vector<SpecAttributeRecord>& attributes) {
    std::vector<std::string> out;
    // A name entered earlier is carried as an id without text; it is shown as # and the id, so #73
    // stands for a reference to string 73.
    for (const auto& a : attributes) out.push_back(a.Name.value_or("#" + std::to_string(a.NameId)));
    return out;
  }
};

// The 50-byte link header below index 13, the type key 5 ("86") below 11; the
// 63-byte form from 13. The last four bytes are those CATIA-saved files hold for
// the type, in both forms.
std::string Fixed50(const char* formByte, const char* tail, bool withKey) {
  // Two characters make a byte: 58 characters, the one form byte, 32 characters and the four-byte
  // tail give 100, and the type key brings them to 102.
  return std::string("2E000000110309DC64110000011835DC4AA70000000107000000050009") + formByte +
         "000000000C0000000000000000000004" + tail + (withKey ? "86" : "");
}
std::string Fixed63(const char* formPart, const char* tail) {
  // The same count here: 60 characters, 36 of the form part, 22 and 8 give 126, or 63 bytes. There
  // is no key parameter, as the key ends before this form begins.
  return std::string("3B000000110309DC64110000011835DC4AA7000000011400000012000210") + formPart +
         "0000000000000000000004" + tail;
}

TEST_F(ProductStructureTest, PlainPartHasFourObjectsAndNoPlaceholders) {
  // No file properties and no publications are given, which leaves just the fixed objects. The
  // releases lie on both sides of the changes at indexes 7, 8, 11 and 13.
  for (int r : {0, 3, 6, 7, 8, 10, 11, 13, 18}) {
    SCOPED_TRACE(r);
    auto part = Part(r);
    K7RFileProperties none;
    BuildAll(*part, none);
    ASSERT_EQ(part->m_productSpecObjects.size(), 4u);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(H(*part, n).ObjectId, static_cast<std::uint32_t>(n));
    EXPECT_EQ(*H(*part, 1).TypeName, "catalogManager");
    EXPECT_EQ(*H(*part, 3).TypeName, "3DIC");
    EXPECT_EQ(*H(*part, 4).TypeName, "Shape 1");
    // _BagRepsList and _RefProduct only; the fills change nothing.
    ASSERT_EQ(D(*part, 2).Attributes.size(), 2u);
    EXPECT_EQ(D(*part, 2).Attributes[1].TypeCode, "83FE");
    // With no connectors to enter, a fill has nothing to do and reports success even though the
    // root lacks the placeholder attributes. With a connector present the same lack is an error,
    // as OutOfOrderCallsAreRefused shows.
    EXPECT_EQ(part->FillConnectorsAttribute(), 0);
    EXPECT_EQ(part->FillPubConnectorsAttribute(), 0);
    EXPECT_EQ(D(*part, 2).Attributes.size(), 2u);
  }
}

TEST_F(ProductStructureTest, CatalogManagerByRelease) {
  struct Case {
    int r;
    std::uint32_t length;
    const char* path;
    const char* links;
    const char* otherProperty;  // "" when there are no standard properties
  };
  // Between indexes 6 and 7 the property list, the path and the string table fall away together,
  // and each of the four links gains an 81 after its 6F. The class slot shrinks from 222 to 4 and,
  // from index 8, to 1.
  const Case cases[] = {
      {0, 222, "04FEFE", "858182E8016F83E8016F84E8016F85E8016FFE", "81"},
      {1, 222, "04FEFE", "858182E8016F83E8016F84E8016F85E8016FFE", "8F"},
      {3, 222, "04FEFE", "858182E8016F83E8016F84E8016F85E8016FFE", "81"},
      {6, 222, "04FEFE", "858182E8016F83E8016F84E8016F85E8016FFE", "8F"},
      {7, 4, "", "858182E8016F8183E8016F8184E8016F8185E8016F81FE", ""},
      {8, 1, "", "858182E8016F8183E8016F8184E8016F8185E8016F81FE", ""},
      {9, 1, "", "858182E8016F8183E8016F8184E8016F8185E8016F81FE", ""},
      {18, 1, "", "858182E8016F8183E8016F8184E8016F8185E8016F81FE", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    auto part = Part(c.r);
    ASSERT_EQ(part->BuildProductStructure(), 0);
    const SpecObjectRecord& h = H(*part, 1);
    // The first id text 81 from V5R21, as CATIA-saved parts hold it.
    EXPECT_EQ(h.ClassTag, c.r >= 11 ? "81" : "D847");
    EXPECT_EQ(h.Stamp1, "8010234749");
    EXPECT_EQ(h.Stamp2, "8010234749");
    EXPECT_EQ(h.LinkField, "FE");
    EXPECT_EQ(h.LinkByte, 0xF6);
    EXPECT_EQ(h.LinkText, "F04075B50000052C4163D9320000000B");
    EXPECT_EQ(h.HeaderFlags, 0x14);
    EXPECT_EQ(h.DescriptorMode, 0x81);
    EXPECT_TRUE(h.TypeDescriptor.empty());
    EXPECT_EQ(h.TypeFlagsA, c.r >= 9 ? 1 : 0);
    EXPECT_EQ(h.TypeFlagsB, c.r >= 9 ? 4 : 0);
    EXPECT_EQ(h.SecondTypeName.has_value(), c.r >= 9);
    ASSERT_EQ(h.Attributes.size(), 1u);
    EXPECT_EQ(*h.Attributes[0].Name, "catalogLinks");
    EXPECT_EQ(h.Attributes[0].TypeCode, "DD8CE8E018");
    EXPECT_EQ(h.Attributes[0].Value, c.links);
    const SpecObjectData& d = D(*part, 1);
    EXPECT_EQ(d.ClassSlot, c.length);
    EXPECT_EQ(d.Path, c.path);
    ASSERT_EQ(d.Attributes.size(), 1u);
    EXPECT_EQ(*d.Attributes[0].Name, "CATCatalogManager");
    EXPECT_EQ(d.Attributes[0].TypeCode, "FEFEFE");
    const auto& props = E(*part, 1).Properties;
    if (*c.otherProperty == '\0') {
      EXPECT_TRUE(props.empty());
      EXPECT_EQ(part->GetProductSpecStringCount(), 0);
      continue;
    }
    ASSERT_EQ(props.size(), 3u);
    EXPECT_EQ(*props[0].Name, "CreationDate");
    EXPECT_EQ(props[0].Value, "81");
    EXPECT_EQ(*props[1].Name, "Identifier");
    EXPECT_EQ(props[1].Value, c.otherProperty);
    EXPECT_EQ(*props[2].Name, "OwnerName");
    EXPECT_EQ(props[2].Value, c.otherProperty);
    EXPECT_EQ(part->FindProductSpecAttributeName("OwnerName"), 3);
    std::vector<std::string> strings = {"catalogManager", "catalogLinks"};
    // The two build texts push the ids of the other strings up by two; a reference worked out
    // without them would name the wrong string.
    if (c.r == 6) strings.insert(strings.begin(), {"NOTHING-CNEXTINFOS", "V5R16SP0HF0 built on 09-23-2005.19.30"});
    EXPECT_EQ(StringTable(*part), strings);
  }
}

TEST_F(ProductStructureTest, BuildTextsComeFirstAtV5R15AndV5R16) {
  auto r5 = Part(5);
  ASSERT_EQ(r5->BuildProductStructure(), 0);
  EXPECT_EQ(StringTable(*r5), (std::vector<std::string>{"NOTHING-CNEXTINFOS", "V5R15SP0HF0 built on 03-25-2005.22.00",
                                                         "catalogManager", "catalogLinks"}));
  auto r6 = Part(6);
  ASSERT_EQ(r6->BuildProductStructure(), 0);
  EXPECT_EQ(r6->FindProductSpecString("V5R16SP0HF0 built on 09-23-2005.19.30"), 53);
  EXPECT_EQ(r6->FindProductSpecString("catalogManager"), 54);
}

TEST_F(ProductStructureTest, StringTableAndIdsBelowV5R17) {
  auto part = Part(0);
  K7RFileProperties none;
  BuildAll(*part, none);
  // The order of this list decides the ids: each text gets the next one from 52 when first used.
  // So _BagRepsList, ninth in the list, is 60, and a string added in front of it would move it and
  // those behind it.
  EXPECT_EQ(StringTable(*part),
            (std::vector<std::string>{"catalogManager", "catalogLinks", "Part1", "_ViewsList", "_Connectors",
                                      "_RepresentedBy", "_Component", "_PartNumber", "_BagRepsList", "_PrdVersion",
                                      "_PubConnectors", "_AttrForLiterals", "_RefProduct", "3DIC", "_Version", "_Reps",
                                      "_DftRep", "Shape 1", "_Name", "shapes"}));
  // Referenced names carry their string ids (52 on) and no text.
  const auto& root = D(*part, 2).Attributes;
  EXPECT_EQ(root[0].NameId, 60u);
  EXPECT_FALSE(root[0].Name);
  EXPECT_EQ(root[0].TypeCode, "828184");
  EXPECT_EQ(root[1].NameId, 64u);
  EXPECT_EQ(D(*part, 3).Attributes[0].NameId, 67u);
  EXPECT_EQ(D(*part, 3).Attributes[0].TypeCode, "828185FE");
  // The bag entered _Version as 66 when it was built, so the shape, added later, refers to it by
  // number and leaves the name empty.
  const SpecAttributeRecord& version = H(*part, 4).Attributes[0];
  EXPECT_EQ(version.NameId, 66u);
  EXPECT_FALSE(version.Name);
  // "_Name": len(69) and FE.
  EXPECT_EQ(H(*part, 4).Attributes[1].Value, "45FE");
  // Standard properties of the later objects by attribute-name id.
  const auto& props = E(*part, 3).Properties;
  ASSERT_EQ(props.size(), 3u);
  EXPECT_EQ(props[0].NameId, 1u);
  EXPECT_EQ(props[2].NameId, 3u);
  EXPECT_FALSE(props[2].Name);
  // Type names from 130, object names from 1.
  EXPECT_EQ(part->FindProductSpecTypeName("catalogManager"), 130);
  EXPECT_EQ(part->FindProductSpecTypeName("Shape 1"), 133);
  EXPECT_EQ(part->FindProductSpecObjectName("Part1"), 1);
  EXPECT_EQ(part->FindProductSpecObjectName("SHAPE1"), 3);
  // Type names and object names are separate tables, searched for the exact text: the shape's type
  // is Shape 1 and its object name SHAPE1, so asking one table for the other's text answers -1.
  EXPECT_EQ(part->FindProductSpecObjectName("Shape 1"), -1);
}

TEST_F(ProductStructureTest, FixedLinkHeadersByRelease) {
  struct Case {
    int r;
    std::string root, bag, shape;
  };
  // Three changes are caught here: the key goes at index 11, the 63-byte form starts at 13, and
  // the root's last four bytes differ at 16 and 18, where the bag and the shape keep theirs.
  const Case cases[] = {
      {0, Fixed50("02", "34DF2345", true), Fixed50("16", "78137237", true), Fixed50("17", "8EAD9943", true)},
      {10, Fixed50("02", "34DF2345", true), Fixed50("16", "78137237", true), Fixed50("17", "8EAD9943", true)},
      {11, Fixed50("02", "34DF2345", false), Fixed50("16", "78137237", false), Fixed50("17", "8EAD9943", false)},
      {12, Fixed50("02", "34DF2345", false), Fixed50("16", "78137237", false), Fixed50("17", "8EAD9943", false)},
      {13, Fixed63("09DC64110000011835DC4AA700000004000C", "34DF2345"),
       Fixed63("80A2BF3D0000594137721378000C5B7E000C", "78137237"),
       Fixed63("80A2BF3D0000594137721378000C99C3000C", "8EAD9943")},
      {16, Fixed63("09DC64110000011835DC4AA700000004000C", "EA2A3558"),
       Fixed63("80A2BF3D0000594137721378000C5B7E000C", "78137237"),
       Fixed63("80A2BF3D0000594137721378000C99C3000C", "8EAD9943")},
      {18, Fixed63("09DC64110000011835DC4AA700000004000C", "C81C3558"),
       Fixed63("80A2BF3D0000594137721378000C5B7E000C", "78137237"),
       Fixed63("80A2BF3D0000594137721378000C99C3000C", "8EAD9943")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    auto part = Part(c.r);
    K7RFileProperties none;
    BuildAll(*part, none);
    EXPECT_EQ(H(*part, 2).TypeDescriptor, c.root);
    EXPECT_EQ(H(*part, 3).TypeDescriptor, c.bag);
    EXPECT_EQ(H(*part, 4).TypeDescriptor, c.shape);
    EXPECT_EQ(H(*part, 2).TypeDescriptor.size(), c.r < 11 ? 102u : c.r < 13 ? 100u : 126u);
    for (int n = 2; n <= 4; ++n) {
      EXPECT_EQ(H(*part, n).TypeCatalogue, 5u);
      EXPECT_EQ(H(*part, n).DescriptorMode, 0xE5);
      // Object names are numbered from 1 with the root, as the catalog manager takes none, so the
      // number is one behind the object's: object 3, the bag, holds 2.
      EXPECT_EQ(H(*part, n).TypeNameId, static_cast<std::uint32_t>(n - 1));
    }
  }
}

TEST_F(ProductStructureTest, ProductRootFieldsBelowAndFromV5R17) {
  // Index 0 stands for the releases that keep names in the string table and 7 for those that carry
  // them as text in the record. The texts and the source are filled in, so the root shows fifteen
  // attributes, against ten when none is given.
  for (int r : {0, 7}) {
    SCOPED_TRACE(r);
    auto part = Part(r);
    K7RFileProperties f;
    f.partNumber = HostText("PN-1");
    f.revision = HostText("B");
    f.definition = HostText("def");
    f.nomenclature = HostText("nom");
    f.description = HostText("desc");
    f.source = K7R_BOUGHT;
    BuildAll(*part, f);
    const SpecObjectRecord& h = H(*part, 2);
    EXPECT_EQ(*h.TypeName, "PN-1");
    EXPECT_EQ(h.ClassTag, "808E2A0000");
    EXPECT_EQ(h.Stamp1, "80E96A4749");
    EXPECT_EQ(h.Stamp2, "8015234749");
    EXPECT_EQ(h.LinkField, "802067598F");
    EXPECT_EQ(h.HeaderFlags, 0);
    EXPECT_EQ(h.LinkByte, 0);
    EXPECT_EQ(AttributeNames(h.Attributes),
              (std::vector<std::string>{"_ViewsList", "_Connectors", "_Revision", "_RepresentedBy", "_Component",
                                        "_Source", "_PartNumber", "_Definition", "_Nomenclature", "_DescriptionRef",
                                        "_BagRepsList", "_PrdVersion", "_PubConnectors", "_AttrForLiterals",
                                        "_RefProduct"}));
    std::vector<std::string> codes;
    for (const auto& a : h.Attributes) codes.push_back(a.TypeCode);
    if (r == 0) {
      EXPECT_EQ(codes, (std::vector<std::string>{"E0D0E8E01A", "E0D1E8F41A", "E421E8C012", "E0D2E8F41A", "E0D3E8F41A",
                                                 "E422E80012", "E11EE9011205", "E422E80012", "E423E80012",
                                                 "E424E80012", "E0DEE8E01A", "E0DBE8001C", "E0D5E8E01A", "E0D6E8E01A",
                                                 "E0D8E8C117"}));
      // Below index 7 the text itself sits in Value, marked by TextFlag 1, and Text stays empty;
      // from 7 it moves to Text and the flag is 0.
      EXPECT_EQ(h.Attributes[2].Value, "B");
      EXPECT_EQ(h.Attributes[2].TextFlag, 1);
      EXPECT_FALSE(h.Attributes[2].Text);
      // 07 is one more than the six letters of bought, which follow as 62 6F 75 67 68 74 before
      // the closing FE; made gives 05 in the same way.
      EXPECT_EQ(h.Attributes[5].Value, "07626F75676874FE");
      EXPECT_EQ(h.Attributes[6].Value, "3688818181818182E781FE");
      EXPECT_EQ(h.Attributes[9].Value, "desc");
      EXPECT_EQ(part->FindProductSpecString("_Revision Value"), part->FindProductSpecString("_Revision") + 1);
      // String ids start at 52, so this bound proves that an entry exists without fixing its
      // place.
      EXPECT_GE(part->FindProductSpecString("_Source Value"), 52);
      EXPECT_GE(part->FindProductSpecString("_DescriptionRef Value"), 52);
    } else {
      EXPECT_EQ(codes, (std::vector<std::string>{"E0D0E8E01A", "E0D1E8F41A", "E421E8C012", "E0D2E8F41A", "E0D3E8F41A",
                                                 "E422E8C012", "E11EE8C112", "E422E8C012", "E423E8C012",
                                                 "E424E8C012", "E0DEE8E01A", "E0DBE8C01C", "E0D5E8E01A", "E0D6E8E01A",
                                                 "E0D8E8C117"}));
      EXPECT_EQ(*h.Attributes[2].Text, "B");
      EXPECT_EQ(h.Attributes[2].TextFlag, 0);
      EXPECT_EQ(*h.Attributes[5].Text, "bought");
      EXPECT_EQ(h.Attributes[6].Value, "37FE");
      EXPECT_EQ(*h.Attributes[8].Text, "nom");
      EXPECT_EQ(part->GetProductSpecStringCount(), 0);
    }
    EXPECT_EQ(h.Attributes[14].Value, "FEFEFE");
    // Properties: the standard three (below 7, count 0x86), then FromCATPart and IsRoot.
    const SpecObjectEntry& e = E(*part, 2);
    // Three standard properties and two of the root's own make five at index 0; from 7 the
    // standard ones are gone. Counting from the end finds FromCATPart and IsRoot in either case.
    ASSERT_EQ(e.Properties.size(), r == 0 ? 5u : 2u);
    if (r == 0) {
      EXPECT_EQ(e.PropertyCount, 0x86);
    }
    EXPECT_EQ(*e.Properties[e.Properties.size() - 2].Name, "FromCATPart");
    EXPECT_EQ(e.Properties.back().Value, "8382");
    EXPECT_EQ(*e.Properties.back().Name, "IsRoot");
    EXPECT_GE(part->FindProductSpecAttributeName("IsRoot"), 1);
  }
}

TEST_F(ProductStructureTest, SourceMadeAndPartNumberByRelease) {
  // The _PartNumber value does not depend on the number given: indexes 0 and 7 show the same bytes
  // with PN-1 in the test above. It changes at indexes 5, 7 and 9, and the pairs lie on both sides
  // of each change.
  const std::pair<int, const char*> numbers[] = {{0, "3688818181818182E781FE"}, {4, "3688818181818182E781FE"},
                                                 {5, "3888818181818182E781FE"}, {6, "3888818181818182E781FE"},
                                                 {7, "37FE"},                   {8, "37FE"},
                                                 {9, "39FE"},                   {18, "39FE"}};
  for (const auto& [r, value] : numbers) {
    SCOPED_TRACE(r);
    auto part = Part(r);
    K7RFileProperties f;
    f.source = K7R_MADE;
    BuildAll(*part, f);
    const auto& a = H(*part, 2).Attributes;
    ASSERT_EQ(a.size(), 11u);
    EXPECT_EQ(*a[4].Name, "_Source");
    if (r < 7) EXPECT_EQ(a[4].Value, "056D616465FE");
    else EXPECT_EQ(*a[4].Text, "made");
    EXPECT_EQ(*a[5].Name, "_PartNumber");
    EXPECT_EQ(a[5].Value, value);
    EXPECT_EQ(H(*part, 2).SecondTypeName.has_value(), r >= 9);
  }
}

TEST_F(ProductStructureTest, RootNamedByOutputFileWithoutPartNumber) {
  // Built directly rather than through Part, because the file name is the input here: with no part
  // number the root takes that name without folder and extension, and the constructor's third
  // argument does not enter it.
  auto part = std::make_unique<CCatV5Part>(out_.File("Bracket.CATPart").c_str(), false, "ignored");
  ASSERT_EQ(part->m_errorState, 0);
  K7RFileProperties none;
  BuildAll(*part, none);
  EXPECT_EQ(*H(*part, 2).TypeName, "Bracket");
}

TEST_F(ProductStructureTest, DataPartsByRelease) {
  struct Case {
    int r;
    std::uint32_t root, bag, shape;
    const char *rootPath, *bagPath, *shapePath;
  };
  // Index 7 lies in between: it still has the slots 16, 36 and 52 of the older releases, but the
  // shape's path has lost one FE. From 8 the slots are smaller and the paths end without FE.
  const Case cases[] = {
      {0, 16, 36, 52, "FE", "83FE", "84FEFE"}, {6, 16, 36, 52, "FE", "83FE", "84FEFE"},
      {7, 16, 36, 52, "FE", "83FE", "84FE"},   {8, 2, 18, 18, "82", "8383", "8484"},
      {18, 2, 18, 18, "82", "8383", "8484"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    auto part = Part(c.r);
    K7RFileProperties none;
    BuildAll(*part, none);
    EXPECT_EQ(D(*part, 2).ClassSlot, c.root);
    EXPECT_EQ(D(*part, 2).Path, c.rootPath);
    EXPECT_EQ(D(*part, 3).ClassSlot, c.bag);
    EXPECT_EQ(D(*part, 3).Path, c.bagPath);
    EXPECT_EQ(D(*part, 4).ClassSlot, c.shape);
    EXPECT_EQ(D(*part, 4).Path, c.shapePath);
    // At index 7 names are text and the standard properties are gone.
    if (c.r == 7) {
      EXPECT_EQ(*D(*part, 3).Attributes[0].Name, "_Reps");
      EXPECT_EQ(D(*part, 3).Attributes[0].TypeCode, "82818581FE");
      EXPECT_TRUE(E(*part, 3).Properties.empty());
    }
  }
}

TEST_F(ProductStructureTest, BagAndShapeCarryTheIdentifiers) {
  for (int r : {0, 9}) {
    SCOPED_TRACE(r);
    auto part = Part(r);
    K7RFileProperties none;
    BuildAll(*part, none);
    const SpecObjectRecord& bag = H(*part, 3);
    EXPECT_EQ(bag.ClassTag, "802B2A0000");
    EXPECT_EQ(bag.LinkField, "802167598F");
    EXPECT_EQ(bag.HeaderFlags, 4);
    EXPECT_EQ(AttributeNames(bag.Attributes), (std::vector<std::string>{"_Version", "_Reps", "_DftRep"}));
    EXPECT_EQ(bag.Attributes[0].TypeCode, r < 7 ? "E0DDE8001C" : "E0DDE8C01C");
    // The bag's identifier stands raw inside the value of _DftRep, directly after 1103; the shape
    // holds its own in the same place in _Shapes. Neither is entered in the string table.
    EXPECT_EQ(bag.Attributes[2].Value,
              std::string("81E5330000001103") + kIdB +
                  "07000000050009040000000543415449410C00000000000000000000043DD96341FEFE");
    const SpecObjectRecord& shape = H(*part, 4);
    EXPECT_EQ(shape.ClassTag, "802C2A0000");
    EXPECT_EQ(shape.LinkField, "802267598F");
    ASSERT_EQ(shape.Attributes.size(), 3u);
    EXPECT_EQ(*shape.Attributes[2].Name, "_Shapes");
    EXPECT_EQ(shape.Attributes[2].TypeCode, r < 7 ? "E0E2E9201804" : "E0E2E8E018");
    EXPECT_EQ(shape.Attributes[2].Value, std::string("828181E5330000001103") + kIdC +
                                             "07000000050009020000000543415449410C0000000000000000000004" +
                                             (r < 7 ? "00000000FEFE" : "4BD1AF4781FEFE"));
    if (r == 9) {
      EXPECT_EQ(*shape.Attributes[0].Name, "_Version");
      EXPECT_EQ(shape.Attributes[1].TypeCode, "E0E0E8C012");
      EXPECT_EQ(*shape.Attributes[1].Text, "Shape 1");
      EXPECT_EQ(bag.TypeFlagsB, 4);
      EXPECT_EQ(*bag.SecondTypeName, "PRDBAGREP");
      EXPECT_EQ(*shape.SecondTypeName, "PRDREP");
    }
  }
}

TEST_F(ProductStructureTest, TwoPublicationsBelowV5R17) {
  auto part = Part(0);
  part->m_publications.push_back(Body(5, "Pub A"));
  part->m_publications.push_back(Body(7, "Pub B"));
  K7RFileProperties none;
  BuildAll(*part, none);
  // The four fixed objects come first, then a connector and a publishing object for each
  // publication: 5 and 6 for Pub A, 7 and 8 for Pub B.
  ASSERT_EQ(part->m_productSpecObjects.size(), 8u);
  // These are object numbers in the product list. The publications' own ids are also 5 and 7 here,
  // so this line alone cannot tell the two apart; the numbers 6 and 8 in the root, checked at the
  // end, can.
  EXPECT_EQ(part->m_connectorObjects, (std::vector<int>{5, 7}));
  EXPECT_EQ(*H(*part, 5).TypeName, "CONNECTOR");
  EXPECT_EQ(*H(*part, 6).TypeName, "Pub A");
  EXPECT_EQ(*H(*part, 8).TypeName, "Pub B");

  const SpecObjectRecord& c1 = H(*part, 5);
  EXPECT_EQ(c1.ClassTag, "8061CCE739");
  EXPECT_EQ(c1.Stamp1, "80FED7084C");
  EXPECT_EQ(c1.LinkField, "FE");
  EXPECT_EQ(c1.LinkByte, 0xF6);
  EXPECT_EQ(c1.LinkText, "7274EC3A00000E6C4C08D7FE0000464A");
  EXPECT_EQ(c1.HeaderFlags, 0x21);
  EXPECT_EQ(c1.ExtraHex, "82");
  EXPECT_EQ(H(*part, 7).ExtraHex, "83");
  EXPECT_EQ(c1.TypeDescriptor, Fixed50("0E", "CBFD2F3E", true));
  EXPECT_EQ(H(*part, 7).TypeDescriptor, Fixed50("0E", "CBFD2F3E", true));
  EXPECT_EQ(H(*part, 8).TypeDescriptor, Fixed50("13", "CBFD2F3E", true));
  // (l) names: text with new strings, ids once the table has them.
  EXPECT_EQ(AttributeNames(c1.Attributes),
            (std::vector<std::string>{"_ShapeConnector", "_geosynchrots", "_TechnoLinkAttr"}));
  // A plain part fills ids 52 to 71. The first connector's names came after that as 73 to 75, and
  // the second connector finds them there and stores the ids alone.
  EXPECT_EQ(AttributeNames(H(*part, 7).Attributes), (std::vector<std::string>{"#73", "#74", "#75"}));
  EXPECT_EQ(c1.Attributes[1].Value, "808B2A0000FE");
  EXPECT_EQ(c1.Attributes[2].TypeCode, "808FC80000E9C01D02");
  EXPECT_EQ(c1.Attributes[2].Value, "FEFE");
  EXPECT_EQ(*c1.Attributes[2].Text, std::string(kTechnoPrefix) + "AJAFAAAAAA!");
  EXPECT_EQ(part->FindProductSpecString((std::string(kTechnoPrefix) + "AJAFAAAAAA!").c_str()), 76);
  // Connector data: class slot of key 218 (the first product slot, 68), 83FE, one FE record.
  EXPECT_EQ(D(*part, 5).ClassSlot, 68u);
  EXPECT_EQ(D(*part, 5).Path, "83FE");
  ASSERT_EQ(D(*part, 5).Attributes.size(), 1u);
  EXPECT_EQ(D(*part, 5).Attributes[0].TypeCode, "FE");
  EXPECT_FALSE(D(*part, 5).Attributes[0].Name);

  const SpecObjectRecord& p1 = H(*part, 6);
  EXPECT_EQ(p1.ClassTag, "8062CCE739");
  EXPECT_EQ(p1.LinkField, "80CBD9EE8E");
  EXPECT_EQ(p1.LinkByte, 0x49);
  EXPECT_EQ(p1.HeaderFlags, 0x10);
  EXPECT_EQ(p1.Attributes[0].Value, "4DFE");          // len(77) FE: "Pub A" is string 77
  EXPECT_EQ(H(*part, 8).Attributes[0].Value, "53FE");  // "Pub B" is string 83
  EXPECT_EQ(p1.Attributes[2].Value, "FEFEFE");
  EXPECT_EQ(D(*part, 6).ClassSlot, 84u);
  EXPECT_EQ(D(*part, 6).Attributes[0].NameId, 79u);
  // The byte before the closing FE sets the two apart, 82 here and 83 for object 8; the connectors
  // differ in the same way in ExtraHex.
  EXPECT_EQ(D(*part, 6).Attributes[0].Value, "7F8282805E547F1A8282FE");
  EXPECT_EQ(D(*part, 8).Attributes[0].Value, "7F8282805E547F1A8283FE");

  // The root's placeholders, filled.
  const auto& root = D(*part, 2).Attributes;
  // _Connectors and _PubConnectors enclose the two attributes of a plain part. There the last of
  // them has the code 83FE; here another attribute follows, so 83 stands alone and the FE comes at
  // the end of _PubConnectors.
  ASSERT_EQ(root.size(), 4u);
  EXPECT_EQ(root[0].NameId, 56u);
  EXPECT_EQ(root[0].TypeCode, "8381");
  // Object numbers are written as 81 hex plus the number: connectors 5 and 7 give 86 88,
  // publishing objects 6 and 8 give 87 89.
  EXPECT_EQ(root[0].Value, "8688");
  EXPECT_EQ(root[2].TypeCode, "83");
  EXPECT_EQ(root[3].NameId, 62u);
  EXPECT_EQ(root[3].TypeCode, "8381");
  EXPECT_EQ(root[3].Value, "8789FE");
}

TEST_F(ProductStructureTest, PublicationsFromV5R17) {
  struct Case {
    int r;
    bool secondHeader;
  };
  // Up to index 10 each connector and publishing object repeats its link header; from 11 the
  // second of each kind leaves the descriptor empty and the catalogue 0. PublishingTailInBothForms
  // shows the first of each kind still carrying it at 13.
  for (const Case c : {Case{7, true}, Case{8, true}, Case{10, true}, Case{11, false}, Case{13, false}}) {
    SCOPED_TRACE(c.r);
    auto part = Part(c.r);
    part->m_publications.push_back(Body(5, "Pub A"));
    part->m_publications.push_back(Body(7, "Pub B"));
    K7RFileProperties none;
    BuildAll(*part, none);
    ASSERT_EQ(part->m_productSpecObjects.size(), 8u);
    EXPECT_EQ(H(*part, 7).TypeDescriptor.empty(), !c.secondHeader);
    EXPECT_EQ(H(*part, 8).TypeDescriptor.empty(), !c.secondHeader);
    EXPECT_EQ(H(*part, 7).TypeCatalogue, c.secondHeader ? 5u : 0u);
    EXPECT_EQ(H(*part, 8).TypeCatalogue, c.secondHeader ? 5u : 0u);
    // The link text's number, the declaration's end byte and the list's end
    // byte, as the connectors of Cube_Assembly.CATProduct hold them (its
    // "CATProdCont", offset 1903: 55 DC4D E9 C01D02 37 56 FE FE).
    EXPECT_EQ(H(*part, 5).Attributes[2].Value, "FEFE");
    EXPECT_EQ(*H(*part, 6).Attributes[0].Text, "Pub A");
    // The text's number, then the end byte that closes every declaration.
    EXPECT_EQ(H(*part, 6).Attributes[0].Value, "FE");
    EXPECT_TRUE(D(*part, 5).Attributes.empty());
    // "_Pointage" names the connector built just before.
    EXPECT_EQ(*D(*part, 8).Attributes[0].Name, "_Pointage");
    EXPECT_EQ(D(*part, 8).Attributes[0].Value, "88FE");
    // Object names: Part1 1, 3DIC 2, SHAPE1 3, CONNECTOR 4, PUBLISHING 5.
    EXPECT_EQ(part->FindProductSpecObjectName("CONNECTOR"), 4);
    if (c.r == 7) {
      EXPECT_EQ(D(*part, 5).ClassSlot, 68u);
      EXPECT_EQ(D(*part, 6).ClassSlot, 84u);
    } else {
      EXPECT_EQ(D(*part, 5).ClassSlot, 18u);
      // The first byte is 81 hex plus the object-name number: CONNECTOR is 4 and gives 85,
      // PUBLISHING is 5 and gives 86.
      EXPECT_EQ(D(*part, 5).Path, "8583");
      EXPECT_EQ(D(*part, 6).Path, "8683");
    }
    if (c.r >= 9) {
      EXPECT_EQ(H(*part, 5).TypeFlagsB, 8);
      EXPECT_EQ(*H(*part, 5).SecondTypeName, "CONNECTOR");
      EXPECT_EQ(*H(*part, 6).SecondTypeName, "PUBLISHING");
    }
    const auto& root = D(*part, 2).Attributes;
    EXPECT_EQ(*root[0].Name, "_Connectors");
    // Each connector entry is its number byte, 86 or 88, and the same five bytes 8029690000. In
    // _PubConnectors each number byte is followed by 81, and the closing FE comes once at the end.
    EXPECT_EQ(root[0].Value, "868029690000888029690000");
    EXPECT_EQ(*root[3].Name, "_PubConnectors");
    EXPECT_EQ(root[3].Value, "87818981FE");
  }
}

TEST_F(ProductStructureTest, PublishingTailInBothForms) {
  // One publication makes each object the first of its kind, so the header is present at 13 too.
  // Both kinds share the last four bytes and differ in the form part.
  const std::pair<int, std::string> cases[] = {
      {7, Fixed50("13", "CBFD2F3E", true)},
      {8, Fixed50("13", "CBFD2F3E", true)},
      {9, Fixed50("13", "CBFD2F3E", true)},
      {13, Fixed63("C7194B400000015A36C2A7CC00000005000C", "CBFD2F3E")},
  };
  for (const auto& [r, header] : cases) {
    SCOPED_TRACE(r);
    auto part = Part(r);
    part->m_publications.push_back(Body(5, "P"));
    K7RFileProperties none;
    BuildAll(*part, none);
    EXPECT_EQ(H(*part, 6).TypeDescriptor, header);
    EXPECT_EQ(H(*part, 5).TypeDescriptor,
              r < 13 ? Fixed50("0E", "CBFD2F3E", true)
                     : Fixed63("09DC64110000011835DC4AC100000010000C", "CBFD2F3E"));
  }
}

TEST_F(ProductStructureTest, TechnoLinkTexts) {
  // The saved Cube_Assembly.CATProduct names its tag-9 object "AJAJAAAAAA!":
  // bytes least significant first, each high digit first.
  EXPECT_EQ(CCatV5Part::TechnoLinkText(Body(9, "b")), std::string(kTechnoPrefix) + "AJAJAAAAAA!");
  // After the leading AJ come eight letters for the id, with A for 0, B for 1 and so on: 5 is the
  // bytes 05 00 00 00 and gives AF AA AA AA.
  EXPECT_EQ(CCatV5Part::TechnoLinkText(Body(5, "b")), std::string(kTechnoPrefix) + "AJAFAAAAAA!");
  // Id 0x1234: bytes 34 12 00 00.
  EXPECT_EQ(CCatV5Part::TechnoLinkText(Body(0x1234, "b")), std::string(kTechnoPrefix) + "AJDEBCAAAA!");

  PublicationRecord face;
  // A kind 2 text starts directly with the id letters, AFAAAAAA, without the leading AJ of kind 1,
  // and holds its sub-element number further on.
  face.kind = 2;
  face.objectId = 5;
  face.name = "f";
  AppendNumber(face.subElements, {3});
  EXPECT_EQ(CCatV5Part::TechnoLinkText(face),
            std::string(kTechnoPrefix) +
                "AFAAAAAAECDHCOFDCODGDACOEFEGEHEDEIEDEGEBEBECEBEBEBEBEBEBECEHEBEBEBEBEBEBEFEGEBEFEBEBEBEBEBEBEBEGEBEBE"
                "BEBEBEBEBEGEBEBEBEBEBEBEBECEBEBEBEBEBEBEEDACO!");

  PublicationRecord edge;
  // Kind 3 needs two numbers, kept one after the other in blocks of six slots; 12 is stored as 2,
  // 2, 1, 0, 0, 0 and 40517 as 5, 7, 1, 5, 0, 4.
  edge.kind = 3;
  edge.objectId = 0x1234;
  edge.name = "e";
  AppendNumber(edge.subElements, {2, 1});           // 12: count 2, digits 1 then 2
  AppendNumber(edge.subElements, {7, 1, 5, 0, 4});  // 40517
  EXPECT_EQ(CCatV5Part::TechnoLinkText(edge),
            std::string(kTechnoPrefix) +
                "DEBCAAAAECDHCOEJCODGDJCODHCOFDCODGDACOEFEGEHEDEIEDEGEBEBECEBEBEBEBEBEBECEHEBEBEBEBEBEBEFEGEBEFEBEBEBE"
                "BEBEBEEEFECEDEBEBEBEBEBEHEBEBEBEBEBEBEBEDEBEBEBEBEBEBECEDDACODGDJCODHCOFDCODGDACOEFEGEHEDEIEDEGEBEBECE"
                "BEBEBEBEBEBECEHEBEBEBEBEBEBEFEGEBEFEBEBEBEBEBEBEEEFECEDEBEBEBEBEBEKEBEBEBEBEBEBEBEGEBEBEBEBEBEBEFEBEGE"
                "CEIDACODACO!");

  // Two five-digit numbers stay within 406 characters.
  PublicationRecord longest = edge;
  longest.subElements.clear();
  AppendNumber(longest.subElements, {9, 9, 9, 9, 9});
  AppendNumber(longest.subElements, {9, 9, 9, 9, 9});
  EXPECT_LE(CCatV5Part::TechnoLinkText(longest).size(), 406u);
}

TEST_F(ProductStructureTest, MalformedPublicationsMakeNoObjects) {
  PublicationRecord badKind = Body(5, "x");
  badKind.kind = 4;
  PublicationRecord noDigits = Body(5, "x");
  noDigits.kind = 2;
  PublicationRecord sixDigits = Body(5, "x");
  sixDigits.kind = 2;
  // Written by hand, since AppendNumber cuts the digits to five: the count of 6 exceeds the five
  // slots a number has.
  sixDigits.subElements = {6, 1, 1, 1, 1, 1, 1};
  PublicationRecord badDigit = Body(5, "x");
  badDigit.kind = 2;
  // A slot holds one decimal digit, so 12 is out of range though the count of 1 is right.
  AppendNumber(badDigit.subElements, {12});
  PublicationRecord edgeOneNumber = Body(5, "x");
  edgeOneNumber.kind = 3;
  AppendNumber(edgeOneNumber.subElements, {1});
  for (const PublicationRecord& p : {badKind, noDigits, sixDigits, badDigit, edgeOneNumber}) {
    EXPECT_FALSE(CCatV5Part::IsPublicationWellFormed(p));
    EXPECT_TRUE(CCatV5Part::TechnoLinkText(p).empty());
  }
  auto part = Part(3);
  // The good record stands between two bad ones, to show that skipping leaves no gap: it becomes
  // objects 5 and 6.
  part->m_publications = {badKind, Body(9, "good"), sixDigits};
  K7RFileProperties none;
  BuildAll(*part, none);
  ASSERT_EQ(part->m_productSpecObjects.size(), 6u);
  EXPECT_EQ(*H(*part, 6).TypeName, "good");
  // Building from the list passes over a bad record and still returns 0, but a direct call reports
  // it and leaves the list as it was.
  EXPECT_EQ(part->AddConnectorObject(badKind), CCatV5Part::kProductBadPublication);
  EXPECT_EQ(part->m_productSpecObjects.size(), 6u);

  // Only malformed records: no placeholders in the root.
  auto plain = Part(3);
  plain->m_publications = {badKind};
  BuildAll(*plain, none);
  EXPECT_EQ(plain->m_productSpecObjects.size(), 4u);
  EXPECT_EQ(D(*plain, 2).Attributes.size(), 2u);
}

TEST_F(ProductStructureTest, OutOfOrderCallsAreRefused) {
  K7RFileProperties none;
  for (int r : {-1, 19}) {
    auto bad = Part(0);
    bad->m_releaseIndex = r;
    EXPECT_EQ(bad->BuildProductStructure(), CCatV5Part::kProductBadState);
    EXPECT_TRUE(bad->m_productSpecObjects.empty());
  }
  auto part = Part(2);
  // Nothing may be added while the list is empty, or an object would take the catalog manager's
  // number 1.
  EXPECT_EQ(part->AddProductRootObject(none), CCatV5Part::kProductBadState);
  EXPECT_EQ(part->AddRepresentationBagObject(), CCatV5Part::kProductBadState);
  EXPECT_EQ(part->AddPublishingObject(Body(5, "p")), CCatV5Part::kProductBadState);
  EXPECT_EQ(part->AddConnectorObject(Body(5, "p")), CCatV5Part::kProductBadState);
  ASSERT_EQ(part->BuildProductStructure(), 0);
  // A second catalog manager is refused, and so is a shape before the root and the bag.
  EXPECT_EQ(part->BuildProductStructure(), CCatV5Part::kProductBadState);
  EXPECT_EQ(part->AddShapeRepresentationObject(), CCatV5Part::kProductBadState);
  ASSERT_EQ(part->AddProductObjects(none), 0);
  EXPECT_EQ(part->AddProductRootObject(none), CCatV5Part::kProductBadState);
  // A publishing object names the connector built just before it, and none has been added yet.
  EXPECT_EQ(part->AddPublishingObject(Body(5, "p")), CCatV5Part::kProductBadState);
  // Connectors without the root's placeholders cannot be filled.
  ASSERT_EQ(part->AddConnectorObject(Body(5, "p")), 0);
  // The root was built without publications and so has no placeholders; with a connector waiting
  // to be entered the fill fails instead of dropping it. The list keeps its four objects and the
  // connector.
  EXPECT_EQ(part->FillConnectorsAttribute(), CCatV5Part::kProductBadState);
  EXPECT_EQ(part->FillPubConnectorsAttribute(), CCatV5Part::kProductBadState);
  EXPECT_EQ(part->m_productSpecObjects.size(), 5u);
}

TEST_F(ProductStructureTest, FilePropertiesAreTakenBlankedAndReleasedOnce) {
  auto part = Part(0);
  // Taking from a part that was given no properties yields null, so a caller must check before
  // use.
  EXPECT_EQ(part->TakeProductFileProperties(), nullptr);
  part->m_fileProperties = std::make_unique<K7RFileProperties>();
  K7RFileProperties& f = *part->m_fileProperties;
  // Tab, line feed, carriage return, vertical tab and bell each become one space, so a text keeps
  // its length; the names and text values of added properties get the same treatment.
  f.partNumber = HostText("A\tB\nC");
  f.description = HostText("d\re");
  f.source = K7R_MADE;
  f.addedPropertyCount = 1;
  f.addedProperties = static_cast<AddedPropertyEntry*>(std::calloc(1, sizeof(AddedPropertyEntry)));
  f.addedProperties[0].name = HostText("N\x0B");
  f.addedProperties[0].magnitude = 3;
  f.addedProperties[0].value.textValue = HostText("t\x07x");
  f.addedProperties[0].value.intValue = 4;
  auto taken = part->TakeProductFileProperties();
  ASSERT_NE(taken, nullptr);
  EXPECT_STREQ(taken->partNumber, "A B C");
  EXPECT_STREQ(taken->description, "d e");
  EXPECT_EQ(taken->revision, nullptr);
  EXPECT_EQ(taken->source, K7R_MADE);
  ASSERT_EQ(taken->addedPropertyCount, 1);
  EXPECT_STREQ(taken->addedProperties[0].name, "N ");
  EXPECT_STREQ(taken->addedProperties[0].value.textValue, "t x");
  EXPECT_EQ(taken->addedProperties[0].magnitude, 3);
  EXPECT_EQ(taken->addedProperties[0].value.intValue, 4);
  // The document's record keeps nothing to free a second time.
  EXPECT_EQ(f.partNumber, nullptr);
  EXPECT_EQ(f.description, nullptr);
  EXPECT_EQ(f.addedProperties, nullptr);
  EXPECT_EQ(f.addedPropertyCount, 0);
  BuildAll(*part, *taken);
  EXPECT_EQ(*H(*part, 2).TypeName, "A B C");
}

// The whole list serialises for every release, the type section included.
TEST_F(ProductStructureTest, FullListSerialisesForEveryRelease) {
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE(r);
    auto part = Part(r);
    part->m_publications.push_back(Body(5, "Pub A"));
    PublicationRecord face;
    face.kind = 2;
    face.objectId = 9;
    face.name = "Face";
    AppendNumber(face.subElements, {3});
    part->m_publications.push_back(face);
    K7RFileProperties f;
    f.partNumber = HostText("PN");
    f.addedPropertyCount = 3;
    f.addedProperties = static_cast<AddedPropertyEntry*>(std::calloc(3, sizeof(AddedPropertyEntry)));
    f.addedProperties[0].name = HostText("I1");
    f.addedProperties[1].name = HostText("I2");
    f.addedProperties[2].name = HostText("L");
    f.addedProperties[2].magnitude = 5;
    f.addedProperties[2].value.realValue = 2.5;
    BuildAll(*part, f);
    // Four fixed objects and two for each of the two publications make eight; the three added
    // properties bring four more.
    ASSERT_EQ(part->m_productSpecObjects.size(), 12u);
    SpecStreamOptions options;
    options.releaseIndex = r;
    options.kind = SpecStreamKind::Product;
    options.names = &kProductSpecStreamNames;
    std::vector<std::uint8_t> bytes;
    EXPECT_GT(BuildSpecStream(*part, part->m_productSpecObjects, options, bytes), 0);
  }
}

}  // namespace
