// The bill-of-material objects of a CATPart: the BOM manager listing the added
// file properties, and one property object per added property whose magnitude
// the target release supports.
#include <climits>
#include <cstdlib>
#include <memory>

#include "core/document/SpecValueEncoders.h"
#include "part/ProductStructure.h"

using namespace catv5::product;

namespace {

// Magnitude limit (exclusive) by release index 0..18.
constexpr int kMagnitudeLimits[19] = {138, 139, 163, 185, 188, 209, 210, 210, 211, 217,
                                      229, 240, 243, 243, 245, 247, 247, 247, 407};
// Magnitudes from here on are written under the general name "Magnitude" instead of their own. The
// limits above first exceed 217 at release index 10 (229), so a supported extended magnitude
// occurs only from that index on.
constexpr int kFirstExtendedMagnitude = 217;
// From this release index an extended magnitude carries the "CkeType" property.
constexpr int kCkeTypeRelease = 10;

// The outputs of GetMagnitudeInfo, freed with the holder.
struct MagnitudeTexts {
  // GetMagnitudeInfo hands out C strings that are released with std::free, so the default deleter
  // of unique_ptr would not match.
  std::unique_ptr<char, decltype(&std::free)> enumerator{nullptr, &std::free};
  std::unique_ptr<char, decltype(&std::free)> name{nullptr, &std::free};
  std::unique_ptr<char, decltype(&std::free)> code{nullptr, &std::free};
  bool Load(int magnitude, int releaseIndex) {
    char* e = nullptr;
    char* n = nullptr;
    char* c = nullptr;
    const int result = CCatiaV5File::GetMagnitudeInfo(magnitude, &e, &n, &c, releaseIndex);
    // Ownership is taken before the result is tested, so texts delivered by a failed lookup are
    // freed as well.
    enumerator.reset(e);
    name.reset(n);
    code.reset(c);
    return result == 0 && e != nullptr && n != nullptr && c != nullptr;
  }
};

// INT_MIN is written as 0; it is the one int whose negation does not fit an int.
std::string IntValueHex(int value) { return EncodeIntHex(value == INT_MIN ? 0 : value); }

// A boolean's written value: 1 when false, 0 when true.
int BoolWord(const K7RAPVal& value) { return value.boolValue != 0 ? 0 : 1; }

// The magnitude name inline (registered) or, once registered, by its string id.
std::string MagnitudeNameHex(CCatV5Part& part, const char* name, bool firstOfKey) {
  // The first property of a key writes the name inline even if the string is already registered;
  // later ones use the id when there is one.
  const int id = part.FindProductSpecString(name);
  if (!firstOfKey && id >= 1) return EncodeLengthHex(id);
  part.AddProductSpecString(name);
  return InlineHex(name);
}

// The value part that follows the link header below index 7.
std::string EarlyValuePart(CCatV5Part& part, const AddedPropertyEntry& entry, const char* magnitudeName,
                           bool firstOfKey) {
  // Builds the value as one hex text by magnitude: 0 integer, 1 real, 2 boolean, 3 text, and the
  // rest a real preceded by the magnitude's name.
  const K7RAPVal& v = entry.value;
  switch (entry.magnitude) {
    case 0:
      return "FE859D82FE" + IntValueHex(v.intValue);
    case 1:
      return "FE858882FEE6" + HexDouble(v.realValue);
    case 2:
      return "FE859282" + MagnitudeNameHex(part, magnitudeName, firstOfKey) + EncodeIntHex(BoolWord(v));
    case 3: {
      const std::string text = v.textValue != nullptr ? v.textValue : "";
      // Here an id of 0 counts as found, while the ids from FindProductSpecString count from 1. An
      // unknown text goes inline, and only a non-empty one is registered.
      const int id = part.FindProductStructureName(text.c_str());
      if (id >= 0) return "FE859382FE" + EncodeLengthHex(id);
      if (!text.empty()) part.AddProductSpecString(text.c_str());
      return "FE859382FE" + InlineHex(text);
    }
    default:
      return "FE859682" + MagnitudeNameHex(part, magnitudeName, firstOfKey) + "E6" + HexDouble(v.realValue);
  }
}

// The literal fields from index 7 on.
void SetLiteral(SpecObjectRecord& h, const AddedPropertyEntry& entry, const char* magnitudeName, int r) {
  // Fills separate record fields instead of one hex text, with the same choice by magnitude as
  // EarlyValuePart.
  const K7RAPVal& v = entry.value;
  switch (entry.magnitude) {
    case 0:
      h.LiteralHex = "859D82FE" + IntValueHex(v.intValue);
      return;
    case 1:
      h.LiteralHex = "858882FE" + EncodeRealHex(v.realValue);
      return;
    case 2:
      h.LiteralHex = "859282";
      h.LiteralText = "Boolean";
      // BoolWord inverts the value: a true property stores 0 here and a false one stores 1.
      h.ParameterInt = static_cast<std::uint32_t>(BoolWord(v));
      h.HasParameterInt = 1;
      return;
    case 3: {
      const std::string text = v.textValue != nullptr ? v.textValue : "";
      h.LiteralHex = "859382FE";
      // An empty text has no LiteralText; a closing byte that depends on the release is added to
      // the hex instead.
      if (text.empty()) h.LiteralHex += r < kLateTypeRelease ? "36" : "37";
      else h.LiteralText = text;
      return;
    }
    default:
      h.LiteralHex = "859682";
      // Magnitude 216 writes its own name, 217 writes "Magnitude".
      h.LiteralText = entry.magnitude < kFirstExtendedMagnitude ? std::string(magnitudeName) : "Magnitude";
      h.LiteralReal = v.realValue;
      h.HasLiteralReal = 1;
      return;
  }
}

// Encodes the number under which "BOM Properties" is registered as a type name, so
// AddBomManagerObject, which registers it, must have run first.
std::string BomTypeNameLength(const CCatV5Part& part) {
  return EncodeLengthHex(part.FindProductSpecTypeName("BOM Properties"));
}

}  // namespace

