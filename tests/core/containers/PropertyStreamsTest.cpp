/*
 * Checks the four streams a document writes about itself: two storage properties, the property
 * sets and the CATIA1 directory. Tests set fields on the shared doc_, call a writer and compare
 * its return value or Output() with bytes assembled by small helpers, so a changed order or width
 * shows up as a mismatch. Rewind() goes between two successful writes whose output is compared,
 * because it starts the output and the running length afresh. The form expected depends on the
 * release index, where index r stands for release 10 + r, and on the document kind. A fixed clock
 * makes the save time a known value.
 */
#include "core/containers/PropertyStreams.h"
#include "core/containers/FixedContainers.h"
#include "core/platform/Clock.h"
#include "tests/core/containers/ContainerTestSupport.h"

using namespace container_test;

namespace {

// Stands in for the platform clock, so the time word in the property sets can be compared exactly.
// LocalTime gives a zeroed std::tm, so no expectation here may rest on a calendar date taken from
// it.
class FixedClock : public catv5::platform::Clock {
public:
  std::time_t Now() override { return static_cast<std::time_t>(0x5f3a1b2c); }
  std::uint32_t Milliseconds() override { return 1; }
  std::tm LocalTime(std::time_t) override { return {}; }
};

// A short string is the byte 34, one length byte and the text without a terminator: "CATPart"
// gives 34 07 and seven characters, 9 bytes in all. The length has to fit in one byte, so the text
// may have at most 255 characters.
Bytes Short(const std::string& text) {
  return Cat({test::B({0x34, static_cast<int>(text.size())}), Text(text)});
}

// The kind name is stored twice in identical entries of 6 + (2 + length) + 1 bytes. "CATPart"
// gives 2 x 16 = 32 bytes and "CATProduct" 2 x 19 = 38, which is why a product's first storage
// property is 6 bytes longer than a part's in both forms.
Bytes KindNames(const std::string& kind) {
  Bytes one = Cat({test::B({0xA0, 0x02, 0, 0, 0, 0}), Short(kind), test::B({0x9F})});
  return Cat({one, one});
}

// Head of the octet form, up to the point where the identifier starts. For a part it is 263 bytes;
// the 48 prefixed identifier bytes, two closing 9F bytes and the 10-byte owner bring the stream to
// 323.
Bytes HeadA(const std::string& kind) {
  return Cat({Preamble(), Short("CATStorageProperty"),
              test::B({0x80, 0x01, 0, 0, 0, 0, 0x22, 0x01, 0, 0, 0, 0x22, 0x02, 0, 0, 0, 0}),
              Short("CATUnicodeString"), KindNames(kind), test::B({0x00}), Short("__NULL_POINTER"),
              test::B({0xE0, 0x03, 0, 0, 0, 0, 0}), Short("CATOctetArray"),
              test::B({0xE0, 0x04, 0, 0, 0, 0, 0x22, 0x10, 0, 0, 0})});
}

// Puts 3B 01 before each byte, so a 16-byte identifier grows to 48. The raw form writes 3B 10 once
// and then the 16 bytes, 18 in all.
Bytes Prefixed(const Bytes& bytes) {
  Bytes out;
  for (std::uint8_t b : bytes) out = Cat({out, test::B({0x3B, 0x01, b})});
  return out;
}

// The comparison promotes both sides to int. Where char is signed, a needle character of 80 hex or
// above would never equal the unsigned byte, so needles have to be plain ASCII.
bool Contains(const Bytes& haystack, const std::string& needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

// A big-endian CATIA1 entry.
Bytes Catia1Entry(std::uint32_t number, int kind, const std::string& name) {
  // The name is widened to two bytes a character, high byte first, and closed by a two-byte zero.
  // That zero counts in both lengths below. The high byte is fixed at 0, so names are limited to
  // characters that fit in one byte.
  Bytes units;
  for (char c : name) units = Cat({units, test::B({0, static_cast<unsigned char>(c)})});
  units = Cat({units, test::B({0, 0})});
  // The record length counts itself: 4 bytes for it, 4 for the number, 2 for the kind and 4 for
  // the name length make 14, and the name follows. "TimeStamp" has 9 characters, so 20 name bytes
  // and a 34-byte record.
  return Cat({BE32(static_cast<std::uint32_t>(14 + units.size())), BE32(number), test::B({0, kind}),
              BE32(static_cast<std::uint32_t>(units.size())), units});
}

}  // namespace

// Fixture that puts the fixed clock in place around the base document setup.
class PropertyStreamsTest : public DocumentTest {
protected:
  void SetUp() override {
    DocumentTest::SetUp();
    catv5::platform::SetClock(&clock_);
  }
  void TearDown() override {
    // The platform holds a pointer to clock_, a member that dies with the fixture. It has to be
    // taken back here, or later code asking for the time would go through a dangling pointer.
    catv5::platform::SetClock(nullptr);
    DocumentTest::TearDown();
  }
  FixedClock clock_;
};

// Covers the two ways the identifier is stored, with a part and a product for each: prefixed
// octets at index 5 and raw bytes at index 7. A part takes its identifier from kIdA and a product
// from m_productIdentifier.
TEST_F(PropertyStreamsTest, StorageProperty1Forms) {
  doc_.m_releaseIndex = 5;
  // Seeded with leftover text so that the check after the write proves the writer empties the
  // field. With an empty start that check would pass even if the writer left the field alone.
  doc_.m_prefixedIdA = "kept until now";
  EXPECT_EQ(doc_.WriteStorageProperty1Container(), 323);
  EXPECT_EQ(Output(), Cat({HeadA("CATPart"), Prefixed(IdBytes(kIdA)), test::B({0x9F, 0x9F}), Owner()}));
  EXPECT_TRUE(doc_.m_prefixedIdA.empty());

  Rewind();
  doc_.m_releaseIndex = 7;
  EXPECT_EQ(doc_.WriteStorageProperty1Container(), 258);
  // The raw form holds two 16-byte blocks, each after 3B 10: the first all zeros, the second the
  // identifier. The head is 231 bytes for a part, and 16 + 1 + 10 more give 258.
  Bytes headB = Cat({Preamble(), Short("CATStorageProperty"),
                     test::B({0x80, 0x01, 0, 0, 0, 0, 0x22, 0x0C, 0, 0, 0, 0x34, 0x01, 0x02, 0x00}),
                     Short("CATUnicodeString"), KindNames("CATPart"), test::B({0x3B, 0x10}), Zeros(16),
                     test::B({0x3B, 0x10})});
  EXPECT_EQ(Output(), Cat({headB, IdBytes(kIdA), test::B({0x9F}), Owner()}));

  // A product takes the raw form from release index 7 on (264 bytes in every
  // saved product), the octet form before.
  Rewind();
  doc_.m_documentKind = kDocumentKindProduct;
  doc_.m_productIdentifier = "0123456789ABCDEF0123456789ABCDEF";
  EXPECT_EQ(doc_.WriteStorageProperty1Container(), 264);
  Bytes productHeadB = Cat({Preamble(), Short("CATStorageProperty"),
                            test::B({0x80, 0x01, 0, 0, 0, 0, 0x22, 0x0C, 0, 0, 0, 0x34, 0x01, 0x02, 0x00}),
                            Short("CATUnicodeString"), KindNames("CATProduct"), test::B({0x3B, 0x10}), Zeros(16),
                            test::B({0x3B, 0x10})});
  EXPECT_EQ(Output(), Cat({productHeadB, IdBytes(doc_.m_productIdentifier), test::B({0x9F}), Owner()}));
  Rewind();
  doc_.m_releaseIndex = 5;
  EXPECT_EQ(doc_.WriteStorageProperty1Container(), 329);
  EXPECT_EQ(Output(), Cat({HeadA("CATProduct"), Prefixed(IdBytes(doc_.m_productIdentifier)), test::B({0x9F, 0x9F}),
                           Owner()}));
  Rewind();
  // A product without an identifier is refused with -1, although its kind and release are
  // supported.
  doc_.m_productIdentifier.clear();
  EXPECT_EQ(doc_.WriteStorageProperty1Container(), -1);
}

// The document's first storage property as the saved files hold it at each
// release with saved files (bytes 0-230, the identifier, then 11 bytes for a
// part; six more for a product's kind names): byte 0 is 4E at V5R19 to V5R21
// and 4D from V5-6R2015 on.
TEST_F(PropertyStreamsTest, StorageProperty1AsTheSavedFilesHoldIt) {
  const std::string middle =
      "110000004441535341554C542D53595354454D45530500000043415449410600000030343138303350000000000000000000000000000000000000000000"
      "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
      "341243415453746F7261676550726F7065727479800100000000220C000000340102003410434154556E69636F6465537472696E67A0020000000034074341"
      "54506172749FA002000000003407434154506172749F3B10000000000000000000000000000000003B10";
  const std::string tail = "9F360846494E4A504C2020";
  doc_.m_productIdentifier = "0123456789ABCDEF0123456789ABCDEF";
  for (int r : {9, 10, 11, 15, 16, 18}) {
    for (int kind : {kDocumentKindPart, kDocumentKindProduct}) {
      Rewind();
      doc_.m_releaseIndex = r;
      doc_.m_documentKind = kind;
      const bool product = kind == kDocumentKindProduct;
      std::string body = middle;
      if (product) {
        // Swaps both kind names in the hex text, length byte included (07 becomes 0A). Each match
        // of 20 digits becomes 26, so the two swaps add 12 digits, the 6 bytes between 258 and
        // 264. Moving on by 26 resumes the search just after the inserted text.
        for (std::size_t at = body.find("3407434154506172749F"); at != std::string::npos;
             at = body.find("3407434154506172749F", at)) {
          body.replace(at, 20, "340A43415450726F647563749F");
          at += 26;
        }
      }
      // The list of releases has no index from 12 to 14, so this test does not show where 4E turns
      // into 4D. The next test runs through all indexes and places the change at 12 for the second
      // storage property.
      const std::string hex = std::string(r >= 15 ? "4D" : "4E") + body +
                              (product ? doc_.m_productIdentifier : std::string(kIdA)) + tail;
      ASSERT_EQ(doc_.WriteStorageProperty1Container(), product ? 264 : 258) << r;
      EXPECT_EQ(Output(), IdBytes(hex)) << "release " << r << (product ? " product" : " part");
    }
  }
}

// Byte 0 of the second storage property follows the release as the first's does.
TEST_F(PropertyStreamsTest, StorageProperty2FirstByteByRelease) {
  for (int r = 0; r <= 18; ++r) {
    Rewind();
    doc_.m_releaseIndex = r;
    doc_.m_fileName = "/f/Bracket.CATPart";
    doc_.m_hasFileName = true;
    // A refused write returns -1 and an unsupported kind may return 0. Stopping here, and on empty
    // output below, keeps out[0] from being read when there is no first byte.
    ASSERT_GT(doc_.WriteStorageProperty2Container(), 0) << r;
    const Bytes out = Output();
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0], r >= 12 ? 0x4D : 0x4E) << r;
  }
}

