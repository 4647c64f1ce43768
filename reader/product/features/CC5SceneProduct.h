// One product of the assembly as a scene shows it: the scene's data object for
// that product (when the scene stores one) paired with the component node it
// stands for. What the scene overrides is read once, at construction, and
// flagged in the override mask; every other query answers from the component.
// Mask bits: 1 colour, 2 transparency, 4 line thickness, 8 line type,
// 16 shown, 32 pickable, 64 active, 128 placement. Scene products handed out
// are new objects the caller releases with CC5ReleaseObject; they borrow the
// blocks and nodes of the product reader and must not outlive it.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5Object.h"
#include "catv5/reader/CC5SceneProduct.h"

class CC5Product;
class CC5ProdAsm;
class CC5SpecBlock;
class CC5SpecObject;

class CC5SceneProductInside : public CC5SceneProduct {
 public:
  // Mode 1 a work scene, 2 or 3 a new scene. Without a component the data
  // object's link names it; with a data object the overrides are read.
  CC5SceneProductInside(CC5SpecBlock* product, CC5SpecBlock* newScenes, CC5SpecBlock* workSceneProducts,
                        CC5ProdAsm* node, const CC5SpecObject* data, int mode, CC5ProdAsm* component);

  int GetProduct(CC5Product*& product) const override;
  int GetPlacement(double m[12]) const override;
  int GetColor(int rgb[3]) const override;
  int GetTransparency(int& value, unsigned char& kind) const override;
  int GetLineType(int& type) const override;
  int GetLineThickness(int& thickness) const override;
  int GetOverrideMask(unsigned char& mask) const override;
  int IsShown(unsigned char& shown) const override;
  int IsPickable(unsigned char& pickable) const override;
  int IsActive(unsigned char& active) const override;
  int GetChildCount(int& n) const override;
  int GetChild(int i, CC5SceneProduct*& child) const override;

  unsigned char GetVisualFlagByte() const { return m_visualFlag; }
  unsigned char IsRoot() const { return m_root; }
  void SetRoot(unsigned char root) { m_root = root; }
  CC5ProdAsm* GetComponent() const { return m_component; }

 private:
  void FindComponent();
  void ReadNewSceneOverrides();
  void ReadWorkSceneOverrides();
  void ReadAsmRecord(bool all);
  void ReadShowState();

  CC5SpecBlock* m_product = nullptr;
  CC5SpecBlock* m_newScenes = nullptr;
  CC5SpecBlock* m_workSceneProducts = nullptr;
  CC5ProdAsm* m_node = nullptr;
  int m_mode = 0;
  double m_placement[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  int m_color[3] = {-1, -1, -1};
  unsigned char m_lineType = 0;
  unsigned char m_lineThickness = 0;
  unsigned char m_transparency = 0;
  unsigned char m_transparencyKind = 0;
  unsigned char m_shown = 1;
  unsigned char m_pickable = 1;
  unsigned char m_active = 1;
  unsigned char m_root = 0;
  unsigned char m_mask = 0;
  unsigned char m_visualFlag = 27;
  const CC5SpecObject* m_data = nullptr;
  CC5ProdAsm* m_component = nullptr;
};
