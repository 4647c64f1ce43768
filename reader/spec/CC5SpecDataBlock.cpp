/*
 * Decodes one data block from the stream into the block's lists. Read takes the name and class
 * name, turns the class name into a code, looks up that code's layout row and hands over to one of
 * three paths: the codes with their own reader, the six groups, or the older layouts. The small
 * reading steps share one stream cursor, so each path must consume the exact bytes of its layout,
 * in order, even for values it drops; a missed step would shift whatever is read next.
 */
#include "reader/spec/CC5SpecDataBlock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "catv5/reader/CUtByteArray.h"
#include "reader/file/V5FileValues.h"
#include "reader/spec/CC5SpecStream.h"

namespace {

// The version from which blocks carry the six-group layout.
constexpr int kGroupVersion = 28;

// Layouts below the group version; each names what follows the class name.
enum OldLayout : int {
  kNothing,           // the block ends after its class name
  kTrailerOnly,
  kCompactOnly,
  kSetData,           // six compacts, a reference block kept as set record, trailer
  kRealsIntsRef,      // R-list, I-list, a skip-ref after a peeked E5, C
  kTwoIntsTrailer,
  kIntsTrailer,
  kIntsCompact,
  kIntsOnly,
  kIntsStringsCompact,
  kTwoIntsCompact,
  kGenDataEvol,       // 101
  kExternalDataEvol,  // 102
  kExternalDataEvol2, // 103
  kGenItem,           // 105
  kIntsRealsCompact,
  kGenDimEarly,       // 126
  kTruncatedReals,    // 127, 128
  kTransfoStable,     // 133
  kGenPoint2,         // 202
  kBlocMath,          // -2
  kStringsTrailer,
  kRealsTrailer,
  kIntsRealsIntsCompact,
  kRealsIntsCompact,
  kCapturePartInst,   // -29
  kIntListsTrailer,   // 1003
  kIntsRealsTrailer,
  kBasicEasy,         // 1006
  kVersionless,       // the same layout at every version
};

// A class code's form from the group version (true: groups and the trailer,
// false: groups and one compact) and its layout below it.
struct LayoutRow {
  int code;
  bool trailerForm;
  OldLayout old;
};

// The order of the rows carries no meaning, but a repeated code would be answered by its first
// row. In the kVersionless rows trailerForm is not consulted, because Read branches on the layout
// before it looks at the form.
constexpr LayoutRow kLayouts[] = {
    {1, true, kTrailerOnly}, {2, true, kTrailerOnly}, {5, true, kTrailerOnly}, {7, true, kTrailerOnly},
    {8, true, kTrailerOnly}, {9, true, kTrailerOnly}, {11, true, kTrailerOnly}, {15, true, kTrailerOnly},
    {17, true, kTrailerOnly}, {24, true, kTrailerOnly}, {25, true, kTrailerOnly}, {26, true, kTrailerOnly},
    {30, true, kTrailerOnly}, {51, true, kTrailerOnly},
    {-36, false, kCompactOnly}, {-35, false, kCompactOnly}, {4, false, kCompactOnly}, {10, false, kCompactOnly},
    {28, false, kCompactOnly}, {35, false, kCompactOnly}, {36, false, kCompactOnly}, {37, false, kCompactOnly},
    {38, false, kCompactOnly}, {39, false, kCompactOnly}, {40, false, kCompactOnly}, {50, false, kCompactOnly},
    {52, false, kCompactOnly}, {53, false, kCompactOnly}, {503, false, kCompactOnly},
    {3, true, kSetData},
    {6, false, kRealsIntsRef}, {-200, false, kRealsIntsRef}, {-303, false, kRealsIntsRef},
    {12, true, kTwoIntsTrailer}, {13, true, kTwoIntsTrailer}, {16, true, kTwoIntsTrailer},
    {31, true, kTwoIntsTrailer}, {32, true, kTwoIntsTrailer}, {1001, true, kTwoIntsTrailer},
    {1002, true, kTwoIntsTrailer}, {-20, true, kTwoIntsTrailer},
    {14, true, kIntsTrailer}, {21, true, kIntsTrailer}, {27, true, kIntsTrailer}, {29, true, kIntsTrailer},
    {34, true, kIntsTrailer}, {-1, true, kIntsTrailer}, {-4, true, kIntsTrailer}, {-7, true, kIntsTrailer},
    {-8, true, kIntsTrailer}, {-9, true, kIntsTrailer}, {-10, true, kIntsTrailer}, {-12, true, kIntsTrailer},
    {-18, true, kIntsTrailer}, {-27, true, kIntsTrailer}, {-34, true, kIntsTrailer}, {-37, true, kIntsTrailer},
    {18, false, kIntsCompact}, {19, false, kIntsCompact}, {33, false, kIntsCompact}, {131, false, kIntsCompact},
    {501, false, kIntsCompact}, {-23, false, kIntsCompact}, {-24, false, kIntsCompact},
    {20, false, kIntsOnly},
    {22, false, kIntsStringsCompact},
    {23, false, kTwoIntsCompact},
    {101, true, kGenDataEvol},
    {102, true, kExternalDataEvol},
    {103, true, kExternalDataEvol2},
    {105, false, kGenItem},
    {125, false, kIntsRealsCompact}, {201, false, kIntsRealsCompact},
    {126, false, kGenDimEarly},
    {127, false, kTruncatedReals}, {128, false, kTruncatedReals},
    {133, true, kTransfoStable},
    {202, false, kGenPoint2},
    {-2, false, kBlocMath},
    {-3, true, kStringsTrailer}, {-5, true, kStringsTrailer},
    {-11, true, kRealsTrailer}, {-13, true, kRealsTrailer}, {-14, true, kRealsTrailer}, {-15, true, kRealsTrailer},
    {-16, true, kRealsTrailer}, {-17, true, kRealsTrailer}, {-19, true, kRealsTrailer}, {-21, true, kRealsTrailer},
    {-26, false, kIntsRealsIntsCompact},
    {-28, false, kRealsIntsCompact},
    {-29, false, kCapturePartInst},
    {1003, true, kIntListsTrailer},
    {1004, true, kRealsTrailer}, {1007, true, kRealsTrailer}, {1008, true, kRealsTrailer},
    {1005, true, kIntsRealsTrailer},
    {1006, true, kBasicEasy},
    {129, true, kVersionless}, {130, true, kVersionless}, {132, true, kVersionless}, {106, true, kVersionless},
    {-6, true, kVersionless}, {-104, true, kVersionless}, {-502, true, kVersionless}, {-22, true, kVersionless},
    {-25, true, kVersionless},
};

// Codes outside the rows read the trailer form from the group version and nothing below it.
constexpr LayoutRow kOtherCodes = {0, true, kNothing};

// The result refers to a constant table, so callers may hold it. Code 0, which a block with an
// unknown class name keeps, has no row and gets kOtherCodes.
const LayoutRow& LayoutFor(int code) {
  for (const LayoutRow& row : kLayouts) {
    if (row.code == code) return row;
  }
  return kOtherCodes;
}

// Class names sorted by name, for the exact lookup.
const CC5SpecDataBlockClass* const* ClassesByName() {
  // The static initialiser runs once, on the first lookup, and sorts pointers, so the generated
  // table keeps its order by code. The sort and the binary search in CC5SpecDataBlockClassCode
  // must both compare with strcmp, or names would be missed.
  static const CC5SpecDataBlockClass* const* sorted = [] {
    static const CC5SpecDataBlockClass* rows[kCC5SpecDataBlockClassCount];
    for (int i = 0; i < kCC5SpecDataBlockClassCount; ++i) rows[i] = &kCC5SpecDataBlockClasses[i];
    std::sort(rows, rows + kCC5SpecDataBlockClassCount,
              [](const CC5SpecDataBlockClass* a, const CC5SpecDataBlockClass* b) { return std::strcmp(a->name, b->name) < 0; });
    return rows;
  }();
  return sorted;
}

}  // namespace

