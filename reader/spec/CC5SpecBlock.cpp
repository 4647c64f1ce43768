/*
 * Parses one feature container from a byte stream into objects with attributes, values and
 * properties, and answers lookups by tag afterwards. Parse reads the header and the tables the
 * version has, then makes three passes over the same objects in the same order: all headers, all
 * bodies, all properties. An object's position therefore links its three parts. From version 27
 * headers and bodies carry lengths, so damage in one can be recorded and stepped over; elsewhere
 * it ends the parse. Objects and attributes live in the block's arena and take their names from
 * the stream, so both must outlast them.
 */
#include "reader/spec/CC5SpecBlock.h"

#include <cstdlib>
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CUtByteArray.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecDataBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecProperty.h"
#include "reader/spec/CC5SpecStream.h"
#include "reader/spec/CC5SpecToolTree.h"
#include "reader/spec/CC5SpecVal.h"
#include "reader/spec/SpecCatalogue.h"

namespace {

// This byte has several roles: it closes a list of declarations, stands where a value or type name
// is absent, and leads the full form of an object identifier.
constexpr int kEndByte = 254;
constexpr int kMaxDeclarations = 10001;
constexpr int kBlockOffsetCount = 16;
constexpr std::uint32_t kCatalogLinksKey = CC5SpecNameKey("catalogLinks");

// Throws a pointer to a heap object: whoever catches it and goes on must delete it, as ParseAll
// and ReadObjectHeader do.
[[noreturn]] void Fail(const char* message) { throw new CC5Exception(message); }

bool Same(const char* a, const char* b) { return a != nullptr && b != nullptr && std::strcmp(a, b) == 0; }

// A byte block taken over by a link record without copying; null for an empty block.
CUtByteBlock* Wrap(CUtByteArray* array) {
  // The array changes hands in either case: an empty one is freed here, so the caller must not
  // touch it after the call.
  if (array == nullptr) return nullptr;
  if (array->length <= 0) {
    delete array;
    return nullptr;
  }
  auto* block = new CUtByteBlock();
  block->array = array;
  block->length = array->length;
  return block;
}

int TypeFromByte(int byte) {
  if (byte == 25) return 64;
  if (byte == 20) return 128;
  return byte;
}

}  // namespace

void CC5SpecDescriptor::Reset() {
  object = nullptr;
  hasNumber = false;
  number = 0;
  // The flag must be read before it is cleared below: an arena record is only forgotten, a heap
  // one is deleted.
  if (!arenaRecord) delete record;
  record = nullptr;
  arenaRecord = false;
  position = 0;
  reference = 0;
}

// Passes the record on and forgets it, so that neither Reset nor the destructor frees it again.
// The flag tells the taker whether it now owns the record (heap) or may only point at it (arena).
CUtByteBlock* CC5SpecDescriptor::HandOver(bool* arena) {
  CUtByteBlock* r = record;
  *arena = arenaRecord && r != nullptr;
  record = nullptr;
  arenaRecord = false;
  return r;
}

CC5SpecDescriptor::~CC5SpecDescriptor() {
  if (!arenaRecord) delete record;
}

CC5SpecBlock::CC5SpecBlock(V5FileContext* fileContext, void* owningDocument, int keepOffsets)
    : m_keepOffsets(keepOffsets), m_context(fileContext), m_document(owningDocument) {
  if (keepOffsets == 1) m_offsets = new std::int32_t[kBlockOffsetCount]();
}

// The order matters. Objects go while the stream and the packed attribute lists still exist,
// because their names and lists point there. For arena objects these deletes run the destructor
// only; the memory goes with m_arena, a member, after this body has run. That is also why
// descriptors get a bare destructor call.
CC5SpecBlock::~CC5SpecBlock() {
  delete m_tree;
  for (int i = 0; i < m_objects.Count(); ++i) delete m_objects.GetAt(i, nullptr);
  m_objects.Clear();
  for (CC5SpecObject* object : m_leftOut) delete object;
  for (CC5SpecDescriptor* d : m_descriptors)
    if (d != nullptr) d->~CC5SpecDescriptor();
  delete m_stream;
  delete[] m_offsets;
  std::free(m_attributeLists);
}

int CC5SpecBlock::AttachStream(CC5SpecBlock* block, const unsigned char** data, std::uint32_t size, int containerKind) {
  if (block == nullptr) return 0;
  delete block->m_stream;
  block->m_stream = new CC5SpecStream(block->m_context);
  block->m_stream->SetBuffer(data != nullptr ? *data : nullptr, size, containerKind);
  // The objects a container's stream makes take some five to eight times its
  // bytes; the first chunk is sized from them.
  block->m_arena.ExpectBytes(static_cast<std::size_t>(size) * 8);
  return 1;
}

int CC5SpecBlock::GetStreamVersion(const CC5SpecBlock* b) {
  return b != nullptr && b->m_stream != nullptr ? b->m_stream->GetStreamVersion() : -1;
}

int CC5SpecBlock::GetReleaseNumber(const CC5SpecBlock* b) {
  return b != nullptr && b->m_stream != nullptr ? b->m_stream->GetReleaseNumber() : 0;
}

int CC5SpecBlock::Version() const { return m_stream->GetStreamVersion(); }

// Two bytes and a four-byte length, the same six bytes that the header and body loops read in full
// where they need the length.
void CC5SpecBlock::SectionPrefix() { m_stream->Skip(6); }

// Open addressing with linear probing: the tag starts at its home slot and moves on by one until
// it meets itself or a free slot. The table is kept at most half full, so a free slot is always
// reached. A negative position marks a free slot, which is why positions must be 0 or more. A tag
// set twice keeps the later position.
void CC5SpecTagMap::Set(std::int32_t tag, int position) {
  // A run this long means the tags collide on their low bits.
  constexpr std::size_t kLongRun = 32;
  if (2 * (m_count + 1) > m_slots.size()) Rehash(m_count + 1);
  std::size_t run = 0;
  for (std::size_t i = Home(tag);; i = (i + 1) & m_mask, ++run) {
    // The switch to scrambled homes is made only while it is off; a long run after that is
    // accepted, so this cannot recurse without end.
    if (run == kLongRun && !m_scramble) {
      m_scramble = true;
      Rehash(m_count + 1);
      Set(tag, position);
      return;
    }
    Slot& s = m_slots[i];
    if (s.position < 0) {
      s = {tag, position};
      ++m_count;
      return;
    }
    if (s.tag == tag) {
      s.position = position;
      return;
    }
  }
}

void CC5SpecTagMap::Reserve(std::size_t n) {
  if (2 * n > m_slots.size()) Rehash(n);
}

// Takes the smallest power of two from 16 up that holds twice n. For n = 20 that is 64 slots, with
// bits = 6, mask 63 and shift 26. Each entry is set again, since its home slot depends on the
// size, and the count is rebuilt on the way.
void CC5SpecTagMap::Rehash(std::size_t n) {
  std::size_t capacity = 16;
  unsigned bits = 4;
  while (capacity < 2 * n) {
    capacity *= 2;
    ++bits;
  }
  std::vector<Slot> old(capacity, Slot{0, -1});
  old.swap(m_slots);
  m_mask = capacity - 1;
  m_shift = 32 - bits;
  m_count = 0;
  for (const Slot& s : old)
    if (s.position >= 0) Set(s.tag, s.position);
}

// A tag the map does not hold gives a negative position, and GetAt turns that into null. While
// headers are read, m_allMap knows only objects of earlier headers.
CC5SpecObject* CC5SpecBlock::GetObjectById(const CC5SpecBlock* b, std::int32_t tag) {
  if (b == nullptr) return nullptr;
  return b->m_objects.GetAt(b->m_allMap.Find(tag), nullptr);
}

const void* CC5SpecBlock::GetObjectSlot(const CC5SpecBlock* b, std::int32_t tag) {
  return b != nullptr ? b->m_allMap.HomeSlot(tag) : nullptr;
}

const void* CC5SpecBlock::GetObjectPlace(const CC5SpecBlock* b, std::int32_t tag) {
  return b != nullptr ? b->m_objects.At(b->m_allMap.Find(tag)) : nullptr;
}

// Answers 0 both for the first object and for an unknown tag; GetObjectById tells the two apart.
int CC5SpecBlock::GetObjectIndex(const CC5SpecBlock* b, std::int32_t tag) {
  if (b == nullptr) return 0;
  const int i = b->m_allMap.Find(tag);
  return i < 0 ? 0 : i;
}

