// The product's parameter set and its literals, the added-property literals,
// the bills of material, the "Material" literal and the root's literal list.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catv5/K7RMaterial.h"
#include "catv5/catv5.h"
#include "core/document/CatiaV5File.h"
#include "product/CatV5Product.h"
#include "product/ProductStructureContainer.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"

namespace {


template <typename T>
T* Array(std::initializer_list<T> values) {
  T* p = static_cast<T*>(std::malloc(sizeof(T) * values.size()));
  std::size_t i = 0;
  for (const T& v : values) p[i++] = v;
  return p;
}

// A parameter of one value (or of the listed values) at current index 1.
void Integer(K7RParameter& p, const char* name, std::initializer_list<int> values, int magnitude = 0) {
  p.name = test::MallocCopy(name);
  p.magnitude = magnitude;
  p.value.count = static_cast<int>(values.size());
  p.value.intValues = Array(values);
  p.currentValue = 1;
}
void Real(K7RParameter& p, const char* name, std::initializer_list<double> values, int magnitude = 1) {
  p.name = test::MallocCopy(name);
  p.magnitude = magnitude;
  p.value.count = static_cast<int>(values.size());
  p.value.realValues = Array(values);
  p.currentValue = 1;
}
void Text(K7RParameter& p, const char* name, const char* value) {
  p.name = test::MallocCopy(name);
  p.magnitude = 3;
  p.value.count = 1;
  p.value.stringValues = static_cast<char**>(std::malloc(sizeof(char*)));
  p.value.stringValues[0] = test::MallocCopy(value);
  p.currentValue = 1;
}

// Added properties of a file-properties record.
void AddProperties(K7RFileProperties& properties, int count) {
  properties.addedProperties = static_cast<AddedPropertyEntry*>(std::calloc(count, sizeof(AddedPropertyEntry)));
  properties.addedPropertyCount = count;
}
void Property(K7RFileProperties& properties, int i, const char* name, int magnitude) {
  properties.addedProperties[i].name = test::MallocCopy(name);
  properties.addedProperties[i].magnitude = magnitude;
}

// The literal descriptor around a four-digit type code.
std::string Descriptor(const char* code) {
  return std::string("2E00000011038086F01C00006EF135DAEBC0000B71B707000000050009") + code +
         "0000000C000000000000000000000400000000";
}

class ProductParameterTest : public test::SessionTest {
protected:
  // The three fixed objects of a product named Engine; parameters makes the
  // root list its literals.
  void Fixed(int r, const K7RFileProperties* properties = nullptr, int parameterCount = 0) {
    product = std::make_unique<CCatV5Product>(out.File("p.CATProduct").c_str(), static_cast<K7RV5Rx>(r), false, false,
                                              nullptr, false);
    spec = std::make_unique<CProductSPEC>("D:\\cad\\Engine.CATProduct");
    spec->m_document = product.get();
    spec->m_document2 = product.get();
    ASSERT_EQ(spec->WriteCatalogManager(), 0);
    CCatiaV5File::ParameterSetRecord record;
    record.parameters = parameterCount > 0 ? parameters.data() : nullptr;
    record.count = parameterCount;
    ASSERT_EQ(spec->WriteRootProduct(properties, record), 0);
    ASSERT_EQ(spec->WriteRepresentationBag(), 0);
  }
  CCatiaV5File::ParameterSetRecord Record(int count) {
    CCatiaV5File::ParameterSetRecord record;
    record.parameters = parameters.data();
    record.count = count;
    return record;
  }
  const SpecObjectRecord& Header(int number) { return *spec->m_objects[number - 1]->Header; }
  const SpecObjectData& Data(int number) { return *spec->m_objects[number - 1]->Data; }
  const SpecObjectEntry& Entry(int number) { return *spec->m_objects[number - 1]; }
  int Id(const char* name) { return product->FindProductStructureName(name); }
  std::string Index(const char* name) { return product->EncodeLengthHex(Id(name)); }

