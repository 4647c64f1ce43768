// The part streams that are not spec streams: the geometry container (with the
// temporary stream "cgm"), the B-rep container ("mfb1", "mfb2"), the see-body and
// B-rep-mode data, the standard container data, the CGR container and the
// release-tag records. All of it is little-endian.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "cgr/CGRCont.h"
#include "core/containers/ConstantBlocks.h"
#include "core/containers/PartContainers.h"
#include "core/containers/StorageStreams.h"
#include "core/document/TemporaryFiles.h"
#include "core/entity/CatV5Entity.h"
#include "core/output/HexText.h"
#include "core/platform/Clock.h"
#include "core/platform/Platform.h"
#include "core/text/Utf.h"
#include "entities/GeometryEntity.h"
#include "entities/brep/BRepEntity.h"
#include "part/AnnotationGeometry.h"
#include "part/CatV5Part.h"
#include "part/StreamCopy.h"

namespace {

// A set of entities in one open-addressed table: no node per entry.
class EntitySet {
public:
  explicit EntitySet(std::size_t expected) { slots_.assign(TableSize(expected), nullptr); }
  // True when the entity was not in the set yet.
  bool Insert(const CCatV5Entity* entity) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    const std::size_t slot = Slot(entity);
    if (slots_[slot] == entity) return false;
    slots_[slot] = entity;
    ++count_;
    return true;
  }
  bool Contains(const CCatV5Entity* entity) const { return entity != nullptr && slots_[Slot(entity)] == entity; }
  std::size_t Size() const { return count_; }

private:
  static std::size_t TableSize(std::size_t expected) {
    std::size_t size = 16;
    while (size < 2 * expected + 2) size *= 2;
    return size;
  }
  // The entity's slot, or the empty slot where it would go.
  std::size_t Slot(const CCatV5Entity* entity) const {
    auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(entity));
    bits = (bits ^ (bits >> 29)) * 0x9E3779B97F4A7C15ull;
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = static_cast<std::size_t>(bits >> 32) & mask;
    while (slots_[i] != nullptr && slots_[i] != entity) i = (i + 1) & mask;
    return i;
  }
  void Grow() {
    std::vector<const CCatV5Entity*> old(TableSize(slots_.size()), nullptr);
    old.swap(slots_);
    count_ = 0;
    for (const CCatV5Entity* entity : old) {
      if (entity != nullptr) Insert(entity);
    }
  }

  std::vector<const CCatV5Entity*> slots_;
  std::size_t count_ = 0;
};

constexpr int kLastRelease = 18;
// Temporary streams go to the output in pieces of at most this many bytes.

// Numbers of the geometry and B-rep containers that vary by release index.
// k1 is 1 + the global block's length (the trailer without the two end bytes
// 80 80 that it holds from V5R12 to V5R20), k2 the model template's length.
struct GeometryReleaseRow {
  int tagLength;             // characters of the release tag
  int k1, k2;                // model constants; k2 is the model template's length
  int bRepHeadByte;          // first byte of the B-rep container
  // The software level of the release: one number per service pack, written as
  // a masked integer in the trailer and in each plane body of the model template.
  int softwareLevel;
  int templateLevelAt[3];    // the level's two bytes (u16) in the three plane bodies; -1 kept as in the block
  int trailerTimeAt;         // u32 seconds of the save in the trailer, or -1
  int trailerIdAt;           // the 16-byte document identifier in the trailer
  int trailerLevelAt;        // the masked level (18, two bytes) in the trailer
};
// Software levels of CATIA-saved parts: V5R19 SP2 3173, V5R20 SP0 3563, V5R21 SP0
// 4074, V5-6R2015 SP0 5802, V5-6R2016 SP4 6909, V5-6R2018 SP0 7575. Releases
// between two of them take the value between them in proportion; the releases
// before V5R19 take 3173, the lowest level known.
constexpr std::array<GeometryReleaseRow, 19> kReleaseRows = {{
    {10, 76, 3687, 10, 3173, {123, 1352, 2581}, 0, 54, 70},    // 0
    {12, 76, 3579, 10, 3173, {123, 1316, 2509}, 0, 54, 70},    // 1
    {18, 76, 3579, 10, 3173, {123, 1316, 2509}, 0, 54, 70},    // 2
    {18, 76, 3579, 10, 3173, {123, 1316, 2509}, 0, 54, 70},    // 3
    {18, 76, 3579, 10, 3173, {123, 1316, 2509}, 0, 54, 70},    // 4
    {18, 76, 3579, 10, 3173, {123, 1316, 2509}, 0, 54, 70},    // 5
    {18, 76, 3579, 10, 3173, {123, 1316, 2509}, 0, 54, 70},    // 6
    {18, 80, 3579, 10, 3173, {123, 1316, 2509}, 4, 58, 74},    // 7
    {18, 80, 3579, 10, 3173, {123, 1316, 2509}, 4, 58, 74},    // 8
    {18, 80, 3579, 10, 3173, {123, 1316, 2509}, 4, 58, 74},    // 9
    {20, 81, 2823, 12, 3563, {-1, -1, -1}, 5, 59, 75},         // 10
    {18, 76, 2187, 13, 4074, {58, 787, 1516}, 0, 54, 70},      // 11
    {16, 73, 2175, 13, 4506, {58, 783, 1508}, -1, 51, 67},     // 12
    {14, 73, 918, 13, 4938, {18, 324, 630}, -1, 51, 67},       // 13
    {13, 73, 918, 15, 5370, {18, 324, 630}, -1, 51, 67},       // 14
    {21, 73, 918, 15, 5802, {18, 324, 630}, -1, 51, 67},       // 15
    {18, 73, 918, 15, 6909, {18, 324, 630}, -1, 51, 67},       // 16
    {21, 73, 918, 15, 7242, {18, 324, 630}, -1, 51, 67},       // 17
    {21, 73, 921, 15, 7575, {18, 325, 632}, -1, 51, 67},       // 18
}};

// Release indexes whose saved parts most often hold 0 as the B-rep head's W
// (V5-6R2016: 149 of 265; the highest scope id at 9, 10, 11, 15 and 18). The
// releases without saved parts take the highest scope id.
constexpr std::array<bool, 19> kBRepHeadWZero = {false, false, false, false, false, false, false,
                                                 false, false, false, false, false, false, false,
                                                 false, false, true,  false, false};

// The per-file bytes after the release tags from V5-6R2015 on: (first, count) ranges.
struct TagTailRange {
  int first, count;
};
constexpr std::array<TagTailRange, 2> kTagTailRanges15 = {{{5, 8}, {0, 0}}};
constexpr std::array<TagTailRange, 2> kTagTailRangesLater = {{{6, 8}, {15, 8}}};

// The flag byte of each default-plane node in the B-rep middle block, by the
// block's length (nodes of 38 and 33 bytes, or 39 and 34 bytes).
constexpr std::array<int, 15> kNodeFlags555 = {21, 59, 97, 135, 173, 206, 244, 282, 320, 358, 391, 429, 467, 505, 543};
constexpr std::array<int, 15> kNodeFlags570 = {21, 60, 99, 138, 177, 211, 250, 289, 328, 367, 401, 440, 479, 518, 557};
// Within each default-plane scope of the B-rep head: the time it was made
// (u32 seconds, u32 microseconds) and its flag byte.
constexpr int kScopeTimeAt = 11;
constexpr int kScopeFlagAt = 25;
// The byte of a scope that an annotation group's one scope holds as 5 (the
// part's three default-plane scopes hold 9, 11 and 13 there).
constexpr int kScopeIndexAt = 21;
constexpr std::uint8_t kAnnotationScopeIndex = 5;
// The object ids of our xy, yz and zx planes in the part container.
constexpr std::array<std::uint32_t, 3> kDefaultPlaneSpecTags = {3, 5, 7};