CC5SpecObject* CC5SpecBlock::GetFeatureById(const CC5SpecBlock* b, std::int32_t tag) {
  return b != nullptr ? b->m_features.GetAt(b->m_featureMap.Find(tag), nullptr) : nullptr;
}

CC5SpecObject* CC5SpecBlock::GetLiteralById(const CC5SpecBlock* b, std::int32_t tag) {
  return b != nullptr ? b->m_literals.GetAt(b->m_literalMap.Find(tag), nullptr) : nullptr;
}

CC5SpecObject* CC5SpecBlock::GetDataObjectById(const CC5SpecBlock* b, std::int32_t tag) {
  return b != nullptr ? b->m_dataObjects.GetAt(b->m_dataMap.Find(tag), nullptr) : nullptr;
}

CC5SpecObject* CC5SpecBlock::GetTypedObjectById(const CC5SpecBlock* b, std::int32_t tag) {
  return b != nullptr ? b->m_typedObjects.GetAt(b->m_typedMap.Find(tag), nullptr) : nullptr;
}

// Type objects are numbered from 1 in the order they were added; 0, a negative number and one past
// the end give null.
CC5SpecObject* CC5SpecBlock::TypeObjectByNumber(std::int32_t r) const {
  return r >= 1 ? m_typeObjects.GetAt(r - 1, nullptr) : nullptr;
}

void CC5SpecBlock::AddTypeObject(CC5SpecObject* object) { m_typeObjects.Append(object); }

// Answers 1 when all is read, -2 for a stream version below 12, and -1 for a missing stream or a
// parse error that no section length lets it step over. Other format failures come as a thrown
// CC5Exception pointer, which the caller must catch and delete.
int CC5SpecBlock::Parse(CC5SpecBlock* block) {
  if (block == nullptr || block->m_stream == nullptr) return -1;
  return block->ParseAll();
}

// ---- container layout ----

int CC5SpecBlock::ParseAll() {
  CC5SpecStream& s = *m_stream;
  ReadHeader();
  const int v = Version();
  if (v < 12) return -2;
  if (v >= 24 && !m_skipRelease) {
    s.ReadString();
    const char* releaseText = s.ReadString();
    if (releaseText == nullptr) Fail("Error while Retrieving Spec Version");
    // Cut to the copy's room, as the release texts are short.
    const std::size_t kept = strnlen(releaseText, sizeof m_releaseCopy - 1);
    std::memcpy(m_releaseCopy, releaseText, kept);
    m_releaseCopy[kept] = 0;
    m_releaseText = m_releaseCopy;
    // The digits at index 3 and 4 make the release: V5R21 gives 21. A character there that is no
    // digit is passed over, and a text shorter than five characters gives 0.
    int release = 0;
    if (std::strlen(m_releaseText) >= 5) {
      for (int i = 3; i < 5; ++i) {
        const char c = m_releaseText[i];
        if (c >= '0' && c <= '9') release = release * 10 + (c - '0');
      }
    }
    s.SetReleaseNumber(release);
  }
  if (v >= 30) s.SkipByteBlock();
  if (v >= 37) s.Skip(4);
  if (v >= 27) ReadStringTable();
  if (v >= 19) ReadDescriptorSection();
  // The count is kept and used for sizing; the header loop ends at the end marker, not after this
  // many objects.
  m_declaredObjects = s.ReadInt();
  Keep(m_offsets, 14, m_declaredObjects);
  // The tag map of all objects sized once from the declared count, as far as
  // the bytes left could hold that many headers and bodies.
  if (m_declaredObjects > 0) {
    // A count beyond what the bytes can hold must not drive the allocation: with 1600 bytes left,
    // at most 100 entries are reserved however large the count is.
    const std::size_t fits = s.GetRemaining() / 16;
    m_allMap.Reserve(std::min(static_cast<std::size_t>(m_declaredObjects), fits));
  }
  // Room for the declarations of a common object, taken once per block.
  m_pendingAttributes.reserve(32);
  const std::uint32_t headers = s.GetPosition();
  Keep(m_offsets, 7, headers);
  if (v >= 27) SectionPrefix();
  // The position counts headers, and each header adds exactly one object to m_objects, so it is
  // also the index there. The body and property passes rely on this.
  for (int position = 0;; ++position) {
    CC5SpecObject* object = ReadObjectHeader(position);
    if (object == nullptr) break;
    const bool leftOut = !m_leftOutPositions.empty() && m_leftOutPositions.back() == position;
    if (!leftOut && CC5SpecObject::GetParseError(object)) return -1;
  }
  const std::uint32_t bodies = s.GetPosition();
  Keep(m_offsets, 8, static_cast<std::int64_t>(bodies) - headers);
  Keep(m_offsets, 9, bodies);
  if (v >= 27) {
    // These six bytes are read past unless the second one is 9. Then they already belong to the
    // first body, and the position goes back so that the loop below reads them again with their
    // length.
    s.Skip(1);
    const int id = s.ReadByte();
    s.ReadWord32();
    if (id == 9) s.SetPosition(s.GetPosition() - 6);
  }
  std::size_t nextLeftOut = 0;
  for (int i = 0; i < m_objects.Count(); ++i) {
    CC5SpecObject* object = m_objects.GetAt(i, nullptr);
    const std::uint32_t start = s.GetPosition();
    Keep(object->GetOffsets(), 1, start);
    // m_leftOutPositions rises, as headers are read in order, so one index can walk along with the
    // objects.
    const bool leftOut = nextLeftOut < m_leftOutPositions.size() && m_leftOutPositions[nextLeftOut] == i;
    if (leftOut) ++nextLeftOut;
    std::uint64_t end = 0;
    if (v >= 27) {
      s.Skip(2);
      // The length counts its own six-byte prefix: a body at 100 with length 50 ends at 150, and
      // with the position at 106 at least 44 bytes must remain.
      const std::uint32_t length = s.ReadWord32();
      // A length that does not cover its own prefix or runs past the bytes
      // gives no place to go on at: the body is read as it stands.
      if (length >= 6 && static_cast<std::uint64_t>(length) <= 6u + s.GetRemaining()) end = std::uint64_t(start) + length;
    }
    // A left-out object's body is skipped when its end is known; without an end it must be read to
    // find the next one, and an exception from it then ends the parse.
    if (leftOut && end != 0) {
      s.SetPosition(static_cast<std::uint32_t>(end));
      continue;
    }
    const char* damage = nullptr;
    char message[sizeof(CC5Exception::message)] = {0};
    try {
      if (CC5SpecObject::GetRecordKind(object) == kCC5RecordDataObject) {
        ReadDataObjectBody(object);
      } else {
        ReadFeatureBody(object, i - 1);
      }
      // Both a flagged error and a wrong end position count as damage; the object stays in the
      // container with what its body gave so far.
      if (end != 0 && CC5SpecObject::GetParseError(object)) damage = "Error While Parsing Spec Container";
      else if (end != 0 && s.GetPosition() != end) damage = "Object body ends outside its section";
    } catch (CC5Exception* e) {
      if (end == 0 || leftOut) throw;
      std::snprintf(message, sizeof message, "%s", e->message);
      delete e;
      damage = message;
    }
    if (damage != nullptr) {
      RecordDamage(1, i, start, object, damage);
      // Cleared because the property pass stops the whole parse at an object that still has the
      // flag.
      CC5SpecObject::ClearParseError(object);
      s.SetPosition(static_cast<std::uint32_t>(end));
      continue;
    }
    if (!leftOut && CC5SpecObject::GetParseError(object)) return -1;
  }
  const std::uint32_t properties = s.GetPosition();
  Keep(m_offsets, 10, static_cast<std::int64_t>(properties) - bodies);
  Keep(m_offsets, 11, properties);
  if (v >= 27) SectionPrefix();
  for (int i = 0; i < m_objects.Count(); ++i) {
    CC5SpecObject* object = m_objects.GetAt(i, nullptr);
    std::int32_t* kept = object->GetOffsets();
    Keep(kept, 2, s.GetPosition());
    if (CC5SpecObject::GetRecordKind(object) == kCC5RecordDataObject) {
      ReadDataObjectProperties(object);
    } else {
      ReadProperties(object);
    }
    Keep(kept, 3, s.GetPosition());
    Keep(m_offsets, 12, static_cast<std::int64_t>(s.GetPosition()) - properties);
    const bool leftOut = std::binary_search(m_leftOutPositions.begin(), m_leftOutPositions.end(), i);
    // Keeps the tag of the first object of family 3; -1 means none so far, and left-out objects do
    // not count.
    if (!leftOut && CC5SpecObject::GetTypeFamily(object) == 3 && m_family3Tag == -1) {
      m_family3Tag = CC5SpecObject::GetTag(object);
    }
    // Properties carry no section of their own: one that does not read ends the parse.
    if (CC5SpecObject::GetParseError(object)) return -1;
  }
  // Only now can positions change, as the passes above match headers, bodies and properties by
  // index. The packing comes last, so that it covers the final list.
  DropLeftOut();
  PostParse();
  PackAttributeLists();
  return 1;
}

