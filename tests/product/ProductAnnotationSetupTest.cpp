// A product's annotation objects: the one-time objects, the annotation set and
// its completion, and the views with their drafting objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "product/CatV5Product.h"
#include "core/containers/DocumentProperty.h"
#include "product/ProductTestSupport.h"
#include "tests/SessionSupport.h"

namespace {

// Expected class data of the second one-time object at release indexes 9 and 10; the long form
// below applies at 11 and 13. The test puts the catalog name number in front and a drawing type
// number behind, so neither belongs in the constant.
constexpr const char* kExtensionClassShort =
    "E52E0000001103AC9606A2000001F53769F5C9000000010700000005000901000000000C0000000000000000000004C9F56937";
constexpr const char* kExtensionClassLong =
    "E53B0000001103AC9606A2000001F53769F5C9000000011400000012000210AC9606A2000001F53769F5C900000005000C0000000000000000"
    "000004C9F56937";
// Expected head of the extension list's descriptor at release indexes 9, 10 and 11, with the long
// form first used at 13. It therefore switches later than the class data, and the two pairs must
// not be chosen by one shared release check.
constexpr const char* kExtensionListShort =
    "2E0000001103AC9606A2000001F53769F5C9000000010700000005000902000000000C000000000000000000000453805B39";
constexpr const char* kExtensionListLong =
    "3B0000001103AC9606A2000001F53769F5C900000001140000001200021080B8DBB200001272395B8053000CCA38000C00000000000000000000"
    "0453805B39";
// Expected first data block of the annotation set, the same at the four release indexes tested.
constexpr const char* kSetBloc =
    "828181818282818281E51C00000011036A678A5B00001E8C5A1000FA00000C5A000000000543415449418152D5008282808C2C0000";
// The set's fourth data block as the set-up leaves it. Completion appends "81" to it, so the
// constant has to stay without that tail: one test compares it bare, another with the tail added.
constexpr const char* kSetRelease = "8280BCCA0000818181818102D500818182";

// Fixture for tests that call the product's annotation steps directly and then read the object
// lists in its context. Objects are cited by one-based numbers, which the helpers turn into list
// positions, while expected hex is assembled with the product's own encoders wherever a number
// depends on its state.
class ProductAnnotationSetup : public test::StillClockTest {
 protected:
  // Builds a product at a release index on a path shared by the tests, which keep one product
  // alive at a time. The 32-digit string reappears unchanged in the data path expected of the
  // extension list, so the two must be edited together.
  std::unique_ptr<CCatV5Product> Product(int release) {
    return std::make_unique<CCatV5Product>(out.File("p.CATProduct").c_str(), static_cast<K7RV5Rx>(release), false,
                                           true, "0123456789abcdef0123456789abcdef", false);
  }
  // Header of an object by its one-based number, the form in which objects cite each other; number
  // 5 is read from position 4. Neither the entry nor its header is tested for null before it is
  // dereferenced.
  static const SpecObjectRecord& H(const SpecObjectList& list, std::size_t number) {
    return *list.at(number - 1)->Header;
  }
  static const SpecObjectData& D(const SpecObjectList& list, std::size_t number) { return *list.at(number - 1)->Data; }
  // Encodes the drawing type number held in slot k, where k is a slot from 0 to 7 and not the
  // number itself. In the hex expected below, small numbers appear as 0x81 + n, so 1 becomes "82"
  // and 5 becomes "86".
  static std::string E(const CCatV5Product& p, int k) { return p.EncodeIntHex(p.GetDrawingTypeIndex(k)); }
};

// The eight one-time objects at release indexes 9, 10, 11 and 13: their lists,
// order, fixed fields, links to the drawing type numbers and registrations.
TEST_F(ProductAnnotationSetup, OneTimeObjectsByRelease) {
  // What differs by release index; whatever the loop checks without consulting a row has to hold
  // at all four indexes.
  struct Row {
    int release;
    const char* classData;
    bool classDescriptor;  // "E6" from index 11
    // DescriptorMode expected of object 3, the second of the two extension objects.
    std::uint8_t extensionByte;
    const char* listBlock;
    // True where the list's descriptor ends with the drawing type number of slot 1. Otherwise that
    // number is expected in EarlyLinkNumber alone, a field that is checked for every row.
    bool listLinkAfterBlock;
    const char* setDataText;
  };
  // Most columns switch between 10 and 11, but the list block switches between 11 and 13. Index 11
  // is thus the mixed case, with long class data and a short list block, and dropping its row
  // would hide that the two changes are separate.
  const Row rows[] = {{9, kExtensionClassShort, false, 0x83, kExtensionListShort, true, "FE83"},
                      {10, kExtensionClassShort, false, 0x83, kExtensionListShort, true, "FE83"},
                      {11, kExtensionClassLong, true, 0x81, kExtensionListShort, false, "83"},
                      {13, kExtensionClassLong, true, 0x81, kExtensionListLong, false, "83"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.release);
    auto product = Product(row.release);
    ASSERT_EQ(product->RunAnnotationSetup(), 0);
    // The context is dereferenced on the next line, so a null one has to end the test here.
    ASSERT_NE(product->m_annotationContext, nullptr);
    const ProductAnnotationContext& c = *product->m_annotationContext;
    ASSERT_EQ(c.specObjects.size(), 5u);
    ASSERT_EQ(c.draftingObjects.size(), 2u);
    ASSERT_EQ(c.catalogObjects.size(), 1u);
    EXPECT_TRUE(c.drawingObjects.empty());
    EXPECT_EQ(product->m_annotationSetupFlag, 1);

    // 1: the spec list's catalog manager.
    const SpecObjectRecord& manager = H(c.specObjects, 1);
    EXPECT_EQ(manager.TypeName, "catalogManager");
    EXPECT_EQ(manager.SecondTypeName, "CATCatalogManager");
    EXPECT_EQ(manager.TypeFlagsA, 1);
    EXPECT_EQ(manager.TypeFlagsB, 4);
    EXPECT_EQ(manager.ClassTag, "D848");
    EXPECT_EQ(manager.Stamp1, "80FE724749");
    EXPECT_EQ(manager.Stamp2, "8010234749");
    EXPECT_EQ(manager.LinkField, "FE");
    EXPECT_EQ(manager.LinkByte, 0xF6);
    EXPECT_EQ(manager.LinkText, "F04075B50000052C4163D9340000028E");
    EXPECT_EQ(manager.HeaderFlags, 20);
    EXPECT_EQ(manager.DescriptorMode, 0x81);
    EXPECT_TRUE(manager.TypeDescriptor.empty());
    ASSERT_EQ(manager.Attributes.size(), 1u);
    EXPECT_EQ(manager.Attributes[0].Name, "catalogLinks");
    EXPECT_EQ(manager.Attributes[0].TypeCode, "80171A0000E8E018");
    // The type number in the middle comes from the product rather than a literal, because it
    // shifts with the entries counted before it, such as component documents.
    EXPECT_EQ(manager.Attributes[0].Value, "838182E8016F81" + E(*product, 0) + "E8016F81FE");
    EXPECT_EQ(D(c.specObjects, 1).ClassSlot, 1u);
    ASSERT_EQ(D(c.specObjects, 1).Attributes.size(), 1u);
    EXPECT_EQ(D(c.specObjects, 1).Attributes[0].Name, "CATCatalogManager");
    EXPECT_EQ(D(c.specObjects, 1).Attributes[0].TypeCode, "FEFEFE");

    // 2 and 3: the two "CATTPSExtension" objects.
    for (std::size_t number : {2u, 3u}) {
      const SpecObjectRecord& h = H(c.specObjects, number);
      EXPECT_EQ(h.Kind, 7);
      EXPECT_EQ(h.TypeName, "CATTPSExtension");
      EXPECT_EQ(h.SecondTypeName, "CATTPSExtension");
      EXPECT_EQ(h.ClassTag, "80138C7C3D");
      EXPECT_EQ(h.Stamp1, "80CE7D0E5A");
      EXPECT_EQ(h.Stamp2, "80CE7D0E5A");
      EXPECT_EQ(h.LinkField, "80D523B42C");
      EXPECT_EQ(h.HeaderFlags, 5);
      EXPECT_EQ(h.InstanceNumber, 1u);
    }
    const SpecObjectRecord& extensionClass = H(c.specObjects, 2);
    EXPECT_EQ(extensionClass.TypeFlagsA, 7);
    EXPECT_EQ(extensionClass.TypeFlagsB, 4);
    EXPECT_EQ(extensionClass.TypeDescriptor, row.classDescriptor ? "E6" : "");
    // From index 11 the descriptor holds "E6", and this test then makes no statement about the
    // mode byte.
    if (!row.classDescriptor) {
      EXPECT_EQ(extensionClass.DescriptorMode, 0x81);
    }
    EXPECT_EQ(extensionClass.ExtensionId, -1);
    ASSERT_EQ(extensionClass.Attributes.size(), 1u);
    EXPECT_EQ(extensionClass.Attributes[0].Name, "TPSSets");
    EXPECT_EQ(extensionClass.Attributes[0].TypeCode, "E291E8E018");
    EXPECT_EQ(extensionClass.Attributes[0].Value, "FEFEFE");
    EXPECT_EQ(D(c.specObjects, 2).ClassSlot, 5u);
    // "CATTPSExtension" is the fifth annotation catalog name (56, 0x38).
    EXPECT_EQ(product->FindAnnotationCatalogName("CATTPSExtension"), 56);
    // The path joins three parts: the catalog name number 56 as "38", the class data of the
    // release, and the encoded type number of slot 1. Registering another catalog name earlier
    // would shift the 56 and with it the first byte.
    EXPECT_EQ(D(c.specObjects, 2).Path, "38" + std::string(row.classData) + E(*product, 1));

    const SpecObjectRecord& extension = H(c.specObjects, 3);
    EXPECT_EQ(extension.TypeFlagsA, 6);
    EXPECT_EQ(extension.TypeFlagsB, 12);
    EXPECT_EQ(extension.DescriptorMode, row.extensionByte);
    EXPECT_TRUE(extension.TypeDescriptor.empty());
    EXPECT_EQ(extension.ExtensionId, 1);
    ASSERT_EQ(extension.Attributes.size(), 1u);
    EXPECT_EQ(extension.Attributes[0].TypeCode, "80B5150000E8E018");
    EXPECT_EQ(extension.Attributes[0].Value.size(), 124u);
    EXPECT_EQ(extension.Attributes[0].Value.substr(0, 14), "828181E5330000");
    EXPECT_EQ(D(c.specObjects, 3).ClassSlot, 18u);
    // 1 gives "82" and 4 gives "85"; 4 is also the number of the extension list, which is appended
    // right after this object. Putting another object between them would break the match.
    EXPECT_EQ(D(c.specObjects, 3).Path, "8285");  // E(1) + E(3 + 1)

    // 4: the extension list.
    const SpecObjectRecord& list = H(c.specObjects, 4);
    EXPECT_EQ(list.Kind, 0);
    EXPECT_EQ(list.TypeName, "CATSpecXMan");
    EXPECT_EQ(list.SecondTypeName, "CATSpecXMan");
    EXPECT_EQ(list.TypeFlagsB, 12);
    EXPECT_EQ(list.ClassTag, "80148C7C3D");
    EXPECT_EQ(list.LinkField, "80D723B42C");
    // At 9 and 10 the descriptor is the block followed by the type number of slot 1, while at 11
    // and 13 it is the block alone.
    EXPECT_EQ(list.TypeDescriptor, std::string(row.listBlock) + (row.listLinkAfterBlock ? E(*product, 1) : ""));
    EXPECT_EQ(list.EarlyLinkNumber, static_cast<std::uint32_t>(product->GetDrawingTypeIndex(1)));
    EXPECT_EQ(list.ExtensionId, 2);
    ASSERT_EQ(list.Attributes.size(), 1u);
    EXPECT_EQ(list.Attributes[0].TypeCode, "80C5280300E8E01A");
    EXPECT_EQ(D(c.specObjects, 4).ClassSlot, 18u);
    // The 32 digits in the middle are the string given to the product's constructor, in the same
    // case and order.
    EXPECT_EQ(D(c.specObjects, 4).Path, "83E53300000011030123456789abcdef0123456789abcdef"
                                        "07000000050009020000000543415449410C000000000000000000000414D41B5A81");
    ASSERT_EQ(D(c.specObjects, 4).Attributes.size(), 1u);
    EXPECT_EQ(D(c.specObjects, 4).Attributes[0].Name, "ListOfExtensions");
    EXPECT_EQ(D(c.specObjects, 4).Attributes[0].TypeCode, "828184");
    EXPECT_EQ(D(c.specObjects, 4).Attributes[0].Value, "81FE");

    // 5: the annotation set.
    const SpecObjectRecord& set = H(c.specObjects, 5);
    // The context keeps the set's one-based number, so the set itself is at position 4 of the
    // list.
    EXPECT_EQ(c.annotationSetObject, 5);
    EXPECT_EQ(set.Kind, 3);
    EXPECT_EQ(set.TypeName, "f4a2d38f3ddc11d3a929006094b99c4b.1");
    EXPECT_EQ(set.EarlyType, "CATTPSSet");
    EXPECT_EQ(set.Stamp1, "80972C0000");
    ASSERT_EQ(set.DataBlocks.size(), 4u);
    EXPECT_EQ(set.DataBlocks[0].ValueHex, kSetBloc);
    EXPECT_EQ(set.DataBlocks[1].ValueHex, "8181818181810081");
    EXPECT_EQ(set.DataBlocks[2].ValueHex, "81818181818100D5008282808C2C0000");
    EXPECT_EQ(set.DataBlocks[3].ValueHex, kSetRelease);
    EXPECT_EQ(D(c.specObjects, 5).ClassSlot, 16u);
    EXPECT_EQ(D(c.specObjects, 5).Path, row.setDataText);

    // The drafting list: catalog manager and drafting standard.
    const SpecObjectRecord& drafting = H(c.draftingObjects, 1);
    EXPECT_EQ(drafting.LinkText, "AD82FA52000005504435E9A90000094B");
    EXPECT_EQ(drafting.Attributes.at(0).TypeCode, "80DF190000E8E018");
    // The drafting list cites slots 2, 4 and 6 in rising order; the catalog list further down
    // cites the same three in falling order.
    EXPECT_EQ(drafting.Attributes.at(0).Value, "868182E8016F81" + E(*product, 2) + "E8016F8184E8016F81" +
                                                   E(*product, 4) + "E8016F81" + E(*product, 6) + "E8016F81FE");
    EXPECT_EQ(D(c.draftingObjects, 1).ClassSlot, 1u);
    const SpecObjectRecord& standard = H(c.draftingObjects, 2);
    EXPECT_EQ(standard.TypeName, "DrwStandard");
    EXPECT_EQ(standard.HeaderFlags, 0x35);
    EXPECT_EQ(standard.ExtraHex, "80FFFFFFFF");
    EXPECT_EQ(standard.TypeDescriptor,
              "2E00000011035F9B5476000000DE35EFA7BF000000010700000005000980000000000C000000000000000000000400000000" +
                  E(*product, 3));
    EXPECT_EQ(standard.TypeFlagsB, 12);
    // "DrwStandard" is the fifth string registered, counting from 52, hence 56. "CATTPSExtension"
    // also has 56, but through a different lookup, so a number means nothing without knowing which
    // table it came from.
    EXPECT_EQ(standard.TypeNameId, 56u);
    ASSERT_EQ(standard.Attributes.size(), 3u);
    // "ISO" is the seventh registered string: 52 + 6 = 58, which is 3A in hex.
    EXPECT_EQ(standard.Attributes[0].Value, "3AFE");
    EXPECT_EQ(standard.Attributes[1].Value, "3AFE");  // I("ISO") + "FE"
    EXPECT_EQ(standard.Attributes[2].Value, "83FEFE");
    EXPECT_EQ(D(c.draftingObjects, 2).ClassSlot, 2u);
    EXPECT_EQ(D(c.draftingObjects, 2).Path, product->EncodeIntHex(product->FindAnnotationTypeName("DrwStandard")));

    // The catalog list: the links in the order G6, G4, G2.
    const SpecObjectRecord& catalog = H(c.catalogObjects, 1);
    EXPECT_EQ(catalog.LinkText, "AD82FA52000005504435E9A900000957");
    EXPECT_EQ(catalog.Attributes.at(0).TypeCode, "80D9190000E8E018");
    EXPECT_EQ(catalog.Attributes.at(0).Value, "868182E8016F81" + E(*product, 6) + "E8016F8184E8016F81" +
                                                  E(*product, 4) + "E8016F81" + E(*product, 2) + "E8016F81FE");
    EXPECT_EQ(D(c.catalogObjects, 1).ClassSlot, 1u);

    // The order is that of first registration and the numbers start at 52. A string registered
    // earlier in the set-up would move each later one, and with them the literal 56 and "3A"
    // checked above.
    const std::vector<std::string> strings = {"CATCatalogManager", "catalogManager", "catalogLinks", "",
                                              "DrwStandard",       "StandardName",   "ISO",          "ParentName",
                                              "Version"};
    for (std::size_t i = 0; i < strings.size(); ++i) {
      EXPECT_EQ(product->FindAnnotationString(strings[i].c_str()), static_cast<int>(52 + i)) << strings[i];
    }
    // The catalog strings are looked up separately. Only their relative order is checked here: the
    // two names must be neighbours, whatever number the first one has.
    EXPECT_EQ(product->FindCatalogString("CATCatalogManager"), product->FindCatalogString("catalogManager") - 1);

    // The flag keeps the objects single.
    ASSERT_EQ(product->RunAnnotationSetup(), 0);
    // These sizes are read through the reference taken after the first run, so the second run must
    // leave the same context object in place as well as add nothing to it.
    EXPECT_EQ(c.specObjects.size(), 5u);
    EXPECT_EQ(c.draftingObjects.size(), 2u);
  }
}

// One view after the set-up: V = 6 in the spec list, W = 3 .. 9 in the
// drafting list; the second view's objects cite the first's registrations.
TEST_F(ProductAnnotationSetup, ViewsAndDraftingObjects) {
  // The origin comes first, (1, 2, 3), followed by the two directions (1, 0, 0) and (0, 1, 0). The
  // three origin values differ from one another, so a swapped coordinate would show.
  const double plane[9] = {1, 2, 3, 1, 0, 0, 0, 1, 0};
  for (int release : {9, 10, 11}) {
    SCOPED_TRACE(release);
    auto product = Product(release);
    product->RunAnnotationSetup();
    const ProductAnnotationContext& c = *product->m_annotationContext;
    // The result is the view's number in the spec list: five one-time objects come before it. The
    // same call appends seven drafting objects, taking that list from 2 to 9.
    ASSERT_EQ(product->AddTPSView(plane, true), 6);
    ASSERT_EQ(c.specObjects.size(), 6u);
    ASSERT_EQ(c.draftingObjects.size(), 9u);
    EXPECT_EQ(c.views, (std::vector<std::uint32_t>{6}));

    const SpecObjectEntry& view = *c.specObjects[5];
    const SpecObjectRecord& h = *view.Header;
    EXPECT_EQ(h.Kind, 3);
    EXPECT_EQ(h.TypeName, "83ac740f150011d4949b0004ac96129fProjView.1");
    EXPECT_EQ(h.EarlyType, "CATTPSView");
    EXPECT_EQ(h.Stamp1, "808B2C0000");
    ASSERT_EQ(h.DataBlocks.size(), 4u);
    EXPECT_EQ(h.DataBlocks[0].ClassName, "CATTPSViewDataUpgrade01");
    EXPECT_EQ(h.DataBlocks[0].ValueHex, "8181818181810081");
    EXPECT_EQ(h.DataBlocks[1].ValueHex, "8181818281818110D500828281");
    EXPECT_EQ(h.DataBlocks[2].ValueHex, "8181818181810481");
    EXPECT_EQ(h.DataBlocks[3].ValueHex, "8280BCCA0000818181818102D50081818281");
    EXPECT_EQ(view.Data->ClassSlot, 16u);
    // Index 11 drops the leading "FE", the same split as in the set's own data path.
    EXPECT_EQ(view.Data->Path, release <= 10 ? "FE86" : "86");  // the set is object 5
    ASSERT_EQ(view.Data->BlockValues.size(), 4u);
    EXPECT_EQ(view.Data->BlockValues[0].ValueHex,
              "82E53300000011036A678A5B00001E8C5A1000FA00000C5A07000000050009"
              "03000000"
              "0543415449410C000000000000000000000400000000818102");
    EXPECT_EQ(view.Data->BlockValues[1].ValueHex, "82FE8102");
    EXPECT_TRUE(view.Data->BlockValues[2].ValueHex.empty());
    EXPECT_TRUE(view.Data->BlockValues[3].ValueHex.empty());
    // The count is a field of its own and not the length of Properties: it is 132 here with an
    // empty list, and again 132 for the drafting objects below, which hold none, one or two.
    EXPECT_EQ(view.PropertyCount, 132);
    EXPECT_TRUE(view.Properties.empty());

    // The drafting objects W = 3 .. 9: names, class descriptors by drawing
    // type number, the late data codes, no standard properties.
    struct Drafting {
      const char* name;
      const char* block;  // family head
      const char* classByte;
      // A slot for GetDrawingTypeIndex: 3 goes with the draft head and 5 with the sketch head.
      int typeIndex;
      // Expected ClassSlot of the object's data, which is 2 for the View, 18 for the dress-up and
      // 82 for the five with the sketch head.
      std::uint32_t dataCode;
      std::size_t properties;
    };
    const char* sketch = "2E000000110309DC6411000000EB35DC48000000000107000000050009";
    const char* draft = "2E00000011035F9B5476000000DE35EFA7BF0000000107000000050009";
    const Drafting objects[] = {{"View", draft, "10", 3, 2, 1},         {"SolveManager", sketch, "0A", 5, 82, 0},
                                {"SketchSupport", sketch, "0B", 5, 82, 2}, {"Origin", sketch, "1C", 5, 82, 2},
                                {"HDirection", sketch, "08", 5, 82, 2},    {"VDirection", sketch, "09", 5, 82, 2},
                                {"DrwDressUp", draft, "0D", 3, 18, 0}};
    // Row i describes object 3 + i, found at position 2 + i behind the two one-time drafting
    // objects; the last row, i = 6, is object 9.
    for (std::size_t i = 0; i < 7; ++i) {
      SCOPED_TRACE(objects[i].name);
      const SpecObjectEntry& entry = *c.draftingObjects.at(2 + i);
      // Named by id when the View's attribute of the same name came first.
      if (entry.Header->TypeName) {
        EXPECT_EQ(*entry.Header->TypeName, objects[i].name);
      } else {
        EXPECT_EQ(entry.Header->NameId, static_cast<std::uint32_t>(product->FindAnnotationString(objects[i].name)));
      }
      EXPECT_EQ(entry.Header->DescriptorMode, 229);
      // The descriptor is the family head, the class byte, a fixed tail and the encoded type
      // number. For the View that means the draft head, "10", the tail and the number of slot 3.
      EXPECT_EQ(entry.Header->TypeDescriptor, std::string(objects[i].block) + objects[i].classByte +
                                                  "000000000C000000000000000000000400000000" +
                                                  E(*product, objects[i].typeIndex));
      EXPECT_EQ(entry.Data->ClassSlot, objects[i].dataCode);
      EXPECT_EQ(entry.Properties.size(), objects[i].properties);
      EXPECT_EQ(entry.PropertyCount, 132);
    }
    const SpecObjectRecord& drwView = *c.draftingObjects[2]->Header;
    EXPECT_EQ(drwView.Attributes.back().Value, "D86CFEFE");
    EXPECT_EQ(c.draftingObjects[2]->Properties.at(0).Name, "VPGlobal");
    EXPECT_EQ(c.draftingObjects[2]->Properties.at(0).Value, "8EEA84C4FF00");
    // The sketch support holds the plane: directions, then the origin.
    bool dataBloc = false;
    // The attribute is searched for by name, and the flag is needed because the loop would
    // otherwise pass without a check if no attribute had that name.
    for (const SpecAttributeRecord& a : c.draftingObjects[4]->Header->Attributes) {
      if (a.Name == "DataBloc") {
        dataBloc = true;
        // The input order is reversed, with the directions first. (1, 0, 0) and (0, 1, 0) give
        // E7E8E8 and E8E7E8, E7 standing for one and E8 for zero, and the origin's three values
        // follow. The leading "8A" matches 0x81 + 9 for the nine values.
        EXPECT_EQ(a.Value, "8A81E7E8E8E8E7E8" + product->EncodeRealHex(1) + product->EncodeRealHex(2) +
                               product->EncodeRealHex(3) + "FE");
      }
    }
    EXPECT_TRUE(dataBloc);
    // The dress-up lists the object after the view (W + 7 = 10) as its text.
    const SpecObjectData& dressUp = *c.draftingObjects[8]->Data;
    ASSERT_EQ(dressUp.Attributes.size(), 1u);
    EXPECT_EQ(dressUp.Attributes[0].TypeCode, "8281");
    // 0x81 + 10 is "8B". The list ends at object 9 at this point, so the link points ahead:
    // whoever asks for a text link must append the annotation's own drafting object straight after
    // the view, before anything else takes number 10.
    EXPECT_EQ(dressUp.Attributes[0].Value, "8B81FE");
    EXPECT_EQ(dressUp.Path, product->EncodeIntHex(product->FindAnnotationTypeName("DrwDressUp")) + "84");

    // A second view: number 7 at W = 10, known types by id, no text link.
    ASSERT_EQ(product->AddTPSView(nullptr, false), 7);
    EXPECT_EQ(c.specObjects[6]->Header->TypeName, "83ac740f150011d4949b0004ac96129fProjView.2");
    EXPECT_EQ(c.views, (std::vector<std::uint32_t>{6, 7}));
    EXPECT_EQ(c.draftingObjects.size(), 16u);
    // 253 is 0xFD, the mode for a type cited by id, against 229 (0xE5) for the first view's
    // objects, which carry the whole class block.
    EXPECT_EQ(c.draftingObjects[9]->Header->DescriptorMode, 253);
    EXPECT_EQ(c.draftingObjects[15]->Data->Attributes.at(0).Value, "FE81FE");
  }
}

// Activities: the first carries the class block with the eighth drawing type
// number, later ones cite the type by id.
TEST_F(ProductAnnotationSetup, Activities) {
  auto product = Product(9);
  product->RunAnnotationSetup();
  const ProductAnnotationContext& c = *product->m_annotationContext;
  // The result is the number in the drafting list, so the first activity follows the two one-time
  // objects as 3.
  ASSERT_EQ(product->AddActivity(), 3);
  ASSERT_EQ(product->AddActivity(), 4);
  const SpecObjectRecord& first = *c.draftingObjects[2]->Header;
  const SpecObjectRecord& second = *c.draftingObjects[3]->Header;
  EXPECT_EQ(first.Kind, 2);
  EXPECT_EQ(first.TypeName, "Activity");
  EXPECT_EQ(first.SecondTypeName, "Boolean");
  EXPECT_EQ(first.TypeDescriptor,
            "2E00000011038086F01C00006EF135DAEBC0000B71B7070000000500092C000000000C000000000000000000000400000000" +
                E(*product, 7));
  // The string's number is looked up after both calls, since it depends on what was registered
  // before it. Both activities must cite the same number, which shows that the second call reuses
  // the registration.
  const std::string boolean = product->EncodeLengthHex(product->FindAnnotationString("Boolean"));
  EXPECT_EQ(first.LiteralHex, "849281" + boolean + "81");
  EXPECT_EQ(second.DescriptorMode, 0xFD);
  // The whole descriptor is now just the encoded type id; the long block and the slot 7 number
  // appear in the first activity alone.
  EXPECT_EQ(second.TypeDescriptor, product->EncodeIntHex(product->FindAnnotationTypeName("Activity")));
  EXPECT_EQ(second.LiteralHex, "849281" + boolean + "81");
  const std::string type = product->EncodeIntHex(product->FindAnnotationTypeName("Activity"));
  EXPECT_EQ(c.draftingObjects[2]->Data->ClassSlot, 18u);
  EXPECT_EQ(c.draftingObjects[2]->Data->Path, type + "83");  // n = 2 before the append
  // The last byte encodes the list's size before the append, now 3, so "84".
  EXPECT_EQ(c.draftingObjects[3]->Data->Path, type + "84");
}

// Completion appends "81" to the release block and the four member blocks;
// the first view is listed twice.
TEST_F(ProductAnnotationSetup, CompletedSet) {
  // Numbers placed in the context before completion, and the first three member blocks expected
  // from them: la lists the annotations, lv the views, and lx both.
  struct Row {
    std::vector<std::uint32_t> annotations, views;
    const char* la;
    const char* lv;
    const char* lx;
  };
  // Each list starts with its length as 0x81 + n. For annotations 7, 15 and views 6, 14, la is 84?
  // no such entry
  const Row rows[] = {{{}, {}, "818102", "818102", "818104"},
                      {{7}, {6}, "82888102", "8387878102", "8183888704"},
                      {{7, 15}, {6, 14}, "8388908102", "8487878F8102", "81858890878F04"}};
  for (const Row& row : rows) {
    auto product = Product(11);
    product->RunAnnotationSetup();
    // The reference is not const because the test fills the two lists itself.
    ProductAnnotationContext& c = *product->m_annotationContext;
    c.annotationObjects = row.annotations;
    c.views = row.views;
    ASSERT_EQ(product->CompleteTPSAnnotationSet(), 0);
    const SpecObjectEntry& set = *c.specObjects[4];
    EXPECT_EQ(set.Header->DataBlocks[3].ValueHex, std::string(kSetRelease) + "81");
    ASSERT_EQ(set.Data->BlockValues.size(), 4u);
    EXPECT_EQ(set.Data->BlockValues[0].ValueHex, row.la);
    EXPECT_EQ(set.Data->BlockValues[1].ValueHex, row.lv);
    EXPECT_EQ(set.Data->BlockValues[2].ValueHex, row.lx);
    EXPECT_TRUE(set.Data->BlockValues[3].ValueHex.empty());
  }
  // Without a context or a set nothing changes.
  auto bare = Product(11);
  EXPECT_EQ(bare->CompleteTPSAnnotationSet(), 0);
  EXPECT_EQ(bare->AddTPSView(nullptr, true), 0);
  EXPECT_EQ(bare->m_annotationContext, nullptr);
}

// The spec build's annotation step: a new context with the one-time objects,
// and every kept copy freed; a kind without its writer writes no view.
TEST_F(ProductAnnotationSetup, WriteAnnotationsFreesTheCopies) {
  auto product = Product(9);
  const int kinds[] = {ProductAnnotationEntry::kFlagNote, ProductAnnotationEntry::kDatumElement, 0};
  for (int kind : kinds) {
    ProductAnnotationEntry entry;
    entry.kind = kind;
    if (kind == ProductAnnotationEntry::kDatumElement) entry.copy = std::make_unique<K7RDrwDatumElement>();
    else entry.copy = std::make_unique<K7RDrwFlagNote>();
    product->m_productAnnotations.push_back(std::move(entry));
  }
  product->m_hasAnnotations = 1;
  ASSERT_EQ(product->WriteAnnotations(), 0);
  EXPECT_TRUE(product->m_productAnnotations.empty());
  ASSERT_NE(product->m_annotationContext, nullptr);
  const ProductAnnotationContext& c = *product->m_annotationContext;
  // The flag note: its view (6, drafting 3..9) and feature (7), its body,
  // activity, implicit leader and position, text position and frame (10..15).
  // The datum element: its view (8, drafting 16..22) and feature (9), its body,
  // activity, text style, sub-text, literal, implicit leader and position and
  // label position (23..30).
  EXPECT_EQ(c.specObjects.size(), 9u);
  EXPECT_EQ(c.draftingObjects.size(), 30u);
  EXPECT_EQ(c.catalogObjects.size(), 1u);
  EXPECT_EQ(c.views, (std::vector<std::uint32_t>{6, 8}));
  EXPECT_EQ(product->m_annotationSetupFlag, 1);
  const std::vector<int> written = {ProductAnnotationEntry::kText, ProductAnnotationEntry::kRoughness,
                                    ProductAnnotationEntry::kFlagNote, ProductAnnotationEntry::kGeometricalTolerance,
                                    ProductAnnotationEntry::kDatumTarget, ProductAnnotationEntry::kDatumElement};
  for (int kind = 0; kind <= 7; ++kind) {
    EXPECT_EQ(CCatV5Product::HasProductAnnotationWriter(kind),
              std::find(written.begin(), written.end(), kind) != written.end())
        << kind;
  }
}

}  // namespace

