// Root base class of the reader's classes; it holds no data.
#pragma once

#include "catv5/Export.h"

class CATV5_API CC5Object {
public:
  CC5Object() = default;
  virtual ~CC5Object();
};
