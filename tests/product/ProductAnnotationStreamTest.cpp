// The streams and blocks of a product's annotation group, written from a
// context filled by hand: stream headers by release index, the release tag
// record and stamp, the layers and filters stream, the property blocks, the
// group's counters and the table of contents it feeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SessionSupport.h"
#include "TestSupport.h"
#include "core/platform/Platform.h"
#include "part/FilterRecord.h"
#include "product/CatV5Product.h"
#include "product/ProductLayout.h"

namespace {

using test::Bytes;

constexpr int kBuildFailed = -5604;
const char* const kInfosLong = "NOTHING-CNEXTINFOS-UpdateVersion-StreamBlock-SafeEarlyBlock-StrongEarly";

std::uint32_t Le32(const Bytes& b, std::size_t at) {
  return b[at] | (std::uint32_t{b[at + 1]} << 8) | (std::uint32_t{b[at + 2]} << 16) | (std::uint32_t{b[at + 3]} << 24);
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }
void AppendU32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void AppendCounted(Bytes& out, const std::string& text) {
  AppendU32(out, static_cast<std::uint32_t>(text.size()));
  Append(out, Text(text));
}

class ProductAnnotationStreamTest : public test::SessionTest {
protected:
  std::unique_ptr<CCatV5Product> Product(int release) {
    auto product = std::make_unique<CCatV5Product>(out.File("a.CATProduct").c_str(), static_cast<K7RV5Rx>(release),
                                                   false, false, nullptr, false);
    product->m_hasAnnotations = 1;
    product->m_annotationContext = std::make_unique<ProductAnnotationContext>();
    product->m_swap = 1;
    return product;
  }