  std::vector<K7RParameter> parameters = std::vector<K7RParameter>(8);
  std::unique_ptr<CCatV5Product> product;
  std::unique_ptr<CProductSPEC> spec;
};

// At V5R21 an integer and a real parameter: the set lists both, each literal
// carries its own descriptor and names its set.
TEST_F(ProductParameterTest, SetAndLiteralsAtR21) {
  Integer(parameters[0], "Count", {7});
  Real(parameters[1], "Width", {2.5});
  Fixed(11, nullptr, 2);
  EXPECT_EQ(spec->WriteParameterSet(Record(2), 2), 4);
  ASSERT_EQ(spec->m_objects.size(), 6u);

  const SpecObjectRecord& set = Header(4);
  EXPECT_EQ(set.Kind, 0);
  EXPECT_EQ(set.TypeName, "ParameterSet");
  EXPECT_EQ(set.TypeFlagsB, 8);
  EXPECT_EQ(set.SecondTypeName, "ParameterSet");
  EXPECT_EQ(set.ClassTag, "802C2A0000");
  EXPECT_EQ(set.Stamp1, "803DD96341");
  EXPECT_EQ(set.Stamp2, "803DD96341");
  EXPECT_EQ(set.LinkField, "803453D37D");
  EXPECT_EQ(set.HeaderFlags, 0x11);
  EXPECT_EQ(set.InstanceNumber, 1u);
  EXPECT_EQ(set.ObjectId, 4u);
  EXPECT_EQ(set.TypeDescriptor,
            "2E00000011038086F01C00006EF135DAEBC0000B71B707000000050009B1000000000C0000000000000000000004E53F5D37");
  EXPECT_EQ(set.TypeCatalogue, 6u);  // no linked documents, no optional containers
  EXPECT_EQ(set.TypeNameId, 3u);     // after "CATProduct1" and "3DIC"
  ASSERT_EQ(set.Attributes.size(), 1u);
  EXPECT_EQ(set.Attributes[0].TypeCode, "80AE170000E8E11A");
  EXPECT_EQ(set.Attributes[0].Value, "FEFEFE");
  EXPECT_EQ(Data(4).ClassSlot, 0x14u);
  EXPECT_EQ(Data(4).Path, "018483");
  ASSERT_EQ(Data(4).Attributes.size(), 1u);
  EXPECT_EQ(Data(4).Attributes[0].NameId, static_cast<std::uint32_t>(Id("Components")));
  EXPECT_EQ(Data(4).Attributes[0].TypeCode, "8381");
  EXPECT_EQ(Data(4).Attributes[0].Value, "86818781FE");

  const SpecObjectRecord& count = Header(5);
  EXPECT_EQ(count.Kind, 2);
  EXPECT_EQ(count.TypeName, "Count");
  EXPECT_EQ(count.TypeFlagsB, 8);
  EXPECT_EQ(count.SecondTypeName, "Integer");
  EXPECT_EQ(count.HeaderFlags, 0);
  EXPECT_EQ(count.InstanceNumber, 1u);
  EXPECT_EQ(count.ObjectId, 5u);
  EXPECT_EQ(count.DescriptorMode, 0xE5);
  EXPECT_EQ(count.TypeDescriptor, Descriptor("0400"));
  EXPECT_EQ(count.TypeCatalogue, 6u);
  EXPECT_EQ(count.TypeNameId, 4u);
  EXPECT_EQ(count.LiteralHex, "859D82");
  EXPECT_EQ(count.LiteralText, "Integer");
  EXPECT_EQ(count.ParameterInt, 7u);
  EXPECT_EQ(count.HasParameterInt, 1);
  ASSERT_EQ(count.Attributes.size(), 1u);
  EXPECT_EQ(count.Attributes[0].Name, "name");
  EXPECT_EQ(count.Attributes[0].TypeCode, "D1D9E8C012");
  EXPECT_EQ(count.Attributes[0].Text, "Count");
  EXPECT_EQ(count.Attributes[0].Value, "FEFE");
  EXPECT_EQ(Data(5).ClassSlot, 0x54u);
  EXPECT_EQ(Data(5).Path, "01858583");
  EXPECT_TRUE(Entry(5).Properties.empty());

  const SpecObjectRecord& width = Header(6);
  EXPECT_EQ(width.TypeDescriptor, Descriptor("0300"));
  EXPECT_EQ(width.TypeNameId, 5u);
  EXPECT_EQ(width.LiteralHex, "858882FEE60000000000000440");
  // The second "name" attribute refers to the name by its string id.
  EXPECT_FALSE(width.Attributes[0].Name.has_value());
  EXPECT_EQ(width.Attributes[0].NameId, static_cast<std::uint32_t>(Id("name")));
  EXPECT_EQ(Data(6).Path, "01868583");
}

// Below V5R17 the value follows "FE" and the flag word, the set's data part
// names its owner and the objects carry the three standard properties.
TEST_F(ProductParameterTest, OlderFormsAtR15) {
  Integer(parameters[0], "Count", {7});
  parameters[0].firstFlag = 1;
  Real(parameters[1], "Width", {2.5});
  Fixed(5, nullptr, 2);
  EXPECT_EQ(spec->WriteParameterSet(Record(2), 2), 4);
  const SpecObjectRecord& set = Header(4);
  EXPECT_FALSE(set.SecondTypeName.has_value());
  // The base number 6 follows the descriptor before V5R21.
  EXPECT_EQ(set.TypeDescriptor.substr(set.TypeDescriptor.size() - 2), "87");
  EXPECT_EQ(Data(4).ClassSlot, 0x34u);
  EXPECT_EQ(Data(4).Path, "83FE");
  EXPECT_EQ(Data(4).Attributes[0].Value, "8687FE");
  EXPECT_EQ(Entry(4).Properties.size(), 3u);

  const SpecObjectRecord& count = Header(5);
  EXPECT_EQ(count.TypeName, "Count");
  EXPECT_EQ(count.HeaderFlags, 1);
  EXPECT_EQ(count.TypeDescriptor, Descriptor("0400") + "87");
  EXPECT_EQ(count.LiteralHex, "FEAD9D82FE88");  // flag word 44 with the first option
  EXPECT_TRUE(count.Attributes.empty());
  EXPECT_EQ(Data(5).ClassSlot, 0x44u);
  EXPECT_EQ(Data(5).Path, product->EncodeLengthHex(product->FindPartSpecName("ParameterSet")) + "FEFE");
  ASSERT_EQ(Entry(5).Properties.size(), 3u);
  EXPECT_EQ(Entry(5).Properties[0].NameId, static_cast<std::uint32_t>(product->FindPartSpecAttributeName("CreationDate")));
  EXPECT_EQ(Entry(5).Properties[0].Value, "81");
  EXPECT_EQ(Entry(5).Properties[1].Value, "8F");
  EXPECT_EQ(Header(6).LiteralHex, "FE858882FEE60000000000000440");
}

// The flag words of the option flags.
TEST_F(ProductParameterTest, FlagWords) {
  const struct {
    unsigned char first, second;
    const char* prefix;
  } rows[] = {{0, 0, "85"}, {1, 0, "AD"}, {0, 1, "D154"}, {1, 1, "D17C"}};
  for (int i = 0; i < 4; ++i) {
    Integer(parameters[i], "P", {1});
    parameters[i].firstFlag = rows[i].first;
    parameters[i].secondFlag = rows[i].second;
  }
  Fixed(9, nullptr, 4);
  spec->WriteParameterSet(Record(4), 2);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Header(5 + i).LiteralHex, std::string(rows[i].prefix) + "9D82FE82") << i;
}

