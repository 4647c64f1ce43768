// "Material" literals, the pending materials of the part and its bodies, and the
// bodies' data attributes ("_FtrList", "ResultOUT", "MaterialLiteral") at save.
#include <string>

#include "catv5/K7RMaterial.h"
#include "core/session/TraceLog.h"
#include "part/CatV5Part.h"
#include "part/features/FeatureTemplates.h"

using namespace catv5::features;

namespace {

constexpr int kPartOwnerId = 2;  // the part root stands for the part's own material
constexpr int kMaterialClassKey = 39;
constexpr int kMaterialLinkKey = 1;
// Written as the class slot in the ByTypeId era in place of one obtained through AddClassSlot. The
// earlier eras look their slot up by kMaterialClassKey.
constexpr std::uint32_t kByTypeIdSlot = 82;

// The literal's type: its descriptor ends in the type code "8A" up to release
// index 10 and in "FE" as well up to 6.
const LateTypeTemplate kMaterialLiteralType = {
    "Material",
    "2E00000011038086F01C00006EF135DAEBC0000B71B70700000005000905000000000C00000000000000000000046EA95E36",
    "3B00000011038086F01C00006EF135DAEBC0000B71B7140000001200021011EAD4E400000F70452BC6F700000023000C000000000000000000000400000000",
    9, true};

// Value type of a literal: the first of the type, and later ones (compact, sectioned).
constexpr const char* kFirstLiteralValueType = "849382FE";
// Indexed by traits->sectioned, so the compact form must stay first.
constexpr const char* kLaterLiteralValueType[2] = {"FE849382FE", "849382FE"};

// Class text ends of the literal by data era (0-6, 7, 8-18): owner flag set, not set.
struct OwnerEnds {
  const char* set;  // null: the encoded id of "CATPart1"
  const char* unset;
};
// Indexed by the numeric value of traits->dataEra, so the rows must keep the order of that enum.
// The null may be met only in the ByTypeId branch of AddMaterialLink, which tests the flag and
// builds the text itself. The other branch appends the chosen end directly to a string, where a
// null pointer is undefined behaviour.
constexpr OwnerEnds kOwnerEnds[3] = {{"83FE", "FEFE"}, {"83", "FE"}, {nullptr, "FE"}};

// The analysis kind the material writer writes a material with; a material
// without analysis part is isotropic.
std::uint32_t AnalysisKind(const K7RMaterial& material) {
  return static_cast<std::uint32_t>(material.analysis != nullptr ? material.analysis->kind : 0);
}

// The answer decides which data attribute of a body carries the closing "FE": with the tag it
// moves to "MaterialLiteral", which is then written last.
bool HasMaterialTag(const SpecObjectRecord& header) {
  return header.LateTypeMode == 0x82 && header.LateTypeName == "MaterialDataCont";
}

// Object ids count from 1, so id 1 is element 0. An id out of range, an empty slot, or an entry
// without header or data gives null, and callers can use both parts of a found entry without
// testing them again.
SpecObjectEntry* FindObject(CCatV5Part& part, int id) {
  if (id < 1 || static_cast<std::size_t>(id) > part.m_partSpecObjects.size()) return nullptr;
  SpecObjectEntry* entry = part.m_partSpecObjects[static_cast<std::size_t>(id) - 1].get();
  if (entry == nullptr || entry->Header == nullptr || entry->Data == nullptr) return nullptr;
  return entry;
}

}  // namespace

