// The fixed-layout binary data blocks of parts and products, kept for the
// annotation classes: two dimension records and a table of entries, read from
// the items of the property-record table.
#pragma once

#include <cstdint>

struct V5FileContext;
struct V5FileDocument;

// Item tags of the property-record table that carry the blocks.
inline constexpr int kCC5DataBlockNameTag = 168;
inline constexpr int kCC5DataBlockFirstTag = 169;
inline constexpr int kCC5DataBlockNamedTag = 281;
inline constexpr int kCC5DataBlockEntriesTag = 282;

inline constexpr int kCC5DimensionRecordSize = 6256;
inline constexpr int kCC5DataBlockEntrySize = 312;

inline constexpr char kCC5DataBlockOverrun[] = "Offset Exceeded Length @ DataBlock";
inline constexpr char kCC5DataBlockFloatOverrun[] = "Offset Exceeded Length @DataBlock";
inline constexpr char kCC5DataBlockBadRecord[] = "Buffer not as excepted @DataBlockReading";

struct CC5DimensionRecord {
  float F[21] = {};
  std::int8_t B1 = 0, B2 = 0, B3 = 0, B4 = 0;
  std::int32_t I = 0;
  float G[5] = {};
  std::int8_t K = 0;
};

struct CC5DataBlockEntry {
  char* Name = nullptr;  // owned (new[])
  std::int32_t Kind = 1;
  std::int32_t N1 = 0, N2 = 0;
  std::int8_t C1 = 0, C2 = 0;
  double D1 = 0, D2 = 0, D3 = 0, D4 = 0, D5 = 0;
  std::int8_t C3 = 0, C4 = 0;
  std::int32_t N3 = 0, N4 = 0;
  double D6 = 0, D7 = 0;
  // C5 and C6 hold 255 where the layout gives no byte.
  std::uint8_t C5 = 0, C6 = 0;
  std::int8_t C7 = 0, C8 = 0, C9 = 0;
  double D8 = 0;
  std::int32_t N5 = 0, N6 = 0, N7 = 0;
};

class CC5DataBlock {
public:
  explicit CC5DataBlock(int bigEndian);
  ~CC5DataBlock();
  CC5DataBlock(const CC5DataBlock&) = delete;
  CC5DataBlock& operator=(const CC5DataBlock&) = delete;

  // Decoders; each throws a CC5Exception* when the bytes run out.
  void ReadDimensionRecord(const unsigned char* data, std::int64_t length, CC5DimensionRecord** target);
  void FindNamedRecord(const unsigned char* data, std::int64_t length, const char* name);
  void ReadEntryTable(const unsigned char* data, std::int64_t length);
  void ReadEntry(CC5DataBlockEntry* entry);

  // Values of the first record, 0.0 without a block or record.
  static double GetValue18(const CC5DataBlock* block);
  static double GetValue19(const CC5DataBlock* block);
  static double GetValue20(const CC5DataBlock* block);
  static double GetRoughnessValue(const CC5DataBlock* block);
  // 1 with the flag and the two values of the records' kind; 0 (outputs 0)
  // without a block or either record.
  static int GetDimensionValues(const CC5DataBlock* block, int* flag, double* first, double* second);

  // Bounded readers at the cursor, reversed with the big-endian flag.
  std::int8_t ReadByte();
  std::int16_t ReadShort();
  std::int32_t ReadInt();
  float ReadFloat();
  double ReadDouble();
  void Skip(std::int64_t n);

  int GetEntryCount() const { return m_entryCount; }
  const CC5DataBlockEntry* GetEntry(int k) const { return k >= 0 && k < m_entryCount ? m_entries[k] : nullptr; }
  const CC5DimensionRecord* GetFirstRecord() const { return m_first; }
  const CC5DimensionRecord* GetSecondRecord() const { return m_second; }
  CC5DimensionRecord** FirstRecordSlot() { return &m_first; }
  CC5DimensionRecord** SecondRecordSlot() { return &m_second; }
  int GetBigEndian() const { return m_bigEndian; }
  std::int64_t GetCursor() const { return m_cursor; }

private:
  void SetData(const unsigned char* data, std::int64_t length);
  void Take(void* out, int width, const char* message);
  void ReadRecordAtCursor(CC5DimensionRecord** target);

  CC5DataBlockEntry** m_entries = nullptr;
  std::int32_t m_entryCount = 0;
  CC5DimensionRecord* m_first = nullptr;
  CC5DimensionRecord* m_second = nullptr;
  std::int64_t m_length = 0;
  std::int64_t m_cursor = 0;
  const unsigned char* m_data = nullptr;
  int m_bigEndian = 0;
};

// Reads the data blocks of a loaded part (type 0) into the document; 0 always.
// A block that does not decode is dropped and the document keeps none.
int CC5LoadDataBlock(V5FileContext* context, V5FileDocument* document, int documentType);