int CC5SpecDataBlockClassCode(const char* className) {
  if (className == nullptr) return 0;
  const CC5SpecDataBlockClass* const* rows = ClassesByName();
  const CC5SpecDataBlockClass* const* end = rows + kCC5SpecDataBlockClassCount;
  const CC5SpecDataBlockClass* const* at = std::lower_bound(
      rows, end, className, [](const CC5SpecDataBlockClass* row, const char* name) { return std::strcmp(row->name, name) < 0; });
  // The search gives the first name not less than the wanted one, which may be a different name or
  // the end, so equality is still tested.
  return at != end && std::strcmp((*at)->name, className) == 0 ? (*at)->code : 0;
}

CC5SpecDataBlock::CC5SpecDataBlock(CC5SpecStream* stream, int keepOffsets) : m_stream(stream) {
  if (keepOffsets == 1) m_offsets = new std::int32_t[kCC5BlockOffsetCount]();
}

// The block owns the copied reference ids, which come from malloc and so go to free, and the byte
// arrays, set record and offsets, which go to delete. The name, the class name and the entries of
// m_strings are not released here.
CC5SpecDataBlock::~CC5SpecDataBlock() {
  for (int i = 0; i < m_referenceIds.Count(); ++i) std::free(m_referenceIds.GetAt(i, nullptr));
  for (int i = 0; i < m_byteArrays.Count(); ++i) delete m_byteArrays.GetAt(i, nullptr);
  delete m_setRecord;
  delete[] m_offsets;
}