// Walks the objects twice, once to add up the sizes and once to move the lists. The sizes are
// multiples of 8, so each list starts aligned. A block that already has a packed array is left
// alone, as its lists point into that array.
void CC5SpecBlock::PackAttributeLists() {
  // A walk over features reads the lists in about this order: side by side
  // they come from memory in few, sequential lines.
  std::size_t total = 0;
  for (int i = 0; i < m_objects.Count(); ++i) total += m_objects.GetAt(i, nullptr)->GetPackedAttributeSize();
  if (total == 0 || m_attributeLists != nullptr) return;
  auto* lists = static_cast<unsigned char*>(std::malloc(total));
  if (lists == nullptr) return;  // the lists stay where they are
  m_attributeLists = lists;
  for (int i = 0; i < m_objects.Count(); ++i) {
    CC5SpecObject* object = m_objects.GetAt(i, nullptr);
    const std::size_t size = object->GetPackedAttributeSize();
    object->PackAttributes(lists);
    lists += size;
  }
}

void CC5SpecBlock::ReadHeader() {
  CC5SpecStream& s = *m_stream;
  unsigned char magic[4];
  s.ReadBytes(magic, 4);
  std::memcpy(m_magic, magic, 4);
  m_magic[4] = '\0';
  if (!Same(m_magic, "OSMN") && !Same(m_magic, "OSMX") && !Same(m_magic, "OSMB") && !Same(m_magic, "SPEC")) {
    Fail("Unknown Spec Header");
  }
  if (Same(m_magic, "OSMN")) {
    // This header form has no release text, so ParseAll must not look for one. The second string
    // is optional: it is tried unless the next byte is 0x98, and a null answer gives one byte
    // back.
    m_skipRelease = true;
    s.ReadString();
    if (s.PeekByte() != 0x98 && s.ReadString() == nullptr) s.StepBack();
  }
  s.SetStreamVersion(s.ReadInt());
  s.SetFileByteOrder(s.ReadInt());
}

// The table lies elsewhere in the stream: a word gives its position, the reader goes there, reads
// the strings so that the stream has them, and returns to the byte after the word. ParseAll calls
// it before the objects, whose names come from that table.
void CC5SpecBlock::ReadStringTable() {
  CC5SpecStream& s = *m_stream;
  s.ClearStringTable();
  Keep(m_offsets, 0, s.GetPosition());
  const std::uint32_t at = s.ReadWord32();
  const std::uint32_t back = s.GetPosition();
  Keep(m_offsets, 1, at);
  s.SetPosition(at);
  s.Skip(2);
  Keep(m_offsets, 2, s.ReadWord32());
  const std::int32_t n = s.ReadInt();
  Keep(m_offsets, 3, static_cast<std::int64_t>(s.GetPosition()) - at - 6);
  s.ReserveStrings(n);
  // Every string takes at least one byte, so a bad count ends at the buffer's end.
  for (std::int32_t i = 0; i < n; ++i) s.ReadString();
  Keep(m_offsets, 13, s.GetPosition());
  s.SetPosition(back);
}

void CC5SpecBlock::ReadDescriptorSection() {
  CC5SpecStream& s = *m_stream;
  const int v = Version();
  const std::uint32_t start = s.GetPosition();
  Keep(m_offsets, 4, start);
  if (v >= 27) SectionPrefix();
  // An end byte here means no descriptors. Otherwise the byte belongs to the list, and
  // ReadDescriptors gives it back first. The end byte after the list is optional.
  if (s.ReadByte() != kEndByte) {
    ReadDescriptors();
    if (s.ReadByte() != kEndByte) s.StepBack();
  }
  Keep(m_offsets, 15, s.GetPosition());
  Keep(m_offsets, 5, static_cast<std::int64_t>(s.GetPosition()) - start);
}

// Below version 35 the entries are only read past, two byte blocks each, as objects of those
// versions bring their descriptors themselves. From 35 on they are kept in order, since objects
// name them by number.
void CC5SpecBlock::ReadDescriptors() {
  CC5SpecStream& s = *m_stream;
  const int v = Version();
  s.StepBack();
  if (v < 35) s.ReadInt();
  const std::int64_t n = s.ReadInt();
  Keep(m_offsets, 6, n);
  // Each descriptor takes at least three bytes: the list is sized once, as
  // far as the bytes left could hold that many.
  if (v >= 35 && n > 0) m_descriptors.reserve(std::min(static_cast<std::size_t>(n), std::size_t{s.GetRemaining()} / 3));
  if (v < 35) {
    for (std::int64_t i = 0; i < 2 * n; ++i) s.SkipByteBlock();
  } else {
    for (std::int64_t i = 0; i < n; ++i) {
      // Placed in the block's arena; the block runs the destructors.
      m_descriptors.push_back(nullptr);
      // The list entry exists before the descriptor does: a failure in between leaves a null,
      // which the destructor skips, and from then on the block destroys the descriptor whatever
      // the reads below throw.
      void* place = m_arena.Allocate(sizeof(CC5SpecDescriptor));
      if (place == nullptr) throw std::bad_alloc();
      auto* d = ::new (place) CC5SpecDescriptor;
      m_descriptors.back() = d;
      d->number = s.ReadInt();
      d->hasNumber = true;
      m_descriptorNumbers.Append(d->number);
      // The record and its bytes go to the arena, as the descriptor does.
      const unsigned char* bytes = nullptr;
      const std::int32_t length = s.ReadByteBlockInPlace(&bytes);
      if (length > 0) {
        d->record = NewArenaRecord(bytes, length);
        d->arenaRecord = d->record != nullptr;
        // Without arena memory a heap copy takes its place, and arenaRecord stays false so that it
        // is freed.
        if (d->record == nullptr) d->record = Wrap(CC5SpecStream::CopyByteBlock(bytes, length));
      }
      const int b = s.ReadByte();
      if (b == 0xE5) {
        s.StepBack();
        s.SkipByteBlock();
        s.Skip(1);
      } else if (b == 0xE6) {
        s.ReadInt();
      }
    }
  }
}

// ---- object headers ----

void CC5SpecBlock::Append(CC5SpecObject* object, int position) {
  // m_allMap holds positions in m_objects, while the other maps hold positions in the list of
  // their own kind, so the count there is taken before the append. When two objects share a tag,
  // the later one is found.
  m_allMap.Set(CC5SpecObject::GetTag(object), position);
  switch (CC5SpecObject::GetRecordKind(object)) {
    case kCC5RecordLiteral:
      m_literalMap.Set(CC5SpecObject::GetTag(object), m_literals.Count());
      m_literals.Append(object);
      break;
    case kCC5RecordDataObject:
      m_dataMap.Set(CC5SpecObject::GetTag(object), m_dataObjects.Count());
      m_dataObjects.Append(object);
      break;
    case kCC5RecordTypedObject:
      m_typedMap.Set(CC5SpecObject::GetTag(object), m_typedObjects.Count());
      m_typedObjects.Append(object);
      break;
    default:
      m_featureMap.Set(CC5SpecObject::GetTag(object), m_features.Count());
      m_features.Append(object);
      break;
  }
}