// The default plane an annotation group's geometry and B-rep streams hold, by
// release: CATIA-saved parts of V5R21 hold the first plane (tags 1 to 33, the
// last tag 33 in the global block), those of V5-6R2016 the second (tags 34 to
// 66, the global block giving 72). Up to V5R20 the first plane's records carry
// the tags 1 to 38 of the model template, whose highest is written. The other
// releases follow the nearest of these.
struct AnnotationPlaneRow {
  int lastRelease;
  int plane;    // 0, 1 or 2: the plane's third of the model template and of the B-rep blocks
  int lastTag;  // the tag of the global block
};
constexpr std::array<AnnotationPlaneRow, 3> kAnnotationPlanes = {{{10, 0, 38}, {15, 0, 33}, {18, 1, 72}}};
constexpr int kAnnotationPlaneRecords = 33;

const AnnotationPlaneRow& AnnotationPlane(int release) {
  for (const AnnotationPlaneRow& row : kAnnotationPlanes) {
    if (release <= row.lastRelease) return row;
  }
  return kAnnotationPlanes.back();
}

// Appends the constant block of the release at its exact length (nothing when
// there is no row).
void AppendBlock(std::vector<std::uint8_t>& out, ConstantBlockId block, int release) {
  const std::string hex = ConstantBlockHex(block, release);
  const std::size_t start = out.size();
  out.resize(start + hex.size() / 2, 0);
  HexToBytes(hex, out.data() + start, hex.size() / 2);
}

void PutU8(std::vector<std::uint8_t>& out, std::uint32_t value) { out.push_back(static_cast<std::uint8_t>(value)); }
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  PutU8(out, value);
  PutU8(out, value >> 8);
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) PutU8(out, value >> (8 * i));
}
void PutText(std::vector<std::uint8_t>& out, const char* text) {
  out.insert(out.end(), text, text + std::strlen(text));
}
void PutBytes(std::vector<std::uint8_t>& out, std::initializer_list<int> bytes) {
  for (int b : bytes) PutU8(out, static_cast<std::uint32_t>(b));
}
void PutHex(std::vector<std::uint8_t>& out, const std::string& hex) {
  const std::size_t start = out.size();
  out.resize(start + hex.size() / 2);
  HexToBytes(hex, out.data() + start, hex.size() / 2);
}
// The entity-stream compact form of the value; its byte count.
int PutCompact(std::vector<std::uint8_t>& out, int value) {
  std::uint8_t buffer[5];
  const int count = EncodeCompactIntTo(value, buffer);
  out.insert(out.end(), buffer, buffer + count);
  return count;
}
int CompactCount(int value) {
  std::vector<std::uint8_t> scratch;
  return PutCompact(scratch, value);
}

// u32 n and the release tag (twice from release index 10).
void PutReleaseTags(std::vector<std::uint8_t>& out, int release) {
  const int tags = release >= 10 ? 2 : 1;
  for (int i = 0; i < tags; ++i) {
    PutU32(out, static_cast<std::uint32_t>(kReleaseRows[static_cast<std::size_t>(release)].tagLength));
    AppendBlock(out, ConstantBlockId::ReleaseTag, release);
  }
}

bool ValidRelease(int release) { return release >= 0 && release <= kLastRelease; }

// Writes the bytes; false unless all of them went out.
bool Put(CCatV5Part& part, const std::vector<std::uint8_t>& bytes) {
  return part.WriteBlock(bytes.data(), bytes.size()) == static_cast<int>(bytes.size());
}
bool PutHexBlock(CCatV5Part& part, const std::string& hex) {
  std::vector<std::uint8_t> bytes;
  PutHex(bytes, hex);
  return Put(part, bytes);
}

// The stream's byte length, rewound to its start; -1 when it cannot be measured.
std::int64_t MeasureStream(std::FILE* stream) {
  if (stream == nullptr || std::fflush(stream) != 0) return -1;
  if (catv5::platform::Seek64(stream, 0, SEEK_END) != 0) return -1;
  const std::int64_t size = catv5::platform::Tell64(stream);
  if (size < 0 || catv5::platform::Seek64(stream, 0, SEEK_SET) != 0) return -1;
  return size;
}

// Closes a copied temporary stream (its buffer goes with it) and removes its
// file (by the UTF-8 path when the plain removal fails); its path is released.
void DiscardTempStream(std::FILE*& stream, std::string& path) {
  if (stream != nullptr) CloseTemporaryFile(stream);
  stream = nullptr;
  if (!path.empty() && catv5::platform::RemoveNarrow(path.c_str()) != 0) catv5::text::RemoveFileUtf8(path.c_str());
  path.clear();
}

// The output position, or -1.
std::int64_t OutputPosition(const CCatV5Part& part) {
  if (part.m_output == nullptr || std::fflush(part.m_output) != 0) return -1;
  return catv5::platform::Tell64(part.m_output);
}

// The four bytes an 8-digit id text spells, appended in text order; false for a
// text that is not 8 hex digits.
bool PutIdText(std::vector<std::uint8_t>& out, const char* text) {
  if (std::strlen(text) != 8) return false;
  for (int i = 0; i < 8; ++i) {
    const char c = text[i];
    const bool digit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    if (!digit) return false;
  }
  std::uint8_t bytes[4];
  HexToBytes(text, bytes, 4);
  out.insert(out.end(), bytes, bytes + 4);
  return true;
}