void CC5SpecDataBlock::IdentifyClass(CC5SpecDataBlock* block) {
  if (block == nullptr) return;
  const int code = CC5SpecDataBlockClassCode(block->m_className);
  // An unknown name leaves the code as it was, which is 0 on a new block.
  if (code != 0) block->m_classCode = code;
}

std::int32_t CC5SpecDataBlock::GetInt(const CC5SpecDataBlock* b, int i) {
  return b != nullptr ? b->m_ints.GetAt(i, kV5FileInvalid) : kV5FileInvalid;
}

double CC5SpecDataBlock::GetReal(const CC5SpecDataBlock* b, int i) {
  return b != nullptr ? b->m_doubles.GetAt(i, -1e38) : -1e38;
}

const unsigned char* CC5SpecDataBlock::GetRawTag(const CC5SpecDataBlock* b, int i) {
  if (b == nullptr) return nullptr;
  const CC5RawWord* tag = b->m_rawTags.At(i);
  return tag != nullptr ? tag->bytes : nullptr;
}

void CC5SpecDataBlock::AddReferenceTag(CC5SpecDataBlock* b, std::int32_t tag) {
  if (b != nullptr) b->m_referenceTags.Append(tag);
}

void CC5SpecDataBlock::AddLinkTag(CC5SpecDataBlock* b, std::int32_t tag) {
  if (b != nullptr) b->m_linkTags.Append(tag);
}

void CC5SpecDataBlock::AddReferenceId(CC5SpecDataBlock* b, const char* text) {
  if (b == nullptr) return;
  char* copy = nullptr;
  if (text != nullptr) {
    const std::size_t n = std::strlen(text);
    copy = static_cast<char*>(std::malloc(n + 1));
    if (copy != nullptr) std::memcpy(copy, text, n + 1);
  }
  // A slot is appended even when the text is null or the allocation fails, so later ids keep their
  // index; GetReferenceId then answers null for that slot.
  b->m_referenceIds.Append(copy);
}

std::int32_t CC5SpecDataBlock::Compact() { return m_stream->ReadInt(); }

// Reads a count, then that many compacts. They are appended to what m_ints already holds, so two
// lists read in a row join without a recorded boundary. A count of 3 followed by 7, 8, 9 consumes
// four compacts and adds three integers; a zero or negative count adds nothing.
void CC5SpecDataBlock::IntList() {
  const std::int32_t n = Compact();
  for (std::int32_t i = 0; i < n; ++i) m_ints.Append(Compact());
}

