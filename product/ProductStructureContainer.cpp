/*
 * Builds the fixed spec objects of a product document (catalog manager, root product,
 * representation bag) in memory and turns them into one stream written into the document. An
 * object is filled from the release index, enters its names in the document's tables on the way,
 * and is then appended together with a copy of the current component list. Later steps find
 * objects by position and names by table id, so the catalog manager must come first, the root
 * product second and the bag right after it. Link passes then add component references to the data
 * parts, some of them from a hook that runs inside the stream build.
 */
#include "product/ProductStructureContainer.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "catv5/CatiaV5Session.h"
#include "catv5/K7RDataClasses.h"
#include "core/containers/ConstantBlocks.h"
#include "part/ProductStructure.h"
#include "part/SpecStream.h"
#include "product/CatV5Product.h"

namespace {

// Release bands of the product structure objects.
constexpr int kTextValuesRelease = 7;    // from here names and texts go by string id
constexpr int kShortDataRelease = 8;     // data parts refer to the registry ids
constexpr int kLateTypeRelease = 9;      // late type names in the headers
constexpr int kTypeIdRelease = 11;       // type descriptors in their own section

constexpr const char* kCatalogLinkId = "BA8D9A49000005B041AAE2CA00000005";

// Header texts the catalog manager registers first at release index 5 and 6.
struct EarlyHeaderTexts {
  const char* infos;
  const char* build;
};
constexpr EarlyHeaderTexts kEarlyHeaderTexts[2] = {
    {"NOTHING-CNEXTINFOS", "V5R15SP0HF0 built on 03-25-2005.22.00"},
    {"NOTHING-CNEXTINFOS", "V5R16SP0HF0 built on 09-23-2005.19.30"},
};

// The value of "Identifier" and "OwnerName" by release index (below 7).
constexpr const char* kStandardPropertyValue[7] = {"81", "8F", "8F", "81", "8F", "8F", "8F"};
constexpr const char* kStandardPropertyNames[3] = {"CreationDate", "Identifier", "OwnerName"};

// Data part of the catalog manager by release band.
struct DataPartRow {
  // Rows must stand in ascending order of this field and begin at 0, because RowFor stops at the
  // first row that lies beyond the release.
  int firstRelease;
  std::uint32_t kind;
  const char* text;
};
constexpr DataPartRow kCatalogData[3] = {{0, 0xDE, "04FEFE"}, {7, 0x04, ""}, {8, 0x01, ""}};

// One header attribute of the root product.
struct RootAttributeRow {
  const char* name;
  const char* codeEarly;  // release index 0 to 6
  const char* codeLate;   // from 7
  const char* value;
};

// Picks the last row whose first release is not above r. With kCatalogData, r = 7 passes row 1 (7
// <= 7) but not row 2 (8 > 7) and gets kind 0x04; r = 9 reaches the last row and gets kind 0x01.
// The count must be at least 1.
const DataPartRow& RowFor(const DataPartRow* rows, std::size_t count, int r) {
  std::size_t i = 0;
  while (i + 1 < count && rows[i + 1].firstRelease <= r) ++i;
  return rows[i];
}

}  // namespace

// A null or empty name falls back to "CATProduct1". The cast gives null when the session holds no
// object of the CCatiaV5File type; the writers test for that and return kProductSpecBuildFailed.
// Both members point at the same object; the second is the one cast to CCatV5Product where product
// data is needed.
CProductSPEC::CProductSPEC(const char* name) : m_name(name != nullptr && *name != '\0' ? name : "CATProduct1") {
  m_document = dynamic_cast<CCatiaV5File*>(CCatiaV5Session::GetSessionObject());
  m_document2 = m_document;
}

CProductSPEC::~CProductSPEC() = default;

// Without a document the result is 0, the same as the lowest release, so it can't serve as a test
// for a missing document.
int CProductSPEC::ReleaseIndex() const { return m_document != nullptr ? m_document->m_releaseIndex : 0; }

