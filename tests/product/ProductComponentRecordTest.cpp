// The objects a component adds to the product structure: its instance or
// reference object, its representation bag and its shape representation, for
// CATPart and foreign components, nested levels and the release bands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "catv5/catv5.h"
#include "core/document/SpecValueEncoders.h"
#include "product/CatV5Product.h"
#include "product/ProductComponentRecords.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"

namespace {

using catv5::product::AddRepresentationBag;
using catv5::product::AddShapeRep;
using catv5::product::WriteComponentObject;

// The 32 hex digits are 16 bytes, and the link blocks below count on that size. Each states its
// length as 2E000000, little-endian 46: two bytes 11 03, 16 of the identifier and 28 after it. An
// identifier of another length would make that field wrong.
const std::string kId = "0123456789ABCDEF0123456789ABCDEF";
const std::string kPartPath = "D:\\cad\\Part1.CATPart";
// Link blocks of the instance (tag 2), bag (tag 3) and shape (tag 4) to kId.
// Each ends in the second id text of the linked object as the component holds
// it: our CATParts give their root 80E96A4749 and their bag and "Shape 1"
// 8015234749, so the blocks end in E96A4749 and 15234749.
const std::string kInstanceLink =
    "E52E0000001103" + kId + "0700000005000902000000000C0000000000000000000004E96A4749";
const std::string kBagLink = "E52E0000001103" + kId + "0700000005000903000000000C000000000000000000000415234749";
const std::string kShapeLink = "E52E0000001103" + kId + "0700000005000904000000000C000000000000000000000415234749";
// PRDREP's descriptor ends in 8EAD9943 in CATIA-saved files, in its short form too.
const std::string kShapeType50 =
    "2E000000110309DC64110000011835DC4AA7000000010700000005000917000000000C00000000000000000000048EAD9943";
// The number in the name is the full size in bytes, the length field included: 3B000000 is 59,
// plus its own four bytes is 63. The short form works the same way, 2E000000 being 46 and the
// whole 50. The stream test builds its type section length on these two sizes.
const std::string kShapeType63 =
    "3B000000110309DC64110000011835DC4AA700000001140000001200021080A2BF3D0000594137721378000C99C3000C00000000000000"
    "000000048EAD9943";


// Holds a real product document and the container under test. A test calls Start for a release
// index, runs the writer functions, then reads the appended objects back by number through the
// helpers. In the expected texts a small number n is the byte 0x81 + n, so object 4 is "85" and
// link number 6 is "87". The writer keeps its state in spec (current component, chain, name
// counters, object list), so the order of calls decides which numbers and indexes come out.
class ProductComponentRecordTest : public test::SessionTest {
protected:
  // The three fixed objects, then a CATPart component (link number 6, kId) as current.
  void Start(int r) {
    // The document is made anew for each call, so name indexes and object numbers start over and
    // no release inherits names registered by the one before.
    product = std::make_unique<CCatV5Product>(out.File("p.CATProduct").c_str(), static_cast<K7RV5Rx>(r), false, false,
                                              nullptr, false);
    spec = std::make_unique<CProductSPEC>("D:\\cad\\Engine.CATProduct");
    spec->m_document = product.get();
    spec->m_document2 = product.get();
    // These three calls take object numbers 1, 2 and 3 in this order, which puts the root product
    // at 2 ("83") and makes the first component object number 4. The expected texts rely on both.
    ASSERT_EQ(spec->WriteCatalogManager(), 0);
    ASSERT_EQ(spec->WriteRootProduct(nullptr, {}), 0);
    ASSERT_EQ(spec->WriteRepresentationBag(), 0);
    Current(kPartPath, "Part1", false);
    spec->m_documentIds[kPartPath] = kId;
    spec->m_documentNumbers[kPartPath] = 6;
    // The counter must agree with the number just registered: the next unknown file then gets 7,
    // the "88" that the foreign component test finds in its links.
    spec->m_documentNumberCounter = 6;
  }
  // Makes a file the current component and returns the writer's switches to a first, complete
  // call. It leaves m_currentComponentPartNumber alone, so a test that sets that field has to
  // clear it itself.
  void Current(const std::string& path, const char* base, bool foreign) {
    spec->m_currentComponentPath = path;
    spec->m_currentComponentBaseName = base;
    spec->m_nonV5 = foreign ? 1 : 0;
    spec->m_nonV5WriteCount = 0;
    spec->m_instanceOnly = 0;
    spec->m_currentChain.clear();
  }
  // A foreign component's reference call and instance call, as the adder makes them.
  void Foreign(const char* path, const char* base, const K7RFileProperties* properties = nullptr, int depth = 0) {
    // Current empties the chain once, before the first call, and nothing empties it between the
    // two calls. That is how the instance finds the reference it must name.
    Current(path, base, true);
    ASSERT_GE(WriteComponentObject(*spec, nullptr, depth, properties, nullptr, false), 0);
    // The write count is what tells the two calls apart: at 0 the writer makes the reference with
    // its bag and shape, at 1 the instance with its own. The file properties go to the reference
    // only.
    spec->m_nonV5WriteCount = 1;
    ASSERT_GE(WriteComponentObject(*spec, nullptr, depth, nullptr, nullptr, false), 0);
  }
  // Object numbers start at 1 and the list at 0. The number is not checked, so tests assert the
  // object count or the writer's result before they read.
  const SpecObjectEntry& Entry(int number) { return *spec->m_objects[number - 1]; }
  const SpecObjectRecord& Header(int number) { return *Entry(number).Header; }
  const SpecObjectData& Data(int number) { return *Entry(number).Data; }
  std::string Names(int number) {
    std::string names;
    for (const auto& a : Header(number).Attributes) names += NameOf(a) + ",";
    return names;
  }
  // Gives the attribute's own text when the record carries one, and otherwise compares its index
  // with the current indexes of the names listed here. An indexed name that is not in the list
  // comes out as "?", so a newly written attribute has to be added to the list to be recognised.
  std::string NameOf(const SpecAttributeRecord& a) {
    if (a.Name) return *a.Name;
    for (const char* n : {"_ViewsList", "_Connectors", "_RepresentedBy", "_Component", "_InstanceName", "_PartNumber",
                          "_BagRepsList", "_PrdVersion", "_PubConnectors", "_AttrForLiterals", "_RefProduct",
                          "_Version", "_Reps", "_Position", "_DftRep", "_Name", "_Shapes", "_Source", "_Revision"}) {
      if (static_cast<int>(a.NameId) == Id(n)) return n;
    }
    return "?";
  }
  const SpecAttributeRecord& Attr(int number, const char* name) {
    for (const auto& a : Header(number).Attributes) {
      if (NameOf(a) == name) return a;
    }
    // The result is a reference, so a failed search needs an object that outlives the call. The
    // failure recorded next does not stop the test, which goes on comparing with this empty
    // record.
    static SpecAttributeRecord none;
    ADD_FAILURE() << "no " << name << " on object " << number;
    return none;
  }
  // Prints each data attribute as name:type code/value. "_BagRepsList:8281/86," is a list that
  // points to object 5.
  std::string Links(int number) {
    std::string text;
    for (const auto& a : Data(number).Attributes) text += NameOf(a) + ":" + a.TypeCode + "/" + a.Value + ",";
    return text;
  }
  std::string Properties(int number) {
    std::string text;
    for (const auto& p : Entry(number).Properties) text += p.Value + ",";
    return text;
  }
  int Id(const char* name) { return product->FindProductStructureName(name); }
  // The index is looked up at the moment of the call, so use this only after the writer has
  // registered the name.
  std::string Idx(const char* name) { return EncodeLengthHex(Id(name)); }

