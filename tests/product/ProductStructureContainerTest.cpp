// The objects of a product's structure container: catalog manager, root product
// and representation bag, the component links and the completions of the root.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "catv5/catv5.h"
#include "product/CatV5Product.h"
#include "product/ProductStructureContainer.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"

namespace {


// Fixture for the container tests. Each test builds a product and its container through Make or
// Fixed, calls the container's writers directly, then reads the resulting objects through Header,
// Data and Attribute, and string ids through Id. Nothing here saves a product, so the checks see
// the records as the writers leave them.
class ProductStructureContainerTest : public test::SessionTest {
protected:
  // Replaces product and container together, so a second call in one test starts again with no
  // objects. No object is written yet; tests that need another order of writers, or a step between
  // them, start here instead of with Fixed.
  CProductSPEC& Make(int r, const char* name = "D:\\cad\\Engine.CATProduct") {
    product = std::make_unique<CCatV5Product>(out.File("p.CATProduct").c_str(), static_cast<K7RV5Rx>(r), false, false,
                                              nullptr, false);
    spec = std::make_unique<CProductSPEC>(name);
    // Overrides the document the constructor takes from the session, so names get registered in
    // this product and Id can find them.
    spec->m_document = product.get();
    spec->m_document2 = product.get();
    return *spec;
  }
  // Writes the three objects in the order that gives them their numbers: catalog manager 1, root
  // product 2, representation bag 3. It returns void because ASSERT_EQ needs that; a failed
  // assertion ends only this helper, not the calling test.
  void Fixed(int r, const K7RFileProperties* properties = nullptr, const char* name = "D:\\cad\\Engine.CATProduct") {
    Make(r, name);
    ASSERT_EQ(spec->WriteCatalogManager(), 0);
    ASSERT_EQ(spec->WriteRootProduct(properties, {}), 0);
    ASSERT_EQ(spec->WriteRepresentationBag(), 0);
  }
  // Object numbers start at 1 and list positions at 0, hence the minus one. There is no range
  // check: the object must have been written.
  const SpecObjectRecord& Header(int number) { return *spec->m_objects[number - 1]->Header; }
  const SpecObjectData& Data(int number) { return *spec->m_objects[number - 1]->Data; }
  // Returns null when the object has no attribute of that name; attributes without a name text are
  // passed over. The pointer leads into the current container, so it must not be used after
  // another Make or Fixed.
  const SpecAttributeRecord* Attribute(int number, const char* name) {
    for (const auto& a : Header(number).Attributes) {
      if (a.Name && *a.Name == name) return &a;
    }
    return nullptr;
  }
  int Id(const char* name) { return product->FindProductStructureName(name); }

