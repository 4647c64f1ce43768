// The product's own component and sub-component overrides. Until components are
// added (m_componentCount is 0) every index lies outside 1..count and each
// operation gives its refusal for such an index.
#include "core/session/TraceLog.h"
#include "product/CatV5Product.h"

namespace {

bool IsColourComponent(int value) { return value >= 0 && value <= 255; }

int TracedReturn(int result) {
  TraceLine("Return: %d\n", result);
  return result;
}

}  // namespace

int CCatV5Product::SetComponentColor(int componentId, const K7RColor& color) {
  if (!IsColourComponent(color.red) || !IsColourComponent(color.green) || !IsColourComponent(color.blue)) {
    return -5008;
  }
  TraceLine("CCatV5Module::SetComponentColor\n");
  TraceLine("ComponentId: %d\n", componentId);
  TraceLine("Color: %d %d %d\n", color.red, color.green, color.blue);
  return TracedReturn(-1);
}

int CCatV5Product::SetComponentVisibility(int componentId, K7RVisibility visibility) {
  TraceLine("CCatV5Module::SetComponentVisibility\n");
  TraceLine("ComponentId: %d\n", componentId);
  TraceLine("Visibility: %d\n", static_cast<int>(visibility));
  return TracedReturn(-1);
}

int CCatV5Product::SetComponentTransparency(int componentId, const int& transparency) {
  if (!IsColourComponent(transparency)) return -8000;
  TraceLine("CCatV5Module::SetComponentTransparency\n");
  TraceLine("ComponentId: %d\n", componentId);
  TraceLine("Transparency: %d\n", transparency);
  return TracedReturn(-1);
}

int CCatV5Product::SetComponentLineType(int componentId, const int& lineType) {
  TraceLine("CCatV5Module::SetComponentLineType\n");
  TraceLine("ComponentId: %d\n", componentId);
  TraceLine("Line Type: %d\n", lineType);
  return TracedReturn(-1);
}

int CCatV5Product::SetComponentLineThickness(int componentId, const int& lineThickness) {
  TraceLine("CCatV5Module::SetComponentLineThickness\n");
  TraceLine("ComponentId: %d\n", componentId);
  TraceLine("Line Thickness: %d\n", lineThickness);
  return TracedReturn(-1);
}

int CCatV5Product::SetComponentMaterial(int, K7RMaterial*) { return -1; }

int CCatV5Product::GetSubCompData(int, int& count, char**&, int*&, int*&) {
  count = 0;
  return -5105;
}

int CCatV5Product::SetSubCompColor(int, int, const K7RColor&) { return -1; }
int CCatV5Product::SetSubCompTransparency(int, int, const int&) { return -1; }
int CCatV5Product::SetSubCompVisibility(int, int, K7RVisibility) { return -1; }
int CCatV5Product::SetSubCompLineType(int, int, const int&) { return -1; }
int CCatV5Product::SetSubCompLineThickness(int, int, const int&) { return -1; }

int CCatV5Product::SetComponentProductProp(int componentId, const K7RFileProperties*) {
  TraceLine("CCatV5Module::SetComponentProductProp\n");
  TraceLine("ComponentId: %d\n", componentId);
  return TracedReturn(-1);
}

int CCatV5Product::SetComponentInstanceName(int componentId, const char*) {
  TraceLine("CCatV5Module::SetComponentInstanceName\n");
  TraceLine("ComponentId: %d\n", componentId);
  return TracedReturn(-5106);
}

int CCatV5Product::SetSubCompTransformationMatrix(int, int, const K7RTransform*) { return -1; }
