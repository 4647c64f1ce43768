/*
 * Checks the fixed containers of a document byte by byte: each test sets the kind, release index
 * and flags on doc_, calls a writer, and compares the return value, the captured output and
 * sometimes the running length with values built here. Rewind restarts the output and the running
 * length but keeps the document fields, so a later case inherits the flags an earlier one set. The
 * containers depend on one another: the tolerance header counts on from the end of the index, and
 * the format level equals the number of entries in the project header.
 */
#include <bit>

#include "core/containers/FixedContainers.h"
#include "tests/core/containers/ContainerTestSupport.h"

using namespace container_test;

class FixedContainersTest : public DocumentTest {};

namespace {

// An index record: size, kind, index, 00 01, offset, first, second, n, flag, 0, references.
Bytes IndexRecord(int index, int offset, int first, int second, std::vector<int> refs, int flag,
                  Bytes kind = test::B({0xBF, 0x00, 0x2E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00,
                                        0xE7}),
                  int tag = 0x1A) {
  // The size field counts 8-byte units: the 40 fixed bytes make 5, and two 4-byte references share
  // one more. With n = 5 that is 5 + 3 = 8 units, or 40 + 20 + 4 bytes of padding = 64.
  const int n = static_cast<int>(refs.size());
  // A record's position is counted from 1 in 8-byte units, so record 1 with its 6 units puts
  // record 2 at 7. The values first and second are the positions of the previous and the next
  // record in a ring; a record outside a larger ring names itself in both.
  Bytes out = Cat({LE16(static_cast<std::uint32_t>(5 + (n + 1) / 2)), kind, LE16(static_cast<std::uint32_t>(index)),
                   test::B({0, 1}), LE32(static_cast<std::uint32_t>(offset)), LE32(static_cast<std::uint32_t>(first)),
                   LE32(static_cast<std::uint32_t>(second)), LE16(static_cast<std::uint32_t>(n)),
                   LE16(static_cast<std::uint32_t>(flag)), LE32(0)});
  // References are positions as well, not index numbers: {7} in record 1 points to record 2, which
  // begins at unit 7.
  for (int r : refs) out = Cat({out, LE16(static_cast<std::uint32_t>(r)), test::B({0, tag})});
  // Without the padding an odd count would end halfway through a unit, and the positions of the
  // records after it would no longer hold.
  if (n % 2) out = Cat({out, Zeros(4)});
  return out;
}

}  // namespace

TEST_F(FixedContainersTest, FormatLevelForEveryRelease) {
  // The level is the number of project entries: 14 at index 0 and 29 at index 18, as in the
  // project header test with 56 / 4 and 116 / 4. Indexes 5 to 7, 8 and 9, and 10 and 11 share a
  // level, and 0x15 is passed over, so it can't be computed as index plus 14.
  const int levels[19] = {0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x13, 0x13, 0x14, 0x14,
                          0x16, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D};
  const Bytes head = test::B({0x5E, 0xF4, 0xAC, 0x01, 0x01, 0x00, 0x00, 0x00, 0xF0, 0x00, 0x00, 0x00, 0x02, 0x00,
                              0x00, 0x00, 0x02, 0x00, 0x00, 0x00});
  for (int r = 0; r < 19; ++r) {
    Rewind();
    doc_.m_releaseIndex = r;
    EXPECT_EQ(doc_.WriteFormatContainer(), 24) << r;
    EXPECT_EQ(Output(), Cat({head, LE32(static_cast<std::uint32_t>(levels[r]))})) << r;
    // Stays at 24 on each pass only because Rewind also resets the running length.
    EXPECT_EQ(doc_.m_runningLength, 24u);
  }
  Rewind();
  doc_.m_documentKind = kDocumentKindProduct;
  doc_.WriteFormatContainer();
  // The release index is still 18 from the loop, yet a product gets 3, its own number of project
  // entries.
  EXPECT_EQ(Output(), Cat({head, LE32(3)}));
  Rewind();
  doc_.m_documentKind = kDocumentKindPart;
  // Index 19 is one past the table. The kind goes back to part first, so that the release alone
  // makes the call fail.
  doc_.m_releaseIndex = 19;
  EXPECT_EQ(doc_.WriteFormatContainer(), -1);
}

