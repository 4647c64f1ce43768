// Literal objects of the product structure besides the parameters: the added
// properties of a product or component, the product's "Material" literal, and
// the root product's list of its literals.
#include "product/ProductLiterals.h"

#include <climits>
#include <memory>
#include <string>
#include <utility>

#include "catv5/K7RDataClasses.h"
#include "core/containers/DocumentProperty.h"
#include "core/document/SpecValueEncoders.h"
#include "part/CatV5Part.h"
#include "part/ProductStructure.h"
#include "product/CatV5Product.h"
#include "product/ProductStructureContainer.h"

namespace catv5::product {

namespace {

// LiteralDescriptor puts a kind's type code between a head and a tail. The two pairs differ in
// length on both sides, so a head must go with the tail of its own form.
constexpr const char* kShortDescriptorHead = "2E00000011038086F01C00006EF135DAEBC0000B71B707000000050009";
constexpr const char* kShortDescriptorTail = "0000000C000000000000000000000400000000";
constexpr const char* kLongDescriptorHead = "3B00000011038086F01C00006EF135DAEBC0000B71B71400000012000210";
constexpr const char* kLongDescriptorTail = "000C000000000000000000000400000000";

// Longest text whose length + 1 still takes the one-byte form.
constexpr std::size_t kShortStringLength = 47;

}  // namespace

int LiteralMagnitudeLimit(int releaseIndex) { return CCatV5Part::BomMagnitudeLimit(releaseIndex); }

// An unknown release index has limit 0, so the half-open range is empty and every magnitude is
// refused, 0 included.
bool LiteralMagnitudeWritten(int magnitude, int releaseIndex) {
  return magnitude >= 0 && magnitude < LiteralMagnitudeLimit(releaseIndex);
}

// Two independent release tests apply. kFirstIdentifierRelease chooses the long or short pair,
// while index 11 decides whether the base follows the tail. From 11 on the text leaves the base
// out, and WriteAddedPropertyLiterals passes it on only through TypeCatalogue.
std::string LiteralDescriptor(const std::string& typeCode, int releaseIndex, int base) {
  const bool longForm = releaseIndex >= catv5::magnitudes::kFirstIdentifierRelease;
  std::string text = longForm ? kLongDescriptorHead : kShortDescriptorHead;
  text += typeCode;
  text += longForm ? kLongDescriptorTail : kShortDescriptorTail;
  if (releaseIndex < kLiteralTypeIdRelease) text += ::EncodeIntHex(base);
  return text;
}

// The lookup comes first so that a repeated text is not added a second time.
void RegisterString(CCatiaV5File& document, const std::string& text) {
  if (document.FindProductStructureName(text.c_str()) < 0) document.AddProductStructureName(text.c_str());
}

// Has a side effect on the string table: an absent text is added. If the second lookup still
// fails, the result is 0 rather than a negative id, so callers can encode it directly.
int StringId(CCatiaV5File& document, const std::string& text) {
  RegisterString(document, text);
  const int id = document.FindProductStructureName(text.c_str());
  return id < 0 ? 0 : id;
}

// The lookup must precede registration, or the inline text would never be written. For "Steel",
// not yet in the table, the result is the compact form of 6 followed by the hex text. The next
// call finds the string and returns its id alone. A text of 48 characters takes "00" and the
// 32-bit value 48, without the added 1.
std::string LiteralStringPart(CCatiaV5File& document, const std::string& text) {
  const int id = document.FindProductStructureName(text.c_str());
  if (id >= 0) return document.EncodeLengthHex(id);
  std::string part = text.size() <= kShortStringLength
                         ? document.EncodeLengthHex(static_cast<int>(text.size() + 1))
                         : "00" + HexU32(static_cast<std::uint32_t>(text.size()));
  // An empty text that the table does not hold ends as the compact form of 1, with no text after
  // it and no registration.
  if (!text.empty()) {
    part += document.EncodeTextHex(text.c_str()).value_or(std::string());
    document.AddProductStructureName(text.c_str());
  }
  return part;
}

// A magnitude that is in the table but has no name is refused too, since the writers put
// magnitudeName into the record.
bool LiteralMagnitudeInfo(int magnitude, int releaseIndex, catv5::magnitudes::MagnitudeInfo& info) {
  return catv5::magnitudes::LookupMagnitude(magnitude, releaseIndex, info) && info.hasName;
}

// Below index 8 the descriptor id is not written: the path is the owner and one "FE", and the slot
// depends on whether "Shape 1" is already a part name. Slots and endings here differ from those in
// SetLiteralData, so the two functions are not interchangeable.
void SetSetObjectData(CCatiaV5File& document, SpecObjectData& d, int descriptorId, int owner, int releaseIndex) {
  const std::string ids = document.EncodeIntHex(descriptorId) + document.EncodeIntHex(owner);
  if (releaseIndex >= kLiteralTypeIdRelease) {
    d.ClassSlot = 0x14;
    d.Path = "01" + ids;
  } else if (releaseIndex >= kLiteralShortDataRelease) {
    d.ClassSlot = 0x12;
    d.Path = ids;
  } else {
    d.ClassSlot = document.FindPartSpecName("Shape 1") < 0 ? 0x34 : 0x44;
    d.Path = document.EncodeIntHex(owner) + "FE";
  }
}

}  // namespace catv5::product

