/*
 * Checks the building blocks from which the material objects are assembled: type records, link
 * numbers, name and type registration, class slots, identifier fields and the begin and finish
 * steps. The helpers work through a target wrapped around a part and keep their state in that
 * part, so a second call with the same name gives another result than the first. Failed look-ups
 * do not stop the writing; they yield a marker value and raise a counter, which the tests read
 * along with the bytes. Release-dependent helpers are run on both sides of each change.
 */
#include "tests/materials/MaterialFixture.h"

using namespace catv5::materials;
using namespace material_test;

namespace {

class MaterialSkeletonTest : public MaterialTest {};

// The material dictionary's record of type 5 with trailer C2A6D63A, byte by byte.
constexpr const char* kNewMaterialRecord =
    "2E000000"                          // 46: the length of the rest
    "1103"                              //
    "690B9E1600001C2335DD39050004C6F9"  // the dictionary's document id
    "07000000"                          // 7
    "05"                                //
    "0009"                              //
    "05000000"                          // the type number
    "000C"                              //
    "00000000000000000000"              // ten zero bytes
    "04"                                //
    "C2A6D63A";                         // the trailer

}  // namespace

// The length field leaves out its own four bytes: 50 in total gives 46, or 2E. The link number is
// not part of the record and is added when an object's type is set.
TEST_F(MaterialSkeletonTest, NewTypeRecordLayout) {
  const std::string record = NewTypeRecord({MaterialDictionary::Material, 5, "C2A6D63A"});
  EXPECT_EQ(record, kNewMaterialRecord);
  EXPECT_EQ(record.size(), 100u);  // 50 bytes
  // The inline form puts the mode byte E5 in front, which an object header keeps in a separate
  // field.
  EXPECT_EQ(InlineTypeRecord({MaterialDictionary::Material, 5, "C2A6D63A"}), std::string("E5") + kNewMaterialRecord);
  // A type number above one byte keeps its four little-endian bytes.
  EXPECT_EQ(NewTypeRecord({MaterialDictionary::Literals, 0x341, "00000000"}).substr(58, 8), "41030000");

  // The document id starts at byte 6, after the length and two more bytes, hence hex offset 12 and
  // 32 digits below. The type number sits at byte 29, hence offset 58 above.
  struct Case {
    MaterialDictionary dictionary;
    const char* id;
  };
  const Case cases[] = {
      {MaterialDictionary::ObjectSpecs, "AC9606A2000001F53769F5C900000001"},
      {MaterialDictionary::Material, "690B9E1600001C2335DD39050004C6F9"},
      {MaterialDictionary::MaterialExtension, "80A9235500001388388C53D800072D45"},
      {MaterialDictionary::AnalysisMaterial, "80926F310000263D38A3DB44000A0813"},
      {MaterialDictionary::Drafting, "5F9B5476000000DE35EFA7BF00000001"},
      {MaterialDictionary::Literals, "8086F01C00006EF135DAEBC0000B71B7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DictionaryDocumentId(c.dictionary), std::string(c.id));
    EXPECT_EQ(NewTypeRecord({c.dictionary, 1, "00000000"}).substr(12, 32), c.id);
  }
}

// Most numbers are the base less a fixed distance: with base 18 the Material dictionary is 18 - 4
// = 14 and the first catalog link 18 - 8 = 10. Literals stays 9 whatever the base is.
TEST_F(MaterialSkeletonTest, PartLinkNumbersFollowTheMaterialLinkBase) {
  auto part = LinkedPart(3);
  ASSERT_EQ(part->MaterialLinkBase(), kLinkBase);
  PartMaterialTarget target(*part);
  EXPECT_EQ(target.LinkNumber(MaterialDictionary::ObjectSpecs), 13);
  EXPECT_EQ(target.LinkNumber(MaterialDictionary::Material), 14);
  EXPECT_EQ(target.LinkNumber(MaterialDictionary::MaterialExtension), 15);
  EXPECT_EQ(target.LinkNumber(MaterialDictionary::AnalysisMaterial), 16);
  EXPECT_EQ(target.LinkNumber(MaterialDictionary::Drafting), 17);
  EXPECT_EQ(target.LinkNumber(MaterialDictionary::Literals), 9);
  EXPECT_EQ(target.LinkNumber(MaterialLink::CatalogFirst), 10);
  EXPECT_EQ(target.LinkNumber(MaterialLink::CatalogSecond), 11);
  EXPECT_EQ(target.LinkNumber(MaterialLink::CatalogThird), 12);
  EXPECT_EQ(target.LinkNumber(MaterialLink::Unloadable), 18);
  EXPECT_EQ(part->m_materialLookupMisses, 0);

  // Without the links the base is -1: the number is written as it comes, and
  // the broken order is recorded.
  auto unlinked = MaterialPart(3);
  PartMaterialTarget bare(*unlinked);
  EXPECT_EQ(bare.LinkNumber(MaterialDictionary::Literals), 9);
  EXPECT_EQ(unlinked->m_materialLookupMisses, 0);
  // Base -1 less 4 gives -5. The number is still returned, so the miss counter is what reveals
  // that the links were not added first.
  EXPECT_EQ(bare.LinkNumber(MaterialDictionary::Material), -5);
  EXPECT_EQ(unlinked->m_materialLookupMisses, 1);
}

// Three separate lists are involved: strings with ids from 52, types numbered from 1 and object
// names from 130. Registering a type or an object key therefore leaves the string table alone.
TEST_F(MaterialSkeletonTest, FirstUseInlineLaterById) {
  auto part = LinkedPart(3);
  PartMaterialTarget target(*part);
  const MaterialType type = {MaterialDictionary::Material, 5, "C2A6D63A"};

  SpecObjectRecord first;
  SetObjectName(target, first, "Foo");
  SetObjectType(target, first, "FooType", type);
  EXPECT_EQ(first.TypeName, "Foo");
  EXPECT_EQ(first.NameId, 0u);
  EXPECT_EQ(first.DescriptorMode, 0xE5);
  EXPECT_EQ(first.TypeDescriptor, std::string(kNewMaterialRecord) + "8F");  // link 14
  EXPECT_EQ(part->FindMaterialString("Foo"), 52);
  EXPECT_EQ(part->FindMaterialTypeName("FooType"), 1);
  EXPECT_EQ(part->FindMaterialObjectName("FooType"), 130);

  SpecObjectRecord second;
  SetObjectName(target, second, "Foo");
  // The type is already known, so just its number is written, 0x81 + 1 = 82. The extra key files
  // this object under a name of its own, which lets several objects of one type be found
  // separately.
  SetObjectType(target, second, "FooType", type, "OtherKey");
  EXPECT_EQ(second.TypeName, std::nullopt);
  EXPECT_EQ(second.NameId, 52u);
  EXPECT_EQ(second.DescriptorMode, 0xFD);
  EXPECT_EQ(second.TypeDescriptor, "82");
  EXPECT_GE(part->FindMaterialObjectName("OtherKey"), 130);
  EXPECT_EQ(Strings(*part), (std::vector<std::string>{"Foo"}));

  // Attributes register their names the same way; the data-part form only looks up.
  SpecAttributeRecord a1 = NamedAttribute(target, "Bar", "81E8D412", "FE");
  SpecAttributeRecord a2 = NamedAttribute(target, "Bar", "81E8D412", "FE");
  // This form registers nothing, so it depends on an earlier attribute having added the name. Here
  // Bar has id 53, right after Foo.
  SpecAttributeRecord a3 = IdAttribute(target, "Bar", "8481", "");
  EXPECT_EQ(a1.Name, "Bar");
  EXPECT_EQ(a2.Name, std::nullopt);
  EXPECT_EQ(a2.NameId, 53u);
  EXPECT_EQ(a3.NameId, 53u);
  EXPECT_EQ(part->m_materialLookupMisses, 0);
}

// A missing key gives -1, seen as 80FFFFFFFF in encoded text and as 0xFFFFFFFF in a numeric id.
// Each failed look-up counts once, so three calls make 3.
TEST_F(MaterialSkeletonTest, ALookedUpKeyThatIsMissingIsRecorded) {
  auto part = LinkedPart(3);
  PartMaterialTarget target(*part);
  SpecObjectRecord header;
  SetObjectTypeById(target, header, "NeverRegistered");
  EXPECT_EQ(header.DescriptorMode, 0xFD);
  EXPECT_EQ(header.TypeDescriptor, "80FFFFFFFF");
  SetObjectNameById(target, header, "NeverAdded");
  EXPECT_EQ(header.NameId, 0xFFFFFFFFu);
  EXPECT_EQ(IdAttribute(target, "NoSuchName", "", "").NameId, 0xFFFFFFFFu);
  EXPECT_EQ(part->m_materialLookupMisses, 3);

  // The catalog properties need the names the catalog registers.
  SpecObjectEntry entry;
  AppendCatalogProperties(target, entry);
  EXPECT_EQ(PropertyRows(entry),
            (std::vector<std::string>{"#4294967295|81", "#4294967295|81", "#4294967295|81"}));
  // Three property names are looked up and none is registered, which adds three misses to the
  // earlier three. The rows are still appended.
  EXPECT_EQ(part->m_materialLookupMisses, 6);
}

// The helpers differ in what they do with the string table: the plain one registers on first use,
// the inline one adds an entry each time, and the other two just look up.
TEST_F(MaterialSkeletonTest, LateTypeNamesFromReleaseNine) {
  for (int r : {8, 9, 18}) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = LinkedPart(r);
    PartMaterialTarget target(*part);
    SpecObjectRecord first, second, inlined, byId, missing;
    SetLateTypeName(target, first, 6, 12, "Late");
    SetLateTypeName(target, second, 0, 8, "Late");
    SetInlineLateTypeName(target, inlined, 1, 4, "Late");
    SetOwnLateTypeName(target, byId, 0, 4, "Late");
    SetLateTypeNameById(target, missing, 0, 4, "Absent");
    // Before release index 9 the helpers leave the header and the table untouched. Even the absent
    // name causes no miss, so callers need no release check of their own.
    if (r < 9) {
      for (const SpecObjectRecord* h : {&first, &second, &inlined, &byId, &missing}) {
        EXPECT_EQ(h->TypeFlagsA, 0);
        EXPECT_EQ(h->TypeFlagsB, 0);
        EXPECT_EQ(h->SecondTypeName, std::nullopt);
        EXPECT_EQ(h->TypeNameId, 0u);
      }
      EXPECT_TRUE(Strings(*part).empty());
      EXPECT_EQ(part->m_materialLookupMisses, 0);
      continue;
    }
    EXPECT_EQ(first.TypeFlagsA, 6);
    EXPECT_EQ(first.TypeFlagsB, 12);
    EXPECT_EQ(first.SecondTypeName, "Late");
    EXPECT_EQ(second.TypeFlagsB, 8);
    // The first call registered the name as id 52, so the second one writes the id and leaves the
    // text unset.
    EXPECT_EQ(second.SecondTypeName, std::nullopt);
    EXPECT_EQ(second.TypeNameId, 52u);
    // Always inline, and listed again.
    EXPECT_EQ(inlined.SecondTypeName, "Late");
    EXPECT_EQ(inlined.TypeFlagsA, 1);
    // The inline call added a second entry with id 53, yet the look-up below still answers 52, the
    // first match.
    EXPECT_EQ(Strings(*part), (std::vector<std::string>{"Late", "Late"}));
    // The part looks an object's own name up.
    EXPECT_EQ(byId.SecondTypeName, std::nullopt);
    EXPECT_EQ(byId.TypeNameId, 52u);
    EXPECT_EQ(missing.TypeNameId, 0xFFFFFFFFu);
    // Just the absent name counts as a miss; the other calls either register the name or find it.
    EXPECT_EQ(part->m_materialLookupMisses, 1);
  }
}