TEST_F(FixedContainersTest, ToleranceContainer) {
  struct Case {
    int s, m, c;
    std::uint32_t u, n;
  };
  // u and n are the first free offset and position after the last index record. Without options
  // that record has offset 104 and 11 units, giving 115, and the 440-byte index is 55 units,
  // giving 56. Each option adds 12 to u. To n it adds a 5-unit record, plus one unit if its
  // reference opens a new unit elsewhere; the camera's fills the half left by the material's, so
  // 62 becomes 67.
  const Case cases[] = {{0, 0, 0, 115, 56}, {1, 0, 0, 127, 62}, {0, 1, 0, 127, 62},
                        {0, 1, 1, 139, 67}, {1, 1, 1, 151, 73}};
  for (const Case& k : cases) {
    Rewind();
    doc_.m_selectionSetContainerFlag = static_cast<std::uint8_t>(k.s);
    doc_.m_materialContainerFlag = static_cast<std::uint8_t>(k.m);
    doc_.m_cameraContainerFlag = static_cast<std::uint8_t>(k.c);
    EXPECT_EQ(doc_.WriteGesTolerContainer(), 1540);
    Bytes out = Output();
    ASSERT_EQ(out.size(), 1540u);
    EXPECT_EQ(Slice(out, 0, 36), Cat({test::B({0x20, 0x06, 0, 0}), Zeros(8), LE32(k.u), LE32(k.n), LE32(1), LE32(1),
                                      LE32(k.u), LE32(k.n)}));
  }
  // The output is still that of the last case. Its first 36 bytes vary with the options and were
  // checked in the loop, so the comparison below starts at 36.
  Bytes out = Output();
  // Starting from zeros means that bytes not put below must be zero in the output too.
  Bytes block(1540, 0);
  // There is no bounds check: at plus the size of v must stay within the 1540 bytes.
  auto put = [&block](std::size_t at, Bytes v) { std::copy(v.begin(), v.end(), block.begin() + static_cast<std::ptrdiff_t>(at)); };
  put(36, LE32(1));
  put(40, LE32(1));
  put(48, LE32(0xBF));
  put(56, LE32(0x3FF00000));
  put(64, LE32(1));
  put(496, LE32(0x5300));
  put(852, LE32(1));
  put(912, LE32(3));
  put(936, LE32(0x3FF00000));
  put(968, LE32(0x3FF00000));
  const double doubles[] = {0.1, 0.001, 100000.0, 1e-6, 1e-6, 0.03, 20.0, 0.01, 0.1,
                            0.004, 0.001, 1e-12, 1.0, 1.0, 1000.0, 1188.0, 840.0};
  // The values lie without gaps from 1076, so 0.1 begins there and 840.0 at 1076 + 8 * 16 = 1204.
  for (int i = 0; i < 17; ++i) {
    // Compares exact bit patterns, low word first. Splitting by shifts keeps the expected bytes
    // independent of the host's byte order.
    auto bits = std::bit_cast<std::uint64_t>(doubles[i]);
    put(1076 + 8 * static_cast<std::size_t>(i), Cat({LE32(static_cast<std::uint32_t>(bits)), LE32(static_cast<std::uint32_t>(bits >> 32))}));
  }
  put(1260, LE32(5));
  put(1264, LE32(5));
  put(1268, LE32(9));
  EXPECT_EQ(Slice(out, 36, 1504), Slice(block, 36, 1504));

  // Annotations without views or further records: U one more than the 7,636-unit
  // directory (its standard-settings record is 1,084 units, as CATIA writes it).
  Rewind();
  // Rewind kept the three options of the last case, and they would raise both counters.
  doc_.m_selectionSetContainerFlag = doc_.m_materialContainerFlag = doc_.m_cameraContainerFlag = 0;
  doc_.m_annotationContainerFlag = 1;
  doc_.WriteGesTolerContainer();
  out = Output();
  // The standard record starts at offset 182 and takes 6371 units when there are no views: 182 +
  // 6371 + 1084 = 7637.
  EXPECT_EQ(ReadLE32(out, 12), 7637u);
  EXPECT_EQ(ReadLE32(out, 16), 100u);

  Rewind();
  doc_.m_documentKind = kDocumentKindProduct;
  doc_.WriteGesTolerContainer();
  out = Output();
  // The annotation flag is still set, but it has no effect on a product. The two index records
  // take 88 bytes, so the first free position is 88 / 8 + 1 = 12, and the first free offset is 90
  // + 12 = 102.
  EXPECT_EQ(ReadLE32(out, 12), 102u);
  EXPECT_EQ(ReadLE32(out, 16), 12u);
}

