// The product-structure objects of a CATPart: catalog manager, product root,
// bag of representations, shape representation, and a connector and a
// publishing object per publication. Built at close into m_productSpecObjects.
#include "part/ProductStructure.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/containers/ConstantBlocks.h"
#include "core/document/DocumentUtilities.h"
#include "core/document/SpecValueEncoders.h"

namespace catv5::product {

// Fills either Name or NameId, so a finished record has a text or a number of at least 1; a lookup
// result below 1 means not found. Named carries the text even when the table has it. LookedUp uses
// a known number at any release. Referenced uses the number only below kTextNamesRelease and does
// not extend the table.
void NameRecord(CCatV5Part& part, SpecAttributeRecord& record, const char* name, Naming naming) {
  const bool early = part.m_releaseIndex < kTextNamesRelease;
  const int id = part.FindProductSpecString(name);
  switch (naming) {
    case Naming::Named:
      record.Name = name;
      if (early) part.AddProductSpecString(name);
      return;
    case Naming::LookedUp:
      if (id >= 1) {
        record.NameId = static_cast<std::uint32_t>(id);
        return;
      }
      record.Name = name;
      if (early) part.AddProductSpecString(name);
      return;
    case Naming::Referenced:
      // A name not yet in the table is carried as text rather than as a bad id.
      if (early && id >= 1) record.NameId = static_cast<std::uint32_t>(id);
      else record.Name = name;
      return;
  }
}

// Object ids are list positions counted from 1: with four objects present, the next gets id 5. The
// entry lives on the heap, so the returned reference stays valid when the list grows.
SpecObjectEntry& AppendProductObject(CCatV5Part& part) {
  auto entry = std::make_unique<SpecObjectEntry>();
  entry->Header->ObjectId = static_cast<std::uint32_t>(part.m_productSpecObjects.size() + 1);
  part.m_productSpecObjects.push_back(std::move(entry));
  return *part.m_productSpecObjects.back();
}

// Adds three properties below kTextNamesRelease and nothing from there on. The catalog manager
// calls it with byName set, which puts the names in the attribute table; later objects then refer
// to them by number, or carry the text if the lookup fails.
void AddStandardProperties(CCatV5Part& part, SpecObjectEntry& entry, bool byName) {
  const int r = part.m_releaseIndex;
  if (r >= kTextNamesRelease) return;
  const char* other = (r == 0 || r == 3) ? "81" : "8F";
  const struct {
    const char* name;
    const char* value;
  } rows[3] = {{"CreationDate", "81"}, {"Identifier", other}, {"OwnerName", other}};
  for (const auto& row : rows) {
    SpecPropertyRecord property;
    if (byName) {
      property.Name = row.name;
      part.AddProductSpecAttributeName(row.name);
    } else {
      const int id = part.FindProductSpecAttributeName(row.name);
      if (id >= 1) property.NameId = static_cast<std::uint32_t>(id);
      else property.Name = row.name;
    }
    property.Value = row.value;
    entry.Properties.push_back(std::move(property));
  }
  // Goes with the three rows added here. The product root adds two more properties and overwrites
  // this with 0x86.
  entry.PropertyCount = 0x84;
}

// The short form uses formByte and tail50, the long one formPart and tail63; suffix50 extends the
// short form below kSingleTypeRowRelease. With a four-byte tail and no suffix the short form comes
// to 29 + 1 + 16 + 4 = 50 bytes. With an 18-byte formPart the long one comes to 30 + 18 + 11 + 4 =
// 63.
std::string FixedLinkHeader(int releaseIndex, const char* formByte, const char* formPart, const char* tail63,
                            const char* tail50, const char* suffix50) {
  std::string hex;
  if (releaseIndex < kLongLinkHeaderRelease) {
    hex = "2E000000110309DC64110000011835DC4AA70000000107000000050009";
    hex += formByte;
    hex += "000000000C0000000000000000000004";
    hex += tail50;
    if (releaseIndex < kSingleTypeRowRelease) hex += suffix50;
  } else {
    hex = "3B000000110309DC64110000011835DC4AA7000000011400000012000210";
    hex += formPart;
    hex += "0000000000000000000004";
    hex += tail63;
  }
  return hex;
}

// The key is added before it is looked up, so the lookup can find it. A negative lookup result
// becomes 0, because the field is unsigned.
void SetFixedLink(CCatV5Part& part, SpecObjectRecord& header, const char* key, std::string linkHeader) {
  part.AddProductSpecObjectName(key);
  header.TypeDescriptor = std::move(linkHeader);
  header.TypeCatalogue = kPartStructureTypeKey;
  header.TypeNameId = static_cast<std::uint32_t>(std::max(0, part.FindProductSpecObjectName(key)));
}

// The type flags and second type name are copied only from kLateTypeRelease; for earlier releases
// those header fields keep the values they had.
void SetObjectOrigin(SpecObjectRecord& header, int releaseIndex, const ProductObjectOrigin& origin) {
  if (releaseIndex >= kLateTypeRelease) {
    header.TypeFlagsA = origin.typeFlagsA;
    header.TypeFlagsB = origin.typeFlagsB;
    header.SecondTypeName = origin.secondTypeName;
  }
  header.ClassTag = origin.classTag;
  header.Stamp1 = origin.stamp1;
  header.Stamp2 = origin.stamp2;
  header.LinkField = origin.linkField;
  header.LinkByte = origin.linkByte;
  header.LinkText = origin.linkText;
  header.HeaderFlags = origin.headerFlags;
}

// Objects that share one key, as all connectors do, each carry the full link below
// kSingleTypeRowRelease. From that release only the first one does, and the others just refer to
// the key's number, so the first must have registered the key before them.
void SetSharedFixedLink(CCatV5Part& part, SpecObjectRecord& header, const char* key, std::string linkHeader,
                        bool first) {
  if (part.m_releaseIndex < kSingleTypeRowRelease || first) {
    SetFixedLink(part, header, key, std::move(linkHeader));
  } else {
    header.TypeNameId = static_cast<std::uint32_t>(std::max(0, part.FindProductSpecObjectName(key)));
  }
}

void SetDataPart(SpecObjectData& data, int releaseIndex, std::uint32_t earlySlot, std::string earlyPath,
                 std::string latePath, std::uint32_t lateSlot) {
  const bool early = releaseIndex < kShortDataRelease;
  data.ClassSlot = early ? earlySlot : lateSlot;
  data.Path = early ? std::move(earlyPath) : std::move(latePath);
}

// The class is added before its slot is read. From kShortDataRelease no class is registered, and
// SetDataPart takes its late slot instead of the 0 left here.
void SetClassDataPart(CCatV5Part& part, SpecObjectData& data, int classKey, std::string earlyPath,
                      std::string latePath) {
  std::uint32_t slot = 0;
  if (part.m_releaseIndex < kShortDataRelease) {
    part.AddProductClassSlot(classKey);
    slot = static_cast<std::uint32_t>(part.GetProductClassSlot(classKey));
  }
  SetDataPart(data, part.m_releaseIndex, slot, std::move(earlyPath), std::move(latePath));
}

// Keeps the low eight bits: 300 is 0x12C and gives "2C". The buffer holds two digits and the
// terminator.
std::string HexByte(unsigned value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value & 0xFFu);
  return text;
}

