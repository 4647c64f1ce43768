// The axis-system entity: its parameters and feature, the planes, axis lines
// and B-rep it builds through the B-rep entities, its top object, visual record
// and object record.
#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catv5/K7RTypes.h"
#include "core/document/CatiaV5File.h"
#include "core/output/HexText.h"
#include "entities/brep/EdgeCurve.h"
#include "entities/brep/PCurves.h"
#include "entities/brep/PlanarSurface.h"
#include "entities/brep/Topology.h"
#include "entities/wire/AxisSystem.h"
#include "part/features/FeatureTemplates.h"

using namespace catv5::features;

namespace {

// ----- feature -----

constexpr const char* kFeatureType = "AxisSystem";
constexpr const char* kFeatureClassTag = "808C2A0000";
constexpr const char* kFeatureShortDescriptor =
    "2E00000011038301432B000001B139182132000000010700000005000902000000000C000000000000000000000400000000";
constexpr const char* kFeatureLongDescriptor =
    "3B00000011038301432B000001B1391821320000000114000000120002108301432B000001B1391821330000000B000C0000000000000000000004D112AA4F";
constexpr std::uint8_t kFeatureHeaderFlags = 0x11;
constexpr std::uint8_t kFeatureTypeFlags = 8;
constexpr int kFeatureClassKey = 35;
constexpr std::uint32_t kClassSlotFromR8 = 82;
constexpr std::uint8_t kDatedFeaturePropertyCount = 0x86;
constexpr const char* kRootListKind = "808C2A0000";
constexpr int kPartBodyTypeCode = 2;

// The "_Cur" value 82FE marks the feature as the current axis system; MarkAxisSystemNotCurrent
// turns it into 81FE once a later one is made. The names matter, because that function finds its
// attribute by name and AddAxisSystemFeature finds "MMAlias" the same way to attach the display
// name.
constexpr FixedAttribute kFeatureAttributes[] = {
    {"_Elts", "D4D1E9F41704", "FEFE"},
    {"_Coord", "805E2A0000E8F417", "FEFE"},
    {"_Mode", "E2F2E8D41C", "8080AF0300FE"},
    {"_Cur", "E2E4E8C01C", "82FE"},
    {"_AlgorithmConfiguration", "E2E5E8E00A", "96814E0B26E6DD5DE5D311A7870004AC5BFA4C00010000FE"},
    {"fixed", "E073E8C01C", "82FE"},
    {"_FtrList", "E065E8E01A", "FEFE"},
    {"MMAlias", "E17EE8C012", "FE"},
    {"FromExternalSpecification", "D4CAE9D41A04", "FEFEFE"},
};
constexpr const char* kAliasAttribute = "MMAlias";
// The eighth byte (hex digits 14-15, here 01) is the line type, which MarkAxisSystemNotCurrent
// overwrites with 3. A shorter value would be left as it is by that function.
constexpr const char* kLineProperty = "8EED8419FFFFFF0101";
constexpr const char* kGlobalProperty = "8EEA84C4FF00";

// The feature name without a user name: "Axis System." and the number.
const WireFeatureClass kNameClass = {kFeatureType, "Axis System.", "", "", 0, kFeatureClassKey,
                                     CCatV5Part::kAxisSystemCounter};

// ----- parameters -----

constexpr std::uint8_t kParameterKind = 2;
constexpr std::uint32_t kParameterCatalogue = 9;
constexpr std::uint32_t kParameterClassSlotFromR8 = 18;
constexpr const char* kParameterClassSuffix = "8A";
constexpr int kParameterCount = 12;

// A class template per class name: short (to release index 12), long (from 13).
struct ParameterClassTemplate {
  const char* className;
  const char* shortTemplate;
  const char* longTemplate;
};
constexpr ParameterClassTemplate kParameterClasses[] = {
    {"OriginX",
     "2E00000011038086F01C00006EF135DAEBC0000B71B70700000005000938000000000C000000000000000000000400000000",
     "3B00000011038086F01C00006EF135DAEBC0000B71B7140000001200021011EAD4E400000F70452BC6F700000037000C000000000000000000000400000000"},
    {"XAxisX",
     "2E00000011038086F01C00006EF135DAEBC0000B71B70700000005000903000000000C000000000000000000000400000000",
     "3B00000011038086F01C00006EF135DAEBC0000B71B7140000001200021011EAD4E400000F70452BC6F700000021000C000000000000000000000400000000"},
};

// Compares the text and not the pointers, so a name from another table matches too. Null tells
// AddParameter that the class cannot be introduced.
const ParameterClassTemplate* ClassTemplateOf(const char* className) {
  for (const ParameterClassTemplate& row : kParameterClasses) {
    if (std::string(row.className) == className) return &row;
  }
  return nullptr;
}

// What closes a parameter's data path, by data era (release indexes 0-6, 7, 8-18).
constexpr const char* kParameterPathTail[3] = {"FEFE", "FE", ""};

// ----- B-rep layout -----

constexpr double kPlaneLimit = 1000000.0;
constexpr int kPlaneCount = 3;
constexpr int kCurvesPerPlane = 4;

// The plane of axis system O, X, Y, Z: its u and v axes (0 X, 1 Y, 2 Z).
struct PlaneRow {
  int u;
  int v;
};
// The pairs are cyclic, so the v axis of one plane is the u axis of the next: Y closes plane 0 and
// opens plane 1. That is why curve 3 of a plane and curve 0 of the following plane share an edge
// curve in kEdgeCurves.
constexpr PlaneRow kPlanes[kPlaneCount] = {{0, 1}, {1, 2}, {2, 0}};

// The four p-curves of every plane, in (u, v).
struct PCurveRow {
  double origin[2];
  double direction[2];
  double limits[2];
};
// A point at parameter t is origin + t * direction. The four curves bound the square from (0, 0)
// to (100000, 100000): curve 2 at t = -50000 gives (100000, 100000) and at t = 50000 gives (0,
// 100000). Curves 0 to 2 follow one another round the square, while curve 3 runs from the origin
// up the v axis, against that sense.
constexpr PCurveRow kPCurves[kCurvesPerPlane] = {
    {{0, 0}, {1, 0}, {0, 100000}},
    {{100000, 0}, {0, 1}, {0, 100000}},
    {{50000, 100000}, {-1, 0}, {-50000, 50000}},
    {{0, 0}, {0, 1}, {0, 100000}},
};

// A p-curve by plane and curve (0-based).
struct PCurveRef {
  int plane;
  int curve;
};
// An edge curve: its p-curves, form, sections, limits, the axis line it
// carries (-1 none) and the edge-curve / p-curve values of its end points.
struct EdgeCurveRow {
  int pcurveCount;
  // Only the first pcurveCount entries are read; a {0, 0} in second place of a one-curve row is
  // filler, not a reference to plane 0.
  PCurveRef pcurves[2];
  int form;
  int sections;
  // The edge curve's own range; start[0] and end[0] repeat its two ends. With two p-curves it is
  // centred on zero while the p-curves run from 0, so edge-curve value -50000 pairs with p-curve
  // value 0 and 50000 with 100000.
  double first[2];
  double second[2];
  int axis;
  double start[2];
  double end[2];
};
// Rows 0, 3 and 6 lie on the X, Y and Z axes, where two planes meet, and so join two p-curves. The
// other six are outer sides of one square. Row 3, for example, joins the v side of plane XY with
// the u side of plane YZ. The row order is also the order of the edges E1 to E9.
constexpr EdgeCurveRow kEdgeCurves[9] = {
    {2, {{0, 0}, {2, 3}}, 3, 2, {-50000, 50000}, {0, 100000}, 0, {-50000, 0}, {50000, 100000}},
    {1, {{0, 1}, {0, 0}}, 0, 1, {0, 100000}, {0, 0}, -1, {0, 0}, {100000, 100000}},
    {1, {{0, 2}, {0, 0}}, 0, 1, {-50000, 50000}, {0, 0}, -1, {-50000, -50000}, {50000, 50000}},
    {2, {{0, 3}, {1, 0}}, 3, 2, {-50000, 50000}, {0, 100000}, 1, {-50000, 0}, {50000, 100000}},
    {1, {{1, 1}, {0, 0}}, 0, 1, {0, 100000}, {0, 0}, -1, {0, 0}, {100000, 100000}},
    {1, {{1, 2}, {0, 0}}, 0, 1, {-50000, 50000}, {0, 0}, -1, {-50000, -50000}, {50000, 50000}},
    {2, {{1, 3}, {2, 0}}, 3, 2, {-50000, 50000}, {0, 100000}, 2, {-50000, 0}, {50000, 100000}},
    {1, {{2, 1}, {0, 0}}, 0, 1, {0, 100000}, {0, 0}, -1, {0, 0}, {100000, 100000}},
    {1, {{2, 2}, {0, 0}}, 0, 1, {-50000, 50000}, {0, 0}, -1, {-50000, -50000}, {50000, 50000}},
};

// A point on an edge curve: the edge curve (0-based) and its end (0 start, 1 end).
struct PointRef {
  int edgeCurve;
  int end;
};
struct VertexRow {
  int count;
  PointRef points[3];
};
// Every point used here must fall on the same spot in space. V2 is the far end of the X axis: the
// end of curve 0, the start of curve 1 in plane XY, and the end of curve 8, which is (0, 100000)
// in plane ZX and so again X = 100000. The {0, 0} entries beyond the count are filler.
constexpr VertexRow kVertices[7] = {
    {3, {{0, 0}, {3, 0}, {6, 0}}},  // V1, the origin
    {3, {{0, 1}, {1, 0}, {8, 1}}},  // V2
    {2, {{1, 1}, {2, 0}, {0, 0}}},  // V3
    {3, {{2, 1}, {3, 1}, {4, 0}}},  // V4
    {2, {{4, 1}, {5, 0}, {0, 0}}},  // V5
    {3, {{5, 1}, {6, 1}, {7, 0}}},  // V6
    {2, {{7, 1}, {8, 0}, {0, 0}}},  // V7
};

// Edge k runs on edge curve k from vertex start to vertex end (0-based).
struct EdgeRow {
  int start;
  int end;
};
// The start and end must agree with kVertices: edge 3 runs from V1 to V4, and these hold the
// points {3, 0} and {3, 1}.
constexpr EdgeRow kEdges[9] = {{0, 1}, {1, 2}, {2, 3}, {0, 3}, {3, 4}, {4, 5}, {0, 5}, {5, 6}, {6, 1}};

// The edges of the loop of each plane (0-based); the fourth runs against its direction.
constexpr int kLoopEdges[kPlaneCount][4] = {{0, 1, 2, 3}, {3, 4, 5, 6}, {6, 7, 8, 0}};
// Plane XY runs V1, V2, V3, V4 along edges 0, 1 and 2, then returns to V1 along edge 3, which
// itself points from V1 to V4. The axis edges 0, 3 and 6 are thus used once forwards and once
// backwards by the two faces that share them.
constexpr bool kLoopEdgeFlags[4] = {true, true, true, false};

constexpr std::uint16_t kTopTypeUpToR9 = 500;
constexpr std::uint16_t kTopTypeFromR10 = 91;
constexpr std::uint8_t kTopFormat = 0x13;

// Makes one B-rep entity of the document: the id, or the entity's refusal
// (the entity is then deleted; a registered one belongs to the document).
template <typename Entity, typename... Args>
int MakeEntity(CCatiaV5File* document, Args&&... args) {
  // The unique_ptr owns the entity until creation succeeds. Releasing it only for a positive id
  // avoids both deleting an entity the document has registered and leaking one that refused its
  // arguments.
  auto entity = std::make_unique<Entity>();
  entity->BindDocument(document);
  const int id = entity->CreateEntity(std::forward<Args>(args)...);
  if (id > 0) entity.release();
  return id;
}

K7RVector Vector(const std::array<double, 3>& v) { return K7RVector{v[0], v[1], v[2]}; }

// Keeps the part's internal-construction flag, sets it, and restores it on leaving.
class InternalConstructionScope {
public:
  // Being tied to scope, the flag is put back on the many early returns of BuildGeometryLayout
  // too. The old value is kept rather than assumed to be 0, so scopes can nest.
  explicit InternalConstructionScope(CCatV5Part& part) : part_(part), kept_(part.m_internalConstruction) {
    part_.m_internalConstruction = 1;
  }
  ~InternalConstructionScope() { part_.m_internalConstruction = kept_; }
  InternalConstructionScope(const InternalConstructionScope&) = delete;
  InternalConstructionScope& operator=(const InternalConstructionScope&) = delete;

private:
  CCatV5Part& part_;
  std::uint8_t kept_;
};

}  // namespace

