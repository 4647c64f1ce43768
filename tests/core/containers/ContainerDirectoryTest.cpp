/*
 * Checks the container directory that parts and products write, through return values, the running
 * length, selected raw bytes and decoded entries. A test sets flags and record lists on doc_,
 * calls a writer, reads the temporary file back with Output() and lets Entries decode the run of
 * entries at its start. The large records behind those entries are not walked; their offsets are
 * added up by hand from the sizes of what precedes them. Entry sizes count 8-byte units, whereas
 * the writers return bytes. A test that writes a second stream calls Rewind first, since the file
 * and the running length would otherwise carry over.
 */
#include "core/containers/ContainerDirectory.h"
#include "tests/core/containers/ContainerTestSupport.h"

using namespace container_test;

namespace {

// One decoded entry. The four numbers come from the fixed 40-byte head, where a is the value at
// offset 24; the two names follow the head and the 16 identifier bytes close the entry.
struct Entry {
  std::uint32_t leading, size, ordinal, a;
  std::string name, type;
  Bytes identifier;
};

// Walks the directory entries by their size fields.
std::vector<Entry> Entries(const Bytes& b, std::size_t count) {
  std::vector<Entry> out;
  std::size_t at = 0;
  // An entry has 64 fixed bytes: the 40-byte head, 8 bytes before the identifier and the
  // identifier itself. The walk stops when fewer remain, so the result can be shorter than count.
  for (std::size_t i = 0; i < count && at + 64 <= b.size(); ++i) {
    Entry e;
    e.leading = ReadLE32(b, at);
    e.size = ReadLE32(b, at + 4);
    e.ordinal = ReadLE32(b, at + 12);
    e.a = ReadLE32(b, at + 24);
    std::size_t names = at + 40;
    e.name = std::string(reinterpret_cast<const char*>(&b[names]));
    // The type starts right behind the NUL of the name: for "AppliCont" that is 40 + 9 + 1 = byte
    // 50 of the entry. Both names must be NUL-terminated within b.
    e.type = std::string(reinterpret_cast<const char*>(&b[names + e.name.size() + 1]));
    // The names and their padding vary in length, so the identifier is found from the end: a size
    // of 11 units is 88 bytes and puts it at byte 72.
    e.identifier = Slice(b, at + 8 * e.size - 16, 16);
    out.push_back(e);
    at += 8 * e.size;
  }
  return out;
}

}  // namespace

class ContainerDirectoryTest : public DocumentTest {};

TEST_F(ContainerDirectoryTest, LayoutAWithoutOptionalContainers) {
  // The sizes listed below add up to 114 units, and 114 * 8 = 912 bytes.
  EXPECT_EQ(doc_.WriteContainerDirectory(), 912);
  EXPECT_EQ(doc_.m_runningLength, 912u);
  Bytes out = Output();
  ASSERT_EQ(out.size(), 912u);
  // The first entry byte for byte.
  Bytes first = Cat({LE32(1), LE32(11), test::B({1, 0, 3, 0}), LE32(1), test::B({1, 0, 0x6C, 0}), LE32(2), LE32(1),
                     LE32(0), test::B({2, 0, 0x81, 0x20}), LE32(4), Text("AppliCont"), Zeros(1),
                     Text("CATContainer"), Zeros(2), test::B({3, 0, 0xF7, 0}), LE32(3), IdBytes(kIdA)});
  EXPECT_EQ(Slice(out, 0, 88), first);
  auto entries = Entries(out, 10);
  // The numbers rise by 6, then 9, then 5 per entry; an optional container later continues this
  // sequence behind CATCGRCont.
  const std::uint32_t leading[] = {1, 7, 16, 21, 26, 31, 36, 41, 46, 51};
  // The first three entries share ordinal 1. Counting goes on from CATProdCont, so the ten entries
  // end at 8 and the first optional container gets 9.
  const std::uint32_t ordinals[] = {1, 1, 1, 2, 3, 4, 5, 6, 7, 8};
  const std::uint32_t sizes[] = {11, 12, 11, 11, 11, 11, 12, 13, 11, 11};
  const char* names[] = {"AppliCont", "CATCompoundCont", "CATProdCont", "CATPrtCont", "CGMGeom",
                         "CATMFBRP", "CATSeeBodyCont", "CATBRepModeContainer", "CATStdCont", "CATCGRCont"};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(entries[i].leading, leading[i]) << i;
    EXPECT_EQ(entries[i].ordinal, ordinals[i]) << i;
    EXPECT_EQ(entries[i].size, sizes[i]) << i;
    EXPECT_EQ(entries[i].name, names[i]) << i;
  }
  // This value grows with the optional containers: 8 without them, 9 with one and 10 with two, as
  // the tests below check.
  EXPECT_EQ(entries[1].a, 8u);
  EXPECT_EQ(entries[3].a, 0u);
  EXPECT_EQ(entries[3].type, "CATProdCont");
  EXPECT_EQ(entries[1].identifier, IdBytes("F04075B50000052C4163D93100000007"));
  // Entries 2 and 3 carry the document's own identifiers B and C, while entries 1 and 9 hold fixed
  // ones.
  EXPECT_EQ(entries[2].identifier, IdBytes(kIdB));
  EXPECT_EQ(entries[3].identifier, IdBytes(kIdC));
  EXPECT_EQ(entries[9].identifier, IdBytes("F04075B50000052C4163D93E000003B0"));
}