// Least significant byte first: 9 gives "09000000".
std::string HexU32(std::uint32_t value) {
  std::string hex;
  for (int i = 0; i < 4; ++i) hex += HexByte((value >> (8 * i)) & 0xFFu);
  return hex;
}

// The bits are taken with memcpy, which avoids reading a double through an integer pointer. Bytes
// go out least significant first: 1.0 gives "000000000000F03F".
std::string HexDouble(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  std::string hex;
  for (int i = 0; i < 8; ++i) hex += HexByte(static_cast<unsigned>((bits >> (8 * i)) & 0xFFu));
  return hex;
}

std::string HexChars(std::string_view text) {
  std::string hex;
  hex.reserve(text.size() * 2);
  for (char c : text) hex += HexByte(static_cast<unsigned char>(c));
  return hex;
}

// Up to 48 characters, the lead byte is the length plus one, so it is at least 01 even for an
// empty text and cannot be confused with the 00 that opens the long form. "AB" gives "034142"; 49
// characters start with "0031000000".
std::string InlineHex(std::string_view text) {
  if (text.size() <= 48) return HexByte(static_cast<unsigned>(text.size() + 1)) + HexChars(text);
  return "00" + HexU32(static_cast<std::uint32_t>(text.size())) + HexChars(text);
}

std::string OutputStem(const std::string& path) {
  PathParts parts;
  if (SplitPath(path, parts)) return parts.name;
  // A part too long for the split buffers: the same split by hand.
  const std::size_t slash = path.find_last_of("/\\:");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  // Only the last extension goes: "a.b.CATPart" becomes "a.b". A name without a dot is kept whole.
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

// The first use of a name carries its text and adds it to the table; later uses carry the number.
// Here 0 is a valid number, unlike in NameRecord, where numbers start at 1.
SpecAttributeRecord LookedUpAttribute(CCatiaV5File& doc, const char* name, std::string typeCode, std::string value) {
  SpecAttributeRecord a;
  const int id = doc.FindProductStructureName(name);
  if (id >= 0) {
    a.NameId = static_cast<std::uint32_t>(id);
  } else {
    a.Name = name;
    doc.AddProductStructureName(name);
  }
  a.TypeCode = std::move(typeCode);
  a.Value = std::move(value);
  return a;
}

}  // namespace catv5::product

using namespace catv5::product;