// Reads one header and answers its object, or null at the end marker 222. With a usable section
// length, damage is turned into a left-out object and reading goes on at the section's end;
// without one, the exception passes through, or the parse error stays on the object for ParseAll
// to see.
CC5SpecObject* CC5SpecBlock::ReadObjectHeader(int position) {
  CC5SpecStream& s = *m_stream;
  const int v = Version();
  const std::uint32_t start = s.GetPosition();
  std::uint64_t end = 0;
  if (v >= 27) {
    if (s.ReadByte() == 222) return nullptr;
    s.Skip(1);
    const std::uint32_t length = s.ReadWord32();
    // The section holds at least the kind byte; a length past the bytes gives
    // no place to go on at, and the header is read as it stands.
    if (length >= 7 && static_cast<std::uint64_t>(length) <= 6u + s.GetRemaining()) end = std::uint64_t(start) + length;
  }
  const int objectsBefore = m_objects.Count();
  // Peeked now, because LeaveOut needs the kind even if the record throws before the object has
  // one.
  const int kind = s.PeekByte();
  CC5SpecObject* object = nullptr;
  const char* damage = nullptr;
  char message[sizeof(CC5Exception::message)] = {0};
  try {
    object = ReadObjectRecord();
    if (object == nullptr) return nullptr;
    if (end != 0 && CC5SpecObject::GetParseError(object)) damage = "Error While Parsing Spec Container";
    else if (end != 0 && s.GetPosition() != end) damage = "Object ends outside its section";
  } catch (CC5Exception* e) {
    if (end == 0) throw;
    std::snprintf(message, sizeof message, "%s", e->message);
    delete e;
    damage = message;
  }
  if (damage != nullptr) {
    LeaveOut(position, objectsBefore, kind, start, damage);
    s.SetPosition(static_cast<std::uint32_t>(end));
    // Not null, so the header loop does not take the damage for the end.
    return m_objects.GetAt(position, nullptr);
  }
  Keep(object->GetOffsets(), 0, start);
  Append(object, position);
  return object;
}

CC5SpecObject* CC5SpecBlock::ReadObjectRecord() {
  CC5SpecStream& s = *m_stream;
  const int v = Version();
  const int kind = s.ReadByte();
  CC5SpecObject* object = nullptr;
  switch (kind) {
    case 0:
    case 1:
    case 7:
    case 2:
      object = ReadFeatureHeader();
      CC5SpecObject::SetRecordKind(object, kind);
      if (kind == kCC5RecordLiteral) ReadLiteralValue(object);
      break;
    case 3:
      object = ReadDataObjectHeader();
      CC5SpecObject::SetRecordKind(object, kind);
      break;
    case 8:
      object = ReadTypedObjectHeader();
      CC5SpecObject::SetRecordKind(object, kind);
      break;
    case 222:
      return nullptr;
    default:
      Fail("Unknow SpecObject Type");
  }
  // The identifier is dropped, but it must still be read this way: a full one adds words to the
  // tables that later short ones index.
  if (v >= 35) ReadObjectIdInto(nullptr);
  return object;
}

void CC5SpecBlock::RecordDamage(int section, int position, std::uint32_t start, const CC5SpecObject* object,
                                const char* message) {
  CC5SpecDamage damage;
  damage.containerKind = m_stream->GetContainerKind();
  damage.position = position;
  damage.offset = start;
  damage.tag = object != nullptr ? CC5SpecObject::GetTag(object) : 0;
  const char* name = object != nullptr ? CC5SpecObject::GetName(object) : nullptr;
  if (name != nullptr) damage.name = name;
  damage.message = message != nullptr ? message : "";
  damage.section = section;
  m_damage.push_back(std::move(damage));
}

// Keeps the three passes in step after a damaged header. The object stays in m_objects until
// DropLeftOut, with the error flag cleared so that the flag does not end the parse later.
void CC5SpecBlock::LeaveOut(int position, int objectsBefore, int kind, std::uint32_t start, const char* message) {
  // Each header makes one object at its position; a header that threw before
  // making one gets an empty object, so that the bodies and properties after
  // it keep their places.
  if (m_objects.Count() == objectsBefore) {
    auto* empty = m_arena.New<CC5SpecObject>(m_document, 0, m_keepOffsets);
    m_objects.Append(empty);
    CC5SpecObject::SetBlock(empty, this);
  }
  CC5SpecObject* object = m_objects.GetAt(position, nullptr);
  // Its properties are still read past, in the layout of its record kind.
  const bool known = kind == 0 || kind == 1 || kind == 2 || kind == 3 || kind == 7 || kind == 8;
  CC5SpecObject::SetRecordKind(object, known ? kind : 0);
  Keep(object->GetOffsets(), 0, start);
  CC5SpecObject::ClearParseError(object);
  RecordDamage(0, position, start, object, message);
  m_leftOutPositions.push_back(position);
}

// Moves the left-out objects to m_leftOut rather than deleting them, as others may already point
// to them as type objects. The remaining ones close up, so the tag map is built anew: if position
// 2 of 5 is left out, positions 3 and 4 become 2 and 3. The lists by kind hold no left-out object
// and need no change.
void CC5SpecBlock::DropLeftOut() {
  if (m_leftOutPositions.empty()) return;
  std::vector<CC5SpecObject*> all;
  all.reserve(static_cast<std::size_t>(m_objects.Count()));
  for (int i = 0; i < m_objects.Count(); ++i) all.push_back(m_objects.GetAt(i, nullptr));
  m_objects.Clear();
  m_allMap.Clear();
  std::size_t next = 0;
  for (int i = 0; i < static_cast<int>(all.size()); ++i) {
    if (next < m_leftOutPositions.size() && m_leftOutPositions[next] == i) {
      ++next;
      m_leftOut.push_back(all[static_cast<std::size_t>(i)]);
      continue;
    }
    m_allMap.Set(CC5SpecObject::GetTag(all[static_cast<std::size_t>(i)]), m_objects.Count());
    m_objects.Append(all[static_cast<std::size_t>(i)]);
  }
}

namespace {

// The tag: the first four bytes of the record as stored, read in place (the
// rest of the record is not used).
void ReadTagRecord(CC5SpecStream& s, CC5SpecObject* object) {
  const unsigned char* bytes = nullptr;
  if (s.ReadByteBlockInPlace(&bytes) < 4) Fail("Source Buffer NULL");
  std::int32_t tag;
  std::memcpy(&tag, bytes, 4);
  CC5SpecObject::SetTag(object, tag);
}

}  // namespace

// Reads two layouts, split at version 31, into the same few values. The type is resolved in
// mid-header because its bytes stand before the declarations, and the late type must be set by
// then, since ResolveFeatureType compares it.
CC5SpecObject* CC5SpecBlock::ReadFeatureHeader() {
  CC5SpecStream& s = *m_stream;
  const int v = Version();
  // The block holds the object from its creation, so a throw leaves nothing unowned.
  auto* object = m_arena.New<CC5SpecObject>(m_document, 0, m_keepOffsets);
  m_objects.Append(object);
  CC5SpecObject::SetBlock(object, this);
  if (v >= 27) SectionPrefix();
  const char* name = nullptr;
  int h = 0;
  std::int32_t instance = 0;
  std::int32_t stamp = -1;
  if (v < 31) {
    name = s.ReadString();
    if (v >= 14) stamp = s.ReadInt();
    s.ReadInt();
    s.ReadInt();
    unsigned char id[16];
    ReadObjectIdInto(id);
    CC5SpecObject::SetRawIdentifier(object, id);
    const int f = s.ReadByte();
    if (v >= 19) s.Skip(1);
    if ((f & 1) != 0) instance = s.ReadInt();
    if ((f & 2) != 0) CC5SpecObject::SetSecondaryName(object, s.ReadString());
    ReadTagRecord(s, object);
    // Version 25 may have a zero byte here; any other value belongs to the next field.
    if (v == 25 && s.ReadByte() != 0) s.StepBack();
  } else {
    h = s.ReadByte();
    const int b = s.ReadByte();
    // The low bit serves as the instance number unless k calls for a stored one: b = 33 gives k =
    // 1 and instance 1, while b = 41 gives k = 9 and the integer read below replaces it.
    instance = b & 1;
    const int k = b & 31;
    CC5SpecObject::SetLateType(object, s.ReadString());
    name = s.ReadString();
    ReadTagRecord(s, object);
    unsigned char id[16];
    ReadObjectIdInto(id);
    CC5SpecObject::SetRawIdentifier(object, id);
    if (k == 8 || k == 9 || k == 12 || k == 13) instance = s.ReadInt();
    stamp = s.ReadInt();
    s.ReadInt();
    s.ReadInt();
  }
  if (v >= 26) s.Skip(1);
  if (v >= 10) {
    // From version 31 on the count is there only when bit 3 of h is set; reading it regardless
    // would shift everything after it.
    const std::int32_t n = v >= 31 && (h & 8) == 0 ? 0 : s.ReadInt();
    const char* last = nullptr;
    for (std::int32_t i = 0; i < n; ++i) last = s.ReadString();
    if (n > 0) CC5SpecObject::SetExtraText(object, last);
  }
  ResolveFeatureType(object);
  if (v >= 27) SectionPrefix();
  ReadAttributeDeclarations(object);
  CC5SpecObject::SetName(object, name);
  CC5SpecObject::SetInstanceNumber(object, instance);
  CC5SpecObject::SetUpdateStamp(object, stamp);
  if (name == nullptr) Fail("Null Object Error @ Spec");
  if (Same(name, "GSMPlane") && CC5SpecObject::GetTypeFamily(object) == 0) {
    const char* typeName = CC5SpecObject::GetName(CC5SpecObject::GetTypeObject(object));
    if (Same(typeName, "xy-plane") || Same(typeName, "yz-plane") || Same(typeName, "zx-plane")) m_standardPlanes = true;
  }
  return object;
}