// Runs one part through three forms of the second storage property: the early layout with the
// name, the later layout with the name, and the later layout with an empty name. The folder part
// of the path is dropped, but the extension is kept.
TEST_F(PropertyStreamsTest, StorageProperty2WithTheFileName) {
  doc_.m_fileName = "/some/folder/Bracket.CATPart";
  doc_.m_hasFileName = true;
  const Bytes common = Cat({Preamble(), Short("CATStorageProperty"), test::B({0x80, 0x01, 0, 0, 0, 0})});
  // Ends with a lone 34, the start of a short string whose length byte and text are supplied by
  // the piece added next. That piece is 0F and 15 characters when the name is stored, or a single
  // zero byte, an empty string, when it is not.
  const Bytes names = Cat({Short("CATUnicodeString"), test::B({0xA0, 0x02, 0, 0, 0, 0}), Short("CATIA"),
                           test::B({0x9F, 0xA0, 0x02, 0, 0, 0, 0, 0x34})});
  const Bytes early = Cat({common, test::B({0x22, 0x01, 0, 0, 0, 0x22, 0x01, 0, 0, 0, 0}), names});
  const Bytes late = Cat({common, test::B({0x22, 0x0C, 0, 0, 0, 0x34, 0x01, 0x01, 0x00}), names});
  ASSERT_EQ(early.size(), 202u);
  ASSERT_EQ(late.size(), 200u);
  const Bytes earlyTail = Cat({test::B({0x9F, 0x00}), Short("__NULL_POINTER"), test::B({0xE0, 0x03, 0, 0, 0, 0, 0x9F}),
                               Owner()});
  const Bytes lateTail = Cat({test::B({0x9F, 0x3B, 0x10}), Zeros(16), test::B({0x9F}), Owner()});
  const Bytes name = Cat({test::B({0x0F}), Text("Bracket.CATPart")});

  doc_.m_releaseIndex = 5;
  EXPECT_EQ(doc_.WriteStorageProperty2Container(), 202 + 16 + 35);
  EXPECT_EQ(Output(), Cat({early, name, earlyTail}));
  Rewind();
  doc_.m_releaseIndex = 9;
  EXPECT_EQ(doc_.WriteStorageProperty2Container(), 200 + 16 + 30);
  EXPECT_EQ(Output(), Cat({late, name, lateTail}));
  Rewind();
  doc_.m_releaseIndex = 10;
  EXPECT_EQ(doc_.WriteStorageProperty2Container(), 231);
  EXPECT_EQ(Output(), Cat({late, Zeros(1), lateTail}));
  // The length covers the last write alone, since Rewind() took it back to zero. Without that it
  // would be 253 + 246 + 231 = 730.
  EXPECT_EQ(doc_.m_runningLength, 231u);
}