namespace {

bool ReleaseInRange(int r) { return r >= 0 && r <= 18; }

// The caller's value is already evaluated when NameRecord runs, so a string number looked up for
// the value depends on strings registered earlier, not on this attribute's own name.
SpecAttributeRecord Attribute(CCatV5Part& part, const char* name, Naming naming, const char* typeCode,
                              std::string value) {
  SpecAttributeRecord a;
  NameRecord(part, a, name, naming);
  a.TypeCode = typeCode;
  a.Value = std::move(value);
  return a;
}

// The name of an object: to the string table below index 7, to the type-name map always.
void RegisterObjectName(CCatV5Part& part, const char* name) {
  if (part.m_releaseIndex < kTextNamesRelease) part.AddProductSpecString(name);
  part.AddProductSpecTypeName(name);
}

// Despite the name, this encodes the text's number in the product string table, not its length.
// The text must have been registered first, which RegisterObjectName does below kTextNamesRelease.
std::string LenOfStringId(const CCatV5Part& part, const char* text) {
  return EncodeLengthHex(part.FindProductSpecString(text));
}

// One of the texts of the root (revision, definition, nomenclature, description).
void AddRootText(CCatV5Part& part, SpecObjectRecord& header, const char* name, const char* valueName,
                 const char* typeEarly, const char* typeLate, const char* text) {
  // A null text makes no attribute at all, while an empty one still makes an attribute with empty
  // text.
  if (text == nullptr) return;
  const bool early = part.m_releaseIndex < kTextNamesRelease;
  SpecAttributeRecord a = Attribute(part, name, Naming::Named, early ? typeEarly : typeLate, "");
  if (early) {
    a.Value = text;
    a.TextFlag = 1;
    part.AddProductSpecString(valueName);
  } else {
    // The string's number, then the end byte every declaration closes with.
    a.Text = std::string(text);
    a.Value = "FE";
  }
  header.Attributes.push_back(std::move(a));
}

// The publishing object's 50-byte link header ends in "CBFD2F3E", as the
// connector's does.
const char* PublishingTail50(int) { return "CBFD2F3E"; }

// Hex digits to letters: 0-9 become A-J, A-F become K-P.
std::string Letters(std::string_view hex) {
  std::string out;
  out.reserve(hex.size());
  for (char c : hex) {
    if (c >= '0' && c <= '9') out += static_cast<char>('A' + (c - '0'));
    else if (c >= 'A' && c <= 'F') out += static_cast<char>('A' + 10 + (c - 'A'));
    else if (c >= 'a' && c <= 'f') out += static_cast<char>('A' + 10 + (c - 'a'));
    else out += c;
  }
  return out;
}

// A sub-element number of a publication record: its digit count at slot, then
// five digit slots, least significant first. Empty when malformed.
std::string SubElementDigits(const PublicationRecord& p, std::size_t slot) {
  if (p.subElements.size() < slot + 6) return {};
  const int count = p.subElements[slot];
  if (count < 1 || count > 5) return {};
  std::string digits;
  for (int i = count; i >= 1; --i) {
    const int digit = p.subElements[slot + static_cast<std::size_t>(i)];
    if (digit < 0 || digit > 9) return {};
    digits += static_cast<char>('0' + digit);
  }
  return digits;
}

// N(k) of the techno-link text for the sub-element number's digits.
std::string SubElementName(std::uint32_t objectId, const std::string& digits) {
  const std::uint32_t d = static_cast<std::uint32_t>(digits.size());
  std::string b = "4562725001000000160000004504000000";
  b += HexU32(objectId);
  b += HexU32(d + 4);
  b += HexByte(d);
  b += "000000";
  b += digits;
  return Letters(HexChars(Letters(b)));
}

}  // namespace

// Kind 1 needs no sub-element, kind 2 needs one at slot 0, and kind 3 needs a second at slot 6, so
// its list must hold at least 12 entries. The root, the object loop and the techno-link text share
// this test, which keeps their counts of publications in agreement.
bool CCatV5Part::IsPublicationWellFormed(const PublicationRecord& publication) {
  switch (publication.kind) {
    case 1:
      return true;
    case 2:
      return !SubElementDigits(publication, 0).empty();
    case 3:
      return !SubElementDigits(publication, 0).empty() && !SubElementDigits(publication, 6).empty();
    default:
      return false;
  }
}

// A malformed publication gives an empty text, which AddConnectorObject takes as its signal to
// refuse it.
std::string CCatV5Part::TechnoLinkText(const PublicationRecord& publication) {
  if (!IsPublicationWellFormed(publication)) return {};
  const auto id = static_cast<std::uint32_t>(publication.objectId);
  std::string text = "CtorToProd:Product!ProdToRep:Shape 1!RepToShape:Shape!Geometry:";
  // The id's bytes least significant first, each high digit first: id 9 gives
  // "AJAAAAAA", as CATIA-saved products hold it.
  if (publication.kind == 1) return text + "AJ" + Letters(HexU32(id)) + "!";
  // SubElementName returns finished letters, so its result is joined outside the Letters calls;
  // passing it through again would change any A to F in it. "DACO" is what Letters makes of
  // "302E".
  const std::string first = SubElementName(id, SubElementDigits(publication, 0));
  if (publication.kind == 2) return text + Letters(HexU32(id) + "42372E532E36302E") + first + "DACO!";
  const std::string second = SubElementName(id, SubElementDigits(publication, 6));
  return text + Letters(HexU32(id) + "42372E492E36392E372E532E36302E") + first + "DACO" +
         Letters("36392E372E532E36302E") + second + "DACODACO!";
}

