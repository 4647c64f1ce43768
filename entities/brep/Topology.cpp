#include "entities/brep/Topology.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/document/CatiaV5File.h"
#include "part/CatV5Part.h"

namespace {

// A number's four bytes, least significant first.
inline void StoreLittleEndian32(std::uint8_t* out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Faces and edges of one body before V5R20.
constexpr std::size_t kFaceEdgeLimit = 65535;

// Every id of the list is registered as the type.
template <typename Check>
bool AllIds(int count, const int* ids, Check check) {
  if (ids == nullptr) return false;
  for (int i = 0; i < count; ++i) {
    if (!check(ids[i])) return false;
  }
  return true;
}

}  // namespace

// ----- CVertex -----

CVertex::CVertex() : CBRepEntity(kTypeVertex) {}
CVertex::~CVertex() = default;

int CVertex::CreateEntity(int count, const int* poecIds) {
  if (Part() == nullptr) return kErrNoPart;
  if (count < 2) return kErrVertexPointCount;
  if (!AllIds(count, poecIds, [this](int id) { return IsRegisteredAs(id, kTypePOEC); })) return kErrNotPOEC;
  const auto n = static_cast<std::uint32_t>(count);
  m_data = catv5::memory::MakeSizedBlock<Data, catv5::memory::InTransientPool>(Data::BytesFor(n));
  int* words = m_data->Words();
  std::copy(poecIds, poecIds + count, words);
  words[n - 1] = ~words[n - 1];
  const int id = Build();
  Enter(id);
  return id;
}

namespace {

// Bytes of a number's compact form, and of a reference as RecordSink::Ref
// encodes it at release index r (the fixed form from 11 on).
std::uint32_t CompactLength(int value) {
  std::uint8_t scratch[5];
  return static_cast<std::uint32_t>(EncodeCompactIntTo(value, scratch));
}
std::uint32_t RefLength(int r, int referencedId) { return r >= 11 ? 5 : CompactLength(referencedId); }

}  // namespace

std::uint32_t CVertex::BodyLength(std::size_t object) const {
  const int r = Release();
  if (object != 0) return (r < 11 ? 2 : 1) + RefLength(r, m_geometryId - 1);
  // The count, then a reference per point.
  const std::uint32_t n = m_data->Count();
  std::uint32_t length = CompactLength(static_cast<int>(n));
  for (std::uint32_t i = 0; i < n; ++i) length += RefLength(r, m_data->PoecId(i));
  return length;
}

int CVertex::Build() {
  // Two objects, counted now (in the roll-back counters too); their headers and
  // bodies follow from the points' ids at the write. The tags follow each other
  // and the second is the id, known before the first body is counted.
  TakeTag();
  const int second = TakeTag();
  m_geometryId = second;
  Part()->m_geometryNumbers[CCatV5Part::kObjectCount] += 2;
  Part()->m_buildStartObjectCount += 2;
  m_recordLength += 2 * GeometryHeaderSize(Release()) + static_cast<int>(BodyLength(0) + BodyLength(1));
  m_objectFromData = 2;
  return second;
}

int CVertex::WriteGeometryRecord() {
  // Written ahead of the flush, or without a document: the common path.
  if (m_document == nullptr || m_objectFromData == 0) return CGeometryEntity::WriteGeometryRecord();
  const int r = Release();
  const auto headerBytes = static_cast<std::size_t>(GeometryHeaderSize(r));
  // The points' object (tag before the id), then the vertex's own.
  static constexpr TypeWords kWords[2] = {{13, 5}, {510, 93}};
  // The first body's length follows from the record length without counting it again.
  const std::uint32_t ownLength = BodyLength(1);
  const std::uint32_t lengths[2] = {
      static_cast<std::uint32_t>(m_recordLength) - 2 * static_cast<std::uint32_t>(headerBytes) - ownLength, ownLength};
  GeometryRecordBytes* run = RunBytes();
  RecordSink sink(m_document, {}, 0, run);
  for (std::size_t object = 0; object < 2; ++object) {
    EntityRecordHeader header;
    header.type = GeometryHeaderFormAt(r).tag;
    header.bytes[0] = 0x0D;
    header.bytes[1] = 0x03;
    header.value = r <= 9 ? kWords[object].upToR9 : kWords[object].fromR10;
    header.length = lengths[object];
    header.tag = static_cast<std::uint32_t>(m_geometryId - 1 + static_cast<int>(object));
    PutHeader(header, r, sink, sink.Reserve(headerBytes));
    EmitBody(object, sink);
  }
  if (run == nullptr) sink.Flush();
  m_objectFromData = 0;
  EndWrite();
  return 0;
}

void CVertex::EmitBody(std::size_t object, RecordSink& sink) const {
  const int r = Release();
  const int second = m_geometryId;
  if (object == 0) {
    const std::uint32_t n = m_data->Count();
    sink.Count(static_cast<int>(n));
    for (std::uint32_t i = 0; i < n; ++i) sink.Ref(r, second - 1, m_data->PoecId(i));
    return;
  }
  if (r < 11) sink.U8(0x81);
  sink.Ref(r, second, second - 1);
  sink.U8(0);
}

// ----- CEdge -----

CEdge::CEdge() : CBRepEntity(kTypeEdge) {}
CEdge::~CEdge() = default;

int CEdge::CreateEntity(int edgeCurveId, int startVertexId, int endVertexId) {
  if (Part() == nullptr) return kErrNoPart;
  if (!IsRegisteredAs(edgeCurveId, kTypeEdgeCurve)) return kErrNotEdgeCurve;
  if (!IsRegisteredAs(startVertexId, kTypeVertex) || !IsRegisteredAs(endVertexId, kTypeVertex)) return kErrNotVertex;
  m_data = std::make_unique<Data>();
  m_data->edgeCurveId = edgeCurveId;
  m_data->startVertexId = startVertexId;
  m_data->endVertexId = endVertexId;
  const int id = Build();
  if (!Part()->m_internalConstruction) Part()->AddEdgeId(id);
  Enter(id);
  return id;
}

int CEdge::Build() {
  // Header and body are laid out from the data at the write.
  return LayOutDataObject();
}

void CEdge::EmitBody(std::size_t, RecordSink& sink) const {
  const int r = Release();
  const int tag = m_geometryId;
  if (r < 11) sink.U8(0x85);
  if (r != 11) sink.Ref(r, tag, m_data->edgeCurveId);
  sink.Ref(r, tag, m_data->startVertexId);
  sink.Ref(r, tag, m_data->endVertexId);
  // The points at the start and the end of the edge curve take its next two tags.
  sink.Ref(r, tag, m_data->edgeCurveId + 1);
  sink.Ref(r, tag, m_data->edgeCurveId + 2);
  sink.U8(0x21);
}

// ----- CLoop -----

CLoop::CLoop() : CBRepEntity(kTypeLoop) {}
CLoop::~CLoop() = default;

int CLoop::CreateEntity(int edgeCount, const int* pcurveIds, const int* edgeIds, int surfaceId,
                        bool orientationOfLoop, bool loopFlag, const bool* firstFlags, const bool* secondFlags) {
  if (Part() == nullptr) return kErrNoPart;
  if (edgeCount < 2) return kErrLoopEdgeCount;
  for (int i = 0; i < edgeCount; ++i) {
    if (pcurveIds == nullptr || !IsPCurve(pcurveIds[i])) return kErrNotPCurve;
    if (edgeIds == nullptr || !IsRegisteredAs(edgeIds[i], kTypeEdge)) return kErrNotEdge;
  }
  if (!IsSurface(surfaceId)) return kErrNotSurface;
  // The flags of every edge are needed; missing ones make the loop's edge data inconsistent.
  if (firstFlags == nullptr || secondFlags == nullptr) return kErrLoopEdgeCount;
  const auto n = static_cast<std::uint32_t>(edgeCount);
  m_data = catv5::memory::MakeSizedBlock<Data, catv5::memory::InTransientPool>(Data::BytesFor(n));
  m_data->count = n;
  std::copy(pcurveIds, pcurveIds + edgeCount, m_data->PCurveIds());
  std::copy(edgeIds, edgeIds + edgeCount, m_data->EdgeIds());
  m_data->surfaceId = surfaceId;
  m_data->orientationOfLoop = orientationOfLoop ? 1 : 0;
  m_data->loopFlag = loopFlag ? 1 : 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    m_data->FirstFlags()[i] = firstFlags[i] ? 1 : 0;
    m_data->SecondFlags()[i] = secondFlags[i] ? 1 : 0;
  }
  const int id = Build();
  Enter(id);
  return id;
}

