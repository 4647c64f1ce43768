// The joints of a product (CC5Product::GetAssemblyJointManager): groups of
// joints, each joint with its elements, alias and display. Objects and texts
// handed out are new and the caller's.
#pragma once

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"

// Colour (-1 each), colour found, pickable, line thickness, line type, layer
// and transparency; all -1 by default.
struct CC5AssemblyDisplay {
  int red = -1, green = -1, blue = -1;
  int colorFound = -1;
  int pickable = -1;
  int lineThickness = -1;
  int lineType = -1;
  int layer = -1;
  int transparency = -1;
};

class CATV5_API CC5AssemblyJointElement : public CC5Object {
 public:
  ~CC5AssemblyJointElement() override = default;
  // kind 0 when the element lives in "CATAsdWeldCont", else 1; 13 when the
  // object names no container (no reader, no external link record naming
  // one), 4 without the object, 0 without the block.
  virtual int GetElementKind(int& kind) const = 0;
  virtual int GetTag(int& tag) const = 0;

 protected:
  CC5AssemblyJointElement() = default;
};

class CATV5_API CC5AssemblyJoint : public CC5Object {
 public:
  ~CC5AssemblyJoint() override = default;
  virtual int GetElementCount() const = 0;
  // element: a new weld for an element standing for an object of
  // "CATAsdWeldCont", null for any other element; 1.
  virtual int GetElement(int index, CC5AssemblyJointElement*& element) const = 0;
  virtual int GetUserAlias(char*& alias) const = 0;
  virtual int GetDisplayProperties(CC5AssemblyDisplay& d) const = 0;
  virtual int GetColor(int rgb[3], int& found) const = 0;
  virtual int IsShown(int& shown) const = 0;

 protected:
  CC5AssemblyJoint() = default;
};

class CATV5_API CC5AssemblyJointGroup : public CC5Object {
 public:
  ~CC5AssemblyJointGroup() override = default;
  virtual int GetJointCount() const = 0;
  virtual int GetJoint(int index, CC5AssemblyJoint*& joint) = 0;
  virtual int GetUserAlias(char*& alias) const = 0;
  // Rebuilds the link list: the number of links.
  virtual int CollectLinks() = 0;
  // The text of the link's "_TechnoPath" after its last ':', a trailing '!'
  // removed and every other '!' made '\'.
  virtual int GetLinkPath(int index, char*& path) const = 0;
  virtual int GetDisplayProperties(CC5AssemblyDisplay& d) const = 0;
  virtual int GetColor(int rgb[3], int& found) const = 0;
  virtual int IsShown(int& shown) const = 0;

 protected:
  CC5AssemblyJointGroup() = default;
};

class CATV5_API CC5AssemblyJointManager : public CC5Object {
 public:
  ~CC5AssemblyJointManager() override = default;
  virtual int GetGroupCount() const = 0;
  virtual int GetGroup(int index, CC5AssemblyJointGroup*& group) const = 0;

 protected:
  CC5AssemblyJointManager() = default;
};