// The name's length is one byte, so 255 characters is the limit. 250 + 8 for the extension is 258
// and is refused before anything is written; 247 + 8 is exactly 255 and passes. No Rewind() is
// needed between the two because the refusal leaves the output empty and the running length at 0.
TEST_F(PropertyStreamsTest, StorageProperty2RefusesANameLongerThanItsLengthByte) {
  doc_.m_fileName = std::string(250, 'n') + ".CATPart";
  doc_.m_releaseIndex = 9;
  EXPECT_EQ(doc_.WriteStorageProperty2Container(), -1);
  EXPECT_EQ(doc_.m_runningLength, 0u);
  EXPECT_TRUE(Output().empty());
  doc_.m_fileName = std::string(247, 'n') + ".CATPart";
  EXPECT_EQ(doc_.WriteStorageProperty2Container(), 200 + 256 + 30);
  // From release index 10 no name is stored, so any name does.
  Rewind();
  doc_.m_fileName = std::string(250, 'n') + ".CATPart";
  doc_.m_releaseIndex = 10;
  EXPECT_EQ(doc_.WriteStorageProperty2Container(), 231);
  // For this kind the second storage property returns 0, while the other three writers return -1,
  // as the last test checks. Code that treats a negative value as failure will therefore see a
  // difference between them.
  doc_.m_documentKind = kDocumentKindCgr;
  EXPECT_EQ(doc_.WriteStorageProperty2Container(), 0);
}