void CC5SpecDataBlock::RealList() {
  const std::int32_t n = Compact();
  for (std::int32_t i = 0; i < n; ++i) m_doubles.Append(m_stream->ReadReal());
}

// The strings are read just to move the cursor past them.
void CC5SpecDataBlock::DropStringList() {
  const std::int32_t n = Compact();
  for (std::int32_t i = 0; i < n; ++i) m_stream->ReadString();
}

void CC5SpecDataBlock::StringList() {
  const std::int32_t n = Compact();
  for (std::int32_t i = 0; i < n; ++i) m_strings.Append(m_stream->ReadString());
}

// A reference is either the byte 253 followed by one compact, or a byte block. In the second case
// the byte just read belongs to the block, so the cursor goes back before the block is skipped.
void CC5SpecDataBlock::SkipReference() {
  if (m_stream->ReadByte() == 253) {
    Compact();
    return;
  }
  m_stream->StepBack();
  m_stream->SkipByteBlock();
}

// A count of bytes to pass from the stream: a negative count is refused like
// a count past the end.
void CC5SpecDataBlock::SkipForward(std::int32_t n) {
  if (n < 0) CC5SpecStream::ThrowRange();
  m_stream->Skip(n);
}

void CC5SpecDataBlock::Trailer() {
  // The first compact decides the length: 1023 ends the trailer after one compact, while 1024
  // means three more follow.
  if (Compact() >= 1024) {
    Compact();
    Compact();
    Compact();
  }
}

// A raw tag (the four bytes after a leading 0x80, else zeros) and the compact.
void CC5SpecDataBlock::IntegerEntry() {
  CC5RawWord tag;
  // The tag bytes are read ahead and the cursor is then put back on the 0x80, because Compact has
  // to read the same entry again from its lead byte. Each entry adds one integer and one raw tag.
  if (m_stream->PeekByte() == 0x80) {
    const std::uint32_t at = m_stream->GetPosition();
    m_stream->Skip(1);
    m_stream->ReadBytes(tag.bytes, 4);
    m_stream->SetPosition(at);
  }
  m_ints.Append(Compact());
  m_rawTags.Append(tag);
}

void CC5SpecDataBlock::KeepReferenceBlock(CUtByteArray* bytes) {
  // Ownership is taken at once, so a block that matches no rule below is deleted on return. The
  // container kind matters for codes 3 and 37; codes 38, 39 and -29 keep their blocks in any
  // container. For code 3 the first block becomes the set record and later ones are dropped.
  std::unique_ptr<CUtByteArray> owned(bytes);
  const int kind = m_stream->GetContainerKind();
  if (kind == kCC5AnnotationContainer && m_classCode == 3 && m_setRecord == nullptr) {
    m_setRecord = owned.release();
  } else if ((kind == kCC5AnnotationContainer && m_classCode == 37) || m_classCode == 38 || m_classCode == 39 ||
             m_classCode == -29) {
    // Appending comes before the release so that the array still has an owner if the append
    // throws.
    m_byteArrays.Append(owned.get());
    owned.release();
  }
}

// An entry is either 254 and a compact, or an integer followed by a reference: 253 and a compact,
// or a byte block and a compact. The 254 form adds a zero raw tag but no integer, so after such an
// entry an index into m_rawTags no longer matches the same index into m_ints.
void CC5SpecDataBlock::ReferenceEntry() {
  CC5RawWord tag;
  const int b = m_stream->PeekByte();
  if (b == 254) {
    m_stream->Skip(1);
    Compact();
  } else {
    if (b == 0x80) {
      const std::uint32_t at = m_stream->GetPosition();
      m_stream->Skip(1);
      m_stream->ReadBytes(tag.bytes, 4);
      m_stream->SetPosition(at);
    }
    m_ints.Append(Compact());
    if (m_stream->ReadByte() == 253) {
      Compact();
    } else {
      m_stream->StepBack();
      KeepReferenceBlock(m_stream->ReadByteBlock());
      Compact();
    }
  }
  m_rawTags.Append(tag);
}

