#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileStreams.h"
#include "reader/file/V5FileValues.h"
#include "tests/TestSupport.h"
#include "tests/reader/file/V5FileBuilder.h"

using namespace test::v5;

namespace {

constexpr std::int32_t kNone = static_cast<std::int32_t>(0x80000001u);

const Container kPart{"CATPrtCont", Identifier(0x1c, 0x2b, 0x100, 0x0a0b0c0d)};

// CATIA1, GesToler, Indexe and Data around hand-made index records and data.
std::vector<Stream> Custom(const std::vector<IndexRecord>& records, const Bytes& data, int headerUnits = -1) {
  std::uint32_t units = 0;
  const Bytes index = IndexStream(records, false, &units);
  return {{"CATIA1", StorageRecord(1, {{2, 2, "\x03" "CATPropertySets"}})},
          {"GesToler", HeaderStream(headerUnits < 0 ? units : static_cast<std::uint32_t>(headerUnits))},
          {"Indexe", index},
          {"Data", data}};
}

std::string Str(const unsigned char* p, std::size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }
std::string Str(const Bytes& b) { return std::string(b.begin(), b.end()); }

class V5FileContainersTest : public ::testing::Test {
protected:
  std::string Write(const Bytes& bytes) {
    path = dir.File("doc.CATPart");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  // Binds a document of these streams and reads its directory.
  void Load(Doc& d, const std::vector<Stream>& streams) {
    Write(BuildDocument(streams));
    ASSERT_EQ(V5FileBindPath(path.c_str(), nullptr, &d.c), 0);
    ASSERT_EQ(V5FileReadDirectory(&d.c), 0);
  }
  // The reading steps of an open up to the header streams.
  int ReadHeaders(Doc& d) {
    EXPECT_EQ(V5FileReadCatia1Table(&d.c), 0);
    EXPECT_EQ(V5FileLocateStreams(&d.c), 0);
    return V5FileReadHeaderStreams(&d.c);
  }
  int Open(Doc& d, const std::vector<Stream>& streams) {
    Write(BuildDocument(streams));
    return V5FileOpen(path.c_str(), &d.c, 1);
  }
  test::TempDir dir;
  std::string path;
};

}  // namespace

// The same header, index and data written in host order and with every number
// byte-reversed decode to the same tables; the first word decides the order.
TEST_F(V5FileContainersTest, HostAndReversedStreamsDecodeAlike) {
  const Container inl{"CATInline", Identifier(5, 6, 7, 8), Text("inline!!"), true};
  const Bytes host = BookkeepingStreams({kPart, inl})[1].bytes;
  ASSERT_EQ(host.size(), kHeaderFieldBytes);
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    Doc d;
    Load(d, BookkeepingStreams({kPart, inl}, {reversed}));
    ASSERT_EQ(ReadHeaders(d), 0);
    EXPECT_EQ(d.c.SwapBytes, reversed ? 1 : 0);
    EXPECT_EQ(d.c.FormatWord, reversed ? 1 : 0);
    ASSERT_NE(d.c.HeaderData, nullptr);
    const V5FileHeader& h = *d.c.HeaderData;
    EXPECT_EQ(h.Words[0], 1568);
    EXPECT_EQ(h.Words[4], 1 + 5 + 5 + 5);  // three records of 5 units
    std::int32_t words[7];
    std::memcpy(words, host.data(), sizeof words);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(h.Words[i], words[i]) << i;
    for (int i = 0; i < 7; ++i) EXPECT_EQ(h.Unset[i], 0) << i;
    EXPECT_EQ(std::memcmp(h.Fields, host.data() + 28, sizeof h.Fields), 0);

    ASSERT_EQ(d.c.PropertyEntryCount, 3);
    const V5FileIndexRecord& r = d.c.IndexData[1];
    EXPECT_EQ(r.Words[0], 5);
    EXPECT_EQ(r.Words[2], 46);
    EXPECT_EQ(r.Bytes[0], 0xB1);
    EXPECT_EQ(r.Bytes[1], 0xB2);
    EXPECT_EQ(r.Longs[0], 0x10101010u);
    EXPECT_EQ(r.Longs[1], 0x01000001u);
    EXPECT_EQ(r.Longs[2], 3u);  // after the 16-byte empty entry of record 0
    EXPECT_EQ(r.Longs[4], 0x40404040u);
    EXPECT_EQ(r.Shorts[0], 0);
    EXPECT_EQ(r.Shorts[1], 0x5555);
    EXPECT_EQ(r.Word, 0x60606060u);
    EXPECT_EQ(d.c.IndexData[0].Words[2], 12);

    const V5FileDataEntry& e = d.c.DataData[2];
    EXPECT_EQ(e.Words[0], 0x0A0A0A0Au);
    EXPECT_EQ(e.Shorts[0], 0x0C0C);
    ASSERT_EQ(e.Shorts[1], 3);
    EXPECT_EQ(e.Word, 0x0D0D0D0Du);
    EXPECT_EQ(e.Items[0].Word, 0x0E0E);
    EXPECT_EQ(e.Items[0].Tag, kV5ItemName);
    EXPECT_EQ(e.Items[0].Size, 3u);
    EXPECT_EQ(e.Items[0].Length, 16u);
    EXPECT_STREQ(reinterpret_cast<const char*>(e.Items[0].Data), "CATInline");
    EXPECT_EQ(e.Items[1].Tag, kV5ItemIdentifier);
    EXPECT_EQ(Str(e.Items[1].Data, 16), Str(inl.identifier));
    EXPECT_EQ(e.Items[2].Tag, kV5ItemInlineData);
    EXPECT_EQ(e.Items[2].Length, 8u);
    EXPECT_EQ(Str(e.Items[2].Data, 9), std::string("inline!!\0", 9));
    EXPECT_EQ(d.c.DataData[0].Shorts[1], 0);

    // The decoder alone, given the padded stream and the order.
    Bytes padded = BookkeepingStreams({kPart, inl}, {reversed})[1].bytes;
    padded.resize(kV5HeaderStreamSize, 0);
    V5FileContext c;
    V5FileInitContext(&c, 0);
    c.SwapBytes = reversed ? 1 : 0;
    V5FileHeader alone{};
    EXPECT_EQ(V5FileDecodeHeader(padded.data(), kV5HeaderStreamSize, &alone, &c), 0);
    EXPECT_EQ(std::memcmp(&alone, &h, sizeof alone), 0);
  }
}

