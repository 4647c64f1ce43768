// The document loader on synthetic documents: the order of its steps and the
// failures that end it, the load modes, the level gate, the container dispatch
// with its options, the empty-CGR switch at level 12, the see-body lists and
// their lookups.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "catv5/reader/CC5Buffer.h"
#include "reader/file/CgmDecode.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/CgmRecords.h"
#include "tests/reader/file/CgmRecordFixtures.h"
#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileSeeBody.h"
#include "tests/reader/file/V5FileLoaderSupport.h"

using namespace test::load;
using test::v5::Bytes;
using test::v5::Stream;

namespace {

Bytes Le32(std::initializer_list<std::int32_t> words) {
  Bytes b;
  for (std::int32_t w : words)
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(w) >> (8 * k)));
  return b;
}

void AllOptions(V5FileContext& c) {
  c.ReadSpecifications = 1;
  c.ReadGeometry = 1;
  c.ReadGraphicProperties = 1;
  c.ReadAnnotations = 1;
  c.ReadMaterials = 1;
  c.ReadSelectionSets = 1;
}

// Every feature container kind once, after a geometry stream of that level.
std::vector<Box> EveryFeature(int level) {
  return {{"CGMGeom", Geometry(level)},
          {"CATPrtCont", GoodFeatures()},
          {"CATMaterialCont", GoodFeatures()},
          {"CATDrwCont", GoodFeatures()},
          {"CATTTRSCont", GoodFeatures()},
          {"CATProdCont", GoodFeatures()},
          {"contmeasure", GoodFeatures()},
          {"CATTechnoResultContainer", GoodFeatures()},
          {"CATCameraContainer", GoodFeatures()},
          {"CATSelSetsCont", GoodFeatures()},
          {"CATXDocLinkCont", GoodFeatures()},
          {"CameraStartupContainer", GoodFeatures()},
          {"CATMFBRP", Bytes(16, 7)},
          {"CATStdCont", Bytes(16, 7)}};
}

constexpr int Bit(int slot) { return 1 << slot; }
constexpr int kEveryFeatureSlot = Bit(0) | Bit(1) | Bit(2) | Bit(3) | Bit(6) | Bit(7) | Bit(8) | Bit(9) | Bit(10) |
                                  Bit(11) | Bit(12);

}  // namespace

