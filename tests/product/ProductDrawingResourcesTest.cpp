// A product's drawing resources: the catalog manager and the font mapping
// table in its drawing list, built from the annotation fonts, the V4 font
// descriptors its compound directory carries, and in the written file the
// drawing stream holding them and the table-of-contents terms that grow with
// the fonts (80 bytes of "Data" per font).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "catv5/K7RAnnotation.h"
#include "core/containers/FixedContainers.h"
#include "core/session/SessionState.h"
#include "product/CatV5Product.h"
#include "product/ProductFileTocReader.h"
#include "product/ProductAnnotationSupport.h"
#include "tests/annotations/AnnotationTestHex.h"
#include "tests/api/SurfaceHandleSupport.h"

namespace {

using annotation_test::Lines;
using namespace product_annotation_test;
using setup_test::HostText;
using test::Bytes;
using test::Hex;

constexpr int kBuildFailed = -5604;

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}
std::size_t Count(const Bytes& haystack, const Bytes& needle) {
  std::size_t n = 0;
  for (auto it = haystack.begin(); (it = std::search(it, haystack.end(), needle.begin(), needle.end())) != haystack.end(); ++it) ++n;
  return n;
}

constexpr const char* kPlainTemplate =
    "00000000000000009A9999999999C93F20202020202001010000000000000C400220202020202020000000000000F03F0000000000000840";
constexpr const char* kMappingTableClassBlock =
    "2E00000011035F9B5476000000DE35EFA7BF000000010700000005000946000000000C000000000000000000000400000000";
constexpr const char* kFixedDescriptorNumbers =
    "8182838485868788898A8B8C8F909192939495969798999A9B9C9D9E9FA0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1";
constexpr const char* kFixedFontNumbers =
    "819191919191919191999B839191919191919191919191919191919191919199999D93939191919191919191919393";

std::string ArialDescriptor() { return Hex("A9NDZQ3M") + "2020202020202020" + Hex("A9NDZQ3M") + kPlainTemplate; }

std::unique_ptr<K7RDrwText> HostTextAnnotation() {
  auto text = std::make_unique<K7RDrwText>();
  text->lineCount = 1;
  text->lines = Lines({"Assembly"});
  text->viewSet.annotationPosition[0] = 10.0;
  return text;
}
std::unique_ptr<K7RDrwDatumElement> HostDatum(const char* font) {
  auto datum = std::make_unique<K7RDrwDatumElement>();
  datum->datumLabel = HostText("P");
  datum->textProperties.fontName = HostText(font);
  datum->viewSet.annotationPosition[1] = 20.0;
  return datum;
}

class ProductDrawingResources : public ProductAnnotationTest {
 protected:
  static std::string Value(const SpecObjectEntry& e, const char* name) {
    for (const SpecAttributeRecord& a : e.Header->Attributes) {
      if (a.Name && *a.Name == name) return a.TypeCode + "|" + a.Value;
    }
    return "<none>";
  }
  static const test::TocEntryFields* Find(const test::TocFields& t, const std::string& name) {
    for (const auto& entry : t.entries) {
      if (entry.name == name) return &entry;
    }
    return nullptr;
  }
  static std::uint32_t BigEndian(const Bytes& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
  }
  // Writes a product through the module: no annotation, a text, or a text and
  // a datum element in the given font. The close's result.
  int Write(int release, int kinds, const std::string& path, const char* font = "Arial (TrueType)") {
    const auto r = static_cast<K7RV5Rx>(release);
    if (kinds == 0) return CloseThroughModule(r, path);
    if (kinds == 1) return CloseThroughModule(r, path, HostTextAnnotation().get());
    return CloseThroughModule(r, path, HostTextAnnotation().get(), HostDatum(font).get());
  }
};

