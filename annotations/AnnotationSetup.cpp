// The annotation set-up of a part: what its first annotation or capture adds
// before its view (the MechanicalPart's annotation class, the drafting link
// templates, the annotation set, the catalog managers and the drafting
// standard), and the "Activity" object each annotation adds after its feature.
//
// The registries hand out their ids in call order and some values cite ids
// before they are registered, so the order of the registrations below is
// part of the format.
#include <string>

#include "annotations/AnnotationObjects.h"
#include "annotations/HexFields.h"
#include "core/document/DocumentUtilities.h"
#include "core/output/HexText.h"
#include "part/CatV5Part.h"
#include "part/SpecObjectRecords.h"

using namespace catv5::annotations;

namespace {

// The link group of the annotation templates.
constexpr int kAnnotationLinkKind = 0;

constexpr const char* kCatalogLinks = "catalogLinks";

// One drafting document link: head, "22", U(n) and the n-byte location
// record with "3B01" before each byte.
struct LinkTemplate {
  const char* headKind;    // "02" or "10"
  const char* identifier;  // null: the generic kind
  const char* fileName;
};
constexpr LinkTemplate kLinkTemplates[] = {
    {"02", nullptr, "DraftCatalog.feat"},
    {"02", nullptr, "WF2D.feat"},
    {"02", nullptr, "WF3D.feat"},
    {"02", "11035F9B5476000000DE35EFA7BF0000000100000000", "DraftCatalog.feat"},
    {"10", "110309DC6411000000EB35DC48000000000100000000", "WF2D.feat"},
};

std::string U16(std::size_t value) {
  std::string hex;
  AppendHexU16(static_cast<std::uint16_t>(value), hex);
  return hex;
}

using catv5::annotations::hex::U32;

// A text with its one-byte length before it.
std::string CountedText(std::string_view text) {
  std::string hex;
  AppendHexByte(static_cast<std::uint8_t>(text.size()), hex);
  return hex + TextHex(text);
}

std::string LinkTemplateHex(const LinkTemplate& link) {
  const std::string kind = link.identifier == nullptr ? "016F00000000" + CountedText("GenericLocate")
                                                      : std::string(link.identifier) + CountedText("CATIA");
  // Each length counts the bytes after its own field.
  const std::string file = "01" + CountedText("File") + CountedText("feat") + U16(std::string_view(link.fileName).size()) +
                           TextHex(link.fileName);
  const std::string afterU = CountedText("DocId") + U16(file.size() / 2) + file;
  const std::string record = kind + U32(afterU.size() / 2) + afterU;
  return std::string("9F2200000000220000000023") + link.headKind +
         "0000002100002100009FE002000000002202000000E00300000000" + "22" + U32(record.size() / 2) +
         PrefixHexBytes(record);
}


}  // namespace

int CCatV5Part::AnnotationLinkIndex() const {
  for (int kind : m_linkKinds) {
    if (kind == kAnnotationLinkKind) return m_linkIndexByKind[kAnnotationLinkKind];
  }
  return -1;
}

int CCatV5Part::RunAnnotationSetup() {
  if (m_firstAnnotationFlag != 0) return 0;
  AddTPSReleaseData();
  InitializeAnnotationContainers();
  AddTPSCatalogManager();
  m_firstAnnotationFlag = 1;
  m_hasAnnotations = 1;
  return 0;
}

int CCatV5Part::InitializeAnnotationContainers() {
  AddAnnotationCatalogManager();
  AddDrwStandard();
  return 0;
}

int CCatV5Part::AddTPSReleaseData() {
  // The MechanicalPart takes the annotation class.
  if (m_partSpecObjects.size() >= 2 && m_partSpecObjects[1] != nullptr && m_partSpecObjects[1]->Header != nullptr) {
    SpecObjectRecord& mechanicalPart = *m_partSpecObjects[1]->Header;
    mechanicalPart.ClassTag = "80982C0000";
    if (m_releaseIndex < 7 && !mechanicalPart.Attributes.empty()) {
      mechanicalPart.Attributes[0].TypeCode = "80972C0000E8F41A";
    }
  }
  if (AnnotationLinkIndex() == -1) {
    m_linkKinds.push_back(kAnnotationLinkKind);
    for (const LinkTemplate& link : kLinkTemplates) m_linkEntries.push_back(LinkTemplateHex(link));
    m_linkIndexByKind[kAnnotationLinkKind] = static_cast<int>(m_linkEntries.size()) + 10;
  }
  if (m_firstAnnotationFlag == 0) m_firstAnnotationFlag = 1;
  CreateAnnotationSet();
  return 0;
}

