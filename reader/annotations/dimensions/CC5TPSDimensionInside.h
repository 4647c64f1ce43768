// The implementation classes and helpers behind catv5/reader/CC5TPSDimension.h.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5TPSDimension.h"
#include "reader/annotations/dimensions/DimensionRecordsInside.h"
#include "reader/annotations/CC5TPSShapeInside.h"
#include "reader/annotations/dimensions/DimensionPlacement.h"

class CC5Entity;
class CC5TPSAppInside;
class CC5TPSLeader;
struct CC5TPSTextStyle;

// The state and the base queries both dimension classes answer alike.
class CC5TPSDimensionCommon {
 public:
  CC5TPSDimensionCommon() = default;
  CC5TPSDimensionCommon(CC5SpecObject* feature, const CC5TPSContext& context);
  ~CC5TPSDimensionCommon();
  CC5TPSDimensionCommon(const CC5TPSDimensionCommon&) = delete;
  CC5TPSDimensionCommon& operator=(const CC5TPSDimensionCommon&) = delete;

  int GetAssocPos(CC5TPSShape** out);
  int GetAssocOri(CC5TPSShape** out);
  int GetId(std::int32_t* out);
  int IsShown(std::int32_t* out);
  int GetLayer(std::int32_t* out);
  int GetView(CC5TPSShape** out);
  int GetViewAxis(double out[9]);
  int GetSurfaceCount(std::int32_t* out, std::uint8_t components);
  int GetSurface(int index, CC5UserSurface** out);
  int GetGeometry(int index, CC5Entity** out);
  int GetViewNormal(double* sum, double normal[3]);
  int GetTextFrameMode(std::int32_t* out);

  CC5SpecObject* feature = nullptr;
  CC5SpecObject* drawing = nullptr;
  CC5TPSAppInside* app = nullptr;
  CC5TPSContext context;
};

// The display name of a dimension feature: the first 32 characters matched
// against the class ids of the rows give the row's word and the suffix from
// the last "."; any other name is copied whole. Null for a null name.
struct CC5DimDisplayNameRow {
  const char* classId;
  const char* word;
};

char* CC5DimDisplayName(const char* name, const CC5DimDisplayNameRow* rows, int count);

// The drawing standard index of a drawing container: "StandardName" of its
// first "DrwStandard" feature, "ANSI" 0 to "JIS_DS" 10, anything else 4.
int CC5DimStandardIndex(const CC5SpecBlock* drawingContainer);

// The composition and class rules of the surface tests on what the
// toleranced surface gave: a, b the "DimensionBloc" type and subtype, n the
// sub-TTRS count, nature0 and admis0 the first "Nature" and "AdmisType"
// integers, class0 the first "TTRSClass" integer. Status as the queries.
int CC5DimSurfaceCompositionRule(int a, int b, int n, int nature0, int admis0, std::uint8_t* out);

std::uint8_t CC5DimSurfaceClassRule(int a, int b, int class0);

class CC5TPSLinearDimensionInside : public CC5TPSLinearDimension {
 public:
  CC5TPSLinearDimensionInside() = default;
  CC5TPSLinearDimensionInside(CC5SpecObject* feature, CC5SpecBlock* annotationContainer,
                              CC5SpecBlock* drawingContainer, CC5DocProp* docProp, CC5Object* document,
                              CC5SpecBlock* productContainer, CC5ProdAsm* productNode, CC5SpecObject* setFeature);
  ~CC5TPSLinearDimensionInside() override = default;
  CC5TPSLinearDimensionInside(const CC5TPSLinearDimensionInside&) = delete;
  CC5TPSLinearDimensionInside& operator=(const CC5TPSLinearDimensionInside&) = delete;

  int GetType(std::int32_t* out) override;
  int GetName(char** out) override;
  int GetAssocPos(CC5TPSShape** out) override { return m_common.GetAssocPos(out); }
  int GetAssocOri(CC5TPSShape** out) override { return m_common.GetAssocOri(out); }
  int GetId(std::int32_t* out) override { return m_common.GetId(out); }
  int GetLeaderStd(std::uint8_t* out) override;
  int GetApplicationMode(CC5TPSAnnotApplicationMode** out) override;