using namespace catv5::product;

namespace {

// The value of "Identifier" and "OwnerName" below release index 7.
constexpr const char* kStandardPropertyValue[7] = {"81", "8F", "8F", "81", "8F", "8F", "8F"};

// INT_MIN stands for no value and is written as 0.
int IntValue(int value) { return value == INT_MIN ? 0 : value; }
// A boolean's written value: 1 when false, 0 when true.
int BoolWord(const K7RAPVal& value) { return value.boolValue == 0 ? 1 : 0; }

// Length + 1 of a name as two digits and its hex text: a name's first, inline use.
std::string InlineName(CCatiaV5File& doc, const std::string& name) {
  // For "Length" the count is 7, so the result is "07" and the hex text of the six letters. The
  // string table is not consulted, unlike in LiteralStringPart.
  return HexByte(static_cast<unsigned>(name.size() + 1) & 0xFFu) + doc.EncodeTextHex(name.c_str()).value_or("");
}

// Below release index 7 the value goes into the type text.
std::string EarlyValuePart(CCatiaV5File& doc, const AddedPropertyEntry& e, const std::string& m, bool first) {
  // The caller appends the result to a type descriptor that is already set, so the value follows
  // either the full descriptor or the reference to an earlier one.
  const K7RAPVal& v = e.value;
  switch (e.magnitude) {
    case 0: return "FE859D82FE" + doc.EncodeIntHex(IntValue(v.intValue));
    case 1: return "FE858882FEE6" + HexDouble(v.realValue);
    case 2: {
      std::string name;
      // The first literal of a magnitude spells the name out even if the string table already
      // holds it. It is registered here so that later literals of the same magnitude can write its
      // string id instead.
      if (first) {
        name = InlineName(doc, m);
        RegisterString(doc, m);
      } else {
        name = doc.EncodeLengthHex(StringId(doc, m));
      }
      return "FE859282" + name + doc.EncodeIntHex(BoolWord(v));
    }
    case 3: return "FE859382FE" + LiteralStringPart(doc, v.textValue != nullptr ? v.textValue : "");
    // Every other magnitude is a real number like case 1, but with its name where case 1 has "FE".
    default: {
      std::string name;
      if (first) {
        name = InlineName(doc, m);
        RegisterString(doc, m);
      } else {
        name = doc.EncodeLengthHex(StringId(doc, m));
      }
      return "FE859682" + name + "E6" + HexDouble(v.realValue);
    }
  }
}

// From release index 7 the value is the literal part of the record.
void SetLateValue(CCatiaV5File& doc, SpecObjectRecord& h, const AddedPropertyEntry& e, const std::string& m, bool first,
                  int r) {
  const K7RAPVal& v = e.value;
  // The first literal of a kind from index 11 names its magnitude where the others write "FE".
  const std::string named = first && r >= kLiteralTypeIdRelease ? doc.EncodeLengthHex(StringId(doc, m)) : "FE";
  // By this point a first literal from index 11 on has registered the magnitude name through
  // StringId, even in the cases that do not use the prefix.
  switch (e.magnitude) {
    case 0:
      h.LiteralHex = "859D82" + named + doc.EncodeIntHex(IntValue(v.intValue));
      return;
    case 1:
      h.LiteralHex = "858882" + named + doc.EncodeRealHex(v.realValue);
      return;
    case 2:
      h.LiteralHex = "859282";
      RegisterString(doc, "Boolean");
      h.LiteralText = "Boolean";
      // The boolean goes into the integer field, inverted by BoolWord: true gives 0 and false
      // gives 1. HasParameterInt is therefore needed to tell a written 0 from an absent value.
      h.ParameterInt = static_cast<std::uint32_t>(BoolWord(v));
      h.HasParameterInt = 1;
      return;
    case 3: {
      const std::string text = v.textValue != nullptr ? v.textValue : "";
      h.LiteralHex = "859382" + named;
      // An empty text sets no LiteralText. It is closed by a release-dependent byte in LiteralHex
      // instead, "36" below index 9 and "37" from there on.
      if (text.empty()) {
        h.LiteralHex += r < kLiteralLateTypeRelease ? "36" : "37";
      } else {
        RegisterString(doc, text);
        h.LiteralText = text;
      }
      return;
    }
    default:
      h.LiteralHex = "859682";
      if (e.magnitude < catv5::magnitudes::kFirstExtendedMagnitude) {
        // From index 9 on the caller has already registered this name as the header's second type
        // name, so only the earlier releases need it here.
        if (r < kLiteralLateTypeRelease) RegisterString(doc, m);
        h.LiteralText = m;
      } else {
        h.LiteralText = "Magnitude";
      }
      h.LiteralReal = v.realValue;
      h.HasLiteralReal = 1;
      return;
  }
}

// The literal's data part: the descriptor id and the owner by release.
void SetLiteralData(CCatiaV5File& doc, SpecObjectData& d, int descriptorId, int owner, int r) {
  // The ids are used from index 8 on. Below that the path holds the owner alone, closed by one
  // "FE" at index 7 and by two before it.
  const std::string ids = doc.EncodeIntHex(descriptorId) + doc.EncodeIntHex(owner);
  if (r >= kLiteralTypeIdRelease) {
    d.ClassSlot = 0x14;
    d.Path = "01" + ids;
  } else if (r >= kLiteralShortDataRelease) {
    d.ClassSlot = 0x12;
    d.Path = ids;
  } else {
    d.ClassSlot = doc.FindPartSpecName("Shape 1") < 0 ? 0x44 : 0x54;
    d.Path = doc.EncodeIntHex(owner) + (r == kLiteralSectionedRelease ? "FE" : "FEFE");
  }
}

}  // namespace