// Starts the list and therefore needs it empty: the catalog manager must get id 1, since the later
// steps check the list length and find the root at position 1.
int CCatV5Part::BuildProductStructure() {
  const int r = m_releaseIndex;
  if (!ReleaseInRange(r) || !m_productSpecObjects.empty()) return kProductBadState;
  if (r == 5 || r == 6) {
    AddProductSpecString("NOTHING-CNEXTINFOS");
    AddProductSpecString(r == 5 ? "V5R15SP0HF0 built on 03-25-2005.22.00" : "V5R16SP0HF0 built on 09-23-2005.19.30");
  }
  SpecObjectEntry& entry = AppendProductObject(*this);
  SpecObjectRecord& h = *entry.Header;
  h.TypeName = "catalogManager";
  RegisterObjectName(*this, "catalogManager");
  // From V5R21 a catalog manager created in the release carries 81, as in CATIA-saved parts.
  SetObjectOrigin(h, r, {1, 4, "CATCatalogManager", r >= 11 ? "81" : "D847", "8010234749", "8010234749", "FE", 0xF6,
                        "F04075B50000052C4163D9320000000B", 0x14});
  h.DescriptorMode = 0x81;
  h.Attributes.push_back(Attribute(*this, "catalogLinks", Naming::Named, "DD8CE8E018",
                                   r < kTextNamesRelease ? "858182E8016F83E8016F84E8016F85E8016FFE"
                                                         : "858182E8016F8183E8016F8184E8016F8185E8016F81FE"));
  SpecObjectData& d = *entry.Data;
  if (r < kTextNamesRelease) {
    d.ClassSlot = 222;
    d.Path = "04FEFE";
  } else {
    d.ClassSlot = r == kTextNamesRelease ? 4 : 1;
  }
  SpecAttributeRecord record;
  record.Name = "CATCatalogManager";
  record.TypeCode = "FEFEFE";
  d.Attributes.push_back(std::move(record));
  AddStandardProperties(*this, entry, true);
  return 0;
}

// Accepts a list of exactly one object, so the root gets id 2. Some of its data records can only
// be completed when the connectors exist; they are reserved here and filled by
// FillConnectorsAttribute and FillPubConnectorsAttribute.
int CCatV5Part::AddProductRootObject(const K7RFileProperties& properties) {
  const int r = m_releaseIndex;
  if (!ReleaseInRange(r) || m_productSpecObjects.size() != 1) return kProductBadState;
  const bool early = r < kTextNamesRelease;
  // Counts only well-formed publications, because the others make no objects. If malformed ones
  // counted, the reserved records below would stay empty.
  const bool published = std::any_of(m_publications.begin(), m_publications.end(),
                                     [](const PublicationRecord& p) { return IsPublicationWellFormed(p); });
  const bool bom = properties.addedProperties != nullptr;

  SpecObjectEntry& entry = AppendProductObject(*this);
  SpecObjectRecord& h = *entry.Header;
  // Without a part number the root is named after the output file, less its folder and extension.
  // An empty part number is not null and is used as it stands.
  h.TypeName = properties.partNumber != nullptr ? std::string(properties.partNumber) : OutputStem(m_fileNameCopy);
  SetObjectOrigin(h, r,
                  {0, 0, "ASMPRODUCT", "808E2A0000", kPartRootStamp, kPartRepresentationStamp, "802067598F", 0, "", 0});
  const std::string tail = ConstantBlockHex(ConstantBlockId::ProductDescriptorTail, r);
  SetFixedLink(*this, h, "Part1",
               FixedLinkHeader(r, "02", "09DC64110000011835DC4AA700000004000C", tail.c_str(), tail.c_str()));
  RegisterObjectName(*this, "Part1");

  auto& attrs = h.Attributes;
  attrs.push_back(Attribute(*this, "_ViewsList", Naming::Named, "E0D0E8E01A", "FEFE"));
  attrs.push_back(Attribute(*this, "_Connectors", Naming::Named, "E0D1E8F41A", "FEFE"));
  AddRootText(*this, h, "_Revision", "_Revision Value", "E421E8C012", "E421E8C012", properties.revision);
  attrs.push_back(Attribute(*this, "_RepresentedBy", Naming::Named, "E0D2E8F41A", "FEFE"));
  attrs.push_back(Attribute(*this, "_Component", Naming::Named, "E0D3E8F41A", "FEFE"));
  // Any other source value leaves the attribute out.
  if (properties.source == K7R_MADE || properties.source == K7R_BOUGHT) {
    const bool made = properties.source == K7R_MADE;
    SpecAttributeRecord a =
        Attribute(*this, "_Source", Naming::Named, early ? "E422E80012" : "E422E8C012", "");
    if (early) {
      // These hold the same bytes as InlineHex of the word followed by FE: "made" has four
      // characters, so its lead byte is 05, and "bought" has six, so 07.
      a.Value = made ? "056D616465FE" : "07626F75676874FE";
      AddProductSpecString("_Source Value");
    } else {
      a.Text = std::string(made ? "made" : "bought");
      a.Value = "FE";
    }
    attrs.push_back(std::move(a));
  }
  const char* partNumberValue = r <= 4 ? "3688818181818182E781FE"
                                : r <= 6 ? "3888818181818182E781FE"
                                : r <= 8 ? "37FE"
                                         : "39FE";
  attrs.push_back(
      Attribute(*this, "_PartNumber", Naming::Named, early ? "E11EE9011205" : "E11EE8C112", partNumberValue));
  AddRootText(*this, h, "_Definition", "_Definition Value", "E422E80012", "E422E8C012", properties.definition);
  AddRootText(*this, h, "_Nomenclature", "_Nomenclature Value", "E423E80012", "E423E8C012",
              properties.nomenclature);
  AddRootText(*this, h, "_DescriptionRef", "_DescriptionRef Value", "E424E80012", "E424E8C012",
              properties.description);
  attrs.push_back(Attribute(*this, "_BagRepsList", Naming::Named, "E0DEE8E01A", "FEFE"));
  attrs.push_back(Attribute(*this, "_PrdVersion", Naming::Named, early ? "E0DBE8001C" : "E0DBE8C01C", "84FE"));
  attrs.push_back(Attribute(*this, "_PubConnectors", Naming::Named, "E0D5E8E01A", "FEFE"));
  attrs.push_back(Attribute(*this, "_AttrForLiterals", Naming::Named, "E0D6E8E01A", "FEFE"));
  if (bom) {
    SpecAttributeRecord a;
    a.Name = "_BOMRefLiterals";
    a.TypeCode = "E29EE8C11A";
    a.Value = "FEFE";
    if (early) AddProductSpecString("BOMRefLiterals");
    attrs.push_back(std::move(a));
  }
  attrs.push_back(Attribute(*this, "_RefProduct", Naming::Named, "E0D8E8C117", "FEFEFE"));

  SpecObjectData& d = *entry.Data;
  // Reads TypeNameId, so it has to follow SetFixedLink, which sets it. The same order holds in the
  // other objects.
  SetDataPart(d, r, 16, "FE", EncodeIntHex(static_cast<int>(h.TypeNameId)), 2);
  // Reserves the first data record for the connector list; a second empty record is reserved at
  // the end. With both the root has four data records, or five with added properties, which is why
  // RootPlaceholder rejects fewer than four.
  if (published) d.Attributes.emplace_back();
  d.Attributes.push_back(Attribute(*this, "_BagRepsList", Naming::Referenced, early ? "828184" : "82818481", ""));
  if (bom) d.Attributes.push_back(Attribute(*this, early ? "BOMRefLiterals" : "_BOMRefLiterals", Naming::Referenced,
                                            "86", ""));
  // Without publications this record ends the data and carries the closing FE. With them the FE
  // moves to the last record, where FillPubConnectorsAttribute appends it.
  d.Attributes.push_back(Attribute(*this, "_RefProduct", Naming::Referenced, published ? "83" : "83FE", ""));
  if (published) d.Attributes.emplace_back();

  if (early) {
    AddStandardProperties(*this, entry, false);
    // Must follow AddStandardProperties, which sets 0x84 for its three; the two properties added
    // below bring the root to five.
    entry.PropertyCount = 0x86;
  }
  for (const char* name : {"FromCATPart", "IsRoot"}) {
    SpecPropertyRecord property;
    property.Name = name;
    property.Value = "8382";
    AddProductSpecAttributeName(name);
    entry.Properties.push_back(std::move(property));
  }
  return 0;
}

