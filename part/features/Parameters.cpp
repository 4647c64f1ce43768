// The parameter set ("ParameterSet") and one literal per knowledge parameter.
#include <bit>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "core/document/ParameterMagnitudes.h"
#include "core/session/TraceLog.h"
#include "part/CatV5Part.h"
#include "part/features/FeatureTemplates.h"

using namespace catv5::features;

namespace {

// What a release index switches in the parameter writer.
struct ParameterReleaseRow {
  int limit;                 // magnitudes below it are written
  std::uint8_t typeClass;    // TypeClass of the set and the literals (from index 9)
  std::uint8_t setDataForm;  // 0: class slot and "8383"; 1: slot 18, type id and "83"; 2: slot 82, type id and "8383"
  bool integerAsValue;       // an integer is written as the literal's integer value
  bool ckeType;              // extended magnitudes carry the "CkeType" property
};
// Rows are picked directly by m_releaseIndex with no range check here, so a method must get a
// non-null FindReleaseTraits result before it reads one. The limit is exclusive: at index 0,
// magnitude 137 is written and 138 is not.
constexpr ParameterReleaseRow kParameterReleases[kReleaseCount] = {
    {138, 0, 0, false, false}, {139, 0, 0, false, false}, {163, 0, 0, false, false},  // 0-2
    {185, 0, 0, false, false}, {188, 0, 0, false, false}, {209, 0, 0, false, false},  // 3-5
    {210, 0, 0, false, false}, {210, 0, 0, false, false}, {211, 0, 1, false, false},  // 6-8
    {217, 4, 1, false, false}, {229, 4, 1, false, true},  {240, 8, 2, true, true},    // 9-11
    {243, 8, 2, true, true},   {243, 8, 2, true, true},   {245, 8, 2, true, true},    // 12-14
    {247, 8, 2, true, true},   {247, 8, 2, true, true},   {247, 8, 2, true, true},    // 15-17
    {407, 8, 2, true, true},                                                          // 18
};

enum class ParameterKind { Integer, Real, Boolean, String, Dimensioned };

// Every number other than 0 to 3 counts as dimensioned, negative ones included; IsParameterWritten
// turns those away before it asks for the kind.
ParameterKind KindOf(int magnitude) {
  switch (magnitude) {
    case 0: return ParameterKind::Integer;
    case 1: return ParameterKind::Real;
    case 2: return ParameterKind::Boolean;
    case 3: return ParameterKind::String;
    default: return ParameterKind::Dimensioned;
  }
}

const LateTypeTemplate kParameterSetType = {
    "Parameter Set",
    "2E00000011038086F01C00006EF135DAEBC0000B71B707000000050009B1000000000C0000000000000000000004E53F5D37",
    "3B00000011038086F01C00006EF135DAEBC0000B71B7140000001200021011EAD4E400000F70452BC6F700000056000C000000000000000000000400000000",
    9, false};

constexpr int kSetClassKey = 49;
// Each magnitude has a class key of its own, this base plus the magnitude: magnitude 3 uses key
// 53. As accepted magnitudes are not negative, none of them can reach the set's key 49.
constexpr int kParameterClassKeyBase = 50;
constexpr int kLiteralTypeCode = 9;

// A literal's descriptor around the magnitude's type reference (short, long form).
constexpr const char* kLiteralDescriptorStart[2] = {"2E00000011038086F01C00006EF135DAEBC0000B71B707000000050009",
                                                    "3B00000011038086F01C00006EF135DAEBC0000B71B71400000012000210"};
constexpr const char* kLiteralDescriptorEnd[2] = {"0000000C000000000000000000000400000000",
                                                  "000C000000000000000000000400000000"};

// Value prefix by option B and option A (each set only at exactly 1): compact, sectioned.
constexpr const char* kValuePrefix[2][2][2] = {
    {{"FE85", "85"}, {"FEAD", "AD"}},
    {{"FED154", "D154"}, {"FED17C", "D17C"}},
};

constexpr const char* kExtendedLiteralName = "nls://LiteralsNLS/";
constexpr const char* kExtendedTypeName = "Magnitude";
// Inline strings longer than this take the long length form.
constexpr std::size_t kShortInlineLength = 48;

// Writes the least significant byte first, whatever the machine's own byte order: 500 (0x1F4)
// becomes "F4010000".
std::string HexU32(std::uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X", value & 0xFFu, (value >> 8) & 0xFFu, (value >> 16) & 0xFFu,
                (value >> 24) & 0xFFu);
  return text;
}

