// Base of the writer's internal entities (surfaces, curves, points, topology and
// bodies), and the two integer encodings of the object and geometry streams.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/util/SmallBlockPool.h"

// Header of one geometry record prepared by Build.
struct EntityRecordHeader {
  std::uint8_t type = 0;
  std::uint8_t bytes[2] = {0, 0};
  std::uint16_t value = 0;
  std::uint32_t length = 0;
  std::uint32_t tag = 0;
};

// An encoded number of a record (EncodeFixedIntTo or EncodeCompactIntTo), held
// in place: no allocation per number.
struct EntityEncodedValue {
  std::uint8_t count = 0;
  std::uint8_t buffer[5] = {0, 0, 0, 0, 0};
};

// A read-only view of a list of an entity's records (headers or pieces).
template <typename T>
class EntityRecordList {
public:
  EntityRecordList() = default;
  EntityRecordList(const T* data, std::size_t size) : data_(data), size_(size) {}

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T* data() const { return data_; }
  const T& operator[](std::size_t index) const { return data_[index]; }
  const T& at(std::size_t index) const {
    if (index >= size_) throw std::out_of_range("EntityRecordList::at");
    return data_[index];
  }

private:
  const T* data_ = nullptr;
  std::size_t size_ = 0;
};

class CCatiaV5File;

class CCatV5Entity {
public:
  // Inline: every entity of a big part runs it.
  CCatV5Entity() = default;
  virtual ~CCatV5Entity();
  CCatV5Entity(const CCatV5Entity&) = delete;
  CCatV5Entity& operator=(const CCatV5Entity&) = delete;

  // Entities come from the writer's block pool: a part holds many small ones
  // until it is closed. The sized delete gets the size of the entity's class.
  static void* operator new(std::size_t size) { return catv5::memory::AllocateSmall(size); }
  static void operator delete(void* pointer, std::size_t size) noexcept { catv5::memory::FreeSmall(pointer, size); }

  // Builds the entity's records; the entity classes return the entity id.
  virtual int Build();
  // Writes the geometry records to the geometry stream "cgm".
  virtual int WriteGeometryRecord();
  // Writes the object records to the streams "mfb1" and "mfb2".
  virtual int WriteObjectRecord();
  // A new text of the geometry id (spec object id) as 8 hex digits, low byte
  // first, freed with free; null when the class has none.
  virtual char* GetGeometryIdText();
  virtual char* GetSpecIdText();
  // The document the entity is built on; null for a class bound to none.
  virtual CCatiaV5File* BoundDocument() const { return nullptr; }

  // The fields stand so that they pack without holes: a part holds many
  // entities until it is closed. With the table pointer and the record block's
  // address they take 32 bytes.
  int m_specObjectId = 0;
  int m_geometryId = 0;
  int m_recordLength = 0;
  // Every entity type code fits in a byte.
  std::uint8_t m_typeCode = 0;
  std::uint8_t m_show = 1;
  // One bit each, in one byte.
  std::uint8_t m_colourSet : 1 = 0;
  std::uint8_t m_visibilitySet : 1 = 0;
  std::uint8_t m_layerSet : 1 = 0;
  // Set only while CollectDistinct walks a registry.
  std::uint8_t m_walkMark : 1 = 0;
  // 0 for the classes whose GetGeometryIdText is always null: the save's walk
  // over the shown bodies passes their ids by the entity map alone, without a
  // visit of each entity.
  std::uint8_t m_namesGeometryId : 1 = 1;
  // The entity's objects laid out from its data and not yet written (one, two
  // for a vertex): their headers and bodies come from the entity's fields and
  // data at the write, without a record block.
  std::uint8_t m_objectFromData : 2 = 0;
  // 1 when the geometry entity's document is a part: the part is then the
  // document itself, and the entity keeps no second pointer to it.
  std::uint8_t m_documentIsPart : 1 = 0;

  // The geometry objects laid out and not yet written.
  std::size_t ObjectsToWrite() const {
    return (m_records != nullptr ? Counts()->headers : 0) + m_objectFromData;
  }

  // The headers and pieces laid out and not yet written (empty without a block).
  EntityRecordList<EntityRecordHeader> RecordHeaders() const {
    if (m_records == nullptr) return {};
    return {HeaderData(), Counts()->headers};
  }
  EntityRecordList<EntityEncodedValue> EncodedValues() const {
    if (m_records == nullptr) return {};
    return {PieceData(), Counts()->pieces};
  }
  void PushRecordHeader(const EntityRecordHeader& header);
  void PushEncodedValue(const EntityEncodedValue& piece) {
    if (m_records == nullptr || Counts()->pieces == PieceRoom()) Reshape(m_recordForm & ~kExactRooms, 0, 1);
    PieceData()[Counts()->pieces++] = piece;
  }
  // Empties the pieces, or both lists, and frees the block once nothing stands in it.
  void ReleasePieces();
  void ReleaseRecords();
  // The ownership flag of the handle that owns the entity until its document
  // registers it (null otherwise): the registration hands it to the document,
  // also when the call that made it fails afterwards.
  bool* HandleOwns() const {
    if ((m_recordForm & kOwnerSlot) == 0) return s_pendingOwner.entity == this ? s_pendingOwner.flag : nullptr;
    bool* flag;
    std::memcpy(&flag, m_records, sizeof flag);
    return flag;
  }
  void SetHandleOwns(bool* flag);

private:
  // The headers, the pieces and the handle's flag wait for the record's write
  // (the flag for the registration) in one block of the writer's pool: the flag
  // when there is one, the two counts, room for the headers, then room for the
  // pieces. While the block is being filled its rooms are the counts' next
  // powers of two (four pieces and one header at least); once the entity is laid
  // out (at its object's header) they are the counts themselves, so that an
  // entity waiting for its write keeps no spare room; a block holding a handle's
  // flag keeps its rooms. A written entity keeps one null address.
  struct RecordCounts {
    std::uint32_t headers;
    std::uint32_t pieces;
  };
  // The flag of the one entity a handle owns while it is made (its registration
  // follows): it stands here, so that the entity's block moves not for it. A
  // second entity owned meanwhile moves the first one's flag into its block.
  struct PendingOwner {
    CCatV5Entity* entity;
    bool* flag;
  };
  static constinit PendingOwner s_pendingOwner;