// Takes ownership of the entry and stores a copy of m_componentList at the same index, so object i
// and list i belong together. Fill m_componentList before the call; it isn't cleared here, so the
// next object gets the same list unless a caller changes it.
void CProductSPEC::AppendObject(std::unique_ptr<SpecObjectEntry> entry) {
  m_objects.push_back(std::move(entry));
  m_perObjectComponentLists.push_back(m_componentList);
}

// The three standard properties of the fixed objects below release index 7:
// by name (catalog manager) or by their attribute-name registry ids.
static bool AddStandardProperties(CCatiaV5File& doc, SpecObjectEntry& entry, int r, bool byName) {
  for (int i = 0; i < 3; ++i) {
    const char* name = kStandardPropertyNames[i];
    SpecPropertyRecord property;
    if (byName) {
      property.Name = name;
    } else {
      const int id = doc.FindPartSpecAttributeName(name);
      // An id below 1 counts as not found. Properties added in earlier rounds stay in the entry,
      // so a caller that gets false should drop the entry.
      if (id < 1) return false;
      property.NameId = static_cast<std::uint32_t>(id);
    }
    // The first property, "CreationDate", has the same value in all early releases; the other two
    // take theirs from the table. The table has seven values, so r must lie between 0 and 6.
    property.Value = i == 0 ? "81" : kStandardPropertyValue[r];
    entry.Properties.push_back(std::move(property));
  }
  return true;
}

// Needs a release index below 7, since the values are looked up by it without a range check. The
// three names must already be in the attribute-name table.
bool CProductSPEC::AddStandardPropertyIds(SpecObjectEntry& entry) const {
  return m_document != nullptr && AddStandardProperties(*m_document, entry, ReleaseIndex(), false);
}

int CProductSPEC::WriteCatalogManager() {
  if (m_document == nullptr) return kProductSpecBuildFailed;
  CCatiaV5File& doc = *m_document;
  const int r = ReleaseIndex();
  if (r == 5 || r == 6) {
    doc.AddProductStructureName(kEarlyHeaderTexts[r - 5].infos);
    doc.AddProductStructureName(kEarlyHeaderTexts[r - 5].build);
  }
  auto entry = std::make_unique<SpecObjectEntry>();
  entry->PropertyCount = 0x84;
  SpecObjectRecord& h = *entry->Header;
  if (r >= kLateTypeRelease) {
    h.TypeFlagsA = 1;
    h.TypeFlagsB = 4;
    h.SecondTypeName = "CATCatalogManager";
    doc.AddProductStructureName("CATCatalogManager");
  }
  h.TypeName = "catalogManager";
  // From V5R21 a catalog manager created in the release carries 81; before, a
  // number of the document.
  h.ClassTag = r >= 11 ? "81" : "82";
  h.Stamp1 = "80CDE2AA41";
  h.Stamp2 = "80CAE2AA41";
  h.LinkField = "FE";
  h.LinkByte = 0xF6;
  h.LinkText = kCatalogLinkId;
  h.HeaderFlags = 0x14;
  // Objects are numbered in the order they are built: the counter's current value is taken, then
  // moved on for the next object.
  h.ObjectId = static_cast<std::uint32_t>(m_runningObjectNumber++);
  if (r < kTypeIdRelease) h.DescriptorMode = 0x81;
  doc.AddProductStructureName("catalogManager");
  doc.AddPartSpecName("catalogManager");

  SpecAttributeRecord links;
  links.Name = "catalogLinks";
  links.TypeCode = "DCE0E8E018";
  links.Value = r < kTextValuesRelease ? "858182E8016F83E8016F84E8016F85E8016FFE"
                                       : "858182E8016F8183E8016F8184E8016F8185E8016F81FE";
  h.Attributes.push_back(std::move(links));
  doc.AddProductStructureName("catalogLinks");

  const DataPartRow& data = RowFor(kCatalogData, 3, r);
  entry->Data->ClassSlot = data.kind;
  entry->Data->Path = data.text;
  if (r >= kTextValuesRelease) doc.AddProductStructureName("");
  SpecAttributeRecord catalog;
  catalog.Name = "CATCatalogManager";
  catalog.TypeCode = "FEFEFE";
  entry->Data->Attributes.push_back(std::move(catalog));

  if (r < kTextValuesRelease) {
    // This object spells the three names out and only then enters them in the attribute-name
    // table. The root product and the bag refer to them by id, which is why the catalog manager
    // has to be written before them in the early releases.
    AddStandardProperties(doc, *entry, r, true);
    for (const char* name : kStandardPropertyNames) doc.AddPartSpecAttributeName(name);
  }
  AppendObject(std::move(entry));
  return 0;
}

