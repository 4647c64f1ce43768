// The implementation classes and helpers behind catv5/reader/CC5UserSurface.h.
#pragma once

#include <cstdint>
#include <vector>

#include "catv5/reader/CC5UserSurface.h"
#include "reader/annotations/CC5TPSShapeInside.h"

class CC5LinkedEntity;
class CC5ProdAsm;
class CC5Product;
class CC5SpecBlock;
class CC5SpecObject;

class CC5UserSurfaceInside : public CC5UserSurface {
 public:
  // document: the part (CC5PartInside) or product document object.
  CC5UserSurfaceInside(CC5Object* document, CC5SpecObject* ttrs, CC5SpecBlock* annotationContainer,
                       CC5SpecBlock* productContainer, CC5ProdAsm* productNode);
  ~CC5UserSurfaceInside() override = default;
  CC5UserSurfaceInside(const CC5UserSurfaceInside&) = delete;
  CC5UserSurfaceInside& operator=(const CC5UserSurfaceInside&) = delete;

  int GetTTRSCount(std::int32_t* count) override;
  int GetTTRS(int index, CC5UserSurface** out) override;
  int GetComponentCount(std::int32_t* count) override;
  int GetComponent(int index, CC5GeometricComponent** out) override;
  int GetSurfCan(std::int32_t* code) override;

  // Integers 0 and 1 of the TTRS object's "TTRSClass", "AdmisType" and
  // "Nature" blocks. The class pair stays as it was on failure, the other two
  // become (-1, -1).
  int GetTTRSClass(std::int32_t pair[2]) const;
  int GetAdmisType(std::int32_t pair[2]) const;
  int GetNature(std::int32_t pair[2]) const;

  CC5SpecObject* GetTTRSObject() const { return m_ttrs; }
  bool IsPart() const { return m_part != 0; }

 private:
  CC5Object* m_document = nullptr;
  CC5SpecBlock* m_annotation = nullptr;
  CC5SpecBlock* m_productContainer = nullptr;
  CC5SpecObject* m_ttrs = nullptr;
  std::vector<std::int32_t> m_ttrsTags;
  std::vector<std::int32_t> m_componentTags;
  std::vector<std::int32_t> m_connectionTags;
  std::uint8_t m_part = 0;
  CC5ProdAsm* m_node = nullptr;
};

// The kinds a geometric component classifies as.
inline constexpr int kCC5ComponentUnclassified = -1;
inline constexpr int kCC5ComponentProduct = 0;
inline constexpr int kCC5ComponentBody = 1;
inline constexpr int kCC5ComponentGeometry = 2;

class CC5GeometricComponentInside : public CC5GeometricComponent {
 public:
  CC5GeometricComponentInside(CC5SpecObject* component, CC5Object* document, CC5SpecBlock* annotationContainer,
                              CC5ProdAsm* productNode, CC5SpecBlock* productContainer);
  ~CC5GeometricComponentInside() override = default;
  CC5GeometricComponentInside(const CC5GeometricComponentInside&) = delete;
  CC5GeometricComponentInside& operator=(const CC5GeometricComponentInside&) = delete;

  int GetType(std::int32_t* kind) override;
  int GetProduct(CC5Product** out) override;
  int GetFeatureTag(std::int32_t* tag) override;
  int GetLinkedEntity(CC5LinkedEntity** out) override;

  std::int32_t GetKind() const { return m_kind; }
  std::int32_t GetTTRSClass() const { return m_ttrsClass; }
  CC5SpecObject* GetComponentObject() const { return m_component; }

 private:
  bool IsPart() const;
  void Classify();
  // The product container's feature a connector of the drawing container
  // leads to through its "_ConnectorToProduct" link (tag t), or null.
  CC5SpecObject* ConnectorProduct(std::int32_t t) const;

  CC5Object* m_document = nullptr;
  CC5SpecObject* m_component = nullptr;
  CC5SpecBlock* m_productContainer = nullptr;
  CC5SpecBlock* m_productDrawing = nullptr;
  CC5SpecBlock* m_annotation = nullptr;
  CC5ProdAsm* m_node = nullptr;
  std::int32_t m_kind = kCC5ComponentUnclassified;
  std::int32_t m_ttrsClass = -1;
};