void PatchBufferU32(std::vector<std::uint8_t>& out, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

void PatchU16(std::vector<std::uint8_t>& out, std::size_t offset, std::uint32_t value) {
  out[offset] = static_cast<std::uint8_t>(value);
  out[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}
void PatchBytes(std::vector<std::uint8_t>& out, std::size_t offset, const std::uint8_t* bytes, std::size_t count) {
  std::copy(bytes, bytes + count, out.begin() + static_cast<std::ptrdiff_t>(offset));
}

// 64-bit FNV-1a of the bytes, from the given basis.
std::uint64_t Fnv1a(const std::uint8_t* bytes, std::size_t count, std::uint64_t basis) {
  std::uint64_t hash = basis;
  for (std::size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3ull;
  return hash;
}

// The 16 bytes of the document identifier that the trailer of the geometry
// container carries, in the form of the container identifiers (four words, most
// significant byte first): the first two words of the document's own identifier,
// the time of the save and a counter, the part's next geometry tag.
std::array<std::uint8_t, 16> TrailerIdentifier(const std::string& documentId, std::uint32_t saved, std::uint32_t counter) {
  std::array<std::uint8_t, 16> id{};
  if (documentId.size() >= 16) HexToBytes(documentId.substr(0, 16), id.data(), 8);
  for (int i = 0; i < 4; ++i) {
    id[8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(saved >> (24 - 8 * i));
    id[12 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(counter >> (24 - 8 * i));
  }
  return id;
}

// The bytes after the release tags that vary per file (from V5-6R2015 on): CATIA
// gives nothing to derive them from, so they are FNV-1a hashes of the document
// identifier of the trailer, which is the file's own, each range from its own basis.
void FillTagTail(std::vector<std::uint8_t>& out, std::size_t start, int release,
                 const std::array<std::uint8_t, 16>& identifier) {
  if (release < 15) return;
  const auto& ranges = release == 15 ? kTagTailRanges15 : kTagTailRangesLater;
  std::uint64_t basis = 0xCBF29CE484222325ull;
  for (const TagTailRange& range : ranges) {
    if (range.count == 0) continue;
    const std::uint64_t hash = Fnv1a(identifier.data(), identifier.size(), basis);
    for (int i = 0; i < range.count; ++i) {
      out[start + static_cast<std::size_t>(range.first + i)] = static_cast<std::uint8_t>(hash >> (8 * (i % 8)));
    }
    basis = hash;
  }
}

// The head of a geometry stream up to its record area (items 1 to 12): 01, the
// stream length (zero here, patched once known), the release tags and the bytes
// after them, the record count, the bodies shown and the record-area header
// with the global-block and record-area lengths.
void AppendGeometryHead(std::vector<std::uint8_t>& head, int r, int recordCount, const std::vector<std::uint32_t>& shown,
                        bool axes, std::uint32_t globalLength, std::uint32_t areaLength,
                        const std::array<std::uint8_t, 16>& identifier) {
  PutU8(head, 0x01);
  PutU32(head, 0);
  PutReleaseTags(head, r);
  const std::size_t tagTail = head.size();
  AppendBlock(head, ConstantBlockId::TagTail, r);
  FillTagTail(head, tagTail, r, identifier);
  if (r >= 13) PutU32(head, static_cast<std::uint32_t>(CompactCount(recordCount) + 1));
  PutCompact(head, recordCount);
  if (r >= 13) PutU8(head, 0x00);
  // The bodies shown, as masked integers (from release index 2).
  if (r >= 2) {
    PutCompact(head, static_cast<int>(shown.size()));
    for (std::uint32_t tag : shown) PutCompact(head, static_cast<int>(tag));
  }
  if (r >= 17) PutU8(head, 0x00);
  PutU16(head, axes ? 279 : 23);
  if (r <= 9) {
    PutBytes(head, {0xE5, 0x0D, 0x06, 0x01, 0x00});
  } else {
    PutBytes(head, {0xA8, 0x06, 0x7A});
  }
  PutU32(head, globalLength);
  PutU32(head, areaLength);
}

// The global block (items 14 to 16): 0x80, the last tag as a masked integer and
// the trailer with the time of the save, the document identifier and the
// software level of the release.
void AppendGlobalBlock(std::vector<std::uint8_t>& tail, int r, int lastTag, std::uint32_t saved,
                       const std::array<std::uint8_t, 16>& identifier) {
  const GeometryReleaseRow& row = kReleaseRows[static_cast<std::size_t>(r)];
  PutU8(tail, 0x80);
  PutCompact(tail, lastTag);
  const std::size_t trailer = tail.size();
  AppendBlock(tail, ConstantBlockId::Trailer, r);
  if (row.trailerTimeAt >= 0) PatchBufferU32(tail, trailer + static_cast<std::size_t>(row.trailerTimeAt), saved);
  PatchBytes(tail, trailer + static_cast<std::size_t>(row.trailerIdAt), identifier.data(), identifier.size());
  tail[trailer + static_cast<std::size_t>(row.trailerLevelAt)] = 0x18;
  PatchU16(tail, trailer + static_cast<std::size_t>(row.trailerLevelAt) + 1, static_cast<std::uint32_t>(row.softwareLevel));
}

// A storage property taken from its block, with the container identifier (bytes
// 213 to 228) of the storage's own name.
void AppendStorageProperty(std::vector<std::uint8_t>& out, ConstantBlockId block, int release, const char* identifier) {
  const std::size_t start = out.size();
  AppendBlock(out, block, release);
  const std::array<std::uint8_t, 16> bytes = IdentifierBytes(identifier);
  if (out.size() - start >= 229) PatchBytes(out, start + 213, bytes.data(), bytes.size());
  // Byte 0 is the one every storage property of the file begins with.
  const std::string head = ConstantBlockHex(ConstantBlockId::StoragePropertyHead, release);
  if (out.size() > start && head.size() >= 2) {
    std::uint8_t first = 0;
    HexToBytes(head.substr(0, 2), &first, 1);
    out[start] = first;
  }
}

// The tags of the default-plane bodies in the model template of the release.
std::array<std::uint32_t, 3> PlaneBodies(int release) {
  if (release >= 11) return {2, 35, 68};
  return {3, 41, 79};
}

// The bodies shown, which the geometry header and the see-body data list: the
// three default-plane bodies unless the planes are off, then every entity with a
// geometry id whose show flag is 1, in id order. False when an id text is not
// 8 hex digits.
bool ShownBodies(CCatV5Part& part, std::vector<std::uint32_t>& tags) {
  tags.clear();
  if (part.m_defaultPlanesOff == 0) {
    for (std::uint32_t plane : PlaneBodies(part.m_releaseIndex)) tags.push_back(plane);
  }
  bool wellFormed = true;
  std::vector<std::uint8_t> bytes;
  for (const auto& [id, entity] : part.m_entities) {
    if (entity == nullptr || !part.m_entities.NamesGeometryId(id)) continue;
    char* text = entity->GetGeometryIdText();
    if (text == nullptr) continue;
    if (entity->m_show == 1) {
      bytes.clear();
      if (PutIdText(bytes, text)) {
        tags.push_back(std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
                       std::uint32_t{bytes[3]} << 24);
      } else {
        wellFormed = false;
      }
    }
    std::free(text);
  }
  return wellFormed;
}

// Storage blocks of the geometry and B-rep containers.
constexpr const char* kGeometryStreamName = "Cont_f04075b5_52c_4163d933_286";
constexpr const char* kBRepStreamName = "Cont_f04075b5_52c_4163d934_288";
constexpr std::size_t kStorageBlockLength = 142;
constexpr const char* kGeometryIdentifier = "F04075B5 0000052C 4163D933 00000286";
constexpr const char* kBRepIdentifier = "F04075B5 0000052C 4163D934 00000288";
constexpr std::size_t kStoragePropertyLength = 240;

}  // namespace

GeometryRun::GeometryRun(CCatV5Part& part) : part_(part) {
  if (part_.m_geometryRun != nullptr) return;
  bytes_.reset(new (std::nothrow) GeometryRecordBytes);
  if (bytes_ == nullptr) return;
  part_.m_geometryRun = bytes_.get();
  owner_ = true;
}

GeometryRun::~GeometryRun() {
  if (!owner_) return;
  part_.m_geometryRun = nullptr;
  if (bytes_->used != 0) part_.WriteGeometryRaw(bytes_->data, bytes_->used);
}

namespace {

// Geometry records are little-endian whatever the file's byte-order state; the
// part's write-ahead mode is set for the same span.
class GeometryWriteScope {
public:
  GeometryWriteScope(CCatV5Part& part, std::uint8_t mode) : part_(part), swap_(part.m_swap) {
    part_.m_swap = 0;
    part_.m_writeAheadMode = mode;
  }
  ~GeometryWriteScope() {
    part_.m_swap = swap_;
    part_.m_writeAheadMode = 0;
  }
  GeometryWriteScope(const GeometryWriteScope&) = delete;
  GeometryWriteScope& operator=(const GeometryWriteScope&) = delete;

private:
  CCatV5Part& part_;
  std::uint8_t swap_;
};

}  // namespace

int CCatV5Part::FlushWriteQueue(int ownFirstId) {
  int written = 0;
  // Inside an axis system's or named plane's creation the body being made goes
  // on: what is written of it (the queued ids below the entity's own) is noted
  // as a run, as a write ahead is. With nothing made since the mark, the mark
  // moves past the entity, as after a body.
  const bool keepsBody = ownFirstId > 0 && m_releaseIndex < 10 && m_bodyStart.streamEnd >= 0 &&
                         m_entities.lower_bound(m_bodyStart.nextTag) != m_entities.lower_bound(ownFirstId);
  const std::int64_t begin = keepsBody ? GeometryStreamEnd() : -1;
  std::int64_t ownAt = -1;
  bool others = !m_writeQueue.InIdOrder();
  {
    const GeometryWriteScope scope(*this, 0);
    const GeometryRun run(*this);
    auto write = [&](int id) {
      CCatV5Entity* entity = m_entities.Find(id);
      if (entity == nullptr) return;
      if (keepsBody && ownAt < 0) {
        if (id >= ownFirstId) {
          ownAt = GeometryStreamEnd();
        } else if (id < m_bodyStart.nextTag || !IsBodyMaterialType(m_entities.TypeOf(id))) {
          others = true;
        }
      }
      entity->WriteGeometryRecord();
      ++written;
    };
    // In id order the queue's bits give the ids without a list of them all.
    if (m_writeQueue.InIdOrder()) {
      m_writeQueue.TakeUnwrittenInOrder(write);
    } else {
      for (int id : m_writeQueue.TakeUnwritten()) write(id);
    }
  }
  // The records written ahead give up the data blocks they kept, as those
  // written now did.
  if (!m_keptDataRuns.empty()) {
    const GeometryWriteScope scope(*this, 2);
    for (const auto& [first, last] : m_keptDataRuns) {
      for (int id = first; id <= last; ++id) {
        CCatV5Entity* entity = m_entities.Find(id);
        if (entity != nullptr && entity->ObjectsToWrite() == 0) entity->WriteGeometryRecord();
      }
    }
    std::vector<std::pair<int, int>>().swap(m_keptDataRuns);
  }
  m_writeAheadMark = WriteAheadMark{};
  if (!keepsBody) {
    MarkBodyStart();
    return written;
  }
  BodyStartMark& mark = m_bodyStart;
  if (ownAt < 0) ownAt = GeometryStreamEnd();
  if (others) {
    mark.runsKnown = false;
  } else {
    NoteAheadRun(begin, ownAt);
  }
  mark.interleaved = true;
  try {
    mark.ownIds.emplace_back(ownFirstId, m_geometryNumbers[kNextTag]);
  } catch (const std::bad_alloc&) {
    // Without the entity's ids the body's entities cannot be told from its own.
    mark.streamEnd = -1;
  }
  mark.expectedEnd = GeometryStreamEnd();
  return written;
}

std::int64_t CCatV5Part::GeometryStreamEnd() const {
  if (m_geometryStream == nullptr) return -1;
  const std::int64_t at = catv5::platform::Tell64(m_geometryStream);
  if (at < 0) return -1;
  return at + static_cast<std::int64_t>(m_geometryRun != nullptr ? m_geometryRun->used : 0);
}

void CCatV5Part::MarkBodyStart() {
  BodyStartMark& mark = m_bodyStart;
  mark.nextTag = m_geometryNumbers[kNextTag];
  mark.objectCount = m_geometryNumbers[kObjectCount];
  mark.geometryTag = m_geometryTag;
  mark.lastEdgeCurveId = m_lastEdgeCurveId;
  mark.lastEdgeCurveOrPointId = m_lastEdgeCurveOrPointId;
  mark.droppedLength = m_droppedRecordLength;
  mark.linkKinds = m_linkKinds.size();
  mark.linkEntries = m_linkEntries.size();
  // Only the releases that limit a scope's nodes refuse a body for it.
  mark.streamEnd = m_releaseIndex < 10 ? GeometryStreamEnd() : -1;
  mark.expectedEnd = mark.streamEnd;
  mark.interleaved = false;
  mark.aheadRuns.clear();
  mark.runsKnown = mark.streamEnd >= 0;
  mark.ownIds.clear();
}

void CCatV5Part::NoteAheadRun(std::int64_t begin, std::int64_t end) {
  BodyStartMark& mark = m_bodyStart;
  if (!mark.runsKnown) return;
  if (begin < 0 || end < begin) {
    mark.runsKnown = false;
    return;
  }
  if (end == begin) return;
  if (!mark.aheadRuns.empty() && mark.aheadRuns.back().second == begin) {
    mark.aheadRuns.back().second = end;
    return;
  }
  try {
    mark.aheadRuns.emplace_back(begin, end);
  } catch (const std::bad_alloc&) {
    mark.runsKnown = false;
  }
}

void CCatV5Part::TrimAheadRuns(std::int64_t end) {
  auto& runs = m_bodyStart.aheadRuns;
  while (!runs.empty() && runs.back().first >= end) runs.pop_back();
  if (!runs.empty() && runs.back().second > end) runs.back().second = end;
}

namespace {

// A number's four bytes, least significant first.
std::uint32_t LoadLittleEndian32(const std::uint8_t* in) {
  return std::uint32_t{in[0]} | std::uint32_t{in[1]} << 8 | std::uint32_t{in[2]} << 16 | std::uint32_t{in[3]} << 24;
}

// The stream's bytes through one buffer, by position (the stream's own
// position and buffer are left alone).
class PositionedBytes {
public:
  PositionedBytes(std::FILE* stream, std::uint8_t* buffer, std::size_t size)
      : stream_(stream), buffer_(buffer), size_(size) {}
  // The n bytes at `at` (n at most the buffer's size), reading up to `limit`
  // when they are not in the buffer yet; null when they cannot be read.
  const std::uint8_t* At(std::int64_t at, std::size_t n, std::int64_t limit) {
    if (at < start_ || at + static_cast<std::int64_t>(n) > start_ + static_cast<std::int64_t>(held_)) {
      const std::int64_t room = std::min<std::int64_t>(static_cast<std::int64_t>(size_), limit - at);
      if (room < static_cast<std::int64_t>(n)) return nullptr;
      if (!catv5::platform::ReadAt64(stream_, at, buffer_, static_cast<std::size_t>(room))) return nullptr;
      start_ = at;
      held_ = static_cast<std::size_t>(room);
    }
    return buffer_ + (at - start_);
  }

private:
  std::FILE* stream_;
  std::uint8_t* buffer_;
  std::size_t size_;
  std::int64_t start_ = 0;
  std::size_t held_ = 0;
};

}  // namespace

GeometryRunsCut CCatV5Part::CutGeometryRuns(const std::vector<std::pair<std::int64_t, std::int64_t>>& runs,
                                            int firstTag, int lastTag) {
  GeometryRunsCut result;
  // Only the releases whose record headers carry the whole tag (13 bytes: type,
  // 0D, pair byte, u16 type word, u32 body length, u32 tag) are walked.
  constexpr std::size_t kHeader = 13;
  if (m_releaseIndex > 9 || GeometryHeaderSize(m_releaseIndex) != static_cast<int>(kHeader)) return result;
  if (m_geometryStream == nullptr || m_geometryRun != nullptr || std::fflush(m_geometryStream) != 0) return result;
  const std::int64_t end = catv5::platform::Tell64(m_geometryStream);
  if (end < 0) return result;
  std::int64_t previous = 0;
  for (const auto& [first, last] : runs) {
    if (first < previous || last <= first || last > end) return result;
    previous = last;
  }
  if (runs.empty()) {
    result.checked = result.moved = true;
    return result;
  }
  constexpr std::size_t kBufferSize = 256 * 1024;
  const std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[kBufferSize]);
  if (buffer == nullptr) return result;

  // First every run is walked: whole records of the tags given, or nothing changes.
  PositionedBytes bytes(m_geometryStream, buffer.get(), kBufferSize);
  int records = 0;
  std::int64_t cut = 0;
  for (const auto& [first, last] : runs) {
    std::int64_t at = first;
    while (at < last) {
      const std::uint8_t* header = bytes.At(at, kHeader, last);
      if (header == nullptr || header[1] != 0x0D) return result;
      const std::uint32_t length = LoadLittleEndian32(header + 5);
      const std::uint32_t tag = LoadLittleEndian32(header + 9);
      if (tag < static_cast<std::uint32_t>(firstTag) || tag > static_cast<std::uint32_t>(lastTag)) return result;
      at += static_cast<std::int64_t>(kHeader) + length;
      ++records;
    }
    if (at != last) return result;
    cut += last - first;
  }
  result.checked = true;
  result.records = records;
  result.bytes = cut;

  // Then what stands between and after the runs moves down over them.
  std::int64_t to = runs.front().first;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    std::int64_t from = runs[i].second;
    const std::int64_t until = i + 1 < runs.size() ? runs[i + 1].first : end;
    while (from < until) {
      const auto n = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(kBufferSize), until - from));
      if (!catv5::platform::ReadAt64(m_geometryStream, from, buffer.get(), n) ||
          !catv5::platform::WriteAt64(m_geometryStream, to, buffer.get(), n)) {
        return result;
      }
      from += static_cast<std::int64_t>(n);
      to += static_cast<std::int64_t>(n);
    }
  }
  result.moved = catv5::platform::TruncateStream(m_geometryStream, to);
  return result;
}