// The dispatch table whole, in its order: the B-rep map and standards rows go
// to the document's readers, and are skipped for a document without them.
TEST(V5FileLoaderTest, DispatchTableRows) {
  const struct {
    const char* name;
    bool gate, gateOffInMode1;
    int options, loader;
  } expected[] = {
      {"CGMGeom", false, false, 0, kV5LoaderGeometry},
      {"CATSeeBodyCont", false, false, 0, kV5LoaderSeeBody},
      {"CATMFBRP", true, false, kV5NeedSpecifications, kV5LoaderBrepMap},
      {"CATPrtCont", true, false, kV5NeedSpecifications, kV5LoaderFeatures},
      {"CATMaterialCont", true, false, kV5NeedSpecifications | kV5NeedMaterials, kV5LoaderFeatures},
      {"CATDrwCont", true, true, kV5NeedAnnotations, kV5LoaderFeatures},
      {"CATTTRSCont", true, false, kV5NeedAnnotations, kV5LoaderFeatures},
      {"CATProdCont", true, true, 0, kV5LoaderFeatures},
      {"CATStdCont", true, false, kV5NeedSpecifications, kV5LoaderStandards},
      {"CATCGRCont", true, false, kV5NeedGraphics, kV5LoaderCgr},
      {"contmeasure", true, false, kV5NeedSpecifications, kV5LoaderFeatures},
      {"CATTechnoResultContainer", true, false, kV5NeedSpecifications, kV5LoaderFeatures},
      {"CATCameraContainer", true, false, kV5NeedSpecifications, kV5LoaderFeatures},
      {"CATSelSetsCont", true, false, kV5NeedSpecifications | kV5NeedSelectionSets, kV5LoaderFeatures},
      {"CATXDocLinkCont", true, false, kV5NeedSpecifications, kV5LoaderFeatures},
      {"CameraStartupContainer", true, false, kV5NeedSpecifications, kV5LoaderFeatures},
  };
  ASSERT_EQ(std::size(expected), std::size_t(kV5ContainerRowCount));
  for (int i = 0; i < kV5ContainerRowCount; ++i) {
    SCOPED_TRACE(expected[i].name);
    const V5FileContainerRow& row = kV5ContainerRows[i];
    EXPECT_STREQ(row.Name, expected[i].name);
    EXPECT_EQ(row.LevelGate, expected[i].gate);
    EXPECT_EQ(row.GateOffInMode1, expected[i].gateOffInMode1);
    EXPECT_EQ(row.Options, expected[i].options);
    EXPECT_EQ(row.Loader, expected[i].loader);
    EXPECT_EQ(V5FileFindContainerRow(row.Name), &row);
  }
  EXPECT_EQ(V5FileFindContainerRow("CATPrtcont"), nullptr);  // names compare exactly
  EXPECT_EQ(V5FileFindContainerRow(nullptr), nullptr);
  V5FileContext c;
  AllOptions(c);
  c.CgmLevel = 12;
  EXPECT_STREQ(V5FileContainerSkipReason("CATMFBRP", &c, nullptr, 0), "no B-rep map reader");
  EXPECT_STREQ(V5FileContainerSkipReason("CATStdCont", &c, nullptr, 0), "no standards reader");
  V5FileDocument d;
  d.ReadBrepMap = [](unsigned char**, int, V5FileContext*, void*) {};
  d.ReadStandards = [](unsigned char**, int, V5FileContext*, void*) {};
  EXPECT_EQ(V5FileContainerSkipReason("CATMFBRP", &c, &d, 0), nullptr);
  EXPECT_EQ(V5FileContainerSkipReason("CATStdCont", &c, &d, 0), nullptr);
  // No row is left without its reader but the CGR one of a document without a CGR reader.
  for (const V5FileContainerRow& row : kV5ContainerRows) EXPECT_NE(row.Loader, kV5LoaderNotYet) << row.Name;
  EXPECT_STREQ(V5FileContainerSkipReason("Unknown", &c, nullptr, 0), "no loader");
}

// Every feature row loads with all options set and a level of 8 or more; the
// rows whose readers come later leave nothing; below level 8 only the
// ungated rows run.
TEST(V5FileLoaderTest, LevelGateAndEveryFeatureRow) {
  for (int level : {7, 8, 12, 22}) {
    SCOPED_TRACE(level);
    Loaded x;
    AllOptions(x.c);
    ASSERT_EQ(x.Load(Streams(EveryFeature(level))), 0);
    EXPECT_EQ(x.c.CgmLevel, level);
    EXPECT_EQ(x.FilledSlots(), level < 8 ? 0 : kEveryFeatureSlot);
  }
}

// Each option that a row asks for, cleared alone, leaves that row's slot empty.
TEST(V5FileLoaderTest, OptionsOfEachRow) {
  const struct {
    const char* option;
    std::int32_t V5FileContext::*field;
    int emptySlots;
  } cases[] = {
      {"ReadSpecifications", &V5FileContext::ReadSpecifications,
       Bit(1) | Bit(6) | Bit(7) | Bit(8) | Bit(9) | Bit(10) | Bit(11) | Bit(12)},
      {"ReadMaterials", &V5FileContext::ReadMaterials, Bit(8)},
      {"ReadAnnotations", &V5FileContext::ReadAnnotations, Bit(2) | Bit(3)},
      {"ReadSelectionSets", &V5FileContext::ReadSelectionSets, Bit(10)},
      {"ReadGraphicProperties", &V5FileContext::ReadGraphicProperties, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.option);
    Loaded x;
    AllOptions(x.c);
    x.c.*k.field = 0;
    ASSERT_EQ(x.Load(Streams(EveryFeature(12))), 0);
    EXPECT_EQ(x.FilledSlots(), kEveryFeatureSlot & ~k.emptySlots);
  }
  // A document without a feature table reads no feature container.
  Loaded x;
  AllOptions(x.c);
  x.d.BlockTable = nullptr;
  ASSERT_EQ(x.Load(Streams(EveryFeature(12))), 0);
  EXPECT_EQ(x.FilledSlots(), 0);
}

