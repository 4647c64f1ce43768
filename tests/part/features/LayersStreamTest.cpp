/*
 * Checks the default layers and filters a part receives, then turns the set-up objects into a spec
 * stream. Small byte builders assemble the expected output, so each layout can be compared piece
 * by piece with the strings held in the part or with the finished stream. The layer tests work on
 * a part's state before and after BuildLayersAndFilters, where the order of earlier calls decides
 * what the lists hold. The stream tests hand objects and a matching release index to
 * BuildSpecStream, which reports success with a positive result.
 */
#include "tests/part/features/SetupFixture.h"

#include "core/containers/PartContainers.h"
#include "part/SpecStream.h"

using namespace setup_test;
using test::B;
using test::Bytes;

namespace {

Bytes Ascii(const std::string& text) { return Bytes(text.begin(), text.end()); }
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// Reads two digits per byte, so "86FE" gives 0x86, 0xFE. The bound i + 1 < size drops an unpaired
// last digit, and empty text gives no bytes.
Bytes Hex(const std::string& hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}
// The length byte counts itself: "OwnerName" has 9 characters and is preceded by 10. The sum has
// to fit in one byte.
Bytes Inline(const std::string& text) { return Cat({B({static_cast<int>(text.size() + 1)}), Ascii(text)}); }
// Here the length is four bytes, low byte first, and excludes itself: "CATLayer" starts with 8, 0,
// 0, 0. Only the low 16 bits are filled in, so texts must stay below 65536 bytes.
Bytes Counted(const std::string& text) {
  const auto n = static_cast<int>(text.size());
  return Cat({B({n & 0xFF, (n >> 8) & 0xFF, 0, 0}), Ascii(text)});
}
Bytes AsBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

}  // namespace

TEST_F(SetupTest, DefaultLayersFiltersAndKeptBlocks) {
  for (int r : {0, 10}) {
    auto part = SetUpPart(r, 2);
    // Raised beforehand so that the check after the call proves that BuildLayersAndFilters clears
    // it.
    part->m_swap = 1;
    EXPECT_EQ(part->BuildLayersAndFilters(), 0);
    EXPECT_EQ(part->m_swap, 0);
    // ASSERT rather than EXPECT, because the loop below indexes both entries and must not run on a
    // shorter list.
    ASSERT_EQ(part->m_layers.size(), 2u);
    const char* layerNames[2] = {"", "Basic geometry"};
    for (int i = 0; i < 2; ++i) {
      const FilterRecord& layer = part->m_layers[i];
      EXPECT_EQ(layer.typeName, "CATStdLayersAndFilters.CATLayer");
      EXPECT_EQ(layer.typeName.size(), 31u);
      EXPECT_EQ(LayerNumber(layer), i);
      EXPECT_EQ(LayerName(layer), layerNames[i]);
      ASSERT_EQ(layer.attributes.size(), 2u);
      for (const FilterAttribute& a : layer.attributes) {
        EXPECT_EQ(a.present, 1);
        EXPECT_EQ(a.valueCount, 1);
        EXPECT_EQ(a.secondCount, 1);
        EXPECT_EQ(a.typeCode, a.name == "Number" ? 3 : 18);
      }
    }
    ASSERT_EQ(part->m_filters.size(), 3u);
    const char* filterNames[3] = {"None", "All", "Current"};
    const char* filterValues[3] = {"", "*", "$"};
    for (int i = 0; i < 3; ++i) {
      const FilterRecord& filter = part->m_filters[i];
      EXPECT_EQ(filter.typeName, "CATStdLayersAndFilters.CATLayersFilter");
      EXPECT_EQ(filter.typeName.size(), 38u);
      ASSERT_EQ(filter.attributes.size(), 2u);
      EXPECT_EQ(filter.attributes[0].name, "Name");
      EXPECT_EQ(filter.attributes[0].text, filterNames[i]);
      EXPECT_EQ(filter.attributes[0].typeCode, 18);
      EXPECT_EQ(filter.attributes[1].name, "Value");
      EXPECT_EQ(filter.attributes[1].text, filterValues[i]);
    }
    // The kept blocks: value records (61 + 8 + 267 + 149), layers and layers-filters records.
    EXPECT_EQ(part->m_stdValueRecords.size(), 485u);
    const Bytes values = AsBytes(part->m_stdValueRecords);
    // The 61 bytes are 4 for the tag, 8 for the two numbers, 4 + 22 for the first counted text and
    // 4 + 19 for the second. The next block therefore starts at offset 61.
    EXPECT_EQ(Bytes(values.begin(), values.begin() + 61),
              Cat({Ascii("_STD"), B({1, 0, 0, 0, 1, 0, 0, 0}), Counted("CATStdLayersAndFilters"),
                   Counted("CATLayersAndFilters")}));
    EXPECT_EQ(Bytes(values.begin() + 61, values.begin() + 69), Cat({Ascii("_ENM"), B({0, 0, 0, 0})}));
    // Size by parts: 4 + 29 for the first text, 1 separate byte, 4 + 8 for the second text and 6
    // closing bytes, 52 in all.
    EXPECT_EQ(AsBytes(part->m_stdLayersRecord),
              Cat({Counted("CATStdLayersAndFilters.Layers"), B({1}), Counted("CATLayer"), B({1, 0, 0, 0, 0, 0x4E})}));
    EXPECT_EQ(part->m_stdLayersRecord.size(), 52u);
    // Same layout as the layers record with longer texts: 4 + 36, 1, 4 + 15 and 6 make 66.
    EXPECT_EQ(AsBytes(part->m_stdLayersFiltersRecord),
              Cat({Counted("CATStdLayersAndFilters.LayersFilters"), B({1}), Counted("CATLayersFilter"),
                   B({1, 0, 0, 0, 0, 0x4E})}));
    EXPECT_EQ(part->m_stdLayersFiltersRecord.size(), 66u);
    // The set-up's own container is gone from the registry with it.
    EXPECT_EQ(part->FindContainer(ContainerRegistry::Feature, kStdContainer), nullptr);
    // A layer call with 1 adds no record; the defaults are not added twice.
    part->AddLayer(1, nullptr);
    EXPECT_EQ(part->m_layers.size(), 2u);
    EXPECT_EQ(part->AddDefaultLayers(), -1);
    EXPECT_EQ(part->AddDefaultFilters(), -1);
    EXPECT_EQ(part->m_layers.size(), 2u);
    EXPECT_EQ(part->m_filters.size(), 3u);
  }
}