TEST_F(PropertyStreamsTest, PropertySetSizes) {
  struct Case {
    int kind, release, startup, size;
  };
  // From index 9 a document holding the camera start-up group writes the
  // canonical three sets: 830 bytes for a part's 8 link names, 696 for a
  // product listing CATCompoundCont alone. Without the group the link set is
  // left out (503 bytes), as in the saved V5-6R2015 parts, which hold no group.
  // Before index 9 no document writes the link set, group or not.
  const Case cases[] = {{kDocumentKindPart, 0, 0, 289},     {kDocumentKindPart, 6, 0, 289},
                        {kDocumentKindPart, 7, 0, 354},     {kDocumentKindPart, 8, 0, 354},
                        {kDocumentKindPart, 8, 1, 354},     {kDocumentKindPart, 9, 1, 830},
                        {kDocumentKindPart, 9, 0, 503},     {kDocumentKindPart, 10, 1, 830},
                        {kDocumentKindPart, 14, 1, 830},    {kDocumentKindPart, 15, 0, 503},
                        {kDocumentKindPart, 15, 1, 830},    {kDocumentKindPart, 17, 1, 830},
                        {kDocumentKindPart, 18, 1, 830},    {kDocumentKindPart, 18, 0, 503},
                        {kDocumentKindProduct, 5, 0, 289},  {kDocumentKindProduct, 8, 0, 354},
                        {kDocumentKindProduct, 9, 1, 696},  {kDocumentKindProduct, 10, 1, 696},
                        {kDocumentKindProduct, 11, 1, 696}, {kDocumentKindProduct, 16, 1, 696},
                        {kDocumentKindProduct, 16, 0, 503}};
  for (const Case& c : cases) {
    Rewind();
    doc_.m_documentKind = c.kind;
    doc_.m_releaseIndex = c.release;
    doc_.m_cameraStartupFlag = static_cast<std::uint8_t>(c.startup);
    EXPECT_EQ(doc_.WritePropertySetsContainer(), c.size) << c.kind << " " << c.release << " " << c.startup;
    EXPECT_EQ(Output().size(), static_cast<std::size_t>(c.size));
    // PropertySetsByteCount has to predict the length from the same document fields the writer
    // uses. A change to the writer's sets or texts needs the same change there, or this comparison
    // fails.
    EXPECT_EQ(PropertySetsByteCount(doc_), static_cast<std::uint32_t>(c.size));
  }
}

TEST_F(PropertyStreamsTest, PropertySetsEarlyBytes) {
  doc_.m_releaseIndex = 3;
  doc_.WritePropertySetsContainer();
  // A text entry is a 16-bit name length, the name, the type word 14, a 32-bit value length and
  // the value, all little-endian without terminators. "CATPDMPersistence" with "File" takes 2 + 17
  // + 4 + 4 + 4 = 31 bytes.
  auto text = [](const std::string& name, const std::string& value) {
    return Cat({LE16(static_cast<std::uint32_t>(name.size())), Text(name), LE32(14),
                LE32(static_cast<std::uint32_t>(value.size())), Text(value)});
  };
  // The early form has two sets and a four-entry summary in a different order from the canonical
  // one, with no save time and no HotFix part in the version text. The version text is 108
  // characters here, and the whole stream is 289 bytes.
  Bytes expected = Cat({test::B({0x01, 0x01, 0x00}), LE32(2), LE16(21), Text("CATSummaryInformation"), LE32(4),
                        text("CATPDMPersistence", "File"), text("CATBuildLevel", "10-17-2002.11.00"),
                        text("MinimalVersionToRead", "CATIAV5R13"),
                        text("LastSaveVersion",
                             "<Version>5/<Version><Release>13/<Release><ServicePack>0/<ServicePack>"
                             "<BuildDate>10-17-2002.11.00/<BuildDate>"),
                        LE16(10), Text("CATPreview")});
  EXPECT_EQ(Output(), expected);
}