int CCatV5Part::AddAnnotationCatalogManager() {
  const int r = m_releaseIndex;
  const int L = AnnotationLinkIndex();
  if (r == 5) {
    AddAnnotationString("NOTHING-CNEXTINFOS");
    AddAnnotationString("V5R15SP0HF0 built on 03-25-2005.22.00");
  } else if (r == 6) {
    AddAnnotationString("NOTHING-CNEXTINFOS");
    AddAnnotationString("V5R16SP0HF0 built on 09-23-2005.19.30");
  }
  NewObject object = BeginObject(m_annotationSpecObjects1);
  SpecObjectRecord& h = object.H();
  if (r >= 9) AddAnnotationString(kCatalogManagerType);
  CatalogManagerHeader(h, r, "AD82FA52000005504435E9A90000094B");
  AddAnnotationString(kCatalogManager);
  AddAnnotationObjectName(kCatalogManager);

  h.Attributes.push_back(Attribute(kCatalogLinks, "80DF190000E8E018", CatalogLinksValue(*this, L - 2, L - 3, L - 4, r >= 7)));
  AddAnnotationString(kCatalogLinks);

  SpecObjectData& d = object.D();
  if (r <= 6) {
    d.ClassSlot = 222;
    d.Path = "04FEFE";
  } else {
    AddAnnotationString("");
    d.ClassSlot = r == 7 ? 4 : 1;
  }
  d.Attributes.push_back(Attribute(kCatalogManagerType, "FEFEFE", ""));

  if (r <= 6) {
    AppendStandardProperties(*this, *object.entry, true, "81");
    for (const char* name : {"CreationDate", "Identifier", "OwnerName"}) AddAnnotationAttributeName(name);
  }
  return static_cast<int>(Append(m_annotationSpecObjects1, std::move(object)));
}

int CCatV5Part::AddDrwStandard() {
  const int r = m_releaseIndex;
  const int L = AnnotationLinkIndex();
  NewObject object = BeginObject(m_annotationSpecObjects1);
  SpecObjectRecord& h = object.H();
  h.TypeName = "DrwStandard";
  h.LinkByte = 0;
  h.HeaderFlags = 0x35;
  h.ExtraHex = "80FFFFFFFF";
  h.DescriptorMode = 0xE5;
  h.TypeDescriptor = std::string(kDrwStandardClassBlock) + EncodeIntHex(L - 1);
  AddAnnotationString("DrwStandard");
  AddAnnotationObjectName("DrwStandard");
  AddAnnotationTypeName("DrwStandard");
  if (r >= 9) {
    h.TypeFlagsB = 12;
    h.TypeNameId = static_cast<std::uint32_t>(FindAnnotationString("DrwStandard"));
  }

  // The literal ids cite "ISO" before it is registered (56 + 1 at 7-8, one more from 9).
  static constexpr ByRelease<const char*> kStandardName[] = {{6, "0449534FFE"}, {8, "39FE"}, {18, "3AFE"}};
  h.Attributes.push_back(Attribute("StandardName", "80CE1A0000E8C012", ForIndex(kStandardName, r)));
  AddAnnotationString("StandardName");
  AddAnnotationString("ISO");
  h.Attributes.push_back(Attribute("ParentName", "80CF1A0000E8C012", EncodeLengthHex(FindAnnotationString("ISO")) + "FE"));
  AddAnnotationString("ParentName");
  h.Attributes.push_back(Attribute("Version", "80CD1A0000E8C01C", "83FEFE"));
  AddAnnotationString("Version");

  SpecObjectData& d = object.D();
  if (r >= 8) {
    d.ClassSlot = 2;
    d.Path = EncodeIntHex(FindAnnotationTypeName("DrwStandard"));
  } else {
    d.ClassSlot = 16;
    d.Path = r == 7 ? "FE" : "FEFE";
    if (r <= 6) AppendStandardProperties(*this, *object.entry, false, "81");
  }
  return static_cast<int>(Append(m_annotationSpecObjects1, std::move(object)));
}

