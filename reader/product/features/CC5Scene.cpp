// Scenes: the manager's lists (new scenes first) and the queries of one scene
// read from its feature.
#include "reader/product/features/CC5Scene.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "catv5/reader/CUtByteArray.h"
#include "reader/features/CC5NamedView.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/features/CC5SceneProduct.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

// Allocates size + 1 bytes so the terminator is copied as well: "Scene.3" takes 8 bytes. Running
// out of memory gives null, which GetName turns into status 0.
char* NewText(const std::string& s) {
  auto* text = static_cast<char*>(std::malloc(s.size() + 1));
  if (text != nullptr) std::memcpy(text, s.c_str(), s.size() + 1);
  return text;
}

}  // namespace

// One source of scenes is enough. The work-scene blocks count as a pair because a work scene's
// root product is looked up in the second one. With new scenes present a lone work-scene block
// still passes, and GetRootProduct then answers 0 for those scenes.
bool CC5CreateScenesManager(const CC5ProdApp* reader, CC5ProdAsm* node, CC5ScenesManager*& manager) {
  manager = nullptr;
  if (reader == nullptr || reader->GetProductBlock() == nullptr) return false;
  CC5SpecBlock* newScenes = reader->GetBlock(kCC5ProdNewScene);
  CC5SpecBlock* workScenes = reader->GetBlock(kCC5ProdWorkScene);
  CC5SpecBlock* workSceneProducts = reader->GetBlock(kCC5ProdWorkSceneProduct);
  if (newScenes == nullptr && (workScenes == nullptr || workSceneProducts == nullptr)) return false;
  manager = new (std::nothrow)
      CC5ScenesManagerInside(reader->GetProductBlock(), newScenes, workScenes, workSceneProducts, node);
  return true;
}

CC5ScenesManagerInside::CC5ScenesManagerInside(CC5SpecBlock* product, CC5SpecBlock* newScenes,
                                               CC5SpecBlock* workScenes, CC5SpecBlock* workSceneProducts,
                                               CC5ProdAsm* node)
    : m_product(product),
      m_newScenes(newScenes),
      m_workScenes(workScenes),
      m_workSceneProducts(workSceneProducts),
      m_node(node) {}

// Fills both tag lists by type, then reports their sum. The scan repeats while both lists are
// empty; once a tag is stored the lists stay fixed, so the indices given to GetScene keep their
// meaning.
int CC5ScenesManagerInside::GetSceneCount(int& n) {
  if (m_newTags.empty() && m_workTags.empty()) {
    for (int i = 0; i < CC5SpecBlock::GetFeatureCount(m_newScenes); ++i) {
      const CC5SpecObject* f = CC5SpecBlock::GetFeature(m_newScenes, i);
      if (CC5SpecObject::IsOfType(f, 31, 2)) m_newTags.push_back(CC5SpecObject::GetTag(f));
    }
    for (int i = 0; i < CC5SpecBlock::GetFeatureCount(m_workScenes); ++i) {
      const CC5SpecObject* f = CC5SpecBlock::GetFeature(m_workScenes, i);
      if (CC5SpecObject::IsOfType(f, 30, 1)) m_workTags.push_back(CC5SpecObject::GetTag(f));
    }
  }
  n = static_cast<int>(m_newTags.size() + m_workTags.size());
  return 1;
}

// Call GetSceneCount first: this const method reads the lists but does not build them, so until
// then each index is out of range and gives 0. A 1 with a null scene means the allocation failed.
int CC5ScenesManagerInside::GetScene(int i, CC5Scene*& scene) const {
  scene = nullptr;
  const int newCount = static_cast<int>(m_newTags.size());
  const int total = newCount + static_cast<int>(m_workTags.size());
  if (i < 0 || i >= total) return 0;
  // New scenes take the low indices. With 2 new and 3 work scenes, index 1 is m_newTags[1] and
  // index 4 is m_workTags[2].
  if (i < newCount) {
    // A scene gets the blocks of its own kind and null for the other. The scene tells its kind by
    // which pointer is set, so passing both would make a work scene look like a new one.
    scene = new (std::nothrow)
        CC5SceneInside(m_newTags[static_cast<std::size_t>(i)], m_product, m_newScenes, nullptr, nullptr, m_node);
  } else {
    scene = new (std::nothrow) CC5SceneInside(m_workTags[static_cast<std::size_t>(i - newCount)], m_product, nullptr,
                                              m_workScenes, m_workSceneProducts, m_node);
  }
  return 1;
}

CC5SceneInside::CC5SceneInside(std::int32_t tag, CC5SpecBlock* product, CC5SpecBlock* newScenes,
                               CC5SpecBlock* workScenes, CC5SpecBlock* workSceneProducts, CC5ProdAsm* node)
    : m_product(product),
      m_newScenes(newScenes),
      m_workScenes(workScenes),
      m_workSceneProducts(workSceneProducts),
      m_node(node) {
  // Tags start at 1. A smaller tag, or no block to search, leaves m_feature null, and each query
  // of the scene then returns 0.
  if (tag >= 1) {
    CC5SpecBlock* in = newScenes != nullptr ? newScenes : workScenes;
    m_feature = in != nullptr ? CC5SpecBlock::GetFeatureById(in, tag) : nullptr;
  }
}