TEST_F(PropertyStreamsTest, PropertySetsMiddleAndLateReleases) {
  doc_.m_releaseIndex = 7;
  doc_.WritePropertySetsContainer();
  Bytes out = Output();
  EXPECT_EQ(ReadLE32(out, 3), 2u);
  // At index 7 the minimal version to read is one release behind the release that saved the file,
  // 16 against 17. From index 9 on the tests expect the two to be equal, so one cannot simply be
  // derived from the other.
  EXPECT_TRUE(Contains(out, "CATIAV5R16"));
  EXPECT_TRUE(Contains(out, "<Release>17/<Release><ServicePack>0/<ServicePack><BuildDate>07-06-2006.20.00/"
                            "<BuildDate><HotFix>0/<HotFix>"));
  // The save time after "OMBDocument_0001" and its type 3.
  const std::string key = "OMBDocument_0001";
  auto at = std::search(out.begin(), out.end(), key.begin(), key.end()) - out.begin();
  EXPECT_EQ(ReadLE32(out, static_cast<std::size_t>(at) + key.size()), 3u);
  EXPECT_EQ(ReadLE32(out, static_cast<std::size_t>(at) + key.size() + 4), 0x5f3a1b2cu);

  EXPECT_FALSE(Contains(out, "FirstStreamed"));
  EXPECT_FALSE(Contains(out, "CATContainerLinksUpdateInformation"));
}

namespace {

// The canonical property sets as the saved files of V5R19 and later hold them:
// three sets; the summary in its fixed order with FirstStreamed (the text of
// LastSaveVersion) last; "CATPreview" as a bare name; the link set naming the
// directory's "CATContainer" records. Without the link set: two sets.
Bytes PropertySets(const std::string& version, const std::string& minimal, const std::string& build,
                   std::uint32_t ombDoc, std::uint32_t saveTime, const std::vector<std::string>* links) {
  auto name = [](const std::string& n) { return Cat({LE16(static_cast<std::uint32_t>(n.size())), Text(n)}); };
  auto text = [&](const std::string& n, const std::string& value) {
    return Cat({name(n), LE32(14), LE32(static_cast<std::uint32_t>(value.size())), Text(value)});
  };
  const Bytes head =
      Cat({test::B({0x01, 0x01, 0x00}), LE32(links != nullptr ? 3 : 2), name("CATSummaryInformation"), LE32(7),
           text("LastSaveVersion", version), text("MinimalVersionToRead", minimal), text("CATBuildLevel", build),
           text("CATPDMPersistence", "File"), name("OMBDoc_0002"), LE32(3), LE32(ombDoc), name("OMBDocument_0001"),
           LE32(3), LE32(saveTime), text("FirstStreamed", version), name("CATPreview")});
  // A null list means that the link set is absent and the set count is 2. An empty list would be
  // something else: three sets, the last one with a count of 0.
  if (links == nullptr) return head;
  Bytes list = Cat({name("CATContainersForLinksNotUpdated"), LE32(12), LE32(static_cast<std::uint32_t>(links->size()))});
  for (const std::string& link : *links) {
    list = Cat({list, LE32(14), LE32(static_cast<std::uint32_t>(link.size())), Text(link)});
  }
  // The link set always has three entries: the list, its count and the count of links with errors.
  // The number of names is thus written twice, as 32 bits in the list and as 16 bits here, and the
  // two must agree. Without its names the set takes 170 bytes, and each name adds 8 plus its
  // length.
  return Cat({head, name("CATContainerLinksUpdateInformation"), LE32(3), list,
              name("NbCATContainersForLinksNotUpdated"), LE32(2), LE16(static_cast<std::uint32_t>(links->size())),
              name("NbCATContainersForLinksUpdatedWithErrors"), LE32(2), LE16(0)});
}

Bytes CanonicalPropertySets(const std::string& version, const std::string& minimal, const std::string& build,
                            std::uint32_t ombDoc, std::uint32_t saveTime, const std::vector<std::string>& links) {
  return PropertySets(version, minimal, build, ombDoc, saveTime, &links);
}

// The slash stands before the bracket, as in 5/<Version>, because the expected bytes hold it that
// way. Turning these into XML closing tags would keep the length the same but break the
// comparison.
std::string Version(int release, const std::string& date, int servicePack = 0) {
  return "<Version>5/<Version><Release>" + std::to_string(release) + "/<Release><ServicePack>" +
         std::to_string(servicePack) + "/<ServicePack><BuildDate>" + date + "/<BuildDate><HotFix>0/<HotFix>";
}

// The order counts, as the names are compared as bytes in sequence. The eight names have 93
// characters and 8 x 8 bytes of type and length, 157 in all, which with the 673 bytes around them
// make 830.
const std::vector<std::string> kPartLinks = {"AppliCont",      "CATCompoundCont",      "CGMGeom",    "CATMFBRP",
                                             "CATSeeBodyCont", "CATBRepModeContainer", "CATStdCont", "CATCGRCont"};

}  // namespace