// The CGR row: its gate and options, release CgmLevel - 2, a stream's bytes
// handed over once; its size is kept in CgrContSize.
TEST(V5FileLoaderTest, CgrRowGatesAndHandsOverOnce) {
  const Bytes cgr = {1, 2, 3, 4, 5};
  const struct {
    int level, graphics, geometry, graphicsOnly;
    bool handed;
  } cases[] = {
      {22, 1, 1, 0, true}, {22, 0, 1, 0, false}, {22, 1, 0, 0, false},
      {22, 0, 0, 1, true}, {7, 1, 1, 0, false},  {7, 0, 0, 1, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.level << " " << k.graphics << k.geometry << k.graphicsOnly);
    Loaded x;
    x.c.ReadGraphicProperties = k.graphics;
    x.c.ReadGeometry = k.geometry;
    x.c.GraphicsOnly = k.graphicsOnly;
    x.c.Platform = 1;
    ASSERT_EQ(x.Load(Streams({{"CGMGeom", Geometry(k.level)}, {"CATCGRCont", cgr}, {"CATCGRCont", {9, 9}}})), 0);
    EXPECT_EQ(x.c.CgrContSize, 5u);  // the first container of the name
    ASSERT_EQ(x.cgrCalls.size(), k.handed ? 1u : 0u);
    if (k.handed) {
      EXPECT_EQ(x.cgrCalls[0].bytes, cgr);
      EXPECT_EQ(x.cgrCalls[0].release, k.level - 2);
      EXPECT_EQ(x.cgrCalls[0].platform, 1);
    }
  }
  // A container of the name without bytes is skipped and leaves the size as it was.
  Loaded x;
  x.c.ReadGraphicProperties = 1;
  x.c.CgrContSize = 77;
  ASSERT_EQ(x.Load(Streams({{"CGMGeom", Geometry(22)}, {"CATCGRCont", {}}})), 0);
  EXPECT_EQ(x.c.CgrContSize, 77u);
  EXPECT_TRUE(x.cgrCalls.empty());
  // Without a CGR reader the row skips its container.
  Loaded y;
  y.c.ReadGraphicProperties = 1;
  y.d.OpenCgr = nullptr;
  ASSERT_EQ(y.Load(Streams({{"CGMGeom", Geometry(22)}, {"CATCGRCont", cgr}})), 0);
  EXPECT_STREQ(V5FileContainerSkipReason("CATCGRCont", &y.c, &y.d, 0), "no CGR reader");
}

// Level 12, graphics only: an all-zero "CATCGRCont" stream turns the feature
// containers on for the second pass, and off again after it.
TEST(V5FileLoaderTest, EmptyCgrAtLevel12ReadsFeatures) {
  const struct {
    int level;
    Bytes cgr;
    bool features;
  } cases[] = {
      {12, Bytes(64, 0), true},
      {12, Bytes{0, 0, 1, 0}, false},  // graphics of its own
      {22, Bytes(64, 0), false},       // the switch is level 12's alone
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.level);
    Loaded x;
    x.c.ReadGeometry = 0;
    x.c.ReadGraphicProperties = 1;
    x.c.GraphicsOnly = 1;
    ASSERT_EQ(x.Load(Streams({{"CGMGeom", Geometry(k.level)}, {"CATCGRCont", k.cgr}, {"CATPrtCont", GoodFeatures()}})),
              0);
    EXPECT_EQ(x.Slot(1) != nullptr, k.features);
    EXPECT_EQ(x.c.ReadSpecifications, 0);
    EXPECT_EQ(x.cgrCalls.size(), 1u);  // graphics only passes the CGR gate
  }
}

