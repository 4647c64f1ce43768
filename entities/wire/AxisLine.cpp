/*
 * Builds the axis line of a circle as a feature entry plus an unbounded single edge. CreateEntity
 * rejects bad input first, copies the caller's values into m_data and calls Build, which appends
 * the feature and lays out the edge; registration and the two record writes follow. For a non-zero
 * axis type it then creates a CAxisDirection, whose object id BuildFeature has already written as
 * a link, so the direction's feature must be the next object appended to the part. The curve
 * overrides at the end share one release-dependent half range.
 */
#include "entities/wire/AxisLine.h"

#include <cstring>
#include <string>

#include "catv5/K7RDataClasses.h"
#include "core/document/CatiaV5File.h"
#include "core/output/HexText.h"
#include "entities/wire/AxisDirection.h"
#include "part/features/FeatureTemplates.h"

using namespace catv5::features;
using namespace catv5::wire;

namespace {

// The two long strings are the short and the long descriptor; BuildFeature picks one by the
// release traits.
const WireFeatureClass kAxisLineClass = {
    "GSMAxisLine",
    "Axis.",
    "2E0000001103809BE8250000584B36FA40D80008119E070000000500099C000000000C000000000000000000000400000000",
    "3B0000001103809BE8250000584B36FA40D80008119E14000000120002100000000000000CB43ECB698A0000038E000C00000000000000000000048A69CB3E",
    0xF1,
    kTypeAxisLine,
    CCatV5Part::kAxisLineCounter,
};
constexpr const char* kDescriptorSuffix = "88";
constexpr std::uint32_t kCatalogue = 7;
constexpr std::uint8_t kTypeFlags = 8;
constexpr const char* kDefaultClassTag = "81";
constexpr std::uint32_t kClassSlotFromR8 = 82;
constexpr const char* kPartName = "CATPart1";
constexpr int kNumbersBeforeCurve = 12;

// "Type" takes its value by axis type; "MMAlias" carries the feature name.
constexpr FixedAttribute kHeaderAttributes[] = {
    {"Element", "808B2A0000E8D417", "FEFE"},
    {"Direction", "8021230000E8D417", "FEFE"},
    {"Type", "801B230000E8D41C", nullptr},
    {"VisuGraph", "8005230000E8C01C", "8001000010FE"},
    {"Component", "8017230000E8E01A", "FEFE"},
    {"Activity", "D76BE9D41704", "FEFE"},
    {"NewActivity", "D76DE9D40804", "FEFE"},
    {"FromExternalSpecification", "D4CAE9D41A04", "FEFE"},
    {"MMAlias", "E114E8C012", "FEFE"},
};
// Indexed by axis type: 0 gives 84FE, 1 gives 82FE and 2 gives 83FE.
constexpr const char* kTypeValues[] = {"84FE", "82FE", "83FE"};
constexpr const char* kAliasAttribute = "MMAlias";
constexpr const char* kTypeAttribute = "Type";

// "VPGlobal" of a layer 0..999: the visibility nibble of the flag byte.
constexpr int kMaxLayer = 999;
// BuildFeature adds the layer's multiples of 256 to this flag in steps of 0x40, so neither flag
// may use the top two bits.
constexpr std::uint8_t kVisibleFlag = 0x04;
constexpr std::uint8_t kHiddenFlag = 0x0D;
// Laid out like a layer's value with 3 in the top bits and FF as low byte. That reads as 3 * 256 +
// 255 = 1023, so it cannot collide with a layer of 0..999.
constexpr const char* kNoLayerVisible = "8EEA84C4FF00";
constexpr const char* kNoLayerHidden = "8EEA84CDFF00";
// "Component" of an axis with a direction: "81" follows from release index 7.
constexpr int kComponentSuffixFrom = 7;
constexpr std::size_t kMaxLayerName = 255;

bool IsColourByte(int v) { return v >= 0 && v <= 255; }

// The cast keeps the low eight bits, so callers must pass 0..255.
std::string ByteHex(int value) {
  std::string out;
  AppendHexByte(static_cast<std::uint8_t>(value), out);
  return out;
}

}  // namespace

CAxisLine::CAxisLine() : CSingleEdgeCurve(kTypeAxisLine), m_data(std::make_unique<AxisLineData>()) {}
CAxisLine::~CAxisLine() = default;

