/*
 * Creates a point and writes its geometry as a chain of five linked objects. CreateEntity stores
 * the coordinates and hands over to CreateAndWrite; Build emits the feature, has LayOutGeometry
 * number and link the objects, and puts the vertex into the object record. EmitBody supplies the
 * payload of one object at a time. It shares the object order and the release table with
 * LayOutGeometry, and the two must agree on how many encoded values an object has. The coordinates
 * live in m_data, so payloads have to be emitted before ReleaseData frees it.
 */
#include "entities/wire/Point3D.h"

#include "core/document/CatiaV5File.h"
#include "part/features/FeatureTemplates.h"

namespace {

const WireFeatureClass kPointClass = {
    "GSMPoint",
    "Point.",
    "2E0000001103809BE8250000584B36FA40D80008119E070000000500090A000000000C000000000000000000000400000000",
    "3B0000001103809BE8250000584B36FA40D80008119E1400000012000210809BE8250000584B36FA40D9000122E8000C0000000000000000000004D940FA36",
    17,
    1,
    CCatV5Part::kPointCounter,
};

// The five objects in writing order; the object number is c + offset.
enum PointObject : std::size_t { kGeometry, kTop, kSecond, kPointObject, kVertex, kObjectCount };
struct PointObjectRow {
  int offset;
  std::uint16_t typeUpToR9;
  std::uint16_t typeFromR10;
  std::uint8_t format;
};
// Rows follow PointObject, which indexes them. With c = 40 the objects are numbered 40, 41, 43, 44
// and 45.
constexpr PointObjectRow kObjects[kObjectCount] = {
    {0, 10, 2, 0x13}, {1, 500, 91, 0x13}, {3, 524, 100, 0x03}, {4, 13, 5, 0x03}, {5, 510, 93, 0x03}};
// The geometry id is the top object's number; the sub-record stands for the vertex object.
constexpr int kGeometryIdOffset = 1;
// This is also the end of the numbering loop in LayOutGeometry, so it has to stay the largest
// offset in kObjects.
constexpr int kVertexOffset = 5;

// Values after the top object's link, and after the second object's link.
enum class TopTail : std::uint8_t { WordShortByte, ByteMinusOne, Long };
enum class SecondTail : std::uint8_t { WordThree, ByteThree, MinusOne };
struct PointReleaseRow {
  // Link counts of the point geometry, the second and the vertex object.
  bool optionalLinkCounts;
  TopTail top;
  SecondTail second;
};
// Release() is the index, so the row order matters. Release 11 breaks the run between 10 and 12
// with its own pair of tails, so a simple from-this-release test could not replace the rows.
constexpr PointReleaseRow kPointReleases[catv5::features::kReleaseCount] = {
    {true, TopTail::WordShortByte, SecondTail::WordThree},  // 0
    {true, TopTail::WordShortByte, SecondTail::WordThree},  // 1
    {true, TopTail::WordShortByte, SecondTail::WordThree},  // 2
    {true, TopTail::WordShortByte, SecondTail::WordThree},  // 3
    {true, TopTail::WordShortByte, SecondTail::WordThree},  // 4
    {true, TopTail::WordShortByte, SecondTail::WordThree},  // 5
    {true, TopTail::WordShortByte, SecondTail::WordThree},  // 6
    {true, TopTail::ByteMinusOne, SecondTail::WordThree},   // 7
    {true, TopTail::ByteMinusOne, SecondTail::WordThree},   // 8
    {true, TopTail::ByteMinusOne, SecondTail::WordThree},   // 9
    {true, TopTail::Long, SecondTail::ByteThree},           // 10
    {false, TopTail::ByteMinusOne, SecondTail::MinusOne},   // 11
    {false, TopTail::Long, SecondTail::ByteThree},          // 12
    {false, TopTail::Long, SecondTail::ByteThree},          // 13
    {false, TopTail::Long, SecondTail::ByteThree},          // 14
    {false, TopTail::Long, SecondTail::ByteThree},          // 15
    {false, TopTail::Long, SecondTail::ByteThree},          // 16
    {false, TopTail::Long, SecondTail::ByteThree},          // 17
    {false, TopTail::Long, SecondTail::ByteThree},          // 18
};

}  // namespace

CPoint3D::CPoint3D() : CWireEntity(kTypePoint), m_data(std::make_unique<Data>()) {}
CPoint3D::~CPoint3D() = default;