// Appends one literal object and returns its id, or -1 with the part unchanged if the release is
// unknown or the owner does not exist yet. A null name becomes "New Material".
int CCatV5Part::AddMaterialLink(int ownerObjectId, const char* materialName, std::uint8_t ownerFlag) {
  const ReleaseTraits* traits = FindReleaseTraits(m_releaseIndex);
  if (traits == nullptr || ownerObjectId < 1 || static_cast<std::size_t>(ownerObjectId) > m_partSpecObjects.size()) {
    TraceLine("AddMaterialLink: owner %d is not an object of the part\n", ownerObjectId);
    return -1;
  }
  // The id is the position the entry will take: with 15 objects present it is 16. No other object
  // may be appended before the push_back below, or the id and the position would differ.
  const int n = static_cast<int>(m_partSpecObjects.size()) + 1;
  NextLinkNumber(kMaterialLinkKey);
  AddPartSpecName(kMaterialLiteralType.typeName);

  auto entry = std::make_unique<SpecObjectEntry>();
  SpecObjectRecord& header = *entry->Header;
  header.Kind = 2;
  header.TypeName = kMaterialLiteralType.typeName;
  header.ClassTag = "8036CCE739";
  header.Stamp1 = "8008734749";
  header.Stamp2 = "81";
  header.LinkField = "FE";
  header.LinkByte = 0xF6;
  header.LinkText = "0000000000001220460124670000138E";
  if (traits->typeFields) header.SecondTypeName = "String";
  header.HeaderFlags = 0;
  header.ObjectId = static_cast<std::uint32_t>(n);
  // Must be asked before the name is added, since afterwards the lookup would find it and the
  // first literal would be written in the form of a later one.
  const bool first = FindPartSpecObjectName(kMaterialLiteralType.typeName) < 0;
  if (first) AddPartSpecObjectName(kMaterialLiteralType.typeName);
  SetLateType(*this, header, kMaterialLiteralType, *traits, first);
  // Looked up after the name is in the table, so the first literal gets a valid index too. The
  // ByTypeId path below uses the same number.
  const int typeId = FindPartSpecObjectName(kMaterialLiteralType.typeName);
  header.TypeNameId = static_cast<std::uint32_t>(typeId);
  header.LiteralHex = first ? kFirstLiteralValueType : kLaterLiteralValueType[traits->sectioned];
  header.LiteralText = materialName != nullptr ? materialName : "New Material";

  SpecObjectData& data = *entry->Data;
  const OwnerEnds& ends = kOwnerEnds[static_cast<int>(traits->dataEra)];
  const bool flagged = ownerFlag != 0;
  if (traits->dataEra == DataEra::ByTypeId) {
    data.ClassSlot = kByTypeIdSlot;
    data.Path = EncodeIntHex(typeId) + EncodeIntHex(ownerObjectId) +
                (flagged ? EncodeLengthHex(FindPartSpecName("CATPart1")) : std::string(ends.unset));
  } else {
    // The key is registered before its slot is read back on the next line.
    AddClassSlot(kMaterialClassKey);
    data.ClassSlot = static_cast<std::uint32_t>(GetClassSlot(kMaterialClassKey));
    data.Path = EncodeIntHex(ownerObjectId) + (flagged ? ends.set : ends.unset);
  }

  AppendDatedProperties(*entry, *traits);
  m_partSpecObjects.push_back(std::move(entry));
  return n;
}

// Body 0 stands for the part itself, which has no feature list here; bodies count from 1, so body
// 3 uses list 2. Returns -1 for bad input, the negative result of a failed step, or 0.
int CCatV5Part::ApplyBodyMaterial(int ownerObjectId, const K7RMaterial* material, int bodyId) {
  if (material == nullptr || bodyId < 0 || static_cast<std::size_t>(bodyId) > m_bodyFeatureLists.size()) {
    TraceLine("ApplyBodyMaterial: no material, or body %d has no feature list\n", bodyId);
    return -1;
  }
  const int literal = AddMaterialLink(ownerObjectId, material->name, 1);
  if (literal < 0) return literal;
  if (ownerObjectId == kPartOwnerId) m_partMaterialLiteralId = literal;
  // The material's group goes to the material container's list; the owner's
  // feature list and material link name the part's last object, its literal.
  const int written = AddMaterial(material, AnalysisKind(*material), static_cast<std::uint32_t>(ownerObjectId));
  // Taken from the object count after AddMaterial, not from the literal's returned id, so an
  // object appended in between would be the one named. The list and the map are filled even if
  // AddMaterial failed; its error is returned afterwards.
  const int last = static_cast<int>(m_partSpecObjects.size());
  if (bodyId != 0) m_bodyFeatureLists[static_cast<std::size_t>(bodyId) - 1].push_back(last);
  m_bodyMaterialObjects[ownerObjectId] = last;
  return written < 0 ? written : 0;
}

