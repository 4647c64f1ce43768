/*
 * Writes a cloud of points, with flags or triangles, as one feature and three geometry objects
 * whose layout follows the release index. CheckBeforeCopy works out the payload sizes from the
 * counts alone and changes nothing. RegisterAndWrite stores the name and adds the document's link
 * templates before CreateAndWrite, because BuildFeature only looks the link index up.
 * LayOutGeometry pushes counts and references that EmitBody takes back piece by piece, so the two
 * must keep the same order.
 */
#include "entities/wire/CloudEntity.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "core/containers/ConstantBlocks.h"
#include "core/document/CatiaV5File.h"
#include "core/session/SessionState.h"
#include "part/SpecObjectRecords.h"
#include "part/features/FeatureTemplates.h"

using namespace catv5::features;

namespace catv5::wire {
namespace {

constexpr ConstantBlockId kCloudLinkTemplates[2] = {ConstantBlockId::CloudLinkFirst,
                                                    ConstantBlockId::CloudLinkSecond};

}  // namespace

// Gives -1 until the kind is listed. The list decides, so the index table is not read for a kind
// that was not added.
int CloudLinkIndex(const CCatiaV5File& document) {
  const auto& kinds = document.m_linkKinds;
  if (std::find(kinds.begin(), kinds.end(), kCloudLinkKind) == kinds.end()) return -1;
  return document.m_linkIndexByKind[kCloudLinkKind];
}

int AddCloudLinks(CCatiaV5File& document) {
  // Once per document: the kind, then its two templates; the index counts them.
  const int existing = CloudLinkIndex(document);
  if (existing != -1) return existing;
  // Tested before anything is pushed, so a release without the first template leaves the document
  // as it was.
  if (FindConstantBlock(kCloudLinkTemplates[0], document.m_releaseIndex) == nullptr) return -1;
  document.m_linkKinds.push_back(kCloudLinkKind);
  for (ConstantBlockId entry : kCloudLinkTemplates)
    document.m_linkEntries.push_back(ConstantBlockHex(entry, document.m_releaseIndex));
  // Taken after both templates went in: with three earlier entries the list holds five and the
  // index is 15. Another push before this line would shift it.
  document.m_linkIndexByKind[kCloudLinkKind] = static_cast<int>(document.m_linkEntries.size()) + 10;
  return document.m_linkIndexByKind[kCloudLinkKind];
}

}  // namespace catv5::wire

using namespace catv5::wire;

