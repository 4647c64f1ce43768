// The bookkeeping streams of a V5 document: the storage records ("CATIA1" and
// one per container), the header stream "GesToler", the byte-order stream
// "Format", the container description streams "Indexe" and "Data", and the
// container table built from them.
#pragma once

#include <cstddef>
#include <cstdint>

struct V5FileContext;

// Bytes of the "GesToler" stream that hold fields, and the size it is padded
// to before decoding.
inline constexpr int kV5HeaderStreamFields = 1540;
inline constexpr int kV5HeaderStreamSize = 1568;

// The decoded "GesToler" stream, every number in host order.
struct V5FileHeader {
  std::int32_t Words[7];    // stream offsets 0..27; word 4 - 1 = units of "Indexe" holding records
  std::int32_t Unset[7];    // left 0 by the decoder
  unsigned char Fields[kV5HeaderStreamFields - 28];  // the fields from stream offset 28 on, in stream order
};

// One record of the "Indexe" stream.
inline constexpr int kV5IndexDataPositionWord = 2;
struct V5FileIndexRecord {
  std::uint16_t Words[5];   // [0] length in 8-byte units, [2] kind (46 = a container)
  unsigned char Bytes[2];
  // [1] the record's number (0x01000000 + n); [2] the 1-based position of the
  // record's entry in "Data", in 8-byte units (where CATIA-saved files hold it)
  std::uint32_t Longs[5];
  std::uint16_t Shorts[2];  // [0] number of references
  std::uint32_t Word;
  std::uint32_t* References;  // Shorts[0] words (in the table's block), null when there are none
  std::int64_t Start;         // where the record starts, in 8-byte units from the stream's start
};

// One item of a "Data" entry.
struct V5FileDataItem {
  std::uint16_t Word;
  std::uint16_t Tag;    // 8321 name, 247 identifier, 16380 inline contents
  std::uint32_t Size;   // in 8-byte units, the item's 8-byte head included
  std::uint32_t Length; // Size x 8 - 8 data bytes
  unsigned char* Data;  // Length bytes as they stand, plus one NUL (in the table's block)
};

// One entry of the "Data" stream, parallel to the index records.
struct V5FileDataEntry {
  std::uint32_t Words[2];
  std::uint16_t Shorts[2];  // [1] item count
  std::uint32_t Word;
  V5FileDataItem* Items;    // Shorts[1] items (in the table's block, their data after all items)
};

// One container of the document.
struct V5FileContainerEntry {
  // The texts lie in the table's block (one malloc with the table).
  char* IdText;                // identifier as "%x_%x_%x_%x"
  std::int32_t IdStream;       // directory index of the stream named IdText, or 0x80000001
  char* StorageName;           // the "Cont_" name of IdText's storage record, or null
  char* Name;                  // item 8321, e.g. "CATPrtCont"
  std::int32_t DataStream;     // directory index of "Cont_" + IdText, or 0x80000001
  std::int32_t InlineLength;   // length of item 16380, 0 when absent
  unsigned char* InlineData;   // copy of item 16380 plus one NUL, or null
  std::int32_t Record;         // the index record the container comes from
};

// One entry of a storage record.
struct V5FileStorageEntry {
  std::uint32_t Length;
  std::uint32_t DirectoryId;  // directory index + 2
  std::uint16_t Kind;         // 1 storage record, 2 plain stream
  std::uint32_t NameLength;   // L, in bytes
  unsigned char* Name;        // the L name bytes as they stand (big-endian units) plus two NULs (malloc)
};

struct V5FileStorageTable {
  std::uint32_t TotalLength = 0;
  std::uint32_t StorageId = 0;
  std::int32_t EntryCount = 0;
  V5FileStorageEntry* Entries = nullptr;
};

// Index record kind of a container, and the data item tags the reader uses.
inline constexpr int kV5ContainerRecordKind = 46;
inline constexpr int kV5ItemName = 8321;
inline constexpr int kV5ItemIdentifier = 247;
inline constexpr int kV5ItemInlineData = 16380;