// The header word at offset 896: 01 20 in every part and product saved by V5R19
// (34 of 34 parts, 2 of 2 products) and the later releases at hand; zero before.
TEST_F(FixedContainersTest, ToleranceWord896ForEveryRelease) {
  for (int kind : {kDocumentKindPart, kDocumentKindProduct}) {
    for (int r = 0; r <= 18; ++r) {
      Rewind();
      doc_.m_documentKind = kind;
      doc_.m_releaseIndex = r;
      ASSERT_EQ(doc_.WriteGesTolerContainer(), 1540) << r;
      const Bytes out = Output();
      // The release alone decides, for both kinds: index 8 expects four zero bytes, index 9
      // expects 01 20 00 00.
      const Bytes expected = r >= 9 ? test::B({0x01, 0x20, 0x00, 0x00}) : Zeros(4);
      EXPECT_EQ(Slice(out, 896, 4), expected) << "kind " << kind << " release " << r;
    }
  }
}

TEST_F(FixedContainersTest, GuidFileContainer) {
  // The numbers in this container are big-endian and the pieces here cut across them. LE16 writes
  // a count below 256 as its byte and a zero, and that zero is the high byte of the next number.
  // Each name character is likewise followed by the high byte of the next one, and the last
  // Zeros(1) completes the terminator. The first number, 0x5E, is the whole length: 12 + 54 + 28 =
  // 94.
  auto expected = [](std::uint32_t count) {
    Bytes units;
    for (char ch : std::string("CATStorageProperty")) units = Cat({units, test::B({ch, 0})});
    Bytes catia;
    for (char ch : std::string("CATIA1")) catia = Cat({catia, test::B({ch, 0})});
    return Cat({test::B({0x00, 0x00, 0x00, 0x5E, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
                         0x36, 0x00, 0x00, 0x00}),
                LE16(count), test::B({0x02, 0x00, 0x00, 0x00, 0x28, 0x00, 0x03, 0x00}), units,
                test::B({0x00, 0x00, 0x00, 0x00, 0x1C, 0x00, 0x00, 0x00, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0E,
                         0x00}),
                catia, Zeros(1)});
  };
  EXPECT_EQ(doc_.WriteGuidFileContainer(), 94);
  EXPECT_EQ(Output(), expected(41));
  Rewind();
  doc_.m_selectionSetContainerFlag = doc_.m_materialContainerFlag = doc_.m_cameraContainerFlag = 1;
  doc_.m_annotationContainerFlag = 1;
  doc_.WriteGuidFileContainer();
  EXPECT_EQ(Output(), expected(59));
  Rewind();
  doc_.m_documentKind = kDocumentKindProduct;
  doc_.m_hasCameras = doc_.m_hasScenes = 1;
  doc_.m_releaseIndex = 2;
  doc_.WriteGuidFileContainer();
  // A product starts from 14; cameras add 4 and scenes add 11 at release index 2.
  EXPECT_EQ(Output(), expected(14 + 4 + 11));
  Rewind();
  doc_.m_releaseIndex = 3;
  doc_.m_hasAnnotations = 1;
  doc_.WriteGuidFileContainer();
  // Cameras and scenes are still set from the case before. At index 3 scenes add 8 instead of 11,
  // and annotations add 16.
  EXPECT_EQ(Output(), expected(14 + 4 + 8 + 16));
}