namespace {

constexpr const char* kCloudTypeName = "CLDGeom";
constexpr const char* kCloudClassTag = "808B2A0000";
constexpr std::uint8_t kCloudHeaderFlags = 1;
constexpr std::uint8_t kCloudTypeFlags = 8;
constexpr int kCloudClassKey = 37;
constexpr std::uint32_t kClassSlotFromR8 = 82;
constexpr const char* kPartName = "CATPart1";

// Descriptors of the first "CLDGeom" of a document: up to release index 12
// (the compact cloud link index follows below 11), and from 13.
constexpr const char* kCloudShortDescriptor =
    "2E000000110347C377F70000016B3C6922BB000000010700000005000902000000000C000000000000000000000400000000";
constexpr const char* kCloudLongDescriptor =
    "3B000000110347C377F70000016B3C6922BB0000000114000000120002100000000000000A9849A6B3A000000520000C0000000000000000000004A0B3A649";

// The class as the feature-name helper sees it; a cloud without a name has none.
const WireFeatureClass kCloudFeatureClass = {
    kCloudTypeName, "", kCloudShortDescriptor, kCloudLongDescriptor, kCloudHeaderFlags, kCloudClassKey,
    CCatV5Part::kCloudCounter,
};

constexpr const char* kIconAttribute = "IconName";
constexpr const char* kIconTypeCode = "80C2170000E8C012";
constexpr const char* kIconText = "I_CloudImport";
constexpr const char* kAlgorithmAttribute = "_AlgorithmConfiguration";
constexpr const char* kAlgorithmValue = "96814E0B26E6DD5DE5D311A7870004AC5BFA4C00010000FE";
constexpr const char* kExternalAttribute = "FromExternalSpecification";
constexpr const char* kExternalTypeCode = "D4CAE9D41A04";
constexpr const char* kAliasAttribute = "MMAlias";
constexpr const char* kAliasTypeCode = "8025180000E8C012";

constexpr const char* kVisuGlobalR0 = "8EE9842200";
constexpr const char* kVisuGlobal = "8EEA84C4FF00";

// Release switches of the feature, first row that holds.
struct CloudFeatureRelease {
  int lastRelease;
  bool longDescriptor;
  bool linkAfterDescriptor;  // the compact cloud link index follows the short descriptor
  bool classSlotFromTable;   // else kClassSlotFromR8
  bool pathWithTypeId;
  bool pathEndsFE;
};
// Rows must stay in ascending order of lastRelease, an inclusive limit, since the first match
// wins: release 9 passes over 6 and 7 and takes the row ending at 10. Release 7 differs from the
// earlier ones just in the missing FE at the end of the path.
constexpr CloudFeatureRelease kFeatureReleases[] = {
    {6, false, true, true, false, true},
    {7, false, true, true, false, false},
    {10, false, true, false, true, false},
    {12, false, false, false, true, false},
    {std::numeric_limits<int>::max(), true, false, false, true, false},
};

const CloudFeatureRelease& FeatureRelease(int releaseIndex) {
  for (const CloudFeatureRelease& row : kFeatureReleases)
    if (releaseIndex <= row.lastRelease) return row;
  // The last row reaches to the largest int, so the loop has already returned by here.
  return kFeatureReleases[std::size(kFeatureReleases) - 1];
}

// The three objects: the cloud, its points, its flags or triangles.
enum CloudObject : std::size_t { kCloud, kPoints, kThird, kCloudObjectCount };
constexpr std::uint8_t kCloudFormat = 0x13;

// Body ids start at 1; the range test comes first so that zero or a negative id is not looked up.
bool BodyExists(const CCatV5Part& part, int bodyId) { return bodyId >= 1 && part.LookupBodyObjectId(bodyId) > 0; }

}  // namespace

CCloudEntity::CCloudEntity(int typeCode, const FeatureRow& feature)
    : CWireEntity(typeCode), m_featureRow(feature) {}

CCloudEntity::~CCloudEntity() = default;

