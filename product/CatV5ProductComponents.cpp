// The product's sub-component overrides (the display overrides, product
// properties and instance names are in ProductOverrides.cpp, the material in
// ProductMaterials.cpp).
#include "core/session/TraceLog.h"
#include "product/CatV5Product.h"

int CCatV5Product::GetSubCompData(int, int& count, char**&, int*&, int*&) {
  count = 0;
  return -5105;
}

int CCatV5Product::SetSubCompColor(int, int, const K7RColor&) { return -1; }
int CCatV5Product::SetSubCompTransparency(int, int, const int&) { return -1; }
int CCatV5Product::SetSubCompVisibility(int, int, K7RVisibility) { return -1; }
int CCatV5Product::SetSubCompLineType(int, int, const int&) { return -1; }
int CCatV5Product::SetSubCompLineThickness(int, int, const int&) { return -1; }

int CCatV5Product::SetSubCompTransformationMatrix(int, int, const K7RTransform*) { return -1; }