// The canonical form of a document holding the camera start-up group at the
// releases with saved files; OMBDoc_0002 is 0 at V5R19 to V5R21 and 2 from
// V5-6R2015 on. The texts are those of the saved files' builds: V5R19 SP2 and
// V5-6R2016 SP4 (every saved file of theirs), the others SP0.
TEST_F(PropertyStreamsTest, PropertySetsCanonicalFormAtTheSavedReleases) {
  struct Case {
    int release;
    const char* date;
    std::uint32_t ombDoc;
    int servicePack;
  };
  const Case cases[] = {{9, "10-23-2008.20.00", 0, 2},  {10, "10-29-2009.20.00", 0, 0}, {11, "04-14-2011.20.00", 0, 0},
                        {15, "01-14-2015.21.30", 2, 0}, {16, "01-18-2017.20.00", 2, 4}, {18, "11-29-2017.20.00", 2, 0}};
  for (const Case& c : cases) {
    Rewind();
    doc_.m_documentKind = kDocumentKindPart;
    doc_.m_releaseIndex = c.release;
    doc_.m_cameraStartupFlag = 1;
    const int n = 10 + c.release;
    const Bytes expected = CanonicalPropertySets(Version(n, c.date, c.servicePack), "CATIAV5R" + std::to_string(n), c.date, c.ombDoc,
                                                 0x5f3a1b2c, kPartLinks);
    // The size is the same for all these releases because the varying texts keep their widths: two
    // digits for the release, one for the service pack and 16 characters for the date. A two-digit
    // service pack would lengthen both LastSaveVersion and FirstStreamed.
    ASSERT_EQ(expected.size(), 830u);
    EXPECT_EQ(doc_.WritePropertySetsContainer(), 830) << c.release;
    EXPECT_EQ(Output(), expected) << c.release;
    // A product lists its one CATContainer record.
    Rewind();
    doc_.m_documentKind = kDocumentKindProduct;
    EXPECT_EQ(doc_.WritePropertySetsContainer(), 696) << c.release;
    EXPECT_EQ(Output(), CanonicalPropertySets(Version(n, c.date, c.servicePack), "CATIAV5R" + std::to_string(n), c.date, c.ombDoc,
                                              0x5f3a1b2c, {"CATCompoundCont"}))
        << c.release;
  }
}

// The link list follows the document's own directory: an annotated part adds its
// group's CATGEO3D, CGMGeom and CATMFBRP; a product with scenes and annotations
// lists CATCompoundCont, CATGEO3D, CGMGeom, CATMFBRP and CATStdCont.
TEST_F(PropertyStreamsTest, PropertySetsLinkListFollowsTheDirectory) {
  doc_.m_releaseIndex = 11;
  doc_.m_cameraStartupFlag = 1;
  doc_.m_annotationContainerFlag = 1;
  doc_.m_annotationObjectCounter = 5;
  std::vector<std::string> links = kPartLinks;
  links.insert(links.end(), {"CATGEO3D", "CGMGeom", "CATMFBRP"});
  const Bytes part = CanonicalPropertySets(Version(21, "04-14-2011.20.00"), "CATIAV5R21", "04-14-2011.20.00", 0,
                                           0x5f3a1b2c, links);
  EXPECT_EQ(doc_.WritePropertySetsContainer(), static_cast<int>(part.size()));
  EXPECT_EQ(Output(), part);
  // 421 + 2 x 126 + the names' 8 + length each.
  EXPECT_EQ(part.size(), 830u + 8 + 8 + 8 + 7 + 8 + 8);

  Rewind();
  // The part above is given its annotations through m_annotationContainerFlag, while the product
  // below uses m_hasAnnotations. Clearing the first leaves the product's own fields to account for
  // its links.
  doc_.m_annotationContainerFlag = 0;
  doc_.m_documentKind = kDocumentKindProduct;
  doc_.m_hasScenes = 1;
  doc_.m_hasAnnotations = 1;
  const Bytes product = CanonicalPropertySets(Version(21, "04-14-2011.20.00"), "CATIAV5R21", "04-14-2011.20.00", 0,
                                              0x5f3a1b2c,
                                              {"CATCompoundCont", "CATGEO3D", "CGMGeom", "CATMFBRP", "CATStdCont"});
  // 673 bytes without names, then 23 + 16 + 15 + 16 + 18 for the five names, each 8 plus its
  // length, give 761.
  EXPECT_EQ(product.size(), 761u);
  EXPECT_EQ(doc_.WritePropertySetsContainer(), 761);
  EXPECT_EQ(Output(), product);
}

