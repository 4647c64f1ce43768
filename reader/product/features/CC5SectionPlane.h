// Section planes of a product: a factory that counts and hands out one
// section-plane object per "SECTIONPLANE" feature (13, 13) of the
// "contsectionplane" block, and the plane's queries (name, display, the
// products it cuts, size, position, modes, grid and its cut results). Both
// are views over the product reader's blocks: they own nothing and every
// query looks its feature up again. Statuses: 1 done (outputs keep their
// defaults when a value is simply not there), 4 a feature, attribute or
// value missing, 0 an index out of range (factory). Texts and arrays handed
// out are new blocks the caller frees with CC5FreeBuffer.
#pragma once

#include <cstdint>
#include <vector>

#include "catv5/reader/CC5Object.h"

class CC5SpecBlock;
class CC5ProdApp;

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

class CC5SectionPlane : public CC5Object {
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

class CC5SectionPlaneFactory : public CC5Object {
 public:
  ~CC5SectionPlaneFactory() override = default;
  virtual int GetSectionPlaneCount(int& count) const = 0;
  // plane: a new object the caller releases with CC5ReleaseObject.
  virtual int GetSectionPlane(int index, CC5SectionPlane*& plane) const = 0;

 protected:
  CC5SectionPlaneFactory() = default;
};

// The simulation-list identifier as the product reader keeps it: 16 bytes
// and their count (0 when none).
struct CC5SimListId {
  const unsigned char* bytes = nullptr;
  int size = 0;
};

class CC5SectionPlaneInside : public CC5SectionPlane {
 public:
  CC5SectionPlaneInside() = default;
  CC5SectionPlaneInside(CC5SpecBlock* sections, std::int32_t tag, CC5SimListId simListId, CC5SpecBlock* simList)
      : m_sections(sections), m_tag(tag), m_simListId(simListId), m_simList(simList) {}

  int GetName(const char*& name) const override;
  int GetDisplayProperties(CC5SectionPlaneDisplay& d) const override;
  int GetSelection(char*& text, int& count, int*& tags) const override;
  int GetHeight(double& h) const override;
  int GetWidth(double& w) const override;
  int GetThickness(double& t) const override;
  int GetPosition(double origin[3], double axes[9]) const override;
  int GetPlaneMode1(int& m) const override;
  int GetPlaneMode2(int& m) const override;
  int GetPlaneMode3(int& m) const override;
  int GetGridMode(int& m) const override;
  int GetResultMode(int& m) const override;
  int GetResultWindow(int& on) const override;
  int GetClashDetection(int& on) const override;
  int GetGrid(int& mode, int& style, int& autoFilter, double& height, double& width) const override;
  int GetResultCount(int& n) const override;
  int GetResultProductTag(int i, int& tag) const override;
  int GetResultCoordinates(int i, int& n, double*& values) const override;
  int GetResultDisplayProperties(int i, CC5SectionResultDisplay& d) const override;

 private:
  CC5SpecBlock* m_sections = nullptr;
  std::int32_t m_tag = 0;
  CC5SimListId m_simListId;
  CC5SpecBlock* m_simList = nullptr;
};

class CC5SectionPlaneFactoryInside : public CC5SectionPlaneFactory {
 public:
  CC5SectionPlaneFactoryInside() = default;
  CC5SectionPlaneFactoryInside(CC5SpecBlock* sections, CC5SimListId simListId, CC5SpecBlock* simList);

  int GetSectionPlaneCount(int& count) const override;
  int GetSectionPlane(int index, CC5SectionPlane*& plane) const override;

 private:
  CC5SpecBlock* m_sections = nullptr;
  CC5SimListId m_simListId;
  CC5SpecBlock* m_simList = nullptr;
  std::vector<std::int32_t> m_tags;  // the section features' tags in block order, built once
};

// A new factory over the reader's "contsectionplane" and "CATSimListCont"
// blocks: 1 (with null when it cannot be allocated), or 0 with null when
// either block is missing.
int CC5CreateSectionPlaneFactory(const CC5ProdApp* reader, CC5SectionPlaneFactory*& factory);
