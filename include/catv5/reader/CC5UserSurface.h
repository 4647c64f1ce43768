// TTRS user surfaces and their geometric components: the toleranced surfaces
// an annotation points at ("CATMmrTTRS" data objects), the TTRS they are made
// of, and the geometry ("CATMmrRGE" data objects) they rest on.
#pragma once

#include <cstdint>
#include <vector>

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"

class CC5LinkedEntity;
class CC5Product;

class CATV5_API CC5GeometricComponent : public CC5Object {
 public:
  ~CC5GeometricComponent() override = default;
  virtual int GetType(std::int32_t* kind) = 0;
  virtual int GetProduct(CC5Product** out) = 0;
  virtual int GetFeatureTag(std::int32_t* tag) = 0;
  virtual int GetLinkedEntity(CC5LinkedEntity** out) = 0;

 protected:
  CC5GeometricComponent() = default;
};

class CATV5_API CC5UserSurface : public CC5Object {
 public:
  ~CC5UserSurface() override = default;
  virtual int GetTTRSCount(std::int32_t* count) = 0;
  virtual int GetTTRS(int index, CC5UserSurface** out) = 0;
  virtual int GetComponentCount(std::int32_t* count) = 0;
  virtual int GetComponent(int index, CC5GeometricComponent** out) = 0;
  virtual int GetSurfCan(std::int32_t* code) = 0;

 protected:
  CC5UserSurface() = default;
};
