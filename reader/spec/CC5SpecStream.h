// The bounded reader over the bytes of one feature container: single bytes,
// compact integers of four parameter sets, byte blocks, reals, strings with the
// container's string table, and 16-, 32-bit words and doubles in the byte order
// the container declares. A read past the end throws a heap-allocated
// CC5Exception ("Out of buffer range @ Spec Stream", code 0) by pointer; the
// catcher deletes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "catv5/reader/CC5Object.h"
#include "reader/spec/CC5SpecArray.h"

class CUtByteArray;
struct V5FileContext;

// Container kinds passed to SetBuffer.
enum CC5SpecContainerKind : int {
  kCC5PartContainer = 0,            // "CATPrtCont"
  kCC5ProductDocumentContainer = 1, // "CATProdCont" of a product document or a component
  kCC5ProductContainer = 2,         // "CATProdCont" read by the container loader
  kCC5DrawingContainer = 3,         // "CATDrwCont"
  kCC5AnnotationContainer = 4,      // "CATTTRSCont"
  kCC5MeasureContainer = 5,         // "contmeasure"
  kCC5MaterialContainer = 6,        // "CATMaterialCont"
  kCC5TechnoResultContainer = 7,    // "CATTechnoResultContainer"
  kCC5CameraContainer = 8,          // "CATCameraContainer"
  kCC5SectionPlaneContainer = 9,    // "contsectionplane"
  kCC5SimListContainer = 10,        // "CATSimListCont"
  kCC5SelectionSetContainer = 11,   // "CATSelSetsCont"
  kCC5WeldContainer = 12,           // "CATAsdWeldCont"
  kCC5NewSceneContainer = 13,       // "CATNewSceneContainer"
  kCC5WorkSceneContainer = 14,      // "CATWorkSceneContainer"
  kCC5WorkSceneProdContainer = 15,  // "CATWorkSceneProdContainer"
  kCC5KweProxyContainer = 16,       // "CATKweProxyCont"
  kCC5XDocLinkContainer = 17,       // "CATXDocLinkCont"
  kCC5MechProdContainer = 18,       // "CATMechProdCont"
  kCC5PipingExtContainer = 19,      // "CATPipingExtCont"
  kCC5HangerExtContainer = 20,      // "CATHangerExtCont"
  kCC5MultiDisciplineContainer = 21,// "CATMultiDisciplineExtCont"
  kCC5EquipmentExtContainer = 22,   // "CATEquipmentExtCont"
  kCC5ElectricalExtContainer = 23,  // "CATElectricalExtCont"
  kCC5HVACExtContainer = 24,        // "CATHVACExtCont"
  kCC5StartupCameraContainer = 25,  // "CameraStartupContainer"
  kCC5NoContainer = 26,
};

// The message of every read past the end of the bytes.
inline constexpr const char* kCC5SpecStreamRangeMessage = "Out of buffer range @ Spec Stream";

class CC5SpecStream : public CC5Object {
public:
  explicit CC5SpecStream(V5FileContext* context);
  ~CC5SpecStream() override;
  CC5SpecStream(const CC5SpecStream&) = delete;
  CC5SpecStream& operator=(const CC5SpecStream&) = delete;

  // Attaches the bytes (not owned: the caller keeps them alive) and sets the
  // cursor to 0; false for a null buffer with a non-zero size.
  bool SetBuffer(const unsigned char* data, std::uint32_t size, int containerKind);

  std::uint32_t GetPosition() const { return m_cursor; }
  std::uint32_t GetRemaining() const { return m_end - m_cursor; }
  std::uint32_t GetSize() const { return m_end; }
  int GetContainerKind() const { return m_containerKind; }
  const unsigned char* GetData() const { return m_data; }
  V5FileContext* GetFileContext() const { return m_context; }
  // Cursor moves; a position outside 0..size throws the range exception and
  // leaves the cursor where it was.
  void SetPosition(std::uint32_t offset);
  // The primitives every field read goes through are inline: a spec parse
  // makes tens of thousands of them.
  void Skip(std::int64_t n) {
    const std::int64_t target = static_cast<std::int64_t>(m_cursor) + n;
    if (target < 0 || target > static_cast<std::int64_t>(m_end)) ThrowRange();
    m_cursor = static_cast<std::uint32_t>(target);
  }
  void StepBack() {
    if (m_cursor == 0 || m_cursor > m_end) ThrowRange();
    --m_cursor;
  }