  // Members are destroyed in reverse order, so the container goes before the document it points
  // to. Keep this one declared first.
  std::unique_ptr<CCatV5Product> product;
  std::unique_ptr<CProductSPEC> spec;
};

// Data kinds and texts of a CATPart component's three objects (4, 5, 6) by release band.
TEST_F(ProductComponentRecordTest, CatPartObjectsPerRelease) {
  struct Row {
    int r;
    // Below 8 the kind differs by object (0x15, 0x25, 0x35) and the text starts with the link.
    // From 8 to 10 the three share 0x16 and the type id moves to the front of the text; from 11
    // they share 0x14 with "00" there instead.
    std::uint32_t instanceKind, bagKind, shapeKind;
    std::string instance, bag, shape;
  };
  // L = 6 ("87"); the instance is object 4 ("85"), the bag 5 ("86"); type ids
  // CATProduct1 1 ("82"), 3DIC 2 ("83"), Shape 1 3 ("84").
  const Row rows[] = {
      {0, 0x15, 0x25, 0x35, kInstanceLink + "8783FE", kBagLink + "8785FE", kShapeLink + "8786FEFE"},
      {5, 0x15, 0x25, 0x35, kInstanceLink + "8783FE", kBagLink + "8785FE", kShapeLink + "8786FEFE"},
      {7, 0x15, 0x25, 0x35, kInstanceLink + "8783FE", kBagLink + "8785FE", kShapeLink + "8786FE"},
      {8, 0x16, 0x16, 0x16, "82" + kInstanceLink + "8783", "83" + kBagLink + "8785", "84" + kShapeLink + "8786"},
      {10, 0x16, 0x16, 0x16, "82" + kInstanceLink + "8783", "83" + kBagLink + "8785", "84" + kShapeLink + "8786"},
      {11, 0x14, 0x14, 0x14, "00" + kInstanceLink + "8783", "00" + kBagLink + "8785", "00" + kShapeLink + "8786"},
      {13, 0x14, 0x14, 0x14, "00" + kInstanceLink + "8783", "00" + kBagLink + "8785", "00" + kShapeLink + "8786"},
      {18, 0x14, 0x14, 0x14, "00" + kInstanceLink + "8783", "00" + kBagLink + "8785", "00" + kShapeLink + "8786"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.r);
    Start(row.r);
    // The result is the list index of the component object, not of the last object added: 3 stands
    // for object 4, although bag 5 and shape 6 were appended as well.
    EXPECT_EQ(WriteComponentObject(*spec, nullptr, 0, nullptr, nullptr, false), 3);
    ASSERT_EQ(spec->m_objects.size(), 6u);
    EXPECT_EQ(spec->m_perObjectComponentLists.size(), 6u);
    EXPECT_EQ(spec->m_runningObjectNumber, 7);
    for (int n = 4; n <= 6; ++n) EXPECT_EQ(Header(n).ObjectId, static_cast<std::uint32_t>(n));
    EXPECT_EQ(Data(4).ClassSlot, row.instanceKind);
    EXPECT_EQ(Data(4).Path, row.instance);
    EXPECT_EQ(Data(5).ClassSlot, row.bagKind);
    EXPECT_EQ(Data(5).Path, row.bag);
    EXPECT_EQ(Data(6).ClassSlot, row.shapeKind);
    EXPECT_EQ(Data(6).Path, row.shape);
    // From 7 on each link value is followed by "81". The bag's link to shape 6 is "87" at 5 and
    // "8781" at 7.
    const bool late = row.r >= 7;
    EXPECT_EQ(Links(4), std::string("_BagRepsList:8281/86") + (late ? "81," : ","));
    EXPECT_EQ(Links(5), std::string("_Reps:8281/87") + (late ? "81," : ","));
    EXPECT_EQ(Links(6), "");
    // Only a component written at depth 0 enters the root's list, and only its instance does; the
    // bag and the shape are reached through the links checked above.
    EXPECT_EQ(spec->m_rootComponentList, std::vector<int>{4});
    EXPECT_EQ(spec->m_usedInstanceBases, std::vector<std::string>{"Part1"});

    // Instance header: record kind 0 with kind 5 in the option byte, instance 1, back reference to CATProduct1.
    EXPECT_EQ(Header(4).Kind, 0);
    EXPECT_EQ(Header(4).HeaderFlags, 5);
    EXPECT_EQ(Header(4).InstanceNumber, 1u);
    EXPECT_EQ(Header(4).TypeName, "Part1");
    EXPECT_EQ(Header(4).DescriptorMode, 0xFD);
    EXPECT_EQ(Header(4).TypeDescriptor, "82");
    EXPECT_EQ(Header(4).TypeNameId, 1u);
    EXPECT_EQ(Names(4),
              "_ViewsList,_Connectors,_RepresentedBy,_Component,_InstanceName,_BagRepsList,_PubConnectors,"
              "_AttrForLiterals,");
    EXPECT_EQ(Attr(4, "_AttrForLiterals").Value, "FEFEFE");
    EXPECT_EQ(Attr(4, "_BagRepsList").TypeCode, "DCEFE9E01A20");
    EXPECT_EQ(Attr(4, "_Connectors").TypeCode, "DCE2E8E41A");
    EXPECT_EQ(Attr(4, "_InstanceName").TypeCode, row.r < 7 ? "DCF0E80012" : "DCF0E8C012");
    // Below 7 the name's bytes, from 7 the reference of the text "Part1.1".
    EXPECT_EQ(Attr(4, "_InstanceName").Value, row.r < 7 ? "50617274312E31FE" : Idx("Part1.1") + "FE");
    // Below 7 the name is registered too, but under its hex spelling: the lookup text is the 14
    // digits for "Part1.1", not the seven characters.
    if (row.r < 7) {
      EXPECT_GE(Id("50617274312E31"), 0);
    }

    // Bag: no placement, kind 4.
    EXPECT_EQ(Header(5).Kind, 0);
    EXPECT_EQ(Header(5).HeaderFlags, 4);
    EXPECT_EQ(Header(5).NameId, static_cast<std::uint32_t>(Id("3DIC")));
    EXPECT_EQ(Header(5).TypeDescriptor, "83");
    EXPECT_EQ(Names(5), "_Reps,");
    EXPECT_EQ(Attr(5, "_Reps").Value, "FEFEFE");

    // The first shape representation defines the type of "Shape 1".
    EXPECT_EQ(Header(6).TypeName, "Shape 1");
    EXPECT_EQ(Header(6).Kind, 0);
    EXPECT_EQ(Header(6).HeaderFlags, 4);
    EXPECT_EQ(Header(6).DescriptorMode, 0xE5);
    // The product-structure types' key 3, 84 after a short descriptor.
    EXPECT_EQ(Header(6).TypeCatalogue, 3u);
    EXPECT_EQ(Header(6).TypeNameId, 3u);
    std::string type = row.r < 13 ? kShapeType50 : kShapeType63;
    // Two separate limits meet here. The trailing "84" is dropped from 11, while the longer
    // descriptor starts only at 13, so index 11 has the 50-byte form with nothing after it.
    if (row.r < 11) type += "84";
    if (row.r < 7) type += "FE";
    EXPECT_EQ(Header(6).TypeDescriptor, type);
    EXPECT_EQ(Names(6), "");

    // Late types from 9 on.
    const bool lateType = row.r >= 9;
    // The rows fix this limit only from both sides: index 8 must have no second type name and
    // index 10 must have one.
    EXPECT_EQ(Header(4).SecondTypeName.has_value(), lateType);
    if (lateType) {
      EXPECT_EQ(Header(4).TypeFlagsB, 4);
      EXPECT_EQ(*Header(4).SecondTypeName, "ASMPRODUCT");
      EXPECT_EQ(*Header(5).SecondTypeName, "PRDBAGREP");
      EXPECT_EQ(*Header(6).SecondTypeName, "PRDREP");
      EXPECT_GE(Id("PRDREP"), 0);
    }

    // Properties: the standard three below 7, then VPAsm and VPGlobal.
    const std::string v = row.r == 0 ? "81" : "8F";
    // Below 7 the count byte follows the usual offset: five properties give 0x86, four 0x85, three
    // 0x84. From 7 the instance has 0x84 beside two texts, so the byte cannot be worked out from
    // the list there.
    if (row.r < 7) {
      EXPECT_EQ(Entry(4).PropertyCount, 0x86);
      EXPECT_EQ(Properties(4), "81," + v + "," + v + ",8EEF843BFFFFFFFF010200,8EEA84E7FF00,");
      EXPECT_EQ(Entry(5).PropertyCount, 0x85);
      EXPECT_EQ(Properties(5), "81," + v + "," + v + ",8C0844656661756C74,");
      EXPECT_EQ(Entry(6).PropertyCount, 0x84);
      EXPECT_EQ(Properties(6), "81," + v + "," + v + ",");
      EXPECT_GE(product->FindPartSpecAttributeName("Default"), 1);
    } else {
      EXPECT_EQ(Entry(4).PropertyCount, 0x84);
      EXPECT_EQ(Properties(4), "8EEF843BFFFFFFFF010200,8EEA84E7FF00,");
      EXPECT_EQ(Properties(5), "");
      EXPECT_EQ(Properties(6), "");
    }
  }
}

// A second instance of the same file counts on and refers to "Shape 1" by number.
TEST_F(ProductComponentRecordTest, SecondInstanceOfAFile) {
  for (int r : {5, 11}) {
    SCOPED_TRACE(r);
    Start(r);
    ASSERT_EQ(WriteComponentObject(*spec, nullptr, 0, nullptr, nullptr, false), 3);
    // Emptied by hand because the writer leaves its object in the chain; between components the
    // chain has to start empty, as it does after AddComponent.
    spec->m_currentChain.clear();
    ASSERT_EQ(WriteComponentObject(*spec, nullptr, 0, nullptr, nullptr, false), 6);
    EXPECT_EQ(Header(7).InstanceNumber, 2u);
    EXPECT_EQ(Header(7).NameId, static_cast<std::uint32_t>(Id("Part1")));
    // The type name is given in full only where the type is first defined. The second instance has
    // just the index of "Part1", and its shape names the type by number, "84" for id 3.
    EXPECT_FALSE(Header(7).TypeName.has_value());
    EXPECT_EQ(Attr(7, "_InstanceName").Value, r < 7 ? "50617274312E32FE" : Idx("Part1.2") + "FE");
    EXPECT_EQ(Header(9).NameId, static_cast<std::uint32_t>(Id("Shape 1")));
    EXPECT_EQ(Header(9).DescriptorMode, 0xFD);
    EXPECT_EQ(Header(9).TypeCatalogue, 0u);
    EXPECT_EQ(Header(9).TypeDescriptor, r < 7 ? "84FE" : "84");
    EXPECT_EQ(spec->m_rootComponentList, (std::vector<int>{4, 7}));
    // A part number read from the file names the object and its instances.
    Current("D:\\cad\\bracket.CATPart", "bracket", false);
    spec->m_currentComponentPartNumber = "Bracket";
    ASSERT_EQ(WriteComponentObject(*spec, nullptr, 0, nullptr, nullptr, false), 9);
    EXPECT_EQ(Header(10).TypeName, "Bracket");
    EXPECT_EQ(Attr(10, "_InstanceName").Value, r < 7 ? "427261636B65742E31FE" : Idx("Bracket.1") + "FE");
    // Without this the name read for the bracket would still apply to the next component, and the
    // Part1 instance below would be named after it.
    spec->m_currentComponentPartNumber.clear();
    Current(kPartPath, "Part1", false);
    // The host's own instance name.
    spec->m_currentChain.clear();
    ASSERT_EQ(WriteComponentObject(*spec, nullptr, 0, nullptr, "Wheel", false), 12);
    EXPECT_EQ(Attr(13, "_InstanceName").Value, r < 7 ? "576865656CFE" : Idx("Wheel") + "FE");
    // A name given by the host is used as it stands, with no number added, but the instance still
    // counts: this is the third of Part1 although no "Part1.3" was written.
    EXPECT_EQ(Header(13).InstanceNumber, 3u);
  }
}

// A placement gives the bag kind 0 and its "_Position".
TEST_F(ProductComponentRecordTest, BagWithPlacement) {
  // The matrix is stored by rows with the translation in the fourth, at elements 12 to 14. The
  // position text takes three values from each row, 12 in all, and leaves out the last column (0,
  // 0, 0, 1).
  const double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
  std::string position = "8D81";
  for (double v : {1., 0., 0., 0., 1., 0., 0., 0., 1., 10., 20., 30.}) position += EncodeRealHex(v);
  for (int r : {5, 7}) {
    SCOPED_TRACE(r);
    Start(r);
    ASSERT_EQ(WriteComponentObject(*spec, m, 0, nullptr, nullptr, false), 3);
    EXPECT_EQ(Header(5).Kind, 0);
    EXPECT_EQ(Header(5).HeaderFlags, 0);
    EXPECT_EQ(Names(5), "_Position,_Reps,");
    EXPECT_EQ(Attr(5, "_Position").TypeCode, r < 7 ? "DD0CE83407" : "DD0CE8F407");
    EXPECT_EQ(Attr(5, "_Position").Value, position + "FE");
    // The bag is called with the component object's number directly too.
    EXPECT_EQ(AddRepresentationBag(*spec, 4, nullptr, false), 0);
    EXPECT_EQ(Header(7).Kind, 0);
    EXPECT_EQ(Header(7).HeaderFlags, 4);
    EXPECT_EQ(Data(7).Path, kBagLink + "8785FE");
    EXPECT_EQ(Links(7), std::string("_Reps:8281/89") + (r < 7 ? "," : "81,"));
  }
}

// A CGR component: reference 4, bag 5, shape 6, instance 7, bag 8, shape 9.
TEST_F(ProductComponentRecordTest, ForeignComponentObjects) {
  struct Row {
    int r;
    std::string ref, bag1, shape1, inst, bag2, shape2;
    std::uint32_t refKind, bag1Kind, shape1Kind, instKind, bag2Kind, shape2Kind;
  };
  // The texts are object numbers. At 5 the reference's bag holds "85", reference 4, and its shape
  // "86", bag 5. Objects of the instance name their counterpart first and then their parent:
  // instance "8583" is reference 4 under root 2, bag "8688" is bag 5 under instance 7, shape
  // "8789" is shape 6 under bag 8. From 8 the type id comes in front, and from 11 "01" and the
  // type id for the reference's objects but "00" for the instance's.
  const Row rows[] = {
      {0, "FE", "85FE", "86FEFE", "8583FE", "8688FE", "8789FEFE", 0x10, 0x24, 0x34, 0x15, 0x25, 0x35},
      {5, "FE", "85FE", "86FEFE", "8583FE", "8688FE", "8789FEFE", 0x10, 0x24, 0x34, 0x15, 0x25, 0x35},
      {7, "FE", "85FE", "86FE", "8583FE", "8688FE", "8789FE", 0x10, 0x24, 0x34, 0x15, 0x25, 0x35},
      {8, "82", "8385", "8486", "828583", "838688", "848789", 0x02, 0x12, 0x12, 0x16, 0x16, 0x16},
      {10, "82", "8385", "8486", "828583", "838688", "848789", 0x02, 0x12, 0x12, 0x16, 0x16, 0x16},
      {11, "0182", "018385", "018486", "008583", "008688", "008789", 0x04, 0x14, 0x14, 0x14, 0x14, 0x14},
      {13, "0182", "018385", "018486", "008583", "008688", "008789", 0x04, 0x14, 0x14, 0x14, 0x14, 0x14},
      {18, "0182", "018385", "018486", "008583", "008688", "008789", 0x04, 0x14, 0x14, 0x14, 0x14, 0x14},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.r);
    Start(row.r);
    Foreign("D:\\cad\\bolt.cgr", "bolt_cgr");
    ASSERT_EQ(spec->m_objects.size(), 9u);
    const bool late = row.r >= 7;
    const std::string e = late ? "81" : "";
    // A foreign file has no identifier: 32 "F"; it gets link number 7 ("88").
    EXPECT_EQ(spec->FindDocumentNumber("D:\\cad\\bolt.cgr"), 7);
    std::string id;
    EXPECT_EQ(spec->FindDocumentIdentifier(id, "D:\\cad\\bolt.cgr"), std::string(32, 'F'));

    EXPECT_EQ(Header(4).Kind, 0);
    // The reference has option byte 4 and no instance number; 5 and a count from 1 belong to the
    // instance, object 7.
    EXPECT_EQ(Header(4).HeaderFlags, 4);
    EXPECT_EQ(Header(4).InstanceNumber, 0u);
    EXPECT_EQ(Header(4).TypeName, "bolt_cgr");
    EXPECT_EQ(Names(4),
              "_ViewsList,_Connectors,_RepresentedBy,_Component,_PartNumber,_BagRepsList,_PrdVersion,_PubConnectors,"
              "_AttrForLiterals,_RefProduct,");
    EXPECT_EQ(Attr(4, "_PartNumber").TypeCode, late ? "DCF0E8C112" : "DCF0E80112");
    EXPECT_EQ(Attr(4, "_PartNumber").Value, Idx("bolt_cgr") + "FE");
    EXPECT_EQ(Attr(4, "_PrdVersion").TypeCode, late ? "DCECE8C01C" : "DCECE8001C");
    EXPECT_EQ(Attr(4, "_AttrForLiterals").Value, "FEFE");
    EXPECT_EQ(Attr(4, "_RefProduct").Value, "FEFEFE");
    // "_RefProduct" has no type code and points to the reference itself: "85" is object 4.
    EXPECT_EQ(Links(4), "_BagRepsList:8281/86" + e + ",_RefProduct:/85,");

    EXPECT_EQ(Names(5), "_Version,_Reps,_DftRep,");
    EXPECT_EQ(Attr(5, "_Version").TypeCode, late ? "DCEEE8C01C" : "DCEEE8001C");
    EXPECT_EQ(Attr(5, "_Reps").Value, "FEFE");
    EXPECT_EQ(Attr(5, "_DftRep").TypeCode, "DCF6E8C018");
    EXPECT_EQ(Attr(5, "_DftRep").Value,
              "81E5330000001103562041A500000B0C43CF19DC000004A90700000005000906000000"
              "0543415449410C0000000000000000000004EB19CF43FEFE");
    EXPECT_EQ(Links(5), "_Reps:8281/87" + e + ",");

    EXPECT_EQ(Names(6), "_Version,_Name,_Shapes,");
    // The shape's version code differs from the bag's: the bag has the C0 form from 7 onwards, the
    // shape only from 8 to 10, and from 11 it is back to the 00 form.
    EXPECT_EQ(Attr(6, "_Version").TypeCode, row.r >= 8 && row.r <= 10 ? "DCEEE8C01C" : "DCEEE8001C");
    EXPECT_EQ(Attr(6, "_Name").TypeCode, late ? "DCF2E8C012" : "DCF2E80012");
    EXPECT_EQ(Attr(6, "_Name").Value, "45FE");
    EXPECT_EQ(Attr(6, "_Shapes").TypeCode, late ? "DCF4E9E01804" : "DCF4E9201804");
    EXPECT_EQ(Attr(6, "_Shapes").Value, late ? "828188E8016F81FEFE" : "828188E8016FFEFE");
    // The reference call's shape representation never takes the closing "FE".
    if (row.r < 7) {
      EXPECT_EQ(Header(6).TypeDescriptor, kShapeType50 + "84");
    }

    EXPECT_EQ(Header(7).Kind, 0);
    EXPECT_EQ(Header(7).HeaderFlags, 5);
    EXPECT_EQ(Header(7).InstanceNumber, 1u);
    // The reference has already defined the type under this base name, so the instance refers to
    // it by index.
    EXPECT_EQ(Header(7).NameId, static_cast<std::uint32_t>(Id("bolt_cgr")));
    EXPECT_EQ(Attr(7, "_InstanceName").Value,
              row.r < 7 ? "626F6C745F6367722E31FE" : Idx("bolt_cgr.1") + "FE");
    EXPECT_EQ(Links(7), "_BagRepsList:8281/89" + e + ",");
    EXPECT_EQ(Names(8), "_Reps,");
    EXPECT_EQ(Attr(8, "_Reps").Value, "FEFEFE");
    EXPECT_EQ(Links(8), "_Reps:8281/8A" + e + ",");
    EXPECT_EQ(Names(9), "");
    // Shape 6 of the reference defined "Shape 1" with mode 0xE5; this second shape only refers to
    // it, which is mode 0xFD.
    EXPECT_EQ(Header(9).DescriptorMode, 0xFD);

    const std::string texts[6] = {row.ref, row.bag1, row.shape1, row.inst, row.bag2, row.shape2};
    const std::uint32_t kinds[6] = {row.refKind, row.bag1Kind, row.shape1Kind, row.instKind, row.bag2Kind,
                                    row.shape2Kind};
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(Data(4 + i).ClassSlot, kinds[i]) << "object " << 4 + i;
      EXPECT_EQ(Data(4 + i).Path, texts[i]) << "object " << 4 + i;
    }
    // The reference, object 4, is not a root component. Only the instance that places it is
    // listed.
    EXPECT_EQ(spec->m_rootComponentList, std::vector<int>{7});
    EXPECT_EQ(spec->m_usedInstanceBases, std::vector<std::string>{"bolt_cgr"});
  }
}

