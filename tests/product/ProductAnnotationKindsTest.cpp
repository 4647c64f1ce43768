// A product carrying annotations of all six kinds, at release indexes 9 to 18:
// the objects in call order after the one-time objects, and in the written
// file the annotation group of the table of contents, its four annotation
// streams, release tag record and stamp, layers and filters and property
// blocks, with the streams tiling the file. Refused annotations are neither
// kept nor journaled; a product whose annotations were all refused has no group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "catv5/K7RAnnotation.h"
#include "core/containers/FixedContainers.h"
#include "product/CatV5Product.h"
#include "product/ProductFileTocReader.h"
#include "product/ProductTestSupport.h"
#include "tests/annotations/AnnotationInspect.h"
#include "tests/api/SurfaceHandleSupport.h"

namespace {

using annotation_test::Lines;
using setup_test::HostText;
using test::Bytes;

// The host's annotations, one of each kind, as the intake takes them.
std::unique_ptr<K7RDrwText> HostTextAnnotation() {
  auto text = std::make_unique<K7RDrwText>();
  text->lineCount = 1;
  text->lines = Lines({"Assembly"});
  text->viewSet.annotationPosition[0] = 10.0;
  return text;
}
std::unique_ptr<K7RDrwDatumElement> HostDatum() {
  auto datum = std::make_unique<K7RDrwDatumElement>();
  datum->datumLabel = HostText("P");
  datum->viewSet.annotationPosition[1] = 20.0;
  return datum;
}
std::unique_ptr<K7RDrwFlagNote> HostNote() {
  auto note = std::make_unique<K7RDrwFlagNote>();
  note->nameLineCount = 1;
  note->nameLines = Lines({"See the drawing"});
  note->linkCount = 1;
  note->links[0] = HostText("https://example.com/assembly");
  return note;
}
std::unique_ptr<K7RDrwGeometricalTolerance> HostTolerance() {
  auto gdt = std::make_unique<K7RDrwGeometricalTolerance>();
  gdt->toleranceRowCount = 1;
  gdt->toleranceRows = new K7RToleranceDetails[1];
  gdt->toleranceRows[0].toleranceType = 5;
  gdt->toleranceRows[0].valueLineCount = 1;
  gdt->toleranceRows[0].valueLines = Lines({"0.1"});
  gdt->toleranceRows[0].referenceLineCounts[0] = 1;
  gdt->toleranceRows[0].referenceLines[0] = Lines({"P"});
  return gdt;
}
std::unique_ptr<K7RDrwRoughness> HostRoughness() {
  auto roughness = std::make_unique<K7RDrwRoughness>();
  roughness->fieldLineCounts[0] = 1;
  roughness->fieldLines[0] = Lines({"Ra 3.2"});
  return roughness;
}
std::unique_ptr<K7RDrwDatumTarget> HostTarget() {
  auto target = std::make_unique<K7RDrwDatumTarget>();
  target->datumLabel = HostText("P1");
  target->nonSemantic.upperText = HostText("8");
  target->nonSemantic.SetSymbolType(K7R_DATUMTARGET_DIAMETER);
  return target;
}

// One kind: its number, name, the early type of its feature, and a call that
// hands the host's annotation to the product.
struct Kind {
  int kind;
  const char* name;
  const char* feature;
  int (*set)(CCatV5Product&);
};
const Kind kKinds[] = {
    {ProductAnnotationEntry::kText, "text", "CATTPSText",
     [](CCatV5Product& p) { return p.SetAnnotation(HostTextAnnotation().get()); }},
    {ProductAnnotationEntry::kDatumElement, "datum element", "CATTPSNonSemanticDatum",
     [](CCatV5Product& p) { return p.SetAnnotation(HostDatum().get()); }},
    {ProductAnnotationEntry::kFlagNote, "flag note", "CATTPSFlagNote",
     [](CCatV5Product& p) { return p.SetAnnotation(HostNote().get()); }},
    {ProductAnnotationEntry::kGeometricalTolerance, "geometrical tolerance", "CATTPSNonSemanticGDT",
     [](CCatV5Product& p) { return p.SetAnnotation(HostTolerance().get()); }},
    {ProductAnnotationEntry::kRoughness, "roughness", "CATTPSRoughness",
     [](CCatV5Product& p) { return p.SetAnnotation(HostRoughness().get()); }},
    {ProductAnnotationEntry::kDatumTarget, "datum target", "CATTPSNonSemanticTarget",
     [](CCatV5Product& p) { return p.SetAnnotation(HostTarget().get()); }},
};

void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

// The kinds whose product writer is not there yet, by name ("" when all are).
std::string MissingWriters(const std::vector<Kind>& kinds) {
  std::string missing;
  for (const Kind& k : kinds) {
    if (!CCatV5Product::HasProductAnnotationWriter(k.kind)) missing += std::string(missing.empty() ? "" : ", ") + k.name;
  }
  return missing;
}

// What the group's streams look like at a release index.
struct Release {
  int index;
  std::uint8_t annotationVersion;  // A0, A1, A4, A5 (12-14), A6, A7 (16 on)
  const char* annotationBuild;
  bool longTag;                    // "E7044C533D30" from index 15, else "E704"
  std::uint8_t draftingVersion;    // A0 at index 9, A1 at 10, the release's own from 11
  // The group's geometry stream (one default plane: 884 bytes at 11 and 492 at
  // 16 as in CATIA-saved parts, the others by the same layout for the release)
  // and its B-rep stream (309 and 405 bytes in saved parts) with its head byte.
  std::uint32_t tagRecord;
  std::uint8_t stampByte;
  std::uint32_t stamp;
};
const char* const kR19 = "V5R19SP2HF0 built on 10-23-2008.20.00";
const char* const kR20 = "V5R20SP0HF0 built on 10-29-2009.20.00";
const Release kReleases[] = {
    {9, 0xA0, kR19, false, 0xA0, 1322, 0x0A, 297},
    {10, 0xA1, kR20, false, 0xA1, 1095, 0x0C, 301},
    {11, 0xA4, "V5R21SP0HF0 built on 04-14-2011.20.00", false, 0xA4, 884, 0x0D, 309},
    {13, 0xA5, "V5R23SP0HF0 built on 10-18-2012.20.00", false, 0xA5, 458, 0x0D, 313},
    {15, 0xA6, "V5R25SP0HF0 built on 01-14-2015.21.30", true, 0xA6, 480, 0x0F, 347},
    {16, 0xA7, "V5R26SP4HF0", true, 0xA7, 492, 0x0F, 405},
    {18, 0xA7, "V5R28SP0HF0", true, 0xA7, 500, 0x0F, 405},
};

void PrintTo(const Release& r, std::ostream* os) { *os << "release index " << r.index; }

std::uint32_t BigEndian(const Bytes& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}
std::uint32_t Le32(const Bytes& b, std::size_t at) {
  return b[at] | (std::uint32_t{b[at + 1]} << 8) | (std::uint32_t{b[at + 2]} << 16) | (std::uint32_t{b[at + 3]} << 24);
}
Bytes Slice(const Bytes& b, std::size_t at, std::size_t n) {
  if (at + n > b.size()) return {};
  return Bytes(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
}
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

const test::TocEntryFields* Find(const test::TocFields& t, const std::string& name) {
  for (const auto& entry : t.entries) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// Products of one release index, written with a still clock and a fixed identifier.
class KindsFixture : public test::StillClockTest {
 protected:
  std::unique_ptr<CCatV5Product> Product(const char* name) {
    return std::make_unique<CCatV5Product>(out.File(name).c_str(), static_cast<K7RV5Rx>(r.index), false, true,
                                           "0123456789abcdef0123456789abcdef", false);
  }
  // Hands each kind to the product in the order given.
  static void SetAll(CCatV5Product& product, const std::vector<Kind>& kinds) {
    for (const Kind& k : kinds) EXPECT_EQ(k.set(product), 0) << k.name;
  }
  // Writes the product's file and reads it back with its table of contents.
  static std::pair<Bytes, test::TocFields> Close(CCatV5Product& product, const std::string& path) {
    EXPECT_EQ(product.SaveAndClose(), 1);
    Bytes file = test::ReadBytes(path);
    if (file.size() < 12) return {file, {}};
    test::TocFields toc = test::ReadToc(file, BigEndian(file, 8));
    return {std::move(file), std::move(toc)};
  }
  void ExpectObjectsInCallOrder(const std::vector<Kind>& kinds);
  void ExpectGroupInTheFile(const std::vector<Kind>& kinds);

  Release r{};
};

class ProductAnnotationKinds : public KindsFixture, public ::testing::WithParamInterface<Release> {
 protected:
  void SetUp() override {
    KindsFixture::SetUp();
    r = GetParam();
  }
};

class ProductAnnotationKind : public KindsFixture, public ::testing::WithParamInterface<std::tuple<Release, Kind>> {
 protected:
  void SetUp() override {
    KindsFixture::SetUp();
    r = std::get<0>(GetParam());
  }
};

// The one-time objects come once and first (five TPS objects, the catalog
// manager and the standard in the drafting list, the catalog manager in the
// catalog list); then per annotation, in call order, its view and its objects,
// the first of them its feature.
void KindsFixture::ExpectObjectsInCallOrder(const std::vector<Kind>& kinds) {
  auto product = Product("order.CATProduct");
  SetAll(*product, kinds);
  ASSERT_EQ(product->m_productAnnotations.size(), kinds.size());
  ASSERT_EQ(product->WriteAnnotations(), 0);
  EXPECT_TRUE(product->m_productAnnotations.empty());
  ASSERT_NE(product->m_annotationContext, nullptr);
  const ProductAnnotationContext& c = *product->m_annotationContext;
  ASSERT_GE(c.specObjects.size(), 5u);
  EXPECT_EQ(c.specObjects[0]->Header->TypeName, "catalogManager");
  EXPECT_EQ(c.specObjects[1]->Header->TypeName, "CATTPSExtension");
  EXPECT_EQ(c.specObjects[2]->Header->TypeName, "CATTPSExtension");
  EXPECT_EQ(c.specObjects[3]->Header->TypeName, "CATSpecXMan");
  EXPECT_EQ(c.specObjects[4]->Header->EarlyType, "CATTPSSet");
  EXPECT_EQ(c.annotationSetObject, 5);
  EXPECT_EQ(c.draftingObjects.at(1)->Header->TypeName, "DrwStandard");
  EXPECT_EQ(c.catalogObjects.size(), 1u);
  int sets = 0, standards = 0;
  for (const auto& e : c.specObjects) sets += e->Header->EarlyType == "CATTPSSet" ? 1 : 0;
  for (const auto& e : c.draftingObjects) standards += e->Header->TypeName == "DrwStandard" ? 1 : 0;
  EXPECT_EQ(sets, 1);
  EXPECT_EQ(standards, 1);

  ASSERT_EQ(c.views.size(), kinds.size());
  ASSERT_EQ(c.annotationObjects.size(), kinds.size());
  EXPECT_EQ(c.viewCounter, static_cast<int>(kinds.size()));
  EXPECT_EQ(c.views[0], 6u);
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    SCOPED_TRACE(kinds[k].name);
    const std::uint32_t view = c.views[k];
    const std::uint32_t next = k + 1 < kinds.size() ? c.views[k + 1] : static_cast<std::uint32_t>(c.specObjects.size()) + 1;
    ASSERT_LE(view, c.specObjects.size());
    EXPECT_EQ(c.specObjects[view - 1]->Header->EarlyType, "CATTPSView");
    EXPECT_EQ(c.annotationObjects[k], view + 1);
    ASSERT_LT(c.annotationObjects[k], next);
    EXPECT_EQ(c.specObjects[c.annotationObjects[k] - 1]->Header->EarlyType, kinds[k].feature);
    // Nothing of another annotation between this view and the next.
    for (std::uint32_t n = view + 1; n < next; ++n) EXPECT_NE(c.specObjects[n - 1]->Header->EarlyType, "CATTPSView") << n;
  }
}

// The file of a product with these annotations against an empty product of the
// same release: the group's 16 entries in their place with their sizes, kinds,
// links and time texts; the table and the fixed streams grown as the group
// asks; the four annotation streams, the release tag record, the stamp, the
// layers and filters and the property blocks at their offsets; the streams
// tiling the file.
void KindsFixture::ExpectGroupInTheFile(const std::vector<Kind>& kinds) {
  auto empty = Product("empty.CATProduct");
  const auto [emptyFile, e] = Close(*empty, out.File("empty.CATProduct"));
  auto product = Product("kinds.CATProduct");
  SetAll(*product, kinds);
  const auto [file, t] = Close(*product, out.File("kinds.CATProduct"));
  ASSERT_TRUE(e.ok);
  ASSERT_TRUE(t.ok);
  ASSERT_NE(product->m_annotationContext, nullptr);
  const ProductAnnotationContext& c = *product->m_annotationContext;
  const auto& a = c.counters;

  EXPECT_EQ(t.entries.size(), e.entries.size() + 16);
  EXPECT_EQ(t.size, e.size + 3818);
  // The group's three storages make H two pairs more (one where the camera
  // start-up group's storage comes before them: H counts the storages in
  // pairs); A font records, B texts.
  const std::uint32_t pairs = ProductHoldsCameraStartup(r.index) ? 1 : 2;
  const std::uint32_t A = static_cast<std::uint32_t>(c.fonts.size());
  const std::uint32_t B = static_cast<std::uint32_t>(c.texts.size());
  std::uint32_t textTerm = 0;
  for (const std::string& text : c.texts) textTerm += static_cast<std::uint32_t>((text.size() + 8) / 2);
  EXPECT_EQ(Find(t, "Indexe")->size, Find(e, "Indexe")->size + 8 * pairs + 48 * B + 424);
  EXPECT_EQ(Find(t, "Data")->size, Find(e, "Data")->size + 60352 + 80 * A + textTerm);

  // The group, from its first storage on: kind, link, name, size, data order.
  const std::string first = "3032007001D2755C3032007001D2755C3032007001D2755C";
  const std::string other = "4EF4897001C659FB4EE6319001C659FB4EE6319001C659FB";
  const std::uint32_t u = static_cast<std::uint32_t>(-1);  // no data
  const struct {
    std::uint32_t kind, link;
    const char* name;
    std::uint32_t size, order;
  } group[] = {{1, 35, "6a678a5b_1e8c_5a1000fa_c51", 192, 4},
               {2, 35, "Cont_6a678a5b_1e8c_5a1000fa_c51", std::uint32_t(a[1]), 1},
               {2, 11, "CATStorageProperty", 248, 2},
               {2, 3, "CATPropertySets", 74, 3},
               {1, 39, "6a678a5b_1e8c_5a1000fa_c5a", 582, 8},
               {2, 39, "Cont_6a678a5b_1e8c_5a1000fa_c5a", std::uint32_t(a[2]), 5},
               {2, 11, "CATStorageProperty", 246, 6},
               {2, 3, "CATPropertySets", 94, 7},
               {2, 39, "Cont_6a678a5b_1e8c_5a1000fa_c5d", std::uint32_t(a[3]), 9},
               {2, 39, "Cont_6a678a5b_1e8c_5a1000fa_c60", 0, u},
               {2, 39, "Cont_6a678a5b_1e8c_5a1000fa_c61", std::uint32_t(a[4]), 10},
               {2, 39, "Cont_6a678a5b_1e8c_5a1000fa_c62", std::uint32_t(a[5]), 11},
               {2, 3, "Cont_6a678a5b_1e8c_5a1000fa_c63", std::uint32_t(a[6]), 12},
               {1, 48, "6a678a5b_1e8c_5a1000fa_c6a", 144, 15},
               {2, 48, "Cont_6a678a5b_1e8c_5a1000fa_c6a", std::uint32_t(a[7]), 13},
               // The CATStdCont storage's property is a stream, as its storage record lists it.
               {2, 3, "CATStorageProperty", 246, 14}};
  std::size_t g = 0;
  while (g < t.entries.size() && t.entries[g].name != group[0].name) ++g;
  ASSERT_LE(g + 16, t.entries.size());
  std::vector<std::pair<std::uint32_t, std::uint32_t>> byOrder;  // data order, offset
  for (std::size_t i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    const test::TocEntryFields& entry = t.entries[g + i];
    EXPECT_EQ(entry.kind, group[i].kind);
    EXPECT_EQ(entry.link, group[i].link);
    EXPECT_EQ(entry.name, group[i].name);
    EXPECT_EQ(entry.size, group[i].size);
    EXPECT_EQ(entry.time, i < 4 ? first : other);
    if (group[i].order != u) byOrder.emplace_back(group[i].order, entry.blockWords[1]);
  }
  // The data in the order of the table's last column, one after the other.
  std::sort(byOrder.begin(), byOrder.end());
  for (std::size_t i = 1; i < byOrder.size(); ++i) EXPECT_LT(byOrder[i - 1].second, byOrder[i].second) << i;
  for (int i = 1; i <= 7; ++i) EXPECT_GT(a[static_cast<std::size_t>(i)], 0) << i;

  const auto at = [&](const char* name) -> std::size_t { return Find(t, name)->blockWords[1]; };
  // The annotation stream: version, build text and tag by release, its patched
  // length pointing at the closing name table.
  {
    const std::size_t s = at("Cont_6a678a5b_1e8c_5a1000fa_c51");
    const std::string build = r.annotationBuild;
    const Bytes tag = r.longTag ? Bytes{0xE7, 0x04, 0x4C, 0x53, 0x3D, 0x30} : Bytes{0xE7, 0x04};
    const std::size_t patch = 83 + build.size() + tag.size();
    EXPECT_EQ(patch, r.index >= 16 ? 100u : r.index == 15 ? 126u : 122u);
    EXPECT_EQ(Slice(file, s, 4), Text("OSMX"));
    EXPECT_EQ(file[s + 4], r.annotationVersion);
    EXPECT_EQ(static_cast<std::size_t>(file[s + 82]), build.size() + 1);
    EXPECT_EQ(Slice(file, s + 83, build.size()), Text(build));
    EXPECT_EQ(Slice(file, s + 83 + build.size(), tag.size()), tag);
    const std::uint32_t table = Le32(file, s + patch);
    ASSERT_LT(table, static_cast<std::uint32_t>(a[1]));
    EXPECT_EQ(Slice(file, s + table, 2), Bytes({0x7C, 0x02}));
  }
  // The drafting, drawing and catalog streams: the version byte and build text
  // of the release (V5R20's at 10), then "E705" to V5R20 and from V5R21 the tag
  // of the TTRS stream above ("E704", "E704" "LS=0" from V5-6R2015), and the
  // patched word.
  for (const char* name : {"Cont_6a678a5b_1e8c_5a1000fa_c5a", "Cont_6a678a5b_1e8c_5a1000fa_c5d",
                           "Cont_6a678a5b_1e8c_5a1000fa_c63"}) {
    SCOPED_TRACE(name);
    const std::size_t s = at(name);
    const std::string build = r.annotationBuild;
    EXPECT_EQ(Slice(file, s, 4), Text("OSMX"));
    EXPECT_EQ(file[s + 4], r.draftingVersion);
    EXPECT_EQ(static_cast<std::size_t>(file[s + 82]), build.size() + 1);
    EXPECT_EQ(Slice(file, s + 83, build.size()), Text(build));
    const Bytes tag = r.index <= 10 ? Bytes{0xE7, 0x05}
                      : r.longTag   ? Bytes{0xE7, 0x04, 0x4C, 0x53, 0x3D, 0x30}
                                    : Bytes{0xE7, 0x04};
    EXPECT_EQ(Slice(file, s + 83 + build.size(), tag.size()), tag);
    const std::uint32_t table = Le32(file, s + 83 + build.size() + tag.size());
    ASSERT_LT(table, Find(t, name)->size);
    EXPECT_EQ(Slice(file, s + table, 2), Bytes({0x7C, 0x02}));
  }
  // The release tag record: 0x01 and the count of the bytes after it.
  const std::size_t tag = at("Cont_6a678a5b_1e8c_5a1000fa_c61");
  EXPECT_EQ(std::uint32_t(a[4]), r.tagRecord);
  EXPECT_EQ(file[tag], 0x01);
  EXPECT_EQ(Le32(file, tag + 1), r.tagRecord - 5);
  // The B-rep stream: its head byte, 00 01, no object and one scope.
  const std::size_t stamp = at("Cont_6a678a5b_1e8c_5a1000fa_c62");
  EXPECT_EQ(std::uint32_t(a[5]), r.stamp);
  EXPECT_EQ(Slice(file, stamp, 11), Bytes({r.stampByte, 0x00, 0x01, 0, 0, 0, 0, 1, 0, 0, 0}));
  // Layers and filters: 485 + 52 bytes of fixed blocks, the 192-byte layer
  // part, 66 bytes, the filters (299) and the 59 bytes of the property block.
  const std::size_t standard = at("Cont_6a678a5b_1e8c_5a1000fa_c6a");
  EXPECT_EQ(std::uint32_t(a[7]), 485u + 52 + 192 + 66 + 299 + 59);
  EXPECT_EQ(Slice(file, standard, 4), Text("_STD"));
  // The annotations add no layer or filter to the two default layers and the
  // three default filters, whose records the stream holds.
  EXPECT_EQ(c.layers.size(), 2u);
  EXPECT_EQ(c.filters.size(), 3u);
  const Bytes standardStream = Slice(file, standard, static_cast<std::size_t>(a[7]));
  for (const char* text : {"CATStdLayersAndFilters.CATLayer", "Basic geometry", "CATStdLayersAndFilters.CATLayersFilter",
                           "Current"}) {
    const Bytes needle = Text(text);
    EXPECT_NE(std::search(standardStream.begin(), standardStream.end(), needle.begin(), needle.end()),
              standardStream.end())
        << text;
  }
  // The TTRS container's block (248 + 74 + 192 = 514) follows its stream, the
  // drafting container's (246 + 94 + 582 = 922) its stream, and the standard
  // container's 246 + 144 bytes its stream.
  EXPECT_EQ(at("6a678a5b_1e8c_5a1000fa_c51"), at("Cont_6a678a5b_1e8c_5a1000fa_c51") + a[1] + 248 + 74);
  EXPECT_EQ(at("6a678a5b_1e8c_5a1000fa_c5a"), at("Cont_6a678a5b_1e8c_5a1000fa_c5a") + a[2] + 246 + 94);
  EXPECT_EQ(at("6a678a5b_1e8c_5a1000fa_c6a"), standard + a[7] + 246);

  // Every stream with data, in offset order, tiles the file from the header
  // block to the table of contents.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;
  for (const auto& entry : t.entries) {
    if (entry.size > 0) spans.emplace_back(entry.blockWords[1], entry.size);
  }
  std::sort(spans.begin(), spans.end());
  std::uint32_t end = 64;
  for (const auto& [offset, size] : spans) {
    EXPECT_EQ(offset, end);
    end = offset + size;
  }
  EXPECT_EQ(end, BigEndian(file, 8));
  EXPECT_EQ(static_cast<std::size_t>(end) + t.size, file.size());
}

// All six kinds in one product, in two call orders.
TEST_P(ProductAnnotationKinds, AllSixKinds) {
  const std::vector<Kind> kinds(std::begin(kKinds), std::end(kKinds));
  if (const std::string missing = MissingWriters(kinds); !missing.empty()) {
    GTEST_SKIP() << "no product writer yet for: " << missing;
  }
  ExpectObjectsInCallOrder(kinds);
  ExpectObjectsInCallOrder(std::vector<Kind>(kinds.rbegin(), kinds.rend()));
  ExpectGroupInTheFile(kinds);
}

// Each kind alone, and between two texts; skipped while the kind has
// no product writer.
TEST_P(ProductAnnotationKind, AloneAndBetweenTexts) {
  const Kind& k = std::get<1>(GetParam());
  if (!CCatV5Product::HasProductAnnotationWriter(k.kind)) GTEST_SKIP() << "no product writer yet for: " << k.name;
  ExpectObjectsInCallOrder({k});
  ExpectObjectsInCallOrder({kKinds[0], k, kKinds[0]});
  ExpectGroupInTheFile({k});
}

// Refused annotations: each gives its code, keeps nothing, journals nothing,
// leaves the annotations-present flag clear; a product with only refused
// annotations is written without the group, byte for byte as an empty one.
// A text accepted between refusals is the only annotation written.
TEST_P(ProductAnnotationKinds, RefusedAnnotationsLeaveNothing) {
  const struct {
    const char* name;
    int code;
    int (*call)(CCatV5Product&);
  } refused[] = {
      {"semantic datum target", -1,
       [](CCatV5Product& p) {
         auto target = HostTarget();
         target->targetType = 1;
         return p.SetAnnotation(target.get());
       }},
      {"datum element without label", -5098, [](CCatV5Product& p) { return p.SetAnnotation(std::make_unique<K7RDrwDatumElement>().get()); }},
      {"datum element of 33 leaders", -5087,
       [](CCatV5Product& p) {
         auto datum = HostDatum();
         datum->viewSet.leaders.leaderCount = 33;
         datum->viewSet.leaders.leaderArray = new K7RLeader[33];
         return p.SetAnnotation(datum.get());
       }},
      {"datum element of red 256", -5080,
       [](CCatV5Product& p) {
         auto datum = HostDatum();
         datum->textProperties.textRed = 256;
         return p.SetAnnotation(datum.get());
       }},
      {"null flag note", -5086, [](CCatV5Product& p) { return p.SetAnnotation(static_cast<K7RDrwFlagNote*>(nullptr)); }},
      {"tolerance without rows", -5093,
       [](CCatV5Product& p) {
         auto gdt = HostTolerance();
         delete[] gdt->toleranceRows;
         gdt->toleranceRows = nullptr;
         gdt->toleranceRowCount = 0;
         return p.SetAnnotation(gdt.get());
       }},
      {"null roughness", -5095, [](CCatV5Product& p) { return p.SetAnnotation(static_cast<K7RDrwRoughness*>(nullptr)); }},
      {"text without lines", -5078, [](CCatV5Product& p) { return p.SetAnnotation(std::make_unique<K7RDrwText>().get()); }},
  };

  auto empty = Product("p.CATProduct");
  const Bytes emptyFile = Close(*empty, out.File("p.CATProduct")).first;
  ASSERT_FALSE(emptyFile.empty());

  auto product = Product("p.CATProduct");
  ASSERT_EQ(product->OpenJournal(product.get(), out.File("p.xml").c_str(), nullptr), 0);
  {
    const test::JournalMark journal(product.get());
    for (const auto& r : refused) {
      SCOPED_TRACE(r.name);
      EXPECT_EQ(r.call(*product), r.code);
      EXPECT_TRUE(product->m_productAnnotations.empty());
      EXPECT_EQ(product->m_hasAnnotations, 0);
    }
    EXPECT_EQ(journal.Added(), "");
  }
  const auto [file, t] = Close(*product, out.File("p.CATProduct"));
  EXPECT_EQ(file, emptyFile);
  EXPECT_EQ(Find(t, "Cont_6a678a5b_1e8c_5a1000fa_c51"), nullptr);
  EXPECT_EQ(product->m_annotationContext, nullptr);

  // Refused, accepted, refused: one text kept and journaled, one view and one feature.
  auto mixed = Product("m.CATProduct");
  ASSERT_EQ(mixed->OpenJournal(mixed.get(), out.File("m.xml").c_str(), nullptr), 0);
  const test::JournalMark journal(mixed.get());
  EXPECT_EQ(refused[0].call(*mixed), refused[0].code);
  EXPECT_EQ(kKinds[0].set(*mixed), 0);
  const std::string accepted = journal.Added();
  EXPECT_NE(accepted.find("Type = \"K7RDrwText\""), std::string::npos) << accepted;
  EXPECT_EQ(refused[2].call(*mixed), refused[2].code);
  EXPECT_EQ(journal.Added(), accepted);
  ASSERT_EQ(mixed->m_productAnnotations.size(), 1u);
  EXPECT_EQ(mixed->m_hasAnnotations, 1);
  ASSERT_EQ(mixed->WriteAnnotations(), 0);
  const ProductAnnotationContext& c = *mixed->m_annotationContext;
  EXPECT_EQ(c.views, (std::vector<std::uint32_t>{6}));
  EXPECT_EQ(c.annotationObjects, (std::vector<std::uint32_t>{7}));
  EXPECT_EQ(c.specObjects.size(), 7u);
  mixed->CloseJournal();
}

INSTANTIATE_TEST_SUITE_P(Releases, ProductAnnotationKinds, ::testing::ValuesIn(kReleases),
                         [](const ::testing::TestParamInfo<Release>& info) {
                           return "r" + std::to_string(info.param.index);
                         });
INSTANTIATE_TEST_SUITE_P(Releases, ProductAnnotationKind,
                         ::testing::Combine(::testing::ValuesIn(kReleases), ::testing::ValuesIn(kKinds)),
                         [](const ::testing::TestParamInfo<std::tuple<Release, Kind>>& info) {
                           std::string name = std::get<1>(info.param).name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return "r" + std::to_string(std::get<0>(info.param).index) + "_" + name;
                         });

}  // namespace