// Works in two passes: the first turns pending materials into literals, which lengthens the
// feature lists, and the second encodes those lists. The order cannot be swapped. Each call
// appends to the bodies' data again, so run it once per save.
int CCatV5Part::CompleteBodyFeatureLists() {
  const ReleaseTraits* traits = FindReleaseTraits(m_releaseIndex);
  if (traits == nullptr) return kSaveStepIncomplete;
  int status = 0;
  // Keeps the first negative result and lets the work go on: results 0, -1 and then another error
  // leave -1.
  auto keep = [&status](int result) {
    if (status == 0 && result < 0) status = result;
  };

  const int bodyCount = GetBodyCount();
  if (auto own = m_bodyMaterials.find(kPartOwnerId); own != m_bodyMaterials.end()) {
    keep(ApplyBodyMaterial(kPartOwnerId, own->second.get(), 0));
    // Erased after the call, which still reads the material through the map's pointer.
    m_bodyMaterials.erase(own);
  }
  // Going by body number fixes the order in which literals get their object ids. Numbers without a
  // record are skipped.
  for (int i = 1; i <= bodyCount; ++i) {
    auto record = m_bodies.find(i);
    if (record == m_bodies.end()) continue;
    auto pending = m_bodyMaterials.find(record->second.specObjectId);
    if (pending == m_bodyMaterials.end()) continue;
    keep(ApplyBodyMaterial(record->second.specObjectId, pending->second.get(), i));
    m_bodyMaterials.erase(pending);
  }
  // Drops materials whose owner is neither the part root nor a recorded body.
  m_bodyMaterials.clear();

  for (int i = 1; i <= bodyCount; ++i) {
    auto record = m_bodies.find(i);
    SpecObjectEntry* body = record != m_bodies.end() ? FindObject(*this, record->second.specObjectId) : nullptr;
    if (body == nullptr || static_cast<std::size_t>(i) > m_bodyFeatureLists.size()) {
      TraceLine("CompleteBodyFeatureLists: body %d has no object or feature list\n", i);
      keep(kSaveStepIncomplete);
      continue;
    }
    const int kind = record->second.type;
    const bool solid = record->second.second != 0;
    const int objectId = record->second.specObjectId;
    const bool tagged = HasMaterialTag(*body->Header);
    SpecObjectData& data = *body->Data;

    // Features that are objects of the list; any other id is left out and logged.
    std::vector<int> features;
    for (int f : m_bodyFeatureLists[static_cast<std::size_t>(i) - 1]) {
      if (FindObject(*this, f) != nullptr) {
        features.push_back(f);
      } else {
        TraceLine("CompleteBodyFeatureLists: feature %d of body %d is not an object\n", f, i);
        keep(kSaveStepIncomplete);
      }
    }
    // A body without usable features gets no attributes here, not even "ResultOUT" or
    // "MaterialLiteral".
    if (features.empty()) {
      if (!traits->sectioned) data.Path += "FE";
      continue;
    }

    // The count is taken after filtering, so it matches the ids that follow: three listed features
    // with one unknown give a count of 2 and two ids.
    SpecAttributeRecord list = MakeAttribute("_FtrList", EncodeIntHex(static_cast<int>(features.size())) + "81", "");
    for (int f : features) {
      list.Value += EncodeIntHex(f);
      if (traits->sectioned) list.Value += FindObject(*this, f)->Header->ClassTag;
    }
    // Picks the bodies whose list is their last attribute. A solid body of kind 2 leaves the "FE"
    // to "ResultOUT", and a tagged one to "MaterialLiteral". The emptiness test must run before
    // the list itself is pushed.
    const bool closes = kind == 0 || kind == 1 || kind == 3 || (kind == 2 && !solid && data.Attributes.empty());
    if (!tagged && closes) list.Value += "FE";
    data.Attributes.push_back(std::move(list));

    auto material = m_bodyMaterialObjects.find(objectId);
    if (kind == 2 && solid) {
      // The result is the first feature, unless that is the body's material literal and another
      // follows: with literal 16, features 16 and 17 give 17, while 16 alone gives 16.
      int result = features[0];
      if (features.size() >= 2 && material != m_bodyMaterialObjects.end() && features[0] == material->second) {
        result = features[1];
      }
      data.Attributes.push_back(MakeAttribute("ResultOUT", EncodeIntHex(result), tagged ? "" : "FE"));
    }
    if (tagged) {
      // A tagged body without a material still gets the attribute, with -1 as its target.
      const int target = material != m_bodyMaterialObjects.end() ? material->second : -1;
      data.Attributes.push_back(MakeAttribute("MaterialLiteral", EncodeIntHex(target), "FE"));
    }
  }
  return status;
}