int CCatV5Part::WriteQueueAhead(const WriteAheadRules& rules) {
  if (!m_writeQueue.InIdOrder() || m_geometryStream == nullptr) return 0;
  // The ids of the bit form are dense: their types stand in the map's index.
  auto bit = [](int type) { return type >= 0 && type < 128 ? static_cast<std::size_t>(type) : std::size_t{0}; };
  if (!m_writeQueue.VisitUnwritten([&](int id) { return rules.writable[bit(m_entities.TypeOf(id))]; })) return 0;
  // The mark belongs to one build start and last point: a new one starts afresh.
  const int start = m_buildStartRecorded != 0 ? m_buildStartId : 0;
  const int lastPoint = m_lastPointOnEdgeCurveId;
  WriteAheadMark& mark = m_writeAheadMark;
  if (mark.buildStartId != start || mark.lastPointId != lastPoint) {
    mark = WriteAheadMark{};
    mark.buildStartId = start;
    mark.lastPointId = lastPoint;
    mark.start.countFrom = start;
    mark.start.cutFrom = start + 1;
    mark.discard.countFrom = mark.discard.cutFrom = lastPoint + 2;
  }
  const bool cuts[2] = {start != 0, lastPoint != 0};
  WriteAheadCut* marks[2] = {&mark.start, &mark.discard};
  // A body that may still be refused for its node count takes these records
  // back only when nothing else went to "cgm" since the last of them.
  const bool tracksBody = m_releaseIndex < 10;
  const std::int64_t aheadBegin = tracksBody ? GeometryStreamEnd() : -1;
  if (tracksBody && (m_bodyStart.expectedEnd < 0 || aheadBegin != m_bodyStart.expectedEnd)) {
    m_bodyStart.interleaved = true;
  }
  int written = 0;
  {
    const GeometryWriteScope scope(*this, 1);
    const GeometryRun run(*this);
    // The first id from which a cut not yet placed begins.
    auto nextCut = [&] {
      int next = std::numeric_limits<int>::max();
      for (int k = 0; k < 2; ++k) {
        if (cuts[k] && !marks[k]->set) next = std::min(next, marks[k]->cutFrom);
      }
      return next;
    };
    int pendingCut = nextCut();
    m_writeQueue.VisitUnwritten([&](int id) {
      if (id >= pendingCut) {
        for (int k = 0; k < 2; ++k) {
          WriteAheadCut& cut = *marks[k];
          if (!cuts[k] || cut.set || id < cut.cutFrom) continue;
          const std::int64_t at = catv5::platform::Tell64(m_geometryStream);
          cut.set = true;
          cut.offset = at < 0 ? -1 : at + static_cast<std::int64_t>(m_geometryRun != nullptr ? m_geometryRun->used : 0);
          cut.geometryTag = m_geometryTag;
          cut.droppedLength = m_droppedRecordLength;
        }
        pendingCut = nextCut();
      }
      CCatV5Entity* entity = m_entities.Find(id);
      if (entity == nullptr) return true;
      const int objects = static_cast<int>(entity->ObjectsToWrite());
      if (objects == 0) return true;
      for (int k = 0; k < 2; ++k) {
        if (cuts[k] && id >= marks[k]->countFrom) marks[k]->objects += objects;
      }
      entity->WriteGeometryRecord();
      ++written;
      if (rules.droppable[bit(entity->m_typeCode)] && id >= rules.firstDroppableId && entity->HandleOwns() == nullptr &&
          entity->m_recordLength >= 0 && m_entities.DropObject(id)) {
        m_droppedRecordLength += entity->m_recordLength;
        delete entity;
      } else if (!m_keptDataRuns.empty() && m_keptDataRuns.back().second + 1 == id) {
        m_keptDataRuns.back().second = id;
      } else {
        m_keptDataRuns.emplace_back(id, id);
      }
      return true;
    });
    m_writeQueue.MarkAllWritten();
  }
  if (tracksBody) {
    m_bodyStart.expectedEnd = GeometryStreamEnd();
    NoteAheadRun(aheadBegin, m_bodyStart.expectedEnd);
  }
  return written;
}