// The low word goes first, so all eight bytes run from least to most significant: 1.0 becomes
// "000000000000F03F".
std::string HexDouble(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  return HexU32(static_cast<std::uint32_t>(bits)) + HexU32(static_cast<std::uint32_t>(bits >> 32));
}

std::string HexText(const std::string& text) {
  std::string hex;
  char pair[3];
  // The unsigned type keeps bytes from 0x80 up at two digits. A signed char would be widened to a
  // negative int and its first printed digits would be "FF".
  for (unsigned char c : text) {
    std::snprintf(pair, sizeof pair, "%02X", c);
    hex += pair;
  }
  return hex;
}

// The first-use form of a name-table string: length + 1 and the characters, or
// above 48 characters "00", the length and the characters.
std::string InlineStringHex(const std::string& text) {
  std::string hex;
  // The short form's first byte runs from "01" for an empty text to "31" for 48 characters, so it
  // cannot be mistaken for the leading "00" of the long form. "AB" gives "034142"; 49 characters
  // start with "0031000000".
  if (text.size() <= kShortInlineLength) {
    char length[3];
    std::snprintf(length, sizeof length, "%02X", static_cast<unsigned>(text.size() + 1));
    hex = length;
  } else {
    hex = "00" + HexU32(static_cast<std::uint32_t>(text.size()));
  }
  return hex + HexText(text);
}

// A null entry reads as an empty text. The index is not checked, so callers must keep it below the
// value count.
std::string StringAt(const K7RParamVal& values, int index) {
  const char* text = values.stringValues[index];
  return text != nullptr ? text : "";
}

// The bool result also serves as an index into kValuePrefix, so any byte value stays within its
// two entries.
bool OptionSet(unsigned char option) { return option == 1; }

// The magnitude texts of one parameter, freed when it has been written.
struct MagnitudeTexts {
  std::unique_ptr<char, decltype(&std::free)> enumerator{nullptr, &std::free};
  std::unique_ptr<char, decltype(&std::free)> name{nullptr, &std::free};
  std::unique_ptr<char, decltype(&std::free)> reference{nullptr, &std::free};

  // The pointers are taken into ownership before the result is looked at, so texts delivered by a
  // call that failed halfway are freed as well. Calling it again frees the texts of the previous
  // load.
  bool Load(int magnitude, int releaseIndex) {
    char* e = nullptr;
    char* n = nullptr;
    char* r = nullptr;
    const int result = CCatiaV5File::GetMagnitudeInfo(magnitude, &e, &n, &r, releaseIndex);
    enumerator.reset(e);
    name.reset(n);
    reference.reset(r);
    return result == 0 && e != nullptr && n != nullptr && r != nullptr;
  }
};

}  // namespace

// Both AddParameterSet, when it counts, and AddParameters, when it writes, filter with this test.
// A change here therefore affects the component numbers listed in the set as well as the literals.
bool CCatV5Part::IsParameterWritten(const K7RParameter& parameter) const {
  const ReleaseTraits* traits = FindReleaseTraits(m_releaseIndex);
  if (traits == nullptr || parameter.name == nullptr) return false;
  const int magnitude = parameter.magnitude;
  if (magnitude < 0 || magnitude >= kParameterReleases[m_releaseIndex].limit) return false;
  const K7RParamVal& values = parameter.value;
  // currentValue counts from 1: with three values, 1 to 3 pass while 0 and 4 fail. With no values
  // nothing passes, which leaves only Boolean parameters writable.
  const bool indexed = parameter.currentValue >= 1 && parameter.currentValue <= values.count;
  switch (KindOf(magnitude)) {
    case ParameterKind::Boolean: return true;
    case ParameterKind::Integer: return indexed && values.intValues != nullptr;
    case ParameterKind::String: return indexed && values.stringValues != nullptr;
    default: return indexed && values.realValues != nullptr;
  }
}

// Returns null when AddParameters has recorded no list text for the object. Otherwise the pointer
// leads into the part's own map, so the caller must not free it.
const std::vector<std::string>* CCatV5Part::ParameterListNames(std::uint32_t objectId) const {
  auto found = m_parameterListNames.find(objectId);
  return found != m_parameterListNames.end() ? &found->second : nullptr;
}

