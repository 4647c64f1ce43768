#include "entities/GeometryEntity.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>

#include "catv5/CatiaV5Session.h"
#include "core/document/CatiaV5File.h"
#include "core/output/HexText.h"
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
  BindDocument(dynamic_cast<CCatiaV5File*>(CCatiaV5Session::GetSessionObject()));
}

CGeometryEntity::~CGeometryEntity() { FreePieces(); }

void CGeometryEntity::BindDocument(CCatiaV5File* document) {
  m_document = document;
  m_part = dynamic_cast<CCatV5Part*>(document);
}

void CGeometryEntity::FreePieces() {
  for (EntityEncodedValue& piece : m_encodedValues) delete[] piece.buffer;
  m_encodedValues.clear();
}

int CGeometryEntity::Release() const { return m_document != nullptr ? m_document->m_releaseIndex : 0; }

int CGeometryEntity::TakeTag() {
  const int tag = m_part->m_geometryNumbers[CCatV5Part::kNextTag]++;
  if (CountsForRollback()) ++m_part->m_buildStartTagCount;
  return tag;
}

void CGeometryEntity::SkipTag() { ++m_part->m_geometryNumbers[CCatV5Part::kNextTag]; }

void CGeometryEntity::PushRef(int ownTag, int referencedId) {
  EntityEncodedValue piece;
  piece.count = static_cast<std::uint8_t>(Release() < 11 ? EncodeCompactInt(referencedId, &piece.buffer)
                                                         : EncodeFixedInt(ownTag - referencedId, &piece.buffer));
  m_encodedValues.push_back(piece);
}

void CGeometryEntity::PushCount(int n) {
  EntityEncodedValue piece;
  piece.count = static_cast<std::uint8_t>(EncodeCompactInt(n, &piece.buffer));
  m_encodedValues.push_back(piece);
}

void CGeometryEntity::LayOutObject(std::size_t firstPiece, std::uint16_t typeWordUpToR9,
                                   std::uint16_t typeWordFromR10, int tag, std::uint8_t pairByte) {
  const int r = Release();
  ++m_part->m_geometryNumbers[CCatV5Part::kObjectCount];
  if (CountsForRollback()) ++m_part->m_buildStartObjectCount;

  EntityRecordHeader header;
  header.type = HeaderForm(r).tag;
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

int CGeometryEntity::WriteGeometryRecord() {
  if (m_document == nullptr || m_recordHeaders.empty()) return 0;
  const int r = Release();
  RecordSink sink(m_document, m_encodedValues, 0);
  for (std::size_t object = 0; object < m_recordHeaders.size(); ++object) {
    const EntityRecordHeader& header = m_recordHeaders[object];
    if (WriteOwnHeader(object, header)) {
      EmitBody(object, sink);
      continue;
    }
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

void CGeometryEntity::AddPartLayer(int layer, const char* name) const {
  if (catv5::attributes::IsKeptName(name)) {
    const std::string copy = CopyNameBlankControls(name);
    m_part->AddLayer(layer, copy.c_str());
  } else {
    m_part->AddLayer(layer, nullptr);
  }
}