// File properties on a foreign reference: texts inline below 7 when new, the
// source words, the added-property links.
TEST_F(ProductComponentRecordTest, ForeignReferenceProperties) {
  for (int r : {5, 11}) {
    SCOPED_TRACE(r);
    Start(r);
    K7RFileProperties properties;
    properties.revision = test::MallocCopy("B");
    properties.source = K7R_BOUGHT;
    properties.addedPropertyCount = 1;
    Foreign("D:\\cad\\bolt.igs", "bolt_igs", &properties);
    EXPECT_EQ(Names(4),
              "_ViewsList,_Connectors,_Revision,_Source,_RepresentedBy,_Component,_PartNumber,_BagRepsList,"
              "_PrdVersion,_PubConnectors,_AttrForLiterals,_BOMRefLiterals,_RefProduct,");
    const SpecAttributeRecord& revision = Attr(4, "_Revision");
    const SpecAttributeRecord& source = Attr(4, "_Source");
    EXPECT_EQ(source.TypeCode, r < 7 ? "E422E80012" : "E422E8C012");
    // At 5 a new word is written in place. The revision is plain text marked by TextFlag; the
    // source is hex, where 07 is the six letters of "bought" plus one, then the letters and the
    // closing "FE".
    if (r < 7) {
      EXPECT_EQ(revision.TextFlag, 1);
      EXPECT_EQ(revision.Value, "B");
      EXPECT_EQ(source.Value, "07626F75676874FE");
    } else {
      EXPECT_EQ(revision.Value, Idx("B") + "FE");
      EXPECT_EQ(source.Value, Idx("bought") + "FE");
    }
    // The word is registered even when it was written in place, which is why the second component
    // below gets an index at both releases.
    EXPECT_GE(Id("bought"), 0);
    EXPECT_EQ(Attr(4, "_BOMRefLiterals").TypeCode, "80171B0000E8C11A");
    const std::string e = r >= 7 ? "81" : "";
    // The "?" is "_BOMRefLiterals": the data record holds only its index and NameOf does not list
    // that name. The next check compares the index itself.
    EXPECT_EQ(Links(4), "_BagRepsList:8281/86" + e + ",?:/,_RefProduct:/85,");
    EXPECT_EQ(static_cast<int>(Data(4).Attributes[1].NameId), Id("_BOMRefLiterals"));
    // The next component refers to the registered word by its index.
    Foreign("D:\\cad\\nut.igs", "nut_igs", &properties);
    EXPECT_EQ(Attr(10, "_Source").Value, Idx("bought") + "FE");
    EXPECT_EQ(Attr(10, "_Revision").Value, Idx("B") + "FE");
  }
}