// Three results: -1 when the document is not a product or has no entry for the number, 0 for an
// entry without attributes, 1 for one with attributes. The number is remembered in
// m_foundInstanceAttributes for 0 as well as 1, and left as it was for -1.
int CProductSPEC::HasInstanceAttributes(int objectNumber) {
  auto* product = dynamic_cast<CCatV5Product*>(m_document2);
  if (product == nullptr) return -1;
  const auto found = product->m_instanceAttributes.find(objectNumber);
  if (found == product->m_instanceAttributes.end()) return -1;
  m_foundInstanceAttributes = objectNumber;
  return found->second.empty() ? 0 : 1;
}

// Fills the header first, because the data part links to names that the header attributes enter in
// the table. A failure returns before AppendObject, so the object list stays unchanged, but the
// object number is used up and the names entered so far remain.
int CProductSPEC::WriteRootProduct(const K7RFileProperties* properties, CCatiaV5File::ParameterSetRecord parameters) {
  if (m_document == nullptr) return kProductSpecBuildFailed;
  CCatiaV5File& doc = *m_document;
  const int r = ReleaseIndex();
  const bool early = r < kTextValuesRelease;
  // A part number that is present wins even if it is an empty text; only a null one falls back to
  // the stem of the container's name.
  const std::string name = properties != nullptr && properties->partNumber != nullptr
                               ? std::string(properties->partNumber)
                               : catv5::product::OutputStem(m_name);

  auto entry = std::make_unique<SpecObjectEntry>();
  entry->PropertyCount = 0x84;
  // Object numbers here are positions counted from 1. The entry is not appended yet, so with only
  // the catalog manager in the list this gives 2.
  const auto objectNumber = static_cast<int>(m_objects.size() + 1);
  SpecObjectRecord& h = *entry->Header;
  if (r >= kLateTypeRelease) {
    h.SecondTypeName = "ASMPRODUCT";
    doc.AddProductStructureName("ASMPRODUCT");
  }
  h.TypeName = name;
  h.ClassTag = "D841";
  h.Stamp1 = kProductRootStamp;
  h.Stamp2 = "80CDE2AA41";
  h.LinkField = "8042D010B4";
  h.HeaderFlags = 4;
  h.ObjectId = static_cast<std::uint32_t>(m_runningObjectNumber++);
  const std::string tail = ConstantBlockHex(ConstantBlockId::ProductDescriptorTail, r);
  h.TypeDescriptor = catv5::product::FixedLinkHeader(r, "02", "09DC64110000011835DC4AA700000004000C", tail.c_str(),
                                                     tail.c_str(), catv5::product::kProductStructureKeyByte);
  h.TypeCatalogue = catv5::product::kProductStructureTypeKey;
  // Before index 7 the string table gets the fixed name although the header carries the real one;
  // from 7 the real name is entered, and the "_PartNumber" value below looks it up.
  doc.AddProductStructureName(early ? "CATProduct1" : name.c_str());
  doc.AddPartSpecName("CATProduct1");
  doc.AddPartSpecObjectName("CATProduct1");
  // The type goes by the fixed name whatever the product is called. An id that isn't positive is
  // stored as 0, and the data part later encodes this same number.
  const int typeId = doc.FindPartSpecObjectName("CATProduct1");
  h.TypeNameId = static_cast<std::uint32_t>(typeId > 0 ? typeId : 0);

  // Header attributes by name, each name registered after it is given.
  auto add = [&](const char* attributeName, const char* codeEarly, const char* codeLate, std::string value) {
    SpecAttributeRecord a;
    a.Name = attributeName;
    a.TypeCode = early ? codeEarly : codeLate;
    a.Value = std::move(value);
    h.Attributes.push_back(std::move(a));
    doc.AddProductStructureName(attributeName);
    // Use the returned pointer before adding another attribute, since growth of the list may move
    // its elements.
    return &h.Attributes.back();
  };
  // A text value: before index 7 a counted string when new, else its string id.
  auto textValue = [&](SpecAttributeRecord& a, const char* text) {
    // Example at index 5: a revision "A" not yet in the table is entered and written as text with
    // TextFlag 1; a definition "A" after it is found in the table, falls through and is written as
    // its string id.
    if (early && doc.FindProductStructureName(text) < 0) {
      doc.AddProductStructureName(text);
      a.Value = text;
      a.TextFlag = 1;
      return;
    }
    // From index 7 the text has to be entered before the lookup in the next line, which supplies
    // the id to encode.
    doc.AddProductStructureName(text);
    a.Value = doc.EncodeLengthHex(doc.FindProductStructureName(text)) + "FE";
  };
  // "_Definition", "_Nomenclature", "_DescriptionRef": by id when the table has the name.
  auto addLookedUp = [&](const char* attributeName, const char* codeEarly, const char* codeLate, const char* text) {
    SpecAttributeRecord a;
    const int id = doc.FindProductStructureName(attributeName);
    if (id >= 0) {
      a.NameId = static_cast<std::uint32_t>(id);
    } else {
      a.Name = attributeName;
      doc.AddProductStructureName(attributeName);
    }
    a.TypeCode = early ? codeEarly : codeLate;
    textValue(a, text);
    h.Attributes.push_back(std::move(a));
  };

  add("_ViewsList", "DCE1E8E01A", "DCE1E8E01A", "FEFE");
  AppendInstanceAttributes(h.Attributes, objectNumber);
  add("_Connectors", "DCE2E8F41A", "DCE2E8F41A", "FEFE");
  if (properties != nullptr && properties->revision != nullptr) {
    textValue(*add("_Revision", "E421E80012", "E421E8C012", ""), properties->revision);
  }
  add("_RepresentedBy", "DCE3E8E41A", "DCE3E8F41A", "FEFE");
  add("_Component", "DCE4E8E41A", "DCE4E8F41A", "FEFE");
  // Any other source value leaves the attribute out altogether.
  if (properties != nullptr && (properties->source == K7R_MADE || properties->source == K7R_BOUGHT)) {
    const bool bought = properties->source == K7R_BOUGHT;
    SpecAttributeRecord* source = add("_Source", "E422E80012", "E422E8C012", "");
    const char* word = bought ? "bought" : "made";
    // The early form is a ready-made hex text for each of the two words, the later one an id. The
    // word is entered in the string table either way, which keeps it available to later lookups.
    if (early) {
      source->Value = bought ? "07626F75676874FE" : "056D616465FE";
      doc.AddProductStructureName(word);
    } else {
      doc.AddProductStructureName(word);
      source->Value = doc.EncodeLengthHex(doc.FindProductStructureName(word)) + "FE";
    }
  }
  {
    // Below index 7 the value is a constant chosen by release: index 4 gives "36FE", index 5 gives
    // "38FE". From 7 it is the id of the name entered above.
    std::string partNumber;
    if (r <= 4) partNumber = "36FE";
    else if (early) partNumber = "38FE";
    else partNumber = doc.EncodeLengthHex(doc.FindProductStructureName(name.c_str())) + "FE";
    add("_PartNumber", "DCF0E80112", "DCF0E8C112", partNumber);
  }
  if (properties != nullptr && properties->definition != nullptr) {
    addLookedUp("_Definition", "E422E80012", "E422E8C012", properties->definition);
  }
  if (properties != nullptr && properties->nomenclature != nullptr) {
    addLookedUp("_Nomenclature", "E423E80012", "E423E8C012", properties->nomenclature);
  }
  if (properties != nullptr && properties->description != nullptr) {
    addLookedUp("_DescriptionRef", "E424E80012", "E424E8C012", properties->description);
  }
  add("_BagRepsList", "DCEFE8E01A", "DCEFE8E01A", "FEFE");
  add("_PrdVersion", "DCECE8001C", "DCECE8C01C", "84FE");
  add("_PubConnectors", "DCE6E8E01A", "DCE6E8E01A", "FEFE");
  add("_AttrForLiterals", "DCE7E8E01A", "DCE7E8E01A", "FEFE");
  // The same flag decides the header attribute here and the data link further down. They must stay
  // paired: the header enters the name, and a link whose name isn't in the table makes the whole
  // object fail.
  const bool addedProperties = properties != nullptr && properties->addedPropertyCount > 0;
  if (addedProperties) add("_BOMRefLiterals", "DF93E8C11A", "DF93E8C11A", "FEFE");
  // A material on the product itself is listed through its "Material" literal.
  const auto* product = dynamic_cast<const CCatV5Product*>(m_document2);
  const bool rootMaterial = product != nullptr && product->HasProductMaterial();
  if (rootMaterial) add("MaterialLiteral", "80404F833ACBE702", "80404F833ACBE702", "FEFE");
  add("_RefProduct", "DCE9E8C117", "DCE9E8C117", "FEFEFE");

  SpecObjectData& d = *entry->Data;
  const std::string typeIdHex = doc.EncodeIntHex(static_cast<int>(h.TypeNameId));
  // Index 7 still takes the first form although its names and texts already go by id, so this
  // choice can't be folded into the early flag. Indexes 8 to 10 store the type id alone, and from
  // 11 it follows "01".
  if (r < kShortDataRelease) {
    d.ClassSlot = 0x10;
    d.Path = "FE";
  } else if (r < kTypeIdRelease) {
    d.ClassSlot = 0x02;
    d.Path = typeIdHex;
  } else {
    d.ClassSlot = 0x04;
    d.Path = "01" + typeIdHex;
  }
  // Data attributes by the string ids the header attributes registered.
  bool missing = false;
  auto link = [&](const char* linkName, std::string typeCode) {
    const int id = doc.FindProductStructureName(linkName);
    // The lambda can't leave the method itself, so it records the miss and the check after the
    // last link refuses the object.
    if (id < 0) {
      missing = true;
      return;
    }
    SpecAttributeRecord a;
    a.NameId = static_cast<std::uint32_t>(id);
    a.TypeCode = std::move(typeCode);
    d.Attributes.push_back(std::move(a));
  };
  link("_BagRepsList", early ? "828184" : "82818481");
  // The header always lists "_AttrForLiterals", but the link is added only when there are
  // parameters or a product material for it to lead to.
  if (parameters.count > 0 || rootMaterial) link("_AttrForLiterals", "");
  if (addedProperties) link("_BOMRefLiterals", "");
  // This link must stay the last one here: for a product without components, AddComponentList
  // closes the list by extending the type code of the last data attribute.
  link("_RefProduct", "83");
  if (missing) return kProductSpecBuildFailed;

  if (early) {
    if (!AddStandardProperties(doc, *entry, r, false)) return kProductSpecBuildFailed;
    entry->PropertyCount = 0x85;
  }
  SpecPropertyRecord isRoot;
  isRoot.Name = "IsRoot";
  isRoot.Value = "8382";
  entry->Properties.push_back(std::move(isRoot));
  doc.AddPartSpecAttributeName("IsRoot");

  AppendObject(std::move(entry));
  return 0;
}