CAxisSystem::CAxisSystem() : CWireEntity(kTypeAxisSystem), m_data(std::make_unique<AxisSystemData>()) {}

CAxisSystem::~CAxisSystem() { m_bodyId = 0; }

// Checks first, then the number and the links, then the records, and writing last. The links must
// exist before BuildRecords, because the feature stores their index as its catalogue.
int CAxisSystem::CreateEntity(const std::array<double, 3>& origin, const std::array<double, 3>& xAxis,
                              const std::array<double, 3>& yAxis, const std::array<double, 3>& zAxis,
                              const char* name, bool inBody) {
  if (m_createdFlag || m_data == nullptr) return kErrSecondCreation;
  if (Part() == nullptr || Part()->m_documentKind != kDocumentKindPart) return kErrWireNoPart;
  if (FindReleaseTraits(Release()) == nullptr) return kErrWireNoPart;
  CCatV5Part& part = *Part();
  // Incremented before use, so the first axis system of a part gets number 1. The number goes into
  // the default name and is the key of the visual record.
  m_number = ++part.m_wireCounters[CCatV5Part::kAxisSystemCounter];
  if (AddAxisSystemLinks(part) < 0) return kErrWireNoPart;
  m_data->origin = origin;
  m_data->xAxis = xAxis;
  m_data->yAxis = yAxis;
  m_data->zAxis = zAxis;
  if (name != nullptr) m_data->name = name;
  const int id = BuildRecords(inBody);
  // A refusal leaves before the entity is registered, so the document never holds a pointer to an
  // axis system whose creation failed.
  if (id <= 0) return id;
  m_document->RegisterEntity(id, this);
  WriteGeometryRecord();
  WriteObjectRecord();
  m_createdFlag = 1;
  return id;
}

