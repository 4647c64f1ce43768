// Bill-of-material objects of a part: the BOM manager and one property object
// per added file property the release supports.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "part/CatV5Part.h"
#include "part/SpecObjectRecords.h"
#include "tests/part/features/SetupFixture.h"

namespace {

using setup_test::HostText;

// Trailing members may be left out: {"Len", 5, 0, 2.5} is magnitude 5 with the real value 2.5, and
// {"E", 3} is a text property with a null text.
struct Prop {
  const char* name;
  int magnitude;
  int intValue = 0;
  double realValue = 0.0;
  unsigned char boolValue = 0;
  const char* text = nullptr;
};

// File properties whose added properties the record owns (malloc), as the host gives them.
void Fill(K7RFileProperties& f, const std::vector<Prop>& props) {
  f.addedPropertyCount = static_cast<int>(props.size());
  // calloc clears the entries, so members not set below are zero.
  f.addedProperties = static_cast<AddedPropertyEntry*>(std::calloc(props.size(), sizeof(AddedPropertyEntry)));
  for (std::size_t i = 0; i < props.size(); ++i) {
    AddedPropertyEntry& e = f.addedProperties[i];
    // A null name stays null, which lets a test hand over an entry that the part has to skip.
    e.name = props[i].name != nullptr ? HostText(props[i].name) : nullptr;
    e.magnitude = props[i].magnitude;
    // All four value members are filled whatever the magnitude; the code under test must pick the
    // one that the magnitude calls for.
    e.value.intValue = props[i].intValue;
    e.value.realValue = props[i].realValue;
    e.value.boolValue = props[i].boolValue;
    e.value.textValue = props[i].text != nullptr ? HostText(props[i].text) : nullptr;
  }
}

// The parameter link header below index 13 (without the value part).
std::string ParameterHeader50(const char* code, bool with8A) {
  // The first piece has 58 digits, the code must have 4 and the second piece has 38, so the
  // optional 8A starts at digit 100. Tests that need only the length pass "xxxx" as the code.
  return std::string("2E00000011038086F01C00006EF135DAEBC0000B71B707000000050009") + code +
         "0000000C000000000000000000000400000000" + (with8A ? "8A" : "");
}

class BillOfMaterialTest : public setup_test::SetupTest {
protected:
  // Catalog manager and every later object; the output file is "p<n>.CATPart".
  std::unique_ptr<CCatV5Part> Build(int release, const std::vector<Prop>& props, int publications = 0) {
    auto part = NewPart(release, 2);
    part->m_idB = "00112233445566778899AABBCCDDEEFF";
    part->m_idC = "FFEEDDCCBBAA99887766554433221100";
    // Publications add objects after the properties, so a test can see that the numbering
    // continues past them. Their object ids start at 20.
    for (int i = 0; i < publications; ++i) {
      PublicationRecord p;
      p.kind = 1;
      p.objectId = 20 + i;
      p.name = "Pub" + std::to_string(i);
      part->m_publications.push_back(p);
    }
    // The part keeps the properties itself, so they stay available to the test for as long as the
    // part does.
    part->m_fileProperties = std::make_unique<K7RFileProperties>();
    Fill(*part->m_fileProperties, props);
    // The structure must exist before product objects are added. These are EXPECTs because an
    // ASSERT returns without a value and cannot stand in a function that returns one.
    EXPECT_EQ(part->BuildProductStructure(), 0);
    EXPECT_EQ(part->AddProductObjects(*part->m_fileProperties), 0);
    return part;
  }
  // Object numbers start at 1 and vector positions at 0. at() throws for a number out of range,
  // including 0, which wraps to a huge index.
  static const SpecObjectRecord& H(const CCatV5Part& part, int number) {
    return *part.m_productSpecObjects.at(static_cast<std::size_t>(number - 1))->Header;
  }
  static const SpecObjectData& D(const CCatV5Part& part, int number) {
    return *part.m_productSpecObjects.at(static_cast<std::size_t>(number - 1))->Data;
  }
  static const SpecObjectEntry& E(const CCatV5Part& part, int number) {
    return *part.m_productSpecObjects.at(static_cast<std::size_t>(number - 1));
  }
};

TEST_F(BillOfMaterialTest, MagnitudeLimitsByRelease) {
  // Each limit is exclusive: at release index 0 magnitude 137 is supported and 138 is not.
  const int limits[19] = {138, 139, 163, 185, 188, 209, 210, 210, 211, 217,
                          229, 240, 243, 243, 245, 247, 247, 247, 407};
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(CCatV5Part::BomMagnitudeLimit(r), limits[r]);
    AddedPropertyEntry e;
    // A writable array, since the entry's name is not a pointer to const.
    char name[] = "n";
    e.name = name;
    e.magnitude = limits[r] - 1;
    EXPECT_TRUE(CCatV5Part::IsBomPropertySupported(e, r));
    e.magnitude = limits[r];
    EXPECT_FALSE(CCatV5Part::IsBomPropertySupported(e, r));
    e.magnitude = -1;
    EXPECT_FALSE(CCatV5Part::IsBomPropertySupported(e, r));
    // Magnitude 0 is valid at each release, so the missing name alone must cause the refusal.
    e.magnitude = 0;
    e.name = nullptr;
    EXPECT_FALSE(CCatV5Part::IsBomPropertySupported(e, r));
  }
  // An index outside 0 to 18 gives limit 0, which no magnitude from 0 up can be below.
  EXPECT_EQ(CCatV5Part::BomMagnitudeLimit(19), 0);
  EXPECT_EQ(CCatV5Part::BomMagnitudeLimit(-1), 0);
}