// Two fonts sharing one V4 name and the first again in capitals: the catalog
// manager and the mapping table, their registrations (ids from 52), the
// mapping table's five lists of 46 + 2 entries, and one V4 font descriptor per
// font, also handed to the compound directory.
TEST_F(ProductDrawingResources, ObjectsFromTheFontList) {
  for (int release : {9, 18}) {
    SCOPED_TRACE(release);
    auto product = Product(release);
    ProductAnnotationContext& c = *product->m_annotationContext;
    const std::size_t catalogObjects = c.catalogObjects.size();
    K7RTextProperties arial, wingdings, capitals;
    arial.fontName = HostText("Arial (TrueType)");
    wingdings.fontName = HostText("Wingdings 3 (TrueType)");
    capitals.fontName = HostText("ARIAL (TRUETYPE)");
    arial.bold = 1;
    capitals.italic = 1;
    EXPECT_EQ(product->RegisterAnnotationFont(arial), 49);
    EXPECT_EQ(product->RegisterAnnotationFont(wingdings), 50);
    EXPECT_EQ(product->RegisterAnnotationFont(capitals), 49);
    // One font record per font, with the first user's spelling and style bytes.
    ASSERT_EQ(c.fonts.size(), 2u);
    EXPECT_EQ(c.fonts[0].fontName, "Arial (TrueType)");
    EXPECT_EQ(c.fonts[0].bold, 1);
    EXPECT_EQ(c.fonts[0].italic, 0);
    EXPECT_EQ(c.fonts[1].fontName, "Wingdings 3 (TrueType)");
    c.texts = {"0A000000AB"};
    ASSERT_EQ(product->AddDrawingResources(), 0);
    ASSERT_EQ(c.drawingObjects.size(), 2u);
    EXPECT_EQ(c.catalogObjects.size(), catalogObjects);

    // Registrations: the catalog manager's four, then the mapping table's.
    const CCatV5Product& p = *product;
    const struct {
      const char* name;
      int id;
    } ids[] = {{"CATCatalogManager", 52}, {"catalogManager", 53}, {"catalogLinks", 54}, {"", 55},
               {"DrwMappingTable", 56},   {"DrwDiscFontName", 57}, {"SSS1.font", 58},   {"SYM1.font", 59},
               {"SYM2.font", 60},         {"KANJ.font", 61},       {"SYM3.font", 62},   {"SSS2.font", 63},
               {"arial.ttf", 64},         {"WINGDNG3.TTF", 65},    {"DrwNumDescrV4", 66}, {"DrwIndexOfFont", 67},
               {"DrwFontAttr", 68},       {"DrwV4FontName", 69},   {"DSUS    ", 70},    {"ISO5    ", 86},
               {"A9NDZQ3M", 87}};
    for (const auto& row : ids) EXPECT_EQ(p.FindDrawingString(row.name), row.id) << row.name;

    const SpecObjectEntry& manager = *c.drawingObjects[0];
    const SpecObjectRecord& m = *manager.Header;
    EXPECT_EQ(m.ObjectId, 1u);
    EXPECT_EQ(*m.TypeName, "catalogManager");
    EXPECT_EQ(m.LinkField, "FE");
    EXPECT_EQ(m.LinkByte, 0xF6);
    EXPECT_EQ(m.LinkText, "AD82FA52000005504435E9A90000094E");
    EXPECT_EQ(m.HeaderFlags, 20);
    EXPECT_EQ(m.IdPrefix, 234);
    EXPECT_EQ(m.DescriptorMode, 0x81);
    EXPECT_TRUE(m.TypeDescriptor.empty());
    EXPECT_EQ(m.TypeFlagsA, 1);
    EXPECT_EQ(m.TypeFlagsB, 4);
    EXPECT_EQ(*m.SecondTypeName, "CATCatalogManager");
    ASSERT_EQ(m.Attributes.size(), 1u);
    EXPECT_EQ(Value(manager, "catalogLinks"), "E067E8E018|828182E8016F81FE");
    EXPECT_EQ(manager.Data->ClassSlot, 1u);
    EXPECT_TRUE(manager.Data->Path.empty());
    ASSERT_EQ(manager.Data->Attributes.size(), 1u);
    EXPECT_EQ(*manager.Data->Attributes[0].Name, "CATCatalogManager");
    EXPECT_EQ(manager.Data->Attributes[0].TypeCode, "FEFEFE");
    EXPECT_TRUE(manager.Properties.empty());

    const SpecObjectEntry& table = *c.drawingObjects[1];
    const SpecObjectRecord& t = *table.Header;
    EXPECT_EQ(t.ObjectId, 2u);
    EXPECT_EQ(*t.TypeName, "DrwMappingTable");
    EXPECT_EQ(t.LinkByte, 0);
    EXPECT_EQ(t.HeaderFlags, 0x55);
    EXPECT_EQ(t.ExtraHex, "80FFFFFFFF");
    EXPECT_EQ(t.IdPrefix, 234);
    EXPECT_EQ(t.LateTypeMode, 0x81);
    EXPECT_EQ(t.DescriptorMode, 0xE5);
    EXPECT_EQ(t.TypeDescriptor, kMappingTableClassBlock + p.EncodeIntHex(p.GetDrawingTypeIndex(3)));
    EXPECT_EQ(t.TypeFlagsA, 0);
    EXPECT_EQ(t.TypeFlagsB, 12);
    EXPECT_EQ(*t.SecondTypeName, "DrwMappingTable");
    // 46 + 2 entries: "B1" (0x81 + 48), "81", the fixed entries, the two fonts;
    // one compact reference byte per registry id (all below 254 here).
    const std::string files = "B181" + Repeat(Byte(58), 8) + Byte(59) + Byte(60) + Byte(61) + Repeat(Byte(58), 19) +
                              Repeat(Byte(59), 2) + Byte(62) + Repeat(Byte(63), 2) + Repeat(Byte(58), 9) +
                              Repeat(Byte(63), 2) + Byte(64) + Byte(65) + "FE";
    std::string uk;  // "DSUS    " to "DSUK    ": 70 to 77
    for (int id = 70; id <= 77; ++id) uk += Byte(id);
    const std::string v4 = "B181" + uk + Byte(78) + Byte(79) + Byte(80) + uk + uk + Repeat(Byte(70), 3) +
                           Repeat(Byte(78), 2) + Byte(81) + Byte(82) + Byte(83) + Byte(84) + uk + Byte(85) + Byte(86) +
                           Byte(87) + Byte(87) + "FEFE";
    ASSERT_EQ(t.Attributes.size(), 5u);
    const std::string names[] = {"DrwDiscFontName", "DrwNumDescrV4", "DrwIndexOfFont", "DrwFontAttr", "DrwV4FontName"};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(*t.Attributes[i].Name, names[i]);
    EXPECT_EQ(Value(table, "DrwDiscFontName"), "E067E8E012|" + files);
    EXPECT_EQ(Value(table, "DrwNumDescrV4"), std::string("E067E8E01C|B1") + kFixedDescriptorNumbers + "B2B3FE");
    // Font numbers 34 (0x81 + 34) and 143.
    EXPECT_EQ(Value(table, "DrwIndexOfFont"),
              std::string("E067E8E01C|B1") + kFixedFontNumbers + "A3" + p.EncodeIntHex(143) + "FE");
    EXPECT_EQ(Value(table, "DrwFontAttr"), "E067E8E01C|B1" + Repeat("81", 49) + "FE");
    EXPECT_EQ(Value(table, "DrwV4FontName"), "E067E8E012|" + v4);
    EXPECT_EQ(table.Data->ClassSlot, 2u);
    EXPECT_EQ(table.Data->Path, "82");
    EXPECT_TRUE(table.Data->Attributes.empty());
    EXPECT_TRUE(table.Properties.empty());

    // Both fonts carry "A9NDZQ3M" and the plain template.
    const std::vector<std::string> descriptors = {ArialDescriptor(), ArialDescriptor()};
    EXPECT_EQ(c.v4FontDescriptors, descriptors);
    EXPECT_EQ(product->m_viewDirectoryRecords, descriptors);
    EXPECT_EQ(product->m_furtherDirectoryRecords, std::vector<std::string>{"0A000000AB"});
  }
}