// An inline "CATCGRCont" at level 12 is handed over in the first pass as a
// copy of the table's bytes, and not again in the second.
TEST(V5FileLoaderTest, InlineCgrHandedOverOnceAsACopy) {
  const Bytes cgr = {0, 7, 0, 7, 0, 7, 0, 7};
  Loaded x;
  x.c.ReadGraphicProperties = 1;
  x.c.GraphicsOnly = 1;
  ASSERT_EQ(x.Load(Streams({{"CGMGeom", Geometry(12)}, {"CATCGRCont", cgr, true}})), 0);
  ASSERT_EQ(x.cgrCalls.size(), 1u);
  EXPECT_EQ(x.cgrCalls[0].bytes, cgr);
  ASSERT_EQ(x.c.ContainerCount, 2);
  EXPECT_NE(x.cgrCalls[0].pointer, x.c.Containers[1].InlineData);
  EXPECT_EQ(Bytes(x.c.Containers[1].InlineData, x.c.Containers[1].InlineData + 8), cgr);  // the table keeps its own
  EXPECT_EQ(x.c.CgrContSize, 0u);  // inline: no stream size
}

// Mode 1: a part reads only its "CATProdCont" containers, without the level
// gate; a drawing its "CATDrwCont" ones; a product nothing. Mode 2 stops after
// the document properties.
TEST(V5FileLoaderTest, StructureAndPropertyModes) {
  const std::vector<Box> boxes = {{"CGMGeom", Geometry(12)},   {"CATProdCont", GoodFeatures()},
                                  {"CATPrtCont", GoodFeatures()}, {"CATDrwCont", GoodFeatures()},
                                  {"CATSeeBodyCont", Le32({1, 5})}};
  const struct {
    int mode, type, slots;
  } cases[] = {
      {1, 0, Bit(0)}, {1, 3, Bit(2)}, {1, 1, 0}, {1, 4, 0}, {2, 0, 0}, {0, 0, Bit(0) | Bit(1) | Bit(2)},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << k.mode << " type " << k.type);
    Loaded x;
    AllOptions(x.c);
    ASSERT_EQ(x.Load(Streams(boxes, {}, {{"\x05" "CATDocumentProperty", Bytes{'T', 1, 2, 3}}}), k.mode, k.type), 0);
    EXPECT_EQ(x.FilledSlots(), k.slots);
    const bool full = k.mode == 0;
    EXPECT_EQ(x.c.CgmLevel, full ? 12 : 0);
    EXPECT_EQ(x.c.SeeBodyData != nullptr, full);
    // The document properties are read in every mode.
    ASSERT_NE(x.d.DocumentProperty, nullptr);
    EXPECT_EQ(x.d.DocumentProperty->length, 4u);
    EXPECT_EQ(x.d.DocumentProperty->data[0], 'T');
  }
  // Without annotations, materials and specifications the properties are not read.
  Loaded x;
  ASSERT_EQ(x.Load(Streams(boxes, {}, {{"\x05" "CATDocumentProperty", Bytes{'T', 1, 2, 3}}}), 2), 0);
  EXPECT_EQ(x.d.DocumentProperty, nullptr);
}

// The steps that end the load, and those whose failure does not.
TEST(V5FileLoaderTest, FailuresThatEndTheLoad) {
  const std::vector<Box> part = {{"CGMGeom", Geometry(12)}, {"CATPrtCont", GoodFeatures()}};
  {
    // No "CATIA1" stream: the table gives -2 and the load goes on.
    Loaded x;
    x.c.ReadSpecifications = 1;
    test::v5::Bookkeeping keeping;
    keeping.catia1.clear();
    EXPECT_EQ(x.Load(Streams(part, keeping)), 0);
    EXPECT_EQ(x.c.PropertyStream, -1);
    EXPECT_NE(x.Slot(1), nullptr);
  }
  {
    // Without "Indexe" the header streams are not read at all.
    std::vector<Stream> streams = Streams(part);
    for (Stream& s : streams)
      if (s.name == "Indexe") s.name = "Indexf";
    Loaded x;
    EXPECT_EQ(x.Load(streams), -1);
    EXPECT_EQ(x.c.ContainerCount, 0);
  }
  {
    // A container table that does not parse.
    std::vector<Stream> streams = Streams(part);
    for (Stream& s : streams)
      if (s.name == "Data") s.bytes.assign(12, 0xFF);
    Loaded x;
    EXPECT_EQ(x.Load(streams), -1);
  }
  {
    // A geometry stream that does not parse fails the load; a feature
    // container that does not parse does not.
    Loaded x;
    x.c.ReadSpecifications = 1;
    EXPECT_EQ(x.Load(Streams({{"CGMGeom", Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}}})), -1);
    Loaded y;
    y.c.ReadSpecifications = 1;
    EXPECT_EQ(y.Load(Streams({{"CGMGeom", Geometry(12)}, {"CATPrtCont", Bytes{'X', 'Y', 'Z', 'W', 1}}})), 0);
    EXPECT_EQ(CC5GetLastError(), 2002);
  }
  {
    // Not a V5 file.
    Loaded x;
    EXPECT_EQ(x.LoadBytes(Bytes(400, 0x41)), -1);
    EXPECT_EQ(V5FileLoadDocument(&x.c, &x.d, 0), -1);
    EXPECT_EQ(V5FileLoadDocument(nullptr, &x.d, 0), -1);
  }
}