// The object record comes last because it names faces and edges whose ids exist only after
// BuildGeometryLayout. The geometry id is kept in the member since WriteGeometryRecord puts it
// into the visual record.
int CAxisSystem::BuildRecords(bool inBody) {
  m_specObjectId = BuildFeature(inBody);
  const int geometryId = BuildGeometryLayout();
  if (geometryId <= 0) return geometryId;
  m_geometryId = geometryId;
  InitAxisObjectRecord();
  return geometryId;
}

// Object ids are positions in m_partSpecObjects counted from 1, so the ids of all thirteen objects
// are known beforehand. With 40 objects present the parameters become 41 to 52 and the feature 53,
// which the parameters already name as owner. Each parameter must therefore append exactly one
// entry, and nothing else may be appended in between.
int CAxisSystem::BuildFeature(bool inBody) {
  const AxisSystemData& d = *m_data;
  const int first = static_cast<int>(Part()->m_partSpecObjects.size()) + 1;
  const int owner = first + kParameterCount;
  const char coordinates[3] = {'x', 'y', 'z'};
  for (int i = 0; i < 3; ++i) AddOriginParameter(d.origin[i], coordinates[i], owner);
  const std::array<double, 3>* axes[3] = {&d.xAxis, &d.yAxis, &d.zAxis};
  const char axisLetters[3] = {'X', 'Y', 'Z'};
  for (int a = 0; a < 3; ++a) {
    for (int i = 0; i < 3; ++i) AddAxisParameter((*axes[a])[i], axisLetters[a], coordinates[i], owner);
  }
  return AddAxisSystemFeature(inBody, first);
}

