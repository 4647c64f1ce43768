/*
 * Checks the bytes that a document's write operations put into its output and the matching growth
 * of the running length. The fixture gives each test a document with a temporary file; a test
 * registers content or sets fields, calls a write operation and compares the returned count with
 * the bytes read back. The last test works without a file: it overrides the document's operations
 * to record which ones SaveAsCgr calls and in what order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/document/CatiaV5File.h"
#include "tests/TestSupport.h"

namespace {

class WriteOutTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The temporary file is open for both writing and reading, so Output can read it back, and it
    // disappears when closed.
    doc.m_output = std::tmpfile();
    ASSERT_NE(doc.m_output, nullptr);
  }
  void TearDown() override {
    std::fclose(doc.m_output);
    // The document is a member and is destroyed after TearDown, so it must not keep a pointer to
    // the closed stream.
    doc.m_output = nullptr;
  }
  test::Bytes Output() { return test::StreamBytes(doc.m_output); }
  CCatiaV5File doc;
};

// A document whose write operations record their order.
class RecordingDocument : public CCatiaV5File {
public:
  int PrepareDocument() override { calls.push_back(61); return 0; }
  // The 7 added here is what SaveAsCgr is later expected to return, which ties its result to the
  // running length.
  int SaveDocument() override { calls.push_back(63); m_runningLength += 7; return 0; }
  int SaveStreams() override { calls.push_back(64); return 0; }
  // Notes the swap setting at the moment of the call, as it may be different again once SaveAsCgr
  // has returned.
  int WriteTableOfContents() override { calls.push_back(65); swapAtToc = m_swap; return 0; }
  std::vector<int> calls;
  // Neither 0 nor 1, so an operation that was never called cannot pass for one called with
  // swapping off.
  int swapAtToc = -1;
};

}  // namespace

TEST_F(WriteOutTest, RegisteredHexTextIsWrittenAndCounted) {
  CContainerObject container;
  // 3080 hex digits make 1540 bytes of 0xAA; on top of the starting length of 100 that gives 1640.
  container.m_content.assign(3080, 'A');
  doc.RegisterFixedContainer(1, &container);
  doc.m_runningLength = 100;
  EXPECT_EQ(doc.WriteRegisteredContent(ContainerRegistry::Fixed, 1), 1540);
  EXPECT_EQ(doc.m_runningLength, 1640u);
  test::Bytes bytes = Output();
  EXPECT_EQ(bytes, test::Bytes(1540, 0xAA));
  // Nothing registered under a number: nothing written.
  EXPECT_EQ(doc.WriteRegisteredContent(ContainerRegistry::Fixed, 2), -1);
  EXPECT_EQ(doc.m_runningLength, 1640u);
}

TEST_F(WriteOutTest, ByteContentIsWrittenUnchanged) {
  CContainerObject container;
  container.m_content = std::string("\x01\x02\x03", 3);
  // Marks the content as raw bytes; otherwise it would be taken for hex text, as in the test
  // before.
  container.m_contentIsBytes = true;
  doc.RegisterCgrStream(13, &container);
  EXPECT_EQ(doc.WriteRegisteredContent(ContainerRegistry::CgrStream, 13), 3);
  EXPECT_EQ(Output(), test::B({1, 2, 3}));
  EXPECT_EQ(doc.m_runningLength, 3u);
}

TEST_F(WriteOutTest, StorageProperty2NamesTheFileUpToRelease9) {
  doc.m_fileName = "/any/folder/Bracket.CATPart";
  doc.m_hasFileName = true;
  // Two bytes from AABB, one length byte, 7 for Bracket, 8 for .CATPart and one from CC make 19.
  // The folder is left out, and the length byte is 15, or 0x0F.
  EXPECT_EQ(doc.WriteStorageProperty2Texts("AABB", "CC", 5), 2 + 1 + 7 + 8 + 1);
  test::Bytes expected = test::B({0xAA, 0xBB, 0x0F});
  for (char c : std::string("Bracket.CATPart")) expected.push_back(static_cast<std::uint8_t>(c));
  expected.push_back(0xCC);
  EXPECT_EQ(Output(), expected);
  EXPECT_EQ(doc.m_runningLength, 19u);

  // From release 10 the count is just the two bytes of the first text, so the running length goes
  // from 19 to 21.
  EXPECT_EQ(doc.WriteStorageProperty2Texts("AABB", "CC", 10), 2);
  EXPECT_EQ(doc.m_runningLength, 21u);
}

TEST_F(WriteOutTest, StorageProperty2CapsALongNameAt255Bytes) {
  // 250 letters and the 8 of the extension make 258, more than one length byte can express, so the
  // name is cut to 255.
  doc.m_fileName = std::string(250, 'n') + ".CATPart";
  doc.m_hasFileName = true;
  EXPECT_EQ(doc.WriteStorageProperty2Texts("", "", 0), 1 + 255);
  test::Bytes bytes = Output();
  ASSERT_EQ(bytes.size(), 256u);
  EXPECT_EQ(bytes[0], 255);
}

TEST_F(WriteOutTest, PreviewIsWrittenOnce) {
  EXPECT_EQ(doc.WritePreviewContainer(), -1);
  EXPECT_EQ(doc.m_runningLength, 0u);
  doc.m_previewImage.assign(100, '\x7F');
  doc.m_hasPreview = true;
  // Four zero bytes precede the 100 image bytes, hence 104.
  EXPECT_EQ(doc.WritePreviewContainer(), 104);
  EXPECT_EQ(doc.m_runningLength, 104u);
  EXPECT_EQ(doc.WritePreviewContainer(), -1);
  test::Bytes expected(104, 0x7F);
  expected[0] = expected[1] = expected[2] = expected[3] = 0;
  EXPECT_EQ(Output(), expected);
}

TEST_F(WriteOutTest, PadByteAndBufferedHex) {
  EXPECT_EQ(doc.WritePadByte(), 1);
  // Seven digits give three whole bytes; the unpaired last digit is dropped. With the pad byte the
  // running length becomes 4.
  doc.m_hexText = "0102030";
  EXPECT_EQ(doc.WriteBufferedHex(), 3);
  EXPECT_EQ(Output(), test::B({0x00, 0x01, 0x02, 0x03}));
  EXPECT_EQ(doc.m_runningLength, 4u);
}

// A CGR document runs its own slots; a part's nested store is tested with the CGR files.
TEST(SaveAsCgrTest, RunsPrepareSaveAndDirectoryLittleEndian) {
  RecordingDocument doc;
  doc.m_isCgrDocument = 1;
  EXPECT_EQ(doc.SaveAsCgr(), 7u);
  // Operation 64 is not called for a CGR document, and the directory comes last, after the content
  // has been saved.
  EXPECT_EQ(doc.calls, (std::vector<int>{61, 63, 65}));
  // A new document starts with m_swap at 1, so 0 shows that SaveAsCgr turned swapping off before
  // the directory was written.
  EXPECT_EQ(doc.swapAtToc, 0);
}
