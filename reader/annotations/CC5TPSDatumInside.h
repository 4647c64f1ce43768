// The implementation classes and helpers behind catv5/reader/CC5TPSDatum.h.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5TPSDatum.h"
#include "reader/annotations/CC5TPSShapeInside.h"

class CC5ObjectCollection;
class CC5TPSAppInside;

// Slots 8-22 of datum features (Base CC5TPSSimpleDatum) and datum targets
// (Base CC5TPSDatumTarget). The base keeps the feature, its drawing
// annotation, the owned common attribute reader and the construction context,
// and answers these slots for both kinds.
template <class Base>
class CC5TPSDatumBase : public Base {
 public:
  ~CC5TPSDatumBase() override;
  CC5TPSDatumBase(const CC5TPSDatumBase&) = delete;
  CC5TPSDatumBase& operator=(const CC5TPSDatumBase&) = delete;

  int IsShown(std::int32_t* out) override;
  int GetLayer(std::int32_t* out) override;
  int GetTextStyle(CC5TPSTextStyle* out) override;
  int GetPositionAndAnchorKind(std::int32_t* anchor, double* x, double* y, std::int32_t* kind) override;
  int GetPosition(std::int32_t* anchor, double* x, double* y) override;
  int GetViewNormal(double* sum, double normal[3]) override;
  int GetAngle(double* out) override;
  int GetLeaderCount(std::int32_t* out) override;
  // out: a new leader (the caller deletes it) or null.
  int GetLeader(CC5TPSLeader** out, int index) override;
  int GetView(CC5TPSShape** out) override;
  int GetViewAxis(double out[9]) override;
  int GetSurfaceCount(std::int32_t* out, int components) override;
  int GetSurface(int index, CC5UserSurface** out) override;
  int GetGeometry(int index, CC5Entity** out) override;
  int GetTextFrameMode(std::int32_t* out) override;

  CC5SpecObject* GetDrawingAnnotation() const { return m_drawing; }

 protected:
  // leaderWithoutValue: what GetLeader answers for a "LeaderList" without value.
  CC5TPSDatumBase(std::int32_t type, int leaderWithoutValue, CC5SpecObject* feature, const CC5TPSContext& context);

  std::int32_t m_type;
  int m_leaderWithoutValue;
  CC5SpecObject* m_feature = nullptr;
  CC5SpecObject* m_drawing = nullptr;
  CC5TPSAppInside* m_app = nullptr;
  CC5TPSContext m_context;
};

class CC5TPSSimpleDatumInside : public CC5TPSDatumBase<CC5TPSSimpleDatum> {
 public:
  CC5TPSSimpleDatumInside(CC5SpecObject* feature, CC5SpecBlock* annotationContainer, CC5SpecBlock* drawingContainer,
                          CC5DocProp* docProp, CC5Object* document, CC5SpecBlock* productContainer,
                          CC5ProdAsm* productNode, CC5SpecObject* setFeature);

  int GetType(std::int32_t* out) override;
  int GetName(char** out) override;
  int GetAssocPos(CC5TPSShape** out) override;
  int GetAssocOri(CC5TPSShape** out) override;
  int GetId(std::int32_t* out) override;
  int GetLeaderStd(std::uint8_t* out) override;
  int GetApplicationMode(CC5TPSAnnotApplicationMode** out) override;

  int GetLabel(char** out) override;
  int GetTargetCount(std::int32_t* out) override;
  int GetTarget(int index, CC5TPSShape** out) override;
  int GetDimension(CC5TPSShape** out) override;
  int IsSemantic(std::int32_t* out) override;
  int GetSemantic(CC5TPSSimpleDatumSemantic** out) override;
};

class CC5TPSSimpleDatumSemanticInside : public CC5TPSSimpleDatumSemantic {
 public:
  CC5TPSSimpleDatumSemanticInside(CC5SpecObject* feature, CC5SpecBlock* annotationContainer,
                                  CC5SpecBlock* drawingContainer, CC5DocProp* docProp, CC5Object* document,
                                  CC5SpecBlock* productContainer, CC5ProdAsm* productNode, CC5SpecObject* setFeature);
  ~CC5TPSSimpleDatumSemanticInside() override;
  CC5TPSSimpleDatumSemanticInside(const CC5TPSSimpleDatumSemanticInside&) = delete;
  CC5TPSSimpleDatumSemanticInside& operator=(const CC5TPSSimpleDatumSemanticInside&) = delete;

  int GetLabelParameter(CC5Parameter** out) override;
  int GetExactDimensions(std::uint8_t* flag1, CC5TPSShape** dimension1, std::uint8_t* flag2,
                         CC5TPSShape** dimension2) override;
  int GetExactDimension(std::uint8_t* flag, CC5TPSShape** dimension) override;
  int GetCFSurface(CC5UserSurface** out) override;
  int GetProjectedExtension(std::uint8_t* flag1, std::uint8_t* flag2, CC5ObjectCollection** out) override;
  int GetRepresentedSurface(CC5UserSurface** out) override;
  int GetTextVisu(std::int32_t* mode, CC5TPSShape** out) override;
  int GetDatumType(std::int32_t* out) override;
  int GetTargetTextVisu(CC5TPSShape** out) override;

  std::int32_t GetStandardFamily() const { return m_family; }
  std::int32_t GetStandardVersion() const { return m_version; }

 private:
  // The ISO family from standard version 3 on.
  bool IsIsoFrom3() const { return m_family == 1 && m_version >= 3; }
  // 1 when the "TTRSBloc" object is of the surface class (or there is none),
  // 19 for another class, 0 when its object is missing.
  int TTRSClassTest(std::int32_t surfaceClass) const;

  CC5SpecObject* m_feature = nullptr;
  CC5TPSAppInside* m_app = nullptr;
  CC5SpecObject* m_drawing = nullptr;
  std::int32_t m_type = kTPSDatum;
  CC5TPSContext m_context;
  std::int32_t m_family = 2;
  std::int32_t m_version = 0;
};

// Helpers the datum, target and frame readers share.
// 1 when the drawing standard's parent name is exactly "ISO" or "JIS", else 2.
std::int32_t CC5TPSStandardFamily(CC5TPSAppInside* app);

// The drawing annotation of "AnnotBloc": its link tag when it has exactly one,
// else tag 0; null without the block.
CC5SpecObject* CC5TPSResolveDrawingAnnotation(const CC5SpecObject* feature, const CC5SpecBlock* drawingContainer);

// The name with the word in place of the 32-character class id: copy of the
// name when it does not start with the id; the suffix runs from the last ".".
char* CC5TPSClassIdName(const char* name, const char* classId, const char* word);

// String 0 of the literal value of the "TextString" object 0 of the subtext:
// 13 without value, 16 for a value that is neither a string list nor empty,
// else 1 with a new copy (null for an empty value or string). missing: status
// for a missing "TextString" object.
int CC5TPSSubtextString(CC5SpecObject* subtext, char** out, int missing);

// A new user surface over the TTRS object (the caller's); null for a null
// object or when it cannot be allocated.
CC5UserSurface* CC5TPSMakeUserSurface(CC5SpecObject* object, const CC5TPSContext& context);

// A new knowledge parameter over the literal (the caller's): in a part (the
// annotation container loaded) it records the part document, in a product
// the product node. Null for a null literal or when it cannot be allocated.
CC5Parameter* CC5TPSMakeParameter(CC5SpecObject* literal, const CC5TPSContext& context);