// The letter picks one of the first three parameter rows: 'x' gives 0, 'z' gives 2. Either case is
// accepted; any other letter returns -1 and adds nothing.
int CAxisSystem::AddOriginParameter(double value, char coordinate, int ownerId) {
  const int index = std::tolower(static_cast<unsigned char>(coordinate)) - 'x';
  if (index < 0 || index > 2) return -1;
  return AddParameter(AxisParameterRows()[static_cast<std::size_t>(index)], value, ownerId);
}

int CAxisSystem::AddAxisParameter(double value, char axis, char component, int ownerId) {
  const int a = std::toupper(static_cast<unsigned char>(axis)) - 'X';
  const int c = std::tolower(static_cast<unsigned char>(component)) - 'x';
  if (a < 0 || a > 2 || c < 0 || c > 2) return -1;
  // Rows 0 to 2 belong to the origin and each axis takes the next three: axis 'Y' (1) with
  // component 'z' (2) gives row 3 + 3 + 2 = 8.
  return AddParameter(AxisParameterRows()[static_cast<std::size_t>(3 + 3 * a + c)], value, ownerId);
}

// Appends one literal parameter and returns its object id. The release traits choose the literal's
// form, the length of the descriptor and the layout of the data path. The traits are dereferenced
// unchecked because CreateEntity has already refused unknown releases.
int CAxisSystem::AddParameter(const AxisParameterRow& row, double value, int ownerId) {
  CCatV5Part& part = *Part();
  const ReleaseTraits& traits = *FindReleaseTraits(Release());
  const auto objectId = static_cast<std::uint32_t>(part.m_partSpecObjects.size() + 1);
  auto entry = std::make_unique<SpecObjectEntry>();
  SpecObjectRecord& header = *entry->Header;
  header.Kind = kParameterKind;
  header.HeaderFlags = 0;
  header.TypeName = row.name;
  header.LiteralReal = value;
  header.HasLiteralReal = 1;
  header.ObjectId = objectId;
  header.LiteralHex = traits.sectioned ? row.literalHexFrom7 : row.literalHexBelow7;
  if (row.literalText != nullptr) header.LiteralText = row.literalText;

  // The first parameter of its class in the document introduces the class.
  int classId = part.FindPartSpecObjectName(row.className);
  // The first parameter of a class carries the whole class template (mode 0xE5), and later ones
  // only refer to the class by its number (mode 0xFD). Of the twelve parameters at most two bring
  // a template, one for "OriginX" and one for "XAxisX"; in a second axis system of the same part
  // none does.
  if (classId == -1) {
    const ParameterClassTemplate* classTemplate = ClassTemplateOf(row.className);
    if (classTemplate == nullptr) return -1;
    header.DescriptorMode = 0xE5;
    header.TypeDescriptor = traits.longDescriptors ? classTemplate->longTemplate : classTemplate->shortTemplate;
    if (traits.descriptorCodeSuffix) header.TypeDescriptor += kParameterClassSuffix;
    header.TypeCatalogue = kParameterCatalogue;
    part.AddPartSpecObjectName(row.className);
    // Looked up again because the number is known only after the name has been added; TypeNameId
    // and the later short descriptors rely on it.
    classId = part.FindPartSpecObjectName(row.className);
  } else {
    header.DescriptorMode = 0xFD;
    header.TypeDescriptor = part.EncodeIntHex(classId);
  }
  header.TypeNameId = classId < 0 ? 0u : static_cast<std::uint32_t>(classId);
  part.AddPartSpecName(row.name);
  if (traits.typeFields) header.SecondTypeName = row.secondTypeName;

  SpecObjectData& data = *entry->Data;
  // Before release index 8 the class slot is looked up by the row's class key, which must be added
  // first. From index 8 the slot is a fixed number and the path begins with the class's name
  // number instead.
  if (traits.dataEra != DataEra::ByTypeId) {
    part.AddClassSlot(row.classKey);
    data.ClassSlot = static_cast<std::uint32_t>(part.GetClassSlot(row.classKey));
  } else {
    data.ClassSlot = kParameterClassSlotFromR8;
    data.Path = part.EncodeIntHex(static_cast<int>(header.TypeNameId));
  }
  // Appended, not assigned, to keep the name number written above. The path is owner + "FEFE" at
  // index 0 to 6, owner + "FE" at index 7, and name number + owner from index 8.
  data.Path += part.EncodeIntHex(ownerId);
  data.Path += kParameterPathTail[static_cast<int>(traits.dataEra)];

  AppendDatedProperties(*entry, traits);
  part.m_partSpecObjects.push_back(std::move(entry));
  return static_cast<int>(objectId);
}