  // What the product wrote to its output so far.
  Bytes Written(CCatV5Product& product) {
    std::fflush(product.m_output);
    return test::ReadBytes(out.File("a.CATProduct"));
  }
};

// The release tag record and the release stamp by release index.
TEST_F(ProductAnnotationStreamTest, ReleaseTagRecordAndStamp) {
  struct Case {
    int release;
    int recordLength;
    int tags;
    std::uint8_t stampLead;
    int stampLength;
  };
  // The group's geometry stream holds one default plane (884 bytes at 11 and 492
  // at 16, as in CATIA-saved parts; the others by the release's record layout),
  // and its B-rep stream the plane's scope and nodes (309 and 405 bytes in saved parts).
  // At 12 the plane's four edge lines hold one-byte kinds: 4 bytes less than at 11.
  const Case cases[] = {{9, 1322, 1, 0x0A, 297},  {10, 1095, 2, 0x0C, 301}, {11, 884, 2, 0x0D, 309},
                        {12, 875, 2, 0x0D, 309},  {13, 458, 2, 0x0D, 313},  {14, 456, 2, 0x0F, 347},
                        {15, 480, 2, 0x0F, 347},  {16, 492, 2, 0x0F, 405},  {17, 499, 2, 0x0F, 405},
                        {18, 500, 2, 0x0F, 405}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    auto product = Product(c.release);
    const std::uint32_t start = product->m_runningLength;
    ASSERT_EQ(product->WriteReleaseTagRecord(), c.recordLength);
    ASSERT_EQ(product->WriteReleaseStamp(), c.stampLength);
    EXPECT_EQ(product->m_annotationContext->counters[4], c.recordLength);
    EXPECT_EQ(product->m_annotationContext->counters[5], c.stampLength);
    EXPECT_EQ(product->m_runningLength - start, static_cast<std::uint32_t>(c.recordLength + c.stampLength));
    const Bytes file = Written(*product);
    ASSERT_EQ(file.size(), static_cast<std::size_t>(c.recordLength + c.stampLength));
    EXPECT_EQ(file[0], 0x01);
    EXPECT_EQ(Le32(file, 1), static_cast<std::uint32_t>(c.recordLength - 5));
    // The tag's own length word, then (from index 10) the same tag again.
    const std::uint32_t tag = Le32(file, 5);
    ASSERT_LT(tag, 40u);
    if (c.tags == 2) {
      EXPECT_EQ(Le32(file, 9 + tag), tag);
      EXPECT_EQ(Bytes(file.begin() + 9, file.begin() + 9 + tag),
                Bytes(file.begin() + 13 + tag, file.begin() + 13 + 2 * tag));
    }
    // The B-rep stream: its head byte, 00 01, no object and one scope.
    const auto bRep = file.begin() + c.recordLength;
    EXPECT_EQ(Bytes(bRep, bRep + 11), Bytes({c.stampLead, 0x00, 0x01, 0, 0, 0, 0, 1, 0, 0, 0}));
  }
}

// The standard container: 485 + 52 bytes, the 192-byte layer part, the 66-byte
// record, the filters, then the 449-byte property block of which 59 count with
// the stream.
TEST_F(ProductAnnotationStreamTest, LayersAndFiltersStream) {
  auto product = Product(10);
  ASSERT_EQ(product->PrepareAnnotationStandardContainer(), 0);
  ProductAnnotationContext& context = *product->m_annotationContext;
  EXPECT_EQ(context.standardBlocks[0].size(), 485u);
  EXPECT_EQ(context.standardBlocks[1].size(), 52u);
  EXPECT_EQ(context.standardBlocks[2].size(), 66u);
  ASSERT_EQ(context.layers.size(), 2u);
  ASSERT_EQ(context.filters.size(), 3u);
  const std::uint32_t start = product->m_runningLength;

  // Layers: "Number" (type 3) and its integer before "Name" and its text.
  Bytes layers;
  AppendU32(layers, 2);
  const char* names[2] = {"", "Basic geometry"};
  for (int i = 0; i < 2; ++i) {
    AppendCounted(layers, "CATStdLayersAndFilters.CATLayer");
    AppendU32(layers, 2);
    layers.push_back(1);
    AppendCounted(layers, "Number");
    Append(layers, {1, 0, 0, 0, 0, 3, 1, 0, 0, 0});
    AppendU32(layers, static_cast<std::uint32_t>(i));
    layers.push_back(1);
    AppendCounted(layers, "Name");
    Append(layers, {1, 0, 0, 0, 0, 18, 1, 0, 0, 0});
    AppendCounted(layers, names[i]);
  }
  ASSERT_EQ(layers.size(), 192u);
  // Filters: "Name" before "Value"; "None" ends with value length 0, "*" and "$"
  // are one byte each.
  Bytes filters;
  AppendU32(filters, 3);
  const char* filterNames[3] = {"None", "All", "Current"};
  const char* values[3] = {"", "*", "$"};
  for (int i = 0; i < 3; ++i) {
    AppendCounted(filters, "CATStdLayersAndFilters.CATLayersFilter");
    AppendU32(filters, 2);
    filters.push_back(1);
    AppendCounted(filters, "Name");
    Append(filters, {1, 0, 0, 0, 0, 18, 1, 0, 0, 0});
    AppendCounted(filters, filterNames[i]);
    filters.push_back(1);
    AppendCounted(filters, "Value");
    Append(filters, {1, 0, 0, 0, 0, 18, 1, 0, 0, 0});
    AppendCounted(filters, values[i]);
  }
  ASSERT_EQ(filters.size(), 299u);

  const int stream = product->WriteAnnotationStandardStream();
  ASSERT_EQ(stream, 485 + 52 + 192 + 66 + 299);
  EXPECT_TRUE(context.standardBlocks[0].empty());
  ASSERT_EQ(product->WriteAnnotationStandardBlocks(), 449);
  EXPECT_EQ(context.counters[7], stream + 59);
  EXPECT_EQ(product->m_runningLength - start, static_cast<std::uint32_t>(stream + 449));

  const Bytes file = Written(*product);
  ASSERT_EQ(file.size(), static_cast<std::size_t>(stream + 449));
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), Text("_STD"));
  EXPECT_EQ(Bytes(file.begin() + 485 + 4, file.begin() + 485 + 33), Text("CATStdLayersAndFilters.Layers"));
  EXPECT_EQ(Bytes(file.begin() + 537, file.begin() + 729), layers);
  EXPECT_EQ(Bytes(file.begin() + 729 + 4, file.begin() + 729 + 40), Text("CATStdLayersAndFilters.LayersFilters"));
  EXPECT_EQ(Bytes(file.begin() + 795, file.begin() + stream), filters);
  EXPECT_EQ(Bytes(file.begin() + stream + 4, file.begin() + stream + 40), Text("CATStdLayersAndFilters.Current.Layer"));
}

