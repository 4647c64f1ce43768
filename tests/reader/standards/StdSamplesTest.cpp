// The standards containers of CATIA-saved documents and of parts we wrote,
// read through the file layer. Expected values of the samples were read off
// the "CATStdCont" stream bytes with a hex viewer, at the offsets given.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "catv5/reader/CC5Manager.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "reader/product/CC5PartStandards.h"
#include "tests/SamplesDir.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"

namespace {

std::vector<unsigned char> ReadStdCont(const std::string& path, int* status) {
  V5FileContext context;
  V5FileInitContext(&context, 0);
  std::vector<unsigned char> bytes;
  *status = V5FileOpen(path.c_str(), &context, 1);
  if (*status == 0) {
    unsigned char* data = nullptr;
    const int n = V5FileReadStdContainer(&data, &context);
    if (n > 0) bytes.assign(data, data + n);
    std::free(data);
    *status = n;
  }
  V5FileClose(&context);
  return bytes;
}

std::int32_t WordAt(const std::vector<unsigned char>& b, std::size_t at) {
  std::int32_t v = 0;
  if (at + 4 <= b.size()) std::memcpy(&v, b.data() + at, 4);
  return v;
}

// A text (length word and bytes) standing at that offset.
std::string TextAt(const std::vector<unsigned char>& b, std::size_t at) {
  const std::int32_t n = WordAt(b, at);
  if (n <= 0 || at + 4 + static_cast<std::size_t>(n) > b.size()) return "?";
  return std::string(b.begin() + static_cast<long>(at) + 4, b.begin() + static_cast<long>(at) + 4 + n);
}

struct Sample {
  const char* file;
  int size;
  std::size_t currentLayerValue;   // the 32-bit current layer number
  std::size_t currentFilterText;   // length word of the current filter's name
  std::size_t layerCount;          // count of the layer object list
  std::size_t layerNumbers[2];     // each layer's "Number" value
  std::size_t layerNames[2];       // length word of each layer's "Name"
  std::size_t filterCount;
  std::size_t filterNames[2];
  std::size_t filterValues[2];
};

// Read at: current layer, current filter, layer count, numbers, names, filter count, names, values.
const Sample kSamples[] = {
    {"Roger_Armbaserotationcollar.CATPart", 1071, 0x1F3, 0x194, 0x22B, {0x26B, 0x2C9}, {0x282, 0x2E0}, 0x334,
     {0x379, 0x3DA}, {0x394, 0x3F9}},
    {"Roger_breadboardplacementplate.CATPart", 1071, 0x1F3, 0x194, 0x22B, {0x26B, 0x2C9}, {0x282, 0x2E0}, 0x334,
     {0x379, 0x3DA}, {0x394, 0x3F9}},
    {"Roger_frontwheelshaftcoupling.CATPart", 1071, 0x1F3, 0x194, 0x22B, {0x26B, 0x2C9}, {0x282, 0x2E0}, 0x334,
     {0x379, 0x3DA}, {0x394, 0x3F9}},
    {"Roger_rearwheelshaftcoupling.CATPart", 1071, 0x2C9, 0x194, 0x1CF, {0x20F, 0x26D}, {0x226, 0x284}, 0x361,
     {0x3A6, 0x407}, {0x3C1, 0x426}},
    {"r28-cube/Cube.CATPart", 1071, 0x1F3, 0x194, 0x22B, {0x26B, 0x2C9}, {0x282, 0x2E0}, 0x334, {0x379, 0x3DA},
     {0x394, 0x3F9}},
    {"r28-cube-assembly/01_CATParts/Cube.CATPart", 1071, 0x1F3, 0x194, 0x22B, {0x26B, 0x2C9}, {0x282, 0x2E0}, 0x334,
     {0x379, 0x3DA}, {0x394, 0x3F9}},
    {"r28-cube-assembly/01_CATParts/Cube_part_2.CATPart", 1071, 0x1F3, 0x194, 0x22B, {0x26B, 0x2C9}, {0x282, 0x2E0},
     0x334, {0x379, 0x3DA}, {0x394, 0x3F9}},
    {"r28-cube-assembly/01_CATParts/Parameters.CATPart", 14578, 0x9AF, 0x2D4E, 0x14F0, {0x1530, 0x158E},
     {0x1547, 0x15A5}, 0x181C, {0x1861, 0x18C2}, {0x187C, 0x18E1}},
};

}  // namespace