// Finds the type object in one of three ways. From version 35 a number selects an entry of
// m_descriptors. Before that, byte 253 leads the number of an earlier type object, and anything
// else is a descriptor written in place. An object that brings a record, or is the first to use a
// numbered descriptor, has its type identified from it.
void CC5SpecBlock::ResolveFeatureType(CC5SpecObject* object) {
  CC5SpecStream& s = *m_stream;
  const int v = Version();
  const int release = s.GetReleaseNumber();
  const bool broken = Same(CC5SpecObject::GetLateType(object), kCC5BrokenTypeName);
  const int b = s.ReadByte();
  if (v >= 35) {
    s.StepBack();
    const std::int32_t r = s.ReadInt();
    Keep(object->GetOffsets(), 9, r);
    if (r <= 0) return;
    if (static_cast<std::size_t>(r) > m_descriptors.size()) Fail("Invalid Vector Subscipt");
    CC5SpecDescriptor* d = m_descriptors[static_cast<std::size_t>(r - 1)];
    // position is the 1-based type number the descriptor got at its first use, 0 before. If
    // descriptor 5 is first met when two type objects exist, its object becomes the third and
    // position is 3; the next object with number 5 takes m_typeObjects at index 2.
    if (d->position > 0) {
      if (d->position > m_typeObjects.Count()) Fail("Invalid Vector Subscipt");
      CC5SpecObject::SetTypeObject(object, m_typeObjects.GetAt(d->position - 1, nullptr));
      return;
    }
    // The descriptor goes on owning the record, hence false; the block keeps its descriptors until
    // its objects are gone.
    CC5SpecObject::SetTypeDescriptorRecord(object, d->record, false);
    CC5SpecObject::IdentifyType(object, d->hasNumber ? d->number : 0, release, broken);
    AddTypeObject(object);
    d->position = m_typeObjects.Count();
    CC5SpecObject::SetTypeObject(object, object);
    return;
  }
  if (b == 253) {
    const std::int32_t r = s.ReadInt();
    Keep(object->GetOffsets(), 9, r);
    if (r != 0 && r <= m_typeObjects.Count()) CC5SpecObject::SetTypeObject(object, TypeObjectByNumber(r));
    return;
  }
  s.StepBack();
  CC5SpecDescriptor& d = ReadTypeDescriptor();
  // Noted before HandOver, which sets the record to null.
  const bool hasRecord = d.record != nullptr;
  if (hasRecord) {
    bool arena = false;
    CUtByteBlock* record = d.HandOver(&arena);
    CC5SpecObject::SetTypeDescriptorRecord(object, record, !arena);
    CC5SpecObject::IdentifyType(object, d.hasNumber ? d.number : 0, release, broken);
  }
  if (d.object == nullptr && !hasRecord) return;
  // The object takes the next type number even when its descriptor refers to another object,
  // because later 253 references count it too.
  AddTypeObject(object);
  if (release < 21) Keep(object->GetOffsets(), 9, m_typeObjects.Count());
  // An object that brings its own descriptor is its own type object.
  CC5SpecObject::SetTypeObject(object, d.object != nullptr ? d.object : object);
}

// An identifier is four words, stored in full or packed. The full form adds its first word, its
// second word and the hour of its third to three tables; the packed form gives an index into each,
// plus the rest of the third word and the fourth in one number. Identifiers must pass through here
// in stream order, or later indexes hit the wrong entries.
void CC5SpecBlock::ReadObjectIdInto(unsigned char* out) {
  CC5SpecStream& s = *m_stream;
  unsigned char id[16];
  // The words are turned for the tables and the arithmetic only; the bytes handed out keep the
  // stored order in both forms.
  const bool swap = s.GetFileByteOrder() != 1;
  if (s.ReadByte() == kEndByte) {
    const unsigned char* full = nullptr;
    const std::int32_t length = s.ReadByteBlockInPlace(&full);
    const int n = length < 16 ? length : 16;
    std::memset(id, 0, 16);
    if (n > 0) std::memcpy(id, full, static_cast<std::size_t>(n));
    std::uint32_t w[4];
    for (int i = 0; i < 4; ++i) {
      const unsigned char* p = id + 4 * i;
      w[i] = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
             static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
      if (swap) w[i] = CC5SpecStream::SwapWord32(w[i]);
    }
    s.GetFirstWordTable().Append(w[0]);
    s.GetSecondWordTable().Append(w[1]);
    s.GetHourTable().Append(w[2] / 3600u);
    if (out != nullptr) std::memcpy(out, id, 16);
    return;
  }
  s.StepBack();
  const std::uint32_t k = static_cast<std::uint32_t>(s.ReadInt());
  const int b = s.ReadByte();
  // The byte splits into two, three and three bits: 0x4A gives the indexes 1, 1 and 2.
  const int i0 = b >> 6, i1 = (b >> 3) & 7, i2 = b & 7;
  if (i0 >= s.GetFirstWordTable().Count() || i1 >= s.GetSecondWordTable().Count() || i2 >= s.GetHourTable().Count()) {
    Fail("Invalid Vector Subscipt");
  }
  // Only the tables matter to a caller that keeps no identifier.
  if (out == nullptr) return;
  // With an hour entry of 10 and k = 12345678, the third word is 36012 and the fourth 345678.
  std::uint32_t w[4] = {s.GetFirstWordTable().GetAt(i0, 0), s.GetSecondWordTable().GetAt(i1, 0),
                        s.GetHourTable().GetAt(i2, 0) * 3600u + k / 1000000u, k % 1000000u};
  for (int i = 0; i < 4; ++i)
    if (swap) w[i] = CC5SpecStream::SwapWord32(w[i]);
  // The words go out least significant byte first.
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, w, 16);
  } else {
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) out[4 * i + j] = static_cast<unsigned char>(w[i] >> (8 * j));
  }
}

// The first byte tells the form: below 127 a string, an integer and a tag; 127 lists of numbers
// that are read past; 128 to 228 a tag as one integer; 229 to 252 a byte block with a type number.
// For other bytes the answer is an empty descriptor. It is the block's single scratch one, so it
// holds only until the next call.
CC5SpecDescriptor& CC5SpecBlock::ReadTypeDescriptor() {
  CC5SpecStream& s = *m_stream;
  CC5SpecDescriptor& d = m_scratch;
  d.Reset();
  const int lead = s.ReadByte();
  // In this mode a low byte belongs to what follows, so it is given back unread.
  if ((m_bodyMode >> 8) == 2 && lead < 127) {
    s.StepBack();
    return d;
  }
  if (lead == 127) {
    s.ReadInt();
    const std::int32_t k = s.ReadInt();
    for (std::int32_t i = 0; i < k; ++i) s.ReadInt();
    const std::int32_t n = s.ReadInt();
    // The numbers of this form are not used by the reader; they are read past.
    for (std::int32_t i = 0; i < n; ++i) s.ReadInt();
  } else if (lead < 127) {
    s.StepBack();
    s.ReadString();
    s.ReadInt();
    d.object = GetObjectById(this, s.ReadInt());
  } else if (lead <= 228) {
    s.StepBack();
    const std::int32_t t = s.ReadInt();
    d.reference = t;
    if (t >= 1) d.object = GetObjectById(this, t);
  } else if (lead <= 252) {
    s.StepBack();
    // The record and its bytes go to the arena; its taker learns so from the descriptor.
    const unsigned char* bytes = nullptr;
    const std::int32_t length = s.ReadByteBlockInPlace(&bytes);
    if (length > 0) {
      d.record = NewArenaRecord(bytes, length);
      d.arenaRecord = d.record != nullptr;
      if (d.record == nullptr) d.record = Wrap(CC5SpecStream::CopyByteBlock(bytes, length));
    }
    d.hasNumber = true;
    d.number = Version() >= 4 ? s.ReadInt() : 0;
    m_descriptorNumbers.Append(d.number);
  } else if (lead == 253 && Version() == 16) {
    s.StepBack();
    s.ReadWord32();
  }
  return d;
}