// Layers added to the annotations: a new number gets its name, "Layer N" when
// the name is missing or taken, "_1" while that is taken too; a listed number,
// 0 or below, and 1 without a name change nothing; 1 with a name renames layer
// 1. The stream writes the layers so listed.
TEST_F(ProductAnnotationStreamTest, AddedAnnotationLayers) {
  auto product = Product(10);
  ASSERT_EQ(product->PrepareAnnotationStandardContainer(), 0);
  ProductAnnotationContext& context = *product->m_annotationContext;
  struct Call {
    int number;
    const char* name;
  };
  const Call calls[] = {{5, "Dims"}, {5, "Other"}, {6, "Dims"}, {7, nullptr}, {10, "Layer 9"}, {9, nullptr},
                        {0, "Zero"}, {-3, "Minus"}, {1, nullptr}, {1, "Geometry"}};
  for (const Call& c : calls) EXPECT_EQ(product->AddAnnotationLayer(c.number, c.name), 0) << c.number;
  const std::vector<std::pair<int, std::string>> expected = {
      {0, ""}, {1, "Geometry"}, {5, "Dims"}, {6, "Layer 6"}, {7, "Layer 7"}, {10, "Layer 9"}, {9, "Layer 9_1"}};
  ASSERT_EQ(context.layers.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(LayerNumber(*context.layers[i]), expected[i].first) << i;
    EXPECT_EQ(LayerName(*context.layers[i]), expected[i].second) << i;
  }

  Bytes layers;
  AppendU32(layers, static_cast<std::uint32_t>(expected.size()));
  for (const auto& [number, name] : expected) {
    AppendCounted(layers, "CATStdLayersAndFilters.CATLayer");
    AppendU32(layers, 2);
    layers.push_back(1);
    AppendCounted(layers, "Number");
    Append(layers, {1, 0, 0, 0, 0, 3, 1, 0, 0, 0});
    AppendU32(layers, static_cast<std::uint32_t>(number));
    layers.push_back(1);
    AppendCounted(layers, "Name");
    Append(layers, {1, 0, 0, 0, 0, 18, 1, 0, 0, 0});
    AppendCounted(layers, name.c_str());
  }
  const int stream = product->WriteAnnotationStandardStream();
  ASSERT_GT(stream, 0);
  const Bytes file = Written(*product);
  ASSERT_GE(file.size(), 537 + layers.size());
  EXPECT_EQ(Bytes(file.begin() + 537, file.begin() + 537 + static_cast<std::ptrdiff_t>(layers.size())), layers);
}

// The TTRS (514) and drafting (922) property blocks and what each adds to the
// running length.
TEST_F(ProductAnnotationStreamTest, PropertyBlocks) {
  for (int release : {9, 10, 11, 13, 15, 16, 18}) {
    SCOPED_TRACE(release);
    auto product = Product(release);
    product->m_annotationContext->counters[1] = 1000;
    const std::uint32_t start = product->m_runningLength;
    EXPECT_EQ(product->WriteAnnotationTTRSBlocks(), 514);
    EXPECT_EQ(product->m_runningLength - start, 1514u);
    EXPECT_EQ(product->WriteAnnotationDraftingBlocks(), 922);
    EXPECT_EQ(product->m_runningLength - start, 1514u + 922u);
    EXPECT_EQ(Written(*product).size(), 514u + 922u);
  }
}

