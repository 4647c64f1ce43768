// The tolerance display information of a document: one object per entry of
// its data block's tolerance table, simple or combined, reading the entry's
// numbers from the data block at each call.
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"

struct CATV5_API CC5SimpleTolValues {
  std::int32_t modeByte1 = 0, modeByte2 = 0, flagByte1 = 0, flagByte2 = 0;
  double d2 = 0, d3 = 0, d0 = 0, d1 = 0, d5 = 0;
  std::int32_t index1 = 0, index2 = 0;
  double d4 = 0;
  std::int32_t index3 = 0, index4 = 0, index5 = 0;
  double d7 = 0, d6 = 0;
  std::int32_t field18 = 0, field19 = 0, field20 = 0, field21 = 0;
};

struct CATV5_API CC5ComboTolValues {
  std::int32_t flagByte2 = 0, flagByte1 = 0, combined1 = 0, combined2 = 0;
  double d0 = 0, d1 = 0;
  std::int32_t index1 = 0;
  double d4 = 0;
};

class CATV5_API CC5TolDisplayInfo : public CC5Object {
 public:
  ~CC5TolDisplayInfo() override = default;
  virtual int GetKind(std::int32_t* out) = 0;
  // A new text (malloc), freed by the caller.
  virtual int GetName(char** out) = 0;
};

class CATV5_API CC5SimpleTolInfo : public CC5TolDisplayInfo {
 public:
  virtual int GetValues(CC5SimpleTolValues* out) = 0;
};

class CATV5_API CC5ComboTolInfo : public CC5TolDisplayInfo {
 public:
  virtual int GetValues(CC5ComboTolValues* out) = 0;
};