// The geometry stream the loader reads from its file gives the records, lists
// and payloads a parse of the same bytes gives, whatever its level.
TEST(V5FileLoaderTest, LoadedGeometryMatchesADirectParse) {
  for (int level : {21, 22, 24}) {
    SCOPED_TRACE(level);
    std::vector<test::cgm::Fixture> records;
    for (int k = 0; k < 3; ++k) {
      test::cgm::Out o;
      test::cgm::Int(o, level, 20 + k).U8(0);
      records.push_back({500, static_cast<std::uint32_t>(9 - k), {}, o.b});
    }
    const Bytes bytes = test::cgm::Build(test::cgm::FixtureStream(records, level));
    test::cgm::Ctx direct;
    ASSERT_EQ(direct.Parse(bytes), 0);
    ASSERT_EQ(direct.c.RecordCount, 3);
    Loaded x;
    ASSERT_EQ(x.Load(Streams({{"CGMGeom", bytes}})), 0);
    ASSERT_EQ(x.c.RecordCount, direct.c.RecordCount);
    EXPECT_EQ(x.c.Type500Count, direct.c.Type500Count);
    for (int i = 0; i < x.c.RecordCount; ++i) {
      const CgmRecord& a = *x.c.Records[i];
      const CgmRecord& b = direct.At(i);
      EXPECT_EQ(a.Tag, b.Tag) << i;
      EXPECT_EQ(a.Type, b.Type) << i;
      ASSERT_EQ(a.Size, b.Size) << i;
      EXPECT_EQ(std::memcmp(a.Payload, b.Payload, std::size_t(a.Size)), 0) << i;
      ASSERT_NE(a.Data, nullptr) << i;
      EXPECT_EQ(static_cast<const CgmBodyData*>(a.Data)->Value, 22 - i) << i;
    }
  }
}

// With geometry reading off the geometry stream still goes to the parser,
// which keeps its level and no records.
TEST(V5FileLoaderTest, GeometryOffKeepsTheLevelAndNoRecords) {
  test::cgm::Stream s;
  s.level = 22;
  s.records = {{500, 5, {}}};
  Loaded x;
  x.c.ReadGeometry = 0;
  ASSERT_EQ(x.Load(Streams({{"CGMGeom", test::cgm::Build(s)}})), 0);
  EXPECT_EQ(x.c.CgmLevel, 22);
  EXPECT_EQ(x.c.RecordCount, 0);
}

// A long geometry stream read with geometry off gives the same level and
// platform whether its head holds the version text or the text runs past it.
TEST(V5FileLoaderTest, GeometryOffLongStreamKeepsLevelAndPlatform) {
  const struct {
    int level;
    int platform;
    std::string text;
    int expected;
  } cases[] = {
      {22, 1, "", 22},
      {28, 0, "", 28},
      {21, 1, "V5R19" + std::string(6000, ' '), 21},  // the text alone is longer than the head
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.level);
    test::cgm::Stream s;
    s.level = k.level;
    s.platform = k.platform;
    s.text = k.text;
    s.records = {{k.level >= 22 ? 91 : 500, 5, Bytes(9000, 7), 0x03, k.level >= 22}};
    const Bytes stream = test::cgm::Build(s);
    ASSERT_GT(stream.size(), 8192u);
    Loaded x;
    x.c.ReadGeometry = 0;
    ASSERT_EQ(x.Load(Streams({{"CGMGeom", stream}})), 0);
    EXPECT_EQ(x.c.CgmLevel, k.expected);
    EXPECT_EQ(x.c.Platform, k.platform);
    EXPECT_EQ(x.c.SwapBytes, k.platform == 0 ? 1 : 0);
    EXPECT_EQ(x.c.RecordCount, 0);
  }
  // A stream whose version text claims more bytes than it holds fails as before.
  test::cgm::Stream bad;
  bad.level = 22;
  bad.records = {{91, 5, Bytes(9000, 7), 0x03, true}};
  Bytes stream = test::cgm::Build(bad);
  stream[5] = stream[6] = stream[7] = stream[8] = 0x7F;
  Loaded y;
  y.c.ReadGeometry = 0;
  EXPECT_EQ(y.Load(Streams({{"CGMGeom", stream}})), -1);
}

