// A named data block of a data object: a name, a class name whose code with
// the stream version selects the byte layout, and the integers, raw tags,
// doubles, strings, byte arrays and set record read from it. The body pass adds
// reference tags, identifier texts and link tags later. Stream errors pass
// through Read to the parser.
#pragma once

#include <cstdint>

#include "reader/spec/CC5SpecArena.h"
#include "reader/spec/CC5SpecArray.h"
#include "reader/spec/CC5SpecAttribute.h"

class CC5SpecStream;
class CUtByteArray;

// One row of the class table: a code and its class name.
struct CC5SpecDataBlockClass {
  int code;
  const char* name;
};
inline constexpr int kCC5SpecDataBlockClassCount = 106;
// The table, ordered by code (generated).
extern const CC5SpecDataBlockClass kCC5SpecDataBlockClasses[kCC5SpecDataBlockClassCount];
// The code of a class name, compared exactly; 0 for a null or unknown name.
int CC5SpecDataBlockClassCode(const char* className);

// Positions kept in offset-keeping mode.
enum CC5SpecDataBlockOffset : int {
  kCC5BlockStart = 0,
  kCC5BlockReferencesStart = 1,
  kCC5BlockEnd = 2,
  kCC5BlockReferencesEnd = 3,
  kCC5BlockOffsetCount = 4,
};

class CC5SpecDataBlock {
public:
  // keepOffsets 1 creates the four stream positions, all 0.
  CC5SpecDataBlock(CC5SpecStream* stream, int keepOffsets);
  ~CC5SpecDataBlock();
  CC5SpecDataBlock(const CC5SpecDataBlock&) = delete;
  CC5SpecDataBlock& operator=(const CC5SpecDataBlock&) = delete;
  // Blocks a spec block parses live in its arena; delete frees heap ones only.
  static void operator delete(CC5SpecDataBlock* b, std::destroying_delete_t) { CC5SpecArenaDelete(b); }
  void MarkArenaOwned() { m_arenaOwned = 1; }
  bool IsArenaOwned() const { return m_arenaOwned != 0; }

  // Reads the block at the stream's cursor: 1, or -1 for a null block or a
  // block without stream. The stream's range exception passes through.
  static int Read(CC5SpecDataBlock* block);
  int Read() { return Read(this); }
  // Sets the class code from the class name; nothing for a null block.
  static void IdentifyClass(CC5SpecDataBlock* block);

  static const char* GetName(const CC5SpecDataBlock* b) { return b != nullptr ? b->m_name : nullptr; }
  static const char* GetClassName(const CC5SpecDataBlock* b) { return b != nullptr ? b->m_className : nullptr; }
  static int GetClassCode(const CC5SpecDataBlock* b) { return b != nullptr ? b->m_classCode : 0; }
  static std::uint8_t GetFlag(const CC5SpecDataBlock* b) { return b != nullptr ? b->m_flag : 0; }
  static void SetFlag(CC5SpecDataBlock* b, std::uint8_t flag) {
    if (b != nullptr) b->m_flag = flag;
  }

  // Counts are 0 for a null block. GetInt and GetReal answer 0x80000001 and
  // -1e38 for a null block and for an index outside the list.
  static int GetIntCount(const CC5SpecDataBlock* b) { return b != nullptr ? b->m_ints.Count() : 0; }
  static std::int32_t GetInt(const CC5SpecDataBlock* b, int i);
  static int GetRealCount(const CC5SpecDataBlock* b) { return b != nullptr ? b->m_doubles.Count() : 0; }
  static double GetReal(const CC5SpecDataBlock* b, int i);
  // Raw tag i (4 bytes, valid while the block lives), null outside the list.
  static const unsigned char* GetRawTag(const CC5SpecDataBlock* b, int i);
  static int GetRawTagCount(const CC5SpecDataBlock* b) { return b != nullptr ? b->m_rawTags.Count() : 0; }
  static int GetStringCount(const CC5SpecDataBlock* b) { return b != nullptr ? b->m_strings.Count() : 0; }
  static const char* GetString(const CC5SpecDataBlock* b, int i) {
    return b != nullptr ? b->m_strings.GetAt(i, nullptr) : nullptr;
  }
  static int GetReferenceIdCount(const CC5SpecDataBlock* b) { return b != nullptr ? b->m_referenceIds.Count() : 0; }
  static const char* GetReferenceId(const CC5SpecDataBlock* b, int i) {
    return b != nullptr ? b->m_referenceIds.GetAt(i, nullptr) : nullptr;
  }
  static int GetReferenceCount(const CC5SpecDataBlock* b) { return b != nullptr ? b->m_referenceTags.Count() : 0; }
  static std::int32_t GetReferenceTag(const CC5SpecDataBlock* b, int i) {
    return b != nullptr ? b->m_referenceTags.GetAt(i, -1) : -1;
  }
  static int GetLinkTagCount(const CC5SpecDataBlock* b) { return b != nullptr ? b->m_linkTags.Count() : 0; }
  static std::int32_t GetLinkTag(const CC5SpecDataBlock* b, int i) {
    return b != nullptr ? b->m_linkTags.GetAt(i, -1) : -1;
  }
  static int GetByteArrayCount(const CC5SpecDataBlock* b) { return b != nullptr ? b->m_byteArrays.Count() : 0; }
  // Where the byte-array list sits in the block, and where it keeps its
  // pointers (null when empty), for fetching ahead.
  static const void* GetByteArrayListPlace(const CC5SpecDataBlock* b) { return b != nullptr ? &b->m_byteArrays : nullptr; }
  static const void* GetByteArraySlots(const CC5SpecDataBlock* b) { return b != nullptr ? b->m_byteArrays.At(0) : nullptr; }
  static CUtByteArray* GetByteArray(const CC5SpecDataBlock* b, int i) {
    return b != nullptr ? b->m_byteArrays.GetAt(i, nullptr) : nullptr;
  }
  static CUtByteArray* GetSetRecord(const CC5SpecDataBlock* b) { return b != nullptr ? b->m_setRecord : nullptr; }