// Printed when a stream reader cannot open the document file (no line end).
inline constexpr char kV5FileOpenFailed[] = "ERROR: Could not Open the CATIA File...";
void V5FilePrintOpenFailed();

// Directory index of the entry whose narrowed name equals name (from the
// second character when fromSecond), searching from the end when last; -1.
int V5FileFindEntry(const V5FileContext* context, const char* name, bool fromSecond);

// Storage record of "CATIA1": 0; -2 no "CATIA1" stream, an empty one or a table
// without entry; -1 a short or unreadable table. Sets PropertyStream.
int V5FileReadCatia1Table(V5FileContext* context);
// Reads and discards every stream whose name contains "CATPreview": 0, or -1
// when the file cannot be opened.
int V5FileCheckPreview(V5FileContext* context);
// The PreviewStream stream without its first 4 bytes in a new buffer: its size
// minus 4; 0 without a preview stream or when the file cannot be opened; -1
// when its blocks are inconsistent.
int V5FileReadPreviewImage(unsigned char** image, V5FileContext* context);
// Finds "GesToler", "Indexe", "Data", "CATPreview" and applies "Format": 0, or
// -1 when one of the first three is missing.
int V5FileLocateStreams(V5FileContext* context);
// The fifth word of the "Format" stream at that directory index, or -1.
int V5FileReadFormatOrder(int index, V5FileContext* context);
// Byte order, header, index records and data entries: 0, -1, or 0x80000001
// when the file cannot be opened.
int V5FileReadHeaderStreams(V5FileContext* context);
int V5FileDecodeHeader(const unsigned char* stream, int available, V5FileHeader* header,
                       const V5FileContext* context);
// Parse into new tables (freed here on -1), each one malloc'ed block with the
// references or items and their data; the index parser sets
// PropertyEntryCount, the data parser reads one entry per index record.
int V5FileParseIndexStream(const unsigned char* stream, int length, V5FileIndexRecord** records,
                           V5FileContext* context);
int V5FileParseDataStream(const unsigned char* stream, int length, V5FileDataEntry** entries,
                          V5FileContext* context);
int V5FileFreeIndexTable(V5FileIndexRecord* records, V5FileContext* context);
int V5FileFreeDataTable(V5FileDataEntry* entries, V5FileContext* context);

// Container table from the kind-46 records: 0 or -1.
int V5FileLoadContainerTable(V5FileContext* context);
// A new copy (plus one NUL) of the first item of that tag of a data entry: 0;
// 0x80000001 when there is none (outs 0); -1 when memory runs out.
int V5FileGetRecordItem(int record, int tag, int* length, unsigned char** copy, const V5FileContext* context);
// Finds each container's identifier stream, storage name and "Cont_" stream:
// 0, or -1 (file not openable, unreadable stream, malformed storage record).
int V5FileMatchContainers(V5FileContext* context);
void V5FileFreeContainerTable(V5FileContext* context);

// Storage record, every number big-endian: 0 or -1 (nothing kept on -1).
int V5FileParseStorageRecord(const unsigned char* stream, std::size_t length, V5FileStorageTable* table,
                             const V5FileContext* context);
int V5FileFreeStorageRecord(V5FileStorageTable* table);
// The name of a storage entry narrowed to 8 bits, at most maxBytes name bytes:
// a new text (malloc), or null when memory runs out.
char* V5FileStorageEntryName(const V5FileStorageEntry& entry, std::size_t maxBytes);

// Items 247 and 8321 of an index record (pointers into the table); both null
// when the record is outside the table or has no items.
void V5FileGetEntryIds(int record, const unsigned char** identifier, const char** name,
                       const V5FileContext* context);
// Index of the index record of the container shown as that stream, or -1.
int V5FileFindStreamRecord(int stream, const V5FileContext* context);
// The reference count of that container's record and a new array (malloc) of
// the index records referred to (-1 where a reference matches no record).
void V5FileGetLinkedRecords(int stream, int* count, int** records, const V5FileContext* context);
