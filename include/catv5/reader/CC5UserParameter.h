// A user parameter of a part: its names (default, full and relative path),
// value type, value, list of allowed values, range, comment and links, and
// two literal flags. The object reads the feature objects on every call and
// caches nothing; every text or array it hands out is new (malloc) and
// belongs to the caller.
#pragma once

#include "catv5/Export.h"
#include "catv5/reader/CC5Parameter.h"

class CATV5_API CC5UserParameter : public CC5Parameter {
public:
  virtual int GetFullName(char** text) const = 0;
  virtual int GetRelativeName(char** text) const = 0;
  virtual int GetValueAndList(int* count, void** values) const = 0;
  virtual int HasFlags50(unsigned char* flag) const = 0;
};
