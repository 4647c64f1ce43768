/*
 * Supplies the building blocks from which an axis system is written: the line entity of an axis
 * vector, the link templates a document takes once, fixed rows of parameters and sub-records, and
 * the part's visual record. Several values that change with the release come from range tables
 * read through ValueForRelease. CAxisVector stores its point and direction, lays out its object
 * and joins the write queue; EmitBody computes the numbers from the stored data, so that data must
 * last until the record is emitted.
 */
#include "entities/wire/AxisSystem.h"

#include <algorithm>
#include <bit>

#include "core/containers/ConstantBlocks.h"
#include "core/document/CatiaV5File.h"
#include "core/document/SpecValueEncoders.h"
#include "core/output/HexText.h"
#include "entities/wire/WireEntity.h"

namespace {

constexpr double kAxisHalfLength = 50000.0;

constexpr std::uint16_t kVisualKindLow = 703;   // 0x02BF
constexpr std::uint16_t kVisualKindHigh = 179;  // 0x00B3
constexpr std::uint8_t kVisualLeadByte = 0x81;

constexpr ConstantBlockId kAxisSystemLinkTemplates[2] = {ConstantBlockId::AxisSystemLinkFirst,
                                                         ConstantBlockId::AxisSystemLinkSecond};

// A value per release-index range, first row that holds.
struct ReleaseRangeInt {
  // Both bounds are inclusive, so neighbouring rows must not share an index: the earlier row would
  // win.
  int firstRelease;
  int lastRelease;
  int value;
};

// An index that no row covers, such as a negative one, falls through to the last row's value. In
// kRecordField3, index 9 gives 64, 10 gives 68 and 11 gives 72.
template <std::size_t N>
int ValueForRelease(const ReleaseRangeInt (&rows)[N], int releaseIndex) {
  for (const ReleaseRangeInt& row : rows)
    if (releaseIndex >= row.firstRelease && releaseIndex <= row.lastRelease) return row.value;
  return rows[N - 1].value;
}

// An upper bound far above the indexes in these tables, which leaves the last row open towards
// later releases.
constexpr int kLastRelease = 1 << 20;

constexpr ReleaseRangeInt kTopTypeCodes[] = {{0, 9, 500}, {10, kLastRelease, 91}};
// 0: u32 1, u16 0, u8 1; 1: u8 5, u8 0, u16 20.
constexpr ReleaseRangeInt kTopBodyForms[] = {{0, 9, 0}, {10, 10, 1}, {11, 11, 0}, {12, kLastRelease, 1}};
constexpr ReleaseRangeInt kRecordField3[] = {{0, 9, 64}, {10, 10, 68}, {11, kLastRelease, 72}};
constexpr ReleaseRangeInt kSubRecordField3[] = {{0, 9, 27}, {10, 13, 28}, {14, kLastRelease, 29}};
// Part B of the visual record: 1 when it starts with the u32 96 and the text
// with the u32 length of part A (below release index 13).
constexpr ReleaseRangeInt kVisualPrefixed[] = {{0, 12, 1}, {13, kLastRelease, 0}};

// Writes the bit pattern of each double, so no precision is lost to a decimal form. Three values
// take 24 bytes, or 48 hex digits.
void AppendDoubles(const std::array<double, 3>& values, std::string& hex) {
  for (double value : values) AppendHexU64(std::bit_cast<std::uint64_t>(value), hex);
}

// The compact form of a geometry link (absolute object number) as hex text.
std::string CompactLinkHex(int value) {
  // The encoder hands back an array that this function must free, hence the delete[] after the
  // copy.
  std::uint8_t* buffer = nullptr;
  const int count = EncodeCompactInt(value, &buffer);
  std::string hex;
  for (int i = 0; i < count; ++i) AppendHexByte(buffer[i], hex);
  delete[] buffer;
  return hex;
}

}  // namespace

// The origin is moved half a length along the direction so that parameter -50000 falls on the
// given point. Point (0, 0, 0) and direction (1, 0, 0) give origin (50000, 0, 0), and the line
// runs from x = 0 to x = 100000.
AxisLineParameters ComputeAxisLineParameters(const AxisVectorData& data) {
  AxisLineParameters out{};
  for (int i = 0; i < 3; ++i) {
    out[i] = data.point[i] + kAxisHalfLength * data.direction[i];
    out[3 + i] = data.direction[i];
  }
  out[6] = 1.0;
  out[7] = -kAxisHalfLength;
  out[8] = kAxisHalfLength;
  return out;
}

CAxisVector::CAxisVector() : CGeometryEntity(kTypeAxisVector), m_data(std::make_unique<AxisVectorData>()) {}