// No font: each list holds the 46 fixed entries, counted "AF"; no descriptor.
TEST_F(ProductDrawingResources, NoFontNoDescriptor) {
  auto product = Product(10);
  ASSERT_EQ(product->AddDrawingResources(), 0);
  const ProductAnnotationContext& c = *product->m_annotationContext;
  ASSERT_EQ(c.drawingObjects.size(), 2u);
  EXPECT_EQ(Value(*c.drawingObjects[1], "DrwNumDescrV4"), std::string("E067E8E01C|AF") + kFixedDescriptorNumbers + "FE");
  EXPECT_EQ(Value(*c.drawingObjects[1], "DrwFontAttr"), "E067E8E01C|AF" + Repeat("81", 47) + "FE");
  EXPECT_TRUE(c.v4FontDescriptors.empty());
  EXPECT_TRUE(product->m_viewDirectoryRecords.empty());
}

// Without the annotation context nothing is written: -5604.
TEST_F(ProductDrawingResources, NoContext) {
  auto product = NewProduct(out.File("p.CATProduct"), 9);
  EXPECT_EQ(product->AddDrawingResources(), kBuildFailed);
  EXPECT_EQ(product->AddDrawingCatalogManager(), kBuildFailed);
  EXPECT_EQ(product->AddDrwMappingTable(), kBuildFailed);
  EXPECT_EQ(product->FindDrawingString("catalogManager"), -1);
  EXPECT_TRUE(product->m_viewDirectoryRecords.empty());
}