TEST_F(BillOfMaterialTest, Magnitude210FromV5R18Only) {
  for (int r : {0, 6, 7, 8, 9}) {
    SCOPED_TRACE(r);
    auto part = Build(r, {{"E", 210, 0, 1.5}});
    // Four base objects and the manager make 5, and a supported property makes 6. The manager is
    // made even when the release supports none of the given properties. Magnitude 210 is refused
    // at index 7, where the limit is 210, and accepted at index 8, where it is 211.
    const std::size_t expected = r >= 8 ? 6u : 5u;
    ASSERT_EQ(part->m_productSpecObjects.size(), expected);
    // The first byte of the type code is 0x81 plus the number of properties: 81 for none, 82 for
    // one, and 84 for three in the next test.
    EXPECT_EQ(D(*part, 5).Attributes[0].TypeCode, r >= 8 ? "8281" : "8181");
    EXPECT_EQ(D(*part, 5).Attributes[0].Value, r >= 8 ? "8781FE" : "FE");
  }
}

TEST_F(BillOfMaterialTest, ManagerBelowV5R17) {
  // "Bad" has magnitude 139, over the limit of 138 at index 0, so it gets no object and no number:
  // "Count2" follows "Count" directly as object 7.
  auto part = Build(0, {{"Count", 0, 7}, {"Bad", 139}, {"Count2", 0, INT_MIN}, {"Len", 5, 0, 2.5}}, 1);
  // Catalog, root, bag, shape, manager 5, properties 6-8, connector 9, publishing 10.
  ASSERT_EQ(part->m_productSpecObjects.size(), 10u);
  // The connector's number comes from the objects actually made: the last property is 8, so it is
  // 9 and not 10.
  EXPECT_EQ(part->m_connectorObjects, (std::vector<int>{9}));
  const SpecObjectRecord& m = H(*part, 5);
  EXPECT_EQ(*m.TypeName, std::string("p1-BOM-Properties"));
  EXPECT_EQ(m.ClassTag, "802C2A0000");
  EXPECT_EQ(m.Stamp1, "803DD96341");
  EXPECT_EQ(m.Stamp2, "803DD96341");
  EXPECT_EQ(m.LinkField, "FE");
  EXPECT_EQ(m.LinkByte, 0xF6);
  EXPECT_EQ(m.LinkText, "AD82FA5200000EB44402904B0000052C");
  EXPECT_EQ(m.HeaderFlags, 0x14);
  EXPECT_EQ(m.TypeDescriptor,
            "2E000000110309DC64110000011835DC4AA7000000010700000005000918000000000C00000000000000000000040000000086");
  // The product-structure types' key in a CATPart: 5.
  EXPECT_EQ(m.TypeCatalogue, 5u);
  EXPECT_EQ(m.TypeNameId, 4u);  // Part1 1, 3DIC 2, SHAPE1 3, BOM Properties 4
  ASSERT_EQ(m.Attributes.size(), 1u);
  EXPECT_EQ(*m.Attributes[0].Name, "Components");
  EXPECT_EQ(m.Attributes[0].TypeCode, "E0EBE8E01A");
  EXPECT_EQ(m.Attributes[0].Value, "FEFEFE");
  // Data: the first product class slot (key 0: 68), 83FE; Components by string id.
  const SpecObjectData& d = D(*part, 5);
  EXPECT_EQ(d.ClassSlot, 68u);
  EXPECT_EQ(d.Path, "83FE");
  ASSERT_EQ(d.Attributes.size(), 1u);
  // Strings: ... "_AttrForLiterals" 63, "BOMRefLiterals" 64, "_RefProduct" 65, then bag and
  // shape 66-72, "BOM Properties" 73, "Components" 74.
  EXPECT_EQ(part->FindProductSpecString("BOMRefLiterals"), 64);
  // The name with the underscore is written inline in the root's header and does not enter the
  // string table; a missing string is reported as -1.
  EXPECT_EQ(part->FindProductSpecString("_BOMRefLiterals"), -1);
  EXPECT_EQ(d.Attributes[0].NameId, 74u);
  EXPECT_EQ(d.Attributes[0].TypeCode, "8481");
  // One reference per property and a closing FE. Each reference is 0x81 plus the object number:
  // objects 6, 7 and 8 give 87, 88 and 89.
  EXPECT_EQ(d.Attributes[0].Value, "878889FE");
  EXPECT_EQ(E(*part, 5).Properties.size(), 3u);
  // The root lists "_BOMRefLiterals" and its "BOMRefLiterals" data record by id.
  EXPECT_EQ(*H(*part, 2).Attributes[9].Name, "_BOMRefLiterals");
  EXPECT_EQ(H(*part, 2).Attributes[9].TypeCode, "E29EE8C11A");
  EXPECT_EQ(D(*part, 2).Attributes[2].NameId, 64u);
  EXPECT_EQ(D(*part, 2).Attributes[2].TypeCode, "86");
}