TEST_F(MaterialSkeletonTest, ReleaseSwitches) {
  struct Case {
    int r;
    std::uint32_t slot;
    const char* typeIdPrefix;
    const char* terminator;
    const char* list;
  };
  // Class key 13 is the first material class slot: 52 + 16.
  const Case cases[] = {
      {0, 68, "", "FEFE", "868788FE"},        {1, 68, "", "FEFE", "868788FE"},
      {2, 68, "", "FEFE", "868788FE"},        {3, 68, "", "FEFE", "868788FE"},
      {4, 68, "", "FEFE", "868788FE"},        {5, 68, "", "FEFE", "868788FE"},
      {6, 68, "", "FEFE", "868788FE"},        {7, 68, "", "FE", "868187818881FE"},
      {8, 18, "82", "", "868187818881FE"},    {9, 18, "82", "", "868187818881FE"},
      {10, 18, "82", "", "868187818881FE"},   {18, 18, "82", "", "868187818881FE"},
  };
  // Slots, prefix, terminator and list form change at different indexes: the terminator shrinks at
  // 7 and vanishes at 8, while the list gains an 81 after each number from 7 and keeps its closing
  // FE throughout.
  for (const Case& c : cases) {
    SCOPED_TRACE("release " + std::to_string(c.r));
    auto part = LinkedPart(c.r);
    PartMaterialTarget target(*part);
    // The catalog properties refer to these names by position, so they must be added in this order
    // to become ids 1, 2 and 3. Without them the look-ups below would count as misses.
    for (const char* name : {"CreationDate", "Identifier", "OwnerName"}) part->AddMaterialAttributeName(name);
    part->AddMaterialTypeName("Registered");

    SpecObjectData data;
    SetClassSlot(target, data, 13, kFeatureSlotBase, kFeatureSlot);
    EXPECT_EQ(data.ClassSlot, c.slot);
    EXPECT_EQ(TypeIdPrefix(target, "Registered"), c.typeIdPrefix);
    EXPECT_EQ(DataTerminator(*target.Traits()), std::string(c.terminator));
    // Starts at object 5 and covers three numbers: 5, 6 and 7 become 86, 87 and 88.
    EXPECT_EQ(ObjectNumberList(target, 5, 3), c.list);

    SpecObjectEntry entry;
    AppendCatalogProperties(target, entry);
    EXPECT_EQ(PropertyRows(entry), CatalogPropertyRows(c.r));
    EXPECT_EQ(part->m_materialLookupMisses, 0);
  }

  // Parameters take base 1 up to release index 7 and slot 22 from 8.
  auto early = LinkedPart(7);
  PartMaterialTarget earlyTarget(*early);
  SpecObjectData first, second;
  SetClassSlot(earlyTarget, first, 13, kFeatureSlotBase, kFeatureSlot);
  // Slots depend on earlier calls on the same part: key 10 comes second and lands 16 further on,
  // plus its base of 1. Swapping the two calls would change both results.
  SetClassSlot(earlyTarget, second, 10, kParameterSlotBase, kParameterSlot);
  EXPECT_EQ(first.ClassSlot, 68u);
  EXPECT_EQ(second.ClassSlot, 85u);  // 68 + 16 + 1
  auto late = LinkedPart(8);
  PartMaterialTarget lateTarget(*late);
  // From release index 8 the slot is a constant, so neither the key nor earlier calls matter, and
  // 22 comes out on a part that has used no slot before.
  SetClassSlot(lateTarget, second, 10, kParameterSlotBase, kParameterSlot);
  EXPECT_EQ(second.ClassSlot, 22u);
}