// Appends the feature that ties the twelve parameters together, files it under a body or the
// part's root list, and makes it the current axis system. The parameters must already stand at
// firstParameterId and the eleven ids after it.
int CAxisSystem::AddAxisSystemFeature(bool inBody, int firstParameterId) {
  CCatV5Part& part = *Part();
  const ReleaseTraits& traits = *FindReleaseTraits(Release());

  // The axis system made before stops being current.
  const int previous = part.m_currentAxisSystemObjectId;
  // Object ids count from 1, hence the -1 for the index. The range test covers a part that has no
  // current axis system recorded.
  if (m_number > 1 && previous >= 1 && static_cast<std::size_t>(previous) <= part.m_partSpecObjects.size()) {
    MarkAxisSystemNotCurrent(*part.m_partSpecObjects[static_cast<std::size_t>(previous) - 1]);
  }

  const auto objectId = static_cast<std::uint32_t>(part.m_partSpecObjects.size() + 1);
  const int linkIndex = AxisSystemLinkIndex(part);
  auto entry = std::make_unique<SpecObjectEntry>();
  SpecHeaderFill fill;
  fill.objectId = objectId;
  fill.creationTime = static_cast<std::uint32_t>(CurrentTime());
  fill.classTag = kFeatureClassTag;
  fill.typeName = kFeatureType;
  fill.typeDescriptor = traits.longDescriptors ? kFeatureLongDescriptor : kFeatureShortDescriptor;
  if (traits.descriptorCodeSuffix) fill.typeDescriptor += part.EncodeIntHex(linkIndex);
  fill.typeCatalogue = static_cast<std::uint32_t>(linkIndex);
  fill.headerFlags = kFeatureHeaderFlags;
  fill.instanceNumber = static_cast<std::uint32_t>(m_number);
  fill.typeFlagsB = kFeatureTypeFlags;
  fill.releaseIndex = Release();
  SpecObjectRecord& header = *entry->Header;
  FillSpecObjectHeader(part, header, fill);

  const std::string alias = FeatureName(kNameClass, m_number, m_data->name);
  for (const FixedAttribute& attribute : kFeatureAttributes) {
    header.Attributes.push_back(MakeAttribute(attribute));
    // Only the alias attribute differs between axis systems; it takes the user's name or, without
    // one, "Axis System." and the number.
    if (std::string(attribute.name) == kAliasAttribute) header.Attributes.back().Text = alias;
  }

  // A PartBody never holds an axis system; a body the part does not know holds
  // nothing either (its feature list and object id do not exist).
  const int body = m_workPartFlag ? m_document->m_currentBodyId : m_bodyId;
  int bodyType = -1;
  const bool knownBody = part.GetBodyType(body, &bodyType) == 0;
  if (knownBody && bodyType == kPartBodyTypeCode) inBody = false;
  // The bounds test protects the index body - 1 used on m_bodyFeatureLists below. If it fails, the
  // feature goes to the root list even though a body was asked for.
  const bool placed = inBody && body != -1 && knownBody && body >= 1 &&
                      static_cast<std::size_t>(body) <= part.m_bodyFeatureLists.size();

  SpecObjectData& data = *entry->Data;
  if (traits.dataEra != DataEra::ByTypeId) {
    part.AddClassSlot(kFeatureClassKey);
    data.ClassSlot = static_cast<std::uint32_t>(part.GetClassSlot(kFeatureClassKey));
  } else {
    data.ClassSlot = kClassSlotFromR8;
    data.Path = part.EncodeIntHex(static_cast<int>(header.TypeNameId));
  }
  // The path and the list chosen at the end both follow from `placed`: a placed feature names its
  // body's object and is entered in that body's list, any other takes the fixed path and the root
  // list. The two must stay in step.
  data.Path += placed ? part.EncodeIntHex(part.GetBodyObjectId(body)) + "83" : std::string("8383");

  std::string references;
  // The ids are consecutive because BuildFeature appended the parameters without a gap. In
  // sectioned releases an "81" follows each id. "_Coord" and "_FtrList" carry the same references,
  // the latter with a closing "FE".
  for (int k = 0; k < kParameterCount; ++k) {
    references += part.EncodeIntHex(firstParameterId + k);
    if (traits.sectioned) references += "81";
  }
  data.Attributes.push_back(MakeAttribute("_Coord", "8D81", references));
  data.Attributes.push_back(MakeAttribute("_FtrList", "8D81", references + "FE"));

  if (traits.datedProperties) {
    entry->PropertyCount = kDatedFeaturePropertyCount;
    AppendDatedProperties(*entry, traits);
  }
  entry->Properties.push_back(MakeProperty("VPLine", kLineProperty));
  entry->Properties.push_back(MakeProperty("VPGlobal", kGlobalProperty));

  part.m_partSpecObjects.push_back(std::move(entry));
  if (placed) {
    part.m_bodyFeatureLists[static_cast<std::size_t>(body) - 1].push_back(static_cast<int>(objectId));
  } else {
    part.AddToPartFeatureList(static_cast<int>(objectId), kRootListKind);
  }
  // The next axis system of the part reads this id to find the feature that must stop being
  // current.
  part.m_currentAxisSystemObjectId = static_cast<int>(objectId);
  return static_cast<int>(objectId);
}