int CPoint3D::CreateEntity(const K7RVector& point, const char* name) {
  if (m_createdFlag || m_data == nullptr) return kErrSecondCreation;
  m_data->x = point.x;
  m_data->y = point.y;
  m_data->z = point.z;
  // Annotations take their reference geometry from these blocks once the point is created, when
  // m_data may already be freed.
  SetReferenceGeometry(0, {point.x, point.y, point.z, 0.0, 0.0, 0.0});
  if (name != nullptr) m_data->name = name;
  return CreateAndWrite();
}

int CPoint3D::Build() {
  // Built once, on a part of a known release.
  if (m_data == nullptr || Part() == nullptr || catv5::features::FindReleaseTraits(Release()) == nullptr) {
    // LayOutGeometry and EmitBody index kPointReleases without a range check, so an unknown
    // release has to be turned away here.
    return m_geometryId;
  }
  m_specObjectId = EmitGenerativeShapeFeature(kPointClass, m_data->name);
  m_geometryId = LayOutGeometry();
  // With c = 40 the geometry id is 41 and the vertex 41 - 1 + 5 = 45.
  const auto vertex = static_cast<std::uint32_t>(m_geometryId - kGeometryIdOffset + kVertexOffset);
  InitObjectRecord({BRepNodeRecord{"", vertex}});
  return m_geometryId;
}

int CPoint3D::LayOutGeometry() {
  const PointReleaseRow& row = kPointReleases[Release()];
  const int c = TakeTag();
  // Numbers c + 1 to c + 5; c + 2 is passed over.
  for (int offset = 1; offset <= kVertexOffset; ++offset) {
    if (offset == 2) SkipTag();
    else TakeTag();
  }
  for (std::size_t object = 0; object < kObjectCount; ++object) {
    const PointObjectRow& layout = kObjects[object];
    const int own = c + layout.offset;
    const std::size_t first = EncodedValues().size();
    switch (object) {
      case kGeometry:
        if (row.optionalLinkCounts) PushCount(0);
        break;
      case kTop:
        PushCount(1);
        // The links form one chain: top to second, second to vertex, vertex to point object, point
        // object to geometry. Some targets come later in the writing order, which works because
        // the numbers were taken beforehand.
        PushRef(own, c + kObjects[kSecond].offset);
        break;
      case kSecond:
        if (row.optionalLinkCounts) PushCount(1);
        PushRef(own, c + kObjects[kVertex].offset);
        break;
      case kPointObject:
        PushCount(1);
        PushRef(own, c + kObjects[kGeometry].offset);
        break;
      case kVertex:
        if (row.optionalLinkCounts) PushCount(1);
        PushRef(own, c + kObjects[kPointObject].offset);
        break;
      default: break;
    }
    LayOutObject(first, layout.typeUpToR9, layout.typeFromR10, own, layout.format);
  }
  return c + kGeometryIdOffset;
}

// Each Piece call stands for one value pushed in LayOutGeometry, a link count or a reference. A
// change to the pushes there needs the same change here, or pieces and payloads would no longer
// line up.
void CPoint3D::EmitBody(std::size_t object, RecordSink& sink) const {
  const PointReleaseRow& row = kPointReleases[Release()];
  switch (object) {
    case kGeometry:
      if (row.optionalLinkCounts) sink.Piece();
      sink.F64(m_data->x);
      sink.F64(m_data->y);
      sink.F64(m_data->z);
      break;
    case kTop:
      sink.Piece();
      sink.Piece();
      // The three forms differ in field order and values but take seven bytes each, so the total
      // size does not show a wrong choice.
      switch (row.top) {
        case TopTail::WordShortByte: sink.U32(1); sink.U16(0); sink.U8(1); break;
        case TopTail::ByteMinusOne: sink.U32(1); sink.U8(0); sink.U16(0xFFFF); break;
        case TopTail::Long: sink.U8(16); sink.U32(1); sink.U8(0); sink.U8(3); break;
      }
      break;
    case kSecond:
      if (row.optionalLinkCounts) sink.Piece();
      sink.Piece();
      switch (row.second) {
        case SecondTail::WordThree: sink.U16(3); break;
        case SecondTail::ByteThree: sink.U8(3); break;
        case SecondTail::MinusOne: sink.U16(0xFFFF); break;
      }
      break;
    case kPointObject:
      sink.Piece();
      sink.Piece();
      break;
    case kVertex:
      if (row.optionalLinkCounts) sink.Piece();
      sink.Piece();
      sink.U8(0);
      break;
    default: break;
  }
}

void CPoint3D::ReleaseData() { m_data.reset(); }
