// The implementation classes and helpers behind catv5/reader/CC5TPSText.h.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5TPSText.h"
#include "reader/annotations/CC5TPSShapeInside.h"

class CC5Entity;
class CC5TPSAppInside;
class CC5TPSLeader;
struct CC5TPSTextStyle;

// One text annotation, made of its feature, the drawing annotation found from it and an owned
// attribute helper. Copying is disabled because the destructor deletes the helper, and two copies
// would delete it twice.
class CC5TPSTextInside : public CC5TPSText {
 public:
  CC5TPSTextInside(CC5SpecObject* feature, CC5SpecBlock* annotationContainer, CC5SpecBlock* drawingContainer,
                   CC5DocProp* docProp, CC5Object* document, CC5SpecBlock* productContainer, CC5ProdAsm* productNode,
                   CC5SpecObject* setFeature);
  ~CC5TPSTextInside() override;
  CC5TPSTextInside(const CC5TPSTextInside&) = delete;
  CC5TPSTextInside& operator=(const CC5TPSTextInside&) = delete;

  int GetType(std::int32_t* out) override;
  int GetName(char** out) override;
  int GetAssocPos(CC5TPSShape** out) override;
  int GetAssocOri(CC5TPSShape** out) override;
  int GetId(std::int32_t* out) override;
  int GetLeaderStd(std::uint8_t* out) override;
  int GetApplicationMode(CC5TPSAnnotApplicationMode** out) override;

  int IsShown(std::int32_t* out) override;
  int GetLayer(std::int32_t* out) override;
  int GetText(CC5TPSTextInfo* info, CC5TPSTextStyle** style) override;
  int GetTextFrame(CC5TPSTextFrame* out) override;
  int GetLeaderCount(std::int32_t* out) override;
  int GetLeader(CC5TPSLeader** out, int index) override;
  int GetView(CC5TPSShape** out) override;
  int GetViewAxis(double out[9]) override;
  int GetSurfaceCount(std::int32_t* out, int components) override;
  int GetSurface(int index, CC5UserSurface** out) override;
  int GetGeometry(int index, CC5Entity** out) override;

  // Null when the feature was null or no drawing annotation was found for it.
  CC5SpecObject* GetDrawingAnnotation() const { return m_drawing; }

 private:
  std::int32_t m_type = kTPSText;
  CC5SpecObject* m_feature = nullptr;
  CC5SpecObject* m_drawing = nullptr;
  // Owned. Null for a null feature or when its allocation failed, so code that dereferences it
  // tests it first.
  CC5TPSAppInside* m_app = nullptr;
  // Kept whole, including the set feature that m_app is created without, and handed on when
  // GetView makes a view.
  CC5TPSContext m_context;
};

// The text and frame queries of texts; flagNote: the flag note's rules (13 for
// attributes present without value, 16 for an empty "RTFString" list, the
// frame's drawing test first and "AnchorPos" tens rounded down).
int CC5TPSReadText(CC5SpecObject* feature, CC5SpecObject* drawing, CC5TPSAppInside* app, CC5TPSTextInfo* info,
                   CC5TPSTextStyle** style, bool flagNote);

// Needs a valid output even when drawing is null: with flagNote false the two anchor fields are
// written before that test, with flagNote true nothing is written.
int CC5TPSReadTextFrame(CC5SpecObject* drawing, CC5TPSTextFrame* out, bool flagNote);