// Nested-level objects name the previous object of the chain and have no followers.
TEST_F(ProductComponentRecordTest, NestedLevels) {
  for (int r : {5, 7, 8, 11}) {
    SCOPED_TRACE(r);
    Start(r);
    // A CATPart at depth 2: instance 4 (bag 5, shape 6), nested 7 and 8.
    ASSERT_EQ(WriteComponentObject(*spec, nullptr, 2, nullptr, nullptr, false), 3);
    // From here each call writes a single object with no bag or shape. The chain is deliberately
    // kept, because its last entry is what the new object names: 7 names 4 ("85") and 8 names 7
    // ("88").
    spec->m_instanceOnly = 1;
    ASSERT_EQ(WriteComponentObject(*spec, nullptr, 2, nullptr, nullptr, false), 6);
    ASSERT_EQ(WriteComponentObject(*spec, nullptr, 2, nullptr, nullptr, false), 7);
    ASSERT_EQ(spec->m_objects.size(), 8u);
    EXPECT_TRUE(spec->m_rootComponentList.empty());
    EXPECT_EQ(spec->m_currentChain, (std::vector<int>{4, 7, 8}));
    // Nested objects do not count as further instances. The base name is recorded once and all of
    // them keep instance number 1.
    EXPECT_EQ(spec->m_usedInstanceBases.size(), 1u);
    const char* prefix = r < 8 ? "" : (r < 11 ? "82" : "00");
    const char* suffix = r < 8 ? "FE" : "";
    EXPECT_EQ(Data(7).Path, prefix + std::string("85") + suffix);
    EXPECT_EQ(Data(8).Path, prefix + std::string("88") + suffix);
    EXPECT_EQ(Data(7).ClassSlot, r < 8 ? 0x15u : (r < 11 ? 0x16u : 0x14u));
    EXPECT_EQ(Names(7), "_ViewsList,_Connectors,_RepresentedBy,_Component,_PubConnectors,_AttrForLiterals,");
    EXPECT_EQ(Links(7), "");
    EXPECT_EQ(Header(7).Kind, 0);
    EXPECT_EQ(Header(7).HeaderFlags, 5);
    EXPECT_EQ(Header(7).InstanceNumber, 1u);
    EXPECT_TRUE(spec->m_openLinkObjects.empty());

    // A CGR at depth 1: its instance names its reference (a serial), then one nested object.
    Foreign("D:\\cad\\bolt.cgr", "bolt_cgr", nullptr, 1);
    // Set again because Foreign goes through Current, which returns it to 0. The CGR has taken
    // objects 9 to 14, so the nested object is 15 and the result is its index, 14.
    spec->m_instanceOnly = 1;
    ASSERT_EQ(WriteComponentObject(*spec, nullptr, 1, nullptr, nullptr, false), 14);
    EXPECT_EQ(Data(12).Path, prefix + std::string("8A") + suffix);  // instance 12 names reference 9
    EXPECT_EQ(Data(15).Path, prefix + std::string("8D") + suffix);  // nested 15 names instance 12
    // Only the nested object of the foreign component is entered here; the CATPart's nested
    // objects 7 and 8 left the list empty.
    EXPECT_EQ(spec->m_openLinkObjects, std::vector<int>{15});
    EXPECT_TRUE(spec->m_rootComponentList.empty());
  }
}

