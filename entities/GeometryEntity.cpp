/*
 * Numbers an entity's geometry objects and works out their lengths when it is built, then writes
 * them to the document's geometry stream. An entity is laid out either as stored headers and
 * encoded pieces, or as a tag and a record length from which the header is rebuilt;
 * WriteGeometryRecord picks the path by m_objectFromData. EmitBody may run twice, first into a
 * sink that only counts and later into one that writes, and both passes must give the same number
 * of bytes or the length in the header is wrong. Entities share the part's tag counter and, from
 * release index 11, the document's last written tag, so the order of writing matters.
 */
#include "entities/GeometryEntity.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>
#include <typeinfo>

#include "catv5/CatiaV5Session.h"
#include "core/document/CatiaV5File.h"
#include "core/output/HexText.h"
#include "core/util/KnownTypeCast.h"
#include "entities/AttributeCodes.h"
#include "part/CatV5Part.h"

namespace {

// The release index of an entity's document (0 without one), inline for the
// layout and write paths of this file.
inline int ReleaseOf(const CCatiaV5File* document) { return document != nullptr ? document->m_releaseIndex : 0; }

}  // namespace

RecordSink::RecordSink(CCatiaV5File* document, EntityRecordList<EntityEncodedValue> pieces, std::size_t firstPiece,
                       GeometryRecordBytes* shared)
    : document_(document),
      pieces_(pieces),
      next_(firstPiece),
      swapped_(document != nullptr && document->m_swap == 1 && document->m_swapSuspended == 0),
      shared_(shared != nullptr),
      out_(shared != nullptr ? shared : &own_) {}

RecordSink::~RecordSink() {
  if (!shared_) Flush();
}

void RecordSink::Flush() {
  if (document_ == nullptr || out_->used == 0) return;
  document_->WriteGeometryRaw(out_->data, out_->used);
  out_->used = 0;
}

void RecordSink::SkipPiece() {
  if (next_ < pieces_.size()) ++next_;
}

void RecordSink::CompactFirstByte(int value) {
  std::uint8_t buffer[5];
  EncodeCompactIntTo(value, buffer);
  U8(buffer[0]);
}

char* NewHexIdText(int value) {
  std::string hex;
  AppendHexU32(static_cast<std::uint32_t>(value), hex);
  // Allocated with malloc because the caller releases it with free; null when memory runs out. The
  // value 1 gives "01000000".
  auto* text = static_cast<char*>(std::malloc(hex.size() + 1));
  if (text != nullptr) std::memcpy(text, hex.c_str(), hex.size() + 1);
  return text;
}

CGeometryEntity::CGeometryEntity(int typeCode) {
  m_typeCode = static_cast<std::uint8_t>(typeCode);
  // A part is the usual session object: one cast finds both pointers then.
  CCatV5Module* session = CCatiaV5Session::GetSessionObject();
  CCatV5Part* part = catv5::KnownTypeCast<CCatV5Part>(session);
  m_document = part != nullptr ? part : catv5::KnownTypeCast<CCatiaV5File>(session);
  m_documentIsPart = part != nullptr ? 1 : 0;
}

// The entity's base frees its record block whole: nothing to release first.
CGeometryEntity::~CGeometryEntity() = default;

void CGeometryEntity::BindDocument(CCatiaV5File* document) {
  // The handles bind the document the entity was made on again: nothing to find.
  if (document == m_document) return;
  // The pointer and the flag must change together: Part() relies on the flag alone for an
  // unchecked static_cast.
  m_document = document;
  m_documentIsPart = catv5::KnownTypeCast<CCatV5Part>(document) != nullptr ? 1 : 0;
}


int CGeometryEntity::Release() const { return ReleaseOf(m_document); }

int CGeometryEntity::TakeTag() {
  // Returns the value before the increment: with 40 as the next tag, this object gets 40 and 41 is
  // left. The document must be a part, as Part() is used without a null test.
  const int tag = Part()->m_geometryNumbers[CCatV5Part::kNextTag]++;
  if (CountsForRollback()) ++Part()->m_buildStartTagCount;
  return tag;
}

