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

// The encoded pieces of an entity's records, in the order its records take
// them: the first four in place (most entities have no more, which then costs
// no allocation, and every entity of a part keeps the room until it is
// closed), more in a block of the writer's pool that doubles as it fills. The
// room follows from the count (four, else the next power of two), and the
// block's address is kept in the bytes of the room in place: the list takes 28
// bytes at 4-byte alignment.
class EntityPieces {
public:
  static constexpr std::uint32_t kInPlace = 4;

  EntityPieces() = default;
  ~EntityPieces() { Release(); }
  EntityPieces(const EntityPieces&) = delete;
  EntityPieces& operator=(const EntityPieces&) = delete;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void push_back(const EntityEncodedValue& piece) {
    // From the fifth piece on the pieces stand in the block (a full room of four grows into one).
    if (size_ == Room(size_)) Grow();
    EntityEncodedValue* data = size_ >= kInPlace ? Block() : reinterpret_cast<EntityEncodedValue*>(storage_);
    data[size_++] = piece;
  }
  const EntityEncodedValue& operator[](std::size_t index) const { return Data()[index]; }
  const EntityEncodedValue* data() const { return Data(); }
  const EntityEncodedValue& at(std::size_t index) const {
    if (index >= size_) throw std::out_of_range("EntityPieces::at");
    return Data()[index];
  }
  // Empties the list and frees the room of a block.
  void Release() {
    if (size_ > kInPlace) catv5::memory::FreeSmall(Block(), Room(size_) * sizeof(EntityEncodedValue));
    size_ = 0;
  }

private:
  static std::size_t Room(std::uint32_t size) {
    std::size_t room = kInPlace;
    while (room < size) room *= 2;
    return room;
  }
  EntityEncodedValue* Block() const {
    EntityEncodedValue* block;
    std::memcpy(&block, storage_, sizeof block);
    return block;
  }
  EntityEncodedValue* Data() { return size_ > kInPlace ? Block() : reinterpret_cast<EntityEncodedValue*>(storage_); }
  const EntityEncodedValue* Data() const {
    return size_ > kInPlace ? Block() : reinterpret_cast<const EntityEncodedValue*>(storage_);
  }
  // Called with a full list: twice its room in a block.
  void Grow() {
    const std::size_t room = 2 * Room(size_);
    auto* block = static_cast<EntityEncodedValue*>(catv5::memory::AllocateSmall(room * sizeof(EntityEncodedValue)));
    std::uninitialized_copy(Data(), Data() + size_, block);
    if (size_ > kInPlace) catv5::memory::FreeSmall(Block(), Room(size_) * sizeof(EntityEncodedValue));
    std::memcpy(storage_, &block, sizeof block);
  }

  // The pieces in place up to kInPlace of them, else the block's address.
  static_assert(kInPlace * sizeof(EntityEncodedValue) >= sizeof(EntityEncodedValue*));
  std::uint8_t storage_[kInPlace * sizeof(EntityEncodedValue)] = {};
  std::uint32_t size_ = 0;
};

// The headers of an entity's geometry objects: the first in place (most
// entities lay out one object, which then costs no allocation), any further
// ones in a block of the writer's pool that doubles as it fills. The block's
// address is kept as bytes, so that the list takes 28 bytes at 4-byte alignment.
class EntityRecordHeaders {
public:
  EntityRecordHeaders() = default;
  ~EntityRecordHeaders() { Release(); }
  EntityRecordHeaders(const EntityRecordHeaders&) = delete;
  EntityRecordHeaders& operator=(const EntityRecordHeaders&) = delete;

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  void push_back(const EntityRecordHeader& header) {
    if (count_ == 0) {
      first_ = header;
    } else {
      const std::uint32_t kept = count_ - 1;
      if (kept == 0 || (kept & (kept - 1)) == 0) Grow(kept);
      Rest()[kept] = header;
    }
    ++count_;
  }
  const EntityRecordHeader& operator[](std::size_t index) const { return index == 0 ? first_ : Rest()[index - 1]; }
  EntityRecordHeader& operator[](std::size_t index) { return index == 0 ? first_ : Rest()[index - 1]; }
  // Empties the list and frees the room of the further headers.
  void Release() {
    if (count_ > 1) catv5::memory::FreeSmall(Rest(), RoomFor(count_ - 1) * sizeof(EntityRecordHeader));
    count_ = 0;
  }

private:
  // The room of the block for `kept` further headers: the next power of two.
  static std::size_t RoomFor(std::uint32_t kept) {
    std::size_t room = 1;
    while (room < kept) room *= 2;
    return room;
  }
  // The block of the further headers; only while there are some.
  EntityRecordHeader* Rest() const {
    EntityRecordHeader* rest;
    std::memcpy(&rest, rest_, sizeof rest);
    return rest;
  }
  // Room for one more further header beside the `kept` ones (a full block, or none yet).
  void Grow(std::uint32_t kept) {
    const std::size_t room = kept == 0 ? 1 : 2 * static_cast<std::size_t>(kept);
    auto* block = static_cast<EntityRecordHeader*>(catv5::memory::AllocateSmall(room * sizeof(EntityRecordHeader)));
    if (kept > 0) {
      EntityRecordHeader* old = Rest();
      std::uninitialized_copy(old, old + kept, block);
      catv5::memory::FreeSmall(old, RoomFor(kept) * sizeof(EntityRecordHeader));
    }
    std::memcpy(rest_, &block, sizeof block);
  }

  EntityRecordHeader first_;
  std::uint32_t count_ = 0;
  // Made by the second header only: an entity keeps one address, not a list.
  std::uint8_t rest_[sizeof(EntityRecordHeader*)] = {};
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
  // entities until it is closed.
  int m_specObjectId = 0;
  int m_geometryId = 0;
  int m_recordLength = 0;
  int m_typeCode = 0;
  std::uint8_t m_colourSet = 0;
  std::uint8_t m_visibilitySet = 0;
  std::uint8_t m_layerSet = 0;
  std::uint8_t m_show = 1;
  // Set only while CollectDistinct walks a registry (it stands in a hole of
  // the layout and costs no room).
  std::uint8_t m_walkMark = 0;
  // 0 for the classes whose GetGeometryIdText is always null: the save's walk
  // over the shown bodies passes their ids by the entity map alone, without a
  // visit of each entity (a hole of the layout too).
  std::uint8_t m_namesGeometryId = 1;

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
    if ((m_recordForm & kOwnerSlot) == 0) return nullptr;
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
  // powers of two (four pieces and one header at least); once an object is laid
  // out they are the counts themselves, so that an entity waiting for its write
  // keeps no spare room. A written entity keeps one null address.
  struct RecordCounts {
    std::uint32_t headers;
    std::uint32_t pieces;
  };
  static constexpr std::uint8_t kExactRooms = 1;
  static constexpr std::uint8_t kOwnerSlot = 2;
  static constexpr std::uint32_t kPiecesAtFirst = 4;
  // Entities of up to this many objects keep exact rooms once laid out.
  static constexpr std::uint32_t kExactUpTo = 4;

  static std::uint32_t RoomFor(std::uint8_t form, std::uint32_t count, std::uint32_t least) {
    if ((form & kExactRooms) != 0) return count;
    std::uint32_t room = least;
    while (room < count) room *= 2;
    return room;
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
