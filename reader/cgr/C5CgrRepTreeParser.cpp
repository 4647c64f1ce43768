// The general rep-tree parser of CGR main streams (every release but 7): the
// walk over record tags, bags, references, the discarded 2D bag, materials,
// graphic attribute records and the skipped records. The body records and the
// encodings are in C5CgrPartBody.cpp.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "catv5/reader/CC5Exception.h"
#include "reader/cgr/C5BodyRepsInside.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/C5CgrMaterialInside.h"
#include "reader/cgr/C5RepInside.h"
#include "reader/spec/C5GraphicAttributeSet.h"

// Walks the tagged records of a main stream and builds the rep tree: ParseRepTree reads one top
// record through ReadRep, and bags recurse into ReadRep for their children. A new rep stays owned
// by ReadRep until AttachRep has made it the root or put it in a bag; a rep left outside is
// deleted and the ids entered since it began are withdrawn, so references cannot reach it. The
// walk shares the id table with its log, the pending-root flag, the depth and the current element
// id. SetRecordEnd moves the stream past a record, accepting only an end after the given start and
// within the stream.
void CC5CgrStream::SetRecordEnd(std::uint32_t start, std::uint64_t to) {
  if (m_pendingOverflow || to <= start || to > m_length) Overflow();
  m_offset = static_cast<std::uint32_t>(to);
}

namespace {

// Curved-pipe, custom and wire reps and sectioned bodies (C5CgrSectioned.cpp, C5CgrCustomRecords.cpp).
bool IsLaterRecord(int tag) { return tag == 99 || tag == 100 || tag == 120 || tag == 149; }

bool IsBagTag(int tag) { return tag == 98 || tag == 147 || tag == 154 || tag == 163; }

}  // namespace

// Sets the error status before throwing. Callers rely on it not returning, as when they go on to
// use a pointer they have just checked.
void CC5Cgr::FailRecord(const char* message) {
  m_status = -1;
  throw new CC5Exception(message);
}

// The first rep entered under an id keeps it. Only ids that were really inserted are logged, so
// undoing a later duplicate cannot remove the earlier rep's entry.
void CC5Cgr::EnterRepId(std::int32_t id, CC5Rep* rep) {
  if (rep == nullptr) return;
  if (m_repTables.repIds.emplace(id, rep).second) m_repTables.repIdLog.push_back(id);
}

// Undoes the entries made since the caller noted the log's size: with a noted size of 5 and a log
// of 8, the ids at positions 5, 6 and 7 go. Nothing happens if the log has not grown.
void CC5Cgr::ForgetRepIdsFrom(std::size_t logSize) {
  auto& log = m_repTables.repIdLog;
  for (std::size_t i = logSize; i < log.size(); ++i) m_repTables.repIds.erase(log[i]);
  if (logSize < log.size()) log.resize(logSize);
}

// The root, or a child of a bag; otherwise the rep stays outside the tree
// (and its reader deletes it).
void CC5Cgr::AttachRep(CC5Rep* rep, CC5Rep* parent) {
  // The flag is cleared with the first rep attached, whatever its parent, so later reps can only
  // become children.
  if (m_rootPending != 0) {
    m_rootPending = 0;
    SetRootRep(rep);
    return;
  }
  if (parent == nullptr) return;
  switch (rep->GetRepType()) {
    case kCgrCollectionRep: static_cast<CC5RepCollectionInside*>(rep)->SetParent(parent); break;
    case kCgrSurfacicRep: static_cast<CC5SurfacicRepInside*>(rep)->SetParent(parent); break;
    default: break;
  }
  // Under a parent that is not a bag the rep gets its parent pointer but is not added, so
  // Attached() reports it as outside the tree.
  if (parent->GetRepType() == kCgrCollectionRep) static_cast<CC5RepCollectionInside*>(parent)->AddChild(rep);
}