// Counts the linked documents and adds fixed amounts for the optional groups. With 3 linked
// documents, cameras, sections and scenes the base is 3 + 8 + 2 + 2 = 15. With materials as well
// it is 3 + 8 + 9 = 20, because materials replace the section and scene amounts. The group flags
// must therefore be final before a literal is written.
int CProductSPEC::LiteralDescriptorBase() const {
  const auto* product = dynamic_cast<const CCatV5Product*>(m_document2);
  const CCatiaV5File* doc = m_document;
  if (doc == nullptr) return 6;
  int linked = 0;
  if (product != nullptr && product->m_documentProperty != nullptr) {
    linked = static_cast<int>(product->m_documentProperty->Components().size());
  }
  int base = linked + (doc->m_hasCameras != 0 ? 8 : 6);
  if (doc->m_hasMaterials != 0) {
    base += 9;
  } else {
    if (doc->m_hasSections != 0) base += 2;
    if (doc->m_hasScenes != 0) base += 2;
  }
  return base;
}

// Appends one object per accepted property, all with the same base and owner. Entries without a
// name, or with a magnitude the release cannot write, are skipped silently and use up no object
// number.
void CProductSPEC::WriteAddedPropertyLiterals(const K7RFileProperties& properties, int ownerIndex) {
  if (m_document == nullptr || properties.addedPropertyCount <= 0 || properties.addedProperties == nullptr) return;
  CCatiaV5File& doc = *m_document;
  const int r = ReleaseIndex();
  const int base = LiteralDescriptorBase();
  for (int i = 0; i < properties.addedPropertyCount; ++i) {
    const AddedPropertyEntry& e = properties.addedProperties[i];
    if (e.name == nullptr || !LiteralMagnitudeWritten(e.magnitude, r)) continue;
    catv5::magnitudes::MagnitudeInfo info;
    if (!LiteralMagnitudeInfo(e.magnitude, r, info)) continue;
    const std::string name = e.name;
    const std::string& m = info.magnitudeName;
    const bool extended = e.magnitude >= catv5::magnitudes::kFirstExtendedMagnitude;

    auto entry = std::make_unique<SpecObjectEntry>();
    entry->PropertyCount = 0x84;
    SpecObjectRecord& h = *entry->Header;
    h.Kind = 2;
    // A name already in the string table is referred to by id; otherwise it is spelled out in
    // TypeName and then registered. Two properties with one name thus share a single string.
    const int nameId = doc.FindProductStructureName(name.c_str());
    if (nameId >= 0) {
      h.NameId = static_cast<std::uint32_t>(nameId);
    } else {
      h.TypeName = name;
      doc.AddProductStructureName(name.c_str());
    }
    doc.AddPartSpecName(name.c_str());
    // Counted before AppendObject, so with 20 objects present this one gets number 21.
    h.ObjectId = static_cast<std::uint32_t>(m_objects.size() + 1);
    h.HeaderFlags = 0;
    if (r >= kLiteralLateTypeRelease) {
      h.SecondTypeName = extended ? std::string("Magnitude") : m;
      RegisterString(doc, *h.SecondTypeName);
    }

    // The enumerator text tells whether this kind of literal was written before; 0 counts as
    // absent, like a negative result. Of two length properties, the first carries the full
    // descriptor and the second only refers to its id. The answer is kept in a variable because
    // the text is added further down.
    const int known = doc.FindPartSpecObjectName(info.enumeratorText.c_str());
    const bool first = known <= 0;
    if (!first) {
      h.DescriptorMode = 0xFD;
      h.HeaderFlags = 4;
      h.TypeDescriptor = doc.EncodeIntHex(known);
    } else {
      h.TypeDescriptor = LiteralDescriptor(info.typeReference, r, base);
    }
    // Both branches need the descriptor in place: the early form appends the value to it, while
    // the late form leaves it alone and fills the literal fields.
    if (r < kLiteralSectionedRelease) h.TypeDescriptor += EarlyValuePart(doc, e, m, first);
    else SetLateValue(doc, h, e, m, first, r);
    if (first) {
      h.TypeCatalogue = static_cast<std::uint32_t>(base);
      doc.AddPartSpecObjectName(info.enumeratorText.c_str());
    }
    // Looked up again after the addition, so first and later literals of a kind get the same id.
    // SetLiteralData below reads it from TypeNameId.
    const int descriptorId = doc.FindPartSpecObjectName(info.enumeratorText.c_str());
    h.TypeNameId = static_cast<std::uint32_t>(descriptorId > 0 ? descriptorId : 0);

    SetLiteralData(doc, *entry->Data, static_cast<int>(h.TypeNameId), ownerIndex, r);
    if (r < kLiteralSectionedRelease) {
      AddStandardPropertyIds(*entry);
    } else if (r >= kLiteralCkeTypeRelease && extended) {
      // The header of an extended magnitude says only "Magnitude", so this property is what names
      // the actual one, by string id.
      SpecPropertyRecord cke;
      cke.Name = "CkeType";
      cke.Value = "8F" + doc.EncodeLengthHex(StringId(doc, m));
      entry->Properties.push_back(std::move(cke));
    }
    AppendObject(std::move(entry));
  }
}