// Fills the caller's descriptor, not the scratch one, and takes fewer forms than
// ReadTypeDescriptor: a byte below 128 or from 253 up is consumed and leaves it empty. A record
// here is on the heap and belongs to d until it is handed over.
void CC5SpecBlock::ReadListTypeDescriptor(CC5SpecDescriptor& d) {
  CC5SpecStream& s = *m_stream;
  d.Reset();
  const int lead = s.ReadByte();
  if (lead < 128 || lead >= 253) return;
  s.StepBack();
  if (lead <= 228) {
    const std::int32_t t = s.ReadInt();
    if (t >= 1) d.object = GetObjectById(this, t);
  } else {
    d.record = Wrap(s.ReadByteBlock());
  }
}

CC5SpecObject* CC5SpecBlock::ReadDataObjectHeader() {
  CC5SpecStream& s = *m_stream;
  const int v = Version();
  auto* object = m_arena.New<CC5SpecObject>(m_document, 0, m_keepOffsets);
  m_objects.Append(object);
  CC5SpecObject::SetBlock(object, this);
  const char* name = s.ReadString();
  CC5SpecObject::SetName(object, name);
  const char* early = s.ReadString();
  CC5SpecObject::SetEarlyType(object, early);
  if (name == nullptr) Fail("Error While Parsing Spec Container");
  // Either name is enough for the layout below; every other data object consists of named blocks.
  if (!Same(name, "BrpLocation") && !Same(early, "CATEarlySpecBrpLocation")) {
    ReadNamedBlockObject(object);
    CC5SpecObject::SetDataObjectFlag(object, 1);
    return object;
  }
  ReadTagRecord(s, object);
  s.ReadInt();
  s.ReadInt();
  if (v >= 27) s.Skip(1);
  const std::int32_t n = s.ReadInt();
  if (v >= 35) ReadObjectIdInto(nullptr);
  for (std::int32_t i = 0; i < n; ++i) {
    // The lead of the second string tells what follows it.
    s.ReadString();
    const int b = s.PeekByte();
    s.ReadString();
    if (v >= 27) {
      if (b == kEndByte) {
        s.Skip(1);
        CC5SpecObject::SetLiteralFlags(object, CC5SpecObject::GetLiteralFlags(object) & ~1);
      } else {
        // Six counted sections in a fixed order: the second holds reals, the third strings, the
        // other four integers that are kept.
        for (int section = 0; section < 6; ++section) {
          const std::int32_t count = s.ReadInt();
          for (std::int32_t j = 0; j < count; ++j) {
            if (section == 1) s.ReadReal();
            else if (section == 2) s.ReadString();
            else CC5SpecObject::AppendIntListItem(object, s.ReadInt());
            // Section 5 holds references: each integer is followed by a byte 253
            // and a compact, or by a byte block and a compact. An empty section
            // has none (the files hold only the byte skipped below).
            if (section == 5) {
              if (s.ReadByte() != 253) {
                s.StepBack();
                s.SkipByteBlock();
              }
              s.ReadInt();
            }
          }
        }
        s.Skip(1);
      }
    } else if (b != kEndByte) {
      const std::int32_t k = s.ReadInt();
      for (std::int32_t j = 0; j < k; ++j) CC5SpecObject::AppendIntListItem(object, s.ReadInt());
    } else {
      CC5SpecObject::SetLiteralFlags(object, CC5SpecObject::GetLiteralFlags(object) & ~1);
    }
    const std::int32_t x = s.ReadInt();
    s.ReadInt();
    if (x == 0) break;
    const std::int32_t m = s.ReadInt();
    for (std::int32_t j = 0; j < m; ++j) {
      const std::int32_t c = s.ReadInt();
      const char* attributeName = c == 10 ? "_Name" : c == 23 ? "_Creating_Spec" : c == 26 ? "Component" : nullptr;
      if (attributeName == nullptr) continue;
      auto* attribute = m_arena.New<CC5SpecAttribute>(m_keepOffsets);
      CC5SpecAttribute::SetName(attribute, attributeName);
      attribute->SetTypeCode(static_cast<std::uint8_t>(c));
      CC5SpecObject::AddAttribute(object, attribute);
      const std::int32_t k = s.ReadInt();
      for (std::int32_t q = 0; q < k; ++q) s.ReadInt();
    }
    s.ReadInt();
    s.ReadInt();
    // With two or more entries the first one lacks these trailing integers.
    if (n == 1 || i >= 1) {
      if (s.ReadInt() != 0) s.ReadInt();
      if (v < 13 && m == 0) s.ReadInt();
    }
  }
  return object;
}

void CC5SpecBlock::ReadNamedBlockObject(CC5SpecObject* object) {
  CC5SpecStream& s = *m_stream;
  const int v = Version();
  ReadTagRecord(s, object);
  s.ReadInt();
  s.ReadInt();
  if (v >= 27) s.Skip(1);
  const std::int32_t count = s.ReadInt();
  CC5SpecObject::SetDeclaredDataBlockCount(object, count);
  if (v >= 35) ReadObjectIdInto(nullptr);
  for (std::int32_t i = 0; i < count; ++i) {
    auto* block = m_arena.New<CC5SpecDataBlock>(m_stream, m_keepOffsets);
    // Added before it is read, so that the object owns it if the read throws.
    CC5SpecObject::AddDataBlock(object, block);
    Keep(block->GetOffsets(), kCC5BlockStart, s.GetPosition());
    CC5SpecDataBlock::Read(block);
    Keep(block->GetOffsets(), kCC5BlockEnd, s.GetPosition());
  }
  // An optional integer may follow, known by a byte from 128 up; 222 is excluded because it is the
  // marker that ends the headers.
  const int b = s.PeekByte();
  if (b >= 128 && b != 222) s.ReadInt();
}

CC5SpecObject* CC5SpecBlock::ReadTypedObjectHeader() {
  CC5SpecStream& s = *m_stream;
  const int v = Version();
  auto* object = m_arena.New<CC5SpecObject>(m_document, 0, m_keepOffsets);
  m_objects.Append(object);
  CC5SpecObject::SetBlock(object, this);
  CC5SpecObject::SetName(object, s.ReadString());
  CC5SpecObject::SetEarlyType(object, s.ReadString());
  if (v >= 35) ReadObjectIdInto(nullptr);
  s.ReadInt();
  s.ReadInt();
  ReadTagRecord(s, object);
  s.ReadInt();
  CC5SpecDescriptor& d = ReadTypeDescriptor();
  const std::int32_t t = d.hasNumber ? d.number : 0;
  if (d.record != nullptr) {
    bool arena = false;
    CUtByteBlock* record = d.HandOver(&arena);
    CC5SpecObject::SetTypeDescriptorRecord(object, record, !arena);
    CC5SpecObject::IdentifyType(object, t, s.GetReleaseNumber(), Same(CC5SpecObject::GetLateType(object), kCC5BrokenTypeName));
  }
  if (s.ReadByte() == kEndByte) return object;
  s.StepBack();
  // At version 19 this container kind has no text here; instead the position goes back one byte,
  // or two for a number above 80, and the count below is read from there.
  if (v != 19 || s.GetContainerKind() != kCC5KweProxyContainer) {
    // The text and its compact follow any descriptor that names a type: a type
    // number, or a back reference to an object of the container.
    if (t > 0 || d.reference > 0) {
      CC5SpecObject::SetIdListText(object, s.ReadString());
      s.ReadInt();
    }
  } else {
    s.StepBack();
    if (t > 80) s.StepBack();
  }
  const std::int32_t n = s.ReadInt();
  if (n > 0) {
    // Tested before the allocation, so that a bad count cannot ask for more memory than the stream
    // has bytes.
    if (static_cast<std::uint32_t>(n) > s.GetRemaining()) CC5SpecStream::ThrowRange();
    auto* bytes = new CUtByteArray(n);
    CC5SpecObject::SetIdListBytes(object, bytes);
    s.ReadBytes(bytes->data, n);
  }
  s.Skip(1);
  return object;
}