int CC5Cgr::ParseRepTree() {
  // One parse per document: the tree and its tables are built once.
  if (m_mainStream == nullptr || m_treeParsed) return -1;
  // Set before the walk, so a parse that ends in an exception is not repeated either.
  m_treeParsed = true;
  m_repDepth = 0;
  m_repWalkStopped = false;
  ReadRep(nullptr, -1);
  return -1;
}

namespace {

// Whether the rep went into the tree: it is the root, or the last child of its
// bag parent (a bag attaches before its children, other reps at their end).
bool Attached(const CC5Rep* rep, const CC5Rep* root, const CC5Rep* parent) {
  if (rep == root) return true;
  if (parent == nullptr || parent->GetRepType() != kCgrCollectionRep) return false;
  const auto* bag = static_cast<const CC5RepCollectionInside*>(parent);
  const int last = bag->GetChildCount() - 1;
  CC5Rep* child = nullptr;
  return last >= 0 && bag->GetChild(&last, &child) == 1 && child == rep;
}

}  // namespace

// Reads one record and returns 1, or -1 if the walk has stopped or the stream is at its end. repId
// is the id a reference announced for this record, or -1 for none.
int CC5Cgr::ReadRep(CC5Rep* parent, std::int32_t repId) {
  CC5CgrStream* s = m_mainStream;
  if (s == nullptr || m_repWalkStopped || s->GetOffset() >= s->GetLength()) return -1;
  int tag = s->ReadUChar();
  // One zero byte may stand before the tag.
  if (tag == 0) tag = s->ReadUChar();
  // Counts nesting through the destructor, so the depth is right again on each return and on
  // exceptions.
  struct Depth {
    int& d;
    explicit Depth(int& depth) : d(depth) { ++d; }
    ~Depth() { --d; }
  } depth(m_repDepth);
  // Limits recursion for bags, references and 2D bags, the tags that lead back into ReadRep from
  // here.
  if (m_repDepth > kCgrMaxRepDepth && (IsBagTag(tag) || tag == 1 || tag == 112)) FailRecord(kCgrContainerError);

  if (IsBagTag(tag) || tag == 103 || IsLaterRecord(tag)) {
    const std::size_t logSize = m_repTables.repIdLog.size();
    std::unique_ptr<CC5Rep> rep;
    if (IsLaterRecord(tag)) {
      rep.reset(NewRecordRep(tag));
    } else if (tag == 103) {
      rep = std::make_unique<CC5SurfacicRepInside>(m_owner);
    } else {
      rep = std::make_unique<CC5RepCollectionInside>(m_owner);
    }
    // Entered before the content is read, so a reference inside a bag to the bag itself finds it
    // in the table and is dropped by ReadReference instead of being taken for a new definition.
    if (repId != -1) EnterRepId(repId, rep.get());
    try {
      if (IsLaterRecord(tag)) {
        ReadRecordRep(rep.get(), parent, tag);
      } else if (tag == 103) {
        ReadSurfacicRep(static_cast<CC5SurfacicRepInside*>(rep.get()), parent);
      } else {
        ReadBagRep(static_cast<CC5RepCollectionInside*>(rep.get()), parent, tag);
      }
    } catch (...) {
      // A bag that was attached before its children failed stays in the tree with what it has.
      // Otherwise its ids are withdrawn here, and the rep is deleted as the exception leaves.
      if (Attached(rep.get(), m_rootRep, parent)) {
        rep.release();
      } else {
        ForgetRepIdsFrom(logSize);
      }
      throw;
    }
    // A rep that went into the tree belongs to it; one that stayed outside goes.
    if (Attached(rep.get(), m_rootRep, parent)) {
      rep.release();
    } else {
      ForgetRepIdsFrom(logSize);
    }
    return 1;
  }
  switch (tag) {
    case 1: ReadReference(parent, repId); break;
    case 97: {
      // Without the 0xFF marker the record has no length; the byte is given back as the start of
      // the next record.
      if (s->ReadUChar() != 0xFF) {
        s->Skip(-1);
        break;
      }
      const std::int64_t length = s->ReadInt();
      const std::uint32_t at = s->GetOffset();
      // A length of 3 leaves nothing to skip, and 10 skips 7 bytes. Passing at - 1 as the start
      // allows an end at the current position but none before it, so a length of 2 fails.
      if (length != 3) s->SetRecordEnd(at - 1, static_cast<std::uint64_t>(std::int64_t{at} + length - 3));
      break;
    }
    case 104: SkipMaterialRecord(); break;
    case 112: Read2DBag(parent); break;
    case 113: {
      if (s->ReadUChar() != 0xFF) {
        s->Skip(-1);
        break;
      }
      // The length is stored inverted and counts its own four bytes: 0xFFFFFFEB gives 20, so 16
      // bytes are skipped. Both 0 and 4 mean nothing follows.
      const std::uint32_t complement = ~s->ReadUInt();
      const std::uint32_t at = s->GetOffset();
      if (complement != 0 && complement != 4)
        s->SetRecordEnd(at - 1, std::uint64_t{at} + complement - 4);
      break;
    }
    case 114:
    case 115: {
      const auto length = static_cast<std::uint32_t>(s->ReadCompactInt());
      const std::uint32_t at = s->GetOffset();
      // The same rule as for tag 113, counting four bytes for the length, but read as a compact
      // and not inverted.
      if (length != 0 && length != 4) s->SetRecordEnd(at - 1, std::uint64_t{at} + length - 4);
      break;
    }
    case 116: ReadAttributeRecord(); break;
    default: break;
  }
  return 1;
}