int CLoop::Build() {
  // Header and body are laid out from the data at the write.
  return LayOutDataObject();
}

void CLoop::EmitBody(std::size_t, RecordSink& sink) const {
  const int r = Release();
  const int tag = m_geometryId;
  const std::size_t n = m_data->count;
  const std::uint8_t* firstFlags = m_data->FirstFlags();
  const std::uint8_t* secondFlags = m_data->SecondFlags();
  sink.Count(static_cast<int>(2 * n + 1));
  for (std::size_t i = 0; i < n; ++i) {
    sink.Ref(r, tag, m_data->PCurveIds()[i]);
    sink.Ref(r, tag, m_data->EdgeIds()[i]);
  }
  sink.Ref(r, tag, m_data->surfaceId);
  sink.Count(static_cast<int>(n));
  const bool orientation = m_data->orientationOfLoop != 0;
  const bool flag = m_data->loopFlag != 0;
  if (r <= 10) {
    if (r <= 9) {
      sink.U16(orientation ? 1 : 0xFFFF);
      sink.U16(flag ? 1 : 0xFFFF);
      sink.U16(0xFFFF);
    } else {
      sink.U8(orientation ? 5 : 3);
      sink.U8(flag ? 5 : 3);
      sink.U8(3);
    }
    for (std::size_t i = 0; i < n; ++i) {
      sink.U16(firstFlags[i] ? 1 : 0xFFFF);
      sink.U16(1);
      sink.U16(secondFlags[i] ? 1 : 0xFFFF);
    }
    if (r <= 9) sink.U16(0);
    else sink.U8(1);
    return;
  }
  sink.U8(orientation ? (flag ? 0x41 : 0x50) : (flag ? 0xC1 : 0xD0));
  // Three bits per edge from bit 0 upwards: first flag, a set bit, second flag.
  std::uint8_t byte = 0;
  int bit = 0;
  auto put = [&](bool value) {
    if (value) byte = static_cast<std::uint8_t>(byte | (1u << bit));
    if (++bit == 8) {
      sink.U8(byte);
      byte = 0;
      bit = 0;
    }
  };
  for (std::size_t i = 0; i < n; ++i) {
    put(firstFlags[i] != 0);
    put(true);
    put(secondFlags[i] != 0);
  }
  if (bit != 0) sink.U8(byte);
  if (r == 11) sink.U16(0);
  else sink.U8(1);
}