// Appends the set object and then its literals. A record with no writable parameters still
// produces a set, with an empty "Components" list, while a negative count or a missing array is
// refused before anything changes.
int CCatV5Part::AddParameterSet(ParameterSetRecord record) {
  const ReleaseTraits* traits = FindReleaseTraits(m_releaseIndex);
  if (traits == nullptr || FindPartRoot(*this) == nullptr || record.count < 0 ||
      (record.count > 0 && record.parameters == nullptr)) {
    TraceLine("AddParameterSet: no part root, release or parameter array\n");
    return -1;
  }
  const ParameterReleaseRow& row = kParameterReleases[m_releaseIndex];
  const int s = static_cast<int>(m_partSpecObjects.size()) + 1;
  int written = 0;
  // Counted ahead because the set's data part names its literals before they exist.
  for (int i = 0; i < record.count; ++i) {
    if (IsParameterWritten(record.parameters[i])) ++written;
  }

  auto entry = std::make_unique<SpecObjectEntry>();
  SpecObjectRecord& header = *entry->Header;
  header.Kind = 0;
  header.TypeName = "ParameterSet";
  if (traits->typeFields) {
    header.TypeFlagsB = row.typeClass;
    header.SecondTypeName = "ParameterSet";
  }
  header.ClassTag = "802C2A0000";
  // The two time ids and the link are constant texts here, so these header fields do not vary with
  // the clock as those filled by StampHeader do.
  header.Stamp1 = "803DD96341";
  header.Stamp2 = "803DD96341";
  header.LinkField = "803453D37D";
  header.HeaderFlags = 17;
  header.InstanceNumber = 1;
  header.ObjectId = static_cast<std::uint32_t>(s);
  AddPartSpecObjectName(kParameterSetType.typeName);
  SetLateType(*this, header, kParameterSetType, *traits, true);
  AddPartSpecName("ParameterSet");
  header.Attributes.push_back(MakeAttribute("Components", "80AE170000E8E11A", "FEFEFE"));

  SpecObjectData& data = *entry->Data;
  const std::string typeId = EncodeIntHex(static_cast<int>(header.TypeNameId));
  // The form comes from the parameter table and not from dataEra, because it changes at other
  // points: indexes 0 to 7 use form 0, 8 to 10 form 1, and 11 to 18 form 2.
  switch (row.setDataForm) {
    case 0:
      AddClassSlot(kSetClassKey);
      data.ClassSlot = static_cast<std::uint32_t>(GetClassSlot(kSetClassKey));
      data.Path = "8383";
      break;
    case 1:
      data.ClassSlot = 18;
      data.Path = typeId + "83";
      break;
    default:
      data.ClassSlot = 82;
      data.Path = typeId + "8383";
      break;
  }
  if (written > 0) {
    // The object numbers are predicted from the set's own: for set 40 with two literals the value
    // is the encoded 2 and "81", then 41 and 42, each with its own "81" in the sectioned form,
    // then "FE". This relies on the literals following the set directly, one object each.
    SpecAttributeRecord components = MakeAttribute("Components", EncodeIntHex(written) + "81", "");
    for (int k = 1; k <= written; ++k) {
      components.Value += EncodeIntHex(s + k);
      if (traits->sectioned) components.Value += "81";
    }
    components.Value += "FE";
    data.Attributes.push_back(std::move(components));
  } else {
    data.Attributes.push_back(MakeAttribute("Components", "", "FEFE"));
  }
  AppendDatedProperties(*entry, *traits);

  AddToPartFeatureList(s, "81");
  // The set has to be in the list before AddParameters runs, since that method derives each
  // literal's number from the list's size.
  m_partSpecObjects.push_back(std::move(entry));
  AddParameters(record, static_cast<std::uint32_t>(s));
  return 0;
}