void CC5Cgr::ReadReference(CC5Rep* parent, std::int32_t repId) {
  CC5CgrStream* s = m_mainStream;
  const std::int32_t id = s->ReadCompactInt();
  // The record read for this id is again a reference to the same id. Going on would find no new
  // definition to read, so it ends here.
  if (id == repId) return;
  const auto found = m_repTables.repIds.find(id);
  if (found == m_repTables.repIds.end()) {
    // An id not yet in the table is followed by its definition, which is read in place and entered
    // under that id.
    ReadRep(parent, id);
    return;
  }
  CC5Rep* target = found->second;
  if (s->ReadUChar() != 0) s->Skip(-1);
  // A bag cannot hold an instance of itself or of a bag around it.
  int steps = 0;
  for (const CC5Rep* up = parent; up != nullptr && up->GetRepType() == kCgrCollectionRep && steps <= kCgrMaxRepDepth + 2;
       up = static_cast<const CC5RepCollectionInside*>(up)->GetParent(), ++steps) {
    // The instance is dropped, but its bytes have been read, so the walk goes on at the next
    // record.
    if (up == target) return;
  }
  if (parent == nullptr || parent->GetRepType() != kCgrCollectionRep) return;
  auto instance = std::make_unique<CC5RepInstanceInside>();
  instance->SetParent(parent);
  // A refused target leaves the instance with the unique_ptr, which deletes it.
  if (instance->SetReferencedRep(target) != 1) return;
  static_cast<CC5RepCollectionInside*>(parent)->AddChild(instance.release());
}

void CC5Cgr::ReadBagHeader(CC5RepCollectionInside* bag) {
  CC5CgrStream* s = m_mainStream;
  const std::uint32_t flags = s->ReadUInt();
  const std::uint32_t rgba = s->ReadUInt();
  bag->SetGraphicAttributes(new CC5GraphicAttributeSet(flags, rgba));
  s->ReadShort();
  auto sphere = std::make_unique<CC5CgrBoundingSphereInside>();
  CC5CgrBoundingSphereInside* sp = sphere.get();
  ReadBoundingSphere(&sp);
  bag->SetBoundingSphere(sphere.release());
  if (!IsCompactHeaderVariant()) {
    const std::int32_t element = s->ReadInt();
    bag->SetElementId(element);
    // Attribute records read later take this id. A bag without a positive id leaves the previous
    // one in force, and the end of a bag does not restore it.
    if (element > 0) m_currentElementId = element;
    const std::int16_t layer = s->ReadShort();
    const unsigned mode = s->ReadUChar() & 3u;
    bag->SetLayerWord(CgrPackLayerWord(layer, mode));
  } else {
    bag->SetElementId(0);
  }
  if (IsShiftedMaterialVariant()) s->Skip(-1);
  if (s->ReadUChar() != 0) bag->SetMaterial(ReadMaterialRef());
}