// A header stream shorter than 1568 bytes is read as if padded with zeros; a
// record count word of 1 means no index record.
TEST_F(V5FileContainersTest, ShortHeaderIsPaddedWithZeros) {
  std::vector<Stream> streams = BookkeepingStreams({kPart});
  const Bytes full = HeaderStream(0);
  streams[1].bytes = Bytes(full.begin(), full.begin() + 20);
  Doc d;
  ASSERT_EQ(Open(d, streams), 0);
  ASSERT_NE(d.c.HeaderData, nullptr);
  EXPECT_EQ(d.c.HeaderData->Words[4], 1);
  EXPECT_EQ(d.c.HeaderData->Words[5], 0);
  EXPECT_EQ(d.c.HeaderData->Words[6], 0);
  EXPECT_EQ(d.c.HeaderData->Fields[0], 0);
  EXPECT_EQ(d.c.HeaderData->Fields[sizeof d.c.HeaderData->Fields - 1], 0);
  EXPECT_EQ(d.c.SwapBytes, 0);
  EXPECT_EQ(d.c.PropertyEntryCount, 0);
  EXPECT_EQ(d.c.ContainerCount, 0);
}

// "Format" decides the byte order when its fifth word is 1 or 2; otherwise the
// first word of "GesToler" does.
TEST_F(V5FileContainersTest, ByteOrderFromFormatOrHeader) {
  struct Case {
    const char* label;
    std::size_t formatBytes;  // 0: no "Format" stream
    std::uint32_t order;
    bool reversedData;
    bool markAsStored;  // word 0 of "GesToler" is 1568 as stored
    int formatResult;
  };
  const Case cases[] = {
      {"fifth word 1 beats a host-order mark", 24, 1, true, true, 1},
      {"fifth word 2 beats a reversed mark", 24, 2, false, false, 2},
      {"other fifth word, mark as stored", 24, 7, false, true, 7},
      {"other fifth word, reversed mark", 24, 0, true, false, 0},
      {"short Format, mark as stored", 20, 1, false, true, -1},
      {"short Format, reversed mark", 23, 2, true, false, -1},
      {"no Format, mark as stored", 0, 0, false, true, 0},
      {"no Format, reversed mark", 0, 0, true, false, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    std::vector<Stream> streams = BookkeepingStreams({kPart}, {k.reversedData});
    SetOrdered(streams[1].bytes, 0, kHeaderMark, 4, !k.markAsStored);
    if (k.formatBytes > 0) {
      Bytes format = FormatStream(k.order);
      format.resize(k.formatBytes);
      streams.push_back({"Format", format});
    }
    Doc d;
    ASSERT_EQ(Open(d, streams), 0);
    EXPECT_EQ(d.c.SwapBytes, k.reversedData ? 1 : 0);
    EXPECT_EQ(d.c.FormatWord, k.reversedData ? 1 : 0);
    ASSERT_EQ(d.c.ContainerCount, 1);
    EXPECT_STREQ(d.c.Containers[0].Name, "CATPrtCont");
    if (k.formatBytes > 0) {
      EXPECT_EQ(V5FileReadFormatOrder(4, &d.c), k.formatResult);
    }
  }
}

// The property-set stream comes from the "CATIA1" entry whose name, after its
// first character, is "CATPropertySets".
TEST_F(V5FileContainersTest, Catia1Table) {
  Bytes countTooLarge = StorageRecord(1, {{7, 1, "Other"}});
  Set32(countTooLarge, 8, 2);
  Bytes namePastEnd = StorageRecord(1, {{7, 1, "\x01" "CATPropertySets"}});
  Set32(namePastEnd, 22, 34);  // L, two bytes more than the record holds
  struct Case {
    const char* label;
    bool present;
    Bytes record;
    int result;
    int propertyStream;
  };
  const Case cases[] = {
      {"control byte and the name", true, StorageRecord(1, {{3, 2, "Other"}, {7, 1, "\x01" "CATPropertySets"}}), 0, 5},
      {"name ends at a NUL unit", true, StorageRecord(1, {{9, 1, "\x03" "CATPropertySets", true}}), 0, 7},
      {"first character is left out", true, StorageRecord(1, {{7, 1, "CATPropertySets"}}), 0, -1},
      {"a shorter name", true, StorageRecord(1, {{7, 1, "\x01" "CATPropertySet"}}), 0, -1},
      {"no entry", true, StorageRecord(1, {}), -2, -1},
      {"empty stream", true, Bytes{}, -2, -1},
      {"no CATIA1", false, Bytes{}, -2, -1},
      {"no entry count", true, Bytes(8, 0), -1, -1},
      {"more entries than written", true, countTooLarge, -1, -1},
      {"name past the end", true, namePastEnd, -1, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    std::vector<Stream> streams = {{"Other", Text("abc")}};
    if (k.present) streams.push_back({"CATIA1", k.record});
    Doc d;
    Load(d, streams);
    EXPECT_EQ(V5FileReadCatia1Table(&d.c), k.result);
    EXPECT_EQ(d.c.PropertyStream, k.propertyStream);
  }
}

// Storage records are big-endian whatever the document's order, and a record
// that claims more than it holds is refused with nothing kept.
TEST_F(V5FileContainersTest, StorageRecords) {
  const Bytes good = StorageRecord(0x77, {{5, 1, "Cont_1c_2b_100_a0b0c0d"}, {3, 2, "Ab", true}});
  for (int swap : {0, 1}) {
    V5FileContext c;
    V5FileInitContext(&c, 0);
    c.SwapBytes = swap;
    V5FileStorageTable t;
    ASSERT_EQ(V5FileParseStorageRecord(good.data(), good.size(), &t, &c), 0);
    EXPECT_EQ(t.TotalLength, good.size());
    EXPECT_EQ(t.StorageId, 0x77u);
    ASSERT_EQ(t.EntryCount, 2);
    EXPECT_EQ(t.Entries[0].Length, 14u + 44u);
    EXPECT_EQ(t.Entries[0].DirectoryId, 5u);
    EXPECT_EQ(t.Entries[0].Kind, 1);
    EXPECT_EQ(t.Entries[0].NameLength, 44u);
    EXPECT_EQ(Str(t.Entries[0].Name, 4), std::string("\0C\0o", 4));  // units as they stand
    EXPECT_EQ(t.Entries[0].Name[44], 0);
    EXPECT_EQ(t.Entries[0].Name[45], 0);
    EXPECT_EQ(t.Entries[1].Kind, 2);
    EXPECT_EQ(t.Entries[1].NameLength, 6u);
    char* name = V5FileStorageEntryName(t.Entries[0], 512);
    EXPECT_STREQ(name, "Cont_1c_2b_100_a0b0c0d");
    std::free(name);
    name = V5FileStorageEntryName(t.Entries[0], 10);
    EXPECT_STREQ(name, "Cont_");
    std::free(name);
    name = V5FileStorageEntryName(t.Entries[1], 512);
    EXPECT_STREQ(name, "Ab");
    std::free(name);
    EXPECT_EQ(V5FileFreeStorageRecord(&t), 0);
    EXPECT_EQ(t.EntryCount, 0);
    EXPECT_EQ(t.Entries, nullptr);
  }

  V5FileContext c;
  V5FileInitContext(&c, 0);
  V5FileStorageTable empty;
  const Bytes none = StorageRecord(1, {});
  EXPECT_EQ(V5FileParseStorageRecord(none.data(), none.size(), &empty, &c), 0);
  EXPECT_EQ(empty.EntryCount, 0);
  V5FileFreeStorageRecord(&empty);

  Bytes countAboveBytes = good;
  Set32(countAboveBytes, 8, static_cast<std::uint32_t>(good.size()));
  Bytes oneMore = good;
  Set32(oneMore, 8, 3);
  Bytes countAboveEntries = good;  // 2 entries of 14 bytes cannot fit in the 20 bytes after the count
  countAboveEntries.resize(12 + 20);
  Set32(countAboveEntries, 8, 2);
  Bytes nameTooLong = good;
  Set32(nameTooLong, 12 + 58 + 10, 8);  // second entry's L: 8 where 6 bytes remain
  std::vector<Bytes> bad = {countAboveBytes, oneMore, countAboveEntries, nameTooLong};
  for (std::size_t cut = 0; cut < good.size(); ++cut) bad.emplace_back(good.begin(), good.begin() + cut);
  for (std::size_t i = 0; i < bad.size(); ++i) {
    V5FileStorageTable t;
    EXPECT_EQ(V5FileParseStorageRecord(bad[i].data(), bad[i].size(), &t, &c), -1) << i;
    EXPECT_EQ(t.EntryCount, 0) << i;
    EXPECT_EQ(t.Entries, nullptr) << i;
  }
}

// Stream location: the three required streams, the preview (size above 0, the
// later of two), and the later of two streams of one name.
TEST_F(V5FileContainersTest, LocatesNamedStreams) {
  {
    std::vector<Stream> streams = BookkeepingStreams({kPart});  // 0..3
    streams.push_back({"\x05" "CATPreview", Text("0123456789")});  // 4
    streams.push_back({"\x05" "CATPreview", Bytes{}});             // 5: empty, not taken
    streams.insert(streams.begin() + 1, {"GesToler", Text("not this one")});  // the later wins
    Doc d;
    Load(d, streams);
    EXPECT_EQ(V5FileLocateStreams(&d.c), 0);
    EXPECT_EQ(d.c.HeaderStream, 2);
    EXPECT_EQ(d.c.IndexStream, 3);
    EXPECT_EQ(d.c.DataStream, 4);
    EXPECT_EQ(d.c.PreviewStream, 5);
    EXPECT_EQ(d.c.FormatWord, 0xFFFF);
    EXPECT_EQ(V5FileFindEntry(&d.c, "CATIA1", false), 0);
    EXPECT_EQ(V5FileFindEntry(&d.c, "Indexe", false), 3);
    EXPECT_EQ(V5FileFindEntry(&d.c, "ATIA1", true), 0);
    EXPECT_EQ(V5FileFindEntry(&d.c, "ATIA1", false), -1);
    EXPECT_EQ(V5FileFindEntry(&d.c, "Nothing", false), -1);
    EXPECT_EQ(V5FileCheckPreview(&d.c), 0);
  }
  {
    std::vector<Stream> streams = BookkeepingStreams({kPart});
    streams.push_back({"\x05" "CATPreview", Text("first")});
    streams.push_back({"\x05" "CATPreview", Text("second")});
    Doc d;
    Load(d, streams);
    EXPECT_EQ(V5FileLocateStreams(&d.c), 0);
    EXPECT_EQ(d.c.PreviewStream, 5);
  }
  for (const char* missing : {"GesToler", "Indexe", "Data"}) {
    SCOPED_TRACE(missing);
    std::vector<Stream> streams;
    for (const Stream& s : BookkeepingStreams({kPart}))
      if (s.name != missing) streams.push_back(s);
    Doc d;
    Load(d, streams);
    EXPECT_EQ(V5FileLocateStreams(&d.c), -1);
    Doc opened;
    EXPECT_EQ(Open(opened, streams), -1);
  }
}

// The preview image is the preview stream after its first 4 bytes.
TEST_F(V5FileContainersTest, PreviewImage) {
  struct Case {
    const char* label;
    bool present;
    Bytes preview;
    int result;
    std::string image;
  };
  const Case cases[] = {
      {"image", true, Text("HEADpixels"), 6, "pixels"},
      {"five bytes", true, Text("HEADx"), 1, "x"},
      {"no preview", false, Bytes{}, 0, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    std::vector<Stream> streams = BookkeepingStreams({kPart});
    if (k.present) streams.push_back({"\x05" "CATPreview", k.preview});
    Doc d;
    Load(d, streams);
    ASSERT_EQ(V5FileLocateStreams(&d.c), 0);
    unsigned char* image = nullptr;
    EXPECT_EQ(V5FileReadPreviewImage(&image, &d.c), k.result);
    if (k.result > 0) {
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(Str(image, static_cast<std::size_t>(k.result)), k.image);
    } else {
      EXPECT_EQ(image, nullptr);
    }
    std::free(image);
  }
  // Exactly 4 bytes: nothing after them, no image.
  std::vector<Stream> streams = BookkeepingStreams({kPart});
  streams.push_back({"\x05" "CATPreview", Text("HEAD")});
  Doc d;
  Load(d, streams);
  ASSERT_EQ(V5FileLocateStreams(&d.c), 0);
  unsigned char* image = nullptr;
  EXPECT_LE(V5FileReadPreviewImage(&image, &d.c), 0);
  EXPECT_EQ(image, nullptr);
  std::free(image);
}

// Index records of 3, 2 and 4 units start at units 0, 3 and 5; a container's
// references (low 24 bits, minus one) name records by their start.
TEST_F(V5FileContainersTest, UnevenIndexRecordsAndLinkedRecords) {
  Bytes inlineData = Text("linked!!");
  DataEntry linked{{NameItem("CATLinked"), IdItem(Identifier(1, 2, 3, 4)), InlineItem(inlineData)}};
  // 48 zero bytes: entries without items at positions 1, 4 and 5.
  Bytes data(48, 0);
  const Bytes tail = DataStream({linked}, false);
  data.insert(data.end(), tail.begin(), tail.end());
  // The 40-byte heads of the short records overlap the next record; the second
  // record's data position is read from the third record's first words (4, 0,
  // and its kind 4, 0 again in the following word).
  const std::vector<IndexRecord> records = {
      {3, 12, 1, {}},
      {2, 12, 4, {}},
      {4, 4, 1, {}},
      {IndexUnits(5), 46, 7, {6, 1, 4, 0xAB000006u, 10}},
  };
  Doc d;
  ASSERT_EQ(Open(d, Custom(records, data)), 0);
  ASSERT_EQ(d.c.PropertyEntryCount, 4);
  EXPECT_EQ(d.c.IndexData[0].Words[0], 3);
  EXPECT_EQ(d.c.IndexData[1].Words[0], 2);
  EXPECT_EQ(d.c.IndexData[2].Words[0], 4);
  EXPECT_EQ(d.c.IndexData[1].Longs[1], 4u);
  ASSERT_EQ(d.c.IndexData[3].Shorts[0], 5);
  EXPECT_EQ(d.c.IndexData[3].References[3], 0xAB000006u);
  ASSERT_EQ(d.c.ContainerCount, 1);
  EXPECT_STREQ(d.c.Containers[0].Name, "CATLinked");

  const int stream = d.c.DirEntryCount;  // listed for its inline data
  ASSERT_EQ(V5FileStreamCount(&d.c), stream + 1);
  EXPECT_EQ(V5FileFindStreamRecord(stream, &d.c), 3);
  int count = -1;
  int* linkedRecords = nullptr;
  V5FileGetLinkedRecords(stream, &count, &linkedRecords, &d.c);
  ASSERT_EQ(count, 5);
  ASSERT_NE(linkedRecords, nullptr);
  EXPECT_EQ(linkedRecords[0], 2);  // 6 - 1 = 5: the third record
  EXPECT_EQ(linkedRecords[1], 0);
  EXPECT_EQ(linkedRecords[2], 1);
  EXPECT_EQ(linkedRecords[3], 2);  // the high byte is not part of the position
  EXPECT_EQ(linkedRecords[4], 3);
  std::free(linkedRecords);

  // A plain stream and numbers outside the list have no record.
  for (int s : {0, -1, stream + 1}) {
    EXPECT_EQ(V5FileFindStreamRecord(s, &d.c), -1) << s;
    count = -1;
    linkedRecords = nullptr;
    V5FileGetLinkedRecords(s, &count, &linkedRecords, &d.c);
    EXPECT_EQ(count, 0) << s;
    EXPECT_EQ(linkedRecords, nullptr) << s;
  }

  // Items of a record, by pointer and by copy.
  const unsigned char* identifier = nullptr;
  const char* name = nullptr;
  V5FileGetEntryIds(3, &identifier, &name, &d.c);
  ASSERT_NE(identifier, nullptr);
  EXPECT_EQ(Str(identifier, 16), Str(Identifier(1, 2, 3, 4)));
  EXPECT_STREQ(name, "CATLinked");
  for (int record : {0, 4, -1}) {
    identifier = reinterpret_cast<const unsigned char*>("x");
    name = "x";
    V5FileGetEntryIds(record, &identifier, &name, &d.c);
    EXPECT_EQ(identifier, nullptr) << record;
    EXPECT_EQ(name, nullptr) << record;
  }
  int length = -1;
  unsigned char* copy = nullptr;
  EXPECT_EQ(V5FileGetRecordItem(3, kV5ItemInlineData, &length, &copy, &d.c), 0);
  EXPECT_EQ(length, 8);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Str(copy, 9), std::string("linked!!\0", 9));
  std::free(copy);
  for (int record : {0, 3}) {
    length = -1;
    copy = reinterpret_cast<unsigned char*>(&length);
    EXPECT_EQ(V5FileGetRecordItem(record, record == 0 ? kV5ItemName : 999, &length, &copy, &d.c), kNone);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(copy, nullptr);
  }
}

// Header and index words that cannot describe the streams, and container
// records without name or identifier, refuse the document; no record at all
// does not.
TEST_F(V5FileContainersTest, MalformedIndexAndDataRefuseTheDocument) {
  std::vector<std::uint32_t> at;
  const Bytes partData = DataStream({{}, {{NameItem("CATPrtCont"), IdItem(kPart.identifier)}}}, false, &at);
  Bytes longItem = partData;
  SetOrdered(longItem, 16 + 16 + 4, 100, 4, false);  // first item of the second entry: 100 units
  const std::uint32_t end = static_cast<std::uint32_t>(partData.size() / 8);
  const IndexRecord root{5, 12, 1, {}};
  Container noName = kPart;
  noName.withName = false;
  Container noId = kPart;
  noId.withIdentifier = false;
  std::vector<Stream> badStorage = BookkeepingStreams({kPart});
  badStorage.push_back({"1c_2b_100_a0b0c0d", Bytes{0, 0, 0, 20, 0, 0, 0, 1, 0, 0, 0, 5}});
  std::vector<Stream> pastEnd = Custom({{20, 12, 1, {}}}, partData, 25);
  pastEnd[2].bytes.resize(40);

  struct Case {
    const char* label;
    std::vector<Stream> streams;
    int result;
  };
  const Case cases[] = {
      {"data position 0", Custom({root, {5, 46, 0, {}}}, partData), -1},
      {"data position past the stream", Custom({root, {5, 46, end + 2, {}}}, partData), -1},
      {"data entry at the stream's end", Custom({root, {5, 46, end + 1, {}}}, partData), -1},
      {"item longer than the rest", Custom({root, {5, 46, at[1], {}}}, longItem), -1},
      {"record of length 0", Custom({{0, 12, 1, {}}}, partData, 5), -1},
      {"record running past the stream", pastEnd, -1},
      {"container without name", BookkeepingStreams({noName}), -1},
      {"container without identifier", BookkeepingStreams({noId}), -1},
      {"malformed storage record", badStorage, -1},
      {"no records: count word 1", Custom({{0, 12, 1, {}}}, partData, 0), 0},
      // Several records naming one entry would copy its items once each.
      {"records sharing one data entry",
       Custom({root, {5, 46, at[1], {}}, {5, 12, at[1], {}}, {5, 12, at[1], {}}}, partData), -1},
      {"well formed", Custom({root, {5, 46, at[1], {}}}, partData), 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    Doc d;
    EXPECT_EQ(Open(d, k.streams), k.result);
  }
}

// Short records overlap, so their reference counts can read the same bytes
// again and again: all references together may not exceed the stream's words.
TEST_F(V5FileContainersTest, OverlappingReferenceCountsAreBounded) {
  // 40 records of 3 units, then one of 392: 512 units, 4096 bytes. Each
  // record's count (its bytes 32-33) lies inside the next record.
  auto parse = [](std::uint16_t referencesEach) {
    Bytes b(4096, 0);
    for (int k = 0; k <= 40; ++k) {
      const std::size_t at = 24u * static_cast<std::size_t>(k);
      SetOrdered(b, at, k < 40 ? 3 : 392, 2, false);
      if (k < 40) SetOrdered(b, at + 32, referencesEach, 2, false);
    }
    V5FileContext c;
    V5FileInitContext(&c, 0);
    c.HeaderData = static_cast<V5FileHeader*>(std::calloc(1, sizeof(V5FileHeader)));
    c.HeaderData->Words[4] = 513;
    V5FileIndexRecord* records = nullptr;
    const int result = V5FileParseIndexStream(b.data(), static_cast<int>(b.size()), &records, &c);
    const int count = c.PropertyEntryCount;
    c.IndexData = records;
    V5FileFreeContext(&c);
    return std::pair{result, count};
  };
  EXPECT_EQ(parse(20), std::pair(0, 41));    // 800 references in 1024 words
  EXPECT_EQ(parse(100), std::pair(-1, 0));   // 4000: each fits, all together do not
}

// Identifier texts: four big-endian words in lower-case hexadecimal without
// leading zeros.
TEST_F(V5FileContainersTest, IdentifierTexts) {
  struct Case {
    Bytes identifier;
    const char* text;
  };
  const Case cases[] = {
      {Bytes(16, 0), "0_0_0_0"},
      {test::B({0, 0, 0, 0x1C, 0, 0, 0, 0x2B, 0, 0, 1, 0, 0x0A, 0x0B, 0x0C, 0x0D}), "1c_2b_100_a0b0c0d"},
      {Identifier(0xFFFFFFFF, 0x80000000, 0x10, 0xABCDEF01), "ffffffff_80000000_10_abcdef01"},
      // Every count of digits, and the digits next to the letters.
      {Identifier(0x9, 0xA, 0x9ABCDEF0, 0x0FEDCBA9), "9_a_9abcdef0_fedcba9"},
      {Identifier(0xFFF, 0xA0A0, 0x9F9F9, 0x100000), "fff_a0a0_9f9f9_100000"},
      {Identifier(0x89, 0x1000000, 0x10000000, 0), "89_1000000_10000000_0"},
  };
  std::vector<Container> containers;
  for (const Case& k : cases) containers.push_back({"CATC", k.identifier});
  Doc d;
  ASSERT_EQ(Open(d, BookkeepingStreams(containers)), 0);
  ASSERT_EQ(d.c.ContainerCount, static_cast<int>(std::size(cases)));
  for (int i = 0; i < d.c.ContainerCount; ++i) EXPECT_STREQ(d.c.Containers[i].IdText, cases[i].text) << i;
}

// Containers find their identifier stream, the "Cont_" name in its storage
// record, and their "Cont_" data stream, each independently.
TEST_F(V5FileContainersTest, ContainersMatchTheirStreams) {
  const Bytes inlineData = Text("twenty-four inline bytes");
  ASSERT_EQ(inlineData.size(), 24u);
  std::vector<Container> containers = {
      kPart,
      {"CATInline", Identifier(5, 6, 7, 8), inlineData, true},
      {"CATOther", Identifier(9, 9, 9, 9)},
      {"CATDirect", Identifier(1, 1, 1, 1)},
      {"CATNowhere", Identifier(2, 2, 2, 2)},
      {"CATEmptyId", Identifier(3, 3, 3, 3)},
  };
  std::vector<Stream> streams = BookkeepingStreams(containers);  // 0..3
  streams.push_back({"1c_2b_100_a0b0c0d", StorageRecord(6, {{7, 2, "Cont_1c_2b_100_a0b0c0d"}})});  // 4
  streams.push_back({"Cont_1c_2b_100_a0b0c0d", Text("part bytes")});                                // 5
  streams.push_back({"5_6_7_8", StorageRecord(8, {{9, 2, "Other"}, {10, 2, "Cont_5_6_7_8", true}})});  // 6
  streams.push_back({"9_9_9_9", StorageRecord(9, {{11, 2, "Cont_9_9_9_a"}, {12, 2, "Cont_"}})});    // 7
  streams.push_back({"Cont_1_1_1_1", Text("direct")});                                               // 8
  streams.push_back({"3_3_3_3", Bytes{}});                                                           // 9
  Doc d;
  ASSERT_EQ(Open(d, streams), 0);
  ASSERT_EQ(d.c.ContainerCount, 6);
  struct Expected {
    const char* name;
    const char* id;
    std::int32_t idStream;
    const char* storage;
    std::int32_t dataStream;
    std::int32_t inlineLength;
  };
  const Expected expected[] = {
      {"CATPrtCont", "1c_2b_100_a0b0c0d", 4, "Cont_1c_2b_100_a0b0c0d", 5, 0},
      {"CATInline", "5_6_7_8", 6, "Cont_5_6_7_8", kNone, 24},
      {"CATOther", "9_9_9_9", 7, nullptr, kNone, 0},
      {"CATDirect", "1_1_1_1", kNone, nullptr, 8, 0},
      {"CATNowhere", "2_2_2_2", kNone, nullptr, kNone, 0},
      {"CATEmptyId", "3_3_3_3", 9, nullptr, kNone, 0},
  };
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const V5FileContainerEntry& c = d.c.Containers[i];
    EXPECT_STREQ(c.Name, expected[i].name);
    EXPECT_STREQ(c.IdText, expected[i].id);
    EXPECT_EQ(c.IdStream, expected[i].idStream);
    if (expected[i].storage == nullptr) {
      EXPECT_EQ(c.StorageName, nullptr);
    } else {
      EXPECT_STREQ(c.StorageName, expected[i].storage);
    }
    EXPECT_EQ(c.DataStream, expected[i].dataStream);
    EXPECT_EQ(c.InlineLength, expected[i].inlineLength);
    if (expected[i].inlineLength == 0) {
      EXPECT_EQ(c.InlineData, nullptr);
    }
  }
  ASSERT_NE(d.c.Containers[1].InlineData, nullptr);
  EXPECT_EQ(Str(d.c.Containers[1].InlineData, 25), Str(inlineData) + std::string(1, '\0'));

  // Only the container with inline data and no "Cont_" stream is listed after
  // the directory's streams; the part container takes its "Cont_" stream's slot.
  ASSERT_EQ(V5FileStreamCount(&d.c), d.c.DirEntryCount + 1);
  EXPECT_EQ(d.c.StreamList[5], 0);
  EXPECT_EQ(d.c.StreamList[8], 3);
  EXPECT_EQ(d.c.StreamList[d.c.DirEntryCount], 1);

  V5FileFreeContainerTable(&d.c);
  EXPECT_EQ(d.c.ContainerCount, 0);
  EXPECT_EQ(d.c.Containers, nullptr);
}

// More containers than fit the matcher's first table, identifier texts of 7
// to 24 characters, and a namesake: each container finds its own streams, and
// the namesake none (the first container in table order takes them).
TEST_F(V5FileContainersTest, ManyContainersMatchTheirStreams) {
  constexpr int kCount = 40;
  std::vector<Container> containers;
  std::vector<std::string> texts;
  for (int i = 0; i < kCount; ++i) {
    const std::uint32_t a = static_cast<std::uint32_t>(i);
    const bool zeros = i % 5 == 0, full = i % 7 == 0;
    const std::uint32_t b = zeros ? 0 : a * 0x1111u;
    const std::uint32_t c = zeros ? 0 : full ? 0xFFFFFFFFu : 0xABCu;
    const std::uint32_t e = zeros ? 0 : full ? 0x89ABCDEFu : a << 20;
    containers.push_back({"CATC", Identifier(a, b, c, e)});
    char text[64];
    std::snprintf(text, sizeof text, "%x_%x_%x_%x", a, b, c, e);
    texts.push_back(text);
  }
  containers.push_back({"CATTwin", containers[7].identifier});
  std::vector<Stream> streams = BookkeepingStreams(containers);
  std::vector<std::int32_t> idStream(kCount, kNone), dataStream(kCount, kNone);
  for (int i = 0; i < kCount; ++i) {
    // Even containers have a storage record, every third one a "Cont_" stream.
    if (i % 2 == 0) {
      idStream[i] = static_cast<std::int32_t>(streams.size());
      const std::uint32_t self = static_cast<std::uint32_t>(streams.size()) + 2;
      streams.push_back({texts[i], StorageRecord(self, {{self + 1, 2, "Cont_" + texts[i]}})});
    }
    if (i % 3 == 0) {
      dataStream[i] = static_cast<std::int32_t>(streams.size());
      streams.push_back({"Cont_" + texts[i], Text("bytes")});
    }
  }
  Doc d;
  ASSERT_EQ(Open(d, streams), 0);
  ASSERT_EQ(d.c.ContainerCount, kCount + 1);
  for (int i = 0; i < kCount; ++i) {
    SCOPED_TRACE(i);
    const V5FileContainerEntry& c = d.c.Containers[i];
    EXPECT_EQ(c.IdText, texts[i]);
    EXPECT_EQ(c.IdStream, idStream[i]);
    if (i % 2 == 0) {
      ASSERT_NE(c.StorageName, nullptr);
      EXPECT_EQ(c.StorageName, "Cont_" + texts[i]);
    } else {
      EXPECT_EQ(c.StorageName, nullptr);
    }
    EXPECT_EQ(c.DataStream, dataStream[i]);
  }
  const V5FileContainerEntry& twin = d.c.Containers[kCount];
  EXPECT_STREQ(twin.IdText, texts[7].c_str());
  EXPECT_EQ(twin.IdStream, kNone);
  EXPECT_EQ(twin.DataStream, kNone);
  EXPECT_EQ(twin.StorageName, nullptr);
}

// Steps that read the file report a file that has gone since the directory was read.
TEST_F(V5FileContainersTest, FileGoneAfterTheDirectory) {
  std::vector<Stream> streams = BookkeepingStreams({kPart});
  streams.push_back({"\x05" "CATPreview", Text("HEADpixels")});
  streams.push_back({"1c_2b_100_a0b0c0d", StorageRecord(6, {{8, 2, "Cont_1c_2b_100_a0b0c0d"}})});
  Doc d;
  Load(d, streams);
  ASSERT_EQ(ReadHeaders(d), 0);
  ASSERT_EQ(V5FileLoadContainerTable(&d.c), 0);
  ASSERT_EQ(d.c.ContainerCount, 1);
  std::filesystem::remove(path);

  testing::internal::CaptureStdout();
  EXPECT_EQ(V5FileCheckPreview(&d.c), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), kV5FileOpenFailed);
  testing::internal::CaptureStdout();
  EXPECT_EQ(V5FileMatchContainers(&d.c), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), kV5FileOpenFailed);
  testing::internal::CaptureStdout();
  unsigned char* image = nullptr;
  EXPECT_EQ(V5FileReadPreviewImage(&image, &d.c), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), kV5FileOpenFailed);
  EXPECT_EQ(image, nullptr);
  std::free(image);
  EXPECT_EQ(V5FileReadHeaderStreams(&d.c), kNone);
  EXPECT_LT(V5FileReadCatia1Table(&d.c), 0);

  testing::internal::CaptureStdout();
  V5FilePrintOpenFailed();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: Could not Open the CATIA File...");
}

// The data position of an index record is its third 32-bit word, where
// CATIA-saved files hold it; the second (the record's number) plays no part.
TEST_F(V5FileContainersTest, DataPositionIsTheThirdLongWord) {
  std::vector<std::uint32_t> at;
  const Bytes data = DataStream({{}, {{NameItem("CATPrtCont"), IdItem(kPart.identifier)}}}, false, &at);
  ASSERT_EQ(at[1], 3u);
  IndexRecord container{5, 46, at[1], {}};
  container.secondWord = 0x7777;  // far outside "Data"
  Doc d;
  ASSERT_EQ(Open(d, Custom({{5, 12, 1, {}}, container}, data)), 0);
  ASSERT_EQ(d.c.ContainerCount, 1);
  EXPECT_STREQ(d.c.Containers[0].Name, "CATPrtCont");
  EXPECT_EQ(d.c.IndexData[1].Longs[1], 0x7777u);
  EXPECT_EQ(d.c.IndexData[1].Longs[2], 3u);
}
