// The annotation set-up of a product, made once when the product writes its
// annotations at close (release index 9 and later): the catalog manager, the
// two "CATTPSExtension" objects, the extension list "CATSpecXMan" and the
// annotation set in the spec list; the catalog manager and the drafting
// standard in the drafting list; the drafting catalog manager in the catalog
// list. Then one "Activity" per annotation, after its feature.
//
// The registries hand out their ids in call order and some values cite ids
// before they are registered ("3AFE" is the id "ISO" receives), so the order
// of the registrations below is part of the format.
#include <string>

#include "annotations/AnnotationObjects.h"
#include "product/CatV5Product.h"

using namespace catv5::annotations;

namespace {

// Used both as an attribute name and as a registered string, so the two spellings cannot drift
// apart.
constexpr const char* kCatalogLinks = "catalogLinks";
constexpr const char* kExtension = "CATTPSExtension";
constexpr const char* kExtensionList = "CATSpecXMan";

// The extension class data: short form at release index 9-10, long from 11.
constexpr ByRelease<const char*> kExtensionClassData[] = {
    {10, "E52E0000001103AC9606A2000001F53769F5C9000000010700000005000901000000000C0000000000000000000004C9F56937"},
    {18,
     "E53B0000001103AC9606A2000001F53769F5C9000000011400000012000210AC9606A2000001F53769F5C900000005000C00000000000000"
     "00000004C9F56937"}};
// The extension list class block: short form below release index 13, long from 13.
constexpr ByRelease<const char*> kExtensionListClassBlock[] = {
    {12, "2E0000001103AC9606A2000001F53769F5C9000000010700000005000902000000000C000000000000000000000453805B39"},
    {18,
     "3B0000001103AC9606A2000001F53769F5C900000001140000001200021080B8DBB200001272395B8053000CCA38000C0000000000000000"
     "00000453805B39"}};
// Written by the second extension object only; the first has FEFEFE under the same attribute name.
constexpr const char* kTpsExtensionSets =
    "828181E53300000011036A678A5B00001E8C5A1000FA00000C5107000000050009050000000543415449410C00000000000000000000040000"
    "000081FEFE";
// The second half of a value: AddSpecExtensionList puts a fixed start and the product identifier
// before it.
constexpr const char* kExtensionListData =
    "07000000050009020000000543415449410C000000000000000000000414D41B5A81";

// The annotation set's blocks in a product.
constexpr const char* kSetBloc =
    "828181818282818281E51C00000011036A678A5B00001E8C5A1000FA00000C5A000000000543415449418152D5008282808C2C0000";
constexpr const char* kSetViewBloc = "8181818181810081";
constexpr const char* kAgregatedBloc = "81818181818100D5008282808C2C0000";
// Not final as it stands: CompleteTPSAnnotationSet adds "81" to this block once the annotations
// are known.
constexpr const char* kSetRelease = "8280BCCA0000818181818102D500818182";
constexpr const char* kSetName = "f4a2d38f3ddc11d3a929006094b99c4b.1";

// The record fields the two extension objects and the extension list share.
void ExtensionHeader(SpecObjectRecord& h, const char* typeName, const char* classTag, const char* linkField) {
  // Both type names receive the same text. The kind, the type flags and the descriptor differ
  // between the three objects and stay with the callers.
  h.SecondTypeName = typeName;
  h.TypeName = typeName;
  h.ClassTag = classTag;
  h.Stamp1 = "80CE7D0E5A";
  h.Stamp2 = "80CE7D0E5A";
  h.LinkField = linkField;
  h.LinkByte = 0;
  h.HeaderFlags = 5;
  h.InstanceNumber = 1;
}

// The first byte of a hex text as a number.
std::uint8_t FirstByte(const std::string& hex) {
  // Clearing bit 0x20 turns a lower case letter into its capital, so both cases are read. There is
  // no check for other characters: the text has to be hex.
  auto digit = [](char c) { return c <= '9' ? c - '0' : (c & ~0x20) - 'A' + 10; };
  // "83" gives 8 * 16 + 3 = 131. A text shorter than one byte gives 0.
  return hex.size() >= 2 ? static_cast<std::uint8_t>(digit(hex[0]) * 16 + digit(hex[1])) : 0;
}

}  // namespace