// The refusal's cut holds while the build start is the mark's; the discard's
// while the last point on an edge curve is too.
bool CCatV5Part::WriteAheadCutHolds(bool discard) const {
  const WriteAheadMark& mark = m_writeAheadMark;
  if (mark.buildStartId != (m_buildStartRecorded != 0 ? m_buildStartId : 0)) return false;
  if (!discard) return mark.buildStartId != 0;
  return mark.lastPointId != 0 && mark.lastPointId == m_lastPointOnEdgeCurveId;
}

int CCatV5Part::ObjectsWrittenAheadFrom(int firstId) const {
  const WriteAheadMark& mark = m_writeAheadMark;
  if (WriteAheadCutHolds(false) && firstId == mark.start.countFrom) return mark.start.objects;
  if (WriteAheadCutHolds(true) && firstId == mark.discard.countFrom) return mark.discard.objects;
  return 0;
}

void CCatV5Part::TakeBackWrittenAhead(bool discard) {
  WriteAheadMark& mark = m_writeAheadMark;
  if (!WriteAheadCutHolds(discard)) {
    // A refusal ends the build: its mark goes whatever it held.
    if (!discard) mark = WriteAheadMark{};
    return;
  }
  WriteAheadCut& cut = discard ? mark.discard : mark.start;
  if (cut.set) {
    // A stream that cannot be cut back fails the save (its length then differs
    // from the records' sum).
    const bool onlyAhead = m_bodyStart.expectedEnd >= 0 && GeometryStreamEnd() == m_bodyStart.expectedEnd;
    if (cut.offset >= 0) catv5::platform::TruncateStream(m_geometryStream, cut.offset);
    if (m_releaseIndex < 10) {
      if (onlyAhead && cut.offset >= m_bodyStart.streamEnd) m_bodyStart.expectedEnd = cut.offset;
      else m_bodyStart.interleaved = true;
      if (cut.offset >= 0) TrimAheadRuns(cut.offset);
      else m_bodyStart.runsKnown = false;
    }
    m_geometryTag = cut.geometryTag;
    m_droppedRecordLength = cut.droppedLength;
    // The deleted entities' ids leave the runs: a later entity may take the id again.
    while (!m_keptDataRuns.empty() && m_keptDataRuns.back().first >= cut.cutFrom) m_keptDataRuns.pop_back();
    if (!m_keptDataRuns.empty() && m_keptDataRuns.back().second >= cut.cutFrom) {
      m_keptDataRuns.back().second = cut.cutFrom - 1;
    }
  }
  if (!discard) {
    mark = WriteAheadMark{};
    return;
  }
  // The refusal's count keeps what the discard left; nothing is written ahead
  // from the discard's first id on any more.
  mark.start.objects -= mark.discard.objects;
  mark.discard.set = false;
  mark.discard.objects = 0;
}

