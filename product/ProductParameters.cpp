// The product's knowledge parameters in its product structure: the
// "ParameterSet" object, followed directly by one literal per parameter that the
// target release supports.
#include <climits>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <utility>

#include "catv5/K7RDataClasses.h"
#include "core/session/TraceLog.h"
#include "part/ProductStructure.h"
#include "product/ProductLiterals.h"
#include "product/ProductStructureContainer.h"

using namespace catv5::product;

namespace {

// Builds the parameter set object and its literals, choosing the encoding of each field by the
// target release. WriteParameterSet counts the parameters that pass IsWritten, lists their future
// object numbers, appends the set and then calls WriteParameterLiterals, which applies the same
// test and appends the literals in the same order. The numbers are predicted from the size of
// m_objects, so no other object may be appended in between. Names, texts and type descriptors are
// registered in the document along the way, and several lookups depend on being made before or
// after that registration.
constexpr int kFirstExtended = catv5::magnitudes::kFirstExtendedMagnitude;
constexpr const char* kExtendedLiteralName = "nls://LiteralsNLS/";

// The kind decides which value array is read and how the value and its list are encoded.
enum class ParameterKind { Integer, Real, Boolean, String, Dimensioned };

ParameterKind KindOf(int magnitude) {
  switch (magnitude) {
    case 0: return ParameterKind::Integer;
    case 1: return ParameterKind::Real;
    case 2: return ParameterKind::Boolean;
    case 3: return ParameterKind::String;
    // Every magnitude outside 0 to 3 lands here, negative ones included, and takes its value from
    // realValues.
    default: return ParameterKind::Dimensioned;
  }
}

// A parameter whose current value can be read: a current index within 1..count
// and the array of its kind (a boolean reads its value byte only).
bool HasCurrentValue(const K7RParameter& p) {
  const K7RParamVal& v = p.value;
  // currentValue counts from 1: with a count of 3, values 1 to 3 pass and 0 or 4 fail. A boolean
  // passes without any look at its count or arrays, so later code must not index with them.
  switch (KindOf(p.magnitude)) {
    case ParameterKind::Boolean: return true;
    case ParameterKind::Integer: return v.count >= 1 && p.currentValue >= 1 && p.currentValue <= v.count && v.intValues;
    case ParameterKind::String:
      return v.count >= 1 && p.currentValue >= 1 && p.currentValue <= v.count && v.stringValues;
    default: return v.count >= 1 && p.currentValue >= 1 && p.currentValue <= v.count && v.realValues;
  }
}

// A parameter the set lists and the literals write: one the release supports,
// with a name and a readable value.
bool IsWritten(const K7RParameter& p, int r) {
  // Both the count for the set and the loop over the literals use this test. If they differed, the
  // set would list wrong object numbers.
  return p.name != nullptr && LiteralMagnitudeWritten(p.magnitude, r) && HasCurrentValue(p);
}

// The index counts from 0 and must already be checked. A null entry in the array reads as empty
// text.
std::string StringValue(const K7RParamVal& v, int index) {
  const char* text = v.stringValues[index];
  return text != nullptr ? text : "";
}

// The literal flag word: 4, plus 40 and 80 for the option flags.
int FlagWord(const K7RParameter& p) { return 4 + (p.firstFlag == 1 ? 40 : 0) + (p.secondFlag == 1 ? 80 : 0); }

}  // namespace