int CProductSPEC::WriteRepresentationBag() {
  if (m_document == nullptr) return kProductSpecBuildFailed;
  CCatiaV5File& doc = *m_document;
  const int r = ReleaseIndex();
  const bool early = r < kTextValuesRelease;
  auto entry = std::make_unique<SpecObjectEntry>();
  entry->PropertyCount = 0x84;
  SpecObjectRecord& h = *entry->Header;
  if (r >= kLateTypeRelease) {
    h.TypeFlagsB = 4;
    h.SecondTypeName = "PRDBAGREP";
    doc.AddProductStructureName("PRDBAGREP");
  }
  h.TypeName = "3DIC";
  h.HeaderFlags = 4;
  // The increment counts for the root reference further down: with the bag numbered 3 the counter
  // stands at 4, and 4 - 2 = 2 is the root product. Any object built between the two would make
  // the bag point at the wrong one.
  h.ObjectId = static_cast<std::uint32_t>(m_runningObjectNumber++);
  h.TypeDescriptor = catv5::product::FixedLinkHeader(r, "16", "80A2BF3D0000594137721378000C5B7E000C", "78137237",
                                                     "78137237", catv5::product::kProductStructureKeyByte);
  h.TypeCatalogue = catv5::product::kProductStructureTypeKey;
  doc.AddProductStructureName("3DIC");
  doc.AddPartSpecName("3DIC");
  doc.AddPartSpecObjectName("3DIC");
  const int bagId = doc.FindPartSpecObjectName("3DIC");
  h.TypeNameId = static_cast<std::uint32_t>(bagId > 0 ? bagId : 0);

  SpecAttributeRecord version;
  version.Name = "_Version";
  version.TypeCode = early ? "DCEEE8001C" : "DCEEE8C01C";
  version.Value = "84FE";
  h.Attributes.push_back(std::move(version));
  doc.AddProductStructureName("_Version");
  SpecAttributeRecord reps;
  reps.Name = "_Reps";
  reps.TypeCode = "DCEDE8E01A";
  reps.Value = "FEFEFE";
  h.Attributes.push_back(std::move(reps));
  doc.AddProductStructureName("_Reps");

  // The bag names the object written just before it, the root product.
  const int root = m_runningObjectNumber - 2;
  SpecObjectData& d = *entry->Data;
  // Below index 8 the path is a constant that varies only with the early flag. From 8 it is put
  // together from the bag's type id followed by the root's object number, in that order, with "01"
  // in front from index 11.
  if (early) {
    d.ClassSlot = 0x24;
    d.Path = "83FEFE";
  } else if (r < kShortDataRelease) {
    d.ClassSlot = 0x24;
    d.Path = "83FE";
  } else {
    const std::string ids = doc.EncodeIntHex(static_cast<int>(h.TypeNameId)) + doc.EncodeIntHex(root);
    d.ClassSlot = r < kTypeIdRelease ? 0x12 : 0x14;
    d.Path = r < kTypeIdRelease ? ids : "01" + ids;
  }

  if (early && !AddStandardProperties(doc, *entry, r, false)) return kProductSpecBuildFailed;
  AppendObject(std::move(entry));
  return 0;
}