// Repeated names count up; a second integer refers to the first one's
// descriptor; booleans are written inverted; -2147483648 is 0 before V5R21.
TEST_F(ProductParameterTest, SequencesDescriptorsAndValues) {
  Real(parameters[0], "Length", {10.0}, 5);
  Real(parameters[1], "Length", {20.0}, 5);
  Integer(parameters[2], "Low", {INT_MIN});
  Integer(parameters[3], "High", {3});
  parameters[4].name = test::MallocCopy("On");
  parameters[4].magnitude = 2;
  parameters[4].value.type = 1;
  parameters[5].name = test::MallocCopy("Off");
  parameters[5].magnitude = 2;
  Fixed(7, nullptr, 6);
  spec->WriteParameterSet(Record(6), 2);
  // Both "name" attributes hold the bare name; the sequence is the number.
  EXPECT_EQ(Header(5).Attributes[0].Text, "Length");
  EXPECT_EQ(Header(6).Attributes[0].Text, "Length");
  EXPECT_EQ(Header(5).InstanceNumber, 1u);
  EXPECT_EQ(Header(6).InstanceNumber, 2u);
  EXPECT_EQ(Header(5).DescriptorMode, 0xE5);
  EXPECT_EQ(Header(6).DescriptorMode, 0xFD);
  EXPECT_EQ(Header(6).TypeDescriptor, product->EncodeIntHex(static_cast<int>(Header(5).TypeNameId)));
  EXPECT_EQ(Header(5).LiteralText, "LENGTH");
  EXPECT_EQ(Header(5).LiteralReal, 10.0);
  EXPECT_EQ(Header(7).LiteralHex, "859D82FE81");
  EXPECT_EQ(Header(7).DescriptorMode, 0xE5);
  EXPECT_EQ(Header(8).DescriptorMode, 0xFD);
  EXPECT_EQ(Header(8).LiteralHex, "859D82FE84");
  EXPECT_EQ(Header(9).LiteralHex, "859282");
  EXPECT_EQ(Header(9).ParameterInt, 0u);
  EXPECT_EQ(Header(10).ParameterInt, 1u);

  // From V5R21 the integer is the literal's value as given.
  Fixed(11, nullptr, 6);
  spec->WriteParameterSet(Record(6), 2);
  EXPECT_EQ(Header(7).LiteralHex, "859D82");
  EXPECT_EQ(Header(7).ParameterInt, static_cast<std::uint32_t>(INT_MIN));
}

// Range and list attributes; the closing "FE" stays on the last attribute.
TEST_F(ProductParameterTest, RangeAndListOfValues) {
  Real(parameters[0], "R", {1.0, 0.0, 2.0});
  parameters[0].rangeFlag = 1;
  parameters[0].lowerBound = 0.0;
  parameters[0].upperBound = -1.0;
  Integer(parameters[1], "I", {5, 1});
  parameters[2].name = test::MallocCopy("B");
  parameters[2].magnitude = 2;
  parameters[2].rangeFlag = 1;
  Fixed(10, nullptr, 3);
  spec->WriteParameterSet(Record(3), 2);
  const SpecObjectRecord& r = Header(5);
  ASSERT_EQ(r.Attributes.size(), 3u);
  EXPECT_EQ(r.Attributes[0].Value, "FE");
  EXPECT_EQ(r.Attributes[1].Name, "Range");
  EXPECT_EQ(r.Attributes[1].TypeCode, "89E8E007");
  EXPECT_EQ(r.Attributes[1].Value, "8581E8E7E9E7FEFE");
  EXPECT_EQ(r.Attributes[2].Name, "ListOfValues");
  EXPECT_EQ(r.Attributes[2].TypeCode, "82E8E007");
  EXPECT_EQ(r.Attributes[2].Value, "8481E7E8E6" + std::string("0000000000000040") + "FEFE");
  // Integers are listed as reals.
  EXPECT_EQ(Header(6).Attributes[1].Value, "8381E6" + std::string("0000000000001440") + "E7FEFE");
  // A boolean takes neither a range nor a list: its name closes the record.
  ASSERT_EQ(Header(7).Attributes.size(), 1u);
  EXPECT_EQ(Header(7).Attributes[0].Value, "FEFE");
}