// May be called before each annotation: after the first run the flag ends it early, with the same
// result of 0. The context is created ahead of that test because each step below does nothing
// without one.
int CCatV5Product::RunAnnotationSetup() {
  if (m_annotationContext == nullptr) m_annotationContext = std::make_unique<ProductAnnotationContext>();
  if (m_annotationSetupFlag != 0) return 0;
  AddTPSCatalogManager();
  // The next three steps depend on each other's places in the spec list: the extension cites the
  // list that follows it, and the list cites the extension before it. Nothing may be appended to
  // the spec list between them.
  AddTPSExtensionClass();
  AddTPSExtension();
  AddSpecExtensionList();
  AddTPSAnnotationSet();
  AddAnnotationCatalogManager();
  AddDrwStandard();
  AddDrwCatalogManager();
  m_annotationSetupFlag = 1;
  return 0;
}

int CCatV5Product::AddTPSCatalogManager() {
  if (m_annotationContext == nullptr) return 0;
  SpecObjectList& list = m_annotationContext->specObjects;
  NewObject object = BeginObject(list);
  SpecObjectRecord& h = object.H();
  CatalogManagerHeader(h, m_releaseIndex, "F04075B50000052C4163D9340000028E");
  // Set after the shared catalog manager header, so these values stand whatever that call has
  // filled in.
  h.ClassTag = "D848";
  h.Stamp1 = "80FE724749";
  h.Stamp2 = "8010234749";
  // Four names are registered in a fixed order. The catalog names are a registry apart from the
  // annotation strings and the catalog strings that the other two managers use.
  AddAnnotationCatalogName(kCatalogManagerType);
  AddAnnotationCatalogName(kCatalogManager);
  AddAnnotationCatalogName(kCatalogLinks);
  AddAnnotationCatalogName("");
  h.Attributes.push_back(Attribute(kCatalogLinks, "80171A0000E8E018",
                                   "838182E8016F81" + EncodeIntHex(GetDrawingTypeIndex(0)) + "E8016F81FE"));
  SpecObjectData& d = object.D();
  d.ClassSlot = 1;
  d.Attributes.push_back(Attribute(kCatalogManagerType, "FEFEFE", ""));
  return static_cast<int>(Append(list, std::move(object)));
}

// The first of the two extension objects, which introduces the class. It registers the name that
// AddTPSExtension then looks up, so it has to come first.
int CCatV5Product::AddTPSExtensionClass() {
  if (m_annotationContext == nullptr) return 0;
  const int r = m_releaseIndex;
  SpecObjectList& list = m_annotationContext->specObjects;
  NewObject object = BeginObject(list);
  SpecObjectRecord& h = object.H();
  h.Kind = 7;
  h.TypeFlagsA = 7;
  h.TypeFlagsB = 4;
  ExtensionHeader(h, kExtension, "80138C7C3D", "80D523B42C");
  // Has to precede the path below, which cites the id this name receives.
  AddAnnotationCatalogName(kExtension);
  // From index 11 the descriptor is a text; before that only the mode byte is set. The class data
  // in the path changes form at the same index, so the two switches belong together.
  if (r >= 11) h.TypeDescriptor = "E6";
  else h.DescriptorMode = 0x81;
  AddAnnotationExtensionName(kExtension);
  // The introducing object cites no extension id; the extension and the list after it cite a real
  // one.
  h.ExtensionId = -1;
  h.Attributes.push_back(Attribute("TPSSets", "E291E8E018", "FEFEFE"));
  SpecObjectData& d = object.D();
  d.ClassSlot = 5;
  d.Path = EncodeLengthHex(FindAnnotationCatalogName(kExtension)) + ForIndex(kExtensionClassData, r) +
           EncodeIntHex(GetDrawingTypeIndex(1));
  return static_cast<int>(Append(list, std::move(object)));
}

int CCatV5Product::AddTPSExtension() {
  if (m_annotationContext == nullptr) return 0;
  const int r = m_releaseIndex;
  SpecObjectList& list = m_annotationContext->specObjects;
  // Taken before the object is begun, so it is the number of the last object in the list, the
  // class written just before.
  const int n = static_cast<int>(list.size());
  NewObject object = BeginObject(list);
  SpecObjectRecord& h = object.H();
  h.Kind = 7;
  h.TypeFlagsA = 6;
  h.TypeFlagsB = 12;
  ExtensionHeader(h, kExtension, "80138C7C3D", "80D523B42C");
  // At 9-10 the byte is the first of E(n) (0x83 in the set-up order, n = 2).
  h.DescriptorMode = r >= 11 ? 0x81 : FirstByte(EncodeIntHex(n));
  // Depends on AddTPSExtensionClass having registered the name.
  const int extension = FindAnnotationExtensionName(kExtension);
  h.ExtensionId = extension;
  h.Attributes.push_back(Attribute("TPSSets", "80B5150000E8E018", kTpsExtensionSets));
  SpecObjectData& d = object.D();
  d.ClassSlot = 18;
  // Cites an object that does not exist yet: with the extension as object 3, the path names object
  // 4, which AddSpecExtensionList then appends.
  d.Path = EncodeIntHex(extension) + EncodeIntHex(static_cast<int>(object.number) + 1);
  return static_cast<int>(Append(list, std::move(object)));
}

