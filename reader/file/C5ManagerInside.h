// Implementation of the reader's manager interface; it holds no data.
#pragma once

#include "catv5/reader/CC5Manager.h"

class CC5ManagerInside final : public CC5Manager {
public:
  CC5ManagerInside() = default;
  ~CC5ManagerInside() = default;
};