// The release filter: magnitude 243 is skipped at V5R22 and written at V5R28;
// a set whose parameters are all skipped is still written, empty.
TEST_F(ProductParameterTest, ReleaseFilter) {
  Real(parameters[0], "Molar", {1.5}, 243);
  Fixed(12, nullptr, 1);
  EXPECT_EQ(spec->WriteParameterSet(Record(1), 2), 4);
  ASSERT_EQ(spec->m_objects.size(), 4u);
  EXPECT_EQ(Data(4).Attributes[0].TypeCode, "");
  EXPECT_EQ(Data(4).Attributes[0].Value, "FEFE");

  Fixed(18, nullptr, 1);
  spec->WriteParameterSet(Record(1), 2);
  ASSERT_EQ(spec->m_objects.size(), 5u);
  const SpecObjectRecord& literal = Header(5);
  EXPECT_EQ(literal.TypeName, "nls://LiteralsNLS/MOLARCONCENTRATION");
  EXPECT_EQ(literal.SecondTypeName, "Magnitude");
  EXPECT_EQ(literal.LiteralText, "Magnitude");
  EXPECT_EQ(literal.TypeDescriptor,
            "3B00000011038086F01C00006EF135DAEBC0000B71B7140000001200021011EAD4E400000F70452BC6F700000025"
            "000C000000000000000000000400000000");
  ASSERT_EQ(Entry(5).Properties.size(), 1u);
  EXPECT_EQ(Entry(5).Properties[0].Name, "CkeType");
  EXPECT_EQ(Entry(5).Properties[0].Value, "8F");
  EXPECT_EQ(Entry(5).Properties[0].Text, "MOLARCONCENTRATION");
}

// Two extended magnitudes share one descriptor; each names its own magnitude.
TEST_F(ProductParameterTest, ExtendedMagnitudesShareADescriptor) {
  Real(parameters[0], "A", {1.5}, 217);
  Real(parameters[1], "B", {2.5}, 218);
  Fixed(10, nullptr, 2);
  spec->WriteParameterSet(Record(2), 2);
  EXPECT_EQ(Header(5).DescriptorMode, 0xE5);
  EXPECT_EQ(Header(6).DescriptorMode, 0xFD);
  EXPECT_EQ(Entry(5).Properties[0].Text, "ELECTRICAL_CONDUCTIVITY");
  EXPECT_EQ(Entry(6).Properties[0].Text, "MAGNETIC_PERMEABILITY");
}

// Parameters whose current value cannot be read are left out of the set and
// the literals instead of being read out of range; long strings are kept whole.
TEST_F(ProductParameterTest, UnreadableValuesAndLongStrings) {
  Integer(parameters[0], "Zero", {1});
  parameters[0].currentValue = 0;
  Integer(parameters[1], "Past", {1});
  parameters[1].currentValue = 2;
  parameters[2].name = test::MallocCopy("Empty");  // a real without values
  parameters[2].magnitude = 1;
  parameters[2].currentValue = 1;
  const std::string text(60, 'x');
  Text(parameters[3], "Note", text.c_str());
  Fixed(5, nullptr, 4);
  spec->WriteParameterSet(Record(4), 2);
  ASSERT_EQ(spec->m_objects.size(), 5u);
  EXPECT_EQ(Data(4).Attributes[0].TypeCode, "8281");
  const SpecObjectRecord& note = Header(5);
  EXPECT_EQ(note.LiteralHex, "FE859382FE003C000000");
  EXPECT_EQ(note.ParameterText, text);
  EXPECT_EQ(note.HasParameterText, 1);
}

// The descriptor base number: linked documents plus 6 (8 with named views),
// plus 9 with materials, else 2 for sections and 2 for scenes.
TEST_F(ProductParameterTest, DescriptorBase) {
  Fixed(11);
  EXPECT_EQ(spec->LiteralDescriptorBase(), 6);
  product->m_hasCameras = 1;
  EXPECT_EQ(spec->LiteralDescriptorBase(), 8);
  product->m_hasSections = 1;
  product->m_hasScenes = 1;
  EXPECT_EQ(spec->LiteralDescriptorBase(), 12);
  product->m_hasMaterials = 1;
  EXPECT_EQ(spec->LiteralDescriptorBase(), 17);
}