// The header of the TTRS stream and of the drafting, drawing and catalog
// streams by release index, the length patched into it and the counters.
TEST_F(ProductAnnotationStreamTest, StreamHeaders) {
  struct Case {
    int release;
    std::uint8_t ttrsVersion;
    std::string ttrsBuild;
    std::string ttrsTag;
    std::size_t ttrsPatch;
    std::uint8_t draftingVersion;
    std::string draftingBuild;
  };
  const std::string r19 = "V5R19SP2HF0 built on 10-23-2008.20.00";
  const std::string r20 = "V5R20SP0HF0 built on 10-29-2009.20.00";
  const std::string e704 = "\xE7\x04";
  const std::string ls = "\xE7\x04\x4C\x53\x3D\x30";
  const Case cases[] = {
      {9, 0xA0, r19, e704, 122, 0xA0, r19},
      {10, 0xA1, r20, e704, 122, 0xA1, r20},
      {11, 0xA4, "V5R21SP0HF0 built on 04-14-2011.20.00", e704, 122, 0xA1, r20},
      {13, 0xA5, "V5R23SP0HF0 built on 10-18-2012.20.00", e704, 122, 0xA1, r20},
      {14, 0xA5, "V5R24SP0HF0 built on 01-15-2014.20.00", e704, 122, 0xA1, r20},
      {15, 0xA6, "V5R25SP0HF0 built on 01-14-2015.21.30", ls, 126, 0xA1, r20},
      {16, 0xA7, "V5R26SP4HF0", ls, 100, 0xA1, r20},
      {18, 0xA7, "V5R28SP0HF0", ls, 100, 0xA1, r20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    auto product = Product(c.release);
    ProductAnnotationContext& context = *product->m_annotationContext;
    const int ttrs = product->WriteAnnotationStream(c.release);
    ASSERT_GT(ttrs, 0);
    const std::uint32_t afterTTRS = product->m_runningLength;
    const int drafting = product->WriteAnnotationDraftingStream(c.release);
    const int drawing = product->WriteAnnotationDrawingStream(c.release);
    const int catalog = product->WriteAnnotationCatalogStream(c.release);
    ASSERT_GT(drafting, 0);
    ASSERT_GT(drawing, 0);
    ASSERT_GT(catalog, 0);
    EXPECT_EQ(context.counters[1], ttrs);
    EXPECT_EQ(context.counters[2], drafting);
    EXPECT_EQ(context.counters[3], drawing);
    EXPECT_EQ(context.counters[6], catalog);
    // The TTRS stream counts with its block; the other three at once.
    EXPECT_EQ(afterTTRS, 0u);
    EXPECT_EQ(product->m_runningLength, static_cast<std::uint32_t>(drafting + drawing + catalog));

    const Bytes file = Written(*product);
    ASSERT_EQ(file.size(), static_cast<std::size_t>(ttrs + drafting + drawing + catalog));
    Bytes head = Text("OSMX");
    head.push_back(c.ttrsVersion);
    Append(head, {0x82, 0x00, 0x47, 0x00, 0x00, 0x00});
    Append(head, Text(kInfosLong));
    head.push_back(static_cast<std::uint8_t>(c.ttrsBuild.size() + 1));
    Append(head, Text(c.ttrsBuild));
    Append(head, Text(c.ttrsTag));
    ASSERT_EQ(head.size(), c.ttrsPatch);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + static_cast<long>(head.size())), head);
    // The patched word points at the name table section, the stream's last.
    const std::uint32_t table = Le32(file, c.ttrsPatch);
    ASSERT_LT(table + 6u, static_cast<std::uint32_t>(ttrs));
    EXPECT_EQ(file[table], 0x7C);
    EXPECT_EQ(file[table + 1], 0x02);
    EXPECT_EQ(table + Le32(file, table + 2), static_cast<std::uint32_t>(ttrs));
    // Below index 11 the constant type section, from 11 the counted one.
    const std::size_t type = c.ttrsPatch + 4;
    if (c.release < 11) {
      EXPECT_EQ(Bytes(file.begin() + type, file.begin() + type + 7), Bytes({0x7C, 0x03, 0x07, 0, 0, 0, 0xFE}));
    } else {
      // No descriptor row: the empty table, as the reader takes it.
      EXPECT_EQ(Bytes(file.begin() + type, file.begin() + type + 7), Bytes({0x7C, 0x0C, 7, 0, 0, 0, 0xFE}));
    }

    // The three container streams: A0 or A1 and the V5R19 or V5R20 text to
    // V5R20, from V5R21 the version byte and text of the product's release;
    // then E7 05 to V5R20, E7 04 from V5R21 and E7 04 "LS=0" from V5-6R2015,
    // as the feature containers of CATIA-saved files carry them
    // (r28-cube/Cube.CATPart, "CATProdCont" offset 0x5F).
    const bool own = c.release >= 11;
    const std::string build = own ? c.ttrsBuild : c.draftingBuild;
    std::size_t at = static_cast<std::size_t>(ttrs);
    for (int size : {drafting, drawing, catalog}) {
      Bytes expected = Text("OSMX");
      expected.push_back(own ? c.ttrsVersion : c.draftingVersion);
      Append(expected, {0x82, 0x00, 0x47, 0x00, 0x00, 0x00});
      Append(expected, Text(kInfosLong));
      expected.push_back(static_cast<std::uint8_t>(build.size() + 1));
      Append(expected, Text(build));
      if (c.release <= 10) {
        Append(expected, {0xE7, 0x05});
      } else if (c.release <= 14) {
        Append(expected, {0xE7, 0x04});
      } else {
        Append(expected, {0xE7, 0x04});
        Append(expected, Text("LS=0"));
      }
      ASSERT_EQ(expected.size(), (c.release >= 15 ? 89u : 85u) + build.size());
      EXPECT_EQ(Bytes(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + expected.size())),
                expected);
      const std::uint32_t tableAt = Le32(file, at + expected.size());
      ASSERT_LT(at + tableAt + 1, file.size());
      EXPECT_EQ(file[at + tableAt], 0x7C);
      EXPECT_EQ(file[at + tableAt + 1], 0x02);
      at += static_cast<std::size_t>(size);
    }
  }
}