// An index outside the table yields 0, which makes IsBomPropertySupported refuse every magnitude.
int CCatV5Part::BomMagnitudeLimit(int releaseIndex) {
  if (releaseIndex < 0 || releaseIndex > 18) return 0;
  return kMagnitudeLimits[releaseIndex];
}

// Magnitude 138 is refused at release index 0, where the limit is 138, and accepted at index 1,
// where it is 139. Both BOM methods use this one test, so the manager's count agrees with the
// objects made later.
bool CCatV5Part::IsBomPropertySupported(const AddedPropertyEntry& entry, int releaseIndex) {
  return entry.name != nullptr && entry.magnitude >= 0 && entry.magnitude < BomMagnitudeLimit(releaseIndex);
}

int CCatV5Part::AddBomManagerObject(const K7RFileProperties& properties) {
  const int r = m_releaseIndex;
  // The manager has a fixed place: exactly four objects must precede it. A null property array is
  // accepted only with a count of 0.
  if (r < 0 || r > 18 || m_productSpecObjects.size() != 4 || properties.addedPropertyCount < 0 ||
      (properties.addedPropertyCount > 0 && properties.addedProperties == nullptr))
    return kProductBadState;
  const bool early = r < kTextNamesRelease;
  int n = 0;
  for (int i = 0; i < properties.addedPropertyCount; ++i)
    if (IsBomPropertySupported(properties.addedProperties[i], r)) ++n;

  SpecObjectEntry& entry = AppendProductObject(*this);
  SpecObjectRecord& h = *entry.Header;
  // Kept for AddBomPropertyObjects, which uses it to check that the manager is the last object.
  m_bomManagerObject = static_cast<int>(h.ObjectId);
  h.TypeName = OutputStem(m_fileNameCopy) + "-BOM-Properties";
  SetObjectOrigin(h, r, {0, 4, "BOMManager", "802C2A0000", "803DD96341", "803DD96341", "FE", 0xF6,
                        "AD82FA5200000EB44402904B0000052C", 0x14});
  SetFixedLink(*this, h, "BOM Properties",
               FixedLinkHeader(r, "18", "809BF5310000537137CA4E73000C696A000C", "734ECA37"));
  if (early) AddProductSpecString("BOM Properties");
  AddProductSpecTypeName("BOM Properties");
  SpecAttributeRecord components;
  NameRecord(*this, components, "Components", Naming::Named);
  components.TypeCode = "E0EBE8E01A";
  components.Value = "FEFEFE";
  h.Attributes.push_back(std::move(components));

  SpecObjectData& d = *entry.Data;
  SetClassDataPart(*this, d, 0, "83FE", "8583");
  SpecAttributeRecord list;
  NameRecord(*this, list, "Components", Naming::Referenced);
  list.TypeCode = EncodeIntHex(n) + "81";
  // Lists ids of objects that do not exist yet: a manager with id 5 and three supported properties
  // lists 6, 7 and 8. The property objects must therefore follow directly, in order and without
  // gaps.
  for (int i = 1; i <= n; ++i) list.Value += EncodeIntHex(m_bomManagerObject + i) + (early ? "" : "81");
  list.Value += "FE";
  d.Attributes.push_back(std::move(list));
  AddStandardProperties(*this, entry, false);
  return 0;
}