int CCatV5Part::AddTPSCatalogManager() {
  const int r = m_releaseIndex;
  const int L = AnnotationLinkIndex();
  NewObject object = BeginObject(m_annotationSpecObjects3);
  SpecObjectRecord& h = object.H();
  if (r >= 9) AddCatalogString(kCatalogManagerType);
  CatalogManagerHeader(h, r, "AD82FA52000005504435E9A900000957");
  AddCatalogString(kCatalogManager);
  AddCatalogString(kCatalogLinks);
  h.Attributes.push_back(Attribute(kCatalogLinks, "80D9190000E8E018", CatalogLinksValue(*this, L - 2, L - 3, L - 4, r >= 7)));

  SpecObjectData& d = object.D();
  if (r <= 6) {
    d.ClassSlot = 222;
    d.Path = "04FEFE";
  } else {
    AddCatalogString("");
    d.ClassSlot = r == 7 ? 4 : 1;
  }
  d.Attributes.push_back(Attribute(kCatalogManagerType, "FEFEFE", ""));
  if (r <= 6) AppendStandardProperties(*this, *object.entry, true, r == 1 || r == 2 ? "8481" : "81");
  return static_cast<int>(Append(m_annotationSpecObjects3, std::move(object)));
}

int CCatV5Part::AddActivity() {
  const int r = m_releaseIndex;
  const std::uint32_t n = static_cast<std::uint32_t>(m_annotationSpecObjects1.size());
  NewObject object = BeginObject(m_annotationSpecObjects1);
  SpecObjectRecord& h = object.H();
  if (r >= 9) {
    const int boolean = FindAnnotationString("Boolean");
    if (boolean > 0) {
      h.TypeNameId = static_cast<std::uint32_t>(boolean);
    } else {
      h.SecondTypeName = "Boolean";
      AddAnnotationString("Boolean");
    }
  }
  h.Kind = 2;
  if (const int activity = FindAnnotationString("Activity"); activity > 0) {
    h.NameId = static_cast<std::uint32_t>(activity);
  } else {
    h.TypeName = "Activity";
    AddAnnotationString("Activity");
  }
  if (FindAnnotationTypeName("Activity") < 0) {
    h.TypeDescriptor = std::string(kActivityClassBlock) + "8A";
    if (r < 7) {
      h.TypeDescriptor += "FE849281";
    } else {
      h.LiteralHex = "849281";
      if (r <= 8) AddAnnotationString("Boolean");
    }
    AddAnnotationTypeName("Activity");
  } else {
    h.DescriptorMode = 0xFD;
    h.TypeDescriptor = EncodeIntHex(FindAnnotationTypeName("Activity"));
    if (r >= 7) h.LiteralHex = "849281";
  }
  if (const int boolean = FindAnnotationString("Boolean"); boolean > 0) {
    if (r < 7) h.TypeDescriptor += "FE849281" + EncodeLengthHex(boolean) + "81";
    else h.LiteralHex += EncodeLengthHex(boolean) + "81";
  } else {
    AddAnnotationString("Boolean");
    h.TypeDescriptor += "08426F6F6C65616E81";
  }
  h.LinkByte = 0;
  h.HeaderFlags = 0;
  AddAnnotationObjectName("Activity");

  SpecObjectData& d = object.D();
  if (r <= 7) {
    AddAnnotationClassSlot(9);
    d.ClassSlot = static_cast<std::uint32_t>(GetAnnotationClassSlot(9));
    d.Path = EncodeIntHex(static_cast<int>(n)) + (r <= 6 ? "FEFE" : "FE");
    if (r <= 6) AppendStandardProperties(*this, *object.entry, false, "81");
  } else {
    d.ClassSlot = 18;
    d.Path = EncodeIntHex(FindAnnotationTypeName("Activity")) + EncodeIntHex(static_cast<int>(n));
  }
  return static_cast<int>(Append(m_annotationSpecObjects1, std::move(object)));
}