int CAxisLine::CreateEntity(const K7RVector& centre, const K7RVector& direction, int circleSpecId,
                            const K7RAxisLine* axis, const char* name) {
  if (m_createdFlag || m_data == nullptr) return kErrSecondCreation;
  const K7RAxisLine defaults;
  const K7RAxisLine& a = axis != nullptr ? *axis : defaults;
  // The direction feature divides its direction by its length: refused before
  // anything is built.
  if (a.axisType != 0 && !CAxisDirection::IsUsableDirection(a.directionX, a.directionY, a.directionZ)) {
    return kErrZeroDirection;
  }
  if (Part() == nullptr || Part()->m_documentKind != kDocumentKindPart) return kErrWireNoPart;
  if (FindReleaseTraits(Release()) == nullptr) return kErrWireNoPart;

  AxisLineData& data = *m_data;
  data.axisType = a.axisType;
  data.direction = {direction.x, direction.y, direction.z};
  data.centre = {centre.x, centre.y, centre.z};
  if (name != nullptr) data.name = name;
  data.colour = {a.red, a.green, a.blue};
  data.layer = a.layer;
  // Just the value 1 counts as visible; 2, for instance, hides the line.
  data.visible = a.visibility == 1 ? 1 : 0;
  if (a.secondText != nullptr) {
    const std::size_t length = std::strlen(a.secondText);
    // An empty text, or one longer than 255 bytes, leaves the layer unnamed and raises no error.
    if (length >= 1 && length <= kMaxLayerName) data.layerName = CopyNameBlankControls(a.secondText);
  }
  data.circleSpecId = circleSpecId;
  // Kept apart from data.direction, which is the line's own direction and goes into the curve;
  // this one feeds the direction feature.
  m_referenceDirection = {a.directionX, a.directionY, a.directionZ};

  const int id = Build();
  m_document->RegisterEntity(id, this);
  WriteGeometryRecord();
  WriteObjectRecord();
  m_createdFlag = 1;
  if (data.axisType == 0) return id;

  auto* axisDirection = new CAxisDirection();
  // Binding comes before CreateEntity, which refuses an entity that has no part.
  axisDirection->BindToBody(m_document, m_bodyId, false);
  // m_specObjectId was set by Build and becomes the parent of the direction's feature.
  m_directionId = axisDirection->CreateEntity(m_specObjectId, m_referenceDirection[0], m_referenceDirection[1],
                                              m_referenceDirection[2]);
  // Not taken by the document: the direction was checked above, so this is
  // only reached when the part refused it.
  if (m_directionId <= 0) delete axisDirection;
  return id;
}

int CAxisLine::Build() {
  // Without data, a part or a known release nothing is appended, and the id held so far comes
  // back.
  if (m_data == nullptr || Part() == nullptr || FindReleaseTraits(Release()) == nullptr) return m_geometryId;
  m_specObjectId = BuildFeature();
  const EdgeLayout layout = {kNumbersBeforeCurve, kTypeLineCurve, kFormatCurve, kFormatTopology,
                             CurveDomainForm::BothEnds};
  m_geometryId = LayOutSingleEdge(layout);
  InitSingleEdgeRecord();
  return m_geometryId;
}