int CCatV5Product::AddSpecExtensionList() {
  if (m_annotationContext == nullptr) return 0;
  const int r = m_releaseIndex;
  SpecObjectList& list = m_annotationContext->specObjects;
  // The number of the extension appended just before, 3 in the set-up order; the data attribute at
  // the end lists it as the only member.
  const int n = static_cast<int>(list.size());
  NewObject object = BeginObject(list);
  SpecObjectRecord& h = object.H();
  h.Kind = 0;
  h.TypeFlagsA = 0;
  h.TypeFlagsB = 12;
  ExtensionHeader(h, kExtensionList, "80148C7C3D", "80D723B42C");
  // Once the name is registered its id is enough; the first list has to write the class block
  // itself and register the name afterwards.
  if (const int known = FindAnnotationExtensionName(kExtensionList); known > 0) {
    h.DescriptorMode = 0xFD;
    h.TypeDescriptor = EncodeIntHex(known);
  } else {
    const int g1 = GetDrawingTypeIndex(1);
    h.TypeDescriptor = ForIndex(kExtensionListClassBlock, r);
    // Up to index 10 the type index also closes the descriptor text; from 11 it is kept only in
    // the link number below.
    if (r <= 10) h.TypeDescriptor += EncodeIntHex(g1);
    h.EarlyLinkNumber = static_cast<std::uint32_t>(g1);
    AddAnnotationExtensionName(kExtensionList);
  }
  // Looked up again because the branch above may have registered the name only now.
  const int extension = FindAnnotationExtensionName(kExtensionList);
  h.ExtensionId = extension;
  h.Attributes.push_back(Attribute("ListOfExtensions", "80C5280300E8E01A", "FEFEFE"));
  SpecObjectData& d = object.D();
  d.ClassSlot = 18;
  d.Path = EncodeIntHex(extension) + "E5330000001103" + m_productIdentifier + kExtensionListData;
  // The header has the attribute with FEFEFE, and the member itself is cited here in the data
  // part.
  d.Attributes.push_back(Attribute("ListOfExtensions", "8281" + EncodeIntHex(n), "81FE"));
  return static_cast<int>(Append(list, std::move(object)));
}

// Creates the set without its contents. The four blocks made here get their values in
// CompleteTPSAnnotationSet, which finds the object through the number kept in the context.
int CCatV5Product::AddTPSAnnotationSet() {
  if (m_annotationContext == nullptr) return 0;
  // The flag goes up before the last three set-up steps. They still run, because
  // RunAnnotationSetup tests the flag only on entry.
  if (m_annotationSetupFlag == 0) m_annotationSetupFlag = 1;
  SpecObjectList& list = m_annotationContext->specObjects;
  NewObject object = BeginObject(list);
  SpecObjectRecord& h = object.H();
  h.Kind = 3;
  h.TypeName = kSetName;
  h.EarlyType = "CATTPSSet";
  h.ClassTag = "81";
  h.Stamp1 = "80972C0000";
  // The order of these four blocks is fixed, since the values added at completion are matched to
  // them by position.
  h.DataBlocks.push_back(Block("SetBloc", "CATTPSSetData", kSetBloc));
  h.DataBlocks.push_back(Block("SetViewBloc", "CATTPSSetViewData", kSetViewBloc));
  h.DataBlocks.push_back(Block("AgregatedBloc", "CATTPSFeaturesData", kAgregatedBloc));
  h.DataBlocks.push_back(Block("CATIARelease", "CATTPSCATIAReleaseData", kSetRelease));
  object.D().ClassSlot = 16;
  object.D().Path = m_releaseIndex < 11 ? "FE83" : "83";
  const std::uint32_t number = Append(list, std::move(object));
  m_annotationContext->annotationSetObject = static_cast<int>(number);
  return static_cast<int>(number);
}