// Names of any length: the host's and the default instance names.
TEST_F(ProductComponentRecordTest, LongInstanceNames) {
  // 300 characters are more than a one-byte length (at most 255) can state, so a writer that cut
  // or wrapped the length would show here.
  const std::string longName(300, 'a');
  std::string longHex;
  for (int i = 0; i < 300; ++i) longHex += "61";
  for (int r : {5, 11}) {
    SCOPED_TRACE(r);
    Start(r);
    ASSERT_EQ(WriteComponentObject(*spec, nullptr, 0, nullptr, longName.c_str(), false), 3);
    const std::string expected = r < 7 ? longHex + "FE" : Idx(longName.c_str()) + "FE";
    EXPECT_EQ(Attr(4, "_InstanceName").Value, expected);
    Current("D:\\cad\\" + longName + ".CATPart", "", false);
    spec->m_currentComponentBaseName = longName;
    ASSERT_EQ(WriteComponentObject(*spec, nullptr, 0, nullptr, nullptr, false), 6);
    // The default name is the base name plus ".1", which is "2E31" in the hex spelling used below
    // 7.
    const std::string defaultName = r < 7 ? longHex + "2E31" : longName + ".1";
    EXPECT_GE(Id(defaultName.c_str()), 0);
  }
}

// Refusals: no document, a nested call (of a CATProduct or a CATPart) without
// its instance, instance attributes that cannot be written yet. Nothing is appended.
TEST_F(ProductComponentRecordTest, Refusals) {
  Start(11);
  CProductSPEC detached("x");
  // The null document is tested on all three entry points, since the bag and shape functions can
  // also be called directly.
  detached.m_document = nullptr;
  EXPECT_EQ(WriteComponentObject(detached, nullptr, 0, nullptr, nullptr, false), kProductSpecBuildFailed);
  EXPECT_EQ(AddRepresentationBag(detached, 1, nullptr, false), kProductSpecBuildFailed);
  EXPECT_EQ(AddShapeRep(detached), kProductSpecBuildFailed);

  spec->m_currentIsProduct = 1;
  spec->m_instanceOnly = 1;
  EXPECT_EQ(WriteComponentObject(*spec, nullptr, 1, nullptr, nullptr, false), kProductSpecBuildFailed);
  spec->m_currentIsProduct = 0;
  // The chain is empty here, so a nested object would have nothing to name; the call must fail for
  // a part just as for a product.
  EXPECT_EQ(WriteComponentObject(*spec, nullptr, 1, nullptr, nullptr, false), kProductSpecBuildFailed);
  spec->m_instanceOnly = 0;
  EXPECT_EQ(spec->m_objects.size(), 3u);
  // The counters matter as much as the list: a refused call that had already moved the object
  // number or recorded the base name would shift the components written after it.
  EXPECT_EQ(spec->m_runningObjectNumber, 4);
  EXPECT_TRUE(spec->m_usedInstanceBases.empty());
}

