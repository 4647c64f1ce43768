// The implementation classes and helpers behind catv5/reader/CC5TPSDRFDatum.h.
#pragma once

#include <cstdint>
#include <vector>

#include "catv5/reader/CC5TPSDRFDatum.h"
#include "reader/annotations/CC5TPSReferenceFrameInside.h"
#include "reader/annotations/CC5TPSShapeInside.h"

class CC5TPSDRFDatumGroupInside : public CC5TPSDRFDatumGroup {
 public:
  CC5TPSDRFDatumGroupInside(CC5SpecObject* feature, const DRFDatumRange& range, CC5SpecBlock* annotationContainer,
                            CC5SpecBlock* drawingContainer, CC5DocProp* docProp, CC5Object* document,
                            CC5SpecBlock* productContainer, CC5ProdAsm* productNode, CC5SpecObject* setFeature);
  int GetKind(std::int32_t* out) override;
  int GetModifiers(CC5ObjectCollection** out) override;
  int GetDatums(CC5ObjectCollection** out) override;
  const DRFDatumRange& GetRange() const { return m_range; }

 private:
  CC5SpecObject* m_feature = nullptr;
  CC5TPSContext m_context;
  DRFDatumRange m_range;
};

class CC5TPSDRFSingleDatumInside : public CC5TPSDRFSingleDatum {
 public:
  CC5TPSDRFSingleDatumInside(CC5SpecObject* feature, std::int16_t element, std::int16_t collections,
                             std::int16_t family, CC5SpecBlock* annotationContainer, CC5SpecBlock* drawingContainer,
                             CC5DocProp* docProp, CC5Object* document, CC5SpecBlock* productContainer,
                             CC5ProdAsm* productNode, CC5SpecObject* setFeature);
  int GetKind(std::int32_t* out) override;
  int GetModifiers(CC5ObjectCollection** out) override;
  int GetDatum(CC5TPSShape** out) override;
  std::int16_t GetElement() const { return m_element; }
  std::int16_t GetCollectionCount() const { return m_collections; }

 private:
  CC5SpecObject* m_feature = nullptr;
  CC5TPSContext m_context;
  std::int16_t m_element = 0;
  std::int16_t m_collections = 0;
  std::int16_t m_family = 2;
};

class CC5TPSDatumModifierInside : public CC5TPSDatumModifier {
 public:
  CC5TPSDatumModifierInside(CC5SpecObject* feature, std::int16_t raw, std::int16_t family, std::int16_t position,
                            std::int16_t collections, CC5SpecBlock* annotationContainer, CC5Object* document,
                            CC5SpecBlock* productContainer, CC5ProdAsm* productNode);
  int GetCode(std::int32_t* out) override;
  int GetSurface(CC5UserSurface** out) override;
  int GetValue(std::int32_t* present, double** value) override;
  // The index of this modifier's surface among the "DRFModifierBloc"
  // references: the surface codes (raw 10, 11, 12) of the elements before its
  // position and of the collections before its collection count.
  int CountSurfaceModifiers(std::int32_t* count) const;

 private:
  CC5SpecObject* m_feature = nullptr;
  CC5SpecBlock* m_annotation = nullptr;
  CC5SpecBlock* m_productContainer = nullptr;
  CC5Object* m_document = nullptr;
  CC5ProdAsm* m_node = nullptr;
  std::int32_t m_code = 0;
  std::int16_t m_raw = 0;
  std::int16_t m_family = 2;
  std::int16_t m_position = 0;
  std::int16_t m_collections = 0;
};

// The modifier code of a raw code in a standard family (0 when not listed).
std::int32_t CC5DRFModifierCode(std::int32_t raw, std::int32_t family);

// The datums of a range: 1 with a new collection (null when none), 0 for
// unbalanced collection codes (nothing is handed out).
int CC5BuildDRFDatums(CC5SpecObject* feature, const DRFDatumRange& range, CC5SpecBlock* annotationContainer,
                      CC5SpecBlock* drawingContainer, CC5DocProp* docProp, CC5Object* document,
                      CC5SpecBlock* productContainer, CC5ProdAsm* productNode, CC5SpecObject* setFeature,
                      CC5ObjectCollection** out);

// Appends the raw modifier codes of the element or collection `index` of the
// named block; 1, or 0 for a segment closed without a code (ISO family) or a
// code outside the 16-bit range.
int CC5ReadDRFModifierCodes(int index, const char* block, CC5SpecObject* feature, int family,
                            std::vector<std::int32_t>* list);