int CProductSPEC::WriteParameterSet(CCatiaV5File::ParameterSetRecord parameters, int ownerIndex) {
  if (m_document == nullptr) return kProductSpecBuildFailed;
  CCatiaV5File& doc = *m_document;
  const int r = ReleaseIndex();
  const int base = LiteralDescriptorBase();
  // The number the set will have once appended. With 10 objects present s is 11, and three
  // literals become 12, 13 and 14.
  const int s = static_cast<int>(m_objects.size() + 1);
  int n = 0;
  for (int i = 0; i < parameters.count && parameters.parameters != nullptr; ++i) {
    const K7RParameter& p = parameters.parameters[i];
    if (IsWritten(p, r)) {
      ++n;
    } else if (LiteralMagnitudeWritten(p.magnitude, r)) {
      // Within the release but without a readable value: left out, not read out of range.
      TraceLine("CProductSPEC::WriteParameterSet: parameter %s skipped\n", p.name != nullptr ? p.name : "");
    }
  }

  auto entry = std::make_unique<SpecObjectEntry>();
  entry->PropertyCount = 0x84;
  SpecObjectRecord& h = *entry->Header;
  h.Kind = 0;
  if (r >= kLiteralLateTypeRelease) {
    h.TypeFlagsB = r < kLiteralTypeIdRelease ? 4 : 8;
    h.SecondTypeName = "ParameterSet";
  }
  h.TypeName = "ParameterSet";
  h.ClassTag = "802C2A0000";
  h.Stamp1 = "803DD96341";
  h.Stamp2 = "803DD96341";
  h.LinkField = "803453D37D";
  h.LinkByte = 0;
  h.HeaderFlags = 0x11;
  h.InstanceNumber = 1;
  h.ObjectId = static_cast<std::uint32_t>(s);
  h.TypeDescriptor =
      r < catv5::magnitudes::kFirstIdentifierRelease
          ? "2E00000011038086F01C00006EF135DAEBC0000B71B707000000050009B1000000000C0000000000000000000004E53F5D37"
          : "3B00000011038086F01C00006EF135DAEBC0000B71B7140000001200021011EAD4E400000F70452BC6F70000005600"
            "0C000000000000000000000400000000";
  if (r < kLiteralTypeIdRelease) h.TypeDescriptor += doc.EncodeIntHex(base);
  doc.AddPartSpecObjectName("Parameter Set");
  h.TypeCatalogue = static_cast<std::uint32_t>(base);
  // Looked up after the name was added, so that its id can be found. An id of 0 or less is stored
  // as 0.
  const int descriptorId = doc.FindPartSpecObjectName("Parameter Set");
  h.TypeNameId = static_cast<std::uint32_t>(descriptorId > 0 ? descriptorId : 0);
  doc.AddPartSpecName("ParameterSet");
  RegisterString(doc, "ParameterSet");
  h.Attributes.push_back(LookedUpAttribute(doc, "Components", "80AE170000E8E11A", "FEFEFE"));

  SpecObjectData& d = *entry->Data;
  SetSetObjectData(doc, d, static_cast<int>(h.TypeNameId), ownerIndex, r);
  SpecAttributeRecord components;
  components.NameId = static_cast<std::uint32_t>(StringId(doc, "Components"));
  // For n = 2 and s = 11 the value holds the codes of 12 and 13, each followed by "81" in
  // sectioned releases, then "FE". An empty set gets "FEFE" and no type code.
  if (n > 0) {
    components.TypeCode = doc.EncodeIntHex(n) + "81";
    for (int k = 1; k <= n; ++k) {
      components.Value += doc.EncodeIntHex(s + k);
      if (r >= kLiteralSectionedRelease) components.Value += "81";
    }
    components.Value += "FE";
  } else {
    components.Value = "FEFE";
  }
  d.Attributes.push_back(std::move(components));
  if (r < kLiteralSectionedRelease) AddStandardPropertyIds(*entry);

  // The set has to go in before its literals, so that the first literal receives number s + 1.
  AppendObject(std::move(entry));
  // The result can be ignored: the only failure is a missing document, which was ruled out at the
  // top.
  WriteParameterLiterals(parameters, s, base);
  return s;
}

