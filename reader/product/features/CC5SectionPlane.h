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
#include "catv5/reader/CC5SectionPlane.h"

class CC5SpecBlock;
class CC5ProdApp;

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