// Needs the catalog manager and the root in place, so the bag gets id 3.
int CCatV5Part::AddRepresentationBagObject() {
  const int r = m_releaseIndex;
  if (!ReleaseInRange(r) || m_productSpecObjects.size() != 2) return kProductBadState;
  const bool early = r < kTextNamesRelease;
  SpecObjectEntry& entry = AppendProductObject(*this);
  SpecObjectRecord& h = *entry.Header;
  h.TypeName = "3DIC";
  RegisterObjectName(*this, "3DIC");
  SetObjectOrigin(h, r, {0, 4, "PRDBAGREP", "802B2A0000", kPartRepresentationStamp, kPartRepresentationStamp,
                         "802167598F", 0, "", 4});
  SetFixedLink(*this, h, "3DIC",
               FixedLinkHeader(r, "16", "80A2BF3D0000594137721378000C5B7E000C", "78137237", "78137237"));
  h.Attributes.push_back(Attribute(*this, "_Version", Naming::Named, early ? "E0DDE8001C" : "E0DDE8C01C", "84FE"));
  h.Attributes.push_back(Attribute(*this, "_Reps", Naming::Named, "E0E1E8E01A", "FEFE"));
  // Embeds m_idB, the same identifier that WriteProductContainer puts in the container's storage
  // property; the two uses must agree.
  h.Attributes.push_back(Attribute(
      *this, "_DftRep", Naming::Named, "E0E5E8C018",
      "81E5330000001103" + m_idB +
          "07000000050009040000000543415449410C00000000000000000000043DD96341FEFE"));
  SpecObjectData& d = *entry.Data;
  SetDataPart(d, r, 36, "83FE", EncodeIntHex(static_cast<int>(h.TypeNameId)) + "83");
  d.Attributes.push_back(Attribute(*this, "_Reps", Naming::Referenced, early ? "828185FE" : "82818581FE", ""));
  AddStandardProperties(*this, entry, false);
  return 0;
}

