// The implementation classes and helpers behind catv5/reader/CC5TPSGDTSemantic.h.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5TPSGDTSemantic.h"
#include "reader/annotations/CC5TPSShapeInside.h"

// Concrete classes that answer the semantic and composite tolerance interfaces from pointers
// stored at construction. CC5TPSGeometricToleranceInside::GetSemantic creates the first one,
// passing on its own context and the tolerance type it worked out from the feature's name. Neither
// class stores a CC5TPSContext; each returns one by value from its private Context(). Tolerance
// type, selector, composite flag and modifier flags are state of the semantic object alone, and
// the composite object keeps just its pointers and one byte.
class CC5ObjectCollection;

// Copying is deleted, so an instance is passed on by pointer, and GetSemantic hands it out as the
// abstract base.
class CC5TPSGDTSemanticInside : public CC5TPSGDTSemantic {
 public:
  CC5TPSGDTSemanticInside(CC5SpecObject* feature, CC5DocProp* docProp, std::int32_t toleranceType,
                          CC5SpecBlock* annotationContainer, CC5SpecBlock* drawingContainer, CC5Object* document,
                          CC5SpecBlock* productContainer, CC5ProdAsm* productNode, CC5SpecObject* setFeature);
  // Releases none of the stored pointers. The feature, containers, document and product node
  // belong to others and have to stay alive while this object is used.
  ~CC5TPSGDTSemanticInside() override = default;
  CC5TPSGDTSemanticInside(const CC5TPSGDTSemanticInside&) = delete;
  CC5TPSGDTSemanticInside& operator=(const CC5TPSGDTSemanticInside&) = delete;

  int GetToleranceType(std::int32_t* out) override;
  int GetToleranceCode(std::int32_t* out) override;
  int GetValueSelector(std::int32_t* out) override;
  int GetToleranceValue(CC5Parameter** out) override;
  int GetZoneSurfaces(CC5UserSurface** first, CC5UserSurface** second) override;
  int GetCompositeTolerance(CC5GDTCompositeTolerance** out) override;
  int GetModifiers(std::int32_t* count, std::int32_t** list) override;
  int GetIntersectionPlane(std::int32_t* code, CC5TPSShape** datum) override;
  int GetOrientationPlane(std::int32_t* code, CC5TPSShape** datum, CC5Parameter** angle) override;
  int GetOrientationPlaneElements(CC5TPSShape** first, CC5TPSShape** second) override;
  int GetThreadModifier(std::int32_t* out) override;
  int GetControlledElement(std::int32_t* out, CC5UserSurface** surface) override;
  int GetUnitBasisFlag(std::uint8_t* out) override;
  int GetUnitBasis(std::int32_t* value, CC5Parameter** first, CC5Parameter** second, std::int32_t* kind,
                   CC5Parameter** kindValue) override;
  int GetProjectedZone(CC5UserSurface** surface, CC5Parameter** first, CC5Parameter** second) override;
  int GetProjectedZoneExtensions(CC5ObjectCollection** out, std::uint8_t* extension) override;
  int GetProjectedZoneDimensions(CC5TPSShape** first, CC5TPSShape** second) override;
  int GetShiftedProfile(std::int32_t* kind, CC5Parameter** value) override;
  int GetReferenceFrame(CC5TPSShape** out) override;

  std::int32_t GetCompositeFlag() const { return m_composite; }

 private:
  CC5TPSContext Context() const;

  CC5DocProp* m_docProp = nullptr;
  CC5SpecObject* m_feature = nullptr;
  CC5SpecBlock* m_annotation = nullptr;
  CC5SpecBlock* m_drawingContainer = nullptr;
  CC5SpecBlock* m_productContainer = nullptr;
  CC5Object* m_document = nullptr;
  CC5ProdAsm* m_node = nullptr;
  CC5SpecObject* m_setFeature = nullptr;
  std::uint8_t m_part = 0;
  std::int32_t m_toleranceType = 0;
  std::int32_t m_selector = -1;
  std::int32_t m_composite = 0;
  // The read marker, the count and the flag array all start at zero, so a new object consistently
  // reports no modifiers read. Code that changes one of the three has to keep the others in step.
  std::uint8_t m_modifiersRead = 0;
  std::int32_t m_modifierCount = 0;
  // One flag per modifier code 1..14; code 13 is also the projected-zone flag.
  std::uint8_t m_modifiers[14] = {};
};

// Takes neither a tolerance type nor document properties, so code here cannot branch on the kind
// of tolerance without a further constructor argument.
class CC5GDTCompositeToleranceInside : public CC5GDTCompositeTolerance {
 public:
  CC5GDTCompositeToleranceInside(CC5SpecObject* feature, CC5SpecBlock* annotationContainer,
                                 CC5SpecBlock* drawingContainer, CC5SpecBlock* productContainer,
                                 CC5Object* document, CC5ProdAsm* productNode);
  ~CC5GDTCompositeToleranceInside() override = default;
  CC5GDTCompositeToleranceInside(const CC5GDTCompositeToleranceInside&) = delete;
  CC5GDTCompositeToleranceInside& operator=(const CC5GDTCompositeToleranceInside&) = delete;

  int GetSegment2Value(std::int32_t* selector, CC5Parameter** value) override;
  int GetSegment2Flags(std::uint8_t flags[3]) override;
  int GetSegment3Value(std::int32_t* selector, CC5Parameter** value) override;
  int GetSegment3Flags(std::uint8_t flags[2]) override;

 private:
  CC5TPSContext Context() const;

  CC5SpecObject* m_feature = nullptr;
  CC5SpecBlock* m_annotation = nullptr;
  CC5SpecBlock* m_drawingContainer = nullptr;
  CC5SpecBlock* m_productContainer = nullptr;
  CC5Object* m_document = nullptr;
  CC5ProdAsm* m_node = nullptr;
  std::uint8_t m_part = 0;
};