int CC5Cgr::ReadBagRep(CC5RepCollectionInside* bag, CC5Rep* parent, int tag) {
  CC5CgrStream* s = m_mainStream;
  std::uint32_t start = 0;
  std::int64_t length = 0;
  if (tag != 98) {
    if (s->ReadUChar() != 0xFF) s->Skip(-1);
    start = s->GetOffset();
    length = static_cast<std::uint32_t>(s->ReadInt());
  }
  const std::uint32_t flags =
      m_release < 14 ? s->ReadUInt() : static_cast<std::uint32_t>(s->ReadCompactInt());
  bag->SetFlags(flags);
  ReadBagHeader(bag);
  if (s->ReadUChar() == 1) {
    // Stored column by column, kept row by row: float k is row k % 4, column k / 4.
    float m[16];
    // Float 1 goes to m[4] (row 1, column 0) and float 12 to m[3] (row 0, column 3).
    for (int k = 0; k < 16; ++k) m[4 * (k % 4) + k / 4] = s->ReadFloat();
    bag->SetMatrix(m);
  }
  std::uint64_t count = static_cast<std::uint32_t>(s->ReadCompactInt());
  // Must come before the children: it uses up the pending root, which the first child would
  // otherwise take, and sets the parent that ReadReference climbs through.
  AttachRep(bag, parent);
  // Every child takes at least one byte.
  const std::uint32_t at = s->GetOffset();
  count = std::min<std::uint64_t>(count, at <= s->GetLength() ? s->GetLength() - at : 0);
  for (std::uint64_t i = 0; i < count; ++i)
    if (ReadRep(bag, -1) == -1) break;
  if (tag != 98 && !m_repWalkStopped) {
    // The record's length only moves forward, never back over its children.
    const std::uint32_t now = s->GetOffset();
    // The length counts from its own first byte: start 100 and length 50 end the record at 150. If
    // the children already reached 151, the end is refused.
    s->SetRecordEnd(std::max(start, now == 0 ? 0u : now - 1), std::uint64_t{start} + static_cast<std::uint64_t>(length));
    if (s->ReadUChar() != 0) s->Skip(-1);
  }
  return 1;
}

void CC5Cgr::Read2DBag(CC5Rep* parent) {
  CC5CgrStream* s = m_mainStream;
  const std::size_t logSize = m_repTables.repIdLog.size();
  auto bag = std::make_unique<CC5RepCollectionInside>(m_owner);
  bag->SetParent(parent);
  // What is read inside belongs to the 2D bag and goes with it, the root
  // included: no rep that stays may point into it.
  const unsigned char pending = m_rootPending;
  m_rootPending = 0;
  // Declared after the bag, so it is destroyed first: the ids leave the table before the reps they
  // point to are deleted. It also runs when a child throws.
  struct Restore {
    CC5Cgr* cgr;
    std::size_t logSize;
    unsigned char pending;
    ~Restore() {
      cgr->ForgetRepIdsFrom(logSize);
      cgr->m_rootPending = pending;
    }
  } restore{this, logSize, pending};
  s->ReadInt();
  const std::uint32_t flags = s->ReadUInt();
  const std::uint32_t rgba = s->ReadUInt();
  bag->SetGraphicAttributes(new CC5GraphicAttributeSet(flags, rgba));
  s->ReadShort();
  s->SkipFloats(4);
  if (s->ReadUChar() == 1) s->SkipFloats(16);
  // Only release 11 has child records here. They are read to get past them and are discarded with
  // the bag.
  if (m_release == 11) {
    std::uint64_t count = static_cast<std::uint32_t>(s->ReadCompactInt());
    if (s->ReadUChar() != 0) s->Skip(-1);
    const std::uint32_t at = s->GetOffset();
    count = std::min<std::uint64_t>(count, at <= s->GetLength() ? s->GetLength() - at : 0);
    for (std::uint64_t i = 0; i < count; ++i)
      if (ReadRep(bag.get(), -1) == -1) break;
  } else {
    s->ReadShort();
    s->ReadInt();
  }
}