void CGeometryEntity::SkipTag() { ++Part()->m_geometryNumbers[CCatV5Part::kNextTag]; }

void CGeometryEntity::PushRef(int ownTag, int referencedId) { PushRefAt(ReleaseOf(m_document), ownTag, referencedId); }

void CGeometryEntity::PushCount(int n) { PushEncodedValue(RecordSink::EncodeCount(n)); }

// Inline: its two callers stand in this file.
inline void CGeometryEntity::LayOut(std::size_t firstPiece, std::uint16_t typeWordUpToR9,
                                    std::uint16_t typeWordFromR10, int tag, std::uint8_t pairByte,
                                    const std::uint32_t* bodyLength) {
  const int r = ReleaseOf(m_document);
  ++Part()->m_geometryNumbers[CCatV5Part::kObjectCount];
  if (CountsForRollback()) ++Part()->m_buildStartObjectCount;

  EntityRecordHeader header;
  header.type = GeometryHeaderFormAt(r).tag;
  header.bytes[0] = 0x0D;
  header.bytes[1] = pairByte;
  header.value = r <= 9 ? typeWordUpToR9 : typeWordFromR10;
  header.tag = static_cast<std::uint32_t>(tag);
  if (bodyLength != nullptr) {
    header.length = *bodyLength;
  } else {
    // Without a document the sink only adds up bytes. The object index passed on is the one this
    // header is about to get, so the count has to come before PushRecordHeader, and the object's
    // pieces have to be pushed before either.
    RecordSink counter(nullptr, EncodedValues(), firstPiece);
    EmitBody(RecordHeaders().size(), counter);
    header.length = counter.Bytes();
  }
  PushRecordHeader(header);
  // Added rather than assigned, because an entity may lay out several objects. At release index 9,
  // a body of 20 bytes adds 13 + 20 = 33.
  m_recordLength += GeometryHeaderSize(r) + static_cast<int>(header.length);
}

void CGeometryEntity::LayOutObject(std::size_t firstPiece, std::uint16_t typeWordUpToR9,
                                   std::uint16_t typeWordFromR10, int tag, std::uint8_t pairByte) {
  LayOut(firstPiece, typeWordUpToR9, typeWordFromR10, tag, pairByte, nullptr);
}

void CGeometryEntity::LayOutObjectOfLength(std::uint16_t typeWordUpToR9, std::uint16_t typeWordFromR10, int tag,
                                           std::uint8_t pairByte, std::uint32_t bodyLength) {
  LayOut(EncodedValues().size(), typeWordUpToR9, typeWordFromR10, tag, pairByte, &bodyLength);
}

int CGeometryEntity::LayOutDataObject() {
  const int tag = TakeTag();
  m_geometryId = tag;
  const int r = ReleaseOf(m_document);
  ++Part()->m_geometryNumbers[CCatV5Part::kObjectCount];
  if (CountsForRollback()) ++Part()->m_buildStartObjectCount;
  RecordSink counter(nullptr, {}, 0);
  EmitBody(0, counter);
  m_recordLength += GeometryHeaderSize(r) + static_cast<int>(counter.Bytes());
  m_objectFromData = 1;
  return tag;
}

void CGeometryEntity::WriteDataObject() {
  const int r = ReleaseOf(m_document);
  const int headerBytes = GeometryHeaderSize(r);
  const TypeWords words = DataObjectTypeWords();
  EntityRecordHeader header;
  header.type = GeometryHeaderFormAt(r).tag;
  header.bytes[0] = 0x0D;
  header.bytes[1] = 0x03;
  header.value = r <= 9 ? words.upToR9 : words.fromR10;
  // Undoes the sum made in LayOutDataObject, so the record length must cover exactly this one
  // object: 52 bytes at release index 12 leave a body of 52 - 12 = 40.
  header.length = static_cast<std::uint32_t>(m_recordLength - headerBytes);
  header.tag = static_cast<std::uint32_t>(m_geometryId);
  GeometryRecordBytes* run = RunBytes();
  RecordSink sink(m_document, {}, 0, run);
  PutHeader(header, r, sink, sink.Reserve(static_cast<std::size_t>(headerBytes)));
  EmitBody(0, sink);
  if (run == nullptr) sink.Flush();
  // With the flag cleared and the records released, a further WriteGeometryRecord finds no headers
  // and does not write the object again.
  m_objectFromData = 0;
  EndWrite();
}