// ----- CFace -----

CFace::CFace() : CBRepEntity(kTypeFace) {}
CFace::~CFace() = default;

int CFace::CreateEntity(int surfaceId, int loopCount, const int* loopIds, bool orientationOfFace,
                        bool skipCountLimit) {
  if (Part() == nullptr) return kErrNoPart;
  if (!IsSurface(surfaceId)) return kErrNotSurface;
  if (loopCount < 1) return kErrLoopCount;
  if (m_document->m_releaseIndex < 10) {
    const std::size_t faces = Part()->m_faceIds.size();
    if (faces > kFaceEdgeLimit || (!skipCountLimit && faces + Part()->m_edgeIds.size() > kFaceEdgeLimit)) {
      return kErrFaceEdgeLimit;
    }
  }
  if (!AllIds(loopCount, loopIds, [this](int id) { return IsRegisteredAs(id, kTypeLoop); })) return kErrNotLoop;
  for (int i = 1; i < loopCount; ++i) {
    EntityEncodedValue loop;
    loop.count = sizeof loopIds[i];
    std::memcpy(loop.buffer, &loopIds[i], sizeof loopIds[i]);
    PushEncodedValue(loop);
  }
  m_surfaceId = surfaceId;
  m_firstLoopId = loopIds[0];
  m_loopCount = static_cast<std::uint32_t>(loopCount);
  m_faceState = orientationOfFace ? kOrientation : 0;
  m_objectFromData = 1;
  // One object, counted now (in the roll-back counters too); its header follows
  // from the fields above at the write.
  const int r = m_document->m_releaseIndex;
  const int tag = Part()->m_geometryNumbers[CCatV5Part::kNextTag]++;
  ++Part()->m_buildStartTagCount;
  ++Part()->m_geometryNumbers[CCatV5Part::kObjectCount];
  ++Part()->m_buildStartObjectCount;
  m_recordLength += GeometryHeaderSize(r) + static_cast<int>(BodyLength(r));
  m_geometryId = tag;
  if (!Part()->m_internalConstruction) Part()->AddFaceId(tag);
  Enter(tag);
  return tag;
}