// Six counted groups come in a fixed order: integers, reals, strings, integers, integers,
// references, then one byte that is passed over. The integer groups and the references share
// m_ints with no boundary kept. Counts of 2, 1, 0, 1, 0, 0 leave three integers, three raw tags
// and one double.
void CC5SpecDataBlock::Groups() {
  for (int g = 0; g < 6; ++g) {
    const std::int32_t n = Compact();
    for (std::int32_t i = 0; i < n; ++i) {
      switch (g) {
        case 1: m_doubles.Append(m_stream->ReadReal()); break;
        case 2: m_strings.Append(m_stream->ReadString()); break;
        case 5: ReferenceEntry(); break;
        default: IntegerEntry(); break;
      }
    }
  }
  m_stream->Skip(1);
}

// A real as an integer, truncated toward zero; values beyond the integer range
// are clamped and a NaN gives 0, so that no conversion overflows.
void CC5SpecDataBlock::AppendTruncated(CC5SpecArray<std::int32_t>& list, double value) {
  std::int32_t v = 0;
  // NaN is tested first because it fails both range comparisons and would otherwise reach the
  // cast. 2.9 gives 2, -2.9 gives -2 and 3e9 gives 2147483647.
  if (std::isnan(value)) v = 0;
  else if (value >= 2147483647.0) v = 2147483647;
  else if (value <= -2147483648.0) v = static_cast<std::int32_t>(-2147483647 - 1);
  else v = static_cast<std::int32_t>(value);
  list.Append(v);
}

