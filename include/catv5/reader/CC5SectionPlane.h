// The section planes of a product (CC5Product::GetSectionPlaneFactory): the
// factory counts them and hands out one object per plane (name, display, the
// products it cuts, size, position, modes, grid and cut results). Statuses: 1
// done, 4 a feature, attribute or value missing, 0 an index out of range.
// Texts and arrays handed out are new blocks the caller frees with CC5FreeBuffer.
#pragma once

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"

struct CC5SectionPlaneDisplay {
  const char* planeName = nullptr;  // borrowed from the feature
  int planeShown = -1;
  int planeLayer = -1;
  int resultFillRed = -1, resultFillGreen = -1, resultFillBlue = -1;
  const char* resultName = nullptr;  // borrowed
  int resultShown = -1;
  int resultLineRed = -1, resultLineGreen = -1, resultLineBlue = -1;
  int resultLineType = 1;
  int resultLineThickness = 1;
  int resultLayer = -1;
};

struct CC5SectionResultDisplay {
  int fillRed = 210, fillGreen = 210, fillBlue = 255;
  int lineRed = 255, lineGreen = 255, lineBlue = 255;
  int lineType = 1;
  int lineThickness = 1;
  int shown = 1;
  int layer = -1;
};

class CATV5_API CC5SectionPlane : public CC5Object {
 public:
  ~CC5SectionPlane() override = default;
  virtual int GetName(const char*& name) const = 0;
  virtual int GetDisplayProperties(CC5SectionPlaneDisplay& d) const = 0;
  // The products the section applies to: a text ("1 product", "3 products",
  // "No selection" or the selection list's name) and their tags.
  virtual int GetSelection(char*& text, int& count, int*& tags) const = 0;
  virtual int GetHeight(double& h) const = 0;
  virtual int GetWidth(double& w) const = 0;
  virtual int GetThickness(double& t) const = 0;
  virtual int GetPosition(double origin[3], double axes[9]) const = 0;
  virtual int GetPlaneMode1(int& m) const = 0;
  virtual int GetPlaneMode2(int& m) const = 0;
  virtual int GetPlaneMode3(int& m) const = 0;
  virtual int GetGridMode(int& m) const = 0;
  virtual int GetResultMode(int& m) const = 0;
  virtual int GetResultWindow(int& on) const = 0;
  virtual int GetClashDetection(int& on) const = 0;
  virtual int GetGrid(int& mode, int& style, int& autoFilter, double& height, double& width) const = 0;
  virtual int GetResultCount(int& n) const = 0;
  virtual int GetResultProductTag(int i, int& tag) const = 0;
  virtual int GetResultCoordinates(int i, int& n, double*& values) const = 0;
  virtual int GetResultDisplayProperties(int i, CC5SectionResultDisplay& d) const = 0;

 protected:
  CC5SectionPlane() = default;
};

class CATV5_API CC5SectionPlaneFactory : public CC5Object {
 public:
  ~CC5SectionPlaneFactory() override = default;
  virtual int GetSectionPlaneCount(int& count) const = 0;
  // plane: a new object the caller releases with CC5ReleaseObject.
  virtual int GetSectionPlane(int index, CC5SectionPlane*& plane) const = 0;

 protected:
  CC5SectionPlaneFactory() = default;
};