// Builds from the bottom up, since each entity needs the ids of those below it: planes and axis
// lines, p-curves, edge curves with their end points, vertices, edges, loops, faces, shell. The
// first refusal is returned at once as the result. The top object is laid out last and refers to
// the shell.
int CAxisSystem::BuildGeometryLayout() {
  CCatV5Part& part = *Part();
  const AxisSystemData& d = *m_data;
  const std::array<double, 3>* axes[3] = {&d.xAxis, &d.yAxis, &d.zAxis};
  const K7RVector origin = Vector(d.origin);
  int shell = 0;
  // Read before the first part of the B-rep is made, so that the flush below starts with this axis
  // system's own objects.
  const int firstOwnId = part.m_geometryNumbers[CCatV5Part::kNextTag];
  {
    const InternalConstructionScope internal(part);

    int planes[kPlaneCount];
    const K7RLimit limits{-kPlaneLimit, kPlaneLimit};
    for (int p = 0; p < kPlaneCount; ++p) {
      planes[p] = MakeEntity<CPlanarSurface>(m_document, origin, Vector(*axes[kPlanes[p].u]),
                                             Vector(*axes[kPlanes[p].v]), 1.0, 1.0, limits, limits, false, nullptr);
      if (planes[p] <= 0) return planes[p];
    }

    int axisLines[3];
    for (int a = 0; a < 3; ++a) {
      axisLines[a] = MakeEntity<CAxisVector>(m_document, d.origin, *axes[a]);
      if (axisLines[a] <= 0) return axisLines[a];
    }

    int pcurves[kPlaneCount][kCurvesPerPlane];
    for (int p = 0; p < kPlaneCount; ++p) {
      for (int c = 0; c < kCurvesPerPlane; ++c) {
        const PCurveRow& row = kPCurves[c];
        pcurves[p][c] = MakeEntity<CEdgeLine>(m_document, planes[p], row.origin, row.direction, row.limits, 1.0);
        if (pcurves[p][c] <= 0) return pcurves[p][c];
      }
    }

    int edgeCurves[9];
    int points[9][2];
    const unsigned spans[2] = {1, 1};
    for (int e = 0; e < 9; ++e) {
      const EdgeCurveRow& row = kEdgeCurves[e];
      int ids[2] = {0, 0};
      // A curve with one p-curve leaves the second id at 0; the count passed along tells how many
      // are valid.
      for (int i = 0; i < row.pcurveCount; ++i) ids[i] = pcurves[row.pcurves[i].plane][row.pcurves[i].curve];
      edgeCurves[e] = MakeEntity<CEdgeCurve>(m_document, row.pcurveCount, ids, row.form, row.sections, row.first,
                                             row.second, 0.0, row.first, 0.0,
                                             row.axis >= 0 ? axisLines[row.axis] : -1);
      if (edgeCurves[e] <= 0) return edgeCurves[e];
      const double* values[2] = {row.start, row.end};
      for (int end = 0; end < 2; ++end) {
        // The point is given on the edge curve and on its first p-curve, so even on an axis edge
        // one p-curve id goes with two values: the start of row 0 is -50000 on the edge curve and
        // 0 on the p-curve.
        points[e][end] = MakeEntity<CPOEC>(m_document, edgeCurves[e], 1, &ids[0], 2, values[end], spans);
        if (points[e][end] <= 0) return points[e][end];
      }
    }

    int vertices[7];
    for (int v = 0; v < 7; ++v) {
      int ids[3] = {0, 0, 0};
      for (int i = 0; i < kVertices[v].count; ++i) {
        ids[i] = points[kVertices[v].points[i].edgeCurve][kVertices[v].points[i].end];
      }
      vertices[v] = MakeEntity<CVertex>(m_document, kVertices[v].count, ids);
      if (vertices[v] <= 0) return vertices[v];
    }
    m_originVertex = vertices[0];

    for (int e = 0; e < 9; ++e) {
      m_edges[static_cast<std::size_t>(e)] =
          MakeEntity<CEdge>(m_document, edgeCurves[e], vertices[kEdges[e].start], vertices[kEdges[e].end]);
      if (m_edges[static_cast<std::size_t>(e)] <= 0) return m_edges[static_cast<std::size_t>(e)];
    }

    for (int p = 0; p < kPlaneCount; ++p) {
      int edgeIds[4];
      for (int i = 0; i < 4; ++i) edgeIds[i] = m_edges[static_cast<std::size_t>(kLoopEdges[p][i])];
      // P-curve i must lie on edge i of the loop. The tables ensure it: in plane ZX, p-curves 0 to
      // 3 belong to edge curves 6, 7, 8 and 0, the same order as its row in kLoopEdges.
      const int loop = MakeEntity<CLoop>(m_document, kCurvesPerPlane, pcurves[p], edgeIds, planes[p], true, true,
                                         kLoopEdgeFlags, kLoopEdgeFlags);
      if (loop <= 0) return loop;
      m_faces[static_cast<std::size_t>(p)] = MakeEntity<CFace>(m_document, planes[p], 1, &loop, true, false);
      if (m_faces[static_cast<std::size_t>(p)] <= 0) return m_faces[static_cast<std::size_t>(p)];
    }

    const std::uint8_t orientations[3] = {1, 1, 1};
    shell = MakeEntity<CShell>(m_document, kPlaneCount, m_faces.data(), orientations, -1);
    if (shell <= 0) return shell;

    // Everything pending is written before the axis system's own object; what
    // is written can no longer be rolled back by a failed shell build.
    part.m_buildStartRecorded = 0;
    part.m_buildStartId = 0;
    part.m_buildStartTagCount = 0;
    part.m_buildStartObjectCount = 0;
    part.FlushWriteQueue(firstOwnId);
  }

  // Laid out after the inner block has ended, so the internal-construction flag is back at its
  // former value for the axis system's own object.
  return LayOutOneObject(
      kTopTypeUpToR9, kTopTypeFromR10,
      [&](int tag) {
        PushCount(1);
        PushRef(tag, shell);
      },
      kTopFormat);
}