// Returns the new object's number, equal to its ObjectId, or kProductSpecBuildFailed when there is
// no document. A null name becomes "New Material", whereas an empty one is kept as given.
int CProductSPEC::WriteMaterialLiteral(int ownerIndex, const char* materialName, int descriptorBase) {
  if (m_document == nullptr) return kProductSpecBuildFailed;
  CCatiaV5File& doc = *m_document;
  const std::string name = materialName != nullptr ? materialName : "New Material";
  const int r = ReleaseIndex();
  const int number = static_cast<int>(m_objects.size() + 1);

  auto entry = std::make_unique<SpecObjectEntry>();
  entry->PropertyCount = 0x84;
  SpecObjectRecord& h = *entry->Header;
  if (r >= kLiteralLateTypeRelease) {
    h.SecondTypeName = "String";
    RegisterString(doc, "String");
  }
  h.ClassTag = "8036CCE739";
  h.Stamp1 = "8008734749";
  h.Stamp2 = "81";
  h.LinkField = "FE";
  h.LinkByte = 0xF6;
  h.LinkText = "0000000000001220460124670000138E";
  h.Kind = 2;
  h.TypeName = "Material";

  const int known = doc.FindPartSpecObjectName("Material");
  if (known <= 0) {
    const std::string shortDescriptor =
        "2E00000011038086F01C00006EF135DAEBC0000B71B70700000005000905000000000C00000000000000000000046EA95E36";
    // Below index 7 the base and the material name are part of the descriptor text. From 7 on the
    // name travels in LiteralText, and LiteralHex holds only the prefix.
    if (r < kLiteralSectionedRelease) {
      h.TypeDescriptor = shortDescriptor + doc.EncodeIntHex(descriptorBase) + "FE849382FE" + LiteralStringPart(doc, name);
    } else {
      h.TypeDescriptor = r < catv5::magnitudes::kFirstIdentifierRelease
                             ? shortDescriptor
                             : "3B00000011038086F01C00006EF135DAEBC0000B71B7140000001200021011EAD4E400000F70452BC6"
                               "F70000003C000C000000000000000000000400000000";
      if (r < kLiteralTypeIdRelease) h.TypeDescriptor += "8A";
      h.LiteralHex = "849382FE";
    }
    // Added only after the lookup above has chosen the form; any later "Material" literal then
    // takes the reference branch.
    doc.AddPartSpecObjectName("Material");
    h.TypeCatalogue = static_cast<std::uint32_t>(descriptorBase);
  } else {
    // A second "Material" literal refers to the first one's descriptor and
    // keeps its value part, as the other literals do.
    h.DescriptorMode = 0xFD;
    h.TypeDescriptor = doc.EncodeIntHex(known);
    if (r < kLiteralSectionedRelease) h.TypeDescriptor += "FE849382FE" + LiteralStringPart(doc, name);
    else h.LiteralHex = "849382FE";
  }
  const int descriptorId = doc.FindPartSpecObjectName("Material");
  h.TypeNameId = static_cast<std::uint32_t>(descriptorId > 0 ? descriptorId : 0);
  if (r >= kLiteralSectionedRelease) {
    RegisterString(doc, name);
    h.LiteralText = name;
  }
  doc.AddPartSpecName("Material");
  h.ObjectId = static_cast<std::uint32_t>(number);
  h.HeaderFlags = 0;
  RegisterString(doc, "Material");

  SpecObjectData& d = *entry->Data;
  if (r < kLiteralSectionedRelease) {
    d.ClassSlot = 0x34;
    d.Path = doc.EncodeIntHex(ownerIndex) + "FEFE";
  } else if (r == kLiteralSectionedRelease) {
    d.ClassSlot = 0x34;
    d.Path = doc.EncodeIntHex(ownerIndex) + "FE";
  } else {
    // From index 8 on ownerIndex is not used. The data part names the "CATProduct1" part name
    // instead, or 0 when that name is absent.
    const int product = doc.FindPartSpecName("CATProduct1");
    const std::string ids = doc.EncodeIntHex(static_cast<int>(h.TypeNameId)) + doc.EncodeLengthHex(product < 0 ? 0 : product);
    d.ClassSlot = r < kLiteralTypeIdRelease ? 0x12 : 0x14;
    d.Path = r < kLiteralTypeIdRelease ? ids : "01" + ids;
  }

  // This test also keeps the index into the seven-entry value table below its end. "CreationDate"
  // is "81" at each of these releases, while the other two vary: "81" at index 0, "8F" at index 1.
  if (r < kLiteralSectionedRelease) {
    const char* names[3] = {"CreationDate", "Identifier", "OwnerName"};
    for (int i = 0; i < 3; ++i) {
      SpecPropertyRecord p;
      p.Name = names[i];
      p.Value = i == 0 ? "81" : kStandardPropertyValue[r];
      entry->Properties.push_back(std::move(p));
    }
  }
  AppendObject(std::move(entry));
  return number;
}