// A part saved at V5-6R2015 holds no camera start-up group and, as the saved
// parts of that release without it, two sets and no link set: 503 bytes, the
// set count 2 at byte 3, OMBDoc_0002 2 at 312, the save time at 338 and the
// bare "CATPreview" name at 491. The release's table decides, not the index.
TEST_F(PropertyStreamsTest, PropertySetsOfAPartWithoutTheCameraStartupGroup) {
  doc_.m_releaseIndex = 15;
  doc_.m_cameraStartupFlag = PartHoldsCameraStartup(15) ? 1 : 0;
  // The rest of the test expects two sets, so it stops here if the release table ever gives index
  // 15 the group.
  ASSERT_EQ(doc_.m_cameraStartupFlag, 0);
  const std::string v = Version(25, "01-14-2015.21.30");
  const Bytes expected = PropertySets(v, "CATIAV5R25", "01-14-2015.21.30", 2, 0x5f3a1b2c, nullptr);
  ASSERT_EQ(expected.size(), 503u);
  EXPECT_EQ(doc_.WritePropertySetsContainer(), 503);
  const Bytes out = Output();
  EXPECT_EQ(out, expected);
  ASSERT_EQ(out.size(), 503u);
  EXPECT_EQ(Slice(out, 0, 7), test::B({0x01, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00}));
  // The offset follows from the entries before it: 34 bytes up to the first entry, then 151, 40,
  // 39 and 31 for the four texts reach 295. The 13-byte name and the 4-byte type word bring the
  // value to 312. The next entry's 18-byte name and type put the save time at 338.
  EXPECT_EQ(ReadLE32(out, 312), 2u);
  EXPECT_EQ(ReadLE32(out, 338), 0x5f3a1b2cu);
  EXPECT_EQ(Slice(out, 491, 12), Cat({test::B({0x0A, 0x00}), Text("CATPreview")}));
  EXPECT_FALSE(Contains(out, "CATContainerLinksUpdateInformation"));

  // With the group (as at 14 and 16) the same part writes the link set.
  for (int r : {14, 16}) {
    Rewind();
    doc_.m_releaseIndex = r;
    doc_.m_cameraStartupFlag = PartHoldsCameraStartup(r) ? 1 : 0;
    EXPECT_EQ(doc_.WritePropertySetsContainer(), 830) << r;
  }
}

// The stream starts with three big-endian words, the total length, 3 and the record count, and the
// records follow from the highest number down. The total includes the 12 header bytes: 18 records
// of 900 bytes together give 912.
TEST_F(PropertyStreamsTest, Catia1OfAPartWithoutOptionalContainers) {
  doc_.m_releaseIndex = 5;
  EXPECT_EQ(doc_.WriteCATIA1Container(), 912);
  // The literal is split after \x03 on purpose. A hex escape takes in all the hex digits that
  // follow, so the C and A of "CAT" would be read as part of the number if the two pieces were
  // joined.
  Bytes entries = Cat({Catia1Entry(40, 2, "\x03" "CATPropertySets"), Catia1Entry(39, 2, "\x03" "CATDocumentProperty"),
                       Catia1Entry(38, 2, "\x03" "CATStorageProperty"),
                       Catia1Entry(35, 1, "f04075b5_52c_4163d93e_3b0"), Catia1Entry(32, 1, "f04075b5_52c_4163d935_310"),
                       Catia1Entry(29, 1, "f04075b5_52c_4163d934_28c"), Catia1Entry(25, 1, "f04075b5_52c_4163d934_28a"),
                       Catia1Entry(22, 1, "f04075b5_52c_4163d934_288"), Catia1Entry(19, 1, "f04075b5_52c_4163d933_286"),
                       Catia1Entry(15, 1, kIdTextC), Catia1Entry(11, 1, kIdTextB), Catia1Entry(10, 2, "TimeStamp"),
                       Catia1Entry(9, 2, "ProjectHeader"), Catia1Entry(8, 2, "Project"), Catia1Entry(7, 2, "Data"),
                       Catia1Entry(6, 2, "Indexe"), Catia1Entry(5, 2, "GesToler"), Catia1Entry(4, 2, "Format")});
  Bytes out = Output();
  EXPECT_EQ(out, Cat({BE32(912), BE32(3), BE32(18), entries}));
  // B's 23-character text gives a 62-byte record, C's 25 characters 66.
  EXPECT_EQ(Catia1Entry(11, 1, kIdTextB).size(), 62u);
  EXPECT_EQ(Catia1Entry(15, 1, kIdTextC).size(), 66u);
}