// Has to run after the last annotation and view are recorded, and once only: a second call would
// add another "81" and four more values to the same object. It returns 0 whether or not a set was
// found.
int CCatV5Product::CompleteTPSAnnotationSet() {
  if (m_annotationContext == nullptr) return 0;
  ProductAnnotationContext& c = *m_annotationContext;
  // Found by the number kept at creation, never by its name.
  const int s = c.annotationSetObject;
  // Numbers count from 1, so object s is at index s - 1. This also ends the call when no set was
  // created and the number is still below 2.
  if (s < 2 || static_cast<std::size_t>(s) > c.specObjects.size()) return 0;
  SpecObjectEntry* entry = c.specObjects[static_cast<std::size_t>(s - 1)].get();
  // Confirms that the number still leads to an annotation set before anything in the entry is
  // changed.
  if (entry == nullptr || entry->Header == nullptr || entry->Data == nullptr || !entry->Header->EarlyType ||
      *entry->Header->EarlyType != "CATTPSSet") {
    return 0;
  }
  std::string annotations;
  for (std::uint32_t a : c.annotationObjects) annotations += EncodeIntHex(static_cast<int>(a));
  std::string views;
  for (std::uint32_t w : c.views) views += EncodeIntHex(static_cast<int>(w));
  const int n = static_cast<int>(c.annotationObjects.size());
  const int m = static_cast<int>(c.views.size());
  const std::string la = EncodeIntHex(n) + annotations;
  // The product holds annotations here: the first view is listed twice.
  const std::string lv = m == 0 ? EncodeIntHex(0) : EncodeIntHex(m + 1) + EncodeIntHex(static_cast<int>(c.views[0])) + views;
  // Both kinds together, without the repeated view. For annotations 7 and 9 and view 6, la is E(2)
  // E(7) E(9), lv is E(2) E(6) E(6), and lx is E(3) E(7) E(9) E(6), where E is EncodeIntHex.
  const std::string lx = EncodeIntHex(n + m) + annotations + views;
  for (SpecLinkRecord& block : entry->Header->DataBlocks) {
    if (block.Name && *block.Name == "CATIARelease") {
      block.ValueHex += "81";
      break;
    }
  }
  // One value for each block in the order of creation: annotations, views, both together, and an
  // empty one for CATIARelease. The loop variable is a copy, so its text can be moved into the
  // record.
  for (std::string value : {la + "8102", lv + "8102", "81" + lx + "04", std::string()}) {
    SpecLinkRecord block;
    block.ValueHex = std::move(value);
    entry->Data->BlockValues.push_back(std::move(block));
  }
  return 0;
}

// The drafting list's manager. Its registrations come ahead of those of AddDrwStandard in the same
// string registry, so adding or dropping one here shifts the id "ISO" receives there.
int CCatV5Product::AddAnnotationCatalogManager() {
  if (m_annotationContext == nullptr) return 0;
  SpecObjectList& list = m_annotationContext->draftingObjects;
  NewObject object = BeginObject(list);
  SpecObjectRecord& h = object.H();
  AddAnnotationString(kCatalogManagerType);
  CatalogManagerHeader(h, m_releaseIndex, "AD82FA52000005504435E9A90000094B");
  AddAnnotationString(kCatalogManager);
  AddAnnotationObjectName(kCatalogManager);
  // The type indexes are passed as 2, 4, 6 here, and in the reverse order by the manager of the
  // catalog list.
  h.Attributes.push_back(Attribute(kCatalogLinks, "80DF190000E8E018",
                                   CatalogLinksValue(*this, GetDrawingTypeIndex(2), GetDrawingTypeIndex(4),
                                                     GetDrawingTypeIndex(6), true)));
  AddAnnotationString(kCatalogLinks);
  AddAnnotationString("");
  SpecObjectData& d = object.D();
  d.ClassSlot = 1;
  d.Attributes.push_back(Attribute(kCatalogManagerType, "FEFEFE", ""));
  return static_cast<int>(Append(list, std::move(object)));
}

