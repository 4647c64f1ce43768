/*
 * Checks the builders of the part and product containers by size and, where the layout matters, by
 * exact bytes. The StorageStreamsTest cases cover the shared pieces: storage property, storage
 * block and property-set stream. The PartContainersTest cases then build containers on a
 * CCatiaV5File and check sizes made up of those pieces, so a change to one piece shows in both
 * groups. Most results are hex text and pass through Bytes or ToBytes first, while the CStdCont
 * records are raw binary strings measured directly. Release index, document kind and option flags
 * have to be set before the build call they are meant to affect.
 */
#include <gtest/gtest.h>

#include "core/containers/PartContainers.h"
#include "core/containers/StorageStreams.h"
#include "core/document/CatiaV5File.h"
#include "core/output/HexText.h"
#include "tests/TestSupport.h"

namespace {

// Two hex digits make one byte, so lengths in these tests are half the string length.
std::size_t Bytes(const std::string& hex) { return hex.size() / 2; }

test::Bytes ToBytes(const std::string& hex) {
  test::Bytes out(hex.size() / 2);
  HexToBytes(hex, out.data(), out.size());
  return out;
}

test::Bytes Text(const std::string& text) { return test::Bytes(text.begin(), text.end()); }

test::Bytes Cat(std::initializer_list<test::Bytes> parts) {
  test::Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A name in 16-bit big-endian units with its terminator.
test::Bytes Units(const std::string& name, bool property) {
  test::Bytes out;
  // Only a property name gets the two bytes in front. CATStorageProperty then takes 2 + 36 + 2 =
  // 40 bytes, the length the storage block states before it.
  if (property) out = test::B({0x00, 0x03});
  for (char c : name) {
    out.push_back(0);
    out.push_back(static_cast<std::uint8_t>(c));
  }
  out.push_back(0);
  out.push_back(0);
  return out;
}

}  // namespace

TEST(StorageStreamsTest, StoragePropertyStreamForms) {
  auto id = IdentifierBytes("F04075B5 0000052C 4163D934 0000028C");
  std::string raw = StoragePropertyStream("CATBRepModeContainer", "CATBRepModeContainer", id, false, 9);
  std::string octet = StoragePropertyStream("CATBRepModeContainer", "CATBRepModeContainer", id, true, 9);
  EXPECT_EQ(Bytes(raw), 266u);
  EXPECT_EQ(Bytes(octet), 326u);
  // The name is stored twice, so ten characters fewer save 20 bytes: 266 - 20 = 246.
  EXPECT_EQ(Bytes(StoragePropertyStream("CATStdCont", "CATStdCont", id, false, 9)), 246u);
  // From V5-6R2015 on the saved files begin every storage property with 4D;
  // nothing else changes.
  std::string later = StoragePropertyStream("CATBRepModeContainer", "CATBRepModeContainer", id, false, 15);
  // Two characters of hex text are the first byte; the form used at index 9 begins with 4E.
  EXPECT_EQ(later.substr(0, 2), "4D");
  EXPECT_EQ(later.substr(2), raw.substr(2));

  test::Bytes bytes = ToBytes(raw);
  test::Bytes head = Cat({test::B({0x4E, 17, 0, 0, 0}), Text("DASSAULT-SYSTEMES"), test::B({5, 0, 0, 0}),
                          Text("CATIA"), test::B({6, 0, 0, 0}), Text("041803"), test::B({0x50})});
  // Zeros fill the head up to byte 126, where the tagged values begin.
  head.resize(126, 0);
  // A length byte precedes each value: 0x12 for the 18 characters of CATStorageProperty, 0x10 for
  // the 16 of CATUnicodeString, 20 for each name, 0x10 for the identifier and 0x08 for the closing
  // text. A name of another length changes its length byte too.
  test::Bytes expected = Cat({head, test::B({0x34, 0x12}), Text("CATStorageProperty"),
                              test::B({0x80, 0x01, 0, 0, 0, 0, 0x22, 0x0C, 0, 0, 0, 0x34, 0x01, 0x03, 0x00, 0x34, 0x10}),
                              Text("CATUnicodeString"), test::B({0xA0, 0x02, 0, 0, 0, 0, 0x34, 20}),
                              Text("CATBRepModeContainer"), test::B({0x9F, 0xA0, 0x02, 0, 0, 0, 0, 0x34, 20}),
                              Text("CATBRepModeContainer"), test::B({0x9F, 0x3B, 0x10}),
                              test::Bytes(id.begin(), id.end()), test::B({0x9F, 0x36, 0x08}), Text("FINJPL  ")});
  EXPECT_EQ(bytes, expected);

  // The octet form writes each identifier byte as 3B 01 and the byte.
  test::Bytes octetBytes = ToBytes(octet);
  test::Bytes tail = octetBytes;
  // Keeps the last 60 bytes: 16 identifier bytes at 3 each, two 9F, and the 10 bytes of the
  // closing value.
  tail.erase(tail.begin(), tail.end() - (48 + 2 + 10));
  EXPECT_EQ(test::Bytes(tail.begin(), tail.begin() + 3), test::B({0x3B, 0x01, 0xF0}));
  EXPECT_EQ(test::Bytes(tail.begin() + 48, tail.begin() + 52), test::B({0x9F, 0x9F, 0x36, 0x08}));
}

TEST(StorageStreamsTest, StorageBlockOfTheBRepModeContainer) {
  std::string block = StorageBlock(29, {{31, "CATStorageProperty"}, {30, "Cont_f04075b5_52c_4163d934_28c"}});
  // Lengths are big-endian and include their own heads: 14 + 40 = 54 and 14 + 62 = 76 for the
  // entries, and 12 + 54 + 76 = 142 for the block.
  test::Bytes expected = Cat({test::B({0, 0, 0, 142, 0, 0, 0, 29, 0, 0, 0, 2}),
                              test::B({0, 0, 0, 54, 0, 0, 0, 31, 0, 2, 0, 0, 0, 40}),
                              Units("CATStorageProperty", true),
                              test::B({0, 0, 0, 76, 0, 0, 0, 30, 0, 2, 0, 0, 0, 62}),
                              Units("Cont_f04075b5_52c_4163d934_28c", false)});
  EXPECT_EQ(ToBytes(block), expected);
}

TEST(StorageStreamsTest, PropertySetsStream) {
  std::string stream = PropertySetsStream({14, 3});
  // The head is 50 bytes long and ends with the number of entries. Each entry adds 8 bytes and as
  // many zeros as its length, so {14, 3} gives 50 + 22 + 11 = 83.
  test::Bytes expected = Cat({test::B({0x01, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0F, 0x00}), Text("CATProjectFlags"),
                              test::B({0x01, 0, 0, 0, 0x0C, 0}), Text("ProjectFlags"), test::B({12, 0, 0, 0, 2, 0, 0, 0}),
                              test::B({13, 0, 0, 0, 14, 0, 0, 0}), test::Bytes(14, 0),
                              test::B({13, 0, 0, 0, 3, 0, 0, 0}), test::Bytes(3, 0)});
  EXPECT_EQ(ToBytes(stream), expected);
}

TEST(PartContainersTest, BRepModeSizesByRelease) {
  // The 266-byte storage property that V5R19 and later save
  // (structure-real-vs-ours.md, "CATPart, release index 9") and the 142-byte
  // storage block, below release index 10 too.
  for (auto [release, size] : {std::pair{0, 408u}, std::pair{9, 408u}, std::pair{10, 408u}}) {
    CCatiaV5File doc;
    doc.m_releaseIndex = release;
    CBRepMode container;
    EXPECT_EQ(container.BuildContent(doc), 0);
    EXPECT_EQ(Bytes(container.m_content), size) << release;
    // Building also registers the container in the document, and the lookup returns the address of
    // this same object.
    EXPECT_EQ(doc.FindContainer(ContainerRegistry::Feature, kBRepModeContainer), &container);
  }
}

TEST(PartContainersTest, PartSpecContainer) {
  CCatiaV5File doc;
  doc.m_releaseIndex = 7;
  doc.m_idC = "0123456789abcdef0123456789abcdef";
  doc.m_idTextC = "1234567_89abcdef_1234567_89ab";
  // Cut from 29 to 25 characters, the length of the identifier text after Cont_ in the storage
  // block test. The block sizes below depend on it, as each character of a name takes two bytes.
  doc.m_idTextC.resize(25);
  {
    CPartSPEC container;
    container.BuildContent(doc);
    // 246 bytes as V5R19 saves it (structure-real-vs-ours.md, "CATPart, release index 9").
    EXPECT_EQ(Bytes(container.m_storageProperty), 246u);
    // Release index 7 has 17 entries: 50 + 17 * 8 + 187 = 373.
    EXPECT_EQ(Bytes(container.m_propertySets), 373u);
    EXPECT_EQ(Bytes(container.m_storageBlock), 190u);
  }
  doc.m_selectionSetContainerFlag = 1;
  CPartSPEC container;
  container.BuildContent(doc);
  test::Bytes block = ToBytes(container.m_storageBlock);
  // The selection sets add one entry of 76 bytes, the size of a 30-character name: 190 + 76 = 266.
  ASSERT_EQ(block.size(), 266u);
  // Bytes 4 to 7 hold the storage's own number, and bytes 16 to 19 the number of its first entry.
  EXPECT_EQ(test::Bytes(block.begin() + 4, block.begin() + 8), test::B({0, 0, 0, 15}));
  EXPECT_EQ(test::Bytes(block.begin() + 16, block.begin() + 20), test::B({0, 0, 0, 38}));

  struct Entries {
    int release;
    std::size_t bytes;
  };
  // 50 bytes of head, 8 per entry, entry lengths 39, 9 x 7, 8, 8, 9, then 10.
  for (auto e : {Entries{6, 50 + 12 * 8 + 137}, Entries{8, 50 + 18 * 8 + 197}, Entries{10, 50 + 20 * 8 + 217}}) {
    doc.m_releaseIndex = e.release;
    CPartSPEC c;
    c.BuildContent(doc);
    EXPECT_EQ(Bytes(c.m_propertySets), e.bytes) << e.release;
    EXPECT_EQ(Bytes(c.m_storageProperty), 246u);
  }
}

TEST(PartContainersTest, MaterialAndCameraNumbersFollowTheOptionalContainers) {
  CCatiaV5File doc;
  doc.m_selectionSetContainerFlag = 1;
  doc.m_materialContainerFlag = 1;
  CMaterialCont material;
  material.BuildContent(doc);
  test::Bytes block = ToBytes(material.m_storageBlock);
  ASSERT_EQ(block.size(), 180u);
  // Bytes 7 and 19 are the low bytes of the storage number and of the first entry's number, enough
  // for values below 256.
  EXPECT_EQ(block[7], 38);
  EXPECT_EQ(block[19], 42);
  CCameraCont camera;
  camera.BuildContent(doc);
  block = ToBytes(camera.m_storageBlock);
  ASSERT_EQ(block.size(), 190u);
  // Both numbers are 4 above the material's, since the material container comes first.
  EXPECT_EQ(block[7], 42);
  EXPECT_EQ(block[19], 46);
  // Always the octet form: 246 + (18 - 10) + (6 - 10) + 60.
  EXPECT_EQ(Bytes(camera.m_storageProperty), 310u);
  // The 12-byte camera entry every saved file holds (constant-blocks-real-files.md,
  // "Property-set entries and project streams").
  EXPECT_EQ(Bytes(camera.m_propertySets), 50u + 8 + 12);
}

TEST(PartContainersTest, AnnotationContainerOfAPart) {
  // 306 is 246 + 60, the octet form, which this container has at index 6 though CPartSPEC has the
  // shorter form there. The property sets grow by 22 bytes at index 7, which is the size of one
  // more entry of length 14: 8 + 14.
  for (auto [release, property, sets] : {std::tuple{6, 306u, 72u}, std::tuple{7, 246u, 94u}}) {
    CCatiaV5File doc;
    doc.m_releaseIndex = release;
    CDrwSPEC container;
    container.BuildContent(doc);
    EXPECT_EQ(Bytes(container.m_storageProperty), property);
    EXPECT_EQ(Bytes(container.m_propertySets), sets);
    // In a part this container has no storage block; a product gets one, as the offsets test
    // shows.
    EXPECT_TRUE(container.m_storageBlock.empty());
  }
}

TEST(PartContainersTest, StandardContainerRecords) {
  CCatiaV5File doc;
  CStdCont container;
  container.BuildValueRecords(doc);
  EXPECT_EQ(container.m_std.size(), 61u);
  EXPECT_EQ(container.m_enm.size(), 8u);
  EXPECT_EQ(container.m_typ.size(), 267u);
  EXPECT_EQ(container.m_val.size(), 149u);
  // The content is as long as the four records together: 61 + 8 + 267 + 149 = 485.
  EXPECT_EQ(container.m_content.size(), 485u);
  // The explicit length is needed because the text contains zero bytes, at which a plain literal
  // would end.
  EXPECT_EQ(container.m_std.substr(0, 12), std::string("_STD\x01\0\0\0\x01\0\0\0", 12));
  container.BuildLayersRecord(doc);
  // Each name follows its length as a little-endian number: 0x1D for 29 characters and 0x08 for
  // CATLayer.
  EXPECT_EQ(container.m_layersRecord,
            std::string("\x1D\0\0\0CATStdLayersAndFilters.Layers\x01\x08\0\0\0CATLayer\x01\0\0\0\0\x4E", 52));
  container.BuildLayersFiltersRecord(doc);
  EXPECT_EQ(container.m_layersFiltersRecord.size(), 66u);
  EXPECT_EQ(doc.FindContainer(ContainerRegistry::Feature, kStdContainer), &container);
  // The 59-byte current-layer record, the 246-byte CATStdCont storage property
  // that V5R19 and later save (structure-real-vs-ours.md, "CATPart, release
  // index 9") and the 142-byte storage block, below release index 10 too.
  for (auto [release, size] : {std::pair{0, 447u}, std::pair{9, 447u}, std::pair{10, 447u}}) {
    doc.m_releaseIndex = release;
    // The same object is built again on each pass, so the call has to replace the earlier blocks;
    // appending would give 894 bytes on the second pass.
    container.BuildContainerBlocks(doc);
    EXPECT_EQ(container.m_containerBlocks.size(), size);
  }
  EXPECT_EQ(container.m_containerBlocks.substr(0, 40), std::string("\x24\0\0\0CATStdLayersAndFilters.Current.Layer", 40));
  CCatiaV5File product;
  product.m_documentKind = kDocumentKindProduct;
  CStdCont productContainer;
  productContainer.BuildContainerBlocks(product);
  EXPECT_EQ(productContainer.m_containerBlocks.size(), 449u);
}

TEST(PartContainersTest, ProductOffsets) {
  CCatiaV5File doc;
  doc.m_documentKind = kDocumentKindProduct;
  EXPECT_EQ(ProductContainerOffset(doc), 0);
  doc.m_hasCameras = doc.m_hasSections = 1;
  doc.m_hasScenes = 1;
  doc.m_releaseIndex = 2;
  // Cameras and sections add 4 each and scenes add 11 at index 2, which makes 19. At index 3
  // scenes add 8, which makes 16.
  EXPECT_EQ(ProductContainerOffset(doc), 19);
  doc.m_releaseIndex = 3;
  EXPECT_EQ(ProductContainerOffset(doc), 16);
  CDrwSPEC drw;
  drw.BuildContent(doc);
  test::Bytes block = ToBytes(drw.m_storageBlock);
  ASSERT_EQ(block.size(), 582u);
  // The storage number is 15 plus the product offset, so an option that moves the offset moves
  // this number as well.
  EXPECT_EQ(block[7], 16 + 15);
  EXPECT_EQ(Bytes(drw.m_storageProperty), 246u);
}