TEST_F(SetupTest, ADefaultBodyLayerComesAfterTheDefaultLayers) {
  auto part = NewPart(2, 2);
  // Has to be set before BuildPartSpec, which already adds a layer for it. BuildLayersAndFilters
  // then puts 0 and 1 in front, so layer 5 moves from index 0 to index 2.
  part->m_defaultBodyProps.layer = 5;
  part->BuildPartSpec();
  ASSERT_EQ(part->m_layers.size(), 1u);
  EXPECT_EQ(part->BuildLayersAndFilters(), 0);
  ASSERT_EQ(part->m_layers.size(), 3u);
  EXPECT_EQ(LayerNumber(part->m_layers[0]), 0);
  EXPECT_EQ(LayerNumber(part->m_layers[1]), 1);
  EXPECT_EQ(LayerNumber(part->m_layers[2]), 5);
  EXPECT_EQ(Rows(Entry(*part, 9).Properties)[3], "VPGlobal|8EEA84040500");
}

// The whole set-up serialises at every release (the type table of the newer
// layouts must match the type rows exactly).
TEST_F(SetupTest, TheSetUpObjectsSerialiseAtEveryRelease) {
  for (int bodyType : {1, 2}) {
    for (int r = 0; r <= 18; ++r) {
      SCOPED_TRACE("release " + std::to_string(r) + " body type " + std::to_string(bodyType));
      auto part = SetUpPart(r, bodyType);
      SpecStreamOptions options;
      options.releaseIndex = r;
      std::vector<std::uint8_t> out;
      EXPECT_GT(BuildSpecStream(*part, part->m_partSpecObjects, options, out), 0);
    }
  }
}

TEST_F(SetupTest, DefaultValuesBagStreamBytesAtReleaseThree) {
  auto part = SetUpPart(3, 2);
  SpecObjectList one;
  // Object numbers start at 1, so index 9 is object 10, the number expected in the stream. The
  // move leaves a hollow entry in the part, which does no harm here because only the list "one" is
  // serialised.
  one.push_back(std::move(part->m_partSpecObjects[9]));
  SpecStreamOptions options;
  options.releaseIndex = 3;
  std::vector<std::uint8_t> out;
  ASSERT_GT(BuildSpecStream(*part, one, options, out), 0);
  const std::string descriptor =
      "2E000000110309DC64110000011E35DC47A1000000010700000005000944000000000C000000000000000000000400000000";
  const Bytes expected = Cat({
      Ascii("SPEC"), B({0x95, 0x82, 0xFE}),  // header of release index 3
      B({0x82}),                             // one object
      B({0x00}), Inline("DefaultValuesBag"), Hex("802D2A0000"), Hex("80FE724749"), Hex("8015234749"),
      Hex("802367598F"), B({0x00}),          // no stamp
      B({21, 0x00}), Hex("80FFFFFFFF"),      // flags, aggregate
      B({0xEA, 10, 0, 0, 0}),                // object 10
      B({0x81, 0xE5}), Hex(descriptor), Hex("86FE"),
      B({0x50}), Hex("FEFE"),                // data: slot 80
      B({0x84}), Inline("CreationDate"), Hex("81"), Inline("Identifier"), Hex("81"), Inline("OwnerName"), Hex("81"),
      B({0xFE}),
  });
  // Compares the complete stream, so a missing or surplus byte at the end fails as well.
  EXPECT_EQ(Bytes(out.begin(), out.end()), expected);
}
