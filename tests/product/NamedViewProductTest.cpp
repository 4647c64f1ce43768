// Named views of a product through its handle and of a part through its
// writer: checks, cleaning, numbering, the journal, the link fix-up and the
// written file with its named-view group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "SessionSupport.h"
#include "product/ProductTestSupport.h"
#include "catv5/catv5.h"
#include "core/platform/Clock.h"
#include "part/CatV5Part.h"
#include "product/CatV5Product.h"
#include "product/Cameras.h"
#include "product/NamedViews.h"
#include "product/ProductFileTocReader.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"

namespace {

using test::Bytes;

std::uint32_t BigEndian(const Bytes& b, std::size_t at) {
  if (b.size() < at + 4) return 0;
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

void Look(K7RProductNamedView& view, const char* name) {
  std::free(view.name);
  view.name = name != nullptr ? strdup(name) : nullptr;
  view.focus = 10.0;
  view.param = 0.6;
  view.sight[2] = -1.0;
  view.zenith[1] = 1.0;
}

class NamedViewProductTest : public test::StillClockTest {
protected:
  CCatV5Product& Product() {
    if (!product) product = std::make_unique<CCatV5Product>(out.File("v.CATProduct").c_str(), K7R_V5R20, false,
                                                            false, nullptr, false);
    return *product;
  }
  std::string CameraName(std::size_t object) const {
    return product->m_namedViewObjects.at(object)->Header->TypeName.value_or("");
  }
  std::unique_ptr<CCatV5Product> product;
};

TEST_F(NamedViewProductTest, RefusedViewsWriteNothing) {
  CCatV5Product& p = Product();
  K7RProductNamedView view;
  Look(view, "A");
  view.focus = -0.5;
  EXPECT_EQ(p.CreateProductNamedView(&view), -6201);
  view.focus = 0.0;
  view.zenith[2] = 2e-5;  // sight . zenith = -2e-5
  EXPECT_EQ(p.CreateProductNamedView(&view), -6202);
  EXPECT_EQ(p.CreateProductNamedView(nullptr), -5603);
  EXPECT_TRUE(p.m_namedViewObjects.empty());
  EXPECT_EQ(p.m_hasNamedViews, 0);
  // Within the tolerance the view is written.
  view.zenith[2] = 1e-5;
  EXPECT_EQ(p.CreateProductNamedView(&view), 0);
  EXPECT_EQ(p.m_hasNamedViews, 1);
  EXPECT_EQ(p.m_hasCameras, 1);
  EXPECT_EQ(p.m_namedViewObjects.size(), 2u);
}

TEST_F(NamedViewProductTest, NamesAreNumberedAndCleaned) {
  CCatV5Product& p = Product();
  const char* given[] = {nullptr, "Front", "", "Front", "Front", "A_2", "A", "A", "Tab\tbed"};
  const char* written[] = {"Camera   1", "Front", "Camera   3", "Front_2", "Front_3",
                           "A_2",        "A",     "A_3",        "Tab bed"};
  for (const char* name : given) {
    K7RProductNamedView view;
    Look(view, name);
    ASSERT_EQ(p.CreateProductNamedView(&view), 0);
  }
  ASSERT_EQ(p.m_namedViewObjects.size(), 1 + std::size(given));
  EXPECT_EQ(CameraName(0), "catalogManager");
  for (std::size_t i = 0; i < std::size(written); ++i) EXPECT_EQ(CameraName(i + 1), written[i]);
  EXPECT_EQ(p.m_namedViewCounter, 9);
  EXPECT_EQ(p.GetNamedViewNameUseCount(p.FindFeatureName("Front")), 4);
  EXPECT_EQ(p.GetNamedViewNameUseCount(p.FindFeatureName("A")), 4);
}

TEST_F(NamedViewProductTest, DisplayValuesAreCleaned) {
  CCatV5Product& p = Product();
  struct Case {
    int layer, red, green, blue;
    K7RVisibility visibility;
    const char* global;
    const char* line;
  };
  const Case cases[] = {
      {1000, 300, 0, 0, K7R_SHOW, "8EE9842200", "8EEB8401FFFFFF"},
      {5, 1, 2, 3, K7R_HIDE, "8EEA840D0500", "8EEB8401010203"},
      {-7, -1, 2, 3, K7R_HIDE, "8EE9842B00", "8EEB8401FFFFFF"},
      {256, 0, 0, 0, K7R_SHOW, "8EEA84440000", "8EEB8401000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.global);
    K7RProductNamedView view;
    Look(view, "V");
    view.layer = c.layer;
    view.red = c.red;
    view.green = c.green;
    view.blue = c.blue;
    view.visibility = c.visibility;
    ASSERT_EQ(p.CreateProductNamedView(&view), 0);
    const SpecObjectEntry& camera = *p.m_namedViewObjects.back();
    ASSERT_EQ(camera.Properties.size(), 5u);
    EXPECT_EQ(camera.Properties[3].Value, c.global);
    EXPECT_EQ(camera.Properties[4].Value, c.line);
  }
}

TEST_F(NamedViewProductTest, LinkFixUp) {
  CCatV5Product& p = Product();
  K7RProductNamedView view;
  Look(view, nullptr);
  ASSERT_EQ(p.CreateProductNamedView(&view), 0);
  ASSERT_EQ(p.CreateProductNamedView(&view), 0);
  p.FixNamedViewLinks(0);
  EXPECT_EQ(p.m_namedViewObjects[0]->Header->Attributes[0].Value, "838182E8016F87E8016FFE");
  EXPECT_EQ(p.m_namedViewObjects[1]->Header->TypeDescriptor, std::string(catv5::product::kCameraDescriptorD1) + "88");
  // The second camera keeps its type id.
  EXPECT_EQ(p.m_namedViewObjects[2]->Header->TypeDescriptor, "82");
}

// More names than two hex digits can number: the writer refuses and the
// handle passes its result on.
TEST_F(NamedViewProductTest, TooManyNamesAreRefused) {
  CCatV5Product& p = Product();
  K7RProductNamedView view;
  Look(view, nullptr);
  int result = 0;
  int written = 0;
  while ((result = p.CreateProductNamedView(&view)) == 0) ++written;
  EXPECT_EQ(result, -1);
  // Names 52 to 61 are the catalog's and the first camera's attribute names,
  // then one per camera: ids 54, 62 to 255.
  EXPECT_EQ(written, 195);
  EXPECT_EQ(p.m_namedViewCounter, 195);
  EXPECT_EQ(p.m_namedViewObjects.size(), 196u);
}

TEST_F(NamedViewProductTest, JournalRecordsCarryTheResult) {
  CCatV5Product& p = Product();
  const std::string journal = out.File("v.xml");
  ASSERT_EQ(p.OpenJournal(&p, journal.c_str(), nullptr), 0);
  K7RProductNamedView view;
  Look(view, "J");
  ASSERT_EQ(p.CreateProductNamedView(&view), 0);
  view.focus = -1.0;
  ASSERT_EQ(p.CreateProductNamedView(&view), -6201);
  p.CloseJournal();
  const std::string text = test::ReadText(journal);
  EXPECT_NE(text.find("<Entity1 Type = \"K7RProductNamedView\">\n<EID>0</EID>\n<EN>J</EN>\n<NamedViewsDetails>"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("<Entity2 Type = \"K7RProductNamedView\">\n<EID>-6201</EID>\n<EN>J</EN>\n"), std::string::npos);
}

class NamedViewFileTest : public NamedViewProductTest, public ::testing::WithParamInterface<int> {
protected:
  // Writes a product through its handle, with the given number of views.
  Bytes Write(int release, int views, const std::string& path) {
    K7RProdOpt options;
    options.outputPath = const_cast<char*>(path.c_str());
    options.release = static_cast<K7RV5Rx>(release);
    CK7RCATProduct* handle = nullptr;
    EXPECT_EQ(module->CreateV5CATProduct(&options, handle), 0);
    if (handle == nullptr) return {};
    for (int i = 0; i < views; ++i) {
      K7RProductNamedView view;
      Look(view, "Iso");
      EXPECT_EQ(handle->CreateNamedView(&view), 0);
    }
    EXPECT_EQ(module->CloseV5CATProduct(handle), 1);
    return test::ReadBytes(path);
  }
};

TEST_P(NamedViewFileTest, GroupInTheFile) {
  const int release = GetParam();
  const Bytes empty = Write(release, 0, out.File("e.CATProduct"));
  const std::string path = out.File("v.CATProduct");
  const Bytes file = Write(release, 2, path);
  ASSERT_GT(empty.size(), 64u);
  ASSERT_GT(file.size(), 64u);
  const test::TocFields e = test::ReadToc(empty, BigEndian(empty, 8));
  const test::TocFields t = test::ReadToc(file, BigEndian(file, 8));
  ASSERT_TRUE(e.ok);
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(t.size, e.size + 936);
  EXPECT_EQ(t.entries.size(), e.entries.size() + 4);

  // The streams tile the file up to the table.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;
  for (const auto& entry : t.entries) spans.emplace_back(entry.blockWords[1], entry.size);
  std::sort(spans.begin(), spans.end());
  std::uint32_t at = 64;
  for (const auto& [offset, size] : spans) {
    EXPECT_EQ(offset, at);
    at = offset + size;
  }
  EXPECT_EQ(at, BigEndian(file, 8));

  // The list stream and the 572 bytes of its blocks follow "TimeStamp".
  const auto find = [&](const std::string& name) -> const test::TocEntryFields* {
    for (const auto& entry : t.entries) {
      if (entry.name == name) return &entry;
    }
    return nullptr;
  };
  const test::TocEntryFields* stamp = find("TimeStamp");
  const test::TocEntryFields* stream = find("Cont_22586154_278_46e675af_143d");
  ASSERT_NE(stamp, nullptr);
  ASSERT_NE(stream, nullptr);
  const std::uint32_t start = stream->blockWords[1];
  EXPECT_EQ(start, stamp->blockWords[1] + 7);
  ASSERT_LT(start + stream->size + 572, file.size());
  // The catalog's record kind is 0, as CATIA writes it for the catalog manager
  // of its camera container (CameraStartupContainer of the R28 assembly, stream
  // offset 460); its kind 20 is the option byte after the 16-byte link text.
  EXPECT_EQ(Bytes(file.begin() + start, file.begin() + start + 8), Bytes({'S', 'P', 'E', 'C', 0x92, 0x82, 0x84, 0}));
  EXPECT_EQ(file[start + 35], 0xF6);
  EXPECT_EQ(file[start + 52], 20);
  EXPECT_EQ(file[start + stream->size - 2], 0x81);
  EXPECT_EQ(file[start + stream->size - 1], 0xFE);
  // The storage property that follows begins with 4E up to V5R21 and with 4D
  // from V5-6R2015 on, as every storage property of the saved files does.
  EXPECT_EQ(file[start + stream->size], release <= 11 ? 0x4E : 0x4D);
  std::uint32_t groupBytes = 0;
  for (const auto& entry : t.entries) {
    if (entry.blockWords[1] >= start + stream->size && entry.blockWords[1] < start + stream->size + 572) {
      groupBytes += entry.size;
    }
  }
  EXPECT_EQ(groupBytes, 572u);

  // The reader opens the file and reads every stream whole.
  V5FileContext c;
  V5FileInitContext(&c, 0);
  ASSERT_EQ(V5FileOpen(path.c_str(), &c, 1), 0);
  const int count = V5FileStreamCount(&c);
  for (int i = 0; i < count; ++i) {
    char name[kV5NameBufferSize] = {};
    unsigned char* data = nullptr;
    EXPECT_GE(V5FileReadStream(i, name, &data, &c), 0) << name;
    std::free(data);
  }
  V5FileClose(&c);
}

INSTANTIATE_TEST_SUITE_P(Releases, NamedViewFileTest, ::testing::Values(0, 2, 3, 6, 7, 10, 18));

// The part's writer: the link records and catalog number of its first view,
// the camera number it returns, the camera frames from release index 6.
TEST_F(NamedViewProductTest, PartNamedViews) {
  CK7RSetTemporaryDir((temp.path().string() + "/").c_str());
  for (int release : {5, 6}) {
    SCOPED_TRACE(release);
    CCatV5Part part(out.File("p" + std::to_string(release) + ".CATPart").c_str(), false, nullptr);
    ASSERT_EQ(part.m_errorState, 0);
    part.m_releaseIndex = release;
    const std::size_t links = part.m_linkEntries.size();
    K7RPartNamedView view;
    view.focus = 1.0;
    view.sight[2] = -1.0;
    view.zenith[1] = 1.0;
    {
      CNamedView writer(part);
      EXPECT_EQ(writer.CreateNamedView(&view), 2);
    }
    ASSERT_EQ(part.m_linkEntries.size(), links + 2);
    EXPECT_EQ(part.m_linkEntries[links].size(), 2u * 234);
    EXPECT_EQ(part.m_linkEntries[links].substr(82, 10), "3F0000003B");
    EXPECT_EQ(part.m_linkEntries[links + 1].size(), 2u * 258);
    EXPECT_EQ(part.m_cameraCatalogNumber, static_cast<int>(links) + 12);
    EXPECT_EQ(part.m_cameraContainerFlag, 1);
    view.name = strdup("Top");
    {
      CNamedView writer(part);
      EXPECT_EQ(writer.CreateNamedView(&view), 3);
    }
    {
      CNamedView writer(part);
      EXPECT_EQ(writer.CreateNamedView(&view), 4);
    }
    EXPECT_EQ(part.m_linkEntries.size(), links + 2);
    ASSERT_EQ(part.m_cameraSpecObjects.size(), 4u);
    EXPECT_EQ(part.m_cameraSpecObjects[1]->Header->TypeName, "Camera   1");
    EXPECT_EQ(part.m_cameraSpecObjects[2]->Header->TypeName, "Top");
    EXPECT_EQ(part.m_cameraSpecObjects[3]->Header->TypeName, "Top_2");
    EXPECT_EQ(part.m_cameraSpecObjects[0]->Header->Attributes[0].Value,
              "838182E8016F" + part.EncodeIntHex(part.m_cameraCatalogNumber - 1) + "E8016FFE");
    EXPECT_EQ(part.m_cameraFrames.size(), release > 5 ? 3u : 0u);
    if (release > 5) {
      // Origin, the third axis (1, 0, 0), the zenith.
      EXPECT_EQ(part.m_cameraFrames[0][3], 1.0);
      EXPECT_EQ(part.m_cameraFrames[0][7], 1.0);
    }
  }
  CK7RSetTemporaryDir(nullptr);
}

}  // namespace
