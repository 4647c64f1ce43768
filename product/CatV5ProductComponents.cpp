// The product's sub-component overrides (the display overrides, product
// properties and instance names are in ProductOverrides.cpp, the material in
// ProductMaterials.cpp).
#include <cstdlib>

#include "core/session/TraceLog.h"
#include "product/CatV5Product.h"

int CCatV5Product::GetSubCompData(int, int& count, char**&, int*&, int*&) {
  count = 0;
  return -5105;
}

void CCatV5Product::FreeSubCompArrays(int count, char*** names, int** ids, int** levels) {
  if (names != nullptr) {
    if (*names != nullptr) {
      for (int i = 0; i < count; ++i) std::free((*names)[i]);
      std::free(*names);
    }
    *names = nullptr;
  }
  if (ids != nullptr) {
    std::free(*ids);
    *ids = nullptr;
  }
  if (levels != nullptr) {
    std::free(*levels);
    *levels = nullptr;
  }
}

int CCatV5Product::SetSubCompColor(int, int, const K7RColor&) { return -1; }
int CCatV5Product::SetSubCompTransparency(int, int, const int&) { return -1; }
int CCatV5Product::SetSubCompVisibility(int, int, K7RVisibility) { return -1; }
int CCatV5Product::SetSubCompLineType(int, int, const int&) { return -1; }
int CCatV5Product::SetSubCompLineThickness(int, int, const int&) { return -1; }

int CCatV5Product::SetSubCompTransformationMatrix(int, int, const K7RTransform*) { return -1; }