// The first bill of material of a V5R16 product named Engine carries the full
// descriptor; a component's later one refers to it.
TEST_F(ProductParameterTest, BillOfMaterialNamesAndDescriptor) {
  K7RFileProperties properties;
  AddProperties(properties, 1);
  Property(properties, 0, "Mass", 1);
  Fixed(6, &properties);
  ASSERT_EQ(spec->WriteBomProperties(properties, 2, nullptr), 0);
  const SpecObjectRecord& bom = Header(4);
  EXPECT_EQ(bom.TypeName, "Engine-BOM-Properties");
  EXPECT_EQ(bom.ClassTag, "802C2A0000");
  EXPECT_EQ(bom.LinkField, "8099288B0E");
  EXPECT_EQ(bom.HeaderFlags, 0x14);
  EXPECT_EQ(bom.ObjectId, 4u);
  EXPECT_EQ(bom.TypeDescriptor,
            "2E000000110309DC64110000011835DC4AA7000000010700000005000918000000000C00000000000000000000040000000084");
  // The product-structure types' key 3 (84), as in CATIA-saved products.
  EXPECT_EQ(bom.TypeCatalogue, 3u);
  EXPECT_EQ(bom.Attributes[0].TypeCode, "E0EBE8E01A");
  EXPECT_EQ(bom.Attributes[0].Value, "FEFEFE");
  EXPECT_EQ(Data(4).ClassSlot, 0x34u);
  EXPECT_EQ(Data(4).Path, "83FE");
  EXPECT_EQ(Data(4).Attributes[0].TypeCode, "8281");
  EXPECT_EQ(Data(4).Attributes[0].Value, "86FE");
  EXPECT_EQ(Entry(4).Properties.size(), 3u);
  // The root's "_BOMRefLiterals" names the bill of material.
  const auto& links = Data(2).Attributes;
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(links[1].NameId, static_cast<std::uint32_t>(Id("_BOMRefLiterals")));
  EXPECT_EQ(links[1].TypeCode, "85");
  // The literal of the real property follows it, owned by it.
  EXPECT_EQ(Header(5).TypeName, "Mass");
  EXPECT_EQ(Data(5).Path, "85FEFE");

  ASSERT_EQ(spec->WriteBomProperties(properties, 3, "Bolt"), 0);
  const SpecObjectRecord& second = Header(6);
  EXPECT_EQ(second.TypeName, "Bolt-BOM-Properties");
  EXPECT_EQ(second.DescriptorMode, 0xFD);
  EXPECT_EQ(second.TypeDescriptor, product->EncodeIntHex(static_cast<int>(bom.TypeNameId)));
  EXPECT_EQ(second.LinkField, "FE");
  EXPECT_EQ(second.LinkByte, 0xF6);
  EXPECT_EQ(second.LinkText, "2258615400000D344DE3649F00000698");
  EXPECT_EQ(second.TypeCatalogue, 0u);
  // The owner link of the representation bag is not there: nothing is overwritten.
  EXPECT_EQ(Data(3).Attributes.size(), 0u);
  EXPECT_EQ(spec->WriteBomProperties(properties, 40, "X"), kProductSpecBuildFailed);
}

// Supported properties by release: at V5R20 a magnitude of 300 is left out.
TEST_F(ProductParameterTest, BillOfMaterialReleaseFilter) {
  K7RFileProperties properties;
  AddProperties(properties, 3);
  Property(properties, 0, "A", 0);
  Property(properties, 1, "B", 300);
  Property(properties, 2, "C", 1);
  Fixed(10, &properties);
  spec->WriteBomProperties(properties, 2, nullptr);
  EXPECT_EQ(Header(4).SecondTypeName, "BOMManager");
  EXPECT_EQ(Header(4).TypeFlagsB, 4);
  EXPECT_EQ(Data(4).ClassSlot, 0x12u);
  EXPECT_EQ(Data(4).Path, product->EncodeIntHex(static_cast<int>(Header(4).TypeNameId)) + "83");
  EXPECT_EQ(Data(4).Attributes[0].TypeCode, "8381");
  EXPECT_EQ(Data(4).Attributes[0].Value, "86818781FE");
  EXPECT_EQ(spec->m_objects.size(), 6u);

  // None supported: an empty list and no literal.
  K7RFileProperties none;
  AddProperties(none, 1);
  Property(none, 0, "Z", 400);
  Fixed(11, &none);
  spec->WriteBomProperties(none, 2, nullptr);
  EXPECT_EQ(Data(4).Path, "01" + product->EncodeIntHex(static_cast<int>(Header(4).TypeNameId)) + "83");
  EXPECT_EQ(Data(4).Attributes[0].TypeCode, "8181");
  EXPECT_EQ(Data(4).Attributes[0].Value, "FE");
  EXPECT_EQ(spec->m_objects.size(), 4u);
}

// With parameters the root's "_BOMRefLiterals" is its third data attribute.
TEST_F(ProductParameterTest, BillOfMaterialLinkAfterTheLiteralList) {
  K7RFileProperties properties;
  AddProperties(properties, 1);
  Property(properties, 0, "A", 0);
  Integer(parameters[0], "Count", {1});
  Fixed(11, &properties, 1);
  spec->WriteBomProperties(properties, 2, nullptr);
  const auto& links = Data(2).Attributes;
  ASSERT_EQ(links.size(), 4u);
  EXPECT_EQ(links[1].TypeCode, "");  // "_AttrForLiterals"
  EXPECT_EQ(links[2].TypeCode, "85");
}