// Appends one literal per written parameter, in array order, each pointing back to setObjectId
// through its data path. An unknown release, an empty count or a null array ends the call without
// any change.
void CCatV5Part::AddParameters(ParameterSetRecord record, std::uint32_t setObjectId) {
  const ReleaseTraits* traits = FindReleaseTraits(m_releaseIndex);
  if (traits == nullptr || record.count <= 0 || record.parameters == nullptr) return;
  const ParameterReleaseRow& row = kParameterReleases[m_releaseIndex];
  const bool sectioned = traits->sectioned;
  const std::string setHex = EncodeIntHex(static_cast<int>(setObjectId));
  // Occurrences of each object name among the literals of this call.
  std::map<std::string, int> occurrences;

  for (int i = 0; i < record.count; ++i) {
    const K7RParameter& p = record.parameters[i];
    if (!IsParameterWritten(p)) continue;
    MagnitudeTexts texts;
    if (!texts.Load(p.magnitude, m_releaseIndex)) continue;
    const std::string enumerator = texts.enumerator.get();
    const std::string magnitudeName = texts.name.get();
    const std::string typeReference = texts.reference.get();
    const ParameterKind kind = KindOf(p.magnitude);
    const bool extended = p.magnitude >= catv5::magnitudes::kFirstExtendedMagnitude;
    // Worked out anew in each round, as the round before has appended its literal. The same number
    // is the key of the list texts in m_parameterListNames.
    const auto id = static_cast<std::uint32_t>(m_partSpecObjects.size() + 1);
    const K7RParamVal& values = p.value;
    // Turns the 1-based choice into an array index. For a Boolean parameter it may be out of
    // range, which does no harm because that branch reads no array.
    const int current = p.currentValue - 1;

    auto entry = std::make_unique<SpecObjectEntry>();
    SpecObjectRecord& header = *entry->Header;
    header.Kind = 2;
    // In the sectioned form all literals of one extended magnitude share an object name, and the
    // parameter's own name is kept in the "name" attribute instead.
    const std::string objectName = sectioned && extended ? kExtendedLiteralName + magnitudeName : std::string(p.name);
    header.TypeName = objectName;
    header.ObjectId = id;
    header.HeaderFlags = traits->typeFields ? 0 : 1;
    // Counts from 1 for each object name, so two sectioned literals of the same extended magnitude
    // get instance numbers 1 and 2 although their parameters are named differently. The counts
    // start afresh with every call.
    const int occurrence = ++occurrences[objectName];
    header.InstanceNumber = static_cast<std::uint32_t>(occurrence);
    if (traits->typeFields) {
      header.TypeFlagsB = row.typeClass;
      header.SecondTypeName = extended ? kExtendedTypeName : magnitudeName;
    }

    // The first literal of a magnitude writes the full descriptor and registers the enumerator;
    // later ones find that name and write only a reference to its id. The lookup has to come
    // before the registration, or the full descriptor would never be written.
    int typeId = FindPartSpecObjectName(enumerator.c_str());
    if (typeId <= 0) {
      header.DescriptorMode = 0xE5;
      const int form = traits->longDescriptors ? 1 : 0;
      header.TypeDescriptor = kLiteralDescriptorStart[form] + typeReference + kLiteralDescriptorEnd[form];
      // The code follows only up to index 10, while the long form starts at 13, so indexes 11 and
      // 12 write the short descriptor with nothing behind it.
      if (traits->descriptorCodeSuffix) header.TypeDescriptor += EncodeIntHex(kLiteralTypeCode);
      header.TypeCatalogue = kLiteralTypeCode;
      AddPartSpecObjectName(enumerator.c_str());
      typeId = FindPartSpecObjectName(enumerator.c_str());
    } else {
      header.DescriptorMode = 0xFD;
      header.TypeDescriptor = EncodeIntHex(typeId);
    }
    header.TypeNameId = typeId > 0 ? static_cast<std::uint32_t>(typeId) : 0;

    // The value in force.
    std::string value = kValuePrefix[OptionSet(p.secondFlag)][OptionSet(p.firstFlag)][sectioned];
    switch (kind) {
      case ParameterKind::Integer: {
        const int v = values.intValues[current] == INT_MIN ? 0 : values.intValues[current];
        // From index 11 the number travels in its own header field beside the magnitude's name;
        // earlier releases encode it into the value text.
        if (row.integerAsValue) {
          value += "9D82";
          header.LiteralText = magnitudeName;
          header.ParameterInt = static_cast<std::uint32_t>(v);
          header.HasParameterInt = 1;
        } else {
          value += "9D82FE" + EncodeIntHex(v);
        }
        break;
      }
      case ParameterKind::Real:
        value += sectioned ? "8882FE" + EncodeRealHex(values.realValues[current])
                           : "8882FEE6" + HexDouble(values.realValues[current]);
        break;
      case ParameterKind::Boolean:
        value += "9282";
        header.LiteralText = magnitudeName;
        // A Boolean takes its value from the type field and not from an array, which is why
        // IsParameterWritten asks no valid index of it. Type 0 is stored as 1, any other type as
        // 0.
        header.ParameterInt = values.type == 0 ? 1u : 0u;
        header.HasParameterInt = 1;
        break;
      case ParameterKind::String: {
        const std::string text = StringAt(values, current);
        value += "9382FE";
        if (sectioned) {
          header.LiteralText = text;
          break;
        }
        // A text already in the product structure names is written as a reference to its id, and
        // no inline text is set for it.
        const int known = FindProductStructureName(text.c_str());
        if (known > 0) {
          value += EncodeLengthHex(known);
          break;
        }
        if (text.size() >= kShortInlineLength) value += "00" + HexU32(static_cast<std::uint32_t>(text.size()));
        header.ParameterText = text;
        header.HasParameterText = 1;
        break;
      }
      case ParameterKind::Dimensioned:
        value += "9682";
        header.LiteralText = extended ? kExtendedTypeName : magnitudeName;
        header.LiteralReal = values.realValues[current];
        header.HasLiteralReal = 1;
        break;
    }
    header.LiteralHex = std::move(value);

    // Header attributes: "name", "Range", "ListOfValues".
    const int count = values.count;
    if (sectioned) {
      SpecAttributeRecord name =
          MakeAttribute("name", "D1D9E8C012", p.rangeFlag == 1 || count > 1 ? "FE" : "FEFE");
      // The parameter's own name, as CATIA-saved parts hold it; the occurrence
      // stays in the header's instance number.
      name.Text = std::string(p.name);
      header.Attributes.push_back(std::move(name));
    }
    if (p.rangeFlag != 0 && kind != ParameterKind::Boolean && kind != ParameterKind::String) {
      // The bounds are written as reals for integer parameters too.
      header.Attributes.push_back(MakeAttribute("Range", "89E8E007",
                                                "8581" + EncodeRealHex(p.lowerBound) + "E7" +
                                                    EncodeRealHex(p.upperBound) + "E7FE" + (sectioned ? "FE" : "")));
    }
    // One value alone is already held by the literal, so a list appears only from two values on.
    if (count > 1 && kind != ParameterKind::Boolean) {
      SpecAttributeRecord list =
          MakeAttribute("ListOfValues", kind == ParameterKind::String ? "82E8E012" : "82E8E007", EncodeIntHex(count) + "81");
      for (int j = 0; j < count; ++j) {
        if (kind == ParameterKind::Integer) {
          // Integers are widened to reals because their list has the same type code as a list of
          // reals.
          list.Value += EncodeRealHex(static_cast<double>(values.intValues[j]));
        } else if (kind == ParameterKind::Real) {
          list.Value += EncodeRealHex(values.realValues[j]);
        } else if (kind == ParameterKind::String) {
          const std::string text = StringAt(values, j);
          const int known = FindProductStructureName(text.c_str());
          if (known > 0) {
            list.Value += EncodeLengthHex(known);
            continue;
          }
          // Only texts not yet among the product structure names are kept for ParameterListNames,
          // under this literal's number. The sectioned form then registers the text, so a repeat
          // later in the list becomes a plain reference; the older form writes the characters in
          // place and registers nothing here.
          m_parameterListNames[id].push_back(text);
          if (sectioned) {
            AddProductStructureName(text.c_str());
            list.Value += EncodeLengthHex(FindProductStructureName(text.c_str()));
          } else {
            list.Value += InlineStringHex(text);
            list.DetailFlag = 1;
          }
        }
      }
      list.Value += sectioned ? "FEFE" : "FE";
      header.Attributes.push_back(std::move(list));
    }

    SpecObjectData& data = *entry->Data;
    if (traits->dataEra == DataEra::ByTypeId) {
      data.ClassSlot = 18;
      // The path ends with the set's object number, which ties the literal to its set.
      data.Path = EncodeIntHex(typeId) + setHex;
    } else {
      AddClassSlot(kParameterClassKeyBase + p.magnitude);
      data.ClassSlot = static_cast<std::uint32_t>(GetClassSlot(kParameterClassKeyBase + p.magnitude));
      // This branch covers indexes 0 to 7, of which only 7 is sectioned and closes with a single
      // "FE".
      data.Path = setHex + (sectioned ? "FE" : "FEFE");
    }

    AppendDatedProperties(*entry, *traits);
    if (row.ckeType && extended) {
      SpecPropertyRecord cke = MakeProperty("CkeType", "8F");
      cke.Text = magnitudeName;
      entry->Properties.push_back(std::move(cke));
    }
    AddPartSpecName(magnitudeName.c_str());
    // The append comes last, so the number taken at the top of the round is still the entry's
    // position.
    m_partSpecObjects.push_back(std::move(entry));
  }
}