// The objects go through the product stream writer in every band, the type
// section counting the "Shape 1" descriptor from index 11.
TEST_F(ProductComponentRecordTest, ObjectsBuildAStream) {
  for (int r : {0, 5, 7, 8, 10, 11, 13, 18}) {
    SCOPED_TRACE(r);
    Start(r);
    ASSERT_EQ(WriteComponentObject(*spec, nullptr, 0, nullptr, nullptr, false), 3);
    Foreign("D:\\cad\\bolt.stp", "bolt_stp");
    ASSERT_EQ(spec->WriteComponentLinks(), 0);
    // This step exists only below 7 and has to come after the component links are written and
    // before the stream is built.
    if (r < 7) {
      ASSERT_EQ(spec->CloseEmptyLinkTexts(), 0);
    }
    std::vector<std::uint8_t> bytes;
    const std::int64_t length = spec->BuildStream(bytes);
    ASSERT_GT(length, 0);
    EXPECT_EQ(length % 8, 0);
    // The CATPart's shape representation data: kind byte, then its text.
    std::string shapeData = r < 8 ? "35" + kShapeLink + "8786" + (r < 7 ? "FEFE" : "FE")
                                  : (r < 11 ? "1684" + kShapeLink + "8786" : "1400" + kShapeLink + "8786");
    std::vector<std::uint8_t> wanted;
    for (std::size_t i = 0; i + 1 < shapeData.size(); i += 2) {
      wanted.push_back(static_cast<std::uint8_t>(std::stoi(shapeData.substr(i, 2), nullptr, 16)));
    }
    // The kind byte and the text must stand side by side in the stream. Finding the whole run
    // shows that the writer puts nothing between them and changes no digit.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), wanted.begin(), wanted.end()), bytes.end());
    if (r >= 11) {
      // "7C 0C", the section length, then the count of type rows: CATProduct1, 3DIC, Shape 1.
      const std::uint8_t marker[2] = {0x7C, 0x0C};
      const auto at = std::search(bytes.begin(), bytes.end(), marker, marker + 2);
      ASSERT_NE(at, bytes.end());
      // The checks below read up to at[6], so seven bytes must remain from the marker on.
      ASSERT_GT(bytes.end() - at, 6);
      // The length is little-endian. The top byte is made unsigned before the shift because a
      // value of 0x80 or more would not fit a signed int.
      const std::uint32_t sectionLength =
          at[2] | (at[3] << 8) | (at[4] << 16) | (static_cast<std::uint32_t>(at[5]) << 24);
      EXPECT_EQ(at[6], 0x84);
      // A type row is its descriptor plus four bytes, 50 + 4 up to 12 and 63 + 4 from 13. Three
      // rows give 1 + 162 + 6 = 169 and 1 + 201 + 6 = 208.
      EXPECT_EQ(sectionLength, 1u + 3u * (r <= 12 ? 54u : 67u) + 6u);
    }
  }
}