// Adds the component references to the objects after the root product. It appends to stored data
// parts, so it should run once, and an error midway leaves the objects before it already extended.
int CProductSPEC::WriteComponentLinks() {
  if (m_document == nullptr) return kProductSpecBuildFailed;
  const int r = ReleaseIndex();
  const std::size_t count = std::min(m_perObjectComponentLists.size(), m_objects.size());
  // More lists than objects means the two have lost their pairing. With fewer lists, the objects
  // beyond the last list are left untouched.
  if (m_perObjectComponentLists.size() > m_objects.size()) return kProductSpecBuildFailed;
  // Index 0 is the catalog manager and index 1 the root product, whose components AddComponentList
  // handles. m_componentList serves as the working copy, so afterwards it holds the list of the
  // last object visited.
  for (std::size_t i = 2; i < count; ++i) {
    m_componentList = m_perObjectComponentLists[i];
    SpecObjectData* d = m_objects[i] != nullptr ? m_objects[i]->Data.get() : nullptr;
    if (d == nullptr) return kProductSpecBuildFailed;
    if (m_componentList.empty()) {
      // An object without components still needs its end mark, which goes onto the value of its
      // last attribute.
      if (!d->Attributes.empty()) d->Attributes.back().Value += "FE";
      continue;
    }
    // WriteRootProduct enters this name, so the root must have been built before any object with
    // components can be linked.
    const int id = m_document->FindProductStructureName("_Component");
    if (id < 0) return kProductSpecBuildFailed;
    SpecAttributeRecord a;
    a.NameId = static_cast<std::uint32_t>(id);
    // For components 3 and 5 the type code is the encoded count 2 plus "81". The value is then 3,
    // 5, "FE" before index 7, and 3, "81", 5, "81", "FE" from 7 on, with both numbers encoded.
    a.TypeCode = m_document->EncodeIntHex(static_cast<int>(m_componentList.size())) + "81";
    for (int e : m_componentList) {
      a.Value += m_document->EncodeIntHex(e);
      if (r >= kTextValuesRelease) a.Value += "81";
    }
    a.Value += "FE";
    d->Attributes.push_back(std::move(a));
  }
  return 0;
}