namespace {

// The orientation's tail takes two bytes up to index 9 and at 11, else one.
bool FaceTailIsWord(int r) { return r <= 9 || r == 11; }

}  // namespace

std::uint32_t CFace::EncodedBodyLength(int r) const {
  std::uint8_t scratch[5];
  std::uint32_t length = static_cast<std::uint32_t>(EncodeCompactIntTo(static_cast<int>(m_loopCount) + 1, scratch));
  if (r < 11) {
    for (std::uint32_t i = 0; i <= m_loopCount; ++i) {
      length += static_cast<std::uint32_t>(EncodeCompactIntTo(ReferenceId(i), scratch));
    }
  } else {
    length += 5 * (m_loopCount + 1);
  }
  return length + (FaceTailIsWord(r) ? 2 : 1);
}

void CFace::PutBody(int r, const RecordSink& sink, std::uint8_t* out) const {
  // The loop count and the references as encoded numbers, the orientation in the release's form.
  out += EncodeCompactIntTo(static_cast<int>(m_loopCount) + 1, out);
  if (r < 11) {
    for (std::uint32_t i = 0; i <= m_loopCount; ++i) out += EncodeCompactIntTo(ReferenceId(i), out);
  } else {
    // Support and first loop, then the further loops: five bytes each.
    out += EncodeFixedIntTo(m_geometryId - m_surfaceId, out);
    out += EncodeFixedIntTo(m_geometryId - m_firstLoopId, out);
    for (std::uint32_t i = 2; i <= m_loopCount; ++i) out += EncodeFixedIntTo(m_geometryId - ReferenceId(i), out);
  }
  const bool orientation = (m_faceState & kOrientation) != 0;
  if (FaceTailIsWord(r)) {
    sink.StoreU16(orientation ? 1 : 0xFFFF, out);
  } else {
    *out = orientation ? 5 : 3;
  }
}

int CFace::WriteGeometryRecord() {
  if (m_document == nullptr) return 0;
  if (m_objectFromData == 0) {
    // Written ahead of the flush (or never laid out): the flush releases the data kept till then.
    if (Part() != nullptr && Part()->m_writeAheadMode == 2) ReleaseDataAfterWrite();
    return 0;
  }
  const int r = m_document->m_releaseIndex;
  GeometryRecordBytes* run = RunBytes();
  const bool swapped = m_document->m_swap == 1 && m_document->m_swapSuspended == 0;
  if (run != nullptr && r >= 11 && m_loopCount == 1 && !swapped) {
    // The usual face of a run: one loop from index 11, a record of fixed size
    // laid straight into the run's buffer: header (type, pair, type word, body
    // length, tag step), loop count, support and loop, orientation.
    const std::size_t tailBytes = r == 11 ? 2 : 1;
    const std::size_t bodyBytes = 11 + tailBytes;
    const std::size_t total = 12 + bodyBytes;
    if (run->used + total > GeometryRecordBytes::kSize) {
      m_document->WriteGeometryRaw(run->data, run->used);
      run->used = 0;
    }
    std::uint8_t* out = run->data + run->used;
    run->used += total;
    const int tag = m_geometryId;
    out[0] = GeometryHeaderFormAt(r).tag;
    out[1] = 0x03;
    out[2] = 95;
    StoreLittleEndian32(out + 3, static_cast<std::uint32_t>(bodyBytes));
    out[7] = 0x10;
    const auto previousTag = static_cast<std::uint32_t>(m_document->m_geometryTag);
    StoreLittleEndian32(out + 8, static_cast<std::uint32_t>(tag) - previousTag);
    m_document->m_geometryTag = tag;
    out[12] = 0x82;
    EncodeFixedIntTo(tag - m_surfaceId, out + 13);
    EncodeFixedIntTo(tag - m_firstLoopId, out + 18);
    const bool orientation = (m_faceState & kOrientation) != 0;
    if (tailBytes == 2) {
      out[23] = orientation ? 1 : 0xFF;
      out[24] = orientation ? 0 : 0xFF;
    } else {
      out[23] = orientation ? 5 : 3;
    }
  } else {
    WriteRecordThroughSink(r, run);
  }
  m_objectFromData = 0;
  // The further loops' pieces go; written ahead, the face keeps its data for
  // the readers that come before the flush.
  ReleaseRecords();
  if (Part() == nullptr || Part()->m_writeAheadMode != 1) CFace::ReleaseData();
  return 0;
}