// ---- declarations, literals, properties ----

int CC5SpecBlock::ReadAttributeDeclarations(CC5SpecObject* object) {
  CC5SpecStream& s = *m_stream;
  Keep(object->GetOffsets(), 4, s.GetPosition());
  if (s.ReadByte() == kEndByte) return -1;
  s.StepBack();
  // The declarations gather in the block's scratch list and go to the object
  // together however the loop ends, a throw included.
  struct AddAtEnd {
    CC5SpecBlock* block;
    CC5SpecObject* object;
    std::size_t from;
    ~AddAtEnd() { block->AddPendingAttributes(object, from); }
  } addAtEnd{this, object, m_pendingAttributes.size()};
  for (int i = 0; i < kMaxDeclarations; ++i) {
    if (s.ReadByte() == kEndByte) return 1;
    s.StepBack();
    const std::uint32_t start = s.GetPosition();
    CC5SpecAttribute* attribute = ReadAttributeDeclaration();
    Keep(attribute->GetOffsets(), kCC5AttrDeclStart, start);
    Keep(attribute->GetOffsets(), kCC5AttrDeclEnd, s.GetPosition());
    try {
      m_pendingAttributes.push_back(attribute);
    } catch (...) {
      delete attribute;
      throw;
    }
    if (Version() >= 10) {
      s.ReadString();
      if (CC5SpecAttribute::GetName(attribute) == nullptr) {
        CC5SpecObject::SetParseError(object);
        return 0;
      }
      const char* name = CC5SpecAttribute::GetName(attribute);
      // The keys are compared first, as that is one integer; the text then settles a chance match.
      if (CC5SpecStream::NameKey(name) == kCatalogLinksKey && Same(name, "catalogLinks")) return 1;
    }
  }
  return 1;
}

// Moves the entries from the given index onwards to the object and cuts the list back to that
// length. The count is known here, so the object's list gets its room once, out of the arena, for
// old and new entries together.
void CC5SpecBlock::AddPendingAttributes(CC5SpecObject* object, std::size_t from) {
  if (from >= m_pendingAttributes.size()) return;
  const std::size_t n = m_pendingAttributes.size() - from;
  const auto capacity = static_cast<std::uint32_t>(CC5SpecObject::GetAttributeCount(object) + n);
  auto* place = static_cast<unsigned char*>(m_arena.Allocate(CC5SpecAttributeList::SizeFor(capacity)));
  // Without arena memory the list grows on its own as before.
  if (place != nullptr) CC5SpecObject::ReserveAttributes(object, place, capacity);
  // The names came from the stream's table, which keeps their keys.
  for (std::size_t i = from; i < m_pendingAttributes.size(); ++i) {
    CC5SpecAttribute* a = m_pendingAttributes[i];
    CC5SpecObject::AddAttribute(object, a, CC5SpecStream::NameKey(CC5SpecAttribute::GetName(a)));
  }
  m_pendingAttributes.resize(from);
}

// The first three descriptor bytes steer the rest. Byte 0 has the list flag in bit 5, byte 1 is
// the type, and byte 2 has facets in bit 0, a named link in bit 1 and an extra name in bit 4. For
// the bytes 0x00, 7, 0x11 an extra string is read, then a real, if one is given, and its facets.
// The unique_ptr destroys the attribute if a read throws.
CC5SpecAttribute* CC5SpecBlock::ReadAttributeDeclaration() {
  CC5SpecStream& s = *m_stream;
  std::unique_ptr<CC5SpecAttribute> attribute(m_arena.New<CC5SpecAttribute>(m_keepOffsets));
  CC5SpecAttribute::SetName(attribute.get(), s.ReadString());
  s.ReadInt();
  // The descriptor is read in place and kept in the block's arena.
  const unsigned char* raw = nullptr;
  const std::int32_t length = s.ReadByteBlockInPlace(&raw);
  if (length > 0) {
    auto* kept = static_cast<unsigned char*>(m_arena.Allocate(static_cast<std::size_t>(length)));
    if (kept != nullptr) {
      std::memcpy(kept, raw, static_cast<std::size_t>(length));
      attribute->SetDescriptor(kept, length);
    }
  }
  // Missing bytes count as -1, so that a short descriptor sets no flags for them and a missing
  // type byte gives type 0.
  const int b0 = length > 0 ? raw[0] : -1;
  const int b1 = length > 1 ? raw[1] : -1;
  const int b2 = length > 2 ? raw[2] : -1;
  if (b0 >= 0) {
    attribute->SetListFlag((b0 >> 5) & 1);
    if (Version() <= 5) attribute->SetLegacyFlag((b0 >> 6) & 1);
  }
  int type = b1 >= 0 ? TypeFromByte(b1) : 0;
  if (type == 31) type = 23;
  attribute->SetTypeCode(static_cast<std::uint8_t>(type));
  const bool facets = b2 >= 0 && (b2 & 1) != 0;
  if (b2 >= 0) attribute->SetNamedLinkFlag((b2 >> 1) & 1);
  const bool extraName = b2 >= 0 && (b2 & 16) != 0;
  s.ReadString();
  if (extraName) s.ReadString();
  if (length == 1) return attribute.release();
  if (attribute->GetNamedLinkFlag() != 0) {
    attribute->SetLinkText(s.ReadString());
    return attribute.release();
  }
  if (attribute->GetListFlag() != 0) {
    ReadListValue(type, attribute.get());
    return attribute.release();
  }
  const int effective = type;
  if (effective == 24) {
    ReadReferenceValue(24, attribute.get());
    return attribute.release();
  }
  if (effective == 23 || effective == 26) {
    s.Skip(1);
    return attribute.release();
  }
  const bool integer = effective == 8 || effective == 10 || effective == 28;
  if (s.ReadByte() != kEndByte) {
    s.StepBack();
    if (effective == 7) {
      auto* value = m_arena.New<CC5SpecValDouble>();
      attribute->SetValue(value);
      CC5SpecValDouble::Append(value, s.ReadReal());
      if (facets) ReadFacets('A', attribute.get(), false);
    } else if (integer && !facets) {
      // 0x80 leads the long form of an integer. Its four bytes are kept as stored, and the skip by
      // -5 goes back over marker and word so that ReadInt reads the same number.
      if (s.PeekByte() == 0x80) {
        unsigned char word[4];
        s.Skip(1);
        s.ReadBytes(word, 4);
        CC5SpecAttribute::AppendRawWord(attribute.get(), word);
        s.Skip(-5);
      }
      auto* value = m_arena.New<CC5SpecValInt>();
      attribute->SetValue(value);
      CC5SpecValInt::Append(value, s.ReadInt());
    } else if (integer) {
      const std::int32_t a = s.ReadInt();
      auto* value = m_arena.New<CC5SpecValInt>();
      attribute->SetValue(value);
      // Type 8 keeps the value and drops the facet numbers; types 10 and 28 drop it and keep the
      // facet numbers instead.
      if (effective == 8) CC5SpecValInt::Append(value, a);
      ReadFacets('B', attribute.get(), effective != 8);
    } else if (effective == 18) {
      auto* value = m_arena.New<CC5SpecValString>(m_context);
      attribute->SetValue(value);
      const std::uint32_t start = s.GetPosition();
      Keep(attribute->GetOffsets(), kCC5AttrStringStart, start);
      CC5SpecValString::Append(value, s.ReadString());
      Keep(attribute->GetOffsets(), kCC5AttrStringLength, static_cast<std::int64_t>(s.GetPosition()) - start);
      if (facets) ReadFacets('C', attribute.get(), false);
    }
    return attribute.release();
  }
  // The step back and the skip below cancel out for type 29 and for type 27 without facets. For
  // type 27 with facets the end byte stays in the stream.
  if (effective == 27 || effective == 29) s.StepBack();
  if ((effective == 7 || effective == 18) && facets) {
    ReadFacets('D', attribute.get(), false);
  } else if (integer && facets) {
    attribute->SetValue(m_arena.New<CC5SpecValInt>());
    ReadFacets('E', attribute.get(), true);
  } else if ((effective == 27 && !facets) || effective == 29) {
    s.Skip(1);
  }
  return attribute.release();
}