// The layout comes as a plain int because OldLayout is local to this source file and the header
// cannot name it. In each case the order of the calls is the order of the bytes. kVersionless is
// handled by Read before this point.
void CC5SpecDataBlock::ReadOld(int layout) {
  CC5SpecStream& s = *m_stream;
  switch (layout) {
    case kNothing: break;
    case kTrailerOnly: Trailer(); break;
    case kCompactOnly: DropCompact(); break;
    case kSetData: {
      for (int i = 0; i < 6; ++i) Compact();
      if (s.ReadByte() == 253) {
        Compact();
      } else {
        s.StepBack();
        std::unique_ptr<CUtByteArray> bytes(s.ReadByteBlock());
        // The block is handed to m_setRecord just in an annotation container and when no record is
        // held yet; otherwise the unique_ptr deletes it, and the bytes have been consumed either
        // way.
        if (s.GetContainerKind() == kCC5AnnotationContainer && m_setRecord == nullptr) m_setRecord = bytes.release();
      }
      Trailer();
      break;
    }
    case kRealsIntsRef:
      RealList();
      IntList();
      // The reference is optional. Peeking leaves the 0xE5 in place, and SkipReference needs it
      // there as the first byte of the block.
      if (s.PeekByte() == 0xE5) SkipReference();
      DropCompact();
      break;
    case kTwoIntsTrailer: IntList(); IntList(); Trailer(); break;
    case kIntsTrailer: IntList(); Trailer(); break;
    case kIntsCompact: IntList(); DropCompact(); break;
    case kIntsOnly: IntList(); break;
    case kIntsStringsCompact: IntList(); DropStringList(); DropCompact(); break;
    case kTwoIntsCompact: IntList(); IntList(); DropCompact(); break;
    case kGenDataEvol: {
      IntList();
      const std::int32_t m = Compact();
      for (std::int32_t i = 0; i < m; ++i) {
        // A 254 is a whole entry of one byte and adds nothing; any other byte starts the entry's
        // compact, so it is given back.
        if (s.ReadByte() == 254) continue;
        s.StepBack();
        const std::int32_t x = Compact();
        m_ints.Append(x);
        if (s.PeekByte() == 0xE5) SkipReference();
        // The value is listed twice, once on each side of the optional reference: an entry of 9
        // adds 9, 9. Readers of m_ints therefore find two integers for each entry that is not 254.
        m_ints.Append(x);
      }
      Trailer();
      break;
    }
    case kExternalDataEvol: {
      IntList();
      const std::int32_t m = Compact();
      for (std::int32_t i = 0; i < m; ++i) {
        if (s.ReadByte() == 254) continue;
        s.StepBack();
        m_ints.Append(Compact());
        // The byte is peeked, not consumed, so the 19 bytes skipped after 0xF8 include the 0xF8
        // itself.
        const int b = s.PeekByte();
        if (b == 0xE5) SkipReference();
        else if (b == 0xF8) s.Skip(19);
      }
      Trailer();
      break;
    }
    case kExternalDataEvol2: {
      IntList();
      // The compact is a byte count, and that many bytes are passed over before the entry count.
      SkipForward(Compact());
      const std::int32_t m = Compact();
      for (std::int32_t i = 0; i < m; ++i) {
        if (s.ReadByte() == 254) continue;
        s.StepBack();
        m_ints.Append(Compact());
        // Unlike the two layouts above, the reference is not optional here, and its 253 form is
        // accepted too.
        SkipReference();
      }
      if (s.PeekByte() == 0xE5) SkipReference();
      Trailer();
      break;
    }
    case kGenItem: {
      IntList();
      const std::int32_t m = Compact();
      for (std::int32_t i = 0; i < m; ++i) Compact();
      DropCompact();
      break;
    }
    case kIntsRealsCompact: IntList(); RealList(); DropCompact(); break;
    case kGenDimEarly: {
      IntList();
      IntList();
      const std::int32_t m = Compact();
      for (std::int32_t i = 0; i < m; ++i) {
        // The entry's compact is dropped here, so m_ints holds just the two lists read before the
        // loop.
        Compact();
        const int b = s.PeekByte();
        if (b == 0xE5) SkipReference();
        else if (b == 0xF8) s.Skip(19);
      }
      DropCompact();
      break;
    }
    case kTruncatedReals: {
      const std::int32_t n = Compact();
      // The values are stored as reals but end up in m_ints; m_doubles gets nothing from this
      // layout.
      for (std::int32_t i = 0; i < n; ++i) AppendTruncated(m_ints, s.ReadReal());
      DropCompact();
      break;
    }
    case kTransfoStable: {
      DropStringList();
      const std::int32_t m = Compact();
      for (std::int32_t i = 0; i < m; ++i) {
        m_ints.Append(Compact());
        if (s.PeekByte() == 0xE5) SkipReference();
      }
      Trailer();
      break;
    }
    case kGenPoint2: IntList(); RealList(); SkipForward(Compact()); DropCompact(); break;
    // Of the two compacts before the real list, the second is kept as an integer.
    case kBlocMath: DropCompact(); m_ints.Append(Compact()); RealList(); DropCompact(); break;
    // The text and target-label blocks keep their strings (a flag note's or
    // capture's hidden text, a target's label), as the six-group form does.
    case kStringsTrailer: StringList(); Trailer(); break;
    case kRealsTrailer: RealList(); Trailer(); break;
    case kIntsRealsIntsCompact: IntList(); RealList(); IntList(); DropCompact(); break;
    case kRealsIntsCompact: RealList(); IntList(); DropCompact(); break;
    case kCapturePartInst: {
      const std::int32_t n = Compact();
      for (std::int32_t i = 0; i < n; ++i) {
        m_ints.Append(Compact());
        if (s.ReadByte() == 253) {
          Compact();
        } else {
          s.StepBack();
          std::unique_ptr<CUtByteArray> bytes(s.ReadByteBlock());
          // An empty block is deleted, not kept, while its integer has already been added, so
          // m_byteArrays can be shorter than m_ints and the two cannot be paired by index.
          if (bytes->length >= 1) {
            m_byteArrays.Append(bytes.get());
            bytes.release();
          }
        }
      }
      DropCompact();
      break;
    }
    case kIntListsTrailer: {
      const std::int32_t n = Compact();
      // The inner lists are flattened: two lists of 1, 2 and 3 leave 1, 2, 3 with no trace of
      // where the first ended.
      for (std::int32_t i = 0; i < n; ++i) IntList();
      Trailer();
      break;
    }
    case kIntsRealsTrailer: IntList(); RealList(); Trailer(); break;
    case kBasicEasy: {
      const std::int32_t n = Compact();
      // These n integers get raw tags, while those from the IntList further down do not, so the
      // raw tags cover the front part of m_ints.
      for (std::int32_t i = 0; i < n; ++i) IntegerEntry();
      RealList();
      const std::int32_t k = Compact();
      for (std::int32_t i = 0; i < k; ++i) m_strings.Append(s.ReadString());
      DropCompact();
      IntList();
      DropCompact();
      Trailer();
      break;
    }
    default: break;
  }
}