int CCatV5Part::AddShapeRepresentationObject() {
  const int r = m_releaseIndex;
  if (!ReleaseInRange(r) || m_productSpecObjects.size() != 3) return kProductBadState;
  const bool early = r < kTextNamesRelease;
  SpecObjectEntry& entry = AppendProductObject(*this);
  SpecObjectRecord& h = *entry.Header;
  h.TypeName = "Shape 1";
  RegisterObjectName(*this, "Shape 1");
  SetObjectOrigin(h, r, {0, 4, "PRDREP", "802C2A0000", kPartRepresentationStamp, kPartRepresentationStamp,
                         "802267598F", 0, "", 4});
  SetFixedLink(*this, h, "SHAPE1",
               FixedLinkHeader(r, "17", "80A2BF3D0000594137721378000C99C3000C", "8EAD9943", "8EAD9943"));
  // The bag object has already registered "_Version", so below kTextNamesRelease this one refers
  // to it by number.
  h.Attributes.push_back(
      Attribute(*this, "_Version", Naming::Referenced, early ? "E0DFE8001C" : "E0DFE8C01C", "84FE"));
  if (early) {
    // The lookup finds "Shape 1" because RegisterObjectName added it above.
    h.Attributes.push_back(
        Attribute(*this, "_Name", Naming::Named, "E0E0E80012", LenOfStringId(*this, "Shape 1") + "FE"));
  } else {
    SpecAttributeRecord a = Attribute(*this, "_Name", Naming::Named, "E0E0E8C012", "FE");
    a.Text = std::string("Shape 1");
    h.Attributes.push_back(std::move(a));
  }
  // Built by hand because the name carried, "_Shapes", differs from the string registered below,
  // "shapes"; Attribute would register the carried name.
  SpecAttributeRecord shapes;
  shapes.Name = "_Shapes";
  shapes.TypeCode = early ? "E0E2E9201804" : "E0E2E8E018";
  shapes.Value = "828181E5330000001103" + m_idC + "07000000050009020000000543415449410C0000000000000000000004" +
                 (early ? "00000000FEFE" : "4BD1AF4781FEFE");
  if (early) AddProductSpecString("shapes");
  h.Attributes.push_back(std::move(shapes));
  SpecObjectData& d = *entry.Data;
  SetDataPart(d, r, 52, early ? "84FEFE" : "84FE", EncodeIntHex(static_cast<int>(h.TypeNameId)) + "84");
  AddStandardProperties(*this, entry, false);
  return 0;
}

// The publication is checked before an object is appended, so a refused one leaves the list
// unchanged. The four fixed objects must come first, which makes 5 the lowest possible connector
// id.
int CCatV5Part::AddConnectorObject(const PublicationRecord& publication) {
  const int r = m_releaseIndex;
  if (!ReleaseInRange(r) || m_productSpecObjects.size() < 4) return kProductBadState;
  const std::string technoLink = TechnoLinkText(publication);
  if (technoLink.empty()) return kProductBadPublication;
  const bool early = r < kTextNamesRelease;
  SpecObjectEntry& entry = AppendProductObject(*this);
  // The id is kept for AddPublishingObject, which checks that it directly follows this object, and
  // for the root's two lists.
  m_connectorObjects.push_back(static_cast<int>(entry.Header->ObjectId));
  SpecObjectRecord& h = *entry.Header;
  h.TypeName = "CONNECTOR";
  SetObjectOrigin(h, r, {0, 8, "CONNECTOR", "8061CCE739", "80FED7084C", "80FED7084C", "FE", 0xF6,
                        "7274EC3A00000E6C4C08D7FE0000464A", 0x21});
  // m_publishingCount rises only in AddPublishingObject, so it still counts the earlier pairs
  // here: the first connector gets 1, the second 2.
  h.ExtraHex = EncodeIntHex(m_publishingCount + 1);
  SetSharedFixedLink(*this, h, "CONNECTOR",
                     FixedLinkHeader(r, "0E", "09DC64110000011835DC4AC100000010000C", "CBFD2F3E", "CBFD2F3E"),
                     m_publishingCount == 0);
  RegisterObjectName(*this, "CONNECTOR");
  // LookedUp lets the first connector carry the attribute names as text and, below
  // kTextNamesRelease, later ones use the numbers it registered.
  h.Attributes.push_back(Attribute(*this, "_ShapeConnector", Naming::LookedUp, "808DC80000E8C018", "FEFE"));
  h.Attributes.push_back(Attribute(*this, "_geosynchrots", Naming::LookedUp, "8095C80000E8C81C", "808B2A0000FE"));
  SpecAttributeRecord techno =
      Attribute(*this, "_TechnoLinkAttr", Naming::LookedUp, "808FC80000E9C01D02", "FEFE");
  techno.Text = technoLink;
  RegisterObjectName(*this, technoLink.c_str());
  h.Attributes.push_back(std::move(techno));
  SpecObjectData& d = *entry.Data;
  SetClassDataPart(*this, d, 218, "83FE", EncodeIntHex(static_cast<int>(h.TypeNameId)) + "83");
  if (early) {
    SpecAttributeRecord record;
    record.TypeCode = "FE";
    d.Attributes.push_back(std::move(record));
  }
  AddStandardProperties(*this, entry, false);
  return 0;
}

