// A weld of a product's assembly joints (an element of a joint group that
// CC5AssemblyJointGroup::GetElement hands out; dynamic_cast it): its
// definition (type, preparation, dimensions, surface state, limits, dash
// pattern, annotation, activity, display) and its geometry in other part
// documents (the parts it joins, its links, its result body), which it opens
// on demand. Texts and objects handed out are new and the caller's.
#pragma once

#include "catv5/Export.h"
#include "catv5/reader/CC5AssemblyJoint.h"

class CC5BodyTess;
class CC5Entity;
class CC5Material;

struct CC5WeldValues {
  double width = -1.0;
  double angle = -1.0;
  double length = -1.0;
  int surfaceState = 3;
  double surfaceStateValue = -1.0;
  double firstLimit = 0.0;
  double secondLimit = 0.0;
  double olderLength45 = -1.0;  // types 4 and 5 in containers before version 20
  double olderLength1 = -1.0;   // type 1 in containers before version 20
};

struct CC5WeldDash {
  int dashed = 0;
  int dashNumber = 1;
  double dashLength = 0.0;
};

class CATV5_API CC5Weld : public CC5AssemblyJointElement {
 public:
  ~CC5Weld() override = default;
  virtual int GetUserAlias(char*& alias) const = 0;
  // 0..14, or 16 for an "AwmType" outside the table.
  virtual int GetWeldType(int& type) const = 0;
  virtual int GetPreparationMode() const = 0;
  virtual int GetWeldValues(CC5WeldValues& v) const = 0;
  virtual int GetDash(CC5WeldDash& d) const = 0;
  virtual int GetAnnotationName(char*& name) const = 0;
  virtual int GetDisplayProperties(CC5AssemblyDisplay& d) const = 0;
  virtual int GetColor(int rgb[3], int& found) const = 0;
  virtual int IsShown(int& shown) const = 0;
  virtual bool IsActive() const = 0;
  // The parts the weld joins (1 or 2; 0 without a first group link).
  virtual int GetPartCount() = 0;
  virtual int GetPartHandle(int i, int& handle) = 0;
  // The faces of joined part i that the weld touches (opens the part).
  virtual int GetPartGeometryCount(int i, int& count) = 0;
  // Face j of joined part i (-1: the part of the last count query); the face
  // belongs to that part's document.
  virtual int GetPartGeometry(int j, CC5Entity*& face, int i = -1) = 0;
  // The own part's handle: 0 while it is not open.
  virtual int GetResultHandle(int& handle) const = 0;
  // The entries of the element's "_Links" ("PRDLINK" objects naming a
  // component path and a persistent name).
  virtual int GetLinkCount() = 0;
  // The cells link i's name resolves to in its part (opens the part).
  virtual int GetLinkGeometryCount(int i, int& count) = 0;
  // Cell j of link i (-1: the link of the last count query); faces and edges
  // belong to the part's document, points are new (the caller deletes them).
  virtual int GetLinkGeometry(int j, CC5Entity*& entity, int i = -1) = 0;
  virtual int GetLinkHandle(int i, int& handle) = 0;
  // The weld's own part (named by the group's "PrtR#" link) opened: the body
  // of its result shape (a group of that document) and the part's applied
  // material (kept by the weld), null when none.
  virtual int GetResultBody(CC5Entity*& body, CC5Material*& material) = 0;
  // The own part opened: the body tessellation of its CGR data whose element
  // id is the result shape's body; null without CGR data or a match.
  virtual int GetResultTessellation(CC5BodyTess*& body) = 0;

 protected:
  CC5Weld() = default;
};