// Added-property literals: the descriptor shared with the parameters, the
// inverted boolean and the value forms by release.
TEST_F(ProductParameterTest, AddedPropertyLiterals) {
  Integer(parameters[0], "Count", {1});
  K7RFileProperties properties;
  AddProperties(properties, 2);
  Property(properties, 0, "N", 0);
  properties.addedProperties[0].value.intValue = 3;
  Property(properties, 1, "Flag", 2);
  Fixed(11, &properties, 1);
  spec->WriteParameterSet(Record(1), 2);  // objects 4 and 5
  spec->WriteAddedPropertyLiterals(properties, 9);
  const SpecObjectRecord& n = Header(6);
  EXPECT_EQ(n.Kind, 2);
  EXPECT_EQ(n.DescriptorMode, 0xFD);
  EXPECT_EQ(n.HeaderFlags, 4);
  EXPECT_EQ(n.TypeDescriptor, product->EncodeIntHex(static_cast<int>(Header(5).TypeNameId)));
  EXPECT_EQ(n.LiteralHex, "859D82FE84");
  EXPECT_EQ(n.InstanceNumber, 0u);
  EXPECT_EQ(n.TypeFlagsB, 0);
  EXPECT_EQ(n.SecondTypeName, "Integer");
  EXPECT_EQ(Data(6).ClassSlot, 0x14u);
  EXPECT_EQ(Data(6).Path, "01" + product->EncodeIntHex(static_cast<int>(n.TypeNameId)) + "8A");
  const SpecObjectRecord& flag = Header(7);
  EXPECT_EQ(flag.DescriptorMode, 0xE5);
  EXPECT_EQ(flag.LiteralHex, "859282");
  EXPECT_EQ(flag.LiteralText, "Boolean");
  EXPECT_EQ(flag.ParameterInt, 1u);
}

TEST_F(ProductParameterTest, AddedPropertyValueForms) {
  K7RFileProperties properties;
  AddProperties(properties, 3);
  Property(properties, 0, "S1", 3);
  properties.addedProperties[0].value.textValue = test::MallocCopy("Steel");
  Property(properties, 1, "S2", 3);
  properties.addedProperties[1].value.textValue = test::MallocCopy("Steel");
  Property(properties, 2, "F", 1);
  properties.addedProperties[2].value.realValue = 2.5;
  Fixed(5, &properties);
  spec->WriteAddedPropertyLiterals(properties, 4);
  // Below V5R17 the value is inside the type text.
  EXPECT_EQ(Header(4).TypeDescriptor, Descriptor("0500") + "87" + "FE859382FE06537465656C");
  EXPECT_GE(Id("Steel"), 0);
  EXPECT_EQ(Header(5).TypeDescriptor, product->EncodeIntHex(static_cast<int>(Header(4).TypeNameId)) + "FE859382FE" +
                                          Index("Steel"));
  EXPECT_EQ(Header(6).TypeDescriptor, Descriptor("0300") + "87" + "FE858882FEE60000000000000440");
  EXPECT_EQ(Data(4).ClassSlot, 0x44u);
  EXPECT_EQ(Data(4).Path, "85FEFE");
  EXPECT_EQ(Entry(4).Properties.size(), 3u);

  // At V5R22 the first real names its magnitude; a later one writes "FE".
  K7RFileProperties reals;
  AddProperties(reals, 2);
  Property(reals, 0, "F1", 1);
  reals.addedProperties[0].value.realValue = 1.0;
  Property(reals, 1, "F2", 1);
  Fixed(12, &reals);
  spec->WriteAddedPropertyLiterals(reals, 4);
  EXPECT_EQ(Header(4).LiteralHex, "858882" + Index("Real") + "E7");
  EXPECT_EQ(Header(5).LiteralHex, "858882FEE8");
}

// The "Material" literal by release.
TEST_F(ProductParameterTest, MaterialLiteral) {
  const std::string descriptor =
      "2E00000011038086F01C00006EF135DAEBC0000B71B70700000005000905000000000C00000000000000000000046EA95E36";
  Fixed(3);
  EXPECT_EQ(spec->WriteMaterialLiteral(2, "Steel", 15), 4);
  const SpecObjectRecord& h = Header(4);
  EXPECT_EQ(h.TypeName, "Material");
  EXPECT_EQ(h.Kind, 2);
  EXPECT_EQ(h.ClassTag, "8036CCE739");
  EXPECT_EQ(h.Stamp1, "8008734749");
  EXPECT_EQ(h.Stamp2, "81");
  EXPECT_EQ(h.LinkField, "FE");
  EXPECT_EQ(h.LinkByte, 0xF6);
  EXPECT_EQ(h.LinkText, "0000000000001220460124670000138E");
  EXPECT_EQ(h.TypeDescriptor, descriptor + "90" + "FE849382FE06537465656C");
  EXPECT_EQ(h.TypeCatalogue, 15u);
  EXPECT_EQ(Data(4).ClassSlot, 0x34u);
  EXPECT_EQ(Data(4).Path, "83FEFE");
  ASSERT_EQ(Entry(4).Properties.size(), 3u);
  EXPECT_EQ(Entry(4).Properties[0].Name, "CreationDate");
  EXPECT_EQ(Entry(4).Properties[1].Value, "81");
  // A name already in the table is referred to by its id.
  Fixed(3);
  product->AddProductStructureName("Steel");
  spec->WriteMaterialLiteral(2, "Steel", 15);
  EXPECT_EQ(Header(4).TypeDescriptor, descriptor + "90" + "FE849382FE" + Index("Steel"));

  Fixed(9);
  spec->WriteMaterialLiteral(2, nullptr, 15);
  EXPECT_EQ(Header(4).TypeDescriptor, descriptor + "8A");
  EXPECT_EQ(Header(4).LiteralHex, "849382FE");
  EXPECT_EQ(Header(4).LiteralText, "New Material");
  EXPECT_EQ(Header(4).SecondTypeName, "String");
  EXPECT_EQ(Data(4).ClassSlot, 0x12u);
  EXPECT_EQ(Data(4).Path, product->EncodeIntHex(static_cast<int>(Header(4).TypeNameId)) +
                              product->EncodeLengthHex(product->FindPartSpecName("CATProduct1")));

  Fixed(11);
  spec->WriteMaterialLiteral(2, "Steel", 15);
  EXPECT_EQ(Header(4).TypeDescriptor, descriptor);
  // A second literal refers to the first one's descriptor.
  spec->WriteMaterialLiteral(2, "Brass", 15);
  EXPECT_EQ(Header(5).DescriptorMode, 0xFD);
  EXPECT_EQ(Header(5).TypeDescriptor, product->EncodeIntHex(static_cast<int>(Header(4).TypeNameId)));
  EXPECT_EQ(Header(5).LiteralHex, "849382FE");
}

