// The implementation classes and helpers behind catv5/reader/CC5TPSConstructionGeometry.h.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5TPSConstructionGeometry.h"
#include "reader/annotations/CC5TPSShapeInside.h"

// A forward declaration is enough for the pointer, but deleting m_app needs the full type, so both
// destructors are defined in the source file.
class CC5TPSAppInside;

// What both classes answer alike.
class CC5TPSConstructionBase {
 protected:
  int ShapeName(char** out) const;
  int ShapeId(std::int32_t* out) const;
  int Shown(std::int32_t* out) const;
  // Object 0 of the attribute's object list; null otherwise.
  CC5SpecObject* First(const char* attribute) const;
  int Surface(const char* attribute, CC5UserSurface** out) const;
  int Parameter(const char* attribute, CC5Parameter** out) const;

  // Borrowed and not released here; null after default construction, when the helpers answer
  // absent.
  CC5SpecObject* m_feature = nullptr;
  // Owned, although this base has no destructor of its own: each derived class creates it in its
  // full constructor and must delete it in its destructor.
  CC5TPSAppInside* m_app = nullptr;
};

// The helper base is inherited privately, so callers see just the cylinder interface and cannot
// delete the object through a base that has no virtual destructor.
class CC5TPSCGExtendedCylinderInside : public CC5TPSCGExtendedCylinder, private CC5TPSConstructionBase {
 public:
  CC5TPSCGExtendedCylinderInside();
  CC5TPSCGExtendedCylinderInside(CC5SpecObject* feature, CC5SpecBlock* annotationContainer,
                                 CC5SpecBlock* drawingContainer, CC5DocProp* docProp, CC5Object* document,
                                 CC5SpecBlock* productContainer, CC5ProdAsm* productNode, CC5SpecObject* setFeature);
  ~CC5TPSCGExtendedCylinderInside() override;
  // A copy would hold the same m_app and delete it a second time.
  CC5TPSCGExtendedCylinderInside(const CC5TPSCGExtendedCylinderInside&) = delete;
  CC5TPSCGExtendedCylinderInside& operator=(const CC5TPSCGExtendedCylinderInside&) = delete;

  int GetType(std::int32_t* out) override;
  int GetName(char** out) override { return ShapeName(out); }
  int GetAssocPos(CC5TPSShape** out) override;
  int GetAssocOri(CC5TPSShape** out) override;
  int GetId(std::int32_t* out) override { return ShapeId(out); }
  int GetLeaderStd(std::uint8_t* out) override;
  int GetApplicationMode(CC5TPSAnnotApplicationMode** out) override;
  int IsShown(std::int32_t* out) override { return Shown(out); }
  int GetReferencePlane(CC5UserSurface** out) override;
  int GetOffset(CC5Parameter** out) override;
  int GetLength(CC5Parameter** out) override;
  int GetRepresentedSurface(CC5UserSurface** out) override;
  int GetBasicDimensions(CC5TPSShape** own, CC5TPSShape** plane) override;

 private:
  // Stays -1 in a default-constructed object; the full constructor sets the kind that GetType
  // reports.
  std::int32_t m_type = -1;
  // Holds borrowed pointers for the shapes GetBasicDimensions creates.
  CC5TPSContext m_context;
};

// Shares the helpers with the cylinder but offers an angle as its one parameter; without basic
// dimensions to build, it stores no CC5TPSContext.
class CC5TPSCGPlaneInside : public CC5TPSCGPlane, private CC5TPSConstructionBase {
 public:
  CC5TPSCGPlaneInside();
  // The plane keeps neither the drawing container nor a set feature.
  CC5TPSCGPlaneInside(CC5SpecObject* feature, CC5SpecBlock* annotationContainer, CC5SpecBlock* drawingContainer,
                      CC5DocProp* docProp, CC5Object* document, CC5SpecBlock* productContainer,
                      CC5ProdAsm* productNode);
  ~CC5TPSCGPlaneInside() override;
  CC5TPSCGPlaneInside(const CC5TPSCGPlaneInside&) = delete;
  CC5TPSCGPlaneInside& operator=(const CC5TPSCGPlaneInside&) = delete;

  int GetType(std::int32_t* out) override;
  int GetName(char** out) override { return ShapeName(out); }
  int GetAssocPos(CC5TPSShape** out) override;
  int GetAssocOri(CC5TPSShape** out) override;
  int GetId(std::int32_t* out) override { return ShapeId(out); }
  int GetLeaderStd(std::uint8_t* out) override;
  int GetApplicationMode(CC5TPSAnnotApplicationMode** out) override;
  int IsShown(std::int32_t* out) override { return Shown(out); }
  int GetAngle(CC5Parameter** out) override;

 private:
  std::int32_t m_type = -1;
  // Borrowed like the feature: the destructor releases m_app and leaves this and the pointers
  // below alone.
  CC5SpecBlock* m_annotation = nullptr;
  CC5SpecBlock* m_productContainer = nullptr;
  CC5DocProp* m_docProp = nullptr;
  CC5Object* m_document = nullptr;
  CC5ProdAsm* m_node = nullptr;
};