int CCatV5Part::WriteGeometryStream() {
  const int r = m_releaseIndex;
  if (!ValidRelease(r) || m_output == nullptr || m_geometryStream == nullptr) return kSaveStepFailed;
  m_swap = 0;
  const GeometryReleaseRow& row = kReleaseRows[static_cast<std::size_t>(r)];
  // The release tag and model template blocks must have the lengths written before them.
  if (ConstantBlockLength(ConstantBlockId::ReleaseTag, r) != row.tagLength ||
      ConstantBlockLength(ConstantBlockId::ModelTemplate, r) != row.k2) {
    return kSaveStepFailed;
  }

  // G: the bytes the entities wrote to "cgm"; the stream must hold exactly that.
  std::int64_t g = m_droppedRecordLength;
  for (const auto& [id, entity] : m_entities) {
    if (entity == nullptr) continue;
    if (entity->m_recordLength < 0) return kSaveStepFailed;
    g += entity->m_recordLength;
  }
  const std::int64_t measured = MeasureStream(m_geometryStream);
  if (measured < 0 || measured != g) return kSaveStepFailed;

  const std::string storageBlock =
      StorageBlock(19, {{21, "CATStorageProperty"}, {20, kGeometryStreamName}});
  std::vector<std::uint8_t> storageProperty;
  AppendStorageProperty(storageProperty, ConstantBlockId::GeometryStorageProperty, r, kGeometryIdentifier);
  const std::size_t propertyLength = kStoragePropertyLength;
  if (storageProperty.size() != propertyLength || storageBlock.size() != 2 * kStorageBlockLength) {
    return kSaveStepFailed;
  }
  std::vector<std::uint32_t> shown;
  if (!ShownBodies(*this, shown)) return kSaveStepFailed;

  // The time of the save and the document identifier of the trailer, which the
  // bytes after the release tags are derived from.
  auto& clock = catv5::platform::GetClock();
  const auto saved = static_cast<std::uint32_t>(static_cast<std::uint64_t>(clock.Now()));
  const std::array<std::uint8_t, 16> identifier =
      TrailerIdentifier(m_idA, saved, static_cast<std::uint32_t>(m_geometryNumbers[kNextTag]));

  const int first = m_geometryNumbers[kNextTag] - 1;
  const int c1 = CompactCount(first);
  const bool axes = !m_axisSystemRecords.empty();

  if (g > std::numeric_limits<std::uint32_t>::max() - static_cast<std::int64_t>(row.k2)) return kSaveStepFailed;
  // Items 1 to 12, with the model template's records after them.
  std::vector<std::uint8_t> head;
  AppendGeometryHead(head, r, m_geometryNumbers[kObjectCount], shown, axes,
                     static_cast<std::uint32_t>(c1 + row.k1), static_cast<std::uint32_t>(g + row.k2), identifier);
  const std::size_t model = head.size();
  AppendBlock(head, ConstantBlockId::ModelTemplate, r);
  for (int at : row.templateLevelAt) {
    if (at >= 0) PatchU16(head, model + static_cast<std::size_t>(at), static_cast<std::uint32_t>(row.softwareLevel));
  }

  // Items 14 to 17.
  std::vector<std::uint8_t> tail;
  AppendGlobalBlock(tail, r, first, saved, identifier);
  if (axes) {
    const bool late = r >= 13;
    const int a = static_cast<int>(m_axisSystemRecords.size());
    const int ca = CompactCount(a);
    std::uint32_t s = static_cast<std::uint32_t>(ca);
    std::uint32_t lateSum = 0;
    for (const auto& [key, record] : m_axisSystemRecords) {
      s += late ? record.length : record.length + 12;
      lateSum += record.length - 4;
    }
    s += late ? 12 : 4;
    PutU32(tail, 0);
    PutU16(tail, 700);
    PutU16(tail, 179);
    PutU32(tail, late ? 57 : 60);
    PutU8(tail, 0x81);
    PutU32(tail, 1);
    PutU16(tail, 701);
    PutU16(tail, 179);
    PutU32(tail, late ? 44 : 47);
    PutU32(tail, 10);
    PutText(tail, "CATCGMBODY");
    PutU32(tail, 25);
    PutText(tail, "CATCGMCoordSystemBodyAttr");
    if (late) {
      PutU8(tail, 5);
    } else {
      PutU32(tail, 1);
    }
    PutU32(tail, 0);
    PutU16(tail, 702);
    PutU16(tail, 179);
    PutU32(tail, s);
    PutCompact(tail, a);
    PutU32(tail, static_cast<std::uint32_t>(a));
    if (late) PutU32(tail, lateSum);
    for (const auto& [key, record] : m_axisSystemRecords) {
      if (!late) {
        PutU32(tail, record.value);
        PutU16(tail, record.first);
        PutU16(tail, record.second);
        PutU32(tail, record.length);
      }
      PutU8(tail, record.byte);
      PutHex(tail, record.hex);
    }
    if (late) {
      PutU32(tail, static_cast<std::uint32_t>(4 * a));
      for (const auto& [key, record] : m_axisSystemRecords) PutBytes(tail, {0x02, static_cast<int>((record.length - 4) & 0xFF), 0x59, 0xC1});
    }
  }
  if (r >= 11) PutBytes(tail, {0x01, 0x01, 0x00, 0x00, 0x00, 0x80, 0x01, 0x01, 0x00, 0x00, 0x00, 0x80});

  const std::int64_t length = static_cast<std::int64_t>(head.size() - 5) + g + static_cast<std::int64_t>(tail.size());
  const std::int64_t total = length + 5 + static_cast<std::int64_t>(propertyLength + kStorageBlockLength);
  if (length + 5 > std::numeric_limits<std::int32_t>::max() ||
      static_cast<std::int64_t>(m_runningLength) + total > std::numeric_limits<std::uint32_t>::max()) {
    return kSaveStepFailed;
  }
  PatchBufferU32(head, 1, static_cast<std::uint32_t>(length));

  const std::int64_t start = OutputPosition(*this);
  if (start < 0) return kSaveStepFailed;
  if (!Put(*this, head) || !CopyStream(*this, m_geometryStream, g) || !Put(*this, tail) ||
      !Put(*this, storageProperty) || !PutHexBlock(*this, storageBlock)) {
    return kSaveStepFailed;
  }
  if (OutputPosition(*this) != start + total) return kSaveStepFailed;
  DiscardTempStream(m_geometryStream, m_tempPaths[static_cast<int>(PartTempStream::Cgm)]);
  StreamSize(kGeometryContainerSize) = static_cast<int>(length + 5);
  m_runningLength += static_cast<std::uint32_t>(total);
  return 0;
}

