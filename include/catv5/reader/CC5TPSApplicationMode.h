// What a default annotation applies to: mode 1 through a value (possibly a
// knowledge parameter), mode 2 the TTRS of its "TTRSBloc" as user surfaces.
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5TPSShape.h"

class CATV5_API CC5TPSAnnotApplicationMode : public CC5Object {
 public:
  ~CC5TPSAnnotApplicationMode() override = default;
  virtual int GetMode(std::int32_t* out) = 0;
  virtual int GetModeValue(std::int32_t* out) = 0;
  virtual int GetParameter(CC5Parameter** out) = 0;
  virtual int GetUserSurfaceCount(std::int32_t* out) = 0;
  virtual int GetUserSurface(int index, CC5UserSurface** out) = 0;

 protected:
  CC5TPSAnnotApplicationMode() = default;
};
