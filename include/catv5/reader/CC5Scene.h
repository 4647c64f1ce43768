// The scenes of a product (CC5Product::GetScenesManager): name, mode, image,
// show state, the scene product at its top and its camera. Objects handed out
// are new and the caller's.
#pragma once

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"
#include "catv5/reader/CC5SceneProduct.h"

class CC5NamedView;

class CATV5_API CC5Scene : public CC5Object {
 public:
  ~CC5Scene() override = default;
  // Every query answers 0 when the scene's feature was not found.
  virtual int GetName(char*& name) const = 0;
  virtual int GetMode(int& mode) const = 0;
  virtual int GetImage(unsigned char*& bytes, int& size) const = 0;
  virtual int IsShown(unsigned char& shown) const = 0;
  // The scene product of the product at the top of the scene (its data object
  // and the scene's mode); released by the caller.
  virtual int GetRootProduct(CC5SceneProduct*& product) const = 0;
  // The first object of "SceneCamera" as a named view; released by the caller.
  virtual int GetCamera(CC5NamedView*& camera) const = 0;

 protected:
  CC5Scene() = default;
};

class CATV5_API CC5ScenesManager : public CC5Object {
 public:
  ~CC5ScenesManager() override = default;
  virtual int GetSceneCount(int& n) = 0;
  virtual int GetScene(int i, CC5Scene*& scene) const = 0;

 protected:
  CC5ScenesManager() = default;
};