int CCatV5Part::AddPublishingObject(const PublicationRecord& publication) {
  const int r = m_releaseIndex;
  if (!ReleaseInRange(r)) return kProductBadState;
  // It follows its own connector directly.
  if (m_connectorObjects.empty() ||
      static_cast<std::size_t>(m_connectorObjects.back()) != m_productSpecObjects.size())
    return kProductBadState;
  if (!IsPublicationWellFormed(publication)) return kProductBadPublication;
  const bool early = r < kTextNamesRelease;
  // Taken before the increment, because it decides whether this object carries the full link.
  // After the increment the count includes this publication, and the "_Pointage" record below uses
  // it in that sense.
  const bool first = m_publishingCount == 0;
  ++m_publishingCount;
  SpecObjectEntry& entry = AppendProductObject(*this);
  SpecObjectRecord& h = *entry.Header;
  const char* name = publication.name.c_str();
  h.TypeName = publication.name;
  RegisterObjectName(*this, name);
  SetObjectOrigin(h, r, {0, 0, "PUBLISHING", "8062CCE739", "80FED7084C", "80FED7084C", "80CBD9EE8E", 0x49, "", 0x10});
  SetSharedFixedLink(
      *this, h, "PUBLISHING",
      FixedLinkHeader(r, "13", "C7194B400000015A36C2A7CC00000005000C", "CBFD2F3E", PublishingTail50(r)), first);
  if (early) {
    h.Attributes.push_back(
        Attribute(*this, "_PubName", Naming::LookedUp, "8090C80000E80012", LenOfStringId(*this, name) + "FE"));
  } else {
    SpecAttributeRecord a = Attribute(*this, "_PubName", Naming::LookedUp, "8090C80000E80012", "FE");
    a.Text = publication.name;
    h.Attributes.push_back(std::move(a));
  }
  h.Attributes.push_back(Attribute(*this, "_Pointage", Naming::LookedUp, "8061CCE739E81417", "FEFE"));
  h.Attributes.push_back(Attribute(*this, "_Etiquette", Naming::LookedUp, "8094C80000E8C012", "FEFEFE"));
  SpecObjectData& d = *entry.Data;
  // The late path is built from the number of the "CONNECTOR" key plus one, not from this object's
  // own TypeNameId as in the connector.
  SetClassDataPart(*this, d, 219, "83FE",
                   EncodeIntHex(std::max(0, FindProductSpecObjectName("CONNECTOR")) + 1) + "83");
  // Below kTextNamesRelease the connector is named by its ordinal, later by its object id. With no
  // added properties the second publication has its connector at id 7, so the encoded number is 2
  // in the first case and 7 in the second.
  d.Attributes.push_back(Attribute(
      *this, "_Pointage", Naming::Referenced, "",
      early ? "7F8282805E547F1A82" + EncodeIntHex(m_publishingCount) + "FE"
            : EncodeIntHex(m_connectorObjects.back()) + "FE"));
  AddStandardProperties(*this, entry, false);
  return 0;
}

namespace {

// NameRecord leaves either a text or a number of at least 1, so a record made by Attribute cannot
// pass for a placeholder.
bool IsPlaceholder(const SpecAttributeRecord& record) {
  return !record.Name && record.NameId == 0 && record.TypeCode.empty() && record.Value.empty();
}

// The product root's first or last data record while it is still an empty placeholder.
SpecAttributeRecord* RootPlaceholder(CCatV5Part& part, bool first) {
  // Returns null when the record has been filled already, so a second fill fails with
  // kProductBadState instead of overwriting the list.
  if (part.m_productSpecObjects.size() < 2) return nullptr;
  SpecObjectEntry* root = part.m_productSpecObjects[1].get();
  if (root == nullptr || root->Data == nullptr) return nullptr;
  auto& records = root->Data->Attributes;
  if (records.size() < 4) return nullptr;
  SpecAttributeRecord& record = first ? records.front() : records.back();
  return IsPlaceholder(record) ? &record : nullptr;
}

}  // namespace

// Runs after the last connector has been added, since it writes their number and all their ids.
// With no connectors it succeeds without looking for a placeholder, because the root then reserved
// none.
int CCatV5Part::FillConnectorsAttribute() {
  if (m_connectorObjects.empty()) return 0;
  SpecAttributeRecord* slot = RootPlaceholder(*this, true);
  if (slot == nullptr || !ReleaseInRange(m_releaseIndex)) return kProductBadState;
  const bool early = m_releaseIndex < kTextNamesRelease;
  SpecAttributeRecord a;
  NameRecord(*this, a, "_Connectors", Naming::Referenced);
  a.TypeCode = EncodeIntHex(static_cast<int>(m_connectorObjects.size())) + "81";
  for (int number : m_connectorObjects) a.Value += EncodeIntHex(number) + (early ? "" : "8029690000");
  *slot = std::move(a);
  return 0;
}