// The two pieces match the count and the shell reference pushed by the layout, and the
// release-dependent tail follows them. Two hex digits make a byte, so 14 digits give the 7-byte
// body.
void CAxisSystem::EmitBody(std::size_t /*object*/, RecordSink& sink) const {
  sink.Piece();
  sink.Piece();
  const std::string tail = AxisSystemTopBodyHex(Release());
  std::vector<std::uint8_t> bytes(tail.size() / 2);
  HexToBytes(tail, bytes.data(), bytes.size());
  for (std::uint8_t byte : bytes) sink.U8(byte);
}

int CAxisSystem::WriteGeometryRecord() {
  // With no record headers there is no top object to write, so the call returns before it touches
  // the visual record.
  if (RecordHeaders().empty() || Part() == nullptr || m_data == nullptr) return 0;
  CGeometryEntity::WriteGeometryRecord();
  AxisSystemVisualIds ids;
  ids.ownObject = m_geometryId;
  ids.faces = m_faces;
  // E1, E4 and E7 are the edges along the X, Y and Z axes, the rows of kEdgeCurves that carry an
  // axis line.
  ids.axes = {m_edges[0], m_edges[3], m_edges[6]};
  ids.originVertex = m_originVertex;
  StoreAxisSystemVisualRecord(*Part(), m_number, ids, *m_data);
  return 0;
}

void CAxisSystem::InitAxisObjectRecord() {
  std::vector<BRepNodeRecord> nodes;
  for (const AxisSystemSubRecordRow& row : AxisSystemSubRecordRows()) {
    // Row numbers count from 1, the arrays from 0. Any kind other than 'F' is taken as an edge.
    const int id = row.kind == 'F' ? m_faces[static_cast<std::size_t>(row.number - 1)]
                                   : m_edges[static_cast<std::size_t>(row.number - 1)];
    nodes.push_back(BRepNodeRecord{row.text, static_cast<std::uint32_t>(id)});
  }
  InitObjectRecord(std::move(nodes));
  SetObjectRecordFlagCleared();
}
