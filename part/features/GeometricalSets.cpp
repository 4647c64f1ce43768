// Geometrical sets and ordered geometrical sets ("Open_body"): spec object, body
// record, feature list, display name, visual properties and material.
#include <string>

#include "catv5/K7RMaterial.h"
#include "core/session/TraceLog.h"
#include "part/CatV5Part.h"
#include "part/features/FeatureTemplates.h"

using namespace catv5::features;

namespace {

// Checks a request for a plain or ordered geometrical set, then builds one spec object for it and
// links that object into the part. The order is fixed: checks, counter and names, header, data
// part, properties, append to the object list, owner's feature list, body record and, last, the
// optional material. Objects are numbered by their position in m_partSpecObjects, and bodies by
// the id used in m_bodies and, less one, in m_bodyFeatureLists. A set stored here can be named as
// the parent body of a later one.
constexpr int kGeometricalSetCounter = 2;
constexpr int kSetClassKey = 0;
constexpr std::uint32_t kByTypeIdSlot = 82;
constexpr const char* kSetClassTag = "80592C0000";

const LateTypeTemplate kGeometricalSetType = {
    "Open_body",
    "2E000000110309DC64110000011E35DC47A100000001070000000500094D000000000C000000000000000000000400000000",
    "3B000000110309DC64110000011E35DC47A10000000114000000120002108089999B00006FEF371F4B2200094C66000C000000000000000000000440AA704E",
    5, false};

// Header fields that tell the first set of the document from later ones.
struct SetHeaderRow {
  std::uint8_t flags;
  std::uint8_t typeClassPlain;
  std::uint8_t typeClassOrdered;
};
constexpr SetHeaderRow kFirstSet = {33, 8, 8};
// A later set's header carries its instance number only with type class 8
// (from release index 9 the number is written for classes 8, 9, 12 and 13
// alone), so a plain set takes 8 as an ordered one does.
constexpr SetHeaderRow kLaterSet = {1, 8, 8};

// "VPGlobal" of a set inside a parent body: no layer; shown, hidden.
constexpr const char* kNestedGlobal[2] = {"8EEA84CDFF00", "8EEA84C4FF00"};

// One component outside 0 to 255 makes the whole colour count as absent: red 10, green 20, blue -1
// gives no colour.
bool HasColour(const K7RBodyProp& properties) {
  auto component = [](int value) { return value >= 0 && value <= 255; };
  return component(properties.red) && component(properties.green) && component(properties.blue);
}

}  // namespace