  std::unique_ptr<CCatV5Product> product;
  // Declared after product, so it is destroyed first and its document pointers stay valid until
  // then.
  std::unique_ptr<CProductSPEC> spec;
};

TEST_F(ProductStructureContainerTest, ConstructionDefaults) {
  // Built without the fixture's Make, so the document pointers keep what the constructor chose.
  CProductSPEC unnamed(nullptr);
  EXPECT_EQ(unnamed.m_name, "CATProduct1");
  EXPECT_EQ(unnamed.m_runningObjectNumber, 1);
  EXPECT_EQ(unnamed.m_documentNumberCounter, 5);
  EXPECT_EQ(unnamed.m_document, CCatiaV5Session::GetSessionObject());
  EXPECT_EQ(unnamed.m_document2, unnamed.m_document);
  EXPECT_TRUE(unnamed.m_objects.empty());
  // A container without a name names its root after "CATProduct1".
  Fixed(11, nullptr, nullptr);
  EXPECT_EQ(Header(2).TypeName, "CATProduct1");
}

TEST_F(ProductStructureContainerTest, ThreeFixedObjects) {
  Fixed(11);
  // The counter holds the next free number: it starts at 1 and three objects bring it to 4.
  EXPECT_EQ(spec->m_runningObjectNumber, 4);
  ASSERT_EQ(spec->m_objects.size(), 3u);
  EXPECT_EQ(spec->m_perObjectComponentLists.size(), 3u);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(Header(n).ObjectId, static_cast<std::uint32_t>(n));
  // The bag's link names object 2: "01", the compact id of "3DIC" (2), "83".
  EXPECT_EQ(Data(3).ClassSlot, 0x14u);
  EXPECT_EQ(Data(3).Path, "018383");
  EXPECT_EQ(Header(1).TypeName, "catalogManager");
  EXPECT_EQ(Header(1).LinkText, "BA8D9A49000005B041AAE2CA00000005");
  EXPECT_EQ(Header(1).LinkByte, 0xF6);
  EXPECT_EQ(Header(1).HeaderFlags, 0x14);
  EXPECT_EQ(product->FindPartSpecName("catalogManager") >= 0, true);
  // The container is named Engine here, yet id 1 still belongs to the text "CATProduct1", and the
  // root's TypeNameId below is that id.
  EXPECT_EQ(product->FindPartSpecObjectName("CATProduct1"), 1);
  EXPECT_EQ(product->FindPartSpecObjectName("3DIC"), 2);
  EXPECT_EQ(Header(2).TypeNameId, 1u);
  EXPECT_EQ(Header(3).TypeNameId, 2u);
  // The product-structure types' key in CATIA-saved products.
  EXPECT_EQ(Header(2).TypeCatalogue, 3u);
  EXPECT_EQ(Header(3).TypeCatalogue, 3u);
}

TEST_F(ProductStructureContainerTest, RootName) {
  Fixed(7);
  // Without a part number the root takes the file name stripped of folder and extension; a part
  // number, as set below, takes precedence.
  EXPECT_EQ(Header(2).TypeName, "Engine");
  K7RFileProperties properties;
  properties.partNumber = test::MallocCopy("P-100");
  Fixed(7, &properties);
  EXPECT_EQ(Header(2).TypeName, "P-100");
  // From index 7 the part number refers to the name's string id.
  EXPECT_EQ(Attribute(2, "_PartNumber")->Value, product->EncodeLengthHex(Id("P-100")) + "FE");
}

// The type text by release band: the key "84" after the 50-byte form below
// index 11, the 63-byte form from 13; ASMPRODUCT's last four bytes as the
// CATIA-saved files of each release hold them.
TEST_F(ProductStructureContainerTest, TypeTextBands) {
  // Digits count hex characters, two per byte: 50 bytes give 100, the appended key makes 102, and
  // 63 bytes give 126.
  const struct {
    int r;
    std::size_t digits;
    const char* end;
  } rows[] = {{0, 102, "34DF234584"}, {10, 102, "34DF234584"}, {11, 100, "0434DF2345"}, {12, 100, "0434DF2345"},
              {13, 126, "0434DF2345"}, {15, 126, "04AE44B653"}, {16, 126, "04EA2A3558"}, {18, 126, "04C81C3558"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.r);
    Fixed(row.r);
    const std::string& t = Header(2).TypeDescriptor;
    EXPECT_EQ(t.size(), row.digits);
    // The last ten digits are five bytes. Below index 11 they include the key "84", so the four
    // bytes before it are compared; from 11 they are the final four bytes and the "04" ahead of
    // them.
    EXPECT_EQ(t.substr(t.size() - 10), row.end);
    EXPECT_EQ(Header(3).TypeDescriptor.size(), row.digits);
  }
}

// Data parts of the three objects by release band.
TEST_F(ProductStructureContainerTest, DataPartsByRelease) {
  // The rows sit on both sides of the band limits: 6 and 7, 7 and 8, 10 and 11. Where an id or
  // object number appears it is one byte, 0x81 plus the number: the root's "82" is type name id 1,
  // and the bag's "8383" is name id 2 followed by object 2.
  const struct {
    int r;
    unsigned catalogKind;
    const char* catalogText;
    unsigned rootKind;
    const char* rootText;
    unsigned bagKind;
    const char* bagText;
  } rows[] = {
      {0, 0xDE, "04FEFE", 0x10, "FE", 0x24, "83FEFE"},   {6, 0xDE, "04FEFE", 0x10, "FE", 0x24, "83FEFE"},
      {7, 0x04, "", 0x10, "FE", 0x24, "83FE"},           {8, 0x01, "", 0x02, "82", 0x12, "8383"},
      {10, 0x01, "", 0x02, "82", 0x12, "8383"},          {11, 0x01, "", 0x04, "0182", 0x14, "018383"},
      {18, 0x01, "", 0x04, "0182", 0x14, "018383"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.r);
    Fixed(row.r);
    EXPECT_EQ(Data(1).ClassSlot, row.catalogKind);
    EXPECT_EQ(Data(1).Path, row.catalogText);
    EXPECT_EQ(Data(2).ClassSlot, row.rootKind);
    EXPECT_EQ(Data(2).Path, row.rootText);
    EXPECT_EQ(Data(3).ClassSlot, row.bagKind);
    EXPECT_EQ(Data(3).Path, row.bagText);
    // Without parameters, material or added properties: "_BagRepsList" and "_RefProduct".
    ASSERT_EQ(Data(2).Attributes.size(), 2u);
    EXPECT_EQ(Data(2).Attributes[0].NameId, static_cast<std::uint32_t>(Id("_BagRepsList")));
    // From index 7 the type code gains a trailing "81"; that of "_RefProduct" is the same in every
    // row.
    EXPECT_EQ(Data(2).Attributes[0].TypeCode, row.r < 7 ? "828184" : "82818481");
    EXPECT_EQ(Data(2).Attributes[1].NameId, static_cast<std::uint32_t>(Id("_RefProduct")));
    EXPECT_EQ(Data(2).Attributes[1].TypeCode, "83");
  }
}

TEST_F(ProductStructureContainerTest, PropertiesAndLateTypes) {
  Fixed(0);
  // Index 0: four root properties, the standard ones by registry id.
  EXPECT_EQ(spec->m_objects[1]->PropertyCount, 0x85);
  ASSERT_EQ(spec->m_objects[1]->Properties.size(), 4u);
  EXPECT_EQ(spec->m_objects[1]->Properties[0].NameId, 1u);
  EXPECT_EQ(spec->m_objects[1]->Properties[3].Name, "IsRoot");
  EXPECT_EQ(spec->m_objects[1]->Properties[3].Value, "8382");
  EXPECT_EQ(Attribute(2, "_PartNumber")->Value, "36FE");
  EXPECT_EQ(spec->m_objects[0]->Properties[0].Name, "CreationDate");
  EXPECT_EQ(spec->m_objects[0]->Properties[1].Value, "81");
  Fixed(1);
  EXPECT_EQ(spec->m_objects[0]->Properties[1].Value, "8F");
  EXPECT_EQ(spec->m_objects[2]->Properties[2].Value, "8F");
  Fixed(6);
  // The string table starts with the two header texts.
  EXPECT_STREQ(product->GetProductStructureName(0), "NOTHING-CNEXTINFOS");
  EXPECT_STREQ(product->GetProductStructureName(1), "V5R16SP0HF0 built on 09-23-2005.19.30");
  // Two above the "36" of index 0; the two header texts occupy ids 0 and 1 here.
  EXPECT_EQ(Attribute(2, "_PartNumber")->Value, "38FE");
  Fixed(7);
  // From index 7 "IsRoot" is found among the registered attribute names, and the root keeps one
  // property where index 0 had four.
  ASSERT_EQ(spec->m_objects[1]->Properties.size(), 1u);
  EXPECT_TRUE(spec->m_objects[0]->Properties.empty());
  EXPECT_EQ(product->FindPartSpecAttributeName("IsRoot"), 1);
  EXPECT_FALSE(Header(1).SecondTypeName.has_value());
  Fixed(9);
  EXPECT_EQ(Header(1).SecondTypeName, "CATCatalogManager");
  EXPECT_EQ(Header(1).TypeFlagsA, 1);
  EXPECT_EQ(Header(1).TypeFlagsB, 4);
  EXPECT_EQ(Header(2).SecondTypeName, "ASMPRODUCT");
  EXPECT_EQ(Header(2).TypeFlagsB, 0);
  EXPECT_EQ(Header(3).SecondTypeName, "PRDBAGREP");
  EXPECT_EQ(Header(3).TypeFlagsB, 4);
}

TEST_F(ProductStructureContainerTest, RootTexts) {
  K7RFileProperties properties;
  properties.revision = test::MallocCopy("B");
  properties.source = K7R_BOUGHT;
  properties.description = test::MallocCopy("Engine block");
  Fixed(6, &properties);
  const SpecAttributeRecord* revision = Attribute(2, "_Revision");
  ASSERT_NE(revision, nullptr);
  EXPECT_EQ(revision->TypeCode, "E421E80012");
  // The table does not hold "B" yet, so the text itself is the value and TextFlag marks it as
  // such.
  EXPECT_EQ(revision->Value, "B");
  EXPECT_EQ(revision->TextFlag, 1);
  // The text is written inline: 07, one more than its six letters, then 62 6F 75 67 68 74 for
  // "bought", then the closing "FE". It is registered as well, as the next check shows.
  EXPECT_EQ(Attribute(2, "_Source")->Value, "07626F75676874FE");
  EXPECT_GE(Id("bought"), 0);
  EXPECT_EQ(Attribute(2, "_DescriptionRef")->TypeCode, "E424E80012");

  // A revision an earlier object registered goes by its id.
  Make(6);
  ASSERT_EQ(spec->WriteCatalogManager(), 0);
  // Must come before WriteRootProduct, which looks the revision up while writing; this is why the
  // objects are written one by one here.
  product->AddProductStructureName("B");
  ASSERT_EQ(spec->WriteRootProduct(&properties, {}), 0);
  EXPECT_EQ(Attribute(2, "_Revision")->Value, product->EncodeLengthHex(Id("B")) + "FE");
  EXPECT_EQ(Attribute(2, "_Revision")->TextFlag, 0);

  properties.source = K7R_MADE;
  Fixed(7, &properties);
  EXPECT_EQ(Attribute(2, "_Revision")->TypeCode, "E421E8C012");
  EXPECT_EQ(Attribute(2, "_Source")->Value, product->EncodeLengthHex(Id("made")) + "FE");

  properties.source = K7R_UNKNOWN;
  Fixed(7, &properties);
  // An unknown source leaves the attribute out altogether instead of writing an empty one.
  EXPECT_EQ(Attribute(2, "_Source"), nullptr);
}

// Component lists: "_Component" data attributes from the third object on.
TEST_F(ProductStructureContainerTest, ComponentLinks) {
  for (int r : {6, 7}) {
    SCOPED_TRACE(r);
    Fixed(r);
    // Position 2 is the list of object 3, the bag.
    spec->m_perObjectComponentLists[2] = {5, 9, 13};
    ASSERT_EQ(spec->WriteComponentLinks(), 0);
    ASSERT_EQ(Data(3).Attributes.size(), 1u);
    EXPECT_EQ(Data(3).Attributes[0].NameId, static_cast<std::uint32_t>(Id("_Component")));
    EXPECT_EQ(Data(3).Attributes[0].TypeCode, "8481");
    // 5, 9 and 13 become 86, 8A and 8E (0x81 plus the number). Index 7 puts "81" after each
    // number, index 6 does not, and a single "FE" closes the list.
    EXPECT_EQ(Data(3).Attributes[0].Value, r == 7 ? "86818A818E81FE" : "868A8EFE");
  }
  // Without components the last data attribute of an object is closed with "FE".
  Fixed(11);
  SpecAttributeRecord extra;
  extra.NameId = 60;
  extra.Value = "81";
  spec->m_objects[2]->Data->Attributes.push_back(extra);
  ASSERT_EQ(spec->WriteComponentLinks(), 0);
  EXPECT_EQ(Data(3).Attributes.back().Value, "81FE");
  EXPECT_EQ(Data(2).Attributes.back().TypeCode, "83");  // the root is completed by the stream writer
}

TEST_F(ProductStructureContainerTest, RootComponentList) {
  for (int r : {6, 7}) {
    SCOPED_TRACE(r);
    Fixed(r);
    spec->m_rootComponentList = {3, 5, 9};
    ASSERT_EQ(spec->AddComponentList(), 0);
    // The list is appended behind "_BagRepsList" and "_RefProduct", so it is the last attribute.
    const SpecAttributeRecord& a = Data(2).Attributes.back();
    EXPECT_EQ(a.NameId, static_cast<std::uint32_t>(Id("_Component")));
    EXPECT_EQ(a.TypeCode, "8481");
    EXPECT_EQ(a.Value, r == 7 ? "848186818A81FE" : "84868AFE");
  }
  Fixed(7);
  ASSERT_EQ(spec->AddComponentList(), 0);
  // With no components nothing is appended; the close goes onto the type code of "_RefProduct",
  // turning "83" into "83FE".
  EXPECT_EQ(Data(2).Attributes.back().TypeCode, "83FE");
  EXPECT_EQ(Data(2).Attributes.size(), 2u);
}

TEST_F(ProductStructureContainerTest, RepresentedByLinks) {
  Fixed(7);
  spec->m_rootComponentList = {3};
  spec->m_representedObjects = {3};
  spec->m_representationMap[3] = 4;
  // No sub-component transformation: nothing.
  ASSERT_EQ(spec->AddRepresentedByLinks(), 0);
  EXPECT_TRUE(Data(3).Attributes.empty());
  // The links are written only once this count is above zero; the lists and the map set above have
  // no effect without it.
  spec->m_subComponentTransformCount = 1;
  SpecAttributeRecord first, second;
  first.NameId = 70;
  second.NameId = 71;
  // Two marked attributes show the position: the new link goes in after the first and pushes the
  // second back.
  spec->m_objects[2]->Data->Attributes = {first, second};
  ASSERT_EQ(spec->AddRepresentedByLinks(), 0);
  ASSERT_EQ(Data(3).Attributes.size(), 3u);
  EXPECT_EQ(Data(3).Attributes[1].NameId, static_cast<std::uint32_t>(Id("_RepresentedBy")));
  EXPECT_EQ(Data(3).Attributes[1].TypeCode, "8281");
  // The map sends object 3 to object 4, so the value is 0x81 + 4 = 85, followed by "81".
  EXPECT_EQ(Data(3).Attributes[1].Value, "8581");
  EXPECT_EQ(Data(3).Attributes[2].NameId, 71u);
}

// Object numbers outside the list and names the table lacks end the save
// instead of writing a wrong number.
TEST_F(ProductStructureContainerTest, BadReferencesFail) {
  Fixed(7);
  spec->m_subComponentTransformCount = 1;
  spec->m_rootComponentList = {3};
  spec->m_representedObjects = {7};
  // The map has an entry for 7, so only the object number, beyond the three objects, can cause the
  // failure.
  spec->m_representationMap[7] = 4;
  EXPECT_EQ(spec->AddRepresentedByLinks(), kProductSpecBuildFailed);
  spec->m_representedObjects = {3};
  // Now object 3 exists but has no map entry, the opposite case.
  spec->m_representationMap.clear();
  EXPECT_EQ(spec->AddRepresentedByLinks(), kProductSpecBuildFailed);

  Fixed(6);
  spec->m_openLinkObjects = {9};
  EXPECT_EQ(spec->CloseEmptyLinkTexts(), kProductSpecBuildFailed);
  spec->m_openLinkObjects = {3};
  EXPECT_EQ(spec->CloseEmptyLinkTexts(), 0);
  // At index 6 the bag's text is already "83FEFE"; closing it adds one more "FE".
  EXPECT_EQ(Data(3).Path, "83FEFEFE");

  // No root product, so "_Component" was never registered.
  Make(7);
  ASSERT_EQ(spec->WriteCatalogManager(), 0);
  ASSERT_EQ(spec->WriteRepresentationBag(), 0);
  // A second bag stands in for the root, so that there are three objects and position 2 below
  // exists; the missing name is then the only reason to fail.
  ASSERT_EQ(spec->WriteRepresentationBag(), 0);
  spec->m_perObjectComponentLists[2] = {5};
  EXPECT_EQ(spec->WriteComponentLinks(), kProductSpecBuildFailed);
  spec->m_rootComponentList = {3};
  EXPECT_EQ(spec->AddComponentList(), kProductSpecBuildFailed);

  // Below index 7 the bag refers to the standard property names by id.
  Make(3);
  EXPECT_EQ(spec->WriteRepresentationBag(), kProductSpecBuildFailed);
  // The refusal comes before anything is appended, so no partial object stays in the list.
  EXPECT_TRUE(spec->m_objects.empty());
}

TEST_F(ProductStructureContainerTest, InstanceAttributeLookup) {
  Make(7);
  EXPECT_EQ(spec->HasInstanceAttributes(2), -1);
  // Indexing the map creates an empty entry, which separates "known but empty" (0) from "no entry"
  // (-1).
  product->m_instanceAttributes[2];
  EXPECT_EQ(spec->HasInstanceAttributes(2), 0);
  product->m_instanceAttributes[2].push_back(std::make_unique<InstanceAttributeRecord>());
  EXPECT_EQ(spec->HasInstanceAttributes(2), 1);
  // Holds the number that was looked up, 2, not the count of records, which is 1.
  EXPECT_EQ(spec->m_foundInstanceAttributes, 2);
}

}  // namespace