int CC5SceneInside::GetName(char*& name) const {
  name = nullptr;
  if (m_feature == nullptr) return 0;
  const char* attributeName = nullptr;
  if (m_newScenes != nullptr) {
    attributeName = "PersistentName";
  } else if (m_workScenes != nullptr) {
    attributeName = "StandardName";
  } else {
    return 0;
  }
  const CC5SpecAttribute* a = CC5SpecObject::FindAttribute(m_feature, attributeName);
  // The fallback names apply when the attribute is absent. An attribute that is there with an
  // empty or non-string value gives 0 and a null name instead.
  if (a == nullptr) {
    if (m_newScenes != nullptr) {
      // A new scene without a stored name is numbered by its instance: instance 3 becomes
      // "Scene.3".
      name = NewText("Scene." + std::to_string(m_feature->GetInstanceNumber()));
      return name != nullptr ? 1 : 0;
    }
    const char* own = CC5SpecObject::GetName(m_feature);
    if (own == nullptr || own[0] == 0) return 0;
    name = NewText(own);
    return name != nullptr ? 1 : 0;
  }
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(a);
  if (CC5SpecVal::GetKind(v) != kCC5SpecValString || CC5SpecVal::GetCount(v) < 1) return 0;
  name = CC5SpecValString::GetCopyAt(static_cast<const CC5SpecValString*>(v), 0);
  return name != nullptr ? 1 : 0;
}

int CC5SceneInside::GetMode(int& mode) const {
  mode = 0;
  if (m_feature == nullptr) return 0;
  // A work scene stores no mode; having the work-scene block is what makes it mode 1.
  if (m_newScenes == nullptr) {
    if (m_workScenes == nullptr) return 0;
    mode = 1;
    return 1;
  }
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(m_feature, "SceneMode"));
  if (CC5SpecVal::GetKind(v) != kCC5SpecValInt || CC5SpecVal::GetCount(v) < 1) return 0;
  const int stored = CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(v), 0);
  // Stored 0 becomes 2 and stored 1 becomes 3, since 1 is taken by work scenes. Another stored
  // value still returns 1 but with mode 0, for which a scene product reads no overrides and looks
  // up no component.
  if (stored == 0) mode = 2;
  if (stored == 1) mode = 3;
  return 1;
}

int CC5SceneInside::GetImage(unsigned char*& bytes, int& size) const {
  bytes = nullptr;
  size = 0;
  if (m_feature == nullptr) return 0;
  const unsigned char* raw = nullptr;
  const int n = CC5SpecAttribute::GetRawBytes(CC5SpecObject::FindAttribute(m_feature, "SceneImage"), &raw);
  if (n < 1 || raw == nullptr) return 0;
  // One byte more than the image is allocated and set to zero, and size leaves it out: 5 raw bytes
  // give a 6-byte block and size 5. The cast comes before the addition so that the sum is not done
  // in int.
  auto* copy = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(n) + 1));
  if (copy == nullptr) return 0;
  std::memcpy(copy, raw, static_cast<std::size_t>(n));
  copy[n] = 0;
  bytes = copy;
  size = n;
  return 1;
}

int CC5SceneInside::IsShown(unsigned char& shown) const {
  shown = 1;
  if (m_feature == nullptr) return 0;
  const int state = CC5SpecObject::GetShowState(m_feature);
  // States 2 and 3 are the hidden ones, as in the scene product's ReadShowState. Other states
  // leave the default of shown.
  if (state == 2 || state == 3) shown = 0;
  return 1;
}

// Finds the data object of the scene's root, then wraps it in a scene product with the scene's
// mode. Both routes end in the same null check on the data object.
int CC5SceneInside::GetRootProduct(CC5SceneProduct*& product) const {
  product = nullptr;
  if (m_feature == nullptr) return 0;
  const CC5SpecObject* data = nullptr;
  if (m_newScenes != nullptr) {
    const CC5SpecVal* v = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(m_feature, "ScenePrdData"));
    if (CC5SpecVal::GetKind(v) != kCC5SpecValSpecObject) return 0;
    data = CC5SpecValSpecObject::GetAt(static_cast<const CC5SpecValSpecObject*>(v), 0);
  } else if (m_workScenes != nullptr) {
    // A work scene holds a link record rather than the object itself, so its tag has to be
    // resolved in the work-scene product block.
    const CC5SpecAttribute* root = CC5SpecObject::FindAttribute(m_feature, "SceneRoot");
    if (CC5SpecAttribute::GetLinkCount(root) < 1) return 0;
    const std::int32_t tag = CUtByteBlock::GetLinkTag(CC5SpecAttribute::GetLink(root, 0));
    if (tag < 1 || m_workSceneProducts == nullptr) return 0;
    data = CC5SpecBlock::GetFeatureById(m_workSceneProducts, tag);
  }
  if (data == nullptr) return 0;
  int mode = 0;
  // The mode decides how the product reads its data, so a new scene without an integer "SceneMode"
  // has no root product.
  if (GetMode(mode) != 1) return 0;
  // The null component makes the constructor look it up from the data object.
  product = new (std::nothrow) CC5SceneProductInside(m_product, m_newScenes, m_newScenes != nullptr ? nullptr : m_workSceneProducts,
                                                     m_node, data, mode, nullptr);
  return 1;
}

// Works alike for both kinds of scene: the first object of "SceneCamera" is wrapped in a new view,
// and a missing or non-object value gives 0.
int CC5SceneInside::GetCamera(CC5NamedView*& camera) const {
  camera = nullptr;
  if (m_feature == nullptr) return 0;
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(m_feature, "SceneCamera"));
  if (CC5SpecVal::GetKind(v) != kCC5SpecValSpecObject) return 0;
  CC5SpecObject* first = CC5SpecValSpecObject::GetAt(static_cast<const CC5SpecValSpecObject*>(v), 0);
  if (first == nullptr) return 0;
  camera = new (std::nothrow) CC5NamedView(first);
  return 1;
}