void CFace::WriteRecordThroughSink(int r, GeometryRecordBytes* run) {
  EntityRecordHeader header;
  header.type = GeometryHeaderFormAt(r).tag;
  header.bytes[0] = 0x0D;
  header.bytes[1] = 0x03;
  const TypeWords words = CFace::DataObjectTypeWords();
  header.value = r <= 9 ? words.upToR9 : words.fromR10;
  header.tag = static_cast<std::uint32_t>(m_geometryId);
  header.length = BodyLength(r);
  const auto headerBytes = static_cast<std::size_t>(GeometryHeaderSize(r));
  RecordSink sink(m_document, EncodedValues(), 0, run);
  if (headerBytes + header.length <= RecordSink::kBufferSize) {
    PutBody(r, sink, PutHeader(header, r, sink, sink.Reserve(headerBytes + header.length)));
  } else {
    PutHeader(header, r, sink, sink.Reserve(headerBytes));
    EmitBody(0, sink);
  }
  if (run == nullptr) sink.Flush();
}

void CFace::EmitBody(std::size_t, RecordSink& sink) const {
  const int r = m_document->m_releaseIndex;
  const std::uint32_t length = BodyLength(r);
  if (length <= RecordSink::kBufferSize) {
    if (std::uint8_t* out = sink.Reserve(length)) PutBody(r, sink, out);
    return;
  }
  // A body beyond the sink's room (thousands of loops) is laid out aside first.
  std::vector<std::uint8_t> body(length);
  PutBody(r, sink, body.data());
  for (std::size_t done = 0; done < body.size();) {
    const std::size_t step = std::min(body.size() - done, RecordSink::kBufferSize);
    if (std::uint8_t* out = sink.Reserve(step)) std::memcpy(out, body.data() + done, step);
    done += step;
  }
}

// ----- CShell -----

CShell::CShell() : CBRepEntity(kTypeShell) {}
CShell::~CShell() = default;

int CShell::GetFaceValue(int faceId) const {
  auto it = m_faceValues.find(faceId);
  return it != m_faceValues.end() ? it->second : -1;
}

int CShell::CreateEntity(int faceCount, const int* faceIds, const std::uint8_t* orientations, int closureCode) {
  if (Part() == nullptr) return kErrNoPart;
  if (faceCount < 1) return kErrFaceCount;
  if (!AllIds(faceCount, faceIds, [this](int id) { return IsRegisteredAs(id, kTypeFace); })) return kErrNotFace;
  // One orientation per face is needed; without them the face count is inconsistent.
  if (orientations == nullptr) return kErrFaceCount;
  Part()->m_annotationCount = 0;
  m_data = std::make_unique<Data>();
  m_data->faceIds.assign(faceIds, faceIds + faceCount);
  m_data->orientations.assign(orientations, orientations + faceCount);
  m_closureCode = closureCode;
  const int id = Build();
  Enter(id);
  return id;
}

int CShell::Build() {
  // The body is laid out from the face ids when it is written: its length follows from them.
  const int r = Release();
  const auto n = static_cast<int>(m_data->faceIds.size());
  std::uint8_t scratch[5];
  std::uint32_t length = static_cast<std::uint32_t>(EncodeCompactIntTo(n, scratch));
  if (r < 11) {
    for (int id : m_data->faceIds) length += static_cast<std::uint32_t>(EncodeCompactIntTo(id, scratch));
    length += static_cast<std::uint32_t>(EncodeCompactIntTo(n, scratch));
  } else {
    length += 5 * static_cast<std::uint32_t>(n);
  }
  length += ShellTailLength(r, static_cast<std::size_t>(n));
  const int tag = TakeTag();
  LayOutObjectOfLength(520, 97, tag, 0x03, length);
  m_geometryId = tag;
  return tag;
}

namespace {

// An encoded number (EncodeCompactIntTo) into the sink.
void PutCompact(RecordSink& sink, int value) {
  std::uint8_t bytes[5];
  const int count = EncodeCompactIntTo(value, bytes);
  if (std::uint8_t* out = sink.Reserve(static_cast<std::size_t>(count))) {
    for (int i = 0; i < count; ++i) out[i] = bytes[i];
  }
}

}  // namespace