// The root's literal list: A = 40 and B = 41.
TEST_F(ProductParameterTest, RootLiteralList) {
  Integer(parameters[0], "Count", {1});
  const struct {
    int r, a, b;
    const char* code;
    bool materialAttribute;
  } rows[] = {{7, 40, 41, "8381AA81A981", true}, {6, 40, 41, "8381AAA9", true}, {7, -1, 41, "8281AA81", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.r);
    Fixed(row.r, nullptr, 1);
    const std::size_t before = Data(2).Attributes.size();
    ASSERT_EQ(spec->AddMaterialLiteral(row.a, row.b), 0);
    const auto& links = Data(2).Attributes;
    EXPECT_EQ(links[1].NameId, static_cast<std::uint32_t>(Id("_AttrForLiterals")));
    EXPECT_EQ(links[1].TypeCode, row.code);
    EXPECT_EQ(links.size(), before + (row.materialAttribute ? 1 : 0));
    if (row.materialAttribute) {
      EXPECT_EQ(links[links.size() - 2].Name, "MaterialLiteral");
      EXPECT_EQ(links[links.size() - 2].Value, "A9");
    }
  }
  // Without the literal list nothing is changed.
  Fixed(7);
  EXPECT_EQ(spec->AddMaterialLiteral(-1, 41), kProductSpecBuildFailed);
  EXPECT_EQ(spec->AddMaterialLiteral(-1, -1), 0);
}

// Closing products with parameters and added properties: the file is complete
// and the reader reads every stream of it.
TEST_F(ProductParameterTest, ClosedProductsReadBack) {
  for (int r : {0, 3, 5, 7, 9, 11, 13, 18}) {
    SCOPED_TRACE(r);
    CCatiaV5Session::TerminateV5Session();
    CCatiaV5Session::InitializeV5Session();
    module = CCatiaV5Session::GetSessionObject();
    ASSERT_EQ(module->InitializeCATProduct(static_cast<K7RV5Rx>(r)), 0);
    std::string path = out.File("params" + std::to_string(r) + ".CATProduct");
    ASSERT_GT(module->CreateV5File(path.data(), false), 0);
    std::vector<K7RParameter> host(3);
    Integer(host[0], "Count", {4, 5});
    Real(host[1], "Length", {12.5}, 5);
    Text(host[2], "Note", "hello");
    K7RParameterSet set;
    set.parameters = host.data();
    set.count = 3;
    ASSERT_EQ(module->SetParameterDetails(set), 0);
    auto* work = dynamic_cast<CCatV5Product*>(WorkPartDocument());
    ASSERT_NE(work, nullptr);
    work->m_fileProperties = std::make_unique<K7RFileProperties>();
    AddProperties(*work->m_fileProperties, 2);
    Property(*work->m_fileProperties, 0, "Supplier", 3);
    work->m_fileProperties->addedProperties[0].value.textValue = test::MallocCopy("ACME");
    Property(*work->m_fileProperties, 1, "Mass", 1);
    set.parameters = nullptr;
    set.count = 0;
    ASSERT_EQ(module->CloseV5File(0), 1);

    V5FileContext c;
    V5FileInitContext(&c, 0);
    ASSERT_EQ(V5FileOpen(path.c_str(), &c, 1), 0);
    std::string structure;
    for (int i = 0; i < V5FileStreamCount(&c); ++i) {
      char name[kV5NameBufferSize] = {};
      unsigned char* data = nullptr;
      const int size = V5FileReadStream(i, name, &data, &c);
      EXPECT_GE(size, 0) << name;
      if (std::string(name) == "CATProdCont" && data != nullptr) {
        structure.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
      }
      std::free(data);
    }
    V5FileClose(&c);
    EXPECT_NE(structure.find("ParameterSet"), std::string::npos);
    EXPECT_NE(structure.find("-BOM-Properties"), std::string::npos);
    EXPECT_NE(structure.find("Supplier"), std::string::npos);
  }
}

}  // namespace

