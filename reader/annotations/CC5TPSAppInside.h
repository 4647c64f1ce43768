// The common attribute reader of annotations: the annotation feature, the
// drawing object that displays it and the containers of its document, and the
// queries many kinds answer the same way (position and anchor, associations,
// view, application mode, text style, drawing standard, TTRS, components).
#pragma once

#include <cstdint>
#include <vector>

#include "reader/annotations/CC5TPSShapeInside.h"

class CC5DataBlock;
class CC5PartStandards;
struct CC5TPSTextStyle;

class CC5TPSAppInside : public CC5Object {
 public:
  CC5TPSAppInside(CC5SpecObject* feature, CC5Object* document, CC5SpecBlock* annotationContainer,
                  CC5SpecBlock* drawingContainer, CC5DocProp* docProp, CC5SpecBlock* productContainer,
                  CC5ProdAsm* productNode, CC5SpecObject* setFeature);
  ~CC5TPSAppInside() override = default;
  CC5TPSAppInside(const CC5TPSAppInside&) = delete;
  CC5TPSAppInside& operator=(const CC5TPSAppInside&) = delete;

  CC5SpecObject* GetFeature() const { return m_feature; }
  CC5SpecObject* GetDrawingAnnotation() const { return m_drawing; }
  CC5TPSContext GetContext() const;
  // True when the annotation lives in a part (the annotation container carries
  // the loaded flag and the document is a part).
  bool IsPart() const;

  int GetPosition(std::int32_t* anchor, double* x, double* y);
  int GetPositionAndAnchorKind(std::int32_t* anchor, double* x, double* y, std::int32_t* kind);
  // Start object: the given one, else the drawing annotation.
  int GetAssociatedAnnotation(const char* attribute, CC5TPSShape** out, CC5SpecObject* start);
  std::int32_t FindViewTag(CC5SpecObject* drawingAnnotation);
  int GetViewAxis(double* sum, double normal[3]);
  int GetApplicationMode(CC5TPSAnnotApplicationMode** out);
  int GetTextStyle(CC5TPSTextStyle* out, int noScoring);
  int GetConstructionName(char** out);
  int GetDrwStandardParentName(char** out);
  int GetDrwStandardVersion(std::int32_t* out);
  int GetStandardVersion(std::int32_t* out);
  CC5DataBlock* GetDataBlock() const;
  CC5PartStandards* GetStandardsBlock() const;
  int CollectUserSurfaces(int countFlag);
  int GetUserSurface(int index, CC5UserSurface** out, int countFlag);
  int CollectComponents();
  int GetComponentCellTag(int index, std::int32_t* out);
  const std::vector<std::int32_t>& GetTTRSTags() const { return m_ttrs; }
  const std::vector<std::int32_t>& GetComponentTags() const { return m_components; }

 private:
  void CollectLeafComponents(CC5SpecObject* object, int depth);
  int FeatureType() const;

  CC5SpecObject* m_feature = nullptr;
  CC5SpecObject* m_drawing = nullptr;
  CC5SpecBlock* m_annotation = nullptr;
  CC5SpecBlock* m_drawingContainer = nullptr;
  CC5SpecBlock* m_productContainer = nullptr;
  CC5DocProp* m_docProp = nullptr;
  CC5Object* m_document = nullptr;
  int m_leafCount = 0;
  std::vector<std::int32_t> m_components;
  std::vector<std::int32_t> m_ttrs;
  int m_ttrsReferenceCount = 0;
  CC5ProdAsm* m_node = nullptr;
  CC5SpecObject* m_setFeature = nullptr;
};

// The construction-element name of a key of n bytes: 0 for a null key or n 0,
// else 1 with out set on a match only (the table's constant text).
int CC5LookupConstructionName(const char* key, int n, const char** out);
// A new text of the bytes at even positions; the odd ones into second when given.
char* CC5SplitAlternateBytes(const char* text, char* second);

// The first feature of the container named exactly "DrwStandard"; null when none.
CC5SpecObject* CC5TPSFindDrwStandard(const CC5SpecBlock* drawingContainer);

// Document services by the document's real class.
class CC5PartInside;
class CC5ProductInside;
class CC5MfBrpBlock;
CC5PartInside* CC5TPSAsPart(CC5Object* document);
CC5ProductInside* CC5TPSAsProduct(CC5Object* document);
// The part's data block, or the product application's.
CC5DataBlock* CC5TPSGetDataBlock(CC5Object* document, bool part);
// The release code of the document's file context (0 without one).
int CC5TPSGetReleaseCode(CC5Object* document, bool part);

// The base queries every annotation kind answers alike on its feature, its
// drawing annotation or its application object (the status rules of texts).
// The feature's name, with the display name in place of the class id when
// the name begins with it ("Text" + ".3" for the class id + ".3").
int CC5TPSNameFromClassId(CC5SpecObject* feature, const char* classId, const char* displayName, char** out);
int CC5TPSFeatureId(CC5SpecObject* feature, std::int32_t* out);
int CC5TPSAssociatedAnnotation(CC5TPSAppInside* app, const char* attribute, CC5TPSShape** out);
int CC5TPSDrawingLayer(CC5SpecObject* drawing, std::int32_t* out);
int CC5TPSApplicationModeOf(CC5TPSAppInside* app, CC5TPSAnnotApplicationMode** out);
int CC5TPSDrawingLeaderStd(CC5SpecObject* drawing, std::uint8_t* out);
int CC5TPSDrawingLeaderCount(CC5SpecObject* drawing, std::int32_t* out);
// Leader index of the drawing annotation's "LeaderList" as a new leader
// (out null first): 3 outside the list, 4 without the drawing or the leader,
// 5 without the list, 13 when it has no value, 7 when the leader cannot be
// made, else 1.
class CC5TPSLeader;
int CC5TPSDrawingLeader(CC5SpecObject* drawing, CC5TPSAppInside* app, int index, CC5TPSLeader** out);
// The view that holds the drawing annotation, as a new annotation of the
// context's annotation container (out null first); 4 without app or view.
struct CC5TPSContext;
class CC5TPSShape;
int CC5TPSDrawingView(CC5SpecObject* drawing, CC5TPSAppInside* app, const CC5TPSContext& context, CC5TPSShape** out);

// The axis data of the drawing view that owns a drawing annotation through
// its dress-up (at most nine doubles, zeros first); 4 without the annotation,
// its dress-up or the view, else 1.
int CC5TPSDrawingViewAxis(const CC5SpecObject* drawingAnnotation, double out[9]);
// The single child entity of the part's group for the toleranced component
// of that index (out null first); 25 for construction geometry, 1 when found, else 0.
class CC5Entity;
int CC5TPSComponentGeometry(CC5TPSAppInside* app, CC5Object* document, int index, CC5Entity** out);