TEST_F(FixedContainersTest, IndexOfAPartWithoutOptionalContainers) {
  const int written = doc_.WriteIndexeContainer();
  // Record 2 begins at 7 and its 8 references make it 9 units long, so record 3 begins at 16. The
  // records it refers to have no references and follow 5 units apart.
  Bytes expected = Cat({IndexRecord(1, 1, 1, 1, {7}, 0), IndexRecord(2, 12, 7, 7, {16, 21, 26, 31, 36, 41, 46, 51}, 1),
                        IndexRecord(3, 24, 16, 16, {}, 1), IndexRecord(4, 35, 21, 21, {}, 1),
                        IndexRecord(5, 46, 26, 26, {}, 1), IndexRecord(6, 57, 31, 31, {}, 1),
                        IndexRecord(7, 68, 36, 36, {}, 1), IndexRecord(8, 80, 41, 41, {}, 1),
                        IndexRecord(9, 93, 46, 46, {}, 1), IndexRecord(10, 104, 51, 51, {}, 1)});
  EXPECT_EQ(written, 440);
  EXPECT_EQ(Output(), expected);
  // Byte 48 is the size field of record 2, because record 1 takes 6 * 8 bytes.
  EXPECT_EQ(ReadLE16(expected, 48), 9u);
}

TEST_F(FixedContainersTest, IndexWithSelectionSetsMaterialsAndCameras) {
  // Material and camera raise record 2 to 10 references, one more unit, so record 3 moves from 16
  // to 17. The selection sets hang from record 4 instead, and that single reference makes the step
  // from 22 to 28 six units.
  doc_.m_selectionSetContainerFlag = doc_.m_materialContainerFlag = doc_.m_cameraContainerFlag = 1;
  doc_.WriteIndexeContainer();
  // c = 2, h = 1, p = 28; selection sets 58, material 63, camera 68.
  Bytes expected = Cat({IndexRecord(1, 1, 1, 1, {7}, 0),
                        IndexRecord(2, 12, 7, 7, {17, 22, 28, 33, 38, 43, 48, 53, 63, 68}, 1),
                        IndexRecord(3, 24, 17, 17, {}, 1), IndexRecord(4, 35, 22, 22, {58}, 1),
                        IndexRecord(5, 46, 28, 28, {}, 1), IndexRecord(6, 57, 33, 33, {}, 1),
                        IndexRecord(7, 68, 38, 38, {}, 1), IndexRecord(8, 80, 43, 43, {}, 1),
                        IndexRecord(9, 93, 48, 48, {}, 1), IndexRecord(10, 104, 53, 53, {}, 1),
                        IndexRecord(11, 115, 58, 58, {}, 1), IndexRecord(12, 127, 63, 63, {}, 1),
                        IndexRecord(13, 139, 68, 68, {}, 1)});
  Bytes out = Output();
  EXPECT_EQ(out, expected);
  EXPECT_EQ(ReadLE16(out, 48), 10u);
}

