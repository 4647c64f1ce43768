// The implementation classes and helpers behind catv5/reader/CC5TPSRoughness.h.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5TPSRoughness.h"
#include "reader/annotations/CC5TPSShapeInside.h"

// These types appear below only as pointers, so declaring them is enough and their headers stay
// out of this one.
class CC5Entity;
class CC5TPSAppInside;
class CC5TPSFormattedText;
class CC5TPSLeader;
struct CC5TPSTextFrame;
struct CC5TPSTextStyle;

// Serves the public roughness interface from a feature and its drawing object. It owns just m_app;
// everything else is borrowed from the loaded document and must stay alive as long as this object
// does.
class CC5TPSRoughnessInside : public CC5TPSRoughness {
 public:
  CC5TPSRoughnessInside(CC5SpecObject* feature, CC5SpecBlock* annotationContainer, CC5SpecBlock* drawingContainer,
                        CC5DocProp* docProp, CC5Object* document, CC5SpecBlock* productContainer,
                        CC5ProdAsm* productNode, CC5SpecObject* setFeature);
  ~CC5TPSRoughnessInside() override;
  // A copy would share m_app, and both destructors would delete it.
  CC5TPSRoughnessInside(const CC5TPSRoughnessInside&) = delete;
  CC5TPSRoughnessInside& operator=(const CC5TPSRoughnessInside&) = delete;

  int GetType(std::int32_t* out) override;
  int GetName(char** out) override;
  int GetAssocPos(CC5TPSShape** out) override;
  int GetAssocOri(CC5TPSShape** out) override;
  int GetId(std::int32_t* out) override;
  int GetLeaderStd(std::uint8_t* out) override;
  int GetApplicationMode(CC5TPSAnnotApplicationMode** out) override;

  int IsShown(std::int32_t* out) override;
  int GetLayer(std::int32_t* out) override;
  int GetPositionAndAngle(double out[4]) override;
  int GetTextFrame(CC5TPSTextFrame* out) override;
  int GetTextStyle(CC5TPSTextStyle** out) override;
  int GetRoughType(std::int32_t* type, std::int32_t* contactArea) override;
  int GetRoughInvert(std::int32_t* out) override;
  int GetRoughMode(std::int32_t* out) override;
  // index runs from 1 to 8 here and in GetString; other values give kTPSOutOfRange.
  int GetText(int index, CC5TPSFormattedText** out) override;
  int GetString(int index, char** characters, char** flags) override;
  int GetView(CC5TPSShape** out) override;
  int GetViewAxis(double out[9]) override;
  int GetSurfaceCount(std::int32_t* out, int components) override;
  int GetSurface(int index, CC5UserSurface** out) override;
  int GetGeometry(int index, CC5Entity** out) override;
  int GetLeaderCount(std::int32_t* out) override;
  int GetLeader(CC5TPSLeader** out, int index) override;
  int GetOrientation(CC5TPSShape** out, double values[4]) override;
  int GetExtensionLine(double* overrun, double* gap, std::uint8_t* lengthSymbol) override;
  int GetLeaderAnchor(std::uint8_t* out, double* gap) override;

  // Null when there was no feature or no drawing object was found for it. The pointer remains
  // borrowed.
  CC5SpecObject* GetDrawingAnnotation() const { return m_drawing; }

 private:
  std::int32_t m_type = kTPSRoughness;
  // Set once by the constructor and null if none was passed, in which case m_drawing and m_app are
  // null too.
  CC5SpecObject* m_feature = nullptr;
  CC5SpecObject* m_drawing = nullptr;
  // Owned. It can be null even with a valid feature, when its allocation failed.
  CC5TPSAppInside* m_app = nullptr;
  // Keeps the constructor's containers and nodes for the helpers that resolve views and geometry.
  CC5TPSContext m_context;
};

// The position in "Texts" of roughness text 1..8; -1 outside.
int CC5TPSRoughnessTextPosition(int index);

// The lay code of a lay symbol character; 0 for any other character.
int CC5TPSRoughnessLayCode(char c);