  static constexpr std::uint8_t kExactRooms = 1;
  static constexpr std::uint8_t kOwnerSlot = 2;
  static constexpr std::uint32_t kPiecesAtFirst = 4;
  // Entities of up to this many objects keep exact rooms once laid out.
  static constexpr std::uint32_t kExactUpTo = 4;

  static std::uint32_t RoomFor(std::uint8_t form, std::uint32_t count, std::uint32_t least) {
    if ((form & kExactRooms) != 0) return count;
    return count <= least ? least : std::bit_ceil(count);
  }
  static std::size_t BlockBytes(std::uint8_t form, std::uint32_t headerRoom, std::uint32_t pieceRoom) {
    return ((form & kOwnerSlot) != 0 ? sizeof(bool*) : 0) + sizeof(RecordCounts) +
           headerRoom * sizeof(EntityRecordHeader) + pieceRoom * sizeof(EntityEncodedValue);
  }
  RecordCounts* Counts() const {
    return reinterpret_cast<RecordCounts*>(static_cast<std::uint8_t*>(m_records) +
                                           ((m_recordForm & kOwnerSlot) != 0 ? sizeof(bool*) : 0));
  }
  std::uint32_t HeaderRoom() const { return RoomFor(m_recordForm, Counts()->headers, 1); }
  std::uint32_t PieceRoom() const { return RoomFor(m_recordForm, Counts()->pieces, kPiecesAtFirst); }
  EntityRecordHeader* HeaderData() const { return reinterpret_cast<EntityRecordHeader*>(Counts() + 1); }
  EntityEncodedValue* PieceData() const {
    return reinterpret_cast<EntityEncodedValue*>(HeaderData() + HeaderRoom());
  }
  std::size_t Bytes() const { return BlockBytes(m_recordForm, HeaderRoom(), PieceRoom()); }
  // Moves the block to the form `form` with room for `moreHeaders` and
  // `morePieces` beyond the counts (made empty when there is none).
  void Reshape(std::uint8_t form, std::uint32_t moreHeaders, std::uint32_t morePieces);
  // Moves the first `headers` headers and `pieces` pieces to a block of the form
  // and rooms given (the block in use when that changes no offset and no size class).
  void Rebuild(std::uint8_t form, std::uint32_t headers, std::uint32_t pieces, std::uint32_t headerRoom,
               std::uint32_t pieceRoom);
  void FreeRecords();

  // The block's form (kExactRooms, kOwnerSlot), in the byte after the flags above.
  std::uint8_t m_recordForm = 0;
  void* m_records = nullptr;
};

// Appends each distinct entity of the (id, entity) entries from first to last
// to out once, in entry order (an entity may stand under several ids), and no
// null: a mark on the entity replaces a set of pointers. Every entity of the
// entries must be alive. The collected entities stay marked, so that further
// calls over other registries skip them too, until ClearWalkMarks (or their
// deletion). out must have room reserved for every entry, so that nothing
// throws while entities are marked.
template <typename Iterator>
void CollectDistinct(Iterator first, Iterator last, std::vector<CCatV5Entity*>& out) {
  for (; first != last; ++first) {
    CCatV5Entity* entity = first->second;
    if (entity == nullptr || entity->m_walkMark != 0) continue;
    entity->m_walkMark = 1;
    out.push_back(entity);
  }
}
inline void ClearWalkMarks(const std::vector<CCatV5Entity*>& entities) {
  for (CCatV5Entity* entity : entities) entity->m_walkMark = 0;
}

// 0x10 then the value's four bytes, least significant first; always 5 bytes.
// The new buffer (new[]) belongs to the caller.
int EncodeFixedInt(int value, std::uint8_t** buffer);
// 1 to 5 bytes: values below 128 as one byte with bit 7 set; otherwise a tag
// byte with bit 3 + k for each non-zero byte k, followed by those bytes.
int EncodeCompactInt(int value, std::uint8_t** buffer);
// The same encodings into out (5 bytes at least); the byte count. Inline:
// every record of a body encodes its references with them.
inline int EncodeFixedIntTo(int value, std::uint8_t* out) {
  auto v = static_cast<std::uint32_t>(value);
  out[0] = 0x10;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out + 1, &v, 4);
  } else {
    for (int i = 0; i < 4; ++i) out[1 + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  return 5;
}
inline int EncodeCompactIntTo(int value, std::uint8_t* out) {
  auto v = static_cast<std::uint32_t>(value);
  if (v < 128) {
    out[0] = static_cast<std::uint8_t>(v | 0x80);
    return 1;
  }
  std::uint8_t tag = 0;
  int count = 1;
  for (int i = 0; i < 4; ++i) {
    auto byte = static_cast<std::uint8_t>(v >> (8 * i));
    if (byte != 0) {
      tag = static_cast<std::uint8_t>(tag | (0x08 << i));
      out[count++] = byte;
    }
  }
  out[0] = tag;
  return count;
}