  int IsShown(std::int32_t* out) override { return m_common.IsShown(out); }
  int GetLayer(std::int32_t* out) override { return m_common.GetLayer(out); }
  int GetView(CC5TPSShape** out) override { return m_common.GetView(out); }
  int GetViewAxis(double out[9]) override { return m_common.GetViewAxis(out); }
  int GetSurfaceCount(std::int32_t* out, std::uint8_t components) override {
    return m_common.GetSurfaceCount(out, components);
  }
  int GetSurface(int index, CC5UserSurface** out) override { return m_common.GetSurface(index, out); }
  int GetGeometry(int index, CC5Entity** out) override { return m_common.GetGeometry(index, out); }
  int GetViewNormal(double* sum, double normal[3]) override { return m_common.GetViewNormal(sum, normal); }
  int GetTextFrameMode(std::int32_t* out) override { return m_common.GetTextFrameMode(out); }
  int GetDimensionKind(std::int32_t* out) override;
  int GetDimensionBlocFlag(std::uint8_t* out) override;

  int GetDimensionType(std::int32_t* out) override;
  int GetMainValue(DimensionValueInfo* out) override;
  int GetValueLayout(DimensionValueLayout* out) override;
  int GetValueMode(std::int32_t* out) override;
  int GetDualValue(DimensionValueInfo* out) override;
  int GetDimensionLine(DimensionLineInfo* out) override;
  int GetExtensionLines(ExtensionLineInfo* out) override;
  int GetMainTolerance(DimensionToleranceInfo* out) override;
  int GetDualTolerance(DimensionToleranceInfo* out) override;
  int IsOneSided(std::int32_t* out) override;
  int GetDimensionStyleCode(std::int32_t* out) override;
  int GetDimensionLineMode(std::int32_t* out) override;
  int GetShortLine(std::uint8_t* flag, DimensionShortLineInfo* out) override;
  int GetDimensionValues(std::int32_t* flag, double out[2]) override;
  int TestSurfaceClass(std::uint8_t* out) override;
  int TestSurfaceComposition(std::uint8_t* out) override;

  // Finds the dimension, lines and value objects and the dimension type.
  void ResolveDrawingObjects();
  std::int32_t GetDimStyleInt(int index) const;
  int GetDimensionBlocType(std::int32_t* out) const;
  int GetDimensionBlocSubtype(std::int32_t* out) const;
  int GetDimInstSubtype(std::int32_t* out) const;
  // Read from the drawing container once per dimension.
  int GetStandardIndex();

  int ReadValueBlock(DimensionValueInfo* out, const char* name);
  void ReadValuePosition(std::int32_t* position, std::int32_t* oldStyle, double offsets[2],
                         std::int32_t* styleCode) const;
  int ReadToleranceBlock(DimensionToleranceInfo* out, const char* name);

  // The placement of the value text; writes ValueOffset, ValueAngle,
  // TextAngle and Anchor, or nothing when a value cannot be converted.
  static void ComputeValuePlacement(const DimensionPlacementInput& in, const DimensionPlacementContext& ctx,
                                    DimensionLineInfo* out);
  static int PlaceAngularValue(DimPoint p1, DimPoint p2, DimPoint c, double offset, int t, int position,
                               const ExtensionLineInfo& el, int enabled, double* angle, int* angleClass);
  static void ApplyFunnel(DimPoint* p1, DimPoint* p2, const ExtensionLineInfo& el, double scale, int* side,
                          int* xRel, int* yRel);
  static void ApplyShortLine(DimPoint p1, DimPoint p2, const DimensionPlacementContext& ctx, int* alt);
  static int IsValueSideFlipped(DimPoint p1, DimPoint p2, int side, int t, int dimStyle0);