  // Used by the body pass; nothing on a null block. AddReferenceId copies the text.
  static void AddReferenceTag(CC5SpecDataBlock* b, std::int32_t tag);
  static void AddLinkTag(CC5SpecDataBlock* b, std::int32_t tag);
  static void AddReferenceId(CC5SpecDataBlock* b, const char* text);
  // Fixtures built without a stream: the name (not copied), integers, doubles
  // and strings (not copied); nothing on a null block.
  static void SetName(CC5SpecDataBlock* b, const char* name) { if (b != nullptr) b->m_name = name; }
  static void AddInt(CC5SpecDataBlock* b, std::int32_t v) { if (b != nullptr) b->m_ints.Append(v); }
  static void AddReal(CC5SpecDataBlock* b, double v) { if (b != nullptr) b->m_doubles.Append(v); }
  static void AddString(CC5SpecDataBlock* b, const char* v) { if (b != nullptr) b->m_strings.Append(v); }
  // Fixtures: a raw tag, its four bytes as a stream holds them.
  static void AddRawTag(CC5SpecDataBlock* b, const unsigned char* v) {
    if (b == nullptr) return;
    CC5RawWord w;
    for (int i = 0; i < 4; ++i) w.bytes[i] = v[i];
    b->m_rawTags.Append(w);
  }
  // Takes the byte array over (deleted with the block).
  static void AddByteArray(CC5SpecDataBlock* b, CUtByteArray* v) {
    if (b != nullptr) b->m_byteArrays.Append(v);
  }

  // The four positions, or null without offset keeping.
  std::int32_t* GetOffsets() { return m_offsets; }

private:
  // The reading steps of the layouts.
  std::int32_t Compact();
  void IntList();
  void RealList();
  void DropStringList();
  void StringList();
  void DropCompact() { Compact(); }
  void SkipReference();
  void Trailer();
  void SkipForward(std::int32_t n);
  void IntegerEntry();
  void ReferenceEntry();
  void Groups();
  // What happens to a reference's byte block, by container kind and class code.
  void KeepReferenceBlock(CUtByteArray* bytes);
  void ReadOld(int layout);
  void ReadVersionless(int code, int version);
  void ReadSetPath(int version);
  void ReadFlagNote(int version);
  static void AppendTruncated(CC5SpecArray<std::int32_t>& list, double value);

  std::int32_t* m_offsets = nullptr;
  const char* m_name = nullptr;
  const char* m_className = nullptr;
  CC5SpecStream* m_stream = nullptr;
  std::uint8_t m_flag = 0;
  std::uint8_t m_arenaOwned = 0;
  int m_classCode = 0;
  CC5SpecArray<std::int32_t> m_ints;
  CC5SpecArray<CC5RawWord> m_rawTags;
  CC5SpecArray<double> m_doubles;
  CC5SpecArray<const char*> m_strings;
  CC5SpecArray<char*> m_referenceIds;
  CC5SpecArray<std::int32_t> m_referenceTags;
  CC5SpecArray<std::int32_t> m_linkTags;
  CC5SpecArray<CUtByteArray*> m_byteArrays;
  CUtByteArray* m_setRecord = nullptr;
};