// Returns 0 on success, not the new body or object id, and -1 on rejection. All rejections come
// before the counter, the name tables and the lists are touched, so a refused call uses up no set
// number.
int CCatV5Part::AddGeometricalSet(const K7RBodyProp* properties, int parentObjectId, int parentBodyId, bool ordered) {
  const ReleaseTraits* traits = FindReleaseTraits(m_releaseIndex);
  if (traits == nullptr || properties == nullptr || parentBodyId < 0 || FindPartRoot(*this) == nullptr) {
    TraceLine("AddGeometricalSet: no properties, part root or release, or a negative parent body\n");
    return -1;
  }
  if (parentBodyId > 0) {
    // The parent is a body of the part, named by its own object id.
    auto parent = m_bodies.find(parentBodyId);
    // Body ids start at 1 and the parent's list is reached below as parentBodyId - 1, so the id
    // must also lie within m_bodyFeatureLists. A parentObjectId of 0 means the caller leaves the
    // object to be taken from the body record.
    if (parent == m_bodies.end() || static_cast<std::size_t>(parentBodyId) > m_bodyFeatureLists.size() ||
        (parentObjectId != 0 && parentObjectId != parent->second.specObjectId)) {
      TraceLine("AddGeometricalSet: parent body %d (object %d) is not a body of the part\n", parentBodyId,
                parentObjectId);
      return -1;
    }
    parentObjectId = parent->second.specObjectId;
  } else if (ordered && parentObjectId != 0 &&
             (parentObjectId != m_mainBodyObjectId || m_bodyFeatureLists.empty())) {
    // Without a parent body an ordered set may only go into the main body.
    TraceLine("AddGeometricalSet: object %d is not the main body\n", parentObjectId);
    return -1;
  }

  const K7RMaterial* material = AcceptedBodyMaterial(properties);

  m_geometricalSetPresent = 1;
  // Plain and ordered sets share this counter. The third set of either sort gets own = 3, which
  // becomes its instance number and selects the kLaterSet row.
  const int own = ++m_bodyCounters[kGeometricalSetCounter];
  const bool first = own == 1;
  const SetHeaderRow& row = first ? kFirstSet : kLaterSet;
  // The number is the position the entry will take, so no other object may be appended between
  // here and the push_back of this entry. With 12 objects present, the set becomes object 13.
  const int n = static_cast<int>(m_partSpecObjects.size()) + 1;
  const bool nested = parentBodyId > 0;
  // A plain set without a parent body ignores parentObjectId and goes to the part's own feature
  // list.
  const bool inMainBody = !nested && ordered && parentObjectId != 0;

  auto entry = std::make_unique<SpecObjectEntry>();
  SpecObjectRecord& header = *entry->Header;
  header.TypeName = kGeometricalSetType.typeName;
  header.ClassTag = kSetClassTag;
  StampHeader(*this, header, CurrentTime());
  if (traits->typeFields) {
    header.TypeFlagsB = ordered ? row.typeClassOrdered : row.typeClassPlain;
    header.SecondTypeName = "GSMTool";
  }
  header.HeaderFlags = row.flags;
  header.InstanceNumber = static_cast<std::uint32_t>(own);
  header.ObjectId = static_cast<std::uint32_t>(n);
  // The name has to be registered before later sets ask SetLateType for a back reference, and
  // before the data part looks up its id. Only the first set adds it.
  if (first) AddPartSpecObjectName(kGeometricalSetType.typeName);
  SetLateType(*this, header, kGeometricalSetType, *traits, first);
  AddPartSpecName(kGeometricalSetType.typeName);

  const bool named = properties->entityName != nullptr;
  const bool withMaterial = material != nullptr;
  // The last header attribute carries one "FE" more than it would with another behind it, so each
  // value depends on what follows. An ordered set with neither name nor material gets "FEFE" here
  // and "82FEFE" in "_Type"; with a name, "_Type" shrinks to "82FE" and "MMAlias" closes with
  // "FEFE". A new attribute must be worked into all these conditions.
  header.Attributes.push_back(
      MakeAttribute("_FtrList", "808B2A0000E9F41A04", named || withMaterial || ordered ? "FEFE" : "FEFEFE"));
  if (ordered) header.Attributes.push_back(MakeAttribute("_Type", "D2C0E8C01C", named || withMaterial ? "82FE" : "82FEFE"));
  if (named) {
    SpecAttributeRecord alias = MakeAttribute("MMAlias", "E17EE8C012", withMaterial ? "FE" : "FEFE");
    alias.Text = BodyDisplayName(properties, own, 0);
    header.Attributes.push_back(std::move(alias));
  }
  if (withMaterial) {
    header.LateTypeMode = 0x82;
    header.LateTypeName = "MaterialDataCont";
    header.Attributes.push_back(MakeAttribute("MaterialLiteral", "809F2B0100E8C017", "FEFEFE"));
  }

  SpecObjectData& data = *entry->Data;
  const std::string part = EncodeLengthHex(FindPartSpecName("CATPart1"));
  if (traits->dataEra == DataEra::ByTypeId) {
    data.ClassSlot = kByTypeIdSlot;
    data.Path = EncodeIntHex(FindPartSpecObjectName(kGeometricalSetType.typeName));
    if (nested) data.Path += EncodeIntHex(parentObjectId) + part;
    else if (inMainBody) data.Path += EncodeIntHex(parentObjectId) + "83";  // "8A83" for object 9
    else data.Path += "8383";
  } else {
    // The slot is requested before it is read back, because the data part stores the slot number
    // and not the class key.
    AddClassSlot(kSetClassKey);
    data.ClassSlot = static_cast<std::uint32_t>(GetClassSlot(kSetClassKey));
    if (nested || ordered) data.Path = EncodeIntHex(parentObjectId) + part;
    else data.Path = "8383";
  }

  const bool colour = HasColour(*properties) && m_inheritColour == 0 && m_bodyColourUnset == 0;
  // The dated releases start from a fixed count, one higher with a colour, and the line and edge
  // styles below each add one. A coloured set with a line style but no edge style ends at 0x87.
  if (traits->datedProperties) {
    entry->PropertyCount = colour ? 0x86 : 0x85;
    AppendDatedProperties(*entry, *traits);
  }
  if (nested) {
    entry->Properties.push_back(MakeProperty("VPGlobal", kNestedGlobal[properties->visibility != K7R_HIDE]));
  } else {
    entry->Properties.push_back(MakeProperty("VPGlobal", BodyGlobalValue(properties)));
    RegisterBodyLayer(properties);
  }
  if (colour) entry->Properties.push_back(MakeProperty("VPMesh", BodyMeshValue(properties)));
  if (auto line = BodyStyleValue(properties->curveLineType, properties->curveLineThickness)) {
    entry->Properties.push_back(MakeProperty("VPLine", *line));
    ++entry->PropertyCount;
  }
  if (auto edge = BodyStyleValue(properties->edgeLineType, properties->edgeLineThickness)) {
    entry->Properties.push_back(MakeProperty("VPEdge", *edge));
    ++entry->PropertyCount;
  }
  // Object n exists from here on. The material step at the end relies on this append, since its
  // literal takes the next number.
  m_partSpecObjects.push_back(std::move(entry));

  // The set enters exactly one feature list: that of its parent body, that of the main body at
  // index 0, or the part's own list.
  if (nested) {
    m_bodyFeatureLists[static_cast<std::size_t>(parentBodyId) - 1].push_back(n);
  } else if (inMainBody) {
    m_bodyFeatureLists[0].push_back(n);
  } else {
    AddToPartFeatureList(n, kSetClassTag);
  }

  const int bodyId = GetBodyCount();
  // Makes sure that index bodyId - 1 exists, because the material literal is later pushed there
  // and child sets use the same slot.
  if (m_bodyFeatureLists.size() < static_cast<std::size_t>(bodyId)) {
    m_bodyFeatureLists.resize(static_cast<std::size_t>(bodyId));
  }
  // A set inside a hidden body is recorded as hidden too, even when its own properties show it.
  const bool visible = properties->visibility != K7R_HIDE && GetBodyVisibility(parentBodyId) != 0;
  // The third value is the object number that a later call reads back when it names this body as
  // its parent.
  m_bodies[bodyId] = BodyRecord{ordered ? 3 : 0, 0, n, static_cast<std::uint8_t>(visible ? 1 : 0)};

  if (withMaterial) {
    // The set's material is written at once: its literal is object n + 1, then
    // the material writer appends the material's objects for the set to the
    // material container's list.
    const std::unique_ptr<K7RMaterial> copy = MakeBodyMaterialCopy(*material);
    m_materialsPresent = 1;
    m_materialContainerFlag = 1;
    const int literal = AddMaterialLink(n, copy->name, 1);
    AddMaterial(copy.get(), static_cast<std::uint32_t>(copy->analysis->kind), static_cast<std::uint32_t>(n));
    m_bodyFeatureLists[static_cast<std::size_t>(bodyId) - 1].push_back(literal);
    m_bodyMaterialObjects[n] = literal;
  }
  return 0;
}