TEST_F(ContainerDirectoryTest, SelectionSetsOnly) {
  doc_.m_selectionSetContainerFlag = 1;
  EXPECT_EQ(doc_.WriteContainerDirectory(), 1008);
  auto entries = Entries(Output(), 11);
  EXPECT_EQ(entries[3].a, 1u);
  // One more than in the plain layout (26), because the optional container shifts the numbers
  // after CATCompoundCont. The new entry therefore lands on 51 + 5 + 1 = 57.
  EXPECT_EQ(entries[4].leading, 27u);
  EXPECT_EQ(entries[10].name, "CATSelSetsCont");
  EXPECT_EQ(entries[10].leading, 57u);
  EXPECT_EQ(entries[10].ordinal, 9u);
  EXPECT_EQ(entries[10].identifier, IdBytes("7274EC3A00000EE04AADDBC80000040C"));
}

TEST_F(ContainerDirectoryTest, MaterialsAndCameras) {
  doc_.m_materialContainerFlag = 1;
  doc_.m_cameraContainerFlag = 1;
  EXPECT_EQ(doc_.WriteContainerDirectory(), 912 + 192);
  auto entries = Entries(Output(), 12);
  EXPECT_EQ(entries[1].a, 10u);
  // Two optional containers shift the numbers by one, just as a single one does: 16 becomes 17
  // here and also in the layout B test with annotations alone.
  EXPECT_EQ(entries[2].leading, 17u);
  EXPECT_EQ(entries[10].name, "CATMaterialCont");
  EXPECT_EQ(entries[10].ordinal, 9u);
  EXPECT_EQ(entries[10].identifier, IdBytes("000000000000122046012467" "0000138E"));
  EXPECT_EQ(entries[11].name, "CATCameraContainer");
  EXPECT_EQ(entries[11].ordinal, 10u);
}

TEST_F(ContainerDirectoryTest, SizeForEveryOptionalCombination) {
  // The three low bits of flags stand for selection sets, materials and cameras, so 0 to 7 covers
  // all combinations. For flags = 5, optional is 2 and the directory takes 912 + 192 = 1104 bytes.
  for (int flags = 0; flags < 8; ++flags) {
    Rewind();
    doc_.m_selectionSetContainerFlag = flags & 1;
    doc_.m_materialContainerFlag = (flags >> 1) & 1;
    doc_.m_cameraContainerFlag = (flags >> 2) & 1;
    const int optional = (flags & 1) + ((flags >> 1) & 1) + ((flags >> 2) & 1);
    EXPECT_EQ(doc_.WriteContainerDirectory(), 912 + 96 * optional) << flags;
    EXPECT_EQ(Output().size(), 912u + 96u * optional) << flags;
    doc_.m_annotationContainerFlag = 1;
    Rewind();
    EXPECT_EQ(doc_.WriteContainerDirectory(), 61088 + 96 * optional) << flags;
    // Cleared again so that the next round starts with the layout that has no annotations.
    doc_.m_annotationContainerFlag = 0;
  }
}

