// The implementation classes and helpers behind catv5/reader/CC5TPSReferenceFrame.h.
#pragma once

#include <cstdint>
#include <vector>

#include "catv5/reader/CC5TPSReferenceFrame.h"
#include "reader/annotations/CC5TPSShapeInside.h"

class CC5ObjectCollection;
class CC5TPSAppInside;

// The frame elements of a compartment or of a datum group: the elements are
// the references of "FrameBloc", counted over all compartments.
struct DRFDatumRange {
  // The compartment index 0..2, or a group's collection index.
  std::int16_t index = 0;
  // The number of collections closed before the range.
  std::int16_t base = 0;
  std::int16_t first = 0;
  std::int16_t last = -1;
  // The "DRFCollectionsBloc" codes of the range's elements (ISO family only).
  std::vector<std::int16_t> codes;
  std::int16_t family = 2;
};

class CC5TPSReferenceFrameInside : public CC5TPSReferenceFrame {
 public:
  CC5TPSReferenceFrameInside(CC5SpecObject* feature, CC5SpecBlock* annotationContainer,
                             CC5SpecBlock* drawingContainer, CC5DocProp* docProp, CC5Object* document,
                             CC5SpecBlock* productContainer, CC5ProdAsm* productNode, CC5SpecObject* setFeature);
  ~CC5TPSReferenceFrameInside() override;
  CC5TPSReferenceFrameInside(const CC5TPSReferenceFrameInside&) = delete;
  CC5TPSReferenceFrameInside& operator=(const CC5TPSReferenceFrameInside&) = delete;

  int GetType(std::int32_t* out) override;
  int GetName(char** out) override;
  int GetAssocPos(CC5TPSShape** out) override;
  int GetAssocOri(CC5TPSShape** out) override;
  int GetId(std::int32_t* out) override;
  int GetLeaderStd(std::uint8_t* out) override;
  int GetApplicationMode(CC5TPSAnnotApplicationMode** out) override;
  int GetFrameBoxTexts(char* texts[3]) override;
  int GetSemantic(CC5TPSDRFSemantic** out) override;

 private:
  CC5SpecObject* m_feature = nullptr;
  CC5TPSAppInside* m_app = nullptr;
  std::int32_t m_type = kTPSReferenceFrame;
  CC5TPSContext m_context;
};

class CC5TPSDRFSemanticInside : public CC5TPSDRFSemantic {
 public:
  CC5TPSDRFSemanticInside(CC5SpecObject* feature, CC5SpecBlock* annotationContainer, CC5SpecBlock* drawingContainer,
                          CC5DocProp* docProp, CC5Object* document, CC5SpecBlock* productContainer,
                          CC5ProdAsm* productNode, CC5SpecObject* setFeature);
  ~CC5TPSDRFSemanticInside() override;
  CC5TPSDRFSemanticInside(const CC5TPSDRFSemanticInside&) = delete;
  CC5TPSDRFSemanticInside& operator=(const CC5TPSDRFSemanticInside&) = delete;

  int GetPrimaryElements(CC5TPSDRFElements** out) override;
  int GetSecondaryElements(CC5TPSDRFElements** out) override;
  int GetTertiaryElements(CC5TPSDRFElements** out) override;
  int GetSurface(CC5UserSurface** out) override;

  // The compartment sizes from "FrameBloc": 2 adds an element, 1 adds one and
  // moves to the next compartment; the last compartment gets one more. 0 for a
  // bad layout (the sizes counted so far stay), 1 otherwise.
  int ReadFrameLayout();
  // The range's base and collection codes from "DRFCollectionsBloc" (ISO
  // family): 0 when collections opened before the range are not closed.
  int ReadCollections(DRFDatumRange* range) const;
  std::int16_t GetStandardFamily() const { return m_family; }
  std::int16_t GetSize(int compartment) const { return m_sizes[compartment]; }

 private:
  int Elements(int compartment, CC5TPSDRFElements** out);

  CC5SpecObject* m_feature = nullptr;
  CC5TPSAppInside* m_app = nullptr;
  std::int32_t m_type = kTPSReferenceFrame;
  CC5TPSContext m_context;
  std::int16_t m_family = 1;
  std::int16_t m_sizes[3] = {0, 0, 0};
};

class CC5TPSDRFElementsInside : public CC5TPSDRFElements {
 public:
  CC5TPSDRFElementsInside(CC5SpecObject* feature, const DRFDatumRange& range, CC5SpecBlock* annotationContainer,
                          CC5SpecBlock* drawingContainer, CC5DocProp* docProp, CC5Object* document,
                          CC5SpecBlock* productContainer, CC5ProdAsm* productNode, CC5SpecObject* setFeature);

  int GetDatums(CC5ObjectCollection** out) override;
  int GetDegreesOfFreedom(std::uint8_t out[6]) override;
  int GetCompartmentFlag(std::uint8_t* out) override;
  const DRFDatumRange& GetRange() const { return m_range; }

 private:
  CC5SpecObject* m_feature = nullptr;
  CC5TPSContext m_context;
  DRFDatumRange m_range;
};
