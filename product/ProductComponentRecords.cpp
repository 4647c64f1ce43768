/*
 * Appends the objects of an assembly's components to the product structure, as hex texts whose
 * form follows the release index. WriteComponentObject adds the component, then a CATProduct's
 * sub-products, then, unless nested, the representation bag and, for other files, "Shape 1". Bags
 * of placed sub-products and assembly geometry come from separate calls that look up objects
 * already in the list. An object's number is its position in m_objects plus one, and several links
 * name objects not yet appended, so the order of calls is part of the result. Name tables in the
 * document are shared, and a name's first use is often written differently from later ones.
 */
#include "product/ProductComponentRecords.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "catv5/K7RDataClasses.h"
#include "part/ProductStructure.h"

namespace catv5::product {
namespace {

// From this release index the type codes take their second form.
constexpr int kNamedValuesRelease = kTextNamesRelease;

// Data texts come in three forms: index 0..7, 8..10 (type id first) and 11..18 (form byte first).
enum class DataBand { Early, Typed, Formed };

// Index 7 is the mixed case: its type codes already have the late form while its data texts are
// still early. That is why several writers below give 7 a closing of its own.
DataBand BandOf(int r) {
  if (r < kShortDataRelease) return DataBand::Early;
  return r < kSingleTypeRowRelease ? DataBand::Typed : DataBand::Formed;
}

// A type code with its two forms: up to index 6 and from index 7.
struct TypeCodePair {
  const char* early;
  const char* late;
  const char* For(int r) const { return r < kNamedValuesRelease ? early : late; }
};

// The link block to an object of a component document: E5, length 46, 11 03,
// the identifier, 07 00 00 00 05 00 09, the object's tag (u32), 00 0C, ten zero
// bytes, 04 and the linked object's second id text as the component holds it
// (the stamp behind its 0x80), which for our parts is the part writer's own.
std::string TaggedLink(const std::string& documentId, int tag, const char* tail) {
  // The length 0x2E covers all that follows it: 2 bytes of 1103, 16 of identifier, 7 fixed, 4 of
  // tag and 17 of tail make 46. A tail of another size, or an identifier that is not 32 hex
  // digits, would make the length wrong.
  return "E52E0000001103" + documentId + "07000000050009" + HexU32(static_cast<std::uint32_t>(tag)) + tail;
}
constexpr int kRootLinkTag = 2;   // the component's root product
constexpr int kBagLinkTag = 3;    // its bag "3DIC"
constexpr int kShapeLinkTag = 4;  // its "Shape 1"

// The four bytes of a stamp id text: the u32 behind 0x80; 0 for the empty "81".
std::string StampBytes(std::string_view compact) {
  // "803DD96341" gives "3DD96341", while "81" gives eight zeros. Either way the result is four
  // bytes, which the fixed length of the link block relies on.
  if (compact.size() == 10 && compact.substr(0, 2) == "80") return std::string(compact.substr(2));
  return "00000000";
}

// The second id text of a component's object by tag as our writers give it:
// a part's root, bag and "Shape 1", a product's root and bag.
const char* ComponentObjectStamp(bool product, int tag) {
  // In a product, tags other than the root's give "81" and so end as zero bytes. In a part, the
  // bag and "Shape 1" share one stamp.
  if (product) return tag == kRootLinkTag ? kProductRootStamp : "81";
  return tag == kRootLinkTag ? kPartRootStamp : kPartRepresentationStamp;
}

std::string LinkBlock(const std::string& documentId, int tag, bool product) {
  return TaggedLink(documentId, tag,
                    ("000C0000000000000000000004" + StampBytes(ComponentObjectStamp(product, tag))).c_str());
}

// The default representation link of a foreign component's first bag, around
// the number of the shape representation that follows the bag.
constexpr const char* kDefaultRepHead = "81E5330000001103562041A500000B0C43CF19DC000004A907000000050009";
constexpr const char* kDefaultRepTail = "0543415449410C0000000000000000000004EB19CF43FEFE";

// Type descriptor of "Shape 1": the 50-byte form (with the type key below index 11) or the 63-byte form.
std::string ShapeTypeDescriptor(int r) {
  return FixedLinkHeader(r, "17", "80A2BF3D0000594137721378000C99C3000C", "8EAD9943", "8EAD9943",
                         kProductStructureKeyByte);
}

// The index of a name the earlier writers registered. A missing one would be
// written as a wrong reference, so it is registered here instead.
int RegisteredIndex(CCatiaV5File& doc, const char* name) {
  int id = doc.FindProductStructureName(name);
  // A debug build stops here; with NDEBUG the name is registered late and the call goes on. The
  // final 0 keeps a failed lookup from turning into a huge number when callers cast the result to
  // unsigned.
  assert(id >= 0 && "name registered by an earlier writer");
  if (id < 0) {
    doc.AddProductStructureName(name);
    id = doc.FindProductStructureName(name);
  }
  return id < 0 ? 0 : id;
}

// An attribute named by index (no registration expected).
SpecAttributeRecord Indexed(CCatiaV5File& doc, const char* name, std::string typeCode, std::string value) {
  SpecAttributeRecord a;
  a.NameId = static_cast<std::uint32_t>(RegisteredIndex(doc, name));
  a.TypeCode = std::move(typeCode);
  a.Value = std::move(value);
  return a;
}

// A property named by its attribute-name id when registered, else by its text, which is registered then.
SpecPropertyRecord NamedProperty(CCatiaV5File& doc, const char* name, const char* value) {
  SpecPropertyRecord p;
  const int id = doc.FindPartSpecAttributeName(name);
  // Ids count from 1 here, so 0 is treated like a missing name. The first use writes the text and
  // registers it, and the next call with the same name gets the id.
  if (id >= 1) {
    p.NameId = static_cast<std::uint32_t>(id);
  } else {
    p.Name = name;
    doc.AddPartSpecAttributeName(name);
  }
  p.Value = value;
  return p;
}

// String reference of a registered text (registered first when absent), closed by "FE".
std::string TextReference(CCatiaV5File& doc, const std::string& text) {
  doc.AddProductStructureName(text.c_str());
  return doc.EncodeLengthHex(doc.FindProductStructureName(text.c_str())) + "FE";
}

// A revision, definition, nomenclature or description: below index 7 inline
// when new, else (and from index 7 always) its string reference.
void SetTextValue(CCatiaV5File& doc, SpecAttributeRecord& a, const char* text, int r) {
  // The lookup has to come before the name is registered. At index 6 a new revision "B" is written
  // as text with TextFlag set, and a second component with revision "B" gets the reference
  // instead.
  if (r < kNamedValuesRelease && doc.FindProductStructureName(text) < 0) {
    a.Value = text;
    a.TextFlag = 1;
    doc.AddProductStructureName(text);
    return;
  }
  a.Value = TextReference(doc, text);
}

bool HasText(const char* text) { return text != nullptr && *text != '\0'; }

// Starts the header of a "Shape 1" shape representation: its late type from
// kLateTypeRelease, the type descriptor on the first one and the type's ids on
// later ones, the object kind and the running object number. The sub-product
// form also registers the name among the part spec names. Returns the type's
// object-name id.
int BeginShapeRep(CProductSPEC& spec, CCatiaV5File& doc, SpecObjectRecord& h, int r, bool partSpecName) {
  // Read before anything below registers "Shape 1", since this answer decides between the defining
  // form and the referring form of the whole header.
  const bool known = doc.FindProductStructureName("Shape 1") != -1;
  if (r >= kLateTypeRelease) {
    h.TypeFlagsB = 4;
    h.SecondTypeName = "PRDREP";
    doc.AddProductStructureName("PRDREP");
  }
  if (!known) {
    // The first shape representation defines the type descriptor of "Shape 1".
    h.TypeName = "Shape 1";
    h.DescriptorMode = 0xE5;
    h.TypeDescriptor = ShapeTypeDescriptor(r);
    h.TypeCatalogue = kProductStructureTypeKey;
    doc.AddProductStructureName("Shape 1");
    if (partSpecName) doc.AddPartSpecName("Shape 1");
    doc.AddPartSpecObjectName("Shape 1");
  }
  const int s = std::max(0, doc.FindPartSpecObjectName("Shape 1"));
  if (known) {
    h.NameId = static_cast<std::uint32_t>(RegisteredIndex(doc, "Shape 1"));
    h.DescriptorMode = 0xFD;
    h.TypeDescriptor = doc.EncodeIntHex(s);
  }
  h.TypeNameId = static_cast<std::uint32_t>(s);
  // The object kind goes in the option byte; the record kind stays 0 (a feature).
  h.HeaderFlags = 4;
  // Each call uses up one running number, so it has to be made once for each object, and the
  // object then has to be appended.
  h.ObjectId = static_cast<std::uint32_t>(spec.m_runningObjectNumber++);
  return s;
}

}  // namespace

// Has to follow AddRepresentationBag directly. The list size n is then the bag's number, and this
// object becomes n + 1. A foreign component (m_nonV5 == 1) is written by two kinds of call: the
// reference call while the write count is 0, and instance calls after it.
int AddShapeRep(CProductSPEC& spec) {
  if (spec.m_document == nullptr) return kProductSpecBuildFailed;
  CCatiaV5File& doc = *spec.m_document;
  const int r = doc.m_releaseIndex;
  const bool foreign = spec.m_nonV5 == 1;
  const bool referenceCall = foreign && spec.m_nonV5WriteCount == 0;

  auto entry = std::make_unique<SpecObjectEntry>();
  entry->PropertyCount = 0x84;
  const int n = static_cast<int>(spec.m_objects.size());
  SpecObjectRecord& h = *entry->Header;
  const int s = BeginShapeRep(spec, doc, h, r, false);
  // Below index 7 the descriptor takes the closing FE itself when no header attributes follow. The
  // reference call pushes its attributes below and so does without it.
  if (r < kNamedValuesRelease && !referenceCall && spec.HasInstanceAttributes(n + 1) == -1) h.TypeDescriptor += "FE";

  const std::string linkNumber = doc.EncodeIntHex(spec.GetCurrentDocumentNumber());
  if (referenceCall) {
    const bool late = r >= kNamedValuesRelease;
    // This is not the usual late test: only indexes 8 to 10 take the C0 form here, while 7 and 11
    // upward keep the other. The "_Version" of the bag changes at 7 and stays changed.
    const bool versionC0 = r >= 8 && r <= 10;
    h.Attributes.push_back(Indexed(doc, "_Version", versionC0 ? "DCEEE8C01C" : "DCEEE8001C", "84FE"));
    h.Attributes.push_back(LookedUpAttribute(doc, "_Name", late ? "DCF2E8C012" : "DCF2E80012", "45FE"));
    h.Attributes.push_back(LookedUpAttribute(doc, "_Shapes", late ? "DCF4E9E01804" : "DCF4E9201804",
                                    "8281" + linkNumber + (late ? "E8016F81FEFE" : "E8016FFEFE")));
  }

  // Data part: the link into the CATPart, or the bag of this call (n) and, in
  // a foreign instance call, the reference call's shape representation (n - 2).
  const char* tail = r == 7 ? "FE" : "FEFE";
  std::string documentId;
  spec.GetCurrentDocumentIdentifier(documentId);
  std::string target;  // what the text names before the bag
  if (!foreign) target = LinkBlock(documentId, kShapeLinkTag, false) + linkNumber;
  else if (!referenceCall) target = doc.EncodeIntHex(n - 2);
  const std::string bag = doc.EncodeIntHex(n);
  SpecObjectData& d = *entry->Data;
  switch (BandOf(r)) {
    case DataBand::Early:
      d.ClassSlot = referenceCall ? 0x34 : 0x35;
      d.Path = target + bag + tail;
      break;
    case DataBand::Typed:
      d.ClassSlot = referenceCall ? 0x12 : 0x16;
      d.Path = doc.EncodeIntHex(s) + target + bag;
      break;
    case DataBand::Formed:
      d.ClassSlot = 0x14;
      // The form byte 01 goes with the type id and marks the reference call. The instance form has
      // 00 and names its target instead, without the type id.
      d.Path = referenceCall ? "01" + doc.EncodeIntHex(s) + bag : "00" + target + bag;
      break;
  }

  // On failure the entry is dropped although its running number and names are already used, so the
  // caller has to give up the build and not try again.
  if (r < kNamedValuesRelease && !spec.AddStandardPropertyIds(*entry)) return kProductSpecBuildFailed;
  spec.AppendComponentObject(std::move(entry));
  return 0;
}

// Appends the bag as object n + 1, behind the component and its sub-products. For a component that
// is not a CATProduct the next object has to be its "Shape 1", because the bag already names n +
// 2.
int AddRepresentationBag(CProductSPEC& spec, int componentObject, const double* placement, bool /*subPlacementsSet*/) {
  if (spec.m_document == nullptr) return kProductSpecBuildFailed;
  CCatiaV5File& doc = *spec.m_document;
  const int r = doc.m_releaseIndex;
  const bool foreign = spec.m_nonV5 == 1;
  const bool first = spec.m_nonV5WriteCount == 0;

  auto entry = std::make_unique<SpecObjectEntry>();
  entry->PropertyCount = 0x84;
  const int n = static_cast<int>(spec.m_objects.size());
  SpecObjectRecord& h = *entry->Header;
  h.NameId = static_cast<std::uint32_t>(RegisteredIndex(doc, "3DIC"));
  // A V5 component with a placement is the one case with 0; foreign bags keep 4 even when they are
  // placed.
  h.HeaderFlags = !foreign && placement != nullptr ? 0 : 4;
  if (r >= kLateTypeRelease) {
    h.TypeFlagsB = 4;
    h.SecondTypeName = "PRDBAGREP";
    RegisteredIndex(doc, "PRDBAGREP");
  }
  h.ObjectId = static_cast<std::uint32_t>(spec.m_runningObjectNumber++);
  h.DescriptorMode = 0xFD;
  const int bagId = doc.FindPartSpecObjectName("3DIC");
  const int b = bagId < 0 ? 0 : bagId;
  h.TypeDescriptor = doc.EncodeIntHex(b);
  h.TypeNameId = static_cast<std::uint32_t>(b);

  if (placement != nullptr) {
    h.Attributes.push_back(LookedUpAttribute(doc, "_Position", TypeCodePair{"DD0CE83407", "DD0CE8F407"}.For(r),
                                    "8D81" + CProductSPEC::EncodePlacementHex(placement) + "FE"));
  }
  if (foreign && first) {
    h.Attributes.push_back(Indexed(doc, "_Version", TypeCodePair{"DCEEE8001C", "DCEEE8C01C"}.For(r), "84FE"));
  }
  // The closing differs by call: three FE for V5 components and for the foreign call with write
  // count 1, two for the reference call and for foreign calls from count 2 on.
  h.Attributes.push_back(
      Indexed(doc, "_Reps", "DCEDE8E01A", !foreign || spec.m_nonV5WriteCount == 1 ? "FEFEFE" : "FEFE"));
  if (foreign && first) {
    // The bag will be object n + 1, so n + 2 is the shape representation that AddShapeRep appends
    // next.
    h.Attributes.push_back(LookedUpAttribute(doc, "_DftRep", "DCF6E8C018",
                                    kDefaultRepHead + HexU32(static_cast<std::uint32_t>(n + 2)) + kDefaultRepTail));
  }

  SpecObjectData& d = *entry->Data;
  std::string named;  // what the text names after the type id or form byte
  if (!foreign) {
    std::string documentId;
    spec.GetCurrentDocumentIdentifier(documentId);
    named = LinkBlock(documentId, kBagLinkTag, spec.m_currentIsProduct != 0) +
            doc.EncodeIntHex(spec.GetCurrentDocumentNumber()) +
            doc.EncodeIntHex(componentObject);
  } else if (first) {
    // In the reference call the component object was appended just before the bag, so the list
    // size is its number.
    named = doc.EncodeIntHex(n);
  } else {
    // The reference call's bag comes first, then this call's component. With reference objects 5,
    // 6 and 7 and component 8, n is 8 and the text names 6 and 8.
    named = doc.EncodeIntHex(n - 2) + doc.EncodeIntHex(n);
  }
  const bool firstForeign = foreign && first;
  switch (BandOf(r)) {
    case DataBand::Early:
      d.ClassSlot = firstForeign ? 0x24 : 0x25;
      d.Path = named + "FE";
      break;
    case DataBand::Typed:
      d.ClassSlot = firstForeign ? 0x12 : 0x16;
      d.Path = doc.EncodeIntHex(b) + named;
      break;
    case DataBand::Formed:
      d.ClassSlot = 0x14;
      d.Path = (firstForeign ? "01" + doc.EncodeIntHex(b) : std::string("00")) + named;
      break;
  }
  // A CATProduct has no shape representation behind its bag, so it gets no link; below index 7 an
  // extra FE closes its text instead.
  if (spec.m_currentIsProduct == 0) {
    d.Attributes.push_back(Indexed(doc, "_Reps", "8281", doc.EncodeIntHex(n + 2) + (r >= 7 ? "81" : "")));
  } else if (r < kNamedValuesRelease) {
    d.Path += "FE";
  }

  if (r < kNamedValuesRelease) {
    // Below index 7 the count has to move with the properties appended: 0x84 covers the standard
    // ones, and "InSceneActivated" adds one.
    entry->PropertyCount = 0x85;
    if (!spec.AddStandardPropertyIds(*entry)) return kProductSpecBuildFailed;
    SpecPropertyRecord scene = NamedProperty(doc, "InSceneActivated", "");
    doc.AddPartSpecAttributeName("Default");
    scene.Value = "8C0844656661756C74";
    entry->Properties.push_back(std::move(scene));
  }
  spec.AppendComponentObject(std::move(entry));
  return 0;
}

// Returns the component's position c in the list, counted from 0, so its object number is c + 1; a
// negative result is a failure, after which objects already appended stay. The spec's
// current-component fields have to be set first, since kind, names, path and chain are read from
// them. A nested call (m_instanceOnly set) writes the component and its sub-products without bag
// or shape.
int WriteComponentObject(CProductSPEC& spec, const double* placement, int depth,
                         const K7RFileProperties* fileProperties, const char* instanceName, bool subPlacementsSet) {
  if (spec.m_document == nullptr) return kProductSpecBuildFailed;
  const bool product = spec.m_currentIsProduct != 0;
  CCatiaV5File& doc = *spec.m_document;
  const int r = doc.m_releaseIndex;
  const bool foreign = spec.m_nonV5 == 1;
  const bool nested = spec.m_instanceOnly != 0;
  const bool referenceCall = foreign && spec.m_nonV5WriteCount == 0 && !nested;
  const bool instance = !referenceCall;
  const bool late = r >= kNamedValuesRelease;
  // A nested object, and a foreign instance below another component, name the
  // previous object of the component's chain.
  const bool namesOwner = nested || (foreign && instance && depth > 0);
  // The owner is read further down as the entry before the last of the chain, after this object
  // has been pushed. An empty chain would leave no such entry.
  if (namesOwner && spec.m_currentChain.empty()) return kProductSpecBuildFailed;

  const std::string& filePartNumber = spec.m_currentComponentPartNumber;
  const std::string& baseName = spec.m_currentComponentBaseName;
  // The base for generated instance names. The file's own part number is used for V5 components
  // only; a foreign one is always named by its base name.
  const std::string referenceName = !foreign && !filePartNumber.empty() ? filePartNumber : baseName;
  const bool propertyPartNumber = fileProperties != nullptr && HasText(fileProperties->partNumber);
  std::string objectName = baseName;
  // Order of choice: the file's part number, then the one in the caller's properties, then the
  // base name.
  if (!filePartNumber.empty()) objectName = filePartNumber;
  else if (propertyPartNumber) objectName = fileProperties->partNumber;

  // Names and bookkeeping before the object.
  const bool known =
      doc.FindProductStructureName(propertyPartNumber ? fileProperties->partNumber : objectName.c_str()) >= 0;
  doc.AddPartSpecName(baseName.c_str());
  if (!nested) doc.AddPartSpecName("3DIC");
  // The base is noted before CountInstanceName is asked for the header's instance number and for
  // the generated name below.
  if (instance && !nested) spec.NoteInstanceBase(referenceName);
  if (!nested && !product) doc.AddPartSpecName("Shape 1");
  auto entry = std::make_unique<SpecObjectEntry>();
  entry->PropertyCount = 0x84;
  const int c = static_cast<int>(spec.m_objects.size());
  const int n = c + 1;
  std::string documentId;
  // The first use of a document finds no identifier: it is scanned, a link number is allocated and
  // the identifier is read again. This has to happen before the data part, where the link block
  // needs both.
  if (spec.GetCurrentDocumentIdentifier(documentId).empty()) {
    spec.ScanComponentDocumentId();
    spec.AllocateLinkNumber();
    spec.GetCurrentDocumentIdentifier(documentId);
  }

  // Header.
  SpecObjectRecord& h = *entry->Header;
  if (r >= kLateTypeRelease) {
    h.TypeFlagsB = 4;
    h.SecondTypeName = "ASMPRODUCT";
    RegisteredIndex(doc, "ASMPRODUCT");
  }
  if (!known) {
    doc.AddProductStructureName(objectName.c_str());
    h.TypeName = objectName;
  } else {
    // Known by the properties' part number, which is the object name whenever
    // the file has none of its own; a different file part number is registered here.
    doc.AddProductStructureName(objectName.c_str());
    h.NameId = static_cast<std::uint32_t>(std::max(0, doc.FindProductStructureName(objectName.c_str())));
  }
  // Instance or reference in the option byte; the record kind stays 0 (a feature).
  if (instance) {
    h.HeaderFlags = 5;
    h.InstanceNumber = static_cast<std::uint32_t>(spec.CountInstanceName());
  } else {
    h.HeaderFlags = 4;
  }
  // Nested data texts name serials kept in the chain, where others name list positions plus one.
  // The running counter and the object list therefore have to advance together.
  const int serial = spec.m_runningObjectNumber++;
  if (foreign && nested) spec.m_openLinkObjects.push_back(serial);
  spec.m_currentChain.push_back(serial);
  h.ObjectId = static_cast<std::uint32_t>(serial);
  h.DescriptorMode = 0xFD;
  const int productId = doc.FindPartSpecObjectName("CATProduct1");
  const int pt = productId < 0 ? 0 : productId;
  h.TypeDescriptor = doc.EncodeIntHex(pt);
  h.TypeNameId = static_cast<std::uint32_t>(pt);

  // Header attributes, in their fixed order.
  auto& attributes = h.Attributes;
  attributes.push_back(Indexed(doc, "_ViewsList", "DCE1E8E01A", "FEFE"));
  spec.AppendInstanceAttributes(attributes, n);
  attributes.push_back(Indexed(doc, "_Connectors", "DCE2E8E41A", "FEFE"));
  if (fileProperties != nullptr) {
    const K7RFileProperties& p = *fileProperties;
    if (HasText(p.revision)) {
      attributes.push_back(LookedUpAttribute(doc, "_Revision", TypeCodePair{"E421E80012", "E421E8C012"}.For(r), ""));
      SetTextValue(doc, attributes.back(), p.revision, r);
    }
    // Another source value writes no attribute at all.
    if (p.source == K7R_MADE || p.source == K7R_BOUGHT) {
      const bool bought = p.source == K7R_BOUGHT;
      const char* word = bought ? "bought" : "made";
      attributes.push_back(LookedUpAttribute(doc, "_Source", TypeCodePair{"E422E80012", "E422E8C012"}.For(r), ""));
      // Same rule as SetTextValue, but the inline form is ready-made hex, so the word itself is
      // registered for later components.
      if (!late && doc.FindProductStructureName(word) < 0) {
        attributes.back().Value = bought ? "07626F75676874FE" : "056D616465FE";
        doc.AddProductStructureName(word);
      } else {
        attributes.back().Value = TextReference(doc, word);
      }
    }
    // "_Definition" shares the type codes of "_Source".
    const struct {
      const char* name;
      TypeCodePair code;
      const char* text;
    } texts[3] = {{"_Definition", {"E422E80012", "E422E8C012"}, p.definition},
                  {"_Nomenclature", {"E423E80012", "E423E8C012"}, p.nomenclature},
                  {"_DescriptionRef", {"E424E80012", "E424E8C012"}, p.description}};
    for (const auto& row : texts) {
      if (!HasText(row.text)) continue;
      attributes.push_back(LookedUpAttribute(doc, row.name, row.code.For(r), ""));
      SetTextValue(doc, attributes.back(), row.text, r);
    }
  }
  attributes.push_back(Indexed(doc, "_RepresentedBy", "DCE3E8E41A", "FEFE"));
  attributes.push_back(Indexed(doc, "_Component", "DCE4E8E41A", "FEFE"));
  if (!nested && instance) {
    attributes.push_back(LookedUpAttribute(doc, "_InstanceName", TypeCodePair{"DCF0E80012", "DCF0E8C012"}.For(r), ""));
    // Below index 7 the name is stored as hex, either the caller's name encoded or the one the
    // spec generates. If encoding fails the value is just the closing FE.
    if (!late) {
      // The name's bytes; the stream writer gives them their length.
      const std::string hex = instanceName != nullptr ? doc.EncodeTextHex(instanceName).value_or(std::string())
                                                      : spec.GetInstanceNameHex();
      attributes.back().Value = hex + "FE";
      doc.AddProductStructureName(hex.c_str());
    } else {
      // Without a name from the caller, a base "Wheel" with instance count 2 gives "Wheel.2".
      const std::string text = instanceName != nullptr
                                   ? std::string(instanceName)
                                   : referenceName + "." + std::to_string(spec.CountInstanceName());
      attributes.back().Value = TextReference(doc, text);
    }
  }
  if (!nested && referenceCall) {
    attributes.push_back(Indexed(doc, "_PartNumber", TypeCodePair{"DCF0E80112", "DCF0E8C112"}.For(r),
                                 doc.EncodeLengthHex(RegisteredIndex(doc, objectName.c_str())) + "FE"));
  }
  if (!nested) attributes.push_back(Indexed(doc, "_BagRepsList", "DCEFE9E01A20", "FEFE"));
  if (!nested && referenceCall) {
    attributes.push_back(Indexed(doc, "_PrdVersion", TypeCodePair{"DCECE8001C", "DCECE8C01C"}.For(r), "84FE"));
  }
  attributes.push_back(Indexed(doc, "_PubConnectors", "DCE6E8E01A", "FEFE"));
  attributes.push_back(Indexed(doc, "_AttrForLiterals", "DCE7E8E01A", instance ? "FEFEFE" : "FEFE"));
  const bool addedProperties = fileProperties != nullptr && fileProperties->addedPropertyCount > 0;
  // The header and the data part have to agree on this attribute: both add it under the same two
  // conditions.
  if (referenceCall && addedProperties) {
    attributes.push_back(LookedUpAttribute(doc, "_BOMRefLiterals", "80171B0000E8C11A", "FEFE"));
  }
  if (referenceCall) attributes.push_back(Indexed(doc, "_RefProduct", "DCE9E8C117", "FEFEFE"));

  // Data part: what the object stands for.
  std::string named;  // the text after the type id or form byte
  const std::string two = doc.EncodeIntHex(2);
  // The cases in order: the previous object of the chain; for a foreign instance the reference
  // component three objects back (own number 8 names 5) and object 2; for a V5 component its file
  // link, document number and object 2. A reference call names nothing.
  if (namesOwner) {
    named = doc.EncodeIntHex(spec.m_currentChain[spec.m_currentChain.size() - 2]);
  } else if (foreign && instance) {
    named = doc.EncodeIntHex(c - 2) + two;
  } else if (!foreign) {
    named = LinkBlock(documentId, kRootLinkTag, product) + doc.EncodeIntHex(spec.GetCurrentDocumentNumber()) + two;
  }
  SpecObjectData& d = *entry->Data;
  const std::string typeId = doc.EncodeIntHex(pt);
  switch (BandOf(r)) {
    case DataBand::Early:
      d.ClassSlot = referenceCall ? 0x10 : 0x15;
      // A nested object of a CATPart gets its "FE" with the links below.
      d.Path = referenceCall ? std::string("FE") : named + (nested && !foreign ? "" : "FE");
      break;
    case DataBand::Typed:
      d.ClassSlot = referenceCall ? 0x02 : 0x16;
      d.Path = typeId + named;
      break;
    case DataBand::Formed:
      d.ClassSlot = referenceCall ? 0x04 : 0x14;
      d.Path = (referenceCall ? "01" : "00") + (referenceCall ? typeId : named);
      break;
  }

  // Links to the followers, by their object numbers (a CATProduct's after them).
  if (product) {
    if (nested && r <= 7) d.Path += "FE";
  } else if (!nested) {
    // The bag has not been appended yet, but it comes next: with c = 4 the component is 5, the bag
    // 6 and the shape 7. A CATProduct's bag comes after its sub-products, so that link has to wait
    // until they are counted.
    d.Attributes.push_back(Indexed(doc, "_BagRepsList", "8281", doc.EncodeIntHex(c + 2) + (late ? "81" : "")));
    if (referenceCall) {
      // Reserved with empty fields. CProductSPEC::WriteBomProperties later finds it by name and
      // stores its own object number in TypeCode.
      if (addedProperties) d.Attributes.push_back(Indexed(doc, "_BOMRefLiterals", "", ""));
      // The reference names itself as its product, since c + 1 is its own number.
      d.Attributes.push_back(Indexed(doc, "_RefProduct", "", doc.EncodeIntHex(c + 1)));
    }
  } else if (!foreign && r <= 7) {
    d.Path += "FE";
  }

  // Properties.
  if (!late) {
    entry->PropertyCount = 0x86;
    if (!spec.AddStandardPropertyIds(*entry)) return kProductSpecBuildFailed;
  }
  entry->Properties.push_back(NamedProperty(doc, "VPAsm", "8EEF843BFFFFFFFF010200"));
  entry->Properties.push_back(NamedProperty(doc, "VPGlobal", "8EEA84E7FF00"));

  // Has to be appended before the sub-products, because AddSubProducts takes the list size as this
  // component's number.
  spec.AppendComponentObject(std::move(entry));
  if (product) {
    // A failed read ends the save: the links below would name wrong objects.
    const int subProducts = AddSubProducts(spec, subPlacementsSet);
    if (subProducts < 0) return subProducts;
  }
  if (!nested) {
    const int bag = AddRepresentationBag(spec, n, placement, subPlacementsSet);
    if (bag < 0) return bag;
    if (!product) {
      const int shape = AddShapeRep(spec);
      if (shape < 0) return shape;
    }
  }
  if (product) {
    const std::size_t k = spec.m_linkedStructure.size();
    // For a component that is not nested the bag was appended last, so the list size is the bag's
    // number.
    const int last = static_cast<int>(spec.m_objects.size());
    if (static_cast<std::size_t>(c) >= spec.m_objects.size() || spec.m_objects[static_cast<std::size_t>(c)] == nullptr) {
      return kProductSpecBuildFailed;
    }
    SpecObjectData& own = *spec.m_objects[static_cast<std::size_t>(c)]->Data;
    if (k >= 2) {
      int m = 0;
      std::string numbers;
      // Record 0 is the component itself, and record j became object n + j. With n = 5 and depths
      // 0, 1, 2, 1 the list names 6 and 8; object 7 is listed by its own parent, object 6.
      for (std::size_t j = 1; j < k; ++j) {
        if (spec.m_linkedStructure[j].depth != 1) continue;
        ++m;
        numbers += doc.EncodeIntHex(n + static_cast<int>(j)) + (late ? "81" : "");
      }
      own.Attributes.push_back(Indexed(doc, "_Component", doc.EncodeIntHex(m) + "81", numbers));
      if (!nested) own.Attributes.push_back(Indexed(doc, "_BagRepsList", "8281", doc.EncodeIntHex(last) + (late ? "81" : "")));
    } else if (nested) {
      // Together with the FE added before the append this makes two for a nested V5 product up to
      // index 6, and one at index 7.
      if (r <= 6) own.Path += "FE";
    } else {
      own.Attributes.push_back(Indexed(doc, "_BagRepsList", "8281", doc.EncodeIntHex(last) + (late ? "81" : "")));
    }
  }
  // The list takes object numbers, while the return value is the position, one less.
  if (instance && depth == 0) spec.m_rootComponentList.push_back(n);
  return c;
}

namespace {

// "Identifier" and "OwnerName" below index 7 (no "CreationDate"): "81" at index 0 and 3, else "8F".
void AddIdentifierProperties(CCatiaV5File& doc, SpecObjectEntry& entry, int r) {
  const char* value = r == 0 || r == 3 ? "81" : "8F";
  for (const char* name : {"Identifier", "OwnerName"}) {
    SpecPropertyRecord p;
    p.NameId = static_cast<std::uint32_t>(std::max(0, doc.FindPartSpecAttributeName(name)));
    p.Value = value;
    entry.Properties.push_back(std::move(p));
  }
}

// A property named by its attribute-name id only.
SpecPropertyRecord IdProperty(CCatiaV5File& doc, const char* name, std::string value) {
  SpecPropertyRecord p;
  p.NameId = static_cast<std::uint32_t>(std::max(0, doc.FindPartSpecAttributeName(name)));
  p.Value = std::move(value);
  return p;
}

// The mask keeps the lowest byte, so an unset value of -1 is written as FF.
std::string ByteHex(int value) { return HexByte(static_cast<unsigned>(value) & 0xFFu); }

// Appends an object that takes no entry of the per-object component lists.
void AppendUnlisted(CProductSPEC& spec, std::unique_ptr<SpecObjectEntry> entry) {
  spec.m_objects.push_back(std::move(entry));
}

}  // namespace

// Appends one object for each structure record after the first, in record order, so record j
// becomes object n0 + j. It has to run straight after the component is appended, when the list
// size n0 is the component's number. In a nested pass the objects name those of the pass before
// instead of the file.
int AddSubProducts(CProductSPEC& spec, bool subPlacementsSet) {
  if (spec.m_document == nullptr) return kProductSpecBuildFailed;
  CCatiaV5File& doc = *spec.m_document;
  const int r = doc.m_releaseIndex;
  const bool nested = spec.m_instanceOnly != 0;
  const std::vector<StructureNodeRecord>& records = spec.m_linkedStructure;
  const int n0 = static_cast<int>(spec.m_objects.size());
  const int base = n0 - 1;
  // The structure is read once per component; each pass takes it over.
  spec.m_structureNodes = records;
  const std::size_t k = records.size();
  // AddSubComponentRepresentationBag finds its sub-products in this map, so without placements
  // nothing is recorded. Record 0 stands for the component and falls back to the component's path
  // when it has none.
  if (subPlacementsSet && k >= 1) {
    auto info = std::make_unique<LinkedProductRecord>();
    info->path = records[0].filePath != nullptr ? records[0].filePath : spec.m_currentComponentPath;
    info->depth = records[0].depth;
    info->representationTag = records[0].representationTag;
    info->fileKind = records[0].fileKind;
    info->representedByTag = records[0].representedByTag;
    info->represented = records[0].represented;
    spec.m_linkedProducts[n0] = std::move(info);
    if (records[0].represented != 0) spec.m_representedObjects.push_back(n0);
  }
  if (k <= 1) return 0;
  // A nested pass reads one serial for each record after the first, as left by the pass before it.
  // Fewer mean that no matching pass has run.
  if (nested && spec.m_subProductSerials.size() < k - 1) return kProductSpecBuildFailed;
  if (!nested) spec.m_subProductSerials.clear();
  const int productId = doc.FindPartSpecObjectName("CATProduct1");
  const int t = productId < 0 ? 0 : productId;
  const int linkNumber = spec.GetCurrentDocumentNumber();
  std::string documentId;
  spec.GetCurrentDocumentIdentifier(documentId);
  const bool late = r >= kNamedValuesRelease;
  // Direct children of each record, by record index.
  std::vector<std::vector<int>> children(k);
  for (std::size_t j = 1; j < k; ++j) {
    const int parent = records[j].parentNode - 1;
    // A parent has to come before its child. parentNode counts from 1, so 0 becomes -1 and is
    // refused too; this is settled before the first sub-product is appended.
    if (parent < 0 || static_cast<std::size_t>(parent) >= j) return kProductSpecBuildFailed;
    children[static_cast<std::size_t>(parent)].push_back(static_cast<int>(j));
  }
  for (std::size_t j = 1; j < k; ++j) {
    const StructureNodeRecord& record = records[j];
    const int n = n0 + static_cast<int>(j);
    const std::string name = record.name;
    // Asked before the name is registered below, so that its first use still writes the text.
    const bool known = doc.FindProductStructureName(name.c_str()) != -1;
    doc.AddPartSpecName(name.c_str());
    bool hasBag = false;
    if (subPlacementsSet) {
      if (spec.m_overriddenSubProducts != nullptr) {
        const auto listed = spec.m_overriddenSubProducts->find(n);
        // The map is keyed by object number. A positive entry means a bag will be added for this
        // sub-product later, so the header has to announce the list now.
        hasBag = listed != spec.m_overriddenSubProducts->end() && listed->second > 0;
      }
      auto info = std::make_unique<LinkedProductRecord>();
      info->path = record.filePath != nullptr ? record.filePath : spec.m_currentComponentPath;
      info->depth = record.depth;
      info->representationTag = record.representationTag;
      info->fileKind = record.fileKind;
      info->representedByTag = record.representedByTag;
      spec.m_linkedProducts[n] = std::move(info);
      if (record.representedByTag > 0) spec.m_representedObjects.push_back(n);
    }
    auto entry = std::make_unique<SpecObjectEntry>();
    entry->PropertyCount = 0x84;
    SpecObjectRecord& h = *entry->Header;
    if (known) {
      h.NameId = static_cast<std::uint32_t>(doc.FindProductStructureName(name.c_str()));
    } else {
      doc.AddProductStructureName(name.c_str());
      h.TypeName = name;
    }
    if (r >= kLateTypeRelease) {
      h.TypeFlagsB = 4;
      h.SecondTypeName = "ASMPRODUCT";
      RegisteredIndex(doc, "ASMPRODUCT");
    }
    h.HeaderFlags = 5;
    h.InstanceNumber = 1;
    const int serial = spec.m_runningObjectNumber++;
    h.ObjectId = static_cast<std::uint32_t>(serial);
    h.DescriptorMode = 0xFD;
    h.TypeDescriptor = doc.EncodeIntHex(t);
    h.TypeNameId = static_cast<std::uint32_t>(t);
    auto& attributes = h.Attributes;
    attributes.push_back(Indexed(doc, "_ViewsList", "DCE1E8E01A", "FEFE"));
    spec.AppendInstanceAttributes(attributes, n);
    // From index 7 these three codes change for sub-products, while the component object keeps the
    // E41A form for every release.
    attributes.push_back(Indexed(doc, "_Connectors", late ? "DCE2E8F41A" : "DCE2E8E41A", "FEFE"));
    attributes.push_back(Indexed(doc, "_RepresentedBy", late ? "DCE3E8F41A" : "DCE3E8E41A", "FEFE"));
    attributes.push_back(Indexed(doc, "_Component", late ? "DCE4E8F41A" : "DCE4E8E41A", "FEFE"));
    if (hasBag) attributes.push_back(Indexed(doc, "_BagRepsList", "DCEFE9E01A20", "FEFE"));
    attributes.push_back(Indexed(doc, "_PubConnectors", "DCE6E8E01A", "FEFE"));
    attributes.push_back(Indexed(doc, "_AttrForLiterals", "DCE7E8E01A", "FEFEFE"));

    SpecObjectData& d = *entry->Data;
    // Turns a parent record into an object number. With n0 = 5, parentNode 1 gives 5, the
    // component, and parentNode 2 gives 6, the first sub-product.
    const int owner = record.parentNode + base;
    if (!nested) {
      const std::string link = TaggedLink(documentId, record.tag, "000C000000000000000000000400000000") +
                               doc.EncodeIntHex(linkNumber);
      const std::string instance = doc.EncodeIntHex(record.instanceNumber);
      switch (BandOf(r)) {
        case DataBand::Early:
          d.ClassSlot = 0x17;
          d.Path = link + instance + doc.EncodeIntHex(owner);
          break;
        case DataBand::Typed:
          d.ClassSlot = 0x1E;
          d.Path = doc.EncodeIntHex(t) + link + instance + doc.EncodeIntHex(owner);
          break;
        case DataBand::Formed:
          // In this form the instance number is written only when sub-placements are set, and the
          // class slot changes with it. The two earlier forms always carry it.
          d.ClassSlot = subPlacementsSet ? 0x1C : 0x14;
          d.Path = "00" + link + (subPlacementsSet ? instance : std::string()) + doc.EncodeIntHex(owner);
          break;
      }
      spec.m_subProductSerials.push_back(serial);
    } else {
      // Names the same sub-product as written by the previous pass. Its serial is replaced below,
      // so a further pass refers to this one and not to the first.
      const std::string prev = doc.EncodeIntHex(spec.m_subProductSerials[j - 1]);
      switch (BandOf(r)) {
        case DataBand::Early:
          d.ClassSlot = 0x15;
          d.Path = prev + doc.EncodeIntHex(owner);
          break;
        case DataBand::Typed:
          d.ClassSlot = subPlacementsSet ? 0x1E : 0x16;
          d.Path = doc.EncodeIntHex(t) + prev + doc.EncodeIntHex(owner);
          break;
        case DataBand::Formed:
          d.ClassSlot = 0x14;
          d.Path = "00" + prev + doc.EncodeIntHex(owner);
          break;
      }
      spec.m_subProductSerials[j - 1] = serial;
    }
    const std::vector<int>& own = children[j];
    if (own.empty()) {
      // When a bag is expected, the second FE is left to the bag's back link, which brings its own
      // if the sub-product has no other links.
      if (r <= 6) d.Path += hasBag ? "FE" : "FEFE";
      else if (r == 7) d.Path += "FE";
    } else {
      if (r <= 7) d.Path += "FE";
      std::string value;
      // Children come after their parent in the records, so these numbers may belong to objects
      // not appended yet.
      for (int child : own) value += doc.EncodeIntHex(n0 + child) + (late ? "81" : "");
      d.Attributes.push_back(Indexed(doc, "_Component", doc.EncodeIntHex(static_cast<int>(own.size())) + "81", value));
    }

    if (!late) {
      entry->PropertyCount = record.shown == 1 ? 0x85 : 0x86;
      if (!spec.AddStandardPropertyIds(*entry)) return kProductSpecBuildFailed;
    }
    // One bit for each value that is set: a record with only a colour and a line thickness gives 1
    // + 16 = 17, written as 11. Red alone decides for the whole colour.
    int flags = 0;
    if (record.red != -1) flags += 1;
    if (record.transparency != -1) flags += 2;
    if (record.lineType != -1) flags += 8;
    if (record.lineThickness != -1) flags += 16;
    // Transparency is written inverted: 0 becomes FF, 255 becomes 00, and the unset -1 also
    // becomes 00. The flag bit of 2 is what tells the last two apart.
    entry->Properties.push_back(IdProperty(doc, "VPAsm",
                                           "8EEF843B" + ByteHex(record.red) + ByteHex(record.green) +
                                               ByteHex(record.blue) + ByteHex(~record.transparency) +
                                               ByteHex(record.lineType) + ByteHex(record.lineThickness) +
                                               ByteHex(flags)));
    if (record.shown == 0) entry->Properties.push_back(IdProperty(doc, "VPGlobal", "8EEA84EFFF00"));
    spec.AppendComponentObject(std::move(entry));
  }
  return 0;
}

// Has to be called right after the sub-component's bag is appended, because the list size n is
// taken as the bag's number at the end of the link.
int AddSubComponentShapeRep(CProductSPEC& spec, int tag, int linkNumber, const std::string& documentId) {
  if (spec.m_document == nullptr) return kProductSpecBuildFailed;
  CCatiaV5File& doc = *spec.m_document;
  const int r = doc.m_releaseIndex;
  auto entry = std::make_unique<SpecObjectEntry>();
  entry->PropertyCount = 0x84;
  const int n = static_cast<int>(spec.m_objects.size());
  SpecObjectRecord& h = *entry->Header;
  const int s = BeginShapeRep(spec, doc, h, r, true);
  // No header attributes are added here, so below index 7 the descriptor always takes the closing
  // FE.
  if (r < kNamedValuesRelease) h.TypeDescriptor += "FE";
  const std::string link =
      TaggedLink(documentId, tag, r <= 7 ? "000C0000000000000000000004865CC141" : "000C0000000000000000000004665CC141") +
      doc.EncodeIntHex(linkNumber) + doc.EncodeIntHex(n);
  SpecObjectData& d = *entry->Data;
  switch (BandOf(r)) {
    case DataBand::Early:
      d.ClassSlot = 0x45;
      d.Path = link + (r == 7 ? "FE" : "FEFE");
      break;
    case DataBand::Typed:
      d.ClassSlot = 0x16;
      d.Path = doc.EncodeIntHex(s) + link;
      break;
    case DataBand::Formed:
      d.ClassSlot = 0x14;
      d.Path = "00" + link;
      break;
  }
  if (r < kNamedValuesRelease) {
    // Only the two identifier properties are added here, so the count is one below that of objects
    // with the standard three.
    entry->PropertyCount = 0x83;
    AddIdentifierProperties(doc, *entry, r);
  }
  AppendUnlisted(spec, std::move(entry));
  return 0;
}

// Adds the placed bag of one sub-product, links it into that sub-product and, where needed, adds
// its shape representation. AddSubProducts has to have recorded the sub-product with placements
// set; an unknown object number is skipped with 0, which callers cannot tell from a written bag.
int AddSubComponentRepresentationBag(CProductSPEC& spec, const SubComponentPlacement& placement, bool listed) {
  if (spec.m_document == nullptr) return kProductSpecBuildFailed;
  CCatiaV5File& doc = *spec.m_document;
  const int r = doc.m_releaseIndex;
  const int o = placement.objectNumber;
  // Entries without a sub-product or outside the object list are skipped.
  const auto found = spec.m_linkedProducts.find(o);
  if (found == spec.m_linkedProducts.end() || o < 1 || static_cast<std::size_t>(o) > spec.m_objects.size() ||
      spec.m_objects[static_cast<std::size_t>(o) - 1] == nullptr) {
    return 0;
  }
  const LinkedProductRecord& s = *found->second;
  const int q = spec.FindDocumentNumber(s.path);
  // The link names the sub-component's own file.
  std::string documentId;
  spec.FindDocumentIdentifier(documentId, s.path);
  // An unknown file gets 32 digits of F, which keeps the 16 bytes that the link block's fixed
  // length counts on.
  if (documentId.empty()) documentId.assign(32, 'F');
  const int g = RegisteredIndex(doc, "_BagRepsList");
  const bool late = r >= kNamedValuesRelease;
  // Decides both the forward link to object n + 2 and the call at the end. The two have to agree,
  // or the bag would name an object that is never written.
  const bool shapeFollows = s.fileKind != 1 && s.representedByTag < 0;

  auto entry = std::make_unique<SpecObjectEntry>();
  entry->PropertyCount = 0x84;
  const int n = static_cast<int>(spec.m_objects.size());
  SpecObjectRecord& h = *entry->Header;
  h.NameId = static_cast<std::uint32_t>(RegisteredIndex(doc, "3DIC"));
  h.HeaderFlags = 0;
  if (r >= kLateTypeRelease) {
    h.TypeFlagsB = 4;
    h.SecondTypeName = "PRDBAGREP";
    RegisteredIndex(doc, "PRDBAGREP");
  }
  h.ObjectId = static_cast<std::uint32_t>(spec.m_runningObjectNumber++);
  h.DescriptorMode = 0xFD;
  const int b = std::max(0, doc.FindPartSpecObjectName("3DIC"));
  h.TypeDescriptor = doc.EncodeIntHex(b);
  h.TypeNameId = static_cast<std::uint32_t>(b);
  h.Attributes.push_back(LookedUpAttribute(doc, "_Position", TypeCodePair{"DD0CE83407", "DD0CE8F407"}.For(r),
                                           "8D81" + CProductSPEC::EncodePlacementHex(placement.matrix.data()) + "FE"));
  h.Attributes.push_back(Indexed(doc, "_Reps", "DCEDE8E01A", "FEFEFE"));

  // This tail is the same for all releases, while that of the shape representation changes after
  // index 7.
  const std::string link = TaggedLink(documentId, s.representationTag, "000C0000000000000000000004865CC141") +
                           doc.EncodeIntHex(q);
  SpecObjectData& d = *entry->Data;
  switch (BandOf(r)) {
    case DataBand::Early:
      d.ClassSlot = listed ? 0x25 : 0x2D;
      // An entry that is not listed also names the "_BagRepsList" attribute before the sub-product
      // and takes another class slot. The later forms make no such difference.
      d.Path = link + (listed ? std::string() : doc.EncodeLengthHex(g) + "82") + doc.EncodeIntHex(o) + "FE";
      break;
    case DataBand::Typed:
      d.ClassSlot = 0x16;
      d.Path = doc.EncodeIntHex(b) + link + doc.EncodeIntHex(o);
      break;
    case DataBand::Formed:
      d.ClassSlot = 0x14;
      d.Path = "00" + link + doc.EncodeIntHex(o);
      break;
  }
  if (shapeFollows) {
    d.Attributes.push_back(Indexed(doc, "_Reps", "8281", doc.EncodeIntHex(n + 2) + (late ? "81FE" : "FE")));
  } else if (!late) {
    d.Path += "FE";
  }
  if (!late) {
    // Two identifier properties and the scene property make three, which is what the count of 0x84
    // set at the start stands for.
    AddIdentifierProperties(doc, *entry, r);
    SpecPropertyRecord scene = NamedProperty(doc, "InSceneActivated", "");
    scene.Value = "8C0844656661756C74";
    entry->Properties.push_back(std::move(scene));
  }
  AppendUnlisted(spec, std::move(entry));

  // The sub-product lists its new bag first among its data links.
  SpecObjectData& sub = *spec.m_objects[static_cast<std::size_t>(o) - 1]->Data;
  // Has to be read before the insertion. If the sub-product had no data links, the back link is
  // also the last one and has to bring the closing FE.
  const bool hadLinks = !sub.Attributes.empty();
  SpecAttributeRecord back;
  back.NameId = static_cast<std::uint32_t>(g);
  back.TypeCode = "8281";
  // The bag has just been appended, so its number is n + 1.
  back.Value = doc.EncodeIntHex(n + 1) + (late ? "81" : "") + (hadLinks ? "" : "FE");
  sub.Attributes.insert(sub.Attributes.begin(), std::move(back));

  // The shape representation has the tag after the bag's in the sub-component's file, and it has
  // to be appended now to become object n + 2.
  if (shapeFollows) return AddSubComponentShapeRep(spec, s.representationTag + 1, q, documentId);
  return 0;
}

// Appends the geometry object of the listed object p, a number counted from 1. A bad number is a
// failure here, unlike in the bag writer above, which skips it.
int AddAssemblyGeometry(CProductSPEC& spec, int p) {
  if (spec.m_document == nullptr || p < 1 || static_cast<std::size_t>(p) > spec.m_objects.size() ||
      spec.m_objects[static_cast<std::size_t>(p) - 1] == nullptr) {
    return kProductSpecBuildFailed;
  }
  CCatiaV5File& doc = *spec.m_document;
  const int r = doc.m_releaseIndex;
  auto entry = std::make_unique<SpecObjectEntry>();
  entry->PropertyCount = 0x84;
  const int n = static_cast<int>(spec.m_objects.size());
  // Maps p to the number this object is about to get. emplace keeps an existing entry, so a second
  // call for the same p appends another object but leaves the map at the first.
  spec.m_representationMap.emplace(p, n + 1);
  const SpecObjectRecord& listed = *spec.m_objects[static_cast<std::size_t>(p) - 1]->Header;
  SpecObjectRecord& h = *entry->Header;
  if (r >= kLateTypeRelease) {
    h.TypeFlagsB = 4;
    if (doc.FindProductStructureName("ASMGEOMETRY") < 0) {
      h.SecondTypeName = "ASMGEOMETRY";
      doc.AddProductStructureName("ASMGEOMETRY");
    } else {
      h.SecondTypeName = "ASMGEOMETRY";
    }
  }
  // The listed object holds its name either as text, on the name's first use, or as an index, so
  // both are tried. "Wheel" becomes "Wheel_geom".
  std::string name = listed.TypeName ? *listed.TypeName
                                      : doc.FindProductStructureNameById(static_cast<int>(listed.NameId));
  name += "_geom";
  h.HeaderFlags = 0;
  h.ObjectId = static_cast<std::uint32_t>(spec.m_runningObjectNumber++);
  // The first geometry object defines the type and registers it; later ones refer to it by id.
  if (doc.FindPartSpecObjectName("_Geom") == -1) {
    h.DescriptorMode = 0xE5;
    h.TypeDescriptor = FixedLinkHeader(r, "05", "09DC64110000011835DC4AA700000007000C", "34DF2345", "C14ADC35", "86");
    doc.AddPartSpecObjectName("_Geom");
    h.TypeCatalogue = 5;
  } else {
    h.DescriptorMode = 0xFD;
    h.TypeDescriptor = doc.EncodeIntHex(doc.FindPartSpecObjectName("_Geom"));
  }
  if (doc.FindProductStructureName(name.c_str()) < 0) {
    doc.AddProductStructureName(name.c_str());
    h.TypeName = name;
  } else {
    h.NameId = static_cast<std::uint32_t>(doc.FindProductStructureName(name.c_str()));
  }
  doc.AddPartSpecName(name.c_str());
  const int g = std::max(0, doc.FindPartSpecObjectName("_Geom"));
  h.TypeNameId = static_cast<std::uint32_t>(g);
  h.Attributes.push_back(LookedUpAttribute(doc, "_hasConnections", "81E9F41A20", "FEFE"));
  h.Attributes.push_back(LookedUpAttribute(doc, "_AlternateShapeRep", "81E8E01A", "FEFE"));
  h.Attributes.push_back(LookedUpAttribute(doc, "_Position", r <= 6 ? "DD0CE83407" : "DD0CE8F407",
                                           "8D81E7E8E8E8E7E8E8E8E7E8E8E8FEFE"));
  SpecObjectData& d = *entry->Data;
  switch (BandOf(r)) {
    case DataBand::Early:
      d.ClassSlot = 0x34;
      d.Path = doc.EncodeIntHex(p) + (r == 7 ? "FE" : "FEFE");
      break;
    case DataBand::Typed:
      d.ClassSlot = 0x12;
      d.Path = doc.EncodeIntHex(g) + doc.EncodeIntHex(p);
      break;
    case DataBand::Formed:
      d.ClassSlot = 0x14;
      d.Path = "01" + doc.EncodeIntHex(g) + doc.EncodeIntHex(p);
      break;
  }
  // As for the other unlisted objects, only releases below index 7 get the identifier properties
  // and the lower count.
  if (r < kNamedValuesRelease) {
    entry->PropertyCount = 0x83;
    AddIdentifierProperties(doc, *entry, r);
  }
  AppendUnlisted(spec, std::move(entry));
  return 0;
}

}  // namespace catv5::product
