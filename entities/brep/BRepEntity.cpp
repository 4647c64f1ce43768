#include "entities/brep/BRepEntity.h"

#include <bit>

#include "catv5/CatiaV5Session.h"
#include "core/document/CatiaV5File.h"
#include "part/CatV5Part.h"

RecordSink::RecordSink(CCatiaV5File* document, const std::vector<EntityEncodedValue>& pieces, std::size_t firstPiece)
    : document_(document), pieces_(pieces), next_(firstPiece) {}

void RecordSink::U8(std::uint8_t value) {
  if (document_ != nullptr) document_->WriteGeometryU8(value);
  bytes_ += 1;
}

void RecordSink::U16(std::uint16_t value) {
  if (document_ != nullptr) document_->WriteGeometryU16(value);
  bytes_ += 2;
}

void RecordSink::U32(std::uint32_t value) {
  if (document_ != nullptr) document_->WriteGeometryU32(value);
  bytes_ += 4;
}

void RecordSink::F64(double value) {
  if (document_ != nullptr) document_->WriteGeometryF64(value);
  bytes_ += 8;
}

void RecordSink::F32(float value) { U32(std::bit_cast<std::uint32_t>(value)); }

void RecordSink::Piece() {
  if (next_ >= pieces_.size()) return;
  const EntityEncodedValue& piece = pieces_[next_++];
  if (document_ != nullptr) {
    for (std::uint8_t i = 0; i < piece.count; ++i) document_->WriteGeometryU8(piece.buffer[i]);
  }
  bytes_ += piece.count;
}

void RecordSink::SkipPiece() {
  if (next_ < pieces_.size()) ++next_;
}

void RecordSink::CompactFirstByte(int value) {
  std::uint8_t* buffer = nullptr;
  EncodeCompactInt(value, &buffer);
  U8(buffer[0]);
  delete[] buffer;
}

int GeometryHeaderSize(int releaseIndex) {
  if (releaseIndex <= 9) return 13;
  return releaseIndex == 10 ? 11 : 12;
}

CBRepEntity::CBRepEntity(int typeCode) {
  m_typeCode = typeCode;
  BindDocument(dynamic_cast<CCatiaV5File*>(CCatiaV5Session::GetSessionObject()));
}

CBRepEntity::~CBRepEntity() { FreePieces(); }

void CBRepEntity::BindDocument(CCatiaV5File* document) {
  m_document = document;
  m_part = dynamic_cast<CCatV5Part*>(document);
}

void CBRepEntity::FreePieces() {
  for (EntityEncodedValue& piece : m_encodedValues) delete[] piece.buffer;
  m_encodedValues.clear();
}

int CBRepEntity::Release() const { return m_document != nullptr ? m_document->m_releaseIndex : 0; }

int CBRepEntity::TakeTag() {
  const int tag = m_part->m_geometryNumbers[CCatV5Part::kNextTag]++;
  if (CountsForRollback()) ++m_part->m_buildStartTagCount;
  return tag;
}

void CBRepEntity::SkipTag() { ++m_part->m_geometryNumbers[CCatV5Part::kNextTag]; }

void CBRepEntity::PushRef(int ownTag, int referencedId) {
  EntityEncodedValue piece;
  piece.count = static_cast<std::uint8_t>(Release() < 11 ? EncodeCompactInt(referencedId, &piece.buffer)
                                                         : EncodeFixedInt(ownTag - referencedId, &piece.buffer));
  m_encodedValues.push_back(piece);
}

void CBRepEntity::PushCount(int n) {
  EntityEncodedValue piece;
  piece.count = static_cast<std::uint8_t>(EncodeCompactInt(n, &piece.buffer));
  m_encodedValues.push_back(piece);
}

void CBRepEntity::LayOutObject(std::size_t firstPiece, std::uint16_t typeWordUpToR9, std::uint16_t typeWordFromR10,
                               int tag, std::uint8_t pairByte) {
  const int r = Release();
  ++m_part->m_geometryNumbers[CCatV5Part::kObjectCount];
  if (CountsForRollback()) ++m_part->m_buildStartObjectCount;

  EntityRecordHeader header;
  header.type = r <= 9 ? 0xE5 : (r == 10 ? 0xA8 : 0xA9);
  header.bytes[0] = 0x0D;
  header.bytes[1] = pairByte;
  header.value = r <= 9 ? typeWordUpToR9 : typeWordFromR10;
  header.tag = static_cast<std::uint32_t>(tag);
  RecordSink counter(nullptr, m_encodedValues, firstPiece);
  EmitBody(m_recordHeaders.size(), counter);
  header.length = counter.Bytes();
  m_recordHeaders.push_back(header);
  m_recordLength += GeometryHeaderSize(r) + static_cast<int>(header.length);
}

int CBRepEntity::WriteGeometryRecord() {
  if (m_document == nullptr || m_recordHeaders.empty()) return 0;
  const int r = Release();
  RecordSink sink(m_document, m_encodedValues, 0);
  for (std::size_t object = 0; object < m_recordHeaders.size(); ++object) {
    const EntityRecordHeader& header = m_recordHeaders[object];
    m_document->WriteGeometryU8(header.type);
    if (r <= 9) {
      m_document->WriteGeometryU8(header.bytes[0]);
      m_document->WriteGeometryU8(header.bytes[1]);
      m_document->WriteGeometryU16(header.value);
    } else {
      m_document->WriteGeometryU8(header.bytes[1]);
      m_document->WriteGeometryU8(static_cast<std::uint8_t>(header.value));
    }
    m_document->WriteGeometryU32(header.length);
    if (r <= 10) {
      m_document->WriteGeometryU32(header.tag);
    } else {
      m_document->WriteGeometryU8(0x10);
      m_document->WriteGeometryU32(header.tag - static_cast<std::uint32_t>(m_document->m_geometryTag));
      m_document->m_geometryTag = static_cast<int>(header.tag);
    }
    EmitBody(object, sink);
  }
  FreePieces();
  m_recordHeaders.clear();
  if (!(KeepsDataOnRequest() && m_document->m_keepEdgeData)) ReleaseData();
  return 0;
}

int CBRepEntity::TypeOf(int id) const {
  CCatV5Entity* entity = m_document != nullptr ? m_document->FindEntity(id) : nullptr;
  return entity != nullptr ? entity->m_typeCode : 0;
}

bool CBRepEntity::IsRegisteredAs(int id, int typeCode) const { return TypeOf(id) == typeCode; }

bool CBRepEntity::IsSurface(int id) const {
  const int type = TypeOf(id);
  return type >= kTypePlanarSurface && type <= kTypeBSplineSurface;
}

bool CBRepEntity::IsPCurve(int id) const {
  const int type = TypeOf(id);
  return type >= kTypeEdgeLine && type <= kTypeEdgeNURBS;
}

void CBRepEntity::Enter(int id) {
  m_document->AppendToWriteQueue(id);
  m_document->RegisterEntity(id, this);
}