// The writers refuse without a context, below index 9 and for another release
// than the product's, with nothing written.
TEST_F(ProductAnnotationStreamTest, Refusals) {
  auto product = Product(10);
  EXPECT_EQ(product->WriteAnnotationStream(9), kBuildFailed);
  EXPECT_EQ(product->WriteAnnotationDraftingStream(11), kBuildFailed);
  product->m_annotationContext.reset();
  EXPECT_EQ(product->WriteAnnotationStream(10), kBuildFailed);
  EXPECT_EQ(product->WriteAnnotationDrawingStream(10), kBuildFailed);
  EXPECT_EQ(product->WriteAnnotationCatalogStream(10), kBuildFailed);
  EXPECT_EQ(product->WriteReleaseTagRecord(), kBuildFailed);
  EXPECT_EQ(product->WriteReleaseStamp(), kBuildFailed);
  EXPECT_EQ(product->WriteAnnotationTTRSBlocks(), kBuildFailed);
  EXPECT_EQ(product->WriteAnnotationStandardStream(), kBuildFailed);
  EXPECT_EQ(product->WriteAnnotationStandardBlocks(), kBuildFailed);
  EXPECT_EQ(product->PrepareAnnotationStandardContainer(), kBuildFailed);
  EXPECT_EQ(product->WriteAnnotationGroup(), kBuildFailed);
  EXPECT_EQ(product->m_runningLength, 0u);
  EXPECT_TRUE(Written(*product).empty());

  auto early = Product(8);
  EXPECT_EQ(early->WriteAnnotationStream(8), kBuildFailed);
  EXPECT_EQ(early->WriteReleaseTagRecord(), kBuildFailed);

  // Without annotations the group writes nothing.
  auto none = Product(10);
  none->m_hasAnnotations = 0;
  EXPECT_EQ(none->WriteAnnotationGroup(), 0);
}

// The table of contents takes the group's sizes a1 to a7 from the second to
// the eighth counter, A from the font records and B from the texts.
TEST_F(ProductAnnotationStreamTest, TableOfContentsSizes) {
  auto product = Product(10);
  ProductAnnotationContext& context = *product->m_annotationContext;
  for (int i = 0; i < 15; ++i) context.counters[static_cast<std::size_t>(i)] = 100 + i;
  context.fonts.push_back({"Arial", 0, 0});
  context.texts = {"abc", "defgh"};
  const catv5::product::ProductLayoutInput input = product->LayoutInput();
  EXPECT_TRUE(input.groups.annotations);
  EXPECT_EQ(input.annotationSizes, (std::array<std::uint32_t, 7>{101, 102, 103, 104, 105, 106, 107}));
  EXPECT_EQ(input.textPropertyCount, 1);
  EXPECT_EQ(input.annotationTextLengths, (std::vector<std::size_t>{3, 5}));

  std::vector<catv5::product::TocEntryRecord> entries;
  ASSERT_TRUE(catv5::product::StageTableEntries(input, entries));
  const struct {
    const char* name;
    std::uint32_t size;
  } group[] = {{"Cont_6a678a5b_1e8c_5a1000fa_c51", 101}, {"Cont_6a678a5b_1e8c_5a1000fa_c5a", 102},
               {"Cont_6a678a5b_1e8c_5a1000fa_c5d", 103}, {"Cont_6a678a5b_1e8c_5a1000fa_c60", 0},
               {"Cont_6a678a5b_1e8c_5a1000fa_c61", 104}, {"Cont_6a678a5b_1e8c_5a1000fa_c62", 105},
               {"Cont_6a678a5b_1e8c_5a1000fa_c63", 106}, {"Cont_6a678a5b_1e8c_5a1000fa_c6a", 107}};
  for (const auto& g : group) {
    int found = 0;
    for (const auto& e : entries) {
      if (e.name == g.name) {
        ++found;
        EXPECT_EQ(e.size, g.size) << g.name;
      }
    }
    EXPECT_EQ(found, 1) << g.name;
  }
}

}  // namespace