// Hooks finished literals into the root product, object 2 of the list; -1 means that literal is
// absent. The root and its "_AttrForLiterals" attribute must exist by then, otherwise the call
// fails without changing anything. With both absent there is nothing to do and it succeeds.
int CProductSPEC::AddMaterialLiteral(int materialLiteral, int secondLiteral) {
  const bool a = materialLiteral != -1;
  const bool b = secondLiteral != -1;
  if (!a && !b) return 0;
  if (m_document == nullptr || m_objects.size() < 2 || m_objects[1] == nullptr || m_objects[1]->Data == nullptr) {
    return kProductSpecBuildFailed;
  }
  CCatiaV5File& doc = *m_document;
  const bool late = ReleaseIndex() >= kLiteralSectionedRelease;
  auto& links = m_objects[1]->Data->Attributes;
  // The literal list is found by its name: the root's optional attributes move it.
  const int listId = doc.FindProductStructureName("_AttrForLiterals");
  SpecAttributeRecord* list = nullptr;
  for (SpecAttributeRecord& link : links) {
    if (listId >= 0 && link.NameId == static_cast<std::uint32_t>(listId)) list = &link;
  }
  if (list == nullptr) return kProductSpecBuildFailed;
  // The prefix depends on how many literals are listed, and the second literal comes before the
  // material one. For material 12 and second 15 from index 7 on, the code is "8381", 15, "81", 12,
  // "81", with both numbers in compact form. Below 7 the "81" after each number is left out.
  std::string code = a && b ? "8381" : "8281";
  if (b) code += doc.EncodeIntHex(secondLiteral) + (late ? "81" : "");
  if (a) code += doc.EncodeIntHex(materialLiteral) + (late ? "81" : "");
  // Must happen before the insertion below, which may move the records and leave this pointer
  // dangling.
  list->TypeCode = std::move(code);
  if (a) {
    SpecAttributeRecord literal;
    literal.Name = "MaterialLiteral";
    literal.NameId = static_cast<std::uint32_t>(StringId(doc, "MaterialLiteral"));
    literal.Value = doc.EncodeIntHex(materialLiteral);
    // Goes in just before the last attribute, which stays last: attributes X, list, Y become X,
    // list, MaterialLiteral, Y.
    links.insert(links.empty() ? links.end() : links.end() - 1, std::move(literal));
  }
  return 0;
}