// Entries are told apart by their first byte, and each marker fixes how much follows. From the
// group version there are 5 bytes ahead of the count, a further compact after some entry kinds,
// and a skipped byte and a compact in place of the trailer.
void CC5SpecDataBlock::ReadFlagNote(int version) {
  CC5SpecStream& s = *m_stream;
  const bool late = version >= kGroupVersion;
  if (late) s.Skip(5);
  const std::int32_t n = Compact();
  for (std::int32_t i = 0; i < n; ++i) {
    switch (s.ReadByte()) {
      case 0xE5: s.SkipByteBlock(); break;
      case 0xE6: s.Skip(1); break;
      case 0xE8:
        s.Skip(2);
        if (late) DropCompact();
        break;
      case 0xFA: {
        s.Skip(2);
        const std::uint32_t w = s.ReadWord32();
        // The sum is made in 64 bits because a word of 0xFFFFFFFF plus 1 would wrap to 0 in 32
        // bits and skip nothing. A zero word is followed by a short string instead, which is freed
        // here because it is not kept.
        if (w != 0) s.Skip(static_cast<std::int64_t>(w) + 1);
        else std::free(s.ReadShortString());
        break;
      }
      case 0xFE:
        if (late) DropCompact();
        break;
      default: {
        s.StepBack();
        const std::int32_t x = Compact();
        // A zero is not recorded, so m_ints can gain fewer values than there are entries.
        if (x != 0) m_ints.Append(x);
        s.SkipByteBlock();
        if (late) DropCompact();
        break;
      }
    }
  }
  if (late) {
    s.Skip(1);
    DropCompact();
  } else {
    Trailer();
  }
}

void CC5SpecDataBlock::ReadSetPath(int version) {
  CC5SpecStream& s = *m_stream;
  const bool late = version >= kGroupVersion;
  const int first = m_ints.Count();
  IntList();
  // This is the last integer added by the list just read, or 0 if it added none; older contents of
  // m_ints do not count. It is compared with entry numbers further down.
  const std::int32_t last = m_ints.Count() > first ? m_ints.GetAt(m_ints.Count() - 1, 0) : 0;
  if (late) s.Skip(4);
  const std::int32_t m = Compact();
  std::int32_t x = 0;
  for (std::int32_t i = 0; i < m; ++i) {
    const std::uint32_t start = s.GetPosition();
    // A zero byte is not consumed. Such an entry appends the x of the entry before it, or 0 at the
    // start, and as the cursor has not moved the loop then ends.
    if (s.PeekByte() != 0) x = Compact();
    if (late) {
      if (s.ReadByte() == 254) continue;
      s.StepBack();
    }
    if (s.PeekByte() != 0xE5) {
      m_ints.Append(x);
      // An entry that read nothing leaves every later one the same: the count
      // is not trusted further, so that a huge count cannot spin or fill memory.
      if (s.GetPosition() == start) break;
      continue;
    }
    s.Skip(1);
    const std::uint32_t len = s.ReadWord32();
    // The length is checked against what is left before the array exists.
    if (len > s.GetRemaining() || len > 0x7FFFFFFFu) CC5SpecStream::ThrowRange();
    std::unique_ptr<CUtByteArray> bytes(new CUtByteArray(static_cast<int>(len)));
    s.ReadBytesInto(bytes.get(), len);
    CUtByteArray* kept = bytes.get();
    m_byteArrays.Append(kept);
    bytes.release();
    const int k = CUtByteArray::GetAt(kept, 0);
    // The first byte k says where the fields lie: a 2-byte code at k + 5 and a 4-byte tag at k +
    // 8, so the record must reach k + 12. With k = 3 the code is in bytes 8 and 9, the tag in
    // bytes 11 to 14, and 15 bytes are needed. Shorter records stay in m_byteArrays but give no
    // tag.
    if (k >= 0 && static_cast<std::int64_t>(k) + 12 <= kept->length) {
      std::uint16_t code = 0;
      // memcpy is used because the fields may be unaligned; the values are taken in the machine's
      // own byte order.
      std::memcpy(&code, kept->data + k + 5, sizeof code);
      if (code == 5) {
        std::int32_t tag = 0;
        std::memcpy(&tag, kept->data + k + 8, sizeof tag);
        m_referenceTags.Append(tag);
        // Entry numbers count from 1 here. With last = 3, entries 1 and 2 are followed by one
        // extra byte and entry 3 is not.
        if (late && last != i + 1) s.Skip(1);
      }
    }
  }
  if (late) {
    s.Skip(1);
    s.ReadString();
  }
  DropCompact();
}

