// The implementation classes and helpers behind catv5/reader/CC5TPSDatumTarget.h.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5TPSDatumTarget.h"
#include "reader/annotations/CC5TPSShapeInside.h"
#include "reader/annotations/CC5TPSDatumInside.h"

class CC5TPSDatumTargetInside : public CC5TPSDatumBase<CC5TPSDatumTarget> {
 public:
  CC5TPSDatumTargetInside(CC5SpecObject* feature, CC5SpecBlock* annotationContainer, CC5SpecBlock* drawingContainer,
                          CC5DocProp* docProp, CC5Object* document, CC5SpecBlock* productContainer,
                          CC5ProdAsm* productNode, CC5SpecObject* setFeature);

  int GetType(std::int32_t* out) override;
  int GetName(char** out) override;
  int GetAssocPos(CC5TPSShape** out) override;
  int GetAssocOri(CC5TPSShape** out) override;
  int GetId(std::int32_t* out) override;
  int GetLeaderStd(std::uint8_t* out) override;
  int GetApplicationMode(CC5TPSAnnotApplicationMode** out) override;
  // Falls back to the style of the first run of the "RTFString" rich text.
  int GetTextStyle(CC5TPSTextStyle* out) override;

  int GetUpperText(char** text, std::int32_t* diameter) override;
  int GetLowerText(char** text) override;
  int GetMovable(std::int32_t* out) override;
  int IsSemantic(std::int32_t* out) override;
  int GetSemantic(CC5TPSDatumTargetSemantic** out) override;

 private:
  // The flagged text (one character and one flag byte per character) of the
  // "RTFString" string 0: 1 with a new text, status otherwise.
  int FlaggedText(char** out, int withoutValue);
};

class CC5TPSDatumTargetSemanticInside : public CC5TPSDatumTargetSemantic {
 public:
  CC5TPSDatumTargetSemanticInside(CC5SpecObject* feature, CC5SpecBlock* annotationContainer,
                                  CC5SpecBlock* drawingContainer, CC5DocProp* docProp, CC5Object* document,
                                  CC5SpecBlock* productContainer, CC5ProdAsm* productNode, CC5SpecObject* setFeature);
  ~CC5TPSDatumTargetSemanticInside() override;
  CC5TPSDatumTargetSemanticInside(const CC5TPSDatumTargetSemanticInside&) = delete;
  CC5TPSDatumTargetSemanticInside& operator=(const CC5TPSDatumTargetSemanticInside&) = delete;

  int GetTargetLabel(std::uint8_t* flag, char** text) override;
  int GetLabelParameter(CC5Parameter** out) override;
  int GetTargetForm(std::int32_t* form, CC5Parameter** first, CC5Parameter** second) override;
  int GetSizeDisplay(std::int32_t* out) override;
  int GetTextVisu(CC5TPSShape** out) override;
  int GetMovableSurface(std::int32_t* movable, CC5UserSurface** out) override;

 private:
  CC5SpecObject* m_feature = nullptr;
  CC5TPSAppInside* m_app = nullptr;
  CC5SpecObject* m_drawing = nullptr;
  std::int32_t m_type = kTPSDatumTarget;
  CC5TPSContext m_context;
};

// The upper and lower texts of a target's flagged text (the plain form of its
// rich text): the first pair 'D'/'1' gives diameter 1, then 0x19/'1' gives 2;
// the upper text runs to the last line feed, the lower text from the first.
// Only characters whose flag is '0' count as line feeds. 1, or 4.
int CC5SplitTargetUpperText(const char* flagged, char** text, std::int32_t* diameter);

int CC5SplitTargetLowerText(const char* flagged, char** text);