// Adds the end mark to the data path of the remembered objects that turned out to have no
// components; objects with components are left alone. The remembered numbers count from 1, hence
// the - 1 on access. They are not cleared, so a second call would add the mark again.
int CProductSPEC::CloseEmptyLinkTexts() {
  for (int o : m_openLinkObjects) {
    if (o < 1 || static_cast<std::size_t>(o) > m_objects.size() ||
        static_cast<std::size_t>(o) > m_perObjectComponentLists.size() || m_objects[o - 1] == nullptr ||
        m_objects[o - 1]->Data == nullptr) {
      return kProductSpecBuildFailed;
    }
    m_componentList = m_perObjectComponentLists[o - 1];
    if (m_componentList.empty()) m_objects[o - 1]->Data->Path += "FE";
  }
  return 0;
}

// Links the root product to its components. The root is expected at index 1, behind the catalog
// manager.
int CProductSPEC::AddComponentList() {
  if (m_document == nullptr || m_objects.size() < 2 || m_objects[1] == nullptr || m_objects[1]->Data == nullptr) {
    return kProductSpecBuildFailed;
  }
  SpecObjectData& root = *m_objects[1]->Data;
  if (m_rootComponentList.empty()) {
    // The end mark goes onto the type code here, not the value, because the root's data links
    // carry a type code and no value.
    if (!root.Attributes.empty()) root.Attributes.back().TypeCode += "FE";
    return 0;
  }
  const int id = m_document->FindProductStructureName("_Component");
  if (id < 0) return kProductSpecBuildFailed;
  const bool late = ReleaseIndex() >= kTextValuesRelease;
  SpecAttributeRecord a;
  a.NameId = static_cast<std::uint32_t>(id);
  for (int o : m_rootComponentList) {
    a.Value += m_document->EncodeIntHex(o);
    if (late) a.Value += "81";
  }
  a.Value += "FE";
  a.TypeCode = m_document->EncodeIntHex(static_cast<int>(m_rootComponentList.size())) + "81";
  root.Attributes.push_back(std::move(a));
  return 0;
}