TEST_F(FixedContainersTest, IndexWithAnnotations) {
  doc_.m_annotationContainerFlag = 1;
  // Directory records are hex text: 160 digits are 80 bytes or 10 units, which raises the standard
  // record from 6371 to 6381 units.
  doc_.m_viewDirectoryRecords = {std::string(160, '0')};
  doc_.m_furtherDirectoryRecords = {std::string(24, '0'), std::string(56, '0')};
  doc_.WriteIndexeContainer();
  // c = 1, h = 1, p = 27, q = 57; k = 1, n = 2 (12 and 28 bytes: 2 and 4 units).
  const Bytes standard = test::B({0xBF, 0x00, 0x00, 0x8F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0xE7});
  const Bytes settings = test::B({0xBF, 0x00, 0x02, 0xCA, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0xE7});
  const Bytes further = test::B({0xBF, 0x00, 0x01, 0x62, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0xE7});
  // Records 12, 17, 18, 19 and 20 begin at 65, 90, 95, 100 and 106 and form one ring: record 12
  // names 106 before it and 90 after it, and record 20 leads back to 65. A record added to the
  // ring changes the links of both neighbours. Records 19 and 20 also refer to their own
  // positions.
  Bytes tail = Cat({IndexRecord(11, 115, 57, 57, {65, 70, 75, 80, 85}, 1), IndexRecord(12, 126, 57 + 37 + 12, 90, {}, 1),
                    // CATGEO3D, CGMGeom, CATMFBRP of 11 units, CATDrwDefaultCont of 12.
                    IndexRecord(13, 137, 70, 70, {}, 1), IndexRecord(14, 148, 75, 75, {}, 1),
                    IndexRecord(15, 159, 80, 80, {}, 1), IndexRecord(16, 170, 85, 85, {}, 1),
                    IndexRecord(17, 182, 65, 95, {}, 0, standard), IndexRecord(18, 182 + 6381, 90, 100, {}, 0, settings),
                    IndexRecord(19, 182 + 6381 + 1084, 95, 106, {100, 100}, 0, further, 0x7A),
                    IndexRecord(20, 182 + 6381 + 1084 + 2, 100, 65, {106, 106}, 0, further, 0x7A)});
  Bytes out = Output();
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(Slice(out, out.size() - tail.size(), tail.size()), tail);
  // Record 2 has 9 references here, and the odd count rounds up: 5 + 5 = 10 units.
  EXPECT_EQ(Slice(out, 48, 2), LE16(10));
}

TEST_F(FixedContainersTest, IndexOfAProduct) {
  doc_.m_documentKind = kDocumentKindProduct;
  EXPECT_EQ(doc_.WriteIndexeContainer(), 88);
  EXPECT_EQ(Output(), Cat({IndexRecord(1, 1, 1, 1, {7}, 0), IndexRecord(2, 90, 7, 7, {}, 1)}));
  Rewind();
  // Two references make record 2 six units long, so the next records begin at 13 and 18. Their
  // offset stays at 90 instead of advancing as in a part.
  doc_.m_hasCameras = doc_.m_hasMaterials = 1;
  doc_.WriteIndexeContainer();
  EXPECT_EQ(Output(), Cat({IndexRecord(1, 1, 1, 1, {7}, 0), IndexRecord(2, 90, 7, 7, {13, 18}, 1),
                           IndexRecord(3, 90, 13, 13, {}, 1), IndexRecord(4, 90, 18, 18, {}, 1)}));
}

TEST_F(FixedContainersTest, IndexOfAProductWithAnnotations) {
  doc_.m_documentKind = kDocumentKindProduct;
  doc_.m_hasAnnotations = 1;
  // t = 3, u = 2: TTRS at 14, w = 27, the CATStdCont at w + 35 = 62.
  doc_.WriteIndexeContainer();
  // Records 5, 10 and 11 begin at 27, 52 and 57 and form the ring here: record 5 names 57 before
  // it and 52 after it, and record 11 leads back to 27.
  const Bytes standard = test::B({0xBF, 0x00, 0x00, 0x8F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0xE7});
  const Bytes settings = test::B({0xBF, 0x00, 0x02, 0xCA, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0xE7});
  Bytes expected = Cat({IndexRecord(1, 1, 1, 1, {7}, 0), IndexRecord(2, 90, 7, 7, {14, 19, 62}, 1),
                        IndexRecord(3, 90, 14, 14, {}, 1), IndexRecord(4, 90, 19, 19, {27, 32, 37, 42, 47}, 1),
                        IndexRecord(5, 90, 57, 52, {}, 1), IndexRecord(6, 90, 32, 32, {}, 1),
                        IndexRecord(7, 90, 37, 37, {}, 1), IndexRecord(8, 90, 42, 42, {}, 1),
                        IndexRecord(9, 90, 47, 47, {}, 1), IndexRecord(10, 90, 27, 57, {}, 1, standard),
                        IndexRecord(11, 90, 52, 27, {}, 1, settings), IndexRecord(12, 90, 62, 62, {}, 1)});
  EXPECT_EQ(Output(), expected);
}

