// The layers and layer filters our writer stores, read back through the
// installed interface only: the part opened by the entry function, its layer
// and filter objects (the filter an entity of type 8), with the numbers,
// names and filter texts the writer derives from its input.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catv5/catv5.h"
#include "tests/TestSupport.h"

namespace {

TEST(LayerFilterPublic, WrittenLayersAndFilters) {
  test::TempDir temp;
  test::TempDir out;
  CK7RSetTemporaryDir(temp.path().string().c_str());
  const int specifications = CC5GetReadSpecifications();
  CC5EnableReadSpecifications();
  for (int release : {0, 10, 18}) {
    SCOPED_TRACE("release index " + std::to_string(release));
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
    ASSERT_EQ(module->CreateLayers(3, numbers, names), 0);
    int shown[] = {5, 7};
    char shownName[] = "Shown", hiddenName[] = "Hidden";
    ASSERT_EQ(module->CreateFilter(2, shown, shownName, K7R_SHOW), 0);
    int hidden[] = {12};
    ASSERT_EQ(module->CreateFilter(1, hidden, hiddenName, K7R_HIDE), 0);
    ASSERT_EQ(module->CloseV5File(0), 1);
    CCatiaV5Session::TerminateV5Session();

    CC5Object* opened = CC5OpenPartDocument(path.c_str(), nullptr, -3);
    auto* part = dynamic_cast<CC5Part*>(opened);
    ASSERT_NE(part, nullptr);
    std::unique_ptr<CC5Layer> layers(part->GetLayers());
    ASSERT_NE(layers, nullptr);
    // Layers 0 and 1 lead every part's list; the writer stores no current layer.
    ASSERT_EQ(layers->GetLayerCount(), 5);
    const int wantNumbers[] = {0, 1, 5, 7, 12};
    // The writer names layer 1 but not layer 0.
    const char* const wantNames[] = {nullptr, "Basic geometry", "Wheels", "Frame", "Seats"};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(layers->GetLayerNumber(i), wantNumbers[i]) << i;
      EXPECT_STREQ(layers->GetLayerName(i), wantNames[i]) << i;
    }
    EXPECT_EQ(layers->GetLayerNumber(5), -1);
    EXPECT_EQ(layers->GetLayerName(-1), nullptr);
    EXPECT_EQ(layers->GetCurrentLayerIndex(), -1);

    std::unique_ptr<CC5Filter> filters(part->GetFilters());
    ASSERT_NE(filters, nullptr);
    EXPECT_EQ(filters->GetType(), 8);
    CC5Entity* entity = filters.get();
    EXPECT_NE(dynamic_cast<CC5Filter*>(entity), nullptr);
    ASSERT_EQ(filters->GetFilterCount(), 5);
    const struct {
      const char* name;
      const char* text;
    } wanted[] = {{"None", nullptr}, {"All", "*"}, {"Current", "$"}, {"Shown", "(Layer=5 + Layer=7)"},
                  {"Hidden", "Layer!=12"}};
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      EXPECT_STREQ(filters->GetFilterName(i), wanted[i].name);
      if (wanted[i].text != nullptr) {
        EXPECT_STREQ(filters->GetFilterValue(i), wanted[i].text);
        EXPECT_STREQ(filters->GetFilterDefinition(i), wanted[i].text);
      }
    }
    EXPECT_EQ(filters->GetFilterName(5), nullptr);
    EXPECT_EQ(filters->GetFilterDefinition(5), nullptr);
    EXPECT_EQ(filters->GetCurrentFilterIndex(), 1);
    layers.reset();
    filters.reset();
    CC5ReleaseObject(&opened);
  }
  if (specifications == 0) CC5DisableReadSpecifications();
  CK7RSetTemporaryDir(nullptr);
}

// A filter without standards block answers the empty values.
TEST(LayerFilterPublic, FilterWithoutBlock) {
  CC5Filter filter(nullptr);
  EXPECT_EQ(filter.GetType(), 8);
  EXPECT_EQ(filter.GetFilterCount(), 0);
  EXPECT_EQ(filter.GetCurrentFilterIndex(), -1);
  EXPECT_EQ(filter.GetFilterName(0), nullptr);
  EXPECT_EQ(filter.GetFilterDefinition(0), nullptr);
  CC5Layer layer(nullptr);
  EXPECT_EQ(layer.GetLayerCount(), 0);
  EXPECT_EQ(layer.GetLayerNumber(0), -1);
  EXPECT_EQ(layer.GetCurrentLayerIndex(), -1);
}

}  // namespace