// Having no sub-component transforms or no root components is not an error: there is nothing to
// link and the result is 0.
int CProductSPEC::AddRepresentedByLinks() {
  if (m_subComponentTransformCount < 1 || m_rootComponentList.empty()) return 0;
  if (m_document == nullptr) return kProductSpecBuildFailed;
  const int id = m_document->FindProductStructureName("_RepresentedBy");
  if (id < 0) return kProductSpecBuildFailed;
  const bool late = ReleaseIndex() >= kTextValuesRelease;
  for (int v : m_representedObjects) {
    const auto representation = m_representationMap.find(v);
    // A listed object must exist, have a data part and have an entry in the representation map;
    // one that doesn't stops the pass, with the links already inserted left in place.
    if (v < 1 || static_cast<std::size_t>(v) > m_objects.size() || m_objects[v - 1] == nullptr ||
        m_objects[v - 1]->Data == nullptr || representation == m_representationMap.end()) {
      return kProductSpecBuildFailed;
    }
    SpecAttributeRecord a;
    a.NameId = static_cast<std::uint32_t>(id);
    a.TypeCode = "8281";
    a.Value = m_document->EncodeIntHex(representation->second);
    if (late) a.Value += "81";
    auto& links = m_objects[v - 1]->Data->Attributes;
    // The link goes second, so attributes A, B become A, link, B; in an empty list it becomes the
    // first.
    links.insert(links.begin() + (links.empty() ? 0 : 1), std::move(a));
  }
  return 0;
}

