// The annotation set of a part, product or component: the "CATTPSSet" feature,
// the tags of the annotation features by type code, the document-wide
// annotation settings (drawing standard, shown and editor flags) and the
// tolerance display information of the document's data block.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "catv5/Export.h"
#include "catv5/reader/CC5TPSShape.h"

class CC5TolDisplayInfo;

// One entry of the set's data-block record.
struct CATV5_API CC5TPSDataBlockValue {
  float first = 0.0f;
  float second = 0.0f;
  std::uint8_t kind = 0;
};

inline constexpr int kTPSDataBlockValueCount = 10;

class CATV5_API CC5TPSSet : public CC5TPSShape {
 public:
  virtual int IsShown(std::int32_t* out) = 0;
  virtual int GetAnnotationCount(int type, std::int32_t* out) = 0;
  virtual int GetAnnotation(int type, int index, CC5TPSShape** out) = 0;
  virtual int GetStandardName(char** out) = 0;
  virtual int GetParentStandardName(char** out) = 0;
  virtual int GetEditorVisu(std::uint8_t* out) = 0;
  virtual int GetToleranceInfoCount(std::int32_t* out) = 0;
  virtual int GetToleranceInfo(int index, CC5TolDisplayInfo** out) = 0;
  virtual int GetStandardVersion(std::int32_t* out) = 0;
  virtual int GetDataBlockValues(CC5TPSDataBlockValue out[kTPSDataBlockValueCount]) = 0;
};