TEST_F(FixedContainersTest, ProjectAndHeaderForEveryRelease) {
  // Each entry adds its own length to the project container and 4 bytes to the header. Index 0 has
  // 14 entries: 127 bytes for the first 11, then 10, 14 and 14, which makes 165 and 56.
  const int project[19] = {165, 175, 185, 195, 205, 215, 215, 215, 225, 225,
                           245, 245, 255, 265, 275, 285, 295, 305, 315};
  const int header[19] = {56, 60, 64, 68, 72, 76, 76, 76, 80, 80, 88, 88, 92, 96, 100, 104, 108, 112, 116};
  for (int r = 0; r < 19; ++r) {
    Rewind();
    doc_.m_releaseIndex = r;
    EXPECT_EQ(doc_.WriteProjectContainer(), project[r]) << r;
    EXPECT_EQ(doc_.WriteProjectHeaderContainer(), header[r]) << r;
    EXPECT_EQ(doc_.m_runningLength, static_cast<std::uint32_t>(project[r] + header[r]));
  }
  // Release index 18: 29 entries.
  Bytes out = Output();
  // Nothing was rewound after the last pass, so the 315 project bytes come first and the lengths
  // follow.
  Bytes lengths = Slice(out, 315, 116);
  // The lengths must add up to the project container: 127 + 16 * 10 + 2 * 14 = 315.
  Bytes expected = Cat({LE32(39), LE32(9), LE32(9), LE32(9), LE32(9), LE32(9), LE32(9), LE32(9), LE32(8), LE32(8),
                        LE32(9)});
  for (int i = 0; i < 16; ++i) expected = Cat({expected, LE32(10)});
  expected = Cat({expected, LE32(14), LE32(14)});
  EXPECT_EQ(lengths, expected);

  Rewind();
  doc_.m_documentKind = kDocumentKindProduct;
  EXPECT_EQ(doc_.WriteProjectContainer(), 40);
  EXPECT_EQ(doc_.WriteProjectHeaderContainer(), 12);
  EXPECT_EQ(Slice(Output(), 40, 12), Cat({LE32(12), LE32(14), LE32(14)}));
}

TEST_F(FixedContainersTest, TimeStamp) {
  EXPECT_EQ(doc_.WriteTimeStampContainer(), 7);
  EXPECT_EQ(Output(), test::B({0xCD, 0x02, 0x00, 0x04, 0x06, 0x0A, 0x08}));
  Rewind();
  doc_.m_documentKind = kDocumentKindProduct;
  doc_.WriteTimeStampContainer();
  // Only the last three bytes depend on the document kind.
  EXPECT_EQ(Output(), test::B({0xCD, 0x02, 0x00, 0x04, 0x07, 0x00, 0x07}));
}

TEST_F(FixedContainersTest, OtherKindsGetNothing) {
  doc_.m_documentKind = kDocumentKindCgr;
  EXPECT_EQ(doc_.WriteFormatContainer(), -1);
  EXPECT_EQ(doc_.WriteGesTolerContainer(), -1);
  EXPECT_EQ(doc_.WriteIndexeContainer(), -1);
  EXPECT_EQ(doc_.WriteProjectContainer(), -1);
  EXPECT_EQ(doc_.WriteProjectHeaderContainer(), -1);
  EXPECT_EQ(doc_.WriteTimeStampContainer(), -1);
  EXPECT_EQ(doc_.WriteGuidFileContainer(), -1);
  // A refused call must neither write nor advance the running length. One check after all seven is
  // enough, as no Rewind comes between them.
  EXPECT_EQ(doc_.m_runningLength, 0u);
  EXPECT_TRUE(Output().empty());
}