// The first reference to a name writes its text and registers it; the next writes the id. The
// repeated calls below test exactly that and must stay after the first ones.
TEST_F(MaterialSkeletonTest, NameReferenceForms) {
  auto part = LinkedPart(3);
  PartMaterialTarget target(*part);
  const std::string name48(48, 'A');
  const std::string name49(49, 'B');
  std::string hex48, hex49;
  for (int i = 0; i < 48; ++i) hex48 += "41";
  for (int i = 0; i < 49; ++i) hex49 += "42";

  EXPECT_EQ(NameReference(target, name48.c_str()), "31" + hex48);
  EXPECT_EQ(NameReference(target, name49.c_str()), "0031000000" + hex49);
  EXPECT_EQ(NameReference(target, name48.c_str()), "34");  // id 52
  EXPECT_EQ(NameReference(target, name49.c_str()), "35");  // id 53
  EXPECT_EQ(NameReference(target, "Steel"), "06537465656C");
  // Ids from 254 take "32" and the id less 51.
  for (int i = 0; i < 198; ++i) part->AddMaterialString(("filler" + std::to_string(i)).c_str());
  // Three names hold ids 52 to 54 and the 198 fillers 55 to 252, so this one gets 253, the last id
  // before the longer form begins.
  EXPECT_EQ(NameReference(target, "Late"), "054C617465");
  EXPECT_EQ(part->FindMaterialString("Late"), 253);
  part->AddMaterialString("Later");
  // Id 254 less 51 is 203, or CB, written as four little-endian bytes after the marker 32.
  EXPECT_EQ(NameReference(target, "Later"), "32CB000000");
}