// Appends one object, whose id is its position in m_partSpecObjects counted from 1, and lists it
// under its body. A direction is linked here ahead of its creation.
int CAxisLine::BuildFeature() {
  CCatV5Part& part = *Part();
  AxisLineData& d = *m_data;
  const int r = Release();
  const ReleaseTraits& traits = *FindReleaseTraits(r);
  const int instance = ++part.m_wireCounters[kAxisLineClass.counter];
  const auto objectId = static_cast<std::uint32_t>(part.m_partSpecObjects.size() + 1);
  const bool withDirection = d.axisType != 0;
  auto entry = std::make_unique<SpecObjectEntry>();

  SpecHeaderFill fill;
  fill.objectId = objectId;
  fill.creationTime = static_cast<std::uint32_t>(CurrentTime());
  fill.classTag = kDefaultClassTag;
  fill.typeName = kAxisLineClass.typeName;
  if (traits.longDescriptors) fill.typeDescriptor = kAxisLineClass.longDescriptor;
  else fill.typeDescriptor = std::string(kAxisLineClass.shortDescriptor) + (traits.descriptorCodeSuffix ? kDescriptorSuffix : "");
  fill.typeCatalogue = kCatalogue;
  fill.headerFlags = kAxisLineClass.headerFlags;
  fill.instanceNumber = static_cast<std::uint32_t>(instance);
  fill.typeFlagsB = kTypeFlags;
  fill.releaseIndex = r;
  SpecObjectRecord& header = *entry->Header;
  FillSpecObjectHeader(part, header, fill);

  const std::string alias = FeatureName(kAxisLineClass, instance, d.name);
  // Axis types other than 0, 1, 2 take the value of type 1, as the circle
  // derives their direction.
  const char* typeValue = d.axisType >= 0 && d.axisType <= 2 ? kTypeValues[d.axisType] : kTypeValues[1];
  for (const FixedAttribute& attribute : kHeaderAttributes) {
    // The table holds a null value for Type, so typeValue has to replace it before the row reaches
    // MakeAttribute.
    const bool isType = std::string(attribute.name) == kTypeAttribute;
    header.Attributes.push_back(
        MakeAttribute(attribute.name, attribute.code, isType ? typeValue : attribute.value));
    if (std::string(attribute.name) == kAliasAttribute) header.Attributes.back().Text = alias;
  }

  SpecObjectData& data = *entry->Data;
  // Outside the ByTypeId era the class slot is registered before it is looked up. In that era the
  // slot is fixed and the type name id leads the path.
  if (traits.dataEra != DataEra::ByTypeId) {
    part.AddClassSlot(kAxisLineClass.classKey);
    data.ClassSlot = static_cast<std::uint32_t>(part.GetClassSlot(kAxisLineClass.classKey));
  } else {
    data.ClassSlot = kClassSlotFromR8;
    data.Path = part.EncodeIntHex(static_cast<int>(header.TypeNameId));
  }
  data.Path += part.EncodeIntHex(part.GetBodyObjectId(m_bodyId));
  data.Path += part.EncodeLengthHex(part.FindPartSpecName(kPartName));
  // With 30 objects present the axis line becomes 31 and this link names 32, the id CAxisDirection
  // takes if it is built next.
  const std::string directionLink = part.EncodeIntHex(static_cast<int>(objectId) + 1);
  data.Attributes.push_back(MakeAttribute("Element", part.EncodeIntHex(d.circleSpecId), "FE"));
  if (withDirection) data.Attributes.push_back(MakeAttribute("Direction", directionLink, "FE"));
  // With a direction this is 8281 and the link, closed by 81 from release index 7 on; for axis
  // type 0 it is a plain 81.
  const std::string component =
      withDirection ? "8281" + directionLink + (r >= kComponentSuffixFrom ? "81" : "") : std::string("81");
  data.Attributes.push_back(MakeAttribute("Component", component, "FE"));

  if (traits.datedProperties) {
    // A valid colour raises this count by one further down, to 0x87.
    entry->PropertyCount = 0x86;
    AppendDatedProperties(*entry, traits);
    entry->Properties.push_back(MakeProperty("FromArtToShape", "8382"));
  }
  // One component out of range drops the whole colour. Red 16, green 0 and blue 128 give
  // 8EEB8401100080.
  if (IsColourByte(d.colour[0]) && IsColourByte(d.colour[1]) && IsColourByte(d.colour[2])) {
    entry->Properties.push_back(
        MakeProperty("VPLine", "8EEB8401" + ByteHex(d.colour[0]) + ByteHex(d.colour[1]) + ByteHex(d.colour[2])));
    if (traits.datedProperties) ++entry->PropertyCount;
  }
  std::string visuGlobal;
  if (d.layer >= 0 && d.layer <= kMaxLayer) {
    // Visible layer 261 gives 1 * 0x40 + 0x04 = 0x44 and a low byte of 5, so 8EEA84440500. The
    // highest flag, for hidden layer 999, is 0xC0 + 0x0D = 0xCD and still fits the byte.
    const int flag = (d.layer / 256) * 0x40 + (d.visible ? kVisibleFlag : kHiddenFlag);
    visuGlobal = "8EEA84" + ByteHex(flag) + ByteHex(d.layer % 256) + "00";
    part.AddLayer(d.layer, d.layerName ? d.layerName->c_str() : nullptr);
    // The name goes to the part together with the layer and is then dropped, so a second Build
    // would pass null for it.
    d.layerName.reset();
  } else {
    visuGlobal = d.visible ? kNoLayerVisible : kNoLayerHidden;
  }
  entry->Properties.push_back(MakeProperty("VPGlobal", visuGlobal));

  part.m_partSpecObjects.push_back(std::move(entry));
  // Body ids count from 1, hence the shift by one. An id outside the list leaves the feature
  // unlisted, without an error.
  if (m_bodyId >= 1 && static_cast<std::size_t>(m_bodyId) <= part.m_bodyFeatureLists.size()) {
    part.m_bodyFeatureLists[static_cast<std::size_t>(m_bodyId) - 1].push_back(static_cast<int>(objectId));
  }
  // A visible line takes over the visibility of its body; a hidden one is 0 whatever the body
  // shows.
  m_show = d.visible ? static_cast<std::uint8_t>(part.GetBodyVisibility(m_bodyId)) : 0;
  return static_cast<int>(objectId);
}

// Nine doubles in a fixed order: point, direction, scale, range. The direction is not normalised
// here, so a vector of length 2 would double the distance the range covers.
void CAxisLine::EmitCurve(RecordSink& sink) const {
  const AxisLineData& d = *m_data;
  for (double v : d.centre) sink.F64(v);
  for (double v : d.direction) sink.F64(v);
  sink.F64(1.0);
  const double half = InfiniteLineHalfRange(Release());
  sink.F64(-half);
  sink.F64(half);
}

// Must agree with the range in EmitCurve and with both end points. A change in one of them alone
// would put the edge's ends off the curve's range.
void CAxisLine::DomainRange(double& t0, double& t1) const {
  t1 = InfiniteLineHalfRange(Release());
  t0 = -t1;
}

CSingleEdgeCurve::CurvePoint CAxisLine::StartPoint() const {
  return {-InfiniteLineHalfRange(Release()), 1, SpanForm::Short};
}

CSingleEdgeCurve::CurvePoint CAxisLine::EndPoint() const {
  return {InfiniteLineHalfRange(Release()), 1, SpanForm::Short};
}