  // What the container header declares, and what the parser derives from it.
  void SetFileByteOrder(std::int32_t word) { m_fileOrder = word; }
  std::int32_t GetFileByteOrder() const { return m_fileOrder; }
  void SetStreamVersion(std::int32_t version) { m_version = version; }
  std::int32_t GetStreamVersion() const { return m_version; }
  void SetReleaseNumber(std::int32_t release) { m_release = release; }
  std::int32_t GetReleaseNumber() const { return m_release; }

  // Bounded reads.
  int ReadByte() {
    // One compare: a cursor at or past the end has no byte.
    if (m_cursor >= m_end) ThrowRange();
    return m_data[m_cursor++];
  }
  // The next byte, given back.
  int PeekByte() {
    if (m_cursor >= m_end) ThrowRange();
    return m_data[m_cursor];
  }
  int ReadBytes(void* out, std::int64_t n);
  int ReadBytesInto(CUtByteArray* array, std::int64_t n);
  std::uint16_t ReadWord16();
  // Inline as well: every compact integer in its word form reads one.
  std::uint32_t ReadWord32() {
    Require(4);
    std::uint32_t value;
    std::memcpy(&value, m_data + m_cursor, sizeof value);
    m_cursor += 4;
    return m_fileOrder == m_hostOrder ? value : SwapWord32(value);
  }
  double ReadDouble();

  // Compact integer of a parameter set: lead byte d = b - base; 0 a word,
  // 1..shortCount-1 the value d - 1, shortCount..shortCount+longCount-1 a high
  // byte with the next byte; any other lead 0, the byte consumed.
  std::int32_t ReadCompact(int base, int shortCount, int longCount) {
    const int d = ReadByte() - base;
    if (d == 0) return static_cast<std::int32_t>(ReadWord32());
    if (d >= 1 && d <= shortCount - 1) return d - 1;
    if (d >= shortCount && d < shortCount + longCount) return ((d - shortCount) << 8) + ReadByte();
    return 0;
  }
  std::int32_t ReadInt() { return ReadCompact(128, 81, 20); }
  // A new array (caller owns) of a length read as compact (229, 24, 0).
  CUtByteArray* ReadByteBlock();
  // A new array holding a copy of `length` bytes (empty for 0); the range
  // exception when the bytes cannot be allocated.
  static CUtByteArray* CopyByteBlock(const unsigned char* bytes, std::int32_t length);
  // The same block read in place: its length, with *bytes pointing into the
  // stream's buffer (valid while the buffer is); nothing is allocated.
  std::int32_t ReadByteBlockInPlace(const unsigned char** bytes) {
    const std::int32_t length = ReadCompact(229, 24, 0);
    if (length < 0) ThrowRange();
    Require(static_cast<std::uint64_t>(length));
    *bytes = m_data + m_cursor;
    m_cursor += static_cast<std::uint32_t>(length);
    return length;
  }
  // The same block read past.
  void SkipByteBlock() {
    const unsigned char* bytes = nullptr;
    ReadByteBlockInPlace(&bytes);
  }
  double ReadReal();
  // A new string enters the string table; a reference names an entry (from 1).
  // Null for reference 0, a reference past the table and the leads FE and FF.
  // The string belongs to the table. Inline for the one-byte reference most
  // strings of a container are (leads 51..253, the value b - 51); the rest
  // goes to ReadStringEntry.
  const char* ReadString() {
    if (m_cursor < m_end) {
      const int b = m_data[m_cursor];
      if (b > 0x32 && b <= 0xFD) {
        ++m_cursor;
        return m_strings.GetAt(b - 52, nullptr);
      }
    }
    return ReadStringEntry();
  }
  // The name key (CC5SpecNameKey) of a text ReadString returned, or 0 for
  // null: each text of the table keeps its key beside it, worked out on the
  // first request, so a name read many times is hashed once.
  static std::uint32_t NameKey(const char* text) {
    if (text == nullptr) return 0;
    std::uint32_t key;
    std::memcpy(&key, text - sizeof key, sizeof key);
    return key != 0 ? key : StoreNameKey(const_cast<char*>(text));
  }
  // New zero-terminated strings (malloc, caller frees) outside the table.
  char* ReadFixedString(std::int64_t n);
  char* ReadShortString();
  char* ReadStringAfterByte(std::int64_t n);

  static std::uint32_t SwapWord32(std::uint32_t w) {
    return (w >> 24) | ((w >> 8) & 0xFF00u) | ((w << 8) & 0xFF0000u) | (w << 24);
  }