TEST_F(ContainerDirectoryTest, LayoutBWithoutViews) {
  doc_.m_annotationContainerFlag = 1;
  // 61,088 bytes: the entries, the annotation-standard record (50,968) and the
  // standard-settings record (8,672).
  EXPECT_EQ(doc_.WriteContainerDirectory(), 61088);
  Bytes out = Output();
  ASSERT_EQ(out.size(), 61088u);
  // m = 1: CATProdCont at 17, p = 27, q = 57.
  auto entries = Entries(out, 16);
  EXPECT_EQ(entries[1].a, 9u);
  EXPECT_EQ(entries[2].leading, 17u);
  EXPECT_EQ(entries[10].name, "CATDrwCont");
  EXPECT_EQ(entries[10].leading, 57u);
  EXPECT_EQ(entries[10].ordinal, 9u);
  EXPECT_EQ(entries[10].a, 5u);
  EXPECT_EQ(entries[11].name, "V4AnndCont");
  EXPECT_EQ(entries[11].leading, 65u);
  EXPECT_EQ(entries[11].a, 2u);
  EXPECT_EQ(entries[12].leading, 70u);
  // CGMGeom and CATMFBRP (ordinals 3 and 4) before CATDrwDefaultCont (5), as in
  // CATIA-saved parts, each naming the stream written in its place.
  EXPECT_EQ(entries[13].name, "CGMGeom");
  EXPECT_EQ(entries[13].type, "CATContainer");
  EXPECT_EQ(entries[13].ordinal, 3u);
  EXPECT_EQ(entries[13].identifier, IdBytes("AD82FA52000005504435E9A900000951"));
  EXPECT_EQ(entries[14].name, "CATMFBRP");
  EXPECT_EQ(entries[14].ordinal, 4u);
  EXPECT_EQ(entries[14].identifier, IdBytes("AD82FA52000005504435E9A900000953"));
  EXPECT_EQ(entries[15].name, "CATDrwDefaultCont");
  EXPECT_EQ(entries[15].type, "CATDrwCont");
  EXPECT_EQ(entries[15].ordinal, 5u);
  EXPECT_EQ(entries[15].leading, 85u);
  EXPECT_EQ(entries[15].identifier, IdBytes("AD82FA52000005504435E9A900000955"));
  // The annotation-standard record: leading q + 33, size 6371, then the values around its blocks.
  const std::size_t standard = 912 + 5 * 88 + 96;
  // The six entries behind the ten common ones take five times 88 bytes and once 96, which puts
  // this record at byte 1448. Its number is 57 + 33 = 90.
  EXPECT_EQ(ReadLE32(out, standard), 90u);
  EXPECT_EQ(ReadLE32(out, standard + 4), 6371u);
  const std::size_t afterHead = standard + 8 + 31324;
  // This count and the record size both grow by 10 units per view record; the test with two views
  // reads 2475 and 6391.
  EXPECT_EQ(ReadLE32(out, afterHead), 2455u);
  EXPECT_EQ(Slice(out, afterHead + 4, 12), test::B({0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(ReadLE32(out, afterHead + 16), 48u);
  // The standard-settings record: leading q + 38, size 1084 and two items
  // (299 and 783 units), as CATIA writes it; no count of the views.
  const std::size_t settings = standard + 6371 * 8;
  EXPECT_EQ(ReadLE32(out, settings), 95u);
  EXPECT_EQ(Slice(out, settings + 4, 23),
            Cat({test::B({0x3C, 0x04, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0xA8,
                          0x00, 0x2B, 0x01, 0x00, 0x00}),
                 Text("ISO")}));
  // The second item follows the first directly. The 16-byte head is 2 units, so 2 + 299 + 783
  // gives the 1084 units of the whole record.
  EXPECT_EQ(Slice(out, settings + 16 + 299 * 8, 8), test::B({0x02, 0x00, 0xA9, 0x00, 0x0F, 0x03, 0x00, 0x00}));
  EXPECT_EQ(settings + 1084 * 8, out.size());
}

TEST_F(ContainerDirectoryTest, LayoutBWithViewsAndFurtherRecords) {
  doc_.m_annotationContainerFlag = 1;
  doc_.m_cameraContainerFlag = 1;
  doc_.m_annotationObjectCounter = 5;
  // A view record is given as hex text: 160 digits make 80 bytes, or 10 units, filled here with AA
  // and BB so that their places can be recognised.
  doc_.m_viewDirectoryRecords = {std::string(160, 'A'), std::string(160, 'B')};
  // A further record starts with its own little-endian byte count, which includes those four
  // bytes: 0C is 4 + 8 and 10 (hex) is 4 + 12. The writer puts a 4-byte number in front, hence 16
  // and 20 bytes in the file.
  doc_.m_furtherDirectoryRecords = {"0C000000" + std::string(16, '1'), "10000000" + std::string(24, '2')};
  // 61,088 + 80k + 96 + (4 + 12) + (4 + 16).
  const int expected = 61088 + 160 + 96 + 16 + 20;
  EXPECT_EQ(doc_.WriteContainerDirectory(), expected);
  Bytes out = Output();
  ASSERT_EQ(out.size(), static_cast<std::size_t>(expected));
  // m = 2: h = 1, p = 27, camera at 57, q = 62.
  auto entries = Entries(out, 17);
  EXPECT_EQ(entries[10].name, "CATCameraContainer");
  EXPECT_EQ(entries[10].leading, 57u);
  EXPECT_EQ(entries[11].leading, 62u);
  EXPECT_EQ(entries[11].ordinal, 10u);
  EXPECT_EQ(entries[12].a, 4u);
  const std::size_t standard = 912 + 96 + 5 * 88 + 96;
  EXPECT_EQ(ReadLE32(out, standard), 95u);
  EXPECT_EQ(ReadLE32(out, standard + 4), 6391u);
  const std::size_t afterHead = standard + 8 + 31324;
  EXPECT_EQ(ReadLE32(out, afterHead), 2475u);
  // 48 without views, plus one for each of the two view records.
  EXPECT_EQ(ReadLE32(out, afterHead + 16), 50u);
  // The view records stand 3880 bytes behind the five values that start at afterHead, 80 bytes
  // apart and in the order of the list.
  EXPECT_EQ(out[afterHead + 20 + 3880], 0xAA);
  EXPECT_EQ(out[afterHead + 20 + 3880 + 80], 0xBB);
  const std::size_t settings = standard + 6391 * 8;
  EXPECT_EQ(ReadLE32(out, settings), 100u);
  EXPECT_EQ(ReadLE32(out, settings + 4), 1084u);
  const std::size_t further = settings + 1084 * 8;
  EXPECT_EQ(ReadLE32(out, further), 105u);
  EXPECT_EQ(ReadLE32(out, further + 4), 12u);
  // The first further record occupies 16 bytes, so the second one's number is at offset 16 and its
  // size at 20. These sizes are in bytes, not in units of 8.
  EXPECT_EQ(ReadLE32(out, further + 16), 111u);
  EXPECT_EQ(ReadLE32(out, further + 20), 16u);
}

TEST_F(ContainerDirectoryTest, Refusals) {
  doc_.m_annotationContainerFlag = 2;
  EXPECT_EQ(doc_.WriteContainerDirectory(), -1);
  doc_.m_annotationContainerFlag = 1;
  // A view record must supply 80 bytes; this one holds a single byte.
  doc_.m_viewDirectoryRecords = {"00"};
  EXPECT_EQ(doc_.WriteContainerDirectory(), -1);
  doc_.m_annotationContainerFlag = 0;
  doc_.m_idB = "123";
  EXPECT_EQ(doc_.WriteContainerDirectory(), -1);
  // The refused calls so far wrote nothing and left the running length alone, which is why no
  // Rewind is needed between them.
  EXPECT_EQ(doc_.m_runningLength, 0u);
  EXPECT_TRUE(Output().empty());
  doc_.m_documentKind = kDocumentKindCgr;
  EXPECT_EQ(doc_.WriteContainerDirectory(), -1);
  EXPECT_EQ(doc_.WriteProductDataContainer(), -1);
}

TEST_F(ContainerDirectoryTest, ProductHeadRecord) {
  doc_.m_documentKind = kDocumentKindProduct;
  doc_.m_productIdentifier = "0123456789ABCDEF0123456789ABCDEF";
  // For a product this call writes just the head record; the entries from number 7 on come from
  // WriteProductDataContainer.
  EXPECT_EQ(doc_.WriteContainerDirectory(), 92);
  // The bytes are compared directly because Entries cannot walk this record: its size field is
  // 0x59 = 89 units, or 712 bytes, while 92 bytes are written, the last four of them behind the
  // identifier.
  Bytes expected = Cat({test::B({0x01, 0x00, 0x00, 0x00, 0x59, 0x00, 0x00, 0x00, 0x01, 0x00, 0x04, 0x00, 0x01, 0x00,
                                 0x00, 0x00, 0x01, 0x00, 0x6C, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
                                 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x81, 0x20, 0x04, 0x00, 0x00, 0x00}),
                        Text("CATProdCont"), Zeros(1), Text("CATFeatCont"), Zeros(1),
                        test::B({0x03, 0x00, 0xF7, 0x00, 0x03, 0x00, 0x00, 0x00}),
                        IdBytes("0123456789ABCDEF0123456789ABCDEF"), test::B({0x04, 0x00, 0xFC, 0x3F})});
  EXPECT_EQ(Output(), expected);
}

TEST_F(ContainerDirectoryTest, ProductDirectoryWithScenes) {
  doc_.m_documentKind = kDocumentKindProduct;
  doc_.m_hasScenes = 1;
  doc_.m_releaseIndex = 2;
  EXPECT_EQ(doc_.WriteProductDataContainer(), 96 + 104 + 104 + 104);
  auto entries = Entries(Output(), 4);
  EXPECT_EQ(entries[0].leading, 7u);
  EXPECT_EQ(entries[0].size, 12u);
  EXPECT_EQ(entries[0].a, 2u);
  EXPECT_EQ(entries[0].identifier, IdBytes("BA8D9A49000005B041AAE2CB00000250"));
  EXPECT_EQ(entries[1].name, "CameraStartupContainer");
  EXPECT_EQ(entries[1].leading, 14u);
  EXPECT_EQ(entries[1].ordinal, 1u);
  EXPECT_EQ(entries[2].name, "CATWorkSceneContainer");
  EXPECT_EQ(entries[2].leading, 19u);
  EXPECT_EQ(entries[2].ordinal, 2u);
  EXPECT_EQ(entries[3].name, "CATWorkSceneProdContainer");
  EXPECT_EQ(entries[3].type, "CATProdCont");
  EXPECT_EQ(entries[3].leading, 24u);
  EXPECT_EQ(entries[3].ordinal, 3u);

  Rewind();
  // Release index 3 gives CATNewSceneContainer where index 2 gave CATWorkSceneContainer, and the
  // numbers behind the first entry drop by one, from 14 and 19 to 13 and 18.
  doc_.m_releaseIndex = 3;
  doc_.WriteProductDataContainer();
  entries = Entries(Output(), 3);
  EXPECT_EQ(entries[0].a, 1u);
  EXPECT_EQ(entries[1].leading, 13u);
  EXPECT_EQ(entries[2].name, "CATNewSceneContainer");
  EXPECT_EQ(entries[2].leading, 18u);
}

TEST_F(ContainerDirectoryTest, ProductDirectoryWithAnnotations) {
  doc_.m_documentKind = kDocumentKindProduct;
  doc_.m_hasCameras = 1;
  doc_.m_hasAnnotations = 1;
  // t = 4, u = 2: camera at 14, TTRS at 19, drawing at 24, w = 32.
  const int written = doc_.WriteProductDataContainer();
  Bytes out = Output();
  // A refusal returns -1, which the cast turns into a huge value, so the test ends here before it
  // indexes any entry.
  ASSERT_EQ(static_cast<std::size_t>(written), out.size());
  auto entries = Entries(out, 9);
  EXPECT_EQ(entries[1].name, "CATCameraContainer");
  EXPECT_EQ(entries[1].ordinal, 2u);
  EXPECT_EQ(entries[2].name, "CATTTRSCont");
  EXPECT_EQ(entries[2].leading, 19u);
  EXPECT_EQ(entries[3].leading, 24u);
  EXPECT_EQ(entries[3].a, 5u);
  EXPECT_EQ(entries[3].ordinal, 3u);
  EXPECT_EQ(entries[4].leading, 32u);
  EXPECT_EQ(entries[8].name, "CATDrwDefaultCont");
  EXPECT_EQ(entries[8].leading, 52u);
  EXPECT_EQ(entries[8].identifier, IdBytes("6A678A5B00001E8C5A1000FA00000C63"));
  std::size_t at = 96 + 96 + 88 + 88 + 88 + 88 + 88 + 88 + 96;
  // With the drawing entry at 24, the two large records follow the rule of the part layout: 24 +
  // 33 = 57 and 24 + 38 = 62.
  EXPECT_EQ(ReadLE32(out, at), 57u);
  at += 6371 * 8;
  EXPECT_EQ(ReadLE32(out, at), 62u);
  at += 1084 * 8;
  // CATStdCont comes behind the large records here, not among the leading entries as in a part.
  // Slicing from its start lets Entries read it as the first entry.
  auto std = Entries(Slice(out, at, out.size() - at), 1);
  EXPECT_EQ(std[0].name, "CATStdCont");
  EXPECT_EQ(std[0].leading, 67u);
  EXPECT_EQ(std[0].ordinal, 9u);
  // The entry of 88 bytes must end the stream, so nothing may follow it.
  EXPECT_EQ(at + 88, out.size());
}