// A save that fails before its annotation step still frees the kept copies.
TEST_F(ProductAnnotationSetup, FailedSaveFreesTheCopies) {
  auto product = Product(9);
  ProductAnnotationEntry entry;
  entry.kind = ProductAnnotationEntry::kText;
  entry.copy = std::make_unique<K7RDrwText>();
  product->m_productAnnotations.push_back(std::move(entry));
  product->m_hasAnnotations = 1;
  // Without its output the save fails at its first step.
  std::FILE* output = product->m_output;
  product->m_output = nullptr;
  EXPECT_EQ(product->SaveDocument(), -5604);
  product->m_output = output;
  EXPECT_TRUE(product->m_productAnnotations.empty());
}

// The drafting type numbers follow the component document entries of the
// document property stream: with two component documents (one placed twice)
// every number is two above that of a product without components.
TEST_F(ProductAnnotationSetup, DraftingTypeNumbersFollowTheComponentEntries) {
  const std::string first = out.File("Part1.CATPart");
  const std::string second = out.File("Part2.CATPart");
  ASSERT_TRUE(test::WriteEmptyPart(10, first));
  ASSERT_TRUE(test::WriteEmptyPart(10, second));
  auto product = Product(10);
  for (const std::string* path : {&first, &second, &first}) {
    ComponentRecord component;
    component.path = *path;
    product->m_components.push_back(component);
  }
  product->m_hasAnnotations = 1;
  ASSERT_EQ(product->SaveDocument(), 1);
  ASSERT_EQ(product->m_documentProperty->Components().size(), 2u);
  EXPECT_EQ(product->m_baseEntryCount, 2);
  // T = 2 + 5 + 1 (the annotation flag); no materials.
  const int numbers[8] = {10, 11, 12, 9, 13, 15, 14, 8};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(product->GetDrawingTypeIndex(i), numbers[i]) << i;
}
