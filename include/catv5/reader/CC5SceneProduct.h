// One product of a scene and what the scene gives it: placement, colour,
// transparency, lines, show, pick and activation states, and its children.
#pragma once

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"

class CC5Product;

class CATV5_API CC5SceneProduct : public CC5Object {
 public:
  ~CC5SceneProduct() override = default;
  virtual int GetProduct(CC5Product*& product) const = 0;
  virtual int GetPlacement(double m[12]) const = 0;
  virtual int GetColor(int rgb[3]) const = 0;
  virtual int GetTransparency(int& value, unsigned char& kind) const = 0;
  virtual int GetLineType(int& type) const = 0;
  virtual int GetLineThickness(int& thickness) const = 0;
  virtual int GetOverrideMask(unsigned char& mask) const = 0;
  virtual int IsShown(unsigned char& shown) const = 0;
  virtual int IsPickable(unsigned char& pickable) const = 0;
  virtual int IsActive(unsigned char& active) const = 0;
  virtual int GetChildCount(int& n) const = 0;
  virtual int GetChild(int i, CC5SceneProduct*& child) const = 0;

 protected:
  CC5SceneProduct() = default;
};
