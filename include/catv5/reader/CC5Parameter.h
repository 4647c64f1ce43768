// A knowledge parameter as the reader presents it: a literal object of a
// feature container with its display name, value type (with the unit
// magnitude), value, allowed values, range, comment and user links. The part
// document's user parameters and the parameters annotations refer to are its
// two implementations.
#pragma once

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"

// Value types: -1 none, 0 integer, 1 real, 2 string, 3 boolean, 4 and above
// the magnitude code of the unit magnitude map.
inline constexpr int kCC5ParameterNoValue = -1;
inline constexpr int kCC5ParameterInteger = 0;
inline constexpr int kCC5ParameterReal = 1;
inline constexpr int kCC5ParameterString = 2;
inline constexpr int kCC5ParameterBoolean = 3;

class CATV5_API CC5Parameter : public CC5Object {
public:
  virtual int GetDefaultName(char** text) const = 0;
  virtual int GetValueType(int* type) const = 0;
  // A new one-element value: char* for a string, int for an integer or a
  // boolean, double for a real.
  virtual int GetValue(void** value) const = 0;
  virtual int GetListOfValues(int* count, void** values) const = 0;
  virtual int HasFlags28(unsigned char* flag) const = 0;
  virtual int HasName(unsigned char* flag) const = 0;
  virtual int GetUserInfo(char** comment, int* count, char*** linkNames, char*** links) const = 0;
  virtual int GetRange(unsigned char* hasRange, double* minimum, double* maximum, unsigned char* minimumIncluded,
                       unsigned char* maximumIncluded) const = 0;

  // The same slots under the names the annotation queries use.
  int GetName(char** text) const { return GetDefaultName(text); }
  int GetType(int* type) const { return GetValueType(type); }
  int GetLiteralFlagA(unsigned char* flag) const { return HasFlags28(flag); }
  int HasNameAttribute(unsigned char* flag) const { return HasName(flag); }
};