TEST_F(BillOfMaterialTest, PropertiesBelowV5R17) {
  auto part = Build(0, {{"Count", 0, 7}, {"Bad", 139}, {"Count2", 0, INT_MIN}, {"Len", 5, 0, 2.5}});
  ASSERT_EQ(part->m_productSpecObjects.size(), 8u);
  // Object names: BOM Properties 4, K7R_INTEGER 5, K7R_LENGTH 6. Type names: BOM Properties 134.
  EXPECT_EQ(part->FindProductSpecTypeName("BOM Properties"), 134);
  const SpecObjectRecord& first = H(*part, 6);
  EXPECT_EQ(first.Kind, 2);
  EXPECT_EQ(*first.TypeName, "Count");
  EXPECT_EQ(first.NameId, 0u);
  EXPECT_EQ(first.ClassTag, "81");
  EXPECT_EQ(first.LinkField, "81");
  // E5 marks the first object of a type, which carries the full header and type catalogue 9. Later
  // objects of that type have FD, catalogue 0 and a short descriptor, so the order of the
  // properties changes the output.
  EXPECT_EQ(first.DescriptorMode, 0xE5);
  EXPECT_EQ(first.TypeCatalogue, 9u);
  EXPECT_EQ(first.TypeNameId, 5u);
  EXPECT_EQ(part->FindProductSpecObjectName("K7R_INTEGER"), 5);
  EXPECT_EQ(first.TypeDescriptor.substr(0, 58), "2E00000011038086F01C00006EF135DAEBC0000B71B707000000050009");
  // The digits before 62 are the common header and the type's code. The last byte is the value as
  // 0x81 plus 7, that is 88.
  EXPECT_EQ(first.TypeDescriptor.substr(62), "0000000C000000000000000000000400000000" "8A" "FE859D82FE88");
  // The second integer: link byte FD, int(5), the value part; INT_MIN written as 0.
  const SpecObjectRecord& second = H(*part, 7);
  EXPECT_EQ(second.DescriptorMode, 0xFD);
  // The leading 86 is 0x81 plus 5, the object name id of K7R_INTEGER, and stands in for the whole
  // header. The final 81 is the value 0 written for INT_MIN.
  EXPECT_EQ(second.TypeDescriptor, "86FE859D82FE81");
  EXPECT_EQ(second.TypeCatalogue, 0u);
  EXPECT_EQ(second.TypeNameId, 5u);
  // The length: code 3800, then the magnitude name inline and the double.
  const SpecObjectRecord& len = H(*part, 8);
  // The name is preceded by its length plus 1, so the six letters of LENGTH get 07. The double 2.5
  // is 0x4004000000000000, written lowest byte first as 0000000000000440.
  EXPECT_EQ(len.TypeDescriptor,
            ParameterHeader50("3800", true) + "FE859682" + "07" + "4C454E475448" + "E6" + "0000000000000440");
  EXPECT_EQ(len.TypeNameId, 6u);
  // Writing the name inline also enters it in the string table, so that later uses can refer to it
  // by id.
  EXPECT_GE(part->FindProductSpecString("LENGTH"), 52);
  // Data parts: class slots of keys m + 1 (1: 84, 6: 100), len(134) and FEFE.
  EXPECT_EQ(D(*part, 6).ClassSlot, 84u);
  EXPECT_EQ(D(*part, 7).ClassSlot, 84u);
  EXPECT_EQ(D(*part, 8).ClassSlot, 100u);
  // The first byte is the type name id as it stands: 134 is 0x86.
  EXPECT_EQ(D(*part, 6).Path, "86FEFE");
  EXPECT_TRUE(D(*part, 6).Attributes.empty());
  // The standard properties by attribute-name id.
  ASSERT_EQ(E(*part, 6).Properties.size(), 3u);
  EXPECT_EQ(E(*part, 6).Properties[1].NameId, 2u);
  // The count has the same form as other small numbers: three properties give 0x81 + 3 = 0x84.
  EXPECT_EQ(E(*part, 6).PropertyCount, 0x84);
  // No literal fields below index 7.
  EXPECT_TRUE(first.LiteralHex.empty());
}