int CCatV5Part::WriteBRepStreams() {
  const int r = m_releaseIndex;
  if (!ValidRelease(r) || m_output == nullptr || m_objectStream1 == nullptr || m_objectStream2 == nullptr) {
    return kSaveStepFailed;
  }
  const std::int64_t size1 = MeasureStream(m_objectStream1);
  const std::int64_t size2 = MeasureStream(m_objectStream2);
  if (size1 < 0 || size2 < 0) return kSaveStepFailed;

  // W: what most CATIA-saved parts of the release hold: the highest scope id
  // (the part's last scope's, or the third default-plane scope's in a part
  // without scopes), or 0 where most of them hold 0 (V5-6R2016).
  std::vector<std::uint8_t> planes;
  AppendBlock(planes, ConstantBlockId::BRepHead, r);
  std::uint32_t highest = m_highestScopeId;
  const std::size_t thirdScope = 2 * (planes.size() / 3);
  if (planes.size() >= thirdScope + 6) {
    std::uint32_t planeScope = 0;
    for (int i = 0; i < 4; ++i) planeScope |= std::uint32_t{planes[thirdScope + 2 + static_cast<std::size_t>(i)]} << (8 * i);
    highest = std::max(highest, planeScope);
  }
  std::vector<std::uint8_t> first;
  PutU8(first, static_cast<std::uint32_t>(kReleaseRows[static_cast<std::size_t>(r)].bRepHeadByte));
  PutBytes(first, {0x00, 0x01});
  PutU32(first, kBRepHeadWZero[static_cast<std::size_t>(r)] ? 0u : highest);
  PutU32(first, static_cast<std::uint32_t>(m_geometryNumbers[kScopeTotal] + 3));
  // The three default-plane scopes: each made at the time of the save, and
  // flagged 1 (as their nodes) exactly when the planes are shown.
  const std::uint8_t planeFlag = m_defaultPlanesOff == 0 ? 1 : 0;
  auto& clock = catv5::platform::GetClock();
  const auto made = static_cast<std::uint32_t>(static_cast<std::uint64_t>(clock.Now()));
  const std::uint32_t microseconds = (clock.Milliseconds() % 1000) * 1000;
  const std::size_t head = first.size();
  AppendBlock(first, ConstantBlockId::BRepHead, r);
  const std::size_t scope = (first.size() - head) / 3;
  for (std::size_t k = 0; k < 3 && scope > kScopeFlagAt; ++k) {
    PatchBufferU32(first, head + k * scope + kScopeTimeAt, made);
    PatchBufferU32(first, head + k * scope + kScopeTimeAt + 4, microseconds);
    // Each scope names its plane's feature: CATIA's parts number the planes
    // 9, 11 and 13, ours 3, 5 and 7 (9 is our main body).
    PatchBufferU32(first, head + k * scope + kScopeIndexAt, kDefaultPlaneSpecTags[k]);
    first[head + k * scope + kScopeFlagAt] = planeFlag;
  }

  std::vector<std::uint8_t> middle;
  PutU32(middle, static_cast<std::uint32_t>(m_geometryNumbers[kNodeTotal]));
  AppendBlock(middle, ConstantBlockId::BRepMiddle, r);
  const std::size_t nodes = middle.size() - 4;
  if (nodes == 555 || nodes == 570) {
    for (int at : nodes == 555 ? kNodeFlags555 : kNodeFlags570) middle[4 + static_cast<std::size_t>(at)] = planeFlag;
  }

  std::vector<std::uint8_t> closing;
  AppendBlock(closing, ConstantBlockId::BRepClosing, r);
  AppendStorageProperty(closing, ConstantBlockId::BRepStorageProperty, r, kBRepIdentifier);
  PutHex(closing, StorageBlock(22, {{24, "CATStorageProperty"}, {23, kBRepStreamName}}));

  const std::int64_t counter1 = static_cast<std::int64_t>(first.size()) + size1;
  const std::int64_t counter2 = static_cast<std::int64_t>(middle.size() + closing.size()) + size2;
  if (counter1 > std::numeric_limits<std::int32_t>::max() || counter2 > std::numeric_limits<std::int32_t>::max() ||
      static_cast<std::int64_t>(m_runningLength) + counter1 + counter2 > std::numeric_limits<std::uint32_t>::max()) {
    return kSaveStepFailed;
  }
  const std::int64_t start = OutputPosition(*this);
  if (start < 0) return kSaveStepFailed;
  if (!Put(*this, first) || !CopyStream(*this, m_objectStream1, size1) || !Put(*this, middle) ||
      !CopyStream(*this, m_objectStream2, size2) || !Put(*this, closing)) {
    return kSaveStepFailed;
  }
  if (OutputPosition(*this) != start + counter1 + counter2) return kSaveStepFailed;
  DiscardTempStream(m_objectStream1, m_tempPaths[static_cast<int>(PartTempStream::Mfb1)]);
  DiscardTempStream(m_objectStream2, m_tempPaths[static_cast<int>(PartTempStream::Mfb2)]);
  StreamSize(kBRepCounter1) = static_cast<int>(counter1);
  StreamSize(kBRepCounter2) = static_cast<int>(counter2);
  m_runningLength += static_cast<std::uint32_t>(counter1 + counter2);
  return 0;
}

int CCatV5Part::BuildSeeBodyStream() {
  // Five u32-counted lists of u32 tags: the bodies shown (as in the geometry
  // header), then four empty lists, of which the see-body container's blocks
  // bring the last two.
  std::vector<std::uint32_t> shown;
  if (!ShownBodies(*this, shown)) return kSaveStepFailed;
  std::vector<std::uint8_t> buffer;
  buffer.reserve(4 * (shown.size() + 5));
  PutU32(buffer, static_cast<std::uint32_t>(shown.size()));
  for (std::uint32_t tag : shown) PutU32(buffer, tag);
  PutU32(buffer, 0);
  PutU32(buffer, 0);
  m_streamBuffer = std::move(buffer);
  return 0;
}

int CCatV5Part::BuildBRepModeStream() {
  std::vector<std::uint8_t> buffer;
  PutU32(buffer, 2);
  PutU32(buffer, 0);
  PutU32(buffer, 2);
  buffer.resize(40, 0);
  std::uint32_t count = 0;
  bool wellFormed = true;
  // The B-rep-mode data is the last reader of the entities: each is deleted once
  // and leaves the registries, so nothing keeps a pointer to a freed entity.
  // The parked and visual entries (few) that stand for entities deleted here
  // leave their registries; their pointers are only compared. Everything that
  // allocates comes before the entities are marked.
  EntitySet others(m_parkedEntities.size() + m_visualData.size());
  for (const auto& entry : m_parkedEntities) others.Insert(entry.second);
  for (const auto& entry : m_visualData) others.Insert(entry.second);
  EntitySet deleted(others.Size());
  std::vector<CCatV5Entity*> entities;
  entities.reserve(m_entities.size());
  CollectDistinct(m_entities.begin(), m_entities.end(), entities);
  for (CCatV5Entity* entity : entities) {
    if (others.Size() != 0 && others.Contains(entity)) deleted.Insert(entity);
  }
  for (CCatV5Entity* entity : entities) {
    if (char* text = entity->GetSpecIdText(); text != nullptr) {
      if (count == 0) buffer.resize(56, 0);
      if (PutIdText(buffer, text)) {
        ++count;
      } else {
        wellFormed = false;
      }
      std::free(text);
    }
    delete entity;
  }
  m_entities.clear();
  for (auto it = m_parkedEntities.begin(); it != m_parkedEntities.end();) {
    it = deleted.Contains(it->second) ? m_parkedEntities.erase(it) : std::next(it);
  }
  for (auto it = m_visualData.begin(); it != m_visualData.end();) {
    it = deleted.Contains(it->second) ? m_visualData.erase(it) : std::next(it);
  }
  if (!wellFormed) return kSaveStepFailed;
  if (count > 0) {
    static constexpr std::uint8_t kWithIds[40] = {
        0x01, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF,
        0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00,
        0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x39, 0x2A, 0x00, 0x00};
    std::copy(std::begin(kWithIds), std::end(kWithIds), buffer.begin() + 12);
    PatchBufferU32(buffer, 52, count);
    PutU32(buffer, count);
    for (std::uint32_t i = 0; i < count; ++i) PutU32(buffer, 15);
  }
  m_streamBuffer = std::move(buffer);
  return 0;
}