// Names take their indexes in the order the records register them.
TEST_F(ProductComponentRecordTest, RegistrationOrder) {
  // An identity matrix is still a placement: the bag gets its "_Position", which the order below
  // needs. Only a null pointer leaves it out.
  const double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int r : {5, 11}) {
    SCOPED_TRACE(r);
    Start(r);
    Current("D:\\cad\\bolt.model", "bolt_mdl", true);
    ASSERT_EQ(WriteComponentObject(*spec, m, 0, nullptr, nullptr, false), 3);
    // Part spec names: the base name, then "Shape 1" (after "3DIC" of the root's bag).
    EXPECT_LT(product->FindPartSpecName("3DIC"), product->FindPartSpecName("bolt_mdl"));
    EXPECT_LT(product->FindPartSpecName("bolt_mdl"), product->FindPartSpecName("Shape 1"));
    // Product structure names: object name, bag attributes, shape names.
    EXPECT_LT(Id("bolt_mdl"), Id("_Position"));
    EXPECT_LT(Id("_Position"), Id("_DftRep"));
    // Each middle name is compared on both sides. A missing name has a negative index and fails
    // where it stands on the right, so the chain also proves that the names are there.
    if (r >= 9) {
      EXPECT_LT(Id("_DftRep"), Id("PRDREP"));
      EXPECT_LT(Id("PRDREP"), Id("Shape 1"));
    } else {
      EXPECT_LT(Id("_DftRep"), Id("Shape 1"));
    }
    EXPECT_LT(Id("Shape 1"), Id("_Name"));
    EXPECT_LT(Id("_Name"), Id("_Shapes"));
    // Attribute names: the instance's properties, then the bag's.
    const int asm_ = product->FindPartSpecAttributeName("VPAsm");
    EXPECT_LT(asm_, product->FindPartSpecAttributeName("VPGlobal"));
    if (r < 7) {
      EXPECT_LT(product->FindPartSpecAttributeName("VPGlobal"), product->FindPartSpecAttributeName("InSceneActivated"));
      EXPECT_LT(product->FindPartSpecAttributeName("InSceneActivated"), product->FindPartSpecAttributeName("Default"));
    } else {
      // From 7 the name is not registered at all, and the lookup answers with a negative index.
      EXPECT_LT(product->FindPartSpecAttributeName("InSceneActivated"), 0);
    }
  }
}

}  // namespace