// Returns the padded length, or a negative code with the output left empty. The build changes the
// stored objects through its hook, so it is meant to run once per container.
std::int64_t CProductSPEC::BuildStream(std::vector<std::uint8_t>& out) {
  out.clear();
  if (m_document == nullptr) return kProductSpecBuildFailed;
  CCatiaV5File& doc = *m_document;
  SpecStreamOptions options;
  options.releaseIndex = ReleaseIndex();
  options.kind = SpecStreamKind::ProductDocument;
  options.names = &kPartSpecStreamNames;
  options.parameterDetails = doc.m_parameterStorage != nullptr;
  options.betweenPasses = [this] {
    // The root's component list comes first; if it fails, its code is returned and the
    // represented-by links are not attempted.
    const int list = AddComponentList();
    return list < 0 ? list : AddRepresentedByLinks();
  };
  const int size = BuildSpecStream(doc, m_objects, options, out);
  if (size < 0) {
    out.clear();
    return kProductSpecBuildFailed;
  }
  // Zero bytes up to a multiple of 8.
  out.resize((out.size() + 7) / 8 * 8, 0);
  // The length includes the padding: 13 bytes become (13 + 7) / 8 * 8 = 16, while 16 stay 16.
  return static_cast<std::int64_t>(out.size());
}

std::int64_t CProductSPEC::Write(CCatV5Product& document) {
  std::vector<std::uint8_t> bytes;
  const std::int64_t length = BuildStream(bytes);
  if (length < 0) return length;
  // The stream and its prefix must keep every later offset within 32 bits.
  if (static_cast<std::uint64_t>(document.m_runningLength) + 4 + static_cast<std::uint64_t>(length) > UINT32_MAX) {
    // No block has gone out at this point. The sum is formed in 64 bits and so can't wrap, and a
    // total of exactly UINT32_MAX still passes.
    return kProductSpecWriteFailed;
  }
  // The size prefix goes out as 0; the caller patches it once the length is known.
  const std::uint8_t prefix[4] = {0, 0, 0, 0};
  const int written = document.WriteBlock(prefix, sizeof prefix);
  const int streamWritten = document.WriteBlock(bytes.data(), bytes.size());
  // Both swap fields are set before the results are checked, so the document is left in the same
  // swap state whether the writes succeeded or not.
  document.m_swap = 1;
  document.m_swapSuspended = 0;
  if (written != 4 || static_cast<std::size_t>(streamWritten) != bytes.size() || document.WriteFailed()) {
    return kProductSpecWriteFailed;
  }
  // Set only after a complete write. It counts the padded stream without the four prefix bytes,
  // and the range check above ensures that it fits 32 bits.
  m_streamSize = static_cast<std::uint32_t>(length);
  return length;
}