int CProductSPEC::WriteParameterLiterals(CCatiaV5File::ParameterSetRecord parameters, int setIndex,
                                         int descriptorBase) {
  if (m_document == nullptr) return kProductSpecBuildFailed;
  if (parameters.parameters == nullptr) return 0;
  CCatiaV5File& doc = *m_document;
  const int r = ReleaseIndex();
  const bool sectioned = r >= kLiteralSectionedRelease;
  // Uses of each name in this call: the literals' sequence numbers.
  std::map<std::string, int> sequences;

  for (int i = 0; i < parameters.count; ++i) {
    const K7RParameter& p = parameters.parameters[i];
    if (!IsWritten(p, r)) continue;
    catv5::magnitudes::MagnitudeInfo info;
    // The set's list was counted with IsWritten alone, so a magnitude accepted there must have its
    // info here too. A literal left out at this point would shift the numbers of those after it.
    if (!LiteralMagnitudeInfo(p.magnitude, r, info)) continue;
    const std::string name = p.name;
    const std::string& m = info.magnitudeName;
    const ParameterKind kind = KindOf(p.magnitude);
    const bool extended = p.magnitude >= kFirstExtended;
    const K7RParamVal& values = p.value;
    // Turns the index into one that counts from 0. For a boolean it is unchecked, and that case
    // does not use it.
    const int current = p.currentValue - 1;
    const int count = values.count;

    auto entry = std::make_unique<SpecObjectEntry>();
    entry->PropertyCount = 0x84;
    SpecObjectRecord& h = *entry->Header;
    h.Kind = 2;
    // Looked up before the name is registered, so the answer reflects the state before this
    // literal. Releases that are not sectioned then refer to a known name by its id and write out
    // a new one.
    const int knownName = doc.FindProductStructureName(name.c_str());
    RegisterString(doc, name);
    if (r >= kLiteralLateTypeRelease) h.TypeFlagsB = r < kLiteralTypeIdRelease ? 4 : 8;
    std::string objectName = name;
    if (!sectioned) {
      if (knownName >= 0) h.NameId = static_cast<std::uint32_t>(knownName);
      else h.TypeName = name;
    } else {
      // An extended literal is named after its magnitude in sectioned releases. The parameter's
      // own name then travels in the "name" attribute below.
      if (extended) {
        objectName = kExtendedLiteralName + m;
        RegisterString(doc, objectName);
      }
      h.TypeName = objectName;
    }
    doc.AddPartSpecName(m.c_str());
    h.ObjectId = static_cast<std::uint32_t>(m_objects.size() + 1);
    h.HeaderFlags = r < kLiteralLateTypeRelease ? 1 : 0;

    // Searched by the name; a new extended one from index 10 is entered under its object name.
    int sequence = 1;
    const auto found = sequences.find(name);
    if (found != sequences.end()) {
      // For plain names, the first use stores 1 and a second use raises it to 2, which becomes
      // this literal's instance number.
      sequence = ++found->second;
    } else {
      sequences[extended && r >= kLiteralCkeTypeRelease ? objectName : name] = 1;
    }
    h.InstanceNumber = static_cast<std::uint32_t>(sequence);

    if (r >= kLiteralLateTypeRelease) {
      h.SecondTypeName = extended ? std::string("Magnitude") : m;
      RegisterString(doc, *h.SecondTypeName);
    }

    std::optional<SpecAttributeRecord> list;
    // A single value needs no list. The texts of a string list are registered now, before their
    // ids are asked for when the list is filled.
    if (count > 1) {
      list = LookedUpAttribute(doc, "ListOfValues", kind == ParameterKind::String ? "82E8E012" : "82E8E007", "");
      if (kind == ParameterKind::String) {
        for (int j = 0; j < count; ++j) RegisterString(doc, StringValue(values, j));
      }
    }

    const int knownDescriptor = doc.FindPartSpecObjectName(info.enumeratorText.c_str());
    // Kept in a variable because adding the enumerator text further down changes the answer. The
    // first literal of a type carries the full descriptor; later ones use mode 0xFD and the known
    // id.
    const bool first = knownDescriptor <= 0;
    if (first) {
      h.TypeDescriptor = LiteralDescriptor(info.typeReference, r, descriptorBase);
    } else {
      h.DescriptorMode = 0xFD;
      h.TypeDescriptor = doc.EncodeIntHex(knownDescriptor);
    }

    // The flag word is 4 with no flag, 44 with the first, 84 with the second and 124 with both.
    std::string value = (sectioned ? "" : "FE") + doc.EncodeIntHex(FlagWord(p));
    switch (kind) {
      case ParameterKind::Integer: {
        const int v = values.intValues[current];
        if (r >= kLiteralTypeIdRelease) {
          value += "9D82";
          h.LiteralText = m;
          // The cast keeps the bit pattern, so -1 is stored as 0xFFFFFFFF. In the older branch the
          // number goes into the hex text instead, with INT_MIN written as 0.
          h.ParameterInt = static_cast<std::uint32_t>(v);
          h.HasParameterInt = 1;
        } else {
          value += "9D82FE" + doc.EncodeIntHex(v == INT_MIN ? 0 : v);
        }
        break;
      }
      case ParameterKind::Boolean:
        value += "9282";
        h.LiteralText = m;
        // The value byte is turned round: 0 is stored as 1, anything else as 0.
        h.ParameterInt = values.type == 0 ? 1u : 0u;
        h.HasParameterInt = 1;
        break;
      case ParameterKind::String: {
        const std::string text = StringValue(values, current);
        value += "9382FE";
        if (sectioned) {
          // Empty text is expressed by a release-dependent code alone, and LiteralText stays
          // unset.
          if (text.empty()) {
            value += r < kLiteralLateTypeRelease ? "36" : "37";
          } else {
            // With more than one value, the list step above has already registered every text, the
            // current one included.
            if (count == 1) RegisterString(doc, text);
            h.LiteralText = text;
          }
          break;
        }
        const int known = doc.FindProductStructureName(text.c_str());
        // Text already in the table is written as its index, and ParameterText stays unset.
        if (known >= 0) {
          value += doc.EncodeLengthHex(known);
          break;
        }
        // The whole text is kept, however long; from 48 characters its length goes before it.
        if (text.size() >= 48) value += "00" + HexU32(static_cast<std::uint32_t>(text.size()));
        h.ParameterText = text;
        h.HasParameterText = 1;
        if (count == 1) RegisterString(doc, text);
        break;
      }
      case ParameterKind::Real:
        value += sectioned ? "8882FE" + doc.EncodeRealHex(values.realValues[current])
                           : "8882FEE6" + HexDouble(values.realValues[current]);
        break;
      case ParameterKind::Dimensioned:
        value += "9682";
        h.LiteralText = sectioned && extended ? std::string("Magnitude") : m;
        h.LiteralReal = values.realValues[current];
        h.HasLiteralReal = 1;
        break;
    }
    h.LiteralHex = std::move(value);
    if (first) {
      h.TypeCatalogue = static_cast<std::uint32_t>(descriptorBase);
      doc.AddPartSpecObjectName(info.enumeratorText.c_str());
    }
    // Valid for both paths: the text was either found earlier or has just been added. The data
    // path below uses this id, so it must be set first.
    const int descriptorId = doc.FindPartSpecObjectName(info.enumeratorText.c_str());
    h.TypeNameId = static_cast<std::uint32_t>(descriptorId > 0 ? descriptorId : 0);
    if (h.LiteralText) RegisterString(doc, *h.LiteralText);

    // Attributes: "name", "Range", "ListOfValues"; the last one closes with "FE".
    const bool range = p.rangeFlag != 0 && kind != ParameterKind::Boolean && kind != ParameterKind::String;
    // A boolean's count was never checked against an array, and the list loop would read
    // realValues for it.
    const bool listed = list.has_value() && kind != ParameterKind::Boolean;
    if (sectioned && !name.empty()) {
      SpecAttributeRecord a = LookedUpAttribute(doc, "name", "D1D9E8C012", range || listed ? "FE" : "FEFE");
      // The parameter's own name, as CATIA-saved documents hold it; the
      // sequence stays in the header's instance number.
      a.Text = name;
      RegisterString(doc, *a.Text);
      h.Attributes.push_back(std::move(a));
    }
    if (range) {
      h.Attributes.push_back(LookedUpAttribute(doc, "Range", "89E8E007",
                                            "8581" + doc.EncodeRealHex(p.lowerBound) + "E7" +
                                                doc.EncodeRealHex(p.upperBound) + "E7FE" + (sectioned ? "FE" : "")));
    }
    if (listed) {
      SpecAttributeRecord& a = *list;
      a.Value = doc.EncodeIntHex(count) + "81";
      for (int j = 0; j < count; ++j) {
        switch (kind) {
          // List entries of an integer parameter are encoded as reals, although its current value
          // is written as an integer.
          case ParameterKind::Integer: a.Value += doc.EncodeRealHex(static_cast<double>(values.intValues[j])); break;
          case ParameterKind::String: {
            const std::string text = StringValue(values, j);
            // Sectioned releases refer to the text by its id; the others place the text itself in
            // the list.
            a.Value += sectioned ? doc.EncodeLengthHex(StringId(doc, text)) : InlineHex(text);
            break;
          }
          default: a.Value += doc.EncodeRealHex(values.realValues[j]); break;
        }
      }
      a.Value += sectioned ? "FEFE" : "FE";
      h.Attributes.push_back(std::move(a));
    }

    SpecObjectData& d = *entry->Data;
    // The set's number ties the literal back to its parameter set.
    const std::string ids = doc.EncodeIntHex(static_cast<int>(h.TypeNameId)) + doc.EncodeIntHex(setIndex);
    if (r >= kLiteralTypeIdRelease) {
      d.ClassSlot = 0x54;
      d.Path = "01" + ids + doc.EncodeIntHex(2);
    } else if (r >= kLiteralShortDataRelease) {
      d.ClassSlot = 0x12;
      d.Path = ids;
    } else {
      // This layout carries the id of the "ParameterSet" name instead of the set's number, with 0
      // if the name is not found.
      d.ClassSlot = doc.FindPartSpecName("Shape 1") < 0 ? 0x44 : 0x54;
      const int setName = doc.FindPartSpecName("ParameterSet");
      d.Path = doc.EncodeLengthHex(setName < 0 ? 0 : setName) + (r == kLiteralSectionedRelease ? "FE" : "FEFE");
    }
    if (!sectioned) {
      // Extended literals show only "Magnitude" as their literal text in sectioned releases, so
      // the "CkeType" property names the actual one.
      AddStandardPropertyIds(*entry);
    } else if (r >= kLiteralCkeTypeRelease && extended) {
      SpecPropertyRecord cke;
      cke.Name = "CkeType";
      RegisterString(doc, "CkeType");
      cke.Value = "8F";
      cke.Text = m;
      RegisterString(doc, m);
      entry->Properties.push_back(std::move(cke));
    }
    // Appended inside the loop because the next literal takes its object number from the new size
    // of m_objects.
    AppendObject(std::move(entry));
  }
  return 0;
}