TEST_F(BillOfMaterialTest, NameAlreadyInTheStringTableGoesById) {
  // "_Version" is already a string of the table when the property comes.
  auto part = Build(3, {{"_Version", 0, 1}});
  const int id = part->FindProductSpecString("_Version");
  ASSERT_GE(id, 52);
  EXPECT_EQ(H(*part, 6).NameId, static_cast<std::uint32_t>(id));
  // A name is given either by id or inline, not both: with an id set, the inline text stays empty.
  EXPECT_FALSE(H(*part, 6).TypeName);
  // At index 7 the same name is written inline with id 0, although the table holds the standard
  // strings there too.
  auto late = Build(7, {{"_Version", 0, 1}});
  EXPECT_EQ(H(*late, 6).NameId, 0u);
  EXPECT_EQ(*H(*late, 6).TypeName, "_Version");
}

TEST_F(BillOfMaterialTest, BooleanStringAndRealBelowV5R17) {
  auto part = Build(2, {{"B1", 2, 0, 0.0, 1}, {"B2", 2, 0, 0.0, 0}, {"S", 3, 0, 0.0, 0, "abc"}, {"E", 3},
                        {"R", 1, 0, 2.5}});
  ASSERT_EQ(part->m_productSpecObjects.size(), 10u);
  // True: int(0); the name "Boolean" inline the first time, by string id later.
  EXPECT_EQ(H(*part, 6).TypeDescriptor.substr(ParameterHeader50("xxxx", true).size()),
            "FE859282" "08" "426F6F6C65616E" "81");
  // The first boolean put the name into the table; its id is needed to build the descriptor
  // expected for the second.
  const int boolean = part->FindProductSpecString("Boolean");
  ASSERT_GE(boolean, 52);
  // Room for two digits and the terminator, so the id has to fit in one byte.
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", boolean);
  // The values are inverted: true ends in 81, the form of 0, and false in 82, the form of 1.
  EXPECT_EQ(H(*part, 7).TypeDescriptor, std::string("86") + "FE859282" + hex + "82");
  // Text: length + 1 and the characters, the text added to the string table; empty: 01.
  EXPECT_EQ(H(*part, 8).TypeDescriptor.substr(ParameterHeader50("xxxx", true).size()), "FE859382FE" "04" "616263");
  EXPECT_GE(part->FindProductSpecString("abc"), 52);
  // An empty text is still a text property, so it counts as a later object of the type that "S"
  // introduced.
  EXPECT_EQ(H(*part, 9).DescriptorMode, 0xFD);
  // The first two digits, the reference to the type, are skipped. The final 01 is the length 0
  // plus 1, with no characters after it.
  EXPECT_EQ(H(*part, 9).TypeDescriptor.substr(2), "FE859382FE01");
  // Real.
  EXPECT_EQ(H(*part, 10).TypeDescriptor.substr(ParameterHeader50("xxxx", true).size()),
            "FE858882FEE6" "0000000000000440");
}