// The spec build's annotation step ends with the drawing resources: a text
// registers no font; a datum element registers its own.
TEST_F(ProductDrawingResources, WrittenAfterTheAnnotations) {
  for (int release : {9, 18}) {
    SCOPED_TRACE(release);
    auto product = NewProduct(out.File("p.CATProduct"), release);
    ASSERT_EQ(product->SetAnnotation(HostTextAnnotation().get()), 0);
    ASSERT_EQ(product->SetAnnotation(HostDatum("Arial (TrueType)").get()), 0);
    ASSERT_EQ(product->WriteAnnotations(), 0);
    const ProductAnnotationContext& c = *product->m_annotationContext;
    ASSERT_EQ(c.drawingObjects.size(), 2u);
    EXPECT_EQ(*c.drawingObjects[0]->Header->TypeName, "catalogManager");
    EXPECT_EQ(Value(*c.drawingObjects[1], "DrwIndexOfFont"),
              std::string("E067E8E01C|B0") + kFixedFontNumbers + "A3FE");
    ASSERT_EQ(c.fonts.size(), 1u);
    EXPECT_EQ(c.fonts[0].fontName, "Arial (TrueType)");
    EXPECT_EQ(c.fonts.size(), 1u);
    EXPECT_EQ(product->m_viewDirectoryRecords, std::vector<std::string>{ArialDescriptor()});
  }
}