// See-body data: 12 bytes holding count 2 are taken, 8 bytes holding count 2
// fail the load; counts that would wrap or run backwards are refused.
TEST(V5FileLoaderTest, SeeBodyListsFitOrFail) {
  const struct {
    Bytes bytes;
    int load;
  } cases[] = {
      {Le32({2, 10, 20}), 0},
      {Le32({2, 10}), -1},
      {Le32({0, 1, 7, 0}), 0},
      {Le32({1, 7, 5}), -1},                       // a list that runs past the end
      {Le32({0x40000001, 1, 2}), -1},              // count x 4 wraps in 32 bits
      {Le32({-1, 1, 2}), -1},                      // negative
      {Bytes{1, 0, 0, 0, 9, 0, 0, 0, 3}, -1},      // a stray byte
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.bytes.size());
    EXPECT_EQ(V5FileCheckSeeBodyData(k.bytes.data(), static_cast<std::int32_t>(k.bytes.size())), k.load);
    Loaded x;
    EXPECT_EQ(x.Load(Streams({{"CGMGeom", Geometry(22)}, {"CATSeeBodyCont", k.bytes}})), k.load);
    if (k.load == 0) {
      EXPECT_EQ(x.c.SeeBodySize, static_cast<std::int32_t>(k.bytes.size()));
      EXPECT_EQ(Bytes(x.c.SeeBodyData, x.c.SeeBodyData + x.c.SeeBodySize), k.bytes);
    }
  }
  V5FileContext c;
  const Bytes one = Le32({0});
  EXPECT_EQ(V5FileLoadSeeBodyData(one.data(), 0, &c), kV5SeeBodyNoData);
  EXPECT_EQ(V5FileLoadSeeBodyData(nullptr, 4, &c), kV5SeeBodyNoData);
  EXPECT_EQ(V5FileLoadSeeBodyData(one.data(), 4, &c), 0);
  EXPECT_EQ(c.SeeBodySize, 4);
  EXPECT_EQ(V5FileLoadSeeBodyData(Le32({3}).data(), 4, &c), -1);
  EXPECT_EQ(c.SeeBodyData, nullptr);
  EXPECT_EQ(c.SeeBodySize, 0);
  V5FileFreeContext(&c);
}

namespace {

struct Checks {
  int needs = 1;
  std::vector<std::int32_t> asked;
  static int Needs(const unsigned char*, std::int32_t, const void* owner) {
    return static_cast<const Checks*>(owner)->needs;
  }
  static int Element(std::int32_t count, const std::int32_t* list, std::int32_t id, const void* owner) {
    auto* self = const_cast<Checks*>(static_cast<const Checks*>(owner));
    self->asked.push_back(count);
    self->asked.push_back(list[0]);
    return id == 50 ? 7 : 0;
  }
};

}  // namespace