TEST(StdSamplesTest, CatiaSavedStandardsContainers) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(s.file);
    int status = 0;
    const std::vector<unsigned char> b = ReadStdCont(root + "/" + s.file, &status);
    ASSERT_EQ(status, s.size);
    // What the bytes hold.
    EXPECT_EQ(WordAt(b, s.currentLayerValue), -1);
    EXPECT_EQ(TextAt(b, s.currentFilterText), "All");
    EXPECT_EQ(WordAt(b, s.layerCount), 2);
    EXPECT_EQ(WordAt(b, s.layerNumbers[0]), 0);
    EXPECT_EQ(WordAt(b, s.layerNumbers[1]), 1);
    EXPECT_EQ(TextAt(b, s.layerNames[0]), "General");
    EXPECT_EQ(TextAt(b, s.layerNames[1]), "Basic geometry");
    EXPECT_EQ(WordAt(b, s.filterCount), 2);
    EXPECT_EQ(TextAt(b, s.filterNames[0]), "All");
    EXPECT_EQ(TextAt(b, s.filterNames[1]), "Current");
    EXPECT_EQ(TextAt(b, s.filterValues[0]), "*");
    EXPECT_EQ(TextAt(b, s.filterValues[1]), "$");

    // What the reader makes of them.
    CC5SetLastError(0);
    CC5PartStandards part(0, 1);
    ASSERT_EQ(CC5LoadPartStandards(&part, b.data(), static_cast<int>(b.size())), 0);
    EXPECT_EQ(CC5GetLastError(), 0);
    CC5StdBlock* block = part.GetBlock();
    EXPECT_EQ(block->IsLoaded(), 1);
    CC5Layer* layer = part.GetLayerObject();
    ASSERT_EQ(layer->GetLayerCount(), 2);
    EXPECT_EQ(layer->GetLayerNumber(0), 0);
    EXPECT_EQ(layer->GetLayerNumber(1), 1);
    EXPECT_STREQ(layer->GetLayerName(0), "General");
    EXPECT_STREQ(layer->GetLayerName(1), "Basic geometry");
    EXPECT_EQ(layer->GetCurrentLayerIndex(), -1);
    CC5Filter* filter = part.GetFilterObject();
    ASSERT_EQ(filter->GetFilterCount(), 2);
    EXPECT_STREQ(filter->GetFilterName(0), "All");
    EXPECT_STREQ(filter->GetFilterValue(0), "*");
    EXPECT_STREQ(filter->GetFilterName(1), "Current");
    EXPECT_STREQ(filter->GetFilterValue(1), "$");
    EXPECT_EQ(filter->GetCurrentFilterIndex(), 0);
    EXPECT_STREQ(block->GetCurrentFilterName(), "All");
  }
  // The counts of the sections, the word after each tag: "_ENM" at 0x3D and
  // 0x89, "_TYP" at 0x45 and 0x3EA, "_VAL" at 0x158 and 0x4FD (cube, parameters).
  int status = 0;
  const std::vector<unsigned char> cube = ReadStdCont(root + "/r28-cube/Cube.CATPart", &status);
  const std::vector<unsigned char> params =
      ReadStdCont(root + "/r28-cube-assembly/01_CATParts/Parameters.CATPart", &status);
  ASSERT_EQ(params.size(), 14578u);
  EXPECT_EQ(WordAt(cube, 0x41), 0);
  EXPECT_EQ(WordAt(cube, 0x49), 2);
  EXPECT_EQ(WordAt(cube, 0x15C), 6);
  EXPECT_EQ(WordAt(params, 0x8D), 10);
  EXPECT_EQ(WordAt(params, 0x3EE), 2);
  EXPECT_EQ(WordAt(params, 0x501), 106);
  CC5StdBlock block(nullptr, 0);
  block.LoadStandards(params.data(), static_cast<int>(params.size()));
  EXPECT_EQ(block.IsLoaded(), 1);
  EXPECT_EQ(block.GetEnumerationCount(), 10);
  EXPECT_EQ(block.GetTypeCount(), 2);
  EXPECT_EQ(block.GetValueCount(), 106);
  EXPECT_STREQ(block.GetEnumerationValue("YesNo", 1)->GetText(), "No");
  EXPECT_STREQ(block.GetEnumerationValue("YesNo", 2)->GetText(), "Yes");
  // The product has no standards container of its own.
  ReadStdCont(root + "/r28-cube-assembly/Cube_Assembly.CATProduct", &status);
  EXPECT_EQ(status, 0);
}