TEST_F(PropertyStreamsTest, Catia1OfAPartWithEveryOptionalContainer) {
  doc_.m_selectionSetContainerFlag = doc_.m_materialContainerFlag = 1;
  doc_.m_cameraContainerFlag = doc_.m_annotationContainerFlag = 1;
  doc_.WriteCATIA1Container();
  Bytes out = Output();
  EXPECT_EQ(ReadBE32(out, 8), 21u);
  Bytes head = Cat({Catia1Entry(58, 2, "\x03" "CATPropertySets"), Catia1Entry(57, 2, "\x03" "CATDocumentProperty"),
                    Catia1Entry(56, 2, "\x03" "CATStorageProperty"), Catia1Entry(47, 1, "ad82fa52_550_4435e9a9_949"),
                    Catia1Entry(43, 1, "22586154_96c_46d255ec_5ff"), Catia1Entry(39, 1, "0_1220_46012467_138e")});
  // Compares just the records after the 12 header bytes for the length of head, so the lower
  // records are covered by the count alone.
  EXPECT_EQ(Slice(out, 12, head.size()), head);

  Rewind();
  doc_.m_hasPreview = true;
  doc_.WriteCATIA1Container();
  out = Output();
  EXPECT_EQ(ReadBE32(out, 8), 22u);
  // The preview record has the highest number and therefore comes first. Its 11 characters,
  // counting the leading 05, give 24 name bytes and a record of 14 + 24 = 38.
  EXPECT_EQ(Slice(out, 12, 38), Catia1Entry(60, 2, "\x05" "CATPreview"));
  EXPECT_EQ(ReadBE32(out, 0), out.size());
}

TEST_F(PropertyStreamsTest, Catia1OfAProduct) {
  doc_.m_documentKind = kDocumentKindProduct;
  doc_.m_releaseIndex = 3;
  doc_.m_hasScenes = 1;
  doc_.WriteCATIA1Container();
  Bytes out = Output();
  // Three property records, two with identifiers and seven plain ones make 12. The second half of
  // the test has seven identifier records instead of two, hence 17.
  EXPECT_EQ(ReadBE32(out, 8), 12u);
  // w = 8: property sets 21, document property 20, storage property 19.
  Bytes head = Cat({Catia1Entry(21, 2, "\x03" "CATPropertySets"), Catia1Entry(20, 2, "\x03" "CATDocumentProperty"),
                    Catia1Entry(19, 2, "\x03" "CATStorageProperty"), Catia1Entry(15, 1, "7274ec3a_3f8_4a4def3a_402"),
                    Catia1Entry(11, 1, "7274ec3a_504_4a4072ae_346"), Catia1Entry(10, 2, "TimeStamp")});
  EXPECT_EQ(Slice(out, 12, head.size()), head);

  Rewind();
  // The same document goes from index 3 to 2 and gains named views and annotations, while
  // m_hasScenes stays set from above. The numbers of the upper records move up with the added
  // ones, so the property sets go from 21 to 44.
  doc_.m_releaseIndex = 2;
  doc_.m_hasNamedViews = doc_.m_hasAnnotations = 1;
  doc_.WriteCATIA1Container();
  out = Output();
  // v = 4, w = 15, z = 31.
  EXPECT_EQ(ReadBE32(out, 8), 17u);
  head = Cat({Catia1Entry(44, 2, "\x03" "CATPropertySets"), Catia1Entry(43, 2, "\x03" "CATDocumentProperty"),
              Catia1Entry(42, 2, "\x03" "CATStorageProperty"), Catia1Entry(39, 1, "6a678a5b_1e8c_5a1000fa_c6a"),
              Catia1Entry(30, 1, "6a678a5b_1e8c_5a1000fa_c5a"), Catia1Entry(26, 1, "6a678a5b_1e8c_5a1000fa_c51"),
              Catia1Entry(22, 1, "7274ec3a_46c_4a40767a_35b"), Catia1Entry(19, 1, "7274ec3a_46c_4a40767a_353"),
              Catia1Entry(15, 1, "7274ec3a_504_4a4072ae_346"), Catia1Entry(11, 1, "22586154_278_46e675af_143d")});
  EXPECT_EQ(Slice(out, 12, head.size()), head);
}

// For a kind that is neither part nor product these three writers return -1 and leave the output
// empty, so a caller finds no partial stream.
TEST_F(PropertyStreamsTest, OtherKindsGetNothing) {
  doc_.m_documentKind = kDocumentKindCgr;
  EXPECT_EQ(doc_.WriteStorageProperty1Container(), -1);
  EXPECT_EQ(doc_.WritePropertySetsContainer(), -1);
  EXPECT_EQ(doc_.WriteCATIA1Container(), -1);
  EXPECT_TRUE(Output().empty());
}