TEST_F(BillOfMaterialTest, TextKnownToTheProductStructureRegistry) {
  auto part = NewPart(0, 2);
  // The name has to be registered before the objects are built, because the text is looked up
  // while its property is written.
  part->AddProductStructureName("known");  // id 52
  K7RFileProperties f;
  Fill(f, {{"S", 3, 0, 0.0, 0, "known"}});
  ASSERT_EQ(part->BuildProductStructure(), 0);
  ASSERT_EQ(part->AddProductObjects(f), 0);
  // The text is replaced by its registry id, 52 or 0x34, in place of a length and characters.
  EXPECT_EQ(H(*part, 6).TypeDescriptor.substr(ParameterHeader50("xxxx", true).size()), "FE859382FE34");
  // A text found in the registry is not added to the string table as well, unlike "abc" in the
  // test before.
  EXPECT_EQ(part->FindProductSpecString("known"), -1);
}

TEST_F(BillOfMaterialTest, LiteralsFromV5R17) {
  struct Case {
    int r;
    const char* emptyText;
  };
  // Indexes 7, 8 and 9 each bring a change checked below, and 18 is the last release. The bytes
  // for an empty text change at index 9.
  for (const Case c : {Case{7, "859382FE36"}, Case{8, "859382FE36"}, Case{9, "859382FE37"}, Case{18, "859382FE37"}}) {
    SCOPED_TRACE(c.r);
    auto part = Build(c.r, {{"I", 0, 80}, {"R", 1, 0, 2.5}, {"B", 2, 0, 0.0, 1}, {"F", 2, 0, 0.0, 0},
                            {"S", 3, 0, 0.0, 0, "txt"}, {"E", 3}, {"L", 5, 0, 1.0}});
    ASSERT_EQ(part->m_productSpecObjects.size(), 12u);
    // The value 80 takes two bytes, D1 and then 50, which is 80 in hex. The value 7 in the older
    // form needed only the single byte 88.
    EXPECT_EQ(H(*part, 6).LiteralHex, "859D82FED150");
    EXPECT_EQ(H(*part, 7).LiteralHex, "858882FEE60000000000000440");
    EXPECT_EQ(H(*part, 8).LiteralHex, "859282");
    EXPECT_EQ(*H(*part, 8).LiteralText, "Boolean");
    // The inversion of booleans stays in this form: true is stored as 0 and false as 1. The
    // separate flag is needed because 0 is a real value here.
    EXPECT_EQ(H(*part, 8).ParameterInt, 0u);
    EXPECT_EQ(H(*part, 8).HasParameterInt, 1);
    EXPECT_EQ(H(*part, 9).ParameterInt, 1u);
    EXPECT_EQ(H(*part, 10).LiteralHex, "859382FE");
    EXPECT_EQ(*H(*part, 10).LiteralText, "txt");
    EXPECT_EQ(H(*part, 11).LiteralHex, c.emptyText);
    // An empty text is written wholly in the hex part, so there is no inline text to follow it.
    EXPECT_FALSE(H(*part, 11).LiteralText);
    EXPECT_EQ(H(*part, 12).LiteralHex, "859682");
    EXPECT_EQ(*H(*part, 12).LiteralText, "LENGTH");
    // A magnitude with a name keeps its number in a field of its own, since the name has to come
    // between the hex part and the number. A plain real such as "R" has its eight bytes in the hex
    // itself.
    EXPECT_EQ(H(*part, 12).HasLiteralReal, 1);
    EXPECT_EQ(H(*part, 12).LiteralReal, 1.0);
    // The header has the parameter form without a value part; later objects of a key int(link number).
    EXPECT_EQ(H(*part, 9).DescriptorMode, 0xFD);
    EXPECT_EQ(H(*part, 9).TypeDescriptor, "88");  // K7R_BOOL is object name 7
    if (c.r < 11) {
      EXPECT_EQ(H(*part, 6).TypeDescriptor.substr(100), "8A");
    }
    // The second type name starts at index 9, so 7 and 8 have to leave it unset rather than empty.
    EXPECT_EQ(H(*part, 6).SecondTypeName.has_value(), c.r >= 9);
    if (c.r >= 9) {
      EXPECT_EQ(*H(*part, 6).SecondTypeName, "Integer");
      EXPECT_EQ(*H(*part, 12).SecondTypeName, "LENGTH");
    }
    // The value now sits in the header's literal fields, so the three standard properties of the
    // older form are gone.
    EXPECT_TRUE(E(*part, 6).Properties.empty());
    // Manager and property data parts.
    if (c.r == 7) {
      EXPECT_EQ(D(*part, 5).ClassSlot, 68u);
      EXPECT_EQ(D(*part, 5).Path, "83FE");
      EXPECT_EQ(D(*part, 6).Path, "86FE");
      // Each reference is followed by 81 from this index on, so the seven objects 6 to 12 run from
      // 8781 to 8D81 before the closing FE.
      EXPECT_EQ(D(*part, 5).Attributes[0].Value, "878188818981" "8A818B818C818D81" "FE");
    } else {
      // From index 8 the slot is 18 for the manager and the properties alike, and the path begins
      // with the object name id: 85 is 0x81 plus 4.
      EXPECT_EQ(D(*part, 5).ClassSlot, 18u);
      EXPECT_EQ(D(*part, 5).Path, "8583");
      EXPECT_EQ(D(*part, 6).ClassSlot, 18u);
      EXPECT_EQ(D(*part, 6).Path, "8686");  // int(5) for K7R_INTEGER, len(134)
    }
    // The attribute name is now inline, where index 0 refers to it by string id.
    EXPECT_EQ(*D(*part, 5).Attributes[0].Name, "Components");
    EXPECT_EQ(D(*part, 5).Attributes[0].TypeCode, "8881");
  }
}