namespace {

// The whole group after the set-up objects of a product: the streams and blocks
// in file order, their sizes in the counters, the running length in step with
// the output.
class ProductAnnotationGroupTest : public ProductAnnotationStreamTest,
                                   public ::testing::WithParamInterface<int> {};

TEST_P(ProductAnnotationGroupTest, GroupAfterTheSetup) {
  const int release = GetParam();
  auto product = Product(release);
  product->m_annotationContext.reset();
  ASSERT_EQ(product->WriteAnnotations(), 0);
  ASSERT_NE(product->m_annotationContext, nullptr);
  ASSERT_FALSE(product->m_annotationContext->specObjects.empty());
  const int group = product->WriteAnnotationGroup();
  ASSERT_GT(group, 0);
  const auto& a = product->m_annotationContext->counters;
  for (int i = 1; i <= 7; ++i) EXPECT_GT(a[static_cast<std::size_t>(i)], 0) << i;
  // a7 counts the 59 bytes of the standard block that follow it.
  const std::int64_t expected =
      std::int64_t{a[1]} + 514 + a[2] + 922 + a[3] + a[4] + a[5] + a[6] + a[7] + (449 - 59);
  EXPECT_EQ(group, expected);
  EXPECT_EQ(product->m_runningLength, static_cast<std::uint32_t>(group));
  const Bytes file = Written(*product);
  ASSERT_EQ(file.size(), static_cast<std::size_t>(group));
  // Each stream at its place: TTRS, its block, drafting, its block, drawing,
  // release tag record, stamp, catalog, layers and filters.
  std::size_t at = 0;
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), Text("OSMX"));
  at += static_cast<std::size_t>(a[1]) + 514;
  EXPECT_EQ(Bytes(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at) + 4), Text("OSMX"));
  at += static_cast<std::size_t>(a[2]) + 922;
  EXPECT_EQ(Bytes(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at) + 4), Text("OSMX"));
  at += static_cast<std::size_t>(a[3]);
  EXPECT_EQ(file[at], 0x01);
  at += static_cast<std::size_t>(a[4] + a[5]);
  EXPECT_EQ(Bytes(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at) + 4), Text("OSMX"));
  at += static_cast<std::size_t>(a[6]);
  EXPECT_EQ(Bytes(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at) + 4), Text("_STD"));
  // The spec lists were consumed by their streams.
  for (const auto& entry : product->m_annotationContext->specObjects) EXPECT_EQ(entry->Header, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Releases, ProductAnnotationGroupTest, ::testing::Values(9, 10, 11, 13, 15, 16, 18));

}  // namespace