int CCatV5Part::AddBomPropertyObjects(const K7RFileProperties& properties) {
  const int r = m_releaseIndex;
  // The manager's id must equal the object count, so no object may come between the two calls.
  // Once a property has been appended, a second call fails this check.
  if (r < 0 || r > 18 || m_bomManagerObject == 0 ||
      static_cast<std::size_t>(m_bomManagerObject) != m_productSpecObjects.size() ||
      properties.addedPropertyCount < 0 || (properties.addedPropertyCount > 0 && properties.addedProperties == nullptr))
    return kProductBadState;
  const bool early = r < kTextNamesRelease;
  for (int i = 0; i < properties.addedPropertyCount; ++i) {
    const AddedPropertyEntry& e = properties.addedProperties[i];
    if (!IsBomPropertySupported(e, r)) continue;
    // Loaded before AppendProductObject, so a failed lookup adds no object for this entry; objects
    // of earlier entries stay.
    MagnitudeTexts texts;
    // The manager counted this entry, so a failed lookup would break its list.
    if (!texts.Load(e.magnitude, r)) return kProductBadState;
    // Both pointers belong to texts and end with this pass of the loop, so whatever outlives it
    // needs its own copy.
    const char* key = texts.enumerator.get();
    const char* magnitudeName = texts.name.get();

    SpecObjectEntry& entry = AppendProductObject(*this);
    SpecObjectRecord& h = *entry.Header;
    h.Kind = 2;
    // Early releases refer to an already registered name by id; otherwise the name is written as
    // text, and early releases register it for later use.
    const int nameId = FindProductSpecString(e.name);
    if (early && nameId >= 1) {
      h.NameId = static_cast<std::uint32_t>(nameId);
    } else {
      h.TypeName = std::string(e.name);
      if (early) AddProductSpecString(e.name);
    }
    AddProductSpecTypeName(e.name);
    if (r >= kLateTypeRelease)
      h.SecondTypeName = e.magnitude < kFirstExtendedMagnitude ? std::string(magnitudeName) : "Magnitude";

    // Must be read before the key is added below, or no property would count as the first of its
    // key.
    const bool firstOfKey = FindProductSpecObjectName(key) < 1;
    if (firstOfKey) {
      std::string header;
      if (r < kLongLinkHeaderRelease) {
        header = "2E00000011038086F01C00006EF135DAEBC0000B71B707000000050009";
        header += texts.code.get();
        header += "0000000C000000000000000000000400000000";
      } else {
        header = "3B00000011038086F01C00006EF135DAEBC0000B71B71400000012000210";
        header += texts.code.get();
        header += "000C000000000000000000000400000000";
      }
      if (r < kSingleTypeRowRelease) header += "8A";
      // Added before the lookup on the next line, which then finds the id that later properties of
      // this key will share.
      AddProductSpecObjectName(key);
      h.TypeNameId = static_cast<std::uint32_t>(FindProductSpecObjectName(key));
      if (early) header += EarlyValuePart(*this, e, magnitudeName, true);
      h.TypeDescriptor = std::move(header);
      h.TypeCatalogue = 9;
    } else {
      // With two properties of the same magnitude, the first carries the whole link header and
      // this second one only the id of the shared key.
      h.TypeNameId = static_cast<std::uint32_t>(FindProductSpecObjectName(key));
      h.DescriptorMode = 0xFD;
      h.TypeDescriptor = EncodeIntHex(static_cast<int>(h.TypeNameId));
      if (early) h.TypeDescriptor += EarlyValuePart(*this, e, magnitudeName, false);
    }
    // Early releases already have the value at the end of TypeDescriptor; the others carry it in
    // the literal fields.
    if (!early) SetLiteral(h, e, magnitudeName, r);

    SpecObjectData& d = *entry.Data;
    // The class data number is the magnitude plus one, so magnitude 0 gives 1 and stays distinct
    // from the manager's 0.
    SetClassDataPart(*this, d, e.magnitude + 1, BomTypeNameLength(*this) + (early ? "FEFE" : "FE"),
                     EncodeIntHex(static_cast<int>(h.TypeNameId)) + BomTypeNameLength(*this));
    if (early) {
      AddStandardProperties(*this, entry, false);
    } else if (r >= kCkeTypeRelease && e.magnitude >= kFirstExtendedMagnitude) {
      // Keeps the magnitude's real name, since SetLiteral and SecondTypeName hold just "Magnitude"
      // for it.
      SpecPropertyRecord property;
      property.Name = "CkeType";
      property.Value = "8F";
      property.Text = std::string(magnitudeName);
      entry.Properties.push_back(std::move(property));
    }
  }
  // Also reached when there are no supported properties, in which case no object was added.
  return 0;
}