TEST_F(BillOfMaterialTest, LongLinkHeaderFromV5R23) {
  // Index 13 is the first with the long header and index 12, checked last, still has the short
  // one, so the two pin the change from both sides.
  auto part = Build(13, {{"L", 5, 0, 3.0}});
  EXPECT_EQ(H(*part, 6).TypeDescriptor,
            "3B00000011038086F01C00006EF135DAEBC0000B71B71400000012000210"
            "11EAD4E400000F70452BC6F700000037"
            "000C000000000000000000000400000000");
  EXPECT_EQ(H(*part, 5).TypeDescriptor,
            "3B000000110309DC64110000011835DC4AA7000000011400000012000210"
            "809BF5310000537137CA4E73000C696A000C"
            "0000000000000000000004"
            "734ECA37");
  // At index 12 the short header no longer ends in 8A, which the test above still finds at indexes
  // 7 to 9.
  auto r12 = Build(12, {{"L", 5, 0, 3.0}});
  EXPECT_EQ(H(*r12, 6).TypeDescriptor, ParameterHeader50("3800", false));
}

TEST_F(BillOfMaterialTest, ExtendedMagnitudeFromV5R20) {
  // The limit at index 9 is 217, so magnitude 217 is just refused and only the manager joins the
  // four base objects. At index 10 the limit is 229.
  auto r9 = Build(9, {{"X", 217, 0, 4.0}});
  EXPECT_EQ(r9->m_productSpecObjects.size(), 5u);
  auto part = Build(10, {{"X", 217, 0, 4.0}, {"Y", 216, 0, 4.0}});
  ASSERT_EQ(part->m_productSpecObjects.size(), 7u);
  // A magnitude of this kind goes under the general name "Magnitude" in both places, so the
  // CkeType property is what tells which one it is.
  EXPECT_EQ(*H(*part, 6).SecondTypeName, "Magnitude");
  EXPECT_EQ(*H(*part, 6).LiteralText, "Magnitude");
  ASSERT_EQ(E(*part, 6).Properties.size(), 1u);
  EXPECT_EQ(*E(*part, 6).Properties[0].Name, "CkeType");
  EXPECT_EQ(E(*part, 6).Properties[0].Value, "8F");
  EXPECT_EQ(*E(*part, 6).Properties[0].Text, "ELECTRICAL_CONDUCTIVITY");
  // Magnitude 216 is a named one: its own name, no property.
  EXPECT_EQ(*H(*part, 7).SecondTypeName, "SPECIFIC_HEAT_CAPACITY_CUBIC_PART");
  EXPECT_TRUE(E(*part, 7).Properties.empty());
}

