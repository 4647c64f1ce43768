// Product connections: a TTRS of a product resting on geometry of a
// component part, followed to a connector, a publication's pointed object or
// a publication label naming a component by its instance path.
#pragma once

#include "catv5/Export.h"
#include "catv5/reader/CC5UserSurface.h"

class CATV5_API CC5Connection : public CC5GeometricComponent {
 public:
  ~CC5Connection() override = default;

 protected:
  CC5Connection() = default;
};