// The version is still needed: codes -6, -502, -22 and -25 read different bytes from the group
// version on.
void CC5SpecDataBlock::ReadVersionless(int code, int version) {
  CC5SpecStream& s = *m_stream;
  const bool late = version >= kGroupVersion;
  switch (code) {
    case 129:
    case 130:
    case 132: DropCompact(); break;
    case 106:
      IntList();
      // Where there is no reference, a compact stands in its place, so both branches end with the
      // same final compact.
      if (s.PeekByte() == 0xE5) {
        SkipReference();
        DropCompact();
      } else {
        DropCompact();
        DropCompact();
      }
      break;
    case -6: ReadFlagNote(version); break;
    case -104: {
      IntList();
      if (s.PeekByte() == 0xE5) SkipReference();
      else DropCompact();
      const std::int32_t m = Compact();
      for (std::int32_t i = 0; i < m; ++i) {
        SkipReference();
        // The stream carries no value for these entries; 0 keeps the list's positions.
        m_ints.Append(0);
      }
      DropCompact();
      break;
    }
    case -502: ReadSetPath(version); break;
    case -22:
    case -25:
      if (late) {
        Groups();
      } else {
        // Below the group version, -25 differs from -22 by this leading integer list. The tail
        // after the branch is common to both codes and all versions, and its integers follow the
        // earlier ones without raw tags.
        if (code == -25) IntList();
        RealList();
      }
      DropCompact();
      IntList();
      IntList();
      DropCompact();
      break;
    default: break;
  }
}

// The lists are not cleared, so reading into the same block twice would append to the first
// result. An unknown class name is no error: it still returns 1 after reading the default layout.
int CC5SpecDataBlock::Read(CC5SpecDataBlock* block) {
  if (block == nullptr || block->m_stream == nullptr) return -1;
  CC5SpecStream& s = *block->m_stream;
  const int version = s.GetStreamVersion();
  block->m_name = s.ReadString();
  block->m_className = s.ReadString();
  if (block->m_className == nullptr) {
    // Without a class name there is no layout to look up; the block is then just this byte, from
    // the group version on, and the trailer.
    if (version >= kGroupVersion) s.Skip(1);
    block->Trailer();
    return 1;
  }
  IdentifyClass(block);
  const LayoutRow& row = LayoutFor(block->m_classCode);
  // This test has to come first, or at version 28 and above these codes would be read as six
  // groups. As an example of the other two paths, code 126 reads six groups and one compact at
  // version 28, but kGenDimEarly at version 27.
  if (row.old == kVersionless) {
    block->ReadVersionless(block->m_classCode, version);
  } else if (version >= kGroupVersion) {
    block->Groups();
    if (row.trailerForm) block->Trailer();
    else block->DropCompact();
  } else {
    block->ReadOld(row.old);
  }
  return 1;
}