// Closed through the module: the drawing stream carries both objects, the
// compound directory the font's descriptor and the datum's V4 element as its
// one further record, so "Data" grows by 60352 (the standard-settings record
// of 8,672 bytes included) + 80·A + the sum of (text
// length + 8) / 2 (A the fonts, the datum's 63-word element giving 504 bytes)
// while "Indexe" grows by 48·B + 424 (B the texts) and 8 for each of the
// storage pairs the group adds.
TEST_F(ProductDrawingResources, FileTermsThroughTheModule) {
  for (int release : {9, 18}) {
    SCOPED_TRACE(release);
    ASSERT_EQ(Write(release, 0, out.File("e.CATProduct")), 1);
    ASSERT_EQ(Write(release, 1, out.File("t.CATProduct")), 1);
    ASSERT_EQ(Write(release, 2, out.File("d.CATProduct")), 1);
    const Bytes empty = test::ReadBytes(out.File("e.CATProduct"));
    const Bytes text = test::ReadBytes(out.File("t.CATProduct"));
    const Bytes datum = test::ReadBytes(out.File("d.CATProduct"));
    const test::TocFields e = test::ReadToc(empty, BigEndian(empty, 8));
    const test::TocFields t = test::ReadToc(text, BigEndian(text, 8));
    const test::TocFields d = test::ReadToc(datum, BigEndian(datum, 8));
    ASSERT_TRUE(e.ok && t.ok && d.ok);
    for (const test::TocFields* f : {&t, &d}) {
      EXPECT_EQ(f->size, e.size + 3818);
      EXPECT_EQ(f->entries.size(), e.entries.size() + 16);
    }
    // One storage pair more, not two, after the camera start-up group's storage.
    const std::uint32_t pairs = ProductHoldsCameraStartup(release) ? 1 : 2;
    EXPECT_EQ(Find(t, "Indexe")->size, Find(e, "Indexe")->size + 8 * pairs + 424);
    EXPECT_EQ(Find(d, "Indexe")->size, Find(e, "Indexe")->size + 8 * pairs + 48 + 424);
    EXPECT_EQ(Find(t, "Data")->size, Find(e, "Data")->size + 60352);
    EXPECT_EQ(Find(d, "Data")->size, Find(e, "Data")->size + 60352 + 80 + 63 * 8);

    // The streams tile the file up to the table.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;
    for (const auto& entry : d.entries) {
      if (entry.size > 0) spans.emplace_back(entry.blockWords[1], entry.size);
    }
    std::sort(spans.begin(), spans.end());
    std::uint32_t at = 64;
    for (const auto& [offset, size] : spans) {
      EXPECT_EQ(offset, at);
      at = offset + size;
    }
    EXPECT_EQ(at, BigEndian(datum, 8));

    // The descriptor once, inside "Data"; none in the text's file.
    const test::TocEntryFields* data = Find(d, "Data");
    const Bytes descriptor = HexBytes(ArialDescriptor());
    const Bytes dataBytes(datum.begin() + data->blockWords[1], datum.begin() + data->blockWords[1] + data->size);
    EXPECT_EQ(Count(dataBytes, descriptor), 1u);
    EXPECT_EQ(Count(text, descriptor), 0u);

    // The drawing stream: the catalog manager's links and the mapping table's
    // lists in its attributes, their names in its name table.
    for (const auto& [file, toc, fonts] : {std::tuple{&text, &t, 0}, std::tuple{&datum, &d, 1}}) {
      const test::TocEntryFields* drawing = Find(*toc, "Cont_6a678a5b_1e8c_5a1000fa_c5d");
      ASSERT_NE(drawing, nullptr);
      const Bytes stream(file->begin() + drawing->blockWords[1], file->begin() + drawing->blockWords[1] + drawing->size);
      EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 4), Bytes({'O', 'S', 'M', 'X'}));
      EXPECT_EQ(Count(stream, HexBytes("E067E8E01837828182E8016F81FE")), 1u);
      const std::string indexOfFont =
          std::string(fonts == 0 ? "AF" : "B0") + kFixedFontNumbers + (fonts == 0 ? "" : "A3") + "FE";
      EXPECT_EQ(Count(stream, HexBytes("E067E8E01C37" + indexOfFont)), 1u) << fonts;
      EXPECT_EQ(Count(stream, HexBytes("E067E8E01C37" + std::string(fonts == 0 ? "AF" : "B0") +
                                       Repeat("81", 47 + fonts) + "FE")),
                1u);
      const std::string nameTable = "12" + Hex("CATCatalogManager") + "0F" + Hex("catalogManager") + "0D" +
                                    Hex("catalogLinks") + "01" + "10" + Hex("DrwMappingTable");
      EXPECT_EQ(Count(stream, HexBytes(nameTable)), 1u);
      EXPECT_EQ(Count(stream, Bytes{'A', '9', 'N', 'D', 'Z', 'Q', '3', 'M'}), static_cast<std::size_t>(fonts));
    }
  }
}

}  // namespace