int CCatV5Product::AddDrwStandard() {
  if (m_annotationContext == nullptr) return 0;
  SpecObjectList& list = m_annotationContext->draftingObjects;
  NewObject object = BeginObject(list);
  SpecObjectRecord& h = object.H();
  h.TypeName = "DrwStandard";
  h.LinkByte = 0;
  h.HeaderFlags = 0x35;
  h.ExtraHex = "80FFFFFFFF";
  h.DescriptorMode = 0xE5;
  h.TypeDescriptor = std::string(kDrwStandardClassBlock) + EncodeIntHex(GetDrawingTypeIndex(3));
  // The name goes into three registries, each with its own ids: the string id is read back for the
  // header and the type id for the path.
  AddAnnotationString("DrwStandard");
  AddAnnotationObjectName("DrwStandard");
  AddAnnotationTypeName("DrwStandard");
  h.TypeFlagsB = 12;
  h.TypeNameId = static_cast<std::uint32_t>(FindAnnotationString("DrwStandard"));
  // Cites the id "ISO" receives next.
  h.Attributes.push_back(Attribute("StandardName", "80CE1A0000E8C012", "3AFE"));
  // No other string may be registered between this one and "ISO", or the id already cited above
  // would belong to something else.
  AddAnnotationString("StandardName");
  AddAnnotationString("ISO");
  // Looks the id up instead of citing it ahead, which works only after "ISO" is registered.
  h.Attributes.push_back(Attribute("ParentName", "80CF1A0000E8C012", EncodeLengthHex(FindAnnotationString("ISO")) + "FE"));
  AddAnnotationString("ParentName");
  h.Attributes.push_back(Attribute("Version", "80CD1A0000E8C01C", "83FEFE"));
  AddAnnotationString("Version");
  SpecObjectData& d = object.D();
  d.ClassSlot = 2;
  d.Path = EncodeIntHex(FindAnnotationTypeName("DrwStandard"));
  return static_cast<int>(Append(list, std::move(object)));
}

// Works on the catalog list and its own string registry, so the registrations here do not move any
// id of the drafting list.
int CCatV5Product::AddDrwCatalogManager() {
  if (m_annotationContext == nullptr) return 0;
  SpecObjectList& list = m_annotationContext->catalogObjects;
  NewObject object = BeginObject(list);
  SpecObjectRecord& h = object.H();
  AddCatalogString(kCatalogManagerType);
  CatalogManagerHeader(h, m_releaseIndex, "AD82FA52000005504435E9A900000957");
  AddCatalogString(kCatalogManager);
  AddCatalogString(kCatalogLinks);
  h.Attributes.push_back(Attribute(kCatalogLinks, "80D9190000E8E018",
                                   CatalogLinksValue(*this, GetDrawingTypeIndex(6), GetDrawingTypeIndex(4),
                                                     GetDrawingTypeIndex(2), true)));
  AddCatalogString("");
  SpecObjectData& d = object.D();
  d.ClassSlot = 1;
  d.Attributes.push_back(Attribute(kCatalogManagerType, "FEFEFE", ""));
  return static_cast<int>(Append(list, std::move(object)));
}

// Has to be called right after the annotation's feature is appended to the drafting list, as the
// path cites whichever object is last at that moment. The first activity writes the names and the
// class in full; later ones cite their ids.
int CCatV5Product::AddActivity() {
  if (m_annotationContext == nullptr) return 0;
  SpecObjectList& list = m_annotationContext->draftingObjects;
  // The number of the feature before this object: with 12 objects in the list, the activity
  // becomes the next one and cites 12.
  const int n = static_cast<int>(list.size());
  NewObject object = BeginObject(list);
  SpecObjectRecord& h = object.H();
  if (const int boolean = FindAnnotationString("Boolean"); boolean > 0) {
    h.TypeNameId = static_cast<std::uint32_t>(boolean);
  } else {
    h.SecondTypeName = "Boolean";
    AddAnnotationString("Boolean");
  }
  h.Kind = 2;
  if (const int activity = FindAnnotationString("Activity"); activity > 0) {
    h.NameId = static_cast<std::uint32_t>(activity);
  } else {
    h.TypeName = "Activity";
    AddAnnotationString("Activity");
  }
  // The type names are a registry apart from the strings, so this test is made separately from the
  // one for the name above. The class block is written once per product.
  if (FindAnnotationTypeName("Activity") < 0) {
    h.TypeDescriptor = std::string(kActivityClassBlock) + EncodeIntHex(GetDrawingTypeIndex(7));
    AddAnnotationTypeName("Activity");
  } else {
    h.DescriptorMode = 0xFD;
    h.TypeDescriptor = EncodeIntHex(FindAnnotationTypeName("Activity"));
  }
  // "Boolean" is registered above, so the kind-2 text cites it.
  h.LiteralHex = "849281" + EncodeLengthHex(FindAnnotationString("Boolean")) + "81";
  h.LinkByte = 0;
  h.HeaderFlags = 0;
  AddAnnotationObjectName("Activity");
  SpecObjectData& d = object.D();
  d.ClassSlot = 18;
  // Reads the type id back, so it has to come after the branch that may have registered it.
  d.Path = EncodeIntHex(FindAnnotationTypeName("Activity")) + EncodeIntHex(n);
  return static_cast<int>(Append(list, std::move(object)));
}
