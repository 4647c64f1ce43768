#include "core/entity/CatV5Entity.h"

#include <cstring>

// The block's parts follow each other without padding: the flag, the counts,
// the headers from a 4-byte boundary, then the pieces of byte alignment.
static_assert(sizeof(bool*) % alignof(EntityRecordHeader) == 0 && sizeof(EntityRecordHeader) % 4 == 0);
static_assert(alignof(EntityEncodedValue) == 1 && alignof(EntityRecordHeader) <= 4);

// The table pointer, the fields and the block's address, without a hole.
static_assert(sizeof(void*) != 8 || sizeof(CCatV5Entity) == 32);

constinit CCatV5Entity::PendingOwner CCatV5Entity::s_pendingOwner{nullptr, nullptr};

// The block of the records goes with the entity.
CCatV5Entity::~CCatV5Entity() {
  if (s_pendingOwner.entity == this) s_pendingOwner = PendingOwner{nullptr, nullptr};
  if (m_records != nullptr) FreeRecords();
}

void CCatV5Entity::PushRecordHeader(const EntityRecordHeader& header) {
  const std::uint32_t headers = m_records != nullptr ? Counts()->headers : 0;
  if (m_records == nullptr || headers == HeaderRoom()) {
    if ((m_recordForm & kOwnerSlot) == 0 && headers < kExactUpTo) {
      // Room for exactly one more header: no trimming follows.
      const std::uint32_t pieces = m_records != nullptr ? Counts()->pieces : 0;
      Rebuild(kExactRooms, headers, pieces, headers + 1, pieces);
    } else {
      Reshape(m_recordForm & ~kExactRooms, 1, 0);
    }
  }
  HeaderData()[Counts()->headers++] = header;
  // An entity of a few objects waits for its write without spare room; one of
  // many keeps doubling rooms, so that laying it out stays linear. A block that
  // holds a handle's flag keeps its rooms until the write (its registration
  // takes the flag without moving the block).
  if ((m_recordForm & (kExactRooms | kOwnerSlot)) == 0 && Counts()->headers <= kExactUpTo) {
    Reshape(m_recordForm | kExactRooms, 0, 0);
  }
}

void CCatV5Entity::ReleasePieces() {
  if (m_records == nullptr || Counts()->pieces == 0) return;
  const std::uint32_t headers = Counts()->headers;
  if (headers == 0 && HandleOwns() == nullptr) {
    FreeRecords();
    return;
  }
  Rebuild(m_recordForm | kExactRooms, headers, 0, headers, 0);
}

void CCatV5Entity::ReleaseRecords() {
  if (m_records == nullptr) return;
  if (HandleOwns() == nullptr) {
    FreeRecords();
    return;
  }
  Rebuild(kOwnerSlot | kExactRooms, 0, 0, 0, 0);
}

void CCatV5Entity::SetHandleOwns(bool* flag) {
  if (flag != nullptr) {
    if ((m_recordForm & kOwnerSlot) != 0) {
      std::memcpy(m_records, &flag, sizeof flag);
      return;
    }
    if (s_pendingOwner.entity != nullptr && s_pendingOwner.entity != this) {
      // The flag waiting here moves into its entity's block.
      CCatV5Entity* other = s_pendingOwner.entity;
      bool* otherFlag = s_pendingOwner.flag;
      other->Reshape(other->m_recordForm | kOwnerSlot, 0, 0);
      std::memcpy(other->m_records, &otherFlag, sizeof otherFlag);
      s_pendingOwner = PendingOwner{nullptr, nullptr};
    }
    s_pendingOwner = PendingOwner{this, flag};
    return;
  }
  if (s_pendingOwner.entity == this) {
    s_pendingOwner = PendingOwner{nullptr, nullptr};
    return;
  }
  if ((m_recordForm & kOwnerSlot) == 0) return;
  if (Counts()->headers == 0 && Counts()->pieces == 0) {
    FreeRecords();
    return;
  }
  // Taking the flag away never allocates (it runs in a registration that has
  // succeeded and in a handle's hand-over): the slot stays, null, until the
  // records go.
  bool* none = nullptr;
  std::memcpy(m_records, &none, sizeof none);
}

