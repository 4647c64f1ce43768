// The datums of a datum reference frame's compartment: datum groups (a
// collection of frame elements, which may hold groups and single datums) and
// single datums, each with its modifiers (code, surface, value).
#pragma once

#include <cstdint>
#include <vector>

#include "catv5/Export.h"
#include "catv5/reader/CC5TPSReferenceFrame.h"

class CATV5_API CC5TPSDRFDatum : public CC5Object {
 public:
  // 1 for a group, 2 for a single datum.
  virtual int GetKind(std::int32_t* out) = 0;
  // out: a new collection of modifiers, or null.
  virtual int GetModifiers(CC5ObjectCollection** out) = 0;
};

class CATV5_API CC5TPSDRFDatumGroup : public CC5TPSDRFDatum {
 public:
  virtual int GetDatums(CC5ObjectCollection** out) = 0;
};

class CATV5_API CC5TPSDRFSingleDatum : public CC5TPSDRFDatum {
 public:
  // out: the datum feature of the element (a new annotation) or null.
  virtual int GetDatum(CC5TPSShape** out) = 0;
};

class CATV5_API CC5TPSDatumModifier : public CC5Object {
 public:
  virtual int GetCode(std::int32_t* out) = 0;
  virtual int GetSurface(CC5UserSurface** out) = 0;
  // value: a new double (the caller deletes it) or null.
  virtual int GetValue(std::int32_t* present, double** value) = 0;
};