CAxisVector::~CAxisVector() = default;

// Returns -1 when the entity has no document, part or data. Point and direction are stored first
// because the record is queued here and its body is computed from them later.
int CAxisVector::CreateEntity(const std::array<double, 3>& point, const std::array<double, 3>& direction) {
  if (m_document == nullptr || Part() == nullptr || m_data == nullptr) return -1;
  m_data->point = point;
  m_data->direction = direction;
  const int id = Build();
  m_document->AppendToWriteQueue(id);
  m_document->RegisterEntity(id, this);
  return id;
}

int CAxisVector::Build() {
  // The link count 0x80 (no links) is laid out for every release; it is
  // written up to release index 10 only.
  return LayOutOneObject(100, 14, [&](int) { PushCount(0); }, 0x13);
}

void CAxisVector::EmitBody(std::size_t /*object*/, RecordSink& sink) const {
  // The count was laid out in Build whatever the release, so later releases have to step over it
  // rather than leave it pending.
  if (Release() <= 10) sink.Piece();
  else sink.SkipPiece();
  if (m_data == nullptr) return;
  for (double value : ComputeAxisLineParameters(*m_data)) sink.F64(value);
}

// The list of kinds is searched first, so the index table is read only for a kind that has been
// added; -1 means it has not.
int AxisSystemLinkIndex(const CCatiaV5File& document) {
  const auto& kinds = document.m_linkKinds;
  if (std::find(kinds.begin(), kinds.end(), kAxisSystemLinkKind) == kinds.end()) return -1;
  return document.m_linkIndexByKind[kAxisSystemLinkKind];
}

int AddAxisSystemLinks(CCatiaV5File& document) {
  // Once per document: the kind, then its two templates; the index counts them.
  const int existing = AxisSystemLinkIndex(document);
  if (existing != -1) return existing;
  // Tested before the first push, so a release without this template gets -1 and leaves the
  // document's lists untouched.
  if (FindConstantBlock(kAxisSystemLinkTemplates[0], document.m_releaseIndex) == nullptr) return -1;
  document.m_linkKinds.push_back(kAxisSystemLinkKind);
  for (ConstantBlockId entry : kAxisSystemLinkTemplates)
    document.m_linkEntries.push_back(ConstantBlockHex(entry, document.m_releaseIndex));
  // Must follow the loop, since the size has to include both templates: with no entries before,
  // the index is 2 + 10 = 12.
  document.m_linkIndexByKind[kAxisSystemLinkKind] = static_cast<int>(document.m_linkEntries.size()) + 10;
  return document.m_linkIndexByKind[kAxisSystemLinkKind];
}

// Three lengths for the origin, then nine reals for the axes. XAxisX, YAxisY and ZAxisZ carry 8882
// in their literals where the other six carry 8881, so the rows cannot be merged. The table is
// built on the first call and the reference stays valid afterwards.
const std::array<AxisParameterRow, 12>& AxisParameterRows() {
  static const std::array<AxisParameterRow, 12> rows = {{
      {"OriginX", "OriginX", "FE849682", "849682", "LENGTH", "LENGTH", 33},
      {"OriginY", "OriginX", "FE849682", "849682", "LENGTH", "LENGTH", 33},
      {"OriginZ", "OriginX", "FE849682", "849682", "LENGTH", "LENGTH", 33},
      {"XAxisX", "XAxisX", "FE848882FE", "848882FE", nullptr, "Real", 34},
      {"XAxisY", "XAxisX", "FE848881FE", "848881FE", nullptr, "Real", 34},
      {"XAxisZ", "XAxisX", "FE848881FE", "848881FE", nullptr, "Real", 34},
      {"YAxisX", "XAxisX", "FE848881FE", "848881FE", nullptr, "Real", 34},
      {"YAxisY", "XAxisX", "FE848882FE", "848882FE", nullptr, "Real", 34},
      {"YAxisZ", "XAxisX", "FE848881FE", "848881FE", nullptr, "Real", 34},
      {"ZAxisX", "XAxisX", "FE848881FE", "848881FE", nullptr, "Real", 34},
      {"ZAxisY", "XAxisX", "FE848881FE", "848881FE", nullptr, "Real", 34},
      {"ZAxisZ", "XAxisX", "FE848882FE", "848882FE", nullptr, "Real", 34},
  }};
  return rows;
}

