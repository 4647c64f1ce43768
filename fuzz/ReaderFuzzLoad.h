// The document loader on arbitrary bytes: the file loaded as a part (and in
// structure mode as a product and a drawing) under each option set in turn,
// with its feature blocks, data block and CGR data, then freed; its version
// and container information read as well.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/CC5BlockHolder.h"
#include "reader/file/CC5DataBlock.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileLoader.h"
#include "reader/file/V5FileSeeBody.h"
#include "reader/file/V5FileVersionInfo.h"

namespace catv5::fuzz {

inline void OpenLoadedCgr(unsigned char** data, std::uint32_t size, int release, int platform, void* owner) {
  CC5OpenEmbeddedCgr(data, size, CC5CgrReleaseOfPart(release), platform >= 0 ? platform : 1,
                     static_cast<CC5PartInside*>(owner));
}

struct LoadOptions {
  int specifications, geometry, graphics, annotations, materials, selectionSets, graphicsOnly, mode, type;
};

// The load's result, or -2 when the file does not bind.
inline int LoadOnce(const std::string& path, const LoadOptions& o) {
  CC5SetLastError(0);
  CC5PartInside part;
  V5FileContext& c = *part.GetFileContext();
  c.ReadSpecifications = o.specifications;
  c.ReadGeometry = o.geometry;
  c.ReadGraphicProperties = o.graphics;
  c.ReadAnnotations = o.annotations;
  c.ReadMaterials = o.materials;
  c.ReadSelectionSets = o.selectionSets;
  c.GraphicsOnly = o.graphicsOnly;
  CC5BlockHolder holder;
  CC5CreateBlockTable(&holder);
  V5FileDocument d;
  d.BlockTable = holder.blockTable;
  d.Owner = &part;
  d.OpenCgr = &OpenLoadedCgr;
  int result = -2;
  if (V5FileBindPath(path.c_str(), nullptr, &c) == 0) {
    c.DocumentType = o.type;
    result = V5FileLoadDocument(&c, &d, o.mode);
    if (result == 0) {
      for (std::int32_t id : {0, 1, 7, 1000}) V5FileFindSeeBodyElement(id, &c, &d);
      CC5DataBlock::GetValue18(d.DataBlock);
      int flag = 0;
      double a = 0, b = 0;
      CC5DataBlock::GetDimensionValues(d.DataBlock, &flag, &a, &b);
    }
  }
  V5FileFreeDocument(&d);
  CC5DeleteBlockTable(&holder);
  CC5SetLastError(0);
  return result;
}

// The part document's own load, then its graphic getters on the first tags.
inline void LoadAsPartDocument(const std::string& path) {
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  options.ReadGraphicProperties = 1;
  int type = 0;
  CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
  int rgb[3] = {0, 0, 0}, value = 0;
  for (int tag = 1; tag < 8; ++tag) {
    part.GetFeatureColor(tag, rgb);
    part.GetSolidColor(tag, rgb);
    part.GetFeatureLayer(tag);
    part.GetFeatureLineType(0, 2, tag, &value);
    part.GetSurfaceTransparency(tag, &value);
  }
  CC5SetLastError(0);
}

// Whether a round loads its input as a document; the corpus replay turns it
// off for its many damaged copies, which the loader's own tests cover.
inline bool& LoadRoundOn() {
  static bool on = true;
  return on;
}

inline void LoadAsDocument(const std::string& path) {
  if (!LoadRoundOn()) return;
  // The steps before the document properties do not depend on the options
  // or the mode: a file they refuse is refused by every set alike.
  static constexpr LoadOptions kStructure = {1, 1, 1, 1, 1, 1, 0, 2, 0};
  const bool loads = LoadOnce(path, kStructure) == 0;
  static constexpr LoadOptions kSets[] = {
      {1, 1, 1, 1, 1, 1, 0, 0, 0},  // everything
      {0, 0, 1, 0, 0, 0, 1, 0, 0},  // graphics only
      {1, 0, 0, 1, 0, 0, 0, 0, 0},  // features and annotations, no geometry
      {0, 0, 0, 0, 0, 0, 0, 0, 0},  // nothing but the structure, records and see-body lists
      {1, 1, 1, 1, 1, 1, 0, 1, 0},  // structure of a part
      {1, 1, 1, 1, 1, 1, 0, 1, 3},  // structure of a drawing
  };
  for (const LoadOptions& o : kSets) {
    if (loads) LoadOnce(path, o);
  }
  if (loads) LoadAsPartDocument(path);
  char* version = nullptr;
  char* date = nullptr;
  char* minimal = nullptr;
  int value = 0;
  V5FileContext info;
  V5FileReadVersionInfo(path.c_str(), &version, &date, &value, &minimal, &info);
  std::free(version);
  std::free(date);
  std::free(minimal);
  unsigned char* id = nullptr;
  V5FileGetContainerInfo(path.c_str(), &id, &info);
  std::free(id);
}

}  // namespace catv5::fuzz
