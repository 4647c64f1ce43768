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

// Tag byte and header size of a geometry object, by release index range.
struct GeometryHeaderForm {
  int lastRelease;
  std::uint8_t tag;
  int size;
};
constexpr GeometryHeaderForm kHeaderForms[] = {{9, 0xE5, 13}, {10, 0xA8, 11}, {18, 0xA9, 12}};

const GeometryHeaderForm& HeaderForm(int releaseIndex) {
  for (const GeometryHeaderForm& form : kHeaderForms) {
    if (releaseIndex <= form.lastRelease) return form;
  }
  return kHeaderForms[std::size(kHeaderForms) - 1];
}

}  // namespace

RecordSink::RecordSink(CCatiaV5File* document, const EntityPieces& pieces, std::size_t firstPiece,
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

int GeometryHeaderSize(int releaseIndex) { return HeaderForm(releaseIndex).size; }

char* NewHexIdText(int value) {
  std::string hex;
  AppendHexU32(static_cast<std::uint32_t>(value), hex);
  auto* text = static_cast<char*>(std::malloc(hex.size() + 1));
  if (text != nullptr) std::memcpy(text, hex.c_str(), hex.size() + 1);
  return text;
}

CGeometryEntity::CGeometryEntity(int typeCode) {
  m_typeCode = typeCode;
  // A part is the usual session object: one cast finds both pointers then.
  CCatV5Module* session = CCatiaV5Session::GetSessionObject();
  m_part = catv5::KnownTypeCast<CCatV5Part>(session);
  m_document = m_part != nullptr ? m_part : catv5::KnownTypeCast<CCatiaV5File>(session);
}

CGeometryEntity::~CGeometryEntity() { FreePieces(); }

void CGeometryEntity::BindDocument(CCatiaV5File* document) {
  // The handles bind the document the entity was made on again: nothing to find.
  if (document == m_document) return;
  m_document = document;
  m_part = catv5::KnownTypeCast<CCatV5Part>(document);
}

void CGeometryEntity::FreePieces() {
  // Released, not only emptied: a written entity keeps no room for its pieces.
  m_encodedValues.Release();
}

int CGeometryEntity::Release() const { return m_document != nullptr ? m_document->m_releaseIndex : 0; }

int CGeometryEntity::TakeTag() {
  const int tag = m_part->m_geometryNumbers[CCatV5Part::kNextTag]++;
  if (CountsForRollback()) ++m_part->m_buildStartTagCount;
  return tag;
}

void CGeometryEntity::SkipTag() { ++m_part->m_geometryNumbers[CCatV5Part::kNextTag]; }

void CGeometryEntity::PushRef(int ownTag, int referencedId) { PushRefAt(Release(), ownTag, referencedId); }

void CGeometryEntity::PushCount(int n) {
  EntityEncodedValue piece;
  piece.count = static_cast<std::uint8_t>(EncodeCompactIntTo(n, piece.buffer));
  m_encodedValues.push_back(piece);
}

void CGeometryEntity::LayOutObject(std::size_t firstPiece, std::uint16_t typeWordUpToR9,
                                   std::uint16_t typeWordFromR10, int tag, std::uint8_t pairByte) {
  LayOut(firstPiece, typeWordUpToR9, typeWordFromR10, tag, pairByte, nullptr);
}

void CGeometryEntity::LayOutObjectOfLength(std::uint16_t typeWordUpToR9, std::uint16_t typeWordFromR10, int tag,
                                           std::uint8_t pairByte, std::uint32_t bodyLength) {
  LayOut(m_encodedValues.size(), typeWordUpToR9, typeWordFromR10, tag, pairByte, &bodyLength);
}

void CGeometryEntity::LayOut(std::size_t firstPiece, std::uint16_t typeWordUpToR9, std::uint16_t typeWordFromR10,
                             int tag, std::uint8_t pairByte, const std::uint32_t* bodyLength) {
  const int r = Release();
  ++m_part->m_geometryNumbers[CCatV5Part::kObjectCount];
  if (CountsForRollback()) ++m_part->m_buildStartObjectCount;

  EntityRecordHeader header;
  header.type = HeaderForm(r).tag;
  header.bytes[0] = 0x0D;
  header.bytes[1] = pairByte;
  header.value = r <= 9 ? typeWordUpToR9 : typeWordFromR10;
  header.tag = static_cast<std::uint32_t>(tag);
  if (bodyLength != nullptr) {
    header.length = *bodyLength;
  } else {
    RecordSink counter(nullptr, m_encodedValues, firstPiece);
    EmitBody(m_recordHeaders.size(), counter);
    header.length = counter.Bytes();
  }
  m_recordHeaders.push_back(header);
  m_recordLength += GeometryHeaderSize(r) + static_cast<int>(header.length);
}

int CGeometryEntity::WriteGeometryRecord() {
  if (m_document == nullptr) return 0;
  if (m_recordHeaders.empty()) {
    // Written ahead of the flush: the flush releases the data block kept till then.
    if (m_part != nullptr && m_part->m_writeAheadMode == 2) ReleaseDataAfterWrite();
    return 0;
  }
  const int r = Release();
  GeometryRecordBytes* run = m_part != nullptr ? m_part->m_geometryRun : nullptr;
  RecordSink sink(m_document, m_encodedValues, 0, run);
  for (std::size_t object = 0; object < m_recordHeaders.size(); ++object) {
    const EntityRecordHeader& header = m_recordHeaders[object];
    if (WriteOwnHeader(object, header, sink)) {
      EmitBody(object, sink);
      continue;
    }
    // The header in one step: type byte, pair, type word, body length, tag.
    std::uint8_t* out = sink.Reserve(static_cast<std::size_t>(GeometryHeaderSize(r)));
    *out++ = header.type;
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
    } else {
      *out++ = 0x10;
      sink.StoreU32(header.tag - static_cast<std::uint32_t>(m_document->m_geometryTag), out);
      m_document->m_geometryTag = static_cast<int>(header.tag);
    }
    EmitBody(object, sink);
  }
  if (run == nullptr) sink.Flush();
  FreePieces();
  m_recordHeaders.Release();
  // Written ahead of the flush, the entity keeps its data block for the readers
  // that come before the flush.
  if (m_part == nullptr || m_part->m_writeAheadMode != 1) ReleaseDataAfterWrite();
  return 0;
}

void CGeometryEntity::ReleaseDataAfterWrite() {
  if (!(KeepsDataOnRequest() && m_document->m_keepEdgeData)) ReleaseData();
}

void CGeometryEntity::AddPartLayer(int layer, const char* name) const {
  if (catv5::attributes::IsKeptName(name)) {
    const std::string copy = CopyNameBlankControls(name);
    m_part->AddLayer(layer, copy.c_str());
  } else {
    m_part->AddLayer(layer, nullptr);
  }
}