// The two forms differ in size: 4 + 2 + 1 = 7 bytes against 1 + 1 + 2 = 4. Index 11 goes back to
// the longer form between 10 and 12, so a single threshold cannot replace the table.
std::string AxisSystemTopBodyHex(int releaseIndex) {
  std::string hex;
  if (ValueForRelease(kTopBodyForms, releaseIndex) == 0) {
    AppendHexU32(1, hex);
    AppendHexU16(0, hex);
    AppendHexByte(1, hex);
  } else {
    AppendHexByte(5, hex);
    AppendHexByte(0, hex);
    AppendHexU16(20, hex);
  }
  return hex;
}

std::uint16_t AxisSystemTopTypeCode(int releaseIndex) {
  return static_cast<std::uint16_t>(ValueForRelease(kTopTypeCodes, releaseIndex));
}

int AxisSystemRecordField3(int releaseIndex) { return ValueForRelease(kRecordField3, releaseIndex); }
int AxisSystemSubRecordField3(int releaseIndex) { return ValueForRelease(kSubRecordField3, releaseIndex); }

// An E row carries its own position counted from 1, while the F rows count 1, 2, 3 separately. The
// last byte runs 31 to 33 over the F rows and 34 to 39 over the E rows, so reordering the rows
// breaks the numbering.
const std::array<AxisSystemSubRecordRow, 9>& AxisSystemSubRecordRows() {
  static const std::array<AxisSystemSubRecordRow, 9> rows = {{
      {'F', 1, "0100000031"},
      {'E', 2, "0100000034"},
      {'E', 3, "0100000035"},
      {'F', 2, "0100000032"},
      {'E', 5, "0100000036"},
      {'E', 6, "0100000037"},
      {'F', 3, "0100000033"},
      {'E', 8, "0100000038"},
      {'E', 9, "0100000039"},
  }};
  return rows;
}

void MarkAxisSystemNotCurrent(SpecObjectEntry& entry) {
  if (entry.Header != nullptr) {
    for (SpecAttributeRecord& attribute : entry.Header->Attributes) {
      if (attribute.Name == "_Cur") attribute.Value = "81FE";
    }
  }
  // Digit 14 starts the eighth byte, as two hex digits make one. A VPLine value without that byte
  // is left as it is.
  constexpr std::size_t kLineTypeDigit = 14;
  for (SpecPropertyRecord& property : entry.Properties) {
    if (property.Name == "VPLine" && property.Value.size() >= kLineTypeDigit + 2)
      property.Value.replace(kLineTypeDigit, 2, "03");
  }
}

CCatV5Part::AxisSystemRecord BuildAxisSystemVisualRecord(int releaseIndex, int number, const AxisSystemVisualIds& ids,
                                                         const AxisSystemData& data) {
  // Two lists of geometry links: the top object, then the faces, the axis
  // edges and the origin vertex.
  std::string partA = "81" + CompactLinkHex(ids.ownObject) + "87";
  // The 87 before these links is the count seven, in the form where 80 means none. With the origin
  // vertex as the last link, faces and axes must supply six between them.
  for (int face : ids.faces) partA += CompactLinkHex(face);
  for (int axis : ids.axes) partA += CompactLinkHex(axis);
  partA += CompactLinkHex(ids.originVertex);

  const bool prefixed = ValueForRelease(kVisualPrefixed, releaseIndex) == 1;
  std::string partB;
  // 96 is the byte size of the twelve doubles that follow: four vectors of three values at 8
  // bytes.
  if (prefixed) AppendHexU32(96, partB);
  AppendDoubles(data.origin, partB);
  AppendDoubles(data.xAxis, partB);
  AppendDoubles(data.yAxis, partB);
  AppendDoubles(data.zAxis, partB);
  if (!prefixed) AppendHexByte(0, partB);

  CCatV5Part::AxisSystemRecord record;
  record.value = static_cast<std::uint32_t>(number);
  record.first = kVisualKindLow;
  record.second = kVisualKindHigh;
  // Two hex digits are one byte, hence the halving. Part B is 4 + 96 = 100 bytes with the prefix
  // and 96 + 1 = 97 without; the 5 is added in both forms.
  record.length = static_cast<std::uint32_t>((partA.size() + partB.size()) / 2 + 5);
  record.byte = kVisualLeadByte;
  // Measures part A alone and has to come before it in the text.
  if (prefixed) AppendHexU32(static_cast<std::uint32_t>(partA.size() / 2), record.hex);
  record.hex += partA;
  record.hex += partB;
  return record;
}

void StoreAxisSystemVisualRecord(CCatV5Part& part, int number, const AxisSystemVisualIds& ids,
                                 const AxisSystemData& data) {
  // Storing again under the same number replaces the earlier record.
  part.m_axisSystemRecords[number] = BuildAxisSystemVisualRecord(part.m_releaseIndex, number, ids, data);
}