void CC5Cgr::ReadAttributeRecord() {
  CC5CgrStream* s = m_mainStream;
  if (s->ReadUChar() != 0xFF) {
    s->Skip(-1);
    return;
  }
  const std::uint32_t start = s->GetOffset();
  const std::int32_t length = s->ReadInt();
  if (length < 4) return;
  s->Skip(4);
  FaceAttributeEntry entry;
  const std::uint32_t flags = s->ReadUInt();
  const std::uint32_t rgba = s->ReadUInt();
  s->Skip(22);
  const std::int32_t faceId = s->ReadInt();
  s->Skip(51);
  entry.elementId = m_currentElementId;
  entry.attributes.SetWords(flags, rgba);
  // The fields above reach 93 bytes past start, but the length decides where the next tag is read.
  // The tables are filled only once that end is accepted.
  s->SetRecordEnd(start, std::uint64_t{start} + static_cast<std::uint32_t>(length));
  // The first record for a face id or element id wins; emplace ignores later ones.
  m_repTables.faceAttributes.emplace(faceId, entry);
  if (m_currentElementId > 0) m_repTables.elementAttributes.emplace(m_currentElementId, entry.attributes);
}

// A zero byte starts a private material, which is not entered in the table. Otherwise an id
// follows, and the material's own record comes only with the first use of that id; later uses
// return the known object, or null if it is not a shared one.
CC5CgrMaterialInheritanceInside* CC5Cgr::ReadMaterialRef() {
  CC5CgrStream* s = m_mainStream;
  if (s->ReadUChar() == 0) {
    s->Skip(1);
    auto material = std::make_unique<CC5CgrMaterialInheritanceInside>(m_owner);
    material->SetInternalKind(kCgrPrivateMaterial);
    material->ReadRecord(s, m_release);
    return material.release();
  }
  const std::int32_t id = s->ReadCompactInt();
  s->ReadUChar();
  if (CC5CGRMaterialInternal* known = FindMaterial(id); known != nullptr) {
    if (known->GetInternalKind() != kCgrSharedMaterial) return nullptr;
    return dynamic_cast<CC5CgrMaterialInheritanceInside*>(known);
  }
  auto material = std::make_unique<CC5CgrMaterialInheritanceInside>(m_owner);
  material->ReadRecord(s, m_release);
  CC5CgrMaterialInheritanceInside* kept = material.release();
  AddMaterial(id, kept);
  return kept;
}

// Parses far enough to find the record's end, since its length is read but not used. Unlike in
// ReadMaterialRef, a record follows an id even if the id is known, and nothing is registered.
void CC5Cgr::SkipMaterialRecord() {
  CC5CgrStream* s = m_mainStream;
  if (s->ReadUChar() != 0xFF) {
    s->Skip(-1);
    return;
  }
  s->ReadInt();
  if (m_release < 14) {
    s->ReadInt();
  } else {
    s->ReadUChar();
  }
  s->Skip(30);
  if (!IsCompactHeaderVariant()) s->Skip(7);
  if (IsShiftedMaterialVariant()) s->Skip(-1);
  if (s->ReadUChar() != 0) {
    if (s->ReadUChar() != 0) {
      s->ReadCompactInt();
      s->ReadUChar();
    } else {
      s->Skip(1);
    }
    // A temporary whose only use is to move the stream past the material.
    CC5CgrMaterialInheritanceInside material(m_owner);
    material.ReadRecord(s, m_release);
  }
  s->Skip(6);
  const int blocks = s->ReadShort();
  // Twelve bytes a block, so 3 blocks skip 36; zero or a negative count skips nothing.
  if (blocks > 0) s->Skip(12 * blocks);
}
