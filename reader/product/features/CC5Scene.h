// Scenes of a product: a manager that lists the new scenes ("CATNewSceneFeat",
// 31/2, of "CATNewSceneContainer") then the work scenes ("CATWorkSceneFeat",
// 30/1, of "CATWorkSceneContainer"), and one scene object per scene with its
// name, mode, image and show state. Views over the product reader's blocks:
// they own nothing of the product; a scene must not outlive the reader.
// Scene modes: 1 work scene, 2 or 3 new scene ("SceneMode" 0 or 1), 0 else.
// Texts and buffers handed out are new blocks the caller frees with
// CC5FreeBuffer; scenes are released with CC5ReleaseObject.
#pragma once

#include <cstdint>
#include <vector>

#include "catv5/reader/CC5Object.h"
#include "catv5/reader/CC5Scene.h"

class CC5SpecBlock;
class CC5SpecObject;
class CC5ProdAsm;
class CC5ProdApp;
class CC5SceneProduct;
class CC5NamedView;

class CC5SceneInside : public CC5Scene {
 public:
  // The feature with that tag is looked up in the new-scene block when it is
  // given, else in the work-scene block.
  CC5SceneInside(std::int32_t tag, CC5SpecBlock* product, CC5SpecBlock* newScenes, CC5SpecBlock* workScenes,
                 CC5SpecBlock* workSceneProducts, CC5ProdAsm* node);

  int GetName(char*& name) const override;
  int GetMode(int& mode) const override;
  int GetImage(unsigned char*& bytes, int& size) const override;
  int IsShown(unsigned char& shown) const override;
  int GetRootProduct(CC5SceneProduct*& product) const override;
  int GetCamera(CC5NamedView*& camera) const override;

 private:
  CC5SpecBlock* m_product = nullptr;
  CC5SpecBlock* m_newScenes = nullptr;
  CC5SpecBlock* m_workScenes = nullptr;
  CC5SpecBlock* m_workSceneProducts = nullptr;
  CC5ProdAsm* m_node = nullptr;
  const CC5SpecObject* m_feature = nullptr;
};

class CC5ScenesManagerInside : public CC5ScenesManager {
 public:
  CC5ScenesManagerInside(CC5SpecBlock* product, CC5SpecBlock* newScenes, CC5SpecBlock* workScenes,
                         CC5SpecBlock* workSceneProducts, CC5ProdAsm* node);

  // Builds the lists on the first call that finds none: new scenes, then work scenes.
  int GetSceneCount(int& n) override;
  int GetScene(int i, CC5Scene*& scene) const override;

 private:
  CC5SpecBlock* m_product = nullptr;
  CC5SpecBlock* m_newScenes = nullptr;
  CC5SpecBlock* m_workScenes = nullptr;
  CC5SpecBlock* m_workSceneProducts = nullptr;
  CC5ProdAsm* m_node = nullptr;
  std::vector<std::int32_t> m_newTags;
  std::vector<std::int32_t> m_workTags;
};

// A new manager over the reader's product and scene blocks: true (with null
// when it cannot be allocated), or false with null when the product block is
// missing, or the new-scene block is missing and the two work-scene blocks
// are not both there.
bool CC5CreateScenesManager(const CC5ProdApp* reader, CC5ProdAsm* node, CC5ScenesManager*& manager);