void CShell::EmitBody(std::size_t, RecordSink& sink) const {
  // The face count, a reference per face (then the count again before index 11), the tail.
  const int r = Release();
  const auto n = static_cast<int>(m_data->faceIds.size());
  PutCompact(sink, n);
  if (r < 11) {
    for (int id : m_data->faceIds) PutCompact(sink, id);
    PutCompact(sink, n);
  } else {
    // Five bytes a face, a buffer's room at a time.
    const auto& ids = m_data->faceIds;
    for (std::size_t i = 0; i < ids.size();) {
      const std::size_t step = std::min(ids.size() - i, RecordSink::kBufferSize / 5);
      std::uint8_t* out = sink.Reserve(5 * step);
      if (out == nullptr) {
        i += step;
        continue;
      }
      for (const std::size_t end = i + step; i < end; ++i, out += 5) EncodeFixedIntTo(m_geometryId - ids[i], out);
    }
  }
  EmitShellTail(sink, r, m_data->orientations.data(), m_data->orientations.size(), m_closureCode == 1);
}

std::uint32_t ShellTailLength(int r, std::size_t n) {
  const std::uint32_t lead = r >= 18 ? 1 : 0;
  if (r <= 10) {
    const std::uint32_t ends = r <= 9 ? 4 : 2;
    return lead + ends + 2 * static_cast<std::uint32_t>(n);
  }
  // Closure and four faces in the first byte, eight faces in each further one, then the end mark.
  return lead + static_cast<std::uint32_t>((4 + n + 7) / 8) + (r == 11 ? 2 : 1);
}

void EmitShellTail(RecordSink& sink, int r, const std::uint8_t* orientations, std::size_t n, bool solid) {
  if (r >= 18) sink.U8(0);
  if (r <= 10) {
    if (r <= 9) sink.U16(solid ? 1 : 3);
    else sink.U8(solid ? 5 : 13);
    for (std::size_t i = 0; i < n; ++i) sink.U16(orientations[i] == 1 ? 1 : 0xFFFF);
    if (r <= 9) sink.U16(0xFFFF);
    else sink.U8(3);
    return;
  }
  // The closure in bits 0-1 and faces 0 to 3 in bits 4 to 7, then eight faces a byte.
  std::uint8_t byte = solid ? 1 : 3;
  int bit = 4;
  for (std::size_t i = 0; i < n; ++i) {
    if (orientations[i] == 1) byte = static_cast<std::uint8_t>(byte | (1u << bit));
    if (++bit == 8) {
      sink.U8(byte);
      byte = 0;
      bit = 0;
    }
  }
  if (bit != 0 || n == 0) sink.U8(byte);
  if (r == 11) sink.U16(0xFFFF);
  else sink.U8(3);
}

// ----- CVolume -----

CVolume::CVolume() : CBRepEntity(kTypeVolume) {}
CVolume::~CVolume() = default;

int CVolume::CreateEntity(int shellCount, const int* shellIds) {
  if (Part() == nullptr) return kErrNoPart;
  if (shellCount < 1) return kErrShellCount;
  if (!AllIds(shellCount, shellIds, [this](int id) { return IsRegisteredAs(id, kTypeShell); })) return kErrNotShell;
  m_data = std::make_unique<Data>();
  m_data->shellIds.assign(shellIds, shellIds + shellCount);
  const int id = Build();
  Enter(id);
  return id;
}

int CVolume::Build() {
  return LayOutOneObject(513, 96, [&](int tag) {
    PushCount(static_cast<int>(m_data->shellIds.size()));
    for (int id : m_data->shellIds) PushRef(tag, id);
  });
}

void CVolume::EmitBody(std::size_t, RecordSink& sink) const {
  for (std::size_t i = 0; i <= m_data->shellIds.size(); ++i) sink.Piece();
}

// ----- CLump -----

CLump::CLump() : CBRepEntity(kTypeLump) {}
CLump::~CLump() = default;

int CLump::CreateEntity(int volumeId) {
  if (Part() == nullptr) return kErrNoPart;
  if (!IsRegisteredAs(volumeId, kTypeVolume)) return kErrNotVolume;
  m_data = std::make_unique<Data>();
  m_data->volumeId = volumeId;
  const int id = Build();
  Enter(id);
  return id;
}

int CLump::Build() {
  return LayOutOneObject(525, 101, [&](int tag) {
    PushRef(tag, m_data->volumeId);
  });
}

void CLump::EmitBody(std::size_t, RecordSink& sink) const {
  const int r = Release();
  sink.U8(0x81);
  sink.Piece();
  if (r == 10 || r >= 12) {
    sink.U8(5);
    sink.U8(13);
  } else {
    sink.U32(1);
    sink.U16(3);
  }
}