TEST_F(BillOfMaterialTest, BadEntriesAreSkippedAndNumbersStayConsecutive) {
  auto part = Build(4, {{"neg", -5}, {nullptr, 0}, {"ok", 0, 3}, {"big", 5000}}, 1);
  // Three of the four entries are dropped: a negative magnitude, a missing name and 5000, over the
  // limit of 188. Four base objects, the manager, "ok", the connector and the publishing object
  // make 8.
  ASSERT_EQ(part->m_productSpecObjects.size(), 8u);
  EXPECT_EQ(D(*part, 5).Attributes[0].TypeCode, "8281");
  EXPECT_EQ(D(*part, 5).Attributes[0].Value, "87FE");
  EXPECT_EQ(*H(*part, 6).TypeName, "ok");
  // The connector follows "ok", object 6, without a gap for the skipped entries before and after
  // it.
  EXPECT_EQ(part->m_connectorObjects, (std::vector<int>{7}));
}

TEST_F(BillOfMaterialTest, EmptyArrayMakesNoObjectsButKeepsTheRootAttribute) {
  auto part = NewPart(0, 2);
  K7RFileProperties f;
  // The array is allocated although the count is 0, so the test tells an empty list from a missing
  // one.
  f.addedProperties = static_cast<AddedPropertyEntry*>(std::calloc(1, sizeof(AddedPropertyEntry)));
  f.addedPropertyCount = 0;
  ASSERT_EQ(part->BuildProductStructure(), 0);
  ASSERT_EQ(part->AddProductObjects(f), 0);
  // Without entries even the manager is left out; a list of unsupported entries still gets one.
  EXPECT_EQ(part->m_productSpecObjects.size(), 4u);
  EXPECT_EQ(*H(*part, 2).Attributes[9].Name, "_BOMRefLiterals");
}

TEST_F(BillOfMaterialTest, OutOfOrderAndBadRecordsAreRefused) {
  auto part = NewPart(0, 2);
  K7RFileProperties f;
  Fill(f, {{"a", 0}});
  // Nothing has been built yet, so both steps are refused instead of adding objects out of order.
  EXPECT_EQ(part->AddBomManagerObject(f), CCatV5Part::kProductBadState);
  EXPECT_EQ(part->AddBomPropertyObjects(f), CCatV5Part::kProductBadState);
  K7RFileProperties broken;
  broken.addedPropertyCount = 2;  // a count without an array
  ASSERT_EQ(part->BuildProductStructure(), 0);
  // The steps are called one by one here, in their required order, so that the state between them
  // can be tested.
  ASSERT_EQ(part->AddProductRootObject(f), 0);
  ASSERT_EQ(part->AddRepresentationBagObject(), 0);
  ASSERT_EQ(part->AddShapeRepresentationObject(), 0);
  // The refusal must leave the part unchanged, because the same step has to succeed with good
  // properties two lines further on.
  EXPECT_EQ(part->AddBomManagerObject(broken), CCatV5Part::kProductBadState);
  // The properties need their manager first, even when the record itself is good.
  EXPECT_EQ(part->AddBomPropertyObjects(f), CCatV5Part::kProductBadState);
  ASSERT_EQ(part->AddBomManagerObject(f), 0);
  EXPECT_EQ(part->AddBomPropertyObjects(broken), CCatV5Part::kProductBadState);
  ASSERT_EQ(part->AddBomPropertyObjects(f), 0);
  // The step may run once; a second call would add the same properties again.
  EXPECT_EQ(part->AddBomPropertyObjects(f), CCatV5Part::kProductBadState);
  // Four base objects, the manager and one property: none of the refused calls left an object
  // behind.
  EXPECT_EQ(part->m_productSpecObjects.size(), 6u);
}

}  // namespace
