// Storage blocks of the new-scene and section containers and the camera
// container's property block: the pieces in their order, the buffer places,
// the stream numbers by presence flags.
#include <gtest/gtest.h>

#include <string>

#include "SessionSupport.h"
#include "core/containers/StorageStreams.h"
#include "core/document/CatiaV5File.h"
#include "core/output/HexText.h"
#include "product/CatV5Product.h"
#include "product/ViewStorage.h"

namespace {

// Compares the storage blocks and stream directories built for product containers with expected
// hex text, two digits per byte. The helpers and constants assemble that text, and the tests then
// go from stream numbers through the container buffers to the bytes in the written file. Presence
// flags on the product select the stream numbers, so they must be set before a container is built.
// Containers register themselves with the product while they live, and the tests check that this
// entry goes away with them.
std::string Ascii(const std::string& text) {
  std::string hex;
  for (char c : text) AppendHexByte(static_cast<std::uint8_t>(c), hex);
  return hex;
}

std::string U16(int value) {
  std::string hex;
  AppendHexU16(static_cast<std::uint16_t>(value), hex);
  return hex;
}

// Must stay above the block constants that append it: constants in one source file are initialized
// in the order they are defined.
const std::string kOwner = Ascii(kStorageOwner);

// Common start of the new-scene and section storage blocks. The 168 digits stand for 84 zero
// bytes.
const std::string kHead = "4E11000000" "4441535341554C542D53595354454D4553" "05000000" "4341544941" "06000000"
                          "303431383033" "50" + std::string(168, '0') +
                          "3412" "43415453746F7261676550726F7065727479" "800100000000";

const std::string kNewSceneStorage =
    kHead + "220C000000" "34010300" "3410" "434154556E69636F6465537472696E67" "A00200000000"
            "3414" "4341544E65775363656E65436F6E7461696E6572" "9F" "A00200000000"
            "3414" "4341544E65775363656E65436F6E7461696E6572" "9F"
            "3B10" "7274EC3A000003F84A4DEF3A00000402" "9F" "3608" + kOwner;

std::string SectionStorage() {
  std::string hex = kHead + "2201000000" "2203000000" "00" "3410" "434154556E69636F6465537472696E67" "A00200000000"
                            "3410" "636F6E7473656374696F6E706C616E65" "9F" "A00200000000"
                            "3410" "636F6E7473656374696F6E706C616E65" "9F" "00"
                            "340D" "4341544F637465744172726179" "E00300000000" "2210000000";
  // Sixteen single bytes, each behind its own 3B01, take 48 bytes. The new-scene block instead
  // puts one 3B10 before its sixteen bytes, which takes 18.
  for (const char* b : {"22", "58", "61", "54", "00", "00", "09", "3C", "47", "20", "35", "BE", "00", "00", "04", "E1"})
    hex += std::string("3B01") + b;
  return hex + "9F9F" "3608" + kOwner;
}

const std::string kProjectFlags =
    "010100010000000F0043415450726F6A656374466C616773010000000C0050726F6A656374466C6167730C000000010000000D0000000A"
    "000000BC02151D08617663676A";

// The directory opens with its own size, 0xBE = 190 bytes, then the first stream number b. The
// three entries that follow count down, b + 3, b + 2, b + 1, with the container's own entry last.
std::string Directory(int b, const std::string& containerEntry) {
  return "000000BE000000" + U16(b) + "00000300000030000000" + U16(b + 3) +
         "0200000022000300430041005400500072006F007000650072007400790053006500740073000000000036000000" +
         U16(b + 2) +
         "0200000028000300430041005400530074006F007200610067006500500072006F0070006500720074007900000000004C000000" +
         U16(b + 1) + containerEntry;
}

const std::string kNewSceneEntry =
    "020000003E0043006F006E0074005F00370032003700340065006300330061005F003300660038005F003400610034006400650066003300"
    "61005F0034003000320000";
const std::string kSectionEntry =
    "020000003E0043006F006E0074005F00320032003500380036003100350034005F003900330063005F003400370032003000330035006200"
    "65005F0034006500310000";

class NamedViewStorageTest : public test::SessionTest {
protected:
  // Built on first use and then kept for the whole test, so flags and registered containers carry
  // over from one step to the next.
  CCatV5Product& Product() {
    if (!product) product = std::make_unique<CCatV5Product>(out.File("s.CATProduct").c_str(), K7R_V5R20, false,
                                                            false, nullptr, false);
    return *product;
  }
  std::unique_ptr<CCatV5Product> product;
};

// Guards the hand-typed constants themselves: a dropped digit shows up here as a wrong length,
// before the content comparisons have to be searched for it.
TEST_F(NamedViewStorageTest, BlockSizes) {
  EXPECT_EQ(kNewSceneStorage.size(), 2u * 266);
  EXPECT_EQ(SectionStorage().size(), 2u * 318);
  EXPECT_EQ(kProjectFlags.size(), 2u * 68);
  EXPECT_EQ(Directory(15, kNewSceneEntry).size(), 2u * 190);
}

TEST_F(NamedViewStorageTest, StreamNumbersByPresenceFlags) {
  CCatV5Product& p = Product();
  struct Case {
    int namedViews, materials, sections;
    int newScene, section;
  };
  // In these cases each set flag moves the new-scene number up by 4 from 15: all three give 15 +
  // 12 = 27. The section number starts at 11 and moves only for named views and materials, so all
  // three give 11 + 8 = 19.
  const Case cases[] = {
      {0, 0, 0, 15, 11}, {1, 0, 1, 23, 15}, {0, 1, 1, 23, 15}, {1, 1, 1, 27, 19}, {0, 0, 1, 19, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.newScene);
    p.m_hasNamedViews = static_cast<std::uint8_t>(c.namedViews);
    p.m_hasMaterials = static_cast<std::uint8_t>(c.materials);
    p.m_hasSections = static_cast<std::uint8_t>(c.sections);
    EXPECT_EQ(catv5::product::NewSceneStreamNumber(p), c.newScene);
    EXPECT_EQ(catv5::product::SectionStreamNumber(p), c.section);
  }
  // Scenes only: 15, 18, 17, 16; with named views and sections: 23, 26, 25, 24.
  EXPECT_EQ(catv5::product::ContainerStreamDirectory(15, "Cont_7274ec3a_3f8_4a4def3a_402"),
            Directory(15, kNewSceneEntry));
  EXPECT_EQ(catv5::product::ContainerStreamDirectory(23, "Cont_7274ec3a_3f8_4a4def3a_402"),
            Directory(23, kNewSceneEntry));
  EXPECT_EQ(catv5::product::ContainerStreamDirectory(15, "Cont_22586154_93c_472035be_4e1"),
            Directory(15, kSectionEntry));
}

TEST_F(NamedViewStorageTest, NewSceneAndSectionContainers) {
  CCatV5Product& p = Product();
  p.m_hasNamedViews = 1;
  p.m_hasSections = 1;
  {
    CProductNewScene scene;
    ASSERT_EQ(scene.BuildContent(p), 0);
    // The registry holds the address of this very object, not a copy, which is why the scope
    // around it matters for the check after the block.
    EXPECT_EQ(p.FindContainer(ContainerRegistry::Feature, kProductNewSceneContainer), &scene);
    const std::string& buffer = scene.Buffer();
    // Three pieces, each followed by one more character: 380 + 1 + 532 + 1 + 136 + 1 = 1051. The
    // directory comes first here, whereas the section buffer begins with its storage block.
    ASSERT_EQ(buffer.size(), 1051u);
    EXPECT_EQ(buffer.substr(0, 380), Directory(23, kNewSceneEntry));
    EXPECT_EQ(buffer.substr(381, 532), kNewSceneStorage);
    EXPECT_EQ(buffer.substr(914, 136), kProjectFlags);
    EXPECT_EQ(buffer[380], '\0');
    EXPECT_EQ(buffer[913], '\0');
    // The property block has its own order, storage, flags, directory, whatever the places in the
    // buffer.
    EXPECT_EQ(catv5::product::PropertyBlockHex(scene),
              kNewSceneStorage + kProjectFlags + Directory(23, kNewSceneEntry));
  }
  EXPECT_EQ(p.FindContainer(ContainerRegistry::Feature, kProductNewSceneContainer), nullptr);
  // Set only now, so that the new-scene number above stays 23 (named views and sections) while the
  // section number becomes 11 + 4 + 4 = 19.
  p.m_hasMaterials = 1;
  CProductSectionCont section;
  ASSERT_EQ(section.BuildContent(p), 0);
  EXPECT_EQ(p.FindContainer(ContainerRegistry::Feature, kProductSectionContainer), &section);
  const std::string& buffer = section.Buffer();
  ASSERT_EQ(buffer.size(), 1155u);
  EXPECT_EQ(buffer.substr(0, 636), SectionStorage());
  EXPECT_EQ(buffer.substr(637, 136), kProjectFlags);
  EXPECT_EQ(buffer.substr(774, 380), Directory(19, kSectionEntry));
  EXPECT_EQ(catv5::product::PropertyBlockHex(section), SectionStorage() + kProjectFlags + Directory(19, kSectionEntry));
}

// The camera block: 572 bytes, storage property, property sets (the 12-byte entry), storage
// block; the running length takes the content as well.
TEST_F(NamedViewStorageTest, PropertyBlocksAreWrittenWhole) {
  CCatV5Product& p = Product();
  struct Case {
    int (*write)(CCatV5Product&, std::uint32_t);
    int bytes;
    int number;  // the container's registry number
  };
  // The order counts: the offset into the file further down assumes that the camera block is
  // written first and the other two after it.
  const Case cases[] = {
      {catv5::product::WriteCameraContainerBlock, 572, kProductCameraContainer},
      {catv5::product::WriteSectionContainerBlock, 576, kProductSectionContainer},
      {catv5::product::WriteNewSceneContainerBlock, 524, kProductNewSceneContainer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const std::uint32_t before = p.m_runningLength;
    const long start = std::ftell(p.m_output);
    // The 100 stands for a content length. It is added to the running length, but only the block's
    // own bytes reach the file.
    EXPECT_EQ(c.write(p, 100), c.bytes);
    EXPECT_EQ(p.m_runningLength, before + 100 + static_cast<std::uint32_t>(c.bytes));
    EXPECT_EQ(std::ftell(p.m_output) - start, c.bytes);
    // The container built for the block is gone with it: the registry keeps no pointer to it.
    EXPECT_EQ(p.FindContainer(ContainerRegistry::Feature, c.number), nullptr);
  }
  // The product still has the file open, so buffered bytes must be flushed before the file is read
  // by its path.
  std::fflush(p.m_output);
  const test::Bytes file = test::ReadBytes(out.File("s.CATProduct"));
  ASSERT_GE(file.size(), 572u);
  // The camera block opens with its storage property (0x4E and the length 17
  // of DASSAULT-SYSTEMES) and ends with the directory of stream 11.
  const std::size_t at = file.size() - 576 - 524 - 572;
  EXPECT_EQ(file[at], 0x4E);
  EXPECT_EQ(file[at + 1], 0x11);
  // The directory starts after 310 + 70 bytes, and 192 more complete the 572. Its size and stream
  // number are 32-bit values with the high byte first, so the low bytes lie at 3 and 7.
  EXPECT_EQ(file[at + 310 + 70], 0x00);
  EXPECT_EQ(file[at + 310 + 70 + 3], 0xC0);  // 192 bytes
  EXPECT_EQ(file[at + 310 + 70 + 7], 11);
  // Runs after the file was read into memory, so whatever it writes cannot shift the offsets used
  // above.
  EXPECT_GT(p.WriteCameraStartupGroup(), 0);
  EXPECT_EQ(p.FindContainer(ContainerRegistry::Feature, kProductCamStUpContainer), nullptr);
}

}  // namespace
