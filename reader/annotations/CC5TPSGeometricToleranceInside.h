// The implementation classes and helpers behind catv5/reader/CC5TPSGeometricTolerance.h.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5TPSGeometricTolerance.h"
#include "reader/annotations/CC5TPSShapeInside.h"

class CC5Entity;
class CC5TPSAppInside;
class CC5TPSFormattedText;
class CC5TPSGDTSemantic;
class CC5TPSLeader;
struct CC5TPSTextFrame;
struct CC5TPSTextStyle;

// Over one frame row; the tolerance's common attributes must outlive it.
class CC5TPSAuxFeatIndicatorInside : public CC5TPSAuxiliaryFeatureIndicator {
 public:
  CC5TPSAuxFeatIndicatorInside(CC5SpecObject* row, CC5TPSAppInside* app) : m_row(row), m_app(app) {}
  int GetIndicatorCount(std::int32_t* out) override;
  int GetIndicatorType(int index, std::int32_t* out) override;
  int GetIndicatorSymbol(int index, std::int32_t* out) override;
  int GetIndicatorCaption(int index, CC5TPSFormattedText** out) override;
  int GetIndicationCaption(CC5TPSFormattedText** out) override;

 private:
  // The count query's status, then 3 or 4 for the index; the indicator object.
  int Indicator(int index, CC5SpecObject** out);

  CC5SpecObject* m_row = nullptr;
  CC5TPSAppInside* m_app = nullptr;
};

class CC5TPSGeometricToleranceInside : public CC5TPSGeometricTolerance {
 public:
  CC5TPSGeometricToleranceInside(CC5SpecObject* feature, CC5SpecBlock* annotationContainer,
                                 CC5SpecBlock* drawingContainer, CC5DocProp* docProp, CC5Object* document,
                                 CC5SpecBlock* productContainer, CC5ProdAsm* productNode, CC5SpecObject* setFeature);
  ~CC5TPSGeometricToleranceInside() override;
  CC5TPSGeometricToleranceInside(const CC5TPSGeometricToleranceInside&) = delete;
  CC5TPSGeometricToleranceInside& operator=(const CC5TPSGeometricToleranceInside&) = delete;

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
  int GetRowCount(std::int32_t* out) override;
  int GetBoxCount(int row, std::int32_t* out) override;
  int GetRowToleranceType(int row, std::int32_t* out) override;
  int GetTextStyle(CC5TPSTextStyle** out) override;
  int GetUpperText(CC5TPSFormattedText** out) override;
  int GetUpperString(char** characters, char** flags) override;
  int GetLowerText(CC5TPSFormattedText** out) override;
  int GetLowerString(char** characters, char** flags) override;
  int GetBoxText(int row, int box, CC5TPSFormattedText** out) override;
  int GetBoxString(int row, int box, char** characters, char** flags) override;
  int GetLeaderCount(std::int32_t* out) override;
  int GetLeader(CC5TPSLeader** out, int index) override;
  int GetView(CC5TPSShape** out) override;
  int GetViewAxis(double out[9]) override;
  int GetSurfaceCount(std::int32_t* out, int components) override;
  int GetSurface(int index, CC5UserSurface** out) override;
  int GetGeometry(int index, CC5Entity** out) override;
  int GetDimension(CC5TPSShape** out) override;
  int GetAuxiliaryFeatureIndicator(int row, CC5TPSAuxiliaryFeatureIndicator** out) override;
  int IsSemantic(std::uint8_t* out) override;
  int GetSemantic(CC5TPSGDTSemantic** out) override;

  CC5SpecObject* GetDrawingAnnotation() const { return m_drawing; }
  // -1 until the name was derived.
  std::int32_t GetSemanticFlag() const { return m_semantic; }
  std::int32_t GetToleranceType() const { return m_toleranceType; }

 private:
  // The string of "UpperText" / "LowerText" for the text queries: 1 with
  // *text set (null for a null string), or the query's status.
  int FrameString(const char* attribute, bool lower, const char** text);
  // The string of (row, box): 1 with *text set (null: nothing), else the status.
  int BoxString(int row, int box, const char** text);
  void DeriveName();

  std::int32_t m_type = kTPSGeometricTolerance;
  CC5SpecObject* m_feature = nullptr;
  CC5SpecObject* m_drawing = nullptr;
  CC5TPSAppInside* m_app = nullptr;
  CC5TPSContext m_context;
  std::int32_t m_semantic = -1;
  std::int32_t m_toleranceType = 0;
};

// The display name of a tolerance feature name (a new text, null for the
// unchanged-name case without memory); semantic and type are set for the
// names of the table and left alone otherwise.
char* CC5TPSToleranceDisplayName(const char* name, std::int32_t* semantic, std::int32_t* type);
