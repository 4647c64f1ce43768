// Scenes over hand-built scene blocks: three new scenes and two work scenes
// (count 5, scene 3 the first work scene), the index checks before and after
// the count, names ("PersistentName", the "Scene.N" fallback, "StandardName",
// the feature's own name), modes by "SceneMode", the image bytes and the
// show state; the manager's creation rule.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "catv5/reader/CC5Reader.h"
#include "reader/product/features/CC5Scene.h"
#include "tests/reader/annotations/AnnotationSpecFixture.h"

namespace {

using annot_test::SpecModel;

// Copies the name before releasing the buffer that GetName hands to the caller. A null name
// becomes "(null)", since building a std::string from a null pointer is undefined.
std::string Name(const CC5Scene& scene, int* status = nullptr) {
  char* name = nullptr;
  const int s = scene.GetName(name);
  if (status != nullptr) *status = s;
  std::string out = name != nullptr ? name : "(null)";
  CC5FreeBuffer(&name);
  return out;
}

}  // namespace

TEST(CC5SceneTest, NewScenesThenWorkScenes) {
  SpecModel newScenes(true, kCC5NewSceneContainer);
  SpecModel workScenes(true, kCC5WorkSceneContainer);
  SpecModel workProducts(true, kCC5WorkSceneProdContainer);
  CC5SpecObject* named = newScenes.Feature(1, 31, 2, nullptr, "CATNewSceneFeat");
  SpecModel::Strings(named, "PersistentName", {"Exploded"});
  SpecModel::Ints(named, "SceneMode", {0});
  CC5SpecObject* unnamed = newScenes.Feature(2, 31, 2, nullptr, "CATNewSceneFeat");
  // The instance number feeds the fallback name "Scene.2"; the scene without one becomes
  // "Scene.0".
  CC5SpecObject::SetInstanceNumber(unnamed, 2);
  SpecModel::Ints(unnamed, "SceneMode", {1});
  SpecModel::Hide(unnamed);
  // Type (30, 1) counts as a scene only in the work scene block; here it must be passed over, or
  // the count would be 6.
  newScenes.Feature(3, 30, 1, nullptr, "NotANewScene");
  CC5SpecObject* odd = newScenes.Feature(4, 31, 2, nullptr, "CATNewSceneFeat");
  SpecModel::Ints(odd, "SceneMode", {7});
  CC5SpecAttribute* image = SpecModel::Attribute(odd, "SceneImage", nullptr);
  auto* bytes = static_cast<unsigned char*>(std::malloc(3));
  bytes[0] = 0x89;
  bytes[1] = 'P';
  // The trailing zero byte must count too: the size comes from the stored length, 3, and not from
  // a search for a terminator.
  bytes[2] = 0;
  image->SetRawBytes(bytes, 3);
  CC5SpecObject* work = workScenes.Feature(10, 30, 1, nullptr, "Scene.7");
  CC5SpecObject* standard = workScenes.Feature(11, 30, 1, nullptr, "Scene.8");
  // "StandardName" wins over the feature's own name "Scene.8".
  SpecModel::Strings(standard, "StandardName", {"Assembly view"});
  (void)work;
  CC5ScenesManagerInside manager(nullptr, newScenes.block, workScenes.block, workProducts.block, nullptr);
  CC5Scene* raw = reinterpret_cast<CC5Scene*>(1);
  EXPECT_EQ(manager.GetScene(0, raw), 0);  // before the count: no list
  EXPECT_EQ(raw, nullptr);
  int n = 0;
  EXPECT_EQ(manager.GetSceneCount(n), 1);
  EXPECT_EQ(n, 5);
  // The nearest invalid indexes on each side of 0..4.
  for (int i : {-1, 5}) {
    EXPECT_EQ(manager.GetScene(i, raw), 0);
    EXPECT_EQ(raw, nullptr);
  }
  // "SceneMode" 0 gives mode 2, 1 gives mode 3, and the unknown 7 gives mode 0 while the status
  // stays 1. Both work scenes have mode 1 without the attribute.
  const struct {
    const char* name;
    int mode;
    int status;
    unsigned char shown;
  } expected[] = {{"Exploded", 2, 1, 1}, {"Scene.2", 3, 1, 0}, {"Scene.0", 0, 1, 1}, {"Scene.7", 1, 1, 1},
                  {"Assembly view", 1, 1, 1}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(manager.GetScene(i, raw), 1);
    std::unique_ptr<CC5Scene> scene(raw);
    EXPECT_EQ(Name(*scene), expected[i].name);
    int mode = -1;
    EXPECT_EQ(scene->GetMode(mode), expected[i].status);
    EXPECT_EQ(mode, expected[i].mode);
    unsigned char shown = 9;
    EXPECT_EQ(scene->IsShown(shown), 1);
    EXPECT_EQ(shown, expected[i].shown);
    unsigned char* picture = nullptr;
    int size = -1;
    EXPECT_EQ(scene->GetImage(picture, size), i == 2 ? 1 : 0);
    EXPECT_EQ(size, i == 2 ? 3 : 0);
    if (i == 2) {
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(picture[0], 0x89);
      EXPECT_EQ(picture[1], 'P');
    }
    CC5FreeBuffer(&picture);
  }
  // Counting again must not append to the lists, which would give 10.
  EXPECT_EQ(manager.GetSceneCount(n), 1);  // the lists are kept
  EXPECT_EQ(n, 5);
  // A scene whose feature is missing answers 0 everywhere.
  CC5SceneInside gone(99, nullptr, newScenes.block, nullptr, nullptr, nullptr);
  int mode = 5;
  unsigned char shown = 0;
  EXPECT_EQ(Name(gone), "(null)");
  EXPECT_EQ(gone.GetMode(mode), 0);
  // The preset 5 shows that the mode is reset even though the call fails.
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(gone.IsShown(shown), 0);
  // A work scene with an unnamed feature and no "StandardName": 0.
  workScenes.Feature(12, 30, 1, nullptr, nullptr);
  CC5SceneInside anonymous(12, nullptr, nullptr, workScenes.block, workProducts.block, nullptr);
  int status = -1;
  EXPECT_EQ(Name(anonymous, &status), "(null)");
  EXPECT_EQ(status, 0);
}

TEST(CC5SceneTest, ManagerNeedsTheProductAndTheSceneBlocks) {
  CC5ScenesManager* manager = reinterpret_cast<CC5ScenesManager*>(1);
  // A refused creation also resets the output pointer, which starts as an invalid non-null value
  // to make that visible.
  EXPECT_FALSE(CC5CreateScenesManager(nullptr, nullptr, manager));
  EXPECT_EQ(manager, nullptr);
}
