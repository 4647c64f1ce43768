// A material applied to a part, a body or a component: a material feature of
// the "CATMaterialCont" block that links, through a positioned material
// link, to a material and its applicative data. The objects are light views
// into the document's blocks; the document outlives them.
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"

class CC5AnalysisMaterial;
class CC5CompositeMaterial;
class CC5DocProp;
class CC5DrawingMaterial;
class CC5PartInside;
class CC5RenderingMaterial;
class CC5SpecBlock;
class CC5SpecObject;

// Status results of the material queries.
inline constexpr int kCC5MaterialNotPositioned = 0;
inline constexpr int kCC5MaterialDone = 1;
inline constexpr int kCC5MaterialMissing = 4;
inline constexpr int kCC5MaterialNoInheritance = 5;
inline constexpr int kCC5MaterialNoValue = 13;
inline constexpr int kCC5MaterialNotText = 16;

class CATV5_API CC5Material : public CC5Object {
public:
  CC5Material(CC5SpecBlock* block, CC5DocProp* properties) : m_block(block), m_properties(properties) {}
  explicit CC5Material(CC5SpecBlock* block) : m_block(block) {}
  CC5Material() = default;
  ~CC5Material() override {
    m_block = nullptr;
    m_properties = nullptr;
  }
  CC5Material(const CC5Material&) = delete;
  CC5Material& operator=(const CC5Material&) = delete;
  virtual int GetMaterialType() const = 0;

protected:
  CC5SpecBlock* m_block = nullptr;
  CC5DocProp* m_properties = nullptr;
};

class CATV5_API CC5MaterialFeature : public CC5Material {
public:
  CC5MaterialFeature(std::int32_t featureTag, CC5SpecBlock* block, CC5DocProp* properties);
  CC5MaterialFeature(CC5PartInside* part, std::int32_t featureTag, CC5SpecBlock* block, int isLink);
  CC5MaterialFeature();
  int GetMaterialType() const override { return 0; }

  int GetAsLink(int* value) const;
  int GetInheritance(int* value) const;
  // A new copy (malloc) of the material's "Label".
  int GetLabel(char** label) const;
  // The name of the material's entry in the document properties (malloc)
  // and the tag the "MaterialLink" names (-1 until found).
  int GetMaterialName(char** name, std::int32_t* linkTag) const;
  // The typed aspects: 1 with a new object the caller deletes (null when the
  // material has no such aspect), or the status of the lookup that failed.
  int GetAnalysisMaterial(CC5AnalysisMaterial** material) const;
  int GetCompositeMaterial(CC5CompositeMaterial** material) const;
  int GetDrawingMaterial(CC5DrawingMaterial** material) const;
  int GetRenderingMaterial(CC5RenderingMaterial** material) const;

  // The positioned material link: 1 with it, 0 when the link is of another
  // type, 4 when something is missing.
  int FindPositionedLink(const CC5SpecObject** link) const;
  // The material object: 1 with it (null when the link gives none), or 4/13.
  // With the is-link flag the feature itself, positioned link or not.
  int FindMaterial(const CC5SpecObject** material) const;
  // The first object of "ApplicativeSpecList" of one of the codes in the
  // family: 1 with it or null, or 4/13 and the status of FindMaterial.
  int FindApplicativeData(int family, const int* codes, int codeCount, const CC5SpecObject** data) const;

private:
  std::int32_t m_tag = 0;
  std::uint8_t m_isLink = 0;
  CC5PartInside* m_part = nullptr;
};