int CCloudEntity::CheckBeforeCopy(int pointCount, int triangleCount, int refusedCode) const {
  if (Part() == nullptr || Part()->m_documentKind != kDocumentKindPart) return kErrWireNoPart;
  if (FindReleaseTraits(Release()) == nullptr) return kErrWireNoPart;
  // A body given through a handle must be one of the part's; the current body
  // of the work-part style always is.
  if ((SessionState().m_handleStyle || BoundToBody()) && !BodyExists(*Part(), m_bodyId)) {
    return kErrCloudBodyRefused;
  }
  const int r = Release();
  // Reads the next tag without taking it. LayOutGeometry later passes the tag it takes to the same
  // length functions, so both see the same number as long as no tag is taken in between.
  const int first = Part()->m_geometryNumbers[CCatV5Part::kNextTag];
  CloudPayloadLengths lengths;
  const bool fits = triangleCount > 0 ? MeshPayloads(r, first, pointCount, triangleCount, lengths)
                                      : CloudPayloads(r, first, pointCount, lengths);
  if (!fits) return refusedCode;
  // The entity's geometry byte count is an int; the geometry stream, with the
  // rest of the file, must stay within the 32-bit total length.
  const std::uint64_t bytes = std::uint64_t{lengths.o1} + lengths.o2 + lengths.o3 +
                              3ull * static_cast<std::uint64_t>(GeometryHeaderSize(r));
  if (bytes > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return refusedCode;
  if (m_document->m_geometryStream != nullptr) {
    const long long written = ftello(m_document->m_geometryStream);
    // Both limits matter: with 3,000,000,000 bytes written, a cloud of 1,500,000,000 passes the
    // int limit but brings the total to 4,500,000,000, over 4,294,967,295. At position 0 the int
    // limit is already the stricter one.
    if (written > 0 && static_cast<std::uint64_t>(written) + bytes > std::numeric_limits<std::uint32_t>::max())
      return refusedCode;
  }
  return 0;
}

int CCloudEntity::RegisterAndWrite(const char* name) {
  // An empty name counts as none, and the feature then gets no alias attribute.
  if (name != nullptr && name[0] != '\0') m_name = name;
  AddCloudLinks(*m_document);
  return CreateAndWrite();
}

int CCloudEntity::Build() {
  if (Part() == nullptr || Points() == nullptr || FindReleaseTraits(Release()) == nullptr) return m_geometryId;
  m_specObjectId = BuildFeature();
  m_geometryId = LayOutGeometry();
  // The one sub-record stands for O1 itself.
  InitObjectRecord({BRepNodeRecord{"", static_cast<std::uint32_t>(m_geometryId)}});
  m_name.reset();
  return m_geometryId;
}

int CCloudEntity::BuildFeature() {
  CCatV5Part& part = *Part();
  const int r = Release();
  const ReleaseTraits& traits = *FindReleaseTraits(r);
  const CloudFeatureRelease& row = FeatureRelease(r);
  const int linkIndex = CloudLinkIndex(*m_document);

  const int instance = ++part.m_wireCounters[CCatV5Part::kCloudCounter];
  // Ids count from 1: with four objects present the new one is 5. This holds only if nothing else
  // joins m_partSpecObjects before the push near the end.
  const auto objectId = static_cast<std::uint32_t>(part.m_partSpecObjects.size() + 1);
  auto entry = std::make_unique<SpecObjectEntry>();

  SpecHeaderFill fill;
  fill.objectId = objectId;
  fill.creationTime = static_cast<std::uint32_t>(CurrentTime());
  fill.classTag = kCloudClassTag;
  fill.typeName = kCloudTypeName;
  if (row.longDescriptor) {
    fill.typeDescriptor = kCloudLongDescriptor;
  } else {
    // Releases up to 12 come here, but the encoded link index is appended only up to 10, so 11 and
    // 12 use the bare short descriptor.
    fill.typeDescriptor = kCloudShortDescriptor;
    if (row.linkAfterDescriptor) fill.typeDescriptor += part.EncodeIntHex(linkIndex);
  }
  fill.typeCatalogue = static_cast<std::uint32_t>(linkIndex);
  fill.headerFlags = kCloudHeaderFlags;
  fill.instanceNumber = static_cast<std::uint32_t>(instance);
  fill.typeFlagsB = kCloudTypeFlags;
  fill.releaseIndex = r;
  SpecObjectRecord& header = *entry->Header;
  FillSpecObjectHeader(part, header, fill);

  // Both ends of the range are included; the icon and algorithm attributes come as a pair or not
  // at all.
  if (r >= m_featureRow.iconFirst && r <= m_featureRow.iconLast) {
    header.Attributes.push_back(MakeAttribute(kIconAttribute, kIconTypeCode, "FE"));
    header.Attributes.back().Text = kIconText;
    header.Attributes.push_back(MakeAttribute(kAlgorithmAttribute, m_featureRow.algorithmTypeCode, kAlgorithmValue));
  }
  // The value depends on whether the alias attribute follows: two FE bytes with a name, three
  // without.
  header.Attributes.push_back(MakeAttribute(kExternalAttribute, kExternalTypeCode, m_name ? "FEFE" : "FEFEFE"));
  if (m_name) {
    header.Attributes.push_back(MakeAttribute(kAliasAttribute, kAliasTypeCode, "FEFE"));
    header.Attributes.back().Text = FeatureName(kCloudFeatureClass, instance, m_name);
  }

  SpecObjectData& data = *entry->Data;
  if (row.classSlotFromTable) {
    // The slot is added before it is asked for. Releases up to 7 take this path, later ones the
    // fixed number.
    part.AddClassSlot(kCloudClassKey);
    data.ClassSlot = static_cast<std::uint32_t>(part.GetClassSlot(kCloudClassKey));
  } else {
    data.ClassSlot = kClassSlotFromR8;
  }
  // The parts are joined without separators, so their order matters. Release 5 gives body id, part
  // name and FE; release 7 drops the FE; release 9 puts the type name id in front. That id is read
  // from the header, which must be filled by now.
  if (row.pathWithTypeId) data.Path = part.EncodeIntHex(static_cast<int>(header.TypeNameId));
  data.Path += part.EncodeIntHex(part.GetBodyObjectId(m_bodyId));
  data.Path += part.EncodeLengthHex(part.FindPartSpecName(kPartName));
  if (row.pathEndsFE) data.Path += "FE";

  if (traits.datedProperties) {
    entry->PropertyCount = 0x86;
    AppendDatedProperties(*entry, traits);
  }
  entry->Properties.push_back(MakeProperty("VPGlobal", r == 0 ? kVisuGlobalR0 : kVisuGlobal));
  entry->Properties.push_back(MakeProperty("FromArtToShape", "8382"));

  // The push makes objectId true, so it comes before the id is handed to the body's feature list;
  // entry is empty afterwards.
  part.m_partSpecObjects.push_back(std::move(entry));
  JoinBodyFeatureList(static_cast<int>(objectId));
  return static_cast<int>(objectId);
}

int CCloudEntity::LayOutGeometry() {
  const int r = Release();
  const CloudReleaseRow& row = CloudRelease(r);
  // The objects are numbered first, first + 1 and first + 2, which needs the three tags taken in a
  // row with nothing between.
  const int first = TakeTag();
  TakeTag();
  TakeTag();
  const int o[kCloudObjectCount] = {first, first + 1, first + 2};
  // The release row already holds the numbering of the release.
  const std::uint16_t types[kCloudObjectCount] = {row.cloudType, row.pointsType, ThirdType(r)};
  // The three body lengths follow from the counts: the points need not be
  // walked twice.
  CloudPayloadLengths lengths;
  const int pointCount = Points() != nullptr ? Points()->pointCount : 0;
  const bool known = TriangleCount() > 0 ? MeshPayloads(r, first, pointCount, TriangleCount(), lengths)
                                         : CloudPayloads(r, first, pointCount, lengths);
  const std::uint32_t bodyLengths[kCloudObjectCount] = {lengths.o1, lengths.o2, lengths.o3};
  for (std::size_t object = 0; object < kCloudObjectCount; ++object) {
    // Noted before this object pushes anything, so that LayOutObject can tell where its pieces
    // begin.
    const std::size_t firstPiece = EncodedValues().size();
    switch (object) {
      case kCloud:
        // A count of two, then the references to the points and the third object: three pieces,
        // matched by three Piece calls in EmitBody.
        PushCount(2);
        PushRef(o[kCloud], o[kPoints]);
        PushRef(o[kCloud], o[kThird]);
        break;
      case kPoints:
        if (row.optionalLinkCounts) PushCount(0);
        break;
      case kThird:
        if (row.optionalLinkCounts) PushCount(1);
        PushRef(o[kThird], o[kPoints]);
        break;
      default: break;
    }
    if (known) {
      LayOutObjectOfLength(types[object], types[object], o[object], kCloudFormat, bodyLengths[object]);
    } else {
      LayOutObject(firstPiece, types[object], types[object], o[object], kCloudFormat);
    }
  }
  return first;
}

// Each Piece call stands for one value pushed in LayOutGeometry, so a change to the pushes needs
// the same change here. The third object has two pieces with link counts and one without; the
// points object has one or none.
void CCloudEntity::EmitBody(std::size_t object, RecordSink& sink) const {
  const K7RCloudPoints* points = Points();
  if (points == nullptr) return;
  const int r = Release();
  const bool counts = CloudRelease(r).optionalLinkCounts;
  switch (object) {
    case kCloud:
      sink.Piece();
      sink.Piece();
      sink.Piece();
      EmitCloudTail(sink, *points);
      break;
    case kPoints:
      if (counts) sink.Piece();
      EmitPointsTail(sink, r, *points);
      break;
    case kThird:
      if (counts) sink.Piece();
      sink.Piece();
      EmitThirdTail(sink);
      break;
    default: break;
  }
}