  CC5SpecObject* GetDrawingAnnotation() const { return m_common.drawing; }
  CC5SpecObject* GetDimensionObject() const { return m_dimension; }
  CC5SpecObject* GetLinesObject() const { return m_lines; }
  CC5SpecObject* GetValueObject() const { return m_value; }
  std::int32_t GetAngleSector() const { return m_angleSector; }

 private:
  // The values of the placement gathered from the other queries.
  void GatherPlacementContext(DimensionPlacementContext* ctx);
  int DimensionTypeOrDefault() const;

  std::int32_t m_type = kTPSDimension;
  CC5TPSDimensionCommon m_common;
  CC5SpecObject* m_dimension = nullptr;
  CC5SpecObject* m_lines = nullptr;
  CC5SpecObject* m_value = nullptr;
  std::int32_t m_angleSector = -1;
  std::int32_t m_dimensionType = -1;
  int m_standardIndex = -1;
};

class CC5TPSCoordDimensionInside : public CC5TPSCoordDimension {
 public:
  CC5TPSCoordDimensionInside() = default;
  CC5TPSCoordDimensionInside(CC5SpecObject* feature, CC5SpecBlock* annotationContainer,
                             CC5SpecBlock* drawingContainer, CC5DocProp* docProp, CC5Object* document,
                             CC5SpecBlock* productContainer, CC5ProdAsm* productNode, CC5SpecObject* setFeature);
  ~CC5TPSCoordDimensionInside() override = default;
  CC5TPSCoordDimensionInside(const CC5TPSCoordDimensionInside&) = delete;
  CC5TPSCoordDimensionInside& operator=(const CC5TPSCoordDimensionInside&) = delete;

  int GetType(std::int32_t* out) override;
  int GetName(char** out) override;
  int GetAssocPos(CC5TPSShape** out) override { return m_common.GetAssocPos(out); }
  int GetAssocOri(CC5TPSShape** out) override { return m_common.GetAssocOri(out); }
  int GetId(std::int32_t* out) override { return m_common.GetId(out); }
  int GetLeaderStd(std::uint8_t* out) override;
  int GetApplicationMode(CC5TPSAnnotApplicationMode** out) override;

  int IsShown(std::int32_t* out) override { return m_common.IsShown(out); }
  int GetLayer(std::int32_t* out) override { return m_common.GetLayer(out); }
  int GetView(CC5TPSShape** out) override { return m_common.GetView(out); }
  int GetViewAxis(double out[9]) override { return m_common.GetViewAxis(out); }
  int GetSurfaceCount(std::int32_t* out, std::uint8_t components) override {
    return m_common.GetSurfaceCount(out, components);
  }
  int GetSurface(int index, CC5UserSurface** out) override { return m_common.GetSurface(index, out); }
  int GetGeometry(int index, CC5Entity** out) override { return m_common.GetGeometry(index, out); }
  int GetViewNormal(double* sum, double normal[3]) override { return m_common.GetViewNormal(sum, normal); }
  int GetTextFrameMode(std::int32_t* out) override { return m_common.GetTextFrameMode(out); }
  int GetDimensionKind(std::int32_t* out) override;
  int GetDimensionBlocFlag(std::uint8_t* out) override;

  int GetTexts(char** first, char** second, char** third) override;
  int GetAnchorPosition(std::int32_t* anchor, double position[2]) override;
  int GetAngle(double* out) override;
  int GetTextStyle(CC5TPSTextStyle* out) override;
  int GetLeaderCount(std::int32_t* out) override;
  int GetLeader(CC5TPSLeader** out, int index) override;

  // The first string of the subtext's "TextString" literal into out (a new
  // copy); out unchanged when there is none.
  static void ReadSubtext(const CC5SpecObject* subtext, char** out);

  CC5SpecObject* GetDrawingAnnotation() const { return m_common.drawing; }

 private:
  std::int32_t m_type = kTPSCoordDimension;
  CC5TPSDimensionCommon m_common;
};
