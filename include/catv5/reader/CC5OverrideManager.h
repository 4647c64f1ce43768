// The display overrides a product gives to instances deeper in its tree
// (CC5Product::GetOverrideManager): colour, placement, transparency,
// visibility, line type and thickness, each an object that names the
// instance by its path of instance ids. Collections and objects handed out
// are new and the caller's.
#pragma once

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"
#include "catv5/reader/CC5ObjectCollection.h"

class CATV5_API CC5OverrideProp : public CC5Object {
 public:
  ~CC5OverrideProp() override = default;
  // kind = 1 colour, 2 transformation, 3 transparency, 4 visibility, 5 line
  // type, 6 line thickness: 1.
  virtual int GetKind(int& kind) const = 0;
  // The id path of the instance (a new array freed with CC5FreeBuffer when
  // count >= 1): 1 when count > 0, else 0 with count 0 and null.
  virtual int GetInstancePath(int& count, int*& ids) const = 0;

 protected:
  CC5OverrideProp() = default;
};

class CATV5_API CC5OverrideColor : public CC5OverrideProp {
 public:
  virtual int GetValue(int& red, int& green, int& blue) const = 0;
};

class CATV5_API CC5OverrideTransMatrix : public CC5OverrideProp {
 public:
  // 12 doubles (three axis directions, then the origin): 1, or 12 zeros and 0
  // without a placement.
  virtual int GetValue(double matrix[12]) const = 0;
};

class CATV5_API CC5OverrideTransparency : public CC5OverrideProp {
 public:
  virtual int GetValue(int& value) const = 0;
};

class CATV5_API CC5OverrideVisibility : public CC5OverrideProp {
 public:
  // 1 shown, 0 hidden.
  virtual int GetValue(unsigned char& shown) const = 0;
};

class CATV5_API CC5OverrideLineType : public CC5OverrideProp {
 public:
  virtual int GetValue(int& value) const = 0;
};

class CATV5_API CC5OverrideLineThickness : public CC5OverrideProp {
 public:
  virtual int GetValue(int& value) const = 0;
};

class CATV5_API CC5OverrideManager : public CC5Object {
 public:
  ~CC5OverrideManager() override = default;
  // Kind 0 every override, 1..6 those of that kind: a new collection (the
  // caller releases it) and 1; null and 0 when there is none.
  virtual int GetOverrides(int& kind, CC5ObjectCollection*& collection) const = 0;

 protected:
  CC5OverrideManager() = default;
};