// Lookup: lists 1-3 by halving then by walking; list 4 at level 12 only,
// where the document's tests decide.
TEST(V5FileLoaderTest, SeeBodyLookup) {
  // (2: 4, 9), (1: 30), an unsorted (2: 8, 5), an unsorted fourth (3: 60, 50, 40).
  const Bytes lists = Le32({2, 4, 9, 1, 30, 2, 8, 5, 3, 60, 50, 40});
  V5FileContext c;
  ASSERT_EQ(V5FileLoadSeeBodyData(lists.data(), static_cast<std::int32_t>(lists.size()), &c), 0);
  EXPECT_EQ(c.SeeBodySorted, 0b011);  // the third list is not ascending: its walk stays
  Checks checks;
  V5FileDocument d;
  d.Owner = &checks;
  d.SeeBodyNeedsCheck = &Checks::Needs;
  d.SeeBodyCheckElement = &Checks::Element;
  for (int level : {11, 12, 22}) {
    SCOPED_TRACE(level);
    c.CgmLevel = level;
    for (std::int32_t id : {4, 9, 30, 8, 5}) EXPECT_NE(V5FileFindSeeBodyElement(id, &c, &d), 0) << id;
    for (std::int32_t id : {0, 31, 41}) EXPECT_EQ(V5FileFindSeeBodyElement(id, &c, &d), 0) << id;
    checks.asked.clear();
    EXPECT_EQ(V5FileFindSeeBodyElement(50, &c, &d), level == 12 ? 7 : 0);
    EXPECT_EQ(V5FileFindSeeBodyElement(60, &c, &d), 0);  // listed, but the element test says no
    if (level == 12) {
      EXPECT_EQ(checks.asked, (std::vector<std::int32_t>{3, 60, 3, 60}));
    } else {
      EXPECT_TRUE(checks.asked.empty());
    }
  }
  c.CgmLevel = 12;
  checks.needs = 0;
  EXPECT_EQ(V5FileFindSeeBodyElement(50, &c, &d), 0);
  EXPECT_EQ(V5FileFindSeeBodyElement(50, &c, nullptr), 0);
  // Lists that the data does not hold count as empty.
  c.SeeBodySize = 8 * 4;
  checks.needs = 1;
  EXPECT_EQ(V5FileFindSeeBodyElement(5, &c, &d), 1);
  EXPECT_EQ(V5FileFindSeeBodyElement(50, &c, &d), 0);
  V5FileFreeContext(&c);
  EXPECT_EQ(V5FileFindSeeBodyElement(4, &c, &d), 0);
  const std::int32_t sorted[] = {-5, 0, 3, 9};
  for (std::int32_t id : sorted) EXPECT_EQ(V5FileSortedListContains(4, sorted, id), 1) << id;
  EXPECT_EQ(V5FileSortedListContains(4, sorted, 4), 0);
  EXPECT_EQ(V5FileSortedListContains(0, sorted, -5), 0);
  EXPECT_EQ(V5FileListContains(-1, sorted, -5), 0);
}

// One body record that does not decode (its entry floats cut short) at the
// start, in the middle or at the end of the geometry stream: the document
// loads, that record stays undecoded and the others decode as before.
TEST(V5FileLoaderTest, ARecordThatDoesNotDecodeCostsOnlyItself) {
  const int level = 21;
  auto body = [&](std::int32_t value, bool cut) {
    test::cgm::Out o;
    test::cgm::Int(o, level, value).U8(cut ? 3 : 0);
    if (cut) test::cgm::F32(o, 0.5f);
    return o.b;
  };
  for (int bad = 0; bad < 3; ++bad) {
    SCOPED_TRACE(bad);
    std::vector<test::cgm::Fixture> records;
    for (int k = 0; k < 3; ++k) records.push_back({500, static_cast<std::uint32_t>(4 + k), {}, body(20 + k, k == bad)});
    Loaded x;
    x.c.ReadSpecifications = 1;
    const Bytes geometry = test::cgm::Build(test::cgm::FixtureStream(records, level));
    ASSERT_EQ(x.Load(Streams({{"CGMGeom", geometry}, {"CATPrtCont", GoodFeatures()}})), 0);
    ASSERT_EQ(x.c.RecordCount, 3);
    for (int k = 0; k < 3; ++k) {
      const CgmRecord* r = x.c.Records[k];
      if (k == bad) {
        EXPECT_EQ(r->Data, nullptr);
      } else {
        ASSERT_NE(r->Data, nullptr) << k;
        EXPECT_EQ(static_cast<const CgmBodyData*>(r->Data)->Value, 20 + k);
      }
    }
    EXPECT_NE(x.Slot(1), nullptr);
  }
}