namespace {

bool Contains(const Bytes& haystack, const Bytes& needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

// From index 11 the TTRS stream's type section holds a row per object that
// brings its type's descriptor, as CATIA's later streams write rows, and the
// objects cite the row by their extension id.
TEST_F(ProductAnnotationStreamTest, TTRSFormsFromIndex11) {
  auto product = Product(11);
  SpecObjectList& list = product->m_annotationContext->specObjects;
  auto first = std::make_unique<SpecObjectEntry>();
  first->Header->Kind = 0;
  first->Header->TypeName = "catalogManager";
  first->Header->ObjectId = 1;
  list.push_back(std::move(first));
  auto second = std::make_unique<SpecObjectEntry>();
  second->Header->Kind = 3;
  second->Header->HasNamedBlock = 1;
  second->Header->TypeName = "CATTPSSet";
  second->Header->ObjectId = 2;
  second->Header->DataBlockName = "SetBloc";
  second->Header->DataBlockClass = "CATTPSSetData";
  second->Header->DataBlockHex = "CD";
  list.push_back(std::move(second));
  // The extension class: the empty descriptor, no defining-document link.
  auto extension = std::make_unique<SpecObjectEntry>();
  extension->Header->Kind = 7;
  extension->Header->TypeName = "CATTPSExtension";
  extension->Header->ObjectId = 3;
  extension->Header->TypeDescriptor = "E6";
  list.push_back(std::move(extension));
  // The extension list: descriptor AB, defined by link 2, extension id 2.
  auto extensionList = std::make_unique<SpecObjectEntry>();
  extensionList->Header->Kind = 0;
  extensionList->Header->TypeName = "CATSpecXMan";
  extensionList->Header->ObjectId = 4;
  extensionList->Header->DescriptorMode = 0xE5;
  extensionList->Header->TypeDescriptor = "AB";
  extensionList->Header->EarlyLinkNumber = 2;
  extensionList->Header->ExtensionId = 2;
  list.push_back(std::move(extensionList));

  const int size = product->WriteAnnotationStream(11);
  ASSERT_GT(size, 0);
  const Bytes file = Written(*product);
  ASSERT_EQ(file.size(), static_cast<std::size_t>(size));
  // After the 122-byte header and the table offset: 7C 0C, the length 16, the
  // count of the rows (2), the extension class's row 81 E6 E6 83 and the
  // extension list's row 83 E5 AB E6 81 (key, descriptor, E6 81).
  const Bytes type = {0x7C, 0x0C, 16, 0, 0, 0, 0x83, 0x81, 0xE6, 0xE6, 0x83, 0x83, 0xE5, 0xAB, 0xE6, 0x81};
  EXPECT_EQ(Bytes(file.begin() + 126, file.begin() + 142), type);
  // The object count follows.
  EXPECT_EQ(file[142], 0x85);
  EXPECT_TRUE(Contains(file, {0x82, 0x81, 0x00, 0x82, 0xFE, 0xF6, 0xFF, 0xFF, 0xFF, 0xFF, 0x06, 0x35, 0xB8, 0x5E,
                              0, 0, 0, 0, 0, 0, 0, 0x14}));
  // The first object's late header ends with the link word 80 FF FF FF FF, as
  // does the extension class's (extension id -1); the extension list's with
  // its extension id 2 (83). The first record closes with its id, FE F6 and
  // sixteen zero bytes, as the reader takes an id after every object from
  // stream version 35.
  EXPECT_TRUE(Contains(file, {0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0x7C, 0x07}));
  EXPECT_TRUE(Contains(file, {0x83, 0x7C, 0x07}));
  Bytes closing = {0xFE, 0xF6};
  closing.resize(18, 0);
  EXPECT_TRUE(Contains(file, closing));
}

// From index 11 the annotation stream writes a later object's class slot as
// the part's stream does, slot + 2 and 01 (the reader takes the slot and skips
// a byte there): a second object of slot 18 and path AB gives 7C 09, its
// length, 14 01 AB.
TEST_F(ProductAnnotationStreamTest, ClassSlotTakesThePartFormFromIndex11) {
  auto product = Product(11);
  SpecObjectList& list = product->m_annotationContext->specObjects;
  auto first = std::make_unique<SpecObjectEntry>();
  first->Header->Kind = 0;
  first->Header->TypeName = "catalogManager";
  first->Header->ObjectId = 1;
  list.push_back(std::move(first));
  auto second = std::make_unique<SpecObjectEntry>();
  second->Header->Kind = 7;
  second->Header->TypeName = "CATTPSExtension";
  second->Header->ObjectId = 2;
  second->Data->ClassSlot = 18;
  second->Data->Path = "AB";
  list.push_back(std::move(second));

  ASSERT_GT(product->WriteAnnotationStream(11), 0);
  const Bytes file = Written(*product);
  std::vector<std::size_t> records;
  for (std::size_t i = 0; i + 1 < file.size(); ++i) {
    if (file[i] == 0x7C && file[i + 1] == 0x09) records.push_back(i);
  }
  ASSERT_EQ(records.size(), 2u);
  ASSERT_LT(records[1] + 8, file.size());
  EXPECT_EQ(file[records[1] + 6], 0x14);
  EXPECT_EQ(file[records[1] + 7], 0x01);
  EXPECT_EQ(file[records[1] + 8], 0xAB);
}

}  // namespace