// Each facet is a number x that may bring more data: a negative x is followed by -x strings, a
// positive one by x reals, if the scheme allows that kind at this index. In scheme B, index 4 with
// x = -3 reads three strings, and index 0 with x = 2 reads two reals. Otherwise nothing more is
// read, so a wrong entry in the switch puts the stream out of step.
void CC5SpecBlock::ReadFacets(char scheme, CC5SpecAttribute* attribute, bool keep) {
  CC5SpecStream& s = *m_stream;
  const std::int32_t n = s.ReadInt();
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t x = s.ReadInt();
    // Scheme C counts from its third facet: strings may follow at i = 2, 3, 4 and 6, reals at i =
    // 5.
    const int e = scheme == 'C' ? i - 2 : i;
    bool strings = false, reals = false;
    switch (scheme) {
      case 'A': strings = reals = true; break;
      case 'B': strings = e == 4 || e == 6; reals = e == 0 || e == 2 || e == 5; break;
      case 'C': strings = e == 0 || e == 1 || e == 2 || e == 4; reals = e == 3; break;
      case 'D': strings = e == 4 || e == 6; reals = e == 0 || e == 5; break;
      default: strings = e == 4 || e == 6; reals = e == 5; break;
    }
    if (keep) {
      CC5SpecVal* value = CC5SpecAttribute::GetValue(attribute);
      if (CC5SpecVal::GetKind(value) == kCC5SpecValInt) CC5SpecValInt::Append(static_cast<CC5SpecValInt*>(value), x);
    }
    if (x < 0 && strings) {
      // Negated in 64 bits, since the smallest 32-bit number has no positive counterpart.
      for (std::int64_t j = 0; j < -static_cast<std::int64_t>(x); ++j) s.ReadString();
    } else if (x > 0 && reals) {
      for (std::int32_t j = 0; j < x; ++j) s.ReadReal();
    }
  }
}

// Reads the flags, the type and an optional type name, then one value whose class follows the
// type: 7 and 21 a real, 17 and 28 an integer, 18 a string. Any other type leaves the literal
// without a value and reads no bytes for it.
void CC5SpecBlock::ReadLiteralValue(CC5SpecObject* object) {
  CC5SpecStream& s = *m_stream;
  int flags = CC5SpecObject::GetLiteralFlags(object) & ~0x0C;
  const std::int32_t f = s.ReadInt();
  if (f == 4) flags |= 2;
  // Both bits of a pair must be set: 0x28 gives flag 4, 0x78 gives 4 and 8, and 0x20 alone gives
  // neither.
  if ((f & 0x28) == 0x28) flags |= 4;
  if ((f & 0x50) == 0x50) flags |= 8;
  CC5SpecObject::SetLiteralFlags(object, flags);
  const int t = TypeFromByte(s.ReadInt());
  if (Version() >= 13) s.ReadInt();
  if (s.ReadByte() != kEndByte) {
    s.StepBack();
    const char* text = s.ReadString();
    if (text != nullptr) CC5SpecObject::SetLiteralTypeName(object, text);
  }
  std::int32_t* kept = object->GetOffsets();
  const std::uint32_t start = s.GetPosition();
  Keep(kept, 5, start);
  if (t == 7 || t == 21) {
    auto* value = m_arena.New<CC5SpecValDouble>();
    CC5SpecObject::SetLiteralValue(object, value);
    CC5SpecValDouble::Append(value, s.ReadReal());
  } else if (t == 17 || t == 28) {
    auto* value = m_arena.New<CC5SpecValInt>();
    CC5SpecObject::SetLiteralValue(object, value);
    CC5SpecValInt::Append(value, s.ReadInt());
  } else if (t == 18) {
    auto* value = m_arena.New<CC5SpecValString>(m_context);
    CC5SpecObject::SetLiteralValue(object, value);
    CC5SpecValString::Append(value, s.ReadString());
  }
  if (CC5SpecObject::GetLiteralValue(object) != nullptr) Keep(kept, 6, static_cast<std::int64_t>(s.GetPosition()) - start);
}

// Many values are read only to reach the next property; kinds 5, 11, 13 and 14 can leave something
// in it. The kind stored may differ from the kind read: 128 for a long integer, and the first byte
// of the block for kind 13.
void CC5SpecBlock::ReadProperties(CC5SpecObject* object) {
  CC5SpecStream& s = *m_stream;
  const int v = Version();
  if (CC5SpecObject::GetRecordKind(object) == kCC5RecordTypedObject) {
    s.ReadInt();
    return;
  }
  const std::int32_t n = s.ReadInt();
  for (std::int32_t i = 0; i < n; ++i) {
    // Held until the object owns it, so a name read past the end leaks nothing
    // (an arena one is only destroyed).
    std::unique_ptr<CC5SpecProperty> held(m_arena.New<CC5SpecProperty>(m_keepOffsets));
    CC5SpecProperty* property = held.get();
    Keep(property->GetOffsets(), 0, s.GetPosition());
    const char* name = s.ReadString();
    CC5SpecProperty::SetName(property, name);
    CC5SpecObject::AddProperty(object, held.release());
    const std::int32_t kind = s.ReadInt();
    property->SetKind(kind);
    const bool identifier = Same(name, "Identifier") || Same(name, "OwnerName");
    if (v >= 27) {
      if (name == nullptr) {
        CC5SpecObject::SetParseError(object);
        return;
      }
      // From version 27 these two names carry a string before the value, which is why kind 14
      // reads none for them.
      if (identifier) s.ReadString();
    }
    switch (kind) {
      case 0: break;
      case 3: s.ReadInt(); break;
      case 5: {
        const int b = s.ReadByte();
        // 0x80 brings four raw bytes, a byte from 0xD1 up starts an integer that is read and
        // dropped, and any other byte is itself the value.
        if (b == 0x80) {
          auto* record = new CUtByteArray(4);
          property->SetData(record);
          s.ReadBytes(record->data, 4);
          property->SetKind(128);
        } else if (b >= 0xD1) {
          s.StepBack();
          s.ReadInt();
        } else {
          auto* record = new CUtByteArray(1);
          property->SetData(record);
          record->data[0] = static_cast<unsigned char>(b);
        }
        break;
      }
      case 6: s.ReadReal(); break;
      case 11: CC5SpecProperty::SetText(property, s.ReadString()); break;
      case 12: {
        const std::int32_t k = s.ReadInt();
        for (std::int32_t j = 0; j < k; ++j) {
          s.ReadInt();
          s.ReadReal();
        }
        break;
      }
      case 13:
        property->SetKind(s.PeekByte());
        property->SetData(s.ReadByteBlock());
        break;
      case 14:
        if (v >= 27 && !identifier) CC5SpecProperty::SetText(property, s.ReadString());
        break;
      default: s.ReadInt(); break;
    }
    Keep(property->GetOffsets(), 1, s.GetPosition());
  }
}

// Takes fewer forms than ReadProperties: it keeps the blocks of kind 13 and the integers of the
// kinds not listed, and reads past the rest. A missing name does not stop it.
void CC5SpecBlock::ReadDataObjectProperties(CC5SpecObject* object) {
  CC5SpecStream& s = *m_stream;
  const std::int32_t n = s.ReadInt();
  for (std::int32_t i = 0; i < n; ++i) {
    std::unique_ptr<CC5SpecProperty> held(m_arena.New<CC5SpecProperty>(m_keepOffsets));
    CC5SpecProperty* property = held.get();
    Keep(property->GetOffsets(), 0, s.GetPosition());
    CC5SpecProperty::SetName(property, s.ReadString());
    CC5SpecObject::AddProperty(object, held.release());
    const std::int32_t kind = s.ReadInt();
    switch (kind) {
      case 0: break;
      case 6: s.ReadReal(); break;
      case 11: s.ReadString(); break;
      case 13: property->SetData(s.ReadByteBlock()); break;
      case 14:
        if (Version() >= 27) s.ReadString();
        break;
      default: property->SetIntValue(s.ReadInt()); break;
    }
    if (kind != 11 && kind != 13) Keep(property->GetOffsets(), 1, s.GetPosition());
  }
}