void CCatV5Entity::Reshape(std::uint8_t form, std::uint32_t moreHeaders, std::uint32_t morePieces) {
  const std::uint32_t headers = m_records != nullptr ? Counts()->headers : 0;
  const std::uint32_t pieces = m_records != nullptr ? Counts()->pieces : 0;
  Rebuild(form, headers, pieces, RoomFor(form, headers + moreHeaders, 1),
          RoomFor(form, pieces + morePieces, kPiecesAtFirst));
}

namespace {

// Both sizes take a block of the same class of the writer's pool.
bool SamePoolClass(std::size_t a, std::size_t b) {
  using Pool = catv5::memory::SmallBlockPool;
  const auto granules = [](std::size_t bytes) { return (bytes + Pool::kGranule - 1) / Pool::kGranule; };
  return a <= Pool::kMaxBlock && b <= Pool::kMaxBlock && granules(a) == granules(b);
}

}  // namespace

void CCatV5Entity::Rebuild(std::uint8_t form, std::uint32_t headers, std::uint32_t pieces, std::uint32_t headerRoom,
                           std::uint32_t pieceRoom) {
  const std::size_t bytes = BlockBytes(form, headerRoom, pieceRoom);
  const bool owner = (form & kOwnerSlot) != 0;
  std::uint8_t* old = static_cast<std::uint8_t*>(m_records);
  std::uint32_t oldHeaderRoom = 0;
  std::size_t oldBytes = 0;
  if (old != nullptr) {
    oldHeaderRoom = HeaderRoom();
    oldBytes = BlockBytes(m_recordForm, oldHeaderRoom, PieceRoom());
    if (owner == ((m_recordForm & kOwnerSlot) != 0) && headerRoom == oldHeaderRoom && bytes <= oldBytes &&
        SamePoolClass(bytes, oldBytes)) {
      // Nothing moves: the counts and the form change in place.
      *Counts() = RecordCounts{headers, pieces};
      m_recordForm = form;
      return;
    }
  }
  auto* block = static_cast<std::uint8_t*>(catv5::memory::AllocateSmall(bytes));
  std::uint8_t* at = block;
  if (owner) {
    bool* flag = HandleOwns();
    std::memcpy(at, &flag, sizeof flag);
    at += sizeof flag;
  }
  const RecordCounts counts{headers, pieces};
  std::memcpy(at, &counts, sizeof counts);
  at += sizeof counts;
  if (old != nullptr) {
    const auto* from = reinterpret_cast<const std::uint8_t*>(HeaderData());
    if (headers > 0) std::memcpy(at, from, headers * sizeof(EntityRecordHeader));
    if (pieces > 0) {
      std::memcpy(at + headerRoom * sizeof(EntityRecordHeader), from + oldHeaderRoom * sizeof(EntityRecordHeader),
                  pieces * sizeof(EntityEncodedValue));
    }
    catv5::memory::FreeSmall(old, oldBytes);
  }
  m_records = block;
  m_recordForm = form;
}

void CCatV5Entity::FreeRecords() {
  catv5::memory::FreeSmall(m_records, Bytes());
  m_records = nullptr;
  m_recordForm = 0;
}

int CCatV5Entity::Build() { return 0; }
int CCatV5Entity::WriteGeometryRecord() { return 0; }
int CCatV5Entity::WriteObjectRecord() { return 0; }
char* CCatV5Entity::GetGeometryIdText() { return nullptr; }
char* CCatV5Entity::GetSpecIdText() { return nullptr; }

namespace {

// A new[] copy of an encoding made by `encode`.
template <typename Encode>
int EncodeToNewBuffer(int value, std::uint8_t** buffer, Encode encode) {
  std::uint8_t bytes[5];
  const int count = encode(value, bytes);
  auto* out = new std::uint8_t[static_cast<std::size_t>(count)];
  for (int i = 0; i < count; ++i) out[i] = bytes[i];
  *buffer = out;
  return count;
}

}  // namespace

int EncodeFixedInt(int value, std::uint8_t** buffer) { return EncodeToNewBuffer(value, buffer, EncodeFixedIntTo); }

int EncodeCompactInt(int value, std::uint8_t** buffer) {
  return EncodeToNewBuffer(value, buffer, EncodeCompactIntTo);
}