  // The string table: entry k (from 1) is what reference k names.
  int GetStringCount() const { return m_strings.Count(); }
  const char* GetStringAt(int k) const { return m_strings.GetAt(k - 1, nullptr); }
  void ClearStringTable();
  // Room for n more entries of the table at once, as far as the bytes left
  // could hold that many strings (each takes at least one).
  void ReserveStrings(std::int64_t n) {
    if (n <= 0) return;
    const std::uint64_t fits = n < static_cast<std::int64_t>(GetRemaining()) ? static_cast<std::uint64_t>(n) : GetRemaining();
    const std::uint64_t want = fits + static_cast<std::uint64_t>(m_strings.Count());
    if (want > m_strings.GetCapacity() && want <= UINT32_MAX) m_strings.resize(static_cast<std::uint32_t>(want));
  }

  // Object-identifier components, filled by the container parser.
  CC5SpecArray<std::uint32_t>& GetFirstWordTable() { return m_firstWords; }
  CC5SpecArray<std::uint32_t>& GetSecondWordTable() { return m_secondWords; }
  CC5SpecArray<std::uint32_t>& GetHourTable() { return m_hours; }

  // The answers of the read operations on a null stream.
  static int ReadByte(CC5SpecStream* s) { return s != nullptr ? s->ReadByte() : -1; }
  static std::uint32_t GetPosition(const CC5SpecStream* s) { return s != nullptr ? s->m_cursor : 0x80000001u; }
  static std::int32_t ReadCompact(CC5SpecStream* s, int base, int shortCount, int longCount) {
    return s != nullptr ? s->ReadCompact(base, shortCount, longCount) : static_cast<std::int32_t>(0x80000001u);
  }
  static CUtByteArray* ReadByteBlock(CC5SpecStream* s) { return s != nullptr ? s->ReadByteBlock() : nullptr; }
  static double ReadReal(CC5SpecStream* s) { return s != nullptr ? s->ReadReal() : -1e38; }
  static const char* ReadString(CC5SpecStream* s) { return s != nullptr ? s->ReadString() : ""; }

  // Throws the range exception.
  [[noreturn]] static void ThrowRange();

private:
  // Throws the range exception unless n bytes lie at the cursor.
  void Require(std::uint64_t n) const {
    if (m_cursor > m_end || n > static_cast<std::uint64_t>(m_end - m_cursor)) ThrowRange();
  }
  void ReadOrdered(void* out, unsigned width);
  // Room for a text of the string table, carved from blocks that never move,
  // so a text keeps its address until the table is cleared; the four bytes
  // before it hold its name key (0 until asked for). Inline while the current
  // block has room.
  static constexpr std::size_t kTextKeyBytes = sizeof(std::uint32_t);
  char* AllocateText(std::size_t textSize) {
    const std::size_t size = textSize + kTextKeyBytes;
    return size <= m_blockLeft ? CarveText(size) : AllocateTextInNewBlock(size);
  }
  // size bytes (the key's and the text's) from the current block, which has them.
  char* CarveText(std::size_t size) {
    char* text = m_blockNext;
    m_blockNext += size;
    m_blockLeft -= size;
    std::memset(text, 0, kTextKeyBytes);
    return text + kTextKeyBytes;
  }
  // AllocateText's slow path: a new block, or one of the text's own.
  char* AllocateTextInNewBlock(std::size_t size);
  static std::uint32_t StoreNameKey(char* text);
  // ReadString for every lead but a one-byte reference.
  const char* ReadStringEntry();

  const unsigned char* m_data = nullptr;
  std::uint32_t m_cursor = 0;
  std::uint32_t m_end = 0;
  CC5SpecArray<char*> m_strings;
  CC5SpecArray<char*> m_textBlocks;
  char* m_blockNext = nullptr;
  std::size_t m_blockLeft = 0;
  std::size_t m_blockSize = 0;
  int m_containerKind = kCC5NoContainer;
  V5FileContext* m_context = nullptr;
  std::int32_t m_fileOrder = 0;
  std::int32_t m_hostOrder = 1;
  std::int32_t m_version = 8;
  std::int32_t m_release = 0;
  CC5SpecArray<std::uint32_t> m_firstWords;
  CC5SpecArray<std::uint32_t> m_secondWords;
  CC5SpecArray<std::uint32_t> m_hours;
};

// Folds two-byte UTF-8 sequences of Latin-1 letters in place: C3 x becomes
// x + 0x40, C2 x becomes x, up to the first zero byte; a lead as the last byte
// pairs with the terminator. The text stays zero-terminated.
void CC5FoldLatin1(char* text);
