// The GD&T semantics of a semantic geometrical tolerance, read from the named
// data blocks of its feature: tolerance code and value, zone surfaces,
// modifiers, intersection and orientation planes, thread modifier, controlled
// element, unit basis, projected zone, shifted profile, the datum reference
// frame, and the second and third segments of a composite tolerance. Every
// object handed out is new and the caller's.
#pragma once

#include <cstdint>

#include "reader/annotations/CC5TPSShape.h"

// Splits tolerance semantics into two abstract interfaces, each with an implementation that is
// handed its feature, containers, document and product node at construction. A caller starts from
// CC5TPSGDTSemantic, and GetCompositeTolerance leads on to a CC5GDTCompositeTolerance for the
// lower segments. Results come back through out pointers, while the int return carries the status,
// so a call with several outputs has one status for them all. The implementations keep raw
// pointers and have defaulted destructors, so they free nothing they were given.
class CC5ObjectCollection;
class CC5GDTCompositeTolerance;

// Callers hold this type, and the int each method returns is a status, not the value. The modifier
// list is the one result that is a plain malloc array, so it is released with std::free and not
// with delete.
class CC5TPSGDTSemantic : public CC5Object {
 public:
  virtual int GetToleranceType(std::int32_t* out) = 0;
  virtual int GetToleranceCode(std::int32_t* out) = 0;
  virtual int GetValueSelector(std::int32_t* out) = 0;
  virtual int GetToleranceValue(CC5Parameter** out) = 0;
  virtual int GetZoneSurfaces(CC5UserSurface** first, CC5UserSurface** second) = 0;
  virtual int GetCompositeTolerance(CC5GDTCompositeTolerance** out) = 0;
  // list: a new array (malloc) of count ascending modifier codes, null for 0.
  virtual int GetModifiers(std::int32_t* count, std::int32_t** list) = 0;
  virtual int GetIntersectionPlane(std::int32_t* code, CC5TPSShape** datum) = 0;
  virtual int GetOrientationPlane(std::int32_t* code, CC5TPSShape** datum, CC5Parameter** angle) = 0;
  virtual int GetOrientationPlaneElements(CC5TPSShape** first, CC5TPSShape** second) = 0;
  virtual int GetThreadModifier(std::int32_t* out) = 0;
  virtual int GetControlledElement(std::int32_t* out, CC5UserSurface** surface) = 0;
  virtual int GetUnitBasisFlag(std::uint8_t* out) = 0;
  virtual int GetUnitBasis(std::int32_t* value, CC5Parameter** first, CC5Parameter** second, std::int32_t* kind,
                           CC5Parameter** kindValue) = 0;
  virtual int GetProjectedZone(CC5UserSurface** surface, CC5Parameter** first, CC5Parameter** second) = 0;
  virtual int GetProjectedZoneExtensions(CC5ObjectCollection** out, std::uint8_t* extension) = 0;
  virtual int GetProjectedZoneDimensions(CC5TPSShape** first, CC5TPSShape** second) = 0;
  virtual int GetShiftedProfile(std::int32_t* kind, CC5Parameter** value) = 0;
  virtual int GetReferenceFrame(CC5TPSShape** out) = 0;
};

class CC5TPSGDTSemanticInside : public CC5TPSGDTSemantic {
 public:
  // Three parameters are CC5SpecBlock pointers and two are CC5SpecObject pointers, so exchanging
  // two of the same type still compiles. toleranceType comes from the class id in the feature's
  // name: an eighth character 'b' gives 11, and 'e' gives 16.
  CC5TPSGDTSemanticInside(CC5SpecObject* feature, CC5DocProp* docProp, std::int32_t toleranceType,
                          CC5SpecBlock* annotationContainer, CC5SpecBlock* drawingContainer, CC5Object* document,
                          CC5SpecBlock* productContainer, CC5ProdAsm* productNode, CC5SpecObject* setFeature);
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

  // Not part of the abstract interface, so it can be called only through the concrete type.
  std::int32_t GetCompositeFlag() const { return m_composite; }

 private:
  CC5TPSContext Context() const;

  // Members are initialized in the order declared here, the document properties before the
  // feature, whatever order a constructor's initializer list uses.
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
  // Starts at -1 and not 0, which keeps an unset selector distinct from a stored 0.
  std::int32_t m_selector = -1;
  std::int32_t m_composite = 0;
  std::uint8_t m_modifiersRead = 0;
  std::int32_t m_modifierCount = 0;
  // One flag per modifier code 1..14; code 13 is also the projected-zone flag.
  std::uint8_t m_modifiers[14] = {};
};

class CC5GDTCompositeTolerance : public CC5Object {
 public:
  virtual int GetSegment2Value(std::int32_t* selector, CC5Parameter** value) = 0;
  // The bound is not enforced, because an array parameter is really a pointer. The caller has to
  // bring room for three bytes here, against two for the third segment, and a shorter buffer would
  // still compile.
  virtual int GetSegment2Flags(std::uint8_t flags[3]) = 0;
  virtual int GetSegment3Value(std::int32_t* selector, CC5Parameter** value) = 0;
  virtual int GetSegment3Flags(std::uint8_t flags[2]) = 0;
};

class CC5GDTCompositeToleranceInside : public CC5GDTCompositeTolerance {
 public:
  // The product container comes before the document here, whereas the constructor of
  // CC5TPSGDTSemanticInside takes the document first. Check the order when passing the same
  // arguments to both.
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
  // This class has no member for document properties or a set feature, so those two fields of the
  // context have no stored value to come from.
  CC5TPSContext Context() const;

  CC5SpecObject* m_feature = nullptr;
  CC5SpecBlock* m_annotation = nullptr;
  CC5SpecBlock* m_drawingContainer = nullptr;
  CC5SpecBlock* m_productContainer = nullptr;
  CC5Object* m_document = nullptr;
  CC5ProdAsm* m_node = nullptr;
  std::uint8_t m_part = 0;
};