std::uint8_t* CGeometryEntity::PutHeader(const EntityRecordHeader& header, int r, const RecordSink& sink,
                                         std::uint8_t* out) {
  // Type byte, pair, type word, body length, tag.
  *out++ = header.type;
  // The branches must add up to GeometryHeaderSize(r), the room reserved by the caller: 1+2+2+4+4
  // = 13 up to index 9, 1+1+1+4+4 = 11 at index 10, and 1+2+4+1+4 = 12 from index 11.
  if (r <= 9) {
    *out++ = header.bytes[0];
    *out++ = header.bytes[1];
    sink.StoreU16(header.value, out);
    out += 2;
  } else {
    *out++ = header.bytes[1];
    *out++ = static_cast<std::uint8_t>(header.value);
  }
  sink.StoreU32(header.length, out);
  out += 4;
  if (r <= 10) {
    sink.StoreU32(header.tag, out);
    return out + 4;
  }
  *out++ = 0x10;
  // After tag 100, tag 103 is written as 3; a lower tag wraps around as an unsigned difference.
  // Headers must therefore be put in stream order, and each exactly once.
  sink.StoreU32(header.tag - static_cast<std::uint32_t>(m_document->m_geometryTag), out);
  m_document->m_geometryTag = static_cast<int>(header.tag);
  return out + 4;
}

void CGeometryEntity::EndWrite() {
  ReleaseRecords();
  // Written ahead of the flush, the entity keeps its data block for the readers
  // that come before the flush.
  if (Part() == nullptr || Part()->m_writeAheadMode != 1) ReleaseDataAfterWrite();
}

GeometryRecordBytes* CGeometryEntity::RunBytes() const { return Part() != nullptr ? Part()->m_geometryRun : nullptr; }

int CGeometryEntity::WriteGeometryRecord() {
  if (m_document == nullptr) return 0;
  if (m_objectFromData != 0) {
    WriteDataObject();
    return 0;
  }
  const auto headers = RecordHeaders();
  if (headers.empty()) {
    // Written ahead of the flush: the flush releases the data block kept till then.
    if (Part() != nullptr && Part()->m_writeAheadMode == 2) ReleaseDataAfterWrite();
    return 0;
  }
  const int r = ReleaseOf(m_document);
  GeometryRecordBytes* run = RunBytes();
  // One sink serves all objects and takes the pieces in sequence, so each EmitBody must use or
  // skip exactly the pieces of its own object; otherwise the next body starts at the wrong one.
  RecordSink sink(m_document, EncodedValues(), 0, run);
  for (std::size_t object = 0; object < headers.size(); ++object) {
    const EntityRecordHeader& header = headers[object];
    if (WriteOwnHeader(object, header, sink)) {
      EmitBody(object, sink);
      continue;
    }
    PutHeader(header, r, sink, sink.Reserve(static_cast<std::size_t>(GeometryHeaderSize(r))));
    EmitBody(object, sink);
  }
  // Inside a run the bytes stay in the shared buffer, where the next entity's sink continues after
  // them.
  if (run == nullptr) sink.Flush();
  EndWrite();
  return 0;
}

void CGeometryEntity::ReleaseDataAfterWrite() {
  // The document is looked at only for classes that keep their data on request; for the others the
  // block is released whatever the flag says.
  if (!(KeepsDataOnRequest() && m_document->m_keepEdgeData)) ReleaseData();
}

void CGeometryEntity::AddPartLayer(int layer, const char* name) const {
  if (catv5::attributes::IsKeptName(name)) {
    // The named copy keeps the text behind c_str() alive during the AddLayer call.
    const std::string copy = CopyNameBlankControls(name);
    Part()->AddLayer(layer, copy.c_str());
  } else {
    Part()->AddLayer(layer, nullptr);
  }
}