TEST_F(MaterialSkeletonTest, ObjectsAreNumberedAndAppendedAtTheEnd) {
  auto part = LinkedPart(3);
  PartMaterialTarget target(*part);
  part->m_materialSpecObjects.push_back(std::make_unique<SpecObjectEntry>());
  part->m_materialSpecObjects.push_back(std::make_unique<SpecObjectEntry>());
  // The number is the current list size plus one, so the two empty entries above are enough to
  // make it 3. Beginning an object does not append it; two objects begun before either is finished
  // would get the same number.
  MaterialObject object = BeginMaterialObject(target);
  EXPECT_EQ(object.number, 3);
  EXPECT_EQ(object.Header().ObjectId, 3u);
  // The count field is preset and independent of the property rows, which are still empty here.
  EXPECT_EQ(object.entry->PropertyCount, 0x84);
  EXPECT_TRUE(object.entry->Properties.empty());
  EXPECT_EQ(object.Header().DescriptorMode, 0xE5);
  EXPECT_EQ(object.Header().LateTypeMode, 0x81);
  EXPECT_EQ(object.Header().IdPrefix, 0xEA);
  // Finishing takes over the object, appends it and returns its number. The moved-from variable
  // should not be read afterwards.
  EXPECT_EQ(FinishMaterialObject(target, std::move(object)), 3);
  EXPECT_EQ(part->m_materialSpecObjects.size(), 3u);

  // A release index outside 0..18 appends nothing.
  auto bad = LinkedPart(19);
  PartMaterialTarget badTarget(*bad);
  EXPECT_FALSE(badTarget.Valid());
  // Beginning an object on an invalid target is allowed, and finishing it returns 0, which cannot
  // be mistaken for a real number because objects count from 1.
  EXPECT_EQ(FinishMaterialObject(badTarget, BeginMaterialObject(badTarget)), 0);
  EXPECT_TRUE(bad->m_materialSpecObjects.empty());
}

