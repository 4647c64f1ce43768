// Root base class of the reader's classes; it holds no data.
#pragma once

#include "catv5/Export.h"

class CATV5_API CC5Object {
public:
  CC5Object() = default;
  // Inline, so that destroying a big array of small reader objects (a B-rep
  // map's million nodes) costs no call per object.
  virtual ~CC5Object() = default;
};