namespace {

// A foreign component's added properties become its bill of material, named
// after its file when the properties carry no part number.
TEST_F(ProductParameterTest, ComponentBillOfMaterialAtClose) {
  for (int r : {4, 8, 12}) {
    SCOPED_TRACE(r);
    CCatiaV5Session::TerminateV5Session();
    CCatiaV5Session::InitializeV5Session();
    module = CCatiaV5Session::GetSessionObject();
    ASSERT_EQ(module->InitializeCATProduct(static_cast<K7RV5Rx>(r)), 0);
    std::string path = out.File("bom" + std::to_string(r) + ".CATProduct");
    ASSERT_GT(module->CreateV5File(path.data(), false), 0);
    auto* work = dynamic_cast<CCatV5Product*>(WorkPartDocument());
    ASSERT_NE(work, nullptr);
    ASSERT_EQ(work->LinkExistingComponent(out.File("bolt.igs").c_str(), nullptr, 0), 1);
    K7RFileProperties properties;
    AddProperties(properties, 1);
    Property(properties, 0, "Supplier", 0);
    ASSERT_EQ(module->SetComponentProductProp(1, &properties), 0);
    ASSERT_EQ(module->CloseV5File(0), 1);

    V5FileContext c;
    V5FileInitContext(&c, 0);
    ASSERT_EQ(V5FileOpen(path.c_str(), &c, 1), 0);
    std::string structure;
    for (int i = 0; i < V5FileStreamCount(&c); ++i) {
      char name[kV5NameBufferSize] = {};
      unsigned char* data = nullptr;
      const int size = V5FileReadStream(i, name, &data, &c);
      if (std::string(name) == "CATProdCont" && data != nullptr) {
        structure.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
      }
      std::free(data);
    }
    V5FileClose(&c);
    EXPECT_NE(structure.find("bolt-BOM-Properties"), std::string::npos);
    EXPECT_NE(structure.find("Supplier"), std::string::npos);
  }
}

}  // namespace

namespace {

// List strings: below V5R17 inline, a text too long for its length byte in the
// long form; from V5R17 by their string ids.
TEST_F(ProductParameterTest, ListStrings) {
  const std::string longText(60, 'y');
  for (int r : {5, 7}) {
    SCOPED_TRACE(r);
    std::vector<K7RParameter> own(1);
    K7RParameter& p = own[0];
    p.name = test::MallocCopy("Choice");
    p.magnitude = 3;
    p.value.count = 2;
    p.value.stringValues = static_cast<char**>(std::malloc(2 * sizeof(char*)));
    p.value.stringValues[0] = test::MallocCopy("ab");
    p.value.stringValues[1] = test::MallocCopy(longText.c_str());
    p.currentValue = 1;
    Fixed(r, nullptr, 1);
    CCatiaV5File::ParameterSetRecord record;
    record.parameters = own.data();
    record.count = 1;
    spec->WriteParameterSet(record, 2);
    const SpecObjectRecord& h = Header(5);
    const SpecAttributeRecord& list = h.Attributes.back();
    EXPECT_EQ(list.Name, "ListOfValues");
    EXPECT_EQ(list.TypeCode, "82E8E012");
    if (r == 5) {
      std::string hex;
      for (int i = 0; i < 60; ++i) hex += "79";
      EXPECT_EQ(list.Value, "8381" + std::string("036162") + "003C000000" + hex + "FE");
      // Every list string is registered, so the current one is referred to by its id.
      EXPECT_EQ(h.LiteralHex, "FE859382FE" + Index("ab"));
    } else {
      EXPECT_EQ(list.Value, "8381" + Index("ab") + Index(longText.c_str()) + "FEFE");
      EXPECT_EQ(h.LiteralText, "ab");
    }
  }
}

}  // namespace

namespace {

// A material on the product itself: its "Material" literal and the parameter
// set are listed on the root, which also names the literal.
TEST_F(ProductParameterTest, ProductMaterialLiteralAtClose) {
  for (int r : {3, 7, 11}) {
    SCOPED_TRACE(r);
    CCatiaV5Session::TerminateV5Session();
    CCatiaV5Session::InitializeV5Session();
    module = CCatiaV5Session::GetSessionObject();
    ASSERT_EQ(module->InitializeCATProduct(static_cast<K7RV5Rx>(r)), 0);
    std::string path = out.File("material" + std::to_string(r) + ".CATProduct");
    ASSERT_GT(module->CreateV5File(path.data(), false), 0);
    std::vector<K7RParameter> host(1);
    Integer(host[0], "Count", {4});
    K7RParameterSet set;
    set.parameters = host.data();
    set.count = 1;
    ASSERT_EQ(module->SetParameterDetails(set), 0);
    set.parameters = nullptr;
    set.count = 0;
    auto* work = dynamic_cast<CCatV5Product*>(WorkPartDocument());
    ASSERT_NE(work, nullptr);
    K7RMaterial paint;
    paint.name = test::MallocCopy("Paint");
    ASSERT_EQ(work->StoreComponentMaterial(0, paint), 0);
    ASSERT_EQ(module->CloseV5File(0), 1);

    V5FileContext c;
    V5FileInitContext(&c, 0);
    ASSERT_EQ(V5FileOpen(path.c_str(), &c, 1), 0);
    std::string structure;
    for (int i = 0; i < V5FileStreamCount(&c); ++i) {
      char name[kV5NameBufferSize] = {};
      unsigned char* data = nullptr;
      const int size = V5FileReadStream(i, name, &data, &c);
      if (std::string(name) == "CATProdCont" && data != nullptr) {
        structure.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
      }
      std::free(data);
    }
    V5FileClose(&c);
    EXPECT_NE(structure.find("MaterialLiteral"), std::string::npos);
    EXPECT_NE(structure.find("Paint"), std::string::npos);
    EXPECT_NE(structure.find("ParameterSet"), std::string::npos);
  }
}

}  // namespace