TEST_F(MaterialSkeletonTest, IdentifierFields) {
  auto part = LinkedPart(3);
  PartMaterialTarget target(*part);
  SpecObjectRecord fixed;
  // The values go in the order class tag, first stamp, second stamp, link field. The two stamps
  // differ here so that mixing them up would fail.
  SetIdentifierFields(target, fixed, {"8033CCE739", "8008734749", "81", "80663DD14B"});
  EXPECT_EQ(fixed.ClassTag, "8033CCE739");
  EXPECT_EQ(fixed.Stamp1, "8008734749");
  EXPECT_EQ(fixed.Stamp2, "81");
  EXPECT_EQ(fixed.LinkField, "80663DD14B");
  EXPECT_EQ(fixed.LinkByte, 0);
  EXPECT_EQ(fixed.LinkText, "");

  // Time-stamped: the first of the hour in full, then by offset.
  SpecObjectRecord first, second;
  SetTimedIdentifierFields(target, first, "8032CCE739");
  // The part remembers the hour of the first stamp, so this call writes the short origin. The base
  // time is 3164 seconds into its hour: 3164 * 1000000 + 5008 = 3164005008, or BC96E290, which is
  // 90E296BC in little-endian order after the 80.
  SetTimedIdentifierFields(target, second, "802ACCE739");
  EXPECT_EQ(first.ClassTag, "8032CCE739");
  EXPECT_EQ(first.Stamp1, kStamp);
  EXPECT_EQ(first.Stamp2, kStamp);
  EXPECT_EQ(first.LinkField, "FE");
  EXPECT_EQ(first.LinkByte, 0xF6);
  EXPECT_EQ(first.LinkText, kFullOrigin);
  EXPECT_EQ(second.ClassTag, "802ACCE739");
  EXPECT_EQ(second.Stamp1, kStamp);
  EXPECT_EQ(second.LinkField, kShortOrigin);
  EXPECT_EQ(second.LinkByte, 0);
  EXPECT_EQ(second.LinkText, "");

  SpecObjectRecord values;
  // This helper takes no target and so copies the four values as given: kind, header flags, extra
  // bytes and instance number. Choosing between the extra bytes and the instance number for a
  // release is left to the caller.
  SetHeaderValues(values, {7, 5, "80FFFFFFFF", 1});
  EXPECT_EQ(values.Kind, 7);
  EXPECT_EQ(values.HeaderFlags, 5);
  EXPECT_EQ(values.ExtraHex, "80FFFFFFFF");
  EXPECT_EQ(values.InstanceNumber, 1u);
}