int CCatV5Part::FillPubConnectorsAttribute() {
  if (m_connectorObjects.empty()) return 0;
  SpecAttributeRecord* slot = RootPlaceholder(*this, false);
  if (slot == nullptr || !ReleaseInRange(m_releaseIndex)) return kProductBadState;
  const bool early = m_releaseIndex < kTextNamesRelease;
  SpecAttributeRecord a;
  NameRecord(*this, a, "_PubConnectors", Naming::Referenced);
  a.TypeCode = EncodeIntHex(static_cast<int>(m_connectorObjects.size())) + "81";
  // Each publishing object directly follows its connector, so its id is one higher: connectors 5
  // and 7 give 6 and 8.
  for (int number : m_connectorObjects) a.Value += EncodeIntHex(number + 1) + (early ? "" : "81");
  a.Value += "FE";
  *slot = std::move(a);
  return 0;
}

// The fixed objects come in the order that their length checks demand, then the added properties,
// then a connector and publishing object per publication. Ids follow from this order. The first
// non-zero result ends the work and is returned.
int CCatV5Part::AddProductObjects(const K7RFileProperties& properties) {
  int result = AddProductRootObject(properties);
  if (result == 0) result = AddRepresentationBagObject();
  if (result == 0) result = AddShapeRepresentationObject();
  if (result != 0) return result;
  // The root tests only the pointer. The two tests agree for records from
  // TakeCleanedFileProperties, which sets the pointer only when the count is above zero.
  if (properties.addedProperties != nullptr && properties.addedPropertyCount > 0) {
    result = AddBomManagerObject(properties);
    if (result == 0) result = AddBomPropertyObjects(properties);
    if (result != 0) return result;
  }
  for (const PublicationRecord& publication : m_publications) {
    // A malformed record makes neither of its two objects.
    if (!IsPublicationWellFormed(publication)) continue;
    result = AddConnectorObject(publication);
    if (result == 0) result = AddPublishingObject(publication);
    if (result != 0) return result;
  }
  result = FillConnectorsAttribute();
  if (result == 0) result = FillPubConnectorsAttribute();
  return result;
}

namespace {

// Allocated with malloc because these texts are released with free. Null comes back for a null
// text and also when memory runs out.
char* BlankedCopy(const char* text) {
  if (text == nullptr) return nullptr;
  const std::string blanked = CopyNameBlankControls(text);
  auto* copy = static_cast<char*>(std::malloc(blanked.size() + 1));
  if (copy != nullptr) std::memcpy(copy, blanked.c_str(), blanked.size() + 1);
  return copy;
}

// Takes the pointer by reference so that the owner's field is nulled too; freeing a null pointer
// does nothing.
void FreeText(char*& text) {
  std::free(text);
  text = nullptr;
}

}  // namespace

// Null means that the document has no file properties. Otherwise the texts move out of the
// document, so a second call would find them gone.
std::unique_ptr<K7RFileProperties> CCatV5Part::TakeProductFileProperties() {
  if (m_fileProperties == nullptr) return nullptr;
  return catv5::product::TakeCleanedFileProperties(*m_fileProperties);
}

// Copies the record with control characters blanked in its texts, then empties the source. All
// copying must be done before the first FreeText, as the copies are made from the source's own
// strings.
std::unique_ptr<K7RFileProperties> catv5::product::TakeCleanedFileProperties(K7RFileProperties& source) {
  auto copy = std::make_unique<K7RFileProperties>();
  copy->partNumber = BlankedCopy(source.partNumber);
  copy->revision = BlankedCopy(source.revision);
  copy->definition = BlankedCopy(source.definition);
  copy->nomenclature = BlankedCopy(source.nomenclature);
  copy->description = BlankedCopy(source.description);
  copy->source = source.source;
  if (source.addedProperties != nullptr && source.addedPropertyCount > 0) {
    const auto count = static_cast<std::size_t>(source.addedPropertyCount);
    // calloc zeroes the entries, so a field that is not assigned below does not hold an
    // indeterminate value.
    auto* entries = static_cast<AddedPropertyEntry*>(std::calloc(count, sizeof(AddedPropertyEntry)));
    if (entries != nullptr) {
      for (std::size_t i = 0; i < count; ++i) {
        const AddedPropertyEntry& from = source.addedProperties[i];
        AddedPropertyEntry& to = entries[i];
        to.name = BlankedCopy(from.name);
        to.magnitude = from.magnitude;
        to.value.boolValue = from.value.boolValue;
        to.value.intValue = from.value.intValue;
        if (from.value.realValue != 0.0) to.value.realValue = from.value.realValue;
        to.value.textValue = BlankedCopy(from.value.textValue);
      }
      copy->addedProperties = entries;
      copy->addedPropertyCount = source.addedPropertyCount;
    }
  }
  // The document's texts and added properties are released and their fields
  // nulled, so the record's own destructor frees nothing a second time.
  FreeText(source.partNumber);
  FreeText(source.revision);
  FreeText(source.definition);
  FreeText(source.nomenclature);
  FreeText(source.description);
  if (source.addedProperties != nullptr) {
    // The strings go before the array that holds their pointers, and the count is reset only after
    // this loop has used it.
    for (int i = 0; i < source.addedPropertyCount; ++i) {
      FreeText(source.addedProperties[i].name);
      FreeText(source.addedProperties[i].value.textValue);
    }
    std::free(source.addedProperties);
    source.addedProperties = nullptr;
  }
  source.addedPropertyCount = 0;
  return copy;
}