int CCatV5Part::WriteStdStream() {
  m_swap = 0;
  if (m_output == nullptr || m_stdValueRecords.size() != 485 || m_stdLayersRecord.size() != 52 ||
      m_stdLayersFiltersRecord.size() != 66) {
    return kSaveStepFailed;
  }
  // Reserved once for the fixed records, the layers and the filters.
  std::vector<std::uint8_t> data;
  data.reserve(m_stdValueRecords.size() + m_stdLayersRecord.size() + m_stdLayersFiltersRecord.size() + 8 +
               64 * (m_layers.size() + m_filters.size()));
  data.insert(data.end(), m_stdValueRecords.begin(), m_stdValueRecords.end());
  data.insert(data.end(), m_stdLayersRecord.begin(), m_stdLayersRecord.end());
  PutU32(data, static_cast<std::uint32_t>(m_layers.size()));
  for (const FilterRecord& layer : m_layers) {
    if (!AppendLayerRecord(data, layer)) return kSaveStepFailed;
  }
  data.insert(data.end(), m_stdLayersFiltersRecord.begin(), m_stdLayersFiltersRecord.end());
  PutU32(data, static_cast<std::uint32_t>(m_filters.size()));
  for (std::size_t i = 0; i < m_filters.size(); ++i) {
    if (!AppendFilterRecord(data, m_filters[i], i == 0)) return kSaveStepFailed;
  }
  if (data.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return kSaveStepFailed;
  if (!Put(*this, data)) return kSaveStepFailed;
  std::string().swap(m_stdValueRecords);
  std::string().swap(m_stdLayersRecord);
  std::string().swap(m_stdLayersFiltersRecord);
  StreamSize(kStandardTotal) = static_cast<int>(data.size());
  return 0;
}

int CCatV5Part::WriteCgrContainer() {
  if (m_output == nullptr) return kSaveStepFailed;
  CCGRCont container;
  container.BuildContent(*this);
  const CContainerObject* found = FindContainer(ContainerRegistry::Feature, kCgrContainer);
  if (found == nullptr || found->m_contentIsBytes) return kSaveStepFailed;
  // The container's byte count comes from its text.
  const std::size_t blockBytes = found->m_content.size() / 2;
  const int property =
      StoragePropertyBytes("CATCGRCont", "CATCGRCont", StoragePropertyFormsAt(m_releaseIndex).cgr);
  if (blockBytes != static_cast<std::size_t>(property) + kStorageBlockLength) return kSaveStepFailed;
  // A radius not set (-1), zero or NaN gives the 4096-zero form. The sphere
  // given by SetBoundingSphere, once set, decides.
  const float radius = m_boundingSphere.radius >= 0.0f ? m_boundingSphere.radius : m_boundingSphereRadius;
  if (radius >= 1e-12f) {
    // The part's tessellation as a CGR store of its own (offsets from the
    // store's first byte), then the container's bytes; the store counts itself.
    const std::uint32_t store = SaveAsCgr();
    if (store == 0 || store > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) return kSaveStepFailed;
    std::vector<std::uint8_t> blocks;
    PutHex(blocks, found->m_content);
    if (!Put(*this, blocks)) return kSaveStepFailed;
    StreamSize(kCgrContainerSize) = static_cast<int>(store);
    m_runningLength += static_cast<std::uint32_t>(blocks.size());
    return 0;
  }
  constexpr std::size_t kEmptyCgr = 4096;
  std::vector<std::uint8_t> bytes(kEmptyCgr, 0);
  PutHex(bytes, found->m_content);
  if (!Put(*this, bytes)) return kSaveStepFailed;
  StreamSize(kCgrContainerSize) = static_cast<int>(kEmptyCgr);
  m_runningLength += static_cast<std::uint32_t>(bytes.size());
  return 0;
}

int CCatV5Part::WriteReleaseTagRecords() {
  const int r = m_releaseIndex;
  if (!ValidRelease(r) || m_output == nullptr) return kSaveStepFailed;
  const auto saved = static_cast<std::uint32_t>(static_cast<std::uint64_t>(catv5::platform::GetClock().Now()));
  const std::vector<std::uint8_t> stream = AnnotationGeometryStream(r, m_idA, saved);
  if (stream.empty() || !Put(*this, stream)) return kSaveStepFailed;
  StreamSize(kReleaseTagRecordsSize) = static_cast<int>(stream.size());
  m_runningLength += static_cast<std::uint32_t>(stream.size());
  return 0;
}

int CCatV5Part::WriteAnnotationBRepStream() {
  const int r = m_releaseIndex;
  if (!ValidRelease(r) || m_output == nullptr) return kSaveStepFailed;
  auto& clock = catv5::platform::GetClock();
  const auto made = static_cast<std::uint32_t>(static_cast<std::uint64_t>(clock.Now()));
  const std::vector<std::uint8_t> stream = AnnotationBRepStream(r, made, (clock.Milliseconds() % 1000) * 1000);
  if (stream.empty() || !Put(*this, stream)) return kSaveStepFailed;
  StreamSize(kReleaseBlockSize) = static_cast<int>(stream.size());
  m_runningLength += static_cast<std::uint32_t>(stream.size());
  return 0;
}

std::vector<std::uint8_t> AnnotationGeometryStream(int releaseIndex, const std::string& documentId, std::uint32_t saved) {
  const int r = releaseIndex;
  if (!ValidRelease(r)) return {};
  const GeometryReleaseRow& row = kReleaseRows[static_cast<std::size_t>(r)];
  const AnnotationPlaneRow& plane = AnnotationPlane(r);
  const std::array<std::uint8_t, 16> identifier =
      TrailerIdentifier(documentId, saved, static_cast<std::uint32_t>(plane.lastTag));

  // The plane's records: its third of the model template, whose first record a
  // release may replace, with the software level in its body.
  std::vector<std::uint8_t> records;
  AppendBlock(records, ConstantBlockId::ModelTemplate, r);
  const std::size_t third = records.size() / 3;
  const std::size_t from = third * static_cast<std::size_t>(plane.plane);
  std::vector<std::uint8_t> first;
  AppendBlock(first, ConstantBlockId::AnnotationPlaneRecord, r);
  std::size_t replaced = 0;
  if (!first.empty()) {
    // The replaced record: 4 bytes of frame, a one-byte tag and its payload.
    replaced = 5 + records[from + 3];
  }
  std::vector<std::uint8_t> area(first);
  area.insert(area.end(), records.begin() + static_cast<std::ptrdiff_t>(from + replaced),
              records.begin() + static_cast<std::ptrdiff_t>(from + third));
  const int level = row.templateLevelAt[plane.plane];
  if (level >= 0) {
    const std::size_t at = static_cast<std::size_t>(level) - from - replaced + first.size();
    PatchU16(area, at, static_cast<std::uint32_t>(row.softwareLevel));
  }

  std::vector<std::uint8_t> global;
  AppendGlobalBlock(global, r, plane.lastTag, saved, identifier);
  // The block's length leaves out the end bytes 80 80 it holds from V5R12 to V5R20.
  const int globalLength = CompactCount(plane.lastTag) + row.k1;

  std::vector<std::uint8_t> stream;
  AppendGeometryHead(stream, r, kAnnotationPlaneRecords, {}, false, static_cast<std::uint32_t>(globalLength),
                     static_cast<std::uint32_t>(area.size()), identifier);
  stream.insert(stream.end(), area.begin(), area.end());
  stream.insert(stream.end(), global.begin(), global.end());
  if (r >= 11) PutBytes(stream, {0x01, 0x01, 0x00, 0x00, 0x00, 0x80, 0x01, 0x01, 0x00, 0x00, 0x00, 0x80});
  PatchBufferU32(stream, 1, static_cast<std::uint32_t>(stream.size() - 5));
  return stream;
}

std::vector<std::uint8_t> AnnotationBRepStream(int releaseIndex, std::uint32_t saved, std::uint32_t microseconds) {
  const int r = releaseIndex;
  if (!ValidRelease(r)) return {};
  const auto plane = static_cast<std::size_t>(AnnotationPlane(r).plane);
  std::vector<std::uint8_t> stream;
  PutU8(stream, static_cast<std::uint32_t>(kReleaseRows[static_cast<std::size_t>(r)].bRepHeadByte));
  PutBytes(stream, {0x00, 0x01});
  PutU32(stream, 0);
  PutU32(stream, 1);
  // The plane's scope, shown, made at the time given.
  std::vector<std::uint8_t> scopes;
  AppendBlock(scopes, ConstantBlockId::BRepHead, r);
  const std::size_t scope = scopes.size() / 3;
  const std::size_t at = stream.size();
  stream.insert(stream.end(), scopes.begin() + static_cast<std::ptrdiff_t>(plane * scope),
                scopes.begin() + static_cast<std::ptrdiff_t>((plane + 1) * scope));
  PatchBufferU32(stream, at + kScopeTimeAt, saved);
  PatchBufferU32(stream, at + kScopeTimeAt + 4, microseconds);
  stream[at + kScopeFlagAt] = 1;
  stream[at + kScopeIndexAt] = kAnnotationScopeIndex;
  // Its five nodes, shown.
  PutU32(stream, 5);
  std::vector<std::uint8_t> nodes;
  AppendBlock(nodes, ConstantBlockId::BRepMiddle, r);
  const std::size_t length = nodes.size() / 3;
  const std::size_t nodesAt = stream.size();
  stream.insert(stream.end(), nodes.begin() + static_cast<std::ptrdiff_t>(plane * length),
                nodes.begin() + static_cast<std::ptrdiff_t>((plane + 1) * length));
  if (nodes.size() == 555 || nodes.size() == 570) {
    const auto& flags = nodes.size() == 555 ? kNodeFlags555 : kNodeFlags570;
    for (std::size_t k = 5 * plane; k < 5 * plane + 5; ++k) {
      stream[nodesAt + static_cast<std::size_t>(flags[k]) - plane * length] = 1;
    }
  }
  AppendBlock(stream, ConstantBlockId::BRepClosing, r);
  return stream;
}