// The sample streams cut at every length and with each word set to the
// extreme counts read without a fault.
TEST(StdSamplesTest, DamagedSampleStreams) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  int status = 0;
  for (const char* file : {"r28-cube/Cube.CATPart", "r28-cube-assembly/01_CATParts/Parameters.CATPart"}) {
    const std::vector<unsigned char> b = ReadStdCont(root + "/" + file, &status);
    ASSERT_GT(b.size(), 0u);
    const int step = b.size() > 2000 ? 7 : 1;
    for (std::size_t n = 0; n <= b.size(); n += static_cast<std::size_t>(step)) {
      CC5PartStandards part(0, 1);
      CC5LoadPartStandards(&part, b.data(), static_cast<int>(n));
    }
    for (std::size_t at = 0; at + 4 <= b.size(); at += static_cast<std::size_t>(step)) {
      const std::int32_t v = WordAt(b, at);
      if (v < 0 || v > 200) continue;
      for (std::uint32_t bad : {0u, 0xFFFFFFFFu, 0x7FFFFFFFu}) {
        std::vector<unsigned char> copy = b;
        std::memcpy(copy.data() + at, &bad, 4);
        CC5PartStandards part(1, 1);
        CC5LoadPartStandards(&part, copy.data(), static_cast<int>(copy.size()));
      }
    }
  }
  CC5SetLastError(0);
}

// A part we wrote with three layers and two filters reads back with them, at
// release indexes 0, 10 and 18 (no geometry is read).
TEST(StdSamplesTest, WrittenLayersAndFiltersReadBack) {
  test::TempDir temp;
  test::TempDir out;
  CK7RSetTemporaryDir(temp.path().string().c_str());
  for (int release : {0, 10, 18}) {
    SCOPED_TRACE(release);
    const std::string path = out.File("layers" + std::to_string(release) + ".CATPart");
    CCatiaV5Session::InitializeV5Session();
    CCatV5Module* module = CCatiaV5Session::GetSessionObject();
    K7RBodyProp body;
    body.bodyType = 2;
    ASSERT_EQ(module->InitializeCATPart(&body, static_cast<K7RV5Rx>(release)), 0);
    ASSERT_GT(module->CreateV5File(const_cast<char*>(path.c_str()), false), 0);
    int numbers[] = {5, 7, 12};
    char n5[] = "Wheels", n7[] = "Frame", n12[] = "Seats";
    char* names[] = {n5, n7, n12};
    EXPECT_EQ(module->CreateLayers(3, numbers, names), 0);
    int shown[] = {5, 7};
    EXPECT_EQ(module->CreateFilter(2, shown, const_cast<char*>("Shown"), K7R_SHOW), 0);
    int hidden[] = {12};
    EXPECT_EQ(module->CreateFilter(1, hidden, const_cast<char*>("Hidden"), K7R_HIDE), 0);
    ASSERT_EQ(module->CloseV5File(0), 1);
    CCatiaV5Session::TerminateV5Session();

    int status = 0;
    const std::vector<unsigned char> b = ReadStdCont(path, &status);
    ASSERT_GT(status, 0);
    CC5SetLastError(0);
    CC5PartStandards part(0, 1);
    ASSERT_EQ(CC5LoadPartStandards(&part, b.data(), static_cast<int>(b.size())), 0);
    EXPECT_EQ(CC5GetLastError(), 0);
    CC5Layer* layer = part.GetLayerObject();
    // Layers 0 and 1 lead every part's list.
    ASSERT_EQ(layer->GetLayerCount(), 5);
    const int wantNumbers[] = {0, 1, 5, 7, 12};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(layer->GetLayerNumber(i), wantNumbers[i]) << i;
    EXPECT_STREQ(layer->GetLayerName(1), "Basic geometry");
    EXPECT_STREQ(layer->GetLayerName(2), "Wheels");
    EXPECT_STREQ(layer->GetLayerName(3), "Frame");
    EXPECT_STREQ(layer->GetLayerName(4), "Seats");
    // The writer stores no current layer (number -1).
    EXPECT_EQ(part.GetBlock()->GetCurrentLayerNumber(), -1);
    EXPECT_EQ(layer->GetCurrentLayerIndex(), -1);
    CC5Filter* filter = part.GetFilterObject();
    ASSERT_EQ(filter->GetFilterCount(), 5);
    EXPECT_STREQ(filter->GetFilterName(0), "None");
    EXPECT_STREQ(filter->GetFilterName(1), "All");
    EXPECT_STREQ(filter->GetFilterName(2), "Current");
    EXPECT_STREQ(filter->GetFilterValue(1), "*");
    EXPECT_STREQ(filter->GetFilterValue(2), "$");
    EXPECT_STREQ(filter->GetFilterName(3), "Shown");
    EXPECT_STREQ(filter->GetFilterValue(3), "(Layer=5 + Layer=7)");
    EXPECT_STREQ(filter->GetFilterName(4), "Hidden");
    EXPECT_STREQ(filter->GetFilterValue(4), "Layer!=12");
    EXPECT_STREQ(part.GetBlock()->GetCurrentFilterName(), "All");
    EXPECT_EQ(filter->GetCurrentFilterIndex(), 1);
  }
  CK7RSetTemporaryDir(nullptr);
}
